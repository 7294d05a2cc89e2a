/*
 * Checks what the grid paints by rendering it into an image and reading pixels back. The fixture
 * shows a grid of known sizes and colours with the pointer far away, and Shot paints the current
 * state afresh, so paint events such as OnGetDispText run again with each call. Cell rectangles
 * leave out the grid lines, which is why frames and separators are looked for one pixel outside
 * them. The last tests leave pixels aside for theme colours, width reports and values that must
 * outlive the first show.
 */
#include "controls/grid/KvGrid.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "controls/ControlEnvironment.h"
#include "widgetbase/FormColors.h"

namespace {

// Colour of the frame around fixed and framed cells, and of the face of a button that is always
// drawn.
const QColor kFrame(0x90, 0x90, 0xFF);
const QColor kHotOutline(0x50, 0x50, 0xFF);
const QColor kYellow(255, 255, 0);

// Pixels of Rect that differ from Background.
int Ink(const QImage& img, const QRect& rect, const QColor& background) {
  // QRect's bottom and right are inclusive, hence the <= in the loops. The rectangle has to lie
  // inside the image, since a pixel outside reads as an invalid colour and would count as ink.
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (img.pixelColor(x, y) != background) ++n;
  return n;
}

// Pixels of a strong red (the caption of a hot button, drawn smoothed).
int Reddish(const QImage& img, const QRect& rect) {
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // Smoothing blends the red into its surroundings, so a range is tested: (255, 128, 128)
      // counts, (255, 200, 200) does not.
      if (c.red() > 200 && c.green() < 150 && c.blue() < 150) ++n;
    }
  return n;
}

int CountColor(const QImage& img, const QRect& rect, const QColor& color) {
  // Matches exactly, so it suits lines and flat shapes but not smoothed text.
  int n = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (img.pixelColor(x, y) == color) ++n;
  return n;
}

QColor Centre(const QImage& img, const QRect& r) { return img.pixelColor(r.center()); }

// A shown grid of five columns and 21 rows of 20 pixels, painted into images.
class KvGridPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    G.setFrameShape(QFrame::NoFrame);
    // 21 rows of 20 pixels need more than 320, so the lower rows are out of sight until the grid
    // scrolls.
    G.resize(420, 320);
    G.SetDefaultRowHeight(20);
    for (int c = 1; c < G.ColCount(); ++c) G.SetColWidths(c, 60);
    // Differs from the grid line's 192 grey and from white, so the three can be told apart in the
    // image.
    G.SetFixedColor(QColor(200, 200, 200));
    G.show();
    SetPointerSource([] { return QPoint(-1000, -1000); });
  }
  void TearDown() override { SetPointerSource({}); }
  QImage Shot() {
    QImage img(G.viewport()->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill gives anything left unpainted a known colour.
    img.fill(Qt::black);
    G.viewport()->render(&img);
    return img;
  }
  TKvGrid G;
};

TEST_F(KvGridPaint, IndicatorNumberSpansBothLinesOfItsRow) {
  QStringList texts;
  G.OnGetDispText = [&](QObject*, int col, int rowEx, TColumnState state, const QString&, QString& text) {
    // Both lines of logical row 3 ask for the text, since either may be repainted alone.
    if (col == 0 && rowEx == 3) {
      EXPECT_EQ(state, csIndicator);
      texts << text;
    }
  };
  const QImage img = Shot();
  EXPECT_EQ(texts, (QStringList{"3", "3"})) << "rows 5 and 6 both paint logical row 3";
  const QRect r5 = G.CellRect(0, 5), r6 = G.CellRect(0, 6);
  // The one pixel between the two lines, where a grid line would run if the cells were not merged.
  const int boundary = r5.bottom() + 1;
  ASSERT_EQ(boundary + 1, r6.top());
  EXPECT_EQ(CountColor(img, QRect(r5.left(), boundary, r5.width(), 1), QColor(192, 192, 192)), 0)
      << "the grid line between the two lines is covered";
  const QColor fixed = G.FixedColor();
  EXPECT_GT(Ink(img, QRect(r5.left(), boundary - 4, r5.width() - 1, 4), fixed), 0) << "the number sits on the middle";
  EXPECT_GT(Ink(img, QRect(r5.left(), boundary + 1, r5.width() - 1, 4), fixed), 0);
  // A number centred in row 5 alone would come nearer to this upper strip; centred over both lines
  // it leaves it empty.
  EXPECT_EQ(Ink(img, QRect(r5.left(), r5.top() + 1, r5.width() - 1, 4), fixed), 0);

  G.SetIndicatorOnly(true);
  // Given as line B, the arrow still belongs to logical row 3 and its box over rows 5 and 6.
  G.SetIndicatorRow(6);
  // The handler goes on collecting, so the texts of the first shot have to go.
  texts.clear();
  const QImage arrow = Shot();
  EXPECT_TRUE(texts.isEmpty()) << "the arrow replaces the number";
  EXPECT_GT(CountColor(arrow, G.CellRect(0, 5).united(G.CellRect(0, 6)), Qt::black), 10);
  EXPECT_EQ(CountColor(arrow, G.CellRect(0, 3).united(G.CellRect(0, 4)), Qt::black), 0);
}

