#pragma once
// The read dialog " Ｗｅｂ読込": shows the read pool's list in a grid with
// its result marks, the progress, the status line, the source and thread
// settings, and the run, close and cancel buttons. The job itself is the
// pool's (download/ReadPool.h); the dialog only shows it and forwards the
// buttons.
//
// TGetWebLink is the download link of the program: the worker starters of
// TReadWorkerLink plus the dialog's creation, mode and cancel.

#include <QDialog>
#include <QPointer>

#include "download/ReadPool.h"
#include "download/ReadWorkerLink.h"
#include "platform/ClientDataSet.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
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
  bool Reading() const { return Pool.Running(); }
  void btnDoClick();
  void btnCancelClick();
  // Accepts 1..32 into ThreadCnt; false (value refused) otherwise.
  bool ThreadCntEValidate(int Value);

  TReadPool Pool;
  TClientDataSet cdsGetCd;
  TKvDBGrid* dbgGetCd = nullptr;
  TProgressBarA* Progress = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnCancel = nullptr;
  QSpinBox* ThreadCntE = nullptr;
  QCheckBox* chkShowForm = nullptr;
  QRadioButton* rdoJPFrom[5] = {};
  QTimer* tmrDo = nullptr;

 protected:
  // The readers ask whether the dialog is shown (TWebProgress::Shown).
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

 private:
  void FillRows();
  void ShowRow(int Row);
  void JPFromClicked(int Index);

  bool Creating_ = true;
  bool Modal_ = false;
};

class TGetWebLink : public TReadWorkerLink {
 public:
  ~TGetWebLink() override;
  void CreateReadDialog() override;
  int SetReadMode(int kind, bool modal, const TJobSettingsPtr& settings) override;
  bool ReadDialogReading() const override;
  void CancelReadDialog() override;
  TGetWebF* Dialog() const { return Dialog_; }

 private:
  QPointer<TGetWebF> Dialog_;
};
