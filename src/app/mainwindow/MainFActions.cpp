// The main window's action list: built from its table, updated from a
// snapshot of the window's state (on a short timer when the state changed,
// and before every menu opens), the handlers' host over the window, the
// tool-bar job buttons and the page picture.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <vector>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainFCommandHost.h"
#include "app/mainwindow/MainSnapShot.h"
#include "app/mainwindow/PagePrint.h"
#include "app/shell/HelpF.h"
#include "app/shell/HelpVideosF.h"
#include "trading/RepChild.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/Windows.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "chart/ChartA.h"
#include "chartwindow/ChartLayouts.h"
#include "chartwindow/KBChart.h"
#include "components/Dialogs.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"
#include "screeningui/ScrGrpF.h"

// ------------------------------------------------------------ the host

bool TMainF::TCommandHost::ThumbMinute() const { return ThumbStyle == chtFun; }

// A missing chart window and a window without an active chart both give chtNone, so callers can
// compare the result with chtFun without testing any pointer first.
TChartStyle TMainF::TCommandHost::ActivePaneStyle() const {
  const TKBChartF* w = Form.ChartWindow();
  return w && w->ActiveChart() ? w->ActiveStyle() : chtNone;
}

QString TMainF::TCommandHost::CurCd() const { return Form.Tree_ ? Form.Tree_->GetCurCd() : QString(); }

// The code is empty while there is no chart window; ActionState and PrintPage take it in that
// form.
QString TMainF::TCommandHost::ChartCd() const {
  const TKBChartF* w = Form.ChartWindow();
  return w ? w->Cd() : QString();
}

QStringList TMainF::TCommandHost::ThumbCodes() const {
  QStringList codes;
  for (const TCdNam& c : Form.CdNams(3)) codes << c.Code;
  return codes;
}

// The leading :: is needed here and in LoadAll: without it the name would find this method itself
// and call it without end.
bool TMainF::TCommandHost::SaveAll() { return ::SaveAll(); }

void TMainF::TCommandHost::LoadAll() { ::LoadAll(); }

void TMainF::TCommandHost::SaveCdsCd() { ::SaveCdsCd(true, false, true, true, false); }

// Null while LibDmF does not exist, so a caller has to test the result before using it.
TClientDataSet* TMainF::TCommandHost::CdsCd() { return LibDmF ? LibDmF->cdsCd : nullptr; }

// The chart window searches its visible panes itself; each pane's results
// go into the stock master row.
void TMainF::TCommandHost::ScreenChartPanes() {
  if (TKBChartF* window = Form.ChartWindow()) window->ScrCharts([](TChartA& chart) { ScreeningHost().ChartAfterScr(chart); });
}

void TMainF::TCommandHost::ReDspChartPage() { ChartPageLink().ReDsp(false); }

// The interval is set before the menu bar is redrawn, so that the redraw can already show the new
// one. SetChartInterval keeps the same order.
void TMainF::TCommandHost::SetThumbInterval(int index) {
  ThumbnailLink().SetRealInterval(index);
  Form.RedrawMenuBar();
}

void TMainF::TCommandHost::SetChartInterval(int index) {
  ChartPageLink().SetRealInterval(index);
  Form.RedrawMenuBar();
}

void TMainF::TCommandHost::SetStatus(const QString& text) { ShowStatusMsg(true, text); }

// Qt keeps override cursors on a stack, so each call with true needs one with false. Two calls on
// and one off would leave the wait cursor showing.
void TMainF::TCommandHost::SetBusyCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// One is added to the maximum and the position starts at 1, so the bar is never quite empty at the
// start. With max 10 it shows 1 of 11, and the tenth step brings it to 11 of 11.
void TMainF::TCommandHost::ProgressStart(int max) {
  InstallMax = max + 1;
  InstallPos = 1;
  Form.JobWidgets->ShowProgress(InstallMax, InstallPos, true);
}

// The position stops at InstallMax, so surplus steps leave the bar full instead of running past
// its end.
void TMainF::TCommandHost::ProgressStep() {
  InstallPos = std::min(InstallPos + 1, InstallMax);
  Form.JobWidgets->ShowProgress(InstallMax, InstallPos, true);
}

void TMainF::TCommandHost::ProgressHide() { Form.JobWidgets->ShowProgress(InstallMax, InstallPos, false); }

