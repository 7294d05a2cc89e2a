#pragma once
// TKvComboBox: a fixed list of keyed items ("1：成行", "2：指値") from which a
// typed value is picked. With a key length above 0 it walks the focus like
// the typed edit: Enter, Up and Down move on, Ctrl/Shift with Up or Down
// opens the list, and typing the one-character key of an item selects it and
// moves on. With key length 0 the keys only serve Value.

#include <QColor>
#include <QPointer>
#include <QVariant>

#include "components/input/DatTypes.h"
#include "controls/combos/ComboBase.h"
#include "widgetbase/FormColors.h"

class TKvComboBox : public TComboBoxBase, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TKvComboBox(QWidget* parent = nullptr);

  QString DataField_;    // data field name, for the windows' own code
  bool FocusCtl = true;  // Up, Down and a key character move the focus
  QPointer<QWidget> FocusNext, FocusPrior;

  // Only dtInteger and dtString are taken; a change sets KeyLen to 1
  // (dtInteger) or 0 (dtString).
  TDatType DataType() const { return dataType_; }
  void SetDataType(TDatType type);
  // Length of an item's key; 0 or less: the part before "：" (or ".").
  int KeyLen() const { return keyLen_; }
  void SetKeyLen(int keyLen) { keyLen_ = keyLen; }

  // The value of the selected item: an int for dtInteger (-1 when its key is
  // no number), the key text for dtString. Null without a selection.
  QVariant Value() const;
  // Selects the first item whose value equals V; none when no item has it.
  void SetValue(const QVariant& v);
  // Selects item I as if the user had chosen it.
  void SelectIndex(int i);

  QColor FixedColor() const { return fixedColor_; }

  // The window's handler of a choice.
  std::function<void(QObject* sender)> OnSelect;

  TThemeKind ThemeKind() const override { return TThemeKind::Combo; }
  void SetFixedColor(const QColor& c) override;

 protected:
  QString ItemKey(int i) const;
  QVariant ItemValue(int i) const;
  void Select() override;
  bool ListKeyPress(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The item whose one-character key is C; -1 when none.
  int ItemOfKeyChar(const QString& c) const;
  void MoveFocus(bool down);

  TDatType dataType_ = dtInteger;
  int keyLen_ = 1;
  QColor fixedColor_;
};
