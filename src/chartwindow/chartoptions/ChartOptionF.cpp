/*
 * Builds the chart option dialog and moves values between its controls and Work, the dialog's
 * working copy of the settings. Showing the dialog loads Work and fills the controls from it.
 * Changes to fields, boxes and combos are written to Work for the selected chart style as they
 * happen, while mode names stay in the grid until ReadNames collects them. btnUpdateClick
 * validates, reads the names and hands everything to the host through Work.Apply. FLoading is set
 * while code fills the controls, so that their signals do not write back into Work.
 */
#include "chartwindow/chartoptions/ChartOptionF.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/chartoptions/ChartOptionBoxes.h"
#include "components/Dialogs.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// The width edit that sits beside a box of the first page.
const char* ChartOptWidthEditOf(const char* box) {
  // A table is needed because the edit's name does not always follow from the box's: chkSinne goes
  // with chkSinAsWE, not with chkSinneWE.
  static const std::pair<const char*, const char*> pairs[] = {
      {"chkPtCan", "chkPtCanWE"}, {"chkPtKDk", "chkPtKDkWE"}, {"chkSinne", "chkSinAsWE"}, {"chkRenko", "chkRenkoWE"},
      {"chkAnWt", "chkAnWtWE"},   {"chkPF", "chkPFWE"},       {"chkKaDk", "chkKaDkWE"},   {"chkKagi", "chkKagiWE"}};
  for (const auto& [b, e] : pairs)
    if (qstrcmp(b, box) == 0) return e;
  // Null tells BuildIndexPage to place the box without an edit.
  return nullptr;
}

// The comparison is case-sensitive. MakeEdit uses the result as an index without testing for -1,
// so a name passed on to it must exist in ChartOptionEdits().
int ChartOptEditIndex(const char* name) {
  const auto& edits = ChartOptionEdits();
  for (int i = 0; i < ChartOptionEditCount; ++i)
    if (qstrcmp(edits[size_t(i)].Name, name) == 0) return i;
  return -1;
}

