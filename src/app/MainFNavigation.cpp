// The main window's navigation through the stock list, the automatic page
// turn, typing a code anywhere, the code link between running copies and
// the stock's web pages.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <map>

#include "app/CodeLink.h"
#include "app/MainF.h"
#include "app/MainFTreeHost.h"
#include "app/MainImages.h"
#include "app/MainTree.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "controls/KvComboBoxCd.h"
#include "controls/KvComboBoxEx.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/Markers.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/settings/Settings.h"

namespace {
// The thumbnail grid's stand-in shows this many codes from its first one.
constexpr int ThumbPageCodes = 9;
// The indices' and currencies' drop-down: its list is made on opening.
class TCdExCombo : public TKvComboBoxEx {
 public:
  using TKvComboBoxEx::TKvComboBoxEx;
  std::function<void()> OnDropDown;

 protected:
  void DropDown() override {
    if (OnDropDown) OnDropDown();
    TKvComboBoxEx::DropDown();
  }
};
}  // namespace

// The navigation over the window: the tree's list, the chart window and the
// thumbnail grid's stand-in (which pages through the tree's list).
class TMainF::TNavWindowHost : public TNavHost {
 public:
  explicit TNavWindowHost(TMainF& form) : Form(form) {}
  int PageNo() const override { return Form.Pages ? Form.PageNo() : -1; }
  void HideToolInputs() override {
    if (Form.cstThumbInput) Form.cstThumbInput->hide();
    if (Form.pnlNavInt) Form.pnlNavInt->hide();
  }
  void ResetUpdateLock() override { ResetWndUpdateLock(); }
  void ThumbNavigate(int code) override {
    const TCdNams& list = List();
    if (list.empty() || !Form.TreeHost) return;
    const int last = int(list.size()) - 1;
    int at = std::max(0, ThumbIndex());
    switch (code) {
      case 1:
        at = 0;
        break;
      case 2:
        at -= ThumbPageCodes;
        break;
      case 3:
        --at;
        break;
      case 4:
        ++at;
        break;
      case 5:
        at += ThumbPageCodes;
        break;
      case 6:
        at = last - ThumbPageCodes + 1;
        break;
      default:
        return;
    }
    at = std::clamp(at, 0, last);
    Form.TreeHost->ThumbGotoCd(list[size_t(at)].Code, false);
    Form.TreeHost->ThumbReDsp();
  }
  void RebuildTree() override { Form.CdsCdToVTree(); }
  int CurIndex() const override { return Form.Tree_ ? Form.Tree_->TreeCdIndex(Form.Tree_->PageCd(1)) : -1; }
  int ListCount() const override { return int(List().size()); }
  void SelectIndex(int index) override {
    if (Form.Tree_ && index >= 0 && index < ListCount()) Form.Tree_->SelectCd(List()[size_t(index)].Code, false);
  }
  void RefreshChart() override {
    TKBChartF* w = Form.ChartWindow();
    if (!w) return;
    if (!w->Code.isEmpty()) CreateLockFile(false, w->Code, w->ActiveStyle());
    w->ReDspNow();
  }
  void ReopenWebPage() override {
    Form.Web_.Forget();
    Form.ShowWebPage({}, ChartCd, true);
  }
  bool FirstEnabled() const override {
    const int page = PageNo();
    if (page == 0) return ThumbIndex() > 0;
    if ((page == 1 || page == 2) && Form.Tree_) {
      Form.Tree_->UpdateCdPosFlags();
      return !Form.Tree_->AtFirst();
    }
    return false;
  }
  bool LastEnabled() const override {
    const int page = PageNo();
    if (page == 0) return std::max(0, ThumbIndex()) + ThumbPageCodes < ListCount();
    if ((page == 1 || page == 2) && Form.Tree_) {
      Form.Tree_->UpdateCdPosFlags();
      return !Form.Tree_->AtLast();
    }
    return false;
  }
  void UpdateLockButton() override { Form.UpdateLockButton(); }
  // The direction buttons come with the main actions' tool bar.
  void RepaintNavi() override {}
  int NavInts(int page) const override { return page >= 0 && page <= 2 ? ::NavInts[size_t(page)] : 3; }
  void SetNavInts(int page, int seconds) override {
    if (page >= 0 && page <= 2) ::NavInts[size_t(page)] = seconds;
  }
  void ShowNavIntPanel(int seconds) override {
    Form.NavIntE->setText(QString::number(seconds));
    // Under the first navigation button when there is one.
    QPoint at(8, Form.menuBar()->height() + 4);
    if (auto* first = Form.findChild<QWidget*>(QStringLiteral("btnFirst")))
      at = first->mapTo(&Form, QPoint(0, first->height()));
    Form.pnlNavInt->move(at);
    Form.pnlNavInt->show();
    Form.pnlNavInt->raise();
    Form.NavIntE->setFocus();
    Form.NavIntE->selectAll();
  }
  bool NavIntPanelVisible() const override { return Form.pnlNavInt && !Form.pnlNavInt->isHidden(); }

