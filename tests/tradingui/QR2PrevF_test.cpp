// The print preview as the reports' output: what a run answers when the
// window closes or prints, the page state before and after the pages are
// made, paging, the zoom limits and the preferred zoom.

#include "tradingui/QR2PrevF.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "common/PdfText.h"
#include "platform/ClientDataSet.h"

namespace {

// Acts once the preview shows its pages (or, with Now, at once).
void PrevWhenReady(TQR2PrevF& w, std::function<void()> act) {
  auto* t = new QTimer(&w);
  t->setInterval(5);
  QObject::connect(t, &QTimer::timeout, &w, [t, &w, act] {
    if (!w.isVisible() || w.PageCnt == 0) return;
    t->stop();
    t->deleteLater();
    act();
  });
  t->start();
}

class QR2PrevFTest : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  TQR2PrevF Window;
  TClientDataSet Rows;
  TRepF Report;
  QR2PrevFTest() {
    SetReportOutput(&Window);
    Window.Printer().setOutputFormat(QPrinter::PdfFormat);
    Window.Printer().setOutputFileName(Dir.filePath("out.pdf"));
    Rows.FieldDefs().Add("No", TFieldType::ftInteger);
    Rows.CreateDataSet();
    auto grid = std::make_unique<TKvQRColumns>(QStringLiteral("qrcGrid"), 1);
    grid->Columns[0].Ra.DataField = "No";
    grid->Columns[0].Width = 680;
    Report.qrbDetail.Add(std::move(grid));
  }
  ~QR2PrevFTest() override { SetReportOutput(nullptr); }
  void AddRows(int n) {
    for (int i = 1; i <= n; ++i) {
      Rows.Append();
      Rows.FieldByName("No")->SetAsInteger(i);
      Rows.Post();
    }
  }
};

}  // namespace

// An empty dataset answers 0 and shows nothing.
TEST_F(QR2PrevFTest, EmptyDatasetShowsNothing) {
  bool shown = false;
  QTimer::singleShot(0, &Window, [&] {
    shown = Window.isVisible();
    Window.close();
  });
  EXPECT_EQ(Report.RunReport("空", 2, {}, &Rows), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
}

// "1 / 0" until the pages are made; then paging over them; closing the
// window answers 1 and nothing is printed.
TEST_F(QR2PrevFTest, StatePagingAndClose) {
  AddRows(80);
  QString before;
  bool nextBefore = true;
  QTimer::singleShot(0, &Window, [&] {
    before = Window.StateText();
    nextBefore = Window.btnNext->isEnabled();
  });
  int pages = 0;
  QStringList states;
  PrevWhenReady(Window, [&] {
    pages = Window.PageCnt;
    states << Window.StateText();
    Window.btnNext->click();
    states << Window.StateText();
    Window.btnBottom->click();
    states << Window.StateText();
    EXPECT_FALSE(Window.btnNext->isEnabled());
    Window.btnFirst->click();
    states << Window.StateText();
    EXPECT_FALSE(Window.btnPrior->isEnabled());
    Window.close();
  });
  EXPECT_EQ(Report.RunReport("番号", 2, {}, &Rows), 1);
  EXPECT_EQ(before, "1 / 0");
  EXPECT_FALSE(nextBefore);
  ASSERT_GE(pages, 2);
  EXPECT_EQ(states, QStringList({QString("1 / %1").arg(pages), QString("2 / %1").arg(pages),
                                 QString("%1 / %1").arg(pages), QString("1 / %1").arg(pages)}));
  EXPECT_FALSE(QFile::exists(Dir.filePath("out.pdf")));
}

// "印刷実行" prints the report and answers 3; "ｷｬﾝｾﾙ" answers 1.
TEST_F(QR2PrevFTest, PrintFromPreviewAndCancel) {
  AddRows(5);
  PrevWhenReady(Window, [&] { Window.btnPrint->click(); });
  EXPECT_EQ(Report.RunReport("印刷する一覧", 2, {}, &Rows), 3);
  EXPECT_FALSE(Window.isVisible());
  const QString text = pdftest::Text(Dir.filePath("out.pdf"));
  EXPECT_TRUE(text.contains("印刷する一覧"));
  EXPECT_TRUE(pdftest::NoBlanks(text).contains("-1-"));

  PrevWhenReady(Window, [&] { Window.btnCancel->click(); });
  EXPECT_EQ(Report.RunReport("やめる一覧", 2, {}, &Rows), 1);

  // Without a printer to print on the user is asked for one (here a file);
  // refusing prints nothing.
  Window.Printer().setOutputFileName(QString());
  int asked = 0;
  Window.SetupDialog = [&](QPrinter& printer) {
    printer.setOutputFileName(++asked == 1 ? Dir.filePath("chosen.pdf") : QString());
    return asked == 1;
  };
  PrevWhenReady(Window, [&] { Window.btnPrint->click(); });
  EXPECT_EQ(Report.RunReport("選んだ先", 2, {}, &Rows), 3);
  EXPECT_TRUE(pdftest::Text(Dir.filePath("chosen.pdf")).contains("選んだ先"));
  Window.Printer().setOutputFileName(QString());
  EXPECT_EQ(Report.RunReport("断った先", 3, {}, &Rows), 1);
  EXPECT_EQ(asked, 2);
}

// Zoom in stops at 300 %, zoom out at 10 %; both release the fit buttons.
// The preferred zoom is taken once the pages are ready.
TEST_F(QR2PrevFTest, ZoomLimitsAndPreferredZoom) {
  AddRows(3);
  int high = 0, low = 0, modeAfterReady = -1;
  bool fitUp = false;
  PrevWhenReady(Window, [&] {
    modeAfterReady = Window.ZoomMode;
    for (int i = 0; i < 40; ++i) Window.btnZoomP->click();
    high = Window.Zoom();
    fitUp = !Window.btnFitToWidth->isChecked() && !Window.btnFitToBoth->isChecked() && !Window.btnFitNone->isChecked();
    for (int i = 0; i < 40; ++i) Window.btnZoomM->click();
    low = Window.Zoom();
    Window.close();
  });
  Report.RunReport("拡大", 2, {}, &Rows);
  EXPECT_EQ(modeAfterReady, 1) << "fit width by default";
  EXPECT_EQ(high, 300);
  EXPECT_EQ(low, 10);
  EXPECT_TRUE(fitUp);

  // After the page picture's run the preview ends in actual size.
  Window.SetPrefZoom(0);
  int zoom = 0;
  bool actual = false;
  PrevWhenReady(Window, [&] {
    modeAfterReady = Window.ZoomMode;
    zoom = Window.Zoom();
    actual = Window.btnFitNone->isChecked();
    Window.close();
  });
  Report.RunReport("原寸", 2, {}, &Rows);
  EXPECT_EQ(modeAfterReady, 0);
  EXPECT_EQ(zoom, 100);
  EXPECT_TRUE(actual);
}
