/*
 * Checks how a form and its children are coloured according to the form's tag. A test builds a
 * form with a tag, lets ApplyFormColors walk it, and compares the palettes of the Qt widgets and
 * the values recorded by fake controls with a theme table held here. The theme settings and the
 * daily chart provider are global, so tests that change them do so before applying colours, and
 * the fixture puts them back afterwards.
 */
#include "widgetbase/FormColors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

namespace {

// A control of our own library as ApplyFormColors sees it: records what it
// was given.
class TFakeControl : public QWidget, public TThemeColorable {
 public:
  TFakeControl(TThemeKind kind, QWidget* parent) : QWidget(parent), Kind_(kind) {}
  TThemeKind ThemeKind() const override { return Kind_; }
  void SetThemeColor(const QColor& c) override { Got["color"] = c; }
  void SetFixedColor(const QColor& c) override { Got["fixed"] = c; }
  void SetButtonColor(const QColor& c) override { Got["button"] = c; }
  void SetFaceColor(const QColor& c) override { Got["face"] = c; }
  void SetConeColorSet(int n) override { ConeSet = n; }
  void SetConeBackground(const QColor& c) override { Got["coneBk"] = c; }
  void RebuildWindow() override { ++Rebuilt; }

  // Keyed by setter, so size() shows whether an unexpected colour arrived too. Reading a missing
  // key with [] adds an invalid QColor, which then fails the comparison.
  std::map<std::string, QColor> Got;
  // -1 means that no cone set was given; the sets expected in these tests run from 0 to 12.
  int ConeSet = -1;
  int Rebuilt = 0;

 private:
  TThemeKind Kind_;
};

struct TForm {
  QDialog Form;
  QFrame* Panel;
  QGroupBox* Group;
  QProgressBar* Progress;
  QStatusBar* Status;
  QTableWidget* Table;
  QSlider* Track;
  QLabel *LabelC1, *LabelC2, *LabelC3, *LabelOther, *LabelPlain;
  std::map<TThemeKind, TFakeControl*> Own;

