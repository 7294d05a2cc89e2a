/*
 * Builds two printed profit statements on the band report. For the calculation statement,
 * FillPLMeiDataSet turns the detail rows into a sorted data set; the detail band adds what it
 * prints to running sums, the stock and account footers show and clear theirs, and the summary
 * shows the grand total. The footers depend on the sort order, because a group ends where its key
 * changes. The monthly statement reads no data set: SetMonths hands over its rows before the run,
 * and OnNeedData fills the grid and the totals row by row. Both clear their sums in BeforeReport,
 * so a report object can run again.
 */
#include "trading/RepPL.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "platform/ClientDataSet.h"

namespace {

const QString PLRepYenMask = QStringLiteral(",#;; ");
const QString PLRepLocalMask = QStringLiteral(",0.00##;; ");
// The index of a field here is also its index in the sum arrays and its footer column less 2; the
// test for i == 3 in the footers means Rieki.
const char* const PLRepSumFields[4] = {"Joto", "Syutoku", "JtTesu", "Rieki"};

// Rounds half away from zero, so 0.5 counts as 1 and 0.4 as 0, both for the profit test and for
// the sums in whole yen.
int64_t PLRepWhole(Currency v) { return std::llround(v.ToDouble()); }

void PLRepCell(TQRCell& c, const QString& field, Qt::Alignment align, const QString& mask = {},
               const QString& same = {}) {
  c.DataField = field;
  c.Alignment = align;
  c.Mask = mask;
  c.SameText = same;
}

std::unique_ptr<TKvQRColumns> PLRepRow(const QString& name, const std::vector<int>& widths) {
  auto c = std::make_unique<TKvQRColumns>(name, static_cast<int>(widths.size()));
  for (size_t i = 0; i < widths.size(); ++i) c->Columns[i].Width = widths[i];
  c->AlignClient = true;
  c->RowDoublePen = QPen(Qt::black, 1, Qt::DotLine);
  return c;
}

// A footer row: a caption cell, a currency cell and the four sums bound to
// the sum fields (their texts set before the band prints).
std::unique_ptr<TKvQRColumns> PLRepFooter(const QString& name, std::vector<int> widths) {
  auto c = PLRepRow(name, widths);
  c->Columns[0].SetRowCollect(TQRRowCollect::rcCollect);
  c->Columns[1].Ra.Alignment = c->Columns[1].Rb.Alignment = Qt::AlignHCenter;
  for (int i = 0; i < 4; ++i) {
    TQRColumn& col = c->Columns[static_cast<size_t>(i + 2)];
    PLRepCell(col.Ra, PLRepSumFields[i], Qt::AlignRight);
    PLRepCell(col.Rb, QString(PLRepSumFields[i]) + "_", Qt::AlignRight);
  }
  return c;
}

void PLRepSetRows(TKvQRColumns& c, TQRBand& band, bool twoLine) {
  c.SetRowSplit(twoLine ? rsDouble : rsSingle);
  c.SetHeight(twoLine ? 57 : 38);
  // Read after the split and the height are set, so that a one-line account following a two-line
  // one shrinks the band again.
  band.Height = c.DesignHeight();
}

}  // namespace

// ------------------------------------------------------------ the statement's rows

