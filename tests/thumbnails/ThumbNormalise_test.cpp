// The rescaling of lower-pane values over the shown rows of a thumbnail
// chart, and the count of session starts among shown minute bars.

#include "ThumbFixture.h"
#include "components/numbers/Dates.h"
#include "thumbnails/ThumbPass.h"

namespace {

// Feeds single values and hand-set extremes to TThumbPass::Normalise and checks what the rows hold
// afterwards. The pass is built over the rows and the input first, and both are changed later, so
// these tests rely on it reading them live. Extremes and the volume flag are put straight into the
// pass, which keeps the results small enough to work out by hand. Separate tests cover the candle
// windows and the session count.
struct TNormCase {
  const char* Name;
  // The volume flag is handed over apart from the pass; the loop copies it to pass.Range.HasDk
  // afterwards. The lambdas must capture nothing, or they would not convert to this plain function
  // pointer.
  void (*Set)(TDataRowB& r, TThumbPassIn& in, TThumbExtremes& e, bool& hasDk);
  Currency TDataRowB::*Slot;
  Currency Want;
};

TEST(ThumbNormalise, EachRescaledSlot) {
  const TNormCase cases[] = {
      {"MacdInPercentOfTheMean",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes&, bool&) {
         // 2 / 1000 x 100 = 0.2.
         in.Items.Include(chiMACD);
         r.Macd = Currency(2);
         r.MacdMd = Currency(1000);
       },
       &TDataRowB::Macd, Currency(0.2)},
      {"MacdQuotientRoundsBeforeTheHundred",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes&, bool&) {
         // 1 / 3 is held as 0.3333 before the factor of 100, giving 33.33; multiplying first would
         // give 33.3333.
         in.Items.Include(chiMACD);
         r.MacdHist = Currency(1);
         r.MacdMd = Currency(3);
       },
       &TDataRowB::MacdHist, Currency(33.33)},
      {"MacdWithoutItsItemStays",
       [](TDataRowB& r, TThumbPassIn&, TThumbExtremes&, bool&) {
         // No item is included, so the value stays in price units although its mean is there to
         // divide by.
         r.MacdSig = Currency(2);
         r.MacdMd = Currency(1000);
       },
       &TDataRowB::MacdSig, Currency(2)},
      {"MacdKeepsPriceUnitsInItsPriceForm",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes&, bool&) {
         in.Items.Include(chiMACD);
         r.MacdU = Currency(2);
         r.MacdMd = Currency(1000);
       },
       &TDataRowB::MacdU, Currency(2)},
      {"AtrPlain",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes&, bool&) {
         // Atr is the source and AtrV the result; with AtrD left at its default the value passes
         // over unscaled.
         in.Items.Include(chiAtr);
         r.Atr = Currency(15);
       },
       &TDataRowB::AtrV, Currency(15)},
      {"AtrInItsRange",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes& e, bool&) {
         // (15 - 10) / (30 - 10) is a quarter of the range, so 25.
         in.Items.Include(chiAtr);
         in.Param.AtrD = 1;
         e.AtrMin = Currency(10);
         e.AtrMax = Currency(30);
         r.Atr = Currency(15);
       },
       &TDataRowB::AtrV, Currency(25)},
      {"AtrAgainstItsAverage",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes&, bool&) {
         // 15 / 60 gives 25 percent; no extremes are needed in this form.
         in.Items.Include(chiAtr);
         in.Param.AtrD = 2;
         r.Atr = Currency(15);
         r.AtrMa = Currency(60);
       },
       &TDataRowB::AtrV, Currency(25)},
      {"VectorOfItsLargest",
       [](TDataRowB& r, TThumbPassIn&, TThumbExtremes& e, bool&) {
         // -5 / 50 gives -10, so the sign survives. No item is included, so this rescaling does
         // not depend on one.
         e.VecMax = Currency(50);
         r.VecMa = Currency(-5);
       },
       &TDataRowB::VecMa, Currency(-10)},
      {"ElderOfItsAverage",
       [](TDataRowB& r, TThumbPassIn&, TThumbExtremes&, bool&) {
         r.EldMa = Currency(200);
         r.EldBear = Currency(-4);
       },
       &TDataRowB::EldBear, Currency(-2)},
      {"ObvInItsRange",
       [](TDataRowB& r, TThumbPassIn&, TThumbExtremes& e, bool&) {
         // (100 + 100) / (300 + 100) is the middle of the range, so 50.
         e.ObvMin = Currency(-100);
         e.ObvMax = Currency(300);
         r.Obv = Currency(100);
       },
       &TDataRowB::Obv, Currency(50)},
      {"ObvWithoutARangeIsZero", [](TDataRowB& r, TThumbPassIn&, TThumbExtremes&, bool&) { r.ObvMa2 = Currency(100); },
       &TDataRowB::ObvMa2, Currency()},
      {"ForceOfItsLargest",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes& e, bool& hasDk) {
         // Both the item and the volume flag are needed here: 10 / 40 gives 25.
         in.Items.Include(chiFo);
         hasDk = true;
         e.FoMax = Currency(40);
         r.Fo1 = Currency(10);
       },
       &TDataRowB::Fo1, Currency(25)},
      {"ForceNeedsVolume",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes& e, bool&) {
         // hasDk stays false, so the value is left at 10 instead of becoming 25.
         in.Items.Include(chiFo);
         e.FoMax = Currency(40);
         r.Fo2 = Currency(10);
       },
       &TDataRowB::Fo2, Currency(10)},
      {"AccumulationFromMinus100To100",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes& e, bool& hasDk) {
         // With 0 as the lowest value, 25 is halfway to 50, and the scale from -100 to 100 puts
         // the middle at 0.
         in.Items.Include(chiAd);
         hasDk = true;
         e.AdMax = Currency(50);
         r.AdMa1 = Currency(25);
       },
       &TDataRowB::AdMa1, Currency()},
      {"WilliamsAdAtItsLowest",
       [](TDataRowB& r, TThumbPassIn& in, TThumbExtremes& e, bool&) {
         in.Items.Include(chiWAD);
         e.WadMin = Currency(-10);
         e.WadMax = Currency(10);
         r.WadMa1 = Currency(-10);
       },
       &TDataRowB::WadMa1, Currency(-100)},
      {"WilliamsAdWithoutItsItemStays",
       [](TDataRowB& r, TThumbPassIn&, TThumbExtremes& e, bool&) {
         // With the item included, 5 would become 50: three quarters of the way from -10 to 10.
         e.WadMin = Currency(-10);
         e.WadMax = Currency(10);
         r.WadMa2 = Currency(5);
       },
       &TDataRowB::WadMa2, Currency(5)},
  };
  for (const TNormCase& c : cases) {
    TDatas_ rows(3);
    TThumbPassIn in;
    in.StartIndex = 1;
    in.LastIndex = 2;
    TThumbPass pass(rows, in);
    bool hasDk = false;
    // Set has to follow the construction of the pass, since it writes into pass.Ext as well as
    // into the row and the input.
    c.Set(rows[2], in, pass.Ext, hasDk);
    pass.Range.HasDk = hasDk;
    rows[0] = rows[2];  // a row before the shown ones keeps its values
    const Currency set = rows[0].*c.Slot;
    pass.Normalise();
    EXPECT_EQ(rows[2].*c.Slot, c.Want) << c.Name;
    EXPECT_EQ(rows[0].*c.Slot, set) << c.Name << ": not shown";
  }
}

