#include "app/ChartPageView.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "chartview/ChartAWidget.h"
#include "datastore/settings/Settings.h"

namespace {

// Loads the chart once, after the page form first shows (so the chart is
// visible and laid out when its display runs).
class TLoadOnShow : public QObject {
 public:
  TLoadOnShow(QWidget* form, TChartAWidget* chart) : QObject(form), Chart_(chart) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && !Loaded_ && Chart_) {
      Loaded_ = true;
      QPointer<TChartAWidget> chart = Chart_;
      QTimer::singleShot(0, Chart_, [chart] {
        if (chart && !ChartCd.isEmpty()) chart->ChartA().ShowKabuka(ChartCd, true, false);
      });
    }
    return false;
  }

 private:
  QPointer<TChartAWidget> Chart_;
  bool Loaded_ = false;
};

}  // namespace

void AttachChartPageView(QWidget* pageForm) {
  if (!pageForm) return;
  auto* chart = new TChartAWidget(pageForm);
  chart->setObjectName(QStringLiteral("ChartPageChart"));
  auto* layout = pageForm->layout() ? pageForm->layout() : new QVBoxLayout(pageForm);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(chart);
  pageForm->installEventFilter(new TLoadOnShow(pageForm, chart));
}
