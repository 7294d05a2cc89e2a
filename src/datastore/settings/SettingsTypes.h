#pragma once
// The types, sizes and built-in values of the settings (Ruvelo.ini), without
// the settings globals themselves (Settings.h): what a job's copy of the
// settings (services/JobSettings.h) and the code that reads that copy need.

#include <QPoint>
#include <QString>
#include <array>

#include "datastore/settings/LanMode.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

// The version this program writes into the settings file, and its labels.
inline constexpr Currency IniVersion = Currency::FromRaw(180000);  // 18.00
QString ProgramVersionLabel();                                     // product name and version ("Ruvelo Ver 18.00")
QString ProgramVersionDate();                                      // version number and build date ("18.00 2026.10.17")

// One row of the broker real-time code table. Only these three fields are
// kept in the settings file; the live feed adds its own state elsewhere.
struct TRssRealRec {
  QString Code;   // the program's stock code; empty: row unused
  QString RssCd;  // the broker's code of the same instrument
  bool Activ = false;
};
inline constexpr int RssRealCount = 15;
using TRssReals = std::array<TRssRealRec, RssRealCount>;
// The built-in table: the read defaults and the options dialog's row reset.
const TRssReals& DefRssReals();

// A browser link: caption and URL with "%s" where the stock code goes.
struct TBrowseURL {
  QString Caption;
  QString URL;
};
inline constexpr int BrowseURLCount = 20;
const std::array<TBrowseURL, BrowseURLCount>& DefBrowseURLs();

// One slot of a list-column set: column kind and its sub-index; -1 = empty.
struct TColumnSlot {
  int Kind = -1;
  int SubIndex = -1;
  bool operator==(const TColumnSlot&) const = default;
};
inline constexpr int ColumnSetCount = 12;
inline constexpr int ColumnSlotCount = 12;
using TColumnLayout = std::array<TColumnSlot, ColumnSlotCount>;
// The built-in layout of set Page (0..11; other numbers give an empty set).
TColumnLayout DefColumnLayout(int page);

// The default title of group n (1..79) of the 79-group alphabet: the fixed
// titles of the holdings, abnormal and minute-data groups, else
// "グループ[<label>]". Empty outside 1..79.
QString DefaultGrpTitle(int n);
inline constexpr int GrpCount = 79;

// The market rows of the stock tree.
inline constexpr int TreeSijoCount = 10;
