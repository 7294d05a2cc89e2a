/*
 * Paints the preview of the style entries into an image and finds the entry whose label lies under
 * a point. PaintLinePreview fills the background, runs the painter chosen by the list's layout and
 * draws the labels last. The painters store only a label point in each entry; PaintLabels then
 * samples the finished picture at those points, draws text and radio marks, and stores the label
 * widths. PreviewHit reads the same points and widths, so its answer belongs to the latest paint.
 */
#include "chartwindow/linestyles/LineStylePreview.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <array>

#include "chartwindow/linestyles/LineStyleColors.h"
#include "datastore/chartshared/CandleDrawing.h"
#include "platform/chart/ChartCanvas.h"

namespace {

constexpr int PreviewMargin = 4;
constexpr int RadioMarkSize = 14;
constexpr TColor SheetLineColor = 0xFF5050;  // the memo sheet's ruling

// The state of one paint. It refers to the caller's image and list, so it must not outlive them,
// and it writes label points and widths back into the entries. Back has to be set and Cv begun
// before a painting method runs.
struct TPreviewPaint {
  QImage& Image;
  TLineStyleList& List;
  TChartCanvas Cv;
  int W = 0, H = 0;
  TColor Back = clWhite;

  TPreviewPaint(QImage& image, TLineStyleList& list) : Image(image), List(list), W(image.width()), H(image.height()) {}

  int Row() const { return List.RowHeight; }
  int Half() const { return List.HalfRow; }
  bool UserColors() const { return List.Layout == lplUserColors; }

  int LabelWidth(const TMyPen& p) { return Cv.TextWidth(PreviewLabelText(p.Caption)); }
  // The widest label over the line entries, or over all when none is a line.
  int WidestLabel(bool Lines) {
    // "Hide" entries draw no label and are left out. The result is 0 when no entry of the wanted
    // kind has one.
    int w = 0;
    for (const TMyPen& p : List.Pens)
      if (p.IsLine == Lines && p.Caption != HideCaption) w = std::max(w, LabelWidth(p));
    return w;
  }
  int WidestLineLabel() {
    // A list of bands alone would give 0 as the line width and start its strips in the label
    // column, so the widest label of either kind is used there.
    return List.LineEntries > 0 ? WidestLabel(true) : std::max(WidestLabel(true), WidestLabel(false));
  }

  void UsePen(const TMyPen& p) {
    TChartPen pen;
    pen.Color = p.Color;
    // User colours carry no pen style of their own and are drawn solid. Other styles are clamped
    // into the enum's range before the cast, so a stray -1 becomes 0.
    pen.Style = UserColors() ? psSolid : TPenStyle(std::clamp(p.Style, 0, int(psClear)));
    pen.Width = std::max(1, p.Width);
    Cv.Pen = pen;
  }
  // A band's fill without outline.
  void UseBrush(const TMyPen& p) {
    // Leaves a clear pen behind, so a later outline needs its own pen first.
    Cv.Brush = TChartBrush{.Color = p.Color,
                           .Style = UserColors() ? bsSolid : TBrushStyle(std::clamp(p.Style, 0, int(bsDiagCross)))};
    Cv.Pen = TChartPen{.Color = p.Color, .Style = psClear, .Width = 1};
  }
  void SolidPen(TColor c, int width = 1) { Cv.Pen = TChartPen{.Color = c, .Style = psSolid, .Width = width}; }
  // Leaves Cv's brush solid; code that wants an outline or text without a filled ground sets
  // bsClear afterwards.
  void FillSolid(int l, int t, int r, int b, TColor c) {
    Cv.Brush = TChartBrush{.Color = c, .Style = bsSolid};
    Cv.FillRect(l, t, r, b);
  }
  // A line from (x1, y1) to (x2, y2) with both end points drawn.
  void Segment(int x1, int y1, int x2, int y2) {
    const std::array<QPoint, 2> pts{QPoint(x1, y1), QPoint(x2, y2)};
    Cv.Polyline(pts);
  }

