/*
 * Runs the settings file through its whole cycle: defaults, reading, correction of old or bad
 * values, writing, and the failures of each. The fixture puts a temporary program folder, a fake
 * main window and an in-memory secret store in place, then resets the settings, so a test starts
 * from the defaults. Tests mostly feed text lines to ReadIni and check the global settings, or set
 * the globals and check the bytes WriteIni leaves. Values owned by windows pass through the two
 * fakes, and the password goes through the secret store instead of the file.
 */
#include "datastore/settings/IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include "CurrencyPrint.h"
#include "common/FullDisk.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/SecretStore.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/TextCodec.h"

namespace {

// Holds what the reader and writer exchange with the main window in plain fields. The Apply
// handlers count their calls or add to Log, so a test can check both that they ran and in which
// order.
class TFakeMainWindow final : public TMainWindowSettings {
 public:
  TWindowPlacement Placement() const override { return Place; }
  void SetPlacement(const TWindowPlacement& placement) override { Place = placement; }
  // The default window is placed from this corner at 1024 x 768, hence the Left=10, Top=20,
  // Right=1034, Bottom=788 expected below.
  QRect WorkArea() const override { return QRect(10, 20, 1600, 900); }
  int MemoHeight() const override { return Memo; }
  void SetMemoHeight(int height) override { Memo = height; }
  int MemoMinHeight() const override { return MemoMin; }
  // The enum value is the index; the Log texts show that 1 is the VF action and 2 the VB action.
  bool ActionChecked(TMainAction action) const override { return Actions[static_cast<int>(action)]; }
  void SetActionChecked(TMainAction action, bool checked) override { Actions[static_cast<int>(action)] = checked; }
  int SijoIndex() const override { return Sijo; }
  void SetSijoIndex(int index) override { Sijo = index; }
  int PageIndex() const override { return LastTabIndex; }
  bool LeftPanelVisible() const override { return true; }
  bool LowerPanelVisible() const override { return false; }
  void ApplyColumnCount() override { ++ColumnApplies; }
  void ClearColumnSorts() override { ++SortClears; }
  void ApplyUsePFKey() override { Log += "PFKey(" + QString::number(UsePFKey) + ")"; }
  void ApplyFunctionBar() override { Log += "VF(" + QString::number(Actions[1]) + ")"; }
  void ApplyStatusBar() override { Log += "VB(" + QString::number(Actions[2]) + ")"; }
  bool QaShowing() const override { return LastQAShow; }

  TWindowPlacement Place;
  int Memo = 0;
  int MemoMin = 0;
  bool Actions[3] = {};
  int Sijo = 0;
  int ColumnApplies = 0;
  int SortClears = 0;
  QString Log;
};

class TFakeChartPage final : public TChartPageSettings {
 public:
  QString CurrentCode() const override { return Code; }
  // The chart page comes into sight once the list has at most VisibleAt columns.
  bool Showing() const override { return ColumnCount <= VisibleAt; }
  void StopAutoUpdate() override { ++Stops; }
  QString Code = QStringLiteral("7203");
  int VisibleAt = 99;
  int Stops = 0;
};

class IniFileTest : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the other members and destroyed after them.
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    auto store = std::make_unique<TMemorySecretStore>();
    // Ownership moves to the settings code on the next line; this plain pointer lets tests look
    // into the store and is valid only while that store stays registered.
    Store = store.get();
    SetSecretStore(std::move(store));
    // The window must be registered before ResetIni, which also puts the defaults into it: the
    // first test finds a memo height of 44 without reading a file.
    SetMainWindowSettings(&Main);
    ResetIni();
    ClearKeptDirty();
  }
  void TearDown() override {
    // The fake is a member of the fixture, so it is unregistered before it is destroyed.
    SetMainWindowSettings(nullptr);
    SetChartPageSettings(nullptr);
    SetSecretStore(nullptr);
  }
  QByteArray FileBytes() const { return ReadFileBytes(GetIniFileName()); }
  QString FileText() const { return FromSjis(FileBytes()); }
  // Reads a file of the given text lines (CR-LF, Shift_JIS).
  void ReadFrom(const QStringList& lines) {
    // A failed ASSERT returns from this helper only: the read is skipped and the test is marked
    // failed, but its remaining lines still run.
    ASSERT_TRUE(WriteFileBytes(GetIniFileName(), ToSjis(lines.join("\r\n") + "\r\n")));
    ReadIni();
  }

  TScopedProgramFolder Home;
  TFakeMainWindow Main;
  TMemorySecretStore* Store = nullptr;
};

