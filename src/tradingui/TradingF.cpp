/*
 * Runs the page where trade reports are typed, listed, searched, printed and stored. A typed
 * report passes from the entry grid through StoreReport into the trade record, a data set reached
 * through LibDmF; ShowReport takes the way back. Handlers hooked on the record mark it dirty as
 * lines are posted or deleted, and SaveTrading writes it, on a LAN only after a newer file has
 * been merged in. ShownDen, DenUse and DenEdit describe the report in the grid and decide which
 * commands are open, so UpdateActions has to follow their changes. Storing_ and Syncing_ tell the
 * hooks that the page itself is writing, and must be reset on every way out.
 */
#include "tradingui/TradingF.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "components/files/Files.h"
#include "components/input/DatTypes.h"
#include "components/numbers/Dates.h"
#include "components/text/CdNamText.h"
#include "components/text/CommaText.h"
#include "controls/combos/DBLookupComboB.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/datagrids/DBNavigator.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/panels/KvLabel.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/masters/SaveFailures.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "trading/AccountMaster.h"
#include "trading/RepTrdMei.h"
#include "tradingui/ChangeSuTaF.h"
#include "tradingui/MasterF.h"
#include "tradingui/TradeEntryGrid.h"
#include "widgetbase/KeySending.h"

namespace {

// The numbers are those of the first three list columns, because a header click hands its section
// number on as the sort. Other values take the account order, so an odd stored setting still gives
// an index.
QString SortIndex(int sort) {
  switch (sort) {
    case 1:
      return QStringLiteral("Dt;Den;Gyo");
    case 2:
      return QStringLiteral("Den;Gyo");
    default:
      return QStringLiteral("Kz;Dt;Den;Gyo");
  }
}

// The list's columns; the first three titles choose the record's order.
enum TListCol { lcKzNam, lcDt, lcDen, lcCd, lcCdNam, lcTrNam, lcSu, lcTa, lcMny, lcTe, lcSum, lcDst, lcTxt };

// Dates travel through the page as whole serial day numbers: the date edits are set with them and
// EditInt reads them back.
int TodaySerial() { return static_cast<int>(QDateToDate(QDate::currentDate())); }
int SerialOf(const QDate& d) { return static_cast<int>(QDateToDate(d)); }

// Zero is the fallback handed to the conversion, which is why the number box asks for a value
// above 0 before it looks for a report.
int EditInt(const TKvMaskEdit* e) { return VarAsTypeDef(e->Value(), TVarType::Integer, QVariant(0)).toInt(); }

TKvMaskEdit* DateEdit(QWidget* parent, const char* name) {
  auto* e = new TKvMaskEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->SetDataType(dtDate);
  e->setFixedWidth(110);
  return e;
}

// The key field is also the first list field, so "Kz" gives the list "Kz;Nam" and "Tr" gives
// "Tr;Nam". The list belongs to the page, not to the combo; LoadMasters reopens it and then
// refreshes the combo.
TDBLookupComboBoxB* LookupCombo(QWidget* parent, const char* name, TClientDataSet* list, const char* key, int width) {
  auto* c = new TDBLookupComboBoxB(parent);
  c->setObjectName(QLatin1String(name));
  c->setMinimumWidth(width);
  c->SetListSource(list);
  c->SetKeyField(QLatin1String(key));
  c->SetListField(QLatin1String(key) + QStringLiteral(";Nam"));
  // The chosen row's name beside its code.
  if (TDBText_* name = c->DBText()) {
    name->DataField_ = QStringLiteral("Nam");
    name->SetBorderStyle(sbsHide);
    name->SetLeft(28);
  }
  return c;
}

QPushButton* Button(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // With auto-default off, Qt does not pick the button as the one that Enter in another field of a
  // dialog would press.
  b->setAutoDefault(false);
  return b;
}

// Keys between From and To (texts, both included) of a master copy.
TClientDataSet::TFilterRecordEvent KeyRange(const QString& field, const QString& from, const QString& to) {
  // The keys are compared as texts, not as numbers: "1" to "Z" lets "5" and "A" through and stops
  // "0", while "0" to "9" would also let "10" through. A row with an empty key is always left out.
  // The limits are captured by value, since the filter lives on after the call.
  return [field, from, to](TClientDataSet& ds) {
    const QString k = ds.FieldByName(field)->AsString();
    return !k.isEmpty() && k >= from && k <= to;
  };
}

// Clears a text filter left from an earlier load before the new handler goes in. A null handler
// leaves the set unfiltered, so a caller that wants a text filter has to set it after this call,
// as LoadMasters does for cdsKz and cdsTr.
void OpenMaster(TClientDataSet& ds, const QString& kind, const QString& index,
                const TClientDataSet::TFilterRecordEvent& filter) {
  OpenCds(ds, GetDatFileName(kind), index, false);
  ds.SetFilter(QString());
  ds.OnFilterRecord = filter;
  ds.SetFiltered(static_cast<bool>(filter));
}

}  // namespace

