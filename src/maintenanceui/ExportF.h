#pragma once
// TExportF: the price export window. One stock's bars into a file the user
// names (or "<code>.csv"), or every thumbnail stock into "<code>.csv" files
// of the chosen folder (maintenance/PriceExport.h). The data folder, the
// sample folder and the program folder are never written into.

#include <QStringList>
#include <functional>

#include "maintenanceui/PortF.h"

class TExportF : public TPortF {
  Q_OBJECT

 public:
  explicit TExportF(QWidget* parent = nullptr);
  ~TExportF() override;

  void SetStyle(int Style) override;
  void SetMulti(int Multi) override;
  void ShowStyleMsg();
  // One stock's file: the number of bar lines written.
  int ExportCd(const QString& Code, const QString& FileName);
  void btnDoClick() override;
  // The run button may run now.
  bool CanRun() const;

  QRadioButton* rdoCodeKn0 = nullptr;  // "１銘柄→"
  QRadioButton* rdoCodeKn1 = nullptr;  // "サムネイル銘柄"
  QCheckBox* chkSortAsc = nullptr;
  QCheckBox* chkNumComma = nullptr;
  QCheckBox* chkDecimal = nullptr;
  QCheckBox* chkMt4 = nullptr;

  // The thumbnail stocks (the main window's tree list unless a test sets it).
  std::function<QStringList()> ThumbCodes;
  // The closing message (a test records it).
  std::function<void(const QString& Text)> ShowDone;
  std::function<void(const QString& Text)> ShowError;

 protected:
  void UpdateIdle() override;
};

// Opens the export modally for bar kind Style; Multi: every thumbnail stock.
void ShowExport(int Style, bool Multi);
