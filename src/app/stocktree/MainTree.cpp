/*
 * Builds the stock list panel with its menus and turns the user's choices of market, group, filter
 * and order into a new tree. Most handlers store the choice in the global settings or the work
 * groups and then call CdsCdToVTree, which reads the master's rows, has a tree built under those
 * settings and gives it to the model. Called with bySender false, the preset, group, AND/OR and
 * display handlers work the other way and copy stored values into the controls. FUpdating marks
 * such copying so that it is not taken for user input, and FBuilding marks a running rebuild. The
 * controls must exist before the actions, whose menus hang on them, and both before the options
 * are shown.
 */
#include "app/stocktree/MainTree.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include "app/mainwindow/ObjectNames.h"
#include "app/stocktree/TreeCodeLists.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/GrpCodes.h"
#include "components/numbers/NumberFormat.h"
#include "controls/buttons/GrpButton.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/edits/KvMemo.h"
#include "controls/grid/KvGrid.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"
#include "datastoreui/MarketListItems.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

// The position in this array is the value kept in ColumnGyosh, and OrderLabels uses the same
// index. An entry moved in one array must move in the other, and stored settings would then mean a
// different order.
const char* const OrderCaptions[4] = {
    "[業種コード順] ... 業種＋コード順です(&G)", "[コード順] ... 区分＋コード順です(&C)",
    "[東証業種ツリー] ... 東証３５業種＋コード順です(&T)", "[日経業種ツリー] ... 日経NEEDS業種＋コード順です(&N)"};
const char* const OrderLabels[4] = {"業種ｺｰﾄﾞ順", "コード順", "東証業種", "日経業種"};

// The position of an item is the number stored per preset in TreeSjAndOr, so reordering the items
// would change what stored presets select.
const char* const AndOrItems[5] = {"OR ｸﾞﾙｰﾌﾟ　　　指定市場、又は、グループ指定の銘柄　(１条件)",
                                   "AND ｸﾞﾙｰﾌﾟ　　指定市場、かつ、グループ指定の銘柄　(２条件)",
                                   "AND全ｸﾞﾙｰﾌﾟ　指定市場、かつ、全グループ指定銘柄　(多条件)",
                                   "ｸﾞﾙｰﾌﾟ優先　　 指定市場に関係なく、グループ指定の銘柄",
                                   "市場優先　　　　グループ指定に関係なく、指定市場の銘柄"};

// The default captions of presets 2..9.
QString DefaultSjCap(int preset) {
  static const char* const fixed[2] = {"株価読込市場", "ｽｸﾘｰﾆﾝｸﾞ市場"};
  static const QString digits = QStringLiteral("０１２３４５６７８９");
  if (preset < 2) return QString::fromUtf8(fixed[preset]);
  // The digit string starts with zero, so preset 2 takes the character at index 1 and is numbered
  // 1, while preset 9 is numbered 8.
  return QStringLiteral("ユーザ市場") + digits.at(preset - 1);
}

}  // namespace

TMainTree::TMainTree(TMainTreeHost& host, QWidget* panel) : Host(host) {
  setObjectName(QStringLiteral("MainTree"));
  CreateControls(panel);
  CreateActions();
  ShowOptions();
}

// The two callbacks on grbTree and the event filters refer to this object. They are taken off here
// so that a widget living on cannot call into a destroyed TMainTree.
TMainTree::~TMainTree() {
  // The widgets belong to the panel and may outlive this object briefly.
  if (grbTree) {
    grbTree->OnChange = nullptr;
    grbTree->OnChangeHint = nullptr;
  }
  if (VTree) {
    VTree->viewport()->removeEventFilter(this);
    VTree->removeEventFilter(this);
  }
}

// ------------------------------------------------------------------ controls

