#pragma once
// The painting of a stock row's value cells: sorted-column tints, the cell
// texts of the formatter, buy and sell marks, season and three-role boxes,
// trend arrows and separators; and the item delegate of the stock tree that
// paints each row's name and then its cells. The values and looks come from
// ColumnValues and ColumnCellFormat; this file only draws.
//
// What a repaint needs is resolved once per rebuild (TRowPaintColumns: each
// slot's kind, sub-index, field and tint) and the master is read through one
// cursor with kept field handles.

#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <memory>

#include "app/columns/ColumnCellFormat.h"
#include "app/columns/ColumnValues.h"
#include "datastore/masters/MarketLists.h"

class QPainter;
class TClientDataSet;
class TStockTreeModel;

// One data column of the current page as the painter uses it.
struct TPaintColumn {
  int Kind = -1, SubIndex = -1;
  QString Field;  // the definition's field ("*" computed, empty: nothing to show)
  int Tint = 0;   // the sort colour code: 0 none, 1 ascending-looking, 2 descending-looking
  bool Sorted = false;
};
using TPaintColumns = std::array<TPaintColumn, ColumnSortCount>;

// Where the cells sit and how many are painted.
struct TRowGeometry {
  int NameWidth = 160;  // the cells start here (view coordinates)
  int CellWidth = 70;
  int Count = ColumnSortCount;  // cells painted (ColumnCount, or 12 at the bottom)
};

// What the painter knows of the row being painted.
struct TRowPaintState {
  const TColumnRow* Row = nullptr;  // the master row (null for a folder)
  QString Code;
  Currency Ed;
  int Order = 0;       // the tree order 0..3
  int Level = 0;       // 0 top level
  int Dsp = 1;         // the display mode 0..3
  bool Selected = false;
  bool TreeFocused = false;
  bool Focused = false;  // the focused node
  int TrendMark = 0;     // the trend-line mark image, 0 for none
  QString PriceFormat, CurrencyMark, SijoText;
};

// Paints the cells of a row into Rect (the whole row's rectangle in view
// coordinates) and returns the row's cell texts: each painted cell that has
// a value adds its text, and with KeepEmpty a painted cell without one adds
// an empty text (the export keeps its values under their captions). A null
// painter only collects the texts.
struct TRowPaintEnv {
  TColumnValueEnv Values;
  int IndicatorMode = 0;
  bool UnitsOut = true;
  QColor InfoBack = QColor(0xFF, 0xFF, 0xE1);
  QColor ButtonFace = QColor(0xF0, 0xF0, 0xF0);
};
QStringList PaintTreeRow(QPainter* p, const QRect& rect, const TRowPaintState& row, const TPaintColumns& cols,
                         const TRowGeometry& g, const TRowPaintEnv& env, bool keepEmpty = false);

// The fill of a sorted cell: code 1 (FF,F0,F0) or on a selected row of the
// focused tree (FF,D0,D0); code 2 (F0,F0,FF) or (D0,D0,FF); 0 the info
// background.
QColor SortedCellColor(int tint, bool selectedInFocusedTree, const QColor& infoBack);

// The mark character of a buy/sell mark and its image (-1 for none):
// "K" ▲ 3, "R" ◆ 5, "U" ▼ 4, anything else "－".
QString MarkChar(QChar mark, int& image);
// The season box text of a season character ("0".."4": 春 夏 秋 冬 …).
QString SeasonText(QChar season);
// The three-role cell text of a five-character state: "三役好転" with "K" at
// 4, else "三役逆転" with "U" at 5, else the three arrows with their labels.
QString ThreeRoleText(const QString& marks);

// The stock tree's delegate: the name as the view paints it, then the cells.
// The sources are set after each rebuild and column change.
class TTreeRowDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TTreeRowDelegate(QObject* parent = nullptr);
  ~TTreeRowDelegate() override;

  // The master (its own cursor is opened on it) and the tree order whose
  // index the tree's record numbers follow.
  void SetMaster(const TClientDataSet* cds, int order);
  void SetColumns(const TPaintColumns& cols, const TRowGeometry& g, const TRowPaintEnv& env);
  // The trend-line mark of a stock with its row (image number, 0 for none).
  std::function<int(const TColumnRow& row, const QString& code, Currency close)> TrendMark;
  const TRowGeometry& Geometry() const { return Geometry_; }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The texts of a row without painting (the export; KeepEmpty as above).
  QStringList RowTexts(const TStockTreeModel& model, const QModelIndex& index, bool keepEmpty = false) const;

 private:
  struct TCursor;
  // Positions the cursor on the row of a stock index; null for a folder.
  const TColumnRow* RowOf(const TStockTreeModel& model, const QModelIndex& index, TRowPaintState& st) const;
  std::unique_ptr<TCursor> Cursor;
  TPaintColumns Columns{};
  TRowGeometry Geometry_;
  TRowPaintEnv Env;
};
