/*
 * Drives the trading page through its public members and checks what it stores, lists, prints and
 * writes to disk. The first fixture writes small master files and an empty record, builds the data
 * module and the page on them, and replaces the page's question, retry wait and stock name lookup,
 * so that a test decides each answer and no real waiting is done. Many tests enter rows through
 * Store, which ends in the page's AddReport, and then compare the record in memory, the filtered
 * list and the file. The second fixture shows the same page in a window and sends it keys and
 * mouse clicks, so that focus moves and cell changes are checked too.
 */
#include "tradingui/TradingF.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/PdfText.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "controls/ControlEnvironment.h"
#include "controls/KvInputHelpers.h"
#include "controls/combos/DBLookupComboB.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/datagrids/DBNavigator.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvInplaceEdit.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "trading/BandReport.h"
#include "tradingui/TradeEntryGrid.h"

namespace {

// Counts only the reloads asked for the day charts. Since the page asks for one after a successful
// write, Daily also tells the tests whether and how often the record went to disk.
struct TChartReloads : TChartPageLink {
  int Daily = 0;
  void ReLoadStyleCharts(TChartStyle style) override {
    if (style == chtDay) ++Daily;
  }
};

// A data folder with a domestic account 1, a domestic account 2 and a
// foreign account 3, the trade kinds and an empty trading record; the page
// loaded on it.
class TradingFTest : public ::testing::Test {
 protected:
  // The files are written before the data module and the page are built, and ReDspNow comes last,
  // when the replaced question and wait are already in place.
  void SetUp() override {
    // A failure here ends SetUp and Google Test then skips the test body, so no test runs without
    // its folder.
    ASSERT_TRUE(QDir().mkpath(GetDatDir()));
    Write(KzFieldDefs(), QStringLiteral("Kz"), [](TClientDataSet& ds) {
      const struct {
        // Yt is 0 for the accounts the grid shows on one line. The values 4 and 2 give two-line
        // accounts whose captions name a foreign and a Chinese stock account, with Tk as the
        // currency shown there.
        const char *Kz, *Nam;
        int Yt;
        const char* Tk;
      } rows[] = {{"0", "全口座", 0, ""},
                  {"1", "A証券", 0, ""},
                  {"2", "B証券", 0, ""},
                  {"3", "C証券", 4, "USD"},
                  {"4", "D証券", 2, "HKD"}};
      // Each row needs its own Append and Post, because a row is part of the dataset only once it
      // is posted.
      for (const auto& r : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Kz"))->SetAsString(QString::fromUtf8(r.Kz));
        ds.FieldByName(QStringLiteral("Nam"))->SetAsString(QString::fromUtf8(r.Nam));
        ds.FieldByName(QStringLiteral("Yt"))->SetAsInteger(r.Yt);
        ds.FieldByName(QStringLiteral("Tk"))->SetAsString(QString::fromUtf8(r.Tk));
        ds.Post();
      }
    });
    Write(TrFieldDefs(), QStringLiteral("Tr"), [](TClientDataSet& ds) {
      // The QByteArray keeps the closing null of the literal out of the loop, which gives 15
      // kinds. Looping over the bare literal would add a sixteenth with a null character.
      for (char c : QByteArray("012345678ABCDEF")) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Tr"))->SetAsString(QString(QLatin1Char(c)));
        ds.FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("区分"));
        ds.Post();
      }
    });
    // Nothing is filled in, so the file holds the field definitions and no records, and the first
    // report stored gets number 1.
    Write(TradingFieldDefs(), QStringLiteral("Trading"), [](TClientDataSet&) {});
    SetChartPageLink(&Charts);
    Dm = std::make_unique<TLibDmF>();
    Page = std::make_unique<TTradingF>();
    // The question is kept for later checks and the answer is read from Yes at the moment of
    // asking, so a test can change its answer between two calls.
    Page->Ask = [this](const QString& q) {
      Questions << q;
      return Yes;
    };
    // Notes the milliseconds instead of sleeping, so the retries of a failed write take no time
    // and can be counted.
    Page->RetryWait = [this](int ms) { Waits.push_back(ms); };
    // The stock master of the checks: two known codes.
    Page->sgDen->Env.CdName = [](const QString& code) {
      // A code other than these two gets an empty name.
      return code == QStringLiteral("7203") || code == QStringLiteral("6758") ? QStringLiteral("銘柄") : QString();
    };
    Page->ReDspNow();
  }
  void TearDown() override {
    // Two tests put a directory in the place of the trading file. If one of them stops early the
    // directory is still there, and QFile::remove does not delete directories. On a plain file
    // this call just fails and the loop below removes it.
    QDir().rmdir(TradingFile());
    // The page works on the dataset held by Dm, so it is destroyed first.
    Page.reset();
    Dm.reset();
    // The link points to a member of this fixture and must not outlive it.
    SetChartPageLink(nullptr);
    for (const char* kind : {"Kz", "Tr", "Trading"}) QFile::remove(GetDatFileName(QLatin1String(kind)));
  }
  static QString TradingFile() { return GetDatFileName(QStringLiteral("Trading")); }
  // Saves a new dataset under the file name of its kind. The definitions are set before
  // CreateDataSet, which builds the columns from them, and fill runs on the open, empty dataset.
  static void Write(const TFieldDefs& defs, const QString& kind, const std::function<void(TClientDataSet&)>& fill) {
    TClientDataSet ds;
    ds.FieldDefs() = defs;
    ds.CreateDataSet();
    fill(ds);
    ds.SaveToFile(GetDatFileName(kind));
  }
  // A purchase with consistent amounts: 100 x 1001 = 100100, and with the fee of 99 the sum is
  // -100199, negative because the money leaves the account. Tests vary only the quantity to tell
  // reports apart.
  static TEntryRow Purchase(int su = 100) {
    TEntryRow r;
    r.Tr = QStringLiteral("1");
    r.Cd = QStringLiteral("7203");
    r.Su = su;
    r.Ta = Currency(1001);
    r.Mny = Currency(1001 * su);
    r.Te = Currency(99);
    r.Sum = -(r.Mny + r.Te);
    return r;
  }
  // Types Rows into the form of account Kz at date Dt (a day serial; 0 today)
  // and stores them.
  int Store(const std::vector<TEntryRow>& rows, const QString& kz = QStringLiteral("1"), int dt = 0) {
    // The form is emptied first, so that no row of an earlier report gets into the new one, and
    // the account is chosen before the rows are written, because a change between one and two
    // lines clears the grid.
    Page->Clear();
    Page->dblKz->SetKeyValue(kz);
    Page->ChooseAccount(kz, false);
    if (dt) Page->DtE->SetValue(dt);
    // Entry i goes to grid row i + 1 and blank entries are left out, so {purchase, blank,
    // purchase} fills rows 1 and 3 and keeps the gap.
    for (size_t i = 0; i < rows.size(); ++i)
      if (!(rows[i] == TEntryRow())) Page->sgDen->WriteRow(static_cast<int>(i) + 1, rows[i]);
    // The rows come from WriteRow and not from typing, so the marks for a used and changed form
    // are set by hand.
    Page->DenUse = Page->DenEdit = true;
    // Returns the number given to the report, or 0 when it was refused.
    return Page->AddReport();
  }
  // Report number -> line numbers, over the whole record.
  std::map<int, std::vector<int>> Record() {
    // Reads through a cloned cursor, which has its own position and index, so looking at the
    // record does not move the page's list. Sorting by Den and Gyo puts the rows of each report in
    // ascending order.
    std::map<int, std::vector<int>> out;
    TClientDataSet c;
    c.CloneCursor(*Dm->cdsTrading, true);
    c.SetIndexFieldNames(QStringLiteral("Den;Gyo"));
    for (c.First(); !c.Eof(); c.Next())
      out[c.FieldByName(QStringLiteral("Den"))->AsInteger()].push_back(
          c.FieldByName(QStringLiteral("Gyo"))->AsInteger());
    return out;
  }
  // Sees only the reports inside the page's list range, where Record sees them all. Comparing the
  // two shows whether a report is stored but not listed.
  std::set<int> Listed() { return ListedReports(*Dm->cdsTrading); }
  static int Serial(int y, int m, int d) { return static_cast<int>(QDateToDate(QDate(y, m, d))); }
  // Adds up the entries over the ten error log files. The logs may already hold older entries, so
  // a test compares the count before and after and not the count itself.
  static int SaveReports() {
    int n = 0;
    for (int i = 0; i < 10; ++i)
      n += QString::fromLatin1(ReadFileBytes(ErrorLogName(i))).count("TTradingF.SaveTrading");
    return n;
  }

  // Members are destroyed in reverse order, so the guard, declared first, is the last to go, after
  // the page and the data module.
  TSettingsGuard Guard;
  TChartReloads Charts;
  std::unique_ptr<TLibDmF> Dm;
  std::unique_ptr<TTradingF> Page;
  QStringList Questions;
  // The answer given to the page's questions; a test sets it to false to refuse.
  bool Yes = true;
  std::vector<int> Waits;
};