void FillPLMeiDataSet(const TPLResult& r, const TPLMeiNames& names, bool profitOnly, TClientDataSet& out) {
  out.Close();
  out.FieldDefs().Clear();
  for (const char* n : {"Kz", "Cd", "CdNam", "TrNam"}) out.FieldDefs().Add(n, TFieldType::ftMemo);
  for (const char* n : {"Yt", "Dt", "Den", "Gyo", "Su"}) out.FieldDefs().Add(n, TFieldType::ftInteger);
  for (const char* n :
       {"Ks", "Ta", "Joto", "Syutoku", "JtTesu", "Rieki", "Ta_", "Joto_", "Syutoku_", "JtTesu_", "Rieki_"})
    out.FieldDefs().Add(n, TFieldType::ftCurrency);
  out.FieldDefs().Add("Tr", TFieldType::ftMemo);
  out.CreateDataSet();
  // A pair is printed when any of its rows in the period made a profit or a
  // loss, whichever month it fell in and whatever account the other rows of
  // the stock are in.
  QSet<QString> withProfit;
  // This pass ends before rows are chosen, as a row may come ahead of the one that made the
  // profit. The separator keeps keys apart: without it account "1" with stock "23" and account
  // "12" with stock "3" would be one pair. A row with 0.4 yen rounds to 0 and does not qualify its
  // pair.
  for (const TPLDayRow& d : r.Day)
    if (PLRepWhole(d.Rieki) != 0) withProfit.insert(d.Kz + QChar(1) + d.Cd);
  std::vector<const TPLDayRow*> rows;
  for (const TPLDayRow& d : r.Day)
    if (!profitOnly || withProfit.contains(d.Kz + QChar(1) + d.Cd)) rows.push_back(&d);
  // Sorting pointers leaves R as it is. Rows of one account and stock come to lie together, which
  // the group footers need, and carry rows with Dt 0 come ahead of the dated ones. Rows equal in
  // all six keys keep their order in R.
  std::stable_sort(rows.begin(), rows.end(), [](const TPLDayRow* a, const TPLDayRow* b) {
    return std::tie(a->Kz, a->Cd, a->Dt, a->Den, a->Gyo, a->Tr) < std::tie(b->Kz, b->Cd, b->Dt, b->Den, b->Gyo, b->Tr);
  });
  auto o = [&out](const char* name) { return out.FieldByName(QLatin1String(name)); };
  for (const TPLDayRow* d : rows) {
    out.Append();
    o("Kz")->SetAsString(d->Kz);
    o("Cd")->SetAsString(d->Cd);
    o("CdNam")->SetAsString(names.CdNam ? names.CdNam(d->Cd) : QString());
    o("TrNam")->SetAsString(names.TrNam ? names.TrNam(d->Tr) : QString(d->Tr));
    o("Tr")->SetAsString(QString(d->Tr));
    o("Yt")->SetAsInteger(d->Yt);
    o("Dt")->SetAsInteger(d->Dt);
    o("Den")->SetAsInteger(d->Den);
    o("Gyo")->SetAsInteger(d->Gyo);
    o("Su")->SetAsInteger(d->Su);
    o("Ks")->SetAsCurrency(d->Ks);
    o("Ta")->SetAsCurrency(d->Ta);
    o("Joto")->SetAsCurrency(d->Joto);
    o("Syutoku")->SetAsCurrency(d->Syutoku);
    o("JtTesu")->SetAsCurrency(d->JtTesu);
    o("Rieki")->SetAsCurrency(d->Rieki);
    o("Ta_")->SetAsCurrency(d->Ta_);
    o("Joto_")->SetAsCurrency(d->Joto_);
    o("Syutoku_")->SetAsCurrency(d->Syutoku_);
    o("JtTesu_")->SetAsCurrency(d->JtTesu_);
    o("Rieki_")->SetAsCurrency(d->Rieki_);
    out.Post();
  }
  out.First();
}

// ------------------------------------------------------------ calculation statement