void TMainTree::CreateControls(QWidget* panel) {
  // The panel must already have a box layout: the cast is unchecked, and the finished list is
  // inserted into that layout at the end of this method.
  auto* outer = static_cast<QBoxLayout*>(panel->layout());
  auto* box = Named(new QWidget(panel), "pnlTree");
  box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);

  // Preset, AND/OR, order and counts.
  auto* row1 = new QHBoxLayout;
  cmbSijo = Named(new TComboBoxAA(box), "cmbSijo");
  cmbSijo->setToolTip(QStringLiteral("市場の組合せ（プリセット）"));
  btnTreeOrder = Named(new QToolButton(box), "btnTreeOrder");
  btnTreeOrder->setPopupMode(QToolButton::InstantPopup);
  ColumnGyoshL = Named(new QLabel(box), "ColumnGyoshL");
  btnTreeFull = Named(new QToolButton(box), "btnTreeFull");
  btnTreeFull->setToolTip(QStringLiteral("フォルダを開く・閉じる"));
  btnTreeFull->setText(QStringLiteral("＋"));
  WGL = Named(new QLabel(box), "WGL");
  VTreeCntL = Named(new QLabel(box), "VTreeCntL");
  VTreeCntL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row1->addWidget(cmbSijo, 1);
  row1->addWidget(btnTreeOrder);
  row1->addWidget(ColumnGyoshL);
  btnTreeOut = Named(new QToolButton(box), "btnTreeOut");
  btnTreeOut->setText(QStringLiteral("出"));
  btnTreeOut->setToolTip(QStringLiteral("銘柄リストをファイル出力（右クリック：出力する項目）"));
  btnTreeOut->setContextMenuPolicy(Qt::CustomContextMenu);
  row1->addWidget(btnTreeFull);
  row1->addWidget(btnTreeOut);
  row1->addWidget(WGL);
  row1->addWidget(VTreeCntL);
  v->addLayout(row1);

  // What the export adds: a right click on its button opens it under the
  // button, a left click closes it again.
  pnlTreeOut = Named(new QFrame(box), "pnlTreeOut");
  pnlTreeOut->setFrameShape(QFrame::StyledPanel);
  {
    auto* tv = new QVBoxLayout(pnlTreeOut);
    tv->setContentsMargins(4, 2, 4, 2);
    tv->setSpacing(1);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("エクスポート付加"), pnlTreeOut), 1);
    btnPnlTreeOut = Named(new QToolButton(pnlTreeOut), "btnPnlTreeOut");
    btnPnlTreeOut->setText(QStringLiteral("×"));
    btnPnlTreeOut->setAutoRaise(true);
    title->addWidget(btnPnlTreeOut);
    tv->addLayout(title);
    chkOutEx = Named(new QCheckBox(QStringLiteral("単位出力(%,σ)"), pnlTreeOut), "chkOutEx");
    chkTxt = Named(new QCheckBox(QStringLiteral("銘柄メモ１"), pnlTreeOut), "chkTxt");
    chkTxt2 = Named(new QCheckBox(QStringLiteral("銘柄メモ２"), pnlTreeOut), "chkTxt2");
    chkTxt3 = Named(new QCheckBox(QStringLiteral("銘柄メモ３"), pnlTreeOut), "chkTxt3");
    for (QCheckBox* c : {chkOutEx, chkTxt, chkTxt2, chkTxt3}) tv->addWidget(c);
  }
  pnlTreeOut->hide();
  // The panel sits in the layout below the first row, so opening it pushes the rest down instead
  // of covering it.
  v->addWidget(pnlTreeOut);
  connect(btnTreeOut, &QWidget::customContextMenuRequested, this,
          [this] { pnlTreeOut->setVisible(!pnlTreeOut->isVisible()); });
  connect(btnTreeOut, &QToolButton::clicked, pnlTreeOut, &QWidget::hide);
  connect(btnPnlTreeOut, &QToolButton::clicked, pnlTreeOut, &QWidget::hide);

  // The group strip: groups 1..18 and "分" in two half-height rows; the
  // pop-up grid holds them all.
  auto* row2 = new QHBoxLayout;
  grbTree = Named(new TGrpButton(box), "grbTree");
  grbTree->SetBtnStartX(0);
  grbTree->SetBtnStartY(1);
  grbTree->SetBtnWidth(17);
  grbTree->SetBtnHeight(28);  // two rows of 14 pixels
  grbTree->SetExpand(TExpandMode::expHoriz2);
  grbTree->OutExpand = true;
  grbTree->setFixedSize(10 * 16 + 2, 30);
  btnMarkAll = Named(new QToolButton(box), "btnMarkAll");
  btnMarkAll->setText(QStringLiteral("全"));
  btnMarkAll->setToolTip(QStringLiteral("全グループ番号をチェック・非チェック"));
  cmbSjAndOr = Named(new QComboBox(box), "cmbSjAndOr");
  for (const char* item : AndOrItems) cmbSjAndOr->addItem(QString::fromUtf8(item));
  cmbSjAndOr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbSjAndOr->setMinimumContentsLength(8);
  row2->addWidget(grbTree);
  row2->addWidget(btnMarkAll);
  row2->addWidget(cmbSjAndOr, 1);
  v->addLayout(row2);

  auto* row3 = new QHBoxLayout;
  const char* dspCaps[4] = {"全表示", "株価あり", "株価なし", "ごみ箱"};
  for (int i = 0; i < 4; ++i) {
    rdoTreeDsp[size_t(i)] = new QRadioButton(QString::fromUtf8(dspCaps[i]), box);
    rdoTreeDsp[size_t(i)]->setObjectName(QStringLiteral("rdoTreeDsp%1").arg(i));
    row3->addWidget(rdoTreeDsp[size_t(i)]);
  }
  btnTreeOption = Named(new QToolButton(box), "btnTreeOption");
  btnTreeOption->setText(QStringLiteral("設定"));
  btnTreeOption->setCheckable(true);
  row3->addStretch(1);
  row3->addWidget(btnTreeOption);
  v->addLayout(row3);

  // The options: markets of the preset and the filters.
  pnlTreeOption = Named(new QWidget(box), "pnlTreeOption");
  auto* ov = new QVBoxLayout(pnlTreeOption);
  ov->setContentsMargins(0, 0, 0, 0);
  chkKnSjOp = Named(new QListWidget(pnlTreeOption), "chkKnSjOp");
  // Headings get items as well, so a list row is at the same time the index for GetKnSjOpKn and
  // GetKnSjOpCaption. Leaving headings out would shift the rows that chkKnSjOpClickCheck receives.
  for (int i = 0; i < KnSjOpCount; ++i) {
    auto* item = new QListWidgetItem(GetKnSjOpCaption(i), chkKnSjOp);
    if (GetKnSjOpKn(i).isEmpty()) {
      item->setFlags(Qt::ItemIsEnabled);  // a heading
    } else {
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      // Setting the state emits itemChanged, but that signal is connected further down, so filling
      // the list starts no rebuild.
      item->setCheckState(Qt::Unchecked);
    }
  }
  chkKnSjOp->setMaximumHeight(160);
  ov->addWidget(chkKnSjOp);
  chkTreeSjJun = Named(new QCheckBox(QStringLiteral("保存並び"), pnlTreeOption), "chkTreeSjJun");
  chkTreeSjJun->setToolTip(QStringLiteral("保存した並び順にソートします"));
  chkTreeSjJun->setEnabled(false);
  btnTreeSjJun = Named(new QToolButton(pnlTreeOption), "btnTreeSjJun");
  btnTreeSjJun->setText(QStringLiteral("並び保存"));
  btnTreeSjJun->setToolTip(QStringLiteral("現在の並び順を保存します"));
  btnTreeSjJunFile = Named(new QToolButton(pnlTreeOption), "btnTreeSjJunFile");
  btnTreeSjJunFile->setText(QStringLiteral("編集"));
  btnTreeSjJunFile->setToolTip(QStringLiteral("保存した並び順を、メモ帳を起動し自由に変更します"));
  btnTreeSjJunFile->setEnabled(false);
  chkScrTaishaku = Named(new QCheckBox(QStringLiteral("貸借銘柄"), pnlTreeOption), "chkScrTaishaku");
  chkTreeMinM = Named(new QCheckBox(QStringLiteral("最低購入額"), pnlTreeOption), "chkTreeMinM");
  TreeMinME = Named(new QLineEdit(pnlTreeOption), "TreeMinME");
  TreeMinME->setMaxLength(9);
  // Nine digits reach at most 999999999, which fits an int, so the later toInt cannot overflow.
  TreeMinME->setValidator(new QIntValidator(0, 999999999, TreeMinME));
  chkTreeCodeDsp =
      Named(new QCheckBox(QStringLiteral("「コード：銘柄名」コード付け"), pnlTreeOption), "chkTreeCodeDsp");
  chkTreeGsDsp = Named(new QCheckBox(QStringLiteral("業種を非表示時、業種名を付ける「(業種) ＊＊＊」"), pnlTreeOption),
                       "chkTreeGsDsp");
  chkCmbSijoAuto = Named(new QCheckBox(QStringLiteral("市場選択をマウスで開く"), pnlTreeOption), "chkCmbSijoAuto");
  chkChartToTree = Named(new QCheckBox(QStringLiteral("ﾘｽﾄとｻﾑﾈｲﾙ・ﾁｬｰﾄ同期"), pnlTreeOption), "chkChartToTree");
  auto* grid = new QGridLayout;
  {
    auto* jun = new QHBoxLayout;
    jun->setSpacing(2);
    jun->addWidget(chkTreeSjJun);
    jun->addWidget(btnTreeSjJun);
    jun->addWidget(btnTreeSjJunFile);
    jun->addStretch(1);
    grid->addLayout(jun, 0, 0);
  }
  grid->addWidget(chkScrTaishaku, 0, 1);
  grid->addWidget(chkTreeMinM, 1, 0);
  grid->addWidget(TreeMinME, 1, 1);
  grid->addWidget(chkTreeCodeDsp, 2, 0, 1, 2);
  grid->addWidget(chkTreeGsDsp, 3, 0, 1, 2);
  grid->addWidget(chkCmbSijoAuto, 4, 0);
  grid->addWidget(chkChartToTree, 4, 1);
  ov->addLayout(grid);
  kvgSijo = Named(new TKvGrid(pnlTreeOption), "kvgSijo");
  kvgSijo->SetColCount(3);
  // Row 0 holds the titles, which puts preset n in row n + 1. The handlers of this grid subtract
  // one again.
  kvgSijo->SetRowCount(1 + TreeSijoCount);
  kvgSijo->SetFixedRows(1);
  kvgSijo->SetFixedCols(1);
  kvgSijo->SetOptions(kvgSijo->Options() | goEditing);
  kvgSijo->Columns(0).SetWidth(12);
  kvgSijo->Columns(1).SetFxTitle(QStringLiteral("市場　名称"));
  kvgSijo->Columns(1).SetRaCellName(QStringLiteral("Nam"));
  kvgSijo->Columns(1).SetRaMaxLength(18);
  kvgSijo->Columns(1).SetRaImeMode(imOpen);
  kvgSijo->Columns(1).SetWidth(150);
  kvgSijo->Columns(2).SetRaCellName(QStringLiteral("Cls"));
  kvgSijo->Columns(2).SetRaEditStyle(esButton);
  kvgSijo->Columns(2).SetWidth(24);
  kvgSijo->setMaximumHeight(200);
  kvgSijo->OnSelectCellEx = [this](QObject*, int, int rowEx, TColumnState, const QString& cellName, TCheckMode,
                                   QVariant& value, bool&, QString&, int&, int&) {
    if (cellName == u"Nam") kvgSijoSelectCellEx(rowEx, value.toString());
  };
  kvgSijo->OnButtonClick = [this](QObject*, int, int rowEx, TColumnState, const QString& cellName, const QRect&) {
    if (cellName == u"Cls") kvgSijoButtonClick(rowEx);
  };
  kvgSijo->OnGetBtnText = [](QObject*, int, int, QString& text, QFont&) { text = QStringLiteral("戻"); };
  ov->addWidget(kvgSijo);
  pnlTreeOption->hide();
  v->addWidget(pnlTreeOption);

  VTree = Named(new QTreeView(box), "VTree");
  // The model has the view as its parent and is deleted with it.
  Model = new TStockTreeModel(VTree);
  VTree->setModel(Model);
  VTree->setHeaderHidden(true);
  VTree->setUniformRowHeights(true);
  VTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  VTree->setContextMenuPolicy(Qt::CustomContextMenu);
  VTree->setMouseTracking(true);
  // Both filters are needed: mouse events arrive at the viewport, key events at the view itself.
  VTree->viewport()->installEventFilter(this);
  VTree->installEventFilter(this);
  v->addWidget(VTree, 1);

  // The count panel of the Top selections.
  pnlTopCnt = Named(new QWidget(box), "pnlTopCnt");
  auto* tl = new QHBoxLayout(pnlTopCnt);
  tl->setContentsMargins(0, 0, 0, 0);
  tl->addWidget(new QLabel(QStringLiteral("銘柄Top選択"), pnlTopCnt));
  TopCntE = Named(new QLineEdit(pnlTopCnt), "TopCntE");
  tl->addWidget(TopCntE);
  pnlTopCnt->hide();
  v->addWidget(pnlTopCnt);

  // The detail panel.
  auto* detail = Named(new QWidget(box), "pnlCdDetail");
  auto* dg = new QGridLayout(detail);
  dg->setContentsMargins(0, 0, 0, 0);
  SjL = Named(new QLabel(detail), "SjL");
  GsL = Named(new QLabel(detail), "GsL");
  N225L = Named(new QLabel(detail), "N225L");
  JPX4L = Named(new QLabel(detail), "JPX4L");
  TpxL = Named(new QLabel(detail), "TpxL");
  chkDust = Named(new QCheckBox(QStringLiteral("ごみ箱"), detail), "chkDust");
  chkDust->setToolTip(QStringLiteral("チェックすると表示しない(株価読込とスクリーニングしない)"));
  TxtM = Named(new TKvMemo(detail), "TxtM");
  TxtM->setMaximumHeight(60);
  dg->addWidget(SjL, 0, 0);
  dg->addWidget(GsL, 0, 1);
  dg->addWidget(TpxL, 0, 2);
  dg->addWidget(N225L, 1, 0);
  dg->addWidget(JPX4L, 1, 1);
  dg->addWidget(chkDust, 1, 2);
  dg->addWidget(TxtM, 2, 0, 1, 3);
  v->addWidget(detail);
  ClearCdPanel();

  // The list goes in second place when the panel already has something in its layout, otherwise
  // first. The stretch of 1 lets it take the spare height.
  outer->insertWidget(outer->count() > 0 ? 1 : 0, box, 1);

  // Signals: a user's change comes with a Sender; the shows of stored
  // settings run under FUpdating.
  connect(cmbSijo, &QComboBox::activated, this, [this] { cmbSijoSelect_(true); });
  connect(cmbSjAndOr, &QComboBox::activated, this, [this] { cmbSjAndOrSelect_(true); });
  connect(chkKnSjOp, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Unlike activated, itemChanged also fires when code sets a check mark. Without the guard,
    // loading a preset would store half-changed marks and rebuild once per altered item.
    if (!FUpdating) chkKnSjOpClickCheck(chkKnSjOp->row(item));
  });
  grbTree->OnChange = [this](TGrpButton&, const QString& g) { grbTreeChange(true, g); };
  grbTree->OnChangeHint = [this](TGrpButton&, int i, QString& hint) { hint = GrpHint(i); };
  connect(btnMarkAll, &QToolButton::clicked, this, &TMainTree::btnMarkAllClick);
  for (int i = 0; i < 4; ++i)
    connect(rdoTreeDsp[size_t(i)], &QRadioButton::clicked, this, [this, i] { TreeDspClick(i, true); });
  connect(btnTreeFull, &QToolButton::clicked, this, [this] { btnTreeFullClick(true); });
  connect(btnTreeOption, &QToolButton::toggled, pnlTreeOption, &QWidget::setVisible);
  // Wires one filter box. The apply function stores the new value and returns true to ask for a
  // rebuild, or returns false to refuse the click. Undoing a refused click with setChecked sends
  // no clicked signal, so the handler does not run again.
  const auto option = [this](QCheckBox* box, auto apply) {
    connect(box, &QCheckBox::clicked, this, [this, box, apply](bool on) {
      if (FUpdating) return;
      if (apply(on))
        CdsCdToVTree();
      else
        box->setChecked(!on);  // an ignored click leaves the box as it was
    });
  };
  option(chkTreeCodeDsp, [this](bool on) {
    // During start-up the click is refused before the setting is touched, so the box goes back to
    // its former state and no rebuild begins.
    if (Host.Starting()) return false;
    TreeCodeDsp = on;
    return true;
  });
  option(chkScrTaishaku, [](bool on) {
    ScrTaishaku = on;
    return true;
  });
  option(chkTreeGsDsp, [](bool on) {
    TreeGsDsp = on;
    return true;
  });
  option(chkTreeMinM, [this](bool on) {
    if (Host.Starting()) return false;
    TreeMinM = on;
    return true;
  });
  // The choice affects how the combo box opens and not the contents of the tree, so it is stored
  // and passed on without a rebuild.
  connect(chkCmbSijoAuto, &QCheckBox::clicked, this, [this](bool on) {
    CmbSijoAuto = on;
    cmbSijo->AutoMouseDrop = on;
  });
  connect(chkChartToTree, &QCheckBox::clicked, this, [](bool on) { ChartToTree = on; });
  connect(TreeMinME, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    const int v = TreeMinME->text().toInt(&ok);
    // editingFinished also comes when the field merely loses the focus. Unreadable text, such as
    // an empty field, leaves the stored amount alone, and an unchanged amount costs no rebuild.
    if (!ok || v == TreeMinMony) return;
    TreeMinMony = v;
    // With the filter off the new amount is just stored; it takes effect at the rebuild that
    // follows switching the filter on.
    if (TreeMinM) CdsCdToVTree();
  });
  connect(TopCntE, &QLineEdit::editingFinished, this, [this] { TopCntEntered(TopCntE->text()); });
  connect(chkDust, &QCheckBox::clicked, this, &TMainTree::chkDustClick);
  connect(TxtM, &QPlainTextEdit::textChanged, this, &TMainTree::TxtMChange);
  // setModel gives the view a new selection model, so this connection has to come after it.
  // Setting another model later would leave the handler attached to the old selection.
  connect(VTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TMainTree::VTreeSelectionChanged);
  connect(VTree->verticalScrollBar(), &QScrollBar::valueChanged, this, &TMainTree::VTreeScroll);
  connect(VTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The work group menu is a submenu of popTree, so its captions and check marks are brought up
    // to date before the parent opens.
    UpdateWorkGroupActions();
    popTree->popup(VTree->viewport()->mapToGlobal(at));
  });
}

