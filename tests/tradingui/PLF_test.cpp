/*
 * Drives a TPLF page from files on disk to what it displays. The fixture writes account and
 * trading files into the data folder, sets the Pl settings and activates the page, which
 * calculates from both. A test then reads grids, lists and datasets, or first rewrites the trading
 * file and has the page calculate again. Messages the page raises are collected in Errors, so a
 * test can count them. A derived fixture swaps in nine-digit figures and measures columns, lists
 * and chart labels on the shown page. The final test calls a static function and needs no page.
 */
#include "tradingui/PLF.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/PdfText.h"
#include "common/SettingsGuard.h"
#include "components/numbers/Dates.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/chart/Chart.h"
#include "trading/BandReport.h"
#include "tradingui/ShokoSimF.h"
#include "widgetbase/ChartWidget.h"

namespace {

// Day number in the form that the Dt field and the period settings PlStartDt and PlEndDt share, so
// rows and period limits compare as plain integers.
int Serial(int y, int m, int d) { return static_cast<int>(QDateToDate(QDate(y, m, d))); }

// One row of the trading file, in the order the initializer lists use. Sum is signed and must
// agree with the amount and the fee: a purchase (Tr '1') is -(Mny + Te), as in -(1000000 + 3) =
// -1000003, and a sale (Tr '2') is Mny - Te, as in 330000 - 500 = 329500. Nothing here derives or
// checks it, so a new row needs it worked out by hand.
struct TLine {
  const char* Kz;
  int Yt;
  int Dt;
  int Den;
  char Tr;
  const char* Cd;
  int Su;
  int Mny, Te, Sum;
};

// A data folder with the accounts 0 (all), 1 and 2 (yen) and 3 (foreign,
// no evaluation rate yet), and a trading record of account 1 (a purchase
// carried into 2024 and a partial sale in it) and account 2 (one purchase).
class PLFTest : public ::testing::Test {
 protected:
  // The order matters: files and settings come first because FormActivate already calculates from
  // them, and ShowError is replaced before the activation so that even a message from that first
  // run ends up in Errors.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(GetDatDir()));
    Write(KzFieldDefs(), QStringLiteral("Kz"), [](TClientDataSet& ds) {
      const struct {
        const char *Kz, *Nam;
        int Yt;
        const char* Tk;
      } rows[] = {{"0", "全口座", 0, ""}, {"1", "A証券", 0, ""}, {"2", "B証券", 0, ""}, {"3", "C証券", 2, "USD"}};
      for (const auto& r : rows) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Kz"))->SetAsString(QString::fromUtf8(r.Kz));
        ds.FieldByName(QStringLiteral("Nam"))->SetAsString(QString::fromUtf8(r.Nam));
        ds.FieldByName(QStringLiteral("Yt"))->SetAsInteger(r.Yt);
        ds.FieldByName(QStringLiteral("Tk"))->SetAsString(QString::fromUtf8(r.Tk));
        ds.Post();
      }
    });
    // The first row lies before PlStartDt, so it reaches the results only as a carried balance.
    // The sale then takes 300 of those 1000 shares: cost 1000003 * 300 / 1000 = 300000.9, and
    // 329500 less that leaves the profit of 29499 the tests expect.
    WriteTrading({{"1", 0, Serial(2023, 11, 1), 1, '1', "7203", 1000, 1000000, 3, -1000003},
                  {"1", 0, Serial(2024, 3, 1), 2, '2', "7203", 300, 330000, 500, 329500},
                  {"2", 0, Serial(2024, 4, 1), 3, '1', "6758", 100, 150000, 0, -150000}});
    PlSelDate = 0;
    PlStartDt = Serial(2024, 1, 1);
    PlEndDt = Serial(2024, 12, 31);
    PlKz = 0;
    GenCeil = false;
    Dm = std::make_unique<TLibDmF>();
    Page = std::make_unique<TPLF>();
    Page->ShowError = [this](const QString& msg) { Errors << msg; };
    Page->FormActivate();
  }
  // The page goes before the data module, the reverse of their creation, and the files are removed
  // last so that the next test starts from its own.
  void TearDown() override {
    Page.reset();
    Dm.reset();
    for (const char* kind : {"Kz", "Trading"}) QFile::remove(GetDatFileName(QLatin1String(kind)));
  }
  // Creates an empty dataset from the definitions, lets fill append to it and saves it under the
  // name for kind. The saved rows are exactly those fill appended: a second call for the same kind
  // does not add to the earlier ones.
  static void Write(const TFieldDefs& defs, const QString& kind, const std::function<void(TClientDataSet&)>& fill) {
    TClientDataSet ds;
    ds.FieldDefs() = defs;
    ds.CreateDataSet();
    fill(ds);
    ds.SaveToFile(GetDatFileName(kind));
  }
  // Replaces the whole trading file. A page that is already active shows the new rows after its
  // next calculation, which is why callers follow this with Calc or with a SelectKz that
  // calculates.
  static void WriteTrading(const std::vector<TLine>& lines) {
    Write(TradingFieldDefs(), QStringLiteral("Trading"), [&](TClientDataSet& ds) {
      for (const TLine& l : lines) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Kz"))->SetAsString(QString::fromLatin1(l.Kz));
        ds.FieldByName(QStringLiteral("Yt"))->SetAsInteger(l.Yt);
        ds.FieldByName(QStringLiteral("Dt"))->SetAsInteger(l.Dt);
        ds.FieldByName(QStringLiteral("Den"))->SetAsInteger(l.Den);
        ds.FieldByName(QStringLiteral("Gyo"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("Tr"))->SetAsString(QString(QLatin1Char(l.Tr)));
        ds.FieldByName(QStringLiteral("Cd"))->SetAsString(QString::fromLatin1(l.Cd));
        ds.FieldByName(QStringLiteral("Su"))->SetAsInteger(l.Su);
        ds.FieldByName(QStringLiteral("Mny"))->SetAsInteger(l.Mny);
        ds.FieldByName(QStringLiteral("Te"))->SetAsInteger(l.Te);
        ds.FieldByName(QStringLiteral("Sum"))->SetAsInteger(l.Sum);
        ds.Post();
      }
    });
  }
  // A cell that holds no value comes back as a default Currency, so zero and empty look alike
  // here. The layout test relies on that to see a cleared cell.
  Currency Cell(TKvGrid* g, const char* name, int row) const {
    return g->GetCellByName(QLatin1String(name), row).value<Currency>();
  }

  TSettingsGuard Guard;
  std::unique_ptr<TLibDmF> Dm;
  std::unique_ptr<TPLF> Page;
  QStringList Errors;
};

