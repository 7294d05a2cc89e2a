// The chart's side of the user's drawings apart from the mouse: storing the
// work line into the list, selecting and deleting drawings, the lines built
// from the trend legs and the parent bars, the pentagon, and the points the
// Q&A guide demonstrates on.

#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "components/numbers/Dates.h"

namespace {

// Indexed by the AKind of DelTrLine, so the order is fixed: entries 1 to 8 stand for line styles 0
// to 7.
const std::array<const char*, 10> DelKindNames = {"１描画",     "全メモ",         "直線",
                                                  "全下抜監視", "全上抜監視",     "全ペンタゴン",
                                                  "全チャネル・フィボナッチ", "全ギャンアングル", "全集合足",
                                                  "全描画"};

}  // namespace

// Stores the work line at AIndex, or as a new last line for -1, then selects it and saves. The
// result tells whether the file was written, not whether the line was stored.
bool TChartA::PutTrLine(int AIndex) {
  if (AIndex == -1) {
    TrLines.emplace_back();
    AIndex = int(TrLines.size()) - 1;
    NewLineDrag = true;
  }
  if (AIndex >= 0 && AIndex < int(TrLines.size())) {
    TrLines[size_t(AIndex)] = WorkLine;
    TrLineToCommon(WorkLine);
  }
  SetSelLine(AIndex);
  if (View_) View_->Invalidate();
  if (!CalcOnly) ChartToolsLink().FillLineList(false, *this);
  // Must be set before the save, since MemToCdsLin(false) returns at once while it is clear.
  LinChanged = true;
  return MemToCdsLin(false);
}

void TChartA::SetSelLine(int AIndex) {
  if (AIndex == TrLineIdx) return;
  TrLineIdx = AIndex;
  if (View_) View_->Invalidate();
}

// Kind 0 deletes one drawing, 1 to 8 all drawings of style AKind - 1, and 9 everything; other
// kinds are ignored.
void TChartA::DelTrLine(int AKind, bool AConfirm) {
  if (AKind < 0 || AKind > 9) return;
  // A chart without a screen never asks.
  if (AConfirm && DelTrDlg && View_ && !CalcOnly &&
      !View_->AskYesNo(QStringLiteral("「 %1 」を削除しますか？").arg(QString::fromUtf8(DelKindNames[size_t(AKind)]))))
    return;
  const auto beep = [this] {
    if (View_) View_->Beep();
  };
  if (AKind == 9) {
    if (TrLines.empty()) beep();
    TrLines.clear();
  } else {
    // Marked per line: a memo's text is the user's and never a mark.
    std::vector<bool> marked(TrLines.size(), false);
    if (AKind >= 1) {
      for (size_t i = 0; i < TrLines.size(); ++i)
        if (TrLines[i].Style == AKind - 1) marked[i] = true;
    } else if (TrLineIdx >= 0 && TrLineIdx < int(TrLines.size())) {
      // Kind 0 takes the selected line, or the last one in the list when none is selected.
      marked[size_t(TrLineIdx)] = true;
    } else if (!TrLines.empty()) {
      marked.back() = true;
    }
    const auto count = std::count(marked.begin(), marked.end(), true);
    if (count == 0) {
      beep();
    } else if (count == 1 && TrLines.size() == 1) {
      TrLines.clear();
    } else {
      TTrLines kept;
      for (size_t i = 0; i < TrLines.size(); ++i)
        if (!marked[i]) kept.push_back(TrLines[i]);
      TrLines = std::move(kept);
    }
  }
  // The indexes have shifted, so the old selection could point at a different line. The work line
  // is emptied too, so it no longer carries the position or text of a deleted drawing.
  TrLineIdx = -1;
  WorkLine.StDt = 0;
  WorkLine.EdDt = 0;
  WorkLine.StVal = Currency();
  WorkLine.EdVal = Currency();
  WorkLine.Txt.clear();
  if (View_) View_->Invalidate();
  if (!CalcOnly) ChartToolsLink().FillLineList(false, *this);
  LinChanged = true;
  MemToCdsLin(false);
}

bool TChartA::GetDspTrAll() const { return GetParam().DspTrAll; }

void TChartA::SetDspTrAll(bool AValue) {
  GetParam().DspTrAll = AValue;
  if (View_) View_->Invalidate();
}

bool TChartA::IsDivideKind(int AStyle, int AStyle_) { return AStyle == 5 && AStyle_ >= 0 && AStyle_ <= 4; }

void TChartA::DoDnUpMark(bool AFire) {
  if (AFire && OnDnUpMark) OnDnUpMark(*this);
}

