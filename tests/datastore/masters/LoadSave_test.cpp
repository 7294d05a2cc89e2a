// Start-up load, layout conversion and close save of the masters, on a
// temporary program folder filled from the build's sample content. A second
// temporary folder stands for the server PC of the LAN modes.

#include "datastore/masters/LoadSave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/ChartSettingsFiles.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"
#include "platform/TextCodec.h"

namespace {

// One recorder behind every window the load and save talk to.
struct TRecorder : TMainWindowLink,
                   TChartPageLink,
                   TTradingLink,
                   TPLLink,
                   TMaintenanceLink,
                   TLibDmUi,
                   TChartSettingsFiles {
  // Links append their names here in the order they are called, the tree recorders included, so a
  // test can compare a whole save sequence with one list.
  QStringList Calls;
  QString Status;
  QString StopText;
  // The default answers refuse: a layout update is cancelled and an unreachable server aborts the
  // start. Tests that want another outcome set them before LoadAll.
  int CdUpdateAnswer = mrCancel;
  int ServerAnswer = mrAbort;
  int CdUpdateCalls = 0;

  // main window
  TDateTime CdDate = 0;
  void SetCdFileDate(TDateTime date) override {
    Calls << "Cd";
    CdDate = date;
  }
  void SetKzFileDate(TDateTime) override { Calls << "Kz"; }
  void SetStatusText(const QString& text) override { Status = text; }
  // chart page, trading, profit/loss
  void SaveIniCode() override { Calls << "ChartPage"; }
  void SaveTrading() override { Calls << "Trading"; }
  void LoadKz() override { Calls << "LoadKz"; }
  // maintenance
  int ShowCdUpdateAuto(int) override {
    ++CdUpdateCalls;
    return CdUpdateAnswer;
  }
  int ErrWizardAnswer = mrIgnore;
  QString WizardText;
  int ShowErrWizard(const QString& msg, int) override {
    WizardText = msg;
    return ErrWizardAnswer;
  }
  // dialogs
  int ServerCheckDialog(const QString& msg) override {
    Calls << "ServerDialog";
    StopText = msg;
    return ServerAnswer;
  }
  // Caption and text are joined by | so that one string shows both. The error and server dialogs
  // write the bare message to the same field, so it holds whichever came last.
  void StopBox(const QString& text, const QString& caption) override { StopText = caption + "|" + text; }
  void ErrorDialog(const QString& msg) override { StopText = msg; }
  void InfoDialog(const QString&) override {}
  void PlaySound(int) override {}
  // chart settings files
  void LoadDefChartIni() override { Calls << "LoadChart"; }
  void SaveDefChartIni() override { Calls << "SaveChart"; }
};

// Writes into the recorder's own list through a reference, which puts the tree saves in sequence
// with the other calls. The list must outlive it, so the fixture declares Rec before TreeA and
// TreeB.
struct TTreeRecorder : TIndicatorPanelLink {
  QStringList& Calls;
  QString Name;
  TTreeRecorder(QStringList& calls, QString name) : Calls(calls), Name(std::move(name)) {}
  void SaveTreeState() override { Calls << Name; }
};

class LoadSaveTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  TScopedProgramFolder Folder;
  QTemporaryDir Server;
  TRecorder Rec;
  TTreeRecorder TreeA{Rec.Calls, "TreeA"};
  TTreeRecorder TreeB{Rec.Calls, "TreeB"};
  // Takes the lengths of the waits between retries; the hook returns at once, so a test of nine
  // waits costs no time.
  std::vector<int> Waits;
  int Stops = 0;
  // Created at the end of SetUp and destroyed at the start of TearDown, so the links and hooks are
  // in place for its whole life.
  std::unique_ptr<TLibDmF> Dm;

  void SetUp() override {
    AppTerminating = false;
    FirstRun = false;
    ErrState = 0;
    SetMainWindowLink(&Rec);
    SetChartPageLink(&Rec);
    SetTradingLink(&Rec);
    SetPLLink(&Rec);
    SetMaintenanceLink(&Rec);
    SetLibDmUi(&Rec);
    SetChartSettingsFiles(&Rec);
    SetIndicatorPanelLinks(&TreeA, &TreeB);
    SetRetryWait([this](int ms) { Waits.push_back(ms); });
    SetWriteIniHook([this] { Rec.Calls << "Ini"; });
    SetTerminateRequest([this] { ++Stops; });
    Dm = std::make_unique<TLibDmF>();
  }