TRepPLMeiF::TRepPLMeiF(TPLMeiNames names) : Names(std::move(names)) {
  // The title and the grid share these widths so that their columns line up. The footers use sums
  // of them: 50 + 90 + 65 + 45 = 250 for the caption, 60 + 60 = 120 for the currency, then the
  // four amounts. A width changed here must be carried into the footers.
  const std::vector<int> widths = {50, 90, 65, 45, 60, 60, 80, 80, 70, 80};
  auto title = PLRepRow(QStringLiteral("qrcTitle"), widths);
  const char* caps[10] = {"コード",   "銘　　柄",    "約 定 日",    "取引",        "約定数量",
                          "約定単価", "(1)譲渡収入", "(4)取 得 費", "(5)譲渡手数", "(9)確定利益"};
  for (int i = 0; i < 10; ++i) {
    TQRCell& c = title->Columns[static_cast<size_t>(i)].Ra;
    c.Text = QString::fromUtf8(caps[i]);
    c.Alignment = Qt::AlignHCenter;
    c.Brush = QBrush(QColor(224, 224, 224));
  }
  title->SetHeight(38);

  auto grid = PLRepRow(QStringLiteral("qrcGrid"), widths);
  auto& g = grid->Columns;
  const QString ditto = QStringLiteral("〃");
  PLRepCell(g[0].Ra, "Cd", Qt::AlignHCenter, {}, ditto);
  PLRepCell(g[1].Ra, "CdNam", Qt::AlignLeft, {}, ditto);
  PLRepCell(g[2].Ra, "Dt", Qt::AlignHCenter, "yy/mm/dd", ditto);
  for (int i = 0; i < 3; ++i) g[static_cast<size_t>(i)].SetRowCollect(TQRRowCollect::rcCollect);
  PLRepCell(g[3].Ra, "TrNam", Qt::AlignHCenter, {}, ditto);
  g[3].Rb.Text = QStringLiteral("為替");
  g[3].Rb.Alignment = Qt::AlignHCenter;
  PLRepCell(g[4].Ra, "Su", Qt::AlignRight, ",#");
  PLRepCell(g[4].Rb, "Ks", Qt::AlignRight, PLRepLocalMask);
  const char* yen[5] = {"Ta", "Joto", "Syutoku", "JtTesu", "Rieki"};
  for (int i = 0; i < 5; ++i) {
    PLRepCell(g[static_cast<size_t>(i + 5)].Ra, yen[i], Qt::AlignRight, PLRepYenMask);
    PLRepCell(g[static_cast<size_t>(i + 5)].Rb, QString(yen[i]) + "_", Qt::AlignRight, PLRepLocalMask);
  }
  // A carry row has Dt 0, which is no trade date, so its upper date cell prints a carried-forward
  // text in place of the formatted value.
  grid->OnPrint = [this](TKvQRColumns&, int col, bool ra, QString& value) {
    if (col == 2 && ra && DataSet->FieldByName(QStringLiteral("Dt"))->AsInteger() == 0)
      value = QStringLiteral("前期繰越");
  };
  qrcTitle = qrbColumnHeader.Add(std::move(title));
  qrbColumnHeader.Height = 38;
  qrcGrid = qrbDetail.Add(std::move(grid));
  // Foreign rows print their local-currency line below.
  qrbDetail.BeforePrint = [this](TQRBand& band, bool&) {
    const bool two = DataSet->FieldByName(QStringLiteral("Yt"))->AsInteger() != 0;
    qrcGrid->SetRowSplit(two ? rsDouble : rsSingle);
    band.Height = qrcGrid->DesignHeight();
  };
  qrbDetail.AfterPrint = [this](TQRBand&, bool printed) {
    // Sums grow after a row has printed, so a skipped row does not count.
    if (!printed) return;
    auto f = [this](const QString& n) { return DataSet->FieldByName(n)->AsCurrency(); };
    for (int i = 0; i < 4; ++i) {
      const Currency v = f(PLRepSumFields[i]);
      // The stock and grand totals add yen rounded per row, the account total adds the exact
      // amounts: two rows of 0.5 make 2 in CdSum and 1 in KzSum. Local amounts are summed
      // unrounded and have no grand total.
      CdSum[i] += PLRepWhole(v);
      AllSum[i] += PLRepWhole(v);
      KzSum[i] += v;
      CdSum_[i] += f(QString(PLRepSumFields[i]) + "_");
      KzSum_[i] += f(QString(PLRepSumFields[i]) + "_");
    }
  };

  auto cdBand = std::make_unique<TQRBand>(QStringLiteral("qrbCdFooter"), 38);
  cdBand->GroupField = QStringLiteral("Cd");
  qrcCd = cdBand->Add(PLRepFooter(QStringLiteral("qrcCd"), {250, 120, 80, 80, 70, 80}));
  qrcCd->Columns[0].Ra.Text = QStringLiteral("銘 柄 計");
  qrcCd->Columns[0].Ra.Alignment = Qt::AlignHCenter;
  cdBand->BeforePrint = [this](TQRBand& band, bool&) {
    // Yt and Kz come from the current row, so the data set must still stand on a row of the group
    // that is closing.
    const bool two = DataSet->FieldByName(QStringLiteral("Yt"))->AsInteger() != 0;
    PLRepSetRows(*qrcCd, band, two);
    const QString kz = DataSet->FieldByName(QStringLiteral("Kz"))->AsString();
    qrcCd->Columns[1].Ra.Text = two ? QStringLiteral("円") : QString();
    qrcCd->Columns[1].Rb.Text = two && Names.KzTk ? Names.KzTk(kz) : QString();
    for (int i = 0; i < 4; ++i) {
      // The profit has its own mask with 0 in the zero part, so a stock that breaks even prints 0
      // where the other columns stay blank.
      qrcCd->SetColumnText(PLRepSumFields[i], FormatFloat(i == 3 ? ",#;;0" : PLRepYenMask, CdSum[i]));
      qrcCd->SetColumnText(QString(PLRepSumFields[i]) + "_",
                           two ? FormatCurr(i == 3 ? ",0.00##;;0" : PLRepLocalMask, CdSum_[i]) : QString());
    }
  };
  cdBand->AfterPrint = [this](TQRBand&, bool) {
    // The sums start again for the next stock. Resetting the repeated texts makes its first row
    // print in full, even where the date equals that of the row before.
    std::fill(std::begin(CdSum), std::end(CdSum), 0);
    std::fill(std::begin(CdSum_), std::end(CdSum_), Currency());
    qrcGrid->ResetSameText();
  };

  auto kzBand = std::make_unique<TQRBand>(QStringLiteral("qrbKzFooter"), 38);
  kzBand->GroupField = QStringLiteral("Kz");
  qrcKz = kzBand->Add(PLRepFooter(QStringLiteral("qrcKz"), {250, 120, 80, 80, 70, 80}));
  kzBand->BeforePrint = [this](TQRBand& band, bool&) {
    const bool two = DataSet->FieldByName(QStringLiteral("Yt"))->AsInteger() != 0;
    PLRepSetRows(*qrcKz, band, two);
    const QString kz = DataSet->FieldByName(QStringLiteral("Kz"))->AsString();
    qrcKz->Columns[0].Ra.Text = (Names.KzNam ? Names.KzNam(kz) : kz) + QStringLiteral("　口 座 計");
    qrcKz->Columns[1].Ra.Text = two ? QStringLiteral("円") : QString();
    qrcKz->Columns[1].Rb.Text = two && Names.KzTk ? Names.KzTk(kz) : QString();
    for (int i = 0; i < 4; ++i) {
      qrcKz->SetColumnText(PLRepSumFields[i], FormatCurr(i == 3 ? ",#;;0" : PLRepYenMask, KzSum[i]));
      qrcKz->SetColumnText(QString(PLRepSumFields[i]) + "_",
                           two ? FormatCurr(i == 3 ? ",0.00##;;0" : PLRepLocalMask, KzSum_[i]) : QString());
    }
  };
  // Each account starts on a new page.
  kzBand->AfterPrint = [this](TQRBand&, bool) {
    // Cleared here and not at a page start, since an account may run over several pages.
    std::fill(std::begin(KzSum), std::end(KzSum), Currency());
    std::fill(std::begin(KzSum_), std::end(KzSum_), Currency());
    NewPage();
  };
  GroupFooters.push_back(std::move(cdBand));
  GroupFooters.push_back(std::move(kzBand));

  qrcSum = qrbSummary.Add(PLRepFooter(QStringLiteral("qrcSum"), {250, 120, 80, 80, 70, 80}));
  qrcSum->Columns[0].Ra.Text = QStringLiteral("総 合 計");
  qrcSum->Columns[0].Ra.Alignment = Qt::AlignHCenter;
  qrcSum->SetHeight(38);
  qrbSummary.Enabled = true;
  qrbSummary.BeforePrint = [this](TQRBand&, bool& print) {
    // PrintedKz is counted by the page header below, so the grand total relies on the page break
    // after each account: with one account it is 1 and the band is left out.
    print = PrintedKz > 1;
    for (int i = 0; i < 4; ++i) qrcSum->SetColumnText(PLRepSumFields[i], FormatFloat(PLRepYenMask, AllSum[i]));
  };
  // The page header names the account of the row the page starts with.
  qrbPageHeader.BeforePrint = [this](TQRBand&, bool&) {
    if (!DataSet || DataSet->Eof()) return;
    const QString kz = DataSet->FieldByName(QStringLiteral("Kz"))->AsString();
    const QString nam = Names.KzNam ? Names.KzNam(kz) : kz;
    HedL->Caption = nam;
    // A page that continues the same name does not count again, so three pages of one account add
    // 1.
    if (nam != LastKzNam) {
      LastKzNam = nam;
      ++PrintedKz;
    }
  };
  OnEndPage = [this](TRepF&) { qrcGrid->ResetSameText(); };
}

