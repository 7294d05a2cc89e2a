/*
 * Builds the margin simulation window and carries data between its widgets and the model Sim_. An
 * edit, a move button or a limit search changes Sim_ first, and Show() then repaints the grid and
 * the totals from it, so the widgets hold no results of their own. Reset() loads the model from
 * the page's results and from PlShokoCd, PlShokoStp and PlShokoTa, which are not members of the
 * window, so a new window starts from them. Model rows count from 1 and grid rows from 0, and the
 * calls between them convert.
 */
#include "tradingui/ShokoSimF.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/settings/Settings.h"
#include "tradingui/PLF.h"

namespace {

// Zero comes out as "0", so callers that want an empty cell test for zero first.
QString Whole(int64_t v) { return FormatCurr(QStringLiteral(",0"), Currency(static_cast<long long>(v))); }
// Up to two decimals, with a blank for zero: 1234.5 gives "1,234.5". A price that is not set
// therefore looks empty.
QString Price(Currency v) { return FormatCurr(QStringLiteral(",0.##;-,0.##; "), v); }

// Adds a caption and three exclusive buttons with the ids 0 to 2. Reset() takes the checked id
// plus 1 as the number of rows.
QButtonGroup* RowBar(QWidget* parent, QHBoxLayout* box, const QString& title, const char* name) {
  box->addWidget(new QLabel(title, parent));
  auto* group = new QButtonGroup(parent);
  group->setObjectName(QLatin1String(name));
  for (int i = 0; i < 3; ++i) {
    // 0xFF11 is the full-width digit one, so i = 2 gives "３行".
    auto* b = new QPushButton(QStringLiteral("%1行").arg(QChar(0xFF11 + i)), parent);
    b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
    b->setCheckable(true);
    b->setFixedWidth(44);
    group->addButton(b, i);
    box->addWidget(b);
  }
  // Without a checked button checkedId() would be -1 and Reset() would ask for 0 rows.
  group->button(0)->setChecked(true);
  return group;
}

}  // namespace

