#pragma once
// "画面のスナップ･ショット": captures the whole screen, or the main window's
// client area with a footer line, into an image file (JPEG, GIF, PNG or BMP
// by the extension) that an editor may open, or onto the clipboard.
//
// The main window hands its picture steps in through TSnapShotHost, so this
// window knows nothing of it and a test drives it with a recorder.

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

class TSnapShotHost {
 public:
  virtual ~TSnapShotHost() = default;
  // Before the capture: the chart panes without their cursor lines, and
  // without All the main window without its menu, border and status bars;
  // the window to capture on top. EndCapture puts everything back.
  virtual void BeginCapture(bool all) = 0;
  virtual void EndCapture() = 0;
  // The whole screen (null when the system refuses it); the main window's
  // client area.
  virtual QImage GrabScreen() = 0;
  virtual QImage GrabClient() = 0;
  // The footer's left text (maker and address) and right text (product and
  // version).
  virtual QString FooterLeft() const = 0;
  virtual QString FooterRight() const = 0;
};

class TSnapShotF : public QDialog {
  Q_OBJECT

 public:
  explicit TSnapShotF(TSnapShotHost& host, QWidget* parent = nullptr);

  // The window's modal run. A button ends the modal loop first, so the
  // window is out of the way (and never hidden while modal, which would
  // leave the main window deaf to the mouse); its work then runs, and where
  // the user must correct something the window comes back with its message.
  int Run();

  // Captures and puts the picture on the clipboard (true when it did).
  bool Capture();
  // The two buttons.
  void btnClipClick();
  void btnFileClick();
  // The file part of btnFileClick once a name was chosen: true when done,
  // false when the window comes back (Message says why).
  bool WriteFile(const QString& fileName);

  // The save dialog; tests answer it. An empty answer is a cancel.
  std::function<QString(const QString& start)> AskFileName;
  // The editor's start (program, arguments); true when it started.
  std::function<bool(const QString& program, const QStringList& args)> StartEditor;

  QImage Picture;
  // The message the window shows when it comes back; empty for none.
  QString Message;

  QRadioButton* rdoSnapAllT = nullptr;
  QRadioButton* rdoSnapAllF = nullptr;
  QSlider* trcSnapJQuality = nullptr;
  QLabel* QualityL = nullptr;
  QCheckBox* chkSnapEdit = nullptr;
  QLineEdit* SnapExeE = nullptr;
  QPushButton* btnFile = nullptr;
  QPushButton* btnClip = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  enum class TWork { None, File, Clip };
  // The file output after the modal loop: true when the window closes.
  bool FileWork();

  TSnapShotHost& Host_;
  TWork Work_ = TWork::None;
  bool FocusExe_ = false;
};

// The filter of the save dialog.
QString SnapFileFilter();

int ShowSnapShot(TSnapShotHost& host);
