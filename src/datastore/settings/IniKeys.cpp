/*
 * Builds the table that describes the settings file: one entry per key, with its section, type,
 * default, range and the functions that move its value between the file and a global or a window.
 * ReadIni and WriteIni walk this table from front to back, so the order of the entries is also the
 * order of execution. Some entries are steps without a key, which act on what earlier entries read
 * or prepare what later ones write. ReadFix functions translate the numberings of older files,
 * guided by Ver, which the first entry reads. The date helpers turn day counts into QDateTime and
 * back.
 */
#include "datastore/settings/IniKeys.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/CodeSize.h"

namespace {

// Day 0 of the day counts. 1 January 1900 is day 2, and days before the base are negative. Both
// date conversions below rely on this same base, so changing it would shift the stored dates
// against the ones in memory.
const QDate SerialBase(1899, 12, 30);
constexpr qint64 MsPerDay = 86400000;

// Gives whole days only: DateSerial(2024, 11, 5) is 45601.0, midnight at the start of that day.
TDateTime DateSerial(int y, int m, int d) { return static_cast<TDateTime>(SerialBase.daysTo(QDate(y, m, d))); }

// File versions below which the older numberings apply.
constexpr Currency Ver6_14 = Currency::FromRaw(61400);
// The raw number counts ten-thousandths, so 68000 is 6.8 and 100600 is 10.06. Versions compare as
// decimal numbers, which puts 6.14 below 6.8.
constexpr Currency Ver6_8 = Currency::FromRaw(68000);
constexpr Currency Ver10_06 = Currency::FromRaw(100600);
constexpr Currency Ver15_3 = Currency::FromRaw(153000);

// A version of 0 does not count as old here. A file without the Ver key does not either, because
// Ver then takes its default IniVersion. The answer is right only after the Ver entry has been
// read, so keys that ask this must come later in the table.
bool OlderThan(Currency version) { return Ver > Currency(0) && Ver < version; }

// ---- key builders

TIniKey Key(const char* section, const QString& key, TIniType type, TIniValue def) {
  // Get and Set are still empty here. ReadIni calls Set, and WriteIni calls Get, without testing
  // them first, so a builder must fill in the ones its key will need; only write-only and secret
  // keys are passed over by the reading loop.
  TIniKey k;
  k.Section = QString::fromLatin1(section);
  k.Key = key;
  k.Type = type;
  k.Default = std::move(def);
  return k;
}

TIniKey Bool(const char* section, const QString& key, bool& var, bool def) {
  TIniKey k = Key(section, key, TIniType::Bool, def);
  // The lambda holds a reference, not the value: Get returns what the variable holds at the time
  // of the call. The variable must therefore outlive the table, which the settings globals do.
  k.Get = [&var]() -> std::optional<TIniValue> { return var; };
  k.Set = [&var](const TIniValue& v) { var = std::get<bool>(v); };
  return k;
}

TIniKey Int(const char* section, const QString& key, int& var, int def, int min = 1, int max = 0) {
  TIniKey k = Key(section, key, TIniType::Integer, def);
  k.Get = [&var]() -> std::optional<TIniValue> { return var; };
  k.Set = [&var](const TIniValue& v) { var = std::get<int>(v); };
  // The default limits 1 and 0 form an empty range and mean that the number is not limited. With
  // real limits ReadIni clamps after ReadFix: a ThreadCnt of 100 in the file becomes 32, and 0
  // becomes 1. Values are not clamped when written.
  k.Min = min;
  k.Max = max;
  return k;
}

TIniKey Fixed(const char* section, const QString& key, Currency& var, Currency def) {
  // A number in the file that is not finite or does not fit the money type falls back to this
  // default in ReadValue, so Set only sees a usable Currency.
  TIniKey k = Key(section, key, TIniType::Fixed, def);
  k.Get = [&var]() -> std::optional<TIniValue> { return var; };
  k.Set = [&var](const TIniValue& v) { var = std::get<Currency>(v); };
  return k;
}

TIniKey Date(const char* section, const QString& key, TDateTime& var, TDateTime def, TIniType type = TIniType::Date) {
  // Date and DateTime take the same path through ReadValue and WriteValue. An invalid date in the
  // file gives the default, which most callers here set to 0 or to a fixed day.
  TIniKey k = Key(section, key, type, def);
  k.Get = [&var]() -> std::optional<TIniValue> { return var; };
  k.Set = [&var](const TIniValue& v) { var = std::get<TDateTime>(v); };
  return k;
}

TIniKey Str(const char* section, const QString& key, QString& var, const QString& def) {
  // The text is kept as it stands. Only a key that gets the ikMemo flag afterwards has its line
  // breaks converted on the way to the file and back.
  TIniKey k = Key(section, key, TIniType::String, def);
  k.Get = [&var]() -> std::optional<TIniValue> { return var; };
  k.Set = [&var](const TIniValue& v) { var = std::get<QString>(v); };
  return k;
}

// A value that lives in a window: read into it, written from it.
template <typename T>
TIniKey Window(const char* section, const QString& key, TIniType type, T def, std::function<T()> get,
               std::function<void(T)> set) {
  // The type given must match T: ReadValue picks the alternative of the value by Type, and
  // std::get throws when Set then asks for another one. Both functions are copied into the entry,
  // so whatever they capture must stay valid after IniKeys returns.
  TIniKey k = Key(section, key, type, def);
  k.Flags |= ikWindow;
  k.Get = [get]() -> std::optional<TIniValue> { return get(); };
  k.Set = [set](const TIniValue& v) { set(std::get<T>(v)); };
  return k;
}

TIniKey ReadStep(std::function<void(const TMemIniFile&)> step) {
  // ReadIni runs the step at its place in the table and goes on with the next entry. WriteIni
  // passes it by because WriteStep stays empty.
  TIniKey k;
  k.ReadStep = std::move(step);
  return k;
}

TIniKey WriteStep(std::function<void()> step) {
  // The step gets no file to write to. It can only change state that the Get functions of later
  // entries will pick up, so it has to stand before the keys it is meant to influence.
  TIniKey k;
  k.WriteStep = std::move(step);
  return k;
}

// The number is appended without padding: N("GrpTitle", 7) gives GrpTitle7. These names are the
// keys in users' files, so changing the pattern would lose the stored values.
QString N(const char* prefix, int n) { return QString::fromLatin1(prefix) + QString::number(n); }

// ---- list-column sets: 24 numbers (kind and sub-index of 12 slots), each followed by a comma

QString ColumnText(const TColumnLayout& layout) {
  // The same text serves as the default of a column key, so a layout equal to its default gives an
  // identical string and is left out of the file.
  QString text;
  for (const TColumnSlot& slot : layout)
    text += QString::number(slot.Kind) + ',' + QString::number(slot.SubIndex) + ',';
  return text;
}

TColumnLayout ColumnLayoutFromText(int page, const QString& text) {
  // Starting from the page's default layout means that a short list changes only the slots it
  // names. The text "3,1,5," sets slot 0 to kind 3 and sub-index 1 and slot 1 to kind 5; the
  // sub-index of slot 1 and all later slots keep their defaults.
  TColumnLayout layout = DefColumnLayout(page);
  if (text.isEmpty()) return layout;
  QStringList items = text.split(',');
  if (items.size() > 1 && items.last().isEmpty()) items.removeLast();  // the comma that ends every number
  // Numbers beyond the last slot are ignored, which keeps i / 2 within the layout.
  const int n = std::min<int>(items.size(), ColumnSlotCount * 2);
  for (int i = 0; i < n; ++i) {
    bool ok = false;
    int v = items[i].trimmed().toInt(&ok);
    // A damaged number becomes 0, not the slot's default, and the numbers after it keep their
    // places. Kinds and sub-indices are not checked against a range here.
    if (!ok) v = 0;
    (i % 2 == 0 ? layout[i / 2].Kind : layout[i / 2].SubIndex) = v;
  }
  return layout;
}

// Old numbering of the group titles: new number of old group n, 0 for none.
int NewGrpNumber(int oldNo) {
  // Old 10 moves to 11 and old 35 to 36, so these two ranges leave the new number 10 without an
  // old title. Old 36 goes to the last group.
  if (oldNo >= 1 && oldNo <= 9) return oldNo;
  if (oldNo >= 10 && oldNo <= 35) return oldNo + 1;
  if (oldNo == 36) return GrpCount;
  return 0;
}

}  // namespace

