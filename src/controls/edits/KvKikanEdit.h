#pragma once
// The small from-to field with which a chart sets the date range it shows:
// two masked date fields with a tilde between them and an up-down at each
// outer end. The style chooses date and time, date, or year and month. The
// field keeps both texts well-formed, keeps the range ordered (a start after
// the end is exchanged with it) and reports each change of the range once;
// what the up-downs step is decided by the owner through their OnClick.

#include <QWidget>
#include <functional>

#include "controls/edits/KikanRules.h"
#include "platform/DateTime.h"

class TMaskedLineEdit;
class TUpDown;

class TKvKikanEdit : public QWidget {
  Q_OBJECT

 public:
  explicit TKvKikanEdit(QWidget* parent = nullptr);
  ~TKvKikanEdit() override;

  // The start and end of the range; 0 when the style is unknown or the text
  // does not read (then the field shows the last good value again, with a
  // beep).
  TDateTime GetDateS();
  TDateTime GetDateE();
  void SetDateS(TDateTime d);
  void SetDateE(TDateTime d);

  int Style() const { return Style_; }
  // 0..4; a negative value applies the current style again. Any other style
  // is a programming error: a beep and a message, the layout unchanged.
  void SetStyle(int value);

  // The range changed (Enter, a full end field, the focus leaving the field).
  std::function<void(TKvKikanEdit& sender)> OnChange;

  TUpDown* UpDownS() const { return UpDownS_; }
  TUpDown* UpDownE() const { return UpDownE_; }
  TMaskedLineEdit* StartEdit() const { return StartEdit_; }
  TMaskedLineEdit* EndEdit() const { return EndEdit_; }
  int EditWidth() const { return EditWidth_; }
  bool Hover() const { return Hover_; }
  // Either field has the focus.
  bool Focused() const;

  // Applies the style once; runs at the first show unless called before.
  void Loaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Commit();
  TDateTime ReadField(TMaskedLineEdit* edit, TDateTime last);
  void ShowDate(TMaskedLineEdit* edit, TDateTime d);
  void FieldExit(TMaskedLineEdit* edit);
  bool FieldKeyPress(TMaskedLineEdit* edit, QKeyEvent* e);
  void FieldKeyRelease(TMaskedLineEdit* edit, QKeyEvent* e);
  void FocusChanged(QWidget* old, QWidget* now);

  TMaskedLineEdit* StartEdit_ = nullptr;
  TMaskedLineEdit* EndEdit_ = nullptr;
  TUpDown* UpDownS_ = nullptr;
  TUpDown* UpDownE_ = nullptr;
  int EditWidth_ = 80;
  int Style_ = 2;
  QString EditMask_;
  QString DispFormat_;
  TDateTime LastStart_ = 0;
  TDateTime LastEnd_ = 0;
  bool Hover_ = false;
  bool Loaded_ = false;
  bool Laying_ = false;
};
