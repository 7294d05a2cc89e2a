/*
 * Carries out the main window's commands by turning each one into calls on a host object, its
 * services and its dialogs. Commands take one int, which picks a mode, a kind, a target or a
 * window, and the button variants derive that number from the current page and pane. Price reads
 * and screenings are handed to the host's services, while windows are opened through a single
 * switch. Commands that open data windows or rewrite stock data hold the timers off for their
 * scope. The edit commands bypass the host and act on whichever widget has the focus.
 */
#include "app/mainwindow/MainCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

#include "app/jobs/PriceInstall.h"
#include "app/mainwindow/ActionUpdate.h"
#include "app/mainwindow/MainServices.h"
#include "app/mainwindow/PagePrint.h"
#include "chartwindow/chartoptions/ChartOptionF.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdFields.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "download/KBInstall.h"
#include "download/broker/UpdateDownload.h"
#include "maintenanceui/AutoRestore.h"
#include "maintenanceui/BackRestore.h"
#include "maintenanceui/CdMasterF.h"
#include "maintenanceui/CdWizardF.h"
#include "maintenanceui/CheckSisuF.h"
#include "maintenanceui/ErrGetKBF.h"
#include "maintenanceui/ExportF.h"
#include "maintenanceui/FunDataF.h"
#include "maintenanceui/ImportF.h"
#include "maintenanceui/KBMasterF.h"
#include "maintenanceui/KBCheckF.h"
#include "maintenanceui/KBConvF.h"
#include "maintenanceui/KBDelF.h"
#include "maintenanceui/KBToolsLink.h"
#include "maintenanceui/SetLanCs.h"
#include "maintenanceui/SvSynchro.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "trading/RepChild.h"
#include "tradingui/MasterF.h"

namespace {

// The timers stay off for the scope, however it ends.
class TTimersOff {
 public:
  // The repaint choice is kept so that the destructor passes the same value back when it turns the
  // timers on.
  explicit TTimersOff(TMainCommandHost& host, bool repaint = true) : Host(host), Repaint(repaint) {
    Host.EnableTimers(false, Repaint);
  }
  // Switches the timers on without regard to their earlier state, so a scope nested in another
  // would restart them before the outer one ends.
  ~TTimersOff() { Host.EnableTimers(true, Repaint); }
  TTimersOff(const TTimersOff&) = delete;
  TTimersOff& operator=(const TTimersOff&) = delete;

 private:
  TMainCommandHost& Host;
  bool Repaint;
};

// Cuts from "(&" to the end, then drops any remaining ampersand: "保存(&S)..." becomes "保存" and
// "&File" becomes "File".
QString StripAccelerator(QString caption) {
  const int at = caption.indexOf(QStringLiteral("(&"));
  if (at >= 0) caption.truncate(at);
  return caption.remove(QLatin1Char('&')).trimmed();
}

}  // namespace

// ------------------------------------------------------------- the windows

void TMainDialogs::NotAvailable(const QString& caption) {
  ShowMsg(QStringLiteral("「%1」は、このバージョンではまだ使用できません。").arg(StripAccelerator(caption)),
          mtInformation, {mbOK});
}

