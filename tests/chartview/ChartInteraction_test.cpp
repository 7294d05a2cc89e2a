// The shown chart driven by synthetic mouse, key and wheel events and by its
// tool buttons: presses that start nothing, temporary lines of Ctrl and
// Shift drags, panning, the keys and the wheel, the tool menus and the
// click rules of their icons, the replay and the temporary price edit.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPointer.h"
#include "chartview/ChartToolButton.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "controls/ControlEnvironment.h"
#include "controls/bars/ScrollBarA.h"
#include "controls/edits/KvEditRules.h"
#include "controls/edits/KvKikanEdit.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/UpDown.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

namespace {

// A chart whose runs are recorded: a run shows the range it was given
// (a derived start keeps the span) and changes nothing else.
class TShownChart : public TChartA {
 public:
  // The pair is recorded as passed, so a test can see a -1 that asked for a derived start. Then
  // the range is applied as the real run would leave it, which lets later steps start from it:
  // (-1, 98) on 0..97 is recorded as given and leaves 1..98.
  void ShowKabuka(int s, int e, bool flag) override {
    Shows.push_back({s, e});
    // Read before EIndex changes, since the derived start needs the old span.
    const int span = EIndex - SIndex;
    if (e >= 0) EIndex = e;
    SIndex = s >= 0 ? s : std::max(0, EIndex - span);
  }
  std::vector<std::pair<int, int>> Shows;
};

// The pointer stays where the test puts it.
class TFixedPointer : public TChartPointer {
 public:
  QPoint Pos() override { return At; }
  // The chart may move the pointer too; the wheel test reads here where it was put.
  void SetPos(const QPoint& p) override { At = p; }
  // In global coordinates, as Move stores it.
  QPoint At;
};

// Builds a real widget in a shown window around a chart that records its runs, and drives it
// through Qt events sent synchronously, so a test can check the result right after each one. C
// gives access to the chart's state and W to the widget's buttons and handlers.
class ChartInteractionTest : public ::testing::Test {
 protected:
  // Members are built before SetUp and destroyed in reverse order after TearDown, so the guard
  // spans the changes SetUp makes to the global settings.
  TSettingsGuard SavedSettings;
  void SetUp() override {
    // Has to come first, as the lines below override single values of the defaults.
    InitParamSetDefaults();
    StyleInis[chtDay].TxtCount = 0;
    StyleInis[chtDay].ValueHLine = 0;
    TabletDrag = 0;  // a left drag draws
    SetChartPointer(&Pointer);
    // The beep count is global and some tests compare it with an absolute number.
    ResetControlBeepCount();
    auto chart = std::make_unique<TShownChart>();
    // Taken before the move, which leaves the unique_ptr empty. C does not own the chart.
    C = chart.get();
    W = new TChartAWidget(&Window, std::move(chart));
    Window.resize(800, 600);
    Window.show();
    W->resize(800, 600);
    // Comes after the final resize, because the pixel positions the tests use depend on the
    // widget's size.
    GiveBars(100, 110);
  }
  // Deleting the widget also removes it from Window's children, so it is not deleted twice. A test
  // that has deleted it itself leaves W null, which makes this a no-op. The pointer is unhooked
  // only once the widget that may use it is gone.
  void TearDown() override {
    delete W;
    SetChartPointer(nullptr);
  }
  // n priced bars (close 100 + i) and room for future bars, all shown; the
  // price series holds one point per shown bar.
  void GiveBars(int n, int size) {
    TChartA& c = *C;
    c.IniMode = 30;
    c.Datas.assign(size_t(size), TData{});
    for (int i = 0; i < size; ++i) {
      TData& d = c.Datas[size_t(i)];
      d.Dt = 45000 + i;
      // Future bars get a date only; their prices stay empty.
      if (i >= n) continue;
      d.Ed = Currency(100 + i);
      d.St = d.Ed - Currency(1);
      d.Hi = d.Ed + Currency(2);
      d.Lo = d.Ed - Currency(3);
      d.Dk = Currency(10 + i);
    }
    // Both are indexes of the newest priced bar, one less than n.
    c.FCdsHigh = c.LastIdx = n - 1;
    c.SIndex = 0;
    c.EIndex = n - 1;
    c.CursorIdx = 50;
    c.EditIdx = n - 1;
    c.FArrowKabuka->Clear();
    // One point per bar from its low to its high, in step with the prices above: bar 0 goes from
    // 97 to 102.
    for (int i = 0; i < n; ++i) c.FArrowKabuka->AddArrow(i, 100 + i - 3, i, 100 + i + 2);
    c.BottomAxis()->SetMinMax(0, n - 1);
    c.LeftAxis()->SetMinMax(50, 250);
    // Last, so that the layout sees the new axis ranges and points.
    c.Resize();
  }
  // The column of bar I and a row inside the price pane.
  int X(int i) const { return C->FArrowKabuka->CalcXPos(i - C->SIndex); }
  // 40 rows below the top of the price axis, clear of the pane's edge.
  int Y() const { return C->LeftAxis()->IStartPos() + 40; }