 private:
  const TCdNams& List() const {
    static const TCdNams none;
    return Form.Tree_ ? Form.Tree_->Tree().TreeList : none;
  }
  int ThumbIndex() const {
    if (!Form.TreeHost) return -1;
    const TCdNams& list = List();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Code == Form.TreeHost->ThumbTopCd) return int(i);
    return -1;
  }
  TMainF& Form;
};

// The window previews every key of its widgets, so typing anywhere lands in
// the code combo.
class TMainF::TKeyPreview : public QObject {
 public:
  explicit TKeyPreview(TMainF& form) : QObject(&form), Form(form) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || AppTerminating) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != &Form) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (Form.cmbCd && (w == Form.cmbCd || w == Form.cmbCd->lineEdit())) return Form.cmbCdKeyDown(key);
    return Form.FormKeyDown(key) || Form.FormKeyPress(key);
  }

 private:
  TMainF& Form;
};

TMainF::TWebPageRegistration::~TWebPageRegistration() { SetShowWebPage({}); }

void TMainF::CreateNavigation() {
  NavHost_ = std::make_shared<TNavWindowHost>(*this);
  Nav_ = std::make_unique<TNavigator>(*NavHost_);

  // The page-turn interval panel.
  pnlNavInt = new QFrame(this);
  pnlNavInt->setObjectName(QStringLiteral("pnlNavInt"));
  static_cast<QFrame*>(pnlNavInt)->setFrameShape(QFrame::Box);
  pnlNavInt->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(pnlNavInt);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(new QLabel(QStringLiteral(" 頁めくり間隔"), pnlNavInt));
  NavIntE = new QLineEdit(pnlNavInt);
  NavIntE->setObjectName(QStringLiteral("NavIntE"));
  NavIntE->setValidator(new QIntValidator(1, 999, NavIntE));
  NavIntE->setFixedWidth(40);
  row->addWidget(NavIntE);
  row->addWidget(new QLabel(QStringLiteral("秒"), pnlNavInt));
  pnlNavInt->adjustSize();
  pnlNavInt->hide();
  connect(NavIntE, &QLineEdit::returnPressed, this, [this] {
    if (!Nav_->NavIntValidate(NavIntE->text())) ShowMessage(QStringLiteral("1～999の範囲で入力して下さい"));
  });

  if (actBack) connect(actBack, &QAction::triggered, this, [this] { NavActionExecute(NavAction::Back); });
  if (actNext) connect(actNext, &QAction::triggered, this, [this] { NavActionExecute(NavAction::Next); });

  // Web pages: only http and https; the window comes back to the front.
  Web_.OpenUrl = [this](const QUrl& url) { return Services_->OpenUrl(url); };
  Web_.Refused = [this](const QString& text) { ShowMsg(text, mtWarning, {mbOK}); };
  Web_.BringMainToFront = [this] { BringMainToFront(); };
  SetShowWebPage(
      [this](const QString& url, const QString& code, bool useTemplate) { ShowWebPage(url, code, useTemplate); });

  // The code field and the tree's search field share the recent codes
  // (CdList) and search the master by name or code mask; the code field's
  // choice becomes the page's stock, the search field's is found in the tree.
  for (QComboBox* combo : {cmbCd, cmbSearch}) {
    auto* cd = qobject_cast<TKvComboBoxCd*>(combo);
    if (!cd) continue;
    cd->DropSaveCount = 30;
    cd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
    cd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
    cd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
    cd->OnGetCdNam = [](QObject*, const QString& code, QString& nam) { nam = GetCdNam(code); };
    const bool search = combo == cmbSearch;
    cd->OnFind = [this, search](QObject*, const QString& code, const QString&) {
      if (code.isEmpty()) return;
      if (search)
        SearchCd(code);
      else
        SelectCd(code);
    };
  }

  auto* cdEx = new TCdExCombo(this);
  cdEx->setObjectName(QStringLiteral("cmbCdEx"));
  cdEx->setMaxVisibleItems(43);
  cdEx->view()->setMinimumWidth(300);
  cdEx->OnDropDown = [this] { CdExDropDown(); };
  cdEx->OnSelect_ = [this, cdEx](QObject*) { CdExSelect(cdEx->currentText()); };
  cmbCdEx = cdEx;
  if (auto* cdNam = findChild<QWidget*>(QStringLiteral("CstCdNam")); cdNam && cdNam->layout())
    cdNam->layout()->addWidget(cmbCdEx);

  if (QMenu* pop = TabMenus[2]) connect(pop, &QMenu::aboutToShow, this, [this] { popBrowserPopup(); });

  // The code link: a screening child takes no part in it.
  if (!CmdLine.ScrChild()) {
    CodeLink_ = std::make_unique<TCodeLink>();
    CodeLink_->CodeExists = [](const QString& code) { return !GetCdNam(code).isEmpty(); };
    CodeLink_->OnCode = [this](const QString& code) { ReceiveLinkedCode(code); };
    if (!CodeLink_->Listen()) CodeLink_.reset();
  }

  qApp->installEventFilter(new TKeyPreview(*this));
}

