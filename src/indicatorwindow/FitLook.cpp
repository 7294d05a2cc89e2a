/*
 * Turns a field's tag and the fit flag into colours, read-only state, button style and margin, and
 * puts them on the edits and combos below a widget. FitLookOf only computes; ApplyFitLookTo takes
 * each field's tag, asks FitLookOf and writes the result, skipping fields whose look does not
 * apply. A combo's list is kept shut through a dynamic property that one shared event filter
 * reads. The parent-bar combo and the generation edits are set last, from the chart style alone.
 */
#include "indicatorwindow/FitLook.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "components/FormColors.h"
#include "controls/edits/KvMaskEdit.h"

namespace {

constexpr const char* SimpleProperty = "FitSimple";

// Keeps a combo's list shut while the fit flag makes it a plain text.
class TSimpleComboFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->property(SimpleProperty).toBool()) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return true;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_F4 || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Space;
      }
      default:
        return false;
    }
  }
};

TSimpleComboFilter* Filter() {
  static TSimpleComboFilter* filter = new TSimpleComboFilter;
  return filter;
}

void SetComboSimple(QComboBox* combo, bool on) {
  // The property is null only before the first call, so the filter is installed once per combo.
  // Switching off stores false, not null; the filter then stays and lets the events through.
  if (combo->property(SimpleProperty).isNull()) combo->installEventFilter(Filter());
  combo->setProperty(SimpleProperty, on);
}

void SetComboColors(QComboBox* combo, const QColor& back, const QColor& font) {
  QPalette pal = combo->palette();
  // The fallback comes from the style and not from the combo's own palette, which may still hold
  // the colours of an earlier call.
  const QPalette def = combo->style() ? combo->style()->standardPalette() : QPalette();
  pal.setColor(QPalette::Base, back.isValid() ? back : def.color(QPalette::Base));
  pal.setColor(QPalette::Button, back.isValid() ? back : def.color(QPalette::Button));
  pal.setColor(QPalette::Text, font.isValid() ? font : def.color(QPalette::Text));
  pal.setColor(QPalette::ButtonText, font.isValid() ? font : def.color(QPalette::ButtonText));
  combo->setPalette(pal);
}

}  // namespace

TFitLook FitLookOf(int tag, bool fitOn) {
  TFitLook l;
  if (tag != 10 && tag != 20 && tag != 30 && tag != 50 && tag != 99) return l;
  l.Applies = true;
  l.ComboSimple = fitOn;
  if (!fitOn) {
    l.Button = tag == 30 ? ebsUpDownLR : ebsUpDown;
    return l;
  }
  l.ReadOnly = true;
  l.Button = tag == 50 ? ebsUpDown : ebsNone;
  l.RightMargin = tag == 50 ? 0 : 12;
  switch (tag) {
    case 10:
      l.Back = QColor(0xFF, 0xEE, 0xEE), l.Font = Qt::red, l.ComboColors = true;
      break;
    case 20:
      l.Back = QColor(0xEE, 0xEE, 0xFF), l.Font = Qt::blue, l.ComboColors = true;
      break;
    case 30:
      // ComboColors stays false here, so an edit with tag 30 turns green while a combo with the
      // same tag gets the standard colours.
      l.Back = QColor(0xEE, 0xFF, 0xEE), l.Font = QColor(0, 128, 0);
      break;
    case 50:
      l.Back = QColor(0xFF, 0xFF, 0xDD), l.Font = QColor(0, 0, 128), l.ComboColors = true;
      break;
    default:
      l.Back = QColor(0xEE, 0xEE, 0xEE), l.Font = Qt::gray;
      break;
  }
  return l;
}

void ApplyFitLookTo(QWidget* root, bool fitOn, TChartStyle style) {
  if (!root) return;
  for (TKvMaskEdit* e : root->findChildren<TKvMaskEdit*>()) {
    const TFitLook l = FitLookOf(TagOf(e), fitOn);
    if (!l.Applies) continue;
    e->SetColors(l.Back.isValid() ? l.Back : QColor(Qt::white), l.Font.isValid() ? l.Font : QColor(Qt::black));
    e->setReadOnly(l.ReadOnly);
    e->SetButtonStyle(l.Button);
    e->SetRightMargin(l.RightMargin);
  }
  for (QComboBox* c : root->findChildren<QComboBox*>()) {
    const TFitLook l = FitLookOf(TagOf(c), fitOn);
    if (!l.Applies) continue;
    SetComboColors(c, l.ComboColors ? l.Back : QColor(), l.ComboColors ? l.Font : QColor());
    SetComboSimple(c, l.ComboSimple);
  }
  // Runs after the combo loop so that the chart style has the last word on this combo, whatever
  // its tag set above.
  if (auto* pt = root->findChild<QComboBox*>(QStringLiteral("cmbPtCan3"))) {
    pt->setEnabled(style == chtFun);
    SetComboSimple(pt, style != chtFun);
    if (style != chtFun) {
      const char* texts[] = {"週足", "月足", "年足"};
      // Depends on the order of the enum: chtDay gives 0 and "週足", two further on gives 2 and
      // "年足". A style outside these three keeps the text the combo had.
      const int i = int(style) - int(chtDay);
      if (i >= 0 && i < 3) {
        pt->setEditable(true);
        pt->setEditText(QString::fromUtf8(texts[i]));
      }
    } else {
      pt->setEditable(false);
    }
  }
  for (const char* name : {"Sedai2E", "Sedai3E", "Sedai4E"})
    if (auto* w = root->findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(style == chtDay);
}
