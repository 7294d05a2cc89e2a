// The shell's small windows: version box, help viewer, splash, maxim and
// help videos.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/shell/HelpF.h"
#include "app/shell/HelpVideosF.h"
#include "app/shell/KakugensF.h"
#include "app/shell/StartF.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/WidgetLink.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/KvMemo.h"
#include "controls/panels/KvLabel.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/TextCodec.h"

namespace {

// Counts the sounds instead of playing them; the tests use the count to tell a failed search from
// a successful one.
struct TSounds : TLibDmUi {
  int Count = 0;
  void PlaySound(int) override { ++Count; }
};

// The messages of the help videos, recorded instead of shown.
struct TVideoSaid : TWidgetLink {
  // Previous is initialised before the constructor body runs, so it holds the old link and not
  // this object. The destructor puts it back, so several of these must end in reverse order of
  // creation.
  TVideoSaid() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TVideoSaid() override { SetWidgetLink(Previous); }
  // Answers at once with mrOk, so no modal box blocks the test.
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Messages << msg;
    return mrOk;
  }
  QStringList Messages;
  TWidgetLink* Previous;
};

// Gives each test its own program folder, a sound counter in place of the real one, and an
// installation folder without a manual.
class ShellWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLibDmUi(&Sounds);
    ErrorWuvi = 1;
    qputenv("RUVELO_SAMPLE", Empty.path().toLocal8Bit());
  }
  void TearDown() override {
    qunsetenv("RUVELO_SAMPLE");
    // TearDown runs before the members are destroyed, so the global pointer is cleared while
    // Sounds still exists.
    SetLibDmUi(nullptr);
  }
  TSettingsGuard Saved;
  TScopedProgramFolder Home;
  QTemporaryDir Empty;  // an installation without a manual
  TSounds Sounds;
};

// ASSERT leaves just this helper when writing fails; the calling test records the failure but goes
// on.
void WriteManual(const QString& text) { ASSERT_TRUE(WriteFileBytes(HelpFileName(), ToSjis(text))); }

}  // namespace

TEST_F(ShellWindows, TheVersionBoxAndItsPicture) {
  TVersionF box;
  EXPECT_EQ(box.VerL->text(), QStringLiteral("Version 18.00 2026.10.17"));
  QList<int> pauses;
  // A lambda without captures can still reach a static variable, so the pauses are collected
  // through this pointer. It is set again below on each run, since the list it points to is a
  // local one.
  static QList<int>* seen;
  seen = &pauses;
  box.SoundPause = [](int ms) { seen->append(ms); };
  box.show();
  // One click plays three sounds and asks for a pause of 300 ms three times. The replaced
  // SoundPause records them, so the test does not wait.
  QTest::mouseClick(box.Image1, Qt::LeftButton);
  EXPECT_EQ(Sounds.Count, 3);
  EXPECT_EQ(pauses, (QList<int>{300, 300, 300}));
}

TEST_F(ShellWindows, AMissingManualNamesTheFileAndItsFolder) {
  THelpF help;
  const QString text = help.HelpM->toPlainText();
  // The viewer shows the reason in place of the manual: first the full file name, then the folder
  // where it belongs.
  EXPECT_TRUE(text.startsWith(QStringLiteral("「") + HelpFileName() + QStringLiteral("」が読み込めません\n\n")))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral(" のディレクトリに必要です"))) << text.toStdString();
  // Search still works on that text.
  help.show();
  help.SearchE->setText(QStringLiteral("ディレクトリ"));
  help.btnSrcNext->click();
  EXPECT_EQ(help.HelpM->textCursor().selectedText(), QStringLiteral("ディレクトリ"));
  // A successful search is silent.
  EXPECT_EQ(Sounds.Count, 0);
}

