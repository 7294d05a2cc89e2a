/*
 * Builds the dialog for the parameter search in code, fills it from the global Calc settings and
 * keeps it in step with State_, which does the computing. FormCreate makes and connects the
 * widgets; the first show with a source chart runs FormActivate, which copies the globals, loads
 * the widgets and lays out the rows. After that a change of mode, side, tick box or session choice
 * goes through ShowParamRows, which refills the edits, empties the result grid and sets the
 * progress bar anew. The setting handlers write both the global and the copy in State_.Settings,
 * so the two must be changed together.
 */
#include "screeningui/CalcIndexF.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/input/DatTypes.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/Exception.h"
#include "screeningui/CalcRegF.h"
#include "signals/optimiser/OptimiserRun.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/KeySending.h"
#include "widgetbase/Windows.h"

namespace CalcIndexFUnit {
namespace {

const QColor kClInfoBk(255, 255, 225);
const QColor kClMoneyGreen(192, 220, 192);
const QColor kClBtnFace(240, 240, 240);
// The largest int. Its negation also fits an int, so the same constant serves as the lower limit,
// and a value within both limits can be cast to int in ValueOf.
constexpr int kUpDownLimit = 2147483647;
// The widths of a parameter row's edits, button and applied-value label.
constexpr int kEditWidth = 76;
constexpr int kButtonWidth = 26;
constexpr int kRetWidth = 90;

// Hands the widget back with its own type, so that it can be created, named and assigned in one
// expression.
template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

// The optimiser settings as the globals hold them now.
TOptimiserSettings SettingsFromGlobals() {
  // A snapshot: later changes of the globals do not reach it by themselves, which is why the
  // handlers in FormCreate write both sides.
  TOptimiserSettings s;
  s.CalcIdx = CalcIdx;
  s.CalcKey = CalcKey;
  s.CalcTickFun = CalcTickFun;
  s.CalcSameVal = CalcSameVal;
  s.CalcSessions = CalcSessions;
  s.CalcSetSess = CalcSetSess;
  s.CalcUKCnt = CalcUKCnt;
  s.CalcCorr = CalcCorr;
  s.CalcProfit = CalcProfit;
  s.CalcRisk = CalcRisk;
  s.CalcKaIndex = CalcKaIndex;
  s.CalcJoIndex = CalcJoIndex;
  s.CalcSetSim = CalcSetSim;
  return s;
}

Currency EditCurr(const TKvMaskEdit* edit) {
  return VarAsTypeDef(edit->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

// Integer rows lose their fraction here, so 12.75 is shown as 12; for the other types the Currency
// value is passed on unchanged.
QVariant ValueOf(TDatType type, Currency value) {
  if (type == dtInteger) return static_cast<int>(value.Trunc());
  return VarFromCurrency(value);
}

// The result grid: 26 columns (cell name, fixed title), 14-pixel rows.
struct TGridColumn {
  const char* Name;
  const char* Title;
  TDatType Type;
  int Width;
};
// The position in this table is the grid's column number, and other code uses those numbers
// directly: 1 to 5 for the parameters, 8 and 10 for the joined heads, 12 for the selection and 25
// for the graph width. Inserting or moving an entry means changing them too. The titles, types and
// widths of columns 1 to 5 are starting values that ShowParamRows replaces.
const TGridColumn kGridColumns[] = {
    {"", "", dtString, 12},
    {"Para0", "Tick任意期間", dtInteger, 50},
    {"Para1", "", dtInteger, 73},
    {"Para2", "", dtInteger, 73},
    {"Para3", "", dtInteger, 72},
    {"Para4", "", dtInteger, 73},
    {"sGyako", "△/▽逆行", dtString, 70},
    {"nCntK", "買い利益", dtInteger, 30},
    {"nSimK", "", dtCurrency, 50},
    {"nCntU", "売り利益", dtInteger, 30},
    {"nSimU", "", dtCurrency, 50},
    {"nSim", "利益計", dtCurrency, 55},
    {"Select", "選択", dtBoolean, 30},
    {"nNow", "現利益", dtCurrency, 55},
    {"CorrD2", "同種相関 2", dtCurrency, 62},
    {"CorrD3", "同種相関 3", dtCurrency, 62},
    {"CorrD4", "同種相関 4", dtCurrency, 62},
    {"CorrR2", "連続相関 2", dtCurrency, 62},
    {"CorrR3", "連続相関 3", dtCurrency, 62},
    {"CorrR4", "連続相関 4", dtCurrency, 62},
    {"Stable", "安定", dtCurrency, 40},
    {"Profit", "利益", dtCurrency, 40},
    {"Risk", "逆行", dtCurrency, 40},
    {"Score", "スコア", dtCurrency, 45},
    {"No", "№", dtInteger, 25},
    {"", "利益", dtString, 120},
};

}  // namespace
}  // namespace CalcIndexFUnit

// Lets State_ read and write result rows by cell name through Rows_, without knowing the grid
// widget or its column numbers.
QVariant TKvGridResultRows::Cell(const QString& name, int row) const { return Grid_->GetCellByName(name, row); }

void TKvGridResultRows::SetCell(const QString& name, int row, const QVariant& value) {
  Grid_->SetCellByName(name, row, value);
}

TCalcIndexF::TCalcIndexF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CalcIndexF"));
  setWindowTitle(QStringLiteral(" 指標の最適パラメータ計算"));
  FormCreate();
  // Must follow FormCreate, since kvgRet is created there.
  Rows_.SetGrid(kvgRet);
}

TCalcIndexF::~TCalcIndexF() = default;

// Builds one parameter row: name, start, end and step edits, the run button and the applied-value
// label. The widgets are then filed in the F arrays under side and row, and the rest of the dialog
// reaches them through those arrays. The edits start as integers; SetupRangeEdit gives them the
// type and mask of the current parameter.
QWidget* TCalcIndexF::MakeRow(QWidget* parent, bool kikan, int row, const char* panel, const char* label,
                              const char* start, const char* end, const char* step, const char* button,
                              const char* ret) {
  auto* w = CalcIndexFUnit::Named(new QWidget(parent), panel);
  auto* lay = new QHBoxLayout(w);
  lay->setContentsMargins(2, 1, 2, 1);
  auto* name = CalcIndexFUnit::Named(new QLabel(QStringLiteral("[ --- ]"), w), label);
  name->setMinimumWidth(170);
  lay->addWidget(name, 1);
  std::array<TKvMaskEdit*, 3> edits{};
  const char* names[] = {start, end, step};
  for (int i = 0; i < 3; ++i) {
    auto* e = CalcIndexFUnit::Named(new TKvMaskEdit(w), names[i]);
    e->SetButtonStyle(ebsUpDown);
    e->SetDataType(dtInteger);
    e->SetAlignment(Qt::AlignRight);
    e->setFixedWidth(CalcIndexFUnit::kEditWidth);
    // A click on the up-down is an entry too: it is checked and counted.
    e->UpDnValidate = true;
    // An entry outside the limits is refused with a message and the focus goes back to the edit.
    // Just an accepted entry goes on to RangeEditValidated, so the progress maximum and the chart
    // are not recalculated from a refused value.
    e->OnValidate = [this](TKvMaskEdit& sender, bool& canNext, QString& errMsg) {
      const Currency v = CalcIndexFUnit::EditCurr(&sender);
      if (v > Currency(CalcIndexFUnit::kUpDownLimit) || v < Currency(-CalcIndexFUnit::kUpDownLimit)) {
        canNext = false;
        errMsg = QStringLiteral("%1 ～ %2 の範囲で入力してください")
                     .arg(-CalcIndexFUnit::kUpDownLimit)
                     .arg(CalcIndexFUnit::kUpDownLimit);
        SetFocus_(&sender);
        return;
      }
      RangeEditValidated(sender);
    };
    edits[size_t(i)] = e;
    lay->addWidget(e);
  }
  auto* btn = CalcIndexFUnit::Named(new QToolButton(w), button);
  btn->setText(QStringLiteral("▶"));
  btn->setToolTip(QStringLiteral("このパラメータを順序通りに計算"));
  btn->setFixedWidth(CalcIndexFUnit::kButtonWidth);
  lay->addWidget(btn);
  auto* retL = CalcIndexFUnit::Named(new QLabel(QStringLiteral("[ --- ]"), w), ret);
  retL->setFixedWidth(CalcIndexFUnit::kRetWidth);
  lay->addWidget(retL);
  // The first index of the F arrays is 1 for the period side and 0 for the range side, here and
  // wherever they are read.
  const size_t k = kikan ? 1 : 0;
  FNameLabels[k][size_t(row)] = name;
  FStartEdits[k][size_t(row)] = edits[0];
  FEndEdits[k][size_t(row)] = edits[1];
  FStepEdits[k][size_t(row)] = edits[2];
  FZengoBtns[k][size_t(row)] = btn;
  FRetLabels[k][size_t(row)] = retL;
  return w;
}

// Creates the widgets from top to bottom and connects them. Nothing here needs the source chart:
// captions, ranges and column heads that depend on it are filled later by ShowParamRows. Some
// steps rely on earlier ones, such as the shared row 0, which needs the period rows to exist.
void TCalcIndexF::FormCreate() {
  auto* main = new QVBoxLayout(this);

  NamL = CalcIndexFUnit::Named(new QLabel(this), "NamL");
  ChtSimL = CalcIndexFUnit::Named(new QLabel(this), "ChtSimL");
  main->addWidget(NamL);
  main->addWidget(ChtSimL);

  // The mode radios (Tag = CalcIdx).
  pnbCalcIdx = CalcIndexFUnit::Named(new QWidget(this), "pnbCalcIdx");
  auto* modeRow = new QHBoxLayout(pnbCalcIdx);
  modeRow->setContentsMargins(0, 0, 0, 0);
  CalcIdxGroup = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    rdoCalcIdx[size_t(i)] = new QRadioButton(CalcModeLabels()[i], pnbCalcIdx);
    rdoCalcIdx[size_t(i)]->setObjectName(QStringLiteral("rdoCalcIdx%1").arg(i));
    // The button id is the mode number itself, so the id from a click can be stored in CalcIdx and
    // CalcIdx can be used to find its button.
    CalcIdxGroup->addButton(rdoCalcIdx[size_t(i)], i);
    modeRow->addWidget(rdoCalcIdx[size_t(i)]);
  }
  modeRow->addStretch();
  // idClicked comes from clicks and not from setChecked, so rdoCalcIdxMouseDown can check a button
  // without being called again.
  connect(CalcIdxGroup, &QButtonGroup::idClicked, this, [this](int id) { rdoCalcIdxMouseDown(id, true); });
  main->addWidget(pnbCalcIdx);