  void TearDown() override {
    Dm.reset();
    SetMainWindowLink(nullptr);
    SetChartPageLink(nullptr);
    SetTradingLink(nullptr);
    SetPLLink(nullptr);
    SetMaintenanceLink(nullptr);
    SetLibDmUi(nullptr);
    SetChartSettingsFiles(nullptr);
    SetIndicatorPanelLinks(nullptr, nullptr);
    SetRetryWait({});
    SetWriteIniHook({});
    SetTerminateRequest({});
    AppTerminating = false;
  }

  QString Dat(const QString& name) const { return Folder.Path() + "Dat/" + name; }
  QString Sv(const QString& name) const { return Server.path() + "/" + name; }

  // The server PC's data folder with the four masters of the sample.
  void MakeServer() {
    for (const char* f : {"Cd.db", "Tr.db", "Kz.db", "Trading.db"})
      ASSERT_TRUE(CopyFile_(SampleSourceFolder() + f, Sv(f), false));
    SvDatDir = Server.path() + "/";
  }
  // A local Dat folder with the masters that a client keeps.
  void MakeLocal() {
    QDir().mkpath(Folder.Path() + "Dat");
    for (const char* f : {"Cd.db", "Tr.db"}) ASSERT_TRUE(CopyFile_(SampleSourceFolder() + f, Dat(f), false));
  }

  // A small table of its own layout written to Path.
  static void WriteTable(const QString& path, const TFieldDefs& defs, const QList<QStringList>& rows) {
    TClientDataSet ds;
    ds.FieldDefs() = defs;
    ds.CreateDataSet();
    for (const QStringList& r : rows) {
      ds.Append();
      // Values come in as text whatever the field type, in the order of defs, so "0" fills an
      // integer field too; a short row leaves the remaining fields unset.
      for (int i = 0; i < r.size(); ++i) ds.Fields(i)->SetAsString(r[i]);
      ds.Post();
    }
    ds.SaveToFile(path);
  }

  QStringList LogsContaining(const QString& text) const {
    QStringList hits;
    // The log is spread over ten files, 0 to 9, and an entry may be in any of them. The result has
    // one name per file that contains the text, however often it occurs there.
    for (int n = 0; n < 10; ++n) {
      QFile f(ErrorLogName(n));
      if (f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text)) hits << ErrorLogName(n);
      // Logs are Shift_JIS; the marker text is ASCII either way.
    }
    return hits;
  }
};

TEST_F(LoadSaveTest, FreshFolderStartsFromTheSampleAndASecondStartCopiesNothing) {
  LoadAll();
  EXPECT_TRUE(FirstRun);
  EXPECT_TRUE(ChartIniLoaded);
  EXPECT_EQ(Rec.Calls.first(), "LoadChart");
  for (const char* f : {"Tr.db", "Cd.db", "Trading.db", "Kz.db", "TrendLine"}) EXPECT_TRUE(QFile::exists(Dat(f))) << f;
  for (const QString& code : SampleCodes())
    for (const char* ext : {"f", "d", "w", "m", "cht"})
      EXPECT_TRUE(QFile::exists(GetCdFileName(code, ext))) << code.toStdString() << "." << ext;
  EXPECT_TRUE(Dm->cdsCd->Active());
  EXPECT_EQ(Dm->cdsCd->IndexFieldNames(), "Kn;Gs;Cd");
  EXPECT_TRUE(Dm->cdsCd_->Active());
  EXPECT_TRUE(Dm->cdsKz->Active());
  EXPECT_TRUE(Dm->cdsTr->Active());
  EXPECT_EQ(Dm->cdsTrading->FileName(), Dat("Trading.db"));
  EXPECT_FALSE(Dm->CdDirty || Dm->KzDirty || Dm->TrDirty);
  EXPECT_TRUE(Waits.empty());

  // The template is a valid, empty drawing file.
  TClientDataSet lin;
  lin.LoadFromFile(Dat("TrendLine"));
  EXPECT_EQ(lin.RecordCount(), 0);
  EXPECT_EQ(lin.DataLayout(), LinFieldDefs());

  // Second start: nothing is copied again.
  const QByteArray cd = ReadFileBytes(Dat("Cd.db"));
  // A price file of the sample is taken away as a marker: a second installation would bring it
  // back.
  ASSERT_TRUE(QFile::remove(GetCdFileName("1332", "w")));
  // With two false arguments CdsOpen closes the masters, which lets the same module go through
  // another start.
  Dm->CdsOpen(false, false);
  EXPECT_FALSE(Dm->cdsCd->Active());
  LoadAll();
  EXPECT_FALSE(FirstRun);
  EXPECT_FALSE(QFile::exists(GetCdFileName("1332", "w")));
  EXPECT_EQ(ReadFileBytes(Dat("Cd.db")), cd);
  EXPECT_TRUE(Dm->cdsCd->Active());
}