// Builds the controls from top to bottom and connects them afterwards. The order matters: the row
// commands attach to sgDen, so the grid must exist before CreateActions, and UpdateActions needs
// the actions that CreateActions makes. Start values go into the edits and radio buttons before
// their handlers are set, so opening the page does not relist or search.
TTradingF::TTradingF(QWidget* parent) : TChildF(3, parent) {
  setObjectName(QStringLiteral("TradingF"));
  // StoreReport and TradDel put their questions through Ask, and SaveTrading hands RetryWait to
  // the file writer, so both can be replaced without touching those methods.
  Ask = [this](const QString& q) { return AskYesNoDefNo(q, this); };
  RetryWait = [](int ms) { WaitProcessing(ms); };
  auto master = [this](const char* name, const TFieldDefs& defs) {
    auto* ds = new TClientDataSet(this, QLatin1String(name));
    ds->FieldDefs() = defs;
    return ds;
  };
  // Accounts and trade kinds are opened three times each because the form, the range and the
  // search need different filters and their own current row. With one shared set, a choice in one
  // combo would move the others.
  cdsKz = master("cdsKz", KzFieldDefs());
  cdsRngKz = master("cdsRngKz", KzFieldDefs());
  cdsSrcKz = master("cdsSrcKz", KzFieldDefs());
  cdsTr = master("cdsTr", TrFieldDefs());
  cdsRngTr = master("cdsRngTr", TrFieldDefs());
  cdsSrcTr = master("cdsSrcTr", TrFieldDefs());

  setAutoFillBackground(true);
  auto* main = new QVBoxLayout(this);
  // The page takes the room the main window gives it and never widens it
  // (the pages share one stack, whose least size is their largest).
  main->setSizeConstraint(QLayout::SetNoConstraint);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

  // ---- the report form's head, with the range and the search at its right;
  // the commands in a row of their own under all three, so every caption
  // shows whole on a narrow screen
  auto* top = new QHBoxLayout;
  auto* form = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  auto* title = new QLabel(QStringLiteral("取 引 報 告 書"), this);
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  title->setFont(big);
  head->addWidget(title);
  head->addSpacing(12);
  head->addWidget(new QLabel(QStringLiteral("№"), this));
  DenL = new QLabel(QStringLiteral("0"), this);
  DenL->setObjectName(QStringLiteral("DenL"));
  DenL->setMinimumWidth(50);
  DenL->setAutoFillBackground(true);
  head->addWidget(DenL);
  head->addSpacing(12);
  head->addWidget(new QLabel(QStringLiteral("合計"), this));
  SumL = new QLabel(this);
  SumL->setObjectName(QStringLiteral("SumL"));
  SumL->setMinimumWidth(100);
  SumL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  head->addWidget(SumL);
  head->addStretch(1);
  form->addLayout(head);
  auto* report = new QHBoxLayout;
  dblKz = LookupCombo(this, "dblKz", cdsKz, "Kz", 150);
  report->addWidget(new QLabel(QStringLiteral("口座"), this));
  report->addWidget(dblKz, 1);
  report->addWidget(new QLabel(QStringLiteral("約定日"), this));
  DtE = DateEdit(this, "DtE");
  report->addWidget(DtE);
  DenL->setFixedHeight(DtE->sizeHint().height());
  form->addLayout(report);
  auto* moves = new QHBoxLayout;
  btnFirst = Button(this, QStringLiteral("|◀"), "btnFirst");
  btnPrior = Button(this, QStringLiteral("◀"), "btnPrior");
  btnNext = Button(this, QStringLiteral("▶"), "btnNext");
  btnLast = Button(this, QStringLiteral("▶|"), "btnLast");
  for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast}) {
    b->setFixedWidth(36);
    moves->addWidget(b);
  }
  moves->addWidget(new QLabel(QStringLiteral("元№"), this));
  SrcDenE = new TKvMaskEdit(this);
  SrcDenE->setObjectName(QStringLiteral("SrcDenE"));
  SrcDenE->SetDataType(dtInteger);
  SrcDenE->setFixedWidth(80);
  moves->addWidget(SrcDenE);
  moves->addStretch(1);
  form->addLayout(moves);
  form->addStretch(1);
  top->addLayout(form, 1);

  auto* rangeBox = new QGroupBox(QStringLiteral("一覧表示範囲"), this);
  auto* rg = new QGridLayout(rangeBox);
  RngFromE = DateEdit(rangeBox, "RngFromE");
  RngToE = DateEdit(rangeBox, "RngToE");
  dblRngKz = LookupCombo(rangeBox, "dblRngKz", cdsRngKz, "Kz", 140);
  dblRngTr = LookupCombo(rangeBox, "dblRngTr", cdsRngTr, "Tr", 140);
  cmbRngCd = new TKvComboBoxCd(rangeBox);
  cmbRngCd->setObjectName(QStringLiteral("cmbRngCd"));
  cmbRngCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]...初期値：[0000]"));
  cmbRngCd->DropSaveCount = 30;
  RngCdL = new QLabel(rangeBox);
  RngCdL->setObjectName(QStringLiteral("RngCdL"));
  rg->addWidget(new QLabel(QStringLiteral("期間"), rangeBox), 0, 0);
  rg->addWidget(RngFromE, 0, 1);
  rg->addWidget(new QLabel(QStringLiteral("～"), rangeBox), 0, 2);
  rg->addWidget(RngToE, 0, 3);
  rg->addWidget(new QLabel(QStringLiteral("口座"), rangeBox), 1, 0);
  rg->addWidget(dblRngKz, 1, 1, 1, 3);
  rg->addWidget(new QLabel(QStringLiteral("取引"), rangeBox), 2, 0);
  rg->addWidget(dblRngTr, 2, 1, 1, 3);
  rg->addWidget(new QLabel(QStringLiteral("銘柄"), rangeBox), 3, 0);
  rg->addWidget(cmbRngCd, 3, 1);
  rg->addWidget(RngCdL, 3, 2, 1, 2);
  top->addWidget(rangeBox);

  auto* searchBox = new QGroupBox(QStringLiteral("検索・移動"), this);
  auto* sg = new QGridLayout(searchBox);
  SrcDtE = DateEdit(searchBox, "SrcDtE");
  dblSrcKz = LookupCombo(searchBox, "dblSrcKz", cdsSrcKz, "Kz", 140);
  dblSrcTr = LookupCombo(searchBox, "dblSrcTr", cdsSrcTr, "Tr", 140);
  cmbSrcCd = new TKvComboBoxCd(searchBox);
  cmbSrcCd->setObjectName(QStringLiteral("cmbSrcCd"));
  cmbSrcCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]...初期値：[    ]"));
  cmbSrcCd->DropSaveCount = 30;
  SrcCdL = new QLabel(searchBox);
  SrcCdL->setObjectName(QStringLiteral("SrcCdL"));
  const std::pair<const char*, QWidget*> searchRows[] = {
      {"日付", SrcDtE}, {"口座", dblSrcKz}, {"取引", dblSrcTr}, {"銘柄", cmbSrcCd}};
  // The row number ties a field to its "find next" button, and the keys array further down is read
  // by the same index. Both must keep the order date, account, kind, stock.
  for (int i = 0; i < 4; ++i) {
    sg->addWidget(new QLabel(QString::fromUtf8(searchRows[i].first), searchBox), i, 0);
    sg->addWidget(searchRows[i].second, i, 1);
    btnSrcNext[i] = Button(searchBox, QStringLiteral("続けて検索"), "btnSrcNext");
    btnSrcNext[i]->setObjectName(QStringLiteral("btnSrcNext%1").arg(i));
    sg->addWidget(btnSrcNext[i], i, 2);
  }
  sg->addWidget(SrcCdL, 4, 1, 1, 2);
  top->addWidget(searchBox);
  main->addLayout(top);

  auto* actions = new QHBoxLayout;
  btnClear = Button(this, QStringLiteral("クリア"), "btnClear");
  btnAdd = Button(this, QStringLiteral("新規追加"), "btnAdd");
  btnEdit = Button(this, QStringLiteral("取引修正"), "btnEdit");
  btnDel = Button(this, QStringLiteral("取引削除"), "btnDel");
  for (QPushButton* b : {btnClear, btnAdd, btnEdit, btnDel}) actions->addWidget(b);
  actions->addSpacing(12);
  // The row commands of the entry grid below.
  btnGyoC = Button(this, QStringLiteral("上ｺﾋﾟｰ"), "btnGyoC");
  btnGyoI = Button(this, QStringLiteral("行挿入"), "btnGyoI");
  btnGyoD = Button(this, QStringLiteral("行削除"), "btnGyoD");
  for (QPushButton* b : {btnGyoC, btnGyoI, btnGyoD}) {
    // A click leaves the focus in the grid, on the cell the command works on.
    b->setFocusPolicy(Qt::NoFocus);
    actions->addWidget(b);
  }
  actions->addStretch(1);
  btnMaster = Button(this, QStringLiteral("マスタ・メンテの呼び出し"), "btnMaster");
  btnWebKs = Button(this, QStringLiteral("「為替レート」参照"), "btnWebKs");
  actions->addWidget(btnMaster);
  actions->addWidget(btnWebKs);
  main->addLayout(actions);
  auto* message = new QHBoxLayout;
  MsgL = new QLabel(this);
  MsgL->setObjectName(QStringLiteral("MsgL"));
  message->addWidget(MsgL, 1);
  TkL = new QLabel(this);
  TkL->setObjectName(QStringLiteral("TkL"));
  message->addWidget(TkL);
  main->addLayout(message);

  sgDen = new TTradeEntryGrid(this);
  // The grid scrolls; it never widens the main window.
  sgDen->setMinimumSize(200, 120);
  main->addWidget(sgDen, 3);

  // ---- the list's bar and the list
  auto* bar = new QHBoxLayout;
  chkGrid = new QCheckBox(QStringLiteral("表入力"), this);
  chkGrid->setObjectName(QStringLiteral("chkGrid"));
  chkGrid->setToolTip(QStringLiteral("グリッドの「ごみ箱」を直接入力...[０：正常データ][１：ごみ箱]"));
  rdoTradingDsp0 = new QRadioButton(QStringLiteral("現地通貨"), this);
  rdoTradingDsp0->setObjectName(QStringLiteral("rdoTradingDsp0"));
  rdoTradingDsp1 = new QRadioButton(QStringLiteral("円換算"), this);
  rdoTradingDsp1->setObjectName(QStringLiteral("rdoTradingDsp1"));
  btnTradDel = Button(this, QStringLiteral("一括削除"), "btnTradDel");
  btnSampleDel = Button(this, QStringLiteral("シミュレーション口座サンプル削除"), "btnSampleDel");
  // Stays hidden until UpdateSampleButton finds lines of account "9" in the record.
  btnSampleDel->setVisible(false);
  btnChangeSuTa = Button(this, QStringLiteral("数量・単価変更(&C)"), "btnChangeSuTa");
  btnChangeSuTa->setToolTip(QStringLiteral("増資・減資時に[銘柄別取引記録]を一括して更新"));
  btnPrev = Button(this, QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), "btnPrev");
  btnPrn = Button(this, QStringLiteral("明細書"), "btnPrn");
  navTrading = new TDBNavigator(this);
  navTrading->setObjectName(QStringLiteral("navTrading"));
  navTrading->SetVisibleButtons({TNavButton::First, TNavButton::Prior, TNavButton::Next, TNavButton::Last});
  // Measured while the bar has its four move buttons. SetDirectEdit widens the bar for seven
  // buttons and comes back to this width when direct entry ends.
  NavWidth = navTrading->sizeHint().width();
  navTrading->setFixedWidth(NavWidth);
  bar->addWidget(navTrading);
  bar->addSpacing(8);
  bar->addWidget(chkGrid);
  bar->addSpacing(12);
  bar->addWidget(rdoTradingDsp0);
  bar->addWidget(rdoTradingDsp1);
  bar->addStretch(1);
  for (QPushButton* b : {btnSampleDel, btnTradDel, btnChangeSuTa, btnPrev, btnPrn}) bar->addWidget(b);
  main->addLayout(bar);
  dbgTrading = new TKvDBGrid(this);
  dbgTrading->setObjectName(QStringLiteral("dbgTrading"));
  dbgTrading->setMinimumSize(200, 100);
  main->addWidget(dbgTrading, 4);
  BuildList();

  // ---- the entry grid's surroundings
  sgDen->TrList = cdsTr;
  // An unknown code, or one hidden by the user's kind filter, gives an empty name. The look-up
  // moves the current row of cdsTr, which is also the grid's drop-down list, so don't count on
  // that row staying where it was.
  sgDen->Env.TrName = [this](const QString& code) {
    return cdsTr->Active() && cdsTr->Locate(QStringLiteral("Tr"), code)
               ? cdsTr->FieldByName(QStringLiteral("Nam"))->AsString()
               : QString();
  };
  sgDen->Env.CdName = [](const QString& code) { return GetCdNam(code, 10, true); };
  sgDen->Env.FindCd = [](const QString& text) {
    QStringList hits;
    FindCdList(text, hits, false);
    return hits;
  };
  sgDen->QuantityPicks = [] { return GetLstSuList(); };
  sgDen->QuantityUsed = [](const QString& su) {
    if (!LibDmF) return;
    MoveToTop(LibDmF->LstSuList, su, 18);
  };
  // The recent codes are kept in one text, CdList, which the range and search combos read as well.
  // A code used in the grid therefore turns up in their lists too.
  sgDen->CodePicks = [] { return SplitCommaText(CdList); };
  sgDen->CodeUsed = [](const QString& code, const QString& name) { CdList = UpdateCdHistory(30, code, name, CdList); };
  // The first edit of an empty form opens clear and add. Correct and delete need a report number
  // in ShownDen as well.
  sgDen->OnEdited = [this] {
    DenUse = true;
    DenEdit = true;
    UpdateActions();
  };
  sgDen->OnTotal = [this](const QString& text) { SumL->setText(text); };
  sgDen->OnRefused = [this](const QString& msg) { Status(msg, false); };
  CreateActions();

  // ---- the report form's controls
  // The user's choice (the key is taken once the list has closed).
  connect(dblKz, &QComboBox::activated, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { ChooseAccount(dblKz->KeyValue().toString(), true); }, Qt::QueuedConnection);
  });
  connect(btnMaster, &QPushButton::clicked, this, [] {
    TMasterF* form = nullptr;
    ShowModalNoCS(form);
  });
  connect(btnWebKs, &QPushButton::clicked, this, [] { OpenBrowsKsURL(); });
  connect(btnFirst, &QPushButton::clicked, this, [this] { StepTo(TReportStep::First); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { StepTo(TReportStep::Prior); });
  connect(btnNext, &QPushButton::clicked, this, [this] { StepTo(TReportStep::Next); });
  connect(btnLast, &QPushButton::clicked, this, [this] { StepTo(TReportStep::Last); });
  // Enter in the number box shows the report (before the box's own Enter,
  // which would only move on).
  SrcDenE->OnKeyDown_ = [this](TKvMaskEdit&, int& key, Qt::KeyboardModifiers) {
    if (key != VK_RETURN) return;
    QString err;
    SrcDenE->Validate(err, false);
    const int den = EditInt(SrcDenE);
    if (den > 0 && ShowReport(den)) {
      key = 0;
      return;
    }
    key = 0;
    SrcDenE->setFocus();
    Status(QStringLiteral("「報告書」がありません"), true);
  };
  DtE->SetValue(QVariant(TodaySerial()));
  // Enter on the date, or a date picked in its calendar, goes on to the grid.
  DtE->SetButtonStyle(ebsCalendar);
  DtE->FocusNext = sgDen;
  // A changed date counts as an edit but does not set DenUse, so it opens the store commands only
  // when the grid already holds a report.
  DtE->OnAfterModify = [this](TKvMaskEdit&) {
    DenEdit = true;
    UpdateActions();
  };

  // ---- range and search
  const QDate today = QDate::currentDate();
  // The same span that StoreReport accepts without a question: on 15 May 2024 it runs from 15 May
  // 2014 to 15 June 2024. A report stored with an ordinary date is thus inside the default period.
  RngFromE->SetValue(SerialOf(today.addYears(-10)));
  RngToE->SetValue(SerialOf(today.addMonths(1)));
  SrcDtE->SetValue(TodaySerial());
  RngFromE->OnAfterModify = [this](TKvMaskEdit&) { SetDspRange(); };
  RngToE->OnAfterModify = [this](TKvMaskEdit&) { SetDspRange(); };
  RngFromE->FocusNext = RngToE;
  // Puts the work behind the events already waiting, so the combo has closed and taken its key
  // before the key is read. The handlers copy this helper, as it is local to the constructor and
  // they outlive it.
  auto queued = [this](const std::function<void()>& fn) { QMetaObject::invokeMethod(this, fn, Qt::QueuedConnection); };
  connect(dblRngKz, &QComboBox::activated, this, [this, queued] { queued([this] { SetDspRange(); }); });
  connect(dblRngTr, &QComboBox::activated, this, [this, queued] { queued([this] { SetDspRange(); }); });
  // Both combos read the recent codes, but only the one made with writeList, the search combo,
  // writes its list back.
  auto cdCombo = [](TKvComboBoxCd* c, bool writeList) {
    c->OnAddDropList = [writeList](QObject*, const QString& text, QStringList& items) {
      // The range combo offers the placeholder "0000" (all stocks) too.
      FindCdList(text, items, !writeList);
    };
    c->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 10, true); };
    c->OnReadLists = [](QObject*, QString& list) { list = CdList; };
    if (writeList) c->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  };
  cdCombo(cmbRngCd, false);
  cdCombo(cmbSrcCd, true);
  cmbRngCd->OnFind = [this](QObject*, const QString& cd, const QString&) {
    RngCdL->setText(GetCdNam(cd, 0, true));
    SetDspRange();
  };
  cmbSrcCd->OnFind = [this](QObject*, const QString& cd, const QString&) {
    // "0000" stands for all stocks, which is nothing to search for. The box is emptied, and an
    // empty code starts no search.
    if (cd == QStringLiteral("0000")) cmbSrcCd->setCurrentText(QString());
    SrcCdL->setText(GetCdNam(cd, 0, true));
    if (!cmbSrcCd->GetCd().isEmpty()) SearchBy(TTradeSearchKey::Cd);
  };
  SrcDtE->OnAfterModify = [this](TKvMaskEdit&) { SearchBy(TTradeSearchKey::Dt); };
  connect(dblSrcKz, &QComboBox::activated, this, [this, queued] { queued([this] { SearchBy(TTradeSearchKey::Kz); }); });
  connect(dblSrcTr, &QComboBox::activated, this, [this, queued] { queued([this] { SearchBy(TTradeSearchKey::Tr); }); });
  const TTradeSearchKey keys[] = {TTradeSearchKey::Dt, TTradeSearchKey::Kz, TTradeSearchKey::Tr, TTradeSearchKey::Cd};
  for (int i = 0; i < 4; ++i)
    connect(btnSrcNext[i], &QPushButton::clicked, this, [this, key = keys[i]] { SearchNext(key); });

  // ---- the list's bar
  rdoTradingDsp0->setChecked(TradingDsp == 0);
  rdoTradingDsp1->setChecked(TradingDsp != 0);
  // One click toggles both buttons, one off and one on. Acting only on the one that went on makes
  // a single change of currency.
  connect(rdoTradingDsp0, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SetListCurrency(0);
  });
  connect(rdoTradingDsp1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) SetListCurrency(1);
  });
  connect(chkGrid, &QCheckBox::toggled, this, [this](bool on) { SetDirectEdit(on); });
  // The navigator moves the data set, not the grid, so the grid has to be brought to the new row
  // before it takes the focus.
  navTrading->OnClick = [this](TNavButton) {
    dbgTrading->SyncFromDataSet();
    dbgTrading->setFocus();
  };
  // The navigator follows the list's moves and edits, whoever makes them.
  connect(dbgTrading->selectionModel(), &QItemSelectionModel::currentChanged, navTrading,
          [this] { navTrading->UpdateButtons(); });
  connect(dbgTrading->model(), &QAbstractItemModel::dataChanged, navTrading, [this] { navTrading->UpdateButtons(); });
  connect(dbgTrading->model(), &QAbstractItemModel::modelReset, navTrading, [this] { navTrading->UpdateButtons(); });
  // The press moves the list to the clicked line first; the chart follows it.
  dbgTrading->OnMouseDown = [this](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
    if (button == Qt::RightButton) QTimer::singleShot(0, this, [this] { ShowLineChart(); });
  };
  dblSrcKz->installEventFilter(this);
  dblSrcTr->installEventFilter(this);
  connect(btnSampleDel, &QPushButton::clicked, this, [this] { TradDel(true); });
  connect(btnPrev, &QPushButton::clicked, this, [this] { PrintList(true); });
  connect(btnPrn, &QPushButton::clicked, this, [this] { PrintList(false); });

  PrevLanMode_ = static_cast<int>(LanMode);
  SetTradingLink(this, this);
  SetTradingSettings(this);
  // The name is qualified so that the call goes to the base class and not to this class's own
  // ReDsp, which takes a flag.
  TChildF::ReDsp();
  UpdateActions();
}

