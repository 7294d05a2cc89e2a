// The lower-pane read-out step: the standard rows the pane blocks share and
// the order of the pane families.

#include "chartpaint/readouts/PaneReadOuts.h"

#include <QRegularExpression>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartTexts.h"

// Supplies the row helpers of the lower-pane read-outs and runs the pane families in a fixed
// order. Each helper draws at RowPos and stores the returned position there, so the order of calls
// decides the order of rows.
QString FormatCaption(const QString& ATemplate, int AValue) {
  static const QRegularExpression spec(QStringLiteral("%(\\d?)d"));
  const QRegularExpressionMatch m = spec.match(ATemplate);
  if (!m.hasMatch()) return ATemplate;
  // The digit is a minimum width: "%2d" with 5 gives " 5", and "%d" does not pad.
  const int width = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
  QString out = ATemplate;
  out.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("%1").arg(AValue, width));
  return out;
}

TPaneReadOuts::TPaneReadOuts(TChartPainting& APainting)
    : TLegendRows(APainting), Cur(APainting.CurBar), Prev(APainting.PrevCurBar) {}

const TChartParam& TPaneReadOuts::Prm() const { return C.GetParam(); }

// Paints nothing while the cursor bar is outside the displayed range.
void TPaneReadOuts::Paint() {
  if (!C.InDspRange(C.CursorIdx)) return;
  HeadPanes();
  TrendPanes();
  OscillatorPanes();
  VolumePanes();
}

void TPaneReadOuts::TitleRow(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue) {
  RowPos = DrawLegendRow(ASeries, RowPos, ACaption, AValue, true, lcSeries, 0);
}

void TPaneReadOuts::ValueRow(const TChartSeries* ASeries, const QString& ACaption, Currency AValue, int AKind) {
  // Without a series there is no axis to ask for, so the row is left out and RowPos stays.
  if (!ASeries) return;
  RowPos = DrawPaneValueRow(ASeries->GetVertAxis(), RowPos, ACaption, AValue, AKind);
}

// A colour value of 0 means the series colour, so 0 itself cannot be requested as a colour.
void TPaneReadOuts::StateRow(const TChartSeries* ASeries, const QString& ACaption, TSimItem ASim, TColor AColor) {
  RowPos = DrawLegendRow(ASeries, RowPos, ACaption, FormatTrend(Cur.S().SimRuns[ASim], 2), false,
                         AColor ? TLineColor(AColor) : lcSeries, AColor);
}

void TPaneReadOuts::DetailRow(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue,
                              TColor AColor) {
  RowPos = DrawLegendRow(ASeries, RowPos, ACaption, AValue, false, AColor ? TLineColor(AColor) : lcSeries, AColor);
}