  // The widgets belong to their Qt parents and go when Form goes; the pointers and the map Own
  // only refer to them.
  explicit TForm(int tag) {
    SetTag(&Form, tag);
    auto* lay = new QVBoxLayout(&Form);
    Panel = new QFrame(&Form);
    Group = new QGroupBox(Panel);  // nested: the walk is recursive
    Progress = new QProgressBar(Group);
    Status = new QStatusBar(&Form);
    Table = new QTableWidget(2, 2, &Form);
    Track = new QSlider(&Form);
    LabelC1 = new QLabel(&Form);
    LabelC2 = new QLabel(&Form);
    LabelC3 = new QLabel(Panel);
    LabelOther = new QLabel(&Form);
    LabelPlain = new QLabel(&Form);
    // Tags -1, -2 and -3 choose C1, C2 and C3 for a label. A label tagged -4 and one without a tag
    // are the counter-cases that must stay uncoloured.
    SetTag(LabelC1, -1);
    SetTag(LabelC2, -2);
    SetTag(LabelC3, -3);
    SetTag(LabelOther, -4);
    for (TThemeKind k : {TThemeKind::TrackBar, TThemeKind::ConeTabPages, TThemeKind::ConeTabs, TThemeKind::Panel,
                         TThemeKind::ShadedBar, TThemeKind::Grid, TThemeKind::DataGrid, TThemeKind::Combo,
                         TThemeKind::TypedEdit, TThemeKind::BitmapButton})
      Own[k] = new TFakeControl(k, Group);
    lay->addWidget(Panel);
  }
};

// The theme table as the users know it.
TThemeColors Expected(int theme) {
  // One row for each theme from 0 to 8, as RGB triples for C1, C2 and C3. Row 4 gives 255,255,224,
  // then 255,255,192, then 255,255,160. The row is taken without a range check, so theme must lie
  // within 0 to 8.
  static const int t[9][9] = {
      {240, 240, 240, 224, 224, 224, 208, 208, 208}, {240, 240, 255, 224, 224, 255, 208, 208, 255},
      {240, 255, 255, 208, 255, 255, 160, 255, 255}, {240, 255, 240, 224, 255, 224, 208, 255, 208},
      {255, 255, 224, 255, 255, 192, 255, 255, 160}, {255, 240, 240, 255, 224, 224, 255, 208, 208},
      {255, 240, 255, 255, 224, 255, 255, 208, 255}, {255, 255, 255, 255, 255, 255, 255, 255, 255},
      {0, 0, 0, 238, 238, 238, 255, 255, 255}};
  const int* r = t[theme];
  return {QColor(r[0], r[1], r[2]), QColor(r[3], r[4], r[5]), QColor(r[6], r[7], r[8])};
}

// The cone set is passed apart from the colours because the two can differ: theme 9 without a
// provider gives set 9 with the colours of theme 0. Call it after exactly one ApplyFormColors on
// the form, since Rebuilt must be 1.
void ExpectColoured(TForm& f, int coneSet, const TThemeColors& tc) {
  EXPECT_EQ(ControlColor(&f.Form), tc.C1);
  EXPECT_EQ(ControlColor(f.Panel), tc.C1);
  EXPECT_EQ(ControlColor(f.Group), tc.C1);
  EXPECT_EQ(ControlColor(f.Progress), tc.C2);
  EXPECT_EQ(ControlColor(f.Status), tc.C2);
  EXPECT_EQ(f.Table->horizontalHeader()->palette().color(QPalette::Button), tc.C2);
  // With autoFillBackground off, a child lets its parent's background show through.
  EXPECT_FALSE(f.Track->autoFillBackground());
  EXPECT_EQ(ControlColor(f.LabelC1), tc.C1);
  EXPECT_EQ(ControlColor(f.LabelC2), tc.C2);
  EXPECT_EQ(ControlColor(f.LabelC3), tc.C3);
  EXPECT_FALSE(f.LabelOther->autoFillBackground());
  EXPECT_FALSE(f.LabelPlain->autoFillBackground());

  auto& own = f.Own;
  EXPECT_EQ(own[TThemeKind::TrackBar]->Rebuilt, 1);
  EXPECT_EQ(own[TThemeKind::ConeTabPages]->ConeSet, coneSet);
  EXPECT_EQ(own[TThemeKind::ConeTabPages]->Got["coneBk"], tc.C2);
  EXPECT_EQ(own[TThemeKind::ConeTabs]->ConeSet, coneSet);
  // ConeTabs gets the set number alone, while ConeTabPages gets a background colour as well.
  EXPECT_EQ(own[TThemeKind::ConeTabs]->Got.size(), 0u);
  EXPECT_EQ(own[TThemeKind::Panel]->Got["color"], tc.C1);
  EXPECT_EQ(own[TThemeKind::ShadedBar]->Got["color"], tc.C2);
  EXPECT_EQ(own[TThemeKind::Grid]->Got["fixed"], tc.C2);
  EXPECT_EQ(own[TThemeKind::Grid]->Got["button"], tc.C1);
  EXPECT_EQ(own[TThemeKind::DataGrid]->Got["fixed"], tc.C2);
  EXPECT_EQ(own[TThemeKind::DataGrid]->Got.size(), 1u);
  EXPECT_EQ(own[TThemeKind::Combo]->Got["fixed"], tc.C2);
  EXPECT_EQ(own[TThemeKind::TypedEdit]->Got["button"], tc.C2);
  EXPECT_EQ(own[TThemeKind::TypedEdit]->Got.size(), 1u);
  EXPECT_EQ(own[TThemeKind::BitmapButton]->Got["face"], tc.C3);
}

class FormColorsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // These settings outlive a test. TearDown also runs after a fatal assertion, so the next test
    // starts from the defaults in any case.
    SetFormColorThemes(DefaultFormColorThemes());
    SetDailyChartBkColorsProvider(nullptr);
  }
};

