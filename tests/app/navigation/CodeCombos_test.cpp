// The code entry's pieces: pseudo-code names and the sectioned drop-down.

#include "app/navigation/CodeCombos.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeCombos, SpecialNames) {
  // The three spellings show that case does not matter. An ordinary stock code is no special name
  // and gives an empty string.
  EXPECT_EQ(SpecialCdNam("HomePage"), QStringLiteral("ホーム･ページ"));
  EXPECT_EQ(SpecialCdNam("homepage"), QStringLiteral("ホーム･ページ"));
  EXPECT_EQ(SpecialCdNam("SUPPORT"), QStringLiteral("サポート掲示板"));
  EXPECT_EQ(SpecialCdNam("7203"), QString());
}

// One object is used throughout, so the open and closed state left by each step is the starting
// point of the next.
TEST(CodeCombos, SectionsOpenAndClose) {
  TCdExSections s;
  // The entries go in with 998407 first, but the list below has 0001 first: they are ordered as
  // text, where 0 comes before 9.
  s.SetEntries(0, {QStringLiteral("998407：日経平均"), QStringLiteral("0001：先物")});
  s.SetEntries(3, {QStringLiteral("USDJPY=X：米ドル")});
  using TItem = TCdExSections::TItem;
  // Image 6 marks an open header and -1 an entry. Sections 1 and 2 were given no entries and still
  // show their headers, hence 4 headers and 3 entries.
  const std::vector<TItem> all{{TCdExSections::Header(0), 6},
                               {QStringLiteral("0001：先物"), -1},
                               {QStringLiteral("998407：日経平均"), -1},
                               {TCdExSections::Header(1), 6},
                               {TCdExSections::Header(2), 6},
                               {TCdExSections::Header(3), 6},
                               {QStringLiteral("USDJPY=X：米ドル"), -1}};
  EXPECT_EQ(s.DropDownItems(), all) << "every section open, entries sorted as text";

  // A header toggles its section and picks no stock.
  EXPECT_EQ(s.GetCd(TCdExSections::Header(0)), QString());
  EXPECT_FALSE(s.IsOpen(0));
  // Closing section 0 hides its two entries but not its header: 7 - 2 = 5.
  EXPECT_EQ(s.DropDownItems().size(), 5u);
  EXPECT_EQ(s.DropDownItems()[0], (TItem{TCdExSections::Header(0), 7})) << "the closed image";
  // Starts at 1 because section 0 is closed already; a second call on its header would open it
  // again.
  for (int i = 1; i < TCdExSections::Count; ++i) s.GetCd(TCdExSections::Header(i));
  const std::vector<TItem> closed = s.DropDownItems();
  ASSERT_EQ(closed.size(), 4u) << "all four closed show only the headers";
  for (const TItem& item : closed) EXPECT_EQ(item.Image, 7);

  // The code is the part before the full-width colon, and it is found although section 3 is closed
  // at this point.
  EXPECT_EQ(s.GetCd(QStringLiteral("USDJPY=X：米ドル")), QStringLiteral("USDJPY=X"));
  EXPECT_EQ(s.GetCd(QStringLiteral("ＡＢ：全角")), QString()) << "a double-byte code part";
  // The search runs over the list passed in, not over the sections' present state, so the fully
  // open list from the start still gives index 2.
  EXPECT_EQ(TCdExSections::ReselectIndex(all, QStringLiteral("998407")), 2);
  EXPECT_EQ(TCdExSections::ReselectIndex(all, QString()), -1);
}

}  // namespace
