#include "app/ChartPageView.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "chartview/ChartAWidget.h"
#include "datastore/files/DataFolders.h"
#include "datastore/settings/Settings.h"

namespace {

// While the page shows, the chart follows the stored chart code: once a
// second it loads that code's daily bars when they are not the ones shown
// and the price file exists (the start-up fills the data folder after the
// page first shows, and the code box changes the stored code).
class TFollowChartCd : public QObject {
 public:
  TFollowChartCd(QWidget* form, TChartAWidget* chart) : QObject(form), Chart_(chart) {
    Timer_.setInterval(1000);
    connect(&Timer_, &QTimer::timeout, this, [this] { Follow(); });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      QTimer::singleShot(0, this, [this] { Follow(); });
      Timer_.start();
    } else if (event->type() == QEvent::Hide) {
      Timer_.stop();
    }
    return false;
  }

 private:
  void Follow() {
    if (!Chart_ || !Chart_->isVisible() || ChartCd.isEmpty()) return;
    TChartA& c = Chart_->ChartA();
    if (c.Loading || (c.HasData() && c.Code == ChartCd && c.Style == chtDay)) return;
    QString path;
    try {
      path = GetKabukaFileName(ChartCd, chtDay);
    } catch (const std::exception&) {
      return;  // a code that is no file name has no chart
    }
    if (!QFileInfo(path).isFile() || path == Tried_) return;
    Tried_ = path;  // a file that does not load is not tried again every second
    c.ShowKabuka(ChartCd, true, false);
  }

  QPointer<TChartAWidget> Chart_;
  QTimer Timer_;
  QString Tried_;
};

}  // namespace

void AttachChartPageView(QWidget* pageForm) {
  if (!pageForm) return;
  auto* chart = new TChartAWidget(pageForm);
  chart->setObjectName(QStringLiteral("ChartPageChart"));
  auto* layout = pageForm->layout() ? pageForm->layout() : new QVBoxLayout(pageForm);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(chart);
  // The page form takes the room of its host.
  pageForm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  if (QWidget* host = pageForm->parentWidget())
    if (auto* box = qobject_cast<QBoxLayout*>(host->layout())) box->setStretchFactor(pageForm, 1);
  pageForm->installEventFilter(new TFollowChartCd(pageForm, chart));
}