TEST_F(PLFTest, FirstActivationCalculatesTheStoredPeriod) {
  EXPECT_EQ(Page->Start(), Serial(2024, 1, 1));
  EXPECT_EQ(Page->End(), Serial(2024, 12, 31));
  EXPECT_EQ(Page->Key(), QStringLiteral("0"));
  EXPECT_TRUE(Errors.isEmpty());
  EXPECT_EQ(Cell(Page->sgKakutei, "Rieki", 1), Currency(29499));
  EXPECT_EQ(Cell(Page->sgKoza, "Nyukin", 1), Currency(-1000003));  // carried
  // The period starts in January, so row 3 of the monthly grid is March, the month of the only
  // sale; caption and profit are checked in the same row.
  EXPECT_EQ(Page->sgZeimu->Col0Caption().value(3), QStringLiteral("2024/03"));
  EXPECT_EQ(Cell(Page->sgZeimu, "Rieki", 3), Currency(29499));
  // The detail list of the first stock: the carry row names its account
  // while all accounts are shown.
  ASSERT_EQ(Page->ValueList->rowCount(), 1);
  // Only 7203 was sold. The stock 6758 was just bought, and it is missing from this list although
  // it is still held.
  EXPECT_EQ(Page->ValueList->item(0, 0)->text(), QStringLiteral("7203"));
  Page->cdsDay->First();
  EXPECT_EQ(Page->DayText(0, *Page->cdsDay), QStringLiteral("前期繰越(1)"));
  // Two holdings remain at the end of the period: 1000 - 300 = 700 shares of 7203 in account 1 and
  // 100 shares of 6758 in account 2.
  EXPECT_EQ(Page->cdsZan->RecordCount(), 2);
}

