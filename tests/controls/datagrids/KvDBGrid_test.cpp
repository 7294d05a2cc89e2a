/*
 * Runs a grid over five in-memory trade records and checks row heights, editing, painting, wheel,
 * keys and mouse. GridForm fills the dataset and binds the columns; its Paint renders the grid to
 * an image, and Cell gives the rectangles in which pixels are probed. Several tests replace a
 * handler half way and paint again, so a picture reflects the handlers set at that moment. Mind
 * the argument order: model()->index takes row then column, while Cell and the edit text calls
 * take column then row.
 */
#include "controls/datagrids/KvDBGrid.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "InputKit.h"
#include "components/numbers/Dates.h"
#include "controls/edits/MaskedLineEdit.h"

using namespace inputkit;

namespace {

// The colours expected for the selected row once the grid fills it itself.
const QColor Navy(0, 0, 0x80);
const QColor White(0xFF, 0xFF, 0xFF);

struct GridForm {
  // Declared before the window, so the dataset outlives the grid that was given its address.
  TClientDataSet trades;
  QWidget window;
  TKvDBGrid* grid = new TKvDBGrid(&window);
  QLineEdit* after = new QLineEdit(&window);

  GridForm() {
    trades.FieldDefs() = {{"Cd", TFieldType::ftString, 8},
                          {"Nam", TFieldType::ftString, 40},
                          {"Ymd", TFieldType::ftDateTime},
                          {"Kb", TFieldType::ftInteger},
                          {"Memo", TFieldType::ftString, 20}};
    trades.CreateDataSet();
    const struct {
      const char *Cd, *Nam;
      // A day number: 46000 is shown as 2025/12/09, and 0 stands for no date.
      double Ymd;
      int Kb;
    } rows[] = {{"7203", "トヨタ", 46000, 1},
                {"6758", "ソニー", 0, 2},
                {"9984", "ソフトバンク", 46010, 3},
                {"8306", "三菱UFJ", 46020, 4},
                {"4063", "信越化学", 46030, 5}};
    for (const auto& r : rows) {
      trades.Append();
      trades.FieldByName("Cd")->SetAsString(r.Cd);
      trades.FieldByName("Nam")->SetAsString(QString::fromUtf8(r.Nam));
      trades.FieldByName("Ymd")->SetAsDateTime(r.Ymd);
      trades.FieldByName("Kb")->SetAsInteger(r.Kb);
      trades.Post();
    }
    // Appending moved the cursor along, so it goes back to the first record before the grid is
    // bound.
    trades.First();
    window.resize(500, 300);
    grid->setGeometry(0, 0, 460, 240);
    after->setGeometry(0, 260, 100, 20);
    std::vector<TDBColumn> columns;
    // The position in this list is the column number used below, from 0 for Cd to 4 for Memo. No
    // record sets Memo, so what appears there comes from the handlers.
    for (const auto& [field, title, width] : {std::tuple{"Cd", "コード", 60},
                                              {"Nam", "銘柄名", 120},
                                              {"Ymd", "日付", 90},
                                              {"Kb", "区分", 40},
                                              {"Memo", "メモ", 80}}) {
      TDBColumn c;
      c.FieldName = field;
      c.Title = QString::fromUtf8(title);
      c.Width = width;
      columns.push_back(c);
    }
    grid->SetColumns(columns);
    grid->SetDataSet(&trades);
  }
  void Show() {
    ShowActive(&window);
    grid->setFocus();
    Pump();
  }
  QImage Paint() {
    QImage img(grid->size(), QImage::Format_RGB32);
    // Magenta makes unpainted spots stand out. Its grey value is above the limit in HasInk, so
    // they do not count as text.
    img.fill(Qt::magenta);
    grid->render(&img);
    return img;
  }
  QRect Cell(int col, int row) const { return grid->CellRect(col, row); }
  // A delta of 120 is one notch, and a negative one moves down the records. The event goes to the
  // viewport, where a scroll area gets its mouse and wheel input.
  void Wheel(int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPointF pos(50, 50);
    QWheelEvent e(pos, grid->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(grid->viewport(), &e);
  }
};

// Whether any pixel of R in Img is darker than mid grey (text drawn there).
bool HasInk(const QImage& img, const QRect& r) {
  // The bounds are inclusive because right() and bottom() are the last pixels inside the
  // rectangle.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(img.pixel(x, y)) < 100) return true;
  return false;
}

}  // namespace

TEST(KvDBGrid, RowSplitFixesTheRowHeights) {
  GridForm f;
  f.Show();
  EXPECT_EQ(f.grid->DefRowHeight(), 16);
  EXPECT_EQ(f.grid->RowHeights(0), 16);
  EXPECT_EQ(f.grid->TitleHeight(), 16);
  f.grid->SetRowSplit(rsDouble);
  // Two lines of the default 16 make 32.
  EXPECT_EQ(f.grid->DefRowHeight(), 32);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(f.grid->RowHeights(r), 32) << r;
  EXPECT_EQ(f.Cell(0, 1).height(), 32);
  f.grid->SetRowSplit(rsSingle);
  // Setting rsSingle outright gives 19, not the 16 of a grid whose split was never set.
  EXPECT_EQ(f.grid->RowHeights(4), 19);
  f.grid->SetFixRowHeight(22);
  EXPECT_EQ(f.grid->TitleHeight(), 22);
}

TEST(KvDBGrid, EmptyDatesOpenEmptyAndClearTheField) {
  GridForm f;
  f.Show();
  // The record whose date is 0 opens an empty (blank mask) editor.
  f.grid->setCurrentIndex(f.grid->model()->index(1, 2));
  f.grid->edit(f.grid->currentIndex());
  // The open editor is a child widget of the grid, so it can be found by its type.
  auto* editor = f.grid->findChild<TMaskedLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // The blank mask has spaces where the digits go, "    /  /  ", and trimming takes off the outer
  // ones.
  EXPECT_EQ(editor->MaskedText().trimmed(), "/  /");
  EXPECT_EQ(f.grid->GetEditText(2, 0), "2025/12/09");

  // Blanking a date in edit state empties the field.
  f.trades.SetRecNo(1);
  // Record numbers start at 1 and grid rows at 0, so record 1 is row 0 in the next call.
  f.trades.Edit();
  f.grid->SetEditText(2, 0, "    /  /  ");
  EXPECT_TRUE(f.trades.FieldByName("Ymd")->IsNull());
  f.trades.Post();

  // So does blanking it in the editor of a record not yet edited.
  f.trades.SetRecNo(3);
  // Fetches the date text first, as opening an editor would, so that the blank text set next
  // counts as a change.
  f.grid->GetEditText(2, 2);
  f.grid->SetEditText(2, 2, "    /  /  ");
  // Clearing the date put the record into edit state by itself; Edit was not called.
  EXPECT_EQ(f.trades.State(), TDataSetState::dsEdit);
  EXPECT_TRUE(f.trades.FieldByName("Ymd")->IsNull());
  f.trades.Cancel();
}

TEST(KvDBGrid, EditTextEventsReachTheField) {
  GridForm f;
  f.Show();
  f.grid->OnGetEditText = [](QObject*, int col, int, QString& text) {
    if (col == 1) text = text + "*";
  };
  f.grid->OnSetEditText = [](QObject*, int col, int, QString& text) {
    if (col == 4) text = text.toUpper();
  };
  // The handler's change is not just for show: fetching the text already puts the record into edit
  // state and writes "トヨタ*" to the field.
  EXPECT_EQ(f.grid->GetEditText(1, 0), QStringLiteral("トヨタ*"));
  EXPECT_EQ(f.trades.State(), TDataSetState::dsEdit);
  EXPECT_EQ(f.trades.FieldByName("Nam")->AsString(), QStringLiteral("トヨタ*"));
  f.trades.Post();

  f.grid->GetEditText(4, 0);
  f.grid->SetEditText(4, 0, "note");
  // The text passes through the set handler on its way to the field, so "note" arrives in
  // capitals.
  EXPECT_EQ(f.trades.FieldByName("Memo")->AsString(), "NOTE");
  // An unchanged text leaves the record alone.
  f.trades.Post();
  f.grid->GetEditText(3, 0);
  f.grid->SetEditText(3, 0, "1");
  // Kb of the first record is 1, so setting "1" changes nothing and starts no edit.
  EXPECT_EQ(f.trades.State(), TDataSetState::dsBrowse);
}

TEST(KvDBGrid, RowColorFillsOnlyWhenAColourChanged) {
  GridForm f;
  f.grid->SetBrowseMode();
  f.Show();
  f.grid->setCurrentIndex(f.grid->model()->index(1, 0));
  Pump();
  // The picture without a handler is the yardstick for the ones that follow.
  const QImage plain = f.Paint();
  std::vector<QString> seen;
  f.grid->OnRowColor = [&](QObject*, TClientDataSet* ds, QColor&, QColor&, QColor&) {
    seen.push_back(ds->FieldByName("Cd")->AsString());
  };
  // A handler that leaves the colours as given must not change a single pixel.
  EXPECT_EQ(f.Paint(), plain);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "9984"), seen.end());  // the drawn record, not the current one

  const QColor yellow(0xFF, 0xFF, 0xC0);
  f.grid->OnRowColor = [&](QObject*, TClientDataSet* ds, QColor& brush, QColor&, QColor&) {
    // Kb runs from 1 to 5, so rows 0, 2 and 4 turn yellow. Below, row 2 is the odd sample and row
    // 3 the even one.
    if (ds->FieldByName("Kb")->AsInteger() % 2 == 1) brush = yellow;
  };
  const QImage coloured = f.Paint();
  const QRect selected = f.Cell(3, 1), odd = f.Cell(3, 2), even = f.Cell(3, 3);
  // One pixel inside the right edge, where the background shows beside the digits.
  EXPECT_EQ(coloured.pixelColor(odd.right() - 1, odd.center().y()), yellow);
  EXPECT_EQ(coloured.pixelColor(even.right() - 1, even.center().y()),
            plain.pixelColor(even.right() - 1, even.center().y()));
  // The current row (Kb 2, even) keeps the platform's selection colours.
  EXPECT_EQ(coloured.pixelColor(selected.left() + 1, selected.center().y()),
            plain.pixelColor(selected.left() + 1, selected.center().y()));

  // A changed selection colour gives the selected row navy with white text.
  f.grid->OnRowColor = [](QObject*, TClientDataSet*, QColor&, QColor&, QColor& selectFont) { selectFont = White; };
  EXPECT_EQ(f.Paint(), plain);  // the same colours as given: nothing filled
  // The brush counts as a changed colour, and one change is enough for the grid to fill the
  // selected row itself.
  f.grid->OnRowColor = [](QObject*, TClientDataSet*, QColor& brush, QColor&, QColor&) { brush = QColor(1, 2, 3); };
  const QImage navy = f.Paint();
  const QRect name = f.Cell(0, 1);
  // The fill is navy, not the brush the handler gave: that one is for rows that are not selected.
  EXPECT_EQ(navy.pixelColor(name.right() - 1, name.bottom() - 1), Navy);
  // Smoothed glyph edges mix white with navy, so one pure white pixel is taken as proof of white
  // text.
  bool whiteText = false;
  for (int x = name.left(); x < name.right(); ++x)
    for (int y = name.top(); y < name.bottom(); ++y)
      if (navy.pixelColor(x, y) == White) whiteText = true;
  EXPECT_TRUE(whiteText);
}

