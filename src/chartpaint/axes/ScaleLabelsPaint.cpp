// The right-edge labels of the one labelled band indicator: its lines'
// names and prices at their rows, the four-Bollinger table, or the three
// moving averages of the Z set in their order at the cursor bar.

#include <array>

#include "chartpaint/ChartPainting.h"
#include "chartpaint/axes/ScaleLabels.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ColorPresets.h"

namespace {

// The six band lines of a band item at a bar (0 where the item has none).
std::array<Currency, 6> BandLines(TChtItem AItem, const TData& B) {
  // The slots follow the line numbers of BandLineText: 3 is the centre, 1 and 5 are the starred
  // thresholds. Text, colour and price are all picked by the same index, so a reordered slot would
  // get another line's name.
  const TDataIdx& BX = B.X();
  switch (AItem) {
    case chiSenkA:
      return {BX.SenkA[0], BX.SenkA[1], BX.SenkA[2], BX.SenkA[3], BX.SenkA[4], BX.SenkA[5]};
    case chiSenkB:
      return {BX.SenkB[0], BX.SenkB[1], BX.SenkB[2], BX.SenkB[3], BX.SenkB[4], BX.SenkB[5]};
    case chiBoA:
      return {BX.BoAUp3, BX.BoAUpSim, BX.BoAUp1, BX.BoAMid, BX.BoALo1, BX.BoALoSim};
    case chiBoB:
      return {Currency(), BX.BoBUpSim, BX.BoBUp1, BX.BoBMid, BX.BoBLo1, BX.BoBLoSim};
    case chiAtrB:
      return {Currency(), BX.AtrBUp, BX.AtrBUpMid, BX.AtrBase, BX.AtrBLoMid, BX.AtrBLo};
    default:
      return {};
  }
}

// Fills U with the sell and K with the buy threshold that BandLineText prints. An item without
// thresholds gets zero for both, so the caller's variables are set on each path.
void BandThresholds(TChtItem AItem, const TSimThRec& T, Currency& U, Currency& K) {
  switch (AItem) {
    case chiSenkA:
      U = T.SimSeAu, K = T.SimSeAk;
      break;
    case chiSenkB:
      U = T.SimSeBu, K = T.SimSeBk;
      break;
    case chiBoA:
      U = T.SimBo1u, K = T.SimBo1k;
      break;
    case chiBoB:
      U = T.SimBoB1u, K = T.SimBoB1k;
      break;
    case chiAtrB:
      U = T.SimAtrKu, K = T.SimAtrKk;
      break;
    default:
      U = K = Currency();
  }
}

struct TLabelText {
  QString Text;
  TColor Color;
  Currency Value;
};

}  // namespace

// Right-aligns the text on the chart rectangle's last pixel column. With left 50, width 600 and a
// text 80 wide it starts at 50 + 600 - 1 - 80 = 569. The brush takes the preset's background
// colour, and brush and font are left changed on return.
void TChartPainting::WriteRightLabel(const QString& AText, TColor AColor, int AY) {
  TChartCanvas& c = Canvas();
  TColor back = 0, panel = 0, third = 0;
  GetBkPreset(C.StyleIni(), C.GetBkColorNo(), back, panel, third);
  c.Brush.Style = bsSolid;
  c.Brush.Color = back;
  c.Font.Color = AColor;
  const QRect r = C.ChartRect();
  TextOut(r.left() + r.width() - 1 - c.TextWidth(AText), AY, AText);
}

