// The trade detail report of a small record, written to PDF and read back:
// the headers, the rows in the record's order, the ditto marks inside one
// report number and at each page start, the dust-bin mark and the footer.

#include "trading/RepTrdMei.h"

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QTemporaryDir>

#include "common/PdfText.h"
#include "datastore/masters/LibDm.h"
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

struct TLine {
  int Den;
  const char* Kz;
  int Dt;
  const char* Cd;
  const char* Tr;
  int Su;
  double Ta;
  int Mny, Te, Sum, Dst;
  const char* Txt;
};

class RepTrdMeiTest : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TPdfPrinter Out;
  TClientDataSet Trading;
  TClientDataSet Rows;
  RepTrdMeiTest() {
    Out.Pdf = Dir.filePath("trades.pdf");
    SetReportOutput(&Out);
    Trading.FieldDefs() = TradingFieldDefs();
    Trading.CreateDataSet();
    Trading.SetIndexFieldNames("Dt;Den;Gyo");
  }
  ~RepTrdMeiTest() override { SetReportOutput(nullptr); }
  void Add(const TLine& l) {
    static int gyo = 0;
    Trading.Append();
    auto f = [&](const char* n) { return Trading.FieldByName(n); };
    f("Den")->SetAsInteger(l.Den);
    f("Gyo")->SetAsInteger(++gyo);
    f("Kz")->SetAsString(l.Kz);
    f("Dt")->SetAsInteger(l.Dt);
    f("Cd")->SetAsString(l.Cd);
    f("Tr")->SetAsString(l.Tr);
    f("Su")->SetAsInteger(l.Su);
    f("Ta")->SetAsCurrency(Currency(l.Ta));
    f("Mny")->SetAsInteger(l.Mny);
    f("Te")->SetAsInteger(l.Te);
    f("Sum")->SetAsInteger(l.Sum);
    f("Dst")->SetAsInteger(l.Dst);
    f("Txt")->SetAsString(l.Txt);
    Trading.Post();
  }
  QStringList Print() {
    TTrdMeiNames names;
    names.KzNam = [](const QString& kz) { return kz == "1" ? QString("みなと証券") : QString("こだま証券"); };
    names.CdNam = [](const QString& cd) { return "銘柄" + cd; };
    names.TrNam = [](const QString& tr) { return tr == "1" ? QString("現買") : QString("現売"); };
    FillTrdMeiDataSet(Trading, names, Rows);
    TRepTrdMeiF report;
    report.SetCurrencyHeader(1);
    EXPECT_EQ(report.RunReport("取引明細書", 3, {}, &Rows), 3);
    return pdftest::Pages(Out.Pdf);
  }
};

}  // namespace

// Three lines of one report and one of the next: the first line of each
// report in full, "〃" under equal values, the report number once, the
// dust-bin line marked, the amounts in the record's order.
TEST_F(RepTrdMeiTest, OnePageWithDittoAndDustBin) {
  const TLine lines[] = {
      {812, "1", 45000, "7203", "1", 100, 2500.5, 250050, 500, 250550, 0, ""},
      {812, "1", 45000, "7203", "1", 200, 2510, 502000, 700, 502700, 0, ""},
      {812, "1", 45000, "7203", "1", 300, 2520, 756000, 900, 756900, 1,
       "寄付きで買い増した分を後から訂正して、証券会社の明細と照らし合わせた"},
      {813, "2", 45001, "6758", "2", 50, 13000, 650000, 1200, 648800, 0, ""},
  };
  for (const TLine& l : lines) Add(l);
  const QStringList pages = Print();
  ASSERT_EQ(pages.size(), 1);
  const QString& p = pages[0];
  for (const char* text : {"取引明細書", "円換算", "日付", "コード", "銘柄", "取引", "数量", "単価", "金額", "手数料",
                           "精算額", "(ごみ箱)", "摘要", "-1-", "印刷"})
    EXPECT_TRUE(pdftest::NoBlanks(p).contains(QString::fromUtf8(text))) << text;
  // Account, date, code and kind of lines 2 and 3: eight ditto marks.
  EXPECT_EQ(p.count("〃"), 8) << p.toStdString();
  EXPECT_EQ(p.count("812"), 1) << "the report number prints once";
  EXPECT_EQ(p.count("みなと証券"), 1);
  EXPECT_EQ(p.count("こだま証券"), 1);
  EXPECT_EQ(p.count("23/03/16"), 1);
  EXPECT_EQ(p.count("ごみ箱"), 2) << "the caption and the third line";
  EXPECT_TRUE(p.contains("寄付きで")) << "the note's start";
  // The amounts (four decimals at most, separators) in the record's order.
  int at = 0;
  for (const char* amount : {"2,500.5", "250,050", "250,550", "502,700", "756,900", "13,000", "648,800"}) {
    const int next = p.indexOf(QString::fromLatin1(amount), at);
    EXPECT_GE(next, at) << amount;
    at = std::max(at, next);
  }
  // The dust-bin mark sits under the third line's settlement, beside its fee.
  int binLines = 0;
  for (const QString& l : pdftest::Lines(p))
    if (l.contains("ごみ箱") && !l.contains("(ごみ箱)")) {
      ++binLines;
      EXPECT_TRUE(l.contains("900") && !l.contains("756,900")) << l.toStdString();
    }
  EXPECT_EQ(binLines, 1);
}

// A report running over a page break prints its values in full again on
// the next page's first line; every page has the footer.
TEST_F(RepTrdMeiTest, NewPageRestartsTheDitto) {
  for (int i = 0; i < 40; ++i) Add({900, "1", 45010, "9984", "1", 100 + i, 5000, 500000 + i, 0, 500000 + i, 0, ""});
  const QStringList pages = Print();
  ASSERT_EQ(pages.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(pages[i].count("みなと証券"), 1) << "page " << i + 1;
    EXPECT_EQ(pages[i].count("23/03/25"), 1) << "page " << i + 1;
    EXPECT_TRUE(pdftest::NoBlanks(pages[i]).contains(QString("-%1-").arg(i + 1)));
    EXPECT_TRUE(pages[i].contains("取引明細書"));
  }
  int rows = 0;
  for (const QString& p : pages) rows += p.count("〃") / 4;
  EXPECT_EQ(rows, 40 - 2) << "all but each page's first line print ditto marks";
}
