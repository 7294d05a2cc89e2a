#pragma once
// "簡易ＬＡＮ設定": how this PC uses its data (standalone, LAN server, LAN
// client, LAN price client) and the server's data folder of the client
// modes. The switch itself is maintenance/LanSetup.h's.

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class TFolderTree;

class TSetLanCSF : public QDialog {
  Q_OBJECT

 public:
  explicit TSetLanCSF(QWidget* parent = nullptr);

  void btnTestClick();
  void btnSetClick();
  int ChosenMode() const;

  QButtonGroup* pnlRuveloClient = nullptr;
  QLineEdit* RuveloSvPathE = nullptr;
  TFolderTree* ShellTreeView = nullptr;
  QLabel* StatusText = nullptr;
  QPushButton* btnSet = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnTest = nullptr;
};

int ShowSetLanCS();