// Storing has two stages outside a LAN: AddReport changes the record in memory and marks it dirty,
// and leaving the page writes the file and tells the chart window. The test checks both sides of
// that border.
TEST_F(TradingFTest, AStoredReportIsWrittenWhenThePageIsLeft) {
  EXPECT_EQ(Page->CurKz, QStringLiteral("1"));
  Page->sgDen->WriteRow(1, Purchase());
  Page->DenUse = Page->DenEdit = true;
  ASSERT_EQ(Page->AddReport(), 1) << Page->MsgL->text().toStdString();
  EXPECT_EQ(Page->DenL->text(), QStringLiteral("1"));
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("取引報告書№[1] を「新規追加」しました"));
  EXPECT_TRUE(Page->TrdDirty);
  EXPECT_TRUE(Dm->Dirty) << "the automatic backup at the close sees the change";
  EXPECT_TRUE(Page->sgDen->Rows().empty()) << "the form is cleared";
  EXPECT_EQ(Listed(), std::set<int>{1}) << "the list shows the new report";
  EXPECT_EQ(Charts.Daily, 0) << "nothing written yet outside a LAN";

  Page->FormDeactivate();
  EXPECT_FALSE(Page->TrdDirty);
  EXPECT_EQ(Charts.Daily, 1) << "the chart window reloads its own trades";
  // A fresh dataset loaded from the file proves what is on disk, independent of the page's memory.
  TClientDataSet back;
  back.LoadFromFile(TradingFile());
  ASSERT_EQ(back.RecordCount(), 1);
  EXPECT_EQ(back.FieldByName(QStringLiteral("Sum"))->AsInteger(), -100199);
  EXPECT_EQ(back.FieldByName(QStringLiteral("Kz"))->AsString(), QStringLiteral("1"));
}

TEST_F(TradingFTest, ARefusedCheckStoresNothingAndSaysWhy) {
  TEntryRow r = Purchase();
  r.Ta = Currency(0);
  r.Mny = Currency(0);
  // With price and amount at zero the sum is just the fee, -99. The row stays consistent in
  // itself, so the missing amount is the one reason for the refusal.
  r.Sum = Currency(-99);
  Page->sgDen->WriteRow(1, r);
  EXPECT_EQ(Page->AddReport(), 0);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("更新に失敗しました：「金額」が必要です"));
  EXPECT_EQ(Dm->cdsTrading->RecordCount(), 0);
  EXPECT_FALSE(Page->TrdDirty);
}

