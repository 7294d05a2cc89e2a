#pragma once
// The list of help videos: 42 built-in titles; the addresses come from the
// owner's table "HelpVideos.txt" in the program folder (title=address lines)
// and open in the desktop's browser, http and https only.

#include <QDialog>
#include <QStringList>
#include <QUrl>
#include <functional>

class QPushButton;
class QStatusBar;
class QTableWidget;

// The 42 titles in list order.
const QStringList& HelpVideoTitles();
// The program folder's address table.
QString HelpVideoFileName();
// The 42 entries "title=address" in title order; a title the table does not
// name (or names with an empty address) has none. Lines are Shift_JIS.
QStringList HelpVideoEntries(const QString& tableFile);
// The address of an entry, when it is an http or https address with a host;
// anything else (a file, a program, a script) is no address.
QUrl HelpVideoUrl(const QString& entry);
// What choosing Title says when it has no address: where the addresses are
// read from (TableFile, or that it is missing) and what a line looks like.
QString HelpVideoMissingMsg(const QString& title, const QString& tableFile);
// The window's client height for Rows rows: the rows (each with its grid
// line) plus the status bar and frames (Rest), at most 768.
int HelpVideosClientHeight(int rowHeight, int rows, int rest);

class THelpVideosF : public QDialog {
  Q_OBJECT

 public:
  // OpenUrl opens a checked address in the browser.
  THelpVideosF(QWidget* parent, std::function<bool(const QUrl&)> openUrl);

  QTableWidget* stgHelp = nullptr;
  QStatusBar* sttBottom = nullptr;
  QPushButton* btnDo = nullptr;
  QPushButton* btnClose = nullptr;
  QStringList Entries;

  // Opens the current row's video; a row without an address beeps.
  void btnDoClick();

 private:
  std::function<bool(const QUrl&)> OpenUrl;
};
