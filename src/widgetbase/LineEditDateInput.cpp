#include "widgetbase/LineEditDateInput.h"

#include <QLineEdit>
#include <QPalette>

QString TLineEditDateInput::Text() const { return Edit_->text(); }
void TLineEditDateInput::SetText(const QString& text) { Edit_->setText(text); }
bool TLineEditDateInput::Modified() const { return Edit_->isModified(); }
void TLineEditDateInput::SetModified(bool modified) { Edit_->setModified(modified); }

void TLineEditDateInput::SetColor(const QColor& color) {
  QPalette pal = Edit_->palette();
  pal.setColor(QPalette::Base, color);
  Edit_->setPalette(pal);
}

void TLineEditDateInput::Select(int start, int length) {
  // Select from the end back to the start, so the caret stands at the start.
  Edit_->setSelection(start + length, -length);
}