// The page is the Qt parent, so the window is destroyed with it at the latest. Widgets are made
// first, signals connected next, and the first load comes last.
TShokoSimF::TShokoSimF(TPLF* page) : QWidget(page, Qt::Tool | Qt::WindowStaysOnTopHint), Page_(page) {
  setObjectName(QStringLiteral("ShokoSimF"));
  setWindowTitle(QStringLiteral("証拠金シミュレーション"));
  // Closing destroys the object, so a pointer to the window must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* main = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("コード"), this));
  CdE = new QLineEdit(this);
  CdE->setObjectName(QStringLiteral("CdE"));
  CdE->setToolTip(QStringLiteral("証拠金対象銘柄のコード"));
  CdE->setFixedWidth(80);
  head->addWidget(CdE);
  NamL = new QLabel(this);
  NamL->setObjectName(QStringLiteral("NamL"));
  NamL->setMinimumWidth(140);
  head->addWidget(NamL);
  head->addWidget(new QLabel(QStringLiteral("刻み"), this));
  StepE = new QSpinBox(this);
  StepE->setObjectName(QStringLiteral("StepE"));
  StepE->setRange(1, 9999);
  StepE->setToolTip(QStringLiteral("評価単価の刻み　...ラージ：１０円、ミニ：５円"));
  head->addWidget(StepE);
  head->addWidget(new QLabel(QStringLiteral("口座残高"), this));
  KozaZanE = new QSpinBox(this);
  KozaZanE->setObjectName(QStringLiteral("KozaZanE"));
  KozaZanE->setRange(-999999999, 999999999);
  KozaZanE->setGroupSeparatorShown(true);
  KozaZanE->setToolTip(QStringLiteral("証券会社の「現金残高」"));
  KozaZanE->setFixedWidth(120);
  head->addWidget(KozaZanE);
  head->addStretch(1);
  main->addLayout(head);

  auto* moves = new QHBoxLayout;
  btnUp = new QPushButton(QStringLiteral("▲"), this);
  btnUp->setObjectName(QStringLiteral("btnUp"));
  btnDef = new QPushButton(QStringLiteral("初期値"), this);
  btnDef->setObjectName(QStringLiteral("btnDef"));
  btnDown = new QPushButton(QStringLiteral("▼"), this);
  btnDown->setObjectName(QStringLiteral("btnDown"));
  btnTop = new QPushButton(QStringLiteral("上限"), this);
  btnTop->setObjectName(QStringLiteral("btnTop"));
  btnTop->setToolTip(QStringLiteral("売り「評価単価の上限」を求める"));
  btnBottom = new QPushButton(QStringLiteral("下限"), this);
  btnBottom->setObjectName(QStringLiteral("btnBottom"));
  btnBottom->setToolTip(QStringLiteral("買い「評価単価の下限」を求める"));
  // Holding a button down repeats its click, and each repeat moves the price by one more step.
  for (QPushButton* b : {btnUp, btnDown}) b->setAutoRepeat(true);
  for (QPushButton* b : {btnUp, btnDef, btnDown, btnTop, btnBottom}) moves->addWidget(b);
  moves->addSpacing(12);
  rdoKai = RowBar(this, moves, QStringLiteral("買い"), "rdoKai");
  moves->addSpacing(8);
  rdoUri = RowBar(this, moves, QStringLiteral("売り"), "rdoUri");
  moves->addStretch(1);
  main->addLayout(moves);

  Grid = new QTableWidget(TShokoSim::RowCount, cCount, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("使用"), QStringLiteral("数　量"),
                                   QStringLiteral("建 単 価"), QStringLiteral("損切単価"), QStringLiteral("利確単価"),
                                   QStringLiteral("評価単価"), QStringLiteral("単 価 差"), QStringLiteral("利　益"),
                                   QStringLiteral("証 拠 金"), QStringLiteral("証拠金単価")});
  Grid->verticalHeader()->hide();
  Grid->setToolTip(QStringLiteral("建単価・損切単価・利確単価をダブルクリックすると、その単価を評価単価にします"));
  // In the order of TCol. A column added there without a width here would get 0.
  const int widths[cCount] = {80, 36, 70, 80, 80, 80, 80, 70, 90, 90, 80};
  for (int c = 0; c < cCount; ++c) Grid->setColumnWidth(c, widths[c]);
  main->addWidget(Grid, 1);

  auto* outs = new QGridLayout;
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    // Needed for the background colour that Show() puts on the surplus label to be painted.
    l->setAutoFillBackground(true);
    return l;
  };
  RiekiL = label("RiekiL");
  KzRiekiL = label("KzRiekiL");
  ShokoKeL = label("ShokoKeL");
  ShokoKeL->setToolTip(QStringLiteral("買いと売りの証拠金合計 (差分計算で維持証拠金)"));
  ShokoYoL = label("ShokoYoL");
  RetRiskL = label("RetRiskL");
  RetRiskML = label("RetRiskML");
  const std::pair<const char*, QLabel*> cells[] = {{"利益合計", RiekiL},
                                                   {"残高＋利益", KzRiekiL},
                                                   {"証拠金合計", ShokoKeL},
                                                   {"証拠金余力", ShokoYoL},
                                                   {"リターン[＋]、リスク[－]", RetRiskL},
                                                   {"", RetRiskML}};
  for (int i = 0; i < 6; ++i) {
    outs->addWidget(new QLabel(QString::fromUtf8(cells[i].first), this), i / 2, (i % 2) * 2);
    outs->addWidget(cells[i].second, i / 2, (i % 2) * 2 + 1);
  }
  main->addLayout(outs);
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  main->addWidget(btnClose, 0, Qt::AlignRight);
  resize(960, 520);

  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(btnUp, &QPushButton::clicked, this, [this] { Recalc(PlShokoStp); });
  connect(btnDown, &QPushButton::clicked, this, [this] { Recalc(-PlShokoStp); });
  connect(btnDef, &QPushButton::clicked, this, [this] {
    Sim_.Default();
    Show();
  });
  connect(btnTop, &QPushButton::clicked, this, [this] { Search(true); });
  connect(btnBottom, &QPushButton::clicked, this, [this] { Search(false); });
  // idClicked also comes for the button that is already checked, where a toggle signal would stay
  // silent.
  connect(rdoKai, &QButtonGroup::idClicked, this, [this] { ResetDefaults(); });
  connect(rdoUri, &QButtonGroup::idClicked, this, [this] { ResetDefaults(); });
  // A new step takes effect with the next move; the figures shown stay as they are.
  connect(StepE, &QSpinBox::valueChanged, this, [this](int v) {
    PlShokoStp = v;
    Sim_.Step = v;
  });
  connect(KozaZanE, &QSpinBox::editingFinished, this, [this] {
    Sim_.KozaZan = KozaZanE->value();
    Recalc(0);
  });
  // Only the stored code and the name change here. The grid keeps its holdings until Reset() reads
  // the page again.
  connect(CdE, &QLineEdit::editingFinished, this, [this] {
    PlShokoCd = CdE->text().trimmed();
    NamL->setText(GetCdNam(PlShokoCd));
  });
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // Show() writes items too, and each write raises this signal. Without the guard it would run
    // Recalc() and Show() again from inside Show().
    if (Showing_) return;
    const int col = item->column();
    const QString text =
        col == cFlag ? (item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")) : item->text();
    CellEdited(item->row() + 1, col, text);
  });
  // UsePrice() takes any column other than the first two as the profit-taking price, so the
  // columns are limited here.
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
    if (col == cTateTa || col == cSonTa || col == cRikakuTa) UsePrice(row + 1, col);
  });
  // Has to stay last: it fills the fields and the grid and reads both row bars.
  Reset();
}

