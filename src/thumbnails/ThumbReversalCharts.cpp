// The charts without a time axis of a thumbnail (Kagi, Renko, point and
// figure, the inverse watch curve): each builds its point list from the
// shown closes, fills its own series and fixes the price axis. And the
// new-price lines, which keep the time axis.

#include "thumbnails/ThumbReversalCharts.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "components/numbers/MoneyMath.h"
#include "thumbnails/ChartB.h"

namespace {

// The price axis of a chart without a time axis: the range from 5 % to 95 %
// of the height.
void ReversalPriceAxis(TChartAxis* Axis, Currency Lo, Currency Hi) {
  // Lo above Hi means that the running extremes still hold their start sentinels; the axis then
  // stays as it was.
  if (!Axis || Lo > Hi) return;
  Axis->SetMinMax(Lo.ToDouble(), Hi.ToDouble());
  Axis->StartPosition = 5;
  Axis->EndPosition = 95;
}

// Row 0 gets 0 as its previous close, and the builders skip rows whose previous close is not
// positive, so no line, brick or column can begin there.
Currency ReversalPrevClose(const TDatas_& Rows, int Row) { return Row > 0 ? Rows[size_t(Row - 1)].Ed : Currency(); }

// The ring of the last N lines' (high, low) pairs.
struct ReversalLineRing {
  int N;
  std::deque<std::pair<Currency, Currency>> Pairs;
  bool Full() const { return int(Pairs.size()) >= N; }
  void Put(Currency Hi, Currency Lo) {
    Pairs.emplace_back(Hi, Lo);
    while (int(Pairs.size()) > N) Pairs.pop_front();
  }
  // Needs at least one pair, since front() of an empty deque is undefined; the callers put a pair
  // in first.
  void Extremes(Currency& Hi, Currency& Lo) const {
    Hi = Pairs.front().first;
    Lo = Pairs.front().second;
    for (const auto& p : Pairs) {
      Hi = std::max(Hi, p.first);
      Lo = std::min(Lo, p.second);
    }
  }
};

}  // namespace

// A close beyond the highest or lowest price of the last N lines starts a new line. The current
// line and both limits travel from row to row in the SinNe slots, so the rows have to be visited
// in ascending order. Rows before the first shown one fill the ring and slots but add no record.
std::vector<TSinNeRec> ThumbSinNeLines(TThumbPass& Pass) {
  std::vector<TSinNeRec> recs;
  const int n = Pass.In.Param.Sinne1;
  if (n <= 0) return recs;
  TDatas_& rows = Pass.Rows;
  const int first = std::max(Pass.In.StartIndex, 0);
  const int last = std::min(Pass.In.LastIndex, int(rows.size()) - 1);
  ReversalLineRing ring{n, {}};
  bool up = true;
  int open = -1;  // the record of the line drawn now
  // Starting N rows early lets the ring fill before the shown part. With StartIndex 100 and N 3,
  // rows 97 to 99 supply the three lines and row 100 can be the first to break, provided that all
  // closes involved are positive.
  for (int r = std::max(Pass.In.StartIndex - n, 0); r <= last; ++r) {
    TDataRowB& row = rows[size_t(r)];
    const TDataRowB zero{};
    const TDataRowB& p = r > 0 ? rows[size_t(r - 1)] : zero;
    row.SinNeTo = row.SinNeFrom = Currency();
    const Currency c = row.Ed, pc = p.Ed;
    if (pc <= Currency() || c <= Currency()) continue;
    bool newLine = false;
    if (!ring.Full()) {
      // The first lines: one per close until the ring holds N of them.
      row.SinNeTo = c;
      row.SinNeFrom = pc;
      up = c > pc;
      ring.Put(c, c);
      // The next row compares its close with these limits through p, so they must be stored as
      // soon as the ring is full.
      if (ring.Full()) ring.Extremes(row.SinNeHi, row.SinNeLo);
      continue;
    }
    row.SinNeTo = p.SinNeTo;
    row.SinNeFrom = p.SinNeFrom;
    // A line in the same direction starts at the previous line's end, a turn at its start. With an
    // up line from 100 to 110 and limits 110 and 95, a close of 112 gives 110 to 112, while a
    // close of 94 gives 100 to 94. A close on or between the limits changes nothing.
    if (up) {
      if (c > p.SinNeHi) {
        row.SinNeFrom = p.SinNeTo;
        newLine = true;
      } else if (p.SinNeLo > c) {
        row.SinNeFrom = p.SinNeFrom;
        newLine = true;
        up = false;
      }
    } else {
      if (p.SinNeLo > c) {
        row.SinNeFrom = p.SinNeTo;
        newLine = true;
      } else if (c > p.SinNeHi) {
        row.SinNeFrom = p.SinNeFrom;
        newLine = true;
        up = true;
      }
    }
    if (newLine) row.SinNeTo = c;
    if (newLine && r >= first) {
      if (open >= 0) recs[size_t(open)].End = r - 1;
      TSinNeRec rec;
      // The first record is stretched back to the first shown row even when its break comes later:
      // a break at row 105 with first at 100 gets Start 100.
      rec.Start = open < 0 ? first : r;
      rec.End = r;
      rec.From = row.SinNeFrom;
      rec.To = row.SinNeTo;
      // The break prices are the limits this close has just crossed, taken from the previous row
      // because the ring has not yet received the new line.
      rec.BrkLo = p.SinNeLo;
      rec.BrkHi = p.SinNeHi;
      recs.push_back(rec);
      open = int(recs.size()) - 1;
    }
    if (r == last && open >= 0) recs[size_t(open)].End = r;
    if (newLine || r == last) {
      // A falling line has From above To, so the pair is sorted into high and low before it enters
      // the ring.
      ring.Put(std::max(row.SinNeFrom, row.SinNeTo), std::min(row.SinNeFrom, row.SinNeTo));
      ring.Extremes(row.SinNeHi, row.SinNeLo);
    } else {
      row.SinNeHi = p.SinNeHi;
      row.SinNeLo = p.SinNeLo;
    }
  }
  return recs;
}

