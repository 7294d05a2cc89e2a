#include "datastore/chartsettings/ChartIniFiles.h"

#include <QFile>
#include <optional>

#include "components/numbers/Dates.h"
#include "components/Dialogs.h"
#include "components/files/Files.h"
#include "components/files/IniHelpers.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/market/MarketClock.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/settings/Settings.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"
#include "platform/MemIniFile.h"

// ---- names ----

QString ScrSuffix(int Index) {
  static const char* const letters[] = {"", "T", "S", "J", "A", "B", "C", "D"};
  static const char* const codeSets[] = {"E", "Z", "Y", "X", "W", "V", "Z_", "Y_", "X_", "W_", "V_"};
  if (Index >= 0 && Index <= 7) return QString::fromLatin1(letters[Index]);
  if (Index >= 8 && Index <= 27) return QString::number(Index - 7);
  if (Index >= 28 && Index <= 38) return QString::fromLatin1(codeSets[Index - 28]);
  return {};
}

QString MakeScrSection(const QString& Fmt, int Index) {
  const QString suffix = ScrSuffix(Index);
  if (!Fmt.contains(QLatin1String("%s"))) return Fmt + suffix;
  QString r = Fmt;
  r.replace(QLatin1String("%s"), suffix);
  return r;
}

QString StyleIniName(TChartStyle Style) {
  static const char* const names[] = {"chtNone", "chtFun", "chtDay", "chtWeek", "chtMon", "chtYear"};
  return Style <= chtYear ? QString::fromLatin1(names[Style]) : QString();
}

QString MakeStyleSection(TChartStyle Style, const QString& Suffix) { return StyleIniName(Style) + Suffix; }
QString MakeSetSection(TChartStyle Style, int Index) { return MakeScrSection(StyleIniName(Style), Index); }

QString MakeSimSection(TChartStyle Style, int Index) {
  // Record 39 (the per-code base of the records 1..33) once shared the
  // section of record 0, so that saving one erased the other.
  if (Index == 39) return StyleIniName(Style) + QStringLiteral("Sim_");
  return MakeScrSection(StyleIniName(Style) + QStringLiteral("Sim"), Index);
}

QString MakeChartSection(TChartStyle Style, int Index) {
  return MakeScrSection(StyleIniName(Style) + QStringLiteral("Chart"), Index);
}

QString MakeParamsSection(TChartStyle Style) { return StyleIniName(Style) + QStringLiteral("Params"); }

QString GetChtFolder() { return LanMode == TLanMode::PriceClient ? GetLocalDatDir() : GetChtDatDir(); }
QString GetChtFileName(const QString& Name) { return GetChtFolder() + Name + QStringLiteral(".cht"); }
QString GetDefIniFileName() { return GetChtFileName(QStringLiteral("DefIni")); }
QString GetCodeChtFileName(const QString& Code) { return CodeFilePath(GetChtFolder(), Code, QStringLiteral("cht")); }

namespace {

// The file's settings, and in Held the bytes it holds (nothing when there
// is no file).
TMemIniFile ReadChtIni(const QString& FileName, std::optional<QByteArray>& Held) {
  TMemIniFile ini;
  ini.SetFileName(FileName);
  Held.reset();
  QFile f(FileName);
  if (!f.exists()) return ini;
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("%1 を開けません：%2").arg(FileName, f.errorString()));
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError)
    throw Exception(QStringLiteral("%1 を読めません：%2").arg(FileName, f.errorString()));
  ini.LoadFromBytes(bytes);
  Held = std::move(bytes);
  return ini;
}

}  // namespace

TMemIniFile OpenChtIni(const QString& FileName) {
  std::optional<QByteArray> held;
  return ReadChtIni(FileName, held);
}

