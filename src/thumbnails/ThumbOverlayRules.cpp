// The rules of a thumbnail's overlays.

#include "thumbnails/ThumbOverlayRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/drawings/TrLineRecords.h"
#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"

namespace {

// ThumbLineColor uses a drawing's colour number as the position here, so reordering entries
// recolours drawings, and its 0..15 check must match the size.
constexpr std::array<TColor, 16> OverlayLineColors = {clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,
                                                      clTeal,   clGray,   clSilver, clRed,   clLime, clYellow,
                                                      clBlue,   clFuchsia, clAqua,  clWhite};

// Kinds of the separator keys.
enum OverlayKeyKind { okDay, okWeek, okMonth, okYear };

// Gives dates of one period the same number; callers only compare keys for equality, and keys of
// different kinds must not be mixed.
long OverlayKey(TDateTime Dt, int Kind) {
  const long day = long(std::floor(Dt));
  int y = 0, m = 0, d = 0;
  switch (Kind) {
    case okDay:
      return day;
    // Serials 2 to 8 give 0 and serial 9 gives 1; floor puts serial 1 in week -1, where plain
    // truncation would merge it with week 0.
    case okWeek:
      // Weeks from Monday: serial 2 was a Monday.
      return long(std::floor((double(day) - 2) / 7));
    // Counting twelve per year keeps the same month of two years apart: December 2023 is 24288,
    // January 2024 is 24289.
    case okMonth:
      DecodeDate(Dt, y, m, d);
      return long(y) * 12 + m;
    default:
      DecodeDate(Dt, y, m, d);
      return y;
  }
}

// Currency rounded to an integer, ties to even.
int OverlayRoundInt(Currency V) { return int(Currency::DivRoundEven(V.Raw(), Currency::Scale)); }
// Currency rounded to two decimals, ties to even.
Currency OverlayRound2(Currency V) {
  constexpr int64_t step = Currency::Scale / 100;
  return Currency::FromRaw(Currency::DivRoundEven(V.Raw(), step) * step);
}

}  // namespace

QString ThumbRateText(Currency A, Currency B, TColor& Font) {
  Font = clBlack;
  // Font is already black here, so the caller has a valid colour even with no text, and the
  // division below never sees a zero A.
  if (A == Currency()) return {};
  const Currency r = DivCurrDef(B - A, A, Currency()) * Currency(100);
  if (B > A) {
    Font = clRed;
    return FormatFloat(QStringLiteral("+,0.00 %"), r.ToDouble());
  }
  // A fall needs no prefix because the number brings its own minus sign; equal prices keep the
  // black set at the top.
  if (B < A) Font = clGreen;
  return FormatFloat(QStringLiteral(",0.00 %"), r.ToDouble());
}

QString ThumbDiffText(Currency A, Currency B, const QString& PriceFmt, TColor& Font) {
  const Currency d = B - A;
  if (d == Currency()) {
    Font = clBlack;
    return QStringLiteral("±0");
  }
  Font = d > Currency() ? clRed : clGreen;
  return FormatFloat(d > Currency() ? QStringLiteral("+") + PriceFmt : PriceFmt, d.ToDouble());
}

// With five records, -1 gives 4, -5 gives 0, -6 gives 0 with Beep, and 7 gives 4 with Beep.
int ThumbClampTrendIndex(int N, int Count, bool& Beep) {
  Beep = false;
  if (N == 0 || Count <= 0) return N;
  if (N < 0) N += Count;
  if (N < 0) {
    Beep = true;
    return 0;
  }
  if (N > Count - 1) {
    Beep = true;
    return Count - 1;
  }
  return N;
}

std::vector<int> ThumbLatestRow(std::span<const int> Widths, int Right) {
  std::vector<int> lefts;
  int x = Right;
  for (int w : Widths) {
    x -= w;
    // Stopping instead of skipping keeps entry i of the result paired with width i: widths 40, 30,
    // 50 from 100 give 60 and 30 only.
    if (x < 1) break;
    lefts.push_back(x);
  }
  return lefts;
}

TThumbSeparators::TThumbSeparators(TChartStyle Style, bool SessWeek, int CandleCnt, int Sessions, int Span,
                                   TDateTime FirstDt)
    : Style_(Style), SessWeek_(SessWeek), CandleCnt_(CandleCnt), Sessions_(Sessions), Span_(Span) {
  // The first bar's period by the same rule as every later bar's, so that
  // the second bar never opens a period of its own.
  int kind = okDay;
  // These thresholds must stay equal to those in Next, or Cur_ would start with a key of another
  // kind: under 61 bars weeks, 61 to 500 months, from 501 years.
  if (Style == chtDay) kind = CandleCnt < 61 ? okWeek : CandleCnt >= 501 ? okYear : okMonth;
  if (Style == chtFun && SessWeek) kind = okWeek;
  if (Style == chtWeek) kind = CandleCnt >= 111 ? okYear : okMonth;
  if (Style == chtMon) kind = okYear;
  Cur_ = KeyOf(FirstDt, kind);
}

long TThumbSeparators::KeyOf(TDateTime Dt, int Kind) const { return OverlayKey(Dt, Kind); }

