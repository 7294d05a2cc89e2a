// Resize: the margins for the title, and the chart's height divided between
// the price pane and one lower pane per shown lower-pane item.

#include "thumbnails/ThumbPanes.h"

#include <cmath>

#include "components/numbers/MoneyMath.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/settings/Settings.h"

namespace {

// Works out where each axis of a thumbnail lies, in percent of the chart's height. Resize first
// measures the fonts to set the margins, then walks the lower-pane items twice: once to count the
// panes, which fixes the height of one, and once to hand out the slices below the price pane.
// PaneItems links an item to its axis and PaneAxisMember looks it up. The kinds tkRenko, tkKagi,
// tkPF and tkAnWt leave before the panes are laid out.
struct TPaneItem {
  TChtItem Item;
  TAxisMember Axis;
};

// The table is searched by item, so its order has no effect on the layout; the panes follow the
// order of the item numbers. Several items may name the same axis, as the three average items do.
const TPaneItem PaneItems[] = {
    {chiDeki, &TChartB::FAxDeki},   {chiHg, &TChartB::FAxHg},       {chiExCdK, &TChartB::FAxExCdK},
    {chiCaAvs, &TChartB::FAxCaAvs}, {chiAv1B, &TChartB::FAxAvB},    {chiAv2B, &TChartB::FAxAvB},
    {chiAv3B, &TChartB::FAxAvB},    {chiAvZB, &TChartB::FAxAvZB},   {chiAv4B, &TChartB::FAxAv4B},
    {chiKAMAS, &TChartB::FAxKAMAS}, {chiKAMAK, &TChartB::FAxKAMAK}, {chiBoAB, &TChartB::FAxBoAB},
    {chiBoAW, &TChartB::FAxBoAW},   {chiMACD, &TChartB::FAxMACD},   {chiStc1, &TChartB::FAxStc},
    {chiStc2, &TChartB::FAxStc},    {chiPsyc, &TChartB::FAxPsyc},   {chiRSI1, &TChartB::FAxRSI},
    {chiRSI2, &TChartB::FAxRSI},    {chiRSIMA, &TChartB::FAxRSIMA}, {chiVd1, &TChartB::FAxVd},
    {chiQQE, &TChartB::FAxQQE},     {chiRCI1, &TChartB::FAxRCI},    {chiRCI2, &TChartB::FAxRCI},
    {chiSto1, &TChartB::FAxSto},    {chiSto2, &TChartB::FAxSto},    {chiDSto, &TChartB::FAxDSto},
    {chiDMI1, &TChartB::FAxDMI1},   {chiDMI2, &TChartB::FAxDMI2},   {chiVec, &TChartB::FAxVec},
    {chiCaAvO, &TChartB::FAxCaAvO}, {chiR1, &TChartB::FAxR},        {chiC1, &TChartB::FAxC},
    {chiUo1, &TChartB::FAxUo},      {chiWAD, &TChartB::FAxWAD},     {chiEld, &TChartB::FAxEld},
    {chiSRoc1, &TChartB::FAxSRoc},  {chiCo1, &TChartB::FAxCo},      {chiObv2, &TChartB::FAxObv},
    {chiVo, &TChartB::FAxVo},       {chiFo, &TChartB::FAxFo},       {chiAd, &TChartB::FAxAd},
    {chiAtrK, &TChartB::FAxAtrK},   {chiAtr, &TChartB::FAxAtr},
};

// Round with halves to even, as every share and margin here.
int RoundInt(double v) { return int(std::nearbyint(v)); }

// These three items draw into one axis, so Resize counts and places a single pane for them
// together.
bool IsAvBand(TChtItem item) { return item == chiAv1B || item == chiAv2B || item == chiAv3B; }

// The moving-average band item whose period is set.
bool AvBandOn(TChtItem item, const TChartParam& p) {
  switch (item) {
    case chiAv1B:
      return p.Ave1 > 0;
    case chiAv2B:
      return p.Ave2 > 0;
    case chiAv3B:
      return p.Ave3 > 0;
    default:
      return false;
  }
}

// These items add a pane to the count only when the chart has FHasDk set, as there is nothing to
// draw in them otherwise.
bool NeedsVolume(TChtItem item) {
  return item == chiObv2 || item == chiVo || item == chiFo || item == chiDeki;
}

}  // namespace

TAxisMember PaneAxisMember(TChtItem item) {
  for (const TPaneItem& p : PaneItems)
    if (p.Item == item) return p.Axis;
  return nullptr;
}

// With share 4 and two panes, 1 / 6 is 0.1667, so a pane gets 17 percent and the price pane keeps
// 100 - 34 = 66. A larger share makes the lower panes smaller. The caller keeps share at 1 or
// more, so the divisor is not zero.
int PaneHeightPercent(int share, int panes) { return RoundInt((DivCurr(1, share + panes) * Currency(100)).ToDouble()); }

