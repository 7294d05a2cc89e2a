/*
 * Builds the price import window and runs its ways of taking prices in: picked CSV files,
 * clipboard text saved as such a file, the broker's sheet and the daily archive. SetStyle switches
 * the window between minute and day bars, and Style then steers the options, the file targets and
 * the broker request. The imports run on the window's own thread and keep processing events; the
 * archive's network calls move to a worker through RunBeside. ReadingBroker and a visible
 * btnCancel mark a running read for UpdateIdle and done(), so each read clears its mark before it
 * calls accept(). JobCancelled carries the wish to stop.
 */
#include "maintenanceui/ImportF.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/files/Http.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClock.h"
#include "datastore/market/RssReal.h"
#include "datastore/market/Sessions.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "download/WebDm.h"
#include "download/broker/BrokerCommands.h"
#include "maintenance/PriceImport.h"
#include "maintenance/PriceSourceImport.h"
#include "platform/TextCodec.h"
#include "widgetbase/KelvoLib.h"

namespace {

QString ImportGrouped(qint64 n) { return FormatFloat(QStringLiteral(",0"), static_cast<double>(n)); }
QString ImportYmd(int day) { return FormatDateTime(QStringLiteral("yyyy/mm/dd"), day); }

// Runs Work beside the event loop, so the window stays live (and its cancel
// button heard) while a transfer waits on the network.
template <class TWork>
void RunBeside(TWork work) {
  // The worker uses this flag and the caller's captured locals by reference, which holds because
  // the function does not return before join().
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // An exception must not leave the thread function, as that would end the program. It is
    // dropped here, so the caller sees failure only as a result variable that kept its starting
    // value, such as day = 0 or status = 0.
    try {
      work();
    } catch (...) {
    }
    // Set after the catch, so a throwing work still ends the wait loop below.
    done = true;
  });
  // Each turn handles events for up to 10 ms and then sleeps 5 ms, so waiting neither freezes the
  // window nor loads a processor core. Clicks are delivered in here, so handlers can run nested
  // inside the caller.
  while (!done.load()) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  worker.join();
}

// The order matters: combo indexes 0 to 8 are the minute kinds stored in PortMsAsiShu, and index 9
// is the day bar. SetStyle and the combo's handler both rely on this split.
const char* const MsAsiCaps[] = {"１分足", "２分足", "３分足", "４分足", "５分足",
                                 "１０分足", "１５分足", "３０分足", "１時間足", "日足"};

}  // namespace

