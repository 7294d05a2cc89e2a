#pragma once
// TGrpButton: a small owner-drawn bar of toggle buttons, one per stock group
// (components/GrpCodes.h), that reports the checked groups as a
// string of group code characters.
//
// It serves as the group filter strip of the stock list (two half-height
// rows plus a pop-up grid of all groups), as a plain grid elsewhere, and on
// a thumbnail chart, where it sits collapsed as a 16 x 16 icon in the top
// right corner and opens into a grid while the mouse is over it (only while
// the chart shows a code).

#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

#include "components/GrpCodes.h"
#include "controls/panels/CustomControls.h"

enum class TExpandMode { expNone, expHoriz, expHoriz2, expVert, expExp, expColl };

struct TGrpBtn {
  QString Cap;  // the group's label
  QString Grp;  // the group's code character
  bool Checked = false;
  QRect Rect;  // edges included; null while not placed
};

inline constexpr int GrpBtnMax = 79;

class TGrpButton : public TCustomControlA {
  Q_OBJECT
 public:
  explicit TGrpButton(QWidget* parent = nullptr);
  ~TGrpButton() override;

  // Layout properties; a change lays the buttons out again.
  int BtnStartX() const { return BtnStartX_; }
  int BtnStartY() const { return BtnStartY_; }
  int BtnWidth() const { return BtnWidth_; }
  int BtnHeight() const { return BtnHeight_; }
  int MarginLeft() const { return MarginLeft_; }
  TExpandMode Expand() const { return Expand_; }
  int ExpandEx() const { return ExpandEx_; }
  void SetBtnStartX(int v);
  void SetBtnStartY(int v);
  void SetBtnWidth(int v);
  void SetBtnHeight(int v);
  void SetMarginLeft(int v);
  void SetExpand(TExpandMode v);
  void SetExpandEx(int kind);
  // Checked colours: the highlight with an aqua frame, or purple with a red
  // frame.
  bool BtnBlue = true;
  // Hovering opens a pop-up copy with every button in a grid.
  bool OutExpand = false;
  // Makes this the bar of a thumbnail chart: HasCode tells whether the chart
  // shows a code (the bar opens only then).
  void SetChartBar(std::function<bool()> hasCode);
  bool IsChartBar() const { return static_cast<bool>(ChartHasCode); }

  // The checked code characters, in button order.
  QString GetChecked() const;
  // Checks exactly the buttons whose code occurs in S and keeps S (also its
  // characters that no button has), so a relayout restores the checks.
  void SetChecked(const QString& s);
  QString StoredChecked() const { return FChecked; }
  // S is not empty and a checked button's code occurs in it.
  bool AnyChecked(const QString& s) const;
  int BtnCount() const { return GrpCountOf(ExpandEx_); }
  // These change neither the stored checks nor fire OnChange: the caller
  // reads GetChecked.
  void SetAllChecked(bool value);
  void ToggleAll();

  // Button I (1..79).
  const TGrpBtn& Btn(int i) const { return Btns[size_t(i - 1)]; }
  // The first drawn button whose rectangle holds P (edges included); 0.
  int ButtonAt(const QPoint& p) const;
  int Hot() const { return FHot; }
  // The pop-up copy, once made.
  TGrpButton* Popup() const { return FPopup; }

  std::function<void(TGrpButton& sender)> OnExpand;
  std::function<void(TGrpButton& sender)> OnCollapse;
  std::function<void(TGrpButton& sender, const QString& group)> OnChange;
  std::function<void(TGrpButton& sender, int index, QString& hint)> OnChangeHint;

  // The size of the open bar on a chart.
  int ExpW = 136, ExpH = 77;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Relayout();
  void Place();
  void Changed();
  void OpenPopup();
  void SyncPopup();
  void LeaveOrBlur();

  std::array<TGrpBtn, GrpBtnMax> Btns{};
  int BtnStartX_ = 4, BtnStartY_ = 16, BtnWidth_ = 16, BtnHeight_ = 16, MarginLeft_ = 0;
  TExpandMode Expand_ = TExpandMode::expExp;
  int ExpandEx_ = expEx80;
  QString FChecked;
  int FHot = -1;
  std::function<bool()> ChartHasCode;
  bool FPopupCopy = false;
  TGrpButton* FOwnerBar = nullptr;
  QPointer<TGrpButton> FPopup;
  QRect FOwnerRect, FPopupRect;
};