void TChartA::ToggleTrendLineF() {
  if (!CalcOnly) ChartToolsLink().ToggleTrendLineWindow(*this);
}

// Negative numbers count from the end: with 8 legs, -1 gives 7. Numbers still out of range go to
// the nearest end with a beep, so -10 gives 0 and 9 gives 7. With no legs the number comes back
// unchanged, so callers must check the range again.
int TChartA::CheckTrendNo(int ANo) {
  const int n = int(TrendDatas.size());
  if (ANo == 0 || n == 0) return ANo;
  if (ANo < 0) ANo += n;
  if (ANo < 0 || ANo >= n) {
    ANo = ANo < 0 ? 0 : n - 1;
    if (View_) View_->Beep();
  }
  return ANo;
}

// Builds the work line from one of three sources: the entry at PtCanCursor, the PtCanHi and
// PtCanLo pair, or a trend leg. Only the leg sets S and E; for the other two they stay -1 and the
// work line keeps its dates.
bool TChartA::MakeTrLine(int AStyle, int AStyle_, bool AFromPtCan, int ANo, bool AAdd) {
  int S = -1, E = -1;
  Currency A, B;
  const auto isBar = [this](int I) { return I >= 0 && I < int(Datas.size()); };
  if (AFromPtCan && (ANo != 1 || IsSeriesAtCursor(FArrowPtCan))) {
    if (IsPtCanIdx(PtCanCursor)) {
      const TPtCan& p = PtCans[size_t(PtCanCursor)];
      // The line follows the move: low to high when the entry closed at or above its start, high
      // to low when it fell.
      if (p.Ed >= p.St) {
        A = p.Lo;
        B = p.Hi;
      } else {
        A = p.Hi;
        B = p.Lo;
      }
    }
  } else if (AFromPtCan) {
    // The extreme that came first becomes the start of the line.
    if (PtCanHiIdx < PtCanLoIdx) {
      A = PtCanHi;
      B = PtCanLo;
    } else {
      A = PtCanLo;
      B = PtCanHi;
    }
  } else {
    const int n = CheckTrendNo(ANo);
    if (n >= 0 && n < int(TrendDatas.size())) {
      const TTrendData& t = TrendDatas[size_t(n)];
      S = t.SegStart;
      E = t.SegEnd;
      if (isBar(S) && isBar(E)) {
        // A leg that starts at a peak runs from that bar's high to the end bar's low, any other
        // from low to high.
        A = t.IsPeak ? Datas[size_t(S)].Hi : Datas[size_t(S)].Lo;
        B = t.IsPeak ? Datas[size_t(E)].Lo : Datas[size_t(E)].Hi;
      }
    }
  }
  // Tested before the first write, so a source without prices leaves the work line untouched.
  if (!(A > Currency()) || !(B > Currency())) return false;
  TTrLine& w = WorkLine;
  w.Style = AStyle;
  w.Style_ = AStyle_;
  w.DspId = ANo;
  w.Visi = true;
  if (IsTrLineArrow(AStyle, AStyle_)) {
    w.Color = 15;
    w.Width = 1;
  } else if (w.Color == 15) {
    w.Color = 0;
    w.Width = 1;
  }
  if (isBar(S)) w.StDt = Datas[size_t(S)].Dt;
  // For the divide kinds EdDt keeps the value it already had.
  if (isBar(E) && !IsDivideKind(AStyle, AStyle_)) w.EdDt = Datas[size_t(E)].Dt;
  w.StVal = A;
  w.EdVal = B;
  w.LSide = w.RSide = w.Stand = false;
  w.Txt.clear();
  TTrLine ordered;
  GetTrLine(w, ordered);
  w = ordered;
  if (AAdd) PutTrLine(-1);
  return true;
}

