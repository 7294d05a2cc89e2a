// Labelled price lines across the price pane: the pivot table of the
// current parent bar (foreground) and the market-capitalisation levels
// (background, under the series).

#include "chartpaint/ChartPainting.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/NumberFormat.h"
#include "platform/chart/ChartTypes.h"

// Draws price levels that are worked out from a few numbers when they are painted, not taken from
// a series. PhaseProjection splits them by pass: the background pass draws the DrawJikaLevels
// lines and stops, while the foreground pass draws the shift projection and then the pivot table.
// The pivot levels go through DrawPriceLine, which drops those at zero or below or off the pane;
// the others place their lines and labels themselves.
void TChartPainting::DrawPivotTable() {
  if (C.GetParam().PtCanD != 7 || !C.IsPtCanIdx(C.PtCanCursor)) return;
  const TPtCan& pc = C.PtCans[size_t(C.PtCanCursor)];
  const Currency H = pc.Hi, L = pc.Lo, Cl = pc.Ed;
  // With high 110, low 90 and close 100 the pivot is 100, R1 to HBOP are 110, 120 and 130, and S1
  // to LBOP are 90, 80 and 70.
  const Currency P = (H + L + Cl) / Currency(3);
  if (P <= Currency()) return;
  const Currency R1 = P + (P - L), R2 = P + (H - L), HBOP = P + (P - L) + (H - L);
  const Currency S1 = P - (H - P), S2 = P - (H - L), LBOP = P - (H - P) - (H - L);
  const Currency two(2);
  struct TLevel {
    const char* Name;
    Currency Value;
    int Pen;
    bool Dotted;
  };
  // The dotted entries are the midpoints of their two neighbours, such as 115 between R1 at 110
  // and R2 at 120, and share the pen of one of them.
  const TLevel levels[] = {
      {"HBOP", HBOP, 47, false},
      {"R2-HB", (HBOP + R2) / two, 47, true},
      {"R2", R2, 48, false},
      {"R1-R2", (R2 + R1) / two, 48, true},
      {"R1", R1, 49, false},
      {"Pi-R1", (P + R1) / two, 49, true},
      {"Pivot", P, 253, false},
      {"LBOP", LBOP, 52, false},
      {"S2-LB", (LBOP + S2) / two, 52, true},
      {"S2", S2, 51, false},
      {"S1-S2", (S2 + S1) / two, 51, true},
      {"S1", S1, 50, false},
      {"Pi-S1", (P + S1) / two, 50, true},
  };
  QRect main;
  C.GetMainRect(main);
  const QRect r = C.ChartRect();
  TChartCanvas& c = Canvas();
  c.ClipRectangle(r.left(), r.top(), r.right() + 1, main.top() + main.height());
  const int left = C.GetPtCanX();
  for (const TLevel& l : levels) {
    C.SetLinePen(l.Pen);
    // Has to follow SetLinePen, which sets up the pen for the level.
    if (l.Dotted) c.Pen.Style = psDot;
    DrawPriceLine({}, QString::fromLatin1(l.Name), 0, left, true, l.Value);
  }
  c.UnClipRectangle();
}

void TChartPainting::DrawJikaLevels() {
  if (!C.IsItem(chiJika) || C.Jikas.empty()) return;
  const TChartAxis* axis = C.LeftAxis();
  QRect main;
  C.GetMainRect(main);
  const QRect r = C.ChartRect();
  TChartCanvas& c = Canvas();
  for (const TChartA::TJika& j : C.Jikas) {
    const int y = C.GetYPos(j.Price.ToDouble());
    // Skips levels on or beyond the ends of the left axis.
    if (y <= axis->IStartPos() || y >= axis->IEndPos()) continue;
    const QString label =
        QStringLiteral(" %1%2(%3)")
            .arg(FormatFloat(C.JikaFrac ? QStringLiteral(",0.0#") : QStringLiteral(",0"), j.Value.ToDouble()),
                 C.JikaUnit, FormatFloat(QStringLiteral(",0"), j.Price.ToDouble()));
    C.SetLinePen(74);
    // The line ends where the label begins, so neither covers the other.
    const int right = main.left() + main.width() - c.TextWidth(label);
    c.MoveTo(r.left() + 2, y);
    c.LineTo(right, y);
    c.Font.Color = QColorToColor(DarkenColor(ColorToQColor(c.Pen.Color), 64));
    c.Brush.Style = bsClear;
    TextOut(right, y - GetTextH2(), label);
  }
}

void TChartPainting::PhaseProjection() {
  if (P.Back) {
    DrawJikaLevels();
    return;
  }
  DrawShiftProjection();
  DrawPivotTable();
}
