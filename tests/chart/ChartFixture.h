#pragma once
// Shared set-up of the chart tests: a fresh program folder with its data
// folder, settings and chart settings at their defaults, small price files
// written by the test, and a view that records what a shown chart would
// have asked or shown.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "platform/TextCodec.h"

// A view that answers the dialogs as told and records every call.
class TRecordingView : public TChartAView {
 public:
  void SetBusyCursor(bool on) override { Calls << (on ? "busy+" : "busy-"); }
  bool AskDeleteDamagedFile(const QString& msg) override {
    Calls << "damaged";
    Messages << msg;
    return AnswerYes;
  }
  void ShowEmptyFile(const QString& msg) override {
    Calls << "empty";
    Messages << msg;
  }
  bool PeriodBoxFilled() override { return true; }
  void ShowPeriodChoice(TChartStyle, int comboIndex, int comboVal) override {
    Calls << QStringLiteral("period %1 %2").arg(comboIndex).arg(comboVal);
  }
  void Invalidate() override { Calls << "invalidate"; }
  void MoveMouseToCursor() override { Calls << "mouse"; }

  bool AnswerYes = false;
  QStringList Calls;
  QStringList Messages;
};

// A chart whose later steps record their calls.
class TRecordingChart : public TChartA {
 public:
  using TChartA::TChartA;
  void ShowKabuka(int s, int e, bool flag) override { Shows.push_back({s, e}); }
  bool CanDraw(bool) const override { return !CalcOnly; }
  std::vector<std::pair<int, int>> Shows;
};

class ChartTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    for (TChtItems& req : ChtItemSets) req.Clear();
    QDir().mkpath(Dat());
  }
  void TearDown() override { TChartA::SetOpenRetryWait({}); }

  QString Dat() const { return Home.Path() + "Dat/"; }
  static QString PricePath(const QString& code, TChartStyle style) { return GetKabukaFileName(code, style); }

  // Daily bars on consecutive days from 2025-01-06: close 100 + i, open,
  // high and low around it, volume 1,000 x (i + 1), adjusted close = close.
  static std::vector<TPriceRec> DailyRecs(int n) {
    std::vector<TPriceRec> recs;
    const TDateTime first = EncodeDate(2025, 1, 6);
    for (int i = 0; i < n; ++i) {
      TPriceRec r;
      r.Dt = first + i;
      r.Ed = Currency(100 + i);
      r.St = r.Ed - Currency(1);
      r.Hi = r.Ed + Currency(2);
      r.Lo = r.Ed - Currency(3);
      r.Ch = r.Ed;
      r.Dk = Currency(1000 * (i + 1));
      recs.push_back(r);
    }
    return recs;
  }
  static void Write(const QString& code, TChartStyle style, const std::vector<TPriceRec>& recs) {
    WritePriceFile(PricePath(code, style), recs, style == chtFun);
  }

  // Every line of every error log that holds Text.
  QStringList LogLinesWith(const QString& text) const {
    QStringList found;
    for (int n = 0; n <= 9; ++n) {
      QFile f(ErrorLogName(n));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString all = FromSjis(f.readAll());
      for (const QString& line : all.split(QStringLiteral("\r\n")))
        if (line.contains(text)) found << line;
    }
    return found;
  }
  int LogReports() const {
    int n = 0;
    for (int i = 0; i <= 9; ++i) {
      QFile f(ErrorLogName(i));
      if (!f.open(QIODevice::ReadOnly)) continue;
      n += FromSjis(f.readAll()).count(QStringLiteral("E.Message:"));
    }
    return n;
  }

  TScopedProgramFolder Home;
};

// A minute stamp of 2025-06-23 (a Monday) + Days.
inline TDateTime At(int days, int h, int m) { return EncodeDateTime(2025, 6, 23, h, m, 0) + days; }
