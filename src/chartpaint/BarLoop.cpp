// The loop of MyDraw over the displayed bars: the per-pass state, the
// per-bar state in its order, the phases of each pass per bar, and the
// background pass's date separators with their labels and SQ-day lines.

#include "chartpaint/BarLoop.h"

#include <QPainter>
#include <cmath>

#include "chart/ChartAView.h"
#include "chart/series/PixelRound.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/Dates.h"
#include "datastore/market/Sessions.h"
#include "platform/chart/ChartSeries.h"

namespace {

// The bar before the first one.
const TData ClearedBar{};

}  // namespace

TBarPhases::TBarPhases(TChartPainting& APainting, TBarLoop& ALoop)
    : P(APainting), C(APainting.C), Cv(APainting.Canvas()), L(ALoop) {}

// ---- the phases of MyDraw

void TChartPainting::PhaseBarLoopReset() {
  TBarPhases phases(*this, Loop);
  phases.Reset();
}

void TChartPainting::PhaseBarLoop() {
  if (C.EIndex < C.SIndex || C.SIndex < 0) return;
  TBarPhases phases(*this, Loop);
  phases.TakeMaps();
  phases.TakeGates();
  const int last = std::min(C.EIndex, int(C.Datas.size()) - 1);
  for (int i = C.SIndex; i <= last; ++i) {
    if (i < last) {
      if (Loop.FetchRecords)
        phases.PrefetchBar(i + 1);
      else if (!Loop.Back)
        phases.PrefetchSignals(i + 1);
    }
    phases.SetBar(i);
    if (Loop.Back)
      phases.BackBar();
    else
      phases.ForeBar();
  }
}

// ---- the loop

void TBarPhases::Reset() {
  L = TBarLoop{};
  L.Back = P.P.Back;
  L.BaseW = P.P.W;
  L.BaseH = P.P.H;
  L.MarkWidthPerBar = C.GetLogarX() >= 1 || C.GetCandleWdth() == 0;
  L.Chart = C.ChartRect();
  QRect m;
  C.GetMainRect(m);
  // The main rectangle's width and height reach its last column and row.
  L.Main = QRect(QPoint(m.left(), m.top()), QPoint(m.left() + m.width(), m.top() + m.height()));
  L.KikanH = C.View() ? C.View()->StripSizes().KikanH : 0;
  L.Priced = C.PricedCnt;
  L.Sessions = C.NewSessCnt;
  L.HalfDay = C.IsHalfDay();
  L.Arms = C.IsItem(chiArms, true);
  if (L.Arms) {
    const int last = std::min(C.EIndex, int(C.Datas.size()) - 1);
    for (int i = std::max(C.SIndex, 0); i <= last; ++i) L.ArmsTotal += C.Datas[size_t(i)].Dk;
  }
  C.GetSimulations(L.Sims);
  // The item seasons of the last signal run, each with its item.
  P.ItemSeasons.clear();
  for (const TChartA::TSeasonZone& z : C.KindSeasons)
    P.ItemSeasons.push_back({TChtItem(z.Kind), z.First, z.Last, z.Season});
  L.EnvLabels = (C.IsItem(chiAv1E) && P.P.Param->Ave1DE) || (C.IsItem(chiAv2E) && P.P.Param->Ave2DE) ||
                (C.IsItem(chiAv3E) && P.P.Param->Ave3DE);
  if (!L.Back) {
    // The memo strip keeps its image while the chart keeps its width.
    const int w = std::max(C.Width(), 1);
    if (P.MemoStrip.width() != w || P.MemoStrip.height() != 3) P.MemoStrip = QImage(w, 3, QImage::Format_RGB32);
    P.MemoStrip.fill(ColorToQColor(C.TxtColor));
  }
}

// ---- pixels

void TBarPhases::TakeMaps() {
  L.AxisMapCount = 0;
  L.SeriesMaps = {};
  L.Base = C.HasData() ? C.FArrowKabuka : nullptr;
  L.BaseCount = L.Base ? L.Base->Count() : 0;
  if (L.Base) {
    L.BaseX = L.Base->GetHorizAxis()->Map();
    L.BaseY = L.Base->GetVertAxis()->Map();
  }
  L.LastSet = -1;
  L.PlainState = -1;
}

