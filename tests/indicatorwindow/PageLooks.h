/*
 * Takes a snapshot of the widgets below the panel's page stack as a sorted list of strings, so two
 * snapshots can be compared with plain list equality. A common head is written for each named
 * widget, and the parts that fit its class are appended to it. A numeric range comes from the
 * panel's setup for the edit, so a lost setup shows up as a difference too.
 */
#pragma once
// The looks of the indicator panel's parameter pages as text, to compare
// pages built at different times.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QStringList>

#include "controls/buttons/RadioGroupA.h"
#include "controls/edits/KvMaskEdit.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/ParamTransfer.h"

// What every named control of the pages shows: its kind, state, text and
// value, one line each, by name.
inline QStringList PageLooks(TChartIndexAF& panel) {
  QStringList looks;
  for (QWidget* w : panel.pgcIndex->findChildren<QWidget*>()) {
    // Only a named widget can be matched between two snapshots; names with the qt_ prefix belong
    // to Qt's own inner widgets.
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
    // isHidden reads the widget's own flag, whereas isVisible would also be false for children of
    // a page that is not in front.
    QString look = QStringLiteral("%1 %2 enabled=%3 hidden=%4 tip=%5 back=%6/%7 text=")
                       .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                       .arg(w->isEnabled())
                       .arg(w->isHidden())
                       .arg(w->toolTip(), w->palette().color(QPalette::Window).name())
                       .arg(w->autoFillBackground());
    if (auto* l = qobject_cast<QLabel*>(w)) look += l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) look += b->text() + (b->isChecked() ? " [x]" : " [ ]");
    if (auto* e = qobject_cast<TKvMaskEdit*>(w)) {
      look += QStringLiteral(" value=%1 type=%2 readonly=%3").arg(e->Value().toString()).arg(int(e->DataType())).arg(e->isReadOnly());
      if (const TEditSetup* s = panel.ParamControls().SetupOf(e))
        look += QStringLiteral(" range=%1..%2 step=%3 mask=%4")
                    .arg(s->Min.ToDouble())
                    .arg(s->Max.ToDouble())
                    .arg(s->Step.ToDouble())
                    .arg(s->DispMask);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      QStringList items;
      for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
      look += QStringLiteral(" index=%1 edit=%2 items=%3").arg(c->currentIndex()).arg(c->currentText(), items.join(u'|'));
    }
    if (auto* g = qobject_cast<TRadioGroupA*>(w)) look += QStringLiteral(" item=%1").arg(g->ItemIndex());
    looks << look;
  }
  // findChildren follows the order of creation, so pages built in another order would differ
  // without the sort.
  looks.sort();
  return looks;
}
