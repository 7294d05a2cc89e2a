#pragma once
// The chart settings files (DefIni.cht, UserScr.cht) as the start-up load and
// the close see them. The chart data module implements this and registers
// itself at start-up; until it does, loading and saving them does nothing.

class TChartSettingsFiles {
 public:
  virtual ~TChartSettingsFiles() = default;
  // Fills the chart settings store from the files (a missing key takes its
  // default). Throws Exception when a file cannot be read.
  virtual void LoadDefChartIni() = 0;
  // Writes the store back (only the values that differ from the defaults).
  // Throws Exception when a file cannot be written.
  virtual void SaveDefChartIni() = 0;
};

// The registered implementation; nullptr returns to the one that does nothing.
void SetChartSettingsFiles(TChartSettingsFiles* files);
TChartSettingsFiles& ChartSettingsFiles();
