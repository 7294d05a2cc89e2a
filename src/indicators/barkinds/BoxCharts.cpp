/*
 * Turns closing prices into Kagi lines, Renko bricks and point-and-figure columns; highs and lows
 * play no part. Each builder empties R, then walks the bars once in ascending order, skipping a
 * bar unless it and the bar before both have a positive close. The first usable bar opens a record
 * and sets the direction, and later bars extend that record or start new ones. Results go both
 * into R and into the fields of each bar, and direction, count and level carry over from bar to
 * bar, so a walk cannot start midway.
 */
#include "indicators/barkinds/BoxCharts.h"

#include <algorithm>
#include <cmath>

namespace {

// The close of bar I - 1 (0 for the first bar).
Currency PrevClose(const TIndicatorContext& C, int I) { return I >= 1 ? C.Bar(I - 1).Ed : Currency(); }

int WalkEnd(const TIndicatorContext& C) { return std::min(C.LastIdx, C.High()); }

// Closes the current record at the bar before I (never before its own
// first bar or the range) and appends a new one starting at I.
void NextRecord(const TIndicatorContext& C, TPfDatas& R, int I, Currency AStart, Currency AEnd) {
  // R must not be empty here. When one bar adds several bricks, the earlier ones begin and end on
  // that bar, because First keeps Last from falling to I - 1.
  TPfData& cur = R.back();
  cur.Last = std::max({I - 1, C.SIndex, cur.First});
  TPfData n;
  n.First = I;
  n.Start = AStart;
  n.End = AEnd;
  R.push_back(n);
}

}  // namespace

Currency KagiTurn(const TChartParam& P, Currency APrice) {
  if (!P.KagiR) return P.KagiW;
  // A whole number, halves to even.
  const Currency v = APrice * P.Kagi1 / Currency(100);
  // With Kagi1 at 1, a price of 250 gives 2.5 and so 2, while 350 gives 3.5 and so 4. Small prices
  // can round to 0, and BuildKagi skips such bars.
  return Currency(static_cast<long long>(std::nearbyint(v.ToDouble())));
}

void BuildKagi(TIndicatorContext& C, TPfDatas& R) {
  R.clear();
  bool up = false;
  int cnt = 0;
  Currency lineEnd;
  const int last = WalkEnd(C);
  for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
    const Currency pc = PrevClose(C, i);
    TData& b = C.Bar(i);
    const Currency c = b.Ed;
    if (!(pc > Currency()) || !(c > Currency()) || !(KagiTurn(C.P(), c) > Currency())) continue;
    Currency lvl;
    if (R.empty()) {
      up = pc <= c;
      R.push_back({i - 1, i, pc, c});
      lvl = c;
      lineEnd = c;
    } else {
      lvl = lineEnd;
      TPfData& cur = R.back();
      const Currency t = KagiTurn(C.P(), cur.End);
      // The turn is measured from the line's extreme, not from the last close, and must be
      // exceeded: a move of exactly t does not reverse.
      const bool reverse = up ? !(cur.End - t <= c) : cur.End + t < c;
      if (reverse) {
        R.push_back({i, i, cur.End, c});
        lineEnd = c;
        up = !up;
        cnt = 0;
      } else {
        cur.Last = i;
        if (up ? c > cur.End : c < cur.End) cur.End = c;
        lineEnd = cur.End;
      }
      cnt += up ? 1 : -1;
    }
    b.X().KagiSt = lvl;
    b.X().KagiEd = lineEnd;
    b.X().KagiCnt = cnt;
  }
}

