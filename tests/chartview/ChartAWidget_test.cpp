// A shown chart made, parented, resized, painted and destroyed offscreen:
// its strips and controls at their sizes, hints and places, the diary rows
// by their count, the progress panel, and a picture of the empty chart.

#include "chartview/ChartAWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QTimer>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/bars/ScrollBarA.h"
#include "controls/buttons/CheckRadio.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/ComboBoxA.h"
#include "controls/edits/KvKikanEdit.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvMemo.h"
#include "controls/panels/CustomControls.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/Windows.h"

namespace {

class ChartAWidgetTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    StyleInis[chtDay].TxtCount = 0;
  }
  // Bars and a displayed range, so the chart lays out its panes.
  static void GiveBars(TChartA& c) {
    c.Datas.assign(100, TData{});
    for (int i = 0; i < 100; ++i) c.Datas[size_t(i)].Dt = 45000 + i;
    c.FCdsHigh = 99;
    c.SIndex = 0;
    c.EIndex = c.LastIdx = 99;
    c.LeftAxis()->SetMinMax(100, 200);
  }
  TScopedProgramFolder Home;
};

TEST_F(ChartAWidgetTest, StripsAndControlsStandAtTheirSizesAndHints) {
  QWidget window;
  auto* w = new TChartAWidget(&window);
  window.resize(800, 600);
  window.show();  // a hidden widget keeps its size changes until it shows
  w->resize(800, 600);
  EXPECT_EQ(w->ChartA().View(), w);
  EXPECT_TRUE(w->Pictures.Complete()) << "every kept picture is among the resources";

  struct {
    const char* Name;
    QWidget* Control;
    QRect Geometry;  // in the chart's coordinates
    const char* Hint;
  } const cases[] = {
      {"left strip", w->FToolBaseL, {1, 0, 120, 22}, ""},
      {"candle button", w->FBtnCandle, {1, 0, 20, 22}, "ローソク足の形状etc"},
      {"old-price button", w->FBtnOld, {101, 0, 20, 22}, "旧株価シフト表示"},
      {"right strip, 50 left of a wide chart's edge", w->FToolBaseR, {630, 0, 120, 22}, ""},
      {"legend button",
       w->FBtnLegend,
       {730, 0, 20, 22},
       "期間足／トレンド分析・凡例ソート・凡例現在値・日誌とメモ行数"},
      {"replay strip left of it", w->FAnimeBase, {481, 0, 149, 22}, ""},
      {"replay speed", w->FAnimeSpeed, {521, 0, 89, 22}, "スピード選択...[1]最速～[5]最遅"},
      {"bar edits ending at the replay button", w->FBarEditBase, {377, 0, 273, 22}, ""},
      {"date edit", w->FEditDate, {377, 0, 110, 20}, "入力日を変更。[<]前へ移動、[>]後ろへ移動"},
      {"kind edit", w->FEditKind, {486, 0, 70, 20}, "始値・高値・安値・終値を変更。[<]前へ移動、[>]後ろへ移動"},
      {"price edit", w->FEditPrice, {555, 0, 95, 20}, "終値自由入力：一時的な表示のみの株価を自由入力出来ます"},
      {"diary strip at the bottom", w->FTxtBase, {0, 597, 800, 3}, "クリックで「メモ検索」"},
  };
  for (const auto& c : cases) {
    const QRect g(c.Control->mapTo(w, QPoint(0, 0)), c.Control->size());
    EXPECT_EQ(g, c.Geometry) << c.Name;
    EXPECT_EQ(c.Control->toolTip(), QString::fromUtf8(c.Hint)) << c.Name;
  }
  EXPECT_TRUE(w->FAnimeBase->isHidden());
  EXPECT_TRUE(w->FBarEditBase->isHidden());
  EXPECT_TRUE(w->FGaugeBase->isHidden());
  EXPECT_TRUE(w->FChildBase->isHidden()) << "no child chart";
  for (TChartToolButton* b : w->ShiftButtons) {
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(b->width(), 22);
  }
  EXPECT_EQ(w->FBtnSync->size(), QSize(48, 20));
  EXPECT_EQ(w->FCmbKikan->width(), 56);
  EXPECT_EQ(w->FCmbKikan->maxVisibleItems(), 13);
  EXPECT_EQ(w->ChkOldKikan->width(), 15);
  EXPECT_EQ(w->ChkOldKikan->objectName(), "ChkOldKikan");
  EXPECT_EQ(w->ChildScroll->objectName(), "ChildScroll");
  EXPECT_EQ(w->ChartA().EditKind, 3);

  // A narrow chart keeps its right strip at its edge.
  w->resize(549, 600);
  EXPECT_EQ(w->FToolBaseR->geometry(), QRect(429, 0, 120, 22));
}

