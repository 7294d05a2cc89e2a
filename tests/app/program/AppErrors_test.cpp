/*
 * Drives AppEventException, the last-resort error handler, with hand-made exceptions and checks
 * what the user sees, what is logged and whether the program goes on. Recording links replace the
 * main window and the maintenance wizard, and a timer answers the message boxes. The handler's
 * state lives in globals such as ErrState and AppTerminating, so they are set before a run and put
 * back after it. Links to local objects are cleared before those objects go.
 */
#include "app/program/AppErrors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <new>

#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

namespace {

// Stands in for the main window. The branch table reads a caption refresh as the sign that the
// program goes on after a wizard or a box.
struct TRecMain : TMainWindowLink {
  int Captions = 0;
  QStringList Status;
  void SetMainCaption() override { ++Captions; }
  void SetStatusText(const QString& text) override { Status << text; }
};

// Returns Answer as the wizard's modal result. In the branch table 5 lets the program go on, 3
// stops it, and 0 acts as no wizard, so that the stop box appears instead.
struct TRecMaintenance : TMaintenanceLink {
  int Answer = 0;
  QStringList Texts;
  int ShowErrWizard(const QString& msg, int) override {
    Texts << msg;
    return Answer;
  }
};

// Answers every modal box while it lives with the button Click, and keeps
// what the boxes said.
class TBoxAnswer {
 public:
  explicit TBoxAnswer(QString click) : Click_(std::move(click)) {
    Timer_.setInterval(10);
    // A modal box blocks the caller in its own event loop, and the timer still fires inside that
    // loop. This is how a box gets answered while AppEventException has not yet returned.
    QObject::connect(&Timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      Captions << box->windowTitle();
      Texts << box->text();
      auto* button = box->findChild<QPushButton*>(Click_);
      // Boxes without the wanted button are closed with OK, so a box met here needs one of the
      // two.
      if (!button) button = box->findChild<QPushButton*>("OK");
      button->click();
    });
    Timer_.start();
  }
  QStringList Captions, Texts;

 private:
  QString Click_;
  QTimer Timer_;
};

// Joins the logs numbered 0 to 9, so a test need not know which of them received the entry. The
// bytes are Shift-JIS and are decoded before the search.
QString Logs() {
  QString all;
  for (int n = 0; n <= 9; ++n) all += FromSjis(ReadFileBytes(ErrorLogName(n)));
  return all;
}

}  // namespace

TEST(AppErrors, TheReportTextHasItsFifteenLines) {
  const QStringList lines = UnexpectedErrorText("/p/Error?.log", "壊れた").split("\r\n");
  ASSERT_EQ(lines.size(), 15);
  EXPECT_EQ(lines[0], QString(67, '-'));
  EXPECT_EQ(lines[5], "/p/Error?.log");
  EXPECT_EQ(lines[9], "壊れた");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[14], "　　[キャンセル]　プログラムを終了する");
  // The circle stands for an open data set and the cross for a closed one, in the order cdsCd,
  // cdsKz.
  EXPECT_EQ(DatabaseProblemText(true, false, "m"), "cdsCd= ○ , cdsKz= × , \r\nm");
}

