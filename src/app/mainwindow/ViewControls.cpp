/*
 * Answers what an input or a menu choice means for the view controls. Input outside the known
 * cases gives an answer that asks for nothing: an empty action, an empty plan or the value already
 * in force. The functions share no state and do not call one another, so each can be changed by
 * itself.
 */
#include "app/mainwindow/ViewControls.h"

TIntervalAct IntervalInputAct(int target, int mode, int value, int chartLayout) {
  TIntervalAct a;
  switch (target) {
    case 0:
      a.SetUserMinutes = mode == 1;
      break;
    case 1:
      a.SetUserMinutes = mode == 1;
      // The layout changes only together with the minutes: mode 1 with layout 3 sets both flags,
      // mode 0 sets neither.
      a.SwitchLayout0 = a.SetUserMinutes && chartLayout != 0;
      break;
    case 50:
    case 51:
      if (value < 1 || value > 100)
        a.Beep = true;
      else
        a.StoreReal = target;
      break;
    default:
      break;
  }
  return a;
}

int IntervalInputIncrement(int target) { return target == 50 || target == 51 ? 1 : 5; }

int ThumbCountValue(int typed, int current) { return typed >= 1 && typed <= 10 ? typed : current; }

TCandleMovePlan CandleMovePlan(const std::vector<TPaneStyle>& panes, int tag) {
  // The first visible pane of each of the three styles.
  std::array<int, 3> first{-1, -1, -1};
  for (size_t i = 0; i < panes.size(); ++i) {
    if (!panes[i].Visible) continue;
    const int k = panes[i].Style == chtDay ? 0 : panes[i].Style == chtWeek ? 1 : panes[i].Style == chtMon ? 2 : -1;
    // Later panes of a style already found are neither source nor target.
    if (k >= 0 && first[size_t(k)] < 0) first[size_t(k)] = int(i);
  }
  int found = 0;
  for (int p : first) found += p >= 0 ? 1 : 0;
  TCandleMovePlan plan;
  // Two visible day panes alone give found = 1 and so an empty plan; two different styles are
  // needed.
  if (found < 2 || tag < 20 || tag > 22) return plan;
  const int src = first[size_t(tag - 20)];
  if (src < 0) return plan;
  plan.Source = src;
  for (int p : first)
    if (p >= 0 && p != src) plan.Targets.push_back(p);
  return plan;
}

QRect WindowPresetRect(TWindowPreset preset, const QRect& current, const QRect& workArea) {
  switch (preset) {
    case TWindowPreset::SVGA:
      return {current.topLeft(), QSize(800, 568)};
    case TWindowPreset::Size800:
      return {current.topLeft(), QSize(800, 800)};
    case TWindowPreset::XGA:
      return {QPoint(0, 0), QSize(1024, 768)};
    case TWindowPreset::SXGA:
      return {current.topLeft(), QSize(1280, 992)};
    case TWindowPreset::Max:
      return workArea;
  }
  return current;
}

QString FunCountUserCaption(int minutes) { return QStringLiteral("任意 %1 分 (&Y)").arg(minutes); }

QString MinuteSideCaption(int funIndex, int userMinutes, const QStringList& entryNames) {
  if (funIndex < 0) return QString::number(userMinutes);
  return funIndex < entryNames.size() ? entryNames[funIndex] : QString();
}

QStringList ThumbIniModeItems(const QStringList& modeNames) {
  QStringList items;
  // The second bound stops at the end of a short name list. A full one gives 26 items, so item 0
  // is mode 3.
  for (int mode = 3; mode <= 28 && mode < modeNames.size(); ++mode) {
    QString name = modeNames[mode];
    if (mode >= 17 && mode <= 27) name.remove(QStringLiteral("設定"));
    items << name;
  }
  return items;
}
