#pragma once
// The include check of the source tree: every #include under src/ must point
// to the including folder itself or to a folder its row of the layer table
// allows, the widget-free folders include no Qt Widgets header, and the
// folders whose code runs on worker threads include no header of the
// settings globals (they read the job's settings copy). The table
// is read from docs/architecture.md itself (the section "The layer table"),
// so the document and the check cannot drift apart.

#include <QString>
#include <QStringList>
#include <vector>

struct TLayerRule {
  QString Folder;          // "chart" for the row `chart/`
  QStringList MayInclude;  // folders besides its own
  bool MayIncludeAll = false;
  bool WidgetFree = false;
  bool SettingsFree = false;  // may not include the settings globals
};

// The headers that declare the settings globals (written by the main thread
// at any time), refused in a settings-free folder.
inline const QStringList SettingsGlobalsHeaders{QStringLiteral("datastore/settings/Settings.h")};

struct TLayerTable {
  std::vector<TLayerRule> Rules;
  QString Error;  // why the table could not be read; empty when it was

  const TLayerRule* Find(const QString& folder) const;
};

// Reads the first markdown table after the heading "The layer table":
// columns folder, may include, widgets, settings. "—" allows no other
// folder, "every folder" all of them; a widgets cell starting with "no" marks
// the folder widget-free, a settings cell starting with "no" settings-free.
TLayerTable ParseLayerTable(const QString& markdown);

struct TIncludeFinding {
  QString File;  // relative to the source root, e.g. "chart/Core.cpp"
  int Line = 0;  // 1-based; 0 for a finding about a whole folder
  QString Message;

  QString Text() const;  // "src/chart/Core.cpp:12: ..."
};

struct TIncludeCheckResult {
  std::vector<TIncludeFinding> Findings;
  int Files = 0;
  int Includes = 0;
};

// Checks every .h/.cpp below SrcRoot. WidgetsHeaderDir is Qt's QtWidgets
// include folder: a header found there (or named QtWidgets/...) is a Qt
// Widgets header.
TIncludeCheckResult CheckIncludes(const TLayerTable& table, const QString& srcRoot, const QString& widgetsHeaderDir);
