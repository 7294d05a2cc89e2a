// The minute-data maintenance: the blocks by trading day and by session
// (a futures night session belongs to the next day), the delete up to a
// block's end, the pack that removes every duplicate, the merge that adds
// only missing minutes, and the names of the copies.
#include "maintenance/FunMaintenance.h"

#include "PriceFilesFixture.h"
#include "download/MinuteReply.h"

namespace {

// Writes small minute files through the fixture, runs one maintenance function on them and checks
// its return value, then the rows read back where a file was changed. Blocks come newest first, so
// the first one ends at the last minute of the file, and the End of a block is the limit handed to
// the delete. Block listing, delete and merge work on a data set that Open has filled, while the
// pack takes only a path. A changed data set is closed before its file is read back.
const int Mon = DayOf(2024, 3, 4), Tue = Mon + 1, Wed = Mon + 2;

class FunMaintenanceTest : public PriceFilesTest {
 protected:
  // The minute file of Code opened as the tools open it.
  void Open(TClientDataSet& cds, const QString& code) {
    // A failed ASSERT leaves only this helper, not the test that called it, and it compiles only
    // because the helper returns void.
    ASSERT_TRUE(Dm->MakeCds(code, QStringLiteral("f"), &cds, true, false));
  }
  static std::vector<int> Counts(const std::vector<TFunBlock>& blocks) {
    std::vector<int> out;
    for (const TFunBlock& b : blocks) out.push_back(b.Count);
    return out;
  }
};

TEST_F(FunMaintenanceTest, BlocksByTradingDayOrBySession) {
  const QString stock = QStringLiteral("7203"), futures = QStringLiteral("16112018");
  Write(stock, "f",
        {{MinuteOf(Mon, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Mon, 13, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Tue, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Wed, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Wed, 9, 1), 1, 1, 1, 1, 1}});
  Write(futures, "f",
        {{MinuteOf(Mon, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Mon, 18, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Tue, 1, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Tue, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Tue, 14, 0), 1, 1, 1, 1, 1}});
  // Gyo picks the unit: 0 the trading day, 1 the session, and 2 here stands for other values,
  // which give one block. For the futures by day, Monday 18:00 and Tuesday 1:00, 9:00 and 14:00
  // make the 4, and Monday 9:00 is left alone. By session the same rows split into Tuesday's day,
  // the night and Monday's day. A futures day is not cut at noon as a stock day is.
  const struct {
    const char* Name;
    QString Code;
    int Gyo;
    std::vector<int> Counts;
    double NewestEnd;
  } cases[] = {
      {"stock by day", stock, 0, {2, 1, 2}, MinuteOf(Wed, 9, 1)},
      {"stock by session: morning and afternoon apart", stock, 1, {2, 1, 1, 1}, MinuteOf(Wed, 9, 1)},
      {"futures by day: the night joins the next day", futures, 0, {4, 1}, MinuteOf(Tue, 14, 0)},
      {"futures by session", futures, 1, {2, 2, 1}, MinuteOf(Tue, 14, 0)},
      {"any other unit: one block", stock, 2, {5}, MinuteOf(Wed, 9, 1)},
  };
  for (const auto& c : cases) {
    TClientDataSet cds;
    Open(cds, c.Code);
    const auto blocks = FunBlocks(cds, c.Code, c.Gyo);
    EXPECT_EQ(Counts(blocks), c.Counts) << c.Name;
    // Must stop the test here, because the next line reads the first block.
    ASSERT_FALSE(blocks.empty()) << c.Name;
    EXPECT_EQ(MinuteKey(blocks[0].End), MinuteKey(c.NewestEnd)) << c.Name;
    Dm->CloseCds(&cds);
  }
  TClientDataSet cds;
  Open(cds, stock);
  EXPECT_EQ(FunBlocks(cds, stock, 1, 3).size(), 3u) << "at most the rows of the list";
  // The start is the minute passed in, not the first minute of the block. The span therefore runs
  // from Monday, while the count of 2 is that of Wednesday's block alone.
  EXPECT_EQ(FunBlockText(MinuteOf(Mon, 9, 0), FunBlocks(cds, stock, 0)[0]),
            QStringLiteral("　　　自：2024/03/04 09:00　～　至：2024/03/06 09:01　( 2 Records)"));
  Dm->CloseCds(&cds);
}

TEST_F(FunMaintenanceTest, DeleteUpToTheMiddleDayLeavesTheNewest) {
  const QString code = QStringLiteral("7203");
  Write(code, "f",
        {{MinuteOf(Mon, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Tue, 9, 0), 1, 1, 1, 1, 1},
         {MinuteOf(Tue, 9, 5), 1, 1, 1, 1, 1},
         {MinuteOf(Wed, 9, 0), 1, 1, 1, 1, 1}});
  TClientDataSet cds;
  Open(cds, code);
  const auto blocks = FunBlocks(cds, code, 0);
  ASSERT_EQ(blocks.size(), 3u);
  // The limit is inclusive: the middle block ends on Tuesday at 9:05, so that row goes together
  // with Tuesday 9:00 and Monday 9:00.
  EXPECT_EQ(DeleteFunUpTo(cds, blocks[1].End), 3);
  cds.Close();
  const auto rows = Read(code, "f");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(MinuteKey(rows[0].Dt), MinuteKey(MinuteOf(Wed, 9, 0)));
}

TEST_F(FunMaintenanceTest, PackRemovesEveryDuplicateAndKeepsACopy) {
  const QString code = QStringLiteral("7203");
  Write(code, "f",
        {{MinuteOf(Mon, 9, 0), 10, 10, 10, 10, 1},
         {MinuteOf(Mon, 9, 0), 20, 20, 20, 20, 2},
         {MinuteOf(Mon, 9, 0), 30, 30, 30, 30, 3},
         {MinuteOf(Mon, 9, 1), 40, 40, 40, 40, 4},
         {MinuteOf(Mon, 9, 1), 50, 50, 50, 50, 5},
         {MinuteOf(Mon, 9, 2), 60, 60, 60, 60, 6}});
  const QByteArray before = ReadFileBytes(Path(code, "f"));
  // The result is the number of rows removed: two of the three at 9:00 and one of the two at 9:01.
  EXPECT_EQ(PackFunFile(Path(code, "f")), 3);
  const auto rows = Read(code, "f");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(MinuteKey(rows[0].Dt), MinuteKey(MinuteOf(Mon, 9, 0)));
  EXPECT_EQ(MinuteKey(rows[1].Dt), MinuteKey(MinuteOf(Mon, 9, 1)));
  EXPECT_EQ(ReadFileBytes(FunBakName(Path(code, "f"))), before);
  // Only Dt, St, Hi, Lo, Ed and Dk are carried over.
  TClientDataSet ds;
  ds.LoadFromFile(Path(code, "f"));
  EXPECT_EQ(PriceField(ds, TPriceField::Ch)->AsCurrency(), Currency(0));
  // A second pack finds one row per minute and reports 0, which differs from the -1 for a file
  // that does not exist.
  EXPECT_EQ(PackFunFile(Path(code, "f")), 0);
  EXPECT_EQ(PackFunFile(Path(QStringLiteral("9999"), "f")), -1) << "no file, no copy, nothing done";
}

TEST_F(FunMaintenanceTest, MergeAddsOnlyMissingMinutes) {
  const QString code = QStringLiteral("7203");
  Write(code, "f", {{MinuteOf(Mon, 9, 0), 10, 10, 10, 10, 1}, {MinuteOf(Mon, 9, 1), 11, 11, 11, 11, 1}});
  Write(QStringLiteral("OTHER"), "f",
        {{MinuteOf(Mon, 9, 1), 99, 99, 99, 99, 9}, {MinuteOf(Mon, 9, 2), 12, 12, 12, 12, 1}});
  TClientDataSet cds;
  Open(cds, code);
  EXPECT_EQ(MergeFunFile(cds, Path(code, "f")), 0) << "a merge of the file itself";
  // Of the two minutes offered, 9:01 is already present and only 9:02 is added.
  EXPECT_EQ(MergeFunFile(cds, Path(QStringLiteral("OTHER"), "f")), 1);
  cds.Close();
  const auto rows = Read(code, "f");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[1].Ed, 11) << "a minute of both keeps the file's own values";
  EXPECT_DOUBLE_EQ(rows[2].Ed, 12);
}

TEST_F(FunMaintenanceTest, CopyNames) {
  const QString path = Path(QStringLiteral("7203"), "f");
  EXPECT_EQ(FunBakName(path), path + QStringLiteral("-Bak"));
  EXPECT_EQ(FunExtDataName(path, false, Mon), GetExtDataDir() + QStringLiteral("7203.f"));
  // The day enters the name only when the flag is true; the line above passes the same day and
  // gets a name without it.
  EXPECT_EQ(FunExtDataName(path, true, Mon), GetExtDataDir() + QStringLiteral("7203.f-20240304"));
}

}  // namespace
