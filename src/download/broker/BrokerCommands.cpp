/*
 * Carries out numbered commands against the broker's programs through the bridge. Ms2Command and
 * AutoCommand are the entry points: each checks BrokerAvailable, reads the settings, hands the
 * work to a helper and turns an exception from it into a report. Bars are requested in two steps:
 * SetRssSheet writes the code and formula, then ConnectRssSheet presses the ribbon keys and reads
 * the state cell. That needs the sheets made by command 2 first; without them command 4 answers
 * false. Marks for the auto-trading workbook travel through a file instead. Ms2Wnd carries the
 * tool's window from a start to the later stop.
 */
#include "download/broker/BrokerCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClock.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"

TBrokerWnd Ms2Wnd = 0;

namespace {

// The static sits inside the function so that it is built on first use; a source registered while
// other globals are still being constructed finds it ready.
std::function<TBrokerSettings()>& BrokerSettingsSourceRef() {
  static std::function<TBrokerSettings()> source;
  return source;
}

bool BrokerContainsI(const QString& text, const QString& part) { return text.contains(part, Qt::CaseInsensitive); }

QString BrokerMoney(Currency v) { return QString::number(v.ToDouble(), 'f', 2); }

// Cmd 0: start the tool and log in. Any exception ends the steps quietly;
// the failure box follows.
bool BrokerStartTool(TBrokerBridge& b, const TBrokerSettings& s) {
  // A tool that is already up counts as started: no login is made, no window state is applied and
  // Ms2Wnd keeps its value.
  if (b.FindWindowByTitle(Ms2Title)) return true;
  bool result = false;
  try {
    Ms2Wnd = 0;
    const TBrokerWnd started = b.StartTool(s.Ms2Exe);
    // A tool that did not start has no window to wait for.
    if (!started) return false;
    TBrokerWnd login = 0;
    // Up to 101 rounds of 400 ms, about 40 seconds. Each round pushes the started window forward,
    // and only a foreground window whose whole title matches, ignoring case, ends the wait.
    for (int i = 0; i < 101 && !login; ++i) {
      b.BringToFront(started);
      b.Wait(200);
      b.Wait(200);
      const TBrokerWnd fg = b.ForegroundWindow();
      if (fg && b.WindowTitle(fg).compare(Ms2LoginTitle, Qt::CaseInsensitive) == 0) login = fg;
    }
    if (!login) return false;
    b.Wait(200);
    // The password goes to the checked login window only.
    b.Login(login, s.LoginPassword ? s.LoginPassword() : QString());
    // The user does the picture authentication by hand. The search for the main window begins once
    // this message returns, with at most 21 looks one second apart.
    ConfirmMsg(QStringLiteral("絵文字認証を実行する\r\n実行後、閉じる"));
    for (int i = 0; i < 21; ++i) {
      if (const TBrokerWnd w = b.FindWindowByTitle(Ms2Title)) {
        // Set before the window calls, so an exception while hiding or minimising still leaves the
        // start counted as successful.
        result = true;
        Ms2Wnd = w;
        if (s.Ms2State == 0) b.ShowWindow(w, bwsHide);
        if (s.Ms2State == 1) b.ShowWindow(w, bwsMinimise);
        break;
      }
      b.Wait(1000);
    }
    b.Wait(100);
    if (const TBrokerWnd home = b.FindWindowByTitle(Ms2HomeTitle)) b.ShowWindow(home, bwsMinimise);
  } catch (const std::exception&) {
  }
  return result;
}

// An RSS Excel that is already open is taken as it is. For a new one the answer rests on the
// add-in: false when fewer than two matching add-ins are open after the reinstall, and the window
// is then not shown.
bool BrokerOpenRssBook(TBrokerBridge& b) {
  if (b.ExcelOpen(TExcelKind::Rss)) return true;
  if (!b.CreateExcel(TExcelKind::Rss)) return false;
  b.SetDisplayAlerts(TExcelKind::Rss, false);
  b.NewRssBook(16);
  const bool result = ReinstallRssAddIn(TExcelKind::Rss, true);
  if (result) ShowExcel(TExcelKind::Rss, true);
  return result;
}

void BrokerCloseRssBook(TBrokerBridge& b) {
  if (!b.ExcelOpen(TExcelKind::Rss)) return;
  SetErrRtn(QStringLiteral("Ms2Command"), 9310);
  // Alerts go off before the book closes, so that Excel does not stop at a question about unsaved
  // changes.
  b.SetDisplayAlerts(TExcelKind::Rss, false);
  if (b.RssBookOpen()) {
    for (int i = b.RssSheetCount() - 1; i >= 0; --i) b.ClearSheet(i);
    b.CloseRssBook();
  }
  b.QuitExcel(TExcelKind::Rss);
}

// Fills sheet 0 and waits until the add-in delivers. An empty code leaves the sheet as it stands
// and only asks for the connection again.
bool BrokerRequestBars(TBrokerBridge& b, const QString& code, const QString& barKind, int count, bool showErr) {
  if (b.RssSheetCount() <= 0) return false;
  b.Wait(500);
  if (!code.isEmpty()) {
    SetErrRtn(QStringLiteral("Ms2Command"), 9410);
    b.ActivateSheet(0);
    SetRssSheet(0, code, count, barKind);
  }
  SetErrRtn(QStringLiteral("Ms2Command"), 9420);
  if (ConnectRssSheet(TExcelKind::Rss, 0, QStringLiteral("A5"))) {
    ShowExcel(TExcelKind::Rss, false);
    return true;
  }
  if (!showErr) return false;
  SetErrRtn(QStringLiteral("Ms2Command"), 9460);
  const QString msg = QStringLiteral("「エクセル、履歴情報取得」に失敗しました\r\n\r\n<ｷｬﾝｾﾙ>中断\r\n<再試行>もう一度\r\n\r\n"
                                     "何度も失敗後は、[分足起動ボタン]で中断してください");
  // A retry goes back through Ms2Command, so a given code is written to the sheet anew and the
  // nested call's answer becomes this one's. Each further retry nests one level deeper.
  if (ShowMsgDlg(msg, mtWarning, {mbCancel, mbRetry}, mbRetry) == mrRetry)
    return Ms2Command(4, code, barKind, count, true);
  return false;
}

// The workbook's window placed and shown by MsAutoState.
TBrokerWnd BrokerPlaceAutoBook(TBrokerBridge& b, const TBrokerSettings& s, const QString& title) {
  // The exact title is tried first, then whatever window the bridge knows for this Excel. The
  // result can still be 0, which BrokerOpenAutoBook answers with false.
  TBrokerWnd wnd = b.FindWindowExact(title);
  if (!wnd) wnd = b.ExcelWindow(TExcelKind::Auto);
  if (s.MsAutoState != 0) {
    SetErrRtn(QStringLiteral("AutoCommand"), 9523);
    if (wnd) {
      // With MainLeft 0, MainWidth 1024, height 580 and a work area 1040 high this gives x 8, y
      // 536, width 1008: inset 8 on both sides, the lower edge 76 below the work area.
      b.MoveWindow(wnd, QRect(s.MainLeft + 8, b.WorkAreaHeight() - s.MsAutoHeight + 76, s.MainWidth - 16, s.MsAutoHeight));
      b.ShowWindow(wnd, s.MsAutoState == 1 ? bwsMinimise : bwsNormal);
    }
    b.SetExcelVisible(TExcelKind::Auto, true);
  } else {
    b.SetExcelVisible(TExcelKind::Auto, false);
  }
  return wnd;
}

bool BrokerOpenAutoBook(TBrokerBridge& b, const TBrokerSettings& s) {
  const QString title = QStringLiteral("%1 - Excel").arg(s.MsAutoXL);
  SetErrRtn(QStringLiteral("AutoCommand"), 9520);
  // A window with this title while the link's own Excel is not open belongs to another Excel, so
  // the user is asked to end it and nothing is opened beside it.
  if (!b.ExcelOpen(TExcelKind::Auto) && b.FindWindowExact(title)) {
    ConfirmMsg(QStringLiteral("「%1」が起動しています\r\n不要なので、終了させて下さい\r\n\r\n※ 自動売買を開始できません").arg(title));
    return false;
  }
  SetErrRtn(QStringLiteral("AutoCommand"), 9521);
  if (!b.ExcelOpen(TExcelKind::Auto) && !b.CreateExcel(TExcelKind::Auto))
    RaiseMsg(QStringLiteral("「Excel.Application」を起動できません"));
  SetErrRtn(QStringLiteral("AutoCommand"), 9522);
  // A book whose name still stands in the caption is kept, so a repeated open command does not
  // load it again. A changed MsAutoXL no longer matches and its file is opened.
  const bool keep = b.AutoBookOpen() && BrokerContainsI(b.ExcelCaption(TExcelKind::Auto), title);
  if (!keep) b.OpenAutoBook(GetRakutenDir() + s.MsAutoXL);
  if (!b.AutoBookOpen()) return false;
  ReinstallRssAddIn(TExcelKind::Auto, true);
  const TBrokerWnd wnd = BrokerPlaceAutoBook(b, s, title);
  SetErrRtn(QStringLiteral("AutoCommand"), 9524);
  return wnd != 0 && b.ExcelOpen(TExcelKind::Auto) && b.AutoBookOpen();
}

// Answers true also when no Excel was open, so a repeated close succeeds too.
bool BrokerCloseAutoBook(TBrokerBridge& b) {
  SetErrRtn(QStringLiteral("AutoCommand"), 9530);
  if (b.ExcelOpen(TExcelKind::Auto)) {
    b.SetDisplayAlerts(TExcelKind::Auto, false);
    if (b.AutoBookOpen()) b.SaveCloseAutoBook();
    b.QuitExcel(TExcelKind::Auto);
  }
  return true;
}

bool BrokerSendMark(TBrokerBridge& b, const QString& code, int mark, Currency price) {
  SetErrRtn(QStringLiteral("AutoCommand"), 9550);
  if (!b.ExcelOpen(TExcelKind::Auto) || code.isEmpty() || !(mark == 2 || mark == -2 || mark == 9)) return false;
  // AppendRssLog only adds to a file, so the previous mark is removed first to leave a single
  // line. Code 1234 with mark 2 at 1500 gives "1234, 2, 1500.00".
  QFile::remove(RssLogFileName(QStringLiteral("UKMark.csv")));
  AppendRssLog(QStringLiteral("UKMark.csv"), QStringLiteral("%1, %2, %3").arg(code).arg(mark).arg(BrokerMoney(price)));
  return true;
}

}  // namespace

