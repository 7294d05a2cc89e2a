/*
 * Shows the profit and loss of the trading record for one account or a group of accounts over a
 * chosen period. Calc is the centre: it reads the Trading file into plain lines, hands them with
 * accounts, rates and settings to CalcProfitLoss, and spreads Result_ over the summary grids, the
 * in-memory datasets behind the lists, and the chart. User changes of account, period, rate or tax
 * end in Calc. Filling_ marks changes made by code, so that signal handlers do not start a
 * calculation. LoadKz must have filled Accounts_ before Calc runs.
 */
#include "tradingui/PLF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/chart/Chart.h"
#include "trading/PLPeriod.h"
#include "trading/RepPL.h"
#include "tradingui/ShokoSimF.h"
#include "widgetbase/ChartWidget.h"
#include "widgetbase/KelvoLib.h"

namespace {

const QColor InfoColor(255, 255, 225);
const QColor LightGreen(0xE0, 0xFF, 0xE0);

// The cast drops any time of day and leaves the whole day number, the form in which Dt and the
// period settings hold a date.
int Serial(const QDate& d) { return static_cast<int>(QDateToDate(d)); }
QDate DateOfSerial(int s) { return DateToQDate(TDateTime(s)); }
int PLToday() { return static_cast<int>(JapanToday()); }

QString Str(const TClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f))->AsString(); }
int Int(const TClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f))->AsInteger(); }
Currency Cur(const TClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f))->AsCurrency(); }

// The money texts of a list row: each field has its local twin (name + "_"),
// shown for a foreign row unless the list is in yen.
struct TRowTexts {
  const TClientDataSet& Row;
  bool Yen;
  int Yt() const { return Int(Row, "Yt"); }
  QString Unit(const char* f) const {
    // The QByteArray with the "_" name is a temporary that lives until the whole call is over, so
    // its pointer is still valid while Cur looks up the twin field.
    return FormatPLVal(Yt() != 0, Yen, Cur(Row, f), Cur(Row, (QByteArray(f) + "_").constData()));
  }
  QString Amount(const char* f) const {
    return FormatPLVal2(Yt(), Yen, Cur(Row, f), Cur(Row, (QByteArray(f) + "_").constData()));
  }
  // The ratio is stored as finished text, so it is picked and not formatted: the twin for a
  // foreign row in local display, the yen text otherwise.
  QString Ratio() const { return Yt() != 0 && !Yen ? Str(Row, "RiekiR_") : Str(Row, "RiekiR"); }
};

TFieldDefs DayFieldDefs() {
  // FillDataSets writes these fields and DayText reads them by name, so a renamed field must be
  // changed in all three places. TRowTexts reaches a local figure by adding "_" to the yen name,
  // which is why a figure shown through it needs its twin here.
  TFieldDefs d{{"PrnFlg", TFieldType::ftInteger, 0}, {"Kz", TFieldType::ftString, 1},
               {"Yt", TFieldType::ftInteger, 0},     {"Ks", TFieldType::ftCurrency, 0},
               {"Dt", TFieldType::ftInteger, 0},     {"Den", TFieldType::ftInteger, 0},
               {"Gyo", TFieldType::ftInteger, 0},    {"Cd", TFieldType::ftString, 10},
               {"Tr", TFieldType::ftString, 1},      {"Su", TFieldType::ftInteger, 0}};
  for (const char* f : {"Ta", "Mny", "Joto", "Syutoku", "JtTesu", "Rieki"})
    d.Add(QLatin1String(f), TFieldType::ftCurrency);
  d.Add(QStringLiteral("RiekiR"), TFieldType::ftString, 20);
  d.Add(QStringLiteral("TateTa"), TFieldType::ftCurrency);
  d.Add(QStringLiteral("TaSa"), TFieldType::ftCurrency);
  d.Add(QStringLiteral("KuriSu"), TFieldType::ftInteger);
  for (const char* f : {"Ta_", "Mny_", "Joto_", "Syutoku_", "JtTesu_", "Rieki_"})
    d.Add(QLatin1String(f), TFieldType::ftCurrency);
  d.Add(QStringLiteral("RiekiR_"), TFieldType::ftString, 20);
  d.Add(QStringLiteral("TateTa_"), TFieldType::ftCurrency);
  d.Add(QStringLiteral("TaSa_"), TFieldType::ftCurrency);
  return d;
}

TFieldDefs ZanFieldDefs() {
  TFieldDefs d{{"Kz", TFieldType::ftString, 1},   {"Yt", TFieldType::ftInteger, 0}, {"Cd", TFieldType::ftString, 10},
               {"Nam", TFieldType::ftString, 40}, {"Tr", TFieldType::ftString, 1},  {"TrNam", TFieldType::ftString, 20},
               {"Su", TFieldType::ftInteger, 0}};
  // The valuation fields, which start with "cf", and the profit fields stay unset for a holding
  // without a valuation; see FillDataSets.
  for (const char* f : {"Ta", "Mny", "cfTa", "cfTaSa", "cfMny", "Rieki"})
    d.Add(QLatin1String(f), TFieldType::ftCurrency);
  d.Add(QStringLiteral("RiekiR"), TFieldType::ftString, 20);
  for (const char* f : {"Ta_", "Mny_", "cfTa_", "cfTaSa_", "cfMny_", "Rieki_"})
    d.Add(QLatin1String(f), TFieldType::ftCurrency);
  d.Add(QStringLiteral("RiekiR_"), TFieldType::ftString, 20);
  d.Add(QStringLiteral("KzNam"), TFieldType::ftString, 20);
  d.Add(QStringLiteral("Tax"), TFieldType::ftInteger);
  return d;
}

TFieldDefs MonFieldDefs() {
  TFieldDefs d{{"Kz", TFieldType::ftString, 1},
               {"Cd", TFieldType::ftString, 10},
               {"Dt", TFieldType::ftInteger, 0},
               {"Yt", TFieldType::ftInteger, 0},
               {"Su", TFieldType::ftInteger, 0}};
  for (const char* f : {"Ta", "TaSa", "TateTa", "Joto", "Syutoku", "JtTesu", "Rieki"})
    d.Add(QLatin1String(f), TFieldType::ftCurrency);
  d.Add(QStringLiteral("RiekiR"), TFieldType::ftString, 20);
  for (const char* f : {"Ta_", "TateTa_", "TaSa_", "Joto_", "Syutoku_", "JtTesu_", "Rieki_"})
    d.Add(QLatin1String(f), TFieldType::ftCurrency);
  d.Add(QStringLiteral("RiekiR_"), TFieldType::ftString, 20);
  // Ym is the month as shown in the list, while the dataset is sorted by the number in Dt.
  d.Add(QStringLiteral("Ym"), TFieldType::ftString, 10);
  return d;
}

void SetC(TClientDataSet& ds, const char* f, Currency v) { ds.FieldByName(QLatin1String(f))->SetAsCurrency(v); }
void SetI(TClientDataSet& ds, const char* f, int v) { ds.FieldByName(QLatin1String(f))->SetAsInteger(v); }
void SetS(TClientDataSet& ds, const char* f, const QString& v) { ds.FieldByName(QLatin1String(f))->SetAsString(v); }

// Starts an empty in-memory table from the field definitions given in the constructor. The index
// is dropped as well; FillDataSets appends the rows first and sets the index afterwards.
void Recreate(TClientDataSet& ds) {
  ds.Close();
  ds.SetFileName(QString());
  ds.SetIndexFieldNames(QString());
  ds.CreateDataSet();
}

// A summary grid: a caption column and named money columns; in two-line mode
// the lower line carries the same names with "_".
void SetupGrid(TKvGrid* g, const char* name, const std::vector<std::pair<const char*, const char*>>& cols) {
  g->setObjectName(QLatin1String(name));
  g->SetColCount(int(cols.size()) + 1);
  g->SetOptions(g->Options() & ~TGridOptions(goEditing | goAlwaysShowEditor));
  g->SetIndicator(false);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->Columns(0).SetRaCellName(QStringLiteral("Title"));
  g->Columns(0).SetRbCellName(QStringLiteral("Title_"));
  g->Columns(0).SetWidth(96);
  g->Columns(0).SetRaEditStyle(esReadOnly);
  for (size_t i = 0; i < cols.size(); ++i) {
    TColumn& c = g->Columns(int(i) + 1);
    const QString cell = QLatin1String(cols[i].first);
    c.SetRaCellName(cell);
    // SetMoney and SetText build the lower cell's name in the same way, so "Rieki" always pairs
    // with "Rieki_".
    c.SetRbCellName(cell + QLatin1Char('_'));
    c.SetFxTitle(QString::fromUtf8(cols[i].second));
    c.SetWidth(cell == QLatin1String("RiekiR") ? 64 : 84);
    c.SetRaEditStyle(esReadOnly);
    c.SetRbEditStyle(esReadOnly);
    // The ratio arrives as finished text, so its column gets no money type and is just aligned to
    // the right.
    if (cell != QLatin1String("RiekiR")) {
      c.SetRaDataType(dtCurrency);
      c.SetRbDataType(dtCurrency);
      c.SetRaAlignment(taRightJustify);
      c.SetRbAlignment(taRightJustify);
    } else {
      c.SetRaAlignment(taRightJustify);
      c.SetRbAlignment(taRightJustify);
    }
  }
}

void SetMoney(TKvGrid* g, const char* name, int row, Currency yen, Currency local, bool two) {
  g->SetCellByName(QLatin1String(name), row, QVariant::fromValue(yen));
  // Without two-line rows there is no lower cell, and the local figure is left out.
  if (two) g->SetCellByName(QLatin1String(name) + QLatin1Char('_'), row, QVariant::fromValue(local));
}

void SetText(TKvGrid* g, const char* name, int row, const QString& yen, const QString& local, bool two) {
  g->SetCellByName(QLatin1String(name), row, yen);
  if (two) g->SetCellByName(QLatin1String(name) + QLatin1Char('_'), row, local);
}

// The strip of the summary grids: it scrolls sideways when the page is
// narrower than the grids and is as high as they are, with room for its
// scroll bar only while the bar shows.
class TSideScroll : public QScrollArea {
 public:
  explicit TSideScroll(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  // Sets the height from the panel's fixed height plus the scroll bar, if one is needed. The test
  // uses the widths, because the bar appears exactly when the panel's minimum width exceeds the
  // visible width. Before setWidget there is nothing to measure and the call does nothing.
  void FitHeight() {
    if (!widget()) return;
    const bool bar = widget()->minimumSizeHint().width() > viewport()->width();
    setFixedHeight(widget()->minimumHeight() + (bar ? horizontalScrollBar()->sizeHint().height() : 0));
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // The new height does not affect the width tested in FitHeight, so the resize it causes
    // settles after one more pass.
    QScrollArea::resizeEvent(e);
    FitHeight();
  }
};

// A column's room beyond its widest text: the cells draw their text a few
// pixels in from both edges, the titles centred.
constexpr int kTextPad = 10;

// The text widths of one font, character by character: the lists measure
// every row of the period, and their texts are figures and short names.
class TCharWidths {
 public:
  explicit TCharWidths(const QFont& font) : Metrics_(font) {}
  int Of(const QString& text) {
    int w = 0;
    for (QChar c : text) {
      // Each character is measured once per instance and then taken from the map. The widths hold
      // for one font, so a grid with another font needs its own instance.
      auto it = Widths_.find(c.unicode());
      if (it == Widths_.end()) it = Widths_.emplace(c.unicode(), Metrics_.horizontalAdvance(c)).first;
      w += it->second;
    }
    return w;
  }