// The statement and the monthly summary of the calculation shown, enabled
// once there are detail rows.
TEST_F(PLFTest, StatementButtonsPrintTheCalculation) {
  // Report output that never opens a window: a preview request is rendered at once to the PDF file
  // and answered with 1, so the click returns with the text ready to read. Both reports write to
  // the same path, hence the text is read again after the second click.
  struct TPdfOutput : TReportOutput {
    QString Pdf;
    int Preview(TRepF& report) override {
      Print(report);
      return 1;
    }
    bool Print(TRepF& report) override {
      QPdfWriter writer(Pdf);
      return report.Render(writer) > 0;
    }
  } out;
  QTemporaryDir dir;
  out.Pdf = dir.filePath("pl.pdf");
  SetReportOutput(&out);
  ASSERT_TRUE(Page->btnPrevMei->isEnabled());
  Page->btnPrevMei->click();
  QString text = pdftest::Text(out.Pdf);
  EXPECT_TRUE(text.contains("計算明細書"));
  EXPECT_TRUE(text.contains("7203"));
  EXPECT_TRUE(text.contains("29,499")) << "the settled profit";
  Page->btnRepZeimu->click();
  text = pdftest::Text(out.Pdf);
  EXPECT_TRUE(text.contains("口座利益月別集計"));
  EXPECT_TRUE(text.contains("2024/03"));
  EXPECT_EQ(text.count("29,499"), 2) << "March and the total";
  SetReportOutput(nullptr);
}

TEST_F(PLFTest, MissingAccountStopsWithItsDialog) {
  // Account 5 is not among the accounts 0 to 3 that SetUp wrote. The calculation reports it once
  // and goes no further.
  WriteTrading({{"5", 0, Serial(2024, 3, 1), 1, '1', "7203", 100, 100000, 0, -100000}});
  Page->Calc();
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_EQ(Errors[0], QStringLiteral("口座[5]の登録がありません\r\n\r\n口座マスタへ登録して下さい"));
}

TEST_F(PLFTest, ZeroRateStopsAndTheTypedRateReachesKzDb) {
  WriteTrading({{"3", 2, Serial(2024, 3, 1), 1, '1', "AAPL", 10, 30000, 0, -30000}});
  // The true makes the selection calculate at once. Account 3 was written without a rate, so that
  // run stops with the message checked below.
  Page->SelectKz(3, true);
  EXPECT_EQ(Page->Yt(), 2);
  EXPECT_TRUE(Page->pnlYt->isVisibleTo(Page.get()));
  ASSERT_EQ(Errors.size(), 1);
  EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("口座[3：C証券]の評価レートが「０」です")));
  // The refused 1000 and the accepted 150 are told apart by the return value alone: Errors still
  // has its one entry afterwards, so neither the refusal nor the new calculation raised a message.
  EXPECT_FALSE(Page->SetRate(Currency(1000), true));
  ASSERT_TRUE(Page->SetRate(Currency(150), true));
  EXPECT_EQ(Errors.size(), 1);
  // Read back from disk into a separate dataset, which proves that the rate was saved and not
  // merely kept in the page.
  TClientDataSet kz;
  kz.LoadFromFile(GetDatFileName(QStringLiteral("Kz")));
  ASSERT_TRUE(kz.Locate(QStringLiteral("Kz"), QStringLiteral("3")));
  EXPECT_EQ(kz.FieldByName(QStringLiteral("Ks"))->AsCurrency(), Currency(150));
}

