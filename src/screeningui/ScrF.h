#pragma once
// The screening form "スクリーニング(指標最適化)": the bar styles, the search
// and screening settings, the parameter-set grid with its presets, and one
// run (TScreeningRun) with its progress and cancel button. The form exists
// for one run or for editing the settings; once a run has started it closes
// and frees itself when the run ends, however it ends.
//
// TScrFormLink is the screening link of the program (ServiceLinks.h): the
// job dispatch creates the form, sets its source and runs it through it.

#include <QDialog>
#include <QPointer>
#include <memory>

#include "datastore/services/ServiceLinks.h"
#include "screening/ScreeningRun.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TProgressBarA;

// The start of the period of old prices when none is stored: the same day
// one year before Today (29 February goes to 28 February).
TDateTime ScrOldDayDefaultStart(TDateTime today);

class TScrF : public QDialog, public TScreeningView {
  Q_OBJECT

 public:
  explicit TScrF(QWidget* parent = nullptr);
  ~TScrF() override;

  // Source kind 2 (market list), 3 (thumbnail list) or 6 (the chart's
  // stock), with its caption.
  void SetScrSrc(int kind);
  int ScrSrc() const { return ScrSrc_; }
  // One run; Settings is the job's copy its workers read. Answers how it
  // ended (NotRun also when the input was refused: the form then stays open).
  TScreeningEnd Screening(const TJobSettingsPtr& settings);
  void CancelScr();
  bool RunActive() const { return Run_ != nullptr; }

  // "指標設定": the indicator choice beside the form, then the chart page
  // drawn again.
  void btnScClick();
  // The start button: the job gate is checked again before anything runs.
  void btnScrClick();
  void SampleClick(int button);
  // The integer edits: a value outside its range is refused (the setting
  // and the edit keep the old value); answers whether it was taken.
  bool ScrAutoCntEValidate(int value);
  bool ScrTasuCntEValidate(int value);
  bool ScrTasuAndEValidate(int value);
  void ScrGridButtonClick(int row);
  void ScrGridListCloseUp(int row, int index);
  // Fills the controls from the settings.
  void ShowSettings();

  // TScreeningView
  void ShowBottom(const QString& text) override;
  void SetProgress(int position, int max, const QString& addText) override;
  void StepProgress() override;
  void StockDone(const QString& code) override;
  void RunStarted() override;

  QCheckBox* chkDay = nullptr;
  QCheckBox* chkWeek = nullptr;
  QCheckBox* chkMon = nullptr;
  QComboBox* cmbScrAutoMode = nullptr;
  QLabel* lblScrAutoCnt = nullptr;
  QSpinBox* ScrAutoCntE = nullptr;
  QSpinBox* ScrTasuCntE = nullptr;
  QSpinBox* ScrTasuAndE = nullptr;
  QRadioButton* rdoScrOldLimT = nullptr;
  QRadioButton* rdoScrOldLimF = nullptr;
  QDateEdit* dtpScrOldDayS = nullptr;
  QDateEdit* dtpScrOldDayE = nullptr;
  QComboBox* cmbCPUkubun = nullptr;
  QCheckBox* chkScrExe = nullptr;
  QCheckBox* chkShowForm = nullptr;
  QCheckBox* chkScrBeforeCls = nullptr;
  QTableWidget* ScrGrid = nullptr;
  QPushButton* btnSample[3] = {};
  QPushButton* btnScr = nullptr;
  QPushButton* btnClose = nullptr;
  QPushButton* btnSc = nullptr;
  QPushButton* btnScrCancel = nullptr;
  QLabel* pnlBottom = nullptr;
  TProgressBarA* Progress = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FormCreate();
  void ShowStyleChecks();
  void ShowGrid();
  void SetControlsEnabled(bool on);
  int DateSerial(const QDateEdit* edit) const;
  // The message of refused input (TMsgDlgType Type); logged in a child.
  void RefuseInput(const QString& msg, int type);

  int ScrSrc_ = 0;
  bool Filling_ = false;
  std::unique_ptr<TScreeningRun> Run_;
};

// The program's screening link: one form at a time.
class TScrFormLink : public TScreeningLink {
 public:
  void CreateScrForm(bool visible) override;
  void SetScrSrc(int kind) override;
  void Screening(const TJobSettingsPtr& settings) override;
  void CancelScreening() override;
  bool LastScreeningOk() const override { return LastOk_; }
  TScrF* Form() const { return Form_; }

 private:
  QPointer<TScrF> Form_;
  bool LastOk_ = false;
};