TEST_F(ShellWindows, TheManualIsInstalledOnceAndSearchedBothWays) {
  {
    QTemporaryDir sample;
    ASSERT_TRUE(WriteFileBytes(sample.path() + "/Ruvelo.txt", ToSjis(QStringLiteral("配布版\r\n"))));
    qputenv("RUVELO_SAMPLE", sample.path().toLocal8Bit());
    InstallHelpFile();
    EXPECT_EQ(FromSjis(ReadFileBytes(HelpFileName())), QStringLiteral("配布版\r\n"));
    // Changes the installed copy, so that the second installation would be noticed if it overwrote
    // the file.
    WriteManual(QStringLiteral("編集済み\r\n"));
    InstallHelpFile();  // the user's copy stays
    EXPECT_EQ(FromSjis(ReadFileBytes(HelpFileName())), QStringLiteral("編集済み\r\n"));
    // The sample folder is deleted at the end of this block, so the variable must stop pointing to
    // it.
    qputenv("RUVELO_SAMPLE", Empty.path().toLocal8Bit());
  }
  // The word stands in the first and third lines, so the caret moves between blocks 0 and 2, and
  // block 1 would show a false hit.
  WriteManual(QStringLiteral("一 チャート\r\n二 銘柄\r\n三 チャート\r\n"));
  THelpF help;
  help.show();
  EXPECT_TRUE(help.HelpM->isReadOnly());
  EXPECT_FALSE(help.btnSave->isVisibleTo(&help));
  const auto caretLine = [&] { return help.HelpM->textCursor().blockNumber(); };

  help.SearchE->setText(QStringLiteral("チャート"));
  help.btnSrcNext->click();
  EXPECT_EQ(caretLine(), 0);
  help.btnSrcNext->click();
  EXPECT_EQ(caretLine(), 2);
  help.btnSrcNext->click();  // wraps to the start
  EXPECT_EQ(caretLine(), 0);
  // Enter in the search text searches forwards.
  help.SearchE->setFocus();
  QTest::keyClick(help.SearchE, Qt::Key_Return);
  EXPECT_EQ(caretLine(), 2);
  help.btnSrcPrior->click();
  EXPECT_EQ(caretLine(), 0);
  EXPECT_EQ(Sounds.Count, 0);

  // Full-width blanks only: nothing to search, the error sound, focus back.
  help.SearchE->setText(QStringLiteral("　　"));
  help.btnSrcNext->click();
  EXPECT_EQ(Sounds.Count, 1);
  EXPECT_EQ(help.SearchE->text(), QString());
  // Focus may change only once events are processed, so the test waits for it for up to a second.
  EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == help.SearchE; }, 1000));
  help.SearchE->setText(QStringLiteral("ない言葉"));
  // A word that is not found plays the error sound too, which makes the second one.
  help.btnSrcNext->click();
  EXPECT_EQ(Sounds.Count, 2);
}

TEST_F(ShellWindows, OnlyTheDebugModeEditsAndSavesTheManual) {
  WriteManual(QStringLiteral("古い行\r\n"));
  // The mode is needed just while the window is built: it is switched off right after, and the
  // window stays editable. Resetting it at once also keeps it from reaching later tests.
  DebugMode = true;
  THelpF help;
  DebugMode = false;
  EXPECT_FALSE(help.HelpM->isReadOnly());
  EXPECT_TRUE(help.btnSave->isVisibleTo(&help));
  help.HelpM->setPlainText(QStringLiteral("新しい行\n二行目"));
  help.btnSave->click();
  // Line ends become CR LF in the file, and the last line gets one although the text had none.
  EXPECT_EQ(FromSjis(ReadFileBytes(HelpFileName())), QStringLiteral("新しい行\r\n二行目\r\n"));
}