// Empty files are what copies that failed on a full disk once left: they
// are installed again instead of stopping every later start.
TEST_F(LoadSaveTest, EmptyLeftoversOfAFailedFirstStartAreInstalledAgain) {
  ASSERT_TRUE(QDir().mkpath(Folder.Path() + "Dat"));
  ASSERT_TRUE(QDir().mkpath(Folder.Path() + "Sample"));
  // All four masters, one price file and two sample files exist but hold no bytes, so a check for
  // existence alone would take them as installed.
  for (const char* f :
       {"Dat/Tr.db", "Dat/Cd.db", "Dat/Trading.db", "Dat/Kz.db", "Dat/1332.d", "Sample/Cd.db", "Sample/Kz.db"})
    ASSERT_TRUE(WriteFileBytes(Folder.Path() + f, ""));
  LoadAll();
  EXPECT_FALSE(AppTerminating);
  EXPECT_EQ(ErrState, 0);
  EXPECT_TRUE(FirstRun);
  for (const char* f : {"Tr.db", "Cd.db", "Trading.db", "Kz.db", "1332.d"}) EXPECT_GT(QFileInfo(Dat(f)).size(), 0) << f;
  EXPECT_EQ(ReadFileBytes(Folder.Path() + "Sample/Cd.db"), ReadFileBytes(SampleSourceFolder() + "Cd.db"));
  EXPECT_TRUE(Dm->cdsCd->Active());
  EXPECT_GT(Dm->cdsCd->RecordCount(), 4);
}

