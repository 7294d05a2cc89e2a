// The read dialog offscreen: its grid, the source radio that re-labels the
// mode, the settings panels, the thread-count edit, and a whole read started
// by the job dispatch through the download link against the loopback quote
// sites.
#include "downloadui/GetWeb.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QEvent>
#include <QGroupBox>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include "../components/ModalCloser.h"
#include "../download/FakeSites.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/Windows.h"
#include "components/numbers/Dates.h"
#include "controls/datagrids/KvDBGrid.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "widgetbase/Windows.h"

namespace {

TEST(GetWebF, GridColumnsAndEmptyDate) {
  TGetWebF dialog;
  const struct {
    const char *Field, *Title;
    int Width;
    TAlignment Align;
  } columns[] = {{"Cd", "コード", 65, taLeftJustify},
                 {"Nam", "銘　柄　名", 130, taLeftJustify},
                 {"Up", "最終更新日", 110, taCenter},
                 {"Ret", "読込結果", 60, taCenter},
                 {"Cnt", "日足件数", 60, taRightJustify}};
  ASSERT_EQ(dialog.dbgGetCd->ColumnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(columns[i].Field);
    EXPECT_EQ(dialog.dbgGetCd->Columns(i).FieldName, QString::fromLatin1(columns[i].Field));
    EXPECT_EQ(dialog.dbgGetCd->Columns(i).Title, QString::fromUtf8(columns[i].Title));
    EXPECT_EQ(dialog.dbgGetCd->Columns(i).Width, columns[i].Width);
    EXPECT_EQ(dialog.dbgGetCd->ColumnAlignment(i), columns[i].Align);
  }
  // The pool's rows as the grid draws their dates: a code never read shows
  // dashes, a read one its date.
  TGetCdRow row;
  row.Cd = QStringLiteral("7203");
  dialog.Pool.AddRow(row);
  row.Cd = QStringLiteral("6758");
  row.Up = EncodeDate(2024, 3, 6);
  dialog.Pool.AddRow(row);
  const auto drawnDate = [&dialog] {
    TRowCollect rc = rcNone;
    TAlignment al = taCenter;
    QString text = dialog.dbgGetCd->ColumnDisplayText(2);
    dialog.dbgGetCd->OnDrawSingle(dialog.dbgGetCd, 2, rc, al, text);
    return text;
  };
  dialog.cdsGetCd.First();
  EXPECT_EQ(drawnDate(), QStringLiteral("-----"));
  dialog.cdsGetCd.Next();
  EXPECT_EQ(drawnDate(), QStringLiteral("2024/03/06"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Ｗｅｂ読込"));
}

TEST(GetWebF, SourceRadioRelabelsAndThreadCountRefuses33) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  ::JPFrom = 4;
  ::ThreadCnt = 4;
  ::GetShowForm = true;
  {
    TGetWebF dialog;
    EXPECT_EQ(dialog.SetMode(0, false), 7);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「株価読込」"));
    EXPECT_FALSE(dialog.tmrDo->isActive()) << "a shown market read waits for 実行";
    dialog.rdoJPFrom.Group->button(2)->click();
    EXPECT_EQ(::JPFrom, 2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「無尽蔵 株価読込」"));
    EXPECT_TRUE(dialog.pnlMujinzo->isVisibleTo(&dialog)) << "the archive panel shows in the archive modes";
    dialog.rdoJPFrom.Group->button(3)->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「株価読込」"));
    EXPECT_FALSE(dialog.pnlMujinzo->isVisibleTo(&dialog));
    dialog.rdoJPFrom.Group->button(0)->click();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" 株価読込市場の「株価読込」"));

    dialog.ThreadCntE->setValue(33);
    EXPECT_EQ(::ThreadCnt, 4);
    EXPECT_EQ(dialog.ThreadCntE->value(), 4);
    dialog.ThreadCntE->setValue(32);
    EXPECT_EQ(::ThreadCnt, 32);
    EXPECT_FALSE(dialog.ThreadCntEValidate(0));
    dialog.hide();
  }
}

// A read set without the job's copy of the settings takes it when it first
// asks for it (the dialog may wait for 実行 long after it opened), then
// reads that one copy for the rest of the mode; a copy given is the one read.
TEST(GetWebF, AReadWithoutACopyTakesItWhenItStarts) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  ::GetShowForm = true;
  ::ThreadCnt = 4;
  TGetWebLink link;
  link.SetReadMode(0, false, nullptr);
  ASSERT_NE(link.Dialog(), nullptr);
  EXPECT_FALSE(link.Dialog()->tmrDo->isActive()) << "the read waits for 実行";
  ::ThreadCnt = 6;  // changed while the dialog waits
  const TJobSettingsPtr taken = link.Dialog()->Pool.TakeSettings();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->Globals.ThreadCnt, 6);
  ::ThreadCnt = 8;
  EXPECT_EQ(link.Dialog()->Pool.TakeSettings(), taken);

  const TJobSettingsPtr given = TJobSettings::Take();
  link.SetReadMode(0, false, given);
  EXPECT_EQ(link.Dialog()->Pool.TakeSettings(), given);
  link.Dialog()->hide();
}