TEST_F(ChartAWidgetTest, EveryControlShowsItsHint) {
  TChartAWidget w;
  w.MakeTxtMemos(5);  // the diary rows, made when the strip shows them
  struct {
    QWidget* Control;
    const char* Hint;
  } const cases[] = {
      {w.FBtnScale, "目盛"},
      {w.FBtnInvert, "上下反転"},
      {w.FBtnTrade, "トレード"},
      {w.FBtnDiver, "ダイバージェンス・下部指標四季ゾーン・日柄・月齢・ＳＱ日縦横バーを表示"},
      {w.FBtnAnime, "チャートを過去へ移動してクリック。最終までアニメーション表示します (×：クリックで閉じる)"},
      {w.FBtnFreePrice, "└終値]⇔[始値]⇔[高値]⇔[安値]⇔[終値]⇔始値┘... 自由入力の切替"},
      {w.FBtnDraw, "右クリックで「描画設定画面」"},
      {w.FBtnCross, "十字線とチップ表示、カーソル目盛、横線へ日柄"},
      {w.FBtnColor, "背景色・目盛線色・ローソク色設定"},
      {w.FBtnAnimeStop, "アニメーション一時停止"},
      {w.FBtnAnimeRun, "アニメーション動作"},
      {w.FBtnAnimeTime, "基準間隔(秒数)設定"},
      {w.FBtnSync, "指標設定画面と同期する"},
      {w.ShiftButtons[2], "下部へローソク足表示"},
      {w.ChildScroll, "左右に動かせば、子チャートの表示を変更する"},
      {w.FCmbKikan, "表示期間を「リスト」から選ぶ／直接「足数＋Enter」入力"},
      {w.FKikanEdit, "自～至の表示範囲"},
      {w.ChkOldKikan, "過去期間表示中に、銘柄変更や株価読込を実行しても「同じ過去期間」を表示する／しない"},
      {w.FScrollBar, "左右に動かして表示位置を変更、右端で[>]をクリックして未来を表示"},
      {w.FTxtMemos[4], "株価とメモの表示、売買記録があれば表示。[Ctrl]＋[F]でメモ検索"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Control->toolTip(), QString::fromUtf8(c.Hint));
  EXPECT_EQ(w.FTxtMemos[4]->property("Tag").toInt(), 4);
  EXPECT_EQ(w.ShiftButtons[2]->property("Tag").toInt(), 2);
}

TEST_F(ChartAWidgetTest, BottomToolbarFollowsTheChartRectangleAfterAPaint) {
  TChartAWidget w;
  GiveBars(w.ChartA());
  w.show();
  w.resize(800, 600);
  QImage img(800, 600, QImage::Format_RGB32);
  w.ChartA().Draw(&img);
  TChartA& c = w.ChartA();
  const QRect r = c.ChartRect();
  const QRect k = w.FKikanBase->geometry();
  EXPECT_EQ(k.left(), r.left() + 1);
  EXPECT_EQ(k.top(), r.top() + r.height());
  EXPECT_EQ(k.width(), c.ChartWidth() - (c.Is3D() ? 1 : 2));
  EXPECT_EQ(w.FKikanEdit->x(), 55);
  EXPECT_EQ(w.ChkOldKikan->x(), 55 + w.FKikanEdit->width());
  EXPECT_EQ(w.FScrollBar->x(), w.ChkOldKikan->x() + 15);
  EXPECT_EQ(w.FScrollBar->width(), k.width() - (56 + w.FKikanEdit->width() + 15) + 2);
  EXPECT_EQ(w.FBtnSync->pos(), QPoint(800 - 48 + 1, 19));
  // The frame: the row above the toolbar is black across the rectangle.
  EXPECT_EQ(img.pixelColor(r.center().x(), r.top() + r.height() - 1), QColor(Qt::black));
}

TEST_F(ChartAWidgetTest, ChildChartStripLiesInsideTheRectangleTopAfterAPaint) {
  TChartAWidget w;
  TChartA& c = w.ChartA();
  GiveBars(c);
  w.show();
  w.resize(800, 600);
  w.SetChildStripVisible(true);
  // Both arrow buttons of its scroll bar lie outside the strip.
  const int arrow = w.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w);
  QImage img(800, 600, QImage::Format_RGB32);
  for (bool view3D : {false, true}) {
    SCOPED_TRACE(view3D ? "3D view" : "flat view");
    StyleInis[size_t(c.Style)].View3D = view3D;
    c.View3D = view3D;
    w.FChildBase->move(0, 300);
    c.Draw(&img);
    ASSERT_EQ(c.Is3D(), view3D);
    const QRect r = c.ChartRect();
    const int shift = view3D ? 2 : 0;
    EXPECT_EQ(w.FChildBase->geometry(), QRect(r.left() + 1 + shift, r.top() + 1 - shift, r.width() - 2, 12));
    EXPECT_EQ(w.ChildScroll->geometry(), QRect(-arrow, 0, r.width() - 2 + 2 * arrow, 12));
  }
  StyleInis[size_t(c.Style)].View3D = false;
}

