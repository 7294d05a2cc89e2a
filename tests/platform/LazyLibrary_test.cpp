// A library loaded at first use: its functions answer as the linked ones do,
// and a missing library or function gives null addresses and a reason
// instead of stopping the program.

#include "platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LazyLibraryTest, AFunctionOfTheLoadedLibraryAnswersAsTheLinkedOne) {
  TLazyLibrary lib("libc.so.6");
  const auto length = lib.Function<size_t (*)(const char*)>("strlen");
  ASSERT_NE(length, nullptr) << lib.Error();
  EXPECT_EQ(length("株価"), std::strlen("株価"));
  EXPECT_EQ(lib.Error(), "");
}

TEST(LazyLibraryTest, AMissingLibraryOrFunctionGivesNullAndTheReason) {
  TLazyLibrary missing("libruvelo-missing.so.1");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(missing.Symbol("strlen"), nullptr);
  EXPECT_NE(missing.Error().find("libruvelo-missing.so.1"), std::string::npos) << missing.Error();

  TLazyLibrary lib("libc.so.6");
  EXPECT_EQ(lib.Symbol("ruvelo_no_such_function"), nullptr);
  EXPECT_NE(lib.Error().find("ruvelo_no_such_function"), std::string::npos) << lib.Error();
}
