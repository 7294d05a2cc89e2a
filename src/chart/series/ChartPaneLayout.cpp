// The pane model of the chart: which axis shows which item, how high each
// pane is, and the full layout that Resize makes of the price pane, its
// sub-panes, the lower panes and the charts at the left of the time series.
// Every position is percent of the chart rectangle; pixel sizes become
// percent through PixToPctH/W/CW.

#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "components/ErrorReport.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartTexts.h"
#include "platform/Exception.h"

namespace {

// Nearest integer, halves to even.
int RoundPixels(Currency v) { return int(std::nearbyint(v.ToDouble())); }
int RoundPixels(double v) { return int(std::nearbyint(v)); }

// A quotient kept to four decimals.
Currency Quot4(Currency a, Currency b) { return b == Currency() ? Currency() : a / b; }

// The item whose axis a pane shared by several items is kept under.
TChtItem PaneKey(TChtItem i) {
  // Items folded here share one axis slot, so any of them shown opens the same pane: chiAv3Dn
  // resolves to the slot of chiAv1Dn. An item missing from the list is its own key, so a new item
  // that is to share a pane needs a case here, or GetItemAxis looks in its own slot.
  switch (i) {
    case chiAv2Dn:
    case chiAv3Dn:
      return chiAv1Dn;
    case chiAvBB:
    case chiAvCB:
      return chiAvAB;
    case chiStc2:
      return chiStc1;
    case chiRSI2:
      return chiRSI1;
    case chiSRsi2:
      return chiSRsi1;
    case chiVd2:
      return chiVd1;
    case chiRCI2:
      return chiRCI1;
    case chiSto2:
      return chiSto1;
    case chiR2:
      return chiR1;
    case chiUo2:
      return chiUo1;
    case chiSRoc2:
      return chiSRoc1;
    case chiCci2:
      return chiCci1;
    case chiCo2:
      return chiCo1;
    case chiShin2:
      return chiShino;
    case chiExCd2K:
    case chiExCd3K:
    case chiExCd4K:
    case chiExCd5K:
      return chiExCdK;
    default:
      return i;
  }
}

// The sub-panes under the candles, in their order.
constexpr TChtItem SubPaneItems[] = {chiCaAvC, chiSinNC, chiRenkC, chiKagiC, chiPFC, chiInYoC, chiKInYC, chiSgVaC};

bool IsSubPaneItem(TChtItem i) {
  for (TChtItem s : SubPaneItems)
    if (s == i) return true;
  return false;
}

}  // namespace

// Gives the raw slot as a reference, so it can also be assigned. Three items have fields of their
// own and the rest index ItemAxes_ directly, without a range check and without folding shared
// items; GetItemAxis does both.
TChartAxis*& TChartA::FAxis(TChtItem AItem) {
  switch (AItem) {
    case chiDeki:
      return FAxisDeki;
    case chiPFC:
      return FAxisPFC;
    case chiPtPv:
      return FAxisPtPv;
    default:
      return ItemAxes_[size_t(AItem)];
  }
}

// Sub-pane items are looked up before the range test, so they resolve wherever they stand in the
// enum. Everything else must lie within chiPvDn..chiDkFo and goes through PaneKey; chiObv1 has no
// axis here. The slot itself may still be null, which callers have to expect.
TChartAxis* TChartA::GetItemAxis(TChtItem AItem) const {
  if (IsSubPaneItem(AItem)) return FAxis(AItem);
  if (AItem < chiPvDn || AItem > chiDkFo || AItem == chiObv1) return nullptr;
  return FAxis(PaneKey(AItem));
}

// The reverse of GetItemAxis. A shared axis fits several items, and the scan returns the first in
// enum order, shown or not.
TChtItem TChartA::GetAxisItem(const TChartAxis* AAxis) const {
  if (!AAxis) return chiNone;
  // The comparison pane is answered apart: the first of its five items that is shown, with
  // chiExCdK as the fallback when none is.
  if (AAxis == FAxis(chiExCdK)) {
    for (TChtItem i : {chiExCdK, chiExCd2K, chiExCd3K, chiExCd4K, chiExCd5K})
      if (IsItem(i)) return i;
    return chiExCdK;
  }
  for (TChtItem i : SubPaneItems)
    if (FAxis(i) == AAxis) return i;
  for (int i = chiPvDn; i <= chiDkFo; ++i)
    if (GetItemAxis(TChtItem(i)) == AAxis) return TChtItem(i);
  return chiNone;
}

