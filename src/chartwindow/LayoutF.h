#pragma once
// The layout table editor "レイアウト設定": one grid row per chart layout
// (title, placement, the four bar kinds, a reset and an apply button), the
// seven placement pictures below it with a frame around the one the current
// row names, a help text, a status line for errors and the close button.
// Every accepted row is stored in the layout table at once and applied in
// the chart window.

#include <QDialog>
#include <array>
#include <functional>

#include "chartwindow/ChartLayouts.h"

class QLabel;
class QPushButton;
class TKvGrid;

class TLayoutF : public QDialog {
  Q_OBJECT
 public:
  explicit TLayoutF(QWidget* parent = nullptr);

  // Applies layout R in the chart window (the chart page link by default).
  std::function<void(int r)> OnApply;

  // Grid columns.
  enum { colNo, colTitle, colPlace, colStyle1, colStyle2, colStyle3, colStyle4, colReset, colSet, colCount };

  TKvGrid* Grid = nullptr;
  QLabel* StatusBar = nullptr;
  QPushButton* btnClose = nullptr;
  // The placement pictures cstPlace0..cstPlace6.
  std::array<QWidget*, 7> cstPlace{};

  // Fills every row from the layout table.
  void FormActivate();
  void FillRow(int r);
  // The row's texts and hidden modes as the grid holds them (R 0..13).
  TLayoutRowTexts RowTexts(int r) const;
  // The buttons of row R.
  void ResetClick(int r);
  void SetClick(int r);
  // The picture the frame surrounds: the current row's place (the one-pane
  // picture for a text that is no place name).
  int FramedPlace() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildGrid();
  void BuildPictures(QWidget* area);
  void ClearRowColors();
};

// Opens the editor modally over Owner (the main window's layout button and
// its menu item "レイアウト設定(&S)").
void ShowLayoutF(QWidget* owner);