  // The zigzag of a line on row Y over the six columns Xs.
  std::array<QPoint, 6> Zigzag(const std::array<int, 6>& xs, int y, int amp) const {
    std::array<QPoint, 6> pts;
    // The first point stays on the row so that a straight lead-in can join it. With y 100 and amp
    // 14 the points lie at 100, 86, 114, 86, 114, 86.
    for (size_t j = 0; j < 6; ++j) pts[j] = QPoint(xs[j], j == 0 ? y : (j % 2 == 1 ? y - amp : y + amp));
    return pts;
  }
  static std::array<int, 6> Columns(int a, int b) {
    std::array<int, 6> xs{};
    for (int j = 0; j <= 5; ++j) xs[size_t(j)] = PreviewColumn(a, b, 5, j);
    return xs;
  }

  // An entry drawn as a straight or zigzag line (or a band strip) on row Y.
  void RowEntry(const TMyPen& p, int y, int left, bool zigzag) {
    const int right = W - PreviewMargin;
    if (!p.IsLine) {
      UseBrush(p);
      // Two pixels stay free above and below the strip: with a half row of 16 and y 20 it runs
      // from 6 to 34, clear of the separator at 36.
      Cv.FillRect(left, y - Half() + 2, right, y + Half() - 2);
      return;
    }
    UsePen(p);
    if (!zigzag) {
      Segment(left, y, right, y);
      return;
    }
    const auto pts = Zigzag(Columns(left, right), y, Half() - 2);
    Cv.Polyline(pts);
  }

  void PaintRows() {
    const int labelW = WidestLineLabel();
    const int n = List.Count();
    for (int i = 0; i < n; ++i) {
      TMyPen& p = List.Pens[size_t(i)];
      // A single entry sits in the middle of the image. Otherwise rows follow at fixed steps: with
      // a row height of 32 and a half row of 16 they lie at 20, 52, 84.
      const int y = n == 1 ? H / 2 : PreviewMargin + Half() + i * Row();
      p.LabelX = PreviewMargin;
      p.LabelY = y;
      // Only the zigzag layout bends the lines. The level layout, and a cloud list too short for
      // its own picture, get straight ones.
      RowEntry(p, y, PreviewMargin + labelW, List.Layout == lplZigzag);
      // Separators stand between rows only, so the last row has none.
      if (i < n - 1) {
        SolidPen(clSilver);
        Segment(0, y + Half(), W - 1, y + Half());
      }
    }
  }

  void PaintBandAreas() {
    const int n = List.Count();
    for (int j = 0; j < n; ++j) {
      TMyPen& p = List.Pens[size_t(j)];
      // Neighbouring areas share a boundary computed by the same formula, so no gap opens between
      // them, and the last one ends exactly at the right margin.
      const int x0 = PreviewColumn(PreviewMargin, W - PreviewMargin, n, j);
      const int x1 = PreviewColumn(PreviewMargin, W - PreviewMargin, n, j + 1);
      // The label is centred over its area in the first row; the areas start one row down and
      // leave it free.
      p.LabelX = (x0 + x1) / 2 - LabelWidth(p) / 2;
      p.LabelY = Half();
      UseBrush(p);
      Cv.FillRect(x0, Row(), x1, H - PreviewMargin);
      // The selected band gets a black frame and the others one in the background colour. The
      // clear brush keeps the frame from painting over the fill just drawn.
      SolidPen(j == List.Selected ? clBlack : Back);
      Cv.Brush.Style = bsClear;
      Cv.Rectangle(x0, Row(), x1, H - PreviewMargin);
    }
  }