// Heights are percent of the chart rectangle. The standard height is the area below the child
// strip divided by the pane count plus 6, rounded to a whole percent: with 4 panes and no strip
// 1/10 of 100 gives 10, with a strip of 10 percent it gives 9. Panes holding text rows are sized
// in pixels instead.
Currency TChartA::GetPaneHeight(const TChartAxis* AAxis) const {
  auto* self = const_cast<TChartA*>(this);
  const int ch = ChartHeight();
  const int childH = View_ ? View_->ChildStripHeight() : 0;
  const Currency s = childH > 0 && ch > 0 ? DivCurr(100 * childH, ch) : Currency();
  const Currency u = DivCurr(1, GetPaneCount() + 6);
  const int textH = self->GetTextH();
  if (!AAxis) return Currency();
  if (AAxis == FAxis(chiHg)) return PixToPctH(5 * textH + 4);
  if (AAxis == FAxis(chiDvr3I)) return PixToPctH(textH + 4);
  if (AAxis == FAxis(chiMarks)) {
    const int m = GetSimCount();
    return m == 0 ? Currency() : PixToPctH(m * (textH + 2));
  }
  // For the price pane this is not a height but the percent taken by the child strip above it;
  // LayoutPanes uses it as the pane's StartPosition.
  if (AAxis == LeftAxis()) return s;
  const int standard = RoundPixels(u * (Currency(100) - s));
  if (AAxis == FAxis(chiIchiY)) return Currency(standard) / Currency(2);
  const TChartParam& p = GetParam();
  // Heights stored per item replace the standard one only in split mode, and zero or less means
  // none is stored. chiIchiY has already returned above and so ignores a stored height, while
  // chiDkFo is tested below and honours it.
  if (p.bVSplit && IniMode > 1) {
    const TChtItem item = GetAxisItem(AAxis);
    if (item >= AxisHFirst && item <= AxisHLast) {
      const Currency h = p.AxisH[size_t(item - AxisHFirst)];
      if (h > Currency()) return h;
    }
  }
  if (AAxis == FAxis(chiDkFo)) return Currency(standard) / Currency(2);
  return Currency(standard);
}

// Puts the lower edge of the price area at ABottom and shares the space from the axis' current
// StartPosition between candles and sub-panes, which weigh 100 and dn each. With a span of 60 from
// 0, two sub-panes and dn 25, the candles get 6000/150 = 40 and each sub-pane 1500/150 = 10, so
// the edges fall at 40, 50 and 60. StartPosition must therefore be set first.
void TChartA::SetMainBottom(Currency ABottom) {
  if (CalcOnly) return;
  TChartAxis* left = LeftAxis();
  if (MainSubAxes.empty()) {
    left->EndPosition = ABottom.ToDouble();
  } else {
    // A style outside the table gives weight 0: the candles take the whole span and the sub-panes
    // shrink to no height.
    const int dn = Style >= 0 && Style < ChtStyleRows ? StyleInis[size_t(Style)].DnHeight : 0;
    const Currency k = Currency(int(MainSubAxes.size()) * dn);
    const Currency t = Currency(left->StartPosition);
    const Currency span = ABottom - t;
    Currency p = t + Quot4(span * Currency(100), Currency(100) + k);
    left->EndPosition = p.ToDouble();
    const Currency h = Quot4(span * Currency(dn), Currency(100) + k);
    for (TChartAxis* a : MainSubAxes) {
      a->StartPosition = p.ToDouble();
      p += h;
      a->EndPosition = p.ToDouble();
    }
  }
  // The right axis has to cover the same span as the left one, or its prices would no longer line
  // up with the candles.
  RightAxis()->StartPosition = left->StartPosition;
  RightAxis()->EndPosition = left->EndPosition;
}

