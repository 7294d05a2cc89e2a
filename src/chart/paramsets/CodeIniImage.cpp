#include "chart/paramsets/CodeIniImage.h"

#include <QFile>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ParamFields.h"

namespace {

// The code "UserScr" reads the program-wide tables, not the chart's sets;
// only minute, day, week and month bars have sets in the file.
bool Keepable(const QString& Code, TChartStyle Style) {
  return !Code.isEmpty() && Code.compare(QLatin1String("UserScr"), Qt::CaseInsensitive) != 0 && Style >= chtFun &&
         Style <= chtMon;
}

// The item sets of the chart that a per-code file holds (the others are
// left as they are by a read).
bool ReadSlot(size_t Index) { return Index <= 1 || Index >= 29; }

// Record equality compares every field of the parameter table by value
// when the table has no item-set fields (item sets compare only the items
// their text names); a table with one keeps no image.
bool ParamsCompareWhole() {
  static const bool whole = [] {
    for (const TParamField<TChartParam>& f : ChartParamFields())
      if (f.Type == TParamType::ChtItems || f.Type == TParamType::SimItems) return false;
    return true;
  }();
  return whole;
}

// The file's bytes into Out (nothing when there is no file); false when it
// exists and cannot be read.
bool FileBytes(const QString& Path, std::optional<QByteArray>& Out) {
  Out.reset();
  QFile f(Path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  Out = std::move(bytes);
  return true;
}

}  // namespace

bool TCodeIniImage::PutBack(const QString& Code, TChartStyle Style, TCodeItemSets& ItemSets, TCodeParams& Params,
                            TCodeSimThs& SimThs) const {
  if (!Valid_ || Style != Style_ || Code != Code_) return false;
  if (GetCodeChtFileName(Code) != Path_) return false;
  std::optional<QByteArray> now;
  if (!FileBytes(Path_, now) || now != Bytes_) return false;
  for (size_t k = 0; k < Params.size(); ++k)
    if (!(Params[k] == Sets_->Params[k])) return false;
  // A read sets these wholly from the file and the defaults.
  for (size_t k = 0; k < ItemSets.size(); ++k)
    if (ReadSlot(k)) ItemSets[k] = Sets_->ItemSets[k];
  SimThs = Sets_->SimThs;
  return true;
}

void TCodeIniImage::Read(const QString& Code, TChartStyle Style, TCodeItemSets& ItemSets, TCodeParams& Params,
                         TCodeSimThs& SimThs) {
  Valid_ = false;
  // A code read for the first time in a row (a screening moves on to the
  // next code at every display) is only noted: taking an image costs about
  // what one parse costs, so only a code read again in a row takes one.
  const bool again = Code == Code_ && Style == Style_;
  Code_ = Code;
  Style_ = Style;
  const bool keep = again && Keepable(Code, Style) && ParamsCompareWhole();
  QString path;
  std::optional<QByteArray> before, after;
  // The file name first: a code that has none raises here as the read would.
  if (keep) path = GetCodeChtFileName(Code);
  const bool readable = keep && FileBytes(path, before);
  LoadFromChartIni(Code, TChartStyles{Style}, ItemSets, Params, SimThs);
  if (!readable || !FileBytes(path, after) || after != before) return;
  Path_ = path;
  Bytes_ = std::move(before);
  // A fresh block: a copy of the chart may share the old one.
  auto sets = std::make_shared<TSets>();
  sets->ItemSets = ItemSets;
  sets->Params = Params;
  sets->SimThs = SimThs;
  Sets_ = std::move(sets);
  Valid_ = true;
}
