#include "components/Dialogs.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <vector>

#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "platform/Thread.h"

namespace {
constexpr TMsgDlgBtn AllButtons[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                     mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

int gPaintDepth = 0;  // main thread only
std::atomic<bool> gPaintSkipLogged{false};

// Whether a dialog may be shown here and now. A worker's dialog goes to the
// main thread; a dialog asked for while painting is skipped (logged once).
bool MayShow(const QString& msg, const std::function<void()>& onMainThread) {
  if (!HasGui()) return false;
  if (!OnMainThread()) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), onMainThread, Qt::QueuedConnection);
    return false;
  }
  if (IsPainting()) {
    if (!gPaintSkipLogged.exchange(true))
      WriteErrorLog(BuildErrorReport(nullptr, msg, QStringLiteral("ShowMsgDlg(Paint)"), {}, {}));
    return false;
  }
  return true;
}

void RestoreArrowCursor() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

// The message box with the buttons of the set in their fixed order, each
// named for lookup and mapped to its modal result.
struct TDlg {
  QMessageBox Box;
  QHash<QAbstractButton*, int> Results;
  QHash<int, QPushButton*> Buttons;  // by TMsgDlgBtn

  TDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, QWidget* parent)
      : Box(IconOf(type), MsgDlgCaption(type), msg, QMessageBox::NoButton, parent) {
    Box.setWindowFlag(Qt::WindowStaysOnTopHint);
    Box.setTextFormat(Qt::PlainText);
    for (TMsgDlgBtn b : AllButtons) {
      if (!buttons.Contains(b)) continue;
      // One role for all keeps the buttons in the order above.
      QPushButton* pb = Box.addButton(MsgDlgButtonCaption(b), QMessageBox::ActionRole);
      pb->setObjectName(MsgDlgButtonName(b));
      Results.insert(pb, MsgDlgButtonResult(b));
      Buttons.insert(b, pb);
    }
    // Esc answers Cancel, else No, else OK, as far as present.
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
      if (QPushButton* pb = Buttons.value(b)) {
        Box.setEscapeButton(pb);
        break;
      }
  }

  int Run() {
    Box.show();
    Box.raise();
    Box.activateWindow();
    Box.exec();
    QAbstractButton* clicked = Box.clickedButton();
    if (!clicked) return mrCancel;
    if (Results.contains(clicked)) return Results.value(clicked);
    return Box.standardButton(clicked) == QMessageBox::Ok ? mrOk : mrCancel;
  }
};

// QApplication::beep has no pitch or length: the pattern keeps its rhythm.
void PlayTones(std::vector<int> delays) {
  if (!HasGui()) return;
  auto play = [delays] {
    for (int d : delays) {
      if (d == 0)
        QApplication::beep();
      else
        QTimer::singleShot(d, qApp, [] { QApplication::beep(); });
    }
  };
  if (OnMainThread())
    play();
  else
    QMetaObject::invokeMethod(qApp, play, Qt::QueuedConnection);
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
  if (!ownerFrame) return QPoint((screen.width() - 280) / 3, (screen.height() - 200) / 3);
  const int x = ownerFrame->left() + (ownerFrame->width() - 280) / 3;
  int y = ownerFrame->top() + (ownerFrame->height() - 200) / 3;
  if (y < ownerFrame->top()) y = ownerFrame->top() + 20;
  return QPoint(x, y);
}

int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defBtn, QWidget* owner) {
  if (!MayShow(msg, [=] { ShowMsgDlg(msg, type, buttons, defBtn, nullptr); })) return mrNone;
  RestoreArrowCursor();
  if (type == mtWarning || type == mtError) QApplication::beep();
  if (!owner) owner = QApplication::activeWindow();
  if (owner) owner = owner->window();
  TDlg dlg(msg, type, buttons, owner);
  QRect frame;
  if (owner) frame = owner->frameGeometry();
  QSize screen(1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
  dlg.Box.move(MsgDlgPosition(owner ? &frame : nullptr, screen));
  if (QPushButton* pb = dlg.Buttons.value(defBtn)) {
    if (defBtn != mbNoToAll && defBtn != mbYesToAll) dlg.Box.setDefaultButton(pb);
  }
  return dlg.Run();
}

int ShowMsg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  return ShowMsgDlg(msg, type, buttons, mbNoToAll, nullptr);
}

bool AskYesNo(const QString& msg, QWidget* owner) {
  return ShowMsgDlg(msg, mtConfirmation, {mbYes, mbNo}, mbYes, owner) == mrYes;
}

bool AskYesNoDefNo(const QString& msg, QWidget* owner) {
  return ShowMsgDlg(msg, mtConfirmation, {mbYes, mbNo}, mbNo, owner) == mrYes;
}

bool ConfirmMsg(const QString& msg, QWidget* owner) {
  return ShowMsgDlg(msg, mtConfirmation, {mbYes}, mbYes, owner) == mrYes;
}

bool WarningMsg(const QString& msg, QWidget* owner) {
  return ShowMsgDlg(msg, mtWarning, {mbYes}, mbYes, owner) == mrYes;
}

