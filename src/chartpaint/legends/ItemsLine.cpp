// The items line of the price pane.

#include "chartpaint/legends/ItemsLine.h"

#include <array>

#include "chart/ChartA.h"

namespace {

using K = TItemName;

// clang-format off
constexpr TItemsLineRow kItemsLineRows[] = {
    {chiAv1, K::Average, "", 1}, {chiAv2, K::Average, "", 2}, {chiAv3, K::Average, "", 3},
    {chiAvZ, K::Literal, ""},
    {chiAvA, K::AveX, "", 1}, {chiAvB, K::AveX, "", 2}, {chiAvC, K::AveX, "", 3},
    {chiGMMA, K::Literal, "GMMA"},
    {chiAv4, K::Av4, ""},
    {chiHMA, K::Literal, "HMA"},
    {chiALMA, K::Literal, "ALMA"},
    {chiKAMA, K::Literal, "KAMA"},
    {chiAv1E, K::Average, "Enve", 1}, {chiAv2E, K::Average, "Enve", 2}, {chiAv3E, K::Average, "Enve", 3},
    {chiAv1HL, K::Average, "HiLow", 1}, {chiAv2HL, K::Average, "HiLow", 2}, {chiAv3HL, K::Average, "HiLow", 3},
    {chiIchi, K::Literal, "Ichimoku-1"},
    {chiIchi2, K::Literal, "Ichimoku-2"},
    {chiTrend, K::Literal, "TrendLine"},
    {chiNB, K::Literal, ""},
    {chiWdr, K::Literal, "Wilder"},
    {chiHLk, K::Literal, "HLBands(Buy)"},
    {chiHLu, K::Literal, "HLBands(Sell)"},
    {chiPara, K::Literal, "Parabolic"},
    {chiNR, K::Literal, "NR"},
    {chiSenkA, K::Literal, "Line-Trend1"},
    {chiSenkB, K::Literal, "Line-Trend2"},
    {chiBoA, K::Bo1, ""},
    {chiBoB, K::Bo2, ""},
    {chiBo4, K::Literal, "BollingerX4"},
    {chiKelt, K::Literal, "Keltner"},
    {chiVwapU, K::Literal, "ParentVWAP"},
    {chiAv1U, K::Average, "", 1}, {chiAv2U, K::Average, "", 2}, {chiAv3U, K::Average, "", 3},
    {chiAvGcU, K::Literal, ""}, {chiAvDcU, K::Literal, ""},
    {chiMacdU, K::Literal, "MACD-1"},
    {chiMacBU, K::Literal, "MACD-2"},
    {chiDmi1U, K::Literal, "DMI"},
    {chiAtrB, K::Literal, "ATR-Band"},
    {chiVvs, K::Literal, "VVStops"},
    {chiPsycU, K::Literal, "Psychological"},
    {chiRsi1U, K::Literal, "RSI"},
    {chiRSIMU, K::Literal, "RSIOMA"},
    {chiVd1U, K::Literal, "VLDMI"},
    {chiRci1U, K::Literal, "RCI"},
    {chiSto1U, K::Literal, "%D"},
    {chiSto2U, K::Literal, "Slow%D"},
    {chiRU, K::Literal, "%R"},
    {chiUoU, K::Literal, "Ultimate"},
    {chiEldU, K::Literal, "Elder"},
    {chiSRocU, K::Literal, "S-ROC"},
    {chiCoU, K::Literal, "Coppock"},
    {chiFrc, K::Literal, "Fractal"},
    {chiScal, K::Literal, "Scalper"},
    {chiAvK, K::Literal, "Chaos-Alligator"},
    {chiCaAvU, K::Literal, "Heikin"}, {chiCaAvC, K::Literal, "Heikin"},
    {chiSinNC, K::Literal, "Sinne"},
    {chiRenkC, K::Literal, "Renko"},
    {chiKagiC, K::Literal, "Kagi"},
    {chiPFC, K::Literal, "P&F"},
    {chiInYo, K::Literal, "InYo"}, {chiInYoC, K::Literal, "InYo"},
    {chiKInYo, K::Literal, "KInYo"}, {chiKInYC, K::Literal, "KInYo"},
    {chiSgVaC, K::Literal, "SyugoV"},
    {chiShift, K::Literal, "Pattern"},
    {chiKBPn, K::Literal, "KBPattern"},
    {chiSin8, K::Literal, "Sakata"},
    {chiCnv, K::Literal, ""}, {chiAdjCh, K::Literal, ""},
    {chiExCd, K::Literal, "Ex-Code"},
    {chiExCd2, K::Literal, "Ex2"}, {chiExCd3, K::Literal, "Ex3"}, {chiExCd4, K::Literal, "Ex4"},
    {chiExCd5, K::Literal, "Ex5"},
    {chiOld, K::Literal, "OldData"},
    {chiEldSz, K::Literal, "EldersSafeZone"},
    {chiPivo, K::Literal, "Pivot"},
    {chiFbPv, K::Literal, "FiboPivot"},
};
// clang-format on

// The drawing tools after the items.
constexpr std::pair<TChtItem, const char*> Tools[] = {
    {chiFibo, "Fibonacci"}, {chiFiboC, "Fibo-Channel"}, {chiFiboF, "Fibo-Fan"}, {chiGann, "Gann-Angles"}};

}  // namespace