// Places a pentagon with its apex at the highest bar of the range, or inverted at the lowest, and
// its base as wide on both sides as the distance to a later leg end. False means that no fitting
// place was found.
bool TChartA::AddAutoPentagon(bool AUpright, bool AShowMsg) {
  if (!CanDraw(true) || TrendDatas.empty()) return false;
  const int b = AUpright ? HiIdx : LoIdx;
  Currency upper = AUpright ? GetRangeHigh() : GetRangeLow();
  Currency lower = upper;
  int h = -1;
  for (size_t i = 1; i < TrendDatas.size(); ++i) {
    // The first leg end at least 5 bars after the apex wins; failing that, the last one found
    // stays. With the apex at 100 and leg ends at 103 and 109, h is 109, f is 9 and l is 91.
    if (TrendDatas[i].SegEnd >= b) {
      h = TrendDatas[i].SegEnd;
      if (h - b >= 5) break;
    }
  }
  const int f = h >= 0 ? h - b : 0;
  int l = -1;
  if (f > 0 && h < int(Datas.size())) {
    // Near the start of the data the left side is cut at bar 0 and becomes shorter than the right.
    l = std::max(0, b - f);
    if (AUpright) {
      lower = Datas[size_t(l)].Lo;
      for (int i = l; i <= h; ++i) lower = std::min(lower, Datas[size_t(i)].Lo);
    } else {
      upper = Datas[size_t(l)].Hi;
      for (int i = l; i <= h; ++i) upper = std::max(upper, Datas[size_t(i)].Hi);
    }
    if (InDspRange(l) && InDspRange(h) && Currency() < lower && lower < upper) {
      TTrLine& w = WorkLine;
      w.Style = 4;
      w.Style_ = 0;
      w.Visi = true;
      w.StDt = Datas[size_t(l)].Dt;
      // EdDt holds a width in bars here, not a date: 18 for bars 91 to 109.
      w.EdDt = h - l;
      w.StVal = lower;
      w.EdVal = upper;
      w.LSide = w.RSide = false;
      w.Stand = AUpright;
      w.Txt.clear();
      PutTrLine(-1);
      return true;
    }
  }
  if (AShowMsg && !CalcOnly) {
    if (ChartToolsLink().QaGuideVisible()) ChartToolsLink().QaStepFailed();
    const QString w1 = AUpright ? QStringLiteral("正立") : QStringLiteral("倒立");
    const QString w2 = AUpright ? QStringLiteral("倒立") : QStringLiteral("正立");
    if (View_)
      View_->ShowMessage(QStringLiteral("[◎ %1]指定で、ペンタゴン位置の自動計算ができません").arg(w1) +
                         QStringLiteral("\r\n\r\n") + QStringLiteral("[○ %1]をチェックし、再度試みるか").arg(w2) +
                         QStringLiteral("\r\n") + QStringLiteral("チャートへ直接描画してください"));
  }
  return false;
}