  // As in Qt, button is the one that changed and buttons are those held afterwards, so a release
  // passes NoButton for the second.
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, p, W->mapToGlobal(p), button, buttons, mods);
    QApplication::sendEvent(W, &e);
  }
  void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The stored pointer and the event have to agree, as the chart can ask either one for the
    // position.
    Pointer.At = W->mapToGlobal(p);
    Mouse(QEvent::MouseMove, p, Qt::NoButton, buttons, mods);
  }
  // Sends the release as well, so no key counts as held afterwards. Tests that need Shift or Ctrl
  // held send the press alone.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(W, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(W, &release);
  }

  TScopedProgramFolder Home;
  TFixedPointer Pointer;
  QWidget Window;
  TChartAWidget* W = nullptr;
  // Dangles once W is deleted.
  TShownChart* C = nullptr;
};

TEST_F(ChartInteractionTest, MiddleButtonAndTheSecondPressOfADoubleClickStartNothing) {
  // Without this the checks that nothing starts could pass merely because drawing is not possible
  // at all.
  ASSERT_TRUE(C->CanDraw(true));
  const QPoint p(X(40), Y());
  Move(p);
  Mouse(QEvent::MouseButtonPress, p, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_EQ(C->MouseMode, 0);
  Mouse(QEvent::MouseButtonRelease, p, Qt::MiddleButton, Qt::NoButton);
  // Qt delivers the second press of a double click as this event type instead of a press.
  Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(C->MouseMode, 0);
  EXPECT_TRUE(C->TrLines.empty());
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);

  // A plain left press draws; released on its own bar the line goes again.
  Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(C->MouseMode, 4);
  EXPECT_EQ(C->TrLines.size(), 1u);
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(C->MouseMode, 0);
  EXPECT_TRUE(C->TrLines.empty());
}

TEST_F(ChartInteractionTest, CtrlAndShiftDragsShowTemporaryLinesThatVanishAtTheRelease) {
  struct {
    const char* Name;
    Qt::KeyboardModifier Mod;
    int Style;
  } const cases[] = {{"Ctrl: a straight line", Qt::ControlModifier, 1},
                     {"Shift: a divided channel", Qt::ShiftModifier, 5}};
  // A copy, so that the last check can tell whether the temporary colour leaked into the shared
  // style.
  const TTrLine common = TrLineStyles[1];
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    // The release is 15 bars and 30 rows away from the press, too far for the rule that drops tiny
    // drawings. If the line is gone afterwards, it is because it was temporary.
    const QPoint a(X(30), Y()), b(X(45), Y() + 30);
    Move(a);
    Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, k.Mod);
    ASSERT_EQ(C->TrLines.size(), 1u);
    EXPECT_EQ(C->TrLines[0].Style, k.Style);
    EXPECT_EQ(C->TrLines[0].Color, 9);
    Move(b, Qt::LeftButton, k.Mod);
    ASSERT_EQ(C->TrLines.size(), 1u);
    EXPECT_LT(C->TrLines[0].EdVal, C->TrLines[0].StVal) << "the end follows the mouse down";
    Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, k.Mod);
    EXPECT_TRUE(C->TrLines.empty());
    EXPECT_FALSE(C->LinChanged) << "a temporary line never reaches the drawn-line file";
  }
  EXPECT_EQ(TrLineStyles[1].Color, common.Color) << "the common style stays the user's";
}