void TChartB::Resize() {
  TChart::Resize();
  if (OnResize) OnResize(*this);
  // A chart without a height yet keeps its layout.
  if (Height() <= 0) return;

  // Margins for the title line and the small texts.
  TChartFont& font = Canvas().Font;
  // The canvas font is set up just as BeforeDrawAxes does for the title, so the measured height is
  // that of the text painted later.
  font = TitleFont;
  font.Size = TitleFontT == 1 ? 13 : TitleFontT == 2 ? 15 : TitleFont.Size;
  font.Style = TitleFontT != 0 ? fsBold : 0;
  const int titleH = Canvas().TextHeight(QStringLiteral("0"));
  font.Size = 9;
  const int smallH = Canvas().TextHeight(QStringLiteral("0"));
  const int h = Height();
  // Margins are percentages, so pixels are converted by the height. Heights of 20 and 12 in a
  // chart of 300 give 36 pixels and a margin of 12; in a chart of 200 they give 33 pixels, 16.5
  // percent, which rounds to 16.
  MarginTop = RoundInt((titleH + smallH + 1 + (h > 200 ? 3 : 0)) * 100.0 / h);
  MarginBottom = RoundInt((smallH - 2) * 100.0 / h);

  if (!HasChartData()) return;
  // Gives this axis no height, so a pane from an earlier layout does not linger when the item is
  // not placed below.
  FAxDeki->StartPosition = FAxDeki->EndPosition = 100;
  MarginLeft = MarginRight = 0;
  TChartAxis& right = *RightAxis();
  // Set back at each layout, because the tkAnWt branch below may have hidden the axis before.
  right.Visible = true;
  QString fmt = QStringLiteral(" ") + GetPriceFormat(FCd, 2);
  // From 1000 upwards a format with two decimals is swapped for whole numbers with a thousands
  // separator, which keeps the labels short. The first row's close decides for the whole axis.
  if (FDatas.front().Ed >= Currency(1000) && fmt.endsWith(QLatin1String(".00"))) fmt = QStringLiteral(" ,0");
  right.AxisValuesFormat = fmt;

  switch (GetChartKind()) {
    case tkRenko:
    case tkKagi:
    case tkPF:
      return;
    case tkAnWt:
      if (!FHasDk) {
        MarginLeft = MarginRight = 5;
        right.Visible = false;
      }
      return;
    default:
      break;
  }

  // Count the lower panes.
  const TChartParam& p = Param();
  const bool exCd = IsItem(chiExCd);
  int panes = 0;
  bool avBand = false;
  for (int k = ThumbPaneItemFirst; k <= ThumbPaneItemLast; ++k) {
    const TChtItem item = TChtItem(k);
    // chiHg is left out of the count because its height is worked out separately below and does
    // not depend on the number of panes.
    if (!IsItem(item) || item == chiHg) continue;
    if (IsAvBand(item)) {
      if (AvBandOn(item, p) && !avBand) {
        avBand = true;
        ++panes;
      }
    } else if (item == chiAvZB) {
      if (p.Ave3 > 0) ++panes;
    } else if (NeedsVolume(item)) {
      if (FHasDk) ++panes;
    } else if (item == chiExCdK) {
      if (exCd) ++panes;
    } else {
      ++panes;
    }
  }

  TStyleIni& ini = StyleInis[size_t(GetStyle())];
  // A value outside 1 to 7 is replaced in the shared style itself, since ini is a reference, so
  // other users of that style see the 4 too.
  if (ini.ThIdH_ < 1 || ini.ThIdH_ > 7) ini.ThIdH_ = 4;
  const int u = PaneHeightPercent(ini.ThIdH_, panes);

  int e = 100 - panes * u;
  // Takes a further half pane off the price pane, rounded with halves to even: a pane of 17 gives
  // 8.5 and so 8.
  if (IsItem(chiDeki) && IsItem(chiDkFo) && FHasDk) e -= RoundInt(u / 2.0);
  const bool hg = IsItem(chiHg);
  // The pane keeps about 78 pixels whatever the chart's height, because 7800 / h is 78 pixels in
  // percent: 26 at a height of 300.
  const int hgH = hg ? DivInt(7800, h) : 0;
  e -= hgH;
  right.StartPosition = 0;
  right.EndPosition = e;

  // Place the panes in item order.
  int j = 0;
  bool avPlaced = false;
  for (int k = ThumbPaneItemFirst; k <= ThumbPaneItemLast; ++k) {
    const TChtItem item = TChtItem(k);
    if (!IsItem(item)) continue;
    const TAxisMember m = PaneAxisMember(item);
    if (!m) continue;
    if (IsAvBand(item) && (avPlaced || !AvBandOn(item, p))) continue;
    if ((NeedsVolume(item) || item == chiAd) && !FHasDk) continue;
    if (item == chiExCdK && !exCd) continue;
    TChartAxis* axis = this->*m;
    // The panes are stacked from the end of the price pane. With e 66 and u 17 the first runs from
    // 66 to 83 and the second from 83 to 100.
    const int top = e + j * u;
    if (item == chiHg) {
      axis->StartPosition = top;
      axis->EndPosition = top + hgH;
      continue;
    }
    axis->StartPosition = top;
    axis->EndPosition = top + u;
    if (IsAvBand(item)) avPlaced = true;
    ++j;
  }
}
