// The comparison codes read into the bars and the dollar-yen conversion of
// the loaded prices. Both run on hidden charts too (screening reads
// comparison code 1), so nothing here touches a view.

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/bars/RateConversion.h"
#include "components/files/Files.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClass.h"
#include "datastore/market/Sessions.h"
#include "platform/Exception.h"

namespace {

constexpr int ExCdNoLow = 2147483647;

// A quotient that is 0 for a zero divisor.
Currency Quot(Currency a, Currency b) { return b == Currency() ? Currency() : a / b; }

constexpr std::array<TChtItem, 6> ExCdItems{chiNone, chiExCd, chiExCd2, chiExCd3, chiExCd4, chiExCd5};
constexpr std::array<TChtItem, 6> ExCdKItems{chiNone, chiExCdK, chiExCd2K, chiExCd3K, chiExCd4K, chiExCd5K};

}  // namespace

bool TChartA::CdsExtToMem() {
  const int n = int(Datas.size());
  if (SIndex < 0 || SIndex >= n || LastIdx < 0 || LastIdx >= n) return false;
  bool loaded = false;
  QString path;
  // A code whose file is not looked up (below) names its file only if a
  // failure is logged.
  QString pathCode;
  try {
    const bool minute = Style == chtFun;
    for (int i = 1; i <= ExDataCount; ++i) {
      QString code;
      GetExCd(i, code);
      const TChtItem item = ExCdItems[size_t(i)], itemK = ExCdKItems[size_t(i)];
      const bool shown =
          i == 1 ? (CalcOnly || IsItem(item) || IsItem(itemK)) : (!CalcOnly && (IsItem(item) || IsItem(itemK)));
      // The file is looked up only where it would be read: a code that is
      // not shown, or is already in the bars, is not read whether its file
      // is there or not, so the data folder is not asked (a name in another
      // case would read the whole folder on every display). A code that
      // names no file still fails here as the lookup would.
      const bool inBars = code.compare(ExCd[size_t(i)], Qt::CaseInsensitive) == 0;
      if (code.isEmpty()) {
        path.clear();
        pathCode.clear();
      } else if (!shown || inBars) {
        CheckFileCode(code);
        pathCode = code;
      } else {
        path = GetKabukaFileName(code, Style);
        pathCode.clear();
      }
      const bool needLoad = !code.isEmpty() && pathCode.isEmpty() && QFileInfo::exists(path);
      if (!shown) ExCd[size_t(i)] = QStringLiteral("****");
      if (!needLoad || !shown) continue;

      if (code != ExCd[size_t(i)] && OnGetExName) OnGetExName(*this, code, ExCdName[size_t(i)]);
      const size_t g = size_t(i - 1);
      for (int k = SIndex; k <= LastIdx; ++k) Datas[size_t(k)].ExDatas[g] = TExData{};

      // The displayed date range, in the comparison file's own time.
      TDateTime from = Datas[size_t(SIndex)].Dt, to = Datas[size_t(LastIdx)].Dt;
      const int perBar = minute ? GetFunMinutes() : 0;
      if (minute) {
        TDateTime start = 0;
        to = GetFunBarTime(code, perBar, start, to);
        if (IsHkCd(code)) {
          const int jisa = SettingValues().HkFunJisa;
          from -= jisa / 1440.0;
          to -= jisa / 1440.0;
        }
      } else {
        from = std::floor(from);
        to = std::floor(to);
      }

      TClientDataSet& cds = CdsExt;
      cds.Close();
      cds.SetFileName(path);
      cds.Open();
      cds.SetLogChanges(false);
      cds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
      const TPriceFileFields f(cds);
      // Walk back from the newest record to the first of the range.
      cds.Last();
      while (!cds.Bof() && f.Dt->AsDateTime() >= from) cds.Prior();
      if (cds.Bof())
        cds.First();
      else
        cds.Next();
      // The bars and the records both ascend: one cursor over the bars.
      const TDateTime halfMinute = 30.0 / 86400;
      int pos = SIndex;
      for (; !cds.Eof(); cds.Next()) {
        const TDateTime t = f.Dt->AsDateTime();
        if (t < from) continue;
        if (minute ? t > to + halfMinute : t > to) break;
        const TDateTime key = minute ? GetFunBarStart(code, perBar, t) : std::floor(t);
        const auto before = [&](const TData& b) { return minute ? b.Dt < key - halfMinute : std::floor(b.Dt) < key; };
        const auto same = [&](const TData& b) { return minute ? SameMinute(b.Dt, key) : std::floor(b.Dt) == key; };
        while (pos <= LastIdx && before(Datas[size_t(pos)])) ++pos;
        for (int k = pos; k <= LastIdx && same(Datas[size_t(k)]); ++k) {
          if (Datas[size_t(k)].Ed <= Currency()) continue;
          Datas[size_t(k)].ExDatas[g].ExEd = f.Ed->AsCurrency();
          break;
        }
      }
      cds.Close();
      cds.SetFileName({});
      ExCd[size_t(i)] = code;
      loaded = true;
      for (int k = SIndex + 1; k <= LastIdx; ++k) {
        TExData& x = Datas[size_t(k)].ExDatas[g];
        if (x.ExEd <= Currency()) x.ExEd = Datas[size_t(k - 1)].ExDatas[g].ExEd;
      }
    }
    path.clear();
    pathCode.clear();

    const TChartParam& param = GetParam();
    if (!loaded && param.ExCdD1 == ExCdMode && !ExCdFlag) return false;

    const int last = std::min(EIndex, n - 1);
    if (!ExCdFlag) {
      for (int j = 1; j <= ExDataCount; ++j) {
        Currency sumExt, sumOwn;
        int cnt = 0;
        for (int k = SIndex; k <= last; ++k) {
          const TData& b = Datas[size_t(k)];
          const Currency ext = b.ExDatas[size_t(j - 1)].ExEd;
          if (b.Ed <= Currency() || ext <= Currency()) continue;
          sumExt += ext;
          sumOwn += b.Ed;
          ++cnt;
        }
        ExCdEd[size_t(j)] = cnt == 0 ? Currency() : sumExt / Currency(cnt);
        if (cnt > 0) ExCdBaseEd = sumOwn / Currency(cnt);
        ExCdRatio[size_t(j)] = Quot(sumOwn, sumExt);
      }
      switch (param.ExCdD1) {
        case 0:
          ExCdIdx = -1;
          break;
        case 1:
          for (int k = SIndex; k <= LastIdx; ++k)
            if (SetExCdValues(k, false)) break;
          break;
        case 2:
          SetExCdValues((SIndex + LastIdx) / 2, false);
          break;
        case 3:
          for (int k = LastIdx; k >= SIndex; --k)
            if (SetExCdValues(k, false)) break;
          break;
        default:
          break;
      }
    }

    ExCdLastIdx = -1;
    ExCdLastEd = Currency();
    for (int j = 1; j <= ExDataCount; ++j) {
      ExCdHi[size_t(j)] = Currency();
      ExCdLo[size_t(j)] = Currency(ExCdNoLow);
    }
    ExCdSpan = Currency();
    Currency diffHi, diffLo(ExCdNoLow);
    for (int k = SIndex; k <= last; ++k) {
      TData& b = Datas[size_t(k)];
      for (int j = 1; j <= ExDataCount; ++j) {
        TExData& x = b.ExDatas[size_t(j - 1)];
        if (x.ExEd <= Currency()) continue;
        const Currency base = ExCdEd[size_t(j)];
        x.ExPer = Quot(x.ExEd, base) * Currency(100);
        x.ExRatio = Quot(b.Ed, x.ExEd);
        // Each change is rounded to money before the difference.
        const Currency own = Quot(b.Ed - ExCdBaseEd, ExCdBaseEd);
        const Currency ext = Quot(x.ExEd - base, base);
        x.ExDiff = (own - ext) * Currency(100);
        x.ExRatio2 = Quot(b.Ed, x.ExEd);
        ExCdHi[size_t(j)] = std::max(ExCdHi[size_t(j)], x.ExEd);
        ExCdLo[size_t(j)] = std::min(ExCdLo[size_t(j)], x.ExEd);
        if (j == 1) {
          ExCdLastIdx = k;
          ExCdLastEd = x.ExEd;
          diffHi = std::max(diffHi, x.ExDiff);
          diffLo = std::min(diffLo, x.ExDiff);
        }
      }
    }
    ExCdMode = param.ExCdD1;
    ExCdFlag = false;
    if (ExCdLastIdx >= 0) ExCdSpan = diffHi - diffLo;
    return loaded;
  } catch (const std::exception& e) {
    CdsExt.Close();
    CdsExt.SetFileName({});
    if (!pathCode.isEmpty()) {
      try {
        path = GetKabukaFileName(pathCode, Style);
      } catch (const std::exception&) {
      }
    }
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.CdsExtToMem.FName: ") + path);
    return loaded;
  }
}