TEST_F(KvGridPaint, CellColourColumnColourAndFrame) {
  const QColor column(220, 240, 220);
  G.Columns(1).SetRaColor(column);
  G.Columns(2).SetRaColor(column);
  G.Columns(2).SetRaFrame3D(true);
  // Parks the cursor away from the cells looked at, so that no selection colour covers them.
  G.SetCurrentCell(4, 10);
  G.SetCellColorA(1, 1, G.Color());
  G.SetCellColorA(1, 2, kYellow);
  G.SetCellColorA(2, 2, kYellow);
  const QImage img = Shot();
  EXPECT_EQ(Centre(img, G.CellRect(1, 1)), column) << "the grid's colour means none";
  // Logical row 2 begins at physical row 3, hence the different numbers in setter and rectangle.
  EXPECT_EQ(Centre(img, G.CellRect(1, 3)), kYellow);
  const QRect framed = G.CellRect(2, 3);
  EXPECT_EQ(Centre(img, framed), column) << "a framed column ignores the cell's colour";
  // The frame takes the place of the grid lines around the cell, so it is found just outside on
  // each side.
  EXPECT_EQ(img.pixelColor(framed.center().x(), framed.top() - 1), kFrame);
  EXPECT_EQ(img.pixelColor(framed.right() + 1, framed.center().y()), kFrame);
  EXPECT_EQ(img.pixelColor(framed.left() - 1, framed.center().y()), kFrame);
  const QRect title = G.CellRect(1, 0);
  EXPECT_EQ(img.pixelColor(title.center().x(), title.bottom() + 1), kFrame) << "fixed cells are framed";
  EXPECT_EQ(Centre(img, title), G.FixedColor());
}

TEST_F(KvGridPaint, SelectedLineAHighlightsAndLineBKeepsItsColours) {
  G.SetOptions(G.Options() | goDrawFocusSelected);
  G.SetCellColorA(1, 1, kYellow);
  // Line B of logical row 2 is physical row 4, selected at the end of the test.
  G.SetCellColorB(1, 2, kYellow);
  const QColor highlight = G.palette().color(QPalette::Highlight);

  G.SetCurrentCell(1, 1);
  // Blue (0, 0, 255) is yellow with each channel taken from 255. A cell without its own colour
  // gets the palette's highlight instead.
  EXPECT_EQ(Centre(Shot(), G.CellRect(1, 1)), QColor(0, 0, 255)) << "own colour selected turns blue";
  G.SetCurrentCell(2, 1);
  EXPECT_EQ(Centre(Shot(), G.CellRect(2, 1)), highlight);
  G.SetCurrentCell(1, 4);
  EXPECT_EQ(Centre(Shot(), G.CellRect(1, 4)), kYellow) << "line B is not highlighted";
}

TEST_F(KvGridPaint, RowColorEventOnlyForTheCurrentCell) {
  QList<QPoint> asked;
  G.OnRowColor = [&](QObject*, TGridDrawState, QColor& brush, QColor&) {
    asked << QPoint(G.Col(), G.Row());
    brush = QColor(1, 2, 3);
  };
  G.SetCurrentCell(3, 5);
  const QImage img = Shot();
  ASSERT_FALSE(asked.isEmpty());
  for (const QPoint& p : asked) EXPECT_EQ(p, QPoint(3, 5));
  EXPECT_EQ(Centre(img, G.CellRect(3, 5)), QColor(1, 2, 3));
  // The handler is not told which cell it is asked about, so this neighbour in the same column,
  // still in the window colour, is what shows that the event left other cells alone.
  EXPECT_EQ(Centre(img, G.CellRect(3, 3)), kClWindow);
}