void TMainTree::CreateActions() {
  auto* orderMenu = Named(new QMenu(btnTreeOrder), "popColumnGyosh");
  // A QActionGroup is exclusive by default: checking one order unchecks the previous one, which is
  // why the code elsewhere sets just the current action.
  auto* orders = new QActionGroup(this);
  for (int i = 0; i < 4; ++i) {
    QAction* a = orderMenu->addAction(QString::fromUtf8(OrderCaptions[i]));
    a->setObjectName(QStringLiteral("actColumnGyosh%1").arg(i));
    a->setCheckable(true);
    a->setData(i);
    orders->addAction(a);
    actColumnGyosh[size_t(i)] = a;
    connect(a, &QAction::triggered, this, [this, i] { SetOrder(i); });
  }
  // Opening the order menu shows the current order and closes the tool
  // bar's input panels, which would otherwise float over it.
  connect(orderMenu, &QMenu::aboutToShow, this, [this] {
    actColumnGyosh[size_t(std::clamp(ColumnGyosh, 0, 3))]->setChecked(true);
    Host.HideInputPanels();
  });
  btnTreeOrder->setMenu(orderMenu);
  btnTreeOrder->setText(QStringLiteral("順"));

  popWG = Named(new QMenu(VTree), "popWG");
  actAddWG = Named(popWG->addAction(QStringLiteral("ＷＧ登録(&W)")), "actAddWG");
  connect(actAddWG, &QAction::triggered, this, &TMainTree::actAddWGExecute);
  popWG->addSeparator();
  static const char* const wgCaps[10] = {
      "ＷＧ１を表示(&1)", "ＷＧ２を表示(&2)", "ＷＧ３を表示(&3)", "ＷＧ４を表示(&4)", "ＷＧ５を表示(&5)",
      "ＷＧ６を表示(&6)", "ＷＧ７を表示(&7)", "ＷＧ８を表示(&8)", "ＷＧ９を表示(&9)", "ＷＧ１０を表示(&A)"};
  for (int n = 1; n <= 10; ++n) {
    QAction* a = popWG->addAction(QString::fromUtf8(wgCaps[n - 1]));
    a->setObjectName(QStringLiteral("actWG%1").arg(n));
    a->setCheckable(true);
    // The array index is the work group number, 1 to 10. Slot 0 is filled below with the action
    // that leaves the work group.
    actWG[size_t(n)] = a;
    connect(a, &QAction::triggered, this, [this, n] { ShowWorkGroup(n); });
  }
  popWG->addSeparator();
  actWG[0] = Named(popWG->addAction(QStringLiteral("ＷＧクリア(&X)")), "actWG0");
  connect(actWG[0], &QAction::triggered, this, [this] { ShowWorkGroup(0); });
  connect(popWG, &QMenu::aboutToShow, this, &TMainTree::UpdateWorkGroupActions);

  popTree = Named(new QMenu(VTree), "popTree");
  actFullExpand = Named(popTree->addAction(QStringLiteral("すべて開く(&O)")), "actFullExpand");
  actFullCollapse = Named(popTree->addAction(QStringLiteral("すべて閉じる(&C)")), "actFullCollapse");
  connect(actFullExpand, &QAction::triggered, this, [this] {
    // The focused node (else the top one) stays on top.
    int top = Model->NodeOf(VTree->currentIndex());
    // A negative node means no focus, and TopNode then stands in; if that is negative too, the
    // scrolling is skipped. The node is determined before ExpandAll because opening folders shifts
    // the rows in view.
    if (top < 0) top = TopNode();
    ExpandAll(true);
    if (top >= 0) VTree->scrollTo(Model->IndexOf(top), QAbstractItemView::PositionAtTop);
  });
  connect(actFullCollapse, &QAction::triggered, this, [this] { ExpandAll(false); });
  popTree->addSeparator();
  QMenu* top = Named(popTree->addMenu(QStringLiteral("銘柄Top選択(&T)")), "popTop");
  for (int n : {10, 20, 30, 40, 50, 100, 200, 300, 400, 500}) {
    QAction* a = top->addAction(QStringLiteral("Top%1を選択").arg(n));
    a->setObjectName(QStringLiteral("actTop%1").arg(n));
    connect(a, &QAction::triggered, this, [this, n] { SelectTop(n); });
  }
  QAction* topCnt = Named(top->addAction(QString()), "actTopCnt");
  connect(topCnt, &QAction::triggered, this, [this] { SelectTop(TreeTopCnt); });
  top->addSeparator();
  for (int n : {3, 5, 10}) {
    QAction* a = top->addAction(QStringLiteral("業種Top%1を選択").arg(n));
    a->setObjectName(QStringLiteral("actGTop%1").arg(n));
    connect(a, &QAction::triggered, this, [this, n] { SelectFolderTop(n); });
  }
  QAction* gTopCnt = Named(top->addAction(QString()), "actGTopCnt");
  connect(gTopCnt, &QAction::triggered, this, [this] { SelectFolderTop(TreeGTopCnt); });
  QAction* topSet = Named(top->addAction(QStringLiteral("　　〃　　設定(&S)")), "actTopSet");
  connect(topSet, &QAction::triggered, this, [this] {
    // Orders 2 and 3 are the industry trees and have a count per folder; orders 0 and 1 have one
    // count for the whole list. The field starts with the count that fits the order of the present
    // tree.
    TopCntE->setText(QString::number(Tree().Order >= 2 ? TreeGTopCnt : TreeTopCnt));
    pnlTopCnt->show();
    TopCntE->setFocus();
    TopCntE->selectAll();
  });
  // Both counts can change after the menu was made, so their captions are written anew at each
  // opening. The actions likewise read the counts when triggered.
  connect(top, &QMenu::aboutToShow, this, [topCnt, gTopCnt] {
    topCnt->setText(QStringLiteral("任意Ｔｏｐ< %1 >を選択(&T)").arg(TreeTopCnt));
    gTopCnt->setText(QStringLiteral("任意Ｔｏｐ< %1 >を選択(&T)").arg(TreeGTopCnt));
  });
  actGyoMulti = Named(popTree->addAction(QStringLiteral("業種の全銘柄を選択(&A)")), "actGyoMulti");
  actGyoMultiU = Named(popTree->addAction(QStringLiteral("前の業種へ移動(&U)")), "actGyoMultiU");
  actGyoMultiD = Named(popTree->addAction(QStringLiteral("次の業種内へ移動(&D)")), "actGyoMultiD");
  connect(actGyoMulti, &QAction::triggered, this, &TMainTree::actGyoMultiExecute);
  connect(actGyoMultiU, &QAction::triggered, this, [this] { GyoMultiStep(-1); });
  connect(actGyoMultiD, &QAction::triggered, this, [this] { GyoMultiStep(+1); });
  connect(popTree, &QMenu::aboutToShow, this, [this] {
    // Moving between industries needs folders, which orders 0 and 1 do not have.
    for (QAction* a : {actGyoMulti, actGyoMultiU, actGyoMultiD}) a->setEnabled(Tree().Order >= 2);
  });
  actTop0 = Named(popTree->addAction(QStringLiteral("すべての選択解除(&0)")), "actTop0");
  connect(actTop0, &QAction::triggered, this, &TMainTree::ClearSelection);
  popTree->addSeparator();
  popTree->addMenu(popWG)->setText(QStringLiteral("ワークグループ(&W)"));
}

