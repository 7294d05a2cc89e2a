/*
 * Works out what the optimiser window shows for its parameter rows and result columns, reading
 * descriptors through the shared calculation state. ParamRowsLayout first settles whether period
 * or range parameters are varied and stores that choice in the state, then fills the rows, then
 * the columns. ProgressMax later reads the stored choice to count evaluations from the edited
 * values, so the layout must have run for the current kind before it. KeyResultColumns is a plain
 * lookup apart from that state.
 */
#include "signals/optimiser/ParamRowsLayout.h"

#include "signals/optimiser/CalcIndexState.h"

namespace ParamRowsLayoutUnit {
namespace {

// A column title found in a list of titles: the lists are matched as text,
// so a title that is part of an entry counts too.
bool TitleIn(const QString& ATitle, const char* AList) {
  // The empty test is needed because every string contains the empty string; an unused column
  // would otherwise count as text.
  return !ATitle.isEmpty() && QString::fromUtf8(AList).contains(ATitle);
}

// The columns of the parameter modes 0..1: one per parameter.
void ParamColumns(TCalcIndexState& AState, TParamRowsLayout& L, int AWidth, bool ATick) {
  // Column 1 belongs to the bar length, so parameter col - 1 fills column col.
  for (int col = 2; col <= 5; ++col) {
    const TParamRec R = AState.GetParamRec(L.KikanMode, col - 1);
    TResultColumnLayout& c = L.Columns[size_t(col)];
    c.Width = col == 4 && !ATick ? AWidth - 1 : AWidth;
    c.Title = R.Name;
    c.DataType = R.DataType;
    if (AState.IsCandleShapeSim()) {
      c.AlignLeft = true;
    } else {
      c.AlignLeft = R.DataType != dtInteger && R.DataType != dtCurrency;
      c.DispMask = R.DispFmt;
    }
  }
  static const char* const textLists[] = {
      ("逆張／順張,底張／順張,順張種類,正負判定,(改)判定,計算元値,ＧＣ買い,ＤＣ売り,追加条件,基準値,損切方法/"
       "計算元値,比較基準値"),
      "買い仕掛,計算基準/計算元値/計算方法", "売り仕掛/計算方法,連続同値"};
  const auto asText = [&L](int ACol) {
    TResultColumnLayout& c = L.Columns[size_t(ACol)];
    c.IsText = true;
    c.DataType = dtString;
    c.AlignLeft = true;
    c.DispMask.clear();
  };
  // Each of columns 2..4 has its own title list, and column 5 has none. This must follow the loop
  // above, since it matches the titles and overrides the types and masks set there.
  for (int col = 2; col <= 4; ++col)
    if (TitleIn(L.Columns[size_t(col)].Title, textLists[col - 2])) asText(col);
  if (TitleIn(L.Columns[2].Title, "ＧＣ買い,ＤＣ売り")) {
    // The two cross choices read as sentences: two wide columns.
    asText(3);
    // The two columns take over the space of the hidden columns 4 and 5. With a base width of 73
    // outside tick mode they become 147 and 146.
    L.Columns[2].Width = 2 * AWidth + 1;
    L.Columns[3].Width = ATick ? 2 * AWidth + 1 : 2 * AWidth;
    L.Columns[4].Visible = false;
    L.Columns[5].Visible = false;
  }
}

// The columns of the indicator modes 2..6: the indicator and its rule mode.
void IndicatorColumns(int AMode, TParamRowsLayout& L, int AWidth, bool ATick) {
  TResultColumnLayout& c2 = L.Columns[2];
  c2.Title = (AMode >= 4 ? QStringLiteral("成績上位の指標") : QStringLiteral("　　加算する指標")) +
             QStringLiteral("　／　逆張・順張　　　　");
  c2.Width = ATick ? AWidth : AWidth + 1;
  c2.IsText = true;
  c2.DataType = dtString;
  c2.AlignLeft = true;
  TResultColumnLayout& c3 = L.Columns[3];
  c3.Title.clear();
  c3.Width = AWidth;
  c3.IsText = true;
  c3.DataType = dtString;
  c3.AlignLeft = true;
  // The empty title and the join let the heading of column 2 stand over both columns.
  c3.JoinedLeft = true;
  L.Columns[4].Visible = false;
  L.Columns[5].Visible = false;
}

}  // namespace
}  // namespace ParamRowsLayoutUnit

