/*
 * Gives the program its message boxes and beeps from any thread, and leaves the actual display to
 * WidgetLink. The dialog calls pass through MayShow, which lets them go on only on the main thread
 * with a GUI and outside painting. A worker's call is queued to the main thread and returns at
 * once, so its caller gets the "not shown" result and not the user's answer. TPaintGuard and
 * IsPainting keep the painting state that MayShow asks for.
 */
#include "components/Dialogs.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <vector>

#include "components/ErrorReport.h"
#include "components/WidgetLink.h"
#include "components/Windows.h"
#include "platform/Thread.h"

namespace {
int gPaintDepth = 0;  // main thread only
std::atomic<bool> gPaintSkipLogged{false};

// Whether a dialog may be shown here and now. A worker's dialog goes to the
// main thread; a dialog asked for while painting is skipped (logged once).
bool MayShow(const QString& msg, const std::function<void()>& onMainThread) {
  if (!HasGui()) return false;
  if (!OnMainThread()) {
    // The worker does not wait. The callers' lambdas hold copies of their arguments, because they
    // run after the call has returned.
    QMetaObject::invokeMethod(QCoreApplication::instance(), onMainThread, Qt::QueuedConnection);
    return false;
  }
  if (IsPainting()) {
    // exchange returns the old value, so only the first skipped dialog gets past this test.
    if (!gPaintSkipLogged.exchange(true))
      WriteErrorLog(BuildErrorReport(nullptr, msg, QStringLiteral("ShowMsgDlg(Paint)"), {}, {}));
    return false;
  }
  return true;
}

// The platform's beep has no pitch or length: the pattern keeps its rhythm.
void PlayTones(std::vector<int> delays) {
  if (!HasGui()) return;
  QCoreApplication* app = QCoreApplication::instance();
  auto play = [delays, app] {
    // A delay of 0 sounds at once and the others are timed from the same start, so the delays are
    // offsets and not gaps. The timers need an event loop, hence the main thread.
    for (int d : delays) {
      if (d == 0)
        WidgetLink().Beep();
      else
        QTimer::singleShot(d, app, [] { WidgetLink().Beep(); });
    }
  };
  if (OnMainThread())
    play();
  else
    QMetaObject::invokeMethod(app, play, Qt::QueuedConnection);
}
}  // namespace

QString MsgDlgCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QStringLiteral("警告");
    case mtError:
      return QStringLiteral("エラー");
    case mtInformation:
      return QStringLiteral("情報");
    case mtConfirmation:
      return QStringLiteral("確認");
    case mtCustom:
      break;
  }
  // mtCustom has no caption of its own and shows the program's title.
  return AppTitle();
}

QString MsgDlgButtonCaption(TMsgDlgBtn btn) {
  switch (btn) {
    case mbYes:
      return QStringLiteral("はい(&Y)");
    case mbNo:
      return QStringLiteral("いいえ(&N)");
    case mbOK:
      return QStringLiteral("OK");
    case mbCancel:
      return QStringLiteral("キャンセル");
    case mbAbort:
      return QStringLiteral("中止(&A)");
    case mbRetry:
      return QStringLiteral("再試行(&R)");
    case mbIgnore:
      return QStringLiteral("無視(&I)");
    case mbAll:
      return QStringLiteral("すべて(&A)");
    case mbNoToAll:
      return QStringLiteral("すべていいえ(&O)");
    case mbYesToAll:
      return QStringLiteral("すべてはい(&A)");
    case mbHelp:
      return QStringLiteral("ヘルプ(&H)");
  }
  return {};
}

QString MsgDlgButtonName(TMsgDlgBtn btn) {
  switch (btn) {
    case mbYes:
      return QStringLiteral("Yes");
    case mbNo:
      return QStringLiteral("No");
    case mbOK:
      return QStringLiteral("OK");
    case mbCancel:
      return QStringLiteral("Cancel");
    case mbAbort:
      return QStringLiteral("Abort");
    case mbRetry:
      return QStringLiteral("Retry");
    case mbIgnore:
      return QStringLiteral("Ignore");
    case mbAll:
      return QStringLiteral("All");
    case mbHelp:
      return QStringLiteral("Help");
    case mbNoToAll:
    case mbYesToAll:
      break;
  }
  // The two "to all" buttons have no name, so callers must expect an empty string.
  return {};
}

