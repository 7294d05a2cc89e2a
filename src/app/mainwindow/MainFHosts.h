#pragma once
// The main window's page switch and LAN poll hosts over its widgets, files
// and pages (included by the main window's own source files only).

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolBar>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "chartwindow/KBChart.h"
#include "components/files/Files.h"
#include "controls/panels/ChildF.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/Markers.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

// The poll over the real files and pages: the chart window's stock in the
// bar kind of its active pane (daily bars without one).
class TMainF::TLanHost : public TLanPollHost {
 public:
  explicit TLanHost(TMainF& form) : Form(form) {}
  TLanMode LanMode() const override { return ::LanMode; }
  bool JobSet() const override { return Form.JobBusy(QString(), false); }
  TDateTime FileTime(const QString& fileName) const override { return GetFileDate(fileName); }
  QString DataFolder() const override { return GetDatDir(); }
  bool ChartPageShown() const override { return Form.PageNo() == 1 || Form.PageNo() == 2; }
  QString ChartCode() const override {
    const TKBChartF* w = Form.ChartWindow();
    return w ? w->Code : ChartCd;
  }
  QString PriceFileName() const override { return GetKabukaFileName(ChartCode(), ChartStyle()); }
  bool PriceLocked() const override { return IsLockDB(ChartCode(), ChartStyle()); }
  QString LinFileName(const QString& code) const override { return GetLinFileName(code); }
  void ShowReadMsg(const QString& what) override { ShowLanReadMsg(what); }
  void ReloadCd() override { LoadCdsCd(); }
  void ReDspTrading() override { TradingLink().ReDsp(false); }
  void ReDspChart() override { ChartPageLink().ReDsp(false); }
  void ReloadKz() override {
    // The account views of both pages.
    PLLink().LoadKz();
    TradingLink().ReDsp(false);
    PLLink().ReDsp(false);
  }
  void SetClientRecvMark(bool on) override { Form.SetClientRecvMark(on); }

 private:
  TChartStyle ChartStyle() const {
    const TKBChartF* w = Form.ChartWindow();
    return w ? w->ActiveStyle() : chtDay;
  }
  TMainF& Form;
};

class TMainF::TPageHost : public TPageSwitchHost {
 public:
  explicit TPageHost(TMainF& form) : Form(form) {}
  void HideToolInputs() override {
    if (Form.cstThumbInput) Form.cstThumbInput->hide();
    if (Form.pnlNavInt) Form.pnlNavInt->hide();
  }
  void StopAutoNavi() override {
    if (Form.Nav_) Form.Nav_->SetAutoNavi(false);
  }
  void CheckTab(int page) override {
    if (page >= 0 && page < int(Form.TabActions.size()) && Form.TabActions[page])
      Form.TabActions[page]->setChecked(true);
  }
  void RedrawMenuBar() override { Form.RedrawMenuBar(); }
  void ChartPageHidden() override {
    if (TChildF* p = Page(1)) p->PageHidden();
  }
  int BrowseTab() const override { return ::BrowseTab; }
  void CloseBrowser() override { Form.ShowWebPage(QStringLiteral("Close")); }
  void TradingDeactivate() override {
    if (TChildF* p = Page(3)) p->FormDeactivate();
  }
  void PLDeactivate() override {
    if (TChildF* p = Page(4)) p->FormDeactivate();
  }
  void ApplyLayout(int page, const TPageLayout& l) override {
    // The code combo and the name label show the page's own stock.
    if (Form.Tree_) Form.Tree_->ShowPageCd(page);
    Form.tlbThumb->setVisible(l.ThumbBar);
    Form.tlbKBChart->setVisible(l.ChartBar);
    Form.ntbMain->setCurrentIndex(l.MainPage);
    if (l.SubPage >= 0) Form.ntbSub->setCurrentIndex(l.SubPage);
    if (!l.BackHint.isEmpty()) {
      Form.actBack->setToolTip(l.BackHint);
      Form.actNext->setToolTip(l.NextHint);
    }
    Form.actBack->setVisible(l.BackNext);
    Form.actNext->setVisible(l.BackNext);
    // The page's real-time and screening actions lend their hints to the
    // tool bar's buttons (the actions come with the main actions).
    const std::pair<const QString*, const char*> lends[] = {{&l.RealAction, "btnGetReal"}, {&l.ScrAction, "btnScr"}};
    for (const auto& [name, button] : lends) {
      if (name->isEmpty()) continue;
      auto* action = Form.findChild<QAction*>(*name);
      if (!action) continue;
      action->setChecked(true);
      if (auto* b = Form.findChild<QWidget*>(QLatin1String(button))) b->setToolTip(action->toolTip());
    }
  }
  void ThumbActivate() override {
    if (TChildF* p = Page(0)) p->FormActivate();
  }
  void ChartActivate() override {
    if (TChildF* p = Page(1)) p->FormActivate();
  }
  void ChartPageShown() override {
    if (TChildF* p = Page(1)) p->PageShown();
  }
  // The browser page forgets the last address and opens the chart stock's
  // page of the chosen link.
  void OpenBrowser() override {
    Form.Web_.Forget();
    Form.ShowWebPage({}, ChartCd, true);
  }
  void TradingActivate() override {
    if (TChildF* p = Form.PageForm(3)) p->FormActivate();
    Form.ApplyPageTheme(3);
  }
  void PLActivate() override {
    Form.PageForm(4);  // made before its colours are set
    Form.ApplyPageTheme(4);
    if (TChildF* p = Page(4)) p->FormActivate();
  }
  // Each page's indicator panel follows its own pin.
  void ShowIndexPanel(TPageIndexPanel panel) override {
    if (panel == TPageIndexPanel::Chart) Form.SetChartIndexShown(IndexPin);
    if (panel == TPageIndexPanel::Thumb) Form.SetThumbIndexShown(IndexPinTh);
  }
  void AfterPageChange(int page) override {
    if (page <= 2 && Form.cmbCd && Form.isVisible()) {
      Form.cmbCd->setFocus();
      if (Form.cmbCd->lineEdit()) Form.cmbCd->lineEdit()->selectAll();
    }
    Form.JobWidgets->SetStatusText(QString());
  }

 private:
  // Null once a page form was closed (its close frees it), and for a page
  // not made yet (leaving a page never makes it).
  TChildF* Page(int page) { return Form.PageForms[page]; }
  TMainF& Form;
};