TEST_F(KvGridPaint, CheckCellsCentredShowTheMarkOnlyLeftAlignedAlsoTheirText) {
  G.SetRowSplit(rsSingle);
  G.SetCurrentCell(4, 10);
  G.Columns(1).SetRaEditStyle(esCheck);
  // Has to follow or precede nothing else here, but it centres the column; the alignment set
  // further down then overrides it.
  G.Columns(1).SetRaDataType(dtBoolean);  // centred
  G.SetCellA(1, 1, true);
  G.SetCellA(1, 2, false);
  QImage img = Shot();
  const QRect r = G.CellRect(1, 1);
  // In a column 60 pixels wide, the left 14 and the middle 12 pixels do not overlap, so text and
  // mark can be told apart.
  const QRect leftPart(r.left() + 1, r.top() + 1, 14, r.height() - 2);
  const QRect middle(r.center().x() - 6, r.top() + 2, 12, r.height() - 4);
  EXPECT_EQ(Ink(img, leftPart, kClWindow), 0) << "no text beside a centred mark";
  EXPECT_GT(Ink(img, middle, kClWindow), 0);
  // Shifts the same rectangle down to row 2 and compares the two pictures, which avoids fixing the
  // shape of the mark.
  EXPECT_NE(img.copy(middle), img.copy(middle.translated(0, G.CellRect(1, 2).top() - r.top())))
      << "checked and unchecked differ";

  G.Columns(1).SetRaAlignment(taLeftJustify);
  img = Shot();
  const QRect rightEnd(r.right() - 14, r.top() + 2, 12, r.height() - 4);
  EXPECT_GT(Ink(img, leftPart, kClWindow), 0) << "the text 1 at the left";
  EXPECT_GT(Ink(img, rightEnd, kClWindow), 0) << "the mark at the right end";
  EXPECT_EQ(Ink(img, middle, kClWindow), 0);
  const QRect leftPart2 = leftPart.translated(0, G.CellRect(1, 2).top() - r.top());
  EXPECT_NE(img.copy(leftPart), img.copy(leftPart2)) << "1 and 0";
}

TEST_F(KvGridPaint, RowsAfterTheLastEnabledRowShowNothing) {
  G.SetCurrentCell(4, 10);
  // Three kinds of content that would otherwise leave ink: a mark with text, an always-drawn
  // button and plain text.
  G.Columns(1).SetRaEditStyle(esCheck);
  G.Columns(1).SetRaAlignment(taLeftJustify);
  G.Columns(2).SetRaEditStyle(esButtonAL);
  G.SetCellA(1, 1, "1");
  G.SetCellA(1, 2, "1");
  G.SetCellA(3, 2, "abc");
  G.SetMaxEnabledRowEx(1);
  const QImage img = Shot();
  for (int col = 1; col <= 3; ++col) {
    // Drops the outermost pixels, so that lines at the cell's edge are not taken for content.
    const QRect r = G.CellRect(col, G.RowExToRow(2)).adjusted(1, 1, -1, -1);
    EXPECT_EQ(Ink(img, r, kClWindow), 0) << "column " << col;
  }
  // Counterpart to the empty cells: a picture with nothing painted at all would fail here.
  EXPECT_GT(Ink(img, G.CellRect(1, 1).adjusted(1, 1, -1, -1), kClWindow), 0) << "enabled rows still show";
}

TEST_F(KvGridPaint, ButtonCellsAppearUnderThePointer) {
  G.SetCurrentCell(4, 10);
  // This style paints its face only under the pointer, the one of column 2 at any time; both keep
  // the caption for the hot state.
  G.Columns(1).SetRaEditStyle(esButton);
  G.Columns(2).SetRaEditStyle(esButtonAL);
  const QRect b = G.CellRect(1, 1), always = G.CellRect(2, 1);
  QImage img = Shot();
  EXPECT_EQ(Ink(img, b, kClWindow), 0) << "no face until the pointer is over it";
  EXPECT_GT(CountColor(img, always, kFrame), 0) << "the always-drawn face";
  EXPECT_EQ(Centre(img, always), G.BtnColor());
  EXPECT_EQ(Reddish(img, always), 0) << "no caption while not hot";

  // Moves no real mouse: the next Shot asks this source. It answers in screen coordinates, hence
  // mapToGlobal.
  SetPointerSource([&] { return G.viewport()->mapToGlobal(b.center()); });
  img = Shot();
  EXPECT_GT(CountColor(img, b, kHotOutline), 0);
  EXPECT_GT(Reddish(img, b), 0) << "the caption";
  QString caption;
  // The text arrives holding the default caption and is taken back by reference; emptied, it
  // leaves no red pixels.
  G.OnGetBtnText = [&](QObject*, int, int, QString& text, QFont&) {
    caption = text;
    text = QString();
  };
  EXPECT_EQ(Reddish(Shot(), b), 0) << "the window's caption replaces the line";
  EXPECT_EQ(caption, "─");
}

