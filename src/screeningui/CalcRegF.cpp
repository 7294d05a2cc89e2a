/*
 * Lets the user load a day or night score file into a 20-line grid, recompute its profits and
 * merge it into a stored table, then evaluate that table under filters. ReadFilters copies the
 * widgets into Scores_, which does the evaluation and reports back through the Show methods, since
 * the dialog is its View. Loading_ silences the edit handlers while code sets values, and
 * MapRunning keeps new evaluations from starting during a map run. The table Cds_ must be open for
 * most actions and is detached from the grid before it is closed.
 */
#include "screeningui/CalcRegF.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/WidgetLink.h"
#include "components/files/Files.h"
#include "components/input/DatTypes.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/settings/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "screeningui/SessionScoreMap.h"
#include "signals/optimiser/OptimiserScore.h"
#include "signals/optimiser/OptimiserSettings.h"
#include "signals/optimiser/ScoreFile.h"
#include "signals/optimiser/SessionScoreTable.h"
#include "widgetbase/FormColors.h"

namespace {

const QColor RegkClInfoBk(255, 255, 225);
// The tint of the column the view is sorted by ($FFDDDD for StdCorr,
// $DDDDFF for the others, as BGR values).
const QColor RegkStdCorrTint(0xDD, 0xDD, 0xFF);
const QColor RegkSortTint(0xFF, 0xDD, 0xDD);

// The position is the radio button id and also the number given to CorrFileName: 0 is day, 1 is
// night. The bytes are read as UTF-8.
const char* const RegCsvCaptions[] = {"Corr日中.csv", "Corr夜間.csv"};
// The position becomes the button id and is stored as Scores_.Range, so the order must match the
// range numbers.
const char* const RegRangeCaptions[] = {"日中 (Session 1, 3, 5,,,)", "夜間 (Session 1, 3, 5,,,)",
                                     "日夜 (Session連続 3, 4, 5,,)", "全Rec"};
// Same order as the five values handed to ShowCorrelations.
const char* const RegCorrCaptions[] = {"Corr", "StdCorr", "Stable", "Profit", "1 / Risk"};

// Returns the pointer with its own type, so a widget can be created, named and assigned in one
// expression.
template <class T>
T* RegNamed(T* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

Currency RegEditCurr(const TKvMaskEdit* edit) {
  return VarAsTypeDef(edit->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

void RegClearChoice(QButtonGroup* group) {
  // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
  // lifted for the loop. setChecked does not emit clicked, so no click handler runs.
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

void RegSetCell(QTableWidget* t, int row, int col, const QString& text) {
  auto* item = t->item(row, col);
  // A cell has no item until something is put in it, and clearContents deletes the items again, so
  // a missing one is created here.
  if (!item) {
    item = new QTableWidgetItem();
    t->setItem(row, col, item);
  }
  item->setText(text);
}

}  // namespace

// The table view: dates and sessions as text, money in "0.00", positive
// Trade cells and the sort column tinted.
class TCalcRegGrid : public TKvDBGrid {
 public:
  // Holds a reference rather than a copy, so a changed sort field shows at the next paint.
  TCalcRegGrid(QWidget* parent, TSessionScores& AScores) : TKvDBGrid(parent), Scores_(AScores) {}

  void DrawColumnCell(QPainter& p, const QRect& rect, int dataCol, int row, TDBGridDrawState state) override {
    // The drawn record is the drawing cursor's, not the table's current one.
    const TField* column = ColumnField(dataCol);
    const TField* field = column && DrawDataSet() ? DrawDataSet()->FindField(column->FieldName()) : nullptr;
    if (!field) {
      TKvDBGrid::DrawColumnCell(p, rect, dataCol, row, state);
      return;
    }
    const QString name = field->FieldName();
    // The later rule wins: the sort tint replaces the Trade tint when the table is sorted by
    // Trade, and a selected cell replaces both with dark blue.
    QColor back = Qt::white;
    if (name.compare(QStringLiteral("Trade"), Qt::CaseInsensitive) == 0 && field->AsCurrency() > Currency(0))
      back = RegkClInfoBk;
    if (!Scores_.SortField.isEmpty() && name.compare(Scores_.SortField, Qt::CaseInsensitive) == 0)
      back = name.compare(QStringLiteral("StdCorr"), Qt::CaseInsensitive) == 0 ? RegkStdCorrTint : RegkSortTint;
    const bool selected = state & gdsSelected;
    p.fillRect(rect, selected ? QColor(Qt::darkBlue) : back);
    p.setPen(selected ? Qt::white : Qt::black);
    QString text;
    Qt::Alignment align = Qt::AlignRight;
    if (name == QLatin1String("Ymd")) {
      text = DateToQDate(field->AsInteger()).toString(QStringLiteral("yyyy/MM/dd"));
      align = Qt::AlignLeft;
    } else if (name == QLatin1String("NiYa")) {
      text = field->AsInteger() == 0 ? QStringLiteral("日") : QStringLiteral("夜");
      align = Qt::AlignHCenter;
    } else if (field->DataType() == TFieldType::ftCurrency) {
      text = ScoreText(field->AsCurrency());
    } else {
      text = field->AsString();
    }
    p.drawText(rect.adjusted(2, 0, -3, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }

 private:
  TSessionScores& Scores_;
};

// The chart may be null. Only the profit update uses it, and that reports the lack of a chart
// instead of running.
TCalcRegF::TCalcRegF(QWidget* parent, TSetProfitChart* AChart) : QDialog(parent), Chart_(AChart) {
  setObjectName(QStringLiteral("CalcRegF"));
  setWindowTitle(QStringLiteral("最適な係数"));
  Scores_.View = this;
  FormCreate();
}

TCalcRegF::~TCalcRegF() {
  // The view link goes first, so that closing the table cannot call back into a dialog being
  // destroyed. The grid then lets go of the table before it closes. Errors are swallowed, as an
  // exception must not leave a destructor.
  Scores_.View = nullptr;
  if (KvDBGrid) KvDBGrid->SetDataSet(nullptr);
  if (Cds_.Active()) {
    // Closed without closeEvent (a test, the program's end): keep the table.
    try {
      Cds_.SetFiltered(false);
      Cds_.Close();
    } catch (...) {
    }
  }
}

void TCalcRegF::FormCreate() {
  // Held until the end of the method: otherwise setting the edits below could write back settings
  // and start an evaluation before the table is open.
  Loading_ = true;
  auto* main = new QHBoxLayout(this);

  // The score file and its lines.
  auto* left = new QVBoxLayout();
  auto* csvBox = RegNamed(new QGroupBox(QStringLiteral("CSV File"), this), "rdoCsv");
  auto* csvLay = new QHBoxLayout(csvBox);
  rdoCsv = new QButtonGroup(csvBox);
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(RegCsvCaptions[i]), csvBox);
    rdoCsv->addButton(r, i);
    csvLay->addWidget(r);
  }
  left->addWidget(csvBox);
  auto* csvButtons = new QHBoxLayout();
  btnCsvToDb = RegNamed(new QPushButton(QStringLiteral("CsvToDb"), this), "btnCsvToDb");
  btnSetTrade = RegNamed(new QPushButton(QStringLiteral("利益更新と累積"), this), "btnSetTrade");
  csvButtons->addWidget(btnCsvToDb);
  csvButtons->addWidget(btnSetTrade);
  left->addLayout(csvButtons);
  // The 20 rows match the loops in GridLines, rdoCsvClick and btnSetTradeClick, so the number has
  // to change in all of them together.
  Grid = RegNamed(new QTableWidget(20, 2, this), "Grid");
  Grid->setHorizontalHeaderLabels({QStringLiteral("Para"), QStringLiteral("Money")});
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setColumnWidth(0, 380);
  Grid->setColumnWidth(1, 90);
  Grid->verticalHeader()->setDefaultSectionSize(18);
  Grid->setMinimumWidth(520);
  left->addWidget(Grid, 1);
  main->addLayout(left, 3);

  // The choices, filters and results.
  auto* mid = new QVBoxLayout();
  auto* scoreBox = RegNamed(new QGroupBox(QStringLiteral("Score"), this), "pnlScore");
  auto* scoreLay = new QVBoxLayout(scoreBox);
  pnlScore = new QButtonGroup(scoreBox);
  for (int i = 0; i < ScoreKeyCount; ++i) {
    auto* r = new QRadioButton(ScoreKeyLabels().value(i), scoreBox);
    // The button id is the score key itself, from 0 to ScoreKeyCount - 1.
    pnlScore->addButton(r, i);
    scoreLay->addWidget(r);
  }
  mid->addWidget(scoreBox);
  auto* rangeBox = RegNamed(new QGroupBox(QString(), this), "pnlNiYa");
  auto* rangeLay = new QGridLayout(rangeBox);
  pnlNiYa = new QButtonGroup(rangeBox);
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(RegRangeCaptions[i]), rangeBox);
    pnlNiYa->addButton(r, i);
    // Fills a grid of two columns row by row: id 2 lands in row 1, column 0.
    rangeLay->addWidget(r, i / 2, i % 2);
  }
  mid->addWidget(rangeBox);

  auto* filters = new QGridLayout();
  // The check box and edit come in as references to the member pointers, so one call both creates
  // the pair and fills the members.
  auto addFilter = [&](int row, QCheckBox*& chk, const char* chkName, const QString& caption, TKvMaskEdit*& edit,
                       const char* editName, TDatType type) {
    chk = RegNamed(new QCheckBox(caption, this), chkName);
    edit = RegNamed(new TKvMaskEdit(this), editName);
    edit->SetDataType(type);
    if (type == dtCurrency) edit->SetDispMask(QStringLiteral("0.00"));
    edit->setFixedWidth(70);
    filters->addWidget(chk, row, 0);
    filters->addWidget(edit, row, 1);
  };
  addFilter(0, chkSess, "chkSess", QStringLiteral("Session数"), SessE, "SessE", dtInteger);
  addFilter(1, chkCorr, "chkCorr", QStringLiteral("Corr以上"), CorrE, "CorrE", dtCurrency);
  addFilter(2, chkTrade, "chkTrade", QStringLiteral("Trade以上"), TradeE, "TradeE", dtCurrency);
  addFilter(3, chkRisk, "chkRisk", QStringLiteral("Risk以下"), RiskE, "RiskE", dtCurrency);
  mid->addLayout(filters);

  auto* calcButtons = new QHBoxLayout();
  btnCalc = RegNamed(new QPushButton(QStringLiteral("手法計算"), this), "btnCalc");
  btnCalc2 = RegNamed(new QPushButton(QStringLiteral("Trade・Risk 計算"), this), "btnCalc2");
  calcButtons->addWidget(btnCalc);
  calcButtons->addWidget(btnCalc2);
  mid->addLayout(calcButtons);

  kvgRet = RegNamed(new QTableWidget(6, 2, this), "kvgRet");
  kvgCorr = RegNamed(new QTableWidget(6, 2, this), "kvgCorr");
  for (QTableWidget* t : {kvgRet, kvgCorr}) {
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->setDefaultSectionSize(18);
    // Six rows of 18 pixels and 4 for the frame, 112 in all, so no scroll bar is needed.
    t->setFixedHeight(6 * 18 + 4);
    t->setColumnWidth(0, 70);
    t->setColumnWidth(1, 140);
  }
  RegSetCell(kvgRet, 0, 0, QStringLiteral("Score"));
  RegSetCell(kvgRet, 0, 1, QStringLiteral("Score-Trade標準偏差"));
  // Row 0 holds the headings, so key k sits in row k + 1. ShowKeyError and ShowBestKey rely on the
  // same shift.
  for (int k = 0; k < ScoreKeyCount; ++k) RegSetCell(kvgRet, k + 1, 0, QString::number(k));
  RegSetCell(kvgCorr, 0, 0, QStringLiteral("Trade"));
  RegSetCell(kvgCorr, 0, 1, QStringLiteral("相関"));
  for (int i = 0; i < 5; ++i) RegSetCell(kvgCorr, i + 1, 0, QString::fromUtf8(RegCorrCaptions[i]));
  mid->addWidget(kvgRet);
  mid->addWidget(kvgCorr);
  Sum10L = RegNamed(new QLabel(this), "Sum10L");
  Sum5L = RegNamed(new QLabel(this), "Sum5L");
  RecL = RegNamed(new QLabel(this), "RecL");
  mid->addWidget(Sum10L);
  mid->addWidget(Sum5L);
  mid->addWidget(RecL);
  mid->addStretch(1);
  auto* endButtons = new QHBoxLayout();
  btnSave = RegNamed(new QPushButton(QStringLiteral("Trade.csv"), this), "btnSave");
  btnClose = RegNamed(new QPushButton(QStringLiteral("閉じる"), this), "btnClose");
  endButtons->addWidget(btnSave);
  endButtons->addWidget(btnClose);
  mid->addLayout(endButtons);
  main->addLayout(mid, 0);

  // The table and the map.
  auto* right = new QVBoxLayout();
  KvDBGrid = RegNamed(new TCalcRegGrid(this, Scores_), "KvDBGrid");
  KvDBGrid->SetBrowseMode();
  {
    std::vector<TDBColumn> cols;
    // The field names must be those of the table, since DrawColumnCell looks the field up by name
    // and formats by it. Risk is shown under the title 1 / Risk.
    const struct {
      const char* Field;
      const char* Title;
      int Width;
    } defs[] = {{"Ymd", "日付", 76},     {"NiYa", "日夜", 34},   {"No", "No", 28},          {"Corr", "Corr", 52},
                {"StdCorr", "StdCorr", 52}, {"Stable", "Stable", 52}, {"Profit", "Profit", 52}, {"Risk", "1 / Risk", 52},
                {"Score", "Score", 52},   {"Trade", "Trade", 52}, {"Index1", "Index1", 52},  {"NewScore", "NewScore", 60}};
    for (const auto& d : defs) {
      TDBColumn c;
      c.FieldName = QLatin1String(d.Field);
      c.Title = QString::fromUtf8(d.Title);
      c.Width = d.Width;
      c.ReadOnly = true;
      cols.push_back(c);
    }
    KvDBGrid->SetColumns(cols);
  }
  pntGraph = RegNamed(new TScoreMapView(this), "pntGraph");
  pntGraph->setMinimumSize(260, 240);
  // The view fetches the picture through this callback, so MapChanged has only to ask for a
  // repaint.
  pntGraph->Picture = [this] { return MapPicture(); };
  right->addWidget(KvDBGrid, 1);
  right->addWidget(pntGraph);
  main->addLayout(right, 4);
  resize(1400, 760);

  // The reactions.
  connect(rdoCsv, &QButtonGroup::idClicked, this, [this](int id) { rdoCsvClick(id); });
  connect(btnCsvToDb, &QPushButton::clicked, this, [this] { btnCsvToDbClick(); });
  connect(btnSetTrade, &QPushButton::clicked, this, [this] { btnSetTradeClick(); });
  connect(btnCalc, &QPushButton::clicked, this, [this] {
    ReadFilters();
    Guarded([this] { btnCalcClick(); });
  });
  connect(btnCalc2, &QPushButton::clicked, this, [this] { btnCalc2Click(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  connect(pnlScore, &QButtonGroup::idClicked, this, [this](int id) { pnlScoreRadioClick(id); });
  connect(pnlNiYa, &QButtonGroup::idClicked, this, [this](int id) { pnlNiYaRadioClick(id); });
  for (QCheckBox* c : {chkSess, chkCorr, chkTrade, chkRisk})
    connect(c, &QCheckBox::clicked, this, [this] { chkTradeClick(); });
  // Unlike the other three edits, the session count is not written to a setting.
  SessE->OnAfterModify = [this](TKvMaskEdit&) {
    if (!Loading_) chkTradeClick();
  };
  CorrE->OnAfterModify = [this](TKvMaskEdit& e) {
    if (Loading_) return;
    CalcCorr = RegEditCurr(&e);
    chkTradeClick();
  };
  // Builds one handler per setting. The setting is captured by reference, so it must outlive the
  // edit. During a map run the new value is still stored, but the evaluation is skipped.
  auto threshold = [this](Currency& setting) {
    return [this, &setting](TKvMaskEdit& e) {
      if (Loading_) return;
      setting = RegEditCurr(&e);
      if (Scores_.MapRunning) return;
      ReadFilters();
      Guarded([this] { Scores_.ThresholdChanged(); });
    };
  };
  TradeE->OnAfterModify = threshold(CalcProfit);
  RiskE->OnAfterModify = threshold(CalcRisk);
  connect(KvDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    const TField* field = KvDBGrid->ColumnField(section);
    Guarded([&] {
      // A section without a field passes an empty name. The grid is synced afterwards because
      // sorting can change which record each row shows.
      Scores_.TitleClick(field ? field->FieldName() : QString());
      KvDBGrid->SyncFromDataSet();
      KvDBGrid->viewport()->update();
    });
  });

  // The opening state.
  ApplyFormColors(this, 0);
  // From noon on the day file (0) is opened, before noon the night file (1).
  const int csv = QTime::currentTime() >= QTime(12, 0) ? 0 : 1;
  rdoCsvClick(csv);
  chkSess->setChecked(true);
  SessE->SetValue(20);
  CorrE->SetValue(VarFromCurrency(CalcCorr));
  TradeE->SetValue(VarFromCurrency(CalcProfit));
  RiskE->SetValue(VarFromCurrency(CalcRisk));
  // The handlers are still muted, so the values just set have to be copied into Scores_ by hand.
  ReadFilters();
  // A table that cannot be opened does not stop the dialog: Cds_ stays inactive, and the actions
  // that need it return early.
  try {
    OpenCalcTable(Cds_, CalcDbFileName());
    KvDBGrid->SetDataSet(&Cds_);
    ShowRecordCount(Cds_.RecordCount());
  } catch (const std::exception& e) {
    ErrorMsg(QStringLiteral("%1 を開けません。\n%2").arg(CalcDbFileName(), QString::fromUtf8(e.what())), this);
  }
  Loading_ = false;
}

// Exceptions must not escape into Qt's event loop, so a standard one ends here as a message. Steps
// run this way return normally to the handler.
void TCalcRegF::Guarded(const std::function<void()>& AStep) {
  try {
    AStep();
  } catch (const std::exception& e) {
    ErrorMsg(QString::fromUtf8(e.what()), this);
  }
}

void TCalcRegF::ReadFilters() {
  Scores_.UseSessions = chkSess->isChecked();
  // Cut to a whole number and raised to at least 1: 0 or -3 becomes 1.
  Scores_.Sessions = std::max(1, int(RegEditCurr(SessE).Trunc()));
  Scores_.UseCorr = chkCorr->isChecked();
  Scores_.UseTrade = chkTrade->isChecked();
  Scores_.UseRisk = chkRisk->isChecked();
  Scores_.CorrE = RegEditCurr(CorrE);
  Scores_.TradeE = RegEditCurr(TradeE);
  Scores_.RiskE = RegEditCurr(RiskE);
}

void TCalcRegF::ShowFilters() {
  // The earlier state is restored rather than set to false, so a call made during loading does not
  // switch the handlers on too soon. SessE is not written back here.
  const bool loading = Loading_;
  Loading_ = true;
  chkSess->setChecked(Scores_.UseSessions);
  chkCorr->setChecked(Scores_.UseCorr);
  chkTrade->setChecked(Scores_.UseTrade);
  chkRisk->setChecked(Scores_.UseRisk);
  CorrE->SetValue(VarFromCurrency(Scores_.CorrE));
  TradeE->SetValue(VarFromCurrency(Scores_.TradeE));
  RiskE->SetValue(VarFromCurrency(Scores_.RiskE));
  Loading_ = loading;
}

TScoreRows TCalcRegF::GridLines() const {
  TScoreRows rows;
  // Lines are numbered from 1: grid row 0 goes to rows[1], and rows[0] stays empty. A row without
  // an item also stays empty.
  for (int k = 1; k <= 20; ++k)
    if (const QTableWidgetItem* item = Grid->item(k - 1, 0)) rows[size_t(k)] = item->text();
  return rows;
}

// ARow counts from 1, as in GridLines.
void TCalcRegF::SetGridLine(int ARow, const QString& ALine) { RegSetCell(Grid, ARow - 1, 0, ALine); }

void TCalcRegF::rdoCsvClick(int AIndex) {
  if (QAbstractButton* b = rdoCsv->button(AIndex)) b->setChecked(true);
  const QString file = CorrFileName(AIndex);
  QFile f(file);
  if (!QFileInfo::exists(file) || !f.open(QIODevice::ReadOnly)) return;
  // The pair \r\n comes first in the pattern, so a Windows line end splits once rather than twice.
  const QStringList lines = FromSjis(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  Grid->clearContents();
  int row = 1;
  // Starts at 1 to skip the heading. Blank lines take no grid row, and reading stops after 20
  // filled rows.
  for (qsizetype k = 1; k < lines.size() && row <= 20; ++k) {
    if (lines[k].trimmed().isEmpty()) continue;
    SetGridLine(row++, lines[k]);
  }
  // The earlier score choice does not belong to the new lines, so both the buttons and the key are
  // reset.
  RegClearChoice(pnlScore);
  Scores_.Key = -1;
}

// Returns the number of merged lines, or -1 when the table is closed or the backup, merge or save
// fails. btnSetTradeClick relies on this to decide whether to report success.
int TCalcRegF::btnCsvToDbClick() {
  RegClearChoice(pnlScore);
  RegClearChoice(pnlNiYa);
  Scores_.Key = -1;
  Scores_.Range = srNone;
  if (!Cds_.Active()) return -1;
  const QString file = CalcDbFileName();
  QString error;
  // The copy is made before the table is touched, and without it nothing is merged.
  if (!BackupCalcTable(file, &error)) {
    ErrorMsg(QStringLiteral("%1 の控えを作れません。表は変えていません。\n%2").arg(BakFileName(file), error), this);
    return -1;
  }
  const TScoreRows rows = GridLines();
  int count = 0;
  try {
    // Slot 0 is unused, so the list starts at the second element.
    count = MergeScoreLines(Cds_, QStringList(rows.begin() + 1, rows.end()));
    Cds_.SaveToFile(file);
  } catch (const std::exception& e) {
    ErrorMsg(QStringLiteral("%1 を保存できません。\n%2").arg(file, QString::fromUtf8(e.what())), this);
    return -1;
  }
  Cds_.First();
  KvDBGrid->SetDataSet(&Cds_);
  ShowRecordCount(Cds_.RecordCount());
  return count;
}

// The order matters: confirm, back up the file, compute, show the results in the grid, write the
// file, then merge. The merge reads the grid, so the new lines must be in it by then.
void TCalcRegF::btnSetTradeClick() {
  const int index = rdoCsv->checkedId();
  if (index < 0) return;
  if (!AskYesNoDefNo(QStringLiteral("*** %1 ***\nこのファイルを対象に「利益更新」しますか？")
                         .arg(QString::fromUtf8(RegCsvCaptions[index])),
                     this))
    return;
  if (!Chart_) {
    ErrorMsg(QStringLiteral("利益を計算するチャートがありません。"), this);
    return;
  }
  const QString file = CorrFileName(index);
  QString error;
  if (QFileInfo::exists(file) && !CopyFile_(file, BakFileName(file), false, &error)) {
    ErrorMsg(QStringLiteral("%1 の控えを作れません。ファイルは変えていません。\n%2").arg(BakFileName(file), error), this);
    return;
  }
  // Used when the file is absent or its first line is blank; otherwise the file keeps its own
  // heading.
  QString header = QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade");
  QFile f(file);
  if (f.open(QIODevice::ReadOnly)) {
    const QString first = FromSjis(f.readLine()).trimmed();
    if (!first.isEmpty()) header = first;
  }
  TSetProfitResult result;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      result = UpdateSetProfits(*Chart_, header, GridLines());
    } catch (const std::exception& e) {
      // Qt stacks override cursors, so each exit needs its own restore. Here it comes before the
      // message, which would otherwise show under the wait cursor.
      QApplication::restoreOverrideCursor();
      ErrorMsg(QStringLiteral("利益の計算に失敗しました。\n%1").arg(QString::fromUtf8(e.what())), this);
      return;
    }
    QApplication::restoreOverrideCursor();
  }
  for (int k = 1; k <= 20; ++k) {
    // Rows without a result keep their present text and money.
    if (result.Para[size_t(k)].isEmpty()) continue;
    SetGridLine(k, result.Para[size_t(k)]);
    RegSetCell(Grid, k - 1, 1, ScoreText(result.Money[size_t(k)]));
  }
  if (!WriteFileAtomic(file, ScoreFileBytes(result.Lines), &error)) {
    ErrorMsg(QStringLiteral("%1 を保存できません。\n%2").arg(file, error), this);
    // Stopping here keeps lines that could not be written to the file out of the table.
    return;
  }
  const int count = btnCsvToDbClick();
  // A count of -1 means the merge did not take place, so no success message is shown.
  if (count >= 0) ShowMessage(QStringLiteral("%1 行を利益計算し、累積しました").arg(count));
}

// Runs from its own button and at the end of chkTradeClick. Without a chosen range or an open
// table it does nothing, so callers need not check first.
void TCalcRegF::btnCalc2Click() {
  if (!Scores_.RangeChosen() || !Cds_.Active()) return;
  ReadFilters();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    Scores_.CalcMap();
  } catch (const std::exception& e) {
    QApplication::restoreOverrideCursor();
    ErrorMsg(QString::fromUtf8(e.what()), this);
    return;
  }
  QApplication::restoreOverrideCursor();
  raise();
  activateWindow();
}

void TCalcRegF::btnSaveClick() {
  if (!Cds_.Active()) return;
  QString error;
  if (!WriteTradeCsv(TradeCsvFileName(), TradeCsvLines(Cds_), &error))
    ErrorMsg(QStringLiteral("%1 を保存できません。\n%2").arg(TradeCsvFileName(), error), this);
  // The lines are made from the live table, so the grid is matched to it again, whether or not the
  // write worked.
  KvDBGrid->SyncFromDataSet();
}

void TCalcRegF::pnlScoreRadioClick(int AKey) {
  // The key is not stored here but handed to KeyClicked, so a click ignored during a map run
  // leaves Scores_ unchanged.
  if (Scores_.MapRunning || !Cds_.Active()) return;
  ReadFilters();
  Guarded([&] { Scores_.KeyClicked(AKey); });
}

void TCalcRegF::pnlNiYaRadioClick(int ARange) {
  // Stored before the check in chkTradeClick, so the choice is kept even when no evaluation can
  // run now.
  Scores_.Range = ARange;
  chkTradeClick();
}

// The shared path for filter and range changes: evaluate first, then compute the map. It returns
// early while loading, during a map run or with the table closed.
void TCalcRegF::chkTradeClick() {
  if (Scores_.MapRunning || Loading_ || !Cds_.Active()) return;
  ReadFilters();
  Guarded([this] { Scores_.Evaluate(false); });
  btnCalc2Click();
}

TScoreMapPicture TCalcRegF::MapPicture() {
  TScoreMapPicture pic;
  pic.Map = Scores_.ErrorMap;
  // The limits come straight from the edits rather than from Scores_, so the picture shows what is
  // typed now.
  pic.TradeE = RegEditCurr(TradeE);
  pic.RiskE = RegEditCurr(RiskE);
  pic.RangeChosen = Scores_.RangeChosen();
  pic.Points = Scores_.FirstPoints(3);
  return pic;
}

void TCalcRegF::closeEvent(QCloseEvent* event) {
  // A dialog can get more than one close event, and the settings and table are to be handled once.
  if (!Closed_) {
    Closed_ = true;
    // The grid is detached first so that it does not follow the table while the filter is removed
    // and the table closes.
    KvDBGrid->SetDataSet(nullptr);
    if (Cds_.Active()) {
      try {
        Cds_.SetFiltered(false);
        Cds_.Close();
      } catch (const std::exception& e) {
        // The merged lines were saved when they came in; only the view's
        // sort keys are lost with the table left open.
        ErrorMsg(QStringLiteral("%1 を保存できません。\n%2").arg(CalcDbFileName(), QString::fromUtf8(e.what())), this);
      }
    }
    // A key outside 0 to ScoreKeyCount - 1 is stored as -1, meaning no choice. The callback is
    // optional and runs after the setting is in place.
    CalcKey = Scores_.Key >= 0 && Scores_.Key < ScoreKeyCount ? Scores_.Key : -1;
    if (OnSettingsStored) OnSettingsStored();
  }
  QDialog::closeEvent(event);
}

// ---- what the evaluation shows

void TCalcRegF::Beep() { WidgetLink().Beep(); }

// Lets the evaluation take the grid off the table and put it back, so the grid need not follow
// each record move.
void TCalcRegF::SetGridAttached(bool attached) {
  KvDBGrid->SetDataSet(attached ? &Cds_ : nullptr);
}

void TCalcRegF::ShowKeyError(int key, Currency value) { RegSetCell(kvgRet, key + 1, 1, ScoreText(value)); }

void TCalcRegF::ShowBestKey(int key) {
  // All key rows are repainted, so the previous highlight disappears; a key that matches no row
  // clears them all. Cells without an item yet are skipped.
  for (int k = 0; k < ScoreKeyCount; ++k)
    for (int c = 0; c < 2; ++c)
      if (QTableWidgetItem* item = kvgRet->item(k + 1, c)) item->setBackground(k == key ? RegkClInfoBk : QColor(Qt::white));
}

void TCalcRegF::ShowCorrelations(const std::array<Currency, 5>& values) {
  // Values fill rows 1 to 5 beneath the heading row, beside the captions set in FormCreate.
  for (int i = 0; i < 5; ++i) RegSetCell(kvgCorr, i + 1, 1, ScoreText(values[size_t(i)]));
}

// Checking the button this way does not emit idClicked, so the evaluation can show its key without
// starting another one.
void TCalcRegF::ShowScoreKey(int key) {
  if (key < 0 || key >= ScoreKeyCount)
    RegClearChoice(pnlScore);
  else
    pnlScore->button(key)->setChecked(true);
}

void TCalcRegF::ShowSummary(const QString& sum10, const QString& sum5) {
  Sum10L->setText(sum10);
  Sum5L->setText(sum5);
}

void TCalcRegF::ShowRecordCount(int count) {
  // The count is grouped by thousands: 12345 shows as 12,345 Rec.
  RecL->setText(FormatFloat(QStringLiteral(",0"), count) + QStringLiteral(" Rec"));
  if (KvDBGrid->DataSet()) KvDBGrid->SyncFromDataSet();
}

// update only schedules a paint, so several calls in a row can end in one redraw.
void TCalcRegF::MapChanged() { pntGraph->update(); }
