/*
 * Lays out and paints one printed row of columns in up to three passes over the same cells. Pass 1
 * fetches the texts and lets heights grow with wrapped text, pass 2 fills and writes at the
 * settled heights, and pass 3 draws the rules and keeps the texts for the ditto check. DrawColumns
 * runs the passes and hands the cells to DrawCell, which carries a text between passes in Cur and
 * between records in Prev. Drawing and measuring go through a TQRCanvas, so a row can be measured
 * without being painted.
 */
#include "trading/ReportColumns.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "platform/ClientDataSet.h"
#include "platform/Fonts.h"

namespace {

constexpr int kRepColWrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// One point less; a pixel font loses 4/3 pixel.
QFont RepColShrunk(const QFont& font) {
  QFont f = ReportPixelFont(font);
  // The size goes to points, loses one and comes back rounded: 13 px is 9.75 pt, then 8.75 pt,
  // which gives 12 px. The next step gives 11.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround((f.pixelSize() * 3.0 / 4.0 - 1.0) * 4.0 / 3.0))));
  return f;
}

bool RepColNumeric(TFieldType t) {
  return t == TFieldType::ftInteger || t == TFieldType::ftCurrency || t == TFieldType::ftFloat;
}

}  // namespace

// ------------------------------------------------------------ canvases

void TQRPainterCanvas::Fill(const QRect& r, const QBrush& brush) {
  if (brush.style() != Qt::NoBrush) P->fillRect(r, brush);
}

void TQRPainterCanvas::Text(const QRect& r, int flags, const QString& text, const QFont& font) {
  P->setFont(ReportPixelFont(font));
  P->setPen(Qt::black);
  P->drawText(r, flags, text);
}

void TQRPainterCanvas::Line(QPoint a, QPoint b, const QPen& pen) {
  // Qt paints a pen of width 0 as a one-pixel line, while here a width of 0 means no line.
  if (pen.width() <= 0 || pen.style() == Qt::NoPen) return;
  P->setPen(pen);
  P->drawLine(a, b);
}

void TQRPainterCanvas::Picture(const QRect& r, const QImage& image) {
  if (!image.isNull()) P->drawImage(r, image);
}

QRect TQRPainterCanvas::Measure(const QRect& r, int flags, const QString& text, const QFont& font) {
  return QFontMetrics(ReportPixelFont(font)).boundingRect(r, flags, text);
}

// Must use the same metrics as the painter's canvas, or a row measured ahead would print at
// another height.
QRect TQRMeasureCanvas::Measure(const QRect& r, int flags, const QString& text, const QFont& font) {
  return QFontMetrics(ReportPixelFont(font)).boundingRect(r, flags, text);
}

QFont ReportPixelFont(const QFont& font) {
  // A font already in pixels comes back unchanged, so converting twice does no harm. 10 points
  // give 13.33, rounded to 13 px.
  if (font.pixelSize() > 0) return font;
  QFont f = font;
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSizeF() * 4.0 / 3.0))));
  return f;
}

