// The bar diary: what it shows of a bar (prices, the buy and sell lines and
// their colours, dates by bar kind) on a chart with fixture bars, where it
// opens, and the window on a shown chart: an edit is stored before the next
// bar shows and before another chart takes the window; a search without a
// match stays; text typed into the memo is stored by the step buttons, by
// the focus leaving and by closing.

#include "chartwindow/BarDiary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/BarDiaryF.h"
#include "chartwindow/ChartPageTools.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "controls/edits/KvMemo.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "platform/ClientDataSet.h"

namespace {

// The indicator panel as the diary window sees it: the screen rectangle of
// its current memo.
class TMemoAt : public TIndexPanelTools {
 public:
  // Registers itself for as long as it lives, so the memo rectangle holds only inside the block
  // that declares it. The destructor sets null and does not bring back earlier tools, so two of
  // these must not be alive at once.
  explicit TMemoAt(const QRect& r) : Rect(r) { SetIndexPanelTools(this); }
  ~TMemoAt() override { SetIndexPanelTools(nullptr); }
  QRect IndexPanelTxtEditRect() override { return Rect; }
  QRect Rect;
};

// Records beeps and warning texts instead of letting the widget issue them, so a test can count
// one beep for a failed search or check that storing raised no warning.
class TBeepWidget : public TChartAWidget {
 public:
  using TChartAWidget::TChartAWidget;
  void Beep() override { ++Beeps; }
  void WarnMessage(const QString& msg) override { Warnings << msg; }
  int Beeps = 0;
  QStringList Warnings;
};

// Two charts in one window over a temporary program folder, sharing the single diary window that
// ChartTxtForm() returns. Tests write real price files there and check storage by reading them
// back.
class BarDiaryTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    QDir().mkpath(Home.Path() + "Dat");
    SetChartToolsLink(&Tools);
    Window.resize(800, 600);
    A = new TBeepWidget(&Window);
    B = new TBeepWidget(&Window);
    A->resize(800, 300);
    B->resize(800, 300);
  }
  void TearDown() override {
    // The diary window can still be open when a test body ends. It must go here, while the chart
    // it refers to and the tools link still exist; Window destroys the charts only later, with the
    // fixture's members.
    if (TChartTxtF* f = ChartTxtForm()) delete f;
    SetChartToolsLink(nullptr);
  }
  // Ten daily bars of ACode with memos "m0".."m9", all displayed.
  static void Load(TChartAWidget& W, const QString& ACode) {
    std::vector<TPriceRec> recs;
    for (int i = 0; i < 10; ++i) {
      TPriceRec r;
      // Rows are consecutive calendar days, weekends included, so row i is i days after Monday 6
      // January 2025.
      r.Dt = EncodeDate(2025, 1, 6) + i;
      // All four prices are equal and tell the bars apart: bar 0 closes at 100, bar 9 at 109.
      r.St = r.Hi = r.Lo = r.Ed = Currency(100 + i);
      r.Txt = QStringLiteral("m%1").arg(i);
      recs.push_back(r);
    }
    // The bars go through the file and not straight into memory, because the diary stores its text
    // in that same file and StoredTxt reads it there.
    WritePriceFile(GetKabukaFileName(ACode, chtDay), recs, false);
    TChartA& c = W.ChartA();
    c.Code = ACode;
    // A failed ASSERT in this helper leaves only Load, not the calling test, which would then run
    // on with an empty chart.
    ASSERT_TRUE(c.CdsToMem(false, false));
    // The shown range is set by hand, without a layout. With ten rows FCdsHigh is 9, so bars 0 to
    // 9 are on display and LastClick must land on 9.
    c.SIndex = 0;
    c.EIndex = c.LastIdx = c.FCdsHigh;
  }
  // Reads the file into a fresh data set, so a text held only in the chart's memory or in the memo
  // does not count as stored. ARow counts from 0: row 3 is three Next() steps after First().
  static QString StoredTxt(const QString& ACode, int ARow) {
    TClientDataSet cds;
    cds.LoadFromFile(GetKabukaFileName(ACode, chtDay));
    cds.First();
    for (int i = 0; i < ARow; ++i) cds.Next();
    return cds.FieldByName("Txt")->AsString();
  }
  // Stands in for typing without key events. The modified mark is set by hand, after the text, so
  // that the diary has an edit to store; TypedTextIsStoredByStepFocusLossAndClose goes through
  // real input events instead.
  static void Edit(TChartTxtF& f, const QString& text) {
    f.TxtM->SetValue(text);
    f.TxtM->SetModified(true);
  }

  // Members are destroyed from the bottom up: Window goes first and takes A and B, its children,
  // with it, then Tools, then the folder. Keep Window below what its charts use.
  TScopedProgramFolder Home;
  TChartPageTools Tools;
  QWidget Window;
  TBeepWidget* A = nullptr;
  TBeepWidget* B = nullptr;
};

}  // namespace