// Leaving the page is the last chance to write a dirty record. The save is wrapped because an
// exception that left a destructor would end the program; a failure is reported and the teardown
// goes on.
TTradingF::~TTradingF() {
  SetTradingSettings(nullptr);
  try {
    SaveTrading();
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TTradingF.SaveTrading"));
  }
  // The record is not owned by the page and stays open after it. A range filter left on it would
  // go on hiding lines from its other users.
  if (TClientDataSet* t = Trading()) {
    if (t->OnFilterRecord) {
      t->SetFiltered(false);
      t->OnFilterRecord = nullptr;
    }
  }
}

// Null while the data module does not exist. The data set can also be there without being open, so
// callers check both before they touch it.
TClientDataSet* TTradingF::Trading() const { return LibDmF ? LibDmF->cdsTrading : nullptr; }

// No chosen account comes back as an empty optional, so a caller need not tell an empty key from a
// real one.
std::optional<QString> TTradingF::AccountValue() const {
  const QString kz = dblKz->KeyValue().toString();
  if (kz.isEmpty()) return std::nullopt;
  return kz;
}

QString TTradingF::RecentCodes() const { return cmbSrcCd->GetLists(); }

// With the flag set the page reloads before the call returns; otherwise the base class decides
// when ReDspNow runs.
void TTradingF::ReDsp(bool now) {
  if (now)
    ReDspNow();
  else
    TChildF::ReDsp();
}

