/*
 * Checks that the IniWrite helpers store a value when it differs from its default and otherwise
 * leave even the section uncreated.
 */
#include "components/files/IniHelpers.h"

#include <gtest/gtest.h>

#include "platform/MemIniFile.h"

TEST(IniHelpers, WriteOnlyValuesThatDifferFromTheirDefault) {
  TMemIniFile ini;
  IniWriteBool(ini, "S", "B", true, true);
  IniWriteInteger(ini, "S", "I", 5, 5);
  IniWriteFloat(ini, "S", "F", 1.5, 1.5);
  IniWriteString(ini, "S", "Same", "abc", "abc");
  EXPECT_FALSE(ini.SectionExists("S"));

  IniWriteString(ini, "S", "Case", "abc", "ABC");  // exact, case-sensitive
  IniWriteInteger(ini, "S", "I", 6, 5);
  IniWriteBool(ini, "S", "B", false, true);
  // Keys are listed in the order written, and false is stored as "0".
  EXPECT_EQ(ini.ReadSection("S"), QStringList({"Case", "I", "B"}));
  EXPECT_EQ(ini.ReadString("S", "B", ""), "0");
}
