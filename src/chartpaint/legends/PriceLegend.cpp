// The price-pane legend phase: the column, the collect and display passes,
// the stable value order, the anchored placement, the key table and the
// row helpers the key groups share. Also the read-out step of the
// background pass: the bar header, the legend, the lower-pane blocks.

#include "chartpaint/legends/PriceLegend.h"

#include <algorithm>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/readouts/BarHeader.h"
#include "chartpaint/readouts/PaneReadOuts.h"

namespace {

using L = TPriceLegend;

// The legend keys and the groups that draw them, in key order. Keys 9..14
// and 99 have no group.
constexpr TLegendKeyGroup KeyGroups[] = {
    {0, 0, &L::KeyClose},       {1, 1, &L::KeyCanAv},     {2, 2, &L::KeyCaAvU},      {3, 5, &L::KeyAverage},
    {6, 8, &L::KeyAveX},        {15, 20, &L::KeyAvHL},    {21, 22, &L::KeyRange},    {23, 23, &L::KeyPivot},
    {24, 37, &L::KeyIchi},      {38, 38, &L::KeyAv4},     {39, 40, &L::KeySmooth},   {41, 42, &L::KeyHLBand},
    {43, 43, &L::KeyDR},        {44, 46, &L::KeyKelt},    {47, 47, &L::KeyVwapU},    {48, 50, &L::KeyEldSz},
    {51, 52, &L::KeyPara},      {53, 66, &L::KeySenk},    {67, 69, &L::KeyAtrB},     {70, 71, &L::KeyVvs},
    {72, 78, &L::KeyBoA},       {79, 83, &L::KeyBoB},     {84, 84, &L::KeyScal},     {85, 85, &L::KeyTrLin},
    {86, 86, &L::KeyCross},     {87, 98, &L::KeyReadOut}, {100, 102, &L::KeyEld},    {103, 104, &L::KeyReadOut},
    {105, 107, &L::KeyAvK},     {108, 112, &L::KeyOld},   {113, 113, &L::KeyExCd},   {114, 126, &L::KeyPivot},
    {127, 130, &L::KeyAvPrice}, {131, 170, &L::KeyLevel}, {171, 171, &L::KeySmooth}, {172, 174, &L::KeyExit},
    {175, 178, &L::KeyBo4},
};

// Has to equal the Last of the final KeyGroups entry. Paint counts up to it in key order and drops
// sorted keys beyond it, so a group added after 178 stays undrawn until this grows too.
constexpr int LastKey = 178;

}  // namespace

std::span<const TLegendKeyGroup> LegendKeyGroups() { return KeyGroups; }

// With the head lists ending at 50, the anchor at 200, 3 rows above, 4 below, rows of 15 and a
// limit of 240, the block spans 155 to 260. Two shifts bring its bottom to 230, so the answer is
// 125.
int AnchoredLegendTop(int AHeadEnd, int AAnchorY, int ARowsAbove, int ARowsBelow, int ARowH, int ALimit) {
  const int top = AAnchorY - ARowsAbove * ARowH;
  const int bottom = AAnchorY + ARowsBelow * ARowH;
  if (AHeadEnd <= top && bottom <= ALimit) return top;
  if (top < AHeadEnd) return AHeadEnd;
  int t = top, b = bottom;
  for (int i = 0; i < 11; ++i) {
    // The climb also stops when less than one row of room is left under the head lists, even if
    // the bottom still passes the limit. When no check stops it, the unshifted top is the answer.
    if (AHeadEnd + ARowH > t || b <= ALimit) return t;
    t -= ARowH;
    b -= ARowH;
  }
  return top;
}

// Cur and Prev are bound here as references, so the painting's cursor bars have to be set before a
// legend is built.
TPriceLegend::TPriceLegend(TChartPainting& APainting)
    : TLegendRows(APainting), Cur(APainting.CurBar), Prev(APainting.PrevCurBar) {}

const TChartParam& TPriceLegend::Prm() const { return C.GetParam(); }

const TSimThRec& TPriceLegend::Ths() const { return C.GetSimThs(); }