// The meaning of arg depends on the window: import and export take 1 or 2 for the data kind,
// KBMaster takes a chart style, and most cases ignore it. Only import and export read multi. A
// value without a case ends in the not-available message.
void TMainDialogs::Open(TMainDialog which, const QString& caption, int arg, bool multi) {
  switch (which) {
    case TMainDialog::Import:
      ShowImport(arg, multi);
      return;
    case TMainDialog::Export:
      ShowExport(arg, multi);
      return;
    case TMainDialog::ErrWizard:
      MaintenanceLink().ShowErrWizard(QString(), 0);
      return;
    case TMainDialog::Backup:
      ShowBackRestore(true);
      return;
    case TMainDialog::Restore:
      ShowBackRestore(false);
      return;
    case TMainDialog::AutoRestore:
      ShowAutoRestore();
      return;
    case TMainDialog::SvSynchro:
      ShowSvSynchro();
      return;
    case TMainDialog::SetLanCS:
      ShowSetLanCS();
      return;
    case TMainDialog::CdUpdate:
      // LAN polling is stopped before the update window is shown and resumes once the call
      // returns; keep the two calls paired around it.
      StatusLink().StopLanPoll();
      MaintenanceLink().ShowCdUpdate();
      StatusLink().StartLanPoll();
      return;
    case TMainDialog::NewVer:
      if (UpdateServiceReady(QStringLiteral("現バージョンと新バージョンの確認"))) UpdateNewVersionExe(true);
      return;
    case TMainDialog::CdMaster:
      ShowCdMaster();
      return;
    case TMainDialog::CdWizard:
      ShowCdWizard(QString());
      return;
    case TMainDialog::ErrGetKB:
      ShowErrGetKB();
      return;
    case TMainDialog::KBConv:
      ShowKBConv(KBToolsLink().CurCd());
      return;
    case TMainDialog::KBMaster:
      ShowKBMaster(ChartPageLink().Cd(), TChartStyle(arg));
      return;
    case TMainDialog::KBDel:
      ShowKBDel(KBToolsLink().CurCd());
      return;
    case TMainDialog::KBCheck:
      ShowKBCheck();
      return;
    case TMainDialog::CheckSisu:
      ShowCheckSisu(KBToolsLink().CurCd());
      return;
    case TMainDialog::FunData:
      ShowFunData(ChartPageLink().Cd());
      return;
    case TMainDialog::Master: {
      TMasterF* form = nullptr;
      ShowModalNoCS(form);
      return;
    }
    case TMainDialog::ChartOp:
      ShowChartOption(QApplication::activeWindow());
      return;
    case TMainDialog::ScrIndex:
      // A false result means the panel did not show its window, so the user gets the same message
      // as for a window without a case.
      if (!IndicatorPanelA().ShowScrSetIndex(QApplication::activeWindow())) NotAvailable(caption);
      return;
    default:
      NotAvailable(caption);
  }
}

qint64 TMainDialogs::DownloadKBFile(const QString& code) {
  try {
    // The leading :: selects the free function; without it the method would be looking up its own
    // name.
    return ::DownloadKBFile(code, UpdateServiceUrl());
  } catch (const std::exception& e) {
    // A failure is reported here with the stock code and becomes a size of 0, so an exception of
    // this kind does not break off an installation that is working through several codes.
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("DownloadKBFile"), code);
    return 0;
  }
}

void TMainDialogs::RealIntervalInput(int /*target*/) {}

void TMainDialogs::RunReport(TRepChildF& report, const QString& title, int mode) {
  report.RunReport(title, mode, QString(), nullptr);
}

// ------------------------------------------------------------- the jobs

bool TMainCommands::IsMinuteView() const {
  // Needs the :: because the member hides the free function of the same name.
  return ::IsMinuteView(Host.PageNo(), Host.ThumbMinute(), Host.ActivePaneStyle() == chtFun);
}

void TMainCommands::GetWeb(int mode) { Host.Services().StartGetWeb(mode, false, false); }

void TMainCommands::FunRead(int kind) { Host.Services().StartFunRead(kind, QString(), false, false); }

// Picks the read that suits what is on screen. The minute test has to precede the plain page 0
// test, or kind 17 would never be reached. Page 0 otherwise reads with mode 3, or 4 when JPFrom is
// 2; a chtFun pane on page 1 gives kind 18, and everything else mode 6.
void TMainCommands::GetWebButton(int) {
  const int page = Host.PageNo();
  if (page == 0 && Host.ThumbMinute())
    FunRead(17);
  else if (page == 1 && Host.ActivePaneStyle() == chtFun)
    FunRead(18);
  else if (page == 0)
    GetWeb(JPFrom == 2 ? 4 : 3);
  else
    GetWeb(6);
}

// Unlike FunRead, this passes the current stock code and sets the last flag.
void TMainCommands::GetReal(int kind) { Host.Services().StartFunRead(kind, Host.CurCd(), false, true); }

