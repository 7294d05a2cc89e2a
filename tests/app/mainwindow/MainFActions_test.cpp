// The action list on the running main window: its update from the window's
// state, the job buttons, the exit actions and the page picture.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/mainwindow/ActionUpdate.h"
#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/PagePrint.h"
#include "app/navigation/WebPages.h"
#include "app/stocktree/MainTree.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "common/LoopbackServer.h"
#include "common/PdfText.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/WidgetLink.h"
#include "datastore/chartsettings/KvChartDm.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "download/broker/UpdateDownload.h"
#include "screeningui/ScrGrpF.h"
#include "trading/BandReport.h"
#include "trading/RepChild.h"

namespace {

struct TQuietServices : TMainServices {
  QStringList Calls;
  bool StartGetWeb(int kind, bool, bool) override {
    Calls << QString("GetWeb %1").arg(kind);
    return false;
  }
  bool StartFunRead(int kind, const QString& code, bool, bool) override {
    Calls << QString("FunRead %1 '%2'").arg(kind).arg(code);
    return false;
  }
  bool StartScreening(int, const QString&, bool) override { return false; }
  void OpenQA() override { Calls << "QA"; }
  void ShowProverb() override { Calls << "Proverb"; }
  void UpdateNewVersionExe() override { Calls << "UpdateNewVersion"; }
  bool OpenUrl(const QUrl& url) override {
    Calls << "Url " + url.toString();
    return true;
  }
};

// The reports' output of the test: previews and prints go into a PDF file.
struct TPdfOutput : TReportOutput {
  QString Pdf;
  int PrefZoom = -1;
  int Preview(TRepF& report) override {
    Print(report);
    return 1;
  }
  bool Print(TRepF& report) override {
    QPdfWriter writer(Pdf);
    return report.Render(writer) > 0;
  }
  void SetPrefZoom(int zoom) override { PrefZoom = zoom; }
};

// Runs the report into the PDF output and records what the window looked
// like meanwhile.
struct TPdfDialogs : TMainDialogs {
  QWidget* Window = nullptr;
  QSize SizeWhilePrinting;
  int Mode = 0;
  std::function<void()> During;
  QString Title;
  bool Footer = false;
  QSize Picture;
  void RunReport(TRepChildF& report, const QString& title, int mode) override {
    Mode = mode;
    Title = title;
    Footer = report.HasFooter();
    Picture = report.Picture().size();
    SizeWhilePrinting = Window->size();
    if (During) During();
    TMainDialogs::RunReport(report, title, mode);
  }
};

class MainFActionsTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  MainFActionsTest() {
    libDm.DataModuleCreate();
    Form = std::make_unique<TMainF>();
    Form->SetServices(&Services);
    StartWeb = 0;
    StKakugen = false;
    LastQAShow = false;
    FunStartFlg = false;
    Form->show();
    EXPECT_TRUE(WaitFor([&] { return Form->FirstShowDone(); }, 20000));
    Services.Calls.clear();
  }
  ~MainFActionsTest() override {
    if (Form) Form->close();
  }
  QAction* Act(const char* name) { return Form->Actions().Action(name); }

  TScopedProgramFolder home;
  TKvChartDmF kvChartDm;
  TLibDmF libDm;
  TQuietServices Services;
  std::unique_ptr<TMainF> Form;
};

}  // namespace

// The update follows the window's state: the LAN mode, a job set up, the
// page; the price-read button names what it would run.
TEST_F(MainFActionsTest, TheUpdateFollowsTheWindow) {
  LanMode = TLanMode::Client;
  Form->UpdateActions(true);
  EXPECT_FALSE(Act("actSaveToLAN")->isEnabled());
  EXPECT_TRUE(Act("actLoadFromLAN")->isEnabled());
  EXPECT_FALSE(Act("actSvSynchro")->isEnabled());
  LanMode = TLanMode::Server;
  Form->UpdateActions();
  EXPECT_TRUE(Act("actSaveToLAN")->isEnabled());

  JPFrom = 0;
  ThumbStyle = chtDay;
  Form->ChangePage(0);
  Form->UpdateActions(true);
  EXPECT_TRUE(Act("actGetWeb")->isEnabled());
  auto* btnGetWeb = Form->findChild<QToolButton*>("btnGetWeb");
  ASSERT_NE(btnGetWeb, nullptr);
  EXPECT_EQ(btnGetWeb->toolTip(), Act("actGetWebTh")->text());
  ASSERT_TRUE(Form->JobStart(1, 10, false));
  Form->UpdateActions();
  EXPECT_FALSE(Act("actGetWeb")->isEnabled());
  EXPECT_FALSE(Act("actGetWebTh")->isEnabled());
  Form->JobEnd();
  Form->UpdateActions();
  EXPECT_TRUE(Act("actGetWeb")->isEnabled());

  ThumbReal = 12;
  Form->UpdateActions();
  EXPECT_EQ(Act("actGetRealTh4")->text(), "サムネイルを任意< 12 分>間隔で株価更新(&E)");

  // The buttons run the page's command.
  btnGetWeb->click();
  EXPECT_EQ(Services.Calls, QStringList{"GetWeb 3"});
}