  // The period rows.
  pnlKikan = CalcIndexFUnit::Named(new QGroupBox(this), "pnlKikan");
  auto* kikanLay = new QVBoxLayout(pnlKikan);
  // The heads stand over the edits of the rows below.
  auto* kikanHead = new QHBoxLayout();
  kikanHead->setContentsMargins(2, 1, 2, 1);
  rdoKikan = CalcIndexFUnit::Named(new QRadioButton(QStringLiteral("期間パラメータの計算"), pnlKikan), "rdoKikan");
  KikanSL = CalcIndexFUnit::Named(new QLabel(QStringLiteral("開始"), pnlKikan), "KikanSL");
  KikanEL = CalcIndexFUnit::Named(new QLabel(QStringLiteral("終了"), pnlKikan), "KikanEL");
  auto* stepHead = new QLabel(QStringLiteral("刻み"), pnlKikan);
  kikanHead->addWidget(rdoKikan, 1);
  for (QLabel* head : {KikanSL, KikanEL, stepHead}) {
    head->setFixedWidth(CalcIndexFUnit::kEditWidth);
    head->setAlignment(Qt::AlignCenter);
    kikanHead->addWidget(head);
  }
  // Keeps free the room of the run button and the applied-value label, which have no head: 26 + 90
  // = 116 pixels, plus the gap between the two.
  kikanHead->addSpacing(CalcIndexFUnit::kButtonWidth + CalcIndexFUnit::kRetWidth + kikanHead->spacing());
  kikanLay->addLayout(kikanHead);
  pnlTickFun =
      MakeRow(pnlKikan, true, 0, "pnlTickFun", "Kikan0L", "Kikan0SE", "Kikan0EE", "Step0E", "btnZengo0", "KikanRet0L");
  chkTickFun = CalcIndexFUnit::Named(new QCheckBox(QStringLiteral("・・・・・"), pnlTickFun), "chkTickFun");
  // The cast relies on MakeRow giving its widget a QHBoxLayout. Position 0 puts the box before the
  // name label.
  static_cast<QHBoxLayout*>(pnlTickFun->layout())->insertWidget(0, chkTickFun);
  kikanLay->addWidget(pnlTickFun);
  pnlKikanRows[0] = pnlTickFun;
  for (int i = 1; i <= 4; ++i) {
    const QByteArray n = QByteArray::number(i);
    // For i = 2 this makes pnlKikan2, Kikan2L, Kikan2SE and so on. The temporary byte arrays last
    // only until the call ends, which is enough because Named copies each name into the widget;
    // MakeRow must not keep the pointers.
    pnlKikanRows[size_t(i)] =
        MakeRow(pnlKikan, true, i, ("pnlKikan" + n).constData(), ("Kikan" + n + "L").constData(),
                ("Kikan" + n + "SE").constData(), ("Kikan" + n + "EE").constData(), ("Step" + n + "E").constData(),
                ("btnZengo" + n).constData(), ("KikanRet" + n + "L").constData());
    kikanLay->addWidget(pnlKikanRows[size_t(i)]);
  }
  main->addWidget(pnlKikan);