void TMainCommands::GetRealButton(int) { GetReal(Host.PageNo() == 0 ? 3 : 6); }

void TMainCommands::GetWebScr(int mode) {
  // Must be worked out before mode is raised below. Mode 3 gives screening kind 3; if JPFrom is 2
  // the read then runs with mode 4, which would map to kind 6 if tested afterwards.
  const int scrKind = mode == 0 ? 2 : mode == 3 ? 3 : 6;
  // The daily archive is the source of the Japanese prices then.
  if (JPFrom == 2 && (mode == 0 || mode == 3)) ++mode;
  bool ended = false;
  {
    // The screening follows here, not through the read's own AfterWeb.
    QScopedValueRollback<bool> afterWeb(AfterWeb, false);
    ended = Host.Services().StartGetWeb(mode, false, true);
  }
  // Runs after AfterWeb has its old value back, and only if the read reported its end and no job
  // was cancelled, so prices from a broken-off read are not screened.
  if (ended && !JobCancelled) Host.Services().StartScreening(scrKind, Host.CurCd(), true);
}

void TMainCommands::GetRealScr(int kind) { Host.Services().StartFunRead(kind, Host.CurCd(), true, true); }

void TMainCommands::Scr(int kind) {
  // The columns are applied before either kind of screening starts. Kind 6 then goes to the chart
  // panes and does not use the screening service.
  Host.ApplyColumns();
  if (kind == 6)
    Host.ScreenChartPanes();
  else
    Host.Services().StartScreening(kind, Host.CurCd(), false);
}

void TMainCommands::ScrButton(int) { Scr(Host.PageNo() == 0 ? 3 : 6); }

void TMainCommands::ScrSetIndex(int) {
  Host.Dialogs().Open(TMainDialog::ScrIndex, Caption);
  // Called whether or not the window could be shown.
  Host.ReDspChartPage();
}

// ------------------------------------------------------ price installation

QString TMainCommands::KBDownAsk(bool thumbnails) {
  return QStringLiteral(
             "「%1」の株価をインストールします\r\n\r\n"
             "現在の株価データ(日足・週足・月足)を削除し、新規インストールします\r\n"
             "※株価インストール後、引き続き本日迄の株価読込を実行します\r\n\r\n"
             "株価インストールしますか？")
      .arg(thumbnails ? QStringLiteral("サムネイル") : QStringLiteral("チャート"));
}

QString TMainCommands::KBDownDone(int count, qint64 bytes) {
  // The count fills %1 first, then the size fills %2 with thousands separators, so 1234567 bytes
  // reads 1,234,567.
  return QStringLiteral("株価インストールを終了しました\r\n\r\n読込銘柄数：%1　　サイズ：%2 byte")
      .arg(count)
      .arg(FormatFloat(QStringLiteral(",0"), double(bytes)));
}

