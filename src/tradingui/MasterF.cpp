/*
 * Edits the securities accounts and the names of the three composite accounts, and shows the trade
 * kinds read-only outside debug mode. A click on an account row copies it into the edits and its
 * code into SrcKzE, which turns on the correct and delete buttons. KzBtnClick hands the edits to
 * ApplyKzAction, which works on the shared cdsKz, and reloads the grid when something was stored.
 * Composite names go straight into the settings. done undoes the filters and writes the masters,
 * once per window.
 */
#include "tradingui/MasterF.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/input/DatTypes.h"
#include "controls/ControlEnvironment.h"
#include "controls/datagrids/DBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "trading/AccountMaster.h"
#include "widgetbase/FormColors.h"

namespace {

// Entry 0 belongs to grid row 1, so the users of this table subtract 1 from the row.
const char* const kDefaultPlKzNam[] = {"ユーザ１", "ユーザ２", "ユーザ３"};

// Maps grid rows 1 to 3 to the settings behind them. The title row or a row out of range gives
// null, which the callers test before writing.
QString* PlKzNamSetting(int rowEx) {
  switch (rowEx) {
    case 1:
      return &PlKzNamA;
    case 2:
      return &PlKzNamB;
    case 3:
      return &PlKzNamC;
    default:
      return nullptr;
  }
}

TKvMaskEdit* TextEdit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new TKvMaskEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->SetDataType(dtString);
  e->SetMaxLength(maxLength);
  return e;
}

}  // namespace

