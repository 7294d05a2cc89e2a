#pragma once
// The captions that make each signal rule of the indicator panel read as a
// sentence around its threshold edit: a prefix, the edit, the unit and the
// rule, fitted to the rule mode the user picked (contrarian or
// trend-following, turn, tail, cross), with the buy and sell colours on the
// side that buys and the side that sells. Also the unit words, the exit and
// pattern captions and the other captions and states that follow the
// current parameters. Widget-free: the panel writes what this answers.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"

// Which colours a caption's frame takes.
enum class TRuleColouring { Unchanged, Buy, Sell };

// A rule's two captions; Written false leaves both as they are (a mode
// outside the group's table).
struct TRulePair {
  QString Buy, Sell;
  TRuleColouring BuyColours = TRuleColouring::Unchanged, SellColours = TRuleColouring::Unchanged;
  bool Written = false;
};

// Groups: 1 signal rule (modes 0..5), 2 cross rule (0..1; Extra is the line
// crossed), 4 the VWAP slope's three modes, 5 the high-low band (two lines,
// no prefixes). An empty SellPrefix means Prefix.
TRulePair RuleLabelTexts(const QString& prefix, const QString& sellPrefix, const QString& extra, int mode, int group);

// One rule of the pages: the mode field, the two caption labels, the group,
// the prefix and the line a cross rule crosses.
struct TRuleRow {
  const char* Field;
  const char* BuyLabel;
  const char* SellLabel;
  int Group;
  const char* Prefix;
  const char* Extra;
};
extern const std::array<TRuleRow, 52> RuleRows;

// What the captions depend on besides the records.
struct TRuleContext {
  TChartStyle Style = chtDay;
  bool HasChart = false;
  QString CurrencyMark;  // of the bound chart's code
  QString PeriodText;    // the bound chart's period choice
  QString RatioName, CodeName, ExCdName;
  QString VolUnit;
  bool Fibo = false, FiboC = false, FiboF = false, Gann = false;  // shown on the chart
};

struct TCaptionWrite {
  QString Name;
  QString Text;
  TRuleColouring Colours = TRuleColouring::Unchanged;
};
struct TEnableWrite {
  QString Name;
  bool Enabled = false;
};
struct TRuleTexts {
  std::vector<TCaptionWrite> Captions;  // in the order written
  std::vector<TEnableWrite> Enables;
};

TRuleTexts BuildRuleTexts(const TChartParam& param, const TRuleContext& context);

// Where the panel shows these texts. The caption of a threshold edit is the
// rule's caption when its name is one (ignoring case): the edit's name
// without its closing "E" and a "L", or without "Sim" for the exits; a few
// combos carry theirs by name. Captions that no edit carries stand on their
// own on the page of their rule field, or of the table below.
QString RuleCaptionOfControl(const QString& control);
// Every rule and exit caption name, in the spelling the texts use.
const QStringList& RuleCaptionNames();
// The page a caption that stands on its own goes to (0: none).
int CaptionPage(const QString& name);
// The unit word after an edit ("" none).
QString UnitLabelOf(const QString& control);
// The captions of rules without a threshold edit, each on its own page.
QStringList PlacedCaptionNames();