// A first start on a full disk says which file could not be written and
// why (not "not found"), and stops: nothing is left running that would keep
// the program from closing. The disk is a small file system of its own over
// the program folder where the test may mount one; elsewhere every write
// beyond 64 KB fails, as on a full disk.
TEST_F(LoadSaveTest, AFirstStartOnAFullDiskSaysWhichFileAndWhyAndStops) {
  const QByteArray folder = QFile::encodeName(Folder.Path());
  // A variable set to 1 skips the mount, because && stops there; otherwise a 1 MB tmpfs is tried,
  // and if that is refused, for example for lack of privilege, the file size limit takes its
  // place.
  const bool mounted = qgetenv("RUVELO_TEST_NO_MOUNT") != "1" &&
                       ::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") == 0;
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  void (*oldHandler)(int) = SIG_DFL;
  if (!mounted) {
    // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that the program can report.
    oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops, to 65536 bytes; the hard limit stays, so the old value can be set
    // again without privilege.
    const rlimit small{64 * 1024, saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  LoadAll();
  // The disk or the limit is restored before any check, so that reporting a failure is not itself
  // cut short. MNT_DETACH takes the mount away even if a file on it is still open.
  if (mounted) {
    ::umount2(folder.constData(), MNT_DETACH);
  } else {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_TRUE(AppTerminating);
  EXPECT_GE(Stops, 1);
  EXPECT_TRUE(Rec.StopText.contains(QStringLiteral("インストールに失敗しました"))) << Rec.StopText.toStdString();
  EXPECT_TRUE(Rec.StopText.contains(QStringLiteral("を保存できません"))) << Rec.StopText.toStdString();
  EXPECT_TRUE(Rec.StopText.contains(Folder.Path())) << "the file is named";
  // The lack of space is named only on the real small disk; the file size limit fails with a
  // different system error.
  if (mounted) EXPECT_TRUE(Rec.StopText.contains(QStringLiteral("空き領域"))) << Rec.StopText.toStdString();
}

// A damaged stock master shows the recovery wizard with the error, which
// names the file; closing it stops the start without a second box. Without a
// wizard the stop box names the file and the step. The log holds both.
TEST_F(LoadSaveTest, DamagedStockMasterShowsTheWizardOrTheStopBox) {
  // A sound start first installs the files, and the masters are closed before Cd.db is damaged; cd
  // keeps its good bytes for the repair after each round.
  LoadAll();
  Dm->CdsOpen(false, false);
  const QByteArray cd = ReadFileBytes(Dat("Cd.db"));
  QByteArray flipped = cd;
  // Flipping a single bit in the middle keeps the size the same, so the damage shows only in the
  // content.
  flipped[cd.size() / 2] = char(flipped[cd.size() / 2] ^ 0x20);
  struct TCase {
    const char* Name;
    std::function<void()> Damage;
  };
  const TCase cases[] = {
      {"cut", [&] { WriteFileBytes(Dat("Cd.db"), cd.left(cd.size() - 100)); }},
      {"one byte changed", [&] { WriteFileBytes(Dat("Cd.db"), flipped); }},
      {"folder in its place",
       [&] {
         QFile::remove(Dat("Cd.db"));
         QDir().mkpath(Dat("Cd.db"));
       }},
  };
  // mrNone stands for a program without a wizard, and then the stop box has to appear; mrCancel is
  // a user closing the wizard.
  for (const int wizardAnswer : {mrCancel, mrNone}) {
    Rec.ErrWizardAnswer = wizardAnswer;
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (wizardAnswer == mrNone ? " without wizard" : " wizard"));
      c.Damage();
      // Each round ends with the program told to stop, so the flag, the counter and both texts are
      // cleared before the next start.
      AppTerminating = false;
      Stops = 0;
      Rec.StopText.clear();
      Rec.WizardText.clear();
      LoadAll();
      EXPECT_TRUE(AppTerminating);
      EXPECT_GE(Stops, 1);
      EXPECT_TRUE(Rec.WizardText.contains(Dat("Cd.db"))) << Rec.WizardText.toStdString();
      if (wizardAnswer == mrNone) {
        EXPECT_TRUE(Rec.StopText.startsWith("継続出来ないエラー|ErrNo：120, ")) << Rec.StopText.toStdString();
        EXPECT_TRUE(Rec.StopText.contains(Dat("Cd.db"))) << Rec.StopText.toStdString();
        EXPECT_TRUE(Rec.StopText.endsWith("継続出来ないので、強制終了します"));
      } else {
        EXPECT_EQ(Rec.StopText, QString()) << "the wizard was the user's box";
      }
      QString logs;
      for (int n = 0; n <= 9; ++n) logs += FromSjis(ReadFileBytes(ErrorLogName(n)));
      EXPECT_TRUE(logs.contains("ErrNo：120, ")) << logs.toStdString();
      EXPECT_TRUE(logs.contains("ErrRtn: CdsOpen, ErrNo: 20"));
      EXPECT_TRUE(logs.contains("継続出来ないので、強制終了します"));
      // Removes the folder of the third case; in the other two Cd.db is a file and rmdir leaves it
      // alone, after which the good bytes overwrite it.
      QDir().rmdir(Dat("Cd.db"));
      WriteFileBytes(Dat("Cd.db"), cd);
    }
  }
}

// Only a real old version converts the group-index codes (and deletes their
// price files); a damaged version deletes nothing.
TEST_F(LoadSaveTest, AnImpossibleVersionDeletesNothing) {
  MakeLocal();
  // Both values are lower than 15.50, the old version with which a start deletes these same three
  // files in the test on renaming the group-index codes, so a plain less-than comparison would
  // delete them here as well.
  for (const Currency ver : {Currency(0), Currency(-1)}) {
    for (const char* f : {"01.d", "0A.w", "0B.m"}) ASSERT_TRUE(WriteFileBytes(Dat(f), "x"));
    Ver = ver;
    LoadAll();
    for (const char* f : {"01.d", "0A.w", "0B.m"}) EXPECT_TRUE(QFile::exists(Dat(f))) << f << " " << ver.ToDouble();
    Dm->CdsOpen(false, false);
  }
}

// The first copy removes the temporary files of saves killed midway; a
// second copy, which may be looking at the first one's saves in progress,
// removes none, and its close writes nothing.
TEST_F(LoadSaveTest, LeftOverTemporaryFilesAndTheSecondCopy) {
  ASSERT_TRUE(QDir().mkpath(Folder.Path() + "Dat"));
  const QString tmp = Dat(".Cd.db.Ab12Cd.tmp");
  ASSERT_TRUE(WriteFileBytes(tmp, QByteArray(5000, 't')));
  SetSecondCopy(true);
  LoadAll();
  EXPECT_TRUE(QFile::exists(tmp));
  Rec.Calls.clear();
  // Set by hand, so that an ordinary close would have something to write and the empty call list
  // means the save was skipped.
  Dm->CdDirty = true;
  SaveAll();
  EXPECT_TRUE(Rec.Calls.isEmpty()) << Rec.Calls.join(",").toStdString();
  // Turned back before the next start, which has to act as the first copy and clear the temporary
  // file away.
  SetSecondCopy(false);

  Dm->CdsOpen(false, false);
  LoadAll();
  EXPECT_FALSE(QFile::exists(tmp));
}

TEST_F(LoadSaveTest, EachLanModeOpensEveryMasterFromItsFolder) {
  struct TCase {
    int Mode;
    bool CdLocal, TrLocal, KzLocal, TradingLocal;
  };
  // Mode 2 takes all four masters from the server, and modes 0 and 1 take all from the local
  // folder. Mode 3 is split: stock master and trade kinds are local, accounts and trades come from
  // the server.
  const TCase cases[] = {{0, true, true, true, true},
                         {1, true, true, true, true},
                         {2, false, false, false, false},
                         {3, true, true, false, false}};
  MakeServer();
  MakeLocal();
  const QString sv = SvDatDir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mode);
    LanMode = LanModeFromInt(c.Mode);
    SvDatDir = sv;
    LoadAll();
    EXPECT_FALSE(AppTerminating);
    auto where = [&](bool local, const char* f) { return local ? Dat(f) : Sv(f); };
    EXPECT_EQ(Dm->cdsCd->FileName(), where(c.CdLocal, "Cd.db"));
    EXPECT_EQ(Dm->cdsTr->FileName(), where(c.TrLocal, "Tr.db"));
    EXPECT_EQ(Dm->cdsKz->FileName(), where(c.KzLocal, "Kz.db"));
    EXPECT_EQ(Dm->cdsTrading->FileName(), where(c.TradingLocal, "Trading.db"));
    EXPECT_TRUE(Dm->cdsCd->Active() && Dm->cdsTr->Active() && Dm->cdsKz->Active());
    Dm->CdsOpen(false, false);
  }
  // Only a client that is not a LAN client (mode 2) writes the template anew.
  EXPECT_TRUE(QFile::exists(Sv("TrendLine")));
}

