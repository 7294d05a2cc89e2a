#include "datastore/chartsettings/ChartIniFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "common/FullDisk.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"
#include "platform/MemIniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

namespace {

const TChartStyles AllStyles{chtFun, chtDay, chtWeek, chtMon};

class ChartIniFilesTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    QDir().mkpath(Dat());
    Dm = std::make_unique<TKvChartDmF>();
  }
  void TearDown() override {
    Dm.reset();
  }
  QString Dat() const { return Home.Path() + "Dat/"; }
  QString UserScr() const { return Dat() + "UserScr.cht"; }
  QString DefIni() const { return Dat() + "DefIni.cht"; }
  void Write(const QString& path, const QString& text) { ASSERT_TRUE(WriteFileBytes(path, ToSjis(text))); }
  QString Read(const QString& path) { return FromSjis(ReadFileBytes(path)); }
  // The store back to what a start without files gives.
  void ResetStore() {
    Dm->InitDefaults();
    InitParamSetDefaults();
  }

  TScopedProgramFolder Home;
  std::unique_ptr<TKvChartDmF> Dm;
};

// A value of the field that differs from V (and stays in the field's range).
template <class R>
TParamValue Changed(const TParamField<R>& f, const TParamValue& v) {
  switch (f.Type) {
    case TParamType::Integer:
    case TParamType::Byte: {
      const int x = std::get<int>(v);
      const int hi = f.Min <= f.Max ? f.Max : (f.Type == TParamType::Byte ? 255 : INT_MAX);
      return x < hi ? x + 1 : x - 1;
    }
    case TParamType::Boolean:
      return !std::get<bool>(v);
    case TParamType::Currency:
      return std::get<Currency>(v) + Currency::FromRaw(12345);
    case TParamType::String:
      return std::get<QString>(v) + "x";
    case TParamType::ChtItems: {
      TChtItems s = std::get<TChtItems>(v);
      s.Set(TChtItem(f.ItemFirst), !s.Contains(TChtItem(f.ItemFirst)));
      return s;
    }
    case TParamType::SimItems: {
      TSimItems s = std::get<TSimItems>(v);
      s.Set(TSimItem(f.ItemFirst), !s.Contains(TSimItem(f.ItemFirst)));
      return s;
    }
  }
  return v;
}

// Changes every keyed field of Rec (Thumb: every field with a thumbnail key).
template <class R>
void ChangeAll(std::span<const TParamField<R>> fields, R& rec, bool thumb, bool withCodes = true) {
  ForEachParamKey(fields, thumb, [&](const TParamField<R>& f, const QString&) {
    if ((f.Flags & pfCodeSets) && !withCodes) return;
    f.Set(rec, Changed(f, f.Get(rec)));
  });
}

template <class R>
void ExpectSame(std::span<const TParamField<R>> fields, const R& want, const R& got, const char* what) {
  for (const TParamField<R>& f : fields)
    EXPECT_TRUE(f.Equal(want, got)) << what << ": " << f.Key.toStdString() << " wants " << f.ToText(want).toStdString()
                                    << ", got " << f.ToText(got).toStdString();
}

TEST(ChartIniNames, SectionNamesOfEveryIndex) {
  const struct {
    int Index;
    const char* Suffix;
  } cases[] = {{0, ""},   {1, "T"},  {2, "S"},  {3, "J"},   {4, "A"},   {7, "D"}, {8, "1"}, {27, "20"},
               {28, "E"}, {29, "Z"}, {33, "V"}, {34, "Z_"}, {38, "V_"}, {39, ""}, {40, ""}};
  for (const auto& c : cases) EXPECT_EQ(ScrSuffix(c.Index), c.Suffix) << c.Index;
  EXPECT_EQ(MakeScrSection("DefMyFit_", 3), "DefMyFit_J");
  EXPECT_EQ(MakeScrSection("a%sb%s", 29), "aZbZ");
  EXPECT_EQ(MakeSetSection(chtDay, 3), "chtDayJ");
  EXPECT_EQ(MakeSimSection(chtDay, 3), "chtDaySimJ");
  EXPECT_EQ(MakeSimSection(chtDay, 0), "chtDaySim");
  EXPECT_EQ(MakeSimSection(chtDay, 39), "chtDaySim_");  // apart from record 0
  EXPECT_EQ(MakeChartSection(chtWeek, 12), "chtWeekChart5");
  EXPECT_EQ(MakeParamsSection(chtMon), "chtMonParams");
  EXPECT_EQ(MakeStyleSection(chtFun, "X"), "chtFunX");
}

