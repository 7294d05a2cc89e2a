// The transfer rules without a window: a stand-in for the panel's controls
// (a value per control name) between the records and the rows. A generated
// round trip over every page, then the rules one by one.

#include "indicatorwindow/ParamTransfer.h"

#include <gtest/gtest.h>

#include <QHash>
#include <functional>

#include "ParamSamples.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"

using namespace ParamSamples;

namespace {

// The controls as plain values; a check box and a radio pair hold a Boolean,
// lists their index, edits their number or text.
class TFakeControls : public TBindingControls {
 public:
  // A control that was never written reads as the int 0. std::get throws on a value of another
  // kind, so tests call ShowBindings first to give the controls values of their proper kinds.
  TCtlValue Read(const TParamBinding& row) override { return Values.value(row.Control, 0); }
  void Write(const TParamBinding& row, const TCtlValue& value) override { Values.insert(row.Control, value); }
  // The kind of the literal counts: false is stored as a Boolean and 1 as an int, so the caller
  // must pass the kind that the row expects.
  void Set(const char* control, const TCtlValue& v) { Values.insert(QString::fromLatin1(control), v); }
  TCtlValue Get(const char* control) const { return Values.value(QString::fromLatin1(control), 0); }
  QHash<QString, TCtlValue> Values;
};

// Owns the two records that Rec only refers to. It must outlive the result of Rec, and a later
// change to r.Param is seen through it without building a new one.
struct TRecs {
  TChartParam Param;
  TSimThRec SimThs;
  TTransferRecords Rec(TChartStyle style) { return {Param, SimThs, style}; }
};

}  // namespace

TEST(ParamTransferTest, AGeneratedSetShownAndStoredIntoAnotherEqualsItself) {
  // Both a minute and a daily style are run, because the gap choice is handled differently on
  // each.
  for (TChartStyle style : {chtFun, chtDay}) {
    SCOPED_TRACE(int(style));
    TRecs a, b;
    TTransferRecords ra = a.Rec(style), rb = b.Rec(style);
    FillSample(ra, 1, PlainRow);
    // The target starts with other values, so a row that is skipped in the write-back shows up as
    // a difference instead of passing by chance.
    FillSample(rb, 2, PlainRow);
    if (style != chtFun) a.Param.FunGap = 0;  // shown and kept as 0 off minute bars
    TFakeControls controls;
    ShowBindings(ra, controls);
    // The empty sender means that no control started the change. Rows stored just for their own
    // sender would keep their old value, and PlainRow leaves them out of the comparison.
    StoreBindings(rb, controls, QString());
    for (const TParamBinding& row : ParamBindings()) {
      if (!PlainRow(row)) continue;
      // An exit edit carries the field of the exit mode the set holds.
      const QString key = ShownKey(row, a.Param);
      EXPECT_TRUE(SameField(row, key, ra, rb))
          << row.Control.toStdString() << ": " << FieldText(row, key, ra).toStdString() << " became "
          << FieldText(row, key, rb).toStdString();
    }
  }
}

// Goes through the binding table and picks the rows by rule, so a row added under one of these
// rules is tested as well.
TEST(ParamTransferTest, SenderOnlyCombosKeepTheStoredValueUnlessTheyStartedTheChange) {
  for (const TParamBinding& row : ParamBindings()) {
    const bool senderOnly =
        row.Rule == TBindRule::SenderOnly || row.Rule == TBindRule::SharedAve1D2 || row.Rule == TBindRule::ExCdPlace;
    if (!senderOnly) continue;
    SCOPED_TRACE(row.Control.toStdString());
    TRecs r;
    TTransferRecords rec = r.Rec(chtDay);
    TFakeControls controls;
    ShowBindings(rec, controls);
    // The field is set to 0 after the show and the control to 2 below, so record and control
    // disagree and the stored text tells which of them won.
    SetRowField(row, row.Key, rec, 0);
    controls.Write(row, 2);
    // Ave1E belongs to none of the tested rows, so this is a write-back started elsewhere and the
    // 2 in the combo must be ignored.
    StoreBindings(rec, controls, QStringLiteral("Ave1E"));
    EXPECT_EQ(FieldText(row, row.Key, rec), QStringLiteral("0")) << "another sender";
    const TStoreOutcome out = StoreBindings(rec, controls, row.Control);
    EXPECT_EQ(FieldText(row, row.Key, rec), QStringLiteral("2")) << "its own change";
    // The placement reset is reported just for the ExCdPlace row; the other two rules must leave
    // the flag off.
    EXPECT_EQ(out.ResetExCdPlacement, row.Rule == TBindRule::ExCdPlace);
  }
}