TEST_F(LoadSaveTest, ThePollRemembersTheDataFolderStockMasterTime) {
  // The LAN poll compares the data folder's Cd.db with the remembered time;
  // a price client opens its local copy, but must remember the server's
  // time, or every poll would see a change and reload the master.
  MakeServer();
  MakeLocal();
  const QDateTime serverTime(QDate(2024, 5, 1), QTime(9, 0));
  const auto stamp = [&] {
    QFile f(Sv("Cd.db"));
    // Qt sets a file's time only while the file is open.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(serverTime, QFileDevice::FileModificationTime));
  };
  stamp();
  LanMode = TLanMode::PriceClient;
  LoadAll();
  ASSERT_EQ(Dm->cdsCd->FileName(), Dat("Cd.db"));
  EXPECT_EQ(Rec.CdDate, GetFileDate(Sv("Cd.db")));
  EXPECT_NE(Rec.CdDate, GetFileDate(Dat("Cd.db")));

  // Zeroed before each further call, so the expected time can only come from that call and not
  // from the start.
  Rec.CdDate = 0;
  EXPECT_TRUE(LoadCdsCd());
  EXPECT_EQ(Rec.CdDate, GetFileDate(Sv("Cd.db")));

  ASSERT_TRUE(LocateCd("1332"));
  Dm->cdsCd->Edit();
  Dm->cdsCd->FieldByName("Nam")->SetAsString("変更");
  Dm->cdsCd->Post();
  Rec.CdDate = 0;
  // Saving works on the master opened from the local folder, yet the time passed on is again the
  // server's.
  EXPECT_TRUE(SaveCdsCd(false, true, false, false, false));
  EXPECT_EQ(Rec.CdDate, GetFileDate(Sv("Cd.db")));
}

