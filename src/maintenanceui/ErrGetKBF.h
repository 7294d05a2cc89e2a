#pragma once
// "株価読込エラー銘柄の検索(ごみ箱移動)": lists the stocks whose price read
// failed or went stale (from the last read's failures, the price-read
// markets or the thumbnail list), ticks them, and moves the ticked ones to
// the trash, deletes them from the master or gives them a group
// (TErrorGetKb_F picks it). The rules live in maintenance/ErrGetKB.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class TGrpButton;
class TKvMaskEdit;
class TProgressBarA;

class TErrGetKBF : public QDialog {
  Q_OBJECT

 public:
  explicit TErrGetKBF(QWidget* parent = nullptr);

  // The source (0 the last read's failures, 1 the price-read markets, 2 the
  // thumbnail list) and the gap threshold in days (1..100).
  int Source = 0;
  int Threshold = 10;
  // The group chosen in the group dialog.
  QString GrpChar;
  int GrpNo = 0;

  void RdoErrGetClick();
  // "検索".
  void btnDoClick();
  // The three actions on the ticked lines; the window closes after the
  // question, whatever the answer (not when the group dialog is cancelled).
  enum class TAction { Dust, Delete, Group };
  void btnDustClick(TAction action);
  void btnCopyClick();
  // The lines of the list and whether each is ticked.
  QStringList Lines() const;
  QStringList TickedCodes() const;

  // The group dialog (tests replace it): answers whether a group was chosen.
  std::function<bool(TErrGetKBF& owner)> ChooseGroup;

  QRadioButton* rdoErrGet[3] = {};
  QLabel* NoErrL = nullptr;
  TKvMaskEdit* CheckCntE = nullptr;
  QTreeWidget* chkErrCd = nullptr;
  TProgressBarA* MyProgress = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnDust = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnGroup = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void AddLine(const QString& text);
  void EnableActions(bool on);
  bool Activated_ = false;
};

// "エラー登録": the group the listed stocks are given. The first group
// switched on is the choice, written into the list window.
class TErrorGetKb_F : public QDialog {
  Q_OBJECT

 public:
  explicit TErrorGetKb_F(TErrGetKBF& owner);
  TGrpButton* GrpButton = nullptr;
  QLabel* HintL = nullptr;

 private:
  TErrGetKBF& Owner_;
};

int ShowErrGetKB();