TEST_F(TradingFTest, AddCorrectAndDeleteKeepNumbersAndLineGaps) {
  // Seven one-row reports, whose quantities 100 to 700 follow their numbers 1 to 7.
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(Store({Purchase(i * 100)}), i);
  // A report of rows 1 and 3 shows again in grid rows 1 and 3 (row 2 blank).
  ASSERT_EQ(Store({Purchase(100), TEntryRow(), Purchase(300)}), 8);
  EXPECT_EQ(Record()[8], (std::vector<int>{1, 3}));
  ASSERT_TRUE(Page->ShowReport(8));
  EXPECT_EQ(Page->ShownDen, 8);
  // Rows counts up to the last filled row and includes the blank one between, so index 2 is grid
  // row 3.
  ASSERT_EQ(Page->sgDen->Rows().size(), 3u);
  EXPECT_EQ(Page->sgDen->Rows()[2].Su, 300);
  EXPECT_TRUE(Page->DenUse);
  EXPECT_FALSE(Page->btnEdit->isEnabled()) << "nothing changed yet";
  EXPECT_TRUE(Page->btnDel->isEnabled());

  // Correction: row 1 goes, row 2 comes; same number, account and date as shown now.
  Page->sgDen->WriteRow(1, TEntryRow());
  Page->sgDen->WriteRow(2, Purchase(250));
  Page->DenEdit = true;
  ASSERT_EQ(Page->EditReport(), 8);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("取引報告書№[8] を「修正」しました"));
  // Gyo follows the grid row: with row 1 emptied and row 2 filled, {1, 3} becomes {2, 3}.
  EXPECT_EQ(Record()[8], (std::vector<int>{2, 3}));

  // Deleting report 5: its number is not given again; deleting the highest is.
  ASSERT_TRUE(Page->ShowReport(5));
  ASSERT_EQ(Page->DeleteShownReport(), 5);
  EXPECT_EQ(Questions.last(), QStringLiteral("この取引報告書を「削除」しますか？"));
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("取引報告書№[5] を「削除」しました"));
  // The next number is the highest one in use plus 1. With 5 gone the highest is still 8, which
  // gives 9; once 9 is deleted the highest is 8 again and 9 comes back.
  EXPECT_EQ(Store({Purchase()}), 9);
  ASSERT_TRUE(Page->ShowReport(9));
  ASSERT_EQ(Page->DeleteShownReport(), 9);
  EXPECT_EQ(Store({Purchase()}), 9);
  EXPECT_EQ(Record().count(5), 0u);

  // The move buttons skip the gap.
  ASSERT_TRUE(Page->ShowReport(6));
  ASSERT_TRUE(Page->StepTo(TReportStep::Prior));
  EXPECT_EQ(Page->ShownDen, 4);
  ASSERT_TRUE(Page->StepTo(TReportStep::Next));
  EXPECT_EQ(Page->ShownDen, 6);
  ASSERT_TRUE(Page->StepTo(TReportStep::Last));
  EXPECT_EQ(Page->ShownDen, 9);
  ASSERT_TRUE(Page->StepTo(TReportStep::First));
  EXPECT_EQ(Page->ShownDen, 1);
  // Report 1 is already the first, so the step finds nothing, returns false and sets the message.
  EXPECT_FALSE(Page->StepTo(TReportStep::Prior));
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("「報告書」がありません"));
}

// Emptying all rows of a shown report must not work as a hidden deletion: the correction returns 0
// and both stored rows remain.
TEST_F(TradingFTest, ABlankCorrectionIsRefusedWithTheLinesKept) {
  ASSERT_EQ(Store({Purchase(100), Purchase(200)}), 1);
  ASSERT_TRUE(Page->ShowReport(1));
  Page->sgDen->WriteRow(1, TEntryRow());
  Page->sgDen->WriteRow(2, TEntryRow());
  Page->DenEdit = true;
  EXPECT_EQ(Page->EditReport(), 0);
  EXPECT_TRUE(Page->MsgL->text().startsWith(QStringLiteral("更新に失敗しました：")));
  EXPECT_EQ(Record()[1], (std::vector<int>{1, 2}));
}

TEST_F(TradingFTest, NoToTheDeleteQuestionKeepsTheReport) {
  ASSERT_EQ(Store({Purchase()}), 1);
  ASSERT_TRUE(Page->ShowReport(1));
  Yes = false;
  EXPECT_EQ(Page->DeleteShownReport(), 0);
  // After a No the message is the usual failure prefix with no reason behind it.
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("更新に失敗しました："));
  EXPECT_EQ(Record().size(), 1u);
}

TEST_F(TradingFTest, ADateOutsideTheRangeAsksFirst) {
  // Counted back from today, so the date stays outside the range on whatever day the test runs.
  const QDate old = QDate::currentDate().addYears(-11);
  Yes = false;
  EXPECT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(old.year(), old.month(), old.day())), 0);
  ASSERT_EQ(Questions.size(), 1);
  EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("「%1」は日付が範囲外です").arg(old.toString("yyyy/MM/dd"))));
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("更新に失敗しました：「日付」が範囲外です"));
  EXPECT_TRUE(Record().empty());
  Yes = true;
  // The same report goes through after a Yes and gets number 1, so the refused attempt used up no
  // number.
  EXPECT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(old.year(), old.month(), old.day())), 1);
  EXPECT_TRUE(Listed().empty()) << "stored, but before the list range";
}

// The rows survive a change of account as long as the number of lines per entry stays the same: 1
// to 2 keeps them, 2 to 3 clears them, 3 to 4 keeps them again.
TEST_F(TradingFTest, ForeignAccountsSwitchTheGridToTwoLines) {
  Page->sgDen->WriteRow(1, Purchase());
  Page->ChooseAccount(QStringLiteral("2"), true);
  EXPECT_EQ(Page->sgDen->Rows().size(), 1u) << "domestic to domestic keeps the rows";
  Page->ChooseAccount(QStringLiteral("3"), true);
  EXPECT_TRUE(Page->sgDen->Foreign());
  EXPECT_TRUE(Page->sgDen->Rows().empty()) << "one line to two clears the grid";
  EXPECT_EQ(Page->TkL->text(), QStringLiteral("(外国株)  上段：USD　下段：円"));
  TEntryRow r;
  r.Tr = QStringLiteral("8");
  // Currency amounts belong to the upper line and yen amounts to the lower: 10 at a rate of 150
  // gives 1500 yen.
  r.Mny = r.Sum = Currency(10);
  r.Ks = Currency(150);
  r.MnyYen = r.SumYen = Currency(1500);
  Page->sgDen->WriteRow(1, r);
  Page->ChooseAccount(QStringLiteral("4"), true);
  EXPECT_EQ(Page->sgDen->Rows().size(), 1u) << "two foreign accounts keep the rows";
  EXPECT_EQ(Page->TkL->text(), QStringLiteral("(中国株)  上段：HKD　下段：円"));
}

