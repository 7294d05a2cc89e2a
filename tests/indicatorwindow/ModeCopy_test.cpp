// Copying an indicator mode and renaming the modes: the core and the
// mode-copy window over a panel bound to a chart without bars.

#include "indicatorwindow/ModeCopy.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "MessageRecorder.h"
#include "chart/ChartA.h"
#include "common/SettingsGuard.h"
#include "components/text/SjisText.h"
#include "controls/ControlEnvironment.h"
#include "controls/grid/KvGrid.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IniCopy.h"

namespace {

class ModeCopyTest : public ::testing::Test {
 protected:
  ModeCopyTest() {
    InitSimNames();
    chart.Style = chtDay;
    chart.IniMode = 8;
    ResetControlBeepCount();
  }
  // A chart without a code has no file to write its own sets to.
  ~ModeCopyTest() override { chart.CodeIniChanged = false; }
  TSettingsGuard Saved;
  TMessageRecorder Messages;
  TChartA chart;
};

}  // namespace

TEST_F(ModeCopyTest, CopiesParametersItemSetsAndThresholdsButNotTheName) {
  // A per-code mode onto a table mode.
  chart.CodeParams[1].Ave1 = 55;
  chart.ItemSets[30].ChtIndexs = TChtItems{chiRSI1};
  TSimThRec ths;
  chart.ReadSimThs(30, ths);
  ths.SimBo1k = Currency(12);
  chart.WriteSimThs(30, ths);
  SimNames[1][30] = QStringLiteral("元");
  SimNames[1][12] = QStringLiteral("先");
  EXPECT_EQ(CopyIndicatorMode(chart, 30, 12), TModeCopy::Copied);
  TChartParam p;
  chart.ReadParam(12, p);
  TItemSetRec sets;
  chart.ReadItemSets(12, sets);
  chart.ReadSimThs(12, ths);
  EXPECT_EQ(p.Ave1, 55);
  EXPECT_TRUE(sets.ChtIndexs == TChtItems{chiRSI1});
  EXPECT_EQ(ths.SimBo1k, Currency(12));
  EXPECT_EQ(SimNames[1][12], QStringLiteral("先"));
}

TEST_F(ModeCopyTest, PairsOfModes) {
  const struct {
    const char* Name;
    int Src, Dst;
    TModeCopy Want;
    bool CodeFileChanged;
  } cases[] = {
      {"the same mode", 8, 8, TModeCopy::Refused, false},
      {"no source", -1, 8, TModeCopy::Refused, false},
      {"beyond the last mode", 8, 34, TModeCopy::Refused, false},
      {"onto the current mode", 9, 8, TModeCopy::CopiedCurrent, false},
      {"onto another mode", 8, 9, TModeCopy::Copied, false},
      {"onto a per-code mode: the stock's file must learn it", 8, 31, TModeCopy::Copied, true},
  };
  for (const auto& c : cases) {
    chart.CodeIniChanged = false;
    EXPECT_EQ(CopyIndicatorMode(chart, c.Src, c.Dst), c.Want) << c.Name;
    EXPECT_EQ(chart.CodeIniChanged, c.CodeFileChanged) << c.Name;
  }
}

TEST_F(ModeCopyTest, NamesOfModes2To33AtMost12Bytes) {
  // Some built-in names are longer; left as they are they never block a
  // rename.
  ASSERT_FALSE(SjisLeft(DefSimNames[17], ModeNameBytes) == DefSimNames[17]);
  std::array<QString, ChtSetCount> names = SimNames[1];
  names[0] = QStringLiteral("勝手な名前");
  names[5] = QStringLiteral("あいうえおか");  // 12 bytes
  names[6] = QStringLiteral("abcdefghijkl");
  EXPECT_TRUE(StoreModeNames(names));
  EXPECT_EQ(SimNames[1][0], DefSimNames[0]);
  EXPECT_EQ(SimNames[1][5], QStringLiteral("あいうえおか"));
  EXPECT_EQ(SimNames[1][6], QStringLiteral("abcdefghijkl"));

  names[7] = QStringLiteral("あいうえおかa");  // 13 bytes
  names[8] = QStringLiteral("別名");
  int bad = -1;
  EXPECT_FALSE(StoreModeNames(names, &bad));
  EXPECT_EQ(bad, 7);
  EXPECT_EQ(SimNames[1][8], DefSimNames[8]) << "nothing stored after a refusal";
}

TEST_F(ModeCopyTest, TheWindowCopiesRenamesAndResetsNames) {
  TChartIndexAF panel(false);
  panel.SetChart(&chart);
  auto* w = new TIniCopyF(&panel);
  QPointer<TIniCopyF> alive(w);
  w->show();
  EXPECT_EQ(w->SrcRow(), 9);
  EXPECT_EQ(w->DstRow(), 9);

  // The same row beeps.
  w->Copy();
  EXPECT_EQ(ControlBeepCount(), 1);

  // "初期" on row 5 resets mode 4's name at once.
  SimNames[1][4] = QStringLiteral("旧名");
  w->InitName(5);
  EXPECT_EQ(SimNames[1][4], DefSimNames[4]);
  EXPECT_EQ(w->DstRow(), 5);

  // A name typed for "最適指標" shows until the grid is refilled, never stored;
  // one for mode 10 is stored with the copy, and the window stays open.
  w->kvgIniCopy->SetCellA(2, 1, QStringLiteral("勝手"));
  w->kvgIniCopy->SetCellA(2, 11, QStringLiteral("新しい名"));
  w->chkClose->setChecked(false);
  chart.CodeParams[0].Ave1 = 66;
  w->SelectCell(0, 30);  // mode 29
  w->SelectCell(2, 11);  // mode 10
  w->Copy();
  ASSERT_TRUE(alive);
  EXPECT_TRUE(w->isVisible());
  TChartParam p;
  chart.ReadParam(10, p);
  EXPECT_EQ(p.Ave1, 66);
  EXPECT_EQ(SimNames[1][10], QStringLiteral("新しい名"));
  EXPECT_EQ(SimNames[1][0], DefSimNames[0]);
  EXPECT_EQ(w->kvgIniCopy->GetCellA(2, 1).toString(), DefSimNames[0]);

  // A name over 12 bytes (mode 11) stops the rename before anything is
  // stored (mode 12).
  w->kvgIniCopy->SetCellA(2, 12, QStringLiteral("とても長すぎる名前"));
  w->kvgIniCopy->SetCellA(2, 13, QStringLiteral("別"));
  EXPECT_FALSE(w->SaveNames(true));
  EXPECT_EQ(SimNames[1][12], DefSimNames[12]);
  EXPECT_EQ(SimNames[1][11], DefSimNames[11]);
  EXPECT_TRUE(alive);

  // With the close box checked the rename button closes the window.
  w->kvgIniCopy->SetCellA(2, 12, QStringLiteral("短い"));
  w->chkClose->setChecked(true);
  EXPECT_TRUE(w->SaveNames(true));
  EXPECT_EQ(SimNames[1][11], QStringLiteral("短い"));
  EXPECT_EQ(SimNames[1][12], QStringLiteral("別"));
  EXPECT_FALSE(w->isVisible());
  delete alive.data();
}