// The exit actions close the window; one forces the backup, one asks for the
// new-version step. The Q&A guide and the proverb go to their services.
TEST_F(MainFActionsTest, ExitAndGuideActions) {
  Act("actQA")->trigger();
  Act("actKakugen")->trigger();
  EXPECT_EQ(Services.Calls, (QStringList{"QA", "Proverb"}));
  Services.Calls.clear();
  AutoBackKn = 0;  // no backup unless forced
  libDm.Dirty = true;
  Act("actCheckEnd")->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_EQ(Services.Calls, QStringList{"UpdateNewVersion"});
  EXPECT_TRUE(QDir(home.Path()).entryList({"BackUp*"}, QDir::Dirs).isEmpty());

  Form = std::make_unique<TMainF>();
  Form->SetServices(&Services);
  Form->show();
  ASSERT_TRUE(WaitFor([&] { return Form->FirstShowDone(); }, 20000));
  AutoBackKn = 0;
  libDm.Dirty = true;
  Services.Calls.clear();
  Act("actDoAutoBk")->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(Services.Calls.contains("UpdateNewVersion"));
  EXPECT_FALSE(QDir(home.Path()).entryList({"BackUp*"}, QDir::Dirs).isEmpty()) << "forced";
}

// The help menu's web pages open through the desktop's opener, each time
// they are chosen.
TEST_F(MainFActionsTest, HelpMenuOpensTheWebPages) {
  Act("actWebHelp")->trigger();
  Act("actWebGroup")->trigger();
  Act("actWebHelp")->trigger();
  Act("actWebHelp")->trigger();
  const QString home = "Url " + QString::fromLatin1(HomePageUrl);
  const QString support = "Url " + QString::fromLatin1(SupportPageUrl);
  EXPECT_EQ(Services.Calls, (QStringList{home, support, home, home}));
  EXPECT_TRUE(home.startsWith("Url https://"));
}

// The version check of the help menu without the update service's address
// says what is missing and asks no server; with the loopback service it asks
// for the release file and tells what it found.
TEST_F(MainFActionsTest, TheVersionCheckNeedsTheUpdateService) {
  struct TSaid : TWidgetLink {
    TSaid() : Previous(&WidgetLink()) { SetWidgetLink(this); }
    ~TSaid() override { SetWidgetLink(Previous); }
    int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
      Messages << msg;
      return mrOk;
    }
    QStringList Messages;
    TWidgetLink* Previous;
  } said;
  TLoopbackServer server;
  server.OnPrefix("/update/", TLoopbackServer::Fixed(200, "MZ..", "Last-Modified: Wed, 12 Jun 2024 01:00:00 GMT\r\n"));
  SetUpdateServiceUrl(QString());
  const QString missing = UpdateServiceMissingMsg("現バージョンと新バージョンの確認");
  Act("actNewVer")->trigger();
  EXPECT_EQ(said.Messages, QStringList{missing});
  EXPECT_TRUE(server.Requests().empty());

  said.Messages.clear();
  SetUpdateServiceUrl(server.Url("/update"));
  NewVerExeDt = 0;
  Act("actNewVer")->trigger();
  ASSERT_FALSE(server.Requests().empty());
  EXPECT_EQ(server.Requests().front().Path, "/update/NewVersion.exe");
  ASSERT_FALSE(said.Messages.isEmpty());
  EXPECT_TRUE(said.Messages[0].startsWith("新しいバージョンが公開されています")) << said.Messages[0].toStdString();
}

