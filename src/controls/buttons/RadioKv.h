#pragma once
// TRadioKv: the owner-drawn radio bar. One row of mutually exclusive text
// items on a shaded strip: the chosen segment shaded more steeply and framed,
// the segment under the mouse highlighted, narrow segments popping out into a
// magnified box while hovered. Items 0..10 may carry a side button (an
// 8-pixel zone with a mark at the segment's right end) and item 0 one at its
// left end as well; a side button fires its own event and drops down its
// popup menu instead of selecting the segment. The bar takes no focus and
// has no keyboard handling.
//
// The geometry and the press rules live in RadioBarGeometry; this widget
// paints and dispatches.

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

#include "controls/buttons/RadioBarGeometry.h"

class QMenu;

class TRadioKv : public QWidget {
  Q_OBJECT

 public:
  explicit TRadioKv(QWidget* parent = nullptr);

  // A click that selected a segment (or re-clicked it with SameClick).
  std::function<void(QObject* sender)> OnClick;
  std::function<void(QObject* sender)> OnSideBtn0LClick;
  // Right side buttons of items 0..10.
  std::array<std::function<void(QObject* sender)>, kRadioSideBtnItems> OnSideBtnClick;
  // Caption suppliers of items 0..10, asked at every paint; a changed text
  // replaces the item's caption. Only asked for items that exist.
  std::array<std::function<void(QObject* sender, QString& cap)>, kRadioSideBtnItems> OnGetBtnCap;
  // The menus the side buttons drop down (not owned).
  QPointer<QMenu> PopUpBtn0L;
  std::array<QPointer<QMenu>, kRadioSideBtnItems> PopUpBtn;
  // Clicking the selected segment fires OnClick again.
  bool SameClick = false;

  const QStringList& Items() const { return FItems; }
  // Takes the lines of the whole text with leading and trailing blanks and
  // line breaks removed, then repaints.
  void SetItems(const QStringList& items);

  int ItemIndex() const { return FItemIndex; }
  // Ignores the current value and values beyond the last item; a negative
  // value means none. Fires no event.
  void SetItemIndex(int value);

  int MarginLeft() const { return FMargin[0]; }
  int MarginTop() const { return FMargin[1]; }
  int MarginRight() const { return FMargin[2]; }
  int MarginBottom() const { return FMargin[3]; }
  void SetMarginLeft(int v) { SetInt(FMargin[0], v); }
  void SetMarginTop(int v) { SetInt(FMargin[1], v); }
  void SetMarginRight(int v) { SetInt(FMargin[2], v); }
  void SetMarginBottom(int v) { SetInt(FMargin[3], v); }

  QColor SelColor() const { return FSelColor; }
  void SetSelColor(const QColor& c);
  // Stored and repainted; the strip is shaded whatever its value.
  bool Cone() const { return FCone; }
  void SetCone(bool v);
  // Tint of the strip's shading (1..6 tints, others grey).
  int ConeColor() const { return FConeColor; }
  void SetConeColor(int v) { SetInt(FConeColor, v); }
  // Tint of the selected segment; negative: ConeColor.
  int ConeColEx() const { return FConeColEx; }
  void SetConeColEx(int v) { SetInt(FConeColEx, v); }

  bool SideBtn0L() const { return FGeo.SideBtn0L; }
  void SetSideBtn0L(bool v);
  // Right side button of item I (0..10).
  bool SideBtn(int i) const;
  void SetSideBtn(int i, bool v);

  // Segment Index in client coordinates (Right = x + width); out of range:
  // the empty rectangle at the last segment's right edge.
  QRect ItemRect(int index) const;

  // True while the mouse is inside the bar.
  bool Hovered() const { return FHover; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  TRadioBarGeometry Geometry() const;
  void SetInt(int& field, int v);
  void AskCaptions();
  void Press(QMouseEvent* e);

  QStringList FItems;
  int FItemIndex = 0;
  bool FHover = false;
  std::array<int, 4> FMargin{1, 1, 1, 1};  // left, top, right, bottom
  QColor FSelColor;
  bool FCone = true;
  int FConeColor = 0;
  int FConeColEx = -1;
  TRadioBarGeometry FGeo;  // the flags; the strip and count are filled per use
};