// Copies the stored settings into the controls without rebuilding. The two calls after FUpdating
// is cleared pass false, which limits them to showing values; cmbSijoSelect_ raises the flag again
// for its own part.
void TMainTree::ShowOptions() {
  FUpdating = true;
  FillSijoPresets();
  chkTreeCodeDsp->setChecked(TreeCodeDsp);
  chkScrTaishaku->setChecked(ScrTaishaku);
  chkTreeGsDsp->setChecked(TreeGsDsp);
  chkTreeMinM->setChecked(TreeMinM);
  TreeMinME->setText(QString::number(TreeMinMony));
  chkCmbSijoAuto->setChecked(CmbSijoAuto);
  cmbSijo->AutoMouseDrop = CmbSijoAuto;
  chkChartToTree->setChecked(ChartToTree);
  // An order outside 0..3 is shown as 0 and not as the nearest valid one, matching the choice
  // CdsCdToVTree makes when it reads the rows. A stored 7 therefore gives the industry code order.
  const int order = ColumnGyosh >= 0 && ColumnGyosh <= 3 ? ColumnGyosh : 0;
  actColumnGyosh[size_t(order)]->setChecked(true);
  ColumnGyoshL->setText(QString::fromUtf8(OrderLabels[order]));
  FUpdating = false;
  TreeDspClick(TreeDsp, false);
  cmbSijoSelect_(false);
  WGL->setText(FWorkGroups.LabelText());
  WGL->setStyleSheet(QStringLiteral("color: %1").arg(FWorkGroups.LabelColor().name()));
}