TImportF::TImportF(QWidget* parent) : TPortF(parent) {
  setObjectName(QStringLiteral("ImportF"));
  // SetStyle accepts bar kinds 1 and 2 only, so the other two choices of the base window are
  // hidden.
  rdoStyle[2]->setVisible(false);
  rdoStyle[3]->setVisible(false);

  chkConv4 = new QCheckBox(QStringLiteral("株価４値を変換　×"), this);
  chkConv4->setObjectName(QStringLiteral("chkConv4"));
  chkConv4->setChecked(PortBConv4);
  // The switch and its factor live in globals, so they outlast this window. The clicked signal
  // comes from the user alone; setChecked above does not fire it.
  connect(chkConv4, &QCheckBox::clicked, this, [](bool on) { PortBConv4 = on; });
  PortConv4E = new QSpinBox(this);
  PortConv4E->setObjectName(QStringLiteral("PortConv4E"));
  PortConv4E->setRange(0, 999999999);
  PortConv4E->setGroupSeparatorShown(true);
  PortConv4E->setValue(PortConv4);
  connect(PortConv4E, &QSpinBox::editingFinished, this, [this] { PortConv4 = PortConv4E->value(); });
  OptionRow->addWidget(chkConv4);
  OptionRow->addWidget(PortConv4E);
  OptionRow->addWidget(new QLabel(QStringLiteral("倍"), this));
  chkShowKabuka = new QCheckBox(QStringLiteral("チャートをインポート・データで更新する"), this);
  chkShowKabuka->setObjectName(QStringLiteral("chkShowKabuka"));
  chkShowKabuka->setChecked(true);
  OptionRow->addWidget(chkShowKabuka);

  // The daily archive.
  pnlMujin = new QGroupBox(QStringLiteral("無尽蔵"), this);
  pnlMujin->setObjectName(QStringLiteral("pnlMujin"));
  auto* mujin = new QHBoxLayout(pnlMujin);
  mujin->addWidget(new QLabel(QStringLiteral("ありがとう！　(国内銘柄)"), pnlMujin));
  // A starting value for both pickers, which ProbeArchive replaces once it finds a day in the
  // archive.
  const QDate prev = DateToQDate(PrevWeekday(1, Today()));
  dtpFrom = new QDateEdit(prev, pnlMujin);
  dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
  dtpFrom->setCalendarPopup(true);
  dtpTo = new QDateEdit(prev, pnlMujin);
  dtpTo->setObjectName(QStringLiteral("dtpTo"));
  dtpTo->setCalendarPopup(true);
  // The program's own date form, and a Japanese calendar in the pop-up.
  for (QDateEdit* d : {dtpFrom, dtpTo}) {
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    d->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The pop-up is a window of its own and takes no locale from its edit.
    if (QCalendarWidget* c = d->calendarWidget()) c->setLocale(d->locale());
  }
  mujin->addWidget(dtpFrom);
  mujin->addWidget(new QLabel(QStringLiteral("～"), pnlMujin));
  mujin->addWidget(dtpTo);
  btnMujin = new QPushButton(QStringLiteral("無尽蔵読込"), pnlMujin);
  btnMujin->setObjectName(QStringLiteral("btnMujin"));
  connect(btnMujin, &QPushButton::clicked, this, [this] { btnMujinClick(); });
  mujin->addWidget(btnMujin);
  lstMujin = new QListWidget(pnlMujin);
  lstMujin->setObjectName(QStringLiteral("lstMujin"));
  lstMujin->setMaximumHeight(70);
  mujin->addWidget(lstMujin, 1);
  ExtraBox->addWidget(pnlMujin);

  // The broker tool, only when its option is on.
  pnlMsRss = new QGroupBox(QStringLiteral("楽天ＲＳＳ２"), this);
  pnlMsRss->setObjectName(QStringLiteral("pnlMsRss"));
  auto* rss = new QHBoxLayout(pnlMsRss);
  cmbMsAsiShu = new QComboBox(pnlMsRss);
  cmbMsAsiShu->setObjectName(QStringLiteral("cmbMsAsiShu"));
  for (const char* c : MsAsiCaps) cmbMsAsiShu->addItem(QString::fromUtf8(c));
  // The activated signal fires for a user's choice but not for setCurrentIndex, so SetStyle can
  // set the combo without coming back here. Index 9 leaves PortMsAsiShu alone, and the last minute
  // kind is still there when the user returns to minute bars.
  connect(cmbMsAsiShu, &QComboBox::activated, this, [this](int i) {
    if (i <= 8) PortMsAsiShu = i;
    const int kind = i <= 8 ? 1 : 2;
    SetStyle(kind);
  });
  rss->addWidget(cmbMsAsiShu);
  MsKikanE = new QSpinBox(pnlMsRss);
  MsKikanE->setObjectName(QStringLiteral("MsKikanE"));
  MsKikanE->setRange(1, 3000);
  MsKikanE->setValue(5);
  // Calling SetStyle with the unchanged Style keeps the typed number, because LastStyle is equal,
  // and only works out StartDay and the shown range again.
  connect(MsKikanE, &QSpinBox::editingFinished, this, [this] {
    SetStyle(Style);
    MsKikanE->setFocus();
  });
  rss->addWidget(MsKikanE);
  RakutenL = new QLabel(pnlMsRss);
  RakutenL->setObjectName(QStringLiteral("RakutenL"));
  rss->addWidget(RakutenL);
  MsHaniL = new QLabel(QStringLiteral("自： 　　　　　　　　\n至： 　　　　　　　　"), pnlMsRss);
  MsHaniL->setObjectName(QStringLiteral("MsHaniL"));
  rss->addWidget(MsHaniL);
  btnMsRss = new QPushButton(pnlMsRss);
  btnMsRss->setObjectName(QStringLiteral("btnMsRss"));
  if (!BrokerAvailable()) btnMsRss->setToolTip(BrokerMissingMsg);
  connect(btnMsRss, &QPushButton::clicked, this, [this] { btnMsRssClick(); });
  rss->addWidget(btnMsRss, 1);
  pnlMsRss->setVisible(RakutenKyoka);
  ExtraBox->addWidget(pnlMsRss);

  btnPaste = new QPushButton(this);
  btnPaste->setObjectName(QStringLiteral("btnPaste"));
  btnPaste->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  btnPaste->setToolTip(QStringLiteral("クリップボードのテキストをＣＳＶファイルとして保存"));
  connect(btnPaste, &QPushButton::clicked, this, [this] { btnPasteClick(); });
  CountL = new QLabel(this);
  CountL->setObjectName(QStringLiteral("CountL"));
  btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setVisible(false);
  // The handler only raises the flag; the running read notices it at its next check and ends by
  // itself. The repaint shows the greyed button at once, without waiting for the next round of
  // events.
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    JobCancelled = true;
    btnCancel->setEnabled(false);
    btnCancel->repaint();
  });
  ButtonRow->insertWidget(0, btnPaste);
  ButtonRow->insertWidget(1, CountL);
  ButtonRow->addWidget(btnCancel);
  btnDo->setText(QStringLiteral("インポート"));

  // The default network calls get the address of JobCancelled, so the flag set by the cancel
  // button is within reach of a transfer on the worker thread.
  Fetch = [](const QString& url, QByteArray* body) { return HttpRequest(url, {}, body, &JobCancelled); };
  UrlInfo = [](const QString& url, TUrlFileInfo& info) { return GetUrlFileInfo(url, info, &JobCancelled); };
  // Only an explicit Ignore lets the import go on; Cancel is the default button.
  AskAbnormal = [](const QString& text) {
    return ShowMsgDlg(text, mtWarning, {mbCancel, mbIgnore}, mbCancel) == mrIgnore;
  };

  // Noted before this window sends any broker command, so done() can tell a broker tool that was
  // already open from one started here.
  BrokerWasRunning = BrokerBridge().FindWindowByTitle(Ms2Title) != 0;
  rdoFileFree->setChecked(true);
  SetStyle(2);
  // With no tool code the choice of file naming is fixed: btnDoClick would otherwise fall back on
  // GetToolCd() and could end up with an empty code.
  if (GetToolCd().isEmpty()) {
    rdoFileCd->setChecked(true);
    rdoFileCd->setEnabled(false);
    rdoFileFree->setEnabled(false);
  }
}