void SetBrokerSettingsSource(std::function<TBrokerSettings()> source) { BrokerSettingsSourceRef() = std::move(source); }

TBrokerSettings BrokerSettings() {
  const auto& source = BrokerSettingsSourceRef();
  return source ? source() : TBrokerSettings{};
}

QString RssBarKindText(int index) {
  static const std::array<const char*, 10> kinds{"1M", "2M", "3M", "4M", "5M", "10M", "15M", "30M", "60M", "D"};
  if (index < 0 || index >= int(kinds.size())) index = 0;
  return QString::fromLatin1(kinds[size_t(index)]);
}

// Kind "5M" with 300 bars gives =RssChart(H1:N1, A1, "5M", 300). The cell addresses are fixed and
// must agree with the cells SetRssSheet fills.
QString RssChartFormula(const QString& barKind, int count) {
  return QStringLiteral("=RssChart(H1:N1, A1, \"%1\", %2)").arg(barKind).arg(count);
}

bool BrokerReady(QWidget* owner) {
  if (BrokerAvailable()) return true;
  WarningMsg(BrokerMissingMsg, owner);
  return false;
}

bool Ms2Command(int cmd, const QString& code, const QString& barKind, int count, bool showErr) {
  if (!BrokerAvailable()) {
    // Only a start is worth a word: stops and sheet commands have nothing to act on.
    Ms2Wnd = 0;
    if (cmd == 0 && showErr) BrokerReady();
    return false;
  }
  TBrokerBridge& b = BrokerBridge();
  const TBrokerSettings s = BrokerSettings();
  bool result = false;
  try {
    SetErrRtn(QStringLiteral("Ms2Command"), 9000);
    switch (cmd) {
      case 0:
        result = BrokerStartTool(b, s);
        if (!result) {
          Ms2Wnd = 0;
          if (showErr) ErrorMsg(Ms2StartFailedMsg);
        }
        break;
      case 1:
        // The windows are closed only when Ms2Wnd is still set from a start, the home window
        // first. The command's answer stays false even after closing, so it says nothing about
        // success.
        if (const TBrokerWnd w = b.FindWindowByTitle(Ms2Title); w && Ms2Wnd) {
          if (const TBrokerWnd home = b.FindWindowByTitle(Ms2HomeTitle)) b.CloseWindow(home);
          b.CloseWindow(w);
        }
        Ms2Wnd = 0;
        break;
      case 2:
        SetErrRtn(QStringLiteral("Ms2Command"), 9200);
        result = BrokerOpenRssBook(b);
        break;
      case 3:
        SetErrRtn(QStringLiteral("Ms2Command"), 9300);
        BrokerCloseRssBook(b);
        result = true;
        break;
      case 4:
        SetErrRtn(QStringLiteral("Ms2Command"), 9400);
        result = BrokerRequestBars(b, code, barKind, count, showErr);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("Ms2Command(%1)").arg(cmd));
  }
  return result;
}

