// The stock row's cells painted into an image: tints, marks, boxes, texts.
#include "app/columns/TreeRowPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMap>
#include <QPainter>

#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

// A row backed by plain text fields, so a test sets up just the fields its columns read. A field
// left out still reads as 0 or as an empty string, and only Has tells it from one that is there.
class TNamedRow : public TColumnRow {
 public:
  QMap<QString, QString> F;
  bool Has(const QString& f) const override { return F.contains(f); }
  Currency Curr(const QString& f) const override { return Currency(F.value(f).toDouble()); }
  QString Str(const QString& f) const override { return F.value(f); }
};

// Cell i starts at 40 + 70 * i, so cell 1 begins at x 110. The pixel offsets in the tests count
// from these cell edges.
constexpr int Name = 40, Cell = 70, Height = 22;
// An unusual colour, so that separator lines drawn in it are not mistaken for marks, tints or
// background when compared exactly.
const QColor Face(0x11, 0x22, 0x33);

struct TPainted {
  QImage Image;
  QStringList Texts;
};

// Paints one row into a fresh image and returns the pixels together with the texts PaintTreeRow
// reports. The tree counts as focused whenever the row is selected; focused stands for the row
// itself having the focus.
TPainted Paint(const TNamedRow& row, const TPaintColumns& cols, bool selected = false, bool focused = false,
               QColor background = Qt::white) {
  TPainted out;
  out.Image = QImage(Name + 12 * Cell, Height, QImage::Format_RGB32);
  out.Image.fill(background);
  QPainter p(&out.Image);
  TRowPaintState st;
  st.Row = &row;
  st.Code = QStringLiteral("7203");
  // The price goes into the state separately from the row's fields, so a row without "Ed" is
  // painted with price 0.
  st.Ed = row.Curr(QStringLiteral("Ed"));
  st.Selected = selected;
  st.TreeFocused = selected;
  st.Focused = focused;
  TRowGeometry g;
  g.NameWidth = Name;
  g.CellWidth = Cell;
  TRowPaintEnv env;
  env.ButtonFace = Face;
  out.Texts = PaintTreeRow(&p, out.Image.rect(), st, cols, g, env);
  return out;
}

QRect CellRect(int i) { return QRect(Name + i * Cell, 0, Cell, Height); }

// Whether some pixel of Rect is near Color.
bool Has(const QImage& img, const QRect& r, const QColor& color, int tolerance = 40) {
  // The bounds are inclusive and not clipped, so the rectangle has to lie inside the image. A
  // tolerance of 0 asks for the exact colour.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
          std::abs(c.blue() - color.blue()) <= tolerance)
        return true;
    }
  return false;
}

// Builds a mark string of 34 places, empty ('-') but for one. Marks(8, 'K') is eight dashes, K and
// 25 more dashes; pos must stay below 34.
std::string Marks(int pos, char mark) {
  std::string s(34, '-');
  s[size_t(pos)] = mark;
  return s;
}

