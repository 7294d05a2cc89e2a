// The score files of the minute scan: the key layout the reader cuts by
// bytes, the header and at most twenty rows, Shift_JIS with CR LF, and the
// file replaced whole in ExtData.

#include "signals/optimiser/ScoreFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/TestSupport.h"
#include "platform/TextCodec.h"
#include "signals/optimiser/OptimiserScore.h"

namespace {

// A worker line with CorrD2..CorrR4 = 0.1..0.6 and the row number in its
// statistics.
QString Line(int row) {
  return QStringLiteral("%1,15,52.00,-1.00,0.00,0.00,4,5.00,2,-1.00,-2.00,-3.00,19,"
                        "0.10,0.20,0.30,0.40,0.50,0.60,0.05,%2.00,1.25,0.50,%1.00")
      .arg(row)
      .arg(row + 10);
}

TEST(ScoreFile, TheKeyReadsBackByItsBytes) {
  for (int niya : {0, 1}) {
    const QByteArray key = ToSjis(ScoreFileKey(QDate(2024, 5, 1), niya, 7));
    EXPECT_EQ(key.mid(0, 10), QByteArray("2024/05/01"));
    EXPECT_EQ(FromSjis(key.mid(11, 2)), niya ? QStringLiteral("夜") : QStringLiteral("日"));
    EXPECT_EQ(key.mid(14, 2), QByteArray("07"));
  }
  EXPECT_EQ(ScoreFileKey(QDate(2024, 5, 1), 0, 1), QStringLiteral("2024/05/01 日(01)"));
}

TEST(ScoreFile, HeaderAndAtMostTwentyRows) {
  QStringList lines;
  for (int r = 1; r <= 25; ++r) lines << Line(r);
  const QStringList out = ScoreFileLines(lines, 3, QDate(2024, 5, 1), 1);
  ASSERT_EQ(out.size(), 21);
  EXPECT_EQ(out[0], QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade"));
  EXPECT_EQ(out[1], QStringLiteral("2024/05/01 夜(01), 0.20, 0.05, 11.00, 1.25, 0.50, 1.00, "));
  EXPECT_EQ(out[20].left(16), QStringLiteral("2024/05/01 夜(20)"));
  // The key correlation by the kind: 14 is CorrR4.
  EXPECT_TRUE(ScoreFileLines({Line(1)}, 14, QDate(2024, 5, 1), 0)[1].contains(QStringLiteral("日(01), 0.60,")));
  EXPECT_EQ(ScoreFileLines({}, 13, QDate(2024, 5, 1), 0).size(), 1);
  EXPECT_EQ(ScoreFileBytes({QStringLiteral("日"), QStringLiteral("a")}), ToSjis(QStringLiteral("日")) + "\r\na\r\n");
}

TEST(ScoreFile, WritesTheDayOrNightFileWhole) {
  TScopedProgramFolder home;
  const QStringList day = ScoreFileLines({Line(1)}, 13, QDate(2024, 5, 1), 0);
  ASSERT_TRUE(WriteScoreFile(0, day));
  ASSERT_TRUE(WriteScoreFile(1, ScoreFileLines({Line(1), Line(2)}, 13, QDate(2024, 5, 1), 1)));
  QFile ni(CorrFileName(0)), ya(CorrFileName(1));
  ASSERT_TRUE(ni.open(QIODevice::ReadOnly));
  ASSERT_TRUE(ya.open(QIODevice::ReadOnly));
  EXPECT_EQ(ni.readAll(), ScoreFileBytes(day));
  EXPECT_EQ(ya.readAll().count("\r\n"), 3);
  // A second write replaces the file.
  ni.close();
  ASSERT_TRUE(WriteScoreFile(0, {QStringLiteral("x")}));
  ASSERT_TRUE(ni.open(QIODevice::ReadOnly));
  EXPECT_EQ(ni.readAll(), QByteArray("x\r\n"));
}

}  // namespace