// Turns a day count into a date and time, rounded to the millisecond: 45601.5 is 5 November 2024,
// 12:00. The result is in UTC, where no hour is skipped by daylight saving, so each time of day is
// valid.
QDateTime IniDateTime(TDateTime value) {
  // NaN, infinity and absurdly distant days become day 0. Without this llround could get a number
  // that has no defined result as an integer.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) value = 0;
  const qint64 ms = std::llround(value * static_cast<double>(MsPerDay));
  qint64 days = ms / MsPerDay;
  qint64 rest = ms % MsPerDay;
  // Integer division rounds toward zero, so a time before the base leaves a negative rest. For
  // -0.25 the rest is -21600000 ms and the day 0; the correction gives 64800000 ms on day -1,
  // which is 29 December 1899, 18:00.
  if (rest < 0) {
    rest += MsPerDay;
    --days;
  }
  return QDateTime(SerialBase.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)), Qt::UTC);
}

// The inverse of IniDateTime: it takes the date and clock time as they read in the value, without
// any zone conversion. 18:00 on 29 December 1899 gives -1 + 0.75 = -0.25. An invalid QDateTime
// must be sorted out before, as ReadValue does.
TDateTime IniDateTimeValue(const QDateTime& value) {
  return static_cast<TDateTime>(SerialBase.daysTo(value.date())) +
         static_cast<TDateTime>(value.time().msecsSinceStartOfDay()) / static_cast<TDateTime>(MsPerDay);
}

// Works on the whole text of a market list: ",NK,T1" comes back as ",NK,P1". It runs at each read
// without a version test, so a list that already has the new codes must pass through unchanged.
QString MigrateMarketCodes(QString list) {
  // The test finds the old code with its case; the replacement ignores case.
  const auto rename = [&list](const char* test, const char* from, const char* to) {
    if (list.contains(QLatin1String(test), Qt::CaseSensitive))
      list.replace(QLatin1String(from), QLatin1String(to), Qt::CaseInsensitive);
  };
  rename("T1", "T1", "P1");
  rename("T2", "T2", "P2");
  rename("TG", "T3", "P3");
  rename("MZ", "T3", "P3");
  rename("JQ", "T2", "P3");
  rename("NE", "T3", "P3");
  return list;
}

