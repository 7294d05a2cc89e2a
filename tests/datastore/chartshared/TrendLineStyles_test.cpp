/*
 * Checks how a drawn trend line and the shared style table exchange settings. TrLineToCommon
 * stores a line's style under its kind and makes that kind current in TrStyle; CommonToTrLine goes
 * the other way and gives a line the current kind's style. InitTrLine sets a line to its kind's
 * defaults. The table and TrStyle are globals, so the fixture resets them around each test.
 */
#include "datastore/chartshared/TrendLineStyles.h"

#include <gtest/gtest.h>

#include <QDir>

#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "platform/TextCodec.h"

namespace {

class TrendLineStyles : public ::testing::Test {
 protected:
  // Reset on both sides because tests leave odd values behind, such as TrStyle = 9, which would
  // make a later CommonToTrLine refuse its work.
  void SetUp() override { InitTrLineStyles(); }
  void TearDown() override { InitTrLineStyles(); }

  // Every error log written so far, joined.
  QString Logs() const {
    QString all;
    // The logs are Shift-JIS bytes and are decoded before joining, so the tests can search them as
    // QString text.
    for (int n = 0; n < 10; ++n) all += FromSjis(ReadFileBytes(ErrorLogName(n)));
    return all;
  }

  TScopedProgramFolder Folder;
};

// The values differ from the defaults InitTrLine writes (colour 4, width 3, dates and text set),
// so a field that was not reset shows up.
TTrLine DrawnLine() {
  TTrLine l;
  l.Chart = 2;
  l.Axis = 3;
  l.Style = 2;
  l.Style_ = 1;
  l.DspId = 9;
  l.Color = 4;
  l.Width = 3;
  l.StDt = 45000;
  l.EdDt = 45010;
  l.StVal = Currency(100);
  l.EdVal = Currency(120);
  l.Txt = QStringLiteral("抵抗線");
  return l;
}

bool SameLine(const TTrLine& a, const TTrLine& b) {
  return a.Chart == b.Chart && a.Axis == b.Axis && a.Style == b.Style && a.Style_ == b.Style_ && a.DspId == b.DspId &&
         a.Visi == b.Visi && a.Color == b.Color && a.Width == b.Width && a.LSide == b.LSide && a.RSide == b.RSide &&
         a.Stand == b.Stand && a.TrCnt == b.TrCnt && a.TrVal == b.TrVal && a.TrDk == b.TrDk && a.StDt == b.StDt &&
         a.EdDt == b.EdDt && a.StVal == b.StVal && a.EdVal == b.EdVal && a.Txt == b.Txt;
}

}  // namespace

TEST_F(TrendLineStyles, BuiltInValues) {
  EXPECT_EQ(TrStyle, 1);
  EXPECT_TRUE(DelTrDlg);
  EXPECT_FALSE(DspTrUpDn);
  EXPECT_EQ(FunUDBeep, 3);
  for (int k = 0; k < TrLineStyleCount; ++k) {
    EXPECT_EQ(TrLineStyles[size_t(k)].Width, 1);
    EXPECT_EQ(TrLineStyles[size_t(k)].Color, 0);
    EXPECT_EQ(TrLineStyles[size_t(k)].Style_, k == 5 ? 5 : 0);
    EXPECT_FALSE(TrLineStyles[size_t(k)].Stand);
  }
}