// Each radio panel shows its setting, is enabled once shown, and stores the
// value of the button the user picks; the show check reaches the main
// window's option.
TEST(GetWebF, RadioPanelsStoreTheirSettings) {
  TSettingsGuard settings{TSettingsGuard::TStart::AsFound};
  struct TCheckMain : TMainWindowLink {
    QList<bool> Checks;
    void CheckGetShowForm(bool on) override { Checks << on; }
  } main;
  SetMainWindowLink(&main);
  ::StartWeb = 2, ::JPFrom = 4, ::USFrom = 1, ::WebSinyo = 0, ::GetShowForm = true;
  {
    TGetWebF dialog;
    const struct {
      const char* Name;
      TGetWebF::TRadioPanel TGetWebF::*Panel;
      int* Setting;
      int Shown, Picked;
      int Buttons;
    } panels[] = {{"start read", &TGetWebF::plStartWeb, &::StartWeb, 2, 0, 3},
                  {"JP source", &TGetWebF::rdoJPFrom, &::JPFrom, 4, 1, 5},
                  {"US source", &TGetWebF::rdoUSFrom, &::USFrom, 1, 2, 3},
                  {"margin after read", &TGetWebF::plWebSinyo, &::WebSinyo, 0, 1, 3}};
    for (const auto& p : panels) {
      SCOPED_TRACE(p.Name);
      const TGetWebF::TRadioPanel& panel = dialog.*p.Panel;
      EXPECT_TRUE(panel.Box->isEnabled());
      EXPECT_EQ(panel.Group->buttons().size(), p.Buttons);
      EXPECT_EQ(panel.Group->checkedId(), p.Shown);
      panel.Group->button(p.Picked)->click();
      EXPECT_EQ(*p.Setting, p.Picked);
    }
    EXPECT_EQ(dialog.plStartWeb.Group->button(1)->text(), QStringLiteral("「株価読込市場」読込"));
    EXPECT_EQ(dialog.plWebSinyo.Group->button(2)->text(), QStringLiteral("必要時(月・火)のみ"));
    dialog.chkShowForm->click();
    EXPECT_FALSE(::GetShowForm);
    EXPECT_EQ(main.Checks, QList<bool>{false});
  }
  SetMainWindowLink(nullptr);
}

class GetWebRead : public FakeSiteTest {};