// A redisplay drops whatever is typed in the grid, because LoadPage ends with Clear. Lines already
// stored in the record are not lost: LoadPage saves them first, or keeps them in memory if the
// save fails.
void TTradingF::ReDspNow() {
  TChildF::ReDspNow();
  if (static_cast<int>(LanMode) != PrevLanMode_) {
    PrevLanMode_ = static_cast<int>(LanMode);
    Clear();
  }
  LoadPage();
}

// For a standalone PC this is one of the moments when stored reports reach the file, since
// StoreReport saves at once only on a LAN. SaveTrading does nothing when the record is not dirty.
void TTradingF::FormDeactivate() { SaveTrading(); }

// ---------------------------------------------------------------- loading

void TTradingF::LoadMasters() {
  // Reopening the masters disturbs the combos, so their keys are noted first. On the first load
  // CurKz is still empty and the stored setting TradingKz takes its place. The range's trade kind
  // is not kept; it goes back to "0" below.
  const QString keepKz = CurKz.isEmpty() ? TradingKz : CurKz;
  const QString keepRngKz = dblRngKz->KeyValue().toString();
  const QString keepSrcKz = dblSrcKz->KeyValue().toString();
  try {
    OpenMaster(*cdsKz, QStringLiteral("Kz"), QStringLiteral("Kz"), nullptr);
    // The sample trades of account 9 go with the practice account's row "0".
    SimSample = cdsKz->Locate(QStringLiteral("Kz"), QStringLiteral("0")) &&
                cdsKz->FieldByName(QStringLiteral("Nam"))->AsString() == QStringLiteral("シミュレーション");
    // The user's filter comes only after the look-up of row "0", which it might hide; the other
    // way round SimSample could be false although the row exists.
    cdsKz->SetFilter(UserKzFilter());
    cdsKz->SetFiltered(true);
    OpenMaster(*cdsRngKz, QStringLiteral("Kz"), QStringLiteral("Kz"),
               KeyRange(QStringLiteral("Kz"), QStringLiteral("0"), QStringLiteral("9")));
    OpenMaster(*cdsSrcKz, QStringLiteral("Kz"), QStringLiteral("Kz"),
               KeyRange(QStringLiteral("Kz"), QStringLiteral("1"), QStringLiteral("9")));
    OpenMaster(*cdsTr, QStringLiteral("Tr"), QStringLiteral("Tr"), nullptr);
    cdsTr->SetFilter(UserTrFilter());
    cdsTr->SetFiltered(true);
    OpenMaster(*cdsRngTr, QStringLiteral("Tr"), QStringLiteral("Tr"), nullptr);
    OpenMaster(*cdsSrcTr, QStringLiteral("Tr"), QStringLiteral("Tr"),
               KeyRange(QStringLiteral("Tr"), QStringLiteral("1"), QStringLiteral("Z")));
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TTradingF.LoadPage"));
  }
  // The lists are refreshed before keys are set, so that a key is looked up among the rows just
  // read.
  for (TDBLookupComboBoxB* c : {dblKz, dblRngKz, dblSrcKz, dblRngTr, dblSrcTr}) c->RefreshList();
  QString kz = keepKz;
  // The kept account may have been deleted or filtered out meanwhile. Then the first remaining
  // account is taken, and with none left the key stays empty, which StoreReport refuses for adding
  // and correcting.
  if (!cdsKz->Active() || !cdsKz->Locate(QStringLiteral("Kz"), kz)) {
    kz.clear();
    if (cdsKz->Active() && !cdsKz->IsEmpty()) {
      cdsKz->First();
      kz = cdsKz->FieldByName(QStringLiteral("Kz"))->AsString();
    }
  }
  dblKz->SetKeyValue(kz);
  dblRngKz->SetKeyValue(keepRngKz.isEmpty() ? QStringLiteral("0") : keepRngKz);
  if (!keepSrcKz.isEmpty()) dblSrcKz->SetKeyValue(keepSrcKz);
  dblRngTr->SetKeyValue(QStringLiteral("0"));
}

// Each LoadPage calls this, but the handlers go in once. Hooking again would wrap them around
// themselves, and one post would run them several times. The lambdas hold the page through a
// QPointer because the record can outlive it.
void TTradingF::HookRecord(TClientDataSet& t) {
  if (DirtyHooked_) return;
  DirtyHooked_ = true;
  // The data module's own handlers (its change flags) keep running.
  auto self = QPointer<TTradingF>(this);
  auto before = t.AfterPost;
  t.AfterPost = [self, before](TClientDataSet& ds) {
    if (before) before(ds);
    // Lines copied in from another PC's file are posted with Syncing_ on and must not count as
    // changes made here, or they would be merged again as this PC's own.
    if (!self || self->Syncing_) return;
    self->TrdDirty = true;
    self->Changes_.Touch(ds.FieldByName(QStringLiteral("Den"))->AsInteger());
    // A line edited in the list is written at once on a LAN, like a store.
    if (!self->Storing_ && LanMode != TLanMode::Standalone && !self->SavePending_) {
      // Posts that arrive before the queued call runs share one save. Work done under Storing_ is
      // left out, because its caller saves once at the end.
      self->SavePending_ = true;
      QMetaObject::invokeMethod(
          self,
          [self] {
            if (!self) return;
            self->SavePending_ = false;
            self->SaveTrading();
          },
          Qt::QueuedConnection);
    }
  };
  auto beforeDelete = t.AfterDelete;
  // A delete marks the record dirty but notes no report number. Whoever deletes has to call
  // Changes_.Touch, as StoreReport and TradDel do; otherwise the change set does not learn which
  // report went.
  t.AfterDelete = [self, beforeDelete](TClientDataSet& ds) {
    if (beforeDelete) beforeDelete(ds);
    if (self && !self->Syncing_) self->TrdDirty = true;
  };
}

// Declares the record and its file equal, so it belongs right after a load or a completed write.
// FileDate_ is what TakeNewerFile compares with the disk: without the new stamp, the page's own
// write would look like another PC's.
void TTradingF::RecordSynced() {
  TClientDataSet* t = Trading();
  if (!t || !t->Active()) return;
  Changes_.Synced(*t);
  FileDate_ = GetFileDate(t->FileName());
  StatusLink().SetTradingFileDate(FileDate_);
}

void TTradingF::LoadPage() {
  LoadMasters();
  // Pending changes are written before the file is read again. If that fails, TrdDirty stays set
  // and the reload below is skipped.
  SaveTrading();
  if (TClientDataSet* t = Trading()) {
    // A record that could not be written stays in memory as it is: reading
    // the file again would drop what was typed.
    if (!TrdDirty || !t->Active()) {
      try {
        // The old range filter is taken off before the file is reopened; SetDspRange further down
        // puts the current range on again.
        t->OnFilterRecord = nullptr;
        OpenCds(*t, GetDatFileName(QStringLiteral("Trading")), SortIndex(TradingSort), false);
        RecordSynced();
      } catch (const std::exception& e) {
        ReportError(this, ExceptionMessage(e), QStringLiteral("TTradingF.LoadPage"));
      }
    }
    if (t->Active()) HookRecord(*t);
    dbgTrading->SetDataSet(t);
    navTrading->SetDataSet(t);
  }
  ChooseAccount(dblKz->KeyValue().toString(), false);
  // The range starts at "0000", all stocks, and the search at nothing. Both are set before
  // SetDspRange, which reads the range box.
  cmbRngCd->setCurrentText(QStringLiteral("0000"));
  RngCdL->clear();
  cmbSrcCd->setCurrentText(QString());
  SrcCdL->clear();
  SetDspRange();
  UpdateSampleButton();
  const bool client = LanMode == TLanMode::Client;
  // Unchecking the box runs SetDirectEdit(false), which brings the grid and the navigator back to
  // browsing before the box is locked.
  if (client && chkGrid->isChecked()) chkGrid->setChecked(false);
  chkGrid->setEnabled(!client);
  Clear();
}