void TShokoSimF::closeEvent(QCloseEvent* event) { event->accept(); }

void TShokoSimF::ResetDefaults() {
  PlShokoCd = QStringLiteral("5040469");
  PlShokoStp = 10;
  PlShokoTa = 1100;
  Reset();
}

// Collects balance, margin unit, row counts and matching holdings into a TShokoReset, hands it to
// the model and shows the outcome. Several holdings of the same code are passed on one by one.
void TShokoSimF::Reset() {
  CdE->setText(PlShokoCd);
  NamL->setText(GetCdNam(PlShokoCd));
  {
    // Blocked so that filling the field does not write back into PlShokoStp; the model gets its
    // step directly below.
    const QSignalBlocker block(StepE);
    StepE->setValue(std::clamp(PlShokoStp, 1, 9999));
  }
  Sim_.Step = PlShokoStp;
  TShokoReset r;
  const TPLResult& pl = Page_->Result();
  r.KozaZan = static_cast<int>(pl.Koza[10].Nyukin.Trunc());
  r.ShokoTa = PlShokoTa;
  r.KaiRows = rdoKai->checkedId() + 1;
  r.UriRows = rdoUri->checkedId() + 1;
  for (const TPLZanRow& z : pl.Zan)
    if (z.Cd.compare(PlShokoCd, Qt::CaseInsensitive) == 0) r.Holdings.push_back({z.Tr, z.Su, z.Ta, z.cfTa});
  // The last close is fetched only when no holding carries a valuation price above zero; a single
  // one is enough to skip it.
  if (r.Holdings.empty() ||
      std::all_of(r.Holdings.begin(), r.Holdings.end(), [](const TShokoHolding& h) { return h.cfTa <= Currency(); }))
    r.LastClose = Page_->LastClose(PlShokoCd);
  // setValue() does not raise editingFinished, so nothing is recalculated before the model has its
  // new data.
  KozaZanE->setValue(r.KozaZan);
  Sim_.Reset(r);
  Show();
  // The detour over grid row 9 makes the return to the first row a real change of cell, even if
  // the cursor was there already.
  Grid->setCurrentCell(9, cSuryo);
  Grid->setCurrentCell(0, cSuryo);
}

// A delta of 0 recalculates without moving the price. The margin unit of row 1 is written back, so
// the next Reset() starts from a unit the user typed.
void TShokoSimF::Recalc(int delta) {
  Sim_.Recalc(delta);
  PlShokoTa = Sim_.Rows[1].ShokoTa;
  Show();
}

// Both buttons are off while the model searches, so neither can start a second search. The result
// is shown however the search ended; only Exhausted beeps.
TShokoSearchEnd TShokoSimF::Search(bool up) {
  btnTop->setEnabled(false);
  btnBottom->setEnabled(false);
  const TShokoSearchEnd end = Sim_.Search(up);
  if (end == TShokoSearchEnd::Exhausted) BeepShort(false);
  btnTop->setEnabled(true);
  btnBottom->setEnabled(true);
  Show();
  return end;
}

// Stores one typed value in the model and recalculates. Text that is no number counts as 0, and
// the calculated columns are left without any change.
void TShokoSimF::CellEdited(int row, int col, const QString& text) {
  if (row < 1 || row > TShokoSim::RowCount) return;
  TShokoRow& w = Sim_.Rows[row];
  // Show() writes thousands separators, so "1,100" has to become "1100" before it is read.
  const QString plain = QString(text).remove(u',').trimmed();
  switch (col) {
    case cFlag:
      w.Flag = plain == QLatin1String("1");
      break;
    case cSuryo:
      w.Suryo = StrToIntDef(plain, 0);
      break;
    case cTateTa:
      w.TateTa = StrToCurrDef(plain, Currency());
      break;
    case cSonTa:
      w.SonTa = StrToCurrDef(plain, Currency());
      break;
    case cRikakuTa:
      w.RikakuTa = StrToCurrDef(plain, Currency());
      break;
    case cHyokaTa:
      Sim_.SetPrice(StrToIntDef(plain, 0));
      break;
    case cShokoTa:
      Sim_.SetShokoTa(StrToIntDef(plain, 0));
      break;
    default:
      return;
  }
  Recalc(0);
}

