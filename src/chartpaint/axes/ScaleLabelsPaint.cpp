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
  switch (AItem) {
    case chiSenkA:
      return {B.X().SenkA[0], B.X().SenkA[1], B.X().SenkA[2], B.X().SenkA[3], B.X().SenkA[4], B.X().SenkA[5]};
    case chiSenkB:
      return {B.X().SenkB[0], B.X().SenkB[1], B.X().SenkB[2], B.X().SenkB[3], B.X().SenkB[4], B.X().SenkB[5]};
    case chiBoA:
      return {B.X().BoAUp3, B.X().BoAUpSim, B.X().BoAUp1, B.X().BoAMid, B.X().BoALo1, B.X().BoALoSim};
    case chiBoB:
      return {Currency(), B.X().BoBUpSim, B.X().BoBUp1, B.X().BoBMid, B.X().BoBLo1, B.X().BoBLoSim};
    case chiAtrB:
      return {Currency(), B.X().AtrBUp, B.X().AtrBUpMid, B.X().AtrBase, B.X().AtrBLoMid, B.X().AtrBLo};
    default:
      return {};
  }
}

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
  if (item == chiNone || !C.InDataRange(C.LastIdx)) return;
  const TScaleLabelRow* row = nullptr;
  for (const TScaleLabelRow& r : ScaleLabelRows())
    if (r.Item == item) row = &r;
  if (!row) return;
  const TData& last = C.Datas[size_t(C.LastIdx)];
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
      for (int l = row->FirstLine; l < 6; ++l)
        texts.push_back({BandLineText(l, u, k, atr, price(lines[size_t(l)])), colors[l], lines[size_t(l)]});
      break;
    }
    case TScaleLabels::Pivots: {
      static const char* const names[7] = {"HBOP", "R2", "R1", "Pivot", "S1", "S2", "LBOP"};
      const Currency values[7] = {last.X().PivoHBOP, last.X().PivoR2, last.X().PivoR1, last.X().PivoP,
                                  last.X().PivoS1,   last.X().PivoS2, last.X().PivoLBOP};
      for (int i = 0; i < 7; ++i) {
        QString name = QString::fromLatin1(names[i]);
        if (i == p.PivoK1 || i == p.PivoU1) name = QStringLiteral("* ") + name;
        texts.push_back({QStringLiteral("%1 %2").arg(name, price(values[i])),
                         i < 3 ? clBlue : (i == 3 ? clBlack : clRed), values[i]});
      }
      break;
    }
    case TScaleLabels::FiboPivots: {
      static const char* const names[9] = {"FR4", "FR3", "FR2", "FR1", "FPivot", "FS1", "FS2", "FS3", "FS4"};
      const Currency values[9] = {last.X().FbPvL0, last.X().FbPvL1, last.X().FbPvL2, last.X().FbPvL3, last.X().FbPvL4,
                                  last.X().FbPvL5, last.X().FbPvL6, last.X().FbPvL7, last.X().FbPvL8};
      for (int i = 0; i < 9; ++i) {
        QString name = QString::fromLatin1(names[i]);
        if (i == p.FbPvK1 || i == p.FbPvU1) name = QStringLiteral("* ") + name;
        texts.push_back({QStringLiteral("%1 %2").arg(name, FormatFloat(QStringLiteral(",0.00"), values[i].ToDouble())),
                         i < 4 ? clBlue : (i == 4 ? clBlack : clRed), values[i]});
      }
      break;
    }
  }

  std::vector<TScaleLabel> places;
  std::vector<const TLabelText*> shown;
  for (const TLabelText& t : texts) {
    if (t.Value <= Currency()) continue;
    places.push_back({C.GetYPos(t.Value.ToDouble()) - GetTextH2(), t.Text.contains(QLatin1Char('*'))});
    shown.push_back(&t);
  }
  PlaceScaleLabels(places, m.top(), m.top() + m.height(), textH);
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].Written) WriteRightLabel(shown[i]->Text, shown[i]->Color, places[i].Y);
}

void TChartPainting::PaintBo4Table(const TData& B) {
  const TChartParam& p = C.GetParam();
  QRect m;
  C.GetMainRect(m);
  const int t = GetTextH();
  const int step = (m.height() - 2 * t) / 4;
  const QRect r = C.ChartRect();
  const int right = r.left() + r.width() - 1;
  struct TBlock {
    const char* Caption;
    Currency Width, Up, Mid, Lo;
    int Pen;
  };
  const TBlock blocks[4] = {{"＜ボリンジャＡ＞　", p.Bo4SiA, B.X().Bo4AUp, B.X().Bo4AMid, B.X().Bo4ALo, 428},
                            {"＜ボリンジャＢ＞　", p.Bo4SiB, B.X().Bo4BUp, B.X().Bo4BMid, B.X().Bo4BLo, 429},
                            {"＜ボリンジャＣ＞　", p.Bo4SiC, B.X().Bo4CUp, B.X().Bo4CMid, B.X().Bo4CLo, 430},
                            {"＜ボリンジャＤ＞　", p.Bo4SiD, B.X().Bo4DUp, B.X().Bo4DMid, B.X().Bo4DLo, 431}};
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

void TChartPainting::PaintAverageLabels() {
  const int cur = C.CursorIdx;
  if (!C.InDataRange(cur)) return;
  const TData& b = C.Datas[size_t(cur)];
  const TChartParam& p = C.GetParam();
  struct TAve {
    int Period;
    Currency Value;
    int Pen;
  };
  const TAve z[3] = {{p.AveZ1, b.X().AvZ1, 387}, {p.AveZ2, b.X().AvZ2, 388}, {p.AveZ3, b.X().AvZ3, 389}};
  // Top to bottom by the bar's order code 1..6.
  static const int orders[6][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}, {2, 0, 1}, {0, 2, 1}};
  if (b.X().AvZB < 1 || b.X().AvZB > 6) return;
  const int* order = orders[b.X().AvZB - 1];
  const int t = GetTextH();
  int y = C.GetYPos(z[order[1]].Value.ToDouble()) - GetTextH2() - t;
  for (int k = 0; k < 3; ++k) {
    const TAve& a = z[order[k]];
    QString s;
    PriceToStr(0, false, s, a.Value);
    WriteRightLabel(QString::asprintf("Ave(%2d) ", a.Period) + s, LinePens[size_t(a.Pen)].Color, y);
    y += t + 4;
  }
}