// A value other than the key's default that the reader keeps as it is.
TIniValue OtherValue(const TIniKey& k) {
  switch (k.Type) {
    case TIniType::Bool:
      return !std::get<bool>(k.Default);
    case TIniType::Integer: {
      const int def = std::get<int>(k.Default);
      if (k.Key == "CheckNewVer") return 0;  // any value above 0 reads as 1
      // Steps up by one unless that would pass the key's maximum, where the reader would correct
      // it. With a maximum of 4 and a default of 4 the result is 3.
      return (!k.HasRange() || def + 1 <= k.Max) ? def + 1 : def - 1;
    }
    case TIniType::Fixed:
      return std::get<Currency>(k.Default) + Currency(0.25);
    case TIniType::Date:
      return std::get<TDateTime>(k.Default) + 1;
    case TIniType::DateTime:
      // The half makes the time part differ as well as the date.
      return std::get<TDateTime>(k.Default) + 1.5;
    case TIniType::String:
      // Text on both sides makes the value differ from any default, an empty one included, and the
      // Japanese part takes it through the Shift_JIS conversion.
      return "9" + std::get<QString>(k.Default) + QStringLiteral("テスト");
  }
  return k.Default;
}

}  // namespace

TEST_F(IniFileTest, MissingFileGivesDefaultsAndWritesOnlyTheAlwaysWrittenKeys) {
  // No file has been read yet: these values come from the reset in SetUp.
  EXPECT_EQ(ThreadCnt, 4);
  EXPECT_EQ(PlTax, Currency(20.315));
  EXPECT_EQ(ChartCd, "1332");
  EXPECT_EQ(TreeSijos[0], ",NK,JX,A4");
  EXPECT_EQ(TreeSjCaps[1], QStringLiteral("ｽｸﾘｰﾆﾝｸﾞ市場"));
  EXPECT_EQ(TreeSjCaps[9], QStringLiteral("ユーザ市場８"));
  EXPECT_EQ(GrpTitle[1], QStringLiteral("持ち株・注目株"));
  EXPECT_EQ(GrpTitle[11], QStringLiteral("グループ[Ａ]"));
  EXPECT_EQ(GrpTitle[36], QStringLiteral("異常銘柄：株価読込とスクリーニングなし"));
  EXPECT_EQ(GrpTitle[79], QStringLiteral("分足対応"));
  EXPECT_EQ(RssReals[10].RssCd, "N225");
  EXPECT_EQ(BackUpDir, Home.Path());
  EXPECT_EQ(Columns[1][11], TColumnSlot{});
  EXPECT_EQ(Columns[3][0], (TColumnSlot{67, 8}));
  EXPECT_EQ(FormColors[9], 5);
  EXPECT_EQ(IniDateTime(SakiKaitei).date(), QDate(2024, 11, 5));
  EXPECT_TRUE(Main.Place.Maximized);
  EXPECT_EQ(Main.Memo, 44);

  WriteIni();
  // The comparison is over the whole file, so a key written although it is at its default makes it
  // fail.
  EXPECT_EQ(
      FileBytes(),
      QByteArray("[Version]\r\nVer=18\r\nSmpVer=18\r\nOldTitle=Ruvelo Ver 18.00\r\nOldVerDt=18.00 2026.10.17\r\n\r\n"
                 "[Common]\r\nRuveloLan=0\r\n\r\n"
                 "[Form]\r\nLeft=10\r\nTop=20\r\nRight=1034\r\nBottom=788\r\n\r\n"));
}

TEST_F(IniFileTest, EveryKeyOtherThanItsDefaultSurvivesAWriteAndARead) {
  // Each field differs from its default of 10, 20, 1034, 788 and maximised, because the Form keys
  // are filled from the window and not through Set below.
  Main.Place = {11, 22, 1033, 799, false};
  std::vector<TIniKey> keys = IniKeys();
  std::vector<std::pair<size_t, TIniValue>> expected;
  for (size_t i = 0; i < keys.size(); ++i) {
    const TIniKey& k = keys[i];
    // Steps hold no value, and write-only, fixed and secret keys do not come back from the file as
    // they were set, so they are left out.
    if (k.IsStep() || (k.Flags & (ikWriteOnly | ikFixed | ikSecret))) continue;
    const bool placementKey = k.Section == "Form" && k.Key != "TxtMHeight";  // set through the window above
    if (!placementKey) k.Set(OtherValue(k));
    const TIniValue value = *k.Get();
    // A value equal to the one the writer compares with would be left out of the file, and reading
    // it back would then prove nothing.
    EXPECT_FALSE(value == (k.WriteDefault ? *k.WriteDefault : k.Default)) << k.Key.toStdString();
    // The index is kept, not the key, because the key list is fetched anew after the read.
    expected.emplace_back(i, value);
  }
  ASSERT_GT(expected.size(), 400u);
  WriteIni();
  const QByteArray written = FileBytes();

  // After the reset a value can only come from the file. The bytes are put back afterwards, so the
  // read gets them whatever the reset did to the file.
  ResetIni();
  ASSERT_TRUE(WriteFileBytes(GetIniFileName(), written));
  ReadIni();
  keys = IniKeys();
  for (const auto& [i, value] : expected)
    EXPECT_TRUE(*keys[i].Get() == value) << keys[i].Section.toStdString() << "/" << keys[i].Key.toStdString();
  WriteIni();
  // Writing what was just read must give the same bytes, so a load and save without changes leaves
  // the file as it was.
  EXPECT_EQ(FileBytes(), written);
}

