/*
 * Edits the stock master through cdsCd, a cursor cloned from the shared master and narrowed to the
 * chosen market item by SetKnSjOp. The current row flows through cdsCdAfterScroll into the Sel
 * fields and the input row. Changes come back either through ReadInput and btnEditClick or as
 * direct edits in the grid, checked by GridCdEdit. Work on the whole master drops the range first
 * with Follow switched off, and SetKnSjOp has to put the range back afterwards. FormClose posts an
 * open edit, releases the cursor and saves the master if something changed.
 */
#include "maintenanceui/CdMasterF.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/grid/KvGrid.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "download/DownloadRecords.h"
#include "maintenance/MasterCode.h"
#include "maintenanceui/CdPortF.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

using F = TCdField;

QString Fn(TCdField f) { return CdFieldName(f); }

// The input row's columns after the hidden column 0.
struct TInputColumn {
  const char* CellName;
  const char* Title;
  int Width;
};
// Entry i describes grid column i + 1, because column 0 is hidden: "Cd" is entry 4 and column 5.
// The fixed column numbers in BuildInputRow and FlagInputCol depend on this order.
constexpr TInputColumn InputColumns[] = {
    {"KnDsp", "区分", 80},      {"SjDsp", "市場", 76},       {"GsDsp", "東証 業種", 90}, {"NsDsp", "日経 業種", 90},
    {"Cd", "コード", 64},       {"Nam", "銘　柄　名", 150},  {"N225", "日経225", 56},   {"JPX4", "ＪＰＸ400", 56},
    {"Tpx", "大中小型", 62},    {"DJIA", "NYDow30", 56},     {"NQ100", "NSDQ100", 56}, {"SP500", "S＆P500", 56},
    {"HSI", "ハンセン", 56},    {"Rate", "レート", 76},      {"Dust", "ごみ箱", 56},
};
constexpr int InputColCount = 16;  // with the hidden column 0
constexpr int ColNs = 4;

// The input-row column of a flag (7..15 by CdFlagRules order).
int FlagInputCol(int flag) { return 7 + flag; }

// The grid's columns in order.
struct TGridColumn {
  TCdField Field;
  const char* Title;
  int Width;
};
// The position in this table is the data column number. CodeListOfColumn's cases 0 to 3, GridCdCol
// and GridCdEdit rely on it, so a column moved here has to be moved there too.
const TGridColumn GridColumns[] = {
    {F::Kn, "区分", 70},       {F::Sj, "市場", 62},        {F::Gs, "東証 業種", 90},  {F::Ns, "日経 業種", 90},
    {F::Cd, "コード", 66},     {F::Nam, "銘　柄　名", 170}, {F::N225, "日経225", 52},  {F::JPX4, "ＪＰＸ400", 56},
    {F::Tpx, "大中小型", 60},  {F::DJIA, "NYDow30", 56},   {F::NQ100, "NSDQ100", 56}, {F::SP500, "S&P 500", 56},
    {F::HSI, "ハンセン", 56},  {F::Rate, "レート", 70},     {F::Dust, "ごみ箱", 52},
};
constexpr int GridCdCol = 4;

// The code list a grid code column is drawn from.
const QStringList* CodeListOfColumn(int dataCol) {
  switch (dataCol) {
    case 0:
      return &GetKnList();
    case 1:
      return &GetSijoList();
    case 2:
      return &GetGyoshList();
    case 3:
      return &GetGyoshGrpList();
    default:
      return nullptr;
  }
}

// The flag rule of a grid column; null for the other columns.
const TCdFlagRule* FlagRuleOfField(TCdField f) {
  for (const TCdFlagRule& r : CdFlagRules())
    if (r.Field == f) return &r;
  return nullptr;
}

// The pick entry that shows a flag value ("1" shows "1:大型株").
QString FlagEntry(const TCdFlagRule& rule, const QString& value) {
  // The colon belongs to the comparison: the value "1" must not match an entry that starts with
  // "10:". A value without an entry is shown as it is.
  for (const QString& e : rule.InputPicks)
    if (e.startsWith(value + u':')) return e;
  return value;
}

// The keys of a "key=value" list, in order.
QString KeyOfRow(const QString& row) { return row.section(u'=', 0, 0); }

// Freezes a widget's painting for a scope.
class TFreeze {
 public:
  // The former state is kept because freezes nest: ShowCd freezes the grid and calls SetKnSjOp,
  // which freezes it again. The inner one must not switch painting back on early.
  explicit TFreeze(QWidget* w) : W_(w), Was_(w->updatesEnabled()) { W_->setUpdatesEnabled(false); }
  ~TFreeze() { W_->setUpdatesEnabled(Was_); }
  TFreeze(const TFreeze&) = delete;
  TFreeze& operator=(const TFreeze&) = delete;

 private:
  QWidget* W_;
  bool Was_;
};

// Switches a flag off for a scope.
class TFlagOff {
 public:
  // The destructor puts the old value back on an early return or an exception too. The flag is
  // held by reference and must outlive this object.
  explicit TFlagOff(bool& flag) : Flag_(flag), Was_(flag) { Flag_ = false; }
  ~TFlagOff() { Flag_ = Was_; }
  TFlagOff(const TFlagOff&) = delete;
  TFlagOff& operator=(const TFlagOff&) = delete;

 private:
  bool& Flag_;
  bool Was_;
};

}  // namespace