TImportF::~TImportF() = default;

// Any value but 1 counts as day bars. The base call comes first because everything below reads the
// Style it leaves behind. The method also serves as a refresh: called with the same Style it keeps
// the period and recomputes the dates.
void TImportF::SetStyle(int S) {
  TPortF::SetStyle(S == 1 ? 1 : 2);
  const bool minute = Style == 1;
  setWindowTitle(minute ? QStringLiteral("　分足インポート") : QStringLiteral("　日足インポート"));
  MsgL->setText(minute ? QStringLiteral("分足インポート　[◎コードCSV]：異なる銘柄の複数ファイルを同時に読込可能です")
                       : QStringLiteral("日足インポート　[◎コードCSV]：異なる銘柄の複数ファイルを同時に読込可能です"));
  // The broker panel follows the bar kind.
  if (minute) {
    RakutenL->setText(QStringLiteral("日　(１～５日) Max:3,000本"));
    // Values above 8 are no minute kind and become 4, the 5-minute bar; the clamp then lifts
    // negative ones to 0.
    if (PortMsAsiShu > 8) PortMsAsiShu = 4;
    cmbMsAsiShu->setCurrentIndex(std::clamp(PortMsAsiShu, 0, 8));
    // A change of bar kind resets the period to that kind's default. LastStyle starts at 0, so the
    // first call counts as a change too.
    if (MsKikanE->value() == 0 || Style != LastStyle) MsKikanE->setValue(5);
    btnMsRss->setText(QStringLiteral("楽天ＲＳＳ２読込\n分足作成"));
  } else {
    cmbMsAsiShu->setCurrentIndex(9);
    if (MsKikanE->value() == 0 || Style != LastStyle) MsKikanE->setValue(IsFutures ? 60 : 150);
    RakutenL->setText(QStringLiteral("日　(１～３,０００日)　先物は限月内"));
    btnMsRss->setText(QStringLiteral("楽天ＲＳＳ２読込\n日・週・月足作成"));
  }
  const int today = static_cast<int>(std::floor(Today()));
  // Today is itself one of the days: a period of 5 starts at today - 4. These are calendar days,
  // so weekends count. ExcelToFile hands StartDay on when it turns the sheet into bars.
  StartDay = today - MsKikanE->value() + 1;
  MsHaniL->setText(QStringLiteral("自： %1\n至： %2").arg(ImportYmd(StartDay), ImportYmd(today)));
  // Blue marks a planned range; ExcelToFile clears the colour when it shows the range really read.
  MsHaniL->setStyleSheet(QStringLiteral("color: blue;"));
  LastStyle = Style;
}

