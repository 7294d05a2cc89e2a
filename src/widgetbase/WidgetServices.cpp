#include "widgetbase/WidgetServices.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "components/Dialogs.h"
#include "components/WidgetLink.h"
#include "platform/Thread.h"
#include "widgetbase/Windows.h"

namespace {
constexpr TMsgDlgBtn AllButtons[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                     mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

int gUpdateLock = 0;  // main thread only

void SetMainFormLocked(bool locked) {
  QWidget* form = MainForm();
  if (!form) return;
  form->setUpdatesEnabled(!locked);
  if (locked) return;
  // A repaint pass that ran under the lock (the lock spans passes of the
  // event loop) painted nothing but kept its dirty widgets, and the toolkit
  // posts no new pass while any are left: the window would stay as it was,
  // also where a closed window uncovered it, until a resize. A fresh pass
  // paints what the lock held back and everything marked since.
  QCoreApplication::postEvent(form, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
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
  QPointer<QWidget> CentreOver;      // the box is centred over this window when set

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
    if (CentreOver && CentreOver->isVisible())
      Box.move(CentreOver->frameGeometry().center() -
               QPoint(Box.frameGeometry().width() / 2, Box.frameGeometry().height() / 2));
    Box.raise();
    Box.activateWindow();
    Box.exec();
    QAbstractButton* clicked = Box.clickedButton();
    if (!clicked) return mrCancel;
    if (Results.contains(clicked)) return Results.value(clicked);
    return Box.standardButton(clicked) == QMessageBox::Ok ? mrOk : mrCancel;
  }
};

// The widgets behind the widget-free routines.
class TWidgetServices : public TWidgetLink {
 public:
  int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defBtn,
                 QWidget* owner) override {
    RestoreArrowCursor();
    if (type == mtWarning || type == mtError) Beep();
    // The box belongs to the window that asked, and stays above it even when
    // that one stays on top (a box under it would leave the program looking
    // hung).
    owner = AskingWindow(owner);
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

  int ShowMsgDlgCaps(const QString& msg, TMsgDlgType type, const QString& captions, TMsgDlgBtn defBtn) override {
    if (type == mtWarning || type == mtError) Beep();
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
    TDlg dlg(msg, type, set, AskingWindow());
    dlg.CentreOver = MainForm();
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

  int SysModalMsgBox(const QString& text, const QString& caption, unsigned flags) override {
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
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, AskingWindow());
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

  bool WidgetPainting() override {
    const QWidgetList widgets = QApplication::allWidgets();
    // Qt marks a widget while it handles its paint event.
    for (QWidget* w : widgets)
      if (w->testAttribute(Qt::WA_WState_InPaintEvent) || w->paintingActive()) return true;
    return false;
  }

  void Beep() override { QApplication::beep(); }

  bool LockWndUpdate(int n) override {
    if (!MainForm() || n > 100 || n < -100) return false;
    try {
      if (n == -99) {
        if (gUpdateLock > 0) {
          gUpdateLock = 0;
          SetMainFormLocked(false);
        }
        return false;
      }
      const int old = gUpdateLock;
      gUpdateLock = n != 0 ? old + n : old - 1;
      if (old < 1 && gUpdateLock > 0) SetMainFormLocked(true);
      if (old > 0 && gUpdateLock < 1) SetMainFormLocked(false);
      if (gUpdateLock < 0) gUpdateLock = 0;
      return true;
    } catch (...) {
      return false;
    }
  }

  void ResetWndUpdateLock() override {
    if (gUpdateLock > 0) SetMainFormLocked(false);
    gUpdateLock = 0;
  }

  std::optional<QString> FocusedControlName() override {
    if (QWidget* w = QApplication::focusWidget()) return w->objectName();
    return std::nullopt;
  }
};

TWidgetServices gServices;
}  // namespace

void InstallWidgetServices() { SetWidgetLink(&gServices); }
