// Screening from the main window: the menu actions that open the screening
// form for the market list or the thumbnail list, and the main window as the
// host the screening workers write their results through. (The form's link
// is registered by the program entry.)

#include <QMenu>
#include <QMenuBar>

#include "app/MainF.h"
#include "datastore/settings/Settings.h"

void TMainF::CreateScreeningActions() {
  // The workers' write-back reaches the window's own routines (which also
  // mark the chart page for a redraw of the code it shows).
  class TMainScreeningHost : public TScreeningHost {
   public:
    explicit TMainScreeningHost(TMainF& main) : Main_(main) {}
    void ClearScrFields(const QString& code) override { Main_.ClearScrFields(code); }
    void ChartAfterScr(const TChartA& chart) override { Main_.ChartAfterScr(chart); }
    void ShowReadTimes() override { Main_.JobStatus_->ShowReadTimes(); }
    void CheckScrShowForm(bool on) override { Main_.actScrShowForm->setChecked(on); }

   private:
    TMainF& Main_;
  };
  ScrHost_ = std::make_shared<TMainScreeningHost>(*this);
  SetScreeningHost(ScrHost_.get(), this);

  QMenu* mnuScr = new QMenu(QStringLiteral("スクリーニング(&S)"), this);
  mnuScr->setObjectName(QStringLiteral("mnuScr"));
  const struct {
    const char* Name;
    const char* Caption;
    int Kind;
  } actions[] = {
      {"actScr", "スクリーニング市場の「スクリーニング(指標計算)」(&F)", 2},
      {"actScrTh", "サムネイルの「スクリーニング(指標計算)」(&L)", 3},
  };
  for (const auto& a : actions) {
    QAction* act = mnuScr->addAction(QString::fromUtf8(a.Caption));
    act->setObjectName(QLatin1String(a.Name));
    const int kind = a.Kind;
    connect(act, &QAction::triggered, this, [this, kind] {
      MainWindowLink().ApplyColumns();
      Services_->StartScreening(kind, ChartPageLink().Cd(), false);
    });
  }
  // Before the options menu.
  QMenuBar* bar = menuBar();
  QAction* before = nullptr;
  for (QAction* a : bar->actions())
    if (a->menu() && a->menu()->objectName() == QLatin1String("mnuOption")) before = a;
  bar->insertMenu(before, mnuScr);
  connect(actScrShowForm, &QAction::toggled, this, [](bool on) { ScrShowForm = on; });
}
