#include "tradingui/TradingF.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <memory>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"
#include "tradingui/TradeEntryGrid.h"

namespace {

// A data folder with one domestic account, the trade kinds and an empty
// trading record; the page loaded on it.
class TradingFTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(GetDatDir()));
    Write(KzFieldDefs(), QStringLiteral("Kz"), [](TClientDataSet& ds) {
      ds.Append();
      ds.FieldByName(QStringLiteral("Kz"))->SetAsString(QStringLiteral("1"));
      ds.FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("A証券"));
      ds.Post();
    });
    Write(TrFieldDefs(), QStringLiteral("Tr"), [](TClientDataSet& ds) {
      for (char c : QByteArray("12345678ABCDEF")) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Tr"))->SetAsString(QString(QLatin1Char(c)));
        ds.FieldByName(QStringLiteral("Nam"))->SetAsString(QStringLiteral("区分"));
        ds.Post();
      }
    });
    Write(TradingFieldDefs(), QStringLiteral("Trading"), [](TClientDataSet&) {});
    Dm = std::make_unique<TLibDmF>();
    Page = std::make_unique<TTradingF>();
    Page->ReDspNow();
  }
  void TearDown() override {
    Page.reset();
    Dm.reset();
    for (const char* kind : {"Kz", "Tr", "Trading"}) QFile::remove(GetDatFileName(QLatin1String(kind)));
  }
  static void Write(const TFieldDefs& defs, const QString& kind, const std::function<void(TClientDataSet&)>& fill) {
    TClientDataSet ds;
    ds.FieldDefs() = defs;
    ds.CreateDataSet();
    fill(ds);
    ds.SaveToFile(GetDatFileName(kind));
  }
  static TEntryRow Purchase() {
    TEntryRow r;
    r.Tr = QStringLiteral("1");
    r.Su = 100;
    r.Ta = Currency(1001);
    r.Mny = Currency(100100);
    r.Te = Currency(99);
    r.Sum = Currency(-100199);
    return r;
  }
  TSettingsGuard Guard;
  std::unique_ptr<TLibDmF> Dm;
  std::unique_ptr<TTradingF> Page;
};

TEST_F(TradingFTest, AStoredReportIsWrittenWhenThePageIsLeft) {
  EXPECT_EQ(Page->CurKz, QStringLiteral("1"));
  Page->sgDen->WriteRow(1, Purchase());
  Page->DenUse = Page->DenEdit = true;
  ASSERT_EQ(Page->AddReport(), 1);
  EXPECT_EQ(Page->DenL->text(), QStringLiteral("1"));
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("取引報告書№[1] を「新規追加」しました"));
  EXPECT_TRUE(Page->TrdDirty);
  EXPECT_TRUE(Dm->Dirty) << "the automatic backup at the close sees the change";
  EXPECT_TRUE(Page->sgDen->Rows().empty()) << "the form is cleared";

  Page->FormDeactivate();
  EXPECT_FALSE(Page->TrdDirty);
  TClientDataSet back;
  back.LoadFromFile(GetDatFileName(QStringLiteral("Trading")));
  ASSERT_EQ(back.RecordCount(), 1);
  EXPECT_EQ(back.FieldByName(QStringLiteral("Sum"))->AsInteger(), -100199);
  EXPECT_EQ(back.FieldByName(QStringLiteral("Kz"))->AsString(), QStringLiteral("1"));
}

TEST_F(TradingFTest, ARefusedCheckStoresNothingAndSaysWhy) {
  TEntryRow r = Purchase();
  r.Ta = Currency(0);
  r.Mny = Currency(0);
  r.Sum = Currency(-99);
  Page->sgDen->WriteRow(1, r);
  EXPECT_EQ(Page->AddReport(), 0);
  EXPECT_EQ(Page->MsgL->text(), QStringLiteral("更新に失敗しました：「金額」が必要です"));
  EXPECT_EQ(Dm->cdsTrading->RecordCount(), 0);
  EXPECT_FALSE(Page->TrdDirty);
}

}  // namespace
