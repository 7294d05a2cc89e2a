// The companion download window against a loopback update service: the
// published and local descriptions, the installed markers, the success and
// failure marks, and a checksum that does not match keeping the old copy.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "common/LoopbackServer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/WidgetLink.h"
#include "datastore/files/DataFolders.h"
#include "datastore/services/DataModuleServices.h"
#include "download/broker/UpdateDownload.h"
#include "downloadui/DownLoadTool.h"
#include "platform/TextCodec.h"

namespace {

class TToolDialogs : public TWidgetLink {
 public:
  TToolDialogs() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TToolDialogs() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Messages << msg;
    return mrYes;
  }
  QStringList Messages;

 private:
  TWidgetLink* Previous;
};

QByteArray Sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

class DownLoadToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server.On("/svc/RuveloMs.exe", TLoopbackServer::Fixed(200, "companion"));
    Server.On("/svc/RuveloMs.txt", TLoopbackServer::Fixed(200, ToSjis("読込ツール 2.0\r\n変更点")));
    Server.On("/svc/MsQuorvel.xlsm", TLoopbackServer::Fixed(200, "workbook"));
    Server.On("/svc/MsQuorvel.txt", TLoopbackServer::Fixed(200, ToSjis("サンプル 1.1")));
    Server.On("/svc/SHA256SUMS.txt", [this](TLoopbackServer::TExchange& x) { x.SendAnswer(200, List); });
    List = Sha("companion") + "  RuveloMs.exe\n" + Sha(ToSjis("読込ツール 2.0\r\n変更点")) + "  RuveloMs.txt\n" +
           Sha("workbook") + "  MsQuorvel.xlsm\n" + Sha(ToSjis("サンプル 1.1")) + "  MsQuorvel.txt\n";
    SetUpdateServiceUrl(Server.Url("/svc/"));
    QDir().mkpath(GetRakutenDir());
  }
  TDownLoadToolF* Open() {
    auto* f = new TDownLoadToolF;
    f->BrokerMode = true;
    f->FormActivate();
    return f;
  }

  TSettingsGuard Saved;
  TScopedProgramFolder Home;
  TToolDialogs Dialogs;
  TLoopbackServer Server;
  QByteArray List;
};

TEST_F(DownLoadToolTest, DescriptionsAndInstalledMarkers) {
  // The companion installed without its description; no workbook.
  ASSERT_TRUE(WriteFileBytes(Home.Path() + "RuveloMs.exe", "old"));
  QPointer<TDownLoadToolF> f = Open();
  EXPECT_EQ(f->windowTitle(), "楽天ＲＳＳ読込ツール・自動売買サンプル　ダウンロード");
  EXPECT_EQ(f->ToolE->text(), Home.Path() + "RuveloMs.exe");
  EXPECT_EQ(f->AutoE->text(), GetRakutenDir() + "MsQuorvel.xlsm");
  EXPECT_EQ(Lines(f->lstRssNew), (QStringList{"読込ツール 2.0", "変更点"}));
  EXPECT_EQ(Lines(f->lstRssOld), (QStringList{"", "----- インストール済 -----"}));
  EXPECT_EQ(Lines(f->lstXLNew), QStringList{"サンプル 1.1"});
  EXPECT_EQ(Lines(f->lstXLOld), (QStringList{"", "----- 未インストール -----"}));
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull()) << "the window frees itself on close";

  // A local description is shown as it is.
  ASSERT_TRUE(WriteFileBytes(Home.Path() + "RuveloMs.txt", ToSjis("読込ツール 1.0")));
  f = Open();
  EXPECT_EQ(Lines(f->lstRssOld), QStringList{"読込ツール 1.0"});
  delete f;

  // An unreachable service leaves the published lists empty.
  SetUpdateServiceUrl("http://127.0.0.1:1/svc/");
  f = Open();
  EXPECT_EQ(f->lstRssNew->count(), 0);
  EXPECT_EQ(f->lstXLNew->count(), 0);
  delete f;
}

