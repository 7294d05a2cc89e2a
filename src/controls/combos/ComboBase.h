#pragma once
// The common ground of the library's combos on QComboBox: the list style,
// one explicit Loaded(), the drop-down and close-up steps with the width of
// the dropped list, the choice a user makes in the list, focus entry and exit
// (opening and closing the list do not count as leaving), the hover flag and
// the hover drop-down that closes the list once the pointer has left it, and
// the flat face the fixed-list combos show while idle.

#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "controls/FocusPassage.h"

class QKeyEvent;

// How a combo takes its text: typed with a list (csDropDown), typed with the
// list always in view (csSimple, shown here as csDropDown), or chosen from a
// fixed list only (csDropDownList).
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBoxBase : public QComboBox {
  Q_OBJECT

 public:
  explicit TComboBoxBase(QWidget* parent = nullptr);

  // Finishes the set-up once the window has set the properties; runs at the
  // first show unless the window called it before. A second call does nothing.
  void Loaded();
  bool IsLoaded() const { return loaded_; }

  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style);

  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index) { setCurrentIndex(index); }
  QString Text() const { return currentText(); }
  // A fixed-list combo selects the item of that text (ignoring case), or none.
  void SetText(const QString& text);

  // Width of the dropped list in pixels; 0 leaves the list as wide as the combo.
  int DropDownWidth() const { return dropDownWidth_; }
  void SetDropDownWidth(int width) { dropDownWidth_ = width; }

  bool DroppedDown() const { return dropped_; }
  bool Hover() const { return hover_; }

  // The window's own handlers, called at focus entry and exit.
  std::function<void(QObject* sender)> OnEnter;
  std::function<void(QObject* sender)> OnExit;

  void showPopup() override;
  void hidePopup() override;

 protected:
  virtual void DoLoaded() {}
  // Before the list shows.
  virtual void DropDown() {}
  // After the list closed (the choice made in it, if any, is already taken).
  virtual void CloseUp() {}
  // The user chose an item in the list.
  virtual void Select() {}
  // Focus entry and exit; the base fires OnEnter / OnExit.
  virtual void DoEnter();
  virtual void DoExit();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // A key pressed while the list is open; true when it was handled here and
  // the list must not see it.
  virtual bool ListKeyPress(QKeyEvent* e);

  // Takes Row as the user's choice and closes the list; the close-up has run
  // when this returns.
  void ChooseItem(int row);
  // Closes the list now; the close-up has run when this returns.
  void CloseList();
  // The hover drop-down: unless a popup is showing, takes the focus, opens
  // the list and closes it again once the pointer has left the combo and its
  // list (polled every 100 ms through the library's pointer source).
  void HoverDropDown();
  bool HoverWatchActive() const { return hoverTimer_.isActive(); }
  // Replaces the items; the text in the field stays as it is.
  void ReplaceItems(const QStringList& items);
  // The idle face of a fixed list: the inner rectangle in FixedColor, the
  // shared arrow bitmap and the text at the left.
  void PaintFlatFace(const QColor& fixedColor);
  // Whether the flat face is due: a fixed list, neither hovered nor focused.
  bool FlatFaceDue() const;

  void showEvent(QShowEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void RunCloseUp();
  void QueueCloseUp();
  void CheckHoverPointer();

  TFocusPassage focus_;
  bool loaded_ = false;
  TComboBoxStyle style_ = csDropDown;
  int dropDownWidth_ = 0;
  bool dropped_ = false;
  bool hover_ = false;
  bool closeNow_ = false;
  unsigned closeSerial_ = 0;
  QTimer hoverTimer_;
};
