/*
 * Starts small Unix programs to check exit codes, argument passing, event handling during a wait
 * and process handles. The last argument of RunAndWait decides whether it waits for the exit code
 * or returns a handle at once.
 */
#include "components/files/Processes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <stdexcept>

#include "common/TestSupport.h"
#include "components/Windows.h"

TEST(Processes, RunAndWaitAnswersTheExitCode) {
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "exit 42"}, SW_SHOWNORMAL, true), 42);
  EXPECT_EQ(RunAndWait("/bin/true", {}, SW_HIDE, true), 0);
  EXPECT_EQ(RunAndWait("/no/such/program", {}, SW_HIDE, true), -1);
  // The shell kills itself with signal 9, giving -137, distinct from the -1 of a failed start.
  EXPECT_EQ(RunAndWait("/bin/sh", {"-c", "kill -9 $$"}, SW_HIDE, true), -(128 + 9));
  EXPECT_THROW(RunAndWait("/bin/true", {}, 65536, true), std::out_of_range);
}

TEST(Processes, ArgumentsAreNeverReadByAShell) {
  TScopedProgramFolder folder;
  // A shell would split this name and run its parts; the file appears under the literal name if it
  // arrives as one argument.
  const QString name = folder.Path() + "a b;touch pwned $(id)";
  EXPECT_EQ(RunAndWait("/usr/bin/touch", {name}, SW_HIDE, true), 0);
  EXPECT_TRUE(QFile::exists(name));
}

TEST(Processes, WaitingKeepsTheEventLoopRunning) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(20);
  EXPECT_EQ(RunAndWait("/bin/sleep", {"0.3"}, SW_HIDE, true), 0);
  // About 15 ticks fit into 0.3 seconds; asking for 3 tolerates a slow machine, while a blocked
  // loop would give 0.
  EXPECT_GE(ticks, 3);
}

TEST(Processes, HandleOfAProcessThatRunsOn) {
  const int h = RunAndWait("/bin/sleep", {"0.3"}, SW_HIDE, false);
  ASSERT_GT(h, 0);
  EXPECT_TRUE(ProcessRunning(h));
  QElapsedTimer t;
  t.start();
  while (ProcessRunning(h) && t.elapsed() < 5000) WaitProcessing(10);
  // The loop gives up after 5 seconds, so a stuck process fails here instead of hanging the test.
  EXPECT_FALSE(ProcessRunning(h));
  CloseProcessHandle(h);
  EXPECT_EQ(RunAndWait("/no/such/program", {}, SW_HIDE, false), -1);
  EXPECT_TRUE(ExecProgram("/bin/true", {}, SW_HIDE));
  EXPECT_FALSE(ExecProgram("/no/such/program", {}, SW_HIDE));
  EXPECT_EQ(RunAndFindWindow("/bin/true", {}, SW_SHOW), nullptr);  // other programs' windows: not found
}
