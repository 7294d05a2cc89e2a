#pragma once
// The mode-copy window (" 指標モード・コピーと指標名変更"): copies one
// indicator mode of the chart the indicator panel serves onto another and
// renames the modes as the charts show them. A small tool window, one at a
// time, opened and closed by the panel.

#include <QPointer>
#include <QRect>
#include <QWidget>

class QCheckBox;
class QPushButton;
class TChartIndexAF;
class TKvGrid;

class TIniCopyF : public QWidget {
  Q_OBJECT
 public:
  explicit TIniCopyF(TChartIndexAF* panel);

  // Rows are modes + 1.
  int SrcRow() const { return FSrcRow; }
  int DstRow() const { return FDstRow; }
  void SelectCell(int col, int row);
  // Copies the source mode onto the destination; a beep when they are no
  // valid pair.
  void Copy();
  // Stores the typed names of modes 2..33; ByButton: the rename button
  // itself was pressed (it may close the window). False when a name was
  // refused.
  bool SaveNames(bool byButton);
  // "初期" of a row: the mode's name back to its built-in text.
  void InitName(int row);
  void Fill();
  // The copy button in paint-box coordinates.
  QRect ButtonRect() const { return FButtonRect; }

  TKvGrid* kvgIniCopy = nullptr;
  QWidget* pntCopy = nullptr;
  QCheckBox* chkClose = nullptr;
  QPushButton* btnSaveNam = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MarkSelection();
  void PaintCopy(QWidget& box);
  void PlacePaintBox();

  QPointer<TChartIndexAF> FPanel;
  int FSrcRow = 1;
  int FDstRow = 1;
  bool FFirstActivate = true;
  bool FPressed = false;
  bool FHover = false;
  QRect FButtonRect;
};
