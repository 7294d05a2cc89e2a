#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTemporaryDir>

#include "platform/Fonts.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/ThreadCount.h"
#include "widgetbase/WidgetServices.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  FixProgramFormats();
  InstallFontSubstitutions();
  // The dialogs, beeps and update lock that widget-free code asks for.
  InstallWidgetServices();
  QTemporaryDir home;
  SetProgramFolder(home.path());
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Workers that delete themselves (a read pool's readers) may still be
  // ending: their end notices are handled on this thread, so the leak check
  // at exit would otherwise count them.
  const QDeadlineTimer deadline(30000);
  while (LiveThreadObjects() > 0 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(5);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return result;
}
