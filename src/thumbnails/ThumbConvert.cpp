// The dollar-yen conversion of a thumbnail's rows through the shared rate
// reader: prepared before the rows are read, applied after.

#include <QFileInfo>

#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "platform/Exception.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbRates.h"

// Keeps one rate table in memory, shared by the charts, and rewrites price rows with it.
// CdsCnvToMem works in two calls: the preparing one loads the rate file into the reader, and the
// other converts FDatas from what is loaded, giving up if nothing is. Close empties the reader,
// which forces the next preparing call to load again.
void TThumbRateReader::Close() {
  CdsCnv.Close();
  Rates.clear();
  FileDt = 0;
  Style = chtNone;
}

TThumbRateReader& ThumbRates() {
  static TThumbRateReader reader;
  return reader;
}

bool TChartB::IsYenQuoted(const QString& code) { return PricedIn(code) == 1; }

bool TChartB::IsUsdQuoted(const QString& code) { return PricedIn(code) == 2; }

bool TChartB::CdsCnvToMem(bool APrepare) {
  const int kind = PricedIn(FCd);
  const TChartStyle style = GetStyle();
  if (kind == 0 || style == chtFun || !IsItem(chiCnv)) return false;
  TThumbRateReader& reader = ThumbRates();
  try {
    const QString path = GetKabukaFileName(RateSeriesCode(), style);
    if (!QFileInfo::exists(path)) return false;
    if (APrepare) {
      const TDateTime fileDt = GetFileDate(path);
      // A chart of the same style reuses the table while the file's time is unchanged; switching
      // style reloads it.
      if (!reader.CdsCnv.Active() || reader.FileDt != fileDt || reader.Style != style) {
        reader.Close();
        reader.CdsCnv.LoadFromFile(path);
        reader.CdsCnv.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
        reader.Rates = ReadRateDays(reader.CdsCnv);
        reader.FileDt = fileDt;
        reader.Style = style;
      }
      return reader.CdsCnv.Active();
    }
    if (!reader.CdsCnv.Active()) return false;
    // The rows are overwritten in place, so a second pass over the same rows would convert them
    // twice.
    for (int i = int(FDatas.size()) - 1; i >= 0; --i) {
      TDataRowB& r = FDatas[size_t(i)];
      if (r.Ed <= Currency()) continue;
      Currency rate;
      if (RateOfDay(reader.Rates, r.Dt, rate)) ConvertBar(kind, rate, r.St, r.Hi, r.Lo, r.Ed, r.Dk);
    }
    return true;
  } catch (const std::exception& e) {
    reader.Close();
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("CdsCnvToMem"), FCd);
    ClearDataExCds();
    return false;
  }
}
