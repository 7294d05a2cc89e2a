// The read dialog offscreen: its grid, the source radio that re-labels the
// mode, and the thread-count edit.
#include "downloadui/GetWeb.h"

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "controls/KvDBGrid.h"
#include "datastore/settings/Settings.h"

namespace {

TEST(GetWebF, GridColumnsAndEmptyDate) {
  TGetWebF dialog;
  const struct {
    const char *Field, *Title;
    int Width;
    TAlignment Align;
  } columns[] = {{"Cd", "コード", 65, taLeftJustify},
                 {"Nam", "銘　柄　名", 130, taLeftJustify},
                 {"Up", "最終更新日", 110, taCenter},
                 {"Ret", "読込結果", 60, taCenter},
                 {"Cnt", "日足件数", 60, taRightJustify}};
  ASSERT_EQ(dialog.dbgGetCd->ColumnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(columns[i].Field);
    EXPECT_EQ(dialog.dbgGetCd->Columns(i).FieldName, QString::fromLatin1(columns[i].Field));
    EXPECT_EQ(dialog.dbgGetCd->Columns(i).Title, QString::fromUtf8(columns[i].Title));
    EXPECT_EQ(dialog.dbgGetCd->Columns(i).Width, columns[i].Width);
    EXPECT_EQ(dialog.dbgGetCd->ColumnAlignment(i), columns[i].Align);
  }
  TRowCollect rc = rcNone;
  TAlignment al = taCenter;
  QString text;
  dialog.dbgGetCd->OnDrawSingle(dialog.dbgGetCd, 2, rc, al, text);
  EXPECT_EQ(text, QStringLiteral("-----"));
  text = QStringLiteral("2024/03/06");
  dialog.dbgGetCd->OnDrawSingle(dialog.dbgGetCd, 2, rc, al, text);
  EXPECT_EQ(text, QStringLiteral("2024/03/06"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Ｗｅｂ読込"));
}

TEST(GetWebF, SourceRadioRelabelsAndThreadCountRefuses33) {
  const int savedFrom = ::JPFrom, savedThreads = ::ThreadCnt;
  const bool savedShow = ::GetShowForm;
  ::JPFrom = 4;
  ::ThreadCnt = 4;
  ::GetShowForm = true;
  {
    TGetWebF dialog;
    EXPECT_EQ(dialog.SetMode(0, false), 7);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「株価読込」"));
    EXPECT_FALSE(dialog.tmrDo->isActive()) << "a shown market read waits for 実行";
    dialog.rdoJPFrom[2]->click();
    EXPECT_EQ(::JPFrom, 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「無尽蔵 株価読込」"));
    dialog.rdoJPFrom[0]->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「株価読込」"));

    dialog.ThreadCntE->setValue(33);
    EXPECT_EQ(::ThreadCnt, 4);
    EXPECT_EQ(dialog.ThreadCntE->value(), 4);
    dialog.ThreadCntE->setValue(32);
    EXPECT_EQ(::ThreadCnt, 32);
    EXPECT_FALSE(dialog.ThreadCntEValidate(0));
    dialog.hide();
  }
  ::JPFrom = savedFrom, ::ThreadCnt = savedThreads, ::GetShowForm = savedShow;
}

}  // namespace
