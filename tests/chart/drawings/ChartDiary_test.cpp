// The diary memo of a bar stored in its price file.

#include <QFile>

#include "ChartFixture.h"
#include "datastore/market/Markers.h"
#include "datastore/market/Sessions.h"

namespace {

// Writes small price files, loads them into a chart and checks what the chart does with the memo
// of a bar. The order is the same in each test: Write the file, CdsToMem to load it, Show to make
// the bars displayed, then the calls under test. The first three tests save through SaveTxt and
// read the file back with Rows, so they see the stored text and not just the chart's memory. The
// last two stay in memory and look at the diary rows that are laid out around the cursor bar.
class ChartDiaryTest : public ChartTest {
 protected:
  // Every (Dt, Txt) of a price file, oldest first.
  static std::vector<std::pair<TDateTime, QString>> Rows(const QString& path) {
    TClientDataSet cds;
    cds.SetFileName(path);
    cds.Open();
    std::vector<std::pair<TDateTime, QString>> rows;
    for (cds.First(); !cds.Eof(); cds.Next())
      rows.emplace_back(cds.FieldByName(QStringLiteral("Dt"))->AsDateTime(),
                        cds.FieldByName(QStringLiteral("Txt"))->AsString());
    // Without a name the dataset has no path to write to on Close, so this check leaves the file
    // as SaveTxt left it.
    cds.SetFileName({});
    cds.Close();
    return rows;
  }
  static void Show(TChartA& chart) {
    // Displays the whole loaded range. FCdsHigh is the index of the last loaded bar, so this must
    // run after CdsToMem; SaveTxt refuses a bar outside the range.
    chart.SIndex = 0;
    chart.EIndex = chart.LastIdx = chart.FCdsHigh;
  }
};

}  // namespace

TEST_F(ChartDiaryTest, DailyMemoIsStoredAndClearedByWhetherTheBarHasAPrice) {
  Write("1301", chtDay, DailyRecs(10));
  TChartA chart(false);
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  Show(chart);
  const QString path = PricePath(QStringLiteral("1301"), chtDay);
  // The last flag tells whether the memo was modified; without it nothing is saved, even for a
  // displayed bar. Bar 30 lies beyond the ten bars loaded here and is refused although its flag is
  // set.
  EXPECT_FALSE(chart.SaveTxt(3, QStringLiteral("決算"), false)) << "not modified";
  EXPECT_FALSE(chart.SaveTxt(30, QStringLiteral("決算"), true)) << "not displayed";
  ASSERT_TRUE(chart.SaveTxt(3, QStringLiteral("決算"), true));
  EXPECT_EQ(chart.Datas[3].Txt, QStringLiteral("決算"));
  EXPECT_EQ(Rows(path)[3].second, QStringLiteral("決算"));

  ASSERT_TRUE(chart.SaveTxt(3, QString(), true));
  ASSERT_EQ(Rows(path).size(), 10u) << "a priced bar keeps its row";
  EXPECT_EQ(Rows(path)[3].second, QString());

  // The price is cleared in memory only, while the file row keeps its own. That the row then goes
  // shows that the decision rests on the bar in Datas.
  chart.Datas[4].Ed = Currency();  // a bar without a price
  ASSERT_TRUE(chart.SaveTxt(4, QString(), true));
  const auto rows = Rows(path);
  ASSERT_EQ(rows.size(), 9u) << "an unpriced bar's row goes";
  // With row 4 gone the later rows move up by one, so index 4 now holds the date of bar 5.
  EXPECT_EQ(rows[4].first, chart.Datas[5].Dt);
}

TEST_F(ChartDiaryTest, FiveMinuteBarKeepsItsMemoOnItsFirstMinuteOnly) {
  std::vector<TPriceRec> mins;
  // Ten one-minute records from 9:00 to 9:09, which make two five-minute bars. The old memo sits
  // on 9:02, inside the first bar but not on its first minute.
  for (int i = 0; i < 10; ++i) {
    TPriceRec r;
    r.Dt = At(0, 9, i);
    r.St = r.Hi = r.Lo = r.Ed = Currency(100 + i);
    if (i == 2) r.Txt = QStringLiteral("古いメモ");
    mins.push_back(r);
  }
  Write("1301", chtFun, mins);
  TChartA chart(false);
  // The bar kind and its length must be set before CdsToMem, which builds the bars from the minute
  // records.
  chart.SetStyle(chtFun);
  chart.SetFunMinutes(5);
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  Show(chart);
  // Looks the bar up by its start time. If none matches, the assertion below stops the test before
  // -1 is used as an index.
  int bar = -1;
  for (int k = 0; k <= chart.FCdsHigh; ++k)
    if (SameMinute(chart.Datas[size_t(k)].Dt, At(0, 9, 0))) bar = k;
  ASSERT_GE(bar, 0);
  ASSERT_TRUE(chart.SaveTxt(bar, QStringLiteral("寄り付き"), true));
  // Saving the same text again must succeed as well and must not leave a second copy.
  ASSERT_TRUE(chart.SaveTxt(bar, QStringLiteral("寄り付き"), true));
  const auto rows = Rows(PricePath(QStringLiteral("1301"), chtFun));
  // Counts the minutes that carry a text. One is left of the ten: the memo went to 9:00 and the
  // old one at 9:02 was cleared.
  int withText = 0;
  for (const auto& r : rows) withText += r.second.isEmpty() ? 0 : 1;
  EXPECT_EQ(withText, 1);
  EXPECT_EQ(rows[0].second, QStringLiteral("寄り付き"));
  EXPECT_FALSE(IsLockDB(QStringLiteral("1301"), chtFun)) << "the marker is given back";
}

