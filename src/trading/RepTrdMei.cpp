/*
 * Lists trades in two-line rows, fed by a copy of the trading data set. FillTrdMeiDataSet writes
 * that copy, with names in place of account and trade codes where name functions are given, for
 * the report to run over. The column header and the detail band share LastDen: the detail band
 * compares it with the current report number to decide when repeated values print in full again,
 * and the header sets it anew after it has printed.
 */
#include "trading/RepTrdMei.h"

#include "platform/ClientDataSet.h"

namespace {

const QString TrdMeiAmountMask = QStringLiteral(",0.####;; ");

void TrdMeiCell(TQRCell& c, const QString& field, Qt::Alignment align, const QString& mask = {},
                const QString& same = {}) {
  c.DataField = field;
  c.Alignment = align;
  c.Mask = mask;
  c.SameText = same;
}

}  // namespace

void FillTrdMeiDataSet(TClientDataSet& trading, const TTrdMeiNames& names, TClientDataSet& out) {
  out.Close();
  out.FieldDefs().Clear();
  for (const char* n : {"KzNam", "Cd", "CdNam", "TrNam", "Txt"}) out.FieldDefs().Add(n, TFieldType::ftMemo);
  for (const char* n : {"Dt", "Den", "Su", "Dst"}) out.FieldDefs().Add(n, TFieldType::ftInteger);
  for (const char* n : {"Ta", "Mny", "Te", "Sum"}) out.FieldDefs().Add(n, TFieldType::ftCurrency);
  out.CreateDataSet();
  // An inactive source leaves Out open with its fields and no rows.
  if (!trading.Active()) return;
  // The loop moves the caller's cursor; the record number kept here brings it back afterwards.
  const int recNo = trading.RecNo();
  auto f = [&trading](const char* name) { return trading.FieldByName(QLatin1String(name)); };
  auto o = [&out](const char* name) { return out.FieldByName(QLatin1String(name)); };
  for (trading.First(); !trading.Eof(); trading.Next()) {
    const QString kz = f("Kz")->AsString(), cd = f("Cd")->AsString(), tr = f("Tr")->AsString();
    out.Append();
    o("KzNam")->SetAsString(names.KzNam ? names.KzNam(kz) : kz);
    o("Cd")->SetAsString(cd);
    o("CdNam")->SetAsString(names.CdNam ? names.CdNam(cd) : QString());
    o("TrNam")->SetAsString(names.TrNam ? names.TrNam(tr) : tr);
    o("Txt")->SetAsString(f("Txt")->AsString());
    for (const char* n : {"Dt", "Den", "Su", "Dst"}) o(n)->SetAsInteger(f(n)->AsInteger());
    for (const char* n : {"Ta", "Mny", "Te", "Sum"}) o(n)->SetAsCurrency(f(n)->AsCurrency());
    out.Post();
  }
  // The range test leaves out the return when the saved number names no record, as with an empty
  // set.
  if (recNo > 0 && recNo <= trading.RecordCount()) trading.SetRecNo(recNo);
  out.First();
}

