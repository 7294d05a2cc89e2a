// The item catalogue's look-ups of series, pane centres and display names,
// on the tables of ItemCatalogueTables. Read-only on the chart.

#include <algorithm>
#include <cmath>
#include <exception>

#include "chart/ChartA.h"
#include "chart/paramsets/ItemCatalogueTables.h"
#include "components/ErrorReport.h"
#include "indicators/bands/Bands.h"
#include "indicators/candles/VolumeCandleBoxes.h"
#include "indicators/oscillators/RangeOscillators.h"
#include "indicators/volume/VolumeDelta.h"

namespace {

// Turns a list of rows into an array indexed by item, so a look-up needs no search. Items without
// a row stay null, and of two rows for one item the later wins. The array holds pointers, so the
// rows must outlive it, and Item must lie below ChtItemCount.
template <class TRow>
std::array<const TRow*, ChtItemCount> IndexRows(std::span<const TRow> ARows) {
  std::array<const TRow*, ChtItemCount> t{};
  for (const TRow& r : ARows) t[r.Item] = &r;
  return t;
}

const TItemSeriesRow* SeriesRow(TChtItem AItem) {
  // Built on the first call and kept for the life of the program.
  static const auto table = IndexRows(ItemSeriesRows());
  return table[AItem];
}

const TItemCentreRow* CentreRow(TChtItem AItem) {
  static const auto table = IndexRows(ItemCentreRows());
  return table[AItem];
}

const TItemNameRow* NameRow(TChtItem AItem) {
  static const auto table = IndexRows(ItemNameRows());
  return table[AItem];
}

// The mean of a pair of extremes, rounded to the Currency.
Currency Mid(Currency AMax, Currency AMin) { return (AMax + AMin) / Currency(2); }

}  // namespace

// Finds the series that draws a shown item. The range test comes first because AItem indexes the
// table; then the row's gate can refuse the item by the current parameters. Null means not shown,
// no row, gate closed, no series found or an exception, which is logged here and goes no further.
TChartSeries* TChartA::GetItemSeries(TChtItem AItem) const {
  try {
    if (AItem < 0 || AItem >= ChtItemCount || !IsItem(AItem)) return nullptr;
    const TItemSeriesRow* r = SeriesRow(AItem);
    if (!r) return nullptr;
    const TChartParam& p = GetParam();
    switch (r->Gate) {
      case sgAlways:
        break;
      case sgAve1:
        if (p.Ave1 <= 0) return nullptr;
        break;
      case sgAve2:
        if (p.Ave2 <= 0) return nullptr;
        break;
      case sgAve3:
        if (p.Ave3 <= 0) return nullptr;
        break;
      case sgAveMax:
        // One positive period among the three is enough.
        if (std::max({p.Ave1, p.Ave2, p.Ave3}) <= 0) return nullptr;
        break;
      case sgAveZ3:
        if (p.AveZ3 <= 0) return nullptr;
        break;
      case sgVolume:
        if (!HasDk) return nullptr;
        break;
      case sgTrade:
        if (!IsTradeShown()) return nullptr;
        break;
      case sgDeki:
        // The force bars stand in for the volume line while they are shown.
        if (!HasDk) return nullptr;
        // Returns the chosen reference even when it is null; the search below is not used for this
        // gate.
        return r->Refs[IsItem(chiDkFo) ? 0 : 1].Get(*this);
    }
    // The order of Refs is the order of preference: the first series that exists is taken.
    for (const TItemSeriesRef& ref : r->Refs)
      if (TChartSeries* s = ref.Get(*this)) return s;
    return nullptr;
  } catch (const std::exception& e) {
    ErrLog(QString::fromUtf8(e.what()), QStringLiteral("TChartA.GetItemSeries(%1)").arg(ChtItemToStr(AItem)));
    return nullptr;
  }
}

Currency TChartA::GetItemCenter(TChtItem AItem) {
  // Out-of-range items are caught before the table is indexed and read as zero, like items without
  // a row.
  const TItemCentreRow* r = AItem >= 0 && AItem < ChtItemCount ? CentreRow(AItem) : nullptr;
  if (!r) return Currency();
  switch (r->Rule) {
    case crConst:
      return Currency(r->Value);
    case crRangeMid:
      return Mid(GetRangeHigh(), GetRangeLow());
    case crSnkAW:
      return Mid(SnkAWMax, SnkAWMin);
    case crBoAW: {
      // BoriAW decides which pair of extremes applies: the chart's own when it is set, otherwise
      // the pair in the band state.
      if (GetParam().BoriAW != 0) return Mid(BoAWMax, BoAWMin);
      const TBandsState& b = GetBandRanges();
      return Mid(b.BoASgMax, b.BoASgMin);
    }
    case crBoBW:
      return Mid(BoBWMax, BoBWMin);
    case crC1: {
      const TRangeOscState& s = Ind_.Pass.State<TRangeOscState>();
      return Mid(s.C1Max, s.C1Min);
    }
    case crC2: {
      const TRangeOscState& s = Ind_.Pass.State<TRangeOscState>();
      return Mid(s.C2Max, s.C2Min);
    }
    case crDkAv1: {
      // With DkAvD1 set the centre is fixed at 50; GetItemValue switches on the same parameter, so
      // the two must change together.
      if (GetParam().DkAvD1 != 0) return Currency(50);
      const TVolumeCandleState& s = Ind_.Pass.State<TVolumeCandleState>();
      // Summed and scaled in floating point and rounded once at the end; halving in Currency
      // first, as Mid does, would round before the scaling.
      const long double sum = static_cast<long double>(s.DkAv1Max.Raw()) + s.DkAv1Min.Raw();
      return Currency::FromRaw(static_cast<int64_t>(std::nearbyint(sum * DkScale / 2)));
    }
    case crCvd: {
      const TVolumeDeltaState& s = GetVolumeDeltaRanges();
      return Mid(s.CvdMax, s.CvdMin);
    }
    case crCpvd: {
      const TVolumeDeltaState& s = GetVolumeDeltaRanges();
      return Mid(s.CpvdMax, s.CpvdMin);
    }
    case crDeki:
      return DekiCenter;
  }
  return Currency();
}

void TChartA::GetItemName(TChtItem AItem, QString& AName) const {
  // Cleared first, so an item out of range or without a row gives an empty name, not the caller's
  // old text.
  AName.clear();
  const TItemNameRow* r = AItem >= 0 && AItem < ChtItemCount ? NameRow(AItem) : nullptr;
  if (!r) return;
  switch (r->Build) {
    case nbText:
      AName = QString::fromUtf8(r->Name);
      break;
    case nbSlope:
      // GetAvName supplies the average's own name, and the suffix for slope or deviation is added
      // behind it.
      GetAvName(r->Avg, 6, AName);
      AName += QStringLiteral(" (傾き)");
      break;
    case nbDeviation:
      GetAvName(r->Avg, 6, AName);
      AName += QStringLiteral(" (乖離)");
      break;
    case nbAv4:
      GetAv4Legend(AName);
      break;
  }
}