// A line grows until the close moves back from its end by more than KagiStep; then a line in the
// other direction starts at that end. With an up line ending at 1000 and Kagi1 at 3 the step is
// 30: a close of 970 keeps the line and its end, a close of 969 adds a line from 1000 to 969.
void TChartB::BuildKagi() {
  FKagis.clear();
  const int first = std::max(FStartIndex, 0);
  const int last = std::min(FLastIndex, int(FDatas.size()) - 1);
  bool up = true;
  for (int row = first; row <= last; ++row) {
    const Currency c = FDatas[size_t(row)].Ed, pc = ReversalPrevClose(FDatas, row);
    // Without a positive step any small move back would turn the line, so such rows are passed
    // over.
    if (c <= Currency() || pc <= Currency() || KagiStep(c) <= Currency()) continue;
    if (FKagis.empty()) {
      up = c >= pc;
      // The first line begins at the previous row's close. That row exists, because row 0 has
      // already been skipped for its zero previous close.
      AddKagi(row - 1, row, pc, c, Currency(), Currency());
      continue;
    }
    TKagiRec& l = FKagis.back();
    if (up) {
      if (c >= l.To - KagiStep(l.To)) {
        l.End = row;
        l.To = std::max(l.To, c);
      } else {
        // AddKagi may move the vector's storage, so l must not be used after the call.
        const Currency from = l.To;
        AddKagi(row, row, from, c, Currency(), Currency());
        up = false;
      }
    } else {
      if (c <= l.To + KagiStep(l.To)) {
        l.End = row;
        l.To = std::min(l.To, c);
      } else {
        const Currency from = l.To;
        AddKagi(row, row, from, c, Currency(), Currency());
        up = true;
      }
    }
  }
  // A line turns thick where it passes the previous line's high and thin
  // where it falls under its low.
  for (size_t i = 1; i < FKagis.size(); ++i) {
    const TKagiRec& pl = FKagis[i - 1];
    TKagiRec& l = FKagis[i];
    const Currency lo = std::min(pl.From, pl.To), hi = std::max(pl.From, pl.To);
    // The first line starts one row before the row that created it, which can lie before the shown
    // rows; the clamp keeps the search inside them.
    const int s = std::max(l.Start, first), e = std::min(l.End, last);
    if (l.To >= l.From && l.To >= hi) {
      for (int r = s; r <= e; ++r)
        if (FDatas[size_t(r)].Ed >= hi && FDatas[size_t(r)].Ed > Currency()) {
          // The stored value is the price limit, not the row or the close that reached it. The
          // search ends at the first close on or beyond the limit, and without one the field stays
          // 0.
          l.ThickAt = hi;
          break;
        }
    } else if (l.To < l.From && l.To <= lo) {
      for (int r = s; r <= e; ++r)
        if (FDatas[size_t(r)].Ed <= lo && FDatas[size_t(r)].Ed > Currency()) {
          l.ThinAt = lo;
          break;
        }
    }
  }
  if (!FSrKagi || FKagis.empty()) return;
  FSrKagi->AddNullXY(-1, 0);
  Currency lo = ThumbMinStart, hi = ThumbMaxStart;
  for (size_t i = 0; i < FKagis.size(); ++i) {
    FSrKagi->AddXY(double(i), FKagis[i].To.ToDouble());
    lo = std::min({lo, FKagis[i].From, FKagis[i].To});
    hi = std::max({hi, FKagis[i].From, FKagis[i].To});
  }
  FSrKagi->AddNullXY(double(FKagis.size()), 0);
  ReversalPriceAxis(RightAxis(), lo, hi);
}

