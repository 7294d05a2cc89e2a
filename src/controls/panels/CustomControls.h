#pragma once
// Small owner-drawn controls:
// - TCustomControlA: a container and paint surface with a centred caption,
//   paint and hover events; enabling or disabling it does the same to its
//   direct children;
// - TButtonBase: a column of TSpeedButtonA children, one of them Selected by
//   its Tag;
// - TScrollButton: a scroll-arrow button that clicks at once and then every
//   interval while held (the first wait 2.5 intervals), and once more on
//   release;
// - TButton4: one button with four click zones (left, top, right, bottom);
// - TWakuButton: a framed latching button with glyph and caption.

#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class TControlTimer;

class TCustomControlA : public QWidget {
  Q_OBJECT

 public:
  explicit TCustomControlA(QWidget* parent = nullptr);
  ~TCustomControlA() override;

  QString Caption() const { return Caption_; }
  void SetCaption(const QString& caption);
  QColor Color() const;
  void SetColor(const QColor& c);
  bool MouseOver() const { return Hover_; }

  // The control's click (a left press released over it): OnClick.
  virtual void Click();

  std::function<void(TCustomControlA& sender)> OnClick;
  std::function<void(TCustomControlA& sender)> OnDblClick;
  std::function<void(TCustomControlA& sender, QMouseEvent& event)> OnMouseDown;
  std::function<void(TCustomControlA& sender, QMouseEvent& event)> OnMouseMove;
  std::function<void(TCustomControlA& sender, QMouseEvent& event)> OnMouseUp;
  std::function<void(TCustomControlA& sender)> OnPaint;
  std::function<void(TCustomControlA& sender)> OnMouseEnter;
  std::function<void(TCustomControlA& sender)> OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  // Background and caption, then OnPaint.
  void PaintControl(QPainter& p);
  void PlatformMouseDown(QMouseEvent* event);
  void PlatformMouseUp(QMouseEvent* event);

 private:
  QString Caption_;
  bool Hover_ = false;
  bool LeftPressed_ = false;
};

class TButtonBase : public TCustomControlA {
  Q_OBJECT

 public:
  explicit TButtonBase(QWidget* parent = nullptr) : TCustomControlA(parent) {}

  int ButtonIndex() const { return ButtonIndex_; }
  // Selects the speed button whose Tag is Index (and only it).
  void SetButtonIndex(int index);

 private:
  int ButtonIndex_ = -1;
};

// The arrow a scroll button shows.
enum TScrKinds {
  DFCS_SCROLLUP,
  DFCS_SCROLLDOWN,
  DFCS_SCROLLLEFT,
  DFCS_SCROLLRIGHT,
  DFCS_SCROLLCOMBOBOX,
  DFCS_SCROLLSIZEGRIP,
  DFCS_SCROLLSIZEGRIPRIGHT
};

class TScrollButton : public TCustomControlA {
  Q_OBJECT

 public:
  explicit TScrollButton(QWidget* parent = nullptr);
  ~TScrollButton() override;

  bool AutoRepeat = true;
  // Milliseconds between repeats; the first wait is 2.5 times as long.
  int AutoIntervl = 200;

  bool Flat() const { return Flat_; }
  void SetFlat(bool flat);
  TScrKinds Kind() const { return Kind_; }
  void SetKind(TScrKinds kind);
  // Presses not yet released (the arrow shows pushed while above 0).
  int PressCount() const { return PressCount_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void RepeatDue();

  bool Flat_ = false;
  TScrKinds Kind_ = DFCS_SCROLLUP;
  bool Hover2_ = false;
  int PressCount_ = 0;
  int Delay_ = 0;
  std::unique_ptr<TControlTimer> RepeatTimer_;
};

enum TBtnPos { bpLeft, bpTop, bpRight, bpBottom };

class TButton4 : public QWidget {
  Q_OBJECT

 public:
  explicit TButton4(QWidget* parent = nullptr);

  // Captions of the left, top, right and bottom zones; fewer than four
  // lines draw none.
  QStringList Items() const { return Items_; }
  void SetItems(const QStringList& items);
  QColor FrameCol() const { return FrameCol_; }
  void SetFrameCol(const QColor& c);
  QColor Color() const;
  void SetColor(const QColor& c);

  // The zone rectangles (right and bottom edges belong to the zone).
  QRect ZoneRect(TBtnPos zone) const;
  // The first zone, in the order left, top, right, bottom, holding P; -1
  // for none.
  int ZoneAt(const QPoint& p) const;
  int PressedZone() const { return Pressed_; }
  int HotZone() const { return Hot_; }

  std::function<void(TButton4& sender, TBtnPos value)> OnClickBtn;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QStringList Items_;
  QColor FrameCol_ = Qt::gray;
  bool Hover_ = false;
  int Pressed_ = -1;
  int Hot_ = -1;
};

class TWakuButton : public QWidget {
  Q_OBJECT

 public:
  explicit TWakuButton(QWidget* parent = nullptr);

  QString Caption() const { return Caption_; }
  void SetCaption(const QString& caption);
  QPixmap Glyph() const { return Glyph_; }
  void SetGlyph(const QPixmap& glyph);
  QColor ColorPen() const { return ColorPen_; }
  void SetColorPen(const QColor& c) { ColorPen_ = c; }
  QColor ColorDown() const { return ColorDown_; }
  void SetColorDown(const QColor& c);
  QColor Color() const { return Color_; }
  void SetColor(const QColor& c);
  // Latched by a left press; only the owner clears it.
  bool Down() const { return Down_; }
  void SetDown(bool down);

  std::function<void(TWakuButton& sender)> OnClick;
  std::function<void(TWakuButton& sender)> OnDblClick;
  std::function<void(TWakuButton& sender, QMouseEvent& event)> OnMouseDown;
  std::function<void(TWakuButton& sender, QMouseEvent& event)> OnMouseMove;
  std::function<void(TWakuButton& sender, QMouseEvent& event)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QString Caption_;
  QPixmap Glyph_;
  QColor ColorPen_ = Qt::blue;
  QColor ColorDown_ = QColor(255, 255, 225);
  QColor Color_ = Qt::white;
  bool Down_ = false;
  bool Hover_ = false;
  bool Pressed_ = false;
};
