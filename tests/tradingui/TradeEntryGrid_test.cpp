/*
 * Types into a TTradeEntryGrid as a user would and checks what its cells hold, lock, total and
 * pass on to storage. The fixture supplies the trade codes from a small dataset and answers name
 * lookups with local functions, so the grid needs no master files. Its callbacks write quantities,
 * codes, the total and the overflow message into fields that tests read afterwards. Two tests go
 * on to store the rows through AddReport and compare the resulting record.
 */
#include "tradingui/TradeEntryGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "controls/ControlEnvironment.h"
#include "controls/KvInputHelpers.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvInplaceEdit.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"
#include "trading/TradeRecord.h"

using namespace kvtest;

namespace {

// Background of a cell that the trade code has closed; a closed cell also has its flag set to
// true.
const QColor kLocked(244, 244, 244);

class TradeEntryGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tr.FieldDefs() = TrFieldDefs();
    Tr.CreateDataSet();
    Tr.SetIndexFieldNames(QStringLiteral("Tr"));
    // Going through a QByteArray yields the 14 codes alone. Looping over the bare literal would
    // also visit its terminating zero and append a fifteenth record.
    for (char c : QByteArray("12345678ABCDEF")) {
      Tr.Append();
      Tr.FieldByName(QStringLiteral("Tr"))->SetAsString(QString(QLatin1Char(c)));
      Tr.FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("区分%1").arg(QLatin1Char(c)));
      Tr.Post();
    }
    Trading.FieldDefs() = TradingFieldDefs();
    Trading.CreateDataSet();
    Form = std::make_unique<QWidget>();
    Form->resize(1300, 600);
    // The form is the grid's parent and deletes it, so the fixture keeps only a plain pointer.
    Grid = new TTradeEntryGrid(Form.get());
    Grid->setGeometry(0, 0, 1280, 580);
    Grid->TrList = &Tr;
    // Unknown codes give an empty name. Locate moves the cursor of Tr, the same dataset that
    // serves as the grid's TrList.
    Grid->Env.TrName = [this](const QString& code) {
      return Tr.Locate(QStringLiteral("Tr"), code) ? Tr.FieldByName(QStringLiteral("Nam"))->AsString() : QString();
    };
    Grid->Env.CdName = [](const QString& code) {
      if (code == QLatin1String("7203")) return QStringLiteral("トヨタ自動車");
      if (code == QLatin1String("7201")) return QStringLiteral("日産自動車");
      return QString();
    };
    // One search text has two hits and every other has none, which covers the choice from a list
    // and the refusal. A hit is written as code, full-width colon, name.
    Grid->Env.FindCd = [](const QString& text) {
      return text == QStringLiteral("自動")
                 ? QStringList{QStringLiteral("7203：トヨタ自動車"), QStringLiteral("7201：日産自動車")}
                 : QStringList();
    };
    Grid->QuantityUsed = [this](const QString& su) { Quantities << su; };
    Grid->CodeUsed = [this](const QString& code, const QString&) { Codes << code; };
    Grid->OnTotal = [this](const QString& text) { Total = text; };
    Grid->OnOverflow = [this](const QString& text) { Overflow = text; };
    ResetControlBeepCount();
    // Puts the pointer far outside the form so that the real mouse position cannot influence a
    // test. TearDown takes this source out again.
    SetPointerSource([] { return QPoint(-1000, -1000); });
    // The form has to be shown and active before the grid can take the focus.
    ShowActive(Form.get());
    Grid->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  void TearDown() override { SetPointerSource({}); }

  // Types Text into the cell and presses Enter.
  void TypeInto(int col, int row, const QString& text) {
    // The move can be turned down, so column and row are checked before typing; otherwise the text
    // would land in another cell. Selecting all makes the text replace the old content instead of
    // adding to it, and the events are run at the end because Enter can leave work for later.
    Grid->MoveToCell(col, row);
    ASSERT_EQ(Grid->Col(), col);
    ASSERT_EQ(Grid->Row(), row);
    Grid->InplaceEditor()->selectAll();
    Type(Grid->InplaceEditor(), text);
    Key(Grid->InplaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
  }
  // Reads a cell as Currency with zero as the fallback. Despite the name it also serves fields of
  // the lower line, such as Ta_ and Mny_.
  Currency Upper(const char* name, int rowEx = 1) const {
    return VarAsTypeDef(Grid->GetCellByName(QLatin1String(name), rowEx), TVarType::Currency,
                        VarFromCurrency(Currency()))
        .value<Currency>();
  }

  TClientDataSet Tr, Trading;
  std::unique_ptr<QWidget> Form;
  TTradeEntryGrid* Grid = nullptr;
  QStringList Quantities, Codes;
  QString Total, Overflow;
};