TEST(TreeRowPainter, SortedCellTints) {
  TNamedRow row;
  row.F = {{"Ed", "100"}, {"ZenD", "12.34"}, {"ZenW", "-12.5"}};
  TPaintColumns cols;
  // The fourth value is the sort tint: 1 gives the red one, 2 the blue one and 0 leaves the
  // background.
  cols[0] = {1, 0, QStringLiteral("ZenD"), 1, true};
  cols[1] = {1, 1, QStringLiteral("ZenW"), 2, true};
  cols[2] = {1, 0, QStringLiteral("ZenD"), 0, false};
  // A probe point near the cell's top left corner, compared exactly, so neither text nor a line
  // may reach it.
  const QPoint corner(3, 2);
  TPainted r = Paint(row, cols);
  EXPECT_EQ(r.Image.pixelColor(CellRect(0).topLeft() + corner), QColor(0xFF, 0xF0, 0xF0));
  EXPECT_EQ(r.Image.pixelColor(CellRect(1).topLeft() + corner), QColor(0xF0, 0xF0, 0xFF));
  EXPECT_EQ(r.Image.pixelColor(CellRect(2).topLeft() + corner), QColor(Qt::white));
  // Red and blue change texts.
  EXPECT_TRUE(Has(r.Image, CellRect(0), QColor(0xFF, 0, 0), 90));
  // The pale tints cannot satisfy the colour searches: the red tint's green is 240, far more than
  // 90 away from the 0 of pure red. A match therefore comes from the text or the arrow.
  EXPECT_FALSE(Has(r.Image, CellRect(0), QColor(0, 0, 0xFF), 90));
  EXPECT_TRUE(Has(r.Image, CellRect(1), QColor(0, 0, 0xFF), 90));
  EXPECT_EQ(r.Texts, (QStringList{"+12.34 %", "-12.50 %", "+12.34 %"}));
  // A selected row of the focused tree: the stronger tints.
  r = Paint(row, cols, true, false);
  EXPECT_EQ(r.Image.pixelColor(CellRect(0).topLeft() + corner), QColor(0xFF, 0xD0, 0xD0));
  EXPECT_EQ(r.Image.pixelColor(CellRect(1).topLeft() + corner), QColor(0xD0, 0xD0, 0xFF));
  // The focused selected row: no tint, white text.
  r = Paint(row, cols, true, true, Qt::black);
  // The image starts out black here because white text could not be told from the default white
  // background.
  EXPECT_EQ(r.Image.pixelColor(CellRect(0).topLeft() + corner), QColor(Qt::black));
  const QRect text0 = CellRect(0).adjusted(0, 0, -14, 0);  // left of the trend arrow
  EXPECT_TRUE(Has(r.Image, text0, QColor(Qt::white), 30));
  EXPECT_FALSE(Has(r.Image, text0, QColor(0xFF, 0, 0), 90));
}

TEST(TreeRowPainter, MarksSeparatorsAndSeasons) {
  TNamedRow row;
  // Position 8 matches the sub-index 8 of both columns, which picks the character each cell reads.
  // The digit '1' there is the one shown as 夏 below.
  const std::string k = Marks(8, 'K'), u = Marks(8, 'U'), spring = Marks(8, '1');
  // No field is given for the middle mark, which therefore comes out as the dash between ▲ and ▼.
  row.F = {{"Ed", "100"}, {"UKD", QString::fromStdString(k)}, {"UKM", QString::fromStdString(u)},
           {"Dvr3D", QString::fromStdString(spring)}};
  TPaintColumns cols;
  cols[0] = {4, 8, QStringLiteral("*"), 0, false};
  cols[1] = {81, 8, QStringLiteral("*"), 0, false};
  const TPainted r = Paint(row, cols);
  const QRect c0 = CellRect(0);
  // ▲ (red) at 3 pixels, nothing at 25, ▼ (blue) at 47.
  EXPECT_TRUE(Has(r.Image, QRect(c0.left() + 3, 0, 16, Height), QColor(0xE0, 0, 0)));
  EXPECT_FALSE(Has(r.Image, QRect(c0.left() + 25, 0, 16, Height), QColor(0xE0, 0, 0)));
  EXPECT_TRUE(Has(r.Image, QRect(c0.left() + 47, 0, 16, Height), QColor(0, 0, 0xE0)));
  EXPECT_EQ(r.Texts.value(0), QStringLiteral("▲－▼"));
  // Dotted separators at 22 and 44, a line at the cell's left edge.
  EXPECT_TRUE(Has(r.Image, QRect(c0.left() + 22, 0, 1, Height), Face, 0));
  // A rectangle one pixel wide with tolerance 0 pins the line to its exact x.
  EXPECT_TRUE(Has(r.Image, QRect(c0.left() + 44, 0, 1, Height), Face, 0));
  EXPECT_EQ(r.Image.pixelColor(c0.left(), 5), Face);
  // The summer box in the chart's summer colour at 6 pixels.
  const QRect c1 = CellRect(1);
  // The probe starts one pixel inside the box, past its edge, and looks for the unblended fill
  // colour.
  EXPECT_TRUE(Has(r.Image, QRect(c1.left() + 7, 0, 10, Height), ColorToQColor(DefChartBands[40].Color), 0));
  EXPECT_EQ(r.Texts.value(1), QStringLiteral("夏－－"));
}