// Builds a new table at each call. Defaults are fixed at that moment, while the Get functions look
// at the globals and windows when they are called. An entry that depends on another, through Ver
// or through a step, must keep its place behind it.
RUVELO_SMALL_CODE std::vector<TIniKey> IniKeys() {
  std::vector<TIniKey> t;
  // Only a capacity hint; the table may grow past it. No entry holds a pointer to another, so
  // moving them is harmless.
  t.reserve(420);
  // The placement read from the Form keys, applied to the main window once all are read.
  auto placement = std::make_shared<TWindowPlacement>();

  // ---- Version
  {
    // This entry must stay first among the keys. The ReadFix functions further down compare Ver to
    // choose the numbering of the file, and before this entry is read Ver still holds an earlier
    // value.
    TIniKey k = Fixed("Version", "Ver", Ver, IniVersion);
    k.Flags |= ikFixed;
    // Ver keeps the version of the file that was read, but the values have been converted by then
    // and are saved in the current numbering. The file must therefore be marked with IniVersion
    // and not with Ver.
    k.Get = []() -> std::optional<TIniValue> { return IniVersion; };
    // WriteIni leaves out values equal to their default, and IniVersion is the default for
    // reading. Comparing with 0 on writing keeps the version in the file, where the next read
    // needs it to choose the numbering.
    k.WriteDefault = Currency(0);
    t.push_back(k);
    // The default is the value SmpVer has when the table is built, so a file without the key
    // leaves the variable as it was.
    k = Fixed("Version", "SmpVer", SmpVer, SmpVer);
    k.Flags |= ikFixed;
    k.Get = []() -> std::optional<TIniValue> { return IniVersion; };
    k.WriteDefault = Currency(0);
    t.push_back(k);
  }
  t.push_back(Fixed("Version", "NewVerCheck", NewVerCheck, IniVersion));
  t.push_back(Date("Version", "NewVerExeDt", NewVerExeDt, 0, TIniType::DateTime));
  for (const auto& entry : {std::pair{"OldTitle", ProgramVersionLabel()}, {"OldVerDt", ProgramVersionDate()}}) {
    TIniKey k = Key("Version", QString::fromLatin1(entry.first), TIniType::String, QString());
    k.Flags |= ikWriteOnly | ikFixed;
    // The text is copied into the lambda because the list of the loop is gone when WriteIni calls
    // Get. These keys have no Set, which works only because ReadIni skips write-only keys.
    k.Get = [text = entry.second]() -> std::optional<TIniValue> { return text; };
    t.push_back(k);
  }

  // ---- Common
  t.push_back(Str("Common", "SvSynchroNam", SvSynchroNam, ""));
  {
    TIniKey k = Key("Common", QStringLiteral("RuveloLan"), TIniType::Integer, 0);
    k.Get = []() -> std::optional<TIniValue> { return LanModeToInt(LanMode); };
    k.Set = [](const TIniValue& v) { LanMode = LanModeFromInt(std::get<int>(v)); };
    k.WriteDefault = -1;  // always written
    // Files without RuveloLan may carry the two older switches. The server switch is asked first
    // and wins when both are on; with only RuveloClient on, the mode becomes 2. A later save
    // starts from an empty file and writes RuveloLan alone, so this runs once per old file.
    k.ReadFix = [](const TIniValue& v, const TMemIniFile& ini) -> TIniValue {
      int mode = std::get<int>(v);
      if (!ini.ValueExists("Common", "RuveloLan")) {
        if (ini.ReadBool("Common", "RuveloServer", false))
          mode = 1;
        else if (ini.ReadBool("Common", "RuveloClient", false))
          mode = 2;
        else
          mode = 0;
      }
      return LanModeToInt(LanModeFromInt(mode));  // an unknown mode is standalone
    };
    t.push_back(k);
  }
  t.push_back(Str("Common", "RuveloSvPath", SvDatDir, ""));
  t.push_back(Window<int>(
      "Common", "AnalyzePsX", TIniType::Integer, 0, [] { return AnalyzePos.x(); }, [](int v) { AnalyzePos.setX(v); }));
  // AnalyzePos is a global, not part of a window. The Window builder is used here only because it
  // accepts a get and set pair, which a single coordinate of a QPoint needs, so its flag is taken
  // off again.
  t.back().Flags &= ~ikWindow;
  t.push_back(Window<int>(
      "Common", "AnalyzePsY", TIniType::Integer, 0, [] { return AnalyzePos.y(); }, [](int v) { AnalyzePos.setY(v); }));
  t.back().Flags &= ~ikWindow;

  // ---- Option (up to ScrBeforeCls)
  const char* O = "Option";
  {
    TIniKey k = Bool(O, "LastQAShow", LastQAShow, false);
    k.Flags |= ikWindow;
    // Reading fills the global LastQAShow, but saving asks the window for its present state. The
    // global may thus differ from what is saved; LastTabIndex below works the same way.
    k.Get = []() -> std::optional<TIniValue> { return MainWindowSettings().QaShowing(); };
    t.push_back(k);
  }
  t.push_back(Bool(O, "Splash", Splash, true));
  t.push_back(Bool(O, "LastTabs", LastTabs, true));
  {
    TIniKey k = Int(O, "LastTabIndex", LastTabIndex, 1, 0, 4);
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> { return MainWindowSettings().PageIndex(); };
    t.push_back(k);
  }
  t.push_back(Bool(O, "StKakugen", StKakugen, true));
  t.push_back(Int(O, "StartWeb", StartWeb, 1));
  t.push_back(Int(O, "StartWebDt", StartWebDt, 20, 16, 23));
  t.push_back(Bool(O, "StartScr", StartScr, false));
  t.push_back(Date(O, "LastWebDt", LastWebDt, 0, TIniType::DateTime));
  t.push_back(Int(O, "ThreadCnt", ThreadCnt, 4, 1, 32));
  t.push_back(Int(O, "AllWebYear", AllWebYear, 15, 1, 30));
  t.push_back(Bool(O, "AllWebKBDel", AllWebKBDel, false));
  t.push_back(Int(O, "OverWebDay", OverWebDay, 75, 1, 1000));
  t.push_back(Int(O, "WebSinyo", WebSinyo, 2));
  t.push_back(Bool(O, "WebDetail", WebDetail, false));
  t.push_back(Bool(O, "WebDetailNam", WebDetailNam, false));
  t.push_back(Bool(O, "AfterWeb", AfterWeb, false));
  t.push_back(Bool(O, "DekiSuitei", DekiSuitei, true));
  t.push_back(Bool(O, "RealAfterWM", RealAfterWM, false));
  t.push_back(Bool(O, "RealAfterPR", RealAfterPR, false));
  t.push_back(Bool(O, "FunActiv", FunActiv, false));
  t.push_back(Bool(O, "FunStartFlg", FunStartFlg, false));
  t.push_back(Int(O, "FunStDay", FunStDay, 1, 1, 7));
  t.push_back(Int(O, "FunEdDay", FunEdDay, 5, 1, 7));
  t.push_back(Int(O, "FunMaxRead", FunMaxRead, 40000, 1000, 100000));
  t.push_back(Str(O, "FunStTm1", FunStTm1, "09:00"));
  t.push_back(Str(O, "FunEdTm1", FunEdTm1, "11:30"));
  t.push_back(Str(O, "FunStTm2", FunStTm2, "12:30"));
  t.push_back(Str(O, "FunEdTm2", FunEdTm2, "15:30"));
  t.push_back(Str(O, "HkFunStTm1", HkFunStTm1, "09:30"));
  t.push_back(Str(O, "HkFunEdTm1", HkFunEdTm1, "12:00"));
  t.push_back(Str(O, "HkFunStTm2", HkFunStTm2, "13:00"));
  t.push_back(Str(O, "HkFunEdTm2", HkFunEdTm2, "16:00"));
  t.push_back(Int(O, "HkFunJisa", HkFunJisa, 60, 0, 120));
  t.push_back(Bool(O, "RakutenKyoka", RakutenKyoka, false));
  t.push_back(Bool(O, "RakutenFun", RakutenFun, false));
  t.push_back(Bool(O, "RakutenAuto", RakutenAuto, true));
  t.push_back(Str(O, "Ms2Exe", Ms2Exe,
                  QStringLiteral("C:\\Users\\ユーザー名\\AppData\\Local\\MarketSpeed2\\Bin\\MarketSpeed2.exe")));
  t.push_back(Int(O, "Ms2State", Ms2State, 1));
  t.push_back(Str(O, "Ms2ShCut", Ms2ShCut, "Y2"));
  t.push_back(Str(O, "MsLoginPW", MsLoginPW, ""));
  // Both loops in IniFile.cpp skip a secret key, so the password does not reach the file through
  // this table. Removing the flag would write it there in clear text.
  t.back().Flags |= ikSecret;
  t.push_back(Int(O, "MsRssAsiShu", MsRssAsiShu, 0, 0, 8));
  t.push_back(Str(O, "MsAutoXL", MsAutoXL, "MsQuorvel.xlsm"));
  t.push_back(Bool(O, "MsAutoKyoka", MsAutoKyoka, false));
  t.push_back(Int(O, "MsAutoState", MsAutoState, 2));
  t.push_back(Int(O, "MsAutoHeight", MsAutoHeight, 580, 100, 3000));
  // Each row gives three keys, such as RssReals_Code0. The defaults are copied from DefRssReals,
  // but Get and Set refer to the elements of RssReals themselves, which must not move while the
  // table is in use.
  for (int n = 0; n < RssRealCount; ++n) {
    const TRssRealRec& def = DefRssReals()[n];
    t.push_back(Bool(O, N("RssReals_Activ", n), RssReals[n].Activ, def.Activ));
    t.push_back(Str(O, N("RssReals_Code", n), RssReals[n].Code, def.Code));
    t.push_back(Str(O, N("RssReals_RssCd", n), RssReals[n].RssCd, def.RssCd));
  }
  t.push_back(Str(O, "RssFunStTm1", RssFunStTm1, "08:45"));
  t.push_back(Str(O, "RssFunEdTm1", RssFunEdTm1, "15:45"));
  t.push_back(Str(O, "RssFunStTm2", RssFunStTm2, "17:00"));
  t.push_back(Str(O, "RssFunEdTm2", RssFunEdTm2, "06:00"));
  t.push_back(Date(O, "SakiKaitei", SakiKaitei, DateSerial(2024, 11, 5)));
  t.push_back(Bool(O, "GrpSisu", GrpSisu, true));
  t.push_back(Date(O, "GrpSisuBi", GrpSisuBi, DateSerial(2021, 1, 4)));
  t.push_back(Int(O, "TabletMenu", TabletMenu, 0));
  t.push_back(Int(O, "TabletDrag", TabletDrag, 1));
  {
    TIniKey k = Int(O, "CheckNewVer", CheckNewVer, 1);
    // Any positive number counts as 1, so a stored 3 is read as 1; 0 and negative numbers stay as
    // they are.
    k.ReadFix = [](const TIniValue& v, const TMemIniFile&) -> TIniValue { return std::get<int>(v) > 0 ? 1 : v; };
    t.push_back(k);
  }
  t.push_back(Int(O, "CPUkubun", CPUkubun, 2, 0, 8));
  t.push_back(Bool(O, "ScrExe", ScrExe, true));
  {
    TIniKey k = Int(O, "PrnPixel", PrnPixel, 2);
    // No lower bound: a stored version 0 is old too.
    k.ReadFix = [](const TIniValue& v, const TMemIniFile&) -> TIniValue { return Ver < Ver6_14 ? TIniValue(2) : v; };
    t.push_back(k);
  }
  t.push_back(Int(O, "FunBeep", FunBeep, 3));
  t.push_back(Int(O, "ErrorWuvi", ErrorWuvi, 1));
  t.push_back(Int(O, "QABeep", QABeep, 1));
  t.push_back(Int(O, "JPFrom", JPFrom, 2));
  t.push_back(Int(O, "USFrom", USFrom, 2));
  t.push_back(Int(O, "HKfromUS", HKfromUS, 2));
  t.push_back(Str(O, "JPSiteUrl", JPSiteUrl, "https://finance.yahoo.co.jp"));
  t.push_back(Str(O, "USSiteUrl", USSiteUrl, "https://finance.yahoo.com"));
  t.push_back(Str(O, "HKSiteUrl", HKSiteUrl, "https://hk.finance.yahoo.com"));
  t.push_back(Str(O, "ChartApiUrl", ChartApiUrl, "https://query1.finance.yahoo.com"));
  t.push_back(Str(O, "JPSite2Url", JPSite2Url, "https://kabutan.jp"));
  t.push_back(Str(O, "ArchiveUrl", ArchiveUrl, "https://mujinzou.com"));
  t.push_back(Str(O, "UpdateUrl", UpdateUrl, ""));
  t.push_back(Bool(O, "HKNewIndex", HKNewIndex, true));
  t.push_back(Bool(O, "CalcTickFun", CalcTickFun, true));
  t.push_back(Bool(O, "CalcSameVal", CalcSameVal, true));
  t.push_back(Str(O, "CalcSessions", CalcSessions, "1,2,3"));
  t.push_back(Int(O, "CalcIdx", CalcIdx, 0));
  t.push_back(Int(O, "CalcKey", CalcKey, 0));
  t.push_back(Fixed(O, "CalcCorr", CalcCorr, Currency(0.5)));
  t.push_back(Fixed(O, "CalcProfit", CalcProfit, Currency(0.5)));
  t.push_back(Fixed(O, "CalcRisk", CalcRisk, Currency(0.5)));
  t.push_back(Int(O, "CalcKaIndex", CalcKaIndex, 0));
  t.push_back(Int(O, "CalcJoIndex", CalcJoIndex, 0));
  t.push_back(Int(O, "CalcSetSim", CalcSetSim, 0, 0, 7));
  t.push_back(Int(O, "CalcSetSess", CalcSetSess, 0));
  t.push_back(Int(O, "TitleFontT", TitleFontT, 0));
  t.push_back(Int(O, "TitleFontC", TitleFontC, 0));
  t.push_back(Int(O, "CalcUKCnt", CalcUKCnt, 1));
  t.push_back(Int(O, "Chart3L", Chart3L, 36, 5, 95));
  t.push_back(Int(O, "Chart2L", Chart2L, 44, 5, 95));
  t.push_back(Int(O, "Chart3H", Chart3H, 50, 0, 100));
  t.push_back(Int(O, "TreeDnH", TreeDnH, 33, 5, 95));
  t.push_back(Int(O, "IdxPageH", IdxPageH, 65, 20, 90));
  t.push_back(Bool(O, "GetShowForm", GetShowForm, true));
  t.push_back(Bool(O, "ScrShowForm", ScrShowForm, true));
  t.push_back(Bool(O, "ScrTaishaku", ScrTaishaku, false));
  t.push_back(Bool(O, "ScrBeforeCls", ScrBeforeCls, true));

  // ---- colour themes
  static const int themes[12] = {1, 2, 4, 2, 2, 3, 3, 3, 5, 4, 1, 1};
  // FormColors is used from index 1 and the defaults from index 0, hence n - 1: FormColors9 has
  // the default 5. Element 0 of FormColors has no key.
  for (int n = 1; n <= 12; ++n) t.push_back(Int(O, N("FormColors", n), FormColors[n], themes[n - 1]));

  // ---- Other, BackUp
  t.push_back(Int("Other", "FunDataGyo", FunDataGyo, 0));
  t.push_back(Bool("Other", "FunSaveDel", FunSaveDel, true));
  // The default is the folder the program runs from now. Since a default is not stored, a user who
  // never chose another folder gets the new one after moving the program.
  t.push_back(Str("BackUp", "BackUpDir", BackUpDir, ProgramFolder()));
  t.push_back(Int("BackUp", "AutoBackKn", AutoBackKn, 1));
  t.push_back(Int("BackUp", "AutoBackNo", AutoBackNo, 0));

  // ---- Port, CdPort, CdUp, Snap
  const char* P = "Port";
  t.push_back(Str(P, "PortFile", PortFile, ""));
  t.push_back(Int(P, "PortCd", PortCd, 1));
  t.push_back(Int(P, "PortTtlGyo", PortTtlGyo, 1, 0, 3));
  t.push_back(Int(P, "PortTickKn", PortTickKn, 0));
  t.push_back(Int(P, "PortOldDataT", PortOldDataT, 2));
  t.push_back(Int(P, "PortOldDataF", PortOldDataF, 2));
  t.push_back(Int(P, "PortOldDataD", PortOldDataD, 0));
  t.push_back(Bool(P, "PortSortAsc", PortSortAsc, true));
  t.push_back(Bool(P, "PortNumComma", PortNumComma, false));
  t.push_back(Bool(P, "PortDecimal", PortDecimal, true));
  t.push_back(Bool(P, "PortUz", PortUz, false));
  t.push_back(Bool(P, "PortKz", PortKz, false));
  t.push_back(Bool(P, "PortTxt", PortTxt, false));
  t.push_back(Bool(P, "PortClose", PortClose, false));
  t.push_back(Int(P, "PortMsAsiShu", PortMsAsiShu, 0, 0, 9));
  t.push_back(Int(P, "PortOkAsiShu", PortOkAsiShu, 0));
  t.push_back(Bool(P, "PortBConv4", PortBConv4, false));
  t.push_back(Int(P, "PortConv4", PortConv4, 1000000));
  t.push_back(Str("CdPort", "CdPortFile", CdPortFile, ""));
  t.push_back(Int("CdUp", "CdUpName", CdUpName, 1));
  t.push_back(Int("CdUp", "CdUpDustDel", CdUpDustDel, 0));
  t.push_back(Bool("Snap", "SnapAll", SnapAll, true));
  t.push_back(Int("Snap", "SnapJQuality", SnapJQuality, 50));
  t.push_back(Str("Snap", "SnapFile", SnapFile, ""));
  t.push_back(Bool("Snap", "SnapEdit", SnapEdit, true));
  // The desktop's opener for pictures starts the user's own image program.
  t.push_back(Str("Snap", "SnapExe", SnapExe, "xdg-open"));

  // ---- Form: the main window's placement and memo box
  const auto placementKey = [&t, placement](const char* key, int TWindowPlacement::*field) {
    t.push_back(Window<int>(
        "Form", QString::fromLatin1(key), TIniType::Integer, 0,
        [field] { return MainWindowSettings().Placement().*field; },
        [placement, field](int v) { (*placement).*field = v; }));
  };
  placementKey("Left", &TWindowPlacement::Left);
  placementKey("Top", &TWindowPlacement::Top);
  placementKey("Right", &TWindowPlacement::Right);
  placementKey("Bottom", &TWindowPlacement::Bottom);
  t.push_back(Window<bool>(
      "Form", "Maximize", TIniType::Bool, true, [] { return MainWindowSettings().Placement().Maximized; },
      [placement](bool v) { placement->Maximized = v; }));
  // Must follow the four edges and Maximize, since it hands over what they collected. SetPlacement
  // is called once, with the finished placement.
  t.push_back(ReadStep([placement](const TMemIniFile&) {
    TWindowPlacement p = *placement;
    // Missing keys give 0 for both edges. The window then gets 1024 by 768 at the corner of the
    // work area: with an area starting at 100, 50 the edges are 100, 50, 1124 and 818. The
    // maximized state is kept as read.
    if (p.Left == p.Right) {  // nothing stored
      const QRect area = MainWindowSettings().WorkArea();
      p.Left = area.left();
      p.Top = area.top();
      p.Right = p.Left + 1024;
      p.Bottom = p.Top + 768;
    }
    MainWindowSettings().SetPlacement(p);
  }));
  {
    TIniKey k = Window<int>(
        "Form", "TxtMHeight", TIniType::Integer, 44, [] { return MainWindowSettings().MemoHeight(); },
        [](int v) { MainWindowSettings().SetMemoHeight(v); });
    // A smaller stored height, or a default of 44 below the window's present minimum, is raised to
    // that minimum.
    k.ReadFix = [](const TIniValue& v, const TMemIniFile&) -> TIniValue {
      return std::max(std::get<int>(v), MainWindowSettings().MemoMinHeight());
    };
    t.push_back(k);
  }
  // A list so wide that it pushes the chart page out of sight is narrowed
  // before it is stored, one column at a time.
  t.push_back(WriteStep([] {
    TMainWindowSettings& main = MainWindowSettings();
    // Applies only when page 1 is open, the list stands at position 0, the left panel is visible
    // and the lower one is not. In other cases a hidden chart page says nothing about the list's
    // width.
    if (main.PageIndex() != 1 || ColumnPos != 0 || !main.LeftPanelVisible() || main.LowerPanelVisible()) return;
    // Showing is asked again after each narrowing, and one column is kept even if the page stays
    // hidden. ColumnCount is saved by an entry further down, so this step has to run before it for
    // the reduced number to be stored.
    while (ColumnCount > 1 && !ChartPageSettings().Showing()) {
      --ColumnCount;
      main.ApplyColumnCount();
    }
  }));

  // ---- View
  const auto action = [](TMainAction a) {
    // Makes the get and set pair for one checkable action. The action is captured by value, so the
    // pair stays usable after this function has ended.
    return std::pair{std::function<bool()>([a] { return MainWindowSettings().ActionChecked(a); }),
                     std::function<void(bool)>([a](bool v) { MainWindowSettings().SetActionChecked(a, v); })};
  };
  t.push_back(Bool("View", "TreePin", TreePin, false));
  t.push_back(Bool("View", "IndexPin", IndexPin, true));
  t.push_back(Bool("View", "IndexPinTh", IndexPinTh, true));
  t.push_back(Int("View", "AutoPinOpen", AutoPinOpen, 1));
  t.push_back(Int("View", "PCCodeLink", PCCodeLink, 0));
  {
    auto [get, set] = action(TMainAction::actChartData);
    t.push_back(Window<bool>("View", "actChartData", TIniType::Bool, true, get, set));
  }
  t.push_back(Bool("View", "UsePFKey", UsePFKey, true));
  // Reading the key only changes the global; this step makes the main window follow it and so must
  // come right after.
  t.push_back(ReadStep([](const TMemIniFile&) { MainWindowSettings().ApplyUsePFKey(); }));
  {
    auto [get, set] = action(TMainAction::actVF);
    t.push_back(Window<bool>("View", "actVF", TIniType::Bool, false, get, set));
    // Runs after actVF has been set, so the function bar is brought in line with the check mark
    // just read. The status bar below follows actVB in the same way.
    t.push_back(ReadStep([](const TMemIniFile&) { MainWindowSettings().ApplyFunctionBar(); }));
  }
  {
    auto [get, set] = action(TMainAction::actVB);
    t.push_back(Window<bool>("View", "actVB", TIniType::Bool, true, get, set));
    t.push_back(ReadStep([](const TMemIniFile&) { MainWindowSettings().ApplyStatusBar(); }));
  }
  for (int n = 0; n < 3; ++n) t.push_back(Int("View", N("NavInts", n), NavInts[n], 3, 1, 999));

  // ---- STree: ten market presets
  t.push_back(ReadStep([](const TMemIniFile&) {
    // The captions of the two fixed presets are set by the program at each read and have no key in
    // the file, so they cannot be renamed through it.
    TreeSjCaps[0] = QStringLiteral("株価読込市場");
    TreeSjCaps[1] = QStringLiteral("ｽｸﾘｰﾆﾝｸﾞ市場");
  }));
  for (int n = 0; n < TreeSijoCount; ++n) {
    TIniKey k = Str("STree", N("TreeSijos", n), TreeSijos[n], n < 2 ? QStringLiteral(",NK,JX,A4") : QString());
    k.ReadFix = [n](const TIniValue& v, const TMemIniFile& ini) -> TIniValue {
      QString list = MigrateMarketCodes(std::get<QString>(v));
      // Older files kept the two fixed presets under keys of their own.
      if (n < 2) {
        // When an old key is present and not empty it wins over the numbered one. Saving writes
        // only the numbered keys, so the old ones disappear from the file with the first save.
        const QString old = ini.ReadString("STree", n == 0 ? "TreeSijoWeb" : "TreeSijoScr", QString());
        if (!old.isEmpty()) list = old;
      }
      return list;
    };
    t.push_back(k);
    // Only presets from 2 on have a stored caption. Its default ends in a full-width digit counted
    // from U+FF10: preset 2 gets U+FF11, the digit 1, and preset 3 the digit 2.
    if (n >= 2)
      t.push_back(
          Str("STree", N("TreeSjCaps", n), TreeSjCaps[n], QStringLiteral("ユーザ市場") + QChar(0xFF10 + n - 1)));
    t.push_back(Str("STree", N("TreeSjGroups", n), TreeSjGroups[n], ""));
  }
  {
    TIniKey k = Window<int>(
        "STree", "cmbSijo", TIniType::Integer, 0, [] { return MainWindowSettings().SijoIndex(); },
        [](int v) { MainWindowSettings().SetSijoIndex(v); });
    // Negative numbers become 0, the first choice; the upper end is not checked here.
    k.ReadFix = [](const TIniValue& v, const TMemIniFile&) -> TIniValue { return std::get<int>(v) < 1 ? 0 : v; };
    t.push_back(k);
  }
  for (int n = 0; n < TreeSijoCount; ++n) t.push_back(Bool("STree", N("TreeSjJuns", n), TreeSjJuns[n], false));
  for (int n = 0; n < TreeSijoCount; ++n) t.push_back(Int("STree", N("TreeSjAndOr", n), TreeSjAndOr[n], 0));
  // The key stands in section Option although it belongs with the tree settings; existing files
  // have it there.
  t.push_back(Bool(O, "TreeExpand", TreeExpand, true));

  // ---- Tree
  const char* T = "Tree";
  t.push_back(Bool(T, "CmbSijoAuto", CmbSijoAuto, false));
  t.push_back(Int(T, "TreeDsp", TreeDsp, 0));
  t.push_back(Bool(T, "TreeCodeDsp", TreeCodeDsp, true));
  t.push_back(Bool(T, "TreeGsDsp", TreeGsDsp, true));
  t.push_back(Bool(T, "TreeMinM", TreeMinM, false));
  t.push_back(Int(T, "TreeMinMony", TreeMinMony, 100000));
  t.push_back(Str(T, "TreeOutFile", TreeOutFile, ""));
  t.push_back(Bool(T, "TreeOutEx", TreeOutEx, true));
  t.push_back(Bool(T, "TreeOutTxt", TreeOutTxt, false));
  t.push_back(Bool(T, "TreeOutTxt2", TreeOutTxt2, false));
  t.push_back(Bool(T, "TreeOutTxt3", TreeOutTxt3, false));
  t.push_back(Int(T, "TreeTopCnt", TreeTopCnt, 800, 1, 10000));
  t.push_back(Int(T, "TreeGTopCnt", TreeGTopCnt, 20));
  t.push_back(Int(T, "ColumnGyosh", ColumnGyosh, 0));
  t.push_back(Int(T, "ColumnNkExp", ColumnNkExp, 0));
  t.push_back(Int(T, "ColumnCount", ColumnCount, 2, 0, ColumnSlotCount));
  t.push_back(Int(T, "ColumnPos", ColumnPos, 0));
  // The limits keep the number a valid index into the column sets, whatever the file says.
  t.push_back(Int(T, "ColumnId", ColumnId, 0, 0, ColumnSetCount - 1));
  t.push_back(Int(T, "ColumnWidth", ColumnWidth, 285));
  t.push_back(Bool(T, "ColumnICheck", ColumnICheck, true));

  // ---- column sets
  t.push_back(ReadStep([](const TMemIniFile&) { MainWindowSettings().ClearColumnSorts(); }));
  for (int n = 0; n < ColumnSetCount; ++n) {
    TIniKey k = Key(T, N("Columns", n), TIniType::String, ColumnText(DefColumnLayout(n)));
    // Columns is stored as text, so this entry converts in both directions. The index n is
    // captured by value because the loop variable is gone when the functions run.
    k.Get = [n]() -> std::optional<TIniValue> { return ColumnText(Columns[n]); };
    k.Set = [n](const TIniValue& v) { Columns[n] = ColumnLayoutFromText(n, std::get<QString>(v)); };
    t.push_back(k);
  }

  // ---- Grp
  for (int n = 1; n <= GrpCount; ++n) {
    TIniKey k = Str("Grp", N("GrpTitle", n), GrpTitle[n], DefaultGrpTitle(n));
    k.ReadFix = [n](const TIniValue& v, const TMemIniFile& ini) -> TIniValue {
      // For a current file the title read under its own number is right. In an older file that
      // number may belong to another group, so the value read is dropped and the title is looked
      // up anew.
      if (!OlderThan(Ver15_3)) return v;
      // Older numbering: the title of group n was stored under the old number that moves to n.
      for (int old = 1; old <= 36; ++old) {
        // For n = 11 the match is old number 10, so GrpTitle10 of the file becomes the title of
        // group 11. An empty title, or a group without an old number, ends in the default below.
        if (NewGrpNumber(old) != n) continue;
        const QString title = ini.ReadString("Grp", N("GrpTitle", old), QString());
        if (!title.isEmpty()) return title;
      }
      return DefaultGrpTitle(n);
    };
    t.push_back(k);
  }
  t.push_back(Int("Grp", "GrpClear", GrpClear, 1));
  t.push_back(Int("Grp", "GrpMark", GrpMark, 0));
  t.push_back(Int("Grp", "GrpCalc", GrpCalc, 0));
  t.push_back(Str("Grp", "GrpInFile", GrpInFile, ""));
  t.push_back(Bool("Grp", "GrpCnv5To4", GrpCnv5To4, true));
  t.push_back(Bool("Grp", "GrpCdMst", GrpCdMst, true));

  // ---- Thumb
  {
    TIniKey k = Int("Thumb", "ThumbStyle", ThumbStyle, 2, 1, 4);
    k.Flags |= ikWindow;
    // Only the low seven bits of the bar kind are stored, so a higher bit set in the window does
    // not reach the file.
    k.Get = []() -> std::optional<TIniValue> { return ThumbnailSettings().BarKind() & 0x7F; };
    k.ReadFix = [](const TIniValue& v, const TMemIniFile&) -> TIniValue {
      int style = std::get<int>(v);
      // Both steps add up: style 1 from a version 6.5 file becomes 3, from a version 9 file 2.
      // ReadIni clamps to 1 to 4 afterwards, so the limits apply to the new numbering.
      if (OlderThan(Ver6_8)) ++style;
      if (OlderThan(Ver10_06)) ++style;
      return style;
    };
    t.push_back(k);
  }
  t.push_back(Int("Thumb", "ThumbIniMode", ThumbIniMode, 4));
  {
    TIniKey k = Int("Thumb", "ThumbCnt", ThumbCnt, 0, 0, 10);
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> { return ThumbnailSettings().CountChoice(); };
    t.push_back(k);
    // Assigning a new entry replaces the flags and functions as well, so the window flag and Get
    // have to be set again for each key.
    k = Int("Thumb", "ThumbNx", ThumbNx, 3);
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> { return ThumbnailSettings().UserColumns(); };
    t.push_back(k);
    k = Int("Thumb", "ThumbNy", ThumbNy, 2);
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> { return ThumbnailSettings().UserRows(); };
    t.push_back(k);
  }
  t.push_back(Bool("Thumb", "ThumRealScr", ThumRealScr, false));
  t.push_back(Int("Thumb", "ThumbReal", ThumbReal, 10, 1, 100));
  // Automatic updates always start switched off.
  t.push_back(ReadStep([](const TMemIniFile&) {
    ThumbnailSettings().StopAutoUpdate();
    ChartPageSettings().StopAutoUpdate();
  }));

  // ---- KBChart
  {
    TIniKey k = Int("KBChart", "ChartLayout", ChartLayout, 2);
    k.ReadFix = [](const TIniValue& v, const TMemIniFile&) -> TIniValue {
      int layout = std::get<int>(v);
      // Below version 10.06 layout 0 moves to 9 and 1 to 6 move to 3 to 8. The else matters: as
      // separate tests, a number already moved could be moved again.
      if (OlderThan(Ver10_06)) {
        if (layout == 0)
          layout = 9;
        else if (layout >= 1 && layout <= 6)
          layout += 2;
      }
      // This tests the number after the conversion. A layout outside 0 to 17 falls back to 4
      // instead of being clamped to the nearest end, so a stored 40 gives 4, not 17.
      return (layout < 0 || layout > 17) ? 4 : layout;
    };
    t.push_back(k);
  }
  t.push_back(Bool("KBChart", "ChartToTree", ChartToTree, true));
  {
    TIniKey k = Str("KBChart", "ChartCd", ChartCd, "1332");
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> {
      const QString code = ChartPageSettings().CurrentCode();
      // An empty result makes WriteIni leave the key out. As nothing of the old file is carried
      // over, the next start then opens with the default code 1332.
      if (code.contains('?')) return std::nullopt;
      return code;
    };
    t.push_back(k);
  }
  t.push_back(Int("KBChart", "ChartTxtNo", ChartTxtNo, 0));
  for (int n = 1; n <= 3; ++n) {
    t.push_back(Str("KBChart", N("ChartZenTxt", n), ChartZenTxt[n], ""));
    // A value in the file has to fit on one line, so line breaks are stored as two tabs. They come
    // back as CR LF, whichever kind of line break the text had before.
    t.back().Flags |= ikMemo;
  }
  t.push_back(Bool("KBChart", "ChartRealScr", ChartRealScr, false));
  t.push_back(Int("KBChart", "ChartReal", ChartReal, 10, 1, 100));

  // ---- browser keys of Option
  t.push_back(Int(O, "iBrowseURL", iBrowseURL, 0, 0, BrowseURLCount - 1));
  for (int n = 0; n < BrowseURLCount; ++n) {
    const TBrowseURL& def = DefBrowseURLs()[n];
    t.push_back(Str(O, N("BrowseURL0", n), BrowseURLs[n].Caption, def.Caption));
    // The first address has the plain key BrowseURL. For n = 1 the caption is under BrowseURL01
    // and the address under BrowseURL11, so the digit before the number tells the two apart.
    t.push_back(Str(O, n == 0 ? QStringLiteral("BrowseURL") : N("BrowseURL1", n), BrowseURLs[n].URL, def.URL));
  }
  t.push_back(Int(O, "BrowseKn", BrowseKn, 0));
  t.push_back(Int(O, "BrowseTab", BrowseTab, 0));

  // ---- Trading
  t.push_back(Str("Trading", "BrowsKsURL", BrowsKsURL, "https://finance.yahoo.co.jp/quote/HKDJPY=X"));
  {
    TIniKey k = Str("Trading", "TradingKz", TradingKz, "1");
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> {
      // Without an account value from the window the key is left out of the file, and the next
      // read gives "1".
      if (auto value = TradingSettings().AccountValue()) return *value;
      return std::nullopt;
    };
    t.push_back(k);
    k = Str("Trading", "RngCdList", RngCdList, "");
    k.Flags |= ikWindow;
    k.Get = []() -> std::optional<TIniValue> { return TradingSettings().RecentCodes(); };
    t.push_back(k);
  }
  t.push_back(Int("Trading", "KsHasu", KsHasu, 1));
  t.push_back(Bool("Trading", "GenCeil", GenCeil, true));
  t.push_back(Int("Trading", "TradingDsp", TradingDsp, 0));
  t.push_back(Int("Trading", "TradingSort", TradingSort, 0));
  // The list lives in the data module and travels as a single comma text, so no global holds it in
  // between.
  t.push_back(Window<QString>(
      "Trading", "LstSu", TIniType::String, QString(), [] { return IniDataModule().LstSuCommaText(); },
      [](QString v) { IniDataModule().SetLstSuCommaText(v); }));

  // ---- PL
  t.push_back(Int("PL", "PlKz", PlKz, 0));
  t.push_back(Str("PL", "PlChkKzA", PlChkKzA, ""));
  t.push_back(Str("PL", "PlChkKzB", PlChkKzB, ""));
  t.push_back(Str("PL", "PlChkKzC", PlChkKzC, ""));
  t.push_back(Str("PL", "PlKzNamA", PlKzNamA, QStringLiteral("ユーザ１")));
  t.push_back(Str("PL", "PlKzNamB", PlKzNamB, QStringLiteral("ユーザ２")));
  t.push_back(Str("PL", "PlKzNamC", PlKzNamC, QStringLiteral("ユーザ３")));
  {
    TIniKey k = Int("PL", "PlSelDate", PlSelDate, 2);
    k.Flags |= ikWindow;
    // The period read goes into PlSelDate, but the one saved is the choice the window shows at
    // that time.
    k.Get = []() -> std::optional<TIniValue> { return PLSettings().PeriodIndex(); };
    t.push_back(k);
  }
  t.push_back(Int("PL", "PlStartDt", PlStartDt, 0));
  t.push_back(Int("PL", "PlEndDt", PlEndDt, 0));
  t.push_back(Int("PL", "PlDsp", PlDsp, 0));
  t.push_back(Fixed("PL", "PlTax", PlTax, Currency(20.315)));
  t.push_back(Bool("PL", "PlRiekiPrn", PlRiekiPrn, true));
  t.push_back(Str("PL", "PlShokoCd", PlShokoCd, "5040469"));
  t.push_back(Int("PL", "PlShokoStp", PlShokoStp, 10));
  t.push_back(Int("PL", "PlShokoTa", PlShokoTa, 1100));
  t.push_back(Int("PL", "PlValListW", PlValListW, 135));

  // ---- Screening, QandA
  t.push_back(Bool("Screening", "ScrDay", ScrDay, true));
  t.push_back(Bool("Screening", "ScrWeek", ScrWeek, true));
  t.push_back(Bool("Screening", "ScrMon", ScrMon, true));
  t.push_back(Int("QandA", "QAWait", QAWait, 500));
  // New keys may be added at the end unless a step or a ReadFix needs them earlier.
  return t;
}
