// The profit/loss statements computed by the engine, written to PDF and
// read back: which account and stock pairs print, their footers and pages,
// the grand total, foreign lines, the twelve months, and every amount equal
// to the engine's.

#include "trading/RepPL.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <map>

#include "common/PdfText.h"
#include "components/numbers/NumberFormat.h"
#include "platform/ClientDataSet.h"

namespace {

struct TPdfPrinter : TReportOutput {
  QString Pdf;
  int Preview(TRepF& report) override { return Print(report) ? 1 : 1; }
  bool Print(TRepF& report) override {
    QPdfWriter writer(Pdf);
    return report.Render(writer) > 0;
  }
};

int D(int y, int m, int d) { return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(y, m, d))); }

TPLLine L(const char* kz, int dt, int den, char tr, const char* cd, int su, long long mny, long long te = 0) {
  TPLLine l;
  l.Kz = QString::fromLatin1(kz);
  l.Dt = dt;
  l.Den = den;
  l.Gyo = 1;
  l.Tr = QChar(tr);
  l.Cd = QString::fromLatin1(cd);
  l.Su = su;
  l.Mny = Currency(mny);
  l.Te = Currency(te);
  l.Sum = Currency(tr == '1' ? mny + te : mny - te);
  return l;
}

TPLInput Input(std::vector<TPLLine> lines) {
  TPLInput in;
  in.Lines = std::move(lines);
  in.Accounts = {{"1", QStringLiteral("みなと証券"), 0, {}, {}},
                 {"2", QStringLiteral("こだま証券"), 0, {}, {}},
                 {"3", QStringLiteral("米国口座"), 2, QStringLiteral("USD"), Currency(150)}};
  in.Start = D(2024, 1, 1);
  in.End = D(2024, 12, 31);
  in.Today = D(2025, 6, 1);
  in.Closes.LastClose = [](const QString&, int) { return Currency(); };
  in.Closes.MasterClose = [](const QString&) { return Currency(); };
  in.Closes.CdNam = [](const QString& cd) { return cd; };
  return in;
}

TPLMeiNames Names() {
  TPLMeiNames n;
  n.KzNam = [](const QString& kz) {
    return kz == "1" ? QString("みなと証券") : kz == "2" ? QString("こだま証券") : QString("米国口座");
  };
  n.KzTk = [](const QString& kz) { return kz == "3" ? QString("USD") : QString(); };
  n.CdNam = [](const QString& cd) { return "銘柄" + cd; };
  n.TrNam = [](QChar tr) { return tr == '1' ? QString("現買") : QString("現売"); };
  return n;
}

class RepPLTest : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TPdfPrinter Out;
  RepPLTest() {
    Out.Pdf = Dir.filePath("pl.pdf");
    SetReportOutput(&Out);
  }
  ~RepPLTest() override { SetReportOutput(nullptr); }
  QStringList Statement(const TPLResult& r, bool profitOnly) {
    TClientDataSet rows;
    FillPLMeiDataSet(r, Names(), profitOnly, rows);
    TRepPLMeiF report(Names());
    report.HedR->Caption = PLRepPeriod(D(2024, 1, 1), D(2024, 12, 31));
    const int answer = report.RunReport("計算明細書", 3, {}, &rows);
    if (rows.IsEmpty()) return {};
    EXPECT_EQ(answer, 3);
    return pdftest::Pages(Out.Pdf);
  }
};

// The engine's sums per account and stock, as the footers print them.
struct TPairSums {
  Currency Joto, Syutoku, JtTesu, Rieki;
};
std::map<std::pair<QString, QString>, TPairSums> PairSums(const TPLResult& r) {
  std::map<std::pair<QString, QString>, TPairSums> out;
  for (const TPLDayRow& d : r.Day) {
    TPairSums& s = out[{d.Kz, d.Cd}];
    s.Joto += d.Joto;
    s.Syutoku += d.Syutoku;
    s.JtTesu += d.JtTesu;
    s.Rieki += d.Rieki;
  }
  return out;
}

