#pragma once
// Recorders of what a screening hands to the main thread: the main window's
// job status (worker counter, progress, job start and end, code lists) and
// the result write-back; both registered for one test's lifetime.

#include <QFile>
#include <QMutex>
#include <QStringList>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/services/ServiceLinks.h"
#include "platform/TextCodec.h"
#include "screening/ScreeningHost.h"

class TJobRecorder : public TMainWindowLink {
 public:
  TJobRecorder() { SetMainWindowLink(this); }
  ~TJobRecorder() override { SetMainWindowLink(nullptr); }
  void IncJobCount() override {
    TMainWindowLink::IncJobCount();
    ++Ins;
    MaxRunning = std::max(MaxRunning, RunningWorkers());
  }
  void DecJobCount() override {
    TMainWindowLink::DecJobCount();
    ++Outs;
  }
  void JobStepIt() override { ++Steps; }
  bool JobStart(int kind, int max, bool show) override {
    Starts << QStringLiteral("%1/%2").arg(kind).arg(max);
    return TMainWindowLink::JobStart(kind, max, show);
  }
  void JobEnd() override { ++Ends; }
  TCdNams CdNams(int mode) override {
    TCdNams list;
    if (mode == Mode)
      for (const QString& c : Codes) list.push_back(TCdNam{c, QString()});
    return list;
  }

  int Ins = 0, Outs = 0, Steps = 0, MaxRunning = 0, Ends = 0;
  QStringList Starts;
  int Mode = 2;
  QStringList Codes;
};

class TWriteRecorder : public TScreeningHost {
 public:
  TWriteRecorder() { SetScreeningHost(this); }
  ~TWriteRecorder() override { SetScreeningHost(nullptr); }
  void ClearScrFields(const QString& code) override { Cleared << code; }
  void ChartAfterScr(const TChartA& chart) override {
    Written << chart.Code + u' ' + GetStyleNam(chart.Style, false);
    BuyTexts << chart.Search.BuyText;
    if (!chart.HasData()) Empty << chart.Code;
  }
  QStringList Cleared, Written, Empty, BuyTexts;
};

// Every line of the error logs that holds Text.
inline QStringList LogLinesWith(const QString& text) {
  QStringList found;
  for (int n = 0; n <= 9; ++n) {
    QFile f(ErrorLogName(n));
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QString& line : FromSjis(f.readAll()).split(QStringLiteral("\r\n")))
      if (line.contains(text)) found << line;
  }
  return found;
}