TCdMasterF::TCdMasterF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CdMasterF"));
  setWindowTitle(QStringLiteral("銘柄マスタ"));
  auto* root = new QVBoxLayout(this);
  auto* panes = new QHBoxLayout;
  auto* left = new QWidget(this);
  auto* right = new QWidget(this);
  panes->addWidget(left, 0);
  panes->addWidget(right, 1);
  root->addLayout(panes, 1);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setFrameShape(QFrame::Panel);
  StatusBar->setFrameShadow(QFrame::Sunken);
  StatusBar->setMinimumHeight(20);
  root->addWidget(StatusBar);
  // The panes create the widgets that the lists, BuildInputRow and BuildGrid fill below, so they
  // come first.
  BuildLeft(left);
  BuildRight(right);

  // The items keep the order of GetGyoshList(), one for each row, so LstGssClick can turn a row
  // number back into its key.
  for (const QString& row : GetGyoshList()) LstGss->addItem(ListValue(GetGyoshList(), KeyOfRow(row)));
  lstNes->addItems(ThemeListDisplay(GetGyoshGrpList()));
  BuildInputRow();
  BuildGrid();
  ApplyFormColors(this, 0);
  AdjustFormWidth(this);
  resize(1240, 780);

  // Without an open master the window still appears, but cdsCd stays inactive and the methods that
  // work on it return early.
  if (LibDmF && LibDmF->cdsCd->Active()) {
    // The clone shares the master's rows but has its own position, index and range, so narrowing
    // it here does not disturb other users of the master.
    cdsCd.CloneCursor(*LibDmF->cdsCd, true);
    cdsCd.SetIndexFieldNames(Fn(F::Cd));
    // Every post or delete through this cursor (buttons, import, direct
    // edits in the grid) is a change to save when the editor closes.
    cdsCd.AfterPost = [this](TClientDataSet&) { GridEdited_ = true; };
    cdsCd.AfterDelete = [this](TClientDataSet&) { GridEdited_ = true; };
    dbgCd->SetDataSet(&cdsCd);
    connect(dbgCd->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { cdsCdAfterScroll(); });
    connect(dbgCd->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
              // Direct input never lands in a code-list column.
              if (chkGrid->isChecked() && current.isValid() && current.column() < GridCdCol)
                dbgCd->SetSelectedIndex(GridCdCol);
            });
  }
  // Enter belongs to the search box and the grids, never to a button.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // Until here SetKnSjOp returned at once, because it needs the finished widgets and the attached
  // cursor.
  Building_ = false;
  // Checking a button in code does not emit idClicked, so SetKnSjOp has to be called separately.
  SetKnSjOpIndex(1);
  SetKnSjOp();
}

TCdMasterF::~TCdMasterF() {
  // Covers a window that is destroyed without passing through done().
  if (!Closed_) FormClose();
}

// ---------------------------------------------------------------- building

void TCdMasterF::BuildLeft(QWidget* pane) {
  auto* v = new QVBoxLayout(pane);
  v->setContentsMargins(0, 0, 0, 0);
  grpKnSjOp = new QGroupBox(QStringLiteral("市場区分"), pane);
  grpKnSjOp->setObjectName(QStringLiteral("grpKnSjOp"));
  KnSjOpGroup = new QButtonGroup(this);
  auto* g = new QGridLayout(grpKnSjOp);
  g->setVerticalSpacing(0);
  int n = 0;
  for (int i = 0; i < KnSjOpCount; ++i) {
    const TKnSjOpItem& item = KnSjOpItems[static_cast<size_t>(i)];
    // Items without a kind get no button. The id stays the index into KnSjOpItems, while n counts
    // the buttons placed, 16 to a column: the button with n = 17 goes to row 1 of column 1.
    if (!*item.Kn) continue;
    auto* b = new QRadioButton(QString::fromUtf8(item.Caption), grpKnSjOp);
    b->setObjectName(QStringLiteral("rdoKnSjOp%1").arg(i));
    KnSjOpGroup->addButton(b, i);
    g->addWidget(b, n % 16, n / 16);
    ++n;
  }
  connect(KnSjOpGroup, &QButtonGroup::idClicked, this, [this](int) { SetKnSjOp(); });
  v->addWidget(grpKnSjOp);
  auto* io = new QHBoxLayout;
  btnExport = new QPushButton(QStringLiteral("エクスポート"), pane);
  btnExport->setObjectName(QStringLiteral("btnExport"));
  btnImport = new QPushButton(QStringLiteral("インポート"), pane);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(true); });
  connect(btnImport, &QPushButton::clicked, this, [this] { btnExportClick(false); });
  io->addWidget(btnExport);
  io->addWidget(btnImport);
  v->addLayout(io);
  HintHL = new QLabel(pane);
  HintHL->setObjectName(QStringLiteral("HintHL"));
  v->addWidget(HintHL);
  HintL = new QLabel(pane);
  HintL->setObjectName(QStringLiteral("HintL"));
  HintL->setWordWrap(true);
  HintL->setMinimumHeight(110);
  HintL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  v->addWidget(HintL);
  auto* lists = new QHBoxLayout;
  LstGss = new QListWidget(pane);
  LstGss->setObjectName(QStringLiteral("LstGss"));
  lstNes = new QListWidget(pane);
  lstNes->setObjectName(QStringLiteral("lstNes"));
  lists->addWidget(LstGss);
  lists->addWidget(lstNes);
  connect(LstGss, &QListWidget::itemClicked, this, [this] { LstGssClick(); });
  connect(lstNes, &QListWidget::itemClicked, this, [this] { lstNesClick(); });
  v->addLayout(lists, 1);
  pane->setFixedWidth(330);
}