  // The range rows; row 0 is the period side's.
  pnlKUPara = CalcIndexFUnit::Named(new QGroupBox(this), "pnlKUPara");
  auto* paraLay = new QVBoxLayout(pnlKUPara);
  rdoPara = CalcIndexFUnit::Named(new QRadioButton(QStringLiteral("範囲パラメータの計算"), pnlKUPara), "rdoPara");
  paraLay->addWidget(rdoPara);
  pnlKai = MakeRow(pnlKUPara, false, 1, "pnlKai", "KaiParaL", "KaiSE", "KaiEE", "KStepE", "btnZengoK", "KaiRetL");
  pnlUri = MakeRow(pnlKUPara, false, 2, "pnlUri", "UriParaL", "UriSE", "UriEE", "UStepE", "btnZengoU", "UriRetL");
  paraLay->addWidget(pnlKai);
  paraLay->addWidget(pnlUri);
  // Row 0 of both sides is the same set of widgets. RowEdits and ShowAppliedValue can therefore
  // use index 0 on either side, but a change made through one side shows on the other, and its
  // button must be connected just once.
  FNameLabels[0][0] = FNameLabels[1][0];
  FRetLabels[0][0] = FRetLabels[1][0];
  FStartEdits[0][0] = FStartEdits[1][0];
  FEndEdits[0][0] = FEndEdits[1][0];
  FStepEdits[0][0] = FStepEdits[1][0];
  FZengoBtns[0][0] = FZengoBtns[1][0];
  main->addWidget(pnlKUPara);
  // The two radios sit in different group boxes, and Qt makes radio buttons exclusive by
  // themselves only under one parent. Without this group both could be checked.
  auto* kindGroup = new QButtonGroup(this);
  kindGroup->addButton(rdoKikan);
  kindGroup->addButton(rdoPara);
  rdoKikan->setChecked(true);
  connect(rdoKikan, &QRadioButton::clicked, this, [this] { RdoClick(); });
  connect(rdoPara, &QRadioButton::clicked, this, [this] { RdoClick(); });