void TTradingF::UpdateSampleButton() {
  bool show = false;
  TClientDataSet* t = Trading();
  if (SimSample && t && t->Active()) {
    // The look-up runs on a cursor of its own, so the line selected in the list stays where it is.
    TClientDataSet c;
    c.CloneCursor(*t, true);
    show = c.Locate(QStringLiteral("Kz"), QStringLiteral("9"));
  }
  btnSampleDel->setVisible(show);
}

// ---------------------------------------------------------------- the form

void TTradingF::ChooseAccount(const QString& kz, bool byUser) {
  CurKz = kz;
  // An account that is not found is treated as domestic: use 0 and no currency name, which gives
  // the layout with one line per row.
  int yt = 0;
  QString tk;
  if (cdsKz->Active() && cdsKz->Locate(QStringLiteral("Kz"), kz)) {
    yt = cdsKz->FieldByName(QStringLiteral("Yt"))->AsInteger();
    tk = cdsKz->FieldByName(QStringLiteral("Tk"))->AsString();
  }
  if (yt != CurYt || tk != CurTk) {
    CurYt = yt;
    CurTk = tk;
    TkL->setText(yt == 0 ? QString() : QStringLiteral("(%1)  上段：%2　下段：円").arg(GetMarketNam(yt, 6), tk));
    sgDen->setToolTip(yt == 0 ? QStringLiteral("取引区分などの明細を入力")
                              : QStringLiteral("[数量]の下行へ[為替レート]入力、[単価][金額(約定)][手数(税込)]"
                                               "[口座精算額]上行が現地通貨、下行が円"));
    // Going from a domestic to a foreign account changes the rows from one line to two, and the
    // grid empties them. The page must then drop its report number and total too. Between two
    // foreign accounts the lines stay at two and the typed rows are kept.
    if (sgDen->SetAccount(yt, tk)) Clear();
  }
  // A choice by the user counts as an edit, so a shown report can be stored under another account.
  // ShowReport and LoadPage pass false, because there the account only follows the data. The focus
  // call is queued to come after the combo's own handling.
  if (byUser) {
    DenEdit = true;
    QMetaObject::invokeMethod(DtE, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
  }
  UpdateActions();
}

// Empties the report but leaves the account and the date for the next one. The flags are reset
// after the grid, so that an edit reported while its rows are emptied cannot leave the commands
// open. Number 0 means that no report is shown.
void TTradingF::Clear() {
  sgDen->ClearEntry();
  ShowDen(0, QString());
  SumL->clear();
  DenUse = false;
  DenEdit = false;
  UpdateActions();
}

void TTradingF::FocusDate() {
  DtE->setFocus();
  // Selected from its end back to its start: typing replaces the date, and
  // the release of the key that brought the focus here finds no typed-full
  // field to leave.
  const int n = static_cast<int>(DtE->text().size());
  // For a text of ten characters this selects from position 10 over a length of -10, which leaves
  // the cursor at 0 with everything selected.
  DtE->setSelection(n, -n);
}

// Does not refresh the actions. A caller that goes from no number to a number, or back, calls
// UpdateActions itself or leaves DenUse off, which keeps correct and delete closed.
void TTradingF::ShowDen(int den, const QString& color) {
  ShownDen = den;
  DenL->setText(QString::number(den));
  DenL->setStyleSheet(color.isEmpty() ? QString() : QStringLiteral("background-color: %1;").arg(color));
}

bool TTradingF::ShowReport(int den) {
  TClientDataSet* t = Trading();
  if (!t || !t->Active() || den < 1) return false;
  TReportHead head;
  // The report is read before anything on the page is cleared, so a number that does not exist
  // leaves the typed rows untouched.
  const std::vector<TEntryRow> rows = LoadReport(*t, den, head);
  if (rows.empty()) return false;
  Clear();
  // The account comes before the rows, since a change between one and two lines per row empties
  // the grid. The number is shown after it for the same reason: ChooseAccount may call Clear,
  // which sets it to 0.
  dblKz->SetKeyValue(head.Kz);
  ChooseAccount(head.Kz, false);
  DtE->SetValue(head.Dt);
  sgDen->ShowRows(rows);
  ShowDen(den, QStringLiteral("#F4F3F4"));
  SrcDenE->SetValue(0);
  Currency total;
  // Foreign reports are totalled in yen, from the lower settlement line, and domestic ones from
  // the only line there is. Two domestic rows of 1000 and 2500 give 3500.
  for (const TEntryRow& r : rows) total += CurYt != 0 ? r.SumYen : r.Sum;
  SumL->setText(TTradeEntryGrid::TotalText(total));
  // A report that is shown but unchanged opens clear and delete. Add and correct wait for DenEdit,
  // which an edit in the grid, a new date or another account sets.
  DenUse = true;
  DenEdit = false;
  UpdateActions();
  return true;
}

bool TTradingF::StepTo(TReportStep step) {
  TClientDataSet* t = Trading();
  // Steps are counted from the number shown. Zero stands for no report in that direction or no
  // open record, and the grid is then left as it is.
  const int den = t && t->Active() ? StepReport(*t, ShownDen, step) : 0;
  if (den <= 0 || !ShowReport(den)) {
    Status(QStringLiteral("「報告書」がありません"), true);
    return false;
  }
  return true;
}

// These three return the number of the report they worked on, or 0 when nothing was stored.
int TTradingF::AddReport() { return StoreReport(TDenAction::Add); }
int TTradingF::EditReport() { return StoreReport(TDenAction::Edit); }
int TTradingF::DeleteShownReport() { return StoreReport(TDenAction::Del); }

// Checks the input, takes in newer lines from the LAN, changes the record, and only then clears
// the form and relists. A refusal at any point returns 0 before Clear is reached, so the typed
// report can be put right and stored again. The saving comes last and its failure does not undo
// the store: the record simply stays dirty.
int TTradingF::StoreReport(TDenAction action) {
  TClientDataSet* t = Trading();
  auto failed = [this](const QString& why) {
    Status(QStringLiteral("更新に失敗しました：") + why, true);
    return 0;
  };
  if (!t || !t->Active()) return failed(QStringLiteral("「取引記録」が開かれていません"));
  const int dt = EditInt(DtE);
  // A delete needs neither a valid date nor valid cells, since nothing typed goes into the record;
  // it asks for confirmation instead.
  if (action != TDenAction::Del) {
    if (CurKz.isEmpty()) {
      dblKz->setFocus();
      return failed(QStringLiteral("証券会社の「口座」がありません"));
    }
    const QDate date = DateToQDate(dt);
    const QDate today = QDate::currentDate();
    // Both limits are accepted without a question: on 15 May 2024, 15 June 2024 passes and 16 June
    // 2024 asks. A yes stores the date as typed.
    if (date < today.addYears(-10) || date > today.addMonths(1)) {
      const bool yes = Ask(QStringLiteral("「%1」は日付が範囲外です\r\n\r\n[はい]　　このまま登録します\r\n"
                                          "[いいえ]　キャンセルし、再入力します")
                               .arg(date.toString(QStringLiteral("yyyy/MM/dd"))));
      if (!yes) {
        FocusDate();
        return failed(QStringLiteral("「日付」が範囲外です"));
      }
    }
    QString why;
    if (!sgDen->CheckAllCells(why, true)) return failed(why);
  } else if (!Ask(QStringLiteral("この取引報告書を「削除」しますか？"))) {
    return failed(QString());
  }
  if (action != TDenAction::Add && ShownDen <= 0) return failed(QStringLiteral("「報告書」がありません"));

  // On a LAN another PC may have written since: its reports come in first,
  // and the report typed here stays in the grid meanwhile.
  if (LanMode != TLanMode::Standalone) TakeNewerFile();
  // Built after the merge on purpose. TakeNewerFile can renumber the shown report, so ShownDen
  // must be read from here on and not remembered from before.
  const TReportHead head{CurKz, CurYt, dt};
  const std::vector<TEntryRow> rows = sgDen->Rows();
  int den = 0;
  // Keeps the post hook from queuing a save while the report is only partly written. Both the
  // normal path and the catch below switch it off again.
  Storing_ = true;
  try {
    switch (action) {
      case TDenAction::Add:
        // The leading colons pick the free function that works on the record; without them the
        // name would mean this class's own member.
        den = ::AddReport(*t, head, rows);
        break;
      case TDenAction::Edit:
        // A correction with every row blank would delete the report: that
        // is "取引削除"'s work, so it is refused with the lines kept.
        if (ReplaceReport(*t, head, ShownDen, rows)) den = ShownDen;
        break;
      case TDenAction::Del:
        ::DeleteReport(*t, ShownDen);
        den = ShownDen;
        break;
    }
  } catch (const std::exception&) {
    Storing_ = false;
    return failed(QStringLiteral("金額が大きすぎます"));
  }
  Storing_ = false;
  if (den == 0) {
    if (action == TDenAction::Edit)
      return failed(QStringLiteral("明細が空白です（報告書の削除は「取引削除」で行います）"));
    return failed(QString());
  }
  // Needed above all for a delete, whose hook notes no number. After an add or a correction it
  // repeats what the post hook already noted.
  Changes_.Touch(den);
  Clear();
  static const char* const colors[] = {"#00FFFF", "#FFFF00", "#FF0000"};
  static const char* const verbs[] = {"新規追加", "修正", "削除"};
  // Both tables are indexed by the action's enum value, so their order must stay that of
  // TDenAction. The label turns cyan for an add, yellow for a correction and red for a delete.
  const int a = static_cast<int>(action);
  // Comes after Clear, which would set the number back to 0. DenUse is off now, so the commands
  // stay closed until something is typed; then this number is the one a correction would replace.
  ShowDen(den, QLatin1String(colors[a]));
  const QString msg = QStringLiteral("取引報告書№[%1] を「%2」しました").arg(den).arg(QString::fromUtf8(verbs[a]));
  if (CurKz == QStringLiteral("9")) UpdateSampleButton();
  if (LibDmF) LibDmF->Dirty = true;
  SetDspRange();
  // After relisting, the cursor goes to the stored report so the user sees its lines. A deleted
  // report has none left to go to.
  if (action != TDenAction::Del) {
    t->Locate(QStringLiteral("Den"), den);
    dbgTrading->SyncFromDataSet();
  }
  if (LanMode != TLanMode::Standalone) SaveTrading();
  Status(msg, false);
  return den;
}

// ---------------------------------------------------------------- writing

bool TTradingF::TakeNewerFile() {
  // True means that the record may be written: there is no newer file, or its lines have been
  // taken in. False comes back only when a newer file could not be read.
  TClientDataSet* t = Trading();
  if (!t || !t->Active() || t->FileName().isEmpty()) return true;
  const TDateTime onDisk = GetFileDate(t->FileName());
  // No file date counts as no file, and the same stamp as at the last load or write means that
  // nobody else has written since.
  if (onDisk <= 0 || SameFileTime(onDisk, FileDate_)) return true;
  TClientDataSet disk;
  try {
    disk.LoadFromFile(t->FileName());
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TTradingF.SaveTrading"));
    return false;
  }
  // The changes noted here are merged into the copy read from disk, and the result then replaces
  // the lines in memory. Reports that had to take another number come back as pairs of old and
  // new.
  const std::map<int, int> renumbered = Changes_.MergeInto(*t, disk);
  // Switched off again in the catch as well; if it stayed on, later edits would never mark the
  // record dirty.
  Syncing_ = true;
  try {
    CopyTradingLines(disk, *t);
  } catch (...) {
    Syncing_ = false;
    throw;
  }
  Syncing_ = false;
  // With no changes of its own left, the record equals the file, and SaveTrading then skips the
  // write.
  TrdDirty = !Changes_.Empty();
  // Taking over the stamp keeps the next call from merging the same file a second time.
  FileDate_ = onDisk;
  StatusLink().SetTradingFileDate(onDisk);
  // If the pairs hold 12 to 13 while report 12 is on the form, the label changes to 13, and a
  // correction or delete that follows works on the right report.
  auto it = renumbered.find(ShownDen);
  if (it != renumbered.end()) ShowDen(it->second, QString());
  SetDspRange();
  return true;
}

// Can be called at any time: with nothing changed, or no open record with a file name, it returns
// at once. The dirty flag falls only after a completed write or a merge that left nothing to
// write, so a failed save is tried again by the next call.
void TTradingF::SaveTrading() {
  TClientDataSet* t = Trading();
  if (!TrdDirty || !t || !t->Active() || t->FileName().isEmpty()) return;
  // Nothing is written over a newer file that could not be read.
  if (LanMode != TLanMode::Standalone && !TakeNewerFile()) {
    NoteSaveFailure(QStringLiteral("「%1」を読み込めないため、取引記録を保存しませんでした").arg(t->FileName()));
    return;
  }
  // The merge may have found nothing of this PC's own to write; see the flag set in TakeNewerFile.
  if (!TrdDirty) return;
  QString last;
  if (!WriteTradingFile(*t, RetryWait, last)) {
    // The record stays in memory and dirty: the next save tries again, and
    // the close tells the user.
    ReportError(this, last, QStringLiteral("TTradingF.SaveTrading"));
    NoteSaveFailure(last);
    return;
  }
  // The steps after a write: the flag falls, the new file stamp is noted, and the day charts are
  // reloaded. None of them may run for a failed write, or the unsaved changes would count as
  // stored.
  TrdDirty = false;
  RecordSynced();
  ChartPageLink().ReLoadStyleCharts(chtDay);
}

// ---------------------------------------------------------------- list range

TTradeRange TTradingF::Range() const {
  TTradeRange r;
  r.From = EditInt(RngFromE);
  r.To = EditInt(RngToE);
  r.Kz = dblRngKz->KeyValue().toString();
  r.Tr = dblRngTr->KeyValue().toString();
  r.Cd = cmbRngCd->GetCd();
  return r;
}

// Has to be called after the range fields, the sort order or the record's lines change. The filter
// sits on the record itself, so the grid is brought in line right after it.
void TTradingF::SetDspRange() {
  TClientDataSet* t = Trading();
  if (!t || !t->Active()) return;
  ApplyTradeRange(*t, Range());
  dbgTrading->SyncFromDataSet();
}

// ---------------------------------------------------------------- search

bool TTradingF::SearchBy(TTradeSearchKey key) {
  // Looks from the first listed line, while SearchNext goes on to the next match. A hit moves the
  // record's cursor, so the grid follows it and takes the focus.
  TClientDataSet* t = Trading();
  QVariant value;
  switch (key) {
    case TTradeSearchKey::Dt:
      value = EditInt(SrcDtE);
      break;
    case TTradeSearchKey::Kz:
      value = dblSrcKz->KeyValue().toString();
      break;
    case TTradeSearchKey::Tr:
      value = dblSrcTr->KeyValue().toString();
      break;
    case TTradeSearchKey::Cd: {
      const QString cd = cmbSrcCd->GetCd();
      // The code for all stocks is passed on as an empty value, since no single stock is meant by
      // it.
      value = cd == QStringLiteral("0000") ? QString() : cd;
      break;
    }
  }
  if (t && t->Active() && FindFirstListed(*t, key, value)) {
    dbgTrading->SyncFromDataSet();
    Status(QStringLiteral("検索成功です"), false);
    dbgTrading->setFocus();
    return true;
  }
  Status(QStringLiteral("*** 検索失敗 ***"), true);
  return false;
}

bool TTradingF::SearchNext(TTradeSearchKey key) {
  TClientDataSet* t = Trading();
  QVariant value;
  switch (key) {
    case TTradeSearchKey::Dt:
      value = EditInt(SrcDtE);
      break;
    case TTradeSearchKey::Kz:
      value = dblSrcKz->KeyValue().toString();
      break;
    case TTradeSearchKey::Tr:
      value = dblSrcTr->KeyValue().toString();
      break;
    case TTradeSearchKey::Cd: {
      const QString cd = cmbSrcCd->GetCd();
      value = cd == QStringLiteral("0000") ? QString() : cd;
      break;
    }
  }
  // An empty account, kind or stock gives nothing to go on to, so the search stops before it
  // starts. A date is a number and never reads as empty text, hence the exception.
  if (key != TTradeSearchKey::Dt && value.toString().isEmpty()) {
    WuviWav(0);
    return false;
  }
  if (t && t->Active() && FindNextListed(*t, key, value)) {
    dbgTrading->SyncFromDataSet();
    Status(QStringLiteral("検索成功です"), false);
    dbgTrading->setFocus();
    return true;
  }
  Status(QStringLiteral("*** 検索失敗 ***"), true);
  return false;
}

// ---------------------------------------------------------------- list tools

int TTradingF::TradDel(bool sample) {
  TClientDataSet* t = Trading();
  if (!t || !t->Active()) return 0;
  // The delete works on what the list shows, so the sample run first narrows the list to account
  // "9". The period, kind and stock chosen in the range still apply.
  if (sample) {
    dblRngKz->SetKeyValue(QStringLiteral("9"));
    SetDspRange();
  }
  const QString what = sample ? QStringLiteral("シミュレーション口座サンプル") : QStringLiteral("全取引");
  int deleted = 0;
  if (Ask(QStringLiteral("表示している「") + what + QStringLiteral("」を削除します") + QStringLiteral("\r\n\r\n") +
          QStringLiteral("※削除する範囲を表示するには、画面右上の") + QStringLiteral("\r\n") +
          QStringLiteral("「一覧表示範囲」で「口座・期間・取引・銘柄」を指定する") + QStringLiteral("\r\n") +
          QStringLiteral("削除後は復活できません") + QStringLiteral("\r\n\r\n") + QStringLiteral("削除しますか？"))) {
    // The numbers are noted while the lines still exist; afterwards they could not be read from
    // the list, and the delete hook does not keep them.
    for (int den : ListedReports(*t)) Changes_.Touch(den);
    Storing_ = true;
    deleted = DeleteListed(*t);
    Storing_ = false;
    if (deleted > 0 && LibDmF) LibDmF->Dirty = true;
    if (deleted > 0 && LanMode != TLanMode::Standalone) SaveTrading();
  }
  // The list goes back to account "0" whether the question was answered with yes or no.
  if (sample) {
    UpdateSampleButton();
    dblRngKz->SetKeyValue(QStringLiteral("0"));
    SetDspRange();
  }
  return deleted;
}

void TTradingF::OpenChangeSuTa() {
  TClientDataSet* t = Trading();
  if (!t || !t->Active()) return;
  TChangeSuTaF* form = nullptr;
  // Stays on for as long as the dialog is open. Its posts still mark the record dirty and note
  // their report numbers, but no save is queued in between; one save follows after it closes.
  Storing_ = true;
  ShowModalNoCS(
      form, t,
      [this] {
        // The button is enabled exactly when DenUse is on, so the form is cleared only if it holds
        // a report, whose figures the dialog may just have changed.
        if (btnClear->isEnabled()) Clear();
      },
      [this] { SetDspRange(); });
  Storing_ = false;
  if (TrdDirty && LibDmF) LibDmF->Dirty = true;
  if (TrdDirty && LanMode != TLanMode::Standalone) SaveTrading();
}

void TTradingF::PrintList(bool preview) {
  TClientDataSet* t = Trading();
  if (!t || !t->Active()) return;
  TTrdMeiNames names;
  // Looks the name up on a separate cursor, because moving cdsKz would disturb the account combo
  // that uses it. An account that is not found prints its key.
  names.KzNam = [this](const QString& kz) {
    TClientDataSet c;
    if (cdsKz->Active()) {
      c.CloneCursor(*cdsKz, true);
      if (c.Locate(QStringLiteral("Kz"), kz)) return c.FieldByName(QStringLiteral("Nam"))->AsString();
    }
    return kz;
  };
  names.CdNam = [](const QString& cd) { return GetCdNam(cd, 0, true); };
  names.TrNam = [](const QString& tr) { return GetTrNam(tr); };
  TClientDataSet rows;
  FillTrdMeiDataSet(*t, names, rows);
  TRepTrdMeiF report;
  report.SetCurrencyHeader(TradingDsp);
  report.RunReport(QStringLiteral("取引明細書"), preview ? 2 : 3, QString(), &rows);
}

// A repaint is enough: the amounts are formatted while the cells are drawn, and ListCellText reads
// TradingDsp each time.
void TTradingF::SetListCurrency(int dsp) {
  TradingDsp = dsp;
  dbgTrading->viewport()->update();
}

void TTradingF::ShowSortMark() {
  // A stored sort outside 0 to 2 puts the mark on the account column, matching the order SortIndex
  // falls back to.
  const int sort = TradingSort >= 0 && TradingSort <= 2 ? TradingSort : 0;
  dbgTrading->horizontalHeader()->setSortIndicator(sort, Qt::AscendingOrder);
}

// The value is a column number from 0 to 2 and becomes the stored setting, which LoadPage uses for
// the index when it next opens the record.
void TTradingF::SetSort(int sort) {
  TradingSort = sort;
  ShowSortMark();
  if (TClientDataSet* t = Trading(); t && t->Active()) t->SetIndexFieldNames(SortIndex(sort));
  SetDspRange();
}

void TTradingF::SetDirectEdit(bool on) {
  // A LAN client cannot switch to direct entry even if a caller asks for it; the rest then runs as
  // a switch to browsing.
  if (on && LanMode == TLanMode::Client) on = false;
  if (on) {
    dbgTrading->SetEditMode();
    navTrading->SetVisibleButtons({TNavButton::First, TNavButton::Prior, TNavButton::Next, TNavButton::Last,
                                   TNavButton::Edit, TNavButton::Post, TNavButton::Cancel});
    // Measured after the buttons are set, because the size hint depends on how many are visible.
    navTrading->setFixedWidth(navTrading->sizeHint().width());
  } else {
    dbgTrading->SetBrowseMode();
    navTrading->SetVisibleButtons({TNavButton::First, TNavButton::Prior, TNavButton::Next, TNavButton::Last});
    navTrading->setFixedWidth(NavWidth);
  }
  navTrading->UpdateButtons();
  btnTradDel->setVisible(!on);
}

void TTradingF::ShowLineChart() {
  TClientDataSet* t = Trading();
  if (!t || !t->Active() || t->IsEmpty()) return;
  // Cash lines carry no stock: nothing to chart.
  const QString cd = t->FieldByName(QStringLiteral("Cd"))->AsString().trimmed();
  if (cd.isEmpty()) return;
  MainWindowLink().ChangePage(1);
  MainWindowLink().SelectCd(cd);
}

// ---------------------------------------------------------------- the list

void TTradingF::BuildList() {
  auto col = [](const char* field, const char* title, int width, TAlignment align, bool readOnly) {
    TDBColumn c;
    c.FieldName = QLatin1String(field);
    c.Title = QString::fromUtf8(title);
    c.Width = width;
    c.Alignment = align;
    c.AlignmentSet = true;
    c.ReadOnly = readOnly;
    return c;
  };
  // The order must match TListCol, since the draw and colour handlers receive the column number
  // and not the field name. The texts come from ListCellText. The last two columns are the ones
  // not read-only, so direct entry can change them.
  dbgTrading->SetColumns({
      col("KzNam", "口　座", 90, taLeftJustify, true),
      col("Dt", "日　付", 80, taLeftJustify, true),
      col("Den", "№", 44, taRightJustify, true),
      col("Cd", "コード", 60, taLeftJustify, true),
      col("CdNam", "銘　柄", 130, taLeftJustify, true),
      col("TrNam", "取引区分", 80, taLeftJustify, true),
      col("Su", "数　量", 70, taRightJustify, true),
      col("Ta", "単　価", 80, taRightJustify, true),
      col("Mny", "金　額", 90, taRightJustify, true),
      col("Te", "手 数 料", 70, taRightJustify, true),
      col("Sum", "精 算 額", 90, taRightJustify, true),
      col("Dst", "ごみ箱", 44, taRightJustify, false),
      col("Txt", "摘　　要", 160, taLeftJustify, false),
  });
  dbgTrading->SetBrowseMode();
  dbgTrading->horizontalHeader()->setSortIndicatorShown(true);
  ShowSortMark();
  // Without a row to draw, the text is left as the grid made it.
  dbgTrading->OnDrawSingle = [this](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    if (const TClientDataSet* row = dbgTrading->DrawDataSet()) text = ListCellText(dataCol, *row);
  };
  // Blue marks amounts in foreign currency: from unit price to settlement, on lines whose account
  // use is not 0, while the list shows local currency. The quantity keeps its colour, and in the
  // yen view nothing turns blue.
  dbgTrading->OnColColor = [](QObject*, TClientDataSet* ds, int dataCol, QColor& font) {
    if (!ds || TradingDsp != 0 || dataCol < lcTa || dataCol > lcSum) return;
    if (ds->FieldByName(QStringLiteral("Yt"))->AsInteger() != 0) font = QColor(Qt::blue);
  };
  connect(dbgTrading->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section >= lcKzNam && section <= lcDen) SetSort(section);
  });
  connect(dbgTrading, &QAbstractItemView::clicked, this, [this] {
    // In direct entry a click is meant for the cell, so it must not load the report into the form.
    if (!chkGrid->isChecked()) ListActivated();
  });
  dbgTrading->installEventFilter(this);
}