void TImportF::UpdateIdle() {
  TPortF::UpdateIdle();
  // Set after the base call so that this rule has the last word. It keeps the import button off
  // during a broker or archive read even if files are selected.
  btnDo->setEnabled(!SelectedFiles().isEmpty() && !ReadingBroker && !btnCancel->isVisible());
}

void TImportF::FileSelected(const QString& File) {
  TPortF::FileSelected(File);
  // completeBaseName cuts at the last dot only, so "7203.T.csv" gives the code "7203.T". Minute
  // bars do not set the code here; btnDoClick works it out per file.
  if (Style == 2 && CodeNameMode()) SetCode(QFileInfo(File).completeBaseName());
}

void TImportF::showEvent(QShowEvent* event) {
  TPortF::showEvent(event);
  // The zero timer puts the probe off until control is back in the event loop, since the probe
  // waits on the network and would hold up this event. FirstActivate limits it to the first
  // showing.
  if (FirstActivate && pnlMujin->isVisible()) QTimer::singleShot(0, this, [this] { ProbeArchive(); });
  FirstActivate = false;
}

void TImportF::done(int r) {
  // An archive or broker read in progress is stopped, not left behind.
  if (btnCancel->isVisible() || ReadingBroker) {
    // The close request is turned into a cancel and the window stays open, because the running
    // handler still uses its widgets. During a broker read btnCancel is not shown, so closing the
    // window is the way to stop it.
    JobCancelled = true;
    return;
  }
  // Only a broker tool that was not running when this window opened is sent its closing commands.
  // Each command goes out only if its target, the Excel book or the tool's window, is found.
  if (!BrokerWasRunning && RakutenKyoka) {
    if (BrokerBridge().ExcelOpen(TExcelKind::Rss)) Ms2Command(3, QString(), QString(), 0, false);
    if (BrokerBridge().FindWindowByTitle(Ms2Title) != 0) Ms2Command(1, QString(), QString(), 0, false);
  }
  TPortF::done(r);
}