// Without WebDmF nothing is rebuilt and the result is false, the same answer as a rebuild that
// returns false.
bool TMainF::TCommandHost::RebuildWeekMonth(const QString& code) {
  return WebDmF && WebDmF->RebuildWeekMon(code, DekiSuitei);
}

bool TMainF::TCommandHost::Ask(const QString& text, bool defaultYes) {
  return defaultYes ? AskYesNo(text, &Form) : AskYesNoDefNo(text, &Form);
}

void TMainF::TCommandHost::Inform(const QString& text) { ShowMsg(text, mtInformation, {mbOK}); }

// ------------------------------------------------------------ creation

namespace {

// The Q&A guide and the proverb go where the start-up sends them too; the
// help menu's web pages open in the browser like the stocks' pages.
class TWindowDialogs : public TMainDialogs {
 public:
  // The work on the window comes in as callbacks, which capture the window and so must not run
  // after it is gone. Services is a function rather than a reference, so the services object is
  // looked up at each use; it has to exist by the time a dialog needs it, not yet when this object
  // is built.
  TWindowDialogs(std::function<TMainServices&()> services, std::function<void(int)> intervalInput,
                 std::function<void(const QString&)> openPage, std::function<void()> openGroups,
                 std::function<void()> snapShot, std::function<void()> treeOut, std::function<void()> options)
      : Services(std::move(services)),
        IntervalInput(std::move(intervalInput)),
        OpenPage(std::move(openPage)),
        OpenGroups(std::move(openGroups)),
        SnapShot(std::move(snapShot)),
        TreeOut(std::move(treeOut)),
        Options(std::move(options)) {}
  // The real-time interval goes into the tool bar's interval input.
  void RealIntervalInput(int target) override { IntervalInput(target); }
  // Caption, arg and multi matter only to the dialogs left to the base class; the ones handled
  // here ignore them. A new kind without a branch of its own goes to TMainDialogs::Open.
  void Open(TMainDialog which, const QString& caption, int arg, bool multi) override {
    if (which == TMainDialog::QA)
      Services().OpenQA();
    else if (which == TMainDialog::Proverb)
      Services().ShowProverb();
    else if (which == TMainDialog::HelpVer)
      OpenHelp();
    else if (which == TMainDialog::HelpVideo)
      OpenHelpVideos();
    else if (which == TMainDialog::WebHelp)
      OpenPage(QString::fromLatin1(HomePageUrl));
    else if (which == TMainDialog::WebGroup)
      OpenPage(QString::fromLatin1(SupportPageUrl));
    else if (which == TMainDialog::ScrGrp)
      OpenGroups();
    else if (which == TMainDialog::SnapShot)
      SnapShot();
    else if (which == TMainDialog::TreeOut)
      TreeOut();
    else if (which == TMainDialog::Option)
      Options();
    else
      TMainDialogs::Open(which, caption, arg, multi);
  }

 private:
  static void OpenHelp() {
    // The pointer is local and starts as null, so no form from an earlier opening is handed in.
    THelpF* form = nullptr;
    ShowModalForm(form, MainForm());
  }
  void OpenHelpVideos() {
    THelpVideosF* form = nullptr;
    // The link handler captures this object and fetches the services only when a link is opened,
    // so this object has to outlive the form's use of the handler.
    ShowModalForm(form, MainForm(), [this](const QUrl& url) { return Services().OpenUrl(url); });
  }

  std::function<TMainServices&()> Services;
  std::function<void(int)> IntervalInput;
  std::function<void(const QString&)> OpenPage;
  std::function<void()> OpenGroups;
  std::function<void()> SnapShot;
  std::function<void()> TreeOut;
  std::function<void()> Options;
};

}  // namespace

// Null brings back the built-in dialogs. Only the pointer is kept, so the caller's object must
// live until it is replaced. CreateMainActions sets Dialogs_ itself, so a replacement has to be
// set after it or it is lost.
void TMainF::SetDialogs(TMainDialogs* dialogs) { Dialogs_ = dialogs ? dialogs : BuiltInDialogs.get(); }