  // The settings of a run.
  auto* settingsRow = new QHBoxLayout();
  cstFun = CalcIndexFUnit::Named(new QWidget(this), "cstFun");
  auto* funLay = new QGridLayout(cstFun);
  funLay->setContentsMargins(0, 0, 0, 0);
  cmbCalcKey = CalcIndexFUnit::Named(new QComboBox(cstFun), "cmbCalcKey");
  cmbCalcKey->addItems(ScoreKeyLabels());
  CalcUKCntE = CalcIndexFUnit::Named(new TKvMaskEdit(cstFun), "CalcUKCntE");
  CalcUKCntE->SetDataType(dtInteger);
  CorrE = CalcIndexFUnit::Named(new TKvMaskEdit(cstFun), "CorrE");
  ProfitE = CalcIndexFUnit::Named(new TKvMaskEdit(cstFun), "ProfitE");
  RiskE = CalcIndexFUnit::Named(new TKvMaskEdit(cstFun), "RiskE");
  // The trade count stays a whole number; the three weights beside it take decimals and show two
  // places.
  for (TKvMaskEdit* e : {CalcUKCntE, CorrE, ProfitE, RiskE}) {
    if (e != CalcUKCntE) {
      e->SetDataType(dtCurrency);
      e->SetDispMask(QStringLiteral("0.00"));
    }
    e->setFixedWidth(60);
  }
  funLay->addWidget(new QLabel(QStringLiteral("スコア"), cstFun), 0, 0);
  funLay->addWidget(cmbCalcKey, 0, 1, 1, 7);
  const char* funLabels[] = {"取引数", "相関", "利益率", "逆行率"};
  TKvMaskEdit* funEdits[] = {CalcUKCntE, CorrE, ProfitE, RiskE};
  for (int i = 0; i < 4; ++i) {
    // Labels go to the even columns and edits to the odd ones: i = 2 gives columns 4 and 5. The
    // key box above spans columns 1 to 7 and so ends with the last edit.
    funLay->addWidget(new QLabel(QString::fromUtf8(funLabels[i]), cstFun), 1, 2 * i);
    funLay->addWidget(funEdits[i], 1, 2 * i + 1);
  }
  settingsRow->addWidget(cstFun);
  cstCombos = CalcIndexFUnit::Named(new QWidget(this), "cstCombos");
  auto* comboLay = new QVBoxLayout(cstCombos);
  comboLay->setContentsMargins(0, 0, 0, 0);
  cmbSetSess = CalcIndexFUnit::Named(new QComboBox(cstCombos), "cmbSetSess");
  cmbSetSess->addItems(SessionModeLabels());
  SessionsE = CalcIndexFUnit::Named(new TKvMaskEdit(cstCombos), "SessionsE");
  SessionsE->SetDataType(dtString);
  comboLay->addWidget(cmbSetSess);
  comboLay->addWidget(SessionsE);
  settingsRow->addWidget(cstCombos);
  chkCalcSameVal = CalcIndexFUnit::Named(new QCheckBox(QStringLiteral("同値計算"), this), "chkCalcSameVal");
  settingsRow->addWidget(chkCalcSameVal);
  // Makes a group box of radios whose ids are the label positions; the handlers below store those
  // ids as the setting, so the order of the labels decides what a stored number means. The labels
  // fill the grid by rows: with 3 columns, label 4 lands in row 1, column 1. The new group comes
  // back through the reference, as the box is the return value.
  const auto radioPanel = [this](const char* name, const QString& title, const QStringList& labels,
                                 QButtonGroup*& group, int columns) {
    auto* box = CalcIndexFUnit::Named(new QGroupBox(title, this), name);
    auto* lay = new QGridLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < labels.size(); ++i) {
      auto* r = new QRadioButton(labels[i], box);
      group->addButton(r, i);
      lay->addWidget(r, i / columns, i % columns);
    }
    return box;
  };
  pnbKaIndex = radioPanel("pnbKaIndex", QString(), KaIndexLabels(), KaIndexGroup, 3);
  pnbJoIndex = radioPanel("pnbJoIndex", QString(), JoIndexLabels(), JoIndexGroup, 2);
  rdogSetSim = radioPanel("rdogSetSim", QStringLiteral("ユーザ設定代入"), SetSimLabels(), SetSimGroup, 4);
  settingsRow->addWidget(pnbKaIndex);
  settingsRow->addWidget(pnbJoIndex);
  settingsRow->addWidget(rdogSetSim);
  main->addLayout(settingsRow);

  connect(chkTickFun, &QCheckBox::clicked, this, [this] { chkTickFunClick(true); });
  connect(cmbSetSess, &QComboBox::activated, this, [this] { cmbSetSessChange(true); });
  // activated is sent for a choice by the user and not for setCurrentIndex, so LoadSettings can
  // set the box without running this.
  connect(cmbCalcKey, &QComboBox::activated, this, [this](int index) {
    CalcKey = index;
    State_.Settings.CalcKey = index;
    ColorResultColumns();
  });
  connect(chkCalcSameVal, &QCheckBox::clicked, this, [this](bool on) {
    CalcSameVal = on;
    State_.Settings.CalcSameVal = on;
  });
  connect(KaIndexGroup, &QButtonGroup::idClicked, this,
          [this](int id) { CalcKaIndex = State_.Settings.CalcKaIndex = id; });
  connect(JoIndexGroup, &QButtonGroup::idClicked, this,
          [this](int id) { CalcJoIndex = State_.Settings.CalcJoIndex = id; });
  connect(SetSimGroup, &QButtonGroup::idClicked, this,
          [this](int id) { CalcSetSim = State_.Settings.CalcSetSim = id; });
  // The count is cut to a whole number, and the single assignment chain gives the global and
  // State_.Settings the same value.
  CalcUKCntE->OnAfterModify = [this](TKvMaskEdit& e) {
    CalcUKCnt = State_.Settings.CalcUKCnt = static_cast<int>(CalcIndexFUnit::EditCurr(&e).Trunc());
  };
  CorrE->OnAfterModify = [this](TKvMaskEdit& e) { CalcCorr = State_.Settings.CalcCorr = CalcIndexFUnit::EditCurr(&e); };
  ProfitE->OnAfterModify = [this](TKvMaskEdit& e) {
    CalcProfit = State_.Settings.CalcProfit = CalcIndexFUnit::EditCurr(&e);
  };
  RiskE->OnAfterModify = [this](TKvMaskEdit& e) { CalcRisk = State_.Settings.CalcRisk = CalcIndexFUnit::EditCurr(&e); };

  // The caller's results and those after applying a row.
  auto* totals = new QGridLayout();
  const auto totalLabel = [this](const char* name) {
    auto* l = CalcIndexFUnit::Named(new QLabel(this), name);
    l->setMinimumWidth(90);
    return l;
  };
  SimAndKL = totalLabel("SimAndKL");
  SimAndUL = totalLabel("SimAndUL");
  SimAndL = totalLabel("SimAndL");
  SimSimKL = totalLabel("SimSimKL");
  SimSimUL = totalLabel("SimSimUL");
  SimSimL = totalLabel("SimSimL");
  RetAndKL = totalLabel("RetAndKL");
  RetAndUL = totalLabel("RetAndUL");
  RetAndL = totalLabel("RetAndL");
  RetSimKL = totalLabel("RetSimKL");
  RetSimUL = totalLabel("RetSimUL");
  RetSimL = totalLabel("RetSimL");
  const char* heads[] = {"", "買い", "売り", "合計"};
  // Each head spans the two value columns of its side: i = 2 starts at column 3 and covers 3 and
  // 4, where the loop below puts the third and fourth label of each row. The order of the two
  // arrays must match this.
  for (int i = 1; i < 4; ++i) totals->addWidget(new QLabel(QString::fromUtf8(heads[i]), this), 0, 2 * i - 1, 1, 2);
  totals->addWidget(new QLabel(QStringLiteral("現在"), this), 1, 0);
  totals->addWidget(new QLabel(QStringLiteral("結果"), this), 2, 0);
  QLabel* now[] = {SimAndKL, SimSimKL, SimAndUL, SimSimUL, SimAndL, SimSimL};
  QLabel* ret[] = {RetAndKL, RetSimKL, RetAndUL, RetSimUL, RetAndL, RetSimL};
  for (int i = 0; i < 6; ++i) {
    totals->addWidget(now[i], 1, i + 1);
    totals->addWidget(ret[i], 2, i + 1);
  }
  main->addLayout(totals);

  ProgressBar = CalcIndexFUnit::Named(new TProgressBarA(this), "ProgressBar");
  main->addWidget(ProgressBar);

  auto* resultRow = new QHBoxLayout();
  BuildResultGrid();
  pntGraph = CalcIndexFUnit::Named(new TProfitCurveView(this), "pntGraph");
  // The view holds no curve of its own from here; it asks the dialog through this callback, so a
  // plain update() is enough to show a new state.
  pntGraph->Curve = [this] { return CurrentCurve(); };
  resultRow->addWidget(kvgRet, 1);
  resultRow->addWidget(pntGraph);
  main->addLayout(resultRow, 1);

  auto* buttons = new QHBoxLayout();
  StatusBar = CalcIndexFUnit::Named(new QLabel(this), "StatusBar");
  StatusBar->setAutoFillBackground(true);
  btnDo = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("計算開始"), this), "btnDo");
  btnEnding = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("終了"), this), "btnEnding");
  btnClose = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose");
  btnCancel = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("キャンセル"), this), "btnCancel");
  btnCancel->hide();
  btnSetSim = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("ユーザ設定代入"), this), "btnSetSim");
  btnSetSim->setEnabled(false);
  btnCalcReg = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("最適な係数"), this), "btnCalcReg");
  btnClear = CalcIndexFUnit::Named(new QPushButton(QStringLiteral("全指標モードの全初期化"), this), "btnClear");
  buttons->addWidget(StatusBar, 1);
  buttons->addWidget(btnClear);
  buttons->addWidget(btnCalcReg);
  buttons->addWidget(btnSetSim);
  buttons->addWidget(btnDo);
  buttons->addWidget(btnEnding);
  buttons->addWidget(btnClose);
  buttons->addWidget(btnCancel);
  // close() passes through closeEvent, so during a run this button asks for a stop instead of
  // closing the dialog.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  // Enabled once a run has finished: the user is done with the results.
  connect(btnEnding, &QPushButton::clicked, this, &QDialog::close);
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(false); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnSetSim, &QPushButton::clicked, this, [this] { btnSetSimClick(); });
  connect(btnCalcReg, &QPushButton::clicked, this, [this] { btnCalcRegClick(); });
  // Buttons 0 to 4 are the period rows, with row 0 serving both sides; the range rows follow on as
  // 5 and 6.
  for (int i = 0; i <= 4; ++i)
    connect(FZengoBtns[1][size_t(i)], &QToolButton::clicked, this, [this, i] { btnZengoClick(i); });
  connect(FZengoBtns[0][1], &QToolButton::clicked, this, [this] { btnZengoClick(5); });
  connect(FZengoBtns[0][2], &QToolButton::clicked, this, [this] { btnZengoClick(6); });
  for (QRadioButton* r : rdoCalcIdx) r->installEventFilter(this);
  FWorkers = OptimiserWorkerCount();
  // At least 6, and more when there are more workers: 4 workers give 6, 12 workers give 12.
  FMinuteJobLimit = std::max(6, FWorkers);
  main->addLayout(buttons);

  FStatusColor = CalcIndexFUnit::kClBtnFace;
  SetStatusColor(FStatusColor);
  ClearResultTotals();
  resize(1180, 760);
}