  void PaintLinesWithBands() {
    const int lineW = WidestLineLabel();
    // Line labels and band labels get a column each, side by side, because a band's row lies only
    // half a row from its neighbours and the texts would overlap in one column.
    int bandW = 0;
    for (const TMyPen& p : List.Pens)
      if (!p.IsLine && p.Caption != HideCaption) bandW = std::max(bandW, LabelWidth(p));
    const int left = PreviewMargin + lineW + bandW;
    const auto xs = Columns(left, W - PreviewMargin);
    const int amp = Half() - 2;
    // Rows: a line below a line one row lower, everything else half a row.
    std::vector<int> ys(List.Pens.size());
    int y = PreviewMargin + Half();
    for (size_t i = 0; i < List.Pens.size(); ++i) {
      // A band takes half a row, so two lines with a band between them are still one row apart:
      // line, band, line gives 20, 36, 52, and two lines in a row give 20, 52 (row height 32).
      if (i > 0) y += List.Pens[i - 1].IsLine && List.Pens[i].IsLine ? Row() : Half();
      ys[i] = y;
    }
    // All bands are painted before any line, so a fill cannot cover the lines along its edges.
    for (size_t i = 0; i < List.Pens.size(); ++i) {
      TMyPen& p = List.Pens[i];
      if (p.IsLine) continue;
      p.LabelX = PreviewMargin + lineW;
      p.LabelY = ys[i];
      // Between the zigzags of the lines half a row above and below.
      const auto upper = Zigzag(xs, ys[i] - Half(), amp);
      const auto lower = Zigzag(xs, ys[i] + Half(), amp);
      std::array<QPoint, 12> poly;
      // The upper edge runs left to right in slots 0 to 5 and the lower edge right to left in
      // slots 11 down to 6. That order walks round the outline; storing both in the same direction
      // would make the shape cross itself.
      for (size_t j = 0; j < 6; ++j) {
        poly[j] = upper[j];
        poly[11 - j] = lower[j];
      }
      UseBrush(p);
      Cv.Polygon(poly);
    }
    for (size_t i = 0; i < List.Pens.size(); ++i) {
      TMyPen& p = List.Pens[i];
      if (!p.IsLine) continue;
      p.LabelX = PreviewMargin;
      p.LabelY = ys[i];
      UsePen(p);
      // The straight lead-in crosses the column of band labels and meets the zigzag at its first
      // point, which lies on the row.
      Segment(PreviewMargin + lineW, ys[i], xs[0], ys[i]);
      Cv.Polyline(Zigzag(xs, ys[i], amp));
    }
  }

  void PaintCloud() {
    // The cloud picture needs four entries; a shorter list is drawn as plain rows instead of being
    // indexed past its end.
    if (List.Count() < 4) return PaintRows();
    const int labelW = WidestLineLabel();
    const int top = PreviewMargin + Half(), bottom = H - PreviewMargin - Half();
    const int mid = PreviewColumn(top, bottom, 2, 1);
    std::array<int, 5> x{};
    for (int j = 0; j <= 4; ++j) x[size_t(j)] = PreviewColumn(PreviewMargin + labelW, W - PreviewMargin, 4, j);
    // The picture depends on the order of the entries: line, cloud, line, cloud. Both lines cross
    // at (x[2], mid), so the first cloud fills the part before the crossing and the second the
    // part after it.
    TMyPen &a = List.Pens[0], &cloud1 = List.Pens[1], &b = List.Pens[2], &cloud2 = List.Pens[3];
    UseBrush(cloud1);
    const std::array<QPoint, 5> left{QPoint(x[0], top), QPoint(x[1], top), QPoint(x[2], mid), QPoint(x[1], bottom),
                                     QPoint(x[0], bottom)};
    Cv.Polygon(left);
    UseBrush(cloud2);
    const std::array<QPoint, 5> right{QPoint(x[2], mid), QPoint(x[3], bottom), QPoint(x[4], bottom), QPoint(x[4], top),
                                      QPoint(x[3], top)};
    Cv.Polygon(right);
    // The lines come after both fills so that they stay visible along the edges of the clouds.
    UsePen(a);
    const std::array<QPoint, 4> lineA{QPoint(x[0], top), QPoint(x[1], top), QPoint(x[3], bottom), QPoint(x[4], bottom)};
    Cv.Polyline(lineA);
    UsePen(b);
    const std::array<QPoint, 4> lineB{QPoint(x[0], bottom), QPoint(x[1], bottom), QPoint(x[3], top), QPoint(x[4], top)};
    Cv.Polyline(lineB);
    a.LabelX = PreviewMargin, a.LabelY = top;
    b.LabelX = PreviewMargin, b.LabelY = bottom;
    // The first cloud's label ends at x[1] and the second's starts at x[3], which keeps both away
    // from the crossing.
    cloud1.LabelX = x[1] - LabelWidth(cloud1), cloud1.LabelY = mid;
    cloud2.LabelX = x[3], cloud2.LabelY = mid;
  }

