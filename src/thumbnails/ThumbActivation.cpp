// Series activation of the thumbnail indicator pass: the series of each item
// that is on, with their line pens, and the own series of the charts without
// a time axis.

#include <QString>

#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbSeriesTables.h"

namespace {

using ActPrm = TChartParam;

// The chiHg row lists no series, so making the axis visible is all that row does.
void ShowHgAxis(TChartB& c, const TThumbPassIn& /*In*/) {
  if (c.FAxHg) c.FAxHg->Visible = true;
}

// The ATR pane shows the code's prices for the plain ATR, percent for the two
// rescaled forms.
void AtrAxisFormat(TChartB& c, const TThumbPassIn& In) {
  // The pane axes are null until Loaded has built them.
  if (!c.FAxAtr) return;
  // AtrD selects the label format: 0 takes the format PriceFmt gives, 1 and 2 the percent format.
  // With any other value the axis keeps the format it already has.
  if (In.Param.AtrD == 0) {
    QString fmt;
    c.PriceFmt(fmt);
    c.FAxAtr->AxisValuesFormat = fmt;
  } else if (In.Param.AtrD == 1 || In.Param.AtrD == 2) {
    c.FAxAtr->AxisValuesFormat = QStringLiteral("0 %");
  }
}

// clang-format off
const TThumbActivation Activations[] = {
    {chiAv1, {{SrLineA(0), 5}}, ParamAbove0<&ActPrm::Ave1>},
    {chiAv2, {{SrLineA(1), 12}}, ParamAbove0<&ActPrm::Ave2>},
    {chiAv3, {{SrLineA(2), 19}}, ParamAbove0<&ActPrm::Ave3>},
    {chiAvA, {{SrLineB(0), 157}}, ParamAbove0<&ActPrm::AveA>},
    {chiAvB, {{SrLineB(1), 159}}, ParamAbove0<&ActPrm::AveB>},
    {chiAvC, {{SrLineB(2), 161}}, ParamAbove0<&ActPrm::AveC>},
    {chiGMMA, {{SrItem(0), 249, nullptr, GmmaAbove0<0>}, {SrItem(1), 249, nullptr, GmmaAbove0<1>},
               {SrItem(2), 249, nullptr, GmmaAbove0<2>}, {SrItem(3), 249, nullptr, GmmaAbove0<3>},
               {SrItem(4), 249, nullptr, GmmaAbove0<4>}, {SrItem(5), 249, nullptr, GmmaAbove0<5>}}},
    {chiGMMA, {{SrItem(6), 250, nullptr, GmmaAbove0<6>}, {SrItem(7), 250, nullptr, GmmaAbove0<7>},
               {SrItem(8), 250, nullptr, GmmaAbove0<8>}, {SrItem(9), 250, nullptr, GmmaAbove0<9>},
               {SrItem(10), 250, nullptr, GmmaAbove0<10>}, {SrItem(11), 250, nullptr, GmmaAbove0<11>}}},
    {chiAv4, {{SrItem(13), 382}, {SrItem(12), 381}}},
    {chiKAMA, {{SrItem(16), 376}}},
    {chiAv1HL, {{SrLineA(6), 131}, {SrLineA(9), 132}}, ParamAbove0<&ActPrm::Ave1>},
    {chiAv2HL, {{SrLineA(7), 133}, {SrLineA(10), 134}}, ParamAbove0<&ActPrm::Ave2>},
    {chiAv3HL, {{SrLineA(8), 135}, {SrLineA(11), 136}}, ParamAbove0<&ActPrm::Ave3>},
    {chiIchi, {{SrItem(19), 0}, {SrItem(20), 1}, {SrItem(21), 2}, {SrItem(22), 3}, {SrItem(23), 4}}},
    {chiTrend, {{SrItem(24), 26}}},
    {chiHLk, {{SrItem(32), 127}, {SrItem(33), 128}, {SrItem(34), 129}}},
    {chiPara, {{SrItem(122), 29}, {SrItem(123), 30}}},
    {chiSenkA, {{SrItem(44), 290}, {SrItem(45), 31}, {SrItem(46), 32}, {SrItem(47), 33}, {SrItem(48), 34},
                {SrItem(49), 35}, {SrItem(50), 291}}},
    {chiSenkB, {{SrItem(51), 292}, {SrItem(52), 36}, {SrItem(53), 37}, {SrItem(54), 38}, {SrItem(55), 39},
                {SrItem(56), 40}, {SrItem(57), 293}}},
    {chiBoA, {{SrItem(35), 163}, {SrItem(36), 41}, {SrItem(37), 42}, {SrItem(38), 43}, {SrItem(39), 44},
              {SrItem(40), 45}, {SrItem(41), 164}}},
    {chiMacdU, {{SrItem(60), 64}, {SrItem(61), 63}}},
    {chiDmi1U, {{SrItem(82), 61}, {SrItem(83), 60}}},
    {chiAtrB, {{SrItem(110), 258}, {SrItem(111), 259}, {SrItem(112), 260}, {SrItem(113), 261}, {SrItem(114), 262}}},
    {chiVvs, {{SrItem(120), 300}, {SrItem(121), 301}}},
    {chiAvK, {{SrLineA(12), 197, nullptr, ParamAbove0<&ActPrm::AveK1>}, {SrLineA(13), 198, nullptr, ParamAbove0<&ActPrm::AveK2>},
              {SrLineA(14), 199, nullptr, ParamAbove0<&ActPrm::AveK3>}}},
    // The comparison itself is computed with the comparison family.
    {chiExCd, {{SrLine(), 96}}},
    {chiKaDk, {{SrKaDk(2), 372}, {SrKaDk(1), 109}, {SrKaDk(3), 373}}, HasVolume},
    {chiAv1B, {{SrLineA(3), 11}}, ParamAbove0<&ActPrm::Ave1>},
    {chiAv2B, {{SrLineA(4), 18}}, ParamAbove0<&ActPrm::Ave2>},
    {chiAv3B, {{SrLineA(5), 25}}, ParamAbove0<&ActPrm::Ave3>},
    {chiAvZB, {{SrPos(), 390}}, ParamAbove0<&ActPrm::Ave3>},
    {chiAv4B, {{SrItem(15), 392}, {SrItem(14), 391}}},
    {chiKAMAS, {{SrItem(17), 377}}},
    {chiKAMAK, {{SrItem(18), 378}}},
    {chiBoAB, {{SrItem(42), 46}}},
    {chiBoAW, {{SrItem(43), 247}}},
    {chiMACD, {{SrItem(58), 63}, {SrItem(59), 64}, {SrBar(2), 110}, {SrBar(3), 105}}},
    {chiStc1, {{SrItem(62), 244}, {SrItem(63), 104}}},
    {chiDMI1, {{SrItem(79), 60}, {SrItem(80), 61}, {SrItem(81), 62}}},
    {chiDMI2, {{SrItem(84), 146}, {SrItem(85), 147}, {SrItem(86), 148}}},
    {chiVec, {{SrItem(87), 120}, {SrItem(88), 121}}},
    {chiCaAvO, {{SrItem(89), 238}, {SrItem(90), 239}}},
    {chiAtrK, {{SrItem(115), 264}}},
    {chiAtr, {{SrItem(116), 122}}, nullptr, nullptr, AtrAxisFormat},
    {chiPsyc, {{SrItem(64), 151}}},
    {chiRSI1, {{SrItem(65), 65}, {SrItem(66), 66}}},
    {chiRSI2, {{SrItem(65), 65}, {SrItem(66), 66}}},
    {chiRSIMA, {{SrItem(67), 305}, {SrItem(68), 306}}},
    {chiVd1, {{SrItem(69), 116}}},
    {chiQQE, {{SrItem(70), 355}, {SrItem(71), 356}}},
    {chiRCI1, {{SrItem(72), 68}, {SrItem(73), 69}, {SrItem(74), 70}}},
    {chiSto1, {{SrItem(75), 71}, {SrItem(76), 72}}},
    {chiSto2, {{SrItem(75), 72}, {SrItem(76), 73}}},
    {chiDSto, {{SrItem(78), 350}, {SrItem(77), 349}}},
    {chiR1, {{SrItem(91), 286}}},
    {chiC1, {{SrItem(92), 235}, {SrItem(93), 236}}},
    {chiUo1, {{SrItem(94), 75}}},
    {chiWAD, {{SrItem(96), 399}, {SrItem(95), 67}}},
    {chiEld, {{SrItem(97), 205}, {SrBar(4), 206}, {SrBar(5), 209}}},
    {chiSRoc1, {{SrItem(99), 211}}},
    {chiCo1, {{SrItem(100), 77}}},
    {chiObv2, {{SrItem(101), 152}, {SrItem(102), 153, ParamAbove0<&ActPrm::Obv2>}, {SrItem(103), 165, ParamAbove0<&ActPrm::Obv3>}},
     HasVolume},
    {chiVo, {{SrItem(104), 79}, {SrItem(105), 130, ParamAbove0<&ActPrm::Vol2>}}, HasVolume},
    {chiFo, {{SrItem(106), 123}, {SrItem(107), 124, ParamAbove0<&ActPrm::For2>}}, HasVolume},
    {chiAd, {{SrItem(109), 400}, {SrItem(108), 192}}, HasVolume},
    {chiExCdK, {{SrBar(0), 106}, {SrBar(1), 107}}, nullptr, ItemOn<chiExCd>},
    {chiDeki, {{SrDk(), 108}, {SrItem(118), 80}, {SrItem(119), 81}}, HasVolume},
    {chiHg, {}, nullptr, nullptr, ShowHgAxis},
};
// clang-format on

}  // namespace