TEST(ParamTransferTest, TheThreeDeviationCombosShowOneField) {
  TRecs r;
  r.Param.Ave1D2 = 0;
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  ShowBindings(rec, controls);
  controls.Set("cmbAve2D2", 1);
  // At this point the first and third combos still hold 0. Without the sender rule one of them
  // could write its 0 over the 1 chosen in the second.
  StoreBindings(rec, controls, QStringLiteral("cmbAve2D2"));
  EXPECT_EQ(r.Param.Ave1D2, 1);
  ShowBindings(rec, controls);
  for (const char* c : {"cmbAve1D2", "cmbAve2D2", "cmbAve3D2"}) EXPECT_EQ(std::get<int>(controls.Get(c)), 1) << c;
}

// One pair of edits serves two pairs of fields: SimShtHk and SimShtHu for the ratio, SimShtVk and
// SimShtVu for the width. ShiftR in the record says which pair is on show.
TEST(ParamTransferTest, PatternThresholdsStayWithTheModeTheyWereTypedIn) {
  TRecs r;
  r.Param.ShiftR = true;
  r.Param.SimShtHk = Currency(12.5);
  r.Param.SimShtHu = Currency(-3.25);
  r.Param.SimShtVk = Currency(400);
  r.Param.SimShtVu = Currency(-250);
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("SimShtkE")), Currency(12.5));
  // The user types a ratio and switches to the value width in one go.
  controls.Set("SimShtkE", Currency(15));
  controls.Set("rdoShiftR", false);
  // The write-back must pick the fields by the mode the record held before this call. Going by the
  // new radio state would put the 15, typed as a ratio, into SimShtVk and lose the 400.
  StoreBindings(rec, controls, QString());
  EXPECT_FALSE(r.Param.ShiftR);
  EXPECT_EQ(r.Param.SimShtHk, Currency(15)) << "typed in the ratio mode";
  EXPECT_EQ(r.Param.SimShtVk, Currency(400)) << "the width pair untouched";
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("SimShtkE")), Currency(400));
  EXPECT_EQ(std::get<Currency>(controls.Get("SimShtuE")), Currency(-250));
}

// The same rule in the other direction: with the mode taken from the new radio state, the 80 would
// replace the ratio 12.5.
TEST(ParamTransferTest, AWidthTypedWithTheRatioOffSurvivesTheSwitchToTheRatio) {
  TRecs r;
  r.Param.ShiftR = false;
  r.Param.SimShtHk = Currency(12.5);
  r.Param.SimShtVk = Currency(400);
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("SimShtkE")), Currency(400)) << "the width while the ratio is off";
  controls.Set("SimShtkE", Currency(80));
  controls.Set("rdoShiftR", true);
  StoreBindings(rec, controls, QString());
  EXPECT_TRUE(r.Param.ShiftR);
  EXPECT_EQ(r.Param.SimShtVk, Currency(80)) << "typed as a width";
  EXPECT_EQ(r.Param.SimShtHk, Currency(12.5));
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("SimShtkE")), Currency(12.5));
}

