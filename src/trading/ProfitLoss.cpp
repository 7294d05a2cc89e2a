// The profit/loss run: selection, day merge, cost pools, detail, carry and
// holding rows, then the summaries, monthly rows, tax months, chart feed and
// valuation.

#include "trading/ProfitLoss.h"

#include <QDate>
#include <algorithm>
#include <optional>

#include "trading/TradeMoney.h"

namespace {

const QDate DayZero(1899, 12, 30);

QDate DateOf(int serial) { return DayZero.addDays(serial); }
int SerialOf(const QDate& d) { return static_cast<int>(DayZero.daysTo(d)); }
// Numbers months without a gap across years, so that they can be subtracted and compared: March
// 2024 is 2024 x 12 + 2 = 24290, which YmOfIndex turns back into 2024/03.
int MonthIndex(int serial) {
  const QDate d = DateOf(serial);
  return d.year() * 12 + d.month() - 1;
}
QString YmOfIndex(int m) { return QStringLiteral("%1/%2").arg(m / 12, 4, 10, QLatin1Char('0')).arg(m % 12 + 1, 2, 10, QLatin1Char('0')); }

// An exact match anywhere in the list wins over one that differs in case. The pointer refers into
// the caller's vector; null means no such account.
const TPLAccount* FindAccount(const std::vector<TPLAccount>& accounts, const QString& kz) {
  for (const TPLAccount& a : accounts)
    if (a.Kz == kz) return &a;
  for (const TPLAccount& a : accounts)
    if (a.Kz.compare(kz, Qt::CaseInsensitive) == 0) return &a;
  return nullptr;
}

bool Positive(Currency v) { return v > Currency(); }

// One line of the merged working set (cash kinds merged per day, margin
// lines one to one).
struct TTradDay {
  QString Kz;
  int Yt = 0;
  Currency Ks;
  int Dt = 0, Den = 0, Gyo = 0;
  QChar Tr;
  QString Cd;
  int Su = 0;
  // A trailing underscore marks the local-currency twin of a yen amount. Sum stays zero in merged
  // cash lines; PoolPass reads it for the margin closes 'B' and 'E' only.
  Currency Mny, Te, Sum, Mny_, Te_, Sum_;
};

// The running sums of one kind of cash trade within one account, stock and day. Amounts add up,
// while Ks keeps the rate of the last line.
struct TDaySum {
  int Su = 0;
  Currency Mny, Te, Mny_, Te_, Ks;
};

// What is still held of one stock in one account: cash shares (Gen), margin longs (Kai) and margin
// shorts (Uri), each with its share count and its total in yen and local currency. Totals are kept
// instead of prices, so averages come from unrounded sums.
struct TPool {
  int GenSu = 0;
  Currency GenMny, GenMny_;
  int KaiSu = 0;
  Currency KaiMny, KaiMny_;
  int UriSu = 0;
  Currency UriMny, UriMny_;
};

// A margin close takes Su off its pool: the pool's amounts shrink by the
// closed cost while shares are left, and are cleared with the last share so
// no rounding rest stays behind.
void TakeFromPool(int& poolSu, Currency& mny, Currency& mny_, int su, Currency cost, Currency cost_) {
  poolSu -= su;
  if (poolSu > 0) {
    mny -= cost;
    mny_ -= cost_;
  } else {
    mny = mny_ = {};
  }
}

// TradePass fills the balances and the sums per kind, PoolPass fills Settled; the summaries read
// them afterwards.
struct TTotals {
  Currency KzZan, KzZan_, KzKuri, KzKuri_;
  std::array<Currency, 15> TrSum{}, TrSum_{};
  std::array<TPLMoney, 4> Settled{};  // categories 1..3
};

// Category 1 is the cash sale, 2 the close of a long, 3 the close of a short, either by buying
// back ('E') or with cash shares ('F'). Zero means that the trade settles nothing.
int SettledCategory(QChar tr) {
  if (tr == u'2') return 1;
  if (tr == u'B') return 2;
  if (tr == u'E' || tr == u'F') return 3;
  return 0;
}

// The profit-ratio base of a settled row: the cost, or for a short close
// the proceeds with their fee.
bool BaseIsCost(QChar tr) {
  return (tr >= u'1' && tr <= u'4') || tr == u'B' || tr == u'F';
}

void AddLineTotals(const TPLLine& l, Currency ks, int start, TTotals& t) {
  const bool local = l.Yt == 2 || l.Yt == 4;
  // Local-currency accounts are converted line by line at the account's rate and rounded to whole
  // yen, so the yen balance is a sum of rounded amounts.
  const Currency yen = local ? RoundHalfAway(l.Sum_ * ks, 0) : l.Sum;
  t.KzZan += yen;
  if (l.Yt == 1 || l.Yt == 3) {
    // A yen-settled foreign account has its local balance derived from the yen sum, to two
    // decimals; the test keeps a zero rate out of the division.
    if (ks != Currency()) t.KzZan_ += RoundHalfAway(l.Sum / ks, 2);
  } else if (local) {
    t.KzZan_ += l.Sum_;
  }
  // The balance takes in every line passed here, but a line before the start goes to the opening
  // balance and not to the sums per kind, so no amount shows up in both.
  if (l.Dt < start) {
    t.KzKuri += yen;
    t.KzKuri_ += l.Sum_;
  } else {
    const int k = TrKind(l.Tr);
    t.TrSum[k] += l.Sum;
    t.TrSum_[k] += l.Sum_;
  }
}

// Key "0" takes every line, a key starting with 1 to 9 one account, any other key the ticked
// accounts. Only the single account is cut off at End here; TradePass applies that limit to the
// rest.
bool Selected(const TPLLine& l, const TPLInput& in) {
  if (in.Key == QLatin1String("0")) return true;
  const QChar k = in.Key.isEmpty() ? QChar() : in.Key.at(0);
  if (k >= u'1' && k <= u'9') return l.Kz == in.Key && l.Dt >= 0 && l.Dt <= in.End;
  if (in.Ticked.isEmpty()) return false;
  return !l.Kz.isEmpty() && in.Ticked.contains(l.Kz);
}

// Account, date and stock lead the order because TradePass merges neighbours that agree in these
// three.
bool LessTrading(const TPLLine& a, const TPLLine& b) {
  if (a.Kz != b.Kz) return a.Kz < b.Kz;
  if (a.Dt != b.Dt) return a.Dt < b.Dt;
  if (a.Cd != b.Cd) return a.Cd < b.Cd;
  if (a.Tr != b.Tr) return a.Tr < b.Tr;
  if (a.Den != b.Den) return a.Den < b.Den;
  return a.Gyo < b.Gyo;
}

// Here the stock comes before the date, so that PoolPass sees the whole history of a stock in one
// run. Within a day the kind decides, which puts a purchase '1' ahead of a sale '2'.
bool LessTradDay(const TTradDay& a, const TTradDay& b) {
  if (a.Kz != b.Kz) return a.Kz < b.Kz;
  if (a.Cd != b.Cd) return a.Cd < b.Cd;
  if (a.Dt != b.Dt) return a.Dt < b.Dt;
  if (a.Tr != b.Tr) return a.Tr < b.Tr;
  if (a.Den != b.Den) return a.Den < b.Den;
  return a.Gyo < b.Gyo;
}

// --- first pass: selection, account totals and the day merge ------------

bool TradePass(const TPLInput& in, TPLResult& r, TTotals& t, std::vector<TTradDay>& tradDay) {
  std::vector<TPLLine> sel;
  sel.reserve(in.Lines.size());
  for (const TPLLine& l : in.Lines)
    if (Selected(l, in)) sel.push_back(l);
  std::stable_sort(sel.begin(), sel.end(), LessTrading);

  std::array<TDaySum, 5> day{};
  std::optional<QString> prevKz;
  Currency ks;
  for (size_t i = 0; i < sel.size(); ++i) {
    const TPLLine& l = sel[i];
    if (l.Dst == 0 && l.Dt <= in.End) {
      // The lines are sorted by account, so each account is looked up and checked once, at its
      // first line that counts. A missing name, or a foreign account without a rate, ends the
      // whole run.
      if (!prevKz || *prevKz != l.Kz) {
        const TPLAccount* a = FindAccount(in.Accounts, l.Kz);
        if (!a || a->Nam.isEmpty()) {
          r.Stop = TPLStop::MissingAccount;
          r.StopKz = l.Kz;
          return false;
        }
        if (l.Yt > 0 && a->Ks <= Currency()) {
          r.Stop = TPLStop::ZeroRate;
          r.StopKz = l.Kz;
          r.StopNam = a->Nam;
          return false;
        }
        prevKz = l.Kz;
        ks = a->Ks;
      }
      AddLineTotals(l, ks, in.Start, t);
      const int k = TrKind(l.Tr);
      // Kinds 1 to 4 are collected for the day and kinds from 9 up go through one to one. Kinds 5
      // to 8 affect only the account totals.
      if (k >= 1 && k <= 4) {
        TDaySum& d = day[k];
        d.Su += l.Su;
        d.Mny += l.Mny;
        d.Te += l.Te;
        d.Mny_ += l.Mny_;
        d.Te_ += l.Te_;
        d.Ks = l.Ks;
      } else if (k >= 9) {
        tradDay.push_back({l.Kz, l.Yt, l.Ks, l.Dt, l.Den, l.Gyo, l.Tr, l.Cd, l.Su, l.Mny, l.Te, l.Sum, l.Mny_, l.Te_,
                           l.Sum_});
      }
    }
    // This look-ahead stands outside the filter above: even if the last line of a group is
    // skipped, the sums collected from its earlier lines are still written out.
    if (i + 1 < sel.size()) {
      const TPLLine& n = sel[i + 1];
      if (n.Kz == l.Kz && n.Cd == l.Cd && n.Dt == l.Dt) continue;
    }
    for (int k : {1, 3, 2, 4}) {
      const TDaySum& d = day[k];
      if (d.Su > 0) {
        const bool sale = k == 2 || k == 4;
        // Two purchases of 100 and 200 shares on one day become one line of 300. Purchases carry
        // zero in Den and Gyo, sales the values of the group's last line.
        tradDay.push_back({l.Kz, l.Yt, d.Ks, l.Dt, sale ? l.Den : 0, sale ? l.Gyo : 0, QChar(u'0' + k), l.Cd, d.Su,
                           d.Mny, d.Te, {}, d.Mny_, d.Te_, {}});
      }
    }
    // Without clearing, the next group would inherit this day's shares and amounts.
    day = {};
  }
  return true;
}

// --- second half of the first pass: the cost pools -----------------------

void AddSettled(const TPLDayRow& row, TTotals& t) {
  const int c = SettledCategory(row.Tr);
  if (c == 0) return;
  TPLMoney& m = t.Settled[c];
  m.Joto += row.Joto;
  m.Syutoku += row.Syutoku;
  m.JtTesu += row.JtTesu;
  m.Rieki += row.Rieki;
  m.Joto_ += row.Joto_;
  m.Syutoku_ += row.Syutoku_;
  m.JtTesu_ += row.JtTesu_;
  m.Rieki_ += row.Rieki_;
}

// Writes a pool's opening position as a row of its own. It sets neither proceeds nor cost, so the
// monthly rows and the chart, which count only rows having one of them, pass over it.
void AppendCarry(const TTradDay& l, QChar tr, int su, Currency mny, Currency mny_, std::vector<TPLDayRow>& out) {
  if (su <= 0) return;
  TPLDayRow c;
  c.Kz = l.Kz;
  c.Yt = l.Yt;
  c.Cd = l.Cd;
  c.Tr = tr;
  c.Su = su;
  c.Mny = mny;
  c.Ta = UnitPrice(su, false, mny);
  c.Mny_ = mny_;
  c.Ta_ = UnitPrice(su, false, mny_);
  c.KuriSu = su;
  out.push_back(c);
}

void AppendHoldings(const TTradDay& l, const TPool& p, const TPLInput& in, TPLResult& r) {
  const TPLAccount* a = FindAccount(in.Accounts, l.Kz);
  const QString kzNam = a ? a->Nam : QString();
  // The name lookup is optional; without it the name stays empty.
  QString nam = in.Closes.CdNam ? in.Closes.CdNam(l.Cd) : QString();
  nam = nam.left(20);
  auto add = [&](QChar tr, const QString& trNam, int su, Currency yen, Currency local, bool cash) {
    if (su <= 0) return;
    TPLZanRow z;
    z.Kz = l.Kz;
    z.KzNam = kzNam;
    z.Yt = l.Yt;
    z.Cd = l.Cd;
    z.Nam = nam;
    z.Tr = tr;
    z.TrNam = trNam;
    z.Su = su;
    // With rounding up in force, the yen amount of cash shares is rebuilt from the unit price so
    // that price x shares agrees with it. If 3 shares costing 1000 get the price 334, the row
    // shows 1002. The local amount keeps the pool's exact total.
    if (cash && in.GenCeil) {
      z.Ta = UnitPrice(su, true, yen);
      z.Mny = z.Ta * Currency(su);
    } else {
      z.Ta = UnitPrice(su, false, yen);
      z.Mny = yen;
    }
    z.Ta_ = UnitPrice(su, false, local);
    z.Mny_ = local;
    r.Zan.push_back(z);
  };
  add(u'1', QStringLiteral("現　物"), p.GenSu, p.GenMny, p.GenMny_, true);
  add(u'A', QStringLiteral("信用買建"), p.KaiSu, p.KaiMny, p.KaiMny_, false);
  add(u'D', QStringLiteral("信用売建"), p.UriSu, p.UriMny, p.UriMny_, false);
}

// Walks each stock from its first trade, including those before the start, because the average
// cost at the start depends on them. Lines before the start change the pools only; later ones also
// produce a detail row.
void PoolPass(const TPLInput& in, std::vector<TTradDay>& tradDay, TPLResult& r, TTotals& t) {
  std::stable_sort(tradDay.begin(), tradDay.end(), LessTradDay);
  TPool p;
  bool firstBeforeStart = false;
  for (size_t i = 0; i < tradDay.size(); ++i) {
    TTradDay& l = tradDay[i];
    // Pools belong to one account and stock, so a change in either starts from nothing.
    if (i == 0 || tradDay[i - 1].Kz != l.Kz || tradDay[i - 1].Cd != l.Cd) {
      p = {};
      firstBeforeStart = l.Dt < in.Start;
    }
    const int su = l.Su;
    Currency P = UnitPrice(su, false, l.Mny);
    Currency O = UnitPrice(su, false, l.Mny_);
    TPLDayRow d;
    // The cash sale, shared by '2' and 'F'. Costs are taken from the pool as it stands before the
    // sale, so the share count may drop only in the last step. Proceeds of 1200 with a cost of
    // 1000 and a fee of 10 leave a profit of 190.
    auto cashSale = [&](bool ceil) {
      d.Joto = l.Mny;
      d.JtTesu = l.Te;
      d.Joto_ = l.Mny_;
      d.JtTesu_ = l.Te_;
      d.Syutoku = PartCost(0, ceil, p.GenSu, su, p.GenMny);
      d.Syutoku_ = PartCost(2, false, p.GenSu, su, p.GenMny_);
      d.Rieki = d.Joto - d.Syutoku - d.JtTesu;
      d.Rieki_ = d.Joto_ - d.Syutoku_ - d.JtTesu_;
      d.RiekiR = PLRatioText(d.Syutoku, d.Rieki);
      d.RiekiR_ = PLRatioText(d.Syutoku_, d.Rieki_);
      d.TateTa = UnitPrice(su, false, d.Syutoku);
      d.TateTa_ = UnitPrice(su, false, d.Syutoku_);
      d.TaSa = P - d.TateTa;
      d.TaSa_ = O - d.TateTa_;
      // The pool gives up its exact share, never the rounded-up cost.
      p.GenMny -= ceil ? PartCost(0, false, p.GenSu, su, p.GenMny) : d.Syutoku;
      p.GenMny_ -= d.Syutoku_;
      p.GenSu -= su;
    };
    // The shares left in the pool that the trade worked on, for the row's KuriSu.
    int kuri = 0;
    switch (l.Tr.unicode()) {
      case u'1':
      case u'3':
        // The fee becomes part of the cost, and the row then shows the pool's new average instead
        // of the price paid. With 100 shares at 50,000 held, buying 100 for 60,000 plus a fee of
        // 1,000 gives 111,000 / 200 = 555.
        p.GenMny += l.Mny + l.Te;
        P = UnitPrice(p.GenSu + su, in.GenCeil, p.GenMny);
        p.GenMny_ += l.Mny_ + l.Te_;
        p.GenSu += su;
        kuri = p.GenSu;
        break;
      case u'2':
        cashSale(in.GenCeil);
        kuri = p.GenSu;
        break;
      case u'4': {
        // Shares leave at cost, without a profit. The fee is first spread over the whole pool: 300
        // shares at 90,000 with a fee of 300 average 301, so 100 shares take out 30,100 and leave
        // 60,200.
        p.GenMny += l.Te;
        p.GenMny_ += l.Te_;
        P = UnitPrice(p.GenSu, false, p.GenMny);
        O = UnitPrice(p.GenSu, false, p.GenMny_);
        // The line's own amounts are overwritten, since the detail row below reads them from l.
        l.Mny = PartCost(0, false, p.GenSu, su, p.GenMny);
        l.Mny_ = PartCost(2, false, p.GenSu, su, p.GenMny_);
        p.GenMny -= l.Mny;
        p.GenMny_ -= l.Mny_;
        p.GenSu -= su;
        kuri = p.GenSu;
        break;
      }
      case u'A':
        p.KaiSu += su;
        // The margin pools take the bare amount without the opening fee.
        p.KaiMny += l.Mny;
        p.KaiMny_ += l.Mny_;
        kuri = p.KaiSu;
        break;
      case u'B':
        d.Joto = l.Mny;
        d.JtTesu = l.Te;
        d.Rieki = l.Sum;
        d.Joto_ = l.Mny_;
        d.JtTesu_ = l.Te_;
        d.Rieki_ = l.Sum_;
        // The line states the profit, so the cost is worked back from it: proceeds of 1200, a fee
        // of 10 and a profit of 190 give 1000. That same cost then leaves the long pool.
        d.Syutoku = l.Mny - l.Te - l.Sum;
        d.Syutoku_ = l.Mny_ - l.Te_ - l.Sum_;
        d.RiekiR = PLRatioText(d.Syutoku, d.Rieki);
        d.RiekiR_ = PLRatioText(d.Syutoku_, d.Rieki_);
        d.TateTa = UnitPrice(su, false, d.Syutoku);
        d.TateTa_ = UnitPrice(su, false, d.Syutoku_);
        d.TaSa = P - d.TateTa;
        d.TaSa_ = O - d.TateTa_;
        TakeFromPool(p.KaiSu, p.KaiMny, p.KaiMny_, su, d.Syutoku, d.Syutoku_);
        kuri = p.KaiSu;
        break;
      case u'C':
        // Moves shares from the long pool to the cash pool at the line's amount, with no profit
        // booked. The fee is added on the cash side only and so raises the later cost of sale.
        TakeFromPool(p.KaiSu, p.KaiMny, p.KaiMny_, su, l.Mny, l.Mny_);
        p.GenMny += l.Mny + l.Te;
        p.GenMny_ += l.Mny_ + l.Te_;
        p.GenSu += su;
        kuri = p.GenSu;
        break;
      case u'D':
        p.UriSu += su;
        p.UriMny += l.Mny;
        p.UriMny_ += l.Mny_;
        kuri = p.UriSu;
        break;
      case u'E':
        // For a short the line holds the buy-back, and the opening proceeds are worked back: 800
        // plus a fee of 10 plus a profit of 190 gives 1000. The pool shrinks by these proceeds,
        // since it was filled with them.
        d.Syutoku = l.Mny + l.Te;
        d.Rieki = l.Sum;
        d.Joto = d.Syutoku + d.Rieki;
        d.Syutoku_ = l.Mny_ + l.Te_;
        d.Rieki_ = l.Sum_;
        d.Joto_ = d.Syutoku_ + d.Rieki_;
        d.RiekiR = PLRatioText(d.Joto, d.Rieki);
        d.RiekiR_ = PLRatioText(d.Joto_, d.Rieki_);
        d.TateTa = UnitPrice(su, false, d.Joto);
        d.TateTa_ = UnitPrice(su, false, d.Joto_);
        // The sign is the reverse of a long's: a short gains when it was sold above the buy-back
        // price.
        d.TaSa = d.TateTa - P;
        d.TaSa_ = d.TateTa_ - O;
        TakeFromPool(p.UriSu, p.UriMny, p.UriMny_, su, d.Joto, d.Joto_);
        kuri = p.UriSu;
        break;
      case u'F':
        TakeFromPool(p.UriSu, p.UriMny, p.UriMny_, su, l.Mny, l.Mny_);
        // Closes the short with cash shares, so both pools shrink. The cost is never rounded up
        // here, whatever GenCeil says.
        cashSale(false);
        kuri = p.GenSu;
        break;
      default:
        break;
    }
    if (l.Dt >= in.Start) {
      firstBeforeStart = false;
      d.Kz = l.Kz;
      d.Yt = l.Yt;
      d.Ks = l.Ks;
      d.Dt = l.Dt;
      d.Den = l.Den;
      d.Gyo = l.Gyo;
      d.Cd = l.Cd;
      d.Tr = l.Tr;
      d.Su = su;
      d.Ta = P;
      d.Mny = l.Mny;
      d.KuriSu = kuri;
      d.Ta_ = O;
      d.Mny_ = l.Mny_;
      // The totals have to be taken before the row is moved into the result.
      AddSettled(d, t);
      r.Day.push_back(std::move(d));
    }
    const bool last = i + 1 == tradDay.size() || tradDay[i + 1].Kz != l.Kz || tradDay[i + 1].Cd != l.Cd;
    // The opening position is written once, after the last trade before the start, and only if a
    // trade from the start on follows. A stock without later trades shows up just among the
    // holdings.
    if (firstBeforeStart && !last && tradDay[i + 1].Dt >= in.Start && (p.GenSu > 0 || p.KaiSu > 0 || p.UriSu > 0)) {
      firstBeforeStart = false;
      AppendCarry(l, u'1', p.GenSu, p.GenMny, p.GenMny_, r.Day);
      AppendCarry(l, u'A', p.KaiSu, p.KaiMny, p.KaiMny_, r.Day);
      AppendCarry(l, u'D', p.UriSu, p.UriMny, p.UriMny_, r.Day);
    }
    // After the stock's last line the pools hold what is left at the end of the period.
    if (last) AppendHoldings(l, p, in, r);
  }
}

// --- second pass: summaries -------------------------------------------------

void FillKoza(const TTotals& t, TPLResult& r) {
  auto& k = r.Koza;
  k[1].Nyukin = t.KzKuri;
  k[1].Nyukin_ = t.KzKuri_;
  // Outgoing kinds have their sign turned, as Syukin shows money going out as a positive figure.
  // Row 11 is left to Valuation, which needs row 10 from here.
  k[2].Syukin = -t.TrSum[1];
  k[2].Syukin_ = -t.TrSum_[1];
  k[3].Nyukin = t.TrSum[2];
  k[3].Nyukin_ = t.TrSum_[2];
  k[4].Nyukin = t.TrSum[9] + t.TrSum[10] + t.TrSum[11];
  k[4].Nyukin_ = t.TrSum_[9] + t.TrSum_[10] + t.TrSum_[11];
  k[5].Nyukin = t.TrSum[12] + t.TrSum[13] + t.TrSum[14];
  k[5].Nyukin_ = t.TrSum_[12] + t.TrSum_[13] + t.TrSum_[14];
  k[6].Syukin = -t.TrSum[5];
  k[6].Syukin_ = -t.TrSum_[5];
  k[7].Nyukin = t.TrSum[6];
  k[7].Nyukin_ = t.TrSum_[6];
  k[8].Syukin = -t.TrSum[7];
  k[8].Syukin_ = -t.TrSum_[7];
  k[9].Nyukin = t.TrSum[8];
  k[9].Nyukin_ = t.TrSum_[8];
  k[10].Nyukin = t.KzZan;
  k[10].Nyukin_ = t.KzZan_;
}

// Fills rows 1..4 and answers the yen sum of the settled bases.
Currency FillKakutei(const TTotals& t, TPLResult& r) {
  TPLMoney sum;
  for (int c = 1; c <= 3; ++c) {
    const TPLMoney& m = t.Settled[c];
    TPLKakuteiRow& k = r.Kakutei[c];
    k.Joto = m.Joto;
    k.Syutoku = m.Syutoku;
    k.JtTesu = m.JtTesu;
    k.Rieki = m.Rieki;
    k.Joto_ = m.Joto_;
    k.Syutoku_ = m.Syutoku_;
    k.JtTesu_ = m.JtTesu_;
    k.Rieki_ = m.Rieki_;
    const Currency base = c == 3 ? m.Joto + m.JtTesu : m.Syutoku;
    const Currency base_ = c == 3 ? m.Joto_ + m.JtTesu_ : m.Syutoku_;
    k.RiekiR = PLRatioText(base, m.Rieki, {});
    k.RiekiR_ = PLRatioText(base_, m.Rieki_, {});
    sum.Joto += m.Joto;
    sum.Syutoku += m.Syutoku;
    sum.JtTesu += m.JtTesu;
    sum.Rieki += m.Rieki;
    // The bases are added up next to the amounts because the ratio of the total row must come from
    // total profit over total base; the three ratios cannot be added or averaged.
    sum.Base += base;
    sum.Joto_ += m.Joto_;
    sum.Syutoku_ += m.Syutoku_;
    sum.JtTesu_ += m.JtTesu_;
    sum.Rieki_ += m.Rieki_;
    sum.Base_ += base_;
  }
  TPLKakuteiRow& k = r.Kakutei[4];
  // The braces fill the row by position, so their order must follow the fields of TPLKakuteiRow.
  k = {sum.Joto, sum.Syutoku, sum.JtTesu, sum.Rieki, PLRatioText(sum.Base, sum.Rieki, {}),
       sum.Joto_, sum.Syutoku_, sum.JtTesu_, sum.Rieki_, PLRatioText(sum.Base_, sum.Rieki_, {})};
  return sum.Base;
}

// Adds up settled rows of a month or a stock. The ratio base is chosen per row, so longs and
// shorts can share one sum and still give a sensible ratio.
struct TMonSum {
  int Su = 0;
  TPLMoney M;
  void Add(const TPLDayRow& d) {
    Su += d.Su;
    M.Joto += d.Joto;
    M.Syutoku += d.Syutoku;
    M.JtTesu += d.JtTesu;
    M.Rieki += d.Rieki;
    M.Joto_ += d.Joto_;
    M.Syutoku_ += d.Syutoku_;
    M.JtTesu_ += d.JtTesu_;
    M.Rieki_ += d.Rieki_;
    const bool cost = BaseIsCost(d.Tr);
    M.Base += cost ? d.Syutoku : d.Joto + d.JtTesu;
    M.Base_ += cost ? d.Syutoku_ : d.Joto_ + d.JtTesu_;
  }
  bool Counts() const { return Positive(M.Joto) || Positive(M.Syutoku); }
};

// Tells settled rows from the rest: purchases, transfers and opening positions have neither
// proceeds nor cost.
bool Counted(const TPLDayRow& d) { return Positive(d.Joto) || Positive(d.Syutoku); }

TPLMonRow MonRow(const TPLDayRow& last, const TMonSum& s, const QString& kz, int dt, const QString& ym) {
  TPLMonRow m;
  m.Kz = kz;
  m.Cd = last.Cd;
  m.Dt = dt;
  m.Yt = last.Yt;
  m.Su = s.Su;
  m.Joto = s.M.Joto;
  m.Syutoku = s.M.Syutoku;
  m.JtTesu = s.M.JtTesu;
  m.Rieki = s.M.Rieki;
  // Prices come from the sums and are thereby weighted by shares: 100 at 500 and 300 at 600 give
  // 230,000 / 400 = 575, not 550.
  m.Ta = UnitPrice(s.Su, false, m.Joto);
  m.TateTa = UnitPrice(s.Su, false, m.Syutoku);
  m.TaSa = m.Ta - m.TateTa;
  m.RiekiR = PLRatioText(s.M.Base, m.Rieki);
  m.Joto_ = s.M.Joto_;
  m.Syutoku_ = s.M.Syutoku_;
  m.JtTesu_ = s.M.JtTesu_;
  m.Rieki_ = s.M.Rieki_;
  m.Ta_ = UnitPrice(s.Su, false, m.Joto_);
  m.TateTa_ = UnitPrice(s.Su, false, m.Syutoku_);
  m.TaSa_ = m.Ta_ - m.TateTa_;
  m.RiekiR_ = PLRatioText(s.M.Base_, m.Rieki_);
  m.Ym = ym;
  return m;
}

void AddZeimu(TPLZeimuRow& z, const TMonSum& s) {
  // The tax table shows proceeds after the fee; JotoA keeps them before it.
  z.Joto += s.M.Joto - s.M.JtTesu;
  z.Syutoku += s.M.Syutoku;
  z.Rieki += s.M.Rieki;
  z.Ganpon += s.M.Base;
  z.JotoA += s.M.Joto;
  z.JtTesu += s.M.JtTesu;
  z.Joto_ += s.M.Joto_ - s.M.JtTesu_;
  z.Syutoku_ += s.M.Syutoku_;
  z.Rieki_ += s.M.Rieki_;
  z.Ganpon_ += s.M.Base_;
  z.JotoA_ += s.M.Joto_;
  z.JtTesu_ += s.M.JtTesu_;
}

void MonthlyRows(const TPLInput& in, TPLResult& r) {
  const int endMonth = MonthIndex(in.End);
  // Row 12 is the month of End and row 1 the month eleven before it: an end in March 2024 starts
  // the table at 2023/04.
  for (int row = 1; row <= 12; ++row) r.Zeimu[row].Ym = YmOfIndex(endMonth - (12 - row));
  r.Zeimu[13].Ym = QStringLiteral("合　計");

  std::vector<const TPLDayRow*> rows;
  for (const TPLDayRow& d : r.Day)
    if (Counted(d)) rows.push_back(&d);
  // The account is not part of the order, so a stock traded in several accounts shares its monthly
  // rows; such a row carries the account of its last trade.
  std::stable_sort(rows.begin(), rows.end(), [](const TPLDayRow* a, const TPLDayRow* b) {
    if (a->Cd != b->Cd) return a->Cd < b->Cd;
    if (a->Dt != b->Dt) return a->Dt < b->Dt;
    return a->Tr < b->Tr;
  });
  size_t i = 0;
  while (i < rows.size()) {
    const QString cd = rows[i]->Cd;
    TMonSum stock;
    const TPLDayRow* stockLast = rows[i];
    // Three nested loops share the one index: the outer runs per stock, this one per month, and
    // only the innermost moves i forward.
    while (i < rows.size() && rows[i]->Cd == cd) {
      const int month = MonthIndex(rows[i]->Dt);
      TMonSum mon;
      const TPLDayRow* last = rows[i];
      while (i < rows.size() && rows[i]->Cd == cd && MonthIndex(rows[i]->Dt) == month) {
        mon.Add(*rows[i]);
        stock.Add(*rows[i]);
        last = stockLast = rows[i];
        ++i;
      }
      if (!mon.Counts()) continue;
      r.Mon.push_back(MonRow(*last, mon, last->Kz, last->Dt, YmOfIndex(month)));
      // Months outside the twelve of the tax table keep their monthly row and are just left out of
      // the table.
      const int row = month - endMonth + 12;
      if (row >= 1 && row <= 12) AddZeimu(r.Zeimu[row], mon);
    }
    // The total is dated 365 days after the stock's last trade, which places it behind the monthly
    // rows when CalcProfitLoss sorts by stock and date.
    if (stock.Counts())
      r.Mon.push_back(MonRow(*stockLast, stock, QStringLiteral("*"), stockLast->Dt + 365, QStringLiteral("銘柄合計")));
  }
  TPLZeimuRow& total = r.Zeimu[13];
  for (int row = 1; row <= 12; ++row) {
    TPLZeimuRow& z = r.Zeimu[row];
    z.RiekiR = PLRatioText(z.Ganpon, z.Rieki, {});
    z.RiekiR_ = PLRatioText(z.Ganpon_, z.Rieki_, {});
    total.Joto += z.Joto;
    total.Syutoku += z.Syutoku;
    total.Rieki += z.Rieki;
    total.Ganpon += z.Ganpon;
    total.Joto_ += z.Joto_;
    total.Syutoku_ += z.Syutoku_;
    total.Rieki_ += z.Rieki_;
    total.Ganpon_ += z.Ganpon_;
  }
  total.RiekiR = PLRatioText(total.Ganpon, total.Rieki, {});
  total.RiekiR_ = PLRatioText(total.Ganpon_, total.Rieki_, {});
}

// Sums the settled rows of all stocks per month, with a running total. A month without a
// settlement gets no point, so the points need not be evenly spaced.
void ChartFeed(const TPLInput& in, TPLResult& r) {
  std::vector<const TPLDayRow*> rows;
  for (const TPLDayRow& d : r.Day)
    if (Counted(d) && d.Dt > 0) rows.push_back(&d);
  std::stable_sort(rows.begin(), rows.end(), [](const TPLDayRow* a, const TPLDayRow* b) {
    if (a->Dt != b->Dt) return a->Dt < b->Dt;
    return a->Tr < b->Tr;
  });
  // Chooses the currency of the plotted profit and total only; the ratio and the gain flag come
  // from the yen sums in both cases.
  const bool yen = in.Dsp == 1 || in.PageYt == 0;
  Currency total, total_;
  size_t i = 0;
  while (i < rows.size()) {
    const int month = MonthIndex(rows[i]->Dt);
    TMonSum s;
    while (i < rows.size() && MonthIndex(rows[i]->Dt) == month) s.Add(*rows[i++]);
    total += s.M.Rieki;
    total_ += s.M.Rieki_;
    TPLChartPoint pt;
    // The point sits on the first day of its month, taken apart again from the month index.
    pt.X = SerialOf(QDate(month / 12, month % 12 + 1, 1));
    pt.Label = YmOfIndex(month);
    pt.RiekiR = PLRatio(s.M.Base, s.M.Rieki);
    pt.Rieki = yen ? s.M.Rieki : s.M.Rieki_;
    pt.Total = yen ? total : total_;
    pt.Gain = s.M.Rieki >= Currency();
    r.Chart.push_back(pt);
  }
}

void Valuation(const TPLInput& in, Currency settledBase, TPLResult& r) {
  std::array<TPLJikaRow, 7>& j = r.Jika;
  QString kz;
  Currency ks;
  bool first = true;
  for (TPLZanRow& z : r.Zan) {
    // The holdings arrive grouped by account, so the rate is looked up only when the account
    // changes.
    if (first || z.Kz != kz) {
      first = false;
      kz = z.Kz;
      const TPLAccount* a = FindAccount(in.Accounts, kz);
      ks = a ? a->Ks : Currency();
    }
    Currency close;
    // A period that ended before today is valued at the close for its last day, any other at the
    // master's close. An unset lookup leaves the price at zero.
    if (in.End < in.Today) {
      if (in.Closes.LastClose) close = in.Closes.LastClose(z.Cd, in.End);
    } else if (in.Closes.MasterClose) {
      close = in.Closes.MasterClose(z.Cd);
    }
    if (z.Yt != 0) {
      // A foreign quote is in local currency: 20 at a rate of 150 gives 3000 yen.
      z.cfTa = close * ks;
      z.cfTa_ = close;
    } else {
      z.cfTa = close;
      z.cfTa_ = {};
    }
    // Without a positive yen price the holding stays unvalued and is left out of all totals below,
    // its cost included.
    if (z.cfTa <= Currency()) {
      z.cfTa = z.cfTa_ = {};
      continue;
    }
    z.Valued = true;
    const bool shortRow = z.Tr == u'D';
    z.cfMny = z.cfTa * Currency(z.Su);
    z.cfMny_ = z.cfTa_ * Currency(z.Su);
    // A short gains as the price falls, so both differences are taken the other way round.
    z.cfTaSa = shortRow ? z.Ta - z.cfTa : z.cfTa - z.Ta;
    z.Rieki = shortRow ? z.Mny - z.cfMny : z.cfMny - z.Mny;
    // A yen holding has no local price; without this test its local profit would be worked out
    // against a market value of zero.
    if (z.cfTa_ > Currency()) {
      z.cfTaSa_ = shortRow ? z.Ta_ - z.cfTa_ : z.cfTa_ - z.Ta_;
      z.Rieki_ = shortRow ? z.Mny_ - z.cfMny_ : z.cfMny_ - z.Mny_;
    }
    z.RiekiR = PLRatioText(z.Mny, z.Rieki);
    z.RiekiR_ = PLRatioText(z.Mny_, z.Rieki_);
    // Tax holds the market value after deducting the tax on the open profit, not the tax itself.
    z.Tax = z.cfMny - TaxOf(z.Rieki, in.Tax);
    const int c = z.Tr == u'1' ? 1 : z.Tr == u'A' ? 2 : 3;
    j[c].Tate += z.Mny;
    j[c].Jika += z.cfMny;
    j[c].Rieki += z.Rieki;
    j[c].Tate_ += z.Mny_;
    j[c].Jika_ += z.cfMny_;
    j[c].Rieki_ += z.Rieki_;
  }
  for (int c = 1; c <= 3; ++c) {
    j[c].RiekiR = PLRatioText(j[c].Tate, j[c].Rieki, {});
    j[c].RiekiR_ = PLRatioText(j[c].Tate_, j[c].Rieki_, {});
  }
  // Row 4 joins the long and short margin positions, row 5 everything held, row 6 settled and open
  // profit together.
  j[4].Tate = j[2].Tate + j[3].Tate;
  j[4].Tate_ = j[2].Tate_ + j[3].Tate_;
  // Cash at market value, margin positions at their profit.
  j[5].Tate = j[1].Tate + j[4].Tate;
  // Cash shares worth 100,000, a long profit of 5,000 and a short loss of 2,000 give 103,000.
  j[5].Jika = j[1].Jika + j[2].Rieki + j[3].Rieki;
  j[5].Rieki = j[1].Rieki + j[2].Rieki + j[3].Rieki;
  j[5].RiekiR = PLRatioText(j[5].Tate, j[5].Rieki, {});
  j[5].Tate_ = j[1].Tate_ + j[4].Tate_;
  j[5].Jika_ = j[1].Jika_ + j[2].Rieki_ + j[3].Rieki_;
  j[5].Rieki_ = j[1].Rieki_ + j[2].Rieki_ + j[3].Rieki_;
  j[5].RiekiR_ = PLRatioText(j[5].Tate_, j[5].Rieki_, {});
  // Reads the total row of FillKakutei, which must therefore have run before.
  j[6].Rieki = r.Kakutei[4].Rieki + j[5].Rieki;
  // The base matches the profit above it: what was put into settled trades plus what is tied up in
  // open ones.
  j[6].RiekiR = PLRatioText(settledBase + j[5].Tate, j[6].Rieki, {});
  j[6].Rieki_ = r.Kakutei[4].Rieki_ + j[5].Rieki_;
  // The account's worth is its money balance plus the value of what it holds.
  r.Koza[11].Nyukin = r.Koza[10].Nyukin + j[5].Jika;
  r.Koza[11].Nyukin_ = r.Koza[10].Nyukin_ + j[5].Jika_;
}

}  // namespace

TPLResult CalcProfitLoss(const TPLInput& in) {
  TPLResult r;
  TTotals t;
  std::vector<TTradDay> tradDay;
  // On a stop the caller gets the reason and the account in an otherwise unfilled result.
  if (!TradePass(in, r, t, tradDay)) return r;
  FillKoza(t, r);
  PoolPass(in, tradDay, r, t);
  // Has to follow PoolPass, which collects the settled amounts; the detail rows that the next two
  // calls read come from there as well.
  const Currency settledBase = FillKakutei(t, r);
  MonthlyRows(in, r);
  ChartFeed(in, r);
  Valuation(in, settledBase, r);
  // Puts each stock's months in date order with its total last; a stable sort keeps rows of equal
  // date as they were added.
  std::stable_sort(r.Mon.begin(), r.Mon.end(), [](const TPLMonRow& a, const TPLMonRow& b) {
    if (a.Cd != b.Cd) return a.Cd < b.Cd;
    return a.Dt < b.Dt;
  });
  return r;
}