// The main road: the job dispatch opens the dialog through the link, the
// dialog starts by itself (hidden), reads every listed code and closes; the
// dispatch waits for it and answers that the read ran to its end.
TEST_F(GetWebRead, TheDispatchReadsThroughTheDialog) {
  struct TListMain : TMainWindowLink {
    TCdNams List;
    TCdNams CdNams(int) override { return List; }
  } main;
  for (const char* c : {"7203", "6758"}) main.List.push_back({QString::fromLatin1(c), QStringLiteral("銘柄"), 0});
  SetMainWindowLink(&main);
  TLibDmF libDm;  // an empty master: nothing to save
  TGetWebLink link;
  SetDownloadLink(&link);
  ::JPSiteUrl = Dm->Options.JPSiteUrl;
  ::USSiteUrl = Dm->Options.USSiteUrl;
  ::HKSiteUrl = Dm->Options.HKSiteUrl;
  ::ChartApiUrl = Dm->Options.ChartApiUrl;
  ::JPFrom = 4, ::AllWebYear = 1, ::ThreadCnt = 2, ::GetShowForm = false, ::AfterWeb = false;
  for (const char* s : {"7203.T", "6758.T"}) ChartBars(s, Weekdays(Wed - 30, Wed));

  // A modal read answers through the dialog's result (1: bars were added).
  const struct {
    const char* Name;
    int Mode;
    bool Modal, Result;
  } runs[] = {{"waiting for a hidden read", 5, false, true}, {"modal whole history", 15, true, true}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(StartGetWeb(r.Mode, r.Modal, !r.Modal), r.Result);
    for (const char* c : {"7203", "6758"}) {
      EXPECT_TRUE(QFile::exists(PricePath(QString::fromLatin1(c), QStringLiteral("d")))) << c;
      EXPECT_FALSE(QFile::exists(PricePath(QString::fromLatin1(c), QStringLiteral("dBak")))) << c;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(link.Dialog(), nullptr) << "the dialog closed itself after the run";
    EXPECT_EQ(main.RunningWorkers(), 0);
    EXPECT_FALSE(::GetShowForm) << "the modal run's forced show is undone";
  }

  SetDownloadLink(nullptr);
  SetMainWindowLink(nullptr);
}

// The dialog of a read is a window of the main window: above it, wholly on
// the screen, painted before the run begins. A close of the program drops a
// due run, cancels a running one without its closing message, and takes the
// dialog along; a finished run closes by its キャンセル too. A read whose
// sites could not be reached does not count as ended for its starter.
TEST_F(GetWebRead, TheDialogStaysAboveTheMainWindowAndGoesWithIt) {
  struct TListMain : TMainWindowLink {
    TCdNams List;
    TCdNams CdNams(int) override { return List; }
  } main;
  main.List.push_back({QStringLiteral("7203"), QStringLiteral("銘柄"), 0});
  SetMainWindowLink(&main);
  TLibDmF libDm;
  TGetWebLink link;
  SetDownloadLink(&link);
  QWidget mainForm;
  mainForm.setGeometry(40, 40, 800, 600);
  mainForm.show();
  SetMainForm(&mainForm);
  ::JPSiteUrl = Dm->Options.JPSiteUrl;
  ::USSiteUrl = Dm->Options.USSiteUrl;
  ::HKSiteUrl = Dm->Options.HKSiteUrl;
  ::ChartApiUrl = Dm->Options.ChartApiUrl;
  ::JPFrom = 4, ::AllWebYear = 1, ::ThreadCnt = 1, ::GetShowForm = true, ::AfterWeb = true;
  ChartBars("7203.T", Weekdays(Wed - 30, Wed));

  // Shown at once, above the main window and on the screen; the run of a
  // chosen code starts by itself and its results stay.
  StartGetWeb(5, false, false);
  TGetWebF* dialog = link.Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->parentWidget(), &mainForm);
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowStaysOnTopHint) << "a form opened during the read must come above it";
  // As much of it on the screen as fits, its caption first.
  const QRect area = dialog->screen()->availableGeometry(), frame = dialog->frameGeometry();
  EXPECT_TRUE(area.contains(frame.topLeft()));
  EXPECT_EQ(area.intersected(frame).size(), frame.size().boundedTo(area.size()));
  ASSERT_TRUE(WaitFor([&] { return !link.ReadDialogReading(); }, 30000));
  EXPECT_TRUE(dialog->isVisible()) << "the results stay on screen";
  EXPECT_FALSE(link.LastReadFailed());
  dialog->btnCancel->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(link.Dialog(), nullptr) << "キャンセル closes a finished run";

  // A market read waiting for 実行 goes with the program's close.
  StartGetWeb(0, false, false);
  ASSERT_NE(link.Dialog(), nullptr);
  EXPECT_FALSE(link.ReadDialogReading());
  link.EndReadDialog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(link.Dialog(), nullptr);

  // A running read is cancelled by the close; no closing message waits for
  // an answer (it would hold this test), and the dialog is gone at the end.
  Server.OnPrefix("/chart/v8/finance/chart/", [](TLoopbackServer::TExchange& ex) { ex.Wait(30000); });
  StartGetWeb(5, false, false);
  ASSERT_TRUE(WaitFor([&] { return main.RunningWorkers() > 0 || link.ReadDialogReading(); }, 10000));
  QTimer::singleShot(200, [&] { link.EndReadDialog(); });
  ASSERT_TRUE(WaitFor([&] { return !link.ReadDialogReading(); }, 30000));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(link.Dialog(), nullptr);
  EXPECT_TRUE(JobCancelled);
  JobCancelled = false;

  // The sites out of reach: the waiting starter hears that the read did not end.
  ::ChartApiUrl = ::JPSiteUrl = QStringLiteral("http://127.0.0.1:1/");
  ::GetShowForm = false, ::AfterWeb = false;
  EXPECT_FALSE(StartGetWeb(5, false, true));
  EXPECT_TRUE(link.LastReadFailed());

  SetMainForm(nullptr);
  SetDownloadLink(nullptr);
  SetMainWindowLink(nullptr);
}

}  // namespace

