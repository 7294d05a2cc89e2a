// Loading a stock: the price-file probe and the decision with its questions,
// registration and reads, answered by a recording environment.

#include "chartwindow/ChartLoad.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/TestSupport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "platform/ClientDataSet.h"

namespace {

// Answers the questions as told and records every call.
class TRecordingEnv : public TChartWindowEnv {
 public:
  // CdNam and CdCaption both read this field, and a registration overwrites it, so a decision that
  // asks for the name again afterwards gets the new one.
  QString Name;            // the master's name ("" unknown)
  // Left empty, it stands for a quote site that does not know the code: the registration runs and
  // the name stays empty.
  QString RegisteredName;  // the name after a registration
  // The rows use three values: 1 leads to a question the user can accept, 14 to the group index
  // notice, and 3 to the request to register the code beforehand.
  int Sijo = 1;
  TPriceFileState File = TPriceFileState::Bars;
  bool Yes = true;
  bool ReadOk = true;
  // Kept in call order, because the test compares the whole list and so checks the sequence as
  // well as the contents.
  QStringList Calls;

  bool AskYesCancel(const QString& msg) override {
    Calls << "Ask:" + msg;
    return Yes;
  }
  void ConfirmOnly(const QString& msg) override { Calls << "Confirm:" + msg; }
  void Warning(const QString& msg) override { Calls << "Warning:" + msg; }
  // Name, caption and market class lookups are not recorded, so a decision may repeat them without
  // changing the expected lists.
  QString CdNam(const QString&) override { return Name; }
  QString CdCaption(const QString& code) override { return code + "：" + Name; }
  int SijoKbn(const QString&) override { return Sijo; }
  // The state is the same for whichever file is probed; recording the extension is what shows that
  // the daily or the minute file was chosen.
  TPriceFileState ProbeFile(const QString&, const QString& ext) override {
    Calls << "Probe:" + ext;
    return File;
  }
  // The style goes into the list as its number, so chtDay gives "Delete:2" and the marker's
  // removal gives "Unlock:2".
  void DeleteFile(const QString&, TChartStyle style) override { Calls << QStringLiteral("Delete:%1").arg(int(style)); }
  void RemoveLockMarker(const QString&, TChartStyle style) override {
    Calls << QStringLiteral("Unlock:%1").arg(int(style));
  }
  void RegisterFromQuoteSite(const QString& code) override {
    Calls << "Register:" + code;
    Name = RegisteredName;
  }
  void ShowCdNam(const QString& name) override { Calls << "NamL:" + name; }
  // With ReadOk false the call is still recorded, which lets a row tell a cancelled read from one
  // that never started.
  bool ReadDaily() override {
    Calls << "ReadDaily";
    return ReadOk;
  }
  bool ReadMinute() override {
    Calls << "ReadMinute";
    return ReadOk;
  }
};

// The expected messages are compared character by character, so the line break has to be the same
// CR LF pair that the decision writes.
const QString Lf = "\r\n";
// The tail shared by the questions that offer a read. It begins with a blank line, so the text
// before it must not end in a break of its own.
const QString YesCancel = Lf + Lf + "[は い]　株価を読み込んで表示する" + Lf + "[ｷｬﾝｾﾙ]　表示を中断する";

// Each row sets the environment's answers, runs one decision for "1332" and compares the answer,
// the read flag and the recorded calls. The rows without a registered name expect no probe at all:
// the registration question or notice comes first in their lists.
TEST(ChartLoadTest, DecisionAsksRegistersAndReadsAsTheCaseWants) {
  struct {
    const char* Name;
    QString CdName, Registered;
    int Sijo;
    TPriceFileState File;
    TChartStyle Active;
    bool Yes, ReadOk;
    // In these rows 1 means the chart can be shown, 2 a cancelled repair of a damaged file, 6 a
    // cancelled read, and 7 a refusal or a notice that ends the load.
    int Answer;
    // True where a read ran and succeeded. An existing file with bars also answers 1 but leaves
    // this false, so a caller can tell the two roads to a shown chart apart.
    bool ReadDone;
    QStringList Calls;
  } const cases[] = {
      {"file with bars is shown", "極洋", "", 1, TPriceFileState::Bars, chtDay, true, true, 1, false, {"Probe:d"}},
      {"damaged file, Yes: deleted, lock marker gone, read",
       "極洋",
       "",
       1,
       TPriceFileState::Damaged,
       chtDay,
       true,
       true,
       1,
       true,
       {"Probe:d",
        "Ask:「1332：極洋」の「日足」株価ファイルが破損しています" + Lf + Lf + "株価を全期間読込ますか？" + YesCancel,
        "Delete:2", "Unlock:2", "ReadDaily"}},
      {"damaged file, Cancel: nothing shown",
       "極洋",
       "",
       1,
       TPriceFileState::Damaged,
       chtDay,
       false,
       true,
       2,
       false,
       {"Probe:d",
        "Ask:「1332：極洋」の「日足」株価ファイルが破損しています" + Lf + Lf + "株価を全期間読込ますか？" + YesCancel}},
      {"held file: told, never offered for deletion",
       "極洋",
       "",
       1,
       TPriceFileState::Held,
       chtDay,
       true,
       true,
       7,
       false,
       {"Probe:d", "Warning:「1332：極洋」の「日足」株価ファイルを開けません" + Lf +
                       "他の処理が使用中です、しばらくしてから表示してください"}},
      {"missing file, Yes: read",
       "極洋",
       "",
       1,
       TPriceFileState::Missing,
       chtDay,
       true,
       true,
       1,
       true,
       {"Probe:d", "Ask:「1332：極洋」の株価ファイルがありません" + Lf + "日足などの株価を読込ますか？" + YesCancel,
        "ReadDaily"}},
      {"missing file, read cancelled",
       "極洋",
       "",
       1,
       TPriceFileState::Missing,
       chtDay,
       true,
       false,
       6,
       false,
       {"Probe:d", "Ask:「1332：極洋」の株価ファイルがありません" + Lf + "日足などの株価を読込ますか？" + YesCancel,
        "ReadDaily"}},
      {"group index without file: told, no read",
       "食品",
       "",
       14,
       TPriceFileState::Missing,
       chtDay,
       true,
       true,
       7,
       false,
       {"Probe:d",
        "Confirm:「1332：食品」の株価ファイルがありません" + Lf + Lf + "グループ指数の作成が出来ていません"}},
      {"minute pane checks the minute file and reads minutes",
       "極洋",
       "",
       1,
       TPriceFileState::Missing,
       chtFun,
       true,
       true,
       1,
       true,
       {"Probe:f", "Ask:「1332：極洋」の株価ファイルがありません" + Lf + "分足などの株価を読込ますか？" + YesCancel,
        "ReadMinute"}},
      {"unregistered Japanese code registered and read",
       "",
       "極洋",
       1,
       TPriceFileState::Missing,
       chtDay,
       true,
       true,
       1,
       true,
       {"Ask:「1332」銘柄マスタの登録がありません" + Lf + "銘柄マスタへ簡易登録し、" + Lf +
            "日足などの株価を読込ますか？" + YesCancel,
        "Register:1332", "NamL:極洋", "ReadDaily"}},
      {"unregistered code the quote site does not know",
       "",
       "",
       1,
       TPriceFileState::Missing,
       chtDay,
       true,
       true,
       7,
       false,
       {"Ask:「1332」銘柄マスタの登録がありません" + Lf + "銘柄マスタへ簡易登録し、" + Lf +
            "日足などの株価を読込ますか？" + YesCancel,
        "Register:1332", "Warning:コード[1332]は、まだＷｅｂ登録されていません"}},
      {"unregistered code refused",
       "",
       "",
       1,
       TPriceFileState::Missing,
       chtDay,
       false,
       true,
       7,
       false,
       {"Ask:「1332」銘柄マスタの登録がありません" + Lf + "銘柄マスタへ簡易登録し、" + Lf +
        "日足などの株価を読込ますか？" + YesCancel}},
      {"unregistered code of another class",
       "",
       "",
       3,
       TPriceFileState::Missing,
       chtDay,
       true,
       true,
       7,
       false,
       {"Confirm:「1332」銘柄マスタの登録がありません" + Lf + "事前に、銘柄マスタへ登録してください"}},
  };
  // The environment is built anew for each row, so neither recorded calls nor a name set by a
  // registration reach the next one.
  for (const auto& c : cases) {
    TRecordingEnv env;
    env.Name = c.CdName;
    env.RegisteredName = c.Registered;
    env.Sijo = c.Sijo;
    env.File = c.File;
    env.Yes = c.Yes;
    env.ReadOk = c.ReadOk;
    TLoadCdArgs args;
    args.Code = "1332";
    // The active pane's style picks the file and the read: chtDay leads to "Probe:d" and
    // ReadDaily, chtFun to "Probe:f" and ReadMinute.
    args.ActiveStyle = c.Active;
    args.HasActivePane = true;
    const TLoadCdOutcome out = DecideLoadCd(args, env);
    EXPECT_EQ(out.Answer, c.Answer) << c.Name;
    EXPECT_EQ(out.ReadDone, c.ReadDone) << c.Name;
    // Comparing complete lists also catches a call too many, for example a delete after Cancel or
    // a read after a notice.
    EXPECT_EQ(env.Calls, c.Calls) << c.Name;
  }
}

// These tests probe real files below a scoped program folder instead of using the recording
// environment.
class ProbeTest : public ::testing::Test {
 protected:
  TScopedProgramFolder Home;
  // The data folder has to exist first, since the tests save the price file straight into it.
  void SetUp() override { QDir().mkpath(GetDatDir()); }
};

// One file name goes through four states in turn: absent, a table without records, a table with
// one bar, and bytes that are no table. Each step builds on the file the previous one left.
TEST_F(ProbeTest, ProbeTellsBarsEmptyDamagedMissingAndNeverWrites) {
  const QString file = GetCdFileName("1332", "d");
  EXPECT_EQ(ProbePriceFile("1332", "d"), TPriceFileState::Missing);

  TClientDataSet ds;
  // The fields are those of a real price table, so the verdict that follows comes from the lack of
  // records and not from a wrong structure.
  ds.FieldDefs() = PriceFieldDefs(false);
  ds.CreateDataSet();
  ds.SaveToFile(file);
  EXPECT_EQ(ProbePriceFile("1332", "d"), TPriceFileState::Damaged) << "opens, holds no bar";

  // The data set is still open after the save, so the bar is added to the same empty table and
  // saved over the first file.
  ds.Append();
  ds.FieldByName("Dt")->SetAsInteger(45000);
  ds.Post();
  ds.SaveToFile(file);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Read before the probe and compared after it; a probe that rewrote the file with different
  // bytes would show here.
  const QByteArray before = f.readAll();
  f.close();
  EXPECT_EQ(ProbePriceFile("1332", "d"), TPriceFileState::Bars);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before) << "the probe never writes";
  f.close();

  // Truncating removes the valid table completely, so no readable header is left in front of the
  // text.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("not a table");
  f.close();
  EXPECT_EQ(ProbePriceFile("1332", "d"), TPriceFileState::Damaged) << "refused as damaged";
}

TEST_F(ProbeTest, AFileThatCannotBeOpenedIsRetriedAndCountsAsHeld) {
  // A name that exists but cannot be read as a file stands for a file held
  // elsewhere: never damaged, never removed.
  const QString file = GetCdFileName("1332", "d");
  // A directory takes the file's name: it exists, yet opening it as a file fails on every try,
  // which tells "held" from "missing".
  ASSERT_TRUE(QDir().mkpath(file));
  int waits = 0;
  // The waiting function is passed in, so the pauses are counted without real delay. With three
  // tries the waits fall between them: try, wait, try, wait, try, and none after the last.
  EXPECT_EQ(ProbePriceFile("1332", "d", 3, [&waits](int) { ++waits; }), TPriceFileState::Held);
  EXPECT_EQ(waits, 2) << "three tries, two waits";
  EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace
