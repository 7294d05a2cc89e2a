// The main window's side of the broker live feed: the feed's host over the
// suspend button, the timers and the chart page; the button's click and menu.

#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "app/jobs/MainTimers.h"
#include "app/jobs/RssFeed.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/MainImages.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "components/ErrorReport.h"

// Lets the live feed steer the main window through a narrow host: its questions and orders become
// calls on the suspend button, the timers, the job state and the chart window's panes. The
// button's checked state is itself the stopped flag, so there is no second copy to keep in step.
// CreateRssFeed makes the host before the feed that refers to it, then points three timer hooks
// and the button's click at the feed.
class TMainF::TFeedHost final : public TRssFeedHost {
 public:
  explicit TFeedHost(TMainF& form) : Form(form) {}
  bool FeedStopped() const override { return Form.btnFunSuspend && Form.btnFunSuspend->isChecked(); }
  void SetFeedStopped(bool stopped) override {
    if (Form.btnFunSuspend) Form.btnFunSuspend->setChecked(stopped);
  }
  void EnableFeedButton(bool on) override {
    if (Form.btnFunSuspend) Form.btnFunSuspend->setEnabled(on);
  }
  void ShowFeedGlyph(bool stopped) override {
    QToolButton* b = Form.btnFunSuspend;
    if (!b) return;
    const int image = stopped ? MainImageNo::FeedStopped : MainImageNo::FeedRunning;
    // The button's Tag property remembers the image number shown last, so a repeated call with the
    // same state sets no new icon.
    if (b->property("Tag").toInt() == image) return;
    b->setProperty("Tag", image);
    b->setIcon(QIcon(MainImage(image)));
  }
  void EnableTimers(bool on) override { Form.EnableTimers(on, true); }
  int JobKind() const override { return Form.JobKind(); }
  bool WindowAlive() const override { return Form.Loaded && !AppTerminating && !Form.Timers_->Closed(); }
  bool FirstShowRunning() const override { return Form.FFirstShow; }
  void HideActiveChart() override {
    TKBChartF* w = Form.ChartWindow();
    if (!w || !w->ActiveChart()) return;
    // Looks for the visible pane that draws the active chart and remembers it, because the active
    // chart may be another one when ShowActiveChart runs.
    for (int i = 0; i < ChartPaneCount; ++i)
      if (TChartAWidget* p = w->MadePane(i); p && p->isVisible() && &p->ChartA() == w->ActiveChart()) {
        Hidden = p;
        p->hide();
      }
  }
  void ShowActiveChart() override {
    // Hidden is a QPointer: it turns null if the pane was destroyed in the meantime, and then
    // nothing is shown.
    if (Hidden) Hidden->show();
    Hidden = nullptr;
  }
  void HideInputPanels() override { Form.HideInputPanels(); }
  QString ChartCode() const override { return Form.ChartWindow() ? Form.ChartWindow()->Code : QString(); }
  TChartStyle ActiveStyle() const override { return Form.ChartWindow() ? Form.ChartWindow()->ActiveStyle() : chtDay; }
  TChartA* ActiveChart() const override { return Form.ChartWindow() ? Form.ChartWindow()->ActiveChart() : nullptr; }
  std::vector<TChartA*> VisibleCharts() const override {
    std::vector<TChartA*> charts;
    if (TKBChartF* w = Form.ChartWindow())
      for (int i = 0; i < ChartPaneCount; ++i)
        if (TChartAWidget* p = w->MadePane(i); p && p->isVisible()) charts.push_back(&p->ChartA());
    return charts;
  }
  void StartFunRead() override { Form.Services_->StartFunRead(16, QString(), false, true); }

 private:
  TMainF& Form;
  QPointer<QWidget> Hidden;
};

void TMainF::CreateRssFeed() {
  FeedHost_ = std::make_shared<TFeedHost>(*this);
  Feed_ = new TRssFeed(*FeedHost_, *Timers_, this);
  SetCurrentRssFeed(Feed_);
  Timers_->OnFun = [this] { Feed_->tmFunTimer(); };
  Timers_->OnRssAuto = [this] { Feed_->tmRssAutoTimer(); };
  Timers_->OnRss = [this] { Feed_->tmRSSTimer(); };
  // The timer hooks above are set before this return, so the feed's timers work in a window
  // without the button too.
  if (!btnFunSuspend) return;
  btnFunSuspend->setMenu(Feed_->CreatePopMSCmd(btnFunSuspend));
  btnFunSuspend->setPopupMode(QToolButton::MenuButtonPopup);
  btnFunSuspend->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(btnFunSuspend, &QToolButton::clicked, this, [this] { Feed_->btnFunSuspendClick(true); });
}