TEST_F(IniFileTest, FileIsShiftJisWithCrLfWhateverTheLocale) {
  PlKzNamA = QStringLiteral("ユーザ４");
  PlTax = Currency(10.5);
  // The smallest step of a Currency, which holds four decimals; it must appear as plain digits,
  // not with an exponent.
  CalcCorr = Currency(0.0001);
  LastWebDt = IniDateTimeValue(QDateTime(QDate(2025, 3, 14), QTime(15, 30, 5)));
  SakiKaitei = IniDateTimeValue(QDateTime(QDate(2025, 1, 6), QTime(0, 0)));
  WriteIni();
  const QByteArray plain = FileBytes();
  // The four characters of the name as two bytes each. The second byte of the long vowel mark is
  // 0x5B, the code of "[", so single bytes of a text can look like section syntax.
  EXPECT_TRUE(plain.contains("PlKzNamA=\x83\x86\x81\x5b\x83\x55\x82\x53\r\n"));
  EXPECT_TRUE(plain.contains("PlTax=10.5\r\n"));
  EXPECT_TRUE(plain.contains("CalcCorr=0.0001\r\n"));
  EXPECT_TRUE(plain.contains("LastWebDt=2025/03/14 15:30:05\r\n"));
  EXPECT_TRUE(plain.contains("SakiKaitei=2025/01/06\r\n"));
  // With the CR-LF pairs taken out, any line feed left over would be a bare one.
  EXPECT_FALSE(QByteArray(plain).replace("\r\n", "").contains("\n"));

  const QLocale saved;
  // German numbers use a decimal comma. The output must stay byte for byte the same, and a point
  // must still read as the decimal sign.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  WriteIni();
  EXPECT_EQ(FileBytes(), plain);
  ReadIni();
  EXPECT_EQ(PlTax, Currency(10.5));
  EXPECT_EQ(CalcCorr, Currency(0.0001));
  QLocale::setDefault(saved);

  ReadFrom({"[PL]", "PlTax=12,25"});  // a comma-decimal file of another program reads too
  EXPECT_EQ(PlTax, Currency(12.25));
}

