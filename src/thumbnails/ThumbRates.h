#pragma once
// The exchange-rate reader "CdsCnv" that every thumbnail chart shares: the
// "USDJPY=X" file of the thumbnails' bar kind, read once and kept until the
// file's write time or the bar kind changes. Main thread only.

#include "chart/bars/RateConversion.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "platform/ClientDataSet.h"
#include "platform/DateTime.h"

struct TThumbRateReader {
  TClientDataSet CdsCnv{nullptr, QStringLiteral("CdsCnv")};
  TDateTime FileDt = 0;           // write time of the file it was read from
  TChartStyle Style = chtNone;    // bar kind it was read for
  TRateDays Rates;                // its records by day, ascending

  void Close();
};

TThumbRateReader& ThumbRates();
