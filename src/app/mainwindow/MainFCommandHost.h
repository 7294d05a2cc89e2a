#pragma once
// The main window as the host of its action handlers (included by the main
// window's own source files only).

#include "app/mainwindow/ActionUpdate.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainF.h"

class TMainF::TCommandHost : public TMainCommandHost {
 public:
  explicit TCommandHost(TMainF& form) : Form(form) {}
  TMainServices& Services() override { return *Form.Services_; }
  TMainDialogs& Dialogs() override { return *Form.Dialogs_; }
  int PageNo() const override { return Form.PageNo(); }
  bool ThumbMinute() const override;
  TChartStyle ActivePaneStyle() const override;
  QString CurCd() const override;
  QString ChartCd() const override;
  QStringList ThumbCodes() const override;
  void EnableTimers(bool on, bool repaint) override { Form.EnableTimers(on, repaint); }
  bool SaveAll() override;
  void LoadAll() override;
  void SaveCdsCd() override;
  TClientDataSet* CdsCd() override;
  void ApplyColumns() override { Form.ApplyColumns(); }
  void ScreenChartPanes() override;
  void ReDspChartPage() override;
  void SetThumbInterval(int index) override;
  void SetChartInterval(int index) override;
  void SetStatus(const QString& text) override;
  void SetBusyCursor(bool on) override;
  void ProgressStart(int max) override;
  void ProgressStep() override;
  void ProgressHide() override;
  bool RebuildWeekMonth(const QString& code) override;
  bool Ask(const QString& text, bool defaultYes) override;
  void Inform(const QString& text) override;
  void PrintPage(int mode) override { Form.PrintPage(mode); }

 private:
  TMainF& Form;
  // The progress of a price installation (not a job of the job status).
  int InstallMax = 0;
  int InstallPos = 0;
};