// The two domestic accounts: 7203 with a profit in March and only a buy in
// the last month, 6758 only bought, and 7203 again in the second account.
std::vector<TPLLine> TwoAccounts() {
  return {L("1", D(2024, 2, 1), 1, '1', "7203", 1000, 1000000, 500),
          L("1", D(2024, 3, 1), 2, '2', "7203", 400, 480000, 300),
          L("1", D(2024, 12, 2), 3, '1', "7203", 100, 110000, 100),
          L("1", D(2024, 4, 1), 4, '1', "6758", 100, 1300000, 800),
          L("2", D(2024, 5, 1), 5, '1', "7203", 200, 220000, 200),
          L("2", D(2024, 6, 3), 6, '2', "7203", 200, 200000, 200)};
}

}  // namespace

// With "損益銘柄" a pair prints when any of its rows has a profit, also when
// the last month has none and when the stock is in two accounts; a pair
// with purchases only stays out. Each account has its pages, footers with
// the engine's sums, and the grand total follows.
TEST_F(RepPLTest, ProfitPairsOfTwoAccounts) {
  const TPLResult r = CalcProfitLoss(Input(TwoAccounts()));
  ASSERT_EQ(r.Stop, TPLStop::None);
  const QStringList pages = Statement(r, true);
  ASSERT_EQ(pages.size(), 2) << "one page per account";
  EXPECT_TRUE(pages[0].contains("みなと証券") && !pages[0].contains("こだま証券"));
  EXPECT_TRUE(pages[1].contains("こだま証券"));
  const QString all = pages.join("\n");
  const QString squeezed = pdftest::NoBlanks(all);
  EXPECT_FALSE(all.contains("6758")) << "bought only: not printed";
  EXPECT_EQ(squeezed.count("銘柄計"), 2);
  EXPECT_EQ(squeezed.count("口座計"), 2);
  EXPECT_TRUE(pdftest::NoBlanks(pages[1]).contains("総合計")) << "more than one account";
  // The fonts draw the full-width tilde as the wave dash.
  EXPECT_TRUE(QString(squeezed).replace(QChar(0x301C), QChar(0xFF5E)).contains("2024/1/1～2024/12/31"));
  for (const char* cap : {"コード", "約定日", "(1)譲渡収入", "(4)取得費", "(5)譲渡手数", "(9)確定利益"})
    EXPECT_TRUE(squeezed.contains(QString::fromUtf8(cap))) << cap;

  const auto sums = PairSums(r);
  Currency grand[4];
  for (const auto& [key, s] : sums) {
    if (key.second == "6758") continue;
    const int page = key.first == "1" ? 0 : 1;
    for (Currency v : {s.Joto, s.Syutoku, s.JtTesu})
      if (v != Currency()) EXPECT_TRUE(pages[page].contains(FormatCurr(",#", v))) << key.first.toStdString();
    EXPECT_TRUE(pages[page].contains(FormatCurr(",#;-,#;0", s.Rieki))) << key.first.toStdString();
    grand[0] += s.Joto;
    grand[1] += s.Syutoku;
    grand[2] += s.JtTesu;
    grand[3] += s.Rieki;
  }
  QString totalLine;
  for (const QString& l : pdftest::Lines(pages[1]))
    if (pdftest::NoBlanks(l).contains("総合計")) totalLine = l;
  for (Currency v : grand) EXPECT_TRUE(totalLine.contains(FormatCurr(",#", v))) << totalLine.toStdString();
  // Every detail row's profit is printed where it is not 0.
  for (const TPLDayRow& d : r.Day)
    if (d.Rieki != Currency() && d.Cd != "6758")
      EXPECT_TRUE(all.contains(FormatCurr(",#", d.Rieki))) << d.Cd.toStdString();

  // Without the choice every pair prints, the bought-only one too.
  EXPECT_TRUE(Statement(r, false).join("\n").contains("6758"));
}

