/*
 * Edits the chart settings on private copies: Load fills them from the store, the dialog changes
 * them, and Apply writes them back and tells the host. Thumbnail and chart names are the
 * exception, since the restore functions and the names page of Defaults write to the store at once
 * and set NamesChanged, which Apply later reads. The number edits are driven by one constant table
 * that supplies range, target field and message to the checks and the tool tips.
 */
#include "chartwindow/chartoptions/ChartOptionWork.h"

#include "components/text/SjisText.h"

namespace {

// Rows are looked up by name, so each name must match the strings callers pass. Too few rows would
// still compile and leave an empty one at the end. A message written here repeats its range in
// words and must change together with Min and Max.
const std::array<TChartOptionEdit, ChartOptionEditCount> ChartOptEditTable = {{
    {"MarginVE", &TStyleIni::MarginV, 0, 100, "入力が範囲外です。「０～１００」を指定してください", 1},
    {"CandleMinHE", &TStyleIni::CandleMinH, 20, 80, "入力が範囲外です。「２０％～８０％」を指定してください", 1},
    {"RMarginE", &TStyleIni::RMargin, 0, 99, "入力が範囲外です。「０～９９」を指定してください", 1},
    {"IchiMarginE", &TStyleIni::IchiMargin, 0, 99, "入力が範囲外です。「０～９９」を指定してください", 1},
    {"ThRMarginE", &TStyleIni::ThRMargin, 0, 99, "入力が範囲外です。「０～９９」を指定してください", 1},
    {"chkPtCanWE", &TStyleIni::chkPtCanW, 5, 99, nullptr, 1},
    {"chkPtKDkWE", &TStyleIni::chkPtKDkW, 5, 99, nullptr, 1},
    {"chkSinAsWE", &TStyleIni::chkSinAsW, 5, 99, nullptr, 1},
    {"chkRenkoWE", &TStyleIni::chkRenkoW, 5, 99, nullptr, 1},
    {"chkAnWtWE", &TStyleIni::chkAnWtW, 5, 99, nullptr, 1},
    {"chkPFWE", &TStyleIni::chkPFW, 5, 99, nullptr, 1},
    {"chkKaDkWE", &TStyleIni::chkKaDkW, 5, 99, nullptr, 1},
    {"chkKagiWE", &TStyleIni::chkKagiW, 5, 99, nullptr, 1},
    {"DnHeightE", &TStyleIni::DnHeight, 20, 100, nullptr, 5},
}};

}  // namespace

const std::array<TChartOptionEdit, ChartOptionEditCount>& ChartOptionEdits() { return ChartOptEditTable; }

const TChartOptionEdit* FindChartOptionEdit(const char* name) {
  for (const TChartOptionEdit& e : ChartOptEditTable)
    if (qstrcmp(e.Name, name) == 0) return &e;
  return nullptr;
}

// Surrounding blanks are accepted, empty text is not. For CandleMinHE " 80 " gives 80, while "81"
// is refused and leaves value as it was.
bool CheckChartOptionValue(const TChartOptionEdit& edit, const QString& text, int& value, QString& message) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (ok && v >= edit.Min && v <= edit.Max) {
    value = v;
    message.clear();
    return true;
  }
  message = edit.Message
                ? QString::fromUtf8(edit.Message)
                : QStringLiteral("入力が範囲外です。「%1 ～ %2」を指定してください").arg(edit.Min).arg(edit.Max);
  return false;
}

QString ChartOptionRangeHint(const TChartOptionEdit& edit) {
  QString message;
  int unused = 0;
  // Empty text never parses, so this call fails on purpose just to obtain the message.
  CheckChartOptionValue(edit, QString(), unused, message);
  const auto open = message.indexOf(QChar(0x300C));   // 「
  const auto close = message.indexOf(QChar(0x300D));  // 」
  // Both brackets are kept, which needs the pair in every message: DnHeightE gives "入力範囲「20 ～
  // 100」".
  return QStringLiteral("入力範囲") + message.mid(open, close - open + 1);
}

QString NoThumbNameText() { return QStringLiteral("　　　----------"); }

bool CutModeName(QString& name) {
  const QString cut = SjisLeft(name, ModeNameBytes);
  if (cut == name) return false;
  name = cut;
  return true;
}

void TChartOptionWork::Load() {
  for (int k = chtFun; k <= chtMon; ++k) {
    Styles[size_t(k)] = StyleInis[size_t(k)];
    Items[size_t(k)] = ChtItemSets[size_t(k)];
  }
  Names = SimNames;
  NamesChanged = false;
}

void TChartOptionWork::Defaults(int page) {
  if (page == 0) {
    for (int k = chtFun; k <= chtMon; ++k) Items[size_t(k)] = GetDefReqChtItems(TChartStyle(k));
    ResetStyleIni(Cur(), CurStyle, 2);
  } else if (page == 1) {
    ResetStyleIni(Cur(), CurStyle, 1);
  } else if (page == 2) {
    InitSimNames();
    Names = SimNames;
    NamesChanged = true;
  }
}

bool TChartOptionWork::RestoreThumbName(int mode) {
  if (!ModeHasThumbName(mode)) return false;
  SimNames[0][size_t(mode)] = DefSimNames[size_t(mode)];
  // The copy must follow the store, or the next Apply would write a typed name over the restored
  // one.
  Names[0][size_t(mode)] = DefSimNames[size_t(mode)];
  NamesChanged = true;
  return true;
}

void TChartOptionWork::RestoreChartName(int mode) {
  if (mode < 0 || mode >= ChtSetCount) return;
  SimNames[1][size_t(mode)] = DefSimNames[size_t(mode)];
  Names[1][size_t(mode)] = DefSimNames[size_t(mode)];
  NamesChanged = true;
}

void TChartOptionWork::Apply(TChartOptionHost& host) {
  for (int k = chtFun; k <= chtMon; ++k) {
    const auto style = TChartStyle(k);
    // Runs while the store still holds the old required items; after the copy below, items dropped
    // by the user could no longer be told apart and would stay in the modes.
    RemoveChtItemsFromSlots(style);
    host.SubStyleItems();
    StyleInis[size_t(k)] = Styles[size_t(k)];
    ChtItemSets[size_t(k)] = Items[size_t(k)];
    ApplyChtItemsToSlots(style, true);
    host.AddStyleItems();
  }
  // A name restored by its button is already stored: it still counts as a
  // change, so the mode lists are filled again below.
  bool changed = NamesChanged;
  for (int m = 0; m < ChtSetCount; ++m) {
    for (int t = 0; t < 2; ++t) {
      // Mode 2 takes a chart name only, mode 3 both, mode 30 again a chart name only.
      if (t == 0 ? !ModeHasThumbName(m) : !ModeTakesChartName(m)) continue;
      QString name = Names[size_t(t)][size_t(m)];
      if (SimNames[size_t(t)][size_t(m)] == name) continue;
      // Only a new name is held to 12 bytes: some built-in names are longer.
      CutModeName(name);
      // The cut name goes back into the copy too, otherwise the next Apply would find the longer
      // text different and report a change again.
      Names[size_t(t)][size_t(m)] = name;
      changed = true;
      SimNames[size_t(t)][size_t(m)] = name;
    }
  }
  host.OptionChanged();
  if (changed) host.FillIniModeCombos();
  NamesChanged = false;
}