void TImportF::btnDoClick() {
  // Refuses to start while another job runs. The gate itself is taken later, file by file, around
  // the writing.
  if (JobGateBusy(QStringLiteral("株価インポート"), true)) return;
  btnDo->setEnabled(false);
  int files = 0, rows = 0;
  QString lastFile, lastCode;
  Abort = false;
  bool asked = false;
  {
    TWaitCursor wait;
    QStringList selected = SelectedFiles();
    const int count = static_cast<int>(selected.size());
    const bool several = count > 1;
    Progress->SetStepItMode(stpPercent);
    Progress->Setup(several ? 2 * count + 1 : 100 + static_cast<int>(Lines.size()), 0, 1, several ? 1 : 0, true);
    for (int pass = 0; pass < count; ++pass) {
      const QString file = selected.value(pass);
      if (file.isEmpty()) break;
      if (pass == 0) PortFile = file;
      lastFile = file;
      // A file that cannot be read is skipped and the next one is tried.
      if (!TestRead(file)) continue;
      // In code-name mode the file name is the code, in capitals. Otherwise the file goes to Cd,
      // or to the tool code when Cd is empty.
      QString code = CodeNameMode() ? QFileInfo(file).completeBaseName().toUpper() : (Cd.isEmpty() ? GetToolCd() : Cd);
      SetCode(code);
      // An unknown code costs only this file; the loop goes on with the rest.
      if (code.isEmpty() || !FindCd_(code)) {
        ShowMsgDlg(QStringLiteral("「コード：%1」は銘柄にありません\n\n銘柄を新規追加して実行してください").arg(code),
                   mtInformation, {mbYes}, mbYes);
        continue;
      }
      const int mode = GetOldDataMode();
      // The question about deleting all old prices names the number of selected files and is asked
      // once, so one answer covers the whole run. Any answer but yes stops before the first file
      // is written.
      if (mode == 1 && !asked) {
        asked = true;
        if (!AskYesNoDefNo(QStringLiteral("選択した[ %1 ]銘柄の「全株価データ」を削除します\n\n※直接復活できません\nよろしいですか？")
                               .arg(count),
                           this))
          Abort = true;
      }
      if (Abort) break;
      TImportOptions o;
      o.Style = Style;
      o.Columns = Columns();
      o.TitleLines = cmbPortTtlGyo->currentIndex();
      o.DateFormat = DateFormat();
      o.HasSession = HasSession;
      // These three switches work for day bars only; a ticked box is ignored for minute bars.
      o.Uz = chkUz->isChecked() && Style == 2;
      o.Kz = chkKz->isChecked() && Style == 2;
      o.Txt = chkTxt->isChecked() && Style == 2;
      o.Conv4 = chkConv4->isChecked();
      o.Conv4Factor = PortConv4E->value();
      o.OldDataMode = Style == 1 ? mode : std::min(mode, 1);
      TImportHooks h;
      h.Abnormal = AskAbnormal;
      // Line progress moves the bar only for a single file, since with several the bar counts
      // files. Events are processed in both cases to keep the window drawn.
      h.Progress = [this, several](int n) {
        if (!several) Progress->SetPositionText(100 + n);
        QApplication::processEvents();
      };
      if (several)
        Progress->StepItText();
      else
        Progress->SetPositionText(100);
      TImportFileResult r;
      {
        // The gate covers just the writing and is released at the end of this block, before an
        // error box can sit waiting for the user.
        const TJobGate gate;
        if (WebDmF) r = ImportPriceLines(*WebDmF, code, file, Lines, o, h);
      }
      rows += r.Rows;
      lastCode = code;
      if (!r.Error.isEmpty()) {
        ErrorMsg(QStringLiteral("%1\n\n元の株価データに復元しました").arg(r.Error), this);
        ReportError(this, r.Error, QStringLiteral("TImportF.btnDoClick"), code);
      }
      // Aborted ends the whole run and suppresses the closing message, whereas an error alone lets
      // the next file be tried.
      if (r.Aborted) {
        Abort = true;
        break;
      }
      if (r.Done) ++files;
      if (several) Progress->StepItText();
      CountL->setText(QStringLiteral("銘柄 [ %1 ]件、インポート成功").arg(files));
      // Day bars outside code-name mode all go to one stock, so only the first file is taken.
      // Minute bars may come in several files for the same stock, and the loop continues.
      if (!CodeNameMode() && Style == 2) break;
    }
    ShowFolder(QFileInfo(PortFile).absolutePath(), PortFile);
    if (chkShowKabuka->isChecked() && rows > 0 && !lastCode.isEmpty()) {
      // A chart showing the stock reads its new bars again; a redisplay alone
      // would keep the bars it loaded before.
      TChartPageLink& chart = ChartPageLink();
      if (chart.Cd().compare(lastCode, Qt::CaseInsensitive) == 0)
        chart.LoadCd(lastCode);
      else
        chart.ReDsp(true);
    }
    Progress->setVisible(false);
    if (files > 0 && LibDmF) LibDmF->Dirty = true;
  }
  if (!Abort && !lastFile.isEmpty()) {
    const QString countText = Style == 1 ? QStringLiteral("ファイル[ %1 ]件、") : QStringLiteral("銘柄[ %1 ]件、");
    // Each part fills its own %1 before the parts are joined. The last part gets both values in
    // one arg() call, so a file name that contains "%1" is not replaced itself.
    ShowMsgDlg(QStringLiteral("　　　お待たせしました (^o^)\n\n") + countText.arg(ImportGrouped(files)) +
                   QStringLiteral("[ %1 ]行を\n\n[ %2 ]からインポートしました").arg(ImportGrouped(rows), lastFile),
               mtInformation, {mbYes}, mbYes);
  }
  btnDo->setEnabled(true);
  TPortF::btnDoClick();
}