// Computes the five corners, then either draws them or tests the mouse against them. Only the test
// can return true; drawing returns false even when it succeeds. The three output points stay at
// (0, 0) if the pentagon has no valid position.
bool TChartA::CalcPentagon(bool ADraw, int AIndex, double AWidth, Currency APrice1, Currency APrice2, bool AUpright,
                           TColor AColor, int APen, const QString& AText, QPoint& PApex, QPoint& PShoulder,
                           QPoint& PBase) {
  PApex = PShoulder = PBase = QPoint(0, 0);
  const int W = int(std::trunc(AWidth));
  if (AIndex < 0 || AIndex >= int(Datas.size()) || W <= 1 || !(APrice1 > Currency()) || !(APrice2 > Currency()))
    return false;
  int L = GetXPos(AIndex - SIndex);
  int R = GetXPos(AIndex + W - SIndex);
  // A corner scrolled out of view: the width is taken at the right end.
  if ((L < 1 || R < 1) && IsSeriesIdx(EIndex - W - SIndex)) {
    const int D = GetXPos(EIndex - SIndex) - GetXPos(EIndex - W - SIndex);
    if (L > 0)
      R = L + D;
    else
      L = R - D;
  }
  if (L == 0 || R == 0) return false;
  const int Y1 = GetYPos(APrice1.ToDouble()), Y2 = GetYPos(APrice2.ToDouble());
  const int Top = std::min(Y1, Y2), Bottom = std::max(Y1, Y2);
  // The shoulders stand out beyond the base by 0.191 of its width on each side: 19 pixels for a
  // base of 100.
  const int d = int(std::lround((R - L) * 0.191));
  // Screen y grows downwards, so Top - Bottom and k are negative. For a height of 200, k is -76
  // and the shoulders lie 76 pixels from the apex, below it when upright and above it when
  // inverted.
  int k = int(std::lround((Top - Bottom) * 0.618 / 1.618));
  k = std::min(k, 0);
  const int M = int(std::lround((L + R) / 2.0));
  std::array<QPoint, 5> p;  // apex, right shoulder, right base, left base, left shoulder
  if (AUpright)
    p = {QPoint(M, Top), QPoint(R + d, Top - k), QPoint(R, Bottom), QPoint(L, Bottom), QPoint(L - d, Top - k)};
  else
    p = {QPoint(M, Bottom), QPoint(R + d, Bottom + k), QPoint(R, Top), QPoint(L, Top), QPoint(L - d, Bottom + k)};
  PApex = p[0];
  PShoulder = p[1];
  PBase = p[2];
  // The hit test uses the rectangle around all five corners, so a point beside a slanted edge also
  // counts.
  if (!ADraw) {
    int x1 = p[0].x(), x2 = x1, y1 = p[0].y(), y2 = y1;
    for (const QPoint& q : p) {
      x1 = std::min(x1, q.x());
      x2 = std::max(x2, q.x());
      y1 = std::min(y1, q.y());
      y2 = std::max(y2, q.y());
    }
    return x1 <= MouseX && MouseX <= x2 && y1 <= MouseY && MouseY <= y2;
  }
  TChartCanvas& cv = Canvas();
  if (!cv.Active()) return false;
  QRect main;
  GetMainRect(main);
  // Keeps the drawing inside the main pane; the clip stays on the canvas until UnClipRectangle at
  // the end, so an early return in between would have to undo it.
  cv.ClipRectangle(main.left(), main.top(), ChartRect().right() + 1, main.bottom() + 1);
  cv.Brush.Style = bsClear;
  cv.Pen.Color = AColor;
  // A positive APen is a width. Zero or a negative one selects a pen style at width 1, -1 being
  // style 1, clamped to the known styles.
  if (APen >= 1) {
    cv.Pen.Width = APen;
    cv.Pen.Style = psSolid;
  } else {
    cv.Pen.Width = 1;
    cv.Pen.Style = TPenStyle(std::clamp(-APen, int(psSolid), int(psClear)));
  }
  const std::array<QPoint, 6> ring = {p[0], p[1], p[2], p[3], p[4], p[0]};
  cv.Polyline(ring);
  if (cv.Pen.Width == 1) {
    int sx = 0, sy = 0;
    for (const QPoint& q : p) {
      sx += q.x();
      sy += q.y();
    }
    const int cx = sx / 5, cy = sy / 5;
    cv.Ellipse(cx - 2, cy - 2, cx + 2, cy + 2);
    if (cv.Pen.Style == psDot) {
      // Joining every second corner draws a five-pointed star inside the outline.
      const std::array<QPoint, 6> star = {p[0], p[2], p[4], p[1], p[3], p[0]};
      cv.Polyline(star);
    }
  }
  if (!AText.trimmed().isEmpty()) {
    cv.Font.Color = clBlack;
    cv.Font.Size = 9;
    const int tw = cv.TextWidth(AText);
    const int x = (p[2].x() + p[3].x() - tw) / 2;
    // The text goes on the outer side of the base: below it when upright, above it when inverted.
    const int y = AUpright ? p[2].y() + 2 : p[2].y() - cv.TextHeight(AText);
    cv.TextOut(x, y, AText);
  }
  cv.UnClipRectangle();
  return false;
}

// P stays (0, 0) when no point can be given, including for an unknown kind.
void TChartA::GetQaPoint(int AKind, QPoint& P) {
  P = QPoint(0, 0);
  TChartAxis* axis = FAxis(chiSmTr);
  if (CalcOnly || !ChartToolsLink().QaGuideVisible() || !axis) return;
  if (!(GetRangeHigh() > Currency()) && !(GetRangeLow() > Currency())) return;
  const int h = HiIdx - SIndex;
  int l = LoIdx - SIndex;
  // A low more than 2 points to the right of the high is replaced by the first point shown: high
  // 10 and low 13 give 0, while low 12 stays.
  if (h < l && l - h > 2) l = 0;
  if (!IsSeriesIdx(h) || !IsSeriesIdx(l)) return;
  const int T = axis->IStartPos(), H = axis->IAxisSize();
  const auto closeY = [this](int point) { return GetYPos(Datas[size_t(point + SIndex)].Ed.ToDouble()); };
  switch (AKind) {
    // Heights are fractions of the axis: with T 40 and H 300, kinds 1, 2 and 3 lie at 70, 130 and
    // 190.
    case 1: P = QPoint(GetXPos(l), T + H / 10); break;
    case 2: P = QPoint(GetXPos(h), T + 3 * H / 10); break;
    case 3: P = QPoint(GetXPos(l), T + H / 2); break;
    case 4: P = QPoint(GetXPos(l), closeY(l)); break;
    case 5:
    case 6:
    case 7: P = QPoint(GetXPos(h), closeY(h)); break;
    case 30: P = QPoint(GetXPos(h), T + H / 2); break;
    default: return;
  }
  if (View_) P = View_->ClientToScreen(P);
}