TEST(SplashTest, PlacementFollowsTheSavedMainWindow) {
  const QRect screen(0, 0, 1600, 1000);
  const QSize form(620, 380);
  // The area is the screen if the window was maximised or its saved width is 0, otherwise the
  // saved rectangle. The splash is centred in it and raised by a tenth of its height. For the
  // saved rectangle, x is 100 + 400 - 310 = 190 and y is 100 + 300 - 190 - 60 = 150. Each division
  // drops its fraction, so a height of 11 gives 5 - 190 - 1 = -186.
  const struct {
    const char* Name;
    TSplashIni Ini;
    QPoint TopLeft;
  } cases[] = {
      {"maximised", {true, 100, 100, 900, 700, true}, {490, 210}},
      {"no saved width", {false, 300, 50, 300, 700, true}, {490, 210}},
      {"saved rectangle", {false, 100, 100, 900, 700, true}, {190, 150}},
      {"odd sizes truncate", {false, 0, 0, 621, 11, true}, {0, -186}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplashTopLeft(c.Ini, screen, form), c.TopLeft) << c.Name;
}

TEST(SplashTest, ReadsItsKeysFromTheIni) {
  TScopedProgramFolder home;
  ASSERT_TRUE(WriteFileBytes(home.Path() + "Ruvelo.ini",
                             "[Form]\r\nMaximize=0\r\nLeft=10\r\nTop=20\r\nRight=810\r\nBottom=620\r\n"
                             "[Option]\r\nSplash=0\r\n"));
  const TSplashIni ini = ReadSplashIni(home.Path() + "Ruvelo.ini");
  EXPECT_FALSE(ini.Maximize);
  EXPECT_EQ(QRect(QPoint(ini.Left, ini.Top), QPoint(ini.Right, ini.Bottom)), QRect(QPoint(10, 20), QPoint(810, 620)));
  EXPECT_FALSE(ini.Splash);
  // Without a file both switches default to true, so a first start shows a centred splash.
  const TSplashIni none = ReadSplashIni(home.Path() + "missing.ini");
  EXPECT_TRUE(none.Maximize);
  EXPECT_TRUE(none.Splash);
}

// Shown unless a parameter or the setting says otherwise; six blinks of the
// two pictures (the one on show drawn as the product picture of its kind, the
// hidden one dropped), then closed; no blinking when nothing is shown or the
// program ends.
TEST(SplashTest, ShowsBlinksAndCloses) {
  TSettingsGuard saved;
  TScopedProgramFolder home;
  const QString ini = home.Path() + "Ruvelo.ini";
  const struct {
    const char* Name;
    bool Parameters;
    const char* Ini;
    bool Terminating;
    bool Shown;
    int Blinks;
  } cases[] = {
      {"plain start", false, "", false, true, 6},
      {"with parameters", true, "", false, false, 0},
      {"splash off", false, "[Option]\r\nSplash=0\r\n", false, false, 0},
      {"ending program", false, "", true, true, 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteFileBytes(ini, c.Ini));
    // Not freed here: the splash deletes itself after closing, which the QPointer below confirms.
    auto* splash = new TStartF(c.Parameters, ini);
    ASSERT_EQ(StartF, splash) << c.Name;
    EXPECT_EQ(splash->isVisible(), c.Shown) << c.Name;
    if (!c.Parameters) EXPECT_EQ(::Splash, c.Shown) << c.Name;  // the ini's Splash becomes the setting
    EXPECT_EQ(splash->BlinkInterval, 400);
    // Shortened after the default was checked, so that six blinks take about 30 ms instead of 2.4
    // seconds.
    splash->BlinkInterval = 5;
    QList<bool> firstShown;
    const QImage pictures[] = {ProductPicture(0).toImage(), ProductPicture(1).toImage()};
    EXPECT_TRUE(splash->Image2->pixmap().isNull()) << c.Name;
    // Called after the pictures have been swapped, so the first record is false: the first blink
    // hides Image1. At each blink exactly one picture is visible, and the other holds no pixmap.
    splash->OnBlink = [&] {
      firstShown << splash->Image1->isVisible();
      EXPECT_NE(splash->Image1->isVisible(), splash->Image2->isVisible());
      const bool first = splash->Image1->isVisible();
      EXPECT_EQ((first ? splash->Image1 : splash->Image2)->pixmap().toImage(), pictures[first ? 0 : 1]);
      EXPECT_TRUE((first ? splash->Image2 : splash->Image1)->pixmap().isNull());
    };
    // Set after the splash was created, so the ending program has a visible splash that closes
    // without a blink.
    AppTerminating = c.Terminating;
    QPointer<TStartF> alive(splash);
    splash->BlinkAndClose();
    splash->BlinkAndClose();  // a second call while blinking changes nothing
    // StartF becomes null when the splash closes, which serves as the end signal for all cases,
    // including those where nothing was shown.
    EXPECT_TRUE(WaitFor([&] { return StartF == nullptr; }, 5000)) << c.Name;
    // A global flag; left on, it would stop the blinking in the cases and tests that follow.
    AppTerminating = false;
    EXPECT_EQ(firstShown.size(), c.Blinks) << c.Name;
    if (c.Blinks) EXPECT_EQ(firstShown, (QList<bool>{false, true, false, true, false, true})) << c.Name;
    // The deletion may still be waiting in the event queue. Sending the deferred deletes now makes
    // the next check independent of timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << c.Name;
  }
}

// A message box of the start-up never takes the splash (then the active
// window) as its owner; one that has it anyway is not freed with it: the
// splash goes by itself while the box still waits in its own loop.
TEST(SplashTest, AMessageBoxOutlivesTheSplash) {
  TSettingsGuard saved;
  TScopedProgramFolder home;
  ASSERT_TRUE(WriteFileBytes(home.Path() + "Ruvelo.ini", ""));
  auto* splash = new TStartF(false, home.Path() + "Ruvelo.ini");
  QPointer<TStartF> alive(splash);
  // Makes the splash the active window, the situation in which a message box could pick it as
  // owner.
  splash->activateWindow();
  QApplication::processEvents();
  // Starts as the splash on purpose: if the timer finds no modal box, owner stays unchanged and
  // the check below fails.
  QObject* owner = splash;
  // Queued before ShowMsg blocks, so it runs inside the loop of the box, notes its parent and
  // closes it.
  QTimer::singleShot(0, [&owner] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      owner = box->parent();
      box->close();
    }
  });
  ShowMsg("notice", mtInformation, {mbOK});
  EXPECT_NE(owner, static_cast<QObject*>(splash));
  {
    // The box lives on the stack with the splash as parent. A QWidget deletes its children, so a
    // splash that went with the box still attached would delete it a second time.
    QMessageBox box(QMessageBox::Information, "Ruvelo", "notice", QMessageBox::Ok, splash);
    QTimer::singleShot(0, splash, [splash] { splash->close(); });
    box.exec();
    EXPECT_TRUE(alive.isNull()) << "the splash went while the box waited";
  }  // the box is freed here once (ASan reports a second free)
  EXPECT_EQ(StartF, nullptr);
}

