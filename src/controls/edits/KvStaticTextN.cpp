/*
 * Label for a currency amount: the setters store a part and call Refresh, which makes the
 * formatted number and the trailing text the label's text, while paintEvent draws the leading text
 * at the left on top.
 */
#include "controls/edits/KvStaticTextN.h"

#include <QPainter>

#include "components/numbers/NumberFormat.h"
#include "widgetbase/FormColors.h"

TKvStaticTextN::TKvStaticTextN(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignTop);
  resize(70, 16);
  setText(post_);
}

void TKvStaticTextN::SetValue(Currency v) {
  if (v == value_) return;
  value_ = v;
  Refresh();
}

void TKvStaticTextN::SetFmtFloat(const QString& fmt) {
  if (fmt == fmtFloat_) return;
  fmtFloat_ = fmt;
  Refresh();
}

void TKvStaticTextN::SetPre(const QString& pre) {
  if (pre == pre_) return;
  pre_ = pre;
  Refresh();
}

void TKvStaticTextN::SetPost(const QString& post) {
  if (post == post_) return;
  post_ = post;
  Refresh();
}

void TKvStaticTextN::Refresh() {
  setText(FormatFloat(fmtFloat_, value_.ToDouble()) + post_);
  // The leading text is not part of the label's text, so setText alone may see no change and skip
  // the repaint.
  update();
}

void TKvStaticTextN::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (pre_.isEmpty()) return;
  // The left text stands on the control's own colour over the number's area.
  QPainter p(this);
  p.setFont(font());
  const QRect r = p.fontMetrics().boundingRect(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignTop, pre_);
  // Only the measured text area is filled, so the rest of the number stays visible.
  p.fillRect(r, ControlColor(this));
  p.setPen(palette().color(foregroundRole()));
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, pre_);
}