TEST_F(LoadSaveTest, ClientWithAnotherServerLayoutStopsWithTheStructureMessage) {
  MakeServer();
  MakeLocal();
  WriteTable(Sv("Cd.db"), {{"Cd", TFieldType::ftString, 10}, {"Nam", TFieldType::ftString, 50}}, {{"1332", "x"}});
  LanMode = TLanMode::Client;
  LoadAll();
  EXPECT_TRUE(AppTerminating);
  EXPECT_EQ(Stops, 1);
  EXPECT_TRUE(Rec.StopText.startsWith(
      "継続出来ないエラー|ErrNo：29, 「Cd.db」サーバーとクライアントのファイル構造が異なります"))
      << Rec.StopText.toStdString();
  EXPECT_TRUE(Rec.StopText.endsWith("継続出来ないので、強制終了します"));
  EXPECT_EQ(Rec.CdUpdateCalls, 0);  // a client never converts
}

TEST_F(LoadSaveTest, UnreachableServerRetryStartsStandalone) {
  MakeLocal();
  LanMode = TLanMode::Client;
  SvDatDir = Folder.Path() + "NoServer/";
  Rec.ServerAnswer = mrRetry;
  LoadAll();
  // Retry goes on without the server: the mode changes to standalone and the accounts, which a
  // client reads from the server, are opened locally.
  EXPECT_EQ(LanMode, TLanMode::Standalone);
  EXPECT_TRUE(Rec.StopText.contains("*** 起動出来ません ***"));
  EXPECT_EQ(Dm->cdsKz->FileName(), Dat("Kz.db"));

  Dm->CdsOpen(false, false);
  // The retry changed the mode, so it is set to Client again for the abort answer, which stops the
  // program with the stock master closed.
  LanMode = TLanMode::Client;
  Rec.ServerAnswer = mrAbort;
  LoadAll();
  EXPECT_TRUE(AppTerminating);
  EXPECT_FALSE(Dm->cdsCd->Active());
}

TEST_F(LoadSaveTest, AFailingOpenIsTriedTenTimesAndLoggedOnce) {
  MakeServer();
  MakeLocal();
  LanMode = TLanMode::Server;
  QDir().mkpath(Folder.Path() + "Dat");
  ASSERT_TRUE(WriteFileBytes(Dat("Kz.db"), "not a table"));
  // Caught by hand and not with EXPECT_THROW, because the message has to be read: it carries the
  // number of tries.
  try {
    LoadAll();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains("Cnt= 10, ")) << e.Message().toStdString();
  }
  // Ten tries have nine pauses between them, 300 ms each, and no pause follows the last.
  EXPECT_EQ(Waits, std::vector<int>(9, 300));
  EXPECT_EQ(LogsContaining("Cnt= 10, ").size(), 1);
  EXPECT_TRUE(LogsContaining("Cnt= 9, ").isEmpty());
  EXPECT_TRUE(LogsContaining("LoadAll-LibDmF.CdsOpen").size() == 1);
}

TEST_F(LoadSaveTest, CancelledCodeMasterUpdateFailsTheStartWithStep21) {
  MakeLocal();
  // Replaces the master by one with two fields, so the start asks for an update, which the
  // recorder cancels by default.
  WriteTable(Dat("Cd.db"), {{"Cd", TFieldType::ftString, 10}, {"Nam", TFieldType::ftString, 50}}, {{"1332", "x"}});
  const QByteArray before = ReadFileBytes(Dat("Cd.db"));
  try {
    LoadAll();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains("コンバートに失敗しました")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("エラー番号[ 21 ]"));
  }
  // Each of the ten tries runs into the layout difference and asks again, and ErrState ends at the
  // same number.
  EXPECT_EQ(Rec.CdUpdateCalls, 10);
  EXPECT_EQ(ErrState, 10);
  EXPECT_EQ(ReadFileBytes(Dat("Cd.db")), before);
}

TEST_F(LoadSaveTest, OldSettingsRenameTheGroupIndexCodes) {
  MakeLocal();
  {
    TClientDataSet cd;
    cd.LoadFromFile(Dat("Cd.db"));
    for (const char* code : {"01", "0A"}) {
      cd.Append();
      cd.FieldByName("Cd")->SetAsString(code);
      cd.Post();
    }
    cd.SaveToFile(Dat("Cd.db"));
  }
  // Three price files of group-index codes that have to go, and 1332.d, the file of an ordinary
  // stock, which has to stay.
  for (const char* f : {"01.d", "0A.w", "0B.m", "1332.d"}) ASSERT_TRUE(WriteFileBytes(Dat(f), "x"));
  Ver = Currency(15.50);
  LoadAll();
  // The leading 0 of the code becomes an underscore: 01 turns into _1 and 0A into _A.
  EXPECT_TRUE(LocateCd("_1"));
  EXPECT_TRUE(LocateCd("_A"));
  EXPECT_FALSE(LocateCd("01"));
  for (const char* f : {"01.d", "0A.w", "0B.m"}) EXPECT_FALSE(QFile::exists(Dat(f))) << f;
  EXPECT_TRUE(QFile::exists(Dat("1332.d")));
  EXPECT_EQ(Ver, IniVersion);  // the settings are of the current version from now on
}