TEST(ParamTransferTest, ChoicesOfTheLaterPagesStoreTheirIndexInTheirField) {
  // Chosen has the kind the control holds and Stored reads back the field it should land in. The
  // analysis radio is inverted: checked stores 0 and unchecked stores 1.
  struct TCase {
    const char* Name;
    const char* Control;
    TCtlValue Chosen;
    std::function<int(const TRecs&)> Stored;
    int Want;
  } cases[] = {
      {"candle power's second item", "cmbCc1A", 1, [](const TRecs& r) { return r.Param.Cc1Md; }, 1},
      {"the second candle power kind", "cmbCc2A", 2, [](const TRecs& r) { return r.Param.Cc2Md; }, 2},
      {"a one-candle shape", "cmbAsA2k", 3, [](const TRecs& r) { return r.SimThs.SimAsA2k; }, 3},
      {"a three-candle sell shape", "cmbAsC3u", 15, [](const TRecs& r) { return r.SimThs.SimAsC3u; }, 15},
      {"the chart-period analysis", "rdoAnWtD0", false, [](const TRecs& r) { return r.Param.AnWtD; }, 1},
      {"the fixed analysis period", "rdoAnWtD0", true, [](const TRecs& r) { return r.Param.AnWtD; }, 0},
      {"a channel depth without a file key", "FiboDcE", -4, [](const TRecs& r) { return r.Param.FiboCSpare; }, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Fresh records are shown in full before the one choice is set, so no case depends on what an
    // earlier one stored.
    TRecs r;
    TTransferRecords rec = r.Rec(chtDay);
    TFakeControls controls;
    ShowBindings(rec, controls);
    controls.Set(c.Control, c.Chosen);
    StoreBindings(rec, controls, QString());
    EXPECT_EQ(c.Stored(r), c.Want);
  }
}

TEST(ParamTransferTest, AnyAnalysisKindButZeroShowsTheChartPeriodAndIsStoredAsOne) {
  TRecs r;
  // A single Boolean stands for this field, so a 2 cannot survive the trip: it shows as unchecked,
  // and unchecked is written back as 1.
  r.Param.AnWtD = 2;
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  ShowBindings(rec, controls);
  EXPECT_FALSE(std::get<bool>(controls.Get("rdoAnWtD0"))) << "rdoAnWtD1 is the one checked";
  StoreBindings(rec, controls, QString());
  EXPECT_EQ(r.Param.AnWtD, 1);
}

// The array index is the level in the control's name plus 2, an underscore standing for minus: _2
// is element 0, _1 is element 1 and 6 is element 8.
TEST(ParamTransferTest, TheChannelLevelsLiveInTheirMembers) {
  TRecs r;
  r.Param.FiboCS[0] = QStringLiteral("下2");
  r.Param.FiboC[8] = Currency(161.8);
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<QString>(controls.Get("sFibo_2CE")), QStringLiteral("下2"));
  EXPECT_EQ(std::get<Currency>(controls.Get("Fibo6CE")), Currency(161.8));
  controls.Set("Fibo_1CE", Currency(-23.6));
  StoreBindings(rec, controls, QString());
  EXPECT_EQ(r.Param.FiboC[1], Currency(-23.6));
}

TEST(ParamTransferTest, ExitEditsShowThePairOfTheExitMode) {
  TRecs r;
  r.Param.KtRitu = true;
  r.SimThs.SimKt1k = Currency(5);
  r.SimThs.SimKt1Rk = Currency(300);
  r.SimThs.SimKt3u = Currency(7.5);
  r.SimThs.SimKt3Ru = Currency(120);
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("SimKt1kE")), Currency(5));
  // The amount radio turns the mode in the record and shows the amounts;
  // what is typed then lands in the amount fields.
  r.Param.KtRitu = false;
  // The edits do not follow the record by themselves. This second show replaces the ratio 5 with
  // the amount 300 and also turns the mode radio, which the next write-back reads.
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("SimKt1kE")), Currency(300));
  EXPECT_EQ(std::get<Currency>(controls.Get("SimKt3uE")), Currency(120));
  controls.Set("SimKt1kE", Currency(450));
  StoreBindings(rec, controls, QString());
  EXPECT_FALSE(r.Param.KtRitu);
  EXPECT_EQ(r.SimThs.SimKt1Rk, Currency(450));
  EXPECT_EQ(r.SimThs.SimKt1k, Currency(5)) << "the ratio kept for the switch back";
  // A write-back takes the mode from its radios before the six edits.
  controls.Set("rdoKtRitu0", true);
  controls.Set("SimKt1kE", Currency(6));
  StoreBindings(rec, controls, QString());
  EXPECT_TRUE(r.Param.KtRitu);
  // The 6 lands in the ratio field although the edits were showing amounts, because the mode is
  // stored first. The pattern thresholds work the other way round and keep to the old mode.
  EXPECT_EQ(r.SimThs.SimKt1k, Currency(6));
  EXPECT_EQ(r.SimThs.SimKt1Rk, Currency(450));
  // KtFlg is shown but written only by its own radios.
  r.Param.KtFlg = true;
  ShowBindings(rec, controls);
  EXPECT_TRUE(std::get<bool>(controls.Get("rdoKtFlg0")));
  // The radio now disagrees with the record, and the write-back has to leave the record's true
  // alone.
  controls.Set("rdoKtFlg0", false);
  StoreBindings(rec, controls, QString());
  EXPECT_TRUE(r.Param.KtFlg);
}