QLabel* ChartOptLabel(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

TKvChartOpF::TKvChartOpF(TChartStyle style, TChartOptionHost& host, QWidget* parent) : QDialog(parent), Host(host) {
  setObjectName(QStringLiteral("KvChartOpF"));
  setWindowTitle(QStringLiteral(" チャート・オプション設定"));
  setWindowFlag(Qt::Tool, true);
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setProperty("Tag", 10);
  // A style outside chtFun to chtMon becomes the daily one, which keeps CurStyle - 1 below a valid
  // button id.
  Work.CurStyle = style >= chtFun && style <= chtMon ? style : chtDay;
  // Sized before the pages are built, because MakeEdit stores each edit at its fixed index.
  Edits.resize(ChartOptionEditCount, nullptr);

  auto* root = new QVBoxLayout(this);
  auto* styleBox = new QGroupBox(QStringLiteral("チャート種別"), this);
  auto* styleRow = new QHBoxLayout(styleBox);
  rdgStyle = new QButtonGroup(this);
  rdgStyle->setObjectName(QStringLiteral("rdgStyle"));
  const char* styles[] = {"分足", "日足", "週足", "月足"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(styles[i]), styleBox);
    // The button id is the style value minus 1, so 週足 has id 2 for style 3. rdgStyleClick adds the
    // 1 back.
    rdgStyle->addButton(r, i);
    styleRow->addWidget(r);
  }
  styleRow->addStretch(1);
  rdgStyle->button(Work.CurStyle - 1)->setChecked(true);
  // idClicked is sent for the user's clicks and not for setChecked, so selecting the first style
  // above starts no refill while the pages do not exist yet.
  connect(rdgStyle, &QButtonGroup::idClicked, this, [this](int) { rdgStyleClick(); });
  root->addWidget(styleBox);

  pgcOption = new QTabWidget(this);
  pgcOption->setObjectName(QStringLiteral("pgcOption"));
  // The order of the tabs matters: btnDefClick passes the tab index to Work.Defaults and treats
  // index 2 as the names page.
  pgcOption->addTab(BuildIndexPage(), QStringLiteral(" 必須指標・表示幅 "));
  pgcOption->setTabToolTip(0, QStringLiteral("ここで指定した指標はスクリーニング後も強制的に表示する"));
  pgcOption->addTab(BuildEtcPage(), QStringLiteral(" 　余白・目盛位置・サムネイル　"));
  pgcOption->addTab(BuildNamesPage(), QStringLiteral(" ユーザ設定の名称・メモの行タイトル "));
  pgcOption->setCurrentIndex(0);
  root->addWidget(pgcOption, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto makeButton = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
    b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    if (hint) b->setToolTip(QString::fromUtf8(hint));
    // Without this, QDialog would let Enter in an edit field press one of these buttons.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  };
  makeButton(btnDef, "btnDef", "初期値", "表示しているタブ頁の、すべての設定を初期値へ戻す");
  makeButton(btnUpdate, "btnUpdate", "適用", "入力どおりに設定する(画面を閉じない)");
  makeButton(btnOk, "btnOk", "OK", "入力どおりに設定して画面を閉じる");
  makeButton(btnCancel, "btnCancel", "閉じる", nullptr);
  connect(btnDef, &QPushButton::clicked, this, [this] { btnDefClick(); });
  connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  // Closing this way skips Work.Apply. Settings already applied with 適用 or 初期値 stay applied.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  root->addLayout(buttons);
  resize(664, 689);
  ApplyFormColors(this, 10);
}

TKvChartOpF::~TKvChartOpF() = default;

// Builds the edit for one entry of ChartOptionEdits() and registers it under the same index. That
// index links the control to its range, its settings field and its validation. Each entry needs to
// be built once on one of the pages, because rdgStyleClick later fills all of Edits without a null
// test.
TKvMaskEdit* TKvChartOpF::MakeEdit(QWidget* parent, int index) {
  const TChartOptionEdit& def = ChartOptionEdits()[size_t(index)];
  auto* e = new TKvMaskEdit(parent);
  e->setObjectName(QLatin1String(def.Name));
  e->SetDataType(dtInteger);
  // 0 is a value of its own here (the default margin), shown as such.
  e->SetDispMask(QStringLiteral("0"));
  e->SetAlignment(Qt::AlignRight);
  e->SetButtonStyle(ebsUpDown);
  e->setFixedWidth(56);
  // These limits are for the up-down buttons. Typed text is checked against the entry's definition
  // in EditValidate.
  if (TKvUpDown* ud = e->UpDown()) {
    ud->Min_ = Currency(def.Min);
    ud->Max_ = Currency(def.Max);
    ud->Increment_ = Currency(def.Step);
  }
  // The lambda holds the index rather than the definition, so EditValidate can reach both the edit
  // and its settings field.
  e->OnValidate = [this, index](TKvMaskEdit&, bool& canNext, QString& errMsg) { EditValidate(index, canNext, errMsg); };
  e->setToolTip(ChartOptionRangeHint(def));
  Edits[size_t(index)] = e;
  return e;
}

// Lays out the boxes in table order. A box with NewRow opens a new row in its half, and the boxes
// after it are added to that row until the next one opens. RightHalf is read only when a row is
// opened, so followers go where their row start went.
QWidget* TKvChartOpF::BuildIndexPage() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("tbsIndex"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  auto* halves = new QHBoxLayout(page);
  halves->setContentsMargins(4, 4, 4, 4);
  std::array<QVBoxLayout*, 2> column{new QVBoxLayout, new QVBoxLayout};
  for (QVBoxLayout* c : column) {
    c->setSpacing(0);
    halves->addLayout(c, 1);
  }
  const auto& boxes = ChartOptionBoxes();
  Boxes.resize(ChartOptionBoxCount, nullptr);
  QHBoxLayout* row = nullptr;
  for (int i = 0; i < ChartOptionBoxCount; ++i) {
    const TChartOptionBox& b = boxes[size_t(i)];
    // The test for a missing row covers a table whose first box is not marked as a row start.
    if (b.NewRow || !row) {
      // The stretch at the end of a finished row keeps its boxes together at the left.
      if (row) row->addStretch(1);
      row = new QHBoxLayout;
      row->setSpacing(6);
      column[b.RightHalf ? 1 : 0]->addLayout(row);
    }
    auto* box = new QCheckBox(QString::fromUtf8(b.Caption), page);
    box->setObjectName(QLatin1String(b.Name));
    // clicked is not sent by setChecked, so filling the boxes from code does not come back here as
    // a user's choice.
    connect(box, &QCheckBox::clicked, this, [this, i] { chkChtClick(i); });
    Boxes[size_t(i)] = box;
    row->addWidget(box);
    if (const char* edit = ChartOptWidthEditOf(b.Name)) row->addWidget(MakeEdit(page, ChartOptEditIndex(edit)));
  }
  if (row) row->addStretch(1);
  auto* dn = new QHBoxLayout;
  dn->addWidget(ChartOptLabel("ローソク下指標の表示域％　　　　　　vs ローソク足", page));
  dn->addWidget(MakeEdit(page, ChartOptEditIndex("DnHeightE")));
  dn->addStretch(1);
  column[1]->addSpacing(8);
  column[1]->addLayout(dn);
  // Takes up the spare height below the rows, so the shorter half does not spread its rows apart.
  for (QVBoxLayout* c : column) c->addStretch(1);
  scroll->setWidget(page);
  return scroll;
}

// Builds the second page as a grid with caption, control and unit columns. The row counter r is
// shared by the line helper and the two check boxes, which span the three columns and advance it
// themselves.
QWidget* TKvChartOpF::BuildEtcPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tbsEtc"));
  auto* g = new QGridLayout(page);
  int r = 0;
  auto line = [&](const char* caption, QWidget* control, const char* unit = nullptr) {
    g->addWidget(ChartOptLabel(caption, page), r, 0);
    g->addWidget(control, r, 1);
    if (unit) g->addWidget(ChartOptLabel(unit, page), r, 2);
    ++r;
  };
  auto* margin = new QWidget(page);
  auto* m = new QHBoxLayout(margin);
  m->setContentsMargins(0, 0, 0, 0);
  m->addWidget(ChartOptLabel("ローソク足優先", margin));
  m->addWidget(MakeEdit(margin, ChartOptEditIndex("MarginVE")));
  m->addWidget(ChartOptLabel("指標優先 ... ローソク足の上下幅が小さくなります", margin));
  line("ローソク足の上下余白", margin);
  TKvMaskEdit* minH = MakeEdit(page, ChartOptEditIndex("CandleMinHE"));
  // The explanation goes in front of the range hint set by MakeEdit, so both are shown.
  minH->setToolTip(QStringLiteral("多くの下部指標を表示しても、最低限のローソク足描画範囲を守ります\n") +
                   minH->toolTip());
  line("ローソク足の最低高さ", minH, "％　(５０％：初期値、下部指標以外の表示域)");
  cmbCandleWdth = new QComboBox(page);
  cmbCandleWdth->setObjectName(QStringLiteral("cmbCandleWdth"));
  cmbCandleWdth->addItems({QStringLiteral("太目"), QStringLiteral("細目")});
  line("ローソク足の幅", cmbCandleWdth);
  line("ローソクの右余白 (ローソク数)", MakeEdit(page, ChartOptEditIndex("RMarginE")));
  line("一目均衡表の余白 (ローソク数)", MakeEdit(page, ChartOptEditIndex("IchiMarginE")));
  chkMinimum0 = new QCheckBox(QStringLiteral("株価の下限を０にする"), page);
  chkMinimum0->setObjectName(QStringLiteral("chkMinimum0"));
  chkMinimum0->setToolTip(QStringLiteral("目盛の下限を自動調整するか０にするかの指定"));
  g->addWidget(chkMinimum0, r++, 0, 1, 3);
  chkRightLine = new QCheckBox(QStringLiteral("右余白へ予想補助線を引く"), page);
  chkRightLine->setObjectName(QStringLiteral("chkRightLine"));
  chkRightLine->setToolTip(QStringLiteral("チャートの右余白へ、移動平均等の直線・曲線の予想補助線を引く"));
  g->addWidget(chkRightLine, r++, 0, 1, 3);
  cmbCandleAria = new QComboBox(page);
  cmbCandleAria->setObjectName(QStringLiteral("cmbCandleAria"));
  cmbCandleAria->addItems({QStringLiteral("連動しない"), QStringLiteral("マウス移動で、表示のみ連動する"),
                           QStringLiteral("マウス移動で、表示と動作を連動する")});
  line("[日足⇔週足][週足⇔月足]連動", cmbCandleAria);
  cmbThIdH = new QComboBox(page);
  cmbThIdH->setObjectName(QStringLiteral("cmbThIdH"));
  // The seven entries stand for ThIdH_ 1 to 7, so the standard height at index 3 is stored as 4.
  cmbThIdH->addItems({QStringLiteral("一番高くする"), QStringLiteral("高くする"), QStringLiteral("少し高くする"),
                      QStringLiteral("* 標準の高さ"), QStringLiteral("少し低くする"), QStringLiteral("低くする"),
                      QStringLiteral("一番低くする")});
  line("サムネイルの指標表示縦幅", cmbThIdH);
  line("サムネイル・チャートの右余白", MakeEdit(page, ChartOptEditIndex("ThRMarginE")), "ローソク数　(0：初期値)");
  g->setRowStretch(r, 1);
  g->setColumnStretch(3, 1);
  // Connected last on purpose. Filling an empty combo box moves its index from -1 to 0 and sends
  // currentIndexChanged, which would call chkMinimum0Click before the other controls it reads have
  // been created.
  connect(chkMinimum0, &QCheckBox::clicked, this, [this] { chkMinimum0Click(); });
  connect(chkRightLine, &QCheckBox::clicked, this, [this] { chkMinimum0Click(); });
  for (QComboBox* c : {cmbCandleWdth, cmbCandleAria, cmbThIdH})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { chkMinimum0Click(); });
  return page;
}