void TChartPainting::PaintScaleLabels() {
  const TChtItem item = GetScaleLabelItem(C);
  // The range test has to come before Datas is indexed with LastIdx below.
  if (item == chiNone || !C.InDataRange(C.LastIdx)) return;
  const TScaleLabelRow* row = nullptr;
  for (const TScaleLabelRow& r : ScaleLabelRows())
    if (r.Item == item) row = &r;
  if (!row) return;
  const TData& last = C.Datas[size_t(C.LastIdx)];
  const TDataIdx& lastX = last.X();
  const TChartParam& p = C.GetParam();
  QRect m;
  C.GetMainRect(m);
  const int textH = GetTextH();
  const auto price = [&](Currency v) {
    QString s;
    PriceToStr(2, false, s, v);
    return s;
  };

  std::vector<TLabelText> texts;
  // Averages and the four-band table place their own text and return from here, the averages
  // reading the cursor bar and the table the last bar. The other kinds only fill texts and go on
  // to the shared placement below, which drops overlapping labels.
  switch (row->Kind) {
    case TScaleLabels::Averages:
      PaintAverageLabels();
      return;
    case TScaleLabels::Bo4Table:
      PaintBo4Table(last);
      return;
    case TScaleLabels::Bands: {
      Currency u, k;
      BandThresholds(item, C.GetSimThs(), u, k);
      const std::array<Currency, 6> lines = BandLines(item, last);
      const TColor colors[6] = {clBlue, clBlue, clBlue, clBlack, clRed, clRed};
      // Only the ATR band has its inner lines at half its thresholds.
      const bool atr = item == chiAtrB;
      // Lines run from L0 downwards, which gives PlaceScaleLabels the highest-first order it
      // expects. The line number also picks the colour: blue above the centre, black on it, red
      // below.
      for (int l = row->FirstLine; l < 6; ++l)
        texts.push_back({BandLineText(l, u, k, atr, price(lines[size_t(l)])), colors[l], lines[size_t(l)]});
      break;
    }
    case TScaleLabels::Pivots: {
      static const char* const names[7] = {"HBOP", "R2", "R1", "Pivot", "S1", "S2", "LBOP"};
      const Currency values[7] = {lastX.PivoHBOP, lastX.PivoR2, lastX.PivoR1, lastX.PivoP,
                                  lastX.PivoS1,   lastX.PivoS2, lastX.PivoLBOP};
      for (int i = 0; i < 7; ++i) {
        QString name = QString::fromLatin1(names[i]);
        // PivoK1 and PivoU1 are compared with the index into names, so a PivoK1 of 4 gives "* S1".
        // The star also exempts that label from the overlap rule.
        if (i == p.PivoK1 || i == p.PivoU1) name = QStringLiteral("* ") + name;
        texts.push_back({QStringLiteral("%1 %2").arg(name, price(values[i])),
                         i < 3 ? clBlue : (i == 3 ? clBlack : clRed), values[i]});
      }
      break;
    }
    case TScaleLabels::FiboPivots: {
      static const char* const names[9] = {"FR4", "FR3", "FR2", "FR1", "FPivot", "FS1", "FS2", "FS3", "FS4"};
      const Currency values[9] = {lastX.FbPvL0, lastX.FbPvL1, lastX.FbPvL2, lastX.FbPvL3, lastX.FbPvL4,
                                  lastX.FbPvL5, lastX.FbPvL6, lastX.FbPvL7, lastX.FbPvL8};
      for (int i = 0; i < 9; ++i) {
        QString name = QString::fromLatin1(names[i]);
        if (i == p.FbPvK1 || i == p.FbPvU1) name = QStringLiteral("* ") + name;
        // These levels are printed with two decimals, whereas the plain pivots above go through
        // PriceToStr.
        texts.push_back({QStringLiteral("%1 %2").arg(name, FormatFloat(QStringLiteral(",0.00"), values[i].ToDouble())),
                         i < 4 ? clBlue : (i == 4 ? clBlack : clRed), values[i]});
      }
      break;
    }
  }

  std::vector<TScaleLabel> places;
  // Holds pointers into texts, so texts must not grow once this is being filled. Entries are
  // pushed in step with places, which lets index i serve both after the zero values have been
  // skipped.
  std::vector<const TLabelText*> shown;
  for (const TLabelText& t : texts) {
    // A value of zero or less means the bar has no such line, so it gets neither a label nor a
    // place in the overlap test.
    if (t.Value <= Currency()) continue;
    places.push_back({C.GetYPos(t.Value.ToDouble()) - GetTextH2(), t.Text.contains(QLatin1Char('*'))});
    shown.push_back(&t);
  }
  // The bottom is passed as top plus height because QRect::bottom() is one pixel less.
  PlaceScaleLabels(places, m.top(), m.top() + m.height(), textH);
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].Written) WriteRightLabel(shown[i]->Text, shown[i]->Color, places[i].Y);
}

