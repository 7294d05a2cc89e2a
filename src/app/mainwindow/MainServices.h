#pragma once
// What the main window's start and close call beyond the service links: the
// job starters of the data module, the windows of the main window that are
// not built yet, the Q&A guide, the proverb of the day, the new-version
// notice and the end of a screening child's run. The built-in services call
// the real routines and stand in for the missing windows by doing nothing;
// tests put a recorder in their place (TMainF::SetServices).

#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>

#include "app/shell/NewVersionNotice.h"
#include "platform/Currency.h"

class TMainServices {
 public:
  virtual ~TMainServices() = default;

  // The job starters (JobDispatch.h): true when the job ran to its end
  // without being cancelled.
  virtual bool StartGetWeb(int kind, bool modal, bool wait);
  virtual bool StartFunRead(int kind, const QString& code, bool afterScr, bool sessionOnly);
  virtual bool StartScreening(int kind, const QString& code, bool autoRun);

  // The Q&A guide (shown or hidden by turns, through QaToggle, which the
  // main window sets) and the proverb-of-the-day window.
  virtual void OpenQA() {
    if (QaToggle) QaToggle();
  }
  std::function<void()> QaToggle;
  virtual void ShowProverb();

  // The new-version notice: fetched from the update service and read (false,
  // silently, when it could not be), read again from the program folder, the
  // version it announces, and whether it asks for the update at the next close.
  virtual bool DownloadNewVersionIni();
  virtual bool ReadNewVersionIni();
  virtual Currency AnnouncedVersion() const { return Notice.Version; }
  virtual bool NoticeRequestsUpdate() const { return Notice.RequestsUpdate; }
  // The update step: tells the user that a new version exists and where to
  // get it; nothing is downloaded or run.
  virtual void UpdateNewVersionExe();

  // The code wizard at At (screen), given Code, shown modally.
  virtual void ShowCdWizard(const QString& code, const QPoint& at);
  // Opens a checked http or https address in the desktop's browser.
  virtual bool OpenUrl(const QUrl& url);

  // Ends the event loop of a screening child with its exit code.
  virtual void ExitProgram(int code);

 private:
  TNewVersionNotice Notice;
};
