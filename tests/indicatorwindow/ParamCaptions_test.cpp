// What a user reads on the parameter pages of the chart's indicator panel:
// every bound control of every page has Japanese words beside it (or on
// it), never a settings key; the stochastics' two boxes say which line they
// show; the page gets at least half of the split and keeps where the user
// left it; the principal takes the map's largest amount; an initialise
// command repaints the main window's bars.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

#include "common/SettingsGuard.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/SimThreshold.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/PageSplit.h"
#include "indicatorwindow/ParamBindings.h"

namespace {

constexpr int Mode = 8;

// Sets the panel's remembered style and mode, which are static and so shared by all panels, to
// fixed values before each test. Tests get their panels from Open, which hands over ownership.
class ParamCaptionsTest : public ::testing::Test {
 protected:
  TSettingsGuard Saved;
  ParamCaptionsTest() {
    TChartIndexAF::RememberedStyle = chtDay;
    TChartIndexAF::RememberedMode = Mode;
    InitSimNames();
  }
  static std::unique_ptr<TChartIndexAF> Open() {
    auto panel = std::make_unique<TChartIndexAF>(true);
    panel->SetStyleNo(chtDay);
    panel->SetIniModeNo(Mode);
    // Renew comes after the style and mode are set, so the refresh works with both.
    panel->Renew();
    return panel;
  }
  // Types like a user and returns whether the edit accepts the result; the message is dropped.
  // Selecting everything first makes the keys replace the old text instead of adding to it.
  static bool Type(TKvMaskEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QString msg;
    return edit->Validate(msg, true);
  }
};

// Every name a caption must not be: the keys of the settings files and the
// threshold record, and every control's own name.
QSet<QString> KeyNames() {
  // Names are stored in lower case, so a caption must be lowered too before it is looked up.
  QSet<QString> names;
  for (const auto& f : ChartParamFields())
    if (!f.Key.isEmpty()) names.insert(f.Key.toLower());
  for (const auto& f : SimThFields())
    if (!f.Key.isEmpty()) names.insert(f.Key.toLower());
  for (const TParamBinding& row : ParamBindings()) {
    names.insert(row.Key.toLower());
    if (!row.AltKey.isEmpty()) names.insert(row.AltKey.toLower());
    names.insert(row.Control.toLower());
  }
  return names;
}

// The label standing before W in its page's grid.
QString LabelBefore(QWidget* w) {
  // Finds the control's cell in its parent's grid and takes the label from column 0 of the same
  // row, whichever later column the control is in. Failures return a marker in angle brackets,
  // which the caption test rejects by its first character, so a missing label is reported with its
  // cause.
  auto* grid = w && w->parentWidget() ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
  const int index = grid ? grid->indexOf(w) : -1;
  if (index < 0) return QStringLiteral("<no grid>");
  int row = 0, col = 0, rows = 0, cols = 0;
  grid->getItemPosition(index, &row, &col, &rows, &cols);
  QLayoutItem* item = col > 0 ? grid->itemAtPosition(row, 0) : nullptr;
  auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
  return label ? label->text() : QStringLiteral("<no label>");
}

// What the user reads for a row's control or controls.
QStringList ShownCaptions(TParamControls& controls, const TParamBinding& row) {
  // Where the words stand depends on the kind: checks and radio pairs carry their own text, a
  // group has its title, and the rest are read from the label beside them. A control that is
  // missing or of another class ends at the marker on the last line.
  QWidget* w = controls.Control(row.Control);
  switch (row.Kind) {
    case TBindKind::Check:
    case TBindKind::CheckInt:
      if (auto* b = qobject_cast<QAbstractButton*>(w)) return {b->text()};
      break;
    case TBindKind::RadioPair: {
      auto* second = qobject_cast<QAbstractButton*>(controls.Control(row.Control2));
      // Both halves must exist; one button alone counts as no control.
      if (auto* b = qobject_cast<QAbstractButton*>(w); b && second) return {b->text(), second->text()};
      break;
    }
    case TBindKind::RadioGroup:
      if (auto* g = qobject_cast<TRadioGroupA*>(w)) return {g->title()};
      break;
    default:
      return {LabelBefore(w)};
  }
  return {QStringLiteral("<no control>")};
}

struct TPageBoxCase {
  const char* Name;
  const char* Control;
  const char* Caption;
};

class TRepaintRecorder : public TPagesLink {
 public:
  void RepaintStyleBars() override { ++Repaints; }
  int Repaints = 0;
};

}  // namespace

