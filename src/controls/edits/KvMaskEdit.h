#pragma once
// The typed one-line field of the dialogs and settings windows, and its
// companion up-down.
//
// TKvMaskEdit holds a typed value (a field data type of components/input/DatTypes)
// beside its text: unfocused it shows the value in its display format,
// focused in its edit format or edit mask. Leaving the field, Enter, the
// arrow keys, a full field, a calendar pick or an up-down step check and
// convert the typed text once per focus stay: a refused text turns the field
// yellow (red for a check asked by the window before saving) and keeps the
// focus. Enter, Shift+Enter, Up and Down walk along the named neighbours. A
// built-in button can be a drop-down arrow, an ellipsis, a drop-down calendar,
// a companion up-down (TKvUpDown) or two step buttons drawn inside the field.
//
// There is no form designer: Loaded() runs at the first show unless the
// window called it; a DataType set before that brings its alignment and
// length.

#include <QPointer>
#include <QVariant>
#include <functional>

#include "components/input/DatTypes.h"
#include "controls/edits/KvEditRules.h"
#include "controls/edits/MaskedLineEdit.h"
#include "controls/edits/UpDown.h"
#include "platform/Currency.h"
#include "widgetbase/FormColors.h"

class TKvCalendar;
class TKvMaskEdit;

// The up-down that steps a typed edit's value between money bounds. Beside
// the edit it is as tall as the edit; while the mouse is over the edit or the
// edit has the focus it may show enlarged on the edit's form.
class TKvUpDown : public TUpDown {
  Q_OBJECT

 public:
  explicit TKvUpDown(TKvMaskEdit* edit);

  Currency Min_ = Currency(0);
  Currency Max_ = Currency(100);
  Currency Increment_ = Currency(1);

  TKvMaskEdit* Edit() const { return Edit_; }
  bool BigMode() const { return BigMode_; }
  bool Hover() const { return Hover_; }

  // Steps the edit's value (btNext up), then the platform click.
  void Click(TUDBtnType button) override;
  // Places the up-down beside the edit or enlarged on its form.
  void Place();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPointer<TKvMaskEdit> Edit_;
  bool BigMode_ = false;
  bool Hover_ = false;
};

