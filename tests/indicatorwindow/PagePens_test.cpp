// The pens and bands the pages' style buttons open the line style dialog on.

#include "indicatorwindow/PagePens.h"

#include <gtest/gtest.h>

#include <QSet>

#include "datastore/chartshared/ChartPens.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/ParamBindings.h"

// Fixed pairs of page and pen, for instance page 10 with pen 5. They catch a page that moved to
// another pen still within the table, which the bounds check over all pages lets through.
TEST(PagePensTest, PagesOpenOnALineTheirIndicatorDraws) {
  struct TCase {
    const char* Name;
    int Page;
    int Pen;
  } cases[] = {
      {"the first moving average", 10, 5},
      {"MACD's own line", 44, 63},
      {"the Renko candles", 55, 395},
      {"the Fibonacci division's first level", 111, 310},
      {"the Gann angles' first angle", 114, 87},
  };
  for (const TCase& c : cases) EXPECT_EQ(PageLinePen(c.Page), c.Pen) << c.Name;
}

// -1 stands for no band while 0 is a real one: page 8 gives 0 and page 44 gives -1, so a band has
// to be tested with >= 0.
TEST(PagePensTest, BandPagesOpenOnTheBandTheirIndicatorFills) {
  struct TCase {
    const char* Name;
    int Page;
    int Band;
  } cases[] = {
      {"Ichimoku A's cloud", 8, 0}, {"the first Bollinger band", 36, 17},
      {"the safe zone", 104, 68},   {"a page without a band", 44, -1},
      {"the empty page", 0, -1},
  };
  for (const TCase& c : cases) EXPECT_EQ(PageBand(c.Page), c.Band) << c.Name;
}

TEST(PagePensTest, EveryPenAndBandIsOneTheTablesHold) {
  QSet<int> withFields;
  for (const TParamBinding& row : ParamBindings())
    if (row.Page > 0) withFields.insert(row.Page);
  // Counts the pages that have both fields and a pen. They must reach eight tenths of the pages
  // with fields, rounded down by integer division: 57 such pages would ask for 45. The list of the
  // others serves only the failure text.
  int withPen = 0;
  QList<int> without;
  for (int page = 1; page <= TreePageLast; ++page) {
    const int pen = PageLinePen(page), band = PageBand(page);
    EXPECT_TRUE(pen >= -1 && pen < LinePenCount) << page;
    EXPECT_TRUE(band >= -1 && band < ChartBandCount) << page;
    // A band is allowed only on a page that the catalogue names.
    if (band >= 0) EXPECT_FALSE(PageItemName(page).isEmpty()) << page;
    if (pen >= 0 && withFields.contains(page)) ++withPen;
    if (pen < 0 && withFields.contains(page)) without << page;
  }
  // Most pages with fields draw a line of their own; the rest (marks,
  // divergence zones, candle shapes) have no pen button.
  EXPECT_GE(withPen, withFields.size() * 8 / 10) << [&] {
    std::string t;
    for (int p : without) t += std::to_string(p) + " " + PageItemName(p).toStdString() + ", ";
    return t;
  }();
}

TEST(PagePensTest, EachLineOfThePageHasItsOwnCaptionedButton) {
  struct TCase {
    const char* Name;
    int Page;
    std::vector<std::pair<int, const char*>> Pens;
  } cases[] = {
      {"the first moving average", 10, {{5, "平均線："}, {6, "傾き　下部："}, {11, "下部乖離："}}},
      {"the stochastics", 74, {{71, "％Ｋ："}, {72, "％Ｄ："}, {73, "Ｓｌｏｗ％Ｄ："}}},
  };
  for (const TCase& c : cases) {
    std::vector<std::pair<int, QString>> got;
    // Band buttons are left out here. The vectors are compared whole, so the order of the line
    // buttons counts as well as their pens and captions.
    for (const TPageStyleButton& b : PageStyleButtons(c.Page))
      if (b.IsLine) got.emplace_back(b.Tag, b.Caption);
    std::vector<std::pair<int, QString>> want;
    for (const auto& [pen, caption] : c.Pens) want.emplace_back(pen, QString::fromUtf8(caption));
    EXPECT_EQ(got, want) << c.Name;
  }
}

TEST(PagePensTest, ButtonsCoverTheDialogsLinesOnceWithACaptionEach) {
  for (int page = 1; page <= TreePageLast; ++page) {
    const std::vector<TPageStyleButton> buttons = PageStyleButtons(page);
    QSet<int> tags;
    for (const TPageStyleButton& b : buttons) {
      EXPECT_FALSE(b.Caption.isEmpty()) << page;
      // Pens and bands are numbered separately, so a band's tag stays out of the set; band 17
      // beside pen 17 would otherwise be reported as a repeated pen.
      if (!b.IsLine) {
        EXPECT_EQ(b.Tag, PageBand(page)) << page;
        continue;
      }
      EXPECT_FALSE(tags.contains(b.Tag)) << page << " pen " << b.Tag;
      tags.insert(b.Tag);
    }
    // The first line's group, as the dialog gathers it, has a button for
    // every line, so the dialog names each from its sibling.
    if (PageLinePen(page) >= 0) EXPECT_TRUE(tags.contains(PageLinePen(page))) << page;
  }
}
