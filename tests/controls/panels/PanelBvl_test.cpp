#include "controls/panels/PanelBvl.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controls/buttons/CheckRadio.h"

namespace {

QColor FontColour(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }

}  // namespace

TEST(PanelBvl, FrameCaptionSitsOnTheBevelTopLineAndHidesWhenCleared) {
  TPanelBvl panel;
  panel.resize(200, 100);
  panel.SetBvlShape(bsFrame);
  panel.SetBvlStyle(bvLowered);
  panel.SetBvlLeft(4);
  panel.SetBvlTop(6);
  panel.SetBvlRight(5);
  panel.SetFrameCaption("表示期間");
  panel.show();
  EXPECT_EQ(panel.Bevel()->geometry(), QRect(4, 6, 191, 94));
  QLabel* label = panel.FrameLabel();
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(label->x(), 4 + 8);
  EXPECT_EQ(label->y(), 6 - label->height() / 2 + 1);

  panel.SetFrameCaption("  ");
  EXPECT_FALSE(label->isVisible());
  EXPECT_EQ(label->width(), 0);

  panel.SetFrameCaption("表示期間");
  panel.SetBvlShape(bsBox);  // only the frame and top-line shapes carry the caption
  EXPECT_FALSE(label->isVisible());
  panel.SetBvlStyle(bvNone);
  EXPECT_TRUE(panel.Bevel()->geometry().isEmpty());
}

TEST(PanelBvl, DisablingAndEnablingColourChildrenByKind) {
  TPanelBvl panel;
  panel.resize(200, 100);
  const QColor panelColour(200, 220, 240);
  SetControlColor(&panel, panelColour);
  auto* edit = new QLineEdit(&panel);
  auto* check = new TKvCheckBox("確認", &panel);
  auto* radio = new TKvRadioButton("買い", &panel);
  auto* label = new QLabel("銘柄", &panel);
  auto* inner = new TPanelBvl(&panel);
  const QColor labelBefore = ControlColor(label), innerBefore = ControlColor(inner);

  panel.setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(check), static_cast<QWidget*>(radio)}) {
    EXPECT_EQ(ControlColor(w), panel.NotEnabledColor) << w->metaObject()->className();
    EXPECT_EQ(FontColour(w), QColor(0, 0, 128)) << w->metaObject()->className();
  }
  EXPECT_EQ(ControlColor(label), labelBefore);
  EXPECT_EQ(ControlColor(inner), innerBefore);

  panel.setEnabled(true);
  EXPECT_EQ(ControlColor(edit), QApplication::palette().color(QPalette::Base));
  EXPECT_EQ(ControlColor(check), panelColour);
  EXPECT_EQ(ControlColor(radio), panelColour);
  EXPECT_EQ(FontColour(edit), QApplication::palette().color(QPalette::Text));
  EXPECT_EQ(ControlColor(label), labelBefore);
  EXPECT_EQ(ControlColor(inner), innerBefore);
}

TEST(PanelBvl, RadioIndexFollowsTheTagsAndClicksReachTheHandler) {
  TPanelBvl panel;
  panel.resize(300, 40);
  std::vector<TKvRadioButton*> buttons;
  for (int tag = 1; tag <= 3; ++tag) {
    auto* b = new TKvRadioButton(QString::number(tag), &panel);
    b->setGeometry(10 + 80 * (tag - 1), 10, 70, 20);
    SetTag(b, tag);
    buttons.push_back(b);
  }
  panel.show();
  EXPECT_EQ(panel.RadioIndex(), 0);
  panel.SetRadioIndex(2);
  EXPECT_TRUE(buttons[1]->isChecked());
  EXPECT_EQ(panel.RadioIndex(), 2);
  panel.SetRadioIndex(9);  // no such Tag: every button unchecked
  EXPECT_EQ(panel.RadioIndex(), 0);

  int clickedTag = -1, panelClicks = 0;
  panel.OnClick = [&](QObject*) { ++panelClicks; };
  QTest::mouseClick(buttons[2], Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(panelClicks, 1) << "without OnRadioClick the panel's click runs";
  panel.OnRadioClick = [&](QObject*, int index) { clickedTag = index; };
  QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(clickedTag, 1);
  EXPECT_EQ(panel.RadioIndex(), 1);
  EXPECT_EQ(panelClicks, 1);
  clickedTag = -1;
  QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(clickedTag, -1) << "the checked button clicked again changes nothing";
  panel.SetRadioIndex(3);
  EXPECT_EQ(clickedTag, 3) << "checking in code is a click too";
}

TEST(PanelBvl, VisibleChangeFiresOnlyOnARealChange) {
  TPanelBvl panel;
  int changes = 0;
  panel.OnVisibleChange = [&](QObject*) { ++changes; };
  panel.show();
  panel.show();
  panel.hide();
  EXPECT_EQ(changes, 2);
}
