// The drawing strip serving a laid-out chart offscreen: its list, the
// visibility checks, selection, the delete choices and the kind-7 warnings;
// and the memo box.

#include "chartwindow/drawingtools/TrendLineF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

#include "chart/LaidOutChart.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/drawingtools/TrLineTxtF.h"
#include "components/WidgetLink.h"

namespace {

// Installs itself as the global widget link for as long as it lives. The link in force before is
// saved first and put back by the destructor, so nested instances must end in reverse order, as
// locals in one scope do.
class TMessages : public TWidgetLink {
 public:
  TMessages() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TMessages() override { SetWidgetLink(Previous); }
  // Answers OK at once, so a warning raised by the strip neither opens a box nor holds up the
  // test; the text is kept in the order shown.
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Messages << msg;
    return mrOk;
  }
  QStringList Messages;

 private:
  TWidgetLink* Previous;
};

class TrendLineFTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // The wait handed in returns at once, so no test sleeps there.
    TChartA::SetOpenRetryWait([](int) {});
    L = std::make_unique<TLaidOutChart>();
    C().Code = "7203";
    C().SetStyle(chtDay);
    C().CdsLinToMem();
    DelTrDlg = false;
    F = std::make_unique<TTrendLineF>();
    F->show();
  }
  // The strip is released before the chart, because it may still be serving the chart that L owns.
  void TearDown() override {
    F.reset();
    L.reset();
    ChartTest::TearDown();
  }
  TChartA& C() { return L->Chart; }

  // One drawing of each kind in AStyles, stored through the chart.
  void Put(std::initializer_list<int> AStyles) {
    for (int s : AStyles) {
      // WorkLine is the chart's own scratch drawing, taken by reference. It is reset for each kind
      // so that no field of the drawing before it carries over.
      TTrLine& w = C().WorkLine;
      w = TTrLine();
      w.Style = s;
      // Kind 1 gets sub kind 2, the one the list shows as 上抜監視; other kinds get 0.
      w.Style_ = s == 1 ? 2 : 0;
      w.Visi = true;
      // The dates come from bars 22 and 25, so the laid-out chart must hold at least 26 bars.
      w.StDt = C().Datas[22].Dt;
      // For kind 4 the end date field takes the small number 2 instead of a bar's date.
      w.EdDt = s == 4 ? 2 : C().Datas[25].Dt;
      w.StVal = Currency(120);
      w.EdVal = Currency(150);
      // Index -1 adds the drawing at the end of TrLines instead of replacing one, so the stored
      // order is the order of AStyles.
      C().PutTrLine(-1);
    }
    // Each test starts without a selection; one that needs a selection sets it after calling Put.
    C().SetSelLine(-1);
    F->FillLineList(true, &C());
  }
  std::vector<int> Styles() const {
    std::vector<int> r;
    for (const TTrLine& l : L->Chart.TrLines) r.push_back(l.Style);
    return r;
  }

  std::unique_ptr<TLaidOutChart> L;
  std::unique_ptr<TTrendLineF> F;
};

TEST_F(TrendLineFTest, ServesTheChartWithItsDrawingsListed) {
  Put({1, 4});
  EXPECT_TRUE(F->IsServing(C()));
  ASSERT_EQ(F->lstTrLine->count(), 2);
  EXPECT_TRUE(F->lstTrLine->item(0)->text().startsWith("直線："));
  EXPECT_TRUE(F->lstTrLine->item(0)->text().endsWith("上抜監視"));
  EXPECT_TRUE(F->lstTrLine->item(1)->text().startsWith("五角："));
  // Another code on the same chart is served again only after a refresh.
  C().Code = "6758";
  // Serving depends on the code as well as on the chart object: the chart is the same here, yet
  // the changed code is enough for a no.
  EXPECT_FALSE(F->IsServing(C()));
  F->FillLineList(false, &C());
  EXPECT_TRUE(F->IsServing(C()));
}

TEST_F(TrendLineFTest, SelectingAWatchLineShowsItsTabAndSubKind) {
  Put({0, 1});
  F->lstTrLine->setCurrentRow(1);
  // The click handler is called directly with the row, so the checks below rest on it and not on
  // mouse events.
  F->ListClick(1, false);
  EXPECT_EQ(C().TrLineIdx, 1);
  // The tab index equals the drawing's kind: row 1 holds kind 1, so tab 1 comes up.
  EXPECT_EQ(F->pgcStyle->currentIndex(), 1);
  EXPECT_EQ(F->cmbStyle_->currentText(), "上抜監視");
  EXPECT_EQ(C().WorkLine.Style_, 2);
}