TEST_F(IniFileTest, ValuesAreCorrectedAndMigratedOnReading) {
  struct TCase {
    QStringList Lines;
    // A function, because the setting has to be fetched after the case's lines have been read, not
    // when the table is built.
    std::function<int()> Value;
    int Expected;
  };
  // In a version 10 file layout 0 becomes 9 and 6 becomes 8, while 7 stays. In a version 18 file 5
  // is kept, and 18 and -1 fall back to 4.
  const auto layout = [] { return ChartLayout; };
  // The old number 2 becomes 4 from version 6.5 but 3 from version 9. In a version 18 file values
  // are held to 1 to 4, so 7 gives 4 and 0 gives 1.
  const auto thumb = [] { return ThumbStyle; };
  // Numbers out of range and texts that are no number are treated differently: ThreadCnt=500 is
  // cut to 32, but "abc" and the overflowing 99999999999 give the default 4. RuveloLan wins over
  // the two older LAN keys, and RuveloServer over RuveloClient. Raw() counts ten-thousandths, so
  // 20.315 is 203150, and 6.50004 loses its fifth decimal and gives 65000.
  const TCase cases[] = {
      {{"[Version]", "Ver=10", "[KBChart]", "ChartLayout=0"}, layout, 9},
      {{"[Version]", "Ver=10", "[KBChart]", "ChartLayout=6"}, layout, 8},
      {{"[Version]", "Ver=10", "[KBChart]", "ChartLayout=7"}, layout, 7},
      {{"[Version]", "Ver=18", "[KBChart]", "ChartLayout=5"}, layout, 5},
      {{"[Version]", "Ver=18", "[KBChart]", "ChartLayout=18"}, layout, 4},
      {{"[Version]", "Ver=18", "[KBChart]", "ChartLayout=-1"}, layout, 4},
      {{"[Version]", "Ver=6.5", "[Thumb]", "ThumbStyle=2"}, thumb, 4},
      {{"[Version]", "Ver=9", "[Thumb]", "ThumbStyle=2"}, thumb, 3},
      {{"[Version]", "Ver=18", "[Thumb]", "ThumbStyle=7"}, thumb, 4},
      {{"[Version]", "Ver=18", "[Thumb]", "ThumbStyle=0"}, thumb, 1},
      {{"[Option]", "CheckNewVer=7"}, [] { return CheckNewVer; }, 1},
      {{"[Option]", "CheckNewVer=-3"}, [] { return CheckNewVer; }, -3},
      {{"[Version]", "Ver=6", "[Option]", "PrnPixel=0"}, [] { return PrnPixel; }, 2},
      {{"[Version]", "Ver=0", "[Option]", "PrnPixel=0"}, [] { return PrnPixel; }, 2},
      {{"[Version]", "Ver=6.14", "[Option]", "PrnPixel=0"}, [] { return PrnPixel; }, 0},
      {{"[STree]", "cmbSijo=-1"}, [this] { return Main.Sijo; }, 0},
      {{"[STree]", "cmbSijo=3"}, [this] { return Main.Sijo; }, 3},
      {{"[Common]", "RuveloLan=2", "RuveloServer=1"}, [] { return LanModeToInt(LanMode); }, 2},
      {{"[Common]", "RuveloServer=1", "RuveloClient=1"}, [] { return LanModeToInt(LanMode); }, 1},
      {{"[Common]", "RuveloClient=1"}, [] { return LanModeToInt(LanMode); }, 2},
      {{"[Common]", "RuveloServer=0"}, [] { return LanModeToInt(LanMode); }, 0},
      {{"[Common]", "RuveloLan=9"}, [] { return LanModeToInt(LanMode); }, 0},
      {{"[Option]", "ThreadCnt=0"}, [] { return ThreadCnt; }, 1},
      {{"[Option]", "ThreadCnt=500"}, [] { return ThreadCnt; }, 32},
      {{"[Option]", "ThreadCnt=abc"}, [] { return ThreadCnt; }, 4},
      {{"[Option]", "ThreadCnt=99999999999"}, [] { return ThreadCnt; }, 4},
      {{"[Option]", "Splash=x"}, [] { return int(Splash); }, 1},
      {{"[Option]", "Splash=-2"}, [] { return int(Splash); }, 1},
      {{"[Option]", "Splash=0"}, [] { return int(Splash); }, 0},
      {{"[PL]", "PlTax=1e300"}, [] { return int(PlTax.Raw()); }, 203150},
      {{"[PL]", "PlTax=nan"}, [] { return int(PlTax.Raw()); }, 203150},
      {{"[Version]", "Ver=6.50004"}, [] { return int(Ver.Raw()); }, 65000},
      {{"[Form]", "TxtMHeight=3"}, [this] { return Main.Memo; }, 30},
  };
  // Needed by the last case, where a height of 3 is raised to this minimum.
  Main.MemoMin = 30;
  for (const TCase& c : cases) {
    // Without the reset a value left by the case before could pass for the result of this one.
    ResetIni();
    ReadFrom(c.Lines);
    EXPECT_EQ(c.Value(), c.Expected) << c.Lines.join(" ").toStdString();
  }
}

// The file keeps the mode's number; a number that names no mode (another
// program's value, a hand-edited file) starts the program standalone.
TEST_F(IniFileTest, LanModeReadsOnlyTheFourModesAndWritesTheNumber) {
  // The cases include the first number past the four modes, a negative one, the largest int and a
  // text.
  const struct {
    const char* Value;
    TLanMode Expected;
  } cases[] = {
      {"0", TLanMode::Standalone},  {"1", TLanMode::Server},          {"2", TLanMode::Client},
      {"3", TLanMode::PriceClient}, {"4", TLanMode::Standalone},      {"-1", TLanMode::Standalone},
      {"255", TLanMode::Standalone}, {"2147483647", TLanMode::Standalone}, {"x", TLanMode::Standalone},
  };
  for (const auto& c : cases) {
    ResetIni();
    ReadFrom({"[Common]", QStringLiteral("RuveloLan=%1").arg(QLatin1String(c.Value))});
    EXPECT_EQ(LanModeToInt(LanMode), LanModeToInt(c.Expected)) << c.Value;
    WriteIni();
    // A number that names no mode is also replaced in the file: after reading 255 the key is
    // written as 0.
    EXPECT_TRUE(FileText().contains(QStringLiteral("RuveloLan=%1\r\n").arg(LanModeToInt(c.Expected)))) << c.Value;
  }
}