// ---------------------------------------------------------------- navigation

void TMainF::Navigate(int action) {
  if (AppTerminating || !Nav_) return;
  Nav_->Navigate(action);
}

void TMainF::NavActionExecute(int action) {
  if (AppTerminating || !Nav_) return;
  Nav_->ActionExecute(action);
}

void TMainF::NavButtonMouseDown(int action, TNavClick click) {
  if (AppTerminating || !Nav_) return;
  Nav_->ButtonMouseDown(action, click);
}

void TMainF::UpdateLockButton() {
  bool locked = false;
  if (PageNo() == 1)
    if (const TKBChartF* w = ChartWindow(); w && !w->Code.isEmpty()) locked = IsLockDB(w->Code, w->ActiveStyle());
  FChartLocked = locked;
  auto* btnRef = findChild<QToolButton*>(QStringLiteral("btnRef"));
  if (!btnRef) return;
  // The button's Tag keeps its image; nothing is redone when unchanged.
  const int image = locked ? 94 : 46;
  if (btnRef->property("Tag").toInt() == image) return;
  btnRef->setProperty("Tag", image);
  btnRef->setToolTip(locked ? QStringLiteral("Lock中、不要ならクリックで解除") : QStringLiteral("最新状態に更新"));
}

// ---------------------------------------------------------------- web pages

void TMainF::ShowWebPage(const QString& url, const QString& code, bool useTemplate) {
  if (AppTerminating) return;
  if (!useTemplate && url == u"Close") {
    CloseBrowser();
    return;
  }
  // BrowseKn 0 closes the browser first: not ours to close here.
  const int link = std::clamp(iBrowseURL, 0, BrowseURLCount - 1);
  Web_.ShowWebPage(url, code, useTemplate, link, BrowseURLs[size_t(link)].URL);
}

void TMainF::popBrowserPopup() {
  QMenu* pop = TabMenus[2];
  if (!pop) return;
  pop->clear();
  QStringList captions;
  for (const TBrowseURL& link : BrowseURLs) captions << link.Caption;
  std::map<int, QActionGroup*> groups;
  for (const TBrowserMenuItem& item : BrowserMenuItems(captions, iBrowseURL, BrowseKn, BrowseTab)) {
    if (item.Caption.isEmpty()) {
      pop->addSeparator();
      continue;
    }
    QActionGroup*& group = groups[item.Group];
    if (!group) group = new QActionGroup(pop);
    QAction* a = pop->addAction(item.Caption);
    a->setCheckable(true);
    a->setChecked(item.Checked);
    a->setActionGroup(group);
    const int tag = item.Tag;
    connect(a, &QAction::triggered, this, [this, tag] { popBrowserClick(tag); });
  }
}

void TMainF::popBrowserClick(int tag) {
  if (AppTerminating) return;
  if (tag >= 0 && tag < BrowseURLCount) {
    iBrowseURL = tag;
    ShowWebPage({}, ChartCd, true);
  } else if (tag == 100 || tag == 101) {
    BrowseKn = tag - 100;
  } else if (tag == 200 || tag == 201) {
    BrowseTab = tag - 200;
  }
}

void TMainF::BringMainToFront() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------- code link

void TMainF::SendCodeToOthers(const QString& code) {
  if (CodeLink_ && PCCodeLink == 1) CodeLink_->SendCodeToOthers(code);
}

void TMainF::ReceiveLinkedCode(const QString& code) {
  if (AppTerminating || PCCodeLink != 1 || PageNo() != 1 || !Tree_) return;
  // Not sent on again.
  Tree_->SelectCd(code, true);
}