bool TTradingF::eventFilter(QObject* watched, QEvent* event) {
  // Numpad 0 in the search account or kind combo clears its choice.
  if ((watched == dblSrcKz || watched == dblSrcTr) && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    // Both parts are needed: the 0 of the main keyboard goes through to the combo as ordinary
    // typing.
    if (k->key() == Qt::Key_0 && (k->modifiers() & Qt::KeypadModifier)) {
      static_cast<TDBLookupComboBoxB*>(watched)->SetKeyValue(QVariant());
      return true;
    }
  }
  // Enter on the list does the same as a click, and is held back from the grid. In direct entry
  // the key passes on to the cell editor.
  if (watched == dbgTrading && event->type() == QEvent::KeyPress && !chkGrid->isChecked()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ListActivated();
      return true;
    }
  }
  return TChildF::eventFilter(watched, event);
}

void TTradingF::ListActivated() {
  TClientDataSet* t = Trading();
  if (!t || !t->Active() || t->IsEmpty()) return;
  const int den = t->FieldByName(QStringLiteral("Den"))->AsInteger();
  // Loading the report may move the record's cursor, so the clicked line is noted and found again.
  // The focus returns to the list, so the user can go on from line to line.
  const int recNo = t->RecNo();
  ShowReport(den);
  if (t->RecNo() != recNo && recNo <= t->RecordCount()) t->SetRecNo(recNo);
  dbgTrading->SyncFromDataSet();
  dbgTrading->setFocus();
}

