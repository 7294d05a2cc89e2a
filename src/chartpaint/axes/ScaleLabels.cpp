// The right-edge scale labels of band indicators: the order of the label
// items, the band lines' texts and the rule that drops overlapping labels.

#include "chartpaint/axes/ScaleLabels.h"

#include "chart/ChartA.h"
#include "components/numbers/NumberFormat.h"

namespace {

using S = TScaleLabels;

// The order is the priority: GetScaleLabelItem stops at the first match, so moving a row changes
// which band wins when several are shown. FirstLine is 1 for chiBoB and chiAtrB because BandLines
// leaves their slot 0 at zero.
constexpr TScaleLabelRow kScaleLabelRows[] = {
    {chiAvZ, &TChartParam::AveZR, S::Averages},    {chiPivo, &TChartParam::PivoR, S::Pivots},
    {chiFbPv, &TChartParam::FbPvR, S::FiboPivots}, {chiSenkA, &TChartParam::SenkAk, S::Bands, 0},
    {chiSenkB, &TChartParam::SenkBk, S::Bands, 0}, {chiBoA, &TChartParam::BoriAR, S::Bands, 0},
    {chiBoB, &TChartParam::BoriBR, S::Bands, 1},   {chiBo4, &TChartParam::Bo4R, S::Bo4Table},
    {chiAtrB, &TChartParam::AtrR, S::Bands, 1},
};

}  // namespace

std::span<const TScaleLabelRow> ScaleLabelRows() { return kScaleLabelRows; }

TChtItem GetScaleLabelItem(const TChartA& AChart) {
  const TChartParam& p = AChart.GetParam();
  if (p.PtCanD != 0) return chiNone;
  for (const TScaleLabelRow& r : kScaleLabelRows)
    if (AChart.IsItem(r.Item) && p.*r.Option) return r.Item;
  return chiNone;
}

QString BandLineText(int ALine, Currency U, Currency K, bool AAtr, const QString& APrice) {
  const double u = U.ToDouble(), k = K.ToDouble();
  QString s;
  switch (ALine) {
    case 0:
      s = FormatFloat(QStringLiteral("+0.0σ "), 3);
      break;
    case 1:
      s = FormatFloat(QStringLiteral("* +0.0σ "), u);
      break;
    case 2:
      // With AAtr and U = 3 this line reads 1.5; without AAtr it is fixed at 1.
      s = FormatFloat(QStringLiteral("+0.0σ "), AAtr ? u / 2 : 1);
      break;
    case 3:
      s = FormatFloat(QStringLiteral("0.0σ "), 0);
      break;
    case 4:
      s = FormatFloat(QStringLiteral("0.0σ "), AAtr ? k / 2 : -1);
      break;
    case 5:
      s = QStringLiteral("* ") + FormatFloat(QStringLiteral("0.0σ "), k);
      break;
    default:
      return QString();
  }
  return s + APrice;
}

void PlaceScaleLabels(std::vector<TScaleLabel>& ALabels, int APaneTop, int APaneBottom, int ATextH) {
  bool any = false;
  int last = 0;
  for (TScaleLabel& l : ALabels) {
    l.Written = false;
    if (l.Y < APaneTop || l.Y > APaneBottom - ATextH) continue;
    // With ATextH 12 and the last written label at 100, a label at 109 is dropped and one at 110
    // is written. A dropped label leaves last alone, while a starred one moves it and can push out
    // the label after it.
    if (!l.Starred && any && l.Y < last + ATextH - 2) continue;
    l.Written = true;
    any = true;
    last = l.Y;
  }
}