// Returns a view of the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const TItemsLineRow> ItemsLineRows() { return kItemsLineRows; }

// Joins the two parts with a blank that is there even when a part is empty. Ave4D 1 with Ave4D1 3
// gives "DEMA N_Signal ", including the blank at the end.
QString Av4Name(const TChartParam& p) {
  static const char* const types[] = {"EMA", "DEMA", "TEMA"};
  static const char* const sigs[] = {"Sig:EMA", "Sig:DEMA", "Sig:TEMA", "N_Signal "};
  // Both settings are range-checked before they index the arrays. The limits differ because the
  // signal list has a fourth entry, so a new type needs its array and its limit changed together.
  const QString a = p.Ave4D >= 0 && p.Ave4D < 3 ? QString::fromLatin1(types[p.Ave4D]) : QString();
  const QString b = p.Ave4D1 >= 0 && p.Ave4D1 < 4 ? QString::fromLatin1(sigs[p.Ave4D1]) : QString();
  return a + QLatin1Char(' ') + b;
}

// Only an ATypical of 1 adds the suffix; any other number leaves it out. ANo 2 with ATypical 1
// starts as "Bollinger2(TP)", and the smoothing name follows directly with no separator.
QString BollingerName(int ANo, int ATypical, int ASmoothing) {
  QString s = QStringLiteral("Bollinger%1").arg(ANo);
  if (ATypical == 1) s += QStringLiteral("(TP)");
  QString t;
  TChartA::GetSmoothName(ASmoothing, t);
  return s + t;
}

// Walks the item table once and then the drawing tools, so the names come out in table order and
// not in the order the user switched them on.
QString BuildItemsLine(const TChartA& c) {
  const TChartParam& p = c.GetParam();
  // Indexed directly by Avg 1..3, which leaves slot 0 unused. The plain, envelope, high-low and
  // chiAv1U to chiAv3U rows of one average share a slot, so whichever is shown first writes the
  // name.
  std::array<bool, 4> written{};
  QString line;
  const auto add = [&](const QString& n) {
    // An empty name adds no separator either. This is what keeps rows with an empty literal, such
    // as chiAvZ, and a plain average whose name has already been written from leaving a stray
    // comma.
    if (n.isEmpty()) return;
    if (!line.isEmpty()) line += QStringLiteral(", ");
    line += n;
  };
  // Fetched once before the loop because all three AveX rows use the same unit word.
  QString unit;
  c.GetStyleUnit(unit);
  for (const TItemsLineRow& r : kItemsLineRows) {
    if (!c.IsItem(r.Item)) continue;
    QString n;
    switch (r.Kind) {
      case K::Literal:
        n = QString::fromUtf8(r.Text);
        break;
      case K::Average:
        // If an average is called X and both chiAv1 and chiAv1E are shown, the line reads "X,
        // Enve"; with chiAv1E alone it reads "XEnve". The flag must be set here, in the branch
        // that writes the name, or later rows would repeat it.
        if (!written[size_t(r.Avg)]) {
          c.GetAvName(r.Avg, -1, n);
          written[size_t(r.Avg)] = true;
        }
        n += QString::fromUtf8(r.Text);
        break;
      case K::AveX: {
        // Avg 1 and 2 pick AveA and AveB, and any other number falls to AveC. These rows do not
        // touch written, although they use the same Avg field.
        const int period = r.Avg == 1 ? p.AveA : (r.Avg == 2 ? p.AveB : p.AveC);
        n = QString::number(period) + unit;
        break;
      }
      case K::Av4:
        n = Av4Name(p);
        break;
      case K::Bo1:
        n = BollingerName(1, p.BoriAD, p.BoriAM);
        break;
      case K::Bo2:
        n = BollingerName(2, p.BoriBD, p.BoriBM);
        break;
    }
    add(n);
  }
  // Tools go through the same add, so the separator carries on from the last item, or is left out
  // when no item gave a name.
  for (const auto& [item, name] : Tools)
    if (c.IsItem(item)) add(QString::fromLatin1(name));
  return line;
}