TEST(ParamTransferTest, TheMinuteGapIsRefusedOffMinuteBars) {
  struct TCase {
    const char* Name;
    TChartStyle Style;
    int Chosen;
    int Stored;
    bool Beep;
  } cases[] = {
      {"daily, 含めず refused", chtDay, 1, 0, true},
      {"daily, 含める", chtDay, 0, 0, false},
      {"minute, 含めず", chtFun, 1, 1, false},
      {"minute, ◇継続", chtFun, 2, 2, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecs r;
    // Starting from 2 makes each outcome visible. On daily bars it is shown as 0, and even the
    // permitted choice 0 must replace the stored 2, without a beep.
    r.Param.FunGap = 2;
    TTransferRecords rec = r.Rec(c.Style);
    TFakeControls controls;
    ShowBindings(rec, controls);
    EXPECT_EQ(std::get<int>(controls.Get("rdgFunGap")), c.Style == chtFun ? 2 : 0);
    controls.Set("rdgFunGap", c.Chosen);
    const TStoreOutcome out = StoreBindings(rec, controls, QString());
    EXPECT_EQ(r.Param.FunGap, c.Stored);
    EXPECT_EQ(out.Beep, c.Beep);
  }
}

// The record keeps the bar kind itself, while the combo holds a position in a list that depends on
// the chart's style. The monthly kind is item 1 on a daily chart but item 0 on a weekly one.
TEST(ParamTransferTest, TheShiftKindIsABarKindShownThroughTheStylesList) {
  // The kinds each bar kind offers, in the order of its list.
  const std::pair<TChartStyle, std::vector<TChartStyle>> offered[] = {{chtFun, {chtDay, chtWeek}},
                                                                      {chtDay, {chtWeek, chtMon, chtYear}},
                                                                      {chtWeek, {chtMon, chtYear}},
                                                                      {chtMon, {chtYear}}};
  for (const auto& [base, kinds] : offered)
    for (size_t i = 0; i < kinds.size(); ++i) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(base)).arg(int(kinds[i])).toStdString());
      TRecs r;
      r.Param.OldKn = uint8_t(kinds[i]);
      TTransferRecords rec = r.Rec(base);
      TFakeControls controls;
      ShowBindings(rec, controls);
      EXPECT_EQ(std::get<int>(controls.Get("cmbOldKn")), int(i));
      // Cleared after the show, so the write-back has to work the kind out from the list position;
      // otherwise the old value would satisfy the check.
      r.Param.OldKn = 0;
      StoreBindings(rec, controls, QString());
      EXPECT_EQ(r.Param.OldKn, uint8_t(kinds[i]));
    }
}

TEST(ParamTransferTest, IntegerFlagsAndMoneyCrossTheirControlsKinds) {
  TRecs r;
  TTransferRecords rec = r.Rec(chtDay);
  TFakeControls controls;
  // A check box over an Integer flag shows only 1 as checked.
  r.Param.FrcD = 2;
  ShowBindings(rec, controls);
  // The 2 is not equal to 1 and so appears unchecked, and checking the box then replaces it with a
  // plain 1.
  EXPECT_FALSE(std::get<bool>(controls.Get("chkFrcD")));
  controls.Set("chkFrcD", true);
  StoreBindings(rec, controls, QString());
  EXPECT_EQ(r.Param.FrcD, 1);
  // The slippage is whole yen in a money edit, rounded on the way back.
  controls.Set("SpSlipE", Currency(12.6));
  // SpSlip is an integer field, so 12.6 from the money edit must become 13; cutting off the
  // decimals would give 12.
  StoreBindings(rec, controls, QString());
  EXPECT_EQ(r.Param.SpSlip, 13);
  // A stored 200 of the fixed point is 0.02.
  r.Param.Para1u = Currency::FromRaw(200);
  ShowBindings(rec, controls);
  EXPECT_EQ(std::get<Currency>(controls.Get("Para1uE")), Currency(0.02));
  // A parent-bar target typed is a reset of the chart's last parent bar.
  EXPECT_FALSE(StoreBindings(rec, controls, QStringLiteral("Ave1E")).ResetPtCanLast);
  // Nothing was typed into the control here and its value equals the record's, so the reset
  // follows from the sender's name alone.
  EXPECT_TRUE(StoreBindings(rec, controls, QStringLiteral("PtCan2E")).ResetPtCanLast);
}

