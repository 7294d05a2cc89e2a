// The trend points and gaps of a thumbnail chart.

#include "thumbnails/ThumbTrendPoints.h"

#include <algorithm>

#include "components/numbers/MoneyMath.h"

namespace {

// A step is a fortieth of the range, so the reversals tried run from 3/40 (7.5 percent) to 10/40
// (25 percent) of it.
constexpr int TrendKFirst = 3, TrendKLast = 10, TrendDivision = 40;

// One zigzag of the shown rows with the reversal of K steps.
TTrendDatasB TrendZigzag(const TThumbPass& Pass, int K) {
  // Closes decide the turns; highs and lows only give a point its price. With a range of 1000 to
  // 1400 a step is 10, so at K = 3 a rise whose best close was 1200 turns at a close of 1170 or
  // lower.
  TTrendDatasB pts;
  const TDatas_& rows = Pass.Rows;
  const int first = std::max(Pass.In.StartIndex, 0);
  const int last = std::min(Pass.In.LastIndex, int(rows.size()) - 1);
  Currency step, rev, ref;
  bool up = true;
  for (int b = first; b <= last; ++b) {
    const TDataRowB& r = rows[size_t(b)];
    if (r.Ed <= Currency()) continue;
    if (step == Currency()) {
      // Until the range gives a step, every row starts the list again.
      step = DivCurrDbl((Pass.Range.WPMax - Pass.Range.WPMin).ToDouble(), TrendDivision);
      rev = step * Currency(K);
      ref = r.Ed;
      up = true;
      // The first row gives two points, a bottom at its close and a top at its high, so the
      // branches below have a last point to move.
      pts = {TTrendDataB{b, r.Ed, 0, {}, false, 0, 0}, TTrendDataB{b, r.Hi, 0, {}, true, 0, 0}};
    } else if (up) {
      if (r.Ed <= ref - rev) {
        pts.push_back(TTrendDataB{b, r.Lo, 0, {}, false, 0, 0});
        up = false;
        ref = r.Ed;
      } else if (r.Ed >= ref) {
        // The top moves here even when an earlier bar had the higher high; TrendRefine searches
        // for that one later.
        pts.back().TrBar = b;
        pts.back().TrPrice = r.Hi;
        ref = r.Ed;
      }
    } else {
      if (r.Ed >= ref + rev) {
        pts.push_back(TTrendDataB{b, r.Hi, 0, {}, true, 0, 0});
        up = true;
        ref = r.Ed;
      } else if (r.Ed <= ref) {
        pts.back().TrBar = b;
        pts.back().TrPrice = r.Lo;
        ref = r.Ed;
      }
    }
    // The extra point repeats the side of the one before it, so tops and bottoms need not
    // alternate at the end.
    if (b == last && pts.back().TrBar != b) pts.push_back(TTrendDataB{b, r.Ed, 0, {}, pts.back().TrTop, 0, 0});
  }
  return pts;
}

// Each point's true extreme between its neighbours, then the points shifted
// by one behind the range's main extreme, each knowing its leg.
void TrendRefine(const TThumbPass& Pass, TThumbTrendResult& T) {
  const TDatas_& rows = Pass.Rows;
  TTrendDatasB& pts = T.Points;
  const int n = int(pts.size());
  for (int i = 0; i < n; ++i) {
    TTrendDataB& p = pts[size_t(i)];
    const TDataRowB& at = rows[size_t(p.TrBar)];
    p.TrLblBar = p.TrBar;
    p.TrLblPrice = p.TrTop ? at.Hi : at.Lo;
    const int from = i > 0 ? pts[size_t(i - 1)].TrBar + 1 : Pass.In.StartIndex;
    const int to = i == n - 1 ? Pass.In.LastIndex : pts[size_t(i + 1)].TrBar;
    for (int l = std::max(from, 0); l <= to && l < int(rows.size()); ++l) {
      const TDataRowB& r = rows[size_t(l)];
      if (r.Ed <= Currency() || !Pass.IsShown(l)) continue;
      if (p.TrTop ? r.Hi > p.TrLblPrice : r.Lo < p.TrLblPrice) {
        p.TrLblBar = l;
        p.TrLblPrice = p.TrTop ? r.Hi : r.Lo;
      }
    }
  }
  // The shift runs from the back because a slot's own TrBar must be read before it is overwritten.
  // Points at bars 5, 12 and 20 with LastIndex 24 become slots 1 to 3 with the legs 5-12, 12-20
  // and 20-24.
  pts.push_back({});
  for (int i = n; i >= 1; --i) {
    const TTrendDataB before = pts[size_t(i - 1)];
    TTrendDataB& p = pts[size_t(i)];
    const int ownBar = i == n ? Pass.In.LastIndex : p.TrBar;
    p = before;
    p.TrStart = before.TrBar;
    p.TrEnd = ownBar;
  }
  const int hiI = Pass.Range.HiIndex, loI = Pass.Range.LoIndex;
  TTrendDataB& p0 = pts[0];
  if (hiI < loI)
    p0 = {hiI, rows[size_t(hiI)].Hi, hiI, rows[size_t(hiI)].Hi, true, hiI, loI};
  else
    p0 = {loI, rows[size_t(loI)].Lo, loI, rows[size_t(loI)].Lo, false, loI, hiI};

  // The highest top followed by a bottom and the lowest bottom followed by
  // a top, leaving out the newest and the oldest point.
  T.Hi = Currency();
  T.Lo = Currency(2147483647);
  int tops = 0, bottoms = 0;
  // Going back in time, the count of the other side tells whether such a turn lies later. The
  // newest point is not counted, so a top followed by that one alone is passed over.
  for (int i = int(pts.size()) - 2; i >= 1; --i) {
    const TTrendDataB& p = pts[size_t(i)];
    (p.TrTop ? tops : bottoms) += 1;
    if (p.TrTop && bottoms > 0 && p.TrLblPrice > T.Hi) {
      T.HiIndex = p.TrLblBar;
      T.Hi = p.TrLblPrice;
    } else if (!p.TrTop && tops > 0 && p.TrLblPrice < T.Lo) {
      T.LoIndex = p.TrLblBar;
      T.Lo = p.TrLblPrice;
    }
  }
}

// Record Idx + 1 (at most the last) for a new gap.
TMadoRec& GapNext(TMadoRecs& Recs, int& Idx) {
  Idx = std::min(Idx + 1, ThumbMadoCount - 1);
  TMadoRec& g = Recs[size_t(Idx)];
  g.End = -1;
  g.Closed = false;
  return g;
}

}  // namespace

