#pragma once
// The chart settings files (".cht", ini text in Shift_JIS with CR-LF):
//   DefIni.cht   the "Common" section, the layouts, the display record and
//                required items of every bar kind, the line pens and bands;
//   UserScr.cht  the program-wide parameter sets of the store;
//   <code>.cht   the per-code parameter sets of one chart.
// Only values that differ from their defaults are written, so a missing key
// always means the default. Reading never fails on content: a bad value
// takes its default. A file that exists but cannot be read, or cannot be
// written, raises Exception (the callers retry).
//
// Parameter-set sections: item sets style name + suffix ("chtDayJ"),
// thresholds style name + "Sim" + suffix ("chtDaySimJ"), parameters style
// name + "Chart" + suffix ("chtDayChartJ"). Threshold record 39 of a per-code
// file has a section of its own, style name + "Sim_": older files kept it in
// the section of record 0, and such files still read as they always did.

#include <QString>
#include <array>

#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartsettings/SimThreshold.h"

class TMemIniFile;

using TChartStyles = TItemSet<TChartStyle>;

// The per-code sets of one chart: item sets of sets 0, 1 and 29..33 (the
// others are not stored), thresholds 0..39, parameters of sets 29..33.
using TCodeItemSets = std::array<TItemSetRec, 34>;
using TCodeParams = std::array<TChartParam, 5>;
using TCodeSimThs = std::array<TSimThRec, 40>;

// ---- names ----

// The section-name suffix of a parameter set or screen index: "", "T", "S",
// "J", "A".."D", "1".."20", "E", "Z".."V", "Z_".."V_"; none from 39 on.
QString ScrSuffix(int Index);
// Fmt with every "%s" replaced by the suffix, or the suffix appended.
QString MakeScrSection(const QString& Fmt, int Index);
QString StyleIniName(TChartStyle Style);  // "chtNone".."chtYear"
QString MakeStyleSection(TChartStyle Style, const QString& Suffix);
QString MakeSetSection(TChartStyle Style, int Index);
QString MakeSimSection(TChartStyle Style, int Index);
QString MakeChartSection(TChartStyle Style, int Index);
QString MakeParamsSection(TChartStyle Style);

// The folder of the chart settings files: the local data folder for a LAN
// price client (LanMode 3), the data folder of the chart routines otherwise.
QString GetChtFolder();
// Folder + Name + ".cht" for the program's own files ("DefIni", "UserScr").
QString GetChtFileName(const QString& Name);
QString GetDefIniFileName();
// The per-code file of a stock code (checked and cased as every per-code
// file; an unsafe code raises).
QString GetCodeChtFileName(const QString& Code);

// ---- DefIni.cht ----

void ReadDefChartIni();
void WriteDefChartIni();

// ---- parameter sets ----

// Code "UserScr" (any case): the store's tables. Only chtFun..chtMon of
// Styles are handled. An empty Code shows the internal-error message and
// does nothing. A per-code file that ends up empty is deleted.
void SaveToChartIni(const QString& Code, const TChartStyles& Styles);
void LoadFromChartIni(const QString& Code, const TChartStyles& Styles);
void SaveToChartIni(const QString& Code, const TChartStyles& Styles, const TCodeItemSets& ItemSets,
                    const TCodeParams& Params, const TCodeSimThs& Thresholds);
void LoadFromChartIni(const QString& Code, const TChartStyles& Styles, TCodeItemSets& ItemSets, TCodeParams& Params,
                      TCodeSimThs& Thresholds);

// Opens a chart settings file: a missing file gives an empty ini; a file that
// exists but cannot be read raises Exception.
TMemIniFile OpenChtIni(const QString& FileName);
