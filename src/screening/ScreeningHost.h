#pragma once
// What a screening worker hands to the main thread per stock: clearing the
// stock's old results and writing a computed chart into its master row.
// The write-back writes into the stock master of LibDmF itself and then
// announces the written row (RowWrites); the main window listens to that and
// refreshes what shows the stock, so no result passes through the window.
// The main window registers a host for what else it offers a run.
//
// Everything here runs on the main thread; the workers reach it through
// synchronised calls.

#include <QObject>
#include <QString>

class TChartA;

// The announcement of a master row the write-back has written (main
// thread).
class TRowWrites : public QObject {
  Q_OBJECT

 signals:
  void RowWritten(const QString& code);
};

TRowWrites& RowWrites();

class TScreeningHost {
 public:
  virtual ~TScreeningHost() = default;
  // Clears the screening result fields of Code's master row.
  virtual void ClearScrFields(const QString& code);
  // Writes the chart's results into the master row of its code (nothing
  // for a chart that cannot be written or a code the master lacks) and
  // announces the row; a failure is reported and the row still announced.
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