// The 7 typed into row 5 is a marker that no calculation put there. If it survives a change of
// account the grid was left as it was; if it is gone the grid was built anew. Passing false keeps
// a calculation from overwriting the marker, and -1 takes the account from PlKz.
TEST_F(PLFTest, LayoutIsRebuiltOnlyOnAChange) {
  Page->SelectKz(1, false);
  PlKz = 1;
  Page->SelectKz(-1, false);
  Page->sgKoza->SetCellByName(QStringLiteral("Nyukin"), 5, QVariant::fromValue(Currency(7)));
  PlKz = 2;  // another yen account of the same look
  Page->SelectKz(-1, false);
  EXPECT_EQ(Page->Key(), QStringLiteral("2"));
  EXPECT_EQ(Cell(Page->sgKoza, "Nyukin", 5), Currency(7));
  PlKz = 3;  // the foreign account: two lines per row
  Page->SelectKz(-1, false);
  EXPECT_EQ(Page->sgKoza->RowSplit(), rsDouble);
  EXPECT_EQ(Cell(Page->sgKoza, "Nyukin", 5), Currency());
}

TEST_F(PLFTest, AnEmptyCombinationShowsNothing) {
  PlChkKzA = QString();
  // Index 4 comes right after the accounts 0 to 3 and stands for the combination, whose key is a
  // letter instead of an account number.
  Page->SelectKz(4, true);  // "A：ユーザ１"
  EXPECT_EQ(Page->Key(), QStringLiteral("A"));
  EXPECT_TRUE(Page->Result().Day.empty());
  EXPECT_EQ(Page->ValueList->rowCount(), 0);
}

TEST_F(PLFTest, MarginSimulationStartsFromThePage) {
  PlShokoCd = QStringLiteral("7203");
  Page->ToggleShokoSim();
  ASSERT_NE(Page->ShokoSim(), nullptr);
  // No margin position of the code: the grid starts empty.
  EXPECT_EQ(Page->ShokoSim()->Sim().Rows[1].Suryo, 0);
  // The balance is the sum of the signed Sum values of all three rows, the carried one included:
  // -1000003 + 329500 - 150000 = -820503.
  EXPECT_EQ(Page->ShokoSim()->Sim().KozaZan, -1000003 + 329500 - 150000);
  Page->ShokoSim()->ResetDefaults();
  EXPECT_EQ(PlShokoCd, QStringLiteral("5040469"));
  EXPECT_EQ(PlShokoTa, 1100);
  // The second toggle closes the simulation. Its pointer is checked only after the pending events
  // have run, since the window is not required to be gone before that.
  Page->ToggleShokoSim();
  QCoreApplication::processEvents();
  EXPECT_EQ(Page->ShokoSim(), nullptr);
}

// A year of nine-digit figures: 100,000,000 bought in January, sold for
// 223,456,789 in March (a profit of 123,456,789), and two smaller sales.
class PLFWideFigures : public PLFTest {
 protected:
  // The base fixture has already calculated its own small rows, so the new file takes effect
  // through Calc. The profit is checked here because the width tests would prove little with short
  // figures: 123456789 + (163000 - 150000) + (161000 - 170000) = 123460789.
  void SetUp() override {
    PLFTest::SetUp();
    WriteTrading({{"1", 0, Serial(2024, 1, 10), 1, '1', "7203", 1000, 100000000, 0, -100000000},
                  {"1", 0, Serial(2024, 3, 5), 2, '2', "7203", 1000, 223456789, 0, 223456789},
                  {"2", 0, Serial(2024, 4, 1), 3, '1', "6758", 100, 150000, 0, -150000},
                  {"2", 0, Serial(2024, 5, 1), 4, '2', "6758", 100, 163000, 0, 163000},
                  {"2", 0, Serial(2024, 6, 3), 5, '1', "6758", 100, 170000, 0, -170000},
                  {"2", 0, Serial(2024, 7, 1), 6, '2', "6758", 100, 161000, 0, 161000}});
    Page->Calc();
    ASSERT_EQ(Cell(Page->sgKakutei, "Rieki", 1), Currency(123456789 + 13000 - 9000));
  }
  // Shows the page at Width x 768 and its Tab.
  void Show(int width, int tab) {
    // Size, tab and exposure all come before any measuring, because widths and scroll ranges are
    // settled only once the page is laid out on screen. The ASSERT leaves just this helper, not
    // the calling test.
    Page->resize(width, 768);
    Page->show();
    Page->pgcGrid->setCurrentIndex(tab);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page.get()));
    QCoreApplication::processEvents();
  }
};