TEST(KakugensTest, TheFontShrinksInStepsOfTwoDownTo14) {
  // Pretends that text width is proportional to the font size, so the limits can be checked
  // without real fonts.
  const auto widthPerPoint = [](int perPoint) { return [perPoint](int size) { return size * perPoint; }; };
  EXPECT_EQ(FitMaximFontSize(widthPerPoint(10), 401), 40);  // fits at once
  EXPECT_EQ(FitMaximFontSize(widthPerPoint(10), 400), 38);  // as wide as the label: too wide
  // 40 gives 400, and the steps of two go on to 32 with 320; 30 gives 300, the first width below
  // 301.
  EXPECT_EQ(FitMaximFontSize(widthPerPoint(10), 301), 30);
  EXPECT_EQ(FitMaximFontSize(widthPerPoint(100), 10), 14);  // never below 14
}

TEST(KakugensTest, AMaximFitsAndAClickOrKeyCloses) {
  TKakugensF form;
  form.show();
  const QString first = form.KakugensL->text();
  EXPECT_FALSE(first.isEmpty());
  const QFont f = form.KakugensL->font();
  EXPECT_GE(f.pointSize(), 14);
  EXPECT_LE(f.pointSize(), 40);
  // At 14 the shrinking stops even if the text is still too wide, so the width is guaranteed just
  // above that size. The two full-width blanks are the margin the text must leave.
  if (f.pointSize() > 14)
    EXPECT_LT(QFontMetrics(f).horizontalAdvance(first + QStringLiteral("　　")), form.KakugensL->width());
  // Another maxim on "次格言" (the list may repeat one: try a few times).
  bool other = false;
  for (int i = 0; i < 20 && !other; ++i) {
    QTest::mouseClick(form.NextL, Qt::LeftButton);
    other = form.KakugensL->text() != first;
  }
  EXPECT_TRUE(other);
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(form.TempE, Qt::Key_A);
  EXPECT_FALSE(form.isVisible());
  // Shown again because the key press closed it, so the click on CloseL is tested separately.
  form.show();
  QTest::mouseClick(form.CloseL, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

TEST(HelpVideosTest, TitlesAddressesAndHeight) {
  TScopedProgramFolder home;
  const QStringList& titles = HelpVideoTitles();
  ASSERT_EQ(titles.size(), 42);
  EXPECT_EQ(titles.first(), QStringLiteral("全体像(入門編)"));
  EXPECT_EQ(titles.last(), QStringLiteral("サムネイルへ描画機能、サムネイル・チャートへ半日足"));
  // Each line is a title, an equals sign and an address; blanks around the sign are allowed. The
  // lines cover web addresses, two other schemes and a title that is not in the list.
  ASSERT_TRUE(WriteFileBytes(HelpVideoFileName(),
                             ToSjis(QStringLiteral("全体像(入門編)=https://video.example/a1\r\n"
                                                   "描画機能=file:///bin/sh\r\n"
                                                   "グループ=javascript:alert(1)\r\n"
                                                   "移動平均の種類 = http://video.example/ma?x=1\r\n"
                                                   "知らない題名=https://video.example/x\r\n"))));
  // There is one entry for each known title, in the order of the titles and not of the file. The
  // unknown title adds none, so the count stays 42.
  const QStringList entries = HelpVideoEntries(HelpVideoFileName());
  ASSERT_EQ(entries.size(), 42);
  EXPECT_EQ(HelpVideoUrl(entries[0]), QUrl("https://video.example/a1"));
  EXPECT_TRUE(HelpVideoUrl(entries[10]).isEmpty());  // a file is no video address
  EXPECT_TRUE(HelpVideoUrl(entries[13]).isEmpty());
  EXPECT_EQ(HelpVideoUrl(entries[23]), QUrl("http://video.example/ma?x=1"));
  EXPECT_TRUE(HelpVideoUrl(entries[1]).isEmpty());  // not in the table

  // 42 rows of 17 px plus 32 make 746. 60 rows would need 1052, so the height is capped at 768.
  EXPECT_EQ(HelpVideosClientHeight(17, 42, 32), 746);
  EXPECT_EQ(HelpVideosClientHeight(17, 60, 32), 768);

  TVideoSaid said;
  QList<QUrl> opened;
  // The opener is passed in, so the test records the addresses instead of starting a browser.
  THelpVideosF form(nullptr, [&](const QUrl& u) {
    opened << u;
    return true;
  });
  EXPECT_EQ(form.stgHelp->rowCount(), 42);
  EXPECT_EQ(form.stgHelp->item(29, 0)->text(), titles[29]);
  EXPECT_LE(form.height(), 768);
  form.stgHelp->setCurrentCell(0, 0);
  form.btnDo->click();
  form.stgHelp->setCurrentCell(10, 0);
  form.btnDo->click();  // no address: said so, nothing opened
  EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://video.example/a1")}));
  ASSERT_EQ(said.Messages.size(), 1);
  // Table rows and titles share their index, so row 10 reports title 10.
  EXPECT_EQ(said.Messages[0], HelpVideoMissingMsg(titles[10], HelpVideoFileName()));
}

// A title without an address says where the addresses are read from (or that
// the list is missing) and what a line looks like; nothing is opened.
TEST(HelpVideosTest, ATitleWithoutAddressSaysWhereTheListIs) {
  TScopedProgramFolder home;
  const QString title = HelpVideoTitles()[1];
  const struct {
    const char* Name;
    QByteArray Table;  // empty: no file
    const char* Says;
  } cases[] = {
      {"no list", {}, "がありません"},
      {"not in the list", "x=https://video.example/x\r\n", "この題名の http または https のアドレスがありません"},
      {"no web address", ToSjis(title + "=file:///bin/sh\r\n"), "この題名の http または https のアドレスがありません"},
  };
  for (const auto& c : cases) {
    // The first case writes no file, so one left by an earlier case has to go for it to mean a
    // missing list.
    QFile::remove(HelpVideoFileName());
    if (!c.Table.isEmpty()) ASSERT_TRUE(WriteFileBytes(HelpVideoFileName(), c.Table));
    TVideoSaid said;
    int opened = 0;
    // Reports success if it is called, so the count alone shows whether an address was opened.
    THelpVideosF form(nullptr, [&](const QUrl&) { return ++opened > 0; });
    form.stgHelp->setCurrentCell(1, 0);
    QTest::mouseClick(form.btnDo, Qt::LeftButton);
    EXPECT_EQ(opened, 0) << c.Name;
    ASSERT_EQ(said.Messages.size(), 1) << c.Name;
    const QString& msg = said.Messages[0];
    EXPECT_TRUE(msg.contains(HelpVideoFileName())) << c.Name;
    EXPECT_TRUE(msg.contains(QString::fromUtf8(c.Says))) << c.Name << msg.toStdString();
    // The sample line contains the chosen title, so the user can copy it into the list and
    // complete the address.
    EXPECT_TRUE(msg.contains(title + "=https://")) << c.Name << ": a line as it is written";
  }
}