// Creates the result grid from kGridColumns and hooks up its events. It must run before the
// constructor hands kvgRet to Rows_ and before anything clears or colours the grid.
void TCalcIndexF::BuildResultGrid() {
  kvgRet = CalcIndexFUnit::Named(new TKvGrid(this), "kvgRet");
  const int cols = int(std::size(CalcIndexFUnit::kGridColumns));
  kvgRet->SetRowSplit(rsSingle);
  kvgRet->SetColCount(cols);
  kvgRet->SetRowCount(101);
  kvgRet->SetDefaultRowHeight(14);
  for (int c = 0; c < cols; ++c) {
    TColumn& col = kvgRet->Columns(c);
    col.SetRaCellName(QString::fromUtf8(CalcIndexFUnit::kGridColumns[c].Name));
    col.SetFxTitle(QString::fromUtf8(CalcIndexFUnit::kGridColumns[c].Title));
    col.SetRaDataType(CalcIndexFUnit::kGridColumns[c].Type);
    col.SetWidth(CalcIndexFUnit::kGridColumns[c].Width);
    col.SetRaAlignment(CalcIndexFUnit::kGridColumns[c].Type == dtString ? taLeftJustify : taRightJustify);
  }
  // The buy and sell heads stand over their count and profit.
  kvgRet->Columns(8).SetFxColCollect(ccLeft);
  kvgRet->Columns(10).SetFxColCollect(ccLeft);
  kvgRet->SetColuMem({TMem{QStringLiteral("iSim"), dtInteger}, TMem{QStringLiteral("iCht"), dtInteger},
                      TMem{QStringLiteral("GJ"), dtInteger}, TMem{QStringLiteral("Sess"), dtInteger}});
  kvgRet->Columns(12).SetRaEditStyle(esRadio);
  kvgRet->Columns(12).SetRaAlignment(taCenter);
  // The selection column keeps its radio style; the other columns become read only, so results can
  // be clicked but not typed over.
  for (int c = 0; c < cols; ++c)
    if (c != 12) kvgRet->Columns(c).SetRaEditStyle(esReadOnly);
  kvgRet->OnButtonClick = [this](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    // Column 12 is the selection, the one column with a button style.
    if (col == 12) kvgRetButtonClick(rowEx);
  };
  kvgRet->OnCellClick = [this](QObject*, int col, int rowEx, TColumnState, const QString&, const QRect&) {
    kvgRetCellClick(col, rowEx);
  };
  kvgRet->OnGetDispText_ = [this](QObject*, int col, int rowEx, QFont&, QString& text) {
    text = kvgRetDispText(col, rowEx, text);
  };
  kvgRet->OnTopLeftChanged = [this](QObject*) { pntGraph->update(); };
  kvgRet->hide();  // shown at the first activation
}