bool AutoCommand(int cmd, const QString& code, int mark, Currency price, const QString& text) {
  // Without the broker's programs not even the log is written: nothing is changed.
  if (!BrokerAvailable()) return false;
  TBrokerBridge& b = BrokerBridge();
  const TBrokerSettings s = BrokerSettings();
  bool result = false;
  try {
    SetErrRtn(QStringLiteral("AutoCommand"), 9500);
    QString line = FormatDateTime(QStringLiteral("dd hh:nn ss"), JapanNow()) + QStringLiteral(", ");
    if (cmd == 2)
      line += QStringLiteral("---------------< Start: %1 >-------------").arg(s.MsAutoXL);
    else if (cmd == 3)
      line += QStringLiteral("---------------< End: %1 >---------------").arg(s.MsAutoXL);
    else {
      // The mark is padded to two characters, so 2 and 9 line up with -2 in the log.
      line += QStringLiteral("コード: \"%1\", 売買マーク: %2, 呼出株価: %3")
                  .arg(code)
                  .arg(mark, 2)
                  .arg(BrokerMoney(price));
      line += cmd == 5 ? QStringLiteral(", %1").arg(text) : QStringLiteral(", (%1)").arg(cmd);
    }
    // Written before the permission check, so refused commands are logged too. If the write
    // raises, the handler below ends the command before Excel is touched.
    AppendRssLog(QStringLiteral("Log.txt"), line);
    // Closing passes without the user's agreement, so a workbook opened while it was given can
    // still be closed after it is withdrawn.
    if (!s.MsAutoKyoka && cmd != 3) return false;
    if (cmd == 2) result = BrokerOpenAutoBook(b, s);
    if (cmd == 3) result = BrokerCloseAutoBook(b);
    if (cmd == 5) result = BrokerSendMark(b, code, mark, price);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("AutoCommand(%1)").arg(cmd));
  }
  return result;
}