QFont ReportFont(int points, bool bold, bool italic) {
  QFont f = MakeFont(QStringLiteral("ＭＳ Ｐ明朝"), points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// ------------------------------------------------------------ columns

void TQRColumn::SetRowCollect(TQRRowCollect v) {
  RowCollect = v;
  // Setting rcNone later does not bring the cleared joins back.
  if (v == TQRRowCollect::rcCollect) Ra.ColCollect = Rb.ColCollect = TQRColCollect::ccNone;
}

TKvQRColumns::TKvQRColumns(QString name, int columns) : Name(std::move(name)), Columns(static_cast<size_t>(columns)) {
  SetRowSplit(rsSingle);
}

TClientDataSet* TKvQRColumns::DataSet() const {
  if (ParentDataSet && ReportDataSet) return ReportDataSet;
  return OwnDataSet;
}

void TKvQRColumns::SetDataSet(TClientDataSet* ds) {
  OwnDataSet = ds;
  ParentDataSet = false;
}

void TKvQRColumns::SetRowSplit(TRowSplit v) {
  RowSplit_ = v;
  const int px = ReportPixelFont(Font).pixelSize();
  // A 13 px font gives 19 for a single row and 36 for a double one. The height is taken from Font
  // at this moment, so call this again after changing Font.
  SetHeight(v == rsSingle ? px + 6 : 2 * px + 10);
}

void TKvQRColumns::DoPrint(int col, bool ra, QString& value) {
  if (OnPrint) OnPrint(*this, col, ra, value);
}

QString TKvQRColumns::GetFieldText(const QString& field) const {
  TClientDataSet* ds = DataSet();
  if (ds && ds->Active()) {
    TField* f = ds->FindField(field);
    if (!f) {
      if (!field.trimmed().isEmpty()) DebugMsg(nullptr, Name + "." + "DataField Not Found: " + field);
      return {};
    }
    QString fmt;
    // The first match wins, upper line before lower in each column. Two cells bound to the same
    // field therefore both print with the first one's mask.
    for (const TQRColumn& c : Columns) {
      if (c.Ra.DataField.compare(field, Qt::CaseInsensitive) == 0) {
        fmt = c.Ra.Mask;
        break;
      }
      if (c.Rb.DataField.compare(field, Qt::CaseInsensitive) == 0) {
        fmt = c.Rb.Mask;
        break;
      }
    }
    if (fmt.isEmpty()) return f->AsString();
    if (f->DataType() == TFieldType::ftDateTime) {
      const double v = f->AsFloat();
      // A date of 0 counts as no date and prints blank.
      return v == 0 ? QString() : FormatDateTime(fmt, v);
    }
    // A slash in the mask marks a date kept in a field of another type, whose whole number is
    // formatted as a date. This has to come before the numeric masks.
    if (fmt.contains(QLatin1Char('/'))) return FormatDateTime(fmt, f->AsInteger());
    if (f->DataType() == TFieldType::ftCurrency) return FormatCurr(fmt, f->AsCurrency());
    if (RepColNumeric(f->DataType())) return FormatFloat(fmt, f->AsFloat());
    QString out = fmt;
    return out.replace(QStringLiteral("%s"), f->AsString());
  }
  // Without an active dataset a bound cell shows the fixed text that SetColumnText stored.
  for (const TQRColumn& c : Columns) {
    if (c.Ra.DataField.compare(field, Qt::CaseInsensitive) == 0) return c.Ra.Text;
    if (c.Rb.DataField.compare(field, Qt::CaseInsensitive) == 0) return c.Rb.Text;
  }
  return {};
}

void TKvQRColumns::SetColumnText(const QString& field, const QString& text) {
  for (TQRColumn& c : Columns) {
    if (c.Ra.DataField.trimmed().compare(field, Qt::CaseInsensitive) == 0) {
      c.Ra.Text = text;
      return;
    }
    if (c.Rb.DataField.trimmed().compare(field, Qt::CaseInsensitive) == 0) {
      c.Rb.Text = text;
      return;
    }
  }
}

void TKvQRColumns::ResetSameText() {
  // DrawCell compares only texts that are not blank with Prev, so an empty Prev can never produce
  // a ditto.
  for (TQRColumn& c : Columns) c.Ra.Prev = c.Rb.Prev = QString();
}

int TKvQRColumns::DrawColumns(const QRect& r, TQRCanvas& canvas, int passes) {
  if (Columns.empty()) return Height_;
  QRect rect = r;
  if (FrameBottomPen.width() > 1) rect.setBottom(rect.bottom() - 1);
  int sum = 0;
  for (const TQRColumn& c : Columns) sum += c.Width;
  // Column widths are shares of the row: widths adding up to 500 in a rectangle 1000 wide give a
  // scale of 2, and the design height doubles too.
  const double s = sum > 0 ? static_cast<double>(rect.width()) / sum : 1.0;
  // Starts from the design height, not from Height_, so a stretched record does not make the next
  // one taller.
  const int h = static_cast<int>(std::lround(DesignHeight_ * s));
  int hA = h, hB = 0;
  // An odd pixel goes to the lower line: 19 splits into 9 and 10.
  if (RowSplit_ == rsDouble) {
    hA = h / 2;
    hB = h - hA;
  }
  int hJ = h;
  const int n = static_cast<int>(Columns.size());
  auto colW = [&](int i) { return static_cast<int>(std::lround(Columns[static_cast<size_t>(i)].Width * s)); };
  for (int pass = 1; pass <= passes; ++pass) {
    int x = 0;
    for (int i = 0; i < n; ++i) {
      const TQRColumn& col = Columns[static_cast<size_t>(i)];
      const int w = colW(i);
      // A cell joined to its left neighbour has width 0 and is skipped; the cell that starts the
      // run takes its width. With widths 64, 64 (ccLeft) and 64 at scale 1, the cells are 128, 0
      // and 64 wide.
      auto cellW = [&](bool ra) {
        const TQRCell& own = ra ? col.Ra : col.Rb;
        if (own.ColCollect == TQRColCollect::ccLeft) return 0;
        int cw = w;
        for (int j = i + 1; j < n; ++j) {
          const TQRColumn& next = Columns[static_cast<size_t>(j)];
          if ((ra ? next.Ra : next.Rb).ColCollect != TQRColCollect::ccLeft) break;
          cw += colW(j);
        }
        return cw;
      };
      const bool last = i == n - 1;
      const int left = rect.left() + x;
      const int wa = cellW(true);
      if (RowSplit_ == rsSingle) {
        if (wa > 0) hA = std::max(hA, DrawCell(canvas, pass, i, true, QRect(left, rect.top(), wa, hA), false, last));
      } else if (col.RowCollect == TQRRowCollect::rcCollect) {
        if (wa > 0) hJ = std::max(hJ, DrawCell(canvas, pass, i, true, QRect(left, rect.top(), wa, hJ), false, last));
      } else {
        if (wa > 0)
          hA = std::max(hA, DrawCell(canvas, pass, i, true, QRect(left, rect.top(), wa, hA), col.RowSplitLine, last));
        const int wb = cellW(false);
        if (wb > 0)
          hB = std::max(hB, DrawCell(canvas, pass, i, false, QRect(left, rect.top() + hA, wb, hB), false, last));
      }
      x += w;
    }
    if (pass == 1) {
      // The lower line takes up what a taller joined cell leaves: with hA 20, hB 20 and hJ 50, hB
      // becomes 30. Height_ is divided by the scale to return to design units.
      if (AlignClient) {
        hJ = std::max(hJ, hA + hB);
        Height_ = static_cast<int>(std::lround(std::max(h, hJ) / s));
        hB = std::max(hJ - hA, hB);
      }
    }
  }
  // The frame comes last, so the cell fills cannot cover it, and a measuring call with one pass
  // leaves it out.
  if (passes > 1) {
    const int bottom = rect.top() + std::max({hJ, hA + hB, h});
    canvas.Line(QPoint(rect.left(), rect.top()), QPoint(rect.left(), bottom), FrameLeftPen);
    canvas.Line(QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top()), FrameTopPen);
    canvas.Line(QPoint(rect.left(), bottom), QPoint(rect.right(), bottom), FrameBottomPen);
    canvas.Line(QPoint(rect.right(), rect.top()), QPoint(rect.right(), bottom), FrameRightPen);
  }
  return Height_;
}

int TKvQRColumns::DrawCell(TQRCanvas& canvas, int pass, int col, bool ra, const QRect& cell, bool splitLine,
                           bool last) {
  TQRCell& c = ra ? Columns[static_cast<size_t>(col)].Ra : Columns[static_cast<size_t>(col)].Rb;
  int height = cell.height();
  if (pass <= 2) {
    if (pass == 2) canvas.Fill(cell, c.Brush);
    QString text;
    if (pass == 1) {
      text = !c.DataField.trimmed().isEmpty() && DataSet() ? GetFieldText(c.DataField) : c.Text;
      // OnPrint runs in pass 1 only, and pass 2 reuses Cur. A row that is measured and then
      // printed still raises it twice per cell, so a handler should not count calls.
      DoPrint(col, ra, text);
      c.Cur = text;
    } else {
      text = c.Cur;
    }
    // Cur keeps the full text and only the printed text turns into the ditto, so a third equal
    // record is still recognised.
    if (!text.trimmed().isEmpty() && text == c.Prev && !c.SameText.isEmpty()) text = c.SameText;
    if (!text.trimmed().isEmpty()) {
      QFont font = ReportPixelFont(c.Font);
      const int room = cell.width() - 6;
      const bool left = !(c.Alignment & (Qt::AlignRight | Qt::AlignHCenter));
      int shrunk = 0;
      if (!left) {
        // Centred and right-aligned texts stay on one line: they shrink at most AjustFontSize
        // times and never stretch the row. The very wide rectangle keeps the measured width from
        // being limited by the cell.
        while (
            canvas.Measure(QRect(0, 0, 100000, cell.height()), Qt::AlignLeft | Qt::AlignVCenter, text, font).width() >
                room &&
            shrunk < AjustFontSize) {
          font = RepColShrunk(font);
          ++shrunk;
        }
        if (pass == 2) {
          const int flags =
              static_cast<int>((c.Alignment & Qt::AlignRight) ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter;
          const QRect tr = (c.Alignment & Qt::AlignRight) ? cell.adjusted(0, 0, -4, 0) : cell;
          canvas.Text(tr, flags, text, font);
        }
      } else {
        auto wrapped = [&] {
          return canvas.Measure(QRect(0, 0, std::max(room, 1), 100000), kRepColWrapFlags, text, font);
        };
        QRect wr = wrapped();
        // Shrinking is tried first; only a text that still does not fit makes the row grow below.
        while ((wr.height() > cell.height() || wr.width() > room) && shrunk < AjustFontSize) {
          font = RepColShrunk(font);
          ++shrunk;
          wr = wrapped();
        }
        const int lineH = canvas.Measure(QRect(0, 0, 1000, 1000), Qt::AlignLeft, QStringLiteral("あ"), font).height();
        // With a line height of 16, one line gives 18 < 30 and is centred vertically, while two
        // lines give 34 and are set from the top.
        const bool oneLine = wr.height() + 2 < 2 * lineH - 2;
        if (pass == 2) {
          if (oneLine)
            canvas.Text(cell.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text, font);
          else
            canvas.Text(QRect(cell.left() + 4, cell.top() + 2, std::max(room, 1), std::max(cell.height(), wr.height())),
                        kRepColWrapFlags, text, font);
        }
        if (!oneLine && AutoStretch && wr.height() + 2 > cell.height()) height = wr.height() + 2;
      }
    }
  } else {
    // The last column has no rule of its own because the right frame line closes the row.
    if (!last)
      canvas.Line(QPoint(cell.right() + 1, cell.top()),
                  QPoint(cell.right() + 1, cell.bottom() - c.RightPen.width() + 1), c.RightPen);
    if (ra && splitLine)
      canvas.Line(QPoint(cell.left(), cell.bottom() + 1), QPoint(cell.right() + 1, cell.bottom() + 1), RowDoublePen);
    // Saved only in pass 3. If a measuring call saved it, the same record would match itself when
    // printed and come out as dittos.
    c.Prev = c.Cur;
  }
  return height;
}

void TKvQRImage::Print(TQRCanvas& canvas, const QRect& r) {
  canvas.Picture(r, Picture);
  // An empty picture gets no frame either.
  if (Picture.isNull() || FramePen.style() == Qt::NoPen) return;
  canvas.Line(r.topLeft(), r.topRight(), FramePen);
  canvas.Line(r.topRight(), r.bottomRight(), FramePen);
  canvas.Line(r.bottomRight(), r.bottomLeft(), FramePen);
  canvas.Line(r.bottomLeft(), r.topLeft(), FramePen);
}