class ConversionTest : public LoadSaveTest {
 protected:
  void SetUp() override {
    LoadSaveTest::SetUp();
    QDir().mkpath(Folder.Path() + "Sample");
    QDir().mkpath(Folder.Path() + "Dat");
    ASSERT_TRUE(CopyFile_(SampleSourceFolder() + "Kz.db", Folder.Path() + "Sample/Kz.db", false));
    // The account master of an older layout: no Ks, and one field the new
    // layout does not know.
    WriteTable(Dat("Kz.db"),
               {{"kz", TFieldType::ftString, 1},
                {"Nam", TFieldType::ftString, 20},
                {"Yt", TFieldType::ftInteger, 0},
                {"Old", TFieldType::ftString, 5}},
               {{"0", "全口座", "0", "a"}, {"1", "一般", "1", "b"}, {"2", "特定", "2", "c"}});
  }
};

TEST_F(ConversionTest, ConversionKeepsEveryRowAndLeavesNewFieldsEmpty) {
  // Starts as true, so the false expected below has to come from the call.
  bool updated = true;
  // The old field kz and the new Kz match without regard to case, so its values carry over; Old is
  // dropped and Ks starts out null.
  ASSERT_TRUE(Dm->CheckAndConv(*Dm->cdsKz, updated));
  EXPECT_FALSE(updated);
  EXPECT_FALSE(Dm->cdsKz->Active());
  EXPECT_EQ(Dm->cdsKz->FileName(), Dat("Kz.db"));
  TClientDataSet kz;
  kz.LoadFromFile(Dat("Kz.db"));
  EXPECT_EQ(kz.DataLayout(), KzFieldDefs());
  ASSERT_EQ(kz.RecordCount(), 3);
  // The last row is checked because a copy that stopped early or shifted by one would show there.
  kz.Last();
  EXPECT_EQ(kz.FieldByName("Kz")->AsString(), "2");
  EXPECT_EQ(kz.FieldByName("Nam")->AsString(), "特定");
  EXPECT_EQ(kz.FieldByName("Yt")->AsInteger(), 2);
  EXPECT_TRUE(kz.FieldByName("Ks")->IsNull());
  EXPECT_TRUE(QFile::exists(Folder.Path() + "Sample/Kz.db"));
  EXPECT_EQ(ReadFileBytes(Folder.Path() + "Sample/Kz.db"), ReadFileBytes(SampleSourceFolder() + "Kz.db"));
}

TEST_F(ConversionTest, AConversionFailingMidwayLeavesTheOriginalUntouched) {
  const QByteArray before = ReadFileBytes(Dat("Kz.db"));
  int posts = 0;
  // The hook throws at the second of three posts, so the conversion breaks off with part of the
  // rows copied.
  Dm->cdsKz->AfterPost = [&posts](TClientDataSet&) {
    if (++posts == 2) throw Exception("disk full");
  };
  bool updated = false;
  EXPECT_THROW(Dm->CheckAndConv(*Dm->cdsKz, updated), Exception);
  EXPECT_EQ(ReadFileBytes(Dat("Kz.db")), before);
  EXPECT_FALSE(Dm->cdsKz->Active());
  EXPECT_FALSE(Dm->cdsTemp->Active());
  const QStringList rest = QDir(Folder.Path() + "Dat").entryList(QDir::Files);
  EXPECT_EQ(rest, QStringList{"Kz.db"});  // no half-written file left beside it
}