bool SetRssSheet(int index, const QString& code, int count, const QString& barKind) {
  TBrokerBridge& b = BrokerBridge();
  if (index < 0 || index >= b.RssSheetCount()) return false;
  try {
    b.ClearSheet(index);
    b.Wait(100);
    b.SetCell(index, QStringLiteral("A1"), code);
    b.Wait(100);
    // Without RakutenFun the sheet holds only the code, and the answer is still true.
    if (BrokerSettings().RakutenFun) {
      static const std::array<const char*, 7> cols{"H1", "I1", "J1", "K1", "L1", "M1", "N1"};
      static const std::array<QString, 7> titles{QStringLiteral("日付"), QStringLiteral("時刻"), QStringLiteral("始値"),
                                                 QStringLiteral("高値"), QStringLiteral("安値"), QStringLiteral("終値"),
                                                 QStringLiteral("出来高")};
      for (size_t i = 0; i < cols.size(); ++i) b.SetCell(index, QString::fromLatin1(cols[i]), titles[i]);
      // Written last because the formula refers to A1 and H1:N1, which hold the code and the
      // titles by now.
      b.SetCell(index, QStringLiteral("A5"), RssChartFormula(barKind, count));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Drives the add-in by keystrokes, so the Excel window must be visible and in front while they are
// sent. When every request goes out but no answer comes, the wait is about 30 seconds: 11 pauses
// of 500 ms and four rounds of six seconds. The window then stays shown; a definite answer hides
// it.
bool ConnectRssSheet(TExcelKind kind, int sheet, const QString& cell) {
  TBrokerBridge& b = BrokerBridge();
  const QString shortCut = BrokerSettings().Ms2ShCut;
  bool unsent = false;
  for (int cycle = 0; cycle < 11; ++cycle) {
    b.Wait(500);
    // A request refused at cycle 0 is tried again at cycle 1 instead of waiting for cycle 3.
    // Cycles that are not due only pass the 500 ms.
    const bool due = (cycle % 3 == 0) || unsent;
    if (!due) continue;
    bool sent = false;
    try {
      ShowExcel(kind, true);
      b.Wait(100);
      if (b.BringToFront(b.ExcelWindow(kind))) {
        // Escape first leaves any open menu or cell edit, then Alt opens the ribbon's key tips for
        // the shortcut. The order matters, as each key acts on the state the one before it left.
        b.SendKeys(QStringLiteral("VK_ESCAPE"));
        b.Wait(10);
        b.SendKeys(QStringLiteral("VK_MENU"));
        b.Wait(10);
        b.SendKeys(shortCut);
        b.Wait(10);
        b.SendKeys(QStringLiteral("Y1"));
        sent = true;
      }
    } catch (const std::exception&) {
      sent = false;
    }
    unsent = !sent;
    if (!sent) continue;
    for (int i = 0; i < 6; ++i) {
      try {
        // A read that throws counts as no answer yet and is repeated after the pause; other texts
        // are waited out the same way.
        const QString state = b.CellText(sheet, cell);
        if (state == u"配信中") {
          ShowExcel(kind, false);
          return true;
        }
        if (state.contains(u"正しく入力") || state.contains(u"存在しない銘柄コード")) {
          ShowExcel(kind, false);
          return false;
        }
      } catch (const std::exception&) {
      }
      b.Wait(1000);
    }
  }
  return false;
}

// Switching off and on again makes Excel load the add-ins afresh. With reinstall the first count
// is dropped and only the second pass decides. Names are matched with case, and any exception
// gives false.
bool ReinstallRssAddIn(TExcelKind kind, bool reinstall) {
  TBrokerBridge& b = BrokerBridge();
  try {
    int count = 0;
    for (int i = 0; i < b.AddInCount(kind); ++i) {
      if (!b.AddInName(kind, i).contains(RssAddInName)) continue;
      b.SetAddInInstalled(kind, i, false);
      ++count;
    }
    bool result = count >= 2;
    if (reinstall) {
      b.Wait(500);
      count = 0;
      for (int i = 0; i < b.AddInCount(kind); ++i) {
        const QString name = b.AddInName(kind, i);
        // The first pass switched the 32-bit add-ins off as well; skipping them here leaves them
        // off.
        if (!name.contains(RssAddInName) || name.contains(u"32bit")) continue;
        b.SetAddInInstalled(kind, i, true);
        if (b.AddInIsOpen(kind, i)) ++count;
      }
      result = count >= 2;
    }
    return result;
  } catch (const std::exception&) {
    return false;
  }
}

// Hiding returns at once. Showing waits for a window handle, as Excel may not have one yet, and
// gives up quietly after the last check.
void ShowExcel(TExcelKind kind, bool show) {
  TBrokerBridge& b = BrokerBridge();
  b.SetExcelVisible(kind, show);
  if (!show) return;
  TBrokerWnd wnd = 0;
  for (int i = 0; i < 11; ++i) {
    wnd = b.ExcelWindow(kind);
    if (wnd) break;
    b.Wait(50);
  }
  if (!wnd) return;
  b.ShowWindow(wnd, bwsNormal);
  b.MoveWindow(wnd, QRect(2, b.WorkAreaHeight() - 755, 1024, 500));
}

QString RssLogFileName(const QString& name) {
  // The month is taken from Japan time, so a new log begins at midnight there, whatever the
  // computer's own time zone.
  if (name.compare(u"Log.txt", Qt::CaseInsensitive) == 0)
    return GetRakutenDir() + FormatDateTime(QStringLiteral("yyyy_mm_"), JapanNow()) + QStringLiteral("Log.txt");
  if (name.compare(u"UKMark.csv", Qt::CaseInsensitive) == 0) return GetRakutenDir() + QStringLiteral("UKMark.csv");
  return QString();
}

void AppendRssLog(const QString& name, const QString& line) {
  const QString path = RssLogFileName(name);
  if (path.isEmpty()) return;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    RaiseMsg(QStringLiteral("「%1」に書き込めません: %2").arg(path, f.errorString()));
  const QByteArray bytes = ToSjis(line) + "\r\n";
  // The flush is checked too, because a buffered write can look complete and fail only when it
  // reaches the disk.
  if (f.write(bytes) != bytes.size() || !f.flush())
    RaiseMsg(QStringLiteral("「%1」に書き込めません: %2").arg(path, f.errorString()));
}

// Nothing is put between the two parts, so the folder text must bring its own trailing separator.
QString ExeDirFile(const QString& name) { return ProgramFolder() + name; }