// One account prints no grand total.
TEST_F(RepPLTest, OneAccountHasNoGrandTotal) {
  std::vector<TPLLine> lines = TwoAccounts();
  lines.resize(3);
  const QStringList pages = Statement(CalcProfitLoss(Input(lines)), true);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pdftest::NoBlanks(pages[0]).contains("口座計"));
  EXPECT_FALSE(pdftest::NoBlanks(pages[0]).contains("総合計"));
}

// A foreign account's rows print a second line with "為替" and the rate,
// their footers "円" above the currency, and the local amounts.
TEST_F(RepPLTest, ForeignRowsPrintTheLocalLine) {
  auto line = [](int dt, int den, char tr, int su, long long mny, const char* mny_) {
    TPLLine l = L("3", dt, den, tr, "AAPL", su, mny);
    l.Yt = 2;
    l.Ks = Currency(150);
    l.Mny_ = Currency(QString::fromLatin1(mny_).toDouble());
    l.Sum_ = l.Mny_;
    return l;
  };
  TPLInput in = Input({line(D(2024, 2, 1), 1, '1', 10, 30000, "200"), line(D(2024, 3, 5), 2, '2', 10, 32000, "210.5")});
  in.Key = "3";
  in.PageYt = 2;
  const TPLResult r = CalcProfitLoss(in);
  ASSERT_EQ(r.Stop, TPLStop::None);
  const QStringList pages = Statement(r, false);
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  EXPECT_EQ(p.count("為替"), 2) << p.toStdString();
  EXPECT_TRUE(p.contains("150.00"));
  EXPECT_TRUE(p.contains("USD"));
  EXPECT_TRUE(p.contains("円"));
  const auto sums = PairSums(r);
  for (const TPLDayRow& d : r.Day)
    if (d.Rieki_ != Currency()) EXPECT_TRUE(p.contains(FormatCurr(",0.00##", d.Rieki_)));
  EXPECT_TRUE(p.contains(FormatCurr(",#;-,#;0", sums.begin()->second.Rieki)));
}

// The monthly summary: twelve rows, empty months blank, the yen amounts of
// the tax grid and their total.
TEST_F(RepPLTest, MonthlySummaryHasTwelveRows) {
  const TPLResult r = CalcProfitLoss(Input(TwoAccounts()));
  TRepPLZeimuF report;
  report.HedL->Caption = "全口座";
  report.HedR->Caption = PLRepPeriod(D(2024, 1, 1), D(2024, 12, 31));
  report.SetMonths(r.Zeimu, false, {});
  ASSERT_EQ(report.RunReport("口座利益月別集計", 3, {}, nullptr), 3);
  const QStringList pages = pdftest::Pages(Out.Pdf);
  ASSERT_EQ(pages.size(), 1);
  const QStringList lines = pdftest::Lines(pages[0]);
  Currency total[4];
  for (int m = 1; m <= 12; ++m) {
    const TPLZeimuRow& z = r.Zeimu[static_cast<size_t>(m)];
    ASSERT_FALSE(z.Ym.isEmpty());
    QString row;
    for (const QString& l : lines)
      if (l.startsWith(z.Ym)) row = l;
    ASSERT_FALSE(row.isEmpty()) << z.Ym.toStdString();
    QStringList want{z.Ym};
    for (Currency v : {z.JotoA, z.Syutoku, z.JtTesu, z.Rieki})
      if (v != Currency()) want << FormatCurr(",#", v);
    EXPECT_EQ(row, want.join(' ')) << "month " << m;
    total[0] += z.JotoA;
    total[1] += z.Syutoku;
    total[2] += z.JtTesu;
    total[3] += z.Rieki;
  }
  QString sum;
  for (const QString& l : lines)
    if (pdftest::NoBlanks(l).startsWith("口座計")) sum = l;
  QStringList want{"口座計"};
  for (Currency v : total)
    if (v != Currency()) want << FormatCurr(",#", v);
  EXPECT_EQ(pdftest::NoBlanks(sum), want.join(""));
}
