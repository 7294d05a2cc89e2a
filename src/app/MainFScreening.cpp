// Screening from the main window: the screening form's link, and the main
// window as the host the screening workers write their results through. The
// actions that start a screening (actScr, actScrTh, btnScr) come from the
// main action table.

#include "app/MainF.h"
#include "datastore/settings/Settings.h"
#include "screeningui/ScrF.h"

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
  // A link registered before the window (a test's stand-in) stays.
  if (!ScreeningLinkSet()) {
    ScrFormLink_ = std::make_shared<TScrFormLink>();
    SetScreeningLink(ScrFormLink_.get(), this);
  }
}
