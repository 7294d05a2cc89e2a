// The main window's side of the Q&A guide: the strip docked above the
// function-key bar, made at its first opening; actQA, the menu bar's "？"
// and F1 show and hide it by turns. Its visibility is what the chart asks
// for and what the close stores for the next start.

#include <QBoxLayout>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include "app/mainwindow/MainF.h"
#include "app/qa/QaEngine.h"
#include "app/qa/QaF.h"
#include "chartwindow/ChartPageTools.h"
#include "chartwindow/KBChart.h"
#include "controls/bars/StatusBars.h"
#include "datastore/settings/Settings.h"
#include "tradingui/TradingF.h"

void TMainF::CreateQaLinks() {
  BuiltInServices.QaToggle = [this] { ToggleQA(); };
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setObjectName(QStringLiteral("F1Help"));
  connect(f1, &QShortcut::activated, this, [this] { Services_->OpenQA(); });
  SetQaGuideShowing([this] { return QaShowing(); });
}

void TMainF::RemoveQaLinks() {
  SetQaStepFailed({});
  SetQaGuideShowing({});
  BuiltInServices.QaToggle = nullptr;
}

TQaEngine* TMainF::QaEngine() const { return QaEngine_; }

bool TMainF::QaShowing() const { return QaF_ && !QaF_->isHidden(); }

void TMainF::ToggleQA() { SetQaVisible(!QaShowing()); }

void TMainF::SetQaVisible(bool visible) {
  if (!QaF_) {
    if (!visible) return;
    QWidget* central = centralWidget();
    QaF_ = new TQaF(central);
    QaF_->hide();
    QaF_->OnCloseRequest = [this] { SetQaVisible(false); };
    CreateQaEngine();
    // Between the page panels and the function-key bar.
    auto* layout = static_cast<QBoxLayout*>(central->layout());
    layout->insertWidget(layout->indexOf(sttPF), QaF_);
  }
  if (visible == QaShowing()) return;
  QaF_->setVisible(visible);
  // The close stores it; the main window registers no settings object of
  // its own, so the kept answer is this value.
  LastQAShow = visible;
  // The strip takes its room from the chart panes or gives it back.
  if (QWidget* central = centralWidget()) central->layout()->activate();
  if (TKBChartF* chart = ChartWindow()) chart->ReShowCharts();
}

// The demonstration engine behind the step buttons (the strip owns it).
void TMainF::CreateQaEngine() {
  TQaHost host;
  host.MainWindow = [this] { return static_cast<QWidget*>(this); };
  host.MenuItemRect = [this](int tag) {
    const QRect r = MenuItemRect(tag);
    return r.isNull() ? r : QRect(menuBar()->mapToGlobal(r.topLeft()), r.size());
  };
  host.ChangePage = [this](int page) { ChangePage(page); };
  host.UpdateActions = [this] { UpdateActions(true); };
  host.UpdateTradingActions = [this] {
    if (auto* trading = qobject_cast<TTradingF*>(PageForm(3))) trading->UpdateActions();
  };
  host.ActiveChart = [this]() -> TChartA* {
    TKBChartF* chart = ChartWindow();
    return chart ? chart->ActiveChart() : nullptr;
  };
  auto engine = std::make_unique<TQaEngine>(*QaF_, std::move(host), QaScriptTable(), QaDevices_);
  QaEngine_ = engine.get();
  // A chart step that failed (its message shows) ends the demonstration.
  SetQaStepFailed([e = QPointer<TQaEngine>(engine.get())] {
    if (e) e->Stop();
  });
  QaF_->AdoptStepRunner(std::move(engine));
}
