#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QShortcut>

#include "app/qa/QaF.h"
#include "chart/ChartServices.h"
#include "chartwindow/KBChart.h"
#include "datastore/settings/SettingsWindows.h"
#include "mainwindow/ShownMainWindow.h"

namespace {

struct TQaState {
  bool Form, Chart, Settings, Kept;
};

TQaState StateOf(TMainF& w) {
  return {w.QaShowing(), ChartToolsLink().QaGuideVisible(), MainWindowSettings().QaShowing(), LastQAShow};
}

void ExpectAll(TMainF& w, bool shown, const char* when) {
  const TQaState s = StateOf(w);
  EXPECT_EQ(s.Form, shown) << when;
  EXPECT_EQ(s.Chart, shown) << when;
  EXPECT_EQ(s.Settings, shown) << when;
  EXPECT_EQ(s.Kept, shown) << when;
}

}  // namespace

// The guide's action, the menu bar's "？" and F1 show and hide the strip by
// turns; the chart's question, the close's stored setting and the room of
// the chart page all follow it.
TEST(MainFQaTest, ActionMenuItemAndF1ToggleTheStrip) {
  TShownMainWindow shown;
  TMainF& w = shown.Form;
  ASSERT_TRUE(shown.Show());
  w.SetServices(nullptr);  // the built-in way to the guide
  ASSERT_EQ(w.QaForm(), nullptr);
  ExpectAll(w, false, "before");
  TKBChartF* chart = w.ChartWindow();
  ASSERT_NE(chart, nullptr);

  auto* f1 = w.findChild<QShortcut*>(QStringLiteral("F1Help"));
  ASSERT_NE(f1, nullptr);
  ASSERT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
  const int roomBefore = chart->parentWidget()->height();
  emit f1->activated();
  QCoreApplication::processEvents();
  ASSERT_NE(w.QaForm(), nullptr);
  ExpectAll(w, true, "after F1");
  EXPECT_LT(chart->parentWidget()->height(), roomBefore);

  auto* actQA = w.findChild<QAction*>(QStringLiteral("actQA"));
  ASSERT_NE(actQA, nullptr);
  actQA->trigger();
  QCoreApplication::processEvents();
  ExpectAll(w, false, "after actQA");
  EXPECT_EQ(chart->parentWidget()->height(), roomBefore);

  auto* mnuQA = w.findChild<QAction*>(QStringLiteral("mnuQA"));
  ASSERT_NE(mnuQA, nullptr);
  mnuQA->trigger();
  ExpectAll(w, true, "after the menu bar's item");
  // Its own close button hides it the same way.
  w.QaForm()->btnCloseClick();
  ExpectAll(w, false, "after 閉じる");
  w.SetServices(&shown.Services);
}
