/*
 * Checks how the panel switches between its small collapsed size and its expanded size, including
 * how it keeps inside the parent, how set-up ends in the collapsed state, and how each state is
 * painted.
 */
#include "controls/panels/ExpPanel.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(ExpPanel, ExpandingPastTheParentsEdgeMovesLeftAndComesToTheFront) {
  QWidget parent;
  parent.resize(500, 300);
  auto* panel = new TExpPanel(&parent);
  auto* neighbour = new QWidget(&parent);
  // Ends the set-up by hand, as this parent is never shown.
  panel->Loaded();
  panel->move(300, 10);
  std::vector<TDspMode> changes;
  panel->OnDspChange = [&](TExpPanel&, TDspMode m) { changes.push_back(m); };
  panel->ExpandH = 120;
  panel->SetDspMode(dspExp);
  // At 300 the panel, 375 wide, would reach 675 in a parent of 500, so its left edge moves to 125.
  EXPECT_EQ(panel->geometry(), QRect(500 - 375, 10, 375, 120));
  // Qt stacks later children higher. The neighbour was created after the panel, so the panel is
  // last only if it was raised.
  EXPECT_EQ(parent.children().last(), panel);  // in front of the neighbour
  panel->SetDspMode(dspNone);
  EXPECT_EQ(panel->size(), QSize(76, 38));
  EXPECT_EQ(changes, (std::vector<TDspMode>{dspExp, dspNone}));
  (void)neighbour;
}

TEST(ExpPanel, ASetUpExpandedPanelIsCollapsedAfterLoading) {
  QWidget parent;
  parent.resize(800, 300);
  auto* panel = new TExpPanel(&parent);
  panel->resize(200, 90);
  panel->SetDspMode(dspSetExp);  // the current size becomes the expanded size
  EXPECT_EQ(panel->DspMode(), dspExp);
  EXPECT_EQ(panel->ExpandW, 200);
  EXPECT_EQ(panel->ExpandH, 90);
  parent.show();  // the first show ends the set-up
  EXPECT_EQ(panel->DspMode(), dspNone);
  EXPECT_EQ(panel->size(), QSize(76, 38));
}

TEST(ExpPanel, CollapsedIsConeShadedWithSilverLinesAndExpandedARoundedBox) {
  TExpPanel panel;
  panel.Loaded();
  panel.SetLineTop(true);
  QImage img(panel.size(), QImage::Format_ARGB32);
  panel.render(&img);
  EXPECT_EQ(img.pixelColor(30, 0), QColor(192, 192, 192));
  EXPECT_NE(img.pixelColor(30, 37), QColor(192, 192, 192));  // no bottom line
  panel.SetColor(QColor(100, 150, 200));
  panel.SetDspMode(dspExp);
  // The expanded panel has another size, so it needs a new image.
  img = QImage(panel.size(), QImage::Format_ARGB32);
  panel.render(&img);
  EXPECT_EQ(img.pixelColor(100, 20), QColor(100, 150, 200));
  // 64 is taken off each channel: 100, 150, 200 become 36, 86, 136.
  EXPECT_EQ(img.pixelColor(100, 0), QColor(36, 86, 136));  // framed 64 darker
}