void BuildRenko(TIndicatorContext& C, Currency S, TPfDatas& R) {
  R.clear();
  if (C.P().Renko1 < 1 || !(S > Currency())) return;
  bool up = false;
  int cnt = 0;
  Currency p, s2;
  const int last = WalkEnd(C);
  for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
    const Currency pc = PrevClose(C, i);
    TData& b = C.Bar(i);
    const Currency c = b.Ed;
    if (!(pc > Currency()) || !(c > Currency())) continue;
    b.X().RenkoSt = b.X().RenkoEd = Currency();
    b.X().RenkoNew = b.X().RenkoCnt = 0;
    if (R.empty()) {
      s2 = S * 2;
      p = c;
      up = pc <= c;
      const Currency st = up ? p - S : p + S;
      R.push_back({C.SIndex, i, st, p});
      b.X().RenkoSt = st;
      b.X().RenkoEd = p;
      b.X().RenkoNew = up ? 1 : -1;
    } else {
      // A reversal needs two box sizes and its first brick starts one box back. With S 10 and a
      // rising p of 100, a close of 65 gives 90 to 80 here, then 80 to 70 below, so RenkoNew is
      // -2.
      if (up && c <= p - s2) {
        NextRecord(C, R, i, p - S, p - s2);
        b.X().RenkoSt = p - S;
        p = p - s2;
        b.X().RenkoNew = -1;
        up = false;
        cnt = 0;
      } else if (!up && p + s2 <= c) {
        NextRecord(C, R, i, p + S, p + s2);
        b.X().RenkoSt = p + S;
        p = p + s2;
        b.X().RenkoNew = 1;
        up = true;
        cnt = 0;
      }
      if (b.X().RenkoSt == Currency()) b.X().RenkoSt = p;
      if (up) {
        while (p + S <= c) {
          NextRecord(C, R, i, p, p + S);
          p = p + S;
          ++b.X().RenkoNew;
        }
      } else {
        while (p - S >= c) {
          NextRecord(C, R, i, p, p - S);
          p = p - S;
          --b.X().RenkoNew;
        }
      }
      if (b.X().RenkoNew == 0) b.X().RenkoSt = C.Bar(i - 1).X().RenkoSt;
      b.X().RenkoEd = p;
      cnt += up ? 1 : -1;
      b.X().RenkoCnt = cnt;
    }
  }
  if (!R.empty()) R.back().Last = std::max({last, C.SIndex, R.back().First});
}

void BuildPointFigure(TIndicatorContext& C, Currency B, TPfDatas& R) {
  R.clear();
  // A box of zero would keep the box loops below from ending.
  if (C.P().PandF2 < 1 || !(B > Currency())) return;
  bool up = false;
  int cnt = 0;
  Currency rev;
  const int last = WalkEnd(C);
  for (int i = std::max(C.SIndex, 0); i <= last; ++i) {
    const Currency pc = PrevClose(C, i);
    TData& b = C.Bar(i);
    const Currency c = b.Ed;
    if (!(pc > Currency()) || !(c > Currency())) continue;
    b.X().PfNew = b.X().PfCnt = 0;
    if (R.empty()) {
      rev = B * (C.P().PandF1 + 1);
      // Equal closes start a falling column here, whereas Kagi and Renko start upwards.
      up = pc < c;
      b.X().PfSt = up ? c - B : c + B;
      b.X().PfEd = c;
      TPfData n{C.SIndex, i, b.X().PfSt, b.X().PfEd, 1, up};
      R.push_back(n);
    } else {
      const TData& prev = C.Bar(i - 1);
      b.X().PfSt = prev.X().PfSt;
      b.X().PfEd = prev.X().PfEd;
      // Boxes while the close reaches one more box in the column's way.
      auto addBoxes = [&](TPfData& col) {
        while (up ? b.X().PfEd + B <= c : b.X().PfEd - B >= c) {
          b.X().PfEd += up ? B : -B;
          ++col.Count;
          b.X().PfNew += up ? 1 : -1;
        }
        col.End = b.X().PfEd;
      };
      const bool reverse = up ? c <= b.X().PfEd - rev : b.X().PfEd + rev <= c;
      if (reverse) {
        up = !up;
        // With B 10, PandF1 3 and a rising end of 200, a close of 155 passes the turn at 160: the
        // column starts at 190 and drops three boxes to 160.
        b.X().PfSt = up ? b.X().PfEd + B : b.X().PfEd - B;
        b.X().PfEd = b.X().PfSt;
        NextRecord(C, R, i, b.X().PfSt, b.X().PfEd);
        R.back().Last = i;
        R.back().Up = up;
        cnt = 0;
        b.X().PfNew = 0;
        addBoxes(R.back());
      } else if (up ? b.X().PfEd + B <= c : b.X().PfEd - B >= c) {
        b.X().PfSt = b.X().PfEd;
        b.X().PfNew = 0;
        addBoxes(R.back());
      }
      cnt += up ? 1 : -1;
      b.X().PfCnt = cnt;
    }
    b.X().PfUpRev = b.X().PfEd + rev;
    b.X().PfDnRev = b.X().PfEd - rev;
  }
  if (!R.empty()) R.back().Last = std::max({last, C.SIndex, R.back().First});
}