// Pane 0 is the candles together with their sub-panes, so its end is that of the last sub-pane,
// the same edge GetPaneBottom gives in pixels. A bad index yields 0.
Currency TChartA::GetPaneEnd(int AIndex) const {
  if (AIndex < 0 || AIndex >= int(PaneAxes.size())) return Currency();
  if (AIndex == 0 && !MainSubAxes.empty()) return Currency(MainSubAxes.back()->EndPosition);
  return Currency(PaneAxes[size_t(AIndex)]->EndPosition);
}

// Moving the end of pane 0 redistributes the space among candles and sub-panes through
// SetMainBottom. For other panes only the end changes; the StartPosition of the pane below stays
// as it was.
void TChartA::SetPaneEnd(int AIndex, Currency AValue) {
  if (AIndex < 0 || AIndex >= int(PaneAxes.size())) return;
  if (AIndex == 0 && !MainSubAxes.empty())
    SetMainBottom(AValue);
  else
    PaneAxes[size_t(AIndex)]->EndPosition = AValue.ToDouble();
}

// ---- the full layout

void TChartA::Resize() {
  TChart::Resize();
  if (Destroying_ || CalcOnly) return;
  if (View_) View_->PlaceToolBars();
  const TChartAView::TStripSizes strips = View_ ? View_->StripSizes() : TChartAView::TStripSizes{};
  // Both margins below divide by Height(), and the bottom one needs the strip sizes, so nothing is
  // laid out until both exist.
  if (Height() == 0 || !strips.Exists) return;
  try {
    SetErrRtn(QStringLiteral("TChartA.Resize"), 1);
    const int textH = GetTextH();
    const double k = FHBarSrKaDk ? 2.2 : 3.1;
    // The margin is a whole percent: a text height of 12 in a chart 600 high gives 4.4, thus 4,
    // with factor 2.2, and 6.2, thus 6, with 3.1.
    MarginTop = RoundPixels(100.0 * k * textH / Height());
    if (!CalcOnly) ChartToolsLink().FitExCdWindow(*this);
    AnalyzeCmd(QStringLiteral("Position"));
    MarginBottom = RoundPixels(100.0 * (textH + strips.KikanH + strips.TxtH + 3) / Height());
    // The new margins change the chart rectangle, and the pane heights are worked out from
    // ChartHeight(), so the layout is renewed before they are computed. The second call, after the
    // panes and side charts, brings the new axis positions into pixels.
    UpdateLayout();
    if (ChartHeight() == 0) return;
    // Without anything to draw, the margins only get a default where they are still 0, and the
    // pane lists keep their last contents.
    if (!CanDraw(false)) {
      if (MarginLeft == 0) MarginLeft = 2;
      LegendX = GetLegendX(false);
      if (MarginRight == 0) MarginRight = IsWide() ? 10 : 2;
      return;
    }
    LayoutPanes();
    LayoutSideCharts();
    UpdateLayout();
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.Resize"));
  }
}