TEST_F(ChartAWidgetTest, DiaryRowsSetTheStripHeight) {
  struct {
    int Rows;
    int Height;
  } const cases[] = {{0, 3}, {1, 33}, {2, 62}, {5, 149}};
  TChartAWidget w;
  w.show();
  w.resize(800, 600);
  for (const auto& c : cases) {
    StyleInis[chtDay].TxtCount = c.Rows;
    w.TxtBaseResize();
    EXPECT_EQ(w.FTxtBase->height(), c.Height) << c.Rows << " rows";
    EXPECT_EQ(w.FTxtBase->y(), 600 - c.Height) << c.Rows << " rows";
    EXPECT_EQ(w.FTxtBase->isEnabled(), c.Rows > 0);
    for (int i = 0; i < 5; ++i) {
      TKvMemo* m = w.FTxtMemos[size_t(i)];
      EXPECT_EQ(m && !m->isHidden(), i < c.Rows);
      if (i < c.Rows) EXPECT_EQ(m->geometry(), QRect(236, 3 + 29 * i, 800 - 236, 30));
    }
    // The bar's second line shows only above rows.
    EXPECT_EQ(w.FTxtBar.pixelColor(5, 2) == ColorToQColor(0xFF9090), c.Rows > 0) << c.Rows << " rows";
    EXPECT_EQ(w.FTxtBar.pixelColor(5, 0), ColorToQColor(0xFF9090));
  }
}

// The diary rows are made when the strip first shows them: a pane that is
// never shown makes none, and a shown one shows its rows as the strip
// places them, in the background they took when made with the strip, in
// row order for Tab.
TEST_F(ChartAWidgetTest, DiaryRowsAreMadeWhenTheStripFirstShowsThem) {
  for (const int rows : {1, 3, 5}) {
    StyleInis[chtDay].TxtCount = rows;
    TChartAWidget hidden;  // a pane no layout places
    hidden.resize(800, 600);
    QCoreApplication::processEvents();
    for (const TKvMemo* m : hidden.FTxtMemos) EXPECT_EQ(m, nullptr) << rows << " rows, never shown";
    // The background a chart has before its style is applied: the one the
    // rows always took, made with the strip.
    const QColor back = ColorToQColor(TChartA().BackColor);
    TChartAWidget w;
    for (const TKvMemo* m : w.FTxtMemos) EXPECT_EQ(m, nullptr) << rows << " rows, before the first show";
    w.resize(800, 600);
    w.show();
    QCoreApplication::processEvents();
    const QImage strip = w.FTxtBase->grab().toImage();
    for (int i = 0; i < 5; ++i) {
      const TKvMemo* m = w.FTxtMemos[size_t(i)];
      ASSERT_EQ(m != nullptr, i < rows) << "row " << i << " of " << rows;
      if (!m) continue;
      EXPECT_TRUE(m->isVisible()) << "row " << i << " of " << rows;
      EXPECT_EQ(m->geometry(), QRect(236, 3 + 29 * i, 800 - 236, 30)) << "row " << i << " of " << rows;
      EXPECT_EQ(m->palette().color(QPalette::Base), back);
      EXPECT_FALSE(m->toolTip().isEmpty());
      EXPECT_EQ(strip.pixelColor(m->x() + 8, m->y() + 8), back) << "row " << i << " of " << rows;
      // Tab goes from each row to the next one.
      const TKvMemo* next = nullptr;
      for (QWidget* n = m->nextInFocusChain(); n && n != m && !next; n = n->nextInFocusChain())
        next = qobject_cast<const TKvMemo*>(n);
      if (i + 1 < rows) EXPECT_EQ(next, w.FTxtMemos[size_t(i + 1)]) << "row " << i << " of " << rows;
    }
    EXPECT_EQ(w.FTxtBase->height(), 3 + 29 * rows + 1);
  }
}