// The four reports differ so that each added condition drops a known one: the year 2023 drops
// report 2, account 1 drops report 3, and kind 8 drops report 1, which leaves the cash entry 4.
TEST_F(TradingFTest, TheRangeComposesAndBulkDeletionStaysInsideIt) {
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(2023, 3, 1)), 1);
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(2024, 3, 1)), 2);
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("2"), Serial(2023, 5, 1)), 3);
  TEntryRow cash;
  cash.Tr = QStringLiteral("8");
  cash.Mny = cash.Sum = Currency(5000);
  ASSERT_EQ(Store({cash}, QStringLiteral("1"), Serial(2023, 6, 1)), 4);
  EXPECT_EQ(Listed(), (std::set<int>{1, 2, 3, 4}));

  Page->RngFromE->SetValue(Serial(2023, 1, 1));
  Page->RngToE->SetValue(Serial(2023, 12, 31));
  Page->SetDspRange();
  EXPECT_EQ(Listed(), (std::set<int>{1, 3, 4}));
  Page->dblRngKz->SetKeyValue(QStringLiteral("1"));
  Page->SetDspRange();
  EXPECT_EQ(Listed(), (std::set<int>{1, 4}));
  Page->dblRngTr->SetKeyValue(QStringLiteral("8"));
  Page->SetDspRange();
  EXPECT_EQ(Listed(), (std::set<int>{4}));
  // Kind 0 lifts the kind condition. The stock code then drops report 4, since a cash entry has no
  // code.
  Page->dblRngTr->SetKeyValue(QStringLiteral("0"));
  Page->cmbRngCd->setCurrentText(QStringLiteral("7203"));
  Page->SetDspRange();
  EXPECT_EQ(Listed(), (std::set<int>{1}));
  // The code 0000 stands for all stocks and lifts the code condition, so reports 1 and 4 are
  // listed again for the deletion.
  Page->cmbRngCd->setCurrentText(QStringLiteral("0000"));
  Page->SetDspRange();

  // Account 1 in 2023: reports 1 and 4 go, 2 (2024) and 3 (account 2) stay.
  Yes = false;
  EXPECT_EQ(Page->TradDel(false), 0);
  EXPECT_EQ(Record().size(), 4u);
  Yes = true;
  // The result is the number of reports deleted, here 1 and 4.
  EXPECT_EQ(Page->TradDel(false), 2);
  EXPECT_TRUE(Questions.last().startsWith(QStringLiteral("表示している「全取引」を削除します")));
  EXPECT_EQ(Record().size(), 2u);
  // Each count is at most 1, so a total of 2 proves that both reports remain.
  EXPECT_EQ(Record().count(2) + Record().count(3), 2u);
  EXPECT_TRUE(Page->TrdDirty);
}

// The print buttons report the listed lines only, under the list's currency.
TEST_F(TradingFTest, PrintButtonsReportTheListedLines) {
  // Takes the place of the screen and the printer and renders the report into a PDF whose text can
  // be read back. Mode tells which way the report came, 2 for the preview and 3 for the print, and
  // stays 0 if no button reached the output.
  struct TPdfOutput : TReportOutput {
    QString Pdf;
    int Mode = 0;
    int Preview(TRepF& report) override {
      Mode = 2;
      Write(report);
      return 1;
    }
    bool Print(TRepF& report) override {
      Mode = 3;
      Write(report);
      return true;
    }
    void Write(TRepF& report) {
      // The writer lives only for this call, so the PDF is complete when the test reads it. The
      // second report overwrites the first.
      QPdfWriter writer(Pdf);
      report.Render(writer);
    }
  } out;
  QTemporaryDir dir;
  out.Pdf = dir.filePath("list.pdf");
  SetReportOutput(&out);
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(2023, 3, 1)), 1);
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("2"), Serial(2023, 5, 1)), 2);
  // The range is set to account 2, so the name of account 1 must be absent from the printed text.
  Page->dblRngKz->SetKeyValue(QStringLiteral("2"));
  Page->SetDspRange();
  // List currency 1 prints the heading for amounts converted to yen, and 0 the one for local
  // currency.
  Page->SetListCurrency(1);
  Page->btnPrev->click();
  EXPECT_EQ(out.Mode, 2);
  QString text = pdftest::Text(out.Pdf);
  EXPECT_TRUE(text.contains("取引明細書"));
  EXPECT_TRUE(text.contains("円換算"));
  EXPECT_TRUE(text.contains("B証券"));
  EXPECT_FALSE(text.contains("A証券")) << "outside the list range";
  EXPECT_TRUE(text.contains("23/05/01"));
  Page->SetListCurrency(0);
  Page->btnPrn->click();
  EXPECT_EQ(out.Mode, 3);
  EXPECT_TRUE(pdftest::Text(out.Pdf).contains("現地通貨"));
  // The output is a local object, so the link to it is taken back before the test returns.
  SetReportOutput(nullptr);
}

TEST_F(TradingFTest, SearchFindsAndContinuesInTheList) {
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(2023, 3, 1)), 1);
  TEntryRow other = Purchase();
  other.Cd = QStringLiteral("6758");
  ASSERT_EQ(Store({other}, QStringLiteral("1"), Serial(2023, 4, 1)), 2);
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("2"), Serial(2023, 5, 1)), 3);
  // A search moves the cursor of the page's own dataset, so the current record shows what was
  // found.
  auto den = [this] { return Dm->cdsTrading->FieldByName(QStringLiteral("Den"))->AsInteger(); };

  Page->cmbSrcCd->setCurrentText(QStringLiteral("7203"));
  ASSERT_TRUE(Page->SearchBy(TTradeSearchKey::Cd));
  EXPECT_EQ(den(), 1);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("検索成功です"));
  // Report 2 has another code, so the continued search passes over it to report 3. The next one
  // finds no further match and leaves the cursor on 3.
  ASSERT_TRUE(Page->SearchNext(TTradeSearchKey::Cd));
  EXPECT_EQ(den(), 3);
  EXPECT_FALSE(Page->SearchNext(TTradeSearchKey::Cd));
  EXPECT_EQ(den(), 3) << "back where the continued search began";
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("*** 検索失敗 ***"));

  Page->SrcDtE->SetValue(Serial(2023, 4, 1));
  // SearchBy starts afresh and not at the current record: the cursor stands on report 3 and still
  // gets to report 2 above it.
  ASSERT_TRUE(Page->SearchBy(TTradeSearchKey::Dt));
  EXPECT_EQ(den(), 2);
  Page->dblSrcKz->SetKeyValue(QStringLiteral("2"));
  ASSERT_TRUE(Page->SearchBy(TTradeSearchKey::Kz));
  EXPECT_EQ(den(), 3);
  Page->cmbSrcCd->setCurrentText(QStringLiteral("0000"));
  EXPECT_FALSE(Page->SearchBy(TTradeSearchKey::Cd)) << "the all-stocks code counts as empty";
}