// The branches of the last-resort handler, each from a fresh start (no
// error so far unless the row says so).
TEST(AppErrors, BranchTable) {
  // The table holds a kind instead of an exception object, because the three types have to be
  // built separately and handed over with their own type.
  enum TException { Plain, Database, OutOfMemory };
  struct {
    const char* Name;
    bool MastersOpen;
    int ErrStateBefore;
    TException Kind;
    QString Message;
    QString Click;     // the box's answer
    int WizardAnswer;  // the recovery wizard's modal result
    int ErrStateAfter;
    bool Wizard, Box, Stopped, Caption;
    QString Logged;  // expected in the error log; empty: nothing new
  } cases[] = {
      {"masters closed: wizard, go on", false, 0, Plain, "何か", "", 5, 1, true, false, false, true,
       "cdsCd= × , cdsKz= × , "},
      {"database error: wizard, stop", true, 0, Database, "閉じています", "", 3, 1, true, false, true, false,
       "cdsCd= ○ , cdsKz= ○ , "},
      {"no wizard: the stop box says why", true, 0, Database, "閉じています", "", 0, 1, true, false, true, false,
       "cdsCd= ○ , cdsKz= ○ , "},
      {"automation refusal is only logged", true, 0, Plain, "呼び出し先が呼び出しを拒否しました。", "", 0, 0, false,
       false, false, false, "EXError無視：呼び出し先が呼び出しを拒否しました。"},
      {"other error, Retry goes on", true, 0, Plain, "予想外", "Retry", 0, 2, false, true, false, true, "予想外"},
      {"other error, Cancel stops", true, 0, Plain, "予想外", "Cancel", 0, 2, false, true, true, false, "予想外"},
      {"after a continued error: status bar and log", true, 2, Plain, "二度目", "", 0, 2, false, false, false, false,
       "二度目"},
      {"after a continued error, masters closed", false, 1, Database, "三度目", "", 0, 1, false, false, false, false,
       "三度目"},
      {"out of memory stops", true, 0, OutOfMemory, "", "", 0, 2, false, false, true, false, "ErrMsg:"},
  };
  for (const auto& c : cases) {
    TScopedProgramFolder home;
    TLibDmF dm;
    if (c.MastersOpen) {
      dm.cdsCd->CreateDataSet();
      dm.cdsKz->CreateDataSet();
    }
    TRecMain main;
    TRecMaintenance maintenance;
    maintenance.Answer = c.WizardAnswer;
    SetMainWindowLink(&main);
    SetMaintenanceLink(&maintenance);
    bool stopped = false;
    SetTerminateRequest([&] { stopped = true; });
    // The rows show the values: 0 is no error so far, 1 is left by the wizard branch and 2 by the
    // general box or by lack of memory. A state that is already 1 or 2 stays as it is.
    ErrState = c.ErrStateBefore;
    // Forgets which errors were already logged, so an entry from an earlier row cannot suppress
    // one expected in this row.
    ResetAppErrorLog();
    {
      // Must exist before the handler is called, since a box without it would wait for a user. The
      // inner scope ends the timer once the boxes are checked.
      TBoxAnswer boxes(c.Click);
      QObject sender;
      sender.setObjectName("btnTest");
      if (c.Kind == OutOfMemory)
        AppEventException(&sender, std::bad_alloc());
      else if (c.Kind == Database)
        AppEventException(&sender, EDatabaseError(c.Message));
      else
        AppEventException(&sender, Exception(c.Message));
      // The box of the general branch: its caption and fifteen lines.
      const bool general = boxes.Captions.contains("予期しないエラー");
      EXPECT_EQ(general, c.Box) << c.Name;
      if (general) {
        // Captions and Texts grow together, one entry per box, so an index found in one fits the
        // other.
        const QString text = boxes.Texts[boxes.Captions.indexOf("予期しないエラー")];
        EXPECT_EQ(text.split("\r\n").size(), 15) << c.Name;
        EXPECT_TRUE(text.contains(ProgramFolder() + "Error?.log")) << c.Name;
        EXPECT_TRUE(text.contains(c.Message)) << c.Name;
      }
      EXPECT_EQ(boxes.Captions.contains("致命的なエラー"), c.Kind == OutOfMemory) << c.Name;
      EXPECT_EQ(boxes.Captions.contains("エラーと異常動作の対策"), c.Wizard && c.WizardAnswer == 0) << c.Name;
    }
    EXPECT_EQ(ErrState, c.ErrStateAfter) << c.Name;
    EXPECT_EQ(!maintenance.Texts.isEmpty(), c.Wizard) << c.Name;
    if (c.Wizard) EXPECT_TRUE(maintenance.Texts[0].endsWith("\r\n" + c.Message)) << c.Name;
    // A stop may show as the terminate request or as the AppTerminating flag, and either one
    // counts.
    EXPECT_EQ(stopped || AppTerminating, c.Stopped) << c.Name;
    EXPECT_EQ(main.Captions > 0, c.Caption) << c.Name;
    // With an earlier error the message goes to the status bar between asterisks, as in "*** 二度目
    // ***", and it must be the only text there.
    if (c.ErrStateBefore != 0) EXPECT_EQ(main.Status, QStringList{"*** " + c.Message + " ***"}) << c.Name;
    EXPECT_TRUE(Logs().contains(c.Logged)) << c.Name;
    AppTerminating = false;
    ErrState = 0;
    SetTerminateRequest({});
    // The links point to locals of this pass, so they are cleared before main and maintenance are
    // destroyed.
    SetMainWindowLink(nullptr);
    SetMaintenanceLink(nullptr);
  }
}

// After a continued error the same exception at the same place is logged
// once, however often it comes; the status bar shows each one.
TEST(AppErrors, TheDamagedStateLogsEachDistinctErrorOnce) {
  TScopedProgramFolder home;
  TRecMain main;
  SetMainWindowLink(&main);
  // State 2 puts the handler on its quiet path, as after a continued error, so no box appears and
  // no TBoxAnswer is needed.
  ErrState = 2;
  ResetAppErrorLog();
  QObject a, b;
  a.setObjectName("tmA");
  b.setObjectName("tmB");
  for (int i = 0; i < 3; ++i) AppEventException(&a, Exception("繰返し"));
  AppEventException(&b, Exception("繰返し"));
  AppEventException(&a, Exception("別の"));
  EXPECT_EQ(main.Status.size(), 5);
  // Three errors from tmA give one entry and the same text from tmB gives another, since the
  // sender is part of what makes an error distinct. The status bar above still counts 3 + 1 + 1 =
  // 5.
  EXPECT_EQ(Logs().count("繰返し"), 2);
  EXPECT_EQ(Logs().count("別の"), 1);
  ErrState = 0;
  SetMainWindowLink(nullptr);
}