TEST_F(TrendLineFTest, UncheckingHidesAtOnceAndSavesNothing) {
  Put({1, 4});
  // Put must leave nothing unsaved, or the later checks could not tell whether the check box had
  // marked the drawings as changed.
  ASSERT_FALSE(C().LinChanged);
  F->lstTrLine->item(0)->setCheckState(Qt::Unchecked);  // the check box's click
  EXPECT_FALSE(C().TrLines[0].Visi);
  EXPECT_TRUE(C().TrLines[1].Visi);
  EXPECT_FALSE(C().LinChanged);
  // A false result means there was nothing to store, in keeping with the flag that stayed down.
  EXPECT_FALSE(C().MemToCdsLin(false));
  F->CheckAll(true);
  EXPECT_TRUE(C().TrLines[0].Visi);
}

TEST_F(TrendLineFTest, DeleteChoices) {
  // Choice 0 removes a single drawing and choice 9 all of them. Choices 1, 2, 5 and 6 remove every
  // drawing whose kind is one less than the choice, so 5 takes kind 4 out of {0, 1, 1, 4, 5} and
  // leaves {0, 1, 1, 5}.
  const struct {
    const char* Name;
    int Choice;
    int Selected;
    std::vector<int> Left;
  } rows[] = {
      {"one drawing without a selection takes the last", 0, -1, {0, 1, 1, 4}},
      {"one drawing takes the selected", 0, 1, {0, 1, 4, 5}},
      {"every memo", 1, -1, {1, 1, 4, 5}},
      {"every straight line", 2, -1, {0, 4, 5}},
      {"every pentagon", 5, -1, {0, 1, 1, 5}},
      {"every channel", 6, -1, {0, 1, 1, 4}},
      {"every drawing", 9, -1, {}},
  };
  for (const auto& r : rows) {
    // Put adds to what is there, so the remains of the row before must go first.
    C().TrLines.clear();
    Put({0, 1, 1, 4, 5});
    // This has to follow Put, which clears the selection. In the second row index 1 is the first
    // of the two straight lines.
    C().SetSelLine(r.Selected);
    F->cmbDelTrStyle->setCurrentIndex(r.Choice);
    F->DeleteClick();
    EXPECT_EQ(Styles(), r.Left) << r.Name;
    // No selection is left after a delete, whichever choice was made, so no index points at a
    // drawing that has moved or gone.
    EXPECT_EQ(C().TrLineIdx, -1) << r.Name;
    EXPECT_EQ(F->lstTrLine->count(), int(r.Left.size())) << r.Name;
  }
}

TEST_F(TrendLineFTest, EmptyListRemovesTheDrawingFile) {
  Put({1});
  // Storing the drawing has already written its file, so its absence further down is the work of
  // the delete.
  ASSERT_TRUE(QFileInfo::exists(C().GetLinFileName()));
  F->cmbDelTrStyle->setCurrentIndex(0);
  F->DeleteClick();
  EXPECT_TRUE(C().TrLines.empty());
  EXPECT_FALSE(QFileInfo::exists(C().GetLinFileName()));
  // Nothing left: another delete only beeps.
  F->DeleteClick();
  // Exactly one beep also shows that the first delete, which had a drawing to take, was silent.
  EXPECT_EQ(L->View.Beeps, 1);
}

TEST_F(TrendLineFTest, AggregatedCandlesKeepTheCandlePens) {
  Put({7});
  // The recorder must be in place before the clicks, since each refused change shows a message.
  TMessages m;
  F->pgcStyle->setCurrentIndex(7);
  // The style table is shared by the whole program, so its values are copied before the clicks and
  // compared afterwards.
  const int width = TrLineStyles[7].Width, color = TrLineStyles[7].Color;
  F->WidthClick(3);
  F->ColorClick(9);
  ASSERT_EQ(m.Messages.size(), 2);
  EXPECT_EQ(m.Messages[0], "集合足は[ローソク足]と同じ線種です\r\nここで変更出来ません");
  EXPECT_EQ(m.Messages[1], "集合足は[ローソク足]と同じ線色です\r\nここで変更出来ません");
  EXPECT_EQ(TrLineStyles[7].Width, width);
  EXPECT_EQ(TrLineStyles[7].Color, color);
}