TRepTrdMeiF::TRepTrdMeiF() {
  const QBrush grey(QColor(224, 224, 224));
  auto title = std::make_unique<TKvQRColumns>(QStringLiteral("qrcTitle"), 9);
  auto grid = std::make_unique<TKvQRColumns>(QStringLiteral("qrcGrid"), 9);
  const int widths[9] = {90, 65, 90, 45, 60, 70, 80, 80, 100};
  const char* upper[9] = {"口　座", "日　付", "コ ー ド", "取引", "数　量", "単　価", "金　額", "精 算 額", "摘　　要"};
  const char* lower[9] = {"", "№　", "銘　　柄", "", "", "", "手数料", "(ごみ箱)", ""};
  for (int i = 0; i < 9; ++i) {
    TQRColumn& c = title->Columns[static_cast<size_t>(i)];
    c.Width = widths[i];
    c.Ra.Text = QString::fromUtf8(upper[i]);
    c.Rb.Text = QString::fromUtf8(lower[i]);
    c.Ra.Brush = c.Rb.Brush = grey;
    c.Ra.Alignment = c.Rb.Alignment = Qt::AlignHCenter;
    // These columns merge their two lines into one cell; the grid below does the same for 0, 3 and
    // 8, so the two must change together.
    if (i == 0 || i == 3 || i == 8) c.SetRowCollect(TQRRowCollect::rcCollect);
    grid->Columns[static_cast<size_t>(i)].Width = widths[i];
  }
  title->Columns[1].Rb.Alignment = Qt::AlignRight;
  const QString ditto = QStringLiteral("〃"), blank = QStringLiteral("　");
  auto& g = grid->Columns;
  TrdMeiCell(g[0].Ra, "KzNam", Qt::AlignLeft, {}, ditto);
  g[0].SetRowCollect(TQRRowCollect::rcCollect);
  TrdMeiCell(g[1].Ra, "Dt", Qt::AlignHCenter, "yy/mm/dd", ditto);
  // A repeated report number or stock name gives a full-width blank, while the cells above them
  // give the ditto mark.
  TrdMeiCell(g[1].Rb, "Den", Qt::AlignRight, {}, blank);
  TrdMeiCell(g[2].Ra, "Cd", Qt::AlignHCenter, {}, ditto);
  TrdMeiCell(g[2].Rb, "CdNam", Qt::AlignLeft, {}, blank);
  TrdMeiCell(g[3].Ra, "TrNam", Qt::AlignHCenter, {}, ditto);
  g[3].SetRowCollect(TQRRowCollect::rcCollect);
  TrdMeiCell(g[4].Ra, "Su", Qt::AlignRight, TrdMeiAmountMask);
  TrdMeiCell(g[5].Ra, "Ta", Qt::AlignRight, TrdMeiAmountMask);
  TrdMeiCell(g[6].Ra, "Mny", Qt::AlignRight, TrdMeiAmountMask);
  TrdMeiCell(g[6].Rb, "Te", Qt::AlignRight, TrdMeiAmountMask);
  TrdMeiCell(g[7].Ra, "Sum", Qt::AlignRight, TrdMeiAmountMask);
  TrdMeiCell(g[7].Rb, "Dst", Qt::AlignHCenter);
  TrdMeiCell(g[8].Ra, "Txt", Qt::AlignLeft);
  g[8].SetRowCollect(TQRRowCollect::rcCollect);
  QFont font = ReportFont(10);
  // The pixel size replaces the size given to ReportFont.
  font.setPixelSize(13);
  for (TQRColumn& c : g) c.Ra.Font = c.Rb.Font = font;
  for (TKvQRColumns* c : {title.get(), grid.get()}) {
    c->AlignClient = true;
    c->Font = font;
    c->SetRowSplit(rsDouble);
    c->RowDoublePen = QPen(Qt::black, 1, Qt::DotLine);
  }
  grid->OnPrint = [](TKvQRColumns&, int col, bool ra, QString& value) {
    // Acts on lower cells: the report number gets a space behind it, and Dst becomes text, with 0
    // or empty printing nothing and 1 printing ごみ箱.
    if (ra) return;
    if (col == 1) value += QLatin1Char(' ');
    if (col == 7)
      value = value.trimmed() == QLatin1String("0") || value.trimmed().isEmpty() ? QString() : QStringLiteral("ごみ箱");
  };
  qrcTitle = qrbColumnHeader.Add(std::move(title));
  qrcGrid = qrbDetail.Add(std::move(grid));
  // Read after both objects were split in two lines, as the design height depends on that.
  qrbColumnHeader.Height = qrcTitle->DesignHeight();
  qrbDetail.Height = qrcGrid->DesignHeight();
  // The ditto texts repeat only inside one report number and restart on
  // every page.
  qrbColumnHeader.AfterPrint = [this](TQRBand&, bool) {
    qrcGrid->ResetSameText();
    // Takes the number of the row to come, so the detail band does not see that row as a change;
    // -1 stands for no row.
    LastDen = DataSet && !DataSet->Eof() ? DataSet->FieldByName(QStringLiteral("Den"))->AsInteger() : -1;
  };
  qrbDetail.BeforePrint = [this](TQRBand&, bool&) {
    const int den = DataSet->FieldByName(QStringLiteral("Den"))->AsInteger();
    // With report numbers 12, 12, 13 the third row prints in full even if its account and date
    // repeat.
    if (den != LastDen) {
      LastDen = den;
      qrcGrid->ResetSameText();
    }
  };
}

void TRepTrdMeiF::SetCurrencyHeader(int tradingDsp) {
  // Any value other than 1 gives the local currency caption.
  HedR->Caption = tradingDsp == 1 ? QStringLiteral("円換算") : QStringLiteral("現地通貨");
}