// A purchase takes precedence over a deposit on the buy line, and a withdrawal alone uses the sell
// line. The trades are put into the bars in memory only, since MakeBarDiaryView works from the
// chart and needs no window.
TEST_F(BarDiaryTest, TradeLinesAndPricesOfABar) {
  Load(*A, "1301");
  TChartA& c = A->ChartA();
  TData& both = c.Datas[2];
  both.S().BuyQty = 1000;
  both.S().BuyPrice = Currency(102);
  both.S().InQty = 500;
  // The deposit's 500 at 90 must not show up anywhere: the buy line keeps the quantity 1,000 and
  // the mark of the purchase.
  both.S().InPrice = Currency(90);
  TData& out = c.Datas[3];
  out.S().OutQty = 200;
  out.S().OutPrice = Currency(95);
  const struct {
    const char* Name;
    int Bar;
    const char* KaiL;
    TColor KaiColor;
    const char* KaiSu;
    const char* UriL;
    TColor UriColor;
    const char* UriTa;
  } rows[] = {
      {"a buy and a deposit show only the buy", 2, "買付▲", clRed, "1,000", "売却", clBlack, "__,___"},
      {"a lone withdrawal shows on the sell line in aqua", 3, "買付", clBlack, "__,___", "出庫■", clAqua, "95"},
      {"a bar without trades keeps the blanks", 4, "買付", clBlack, "__,___", "売却", clBlack, "__,___"},
  };
  // The view is built anew for each row from the same chart, so bar 4, which got no trades, also
  // shows that nothing carries over from bars 2 and 3.
  for (const auto& r : rows) {
    const TBarDiaryView v = MakeBarDiaryView(c, r.Bar);
    EXPECT_TRUE(v.InRange) << r.Name;
    EXPECT_EQ(v.KaiL, QString::fromUtf8(r.KaiL)) << r.Name;
    EXPECT_EQ(v.KaiColor, r.KaiColor) << r.Name;
    EXPECT_EQ(v.KaiSu, QString::fromUtf8(r.KaiSu)) << r.Name;
    EXPECT_EQ(v.UriL, QString::fromUtf8(r.UriL)) << r.Name;
    EXPECT_EQ(v.UriColor, r.UriColor) << r.Name;
    EXPECT_EQ(v.UriTa, QString::fromUtf8(r.UriTa)) << r.Name;
  }
  const TBarDiaryView v = MakeBarDiaryView(c, 0);
  EXPECT_EQ(v.Date, QStringLiteral("25/1/6　(月)"));
  EXPECT_EQ(v.Ed, QStringLiteral("100"));
  EXPECT_EQ(v.Text, QStringLiteral("m0"));
  // Only the end of the caption is compared, which leaves the text before it free to change.
  EXPECT_TRUE(v.Caption.endsWith(QStringLiteral("　「日誌」...単独一頁"))) << v.Caption.toStdString();
  // Bars run from 0 to 9, so 12 lies past the end. The view then reports InRange as false with an
  // empty text.
  const TBarDiaryView outside = MakeBarDiaryView(c, 12);
  EXPECT_FALSE(outside.InRange);
  EXPECT_TRUE(outside.Text.isEmpty());
}