// Draws four groups of four rows, caption, upper, middle and lower line, spread evenly down the
// pane. Positions do not follow the prices, so PlaceScaleLabels is not needed.
void TChartPainting::PaintBo4Table(const TData& B) {
  const TDataIdx& BX = B.X();
  const TChartParam& p = C.GetParam();
  QRect m;
  C.GetMainRect(m);
  const int t = GetTextH();
  // One text height is kept free at the top and one at the bottom. With a pane 440 high and text
  // 14 high the step is (440 - 28) / 4 = 103, so the groups start 14, 117, 220 and 323 below the
  // pane's top.
  const int step = (m.height() - 2 * t) / 4;
  const QRect r = C.ChartRect();
  const int right = r.left() + r.width() - 1;
  struct TBlock {
    const char* Caption;
    Currency Width, Up, Mid, Lo;
    int Pen;
  };
  const TBlock blocks[4] = {{"＜ボリンジャＡ＞　", p.Bo4SiA, BX.Bo4AUp, BX.Bo4AMid, BX.Bo4ALo, 428},
                            {"＜ボリンジャＢ＞　", p.Bo4SiB, BX.Bo4BUp, BX.Bo4BMid, BX.Bo4BLo, 429},
                            {"＜ボリンジャＣ＞　", p.Bo4SiC, BX.Bo4CUp, BX.Bo4CMid, BX.Bo4CLo, 430},
                            {"＜ボリンジャＤ＞　", p.Bo4SiD, BX.Bo4DUp, BX.Bo4DMid, BX.Bo4DLo, 431}};
  TChartCanvas& c = Canvas();
  TColor back = 0, panel = 0, third = 0;
  GetBkPreset(C.StyleIni(), C.GetBkColorNo(), back, panel, third);
  for (int i = 0; i < 4; ++i) {
    const TBlock& b = blocks[i];
    const QString caption = QString::fromUtf8(b.Caption);
    const auto line = [&](const char* fmt, Currency sigma, Currency v) {
      QString s;
      PriceToStr(2, false, s, v);
      return QStringLiteral("%1 %2").arg(FormatFloat(QString::fromUtf8(fmt), sigma.ToDouble()), s);
    };
    // The width is handed over unsigned for both outer lines; the plus or minus comes from the
    // format text. The middle row passes zero.
    const QString rows[4] = {caption, line("+0.0σ", b.Width, b.Up), line(" 0.0σ", Currency(), b.Mid),
                             line("-0.0σ", b.Width, b.Lo)};
    // The rows start where the caption does, so they line up as a group.
    const int x = right - c.TextWidth(caption);
    const int y = m.top() + t + i * step;
    c.Brush.Style = bsSolid;
    c.Brush.Color = back;
    c.Font.Color = LinePens[size_t(b.Pen)].Color;
    for (int k = 0; k < 4; ++k) TextOut(x, y + k * t, rows[k]);
  }
}

// Reads the bar under the cursor, not the last bar, so the labels change as the cursor moves and
// nothing is drawn while it is outside the data.
void TChartPainting::PaintAverageLabels() {
  const int cur = C.CursorIdx;
  if (!C.InDataRange(cur)) return;
  const TData& b = C.Datas[size_t(cur)];
  const TDataIdx& bX = b.X();
  const TChartParam& p = C.GetParam();
  struct TAve {
    int Period;
    Currency Value;
    int Pen;
  };
  const TAve z[3] = {{p.AveZ1, bX.AvZ1, 387}, {p.AveZ2, bX.AvZ2, 388}, {p.AveZ3, bX.AvZ3, 389}};
  // Top to bottom by the bar's order code 1..6.
  static const int orders[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
  // Guards the table lookup below: a code outside 1..6 would index past orders, so such a bar gets
  // no labels.
  if (bX.AvZB < 1 || bX.AvZB > 6) return;
  // Code 4 picks {2, 1, 0}, which puts the third average on top and the first at the bottom.
  const int* order = orders[bX.AvZB - 1];
  const int t = GetTextH();
  // Only the middle average's price sets the position; the other two are stacked around it at a
  // fixed distance, so the labels cannot overlap however close the averages are. If the middle
  // price less GetTextH2 gives 200 and the text is 12 high, the labels stand at 188, 204 and 220.
  int y = C.GetYPos(z[order[1]].Value.ToDouble()) - GetTextH2() - t;
  for (int k = 0; k < 3; ++k) {
    const TAve& a = z[order[k]];
    QString s;
    PriceToStr(0, false, s, a.Value);
    WriteRightLabel(QString::asprintf("Ave(%2d) ", a.Period) + s, LinePens[size_t(a.Pen)].Color, y);
    y += t + 4;
  }
}