// The table has static storage, so the span stays valid for the whole run. Its order matters to
// ActivateSeries, because rows may share a series.
std::span<const TThumbActivation> ThumbActivations() { return Activations; }

// Turns a table reference into the chart's own series pointer. The answer is null for an index
// outside its group, for tsgNone, and for a series Loaded has not built yet, so a caller must be
// ready for null.
TChartSeries* ThumbSeriesOf(const TChartB& Chart, TThumbSeriesRef Ref) {
  // Generic because the groups are arrays of different series types and lengths; each element is
  // converted to the common base pointer.
  const auto at = [&Ref](const auto& list) -> TChartSeries* {
    // The test for a negative index comes before the cast to size_t, which would turn -1 into a
    // huge index.
    return Ref.Index >= 0 && Ref.Index < int(list.size()) ? list[size_t(Ref.Index)] : nullptr;
  };
  switch (Ref.Group) {
    case tsgItems:
      return at(Chart.FSrItems);
    case tsgLinesA:
      return at(Chart.FSrLinesA);
    case tsgLinesB:
      return at(Chart.FSrLinesB);
    case tsgBars:
      return at(Chart.FSrBars);
    case tsgLine:
      return Chart.FSrLine;
    case tsgPos:
      return Chart.FSrPos;
    case tsgDk:
      return Chart.FSrDk;
    case tsgKaDk1:
      return Chart.FSrKaDk1;
    case tsgKaDk2:
      return Chart.FSrKaDk2;
    case tsgKaDk3:
      return Chart.FSrKaDk3;
    case tsgNone:
      break;
  }
  return nullptr;
}

