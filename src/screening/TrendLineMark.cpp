/*
 * Turns a stock's drawing file, its close and its three counters into one image number.
 * TrendLineMark reads the file into a TTrendLineLevels with ReadTrendLineLevels, then
 * TrendLineMarkOf decides from those values alone, without file access. Both get the same mode,
 * because the reader collects just what that mode asks for.
 */
#include "screening/TrendLineMark.h"

#include <QFileInfo>
#include <exception>

#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

bool ReadTrendLineLevels(const QString& path, int mode, TTrendLineLevels& levels) {
  levels = {};
  if (!QFileInfo::exists(path)) return false;
  TClientDataSet cds;
  try {
    cds.SetFileName(path);
    cds.Open();
  } catch (const std::exception&) {
    return false;
  }
  const TField* style = cds.FindField(QStringLiteral("Style"));
  const TField* side = cds.FindField(QStringLiteral("Style_"));
  const TField* edVal = cds.FindField(QStringLiteral("EdVal"));
  bool anyAbove = false;
  // Starts at the largest value so that the first positive level is lower; anyAbove keeps a file
  // without such a line from reporting that maximum.
  Currency above = Currency::Max();
  if (style && side && edVal) {
    for (cds.First(); !cds.Eof(); cds.Next()) {
      const int s = style->AsInteger();
      const Currency v = edVal->AsCurrency();
      if (mode >= 0 && mode <= 2) {
        // Keeps the highest level, the first one a falling close reaches: with 480 and 500 stored,
        // a close of 490 already counts as broken below 500.
        if (s == 2 && v > Currency() && v > levels.BelowH) levels.BelowH = v;
        if (s == 3 && v > Currency() && v < above) {
          above = v;
          anyAbove = true;
        }
      } else if ((mode == 10 || mode == 11) && s == 1) {
        if (side->AsInteger() == 1) levels.Side1 = true;
        if (side->AsInteger() == 2) levels.Side2 = true;
      }
    }
  }
  levels.AboveL = anyAbove ? above : Currency();
  CloseCds(cds);  // read only: nothing is written back
  return true;
}

int TrendLineMarkOf(int mode, Currency close, const TTrendLineLevels& levels, const std::array<int, 3>& trFg) {
  int mark = 0;
  if (close <= Currency()) return 0;
  if (mode >= 0 && mode <= 2) {
    const bool below = levels.BelowH > Currency() && close <= levels.BelowH;
    const bool above = levels.AboveL > Currency() && close >= levels.AboveL;
    // Both can hold at once: BelowH 500, AboveL 480 and close 490 give 8.
    if (below && above)
      mark = 8;
    else if (below)
      mark = 6;
    else if (above)
      mark = 7;
    else if (mode == 1 && levels.BelowH > Currency())
      mark = 33;
    else if (mode == 1 && levels.AboveL > Currency())
      mark = 34;
  }
  // Mode 0 comes here after the level check, and a nonzero counter then replaces a 6, 7 or 8.
  if (mode == 0 || mode == 10 || mode == 11) {
    int negatives = 0, positives = 0;
    for (int v : trFg) {
      if (v < 0) ++negatives;
      if (v > 0) ++positives;
    }
    if (negatives > 0 && positives > 0)
      mark = 40;
    else if (negatives > 0)
      mark = 39;
    else if (positives > 0)
      mark = 37;
    else if (mode != 11) {
      if (levels.Side1 && levels.Side2)
        mark = 32;
      else if (levels.Side1)
        mark = 38;
      else if (levels.Side2)
        mark = 36;
    }
  }
  return mark;
}

int TrendLineMark(const QString& code, int mode, Currency close, const std::array<int, 3>& trFg) {
  if (code.isEmpty() || close <= Currency()) return 0;
  TTrendLineLevels levels;
  if (!ReadTrendLineLevels(GetKabukaFileName(code, chtDay, QStringLiteral("lin")), mode, levels)) return 0;
  return TrendLineMarkOf(mode, close, levels, trFg);
}