TEST(KvDBGrid, TextEventsPlaceTheirTexts) {
  GridForm f;
  f.Show();
  // Moves the selection to the last row, so its colour stays out of the first row, which is
  // probed.
  f.grid->setCurrentIndex(f.grid->model()->index(4, 0));
  f.grid->SetRowSplit(rsDouble);
  // Memo (column 4) is empty: only what the events give is drawn.
  f.grid->OnDrawDouble_ = [](QObject*, int col, TRowCollect&, TAlignment&, QString& a, TAlignment& bAl, QString& b) {
    if (col != 4) return;
    a = "AAAA";
    b = "BBBB";
    bAl = taRightJustify;
  };
  QImage img = f.Paint();
  QRect c = f.Cell(4, 0);
  // Where the lower line begins: a margin of 2 is taken off at top and bottom and the rest is
  // halved. In a row 32 high that is 2 + 14, so 16 below the top.
  const int half = c.top() + 2 + (c.height() - 4) / 2;
  // A keeps its left alignment in the upper half, and B stands at the right of the lower half.
  EXPECT_TRUE(HasInk(img, QRect(c.left() + 2, c.top() + 2, 30, half - c.top() - 3)));
  EXPECT_TRUE(HasInk(img, QRect(c.right() - 30, half + 1, 28, c.bottom() - half - 2)));
  EXPECT_FALSE(HasInk(img, QRect(c.left() + 2, half + 1, 20, c.bottom() - half - 2)));  // B is right-aligned
  // The dotted separator in the button-shadow grey at the top of the lower half.
  int dots = 0;
  for (int x = c.left(); x < c.right(); ++x)
    if (img.pixelColor(x, half) == QColor(0xA0, 0xA0, 0xA0)) ++dots;
  // A dotted line colours some of the pixels across the cell. The lower bound rules out a missing
  // line and the upper one a solid line.
  EXPECT_GT(dots, c.width() / 3);
  EXPECT_LT(dots, c.width());

  // The second line alone.
  f.grid->OnDrawDouble_ = nullptr;
  // The handler without the underscore supplies the lower text alone; the upper line is still the
  // field's own, which is empty here.
  f.grid->OnDrawDouble = [](QObject*, int col, TRowCollect&, TAlignment&, QString& text) {
    if (col == 4) text = "BBBB";
  };
  img = f.Paint();
  EXPECT_FALSE(HasInk(img, QRect(c.left() + 2, c.top() + 2, c.width() - 5, half - c.top() - 3)));
  EXPECT_TRUE(HasInk(img, QRect(c.left() + 2, half + 1, c.width() - 5, c.bottom() - half - 2)));

  // One line, vertically centred.
  f.grid->OnDrawDouble = nullptr;
  f.grid->SetRowSplit(rsSingle);
  f.grid->OnDrawSingle = [](QObject*, int col, TRowCollect&, TAlignment&, QString& text) {
    if (col == 4) text = "SSSS";
  };
  img = f.Paint();
  // The split changed the row height from 32 to 19, so the rectangle is taken again.
  c = f.Cell(4, 0);
  // Centred text has to cross this band of 3 pixels around the middle of the cell.
  EXPECT_TRUE(HasInk(img, QRect(c.left() + 2, c.center().y() - 1, 30, 3)));
}

