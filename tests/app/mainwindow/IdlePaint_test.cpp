// A main window nobody touches paints nothing: every paint has a cause (a
// changed value, a timer that found something new, input). A repaint loop
// keeps a core busy for as long as the program is open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>

#include "ShownMainWindow.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"

namespace {

// Counts the paint events of every widget, by class, and when the last came.
class TPaintCounter : public QObject {
 public:
  TPaintCounter() { qApp->installEventFilter(this); }
  ~TPaintCounter() override { qApp->removeEventFilter(this); }

  int Total = 0;
  int Charts = 0;  // paints of the chart panes
  std::map<std::string, int> ByClass;
  QElapsedTimer SinceLast;

  void Reset() {
    Total = 0;
    Charts = 0;
    ByClass.clear();
  }
  std::string Summary() const {
    std::string s;
    for (const auto& [name, n] : ByClass) s += name + "=" + std::to_string(n) + " ";
    return s;
  }
  // Events run until no widget has painted for a while and no one-off timer
  // of the window is still to fire (the re-layouts after a load or a resize
  // are done), so a slow machine cannot leave a due paint for the count;
  // false when it never settles.
  bool Settle(const QWidget& AWindow) {
    QElapsedTimer cap;
    cap.start();
    while (cap.elapsed() < 30000) {
      QTest::qWait(20);
      if (SinceLast.isValid() && SinceLast.elapsed() >= 400 && !OneOffPending(AWindow)) return true;
    }
    return false;
  }

 private:
  // A single-shot timer, or one of the chart window's timers that stop
  // themselves when they fire, still running.
  static bool OneOffPending(const QWidget& AWindow) {
    for (const QTimer* t : AWindow.findChildren<QTimer*>()) {
      const bool oneOff =
          t->isSingleShot() || t->objectName() == QLatin1String("tmResize") || t->objectName() == QLatin1String("PaintTimer");
      if (oneOff && t->isActive()) return true;
    }
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++Total;
      ++ByClass[watched->metaObject()->className() + ("/" + watched->objectName().toStdString())];
      if (dynamic_cast<TChartAWidget*>(watched)) ++Charts;
      SinceLast.start();
    }
    return false;
  }
};

TEST(IdlePaint, AnIdleMainWindowAndChartPagePaintNothing) {
  TShownMainWindow main;
  TMainF& form = main.Form;
  // The text cursor of the focused code box blinks by design; its timer is
  // the one cause of a paint this test leaves out.
  const int flashTime = QApplication::cursorFlashTime();
  QApplication::setCursorFlashTime(0);
  const auto restoreFlash = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
  TPaintCounter paints;
  ASSERT_TRUE(main.Show());

  auto* chart = form.findChild<TKBChartF*>("KBChartF");
  ASSERT_NE(chart, nullptr);
  form.ChangePage(1);
  form.SelectCd("1332：ニッスイ");
  ASSERT_NE(chart->ActiveChart(), nullptr);
  ASSERT_TRUE(chart->ActiveChart()->HasData());

  // The chart has painted once and what followed its first paint is done.
  paints.Reset();
  QElapsedTimer t;
  t.start();
  while (paints.Charts == 0 && t.elapsed() < 20000) QTest::qWait(20);
  ASSERT_GT(paints.Charts, 0) << "the chart never painted: " << paints.Summary();
  ASSERT_TRUE(paints.Settle(form)) << "the window keeps painting: " << paints.Summary();

  paints.Reset();
  QTest::qWait(2000);
  EXPECT_EQ(paints.Total, 0) << paints.Summary();

  // A resize paints what it changed, and then nothing more.
  form.resize(form.width() + 120, form.height() + 80);
  ASSERT_TRUE(paints.Settle(form)) << "the window keeps painting after a resize: " << paints.Summary();
  paints.Reset();
  QTest::qWait(2000);
  EXPECT_EQ(paints.Total, 0) << paints.Summary();
  form.close();
}

}  // namespace