TEST_F(ChartInteractionTest, AMemoKeepsItsTextAndAnEmptyOneIsDropped) {
  const int savedStyle = TrStyle;
  TrStyle = 0;
  QString typed;
  // The editor is replaced by one that hands back the typed text and accepts it, so no dialog
  // opens. It is set for the whole class and refers to locals of this test, so it has to be
  // removed before they go.
  TChartAWidget::SetMemoEditor([&](TChartAWidget&, QPoint, QString& text) {
    text = typed;
    return true;
  });
  const QPoint p(X(40), Y());
  // The blank text comes first: had that memo stayed, two drawings would be left at the end.
  for (const char* text : {"  ", "押し目"}) {
    typed = QString::fromUtf8(text);
    Move(p);
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(C->MouseMode, 1);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }
  ASSERT_EQ(C->TrLines.size(), 1u) << "the blank memo went";
  EXPECT_EQ(C->TrLines[0].Txt, QStringLiteral("押し目"));
  EXPECT_EQ(C->TrLines[0].Style, 0);
  TChartAWidget::SetMemoEditor({});
  TrStyle = savedStyle;
}

TEST_F(ChartInteractionTest, GripAndSplitterDragsResizeThePanes) {
  // The items need an axis in their slots before they are switched on and laid out, otherwise
  // there would be no panes to drag.
  C->FAxis(chiMACD) = C->AddCustomAxis();
  C->FAxis(chiRSI1) = C->AddCustomAxis();
  C->SetChtIndexs({chiMACD, chiRSI1});
  C->Resize();
  ASSERT_EQ(C->GetPaneCount(), 2);
  const Currency end0 = C->GetPaneEnd(0);
  const QPoint g = C->GetGripRect().center();
  Move(g);
  Mouse(QEvent::MouseButtonPress, g, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(C->MouseMode, 6);
  // Two pixels shared by two lower panes are not enough for a drag to take effect.
  Move(g + QPoint(0, 2), Qt::LeftButton);
  EXPECT_EQ(C->GetPaneEnd(0), end0) << "no more pixels than panes";
  Move(g + QPoint(0, 40), Qt::LeftButton);
  EXPECT_GT(C->GetPaneEnd(0), end0);
  Mouse(QEvent::MouseButtonRelease, g + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(C->MouseMode, 0);

  // Index 0 is the price axis, so this is the second lower pane, and its start is the splitter
  // between the two.
  TChartAxis* lower = C->PaneAxes[2];
  const double top = lower->StartPosition;
  const QPoint s(X(40), lower->IStartPos());
  Move(s);
  Mouse(QEvent::MouseButtonPress, s, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(C->MouseMode, 5);
  Move(s - QPoint(0, 20), Qt::LeftButton);
  EXPECT_LT(lower->StartPosition, top) << "the splitter follows the mouse up";
  Mouse(QEvent::MouseButtonRelease, s - QPoint(0, 20), Qt::LeftButton, Qt::NoButton);
}

TEST_F(ChartInteractionTest, TabletDragPansTheRangeAndShowsItAtTheRelease) {
  GiveBars(100, 110);
  C->SIndex = 40;
  C->EIndex = 79;
  C->FArrowKabuka->Clear();
  // X() counts points from SIndex, so after the range changes the series has to hold one point for
  // each of the 40 shown bars again.
  for (int i = 0; i < 40; ++i) C->FArrowKabuka->AddArrow(i, 100, i, 110);
  C->BottomAxis()->SetMinMax(0, 39);
  // Turns a left drag from drawing into moving the range.
  TabletDrag = 1;
  const QPoint a(X(60), Y());
  Move(a);
  Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(C->MouseMode, 9);
  // Five bars to the right takes the range five bars back, from 40..79 to 35..74.
  Move(QPoint(X(65), Y()), Qt::LeftButton);
  EXPECT_EQ(C->SIndex, 35) << "dragged right, the range goes back";
  EXPECT_EQ(C->EIndex, 74);
  // SIndex is 35 by now, so this column lies five bars right of the last move. The range shown
  // stays 35..74: the release itself pans no further.
  Mouse(QEvent::MouseButtonRelease, QPoint(X(65), Y()), Qt::LeftButton, Qt::NoButton);
  ASSERT_FALSE(C->Shows.empty());
  EXPECT_EQ(C->Shows.back(), (std::pair{35, 74}));
}

TEST_F(ChartInteractionTest, KeysScrollToggleItemsAndEscape) {
  UsePFKey = true;
  // An average whose period is 0 would stay off when its key is pressed.
  C->GetParam().Ave1 = 25;
  Key(Qt::Key_F3);
  EXPECT_TRUE(C->IsItem(chiAv1)) << "F3 shows the first average";
  Key(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_TRUE(C->IsItem(chiRSI1));

  C->Shows.clear();
  // The end becomes 99 + 5 = 104, which exists because there are 110 bars including the future
  // ones.
  StyleInis[chtDay].RMargin = 5;
  Key(Qt::Key_Escape);
  ASSERT_EQ(C->Shows.size(), 1u) << "Escape acts as End";
  EXPECT_EQ(C->Shows[0].second, 99 + 5);

  Key(Qt::Key_Escape, Qt::ShiftModifier);
  TChtItems set;
  C->GetChtIndexs(set);
  EXPECT_TRUE(set.IsEmpty()) << "Shift+Escape empties the sets";

  C->SIndex = 40;
  C->EIndex = 79;
  // On the first shown bar, so that Left scrolls; further inside, it would only move the cursor.
  C->CursorIdx = 40;
  C->Shows.clear();
  // 40..79 is 40 bars, half of them is 20, and the range goes to 20..59. The recording chart keeps
  // that range, and the next step starts from it.
  Key(Qt::Key_Left, Qt::ControlModifier);
  ASSERT_EQ(C->Shows.size(), 1u);
  EXPECT_EQ(C->Shows[0], (std::pair{20, 59})) << "Ctrl+Left: minus half the span";

  // The same for Right, which scrolls only from the last shown bar. The step is 39 / 5 = 7, so the
  // end goes from 59 to 66.
  C->CursorIdx = C->EIndex;
  C->Shows.clear();
  Key(Qt::Key_Right, Qt::ShiftModifier);
  ASSERT_EQ(C->Shows.size(), 1u);
  EXPECT_EQ(C->Shows[0].second, 59 + 39 / 5) << "Shift+Right: a fifth";
}

TEST_F(ChartInteractionTest, WheelScrollsOrChangesThePeriod) {
  C->SIndex = 40;
  C->EIndex = 79;
  C->CursorIdx = 50;
  const QPoint column(X(50), Y());
  // An angle delta of -120 is one notch of the wheel towards the user.
  QWheelEvent down(QPointF(column), W->mapToGlobal(QPointF(column)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  Pointer.At = W->mapToGlobal(column);
  C->Shows.clear();
  QApplication::sendEvent(W, &down);
  EXPECT_EQ(C->Shows, (std::vector<std::pair<int, int>>{{41, 80}})) << "the range one bar on";
  // Bar 50 was the eleventh shown bar of 40..79 and bar 51 is the eleventh of 41..80, so the
  // cursor goes on by one and the pointer keeps its column.
  EXPECT_EQ(C->CursorIdx, 51) << "the cursor moves with its bar";
  EXPECT_EQ(W->mapFromGlobal(Pointer.At), column) << "and stays under the pointer";

  // With Shift held and a listed period the wheel steps the period list.
  C->GetParam().ComboIndex = 0;
  C->GetParam().ComboVal = 0;
  // Only the press is sent, so Shift counts as held when the wheel event comes.
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(W, &shift);
  EXPECT_TRUE(C->WheelShift);
  QWheelEvent up(QPointF(X(50), Y()), W->mapToGlobal(QPointF(X(50), Y())), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ShiftModifier, Qt::NoScrollPhase, false);
  // Kept as a starting value, because the checks below count the beeps from here on.
  const int beeps = ControlBeepCount();
  QApplication::sendEvent(W, &up);
  EXPECT_EQ(ControlBeepCount(), beeps + 1) << "the first period has none before it";
  EXPECT_EQ(C->WheelDate, C->Datas[51].Dt) << "the new period centres on the cursor bar";

  // With Ctrl held the wheel steps the indicator mode.
  struct TModeLink : TChartToolsLink {
    void SetIniMode(int mode) override { Modes.push_back(mode); }
    std::vector<int> Modes;
  } link;
  SetChartToolsLink(&link);
  QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(W, &ctrl);
  QWheelEvent next(QPointF(X(50), Y()), W->mapToGlobal(QPointF(X(50), Y())), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(W, &next);
  // Set by hand, as the link does not apply the mode. The same wheel event now finds no next mode,
  // so it beeps and requests nothing.
  C->IniMode = ChartSetCount - 1;
  QApplication::sendEvent(W, &next);
  // The link is a local and has to be unhooked before it goes out of scope.
  SetChartToolsLink(nullptr);
  EXPECT_EQ(link.Modes, std::vector<int>{31}) << "the last mode has none after it";
  EXPECT_EQ(ControlBeepCount(), beeps + 2);
}

TEST_F(ChartInteractionTest, ScrollBarAndPeriodUpDownsFollowAndMoveTheRange) {
  C->SIndex = 20;
  C->EIndex = 59;
  // The range was changed directly, so the bar has to be told. The minimum is 59 - 20 = 39, the
  // end of a range starting at bar 0, and the maximum is 109, the last bar including the future
  // ones.
  W->SetScrollBar();
  EXPECT_EQ(W->FScrollBar->value(), 59) << "the position is the last shown bar";
  EXPECT_EQ(W->FScrollBar->minimum(), 39);
  EXPECT_EQ(W->FScrollBar->maximum(), 109);
  EXPECT_EQ(W->FScrollBar->pageStep(), 39);

  C->Shows.clear();
  W->ScrollBarAfterScroll(W->FScrollBar, scLineDown, 60, 1);
  // Only the line step before it shows a range; tracking waits for the position where the bar is
  // let go.
  W->ScrollBarAfterScroll(W->FScrollBar, scTrack, 70, 10);
  EXPECT_EQ(C->Shows, (std::vector<std::pair<int, int>>{{21, 60}})) << "a track step alone moves nothing";

  C->SIndex = 20;
  C->EIndex = 24;
  C->Shows.clear();
  // Moving the end back from 24 would leave the four bars 20..23, so the step is refused with a
  // beep.
  W->KikanUpDownChanging(W->FKikanEdit->UpDownE(), int(btPrev));
  EXPECT_TRUE(C->Shows.empty()) << "five bars stay";
  EXPECT_EQ(ControlBeepCount(), 1);
  // Moving the start back widens the range, so the same five bars do not stop it.
  W->KikanUpDownChanging(W->FKikanEdit->UpDownS(), int(btPrev));
  EXPECT_EQ(C->Shows, (std::vector<std::pair<int, int>>{{19, 24}}));
}

TEST_F(ChartInteractionTest, ToolMenusSetWhatTheirItemsName) {
  // A failed ASSERT inside the lambda only leaves the lambda, so the checks after the call still
  // run.
  auto trigger = [&](TChartMenuId menu, int tag) {
    QAction* a = FindMenuTag(W->Menus[size_t(menu)], tag);
    ASSERT_NE(a, nullptr);
    a->trigger();
  };
  trigger(cmCandle, 1);
  EXPECT_EQ(C->GetCandleKind(), chiBar);
  EXPECT_EQ(C->MainKind, chiBar);
  trigger(cmCandle, 17);
  EXPECT_TRUE(C->IsItem(chiKagi));
  trigger(cmScale, 1);
  EXPECT_EQ(C->GetLogar(), 1);
  trigger(cmScale, 9);
  EXPECT_EQ(C->GetMarginV(), 5);
  trigger(cmInvert, 1);
  EXPECT_TRUE(W->IsInverted());
  trigger(cmTrade, 6);
  EXPECT_TRUE(C->IsItem(chiSmTr));
  trigger(cmDiver, 10);
  EXPECT_TRUE(C->IsItem(chiHg));
  // The button itself acts on both divergences together, while the menu above switches single
  // items.
  W->BtnDiverClick(W->FBtnDiver);
  EXPECT_TRUE(C->IsItem(chiDvr1) && C->IsItem(chiDvr2)) << "the button shows both divergences";
  W->BtnDiverClick(W->FBtnDiver);
  EXPECT_FALSE(C->IsAnyItem({chiDvr1, chiDvr2}));

  // The button turns 1 into 0 and 2 into 4, the same pairs that NextCursorMode gives.
  C->SetValueHLine(1);
  W->BtnCrossClick(W->FBtnCross);
  EXPECT_EQ(C->GetValueHLine(), 0);
  C->SetValueHLine(2);
  W->BtnCrossClick(W->FBtnCross);
  EXPECT_EQ(C->GetValueHLine(), 4);
  C->SetValueHLine(0);
}

TEST_F(ChartInteractionTest, ReplayShowsTheLastBarsThenBeepsAndPauses) {
  AnimeSpeed = 0;
  C->EIndex = 97;  // two bars before the newest
  C->Shows.clear();
  W->BtnAnimeClick(W->FBtnAnime);
  EXPECT_TRUE(C->Animating);
  // Limits the wait to five seconds, so a replay that never ends fails the test instead of hanging
  // it.
  QElapsedTimer t;
  t.start();
  while (C->AnimeRunning && t.elapsed() < 5000) QApplication::processEvents();
  ASSERT_EQ(C->Shows.size(), 2u);
  // Only the end is given for each step and the start is left to be derived, so the span stays the
  // same while the range moves on.
  EXPECT_EQ(C->Shows[0], (std::pair{-1, 98}));
  EXPECT_EQ(C->Shows[1], (std::pair{-1, 99}));
  EXPECT_EQ(ControlBeepCount(), 1);
  // Animating stays true after AnimeRunning has gone false: the replay has paused but is still
  // open, and only the next click closes it.
  EXPECT_TRUE(C->Animating);
  EXPECT_FALSE(W->FAnimeBase->isHidden()) << "paused with the strip shown";
  W->BtnAnimeClick(W->FBtnAnime);
  EXPECT_TRUE(W->FAnimeBase->isHidden());

  // Closed in the middle of a slow replay.
  AnimeSpeed = 4;
  AnimeTime = 100;
  C->EIndex = 50;
  W->BtnAnimeClick(W->FBtnAnime);
  QApplication::processEvents();
  // Deletes the widget while the replay is still under way; the events processed afterwards would
  // reach it if a step were still pending.
  delete W;
  // Keeps TearDown from deleting the widget a second time.
  W = nullptr;
  QApplication::processEvents();
}

TEST_F(ChartInteractionTest, TemporaryPriceEditClampsAndWritesNoFile) {
  GiveBars(100, 105);
  // Brings the five future bars into the shown range, so that the edit can step into them.
  C->EIndex = 104;
  W->BtnFreePriceClick(W->FBtnFreePrice);
  ASSERT_TRUE(W->BarEditVisible());
  EXPECT_TRUE(W->FBtnAnime->isHidden());
  C->EditKind = 1;  // the high
  // The kind was changed directly, so the field has to be filled again for it before a value is
  // put in.
  W->ShowEditPrice();
  // Bar 99 has an open of 198, a high of 201, a low of 196 and a close of 199. A high of 95 lies
  // below them all, so the four prices meet at 95.
  W->FEditPrice->SetValue(95);
  W->ApplyEditPrice();
  const TData& bar = C->Datas[99];
  EXPECT_EQ(bar.Hi, Currency(95));
  EXPECT_EQ(bar.Ed, Currency(95)) << "the close follows the high down";
  EXPECT_EQ(bar.St, Currency(95));
  EXPECT_EQ(bar.Lo, Currency(95));
  EXPECT_EQ(C->CursorIdx, 99);

  // Stepping past the newest priced bar fills bar 100 from bar 99: its close, now 95, and its Dk,
  // 109. The kind goes back to the open.
  W->EditDateUpDownClick(W->FEditDate, int(btNext));
  EXPECT_EQ(C->EditIdx, 100) << "into the first empty bar";
  EXPECT_EQ(C->EditKind, 0);
  EXPECT_EQ(C->Datas[100].Ed, Currency(95)) << "the empty bar takes the last close";
  EXPECT_EQ(C->Datas[100].Dk, Currency(10 + 99));
  // The first step returns from 100 to 99; the second would go before the newest priced bar and
  // only beeps.
  W->EditDateUpDownClick(W->FEditDate, int(btPrev));
  W->EditDateUpDownClick(W->FEditDate, int(btPrev));
  EXPECT_EQ(C->EditIdx, 99) << "never before the newest priced bar";
  EXPECT_EQ(ControlBeepCount(), 1);

  // A named variable, since the handler takes the key by reference.
  QChar esc(27);
  W->EditPriceKeyPress(W->FEditPrice, esc);
  EXPECT_FALSE(W->BarEditVisible());
  EXPECT_FALSE(W->FBtnAnime->isHidden());
  QDir dat(Home.Path() + "Dat/");
  EXPECT_TRUE(dat.entryList(QDir::Files).isEmpty()) << "nothing is written";
}

}  // namespace

// Paints of the chart widget and what lies on it.
class TPaints : public QObject {
 public:
  // A filter on the application sees the events of its widgets, so the paints of child controls
  // are counted along with the chart's own.
  TPaints() { qApp->installEventFilter(this); }
  ~TPaints() override { qApp->removeEventFilter(this); }
  // The paints that what Act asks for brings, once the queued ones are done.
  int After(const std::function<void()>& Act) {
    // Without this, updates queued earlier would be counted as caused by Act.
    Flush();
    N_ = 0;
    Act();
    Flush();
    return N_;
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++N_;
    // False lets the event go on to its receiver; the filter only counts.
    return false;
  }

 private:
  static void Flush() {
    // Handling one round of events can queue others, such as the paint that follows an update, so
    // several rounds are run.
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
  }
  int N_ = 0;
};

// Over a 250-bar chart, a pointer move repaints only when something shown
// follows it: the cursor bar moving to another bar, the pointer leaving the
// chart, or the value tip, which stands at the pointer. A shown chart
// nobody touches paints nothing.
TEST_F(ChartInteractionTest, APointerMoveRepaintsOnlyWhenWhatItShowsChanges) {
  GiveBars(250, 260);
  StyleInis[chtDay].ValueHg = 0;
  const int y = Y();
  // Puts the cursor on bar 120 before counting starts, because the first row depends on it being
  // there.
  Move(QPoint(X(120), y));
  ASSERT_EQ(C->CursorIdx, 120);
  TPaints paints;
  struct TCase {
    const char* Name;
    int ValueTips;
    QPoint To;
    bool Paints;
  };
  // The rows build on each other: each starts where the previous one left the pointer, so their
  // order matters.
  const TCase cases[] = {
      {"along the cursor bar's column", -1, QPoint(X(120), y + 7), false},
      {"to the next bar", -1, QPoint(X(121), y + 7), true},
      {"along the column again", -1, QPoint(X(121), y + 30), false},
      {"out of the chart", -1, QPoint(2, 2), true},
      {"back to the bar", -1, QPoint(X(121), y), true},
      {"with the value tip, along the column", 0, QPoint(X(121), y + 20), true},
  };
  for (const TCase& k : cases) {
    StyleInis[chtDay].ValueTips = k.ValueTips;
    // The paint the new setting asks for, and nothing after it.
    EXPECT_GT(paints.After([this] { C->Invalidate(); }), 0) << k.Name;
    EXPECT_EQ(paints.After([] {}), 0) << k.Name;
    // Only whether there was a paint is compared, as Qt may merge several updates into one.
    EXPECT_EQ(paints.After([&] { Move(k.To); }) > 0, k.Paints) << k.Name;
  }
}

namespace {

// The drawing strip as the chart reaches it: shown, and its delete pressed.
class TStripLink : public TChartToolsLink {
 public:
  bool TrendLineVisible() override { return Visible; }
  // Only notes the chart and removes nothing, so the unchanged number of drawings below shows that
  // the chart does not delete one by itself.
  void DeleteFromTrendLineWindow(TChartA& chart) override { Deleted << &chart; }
  bool Visible = false;
  QList<TChartA*> Deleted;
};

}  // namespace

TEST_F(ChartInteractionTest, DeleteKeyPressesTheShownStripsDelete) {
  TStripLink link;
  SetChartToolsLink(&link);
  C->TrLines.resize(2);
  Key(Qt::Key_Delete);
  EXPECT_TRUE(link.Deleted.isEmpty()) << "no strip shown: the key does nothing to the drawings";
  link.Visible = true;
  // Key sends a press and a release, so the one recorded call also shows that the release does not
  // delete again.
  Key(Qt::Key_Delete);
  ASSERT_EQ(link.Deleted.size(), 1);
  EXPECT_EQ(link.Deleted[0], C);
  EXPECT_EQ(C->TrLines.size(), 2u) << "what goes is the strip's choice, not the chart's";
  SetChartToolsLink(nullptr);
}

// The icons that carry a menu: a left click runs the icon's own action
// alone (an icon without one drops its menu); the right button drops the
// menu with the chart's state as it is now, and closing the menu with Esc
// changes nothing.
TEST_F(ChartInteractionTest, MenuIconsActOnALeftClickAndShowTheirStateOnTheRight) {
  const struct {
    const char* Name;
    // A pointer to member, so the table can name a button before a widget is picked; it is applied
    // to W in the loop.
    TChartToolButton* TChartAWidget::*Button;
    TChartMenuId Menu;
    // Reads the state at the moment it is called. Strings let numbers and switches share one
    // table.
    std::function<QString()> State;
    const char* Before;
    const char* AfterClick;   // nullptr: the left click drops the menu
    std::vector<int> Marked;  // the items marked in the state after the click
  } cases[] = {
      // clang-format off
      {"上下反転", &TChartAWidget::FBtnInvert, cmInvert, [&] { return QString::number(W->IsInverted()); }, "0", "1",
       {1}},
      {"目盛", &TChartAWidget::FBtnScale, cmScale, [&] { return QString::number(C->GetLogar()); }, "0", "1", {1}},
      {"背景色", &TChartAWidget::FBtnColor, cmColor, [&] { return QString::number(C->GetBkColorNo()); }, "3", "4",
       {4}},
      {"ダイバージェンス", &TChartAWidget::FBtnDiver, cmDiver,
       [&] { return QString::number(C->IsItem(chiDvr1) && C->IsItem(chiDvr2)); }, "0", "1", {0, 4}},
      {"凡例", &TChartAWidget::FBtnLegend, cmLegend, [&] { return QString::number(C->GetDspAnalyze()); }, "0", "1",
       {}},
      {"トレード (no action of its own)", &TChartAWidget::FBtnTrade, cmTrade,
       [&] { return QString::number(C->IsItem(chiTrMk)); }, "0", nullptr, {}},
      {"旧株価 (no action of its own)", &TChartAWidget::FBtnOld, cmOld,
       [&] { return QString::number(C->IsItem(chiOld)); }, "0", nullptr, {}},
      // clang-format on
  };
  // Sets the start for the colour row, whose click is expected to go from 3 to 4.
  C->SetBkColor(3);
  for (const auto& r : cases) {
    TChartToolButton* b = W->*r.Button;
    QMenu* menu = W->Menus[size_t(r.Menu)];
    ASSERT_NE(menu, nullptr) << r.Name;
    EXPECT_EQ(r.State(), QString::fromLatin1(r.Before)) << r.Name;
    QTest::mouseClick(b, Qt::LeftButton);
    if (!r.AfterClick) {
      EXPECT_TRUE(menu->isVisible()) << r.Name << ": the left click drops the menu";
      // Closed by hand, as an open popup would take the next row's click.
      menu->hide();
      EXPECT_EQ(r.State(), QString::fromLatin1(r.Before)) << r.Name;
      continue;
    }
    EXPECT_FALSE(menu->isVisible()) << r.Name << ": the left click opens no menu";
    EXPECT_EQ(r.State(), QString::fromLatin1(r.AfterClick)) << r.Name;
    // The press alone has to open the menu, and its marks are set at that moment. They must show
    // the state after the left click, not that of an earlier opening.
    QTest::mousePress(b, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible()) << r.Name << ": the right button drops the menu";
    for (int tag : r.Marked) {
      const QAction* a = FindMenuTag(menu, tag);
      ASSERT_NE(a, nullptr) << r.Name << " " << tag;
      EXPECT_TRUE(a->isChecked()) << r.Name << ": item " << tag << " shows the state after the click";
    }
    // Sent to the menu, which holds the keyboard while it is open.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible()) << r.Name;
    EXPECT_EQ(r.State(), QString::fromLatin1(r.AfterClick)) << r.Name << ": Esc changes nothing";
  }
  // The first row left the chart inverted, and its right press set the marks read here.
  EXPECT_FALSE(FindMenuTag(W->Menus[cmInvert], 0)->isChecked()) << "the upright item is not marked while inverted";
}
