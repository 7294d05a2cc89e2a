// The line-and-colour style dialog offscreen: opened by an indicator's
// button or without one, its controls edit the selected entry and every edit
// lands at once in the store's tables, on the chart (which paints the new
// pen) and in the chart settings file; the thumbnail chart is shown again.

#include "chartwindow/linestyles/LineStyleDialog.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ChartPageTools.h"
#include "chartwindow/linestyles/LineStyleColors.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/FormColors.h"
#include "components/ModalCloser.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/Windows.h"

namespace {

// The thumbnail chart as the dialog sees it.
class TThumbRecorder : public TThumbStyleChart {
 public:
  // The weekly kind is the default here so that edits meant for the thumbnail can be told from
  // those of the daily kind, which the dialog uses without a chart.
  TChartStyle ThumbStyle() const override { return Style; }
  // Each call is recorded, so a test can count how often the page was shown again and with which
  // code.
  void Navigate(int ACode) override { Codes.push_back(ACode); }
  TChartStyle Style = chtWeek;
  std::vector<int> Codes;
};

bool SamePen(const TLinePen& a, const TLinePen& b) {
  return a.Style == b.Style && a.Width == b.Width && a.Color == b.Color;
}

class LineStyleDialogTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    // The dialog writes straight into these global tables, so every test begins by setting them to
    // their defaults.
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    for (int k = chtFun; k <= chtMon; ++k) StyleInis[k] = GetDefStyleIni(TChartStyle(k));
  }
  // A button of the indicator page with its Tag and caption.
  QPushButton* Button(int tag, const QString& caption) {
    // The button becomes a child of Page, which deletes it. Its place among the siblings matters
    // too, as the dialog takes the captions of its entries from them.
    auto* b = new QPushButton(caption, &Page);
    SetTag(b, tag);
    return b;
  }
  // Builds the dialog from an opening request without running it modally. isLine decides whether
  // the sender's Tag is a pen or a band number, as the two ranges overlap; the caller owns the
  // dialog.
  std::unique_ptr<TChartLineF> Open(TLineDlgChart chart, const QString& caption, bool isLine, QWidget* sender) {
    return std::make_unique<TChartLineF>(chart, LineDlgOpenOf(chart, caption, isLine, sender), caption);
  }
  TScopedProgramFolder Home;
  QWidget Page;
};

TEST_F(LineStyleDialogTest, ButtonOpensItsGroupCaptionedBySiblings) {
  // This button is not the one pressed; it is there to give pen 29 its caption. The colon at the
  // end, full-width here and half-width on the next button, is dropped.
  Button(29, QStringLiteral("上の線："));
  QPushButton* sender = Button(30, QStringLiteral("下の線:"));
  auto f = Open({}, QStringLiteral("指標：Ａ"), true, sender);
  ASSERT_EQ(f->List.Count(), 2);
  EXPECT_EQ(f->List.Pens[0].Caption, "上の線");
  EXPECT_EQ(f->List.Pens[1].Caption, "下の線");
  // The entry of the pressed button is selected: pen 30 is the second in the group.
  EXPECT_EQ(f->List.Selected, 1);
  // The colon inside the indicator's name is dropped from the title as well.
  EXPECT_EQ(f->windowTitle(), " 指標Ａ：設定　　");
  EXPECT_TRUE(f->btnDefAll->isEnabled());
  EXPECT_EQ(f->pgcBottom->currentWidget(), f->tbsLine);
  EXPECT_FALSE(f->chkView3D->isVisibleTo(f.get()));
  EXPECT_EQ(f->height(), 26 + 183 + 68) << "two rows of 32 and the margin";
  EXPECT_EQ(f->lblHint->text(), "◎線／◎面を選択し、種類・幅・色を設定");
}

TEST_F(LineStyleDialogTest, SingleEntryHasNoAllDefaultsButton) {
  // Key 401 belongs to no group, so its pen stands alone, and resetting all entries would offer
  // nothing more than resetting one.
  auto f = Open({}, QStringLiteral("単独"), true, Button(401, QStringLiteral("線")));
  EXPECT_EQ(f->List.Count(), 1);
  EXPECT_FALSE(f->btnDefAll->isEnabled());
}