TEST_F(ChartIniFilesTest, FolderFollowsTheLanMode) {
  EXPECT_EQ(GetDefIniFileName(), Dat() + "DefIni.cht");
  LanMode = TLanMode::PriceClient;
  SvDatDir = Home.Path() + "server/";
  EXPECT_EQ(GetDefIniFileName(), Dat() + "DefIni.cht");
  LanMode = TLanMode::Client;
  EXPECT_EQ(GetDefIniFileName(), Home.Path() + "server/DefIni.cht");
  LanMode = TLanMode::Standalone;
  EXPECT_EQ(GetCodeChtFileName("abc"), Dat() + "ABC.cht");
  EXPECT_THROW(GetCodeChtFileName("../x"), Exception);
}

TEST_F(ChartIniFilesTest, DefaultsWriteNoKeyAndNoSection) {
  ReadDefChartIni();  // no file: every value its file default
  LoadFromChartIni("UserScr", AllStyles);
  WriteDefChartIni();
  SaveToChartIni("UserScr", AllStyles);
  EXPECT_TRUE(QFile::exists(DefIni()));
  EXPECT_EQ(ReadFileBytes(DefIni()), QByteArray());
  EXPECT_FALSE(QFile::exists(UserScr()));

  // The built-in store (creation, before any load) also writes no parameter set.
  ResetStore();
  SaveToChartIni("UserScr", AllStyles);
  EXPECT_FALSE(QFile::exists(UserScr()));
}

TEST_F(ChartIniFilesTest, BuiltInValuesDifferFromTheFileDefaults) {
  ResetStore();
  WriteDefChartIni();
  const TMemIniFile ini(DefIni());
  EXPECT_EQ(ini.ReadString("Common", "DefMyFitKey", ""), "8");
  EXPECT_EQ(ini.ReadString("Common", "ScrStyle", ""), "2");
  EXPECT_EQ(ini.ReadString("Common", "ScrIniMode", ""), "8");
  EXPECT_EQ(ini.ReadString("Common", "ChartATreeEx000", ""), "1");
  EXPECT_EQ(ini.ReadString("Common", "ChartATreeEx267", ""), "1");
  EXPECT_EQ(ini.ReadString("Common", "ChartBTreeEx091", ""), "1");
  EXPECT_EQ(ini.ReadString("Common", "DefMyFit_", ""), "1");
  EXPECT_EQ(ini.ReadString("Common", "DefMyFit_T", ""), "2");
  EXPECT_EQ(ini.ReadString("Common", "DefMyFit_V", ""), "2");
  EXPECT_FALSE(ini.SectionExists("chtDay"));
  EXPECT_FALSE(ini.SectionExists("LinePensColor"));
}