// The height CMax - CMin is split into Renko1 boxes: closes from 1000 to 1200 with Renko1 at 20
// give a box of 10. base is the end price of the newest brick, and each step compares the close
// with it.
void TChartB::BuildRenko(Currency CMin, Currency CMax) {
  FRenkos.clear();
  const int first = std::max(FStartIndex, 0);
  const int last = std::min(FLastIndex, int(FDatas.size()) - 1);
  Currency box, base;
  bool up = true;
  for (int row = first; row <= last; ++row) {
    const Currency c = FDatas[size_t(row)].Ed, pc = ReversalPrevClose(FDatas, row);
    if (c <= Currency() || pc <= Currency()) continue;
    if (FRenkos.empty()) {
      box = DivCurrDbl((CMax - CMin).ToDouble(), Param().Renko1);
      base = c;
      up = c >= pc;
      // The first brick is laid backwards from the close, so that its end equals base. With a box
      // of 0 no brick is added and the list stays empty.
      if (box > Currency()) AddRenko(FStartIndex, row, up ? c - box : c + box, c);
    }
    if (box <= Currency()) continue;
    // A turn needs two boxes against the bricks.
    if (up && c <= base - box * Currency(2)) {
      EndRenko(int(FRenkos.size()) - 1, row - 1);
      // The first brick after a turn leaves out the box next to the old end. With base 100, box 10
      // and a close of 78 it runs from 90 to 80 and base becomes 80; a close of 69 would add 80 to
      // 70 in the loop below.
      AddRenko(row, row, base - box, base - box * Currency(2));
      base -= box * Currency(2);
      up = false;
    } else if (!up && c >= base + box * Currency(2)) {
      EndRenko(int(FRenkos.size()) - 1, row - 1);
      AddRenko(row, row, base + box, base + box * Currency(2));
      base += box * Currency(2);
      up = true;
    }
    if (up) {
      // One bar can add several bricks, one for each whole box. The loop ends only because box is
      // positive, which the check above ensures.
      while (c >= base + box) {
        EndRenko(int(FRenkos.size()) - 1, row - 1);
        AddRenko(row, row, base, base + box);
        base += box;
      }
    } else {
      while (c <= base - box) {
        EndRenko(int(FRenkos.size()) - 1, row - 1);
        AddRenko(row, row, base, base - box);
        base -= box;
      }
    }
  }
  if (FRenkos.empty()) return;
  EndRenko(int(FRenkos.size()) - 1, last);
  if (!FSrRenko) return;
  // Placeholders that give the bottom axis the brick count.
  Currency lo = ThumbMinStart, hi = ThumbMaxStart;
  const int n = int(FRenkos.size());
  for (int i = 0; i < n; ++i) {
    if (i == 0) FSrRenko->AddArrow(0, 0, 2, 0);
    FSrRenko->AddArrow(i, 0, i + 3, 0);
    if (i == n - 1) FSrRenko->AddArrow(i, 0, i + 4, 0);
    lo = std::min(lo, FRenkos[size_t(i)].To);
    hi = std::max(hi, FRenkos[size_t(i)].To);
  }
  ReversalPriceAxis(RightAxis(), lo, hi);
}