namespace {

// The archive read's hooks in the dialog: the warning before a read with
// more than nine stocks lacking prices comes only for a run the user
// started with 実行 (Cancel focused, and Cancel ends the run), never for
// the timer's; the archive panel shows the phase's lines.
TEST_F(GetWebRead, ArchiveWarningOnlyForARunTheUserStarted) {
  struct TListMain : TMainWindowLink {
    TCdNams List;
    TCdNams CdNams(int) override { return List; }
  } main;
  for (int i = 0; i < 10; ++i) main.List.push_back({QString::number(2000 + i), QStringLiteral("銘柄"), 0});
  main.List.push_back({QStringLiteral("7203"), QStringLiteral("銘柄"), 0});
  SetMainWindowLink(&main);
  TLibDmF libDm;
  ::JPSiteUrl = Dm->Options.JPSiteUrl;
  ::USSiteUrl = Dm->Options.USSiteUrl;
  ::HKSiteUrl = Dm->Options.HKSiteUrl;
  ::ChartApiUrl = Dm->Options.ChartApiUrl;
  ::ArchiveUrl = Server.Url(QStringLiteral("/archive/"));
  ::JPFrom = 2, ::ThreadCnt = 2, ::AfterWeb = false, ::GetShowForm = true;
  Seed(QStringLiteral("7203"), Weekdays(Wed - 30, Wed - 1));

  QPointer<TGetWebF> dialog = new TGetWebF;
  EXPECT_EQ(dialog->Pool.Phases, &dialog->Phases);
  dialog->SetMode(0, false);
  EXPECT_TRUE(dialog->pnlMujinzo->isVisibleTo(dialog));
  QString text, focused;
  OnNextModal([&](QDialog* box) {
    if (QWidget* f = box->focusWidget()) focused = f->objectName();
    for (const QLabel* label : box->findChildren<QLabel*>()) text += label->text();
    if (auto* cancel = box->findChild<QAbstractButton*>(QStringLiteral("Cancel"))) cancel->click();
  });
  bool aborted = false;
  QObject::connect(&dialog->Pool, &TReadPool::RunFinished, [&] { aborted = dialog->Pool.Aborted(); });
  dialog->btnDo->click();
  EXPECT_TRUE(aborted);
  EXPECT_EQ(focused, QStringLiteral("Cancel"));
  EXPECT_TRUE(text.contains(QStringLiteral("株価の準備不足でしょう"))) << text.toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());

  ErrGetKBList.clear();
  ::GetShowForm = false;  // the timer starts the run
  dialog = new TGetWebF;
  QString panel;
  QObject::connect(&dialog->Pool, &TReadPool::RunFinished, [&] {
    aborted = dialog->Pool.Aborted();
    panel = dialog->lblMujinzo[1]->text();
  });
  dialog->SetMode(0, false);
  for (int i = 0; i < 3000 && dialog; ++i) {
    WaitProcessing(10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(dialog.isNull()) << "the run ended without a warning";
  EXPECT_FALSE(aborted);
  EXPECT_EQ(panel, QStringLiteral("無尽蔵の処理完了"));
  ErrGetKBList.clear();
  SetMainWindowLink(nullptr);
}

}  // namespace