// The shift buttons show while the shift lines are on and drawn as
// candles below the price pane, and go when either changes.
TEST_F(ChartAWidgetTest, ShiftButtonsFollowTheShiftLines) {
  struct {
    const char* Name;
    bool Shift;
    int ShiftD;
    bool Shown;
  } const cases[] = {{"shift lines as candles", true, 1, true},
                     {"shift lines drawn another way", true, 0, false},
                     {"shift lines off", false, 1, false}};
  TChartAWidget w;
  w.show();
  w.resize(800, 600);
  TChartA& c = w.ChartA();
  for (const auto& k : cases) {
    TChtItems items;
    if (k.Shift) items.Include(chiShift);
    c.SetChtIndexs(items);
    c.GetParam().ShiftD = k.ShiftD;
    c.BuildSeries();
    for (TChartToolButton* b : w.ShiftButtons) EXPECT_EQ(!b->isHidden(), k.Shown) << k.Name;
  }
}

TEST_F(ChartAWidgetTest, ProgressPanelCoversTheChartWithItsGauge) {
  TChartAWidget w;
  GiveBars(w.ChartA());
  w.show();
  w.resize(800, 600);
  EXPECT_EQ(w.FGaugeBase->geometry(), QRect(0, 0, 800, 600));
  EXPECT_EQ(w.FGauge->size(), QSize(120, 75));
  EXPECT_FALSE(w.FGaugeLabel->text().isEmpty()) << "a market maxim";
  EXPECT_EQ(w.FGaugeLabel->x(), 0);
  EXPECT_EQ(w.FGaugeLabel->width(), 800);
  EXPECT_GE(w.FGaugeLabel->font().pointSize(), 9);
  w.StartGauge(4);
  EXPECT_TRUE(w.GaugeVisible());
  w.StepGauge();
  EXPECT_EQ(w.FGauge->Progress(), 1);
  w.EndGauge();
  EXPECT_EQ(w.FGauge->Progress(), 4);
  w.HideGauge();
  EXPECT_FALSE(w.GaugeVisible());
}

// The maxim takes the largest size from 15 down to 9 at which it fits the
// panel's width (9 however wide it is), fitted when the panel shows and at
// once when the panel is placed while it shows; a hidden panel measures
// nothing.
TEST_F(ChartAWidgetTest, ProgressPanelFitsItsMaximWhenItShows) {
  TChartAWidget w;
  GiveBars(w.ChartA());
  w.show();
  w.resize(300, 200);
  EXPECT_EQ(w.FGaugeLabel->font().pointSize(), 14) << "the size it was made with";
  EXPECT_EQ(w.FGaugeLabel->geometry().left(), 0);
  EXPECT_EQ(w.FGaugeLabel->width(), 300);
  auto expectFitted = [&w](const char* when) {
    const QFont font = w.FGaugeLabel->font();
    const int size = font.pointSize();
    const int room = w.FGaugeBase->width();
    auto advance = [&](int points) {
      QFont f = font;
      f.setPointSize(points);
      return QFontMetrics(f).horizontalAdvance(w.FGaugeLabel->text());
    };
    EXPECT_GE(size, 9) << when;
    EXPECT_LE(size, 15) << when;
    if (size > 9) EXPECT_LE(advance(size), room) << when;
    if (size < 15) EXPECT_GT(advance(size + 1), room) << when;
    EXPECT_EQ(w.FGaugeLabel->geometry(), QRect(0, w.FGauge->y() * 2 / 3, room, w.FGaugeLabel->sizeHint().height()))
        << when;
  };
  w.StartGauge(3);
  expectFitted("on showing");
  w.resize(900, 500);
  expectFitted("placed while shown");
  w.HideGauge();
}