TEST_F(LoadSaveTest, SaveAllSavesInOrder) {
  LoadAll();
  Rec.Calls.clear();
  ASSERT_TRUE(LocateCd("1332"));
  Dm->cdsCd->Edit();
  Dm->cdsCd->FieldByName("Nam")->SetAsString("変更");
  Dm->cdsCd->Post();
  // Changing an account as well raises KzDirty, so both masters have something to save; their
  // entries Cd and Kz in the list come from the file times passed on.
  Dm->cdsKz->First();
  Dm->cdsKz->Edit();
  Dm->cdsKz->FieldByName("Tk")->SetAsString("x");
  Dm->cdsKz->Post();
  SaveAll();
  // Tree states and chart settings come first and the settings file last, after both masters and
  // the trades.
  EXPECT_EQ(Rec.Calls, (QStringList{"TreeA", "TreeB", "SaveChart", "Cd", "ChartPage", "Trading", "Kz", "Ini"}));
  EXPECT_FALSE(Dm->CdDirty || Dm->KzDirty);
  // A separate dataset reads the file, so the change is seen on disk and not just in the module's
  // memory.
  TClientDataSet cd;
  cd.LoadFromFile(Dat("Cd.db"));
  ASSERT_TRUE(cd.Locate("Cd", "1332"));
  EXPECT_EQ(cd.FieldByName("Nam")->AsString(), "変更");
}

TEST_F(LoadSaveTest, ServerSaveFlagsNewPricesAndTheClientReloadTakesTheNews) {
  LanMode = TLanMode::Server;
  LoadAll();
  ASSERT_TRUE(LocateCd("1332"));
  Dm->cdsCd->Edit();
  Dm->cdsCd->FieldByName("Nam")->SetAsString("変更");
  Dm->cdsCd->Post();
  // A LAN save writes without Force.
  EXPECT_TRUE(SaveCdsCd(false, true, false, false, false));
  EXPECT_FALSE(Dm->CdDirty);
  TClientDataSet cd;
  cd.LoadFromFile(Dat("Cd.db"));
  ASSERT_TRUE(cd.Locate("Cd", "0000"));
  // The save in server mode puts 1 into N225 of the control row, and JPX4 stays empty with these
  // arguments.
  EXPECT_EQ(cd.FieldByName("N225")->AsString(), "1");
  EXPECT_EQ(cd.FieldByName("JPX4")->AsString(), "");

  EXPECT_TRUE(LoadCdsCd());
  EXPECT_EQ(Rec.Status, "・・・　他ＰＣの「株価情報」を読込中　・・・");
  ASSERT_TRUE(LocateCtrlRow());
  // Reading the news clears the mark in memory, and that must not raise CdDirty, or the reload
  // would look like an edit that needs saving.
  EXPECT_EQ(Dm->cdsCd->FieldByName("N225")->AsString(), "");
  EXPECT_FALSE(Dm->CdDirty);

  // Standalone without Force: kept in memory, still reported as changed.
  LanMode = TLanMode::Standalone;
  ASSERT_TRUE(LocateCd("1332"));
  Dm->cdsCd->Edit();
  Dm->cdsCd->FieldByName("Nam")->SetAsString("再変更");
  Dm->cdsCd->Post();
  const QByteArray onDisk = ReadFileBytes(Dat("Cd.db"));
  // The same arguments as for the server above, but in this mode they write nothing, so the flag
  // has to stay up for a later save.
  EXPECT_TRUE(SaveCdsCd(false, true, false, false, false));
  EXPECT_TRUE(Dm->CdDirty);
  EXPECT_EQ(ReadFileBytes(Dat("Cd.db")), onDisk);
}

TEST(LoadSaveMenus, MinuteIntervalMenuAndCandleKinds) {
  const auto items = FunCountMenuItems(7);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items[0], (TFunCountItem{"１ (&1)", 0, 1, true}));
  // Access keys run from 1 to 9 and go on with letters: index 4 has 5, index 9 has A, index 14 has
  // F and index 17 has I. The last two entries take Y and Z, and the 7 passed in shows up in the
  // caption of index 18.
  EXPECT_EQ(items[4].Caption, "分 (&5)");
  EXPECT_EQ(items[9].Caption, "10 (&A)");
  EXPECT_EQ(items[14].Caption, "時 (&F)");
  EXPECT_EQ(items[16].Caption, "3h (&H)");
  EXPECT_EQ(items[17], (TFunCountItem{"半日 (&I)", 17, -99, true}));
  EXPECT_EQ(items[18], (TFunCountItem{"任意 7 分 (&Y)", -1, 0, true}));
  EXPECT_EQ(items[19], (TFunCountItem{" 〃　設定 (&Z)", 99, 0, false}));
  EXPECT_EQ(CandleKindList().size(), 10);
  EXPECT_EQ(CandleKindList().last(), "逆ｳｵｯﾁ");
}

}  // namespace