QWidget* TKvChartOpF::BuildNamesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tbcIniUserName"));
  auto* v = new QVBoxLayout(page);
  v->addWidget(
      ChartOptLabel("「[パターン予想]～[銘柄専用５]」は、自由に名称を付けられます。"
                    "ユーザ設定・銘柄専用には、あらかじめ決まった内容はありません。",
                    page));
  v->addWidget(
      ChartOptLabel("例えば、順張り用、逆張り用、短期用、長期用など。右のボタンで初期値の名称へ戻します。", page));
  kvgIniMode = new TKvGrid(page);
  kvgIniMode->setObjectName(QStringLiteral("kvgIniMode"));
  TKvGrid& g = *kvgIniMode;
  g.SetRowSplit(rsSingle);
  g.SetColCount(colCount);
  g.SetFixedCols(0);
  g.SetFixedRows(1);
  // Row 0 is the header, so mode m is on row m + 1. The grid functions below convert with this
  // offset.
  g.SetRowCount(1 + ChtSetCount);
  g.SetOptions(g.Options() | goEditing | goAlwaysShowEditor);
  struct TColDef {
    const char* Title;
    const char* Cell;
    int Width;
    TEditStyle Style;
  };
  // The entries must stand in the order of the column constants, because the loop below uses c for
  // both.
  const TColDef defs[colCount] = {{"初期値", "Def", 110, esReadOnly},
                                  {"サムネイル用「名称」", "Thumb", 110, esSimple},
                                  {"", "ThumbInit", 20, esButtonAL},
                                  {"チャート用「名称」", "Chart", 110, esSimple},
                                  {"", "ChartInit", 20, esButtonAL}};
  for (int c = 0; c < colCount; ++c) {
    TColumn& col = g.Columns(c);
    col.SetFxTitle(QString::fromUtf8(defs[c].Title));
    col.SetWidth(defs[c].Width);
    col.SetRaEditStyle(defs[c].Style);
    col.SetRaCellName(QString::fromUtf8(defs[c].Cell));
  }
  for (int c : {colThumb, colChart}) {
    g.Columns(c).SetRaImeMode(imHira);
    g.Columns(c).SetRaMaxLength(ModeNameBytes);
  }
  g.OnGetBtnText = [](QObject*, int, int, QString& text, QFont&) { text = QStringLiteral("↓"); };
  g.OnButtonClick = [this](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    kvgIniModeButtonClick(col, rowEx);
  };
  g.OnSelectCellEx = [this](QObject*, int col, int rowEx, TColumnState, const QString&, TCheckMode, QVariant& value,
                            bool&, QString&, int&, int&) { kvgIniModeSelectCell(col, rowEx, value); };
  g.setMinimumSize(420, 300);
  v->addWidget(kvgIniMode, 1);
  return page;
}

