#pragma once
// TKvStaticTextN: a number in a fixed format between a left and a right
// text, e.g. "[" at the left edge and "1,234,567 ]" right-aligned.

#include <QLabel>
#include <QString>

#include "platform/Currency.h"

class TKvStaticTextN : public QLabel {
  Q_OBJECT

 public:
  explicit TKvStaticTextN(QWidget* parent = nullptr);

  Currency Value() const { return value_; }
  void SetValue(Currency v);
  // The number's format (FormatFloat), ",0" at first.
  QString FmtFloat() const { return fmtFloat_; }
  void SetFmtFloat(const QString& fmt);
  // The text at the left edge, "[" at first.
  QString Pre() const { return pre_; }
  void SetPre(const QString& pre);
  // The text after the number, " ]" at first.
  QString Post() const { return post_; }
  void SetPost(const QString& post);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void Refresh();

  QString fmtFloat_ = QStringLiteral(",0");
  QString pre_ = QStringLiteral("[");
  QString post_ = QStringLiteral(" ]");
  Currency value_;
};