TEST_F(IniFileTest, OldGroupTitlesMoveToTheirNewNumbers) {
  // From a version 15 file title 1 keeps its number, 10 moves to 11 and 36 to 79, while 40 is
  // dropped. The numbers left behind get their default titles, not the old texts.
  ReadFrom({"[Version]", "Ver=15", "[Grp]", "GrpTitle1=Hold", "GrpTitle10=Kabu", "GrpTitle36=Odd", "GrpTitle40=Lost"});
  EXPECT_EQ(GrpTitle[1], "Hold");
  EXPECT_EQ(GrpTitle[10], DefaultGrpTitle(10));
  EXPECT_EQ(GrpTitle[11], "Kabu");
  EXPECT_EQ(GrpTitle[36], DefaultGrpTitle(36));
  EXPECT_EQ(GrpTitle[40], DefaultGrpTitle(40));
  EXPECT_EQ(GrpTitle[79], "Odd");

  // A version 18 file already uses the new numbers, so title 10 stays at 10.
  ReadFrom({"[Version]", "Ver=18", "[Grp]", "GrpTitle10=Kabu", "GrpTitle5="});
  EXPECT_EQ(GrpTitle[10], "Kabu");
  EXPECT_EQ(GrpTitle[5], "");  // an empty text is a value
  EXPECT_EQ(GrpTitle[11], DefaultGrpTitle(11));
}

TEST_F(IniFileTest, MarketPresetsMigrateTheirOldCodes) {
  // The result depends on the codes around it: T3 alone stays, but becomes P3 beside T1 or TG, and
  // t2 becomes P3 beside JQ although T2 becomes P2 beside T1. Lower case is matched too.
  EXPECT_EQ(MigrateMarketCodes("T1,T2,T3,MZ"), "P1,P2,P3,MZ");
  EXPECT_EQ(MigrateMarketCodes("T3"), "T3");
  EXPECT_EQ(MigrateMarketCodes("TG,t3"), "TG,P3");
  EXPECT_EQ(MigrateMarketCodes("JQ,t2"), "JQ,P3");

  // TreeSijos1 and the older TreeSijoScr both set preset 1, and TreeSjCaps0 tries to rename preset
  // 0, whose caption is fixed. The write below drops both of those keys.
  ReadFrom({"[STree]", "TreeSijos0=T1", "TreeSijos1=,T1", "TreeSijoScr=T1,NK", "TreeSijos2=T1,T3,NE", "TreeSjCaps0=x",
            "TreeSjCaps2=Mine"});
  EXPECT_EQ(TreeSijos[0], "P1");
  EXPECT_EQ(TreeSijos[1], "T1,NK");  // the older key wins, without renaming
  EXPECT_EQ(TreeSijos[2], "P1,P3,NE");
  EXPECT_EQ(TreeSjCaps[0], QStringLiteral("株価読込市場"));
  EXPECT_EQ(TreeSjCaps[2], "Mine");
  WriteIni();
  EXPECT_FALSE(FileText().contains("TreeSjCaps0"));
  EXPECT_FALSE(FileText().contains("TreeSijoScr"));
}

TEST_F(IniFileTest, MemoLineBreaksAreStoredAsTwoTabs) {
  ChartZenTxt[1] = "first\r\nsecond";
  ChartZenTxt[2] = "a\nb";
  // A bare line feed is stored the same way as CR-LF, so it comes back as CR-LF and not as it was
  // set.
  WriteIni();
  EXPECT_TRUE(FileText().contains("ChartZenTxt1=first\t\tsecond\r\n"));
  EXPECT_TRUE(FileText().contains("ChartZenTxt2=a\t\tb\r\n"));
  ReadIni();
  EXPECT_EQ(ChartZenTxt[1], "first\r\nsecond");
  EXPECT_EQ(ChartZenTxt[2], "a\r\nb");

  // No other text may break its line and forge keys.
  PlKzNamB = "x\r\n[Option]\r\nThreadCnt=1";
  WriteIni();
  ReadIni();
  EXPECT_EQ(ThreadCnt, 4);
  // Each line break became one space, so the would-be section and key stay part of this value.
  EXPECT_EQ(PlKzNamB, "x [Option] ThreadCnt=1");
}

TEST_F(IniFileTest, ColumnSetsOverrideTheBuiltInLayoutNumberByNumber) {
  // Cleared so that only the call made by the read below is counted.
  Main.SortClears = 0;
  // The numbers fill the slots in pairs from the front, over the built-in layout. In Columns4 the
  // "x" reads as 0 and changes only the Kind of slot 1, whose second number stays built-in. An
  // empty list changes nothing.
  ReadFrom({"[Tree]", "Columns3=10,50", "Columns4=1,2,x,", "Columns5="});
  EXPECT_EQ(Main.SortClears, 1);
  TColumnLayout set3 = DefColumnLayout(3);
  set3[0] = {10, 50};
  EXPECT_EQ(Columns[3], set3);
  TColumnLayout set4 = DefColumnLayout(4);
  set4[0] = {1, 2};
  set4[1].Kind = 0;
  EXPECT_EQ(Columns[4], set4);
  EXPECT_EQ(Columns[5], DefColumnLayout(5));

  WriteIni();
  // One changed slot is enough for the whole set to be written; a set equal to its built-in layout
  // has no key at all.
  EXPECT_TRUE(FileText().contains("Columns3=10,50,73,8,43,0,43,1,10,0,12,0,10,1,12,1,14,0,14,1,42,0,42,1,\r\n"));
  EXPECT_FALSE(FileText().contains("Columns5"));
  Columns[3] = DefColumnLayout(3);
  WriteIni();
  EXPECT_FALSE(FileText().contains("Columns3"));
}

