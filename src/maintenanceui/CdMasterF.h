#pragma once
// The stock-code master editor "銘柄マスタ": the master's rows of one market
// item in a grid, an input row with checked add, change and delete, a search
// by code or name, a web check of a new code and the master's CSV export and
// import. The checks and edits are the widget-free ones of
// maintenance/CdMasterEdit.h; this window holds the controls and forwards.
//
// It works on its own clone cursor of the master, so the stock tree's cursor
// keeps its place. Closing saves the master when a button, the CSV import or
// a direct edit in the grid changed it, which also refreshes the stock tree.
// Input-method modes of the cells are left to the system.

#include <QDialog>

#include "maintenance/CdMasterEdit.h"
#include "platform/ClientDataSet.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class TKvDBGrid;
class TKvGrid;

class TCdMasterF : public QDialog {
  Q_OBJECT

 public:
  explicit TCdMasterF(QWidget* parent = nullptr);
  ~TCdMasterF() override;

  // The master item selected in the radio panel (KnSjOpItems).
  int KnSjOpIndex() const;
  void SetKnSjOpIndex(int item);

  // Filters the grid by the selected market item.
  void SetKnSjOp();
  // Lays out (when the kind changed) and fills the input row.
  void ShowInput();
  // Finds Code and shows it; SetMarket selects its market item, NewIfMissing
  // prepares the input row for a new stock when it is missing.
  void ShowCd(const QString& code, bool setMarket, bool newIfMissing);
  // The buttons "クリア", "新規追加", "銘柄修正", "銘柄削除" (action 0..3).
  void btnEditClick(int action);
  // The search box's keys (Enter, Escape, Up, Down) and its list choice.
  void cmbCdEnter();
  void cmbCdEscape();
  bool cmbCdStep(int delta);
  void cmbCdCloseUp(const QString& entry);
  // The web check of the search text.
  void btnGetCdMasterClick();
  // The CSV dialog in export or import mode.
  void btnExportClick(bool exportMode);
  // The grid between direct input and browsing.
  void chkGridClick();
  // The grid's row became current: remembers it and fills the input row.
  void cdsCdAfterScroll();

  // Closing, however it comes: saves the master when it was changed.
  void done(int result) override;

  // The input row's values read back from its cells.
  TCdInput ReadInput() const;
  // The values the CSV dialog needs of the editor.
  TClientDataSet cdsCd;
  bool Changed = false;  // a button, the import or a direct edit changed the master
  bool Follow = true;    // scrolling copies the row into the input row

  // Controls (named for the tests and the walk-through).
  QGroupBox* grpKnSjOp = nullptr;
  QButtonGroup* KnSjOpGroup = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnImport = nullptr;
  QLabel* HintHL = nullptr;
  QLabel* HintL = nullptr;
  QListWidget* LstGss = nullptr;
  QListWidget* lstNes = nullptr;
  QComboBox* cmbCd = nullptr;
  QLabel* NamL = nullptr;
  QPushButton* btnGetCdMaster = nullptr;
  QFrame* MsgShape = nullptr;
  QLabel* MsgL = nullptr;
  TKvGrid* kvgCd = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDel = nullptr;
  QToolButton* navButtons[4] = {};
  QRadioButton* rdoGsCd = nullptr;
  QRadioButton* rdoCd = nullptr;
  QCheckBox* chkGrid = nullptr;
  TKvDBGrid* dbgCd = nullptr;
  QLabel* StatusBar = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLeft(QWidget* pane);
  void BuildRight(QWidget* pane);
  void BuildInputRow();
  void BuildGrid();
  void LayoutGrid(const QString& kind, int item);
  void LayoutInput(const QString& kind);
  void SetStatus(const QString& text);
  void SetFlagsZero();
  void LstGssClick();
  void lstNesClick();
  void GoToFirstWith(TCdField field, const QString& value);
  void FormClose();
  bool GridCdEdit(int dataCol, QString& text);

  bool Building_ = true;
  bool Closed_ = false;
  bool GridEdited_ = false;
  QString GridKind_ = QStringLiteral("--");   // the kind of the last grid layout
  QString InputKind_ = QStringLiteral("--");  // the kind of the last input layout
  // The remembered row.
  QString SelCd_, SelNam_, SelKn_, SelSj_, SelGs_, SelNs_;
  QStringList KnPicks_, SjPicks_, GsPicks_, NsPicks_;
};

// Opens the editor modally with the LAN poll paused and frees it afterwards.
void ShowCdMaster();