TEST_F(TrendLineStyles, IsTrLineArrow) {
  // Kind 6 is an arrow even with sub-kind 0. Kind 5 is one at 4 and 6 but not at 3 or 7, and
  // sub-kind 5 alone does not make kind 1 an arrow.
  struct {
    int Kind, Sub;
    bool Arrow;
  } cases[] = {{6, 0, true}, {5, 4, true}, {5, 6, true}, {5, 3, false}, {5, 7, false}, {1, 5, false}, {0, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(IsTrLineArrow(c.Kind, c.Sub), c.Arrow) << c.Kind << "," << c.Sub;
}

TEST_F(TrendLineStyles, InitTrLine) {
  TTrLine l = DrawnLine();
  InitTrLine(5, 5, l);
  EXPECT_EQ(l.Style, 5);
  EXPECT_EQ(l.Style_, 5);
  EXPECT_EQ(l.Color, 15);
  EXPECT_TRUE(l.Visi);
  EXPECT_EQ(l.Width, 1);
  EXPECT_EQ(l.StDt, 0);
  EXPECT_EQ(l.EdVal, Currency());
  EXPECT_TRUE(l.Txt.isEmpty());
  EXPECT_EQ(l.Chart, 2);  // chart, axis and display id stay
  EXPECT_EQ(l.Axis, 3);
  EXPECT_EQ(l.DspId, 9);

  InitTrLine(5, 0, l);
  EXPECT_EQ(l.Style_, 0);
  EXPECT_EQ(l.Color, 0);

  // Kind 1 has no use for the sub-kind passed in: 3 goes in and Style_ ends as 0.
  InitTrLine(1, 3, l);
  EXPECT_EQ(l.Style_, 0);
  EXPECT_TRUE(l.TrCnt && l.TrVal && l.TrDk);
  EXPECT_FALSE(l.Stand);

  InitTrLine(4, 0, l);
  EXPECT_TRUE(l.Stand);
  EXPECT_FALSE(l.TrCnt || l.TrVal || l.TrDk);

  InitTrLine(6, 0, l);
  EXPECT_EQ(l.Color, 15);
}

TEST_F(TrendLineStyles, CommonRoundTrip) {
  TTrLine drawn = DrawnLine();
  drawn.Style = 3;
  drawn.RSide = true;
  drawn.TrVal = true;
  drawn.Visi = false;
  TrLineToCommon(drawn);
  EXPECT_EQ(TrStyle, 3);
  EXPECT_EQ(TrLineStyles[3].Color, 4);
  EXPECT_EQ(TrLineStyles[3].Width, 3);
  EXPECT_TRUE(TrLineStyles[3].RSide);

  TTrLine fresh = DrawnLine();
  // Differs from the stored kind, so the 3 expected below can only have come from TrStyle.
  fresh.Style = 0;
  CommonToTrLine(fresh, false);
  EXPECT_EQ(fresh.Style, 3);
  EXPECT_EQ(fresh.Style_, 1);
  EXPECT_TRUE(fresh.Visi);  // a new drawing is shown whatever the style says
  EXPECT_EQ(fresh.Color, 4);
  EXPECT_EQ(fresh.Width, 3);
  EXPECT_TRUE(fresh.RSide && fresh.TrVal);
  EXPECT_EQ(fresh.StVal, Currency(100));  // kept without Reset

  CommonToTrLine(fresh, true);
  EXPECT_EQ(fresh.Axis, 0);
  EXPECT_EQ(fresh.StDt, 0);
  EXPECT_EQ(fresh.EdDt, 0);
  EXPECT_EQ(fresh.StVal, Currency());
  EXPECT_EQ(fresh.EdVal, Currency());
  EXPECT_TRUE(fresh.Txt.isEmpty());
  EXPECT_EQ(fresh.Chart, 2);
}

TEST_F(TrendLineStyles, ChannelSubKindChangeTakesItsOwnColour) {
  TrStyle = 5;
  TrLineStyles[5].Style_ = 5;  // an arrow sub-kind
  TrLineStyles[5].Color = 7;
  TTrLine l = DrawnLine();
  // Sub-kind 1 differs from the table's 5, so the line takes the arrow colour 15 and not the
  // table's 7.
  l.Style_ = 1;
  CommonToTrLine(l, false);
  EXPECT_EQ(l.Style_, 5);
  EXPECT_EQ(l.Color, 15);

  TrLineStyles[5].Style_ = 2;  // not an arrow
  CommonToTrLine(l, false);
  EXPECT_EQ(l.Color, 0);

  CommonToTrLine(l, false);  // sub-kind unchanged: the style's colour
  EXPECT_EQ(l.Color, 7);
}

TEST_F(TrendLineStyles, OutOfRangeKindIsLoggedAndChangesNothing) {
  TrStyle = 9;
  const TTrLine before = DrawnLine();
  TTrLine l = before;
  // Reset is true, yet dates, values and text must survive: the range check comes before any
  // clearing.
  CommonToTrLine(l, true);
  EXPECT_TRUE(SameLine(l, before));
  EXPECT_EQ(TrStyle, 9);
  EXPECT_TRUE(Logs().contains(QStringLiteral("TrStyle = 9"))) << Logs().toStdString();
  EXPECT_TRUE(Logs().contains(QStringLiteral("CommonToTrLine")));

  TrStyle = 1;
  const auto styles = TrLineStyles;
  TTrLine bad = DrawnLine();
  bad.Style = -1;
  TrLineToCommon(bad);
  EXPECT_EQ(TrStyle, 1);
  for (int k = 0; k < TrLineStyleCount; ++k) EXPECT_TRUE(SameLine(TrLineStyles[size_t(k)], styles[size_t(k)]));
  EXPECT_TRUE(Logs().contains(QStringLiteral("ATrLine.Style = -1")));
  EXPECT_TRUE(Logs().contains(QStringLiteral("TrLineToCommon")));
}