// Runs at each show, but FormActivate does its work once. The base class comes first, so the
// dialog counts as visible when FormActivate checks it.
void TCalcIndexF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// The one-time setup once a source chart is set. Without a chart it returns with FFirstActivate
// still true, so a later show tries again. The flag stays true until the end on purpose of order:
// while it is set, the tick box and session handlers called by LoadSettings skip ShowParamRows,
// and the rows are laid out once, by rdoCalcIdxMouseDown.
void TCalcIndexF::FormActivate() {
  if (!FFirstActivate || !isVisible() || !State_.FSrcChart) return;
  TWaitCursor wait;
  StatusBar->clear();
  // The copy must be taken before State_.FirstActivate, which may change the mode in it; CalcIdx
  // is read back further down for that reason.
  State_.Settings = CalcIndexFUnit::SettingsFromGlobals();
  State_.FirstActivate();
  TChartA& src = *State_.FSrcChart;
  // Only a chart of style chtFun gets the free-minute row, the score settings and the session
  // boxes.
  const bool minute = src.Style == chtFun;
  chkTickFun->setText(minute ? QStringLiteral("任意分足") : QStringLiteral("・・・・・"));
  LoadSettings();
  chkTickFun->setEnabled(minute);
  pnlTickFun->setEnabled(minute);
  cstFun->setVisible(minute);
  cstCombos->setVisible(minute);
  // The signal may have chosen its mode.
  CalcIdx = State_.Settings.CalcIdx;
  // With false the check for an unchanged mode is skipped, so the calculation chart is prepared
  // and the rows are filled although CalcIdx already has this value.
  rdoCalcIdxMouseDown(CalcIdx, false);
  State_.FLastRow = 0;
  FFirstActivate = false;
  kvgRet->show();
  // Remembers the normal background, which SetDoneLook puts back after the green of a finished
  // run.
  FStatusColor = StatusBar->palette().color(QPalette::Window);
  SetFocus_(btnDo);
}

// Copies the globals into the widgets. The two handlers are called with false, which turns them
// round: they then show the global instead of reading the box.
void TCalcIndexF::LoadSettings() {
  Filling_ = true;
  CalcUKCntE->SetValue(CalcUKCnt);
  CorrE->SetValue(VarFromCurrency(CalcCorr));
  ProfitE->SetValue(VarFromCurrency(CalcProfit));
  RiskE->SetValue(VarFromCurrency(CalcRisk));
  chkTickFunClick(false);
  cmbSetSessChange(false);
  // The key is normalised before it is used as a list index, and the result goes to the global
  // too, unlike in ReloadScoreSettings.
  CalcKey = NormalScoreKey(CalcKey);
  State_.Settings.CalcKey = CalcKey;
  cmbCalcKey->setCurrentIndex(CalcKey);
  SessionsE->SetValue(CalcSessions);
  chkCalcSameVal->setChecked(CalcSameVal);
  // button() gives null for an id without a radio; such a stored value leaves the group as it is.
  if (QAbstractButton* b = KaIndexGroup->button(CalcKaIndex)) b->setChecked(true);
  if (QAbstractButton* b = JoIndexGroup->button(CalcJoIndex)) b->setChecked(true);
  if (QAbstractButton* b = SetSimGroup->button(CalcSetSim)) b->setChecked(true);
  Filling_ = false;
}

// Does nothing during a run. The totals are shown again at the end because the reset can change
// what the source chart reports.
void TCalcIndexF::btnClearClick() {
  if (FRunning) return;
  IndicatorPanelA().ResetAllModes();
  // The reset puts the minimum trade count back as well.
  Filling_ = true;
  CalcUKCntE->SetValue(CalcUKCnt);
  Filling_ = false;
  State_.Settings.CalcUKCnt = CalcUKCnt;
  ShowChartTotals();
}

// Any accepted entry changes the number of steps, so the progress maximum is worked out first,
// also for an emptied edit. An empty text stops there; otherwise the source chart is refreshed and
// its totals are shown.
void TCalcIndexF::RangeEditValidated(const TKvMaskEdit& edit) {
  SetProgressMax();
  if (!State_.FSrcChart || edit.text().trimmed().isEmpty()) return;
  State_.RefreshSrcChart(false, false, *this);
  ShowChartTotals();
}

// Checks the rows of the chosen side and stops at the first one whose start is above its end, with
// a warning and the focus on its start edit. Rows with a step of 0 or less are passed over: 30 to
// 20 with step 1 is refused, with step 0 it is accepted. Equal start and end are in order. Without
// a source chart there is nothing to check and the answer is true.
bool TCalcIndexF::CheckRangeOrder() {
  if (!State_.FSrcChart) return true;
  const bool kikan = rdoKikan->isChecked();
  const size_t k = kikan ? 1 : 0;
  // Set before GetParamRec is called, so that the names and the count are those of the calculation
  // chart.
  State_.FParamChart = &State_.CalcChart();
  const int count = State_.GetParamRec(kikan, 1).Count;
  // The limit of 4 keeps the index inside the widget arrays when a parameter record counts more.
  // The range side has no widgets in rows 3 and 4, hence the null check.
  for (int i = State_.FirstParamIndex(); i <= std::min(count, 4); ++i) {
    TKvMaskEdit* start = FStartEdits[k][size_t(i)];
    if (!start) continue;
    const Currency s = CalcIndexFUnit::EditCurr(start), e = CalcIndexFUnit::EditCurr(FEndEdits[k][size_t(i)]);
    if (CalcIndexFUnit::EditCurr(FStepEdits[k][size_t(i)]) <= Currency() || s <= e) continue;
    WarningMsg(QStringLiteral("「%1」の%2 %3 が%4 %5 より大きくなっています\r\n範囲を変更して再試行して下さい")
                   .arg(State_.GetParamRec(kikan, i).Name, KikanSL->text(), start->text().trimmed(), KikanEL->text(),
                        FEndEdits[k][size_t(i)]->text().trimmed()),
               this);
    SetFocus_(start);
    return false;
  }
  return true;
}

void TCalcIndexF::btnCalcRegClick() {
  if (FRunning) return;
  // Declared before the form so that it is destroyed after it: the form gets the bare pointer,
  // which stays null when there is no source chart.
  std::unique_ptr<TChartSetProfit> chart;
  if (State_.FSrcChart) chart = std::make_unique<TChartSetProfit>(*State_.FSrcChart);
  TCalcRegF form(this, chart.get());
  form.OnSettingsStored = [this] { ReloadScoreSettings(); };
  ExecModal(form);
}

// Takes over the score weights and key after the regression dialog has stored them in the globals.
// The normalised key goes to State_.Settings and the box while the global CalcKey stays as it was
// stored. The columns are coloured again at the end to match.
void TCalcIndexF::ReloadScoreSettings() {
  Filling_ = true;
  CorrE->SetValue(VarFromCurrency(CalcCorr));
  ProfitE->SetValue(VarFromCurrency(CalcProfit));
  RiskE->SetValue(VarFromCurrency(CalcRisk));
  // No key chosen there: the optimiser scores by its default key.
  State_.Settings.CalcKey = NormalScoreKey(CalcKey);
  cmbCalcKey->setCurrentIndex(State_.Settings.CalcKey);
  State_.Settings.CalcCorr = CalcCorr;
  State_.Settings.CalcProfit = CalcProfit;
  State_.Settings.CalcRisk = CalcRisk;
  ColorResultColumns();
  Filling_ = false;
}

