// The recovery wizard: which remedy it offers first, the chart-settings
// reset that does nothing and counts nothing when its safety copy fails,
// five remedies in a row that all are declined, and the status marks.
#include "maintenanceui/ErrWizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/services/ServiceLinks.h"
#include "maintenance/BackupFixture.h"

namespace {

class ErrWizardTest : public BackupTest {
 protected:
  std::unique_ptr<TErrWizardF> Open(const QString& msg, bool showIgnore = true) {
    auto form = std::make_unique<TErrWizardF>(msg, showIgnore);
    form->OpenAutoRestore = [this] {
      Opened << "AutoRestore";
      return int(QDialog::Rejected);
    };
    form->OpenCdClear = [this] {
      Opened << "CdClear";
      return int(QDialog::Rejected);
    };
    return form;
  }
  QStringList Opened;
};

TEST_F(ErrWizardTest, ATableErrorMakesTheRestoreTheDefaultRemedy) {
  const struct {
    const char* Text;
    bool DbError;
  } cases[] = {{"Trading.db を開けません", true},
               {"cdsCd: フィールドがありません", true},
               {"予期しないエラー", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    auto form = Open(QString::fromUtf8(c.Text));
    EXPECT_EQ(form->btnAutoRestore->isDefault(), c.DbError);
    EXPECT_EQ(form->DbErrorL->isVisibleTo(form.get()), c.DbError);
    EXPECT_FALSE(form->SvErrorL->isVisibleTo(form.get()));
    EXPECT_FALSE(form->bSerberRetry->isEnabled());
  }
}

TEST_F(ErrWizardTest, AClientWithoutItsServerOffersTheReconnect) {
  LanMode = TLanMode::Client;
  SvDatDir = Home.Path() + "nowhere/";
  auto form = Open("Trading.db を開けません");
  EXPECT_FALSE(form->ServerOk);
  EXPECT_TRUE(form->SvErrorL->isVisibleTo(form.get()));
  EXPECT_TRUE(form->bSerberRetry->isDefault());
  EXPECT_TRUE(form->bSerberRetry->isEnabled());
  EXPECT_FALSE(form->DbErrorL->isVisibleTo(form.get()));
}

TEST_F(ErrWizardTest, TheCloseButtonAndIgnoreFollowShowIgnore) {
  auto menu = Open(QString(), false);
  EXPECT_FALSE(menu->btnIgnore->isVisibleTo(menu.get()));
  EXPECT_EQ(menu->btnClose->text(), "閉じる");
  auto stop = Open("x", true);
  EXPECT_TRUE(stop->btnIgnore->isVisibleTo(stop.get()));
  EXPECT_EQ(stop->btnClose->text(), "終　了");
}

TEST_F(ErrWizardTest, TheChartResetKeepsDefIniAndCountsOnlyWhenItRan) {
  Write(GetChtFileName("DefIni"), "[A]\r\nx=1\r\n");
  Write(GetChtFileName("UserScr"), "[B]\r\n");
  auto form = Open(QString());
  EXPECT_TRUE(form->btnChartChtClick(true));
  EXPECT_EQ(form->DoneCount, 1);
  EXPECT_TRUE(QFileInfo::exists(GetChtFileName("DefIni")));
  EXPECT_FALSE(QFileInfo::exists(GetChtFileName("UserScr")));
  EXPECT_EQ(Boxes.Shown.last(), "作業後が正常に終わりました");

  // Without DefIni.cht the safety copy fails: an error, nothing reset.
  QFile::remove(GetChtFileName("DefIni"));
  Write(GetChtFileName("UserScr"), "[B]\r\n");
  Boxes.Shown.clear();
  Boxes.Types.clear();
  EXPECT_FALSE(form->btnChartChtClick(true));
  EXPECT_EQ(form->DoneCount, 1);
  EXPECT_TRUE(QFileInfo::exists(GetChtFileName("UserScr")));
  ASSERT_EQ(Boxes.Types.size(), 2);  // the question, then the error
  EXPECT_EQ(Boxes.Types[1], mtError);
}

// The panes store what they hold and forget it before the drawings go: a
// pane that kept its drawings would write them back at its next save.
TEST_F(ErrWizardTest, TheDrawingClearEmptiesThePanesBeforeTheFiles) {
  struct TPanes : TChartPageLink {
    QStringList* Calls;
    QString Dat;
    explicit TPanes(QStringList* calls, QString dat) : Calls(calls), Dat(std::move(dat)) {}
    void SaveIniCode() override { *Calls << "save"; }
    void ClearCharts() override { *Calls << (QFileInfo::exists(Dat + "7203.lin") ? "clear" : "clear late"); }
  };
  QStringList calls;
  TPanes panes(&calls, Dat);
  SetChartPageLink(&panes);
  Write(Dat + "7203.lin", "drawing");
  Write(Dat + "7203.d0", "own simulation");
  auto form = Open(QString());
  EXPECT_TRUE(form->btnChartLinClick(true));
  SetChartPageLink(nullptr);
  EXPECT_EQ(calls, QStringList({"save", "clear"}));
  EXPECT_FALSE(QFileInfo::exists(Dat + "7203.lin"));
  EXPECT_FALSE(QFileInfo::exists(Dat + "7203.d0"));
  EXPECT_EQ(form->DoneCount, 1);
}

TEST_F(ErrWizardTest, TheChartOptionResetWritesItsDefaultsBeforeTheProgramEnds) {
  // The program ends without saving, so the reset must be on disk already.
  auto form = Open(QString());
  ASSERT_FALSE(QFileInfo::exists(GetChtFileName("DefIni")));
  EXPECT_TRUE(form->btnInitOptionClick(false));
  EXPECT_EQ(form->DoneCount, 1);
  EXPECT_TRUE(QFileInfo::exists(GetChtFileName("DefIni")));
  EXPECT_TRUE(QFileInfo::exists(GetChtFileName("UserScr")));
  EXPECT_FALSE(AppTerminating);
}

TEST_F(ErrWizardTest, FiveInARowAllDeclinedEndsNothing) {
  Write(Dat + "7203.lin", "drawing");
  const TFolderPicture before = PictureOf(Home.Path());
  auto form = Open(QString());
  Boxes.Answer = mrNo;
  form->btnRenzokuClick();
  EXPECT_EQ(form->DoneCount, 0);
  EXPECT_FALSE(AppTerminating);
  EXPECT_EQ(Boxes.Shown.size(), 4);  // the four questions; the mark clearing asks in its window
  EXPECT_EQ(Opened, QStringList{"CdClear"});
  EXPECT_EQ(PictureOf(Home.Path()), before);
}

// DefIni.cht and UserScr.cht are written when the program first saves: a
// fresh folder without them is fine; a file that is there must hold settings.
TEST_F(ErrWizardTest, TheStatusMarksWithoutTheMasters) {
  const struct {
    const char* Name;
    const char* Text;  // nullptr: no file
    const char* Mark;
  } cases[] = {{"fresh folder", nullptr, "◎"}, {"empty file", "", "×"}, {"settings", "[B]\r\ny=2\r\n", "◎"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* name : {"DefIni", "UserScr"}) {
      QFile::remove(GetChtFileName(name));
      if (c.Text) Write(GetChtFileName(name), c.Text);
    }
    auto form = Open(QString(), false);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->DefL->text().startsWith(QString::fromUtf8(c.Mark))) << form->DefL->text().toStdString();
    EXPECT_TRUE(form->UserL->text().startsWith(QString::fromUtf8(c.Mark))) << form->UserL->text().toStdString();
    EXPECT_TRUE(form->KzL->text().startsWith("×"));
  }
}

}  // namespace
