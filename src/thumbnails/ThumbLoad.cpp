// ShowKabuka: one code's price file into the bar rows, newest bar last; the
// minute bars gathered into bars of the slot's interval with flat rows over
// short gaps; the bar count of the slot, the first bar shown, dates to rows
// and the comparison closes.
//
// Price files are only read here: the reader is loaded from the file without
// being bound to it, so closing it writes nothing back.

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/Sessions.h"
#include "platform/Exception.h"
#include "thumbnails/ChartB.h"

namespace {

const Currency Thousand(1000);
// The start of a running minimum of the lows.
const Currency NoLow(2147483647);
// Flat rows written over one gap at most.
constexpr int MaxGapRows = 10;

Currency PerThousand(const TField* f) { return f->AsCurrency() / Thousand; }

}  // namespace

bool TChartB::OpenPriceFile(const QString& path) {
  QString kept;
  for (int cnt = 1; cnt <= ThumbOpenTries; ++cnt) {
    try {
      Cds.Close();
      Cds.LoadFromFile(path);
      Cds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
      return true;
    } catch (const std::exception& e) {
      Cds.Close();
      kept = QStringLiteral("Cnt= %1, %2").arg(cnt).arg(ExceptionMessage(e));
      if (cnt < ThumbOpenTries) ThumbSleep(ThumbOpenWaitMs);
    }
  }
  ReportError(nullptr, kept, QStringLiteral("TChartB.ShowKabuka"), FCd);
  return false;
}

void TChartB::ShowKabuka(const QString& ACode, const QString& AName, bool AForce) {
  FCd = ACode;
  FSijoKbn = GetSijoKbn(ACode, false, -1, -1);
  FNam = AName;
  if (OnSetColors) OnSetColors(*this);
  int interval = 0;
  try {
    interval = GetFunMinutes();
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TChartB.ShowKabuka"), FCd);
    FDatas.clear();
    FStartIndex = FLastIndex = -1;
    ShowEmpty();
    return;
  }
  const TChartStyle style = GetStyle();
  if (!AForce && FDatCd == FCd && style == FDatStyle && interval == FDatFunCnt && !FDatas.empty()) {
    CalcIndexs();
    return;
  }

  Cds.Close();
  Cds.SetFileName({});
  Cds.SetIndexFieldNames({});
  const QString path = GetKabukaFileName(FCd, style);
  bool open = false;
  if (QFileInfo::exists(path)) open = OpenPriceFile(path);

  FDatas.clear();
  FStartIndex = -1;
  FLastIndex = -1;
  bool loaded = false;
  if (open && Cds.RecordCount() > 0) {
    try {
      LoadRows(style == chtFun, interval);
      loaded = true;
    } catch (const std::exception& e) {
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TChartB.ShowKabuka"), FCd);
      FDatas.clear();
      FLastIndex = -1;
    }
  }
  Cds.Close();
  if (!loaded) {
    ShowEmpty();
    return;
  }
  CdsCnvToMem(false);
  FDatCd = FCd;
  FDatStyle = style;
  FDatFunCnt = interval;
  CalcIndexs();
}

void TChartB::ShowEmpty() {
  BottomAxis()->StartPosition = 0;
  for (int i = 0; i < SeriesCount(); ++i) {
    Series(i)->Clear();
    Series(i)->Active = false;
  }
  // The lower panes' axes draw their grid lines without a series: folded,
  // they leave nothing of the previous stock behind.
  for (int i = 0; i < CustomAxisCount(); ++i) {
    TChartAxis* a = CustomAxis(i);
    if (!a->Horizontal()) a->StartPosition = a->EndPosition = 100;
  }
  MarginLeft = 5;
  MarginRight = 5;
  Invalidate();
}

