// The split and merge correction window: each edit follows the other, a
// pair that does not make the amount is refused with nothing written, and a
// run reports its counts and closes; a quantity typed into the field is the
// quantity, however the field was entered.
#include "maintenanceui/KBConvF.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QTest>

#include "components/ModalCloser.h"
#include "components/input/DatTypes.h"
#include "controls/KvInputHelpers.h"
#include "controls/edits/KvMaskEdit.h"
#include "maintenance/PriceFilesFixture.h"

namespace {

const QString Code = QStringLiteral("7203");
const int D1 = DayOf(2024, 3, 4);

class KBConvFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    WebDmF = Dm.get();
    Write(Code, "d", {{double(D1), 1000, 1000, 1000, 1000, 300}});
  }
  void TearDown() override { WebDmF = nullptr; }
};

TEST_F(KBConvFTest, RefusedPairWritesNothingAndARunReportsItsCount) {
  TKBConvF form(Code);
  form.dtpEnd->setDate(QDate(2024, 3, 4));
  form.NewSuE->SetValue(3000);
  form.NewSuLeft();
  EXPECT_EQ(VarAsTypeDef(form.NewTaE->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>(),
            Currency(333.3333));
  form.NewTaE->SetValue(VarFromCurrency(Currency(333.33)));
  const QByteArray before = ReadFileBytes(Path(Code, "d"));
  EXPECT_FALSE(form.btnDoClick());
  EXPECT_EQ(ReadFileBytes(Path(Code, "d")), before);

  form.NewSuE->SetValue(2000);
  form.NewSuLeft();
  QString said;
  OnNextModal([&said](QDialog* d) {
    for (const QLabel* l : d->findChildren<QLabel*>()) said += l->text();
    d->accept();
  });
  EXPECT_TRUE(form.btnDoClick());
  EXPECT_TRUE(said.contains(QStringLiteral("日足 1 件の修正に「成功」しました"))) << said.toStdString();
  EXPECT_DOUBLE_EQ(Read(Code, "d")[0].Ed, 500);
  EXPECT_DOUBLE_EQ(Read(Code, "d")[0].Dk, 600);
}

TEST_F(KBConvFTest, ATypedQuantityIsTheQuantity) {
  const struct {
    const char* Name;
    int ClickX;  // where the field is clicked; -1 entered by Tab
  } cases[] = {
      {"clicked at the left", 3}, {"clicked at the right", 110}, {"clicked in the middle", 60}, {"tabbed", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TKBConvF form(Code);
    kvtest::ShowActive(&form);
    if (c.ClickX < 0) {
      form.OldTaE->setFocus(Qt::TabFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
      QTest::mouseClick(form.NewSuE, Qt::LeftButton, {}, QPoint(c.ClickX, form.NewSuE->height() / 2));
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form.NewSuE);
    kvtest::Type(form.NewSuE, QStringLiteral("2000"));
    QTest::keyClick(form.NewSuE, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(VarAsTypeDef(form.NewSuE->Value(), TVarType::Integer, QVariant(0)).toInt(), 2000)
        << form.NewSuE->text().toStdString();
    EXPECT_EQ(VarAsTypeDef(form.NewTaE->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>(),
              Currency(500));
  }
}

}  // namespace