void TCalcIndexF::closeEvent(QCloseEvent* event) {
  // A run ends first: closing asks it to stop.
  if (FRunning) {
    btnCancelClick();
    event->ignore();
    return;
  }
  // The session text has no change handler in FormCreate, so this is where typed text, or text set
  // by cmbSetSessChange, reaches the global.
  CalcSameVal = chkCalcSameVal->isChecked();
  CalcSessions = SessionsE->Value().toString();
  QDialog::closeEvent(event);
}

// The layout depends on which side is chosen, so the rows are built anew; this also empties the
// result grid.
void TCalcIndexF::RdoClick() {
  pnlKikan->update();
  pnlKUPara->update();
  ShowParamRows();
}

// Works in both directions: from the user the box sets the global, otherwise the global sets the
// box. Either way State_.Settings follows. The rows are refilled only after the first activation.
void TCalcIndexF::chkTickFunClick(bool fromUser) {
  if (fromUser) {
    CalcTickFun = chkTickFun->isChecked();
  } else {
    chkTickFun->setChecked(CalcTickFun);
  }
  State_.Settings.CalcTickFun = CalcTickFun;
  if (!State_.FSrcChart || FFirstActivate) return;
  ShowParamRows();
}

void TCalcIndexF::cmbSetSessChange(bool fromUser) {
  if (fromUser) {
    CalcSetSess = cmbSetSess->currentIndex();
    // The new mode decides the session text; the present text is handed in as well, so
    // SessionsForMode can take it into account.
    SessionsE->SetValue(SessionsForMode(CalcSetSess, SessionsE->Value().toString()));
  } else {
    cmbSetSess->setCurrentIndex(CalcSetSess);
  }
  State_.Settings.CalcSetSess = CalcSetSess;
  if (!State_.FSrcChart || FFirstActivate) return;
  ShowParamRows();
}

// Changes the mode, or shows it when fromUser is false. A click on the mode already active ends
// early and so leaves the results in the grid. The order matters below: the mode goes into
// State_.Settings, then the calculation chart is prepared, and then ShowParamRows lays out the
// rows from that state.
void TCalcIndexF::rdoCalcIdxMouseDown(int tag, bool fromUser) {
  if (!State_.FSrcChart) return;
  if (fromUser) {
    if (tag == CalcIdx) return;
    CalcIdx = tag;
    if ((tag == 2 || tag == 3) && CalcSetSim > 0)
      if (QAbstractButton* b = SetSimGroup->button(CalcSetSim)) b->setChecked(true);
  }
  State_.Settings.CalcIdx = CalcIdx;
  if (QAbstractButton* b = CalcIdxGroup->button(CalcIdx)) b->setChecked(true);
  pnbCalcIdx->update();
  State_.PrepareCalcChart();
  ShowParamRows();
}

// Type, masks and limits are set before the value, so the value is shown in the new format. The
// arrows move by the given increment; an edit without an up-down skips that part.
void TCalcIndexF::SetupRangeEdit(TKvMaskEdit* edit, TDatType type, const QString& mask, Currency increment,
                                 Currency value) {
  edit->SetDataType(type);
  edit->SetEditMask_(mask);
  edit->SetDispMask(mask);
  if (TKvUpDown* ud = edit->UpDown()) {
    ud->Increment_ = increment;
    ud->Min_ = Currency(-CalcIndexFUnit::kUpDownLimit);
    ud->Max_ = Currency(CalcIndexFUnit::kUpDownLimit);
  }
  edit->SetValue(CalcIndexFUnit::ValueOf(type, value));
}

// Brings the whole dialog in line with State_ and the chosen side. ParamRowsLayout works out
// captions, ranges and column heads as plain data, and this method copies them into the widgets.
// The results of an earlier run are cleared, because their columns may no longer mean the same
// parameters.
void TCalcIndexF::ShowParamRows() {
  if (!State_.FSrcChart) return;
  const TParamRowsLayout L = ParamRowsLayout(State_, rdoKikan->isChecked());
  rdoKikan->setEnabled(L.KikanEnabled);
  // setChecked does not send clicked, so RdoClick is not called and this method does not start
  // itself again.
  if (!L.KikanEnabled) rdoPara->setChecked(true);
  rdoPara->setEnabled(L.ParaEnabled);
  for (int i = 1; i <= 4; ++i) pnlKikanRows[size_t(i)]->setEnabled(L.Period[size_t(i)].PanelEnabled);
  pnlKai->setEnabled(L.Range[1].PanelEnabled);
  pnlUri->setEnabled(L.Range[2].PanelEnabled);
  for (int i = 0; i <= 4; ++i) {
    const TParamRowLayout& r = L.Period[size_t(i)];
    FZengoBtns[1][size_t(i)]->setEnabled(r.ButtonEnabled);
    FNameLabels[1][size_t(i)]->setText(r.Caption);
    SetupRangeEdit(FStartEdits[1][size_t(i)], r.DataType, r.EditMask, r.Range.Step, r.Range.Start);
    SetupRangeEdit(FEndEdits[1][size_t(i)], r.DataType, r.EditMask, r.Range.Step, r.Range.End);
    // The step edit uses the step both as its value and as its arrow increment: a step of 5 goes
    // to 10 with one click.
    SetupRangeEdit(FStepEdits[1][size_t(i)], r.DataType, r.EditMask, r.Range.Step, r.Range.Step);
    FRetLabels[1][size_t(i)]->setText(r.AppliedText);
  }
  // Starts at 1 because row 0 of the range side is the period widget filled just above.
  for (int i = 1; i <= 2; ++i) {
    const TParamRowLayout& r = L.Range[size_t(i)];
    FZengoBtns[0][size_t(i)]->setEnabled(r.ButtonEnabled);
    FNameLabels[0][size_t(i)]->setText(r.Caption);
    SetupRangeEdit(FStartEdits[0][size_t(i)], r.DataType, r.EditMask, r.Range.Step, r.Range.Start);
    SetupRangeEdit(FEndEdits[0][size_t(i)], r.DataType, r.EditMask, r.Range.Step, r.Range.End);
    SetupRangeEdit(FStepEdits[0][size_t(i)], r.DataType, r.EditMask, r.Range.Step, r.Range.Step);
    FRetLabels[0][size_t(i)]->setText(r.AppliedText);
  }
  // Must come after the edits are filled, since the maximum is worked out from their contents.
  SetProgressMax();
  rdoKikan->setText(L.KikanCaption);
  KikanSL->setText(L.StartHead);
  KikanEL->setText(L.EndHead);
  rdoPara->setText(QStringLiteral("範囲パラメータの計算"));

  // The result grid for the coming run.
  kvgRet->ClearCells();
  ColorResultColumns();
  for (int c = 1; c <= 5; ++c) {
    const TResultColumnLayout& col = L.Columns[size_t(c)];
    TColumn& gc = kvgRet->Columns(c);
    gc.SetFxTitle(col.Title);
    // An unused parameter column gets width 0 instead of being removed, so the fixed column
    // numbers stay valid.
    gc.SetWidth(col.Visible ? col.Width : 0);
    gc.SetRaDataType(col.DataType);
    gc.SetRaAlignment(col.AlignLeft ? taLeftJustify : taRightJustify);
    gc.SetRaDispMask(col.DispMask);
    gc.SetFxColCollect(col.JoinedLeft ? ccLeft : ccNone);
  }
  // Gives the graph the width of the grid's last column, number 25.
  pntGraph->setFixedWidth(kvgRet->ColWidths(25));
  kvgRet->SetMaxUseRowEx(0);
  kvgRet->SetLeftCol(kvgRet->FixedCols());
  ClearResultTotals();
  ShowChartTotals();
}