namespace {

void WriteChtIni(TMemIniFile& Ini) {
  if (!Ini.UpdateFile())
    throw Exception(QStringLiteral("%1 を保存できません：%2").arg(Ini.FileName(), Ini.ErrorText()));
}

// Bytes: Ini's content (ToBytes), taken once by the caller.
void WriteChtIni(const TMemIniFile& Ini, const QByteArray& Bytes) {
  QString error = QStringLiteral("ファイル名がありません");
  if (!Ini.FileName().isEmpty() && WriteFileAtomic(Ini.FileName(), Bytes, &error)) return;
  throw Exception(QStringLiteral("%1 を保存できません：%2").arg(Ini.FileName(), error));
}

void MarkMastersDirty() {
  if (LibDmF) LibDmF->Dirty = true;
}

// ---- DefIni.cht: the trend-line part of "Common" ----

const QString Common = QStringLiteral("Common");

QString TrKey(const char* Name, int Style) {
  return QString::fromLatin1(Name) + QStringLiteral("%1").arg(Style, 2, 10, QChar('0'));
}

void ReadTrLineCommon(const TMemIniFile& Ini) {
  TrStyle = Ini.ReadInteger(Common, "TrStyle", 1);
  if (TrStyle < 0 || TrStyle > 7) TrStyle = 1;
  DelTrStyle = Ini.ReadInteger(Common, "DelTrStyle", 0);
  DelTrStyl_ = Ini.ReadInteger(Common, "DelTrStyl_", 0);
  DelTrDlg = Ini.ReadBool(Common, "DelTrDlg", true);
  DspTrUpDn = Ini.ReadBool(Common, "DspTrUpDn", false);
  FunUDBeep = Ini.ReadInteger(Common, "FunUDBeep", 3);
}

// Styles 00..06 are read, 00..05 written; style 07 is never stored.
void ReadTrLineStyles(const TMemIniFile& Ini) {
  for (int s = 0; s <= 6; ++s) {
    TTrLine& t = TrLineStyles[s];
    if (s == 1) {
      t.Style_ = Ini.ReadInteger(Common, TrKey("TrLineStyle_", s), 0);
      if (t.Style_ < 0 || t.Style_ > 9) t.Style_ = 0;
    } else if (s == 5) {
      t.Style_ = Ini.ReadInteger(Common, TrKey("TrLineStyle_", s), 4);
      if (t.Style_ < 0 || t.Style_ > 6) t.Style_ = 0;
    } else {
      t.Style_ = 0;
    }
    t.Color = Ini.ReadInteger(Common, TrKey("TrLineColor", s), 0);
    t.Width = Ini.ReadInteger(Common, TrKey("TrLineWidth", s), 1);
    t.LSide = Ini.ReadBool(Common, TrKey("TrLineLSide", s), false);
    t.RSide = Ini.ReadBool(Common, TrKey("TrLineRSide", s), false);
    t.Stand = Ini.ReadBool(Common, TrKey("TrLineStand", s), false);
    t.TrCnt = Ini.ReadBool(Common, TrKey("TrLineTrCnt", s), false);
    t.TrVal = Ini.ReadBool(Common, TrKey("TrLineTrVal", s), false);
    t.TrDk = Ini.ReadBool(Common, TrKey("TrLineTrDk", s), false);
  }
}

void WriteTrLineCommon(TMemIniFile& Ini) {
  IniWriteInteger(Ini, Common, "TrStyle", TrStyle, 1);
  IniWriteInteger(Ini, Common, "DelTrStyle", DelTrStyle, 0);
  IniWriteInteger(Ini, Common, "DelTrStyl_", DelTrStyl_, 0);
  IniWriteBool(Ini, Common, "DelTrDlg", DelTrDlg, true);
  IniWriteBool(Ini, Common, "DspTrUpDn", DspTrUpDn, false);
  IniWriteInteger(Ini, Common, "FunUDBeep", FunUDBeep, 3);
}

void WriteTrLineStyles(TMemIniFile& Ini) {
  for (int s = 0; s <= 5; ++s) {
    const TTrLine& t = TrLineStyles[s];
    if (s == 1) IniWriteInteger(Ini, Common, TrKey("TrLineStyle_", s), t.Style_, 0);
    if (s == 5) IniWriteInteger(Ini, Common, TrKey("TrLineStyle_", s), t.Style_, 4);
    IniWriteInteger(Ini, Common, TrKey("TrLineColor", s), t.Color, 0);
    IniWriteInteger(Ini, Common, TrKey("TrLineWidth", s), t.Width, 1);
    IniWriteBool(Ini, Common, TrKey("TrLineLSide", s), t.LSide, false);
    IniWriteBool(Ini, Common, TrKey("TrLineRSide", s), t.RSide, false);
    IniWriteBool(Ini, Common, TrKey("TrLineStand", s), t.Stand, false);
    IniWriteBool(Ini, Common, TrKey("TrLineTrCnt", s), t.TrCnt, false);
    IniWriteBool(Ini, Common, TrKey("TrLineTrVal", s), t.TrVal, false);
    IniWriteBool(Ini, Common, TrKey("TrLineTrDk", s), t.TrDk, false);
  }
}

QString Idx3(const char* Name, int i) {
  return QString::fromLatin1(Name) + QStringLiteral("%1").arg(i, 3, 10, QChar('0'));
}

int YearAgoSerial() { return int(IncMonth(JapanToday(), -12)); }
int TodaySerial() { return int(JapanToday()); }

// A byte-wide setting: a value outside Lo..Hi takes the default.
uint8_t ReadByteSetting(const TMemIniFile& Ini, const QString& Key, int Def, int Lo, int Hi) {
  const int v = Ini.ReadInteger(QStringLiteral("Common"), Key, Def);
  return uint8_t(v < Lo || v > Hi ? Def : v);
}

}  // namespace