int TChartA::CdsCnvToMem(int AMode, bool ACalc) {
  const int kind = PricedIn(Code);
  if (kind == 0 || Style == chtFun || ACalc || CalcOnly || !IsItem(chiCnv)) return -1;
  try {
    if (AMode == 1) {
      const QString path = GetKabukaFileName(RateSeriesCode(), Style);
      if (!QFileInfo::exists(path)) return -1;
      const TDateTime fileDt = GetFileDate(path);
      if (!CdsCnv.Active() || CnvFileDt != fileDt) {
        CdsCnv.Close();
        CdsCnv.SetFileName(path);
        CdsCnv.Open();
        CdsCnv.SetLogChanges(false);
        CdsCnv.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
        CnvFileDt = fileDt;
      }
      if (!CdsCnv.Active()) return -1;
      CdsCnv.First();
      CnvFirstDt = CdsCnv.Eof() ? 0 : std::floor(CdsCnv.FieldByName(PriceFieldName(TPriceField::Dt))->AsDateTime());
      return CdsCnv.RecordCount();
    }
    if (!CdsCnv.Active()) return -1;
    const TRateDays rates = ReadRateDays(CdsCnv);
    for (int i = std::min(FCdsHigh, int(Datas.size()) - 1); i >= 0; --i) {
      TData& b = Datas[size_t(i)];
      if (b.Ed <= Currency()) continue;
      // The rate of the bar's day, else the newest one before it.
      Currency rate;
      if (RateOfDay(rates, b.Dt, rate)) ConvertBar(kind, rate, b.St, b.Hi, b.Lo, b.Ed, b.Dk);
    }
    return CdsCnv.RecordCount();
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.CdsCnvToMem.FCode: ") + Code);
    return -1;
  }
}