// Reads start, end and step of each row on the side given by State_.FKikanMode, not by the radio
// button. Rows without widgets stay zero.
std::array<TParamRange, 5> TCalcIndexF::RowEdits() const {
  std::array<TParamRange, 5> rows{};
  const size_t k = State_.FKikanMode ? 1 : 0;
  for (size_t i = 0; i <= 4; ++i) {
    if (!FStartEdits[k][i]) continue;
    rows[i] = {CalcIndexFUnit::EditCurr(FStartEdits[k][i]), CalcIndexFUnit::EditCurr(FEndEdits[k][i]),
               CalcIndexFUnit::EditCurr(FStepEdits[k][i])};
  }
  return rows;
}

// Called from edit and layout events, so an exception is reported here and not let out into Qt's
// event handling. The maximum is worked out before the bar is touched, so a failure cannot leave
// it half changed.
void TCalcIndexF::SetProgressMax() {
  if (!State_.FSrcChart) return;
  try {
    const int n = ProgressMax(State_, RowEdits());
    ProgressBar->setMaximum(n);
    ProgressBar->setValue(0);
    ProgressBar->SetStep(1);
    ProgressBar->update();
  } catch (const std::exception& e) {
    // The bar keeps its old maximum.
    ReportError(this, ExceptionMessage(e), QStringLiteral("TCalcIndexF.SetProgressMax"), QString(), QString(), false,
                true);
  }
}

// Fills the upper totals row from the source chart as it stands now; the lower row belongs to
// ShowResultTotals.
void TCalcIndexF::ShowChartTotals() {
  if (!State_.FSrcChart) return;
  const TChartTotalsTexts t = ChartTotalsTexts(*State_.FSrcChart);
  SimAndKL->setText(t.AndK);
  SimAndUL->setText(t.AndU);
  SimAndL->setText(t.And);
  SimSimKL->setText(t.SimK);
  SimSimUL->setText(t.SimU);
  SimSimL->setText(t.Sim);
  update();
}

// Marks the columns named by KeyResultColumns and gives the others the grid's own colour, so the
// marks of an earlier choice disappear. Column 0 is left alone.
void TCalcIndexF::ColorResultColumns() {
  const std::array<int, 6> keys = KeyResultColumns(State_.FCorrKind);
  for (int c = 1; c < kvgRet->ColCount(); ++c) {
    const bool key = std::find(keys.begin(), keys.end(), c) != keys.end();
    kvgRet->SetColColor(c, key ? CalcIndexFUnit::kClInfoBk : kvgRet->Color());
  }
  kvgRet->viewport()->update();
}

// The colour shows because FormCreate turned on the label's automatic background fill; a QLabel
// does not paint its background otherwise.
void TCalcIndexF::SetStatusColor(const QColor& color) {
  QPalette p = StatusBar->palette();
  p.setColor(QPalette::Window, color);
  StatusBar->setPalette(p);
}

// With true the status turns green and the end button can be used; with false both go back to the
// state before a finished run.
void TCalcIndexF::SetDoneLook(bool done) {
  SetStatusColor(done ? CalcIndexFUnit::kClMoneyGreen : FStatusColor);
  btnEnding->setEnabled(done);
}

// State_ does the work; it gets the grid through Rows_ and the dialog itself as the last argument.
Currency TCalcIndexF::SetKikanSim(int row, bool onlyFirst) { return State_.SetKikanSim(row, onlyFirst, Rows_, *this); }

void TCalcIndexF::ShowChtSimText(const QString& text) { ChtSimL->setText(text); }

void TCalcIndexF::ShowAppliedValue(bool kikan, int row, const QString& text) {
  // Range rows 3 and 4 have no label and are passed over. Row 0 writes the shared label, whichever
  // side is given.
  if (QLabel* l = FRetLabels[kikan ? 1 : 0][size_t(row)]) l->setText(text);
}

void TCalcIndexF::ShowResultTotals(const TChartTotalsTexts& t) {
  RetAndKL->setText(t.AndK);
  RetAndUL->setText(t.AndU);
  RetAndL->setText(t.And);
  RetSimKL->setText(t.SimK);
  RetSimUL->setText(t.SimU);
  RetSimL->setText(t.Sim);
}

// Used at creation and at each new row layout, so the lower totals never belong to other
// parameters than those shown.
void TCalcIndexF::ClearResultTotals() { ShowResultTotals(ClearedTotalsTexts()); }

void TCalcIndexF::SrcChartReloaded() {
  if (QWidget* m = MainForm()) m->update();
}
