// The mark-clearing window answers OK once any row was cleared, also after
// a cancel, and Cancel for an empty master.
#include "maintenanceui/CdClear.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "maintenance/MasterFixture.h"

namespace {

class CdClearTest : public MasterTest {};

TEST_F(CdClearTest, ACancelMidwayAnswersOk) {
  TCdClearF form(nullptr, Lib->cdsCd);
  // The cancel button is pressed while the rows are cleared.
  QTimer::singleShot(0, &form, [&form] { form.btnCancel->click(); });
  form.btnDoClick();
  EXPECT_TRUE(form.CancelFlag);
  EXPECT_GT(form.ClearedCount, 0);
  EXPECT_LT(form.ClearedCount, Rows());
  EXPECT_TRUE(form.btnDo->isEnabled());
  form.btnClose->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(CdClearTest, TheWholeMasterClosesTheWindowWithOk) {
  TCdClearF form(nullptr, Lib->cdsCd);
  form.btnDoClick();
  EXPECT_EQ(form.ClearedCount, Rows());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(CdClearTest, AnEmptyMasterAnswersCancel) {
  TClientDataSet empty;
  empty.FieldDefs() = Lib->cdsCd->FieldDefs();
  empty.CreateDataSet();
  TCdClearF form(nullptr, &empty);
  form.btnDoClick();
  EXPECT_EQ(form.ClearedCount, 0);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