TEST_F(LineStyleDialogTest, LineControlsEditTheSelectedPen) {
  Button(29, QStringLiteral("上"));
  auto f = Open({}, QStringLiteral("線"), true, Button(30, QStringLiteral("下")));
  // The buttons' ids are the pen style values themselves, so the id can be compared with the
  // stored style.
  f->btbLineStyle->button(psDashDot)->click();
  EXPECT_EQ(LinePens[30].Style, int(psDashDot));
  f->btbWidth->button(4)->click();
  EXPECT_EQ(LinePens[30].Width, 4);
  EXPECT_TRUE(f->btbWidth->button(4)->isChecked());
  f->ColorMouseDown(9);
  EXPECT_EQ(LinePens[30].Color, clRed);
  EXPECT_TRUE(SamePen(LinePens[29], DefLinePens[29])) << "only the selected line";

  // Bars 0, 1 and 2 stand for red, green and blue. The colour is taken from their positions, so 15
  // gives a red of 225 and 1 gives a blue of 15.
  f->TrackBars[0]->setValue(15);
  f->TrackBars[2]->setValue(1);
  EXPECT_EQ(LinePens[30].Color, MakeRgb(225, 0, 15));
  EXPECT_EQ(f->Labels[0]->text(), " 赤色[225]");
  EXPECT_EQ(f->Edits[0]->text(), "E1");
  EXPECT_EQ(f->Edits[2]->text(), " F");

  f->Edits[0]->setText("FFF");
  f->Edits[1]->setText("7f");
  f->Edits[2]->setText("xx");
  // Setting a text from code does not count as leaving the edit, so the check is called by hand.
  // It reads all three edits: FFF is limited to 255, 7f is 127 and xx is 0.
  f->EditRValidate();
  EXPECT_EQ(LinePens[30].Color, MakeRgb(255, 0x7F, 0));
  // Moving the bar to 15 must not feed its 225 back into the colour; the colour dialog below still
  // starts with a red of 255.
  EXPECT_EQ(f->TrackBars[0]->value(), 15);
  EXPECT_EQ(f->Edits[1]->text(), "7F");

  // This hook takes the place of the colour dialog. It receives the current colour by reference,
  // may change it, and returns true for an accepted choice.
  f->ChooseColor = [](TColor& c) {
    EXPECT_EQ(c, MakeRgb(255, 0x7F, 0)) << "the dialog starts on the current colour";
    c = 0x00ABCDEF;
    return true;
  };
  f->shpFreeColorMouseDown();
  EXPECT_EQ(LinePens[30].Color, 0xABCDEFu);
  EXPECT_EQ(f->shpFreeColor->Fill, 0xABCDEFu) << "a colour of no square shows on the free square";
  f->ChooseColor = [](TColor&) { return false; };
  f->shpFreeColorMouseDown();
  EXPECT_EQ(LinePens[30].Color, 0xABCDEFu) << "a cancelled colour dialog changes nothing";
  EXPECT_TRUE(f->List.Changed);
}

// Focus leaving an edit (to the colour dialog, another control) with the
// colour it already shows edits nothing: no apply, no preset moved.
TEST_F(LineStyleDialogTest, LeavingAnUnchangedEditAppliesNothing) {
  // A preset number is set beforehand so that an unwanted apply would show as a change of it.
  StyleInis[chtDay].BkColorNo = 4;
  auto f = Open({}, QString(), true, nullptr);
  f->EditRValidate();
  EXPECT_FALSE(f->List.Changed);
  EXPECT_EQ(StyleInis[chtDay].BkColorNo, 4);
  // A red of 0 differs from the colour shown, so this time leaving the edit does apply.
  f->Edits[0]->setText(" 0");
  f->EditRValidate();
  EXPECT_TRUE(f->List.Changed);
  EXPECT_EQ(ColorRed(StyleInis[chtDay].BkColorC), 0);
}

