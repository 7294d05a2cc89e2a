#pragma once
// " 銘柄ウイザード　(銘柄リストへ表示する)": shows why a stock is or is not in
// the stock list as a flow chart whose boxes light green along the path that
// applies and red where it breaks, and repairs on the spot: the stock's
// market into the price-read list, a group, out of the trash, or the master
// editor (opened after the wizard closes). The diagnosis is
// maintenance/CdDiagnosis.

#include <QDialog>
#include <QMap>

#include "maintenance/CdDiagnosis.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TGrpButton;
class TKvComboBoxCd;

class TCdWizardF : public QDialog {
  Q_OBJECT

 public:
  explicit TCdWizardF(QWidget* parent = nullptr);
  ~TCdWizardF() override;

  // Puts Code into the code box and diagnoses it.
  void SetCd(const QString& code);
  void Diagnose();
  const TCdDiagnosis& Diagnosis() const { return D_; }

  // The repairs.
  void chkDustBClick(bool dust);
  void grbGrpNGChange(const QString& groups);
  void btnSjNGClick();
  void btnMstNGClick();

  // The lit state of a box by object name: 0 unlit, 1 green, 2 red.
  int BoxState(const QString& name) const;

  // What the closing does (tests read them; the master editor opens when
  // the wizard is gone).
  bool SijoChanged = false;
  bool GrpChanged = false;
  bool OpenMaster = false;

  TKvComboBoxCd* cmbCd = nullptr;
  QLabel* SjL = nullptr;
  QLabel* NamL = nullptr;
  TGrpButton* GrpButton = nullptr;
  QCheckBox* chkDustA = nullptr;
  QCheckBox* chkDustB = nullptr;
  QLabel* SjOkL = nullptr;
  QLabel* SjOkL2 = nullptr;
  QLabel* GrpOkL = nullptr;
  QLabel* DustL = nullptr;
  QPushButton* btnSjNG = nullptr;
  TGrpButton* grbGrpNG = nullptr;
  QPushButton* btnMstNG = nullptr;

 private:
  QLabel* Box(const char* name, const QString& text);
  QLabel* Picture(const char* name);
  void Light(const char* name, int state);
  void Show(const char* name, bool on);
  bool WriteField(const char* field, const QString& value);

  TCdDiagnosis D_;
  bool Updating_ = false;
  QMap<QString, QLabel*> Boxes_;
  QMap<QString, QLabel*> Pictures_;
  QMap<QString, int> States_;
};

// Opens the wizard modally; with Code the code is diagnosed at once and the
// window placed with its top left corner at At (screen).
void ShowCdWizard(const QString& code, const QPoint* at = nullptr);
