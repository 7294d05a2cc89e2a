#pragma once
// The stock group dialog " グループ管理とグループへインポート": one grid row
// per group (title, member and trash counts, the row operations), the
// marking source on three pages (the thumbnail stocks, a file, the
// clipboard), the copy buffer, and the backup and restore of the whole
// assignment. The membership work is the widget-free book of
// screening/StockGroups.h; this window holds the controls and forwards.
//
// Changes are posted to the stock master at once; closing stores the
// titles, and the master when an operation changed it, and offers to build
// the group indices again. The main window opens it with its thumbnail
// stocks (screeningui cannot see the stock tree).

#include <QDialog>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

#include "screening/GroupImport.h"
#include "screening/StockGroups.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TClientDataSet;
class TKvGrid;

// The thumbnail stocks the main window hands over: the selected codes when
// two or more tree rows are selected, else the tree's current list.
struct TGrpThumbSource {
  QStringList Codes;
  bool Selected = false;
};

// Where the dialog goes. Button (global, empty when not opened from the
// group button): left edge at its right edge, bottom 4 pixels above the main
// window's; when that leaves the work area, centred vertically on the main
// window. Without a button centred on the main window. Always kept above
// the work area's bottom.
QPoint ScrGrpFPosition(const QSize& dialog, const QRect& mainFrame, const QRect& workArea, const QRect& button);

class TScrGrpF : public QDialog {
  Q_OBJECT

 public:
  TScrGrpF(const TGrpThumbSource& source, QWidget* parent = nullptr);
  ~TScrGrpF() override;

  // The grid's cell clicked: the row operation of the cell's name.
  void KvGridCellClick(int col, int rowEx);
  // The title of a row typed in (Enter also offers renaming its group-index
  // stock).
  void TitleEntered(int rowEx, const QString& title, bool enter);
  // The pointer over a cell: its description in the status bar.
  void KvGridMouseMove(int col, int rowEx);
  void btnBackupClick();
  void btnRestoreClick();
  void btnPasteClick();
  void GrpInFileEButtonClick();
  // Loads the file named in GrpInFileE.
  void GrpInFileEValidate();
  void pgcGrpMarkChange(int page);
  // Closing, however it comes: stores the titles and settings, the master
  // after a change, and offers the group-index rebuild.
  void done(int result) override;

  // The entries the add operations take now (after the import check for a
  // file or the clipboard), and whether they are lines.
  QStringList MarkingEntries() const;
  bool MarkingInLines() const;
  const TGrpBook& Book() const { return *Book_; }
  QString StatusText() const;

  // The dialogs and the price-read start (tests put recorders here).
  std::function<bool(const QString& text, bool defaultYes)> Ask;
  std::function<void(const QString& text)> Warn;
  std::function<void(const QString& text)> Inform;
  std::function<void()> Beep;
  std::function<bool(int mode)> StartRead;
  std::function<QString()> PickFile;
  TGrpRegister RegisterCd;

  // Controls (named for the tests and the Q&A guide).
  TKvGrid* KvGrid = nullptr;
  QTabWidget* pgcGrpMark = nullptr;
  QLabel* ThumbL = nullptr;
  QLabel* ThumbCntL = nullptr;
  QLineEdit* GrpInFileE = nullptr;
  QToolButton* btnGrpInFile = nullptr;
  QLabel* FileLineL = nullptr;
  QLabel* FileCdL = nullptr;
  QPushButton* btnPaste = nullptr;
  QLabel* ClipLineL = nullptr;
  QLabel* ClipCdL = nullptr;
  QCheckBox* chkGrpCnv5To4 = nullptr;
  QCheckBox* chkGrpCdMst = nullptr;
  QRadioButton* rbGrpClear0 = nullptr;
  QRadioButton* rbGrpClear1 = nullptr;
  QLabel* CopyGrpL = nullptr;
  QLabel* CopyCntL = nullptr;
  QLabel* CopyCdL = nullptr;
  QPushButton* btnBackup = nullptr;
  QPushButton* btnRestore = nullptr;
  QCheckBox* chkVtree = nullptr;
  QPushButton* btnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;
  QProgressBar* ProgressBar = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Esc while a title is being typed gives the title back and keeps the
  // window; an Esc with nothing typed closes it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildGrid();
  // Counts again and fills every row of the grid.
  void Recount();
  void FillRow(int row);
  void ShowCopyBuffer();
  void SetStatus(const QString& text);
  // Runs one row operation under the busy cursor; an exception is reported
  // with Routine and ends the operation.
  void RunOp(const QString& routine, const std::function<TGrpResult()>& op);
  void CheckLines(const QStringList& lines, bool file);
  void RenameIndexStock(int row, const QString& title);

  TClientDataSet* Cds_ = nullptr;
  std::unique_ptr<TClientDataSet> NoMaster_;
  std::unique_ptr<TGrpBook> Book_;
  TGrpThumbSource Source_;
  QStringList FileLines_;
  QStringList ClipLines_;
  bool Restored_ = false;
  // A stock's name was changed or a stock registered: the master is stored.
  bool NamChanged_ = false;
  QString LoadedFile_;
  bool Closed_ = false;
  int HoverCol_ = -1, HoverRow_ = -1;
};

// Creates the dialog over the data module's stock master, places it (above)
// and shows it modally; the modal result.
int ShowScrGrpF(QWidget* owner, const TGrpThumbSource& source, const QRect& button = {});
