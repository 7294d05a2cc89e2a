#pragma once
// TImportF: the price import window. CSV files chosen in the picker go into
// stocks' price files as minute or day bars (maintenance/PriceImport.h),
// text on the clipboard becomes such a file, and two panels take prices in
// without a file: the broker tool's history (only when its option is on)
// and the daily archive of every domestic stock (maintenance/
// PriceSourceImport.h). An import is refused while a job runs and holds the
// job gate while it writes.

#include <QString>
#include <functional>

#include "maintenanceui/PortF.h"

class QDateEdit;
class QListWidget;
class QSpinBox;
struct TUrlFileInfo;

class TImportF : public TPortF {
  Q_OBJECT

 public:
  explicit TImportF(QWidget* parent = nullptr);
  ~TImportF() override;

  void SetStyle(int Style) override;

  // The import of the selected list files.
  void btnDoClick() override;
  // The clipboard's text saved as a file of the port folder and previewed.
  void btnPasteClick();
  // The broker read of the chart's stock or the thumbnail stocks.
  void btnMsRssClick();
  // The broker's sheet into Code's files; false when it never answered.
  bool ExcelToFile(const QString& Code);
  void ExcelToFileDlg();
  // The archive read of the picked days.
  void btnMujinClick();
  // The newest archive day into the date pickers.
  void ProbeArchive();
  void SetEnable(bool Enabled);

  bool Abort = false;
  bool ReadingBroker = false;
  bool BrokerWasRunning = false;
  QString IntervalCode;
  QString ErrorCodes;
  int LastStyle = 0;
  int StartDay = 0;
  bool FirstActivate = true;

  QPushButton* btnPaste = nullptr;
  QCheckBox* chkShowKabuka = nullptr;
  QCheckBox* chkConv4 = nullptr;
  QSpinBox* PortConv4E = nullptr;
  QLabel* CountL = nullptr;
  QGroupBox* pnlMsRss = nullptr;
  QComboBox* cmbMsAsiShu = nullptr;
  QSpinBox* MsKikanE = nullptr;
  QPushButton* btnMsRss = nullptr;
  QLabel* MsHaniL = nullptr;
  QLabel* RakutenL = nullptr;
  QGroupBox* pnlMujin = nullptr;
  QDateEdit* dtpFrom = nullptr;
  QDateEdit* dtpTo = nullptr;
  QPushButton* btnMujin = nullptr;
  QPushButton* btnCancel = nullptr;
  QListWidget* lstMujin = nullptr;

  // The network of the archive panel (tests put the loopback server's).
  std::function<int(const QString& Url, QByteArray* Body)> Fetch;
  std::function<bool(const QString& Url, TUrlFileInfo& Info)> UrlInfo;
  // The answers of the import's questions (tests record them).
  std::function<bool(const QString& Text)> AskAbnormal;

 protected:
  void UpdateIdle() override;
  void FileSelected(const QString& File) override;
  void showEvent(QShowEvent* event) override;
  void done(int r) override;
};

// Opens the import modally for bar kind Style (1 minute, 2 day); Thumbs:
// the broker read takes the thumbnail stocks, else the chart's stock.
void ShowImport(int Style, bool Thumbs);