// The order matters: the commands take the host by reference and the actions take the commands, so
// each must exist before the next is built. The job buttons are found by object name and must
// already be there. Menus are connected near the end, and one created later would not refresh the
// actions when it opens.
void TMainF::CreateMainActions() {
  // A help-menu page opens each time it is chosen, also when the browser
  // that showed it was closed meanwhile.
  const auto openPage = [this](const QString& url) {
    Web_.Forget();
    ShowWebPage(url);
  };
  // The group dialog marks the selected stocks when two or more are
  // selected, else the stocks of the tree's list. The LAN poll would reload
  // the master under the dialog's posted changes, so it rests meanwhile.
  const auto openGroups = [this] {
    // A single selected stock counts as no selection: with one stock selected in a list of 50, all
    // 50 codes go in and the mark flag is not set. Without a tree the source stays empty.
    TGrpThumbSource source;
    if (Tree_) {
      const QStringList selected = Tree_->SelectedCodes();
      if (selected.size() >= 2)
        source = {selected, true};
      else
        for (const TCdNam& c : Tree_->TreeCdNams()) source.Codes << c.Code;
    }
    // The poll starts again only once ShowScrGrpF has returned; a way out between the two calls
    // would leave it stopped.
    StatusLink().StopLanPoll();
    ShowScrGrpF(this, source);
    StatusLink().StartLanPoll();
  };
  BuiltInDialogs = std::make_unique<TWindowDialogs>([this]() -> TMainServices& { return *Services_; },
                                                    [this](int target) { ShowIntervalInput(target, 0); }, openPage,
                                                    openGroups, [this] { RunSnapShot(*this); },
                                                    [this] { actTreeOutExecute(); }, [this] { ShowOptions(); });
  Dialogs_ = BuiltInDialogs.get();
  CommandHost = std::make_unique<TCommandHost>(*this);
  Commands_ = std::make_unique<TMainCommands>(*CommandHost);
  Actions_ = new TMainActions(this, *Commands_);

  // The job buttons: a click runs the page's command, the arrow opens the
  // button's menu.
  const struct {
    const char* Button;
    const char* Menu;
    void (TMainCommands::*Click)(int);
  } buttons[] = {{"btnGetWeb", "popGetWeb", &TMainCommands::GetWebButton},
                 {"btnGetReal", "popGetReal", &TMainCommands::GetRealButton},
                 {"btnScr", "popScr", &TMainCommands::ScrButton}};
  for (const auto& b : buttons) {
    auto* button = findChild<QToolButton*>(QLatin1String(b.Button));
    // A button that is not found is passed over, and the others are still set up.
    if (!button) continue;
    button->setMenu(Actions_->Menu(QLatin1String(b.Menu)));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // The member pointer is copied because the table is local to this method and gone by the time
    // of a click; the handler must not hold a reference to its row.
    const auto click = b.Click;
    connect(button, &QToolButton::clicked, this, [this, click] { (Commands_.get()->*click)(0); });
  }
  QClipboard* clipboard = QApplication::clipboard();
  // Whether the clipboard holds text is kept in ClipboardText, so the frequent state snapshots
  // need not ask the clipboard itself. The mime data can be null, which counts as no text.
  auto clipboardChanged = [this, clipboard] {
    const QMimeData* mime = clipboard->mimeData();
    ClipboardText = mime && mime->hasText();
  };
  // The signal reports later changes only, so the first value has to be read here.
  clipboardChanged();
  connect(clipboard, &QClipboard::dataChanged, this, clipboardChanged);
  // Every menu brings its actions up to date before it opens.
  for (QMenu* menu : findChildren<QMenu*>()) connect(menu, &QMenu::aboutToShow, this, [this] { UpdateActions(true); });
  ActionTimer = new QTimer(this);
  ActionTimer->setObjectName(QStringLiteral("tmActionUpdate"));
  // Four checks a second; a tick that finds the state unchanged ends after the comparison in
  // UpdateActions.
  ActionTimer->setInterval(250);
  connect(ActionTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
  // A screening child shows no window.
  if (!CmdLine.ScrChild()) ActionTimer->start();
}

// ------------------------------------------------------------ update

bool TMainF::IsMinuteView() const {
  return ::IsMinuteView(PageNo(), CommandHost->ThumbMinute(), CommandHost->ActivePaneStyle() == chtFun);
}

// Whatever decides how an action looks has to be in this snapshot. A value read elsewhere could
// change without making two snapshots differ, and the timer would then miss it. CommandHost is
// used without a test, so CreateMainActions must have run.
TActionState TMainF::ActionState() const {
  TActionState s;
  s.JobKindSet = JobStatus_->JobKind() != 0 || JobGateHeld();
  s.WorkerRuns = JobStatus_->JobCount() > 0;
  s.ReadDialog = DownloadLink().ReadDialogReading();
  s.Page = PageNo();
  s.LanMode = ::LanMode;
  s.JPFrom = ::JPFrom;
  s.ThumbReal = ::ThumbReal;
  s.ChartReal = ::ChartReal;
  s.ThumRealScr = ::ThumRealScr;
  s.ChartRealScr = ::ChartRealScr;
  s.ThumbMinute = CommandHost->ThumbMinute();
  s.ChartPaneMinute = CommandHost->ActivePaneStyle() == chtFun;
  s.ChartCd = CommandHost->ChartCd();
  if (Tree_) {
    const TCdNams& list = Tree_->SelList();
    s.TreeHasCodes = !list.empty();
    // Page 0 takes the first stock of the tree's list, other pages the chart's stock. The empty
    // test comes first because front() on an empty list is undefined.
    s.ToolFirstCd = s.Page == 0 ? (list.empty() ? QString() : list.front().Code) : s.ChartCd;
    s.TreeSelected = Tree_->SelectedCount();
    s.WorkGroupExists = Tree_->WorkGroups().Active();
    // The chart pages step through the tree's list from the current stock.
    if (s.Page == 1 || s.Page == 2) Tree_->UpdateCdPosFlags();
    // On pages 1 and 2 these flags have just been worked out again; on other pages they stand as
    // they were last left.
    s.ChartAtFirst = Tree_->AtFirst();
    s.ChartAtLast = Tree_->AtLast();
  }
  // The thumbnail grid's ends, as its last paging left them.
  if (TreeHost && TreeHost->ThumbPage) {
    const TThumbPager& pager = TreeHost->ThumbPage->ThumbChart->Pager();
    s.ThumbFirstPage = pager.AtFirst;
    s.ThumbLastPage = pager.AtLast;
  }
  s.ColumnGyosh = ::ColumnGyosh;
  s.TreePanelVisible = pnlLeft && pnlLeft->isVisible();
  s.FunActiv = ::FunActiv;
  // The count is made only while FunActiv is set; otherwise it is 0 without counting.
  s.FunCdsNoRss = ::FunActiv ? CountFunCdsNoRss() : 0;
  s.RakutenKyoka = ::RakutenKyoka;
  // RssAvailable is asked only when RakutenKyoka is set.
  s.BrokerActive = ::RakutenKyoka && DownloadLink().RssAvailable();

  // With no focused widget the pointer is null, each cast below gives null too, and the focus
  // fields keep their initial values.
  QWidget* focus = QApplication::focusWidget();
  QLineEdit* edit = qobject_cast<QLineEdit*>(focus);
  if (auto* combo = qobject_cast<QComboBox*>(focus)) {
    s.Focus = TEditFocus::Combo;
    // A combo box that is not editable has no line edit, so this can turn edit into null; the
    // selection and undo flags are then left alone.
    edit = combo->lineEdit();
  } else if (edit && qobject_cast<QComboBox*>(edit->parentWidget())) {
    // Here the focus is on the line edit inside a combo box. This test has to come before the
    // plain edit case, which would otherwise claim it.
    s.Focus = TEditFocus::Combo;
  } else if (edit) {
    s.Focus = TEditFocus::Edit;
  } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
    s.Focus = TEditFocus::Edit;
    s.HasSelectedText = text->textCursor().hasSelection();
    s.CanUndo = text->document()->isUndoAvailable();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
    s.Focus = TEditFocus::Edit;
    s.HasSelectedText = plain->textCursor().hasSelection();
    s.CanUndo = plain->document()->isUndoAvailable();
  } else if (qobject_cast<QAbstractItemView*>(focus)) {
    s.Focus = TEditFocus::Grid;
  }
  // Serves plain line edits and those of combo boxes alike; the two text edit classes have set
  // their flags above.
  if (edit) {
    s.HasSelectedText = edit->hasSelectedText();
    s.CanUndo = edit->isUndoAvailable();
  }
  // Outside edits, combos and grids the flag is left unset, so a clipboard change there does not
  // make the snapshot differ and causes no update.
  if (s.Focus != TEditFocus::None) s.ClipboardHasText = ClipboardText;
  return s;
}

