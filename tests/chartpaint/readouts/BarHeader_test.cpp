// The bar read-out header: the four forms by the room, the change only in
// the wide forms and with a previous close, the permitted price range by
// market and bar kind, and the high-low box of wide charts.

#include "chartpaint/readouts/BarHeader.h"

#include <algorithm>

#include "PaintFixture.h"
#include "datastore/market/PriceRules.h"

namespace {

// Checks the header line above the chart, first as text and then as drawn. BuildHeaderText is
// called directly with a made-up fit test, while the fixture tests paint a chart of 1000 x 400 and
// look for logged texts by their first characters to compare wording, position and colour. Paint()
// adds to Texts, so a test that paints again clears the log first and looks its texts up anew.
// Expected prices are formatted by the painter itself.
class BarHeaderTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
    Painting->TextLog = &Texts;
    Chart.SijoKbn = 1;
    // Room left of the centred prices for the price range.
    Chart.SetSize(1000, 400);
    // The chart rectangle and the axes take the new size here, and the image below gets the same
    // size so that the whole chart fits on it.
    Chart.UpdateLayout();
    Image = QImage(1000, 400, QImage::Format_RGB32);
  }
  // Returns the first match in drawing order, or null. The pointer leads into Texts and is void
  // after the next clear() or Paint().
  const TPaintText* Starting(const QString& t) const {
    const auto it =
        std::find_if(Texts.begin(), Texts.end(), [&t](const TPaintText& p) { return p.Text.startsWith(t); });
    return it == Texts.end() ? nullptr : &*it;
  }
  QString Price(Currency v) const {
    QString s;
    Painting->PriceToStr(0, false, s, v);
    return s;
  }

  std::unique_ptr<TChartPainting> Painting;
  std::vector<TPaintText> Texts;
};

}  // namespace

TEST(BuildHeaderText, FallsBackThroughFourFormsByWidth) {
  const QString o = QStringLiteral("128"), h = QStringLiteral("132"), l = QStringLiteral("126"),
                c = QStringLiteral("129");
  const QString f0 = QStringLiteral("[始値] 128　[高値] 132　[安値] 126　[終値] 129　");
  const QString f1 = QStringLiteral("[始] 128 [高] 132 [安] 126 [終] 129 ");
  const QString f2 = QStringLiteral("[始]128 [高]132 [安]126 [終]129");
  const QString f3 = QStringLiteral("128/ 132/ 126/ 129");
  const QString change = QStringLiteral("[+1] +0.78 %");
  const struct {
    const char* Name;
    int Room;  // characters that fit
    int Form;
    QString Main, Change;
  } rows[] = {
      {"wide: units and full-width blanks", 200, 0, f0, change},
      {"less room: no units", int((f1 + change).size()), 1, f1, change},
      {"narrow: bracketed, no change", int(f2.size()), 2, f2, {}},
      {"narrowest: the bare prices even when they do not fit", 5, 3, f3, {}},
  };
  // Room is compared with the length in characters. The first form with the change has 48 and the
  // second 44, so a room of 44 just takes the second; 27 just takes the third without the change;
  // 5 is less than the 18 of the last form, which is used all the same.
  for (const auto& r : rows) {
    const THeaderText t = BuildHeaderText(o, h, l, c, true, QStringLiteral("+1"), QStringLiteral("+0.78 %"),
                                          [&r](const QString& s) { return s.size() <= r.Room; });
    EXPECT_EQ(t.Form, r.Form) << r.Name;
    EXPECT_EQ(t.Main, r.Main) << r.Name;
    EXPECT_EQ(t.Change, r.Change) << r.Name;
  }
  const THeaderText none = BuildHeaderText(o, h, l, c, false, {}, {}, [](const QString&) { return true; });
  EXPECT_TRUE(none.Change.isEmpty()) << "no previous close: no change text";
}