  void PaintCandles() {
    const int n = List.Count();
    std::vector<int> centres(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      TMyPen& p = List.Pens[size_t(j)];
      centres[size_t(j)] = (PreviewColumn(PreviewMargin, W - PreviewMargin, n, j) +
                            PreviewColumn(PreviewMargin, W - PreviewMargin, n, j + 1)) /
                           2;
      p.LabelX = centres[size_t(j)] - LabelWidth(p) / 2;
      p.LabelY = Half();
    }
    // The candles take their colours from entries 0 to 3. With fewer entries only the label points
    // are set.
    if (n < 4) return;
    auto pair = [&](int first, bool up) {
      // A pair stands midway between the labels of its two entries, the first giving the line
      // colour and the second the body colour. Image y grows downwards, so a rising candle opens
      // at the larger y, H - 36, and closes at 52.
      const int x = (centres[size_t(first)] + centres[size_t(first + 1)]) / 2;
      const TColor line = List.Pens[size_t(first)].Color, body = List.Pens[size_t(first + 1)].Color;
      const int yOpen = up ? H - 36 : 52, yClose = up ? 52 : H - 36;
      DrawCandleBox(Cv, x, 10, yOpen, 36, H - 20, yClose, true, line, body);
      DrawCandleBox(Cv, x + 40, 10, yOpen, 36, H - 20, yClose, false, line, body);
    };
    pair(0, true);
    pair(2, false);
  }

  // The colour of the user-colour group's entry Key (a line or a band).
  TColor EntryColor(int Key, bool IsLine) const {
    // Negative keys are user colours and match by number alone. Line pens and bands are numbered
    // separately, so for other keys the kind must match too, or a band could lend its colour to a
    // line. A key not in the list gives black.
    for (const TMyPen& p : List.Pens)
      if (p.PenId == Key && (Key < 0 || p.IsLine == IsLine)) return p.Color;
    return clBlack;
  }
  TColor User(int Key) const { return EntryColor(Key, true); }

  void DottedVert(int x, int y1, int y2, TColor c) {
    for (int y = y1; y <= y2; y += 2) Cv.SetPixel(x, y, c);
  }
  void DottedHorz(int x1, int x2, int y, TColor c) {
    for (int x = x1; x <= x2; x += 2) Cv.SetPixel(x, y, c);
  }