TEST_F(TradingFTest, AHeldFileIsTriedTenTimesReportedOnceAndWrittenNextTime) {
  ASSERT_EQ(Store({Purchase()}), 1);
  // The file from SetUp makes way for a directory of the same name, so that each attempt to write
  // fails.
  ASSERT_TRUE(QFile::remove(TradingFile()));
  ASSERT_TRUE(QDir().mkpath(TradingFile()));  // nothing can be written there
  const int reports = SaveReports();
  Page->SaveTrading();
  // Ten tries have nine waits of 300 ms between them and none after the last.
  EXPECT_EQ(Waits, std::vector<int>(9, 300));
  EXPECT_EQ(SaveReports(), reports + 1) << "one report after the tenth try";
  EXPECT_TRUE(Page->TrdDirty) << "the record stays dirty in memory";
  EXPECT_EQ(Charts.Daily, 0);

  // With the name free again, leaving the page writes the record that stayed dirty, and only now
  // the chart window is told.
  ASSERT_TRUE(QDir().rmdir(TradingFile()));
  Page->FormDeactivate();
  EXPECT_FALSE(Page->TrdDirty);
  EXPECT_EQ(Charts.Daily, 1);
  TClientDataSet back;
  back.LoadFromFile(TradingFile());
  EXPECT_EQ(back.RecordCount(), 1);
}

TEST_F(TradingFTest, AFailedWriteIsNotDroppedByTheNextReload) {
  ASSERT_EQ(Store({Purchase()}), 1);
  ASSERT_TRUE(QFile::remove(TradingFile()));
  ASSERT_TRUE(QDir().mkpath(TradingFile()));
  // ReDspNow reads the file again. While the record is dirty and cannot be written it must not do
  // so, or the report held only in memory would be lost.
  Page->ReDspNow();
  EXPECT_EQ(Record().size(), 1u) << "the report typed is still in memory";
  ASSERT_TRUE(QDir().rmdir(TradingFile()));
  // Now the write succeeds: the dirty mark goes and the report is still there.
  Page->ReDspNow();
  EXPECT_EQ(Record().size(), 1u);
  EXPECT_FALSE(Page->TrdDirty);
}

TEST_F(TradingFTest, OnALanAStoreIsWrittenAtOnce) {
  // The mode is changed before ReDspNow, so that the page is displayed anew under it.
  LanMode = TLanMode::Server;
  Page->ReDspNow();
  ASSERT_EQ(Store({Purchase()}), 1);
  // Unlike the case outside a LAN, the file is written within the store itself, without leaving
  // the page.
  EXPECT_FALSE(Page->TrdDirty);
  TClientDataSet back;
  back.LoadFromFile(TradingFile());
  EXPECT_EQ(back.RecordCount(), 1);
  EXPECT_EQ(Charts.Daily, 1);
}

// Another PC stores report 2 while this PC shows report 1; this PC then
// stores a report and corrects report 1: nothing of either side is lost.
TEST_F(TradingFTest, OnALanANewerFileIsReadBeforeWriting) {
  LanMode = TLanMode::Server;
  Page->ReDspNow();
  ASSERT_EQ(Store({Purchase(100)}), 1);
  {
    // This dataset plays the other PC: it loads the shared file, adds a report with the free
    // AddReport function, not the page's, and saves the file behind the page's back.
    TClientDataSet other;
    other.LoadFromFile(TradingFile());
    ASSERT_EQ(AddReport(other, {QStringLiteral("2"), 0, Serial(2024, 1, 5)}, {Purchase(222)}), 2);
    other.SaveToFile(TradingFile());
    QFile f(TradingFile());
    // A file time can only be set on an open file. ReadWrite keeps the contents, where WriteOnly
    // alone would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Five seconds ahead makes the file clearly newer than the one the page wrote, even where file
    // times are coarse.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
  }
  // The form holds a report being typed while the other PC's file comes in.
  Page->sgDen->WriteRow(1, Purchase(333));
  Page->DenUse = Page->DenEdit = true;
  ASSERT_EQ(Page->AddReport(), 3) << "numbered after the other PC's report";
  ASSERT_TRUE(Page->ShowReport(1));
  Page->sgDen->WriteRow(2, Purchase(111));
  Page->DenEdit = true;
  ASSERT_EQ(Page->EditReport(), 1);

  TClientDataSet back;
  back.LoadFromFile(TradingFile());
  back.SetIndexFieldNames(QStringLiteral("Den;Gyo"));
  std::vector<std::pair<int, int>> lines;
  for (back.First(); !back.Eof(); back.Next())
    lines.emplace_back(back.FieldByName(QStringLiteral("Den"))->AsInteger(),
                       back.FieldByName(QStringLiteral("Su"))->AsInteger());
  // Each quantity belongs to one step, so the list shows what came from where: 100 and 111 in
  // report 1, 222 from the other PC, and 333 from the form that was being typed.
  EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{1, 100}, {1, 111}, {2, 222}, {3, 333}}));
  EXPECT_EQ(Record().size(), 3u) << "the page shows the file it wrote";
}