void TRepPLMeiF::BeforeReport() {
  // Emptying the last name makes the first page of a new run count its account, and clearing the
  // sums keeps an earlier run's totals out.
  LastKzNam.clear();
  PrintedKz = 0;
  std::fill(std::begin(CdSum), std::end(CdSum), 0);
  std::fill(std::begin(AllSum), std::end(AllSum), 0);
  for (int i = 0; i < 4; ++i) CdSum_[i] = KzSum[i] = KzSum_[i] = Currency();
}

QString PLRepPeriod(int start, int end) {
  return FormatDateTime(QStringLiteral("yyyy/m/d ～ "), start) + FormatDateTime(QStringLiteral("yyyy/m/d"), end);
}

// ------------------------------------------------------------ monthly summary

TRepPLZeimuF::TRepPLZeimuF() {
  auto title = PLRepRow(QStringLiteral("qrcTitle"), {100, 145, 145, 145, 145});
  const char* caps[5] = {"年　月", "(1)譲渡収入...手数なし", "(4)取 得 費", "(5)譲渡手数", "(9)確定利益"};
  for (int i = 0; i < 5; ++i) {
    TQRCell& c = title->Columns[static_cast<size_t>(i)].Ra;
    c.Text = QString::fromUtf8(caps[i]);
    c.Alignment = Qt::AlignHCenter;
    c.Brush = QBrush(QColor(224, 224, 224));
  }
  title->SetHeight(38);
  qrcTitle = qrbColumnHeader.Add(std::move(title));
  qrbColumnHeader.Height = 38;

  auto grid = PLRepRow(QStringLiteral("qrcGrid"), {100, 145, 145, 145, 145});
  grid->ParentDataSet = false;
  PLRepCell(grid->Columns[0].Ra, "Ym", Qt::AlignHCenter);
  // Static, because the callback below uses the array after the constructor has returned. The
  // first amount is JotoA, not Joto, which has the sale fee taken off; the sum row shows the total
  // of JotoA under the field name Joto.
  static const char* const fields[4] = {"JotoA", "Syutoku", "JtTesu", "Rieki"};
  for (int i = 0; i < 4; ++i) {
    PLRepCell(grid->Columns[static_cast<size_t>(i + 1)].Ra, fields[i], Qt::AlignRight);
    PLRepCell(grid->Columns[static_cast<size_t>(i + 1)].Rb, QString(fields[i]) + "_", Qt::AlignRight);
  }
  qrcGrid = qrbDetail.Add(std::move(grid));
  // The currency column starts with no width; BeforeReport splits the caption's 100 into 60 and 40
  // when two lines print.
  qrcSum = qrbSummary.Add(PLRepFooter(QStringLiteral("qrcSum"), {100, 0, 145, 145, 145, 145}));
  qrcSum->Columns[0].Ra.Text = QStringLiteral("口 座 計");
  qrcSum->Columns[0].Ra.Alignment = Qt::AlignHCenter;
  qrcSum->Columns[1].Ra.DataField = QStringLiteral("KzTk");
  qrcSum->Columns[1].Rb.DataField = QStringLiteral("KzTk_");
  qrbSummary.Enabled = true;

  // Rows 1..12 of the tax grid, asked for one by one.
  OnNeedData = [this](TRepF&, bool& more, int call) {
    // With 14 rows the limit is 13: call 12 still gives a row, call 13 ends the report and so
    // keeps row 13 out of the sums.
    more = call < static_cast<int>(Rows.size()) - 1;
    if (!more) return;
    const TPLZeimuRow& z = Rows[static_cast<size_t>(call)];
    qrcGrid->SetColumnText(QStringLiteral("Ym"), z.Ym);
    const Currency yen[4] = {z.JotoA, z.Syutoku, z.JtTesu, z.Rieki};
    const Currency local[4] = {z.JotoA_, z.Syutoku_, z.JtTesu_, z.Rieki_};
    for (int i = 0; i < 4; ++i) {
      qrcGrid->SetColumnText(fields[i], FormatCurr(PLRepYenMask, yen[i]));
      qrcGrid->SetColumnText(QString(fields[i]) + "_", TwoLine ? FormatCurr(PLRepLocalMask, local[i]) : QString());
      Sum[i] += yen[i];
      Sum_[i] += local[i];
    }
  };
  qrbSummary.BeforePrint = [this](TQRBand&, bool&) {
    // Uses the sums that the row callback built. A zero total is blank in all four columns here,
    // the profit included, unlike in the stock and account footers.
    qrcSum->SetColumnText(QStringLiteral("KzTk"), TwoLine ? QStringLiteral("円") : QString());
    qrcSum->SetColumnText(QStringLiteral("KzTk_"), TwoLine ? Tk : QString());
    for (int i = 0; i < 4; ++i) {
      qrcSum->SetColumnText(PLRepSumFields[i], FormatCurr(PLRepYenMask, Sum[i]));
      qrcSum->SetColumnText(QString(PLRepSumFields[i]) + "_",
                            TwoLine ? FormatCurr(PLRepLocalMask, Sum_[i]) : QString());
    }
  };
}

void TRepPLZeimuF::SetMonths(const std::array<TPLZeimuRow, 14>& rows, bool twoLine, const QString& tk) {
  // The rows are copied, so the caller's array may change afterwards. Call this before the run, as
  // BeforeReport sizes the bands by TwoLine.
  Rows = rows;
  TwoLine = twoLine;
  Tk = tk;
}

void TRepPLZeimuF::BeforeReport() {
  // Row split and column widths are set per run, because the same object can print a one-line
  // account and then a two-line one.
  for (TKvQRColumns* c : {qrcGrid, qrcSum}) PLRepSetRows(*c, c == qrcGrid ? qrbDetail : qrbSummary, TwoLine);
  qrcSum->Columns[0].Width = TwoLine ? 60 : 100;
  qrcSum->Columns[1].Width = TwoLine ? 40 : 0;
  for (int i = 0; i < 4; ++i) Sum[i] = Sum_[i] = Currency();
}