TEST(ParamTransferTest, TheBlinkChoiceFollowsShownItemsAndChangedDepths) {
  // Before and Now are the shown items on either side of a change. An item is a candidate when it
  // has just been turned on, or when it is shown and its depth edit differs from the field.
  struct TCase {
    const char* Name;
    bool Chart;
    std::vector<TChtItem> Before, Now;
    int FanDepth;   // the fan's depth edit (the field holds 0)
    int GannDepth;  // the Gann angles' depth edit (the field holds 0)
    TChtItem Want;
  } cases[] = {
      {"nothing changed", true, {chiFiboF}, {chiFiboF}, 0, 0, chiNone},
      {"the fan's depth changed while shown", true, {chiFiboF}, {chiFiboF}, 3, 0, chiFiboF},
      {"fan and Gann turned on together: Gann wins", true, {}, {chiFiboF, chiGann}, 0, 0, chiGann},
      {"channel turned on", true, {}, {chiFiboC}, 0, 0, chiFiboC},
      {"no chart, no blink", false, {}, {chiFiboF, chiGann}, 3, 3, chiNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TChartParam p;
    TChtItems before, now;
    for (TChtItem i : c.Before) before.Include(i);
    for (TChtItem i : c.Now) now.Include(i);
    TFakeControls controls;
    // Set as the int 0 to match the record, so the channel can be chosen for being turned on but
    // not for a changed depth.
    controls.Set("FiboDcE", 0);
    controls.Set("FiboDfE", c.FanDepth);
    controls.Set("GannDpE", c.GannDepth);
    // p still holds the old depths while the controls hold the new ones. Calling this after the
    // write-back would find no difference and miss the changed fan depth.
    EXPECT_EQ(ChooseBlinkItem(c.Chart, before, now, p, controls), c.Want);
  }
}

TEST(ParamTransferTest, BoxSizesTakeTheChartsPriceRangeInTheFixedMode) {
  const TParamBinding& renko = *FindBinding(QStringLiteral("RenkoWE"));
  const TParamBinding& kagi = *FindBinding(QStringLiteral("KagiWE"));
  // The first member decides the kind of edit and the second is the price step: false gives whole
  // numbers, while true with 0.1 gives a money edit that moves by 0.1.
  const TPriceEntry yen{false, Currency(1)};
  // With a fixed box, a chart and a high price of 2000, the largest box allowed is 200 instead of
  // the plain 1000.
  const TEditSetup fixed = BoxSizeSetup(renko, true, true, Currency(2000), yen);
  EXPECT_EQ(fixed.Min, Currency(1));
  EXPECT_EQ(fixed.Max, Currency(200));
  EXPECT_EQ(fixed.DataType, dtInteger);
  const TEditSetup kagiFixed = BoxSizeSetup(kagi, true, true, Currency(2000), TPriceEntry{true, Currency(0.1)});
  EXPECT_EQ(kagiFixed.Min, Currency(0.2));
  EXPECT_EQ(kagiFixed.DataType, dtCurrency);
  EXPECT_EQ(kagiFixed.Step, Currency(0.1));
  // Each case takes away one of the three conditions for the price range: the fixed mode, the
  // chart, or a high price above zero. Any one missing is enough for the plain range of 1 to 1000.
  struct TPlain {
    bool Fixed, Chart;
    Currency High;
  } plainCases[] = {{false, true, Currency(2000)}, {true, false, Currency(2000)}, {true, true, Currency(0)}};
  for (const TPlain& c : plainCases) {
    const TEditSetup plain = BoxSizeSetup(renko, c.Fixed, c.Chart, c.High, yen);
    EXPECT_EQ(plain.Min, Currency(1));
    EXPECT_EQ(plain.Max, Currency(1000));
    EXPECT_EQ(plain.DataType, dtInteger);
  }
  TChartParam p;
  // The flag is inverted against the function: RenkoR false means that the box size is fixed.
  p.RenkoR = false;
  EXPECT_TRUE(BoxSizeFixed(renko, p));
  p.RenkoR = true;
  EXPECT_FALSE(BoxSizeFixed(renko, p));
}

TEST(ParamTransferTest, ExitAndPatternEditsTakeTheRangesOfTheirMode) {
  // The argument has the sense of KtRitu, true for ratios and false for amounts. Masks and steps
  // differ as well as limits, so an edit has to take the whole setup on a switch.
  const TEditSetup ratio = ExitEditSetup(true), amount = ExitEditSetup(false);
  EXPECT_EQ(ratio.Max, Currency(1000));
  EXPECT_EQ(ratio.Step, Currency(0.5));
  EXPECT_EQ(ratio.DispMask, QStringLiteral("0.0"));
  EXPECT_EQ(amount.Max, Currency(100000));
  EXPECT_EQ(amount.Step, Currency(10));
  EXPECT_EQ(amount.DispMask, QStringLiteral(",0.##"));
  EXPECT_EQ(amount.EditMask, QStringLiteral("0.##"));
  EXPECT_EQ(amount.Min, Currency(0));
  // The first argument picks the ratio limit of 100 or the width limit of 1000. The second tells
  // the edit with the positive limit from the one with the negative limit.
  EXPECT_EQ(ShiftEditSetup(true, true).Max, Currency(100));
  EXPECT_EQ(ShiftEditSetup(true, false).Min, Currency(-100));
  EXPECT_EQ(ShiftEditSetup(false, false).Min, Currency(-1000));
  EXPECT_EQ(ShiftEditSetup(false, true).Max, Currency(1000));
}

// Both bounds belong to the range, so 1 and 9999 pass while 0 and 10000 fail. Money is compared
// with its decimals, which is why 9999.01 is refused. Text has no range and is accepted.
TEST(ParamTransferTest, EditRangesAcceptTheirBoundsAndRefuseBeyond) {
  struct TCase {
    const char* Name;
    QVariant Value;
    TDatType Type;
    bool In;
  } cases[] = {
      {"lowest period", 1, dtInteger, true},
      {"highest period", 9999, dtInteger, true},
      {"one past", 10000, dtInteger, false},
      {"zero below", 0, dtInteger, false},
      {"money inside", VarFromCurrency(Currency(9998.5)), dtCurrency, true},
      {"money past", VarFromCurrency(Currency(9999.01)), dtCurrency, false},
      {"text", QStringLiteral("abc"), dtString, true},
  };
  for (const TCase& c : cases) EXPECT_EQ(InEditRange(c.Value, c.Type, Currency(1), Currency(9999)), c.In) << c.Name;
}

TEST(ParamTransferTest, PeriodTextsOfTheRuleCaptions) {
  TChartParam p;
  p.Ave1 = 5;
  p.Ave2 = 25;
  p.Ave3 = 75;
  // One-digit periods are padded to two places so that captions line up, and the unit follows the
  // bar kind. An average number without a period, such as 4, gives an empty text.
  EXPECT_EQ(AvPeriodText(p, chtDay, 1), QStringLiteral(" 5日"));
  EXPECT_EQ(AvPeriodText(p, chtDay, 2), QStringLiteral("25日"));
  EXPECT_EQ(AvPeriodText(p, chtWeek, 3), QStringLiteral("75週"));
  EXPECT_EQ(AvPeriodText(p, chtDay, 4), QString());
  EXPECT_EQ(PeriodUnitText(chtFun), QStringLiteral("本"));
  EXPECT_EQ(PeriodUnitText(chtMon), QStringLiteral("月"));
  EXPECT_EQ(PeriodUnitText(chtYear), QString());
  // SimAvAk 5 is average 2 over average 3, whatever their periods.
  const QStringList up = AvCrossItems(p, chtDay, QStringLiteral("上"));
  // Asserted because the lines below read items 0 and 5; a shorter list would be indexed past its
  // end.
  ASSERT_EQ(up.size(), 6);
  EXPECT_EQ(up[5], QStringLiteral("「25日平均」 が 「75日平均」 を上抜く"));
  EXPECT_EQ(up[0], QStringLiteral("「終値」 が 「 5日平均」 を上抜く"));
  // The texts are made from the record at each call, so a list built earlier goes stale when a
  // period changes and has to be filled again.
  p.Ave2 = 13;
  EXPECT_TRUE(AvCrossItems(p, chtDay, QStringLiteral("下"))[5].startsWith(QStringLiteral("「13日平均」 が 「75日")));
}

TEST(ParamTransferTest, RuleColoursPutBuyOnTheFirstCaptionOrTheSecond) {
  // The argument says whether buy comes first. Red stays with buy and blue with sell, so false
  // swaps the pens, and the brushes change places with them.
  const TRuleColours buyFirst = RuleColours(true), sellFirst = RuleColours(false);
  EXPECT_EQ(buyFirst.FirstPen, QColor(Qt::red));
  EXPECT_EQ(buyFirst.SecondPen, QColor(Qt::blue));
  EXPECT_EQ(sellFirst.FirstBrush, buyFirst.SecondBrush);
  EXPECT_EQ(sellFirst.SecondPen, QColor(Qt::red));
}