void TChartB::LoadRows(bool minute, int interval) {
  FHasDk = false;
  const int n = std::min(GetCandleCnt(), ThumbMaxBars);
  FDatas.assign(size_t(std::max(n, 0) + ThumbHistoryRows), TDataRowB{});
  CdsCnvToMem(true);
  const TPriceFileFields f(Cds);
  int i = int(FDatas.size()) - 1;

  // The bar being gathered (minute files).
  bool due = true, any = false;
  TDateTime barStart = 0;
  Currency open, high, low, close, volume;

  Cds.Last();
  while (!Cds.Bof() && i >= 0) {
    const Currency ed = f.Ed->AsCurrency();
    if (ed > Currency()) {
      if (FLastIndex < 0) FLastIndex = i;
      if (!minute) {
        TDataRowB& r = FDatas[size_t(i)];
        r.Dt = f.Dt->AsInteger();
        r.St = f.St->AsCurrency();
        r.Hi = f.Hi->AsCurrency();
        r.Lo = f.Lo->AsCurrency();
        r.Ed = ed;
        r.Ch = f.Ch->AsCurrency();
        r.Sb = f.Sb->AsCurrency();
        r.Dk = PerThousand(f.Dk);
        r.Uz = PerThousand(f.Uz);
        r.Kz = PerThousand(f.Kz);
        r.Uzz = PerThousand(f.Uzz);
        r.Kzz = PerThousand(f.Kzz);
        --i;
      } else {
        if (due) {
          barStart = GetFunBarStart(FCd, interval, f.Dt->AsDateTime());
          open = high = close = volume = Currency();
          low = NoLow;
          due = false;
          any = false;
        }
        open = f.St->AsCurrency();  // the oldest minute's open remains
        high = std::max(high, f.Hi->AsCurrency());
        if (f.Lo->AsCurrency() > Currency()) low = std::min(low, f.Lo->AsCurrency());
        if (close == Currency()) close = ed;  // the newest minute's close
        volume += PerThousand(f.Dk);
        any = true;
      }
    }
    Cds.Prior();
    if (!minute || !any || i < 0) continue;
    // The bar is complete when no earlier minute belongs to it.
    if (!Cds.Bof() && f.Dt->AsDateTime() >= barStart) continue;
    TDataRowB& r = FDatas[size_t(i)];
    r.Dt = barStart;
    r.St = open;
    r.Hi = high;
    // A bar whose minutes had no positive low takes the lower of its open
    // and close rather than the running minimum's start.
    r.Lo = low < NoLow ? low : std::min(open, close);
    r.Ed = close;
    r.Dk = volume;
    --i;
    due = true;
    any = false;
    // Flat rows at the earlier close over a short gap of the same session.
    if (Cds.Bof() || interval == -99 || i < 0) continue;
    const Currency earlierEd = f.Ed->AsCurrency();
    if (earlierEd <= Currency()) continue;
    const TDateTime e = GetFunBarStart(FCd, interval, f.Dt->AsDateTime());
    const TDateTime step = interval / 1440.0;
    TDateTime t = barStart - step;
    for (int k = 0; k < MaxGapRows && i >= 0 && e < t - 1e-9 && IsSameSession(FCd, t, barStart); ++k) {
      TDataRowB& g = FDatas[size_t(i)];
      g = TDataRowB{};
      g.Dt = t;
      g.St = g.Hi = g.Lo = g.Ed = earlierEd;
      t -= step;
      --i;
    }
  }
}

int TChartB::GetCandleCnt() const {
  const TChartStyle style = GetStyle();
  try {
    if (style < chtFun || style > chtMon) throw std::out_of_range("style");
    const TChartParam& p = ThumbChartParams[size_t(style)].at(size_t(GetIniMode() - ThumbSlotFirst));
    if (p.ComboIndex < 0) return p.ComboVal;
    const int v = KikanItemsA[size_t(style)].at(size_t(p.ComboIndex)).Value;
    switch (style) {
      case chtFun:
        return GetFunBarCnt(FCd, v, GetFunMinutes());
      case chtDay:
        return int(std::nearbyint(v * 20.5167));
      case chtWeek:
        return int(std::nearbyint(v * 4.35));
      case chtMon:
        return v;
      default:
        return 0;
    }
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TChartB.GetCandleCnt"), FCd,
                GetStyleNam(style, false));
    return 0;
  }
}

int TChartB::GetStartIndex() const { return std::max(0, FLastIndex - GetCandleCnt() + 1); }

bool TChartB::DateToIndex(int& I, TDateTime D) const {
  I = -1;
  if (FDatas.empty()) return false;
  const int high = int(FDatas.size()) - 1;
  for (int i = 0; i <= high; ++i) {
    const TDateTime dt = FDatas[size_t(i)].Dt;
    if (D <= dt || (i < high && dt <= D && D < FDatas[size_t(i + 1)].Dt)) {
      I = i;
      return true;
    }
  }
  I = high;
  return true;
}

Currency TChartB::GetExCdClose(TDateTime D) const {
  for (auto it = DataExCds.rbegin(); it != DataExCds.rend(); ++it)
    if (it->Date <= D) return it->Close;
  return {};
}
