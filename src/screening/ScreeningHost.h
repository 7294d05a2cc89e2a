#pragma once
// What a screening worker hands to the main thread per stock: clearing the
// stock's old results and writing a computed chart into its master row.
// The main window registers itself (it also redraws the chart page for the
// code it shows); until it does, the stand-in writes into the stock master
// of LibDmF directly, so a run works without a main window (tests, a
// screening child before its window exists).
//
// Everything here runs on the main thread; the workers reach it through
// synchronised calls.

#include <QString>

class QObject;
class TChartA;

class TScreeningHost {
 public:
  virtual ~TScreeningHost() = default;
  // Clears the screening result fields of Code's master row.
  virtual void ClearScrFields(const QString& code);
  // Writes the chart's results into the master row of its code (nothing
  // for a chart that cannot be written or a code the master lacks).
  virtual void ChartAfterScr(const TChartA& chart);
  // The stock master was stored after a run: the main window shows its read
  // times again.
  virtual void ShowReadTimes() {}
  // The screening form's "画面表示" changed: the main window's option
  // follows it.
  virtual void CheckScrShowForm(bool /*on*/) {}
};

// Null restores the stand-in; with Owner the registration undoes itself
// when Owner is destroyed.
void SetScreeningHost(TScreeningHost* host, QObject* owner = nullptr);
TScreeningHost& ScreeningHost();