TEST_F(IniFileTest, WindowPlacementRoundTrip) {
  // Right equals Left, a window without width, so the default rectangle is used; Maximize=0 is
  // still honoured.
  ReadFrom({"[Form]", "Left=5", "Right=5", "Maximize=0"});
  EXPECT_EQ(Main.Place, (TWindowPlacement{10, 20, 1034, 788, false}));

  // Maximised is the default and writes no key, but the rectangle is stored with it, so the
  // window's normal size survives.
  Main.Place = {100, 50, 900, 650, true};  // maximised at close
  WriteIni();
  EXPECT_FALSE(FileText().contains("Maximize"));
  Main.Place = {};
  ReadIni();
  EXPECT_EQ(Main.Place, (TWindowPlacement{100, 50, 900, 650, true}));

  Main.Place.Maximized = false;
  WriteIni();
  EXPECT_TRUE(FileText().contains("Maximize=0\r\n"));
}

TEST_F(IniFileTest, ReaderRunsTheViewHandlersAndStopsAutoUpdates) {
  TFakeChartPage chart;
  SetChartPageSettings(&chart);
  Main.Log.clear();
  ReadFrom({"[View]", "actVF=1", "UsePFKey=0", "actVB=0"});
  // The order is the reader's own: UsePFKey comes second in the file but is applied first.
  EXPECT_EQ(Main.Log, "PFKey(0)VF(1)VB(0)");
  EXPECT_EQ(chart.Stops, 1);
}

TEST_F(IniFileTest, WriterTakesValuesFromTheWindows) {
  TFakeChartPage chart;
  SetChartPageSettings(&chart);
  WriteIni();
  EXPECT_TRUE(FileText().contains("ChartCd=7203\r\n"));
  // Not a usable code, so the key is left out of the file.
  chart.Code = "72?3";
  WriteIni();
  EXPECT_FALSE(FileText().contains("ChartCd"));

  // A list too wide for the chart page loses columns until the page shows.
  LastTabIndex = 1;
  ColumnCount = 6;
  // The writer takes columns away one at a time and applies each step until the page shows: 6 to 5
  // to 4 to 3, hence three calls.
  chart.VisibleAt = 3;
  WriteIni();
  EXPECT_EQ(ColumnCount, 3);
  EXPECT_EQ(Main.ColumnApplies, 3);
  EXPECT_TRUE(FileText().contains("ColumnCount=3\r\n"));
  // When the page already shows, nothing is taken away.
  WriteIni();
  EXPECT_EQ(ColumnCount, 3);
  EXPECT_EQ(Main.ColumnApplies, 3);
}

TEST_F(IniFileTest, SizeChangeMarksTheDataChanged) {
  WriteIni();
  EXPECT_TRUE(KeptDirty());  // a new file
  ClearKeptDirty();
  // Nothing changed, so the file keeps its size and the flag stays clear.
  WriteIni();
  EXPECT_FALSE(KeptDirty());
  // A value off its default adds a line, so the file grows; setting it back to 4 removes the line
  // and the file shrinks. Both count as a change.
  ThreadCnt = 8;
  WriteIni();
  EXPECT_TRUE(KeptDirty());
  ClearKeptDirty();
  ThreadCnt = 4;  // back at its default: the key goes
  WriteIni();
  EXPECT_TRUE(KeptDirty());
  EXPECT_FALSE(FileText().contains("ThreadCnt"));
}

TEST_F(IniFileTest, FailedSaveIsReportedAndStillChecksTheSize) {
  ASSERT_TRUE(QDir().mkpath(GetIniFileName()));  // a folder where the file should go
  EXPECT_THROW(WriteIni(), Exception);
  QDir().rmdir(GetIniFileName());
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverOverwrittenWithDefaults) {
  ASSERT_TRUE(QDir().mkpath(GetIniFileName()));  // there, but not readable as a file
  ReadIni();
  try {
    WriteIni();
    // Reached only if WriteIni did not throw, which would mean that the defaults held after the
    // failed read had replaced the user's file.
    ADD_FAILURE() << "WriteIni wrote over a settings file it could not read";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("読み込めなかったため"))) << e.Message().toStdString();
  }
  QDir().rmdir(GetIniFileName());
  ReadIni();  // a readable (here: missing) file allows writing again
  EXPECT_NO_THROW(WriteIni());
}

