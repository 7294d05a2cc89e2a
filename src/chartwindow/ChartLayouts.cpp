/*
 * Works out how the chart window is divided and checks the rows of its layout table, keeping no
 * state of its own. A placement number from 0 to 6 decides how many slots there are and how the
 * chart area is cut; the slots are then matched to hidden panes and the visible panes linked by
 * period. An edited row travels as texts through the check and reaches the layout array only when
 * it passes.
 */
#include "chartwindow/ChartLayouts.h"

#include "datastore/chartshared/ChartLookups.h"
#include "datastore/chartshared/ValueFormats.h"

int PlaceSlotCount(int place) {
  static constexpr std::array<int, 7> counts{1, 2, 3, 2, 3, 3, 4};
  return place >= 0 && place < 7 ? counts[size_t(place)] : 0;
}

void ChartAreaSize(const TChartAreaInput& in, int& w, int& h) {
  w = in.ClientW;
  if (in.IndexPin && !in.IndexPanelVisible) w -= in.IndexPanelW;
  h = in.ClientH;
  if (in.DataPanelVisible) h -= in.DataPanelH;
}

int PercentOf(int base, int percent) {
  // The product is formed in 64 bits so that a large base cannot overflow. The remainder then
  // decides the rounding: 47 percent of 50 is 23.5 and gives 24, 45 percent of 50 is 22.5 and
  // gives 22.
  const long long n = (long long)base * percent;
  long long q = n / 100;
  const long long r = n % 100;
  if (r > 50 || (r == 50 && (q % 2) != 0)) ++q;
  return int(q);
}

TPlaceSizes PlaceSizes(int layout, int place, int w, int h, const TLayoutShares& shares) {
  const int s = LayoutSplitter;
  TPlaceSizes z;
  switch (place) {
    case 1:
      // Splitters come off before the division, and what integer division drops falls to the last
      // part. With w 1000 the equal split gives 498 and leaves 499 for the right; a share of 44
      // gives 439.
      z.LeftW = (layout == 1 || layout == 3 || layout == 5) ? PercentOf(w - s, shares.Chart2L) : (w - s) / 2;
      break;
    case 2:
      z.LeftW = z.RightW = (w - 2 * s) / 3;
      break;
    case 3:
      z.TopH = (h - s) / 2;
      break;
    case 4:
      z.TopH = z.BottomH = (h - 2 * s) / 3;
      break;
    case 5:
      // Only layout 7 has adjustable shares here. An area of 1000 by 600 with shares 36 and 50
      // gives LeftW 359 and TopH 298, since 298.5 goes to the even side.
      if (layout == 7) {
        z.LeftW = PercentOf(w - s, shares.Chart3L);
        z.TopH = PercentOf(h - s, shares.Chart3H);
      } else {
        z.LeftW = (w - s) / 2;
        z.TopH = (h - s) / 2;
      }
      break;
    case 6:
      z.TopH = (h - s) / 2;
      z.LeftW = (w - s) / 2;
      break;
    default:
      break;
  }
  return z;
}

int ChoosePane(const std::array<bool, ChartPaneCount>& visible, const std::array<TChartStyle, ChartPaneCount>& styles,
               TChartStyle style) {
  // Nothing is marked as taken, so the caller has to update the visible flags before asking for
  // the next slot, or the same pane can come back.
  for (int i = 0; i < ChartPaneCount; ++i)
    if (!visible[size_t(i)] && styles[size_t(i)] == style) return i;
  for (int i = 0; i < ChartPaneCount; ++i)
    if (!visible[size_t(i)]) return i;
  return -1;
}

TPeriodLinks LinkPeriods(const std::array<bool, ChartPaneCount>& visible,
                         const std::array<TChartStyle, ChartPaneCount>& styles) {
  int day = -1, week = -1, month = -1;
  for (int i = 0; i < ChartPaneCount; ++i) {
    if (!visible[size_t(i)]) continue;
    if (styles[size_t(i)] == chtDay) day = i;
    if (styles[size_t(i)] == chtWeek) week = i;
    if (styles[size_t(i)] == chtMon) month = i;
  }
  TPeriodLinks l;
  auto link = [&l](int parent, int child) {
    l.Child[size_t(parent)] = child;
    l.Parent[size_t(child)] = parent;
  };
  // Only neighbouring periods are joined, so day and month without a visible week stay unlinked.
  // With day, week and month in panes 0, 1 and 2, their Child entries become -1, 0, 1 and their
  // Parent entries 1, 2, -1.
  if (week >= 0 && month >= 0) link(month, week);
  if (day >= 0 && week >= 0) link(week, day);
  return l;
}

