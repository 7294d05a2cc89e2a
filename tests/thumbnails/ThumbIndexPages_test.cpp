// The parameter pages' table checked against the parameter record's field
// descriptors: every control edits a field of the thumbnail set that the
// thumbnail files hold, with the type and range of its page.

#include <gtest/gtest.h>

#include <QSet>

#include "thumbnails/ThumbIndexCatalogue.h"
#include "thumbnails/ThumbIndexPages.h"

using namespace ThumbIndex;

// Holds the table of page controls against the descriptors of TChartParam, so that a control with
// a wrong key, type or range fails here. FieldOf leads from a control to its descriptor and
// FindPageCtl from a name to its control; SetFieldValue and FieldValue then write and read a
// parameter set through that pair. The pen and band buttons are a separate table with tags of
// their own.
TEST(ThumbIndexPagesTest, EveryControlEditsAFieldOfItsType) {
  QSet<QString> names;
  for (const TPageCtl& c : PageCtls()) {
    SCOPED_TRACE(c.Control);
    // FindPageCtl looks controls up by name, so a second control of the same name could not be
    // told from the first.
    EXPECT_FALSE(names.contains(c.ControlName())) << "control names are unique";
    names.insert(c.ControlName());
    // Page 0 belongs to the groups and has no controls.
    EXPECT_GE(c.Page, 1);
    EXPECT_LT(c.Page, PageCount);
    const TParamField<TChartParam>* f = FieldOf(c);
    if (c.KeyName() == QLatin1String("Cc1A") || c.KeyName() == QLatin1String("Cc2A")) {
      EXPECT_EQ(f, nullptr) << "kept in memory only";
      // These keys have no descriptor, so the checks below, which read through f, must be skipped.
      continue;
    }
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->HasThKey()) << "a thumbnail set stores it";
    switch (c.Kind) {
      case TCtlKind::Edit:
      case TCtlKind::DayEdit:
        // Whatever is neither Currency nor String is expected as dtInteger. The next check keeps
        // that honest: a Byte or Boolean field behind an edit fails there.
        EXPECT_EQ(c.Type, f->Type == TParamType::Currency ? dtCurrency
                          : f->Type == TParamType::String ? dtString
                                                          : dtInteger);
        EXPECT_TRUE(f->Type == TParamType::Integer || f->Type == TParamType::Currency || f->Type == TParamType::String);
        break;
      case TCtlKind::Combo:
      case TCtlKind::MaCombo:
        EXPECT_TRUE(f->Type == TParamType::Integer || f->Type == TParamType::Byte);
        EXPECT_FALSE(c.ItemTexts().isEmpty());
        break;
      case TCtlKind::Check:
        EXPECT_EQ(f->Type, TParamType::Boolean);
        break;
      case TCtlKind::Radio:
        EXPECT_EQ(f->Type, TParamType::Integer);
        break;
    }
  }
}