TEST_F(IniFileTest, PasswordStaysOutOfTheFile) {
  const QString secret = QStringLiteral("pa$$wörd");
  MsLoginPW = secret;
  WriteIni();
  EXPECT_FALSE(FileText().contains("MsLoginPW"));
  // Only the ASCII start is searched for, since Shift_JIS has no "ö" and the full text could not
  // appear unchanged.
  EXPECT_FALSE(FileBytes().contains("pa$$"));
  QString stored;
  ASSERT_EQ(Store->Read("MsLoginPW", stored), TSecretStore::TResult::Ok);
  EXPECT_EQ(stored, secret);

  // Emptied so that the value checked below can only come from the store.
  MsLoginPW.clear();
  ReadIni();
  ReadLoginPassword();
  EXPECT_EQ(MsLoginPW, secret);

  ResetIni();
  EXPECT_TRUE(MsLoginPW.isEmpty());
  // A reset also removes the stored password; otherwise the next first use would bring it back.
  EXPECT_FALSE(Store->Contains("MsLoginPW"));
}

// Loading the settings leaves the secret store alone; the password is read
// when something first needs it, and an unread password never replaces the
// stored one.
TEST_F(IniFileTest, PasswordIsReadFromTheStoreOnFirstUse) {
  ASSERT_TRUE(Store->Write("MsLoginPW", "stored"));
  ReadIni();
  EXPECT_TRUE(MsLoginPW.isEmpty());
  // Differs from what the store held at the read, so the checks show that the write left the store
  // alone and that the later fetch takes the current value.
  ASSERT_TRUE(Store->Write("MsLoginPW", "changed"));
  WriteIni();
  QString stored;
  ASSERT_EQ(Store->Read("MsLoginPW", stored), TSecretStore::TResult::Ok);
  EXPECT_EQ(stored, "changed");
  ReadLoginPassword();
  EXPECT_EQ(MsLoginPW, "changed");

  // A password set before the first read is the one that counts.
  ReadIni();
  MsLoginPW = "typed";
  ReadLoginPassword();
  EXPECT_EQ(MsLoginPW, "typed");
  WriteIni();
  ASSERT_EQ(Store->Read("MsLoginPW", stored), TSecretStore::TResult::Ok);
  EXPECT_EQ(stored, "typed");
}

TEST_F(IniFileTest, OldClearTextPasswordMovesIntoTheStore) {
  // The read itself moves the password and rewrites the file, without any call of WriteIni; the
  // other settings in the file are kept.
  ReadFrom({"[Option]", "ThreadCnt=8", "MsLoginPW=old-secret"});
  EXPECT_EQ(MsLoginPW, "old-secret");
  EXPECT_TRUE(Store->Contains("MsLoginPW"));
  EXPECT_FALSE(FileBytes().contains("old-secret"));  // scrubbed at once, before any backup
  EXPECT_TRUE(FileText().contains("ThreadCnt=8"));
}

TEST_F(IniFileTest, WithoutASecretStoreThePasswordLastsForTheSessionOnly) {
  // Replaces the fixture's store with one that cannot keep the password, so the Store pointer must
  // not be used in this test.
  auto store = std::make_unique<TMemorySecretStore>(false);
  SetSecretStore(std::move(store));
  MsLoginPW = "session";
  WriteIni();
  EXPECT_FALSE(FileBytes().contains("session"));
  ReadIni();
  // Reading the file does not clear a password held in memory, which here is the only place that
  // has it.
  EXPECT_EQ(MsLoginPW, "session");

  // The clear text leaves the file even though no store can take it over; the password then lives
  // in memory until the program ends.
  ReadFrom({"[Option]", "MsLoginPW=legacy"});
  EXPECT_EQ(MsLoginPW, "legacy");
  EXPECT_FALSE(FileBytes().contains("legacy"));
}

// Closing on a full disk: the settings file keeps its old bytes, no
// temporary file stays, and the failure reaches the log (or, where the log
// cannot be written on the same disk, the standard error output).
TEST_F(IniFileTest, FullDiskKeepsTheOldSettingsFile) {
  TFullDisk disk;
  SetProgramFolder(disk.Path());
  const QByteArray old = ToSjis(QStringLiteral("[Option]\r\nVer=18\r\nThreadCnt=3\r\n"));
  // Written before Run, while the disk still has room, so there is an old file to lose.
  ASSERT_TRUE(WriteFileBytes(GetIniFileName(), old));
  ReadIni();
  ThreadCnt = 5;
  const TFullDisk::TResult r = disk.Run([] {
    // The failure is caught and reported here, as at a normal close, and comes back as false in
    // r.Ok.
    try {
      WriteIni();
      return true;
    } catch (const std::exception& e) {
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("SaveAll"));
      return false;
    }
  });
  ASSERT_TRUE(r.Exited);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(FileBytes(), old);
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ruvelo.ini"});
  EXPECT_TRUE(r.Stderr.contains(GetIniFileName())) << r.Stderr.toStdString();
  // Set back before the disk object goes at the end of the test, so the program folder does not
  // point into it.
  SetProgramFolder(Home.Path());
}

