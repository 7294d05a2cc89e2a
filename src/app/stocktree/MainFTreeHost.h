#pragma once
// The stock tree's host over the main window (included by the main window's
// own source files only). It keeps the chart window's code while the chart
// page has none, passes the tree's calls to the thumbnail page, and is the
// thumbnail page's host.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "controls/buttons/RadioKv.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbnailF.h"

class TMainF::TTreeHost : public TMainTreeHost, public TThumbPageHost {
 public:
  explicit TTreeHost(TMainF& form) : Form(form) {}
  int PageNo() const override { return Form.Pages ? Form.PageNo() : 0; }
  bool Starting() const override { return Form.Starting(); }
  bool TimersEnabled() const override { return Form.Timers_ && Form.Timers_->Enabled(); }
  // A rebuild restarts the timers with their regular intervals.
  void EnableTimers(bool on) override {
    if (!Form.Timers_) return;
    if (on) {
      Form.Timers_->tmFun.setInterval(20000);
      Form.Timers_->tmRssAuto.setInterval(50000);
    }
    Form.EnableTimers(on, false);
  }
  void SetStatusText(const QString& text) override { Form.SetStatusText(text); }
  void HideInputPanels() override { Form.HideInputPanels(); }
  void ShowCode(const QString& code, const QString& name) override {
    Form.cmbCd->setEditText(code);
    Form.NamL->setText(name);
    Form.NamL->repaint();
  }
  void ShowReadTimes(TDateTime cdReadTime) override {
    Form.JobStatus_->SetCdReadTime(cdReadTime);
    Form.JobStatus_->ShowReadTimes();
  }
  bool CodeComboFocused() const override { return Form.cmbCd->hasFocus(); }
  void SelectCodeComboText() override {
    if (Form.cmbCd->lineEdit()) Form.cmbCd->lineEdit()->selectAll();
  }
  // The thumbnail page: its redisplay, its grid's paging and its codes.
  void ThumbReDsp() override {
    ++ThumbRedisplays;
    ThumbnailLink().ReDsp();
  }
  void ThumbGotoCd(const QString& code, bool force) override {
    ThumbTopCd = code;
    if (ThumbPage) ThumbPage->ThumbChart->GotoCd(code, force);
  }
  QStringList ThumbCodes() const override {
    QStringList codes;
    if (ThumbPage)
      for (const TCdNam& e : ThumbPage->ThumbChart->ShownCdNams()) codes << e.Code;
    return codes;
  }

  // ---- TThumbPageHost
  TCdNams CurrentList() override { return Form.Tree_ ? Form.Tree_->TreeCdNams() : TCdNams{}; }
  void SelectOnChartPage(const QString& code) override {
    Form.ChangePage(1);
    Form.SelectCd(code);
  }
  void ToggleTreePin() override { Form.actTreePinExecute(true); }
  void OpenWebPage(const QString& code) override {
    Form.ChangePage(2);
    WaitProcessing(100);
    Form.OpenCdWebPage(code);
  }
  QString GetCdGrp(const QString& code) override { return Form.Tree_ ? Form.Tree_->GetCdGrp(code) : QString(); }
  void SetCdGrp(const QString& code, const QString& group) override {
    if (Form.Tree_) Form.Tree_->SetCdGrp(code, group);
  }
  QString GrpHint(int no) override { return Form.Tree_ ? Form.Tree_->GrpHint(no) : QString(); }
  void TreeTopToCd(const QString& code) override {
    if (Form.Tree_) Form.Tree_->TreeTopToCd(code);
  }
  void ShowStyle(int style) override {
    if (Form.rdoThumbStyle && style >= 1 && style <= 4) Form.rdoThumbStyle->SetItemIndex(style - 1);
  }
  void ShowCandleKind(int kind) override { Form.ShowCandleKind(kind); }
  void ShowThumbCnt(int choice) override {
    if (Form.cmbThumbCnt && choice < Form.cmbThumbCnt->count()) Form.cmbThumbCnt->setCurrentIndex(choice);
  }
  void ShowRealInterval(int kind) override;
  void ShowMessage(const QString& text) override { PrgErrorMsg(text); }

  QPointer<TThumbnailF> ThumbPage;
  // Once the list has loaded a stock into the chart window, the stock the
  // window really shows: it also changes its stock itself (its own paging,
  // a linked copy), and a pick compared with an older code would leave the
  // chart on the old stock. Before that first load none, so the first pick
  // always loads.
  QString ChartWindowCd() const override {
    if (Form.FChartWindowCd.isEmpty() || !Form.ChartWindow()) return Form.FChartWindowCd;
    return Form.ChartWindow()->Code;
  }
  // The chart window loads the stock (it shows the name itself); without
  // one the code is kept for the chart page.
  void LoadChart(const QString& code, const QString& /*name*/) override {
    Form.FChartWindowCd = code;
    ChartCd = code;
    if (Form.ChartWindow())
      ChartPageLink().LoadCd(code);
    else
      ChartPageLink().SetCd(code);
  }
  void SendCodeToOthers(const QString& code) override { Form.SendCodeToOthers(code); }

  QString ThumbTopCd;
  int ThumbRedisplays = 0;

 private:
  static int CdIndexOfCode(const TCdNams& list, const QString& code) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Code == code) return int(i);
    return -1;
  }
  TMainF& Form;
};
