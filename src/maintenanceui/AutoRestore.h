#pragma once
// The restore of an automatic backup generation: the ten generations with
// their dates and the state of their stock master; the newest is selected.
// Restoring one makes it the current generation (AutoBackNo), only once the
// restore succeeded.

#include <QDialog>
#include <vector>

#include "maintenance/BackupGenerations.h"
#include "maintenance/KBBackRestore.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class TKvGrid;

class TAutoRestoreF : public QDialog {
  Q_OBJECT

 public:
  explicit TAutoRestoreF(QWidget* parent = nullptr);

  // Lists the generations again (done when the window first shows).
  void FillGenerations();
  // The selected generation, -1 for none.
  int Selected() const;
  void btnDoExecute();

  TKBBackRestore KBBackRestore;
  std::vector<TBackupGeneration> Generations;

  QGroupBox* rdgBackNo = nullptr;
  QButtonGroup* BackNoGroup = nullptr;
  TKvGrid* kvgTarget = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QVBoxLayout* RadioLayout_ = nullptr;
  bool Filled_ = false;
};

// The folder of generation No: "<program folder>BackUp<No>/".
QString GenerationFolder(int no);

int ShowAutoRestore();
