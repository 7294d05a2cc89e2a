#pragma once
// Speed buttons: flat, focus-less buttons painted by ourselves.
// - TSpeedButton: the plain one (glyph and caption, raised while hovered,
//   sunken while pressed or Down, click on release inside);
// - TSpeedButtonA: left or right aligned and multi-line captions, hover and
//   pressed shading, the Selected state of button columns, auto-repeat;
// - TSpeedButtonB: a menu that drops when the mouse rests on it and closes
//   when the mouse leaves both button and menu, and a ▼ zone at the right
//   edge for a second menu or OnClickRight;
// - TSpeedButtonC: a toggle flag flipped by every click, and a paint event.

#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class TControlTimer;

// The top left of a menu of size Menu dropped from a button at Button
// (screen rectangles): below the button (from its client point (1,
// height - 2)), or with DropUp above it (the menu's bottom on the button's
// top edge). A menu that has no room on Screen on its side goes to the other
// when it fits there.
QPoint MenuDropPos(const QRect& button, const QSize& menu, const QRect& screen, bool dropUp);

class TSpeedButton : public QWidget {
  Q_OBJECT

 public:
  explicit TSpeedButton(QWidget* parent = nullptr);
  ~TSpeedButton() override;

  QString Caption() const { return Caption_; }
  void SetCaption(const QString& caption);
  QPixmap Glyph() const { return Glyph_; }
  void SetGlyph(const QPixmap& glyph);
  int Spacing() const { return Spacing_; }
  void SetSpacing(int spacing);
  bool Flat() const { return Flat_; }
  void SetFlat(bool flat);
  // A latched button (shown sunken).
  bool Down() const { return Down_; }
  void SetDown(bool down);
  bool MouseInControl() const { return MouseInControl_; }
  // The pressed look of the platform (left button held over the button).
  bool PlatformPressed() const { return PlatformPressed_; }

  // The button's click: OnClick.
  virtual void Click();

  std::function<void(TSpeedButton& sender)> OnClick;
  std::function<void(TSpeedButton& sender)> OnDblClick;
  std::function<void(TSpeedButton& sender, QMouseEvent& event)> OnMouseDown;
  std::function<void(TSpeedButton& sender, QMouseEvent& event)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

  // The platform's painting: face, edge, glyph and caption.
  void PaintButton(QPainter& p);
  // The platform's mouse handling, which the variants call around their own.
  void PlatformMouseDown(QMouseEvent* event);
  void PlatformMouseUp(QMouseEvent* event);
  // Hover in and out, as the platform sees it.
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The parent's colour (the face of a flat button).
  QColor ParentColor() const;

 private:
  QString Caption_;
  QPixmap Glyph_;
  int Spacing_ = 4;
  bool Flat_ = true;
  bool Down_ = false;
  bool MouseInControl_ = false;
  bool PlatformPressed_ = false;
};

class TSpeedButtonA : public TSpeedButton {
  Q_OBJECT

 public:
  explicit TSpeedButtonA(QWidget* parent = nullptr);
  ~TSpeedButtonA() override;

  // The caption's lines (line breaks CR LF).
  QStringList Captions() const;
  void SetCaptions(const QStringList& lines);
  Qt::Alignment Alignment() const { return Alignment_; }
  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
  void SetAlignment(Qt::Alignment alignment);
  bool Selected() const { return Selected_; }
  void SetSelected(bool selected);
  bool NonSelWaku() const { return NonSelWaku_; }
  void SetNonSelWaku(bool on);
  // Clicks repeat while the button is held: at once, after 500 ms, then
  // every 200 ms; the release adds none.
  bool RepeatClick = false;

  void Click() override;

  std::function<void(TSpeedButtonA& sender)> OnMouseEnter;
  std::function<void(TSpeedButtonA& sender)> OnMouseLeave;
  std::function<void(TSpeedButtonA& sender)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void RepeatDue();

  Qt::Alignment Alignment_ = Qt::AlignHCenter;
  bool Selected_ = false;
  bool NonSelWaku_ = false;
  bool Held_ = false;
  bool Pressed_ = false;
  bool Hover_ = false;
  int RepeatCount_ = 0;
  std::unique_ptr<TControlTimer> RepeatTimer_;
};

class TSpeedButtonB : public TSpeedButton {
  Q_OBJECT

 public:
  explicit TSpeedButtonB(QWidget* parent = nullptr);
  ~TSpeedButtonB() override;

  // The menu that drops on hover (or on a click in tablet mode). The button
  // creates its own; an owner may set one of its own. A destroyed menu is
  // forgotten.
  QMenu* AutoMenu() const { return AutoMenu_; }
  void SetAutoMenu(QMenu* menu) { AutoMenu_ = menu; }
  // The menu of the ▼ zone.
  QPointer<QMenu> PopUpMenu;
  // The menus open upwards (their bottom on the button's top edge); without
  // it they drop below, and either way they take the other side when their
  // own has no room on the screen.
  bool DropUp = false;

  bool Triangle() const { return Triangle_; }
  void SetTriangle(bool on);
  // The whole button is the ▼ zone.
  bool TriangleAll = false;
  int TriangleMargin() const { return TriangleMargin_; }
  void SetTriangleMargin(int margin);

  // Drops AutoMenu at MenuPos; with UseTimer the menu closes once the
  // mouse has left both the button and the menu.
  void DropMenu(bool useTimer);
  // Where Menu's top left goes (screen coordinates) when it drops from this
  // button.
  QPoint MenuPos(QMenu& menu) const;
  bool Dropping() const { return Dropping_; }

  void Click() override;

  std::function<void(TSpeedButtonB& sender)> OnClickRight;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void MouseEnter() override;

 private:
  void AutoClose();

  QPointer<QMenu> AutoMenu_;
  std::unique_ptr<TControlTimer> CloseTimer_;
  bool Dropping_ = false;
  bool Triangle_ = true;
  int TriangleMargin_ = 14;
};

class TSpeedButtonC : public TSpeedButton {
  Q_OBJECT

 public:
  explicit TSpeedButtonC(QWidget* parent = nullptr) : TSpeedButton(parent) {}

  // Flipped by every click before OnClick, so the handler reads the new state.
  bool Toggled = false;
  std::function<void(TSpeedButtonC& sender)> OnPaint;

  void Click() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