TEST(TreeRowPainter, ThreeRolesPerfectOrderAndZeroCells) {
  TNamedRow row;
  // In "TF---" the first three places read up, down and none, giving 転↑雲↓遅－. "TTTK-" instead
  // collapses into the single text 三役好転.
  row.F = {{"Ed", "100"},   {"IcYD", "TTTK-"}, {"IcYW", "TF---"}, {"AvZBD", "3"},
           {"AvZFgD", "-5"}, {"AvZBW", "2"},    {"AvZFgW", "10012"}, {"VoD", "0"}};
  TPaintColumns cols;
  cols[0] = {92, 0, QStringLiteral("*"), 0, false};
  cols[1] = {92, 1, QStringLiteral("*"), 0, false};
  cols[2] = {165, 0, QStringLiteral("*"), 0, false};
  cols[3] = {165, 1, QStringLiteral("*"), 0, false};
  cols[4] = {21, 0, QStringLiteral("VoD"), 0, false};
  const TPainted r = Paint(row, cols);
  EXPECT_EQ(r.Texts.value(0), QStringLiteral("三役好転"));
  EXPECT_EQ(r.Texts.value(1), QStringLiteral("転↑雲↓遅－"));
  // The boxes: up colours in the first, down in the second of sub-index 1.
  EXPECT_TRUE(Has(r.Image, CellRect(0), QColor(0xFF, 0xD8, 0xD8), 0));
  const QRect c1 = CellRect(1);
  // The cell is divided in thirds of 70 / 3 = 23 pixels. The second box is searched from offset 25
  // to 43, two pixels clear of its neighbours.
  EXPECT_TRUE(Has(r.Image, QRect(c1.left() + Cell / 3 + 2, 0, Cell / 3 - 4, Height), QColor(0xD8, 0xD8, 0xFF), 0));
  EXPECT_TRUE(r.Texts.value(2).startsWith(QStringLiteral("3  ")));
  EXPECT_TRUE(Has(r.Image, CellRect(2), QColor(0, 0, 0xFF), 90));
  // Of the value 10012 the text carries 012, padded to three digits.
  EXPECT_EQ(r.Texts.value(3), QStringLiteral("2　連続：012 "));
  // A zero of a kind without a zero value draws nothing but keeps its place.
  EXPECT_EQ(r.Texts.value(4), QString());
  // value() also gives an empty string for an index past the end, so only the size proves that the
  // fifth cell kept its entry.
  EXPECT_EQ(r.Texts.size(), 5);
}

TEST(TreeRowPainter, RowsWithoutPriceShowOnlyBasicColumnsInModeZero) {
  TNamedRow row;
  row.F = {{"Ed", "0"}, {"TanG", "100"}, {"ZenD", "5"}};
  TPaintColumns cols;
  cols[0] = {0, 10, QStringLiteral("TanG"), 0, false};
  cols[1] = {1, 0, QStringLiteral("ZenD"), 0, false};
  TRowPaintState st;
  st.Row = &row;
  TRowGeometry g;
  st.Dsp = 1;
  // With a null painter PaintTreeRow draws nothing and just collects the texts, so this test needs
  // no image.
  EXPECT_TRUE(PaintTreeRow(nullptr, {}, st, cols, g, {}).isEmpty());
  st.Dsp = 0;
  // The second column is left out of the list entirely, not returned as an empty text.
  EXPECT_EQ(PaintTreeRow(nullptr, {}, st, cols, g, {}), QStringList{QStringLiteral("100 株")});
  // Only the first Count columns are painted.
  st.Ed = Currency(10);
  st.Dsp = 1;
  g.Count = 1;
  EXPECT_EQ(PaintTreeRow(nullptr, {}, st, cols, g, {}).size(), 1);
  EXPECT_EQ(SortedCellColor(0, false, QColor(1, 2, 3)), QColor(1, 2, 3));
  // Starts at a value that neither call below should leave, so 5 and -1 are both seen to be
  // written. The -1 goes with a character that has no mark.
  int image = 0;
  EXPECT_EQ(MarkChar(u'R', image), QStringLiteral("◆"));
  EXPECT_EQ(image, 5);
  EXPECT_EQ(MarkChar(u'x', image), QStringLiteral("－"));
  EXPECT_EQ(image, -1);
  EXPECT_EQ(SeasonText(u'4'), QStringLiteral("…"));
  EXPECT_EQ(ThreeRoleText(QStringLiteral("FFF-U")), QStringLiteral("三役逆転"));
}

}  // namespace