 private:
  QFontMetrics Metrics_;
  std::map<char16_t, int> Widths_;
};

// The grid's columns as wide as their widest text: the title, the captions,
// every figure (in bold, as the totals are drawn) and Note's text drawn over
// a cell; a money column never narrower than an eight-digit loss. The grid
// takes the width of its columns.
void FitGrid(TKvGrid* g, const std::function<QString(int col, int row)>& note) {
  QFont bold = g->font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  // The floor keeps money columns from jumping about between accounts with small and large
  // figures.
  const int floor = fm.horizontalAdvance(QStringLiteral("-99,999,999")) + kTextPad;
  int total = 0;
  for (int c = 0; c < g->ColCount(); ++c) {
    int w = fm.horizontalAdvance(g->Columns(c).FxTitle()) + kTextPad;
    if (c > 0 && g->Columns(c).RaDataType() == dtCurrency) w = std::max(w, floor);
    // Row 0 is the header, whose text is measured above through FxTitle.
    for (int r = 1; r < g->RowCount(); ++r) {
      w = std::max(w, fm.horizontalAdvance(g->GetDispText(c, r)) + kTextPad);
      // The note is drawn in the normal font but measured in bold, so it has a little room to
      // spare.
      if (note) w = std::max(w, fm.horizontalAdvance(note(c, r)) + kTextPad);
    }
    g->SetColWidths(c, w);
    total += w + 1;  // with its grid line
  }
  // The frame lies outside the columns on both sides; without it the last column would be cut.
  g->setFixedWidth(total + 2 * g->frameWidth());
}

// The list's columns as wide as their title and the widest text of any row
// of Ds (its whole period, whatever the filter shows).
void FitList(TKvDBGrid* g, TClientDataSet& ds, const std::function<QString(int col, const TClientDataSet&)>& text) {
  std::vector<TDBColumn> cols;
  for (int c = 0; c < g->ColumnCount(); ++c) cols.push_back(g->Columns(c));
  TCharWidths cell(g->font());
  const QFontMetrics title(g->horizontalHeader()->font());
  std::vector<int> widths(cols.size(), 0);
  // A column without a title keeps its given width and is not measured. That holds for the narrow
  // Den and Gyo columns of the detail list.
  for (size_t c = 0; c < cols.size(); ++c)
    widths[c] = cols[c].Title.isEmpty() ? cols[c].Width : title.horizontalAdvance(cols[c].Title) + kTextPad;
  if (ds.Active()) {
    TClientDataSet all;
    // The clone has its own cursor and drops the filter. The widths therefore fit every stock, do
    // not change when another stock is picked, and the list's current row is not moved.
    all.CloneCursor(ds, true);
    for (all.First(); !all.Eof(); all.Next())
      for (size_t c = 0; c < cols.size(); ++c)
        if (!cols[c].Title.isEmpty())
          widths[c] = std::max(widths[c], cell.Of(text(static_cast<int>(c), all)) + kTextPad);
  }
  bool changed = false;
  for (size_t c = 0; c < cols.size(); ++c) {
    changed = changed || cols[c].Width != widths[c];
    cols[c].Width = widths[c];
  }
  // SetColumns is skipped when no width differs, which spares the grid a rebuild.
  if (changed) g->SetColumns(cols);
}

// The month number of a day serial (months since the year 0), the profit
// chart's x: one step a month, so the axis labels each month once.
int MonthNo(int serial) {
  const QDate d = DateOfSerial(serial);
  // March 2024 gives 2024 * 12 + 3 - 1 = 24290. The axis label goes back with 24290 / 12 = 2024
  // and 24290 % 12 + 1 = 3.
  return d.year() * 12 + d.month() - 1;
}

TDBColumn Col(const char* field, const char* title, int width, TAlignment align = taRightJustify) {
  TDBColumn c;
  c.FieldName = QLatin1String(field);
  c.Title = QString::fromUtf8(title);
  c.Width = width;
  c.Alignment = align;
  c.AlignmentSet = true;
  c.ReadOnly = true;
  return c;
}

}  // namespace

