// Message boxes and modal forms belong to the window that asked for them and
// stand above it, also when that window stays on top: a box under its own
// window leaves the program looking hung.
#include "widgetbase/WidgetServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSplashScreen>
#include <QWindow>

#include "common/TestSupport.h"
#include "components/Dialogs.h"
#include "components/ModalCloser.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/Windows.h"

namespace {

struct TSeen {
  QWidget* Parent = nullptr;
  bool OnTop = false;
  QWindow* Transient = nullptr;
};

// Records how the next modal window stands, then closes it.
void SeeNext(TSeen* seen) {
  OnNextModal([seen](QDialog* dlg) {
    seen->Parent = dlg->parentWidget();
    seen->OnTop = dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen->Transient = dlg->windowHandle() ? dlg->windowHandle()->transientParent() : nullptr;
    if (auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("OK")))
      ok->click();
    else
      dlg->reject();
  });
}

// A stay-on-top tool window (the CSV window of the master editor, the read
// dialog) over a plain main window.
class AskingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Main.setWindowTitle(QStringLiteral("main"));
    Main.setGeometry(40, 40, 600, 400);
    Main.show();
    SetMainForm(&Main);
    Tool.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Tool.setGeometry(100, 100, 300, 200);
  }
  void TearDown() override { SetMainForm(nullptr); }

  QWidget Main;
  QDialog Tool{&Main};
};

TEST_F(AskingWindowTest, ABoxAskedByAStayOnTopWindowStandsAboveIt) {
  struct TCase {
    const char* Name;
    std::function<void()> Ask;
  };
  const TCase cases[] = {
      {"message box without owner", [] { ShowMsg(QStringLiteral("エクスポートしました"), mtInformation, {mbOK}); }},
      {"system box", [] { SysModalMsgBox(QStringLiteral("インポートしました"), QStringLiteral("情報"), MB_OK); }},
      {"captions box",
       [] { ShowMsgDlgCaps(QStringLiteral("どちら"), mtConfirmation, QStringLiteral("mbOK:はい"), mbOK); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The tool window runs modally and asks from inside its loop, as the
    // CSV window does when its work ends.
    TSeen seen;
    QTimer::singleShot(0, &Tool, [&] {
      SeeNext(&seen);
      c.Ask();
      Tool.accept();
    });
    Tool.exec();
    EXPECT_EQ(seen.Parent, &Tool);
    EXPECT_TRUE(seen.OnTop);
    ASSERT_NE(seen.Transient, nullptr);
    EXPECT_EQ(seen.Transient, Tool.windowHandle());
  }
}

TEST_F(AskingWindowTest, TheAskingWindowAndNeverASplash) {
  EXPECT_EQ(AskingWindow(&Tool), &Tool) << "an owner given";
  QSplashScreen splash;
  EXPECT_EQ(AskingWindow(&splash), &Main) << "a splash goes by itself";
  // A modal window on top is the only one that takes input.
  QWidget* asked = nullptr;
  QTimer::singleShot(0, &Tool, [&] {
    asked = AskingWindow();
    Tool.reject();
  });
  Tool.exec();
  EXPECT_EQ(asked, &Tool);
}

// A modal form opened while a stay-on-top window shows (the master editor
// over the start-up read dialog) is not covered by it.
TEST_F(AskingWindowTest, AModalFormStandsAboveAStayOnTopWindow) {
  Tool.show();
  QApplication::setActiveWindow(&Main);
  QDialog* form = nullptr;
  TSeen seen;
  SeeNext(&seen);
  ShowModalForm(form);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(seen.Parent, &Main) << "the asking window is its parent";
  EXPECT_TRUE(seen.OnTop);

  // Without a stay-on-top window nothing changes the form's own flags.
  Tool.hide();
  QApplication::setActiveWindow(&Main);
  TSeen plain;
  SeeNext(&plain);
  ShowModalForm(form);
  EXPECT_EQ(plain.Parent, &Main);
  EXPECT_FALSE(plain.OnTop);
}

}  // namespace