// Appends the axes of the shown items in enum order, which is also their order from top to bottom.
// The caller has put the price axis at index 0 already. Items without an axis are dropped by add,
// so PaneAxes gets no null entry from here.
void TChartA::ListLowerPanes() {
  const TChartParam& p = GetParam();
  auto add = [this](TChartAxis* a) {
    if (a) PaneAxes.push_back(a);
  };
  bool avDn = false, avXB = false, exCdK = false;
  for (int n = chiPvDn; n <= chiDkAv; ++n) {
    const TChtItem i = TChtItem(n);
    if (!IsItem(i)) continue;
    switch (i) {
      case chiAv1S:
      case chiAv1B:
        if (p.Ave1 > 0) add(GetItemAxis(i));
        break;
      case chiAv2S:
      case chiAv2B:
        if (p.Ave2 > 0) add(GetItemAxis(i));
        break;
      case chiAv3S:
      case chiAv3B:
        if (p.Ave3 > 0) add(GetItemAxis(i));
        break;
      case chiAv1Dn:
      case chiAv2Dn:
      case chiAv3Dn: {
        const int period = i == chiAv1Dn ? p.Ave1 : i == chiAv2Dn ? p.Ave2 : p.Ave3;
        // The flag is set only once an item with a period is met. If chiAv1Dn is shown with period
        // 0, chiAv2Dn can still open the shared pane, and it is never listed twice.
        if (!avDn && period > 0) {
          avDn = true;
          add(FAxis(chiAv1Dn));
        }
        break;
      }
      case chiAvGcB:
      case chiAvDcB:
        if (std::max({p.Ave1, p.Ave2, p.Ave3}) > 0) add(GetItemAxis(i));
        break;
      case chiAvZB:
        if (p.AveZ3 > 0) add(GetItemAxis(i));
        break;
      case chiAvAB:
      case chiAvBB:
      case chiAvCB: {
        const int period = i == chiAvAB ? p.AveA : i == chiAvBB ? p.AveB : p.AveC;
        if (!avXB && period > 0) {
          avXB = true;
          add(FAxis(chiAvAB));
        }
        break;
      }
      case chiObv2:
      case chiVo:
      case chiSVR:
      case chiFo:
      case chiAd:
      case chiDkAv1:
      case chiCvd:
      case chiCpvd:
      case chiCpvS:
        if (HasDk) add(GetItemAxis(i));
        break;
      case chiExCdK:
      case chiExCd2K:
      case chiExCd3K:
      case chiExCd4K:
      case chiExCd5K:
        if (!exCdK) {
          exCdK = true;
          add(FAxis(chiExCdK));
        }
        break;
      case chiDeki:
        if (HasDk) {
          // chiDkFo is listed here and not at its own case, so it stands directly above the volume
          // pane and does not appear without it.
          if (IsItem(chiDkFo)) add(FAxis(chiDkFo));
          add(FAxisDeki);
        }
        break;
      case chiDkFo:
        break;
      case chiHg:
        if (FAxis(chiHg)) {
          add(FAxis(chiHg));
          // The index is taken after the push, so it points at the chiHg pane in PaneAxes; it
          // stays -1 when that pane is not listed.
          FixedPane = int(PaneAxes.size()) - 1;
        }
        break;
      case chiTrade:
        if (IsTradeShown()) add(FAxis(chiTrade));
        break;
      default:
        add(GetItemAxis(i));
    }
  }
}

void TChartA::LayoutPanes() {
  // Both axes are parked at the bottom edge with no height, so they take no room if ListLowerPanes
  // leaves them out; the stacking below gives them a real span otherwise.
  if (FAxisDeki) FAxisDeki->StartPosition = FAxisDeki->EndPosition = 100;
  if (TChartAxis* dkFo = FAxis(chiDkFo)) dkFo->StartPosition = dkFo->EndPosition = 100;
  PaneAxes = {LeftAxis()};
  MainSubAxes.clear();
  FixedPane = -1;
  ListLowerPanes();

  // The price axis: its steps by the width of its range.
  TChartAxis* left = LeftAxis();
  left->Grid.Color = GridColor;
  // Without a positive maximum the previous steps and format stay. A range of 1.5, for example, is
  // labelled in steps of 0.1 with one decimal.
  if (left->Maximum() > 0) {
    const Currency r = Currency(std::fabs(left->Maximum() - left->Minimum()));
    if (r < Currency(0.2)) {
      left->Increment = 0.01;
      left->AxisValuesFormat = QStringLiteral(",0.00 ");
    } else if (r < Currency(2)) {
      left->Increment = 0.1;
      left->AxisValuesFormat = QStringLiteral(",0.0 ");
    } else if (r < Currency(6)) {
      left->Increment = 0.5;
      left->AxisValuesFormat = QStringLiteral(",0.0 ");
    } else {
      left->Increment = 1;
      left->AxisValuesFormat = QStringLiteral(",0 ");
    }
  }
  left->StartPosition = GetPaneHeight(left).ToDouble();

  // Lower panes stacked from the bottom; a pane that would bring the top of
  // the stack to 10 percent or less gets 1 percent.
  Currency p = Currency(100);
  const int priceLabelW = GetAxisLabelW(left);
  int w = std::max(priceLabelW, Canvas().TextWidth(QStringLiteral("　　(千株)")));
  for (int i = int(PaneAxes.size()) - 1; i >= 1; --i) {
    TChartAxis* a = PaneAxes[size_t(i)];
    a->EndPosition = p.ToDouble();
    const Currency h = GetPaneHeight(a);
    // With p at 18 a pane of 10 would start at 8, so it gets 17 to 18 instead. The price pane
    // keeps what is left above p.
    p = p - h > Currency(10) ? p - h : p - Currency(1);
    a->StartPosition = p.ToDouble();
    w = std::max(w, GetAxisLabelW(a));
  }
  left->EndPosition = p.ToDouble();

  // Sub-panes are gathered only after the stack has fixed the lower edge of the price area,
  // because SetMainBottom divides exactly that area among them.
  for (TChtItem i : SubPaneItems)
    if (IsItem(i) && FAxis(i)) MainSubAxes.push_back(FAxis(i));
  SetMainBottom(Currency(left->EndPosition));

  MarginLeft = 0;
  // The left margin is only the surplus of the widest pane label over the price labels, and at
  // least 1.
  MarginLeft = std::max(1, RoundPixels(PixToPctW(w - priceLabelW)));
  LegendX = GetLegendX(false);
  MarginRight = 0;
  if (IsWide()) {
    // MarginLeft is added in, so it must have its final value before this line.
    MarginRight = RoundPixels(PixToPctW(Canvas().TextWidth(QStringLiteral("123456789012345678")))) + MarginLeft;
    if (View_) View_->SetLegendGlyph(true);
  } else {
    MarginRight = RoundPixels(PixToPctW(Canvas().TextWidth(QStringLiteral("12345678"))));
    if (View_) View_->SetLegendGlyph(false);
  }
  AdjustAxes();
  if (View_) View_->PlaceGauge();
}