// Returns null for an unknown name. Callers here use the result directly, so they must pass names
// that exist.
TKvMaskEdit* TKvChartOpF::Edit(const char* name) const {
  const int i = ChartOptEditIndex(name);
  return i >= 0 ? Edits[size_t(i)] : nullptr;
}

// Unlike Edit, this ignores upper and lower case, as FindChartOptionBox does.
QCheckBox* TKvChartOpF::Box(const char* name) const {
  const int i = FindChartOptionBox(name);
  return i >= 0 ? Boxes[size_t(i)] : nullptr;
}

void TKvChartOpF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// Work is loaded first because both fill functions read from it. Changes that were not applied
// before the dialog was hidden are replaced here.
void TKvChartOpF::FormActivate() {
  Work.Load();
  FillNames();
  rdgStyleClick();
}

void TKvChartOpF::FillNames() {
  for (int m = 0; m < ChtSetCount; ++m) {
    const int rowEx = m + 1;
    kvgIniMode->SetCellA(colDef, rowEx, DefSimNames[size_t(m)]);
    if (ModeHasThumbName(m)) {
      kvgIniMode->SetCellA(colThumb, rowEx, Work.Names[0][size_t(m)]);
    } else {
      // The fixed text is only for display. ReadNames skips these cells, so it does not end up
      // stored as a name.
      kvgIniMode->SetCellA(colThumb, rowEx, NoThumbNameText());
      kvgIniMode->SetCellColorA(colThumb, rowEx, palette().color(QPalette::Button));
      kvgIniMode->SetCellColorA(colThumbInit, rowEx, palette().color(QPalette::Button));
    }
    kvgIniMode->SetCellA(colChart, rowEx, Work.Names[1][size_t(m)]);
    // The chart names of the first two modes are the program's own.
    if (!ModeTakesChartName(m)) kvgIniMode->SetCellColorA(colChart, rowEx, palette().color(QPalette::Button));
  }
}

