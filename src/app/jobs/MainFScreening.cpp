// Screening from the main window: the main window as the host the screening
// workers write their results through. The actions that start a screening
// (actScr, actScrTh, btnScr) come from the main action table; the form's
// link is registered by the program entry.

#include "app/mainwindow/MainF.h"
#include "datastore/settings/Settings.h"

void TMainF::CreateScreeningHost() {
  // The workers write their results back themselves; the window hears of
  // each written row and marks the chart page for a redraw of the code it
  // shows.
  connect(&RowWrites(), &TRowWrites::RowWritten, this, &TMainF::ScreenedRowWritten);
  class TMainScreeningHost : public TScreeningHost {
   public:
    explicit TMainScreeningHost(TMainF& main) : Main_(main) {}
    void ClearScrFields(const QString& code) override { Main_.ClearScrFields(code); }
    void ShowReadTimes() override { Main_.JobStatus_->ShowReadTimes(); }
    void CheckScrShowForm(bool on) override { Main_.actScrShowForm->setChecked(on); }

   private:
    TMainF& Main_;
  };
  ScrHost_ = std::make_shared<TMainScreeningHost>(*this);
  SetScreeningHost(ScrHost_.get(), this);
}