TEST_F(FormColorsTest, EveryFixedThemeColoursEveryKind) {
  for (int theme = 0; theme <= 8; ++theme) {
    TFormColorThemes themes = DefaultFormColorThemes();
    // Tags count from 1 and the array from 0, so index 6 belongs to tag 7.
    themes[6] = theme;  // window group 7
    SetFormColorThemes(themes);
    // A new form for each theme keeps the rebuild count at 1.
    TForm f(7);
    ApplyFormColors(&f.Form, 0);
    SCOPED_TRACE(theme);
    ExpectColoured(f, theme, Expected(theme));
  }
}

TEST_F(FormColorsTest, DefaultSettingsGiveTag3Theme4) {
  TForm f(3);
  ApplyFormColors(&f.Form, 0);
  EXPECT_EQ(ControlColor(&f.Form), QColor(255, 255, 224));
  EXPECT_EQ(ControlColor(f.Panel), QColor(255, 255, 224));
  EXPECT_EQ(ControlColor(f.Status), QColor(255, 255, 192));
  EXPECT_EQ(f.Own[TThemeKind::Grid]->Got["fixed"], QColor(255, 255, 192));
  EXPECT_EQ(f.Own[TThemeKind::ConeTabPages]->ConeSet, 4);
}

TEST_F(FormColorsTest, DefaultThemesOfTheTwelveGroups) {
  // The theme for each tag in order: tag 3 reads index 2 and gets theme 4, whose C1 is
  // 255,255,224.
  const int expected[12] = {1, 2, 4, 2, 2, 3, 3, 3, 5, 4, 1, 1};
  for (int tag = 1; tag <= 12; ++tag) {
    TForm f(tag);
    ApplyFormColors(&f.Form, 0);
    EXPECT_EQ(ControlColor(&f.Form), Expected(expected[tag - 1]).C1) << tag;
  }
}

TEST_F(FormColorsTest, Tag0KeepsButtonFaceAndGreyCones) {
  TForm f(0);
  // The second argument is the fallback theme. Tag 0 must ignore the 5 and take cone set 0, with
  // the button colour of the palette for all three colours.
  ApplyFormColors(&f.Form, 5);
  const QColor face = QApplication::palette().color(QPalette::Button);
  ExpectColoured(f, 0, {face, face, face});
}

TEST_F(FormColorsTest, OtherTagTakesDefaultTheme) {
  // Tags on both sides of the range 0 to 12 use the fallback theme, here 6, for the colours and
  // the cone set alike.
  for (int tag : {13, -1, 99}) {
    TForm f(tag);
    ApplyFormColors(&f.Form, 6);
    SCOPED_TRACE(tag);
    ExpectColoured(f, 6, Expected(6));
  }
}

TEST_F(FormColorsTest, Theme9AndAboveTakeDailyChartColours) {
  TFormColorThemes themes = DefaultFormColorThemes();
  // Tag 1 gets 9, the first number past the fixed table, and tag 2 gets 12. The number itself
  // still reaches the cone controls as their set.
  themes[0] = 9;
  themes[1] = 12;
  SetFormColorThemes(themes);
  {
    TForm f(1);
    ApplyFormColors(&f.Form, 0);
    ExpectColoured(f, 9, Expected(0));  // no provider yet: theme 0's colours
  }
  const TThemeColors chart{QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
  // The lambda holds its own copy of chart, because the provider stays set until TearDown, when
  // the local is already gone.
  SetDailyChartBkColorsProvider([chart] { return chart; });
  TForm f(2);
  ApplyFormColors(&f.Form, 0);
  ExpectColoured(f, 12, chart);
}

TEST(FormTag, MissingTagIsZero) {
  QWidget w;
  // 0 is the answer for an untagged widget as well as for null, so a caller cannot tell the two
  // apart.
  EXPECT_EQ(TagOf(&w), 0);
  SetTag(&w, -2);
  EXPECT_EQ(TagOf(&w), -2);
  EXPECT_EQ(TagOf(nullptr), 0);
}

}  // namespace
