#pragma once
// Opening, loading and saving the masters.
//
// LoadAll is the start-up load: the chart settings files first, then every
// master of LibDmF (TLibDmF::CdsOpen) with up to 10 tries 300 ms apart. A
// fresh program folder is filled from the sample folder: the masters, the
// empty drawing template "TrendLine" and, on the first start only, the price
// files of the four sample codes. Masters of an older layout are converted
// (TLibDmF::CheckAndConv, TLibDmF::CopyToCds); a conversion writes the
// converted table only after every row was copied, so a failure leaves the
// original file as it was.
//
// Which file each master comes from by LanMode (0 standalone, 1 LAN server,
// 2 LAN client, 3 LAN price client):
//   Tr.db       local "Dat/" (refreshed from the sample; mode 2: the server's)
//   Cd.db       local "Dat/" (mode 2: the server's)
//   Trading.db  the data folder GetDatDir (the server's in modes 2 and 3)
//   Kz.db       the data folder
//
// SaveAll saves, in this order: the indicator trees' states, the chart
// settings files, the stock master, the chart page's per-code settings, the
// trading record, the account and trade-kind masters and the settings file.
//
// Every write, re-read and reload is tried up to 10 times, 300 ms apart,
// with the event loop kept turning and the job gate shut meanwhile.
//
// Main thread only.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "datastore/services/ServiceLinks.h"

// True when the current start is the first of the installation (set by
// TLibDmF::CdsOpen; the main window then offers the price installation).
extern bool FirstRun;
// 10 after a start that went on past a start-up error (the caption shows it).
extern int ErrState;
// The chart settings files have been loaded.
extern bool ChartIniLoaded;

// The start-up load (LibDmF must exist). Raises Exception when the chart
// settings or the masters could not be loaded.
void LoadAll();

// Saves every master and setting; failures are logged (the files that could
// not be written keep their old content). False when any part failed. A
// second copy on the program folder saves nothing and answers true.
bool SaveAll();

// Re-reads the stock master from its file (LAN poll); false when cdsCd is
// closed or the reload failed.
bool LoadCdsCd();

// Saves the stock master when it changed and Force or a LAN mode asks for
// it; answers whether it had changes. Refresh: AfterCdsCdChange afterwards.
bool SaveCdsCd(bool force, bool priceChanged, bool cdChanged, bool refresh, bool flag);

// Refreshes the views after the stock master changed.
void AfterCdsCdChange(bool priceChanged, bool cdChanged, bool flag);

// The page that asks KzTrMasterUpdate (it is not asked to redisplay).
enum class TPageForm { None, Trading, PL };

// Reloads the account views after Kz.db changed (LAN poll).
void KzTrMasterOpen(bool aKz);
// Saves the account and trade-kind masters when they changed.
void KzTrMasterUpdate(TPageForm form);

// Refreshes the views that depend on the chart settings.
void AfterLoadDefChartIni();

// On the first start: the price and chart files of the sample codes, for
// each code whose daily file is missing (never overwriting).
void CopySampleCdFiles();
const QStringList& SampleCodes();

// The candle kinds of the main window's combo, and its minute-interval
// popup menu for a free interval of FreeMinutes.
QStringList CandleKindList();
std::vector<TFunCountItem> FunCountMenuItems(int freeMinutes);

// The file the stock master is opened from in the current LAN mode.
QString CdMasterFileName();

// The wait between two tries (event loop kept turning); tests replace it.
// An empty function restores WaitProcessing.
void SetRetryWait(std::function<void(int ms)> wait);

// Writes the settings file (WriteIni); tests replace it with a recorder. An
// empty function restores WriteIni.
void SetWriteIniHook(std::function<void()> hook);
void CallWriteIni();