void TImportF::btnPasteClick() {
  QClipboard* clip = QApplication::clipboard();
  const QString text = clip->text();
  const QStringList lines = ClipboardImportLines(text);
  if (!lines.isEmpty()) {
    // PortFile may hold a folder or a file. When it is empty, absolutePath() would give the
    // current directory, which is why the next line puts the data folder in its place.
    QString folder = QFileInfo(PortFile).isDir() ? PortFile : QFileInfo(PortFile).absolutePath();
    if (PortFile.isEmpty()) folder = GetExtDataDir();
    const QString name = ClipboardImportName(folder, lines.first(), Now());
    bool write = true;
    if (QFileInfo::exists(name))
      write = AskYesNo(QStringLiteral("同名ファイル「%1」があります\n\n上書きしますか？").arg(name), this);
    if (write) {
      // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed
      // write leaves an existing file of that name as it was.
      QSaveFile out(name);
      QByteArray bytes;
      // Every line is stored in Shift-JIS and ends with CR LF, the last one too.
      for (const QString& l : lines) bytes += ToSjis(l) + "\r\n";
      if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit()) {
        PortFile = name;
        FNameE->setText(name);
        ShowFolder(QFileInfo(name).absolutePath(), name);
        TestRead(name);
      } else {
        ReportError(this, out.errorString(), QStringLiteral("TImportF.btnPasteClick"), name);
      }
    }
  }
  clip->clear();
}

void TImportF::SetEnable(bool Enabled) {
  // Override cursors are stacked, so each SetEnable(false) needs exactly one SetEnable(true) after
  // it, or the wait cursor stays.
  if (Enabled)
    QApplication::restoreOverrideCursor();
  else
    QApplication::setOverrideCursor(Qt::WaitCursor);
  cmbCd->setEnabled(Enabled);
  pnlMsRss->setEnabled(Enabled);
  btnDo->setEnabled(Enabled);
  btnClose->setEnabled(Enabled);
}

void TImportF::btnMsRssClick() {
  if (!BrokerReady(this)) return;
  if (JobGateBusy(QStringLiteral("楽天ＲＳＳ２読込"), true)) return;
  // A flag left over from an earlier cancel would stop the loop below before its first stock.
  JobCancelled = false;
  ReadingBroker = true;
  SetEnable(false);
  IntervalCode = Style == 1 ? RssBarKindText(PortMsAsiShu) : QStringLiteral("D");
  ErrorCodes.clear();
  MsHaniL->setText(QStringLiteral("楽天ＲＳＳ２、試行中"));
  bool started = false;
  try {
    // Both commands must succeed, the second being sent only after the first. If not, started
    // stays false and ExcelToFileDlg explains the failure.
    started = Ms2Command(0, QString(), QString(), 0, false) && Ms2Command(2, QString(), QString(), 0, false);
    if (started) {
      const TCdNams list = StockChoiceLink().CdNams(Multi ? 3 : 6);
      TCdNams codes = list;
      // With an empty list the window's own stock is read, if it has one.
      if (codes.empty() && !Cd.isEmpty()) codes.push_back({Cd, QString(), 0});
      int read = 0, errors = 0;
      for (const TCdNam& c : codes) {
        if (JobCancelled.load()) break;
        QString rssCode = GetRssDspCode(c.Code);
        // A stock without a code of its own for the broker is requested under its normal code.
        if (rssCode.isEmpty()) rssCode = c.Code;
        SetCode(c.Code);
        // Always asks for 3000 bars; the chosen period is applied later through StartDay. A
        // refused stock is noted in ErrorCodes and the loop goes on.
        if (!Ms2Command(4, rssCode, IntervalCode, 3000, false)) {
          ErrorCodes += (ErrorCodes.isEmpty() ? QString() : QStringLiteral(",")) + c.Code;
          ++errors;
        } else if (ExcelToFile(c.Code)) {
          ++read;
        }
      }
      const bool cancelled = JobCancelled.load();
      if (!cancelled) StockChoiceLink().RefreshTree();
      QString msg;
      if (cancelled)
        msg = QStringLiteral("*** キャンセルしました ***");
      else if (codes.size() > 1)
        msg = QStringLiteral("[ %1 ]銘柄読込みました").arg(read);
      else if (errors == 0)
        msg = QStringLiteral("[ %1 ]読込みました").arg(CdNam);
      else
        msg = QStringLiteral("[ %1 ]読込み失敗しました").arg(CdNam);
      if (errors > 0) msg += QStringLiteral("\n\n--- エラー< %1 件 >・銘柄コード ---\n%2").arg(errors).arg(ErrorCodes);
      ShowMsgDlg(msg, mtInformation, {mbYes}, mbYes);
    }
  } catch (const std::exception& e) {
    ReportError(this, QString::fromUtf8(e.what()), QStringLiteral("TImportF.btnMsRssClick"), Cd);
  }
  if (!started) ExcelToFileDlg();
  SetEnable(true);
  ReadingBroker = false;
  // ReadingBroker must be false by now, because accept() leads to done(), which refuses to close
  // during a read.
  if (PortClose) accept();
}

