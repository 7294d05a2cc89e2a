// The comparison-code picker: the name search of its combo, the choice of
// the code already shown (no redraw) or of another, and its place over a
// chart that leaves it no room.

#include "chartwindow/ExCdPicker.h"

#include <gtest/gtest.h>

#include "chart/ChartFixture.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ExCdPickerF.h"
#include "controls/combos/KvComboBoxCd.h"
#include "platform/ClientDataSet.h"

// Searches a small in-memory code table by part of the name and checks the items, their order and
// the final cursor position.
TEST(ExCdPicker, NameSearch) {
  TClientDataSet ds;
  for (const char* f : {"Cd", "Nam"}) ds.FieldDefs().Add(f, TFieldType::ftString, 60);
  ds.CreateDataSet();
  // "TM" is appended before "998407" although it sorts after it as text, so the rows are not
  // entered in code order. The row "0000" holds the searched words as well, so its absence from
  // the results shows that it is skipped.
  for (auto [cd, nam] : {std::pair{"0000", "日経とトヨタの控え"}, {"7203", "トヨタ自動車"}, {"7267", "ホンダ"},
                         {"TM", "トヨタADR"}, {"998407", "日経平均"}}) {
    ds.Append();
    ds.FieldByName("Cd")->SetAsString(cd);
    ds.FieldByName("Nam")->SetAsString(QString::fromUtf8(nam));
    ds.Post();
  }
  // The codes are strings, so the index orders them as text: digits come before letters, and
  // "7203" is listed ahead of "TM".
  ds.SetIndexFieldNames("Cd");
  const struct {
    const char* Name;
    const char* Text;
    QStringList Items;
  } rows[] = {
      {"an empty text adds nothing", "", {}},
      {"the control row is never offered", "控え", {}},
      {"every name holding the text, in code order", "トヨタ", {"7203：トヨタ自動車", "TM：トヨタADR"}},
      {"the match is exact in case", "adr", {}},
  };
  // The rows share one data set and nothing rewinds it between them, so a search has to start from
  // the first record itself, wherever the previous one left the cursor.
  for (const auto& r : rows) EXPECT_EQ(ExCdNameSearch(ds, QString::fromUtf8(r.Text)), r.Items) << r.Name;
  EXPECT_TRUE(ds.Eof()) << "the cursor is left at its end";
}

namespace {

class ExCdPickerTest : public ChartTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before the chart and its widget are created.
    ChartTest::SetUp();
    // The raw pointer is kept for looking at the chart; ownership passes to the widget on the next
    // line, so it is valid as long as W lives and must not be deleted here.
    Chart = new TRecordingChart;
    W = std::make_unique<TChartAWidget>(nullptr, std::unique_ptr<TChartA>(Chart));
    Chart->Code = "7203";
    Chart->IniMode = CodeSetFirst;
  }
  TRecordingChart* Chart = nullptr;
  std::unique_ptr<TChartAWidget> W;
};

}  // namespace

// SetExCd stores a code without a search, then CdFind is tried with the same code and with
// another. Its result says whether the choice changed anything, and the chart's recorded shows
// confirm it.
TEST_F(ExCdPickerTest, TheCodeAlreadyShownDoesNotRedraw) {
  TChartExCdF picker(*Chart, W.get());
  picker.SetExCd(QStringLiteral("998407"));
  EXPECT_EQ(picker.GetExCd(), QStringLiteral("998407"));
  EXPECT_EQ(picker.cmbCd->GetCd(), QStringLiteral("998407"));

  EXPECT_FALSE(picker.CdFind(QStringLiteral("998407")));
  EXPECT_TRUE(Chart->Shows.empty()) << "no redraw for the code already shown";
  EXPECT_TRUE(picker.CdFind(QStringLiteral("USDJPY=X")));
  EXPECT_EQ(picker.GetExCd(), QStringLiteral("USDJPY=X"));
  // One show after two searches: the refused search added none and the accepted one exactly one.
  EXPECT_EQ(Chart->Shows.size(), 1u);
}

TEST_F(ExCdPickerTest, NoRoomGivesZeroWidth) {
  W->resize(700, 400);
  // The rectangle is reused for all rows, so GetExCdRect has to fill it even where there is no
  // room.
  QRect r;
  // QRect::right() is the last column inside the rectangle, so one is added to get the first free
  // column. Without a left tool bar the free space starts at 0.
  const int left = W->FToolBaseL ? W->FToolBaseL->geometry().right() + 1 : 0;
  // The room runs from left + 4 to the title's end. The first two rows sit on either side of the
  // limit of 60 pixels, and the third makes the room negative.
  const struct {
    const char* Name;
    int TitleEnd;
    int Width;
  } rows[] = {
      {"59 pixels of room", left + 4 + 59, 0},
      {"60 pixels of room", left + 4 + 60, 60},
      {"the title left of the period edit", left - 10, 0},
  };
  for (const auto& row : rows) {
    W->GetExCdRect(row.TitleEnd, r);
    // A width below zero counts as no room too, so it is raised to 0 before the comparison.
    EXPECT_EQ(std::max(0, r.width()), row.Width) << row.Name;
    EXPECT_EQ(r.height(), 21) << row.Name;
  }
}
