#pragma once
// TKvExpRadio: the compact signal-mode selector. A small rounded box shows
// the current mode in two lines (with the mode's number in a badge); on hover
// (or on a click in tablet mode) it expands onto its window into a column of
// radio buttons, growing to the left from its right edge and centred on its
// place, and collapses back 300 ms after the mouse has left it.
//
// The layout of the expanded list and the caption lines are plain functions
// (ExpRadioExpand, ExpRadioCaptionLines) testable without a screen.

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QRadioButton;

inline constexpr int kExpRadioButtons = 6;
inline constexpr int kExpRadioButtonLeft = 4;
inline constexpr int kExpRadioButtonHeight = 16;
// The mouse may leave the open list this long before it closes.
inline constexpr int kExpRadioCloseDelayMs = 300;

// The six modes, in their order.
QStringList ExpRadioDefaultItems();

struct TExpRadioPlace {
  int Top = 0;
  int Width = 0;
  bool Visible = false;
};

struct TExpRadioLayout {
  std::array<TExpRadioPlace, kExpRadioButtons> Buttons;
  QRect Bounds;  // in the client coordinates of the window
};

// The open list: a button per non-empty item (at most six) ExpWidth - 6
// wide; a list of at most two items keeps a collapsed box taller than 31;
// buttons are centred in a list taller than they need; the list grows to the
// left from the collapsed box's right edge and is centred on it vertically.
TExpRadioLayout ExpRadioExpand(const QStringList& items, int expWidth, const QSize& collapsed,
                               const QPoint& originInWindow);

// The collapsed box's caption: "：" breaks the line and a blank ends the text.
QStringList ExpRadioCaptionLines(const QString& item);
// Top of the caption's first line in a box of ClientHeight.
int ExpRadioTextTop(int clientHeight, int lines, int textHeight);

class TKvExpRadio : public QWidget {
  Q_OBJECT

 public:
  explicit TKvExpRadio(QWidget* parent = nullptr);

  // A mode was chosen.
  std::function<void(QObject* sender)> OnClick;

  const QStringList& Items() const { return FItems; }
  void SetItems(const QStringList& items);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int v);
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool v);
  int ExpWidth() const { return FExpWidth; }
  void SetExpWidth(int v);
  QColor RectColor() const { return FRectColor; }
  void SetRectColor(const QColor& c);
  QColor LineColor() const { return FLineColor; }
  void SetLineColor(const QColor& c);
  // Show the mode's number in a badge while collapsed.
  bool Counter() const { return FCounter; }
  void SetCounter(bool v);

  QRadioButton* Button(int i) const { return FButtons[i]; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  void Expand();
  void Collapse();
  void ButtonClicked();
  void TakeCollapsedBounds();
  void CloseIfLeft();

  std::array<QRadioButton*, kExpRadioButtons> FButtons{};
  QStringList FItems;
  int FItemIndex = 0;
  bool FExpanded = false;
  QPointer<QWidget> FHomeParent;
  QRect FHomeBounds;
  int FCollapsedHeight = 35;
  int FCollapsedWidth = 36;
  int FExpWidth = 80;
  QColor FRectColor;
  QColor FLineColor;
  bool FCounter = true;
  bool FClickGate = false;
  QTimer FCloseTimer;
};
