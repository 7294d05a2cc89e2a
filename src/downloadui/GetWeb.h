#pragma once
// The read dialog " Ｗｅｂ読込": shows the read pool's list in a grid with
// its result marks, the progress, the status line, the source and thread
// settings, and the run, close and cancel buttons. The job itself is the
// pool's (downloadui/ReadPool.h); the dialog only shows it and forwards the
// buttons.
//
// TGetWebLink is the download link of the program: the worker starters of
// TReadWorkerLink plus the dialog's creation, mode and cancel.

#include <QDialog>
#include <QPointer>

#include "download/ReadWorkerLink.h"
#include "downloadui/DialogPhases.h"
#include "downloadui/ReadPool.h"
#include "platform/ClientDataSet.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TKvDBGrid;
class TProgressBarA;

class TGetWebF : public QDialog {
  Q_OBJECT

 public:
  explicit TGetWebF(QWidget* Parent = nullptr);
  ~TGetWebF() override;

  // Prepares Mode and shows the dialog; modal: runs it and answers 2
  // (cancelled), 1 (something read) or 7; modeless answers 7 at once.
  int SetMode(int Mode, bool Modal);
  // A run is due (its start timer armed) or running.
  bool Reading() const;
  void btnDoClick();
  void btnCancelClick();
  // Esc during a run cancels it instead of closing.
  void reject() override;
  // The program closes: a due run is dropped, a running one cancelled; the
  // dialog closes at once or when its run has ended, without its closing
  // message.
  void EndForClose();
  // Shows the dialog above the main window, raised and wholly on its screen.
  void ShowOnTop();
  // Accepts 1..32 into ThreadCnt; false (value refused) otherwise.
  bool ThreadCntEValidate(int Value);

  TReadPool Pool;
  // The install, archive and group phases of the pool's runs.
  TDialogPhases Phases;
  TClientDataSet cdsGetCd;
  TKvDBGrid* dbgGetCd = nullptr;
  TProgressBarA* Progress = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnCancel = nullptr;
  QSpinBox* ThreadCntE = nullptr;
  QCheckBox* chkShowForm = nullptr;
  // A radio panel: its box and its buttons, each button's id the value it
  // stores into its setting.
  struct TRadioPanel {
    QGroupBox* Box = nullptr;
    QButtonGroup* Group = nullptr;
  };
  TRadioPanel plStartWeb, rdoJPFrom, rdoUSFrom, plWebSinyo;
  QGroupBox* pnlMujinzo = nullptr;
  QLabel* lblMujinzo[2] = {};
  QTimer* tmrDo = nullptr;

 protected:
  // The readers ask whether the dialog is shown (TWebProgress::Shown).
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  // Closing during a run cancels it instead.
  void closeEvent(QCloseEvent* Event) override;

 private:
  void FillRows();
  void ShowRow(int Row);
  void JPFromClicked(int Index);
  void ApplySetup(const TReadModeSetup& Setup);
  TRadioPanel AddRadioPanel(QHBoxLayout* Row, const QString& Caption,
                            std::initializer_list<std::pair<QString, int>> Items, int& Setting);

  void KeepOnScreen();

  bool Creating_ = true;
  bool CloseWhenDone_ = false;
  int JPFromShown_ = 0;  // the source the caption was made for
  bool Modal_ = false;
  bool UserStart_ = true;  // the run was started with 実行, not by the timer
};

class TGetWebLink : public TReadWorkerLink {
 public:
  ~TGetWebLink() override;
  void CreateReadDialog() override;
  int SetReadMode(int kind, bool modal, const TJobSettingsPtr& settings) override;
  bool ReadDialogReading() const override;
  void CancelReadDialog() override;
  void EndReadDialog() override;
  bool LastReadFailed() const override { return LastReadFailed_; }
  // The price install window, modal, over the active window.
  void ShowKBDownload() override;
  TGetWebF* Dialog() const { return Dialog_; }

 private:
  QPointer<TGetWebF> Dialog_;
  bool LastReadFailed_ = false;
};