TEST_F(LineStyleDialogTest, BandControlsEditTheBand) {
  // With isLine false the Tag 59 means band 59. Pen 59 has the same number and must stay as it
  // was, which the last check makes sure of.
  auto f = Open({}, QStringLiteral("面"), false, Button(59, QStringLiteral("売り面")));
  EXPECT_EQ(f->pgcBottom->currentWidget(), f->tbsBand);
  f->btbBandStyle->button(bsDiagCross)->click();
  EXPECT_EQ(ChartBands[59].Style, int(bsDiagCross));
  EXPECT_TRUE(f->btbBandStyle->button(bsDiagCross)->isChecked());
  f->ColorMouseDown(17);  // the centre band's colour
  EXPECT_EQ(ChartBands[59].Color, 0xDDFFDDu);
  EXPECT_EQ(f->shpColors[17]->Frame, clBlack);
  // A frame in the square's own fill colour cannot be seen, so just the chosen square looks
  // framed.
  EXPECT_EQ(f->shpColors[16]->Frame, f->shpColors[16]->Fill);
  EXPECT_TRUE(SamePen(LinePens[59], DefLinePens[59]));
}

TEST_F(LineStyleDialogTest, HiddenBandIsRecolouredWithTheCentreBand) {
  auto f = Open({}, QStringLiteral("ボリンジャー"), false, Button(12, QStringLiteral("中央")));
  // Band 12 stands twice in this group, at 4 and again at 6 under the caption Hide. Opening by its
  // button selects the first place.
  ASSERT_EQ(f->List.Selected, 4);
  f->ColorMouseDown(12);
  // Both places share one band, so recolouring entry 4 must reach entry 6 as well, or the preview
  // would show two colours for it.
  EXPECT_EQ(f->List.Pens[6].Color, clBlue);
  EXPECT_EQ(ChartBands[12].Color, clBlue);
  // Clicking where a label stands selects its entry.
  f->RenderPreview();
  // The label's place is read after the preview has been drawn. Entry 2 is the sell band, and the
  // point clicked is half the label's width from its left edge.
  const TMyPen& sell = f->List.Pens[2];
  f->pnlPanelMouseDown(QPoint(sell.LabelX + sell.LabelWidth / 2, sell.LabelY));
  EXPECT_EQ(f->List.Selected, 2);
}

TEST_F(LineStyleDialogTest, WithoutSenderTheUserColoursOfTheDailyKind) {
  auto f = Open({}, QString(), true, nullptr);
  EXPECT_EQ(f->List.Layout, lplUserColors);
  // Index 3 is the overall background, so the black chosen below goes to BkColorC.
  EXPECT_EQ(f->List.Selected, 3);
  EXPECT_EQ(f->windowTitle(), " 背景・目盛線・ローソク足のユーザ色：設定　　[日足]");
  EXPECT_TRUE(f->chkView3D->isVisibleTo(f.get()));
  EXPECT_EQ(f->lblHint->text(), "◎線／◎面を選択し、色のみを設定");
  // These entries are plain colours without a style or width, so the buttons for both are switched
  // off.
  for (QAbstractButton* b : f->btbWidth->buttons()) EXPECT_FALSE(b->isEnabled());
  for (QAbstractButton* b : f->btbBandStyle->buttons()) EXPECT_FALSE(b->isEnabled());
  f->ColorMouseDown(0);  // a black overall background
  EXPECT_EQ(StyleInis[chtDay].BkColorC, clBlack);
  f->RenderPreview();
  // A pure black background would swallow black text, so the check box's text turns white with it.
  EXPECT_EQ(f->chkView3D->palette().color(QPalette::WindowText), QColor(Qt::white));
  // Pen 403 of the same group keeps its style and width buttons.
  f->SelectEntry(13);
  for (QAbstractButton* b : f->btbWidth->buttons()) EXPECT_TRUE(b->isEnabled());
}