bool ErrorMsg(const QString& msg, QWidget* owner) { return ShowMsgDlg(msg, mtError, {mbYes}, mbYes, owner) == mrYes; }

int ShowMsgDlgCaps(const QString& msg, TMsgDlgType type, const QString& captions, TMsgDlgBtn defBtn) {
  if (!MayShow(msg, [=] { ShowMsgDlgCaps(msg, type, captions, defBtn); })) return mrNone;
  if (type == mtWarning || type == mtError) QApplication::beep();
  // Entries are separated by commas (and tabs), each "kind:caption".
  struct TEntry {
    TMsgDlgBtn Kind;
    QString Caption;
  };
  std::vector<TEntry> entries;
  TMsgDlgButtons set;
  QString list = captions;
  list.replace('\t', ',');
  for (const QString& raw : list.split(',')) {
    const QString field = raw.trimmed();
    if (field.isEmpty()) continue;
    const qsizetype colon = field.indexOf(':');
    const QString kindName = colon < 0 ? field : field.left(colon);
    TMsgDlgBtn kind = mbYes;
    for (TMsgDlgBtn b : AllButtons) {
      const QString name = MsgDlgButtonName(b);
      if (!name.isEmpty() && kindName.compare(QStringLiteral("mb") + name, Qt::CaseInsensitive) == 0) kind = b;
    }
    entries.push_back({kind, colon < 0 ? QString() : field.mid(colon + 1).left(99)});
    set.Include(kind);
  }
  QWidget* main = MainForm();
  TDlg dlg(msg, type, set, main);
  bool focused = false;
  for (const TEntry& e : entries) {
    QPushButton* pb = dlg.Buttons.value(e.Kind);
    if (!pb) continue;
    if (e.Kind == defBtn) {
      dlg.Box.setDefaultButton(pb);
      focused = true;
    }
    pb->setText(e.Caption);
  }
  if (!focused) {
    // No listed button is focused: Enter chooses nothing, the user must.
    for (QPushButton* pb : dlg.Buttons) pb->setAutoDefault(false);
    dlg.Box.setFocusPolicy(Qt::StrongFocus);
    QTimer::singleShot(0, &dlg.Box, [&dlg] { dlg.Box.setFocus(); });
  }
  return dlg.Run();
}

int SysModalMsgBox(const QString& text, const QString& caption, unsigned flags) {
  if (!MayShow(text, [=] { SysModalMsgBox(text, caption, flags); })) return 0;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      icon = QMessageBox::Critical;
      break;
    case MB_ICONQUESTION:
      icon = QMessageBox::Question;
      break;
    case MB_ICONWARNING:
      icon = QMessageBox::Warning;
      break;
    case MB_ICONINFORMATION:
      icon = QMessageBox::Information;
      break;
  }
  struct TB {
    TMsgDlgBtn Btn;
    int Id;
  };
  std::vector<TB> bs;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      bs = {{mbOK, IDOK}, {mbCancel, IDCANCEL}};
      break;
    case MB_ABORTRETRYIGNORE:
      bs = {{mbAbort, IDABORT}, {mbRetry, IDRETRY}, {mbIgnore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      bs = {{mbYes, IDYES}, {mbNo, IDNO}, {mbCancel, IDCANCEL}};
      break;
    case MB_YESNO:
      bs = {{mbYes, IDYES}, {mbNo, IDNO}};
      break;
    case MB_RETRYCANCEL:
      bs = {{mbRetry, IDRETRY}, {mbCancel, IDCANCEL}};
      break;
    default:
      bs = {{mbOK, IDOK}};
      break;
  }
  QMessageBox box(icon, caption, text, QMessageBox::NoButton, MainForm());
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // A system box: the main window centres it over the active form.
  box.setProperty("SystemDialog", true);
  QHash<QAbstractButton*, int> ids;
  std::vector<QPushButton*> pbs;
  for (const TB& b : bs) {
    QPushButton* pb = box.addButton(MsgDlgButtonCaption(b.Btn), QMessageBox::ActionRole);
    pb->setObjectName(MsgDlgButtonName(b.Btn));
    ids.insert(pb, b.Id);
    pbs.push_back(pb);
    if (b.Id == IDCANCEL || bs.size() == 1) box.setEscapeButton(pb);
  }
  const size_t def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  box.setDefaultButton(pbs[def < pbs.size() ? def : 0]);
  box.exec();
  return ids.value(box.clickedButton(), IDCANCEL);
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
  for (int i = 0; i < count; ++i) delays.push_back(i * 250);  // 50 ms tone + 200 ms silence
  PlayTones(delays);
}

TPaintGuard::TPaintGuard() {
  if (OnMainThread()) ++gPaintDepth;
}

TPaintGuard::~TPaintGuard() {
  if (OnMainThread()) --gPaintDepth;
}

bool IsPainting() {
  if (!OnMainThread()) return false;
  if (gPaintDepth > 0) return true;
  if (!HasGui()) return false;
  const QWidgetList widgets = QApplication::allWidgets();
  // Qt marks a widget while it handles its paint event.
  for (QWidget* w : widgets)
    if (w->testAttribute(Qt::WA_WState_InPaintEvent) || w->paintingActive()) return true;
  return false;
}