TEST_F(ChartDiaryTest, HeldMarkerOrReadOnlyFileFailsWithAMessage) {
  std::vector<TPriceRec> mins;
  TPriceRec r;
  r.Dt = At(0, 9, 0);
  r.Ed = Currency(100);
  mins.push_back(r);
  Write("1301", chtFun, mins);
  Write("1301", chtDay, DailyRecs(3));
  {
    TChartA chart(false);
    chart.SetStyle(chtFun);
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, false));
    Show(chart);
    // The marker is taken here in place of another party, so SaveTxt finds the file held. It must
    // fail without removing a marker it did not set, which is why the test gives it back itself
    // further down.
    ASSERT_TRUE(CreateLockFile(true, QStringLiteral("1301"), chtFun));
    QString err;
    EXPECT_FALSE(chart.SaveTxt(0, QStringLiteral("メモ"), true, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("メモを保存できませんでした。"))) << err.toStdString();
    EXPECT_TRUE(IsLockDB(QStringLiteral("1301"), chtFun)) << "another party's marker stays";
    CreateLockFile(false, QStringLiteral("1301"), chtFun);
  }
  {
    TChartA chart(false);
    chart.Code = QStringLiteral("1301");
    ASSERT_TRUE(chart.CdsToMem(false, false));
    Show(chart);
    const QString path = PricePath(QStringLiteral("1301"), chtDay);
    QFile::setPermissions(path, QFile::ReadOwner);
    // Some users, such as root, can write in spite of the mode bits. If the probe opens for
    // writing, the failure cannot be provoked, so the permissions are restored and the test is
    // skipped.
    if (QFile probe(path); probe.open(QIODevice::ReadWrite)) {
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
      GTEST_SKIP() << "permissions are not enforced for this user";
    }
    QString err;
    const bool ok = chart.SaveTxt(1, QStringLiteral("メモ"), true, &err);
    // Made writable again right after the call, before the results are looked at.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(err.startsWith(QStringLiteral("メモを保存できませんでした。")));
    EXPECT_EQ(Rows(path)[1].second, QString());
  }
}

TEST_F(ChartDiaryTest, RowsFollowTheCursorBar) {
  std::vector<TPriceRec> recs = DailyRecs(10);
  for (size_t i = 0; i < recs.size(); ++i) recs[i].Txt = QStringLiteral("m%1").arg(i);
  Write("1301", chtDay, recs);
  TChartA chart(false);
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  Show(chart);
  chart.CursorIdx = 9;
  struct Case {
    const char* Name;
    int Row;
    std::array<const char*, 5> Texts;
  };
  // Row r shows bar CursorIdx - TxtRow + r. With the cursor on bar 9 in row 4 the first row is bar
  // 5, so the rows run from m5 to m9. In row 0 the first row is bar 9 itself, and the other four
  // would be bars 10 to 13, which do not exist and stay empty.
  for (const Case& c : {Case{"cursor in the last row", 4, {"m5", "m6", "m7", "m8", "m9"}},
                        Case{"cursor in the first row", 0, {"m9", "", "", "", ""}}}) {
    chart.TxtRow = c.Row;
    const auto texts = chart.FillTxtRows(5);
    EXPECT_EQ(chart.TxtBar, 9) << c.Name;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[size_t(i)], QString::fromUtf8(c.Texts[size_t(i)])) << c.Name << i;
  }
  chart.TxtRow = 4;
  EXPECT_EQ(chart.FillTxtRows(2)[1], QStringLiteral("m6")) << "only the shown rows are filled";
  EXPECT_EQ(chart.FillTxtRows(2)[2], QString());
}

