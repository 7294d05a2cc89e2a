// A reader on a worker thread: it reads the job's copy of the settings,
// creates no widget, and its status lines reach the dialog on the main
// thread.
#include "download/WebProgress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <thread>

#include "WebFixture.h"
#include "common/SettingsGuard.h"
#include "datastore/services/JobSettings.h"
#include "datastore/settings/Settings.h"

namespace {

// Keeps each line in order of arrival. The thread flag is combined with its old value, so a single
// call on another thread leaves it false for good.
class TRecordingProgress : public TWebProgress {
 public:
  void StepText(const QString& Text) override {
    Lines.push_back(Text);
    OnMainThread = OnMainThread && QThread::currentThread() == qApp->thread();
  }
  QStringList Lines;
  bool OnMainThread = true;
};

TEST_F(WebTest, WorkerStatusLinesArriveOnTheMainThread) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  const int mon = Day(2024, 3, 4);
  Page(
      "/chart/v8/finance/chart/7203.T?interval=1d&period1=" + Unix(mon) + "&period2=" + Unix(mon + 4) + "&events=split",
      "{\"timestamp\":[" + Unix(mon) +
          "],\"open\":[1],\"high\":[1],\"low\":[1],\"close\":[1],\"volume\":[1],\"adjclose\":[{\"adjclose\":[1]}]}");
  // The fixture points only its own module at the test server. The worker builds another one from
  // the job's copy, so the global has to change before that copy is taken.
  ChartApiUrl = Server.Url(QStringLiteral("/chart"));
  const TJobSettingsPtr job = TJobSettings::Take();

  TRecordingProgress dialog;
  dialog.Shown = true;
  SetWebProgress(&dialog);
  const qsizetype widgets = QApplication::allWidgets().size();
  int result = 0;
  std::thread worker([&] {
    TWebDmF dm;
    dm.UseJobSettings(*job);
    int pages = 0;
    bool monTue = false, split = false;
    TDateTime readDt = 0;
    // If the file cannot be made, result stays 0 and the check after the join fails.
    if (dm.MakeCds(QStringLiteral("7203"), QStringLiteral("d"), dm.cdsKabu, false, true))
      result = dm.GetYahooChart(QStringLiteral("7203"), QStringLiteral("d"), pages, monTue, readDt, split, dm.cdsKabu,
                                10, {}, mon + 4, mon);
  });
  // The join comes before any event is processed. The worker has finished by then, so an empty
  // list proves that its line was queued, and processEvents delivers it here.
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(dialog.Lines.isEmpty());  // queued, not called on the worker
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog.Lines, QStringList{QStringLiteral("Ｗｅｂ株価読込中 ( 0 / 10 )")});
  EXPECT_TRUE(dialog.OnMainThread);
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  SetWebProgress(nullptr);
}

TEST_F(WebTest, NoStatusWithoutAShownDialogOrWithNoProgress) {
  TRecordingProgress dialog;
  SetWebProgress(&dialog);
  // Being registered is not enough; the dialog must also be shown.
  EXPECT_FALSE(Dm->ShowProgress());
  dialog.Shown = true;
  EXPECT_TRUE(Dm->ShowProgress());
  // NoProgress overrides a dialog that is shown.
  Dm->NoProgress = true;
  EXPECT_FALSE(Dm->ShowProgress());
  {
    TRecordingProgress gone;
    gone.Shown = true;
    SetWebProgress(&gone);
  }
  // A destroyed dialog unregisters itself.
  Dm->NoProgress = false;
  // NoProgress is off again, so only the missing dialog can give false here. The post after it
  // must cope with having no receiver.
  EXPECT_FALSE(Dm->ShowProgress());
  PostWebStatus(QStringLiteral("x"));
  SetWebProgress(nullptr);
}

}  // namespace