// Only cells holding a name of their own are read, by the same two tests that FillNames uses.
// Names typed in the grid reach Work here and not at the moment of typing.
void TKvChartOpF::ReadNames() {
  for (int m = 0; m < ChtSetCount; ++m) {
    if (ModeHasThumbName(m)) Work.Names[0][size_t(m)] = kvgIniMode->GetCellA(colThumb, m + 1).toString();
    if (ModeTakesChartName(m)) Work.Names[1][size_t(m)] = kvgIniMode->GetCellA(colChart, m + 1).toString();
  }
}

// Fills the controls of the first two pages from Work for the selected style. Besides the user's
// click, it runs after loading, after defaults and after applying, whenever Work may differ from
// what is on screen.
void TKvChartOpF::rdgStyleClick() {
  const int id = rdgStyle->checkedId();
  // checkedId() is -1 when no button is checked; the clamp then selects the first style.
  Work.CurStyle = TChartStyle(std::clamp(id, 0, 3) + 1);
  // Setting a combo index sends currentIndexChanged. Without the flag, chkMinimum0Click would copy
  // controls still showing the previous style into the new style's settings.
  FLoading = true;
  const TStyleIni& st = Work.Cur();
  const auto& edits = ChartOptionEdits();
  // Field is a pointer to a member of TStyleIni, so one loop serves all the numeric settings.
  for (int i = 0; i < ChartOptionEditCount; ++i) Edits[size_t(i)]->SetValue(st.*(edits[size_t(i)].Field));
  cmbCandleWdth->setCurrentIndex(std::clamp(st.CandleWdth, 0, 1));
  chkMinimum0->setChecked(st.Minimum0);
  chkRightLine->setChecked(st.RightLine);
  cmbCandleAria->setCurrentIndex(std::clamp(Work.CandleAria(), 0, 2));
  // ThIdH_ starts at 1 and the combo at 0: a stored 4 selects index 3, and a stored 0 is clamped
  // to index 0.
  cmbThIdH->setCurrentIndex(std::clamp(st.ThIdH_ - 1, 0, 6));
  const std::vector<bool> states = ChartOptionBoxStates(Work.Items[Work.CurStyle]);
  for (int i = 0; i < ChartOptionBoxCount; ++i) Boxes[size_t(i)]->setChecked(states[size_t(i)]);
  kvgIniMode->SetTabStops(colThumbInit, false);
  kvgIniMode->SetTabStops(colChartInit, false);
  FLoading = false;
}

