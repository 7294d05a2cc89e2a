#pragma once
// The Q&A guide's drawing sheet: a borderless window over the whole desktop
// area of the program that shows the guide's own pointer and the red marks
// of a demonstration. It takes no focus and lets every mouse event through
// (its shape is only what is drawn on it), so the user's own mouse and the
// program's windows below work as ever. Clearing it is the "redraw" that
// wipes the marks. The picture is kept in an image, so a test reads it.

#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QWidget>

class TQaOverlay : public QWidget {
 public:
  explicit TQaOverlay(QWidget* parent = nullptr);

  // The marks: outlines and lines in global coordinates, 3 px wide.
  void DrawPolygon(const QPolygon& global, const QColor& pen, bool hatch = false);
  void DrawLine(QPoint from, QPoint to, const QColor& pen);
  void DrawRect(const QRect& global, const QColor& pen);
  // Wipes every mark (the pointer stays).
  void ClearMarks();
  bool HasMarks() const { return FHasMarks; }

  // The guide's pointer, drawn as an arrow with its tip at Global.
  void SetPointer(QPoint global);
  void HidePointer();
  bool PointerShown() const { return FPointerShown; }
  QPoint Pointer() const { return FPointer; }

  // The sheet as shown: marks and pointer, in the coordinates of Origin().
  QImage Picture() const;
  // The marks alone.
  const QImage& Marks() const { return FMarks; }
  // The global point of the image's top-left pixel.
  QPoint Origin() const { return FOrigin; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void EnsureSheet();
  void Changed();

  QImage FMarks;
  QPoint FOrigin;
  QPoint FPointer;
  bool FPointerShown = false;
  bool FHasMarks = false;
};

// The pointer's arrow with its tip at (0, 0).
QPolygon QaPointerArrow();