TEST_F(TrendLineFTest, FibonacciFanTabShowsTheEndDateReadOnlyMemo) {
  Put({1});
  F->pgcStyle->setCurrentIndex(5);
  F->cmbDiv->setCurrentIndex(0);
  // isVisibleTo asks whether the field would show with the strip, so the answer does not depend on
  // the strip's own window being on screen.
  EXPECT_FALSE(F->EdDtE->isVisibleTo(F.get()));
  F->cmbDiv->setCurrentIndex(6);
  EXPECT_TRUE(F->EdDtE->isVisibleTo(F.get()));
  EXPECT_TRUE(F->cstStart->isVisibleTo(F.get()));
  EXPECT_TRUE(F->TxtM->isReadOnly());
  // The tab gives the kind and the box's index the sub kind, so tab 5 with choice 6 reaches the
  // work drawing as 5 and 6.
  EXPECT_EQ(C().WorkLine.Style, 5);
  EXPECT_EQ(C().WorkLine.Style_, 6);
}

TEST_F(TrendLineFTest, AnEditKeepsPricesFinerThanTheirDisplay) {
  Put({1});
  // The price is written straight into the stored drawing, with more decimals than the field
  // displays.
  C().TrLines[0].StVal = Currency(926.985);
  F->lstTrLine->setCurrentRow(0);
  F->ListClick(0, false);
  // Ticking the box writes the whole drawing back. The prices must then come from the stored
  // values and not from the rounded text in the fields.
  F->chkLSide->setChecked(true);
  ASSERT_EQ(C().TrLines.size(), 1u);
  EXPECT_TRUE(C().TrLines[0].LSide);
  EXPECT_EQ(C().TrLines[0].StVal, Currency(926.985)) << "shown rounded, never written rounded";
  EXPECT_EQ(C().TrLines[0].EdVal, Currency(150));
}

TEST_F(TrendLineFTest, AChartWhoseWidgetWentIsNoLongerServed) {
  // Created with new because the test has to destroy the widget while the strip still serves its
  // chart.
  auto* w = new TChartAWidget;
  w->ChartA().Code = "7203";
  F->SetChart(&w->ChartA());
  EXPECT_EQ(F->Served(), &w->ChartA());
  delete w;
  EXPECT_EQ(F->Served(), nullptr);
  // With no chart to serve, filling and deleting must both do nothing, leaving an empty list.
  F->FillLineList(true, nullptr);
  F->DeleteClick();
  EXPECT_EQ(F->lstTrLine->count(), 0);
}

TEST(TrLineTxtF, LinesJoinWithLineBreaksAndEscKeepsThem) {
  TTrLineTxtF box;
  box.show();
  // The edit separates lines with a bare line feed; GetText hands them out with carriage return
  // and line feed.
  box.TxtM->setPlainText(QStringLiteral("上値抵抗\n決算前"));
  QTest::keyClick(box.TxtM, Qt::Key_Escape);
  QString text;
  box.GetText(text);
  EXPECT_EQ(text, "上値抵抗\r\n決算前");
}

TEST(TrLineTxtF, BoxStaysOnTheScreen) {
  const QRect work(0, 0, 1600, 1000);
  // The box starts 60 left of the point: 500 - 60 = 440. A left edge of 20 - 60 = -40 is raised to
  // 0, and 1590 - 60 = 1530 is lowered to 1600 - 329 = 1271 so that the box's width of 329 still
  // fits.
  EXPECT_EQ(MemoBoxPos(QPoint(500, 300), 60, 329, work), QPoint(440, 300));
  EXPECT_EQ(MemoBoxPos(QPoint(20, 300), 60, 329, work), QPoint(0, 300));
  EXPECT_EQ(MemoBoxPos(QPoint(1590, 300), 60, 329, work), QPoint(1271, 300));
}

}  // namespace

// With no drawing chosen the strip shows blank dates and prices, not day 0
// ("1899/12/30") and 0.0000; a chosen drawing shows its own values.
TEST_F(TrendLineFTest, NoChosenDrawingShowsBlanks) {
  Put({1});
  // Preparing a new drawing drops the selection, although one stored drawing is still in the list.
  F->NewDrawingSetup(1, 0, true);
  ASSERT_EQ(C().TrLineIdx, -1);
  for (const QAbstractSpinBox* e :
       std::initializer_list<const QAbstractSpinBox*>{F->StDtE, F->EdDtE, F->StValE, F->EdValE, F->MotoE})
    EXPECT_TRUE(e->text().trimmed().isEmpty()) << e->objectName().toStdString() << ": " << e->text().toStdString();
  F->lstTrLine->setCurrentRow(0);
  F->ListClick(0, false);
  EXPECT_FALSE(F->StDtE->text().trimmed().isEmpty());
  // 120 is the start price given by Put; comparing just the beginning leaves the number of
  // decimals open.
  EXPECT_TRUE(F->StValE->text().startsWith(QStringLiteral("120"))) << F->StValE->text().toStdString();
}