// Reads every box, lets ChartOptionBoxClicked switch off an exclusive partner, and shows the
// result again. The current style's item set is then replaced as a whole, not adjusted by one
// item.
void TKvChartOpF::chkChtClick(int box) {
  if (FLoading) return;
  std::vector<bool> checked(ChartOptionBoxCount);
  for (int i = 0; i < ChartOptionBoxCount; ++i) checked[size_t(i)] = Boxes[size_t(i)]->isChecked();
  ChartOptionBoxClicked(checked, box);
  FLoading = true;
  for (int i = 0; i < ChartOptionBoxCount; ++i) Boxes[size_t(i)]->setChecked(checked[size_t(i)]);
  FLoading = false;
  Work.Items[Work.CurStyle] = ChartOptionBoxItems(checked);
}

// One handler serves both check boxes and all three combos of the second page, so it stores all
// their values whichever one changed.
void TKvChartOpF::chkMinimum0Click() {
  if (FLoading) return;
  TStyleIni& st = Work.Cur();
  st.CandleWdth = cmbCandleWdth->currentIndex();
  st.Minimum0 = chkMinimum0->isChecked();
  st.RightLine = chkRightLine->isChecked();
  Work.SetCandleAria(cmbCandleAria->currentIndex());
  // The reverse of the subtraction in rdgStyleClick.
  st.ThIdH_ = cmbThIdH->currentIndex() + 1;
  st.ThRMargin = Edit("ThRMarginE")->Value().toInt();
}

void TKvChartOpF::EditValidate(int edit, bool& canNext, QString& errMsg) {
  if (FLoading) return;
  const TChartOptionEdit& def = ChartOptionEdits()[size_t(edit)];
  int value = 0;
  // Thousands separators and outer blanks are dropped before the check, so 1,200 is checked as
  // 1200.
  QString text = Edits[size_t(edit)]->text().remove(QLatin1Char(',')).trimmed();
  // An emptied field falls back on the value the edit still holds, which then goes through the
  // same range check.
  if (text.isEmpty()) text = QString::number(Edits[size_t(edit)]->Value().toInt());
  // On failure the setting in Work keeps its last accepted value, and canNext tells the edit that
  // the input was refused.
  if (!CheckChartOptionValue(def, text, value, errMsg)) {
    canNext = false;
    RangeMessage(errMsg);
    return;
  }
  Work.Cur().*(def.Field) = value;
}

void TKvChartOpF::RangeMessage(const QString& msg) {
  // Shown once the focus change under way has finished; leaving the field
  // and the apply that follows it ask for one message, not two.
  if (!isVisible() || RangeMsgPending_) return;
  RangeMsgPending_ = true;
  // The message text is captured by value because the caller's string may be gone by then. With
  // this as context, the call is dropped if the dialog is destroyed first. The flag is cleared
  // only after ShowMsg returns, so requests made while the message is open are ignored.
  QTimer::singleShot(0, this, [this, msg] {
    ShowMsg(msg, mtWarning, {mbOK});
    RangeMsgPending_ = false;
  });
}