TEST_F(ParamCaptionsTest, EveryBoundControlOfEveryPageHasWordsThatAreNoSettingsKey) {
  auto panel = Open();
  panel->ParamControls().BuildAllPages();
  panel->Renew();
  const QSet<QString> keys = KeyNames();
  int checked = 0;
  for (const TParamBinding& row : ParamBindings()) {
    // Page is used as an index into the page stack, so rows on page 0 or at or beyond the stack's
    // count are passed over.
    if (row.Page < 1 || row.Page >= panel->pgcIndex->count()) continue;
    for (const QString& caption : ShownCaptions(panel->ParamControls(), row)) {
      const QString text = caption.trimmed();
      EXPECT_FALSE(text.isEmpty()) << "page " << row.Page << " " << row.Control.toStdString() << " has no caption";
      EXPECT_FALSE(text.startsWith(u'<')) << row.Control.toStdString() << " " << text.toStdString();
      EXPECT_FALSE(keys.contains(text.toLower())) << "page " << row.Page << " " << row.Control.toStdString()
                                                  << " is captioned by the key " << text.toStdString();
      ++checked;
    }
  }
  // A floor on the captions seen, so the test cannot pass by skipping rows. A radio pair adds two.
  EXPECT_GT(checked, 700);
}

TEST_F(ParamCaptionsTest, TheStochasticsBoxesSayWhichLineTheyShow) {
  const TPageBoxCase cases[] = {
      {"%K of the slow stochastics", "btnSto1D", "スロースト時、％Kを表示"},
      {"slow %D of the stochastics", "btnSto3D", "ストキャス時、Slow％Dを表示"},
  };
  auto panel = Open();
  for (const TPageBoxCase& c : cases) {
    auto* box = panel->ParamControl<QAbstractButton>(QLatin1String(c.Control));
    ASSERT_NE(box, nullptr) << c.Name;
    EXPECT_EQ(box->text(), QString::fromUtf8(c.Caption)) << c.Name;
  }
}

// A settings key is allowed as a hint though not as a caption: Ave1E has Ave1 in its tooltip and
// 期間 as its label. Ave1SE explains its signs there instead.
TEST_F(ParamCaptionsTest, AnEditKeepsItsFieldAndMeaningAsItsHint) {
  auto panel = Open();
  auto* shift = panel->ParamControl<TKvMaskEdit>(QStringLiteral("Ave1SE"));
  auto* period = panel->ParamControl<TKvMaskEdit>(QStringLiteral("Ave1E"));
  ASSERT_NE(shift, nullptr);
  ASSERT_NE(period, nullptr);
  EXPECT_EQ(shift->toolTip(), QStringLiteral("[-1：遅効][+1：先行]"));
  EXPECT_EQ(period->toolTip(), QStringLiteral("Ave1"));
  EXPECT_EQ(LabelBefore(period), QStringLiteral("期間"));
}