// ------------------------------------------------------------------ rebuild

bool TMainTree::CdsCdToVTree() {
  // The settings file is read after the controls were made: the first
  // rebuild shows what it holds.
  if (!FOptionsShown) {
    // The flag is set first, so the options are loaded once, even if something called from
    // ShowOptions should lead back here.
    FOptionsShown = true;
    ShowOptions();
  }
  int preset = MainWindowSettings().SijoIndex();
  if (preset < 0 || preset > 9) {
    preset = 0;
    // The correction is also stored, so code that reads the preset later in this rebuild sees 0 as
    // well.
    MainWindowSettings().SetSijoIndex(0);
  }
  // The timers are off during the rebuild and back as they were: a rebuild
  // inside a modal tool or during the start-up does not switch them on.
  const bool timersOn = Host.TimersEnabled();
  Host.EnableTimers(false);
  // While this is set, SetOrder refuses a new order. It is cleared near the end, after the list
  // and the pages have been brought up to date.
  FBuilding = true;
  // The answer is taken once and used both for clearing the groups and for choosing the tree's
  // contents, so the two steps cannot disagree within one rebuild.
  const bool workGroup = FWorkGroups.Active();
  bool ok = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString code;
  try {
    if (!workGroup) FWorkGroups.ClearAll();
    WGL->setText(FWorkGroups.LabelText());
    WGL->setStyleSheet(QStringLiteral("color: %1").arg(FWorkGroups.LabelColor().name()));
    // The picks belong to the old tree and are dropped before the new one is built.
    FSelList.clear();
    std::vector<TTreeRow> rows;
    const int order = ColumnGyosh >= 0 && ColumnGyosh <= 3 ? ColumnGyosh : 0;
    // With no open master the rows stay empty and an empty tree is built, so the view does not
    // keep showing stocks from before.
    if (LibDmF && LibDmF->cdsCd->Active()) rows = ReadTreeRows(*LibDmF->cdsCd, order);
    // A work group is passed only while one is active; a null pointer makes the preset alone
    // decide.
    TTreeSettings s = TreeSettingsFromGlobals(preset, workGroup ? FWorkGroups.Group(FWorkGroups.No()) : nullptr);
    s.ThumbCd = PageCds[0];
    // Until a stock is picked the chart page's slot is the stored chart code.
    if (PageCds[1].isEmpty()) PageCds[1] = ChartCd;
    s.ChartCd = PageCds[1];
    auto tree = BuildStockTree(std::move(rows), s);
    Model->SetTree(tree);
    // Orders 0 and 1 are plain lists, so the space for folder marks at the root is shown from
    // order 2 on.
    VTree->setRootIsDecorated(tree->Order >= 2);
    // An empty name means the tree supplied none for that page, and the name already held is kept.
    if (!tree->ThumbNam.isEmpty()) PageNams[0] = tree->ThumbNam;
    if (!tree->ChartNam.isEmpty()) PageNams[1] = tree->ChartNam;
    ok = true;
  } catch (const std::exception& e) {
    // The failing record is not known directly; the code at the master's current position is
    // reported as the best hint. The open check is repeated because the failure may have happened
    // with the master closed.
    if (LibDmF && LibDmF->cdsCd->Active())
      if (const TField* f = LibDmF->cdsCd->FindField(CdFieldName(TCdField::Cd))) code = f->AsString();
    ReportError(this, ExceptionMessage(e), QStringLiteral("TMainF.CdsCdToVTree"), code);
  }
  // The closing steps run also after a failure.
  ClearColumnSort();
  TreeSortMode = 0;
  // A false argument puts the remembered folder state onto the new tree instead of advancing it,
  // so a rebuild does not act like a press of the button.
  btnTreeFullClick(false);
  VTreeCntL->setText(FormatFloat(QStringLiteral(",0"), Tree().Count));
  QApplication::restoreOverrideCursor();
  // The first visible code is noted before ThumbReDsp and scrolled to afterwards, so the redraw of
  // the thumbnails does not cost the user the place in the list. An empty code means there is
  // nothing to restore.
  const QString top = TreeTopCd();
  Host.ThumbReDsp();
  if (!top.isEmpty()) TreeTopToCd(top);
  UpdateCdPosFlags();
  ShowPageCd(Host.PageNo());
  if (timersOn) Host.EnableTimers(true);
  FBuilding = false;
  // Runs with FBuilding already cleared and the timers restored, so a callback that changes the
  // order is not turned away by SetOrder.
  if (OnRebuilt) OnRebuilt();
  return ok;
}