// Installs price files for all thumbnail codes when target is 0, otherwise for the chart's single
// code. The order is checks, question, installation under the job gate, follow-up price read, then
// the result message.
void TMainCommands::KBDown(int target) {
  const bool thumbs = target == 0;
  const QStringList codes = thumbs ? Host.ThumbCodes() : QStringList{Host.ChartCd()};
  // With no code to install the command ends without a message.
  if (codes.isEmpty() || codes.front().isEmpty()) return;
  if (!UpdateServiceAvailable()) {
    Host.Inform(UpdateServiceMissingMsg(QStringLiteral("株価インストール")));
    return;
  }
  // The installation rewrites price files: never beside a running job.
  if (JobGateBusy(QStringLiteral("株価インストール"), true)) return;
  // Asked last, so the user is not made to confirm an installation that the service or a running
  // job would prevent.
  if (!Host.Ask(KBDownAsk(thumbs), true)) return;
  // Declared outside the block so that the result outlives it and the closing message appears
  // after the busy cursor is gone.
  TKBInstallResult r;
  {
    // A local guard, so the cursor is reset even when an exception leaves the block.
    struct TCursor {
      TMainCommandHost& H;
      explicit TCursor(TMainCommandHost& h) : H(h) { H.SetBusyCursor(true); }
      ~TCursor() { H.SetBusyCursor(false); }
    } cursor(Host);
    Host.SetStatus(QStringLiteral("*** 株価インストール中です ***"));
    if (thumbs) Host.ProgressStart(int(codes.size()) - 1);
    TMainDialogs& dialogs = Host.Dialogs();
    {
      // Held for the installation alone. The inner block releases it before StartGetWeb below,
      // which starts a job of its own.
      const TJobGate gate;
      // The callbacks supply the path of the daily file, the download and the progress step. They
      // capture locals by reference, so they must not be kept beyond this call.
      r = InstallKBFiles(
          codes, [](const QString& code) { return GetKabukaFileName(code, chtDay); },
          [&dialogs](const QString& code) { return dialogs.DownloadKBFile(code); },
          [this, thumbs] {
            if (thumbs) Host.ProgressStep();
          });
    }
    if (thumbs) {
      Host.ProgressHide();
      // The follow-up read is started only if at least one code was installed.
      if (r.Count > 0) Host.Services().StartGetWeb(3, true, true);
    } else if (r.Count > 0) {
      // The file installed is the daily one, so the week and month data of the chart's code are
      // rebuilt before the newer prices are read.
      Host.RebuildWeekMonth(codes.front());
      Host.Services().StartGetWeb(6, true, true);
    }
    Host.SetStatus(QString());
  }
  QString text = KBDownDone(r.Count, r.Bytes);
  // Codes left out are listed by name, since the count alone would not show which stocks still
  // have their old prices.
  if (!r.Skipped.isEmpty())
    text += QStringLiteral("\r\n\r\n株価データを退避できなかったため、インストールしなかった銘柄：%1")
                .arg(r.Skipped.join(QStringLiteral("、")));
  Host.Inform(text);
}

// ------------------------------------------------- automatic update

void TMainCommands::ThumbInterval(int index) { Host.SetThumbInterval(index); }

void TMainCommands::ChartInterval(int index) { Host.SetChartInterval(index); }

void TMainCommands::ThumbIntervalSet(int) {
  Host.SetThumbInterval(0);
  Host.Dialogs().RealIntervalInput(50);
}

void TMainCommands::ChartIntervalSet(int) {
  Host.SetChartInterval(0);
  Host.Dialogs().RealIntervalInput(51);
}

// The conditional yields the variable itself, so Checked is stored in ThumRealScr for 0 and in
// ChartRealScr for any other value.
void TMainCommands::RealScr(int which) { (which == 0 ? ThumRealScr : ChartRealScr) = Checked; }

// ------------------------------------------------------ saving and LAN

void TMainCommands::Save(int) { Host.SaveAll(); }

void TMainCommands::SaveToLAN(int) {
  // Does the same SaveAll as Save, but with the timers off until it returns.
  TTimersOff off(Host);
  Host.SaveAll();
}

void TMainCommands::LoadFromLAN(int) {
  TTimersOff off(Host);
  Host.LoadAll();
}

// ------------------------------------------------------------- windows

void TMainCommands::OpenDialog(int which) { Host.Dialogs().Open(TMainDialog(which), Caption); }

void TMainCommands::Import(int) {
  TTimersOff off(Host);
  // Passes 1 in a minute view and 2 otherwise; several stocks are offered only on page 0.
  Host.Dialogs().Open(TMainDialog::Import, Caption, IsMinuteView() ? 1 : 2, Host.PageNo() == 0);
}

void TMainCommands::Export(int) {
  TTimersOff off(Host);
  const int page = Host.PageNo();
  // Here multi is true on every page except 1 and 2, which is wider than the page 0 rule for
  // import.
  Host.Dialogs().Open(TMainDialog::Export, Caption, IsMinuteView() ? 1 : 2, page != 1 && page != 2);
}