void TMainF::SearchCd(const QString& code) {
  if (AppTerminating || code.isEmpty() || !Tree_) return;
  if (Tree_->TreeSelectCd(code)) return;
  Services_->ShowCdWizard(code, cmbSearch->mapToGlobal(QPoint(0, cmbSearch->height())));
}

void TMainF::CdExDropDown() {
  if (!cmbCdEx || !Tree_) return;
  const TStockTree& tree = Tree_->Tree();
  CdExSections_.SetEntries(0, tree.IdxCds);
  CdExSections_.SetEntries(1, tree.ExIdxCds);
  CdExSections_.SetEntries(2, tree.GrpIdxCds);
  CdExSections_.SetEntries(3, tree.FxCds);
  const QString remembered = cmbCdEx->count() > 0 ? cmbCdEx->itemText(0) : QString();
  const QSignalBlocker block(cmbCdEx);
  cmbCdEx->clear();
  const auto items = CdExSections_.DropDownItems();
  for (const TCdExSections::TItem& item : items) {
    if (item.Image >= 0)
      cmbCdEx->addItem(QIcon(MainImage(item.Image)), item.Caption);
    else
      cmbCdEx->addItem(item.Caption);
  }
  cmbCdEx->setCurrentIndex(TCdExSections::ReselectIndex(items, remembered));
}

void TMainF::CdExSelect(const QString& caption) {
  if (AppTerminating) return;
  const QString code = CdExSections_.GetCd(caption);
  if (!code.isEmpty()) SelectCd(code);
}

// ---------------------------------------------------------------- keyboard

bool TMainF::CodeTypingTarget() const {
  if (!cmbCd || !cmbCd->isVisible()) return false;
  const int page = PageNo();
  if (page < 0 || page > 2) return false;
  // The chart takes the keypad input of its own-simulation entries.
  if (page != 0)
    if (const TKBChartF* w = ChartWindow(); w && w->ActiveChart() && w->ActiveChart()->IsMySimShown(false))
      return false;
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return true;
  if (focus == cmbCd || focus == cmbCd->lineEdit()) return false;
  return !(qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QTableView*>(focus) ||
           focus->inherits("TKvGrid") || focus->inherits("QLineEdit"));
}

bool TMainF::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    JobStatus_->CancelJob();
    return false;
  }
  if (PageNo() == 2 && !cmbCd->hasFocus() && !cmbCd->lineEdit()->hasFocus() &&
      (event->modifiers() & Qt::ControlModifier))
    return cmbCdKeyDown(event);
  return false;
}

bool TMainF::cmbCdKeyDown(QKeyEvent* event) {
  if (cmbCd->view() && cmbCd->view()->isVisible()) return false;
  const int page = PageNo();
  const int key = event->key();
  if (key == Qt::Key_Up) {
    Navigate(page == 0 ? NavAction::BackPg : NavAction::Back);
    return true;
  }
  if (key == Qt::Key_Down) {
    Navigate(page == 0 ? NavAction::NextPg : NavAction::Next);
    return true;
  }
  if (page == 2 && (event->modifiers() & Qt::ControlModifier)) {
    // Ctrl+A .. Ctrl+Q choose the links 0 .. 16.
    if (key >= Qt::Key_A && key <= Qt::Key_Q) {
      iBrowseURL = key - Qt::Key_A;
      ShowWebPage({}, ChartCd, true);
    }
    return true;
  }
  return false;
}

bool TMainF::FormKeyPress(QKeyEvent* event) {
  if (!CodeTypingTarget()) return false;
  const QString text = event->text();
  if (text.size() != 1) return false;
  const QChar c = text.at(0);
  const bool enter = c == u'\r' || c == u'\n';
  const bool back = c == u'\b';
  if (c.category() == QChar::Other_Control && !enter && !back) return false;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QLineEdit* edit = cmbCd->lineEdit();
  // The combo still shows the page's own stock: the typing replaces it.
  const QString pageCd = PageNo() == 0 ? (TreeHost ? TreeHost->ThumbTopCd : QString())
                                       : (ChartWindow() ? ChartWindow()->Code : FChartWindowCd);
  const QString shownCd = cmbCd->currentText().section(QChar(0xFF1A), 0, 0).trimmed();
  if (!pageCd.isEmpty() && shownCd.compare(pageCd, Qt::CaseInsensitive) == 0) edit->clear();
  cmbCd->setFocus();
  if (enter) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &press);
  } else if (back) {
    edit->setText(edit->text().chopped(std::min<qsizetype>(1, edit->text().size())));
  } else {
    edit->setText(edit->text() + c.toUpper());
  }
  edit->end(false);
  return true;
}