// The ranges after the Tag rule, for edits the pages single out.
TEST(ThumbIndexPagesTest, RangesAfterTheTagRule) {
  // Key is the field's own spelling, which often differs from the control's: RR1E edits Rr1 and
  // HgA0E edits HgsA0. Max is the limit after the Tag rule, not the one in the table.
  struct {
    const char* Control;
    const char* Key;
    double Min, Max, Step;
    TDatType Type;
  } cases[] = {
      {"Ave1E", "Ave1", 1, 9999, 1, dtInteger},         {"Dmi10E", "Dmi10", 1, 400, 1, dtInteger},
      {"For2E", "For2", 0, 400, 1, dtInteger},          {"IchiC3E", "IchiC3", -999, 999, 1, dtInteger},
      {"ThAtKkE", "ThAtKk", -10, -0.1, 0.1, dtCurrency}, {"ThAtKuE", "ThAtKu", 0.1, 10, 0.1, dtCurrency},
      {"Para1uE", "Para1u", 0.01, 1, 0.001, dtCurrency}, {"Cop2E", "Cop2", 1, 299, 1, dtInteger},
      {"RR1E", "Rr1", 1, 9999, 1, dtInteger},           {"HgA0E", "HgsA0", 1, 300, 1, dtInteger},
      {"HgB9E", "HgsB9", 1, 300, 1, dtInteger},         {"sFibo_3E", "FiboS_3", 0, 0, 0, dtString},
      {"sFibo11E", "FiboS11", 0, 0, 0, dtString},       {"Gann4E", "Gann4", 0, 1000, 0.1, dtCurrency},
      {"Gann5E", "Gann5", 0, 1000, 1, dtCurrency},      {"HgDpE", "HgDp", -100, 100, 1, dtInteger},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Control);
    const TPageCtl* ctl = FindPageCtl(QLatin1String(c.Control));
    ASSERT_NE(ctl, nullptr);
    EXPECT_EQ(ctl->KeyName(), QLatin1String(c.Key));
    EXPECT_EQ(ctl->Type, c.Type);
    EXPECT_DOUBLE_EQ(ctl->Min, c.Min);
    // Only the maximum goes through the Tag: Ave1E has 999 in the table and ends at 9999, while
    // Min is compared as it stands.
    EXPECT_DOUBLE_EQ(TagMax(ctl->Tag, ctl->Max), c.Max);
    // A text field has no step to compare.
    if (c.Type != dtString) EXPECT_DOUBLE_EQ(ctl->Step, c.Step);
  }
  EXPECT_EQ(FindPageCtl("Ave1E")->Max, 999) << "the form's maximum, raised by Tag -1";
  EXPECT_EQ(FindPageCtl("HgA0E")->Kind, TCtlKind::DayEdit);
  EXPECT_EQ(FindPageCtl("sFibo0E")->MaxLength(), 20);
}

TEST(ThumbIndexPagesTest, PenAndBandButtons) {
  int pens13 = 0;
  int bands = 0;
  for (const TPageButton& b : PageButtons()) {
    EXPECT_GE(b.Tag, 0);
    // The two kinds of button number different things: line tags stay below 442 and band tags
    // below 98.
    EXPECT_LT(b.Tag, b.IsLine ? 442 : 98);
    if (b.Page == 13 && b.Tag == 260) ++pens13;
    bands += !b.IsLine;
  }
  EXPECT_EQ(pens13, 2) << "band period and the limits edit the same pen";
  EXPECT_EQ(bands, 9);
  const TPageButton* fibo = nullptr;
  for (const TPageButton& b : PageButtons())
    if (b.Page == 58) fibo = &b;
  // The pointer is still null if no button is on page 58, and the checks below read through it.
  ASSERT_NE(fibo, nullptr);
  EXPECT_STREQ(fibo->Caption, "") << "the explanation label is the button";
  EXPECT_EQ(fibo->Tag, 324);
}

TEST(ThumbIndexPagesTest, ValuesGoThroughTheFields) {
  TChartParam p;
  SetFieldValue(p, *FindPageCtl("IchiC3E"), -26);
  EXPECT_EQ(p.IchiC3, -26);
  SetFieldValue(p, *FindPageCtl("ThAtKkE"), Currency(-0.5));
  EXPECT_EQ(p.ThAtKk, Currency(-0.5));
  // The combo's name says Cc2A, but the field behind it is Cc2Md.
  SetFieldValue(p, *FindPageCtl("cmbCc2A"), 2);
  EXPECT_EQ(p.Cc2Md, 2);
  // FieldValue returns a variant, and std::get throws if it holds anything but an int.
  EXPECT_EQ(std::get<int>(FieldValue(p, *FindPageCtl("cmbCc2A"))), 2);
  SetFieldValue(p, *FindPageCtl("sFibo_1E"), QStringLiteral("F-27x"));
  // The number in the name is not the index here: sFibo_1E writes FiboS[2]. The text is kept as
  // given, including the trailing x.
  EXPECT_EQ(p.FiboS[2], QStringLiteral("F-27x"));
  SetFieldValue(p, *FindPageCtl("HgB3E"), 17);
  // For this array the number in the name is the index: HgB3E writes HgsB[3].
  EXPECT_EQ(p.HgsB[3], 17);
}
