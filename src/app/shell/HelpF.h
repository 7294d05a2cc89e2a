#pragma once
// The short manual: "Ruvelo.txt" of the program folder shown below the
// version box, searched forwards and backwards.

#include "app/shell/VersionF.h"

class QLabel;
class TKvMaskEdit;
class TKvMemo;

// The manual in the program folder.
QString HelpFileName();
// A fresh program folder takes the manual from the installation's sample
// content; one already there (maybe edited) is kept.
void InstallHelpFile();
// What the viewer shows when the manual cannot be read.
QString MissingHelpText(const QString& file);

class THelpF : public TVersionF {
  Q_OBJECT

 public:
  explicit THelpF(QWidget* parent = nullptr);

  TKvMemo* HelpM = nullptr;
  QLabel* SearchL = nullptr;
  TKvMaskEdit* SearchE = nullptr;
  QPushButton* btnSrcPrior = nullptr;
  QPushButton* btnSrcNext = nullptr;
  QPushButton* btnSave = nullptr;

  // Both search buttons: the text without full-width blanks, searched from
  // the selection; nothing found plays the error sound and gives the focus
  // back to the search text.
  void btnSrcClick(QPushButton* sender);
  // Writes the shown text back into the manual (debug mode only).
  void btnSaveClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool FirstShow = true;
};
