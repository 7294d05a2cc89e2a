#include "app/program/CommandLine.h"

#include <gtest/gtest.h>

// Only "Scr" with a plain whole number 1..23 makes a screening child; every
// other command line is a normal start whose words reach no file name.
TEST(CommandLine, ChildModeOnlyForScrAndAPartNumber) {
  struct {
    const char* Name;
    QStringList Args;
    QString Param2;  // empty: a normal start
  } cases[] = {
      {"no parameter", {}, {}},
      {"one parameter", {"Scr"}, {}},
      {"first child", {"Scr", "1"}, "1"},
      {"a child", {"Scr", "3"}, "3"},
      {"last child", {"Scr", "23"}, "23"},
      {"leading zero", {"Scr", "03"}, "3"},
      {"zero", {"Scr", "0"}, {}},
      {"above the last child", {"Scr", "24"}, {}},
      {"a path", {"Scr", "../x"}, {}},
      {"three words", {"Scr", "3", "x"}, {}},
      {"another word", {"scr", "3"}, {}},
      {"signed", {"Scr", "+3"}, {}},
      {"negative", {"Scr", "-1"}, {}},
      {"blank inside", {"Scr", " 3"}, {}},
      {"fraction", {"Scr", "3.0"}, {}},
      {"full-width digit", {"Scr", "３"}, {}},
      {"huge", {"Scr", "100000000000000000003"}, {}},
  };
  for (const auto& c : cases) {
    const TCmdLine cmd = ParseCmdLine(c.Args);
    EXPECT_EQ(cmd.ScrChild(), !c.Param2.isEmpty()) << c.Name;
    EXPECT_EQ(cmd.Param2, c.Param2) << c.Name;
    EXPECT_EQ(cmd.Param1, c.Param2.isEmpty() ? QString() : QStringLiteral("Scr")) << c.Name;
  }
}
