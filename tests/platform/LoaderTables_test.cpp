// The loader's tables given back after the start: the pages leave the
// resident set, and the program stays whole - calls through relocated
// tables, lookups by name and libraries opened afterwards work as before.

#include "platform/LoaderTables.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QString>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/LazyLibrary.h"

namespace {

// The process's resident file pages in KiB.
long ResidentFileKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "RssFile:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 16, '\n');
  }
  return -1;
}

}  // namespace

TEST(LoaderTablesTest, TheTablesLeaveTheResidentSetAndTheProgramStaysWhole) {
  const long before = ResidentFileKiB();
  ASSERT_GT(before, 0);
  const size_t released = ReleaseLoaderTables();
  const long after = ResidentFileKiB();
  // Qt's and the C++ library's tables alone are more than a megabyte.
  EXPECT_GT(released, size_t(1) << 20);
  EXPECT_LT(after, before - 1024) << before << " KiB before, " << after << " KiB after";

  // Calls through the relocated virtual tables and function pointers.
  const std::function<QString(int)> text = [](int n) { return QString::number(n).repeated(2); };
  EXPECT_EQ(text(12), QStringLiteral("1212"));
  EXPECT_THROW(throw std::runtime_error("unwinds"), std::runtime_error);
  // A lookup by name, and a library opened after the tables went.
  const auto length = reinterpret_cast<size_t (*)(const char*)>(dlsym(RTLD_DEFAULT, "strlen"));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("株価"), std::string("株価").size());
  TLazyLibrary zlib("libz.so.1");
  const auto version = zlib.Function<const char* (*)()>("zlibVersion");
  ASSERT_NE(version, nullptr) << zlib.Error();
  EXPECT_EQ(version()[0], '1');
  // Again, as a later call of the program would: harmless.
  ReleaseLoaderTables();
  EXPECT_EQ(text(3), QStringLiteral("33"));
}
