// What a user reads on the thumbnail indicator panel's pages: every editor
// has Japanese words beside it (never its field's key), the values the
// pages explain carry their hints, and the panel keeps the window colours
// while the page around it takes the bar kind's.

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QSet>

#include "thumbnails/ThumbFixture.h"
#include "thumbnails/ThumbIndexPages.h"
#include "thumbnailsui/ChartIndexB.h"
#include "thumbnailsui/ThumbChart.h"

using namespace ThumbIndex;

namespace {

// A panel built on a bare Host widget and an empty Grid. Panel is declared last and reset first in
// TearDown, so it goes while the parent and the chart it was given still exist. Deleting a child
// widget also takes it out of its parent, so Host does not delete it a second time.
class ThumbPageCaptionsTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    Panel = std::make_unique<TChartIndexBF>(&Host);
    Panel->SetChart(&Grid);
    Panel->BuildIdxTree();
    Panel->ShowAll();
  }
  void TearDown() override {
    Panel.reset();
    ThumbFixture::TearDown();
  }
  QWidget Host;
  TThumbChart Grid;
  std::unique_ptr<TChartIndexBF> Panel;
};

// The label before W in its page's grid.
QString LabelBefore(QWidget* w) {
  auto* grid = w && w->parentWidget() ? qobject_cast<QGridLayout*>(w->parentWidget()->layout()) : nullptr;
  const int index = grid ? grid->indexOf(w) : -1;
  // Both failure markers begin with '<', which the caption test refuses, so a missing grid or
  // label fails there instead of passing as a caption.
  if (index < 0) return QStringLiteral("<no grid>");
  int row = 0, col = 0, rows = 0, cols = 0;
  grid->getItemPosition(index, &row, &col, &rows, &cols);
  // The label is taken from column 0 of the row, whatever column the editor stands in; an editor
  // in column 0 has none before it.
  QLayoutItem* item = col > 0 ? grid->itemAtPosition(row, 0) : nullptr;
  auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
  return label ? label->text() : QStringLiteral("<no label>");
}

}  // namespace

TEST_F(ThumbPageCaptionsTest, EveryEditorOfEveryPageHasWordsThatAreNoSettingsKey) {
  // Keys and captions are both lowered before they are compared, so a caption "boria1" would be
  // caught by the key "BoriA1".
  QSet<QString> keys;
  for (const auto& f : ChartParamFields()) {
    if (!f.Key.isEmpty()) keys.insert(f.Key.toLower());
    if (!f.ThKey.isEmpty()) keys.insert(f.ThKey.toLower());
  }
  for (const TPageCtl& c : PageCtls()) {
    keys.insert(c.KeyName().toLower());
    keys.insert(c.ControlName().toLower());
  }
  for (const TPageCtl& c : PageCtls()) {
    QWidget* w = Panel->Control(c.ControlName());
    ASSERT_NE(w, nullptr) << c.Control;
    // A check box or radio button carries its own words; the other kinds are read through the
    // label of their row.
    const bool own = c.Kind == TCtlKind::Check || c.Kind == TCtlKind::Radio;
    auto* button = qobject_cast<QAbstractButton*>(w);
    const QString caption = (own && button ? button->text() : LabelBefore(w)).trimmed();
    EXPECT_FALSE(caption.isEmpty()) << "page " << c.Page << " " << c.Control;
    EXPECT_FALSE(caption.startsWith(u'<')) << c.Control << " " << caption.toStdString();
    EXPECT_FALSE(keys.contains(caption.toLower()))
        << "page " << c.Page << " " << c.Control << " is captioned by the key " << caption.toStdString();
  }
}

TEST_F(ThumbPageCaptionsTest, TheValuesThePagesExplainCarryTheirHints) {
  struct TCase {
    const char* Name;
    const char* Control;
    const char* Hint;  // nullptr: any explanation other than the key
  };
  const TCase cases[] = {
      {"the lag of the lagging line", "IchiC3E", "遅行足数を入力する。[－足数]で先行線を表示します"},
      {"a Fibonacci level's caption", "sFibo0E", "フィボのタイトル、空白で線を表示しない"},
      {"a negative level's caption", "sFibo_3E", "フィボのタイトル、空白で線を表示しない"},
      {"the date counts' depth", "HgDpE", nullptr},
      {"the NR search period", "NRng1E", nullptr},
      {"the multi-time bar groups", "CanAvSE", nullptr},
  };
  for (const TCase& c : cases) {
    QWidget* w = Panel->Control(QLatin1String(c.Control));
    ASSERT_NE(w, nullptr) << c.Name;
    // A full hint is compared word for word. Without one, more than ten characters are required,
    // which a bare field name such as "BoriA1" with its six does not reach.
    if (c.Hint)
      EXPECT_EQ(w->toolTip(), QString::fromUtf8(c.Hint)) << c.Name;
    else
      EXPECT_GT(w->toolTip().size(), 10) << c.Name << ": " << w->toolTip().toStdString();
  }
  // An editor the pages do not explain names its field.
  EXPECT_EQ(Panel->Control(QStringLiteral("BoriA1E"))->toolTip(), QStringLiteral("BoriA1"));
}

TEST_F(ThumbPageCaptionsTest, ThePanelKeepsTheWindowColoursWhenThePageTakesTheBarKinds) {
  // The palette changes after the panel was made as a child of Host. A plain child would inherit
  // the red, so the panel's colours are compared with the application's palette.
  QPalette bar = Host.palette();
  bar.setColor(QPalette::Window, QColor(200, 30, 30));
  bar.setColor(QPalette::Button, QColor(200, 30, 30));
  Host.setPalette(bar);
  const QPalette window = QGuiApplication::palette();
  EXPECT_EQ(Panel->palette().color(QPalette::Window), window.color(QPalette::Window));
  EXPECT_EQ(Panel->palette().color(QPalette::Button), window.color(QPalette::Button));
}
