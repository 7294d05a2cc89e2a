#pragma once
// The stock tree's host over the main window (included by the main window's
// own source files only). While the thumbnail and chart pages are stand-ins
// it keeps what they are asked: the chart window's code (shown in the chart
// host's state label) and the thumbnail grid's first code.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

class TMainF::TTreeHost : public TMainTreeHost {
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
  // The thumbnail grid's stand-in pages through the tree's list.
  void ThumbReDsp() override {
    ++ThumbRedisplays;
    ThumbnailLink().ReDsp();
  }
  void ThumbGotoCd(const QString& code, bool /*force*/) override { ThumbTopCd = code; }
  QStringList ThumbCodes() const override {
    QStringList codes;
    const TCdNams& list = Form.Tree_->Tree().TreeList;
    const int at = std::max(0, CdIndexOfCode(list, ThumbTopCd));
    for (size_t i = size_t(at); i < list.size() && codes.size() < 9; ++i) codes << list[i].Code;
    return codes;
  }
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