// Each window is divided by its own largest value: 2 / 8 gives 25 in window 2. Window 5 has none,
// and its difference becomes zero instead of being divided by zero or left at 2.
TEST(ThumbNormalise, CandleDifferencesOfEachWindow) {
  TDatas_ rows(1);
  TThumbPassIn in;
  in.LastIndex = 0;
  TThumbPass pass(rows, in);
  pass.Ext.CaMax[2] = Currency(8);
  rows[0].CanAv[2].CaDif = Currency(2);
  rows[0].CanAv[5].CaDif = Currency(2);  // its window has no largest value
  pass.Normalise();
  EXPECT_EQ(rows[0].CanAv[2].CaDif, Currency(25));
  EXPECT_EQ(rows[0].CanAv[5].CaDif, Currency());
}

// The market's session hours are settings: the fixture holds them at their
// defaults.
using ThumbSessionsTest = ThumbFixture;

// The one start counted is the step from row 1 to row 2, where 6/23 gives way to 9:00 on 6/24; the
// first shown row, at 9:30, adds none. The same pass runs twice, and MinuteBars alone changes in
// between.
TEST_F(ThumbSessionsTest, SessionStartsAmongShownMinuteBars) {
  const TDateTime day1 = EncodeDate(2025, 6, 23), day2 = EncodeDate(2025, 6, 24);
  TDatas_ rows(4);
  rows[0].Dt = day1 + 9.5 / 24;
  rows[1].Dt = day1 + 10.0 / 24;
  rows[2].Dt = day2 + 9.0 / 24;
  rows[3].Dt = day2 + 9.5 / 24;
  TThumbPassIn in;
  in.Code = QStringLiteral("7203");
  in.LastIndex = 3;
  TThumbPass pass(rows, in);
  pass.Normalise();
  EXPECT_EQ(pass.Sessions, 0) << "day bars count none";
  in.MinuteBars = true;
  pass.Normalise();
  EXPECT_EQ(pass.Sessions, 1);
}

}  // namespace
