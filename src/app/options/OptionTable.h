#pragma once
// The program-wide settings the options dialog edits, as one table: each
// row names its tab, its control (object name), its kind, the settings
// global it shows and stores, its caption and items, and an edit's accepted
// range with the message a value outside it gets. The dialog builds its
// pages, loads, checks and stores by walking the table; the reset of a tab
// ("初期値"), the checks of the broker's real-time rows and their display
// names are plain functions beside it.

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <variant>

#include "datastore/settings/SettingsTypes.h"
#include "platform/DateTime.h"

// The tabs in page order.
enum TOptionTab { otAll, otSystem, otRssFun, otMsAuto, otURL, otColors, OptionTabCount };

enum class TOptKind : uint8_t {
  Check,     // a Boolean
  Radio,     // a radio group: the index
  Combo,     // a drop-down list: the index (plus Offset)
  IntEdit,   // a whole number with an up-down
  TimeEdit,  // "hh:mm" text
  DateEdit,  // a date
  Text,      // free text
  Password,  // masked text
};

using TOptTarget = std::variant<bool*, int*, QString*, TDateTime*>;

struct TOptionItem {
  int Tab;
  const char* Control;
  TOptKind Kind;
  TOptTarget Target;
  const char* Caption;  // UTF-8; a group's or edit's label, a check box's text
  const char* Items = nullptr;  // radio and combo items, "\n" between them
  int Min = 1, Max = 0;         // an edit's accepted values (none when Min > Max)
  const char* Message = nullptr;  // the text a value outside them gets
  int Step = 1;
  int Offset = 0;  // a combo stores its index plus this
  // The up-down's own range when it differs from the accepted one.
  int SpinMin = 1, SpinMax = 0;

  QString ControlName() const { return QString::fromLatin1(Control); }
  QStringList ItemTexts() const;
};

std::span<const TOptionItem> OptionItems();
const TOptionItem* FindOptionItem(const QString& control);

// The edits the dialog checks before storing, in the order it checks them.
std::span<const char* const> OptionCheckOrder();

// Empty when Text is a value the item accepts, else the message to show.
// Times are compared as text from "00:00" to "23:59".
QString OptionCheck(const TOptionItem& item, const QString& text);

// The captions of the tabs.
QString OptionTabCaption(int tab);

// The key of Ruvelo.ini a row stores under; empty for the two settings the
// chart settings file keeps.
QString OptionIniKey(const TOptionItem& item);

// Puts the settings of one tab back to their built-in values. The system tab
// also opens every folder at start again (TreeExpand, shown on the first
// tab); the broker tab also withdraws the acceptance of the workbook link.
// The login password and the add-in keys are never reset.
void ResetOptionTab(int tab);

// The name a real-time row shows: the master's name of the code, else the
// broker code's instrument, else empty.
QString RssRowNam(const QString& code, const QString& rssCd, const std::function<QString(const QString&)>& masterName);
// What the name cell shows: "--- 銘柄マスタへ登録なし ---" for an active row
// whose code is empty or unknown, else RssRowNam.
QString RssRowCaption(const TRssRealRec& row, const std::function<QString(const QString&)>& masterName);

// The first active row (other than the mini-index future "MOT.FUT01.OS")
// whose code is empty or unknown (Cell "Code") or whose broker code is
// empty (Cell "RssCd"); Row -1 when every row is sound.
struct TRssRowFault {
  int Row = -1;
  QString Cell;
};
TRssRowFault CheckRssRows(const TRssReals& rows, const std::function<bool(const QString&)>& known);
