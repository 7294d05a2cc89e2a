/*
 * Lays out, draws and toggles a bar of group buttons. Relayout fills the labels, codes, checks and
 * rectangles for the current kind and mode; painting and hit testing read them. The checks are
 * held twice, in each button's Checked and in the string FChecked, from which Relayout restores
 * them; Changed copies the buttons' state into the string before it calls OnChange. A hovered bar
 * with OutExpand opens a second TGrpButton as its pop-up, and the two exchange checks through
 * SetChecked. A chart bar instead switches itself between icon and grid through SetExpand.
 */
#include "controls/buttons/GrpButton.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "components/Dialogs.h"

namespace {

// The collapsed bar's icon: a white box shaded by diagonal lines whose grey
// follows a cosine, with a black outline.
void DrawCosGradBox(QPainter& p, const QRect& r) {
  p.save();
  p.fillRect(r, Qt::white);
  const int n = r.width() + r.height();
  for (int k = 0; k < n; ++k) {
    // The grey falls from 255 at k = 0 towards black: a 16 x 16 box has n = 32, and k = 16 gives
    // 128.
    const int g = std::clamp(int(std::lround(127.5 + 127.5 * std::cos(k * M_PI / std::max(n, 1)))), 0, 255);
    p.setPen(QColor(g, g, g));
    // Line k joins the top edge to the left edge, so once k passes the width or height its ends
    // lie outside the box and only clipping keeps it in.
    p.setClipRect(r);
    p.drawLine(r.left() + k, r.top(), r.left(), r.top() + k);
  }
  p.setClipping(false);
  p.setPen(Qt::black);
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.restore();
}

// The grid's columns of each alphabet.
int GridColumns(int kind) {
  static constexpr std::array<int, 4> cols = {3, 4, 9, 10};
  return cols[size_t(kind >= 0 && kind <= 3 ? kind : 0)];
}

}  // namespace

TGrpButton::TGrpButton(QWidget* parent) : TCustomControlA(parent) {
  resize(136, 77);
  // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
  // update neither FHot nor the hint.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  Relayout();
}

TGrpButton::~TGrpButton() = default;

void TGrpButton::SetBtnStartX(int v) {
  if (v == BtnStartX_) return;
  BtnStartX_ = v;
  Relayout();
}
void TGrpButton::SetBtnStartY(int v) {
  if (v == BtnStartY_) return;
  BtnStartY_ = v;
  Relayout();
}
void TGrpButton::SetBtnWidth(int v) {
  if (v == BtnWidth_) return;
  BtnWidth_ = v;
  Relayout();
}
void TGrpButton::SetBtnHeight(int v) {
  if (v == BtnHeight_) return;
  BtnHeight_ = v;
  Relayout();
}
void TGrpButton::SetMarginLeft(int v) {
  if (v == MarginLeft_) return;
  MarginLeft_ = v;
  Relayout();
}
void TGrpButton::SetExpandEx(int kind) {
  if (kind == ExpandEx_) return;
  ExpandEx_ = kind;
  Relayout();
}

void TGrpButton::SetChartBar(std::function<bool()> hasCode) { ChartHasCode = std::move(hasCode); }

void TGrpButton::SetExpand(TExpandMode v) {
  if (v == Expand_) return;
  // A chart bar opens only over a chart that shows a code.
  if (v == TExpandMode::expExp && ChartHasCode && !ChartHasCode()) return;
  // Place and Relayout choose by Expand_, so it is set first; the callbacks come after them and
  // find the bar already in its new geometry.
  Expand_ = v;
  if (v == TExpandMode::expColl) {
    Place();
    if (OnCollapse) OnCollapse(*this);
  } else {
    Relayout();
    if (v == TExpandMode::expExp) {
      Place();
      if (OnExpand) OnExpand(*this);
    }
  }
  update();
}

