#pragma once
// The printables of the printed lists: TKvQRColumns, a row of columns whose
// cells have an upper line "Ra" and a lower line "Rb", each bound to a
// dataset field or carrying a fixed text (masks, fonts, brushes, joined
// cells, ditto texts for repeated values, font shrinking, word wrap and a
// row that grows with wrapped text); and TKvQRImage, a picture stretched
// over its area.
//
// Geometry is in report pixels (96 per inch); a report paints them on any
// paged device through TQRCanvas, so a test can record what is drawn.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "components/input/DatTypes.h"

class QPainter;
class TClientDataSet;

// Where a report draws: the painter of a page, or a recorder in a test.
// Fonts carry their size in points or pixels; both mean report pixels.
class TQRCanvas {
 public:
  virtual ~TQRCanvas() = default;
  virtual void Fill(const QRect& r, const QBrush& brush) = 0;
  virtual void Text(const QRect& r, int flags, const QString& text, const QFont& font) = 0;
  virtual void Line(QPoint a, QPoint b, const QPen& pen) = 0;
  virtual void Picture(const QRect& r, const QImage& image) = 0;
  // The rectangle Text would fill within R.
  virtual QRect Measure(const QRect& r, int flags, const QString& text, const QFont& font) = 0;
};

// The painter's canvas; measures with the font's own metrics.
class TQRPainterCanvas : public TQRCanvas {
 public:
  explicit TQRPainterCanvas(QPainter* painter) : P(painter) {}
  void Fill(const QRect& r, const QBrush& brush) override;
  void Text(const QRect& r, int flags, const QString& text, const QFont& font) override;
  void Line(QPoint a, QPoint b, const QPen& pen) override;
  void Picture(const QRect& r, const QImage& image) override;
  QRect Measure(const QRect& r, int flags, const QString& text, const QFont& font) override;

 private:
  QPainter* P;
};

// Measures only: draws nothing (a row measured before its band prints).
class TQRMeasureCanvas : public TQRCanvas {
 public:
  void Fill(const QRect&, const QBrush&) override {}
  void Text(const QRect&, int, const QString&, const QFont&) override {}
  void Line(QPoint, QPoint, const QPen&) override {}
  void Picture(const QRect&, const QImage&) override {}
  QRect Measure(const QRect& r, int flags, const QString& text, const QFont& font) override;
};

// A font in report pixels: a point size becomes 4/3 pixels per point.
QFont ReportPixelFont(const QFont& font);
// The report font: "ＭＳ Ｐ明朝" (mapped to the installed face) in points.
QFont ReportFont(int points, bool bold = false, bool italic = false);

// A cell joined to the cell on its left.
enum class TQRColCollect { ccNone, ccLeft };
// The upper cell over both lines.
enum class TQRRowCollect { rcNone, rcCollect };

// One line of a column.
struct TQRCell {
  Qt::Alignment Alignment = Qt::AlignLeft;
  QBrush Brush;
  TQRColCollect ColCollect = TQRColCollect::ccNone;
  QString DataField;
  QFont Font = ReportFont(10);
  QString Mask;
  QPen RightPen = QPen(Qt::black, 1);
  QString SameText;
  QString Text;
  // The text of the record being printed and of the previous record.
  QString Cur, Prev;
};

struct TQRColumn {
  TQRCell Ra, Rb;
  TQRRowCollect RowCollect = TQRRowCollect::rcNone;
  bool RowSplitLine = true;
  int Width = 64;
  // rcCollect clears both lines' ColCollect.
  void SetRowCollect(TQRRowCollect v);
};

// Anything a band prints: placed in the band's coordinates.
class TQRPrintable {
 public:
  virtual ~TQRPrintable() = default;
  // Paints into R (the printable's rectangle on the page).
  virtual void Print(TQRCanvas& canvas, const QRect& r) = 0;
  QRect Bounds;              // within the band
  bool AlignClient = false;  // fills the band's width (and sets its height)
  bool Enabled = true;
};

class TKvQRColumns : public TQRPrintable {
 public:
  using TColOnPrintEvent = std::function<void(TKvQRColumns& sender, int col, bool ra, QString& value)>;

  explicit TKvQRColumns(QString name = QStringLiteral("KvQRColumns"), int columns = 5);

  QString Name;
  std::vector<TQRColumn> Columns;
  int AjustFontSize = 2;
  bool AutoStretch = true;
  QPen RowDoublePen = QPen(Qt::black, 1);
  QPen FrameLeftPen = QPen(Qt::black, 1), FrameRightPen = QPen(Qt::black, 1);
  QPen FrameTopPen = QPen(Qt::black, 1), FrameBottomPen = QPen(Qt::black, 1);
  bool ParentDataSet = true;
  TColOnPrintEvent OnPrint;

  // The report's dataset when ParentDataSet is on and one is given, else its own.
  TClientDataSet* DataSet() const;
  void SetDataSet(TClientDataSet* ds);  // turns ParentDataSet off
  void SetReportDataSet(TClientDataSet* ds) { ReportDataSet = ds; }

  TRowSplit RowSplit() const { return RowSplit_; }
  // Also sets the row height from the font: single = pixel height + 6,
  // double = 2 x pixel height + 10.
  void SetRowSplit(TRowSplit v);
  QFont Font = ReportFont(10);
  // The design row height and the current (stretched) height.
  int DesignHeight() const { return DesignHeight_; }
  void SetHeight(int h) { DesignHeight_ = Height_ = h; }
  int Height() const { return Height_; }

  // The text of Field in the current record, by the first matching column's mask.
  QString GetFieldText(const QString& field) const;
  // Sets the fixed text of the first column whose upper (first) or lower
  // data field is Field (ignoring case).
  void SetColumnText(const QString& field, const QString& text);
  // Forgets the previous record's texts: the next record prints in full.
  void ResetSameText();
  // Lays out and draws one row into R; 3 passes paint, 1 measures. Answers
  // the row's height.
  int DrawColumns(const QRect& r, TQRCanvas& canvas, int passes);

  void Print(TQRCanvas& canvas, const QRect& r) override { DrawColumns(r, canvas, 3); }

 protected:
  virtual void DoPrint(int col, bool ra, QString& value);

 private:
  int DrawCell(TQRCanvas& canvas, int pass, int col, bool ra, const QRect& cell, bool splitLine, bool last);
  TClientDataSet* OwnDataSet = nullptr;
  TClientDataSet* ReportDataSet = nullptr;
  TRowSplit RowSplit_ = rsSingle;
  int DesignHeight_ = 19;
  int Height_ = 19;
};

// A picture stretched over its rectangle.
class TKvQRImage : public TQRPrintable {
 public:
  QImage Picture;
  QPen FramePen = QPen(Qt::NoPen);  // a frame around the picture
  void Print(TQRCanvas& canvas, const QRect& r) override;
};