void TBarPhases::PrefetchBar(int AIndex) const {
  // A bar's indicator block is some 5 KB, and the marks and fills read
  // fields all over it: each on its own line, where the processor's own
  // prefetch does not follow. Asked for while this bar is painted (its marks
  // take far longer than the memory's answer), the next bar's lines are at
  // hand at its turn.
  const TData& b = C.Datas[size_t(AIndex)];
  const char* record = reinterpret_cast<const char*>(&b);
  for (size_t k = 0; k < sizeof(TData); k += 64) __builtin_prefetch(record + k);
  if (const TDataIdx* x = b.IdxBlock()) {
    const char* block = reinterpret_cast<const char*>(x);
    for (size_t k = 0; k < sizeof(TDataIdx); k += 64) __builtin_prefetch(block + k);
  }
}

void TBarPhases::PrefetchSignals(int AIndex) const {
  // The foreground pass reads a bar's signal fields on every priced bar.
  const TDataSim* s = C.Datas[size_t(AIndex)].SimBlock();
  if (!s) return;
  const char* flags = reinterpret_cast<const char*>(s->SimFlags.data());
  for (size_t k = 0; k < sizeof(s->SimFlags); k += 64) __builtin_prefetch(flags + k);
  __builtin_prefetch(&s->SimSide);
}

void TBarPhases::TakeGates() {
  C.GetChtIndexs(L.Items);
  TakeBandSteps();
  L.PriceMarksOn = PriceMarksOn();
  const TChartSeries* kltBo = C.FLineSrKltBo[1];
  L.ForeClipOn = (kltBo && kltBo->GetVertAxis() && C.IsItem(chiKltBo)) || P.CandleKind == chiBar ||
                 P.CandleKind == chiLine || TimeAxisBarsOn();
  L.MarkKindCount = 0;
  if (!L.Back) TakeMarkKinds();
  // With marks or fills of indicators on, a bar's fields are read all over
  // its record; without, a few (and fetching the whole record costs more
  // than it saves).
  L.FetchRecords =
      L.Back ? (L.BandsOn || L.PriceMarksOn)
             : (L.ForeClipOn || C.IsDR1On(true) || C.IsDR1On(false) ||
                C.IsAnyItem({chiAvZB, chiPara, chiSin8, chiALMA, chiHMA, chiObv1, chiObv2, chiDR, chiFrc, chiMoon}));
}

int TBarPhases::XPos(int APoint) const {
  if (!L.Base || APoint < 0 || APoint >= L.BaseCount) return 0;
  return L.BaseX.Pos(L.Base->XValues[APoint]);
}

int TBarPhases::YPos(double AValue) const { return C.FArrowKabuka ? SeriesY(C.FArrowKabuka, AValue) : 0; }

int TBarPhases::SeriesY(const TChartSeries* ASeries, double AValue) const {
  if (ASeries == L.Base) return L.BaseY.Pos(AValue);
  TBarLoop::TSeriesMapEntry& slot = L.SeriesMaps[(reinterpret_cast<uintptr_t>(ASeries) * 0x9e3779b97f4a7c15u) >> 60];
  if (slot.Series == ASeries) return slot.Map.Pos(AValue);
  const TChartAxis* axis = ASeries->GetVertAxis();
  const TAxisMap* found = nullptr;
  for (int k = 0; k < L.AxisMapCount && !found; ++k)
    if (L.AxisMaps[size_t(k)].Axis == axis) found = &L.AxisMaps[size_t(k)].Map;
  const TAxisMap map = found ? *found : axis->Map();
  if (!found && L.AxisMapCount < int(L.AxisMaps.size())) L.AxisMaps[size_t(L.AxisMapCount++)] = {axis, map};
  slot = {ASeries, map};
  return map.Pos(AValue);
}

int TBarPhases::MarkWidth(int APoint) const {
  // The chart's own rule (TChartA::GetMarkWidth) over the taken map.
  return MarkWidthRule(
      APoint, [this](int p) { return L.Base && p >= 0 && p < L.BaseCount; }, [this](int p) { return XPos(p); },
      [this] {
        const TChartAxis* axis = L.Base->GetHorizAxis();
        return axis ? RoundDivEven(axis->IAxisSize(), L.BaseCount) : 0;
      });
}

void TBarPhases::SetBar(int AIndex) {
  L.I = AIndex;
  L.Bar = &C.Datas[size_t(AIndex)];
  L.Prev = AIndex > 0 ? &C.Datas[size_t(AIndex - 1)] : &ClearedBar;
  L.Pos = AIndex - C.SIndex;
  L.First = L.Pos == 0;
  L.IsPriced = L.Bar->Ed > Currency();
  L.LastPriced = AIndex == C.LastIdx;
  // The bar before's x is the x the last bar took.
  const int x = XPos(L.Pos);
  L.PrevX = L.First ? 0 : (L.LastSet == AIndex - 1 ? L.X : XPos(L.Pos - 1));
  L.X = x;
  L.LastSet = AIndex;
  L.W = L.BaseW;
  L.H = L.BaseH;
  if (L.MarkWidthPerBar) {
    L.W = MarkWidth(L.Pos);
    L.H = L.W / 2;
  }
}

