// The band report: what RunReport answers for each way a run ends, and the
// pages it paints (header, detail rows, page breaks, footer texts), read
// back from a PDF.

#include "trading/BandReport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/PdfText.h"
#include "platform/ClientDataSet.h"

namespace {

// An output that answers as told and writes what it shows into a PDF.
struct TFakeOutput : TReportOutput {
  QString Pdf;
  int PreviewAnswer = 1;
  bool PrintAnswer = true;
  bool CancelInPreview = false;
  int Previews = 0, Prints = 0;
  int Preview(TRepF& report) override {
    ++Previews;
    Write(report);
    if (CancelInPreview) report.Cancel();
    return PreviewAnswer;
  }
  bool Print(TRepF& report) override {
    ++Prints;
    Write(report);
    return PrintAnswer;
  }
  void Write(TRepF& report) {
    QTemporaryDir dir;
    QPdfWriter writer(Pdf.isEmpty() ? dir.filePath("scratch.pdf") : Pdf);
    report.Render(writer);
  }
};

struct TOutputGuard {
  explicit TOutputGuard(TReportOutput* out) { SetReportOutput(out); }
  ~TOutputGuard() { SetReportOutput(nullptr); }
};

void FillNumbers(TClientDataSet& ds, int rows) {
  ds.FieldDefs().Add("No", TFieldType::ftInteger);
  ds.FieldDefs().Add("Nam", TFieldType::ftMemo);
  ds.CreateDataSet();
  for (int i = 1; i <= rows; ++i) {
    ds.Append();
    ds.FieldByName("No")->SetAsInteger(i);
    ds.FieldByName("Nam")->SetAsString(QString("行%1").arg(i));
    ds.Post();
  }
}

// A report of one column row per record.
struct TListReport : TRepF {
  TKvQRColumns* Grid;
  TListReport() {
    auto grid = std::make_unique<TKvQRColumns>(QStringLiteral("qrcGrid"), 2);
    grid->Columns[0].Ra.DataField = "No";
    grid->Columns[0].Width = 100;
    grid->Columns[1].Ra.DataField = "Nam";
    grid->Columns[1].Width = 580;
    grid->AlignClient = true;
    Grid = qrbDetail.Add(std::move(grid));
    qrbDetail.Height = Grid->DesignHeight();
  }
};

}  // namespace

// 0 for an empty dataset (nothing shown), 1 when the preview closes, 3 when
// printed from it or directly; a cancelled or failed run answers 1.
TEST(BandReport, RunReportAnswers) {
  struct TCase {
    const char* Name;
    int Rows, Mode;
    int PreviewAnswer;
    bool PrintAnswer, Cancel;
    int Result;
  } cases[] = {
      {"an empty dataset", 0, 2, 1, true, false, 0},
      {"the preview closed", 3, 2, 1, true, false, 1},
      {"printed from the preview", 3, 2, 3, true, false, 3},
      {"cancelled in the preview", 3, 2, 3, true, true, 1},
      {"printed", 3, 3, 1, true, false, 3},
      {"the print failed", 3, 3, 1, false, false, 1},
  };
  for (const TCase& k : cases) {
    TFakeOutput out;
    out.PreviewAnswer = k.PreviewAnswer;
    out.PrintAnswer = k.PrintAnswer;
    out.CancelInPreview = k.Cancel;
    TOutputGuard guard(&out);
    TClientDataSet ds;
    FillNumbers(ds, k.Rows);
    if (k.Rows) ds.SetRecNo(2);
    TListReport report;
    EXPECT_EQ(report.RunReport("一覧", k.Mode, {}, &ds), k.Result) << k.Name;
    EXPECT_EQ(out.Previews + out.Prints, k.Rows ? 1 : 0) << k.Name;
    if (k.Rows) EXPECT_EQ(ds.RecNo(), 2) << k.Name << ": the dataset's place is kept";
  }
}

// Rows flow over pages; every page has the title, the headers and the
// footer ("印刷" and the time, "- n -", the application title).
TEST(BandReport, PagesCarryHeaderAndFooter) {
  QTemporaryDir dir;
  TFakeOutput out;
  out.Pdf = dir.filePath("list.pdf");
  TOutputGuard guard(&out);
  TClientDataSet ds;
  FillNumbers(ds, 120);
  TListReport report;
  report.HedL->Caption = "左見出し";
  report.HedR->Caption = "右見出し";
  ASSERT_EQ(report.RunReport("番号一覧", 3, {}, &ds), 3);
  const QStringList pages = pdftest::Pages(out.Pdf);
  ASSERT_GE(pages.size(), 2) << "120 rows do not fit one page";
  const QRegularExpression stamp("印刷\\d\\d/\\d\\d/\\d\\d\\d\\d:\\d\\d:\\d\\d");
  int printed = 0;
  for (int i = 0; i < pages.size(); ++i) {
    const QString p = pdftest::NoBlanks(pages[i]);
    EXPECT_TRUE(p.contains("番号一覧")) << "page " << i + 1;
    EXPECT_TRUE(p.contains("左見出し") && p.contains("右見出し")) << "page " << i + 1;
    EXPECT_TRUE(p.contains(stamp)) << "page " << i + 1;
    EXPECT_TRUE(p.contains(QString("-%1-").arg(i + 1))) << "page " << i + 1;
    EXPECT_TRUE(p.contains(QCoreApplication::applicationName())) << "page " << i + 1;
    for (const QString& line : pdftest::Lines(pages[i]))
      if (line.contains(QRegularExpression("^\\d+ 行\\d+$"))) ++printed;
  }
  EXPECT_EQ(printed, 120) << "every row once";
  EXPECT_TRUE(pdftest::Lines(pages.last()).contains("120 行120"));
}

// Without a dataset the need-data callback says how many detail bands
// print; a report without the callback prints one.
TEST(BandReport, NeedDataDrivesARunWithoutDataset) {
  QTemporaryDir dir;
  TFakeOutput out;
  out.Pdf = dir.filePath("months.pdf");
  TOutputGuard guard(&out);
  TRepF report;
  auto grid = std::make_unique<TKvQRColumns>(QStringLiteral("qrcGrid"), 1);
  grid->Columns[0].Width = 680;
  grid->AlignClient = true;
  TKvQRColumns* g = report.qrbDetail.Add(std::move(grid));
  std::vector<int> calls;
  report.OnNeedData = [&](TRepF&, bool& more, int call) {
    calls.push_back(call);
    more = call <= 3;
    g->Columns[0].Ra.Text = QString("明細%1").arg(call);
  };
  EXPECT_EQ(report.RunReport("集計", 3, {}, nullptr), 3);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 4}));
  const QString text = pdftest::Text(out.Pdf);
  EXPECT_TRUE(text.contains("明細3"));
  EXPECT_FALSE(text.contains("明細4"));

  TRepF single;
  auto one = std::make_unique<TKvQRColumns>(QStringLiteral("qrcOne"), 1);
  one->Columns[0].Ra.Text = "一度だけ";
  one->Columns[0].Width = 680;
  one->AlignClient = true;
  single.qrbDetail.Add(std::move(one));
  EXPECT_EQ(single.RunReport("一枚", 3, {}, nullptr), 3);
  EXPECT_EQ(pdftest::Text(out.Pdf).count("一度だけ"), 1);
}