TEST_F(TradingFTest, ALanClientCannotEditTheListOrAdjustSplits) {
  LanMode = TLanMode::Client;
  Page->ReDspNow();
  EXPECT_FALSE(Page->chkGrid->isEnabled());
  EXPECT_FALSE(Page->btnTradDel->isEnabled());
  EXPECT_FALSE(Page->btnChangeSuTa->isEnabled());
  // The controls follow the mode at each ReDspNow, so going back to standalone enables the list
  // editing again.
  LanMode = TLanMode::Standalone;
  Page->ReDspNow();
  EXPECT_TRUE(Page->chkGrid->isEnabled());
}

TEST_F(TradingFTest, TheSettingsFileReadsTheAccountAndRecentCodes) {
  Page->dblKz->SetKeyValue(QStringLiteral("2"));
  // The value comes from the live page, which has only been given the account in its box.
  EXPECT_EQ(TradingSettings().AccountValue(), std::optional<QString>(QStringLiteral("2")));
  Page.reset();
  EXPECT_FALSE(TradingSettings().AccountValue() == std::optional<QString>(QStringLiteral("2")))
      << "the page's registration ends with it";
  Page = std::make_unique<TTradingF>();
}

}  // namespace

namespace {
// Writes down the calls to the main window as text, so that one comparison checks their order as
// well as their values.
struct TPageRecorder : TMainWindowLink {
  QStringList Calls;
  void ChangePage(int page) override { Calls << QStringLiteral("page %1").arg(page); }
  void SelectCd(const QString& code) override { Calls << QStringLiteral("cd %1").arg(code); }
};
}  // namespace

TEST_F(TradingFTest, TheNavigatorFollowsTheListAndItsEditMode) {
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(2023, 3, 1)), 1);
  ASSERT_EQ(Store({Purchase()}, QStringLiteral("1"), Serial(2023, 4, 1)), 2);
  TDBNavigator* nav = Page->navTrading;
  TClientDataSet* t = Dm->cdsTrading;
  // One digit per button, 1 for visible. While browsing, the four move buttons show and the three
  // for editing are hidden.
  auto shown = [nav] {
    QString s;
    for (int i = 0; i < TDBNavigator::ButtonCount; ++i) s += nav->ButtonVisible(static_cast<TNavButton>(i)) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), QStringLiteral("1111000"));
  const int browseWidth = nav->width();

  nav->BtnClick(TNavButton::First);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Den"))->AsInteger(), 1);
  EXPECT_EQ(Page->dbgTrading->CurrentRow(), 0) << "the list follows the navigator";
  EXPECT_FALSE(nav->ButtonEnabled(TNavButton::Prior));
  nav->BtnClick(TNavButton::Last);
  EXPECT_EQ(t->FieldByName(QStringLiteral("Den"))->AsInteger(), 2);
  EXPECT_FALSE(nav->ButtonEnabled(TNavButton::Next));
  EXPECT_TRUE(nav->ButtonEnabled(TNavButton::First));

  Page->chkGrid->setChecked(true);
  EXPECT_EQ(shown(), QStringLiteral("1111111"));
  // There is nothing to post until an edit has begun.
  EXPECT_FALSE(nav->ButtonEnabled(TNavButton::Post));
  nav->BtnClick(TNavButton::Edit);
  EXPECT_EQ(t->State(), TDataSetState::dsEdit);
  EXPECT_TRUE(nav->ButtonEnabled(TNavButton::Cancel));
  // Cancel ends the edit, so the dataset is back in browse state before the edit mode is switched
  // off.
  nav->BtnClick(TNavButton::Cancel);
  EXPECT_EQ(t->State(), TDataSetState::dsBrowse);

  Page->chkGrid->setChecked(false);
  EXPECT_EQ(shown(), QStringLiteral("1111000"));
  EXPECT_EQ(nav->width(), browseWidth) << "back to the width it had at creation";
}

TEST_F(TradingFTest, ARightClickOnALineShowsItsStockOnTheChartPage) {
  // Both lines belong to one report but have different codes, so the right answer can only come
  // from the line clicked.
  TEntryRow other = Purchase();
  other.Cd = QStringLiteral("6758");
  ASSERT_EQ(Store({Purchase(), other}, QStringLiteral("1"), Serial(2023, 3, 1)), 1);
  TPageRecorder main;
  SetMainWindowLink(&main);
  // The page has to be on the screen, because the click needs the real position of the line in the
  // list.
  Page->resize(1000, 700);
  Page->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
  TKvDBGrid* list = Page->dbgTrading;
  // Model rows count from 0, so row 1 is the second line.
  const QRect second = list->visualRect(list->model()->index(1, 1));
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second.center());
  // Lets pending events run while the recorder is still linked.
  QCoreApplication::processEvents();
  SetMainWindowLink(nullptr);
  // The page change comes before the code.
  EXPECT_EQ(main.Calls, (QStringList{QStringLiteral("page 1"), QStringLiteral("cd 6758")}));
}