void TChartA::LayoutSideCharts() {
  // A style outside the table takes the widths of the daily row.
  const TStyleIni& opt = StyleInis[size_t(Style >= 0 && Style < ChtStyleRows ? Style : chtDay)];
  SideAxes = {BottomAxis()};
  struct TSide {
    TChartAxis* Axis;
    int Width;
  };
  // Charts are taken from right to left, next to the time series first, and placed from the last
  // one back, so the later a chart is taken, the further left it stands. IsOnSideSplitter relies
  // on this order when it treats entry i as the left neighbour of entry i - 1.
  std::vector<TSide> sides;  // index + 1 = place in SideAxes
  auto take = [&](bool on, TChartAxis* a, int width) {
    if (on && a) {
      SideAxes.push_back(a);
      sides.push_back({a, width});
    }
  };
  take(IsItem(chiSedai), FAxis(chiSedai), 0);
  take(IsItem(chiPtCan), FAxis(chiPtCan), IsPtKDkOn() ? opt.chkPtKDkW : opt.chkPtCanW);
  take(IsItem(chiSinNe), FAxis(chiSinNe), opt.chkSinAsW);
  take(IsItem(chiRenko), FAxis(chiRenko), opt.chkRenkoW);
  take(IsItem(chiKagi), FAxis(chiKagi), opt.chkKagiW);
  take(IsItem(chiPF), FAxis(chiPF), opt.chkPFW);
  take(IsItem(chiAnWt, true), FAxis(chiAnWt), opt.chkAnWtW);
  take(IsKaDkOn(), TopAxis(), opt.chkKaDkW);

  // The generation chart takes its share of the bars when it is shown.
  Currency f;
  const int points = FArrowKabuka ? FArrowKabuka->Count() : 0;
  const bool sedaiShare = points > 0 && IsSedaiShown(true);
  if (sedaiShare) {
    const int g = int(Sedais.size());
    // The share is (g + 2) / (g + points + 2): 8 entries beside 90 bars give 10/100, a tenth of
    // the space still free.
    f = DivCurr(g + 2, g + points + 2);
  }
  const Currency zeroW = std::max(Currency(1), PixToPctW(Canvas().TextWidth(QStringLiteral("0"))));

  Currency a;
  // Places all side charts at full width first and retries with 90, 80 ... 10 percent of it until
  // they end at 55 or less; the last try stands in any case. Two plain charts of width 40 end at
  // 85 at full size and at 53 with factor 0.6, which is used. The gaps between them are not
  // scaled.
  for (int n = 10; n >= 1; --n) {
    const Currency e = DivCurr(n, 10);
    a = Currency();
    for (int i = int(sides.size()) - 1; i >= 0; --i) {
      TChartAxis* ax = sides[size_t(i)].Axis;
      const Currency width = Currency(sides[size_t(i)].Width);
      if (a > Currency()) a += Currency(1);
      Currency start = a, end;
      // The top axis is taken last and so placed first, while a is still 0; its end can therefore
      // be the bare width.
      if (ax == TopAxis()) {
        end = width * e;
      } else if (ax == FAxis(chiAnWt)) {
        start += zeroW;
        end = start + width * e;
      } else if (ax == FAxis(chiSedai)) {
        end = sedaiShare ? a + f * (Currency(100) - a) * e : a + Currency(30) * e;
      } else {
        end = a + width * e;
      }
      ax->StartPosition = start.ToDouble();
      ax->EndPosition = end.ToDouble();
      a = end + Currency(2);
    }
    if (!(a > Currency(55) && n > 1)) break;
  }
  // The time series starts where the side charts stop, at 0 if there are none, so this has to
  // follow the loop.
  BottomAxis()->StartPosition = a.ToDouble();
  BottomAxis()->EndPosition = GetRightEnd();

  // The comparison codes' axes stand beside the time series' left edge.
  for (int k = 1; k <= 5; ++k) {
    int lineId = 0;
    TChartAxis* ax = FAxisExCd[size_t(k)];
    if (!ax || !IsExCdShown(k, lineId)) continue;
    const int cw = ChartWidth();
    // The label width is added as percent of the chart width, 50 pixels of 1000 being 5, so the
    // labels fit between the series' left edge and the axis line.
    ax->PositionPercent = BottomAxis()->StartPosition + (cw > 0 ? 100.0 * ax->MaxLabelWidth(Canvas()) / cw : 0.0);
    ax->StartPosition = LeftAxis()->StartPosition;
    ax->EndPosition = LeftAxis()->EndPosition;
  }
}