// Collects what the different modes may need into one source and leaves the choice to
// CdNamsOfMode. An unknown mode shows a message and returns false.
bool TMainTree::CdNams(int mode, TCdNams& list) {
  TCdNamsSource source;
  // The source holds a pointer to the current tree, so it is good for this call and must not be
  // kept across a rebuild.
  source.Tree = &Tree();
  source.KindList5 = FKindList5;
  source.ChkList = FChkList;
  // The chart page's stock: the one the tree loaded, else the one the page
  // was given at the start (its reads take it before any pick in the tree).
  source.ChartCd = Host.ChartWindowCd();
  if (source.ChartCd.isEmpty()) source.ChartCd = ChartPageLink().Cd();
  source.ChartNam = GetCdNam(source.ChartCd);
  source.FirstGrpIdxNam = GetCdNam(Tree().FirstGrpIdxCd);
  if (CdNamsOfMode(mode, source, list)) return true;
  ShowMessage(QStringLiteral("TMainF.CdNams((), Mode:Error"));
  return false;
}

// Convenience form for callers that need no success flag: a bad mode still shows its message, and
// the list comes back as the other overload left it.
TCdNams TMainTree::CdNams(int mode) {
  TCdNams list;
  CdNams(mode, list);
  return list;
}

int TMainTree::TreeCdIndex(const QString& code) const { return CdIndexOf(Tree().TreeList, code); }

// ------------------------------------------------------------------ presets

int TMainTree::SijoIndex() const { return MainWindowSettings().SijoIndex(); }