TEST_F(ParamCaptionsTest, ThePageGetsAtLeastHalfOfTheSplitAndKeepsWhereTheUserLeftIt) {
  // IdxPageH holds the page's share in percent and outlives the panel, so it needs a known start;
  // a value left from before would decide the first sizes.
  IdxPageH = PageSplit::DefaultPercent;
  auto panel = Open();
  panel->resize(284, 800);
  panel->show();
  // Lets the pending layout run, so that the splitter's sizes reflect the 800 pixel height.
  QApplication::processEvents();
  auto* split = panel->findChild<QSplitter*>(QStringLiteral("pnlSplit"));
  ASSERT_NE(split, nullptr);
  QList<int> sizes = split->sizes();
  ASSERT_EQ(sizes.size(), 2);
  EXPECT_GE(sizes[1], sizes[0]) << "the page has at least half";

  // The user drags the handle 100 pixels up: the page grows, and the share
  // is remembered.
  QSplitterHandle* handle = split->handle(1);
  // Handle 1 lies between the two parts, as a QSplitter keeps handle 0 hidden. y grows downwards,
  // so subtracting 100 moves up.
  const QPoint from = handle->rect().center();
  const QPoint to = from - QPoint(0, 100);
  // The last argument names the buttons still held: the left one during press and move, none at
  // the release.
  auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(handle, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
  // Read after the release and while the panel still exists, to compare it with the real sizes and
  // later with the second panel.
  const int moved = IdxPageH;
  EXPECT_GT(moved, PageSplit::DefaultPercent);
  sizes = split->sizes();
  EXPECT_EQ(PageSplit::PercentOf(sizes[0], sizes[1]), moved);

  // A new panel opens at the remembered split.
  panel.reset();
  auto again = Open();
  again->resize(284, 800);
  again->show();
  QApplication::processEvents();
  auto* split2 = again->findChild<QSplitter*>(QStringLiteral("pnlSplit"));
  ASSERT_NE(split2, nullptr);
  const QList<int> sizes2 = split2->sizes();
  // The share is kept as a whole percent, so turning it into pixels and back may move it by one.
  EXPECT_NEAR(PageSplit::PercentOf(sizes2[0], sizes2[1]), moved, 1);
}

// Checks the split in both directions. 65 percent of 400 gives the page 260 and leaves 140 for the
// tree. A wish of 5 percent is raised to 80 pixels, which is 20 percent, and 99 is lowered to 360,
// which is 90.
TEST(PageSplitTest, SharesAreHeldToTheirBounds) {
  struct TCase {
    const char* Name;
    int Total, Percent, Tree, Page;
  };
  const TCase cases[] = {
      {"the default share", 400, 65, 140, 260},
      {"a share too small is raised", 400, 5, 320, 80},
      {"a share too large is lowered", 400, 99, 40, 360},
      {"no height", 0, 55, 0, 0},
  };
  for (const TCase& c : cases) {
    const auto [tree, page] = PageSplit::Sizes(c.Total, c.Percent);
    EXPECT_EQ(tree, c.Tree) << c.Name;
    EXPECT_EQ(page, c.Page) << c.Name;
  }
  // With no height there is nothing to divide, so the default comes back. 300 of 400 is 75
  // percent, and 10 of 400 is below the minimum and is raised to it.
  EXPECT_EQ(PageSplit::PercentOf(0, 0), PageSplit::DefaultPercent);
  EXPECT_EQ(PageSplit::PercentOf(100, 300), 75);
  EXPECT_EQ(PageSplit::PercentOf(390, 10), PageSplit::MinPercent);
}

TEST_F(ParamCaptionsTest, ThePrincipalTakesUpToNinetyNineMillion) {
  auto panel = Open();
  auto* principal = panel->ParamControl<TKvMaskEdit>(QStringLiteral("SimGankinE"));
  ASSERT_NE(principal, nullptr);
  // Tests both sides of the limit: 99999999 is accepted and must arrive whole as the value, while
  // the next number up is refused.
  EXPECT_TRUE(Type(principal, "99999999"));
  EXPECT_EQ(principal->Value().toInt(), 99999999);
  EXPECT_FALSE(Type(principal, "100000000"));
}

TEST_F(ParamCaptionsTest, AnInitialiseCommandRepaintsTheMainWindowsBars) {
  TRepaintRecorder bars;
  // Linked before the panel opens, so the expected count of one covers opening and command
  // together.
  SetPagesLink(&bars);
  auto panel = Open();
  panel->RunResetCommand(QStringLiteral("mnuChartParams"));
  // The link points to a local object and must be cleared before that goes out of scope.
  SetPagesLink(nullptr);
  EXPECT_EQ(bars.Repaints, 1);
}