// The row is not checked here and must be 1 to RowCount.
void TShokoSimF::UsePrice(int row, int col) {
  const TShokoRow& w = Sim_.Rows[row];
  const Currency p = col == cTateTa ? w.TateTa : col == cSonTa ? w.SonTa : w.RikakuTa;
  // Such a price shows as an empty cell or is negative; the evaluation price stays as it was.
  if (p <= Currency()) {
    BeepShort(false);
    return;
  }
  // The model takes whole prices. Halves go to the even neighbour: 1100.5 gives 1100, 1101.5 gives
  // 1102.
  Sim_.SetPrice(static_cast<int>(Currency::DivRoundEven(p.Raw(), Currency::Scale)));
  Recalc(0);
}

// Repaints everything from Sim_. Items are made on the first run and reused later, so each run
// must also undo colours, strike-out and texts of the one before.
void TShokoSimF::Show() {
  Showing_ = true;
  for (int i = 1; i <= TShokoSim::RowCount; ++i) {
    const TShokoRow& w = Sim_.Rows[i];
    const int r = i - 1;
    auto set = [&](int c, const QString& text, bool editable) {
      QTableWidgetItem* item = Grid->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        Grid->setItem(r, c, item);
      }
      item->setText(text);
      item->setTextAlignment(c == cCap ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (editable) flags |= Qt::ItemIsEditable;
      // Replaces all flags, which is why the check box flag is added again after each call for
      // that column.
      item->setFlags(flags);
      return item;
    };
    set(cCap, w.Cap, false);
    QTableWidgetItem* flag = set(cFlag, QString(), false);
    flag->setFlags(flag->flags() | Qt::ItemIsUserCheckable);
    flag->setCheckState(w.Flag ? Qt::Checked : Qt::Unchecked);
    set(cSuryo, w.Suryo ? Whole(w.Suryo) : QString(), true);
    set(cTateTa, Price(w.TateTa), true);
    set(cSonTa, Price(w.SonTa), true);
    set(cRikakuTa, Price(w.RikakuTa), true);
    set(cHyokaTa, Whole(w.HyokaTa), true);
    set(cTankaSa, FormatCurr(QStringLiteral(",#.##"), w.TankaSa), false);
    set(cRieki, w.Rieki ? Whole(w.Rieki) : QString(), false);
    QTableWidgetItem* margin = set(cHituyoSh, w.HituyoSh ? Whole(w.HituyoSh) : QString(), false);
    QFont f = margin->font();
    f.setStrikeOut(w.StrikeOut);
    margin->setFont(f);
    margin->setForeground(w.StrikeOut ? QColor(Qt::gray) : palette().color(QPalette::WindowText));
    set(cShokoTa, Whole(w.ShokoTa), true);
  }
  RiekiL->setText(Whole(Sim_.Profit));
  KzRiekiL->setText(Whole(Sim_.Equity));
  ShokoKeL->setText(Whole(Sim_.Margin));
  ShokoYoL->setText(Whole(Sim_.Surplus));
  QPalette pal = ShokoYoL->palette();
  pal.setColor(QPalette::Window, Sim_.Surplus < 0 ? QColor(Qt::red) : QColor(255, 255, 225));
  ShokoYoL->setPalette(pal);
  // Without a ratio both labels are emptied, so no figure of an earlier state remains.
  if (Sim_.HasRetRisk) {
    RetRiskL->setText(FormatCurr(QStringLiteral("+ 0.0 %;- 0.0 %;0.0 %"), Sim_.RetRiskPct));
    RetRiskML->setText(Whole(Sim_.RetRiskD));
    const QColor c = Sim_.RetRiskD >= 0 ? QColor(Qt::blue) : QColor(Qt::red);
    for (QLabel* l : {RetRiskL, RetRiskML}) {
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, c);
      l->setPalette(p);
    }
  } else {
    RetRiskL->clear();
    RetRiskML->clear();
  }
  // From here edits count again. A return placed before this line would leave the grid deaf to the
  // user.
  Showing_ = false;
}
