#pragma once
// The caption labels. TKvLabelA is a label with a one-pixel frame in one of
// seven styles (one of them a shape drawn behind the label, one hiding the
// label), up to four coloured shadow copies of its text, text margins,
// multi-line captions and a paint event; it is the base of the data-aware
// label, which only changes where the text comes from (DrawnText).
// TKvLabelB is a label that works as a menu title: a grey rounded frame while
// the mouse is over it and its popup menu opened under it, closed again when
// the pointer has left both.

#include <QColor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>

#include "controls/panels/LabelShadows.h"

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken, sbsFrame3D, sbsFrame3Ds, sbsShape, sbsHide };

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A plain geometric shape with a pen and a brush, drawn behind a label.
class TLabelShape : public QWidget {
  Q_OBJECT

 public:
  explicit TLabelShape(QWidget* parent = nullptr);

  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType shape);
  QColor PenColor() const { return penColor_; }
  void SetPenColor(const QColor& c);
  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int width);
  QColor BrushColor() const { return brushColor_; }
  void SetBrushColor(const QColor& c);
  // A clear brush leaves the inside unpainted.
  bool BrushClear() const { return brushClear_; }
  void SetBrushClear(bool clear);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TShapeType shape_ = stRectangle;
  QColor penColor_ = QColor(0, 0, 0);
  int penWidth_ = 1;
  QColor brushColor_ = QColor(255, 255, 255);
  bool brushClear_ = false;
};

class TKvLabelA : public QLabel {
  Q_OBJECT

 public:
  explicit TKvLabelA(QWidget* parent = nullptr);
  ~TKvLabelA() override;

  // Finishes the set-up once the window has set the properties: the shape
  // stays only with sbsShape. Runs at the first show unless called before.
  void Loaded();
  bool IsLoaded() const { return loaded_; }

  TStaticBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TStaticBorderStyle style);

  // The caption as lines; setting joins the lines with CR-LF, trimmed.
  QStringList Captions() const;
  void SetCaptions(const QStringList& lines);
  void ClearCaption() { setText(QString()); }

  // The shape behind the label (sbsShape); null once Loaded freed it.
  TLabelShape* Shape() const { return shape_; }

  // A transparent label leaves its background to what lies behind it.
  bool Transparent() const { return !autoFillBackground(); }
  void SetTransparent(bool transparent);

  QColor ShadowAColor() const { return shadows_[0].Color; }
  QColor ShadowBColor() const { return shadows_[1].Color; }
  QColor ShadowCColor() const { return shadows_[2].Color; }
  QColor ShadowDColor() const { return shadows_[3].Color; }
  int ShadowAX() const { return shadows_[0].X; }
  int ShadowAY() const { return shadows_[0].Y; }
  int ShadowBX() const { return shadows_[1].X; }
  int ShadowBY() const { return shadows_[1].Y; }
  int ShadowCX() const { return shadows_[2].X; }
  int ShadowCY() const { return shadows_[2].Y; }
  int ShadowDX() const { return shadows_[3].X; }
  int ShadowDY() const { return shadows_[3].Y; }
  void SetShadowAColor(const QColor& c) { SetShadowColor(0, c); }
  void SetShadowBColor(const QColor& c) { SetShadowColor(1, c); }
  void SetShadowCColor(const QColor& c) { SetShadowColor(2, c); }
  void SetShadowDColor(const QColor& c) { SetShadowColor(3, c); }
  void SetShadowAX(int v) { SetShadowOffset(0, v, shadows_[0].Y); }
  void SetShadowAY(int v) { SetShadowOffset(0, shadows_[0].X, v); }
  void SetShadowBX(int v) { SetShadowOffset(1, v, shadows_[1].Y); }
  void SetShadowBY(int v) { SetShadowOffset(1, shadows_[1].X, v); }
  void SetShadowCX(int v) { SetShadowOffset(2, v, shadows_[2].Y); }
  void SetShadowCY(int v) { SetShadowOffset(2, shadows_[2].X, v); }
  void SetShadowDX(int v) { SetShadowOffset(3, v, shadows_[3].Y); }
  void SetShadowDY(int v) { SetShadowOffset(3, shadows_[3].X, v); }

  // The text area is narrower by RightMargin on the right and lower by
  // TopMargin at the top.
  int RightMargin() const { return rightMargin_; }
  void SetRightMargin(int margin);
  int TopMargin() const { return topMargin_; }
  void SetTopMargin(int margin);

  // Fired at the end of every paint.
  std::function<void(QObject* sender)> OnPaint;

 protected:
  virtual void DoLoaded();
  // The text the label shows (the caption without carriage returns).
  virtual QString DrawnText() const;
  // Draws the shadow copies and then the text into Area.
  virtual void DoDrawText(QPainter& p, const QRect& area);

  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void SetShadowColor(int which, const QColor& c);
  void SetShadowOffset(int which, int x, int y);
  void DrawFrame(QPainter& p);
  // The shape takes the label's bounds with sbsShape, empty bounds otherwise.
  void PlaceShape();

  TStaticBorderStyle borderStyle_ = sbsSunken;
  QPointer<TLabelShape> shape_;
  std::array<TLabelShadow, 4> shadows_{};
  int rightMargin_ = 0;
  int topMargin_ = 0;
  bool loaded_ = false;
};

class TKvLabelB : public TKvLabelA {
  Q_OBJECT

 public:
  explicit TKvLabelB(QWidget* parent = nullptr);

  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }

  // Opens the popup menu under the label, kept inside the work area's right
  // edge once its width is known. Nothing without items or while it is open.
  void DropMenu();
  bool MenuOpen() const { return menuOpen_; }
  // The open menu's screen rectangle as last measured (empty before).
  QRect MenuRect() const { return menuRect_; }

  // The platform's click.
  std::function<void(QObject* sender)> OnClick;

 protected:
  void DoLoaded() override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void MouseLeft();
  void CheckPointer();

  QPointer<QMenu> popupMenu_;
  QTimer menuTimer_;
  QRect menuRect_;  // the open menu's screen rectangle, once measured
  bool menuOpen_ = false;
};