  // Draws the miniature chart from the entries themselves, not from the stored tables, so an
  // edited colour shows before it is written back. Fills come first, then lines, grid, texts and
  // candles, because later parts lie over earlier ones.
  void PaintUserColors(int CheckBoxHeight) {
    std::array<int, 5> x{};
    for (int j = 0; j <= 4; ++j) x[size_t(j)] = PreviewColumn(12, W - 12, 4, j);
    std::array<int, 11> r{};
    // Ten rows between the check box and the memo sheet. With a check box height of 20 and H 250
    // they start at 24, step by 20 and end at 224.
    for (int i = 0; i <= 10; ++i) r[size_t(i)] = PreviewColumn(CheckBoxHeight + 4, H - 26, 10, i);
    const TColor chartBack = User(-2), memoBack = User(-3), overall = User(-4);
    const TColor text = PreviewTextColor(Back);

    // The chart with the sell band, the neutral stripe and the buy band.
    Cv.Brush = TChartBrush{.Color = chartBack, .Style = bsSolid};
    SolidPen(clBlack);
    Cv.Rectangle(x[0], r[0], x[4] + 1, r[10] + 1);
    FillSolid(x[0] + 1, r[7], x[4], r[8], User(-7));
    FillSolid(x[0] + 1, r[8], x[4], r[9], overall);
    FillSolid(x[0] + 1, r[9], x[4], r[10], User(-5));
    SolidPen(clBlack);
    // The boundary lines are drawn after the three fills, which would otherwise cover them.
    Segment(x[0], r[7], x[4], r[7]);
    SolidPen(User(-8));
    Segment(x[0], r[8], x[4], r[8]);
    SolidPen(User(-6));
    Segment(x[0], r[9], x[4], r[9]);

    // The memo sheet below the chart.
    FillSolid(PreviewMargin, r[10] + 7, x[2], H - PreviewMargin, memoBack);
    FillSolid(x[2], r[10] + 7, W - PreviewMargin, H - PreviewMargin, chartBack);
    SolidPen(SheetLineColor);
    for (int dy : {4, 6, 16}) Segment(PreviewMargin, r[10] + dy, W - PreviewMargin, r[10] + dy);
    Segment(x[2], r[10] + 6, x[2], H - PreviewMargin);

    // The dotted grid.
    const TColor grid = User(-1);
    for (int j = 1; j <= 3; ++j) DottedVert(x[size_t(j)], r[0], r[10], grid);
    // The horizontal dots stop at r[6], above the bands that begin at r[7], while the vertical
    // ones run through the bands to the bottom.
    for (int i = 1; i <= 6; ++i) DottedHorz(x[0], x[4], r[size_t(i)], grid);

    // The texts.
    Cv.Brush.Style = bsClear;
    Cv.Font.Color = User(-13);
    Cv.TextOut(x[0] + 8, r[0] + 4, QStringLiteral("IndexName"));
    Cv.Font.Color = text;
    const std::array<const char*, 4> titles{"<標準ローソク>", "<買ゾーン>", "<様子見>", "<売ゾーン>"};
    const std::array<int, 4> titleX{x[0] + 12, x[1] + 20, x[2] + 24, x[3] + 20};
    for (size_t j = 0; j < 4; ++j) Cv.TextOut(titleX[j], r[1] + 6, QString::fromUtf8(titles[j]));

    // Four candles per column: the user's own, then the buy, wait and sell
    // zone candles.
    struct TCandleSet {
      TColor UpLine, UpBody, DnLine, DnBody;
    };
    const std::array<TCandleSet, 4> sets{{
        {User(-9), User(-10), User(-11), User(-12)},
        {EntryColor(403, true), EntryColor(92, false), EntryColor(404, true), EntryColor(93, false)},
        {EntryColor(405, true), EntryColor(94, false), EntryColor(406, true), EntryColor(95, false)},
        {EntryColor(407, true), EntryColor(96, false), EntryColor(408, true), EntryColor(97, false)},
    }};
    // The wicks stay two pixels inside rows 4 and 6 and the bodies twelve. With r[4] 104 and r[6]
    // 144 the wick runs from 106 to 142 and the body from 116 to 132.
    const int high = r[4] + 2, low = r[6] - 2, bodyTop = r[4] + 12, bodyBottom = r[6] - 12;
    for (size_t c = 0; c < 4; ++c) {
      const TCandleSet& s = sets[c];
      DrawCandleBox(Cv, x[c] + 16, 8, bodyBottom, high, low, bodyTop, true, s.UpLine, s.UpBody);
      DrawCandleBox(Cv, x[c] + 39, 8, bodyBottom, high, low, bodyTop, false, s.UpLine, s.UpBody);
      DrawCandleBox(Cv, x[c] + 66, 8, bodyTop, high, low, bodyBottom, true, s.DnLine, s.DnBody);
      DrawCandleBox(Cv, x[c] + 86, 8, bodyTop, high, low, bodyBottom, false, s.DnLine, s.DnBody);
    }

    // The line chart and the three bars (rising, unchanged, falling).
    SolidPen(EntryColor(354, true), std::max(1, EntryWidth(354)));
    Segment(x[1], r[6] + 11, x[2], r[6] + 11);
    // Each bar holds its x offset, then the y offsets of open and close.
    const std::array<std::array<int, 3>, 3> bars{{{47, 15, 5}, {67, 10, 10}, {87, 5, 15}}};
    for (const auto& bar : bars) {
      const int bx = x[3] + bar[0], open = r[6] + bar[1], close = r[6] + bar[2];
      // A smaller y is a higher price: offsets 15 and 5 give the up pen, 10 and 10 the even pen, 5
      // and 15 the down pen.
      const int id = close < open ? LinPenBarUp : close == open ? LinPenBarEven : LinPenBarDown;
      SolidPen(EntryColor(id, true), 2);
      Segment(bx, r[6], bx, r[6] + 20);
      // The open is the tick to the left of the bar, the close the one to the right.
      Segment(bx - 4, open, bx, open);
      Segment(bx, close, bx + 4, close);
    }

    // The label points.
    for (TMyPen& p : List.Pens) {
      const QPoint at = UserLabelPoint(p, x, r);
      p.LabelX = at.x();
      p.LabelY = at.y();
    }
  }