// Returns where the time series ends, in percent, leaving room for the labels drawn right of the
// last bar. Charts that are not wide, or have no positive high, use the full 100. Of several
// candidates the first in the chain below sets the text that is measured.
int TChartA::GetRightEnd() {
  const Currency high = GetRangeHigh();
  if (!IsWide() || !(high > Currency())) return 100;
  bool fibo = IsItem(chiFibo) || ChartToolsLink().TrendLinePage() == 5;
  bool arrow = IsAnyItem({chiFiboC, chiFiboF, chiGann});
  // The drawn lines are searched only if they can still change a flag and all of them are
  // displayed.
  if (!(fibo && arrow) && GetParam().DspTrAll) {
    for (const TTrLine& l : TrLines) {
      if ((l.Style == 5 && (l.Style_ == 5 || l.Style_ == 6)) || l.Style == 6)
        arrow = true;
      else if (l.Style == 5)
        fibo = true;
    }
  }
  QString label;
  if (fibo)
    label = QStringLiteral("4/4");
  else if (arrow)
    label = QStringLiteral("*****");
  else if (IsPtCanShown(true) && GetParam().PtCanD == 7)
    label = QStringLiteral("Pivot");
  else if (IsAnyItem({chiAv1E, chiAv2E, chiAv3E}) && IsAvEDsp())
    label = QStringLiteral("0.00*");
  else {
    const TChtItem r = GetRightItem();
    if (r == chiPivo || r == chiFbPv)
      label = QStringLiteral("Pivot");
    else if (r != chiNone)
      label = QStringLiteral("Fibo");
  }
  if (label.isEmpty()) return 100;
  if (label != QStringLiteral("*****")) label = QStringLiteral("<%1 %2>").arg(label, PriceToStr(high));
  TChartCanvas& c = Canvas();
  // The font is changed just for measuring and must be put back, since the canvas is shared with
  // other text. A label of 120 pixels in a chart 1000 wide gives 100 - 12 = 88.
  const TChartFont keep = c.Font;
  c.Font.Size = 9;
  const int w = c.TextWidth(label + QStringLiteral("****"));
  c.Font = keep;
  return 100 - RoundPixels(PixToPctCW(w));
}
