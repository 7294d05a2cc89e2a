#pragma once
// "他ＰＣのデータを取り込む": replaces this PC's data with another PC's data
// folder reached over the LAN. The take-in happens whole or not at all
// (maintenance/TakeIn.h); the data is loaded again in every case.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFolderTree;

class TSvSynchroF : public QDialog {
  Q_OBJECT

 public:
  explicit TSvSynchroF(QWidget* parent = nullptr);

  void btnTestClick();
  void btnDoClick();

  TFolderTree* ShellTreeView = nullptr;
  QLineEdit* SvSynchroNamE = nullptr;
  QLabel* StatusText = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnTest = nullptr;

 private:
  void SetStatus(const QString& text);
  void EnableButtons(bool on);
};

int ShowSvSynchro();