class TKvMaskEdit : public TMaskedLineEdit, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TKvMaskEdit(QWidget* parent = nullptr);
  ~TKvMaskEdit() override;

  // ---- the typed value ----
  // The stored value as DataType; an empty edit reads False, 0 or "".
  QVariant Value() const;
  // Null stores "unassigned". A value set by program is the new value at
  // enter: it never counts as typing.
  void SetValue(const QVariant& v);
  // The window's check before saving: clears the once-per-stay mark, marks
  // the text modified when asked and checks it with the red error colour.
  bool Validate(QString& errMsg, bool setModified);
  // Colour back to normal and the value emptied.
  void Clear();
  // Shows the stored value in the display form.
  void Invalidate();
  // Colour, normal and enter colour, and the font colour.
  void SetColors(const QColor& color, const QColor& fontColor);
  // Key code of the last key pressed since the edit took the focus.
  int LastKey() const { return LastKey_; }
  bool Modified() const { return isModified(); }

  // ---- set-up ----
  // Runs once: colours remembered, the up-down kept or dropped by the button
  // style. Runs at the first show unless the window called it.
  void Loaded();
  bool IsLoaded() const { return Loaded_; }

  Qt::Alignment Alignment() const { return Alignment_; }
  void SetAlignment(Qt::Alignment a);
  bool AutoBtnBig() const { return AutoBtnBig_; }
  void SetAutoBtnBig(bool on) { AutoBtnBig_ = on; }
  bool AutoDropDown() const { return AutoDropDown_; }
  void SetAutoDropDown(bool on) { AutoDropDown_ = on; }
  bool AutoSelect() const { return AutoSelect_; }
  void SetAutoSelect(bool on);
  QColor BtnColor() const { return BtnColor_; }
  void SetBtnColor(const QColor& c);
  TEditButtonStyle ButtonStyle() const { return ButtonStyle_; }
  void SetButtonStyle(TEditButtonStyle style);
  int ButtonWidth() const { return ButtonWidth_; }
  TDatType DataType() const { return DataType_; }
  void SetDataType(TDatType t);
  QString DataField_;
  QString DispMask() const { return DispMask_; }
  void SetDispMask(const QString& m);
  QString EditMask_() const { return EditMaskProp_; }
  void SetEditMask_(const QString& m);
  QPointer<QWidget> FocusNext, FocusPrior, FocusLeft, FocusRight;
  bool ImeSmodeNone = false;
  bool KeepFocus = false;
  int MaxLength() const { return MaxLength_; }
  void SetMaxLength(int n);
  bool Ctl3D = true;
  int RightMargin() const { return RightMargin_; }
  void SetRightMargin(int m);
  bool ReverseButton = false;
  bool UpDnRotary = false;
  bool UpDnValidate = false;
  // The companion up-down (null when Loaded dropped it).
  TKvUpDown* UpDown() const { return UpDown_; }
  TKvCalendar* Calendar() const { return Calendar_; }
  bool DroppedDown() const { return DroppedDown_; }
  QColor Color() const;
  void SetColor(const QColor& c);

  // ---- events ----
  std::function<void(TKvMaskEdit& sender)> OnAfterModify;
  std::function<void(TKvMaskEdit& sender, bool& canNext, QString& errMsg)> OnValidate;
  // Called before the edit's own key handling; may change or clear Key.
  std::function<void(TKvMaskEdit& sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown_;
  std::function<void(TKvMaskEdit& sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
  std::function<void(TKvMaskEdit& sender, QChar& key)> OnKeyPress;
  std::function<void(TKvMaskEdit& sender, int& key, Qt::KeyboardModifiers shift)> OnKeyUp;
  std::function<void(TKvMaskEdit& sender)> OnButtonClick;
  std::function<void(TKvMaskEdit& sender)> OnEnter;
  std::function<void(TKvMaskEdit& sender)> OnExit;

  // ---- calendar ----
  void DropDown();
  void CloseUp(bool accept);

  // ---- the built-in buttons ----
  QRect GetButtonRect(bool leftButton) const;
  bool IsOnButton(const QPoint& p) const;
  bool IsBigUpDown() const;
  void SetBigUpDown(bool active);
  // Moves the focus after a check: 'D' down, 'U' up, 'L' left, 'R' right.
  void ValidateAndMove(char direction);

  // TThemeColorable
  TThemeKind ThemeKind() const override { return TThemeKind::TypedEdit; }
  void SetButtonColor(const QColor& c) override { SetBtnColor(c); }

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TKvUpDown;

  bool ValidateText(QString& errMsg, const QColor& errColor, bool& focusMoved);
  void ShowInvalid(const QColor& errColor);
  void RevertValue();
  void ApplyEditMask();
  QString EffectiveEditMask() const;
  void SetEditRect();
  void DoEnter();
  void DoExit();
  bool HandleCalendarKey(QKeyEvent* e);
  void TrackButton(const QPoint& p);
  void StopTracking();
  void PaintButtons(QPainter& p);
  void PlaceUpDown();
  void CreateUpDown();
  void DropUpDown();
  // Whether the edit is the focused control of its window.
  bool IsActiveControl() const;
  void SelectAllOrCollapse();
  void WatchForOutsideClicks(bool on);

  Qt::Alignment Alignment_ = Qt::AlignLeft;
  bool InCheck_ = false;
  bool AutoBtnBig_ = true;
  bool AutoDropDown_ = true;
  bool AutoSelect_ = true;
  int ButtonWidth_ = 16;
  TEditButtonStyle ButtonStyle_ = ebsNone;
  TKvCalendar* Calendar_ = nullptr;
  QColor NormalColor_;
  QColor EnterColor_;
  TDatType DataType_ = dtString;
  QString DispMask_;
  QString EditMaskProp_;
  int SavedSentenceMode_ = 0;
  bool Tracking_ = false;
  bool RightPressed_ = false;
  bool LeftPressed_ = false;
  bool DroppedDown_ = false;
  QPointer<TKvUpDown> UpDown_;
  QVariant StoredValue_;
  QVariant ValueAtEnter_;
  int RightMargin_ = 0;
  bool KeepSelection_ = false;
  bool BigActive_ = false;
  QColor BtnColor_;
  int LastKey_ = 0;
  int MaxLength_ = 0;
  bool Loaded_ = false;
  bool WatchingClicks_ = false;
  // Set while a refused check takes the focus back: that is no new entry.
  bool TakingFocusBack_ = false;
  // Set while an exit checks a field whose refusals never hold the focus.
  bool LettingGo_ = false;
};
