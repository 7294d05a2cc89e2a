#pragma once
// The lookup combo of the trading windows as a small compound control: a
// caption label at its left (TLabel_), a value text at its right that shows
// another field of the chosen list row, usually the name for a code
// (TDBText_), up to four more list fields copied out for the window
// (ListVal1..4), the keyboard walk, wheel steps, and a flat drop button
// while idle.
//
// The label, the value text and the value panel are siblings of the combo
// in its parent; the combo owns them and lays them out on every move or
// resize. With the value text in the sbsHide style the value shows on a
// panel over the combo's own text area instead, DBText's Left being the
// offset inside the combo where it begins.

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <functional>

#include "controls/combos/DBLookupCombo.h"
#include "controls/panels/KvLabel.h"
#include "widgetbase/FormColors.h"

class TClientDataSet;
class TDBLookupComboBoxB;

// The caption at the combo's left; a resize makes the combo lay it out again.
class TLabel_ : public TKvLabelA {  // NOLINT(readability-identifier-naming): the underscore marks an inner part of the combo, no control of its own
  Q_OBJECT

 public:
  explicit TLabel_(QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class TDBLookupComboBoxB;
  QPointer<TDBLookupComboBoxB> owner_;
};

// The value text: shows the list field DataField_ of the chosen row.
class TDBText_ : public TKvLabelA {  // NOLINT(readability-identifier-naming): the underscore marks an inner part of the combo, no control of its own
  Q_OBJECT

 public:
  explicit TDBText_(QWidget* parent = nullptr);

  QString DataField_;

  // Moves the value text. Hidden (sbsHide) it gets no move events, so a
  // move made here tells the combo in every style.
  void SetLeft(int left);

 protected:
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class TDBLookupComboBoxB;
  void BoundsChanged();
  QPointer<TDBLookupComboBoxB> owner_;
};

class TDBLookupComboBoxB : public TDBLookupComboBox, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TDBLookupComboBoxB(QWidget* parent = nullptr);
  ~TDBLookupComboBoxB() override;

  // Null once the window destroyed them.
  TLabel_* Label_() const { return label_; }
  TDBText_* DBText() const { return dbText_; }
  // The panel that shows the value over the combo's text area (sbsHide).
  QLabel* ValuePanel() const { return panel_; }

  QString ListFld1, ListFld2, ListFld3, ListFld4;
  QString ListVal1, ListVal2, ListVal3, ListVal4;
  // The input method's sentence mode is switched off while focused. Qt has
  // no such mode, so this only keeps the window's wish.
  bool ImeSmodeNone = false;

  QColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(const QColor& c) override;

  // (Sender, the list dataset) after a new key was located in the list.
  std::function<void(QObject* sender, TClientDataSet* dataSet)> OnKeyValueChanged;

  // Lays the label, the value text and the panel out along the combo.
  void LayoutCompanions();

  TThemeKind ThemeKind() const override { return TThemeKind::Combo; }

 protected:
  void DoLoaded() override;
  void KeyValueChanged() override;
  void CloseUp() override;
  bool ListKeyPress(QKeyEvent* e) override;
  void DoEnter() override;
  void DoExit() override;

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void ReparentCompanions();
  void ClearValues();
  void SetValueText(const QString& text);

  QPointer<TLabel_> label_;
  QPointer<TDBText_> dbText_;
  QPointer<QLabel> panel_;
  QColor fixedColor_;
  int savedImeMode_ = 0;
  bool layingOut_ = false;
};
