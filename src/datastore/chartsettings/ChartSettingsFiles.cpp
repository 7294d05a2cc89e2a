/*
 * Holds the pointer to the chart settings file handler in use, starting at a do-nothing object so
 * callers always get a valid reference.
 */
#include "datastore/chartsettings/ChartSettingsFiles.h"

namespace {

class TNoChartSettingsFiles final : public TChartSettingsFiles {
 public:
  void LoadDefChartIni() override {}
  void SaveDefChartIni() override {}
};

TNoChartSettingsFiles NoFiles;
TChartSettingsFiles* Files = &NoFiles;

}  // namespace

void SetChartSettingsFiles(TChartSettingsFiles* files) { Files = files ? files : &NoFiles; }

TChartSettingsFiles& ChartSettingsFiles() { return *Files; }