TEST_F(ChartAWidgetTest, PictureOfAnEmptyChartShowsStripsAndPanes) {
  TChartAWidget w;
  TChartA& c = w.ChartA();
  GiveBars(c);
  TChtItems items;
  for (TChtItem i : {chiMACD, chiRSI1}) {
    items.Include(i);
    c.FAxis(i) = c.AddCustomAxis();
  }
  c.SetChtIndexs(items);
  w.show();
  w.resize(800, 600);
  const QImage img = w.grab().toImage();
  ASSERT_EQ(c.GetPaneCount(), 2);
  const QRect r = c.ChartRect();
  const QColor back = ColorToQColor(c.BackColor), panel = ColorToQColor(c.Color);
  auto at = [&](int x, int y) { return img.pixelColor(x, y); };
  // The panes lie inside the chart rectangle in its back colour; the price
  // pane over the two lower panes.
  const int x = r.left() + r.width() / 3;
  EXPECT_EQ(at(x, (c.LeftAxis()->IStartPos() + c.GetPaneBottom(0)) / 2 + 1), back);
  for (int i = 1; i <= 2; ++i) {
    const TChartAxis* a = c.PaneAxes[size_t(i)];
    EXPECT_EQ(at(x + 1, (a->IStartPos() + a->IEndPos()) / 2 + 1), back) << "pane " << i;
  }
  EXPECT_EQ(at(r.right() + 20, r.center().y()), panel) << "the right margin";
  // The white bottom toolbar below the rectangle and the strips at the top.
  const QRect k = w.FKikanBase->geometry();
  EXPECT_TRUE(k.top() >= r.top() + r.height());
  EXPECT_NE(at(w.FToolBaseL->x() + 10, 11), back);
  EXPECT_FALSE(w.FToolBaseR->grab().isNull());
}

TEST_F(ChartAWidgetTest, ChartThatNeverShowedACodeWritesNoFile) {
  auto files = [&] {
    QStringList all;
    QDirIterator it(Home.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) all << it.next();
    return all;
  };
  const QStringList before = files();
  {
    QWidget window;
    auto* w = new TChartAWidget(&window);
    window.resize(640, 480);
    w->resize(640, 480);
    window.show();
  }
  EXPECT_EQ(files(), before);
}

}  // namespace

// The shown chart paints through its painting. A rebuild holds the main
// window's update lock, which holds back the widget's own paints: the chart
// paints once off the screen after the run, and the re-layout 20 ms later
// gives the lock back.
TEST_F(ChartAWidgetTest, TheShownChartPaintsThroughItsPainting) {
  QDir().mkpath(Home.Path() + "Dat/");
  ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Home.Path() + "Dat/1332.d"));
  QWidget window;
  auto* w = new TChartAWidget(&window);
  window.resize(900, 600);
  window.show();
  w->resize(900, 600);
  SetMainForm(&window);  // the window whose updates a rebuild locks
  TChartA& c = w->ChartA();
  EXPECT_EQ(c.Painting(), &w->Painting());
  std::vector<TPaintText> texts;
  w->Painting().TextLog = &texts;
  c.ShowKabuka(QStringLiteral("1332"), true, false);
  ASSERT_TRUE(c.HasData());
  EXPECT_TRUE(c.WndLocked);
  EXPECT_FALSE(window.updatesEnabled());
  // The off-screen paint and the 20 ms re-layout run from the event loop;
  // a loaded machine may take a while to get there.
  QElapsedTimer waited;
  waited.start();
  while (c.WndLocked && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_FALSE(c.WndLocked) << "laid out and given back without a paint of the widget";
  EXPECT_TRUE(window.updatesEnabled());
  const bool titled = std::any_of(texts.begin(), texts.end(),
                                  [](const TPaintText& t) { return t.Text.startsWith(QStringLiteral(" 日足 ")); });
  EXPECT_TRUE(titled);
  w->Painting().TextLog = nullptr;
  SetMainForm(nullptr);
}