// Every figure of the four summary grids fits its column, and every column
// can be scrolled into view: the grids are as wide as their columns, and the
// strip scrolls where the page is narrower.
TEST_F(PLFWideFigures, SummaryGridsShowWholeFigures) {
  for (int width : {1024, 760}) {
    SCOPED_TRACE(width);
    Show(width, 0);
    EXPECT_EQ(Page->sgKakutei->GetDispText(4, 1), QStringLiteral("123,460,789"));
    for (TKvGrid* g : {Page->sgKoza, Page->sgKakutei, Page->sgJika, Page->sgZeimu}) {
      // Measured in bold, the wider weight, so a column that passes also has room for the same
      // text in normal weight.
      QFont bold = g->font();
      bold.setBold(true);
      const QFontMetrics fm(bold);
      int columns = 0;
      for (int c = 0; c < g->ColCount(); ++c) {
        // Each column counts one pixel more than its width, for the line beside it. The sum is
        // what the viewport must offer if nothing is to be cut.
        columns += g->ColWidths(c) + 1;
        for (int r = 1; r < g->RowCount(); ++r) {
          const QString text = g->GetDispText(c, r);
          // The cell draws its text 2 pixels in from the left and 3 from the right.
          EXPECT_LE(fm.horizontalAdvance(text) + 5, g->ColWidths(c))
              << g->objectName().toStdString() << " column " << c << " row " << r << ": " << text.toStdString();
        }
      }
      EXPECT_GE(g->viewport()->width(), columns) << g->objectName().toStdString() << " is cut";
    }
    QScrollArea* strip = Page->scrTop;
    // The part of the panel that does not fit the strip. With a panel of 1000 and a viewport of
    // 760, say, the scroll bar must reach 240; where the panel is the narrower one the difference
    // is negative and the range must be 0.
    const int hidden = Page->pnlTop->width() - strip->viewport()->width();
    EXPECT_EQ(strip->horizontalScrollBar()->maximum(), std::max(0, hidden)) << "the strip reaches its last column";
    EXPECT_GE(strip->viewport()->height(), Page->pnlTop->height()) << "no grid row under the scroll bar";
  }
}