TEST(KvDBGrid, DrawCellCountsDataColumnsFromZero) {
  GridForm f;
  f.Show();
  std::set<std::pair<int, int>> cells;
  // Rows are counted with the title as 0 here, so the first record is row 1, while Cell calls it
  // row 0.
  f.grid->OnDrawCell = [&](QObject*, QPainter&, int col, int row, const QRect&, TDBGridDrawState) {
    cells.insert({col, row});
  };
  f.Paint();
  EXPECT_TRUE(cells.count({0, 1}));   // the first data column of the first record
  EXPECT_TRUE(cells.count({-1, 1}));  // its indicator cell
  EXPECT_TRUE(cells.count({0, 0}));   // the first title
  cells.clear();
  f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgIndicator));
  f.Paint();
  // Without the indicator the data columns keep their numbers and -1 is no longer drawn.
  EXPECT_TRUE(cells.count({0, 1}));
  EXPECT_FALSE(cells.count({-1, 1}));
}

TEST(KvDBGrid, WheelStepsOneRecordAndKeepsSelectionOnlyWithModifiers) {
  GridForm f;
  f.grid->SetBrowseMode();
  f.grid->SetOptions(f.grid->Options() | dgMultiSelect);
  f.Show();
  f.grid->setCurrentIndex(f.grid->model()->index(0, 0));
  f.Wheel(-120);
  EXPECT_EQ(f.grid->CurrentRow(), 1);
  // The dataset moves along with the grid: row 1 is record 2.
  EXPECT_EQ(f.trades.RecNo(), 2);
  f.Wheel(-240);
  // A delta of 240 is two notches, so the row goes from 1 to 3.
  EXPECT_EQ(f.grid->CurrentRow(), 3);
  f.Wheel(120);
  EXPECT_EQ(f.grid->CurrentRow(), 2);

  // Adds the first row to the selection; row 2 is already in it as the current row.
  f.grid->selectionModel()->select(f.grid->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(f.grid->SelectedRows(), (QList<int>{0, 2}));
  f.Wheel(-120, Qt::ControlModifier);
  // With Ctrl the current row moves to 3, but the selection stays at rows 0 and 2.
  EXPECT_EQ(f.grid->CurrentRow(), 3);
  EXPECT_EQ(f.grid->SelectedRows(), (QList<int>{0, 2}));
  f.Wheel(-120);
  // Without a modifier the selection shrinks to the row just reached.
  EXPECT_EQ(f.grid->SelectedRows(), QList<int>{4});
}

TEST(KvDBGrid, KeysEnterAsTabAndCopy) {
  GridForm f;
  f.Show();
  f.grid->setCurrentIndex(f.grid->model()->index(0, 0));
  Key(f.grid, Qt::Key_Return);
  // Enter goes one column to the right; with Ctrl it stays where it is.
  EXPECT_EQ(f.grid->SelectedIndex(), 1);
  Key(f.grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(f.grid->SelectedIndex(), 1);

  f.grid->setCurrentIndex(f.grid->model()->index(2, 1));
  Key(f.grid, Qt::Key_C, Qt::ControlModifier);
  // Row 2, column 1: the copy holds the text of the current cell, not the whole row.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ソフトバンク"));
}

TEST(KvDBGrid, MouseSwapRightAndRowRect) {
  GridForm f;
  f.Show();
  std::vector<Qt::MouseButton> presses;
  f.grid->OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) { presses.push_back(b); };
  // CellRect counts from the grid's corner and the events go to the viewport, so the point is
  // converted.
  const QPoint at = f.grid->viewport()->mapFromParent(f.Cell(1, 2).center());
  auto click = [&](Qt::KeyboardModifiers mods) {
    QMouseEvent press(QEvent::MouseButtonPress, at, f.grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      mods);
    QApplication::sendEvent(f.grid->viewport(), &press);
    // On release no button is held any more, so the set of held buttons is empty while the
    // released one is still named.
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, mods);
    QApplication::sendEvent(f.grid->viewport(), &release);
  };
  f.grid->MouseSwapRight = true;
  click(Qt::NoModifier);
  click(Qt::ShiftModifier);
  // A plain left click is reported as a right one, and Shift keeps it a left one.
  EXPECT_EQ(presses, (std::vector<Qt::MouseButton>{Qt::RightButton, Qt::LeftButton}));

  f.grid->setCurrentIndex(f.grid->model()->index(2, 1));
  QRect r;
  GetDBGridRowRect(f.grid, r);
  // Copied while the indicator still shows, because the last check compares with its left edge
  // after it is switched off.
  const QRect indicator = f.grid->verticalHeader()->geometry();
  // The row rectangle leaves out the 12-pixel indicator and runs from the first data column to the
  // end of the last.
  EXPECT_EQ(r.left(), indicator.left() + 12);
  EXPECT_EQ(r.left(), f.Cell(0, 2).left());
  EXPECT_EQ(r.right(), f.Cell(4, 2).right());
  EXPECT_EQ(r.top(), f.Cell(0, 2).top());
  f.grid->SetOptions(f.grid->Options() & ~TDBGridOptions(dgIndicator));
  GetDBGridRowRect(f.grid, r);
  EXPECT_EQ(r.left(), indicator.left());
}

