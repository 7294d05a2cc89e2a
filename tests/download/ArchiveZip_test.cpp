// The day's zip unpacked in memory: only the day's CSV entry by its plain
// name, bounded, checksum checked; anything else gives nothing.
#include "download/ArchiveZip.h"

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "platform/TextCodec.h"

namespace {

TEST(ArchiveZip, OnlyTheDaysEntryWhole) {
  // Repeated lines make the entry long enough that half a zip or a few flipped bytes cannot pass
  // for the whole text.
  const QByteArray csv = ArchiveLine("2024/03/06", "7203", 3000, 3050, 2990, 3020, 12000).repeated(200);
  const QByteArray good = MakeZip({{"readme.txt", "x"}, {"T240306.csv", csv}});
  // The first match of the name is in the entry's local header, since the zip's central directory
  // comes last. The name has 11 bytes, so an offset of 25 starts the damage 14 bytes past its end.
  QByteArray corrupt = good;
  // Bytes flipped in the CSV entry's deflated data, just after its local header.
  const qsizetype at = corrupt.indexOf("T240306.csv") + 25;
  for (qsizetype i = at; i < at + 8; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5a);
  const struct {
    const char* Name;
    QByteArray Zip;
    bool Ok;
  } cases[] = {
      {"the day's entry", good, true},
      {"the name in another case", MakeZip({{"t240306.CSV", csv}}), true},
      {"an entry in a folder", MakeZip({{"sub/T240306.csv", csv}}), false},
      {"a folder climbing out", MakeZip({{"../T240306.csv", csv}}), false},
      {"a backslash folder", MakeZip({{"a\\T240306.csv", csv}}), false},
      {"another day's entry", MakeZip({{"T240305.csv", csv}}), false},
      {"damaged data", corrupt, false},
      {"cut short", good.left(good.size() / 2), false},
      {"not a zip", QByteArray("<html>hello</html>"), false},
      {"empty", QByteArray(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts with old content so that a refused zip must clear it; a caller can then never mistake
    // an earlier day's text for this one.
    QByteArray out = "old";
    QString why;
    EXPECT_EQ(UnpackArchiveCsv(c.Zip, QStringLiteral("T240306.csv"), out, &why), c.Ok) << why.toStdString();
    EXPECT_EQ(out, c.Ok ? csv : QByteArray()) << "all or nothing";
    EXPECT_EQ(why.isEmpty(), c.Ok);
  }
}

// The entry is one byte over MaxArchiveEntryBytes, the smallest size that must fail. The reason
// has to mention the size, which tells this refusal from a damaged or missing entry.
TEST(ArchiveZip, EntryBeyondTheLimitIsRefused) {
  // Zeros deflate to almost nothing: a small zip that unpacks beyond 64 MB.
  const QByteArray big(MaxArchiveEntryBytes + 1, '0');
  QByteArray out;
  QString why;
  EXPECT_FALSE(UnpackArchiveCsv(MakeZip({{"T240306.csv", big}}), QStringLiteral("T240306.csv"), out, &why));
  EXPECT_TRUE(out.isEmpty());
  EXPECT_TRUE(why.contains(QStringLiteral("large"))) << why.toStdString();
}

// A missing day is recognised from the body alone, with the Japanese text found in either
// encoding. A real zip must not match, or a good day would be passed over.
TEST(ArchiveZip, MissingDayAnswers) {
  const struct {
    const char* Name;
    QByteArray Body;
    bool Missing;
  } cases[] = {
      {"not found page", "<html><h1>404 Not Found</h1></html>", true},
      {"no file, UTF-8", QStringLiteral("<p>ファイルなし</p>").toUtf8(), true},
      {"no file, Shift_JIS", ToSjis(QStringLiteral("<p>ファイルなし</p>")), true},
      {"a zip", MakeZip({{"T240306.csv", "a,b\r\n"}}), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ArchiveBodyMissing(c.Body), c.Missing) << c.Name;
}

}  // namespace