void TBarPhases::BackBar() {
  P.Step(1534);
  if (!L.First) {
    if (L.BandsOn || L.PriceMarksOn) {
      Cv.ClipRectangle(L.Main.left(), L.Main.top(), L.Main.right() + 1, L.Main.bottom() + 1);
      if (L.BandsOn) BandFills();
      if (L.PriceMarksOn) PriceMarks();
      Cv.UnClipRectangle();
    } else {
      LeaveUnclipped();
    }
    SqLines();
  }
  DateSeparator();
  if (!L.First) StopSteps();
  P.Step(1536);
  NarrowRangeDot();
}

void TBarPhases::LeaveUnclipped() {
  // A clipped section with nothing to draw still leaves the painter
  // unclipped behind it.
  const QPainter* painter = Cv.PainterState();
  if (painter && painter->hasClipping()) Cv.UnClipRectangle();
}

void TBarPhases::ForeBar() {
  P.Step(1535);
  if (L.I == C.CursorIdx) CursorMarker();
  P.Step(1536);
  PerfectOrder();
  NextSarDots();
  NewPriceCounts();
  P.Step(1537);
  FallingAverages();
  VolumeTrend();
  P.Step(1538);
  if (L.IsPriced) {
    ReversalMarks();
    Fractals();
    SignalMarks();
    ExitLines();
    SignalRows();
    if (L.ForeClipOn) {
      Cv.ClipRectangle(L.Main.left(), L.Main.top(), L.Main.right() + 1, L.Main.bottom() + 1);
      SqueezeDots();
      MainKinds();
      TimeAxisBars();
      Cv.UnClipRectangle();
    } else {
      if (L.Bar->X().RenkoNew != 0) L.RenkoStart = L.I;
      LeaveUnclipped();
    }
  }
  P.Step(1540);
  if (!L.First && C.Style == chtDay && On(chiMoon)) DrawMoon(L.Bar->X().MoonAge, L.PrevX);
  MemoBlock();
  P.Step(1541);
  OwnMarks();
}

// ---- date separators

int TBarPhases::RoundToTens(int AValue) { return int(std::nearbyint(AValue / 10.0)) * 10; }

bool TBarPhases::PeriodKey(int& AKey, bool& AHalfYear) const {
  AHalfYear = false;
  const TDateTime d = L.Bar->Dt;
  const auto week = [d] { return d >= 1 ? WeekOf(d) : 0; };
  const auto month = [d] { return d >= 1 ? YearOf(d) * 100 + MonthOf(d) : 0; };
  const auto year = [d] { return d >= 1 ? YearOf(d) : 0; };
  switch (C.Style) {
    case chtFun:
      if (!L.HalfDay) return false;
      AKey = week();
      return true;
    case chtDay:
      if (L.Priced <= 70)
        AKey = week();
      else if (L.Priced <= 250)
        AKey = month();
      else if (L.Priced <= 1400)
        AHalfYear = true;
      else
        AKey = year();
      return true;
    case chtWeek:
      if (L.Priced <= 90)
        AKey = month();
      else if (L.Priced <= 400)
        AHalfYear = true;
      else
        AKey = year();
      return true;
    case chtMon:
      AKey = year();
      return true;
    default:
      return false;
  }
}