TEST_F(KvGridPaint, LineSeparatorAndSplitLine) {
  G.SetCurrentCell(4, 10);
  G.SetRowSplitLine({"2"});
  const QImage img = Shot();
  const QRect a = G.CellRect(1, 1);
  // Rebuilt from 8-bit RGB, the form in which the image returns its pixels, so that the comparison
  // is exact.
  const QColor shadow = QColor(G.palette().color(QPalette::Dark).rgb());
  const int y = a.bottom() + 1;
  // The dots alternate from the left edge: offsets 0 and 2 are dark, offset 1 keeps the
  // background.
  EXPECT_EQ(img.pixelColor(a.left(), y), shadow) << "dotted between line A and line B";
  EXPECT_EQ(img.pixelColor(a.left() + 1, y), kClWindow);
  EXPECT_EQ(img.pixelColor(a.left() + 2, y), shadow);
  // The split line belongs under the whole logical row, so it is measured from line B, physical
  // row 4.
  const int split = G.CellRect(1, G.RowExToRow(2) + 1).bottom() + 1;
  EXPECT_EQ(img.pixelColor(a.center().x(), split), G.RowSplitColor());
  EXPECT_EQ(img.pixelColor(a.left(), G.CellRect(1, G.RowExToRow(2)).bottom() + 1), shadow)
      << "no split line inside the row";
}

TEST_F(KvGridPaint, DragMarkOnlyInSingleLineGrids) {
  G.SetCurrentCell(4, 10);
  G.SetSelfDrag(true);
  // Sets the drag directly, without mouse events. Logical row 3 is physical rows 5 and 6 with two
  // lines and row 3 with one, which is why the two checks look at different places.
  G.SetDragState({true, 1, 3, 1});
  const QColor navy(0, 0, 128);
  EXPECT_EQ(CountColor(Shot(), G.CellRect(1, 5).united(G.CellRect(1, 6)), navy), 0);
  G.SetRowSplit(rsSingle);
  const QImage img = Shot();
  const QRect target = G.CellRect(1, 3);
  EXPECT_EQ(img.pixelColor(target.center().x(), target.top()), navy);
}

TEST_F(KvGridPaint, CurrentCellScrollsIntoViewKeepingLineAOnTop) {
  // Line A of logical row 10, the last one. Scrolling has to bring in row 20 as well and still
  // start on a line A, so that no pair is cut at the top.
  G.SetCurrentCell(1, 19);
  EXPECT_TRUE(G.IsRowA(G.TopRow()));
  ASSERT_TRUE(G.CellRect(1, 20).isValid());
  int col = -1, row = -1;
  const QRect r = G.CellRect(1, 19);
  // Goes back from pixels to a cell while scrolled, so both directions have to use the same
  // offset.
  G.MouseCoord(r.center().x(), r.center().y(), col, row);
  EXPECT_EQ(QPoint(col, row), QPoint(1, 19));
  G.SetCurrentCell(1, 1);
  EXPECT_EQ(G.TopRow(), 1);
}

}  // namespace

namespace {

TEST(KvGridTheme, FormThemeGivesFixedAndButtonColours) {
  QWidget form;
  SetTag(&form, 1);
  // Owned by the form, which deletes it.
  auto* grid = new TKvGrid(&form);
  ApplyFormColors(&form, 0);
  // Read from the same theme list that was applied, so the test does not depend on particular
  // colour values.
  const TThemeColors tc = ThemeColors(FormColorThemes()[0]);
  EXPECT_EQ(grid->FixedColor(), tc.C2);
  EXPECT_EQ(grid->BtnColor(), tc.C1);
}

TEST(KvGridTheme, ColumnWidthsReportBackAndLayoutsKeepWindowValues) {
  TKvGrid grid;
  int reports = 0;
  grid.OnColWidthsChange = [&](QObject* sender) {
    EXPECT_EQ(sender, &grid);
    ++reports;
  };
  grid.SetColWidths(2, 90);
  EXPECT_EQ(grid.Columns(2).Width(), 90);
  EXPECT_EQ(reports, 1);
  // While loading, a width can be set without telling the window, so reading a layout does not
  // look like a user's change.
  grid.SetLoading(true);
  grid.Columns(2).SetWidth(70);
  EXPECT_EQ(reports, 1) << "not while a layout is read";
  grid.SetLoading(false);

  grid.SetColuMem({{"Id", dtInteger}});
  grid.SetMem(0, 2, 5);
  grid.SetCellA(1, 2, "x");
  // Values set before this moment must not be wiped by that first show.
  grid.show();  // the first show runs Loaded
  EXPECT_EQ(grid.GetMem(0, 2), QVariant(5));
  EXPECT_EQ(grid.GetCellA(1, 2).toString(), "x");
}

}  // namespace