// ---- DefIni.cht ----

void ReadDefChartIni() {
  const TMemIniFile ini = OpenChtIni(GetDefIniFileName());
  const QString c = QStringLiteral("Common");
  DefMyFitKey = ReadByteSetting(ini, "DefMyFitKey", 0, 0, ChtSetCount - 1);
  ScrStyle = ReadByteSetting(ini, "ScrStyle", 1, chtFun, chtMon);
  ScrIniMode = ReadByteSetting(ini, "ScrIniMode", 0, 0, ChtSetCount - 1);
  ScrAutoMode = ini.ReadInteger(c, "ScrAutoMode", 1);
  ScrAutoCnt = ini.ReadInteger(c, "ScrAutoCnt", 3);
  ScrTasuCnt = ini.ReadInteger(c, "ScrTasuCnt", 10);
  ScrTasuAnd = ini.ReadInteger(c, "ScrTasuAnd", 3);
  ScrOldLim = ini.ReadBool(c, "ScrOldLim", false);
  ScrOldDayS = ini.ReadInteger(c, "ScrOldDayS", 0);
  ScrOldDayE = ini.ReadInteger(c, "ScrOldDayE", 0);
  for (int i = 0; i < ChartATreeCount; ++i) ChartATreeEx[i] = ini.ReadBool(c, Idx3("ChartATreeEx", i), false);
  // A negative node number (a damaged file) selects the first node.
  ChartATreeId = std::max(0, ini.ReadInteger(c, "ChartATreeId", 0));
  ChartBTreeId = std::max(0, ini.ReadInteger(c, "ChartBTreeId", 0));
  for (int i = 0; i < ChartBTreeCount; ++i) ChartBTreeEx[i] = ini.ReadBool(c, Idx3("ChartBTreeEx", i), false);
  CdList = ini.ReadString(c, "CdList", QStringLiteral("998407"));
  ExCdTh = ini.ReadString(c, "ExCdTh", ExCdTh);
  for (int i = 0; i < ChtSetCount; ++i) {
    SimNames[0][i] = ini.ReadString(c, QStringLiteral("sIniModesT%1").arg(i), DefSimNames[i]);
    SimNames[1][i] = ini.ReadString(c, QStringLiteral("sIniModesC%1").arg(i), DefSimNames[i]);
  }
  ChtMemoIme = ini.ReadInteger(c, "ChtMemoIme", 6);
  AnimeSpeed = ini.ReadInteger(c, "AnimeSpeed", 2);
  AnimeTime = ini.ReadInteger(c, "AnimeTime", 2);
  for (int i = 0; i < ChtSetCount; ++i)
    SimSelect[i] = ini.ReadInteger(c, MakeScrSection("DefMyFit_", i), i == DefMyFitKey ? 1 : 0);
  ReadTrLineCommon(ini);
  bOldKikan = ini.ReadBool(c, "bOldKikan", true);
  ReadTrLineStyles(ini);

  for (int n = 0; n < LayoutCount; ++n) {
    const QString s = QStringLiteral("Layout%1").arg(n, 2, 10, QChar('0'));
    const TLayoutRec& d = DefLayouts[n];
    TLayoutRec& l = Layouts[n];
    l.Hedder = ini.ReadString(s, "Hedder", d.Hedder);
    l.Place = ini.ReadInteger(s, "Place", d.Place);
    l.Style1 = ini.ReadInteger(s, "Style1", d.Style1);
    l.Style2 = ini.ReadInteger(s, "Style2", d.Style2);
    l.Style3 = ini.ReadInteger(s, "Style3", d.Style3);
    l.Style4 = ini.ReadInteger(s, "Style4", d.Style4);
    l.Ini1 = ini.ReadInteger(s, "Ini1", d.Ini1);
    l.Ini2 = ini.ReadInteger(s, "Ini2", d.Ini2);
    l.Ini3 = ini.ReadInteger(s, "Ini3", d.Ini3);
    l.Ini4 = ini.ReadInteger(s, "Ini4", d.Ini4);
    l.Index = ini.ReadInteger(s, "Index", d.Index);
  }

  for (int k = chtFun; k <= chtMon; ++k) {
    const auto style = TChartStyle(k);
    const QString s = StyleIniName(style);
    TStyleIni& r = StyleInis[k];
    r = GetDefStyleIni(style);
    if (!ini.SectionExists(s)) continue;
    for (const TStyleIniField& f : StyleIniFields()) {
      if (f.IntField) r.*f.IntField = ini.ReadInteger(s, f.Key, r.*f.IntField);
      if (f.BoolField) r.*f.BoolField = ini.ReadBool(s, f.Key, r.*f.BoolField);
      if (f.ColorField) {
        const int v = ini.ReadInteger(s, f.Key, int(r.*f.ColorField));
        if (v >= 0) r.*f.ColorField = TColor(v);
      }
    }
    if (r.ValueHLine == 3) r.ValueHLine = 2;
    if (r.BkLineNo < 0 || r.BkLineNo > 3) r.BkLineNo = 1;
    if (r.BkColorNo < 0 || r.BkColorNo > 9) r.BkColorNo = 3;
    if (r.CandleNo < 0 || r.CandleNo > 4) r.CandleNo = 0;
    for (int i = 0; i < ChtItemCount; ++i) {
      const QString key = ChtItemToStr(TChtItem(i));
      if (ini.ValueExists(s, key)) ChtItemSets[k].Set(TChtItem(i), ini.ReadBool(s, key, false));
    }
  }

  for (int i = 0; i < LinePenCount; ++i) {
    const int st = ini.ReadInteger("LinePensStyle", QStringLiteral("Style%1").arg(i), -1);
    const int w = ini.ReadInteger("LinePensWidth", QStringLiteral("Width%1").arg(i), -1);
    const int col = ini.ReadInteger("LinePensColor", QStringLiteral("Color%1").arg(i), -1);
    if (st >= 0) LinePens[i].Style = st;
    if (w >= 0) LinePens[i].Width = w;
    if (col >= 0) LinePens[i].Color = TColor(col);
  }
  for (int i = 0; i < ChartBandCount; ++i) {
    const int st = ini.ReadInteger("ChartBandsStyle", QStringLiteral("Style%1").arg(i), -1);
    const int col = ini.ReadInteger("ChartBandsColor", QStringLiteral("Color%1").arg(i), -1);
    if (st >= 0) ChartBands[i].Style = st;
    if (col >= 0) ChartBands[i].Color = TColor(col);
  }
}