// The lists' columns hold the widest text of the period, whichever stock is
// shown; the lists scroll sideways.
TEST_F(PLFWideFigures, ListsShowWholeFigures) {
  Show(1024, 1);
  // Ties each grid to its dataset and to the page function that formats a cell. The function reads
  // the dataset's current record, so the loop below moves the dataset, not the grid.
  const struct {
    TKvDBGrid* Grid;
    TClientDataSet* Rows;
    QString (TPLF::*Text)(int, const TClientDataSet&) const;
  } lists[] = {{Page->dbgDay, Page->cdsDay, &TPLF::DayText},
               {Page->dbgMon, Page->cdsMon, &TPLF::MonText},
               {Page->dbgZan, Page->cdsZan, &TPLF::ZanText}};
  // Guards against a pass that measured nothing of interest: the nine-digit profit belongs to one
  // stock only and has to turn up somewhere in the lists.
  bool sawProfit = false;
  for (int stock = 0; stock < Page->ValueList->rowCount(); ++stock) {
    Page->ValueList->setCurrentCell(stock, 0);
    for (const auto& l : lists) {
      EXPECT_NE(l.Grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      const QFontMetrics fm(l.Grid->font());
      for (l.Rows->First(); !l.Rows->Eof(); l.Rows->Next())
        for (int c = 0; c < l.Grid->ColumnCount(); ++c) {
          // A hidden column reports a width of 0, which no text could fit.
          if (l.Grid->isColumnHidden(c)) continue;
          const QString text = (Page.get()->*l.Text)(c, *l.Rows);
          sawProfit = sawProfit || text == QStringLiteral("123,456,789");
          // The list draws its text 2 pixels in from the left and 3 from the right.
          EXPECT_LE(fm.horizontalAdvance(text) + 5, l.Grid->columnWidth(c))
              << l.Grid->objectName().toStdString() << " column " << c << ": " << text.toStdString();
        }
    }
  }
  EXPECT_TRUE(sawProfit);
}

// The stock list keeps the width it was given at the first activation when
// the page is resized.
TEST_F(PLFWideFigures, StockListKeepsItsWidth) {
  Show(1024, 1);
  const int width = Page->ValueList->width();
  EXPECT_EQ(width, PlValListW);
  // One size wider and one narrower than the first, so both stretching and squeezing are tried.
  for (int page : {1400, 800}) {
    Show(page, 1);
    EXPECT_EQ(Page->ValueList->width(), width);
    // The detail list follows the stock list, past the splitter's handle only.
    const int gap = Page->dbgDay->mapTo(Page.get(), QPoint()).x() -
                    (Page->ValueList->mapTo(Page.get(), QPoint()).x() + Page->ValueList->width());
    EXPECT_LE(gap, 12) << page;
  }
}

// The chart's bottom axis names each month once, the right axis its ratios
// in percent.
TEST_F(PLFWideFigures, ChartAxisNamesEachMonthOnceAndShowsPercent) {
  QStringList bottom, right;
  auto shown = Page->PLChart->OnGetAxisLabel;
  // Wraps the page's own handler: it runs first and settles the text, then the result is noted by
  // axis. Labels it leaves empty are skipped because they show nothing.
  Page->PLChart->OnGetAxisLabel = [&](TChartAxis* axis, TChartSeries* series, int index, QString& text) {
    shown(axis, series, index, text);
    if (text.isEmpty()) return;
    if (axis == Page->PLChart->BottomAxis()) bottom << text;
    if (axis == Page->PLChart->RightAxis()) right << text;
  };
  for (int width : {1024, 1600, 600}) {
    Show(width, 2);
    // Showing the page may have painted the chart already, and those labels would count as
    // duplicates. The lists are therefore emptied right before grab, which paints once more and
    // asks for each label.
    bottom.clear();
    right.clear();
    Page->PLChartView->grab();
    SCOPED_TRACE(width);
    ASSERT_FALSE(bottom.isEmpty());
    // removeDuplicates returns how many entries it dropped, so 0 means that no month was named
    // twice.
    EXPECT_EQ(bottom.removeDuplicates(), 0) << bottom.join(u' ').toStdString();
    for (const QString& label : bottom)
      EXPECT_TRUE(QDate::fromString(label, QStringLiteral("yyyy/MM")).isValid()) << label.toStdString();
    ASSERT_FALSE(right.isEmpty());
    for (const QString& label : right) EXPECT_TRUE(label.endsWith(QStringLiteral(" %"))) << label.toStdString();
  }
  // The list now holds the labels of the last and narrowest width, 600, where not every month need
  // be named; either of two neighbouring months will do.
  EXPECT_TRUE(bottom.contains(QStringLiteral("2024/03")) || bottom.contains(QStringLiteral("2024/02")));
}

}  // namespace

TEST(PLFNotes, TheAccountGridNotesFollowTheAccountKind) {
  // Row 11 has the same note for Yt 0 and 4 on the upper line. In row 10, Yt 1 and 2 mirror each
  // other: with 1 the yen line is the account and the USD line converted, with 2 it is the other
  // way round. Row 9 has no note.
  const struct {
    int Yt, RowEx;
    bool Lower;
    const char* Note;
  } cases[] = {
      {0, 11, false, "(口座＋評価)"},
      {0, 10, false, ""},
      {1, 10, false, "(円　　　口座)"},
      {1, 10, true, "(USD 　換算)"},
      {2, 10, false, "(円　　　換算)"},
      {2, 10, true, "(USD 　口座)"},
      {4, 11, false, "(口座＋評価)"},
      {4, 11, true, "(USD 　換算)"},
      {3, 9, false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TPLF::KozaNote(c.Yt, c.RowEx, c.Lower, QStringLiteral("USD")), QString::fromUtf8(c.Note))
        << "Yt " << c.Yt << " row " << c.RowEx << (c.Lower ? " lower" : " upper");
}