int FindSingleLayout(const std::array<TLayoutRec, LayoutCount>& layouts, TChartStyle style) {
  for (int i = 0; i < LayoutCount; ++i)
    if (layouts[size_t(i)].Place == 0 && layouts[size_t(i)].Style1 == int(style)) return i;
  return -1;
}

int LayoutSlotStyle(const TLayoutRec& r, int slot) {
  switch (slot) {
    case 1:
      return r.Style1;
    case 2:
      return r.Style2;
    case 3:
      return r.Style3;
    case 4:
      return r.Style4;
    default:
      return 0;
  }
}

int LayoutSlotIni(const TLayoutRec& r, int slot) {
  switch (slot) {
    case 1:
      return r.Ini1;
    case 2:
      return r.Ini2;
    case 3:
      return r.Ini3;
    case 4:
      return r.Ini4;
    default:
      return 0;
  }
}

void SetLayoutSlotIni(TLayoutRec& r, int slot, int mode) {
  switch (slot) {
    case 1:
      r.Ini1 = mode;
      break;
    case 2:
      r.Ini2 = mode;
      break;
    case 3:
      r.Ini3 = mode;
      break;
    case 4:
      r.Ini4 = mode;
      break;
    default:
      break;
  }
}

TLayoutCol CheckLayoutRow(const TLayoutRowTexts& texts, TLayoutRec& row) {
  const int place = GetLayoutPlaceIndex(texts.Place);
  std::array<int, 4> styles{};
  for (size_t k = 0; k < 4; ++k) styles[k] = int(GetStyleByNam(texts.Styles[k]));
  // The checks follow the column order and stop at the first failure. The row is not written until
  // all have passed, so a rejected row stays as it was.
  if (texts.Title.isEmpty()) return lcTitle;
  if (place < 0 || place > 6) return lcPlace;
  if (styles[0] < 1) return lcStyle1;
  if (styles[1] < 1 && place >= 1) return lcStyle2;
  // These are the placements with three or more slots in PlaceSlotCount; 1 and 3 have two, so
  // their third bar kind may stay unset.
  if (styles[2] < 1 && (place == 2 || place == 4 || place == 5 || place == 6)) return lcStyle3;
  if (styles[3] < 1 && place == 6) return lcStyle4;
  row.Hedder = texts.Title;
  row.Place = place;
  row.Style1 = styles[0];
  row.Style2 = styles[1];
  row.Style3 = styles[2];
  row.Style4 = styles[3];
  for (int k = 1; k <= 4; ++k) {
    const int m = texts.Inis[size_t(k - 1)];
    SetLayoutSlotIni(row, k, m == 0 ? 8 : m);
  }
  return lcNone;
}

TLayoutRowTexts LayoutRowTexts(const TLayoutRec& row) {
  TLayoutRowTexts t;
  t.Title = row.Hedder;
  t.Place = row.Place >= 0 && row.Place < 7 ? LayoutPlaces[size_t(row.Place)] : QString();
  for (int k = 1; k <= 4; ++k) {
    t.Styles[size_t(k - 1)] = GetStyleNam(TChartStyle(LayoutSlotStyle(row, k)), false);
    t.Inis[size_t(k - 1)] = LayoutSlotIni(row, k);
  }
  return t;
}

void ResetLayoutRow(std::array<TLayoutRec, LayoutCount>& layouts, int r) {
  // The whole record is replaced, so the hidden indicator modes return to their defaults along
  // with the visible columns.
  if (r >= 0 && r < LayoutCount) layouts[size_t(r)] = DefLayouts[size_t(r)];
}

TLayoutRowResult StoreLayoutRow(std::array<TLayoutRec, LayoutCount>& layouts, int r, const TLayoutRowTexts& texts) {
  TLayoutRowResult res;
  // An index outside the table changes nothing and returns the same empty result as a stored row.
  if (r < 0 || r >= LayoutCount) return res;
  // Starting from a copy of the stored row keeps the fields the editor has no text for, such as
  // Index.
  TLayoutRec row = layouts[size_t(r)];
  res.ErrorCol = CheckLayoutRow(texts, row);
  if (res.ErrorCol != lcNone) {
    res.Status = QStringLiteral("エラーです、修正して下さい");
    return res;
  }
  layouts[size_t(r)] = row;
  return res;
}