void TBarPhases::DateSeparator() {
  const TChartStyle st = C.Style;
  if (st != chtFun && st != chtDay && st != chtWeek && st != chtMon) return;
  const TData& b = *L.Bar;
  if (L.First) {
    L.PrevKey = L.CurKey = 0;
    L.BarCnt = L.SessCnt = 0;
  }
  const bool sessionRule = st == chtFun && !L.HalfDay;
  bool due = false;
  bool newSession = false;
  if (sessionRule) {
    ++L.BarCnt;
    bool dayStart = false;
    newSession = IsNewSession(C.Code, dayStart, L.Prev->Dt, b.Dt);
    if (newSession) {
      ++L.SessCnt;
      due = L.Sessions <= 10 || (L.Sessions <= 20 && dayStart) || L.SessCnt >= RoundToTens(L.Sessions / 5);
    } else if (!L.First && L.Sessions <= 10) {
      const int n = RoundToTens(L.Priced / 10);
      const int m = RoundToTens(L.Priced / 5);
      due = n > 0 ? L.BarCnt >= n : (m > 0 && L.BarCnt >= m);
    }
  } else {
    int key = 0;
    bool halfYear = false;
    PeriodKey(key, halfYear);
    if (halfYear) {
      if (L.First) {
        L.PrevKey = b.Dt >= 1 ? YearOf(b.Dt) : 0;
      } else {
        // The last separator's date starts at day 0, in 1899: the second
        // bar always separates.
        const int lastYear = L.LastSep >= 1 ? YearOf(L.LastSep) : 1899;
        due = (b.Dt >= 1 ? YearOf(b.Dt) : 0) != lastYear ||
              (b.Dt > IncMonth(L.LastSep, 2) && b.Dt >= 1 && MonthOf(b.Dt) == 7);
      }
    } else {
      if (L.First)
        L.PrevKey = key;
      else
        L.CurKey = key;
      due = !L.First && L.PrevKey != L.CurKey && b.Dt > 0;
    }
  }
  if (!due) return;

  L.PrevKey = L.CurKey;
  L.LastSep = std::floor(b.Dt);
  L.BarCnt = L.SessCnt = 0;

  // The label, where it has room right of the last one.
  bool longForm = false;
  int labelKey = 0;
  switch (st) {
    case chtFun:
      labelKey = L.HalfDay ? WeekOf(b.Dt) : DayOf(b.Dt);
      longForm = labelKey != L.LabelKey;
      break;
    case chtDay:
    case chtWeek:
      labelKey = YearOf(b.Dt);
      longForm = labelKey != L.LabelKey;
      break;
    default:
      labelKey = YearOf(b.Dt);
      break;
  }
  QString text;
  P.GetDateText(longForm, int(st), text, false, b.Dt);
  const int textW = Cv.TextWidth(text);
  const int left = L.X - textW / 2;
  bool label = left > L.LabelRight;
  if (label && sessionRule) {
    const bool closing = text == QLatin1String("15:00") || text == QLatin1String("05:00");
    if (closing && !L.LastPriced) label = false;
    if (label && b.Dt == GetSessionEnd(C.Code, GetSession(C.Code, b.Dt), b.Dt)) label = false;
  }
  if (label) {
    Cv.Brush = TChartBrush{.Color = C.BackColor, .Style = bsSolid};
    Cv.Font.Color = clBlack;
    P.TextOut(left, L.Chart.bottom() + L.KikanH + 5, text);
    L.LabelRight = left + Cv.TextWidth(text + QLatin1Char(' '));
    L.LabelKey = labelKey;
  }

  TColor color = C.GridColor;
  bool dotted = true;
  if (sessionRule && L.Prev->Ed > Currency() && newSession) {
    color = DarkenBy(C.GridColor, 16);
    dotted = false;
  }
  int half = L.W / 2;
  if (L.Arms && L.ArmsTotal > Currency())
    half = int(std::lround(C.GetMainWidth() * b.Dk.ToDouble() / L.ArmsTotal.ToDouble())) / 2;
  DrawDateSep(color, L.X - half, label, dotted);
}

void TBarPhases::DrawDateSep(TColor AColor, int AX, bool ALong, bool ADotted) {
  P.SetPenBrush(AColor, 0);
  // One dot on every even row from the top: a pen of single-pixel dots.
  Cv.Pen.SmallDots = ADotted;
  const int top = L.Chart.top() + 1;
  const int bottom = ALong ? L.Chart.bottom() + L.KikanH + 5 : L.Chart.bottom() - 1;
  Line(AX, top, AX, bottom + 1);
  Cv.Pen.SmallDots = false;
}

// ---- SQ lines: each SQ day's open carried to the next SQ day

void TBarPhases::SqLines() {
  if (!On(chiSQbi) || C.Style != chtDay || L.Priced > 250) return;
  const bool sq = TChartPainting::IsSQBar(L.Prev->Dt, L.Bar->Dt);
  const bool end = L.I == C.EIndex;
  if (!sq && !end) return;
  C.SetLinePen(204);
  if (sq) Line(L.PrevX, L.Chart.top() + 1, L.PrevX, L.Chart.bottom());
  if (L.SqY >= 1) {
    const int to = end ? L.Chart.right() : L.PrevX;
    Line(L.SqX, L.SqY, to, L.SqY);
  }
  L.SqX = L.PrevX;
  L.SqY = YPos(L.Prev->St);
}