TEST_F(ChartIniFilesTest, DefIniRoundTripsTheStore) {
  ResetStore();
  StyleInis[chtWeek].RMargin = 17;
  StyleInis[chtWeek].View3D = false;
  StyleInis[chtDay].BkColorA = 0x123456;
  ChtItemSets[chtMon].Include(chiRSI1);
  ChtItemSets[chtMon].Exclude(chiKaDk);
  Layouts[5].Hedder = "私の";
  Layouts[5].Ini2 = 12;
  LinePens[100] = {1, 3, 0xABCDEF};
  ChartBands[7] = {5, 0x010203};
  SimNames[1][9] = "逆張り";
  ChartATreeEx[5] = false;
  ChartBTreeId = 4;
  CdList = "7203,6758";
  ExCdTh = "USDJPY=X";
  ScrOldDayS = 40000;
  WriteDefChartIni();
  const auto styles = StyleInis;
  const auto req = ChtItemSets;
  const auto layouts = Layouts;
  const auto pens = LinePens;
  const auto bands = ChartBands;

  ResetStore();
  ReadDefChartIni();
  EXPECT_EQ(StyleInis, styles);
  EXPECT_EQ(ChtItemSets, req);
  EXPECT_EQ(Layouts, layouts);
  for (int i = 0; i < LinePenCount; ++i) {
    EXPECT_EQ(LinePens[i].Style, pens[i].Style);
    EXPECT_EQ(LinePens[i].Width, pens[i].Width);
    EXPECT_EQ(LinePens[i].Color, pens[i].Color);
  }
  EXPECT_EQ(ChartBands[7].Style, bands[7].Style);
  EXPECT_EQ(ChartBands[7].Color, bands[7].Color);
  EXPECT_EQ(SimNames[1][9], "逆張り");
  EXPECT_FALSE(ChartATreeEx[5]);
  EXPECT_TRUE(ChartATreeEx[6]);
  EXPECT_EQ(ChartBTreeId, 4);
  EXPECT_EQ(CdList, "7203,6758");
  EXPECT_EQ(ExCdTh, "USDJPY=X");
  EXPECT_EQ(ScrOldDayS, 40000);
  EXPECT_EQ(DefMyFitKey, 8);
  EXPECT_EQ(SimSelect[0], 1);
  EXPECT_EQ(SimSelect[20], 2);
  const TMemIniFile ini(DefIni());
  EXPECT_EQ(ini.ReadString("chtMon", "chiRSI1", ""), "1");
  EXPECT_EQ(ini.ReadString("chtMon", "chiKaDk", ""), "0");
  EXPECT_FALSE(ini.ValueExists("chtMon", "chiDeki"));
}

TEST_F(ChartIniFilesTest, TrendLineStylesInCommon) {
  Write(DefIni(),
        "[Common]\r\nTrStyle=9\r\nDelTrDlg=0\r\nTrLineStyle_01=12\r\nTrLineStyle_05=6\r\n"
        "TrLineColor03=7\r\nTrLineTrDk02=1\r\nTrLineColor06=5\r\nTrLineWidth07=4\r\n");
  ReadDefChartIni();
  EXPECT_EQ(TrStyle, 1);
  EXPECT_FALSE(DelTrDlg);
  EXPECT_EQ(TrLineStyles[1].Style_, 0);
  EXPECT_EQ(TrLineStyles[5].Style_, 6);
  EXPECT_EQ(TrLineStyles[3].Color, 7);
  EXPECT_TRUE(TrLineStyles[2].TrDk);
  EXPECT_EQ(TrLineStyles[6].Color, 5);
  EXPECT_EQ(TrLineStyles[7].Width, 1);
  WriteDefChartIni();
  const TMemIniFile ini(DefIni());
  EXPECT_EQ(ini.ReadString("Common", "DelTrDlg", ""), "0");
  EXPECT_EQ(ini.ReadString("Common", "TrLineStyle_05", ""), "6");
  EXPECT_EQ(ini.ReadString("Common", "TrLineColor03", ""), "7");
  EXPECT_FALSE(ini.ValueExists("Common", "TrLineColor06"));
  EXPECT_FALSE(ini.ValueExists("Common", "TrStyle"));
  EXPECT_FALSE(ini.ValueExists("Common", "TrLineStyle_01"));
}

