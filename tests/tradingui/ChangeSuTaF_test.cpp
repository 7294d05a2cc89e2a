#include "tradingui/ChangeSuTaF.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "common/SettingsGuard.h"
#include "components/WidgetLink.h"
#include "components/input/DatTypes.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

// Answers each message at once and keeps its text, so no modal dialog stops the test.
struct TBoxes : TWidgetLink {
  QStringList Shown;
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Shown << msg;
    return mrOk;
  }
};

class ChangeSuTaFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link is global, so the earlier one is kept for TearDown.
    Previous = &WidgetLink();
    SetWidgetLink(&Boxes);
    Trading.FieldDefs() = TradingFieldDefs();
    Trading.CreateDataSet();
    const struct { int Den, Su, Mny; } lines[] = {{1, 300, 450000}, {2, 0, 5000}};
    for (const auto& l : lines) {
      Trading.Append();
      Trading.FieldByName(QStringLiteral("Kz"))->SetAsString(QStringLiteral("1"));
      Trading.FieldByName(QStringLiteral("Den"))->SetAsInteger(l.Den);
      Trading.FieldByName(QStringLiteral("Cd"))->SetAsString(QStringLiteral("7203"));
      Trading.FieldByName(QStringLiteral("Su"))->SetAsInteger(l.Su);
      Trading.FieldByName(QStringLiteral("Mny"))->SetAsInteger(l.Mny);
      Trading.FieldByName(QStringLiteral("Ta"))->SetAsCurrency(l.Su ? Currency(1500) : Currency(0));
      Trading.Post();
    }
    // The first callback counts into Cleared, the second into Ranged.
    Form = std::make_unique<TChangeSuTaF>(
        &Trading, [this] { ++Cleared; }, [this] { ++Ranged; });
  }
  void TearDown() override {
    // The form goes while Boxes is still installed. The link must then be put back, because Boxes
    // dies with the fixture and the global would point to a dead object.
    Form.reset();
    SetWidgetLink(Previous);
  }
  // Moves Trading's cursor to the report it reads.
  int Su(int den) {
    EXPECT_TRUE(Trading.Locate(QStringLiteral("Den"), den));
    return Trading.FieldByName(QStringLiteral("Su"))->AsInteger();
  }
  TSettingsGuard Guard;
  TBoxes Boxes;
  TWidgetLink* Previous = nullptr;
  TClientDataSet Trading;
  std::unique_ptr<TChangeSuTaF> Form;
  int Cleared = 0, Ranged = 0;
};

TEST_F(ChangeSuTaFTest, TheNewQuantityAndPriceFollowEachOther) {
  EXPECT_EQ(Form->OldSuE->Value().toInt(), 1000);
  Form->NewSuE->SetValue(3000);
  Form->NewSuLeft();
  // 1,000,000 / 3000 to two decimals is 333.33. In the other direction, a price of 500 gives 2000.
  EXPECT_EQ(Form->NewTaE->Value().value<Currency>(), Currency::FromRaw(3333300));
  Form->NewTaE->SetValue(VarFromCurrency(Currency(500)));
  Form->NewTaLeft();
  EXPECT_EQ(Form->NewSuE->Value().toInt(), 2000);
}

TEST_F(ChangeSuTaFTest, ASplitRescalesTheStockAndClosesTheWindow) {
  Form->cmbSrcCd->setCurrentText(QStringLiteral("7203"));
  Form->NewSuE->SetValue(2000);
  Form->NewSuLeft();
  EXPECT_EQ(Form->Run(), 1);
  EXPECT_EQ(Boxes.Shown, QStringList{QStringLiteral("1 件の変更に「成功」しました")});
  // 300 x 2000 / 1000; the stock's other line has no quantity, hence the single change in the
  // message.
  EXPECT_EQ(Su(1), 600);
  EXPECT_EQ(Su(2), 0) << "the cash line stays";
  EXPECT_EQ(Cleared, 1);
  EXPECT_EQ(Ranged, 1);
  EXPECT_EQ(Form->result(), QDialog::Accepted);
}

TEST_F(ChangeSuTaFTest, RefusedInputChangesNothing) {
  const struct {
    const char* Name;
    const char* Code;
    int NewSu;
    double NewTa;
  } cases[] = {
      {"no code", "", 2000, 500.0},
      {"no quantity", "7203", 0, 500.0},
      {"no price", "7203", 2000, 0.0},
      {"7000 at 142.86 is off by 20", "7203", 7000, 142.86},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->cmbSrcCd->setCurrentText(QLatin1String(c.Code));
    // The leave handlers are not called, so the fields keep the pair from the table, even one that
    // does not match.
    Form->NewSuE->SetValue(c.NewSu);
    Form->NewTaE->SetValue(VarFromCurrency(Currency::FromDouble(c.NewTa)));
    EXPECT_EQ(Form->Run(), 0);
    EXPECT_EQ(Su(1), 300);
    // Refused input opens no box, unlike a split that was tried and found no lines. Run returns 0
    // in both cases.
    EXPECT_TRUE(Boxes.Shown.isEmpty()) << "only the bark";
  }
  EXPECT_EQ(Cleared, 0);
}

TEST_F(ChangeSuTaFTest, AStockWithoutQuantityLinesFailsAndStaysOpen) {
  // The ratio itself is valid, so Run gets past the input checks and fails only because the record
  // has no such stock.
  Form->cmbSrcCd->setCurrentText(QStringLiteral("6758"));
  Form->NewSuE->SetValue(2000);
  Form->NewSuLeft();
  EXPECT_EQ(Form->Run(), 0);
  EXPECT_EQ(Boxes.Shown, QStringList{QStringLiteral("数量・単価の変更に「失敗」しました")});
  EXPECT_NE(Form->result(), QDialog::Accepted);
  // The window must be usable again so that another code can be entered.
  EXPECT_TRUE(Form->isEnabled());
}

}  // namespace
