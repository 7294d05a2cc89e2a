#pragma once
// The edge bars that offer the stock tree (left, bottom) and the indicator
// window (right) while they are hidden, and the pin button's blink after a
// bar was clicked.

#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>

class QPainter;
class QPixmap;
class TControlTimer;

// The bars' colours: Fill the first preset colour, Fill2 the gradient's
// second colour (the bottom bar), Line the style's line colour for frame and
// text.
struct TEdgeBarColors {
  QColor Fill = QColor(0xF0, 0xF0, 0xF0);
  QColor Fill2 = QColor(0xE0, 0xE0, 0xE0);
  QColor Line = Qt::black;
};

// The text of bar Tag (0 left, 1 bottom, 2 right).
QString EdgeBarText(int tag);

// Paints bar Tag into Rect: a frame, the bottom bar filled with a vertical
// gradient and the others with Fill, the pin image near the top of the side
// bars, the text turned to read upwards on the left bar and downwards on
// the right one, centred on the bottom bar.
void PaintEdgeBar(QPainter& p, const QRect& rect, int tag, const TEdgeBarColors& colors, const QFont& font,
                  const QPixmap* pin);

class TEdgeBar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Thickness = 14;
  TEdgeBar(int tag, QWidget* parent);
  int Tag() const { return Tag_; }
  // The colours at paint time (the current bar style's).
  std::function<TEdgeBarColors()> Colors;
  std::function<void(TEdgeBar&)> OnClick;
  QPixmap* Pin = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int Tag_;
};

// Blinks a button: Count times, every Ms milliseconds, its enabled state is
// inverted, and at the end it is enabled. A new start replaces a running one.
class TPinBlinker {
 public:
  TPinBlinker();
  ~TPinBlinker();
  void Start(std::function<bool()> enabled, std::function<void(bool)> setEnabled, int count = 9, int ms = 200);
  bool Running() const;

 private:
  void Step();
  std::unique_ptr<TControlTimer> Timer;
  std::function<bool()> Enabled;
  std::function<void(bool)> SetEnabled;
  int Left = 0;
  int Ms = 200;
};
