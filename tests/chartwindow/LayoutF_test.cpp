// The layout table editor: its rows from the table, the apply button's
// check marking the failing cell, the reset button, and the frame around the
// picture of the current row's placement.

#include "chartwindow/LayoutF.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "common/SettingsGuard.h"
#include "controls/ControlEnvironment.h"
#include "controls/grid/KvGrid.h"

namespace {

class LayoutFTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  LayoutFTest() {
    Layouts = DefLayouts;
    Form.OnApply = [this](int r) { Applied.push_back(r); };
    Form.FormActivate();
  }
  TLayoutF Form;
  std::vector<int> Applied;
};

TEST_F(LayoutFTest, RowsShowTheTableAndTheApplyButtonChecksTheRow) {
  EXPECT_EQ(Form.RowTexts(7).Title, "全");
  EXPECT_EQ(Form.RowTexts(7).Place, "┤３画面");
  EXPECT_EQ(Form.RowTexts(7).Styles[2], "日足");
  EXPECT_EQ(Form.RowTexts(7).Inis[0], 8);

  // 縦３画面 with an empty 足種３ fails on that cell and changes nothing else.
  Form.Grid->SetCellA(TLayoutF::colPlace, 5, LayoutPlaces[4]);
  Form.Grid->SetCellA(TLayoutF::colStyle2, 5, "日足");
  ResetControlBeepCount();
  Form.Grid->DoButtonClick(TLayoutF::colSet, Form.Grid->RowExToRow(5));
  EXPECT_EQ(Form.Grid->GetCellColorA(TLayoutF::colStyle3, 5), QColor(Qt::red));
  EXPECT_EQ(Form.StatusBar->text(), "エラーです、修正して下さい");
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_EQ(Layouts[4], DefLayouts[4]);
  EXPECT_TRUE(Applied.empty());

  Form.Grid->SetCellA(TLayoutF::colStyle3, 5, "月足");
  Form.SetClick(4);
  EXPECT_TRUE(Form.StatusBar->text().isEmpty());
  EXPECT_EQ(Layouts[4].Place, 4);
  EXPECT_EQ(Layouts[4].Style3, int(chtMon));
  EXPECT_EQ(Applied, std::vector<int>{4});
  EXPECT_NE(Form.Grid->GetCellColorA(TLayoutF::colStyle3, 5), QColor(Qt::red)) << "a pass clears the marks";

  // 初期化 puts the default row back and applies it.
  Form.Grid->DoButtonClick(TLayoutF::colReset, Form.Grid->RowExToRow(5));
  EXPECT_EQ(Layouts[4], DefLayouts[4]);
  EXPECT_EQ(Form.RowTexts(4).Place, "□１画面");
  EXPECT_EQ(Applied, (std::vector<int>{4, 4}));
}

TEST_F(LayoutFTest, TheFrameFollowsThePlaceOfTheCurrentRow) {
  Form.Grid->SetCurrentCell(TLayoutF::colTitle, Form.Grid->RowExToRow(14));
  EXPECT_EQ(Form.FramedPlace(), 6);
  Form.Grid->SetCurrentCell(TLayoutF::colTitle, Form.Grid->RowExToRow(2));
  EXPECT_EQ(Form.FramedPlace(), 1);
  Form.Grid->SetCellA(TLayoutF::colPlace, 2, "xyz");
  EXPECT_EQ(Form.FramedPlace(), 0) << "no place name: the one-pane picture";
}

}  // namespace