// Polls the sheet until it has rows, turns them into bars from StartDay on and writes them under
// the job gate. True means that the sheet answered, not that bars were written: a failed write is
// reported here and still returns true.
bool TImportF::ExcelToFile(const QString& Code) {
  QStringList rows;
  // The sheet fills some time after the command, so it is read up to 51 times with a wait of 200
  // ms after each empty try, about 10 seconds in all.
  for (int i = 0; i < 51 && rows.isEmpty(); ++i) {
    rows = ReadBrokerSheet(BrokerBridge(), 0);
    if (rows.isEmpty()) BrokerBridge().Wait(200);
  }
  if (rows.isEmpty()) return false;
  const bool minute = Style == 1;
  const TKabukas bars = BrokerSheetBars(rows, Code, minute, StartDay);
  TGetKB summary;
  {
    const TJobGate gate;
    if (WebDmF && !BrokerBarsToFiles(*WebDmF, Code, minute, bars, summary))
      ReportError(this, summary.Fail, QStringLiteral("TImportF.ExcelToFile"), Code);
  }
  if (!minute && summary.Ret > 0) ResultsLink().AfterGetKB(summary);
  if (minute && !bars.empty()) ResultsLink().AfterGetFun(Code);
  if (!bars.empty()) {
    TDateTime first = bars.front().Dt, last = bars.front().Dt;
    // Looks at every bar for the earliest and latest time, so the range is right whatever order
    // the bars come in.
    for (const TKabuka& b : bars) first = std::min(first, b.Dt), last = std::max(last, b.Dt);
    const QString f = minute ? QStringLiteral("yyyy/mm/dd hh:nn") : QStringLiteral("yyyy/mm/dd");
    MsHaniL->setText(QStringLiteral("自： %1\n至： %2").arg(FormatDateTime(f, first), FormatDateTime(f, last)));
    MsHaniL->setStyleSheet(QString());
  }
  return true;
}

void TImportF::ExcelToFileDlg() {
  const QString msg =
      QStringLiteral("楽天ＲＳＳ２「%1」の読込に失敗しました\n\n").arg(CdNam) +
      QStringLiteral("サーバー停止中の可能性もあります(定時・臨時メンテナンスetc)\nサポート外のコードかも知れません\n\n") +
      QStringLiteral("*** 常時エラーが発生するのは、設定ミスの可能性 ***\n") +
      QStringLiteral("　　楽天ＲＳＳ２「インストール」は正常ですか？\n　　楽天ＲＳＳ２「アドイン組込」は正常ですか？\n\n") +
      QStringLiteral("※接続確認用にエクセルを表示します");
  // Excel is brought up before the modal message, so the user can see it while reading the advice.
  if (BrokerBridge().ExcelOpen(TExcelKind::Rss)) ShowExcel(TExcelKind::Rss, true);
  ShowMsgDlg(msg, mtError, {mbYes}, mbYes);
}

void TImportF::ProbeArchive() {
  TWaitCursor wait;
  const int today = static_cast<int>(std::floor(PrevWeekday(0, JapanNow())));
  int day = 0;
  const QString root = ::ArchiveUrl;
  // The worker gets copies of the address, the day and the function and touches no widget; the
  // pickers are set only after it has ended.
  const auto info = UrlInfo;
  RunBeside([&] { day = ProbeArchiveDay(root, today, info); });
  // A day of 0 means nothing was found or the probe threw, and the pickers keep their dates.
  if (day > 0) {
    dtpFrom->setDate(DateToQDate(day));
    dtpTo->setDate(DateToQDate(day));
  }
  FirstActivate = false;
}

