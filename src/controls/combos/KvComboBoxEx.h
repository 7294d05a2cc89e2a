#pragma once
// TKvComboBoxEx: the combo with item icons of the code, index and mode
// selectors. It may open its list when the mouse comes over it, tells a
// changed choice when its list closes, and can hide its top and bottom edge
// under thin cover strips in the combo's colour with a shadow line.

#include <QPointer>
#include <functional>

#include "controls/combos/ComboBase.h"

class QFrame;

class TKvComboBoxEx : public TComboBoxBase {
  Q_OBJECT

 public:
  explicit TKvComboBoxEx(QWidget* parent = nullptr);
  ~TKvComboBoxEx() override;

  // Open the list when the mouse comes over the combo (not in tablet mode).
  bool AutoMouseDrop = false;
  // The list closed on another item than the one it opened with.
  std::function<void(QObject* sender)> OnSelect_;

  // Height of the cover strip over the top / bottom edge; 0 = none.
  int MarginTop() const { return marginTop_; }
  void SetMarginTop(int margin);
  int MarginBottom() const { return marginBottom_; }
  void SetMarginBottom(int margin);

  // The cover strips (null while the margin is 0), for the window and tests.
  QFrame* TopCover() const { return marginTop_ > 0 ? topCover_.data() : nullptr; }
  QFrame* BottomCover() const { return marginBottom_ > 0 ? bottomCover_.data() : nullptr; }

 protected:
  void DoLoaded() override;
  void DropDown() override;
  void CloseUp() override;
  void MouseEnter() override;
  bool event(QEvent* e) override;

 private:
  // Makes the strips a margin needs, puts them on the combo's parent, shows
  // or hides them and places them; never frees one.
  void SyncCovers();
  static void SyncCover(QPointer<QFrame>& cover, int margin, QWidget* host, const QColor& color, bool lineAtBottom);
  void PlaceCovers();

  int marginTop_ = 0;
  int marginBottom_ = 0;
  int indexAtDropDown_ = -1;
  bool coverSyncQueued_ = false;
  QPointer<QFrame> topCover_, bottomCover_;
};
