// Own-simulation entries at the cursor bar on a temporary own-simulation
// file: repeated keys add to one record, the mouse price inside the bar's
// range, the close outside it, deletion, and the LAN client's refusal.

#include "ChartFixture.h"
#include "datastore/settings/Settings.h"

namespace {

// Sends key codes to MySimEntry on a chart of ten equal bars and compares the records that reach
// the file. SetUp fills the bars by hand, fixes the axis and opens an empty own-simulation file.
// MouseAt turns a price into the pixel an entry reads, so it needs the finished layout. Stored
// loads the file through a second dataset and therefore sees what was saved, not what CdsMySim
// holds. The view answers yes to the question and keeps each message.
class TEntryView : public TRecordingView {
 public:
  void WarnMessage(const QString& msg) override { Messages << msg; }
  bool AskYesNoDefNo(const QString& msg) override {
    Messages << msg;
    return true;
  }
};

class MySimEntryTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    Chart.SetView(&View);
    Chart.Datas.assign(10, TData{});
    for (int i = 0; i < 10; ++i) {
      TData& d = Chart.Datas[size_t(i)];
      d.Dt = 45000 + i;
      // Each bar runs from 90 to 110 and closes at 100, so a price from outside the bar is easy to
      // tell from the close.
      d.Lo = Currency(90);
      d.Hi = Currency(110);
      d.Ed = Currency(100);
    }
    Chart.FCdsHigh = 9;
    Chart.SIndex = 0;
    Chart.EIndex = Chart.LastIdx = 9;
    // Bar 5 has the date 45005, which starts the expected rows.
    Chart.CursorIdx = 5;
    Chart.SetChtIndexs(TChtItems{chiSmMk});
    Chart.SetSize(800, 600);
    // Wider than the bars: 130 is above the high but still inside the pane.
    Chart.LeftAxis()->SetMinMax(50, 150);
    Chart.UpdateLayout();

    TClientDataSet ds;
    ds.FieldDefs().Add("Dt", TFieldType::ftDateTime);
    ds.FieldDefs().Add("Flag", TFieldType::ftString, 2);
    ds.FieldDefs().Add("Suryo", TFieldType::ftInteger);
    ds.FieldDefs().Add("Tanka", TFieldType::ftCurrency);
    ds.CreateDataSet();
    ds.SaveToFile(Path);
    Chart.CdsMySim.SetFileName(Path);
    Chart.CdsMySim.Open();
  }
  void MouseAt(double price) { Chart.MouseY = Chart.LeftAxis()->CalcPosValue(price); }
  // The records of the file as written: date, flag, quantity, price.
  QStringList Stored() const {
    TClientDataSet ds;
    ds.LoadFromFile(Path);
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next())
      rows << QStringLiteral("%1 %2 %3 %4")
                  .arg(ds.FieldByName("Dt")->AsDateTime())
                  .arg(ds.FieldByName("Flag")->AsString())
                  .arg(ds.FieldByName("Suryo")->AsInteger())
                  .arg(ds.FieldByName("Tanka")->AsCurrency().ToDouble());
    return rows;
  }

  const QString Path = Dat() + "own.db0";
  TEntryView View;
  TRecordingChart Chart;
};

// Windows virtual key codes.
constexpr uint16_t NumPad0 = 96, NumPad1 = 97, NumPad3 = 99, Delete = 46;

TEST_F(MySimEntryTest, NumberPadAddsToTheBarsRecordAtTheMousePrice) {
  MouseAt(104);
  Chart.MySimEntry(0, NumPad1, false);
  MouseAt(106);
  // Read back from the pixel, since a pixel need not stand for exactly 106.
  const double price = Chart.LeftAxis()->CalcPosPoint(Chart.MouseY);
  Chart.MySimEntry(0, NumPad1, false);
  // Two presses give one record with quantity 2. Its price is that of the second press, not an
  // average of 104 and 106.
  EXPECT_EQ(Stored(), QStringList{QStringLiteral("45005 1 2 %1").arg(Currency(price).ToDouble())});
  EXPECT_EQ(Chart.Shows.size(), 2u) << "every entry refreshes the chart";

  Chart.MySimEntry(0, NumPad0, false);
  EXPECT_TRUE(Stored().isEmpty()) << "0 clears the bar";
}

TEST_F(MySimEntryTest, PriceOutsideTheBarTakesTheClose) {
  struct {
    const char* Name;
    uint16_t Key;
    double Mouse;
    const char* Row;
  } const cases[] = {
      {"buy above the high", NumPad1, 130, "45005 1 1 100"},
      {"limit inside the price pane", NumPad3, 130, "45005 3 1 %1"},
  };
  for (const auto& c : cases) {
    // The cases share the cursor bar, so a record left by the first would be added to by the
    // second.
    Chart.CdsMySim.EmptyDataSet();
    MouseAt(c.Mouse);
    Chart.MySimEntry(0, c.Key, false);
    const double mouse = Currency(Chart.LeftAxis()->CalcPosPoint(Chart.MouseY)).ToDouble();
    QString row = QString::fromUtf8(c.Row);
    // The limit entry keeps the mouse price of about 130 although it is above the high, while the
    // buy falls back to the close of 100.
    if (row.contains("%1")) row = row.arg(mouse);
    EXPECT_EQ(Stored(), QStringList{row}) << c.Name;
  }
}

TEST_F(MySimEntryTest, DeleteKeyEmptiesTheFileAfterAsking) {
  MouseAt(100);
  Chart.MySimEntry(0, NumPad1, false);
  // Another bar gets a second record, so the deletion is seen to cover more than the cursor bar.
  Chart.CursorIdx = 6;
  Chart.MySimEntry(0, NumPad1, false);
  ASSERT_EQ(Stored().size(), 2);
  Chart.MySimEntry(0, Delete, true);
  EXPECT_TRUE(Stored().isEmpty());
  EXPECT_EQ(View.Messages, QStringList{QStringLiteral("「全削除」しますか？")});
}

TEST_F(MySimEntryTest, LanClientIsRefused) {
  // Set after SetUp has opened the file, so the refusal comes from the entry itself and not from a
  // closed dataset.
  LanMode = TLanMode::Client;
  MouseAt(100);
  Chart.MySimEntry(0, NumPad1, false);
  EXPECT_TRUE(Stored().isEmpty());
  EXPECT_EQ(View.Messages,
            QStringList{QStringLiteral("クライアントは入力出来ません\r\n\r\n表示と一覧表の確認のみです")});
  // A refused entry does not refresh the chart either.
  EXPECT_TRUE(Chart.Shows.empty());
}

}  // namespace