TEST_F(TradeEntryGridTest, CashPurchaseTypedWithKeysStoresItsSettlementExactly) {
  TypeInto(1, 1, QStringLiteral("1"));
  EXPECT_EQ(Grid->GetCellByName(QStringLiteral("TrNam"), 1).toString(), QStringLiteral("区分1"));
  TypeInto(3, 1, QStringLiteral("7203"));
  EXPECT_EQ(Grid->GetCellByName(QStringLiteral("CdNam"), 1).toString(), QStringLiteral("トヨタ自動車"));
  TypeInto(5, 1, QStringLiteral("100"));
  TypeInto(6, 1, QStringLiteral("1234.5"));
  EXPECT_EQ(Grid->Col(), 7) << "an accepted unit price goes on to the amount";
  TypeInto(8, 1, QStringLiteral("450"));
  // 100 * 1234.5 = 123450. A purchase is money paid out, so the fee adds to the cost and the sign
  // is negative: -(123450 + 450) = -123900.
  EXPECT_EQ(Upper("Mny"), Currency(123450));
  EXPECT_EQ(Upper("Sum"), Currency(-123900));
  EXPECT_EQ(Total, QStringLiteral("-123,900 "));
  EXPECT_EQ(Quantities, QStringList{QStringLiteral("100")});
  EXPECT_EQ(Codes, QStringList{QStringLiteral("7203")});

  QString why;
  ASSERT_TRUE(Grid->CheckAllCells(why, true)) << why.toStdString();
  ASSERT_EQ(AddReport(Trading, {QStringLiteral("1"), 0, 45000}, Grid->Rows()), 1);
  ASSERT_EQ(Trading.RecordCount(), 1);
  Trading.First();
  EXPECT_EQ(Trading.FieldByName(QStringLiteral("Sum"))->AsInteger(), -123900);
  EXPECT_EQ(Trading.FieldByName(QStringLiteral("Te"))->AsInteger(), 450);
  // Currency counts in ten-thousandths, so the raw value 12345000 is 1234.5. Comparing raw values
  // shows that the fraction was stored exactly.
  EXPECT_EQ(Trading.FieldByName(QStringLiteral("Ta"))->AsCurrency(), Currency::FromRaw(12345000));
  EXPECT_EQ(Trading.FieldByName(QStringLiteral("Cd"))->AsString(), QStringLiteral("7203"));
}