TEST_F(ChartIniFilesTest, DefIniNormalisesAndSkipsBadValues) {
  ResetStore();
  ChtItemSets[chtWeek].Include(chiAv1);
  Write(DefIni(),
        "[Common]\r\nScrAutoCnt=abc\r\nChartATreeId=-5\r\nDefMyFitKey=200\r\nScrTasuCnt=12\r\n"
        "[chtDay]\r\nValueHLine=3\r\nCandleNo=7\r\nBkLineNo=9\r\nBkColorNo=-1\r\nDnHeight=x\r\nchiMoon=0\r\n"
        "[LinePensColor]\r\nColor3=255\r\nColor4=oops\r\n");
  Write(UserScr(), "[Common]\r\n[chtDayB]\r\nChtIndexs=chiCandle,chiMACD,\r\n");
  Dm->LoadDefChartIni();
  EXPECT_TRUE(Dm->Loaded());
  EXPECT_EQ(ScrAutoCnt, 3);
  EXPECT_EQ(ChartATreeId, 0);
  EXPECT_EQ(DefMyFitKey, 0);
  EXPECT_EQ(ScrTasuCnt, 12);
  EXPECT_EQ(StyleInis[chtDay].ValueHLine, 2);
  EXPECT_EQ(StyleInis[chtDay].CandleNo, 0);
  EXPECT_EQ(StyleInis[chtDay].BkLineNo, 1);
  EXPECT_EQ(StyleInis[chtDay].BkColorNo, 3);
  EXPECT_EQ(StyleInis[chtDay].DnHeight, 70);
  EXPECT_FALSE(ChtItemSets[chtDay].Contains(chiMoon));
  EXPECT_TRUE(ChtItemSets[chtDay].Contains(chiSQbi));
  // No "chtWeek" section: the display record takes its defaults, the
  // required items stay as they were.
  EXPECT_EQ(StyleInis[chtWeek], GetDefStyleIni(chtWeek));
  EXPECT_TRUE(ChtItemSets[chtWeek].Contains(chiAv1));
  EXPECT_EQ(LinePens[3].Color, 255u);
  EXPECT_EQ(LinePens[4].Color, DefLinePens[4].Color);
  // UserScr.cht is still read after the bad values.
  EXPECT_TRUE(ChtSlots[chtDay][5].ChtIndexs.Contains(chiMACD));
  EXPECT_FALSE(ChtSlots[chtDay][5].ChtIndexs.Contains(chiBoA));
}

TEST_F(ChartIniFilesTest, EveryFieldOfTheProgramWideSetsRoundTrips) {
  ResetStore();
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) {
    ChangeAll(ChartParamFields(), ChartParams[st][8], false, st == chtDay);
    ChangeAll(ChartParamFields(), ThumbChartParams[st][5], true, st == chtDay);
    ChangeAll(SimThFields(), ChtSimThs[st][0], false);
    ChangeAll(SimThFields(), ChtSimThs[st][28], false);
  }
  ChtSlots[chtWeek][12].Simulations = TSimItems{smAv1k, smAv1u, smRs1k};
  ChtSlots[chtWeek][12].SimMarks = TSimItems{smAv1k};
  ChtSlots[chtWeek][12].ChtIndexs.Include(chiMACD);
  ThumbChtSlots[chtFun][0].ChtIndexs = TChtItems{chiBar, chiVo};
  const auto params = ChartParams;
  const auto thumbs = ThumbChartParams;
  const auto ths = ChtSimThs;
  const auto savedSlots = ChtSlots;
  const auto thumbSlots = ThumbChtSlots;
  SaveToChartIni("UserScr", AllStyles);

  ResetStore();
  LoadFromChartIni("userscr", AllStyles);
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) {
    ExpectSame(ChartParamFields(), params[st][8], ChartParams[st][8], "set 8");
    ExpectSame(ChartParamFields(), thumbs[st][5], ThumbChartParams[st][5], "slot 8");
    ExpectSame(SimThFields(), ths[st][0], ChtSimThs[st][0], "thresholds 0");
    ExpectSame(SimThFields(), ths[st][28], ChtSimThs[st][28], "thresholds 28");
  }
  EXPECT_EQ(ChtSlots[chtWeek][12], savedSlots[chtWeek][12]);
  EXPECT_EQ(ThumbChtSlots[chtFun][0].ChtIndexs, (TChtItems{chiBar, chiVo}));
  EXPECT_EQ(ChtSlots, savedSlots);
  EXPECT_EQ(ThumbChtSlots, thumbSlots);
}