namespace {

// A shown chart of the sample stock "1332", laid out and given back its
// window lock.
class ShownSampleChart : public ChartAWidgetTest {
 protected:
  void SetUp() override {
    ChartAWidgetTest::SetUp();
    QDir().mkpath(Home.Path() + "Dat/");
    ASSERT_TRUE(QFile::copy(SampleSourceFolder() + "1332.d", Home.Path() + "Dat/1332.d"));
    W = new TChartAWidget(&Window);
    Window.resize(900, 600);
    Window.show();
    W->resize(900, 600);
    SetMainForm(&Window);
    Show(QStringLiteral("1332"));
  }
  void TearDown() override { SetMainForm(nullptr); }
  void Show(const QString& ACode) {
    W->ChartA().ShowKabuka(ACode, true, false);
    QElapsedTimer waited;
    waited.start();
    while (W->ChartA().WndLocked && waited.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  QWidget Window;
  TChartAWidget* W = nullptr;
};

}  // namespace

// The flash timer drives the blink of an item: ten outlines alternating
// line pens 101 and 102, then the timer stops and the outline is gone. The
// test fires the timer itself.
TEST_F(ShownSampleChart, BlinkOfAnItemFlashesTenTimesOnTheFlashTimer) {
  const auto pens = LinePens;
  LinePens[101] = TLinePen{psSolid, 1, TColor(0x000000FF)};
  LinePens[102] = TLinePen{psSolid, 1, TColor(0x00FF0000)};
  const QColor red(255, 0, 0), blue(0, 0, 255);
  TChartA& c = W->ChartA();
  ASSERT_FALSE(W->FTimerFlash->isActive());
  c.BlinkItem(chiNone);
  EXPECT_FALSE(W->FTimerFlash->isActive()) << "no item, no flash";
  c.BlinkItem(chiAv1);
  EXPECT_TRUE(W->FTimerFlash->isActive());
  EXPECT_EQ(W->FTimerFlash->interval(), 200);
  const QRect r = c.ChartRect();
  const int x1 = r.left() + r.width() / 4, x2 = r.left() + r.width() / 2;
  const int y1 = r.top() + r.height() / 4, y2 = r.top() + r.height() / 2;
  W->Painting().SetBlinkRect(x1, y1, x2, y2, chiAv1);
  const int probeX = (x1 + x2) / 2;
  for (int tick = 1; tick <= 10; ++tick) {
    W->FlashHighlight();
    const QImage img = W->grab().toImage();
    EXPECT_EQ(img.pixelColor(probeX, y1), tick % 2 ? red : blue) << "outline " << tick;
    EXPECT_TRUE(W->FTimerFlash->isActive()) << "outline " << tick;
  }
  W->FlashHighlight();
  EXPECT_FALSE(W->FTimerFlash->isActive()) << "stopped after ten outlines";
  const QImage after = W->grab().toImage();
  EXPECT_NE(after.pixelColor(probeX, y1), red);
  EXPECT_NE(after.pixelColor(probeX, y1), blue);
  LinePens = pens;
}

// A chart emptied by a code without a price file shows nothing of the code
// before: its price pane is bare back colour (no candle, line, mark, grid
// or scale) and the bottom toolbar with the old period is hidden.
TEST_F(ShownSampleChart, ACodeWithoutAPriceFileLeavesNoCandleLineOrMark) {
  TChartA& c = W->ChartA();
  TChtItems items = c.GetItemSets().ChtIndexs;
  items.Include(chiAv1);
  items.Include(chiTrend);
  c.SetChtIndexs(items);
  Show(QStringLiteral("1332"));
  ASSERT_TRUE(c.HasData());
  EXPECT_FALSE(W->FKikanBase->isHidden());
  const QRect r = c.ChartRect();
  const QRect pane(r.left() + 2, c.LeftAxis()->IStartPos() + 2, r.width() - 4,
                   c.LeftAxis()->IEndPos() - c.LeftAxis()->IStartPos() - 4);
  const QRgb back = ColorToQColor(c.BackColor).rgb();
  auto notBack = [&](const QImage& img) {
    int n = 0;
    for (int y = pane.top(); y <= pane.bottom(); ++y)
      for (int x = pane.left(); x <= pane.right(); ++x) n += img.pixel(x, y) != back;
    return n;
  };
  ASSERT_GT(notBack(W->grab().toImage()), 1000) << "the sample's candles and lines are drawn";
  Show(QStringLiteral("9999"));
  EXPECT_FALSE(c.HasData());
  EXPECT_EQ(notBack(W->grab().toImage()), 0);
  EXPECT_TRUE(W->FKikanBase->isHidden());
  c.ReShow();
  EXPECT_EQ(notBack(W->grab().toImage()), 0) << "a redisplay brings nothing back";
  // The next code with a file shows its toolbar and scale again.
  Show(QStringLiteral("1332"));
  EXPECT_FALSE(W->FKikanBase->isHidden());
  EXPECT_TRUE(c.AxisVisible);
  // Cleared outright (the chart page's answer to a declined read) likewise.
  c.ClearChart();
  W->repaint();
  EXPECT_EQ(notBack(W->grab().toImage()), 0);
  EXPECT_TRUE(W->FKikanBase->isHidden());
}