int MsgDlgButtonResult(TMsgDlgBtn btn) {
  switch (btn) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbNoToAll:
      return mrNoToAll;
    case mbYesToAll:
      return mrYesToAll;
    case mbHelp:
      return mrHelp;
  }
  return mrNone;
}

QPoint MsgDlgPosition(const QRect* ownerFrame, const QSize& screen) {
  // The box is taken as 280 by 200 and set at a third of the free space. On a screen of 1920 by
  // 1080 that gives 546, 293.
  if (!ownerFrame) return QPoint((screen.width() - 280) / 3, (screen.height() - 200) / 3);
  const int x = ownerFrame->left() + (ownerFrame->width() - 280) / 3;
  int y = ownerFrame->top() + (ownerFrame->height() - 200) / 3;
  // An owner much lower than 200 would put the box above its top edge: with a height of 110 the
  // offset is -30, and the box goes 20 below the top instead.
  if (y < ownerFrame->top()) y = ownerFrame->top() + 20;
  return QPoint(x, y);
}

int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defBtn, QWidget* owner) {
  // The queued call drops the owner, since that widget may be gone by the time it runs.
  if (!MayShow(msg, [=] { ShowMsgDlg(msg, type, buttons, defBtn, nullptr); })) return mrNone;
  return WidgetLink().ShowMsgDlg(msg, type, buttons, defBtn, owner);
}

int ShowMsg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  return ShowMsgDlg(msg, type, buttons, mbNoToAll, nullptr);
}

bool AskYesNo(const QString& msg, QWidget* owner) {
  // mrNone counts as no: without a GUI, from a worker or while painting the answer is false,
  // though nobody was asked.
  return ShowMsgDlg(msg, mtConfirmation, {mbYes, mbNo}, mbYes, owner) == mrYes;
}

bool AskYesNoDefNo(const QString& msg, QWidget* owner) {
  return ShowMsgDlg(msg, mtConfirmation, {mbYes, mbNo}, mbNo, owner) == mrYes;
}

bool ConfirmMsg(const QString& msg, QWidget* owner) {
  // With a single button, true means that the box was shown and confirmed, and false covers both a
  // closed box and one not shown.
  return ShowMsgDlg(msg, mtConfirmation, {mbYes}, mbYes, owner) == mrYes;
}

bool WarningMsg(const QString& msg, QWidget* owner) {
  return ShowMsgDlg(msg, mtWarning, {mbYes}, mbYes, owner) == mrYes;
}

bool ErrorMsg(const QString& msg, QWidget* owner) { return ShowMsgDlg(msg, mtError, {mbYes}, mbYes, owner) == mrYes; }

int ShowMsgDlgCaps(const QString& msg, TMsgDlgType type, const QString& captions, TMsgDlgBtn defBtn) {
  if (!MayShow(msg, [=] { ShowMsgDlgCaps(msg, type, captions, defBtn); })) return mrNone;
  return WidgetLink().ShowMsgDlgCaps(msg, type, captions, defBtn);
}

int SysModalMsgBox(const QString& text, const QString& caption, unsigned flags) {
  // Here 0 stands for a box that was not shown.
  if (!MayShow(text, [=] { SysModalMsgBox(text, caption, flags); })) return 0;
  return WidgetLink().SysModalMsgBox(text, caption, flags);
}

void ShowMessage(const QString& msg) { ShowMsgDlg(msg, mtCustom, {mbOK}, mbOK, nullptr); }

void BeepKind(bool ok) {
  if (ok)
    PlayTones({0});
  else
    PlayTones({0, 150});  // 50 ms tone, 100 ms pause, then the long tone
}

void BeepShort(bool ok) { PlayTones({0}); }

void BeepCount(int freq, int count) {
  std::vector<int> delays;
  // A count of 3 gives 0, 250 and 500; a count of 0 or less gives no beep.
  for (int i = 0; i < count; ++i) delays.push_back(i * 250);  // 50 ms tone + 200 ms silence
  PlayTones(delays);
}

TPaintGuard::TPaintGuard() {
  // A depth and not a flag, so that nested guards work. A guard must end on the thread that made
  // it, or the count no longer balances.
  if (OnMainThread()) ++gPaintDepth;
}

TPaintGuard::~TPaintGuard() {
  if (OnMainThread()) --gPaintDepth;
}

bool IsPainting() {
  // Tested first because the depth is a plain int that belongs to the main thread.
  if (!OnMainThread()) return false;
  if (gPaintDepth > 0) return true;
  return HasGui() && WidgetLink().WidgetPainting();
}