void TGrpButton::Relayout() {
  const int count = BtnCount();
  const int kind = ExpandEx_;
  const bool two = Expand_ == TExpandMode::expHoriz2;
  for (int i = 1; i <= GrpBtnMax; ++i) {
    TGrpBtn& b = Btns[size_t(i - 1)];
    b.Cap = GrpLabel(i, false, kind);
    b.Grp = GrpNoToChar(i, kind);
    // The checks are rebuilt from the stored string: a code that the new kind also has stays
    // checked, while checks made by SetAllChecked alone are dropped.
    b.Checked = !b.Grp.isEmpty() && FChecked.contains(b.Grp);
    int col = -1, row = 0;
    switch (Expand_) {
      case TExpandMode::expNone:
      case TExpandMode::expHoriz:
        col = i - 1;
        break;
      case TExpandMode::expHoriz2:
        if (kind == expEx17) {
          col = i <= 9 ? i - 1 : i - 10;
          row = i <= 9 ? 0 : 1;
        } else if (kind == expEx36) {
          // Buttons 1 to 9 form the upper row, 10 to 16 take columns 0 to 6 of the lower one and
          // 36 takes column 7; 17 to 35 keep col -1 and are left out.
          if (i <= 9)
            col = i - 1;
          else if (i <= 16)
            col = i - 10, row = 1;
          else if (i == 36)
            col = 7, row = 1;
        } else if (kind == expEx80) {
          // Here 1 to 10 are above, 11 to 18 below in columns 0 to 7 and 79 in column 8; 19 to 78
          // are left out.
          if (i <= 10)
            col = i - 1;
          else if (i <= 18)
            col = i - 11, row = 1;
          else if (i == 79)
            col = 8, row = 1;
        } else {
          col = 0;
        }
        break;
      case TExpandMode::expVert:
        col = 0;
        row = i - 1;
        break;
      case TExpandMode::expExp:
      case TExpandMode::expColl:
        col = (i - 1) % GridColumns(kind);
        row = (i - 1) / GridColumns(kind);
        break;
    }
    if (col < 0) {
      // Not placed in this arrangement: neither drawn nor hit (a rectangle
      // left from an earlier arrangement would overlap the placed ones).
      b.Rect = QRect();
      continue;
    }
    const int left = col * (BtnWidth_ - 1) + BtnStartX_ + MarginLeft_;
    // With the default start and height of 16, the two half-height rows span 16 to 24 and 23 to
    // 31.
    const int top =
        two ? (row == 0 ? BtnStartY_ : BtnStartY_ + BtnHeight_ / 2 - 1) : row * (BtnHeight_ - 1) + BtnStartY_;
    int right = left + BtnWidth_;
    if (i == count) {
      if (two) {
        right = left + 2 * BtnWidth_ - 1;
      } else if (Expand_ == TExpandMode::expExp) {
        static constexpr std::array<int, 4> spans = {3, 4, 1, 2};  // the last button fills its grid row
        // In a ten-column grid button 79 falls in column 78 % 10 = 8, and a span of 2 carries it
        // over column 9 as well. A span of 1 gives the ordinary right edge.
        right = left + (BtnWidth_ - 1) * spans[size_t(kind >= 0 && kind <= 3 ? kind : 0)] + 1;
      }
    }
    const int bottom = two ? top + BtnHeight_ / 2 : top + BtnHeight_;
    // Both edges are included: by default button 1 covers x 4 to 20 and button 2 covers 19 to 35.
    // On the shared columns ButtonAt returns the lower number.
    b.Rect.setCoords(left, top, right, bottom);
  }
  update();
}

// In a parent 300 wide the open bar starts at 300 - 136 - 1 = 163 and the icon at 283. Both end at
// the same right edge, so a pointer on the icon is still inside the bar once it opens.
void TGrpButton::Place() {
  if (!ChartHasCode || !parentWidget()) return;
  const int w = parentWidget()->width();
  if (Expand_ == TExpandMode::expExp)
    setGeometry(w - ExpW - 1, 1, ExpW, ExpH);
  else if (Expand_ == TExpandMode::expColl)
    setGeometry(w - 17, 1, 16, 16);
}

QString TGrpButton::GetChecked() const {
  QString s;
  // SetAllChecked marks all 79 entries, so the loop must stop at the current kind's count.
  for (int i = 1; i <= BtnCount(); ++i)
    if (Btn(i).Checked) s += Btn(i).Grp;
  return s;
}

void TGrpButton::SetChecked(const QString& s) {
  FChecked = s;
  for (TGrpBtn& b : Btns) b.Checked = !b.Grp.isEmpty() && s.contains(b.Grp);
  update();
}