// Must be called once per bar in display order, since it counts the bars and sessions passed since
// the last line.
TThumbSeparators::TStep TThumbSeparators::Next(TDateTime Dt, bool NewSession, bool First) {
  ++Cnt_;
  long nw = Cur_;
  bool flag = false;
  switch (Style_) {
    case chtDay:
      nw = KeyOf(Dt, CandleCnt_ < 61 ? okWeek : CandleCnt_ >= 501 ? okYear : okMonth);
      break;
    case chtWeek:
      nw = KeyOf(Dt, CandleCnt_ >= 111 ? okYear : okMonth);
      break;
    case chtMon:
      nw = KeyOf(Dt, okYear);
      break;
    case chtFun:
      if (SessWeek_) {
        nw = KeyOf(Dt, okWeek);
      } else if (!First) {
        if (NewSession) ++SessCnt_;
        if (Sessions_ >= 10) {
          // The division is in floating point: 25 sessions give 2.5, so a line comes at every
          // third session start.
          flag = SessCnt_ >= Sessions_ / 10.0;
          Mark_ = flag;
        } else if (SessCnt_ >= 1) {
          flag = true;
          Mark_ = true;
        } else {
          // Every fifth of the span, rounded to tens; at day changes when
          // that is 0.
          const int k = int(std::lround((Span_ / 5) / 10.0)) * 10;
          // A Span of 237 gives 47, then 5 tens, so a line every 50 bars; a Span of 24 gives 0 and
          // 25 gives 10.
          if (k > 0)
            flag = Cnt_ >= k;
          else
            nw = KeyOf(Dt, okDay);
        }
      }
      break;
    default:
      break;
  }
  TStep s;
  // The date and First guards apply to key changes only; a line asked for by flag is drawn
  // whatever Dt holds.
  if (flag || (nw != Cur_ && Dt > 0 && !First)) {
    Cur_ = nw;
    Cnt_ = 0;
    SessCnt_ = 0;
    s.Draw = true;
    s.Solid = Mark_;
    Mark_ = false;
  }
  return s;
}

QString TThumbDateLabels::LabelText(TDateTime Dt) const {
  QString fmt;
  switch (Style_) {
    case chtFun:
      // LastKey_ is still the previous bar's key, as Place updates it after this call, so a new
      // day shows its date and later bars their time.
      fmt = OverlayKey(Dt, okDay) == LastKey_ ? QStringLiteral("hh:nn") : QStringLiteral("m/d");
      break;
    case chtMon:
      fmt = QStringLiteral("yyyy/m");
      break;
    default:
      fmt = OverlayKey(Dt, okYear) == LastKey_ ? QStringLiteral("m/d") : QStringLiteral("yy/m/d");
      break;
  }
  return FormatDateTime(fmt, Dt);
}

// The kind must match the one LabelText compares with LastKey_: days for minute charts, years for
// the others.
long TThumbDateLabels::KeyOf(TDateTime Dt) const { return OverlayKey(Dt, Style_ == chtFun ? okDay : okYear); }

QRect ThumbReadoutBox(QPoint Mouse, QSize Cursor, int Width, int Height, int ChartWidth, int ChartHeight) {
  int left = Mouse.x() + Cursor.width() / 4;
  int top = Mouse.y() + Cursor.height() / 2 + 2;
  int right = left + Width + 4;
  int bottom = top + Height;
  if (right > ChartWidth) {
    // The left edge moves by the overflow before right is overwritten, so the box keeps its width:
    // 250..334 in a 300 wide chart becomes 216..300.
    left -= right - ChartWidth;
    right = ChartWidth;
  }
  if (bottom > ChartHeight) {
    top -= bottom - ChartHeight;
    bottom = ChartHeight;
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool ThumbChannelPoint(QPoint PrevA, QPoint LastA, QPoint LastB, QPoint& At) {
  const int d = LastA.x() - PrevA.x();
  if (d == 0) return false;
  // The product is widened to 64 bits before multiplying. With PrevA (0,100), LastA (50,80) and
  // LastB (40,150) it is -200 / 50 = -4, so the point is (50,146).
  const Currency q = DivCurrDef(Currency(int64_t(LastA.y() - PrevA.y()) * (LastA.x() - LastB.x())), Currency(d),
                                Currency());
  At = QPoint(LastA.x(), OverlayRoundInt(Currency(LastB.y()) + q));
  return true;
}

std::vector<TThumbFiboLevel> ThumbFiboLevels(const TChartParam& Prm, Currency Lo, Currency Hi) {
  std::vector<TThumbFiboLevel> levels;
  // Taking the smaller and larger value makes the order of Lo and Hi irrelevant.
  const Currency base = std::min(Lo, Hi), range = std::max(Lo, Hi) - base;
  for (int i = -3; i <= 11; ++i) {
    const size_t at = size_t(FiboLevel(i));
    if (Prm.FiboS[at].isEmpty()) continue;
    // Pens run from 310 to 324 by level, so a skipped level doesn't shift the others. A ratio of
    // 38.2 between 100 and 200 gives 138.2.
    levels.push_back({313 + i, Prm.FiboS[at], base + range * Prm.Fibo[at] / Currency(100)});
  }
  return levels;
}

std::vector<TTrLine> ThumbReadDrawings(TClientDataSet& Ds) {
  std::vector<TTrLine> lines;
  for (Ds.First(); !Ds.Eof(); Ds.Next()) {
    // A fresh record for each row keeps values of the previous row from leaking in.
    TTrLine l;
    ReadTrLineRecord(Ds, l);
    if (l.Axis != 0 || l.Style < 0 || l.Style > 3) continue;
    l.StVal = OverlayRound2(l.StVal);
    l.EdVal = OverlayRound2(l.EdVal);
    lines.push_back(l);
  }
  return lines;
}

bool ThumbLineColor(int Index, TColor& Color) {
  // Color is left untouched on false, so a caller's preset colour survives.
  if (Index < 0 || Index > 15) return false;
  Color = OverlayLineColors[size_t(Index)];
  return true;
}
