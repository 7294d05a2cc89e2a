// The download summary and its reset.

#include "download/DownloadRecords.h"

#include <gtest/gtest.h>

namespace {

// Gives the fields values other than their defaults, so one that InitGetKB leaves alone shows up
// in the comparison. A field added to TGetKB needs a value here too, or the test cannot notice
// that it was not reset.
TGetKB Dirty() {
  TGetKB r;
  r.Ret = -99;
  r.PageCnt = 3;
  r.ReadDt = 45000.5;
  r.Cd = QStringLiteral("7203");
  r.Kind = 9;
  r.StF = r.StD = r.StW = r.StM = Currency(1);
  r.HiD = r.LoM = r.EdF0 = r.EdD0 = r.EdW = r.EdM0 = r.DkF = r.DkD0 = r.DkW0 = r.DkM = Currency(2);
  r.Sb = Currency(3.5);
  r.FirstDt = 36220;
  r.EndDt = 45000;
  r.Jika = r.Hako = r.TanG = r.MinM = r.Hait = r.Hai1 = r.PER = r.PBR = r.ROE = Currency(4);
  r.KzW = r.UzW = r.KzHW = r.UzHW = r.SbHW = r.KzHM = r.UzHM = r.SbHM = Currency(5);
  r.Up = 45001;
  r.Tm = QStringLiteral("15:00");
  r.Kn = r.Sj = r.Gs = r.Kesn = r.Txt = r.Nam = QStringLiteral("x");
  return r;
}

}  // namespace

// Kind and code differ from Dirty's 9 and 7203 in each case, so they must come from the arguments.
TEST(InitGetKB, ClearsEveryFieldAndKeepsKindAndCode) {
  struct TCase {
    const char* Name;
    uint8_t Kind;
    QString Code;
  };
  const TCase cases[] = {
      {"price read of a stock", 4, QStringLiteral("1332")},
      {"quote page kind without code", 7, QString()},
      {"group index", 4, QStringLiteral("G001")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGetKB r = Dirty();
    InitGetKB(r, c.Kind, c.Code);
    // A default record with just these two fields set is the whole expected result.
    TGetKB want;
    want.Kind = c.Kind;
    want.Cd = c.Code;
    EXPECT_EQ(r, want);
    EXPECT_EQ(r.Ret, 0);  // the main thread marks the code as not read
  }
}
