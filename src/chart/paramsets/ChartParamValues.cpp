// Values the chart derives from its current parameter set (the longest
// periods, the Ichimoku deviations), the caption of the volume unit, the
// bars that match the cursor bar of a linked chart, and the progress gauge
// of a shown chart.

#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/ChartTexts.h"

// ---- parameters

int TChartA::GetHamaMax(bool AFirstOnly) const {
  const TChartParam& p = GetParam();
  const int others = AFirstOnly ? p.Hama11 : std::max({p.Hama11, p.Hama12, p.Hama22});
  return std::max(p.Hama10, others);
}

int TChartA::GetMaxPeriod() const {
  const TChartParam& p = GetParam();
  const Currency m = std::max({Currency(p.Kama1), p.KamaFs, p.KamaSl});
  return int(m.Trunc());
}

Currency TChartA::GetIchiKairi(int AKind, int AIndex) const {
  if (!InDataRange(AIndex)) return Currency();
  const TData& bar = Datas[size_t(AIndex)];
  const TDataIdx& barX = bar.X();
  const bool pct = GetParam().IchiD != 0;
  switch (AKind) {
    case 1:
      return pct ? GetUpDownRate(bar.Ed, barX.IchiTen) : bar.Ed - barX.IchiTen;
    case 2:
      return pct ? GetUpDownRate(bar.Ed, barX.IchiKij) : bar.Ed - barX.IchiKij;
    case 3:
      return pct ? barX.IchiB : barX.IchiTen - barX.IchiKij;
    default:
      return Currency();
  }
}

void TChartA::GetVolUnit(bool ABracket, bool AMoney, QString& S) const {
  S = VolumeUnitText(DkScale, AMoney, ABracket);
}

void TChartA::FmtRightLabel(const QString& ALabel, const QString& APrice, QString& S) {
  S = QStringLiteral("<%1 %2>").arg(ALabel, APrice);
}

// ---- the linked range

void TChartA::SetLinkRange(const TChartA* AOther) {
  LinkIdxS = -1;
  LinkIdxE = -1;
  if (!AOther || !AOther->InDataRange(AOther->CursorIdx)) return;
  const TDateTime d = std::floor(AOther->Datas[size_t(AOther->CursorIdx)].Dt);
  if (DateToIndex(LinkIdxS, true, d)) {
    if (Style == chtDay && AOther->Style == chtWeek) {
      // The Friday of d's week (Monday to Sunday), not before d.
      const TDateTime monday = d - (DayOfWeek(d) + 5) % 7;
      const TDateTime e = std::max(monday + 4, d);
      DateToIndex(LinkIdxE, true, e);
      // A week whose Friday is no trading day ends at its last bar, not at
      // the first bar of the next week.
      if (LinkIdxE > LinkIdxS && std::floor(Datas[size_t(LinkIdxE)].Dt) > e) --LinkIdxE;
    } else if (Style == chtWeek && AOther->Style != chtDay) {
      int y = 0, m = 0, dd = 0;
      DecodeDate(d, y, m, dd);
      const TDateTime e = std::max(EncodeDate(y, m, DaysInAMonth(y, m)), d);
      DateToIndex(LinkIdxE, true, e);
    } else if (Style == chtWeek) {
      LinkIdxE = LinkIdxS;
    } else if (Style == chtMon && AOther->Style == chtWeek) {
      LinkIdxE = LinkIdxS;
    }
    if (LinkIdxE >= 0 && StyleInis[chtDay].CandleAria == 2) {
      // Bring the linked bars into view, keeping the number of shown bars.
      const int w = EIndex - SIndex;
      if (LinkIdxS < SIndex) {
        ShowKabuka(LinkIdxS, LinkIdxS + w, false);
      } else if (LinkIdxE > EIndex) {
        if (LinkIdxE <= FCdsHigh)
          ShowKabuka(LinkIdxE - w, LinkIdxE, false);
        else
          ShowKabuka(-1, -1, false);
      }
    }
  }
  if (LinkIdxS < 0 || LinkIdxE < 0) {
    LinkIdxS = -1;
    LinkIdxE = -1;
  } else {
    Repaint();
  }
}

// ---- the progress gauge

void TChartA::StartGauge(int AMax, bool AShow) {
  if (AShow && View_ && !CalcOnly) View_->StartGauge(AMax);
}

void TChartA::StepGauge() {
  if (View_ && !CalcOnly && View_->GaugeVisible()) View_->StepGauge();
}

void TChartA::FillGauge() {
  if (View_ && !CalcOnly && View_->GaugeVisible()) View_->EndGauge();
}

void TChartA::HideGauge() {
  if (View_ && !CalcOnly) View_->HideGauge();
}
