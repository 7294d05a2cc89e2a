#pragma once
// "グループ指数の日付チェック": for one group index, every index day since
// the index base date on which members have no price, with those members'
// codes, and the counters of members, members lacking a day and
// member-days lacking. The members and the check come from
// maintenance/GrpIndexCheck; every file is only read.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class TKvComboBoxCd;
class TProgressBarA;

class TCheckSisuF : public QDialog {
  Q_OBJECT

 public:
  // Opens on Code when it is a group index.
  explicit TCheckSisuF(const QString& code, QWidget* parent = nullptr);

  // Checks Code (a group-index code; any other code changes nothing).
  void Check(const QString& code);
  // The clipboard text of the error list.
  QString CopyText() const;

  // The box of a member's missing daily file (tests answer it).
  std::function<void(const QString& path)> OnMissingFile;

  QLabel* KijunBiL = nullptr;
  QComboBox* cmbCdEx = nullptr;
  TKvComboBoxCd* cmbSrcCd = nullptr;
  QLabel* SrcCdL = nullptr;
  QLabel* TaisyoL = nullptr;
  QLabel* ErrCdL = nullptr;
  QLabel* ErrDtL = nullptr;
  QTableWidget* dbgErr = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnCopy = nullptr;
  TProgressBarA* Progress = nullptr;
  QStatusBar* StatusBar = nullptr;
};

int ShowCheckSisu(const QString& code);
