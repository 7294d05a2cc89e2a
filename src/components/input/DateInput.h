#pragma once
// The check of a typed date in a masked edit ("yyyy/mm/dd" or "yy/mm/dd").
//
// The check works on a small interface so that the typed edit, the grid's
// in-place editor and the tests share it; TLineEditDateInput
// (widgetbase/LineEditDateInput.h) adapts a plain QLineEdit.

#include <QColor>
#include <QString>

#include "components/input/DatTypes.h"

class TDateInputEdit {
 public:
  virtual ~TDateInputEdit() = default;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;
  // The background colour of the edit.
  virtual void SetColor(const QColor& color) = 0;
  // Selects Length characters from Start (0-based), the caret at Start.
  virtual void Select(int start, int length) = 0;
};

// Checks the date typed in Edit when DatType is dtDate (every other type
// passes). An empty date passes. A wrong year, month or day fails with
// "「年」入力が異常です", "「月」入力が異常です" or "「日」入力が異常です": a beep,
// the edit in ErrColor, the wrong part selected. A good date is rewritten in
// its normal form ("2024/ 1/ 5", "24/ 1/ 5"). The modified mark is kept.
void CheckDateInput(TDateInputEdit& edit, bool& ok, QString& msg, TDatType datType, const QColor& errColor);
