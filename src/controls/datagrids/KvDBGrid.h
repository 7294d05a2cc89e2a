#pragma once
// TKvDBGrid: the data grid of the master and record windows. Records of one
// or two text lines (RowSplit) with fixed row heights, colour events per row
// and per column, text events that replace what a cell shows (both lines of
// a two-line record, split by a dotted line, or one text over both), a
// second field shown in pick-list columns, the wheel stepping by record,
// Enter acting as Tab, Ctrl+C copying the current field, date cells that
// show and accept an empty date, and events on the in-place editor's text.
//
// The drawing events see the drawn record through DrawDataSet (the dataset
// argument of OnRowColor and OnColColor is that cursor).

#include <QColor>
#include <functional>

#include "components/input/DatTypes.h"
#include "controls/datagrids/DBGrid.h"
#include "widgetbase/FormColors.h"

class TKvDBGrid : public TDBGrid, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TKvDBGrid(QWidget* parent = nullptr);

  using TDrawTextEvent =
      std::function<void(QObject* sender, int dataCol, TRowCollect& rowCollect, TAlignment& alignment, QString& text)>;
  using TDrawDoubleEvent =
      std::function<void(QObject* sender, int dataCol, TRowCollect& rowCollect, TAlignment& aAlignment, QString& aText,
                         TAlignment& bAlignment, QString& bText)>;

  // Height of every data row (19 for one line, 32 for two).
  int DefRowHeight() const { return defRowHeight_; }
  void SetDefRowHeight(int h);
  // Height of the title row.
  int FixRowHeight() const { return fixRowHeight_; }
  void SetFixRowHeight(int h);
  TRowSplit RowSplit() const { return rowSplit_; }
  void SetRowSplit(TRowSplit v);
  // Plain left presses act as right presses.
  bool MouseSwapRight = false;

  // The height of a data row's cells, and of the title row.
  int RowHeights(int row) const;
  int TitleHeight() const;

  // Options: editing with the editor always shown, or whole-row browsing.
  void SetEditMode();
  void SetBrowseMode();

  // The title cells' colour (theme).
  QColor FixedColor() const { return fixedColor_; }

  std::function<void(QObject* sender, int dataCol, QString& fld)> OnDrawPickList;
  // (Sender, ACol, ARow, Rect, State) after each cell is drawn; data
  // columns count from 0 when the indicator shows (it is then column -1).
  std::function<void(QObject* sender, QPainter& p, int aCol, int aRow, const QRect& rect, TDBGridDrawState state)>
      OnDrawCell;
  TDrawTextEvent OnDrawDouble;
  TDrawTextEvent OnDrawSingle;
  TDrawDoubleEvent OnDrawDouble_;
  std::function<void(QObject* sender, TClientDataSet* dataSet, int dataCol, QColor& fontColor)> OnColColor;
  std::function<void(QObject* sender, TClientDataSet* dataSet, QColor& brushColor, QColor& selectBrushColor,
                     QColor& selectFontColor)>
      OnRowColor;
  std::function<void(QObject* sender, int dataCol, int dataRow, QString& text)> OnGetEditText;
  std::function<void(QObject* sender, int dataCol, int dataRow, QString& text)> OnSetEditText;

  void DrawColumnCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state) override;
  QString GetEditText(int dataCol, int row) override;
  void SetEditText(int dataCol, int row, const QString& text) override;

  TThemeKind ThemeKind() const override { return TThemeKind::DataGrid; }
  void SetFixedColor(const QColor& c) override;

 protected:
  void LayoutChanged() override;
  void CellDrawn(QPainter& p, int aCol, int aRow, const QRect& rect, TDBGridDrawState state) override;

  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  int defRowHeight_ = 16;
  int fixRowHeight_ = 16;
  TRowSplit rowSplit_ = rsSingle;
  QColor fixedColor_;
  bool swappedPress_ = false;
  QString editStartText_;  // the text the editor started with
};

// The rectangle of Grid's current row over all its columns, in the grid's
// coordinates; with the indicator shown it starts after the indicator.
void GetDBGridRowRect(const TDBGrid* grid, QRect& r);
