#pragma once
// A one-line edit whose typing follows a TEditMask: literals stay in place,
// empty positions show the mask's blank, typing overwrites, Backspace and
// Delete blank a position instead of shortening the text. Without a mask it
// is a plain line edit. The typed edit and the period edit stand on it.

#include <QLineEdit>

#include "components/input/EditMask.h"

class TMaskedLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TMaskedLineEdit(QWidget* parent = nullptr);

  // The mask text ("####/##/##;1; "); an empty text removes the mask. The
  // current value is fitted into the new mask.
  void SetEditMask(const QString& mask);
  QString EditMask() const { return MaskText_; }
  const TEditMask& Mask() const { return Mask_; }
  bool IsMasked() const { return !Mask_.IsEmpty(); }

  // The text as a value: with a mask, blanks read as spaces and literals are
  // kept unless the mask drops them.
  QString MaskedText() const;
  // Shows S, fitted into the mask when there is one. Clears the modified mark
  // as any text set by program does.
  void SetMaskedText(const QString& s);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A character the mask refuses; the platform beeps.
  virtual void MaskRefused();

 private:
  // Types S at the caret (replacing a selection); true when any character
  // was taken.
  bool TypeText(const QString& s);
  void Apply(const QString& text, int caret);
  // Brings a text that the line edit changed by itself (input method, its
  // own menu) back into the mask.
  void Refit(const QString& edited);

  QString MaskText_;
  TEditMask Mask_;
};