// Builds the widgets from top to bottom, connects them and registers the page last. Loading the
// accounts, applying the stored settings and the first calculation are left to FormActivate.
TPLF::TPLF(QWidget* parent) : TChildF(4, parent) {
  setObjectName(QStringLiteral("PLF"));
  setWindowTitle(QStringLiteral("損益計算"));
  ShowError = [](const QString& msg) { ShowMsg(msg, mtError, {mbOK}); };
  cdsKz = new TClientDataSet(this, QStringLiteral("cdsKz"));
  cdsKz->FieldDefs() = KzFieldDefs();
  cdsDay = new TClientDataSet(this, QStringLiteral("cdsDay"));
  cdsDay->FieldDefs() = DayFieldDefs();
  cdsZan = new TClientDataSet(this, QStringLiteral("cdsZan"));
  cdsZan->FieldDefs() = ZanFieldDefs();
  cdsMon = new TClientDataSet(this, QStringLiteral("cdsMon"));
  cdsMon->FieldDefs() = MonFieldDefs();

  setAutoFillBackground(true);
  // With the size hint ignored here and no constraint from the layout below, the wide row of grids
  // cannot force the window to grow. The strip scrolls instead.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* main = new QVBoxLayout(this);
  main->setSizeConstraint(QLayout::SetNoConstraint);

  // ---- account, period and the calculation
  auto* bar = new QHBoxLayout;
  cmbKz = new QComboBox(this);
  cmbKz->setObjectName(QStringLiteral("cmbKz"));
  cmbKz->setToolTip(QStringLiteral(
      "証券口座を選択する。[全口座]は登録全部、[○○証券]は１口座、[ユーザ]は複数の口座を自由に組み合わせる"));
  cmbKz->setFixedWidth(165);
  bar->addWidget(cmbKz);
  chkLstKz = new QListWidget(this);
  // The accounts that make up a composite account are ticked here. SelectKz shows the list for the
  // keys A, B and C alone.
  chkLstKz->setObjectName(QStringLiteral("chkLstKz"));
  chkLstKz->setFlow(QListView::TopToBottom);
  chkLstKz->setWrapping(true);
  chkLstKz->setFixedSize(330, 48);
  chkLstKz->setVisible(false);
  bar->addWidget(chkLstKz);
  cmbSelDate = new QComboBox(this);
  cmbSelDate->setObjectName(QStringLiteral("cmbSelDate"));
  cmbSelDate->addItems(PLPeriodItems());
  bar->addWidget(cmbSelDate);
  dtpStart = new QDateEdit(this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpStart->setToolTip(QStringLiteral("計算する開始日"));
  dtpEnd = new QDateEdit(this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  dtpEnd->setToolTip(QStringLiteral("計算する終了日"));
  for (QDateEdit* e : {dtpStart, dtpEnd}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  }
  bar->addWidget(dtpStart);
  bar->addWidget(new QLabel(QStringLiteral("～"), this));
  bar->addWidget(dtpEnd);
  btnCalc = new QPushButton(QStringLiteral("再計算"), this);
  btnCalc->setObjectName(QStringLiteral("btnCalc"));
  btnCalc->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
  bar->addWidget(btnCalc);
  chkPlRiekiPrn = new QCheckBox(QStringLiteral("損益銘柄"), this);
  chkPlRiekiPrn->setObjectName(QStringLiteral("chkPlRiekiPrn"));
  chkPlRiekiPrn->setToolTip(QStringLiteral("当期に損益のある銘柄のみ印刷対象にする(繰越のみの銘柄を印刷しない)"));
  bar->addWidget(chkPlRiekiPrn);
  btnRepMei = new QPushButton(QStringLiteral("計算明細書印刷"), this);
  btnPrevMei = new QPushButton(QStringLiteral("計算明細書プレビュー"), this);
  btnRepZeimu = new QPushButton(QStringLiteral("月集計"), this);
  btnRepZeimu->setToolTip(QStringLiteral("口座利益月別集計印刷"));
  btnPrevZeimu = new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this);
  btnPrevZeimu->setToolTip(QStringLiteral("口座利益月別集計プレビュー"));
  for (auto [b, name] : {std::pair{btnRepMei, "actRepMei"}, std::pair{btnPrevMei, "actPrevMei"},
                         std::pair{btnRepZeimu, "actRepZeimu"}, std::pair{btnPrevZeimu, "actPrevZeimu"}}) {
    b->setObjectName(QLatin1String(name));
    // Printing stays off until a calculation has produced detail rows.
    b->setEnabled(false);
    bar->addWidget(b);
  }
  bar->addStretch(1);
  main->addLayout(bar);

  // ---- the foreign account's header
  pnlYt = new QWidget(this);
  pnlYt->setObjectName(QStringLiteral("pnlYt"));
  auto* yt = new QHBoxLayout(pnlYt);
  yt->setContentsMargins(0, 0, 0, 0);
  YtL = new QLabel(pnlYt);
  YtL->setObjectName(QStringLiteral("YtL"));
  yt->addWidget(YtL);
  yt->addWidget(new QLabel(QStringLiteral("上段：円　"), pnlYt));
  TkL = new QLabel(pnlYt);
  TkL->setObjectName(QStringLiteral("TkL"));
  yt->addWidget(TkL);
  TsE = new TKvMaskEdit(pnlYt);
  TsE->setObjectName(QStringLiteral("TsE"));
  TsE->SetDataType(dtCurrency);
  TsE->SetEditMask_(QStringLiteral("#.####"));
  TsE->SetDispMask(QStringLiteral("0.00##"));
  TsE->setFixedWidth(90);
  TsE->setToolTip(QStringLiteral("評価用の「為替レート」を入力して下さい...０のままだと円換算の評価が出来ません"));
  yt->addWidget(TsE);
  btnWebKs = new QPushButton(QStringLiteral("為替レート"), pnlYt);
  btnWebKs->setObjectName(QStringLiteral("btnWebKs"));
  yt->addWidget(btnWebKs);
  yt->addStretch(1);
  pnlYt->setVisible(false);
  main->addWidget(pnlYt);

  // ---- the four summary grids
  scrTop = new TSideScroll(this);
  scrTop->setObjectName(QStringLiteral("scrTop"));
  // The panel and its layout must exist before BuildGrids, because the first LayoutGrids already
  // sets the panel's height and asks its layout for a minimum width.
  pnlTop = new QWidget(scrTop);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  auto* grids = new QHBoxLayout(pnlTop);
  grids->setContentsMargins(0, 0, 0, 0);
  BuildGrids();
  for (TKvGrid* g : {sgKoza, sgKakutei, sgJika, sgZeimu}) grids->addWidget(g, 0, Qt::AlignTop);
  grids->addStretch(1);
  scrTop->setWidget(pnlTop);
  main->addWidget(scrTop);

  // ---- the control strip and the lower tabs
  auto* strip = new QHBoxLayout;
  btnShokoSim = new QPushButton(QStringLiteral("証拠金ｼﾐｭﾚｰｼｮﾝ"), this);
  btnShokoSim->setObjectName(QStringLiteral("btnShokoSim"));
  strip->addWidget(btnShokoSim);
  strip->addSpacing(12);
  strip->addWidget(new QLabel(QStringLiteral("税率"), this));
  TaxE = new TKvMaskEdit(this);
  TaxE->setObjectName(QStringLiteral("TaxE"));
  TaxE->SetDataType(dtCurrency);
  TaxE->SetEditMask_(QStringLiteral("0.000"));
  TaxE->SetDispMask(QStringLiteral("0.000"));
  TaxE->setToolTip(QStringLiteral("日本銘柄の税率"));
  TaxE->SetButtonStyle(ebsUpDown);
  TaxE->UpDnValidate = true;  // a step is taken like a typed rate
  // The arrows run over the same range, 0 to 100, that the validation of TaxE accepts, in steps of
  // 0.005.
  if (TKvUpDown* ud = TaxE->UpDown()) {
    ud->Min_ = Currency();
    ud->Max_ = Currency(100);
    ud->Increment_ = Currency::FromDouble(0.005);
  }
  TaxE->setFixedWidth(70);
  strip->addWidget(TaxE);
  strip->addWidget(new QLabel(QStringLiteral("%"), this));
  chkGenCeil = new QCheckBox(QStringLiteral("国内現物、手数料を含めて建単価切上計算"), this);
  chkGenCeil->setObjectName(QStringLiteral("chkGenCeil"));
  strip->addWidget(chkGenCeil);
  rdoPlDsp0 = new QRadioButton(QStringLiteral("現地通貨"), this);
  rdoPlDsp0->setObjectName(QStringLiteral("rdoPlDsp0"));
  rdoPlDsp1 = new QRadioButton(QStringLiteral("円換算"), this);
  rdoPlDsp1->setObjectName(QStringLiteral("rdoPlDsp1"));
  strip->addWidget(rdoPlDsp0);
  strip->addWidget(rdoPlDsp1);
  strip->addStretch(1);
  main->addLayout(strip);
  pgcGrid = new QTabWidget(this);
  pgcGrid->setObjectName(QStringLiteral("pgcGrid"));
  BuildLists();
  main->addWidget(pgcGrid, 1);

  // ---- wiring
  connect(cmbKz, &QComboBox::activated, this, [this](int i) { SelectKz(i, true); });
  connect(cmbSelDate, &QComboBox::activated, this, [this](int i) { SelectPeriod(i, true); });
  connect(btnCalc, &QPushButton::clicked, this, [this] { Calc(); });
  // Ticks set by code raise this signal too, so Filling_ has to be set around them.
  connect(chkLstKz, &QListWidget::itemChanged, this, [this] {
    if (!Filling_) Calc();
  });
  // Hand-set dates are remembered only while the first period item is selected; with any other
  // item the dates follow from the item. A new date does not start a calculation, which waits for
  // the button.
  auto dtpChange = [this] {
    if (Filling_ || cmbSelDate->currentIndex() != 0) return;
    PlStartDt = Serial(dtpStart->date());
    PlEndDt = Serial(dtpEnd->date());
  };
  connect(dtpStart, &QDateEdit::dateChanged, this, dtpChange);
  connect(dtpEnd, &QDateEdit::dateChanged, this, dtpChange);
  TsE->OnValidate = [this](TKvMaskEdit&, bool& canNext, QString&) {
    const Currency v = TsE->Value().value<Currency>();
    // SetRate refuses a rate below 0 or from 1000 upwards. The field then falls back to zero and
    // keeps the focus.
    if (!SetRate(v, true)) {
      TsE->SetValue(QVariant::fromValue(Currency()));
      canNext = false;
    }
  };
  TaxE->OnValidate = [this](TKvMaskEdit&, bool& canNext, QString&) {
    const Currency v = TaxE->Value().value<Currency>();
    if (v < Currency() || v > Currency(100)) {
      canNext = false;
      return;
    }
    // Leaving the field with the rate unchanged does not repeat the calculation.
    if (v != PlTax) {
      PlTax = v;
      Calc();
    }
  };
  connect(chkGenCeil, &QCheckBox::clicked, this, [this](bool on) {
    GenCeil = on;
    Calc();
  });
  connect(chkPlRiekiPrn, &QCheckBox::clicked, this, [](bool on) { PlRiekiPrn = on; });
  auto dsp = [this] {
    // 0 stands for local currency and 1 for yen, both here and in the text methods.
    PlDsp = rdoPlDsp0->isChecked() ? 0 : 1;
    // The local figures are other texts than the yen ones.
    FitListColumns();
    ShowZanAccountColumn();
    for (TKvDBGrid* g : {dbgZan, dbgDay, dbgMon}) g->viewport()->update();
    // The lists choose the currency while drawing, but the chart points come out of the
    // calculation, which is given PlDsp. With the chart tab open it therefore has to run again.
    if (pgcGrid->currentIndex() == 2) Calc();
  };
  connect(rdoPlDsp0, &QRadioButton::clicked, this, dsp);
  connect(rdoPlDsp1, &QRadioButton::clicked, this, dsp);
  connect(btnWebKs, &QPushButton::clicked, this, [] { OpenBrowsKsURL(); });
  connect(btnShokoSim, &QPushButton::clicked, this, [this] { ToggleShokoSim(); });
  connect(btnRepMei, &QPushButton::clicked, this, [this] { RepMei(false); });
  connect(btnPrevMei, &QPushButton::clicked, this, [this] { RepMei(true); });
  connect(btnRepZeimu, &QPushButton::clicked, this, [this] { RepZeimu(false); });
  connect(btnPrevZeimu, &QPushButton::clicked, this, [this] { RepZeimu(true); });

  SetPLLink(this, this);
  SetPLSettings(this);
  if (LibDmF) LibDmF->KzDirty = false;
}

TPLF::~TPLF() {
  // Taken back first, so that the page is no longer registered as the settings' user while its
  // parts are being destroyed.
  SetPLSettings(nullptr);
  delete ShokoSim_.data();
  // The chart view goes before the chart it shows.
  delete PLChartView;
  if (cdsKz->Active()) CloseCds(*cdsKz);
}

int TPLF::PeriodIndex() const { return cmbSelDate->currentIndex(); }

int TPLF::Start() const { return Serial(dtpStart->date()); }
int TPLF::End() const { return Serial(dtpEnd->date()); }

// Either redraws at once or leaves it to the base class to do so later.
void TPLF::ReDsp(bool now) {
  if (now)
    ReDspNow();
  else
    TChildF::ReDsp();
}

void TPLF::ReDspNow() {
  TChildF::ReDspNow();
  // Before the first activation there is nothing to refresh; FormActivate does the full load.
  if (ReloadPending_) return;
  // LoadKz opens the account file only if cdsKz is closed, so closing it here makes the file be
  // read again.
  if (cdsKz->Active()) CloseCds(*cdsKz);
  LoadKz();
  Calc();
}

// The first activation loads the accounts, puts the stored settings into the controls and
// calculates once. None of these steps calculates by itself: SelectKz and SelectPeriod run with
// byUser false, and setChecked does not raise clicked. Later activations calculate only if the
// Trading file has changed.
void TPLF::FormActivate() {
  TChildF::FormActivate();
  if (ReloadPending_) {
    ReloadPending_ = false;
    LoadKz();
    // A stored index that no longer fits the list falls back to item 2, as it does in
    // SelectPeriod.
    if (PlSelDate < 0 || PlSelDate >= cmbSelDate->count()) PlSelDate = 2;
    SelectPeriod(PlSelDate, false);
    pgcGrid->setCurrentIndex(0);
    rdoPlDsp0->setChecked(PlDsp == 0);
    rdoPlDsp1->setChecked(PlDsp != 0);
    chkPlRiekiPrn->setChecked(PlRiekiPrn);
    // The stock list keeps this width; the lists beside it take the rest.
    const int listW = std::max(60, PlValListW);
    ValueList->setFixedWidth(listW);
    if (auto* split = qobject_cast<QSplitter*>(ValueList->parentWidget()))
      split->setSizes({listW, std::max(listW, split->width() - listW)});
    chkGenCeil->setChecked(GenCeil);
    TaxE->SetValue(QVariant::fromValue(PlTax));
    Calc();
    return;
  }
  const QFileInfo info(GetDatFileName(QStringLiteral("Trading")));
  const qint64 age = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
  // TradingAge_ is the file time noted at the end of the last Calc. Coming back to the page with
  // the same file keeps the figures and the chosen stock.
  if (age != TradingAge_) Calc();
}

void TPLF::FormDeactivate() { KzTrMasterUpdate(TPageForm::PL); }

// Rebuilds the account combo, the tick list and Accounts_ from cdsKz and then selects the stored
// account again. An account file that cannot be read is reported, and the page still offers the
// three composite entries. Pointers obtained from Account are invalid after this.
void TPLF::LoadKz() {
  // Held until the lists are complete, because adding and ticking items raises itemChanged.
  Filling_ = true;
  try {
    if (!cdsKz->Active()) OpenCds(*cdsKz, GetDatFileName(QStringLiteral("Kz")), QStringLiteral("Kz"), true);
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TPLF.LoadKz"));
  }
  cmbKz->clear();
  chkLstKz->clear();
  KeyList_.clear();
  Accounts_.clear();
  if (cdsKz->Active()) {
    for (cdsKz->First(); !cdsKz->Eof(); cdsKz->Next()) {
      const QString kz = Str(*cdsKz, "Kz");
      // Only digit keys are accounts. A, B and C are added below as composite entries and would
      // otherwise clash with lines of the file.
      if (kz.isEmpty() || kz < QLatin1String("0") || kz > QLatin1String("9")) continue;
      const QString nam = Str(*cdsKz, "Nam");
      cmbKz->addItem(QStringLiteral("%1：%2").arg(kz, nam), kz);
      Accounts_.push_back({kz, nam, Int(*cdsKz, "Yt"), Str(*cdsKz, "Tk"), Cur(*cdsKz, "Ks")});
      // Key "0" can be chosen in the combo but cannot be a part of a composite account, so it gets
      // no tick item.
      if (kz == QLatin1String("0")) continue;
      auto* item = new QListWidgetItem(nam, chkLstKz);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
      // KeyList_ runs parallel to the rows of chkLstKz: entry i is the key of item i. SelectKz and
      // Calc rely on that.
      KeyList_ << kz;
    }
  }
  cmbKz->addItem(QStringLiteral("A：") + PlKzNamA, QStringLiteral("A"));
  cmbKz->addItem(QStringLiteral("B：") + PlKzNamB, QStringLiteral("B"));
  cmbKz->addItem(QStringLiteral("C：") + PlKzNamC, QStringLiteral("C"));
  Filling_ = false;
  // Filling_ is already off here, since SelectKz raises it itself around the ticks. With byUser
  // false the caller decides whether to calculate.
  SelectKz(-1, false);
}

void TPLF::RepMei(bool preview) {
  // Without detail rows there is no statement to print.
  if (!cdsDay->Active() || cdsDay->IsEmpty()) return;
  TPLMeiNames names;
  // The report asks for names through these functions. An account that is not in the list appears
  // under its key, with a blank currency.
  names.KzNam = [this](const QString& kz) {
    const TPLAccount* a = Account(kz);
    return a ? a->Nam : kz;
  };
  names.KzTk = [this](const QString& kz) {
    const TPLAccount* a = Account(kz);
    return a ? a->Tk : QString();
  };
  names.CdNam = [](const QString& cd) { return GetCdNam(cd); };
  names.TrNam = [](QChar tr) { return GetTrNam(QString(tr)); };
  TClientDataSet rows;
  // The rows are built from Result_ and not from cdsDay, whose filter shows a single stock.
  FillPLMeiDataSet(Result_, names, PlRiekiPrn, rows);
  TRepPLMeiF report(names);
  report.HedR->Caption = PLRepPeriod(Start(), End());
  // Mode 2 serves the preview button and mode 3 the print button; RepZeimu does the same.
  report.RunReport(QStringLiteral("計算明細書"), preview ? 2 : 3, QString(), &rows);
}

void TPLF::RepZeimu(bool preview) {
  if (!cdsDay->Active() || cdsDay->IsEmpty()) return;
  TRepPLZeimuF report;
  // The account's name behind its key and "：".
  report.HedL->Caption = cmbKz->currentText().mid(2);
  report.HedR->Caption = PLRepPeriod(Start(), End());
  report.SetMonths(Result_.Zeimu, Yt_ > 0, Tk_);
  report.RunReport(QStringLiteral("口座利益月別集計"), preview ? 2 : 3, QString(), nullptr);
}

// An exact match wins over one that differs in case, so the list is searched twice. The pointer
// leads into Accounts_ and must not be kept; an unknown key gives null.
const TPLAccount* TPLF::Account(const QString& kz) const {
  for (const TPLAccount& a : Accounts_)
    if (a.Kz == kz) return &a;
  for (const TPLAccount& a : Accounts_)
    if (a.Kz.compare(kz, Qt::CaseInsensitive) == 0) return &a;
  return nullptr;
}

std::vector<TPLAccount> TPLF::Accounts() const { return Accounts_; }

// Makes account PlKz the current one. A choice by the user stores the index first and calculates
// at the end; otherwise the stored index is put into the combo. The account's kind, currency and
// rate go into Yt_, Tk_ and Ks_, on which the layout and the calculation depend.
void TPLF::SelectKz(int index, bool byUser) {
  // The number of accounts can have shrunk since the index was stored, so it falls back to the
  // first entry.
  if (PlKz < 0 || PlKz >= cmbKz->count()) PlKz = 0;
  if (byUser && index >= 0)
    PlKz = index;
  else
    cmbKz->setCurrentIndex(PlKz);
  const QString key = cmbKz->itemData(PlKz).toString();
  // A composite account, or a key not found in Accounts_, keeps these values: yen, no currency
  // name and a zero rate.
  int yt = 0;
  QString tk;
  Currency ks;
  const bool combo = key == QLatin1String("A") || key == QLatin1String("B") || key == QLatin1String("C");
  dbgZan->setColumnHidden(0, !(combo || key == QLatin1String("0")));
  if (combo) {
    cmbKz->setFixedWidth(85);
    chkLstKz->setVisible(true);
    chkLstKz->raise();
    // The setting is a string of account keys, so "13" ticks the accounts 1 and 3. Calc writes it
    // back in the same form.
    const QString& ticks = key == QLatin1String("A") ? PlChkKzA : key == QLatin1String("B") ? PlChkKzB : PlChkKzC;
    Filling_ = true;
    for (int i = 0; i < chkLstKz->count() && i < KeyList_.size(); ++i)
      chkLstKz->item(i)->setCheckState(ticks.contains(KeyList_[i]) ? Qt::Checked : Qt::Unchecked);
    Filling_ = false;
  } else {
    cmbKz->setFixedWidth(165);
    chkLstKz->setVisible(false);
    if (const TPLAccount* a = Account(key)) {
      yt = a->Yt;
      tk = a->Tk;
      ks = a->Ks;
    }
  }
  // The layout depends on the account's kind, currency and rate only: two
  // yen accounts share one, and switching between them keeps the grids.
  Key_ = key;
  if (yt != Yt_ || tk != Tk_ || ks != Ks_) {
    // Painting is held back until the grids have their new shape, which avoids showing the steps
    // in between.
    setUpdatesEnabled(false);
    Yt_ = yt;
    Tk_ = tk;
    Ks_ = ks;
    pnlYt->setVisible(yt != 0);
    if (yt != 0) {
      TsE->SetValue(QVariant::fromValue(ks));
      QPalette pal = TsE->palette();
      // A red field warns that the rate is still zero, so foreign holdings cannot be valued in
      // yen.
      pal.setColor(QPalette::Base, ks > Currency() ? QColor(Qt::white) : QColor(Qt::red));
      TsE->setPalette(pal);
      YtL->setText(QStringLiteral("(%1)").arg(GetMarketNam(yt, 6)));
      TkL->setText(QStringLiteral("下段：%1").arg(tk));
    }
    LayoutGrids();
    setUpdatesEnabled(true);
  }
  if (byUser) Calc();
}

// Turns a period item into the two dates. When the call does not come from the user, the index
// passed in is ignored in favour of the stored PlSelDate.
void TPLF::SelectPeriod(int index, bool byUser) {
  if (!byUser) index = PlSelDate;
  if (index < 0 || index >= cmbSelDate->count()) index = 2;
  cmbSelDate->setCurrentIndex(index);
  PlSelDate = index;
  TPLPeriodInput in;
  in.Today = PLToday();
  in.PlStartDt = PlStartDt;
  in.PlEndDt = PlEndDt;
  // Only the first two items need the span of the record, so the Trading file is opened just for
  // them.
  if (index <= 1) {
    TClientDataSet t(nullptr, QStringLiteral("cdsTradDt"));
    t.FieldDefs() = TradingFieldDefs();
    try {
      if (QFileInfo::exists(GetDatFileName(QStringLiteral("Trading"))) &&
          OpenCds(t, GetDatFileName(QStringLiteral("Trading")), QStringLiteral("Dt"), false) && !t.IsEmpty()) {
        // The file was opened in the order of Dt, so the first and last lines carry the earliest
        // and latest dates.
        t.First();
        in.FirstDt = Int(t, "Dt");
        t.Last();
        in.LastDt = Int(t, "Dt");
      }
    } catch (const std::exception&) {
      // An unreadable record: the one-year dates stand.
    }
    // Outside the try, so that the dataset is closed after an exception as well.
    if (t.Active()) CloseCds(t);
  }
  int start = 0, end = 0;
  PLPeriod(index, in, start, end);
  // If PLPeriod gives no usable pair, the date fields keep what they show. Filling_ stops the date
  // handler from storing these dates as typed by hand.
  if (start > 0 && end > 0) {
    Filling_ = true;
    dtpStart->setDate(DateOfSerial(start));
    dtpEnd->setDate(DateOfSerial(end));
    Filling_ = false;
  }
  if (byUser) Calc();
}

// Takes a new rate for the current account and answers false if it is out of range: 0 is allowed,
// 1000 is not. The rate is held in several places, and all of them are brought into line here
// before the calculation.
bool TPLF::SetRate(Currency ks, bool byUser) {
  if (ks < Currency() || ks >= Currency(1000)) return false;
  // An unchanged rate is accepted without writing the master or calculating.
  if (ks == Ks_) return true;
  Ks_ = ks;
  // Calc passes Accounts_ to the calculation, so the rate has to be changed there and not just in
  // Ks_.
  for (TPLAccount& a : Accounts_)
    if (a.Kz == Key_) a.Ks = ks;
  // The page's own copy is changed too, since LoadKz may fill the accounts from it again without
  // reading the file.
  if (cdsKz->Active() && cdsKz->Locate(QStringLiteral("Kz"), Key_)) {
    cdsKz->Edit();
    SetC(*cdsKz, "Ks", ks);
    cdsKz->Post();
  }
  // The rate goes into the shared account master, so that Kz.db keeps it.
  if (LibDmF) {
    TClientDataSet& kz = *LibDmF->cdsKz;
    try {
      if (!kz.Active()) OpenCds(kz, GetDatFileName(QStringLiteral("Kz")), QStringLiteral("Kz"), false);
      if (kz.Locate(QStringLiteral("Kz"), Key_)) {
        kz.Edit();
        SetC(kz, "Ks", ks);
        kz.Post();
        // Marked as changed before KzTrMasterUpdate, which is called straight away so that the
        // rate does not wait for the page to be left.
        LibDmF->KzDirty = true;
        KzTrMasterUpdate(TPageForm::PL);
      }
    } catch (const std::exception& e) {
      // A failure here is reported, but the page goes on calculating with the new rate.
      ReportError(this, ExceptionMessage(e), QStringLiteral("TPLF.SetRate"));
    }
  }
  QPalette pal = TsE->palette();
  pal.setColor(QPalette::Base, ks > Currency() ? QColor(Qt::white) : QColor(Qt::red));
  TsE->setPalette(pal);
  if (byUser) Calc();
  return true;
}

// ---- the grids -------------------------------------------------------------

void TPLF::BuildGrids() {
  sgKoza = new TKvGrid(this);
  SetupGrid(sgKoza, "sgKoza", {{"Nyukin", "入　金"}, {"Syukin", "出　金"}});
  sgKoza->setToolTip(QStringLiteral("口座の入出金管理"));
  sgKakutei = new TKvGrid(this);
  SetupGrid(sgKakutei, "sgKakutei",
            {{"Joto", "譲渡収入"},
             {"Syutoku", "取得費(手込)"},
             {"JtTesu", "譲渡手数"},
             {"Rieki", "確定利益"},
             {"RiekiR", "利益率"}});
  sgKakutei->setToolTip(QStringLiteral("決済済の取引合計で、税務署申告用の「所得金額の計算」"));
  sgJika = new TKvGrid(this);
  SetupGrid(sgJika, "sgJika",
            {{"Tate", "建玉価格"}, {"Jika", "時価評価"}, {"Rieki", "評価利益"}, {"RiekiR", "利益率"}});
  sgJika->setToolTip(QStringLiteral("保有銘柄の時価評価"));
  sgZeimu = new TKvGrid(this);
  SetupGrid(sgZeimu, "sgZeimu",
            {{"Joto", "譲渡(手数含)"}, {"Syutoku", "取得費(手込)"}, {"Rieki", "確定利益"}, {"RiekiR", "利益率"}});
  sgZeimu->setToolTip(QStringLiteral("期間終わりの１年間の月計と年計"));
  // These amounts belong to a month's row without being displayed. ShowSummaries fills them, and
  // the names with "_" only for a foreign account.
  sgZeimu->SetColuMem({TMem{QStringLiteral("Ganpon"), dtCurrency}, TMem{QStringLiteral("JotoA"), dtCurrency},
                       TMem{QStringLiteral("JtTesu"), dtCurrency}, TMem{QStringLiteral("Ganpon_"), dtCurrency},
                       TMem{QStringLiteral("JotoA_"), dtCurrency}, TMem{QStringLiteral("JtTesu_"), dtCurrency}});
  for (TKvGrid* g : {sgKoza, sgKakutei, sgJika, sgZeimu}) {
    // BoldCell goes by the grid's object name, so the names given in SetupGrid must match its
    // table.
    g->OnGetDispText_ = [g](QObject*, int col, int rowEx, QFont& font, QString&) {
      if (BoldCell(g->objectName(), col, rowEx)) font.setBold(true);
    };
  }
  sgKoza->OnDrawCell = [this](QObject*, QPainter& p, int col, int row, const QRect& rect, TGridDrawState) {
    // The notes belong in the payments column, below the header.
    if (col != 2 || row < 1) return;
    const bool two = Yt_ > 0;
    // KozaNote counts logical rows. In two-line mode the physical rows 19 and 20 both give (row +
    // 1) / 2 = 10, and the even one is the lower line.
    const QString note = KozaNote(Yt_, two ? (row + 1) / 2 : row, two && row % 2 == 0, Tk_);
    if (note.isEmpty()) return;
    p.save();
    p.setPen(Qt::black);
    p.setFont(sgKoza->font());
    p.drawText(rect.adjusted(4, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, note);
    p.restore();
  };
  LayoutGrids();
}

// Gives the note for the balance row, 10, and the total row, 11; other rows have none. Yen
// accounts get a note on row 11 alone. FitSummaryColumns measures the same texts, so a longer note
// widens the column by itself.
QString TPLF::KozaNote(int yt, int rowEx, bool lower, const QString& tk) {
  if (yt <= 0) return rowEx == 11 && !lower ? QStringLiteral("(口座＋評価)") : QString();
  // Kinds 1 and 3 keep the account in yen, the others in the local currency.
  const bool yenAccount = yt == 1 || yt == 3;
  if (rowEx == 10) {
    if (!lower) return yenAccount ? QStringLiteral("(円　　　口座)") : QStringLiteral("(円　　　換算)");
    // The lower line is the counterpart of the upper one. For kinds 1 and 3 the account is in yen
    // and the local figure is the converted one; for the others it is the reverse.
    return QStringLiteral("(%1 　%2)").arg(tk, yenAccount ? QStringLiteral("換算") : QStringLiteral("口座"));
  }
  if (rowEx == 11) return lower ? QStringLiteral("(%1 　換算)").arg(tk) : QStringLiteral("(口座＋評価)");
  return QString();
}

bool TPLF::BoldCell(const QString& grid, int col, int rowEx) {
  // Column 0 is the caption column, and RowEx is the logical row, so the same table serves
  // one-line and two-line grids.
  static const struct {
    const char* Grid;
    int Col, RowEx;
  } kBold[] = {{"sgKoza", 1, 10}, {"sgKoza", 1, 11}, {"sgKakutei", 4, 4}, {"sgJika", 1, 4},
               {"sgJika", 2, 5},  {"sgJika", 4, 5},  {"sgJika", 4, 6}};
  for (const auto& b : kBold)
    if (b.Col == col && b.RowEx == rowEx && grid == QLatin1String(b.Grid)) return true;
  return false;
}

// Shapes the four summary grids for the current account and empties them. Calc calls it before
// each calculation, so figures of an earlier run cannot remain if the new one stops early.
// ShowSummaries fills the cells afterwards.
void TPLF::LayoutGrids() {
  const bool two = Yt_ > 0;
  const TRowSplit split = two ? rsDouble : rsSingle;
  const QString upper = GetPLFormat(0);
  // A negative kind uses the yen format.
  const QString lower = GetPLFormat(Yt_ < 0 ? 0 : Yt_);
  // Rows of 16 pixels and a header of 18: the heights the page's layout is
  // drawn for (one-line grids 207 pixels, two-line ones 394).
  auto shape = [&](TKvGrid* g, int rows, int) {
    g->SetRowSplit(split);
    // One header row plus one or two physical rows per logical row: 13 months and total make 14
    // rows, or 27 in two-line mode.
    g->SetRowCount(1 + rows * (two ? 2 : 1));
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetDefaultRowHeight(16);
    g->SetRowHeights(0, 18);
    g->ClearCells();
    g->ClearMems();
    int h = 2 * g->frameWidth() + 2;
    for (int r = 0; r < g->RowCount(); ++r) h += g->RowHeights(r) + 1;  // with its grid line
    g->setFixedHeight(h);
    for (int c = 1; c < g->ColCount(); ++c) {
      // The ratio column holds text, so a number mask does not apply to it.
      if (g->Columns(c).RaCellName() == QLatin1String("RiekiR")) continue;
      g->Columns(c).SetRaDispMask(upper);
      g->Columns(c).SetRbDispMask(lower);
    }
  };
  shape(sgKoza, 11, two ? 394 : 207);
  shape(sgKakutei, 4, two ? 394 : 207);
  shape(sgJika, 6, two ? 236 : 118);
  shape(sgZeimu, 13, two ? 394 : 207);
  // sgZeimu has the most rows of the four, so its height decides the panel's.
  pnlTop->setFixedHeight(sgZeimu->height() + 4);
  // The first column's captions, one per physical row (the lower line of a
  // two-line row has none).
  auto captions = [two](TKvGrid* g, const std::vector<QString>& rows) {
    QStringList lines{QString()};
    for (const QString& r : rows) {
      lines << r;
      // The blank entry stands for the lower line and keeps the captions in step with the physical
      // rows.
      if (two) lines << QString();
    }
    g->SetCol0Caption(lines);
  };
  captions(sgKoza, {QStringLiteral("口座　繰越額"), QStringLiteral("現物　買付額"), QStringLiteral("現物　売却額"),
                    QStringLiteral("信用買い決済"), QStringLiteral("信用売り決済"), QStringLiteral("　　　　経費"),
                    QStringLiteral("利金"), QStringLiteral("　　　　出金"), QStringLiteral("入金"),
                    QStringLiteral("口座　残高"), QStringLiteral("資産　総額")});
  captions(sgKakutei, {QStringLiteral("現　物"), QStringLiteral("信用買い決済"), QStringLiteral("信用売り決済"),
                       QStringLiteral("確定　合計")});
  captions(sgJika, {QStringLiteral("現　物"), QStringLiteral("信用買い建て"), QStringLiteral("信用売り建て"),
                    QStringLiteral("　　信用建玉計"), QStringLiteral("時価評価 合計"), QStringLiteral("＜全 合 計＞")});
  // The twelve months ending with End's month.
  std::vector<QString> months;
  const QDate end = dtpEnd ? dtpEnd->date() : QDate::currentDate();
  // With an end in March 2024, i = 1 gives 2023/04 and i = 12 gives 2024/03. ShowSummaries later
  // replaces these captions by the months of the result.
  for (int i = 1; i <= 12; ++i) months.push_back(end.addMonths(i - 12).toString(QStringLiteral("yyyy/MM")));
  months.push_back(QStringLiteral("合　計"));
  captions(sgZeimu, months);
  sgKakutei->SetRowColor(4, LightGreen);
  sgJika->SetRowColor(5, LightGreen);
  sgJika->SetRowColor(6, LightGreen);
  sgZeimu->SetRowColor(13, LightGreen);
  sgKoza->SetRowColor(11, InfoColor);
  sgKoza->SetCellColorByName(QStringLiteral("Nyukin"), 10, InfoColor);
  sgJika->SetCellColorByName(QStringLiteral("Jika"), 1, InfoColor);
  sgJika->SetCellColorByName(QStringLiteral("Rieki"), 2, InfoColor);
  sgJika->SetCellColorByName(QStringLiteral("Rieki"), 3, InfoColor);
  sgJika->SetCellColorByName(QStringLiteral("Jika"), 5, InfoColor);
  // The cells are empty here, so the widths come from titles, captions, notes and the minimum for
  // money. ShowSummaries fits them again to the figures.
  FitSummaryColumns();
  for (TKvGrid* g : {sgKoza, sgKakutei, sgJika, sgZeimu}) g->update();
}

void TPLF::FitSummaryColumns() {
  const bool two = Yt_ > 0;
  FitGrid(sgKoza, [this, two](int col, int row) {
    // Uses the same row arithmetic as the drawing of the notes in BuildGrids; a change in one has
    // to be made in the other.
    return col == 2 ? KozaNote(Yt_, two ? (row + 1) / 2 : row, two && row % 2 == 0, Tk_) : QString();
  });
  for (TKvGrid* g : {sgKakutei, sgJika, sgZeimu}) FitGrid(g, {});
  // Lets the scroll strip see the width the grids now need. FitHeight compares exactly this
  // minimum with the visible width, so it has to run afterwards.
  pnlTop->setMinimumWidth(pnlTop->layout()->minimumSize().width());
  static_cast<TSideScroll*>(scrTop)->FitHeight();
}

// Measures the very texts that the grids draw, through the same three methods. It has to run again
// when the rows or the display currency change.
void TPLF::FitListColumns() {
  FitList(dbgZan, *cdsZan, [this](int col, const TClientDataSet& row) { return ZanText(col, row); });
  FitList(dbgDay, *cdsDay, [this](int col, const TClientDataSet& row) { return DayText(col, row); });
  FitList(dbgMon, *cdsMon, [this](int col, const TClientDataSet& row) { return MonText(col, row); });
}

void TPLF::ShowZanAccountColumn() {
  // A single account from 1 to 9 needs no account column. For key "0" and the composite accounts
  // it tells the rows apart. It is applied again after the columns or the dataset were set.
  dbgZan->setColumnHidden(0, Key_.size() == 1 && Key_ >= QLatin1String("1") && Key_ <= QLatin1String("9"));
}

// Copies Result_ into the cells, where index i of each array is logical row i. LayoutGrids must
// have shaped the grids for the same Yt_, because the lower cells are written only if it is above
// zero.
void TPLF::ShowSummaries() {
  const bool two = Yt_ > 0;
  const TPLResult& r = Result_;
  for (int i = 1; i <= 11; ++i) {
    SetMoney(sgKoza, "Nyukin", i, r.Koza[i].Nyukin, r.Koza[i].Nyukin_, two);
    SetMoney(sgKoza, "Syukin", i, r.Koza[i].Syukin, r.Koza[i].Syukin_, two);
  }
  for (int i = 1; i <= 4; ++i) {
    const TPLKakuteiRow& k = r.Kakutei[i];
    SetMoney(sgKakutei, "Joto", i, k.Joto, k.Joto_, two);
    SetMoney(sgKakutei, "Syutoku", i, k.Syutoku, k.Syutoku_, two);
    SetMoney(sgKakutei, "JtTesu", i, k.JtTesu, k.JtTesu_, two);
    SetMoney(sgKakutei, "Rieki", i, k.Rieki, k.Rieki_, two);
    SetText(sgKakutei, "RiekiR", i, k.RiekiR, k.RiekiR_, two);
  }
  for (int i = 1; i <= 6; ++i) {
    const TPLJikaRow& j = r.Jika[i];
    SetMoney(sgJika, "Tate", i, j.Tate, j.Tate_, two);
    SetMoney(sgJika, "Jika", i, j.Jika, j.Jika_, two);
    SetMoney(sgJika, "Rieki", i, j.Rieki, j.Rieki_, two);
    SetText(sgJika, "RiekiR", i, j.RiekiR, j.RiekiR_, two);
  }
  // The first entry is the header. In two-line mode each month is followed by a blank for its
  // lower line, as in LayoutGrids.
  QStringList months{QString()};
  for (int i = 1; i <= 13; ++i) {
    months << r.Zeimu[i].Ym;
    if (two) months << QString();
  }
  sgZeimu->SetCol0Caption(months);
  for (int i = 1; i <= 13; ++i) {
    const TPLZeimuRow& z = r.Zeimu[i];
    SetMoney(sgZeimu, "Joto", i, z.Joto, z.Joto_, two);
    SetMoney(sgZeimu, "Syutoku", i, z.Syutoku, z.Syutoku_, two);
    SetMoney(sgZeimu, "Rieki", i, z.Rieki, z.Rieki_, two);
    SetText(sgZeimu, "RiekiR", i, z.RiekiR, z.RiekiR_, two);
    sgZeimu->SetMemByName(QStringLiteral("Ganpon"), i, QVariant::fromValue(z.Ganpon));
    sgZeimu->SetMemByName(QStringLiteral("JotoA"), i, QVariant::fromValue(z.JotoA));
    sgZeimu->SetMemByName(QStringLiteral("JtTesu"), i, QVariant::fromValue(z.JtTesu));
    if (two) {
      sgZeimu->SetMemByName(QStringLiteral("Ganpon_"), i, QVariant::fromValue(z.Ganpon_));
      sgZeimu->SetMemByName(QStringLiteral("JotoA_"), i, QVariant::fromValue(z.JotoA_));
      sgZeimu->SetMemByName(QStringLiteral("JtTesu_"), i, QVariant::fromValue(z.JtTesu_));
    }
  }
  // The figures can be wider than the empty cells measured in LayoutGrids.
  FitSummaryColumns();
}

// ---- the lists ---------------------------------------------------------------

void TPLF::BuildLists() {
  // Holdings.
  dbgZan = new TKvDBGrid(pgcGrid);
  dbgZan->setObjectName(QStringLiteral("dbgZan"));
  // The position in this list is the dataCol that ZanText switches on and that the colour handler
  // below tests. Moving or adding a column means changing both. The same holds for the other two
  // lists with DayText and MonText.
  dbgZan->SetColumns({Col("KzNam", "口　座", 90, taLeftJustify), Col("Cd", "コード", 60, taLeftJustify),
                      Col("Nam", "銘　柄", 140, taLeftJustify), Col("TrNam", "保有 区分", 70, taLeftJustify),
                      Col("Su", "保有 数量", 70), Col("Ta", "建 単 価", 80), Col("cfTa", "(評価 単価)", 80),
                      Col("cfTaSa", "(単 価 差)", 80), Col("Mny", "建玉 価格", 100), Col("cfMny", "(時価 評価)", 100),
                      Col("Rieki", "(評価 利益)", 100), Col("RiekiR", "(利 益 率)", 80),
                      Col("Tax", "(税引 時価)", 100)});
  dbgZan->SetBrowseMode();
  dbgZan->OnDrawSingle = [this](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    // Replaces the raw field text, so that currency and format follow the current setting without
    // refilling the dataset.
    if (const TClientDataSet* row = dbgZan->DrawDataSet()) text = ZanText(dataCol, *row);
  };
  dbgZan->OnColColor = [](QObject*, TClientDataSet* ds, int dataCol, QColor& font) {
    // Blue marks the figures of a foreign row that are shown in local currency.
    if (ds && PlDsp == 0 && dataCol >= 4 && dataCol <= 10 && Int(*ds, "Yt") != 0) font = QColor(Qt::blue);
  };
  connect(dbgZan, &QAbstractItemView::doubleClicked, this, [this] {
    if (!cdsZan->Active() || cdsZan->IsEmpty()) return;
    const int row = dbgZan->CurrentRow();
    if (row < 0) return;
    // The code is read by row number, which leaves the dataset's cursor where it is.
    const QString cd = cdsZan->TextAt(row, cdsZan->FieldByName(QStringLiteral("Cd"))->Index());
    // Rows coded "Sum1" and "Sum2" do not stand for a stock, so no chart is opened for them.
    if (OnShowChart && cd != QLatin1String("Sum1") && cd != QLatin1String("Sum2")) OnShowChart(cd);
  });
  pgcGrid->addTab(dbgZan, QStringLiteral("保有　銘柄"));

  // Detail and monthly lists beside the stock list.
  auto* split = new QSplitter(Qt::Horizontal, pgcGrid);
  ValueList = new QTableWidget(0, 2, split);
  ValueList->setObjectName(QStringLiteral("ValueList"));
  ValueList->setHorizontalHeaderLabels({QStringLiteral(" コード"), QStringLiteral("　　銘　　柄")});
  ValueList->setToolTip(QStringLiteral("コードをクリックして銘柄を選ぶ"));
  ValueList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ValueList->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ValueList->verticalHeader()->hide();
  ValueList->setColumnWidth(0, 50);
  ValueList->horizontalHeader()->setStretchLastSection(true);
  connect(ValueList, &QTableWidget::currentCellChanged, this, [this](int row) {
    // FillStockList empties and refills the table under Filling_ and then selects a stock itself.
    if (Filling_) return;
    // Without a current row the code "****" is used, which stands for no stock and leaves both
    // lists empty.
    SelectStock(row >= 0 && ValueList->item(row, 0) ? ValueList->item(row, 0)->text() : QStringLiteral("****"));
  });
  connect(ValueList, &QTableWidget::cellDoubleClicked, this, [this](int row) {
    if (OnShowChart && ValueList->item(row, 0)) {
      const QString cd = ValueList->item(row, 0)->text();
      if (cd != QLatin1String("Sum1") && cd != QLatin1String("Sum2")) OnShowChart(cd);
    }
  });
  // Remembers the width set by dragging; FormActivate applies it the next time the page is built.
  connect(split, &QSplitter::splitterMoved, this, [this] { PlValListW = ValueList->width(); });
  auto* lists = new QSplitter(Qt::Vertical, split);
  dbgDay = new TKvDBGrid(lists);
  dbgDay->setObjectName(QStringLiteral("dbgDay"));
  dbgDay->SetColumns({Col("Dt", "約 定 日", 90, taLeftJustify), Col("Tr", "取 引", 70, taLeftJustify),
                      Col("Su", "約定数量", 70), Col("Ta", "約定単価", 80), Col("TateTa", "(建単価)", 80),
                      Col("TaSa", "(単価差)", 80), Col("Mny", "約定 金額", 100), Col("Den", "", 6),
                      Col("Joto", "譲渡 収入", 100), Col("Syutoku", "取得費(手込)", 100), Col("JtTesu", "譲渡手数", 80),
                      Col("Rieki", "確定利益", 100), Col("RiekiR", "利 益 率", 70), Col("Gyo", "", 6),
                      Col("KuriSu", "繰越数量", 70)});
  dbgDay->SetBrowseMode();
  dbgDay->OnDrawSingle = [this](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    if (const TClientDataSet* row = dbgDay->DrawDataSet()) text = DayText(dataCol, *row);
  };
  dbgDay->OnColColor = [](QObject*, TClientDataSet* ds, int dataCol, QColor& font) {
    if (ds && PlDsp == 0 && dataCol >= 3 && dataCol <= 13 && Int(*ds, "Yt") != 0) font = QColor(Qt::blue);
  };
  dbgMon = new TKvDBGrid(lists);
  dbgMon->setObjectName(QStringLiteral("dbgMon"));
  dbgMon->SetColumns({Col("Ym", "確定 年月", 90, taLeftJustify), Col("Su", "確定 数量", 70), Col("Ta", "譲渡 単価", 80),
                      Col("TateTa", "取得 単価", 80), Col("TaSa", "単 価 差", 80), Col("Joto", "譲渡 収入", 100),
                      Col("Syutoku", "取得費(手込)", 100), Col("JtTesu", "譲渡 手数", 80),
                      Col("Rieki", "確定利益", 100), Col("RiekiR", "利 益 率", 70)});
  dbgMon->SetBrowseMode();
  dbgMon->OnDrawSingle = [this](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    if (const TClientDataSet* row = dbgMon->DrawDataSet()) text = MonText(dataCol, *row);
  };
  dbgMon->OnColColor = [](QObject*, TClientDataSet* ds, int dataCol, QColor& font) {
    if (ds && PlDsp == 0 && dataCol >= 2 && dataCol <= 9 && Int(*ds, "Yt") != 0) font = QColor(Qt::blue);
  };
  lists->setStretchFactor(0, 55);
  lists->setStretchFactor(1, 45);
  split->setStretchFactor(1, 1);
  pgcGrid->addTab(split, QStringLiteral("計算明細書・損益確定月計"));

  // The chart.
  ChartOwner_ = std::make_unique<TChart>();
  PLChart = ChartOwner_.get();
  srRieki = PLChart->AddSeries<TBarSeries>();
  srRieki->MultiBar = mbStacked;
  srRiekiR = PLChart->AddSeries<TFastLineSeries>();
  // The ratio has its own axis on the right, since percentages would lie flat beside amounts of
  // money.
  srRiekiR->VertAxis = aRightAxis;
  srRiekiR->SeriesColor = clGreen;
  srRiekiT = PLChart->AddSeries<TLineSeries>();
  srRiekiT->SeriesColor = clBlack;
  srRieki->BarWidthPercent = 50;
  PLChart->RightAxis()->AxisValuesFormat = QStringLiteral("##0.00 %");
  // The months on the bottom axis, at whole months only.
  PLChart->BottomAxis()->Increment = 1;
  PLChart->OnGetAxisLabel = [this](TChartAxis* axis, TChartSeries*, int, QString& text) {
    bool ok = false;
    // The label may arrive with thousands separators, and "24,290" would not convert without
    // removing the commas.
    const double v = QString(text).remove(u',').toDouble(&ok);
    // The ratios in percent (a label the axis' format already wrote is no
    // plain number).
    if (axis == PLChart->RightAxis()) {
      if (ok) text = FormatFloat(QStringLiteral("##0.00 %"), v);
      return;
    }
    if (axis != PLChart->BottomAxis()) return;
    const long month = std::lround(v);
    // Positions between two months get no label. The small tolerance allows for rounding in the
    // axis values.
    if (!ok || std::fabs(v - double(month)) > 1e-6) {
      text.clear();
      return;
    }
    text =
        QStringLiteral("%1/%2").arg(month / 12, 4, 10, QLatin1Char('0')).arg(month % 12 + 1, 2, 10, QLatin1Char('0'));
  };
  PLChartView = new TChartWidget(*PLChart, pgcGrid);
  PLChartView->setObjectName(QStringLiteral("PLChart"));
  pgcGrid->addTab(PLChartView, QStringLiteral("確定利益グラフ"));
}

// Gives the text of one detail cell, for drawing and for measuring alike. The numbers follow the
// column order in BuildLists. Columns 7 and 13, Den and Gyo, have no case and so stay blank.
QString TPLF::DayText(int dataCol, const TClientDataSet& row) const {
  const TRowTexts t{row, PlDsp == 1};
  switch (dataCol) {
    case 0: {
      const int dt = Int(row, "Dt");
      // A row without a date is the balance carried forward from before the period. With key "0"
      // it also names the account, since several accounts can have such a row.
      if (dt != 0) return DateOfSerial(dt).toString(QStringLiteral("yyyy/MM/dd"));
      return Key_ == QLatin1String("0") ? QStringLiteral("前期繰越(%1)").arg(Str(row, "Kz"))
                                        : QStringLiteral("前期繰越");
    }
    case 1:
      // No names are looked up while a calculation runs. Calc therefore clears the flag before it
      // measures the columns; otherwise this column would be fitted to empty texts.
      return Calculating_ ? QString() : GetTrNam(Str(row, "Tr"));
    case 2:
      return FormatCurr(QStringLiteral(",#;-,#;0"), Currency(Int(row, "Su")));
    case 3:
      return t.Unit("Ta");
    case 4:
      return t.Unit("TateTa");
    case 5:
      return t.Unit("TaSa");
    case 6:
      return t.Amount("Mny");
    case 8:
      return t.Amount("Joto");
    case 9:
      return t.Amount("Syutoku");
    case 10:
      return t.Amount("JtTesu");
    case 11:
      return t.Amount("Rieki");
    case 12:
      return t.Ratio();
    case 14:
      return FormatCurr(QStringLiteral(",#;-,#;0"), Currency(Int(row, "KuriSu")));
    default:
      return QString();
  }
}

// Works like DayText, for the columns of the monthly list. The month is finished text from the
// result, and the quantity has no local twin.
QString TPLF::MonText(int dataCol, const TClientDataSet& row) const {
  const TRowTexts t{row, PlDsp == 1};
  switch (dataCol) {
    case 0:
      return Str(row, "Ym");
    case 1:
      return FormatCurr(QStringLiteral(",#;-,#;0"), Currency(Int(row, "Su")));
    case 2:
      return t.Unit("Ta");
    case 3:
      return t.Unit("TateTa");
    case 4:
      return t.Unit("TaSa");
    case 5:
      return t.Amount("Joto");
    case 6:
      return t.Amount("Syutoku");
    case 7:
      return t.Amount("JtTesu");
    case 8:
      return t.Amount("Rieki");
    case 9:
      return t.Ratio();
    default:
      return QString();
  }
}

// Works like DayText, for the holdings. Only the unit prices, amounts and the ratio depend on the
// currency setting; the names, the quantity and the value after tax do not.
QString TPLF::ZanText(int dataCol, const TClientDataSet& row) const {
  const TRowTexts t{row, PlDsp == 1};
  switch (dataCol) {
    case 0:
      return Str(row, "KzNam");
    case 1:
      return Str(row, "Cd");
    case 2:
      return Str(row, "Nam");
    case 3:
      return Str(row, "TrNam");
    case 4:
      return FormatCurr(QStringLiteral(",#;-,#;0"), Currency(Int(row, "Su")));
    case 5:
      return t.Unit("Ta");
    case 6:
      return t.Unit("cfTa");
    case 7:
      return t.Unit("cfTaSa");
    case 8:
      return t.Amount("Mny");
    case 9:
      return t.Amount("cfMny");
    case 10:
      return t.Amount("Rieki");
    case 11:
      return t.Ratio();
    case 12:
      return FormatCurr(QStringLiteral(",#;;"), Currency(Int(row, "Tax")));
    default:
      return QString();
  }
}

// Rebuilds the three datasets from Result_. The grids are detached here and attached again at the
// end of Calc, after the columns are fitted and a stock is selected.
void TPLF::FillDataSets() {
  // Detached first, so that no grid follows a dataset while it is closed, recreated and filled row
  // by row.
  for (TKvDBGrid* g : {dbgZan, dbgDay, dbgMon}) g->SetDataSet(nullptr);
  for (TClientDataSet* ds : {cdsDay, cdsZan, cdsMon}) {
    // The old filter goes first; it would otherwise test the new rows against the previously
    // chosen stock while they are added.
    ds->SetFiltered(false);
    ds->OnFilterRecord = nullptr;
    Recreate(*ds);
  }
  for (const TPLDayRow& d : Result_.Day) {
    TClientDataSet& ds = *cdsDay;
    ds.Append();
    SetS(ds, "Kz", d.Kz);
    SetI(ds, "Yt", d.Yt);
    SetC(ds, "Ks", d.Ks);
    SetI(ds, "Dt", d.Dt);
    SetI(ds, "Den", d.Den);
    SetI(ds, "Gyo", d.Gyo);
    SetS(ds, "Cd", d.Cd);
    SetS(ds, "Tr", QString(d.Tr));
    SetI(ds, "Su", d.Su);
    SetC(ds, "Ta", d.Ta);
    SetC(ds, "Mny", d.Mny);
    SetC(ds, "Joto", d.Joto);
    SetC(ds, "Syutoku", d.Syutoku);
    SetC(ds, "JtTesu", d.JtTesu);
    SetC(ds, "Rieki", d.Rieki);
    SetS(ds, "RiekiR", d.RiekiR);
    SetC(ds, "TateTa", d.TateTa);
    SetC(ds, "TaSa", d.TaSa);
    SetI(ds, "KuriSu", d.KuriSu);
    SetC(ds, "Ta_", d.Ta_);
    SetC(ds, "Mny_", d.Mny_);
    SetC(ds, "Joto_", d.Joto_);
    SetC(ds, "Syutoku_", d.Syutoku_);
    SetC(ds, "JtTesu_", d.JtTesu_);
    SetC(ds, "Rieki_", d.Rieki_);
    SetS(ds, "RiekiR_", d.RiekiR_);
    SetC(ds, "TateTa_", d.TateTa_);
    SetC(ds, "TaSa_", d.TaSa_);
    ds.Post();
  }
  for (const TPLZanRow& z : Result_.Zan) {
    TClientDataSet& ds = *cdsZan;
    ds.Append();
    SetS(ds, "Kz", z.Kz);
    SetI(ds, "Yt", z.Yt);
    SetS(ds, "Cd", z.Cd);
    SetS(ds, "Nam", z.Nam);
    SetS(ds, "Tr", QString(z.Tr));
    SetS(ds, "TrNam", z.TrNam);
    SetI(ds, "Su", z.Su);
    SetC(ds, "Ta", z.Ta);
    SetC(ds, "Mny", z.Mny);
    SetS(ds, "KzNam", z.KzNam);
    SetC(ds, "Ta_", z.Ta_);
    SetC(ds, "Mny_", z.Mny_);
    // Without a valuation these fields stay unset rather than being stored as a computed zero.
    if (z.Valued) {
      SetC(ds, "cfTa", z.cfTa);
      SetC(ds, "cfTaSa", z.cfTaSa);
      SetC(ds, "cfMny", z.cfMny);
      SetC(ds, "Rieki", z.Rieki);
      SetS(ds, "RiekiR", z.RiekiR);
      SetC(ds, "cfTa_", z.cfTa_);
      SetC(ds, "cfTaSa_", z.cfTaSa_);
      SetC(ds, "cfMny_", z.cfMny_);
      SetC(ds, "Rieki_", z.Rieki_);
      SetS(ds, "RiekiR_", z.RiekiR_);
      // The field is an integer, so the fraction of the yen is cut off and not rounded.
      SetI(ds, "Tax", static_cast<int>(z.Tax.Trunc()));
    }
    ds.Post();
  }
  for (const TPLMonRow& m : Result_.Mon) {
    TClientDataSet& ds = *cdsMon;
    ds.Append();
    SetS(ds, "Kz", m.Kz);
    SetS(ds, "Cd", m.Cd);
    SetI(ds, "Dt", m.Dt);
    SetI(ds, "Yt", m.Yt);
    SetI(ds, "Su", m.Su);
    SetC(ds, "Ta", m.Ta);
    SetC(ds, "TaSa", m.TaSa);
    SetC(ds, "TateTa", m.TateTa);
    SetC(ds, "Joto", m.Joto);
    SetC(ds, "Syutoku", m.Syutoku);
    SetC(ds, "JtTesu", m.JtTesu);
    SetC(ds, "Rieki", m.Rieki);
    SetS(ds, "RiekiR", m.RiekiR);
    SetC(ds, "Ta_", m.Ta_);
    SetC(ds, "TateTa_", m.TateTa_);
    SetC(ds, "TaSa_", m.TaSa_);
    SetC(ds, "Joto_", m.Joto_);
    SetC(ds, "Syutoku_", m.Syutoku_);
    SetC(ds, "JtTesu_", m.JtTesu_);
    SetC(ds, "Rieki_", m.Rieki_);
    SetS(ds, "RiekiR_", m.RiekiR_);
    SetS(ds, "Ym", m.Ym);
    ds.Post();
  }
  // Sorting is switched on after the last row is in, so that appending does not have to keep an
  // order.
  cdsDay->SetIndexFieldNames(QStringLiteral("Cd;Dt;Tr"));
  cdsZan->SetIndexFieldNames(QStringLiteral("Kz;Cd"));
  cdsMon->SetIndexFieldNames(QStringLiteral("Cd;Dt"));
  for (TClientDataSet* ds : {cdsDay, cdsMon}) {
    ds->OnFilterRecord = [this](TClientDataSet& d) {
      // SelCd_ is read each time a row is tested, so choosing another stock needs no new handler.
      // cdsZan has no such filter and shows every holding.
      return d.FieldByName(QStringLiteral("Cd"))->AsString() == SelCd_;
    };
    ds->SetFiltered(true);
  }
}

void TPLF::FillChart() {
  srRieki->Clear();
  srRiekiR->Clear();
  srRiekiT->Clear();
  srRieki->Name = QStringLiteral("月別確定利益");
  srRiekiR->Name = QStringLiteral("月別利益率");
  srRiekiT->Name = QStringLiteral("利益合計");
  for (const TPLChartPoint& p : Result_.Chart) {
    // p.X is a day number. All three series use the month number instead, so a month's bar and
    // line points share one position.
    const int x = MonthNo(p.X);
    srRiekiR->AddXY(x, p.RiekiR.ToDouble());
    // Gains are red and the other months blue. The bar's height is the amount itself.
    srRieki->AddXY(x, p.Rieki.ToDouble(), p.Gain ? clRed : clBlue);
    srRiekiT->AddXY(x, p.Total.ToDouble());
  }
  PLChart->Invalidate();
  PLChartView->update();
}

// Lists each stock of the monthly result once and then selects the first one, which also sets the
// filter of both lists.
void TPLF::FillStockList() {
  Filling_ = true;
  ValueList->setRowCount(0);
  QString last;
  for (const TPLMonRow& m : Result_.Mon) {
    // Compares with the previous row alone, so the result's months must be grouped by stock. Codes
    // in the order X, X, Y give two entries, but X, Y, X would give three.
    if (m.Cd == last) continue;
    last = m.Cd;
    const int row = ValueList->rowCount();
    ValueList->insertRow(row);
    ValueList->setItem(row, 0, new QTableWidgetItem(m.Cd));
    ValueList->setItem(row, 1, new QTableWidgetItem(GetCdNam(m.Cd).left(20)));
  }
  Filling_ = false;
  if (ValueList->rowCount() > 0) {
    ValueList->setCurrentCell(0, 0);
    // Called directly as well, so that the filter is set for the new rows whether or not
    // setCurrentCell reports a change.
    SelectStock(ValueList->item(0, 0)->text());
  } else {
    SelectStock(QStringLiteral("****"));
  }
}

// Both filters read SelCd_, so it is set before they are refreshed. A dataset that is not open yet
// is passed over.
void TPLF::SelectStock(const QString& cd) {
  SelCd_ = cd;
  for (TClientDataSet* ds : {cdsDay, cdsMon}) {
    if (!ds->Active()) continue;
    // Switching the filter off and on makes the dataset test its rows again; changing SelCd_ alone
    // would not be noticed.
    ds->SetFiltered(false);
    ds->SetFiltered(true);
    ds->First();
  }
}

void TPLF::ToggleShokoSim() {
  // The button opens the window and closes it when it is already open, so the page has at most
  // one.
  if (ShokoSim_) {
    ShokoSim_->close();
    return;
  }
  TShokoSimF* form = nullptr;
  CreateFormPlaced(form, true, this);
  ShokoSim_ = form;
}

// Answers the last positive closing price of a stock up to endDt, or zero if there is no file, no
// such price or the file cannot be read. An endDt of 0 means no limit.
Currency TPLF::LastClose(const QString& cd, int endDt) {
  const QString path = GetCdFileName(cd, QStringLiteral("d"));
  if (!QFileInfo::exists(path)) return Currency();
  TClientDataSet kabu(nullptr, QStringLiteral("cdsKabu"));
  Currency close;
  try {
    if (OpenCds(kabu, path, QStringLiteral("Dt"), false)) {
      const int dt = kabu.FieldByName(QStringLiteral("Dt"))->Index();
      const int ed = kabu.FieldByName(QStringLiteral("Ed"))->Index();
      // Walks back from the newest row, as the file was opened in the order of Dt. With an end of
      // day 45000 and closes of 500 on 44998, 0 on 45000 and 510 on 45001, the result is 500.
      for (int i = kabu.RecordCount() - 1; i >= 0; --i) {
        if (endDt > 0 && kabu.ValueAt(i, dt).toInt() > endDt) continue;
        const Currency v = kabu.ValueAt(i, ed).value<Currency>();
        // A close of zero is passed over, so the search goes on to an earlier day.
        if (v > Currency()) {
          close = v;
          break;
        }
      }
    }
  } catch (const std::exception&) {
    // An unreadable price file values nothing.
  }
  // Closed out here so that an exception in the loop does not leave the file open.
  if (kabu.Active()) CloseCds(kabu);
  return close;
}

// ---- the calculation ----------------------------------------------------------

void TPLF::Calc() {
  const QString file = GetDatFileName(QStringLiteral("Trading"));
  if (!QFileInfo::exists(file)) {
    ShowStatusMsg(false, QStringLiteral("「取引記録」が入力されていません"));
    return;
  }
  const int start = Start(), end = End();
  if (start > end) {
    ShowStatusMsg(false, QStringLiteral("終了年月日より開始年月日が後ろにあります"));
    dtpStart->setFocus();
    return;
  }
  TWaitCursor wait;
  // Cleared again before the columns are fitted; DayText leaves the trade names out while it is
  // set.
  Calculating_ = true;
  // The buttons stay off while Result_ and the datasets are being replaced.
  btnShokoSim->setEnabled(false);
  for (QPushButton* b : {btnRepMei, btnPrevMei, btnRepZeimu, btnPrevZeimu}) b->setEnabled(false);
  // Clears the summary grids and sets the month captions for the current end date.
  LayoutGrids();
  TPLInput in;
  in.Start = start;
  in.End = end;
  in.Today = PLToday();
  // An empty key and "***" are calculated as account "0".
  in.Key = Key_.isEmpty() || Key_ == QLatin1String("***") ? QStringLiteral("0") : Key_;
  if (in.Key == QLatin1String("A") || in.Key == QLatin1String("B") || in.Key == QLatin1String("C")) {
    QString ticked;
    // The ticks are joined to a string of keys, so the accounts 1 and 3 give "13". It is stored in
    // the setting of the chosen composite account as well, from where SelectKz restores the ticks.
    for (int i = 0; i < chkLstKz->count() && i < KeyList_.size(); ++i)
      if (chkLstKz->item(i)->checkState() == Qt::Checked) ticked += KeyList_[i];
    (in.Key == QLatin1String("A") ? PlChkKzA : in.Key == QLatin1String("B") ? PlChkKzB : PlChkKzC) = ticked;
    in.Ticked = ticked;
  }
  in.GenCeil = GenCeil;
  in.Tax = PlTax;
  in.Dsp = PlDsp;
  in.PageYt = Yt_ < 0 ? 0 : Yt_;
  in.Accounts = Accounts_;
  // The calculation fetches names and prices through these functions, so it needs no access to the
  // files or the master itself.
  in.Closes.CdNam = [](const QString& cd) { return GetCdNam(cd); };
  in.Closes.MasterClose = [](const QString& cd) {
    TClientDataSet* m = LibDmF ? LibDmF->cdsCd_ : nullptr;
    // Without an open master the price is zero, just as for a code that is not found.
    if (!m || !m->Active()) return Currency();
    // The code as written is tried first, then in upper and lower case, and last without regard to
    // case. An exact entry thus wins over one that differs only in case.
    const bool found = m->Locate(QStringLiteral("Cd"), cd) || m->Locate(QStringLiteral("Cd"), cd.toUpper()) ||
                       m->Locate(QStringLiteral("Cd"), cd.toLower()) ||
                       m->Locate(QStringLiteral("Cd"), cd, loCaseInsensitive);
    return found ? m->FieldByName(QStringLiteral("Ed"))->AsCurrency() : Currency();
  };
  in.Closes.LastClose = [](const QString& cd, int endDt) { return LastClose(cd, endDt); };
  try {
    TClientDataSet t(nullptr, QStringLiteral("cdsTrading"));
    t.FieldDefs() = TradingFieldDefs();
    // The sort order is part of the input: the lines reach CalcProfitLoss by account, date, stock
    // and trade kind, and then by report and line number.
    OpenCds(t, file, QStringLiteral("Kz;Dt;Cd;Tr;Den;Gyo"), false);
    in.Lines.reserve(size_t(t.RecordCount()));
    TField* f[18];
    const char* names[] = {"Kz", "Yt",  "Ks", "Dt",  "Den",  "Gyo", "Tr",   "Cd",
                           "Su", "Mny", "Te", "Sum", "Mny_", "Te_", "Sum_", "Dst"};
    // The fields are looked up once and follow the cursor from then on, which saves a search by
    // name for every line. The order of names is the order of the indexes used below.
    for (int i = 0; i < 16; ++i) f[i] = t.FieldByName(QLatin1String(names[i]));
    for (t.First(); !t.Eof(); t.Next()) {
      TPLLine l;
      l.Kz = f[0]->AsString();
      l.Yt = f[1]->AsInteger();
      l.Ks = f[2]->AsCurrency();
      l.Dt = f[3]->AsInteger();
      l.Den = f[4]->AsInteger();
      l.Gyo = f[5]->AsInteger();
      const QString tr = f[6]->AsString();
      // An empty trade kind becomes a null character, since at(0) must not be called on an empty
      // string.
      l.Tr = tr.isEmpty() ? QChar() : tr.at(0);
      l.Cd = f[7]->AsString();
      l.Su = f[8]->AsInteger();
      // The yen amounts are whole numbers in the file, while the local ones below are read as
      // currency and keep their decimals.
      l.Mny = Currency(f[9]->AsInteger());
      l.Te = Currency(f[10]->AsInteger());
      l.Sum = Currency(f[11]->AsInteger());
      l.Mny_ = f[12]->AsCurrency();
      l.Te_ = f[13]->AsCurrency();
      l.Sum_ = f[14]->AsCurrency();
      l.Dst = f[15]->AsInteger();
      in.Lines.push_back(std::move(l));
    }
    CloseCds(t);
    Result_ = CalcProfitLoss(in);
  } catch (const std::exception& e) {
    // Drops the earlier result, so that a failed run does not show old figures under the new
    // period.
    Result_ = {};
    ReportError(this, ExceptionMessage(e), QStringLiteral("TPLF.actCalcExecute"));
  }
  // If the calculation stopped, the summary grids stay blank from LayoutGrids. The lists and the
  // chart are still filled with what the result holds.
  if (Result_.Stop == TPLStop::None) ShowSummaries();
  FillDataSets();
  FillChart();
  // Has to come before FitListColumns, so that the trade names are measured as well.
  Calculating_ = false;
  FitListColumns();
  // Selects the first stock and so refreshes the filters before the grids are attached.
  FillStockList();
  dbgDay->SetDataSet(cdsDay);
  dbgMon->SetDataSet(cdsMon);
  dbgZan->SetDataSet(cdsZan);
  // Repeated here because the columns and the dataset of the grid may just have been set anew.
  ShowZanAccountColumn();
  btnShokoSim->setEnabled(true);
  // RepMei and RepZeimu need detail rows, so their buttons follow the row count.
  for (QPushButton* b : {btnRepMei, btnPrevMei, btnRepZeimu, btnPrevZeimu}) b->setEnabled(cdsDay->RecordCount() > 0);
  const QFileInfo info(file);
  // Noted for FormActivate, which calculates again only if the file's time differs from this one.
  TradingAge_ = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
  // Shown last, when the page is complete and its buttons work again, since a message box would
  // otherwise hold up the update.
  if (Result_.Stop != TPLStop::None && ShowError) ShowError(PLStopMessage(Result_));
}
