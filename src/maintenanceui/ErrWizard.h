#pragma once
// "エラーと異常動作の対策": shown when a database error stops the program, and
// from the menu when it behaves oddly. It marks which master tables and
// chart settings files can be read and offers the remedies: restore an
// automatic backup, reset the options, reset the chart options, reset every
// stock's chart settings, clear every drawing, clear the stock list's marks,
// reconnect to the LAN server, or five of them in a row. Remedies that need
// a restart end the program.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class TErrWizardF : public QDialog {
  Q_OBJECT

 public:
  TErrWizardF(const QString& errMsg, bool showIgnore, QWidget* parent = nullptr);

  // The marks of the tables and files, decided again.
  void CheckStates();

  // The remedies; Clicked: the button itself, not the five in a row. Each
  // answers whether it ran.
  bool btnAutoRestoreClick();
  bool btnDefIniValueClick(bool clicked);
  bool btnInitOptionClick(bool clicked);
  bool btnChartChtClick(bool clicked);
  bool btnChartLinClick(bool clicked);
  bool btnCdClearClick();
  void bSerberRetryClick();
  void btnRenzokuClick();

  // The two windows the remedies open (modal); tests answer them.
  std::function<int()> OpenAutoRestore;
  std::function<int()> OpenCdClear;

  bool ServerOk = true;
  bool DbError = false;
  int DoneCount = 0;

  QLabel* ErrMsgL = nullptr;
  QLabel* DbErrorL = nullptr;
  QLabel* SvErrorL = nullptr;
  QLabel* CdL = nullptr;
  QLabel* KzL = nullptr;
  QLabel* TrL = nullptr;
  QLabel* TradingL = nullptr;
  QLabel* DefL = nullptr;
  QLabel* UserL = nullptr;
  QPushButton* btnAutoRestore = nullptr;
  QPushButton* btnDefIniValue = nullptr;
  QPushButton* btnInitOption = nullptr;
  QPushButton* btnChartCht = nullptr;
  QPushButton* btnChartLin = nullptr;
  QPushButton* btnCdClear = nullptr;
  QPushButton* bSerberRetry = nullptr;
  QPushButton* btnRenzoku = nullptr;
  QPushButton* btnIgnore = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ForcedEnd();
  void AfterChartReset(bool clicked);
  bool Ask(const QString& text);
};

// Shows the wizard modally with the error text; the Ignore button shows with
// ShowIgnore. Answers the modal result (mrIgnore: go on working).
int ShowErrWizard(const QString& errMsg, bool showIgnore);
// Closes a shown wizard as its close button does (modal result Cancel).
void CloseErrWizard();