void TCdMasterF::BuildRight(QWidget* pane) {
  auto* v = new QVBoxLayout(pane);
  v->setContentsMargins(0, 0, 0, 0);
  auto* search = new QHBoxLayout;
  cmbCd = new QComboBox(pane);
  cmbCd->setObjectName(QStringLiteral("cmbCd"));
  cmbCd->setEditable(true);
  cmbCd->setInsertPolicy(QComboBox::NoInsert);
  cmbCd->setMinimumWidth(150);
  // The keys reach the combo first; Enter must never fall through to a button.
  cmbCd->installEventFilter(this);
  cmbCd->lineEdit()->installEventFilter(this);
  connect(cmbCd->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    // Upper-case entry: only the single-byte letters change.
    QString upper;
    for (QChar c : text) upper += (c >= u'a' && c <= u'z') ? c.toUpper() : c;
    if (upper == text) return;
    // setText moves the cursor to the end, so its position is put back, or typing in the middle of
    // a code would jump. setText does not emit textEdited, so this handler is not entered again.
    const int pos = cmbCd->lineEdit()->cursorPosition();
    cmbCd->lineEdit()->setText(upper);
    cmbCd->lineEdit()->setCursorPosition(pos);
  });
  connect(cmbCd, &QComboBox::activated, this, [this](int index) { cmbCdCloseUp(cmbCd->itemText(index)); });
  search->addWidget(cmbCd);
  NamL = new QLabel(pane);
  NamL->setObjectName(QStringLiteral("NamL"));
  NamL->setMinimumWidth(260);
  search->addWidget(NamL, 1);
  btnGetCdMaster = new QPushButton(QStringLiteral("国内銘柄Ｗｅｂチェック"), pane);
  btnGetCdMaster->setObjectName(QStringLiteral("btnGetCdMaster"));
  connect(btnGetCdMaster, &QPushButton::clicked, this, [this] { btnGetCdMasterClick(); });
  search->addWidget(btnGetCdMaster);
  MsgShape = new QFrame(pane);
  MsgShape->setObjectName(QStringLiteral("MsgShape"));
  MsgShape->setFrameShape(QFrame::Box);
  MsgShape->setAutoFillBackground(true);
  auto* shape = new QHBoxLayout(MsgShape);
  shape->setContentsMargins(4, 1, 4, 1);
  MsgL = new QLabel(MsgShape);
  MsgL->setObjectName(QStringLiteral("MsgL"));
  MsgL->setMinimumWidth(180);
  shape->addWidget(MsgL);
  search->addWidget(MsgShape);
  v->addLayout(search);

  kvgCd = new TKvGrid(pane);
  kvgCd->setObjectName(QStringLiteral("kvgCd"));
  v->addWidget(kvgCd);

  auto* buttons = new QHBoxLayout;
  const struct {
    QPushButton** Button;
    const char* Name;
    const char* Caption;
    int Action;
  } edits[] = {{&btnClear, "btnClear", "クリア", caClear},
               {&btnAdd, "btnAdd", "新規追加", caAdd},
               {&btnEdit, "btnEdit", "銘柄修正", caChange},
               {&btnDel, "btnDel", "銘柄削除", caDelete}};
  for (const auto& e : edits) {
    *e.Button = new QPushButton(QString::fromUtf8(e.Caption), pane);
    (*e.Button)->setObjectName(QString::fromLatin1(e.Name));
    // The lambda runs long after the local table is gone, so it needs its own copy of the action.
    const int action = e.Action;
    connect(*e.Button, &QPushButton::clicked, this, [this, action] { btnEditClick(action); });
    buttons->addWidget(*e.Button);
  }
  buttons->addSpacing(16);
  const char* const navNames[] = {"navFirst", "navPrior", "navNext", "navLast"};
  const char* const navTexts[] = {"|◀", "◀", "▶", "▶|"};
  for (int i = 0; i < 4; ++i) {
    navButtons[i] = new QToolButton(pane);
    navButtons[i]->setObjectName(QString::fromLatin1(navNames[i]));
    navButtons[i]->setText(QString::fromUtf8(navTexts[i]));
    connect(navButtons[i], &QToolButton::clicked, this, [this, i] {
      if (!cdsCd.Active()) return;
      switch (i) {
        case 0:
          cdsCd.First();
          break;
        case 1:
          cdsCd.Prior();
          break;
        case 2:
          cdsCd.Next();
          break;
        default:
          cdsCd.Last();
      }
      // The move was made on the dataset, so the grid has to be brought to the same row. The
      // direct call after it fills the input row even when the grid's current row did not change
      // and no signal came.
      dbgCd->SyncFromDataSet();
      cdsCdAfterScroll();
    });
    buttons->addWidget(navButtons[i]);
  }
  buttons->addSpacing(16);
  rdoGsCd = new QRadioButton(QStringLiteral("業種順"), pane);
  rdoGsCd->setObjectName(QStringLiteral("rdoGsCd"));
  rdoCd = new QRadioButton(QStringLiteral("コード順"), pane);
  rdoCd->setObjectName(QStringLiteral("rdoCd"));
  rdoGsCd->setChecked(true);
  auto* sortGroup = new QButtonGroup(this);
  sortGroup->addButton(rdoGsCd);
  sortGroup->addButton(rdoCd);
  // The sort order is part of the range that SetKnSjOp builds, so a change of order applies the
  // whole filter again and goes to the first row.
  connect(sortGroup, &QButtonGroup::buttonClicked, this, [this] { SetKnSjOp(); });
  buttons->addWidget(rdoGsCd);
  buttons->addWidget(rdoCd);
  buttons->addStretch(1);
  chkGrid = new QCheckBox(QStringLiteral("直接入力"), pane);
  chkGrid->setObjectName(QStringLiteral("chkGrid"));
  connect(chkGrid, &QCheckBox::clicked, this, [this] { chkGridClick(); });
  buttons->addWidget(chkGrid);
  v->addLayout(buttons);

  dbgCd = new TKvDBGrid(pane);
  dbgCd->setObjectName(QStringLiteral("dbgCd"));
  v->addWidget(dbgCd, 1);
}