// NextClick has to write the memo before it loads the following bar's text into the same edit, or
// the words typed for bar 3 would be overwritten by "m4".
TEST_F(BarDiaryTest, AnEditIsStoredBeforeTheNextBarShows) {
  Load(*A, "1301");
  TChartA& c = A->ChartA();
  c.CursorIdx = 3;
  ShowChartTxt(c, 3);
  TChartTxtF* f = ChartTxtForm();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->TxtM->Value(), QStringLiteral("m3"));
  Edit(*f, QStringLiteral("窓を開けて上昇"));
  f->NextClick();
  EXPECT_EQ(StoredTxt("1301", 3), QStringLiteral("窓を開けて上昇"));
  EXPECT_EQ(c.CursorIdx, 4);
  EXPECT_EQ(f->Bar(), 4);
  EXPECT_EQ(f->TxtM->Value(), QStringLiteral("m4"));
  // Moving() must be false again once the step is finished.
  EXPECT_FALSE(f->Moving());

  f->LastClick();
  EXPECT_EQ(f->Bar(), 9);
  f->PriorClick();
  EXPECT_EQ(f->Bar(), 8);
}

// A search that finds nothing leaves both the diary's bar and the chart's cursor alone and beeps
// once.
TEST_F(BarDiaryTest, ASearchWithoutAMatchStaysAndBeeps) {
  Load(*A, "1301");
  TChartA& c = A->ChartA();
  c.CursorIdx = 2;
  ShowChartTxt(c, 2);
  TChartTxtF* f = ChartTxtForm();
  ASSERT_TRUE(f);
  f->SrcTxtE->setText(QStringLiteral("どこにもない"));
  f->SrcNextClick();
  EXPECT_EQ(f->Bar(), 2);
  EXPECT_EQ(c.CursorIdx, 2);
  EXPECT_EQ(A->Beeps, 1);
  // Only bar 7 holds "m7", so the forward search from bar 2 has one place to stop.
  f->SrcTxtE->setText(QStringLiteral("m7"));
  f->SrcNextClick();
  EXPECT_EQ(f->Bar(), 7);
  EXPECT_TRUE(f->SrcForwardDefault()) << "Enter repeats the last direction";
}

// Both charts share one window, so the pending edit must be written while the window still belongs
// to the first chart. Afterwards Chart() would name the other code, and bar 1 of that chart would
// have replaced the text.
TEST_F(BarDiaryTest, AnotherChartTakesTheWindowAfterTheEditIsStored) {
  Load(*A, "1301");
  Load(*B, "1332");
  ShowChartTxt(A->ChartA(), 5);
  TChartTxtF* f = ChartTxtForm();
  ASSERT_TRUE(f);
  Edit(*f, QStringLiteral("一つ目の日誌"));
  ShowChartTxt(B->ChartA(), 1);
  EXPECT_EQ(ChartTxtForm(), f) << "one window at most";
  EXPECT_EQ(StoredTxt("1301", 5), QStringLiteral("一つ目の日誌"));
  EXPECT_EQ(f->Chart(), &B->ChartA());
  EXPECT_EQ(f->TxtM->Value(), QStringLiteral("m1"));
  EXPECT_TRUE(A->Warnings.isEmpty());
}

TEST(BarDiaryPositionTest, TheWindowOpensAtTheMemoMovedLeftAndUpIntoTheWorkArea) {
  const QRect work(0, 0, 1600, 1000);  // right 1599, bottom 999
  // The furthest left that still fits is 1599 - 480 + 1 = 1120 and the furthest top 999 - 300 + 1
  // = 700, as QRect's right and bottom are the last pixels inside.
  const QSize size(480, 300);
  const struct {
    const char* Name;
    QPoint At;
    QRect Work;
    QPoint Want;
  } cases[] = {
      {"inside: at the memo", {700, 400}, work, {700, 400}},
      {"ending on the right edge stays", {1120, 400}, work, {1120, 400}},
      {"one pixel past the right edge moves left", {1121, 400}, work, {1120, 400}},
      {"past the bottom moves up", {700, 900}, work, {700, 700}},
      {"past both moves left and up", {1500, 950}, work, {1120, 700}},
      {"a work area below a top task bar", {1500, 950}, QRect(0, 40, 1600, 960), {1120, 700}},
      {"a second screen to the right", {3000, 200}, QRect(1600, 0, 1280, 1024), {2400, 200}},
      {"a memo left of the work area", {-30, 100}, work, {0, 100}},
      {"a work area smaller than the window keeps its corner", {50, 50}, QRect(0, 0, 400, 200), {0, 0}},
  };
  // The second screen ends at pixel 2879, which gives 2879 - 480 + 1 = 2400. In the 400 x 200 area
  // the same sum gives -80, so the left and top limits must win over the right and bottom ones.
  for (const auto& c : cases) EXPECT_EQ(BarDiaryPosition(c.At, size, c.Work), c.Want) << c.Name;
}