TEST_F(LineStyleDialogTest, AllStyleWritesEveryBarKindAndThe3DFlag) {
  TThumbRecorder thumb;
  // The caption allstyle is a keyword for the dialog: the edits go to every bar kind, although the
  // thumbnail itself is weekly.
  auto f = Open(&thumb, QStringLiteral("allstyle"), true, nullptr);
  EXPECT_EQ(f->windowTitle(), " 背景・目盛線・ローソク足のユーザ色：設定　　[Tick・分足・日足・週足・月足]");
  f->SelectEntry(4);  // the buy band
  f->ColorMouseDown(18);
  // The new state is the opposite of the stored one, so the box really changes whatever the
  // default is.
  f->chkView3D->setChecked(!StyleInis[chtWeek].View3D);
  const bool view3D = f->chkView3D->isChecked();
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) {
    EXPECT_EQ(StyleInis[st].clKaiB, 0xCCCCFFu) << st;
    EXPECT_EQ(StyleInis[st].View3D, view3D) << st;
  }
  EXPECT_EQ(thumb.Codes, (std::vector<int>{0, 0})) << "the thumbnail page shown again after each edit";
}

TEST_F(LineStyleDialogTest, ThumbnailChartEditsItsOwnBarKind) {
  TThumbRecorder thumb;
  auto f = Open(&thumb, QString(), true, nullptr);
  // Entry 0 is the scale line colour; the weekly table must change and the daily one must not.
  f->SelectEntry(0);
  f->ColorMouseDown(2);
  EXPECT_EQ(StyleInis[chtWeek].BkLineCol, clGreen);
  EXPECT_EQ(StyleInis[chtDay].BkLineCol, GetDefStyleIni(chtDay).BkLineCol);
  EXPECT_EQ(StyleInis[chtWeek].BkLineNo, GetDefStyleIni(chtWeek).BkLineNo) << "the presets follow on a main chart only";
  // On a thumbnail chart the envelope shows its three thumbnail entries.
  auto env = Open(&thumb, QStringLiteral("エンベロープ"), true, Button(8, QStringLiteral("下外")));
  // The same button on the main chart opens seven entries.
  EXPECT_EQ(env->List.Count(), 3);
}

// The candle colours' group shows the 3D box as well; it is not a dead
// control there.
TEST_F(LineStyleDialogTest, CandleGroupSetsThe3DLook) {
  TThumbRecorder thumb;
  // Set before the dialog opens, because the box takes its first state from the table.
  StyleInis[chtWeek].View3D = true;
  auto f = Open(&thumb, QStringLiteral("ローソク足"), true, Button(179, QStringLiteral("陽線")));
  ASSERT_EQ(f->List.Layout, lplCandles);
  EXPECT_TRUE(f->chkView3D->isVisibleTo(f.get()));
  EXPECT_EQ(f->chkView3D->y(), 117);
  EXPECT_TRUE(f->chkView3D->isChecked());
  f->chkView3D->setChecked(false);
  EXPECT_FALSE(StyleInis[chtWeek].View3D);
  EXPECT_TRUE(StyleInis[chtDay].View3D == GetDefStyleIni(chtDay).View3D) << "the thumbnail's own bar kind only";
  // Code 0 is passed on a single time, for the one edit made here.
  EXPECT_EQ(thumb.Codes, std::vector<int>{0});
  // A plain null must convert to a request with neither kind of chart, which is how the dialog is
  // opened without one.
  const TLineDlgChart none = nullptr;
  EXPECT_TRUE(none.ChartA == nullptr && none.Thumb == nullptr);
}

TEST_F(LineStyleDialogTest, AllDefaultsResetEveryEntryAndThe3DFlag) {
  auto f = Open({}, QString(), true, nullptr);
  // The table and the box are both taken off the default, so the reset has to bring back the two
  // of them.
  StyleInis[chtDay].View3D = false;
  f->chkView3D->setChecked(false);
  f->ColorMouseDown(9);
  EXPECT_EQ(StyleInis[chtDay].BkColorC, clRed);
  f->SelectEntry(0);
  f->ColorMouseDown(9);
  // Entry 0 is selected at this point, so the red put on the overall background before it must
  // survive.
  f->btnDef->click();
  EXPECT_EQ(StyleInis[chtDay].BkLineCol, GetDefStyleIni(chtDay).BkLineCol);
  EXPECT_EQ(StyleInis[chtDay].BkColorC, clRed) << "one entry only";
  f->btnDefAll->click();
  EXPECT_EQ(StyleInis[chtDay].BkColorC, GetDefStyleIni(chtDay).BkColorC);
  EXPECT_TRUE(StyleInis[chtDay].View3D);
  EXPECT_TRUE(f->chkView3D->isChecked());
}

