// The items line of the price pane: which names, in which order, the
// averages' names once.

#include "chartpaint/legends/ItemsLine.h"

#include <gtest/gtest.h>

#include "PaintFixture.h"

namespace {

// LineOf covers the composed text without painting; the last test paints and looks for the line in
// the text log.
class ItemsLine : public PaintTest {
 protected:
  QString LineOf(std::initializer_list<TChtItem> AItems) {
    TChtItems items;
    for (TChtItem i : AItems) items.Include(i);
    // Replaces the whole shown set, so the cases of one test do not add up.
    Chart.SetChtIndexs(items);
    return BuildItemsLine(Chart);
  }
};

TEST_F(ItemsLine, RowsFollowTheItemOrder) {
  int last = -1;
  for (const TItemsLineRow& r : ItemsLineRows()) {
    // Strictly greater, so a duplicate item fails as well as a misplaced one.
    EXPECT_GT(int(r.Item), last);
    last = int(r.Item);
  }
  EXPECT_EQ(ItemsLineRows().front().Item, chiAv1);
  EXPECT_EQ(ItemsLineRows().back().Item, chiFbPv);
}

TEST_F(ItemsLine, ComposesTheNames) {
  TChartParam& p = Chart.GetParam();
  p.Ave1 = 5, p.Ave2 = 25, p.Ave3 = 75, p.AveB = 13;
  p.Ave4D = 1, p.Ave4D1 = 3;
  p.BoriAD = 1, p.BoriAM = 2, p.BoriBD = 0, p.BoriBM = 7;
  struct TCase {
    std::initializer_list<TChtItem> Items;
    const char* Line;
  } cases[] = {
      {{chiAv1, chiAv1E}, " 5日, Enve"},
      {{chiAv1E}, " 5日Enve"},
      {{chiAv2E, chiAv3, chiAv3HL}, "75日, 25日Enve, HiLow"},  // item order
      {{chiAvZ, chiNB, chiCnv}, ""},
      {{chiAvB, chiAv4, chiHMA}, "13日, DEMA N_Signal , HMA"},
      {{chiBoA, chiBoB}, "Bollinger1(TP)(RMA), Bollinger2"},
      {{chiGann, chiFbPv, chiPFC}, "P&F, FiboPivot, Gann-Angles"},
  };
  // An envelope shown with its average adds just "Enve", while one without it brings the period
  // along, as in "25日Enve". chiAvZ, chiNB and chiCnv add nothing to the line.
  for (const TCase& k : cases) EXPECT_EQ(LineOf(k.Items), QString::fromUtf8(k.Line)) << k.Line;
}

TEST_F(ItemsLine, WrittenAtThePricePanesTopLeftInBothInvocations) {
  // Called for its side effect of setting the shown items; the returned line is not needed.
  LineOf({chiHMA, chiKelt});
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  int n = 0;
  for (const TPaintText& t : log)
    if (t.Text == QStringLiteral("HMA, Keltner")) {
      ++n;
      EXPECT_EQ(t.At, QPoint(Chart.BottomAxis()->IStartPos() + 4, Chart.LeftAxis()->IStartPos() + 3));
      EXPECT_EQ(t.Color, Chart.GetIndexCapC());
    }
  EXPECT_EQ(n, 2);
}

}  // namespace