// RunArchiveImport runs on the window's thread, so its hooks may touch widgets directly; only the
// fetch goes to a worker. While the transfer waits, events are processed and the cancel button
// works.
void TImportF::btnMujinClick() {
  if (JobGateBusy(QStringLiteral("無尽蔵の株価読込"), true)) return;
  TArchiveImportResult r;
  {
    TWaitCursor wait;
    JobCancelled = false;
    btnClose->setVisible(false);
    // A visible btnCancel is the mark that UpdateIdle and done() test for a running read.
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
    btnDo->setEnabled(false);
    lstMujin->clear();
    Progress->SetStepItMode(stpCounter);
    TArchiveImportHooks h;
    const auto fetch = Fetch;
    h.Fetch = [&fetch](const QString& url, QByteArray* body) {
      int status = 0;
      // The status stays 0 if there is no fetch function or it throws.
      RunBeside([&] { status = fetch ? fetch(url, body) : 0; });
      return status;
    };
    h.AddLine = [this](const QString& l) { lstMujin->addItem(l); };
    h.ReplaceLast = [this](const QString& l) {
      if (lstMujin->count() > 0) lstMujin->item(lstMujin->count() - 1)->setText(l);
    };
    h.Cancelled = [] { return JobCancelled.load(); };
    h.AfterGetKB = [](const TGetKB& s) { ResultsLink().AfterGetKB(s); };
    h.InMaster = InStockMaster();
    h.Progress = [this](int done, int total) {
      if (done == 1) Progress->Setup(total, 0, 1, 0, true);
      // The bar moves at every 50th stock and at the last one: a total of 120 gives 50, 100 and
      // 120.
      if (done % 50 == 0 || done == total) {
        Progress->SetPositionText(done);
        QApplication::processEvents();
      }
    };
    const int from = static_cast<int>(QDateToDate(dtpFrom->date()));
    const int to = static_cast<int>(QDateToDate(dtpTo->date()));
    try {
      const TJobGate gate;
      if (WebDmF) {
        const bool noProgress = WebDmF->NoProgress;
        WebDmF->NoProgress = true;
        r = RunArchiveImport(*WebDmF, ::ArchiveUrl, from, to, h);
        WebDmF->NoProgress = noProgress;
      }
    } catch (const std::exception& e) {
      ReportError(this, QString::fromUtf8(e.what()), QStringLiteral("TImportF.btnMujinClick"), QString());
    }
    btnClose->setVisible(true);
    // Hidden before any accept() below, since done() would take a visible cancel button for a
    // running read and keep the window open.
    btnCancel->setVisible(false);
    btnDo->setEnabled(true);
    Progress->setVisible(false);
  }
  if (r.Cancelled) {
    // Three endings: a cancel, a failed step whose name is shown while the window stays open for
    // another try, and success. After success the window stays open with a message if AfterWeb is
    // set and closes at once otherwise.
    ShowMsgDlg(QStringLiteral("「キャンセル」しました"), mtInformation, {mbYes}, mbYes);
  } else if (!r.Step.isEmpty()) {
    BeepShort(false);
    StatusL->setText(QStringLiteral("「%1」失敗しました...再度読込ボタンをクリックして！").arg(r.Step));
  } else {
    StatusL->setText(QStringLiteral("・・・「%1」件読込みました・・・").arg(r.Count));
    if (AfterWeb)
      ShowMsgDlg(QStringLiteral("無尽蔵から「%1」件読込ました").arg(ImportGrouped(r.Count)), mtInformation, {mbYes}, mbYes);
    else
      accept();
  }
  // The visibility test avoids a second accept() when the branch above has already closed the
  // window.
  if (PortClose && isVisible()) accept();
}

void ShowImport(int Style, bool Thumbs) {
  // Declared before the form, so it is destroyed after it: polling resumes only once the window is
  // gone, and also when an exception leaves the function.
  struct TRestart {
    ~TRestart() { StatusLink().StartLanPoll(); }
  } restart;
  StatusLink().StopLanPoll();
  TImportF form(QApplication::activeWindow());
  form.SetMulti(Thumbs ? 1 : 0);
  form.SetStyle(Style);
  PlaceForm(&form, 0, 0);
  ExecModal(form);
}