bool TGrpButton::AnyChecked(const QString& s) const {
  if (s.isEmpty()) return false;
  for (int i = 1; i <= BtnCount(); ++i)
    if (Btn(i).Checked && !Btn(i).Grp.isEmpty() && s.contains(Btn(i).Grp)) return true;
  return false;
}

void TGrpButton::SetAllChecked(bool value) {
  for (TGrpBtn& b : Btns) b.Checked = value;
  update();
}

void TGrpButton::ToggleAll() {
  // A single checked button is enough to make this clear everything; only an empty selection
  // checks all.
  const bool any = !GetChecked().isEmpty();
  SetAllChecked(!any);
  if (FPopup) FPopup->SetAllChecked(!any);
}

int TGrpButton::ButtonAt(const QPoint& p) const {
  for (int i = 1; i <= BtnCount(); ++i)
    if (!Btn(i).Rect.isNull() && Btn(i).Rect.contains(p)) return i;
  return 0;
}

void TGrpButton::Changed() {
  update();
  FChecked = GetChecked();
  // The owner bar is brought up to date before the handler runs; the handler's sender is then the
  // pop-up, not the bar.
  if (FPopupCopy && FOwnerBar) FOwnerBar->SetChecked(FChecked);
  if (OnChange) OnChange(*this, FChecked);
}

void TGrpButton::mousePressEvent(QMouseEvent* event) {
  PlatformMouseDown(event);
  const bool right = event->button() == Qt::RightButton;
  // Clearing comes before the toggle, so a right click selects: with A and F checked, a right
  // click on B leaves B and F, and B ends checked even if it was checked before.
  if (right)
    for (TGrpBtn& b : Btns)
      if (b.Grp != QLatin1String("F")) b.Checked = false;
  const int hit = ButtonAt(event->position().toPoint());
  if (hit > 0) {
    TGrpBtn& b = Btns[size_t(hit - 1)];
    if (b.Grp.isEmpty()) {
      BeepKind(false);
    } else {
      b.Checked = !b.Checked;
      Changed();
      return;
    }
  }
  if (right) {
    // The unchecking of a right click outside every button is a change too:
    // what the bar shows and what its owner filters by must agree.
    Changed();
    return;
  }
  if (Expand_ == TExpandMode::expColl && ChartHasCode) SetExpand(TExpandMode::expExp);
}

void TGrpButton::mouseMoveEvent(QMouseEvent* event) {
  TCustomControlA::mouseMoveEvent(event);
  if (Expand_ == TExpandMode::expColl) {
    setToolTip(QStringLiteral("グループ管理を開く"));
    return;
  }
  const int hit = ButtonAt(event->position().toPoint());
  // FHot keeps the last button while the pointer is over none, so the hint is fetched only when
  // another button is reached.
  if (hit <= 0 || hit == FHot) return;
  FHot = hit;
  QString hint;
  if (OnChangeHint) OnChangeHint(*this, hit, hint);
  setToolTip(hint);
  if (isVisible()) QToolTip::showText(event->globalPosition().toPoint(), hint, this);
  update();
}

void TGrpButton::enterEvent(QEnterEvent* event) {
  TCustomControlA::enterEvent(event);
  setFocus(Qt::MouseFocusReason);
  // Forgetting the hot button makes the next move fetch its hint again, even over the same button
  // as before.
  FHot = -1;
  if (OutExpand && !FPopupCopy) OpenPopup();
  if (ChartHasCode) SetExpand(TExpandMode::expExp);
}

void TGrpButton::leaveEvent(QEvent* event) {
  TCustomControlA::leaveEvent(event);
  LeaveOrBlur();
}

void TGrpButton::focusOutEvent(QFocusEvent* event) {
  TCustomControlA::focusOutEvent(event);
  if (FPopup || FPopupCopy) LeaveOrBlur();
}

void TGrpButton::LeaveOrBlur() {
  FHot = -1;
  SyncPopup();
  if (ChartHasCode) SetExpand(TExpandMode::expColl);
  update();
}

