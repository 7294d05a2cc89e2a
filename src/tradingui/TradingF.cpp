#include "tradingui/TradingF.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "platform/ClientDataSet.h"
#include "trading/AccountMaster.h"
#include "trading/TradeRecord.h"
#include "tradingui/MasterF.h"
#include "tradingui/TradeEntryGrid.h"

namespace {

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

}  // namespace

TTradingF::TTradingF(QWidget* parent) : TChildF(3, parent) {
  setObjectName(QStringLiteral("TradingF"));
  cdsKz = new TClientDataSet(this, QStringLiteral("cdsKz"));
  cdsKz->FieldDefs() = KzFieldDefs();
  cdsTr = new TClientDataSet(this, QStringLiteral("cdsTr"));
  cdsTr->FieldDefs() = TrFieldDefs();

  setAutoFillBackground(true);
  auto* main = new QVBoxLayout(this);
  // The page takes the room the main window gives it and never widens it
  // (the pages share one stack, whose least size is their largest).
  main->setSizeConstraint(QLayout::SetNoConstraint);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* head = new QHBoxLayout;
  auto* title = new QLabel(QStringLiteral("取 引 報 告 書"), this);
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  title->setFont(big);
  head->addWidget(title);
  dblKz = new TDBLookupComboBoxB(this);
  dblKz->setObjectName(QStringLiteral("dblKz"));
  dblKz->setMinimumWidth(200);
  head->addWidget(new QLabel(QStringLiteral("口座"), this));
  head->addWidget(dblKz);
  head->addWidget(new QLabel(QStringLiteral("約定日"), this));
  DtE = new TKvMaskEdit(this);
  DtE->setObjectName(QStringLiteral("DtE"));
  DtE->SetDataType(dtDate);
  DtE->setFixedWidth(110);
  head->addWidget(DtE);
  head->addWidget(new QLabel(QStringLiteral("№"), this));
  DenL = new QLabel(QStringLiteral("0"), this);
  DenL->setObjectName(QStringLiteral("DenL"));
  DenL->setMinimumWidth(50);
  head->addWidget(DenL);
  head->addStretch(1);
  main->addLayout(head);
  auto* actions = new QHBoxLayout;
  btnClear = new QPushButton(QStringLiteral("クリア"), this);
  btnClear->setObjectName(QStringLiteral("btnClear"));
  btnAdd = new QPushButton(QStringLiteral("新規追加"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  btnMaster = new QPushButton(QStringLiteral("マスタ・メンテの呼び出し"), this);
  btnMaster->setObjectName(QStringLiteral("btnMaster"));
  actions->addWidget(btnClear);
  actions->addWidget(btnAdd);
  actions->addWidget(btnMaster);
  actions->addSpacing(20);
  actions->addWidget(new QLabel(QStringLiteral("合計"), this));
  SumL = new QLabel(this);
  SumL->setObjectName(QStringLiteral("SumL"));
  SumL->setMinimumWidth(120);
  SumL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  actions->addWidget(SumL);
  actions->addSpacing(20);
  TkL = new QLabel(this);
  TkL->setObjectName(QStringLiteral("TkL"));
  actions->addWidget(TkL);
  actions->addStretch(1);
  main->addLayout(actions);
  sgDen = new TTradeEntryGrid(this);
  // The grid scrolls; it never widens the main window.
  sgDen->setMinimumSize(200, 120);
  main->addWidget(sgDen, 1);
  MsgL = new QLabel(this);
  MsgL->setObjectName(QStringLiteral("MsgL"));
  main->addWidget(MsgL);

  sgDen->TrList = cdsTr;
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
  sgDen->CodePicks = [] { return SplitCommaText(CdList); };
  sgDen->CodeUsed = [](const QString& code, const QString& name) { CdList = UpdateCdHistory(30, code, name, CdList); };
  sgDen->OnEdited = [this] {
    DenUse = true;
    DenEdit = true;
    UpdateActions();
  };
  sgDen->OnTotal = [this](const QString& text) { SumL->setText(text); };
  sgDen->OnRefused = [this](const QString& msg) { Status(msg, false); };
  sgDen->OnPageKey = [this](int key) {
    if (key == Qt::Key_F5) AddReport();
    if (key == Qt::Key_F12) Clear();
  };

  // The user's choice (the key is taken once the list has closed).
  connect(dblKz, &QComboBox::activated, this, [this] {
    QMetaObject::invokeMethod(
        this, [this] { ChooseAccount(dblKz->KeyValue().toString(), true); }, Qt::QueuedConnection);
  });
  connect(btnClear, &QPushButton::clicked, this, [this] { Clear(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddReport(); });
  connect(btnMaster, &QPushButton::clicked, this, [] {
    TMasterF* form = nullptr;
    ShowModalNoCS(form);
  });
  DtE->SetValue(QVariant(static_cast<int>(QDateToDate(QDate::currentDate()))));
  DtE->OnAfterModify = [this](TKvMaskEdit&) {
    DenEdit = true;
    UpdateActions();
  };

  SetTradingLink(this, this);
  TChildF::ReDsp();
  UpdateActions();
}

TTradingF::~TTradingF() { SaveTrading(); }

TClientDataSet* TTradingF::Trading() const { return LibDmF ? LibDmF->cdsTrading : nullptr; }

void TTradingF::ReDsp(bool now) {
  if (now)
    ReDspNow();
  else
    TChildF::ReDsp();
}

void TTradingF::ReDspNow() {
  TChildF::ReDspNow();
  LoadPage();
}

void TTradingF::FormDeactivate() { SaveTrading(); }

void TTradingF::LoadPage() {
  const QString keepKz = CurKz.isEmpty() ? TradingKz : CurKz;
  try {
    OpenCds(*cdsKz, GetDatFileName(QStringLiteral("Kz")), QStringLiteral("Kz"), false);
    cdsKz->SetFilter(UserKzFilter());
    cdsKz->SetFiltered(true);
    OpenCds(*cdsTr, GetDatFileName(QStringLiteral("Tr")), QStringLiteral("Tr"), false);
    cdsTr->SetFilter(UserTrFilter());
    cdsTr->SetFiltered(true);
  } catch (const std::exception& e) {
    ReportError(this, QString::fromLocal8Bit(e.what()), QStringLiteral("TTradingF.LoadPage"));
  }
  SaveTrading();
  if (TClientDataSet* t = Trading()) {
    try {
      OpenCds(*t, GetDatFileName(QStringLiteral("Trading")), SortIndex(TradingSort), false);
      StatusLink().SetTradingFileDate(GetFileDate(t->FileName()));
    } catch (const std::exception& e) {
      ReportError(this, QString::fromLocal8Bit(e.what()), QStringLiteral("TTradingF.LoadPage"));
    }
    // The data module's own handlers (its change flags) keep running.
    if (!DirtyHooked_) {
      DirtyHooked_ = true;
      auto mark = [self = QPointer<TTradingF>(this)](TClientDataSet::TNotifyEvent before) {
        return [self, before](TClientDataSet& ds) {
          if (before) before(ds);
          if (self) self->TrdDirty = true;
        };
      };
      t->AfterPost = mark(t->AfterPost);
      t->AfterDelete = mark(t->AfterDelete);
    }
  }
  dblKz->SetListSource(cdsKz);
  dblKz->SetKeyField(QStringLiteral("Kz"));
  dblKz->SetListField(QStringLiteral("Kz;Nam"));
  QString kz = keepKz;
  if (!cdsKz->Active() || !cdsKz->Locate(QStringLiteral("Kz"), kz)) {
    kz.clear();
    if (cdsKz->Active() && !cdsKz->IsEmpty()) {
      cdsKz->First();
      kz = cdsKz->FieldByName(QStringLiteral("Kz"))->AsString();
    }
  }
  dblKz->SetKeyValue(kz);
  ChooseAccount(kz, false);
  Clear();
}

void TTradingF::ChooseAccount(const QString& kz, bool byUser) {
  CurKz = kz;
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
    if (sgDen->SetAccount(yt, tk)) Clear();
  }
  if (byUser) {
    DenEdit = true;
    QMetaObject::invokeMethod(DtE, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
  }
  UpdateActions();
}

void TTradingF::Clear() {
  sgDen->ClearEntry();
  DenL->setText(QStringLiteral("0"));
  SumL->clear();
  DenUse = false;
  DenEdit = false;
  UpdateActions();
}

int TTradingF::AddReport() {
  TClientDataSet* t = Trading();
  auto failed = [this](const QString& why) {
    Status(QStringLiteral("更新に失敗しました：") + why, true);
    return 0;
  };
  if (!t || !t->Active()) return failed(QStringLiteral("「取引記録」が開かれていません"));
  if (CurKz.isEmpty()) {
    dblKz->setFocus();
    return failed(QStringLiteral("証券会社の「口座」がありません"));
  }
  const int dt = VarAsTypeDef(DtE->Value(), TVarType::Integer, QVariant(0)).toInt();
  const QDate date = DateToQDate(dt);
  const QDate today = QDate::currentDate();
  if (date < today.addYears(-10) || date > today.addMonths(1)) {
    const bool yes = AskYesNoDefNo(QStringLiteral("「%1」は日付が範囲外です\r\n\r\n[はい]　　このまま登録します\r\n"
                                                  "[いいえ]　キャンセルし、再入力します")
                                       .arg(date.toString(QStringLiteral("yyyy/MM/dd"))));
    if (!yes) {
      DtE->setFocus();
      return failed(QStringLiteral("「日付」が範囲外です"));
    }
  }
  QString why;
  if (!sgDen->CheckAllCells(why, true)) return failed(why);
  int den = 0;
  try {
    den = ::AddReport(*t, {CurKz, CurYt, dt}, sgDen->Rows());
  } catch (const std::exception&) {
    return failed(QStringLiteral("金額が大きすぎます"));
  }
  if (den == 0) return failed(QString());
  if (LibDmF) LibDmF->Dirty = true;
  Clear();
  DenL->setText(QString::number(den));
  const QString msg = QStringLiteral("取引報告書№[%1] を「新規追加」しました").arg(den);
  if (LanMode != TLanMode::Standalone) SaveTrading();
  Status(msg, false);
  return den;
}

void TTradingF::SaveTrading() {
  TClientDataSet* t = Trading();
  if (!TrdDirty || !t || !t->Active() || t->FileName().isEmpty()) return;
  QString last;
  for (int cnt = 1; cnt <= 10; ++cnt) {
    try {
      // Written aside and renamed over the old file: a crash or a full disk
      // leaves the previous Trading.db whole.
      t->SaveToFile(t->FileName());
      TrdDirty = false;
      StatusLink().SetTradingFileDate(GetFileDate(t->FileName()));
      ChartPageLink().ReLoadStyleCharts(chtDay);
      return;
    } catch (const std::exception& e) {
      last = QStringLiteral("Cnt= %1, %2").arg(cnt).arg(QString::fromLocal8Bit(e.what()));
      if (cnt < 10) WaitProcessing(300);
    }
  }
  ReportError(this, last, QStringLiteral("TTradingF.SaveTrading"));
}

void TTradingF::Status(const QString& text, bool warn) {
  MsgL->setText(text);
  ShowStatusMsg(!warn, text);
}

void TTradingF::UpdateActions() {
  btnClear->setEnabled(DenUse);
  btnAdd->setEnabled(DenUse && DenEdit);
}