TEST_F(BarHeaderTest, PriceRangeByMarketAndBarKind) {
  // The permitted move belongs to the previous close of 128, and the range spans it evenly to both
  // sides.
  const int w = GetNehabaSeigen(Currency(128));
  const QString range = QStringLiteral("[値幅] %1～%2").arg(Price(Currency(128 - w)), Price(Currency(128 + w)));
  const struct {
    const char* Name;
    TChartStyle Style;
    uint8_t Market;
    Currency PrevClose;
    bool Shown;
  } rows[] = {
      {"a daily chart of a Japanese stock", chtDay, 1, Currency(128), true},
      {"a weekly chart shows none", chtWeek, 1, Currency(128), false},
      {"another market shows none", chtDay, 3, Currency(128), false},
      {"without a previous close none", chtDay, 1, Currency(), false},
  };
  for (const auto& r : rows) {
    Chart.Style = r.Style;
    Chart.SijoKbn = r.Market;
    // Bar 28 supplies the previous close of the bar read out. An empty value stands for none and
    // takes away both the range and the change.
    Chart.Datas[28].Ed = r.PrevClose;
    Texts.clear();
    Paint();
    const TPaintText* t = Starting(QStringLiteral("[値幅]"));
    EXPECT_EQ(t != nullptr, r.Shown) << r.Name;
    if (t) {
      EXPECT_EQ(t->Text, range) << r.Name;
      EXPECT_EQ(t->At.x(), Chart.ChartRect().left() + 2) << r.Name;
      EXPECT_EQ(t->At.y(), Chart.ChartRect().top() - Painting->GetTextH() - 1) << r.Name;
    }
    // The change text depends on the previous close alone, so it also appears in the weekly row
    // and the other market's row, where the range is missing.
    const bool change = Starting(QStringLiteral("[+")) != nullptr;
    EXPECT_EQ(change, r.PrevClose > Currency()) << r.Name << ": the change text";
  }
}

TEST_F(BarHeaderTest, MainTextCentredOverTheTimeAxisWithTheChangeInItsSignColour) {
  Paint();
  const TPaintText* main = Starting(QStringLiteral("[始"));
  ASSERT_TRUE(main);
  const TPaintText* change = Starting(QStringLiteral("[+"));
  ASSERT_TRUE(change);
  TChartCanvas& c = Chart.Canvas();
  // Both texts are centred as one block. With an axis of 800 px and a total of 300 the main text
  // starts 250 px in, and the change follows without a gap.
  const int total = c.TextWidth(main->Text) + c.TextWidth(change->Text);
  const TChartAxis* axis = Chart.BottomAxis();
  EXPECT_EQ(main->At.x(), axis->IStartPos() + (axis->IAxisSize() - total) / 2);
  EXPECT_EQ(change->At.x(), main->At.x() + c.TextWidth(main->Text));
  EXPECT_EQ(change->Color, LinePens[302].Color);
  EXPECT_EQ(main->Color, clBlack);
}

TEST_F(BarHeaderTest, HighLowBoxOnWideCharts) {
  Paint();
  const int right = Chart.ChartRect().left() + Chart.ChartRect().width();
  const TPaintText* cap = Starting(QStringLiteral("[高安]"));
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->At.x(), right - 29);
  // The 6 is the bar's high less its low, the 1 its close less its open.
  const TPaintText* text = Starting(QStringLiteral("6　[終始] 1"));
  ASSERT_TRUE(text);
  // The offset uses the caption's width without its brackets, plus 12 px.
  EXPECT_EQ(text->At.x(), right - 29 + Chart.Canvas().TextWidth(QStringLiteral("高安")) + 12);
  // A Hong Kong code stands 17 pixels in.
  Chart.Code = QStringLiteral("0700.HK");
  Texts.clear();
  Paint();
  cap = Starting(QStringLiteral("[高安]"));
  ASSERT_TRUE(cap);
  EXPECT_EQ(cap->At.x(), right - 17);
}