void TCdMasterF::BuildInputRow() {
  TKvGrid& g = *kvgCd;
  g.SetRowSplit(rsSingle);
  g.SetColCount(InputColCount);
  g.SetFixedCols(1);
  g.SetFixedRows(1);
  g.SetRowCount(2);
  g.SetOptions(g.Options() | goEditing | goAlwaysShowEditor | goTabs);
  // Column 0 is the fixed column and gets width 0, which leaves the visible columns starting at 1.
  g.SetColWidths(0, 0);
  g.Columns(0).SetRaEditStyle(esReadOnly);
  KnPicks_ = CodeListPicks(GetKnList(), false);
  SjPicks_ = CodeListPicks(GetSijoList(), true);
  GsPicks_ = CodeListPicks(GetGyoshList(), false);
  NsPicks_ = CodeListPicks(GetGyoshGrpList(), false);
  // The order matches columns 1 to 4, so picks[c - 1] is the list of column c.
  const QStringList* picks[] = {&KnPicks_, &SjPicks_, &GsPicks_, &NsPicks_};
  for (int c = 1; c < InputColCount; ++c) {
    const TInputColumn& d = InputColumns[c - 1];
    TColumn& col = g.Columns(c);
    col.SetFxTitle(QString::fromUtf8(d.Title));
    col.SetWidth(d.Width);
    col.SetRaCellName(QString::fromLatin1(d.CellName));
    col.SetRaEditStyle(esSimple);
    if (c <= 4) {
      col.SetRaEditStyle(esPickList);
      col.SetRaPickList(*picks[c - 1]);
      col.SetRaDropDownRows(static_cast<int>(picks[c - 1]->size()));
      col.SetRaDropDownWidth(220);
    }
  }
  // Columns 5 and 6 are "Cd" and "Nam": the input takes up to 10 characters for the first and 50
  // for the second.
  g.Columns(5).SetRaMaxLength(10);
  g.Columns(6).SetRaMaxLength(50);
  for (int i = 0; i < CdFlagCount; ++i) {
    TColumn& col = g.Columns(FlagInputCol(i));
    col.SetRaEditStyle(esPickList);
    col.SetRaPickList(CdFlagRules()[static_cast<size_t>(i)].InputPicks);
    col.SetRaDropDownWidth(110);
  }
  // Two rows and room for the horizontal scroll bar of a narrow window.
  g.setFixedHeight(g.DefaultRowHeight() * 2 + g.horizontalScrollBar()->sizeHint().height() + 8);
}

void TCdMasterF::BuildGrid() {
  std::vector<TDBColumn> cols;
  for (const TGridColumn& c : GridColumns) {
    TDBColumn col;
    col.FieldName = Fn(c.Field);
    col.Title = QString::fromUtf8(c.Title);
    col.Width = c.Width;
    // These three fields cannot be typed over in the grid. The input row offers them as pick lists
    // instead.
    col.ReadOnly = c.Field == F::Kn || c.Field == F::Sj || c.Field == F::Gs;
    if (const TCdFlagRule* rule = FlagRuleOfField(c.Field)) col.PickList = rule->GridPicks;
    cols.push_back(col);
  }
  dbgCd->SetColumns(cols);
  dbgCd->SetBrowseMode();
  // The fields hold codes, and the matching list text is put in for painting alone, so the stored
  // value does not change.
  dbgCd->OnDrawSingle = [](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    if (const QStringList* list = CodeListOfColumn(dataCol)) text = ListValue(*list, text);
  };
  // The grid learns of a refusal through text, which GridCdEdit has set back to the stored code.
  dbgCd->OnSetEditText = [this](QObject*, int dataCol, int, QString& text) { GridCdEdit(dataCol, text); };
}

// A direct edit of the grid: the code passes the master's code check, a flag
// keeps the first character of its pick entry. A refused code puts the
// stored one back.
bool TCdMasterF::GridCdEdit(int dataCol, QString& text) {
  // A column outside the table is accepted unchanged.
  if (dataCol < 0 || dataCol >= static_cast<int>(std::size(GridColumns))) return true;
  const TCdField field = GridColumns[dataCol].Field;
  if (const TCdFlagRule* rule = FlagRuleOfField(field)) {
    text = ReadFlagCell(text, rule->MaxValue);
    return true;
  }
  if (field != F::Cd) return true;
  // The stored code is needed twice: the duplicate check receives it along with the new one, and a
  // refused entry falls back to it.
  const QString own = cdsCd.FieldByName(Fn(F::Cd))->AsString();
  const QString code = MasterCodeForm(text);
  QString fault = MasterCodeFault(code);
  if (fault.isEmpty() && MasterCodeTaken(cdsCd, code, own))
    fault = QStringLiteral("このコードは「既に使用」されているので変更できません");
  // The form fault takes precedence, since the duplicate check runs only for a code without one.
  // Either fault shows in the status line and sounds a signal.
  if (!fault.isEmpty()) {
    SetStatus(fault);
    WuviWav(0);
    text = own;
    return false;
  }
  text = code;
  return true;
}

