// Screening from the main window: the main window as the host the screening
// workers write their results through. The actions that start a screening
// (actScr, actScrTh, btnScr) come from the main action table; the form's
// link is registered by the program entry.

#include "app/MainF.h"
#include "datastore/settings/Settings.h"

void TMainF::CreateScreeningHost() {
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
}