void WriteDefChartIni() {
  const QString fileName = GetDefIniFileName();
  if (fileName.isEmpty()) return;
  const qint64 sizeBefore = FileSizeOf(fileName);
  // The file is built anew (never merged with the old one) and replaces the
  // old file only once it is written whole.
  TMemIniFile ini;
  ini.SetFileName(fileName);
  try {
    const QString c = QStringLiteral("Common");
    IniWriteInteger(ini, c, "DefMyFitKey", DefMyFitKey, 0);
    IniWriteInteger(ini, c, "ScrStyle", ScrStyle, 1);
    IniWriteInteger(ini, c, "ScrIniMode", ScrIniMode, 0);
    IniWriteInteger(ini, c, "ScrAutoMode", ScrAutoMode, 1);
    IniWriteInteger(ini, c, "ScrAutoCnt", ScrAutoCnt, 3);
    IniWriteInteger(ini, c, "ScrTasuCnt", ScrTasuCnt, 10);
    IniWriteInteger(ini, c, "ScrTasuAnd", ScrTasuAnd, 3);
    IniWriteBool(ini, c, "ScrOldLim", ScrOldLim, false);
    if (ScrOldDayS != YearAgoSerial()) IniWriteInteger(ini, c, "ScrOldDayS", ScrOldDayS, 0);
    if (ScrOldDayE != TodaySerial()) IniWriteInteger(ini, c, "ScrOldDayE", ScrOldDayE, 0);
    for (int i = 0; i < ChartATreeCount; ++i) IniWriteBool(ini, c, Idx3("ChartATreeEx", i), ChartATreeEx[i], false);
    IniWriteInteger(ini, c, "ChartATreeId", std::max(0, ChartATreeId), 0);
    IniWriteInteger(ini, c, "ChartBTreeId", std::max(0, ChartBTreeId), 0);
    for (int i = 0; i < ChartBTreeCount; ++i) IniWriteBool(ini, c, Idx3("ChartBTreeEx", i), ChartBTreeEx[i], false);
    IniWriteString(ini, c, "CdList", CdList, QStringLiteral("998407"));
    IniWriteString(ini, c, "ExCdTh", ExCdTh, QStringLiteral("998407"));
    for (int i = 0; i < ChtSetCount; ++i) {
      IniWriteString(ini, c, QStringLiteral("sIniModesT%1").arg(i), SimNames[0][i], DefSimNames[i]);
      IniWriteString(ini, c, QStringLiteral("sIniModesC%1").arg(i), SimNames[1][i], DefSimNames[i]);
    }
    IniWriteInteger(ini, c, "ChtMemoIme", ChtMemoIme, 6);
    IniWriteInteger(ini, c, "AnimeSpeed", AnimeSpeed, 2);
    IniWriteInteger(ini, c, "AnimeTime", AnimeTime, 2);
    for (int i = 0; i < ChtSetCount; ++i)
      IniWriteInteger(ini, c, MakeScrSection("DefMyFit_", i), SimSelect[i], i == DefMyFitKey ? 1 : 0);
    WriteTrLineCommon(ini);
    IniWriteBool(ini, c, "bOldKikan", bOldKikan, true);
    WriteTrLineStyles(ini);

    for (int n = 0; n < LayoutCount; ++n) {
      const QString s = QStringLiteral("Layout%1").arg(n, 2, 10, QChar('0'));
      const TLayoutRec& d = DefLayouts[n];
      const TLayoutRec& l = Layouts[n];
      IniWriteString(ini, s, "Hedder", l.Hedder, d.Hedder);
      IniWriteInteger(ini, s, "Place", l.Place, d.Place);
      IniWriteInteger(ini, s, "Style1", l.Style1, d.Style1);
      IniWriteInteger(ini, s, "Style2", l.Style2, d.Style2);
      IniWriteInteger(ini, s, "Style3", l.Style3, d.Style3);
      IniWriteInteger(ini, s, "Style4", l.Style4, d.Style4);
      IniWriteInteger(ini, s, "Ini1", l.Ini1, d.Ini1);
      IniWriteInteger(ini, s, "Ini2", l.Ini2, d.Ini2);
      IniWriteInteger(ini, s, "Ini3", l.Ini3, d.Ini3);
      IniWriteInteger(ini, s, "Ini4", l.Ini4, d.Ini4);
      IniWriteInteger(ini, s, "Index", l.Index, d.Index);
    }

    for (int k = chtFun; k <= chtMon; ++k) {
      const auto style = TChartStyle(k);
      const QString s = StyleIniName(style);
      TStyleIni& r = StyleInis[k];
      if (r.ValueHLine == 3) r.ValueHLine = 2;
      const TStyleIni d = GetDefStyleIni(style);
      for (const TStyleIniField& f : StyleIniFields()) {
        if (f.IntField) IniWriteInteger(ini, s, f.Key, r.*f.IntField, d.*f.IntField);
        if (f.BoolField) IniWriteBool(ini, s, f.Key, r.*f.BoolField, d.*f.BoolField);
        if (f.ColorField) IniWriteInteger(ini, s, f.Key, int(r.*f.ColorField), int(d.*f.ColorField));
      }
      const TChtItems req = GetDefReqChtItems(style);
      for (int i = 0; i < ChtItemCount; ++i)
        IniWriteBool(ini, s, ChtItemToStr(TChtItem(i)), ChtItemSets[k].Contains(TChtItem(i)),
                     req.Contains(TChtItem(i)));
    }

    for (int i = 0; i < LinePenCount; ++i) {
      IniWriteInteger(ini, "LinePensStyle", QStringLiteral("Style%1").arg(i), LinePens[i].Style, DefLinePens[i].Style);
      IniWriteInteger(ini, "LinePensWidth", QStringLiteral("Width%1").arg(i), LinePens[i].Width, DefLinePens[i].Width);
      IniWriteInteger(ini, "LinePensColor", QStringLiteral("Color%1").arg(i), int(LinePens[i].Color),
                      int(DefLinePens[i].Color));
    }
    for (int i = 0; i < ChartBandCount; ++i) {
      IniWriteInteger(ini, "ChartBandsStyle", QStringLiteral("Style%1").arg(i), ChartBands[i].Style,
                      DefChartBands[i].Style);
      IniWriteInteger(ini, "ChartBandsColor", QStringLiteral("Color%1").arg(i), int(ChartBands[i].Color),
                      int(DefChartBands[i].Color));
    }
    WriteChtIni(ini);
  } catch (...) {
    if (FileSizeOf(fileName) != sizeBefore) MarkMastersDirty();
    throw;
  }
  if (FileSizeOf(fileName) != sizeBefore) MarkMastersDirty();
}

