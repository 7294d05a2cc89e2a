#pragma once
// The Q&A guide "Ｑ＆Ａエージェント": a borderless strip docked along the
// bottom of the main window. The category tree and the question list on the
// left, the explanation and up to seven step buttons on the right, a search
// box, "戻る" through the answers used before. Performing a step goes
// through the step runner, which does nothing until the demonstration
// engine fills it. The decisions live in QaGuide, so they are tested
// without a window.

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/qa/QaGuide.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TKvLabelA;
class TSpeedButton;
class TTrackBarA;
class TQaF;

// What the step buttons, the sequence button and the cancel button perform
// on the running program; the built-in runner does nothing.
class TQaStepRunner {
 public:
  virtual ~TQaStepRunner() = default;
  virtual void PerformStep(TQaF& /*qa*/, int /*step*/) {}
  virtual void RunSequence(TQaF& /*qa*/) {}
  virtual void Cancel(TQaF& /*qa*/) {}
};

class TQaF : public QWidget {
  Q_OBJECT

 public:
  explicit TQaF(QWidget* parent = nullptr);
  ~TQaF() override;

  // Fills the question list for a category code (999 all) or, with text in
  // the search box, by the search; selects item 0 and shows its answer.
  void ListQuestions(int code);
  // Selects the first tree node (absolute order) with Code; nothing when
  // none has it.
  void SelectCategory(int code);
  void JumpToQA(int qaNo);
  int RowOfItem(int index) const;
  TSpeedButton* AnsButton(int tag) const;
  QLabel* StepLabel(int tag) const;
  void ClearSteps();
  // Shows the answer of table row Row (none for a row outside the table).
  void ShowAnswer(int row);

  void PushHistory();
  bool CanGoBack() const;
  void GoBack();

  int QANo() const { return FQANo; }
  const QString& Seq() const { return FSeq; }
  const QString& After() const { return FAfter; }
  int AfterPos() const { return FAfterPos; }
  void SetAfterPos(int pos) { FAfterPos = pos; }
  // The table rows of the list's items.
  const QStringList& RowMap() const { return FRowMap; }
  // The code of the selected tree node; -1 when none is selected.
  int SelectedCode() const;

  // The parts the demonstration drives.
  QWidget* AnswerPanel() const { return pnlLeft; }
  QLabel* StepMark() const { return imgWuvi; }
  QPushButton* SequenceButton() const { return btnSequence; }
  QPushButton* CancelButton() const { return btnCancel; }
  QTimer* CommandTimer(int timer) const { return timer == 1 ? timCommand1 : timer == 2 ? timCommand2 : nullptr; }
  QTimer* AfterTimer() const { return timAfter; }

  // The runner the step buttons call (not owned; nullptr for none).
  void SetStepRunner(TQaStepRunner* runner) { Runner = runner ? runner : &NoRunner; }
  // The same with a runner the strip owns (it goes first when the strip does).
  void AdoptStepRunner(std::unique_ptr<TQaStepRunner> runner);
  // Asked to close: the owner hides the strip (and makes the room count).
  std::function<void()> OnCloseRequest;

  // Event handlers.
  void QTreeChange(QTreeWidgetItem* node);
  void lstQuesClick();
  void lstQuesDblClick();
  void SrcEKeyPress();
  void btnSrcClearClick();
  void btnQABackClick() { GoBack(); }
  void btnAnsClick(int tag);
  void btnSequenceClick();
  void btnCancelClick();
  void btnCloseClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateComponents();
  void UpdateBackButton();
  int SelectedNodeIndex() const;
  void SelectItemOfQA(int qaNo);

  QWidget* PanelBvl1 = nullptr;
  QLineEdit* SrcE = nullptr;
  TSpeedButton* btnSrcClear = nullptr;
  TSpeedButton* btnQABack = nullptr;
  TTrackBarA* trkQAWait = nullptr;
  QPushButton* btnSequence = nullptr;
  QPushButton* btnCancel = nullptr;
  TSpeedButton* btnClose = nullptr;
  QTreeWidget* QTree = nullptr;
  QListWidget* lstQues = nullptr;
  QWidget* pnlLeft = nullptr;
  TKvLabelA* MsgL = nullptr;
  std::array<TSpeedButton*, 7> btnAns{};
  std::array<QLabel*, 7> Lbl{};
  QLabel* imgWuvi = nullptr;
  QTimer* timCommand1 = nullptr;
  QTimer* timCommand2 = nullptr;
  QTimer* timAfter = nullptr;

  int FQANo = -1;
  QString FSeq;
  QString FAfter;
  int FAfterPos = 0;
  QStringList FRowMap;
  std::vector<int> FRows;
  TQaHistory FHistory;
  TQaStepRunner NoRunner;
  TQaStepRunner* Runner = &NoRunner;
  std::unique_ptr<TQaStepRunner> OwnedRunner;
};

// Refills the main tool bar's indicator-mode combos (the indicator panels
// call it after a mode's name changed).
void UpdateIniModeCombos();
