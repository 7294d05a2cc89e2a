/*
 * Each call is forwarded to the wrapped line edit, which this adapter neither creates nor deletes,
 * so the edit must outlive it.
 */
#pragma once
// The date check's edit interface over a plain QLineEdit.

#include "components/input/DateInput.h"

class QLineEdit;

class TLineEditDateInput : public TDateInputEdit {
 public:
  explicit TLineEditDateInput(QLineEdit* edit) : Edit_(edit) {}
  QString Text() const override;
  void SetText(const QString& text) override;
  bool Modified() const override;
  void SetModified(bool modified) override;
  void SetColor(const QColor& color) override;
  void Select(int start, int length) override;

 private:
  QLineEdit* Edit_;
};