  int EntryWidth(int Key) const {
    for (const TMyPen& p : List.Pens)
      if (p.PenId == Key && p.IsLine) return p.Width;
    return 1;
  }

  // Places a label beside the part of the miniature chart that its entry colours. The sign of the
  // id is tested first, then the kind, since a line and a band may share a number.
  static QPoint UserLabelPoint(const TMyPen& p, const std::array<int, 5>& x, const std::array<int, 11>& r) {
    if (p.PenId < 0) {
      switch (p.PenId) {
        case -1:
          return {x[1] + 60, r[0] + 11};
        case -2:
          return {x[3] + 6, r[0] + 11};
        case -3:
          return {x[0] + 6, r[10] + 15};
        case -4:
          return {x[3] + 6, r[0] - 11};
        case -5:
          return {x[3] + 6, r[9] + 10};
        case -6:
          return {x[2] + 6, r[9] + 1};
        case -7:
          return {x[0] + 6, r[7] + 10};
        case -8:
          return {x[1] + 6, r[8] - 1};
        case -9:
          return {x[0] + 6, r[2] + 11};
        case -10:
          return {x[0] + 6, r[3] + 11};
        case -11:
          return {x[0] + 52, r[2] + 11};
        case -12:
          return {x[0] + 52, r[3] + 11};
        default:
          // Also the place of -13, above the chart's top left corner.
          return {x[0] + 4, r[0] - 11};
      }
    }
    if (p.IsLine) {
      switch (p.PenId) {
        case 354:
          return {x[0] + 6, r[6] + 11};
        case 181:
          return {x[2] + 6, r[6] + 11};
        case 182:
          return {x[2] + 66, r[6] + 11};
        case 183:
          return {x[3] + 6, r[6] + 11};
        default:
          break;
      }
      // 403..408: up lines at +6, down lines at +52 of columns 1..3.
      const int k = p.PenId - 403;
      if (k >= 0 && k < 6) return {x[size_t(1 + k / 2)] + (k % 2 == 0 ? 6 : 52), r[2] + 11};
    } else {
      // Bands 92..97: up bodies at +6, down bodies at +52 of columns 1..3.
      const int k = p.PenId - 92;
      if (k >= 0 && k < 6) return {x[size_t(1 + k / 2)] + (k % 2 == 0 ? 6 : 52), r[3] + 11};
    }
    return {x[0] + 6, r[0] + 11};
  }

  void PaintLabels() {
    QPainter* painter = Cv.Painter();
    const TColor text = PreviewTextColor(Back);
    // Every label's background is what lies under its point before any
    // label is drawn.
    std::vector<TColor> under(List.Pens.size(), Back);
    for (size_t i = 0; i < List.Pens.size(); ++i) {
      const TMyPen& p = List.Pens[i];
      // A centred label wider than its area can start left of the image, so the pixel is read at a
      // clamped copy of the point. The text below still uses the unclamped one.
      const QPoint at(std::clamp(p.LabelX, 0, W - 1), std::clamp(p.LabelY, 0, H - 1));
      if (W > 0 && H > 0) under[i] = QColorToColor(Image.pixelColor(at));
    }
    for (size_t i = 0; i < List.Pens.size(); ++i) {
      TMyPen& p = List.Pens[i];
      if (p.Caption == HideCaption) {
        // A width of 0 makes PreviewHit pass over the entry.
        p.LabelWidth = 0;
        continue;
      }
      const QString label = PreviewLabelText(p.Caption);
      p.LabelWidth = Cv.TextWidth(label);
      Cv.Brush = TChartBrush{.Color = under[i], .Style = bsSolid};
      Cv.Font.Color = text;
      Cv.TextOut(p.LabelX, p.LabelY - Cv.TextHeight(label) / 2 + 1, label);
      // The mark covers the blanks that PreviewLabelText puts before the caption, so it has to be
      // drawn after the text, whose solid ground would erase it.
      DrawRadioMark(*painter, QRect(p.LabelX, p.LabelY - 6, RadioMarkSize, RadioMarkSize), int(i) == List.Selected,
                    int(i) == List.Hovered);
    }
  }