TThumbTrendResult ThumbTrendPoints(const TThumbPass& Pass) {
  TThumbTrendResult t;
  t.Div = TrendDivision;
  for (int k = TrendKFirst;; ++k) {
    t.K = k;
    t.Points = TrendZigzag(Pass, k);
    if (int(t.Points.size()) <= Pass.In.Param.Trend1 + 3 || k >= TrendKLast) break;
  }
  const int hiI = Pass.Range.HiIndex, loI = Pass.Range.LoIndex;
  // Without closes or with a flat range the points stay unrefined, and Hi, Lo and their indexes
  // keep their defaults.
  if (!t.Points.empty() && hiI >= 0 && loI >= 0 && hiI != loI) TrendRefine(Pass, t);
  return t;
}

void ThumbFindGaps(const TDatas_& Rows, int StartIndex, int LastIndex, TMadoRecs& Recs, int& Idx) {
  for (TMadoRec& g : Recs) {
    g.Start = g.End = -1;
    g.Edge1 = g.Edge2 = Currency();
    g.Closed = false;
  }
  Idx = -1;
  Currency prevH, prevL;
  bool havePrev = false;
  const int first = std::max(StartIndex, 0);
  const int last = std::min(LastIndex, int(Rows.size()) - 1);
  for (int row = first; row <= last; ++row) {
    const TDataRowB& r = Rows[size_t(row)];
    if (r.Ed <= Currency()) continue;
    // Start and End of a record count rows from StartIndex, not from the beginning of Rows.
    const int n = row - StartIndex;
    const Currency h = r.Hi, l = r.Lo;
    // A gap needs a bar before it: the first bar with a close only sets the
    // previous high and low.
    if (n > 0 && havePrev) {
      // Edge1 is the lower edge in both directions. A previous high of 100 and a low of 103 give
      // the gap 100-103; equal prices give none.
      if (l > prevH) {
        TMadoRec& g = GapNext(Recs, Idx);
        g.Start = n;
        g.Edge1 = prevH;
        g.Edge2 = l;
        g.Up = true;
      } else if (prevL > h) {
        TMadoRec& g = GapNext(Recs, Idx);
        g.Start = n;
        g.Edge1 = h;
        g.Edge2 = prevL;
        g.Up = false;
      }
      for (int j = 0; j <= Idx; ++j) {
        TMadoRec& g = Recs[size_t(j)];
        if (g.Closed) continue;
        // Only a price beyond the far edge fills the gap here; one that just reaches it leaves a
        // gap of no height open in the next loop.
        if (g.Up ? g.Edge1 > l : h > g.Edge2) {
          g.End = n;
          g.Closed = true;
        }
      }
      const int before = Idx;
      for (int j = 0; j <= before; ++j) {
        TMadoRec& g = Recs[size_t(j)];
        if (g.Closed) continue;
        // A part fill ends the record on the row before and opens a new one for the rest: 100-103
        // with a low of 101 goes on as 100-101.
        if (g.Up && g.Edge2 > l) {
          g.End = n - 1;
          g.Closed = true;
          // Copied first, since with a full list GapNext may hand back g itself.
          const Currency e1 = g.Edge1;
          TMadoRec& nw = GapNext(Recs, Idx);
          nw.Start = n;
          nw.Edge1 = e1;
          nw.Edge2 = l;
          nw.Up = true;
        } else if (!g.Up && h > g.Edge1) {
          g.End = n - 1;
          g.Closed = true;
          const Currency e2 = g.Edge2;
          TMadoRec& nw = GapNext(Recs, Idx);
          nw.Start = n;
          nw.Edge1 = h;
          nw.Edge2 = e2;
          nw.Up = false;
        }
      }
    }
    prevH = h;
    prevL = l;
    havePrev = true;
    // A gap still open ends at the last row with Closed left false, which tells it from a filled
    // one.
    if (row == last)
      for (int j = 0; j <= Idx; ++j)
        if (!Recs[size_t(j)].Closed) Recs[size_t(j)].End = n;
  }
}