TEST_F(DownLoadToolTest, DownloadsShowTheirMarksAndABadChecksumKeepsTheOldFile) {
  const QString exe = Home.Path() + "RuveloMs.exe";
  ASSERT_TRUE(WriteFileBytes(exe, "old"));
  TDownLoadToolF* f = Open();
  f->btnDownloadClick(true);
  EXPECT_FALSE(f->btnToolOk->isHidden());
  EXPECT_TRUE(f->btnToolNg->isHidden());
  EXPECT_EQ(ReadFileBytes(exe), "companion");
  EXPECT_EQ(Dialogs.Messages.last(), "「楽天ＲＳＳ読込ツール」ダウンロード成功しました");

  // The published list no longer matches: the old copy stays.
  List.replace(Sha("companion"), Sha("something else"));
  f->btnDownloadClick(true);
  EXPECT_TRUE(f->btnToolOk->isHidden());
  EXPECT_FALSE(f->btnToolNg->isHidden());
  EXPECT_EQ(ReadFileBytes(exe), "companion");
  EXPECT_EQ(Dialogs.Messages.last(), "「楽天ＲＳＳ読込ツール」ダウンロード失敗しました");

  // The workbook goes under its name into the folder of the chosen file.
  const QString other = Home.Path() + "Books/";
  QDir().mkpath(other);
  ASSERT_TRUE(WriteFileBytes(other + "mine.xlsm", "x"));
  f->ChooseFile = [&](const QString& start) {
    EXPECT_EQ(start, GetRakutenDir() + "MsQuorvel.xlsm");
    return other + "mine.xlsm";
  };
  f->AutoEButtonClick();
  EXPECT_EQ(f->AutoE->text(), other + "mine.xlsm");
  f->btnDownloadClick(false);
  EXPECT_FALSE(f->btnSampleOk->isHidden());
  EXPECT_TRUE(f->btnToolNg->isHidden()) << "a new download hides the old marks";
  EXPECT_EQ(ReadFileBytes(other + "MsQuorvel.xlsm"), "workbook");
  EXPECT_EQ(ReadFileBytes(other + "MsQuorvel.txt"), ToSjis("サンプル 1.1"));
  EXPECT_EQ(ReadFileBytes(other + "mine.xlsm"), "x");
  delete f;
}

}  // namespace

namespace {

// Without an update service the window still opens; its buttons name what is
// missing as their tool tip and, clicked, say it and fetch nothing.
TEST_F(DownLoadToolTest, WithoutTheServiceTheButtonsSayWhatIsMissing) {
  SetUpdateServiceUrl(QString());
  const QString exe = Home.Path() + "RuveloMs.exe";
  ASSERT_TRUE(WriteFileBytes(exe, "old"));
  std::unique_ptr<TDownLoadToolF> f(Open());
  const QString tool = UpdateServiceMissingMsg("読込ツールのダウンロード");
  EXPECT_EQ(f->btnDlTool->toolTip(), tool);
  EXPECT_EQ(f->btnDlSample->toolTip(), UpdateServiceMissingMsg("自動売買サンプルのダウンロード"));
  f->btnDlTool->click();
  f->btnDlSample->click();
  EXPECT_EQ(Dialogs.Messages, (QStringList{tool, UpdateServiceMissingMsg("自動売買サンプルのダウンロード")}));
  for (const QPushButton* mark : {f->btnToolOk, f->btnToolNg, f->btnSampleOk, f->btnSampleNg})
    EXPECT_TRUE(mark->isHidden()) << mark->objectName().toStdString();
  EXPECT_TRUE(Server.Requests().empty());
  EXPECT_EQ(ReadFileBytes(exe), "old");
  EXPECT_FALSE(QFile::exists(f->AutoE->text()));

  // With the service set the same window's buttons carry no such tip.
  SetUpdateServiceUrl(Server.Url("/svc/"));
  std::unique_ptr<TDownLoadToolF> g(Open());
  EXPECT_TRUE(g->btnDlTool->toolTip().isEmpty());
}

}  // namespace