namespace {

// The page on the screen, typed into as a user types: the keys go to the
// focused control, the function keys through the page's key handling.
class TradingFTyped : public TradingFTest {
 protected:
  void SetUp() override {
    TradingFTest::SetUp();
    // Puts the reported pointer far off the screen, so that the position of the real mouse cannot
    // affect the test.
    SetPointerSource([] { return QPoint(-1000, -1000); });
    Page->resize(1024, 700);
    kvtest::ShowActive(Page.get());
    Grid()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  void TearDown() override {
    SetPointerSource({});
    TradingFTest::TearDown();
  }
  TTradeEntryGrid* Grid() const { return Page->sgDen; }
  // The page's focused control (also while a popup of it is the active window).
  QWidget* Focus() const { return Page->focusWidget(); }
  // While a cell is being edited the focus is in the editor, a child of the grid, and that counts
  // as in the grid.
  bool InGrid() const { return Focus() == Grid() || (Focus() && Grid()->isAncestorOf(Focus())); }
  // A key pressed where the focus is, and released where the focus is then.
  void Press(Qt::Key key) {
    QTest::keyPress(Focus(), key);
    QApplication::processEvents();
    QTest::keyRelease(Focus(), key);
    QApplication::processEvents();
  }
  // Types Text into the cell and presses Enter.
  void TypeInto(TEntryCell cell, int rowEx, const QString& text) {
    int col = 0, row = 0;
    // CellPos turns the kind of cell and the entry row into a grid position, so the tests do not
    // depend on the column order.
    ASSERT_TRUE(Grid()->CellPos(cell, rowEx, col, row));
    Grid()->setFocus();
    Grid()->MoveToCell(col, row);
    ASSERT_EQ(Grid()->Col(), col);
    // Selecting the old contents makes the typed text replace them instead of adding to them.
    Grid()->InplaceEditor()->selectAll();
    kvtest::Type(Grid()->InplaceEditor(), text);
    kvtest::Key(Grid()->InplaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
  }
  // A purchase of 100 x 1001 with a fee of 99 typed into row RowEx.
  void TypePurchase(int rowEx) {
    // The amount is not typed, because the confirmed price fills it in: 100 x 1001 = 100100.
    TypeInto(TEntryCell::Tr, rowEx, QStringLiteral("1"));
    TypeInto(TEntryCell::Cd, rowEx, QStringLiteral("7203"));
    TypeInto(TEntryCell::Su, rowEx, QStringLiteral("100"));
    TypeInto(TEntryCell::Ta, rowEx, QStringLiteral("1001"));
    TypeInto(TEntryCell::Te, rowEx, QStringLiteral("99"));
  }
};

TEST_F(TradingFTyped, TheReportKeysWorkAnywhereOnThePage) {
  TypePurchase(1);
  ASSERT_TRUE(Page->btnAdd->isEnabled());

  // F5 typed in the date box stores the report.
  QTest::mouseClick(Page->DtE, Qt::LeftButton);
  ASSERT_EQ(Focus(), Page->DtE) << (Focus() ? Focus()->metaObject()->className() : "none") << " "
                                << (Focus() ? Focus()->objectName().toStdString() : "") << " active "
                                << (QApplication::activeWindow() ? 1 : 0);
  Press(Qt::Key_F5);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("取引報告書№[1] を「新規追加」しました"));
  EXPECT_EQ(Record()[1], std::vector<int>{1});

  // F6 in the list range's code box corrects it; F7 in the list deletes it.
  ASSERT_TRUE(Page->ShowReport(1));
  // Typing, not WriteRow, so the page itself has to notice the change that F6 stores.
  TypeInto(TEntryCell::Su, 1, QStringLiteral("200"));
  Page->cmbRngCd->setFocus();
  Press(Qt::Key_F6);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("取引報告書№[1] を「修正」しました"));
  ASSERT_TRUE(Page->ShowReport(1));
  EXPECT_EQ(Grid()->Rows().at(0).Su, 200);
  Page->dbgTrading->setFocus();
  Press(Qt::Key_F7);
  EXPECT_EQ(Questions.last(), QStringLiteral("この取引報告書を「削除」しますか？"));
  EXPECT_TRUE(Record().empty());

  // F12 from the search box empties the form and goes to the date.
  TypePurchase(1);
  Page->SrcDtE->setFocus();
  Press(Qt::Key_F12);
  EXPECT_TRUE(Grid()->Rows().empty());
  EXPECT_EQ(Focus(), Page->DtE);

  // A report number typed into the number box and Enter show that report.
  ASSERT_EQ(Store({Purchase(100)}), 1);
  ASSERT_EQ(Store({Purchase(300)}), 2);
  Page->Clear();
  Page->SrcDenE->setFocus();
  Page->SrcDenE->selectAll();
  kvtest::Type(Page->SrcDenE, QStringLiteral("2"));
  Press(Qt::Key_Return);
  EXPECT_EQ(Page->ShownDen, 2);
  ASSERT_EQ(Grid()->Rows().size(), 1u);
  EXPECT_EQ(Grid()->Rows()[0].Su, 300);
  Page->SrcDenE->setFocus();
  Page->SrcDenE->selectAll();
  // Only reports 1 and 2 exist, so 7 must give the message and leave the focus for another try.
  kvtest::Type(Page->SrcDenE, QStringLiteral("7"));
  Press(Qt::Key_Return);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("「報告書」がありません"));
  EXPECT_EQ(Focus(), Page->SrcDenE) << "the box keeps the focus";
  Page->Clear();

  // Nothing to store: F5 does nothing and says nothing.
  const QString before = Page->MsgL->text();
  Press(Qt::Key_F5);
  EXPECT_EQ(Page->MsgL->text(), before);
}

TEST_F(TradingFTyped, EnterOnTheDatesMovesOn) {
  Page->DtE->setFocus();
  Press(Qt::Key_Return);
  EXPECT_TRUE(InGrid()) << "Enter on the date goes to the grid";
  Page->DtE->setFocus();
  // The calendar is a second way to confirm a date, and closing it with acceptance must move on
  // just as Enter does.
  Page->DtE->DropDown();
  ASSERT_TRUE(Page->DtE->DroppedDown()) << "the date has its calendar";
  Page->DtE->CloseUp(true);
  QApplication::processEvents();
  EXPECT_TRUE(InGrid()) << "a date taken from the calendar goes to the grid";
  Page->RngFromE->setFocus();
  Press(Qt::Key_Return);
  EXPECT_EQ(Focus(), Page->RngToE);
}