// The position is chosen when the window opens and not again while it stays open. Offsets are
// taken from the real screen's work area, so the test does not depend on one resolution.
TEST_F(BarDiaryTest, TheWindowOpensOverThePanelsCurrentMemo) {
  Load(*A, "1301");
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  {
    const TMemoAt memo(QRect(work.left() + 40, work.top() + 60, 200, 50));
    ShowChartTxt(A->ChartA(), 2);
    TChartTxtF* f = ChartTxtForm();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pos(), memo.Rect.topLeft());
    // Without this the second block would find the window already open and it would keep its first
    // place.
    delete f;
  }
  {
    // A memo at the bottom right corner: the window moves in.
    const TMemoAt memo(QRect(work.right() - 100, work.bottom() - 20, 90, 15));
    ShowChartTxt(A->ChartA(), 2);
    TChartTxtF* f = ChartTxtForm();
    ASSERT_TRUE(f);
    // Compares the frame, not the client area: title bar and borders must fit into the work area
    // too.
    EXPECT_EQ(f->frameGeometry().right(), work.right());
    EXPECT_EQ(f->frameGeometry().bottom(), work.bottom());
    // Open, it stays where it is for the next bar.
    const QPoint at = f->pos();
    ShowChartTxt(A->ChartA(), 3);
    EXPECT_EQ(f->pos(), at);
  }
}

// Typed text reaches the price file however the user leaves the bar: by the
// step buttons, by moving the focus away or by closing the window.
TEST_F(BarDiaryTest, TypedTextIsStoredByStepFocusLossAndClose) {
  // Each case uses its own bar, so a text stored by an earlier case cannot make a later one pass.
  // The closing case comes last because it ends the window the others share.
  const struct {
    const char* Name;
    int Bar;
    std::function<void(TChartTxtF&)> Leave;
    int Shown;  // the bar shown afterwards, -1 when the window closed
  } cases[] = {
      {"stepping back and forth", 3,
       [](TChartTxtF& f) {
         // The first click has to store the text; the second returns to bar 3 and shows what was
         // read back.
         QTest::mouseClick(f.btnPrior, Qt::LeftButton);
         QTest::mouseClick(f.btnNext, Qt::LeftButton);
       },
       3},
      {"the focus moving to the search text", 5, [](TChartTxtF& f) { f.SrcTxtE->setFocus(); }, 5},
      {"closing the window", 6, [](TChartTxtF& f) { QTest::keyClick(&f, Qt::Key_Escape); }, -1},
  };
  Load(*A, "1332");
  Window.show();
  TChartA& c = A->ChartA();
  for (const auto& r : cases) {
    c.SetCursorIdx(r.Bar);
    ShowChartTxt(c, r.Bar);
    // A guarded pointer, because closing may delete the window; it then turns null instead of
    // dangling.
    QPointer<TChartTxtF> f = ChartTxtForm();
    ASSERT_TRUE(f) << r.Name;
    f->activateWindow();
    f->TxtM->setFocus();
    // Focus changes reach the widgets only in an active window, and the second case relies on the
    // memo losing the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f)) << r.Name;
    // Typed: a blank from the keyboard, the words committed by the input
    // method, as Japanese text arrives.
    QTest::keyClick(f->TxtM, Qt::Key_Space);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("窓を開けて上昇"));
    QApplication::sendEvent(f->TxtM, &commit);
    r.Leave(*f);
    QApplication::processEvents();
    // For bar 3 this is "m3 窓を開けて上昇": the typed blank and words must follow the existing memo, not
    // replace it.
    const QString want = QStringLiteral("m%1 窓を開けて上昇").arg(r.Bar);
    EXPECT_EQ(StoredTxt("1332", r.Bar), want) << r.Name;
    if (r.Shown < 0) {
      EXPECT_TRUE(f.isNull() || !f->isVisible()) << r.Name;
      // The checks below dereference f, which may be null by now.
      continue;
    }
    EXPECT_EQ(f->Bar(), r.Shown) << r.Name;
    EXPECT_EQ(f->TxtM->Value(), want) << r.Name << ": the stored text shows again";
    EXPECT_FALSE(f->Pending()) << r.Name;
  }
  EXPECT_TRUE(A->Warnings.isEmpty());
}
