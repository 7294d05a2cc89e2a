#pragma once
// The main window's page switch and LAN poll hosts over its widgets, files
// and pages (included by the main window's own source files only).

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolBar>

#include "app/JobStatusWidgets.h"
#include "app/MainF.h"
#include "components/Files.h"
#include "controls/ChildF.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/Markers.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

// The poll over the real files and pages. The chart window's active pane is
// not built yet: its code is the chart page's stored code on daily bars.
class TMainF::TLanHost : public TLanPollHost {
 public:
  explicit TLanHost(TMainF& form) : Form(form) {}
  int LanMode() const override { return ::LanMode; }
  bool JobSet() const override { return Form.JobBusy(QString(), false); }
  TDateTime FileTime(const QString& fileName) const override { return GetFileDate(fileName); }
  QString DataFolder() const override { return GetDatDir(); }
  bool ChartPageShown() const override { return Form.PageNo() == 1 || Form.PageNo() == 2; }
  QString ChartCode() const override { return ChartCd; }
  QString PriceFileName() const override { return GetKabukaFileName(ChartCd, chtDay); }
  bool PriceLocked() const override { return IsLockDB(ChartCd, chtDay); }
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
  TMainF& Form;
};

class TMainF::TPageHost : public TPageSwitchHost {
 public:
  explicit TPageHost(TMainF& form) : Form(form) {}
  void HideToolInputs() override {
    if (Form.cstThumbInput) Form.cstThumbInput->hide();
  }
  // The automatic page turn comes with the navigation.
  void StopAutoNavi() override {}
  void CheckTab(int page) override {
    if (page >= 0 && page < int(Form.TabActions.size()) && Form.TabActions[page])
      Form.TabActions[page]->setChecked(true);
  }
  void RedrawMenuBar() override { Form.RedrawMenuBar(); }
  void ChartPageHidden() override { Page(1)->PageHidden(); }
  int BrowseTab() const override { return ::BrowseTab; }
  void CloseBrowser() override { Form.ShowWebPage(QStringLiteral("Close")); }
  void TradingDeactivate() override { Page(3)->FormDeactivate(); }
  void PLDeactivate() override { Page(4)->FormDeactivate(); }
  void ApplyLayout(int, const TPageLayout& l) override {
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
  }
  void ThumbActivate() override { Page(0)->FormActivate(); }
  void ChartActivate() override { Page(1)->FormActivate(); }
  void ChartPageShown() override { Page(1)->PageShown(); }
  // The browser opens the chart stock's page; the navigation brings it.
  void OpenBrowser() override { Form.ShowWebPage(ChartCd); }
  void TradingActivate() override { Page(3)->FormActivate(); }
  void PLActivate() override { Page(4)->FormActivate(); }
  // The indicator panels come with their windows.
  void ShowIndexPanel(TPageIndexPanel) override {}
  void AfterPageChange(int page) override {
    if (page <= 2 && Form.cmbCd && Form.isVisible()) {
      Form.cmbCd->setFocus();
      if (Form.cmbCd->lineEdit()) Form.cmbCd->lineEdit()->selectAll();
    }
    Form.JobWidgets->SetStatusText(QString());
  }

 private:
  TChildF* Page(int page) { return Form.PageForms[page]; }
  TMainF& Form;
};