void TMainCommands::KBMaster(int) {
  TTimersOff off(Host);
  const TChartStyle style = Host.ActivePaneStyle();
  // The window casts this number back to a chart style, so a pane without a style is sent as
  // daily.
  Host.Dialogs().Open(TMainDialog::KBMaster, Caption, style == chtNone ? int(chtDay) : int(style));
}

void TMainCommands::Print(int mode) { Host.PrintPage(mode); }

// The result is dropped: with no text field in focus the command does nothing.
void TMainCommands::EditCmd(int command) { RunEditCommand(TEditCommand(command)); }

// ------------------------------------------ stocks without prices

void TMainCommands::NoDataDust(int) {
  // Asked before the timers are stopped, so a refusal leaves everything untouched.
  if (!Host.Ask(QStringLiteral("「株価データなし銘柄」をごみ箱へ移動します\r\n\r\nよろしいですか？"), false)) return;
  TTimersOff off(Host);
  TClientDataSet* cds = Host.CdsCd();
  if (!cds || !cds->Active()) return;
  int total = 0;
  int moved = 0;
  // The fields are looked up once and follow the dataset's cursor, so each pass of the loop reads
  // the current row.
  TField* cd = cds->FieldByName(CdFieldName(TCdField::Cd));
  TField* up = cds->FieldByName(CdFieldName(TCdField::Up));
  TField* ed = cds->FieldByName(CdFieldName(TCdField::Ed));
  TField* dust = cds->FieldByName(CdFieldName(TCdField::Dust));
  for (cds->First(); !cds->Eof(); cds->Next()) {
    // The control row holds no stock.
    if (cd->AsString() == QStringLiteral("0000")) continue;
    // A row counts as having no prices only if both the Up date and the Ed value are zero; either
    // one being set keeps the stock where it is.
    if (up->AsDateTime() != 0 || ed->AsCurrency() != Currency(0)) continue;
    ++total;
    // Rows already flagged are counted but not written again. With 5 matching stocks of which 2
    // carry the flag, moved ends at 3 and total at 5.
    if (dust->AsString() != QStringLiteral("1")) {
      // The dataset accepts a field change only between Edit and Post.
      cds->Edit();
      dust->SetAsString(QStringLiteral("1"));
      cds->Post();
      ++moved;
    }
  }
  // Saved once after the loop, not per row, and also when no row was changed.
  Host.SaveCdsCd();
  Host.Inform(QStringLiteral("今回%1銘柄、ごみ箱へ移動しました\r\nごみ箱は%2銘柄になりました")
                  .arg(FormatFloat(QStringLiteral("[ ,0 ]"), moved))
                  .arg(FormatFloat(QStringLiteral("[ ,0 ]"), total)));
}

// ------------------------------------------------------------ edit actions

bool RunEditCommand(TEditCommand command) {
  QWidget* focus = QApplication::focusWidget();
  // An editable combo box is handled through its inner line edit. One that is not editable has
  // none, so focus becomes null, every cast below fails and the result is false.
  if (auto* combo = qobject_cast<QComboBox*>(focus)) focus = combo->lineEdit();
  if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
    switch (command) {
      case TEditCommand::Cut:
        edit->cut();
        break;
      case TEditCommand::Copy:
        edit->copy();
        break;
      case TEditCommand::Paste:
        edit->paste();
        break;
      case TEditCommand::Undo:
        edit->undo();
        break;
    }
    // True means a text field took the command, even if it had nothing to do, such as an undo with
    // no history.
    return true;
  }
  // A generic lambda, because QTextEdit and QPlainTextEdit offer the same four calls but share no
  // base class that declares them.
  auto run = [command](auto* text) {
    switch (command) {
      case TEditCommand::Cut:
        text->cut();
        break;
      case TEditCommand::Copy:
        text->copy();
        break;
      case TEditCommand::Paste:
        text->paste();
        break;
      case TEditCommand::Undo:
        text->undo();
        break;
    }
    return true;
  };
  if (auto* text = qobject_cast<QTextEdit*>(focus)) return run(text);
  if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) return run(text);
  // Reached when nothing has the focus or the focused widget is not a text field.
  return false;
}