// Builds a cell's text from the raw fields of the row being drawn. Account, stock and kind names
// are looked up here by their codes, so a changed master shows at the next repaint without
// touching the record.
QString TTradingF::ListCellText(int dataCol, const TClientDataSet& row) const {
  auto f = [&row](const char* name) { return row.FieldByName(QLatin1String(name)); };
  const bool foreign = f("Yt")->AsInteger() != 0;
  const bool yen = TradingDsp != 0;
  const int yt = f("Yt")->AsInteger();
  switch (dataCol) {
    case lcKzNam: {
      const QString kz = f("Kz")->AsString();
      // Uses its own cursor because this runs while painting, and the account combo must not move
      // with it. An account that is not found shows its key.
      TClientDataSet c;
      if (cdsKz->Active()) {
        c.CloneCursor(*cdsKz, true);
        if (c.Locate(QStringLiteral("Kz"), kz)) return c.FieldByName(QStringLiteral("Nam"))->AsString();
      }
      return kz;
    }
    case lcDt: {
      const int dt = f("Dt")->AsInteger();
      // A date of 0 stands for no date and leaves the cell blank, and so does a quantity of 0
      // below.
      return dt == 0 ? QString() : DateToQDate(dt).toString(QStringLiteral("yyyy/MM/dd"));
    }
    case lcDen:
      return QString::number(f("Den")->AsInteger());
    case lcCd:
      return f("Cd")->AsString();
    case lcCdNam:
      return GetCdNam(f("Cd")->AsString(), 0, true);
    case lcTrNam:
      return GetTrNam(f("Tr")->AsString());
    case lcSu: {
      const int su = f("Su")->AsInteger();
      return su == 0 ? QString() : QLocale::c().toString(su);
    }
    case lcTa:
      // The plain field and its underscore twin are both handed over; the formatter chooses
      // between them by the line's account and by the currency shown.
      return FormatPLVal(foreign, yen, f("Ta")->AsCurrency(), f("Ta_")->AsCurrency());
    case lcMny:
      return FormatPLVal2(yt, yen, Currency(f("Mny")->AsInteger()), f("Mny_")->AsCurrency());
    case lcTe:
      return FormatPLVal2(yt, yen, Currency(f("Te")->AsInteger()), f("Te_")->AsCurrency());
    case lcSum:
      return FormatPLVal2(yt, yen, Currency(f("Sum")->AsInteger()), f("Sum_")->AsCurrency());
    case lcDst:
      return QString::number(f("Dst")->AsInteger());
    case lcTxt:
      return f("Txt")->AsString();
    default:
      return {};
  }
}