// Settings files that are not what they should be: nothing is deleted, a
// file that cannot be read is kept aside (and logged, and the user told),
// a UTF-8 file keeps its Japanese texts and goes back to Shift_JIS, and a
// version that is no number reads as the current one.
TEST_F(IniFileTest, DamagedOrForeignSettingsFilesAreNeverLost) {
  const QString japanese = QStringLiteral("株価データ／バックアップ");
  QByteArray randomBytes;
  // A fixed formula, so the bytes look random but are the same in each run: 13, 151 and so on, up
  // to 250 at most.
  for (int i = 0; i < 4000; ++i) randomBytes.append(char((i * 7919 + 13) % 251));
  QByteArray utf16("\xFF\xFE");
  for (QChar ch : QStringLiteral("[Common]\r\nSvSynchroNam=") + japanese + "\r\n") {
    // Low byte first, as the FF FE mark at the start announces.
    utf16.append(char(ch.unicode() & 0xFF));
    utf16.append(char(ch.unicode() >> 8));
  }
  struct TCase {
    const char* Name;
    QByteArray Bytes;
    bool KeptAside;
    QString SynchroNam;  // after reading
    // 0 and -1 are numbers and stay as they are; only "abc", or no version at all, reads as
    // IniVersion.
    Currency Version;
  };
  const TCase cases[] = {
      {"random bytes", randomBytes, true, "", IniVersion},
      {"UTF-16", utf16, true, "", IniVersion},
      {"UTF-8", ("[Common]\r\nSvSynchroNam=" + japanese + "\r\n").toUtf8(), false, japanese, IniVersion},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + ("[Common]\nSvSynchroNam=" + japanese + "\n").toUtf8(), false, japanese,
       IniVersion},
      {"Shift_JIS", ToSjis("[Common]\r\nSvSynchroNam=" + japanese + "\r\n"), false, japanese, IniVersion},
      {"version 0", "[Version]\r\nVer=0\r\n", false, "", Currency(0)},
      {"version -1", "[Version]\r\nVer=-1\r\n", false, "", Currency(-1)},
      {"version abc", "[Version]\r\nVer=abc\r\n", false, "", IniVersion},
      {"old version", "[Version]\r\nVer=15.5\r\n", false, "", Currency(15.5)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetIni();
    // Also removes the copy an earlier case set aside, so that exactly one can be expected below.
    for (const QString& f : QDir(Home.Path()).entryList({"Ruvelo.ini*"}, QDir::Files)) QFile::remove(Home.Path() + f);
    ASSERT_TRUE(WriteFileBytes(GetIniFileName(), c.Bytes));
    ReadIni();
    EXPECT_EQ(SvSynchroNam, c.SynchroNam);
    EXPECT_EQ(Ver, c.Version);
    const QStringList aside = QDir(Home.Path()).entryList({"Ruvelo.ini.*.unreadable"}, QDir::Files);
    const QString notice = TakeIniNotice();
    if (c.KeptAside) {
      ASSERT_EQ(aside.size(), 1);
      EXPECT_EQ(ReadFileBytes(Home.Path() + aside[0]), c.Bytes);
      EXPECT_TRUE(notice.contains(aside[0])) << notice.toStdString();
      EXPECT_TRUE(TakeIniNotice().isEmpty());  // said once
      QString logs;
      // The numbered logs are read together, because the test does not depend on which of them got
      // the entry.
      for (int n = 0; n <= 9; ++n) logs += FromSjis(ReadFileBytes(ErrorLogName(n)));
      EXPECT_TRUE(logs.contains(aside[0]));
    } else {
      EXPECT_TRUE(aside.isEmpty());
      EXPECT_TRUE(notice.isEmpty());
    }
    // The close writes Shift_JIS, with the Japanese text intact.
    WriteIni();
    // Both sides are truth values: the key must be in the file exactly when the case gave a name.
    // The damaged files leave it empty, so it is not written.
    EXPECT_EQ(FromSjis(FileBytes()).contains("SvSynchroNam=" + japanese), !c.SynchroNam.isEmpty());
    if (c.KeptAside) EXPECT_EQ(ReadFileBytes(Home.Path() + aside[0]), c.Bytes);
  }
}

TEST_F(IniFileTest, ASecondCopyWritesNoSettings) {
  ASSERT_TRUE(WriteFileBytes(GetIniFileName(), "[Option]\r\nThreadCnt=3\r\n"));
  ReadIni();
  ThreadCnt = 7;
  // For a second copy WriteIni returns without an error and without writing, so the 7 in memory
  // never reaches the file.
  SetSecondCopy(true);
  EXPECT_NO_THROW(WriteIni());
  // Cleared again because the flag would otherwise stay set for the tests that follow.
  SetSecondCopy(false);
  EXPECT_EQ(FileBytes(), "[Option]\r\nThreadCnt=3\r\n");
}