TEST_F(TradeEntryGridTest, TheCodeOpensItsCells) {
  // Until a trade code is entered the rest of the row is closed; the code decides which cells
  // open.
  for (int c = 3; c <= 10; ++c) EXPECT_TRUE(Grid->GetCellFlagA(c, 1)) << c;
  EXPECT_FALSE(Grid->GetCellFlagA(1, 2)) << "every row's code cell is open";
  TypeInto(1, 1, QStringLiteral("5"));
  for (int c : {3, 5, 6}) {
    EXPECT_TRUE(Grid->GetCellFlagA(c, 1)) << c;
    EXPECT_EQ(Grid->GetCellColorA(c, 1), kLocked) << c;
  }
  for (int c : {7, 8, 9, 10}) EXPECT_FALSE(Grid->GetCellFlagA(c, 1)) << c;
  // Typing another code over the first must close what the old one had opened as well as open its
  // own cells: 5 leaves 7 to 9 open, and A closes them again in favour of 3, 5 and 6. The small
  // letter is stored as a capital.
  TypeInto(1, 1, QStringLiteral("a"));
  EXPECT_EQ(Grid->GetCellByName(QStringLiteral("Tr"), 1).toString(), QStringLiteral("A"));
  for (int c : {7, 8, 9}) EXPECT_TRUE(Grid->GetCellFlagA(c, 1)) << c;
  for (int c : {3, 5, 6}) EXPECT_FALSE(Grid->GetCellFlagA(c, 1)) << c;
}

TEST_F(TradeEntryGridTest, ForeignAccountHasTwoLinesTheOtherWayRound) {
  // The answer tells whether the row layout changed. Going from 0 to 0 changes nothing, 0 to 2
  // brings the second line, and 2 to 4 keeps it.
  EXPECT_FALSE(Grid->SetAccount(0, QString()));
  EXPECT_TRUE(Grid->SetAccount(2, QStringLiteral("HKD")));
  EXPECT_FALSE(Grid->SetAccount(4, QStringLiteral("USD"))) << "two foreign accounts keep the rows";
  Grid->Env.KsHasu = 0;
  TypeInto(1, 1, QStringLiteral("1"));
  EXPECT_FALSE(Grid->GetCellFlagB(5, 1)) << "the rate opens with the fee";
  EXPECT_EQ(Grid->GetCellB(4, 1).toString(), QStringLiteral("為替レート"));
  // Row 2 is here the lower line of the first entry, not a second entry. The rate goes in before
  // the price so that the price can be converted at once: 12.34 * 18.5 = 228.29, raw 2282900.
  TypeInto(5, 2, QStringLiteral("18.5"));
  TypeInto(5, 1, QStringLiteral("100"));
  TypeInto(6, 1, QStringLiteral("12.34"));
  EXPECT_EQ(Grid->Col(), 7);
  EXPECT_EQ(Grid->Row(), 2) << "on to the yen amount";
  EXPECT_EQ(Upper("Ta_"), Currency::FromRaw(2282900));
  TypeInto(7, 1, QStringLiteral("1234.56"));
  // 1234.56 * 18.5 = 22839.36, held as whole yen.
  EXPECT_EQ(Upper("Mny_"), Currency(22839));

  const std::vector<TEntryRow> rows = Grid->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Mny, Currency::FromRaw(12345600));
  ASSERT_EQ(AddReport(Trading, {QStringLiteral("3"), 2, 45000}, rows), 1);
  Trading.First();
  // The two amounts change places on storing. In the grid Mny is the foreign amount and Mny_ the
  // yen; in the record Mny is the yen and Mny_ the foreign amount.
  EXPECT_EQ(Trading.FieldByName(QStringLiteral("Mny"))->AsInteger(), 22839);
  EXPECT_EQ(Trading.FieldByName(QStringLiteral("Mny_"))->AsCurrency(), Currency::FromRaw(12345600));
}

TEST_F(TradeEntryGridTest, CheckBeforeAStoreMarksTheFirstRefusedCell) {
  TypeInto(1, 1, QStringLiteral("1"));
  TypeInto(3, 1, QStringLiteral("7203"));
  TypeInto(5, 1, QStringLiteral("100"));
  TypeInto(6, 1, QStringLiteral("500"));
  // Row 2 stays empty and does not stop the check, which goes on to the deposit in row 3.
  TypeInto(1, 3, QStringLiteral("8"));
  QString why;
  EXPECT_FALSE(Grid->CheckAllCells(why, true));
  EXPECT_EQ(why, QStringLiteral("「金額」が必要です")) << "a deposit without an amount";
  // The cursor and the red mark go to the code cell of the refused row, although the message names
  // the amount.
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_EQ(Grid->Row(), 3);
  EXPECT_EQ(Grid->GetCellColorA(1, 3), QColor(255, 0, 0));
  EXPECT_EQ(Grid->GetCellColorA(6, 1), kClWindow) << "the purchase passed";
}