// Does nothing until CreateMainActions has made the actions. With force the actions are set even
// if the state equals the last one.
void TMainF::UpdateActions(bool force) {
  if (!Actions_) return;
  TActionState s = ActionState();
  if (!force && LastActionState && *LastActionState == s) return;
  Actions_->Apply(actUpdate(s));
  // The state is moved only after Apply has used it. Forced updates are remembered as well, so the
  // next timer tick does not repeat them.
  LastActionState = std::make_unique<TActionState>(std::move(s));
}

// ------------------------------------------------------------ page picture

void TMainF::PrintPage(int mode) {
  // The steps depend on their order: quiet the chart panes, shrink the window if needed, grab the
  // picture, run the report, then put back the window and the panes. An early return in between
  // would leave the user's charts and window changed.
  const int page = PageNo();
  // The chart panes lose their cursor line and value display for the
  // picture and get them back afterwards.
  struct TPaneLook {
    // A borrowed pointer, used again after the report has run, so the pane must still exist then.
    TChartA* Chart;
    int HLine;
    int Dsp;
  };
  std::vector<TPaneLook> panes;
  // Null on every page but 1, which skips both the changes to the panes and their restoring.
  TKBChartF* chart = page == 1 ? ChartWindow() : nullptr;
  if (chart) {
    for (int i = 0; i < ChartPaneCount; ++i)
      if (TChartA* c = chart->MadeChart(i)) {
        // The values are read before the next two lines overwrite them. A pane that was not made
        // gives null and gets no entry.
        panes.push_back({c, c->GetValueHLine(), c->GetValueDsp()});
        c->SetValueHLine(4);
        c->SetValueDsp(0);
      }
    chart->InvalidateCharts();
    // Paints at once instead of waiting for the event loop, which does not run before the grab.
    chart->repaint();
  }
  QString title;
  if (page == 1) {
    const QString code = CommandHost->ChartCd();
    title = PrintPageTitle(page, code, GetCdNam(code));
  } else {
    title = PrintPageTitle(page, QString(), QString());
  }

  // Both are saved before any resizing. The geometry alone would not do, as a maximized window
  // must get its state back and not just its size.
  const QRect bounds = geometry();
  const Qt::WindowStates states = windowState();
  if (PrintShrinks(width(), height())) {
    // The window leaves the maximized or full-screen state first, so that the fixed size applies
    // to a normal window.
    setWindowState(Qt::WindowNoState);
    resize(1024, 768);
    repaint();
  }
  // The client area, without the tool panel on pages 0 and 1 and without
  // the status bar when it is shown, and 3 pixels more at the bottom.
  QWidget* central = centralWidget();
  QRect area = central->geometry();
  if (page != 0 && page != 1)
    if (auto* tools = findChild<QToolBar*>(QStringLiteral("tlbMain")); tools && tools->isVisible())
      area.setTop(tools->geometry().top());
  // The extra pixels stop at the window's edge. In a window 768 high, whose last row is 767, a
  // bottom of 740 becomes 743 while 766 becomes 767.
  area.setBottom(std::min(area.bottom() + 3, rect().bottom()));
  // The this-> is required: the new variable has the same name and already hides the method in its
  // own initializer.
  const QImage grab = this->grab(area).toImage();
  TRepChildF report;
  report.SetPicture(PrintPicture(grab, ::PrnPixel));
  report.SetFooter(page == 0 || page == 1);
  // Later previews end in actual size, as the page picture does.
  if (TReportOutput* out = ReportOutput()) out->SetPrefZoom(0);
  // Goes through Dialogs_, so a set from SetDialogs receives the report too. The report is local
  // and is destroyed when this method ends, so it must not be kept.
  Dialogs_->RunReport(report, title, mode);

  // Compares with the saved values instead of recalling whether the window was shrunk, so a move
  // or resize made while the report ran is undone too.
  if (geometry() != bounds || windowState() != states) {
    setWindowState(states);
    // A maximized or full-screen window gets its size from its state; setting the saved rectangle
    // as well is only right for a normal window.
    if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen))) setGeometry(bounds);
  }
  for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
    it->Chart->SetValueHLine(it->HLine);
    it->Chart->SetValueDsp(it->Dsp);
  }
  // One redraw after all panes have their own values back, rather than one for each pane.
  if (chart) chart->InvalidateCharts();
}