void TMainTree::FillSijoPresets() {
  // Remembered first, because clearing the combo box loses its current index.
  const int keep = std::clamp(SijoIndex(), 0, 9);
  // The former value is put back at the end instead of false, since ShowOptions calls this while
  // its own update is still running.
  const bool updating = FUpdating;
  FUpdating = true;
  cmbSijo->clear();
  for (int i = 0; i < TreeSijoCount; ++i) {
    // Presets 0 and 1 ignore stored captions; the others fall back to the default when theirs is
    // empty. Erasing a name in the grid therefore brings the default name back.
    QString cap = i < 2 || TreeSjCaps[size_t(i)].isEmpty() ? DefaultSjCap(i) : TreeSjCaps[size_t(i)];
    cmbSijo->addItem(cap);
  }
  cmbSijo->setCurrentIndex(keep);
  for (int i = 0; i < TreeSijoCount; ++i) {
    kvgSijo->SetCellByName(QStringLiteral("Nam"), i + 1, cmbSijo->itemText(i));
    // The captions of the read and screening presets are fixed.
    if (i < 2) {
      kvgSijo->SetCellFlagA(1, i + 1, true);
      kvgSijo->SetCellColorA(1, i + 1, kvgSijo->palette().color(QPalette::ToolTipBase));
    }
  }
  FUpdating = updating;
}

void TMainTree::kvgSijoSelectCellEx(int rowEx, const QString& text) {
  const int preset = rowEx - 1;
  // The title row gives preset -1 and rows 1 and 2 give the fixed presets 0 and 1, all of which
  // are ignored. The first editable row is 3, for preset 2.
  if (preset < 2 || preset >= TreeSijoCount) return;
  TreeSjCaps[size_t(preset)] = text.left(18);
  FillSijoPresets();
}

void TMainTree::kvgSijoButtonClick(int rowEx) {
  const int preset = rowEx - 1;
  if (preset < 0 || preset >= TreeSijoCount) return;
  // The two fixed presets have nothing to reset, so a press in their rows just refreshes the
  // captions.
  if (preset >= 2) TreeSjCaps[size_t(preset)] = DefaultSjCap(preset);
  FillSijoPresets();
}

// Takes the preset from the combo box when the user chose it, or from the settings otherwise, and
// loads its markets, groups, AND/OR mode and saved order flag into the controls. Only a user's
// choice leads to a rebuild.
void TMainTree::cmbSijoSelect_(bool bySender) {
  if (bySender)
    MainWindowSettings().SetSijoIndex(cmbSijo->currentIndex());
  else
    cmbSijo->setCurrentIndex(std::clamp(SijoIndex(), 0, 9));
  const int n = std::clamp(SijoIndex(), 0, 9);
  // Raised around the whole loading, so SetSijoChecks does not rebuild with the new markets while
  // groups and mode still belong to the old preset. One rebuild follows at the end.
  FUpdating = true;
  SetSijoChecks(TreeSijos[size_t(n)]);
  grbTree->SetChecked(TreeSjGroups[size_t(n)]);
  cmbSjAndOr->setCurrentIndex(std::clamp(TreeSjAndOr[size_t(n)], 0, 4));
  chkTreeSjJun->setChecked(TreeSjJuns[size_t(n)]);
  FUpdating = false;
  if (bySender) {
    // The work group is left before the rebuild; otherwise the tree would go on showing that group
    // in place of the chosen preset.
    FWorkGroups.SetNo(0);
    CdsCdToVTree();
  }
}

void TMainTree::SetSijoChecks(const QString& codes) {
  QString now;
  GetSijoItem(*chkKnSjOp, now);
  // Equal marks need neither an update nor a rebuild. An empty string is excluded from this
  // shortcut and is always handed to SetSijoItem.
  if (!codes.isEmpty() && codes == now) return;
  const bool updating = FUpdating;
  FUpdating = true;
  SetSijoItem(*chkKnSjOp, codes);
  FUpdating = updating;
  // By now the caller's value of FUpdating is back: a call made within a larger update leaves the
  // rebuild to its caller, while a call standing alone rebuilds here.
  if (!FUpdating) CdsCdToVTree();
}

void TMainTree::chkKnSjOpClickCheck(int row) {
  if (row < 0 || row >= KnSjOpCount || GetKnSjOpKn(row).isEmpty()) return;  // a heading
  QString codes;
  GetSijoItem(*chkKnSjOp, codes);
  // The whole set of checked markets is stored again, not just the row clicked, so the setting
  // matches the list whichever way the item changed.
  TreeSijos[size_t(std::clamp(SijoIndex(), 0, 9))] = codes;
  CdsCdToVTree();
}

void TMainTree::grbTreeChange(bool bySender, const QString& group) {
  if (!bySender) {
    grbTree->SetChecked(group);
    return;
  }
  FWorkGroups.SetNo(0);
  // Stored before the rebuild, which reads the groups from the settings and not from the button
  // strip.
  TreeSjGroups[size_t(std::clamp(SijoIndex(), 0, 9))] = grbTree->GetChecked();
  CdsCdToVTree();
  // On the chart pages a group of one stock shows it at once.
  const int page = Host.PageNo();
  // TreeList is the list just rebuilt. The comparison with the chart window's code avoids loading
  // a stock that is already on display.
  if ((page == 1 || page == 2) && Tree().TreeList.size() == 1 && Tree().TreeList[0].Code != Host.ChartWindowCd())
    SelectCd(Tree().TreeList[0].Code, false);
}

void TMainTree::btnMarkAllClick() {
  // If no group is checked all become checked; if even one is checked all are cleared. With groups
  // 2 and 5 on, the first press clears them and a second one selects everything.
  grbTree->SetAllChecked(grbTree->GetChecked().isEmpty());
  grbTree->SetChecked(grbTree->GetChecked());
  grbTreeChange(true, grbTree->GetChecked());
}

QString TMainTree::GrpHint(int no) const {
  // The range test keeps numbers outside 1..GrpCount away from GrpTitle. Such a number, like a
  // group without a title, falls back to its long label after the colon.
  const QString title = no >= 1 && no <= GrpCount ? GrpTitle[size_t(no)] : QString();
  return GrpLabel(no, false, expEx80) + QStringLiteral("：") + (title.isEmpty() ? GrpLabel(no, true, expEx80) : title);
}

