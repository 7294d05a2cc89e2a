// The snapshot window on a recorded main window: the client area with its
// footer, the window put back after every capture (also a refused one), and
// the file by its extension.
#include "maintenanceui/SnapShot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "components/ModalCloser.h"
#include "maintenance/BackupFixture.h"

namespace {

// Drives the snapshot window against a host that records its calls and hands out flat images of
// known size and colour, so a test can tell by pixels and call order which grab was used. Capture
// brackets one grab between BeginCapture and EndCapture and leaves the result in Picture, which
// WriteFile then saves under a name chosen by the test. SnapAll, SnapEdit and SnapFile live
// outside the form, so a test sets those it depends on before building one. The last two tests run
// the whole modal path through ShowSnapShot, with their handlers queued beforehand.
struct THost : TSnapShotHost {
  QStringList Calls;
  bool ScreenRefused = false;
  void BeginCapture(bool all) override { Calls << (all ? "Begin(all)" : "Begin(client)"); }
  void EndCapture() override { Calls << "End"; }
  QImage GrabScreen() override {
    // A null image plays the refused grab; BeginCapture and EndCapture are still recorded as
    // usual.
    if (ScreenRefused) return {};
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
  }
  QImage GrabClient() override {
    QImage image(70, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    return image;
  }
  QString FooterLeft() const override { return "maker"; }
  QString FooterRight() const override { return "Ruvelo Ver 1.00"; }
};

class SnapShotTest : public BackupTest {
 protected:
  // Starts every test with the editor setting off, so only the test that checks chkSnapEdit itself
  // goes on to start an editor.
  void SetUp() override {
    BackupTest::SetUp();
    SnapEdit = false;
  }
  THost Host;
};

TEST_F(SnapShotTest, TheClientAreaGetsItsFooterAndTheWindowComesBack) {
  SnapAll = false;
  TSnapShotF form(Host);
  ASSERT_TRUE(form.Capture());
  EXPECT_EQ(Host.Calls, QStringList({"Begin(client)", "End"}));
  EXPECT_EQ(form.Picture.width(), 70);
  // The client image is 70 x 40, so any height above 40 is the footer's; the green pixel at (10,
  // 10) shows that the client area still begins at the top.
  EXPECT_GT(form.Picture.height(), 40);
  EXPECT_EQ(form.Picture.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(SnapShotTest, TheWholeScreenUnchangedAndARefusalReported) {
  SnapAll = true;
  TSnapShotF form(Host);
  ASSERT_TRUE(form.Capture());
  EXPECT_EQ(form.Picture.size(), QSize(80, 60));
  // The same form captures twice; without the clear, Calls would also hold the first Begin and
  // End.
  Host.Calls.clear();
  Host.ScreenRefused = true;
  EXPECT_FALSE(form.Capture());
  EXPECT_EQ(Host.Calls, QStringList({"Begin(all)", "End"}));
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_TRUE(Boxes.Shown[0].startsWith("スナップショットに失敗しました"));
}

TEST_F(SnapShotTest, TheFileByItsExtension) {
  TSnapShotF form(Host);
  ASSERT_TRUE(form.Capture());
  const QString jpeg = Home.Path() + "shot.JPEG";
  EXPECT_TRUE(form.WriteFile(jpeg));
  EXPECT_EQ(QImageReader(jpeg).format(), "jpeg");
  EXPECT_EQ(SnapFile, jpeg);
  EXPECT_TRUE(form.Message.isEmpty());

  const QString tiff = Home.Path() + "shot.tiff";
  EXPECT_FALSE(form.WriteFile(tiff));
  EXPECT_FALSE(QFileInfo::exists(tiff));
  EXPECT_EQ(form.Message, "「" + tiff + "」\r\n\r\nファイル名が不適切です(拡張子など)");
  // A refused name does not replace the last file written, so SnapFile still names the JPEG.
  EXPECT_EQ(SnapFile, jpeg);
}

// The editor's setting: the picture is written whatever becomes of it, and
// an editor that cannot start brings the window back with a plain message.
TEST_F(SnapShotTest, TheEditorAfterThePictureIsWritten) {
  struct TCase {
    const char* Name;
    const char* Exe;
    bool Starts;
    bool Done;
    const char* Says;  // the message's end; empty: none
  } cases[] = {
      {"the desktop's opener", "xdg-open", true, true, ""},
      {"an editor with its own arguments", "gimp --new", true, true, ""},
      {"no editor named", "  ", false, false, "編集用ソフト名が入力されていません"},
      {"an editor that does not start", "no-such-editor --new", false, false, "編集用ソフト名が不適切です"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSnapShotF form(Host);
    QStringList started;
    // Takes the launcher's place, so no process runs, and keeps the command as one string: "gimp
    // --new" must end up as "gimp --new" followed by the picture's path.
    form.StartEditor = [&](const QString& program, const QStringList& args) {
      started << program + " " + args.join(' ');
      return c.Starts;
    };
    form.chkSnapEdit->setChecked(true);
    form.SnapExeE->setText(QString::fromUtf8(c.Exe));
    ASSERT_TRUE(form.Capture());
    const QString file = Home.Path() + "shot.png";
    // Each case writes the same name, so an earlier case's picture must go first or the existence
    // check below would prove nothing.
    QFile::remove(file);
    EXPECT_EQ(form.WriteFile(file), c.Done);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(SnapFile, file);
    if (*c.Says) {
      EXPECT_TRUE(form.Message.contains(QString::fromUtf8(c.Says))) << form.Message.toStdString();
      EXPECT_TRUE(form.Message.endsWith("（画像は「" + file + "」に保存しました）")) << form.Message.toStdString();
    } else {
      EXPECT_TRUE(form.Message.isEmpty());
      ASSERT_EQ(started.size(), 1);
      EXPECT_TRUE(started[0].endsWith(" " + file));
    }
  }
}

// Through the real window: the save dialog cancelled brings the window back
// (never hidden while modal), and once it is closed another window takes
// the mouse again.
TEST_F(SnapShotTest, ACancelledSaveLeavesNoWindowDeafToTheMouse) {
  SnapAll = false;
  QWidget main;
  auto* button = new QPushButton(QStringLiteral("押す"), &main);
  main.resize(200, 100);
  main.show();
  QApplication::setActiveWindow(&main);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

  QStringList seen;
  int asked = 0;
  // ShowSnapShot blocks until the window closes, so the handler is queued before the call and runs
  // while the window is modal.
  OnNextModal([&](QDialog* dlg) {
    auto* form = qobject_cast<TSnapShotF*>(dlg);
    ASSERT_NE(form, nullptr);
    // An empty name stands for the cancelled dialog; visibility is noted at the moment the name is
    // asked for.
    form->AskFileName = [&asked, &seen, form](const QString&) {
      ++asked;
      seen << QString("asked, window shown=%1").arg(form->isVisible());
      return QString();
    };
    // Back after the cancel: then closed with its own button.
    OnNextModal([&seen](QDialog* again) {
      seen << QString("back: %1").arg(again->objectName());
      QTest::mouseClick(again->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(form->btnFile, Qt::LeftButton);
  });
  ShowSnapShot(Host);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(seen, QStringList({"asked, window shown=0", "back: SnapShotF"}));
  // One Begin and End pair: coming back after the cancel does not capture again.
  EXPECT_EQ(Host.Calls, QStringList({"Begin(client)", "End"}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The click reaches the button only if no modal window still blocks the main one.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// A message of the window comes with the window, above it.
TEST_F(SnapShotTest, AWrongNameComesBackWithItsMessageAboveTheWindow) {
  SnapAll = false;
  SetWidgetLink(PreviousBoxes);  // the real boxes
  // Differs from the empty string that a box without a parent would give, so a box that never
  // appeared can be told apart.
  QString boxParent = QStringLiteral("<none>");
  bool formShown = false;
  QString boxText;
  OnNextModal([&](QDialog* dlg) {
    auto* form = qobject_cast<TSnapShotF*>(dlg);
    ASSERT_NE(form, nullptr);
    form->AskFileName = [this](const QString&) { return Home.Path() + "shot.tiff"; };
    // Queued before btnFile is clicked, because the refused name brings up the message box during
    // that click.
    OnNextModal([&](QDialog* box) {
      boxParent = box->parentWidget() ? box->parentWidget()->objectName() : QString();
      formShown = box->parentWidget() && box->parentWidget()->isVisible();
      boxText = box->findChild<QLabel*>("qt_msgbox_label") ? box->findChild<QLabel*>("qt_msgbox_label")->text() : "";
      box->findChild<QPushButton*>("OK")->click();
      // After OK the next modal is the snapshot window again; rejecting it lets ShowSnapShot
      // return.
      OnNextModal([](QDialog* again) { again->reject(); });
    });
    form->btnFile->click();
  });
  ShowSnapShot(Host);
  // Puts the fixture's recording boxes back before the checks, since the real ones were linked
  // only for this run.
  SetWidgetLink(&Boxes);
  EXPECT_EQ(boxParent, "SnapShotF");
  EXPECT_TRUE(formShown) << "the window is back under its message";
  EXPECT_TRUE(boxText.endsWith("ファイル名が不適切です(拡張子など)")) << boxText.toStdString();
}

}  // namespace