void TGrpButton::OpenPopup() {
  QWidget* form = window();
  if (!FPopup) {
    // The pop-up is a child of the window, not of the bar, so the bar's small rectangle does not
    // clip it.
    FPopup = new TGrpButton(form);
    FPopup->hide();
    FPopup->FPopupCopy = true;
    FPopup->FOwnerBar = this;
    FPopup->BtnStartX_ = 0;
    FPopup->BtnStartY_ = 0;
    FPopup->ExpandEx_ = ExpandEx_;
    FPopup->Expand_ = TExpandMode::expExp;
    FPopup->BtnBlue = BtnBlue;
    if (ExpandEx_ == expEx80)
      FPopup->resize(FPopup->BtnWidth_ * 10 - 9, FPopup->BtnHeight_ * 8 - 7);
    else
      FPopup->resize(FPopup->BtnWidth_ * 9 - 8, FPopup->BtnHeight_ * 4 - 3);
    FPopup->Relayout();
  }
  // The handlers are copied at each opening, so one assigned later is picked up; the kind and the
  // colour flag are copied only when the pop-up is made.
  FPopup->OnChange = OnChange;
  FPopup->OnChangeHint = OnChangeHint;
  FPopup->SetChecked(GetChecked());
  FPopup->move(mapTo(form, QPoint(BtnStartX_ + MarginLeft_, 0)));
  FPopup->raise();
  FPopup->show();
  FOwnerRect = QRect(mapToGlobal(QPoint(0, 0)), size());
  // Kept in global coordinates, as SyncPopup compares it with the cursor position.
  FPopupRect = QRect(FPopup->mapToGlobal(QPoint(0, 0)), FPopup->size());
}

void TGrpButton::SyncPopup() {
  if (FPopupCopy) {
    if (FOwnerBar) FOwnerBar->SetChecked(GetChecked());
    hide();
    return;
  }
  // The pop-up opens over the bar, so the bar is left as soon as the pointer is on it; this test
  // keeps it open then. Otherwise the bar takes over its checks before hiding it.
  if (FPopup && FPopup->isVisible() && !FPopupRect.contains(QCursor::pos())) {
    SetChecked(FPopup->GetChecked());
    FPopup->hide();
  }
}

void TGrpButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Color());  // the caption is drawn above the buttons, not centred
  if (Expand_ == TExpandMode::expColl) {
    DrawCosGradBox(p, rect());
    return;
  }
  QFont f = font();
  f.setPointSize(9);
  p.setFont(f);
  p.setRenderHint(QPainter::Antialiasing, false);
  const bool on = isEnabled();
  const QColor frame = on ? QColor(Qt::black) : palette().color(QPalette::Dark);
  const QColor face = on ? QColor(Qt::white) : palette().color(QPalette::Button);
  const QColor checkedFace = BtnBlue ? palette().color(QPalette::Highlight) : QColor(128, 0, 128);
  const QColor checkedFrame = BtnBlue ? QColor(Qt::cyan) : QColor(Qt::red);
  const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
  for (int i = 1; i <= BtnCount(); ++i) {
    const TGrpBtn& b = Btn(i);
    if (b.Rect.isNull()) continue;
    const QRect r = b.Rect.adjusted(0, 0, -1, -1);
    p.setPen(frame);
    p.setBrush(face);
    p.drawRoundedRect(r, 2.5, 2.5);
    QFont lf = f;
    QColor text = on ? QColor(Qt::black) : palette().color(QPalette::Dark);
    // A disabled bar draws its checked buttons like unchecked ones.
    if (b.Checked && on) {
      p.setPen(checkedFrame);
      p.setBrush(checkedFace);
      p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
      lf.setBold(true);
      text = Qt::white;
    }
    if (i == FHot && inside && !b.Grp.isEmpty()) {
      p.setPen(QColor(Qt::magenta));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
    }
    p.setFont(lf);
    p.setPen(text);
    QString cap = b.Cap;
    if (i == BtnCount() && ExpandEx_ == expEx17 && Expand_ == TExpandMode::expExp) cap += QStringLiteral("対応");
    p.drawText(r.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, cap);
  }
  p.setFont(f);
  if (!Caption().isEmpty()) {
    const int h = p.fontMetrics().height();
    p.setPen(frame);
    // The caption ends 2 above the buttons: a font 14 high with BtnStartY_ 16 puts it at y 0.
    p.drawText(QRect(0, BtnStartY_ - h - 2, width(), h), Qt::AlignHCenter | Qt::TextSingleLine, Caption());
  }
  if (ChartHasCode) {
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
