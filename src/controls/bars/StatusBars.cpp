/*
 * Paints two status bars and turns clicks on the second into key presses. The plain bar draws one
 * text or a row of panels, then lets the base class paint and calls its paint hook last. The
 * function-key bar keeps the last mouse point and works out panel and row from it when needed, so
 * the hover highlight and the clicks share one hit test. That test reads the panel widths, which
 * are shared out anew when the bar is resized or panel 0 changes.
 */
#include "controls/bars/StatusBars.h"

#include <QMouseEvent>
#include <QPainter>

#include "components/ShadedDrawing.h"
#include "platform/Fonts.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KeySending.h"

namespace {
// The platform's sunken panel edge.
void DrawPanelEdge(QPainter& p, const QRect& r, const QPalette& pal) {
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

void DrawTextAt(QPainter& p, int x, int y, const QString& text) {
  // The oversized rectangle keeps the text from being cut by its own box, so the painter's clip is
  // what limits it.
  p.drawText(QRect(x, y, 10000, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
}  // namespace

// ---- TStatusBarA ----

TStatusBarA::TStatusBarA(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setFixedHeight(26);
  setFont(MakeFont(QStringLiteral("ＭＳ Ｐ明朝"), font().pointSize()));
}

void TStatusBarA::SetSimplePanel(bool on) {
  SimplePanel_ = on;
  update();
}

void TStatusBarA::SetSimpleText(const QString& text) {
  SimpleText_ = text;
  update();
}

void TStatusBarA::SetPanelText(int index, const QString& text) {
  if (index < 0) return;
  // Panels before the new one are created too, with the default width: index 2 on an empty bar
  // makes three panels.
  if (index >= static_cast<int>(Panels_.size())) Panels_.resize(index + 1);
  Panels_[index].Text = text;
  update();
}

QColor TStatusBarA::Color() const { return ControlColor(this); }

void TStatusBarA::SetColor(const QColor& c) {
  SetControlColor(this, c);
  update();
}

// The painter sits in its own block so that it ends before the base class and OnPaint run; a
// widget must not have two active painters at once.
void TStatusBarA::paintEvent(QPaintEvent* event) {
  {
    QPainter p(this);
    const QColor c = Color();
    p.fillRect(QRect(0, 1, width(), height() - 1), c);
    if (SimplePanel_) {
      // The frame's left edge lies outside the bar on purpose: the bar joins
      // whatever stands to its left.
      p.setPen(DarkenColor(c, 48));
      p.setBrush(Qt::NoBrush);
      p.drawRect(-1, 1, width(), height() - 3);
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    if (SimplePanel_) {
      p.drawText(QRect(4, 1, width() - 8, height() - 2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 SimpleText_);
    } else {
      int left = 0;
      for (const TStatusPanel& panel : Panels_) {
        // Two pixels stay free between panels: with widths of 50 the first covers 0 to 47 and the
        // next starts at 50.
        const QRect r(left, 2, panel.Width - 2, height() - 3);
        DrawPanelEdge(p, r, palette());
        // DrawPanelEdge leaves its light edge colour in the pen, so the text colour is set again
        // for each panel.
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, panel.Text);
        left += panel.Width;
      }
    }
  }
  QStatusBar::paintEvent(event);
  if (OnPaint) OnPaint(*this);
}

// ---- the function-key bar ----

TFKeyHit FKeyBarHit(const std::vector<int>& panelWidths, int height, int x, int y) {
  TFKeyHit hit;
  if (x < 0 || y < 0) return hit;
  // Widths 30, 50 and 50 give the sums 28, 78 and 128, so x 28 is panel 0 and x 29 is panel 1. An
  // x beyond the last sum keeps panel -1 but still gets a row.
  int sum = -2;
  for (size_t i = 0; i < panelWidths.size(); ++i) {
    sum += panelWidths[i];
    if (sum >= x) {
      hit.Panel = static_cast<int>(i);
      break;
    }
  }
  // At height 45 row 0 ends at y 17 and row 1 at y 32.
  if (y <= height / 3 + 2)
    hit.Row = 0;
  else if (y <= height * 2 / 3 + 2)
    hit.Row = 1;
  else
    hit.Row = 2;
  return hit;
}

QString FKeyBarKeyName(int panel) {
  if (panel == 1) return QStringLiteral("VK_ESCAPE");
  // Panels 2 .. 12 stand for F2 .. F12, whose one-character key names are
  // the characters of their key codes.
  if (panel >= 2 && panel < TStatusBarPF::kPanelCount) return QString(QChar(VK_F1 + panel - 1));
  return {};
}

TStatusBarPF::TStatusBarPF(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(false);
  setFixedHeight(45);
  // Without tracking, moves arrive only while a button is held, and the highlight could not follow
  // the mouse.
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
}

void TStatusBarPF::SetTextPF(const QStringList& lines) {
  TextPF_ = lines;
  update();
}

void TStatusBarPF::SetTextSF(const QStringList& lines) {
  TextSF_ = lines;
  update();
}

void TStatusBarPF::SetTextAF(const QStringList& lines) {
  TextAF_ = lines;
  update();
}

void TStatusBarPF::SetPanel0Width(int w) {
  Widths_[0] = std::max(0, w);
  SharePanels();
}

void TStatusBarPF::SharePanels() {
  // The division may leave a few pixels unused at the right: width 700 with panel 0 at 50 gives 54
  // each and 2 left over. A panel 0 wider than the bar makes the share negative; it is then stored
  // as 0, and paintEvent skips those panels.
  const int each = (width() - Widths_[0]) / (kPanelCount - 1);
  for (int i = 1; i < kPanelCount; ++i) Widths_[i] = std::max(0, each);
  update();
}

QRect TStatusBarPF::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += Widths_[i];
  return QRect(left, 2, Widths_[index], height() - 2);
}

void TStatusBarPF::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  SharePanels();
}

void TStatusBarPF::enterEvent(QEnterEvent* event) {
  QStatusBar::enterEvent(event);
  Hover_ = true;
}

void TStatusBarPF::leaveEvent(QEvent* event) {
  QStatusBar::leaveEvent(event);
  // The mouse point is kept, so this flag alone takes the highlight away.
  Hover_ = false;
  update();
}

void TStatusBarPF::mouseMoveEvent(QMouseEvent* event) {
  QStatusBar::mouseMoveEvent(event);
  // A move is proof enough that the mouse is over the bar.
  Hover_ = true;
  MouseX_ = event->position().toPoint().x();
  MouseY_ = event->position().toPoint().y();
  update();
}

void TStatusBarPF::mousePressEvent(QMouseEvent* event) {
  // Taken from the press itself, so a click that no move preceded still finds the panel under it.
  MouseX_ = event->position().toPoint().x();
  MouseY_ = event->position().toPoint().y();
  const TFKeyHit hit = Hit();
  const QString key = FKeyBarKeyName(hit.Panel);
  // Panel 0 has no key: nothing is sent, not even the row's modifier.
  if (key.isEmpty()) return;
  // Row 0 leaves the modifiers empty and sends the plain key.
  Qt::KeyboardModifiers mods;
  if (hit.Row == 1) mods = Qt::ShiftModifier;
  if (hit.Row == 2) mods = Qt::AltModifier;
  Keybd(key, mods);
}

void TStatusBarPF::paintEvent(QPaintEvent* event) {
  QStatusBar::paintEvent(event);
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  for (int i = 0; i < kPanelCount; ++i)
    if (Widths_[i] > 0) DrawPanel(p, i);
}

void TStatusBarPF::DrawPanel(QPainter& p, int index) {
  const QRect r = PanelRect(index);
  // Saved so that the clip, which keeps long texts out of the next panel, and the pen end with
  // this panel.
  p.save();
  p.setClipRect(r);
  DrawPanelEdge(p, r, palette());
  const QString label = index == 1   ? QStringLiteral("Esc：")
                        : index >= 2 ? QStringLiteral("F%1：").arg(index)
                                     : QString();
  const QFontMetrics fm(p.font());
  // One text column serves all three rows. Panel 1 starts it 12 pixels further right, as its lower
  // rows also carry the [Shift] and [Alt] labels.
  const int textX = r.left() + fm.horizontalAdvance(label) + 2 + (index == 1 ? 12 : 0);
  // For the 45-pixel bar h is 43, which puts the lines at y 18 and 32.
  const int h = r.height();
  const int y1 = h / 3 + 4;
  const int y2 = h * 2 / 3 + 4;
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(r.left(), y1, r.right(), y1);
  p.drawLine(r.left(), y2, r.right(), y2);

  const TFKeyHit hit = Hit();
  const bool hovered = Hover_ && hit.Panel == index;
  // The bands run between the dividing lines, at 45 pixels 2 to 18, 18 to 32 and 32 to 45. The
  // highlight is filled before any text is drawn, or it would cover the text.
  const int bandTop[3] = {r.top(), y1, y2};
  const int bandBottom[3] = {y1, y2, r.top() + h};
  if (hovered && hit.Row >= 0)
    p.fillRect(QRect(r.left(), bandTop[hit.Row], r.width(), bandBottom[hit.Row] - bandTop[hit.Row]),
               palette().color(QPalette::Highlight));

  p.setPen(palette().color(QPalette::WindowText));
  DrawTextAt(p, r.left(), r.top() + 1, label);
  if (index == 1) {
    DrawTextAt(p, r.left(), y1 + 1, QStringLiteral("[Shift]"));
    DrawTextAt(p, r.left(), y2 + 1, QStringLiteral("[Alt]"));
  }
  // A list may be shorter than the panel count; a panel beyond its end gets no text in that row.
  const QStringList* lists[3] = {&TextPF_, &TextSF_, &TextAF_};
  const int rowY[3] = {r.top() + 1, y1 + 1, y2 + 1};
  for (int row = 0; row < 3; ++row)
    if (index < lists[row]->size()) DrawTextAt(p, textX, rowY[row], lists[row]->at(index));
  if (hovered && hit.Row >= 0 && index < lists[hit.Row]->size()) {
    // Drawn a second time at the same place, so that the text stands out on the highlight.
    p.setPen(Qt::white);
    DrawTextAt(p, textX, rowY[hit.Row], lists[hit.Row]->at(index));
  }
  p.restore();
}