  // Draws the mark in the application's own style, with plain circles as the fallback when there
  // is none.
  static void DrawRadioMark(QPainter& painter, const QRect& rect, bool ticked, bool hovered) {
    QStyleOptionButton opt;
    opt.rect = rect;
    opt.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    if (hovered)
      opt.state |= QStyle::State_MouseOver;
    else
      opt.state |= QStyle::State_Raised;
    if (QStyle* style = QApplication::style()) {
      style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, &painter, nullptr);
      return;
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawEllipse(rect.adjusted(0, 0, -1, -1));
    if (ticked) {
      painter.setBrush(Qt::black);
      painter.drawEllipse(rect.adjusted(4, 4, -5, -5));
    }
  }
};

}  // namespace

// Integer division drops the remainder, so the last position returns B itself and the last part
// takes up the rest: A 4, B 204 and N 3 give 4, 70, 136, 204. N of 0 or less returns A and avoids
// dividing by zero.
int PreviewColumn(int A, int B, int N, int J) {
  if (N <= 0) return A;
  const int w = (B - A) / N;
  return J < N ? A + J * w : B;
}

QString PreviewLabelText(const QString& Caption) { return QStringLiteral("    %1 ").arg(Caption); }

TColor PreviewBackground(const TLineStyleList& List) {
  // The overall background is taken by its place, index 3, so this depends on the order in which
  // the list is built. A shorter list falls back on the stored colour.
  if (List.Layout == lplUserColors && List.Count() > 3) return List.Pens[3].Color;
  return StyleInis[List.Style].BkColorA;
}

void PaintLinePreview(QImage& Image, TLineStyleList& List, int CheckBoxHeight) {
  // Nothing is touched here, so label points and widths of an earlier paint stay as they were.
  if (Image.isNull() || List.Pens.empty()) return;
  QPainter painter(&Image);
  TPreviewPaint paint(Image, List);
  paint.Back = PreviewBackground(List);
  // Cv draws through this painter: it begins before the first fill and ends before the painter
  // goes out of scope.
  paint.Cv.Begin(&painter);
  paint.FillSolid(0, 0, paint.W, paint.H, paint.Back);
  switch (List.Layout) {
    case lplLevels:
    case lplZigzag:
      paint.PaintRows();
      break;
    case lplBands:
      paint.PaintBandAreas();
      break;
    case lplLineBands:
      paint.PaintLinesWithBands();
      break;
    case lplCloud:
      paint.PaintCloud();
      break;
    case lplCandles:
      paint.PaintCandles();
      break;
    case lplUserColors:
      paint.PaintUserColors(CheckBoxHeight);
      break;
  }
  // Needs both the label points and the finished picture, whose pixels become the label grounds.
  paint.PaintLabels();
  paint.Cv.End();
}

int PreviewHit(const TLineStyleList& List, QPoint P) {
  for (int i = 0; i < List.Count(); ++i) {
    const TMyPen& p = List.Pens[size_t(i)];
    if (p.Caption == HideCaption || p.LabelWidth <= 0) continue;
    // The box is one row high and excludes its far edges: with LabelY 52 and a half row of 16 it
    // holds y 36 to 67. Where labels overlap, the earlier entry wins.
    if (P.x() >= p.LabelX && P.x() < p.LabelX + p.LabelWidth && P.y() >= p.LabelY - List.HalfRow &&
        P.y() < p.LabelY + List.HalfRow)
      return i;
  }
  return -1;
}