void TPriceLegend::Paint() {
  if (!C.InDspRange(C.CursorIdx)) return;
  // Set before the first RunKey, because the groups measure their values against this close in
  // both passes.
  RefClose = Cur.Ed;
  QRect main;
  C.GetMainRect(main);
  TChartCanvas& c = P.Canvas();
  // The column in the control's colour; this also closes the bar header.
  c.Brush.Style = bsSolid;
  c.Brush.Color = C.Color;
  c.FillRect(C.ChartRect().left() + C.ChartRect().width() + 3, main.top(), C.Width(), C.Height());

  RowsAbove = RowsBelow = 0;
  PivotRef = Currency();
  SortList.clear();
  const int dsp = C.GetDspLegend();
  // Values above 2 fall back to 1 and negative ones to 0. Mode 0 then skips the collect pass,
  // since key order needs no list.
  DspLegend = dsp > 2 ? 1 : std::max(dsp, 0);
  for (int pass = DspLegend >= 1 ? 0 : 1; pass <= 1; ++pass) {
    Collect = pass == 0;
    RowPos = main.top() + 8;
    if (!Collect) {
      HeadLists();
      if (DspLegend == 2 && !SortList.empty()) {
        // Without a close above zero, the reference the pivot rows recorded in the collect pass
        // anchors the block, so this can only be read in the display pass.
        const Currency ref = RefClose > Currency() ? RefClose : (PivotRef > Currency() ? PivotRef : Currency());
        const int anchorY = C.GetYPos(ref.ToDouble()) - P.GetTextH2() - 1;
        // A row at position p has its top at p - 1 and answers p - 1 + text height + 3, so the
        // cursor advances by text height + 2. This pitch has to match that step or the anchored
        // block drifts.
        const int rowH = TextH() + 2;
        const int limit = main.top() + main.height() - rowH;
        RowPos = AnchoredLegendTop(RowPos, anchorY, RowsAbove, RowsBelow, rowH, limit);
      }
    }
    for (int j = 0; j <= LastKey; ++j) {
      c.Font.Color = clBlack;
      int key = j;
      if (!Collect && DspLegend != 0) {
        // In the sorted modes j is an index into SortList, not a key, and the list's end closes
        // the legend.
        if (j >= int(SortList.size())) break;
        key = SortList[size_t(j)].Key;
      }
      if (key < 0 || key > LastKey) continue;
      RunKey(key);
    }
    if (Collect) SortLegendValues(SortList);
  }
}

void TPriceLegend::RunKey(int AKey) {
  for (const TLegendKeyGroup& g : KeyGroups) {
    if (AKey < g.First || AKey > g.Last) continue;
    (this->*g.Run)(AKey);
    return;
  }
}

// ---- row helpers

QString TPriceLegend::Price(Currency AValue) const {
  QString s;
  P.PriceToStr(2, false, s, AValue);
  return s;
}

// The text procedures take the new value first and the base second, the reverse of this signature.
// The same holds for Amount.
QString TPriceLegend::Rate(Currency AFrom, Currency ATo) {
  QString s;
  P.GetRateText(false, s, ATo, AFrom);
  return s;
}

QString TPriceLegend::Amount(Currency AFrom, Currency ATo) {
  QString s;
  P.GetAmountText(false, s, ATo, AFrom);
  return s;
}

void TPriceLegend::Boxed(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue) {
  RowPos = DrawLegendRow(ASeries, RowPos, ACaption, AValue, true, lcSeries, 0);
}

void TPriceLegend::Plain(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue, TLineColor AColor,
                         TColor AFont) {
  RowPos = DrawLegendRow(ASeries, RowPos, ACaption, AValue, false, AColor, AFont);
}

// The first row runs from the previous value to the present one. The second runs from the line to
// the close, so it tells how far the close stands from the line.
void TPriceLegend::ChangeRows(const TChartSeries* ASeries, Currency APrev, Currency AValue,
                              const QString& ADevCaption) {
  Plain(ASeries, QStringLiteral("前比 ") + Rate(APrev, AValue), Amount(APrev, AValue));
  Plain(ASeries, ADevCaption + Rate(AValue, RefClose), Amount(AValue, RefClose));
}

void TPriceLegend::Register(int AKey, Currency AValue, int ARows) {
  AddLegendValue(AKey, ARows, false, AValue, RefClose);
}

// ---- the read-out step of the background pass

void TChartPainting::PhaseReadouts() {
  if (!C.InDspRange(C.CursorIdx)) return;
  DrawBarHeader(*this);
  TPriceLegend legend(*this);
  legend.Paint();
  SimFigures = SimFiguresOf(C);
  TPaneReadOuts panes(*this);
  // The pane read-outs receive the cursor the legend ended on, so the legend has to be painted
  // before this is copied and before the panes paint.
  panes.LegendEnd = legend.RowPos;
  panes.Paint();
}