// ---- parameter sets ----

namespace {

struct TCodeBuffers {
  TCodeItemSets* ItemSets;
  TCodeParams* Params;
  TCodeSimThs* Thresholds;
};

bool IsUserScr(const QString& Code) { return Code.compare(QLatin1String("UserScr"), Qt::CaseInsensitive) == 0; }

bool ItemSetStored(bool User, int Index) { return User ? Index <= 28 : (Index <= 1 || Index >= 29); }
bool ParamsStored(bool User, int Index) { return User ? Index <= 28 : Index >= 29; }
bool ThresholdStored(bool User, int Index) { return User ? Index <= 28 : Index <= 39; }
// Records 0 and 34..38 of a per-code file (and every record of the
// program-wide file) are compared with the defaults; the other per-code
// records with record 0.
bool ThresholdOnDefaults(bool User, int Index) { return User || Index == 0 || (Index >= 34 && Index <= 38); }
// Only the exits and the pattern length are kept in per-code records other
// than 34..38.
bool ThresholdAllFields(bool User, int Index) { return User || (Index >= 34 && Index <= 38); }
bool CodeSetsStored(TChartStyle Style, int Index) { return (Index >= 29 && Index <= 33) || Style == chtDay; }

bool DiffersOutside(const TChtItems& A, const TChtItems& B, const TChtItems& Ignore) {
  for (int i = 0; i < ChtItemCount; ++i) {
    const auto item = TChtItem(i);
    if (!Ignore.Contains(item) && A.Contains(item) != B.Contains(item)) return true;
  }
  return false;
}

bool SimDiffers(const TSimItems& A, const TSimItems& B) {
  for (int i = 2; i < SimItemCount; ++i)
    if (A.Contains(TSimItem(i)) != B.Contains(TSimItem(i))) return true;
  return false;
}

void WriteParams(TMemIniFile& Ini, const QString& Section, const TChartParam& Rec, const TChartParam& Base,
                 TChartStyle Style, int Index, bool Thumb) {
  const bool codes = CodeSetsStored(Style, Index);
  ForEachParamKey(ChartParamFields(), Thumb, [&](const TParamField<TChartParam>& f, const QString& key) {
    if ((f.Flags & pfCodeSets) && !codes) return;
    if (!f.Equal(Rec, Base)) Ini.WriteString(Section, key, f.ToText(Rec));
  });
}

void ReadParams(const TMemIniFile& Ini, const QString& Section, TChartParam& Rec, TChartStyle Style, int Index,
                bool Thumb) {
  const bool codes = CodeSetsStored(Style, Index);
  ForEachParamKey(ChartParamFields(), Thumb, [&](const TParamField<TChartParam>& f, const QString& key) {
    if ((f.Flags & pfCodeSets) && !codes) return;
    if (Ini.ValueExists(Section, key)) f.FromText(Rec, Ini.ReadString(Section, key, {}));
  });
}

void WriteStyleSets(TMemIniFile& Ini, TChartStyle St, bool User, const TCodeBuffers& B) {
  // Item sets of the main sets.
  const TChtItems& req = ChtItemSets[St];
  for (int idx = 0; idx < ChtSetCount; ++idx) {
    const QString sec = MakeSetSection(St, idx);
    Ini.EraseSection(sec);
    if (!ItemSetStored(User, idx)) continue;
    const TItemSetRec& rec = User ? ChtSlots[St][idx] : (*B.ItemSets)[idx];
    TItemSetRec def;
    GetDefChtItems(St, idx, !User, def);
    if (DiffersOutside(rec.ChtIndexs, def.ChtIndexs, req))
      Ini.WriteString(sec, "ChtIndexs", ChtItemsToText(rec.ChtIndexs - req, 0, ChtItemCount - 1));
    if (SimDiffers(rec.Simulations, def.Simulations))
      Ini.WriteString(sec, "Simulations", SimItemsToText(rec.Simulations, 2, SimItemCount - 1));
    const QString marks = SimItemsToText(rec.SimMarks, 2, 127);
    if (!marks.isEmpty()) Ini.WriteString(sec, "SimMarks", marks);
  }
  // Item sets of the thumbnail slots, in the sections of the same indexes.
  if (User) {
    for (int idx = ThumbSlotFirst; idx <= ThumbSlotLast; ++idx) {
      const TItemSetRec& rec = ThumbChtSlots[St][idx - ThumbSlotFirst];
      TItemSetRec def;
      GetDefSlotItems(St, idx, def);
      if (DiffersOutside(rec.ChtIndexs, def.ChtIndexs, {}))
        Ini.WriteString(MakeSetSection(St, idx), "ChtIndexsTh", ChtItemsToText(rec.ChtIndexs, 0, ChtItemCount - 1));
    }
  }
  // Thresholds. A record that is not stored keeps whatever section it has.
  TSimThRec defTh;
  GetDefSimParams(St, 39, defTh);
  for (int r = 0; r <= 39; ++r) {
    if (!ThresholdStored(User, r)) continue;
    const QString sec = MakeSimSection(St, r);
    Ini.EraseSection(sec);
    const TSimThRec& rec = User ? ChtSimThs[St][r] : (*B.Thresholds)[r];
    const TSimThRec& base = ThresholdOnDefaults(User, r) ? defTh : (*B.Thresholds)[0];
    const bool all = ThresholdAllFields(User, r);
    ForEachParamKey(SimThFields(), false, [&](const TParamField<TSimThRec>& f, const QString& key) {
      if (!all && !(f.Flags & pfAlwaysStored)) return;
      if (!f.Equal(rec, base)) Ini.WriteString(sec, key, f.ToText(rec));
    });
  }
  // Parameters of the main sets, then of the thumbnail slots.
  for (int idx = 0; idx < ChtSetCount; ++idx) {
    const QString sec = MakeChartSection(St, idx);
    Ini.EraseSection(sec);
    if (!ParamsStored(User, idx)) continue;
    const TChartParam& rec = User ? ChartParams[St][idx] : (*B.Params)[idx - 29];
    TChartParam base;
    GetDefChartParam(St, idx, base);
    WriteParams(Ini, sec, rec, base, St, idx, false);
  }
  if (User) {
    for (int idx = ThumbSlotFirst; idx <= ThumbSlotLast; ++idx) {
      TChartParam base;
      GetDefChartParamEx(St, idx, base);
      WriteParams(Ini, MakeChartSection(St, idx), ThumbChartParams[St][idx - ThumbSlotFirst], base, St, idx, true);
    }
  }
}

// The shown items of a set section: the list of Key, or the old form of one
// Boolean key per item. Empty when the section names no item.
TChtItems ReadShownItems(const TMemIniFile& Ini, const QString& Sec, const QString& Key) {
  const QString text = Ini.ReadString(Sec, Key, {});
  if (!text.isEmpty()) return ChtItemsFromText(text, 0, ChtItemCount - 1);
  TChtItems taken;
  for (int i = 0; i < ChtItemCount; ++i)
    if (Ini.ReadBool(Sec, ChtItemToStr(TChtItem(i)), false)) taken.Include(TChtItem(i));
  return taken;
}

void ReadStyleSets(const TMemIniFile& Ini, const QStringList& Sections, TChartStyle St, bool User,
                   const TCodeBuffers& B) {
  auto exists = [&](const QString& s) { return Sections.contains(s, Qt::CaseInsensitive); };
  // Item sets of the main sets.
  for (int idx = 0; idx < ChtSetCount; ++idx) {
    if (!User && !ItemSetStored(false, idx)) continue;
    TItemSetRec rec;
    GetDefChtItems(St, idx, !User, rec);
    const QString sec = MakeSetSection(St, idx);
    if (exists(sec)) {
      const TChtItems shown = ReadShownItems(Ini, sec, "ChtIndexs");
      if (!shown.IsEmpty()) rec.ChtIndexs = shown;
      const QString simText = Ini.ReadString(sec, "Simulations", {});
      TSimItems sims;
      bool oldKeys = false;
      if (!simText.isEmpty()) {
        sims = SimItemsFromText(simText, 2, SimItemCount - 1);
      } else {
        for (int i = 2; i < SimItemCount; ++i) {
          const QString key = SimItemToStr(TSimItem(i));
          if (!Ini.ValueExists(sec, key)) continue;
          oldKeys = true;
          if (Ini.ReadBool(sec, key, false)) sims.Include(TSimItem(i));
        }
      }
      if (!sims.IsEmpty())
        rec.Simulations = sims;
      else if (simText.isEmpty() && !oldKeys && Ini.ValueExists(sec, "Simulations"))
        rec.Simulations.Clear();  // written empty: the user chose no signal at all
      rec.SimMarks = SimItemsFromText(Ini.ReadString(sec, "SimMarks", {}), 2, 127);
    }
    (User ? ChtSlots[St][idx] : (*B.ItemSets)[idx]) = rec;
  }
  if (User) {
    for (int idx = ThumbSlotFirst; idx <= ThumbSlotLast; ++idx) {
      TItemSetRec& rec = ThumbChtSlots[St][idx - ThumbSlotFirst];
      GetDefSlotItems(St, idx, rec);
      const QString sec = MakeSetSection(St, idx);
      if (!exists(sec)) continue;
      const TChtItems shown = ReadShownItems(Ini, sec, "ChtIndexsTh");
      if (!shown.IsEmpty()) rec.ChtIndexs = shown;
    }
    ApplyChtItemsToSlots(St, false);
  }
  // Thresholds: record 39 of a per-code file starts from record 0 as just
  // read, so an older file that kept it in record 0's section reads as it
  // always did.
  TSimThRec defTh;
  GetDefSimParams(St, 39, defTh);
  for (int r = 0; r <= 39; ++r) {
    if (!ThresholdStored(User, r)) continue;
    TSimThRec rec = ThresholdOnDefaults(User, r) ? defTh : (*B.Thresholds)[0];
    const QString sec = MakeSimSection(St, r);
    if (exists(sec)) {
      const bool all = ThresholdAllFields(User, r);
      ForEachParamKey(SimThFields(), false, [&](const TParamField<TSimThRec>& f, const QString& key) {
        if (!all && !(f.Flags & pfAlwaysStored)) return;
        if (Ini.ValueExists(sec, key)) f.FromText(rec, Ini.ReadString(sec, key, {}));
      });
    }
    (User ? ChtSimThs[St][r] : (*B.Thresholds)[r]) = rec;
  }
  // Parameters: an old file's single "Params" section serves every set.
  const QString legacy = MakeParamsSection(St);
  for (int idx = User ? 0 : 29; idx < ChtSetCount; ++idx) {
    TChartParam& rec = User ? ChartParams[St][idx] : (*B.Params)[idx - 29];
    GetDefChartParam(St, idx, rec);
    const QString sec = exists(legacy) ? legacy : MakeChartSection(St, idx);
    if (exists(sec)) ReadParams(Ini, sec, rec, St, idx, false);
  }
  if (User) {
    for (int idx = ThumbSlotFirst; idx <= ThumbSlotLast; ++idx) {
      TChartParam& rec = ThumbChartParams[St][idx - ThumbSlotFirst];
      GetDefChartParamEx(St, idx, rec);
      const QString sec = MakeChartSection(St, idx);
      if (exists(sec)) ReadParams(Ini, sec, rec, St, idx, true);
    }
  }
}

QString SetsFileName(const QString& Code) {
  return IsUserScr(Code) ? GetChtFileName(QStringLiteral("UserScr")) : GetCodeChtFileName(Code);
}

void SaveSets(const QString& Code, const TChartStyles& Styles, const TCodeBuffers& B) {
  if (Code.isEmpty()) {
    ShowMsg(QStringLiteral("内部エラーです\r\n\r\nSaveToChartIni(Code=[])"), mtError, {mbOK});
    return;
  }
  const bool user = IsUserScr(Code);
  const QString fileName = SetsFileName(Code);
  const qint64 sizeBefore = FileSizeOf(fileName);
  auto finish = [&] {
    if (FileSizeOf(fileName) == 0) QFile::remove(fileName);
    if (FileSizeOf(fileName) != sizeBefore) MarkMastersDirty();
  };
  try {
    std::optional<QByteArray> held;
    TMemIniFile ini = ReadChtIni(fileName, held);
    for (int k = chtFun; k <= chtMon; ++k)
      if (Styles.Contains(TChartStyle(k))) WriteStyleSets(ini, TChartStyle(k), user, B);
    if (ini.ReadSections().isEmpty() && !QFile::exists(fileName)) {
      finish();
      return;  // nothing to keep and no file to empty
    }
    // A file that already holds exactly these bytes is left as it is: a
    // screening saves every stock's sets, mostly unchanged from the last
    // run, and each rewrite would wait for the disk and move the data
    // folder's time. A changed file still goes through the atomic save.
    // (The saved style's sections are written anew at the file's end, so
    // the bytes match where that style was the last one saved.)
    const QByteArray bytes = ini.ToBytes();
    if (held && *held == bytes) {
      finish();
      return;
    }
    WriteChtIni(ini, bytes);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void LoadSets(const QString& Code, const TChartStyles& Styles, const TCodeBuffers& B) {
  if (Code.isEmpty()) return;
  const TMemIniFile ini = OpenChtIni(SetsFileName(Code));
  const QStringList sections = ini.ReadSections();
  const bool user = IsUserScr(Code);
  for (int k = chtFun; k <= chtMon; ++k)
    if (Styles.Contains(TChartStyle(k))) ReadStyleSets(ini, sections, TChartStyle(k), user, B);
}

}  // namespace

void SaveToChartIni(const QString& Code, const TChartStyles& Styles) {
  if (!Code.isEmpty() && !IsUserScr(Code)) throw Exception(QStringLiteral("銘柄の設定には保存する値が必要です"));
  SaveSets(Code, Styles, {});
}

void LoadFromChartIni(const QString& Code, const TChartStyles& Styles) {
  if (!Code.isEmpty() && !IsUserScr(Code)) throw Exception(QStringLiteral("銘柄の設定には読み込み先が必要です"));
  LoadSets(Code, Styles, {});
}

void SaveToChartIni(const QString& Code, const TChartStyles& Styles, const TCodeItemSets& ItemSets,
                    const TCodeParams& Params, const TCodeSimThs& Thresholds) {
  // The buffers are only read when saving.
  SaveSets(Code, Styles,
           {const_cast<TCodeItemSets*>(&ItemSets), const_cast<TCodeParams*>(&Params),
            const_cast<TCodeSimThs*>(&Thresholds)});
}

void LoadFromChartIni(const QString& Code, const TChartStyles& Styles, TCodeItemSets& ItemSets, TCodeParams& Params,
                      TCodeSimThs& Thresholds) {
  LoadSets(Code, Styles, {&ItemSets, &Params, &Thresholds});
}