// ---------------------------------------------------------------- the item filter

int TCdMasterF::KnSjOpIndex() const { return KnSjOpGroup->checkedId(); }

void TCdMasterF::SetKnSjOpIndex(int item) {
  // An item that got no button is ignored, and the former choice stays checked.
  if (QAbstractButton* b = KnSjOpGroup->button(item)) b->setChecked(true);
}

void TCdMasterF::LayoutGrid(const QString& kind, int item) {
  for (int c = 0; c < static_cast<int>(std::size(GridColumns)); ++c)
    dbgCd->setColumnHidden(c, !CdGridShows(GridColumns[c].Field, kind, item));
  GridKind_ = kind;
}

// Applies the chosen item and sort order to the grid, the range and the hints, and ends on the
// first row. A caller that wants another row has to go there afterwards, as ShowCd does.
void TCdMasterF::SetKnSjOp() {
  if (Building_ || !cdsCd.Active()) return;
  const int item = KnSjOpIndex();
  const TCdRange range = CdItemRange(item, rdoGsCd->isChecked());
  {
    TFreeze freeze(dbgCd);
    // The Hang Seng column depends on the item as well as on the kind.
    LayoutGrid(range.Kn, item);
    // A negative Class leaves the range of the cursor as it is. Otherwise the old range is dropped
    // before the new one is set.
    if (range.Class >= 0) {
      DropCdRange(cdsCd);
      SetCdRange(cdsCd, range);
    }
    HintHL->setText(CdRangeHint(cdsCd, item));
    cdsCd.First();
    dbgCd->SyncFromDataSet();
  }
  // The guide text comes with CR LF line ends, while the label needs plain line feeds.
  HintL->setText(CdEntryGuide(range.Kn, range.Field).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  cdsCdAfterScroll();
}

// ---------------------------------------------------------------- the input row

void TCdMasterF::SetFlagsZero() {
  for (int i = 0; i < CdFlagCount; ++i)
    kvgCd->SetCellByName(QString::fromLatin1(InputColumns[FlagInputCol(i) - 1].CellName), 1, QStringLiteral("0"));
}

void TCdMasterF::cdsCdAfterScroll() {
  // Follow is off while the range is dropped, when the cursor moves for technical reasons. A row
  // being edited or inserted is skipped as well, so its half-typed values do not reach the input
  // row.
  if (!Follow || !cdsCd.Active() || cdsCd.State() != TDataSetState::dsBrowse) return;
  if (cdsCd.RecordCount() > 0) {
    auto v = [this](TCdField f) { return cdsCd.FieldByName(Fn(f))->AsString(); };
    SelCd_ = v(F::Cd);
    SelNam_ = v(F::Nam);
    SelKn_ = v(F::Kn);
    SelSj_ = v(F::Sj);
    SelGs_ = v(F::Gs);
    SelNs_ = v(F::Ns);
    for (int i = 0; i < CdFlagCount; ++i) {
      const TCdFlagRule& rule = CdFlagRules()[static_cast<size_t>(i)];
      kvgCd->SetCellByName(QString::fromLatin1(InputColumns[FlagInputCol(i) - 1].CellName), 1,
                           FlagEntry(rule, v(rule.Field)));
    }
  } else {
    // For an empty range just the code, the name and the flags are reset. The other Sel fields
    // keep the values of the last row, which the input row goes on showing.
    SelCd_.clear();
    SelNam_.clear();
    SetFlagsZero();
  }
  // The old mark is removed first, so a key that is empty or not in the list leaves nothing
  // marked. setCurrentRow does not emit itemClicked, so the click handlers of the lists do not
  // run.
  auto select = [](QListWidget* list, const QStringList& rows, const QString& key) {
    list->clearSelection();
    list->setCurrentRow(-1);
    for (int i = 0; i < rows.size(); ++i)
      if (!key.isEmpty() && KeyOfRow(rows[i]) == key) {
        list->setCurrentRow(i);
        list->scrollToItem(list->item(i));
        return;
      }
  };
  select(LstGss, GetGyoshList(), SelGs_);
  select(lstNes, GetGyoshGrpList(), SelNs_);
  ShowInput();
}

void TCdMasterF::LayoutInput(const QString& kind) {
  // A column that does not apply to the kind stays in the grid with width 0, read-only and without
  // a tab stop. Otherwise Tab would stop in a cell that nobody can see.
  auto place = [this, &kind](int col, TCdField field, TEditStyle style) {
    const bool shown = CdInputShows(field, kind);
    kvgCd->SetColWidths(col, shown ? InputColumns[col - 1].Width : 0);
    kvgCd->Columns(col).SetRaEditStyle(shown ? style : esReadOnly);
    kvgCd->SetTabStops(col, shown);
  };
  place(ColNs, F::Ns, esPickList);
  for (int i = 0; i < CdFlagCount; ++i) place(FlagInputCol(i), CdFlagRules()[static_cast<size_t>(i)].Field, esPickList);
  // Remembered so that ShowInput lays the columns out again only when the kind changes.
  InputKind_ = kind;
}

void TCdMasterF::ShowInput() {
  if (SelKn_ != InputKind_) LayoutInput(SelKn_);
  kvgCd->SetCellByName(QStringLiteral("Cd"), 1, SelCd_);
  kvgCd->SetCellByName(QStringLiteral("Nam"), 1, SelNam_);
  kvgCd->SetCellByName(QStringLiteral("KnDsp"), 1, ListValue(GetKnList(), SelKn_));
  kvgCd->SetCellByName(QStringLiteral("SjDsp"), 1, ListValue(GetSijoList(), SelSj_));
  kvgCd->SetCellByName(QStringLiteral("GsDsp"), 1, ListValue(GetGyoshList(), SelGs_));
  kvgCd->SetCellByName(QStringLiteral("NsDsp"), 1, ListValue(GetGyoshGrpList(), SelNs_));
  // The input row keeps its editor open all the time, so the editor has to take over the new cell
  // text too.
  kvgCd->RefreshEditor();
  kvgCd->viewport()->update();
}

// Turns the shown texts back into stored values: the four list columns into codes, each through
// its own list, and the flags into values limited by their rule's MaxValue. The code and the name
// lose outer blanks.
TCdInput TCdMasterF::ReadInput() const {
  auto cell = [this](const char* name) { return kvgCd->GetCellByName(QString::fromLatin1(name), 1).toString(); };
  TCdInput in;
  in.Kn = ReadCodeListCell(cell("KnDsp"), GetKnList());
  in.Sj = ReadCodeListCell(cell("SjDsp"), GetSijoList());
  in.Gs = ReadCodeListCell(cell("GsDsp"), GetGyoshList());
  in.Ns = ReadCodeListCell(cell("NsDsp"), GetGyoshGrpList());
  in.Cd = cell("Cd").trimmed();
  in.Nam = cell("Nam").trimmed();
  for (int i = 0; i < CdFlagCount; ++i)
    in.Flags[static_cast<size_t>(i)] = ReadFlagCell(cell(InputColumns[FlagInputCol(i) - 1].CellName),
                                                    CdFlagRules()[static_cast<size_t>(i)].MaxValue);
  return in;
}

void TCdMasterF::SetStatus(const QString& text) { StatusBar->setText(text); }

// ---------------------------------------------------------------- side lists

void TCdMasterF::GoToFirstWith(TCdField field, const QString& value) {
  if (!cdsCd.Active()) return;
  const int col = cdsCd.FieldByName(Fn(field))->Index();
  // Searches the rows of the present range in their order and stops at the first hit. Row indexes
  // start at 0 and record numbers at 1, so a hit at i = 4 is record 5. Without a hit the cursor
  // stays where it is.
  for (int i = 0; i < cdsCd.RecordCount(); ++i)
    if (cdsCd.TextAt(i, col) == value) {
      cdsCd.SetRecNo(i + 1);
      dbgCd->SyncFromDataSet();
      break;
    }
}

void TCdMasterF::LstGssClick() {
  const int row = LstGss->currentRow();
  // If the click left the entry unselected, the key becomes empty.
  SelGs_ = row >= 0 && LstGss->currentItem()->isSelected() ? KeyOfRow(GetGyoshList().value(row)) : QString();
  GoToFirstWith(F::Gs, SelGs_);
  // If no stock has the clicked key, the row stays, and the input row shows the clicked entry
  // beside the other values of the current stock.
  ShowInput();
}

void TCdMasterF::lstNesClick() {
  const int row = lstNes->currentRow();
  SelNs_ = row >= 0 && lstNes->currentItem()->isSelected() ? KeyOfRow(GetGyoshGrpList().value(row)) : QString();
  GoToFirstWith(F::Ns, SelNs_);
  ShowInput();
}

// ---------------------------------------------------------------- grid mode

void TCdMasterF::chkGridClick() {
  if (chkGrid->isChecked()) {
    dbgCd->SetEditMode();
    // The handler for column changes acts when the current cell moves. A cell already in a
    // code-list column has to be moved out here.
    if (dbgCd->SelectedIndex() < GridCdCol) dbgCd->SetSelectedIndex(GridCdCol);
  } else {
    dbgCd->SetBrowseMode();
  }
}

// ---------------------------------------------------------------- ShowCd

void TCdMasterF::ShowCd(const QString& code, bool setMarket, bool newIfMissing) {
  if (!cdsCd.Active()) return;
  // Taken before the range is dropped, because record numbers count within the range.
  const int recNo = cdsCd.RecNo();
  bool found = false;
  QString stored;
  {
    TFreeze freeze(dbgCd);
    const QString cd = Fn(F::Cd);
    {
      // The grid follows the dropped range; the remembered row must not.
      TFlagOff follow(Follow);
      DropCdRange(cdsCd);
      found = cdsCd.Locate(cd, code, loCaseInsensitive);
    }
    if (found) {
      // The search ignores case, so the spelling in the master is kept for the exact search after
      // the filter has been applied: "130a" may have found "130A".
      stored = cdsCd.FieldByName(cd)->AsString();
      cmbCd->setEditText(stored);
      NamL->setText(cdsCd.FieldByName(Fn(F::Nam))->AsString());
      if (setMarket) {
        QString itemCode;
        const int item = GetCdSijoItem(&cdsCd, itemCode);
        // A negative item means that no filter item fits the stock, and the present choice stays.
        if (item >= 0) SetKnSjOpIndex(item);
      }
    } else {
      QApplication::beep();
      NamL->setText(newIfMissing ? QStringLiteral("登録なし、必要なら[新規登録]して下さい") : QStringLiteral("***"));
    }
    // Needed even when nothing was found, because the range was dropped above. It moves to the
    // first row, so the branches below set the position again.
    SetKnSjOp();
    if (!found && newIfMissing) {
      if (recNo > 0 && cdsCd.RecordCount() > 0) {
        // Back to the row the user was on, limited to the rows there are: record 12 in a range of
        // 10 rows becomes record 10.
        cdsCd.SetRecNo(std::min(recNo, cdsCd.RecordCount()));
        dbgCd->SyncFromDataSet();
        cdsCdAfterScroll();
      }
      // This has to follow cdsCdAfterScroll, which fills the input row from the current stock. The
      // code, the name and the flags are then replaced, while the list columns keep that stock's
      // values as a start for the new entry.
      kvgCd->SetCellByName(QStringLiteral("Cd"), 1, MasterCodeForm(code));
      kvgCd->SetCellByName(QStringLiteral("Nam"), 1, QString());
      SetFlagsZero();
      kvgCd->RefreshEditor();
    } else if (found && cdsCd.Locate(cd, stored)) {
      // Reached only if the stock lies within the range now applied. Otherwise the grid stays on
      // the first row chosen by SetKnSjOp.
      dbgCd->SyncFromDataSet();
      cdsCdAfterScroll();
    }
  }
  // The text is selected so that the next code typed replaces it.
  if (cmbCd->hasFocus() || cmbCd->lineEdit()->hasFocus()) cmbCd->lineEdit()->selectAll();
}

// ---------------------------------------------------------------- buttons

void TCdMasterF::btnEditClick(int action) {
  if (!cdsCd.Active()) return;
  // What is typed in the input row's editor counts, as leaving the cell would.
  kvgCd->SelectCell(kvgCd->Col(), kvgCd->Row());
  // Read before the cells are emptied, so the message of the clear action can still name the old
  // code.
  const TCdInput input = ReadInput();
  if (action == caClear) {
    // The list columns keep their values, so another stock of the same kind can be typed in
    // straight away.
    kvgCd->SetCellByName(QStringLiteral("Cd"), 1, QString());
    kvgCd->SetCellByName(QStringLiteral("Nam"), 1, QString());
    SetFlagsZero();
    kvgCd->RefreshEditor();
    MsgL->setText(QStringLiteral("%1：%2").arg(input.Cd, CdActionWord(action)));
    SetStatus(CdActionWord(action) + QStringLiteral("しました"));
    kvgCd->setFocus();
    return;
  }
  if (action == caAdd || action == caChange) {
    // The check comes before the range is dropped, so a refused input leaves the master, the
    // filter and the typed row as they are.
    const QString fault = CdInputFault(action, input, SelCd_, cdsCd);
    if (!fault.isEmpty()) {
      SetStatus(fault);
      WuviWav(0);
      return;
    }
  }
  if (action == caDelete &&
      !AskYesNoDefNo(QStringLiteral("銘柄「%1：%2」を削除しますか？").arg(SelCd_, SelNam_), this)) {
    SetStatus(QString());
    return;
  }
  // Stands for "nothing written" until one of the calls below reports what it did.
  int done = caCancel;
  // A delete works on the selected stock named in the question, not on the code typed in the input
  // row.
  const QString selected = SelCd_;
  {
    TFreeze freeze(dbgCd);
    // Dropping the range moves the grid; the row to delete stays the one
    // the user confirmed.
    TFlagOff follow(Follow);
    DropCdRange(cdsCd);
    try {
      if (action == caDelete) {
        done = DeleteCdRow(cdsCd, selected);
      } else {
        done = ApplyCdInput(cdsCd, action, input);
        if (done != caCancel) {
          // Once the row is written, a group number above 0 leads to the question whether the
          // group title should take the new name.
          const int group = CdInputGroup(input);
          if (group > 0 &&
              AskYesNo(QStringLiteral("グループ名称は「%1」です\n\n「%2」へ修正しますか？").arg(GrpTitle[group], input.Nam),
                       this))
            GrpTitle[group] = input.Nam;
        }
      }
    } catch (const std::exception& e) {
      // A failure can leave the row in edit or insert state. Cancel discards it and returns to
      // browse state, without which cdsCdAfterScroll would do nothing.
      if (cdsCd.State() != TDataSetState::dsBrowse) cdsCd.Cancel();
      ReportError(this, ExceptionMessage(e), QStringLiteral("TCdMasterF.btnEditClick"));
      done = caCancel;
    }
    // FormClose saves the master when this is set.
    if (done != caCancel) Changed = true;
  }
  const char* color = done == caAdd ? "lime" : done == caChange ? "yellow" : done == caDelete ? "red" : nullptr;
  if (color) MsgShape->setStyleSheet(QStringLiteral("QFrame#MsgShape { background: %1; }").arg(QLatin1String(color)));
  MsgL->setText(QStringLiteral("%1：%2").arg(input.Cd, CdActionWord(done)));
  SetStatus(CdActionWord(done) + QStringLiteral("しました"));
  // Besides going to the stock, this puts back the range that was dropped above. It runs after the
  // block, when Follow is on again and the input row can be filled.
  ShowCd(MasterCodeForm(input.Cd), true, false);
  kvgCd->setFocus();
}

// ---------------------------------------------------------------- search box

bool TCdMasterF::eventFilter(QObject* watched, QEvent* event) {
  // The combo box and its line edit are separate widgets, and a key can arrive at either, so both
  // are watched.
  if ((watched == cmbCd || watched == cmbCd->lineEdit()) && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        cmbCdEnter();
        return true;
      case Qt::Key_Escape:
        cmbCdEscape();
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        // The key counts as handled even if no step was possible, so the arrows do not leaf
        // through the entries of the combo box.
        cmbCdStep(k->key() == Qt::Key_Up ? -1 : 1);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TCdMasterF::cmbCdEnter() {
  const QString text = cmbCd->currentText().trimmed();
  // Removes the hits of an earlier search. clear() empties the edit too, so the text is saved
  // before and written back after.
  cmbCd->clear();
  cmbCd->setEditText(text);
  if (text.isEmpty()) return;
  // A text that looks like a code goes straight to ShowCd, which offers a new entry if it is
  // unknown. Other text is searched as a name: one hit is opened, none gives a signal, and several
  // are listed to choose from.
  if (IsCodeText(text)) {
    ShowCd(text, true, true);
    return;
  }
  const QStringList found = FindCdByName(cdsCd, text);
  if (found.size() == 1) {
    ShowCd(CodeOfSearchEntry(found.front()), true, true);
  } else if (found.isEmpty()) {
    WuviWav(0);
  } else {
    cmbCd->addItems(found);
    cmbCd->view()->setMinimumWidth(200);
    cmbCd->setCurrentIndex(0);
    // The choice from the list comes back through the activated signal to cmbCdCloseUp.
    cmbCd->showPopup();
  }
}

void TCdMasterF::cmbCdEscape() {
  cmbCd->clear();
  cmbCd->setEditText(QString());
}

bool TCdMasterF::cmbCdStep(int delta) {
  QString next;
  // If the text cannot be stepped, the box and the grid stay as they are.
  if (!StepCdNumber(cmbCd->currentText(), delta, next)) return false;
  cmbCd->setEditText(next);
  // An unknown code stays in the box, because ShowCd replaces the text only for a stock it finds.
  // The next key press therefore steps on from there.
  ShowCd(next, true, false);
  return true;
}

void TCdMasterF::cmbCdCloseUp(const QString& entry) {
  const QString code = CodeOfSearchEntry(entry);
  if (code.isEmpty()) return;
  cmbCd->clear();
  // ShowCd overwrites this name with the stored code once it has found the stock.
  cmbCd->setEditText(NameOfSearchEntry(entry));
  ShowCd(code, true, false);
}

// ---------------------------------------------------------------- web check and CSV

void TCdMasterF::btnGetCdMasterClick() {
  const QString code = MasterCodeForm(cmbCd->currentText());
  if (code.isEmpty()) return;
  TGetKB answer;
  bool found = false;
  QString unreached;
  {
    // The block ends the wait cursor before one of the message boxes below opens.
    TWaitCursor wait;
    found = WebCheckCd(code, answer, &unreached);
  }
  // Two failures are kept apart: a text in unreached means the check could not be made, while an
  // empty one means the code is not registered.
  if (!found && !unreached.isEmpty()) {
    WarningMsg(QStringLiteral("コード[%1]をＷｅｂで確認できません").arg(code) + QStringLiteral("\r\n\r\n") + unreached,
               this);
    return;
  }
  if (!found) {
    WarningMsg(QStringLiteral("コード[%1]は、まだＷｅｂ登録されていません").arg(code), this);
    return;
  }
  if (!AskYesNoDefNo(QStringLiteral("[%1：%2]が存在します、登録に進みますか？").arg(code, answer.Nam), this)) return;
  // The answer goes into the Sel fields and the input row and is not written to the master. The
  // user still has to press the add button.
  SelCd_ = code;
  SelNam_ = answer.Nam;
  SelKn_ = answer.Kn;
  SelSj_ = answer.Sj;
  SelGs_ = answer.Gs;
  SetFlagsZero();
  ShowInput();
}

void TCdMasterF::btnExportClick(bool exportMode) {
  if (!cdsCd.Active()) return;
  ShowCdPort(this, exportMode, GetKnSjOpCaption(KnSjOpIndex()));
}

// ---------------------------------------------------------------- closing

void TCdMasterF::FormClose() {
  // Set first, so that neither done() nor the destructor runs this a second time.
  Closed_ = true;
  if (!cdsCd.Active()) return;
  try {
    // A direct edit still open in the grid is kept, as leaving its row would.
    if (cdsCd.State() != TDataSetState::dsBrowse) cdsCd.Post();
  } catch (const std::exception& e) {
    // An edit that cannot be posted is given up, and the close goes on and saves the other
    // changes.
    cdsCd.Cancel();
    ReportError(this, ExceptionMessage(e), QStringLiteral("TCdMasterF.FormClose"));
  }
  DropCdRange(cdsCd);
  // The grid lets go of the cursor before the cursor is closed, so it does not go on reading from
  // a closed dataset.
  dbgCd->SetDataSet(nullptr);
  cdsCd.Close();
  // Changed comes from the edit buttons and GridEdited_ from posts and deletes through this
  // cursor. One of them is enough to mark the master as changed and save it.
  if ((Changed || GridEdited_) && LibDmF) {
    LibDmF->CdDirty = true;
    SaveCdsCd(true, false, true, true, false);
  }
}

void TCdMasterF::done(int result) {
  // The cursor is released and the master saved before the dialog reports its result, so the
  // caller finds the finished state.
  if (!Closed_) FormClose();
  QDialog::done(result);
}

void ShowCdMaster() {
  TCdMasterF* form = nullptr;
  ShowModalNoCS(form);
}