// Restores one name in Work and then shows it from there. Only that cell is rewritten, so names
// typed in other rows stay as they are. The header row gives mode -1 and is ignored.
void TKvChartOpF::kvgIniModeButtonClick(int col, int rowEx) {
  const int mode = rowEx - 1;
  if (mode < 0 || mode >= ChtSetCount) return;
  if (col == colThumbInit) {
    if (!Work.RestoreThumbName(mode)) {
      ControlBeep();
      return;
    }
    kvgIniMode->SetCellA(colThumb, rowEx, Work.Names[0][size_t(mode)]);
  } else if (col == colChartInit) {
    Work.RestoreChartName(mode);
    kvgIniMode->SetCellA(colChart, rowEx, Work.Names[1][size_t(mode)]);
  }
}

// Checks a name cell's text and may replace it through value. Nothing is stored in Work here.
void TKvChartOpF::kvgIniModeSelectCell(int col, int rowEx, QVariant& value) {
  const int mode = rowEx - 1;
  if (mode < 0 || mode >= ChtSetCount) return;
  // The cells that hold no name of their own keep their text.
  if (col == colThumb && !ModeHasThumbName(mode)) {
    value = NoThumbNameText();
    return;
  }
  if (col == colChart && !ModeTakesChartName(mode)) {
    value = Work.Names[1][size_t(mode)];
    return;
  }
  if (col != colThumb && col != colChart) return;
  QString name = value.toString();
  // When CutModeName returns true, the name it has changed goes back into the cell with a beep;
  // otherwise value is left untouched.
  if (CutModeName(name)) {
    ControlBeep();
    value = name;
  }
}

// Validation comes first: the first refused field returns false before the names are read or
// anything is applied, which also keeps btnOkClick from closing the dialog.
bool TKvChartOpF::btnUpdateClick() {
  for (const char* name : ChartOptionApplyChecks) {
    QString err;
    if (!Edit(name)->Validate(err, true)) return false;
  }
  // Must come before Apply, as typed names exist only in the grid until now.
  ReadNames();
  Work.Apply(Host);
  // The controls are filled again so that they show what Work holds after Apply.
  rdgStyleClick();
  FillNames();
  return true;
}

void TKvChartOpF::btnOkClick() {
  if (btnUpdateClick()) accept();
}

// Resets the visible page and applies the result at once. The controls must be refilled before
// btnUpdateClick, because it reads the grid and validates the edits: old texts still shown there
// would overwrite the defaults in Work.
void TKvChartOpF::btnDefClick() {
  const int page = pgcOption->currentIndex();
  if (page == 2) {
    Work.Defaults(2);
    FillNames();
  } else {
    // Keeps names typed on the third page while another page is reset.
    ReadNames();
    Work.Defaults(page);
    rdgStyleClick();
  }
  btnUpdateClick();
}

// ---------------------------------------------------------------- host

void TChartWindowOptionHost::SubStyleItems() {
  // Charts is null when ShowChartOption found no TKBChartF. The settings can still be edited then,
  // and there are no panes to update.
  if (!Charts) return;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (TChartA* c = Charts->GetChart(i)) c->SubReqItems();
}

void TChartWindowOptionHost::AddStyleItems() {
  if (!Charts) return;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (TChartA* c = Charts->GetChart(i)) c->AddReqItems();
}

void TChartWindowOptionHost::OptionChanged() { PagesLink().ChartOptionChanged(); }

void TChartWindowOptionHost::FillIniModeCombos() { PagesLink().FillIniModeCombos(); }

void ShowChartOption(QWidget* owner) {
  auto* charts = dynamic_cast<TKBChartF*>(&ChartPageLink());
  // A cast of a pointer gives null when the page is of another type, where a cast of the reference
  // would throw.
  TChartStyle style = chtDay;
  if (CurrentPageNo() == 0)
    style = TChartStyle(std::clamp(ThumbStyle & 0x7F, 1, 4));
  else if (charts && charts->ActiveChart())
    style = charts->ActiveStyle();
  // The dialog keeps a reference to this local object, so it may use the host only until this
  // function returns.
  TChartWindowOptionHost host(charts);
  TKvChartOpF* form = nullptr;
  ShowModalForm(form, style, host, owner);
}
