#include "components/WidgetLink.h"

#include <gtest/gtest.h>

#include "components/Dialogs.h"
#include "components/Windows.h"

namespace {

// Stands in for the widget layer and records what the widget-free routines
// hand it.
class TRecordingLink : public TWidgetLink {
 public:
  int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defBtn,
                 QWidget*) override {
    Msg = msg;
    Type = type;
    Buttons = buttons;
    DefBtn = defBtn;
    return Answer;
  }
  bool LockWndUpdate(int n) override {
    Locks.push_back(n);
    return true;
  }
  void Beep() override { ++Beeps; }

  QString Msg;
  TMsgDlgType Type = mtCustom;
  TMsgDlgButtons Buttons;
  TMsgDlgBtn DefBtn = mbHelp;
  int Answer = mrYes;
  std::vector<int> Locks;
  int Beeps = 0;
};

// Puts the recording link in and the registered one back afterwards.
class WidgetLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { SetWidgetLink(&Link); }
  void TearDown() override { SetWidgetLink(Saved); }
  TWidgetLink* Saved = &WidgetLink();
  TRecordingLink Link;
};

}  // namespace

TEST_F(WidgetLinkTest, DialogsReachTheRegisteredWidgets) {
  EXPECT_TRUE(AskYesNoDefNo("消しますか"));
  EXPECT_EQ(Link.Msg, "消しますか");
  EXPECT_EQ(Link.Type, mtConfirmation);
  EXPECT_TRUE(Link.Buttons.Contains(mbYes) && Link.Buttons.Contains(mbNo) && !Link.Buttons.Contains(mbOK));
  EXPECT_EQ(Link.DefBtn, mbNo);
  Link.Answer = mrNo;
  EXPECT_FALSE(AskYesNo("続けますか"));
}

TEST_F(WidgetLinkTest, UpdateLockAndBeepReachTheRegisteredWidgets) {
  EXPECT_TRUE(LockWndUpdate(1));
  LockWndUpdate(0);
  ResetWndUpdateLock();
  EXPECT_EQ(Link.Locks, (std::vector<int>{1, 0}));
  BeepShort(true);
  EXPECT_EQ(Link.Beeps, 1);
}

TEST_F(WidgetLinkTest, WithoutTheWidgetLayerNothingShowsOrLocks) {
  SetWidgetLink(nullptr);
  EXPECT_EQ(ShowMsgDlg("x", mtError, {mbOK}, mbOK), mrNone);
  EXPECT_EQ(SysModalMsgBox("x", "y", MB_OK), 0);
  EXPECT_FALSE(LockWndUpdate(1));
  EXPECT_FALSE(WidgetLink().FocusedControlName().has_value());
}