TParamRowsLayout ParamRowsLayout(TCalcIndexState& AState, bool AKikanSelected) {
  using namespace ParamRowsLayoutUnit;
  TParamRowsLayout L;
  // Must come before the first GetParamRec, which reads the thresholds from this chart. The
  // pointer is only borrowed; FCalcChart keeps ownership.
  AState.FParamChart = AState.FCalcChart.get();
  const int mode = AState.Settings.CalcIdx;
  const bool single = mode == 0 || mode == 1;
  const bool tick = AState.IsMinute(true);

  const int n = AState.GetParamRec(true, 1).Count;
  L.KikanEnabled = n > 0;
  // Falls back to range parameters when the signal has no period parameters, whatever the window
  // has selected. The stored copy is what ProgressMax goes by.
  L.KikanMode = AKikanSelected && L.KikanEnabled;
  AState.FKikanMode = L.KikanMode;
  L.TickButtonEnabled = tick;

  for (int i = 0; i <= 4; ++i) {
    TParamRowLayout& row = L.Period[size_t(i)];
    const TParamRec R = AState.GetParamRec(true, i);
    row.PanelEnabled = i >= 1 && n >= i && L.KikanMode && single;
    // Row 0 depends on tick mode alone, not on the selected kind, and its panel is never enabled.
    row.ButtonEnabled = i >= 1 ? single && L.KikanMode && n >= i : tick;
    row.Caption = QStringLiteral("[ --- ]");
    row.AppliedText = i == 0 ? QStringLiteral("[ ----- ]") : QStringLiteral("[ --- ]");
    // Skipped rows keep the dashes set above and a range of 0..0 step 0.
    if (i > n || (i == 0 && !tick)) continue;
    const QString value = FormatParamValue(R.DataType, R.DispFmt, R.Value);
    row.Caption = i == 0 ? QStringLiteral("[%1 %2]").arg(value, AState.FMinuteUnit)
                         : QStringLiteral("%1 [%2]").arg(R.Name, value);
    row.Range = PeriodRowRange(R, n);
    row.DataType = R.DataType;
    row.EditMask = R.EditMask;
  }

  const int m = AState.GetParamRec(false, 1).Count;
  L.ParaEnabled = m >= 1;
  for (int i = 1; i <= 2; ++i) {
    TParamRowLayout& row = L.Range[size_t(i)];
    row.PanelEnabled = m >= i && !L.KikanMode && single;
    row.ButtonEnabled = single && !L.KikanMode && m >= i;
    row.AppliedText = QStringLiteral("[ ----- ]");
    if (m < i) {
      row.Caption = QStringLiteral("[ ----- ]");
      continue;
    }
    // The index doubles as the row number for RangeRowRange: row 1 gets the buy side of its preset
    // and row 2 the sell side.
    const TParamRec Q = AState.GetParamRec(false, i);
    row.Caption = QStringLiteral("%1 [%2]").arg(Q.Name, FormatParamValue(Q.DataType, Q.DispFmt, Q.Value));
    row.Range = RangeRowRange(Q, i);
    row.DataType = Q.DataType;
    row.EditMask = Q.EditMask;
  }

  if (AState.IsExitSim()) {
    L.KikanCaption = QStringLiteral("範囲パラメータの計算");
    L.StartHead = QStringLiteral("下限");
    L.EndHead = QStringLiteral("上限");
  } else {
    L.KikanCaption = QStringLiteral("期間パラメータの計算");
    L.StartHead = QStringLiteral("開始");
    L.EndHead = QStringLiteral("終了");
  }

  // The result columns.
  L.Columns[1].Title = AState.GetParamRec(L.KikanMode, 0).Name;
  int w = 0;
  // The bar length column also appears outside tick mode when results are split by session,
  // because ResultDisplayText puts the session number there. The other columns shrink to make
  // room: 50 + 4 x 60 = 290 against 4 x 73 = 292.
  if (tick || (AState.IsMinute(false) && AState.Settings.CalcSetSess > 0)) {
    w = single ? 60 : 121;
    L.Columns[1].Width = 50;
  } else {
    L.Columns[1].Visible = false;
    w = single ? 73 : 146;
  }
  if (single) {
    ParamColumns(AState, L, w, tick);
  } else {
    IndicatorColumns(mode, L, w, tick);
  }

  // The indicator modes vary no parameter of their own.
  if (!single) {
    // Must follow the filling of the rows, which would overwrite it. A step of -1 makes
    // RowValueCount give 1. Period row 0 keeps its step, since the bar length can still be varied
    // in these modes.
    for (int i = 1; i <= 4; ++i) L.Period[size_t(i)].Range.Step = Currency(-1);
    for (int i = 1; i <= 2; ++i) L.Range[size_t(i)].Range.Step = Currency(-1);
  }
  return L;
}

int ProgressMax(TCalcIndexState& AState, const std::array<TParamRange, 5>& AEdits) {
  AState.FParamChart = AState.FCalcChart.get();
  const bool kikan = AState.FKikanMode;
  const int c = AState.GetParamRec(kikan, 1).Count;
  std::array<TCountRow, 5> rows{};
  for (int i = 0; i <= 4; ++i) {
    const TParamRange& e = AEdits[size_t(i)];
    // The descriptor's step goes along with the edited one, so a parameter that follows another
    // counts once even if its edit holds a positive step.
    rows[size_t(i)] = {e.Start, e.End, e.Step, AState.GetParamRec(kikan, i).Step};
  }
  return EvaluationCount(AState.Settings.CalcIdx, AState.IsMinute(true), rows, c);
}

std::array<int, 6> KeyResultColumns(int ACorrKind) {
  // Stays in force for kind 13 and any kind not listed. Only the last of the six columns varies:
  // kind 3 gives 7, 9, 11, 13, 23, 15.
  int corr = 18;
  switch (ACorrKind) {
    case 2:
      corr = 14;
      break;
    case 3:
      corr = 15;
      break;
    case 4:
      corr = 16;
      break;
    case 12:
      corr = 17;
      break;
    case 14:
      corr = 19;
      break;
    default:
      break;
  }
  return {7, 9, 11, 13, 23, corr};
}