// e is the end price of the current column and moves in whole boxes from the first close. A close
// that neither extends the column by a box nor reaches the turning distance changes nothing.
void TChartB::BuildPointAndFigure(Currency CMin, Currency CMax) {
  FPfDatas.clear();
  const int first = std::max(FStartIndex, 0);
  const int last = std::min(FLastIndex, int(FDatas.size()) - 1);
  const TChartParam& prm = Param();
  const Currency box = DivCurrDbl((CMax - CMin).ToDouble(), prm.PandF2);
  // The extra box makes up for the one a new column skips. With PandF1 at 3 and box 10 the
  // distance is 40: an up column ending at 200 turns at 160, the new one starts at 190 and counts
  // 180, 170 and 160, which is 3 boxes.
  const Currency rev = box * Currency(prm.PandF1 + 1);
  Currency e, lo = ThumbMinStart, hi = ThumbMaxStart;
  for (int row = first; row <= last; ++row) {
    const Currency c = FDatas[size_t(row)].Ed, pc = ReversalPrevClose(FDatas, row);
    if (c <= Currency() || pc <= Currency()) continue;
    if (FPfDatas.empty()) {
      const bool up = c > pc;
      e = c;
      // The first column starts one box behind the close and counts that box, so its end matches
      // e.
      AddPfData(FStartIndex, row, up ? c - box : c + box, c, 1, up);
    }
    if (box > Currency()) {
      const int k = int(FPfDatas.size()) - 1;
      if (FPfDatas.back().Up) {
        if (c > e - rev) {
          for (; c >= e + box; e += box) ++FPfDatas.back().Count;
          FPfDatas.back().To = e;
        } else {
          // The new column starts one box beyond the old end.
          EndPfData(k, row - 1);
          e -= box;
          AddPfData(row, row, e, e, 0, false);
          for (; c <= e - box; e -= box) ++FPfDatas.back().Count;
          FPfDatas.back().To = e;
        }
      } else {
        // The mirror of the up case: a down column turns once the close is a full rev above its
        // end, otherwise it only takes on further boxes downwards.
        if (c >= e + rev) {
          EndPfData(k, row - 1);
          e += box;
          AddPfData(row, row, e, e, 0, true);
          for (; c >= e + box; e += box) ++FPfDatas.back().Count;
          FPfDatas.back().To = e;
        } else {
          for (; c <= e - box; e -= box) ++FPfDatas.back().Count;
          FPfDatas.back().To = e;
        }
      }
    }
    const TPfDataB& o = FPfDatas.back();
    lo = std::min({lo, o.From, o.To});
    hi = std::max({hi, o.From, o.To});
  }
  if (FPfDatas.empty()) return;
  EndPfData(int(FPfDatas.size()) - 1, last);
  TChartSeries *circle = FSrItems[124], *cross = FSrItems[125];
  if (!circle || !cross) return;
  circle->AddNullXY(-1, 0);
  cross->AddNullXY(-1, 0);
  const Currency half = box / Currency(2);
  for (int i = 0; i < int(FPfDatas.size()); ++i) {
    const TPfDataB& col = FPfDatas[size_t(i)];
    if (col.Count <= 0 || box <= Currency()) continue;
    Currency p = col.From;
    for (int k = 0; k < col.Count; ++k) {
      // Two half steps put each mark at the centre of its box: a down column from 190 with box 10
      // gets marks at 185, 175 and 165. The other series receives a null point at the same x, so
      // both lists keep equal length.
      p += col.Up ? half : -half;
      (col.Up ? cross : circle)->AddXY(i, p.ToDouble());
      (col.Up ? circle : cross)->AddNullXY(i, 0);
      p += col.Up ? half : -half;
    }
  }
  circle->AddNullXY(double(FPfDatas.size()), 0);
  cross->AddNullXY(double(FPfDatas.size()), 0);
  ReversalPriceAxis(RightAxis(), lo, hi);
}

// Plots the average close against the average volume, oldest row first, so the point order carries
// the time. AnWt1 is the period of both averages. With AnWtD at 1 the shown rows are drawn,
// otherwise the last AnWt2 rows.
void TChartB::BuildInverseWatch() {
  const TChartParam& prm = Param();
  TChartSeries* s = FSrItems[117];
  if (!FHasDk || prm.AnWt1 <= 0 || prm.AnWt2 <= 0 || !s) return;
  const int last = std::min(FLastIndex, int(FDatas.size()) - 1);
  const bool shownRange = prm.AnWtD == 1;
  // The early start gives the averages rows to fill up before the first point is taken. With
  // FLastIndex 300, AnWt1 25 and AnWt2 100 the loop starts at row 175, while points come from rows
  // 201 to 300.
  const int start = std::max((shownRange ? FStartIndex : FLastIndex) - prm.AnWt2 - prm.AnWt1, 0);
  TThumbRing closes, volumes;
  Currency lo = ThumbMinStart, hi = ThumbMaxStart;
  for (int row = start; row <= last; ++row) {
    TDataRowB& r = FDatas[size_t(row)];
    // A row lacking either value feeds neither ring, so both averages cover the same rows.
    if (r.Ed <= Currency() || r.Dk <= Currency()) continue;
    ThumbRingAve(closes, prm.AnWt1, r.Ed, r.AnWtC);
    ThumbRingAve(volumes, prm.AnWt1, r.Dk, r.AnWtV);
    // An average is 0 until its ring holds AnWt1 values; such rows give no point and don't pull
    // the axis down to 0.
    if (r.AnWtC <= Currency() || r.AnWtV <= Currency()) continue;
    const bool take = shownRange ? IsShown(row) : row > FLastIndex - prm.AnWt2;
    if (!take) continue;
    s->AddXY(r.AnWtV.ToDouble(), r.AnWtC.ToDouble());
    lo = std::min(lo, r.AnWtC);
    hi = std::max(hi, r.AnWtC);
  }
  if (s->Count() > 0) ReversalPriceAxis(RightAxis(), lo, hi);
}