// Builds the three tabs first and touches the data last, since LoadKzGrid and KzClear need every
// edit, button and grid to exist.
TMasterF::TMasterF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MasterF"));
  setWindowTitle(QStringLiteral(" 口座マスタ"));
  resize(760, 520);
  // A replaceable question: ApplyKzAction receives this function and so shows no dialog of its
  // own.
  Ask = [this](const QString& q) { return AskYesNoDefNo(q, this); };
  auto* main = new QVBoxLayout(this);
  pgcMaster = new QTabWidget(this);
  pgcMaster->setObjectName(QStringLiteral("pgcMaster"));
  main->addWidget(pgcMaster, 1);
  StatusL = new QLabel(this);
  StatusL->setObjectName(QStringLiteral("StatusL"));
  main->addWidget(StatusL);

  // ---- accounts
  auto* kzTab = new QWidget(pgcMaster);
  auto* kzBox = new QVBoxLayout(kzTab);
  auto* form = new QGridLayout;
  KzE = TextEdit(kzTab, "KzE", 1);
  KzNamE = TextEdit(kzTab, "KzNamE", 20);
  cmbYt = new QComboBox(kzTab);
  cmbYt->setObjectName(QStringLiteral("cmbYt"));
  // The item's index is the Yt number itself. KzBtnClick stores currentIndex as Yt, so the items
  // must stay in the order 0 to 4.
  for (int yt = 0; yt < 5; ++yt) cmbYt->addItem(GetMarketNam(yt, 0));
  TkE = TextEdit(kzTab, "TkE", 10);
  KsE = new TKvMaskEdit(kzTab);
  KsE->setObjectName(QStringLiteral("KsE"));
  KsE->SetDataType(dtCurrency);
  KsE->SetMaxLength(18);
  SrcKzE = TextEdit(kzTab, "SrcKzE", 1);
  SrcKzE->setReadOnly(true);
  const std::pair<const char*, QWidget*> rows[] = {{"口座コード", KzE}, {"口　座　名", KzNamE},
                                                   {"用　途", cmbYt},   {"通 貨 名", TkE},
                                                   {"評価為替", KsE},   {"修正・削除するコード", SrcKzE}};
  int r = 0;
  for (const auto& [caption, edit] : rows) {
    form->addWidget(new QLabel(QString::fromUtf8(caption), kzTab), r / 3, (r % 3) * 2);
    form->addWidget(edit, r / 3, (r % 3) * 2 + 1);
    ++r;
  }
  kzBox->addLayout(form);
  auto* buttons = new QHBoxLayout;
  btnAdd = new QPushButton(QStringLiteral("新規追加"), kzTab);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnEdit = new QPushButton(QStringLiteral("ﾏｽﾀ修正"), kzTab);
  btnEdit->setObjectName(QStringLiteral("btnEdit"));
  btnDel = new QPushButton(QStringLiteral("ﾏｽﾀ削除"), kzTab);
  btnDel->setObjectName(QStringLiteral("btnDel"));
  btnClear = new QPushButton(QStringLiteral("クリア"), kzTab);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  for (QPushButton* b : {btnAdd, btnEdit, btnDel, btnClear}) buttons->addWidget(b);
  buttons->addStretch(1);
  kzBox->addLayout(buttons);
  kvgKz = new TKvGrid(kzTab);
  kvgKz->setObjectName(QStringLiteral("kvgKz"));
  kvgKz->SetRowSplit(rsSingle);
  kvgKz->SetColCount(6);
  kvgKz->SetRowCount(10);
  // The grid is a pick list: editing is taken out of the options and whole-row selection added.
  // Changes go through the edits above it.
  kvgKz->SetOptions(kvgKz->Options() & ~TGridOptions(goEditing | goAlwaysShowEditor) | goRowSelect);
  kvgKz->setToolTip(QStringLiteral("行をクリックすると、上部で修正・削除できます"));
  // The first entry of each triple is the cell name that LoadKzGrid and KzRowClick use, so the
  // three places have to agree.
  const std::tuple<const char*, const char*, int> cols[] = {
      {"", "", 14},           {"Kz", "コード", 50},   {"Nam", "口　座　名", 180}, {"YtNam", "用　途", 180},
      {"Tk", "通 貨 名", 90}, {"Ks", "評価為替", 100}};
  for (int c = 0; c < 6; ++c) {
    const auto& [name, title, width] = cols[c];
    kvgKz->Columns(c).SetRaCellName(QLatin1String(name));
    kvgKz->Columns(c).SetFxTitle(QString::fromUtf8(title));
    kvgKz->Columns(c).SetWidth(width);
    kvgKz->Columns(c).SetRaEditStyle(esReadOnly);
  }
  kvgKz->Columns(5).SetRaDataType(dtCurrency);
  kvgKz->Columns(5).SetRaDispMask(QStringLiteral(",0.####;; "));
  // YtNam shows the kind as text. The number itself is kept as a hidden value of the row, so that
  // KzRowClick can set the combo without searching by name.
  kvgKz->SetColuMem({TMem{QStringLiteral("Yt"), dtInteger}});
  kvgKz->OnCellClick = [this](QObject*, int, int rowEx, TColumnState, const QString&, const QRect&) {
    KzRowClick(rowEx);
  };
  kzBox->addWidget(kvgKz, 1);
  kzBox->addWidget(new QLabel(
      QStringLiteral("コード：1～9の口座番号　用途：国内株か外国株か、外国株の決済方法　通貨名：外国株の口座の通貨\r\n"
                     "評価為替：外国株の評価に使う為替レート　例）9：練習用(シミュレーション)口座"),
      kzTab));
  pgcMaster->addTab(kzTab, QStringLiteral("証券口座マスタ"));

  // ---- composite names
  auto* plTab = new QWidget(pgcMaster);
  auto* plBox = new QVBoxLayout(plTab);
  sgPlKzNam = new TKvGrid(plTab);
  sgPlKzNam->setObjectName(QStringLiteral("sgPlKzNam"));
  sgPlKzNam->SetRowSplit(rsSingle);
  sgPlKzNam->SetColCount(4);
  sgPlKzNam->SetRowCount(4);
  sgPlKzNam->SetCol0Caption({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  const std::tuple<const char*, const char*, int> plCols[] = {
      {"", "", 30}, {"Def", "", 100}, {"Nam", "複合口座名", 200}, {"Btn", "", 90}};
  for (int c = 0; c < 4; ++c) {
    const auto& [name, title, width] = plCols[c];
    sgPlKzNam->Columns(c).SetRaCellName(QLatin1String(name));
    sgPlKzNam->Columns(c).SetFxTitle(QString::fromUtf8(title));
    sgPlKzNam->Columns(c).SetWidth(width);
  }
  sgPlKzNam->Columns(1).SetRaEditStyle(esReadOnly);
  sgPlKzNam->Columns(2).SetRaMaxLength(20);
  sgPlKzNam->Columns(2).SetRaImeMode(imHira);
  sgPlKzNam->Columns(3).SetRaEditStyle(esButtonAL);
  sgPlKzNam->OnGetBtnText = [](QObject*, int, int, QString& text, QFont&) { text = QStringLiteral("行初期化"); };
  sgPlKzNam->OnButtonClick = [this](QObject*, int, int rowEx, TColumnState, const QString&, const QRect&) {
    ResetPlKzNam(rowEx);
  };
  sgPlKzNam->OnSelectCellEx = [this](QObject*, int col, int rowEx, TColumnState, const QString&, TCheckMode mode,
                                     QVariant& value, bool& canSelect, QString&, int&, int&) {
    // Only typed input in the name column is taken over, and only while the grid still accepts it.
    // The other calls of this handler leave the settings alone.
    if (mode != chInput || col != 2 || !canSelect) return;
    // The setting changes as soon as the cell is entered, with no button to confirm or cancel.
    // NamesChanged makes done pass the new names on to the profit/loss page.
    if (QString* setting = PlKzNamSetting(rowEx)) {
      *setting = value.toString();
      NamesChanged = true;
    }
  };
  const QString names[] = {PlKzNamA, PlKzNamB, PlKzNamC};
  for (int i = 1; i <= 3; ++i) {
    sgPlKzNam->SetCellByName(QStringLiteral("Def"), i, QString::fromUtf8(kDefaultPlKzNam[i - 1]));
    sgPlKzNam->SetCellByName(QStringLiteral("Nam"), i, names[i - 1]);
  }
  plBox->addWidget(sgPlKzNam, 1);
  plBox->addWidget(
      new QLabel(QStringLiteral("「損益計算」の口座入力で\r\n[A][B][C]を選ぶと複数の口座をまとめる事が出来ます\r\n"
                                "例）A：国内の全口座　B：外国株の口座"),
                 plTab));
  pgcMaster->addTab(plTab, QStringLiteral("複合証券口座名"));

  // ---- trade kinds
  auto* trTab = new QWidget(pgcMaster);
  auto* trBox = new QVBoxLayout(trTab);
  dbgTr = new TDBGrid(trTab);
  dbgTr->setObjectName(QStringLiteral("dbgTr"));
  std::vector<TDBColumn> trCols(3);
  const std::tuple<const char*, const char*, int> trDefs[] = {
      {"Tr", "コード", 50}, {"Nam", "名　称", 100}, {"Hnt", "ヒント", 400}};
  for (size_t i = 0; i < trCols.size(); ++i) {
    trCols[i].FieldName = QLatin1String(std::get<0>(trDefs[i]));
    trCols[i].Title = QString::fromUtf8(std::get<1>(trDefs[i]));
    trCols[i].Width = std::get<2>(trDefs[i]);
  }
  dbgTr->SetColumns(trCols);
  trBox->addWidget(dbgTr, 1);
  trBox->addWidget(new QLabel(QStringLiteral("取引マスタは参照のみです"), trTab));
  pgcMaster->addTab(trTab, QStringLiteral("取引マスタ(参照)"));

  connect(btnAdd, &QPushButton::clicked, this, [this] { KzBtnClick(TKzAction::Add); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { KzBtnClick(TKzAction::Correct); });
  connect(btnDel, &QPushButton::clicked, this, [this] { KzBtnClick(TKzAction::Delete); });
  connect(btnClear, &QPushButton::clicked, this, [this] { KzClear(); });
  // The check functions answer a message, and an empty one means the input is accepted. The other
  // validators below follow the same rule.
  KzE->OnValidate = [](TKvMaskEdit& e, bool& ok, QString& msg) {
    msg = CheckKzCode(e.text().trimmed());
    ok = msg.isEmpty();
  };
  KzNamE->OnValidate = [](TKvMaskEdit& e, bool& ok, QString& msg) {
    msg = CheckKzName(e.text());
    ok = msg.isEmpty();
  };
  TkE->OnValidate = [this](TKvMaskEdit& e, bool& ok, QString& msg) {
    // Which currency is acceptable depends on the chosen kind, so the combo is read at the time of
    // the check.
    msg = CheckKzCurrency(cmbYt->currentIndex(), e.text());
    ok = msg.isEmpty();
  };
  KsE->OnValidate = [](TKvMaskEdit& e, bool& ok, QString& msg) {
    msg = CheckKzRate(VarAsTypeDef(e.Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>());
    ok = msg.isEmpty();
  };

  ApplyFormColors(this, 0);
  if (LibDmF) {
    // Outside debug mode the user's filters limit both masters. They are set on the shared
    // datasets, so done has to take them off again.
    if (!DebugMode) {
      LibDmF->cdsKz->SetFilter(UserKzFilter());
      LibDmF->cdsKz->SetFiltered(true);
      LibDmF->cdsTr->SetFilter(UserTrFilter());
      LibDmF->cdsTr->SetFiltered(true);
    }
    LibDmF->KzDirty = false;
    LibDmF->TrDirty = false;
    dbgTr->SetDataSet(LibDmF->cdsTr);
  }
  if (!DebugMode) dbgTr->SetOptions(dbgTr->Options() & ~TDBGridOptions(dgEditing) | dgRowSelect);
  cmbYt->setCurrentIndex(0);
  // Has to come after the filter is set, because the grid is a copy of the lines visible at this
  // moment.
  LoadKzGrid();
  KzClear();
  pgcMaster->setCurrentIndex(0);
}

TMasterF::~TMasterF() {
  // Covers a window deleted without being closed; otherwise the filters would stay on the shared
  // datasets and the masters would not be written.
  if (!Closed_) done(QDialog::Rejected);
}

void TMasterF::done(int result) {
  // done can be reached by closing the window and again from the destructor. The flag lets the
  // cleanup run on the first pass alone.
  if (!Closed_) {
    Closed_ = true;
    if (LibDmF) {
      // The filters come off before KzTrMasterUpdate, so that the masters are handed over whole
      // and later users see all their lines.
      LibDmF->cdsKz->SetFiltered(false);
      LibDmF->cdsTr->SetFiltered(false);
    }
    // cdsTr belongs to the data module and outlives this window, so the grid lets go of it here.
    dbgTr->SetDataSet(nullptr);
    KzTrMasterUpdate(TPageForm::None);
    // The page's account list carries the composite names and is rebuilt only if one of them was
    // changed.
    if (NamesChanged) PLLink().LoadKz();
  }
  QDialog::done(result);
}

void TMasterF::LoadKzGrid() {
  kvgKz->ClearCells();
  kvgKz->ClearMems();
  // Without the data module or an open master the grid is left blank.
  if (!LibDmF || !LibDmF->cdsKz->Active()) return;
  TClientDataSet& kz = *LibDmF->cdsKz;
  int row = 1;
  // The grid has ten rows with the title, so at most nine accounts fit. With fewer, the remaining
  // rows stay blank from ClearCells. The loop moves the cursor of the shared cdsKz.
  for (kz.First(); !kz.Eof() && row <= 9; kz.Next(), ++row) {
    const int yt = kz.FieldByName(QStringLiteral("Yt"))->AsInteger();
    kvgKz->SetCellByName(QStringLiteral("Kz"), row, kz.FieldByName(QStringLiteral("Kz"))->AsString());
    kvgKz->SetCellByName(QStringLiteral("Nam"), row, kz.FieldByName(QStringLiteral("Nam"))->AsString());
    kvgKz->SetCellByName(QStringLiteral("YtNam"), row, GetMarketNam(yt, 0));
    kvgKz->SetCellByName(QStringLiteral("Tk"), row, kz.FieldByName(QStringLiteral("Tk"))->AsString());
    kvgKz->SetCellByName(QStringLiteral("Ks"), row,
                         VarFromCurrency(kz.FieldByName(QStringLiteral("Ks"))->AsCurrency()));
    kvgKz->SetMemByName(QStringLiteral("Yt"), row, yt);
  }
}

// A click on a blank row yields an empty code, so the edits are emptied and SetEditButtons turns
// the two buttons off.
void TMasterF::KzRowClick(int rowEx) {
  const QString code = kvgKz->GetCellByName(QStringLiteral("Kz"), rowEx).toString();
  KzE->SetValue(code);
  KzNamE->SetValue(kvgKz->GetCellByName(QStringLiteral("Nam"), rowEx));
  TkE->SetValue(kvgKz->GetCellByName(QStringLiteral("Tk"), rowEx));
  KsE->SetValue(kvgKz->GetCellByName(QStringLiteral("Ks"), rowEx));
  for (TKvMaskEdit* e : {KzE, KzNamE, TkE, KsE}) e->Invalidate();
  // The clamp keeps the index inside the five items, whatever number the row carries.
  cmbYt->setCurrentIndex(std::clamp(kvgKz->GetMemByName(QStringLiteral("Yt"), rowEx).toInt(), 0, 4));
  // SrcKzE remembers which account was picked while the code in KzE may be typed over. Correct and
  // delete refer to this one.
  SrcKzE->SetValue(code);
  SetEditButtons();
}

void TMasterF::KzClear() {
  for (TKvMaskEdit* e : {KzE, KzNamE, TkE, KsE, SrcKzE}) e->Clear();
  cmbYt->setCurrentIndex(0);
  SetEditButtons();
}

void TMasterF::SetEditButtons() {
  // SrcKzE is the single sign that an account is picked, so whoever changes it must call this
  // method afterwards.
  const bool on = !SrcKzE->text().trimmed().isEmpty();
  btnEdit->setEnabled(on);
  btnDel->setEnabled(on);
}

// Add, correct and delete all come through here. The rules are in ApplyKzAction, and this method
// just collects the edits and acts on the outcome it gets back.
void TMasterF::KzBtnClick(TKzAction action) {
  if (!LibDmF || !LibDmF->cdsKz->Active()) return;
  TKzEdits e;
  e.Kz = KzE->text().trimmed();
  e.Nam = KzNamE->text().trimmed();
  e.Yt = cmbYt->currentIndex();
  e.Tk = TkE->text().trimmed();
  // A rate that cannot be read as money counts as zero.
  e.Ks = VarAsTypeDef(KsE->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
  e.SrcKz = SrcKzE->text().trimmed();
  TKzOutcome o;
  try {
    o = ApplyKzAction(*LibDmF->cdsKz, action, e, Ask);
  } catch (const std::exception& ex) {
    ReportError(this, QString::fromLocal8Bit(ex.what()), QStringLiteral("TMasterF.KzBtnClick"));
    // After an exception the edits stay as typed, so that the user can try again.
    return;
  }
  Status(o.Msg);
  if (o.Bark) WuviWav(0);
  // The grid is reloaded and the edits emptied only after a change was stored. A refused action
  // keeps the input for correction.
  if (o.Stored) {
    LoadKzGrid();
    KzClear();
  }
  // Done last, so that reloading and clearing cannot move the focus away again.
  if (o.FocusCode) KzE->setFocus();
}

void TMasterF::ResetPlKzNam(int rowEx) {
  QString* setting = PlKzNamSetting(rowEx);
  if (!setting) return;
  *setting = QString::fromUtf8(kDefaultPlKzNam[rowEx - 1]);
  // The cell is set by hand, because the grid keeps its own copy of the name. NamesChanged is
  // raised as for a typed name.
  sgPlKzNam->SetCellByName(QStringLiteral("Nam"), rowEx, *setting);
  NamesChanged = true;
}

void TMasterF::Status(const QString& text) { StatusL->setText(text); }