// Works from the bar kind first and the item table second. Series of items that are off are not
// touched here, so they must already be inactive, the state ResetSeries leaves; otherwise a series
// from an earlier item set would stay on.
void TChartB::ActivateSeries(const TThumbPassIn& In) {
  // The four kinds handled here return before the table is walked, so the item series, the price
  // bars and the volume bars are not activated for them, even when their items are in the set.
  switch (In.ChartKind) {
    case tkRenko:
      if (FSrRenko) FSrRenko->Active = true;
      return;
    case tkKagi:
      if (FSrKagi) {
        const TLinePen& pen = LinePens[353];
        FSrKagi->Active = true;
        // The series itself takes the background colour; the visible colour and width go to its
        // line pen, from pen 353.
        FSrKagi->SeriesColor = BackColor;
        FSrKagi->LinePen.Color = pen.Color;
        FSrKagi->LinePen.Width = pen.Width;
        // The connecting line shows only in the 3D view and only when pens 149 and 150 are both at
        // least 2 wide: widths 2 and 1 leave it hidden.
        FSrKagi->LinePen.Visible = View3D && LinePens[149].Width >= 2 && LinePens[150].Width >= 2;
      }
      return;
    case tkPF:
      // Item series 124 and 125, like 117 below, are in no table row, so the walk over the items
      // does not reach them and they get their pens here.
      ApplyPen(FSrItems[124], 53, true);
      ApplyPen(FSrItems[125], 54, true);
      return;
    case tkAnWt:
      ApplyPen(FSrItems[117], 117, true);
      return;
    default:
      break;
  }
  // Rows are applied in table order, and a later row overwrites the pen of a series it shares with
  // an earlier one. With chiSto1 and chiSto2 both on, item series 75 first gets pen 71 and then
  // 72, and series 76 first 72 and then 73.
  for (const TThumbActivation& a : ThumbActivations()) {
    // The walk does not stop at the first match, since an item may have several rows: chiGMMA has
    // one for its first six series with pen 249 and one for the other six with pen 250.
    if (!In.IsItem(a.Item)) continue;
    // A guard that answers false skips the whole row, its Extra step included.
    if (a.Guard && !a.Guard(In, FHasDk)) continue;
    // Unlike a failed guard, a false ActiveWhen still lets the pens be applied, with the series
    // passed as inactive. A row without this test is active.
    const bool active = !a.ActiveWhen || a.ActiveWhen(In, FHasDk);
    for (const TThumbSeriesPen& s : a.Series) {
      // A negative pen number ends the row's list; entries after it are not looked at.
      if (s.Pen < 0) break;
      // Leaves out this one series, pen and state untouched, and goes on with the next one in the
      // row.
      if (s.Only && !s.Only(In, FHasDk)) continue;
      // A series' own ActiveWhen replaces the row's result and is not combined with it, so a
      // series can be active in a row that is otherwise inactive.
      ApplyPen(ThumbSeriesOf(*this, s.Series), s.Pen, s.ActiveWhen ? s.ActiveWhen(In, FHasDk) : active);
    }
    // Runs after the row's series and does not depend on the row's active flag, only on the item
    // being on and the guard passing.
    if (a.Extra) a.Extra(*this, In);
  }
  // Done after the table so that the price and volume bars end up active whatever the items are.
  // The chiDeki row also refers to the volume series; when that row is skipped or passes it as
  // inactive, this still turns it on.
  if (FSrKabu) FSrKabu->Active = true;
  if (FSrDk) FSrDk->Active = true;
}