TEST_F(LineStyleDialogTest, EditsSurviveASaveAndReloadOfTheChartSettings) {
  // The settings file goes into this folder, which a fresh program folder may lack.
  QDir().mkpath(Home.Path() + "Dat/");
  TKvChartDmF dm;
  dm.SetRetryWait([](int) {});
  // Set after the settings object exists, so that what is saved differs from the defaults just by
  // the edits below.
  LinePens = DefLinePens;
  ChartBands = DefChartBands;
  for (int k = chtFun; k <= chtMon; ++k) StyleInis[k] = GetDefStyleIni(TChartStyle(k));
  {
    auto f = Open({}, QStringLiteral("HL"), true, Button(131, QStringLiteral("高値")));
    f->btbLineStyle->button(psDot)->click();
    f->ColorMouseDown(13);
    // Entry 1 of the HL group is band 24, as the check after reloading shows.
    f->SelectEntry(1);
    f->btbBandStyle->button(bsHorizontal)->click();
  }
  {
    auto f = Open({}, QString(), true, nullptr);
    // Entry 12 is the last of the user colours, stored as IndexCapC.
    f->SelectEntry(12);
    f->ColorMouseDown(12);
  }
  dm.SaveDefChartIni();
  // The tables go back to their defaults before loading, so the edited values found afterwards can
  // have come from nowhere but the file.
  LinePens = DefLinePens;
  ChartBands = DefChartBands;
  for (int k = chtFun; k <= chtMon; ++k) StyleInis[k] = GetDefStyleIni(TChartStyle(k));
  dm.LoadDefChartIni();
  ASSERT_TRUE(dm.Loaded());
  EXPECT_EQ(LinePens[131].Style, int(psDot));
  EXPECT_EQ(LinePens[131].Color, clFuchsia);
  EXPECT_EQ(ChartBands[24].Style, int(bsHorizontal));
  EXPECT_EQ(StyleInis[chtDay].IndexCapC, clBlue);
}

