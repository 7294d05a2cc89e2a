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
    b.KagiSt = lvl;
    b.KagiEd = lineEnd;
    b.KagiCnt = cnt;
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
    b.RenkoSt = b.RenkoEd = Currency();
    b.RenkoNew = b.RenkoCnt = 0;
    if (R.empty()) {
      s2 = S * 2;
      p = c;
      up = pc <= c;
      const Currency st = up ? p - S : p + S;
      R.push_back({C.SIndex, i, st, p});
      b.RenkoSt = st;
      b.RenkoEd = p;
      b.RenkoNew = up ? 1 : -1;
    } else {
      if (up && c <= p - s2) {
        NextRecord(C, R, i, p - S, p - s2);
        b.RenkoSt = p - S;
        p = p - s2;
        b.RenkoNew = -1;
        up = false;
        cnt = 0;
      } else if (!up && p + s2 <= c) {
        NextRecord(C, R, i, p + S, p + s2);
        b.RenkoSt = p + S;
        p = p + s2;
        b.RenkoNew = 1;
        up = true;
        cnt = 0;
      }
      if (b.RenkoSt == Currency()) b.RenkoSt = p;
      if (up) {
        while (p + S <= c) {
          NextRecord(C, R, i, p, p + S);
          p = p + S;
          ++b.RenkoNew;
        }
      } else {
        while (p - S >= c) {
          NextRecord(C, R, i, p, p - S);
          p = p - S;
          --b.RenkoNew;
        }
      }
      if (b.RenkoNew == 0) b.RenkoSt = C.Bar(i - 1).RenkoSt;
      b.RenkoEd = p;
      cnt += up ? 1 : -1;
      b.RenkoCnt = cnt;
    }
  }
  if (!R.empty()) R.back().Last = std::max({last, C.SIndex, R.back().First});
}

void BuildPointFigure(TIndicatorContext& C, Currency B, TPfDatas& R) {
  R.clear();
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
    b.PfNew = b.PfCnt = 0;
    if (R.empty()) {
      rev = B * (C.P().PandF1 + 1);
      up = pc < c;
      b.PfSt = up ? c - B : c + B;
      b.PfEd = c;
      TPfData n{C.SIndex, i, b.PfSt, b.PfEd, 1, up};
      R.push_back(n);
    } else {
      const TData& prev = C.Bar(i - 1);
      b.PfSt = prev.PfSt;
      b.PfEd = prev.PfEd;
      // Boxes while the close reaches one more box in the column's way.
      auto addBoxes = [&](TPfData& col) {
        while (up ? b.PfEd + B <= c : b.PfEd - B >= c) {
          b.PfEd += up ? B : -B;
          ++col.Count;
          b.PfNew += up ? 1 : -1;
        }
        col.End = b.PfEd;
      };
      const bool reverse = up ? c <= b.PfEd - rev : b.PfEd + rev <= c;
      if (reverse) {
        up = !up;
        b.PfSt = up ? b.PfEd + B : b.PfEd - B;
        b.PfEd = b.PfSt;
        NextRecord(C, R, i, b.PfSt, b.PfEd);
        R.back().Last = i;
        R.back().Up = up;
        cnt = 0;
        b.PfNew = 0;
        addBoxes(R.back());
      } else if (up ? b.PfEd + B <= c : b.PfEd - B >= c) {
        b.PfSt = b.PfEd;
        b.PfNew = 0;
        addBoxes(R.back());
      }
      cnt += up ? 1 : -1;
      b.PfCnt = cnt;
    }
    b.PfUpRev = b.PfEd + rev;
    b.PfDnRev = b.PfEd - rev;
  }
  if (!R.empty()) R.back().Last = std::max({last, C.SIndex, R.back().First});
}