TEST_F(TradeEntryGridTest, CalculatorSettlesAClosedMarginPurchase) {
  TypeInto(1, 1, QStringLiteral("A"));
  TypeInto(5, 1, QStringLiteral("200"));
  TypeInto(6, 1, QStringLiteral("1000"));
  TypeInto(1, 2, QStringLiteral("B"));
  TypeInto(5, 2, QStringLiteral("200"));
  TypeInto(6, 2, QStringLiteral("1100"));
  TypeInto(8, 2, QStringLiteral("500"));
  Grid->MoveToCell(9, 2);
  // F9 in the settlement column opens the calculator for the current row, which CalcRow remembers
  // until the panel closes.
  Key(Grid->InplaceEditor(), Qt::Key_F9);
  ASSERT_TRUE(Grid->pnlCalcSum->isVisible());
  EXPECT_EQ(Grid->CalcRow, 2);
  EXPECT_EQ(Grid->MotoTaL->text(), QStringLiteral("←信用買い単価を入力"));
  EXPECT_EQ(VarAsTypeDef(Grid->MotoTaE->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>(),
            Currency(1000))
      << "preset to the unit price of the row above";
  Key(Grid->MotoTaE, Qt::Key_Escape);
  EXPECT_FALSE(Grid->pnlCalcSum->isVisible()) << "Esc closes the calculator";
  EXPECT_EQ(Grid->CalcRow, 0);
  Grid->MoveToCell(10, 2);
  Grid->MoveToCell(9, 2);
  Key(Grid->InplaceEditor(), Qt::Key_F9);
  ASSERT_TRUE(Grid->pnlCalcSum->isVisible());
  // An opening price of 0 is refused and leaves the panel open, so the next call can still finish
  // the calculation.
  EXPECT_FALSE(Grid->CalculatorDone(Currency(0)));
  EXPECT_TRUE(Grid->CalculatorDone(Currency(1000)));
  EXPECT_FALSE(Grid->pnlCalcSum->isVisible());
  // (1100 - 1000) * 200 = 20000, less the fee of 500, is 19500. The total is the same because the
  // opening purchase in row 1 settles nothing yet.
  EXPECT_EQ(Upper("Sum", 2), Currency(19500));
  EXPECT_EQ(Grid->GetCellByName(QStringLiteral("Txt"), 2).toString(), QStringLiteral("1,000 を決済"));
  EXPECT_EQ(Grid->Col(), 10);
  EXPECT_EQ(Total, QStringLiteral("+19,500 "));
}

TEST_F(TradeEntryGridTest, OverflowShowsTheBoxAndResetsTheRow) {
  TypeInto(1, 1, QStringLiteral("1"));
  // The price goes in first, so the quantity is the entry that overflows: 5000 * 999999999 is
  // about 5 * 10^12, far beyond a 32-bit integer.
  TypeInto(6, 1, QStringLiteral("5000"));
  TypeInto(5, 1, QStringLiteral("999999999"));
  EXPECT_TRUE(Overflow.contains(QStringLiteral("[数量][金額]欄をクリアして継続します")));
  EXPECT_EQ(Upper("Ta"), Currency(0));
  EXPECT_EQ(Upper("Mny"), Currency(0));
  EXPECT_EQ(Grid->GetCellByName(QStringLiteral("Su"), 1).toInt(), 0);
  // The cursor's return to the quantity cell is checked after the events have run, since it need
  // not happen within the key press.
  QApplication::processEvents();
  EXPECT_EQ(Grid->Col(), 5);
}

TEST_F(TradeEntryGridTest, NameSearchWithTwoHitsOffersThemInThePickList) {
  QStringList dropped;
  // The grid's own handler is kept and called first, because it fills in the list that is then
  // recorded.
  auto before = Grid->OnBeforeDropDown;
  Grid->OnBeforeDropDown = [&](QObject* sender, int col, int rowEx, const QString& name, QString& list) {
    before(sender, col, rowEx, name, list);
    dropped << list;
  };
  TypeInto(1, 1, QStringLiteral("1"));
  Grid->MoveToCell(3, 1);
  // The text is set directly instead of typed, so the editor must be marked as modified for the
  // grid to treat it as input when the cell is left.
  Grid->InplaceEditor()->SetMaskedText(QStringLiteral("自動"));
  Grid->InplaceEditor()->setModified(true);
  EXPECT_FALSE(Grid->SelectCell(5, 1)) << "the cell stays open";
  EXPECT_EQ(Grid->Col(), 3);
  ASSERT_FALSE(dropped.isEmpty()) << "the list drops down at once";
  EXPECT_EQ(dropped.last(), QStringLiteral("7203：トヨタ自動車,7201：日産自動車"));
  EXPECT_FALSE(Grid->CdFound) << "the drop-down takes the hits once";
}

TEST_F(TradeEntryGridTest, NameWithoutAHitIsClearedAndRefused) {
  QString refused;
  // Catches the refusal as text. The search for this name has no hits, so the grid has nothing to
  // offer and clears the entry.
  Grid->OnRefused = [&refused](const QString& msg) { refused = msg; };
  TypeInto(1, 1, QStringLiteral("1"));
  Grid->MoveToCell(3, 1);
  Grid->InplaceEditor()->SetMaskedText(QStringLiteral("該当なし"));
  Grid->InplaceEditor()->setModified(true);
  EXPECT_FALSE(Grid->SelectCell(5, 1));
  EXPECT_EQ(refused, QStringLiteral("「銘柄コード」の入力ミス"));
  EXPECT_TRUE(Grid->GetCellByName(QStringLiteral("Cd"), 1).toString().isEmpty());
  EXPECT_TRUE(Grid->InplaceEditor()->MaskedText().isEmpty()) << "the editor shows the cleared cell";
  EXPECT_EQ(Grid->Col(), 3);
}

TEST_F(TradeEntryGridTest, F9AndEnterCopyFromTheRowAbove) {
  TypeInto(1, 1, QStringLiteral("1"));
  TypeInto(3, 1, QStringLiteral("7203"));
  TypeInto(5, 1, QStringLiteral("100"));
  TypeInto(6, 1, QStringLiteral("2500"));
  TypeInto(8, 1, QStringLiteral("300"));
  TypeInto(1, 2, QStringLiteral("1"));
  Grid->MoveToCell(3, 2);
  // Enter in an empty stock cell takes the code from the row above.
  Key(Grid->InplaceEditor(), Qt::Key_Return);
  EXPECT_EQ(Grid->GetCellByName(QStringLiteral("Cd"), 2).toString(), QStringLiteral("7203"));
  // The quantity comes before the price, so the copied price gives the amount at once: 50 * 2500 =
  // 125000, and with the copied fee -(125000 + 300) = -125300.
  TypeInto(5, 2, QStringLiteral("50"));
  Grid->MoveToCell(6, 2);
  Key(Grid->InplaceEditor(), Qt::Key_F9);
  EXPECT_EQ(Upper("Ta", 2), Currency(2500));
  EXPECT_EQ(Upper("Mny", 2), Currency(125000));
  Grid->MoveToCell(8, 2);
  Key(Grid->InplaceEditor(), Qt::Key_F9);
  EXPECT_EQ(Upper("Te", 2), Currency(300));
  EXPECT_EQ(Upper("Sum", 2), Currency(-125300));
}

}  // namespace