// Each row command's button does what its key does, and says its key.
TEST_F(TradingFTyped, RowCommandButtonsDoWhatTheirKeysDo) {
  const struct {
    const char* Name;
    Qt::Key Key;
    // A pointer to member lets the table name a button; it is joined with the page inside the
    // loop.
    QPushButton* TTradingF::*Button;
    TEntryCell Cell;
    int RowEx;
  } cases[] = {
      {"copy from the row above", Qt::Key_F2, &TTradingF::btnGyoC, TEntryCell::Tr, 3},
      {"insert a row", Qt::Key_F3, &TTradingF::btnGyoI, TEntryCell::Su, 2},
      {"delete the row", Qt::Key_F4, &TTradingF::btnGyoD, TEntryCell::Su, 1},
  };
  ASSERT_EQ(Store({Purchase(100), Purchase(200)}), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QPushButton* button = Page.get()->*c.Button;
    // The caption must end with the key's own name and a closing bracket, for example F2), so a
    // changed key cannot leave an old caption behind.
    EXPECT_TRUE(button->text().endsWith(QKeySequence(c.Key).toString(QKeySequence::NativeText) + QLatin1Char(')')))
        << button->text().toStdString();
    // Shows the stored report afresh, goes to the cell, gives the command by key or by button and
    // returns the resulting rows. Nothing is stored, so both runs start from the same two rows.
    auto run = [&](bool byKey) {
      Page->ShowReport(1);
      int col = 0, row = 0;
      Grid()->CellPos(c.Cell, c.RowEx, col, row);
      Grid()->setFocus();
      Grid()->MoveToCell(col, row);
      QApplication::processEvents();
      EXPECT_TRUE(button->isEnabled());
      if (byKey)
        Press(c.Key);
      else
        QTest::mouseClick(button, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_TRUE(Page->DenEdit);
      return Grid()->Rows();
    };
    const std::vector<TEntryRow> byKey = run(true);
    const std::vector<TEntryRow> byButton = run(false);
    EXPECT_EQ(byButton, byKey);
    Page->ShowReport(1);
    // Without this check, two commands that did nothing would also compare as equal.
    EXPECT_NE(Grid()->Rows(), byKey) << "the command changed the rows";
  }
  Page->Clear();
  for (QPushButton* b : {Page->btnGyoC, Page->btnGyoI, Page->btnGyoD, Page->btnAdd, Page->btnClear})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString() << " with nothing in the form";
}

// A price confirmed with Enter goes on to the amount, which keeps the amount
// typed there (a broker's rounding differs from quantity x price).
TEST_F(TradingFTyped, TheAmountTypedAfterThePriceStays) {
  TypeInto(TEntryCell::Tr, 1, QStringLiteral("1"));
  TypeInto(TEntryCell::Cd, 1, QStringLiteral("7203"));
  TypeInto(TEntryCell::Su, 1, QStringLiteral("100"));
  TypeInto(TEntryCell::Ta, 1, QStringLiteral("1234.5"));
  int col = 0, row = 0;
  ASSERT_TRUE(Grid()->CellPos(TEntryCell::Mny, 1, col, row));
  EXPECT_EQ(Grid()->Col(), col) << "Enter on the price goes to the amount";
  EXPECT_EQ(Page->sgDen->ReadRow(1).Mny, Currency(123450));
  // Typed on where the cursor went.
  kvtest::Type(Focus(), QStringLiteral("123460"));
  kvtest::Key(Focus(), Qt::Key_Return);
  QApplication::processEvents();
  const TEntryRow r = Grid()->ReadRow(1);
  EXPECT_EQ(r.Mny, Currency(123460));
  // The raw value counts ten-thousandths: 123460 / 100 = 1234.6, which is 12346000.
  EXPECT_EQ(r.Ta, Currency::FromRaw(12346000)) << "the price follows the typed amount";
  // Typed without choosing a cell, so the check below also proves that Enter on the amount went on
  // to the fee.
  kvtest::Type(Focus(), QStringLiteral("450"));
  kvtest::Key(Focus(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Grid()->ReadRow(1).Te, Currency(450));
  // 123460 + 450 = 123910, negative for a purchase.
  EXPECT_EQ(Grid()->ReadRow(1).Sum, Currency(-123910));
}

// Each value confirmed with Enter lands in its own cell: the one-character
// kind moves on by itself when typed, and the Enter typed after it does not
// skip the stock code; the price goes on to the amount.
TEST_F(TradingFTyped, EachValueConfirmedWithEnterLandsInItsCell) {
  int col = 0, row = 0;
  ASSERT_TRUE(Grid()->CellPos(TEntryCell::Tr, 1, col, row));
  Grid()->setFocus();
  Grid()->MoveToCell(col, row);
  QApplication::processEvents();
  // Types wherever the focus is and names no cell, so one wrong step of the cursor would put the
  // following values into the wrong cells.
  auto typeEnter = [](const QString& text) {
    kvtest::Type(QApplication::focusWidget(), text);
    kvtest::Key(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  };
  // The last two values give the amount checked below, 100 x 850 = 85000.
  for (const char* v : {"1", "7203", "100", "850"}) typeEnter(QString::fromLatin1(v));
  ASSERT_TRUE(Grid()->CellPos(TEntryCell::Mny, 1, col, row));
  EXPECT_EQ(Grid()->Col(), col) << "the price goes on to the amount";
  TEntryRow r = Grid()->ReadRow(1);
  EXPECT_EQ(r.Cd, QStringLiteral("7203"));
  EXPECT_EQ(r.Su, 100);
  EXPECT_EQ(r.Ta, Currency(850));
  EXPECT_EQ(r.Mny, Currency(85000));
  typeEnter(QStringLiteral("85010"));
  typeEnter(QStringLiteral("500"));
  r = Grid()->ReadRow(1);
  EXPECT_EQ(r.Mny, Currency(85010)) << "the amount typed after the price stays";
  EXPECT_EQ(r.Te, Currency(500));
  // The sum uses the typed amount and not the calculated one: 85010 + 500 = 85510.
  EXPECT_EQ(r.Sum, Currency(-85510));

  // Without the Enter the kind moves on just the same; on a second row an
  // Enter on the empty stock code still takes the code from the row above.
  ASSERT_TRUE(Grid()->CellPos(TEntryCell::Tr, 2, col, row));
  Grid()->MoveToCell(col, row);
  kvtest::Type(QApplication::focusWidget(), QStringLiteral("2"));
  // The kind has already moved on by itself, so this Enter meets the empty code cell. It takes
  // 7203 from row 1 and goes on to the quantity, where row 1 had nothing above to take.
  kvtest::Key(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Grid()->ReadRow(2).Cd, QStringLiteral("7203"));
  ASSERT_TRUE(Grid()->CellPos(TEntryCell::Su, 2, col, row));
  EXPECT_EQ(Grid()->Col(), col);
}

}  // namespace