// The left columns of a diary row: the date with its weekday, and either
// the bar's prices or its trades, a buy winning the upper line over a
// transfer in and a sale the lower line over a transfer out.
TEST_F(ChartDiaryTest, RowColumnsShowPricesOrTradesAsTheBarHasThem) {
  Write("1301", chtDay, DailyRecs(10));  // 2025-01-06 is a Monday
  TChartA chart(false);
  chart.Code = QStringLiteral("1301");
  ASSERT_TRUE(chart.CdsToMem(false, false));
  Show(chart);
  chart.IniMode = 29;
  // Cursor bar 0 in row 0 makes the row number equal to the bar number: row 2 is bar 2, two days
  // after the Monday, hence the Wednesday expected below.
  chart.CursorIdx = 0;
  chart.TxtRow = 0;
  chart.FillTxtRows(5);
  chart.Trades.push_back(TTrade{});  // trades of the code exist
  struct Case {
    const char* Name;
    bool MarksShown;
    int Buy, In, Sell, Out;  // quantities at price 100 + quantity
    bool WantTrades;
    const char *Up, *Dn;
    TColor UpColor, DnColor;
  };
  const Case cases[] = {
      {"BuyAndSale", true, 1000, 0, 300, 0, true, "買付▲", "売却▼", clRed, clBlue},
      {"SaleWinsOverTransferOut", true, 0, 200, 300, 400, true, "入庫■", "売却▼", clFuchsia, clBlue},
      {"TransferOutAlone", true, 0, 0, 0, 400, true, "", "出庫■", clBlack, clAqua},
      {"MarksHiddenShowThePrices", false, 1000, 0, 0, 0, false, "", "", clBlack, clBlack},
      {"NoTradeShowsThePrices", true, 0, 0, 0, 0, false, "", "", clBlack, clBlack},
  };
  for (const Case& c : cases) {
    chart.SetChtIndexs(c.MarksShown ? TChtItems{chiTrMk} : TChtItems{});
    TData& b = chart.Datas[2];
    // All four quantities and prices are written in each case, so nothing is left over from the
    // case before.
    b.S().BuyQty = c.Buy, b.S().InQty = c.In, b.S().SellQty = c.Sell, b.S().OutQty = c.Out;
    b.S().BuyPrice = c.Buy ? Currency(100 + c.Buy) : Currency();
    b.S().InPrice = c.In ? Currency(100 + c.In) : Currency();
    b.S().SellPrice = c.Sell ? Currency(100 + c.Sell) : Currency();
    b.S().OutPrice = c.Out ? Currency(100 + c.Out) : Currency();
    const TChartA::TTxtRowView v = chart.TxtRowView(2);
    EXPECT_EQ(v.Bar, 2) << c.Name;
    EXPECT_EQ(v.Date, QStringLiteral("25/01/08")) << c.Name;
    EXPECT_EQ(v.WeekDay, QStringLiteral("水")) << c.Name;
    EXPECT_EQ(v.Trades, c.WantTrades) << c.Name;
    EXPECT_EQ(v.UpMark, QString::fromUtf8(c.Up)) << c.Name;
    EXPECT_EQ(v.DnMark, QString::fromUtf8(c.Dn)) << c.Name;
    EXPECT_EQ(v.UpColor, c.UpColor) << c.Name;
    EXPECT_EQ(v.DnColor, c.DnColor) << c.Name;
    if (!c.WantTrades) EXPECT_EQ(v.Ed, chart.PriceToStr(b.Ed)) << c.Name;
  }
  // The last case left the bar without trades, so a purchase is set again to check the text:
  // quantity with a thousands separator, then the price.
  chart.SetChtIndexs(TChtItems{chiTrMk});
  chart.Datas[2].S().BuyQty = 1000;
  chart.Datas[2].S().BuyPrice = Currency(1100);
  EXPECT_EQ(chart.TxtRowView(2).UpText, QStringLiteral("1,000 x ") + chart.PriceToStr(Currency(1100)));
  EXPECT_EQ(chart.TxtRowView(20).Bar, -1) << "no displayed bar";
  // By bar, as the indicator panel's memo strip takes it: the same view,
  // and with its trade switch off the prices.
  const int row2Bar = chart.TxtRowBar(2);
  EXPECT_EQ(chart.TxtBarView(row2Bar).UpText, chart.TxtRowView(2).UpText);
  EXPECT_TRUE(chart.TxtBarView(row2Bar).Trades);
  // The bar still has its purchase; the false alone turns the view to prices.
  const TChartA::TTxtRowView prices = chart.TxtBarView(row2Bar, false);
  EXPECT_FALSE(prices.Trades);
  EXPECT_TRUE(prices.UpMark.isEmpty());
  EXPECT_EQ(prices.Ed, chart.PriceToStr(chart.Datas[size_t(row2Bar)].Ed));
  // Both neighbours of the valid range, -1 and the size itself, give a view with Bar -1.
  EXPECT_EQ(chart.TxtBarView(-1).Bar, -1);
  EXPECT_EQ(chart.TxtBarView(int(chart.Datas.size())).Bar, -1);
}