TEST_F(ChartIniFilesTest, UserScrFileContent) {
  ResetStore();
  ChartParams[chtDay][3].Ave1 = 7;
  ChtSimThs[chtDay][0].SimKt1k = Currency::FromRaw(-1000);
  ChartParams[chtDay][30].Ave1 = 99;  // a per-code set: never in UserScr.cht
  ChtSlots[chtDay][8].ChtIndexs.Include(chiRSI1);
  ChtSlots[chtDay][8].ChtIndexs.Include(chiMoon);  // required item: not listed
  SaveToChartIni("UserScr", TChartStyles{chtDay});
  const QString text = Read(UserScr());
  EXPECT_NE(text.indexOf("[chtDayChartJ]\r\nAve1=7\r\n"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("[chtDaySim]\r\nSimKt1k=-0.1\r\n"), -1) << text.toStdString();
  EXPECT_EQ(text.indexOf("chtDayChartZ"), -1);
  EXPECT_EQ(text.indexOf("chiMoon"), -1);
  EXPECT_NE(text.indexOf("ChtIndexs=chiCandle,chiRSI1,"), -1) << text.toStdString();
  EXPECT_EQ(text.indexOf("chtWeek"), -1);

  ResetStore();
  LoadFromChartIni("UserScr", TChartStyles{chtDay});
  EXPECT_EQ(ChartParams[chtDay][30].Ave1, ChartParams[chtDay][31].Ave1);
  EXPECT_EQ(ChtSimThs[chtDay][0].SimKt1k, Currency::FromRaw(-1000));
  EXPECT_TRUE(ChtSlots[chtDay][8].ChtIndexs.Contains(chiMoon));  // required items come back
}

TEST_F(ChartIniFilesTest, LegacyFormsLoad) {
  ResetStore();
  TChartParam def;
  GetDefChartParam(chtDay, 9, def);
  Write(UserScr(),
        "[chtDayParams]\r\nAve1=33\r\n"
        "[chtDayChart2]\r\nAve1=44\r\n"  // ignored while the old section exists
        "[chtDay2]\r\nchiAv1=1\r\nchiMACD=1\r\nchiCandle=0\r\nsmMa1k=1\r\nsmMa1u=1\r\n"
        "[chtDay3]\r\nChtIndexs=xyz,\r\n"
        "[chtDaySim]\r\nSimKt1k=1.23456\r\n"
        "[chtWeekChartJ]\r\nAve2=abc\r\nOldKn=9\r\nAve3=21\r\n");
  LoadFromChartIni("UserScr", AllStyles);
  for (int set : {0, 9, 28, 33}) EXPECT_EQ(ChartParams[chtDay][set].Ave1, 33) << set;
  EXPECT_NE(ChartParams[chtWeek][3].Ave1, 33);
  // Old Boolean item keys.
  EXPECT_TRUE(ChtSlots[chtDay][9].ChtIndexs.Contains(chiAv1));
  EXPECT_TRUE(ChtSlots[chtDay][9].ChtIndexs.Contains(chiMACD));
  EXPECT_FALSE(ChtSlots[chtDay][9].ChtIndexs.Contains(chiCandle));
  EXPECT_EQ(ChtSlots[chtDay][9].Simulations, (TSimItems{smMa1k, smMa1u}));
  // No known item name: the default items stay.
  TItemSetRec defItems;
  GetDefChtItems(chtDay, 10, false, defItems);
  EXPECT_TRUE((ChtSlots[chtDay][10].ChtIndexs - ChtItemSets[chtDay]) == (defItems.ChtIndexs - ChtItemSets[chtDay]));
  // More than four decimals: rounded to 1/10,000.
  EXPECT_EQ(ChtSimThs[chtDay][0].SimKt1k, Currency::FromRaw(12346));
  // Bad values keep their defaults; OldKn only 0..5.
  TChartParam wk;
  GetDefChartParam(chtWeek, 3, wk);
  EXPECT_EQ(ChartParams[chtWeek][3].Ave2, wk.Ave2);
  EXPECT_EQ(ChartParams[chtWeek][3].OldKn, wk.OldKn);
  EXPECT_EQ(ChartParams[chtWeek][3].Ave3, 21);

  // The old section is never written nor removed.
  SaveToChartIni("UserScr", AllStyles);
  EXPECT_NE(Read(UserScr()).indexOf("[chtDayParams]\r\nAve1=33"), -1);
}

TEST_F(ChartIniFilesTest, SimulationsClearedByTheUserStayCleared) {
  ResetStore();
  ASSERT_FALSE(ChtSlots[chtDay][4].Simulations.IsEmpty());
  ChtSlots[chtDay][4].Simulations.Clear();
  SaveToChartIni("UserScr", TChartStyles{chtDay});
  ResetStore();
  LoadFromChartIni("UserScr", TChartStyles{chtDay});
  EXPECT_TRUE(ChtSlots[chtDay][4].Simulations.IsEmpty());
}

class CodeChtTest : public ChartIniFilesTest {
 protected:
  void Defaults(TChartStyle st) {
    for (int i = 0; i < 34; ++i) GetDefChtItems(st, i, true, Items[i]);
    for (int i = 0; i < 5; ++i) GetDefChartParam(st, 29 + i, Params[i]);
    GetDefSimParams(st, 39, Ths[0]);
    for (int i = 1; i < 40; ++i) Ths[i] = Ths[0];
  }
  TCodeItemSets Items{};
  TCodeParams Params{};
  TCodeSimThs Ths{};
};

TEST_F(CodeChtTest, EveryFieldOfThePerCodeSetsRoundTrips) {
  Defaults(chtWeek);
  for (TChartParam& p : Params) ChangeAll(ChartParamFields(), p, false);
  ChangeAll(SimThFields(), Ths[35], false);
  Ths[0].SimKt2k = Currency::FromRaw(77777);
  Ths[6] = Ths[0];
  Ths[5].SimKt3Ru = Currency::FromRaw(1);
  Ths[5].SimShPn = 9;
  Items[31].ChtIndexs = TChtItems{chiLine, chiRSI2};
  Items[0].Simulations = TSimItems{smRs1k};
  const auto params = Params;
  const auto ths = Ths;
  const auto items = Items;
  SaveToChartIni("7203", TChartStyles{chtWeek}, Items, Params, Ths);
  ASSERT_TRUE(QFile::exists(Dat() + "7203.cht"));

  Defaults(chtWeek);
  LoadFromChartIni("7203", TChartStyles{chtWeek}, Items, Params, Ths);
  for (int i = 0; i < 5; ++i) ExpectSame(ChartParamFields(), params[i], Params[i], "per-code set");
  ExpectSame(SimThFields(), ths[35], Ths[35], "record 35");
  EXPECT_EQ(Ths[0].SimKt2k, Currency::FromRaw(77777));
  EXPECT_EQ(Ths[5].SimKt3Ru, Currency::FromRaw(1));
  EXPECT_EQ(Ths[5].SimShPn, 9);
  EXPECT_EQ(Ths[6].SimKt2k, Currency::FromRaw(77777));  // over record 0
  EXPECT_EQ(Items[31].ChtIndexs, items[31].ChtIndexs);
  EXPECT_EQ(Items[0].Simulations, items[0].Simulations);
}

TEST_F(CodeChtTest, AllDefaultFileIsDeleted) {
  Defaults(chtDay);
  SaveToChartIni("1301", TChartStyles{chtDay}, Items, Params, Ths);
  EXPECT_FALSE(QFile::exists(Dat() + "1301.cht"));  // never existed: stays absent

  Params[0].Ave1 = 123;
  SaveToChartIni("1301", TChartStyles{chtDay}, Items, Params, Ths);
  EXPECT_NE(Read(Dat() + "1301.cht").indexOf("[chtDayChartZ]\r\nAve1=123\r\n"), -1);
  Defaults(chtDay);
  SaveToChartIni("1301", TChartStyles{chtDay}, Items, Params, Ths);
  EXPECT_FALSE(QFile::exists(Dat() + "1301.cht"));
}

// A save that would write exactly the bytes the file holds leaves the file
// as it is (no new file, no new time, nothing else in the folder); any
// changed value, a file not in the save's own form, or a style whose
// sections move to the file's end still replaces it.
TEST_F(CodeChtTest, OnlyAChangedSaveReplacesTheFile) {
  const QString file = Dat() + "1301.cht";
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    TChartStyle Style;
    bool Replaced;
  };
  const TCase cases[] = {
      {"the same sets of the last style saved", [] {}, chtWeek, false},
      {"the same sets of a style saved before the last", [] {}, chtDay, true},
      {"the same sets from fresh buffers",
       [this] {
         Defaults(chtDay);
         Params[0].Ave1 = 123;
       },
       chtWeek, false},
      {"one value of a set", [this] { Params[2].Ave1 = 77; }, chtDay, true},
      {"one threshold", [this] { Ths[39].SimKt1k = Currency(9); }, chtDay, true},
      {"a style not in the file yet", [] {}, chtMon, true},
      {"the same sets in a file with other line ends",
       [&file] { ASSERT_TRUE(WriteFileBytes(file, ReadFileBytes(file).replace("\r\n", "\n"))); }, chtDay, true},
  };
  const auto fileStat = [&file] {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    return st;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(file);
    Defaults(chtDay);
    Params[0].Ave1 = 123;
    SaveToChartIni("1301", TChartStyles{chtDay}, Items, Params, Ths);
    SaveToChartIni("1301", TChartStyles{chtWeek}, Items, Params, Ths);
    c.Change();
    const QByteArray before = ReadFileBytes(file);
    const struct stat old = fileStat();
    SaveToChartIni("1301", TChartStyles{c.Style}, Items, Params, Ths);
    const struct stat now = fileStat();
    EXPECT_EQ(QDir(Dat()).entryList(QDir::Files | QDir::Hidden), QStringList{"1301.cht"});
    if (c.Replaced) {
      EXPECT_NE(now.st_ino, old.st_ino);
      EXPECT_NE(ReadFileBytes(file), before);
    } else {
      EXPECT_EQ(now.st_ino, old.st_ino);
      EXPECT_EQ(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
      EXPECT_EQ(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
      EXPECT_EQ(now.st_ctim.tv_nsec, old.st_ctim.tv_nsec);
      EXPECT_EQ(ReadFileBytes(file), before);
    }
  }
}

TEST_F(CodeChtTest, ThresholdRecordsZeroAndThirtyNineStayApart) {
  Defaults(chtDay);
  Ths[0].SimKt1k = Currency(7);
  for (int i = 1; i < 40; ++i) Ths[i] = Ths[0];
  Ths[39].SimKt1k = Currency(9);
  SaveToChartIni("6758", TChartStyles{chtDay}, Items, Params, Ths);
  const QString text = Read(Dat() + "6758.cht");
  EXPECT_NE(text.indexOf("[chtDaySim]\r\nSimKt1k=7\r\n"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("[chtDaySim_]\r\nSimKt1k=9\r\n"), -1) << text.toStdString();

  Defaults(chtDay);
  LoadFromChartIni("6758", TChartStyles{chtDay}, Items, Params, Ths);
  EXPECT_EQ(Ths[0].SimKt1k, Currency(7));
  EXPECT_EQ(Ths[39].SimKt1k, Currency(9));
  EXPECT_EQ(Ths[12].SimKt1k, Currency(7));
}

TEST_F(CodeChtTest, OldSharedThresholdSectionReadsAsBefore) {
  Write(Dat() + "6758.cht", "[chtDaySim]\r\nSimKt1k=9\r\n[chtDaySimZ]\r\nSimKt2k=3\r\n");
  Defaults(chtDay);
  LoadFromChartIni("6758", TChartStyles{chtDay}, Items, Params, Ths);
  EXPECT_EQ(Ths[0].SimKt1k, Currency(9));
  EXPECT_EQ(Ths[39].SimKt1k, Currency(9));
  EXPECT_EQ(Ths[29].SimKt1k, Currency(9));
  EXPECT_EQ(Ths[29].SimKt2k, Currency(3));
  // Saved again, both records keep their values in their own sections.
  SaveToChartIni("6758", TChartStyles{chtDay}, Items, Params, Ths);
  Defaults(chtDay);
  LoadFromChartIni("6758", TChartStyles{chtDay}, Items, Params, Ths);
  EXPECT_EQ(Ths[0].SimKt1k, Currency(9));
  EXPECT_EQ(Ths[39].SimKt1k, Currency(9));
}

TEST_F(ChartIniFilesTest, UserScrKeepsTheThresholdsOfSetZero) {
  ResetStore();
  ChtSimThs[chtMon][0].SimRs1k = 33;
  SaveToChartIni("UserScr", AllStyles);
  ResetStore();
  LoadFromChartIni("UserScr", AllStyles);
  EXPECT_EQ(ChtSimThs[chtMon][0].SimRs1k, 33);
}

TEST_F(ChartIniFilesTest, UnreadableFileRaises) {
  QDir().mkpath(UserScr());  // a folder where the file should be
  EXPECT_THROW(LoadFromChartIni("UserScr", AllStyles), Exception);
  EXPECT_THROW(SaveToChartIni("UserScr", AllStyles), Exception);
}

}  // namespace

TEST_F(CodeChtTest, FullDiskKeepsTheOldFile) {
  Defaults(chtDay);
  Params[0].Ave1 = 123;
  SaveToChartIni("1301", TChartStyles{chtDay}, Items, Params, Ths);
  const QByteArray old = ReadFileBytes(Dat() + "1301.cht");
  ASSERT_FALSE(old.isEmpty());
  TFullDisk disk;
  // The data folder moves onto the full disk with its file.
  ASSERT_TRUE(QDir().mkpath(disk.Path() + "Dat"));
  ASSERT_TRUE(WriteFileBytes(disk.Path() + "Dat/1301.cht", old));
  SetProgramFolder(disk.Path());
  Params[0].Ave1 = 456;
  const TFullDisk::TResult r = disk.Run([&] {
    try {
      SaveToChartIni("1301", TChartStyles{chtDay}, Items, Params, Ths);
      return true;
    } catch (const Exception& e) {
      fprintf(stderr, "%s", e.Message().toUtf8().constData());
      return false;
    }
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_FALSE(r.Ok);
  EXPECT_TRUE(r.Stderr.contains("1301.cht")) << r.Stderr.toStdString();
  EXPECT_EQ(ReadFileBytes(disk.Path() + "Dat/1301.cht"), old);
  EXPECT_EQ(QDir(disk.Path() + "Dat").entryList(QDir::Files | QDir::Hidden), QStringList{"1301.cht"});
  SetProgramFolder(Home.Path());
}