void TMainTree::cmbSjAndOrSelect_(bool bySender) {
  const int n = std::clamp(SijoIndex(), 0, 9);
  if (!bySender) {
    cmbSjAndOr->setCurrentIndex(std::clamp(TreeSjAndOr[size_t(n)], 0, 4));
    return;
  }
  // The index goes into the current preset's own slot, so switching presets brings back the mode
  // each was left with.
  TreeSjAndOr[size_t(n)] = cmbSjAndOr->currentIndex();
  CdsCdToVTree();
}

// With bySender false the mode argument is ignored and the stored TreeDsp is shown; a stored value
// outside 0..3 leaves the buttons as they are. A user's choice is stored, leaves the work group
// and rebuilds.
void TMainTree::TreeDspClick(int mode, bool bySender) {
  if (!bySender) {
    if (TreeDsp >= 0 && TreeDsp < 4) rdoTreeDsp[size_t(TreeDsp)]->setChecked(true);
    return;
  }
  TreeDsp = mode;
  rdoTreeDsp[size_t(std::clamp(mode, 0, 3))]->setChecked(true);
  FWorkGroups.SetNo(0);
  CdsCdToVTree();
}

void TMainTree::SetOrder(int order) {
  if (FBuilding) {
    // Not while the tree is being built: the menu shows the order in force.
    actColumnGyosh[size_t(std::clamp(ColumnGyosh, 0, 3))]->setChecked(true);
    return;
  }
  // Clamped before it is used, since the next two lines index four-element arrays with it.
  ColumnGyosh = std::clamp(order, 0, 3);
  actColumnGyosh[size_t(ColumnGyosh)]->setChecked(true);
  ColumnGyoshL->setText(QString::fromUtf8(OrderLabels[ColumnGyosh]));
  CdsCdToVTree();
}

// ------------------------------------------------------------------ work groups

void TMainTree::actAddWGExecute() {
  // Add returning false is taken as nothing added, and the tree is left alone. Otherwise the
  // rebuild also empties FSelList, so the same picks are not added again with the next command.
  if (!FWorkGroups.Add(FSelList)) return;
  CdsCdToVTree();
}

// Number 0 stands for no work group, so the same method serves the clear command and brings back
// the preset's list.
void TMainTree::ShowWorkGroup(int no) {
  FWorkGroups.SetNo(no);
  CdsCdToVTree();
}

void TMainTree::UpdateWorkGroupActions() {
  for (int n = 1; n <= 10; ++n) {
    QAction* a = actWG[size_t(n)];
    // The new caption is derived from the present one, so the action's text is input as well as
    // output here.
    a->setText(FWorkGroups.ActionCaption(n, a->text()));
    a->setEnabled(FWorkGroups.CodeCount(n) > 0);
    // Number 0 matches none of the ten, so all of them lose their mark when no work group is
    // shown.
    a->setChecked(FWorkGroups.No() == n);
  }
}

// ------------------------------------------------------------------ expand

void TMainTree::ExpandAll(bool open) {
  if (open)
    VTree->expandAll();
  else
    VTree->collapseAll();
}

// TreeExpandStep works out the next state from the order, the stored state and whether this was a
// real press. Both results are stored before the view is changed, so the next press or rebuild
// continues from them.
void TMainTree::btnTreeFullClick(bool click) {
  const TTreeExpandStep step = TreeExpandStep(Tree().Order, click, TreeExpand, ColumnNkExp, FWorkGroups.Active());
  TreeExpand = step.TreeExpand;
  ColumnNkExp = step.NkExp;
  switch (step.Act) {
    case TTreeExpandAct::None:
      break;
    case TTreeExpandAct::CollapseAll:
      ExpandAll(false);
      btnTreeFull->setText(QStringLiteral("＋"));
      break;
    case TTreeExpandAct::ExpandAll:
      ExpandAll(true);
      btnTreeFull->setText(QStringLiteral("－"));
      break;
    case TTreeExpandAct::TopFoldersOnly:
      // Closing everything first guarantees that folders below the top level are shut, as
      // expanding a top row does not touch the state of those beneath it.
      ExpandAll(false);
      for (int i = 0; i < Model->rowCount(); ++i) VTree->expand(Model->index(i, 0));
      if (Model->rowCount() > 0) VTree->scrollTo(Model->index(0, 0), QAbstractItemView::PositionAtTop);
      btnTreeFull->setText(QStringLiteral("±"));
      break;
  }
  btnTreeFull->setEnabled(Tree().Order >= 2);
}

// ------------------------------------------------------------------ groups and dust

QString TMainTree::GetCdGrp(const QString& code) const {
  // FindCd_ places cdsCd_ on the stock's record, and the field is then read from there. An empty
  // result means an unknown code as well as a stock with no groups.
  if (!LibDmF || !FindCd_(code)) return QString();
  return FieldText(*LibDmF->cdsCd_, CdFieldName(TCdField::Grp));
}

void TMainTree::SetCdGrp(const QString& code, const QString& grp) {
  if (!LibDmF || !FindCd_(code)) return;
  TClientDataSet& cds = *LibDmF->cdsCd_;
  // The old groups have to be read before Edit and Post replace them, since the choice between
  // rebuild and reselect depends on both values.
  const QString old = FieldText(cds, CdFieldName(TCdField::Grp));
  cds.Edit();
  cds.FieldByName(CdFieldName(TCdField::Grp))->SetAsString(grp);
  cds.Post();
  // Only the minute group changes the lists the tree builds.
  const auto minute = [](const QString& g) { return g.contains(GrpMinuteChar, Qt::CaseInsensitive); };
  // A rebuild follows only when the minute group was added or taken away. Changing a stock from
  // group 1 to group 2 leaves that answer the same on both sides, so ReSelectTree is enough.
  if (minute(old) != minute(grp))
    CdsCdToVTree();
  else
    ReSelectTree();
}

void TMainTree::chkDustClick() {
  if (!LibDmF) return;
  FSelList.clear();
  const QString dust = chkDust->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  const QString dustField = CdFieldName(TCdField::Dust);
  // The new state goes to all selected stocks, not just the one in the detail panel. A code not
  // found in the master is skipped and the rest are still written.
  for (const QString& code : SelectedCodes()) {
    if (!FindCd_(code)) continue;
    TClientDataSet& cds = *LibDmF->cdsCd_;
    cds.Edit();
    cds.FieldByName(dustField)->SetAsString(dust);
    // Each stock is posted on its own. The handler calls no rebuild itself, so the tree is not
    // rebuilt once per selected stock.
    cds.Post();
  }
}
