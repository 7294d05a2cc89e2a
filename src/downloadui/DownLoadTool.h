#pragma once
// The companion download window "楽天ＲＳＳ読込ツール・自動売買サンプル　ダウンロード":
// for the companion reader (RuveloMs.exe in the program folder) and the
// sample auto-trading workbook (MsAutoXL in the broker folder) it shows the
// description the update service publishes beside the description of the
// copy in use, and downloads either one with its description on request.
// Downloads are checked (download/broker/UpdateDownload.h): a file whose
// checksum does not match the published list is not put in place, and
// nothing downloaded is started. A tool window on top, freed when closed;
// its opener sets the broker mode before showing it.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TDownLoadToolF : public QDialog {
  Q_OBJECT
 public:
  explicit TDownLoadToolF(QWidget* parent = nullptr);

  bool BrokerMode = false;
  // The workbook chooser of AutoE's button: the chosen file or empty
  // (tests replace the file dialog).
  std::function<QString(const QString& start)> ChooseFile;

  // The first activation: captions, paths, and the four description lists.
  void FormActivate();
  // The two download buttons (Tool: the companion, else the workbook).
  void btnDownloadClick(bool tool);
  void AutoEButtonClick();

  QLabel *ToolL = nullptr, *SampleL = nullptr;
  QListWidget *lstRssNew = nullptr, *lstRssOld = nullptr, *lstXLNew = nullptr, *lstXLOld = nullptr;
  QLineEdit *ToolE = nullptr, *AutoE = nullptr;
  QPushButton *btnDlTool = nullptr, *btnDlSample = nullptr;
  QPushButton *btnToolOk = nullptr, *btnToolNg = nullptr, *btnSampleOk = nullptr, *btnSampleNg = nullptr;
  QPushButton* btnClose = nullptr;

  // The local and remote names (companion, its description, workbook, its
  // description), set in broker mode at the first activation.
  QString ToolLocal, ToolRemote, ToolTxtLocal, ToolTxtRemote;
  QString XLLocal, XLRemote, XLTxtLocal, XLTxtRemote;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FirstActivate = true;
};
