#pragma once
// The chart options dialog " チャート・オプション設定": per bar kind the
// indicators every chart must show, the widths of the non-time charts, the
// margins and view switches of charts and thumbnails, and the names of the
// 34 indicator modes. It edits private copies (TChartOptionWork); only
// "適用", "OK" and "初期値" store them (the name buttons store their one name
// at once), and "閉じる" drops what was not applied.

#include <QDialog>
#include <QVariant>
#include <memory>
#include <vector>

#include "chartwindow/chartoptions/ChartOptionWork.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TKBChartF;
class TKvGrid;
class TKvMaskEdit;

class TKvChartOpF : public QDialog {
  Q_OBJECT
 public:
  // Style: the bar kind shown first. Host: where the apply goes beyond the
  // store (not owned).
  TKvChartOpF(TChartStyle style, TChartOptionHost& host, QWidget* parent = nullptr);
  ~TKvChartOpF() override;

  TChartOptionWork Work;

  // ---- controls
  QButtonGroup* rdgStyle = nullptr;
  QTabWidget* pgcOption = nullptr;
  std::vector<QCheckBox*> Boxes;    // in the order of ChartOptionBoxes()
  std::vector<TKvMaskEdit*> Edits;  // in the order of ChartOptionEdits()
  QCheckBox *chkMinimum0 = nullptr, *chkRightLine = nullptr;
  QComboBox *cmbCandleWdth = nullptr, *cmbCandleAria = nullptr, *cmbThIdH = nullptr;
  TKvGrid* kvgIniMode = nullptr;
  QPushButton *btnDef = nullptr, *btnUpdate = nullptr, *btnOk = nullptr, *btnCancel = nullptr;

  // The names grid's columns.
  enum { colDef, colThumb, colThumbInit, colChart, colChartInit, colCount };

  TKvMaskEdit* Edit(const char* name) const;
  QCheckBox* Box(const char* name) const;

  // ---- handlers
  void FormActivate();
  void rdgStyleClick();
  void chkChtClick(int box);
  void chkMinimum0Click();
  void EditValidate(int edit, bool& canNext, QString& errMsg);
  void kvgIniModeButtonClick(int col, int rowEx);
  // The typed name of a names cell, cut to 12 bytes with a beep.
  void kvgIniModeSelectCell(int col, int rowEx, QVariant& value);
  // Apply: false (nothing stored) when one of the checked edits is refused.
  bool btnUpdateClick();
  void btnOkClick();
  void btnDefClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildIndexPage();
  QWidget* BuildEtcPage();
  QWidget* BuildNamesPage();
  TKvMaskEdit* MakeEdit(QWidget* parent, int index);
  void FillNames();
  void ReadNames();
  // The range message of a refused edit, shown on the open dialog.
  void RangeMessage(const QString& msg);

  TChartOptionHost& Host;
  bool FLoading = false;
  bool RangeMsgPending_ = false;
};

// The chart window's and main window's part of an apply: the panes of
// Charts (may be null) and the main window's link.
class TChartWindowOptionHost : public TChartOptionHost {
 public:
  explicit TChartWindowOptionHost(TKBChartF* charts) : Charts(charts) {}
  void SubStyleItems() override;
  void AddStyleItems() override;
  void OptionChanged() override;
  void FillIniModeCombos() override;

 private:
  TKBChartF* Charts;
};

// The menu command "チャート・オプション設定(&C)": the dialog modally, on the
// thumbnails' bar kind when the thumbnail page is in front, else on the
// active chart pane's.
void ShowChartOption(QWidget* owner);