// The text goes to the page's own label and to the shared status line. The flag is turned round on
// the way, since the status line asks whether all is well and not whether to warn.
void TTradingF::Status(const QString& text, bool warn) {
  MsgL->setText(text);
  ShowStatusMsg(!warn, text);
}

// Turns the table into actions, so that button, shortcut and grid key share one path. Qt ignores a
// trigger on a disabled action, which makes UpdateActions the single place that blocks a command
// for all three.
void TTradingF::CreateActions() {
  struct TDef {
    // Points at the page's member, which the loop fills; the table is built before the actions
    // exist.
    QAction** Action;
    const char* Name;
    QPushButton* Button;
    Qt::Key Key;
    // Where the key works: the row commands' keys in the grid only (F2
    // selects the text of a typed field elsewhere).
    QWidget* Scope;
    std::function<void()> Run;
  };
  const TDef defs[] = {
      {&actClear, "actClear", btnClear, Qt::Key_F12, this,
       [this] {
         Clear();
         FocusDate();
       }},
      {&actAdd, "actAdd", btnAdd, Qt::Key_F5, this, [this] { AddReport(); }},
      {&actEdit, "actEdit", btnEdit, Qt::Key_F6, this, [this] { EditReport(); }},
      {&actDel, "actDel", btnDel, Qt::Key_F7, this, [this] { DeleteShownReport(); }},
      {&actGyoC, "actGyoC", btnGyoC, Qt::Key_F2, sgDen, [this] { sgDen->CopyFromAbove(); }},
      {&actGyoI, "actGyoI", btnGyoI, Qt::Key_F3, sgDen, [this] { sgDen->InsertRowHere(); }},
      {&actGyoD, "actGyoD", btnGyoD, Qt::Key_F4, sgDen, [this] { sgDen->DeleteRowHere(); }},
      {&actChangeSuTa, "actChangeSuTa", btnChangeSuTa, Qt::Key_unknown, this, [this] { OpenChangeSuTa(); }},
      {&actTradDel, "actTradDel", btnTradDel, Qt::Key_unknown, this, [this] { TradDel(false); }},
  };
  for (const TDef& d : defs) {
    auto* a = new QAction(d.Button->text(), this);
    a->setObjectName(QLatin1String(d.Name));
    if (d.Key != Qt::Key_unknown) {
      const QKeySequence key(d.Key);
      a->setShortcut(key);
      // The shortcut works while the focus is in the scope widget or one of its children. For the
      // row commands that is the entry grid, for the others the whole page.
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // The button shows its key, as in "新規追加(F5)", while the action keeps the bare caption it was
      // given above.
      d.Button->setText(QStringLiteral("%1(%2)").arg(d.Button->text(), key.toString(QKeySequence::NativeText)));
    }
    d.Scope->addAction(a);
    connect(a, &QAction::triggered, this, d.Run);
    connect(d.Button, &QPushButton::clicked, a, &QAction::trigger);
    *d.Action = a;
  }
  // The grid's own handling of the keys runs the same actions.
  sgDen->OnPageKey = [this](int key) {
    // The action is found by its shortcut, so a key changed in the table needs no second change
    // here. A key that belongs to none of these does nothing.
    for (QAction* a : {actClear, actAdd, actEdit, actDel, actGyoC, actGyoI, actGyoD})
      if (a->shortcut() == QKeySequence(key)) a->trigger();
  };
}

// Must run after DenUse, DenEdit, ShownDen or the LAN mode changes. An empty form has all report
// commands closed; a new report being typed opens clear and add; a shown one opens clear and
// delete; a shown and changed one opens all four.
void TTradingF::UpdateActions() {
  const bool client = LanMode == TLanMode::Client;
  actClear->setEnabled(DenUse);
  actAdd->setEnabled(DenUse && DenEdit);
  actEdit->setEnabled(DenUse && DenEdit && ShownDen > 0);
  actDel->setEnabled(DenUse && ShownDen > 0);
  for (QAction* a : {actGyoC, actGyoI, actGyoD}) a->setEnabled(DenUse);
  // A LAN client may not change or delete many lines at once. These two do not depend on the
  // report in the grid.
  actChangeSuTa->setEnabled(!client);
  actTradDel->setEnabled(!client);
  const std::pair<QAction*, QPushButton*> buttons[] = {
      {actClear, btnClear},    {actAdd, btnAdd},   {actEdit, btnEdit}, {actDel, btnDel},
      {actGyoC, btnGyoC},      {actGyoI, btnGyoI}, {actGyoD, btnGyoD}, {actChangeSuTa, btnChangeSuTa},
      {actTradDel, btnTradDel}};
  // The buttons are separate widgets that merely trigger the actions, so their state has to be
  // copied by hand. A new action with a button belongs in the table above, or its button will stay
  // enabled.
  for (const auto& [a, b] : buttons) b->setEnabled(a->isEnabled());
}