// The page picture: the title of the page, the window shrunk while it is
// taken and restored afterwards, the chart panes' cursor line and value
// display off meanwhile and back afterwards.
TEST_F(MainFActionsTest, PrintPageToPdf) {
  TPdfDialogs dialogs;
  TPdfOutput output;
  QTemporaryDir dir;
  output.Pdf = dir.filePath("page.pdf");
  SetReportOutput(&output);
  dialogs.Window = Form.get();
  Form->SetDialogs(&dialogs);

  Form->ChangePage(1);
  Form->SelectCd("1332");
  TKBChartF* chart = Form->ChartWindow();
  ASSERT_NE(chart, nullptr);
  TChartA* pane = chart->GetChart(0);
  ASSERT_NE(pane, nullptr);
  const int hline = pane->GetValueHLine();
  const int dsp = pane->GetValueDsp();
  Form->resize(1200, 900);
  const QSize before = Form->size();
  int hlineDuring = -1, dspDuring = -1;
  dialogs.During = [&] {
    hlineDuring = pane->GetValueHLine();
    dspDuring = pane->GetValueDsp();
  };
  Act("actPreview")->trigger();
  EXPECT_EQ(dialogs.Mode, 2);
  EXPECT_EQ(dialogs.Title, "1332：" + GetCdNam("1332"));
  EXPECT_TRUE(dialogs.Footer);
  EXPECT_EQ(dialogs.SizeWhilePrinting, QSize(1024, 768));
  EXPECT_EQ(dialogs.Picture.width(), 1024) << "the client area's width";
  EXPECT_LT(dialogs.Picture.height(), 768);
  EXPECT_EQ(Form->size(), before);
  EXPECT_EQ(hlineDuring, 4);
  EXPECT_EQ(dspDuring, 0);
  EXPECT_EQ(pane->GetValueHLine(), hline);
  EXPECT_EQ(pane->GetValueDsp(), dsp);
  EXPECT_EQ(output.PrefZoom, 0) << "later previews end in actual size";
  // One page: the title, the picture under it and the footer.
  const QStringList pages = pdftest::Pages(output.Pdf);
  ASSERT_EQ(pages.size(), 1) << pdftest::Text(output.Pdf).toStdString();
  EXPECT_TRUE(pages[0].contains(dialogs.Title)) << pages[0].toStdString();
  EXPECT_TRUE(pdftest::NoBlanks(pages[0]).contains("印刷")) << pages[0].toStdString();
  EXPECT_TRUE(pdftest::NoBlanks(pages[0]).contains("-1-")) << pages[0].toStdString();
  const QImage sheet = pdftest::Render(output.Pdf, 1, 40);
  ASSERT_FALSE(sheet.isNull());
  int inked = 0;
  for (int y = sheet.height() / 5; y < sheet.height() / 2; ++y)
    for (int x = sheet.width() / 5; x < sheet.width() * 4 / 5; ++x)
      if (qGray(sheet.pixel(x, y)) < 240) ++inked;
  EXPECT_GT(inked, sheet.width() * sheet.height() / 50) << "the captured picture fills the sheet's upper half";

  // A small window keeps its size.
  Form->ChangePage(3);
  Form->resize(900, 700);
  Act("actPrinter")->trigger();
  EXPECT_EQ(dialogs.Mode, 3);
  EXPECT_EQ(dialogs.Title, "取引記録");
  EXPECT_FALSE(dialogs.Footer);
  EXPECT_EQ(dialogs.SizeWhilePrinting, QSize(900, 700));
  const QString page3 = pdftest::Text(output.Pdf);
  EXPECT_TRUE(page3.contains("取引記録"));
  EXPECT_FALSE(pdftest::NoBlanks(page3).contains("-1-")) << "no footer on the trading record page";
  Form->SetDialogs(nullptr);
  SetReportOutput(nullptr);
}

TEST(PagePrint, TitlesSizesAndDepth) {
  EXPECT_EQ(PrintPageTitle(0, "", ""), "サムネイル");
  EXPECT_EQ(PrintPageTitle(1, "1332", "ニッスイ"), "1332：ニッスイ");
  EXPECT_EQ(PrintPageTitle(2, "1332", "ニッスイ"), "");
  EXPECT_EQ(PrintPageTitle(3, "", ""), "取引記録");
  EXPECT_EQ(PrintPageTitle(4, "", ""), "損益計算");
  EXPECT_FALSE(PrintShrinks(1034, 778));
  EXPECT_TRUE(PrintShrinks(1035, 700));
  EXPECT_TRUE(PrintShrinks(800, 779));

  QImage grab(40, 30, QImage::Format_ARGB32);
  grab.fill(QColor(200, 100, 50));
  EXPECT_EQ(PrintPicture(grab, 0).format(), QImage::Format_Mono);
  const QImage four = PrintPicture(grab, 1);
  EXPECT_EQ(four.format(), QImage::Format_Indexed8);
  EXPECT_LE(four.colorCount(), 16);
  EXPECT_EQ(PrintPicture(grab, 2).format(), QImage::Format_Indexed8);
  EXPECT_EQ(PrintPicture(grab, 3).format(), QImage::Format_ARGB32);
}

// The Edit menu's group item opens the group window with the stocks of the
// tree's list as its thumbnail stocks (fewer than two selected).
TEST_F(MainFActionsTest, GroupItemOpensTheGroupWindowWithTheTreeList) {
  ASSERT_TRUE(LibDmF && LibDmF->cdsCd->Active());
  const int listed = static_cast<int>(Form->StockTree().TreeCdNams().size());
  QString count, caption;
  bool shown = false;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* form = qobject_cast<TScrGrpF*>(QApplication::activeModalWidget());
    if (!form || !form->isVisible()) return;
    shown = true;
    count = form->ThumbCntL->text();
    caption = form->ThumbL->text();
    form->reject();
  });
  timer.start();
  Act("actScrGrpOut")->trigger();
  timer.stop();
  ASSERT_TRUE(shown);
  EXPECT_EQ(count, QString("%1 銘柄 ").arg(listed));
  EXPECT_EQ(caption, QStringLiteral("サムネイルへ表示している銘柄を対象にグループ番号を付けます"));
}