TEST(KvDBGrid, PickListColumnsShowAnotherFieldAndSelectTheFieldsEntry) {
  GridForm f;
  std::vector<TDBColumn> columns{TDBColumn{}, TDBColumn{}};
  columns[0].FieldName = "Cd";
  columns[1].FieldName = "Kb";
  columns[1].Width = 120;
  columns[1].PickList = QStringList{"1", "2", "3"};
  f.grid->SetColumns(columns);
  f.Show();
  const QRect c = f.Cell(1, 0);
  // A strip 40 wide at the left of a column 120 wide, out of reach of a right-aligned number.
  const QRect left(c.left() + 2, c.top() + 2, 40, c.height() - 4);
  EXPECT_FALSE(HasInk(f.Paint(), left));  // the number stands at the right
  f.grid->OnDrawPickList = [](QObject*, int col, QString& fld) {
    if (col == 1) fld = "Cd";
  };
  // Now the text of Cd is drawn in the Kb column, and it starts at the left.
  EXPECT_TRUE(HasInk(f.Paint(), left));

  // The drop-down list opens on the field's own entry.
  f.grid->setCurrentIndex(f.grid->model()->index(1, 1));
  f.grid->edit(f.grid->currentIndex());
  auto* pick = f.grid->findChild<QComboBox*>();
  ASSERT_NE(pick, nullptr);
  pick->showPopup();
  // Kb of the second record is 2, which is entry 1 in the list. The field named for drawing has no
  // say in this.
  EXPECT_EQ(pick->view()->currentIndex().row(), 1);
  pick->hidePopup();
}