// A shown chart of the sample stock "1332" with its first moving average.
class LineStyleChartTest : public LineStyleDialogTest {
 protected:
  void SetUp() override {
    LineStyleDialogTest::SetUp();
    InitParamSetDefaults();
    QDir().mkpath(Home.Path() + "Dat/");
    // The price file has to be in the program folder before the chart is asked for the stock.
    ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Home.Path() + "Dat/1332.d"));
    // Window is the parent and deletes the chart widget, so W is a plain pointer.
    W = new TChartAWidget(&Window);
    Window.resize(900, 600);
    Window.show();
    W->resize(900, 600);
    SetMainForm(&Window);
    W->ChartA().ShowKabuka(QStringLiteral("1332"), true, false);
    WaitShown();
    // The code's own sets are loaded by the first display.
    TChtItems items = W->ChartA().GetItemSets().ChtIndexs;
    // The average is added to the items the chart already has, and its period of 25 is set before
    // the refresh that draws it.
    items.Include(chiAv1);
    W->ChartA().SetChtIndexs(items);
    W->ChartA().GetParam().Ave1 = 25;
    W->ChartA().RefreshChart(false, false);
    WaitShown();
  }
  // Window is a member and dies after this call, so the global pointer to it is cleared first.
  void TearDown() override { SetMainForm(nullptr); }
  // Handles events until the chart is unlocked, since the display needs the event loop to finish.
  // After 20 seconds it gives up without an error, and the checks that follow have to notice.
  void WaitShown() {
    QElapsedTimer waited;
    waited.start();
    while (W->ChartA().WndLocked && waited.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  int Pixels(TColor color) {
    const QImage img = W->grab().toImage();
    // The chart colour keeps red in its lowest byte, so it is converted before being compared with
    // the image's pixels. The match is exact; blended edge pixels do not count.
    const QRgb want = ColorToQColor(color).rgb();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == want;
    return n;
  }
  QWidget Window;
  TChartAWidget* W = nullptr;
};

TEST_F(LineStyleChartTest, ChartPaintsTheNewPenAfterAnEdit) {
  TChartA& c = W->ChartA();
  ASSERT_TRUE(c.HasData());
  int changes = 0;
  c.OnOptionChange = [&](TChartA&) { ++changes; };
  constexpr TColor NewPen = 0x00C86432;
  // The new colour must be absent at first, or finding it later would prove nothing.
  ASSERT_EQ(Pixels(NewPen), 0);
  ASSERT_GT(Pixels(LinePens[5].Color), 100) << "the average in its old pen";
  auto f = Open(&c, QStringLiteral("移動平均"), true, Button(5, QStringLiteral("平均")));
  f->ChooseColor = [](TColor& col) {
    col = NewPen;
    return true;
  };
  f->btbWidth->button(3)->click();
  f->shpFreeColorMouseDown();
  WaitShown();
  // One change comes from the width button and one from the colour.
  EXPECT_EQ(changes, 2);
  EXPECT_GT(Pixels(NewPen), 100) << "the average drawn with the new pen";
  // The default table is asked for the old colour because LinePens[5] already holds the new one.
  EXPECT_EQ(Pixels(DefLinePens[5].Color), 0) << "and no longer in the old one";
}

TEST_F(LineStyleChartTest, UserColoursOfAChartFollowTheirPresets) {
  TChartA& c = W->ChartA();
  c.Style = chtDay;
  auto f = Open(&c, QString(), true, nullptr);
  f->SelectEntry(1);  // the chart background
  constexpr TColor Back = 0x00E8F4F0;
  f->ChooseColor = [](TColor& col) {
    col = Back;
    return true;
  };
  f->shpFreeColorMouseDown();
  WaitShown();
  EXPECT_EQ(StyleInis[chtDay].BkColorA, Back);
  // The preset number must be the one that the table's new colours give, so it is worked out again
  // here for comparison.
  EXPECT_EQ(StyleInis[chtDay].BkColorNo, GetBkPresetIndex(StyleInis[chtDay]));
  EXPECT_EQ(c.BackColor, Back) << "the chart takes its own colours";
}

// The chart's colour button item opens the dialog through the chart page's
// tool link; closing it keeps what was edited.
TEST_F(LineStyleChartTest, ColourButtonItemOpensTheUserColours) {
  TChartPageTools tools;
  SetChartToolsLink(&tools);
  QString title;
  // The handler has to be registered before the click, because the click does not return until the
  // modal dialog is closed, and the handler closes it.
  OnNextModal([&](QDialog* d) {
    auto* f = qobject_cast<TChartLineF*>(d);
    ASSERT_NE(f, nullptr);
    title = f->windowTitle();
    f->ColorMouseDown(15);
    f->btnClose->click();
  });
  W->BtnColorClick(FindMenuTag(W->Menus[cmColor], 22));
  // The link points at a local object, so it is cleared before that goes out of scope.
  SetChartToolsLink(nullptr);
  EXPECT_EQ(title, " 背景・目盛線・ローソク足のユーザ色：設定　　[日足]");
  EXPECT_EQ(StyleInis[chtDay].BkColorC, clWhite);
}

TEST(LineStyleDialogPlace, ButtonStripUnderTheCursorInsideTheScreen) {
  const QRect work(0, 0, 1600, 1000);
  // The cursor ends up in the middle of the bottom strip, 26 high: x is 800 - 540 / 2 = 530 and y
  // is 600 - (400 - 13) = 213.
  EXPECT_EQ(TChartLineF::PlaceAt(QSize(540, 400), 26, QPoint(800, 600), work), QPoint(530, 213));
  // Here 1320 and 603 would run off the screen, so they are lowered to 1600 - 540 = 1060 and 1000
  // - 400 = 600.
  EXPECT_EQ(TChartLineF::PlaceAt(QSize(540, 400), 26, QPoint(1590, 990), work), QPoint(1060, 600));
  // Both results are negative, -260 and -287, and are raised to 0.
  EXPECT_EQ(TChartLineF::PlaceAt(QSize(540, 400), 26, QPoint(10, 100), work), QPoint(0, 0));
}

}  // namespace
