// The snapshot window on a recorded main window: the client area with its
// footer, the window put back after every capture (also a refused one), and
// the file by its extension.
#include "maintenanceui/SnapShot.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImageReader>
#include <QLineEdit>

#include "maintenance/BackupFixture.h"

namespace {

struct THost : TSnapShotHost {
  QStringList Calls;
  bool ScreenRefused = false;
  void BeginCapture(bool all) override { Calls << (all ? "Begin(all)" : "Begin(client)"); }
  void EndCapture() override { Calls << "End"; }
  QImage GrabScreen() override {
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
  EXPECT_GT(form.Picture.height(), 40);
  EXPECT_EQ(form.Picture.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(SnapShotTest, TheWholeScreenUnchangedAndARefusalReported) {
  SnapAll = true;
  TSnapShotF form(Host);
  ASSERT_TRUE(form.Capture());
  EXPECT_EQ(form.Picture.size(), QSize(80, 60));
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
  form.WriteFile(jpeg);
  EXPECT_EQ(QImageReader(jpeg).format(), "jpeg");
  EXPECT_EQ(SnapFile, jpeg);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(Boxes.Shown.isEmpty());

  const QString tiff = Home.Path() + "shot.tiff";
  form.WriteFile(tiff);
  EXPECT_FALSE(QFileInfo::exists(tiff));
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_EQ(Boxes.Shown[0], "「" + tiff + "」\r\n\r\nファイル名が不適切です(拡張子など)");
  EXPECT_EQ(SnapFile, jpeg);
}

TEST_F(SnapShotTest, AnEditorThatDoesNotStartBringsTheWindowBack) {
  TSnapShotF form(Host);
  form.chkSnapEdit->setChecked(true);
  form.SnapExeE->setText(Home.Path() + "no-such-editor --new");
  ASSERT_TRUE(form.Capture());
  form.WriteFile(Home.Path() + "shot.png");
  EXPECT_TRUE(QFileInfo::exists(Home.Path() + "shot.png"));
  ASSERT_EQ(Boxes.Shown.size(), 1);
  EXPECT_TRUE(Boxes.Shown[0].endsWith("編集用ソフト名が不適切です"));
  EXPECT_NE(form.result(), QDialog::Accepted);
}

}  // namespace
