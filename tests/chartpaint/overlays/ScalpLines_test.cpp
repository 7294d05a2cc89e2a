// The scalping lines on the fixture chart: the latest signal at or before
// the cursor bar with its entry and stop tags, the stop of the open
// position nearest the cursor, and nothing before the first signal.

#include <algorithm>

#include "PaintFixture.h"

namespace {

class ScalpLinesTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    Show(chiScal);
    Chart.GetParam().ScalD2 = true;
    Chart.GetParam().Scalp = 3;
    Signal(14, false, 124, 127);  // an earlier sell
    Signal(20, true, 120, 115);   // the buy that reverses it
    Chart.Datas[20].X().ScalSt = 12;
    for (int j = 21; j <= 24; ++j) {
      Chart.Datas[size_t(j)].X().ScalMk = 'k';
      Chart.Datas[size_t(j)].X().ScalStop = Currency(110 + j - 20);
    }
  }
  void Signal(int ABar, bool ABuy, double APrice, double AStop) {
    TData& d = Chart.Datas[size_t(ABar)];
    d.S().SimFlags[ABuy ? smScalk : smScalu] = true;
    d.X().ScalMk = ABuy ? 'K' : 'U';
    d.X().ScalPr = Currency(APrice);
    d.X().ScalStop = Currency(AStop);
  }
  QStringList Tags(int ACursor) {
    Chart.CursorIdx = ACursor;
    Texts.clear();
    Paint();
    QStringList t;
    for (const TPaintText& p : Texts)
      if (p.Text.contains(QStringLiteral("買")) || p.Text.contains(QStringLiteral("売")) ||
          p.Text.contains(QStringLiteral("損切")))
        t << p.Text.simplified();
    // Both passes of a paint draw the lines.
    t.removeDuplicates();
    return t;
  }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

TEST_F(ScalpLinesTest, TheLatestSignalAtOrBeforeTheCursorIsMarked) {
  struct TCase {
    const char* Name;
    int Cursor;
    QStringList Tags;
  } cases[] = {
      {"before any signal", 12, {}},
      {"on the sell", 14, {"売り 124", "損切 127"}},
      {"between the signals", 18, {"売り 124", "損切 127"}},
      {"on the reversing buy", 20, {"買転 120", "損切 115"}},
      {"the open position's stop nearest the cursor", 23, {"買転 120", "損切 113"}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    EXPECT_EQ(Tags(k.Cursor), k.Tags);
  }
}

TEST_F(ScalpLinesTest, NothingWithoutTheOption) {
  Chart.GetParam().ScalD2 = false;
  EXPECT_TRUE(Tags(25).isEmpty());
}

}  // namespace
