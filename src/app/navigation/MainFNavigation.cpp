// The main window's navigation through the stock list, the automatic page
// turn, typing a code anywhere, the code link between running copies and
// the stock's web pages.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <array>
#include <functional>
#include <map>

#include "app/columns/ColumnPanel.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/MainImages.h"
#include "app/navigation/CodeLink.h"
#include "app/stocktree/MainFTreeHost.h"
#include "app/stocktree/MainTree.h"
#include "chart/ChartA.h"
#include "chartwindow/ExCdPicker.h"
#include "chartwindow/KBChart.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/Windows.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/combos/KvComboBoxEx.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/Markers.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/settings/Settings.h"
#include "maintenanceui/PortF.h"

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
    // The handler runs before the base class opens the list, so the list already holds what the
    // handler put in.
    if (OnDropDown) OnDropDown();
    TKvComboBoxEx::DropDown();
  }
};

// A navigation button: its press, double click and right click go to the
// window's navigation at once (as the mouse goes down, not on release).
class TNavButton : public QToolButton {
 public:
  TNavButton(int action, std::function<void(int, TNavClick)> down, QWidget* parent)
      : QToolButton(parent), Action(action), Down(std::move(down)) {
    // A click leaves the keyboard focus where it was, which CodeTypingTarget goes by when the next
    // key is typed.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
  }

 protected:
  // The second press of a double click may come as a press followed by the
  // double-click event, or as the double-click event alone: either way it
  // counts once, as the double click.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::RightButton) {
      // A right press leaves the double-click marks alone, so one between two left presses does
      // not break their pairing.
      Down(Action, TNavClick::Right);
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    QToolButton::mousePressEvent(e);  // the pressed look
    // A press is the second of a pair when it follows a first one within the system's double-click
    // interval. With 400 ms, presses at 0, 300 and 500 give Left, Double and Left: the second
    // press clears the mark, so the third starts a new pair.
    const bool second = HasLastPress && e->timestamp() - LastPress <= quint64(QApplication::doubleClickInterval());
    HasLastPress = !second;
    LastPress = e->timestamp();
    if (second) {
      // Tells the double-click event that may follow this press that it has been counted already.
      SkipDoubleClick = true;
      Down(Action, TNavClick::Double);
    } else {
      SkipDoubleClick = false;
      Down(Action, TNavClick::Left);
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // The pair ends here, so the next press counts as a first one.
    HasLastPress = false;
    if (SkipDoubleClick) {
      SkipDoubleClick = false;
      return;
    }
    // Reached when the double click came as this event alone.
    Down(Action, TNavClick::Double);
  }

 private:
  int Action;
  std::function<void(int, TNavClick)> Down;
  quint64 LastPress = 0;
  bool HasLastPress = false;
  bool SkipDoubleClick = false;
};

// The navigation buttons and actions by action number 1..7.
struct TNavDef {
  const char* Button;
  const char* Action;
  const char* Caption;
  const char* Glyph;
};
// NavDefs[action - 1] is how the rows are read, so their order must stay that of the action
// numbers.
const TNavDef NavDefs[] = {
    {"btnFirst", "actFirst", "最初へ移動(&F)", "|◀"}, {"btnBackPg", "actBackPg", "前頁(&E)", "◀◀"},
    {"btnBack", "actBack", "前銘柄(&B)", "◀"},        {"btnRef", "actRef", "更新(&R)", ""},
    {"btnNext", "actNext", "次銘柄(&N)", "▶"},        {"btnNextPg", "actNextPg", "次頁(&P)", "▶▶"},
    {"btnLast", "actLast", "最後へ移動(&L)", "▶|"}};

// The scroll buttons of the tree and of the column grid, by tag 0..3.
struct TScrollDef {
  const char* Glyph;
  const char* Hint;
};
const TScrollDef ScrollDefs[] = {{"⇞", "先頭へ"}, {"▲", "前の頁へ"}, {"▼", "次の頁へ"}, {"⇟", "最後へ"}};

// A row of the four scroll buttons (tags 0..3) named Names.
QWidget* ScrollButtonRow(QWidget* parent, std::array<const char*, 4> names, const std::function<void(int)>& click) {
  auto* row = new QWidget(parent);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  for (int tag = 0; tag < 4; ++tag) {
    auto* b = new QToolButton(row);
    b->setObjectName(QLatin1String(names[size_t(tag)]));
    b->setText(QString::fromUtf8(ScrollDefs[tag].Glyph));
    b->setToolTip(QString::fromUtf8(ScrollDefs[tag].Hint));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setProperty("Tag", tag);
    // The handler and the tag are captured by value: the parameter is a reference that may be gone
    // by the time of a click.
    QObject::connect(b, &QToolButton::clicked, row, [click, tag] { click(tag); });
    h->addWidget(b);
  }
  return row;
}

// Cuts the caption at the first "(", so "更新(&R)" becomes "更新": a tooltip has no use for the menu's
// access key.
QString PlainCaption(const char* caption) { return QString::fromUtf8(caption).section(u'(', 0, 0); }

}  // namespace

// The navigation over the window: the tree's list, the chart window and the
// thumbnail grid's stand-in (which pages through the tree's list).
class TMainF::TNavWindowHost : public TNavHost {
 public:
  explicit TNavWindowHost(TMainF& form) : Form(form) {}
  // -1 stands for a window whose pages are not made yet; FirstEnabled and LastEnabled then answer
  // false.
  int PageNo() const override { return Form.Pages ? Form.PageNo() : -1; }
  void HideToolInputs() override {
    if (Form.cstThumbInput) Form.cstThumbInput->hide();
    if (Form.pnlNavInt) Form.pnlNavInt->hide();
  }
  void ResetUpdateLock() override { ResetWndUpdateLock(); }
  // A real thumbnail page gets the step passed on. Without one, the step moves an index in the
  // tree's list and the stock found there becomes the top one. With 30 stocks and index 4 on top,
  // code 2 gives 4 - 9 = -5, which is clamped to 0, and code 6 gives 29 - 9 + 1 = 21, the start of
  // the last nine.
  void ThumbNavigate(int code) override {
    if (Form.TreeHost && Form.TreeHost->ThumbPage) {
      if (code >= 1 && code <= 6) Form.TreeHost->ThumbPage->ShowThumbs(code);
      return;
    }
    const TCdNams& list = List();
    if (list.empty() || !Form.TreeHost) return;
    const int last = int(list.size()) - 1;
    // A top stock that is not in the list gives -1 and is treated as the first.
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
    // One clamp serves all the codes. With 5 stocks, code 6 gives 4 - 9 + 1 = -4 and comes back to
    // 0. The list is not empty here, so the upper bound is never below the lower.
    at = std::clamp(at, 0, last);
    Form.TreeHost->ThumbGotoCd(list[size_t(at)].Code, false);
    Form.TreeHost->ThumbReDsp();
  }
  void RebuildTree() override { Form.CdsCdToVTree(); }
  // The position comes from page 1's stock, whichever page is showing.
  int CurIndex() const override { return Form.Tree_ ? Form.Tree_->TreeCdIndex(Form.Tree_->PageCd(1)) : -1; }
  int ListCount() const override { return int(List().size()); }
  void SelectIndex(int index) override {
    // An index beyond either end is ignored, so a step past the list leaves the selection as it
    // is.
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
    if (page == 0 && Form.TreeHost && Form.TreeHost->ThumbPage)
      return !Form.TreeHost->ThumbPage->ThumbChart->Pager().AtFirst;
    // An unknown top stock gives -1 and so counts as being at the start.
    if (page == 0) return ThumbIndex() > 0;
    if ((page == 1 || page == 2) && Form.Tree_) {
      Form.Tree_->UpdateCdPosFlags();
      return !Form.Tree_->AtFirst();
    }
    return false;
  }
  bool LastEnabled() const override {
    const int page = PageNo();
    if (page == 0 && Form.TreeHost && Form.TreeHost->ThumbPage)
      return !Form.TreeHost->ThumbPage->ThumbChart->Pager().AtLast;
    // True while a stock lies beyond the nine shown. With 20 stocks, index 10 gives 19 < 20 and
    // index 11 gives 20 < 20, so the last step forward is from 10.
    if (page == 0) return std::max(0, ThumbIndex()) + ThumbPageCodes < ListCount();
    if ((page == 1 || page == 2) && Form.Tree_) {
      Form.Tree_->UpdateCdPosFlags();
      return !Form.Tree_->AtLast();
    }
    return false;
  }
  void UpdateLockButton() override { Form.UpdateLockButton(); }
  void RepaintNavi() override { Form.btnNavPaint(); }
  // The leading :: reaches the global array, which this method would otherwise hide. A page
  // outside 0..2 has no entry and answers 3.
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
    // With the old number selected, the first digit typed replaces it.
    Form.NavIntE->selectAll();
  }
  // isHidden tells the panel's own state; isVisible would also be false while the window itself is
  // not shown.
  bool NavIntPanelVisible() const override { return Form.pnlNavInt && !Form.pnlNavInt->isHidden(); }

 private:
  const TCdNams& List() const {
    // The empty list gives the reference something lasting to refer to when there is no tree.
    static const TCdNams none;
    return Form.Tree_ ? Form.Tree_->Tree().TreeList : none;
  }
  // Searches the list from the front, so a code that occurs twice gives its first place. -1 means
  // there is no tree host or the code is not listed.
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
  // The window is the parent, so the filter is deleted with it, and Qt drops a deleted filter by
  // itself.
  explicit TKeyPreview(TMainF& form) : QObject(&form), Form(form) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || AppTerminating) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter is installed on the application and sees the events of every window. Dialogs and
    // popups have a window of their own and keep their keys.
    if (!w || w->window() != &Form) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys aimed at the code combo skip the form's handling, so plain characters go on to the
    // edit. This also lets through the Return that FormKeyPress sends to the edit, which would
    // otherwise come round again.
    if (Form.cmbCd && (w == Form.cmbCd || w == Form.cmbCd->lineEdit())) return Form.cmbCdKeyDown(key);
    // FormKeyPress sees only what FormKeyDown did not take. A true answer stops the event before
    // the focused widget gets it.
    return Form.FormKeyDown(key) || Form.FormKeyPress(key);
  }

 private:
  TMainF& Form;
};

// The registered function holds a pointer to the window, so it is withdrawn when this object is
// destroyed.
TMainF::TWebPageRegistration::~TWebPageRegistration() { SetShowWebPage({}); }

// Makes the navigator first, because the buttons made later are painted from its state and report
// to it. The key preview is installed last, when the fields its handlers use are in place.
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
  // The panel floats over the window outside any layout, so it has to take its size itself.
  // ShowNavIntPanel gives it its place.
  pnlNavInt->adjustSize();
  pnlNavInt->hide();
  connect(NavIntE, &QLineEdit::returnPressed, this, [this] {
    if (!Nav_->NavIntValidate(NavIntE->text())) ShowMessage(QStringLiteral("1～999の範囲で入力して下さい"));
  });

  CreateNavButtons();

  // Web pages: only http and https; the window comes back to the front.
  Web_.OpenUrl = [this](const QUrl& url) { return Services_->OpenUrl(url); };
  Web_.Refused = [](const QString& text) { ShowMsg(text, mtWarning, {mbOK}); };
  Web_.BringMainToFront = [this] { BringMainToFront(); };
  SetShowWebPage(
      [this](const QString& url, const QString& code, bool useTemplate) { ShowWebPage(url, code, useTemplate); });

  // The code field and the tree's search field share the recent codes
  // (CdList) and search the master by name or code mask; the code field's
  // choice becomes the page's stock, the search field's is found in the tree.
  for (QComboBox* combo : {cmbCd, cmbSearch}) {
    auto* cd = qobject_cast<TKvComboBoxCd*>(combo);
    // A field that does not exist or is of another class is passed over.
    if (!cd) continue;
    cd->DropSaveCount = 30;
    cd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
    cd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
    cd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
    cd->OnGetCdNam = [](QObject*, const QString& code, QString& nam) { nam = GetCdNam(code); };
    const bool search = combo == cmbSearch;
    // Both fields come here with the code they found. An empty code does nothing, so a search
    // without a result keeps the present stock.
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

  // The menu is filled each time it opens, so its ticks show the settings of that moment.
  if (QMenu* pop = TabMenus[2]) connect(pop, &QMenu::aboutToShow, this, [this] { popBrowserPopup(); });

  // The code link: a screening child takes no part in it.
  if (!CmdLine.ScrChild()) {
    CodeLink_ = std::make_unique<TCodeLink>();
    // A received code counts as known when the lookup finds a name for it.
    CodeLink_->CodeExists = [](const QString& code) { return !GetCdNam(code).isEmpty(); };
    CodeLink_->OnCode = [this](const QString& code) { ReceiveLinkedCode(code); };
    // A link that cannot listen is dropped altogether. SendCodeToOthers tests the pointer, so this
    // copy then does not send either.
    if (!CodeLink_->Listen()) CodeLink_.reset();
  }

  // An event filter sees only the object it is installed on, so one on the window would miss the
  // keys of the widgets inside it.
  qApp->installEventFilter(new TKeyPreview(*this));
}

void TMainF::CreateNavButtons() {
  // The seven actions (the page switch made actBack and actNext for the
  // thumbnail tool bar already); the action list takes them into its menu.
  for (int action = NavAction::First; action <= NavAction::Last; ++action) {
    const TNavDef& d = NavDefs[action - 1];
    auto* a = findChild<QAction*>(QLatin1String(d.Action));
    if (!a) {
      a = new QAction(QString::fromUtf8(d.Caption), this);
      a->setObjectName(QLatin1String(d.Action));
    }
    // Connected outside the test above, so an action that existed already navigates as well.
    connect(a, &QAction::triggered, this, [this, action] { NavActionExecute(action); });
  }
  auto* setNavInt = new QAction(QStringLiteral("頁めくりの間隔設定(&K)"), this);
  setNavInt->setObjectName(QStringLiteral("actSetNavInt"));
  connect(setNavInt, &QAction::triggered, this, [this] {
    if (!AppTerminating && Nav_) Nav_->SetNavIntExecute();
  });
  auto* srcTxt = new QAction(QStringLiteral("チャートのメモ検索(&S)"), this);
  srcTxt->setObjectName(QStringLiteral("actSrcTxt"));
  connect(srcTxt, &QAction::triggered, this, &TMainF::actSrcTxtExecute);

  // The buttons in the navigation section, above its sort buttons.
  if (auto* cstNavi = findChild<QWidget*>(QStringLiteral("cstNavi")); cstNavi && cstNavi->layout()) {
    auto* row = new QWidget(cstNavi);
    row->setObjectName(QStringLiteral("cstNaviButtons"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    for (int action = NavAction::First; action <= NavAction::Last; ++action) {
      const TNavDef& d = NavDefs[action - 1];
      auto* b = new TNavButton(
          action, [this](int act, TNavClick click) { NavButtonMouseDown(act, click); }, row);
      b->setObjectName(QLatin1String(d.Button));
      b->setText(QString::fromUtf8(d.Glyph));
      b->setToolTip(PlainCaption(d.Caption));
      h->addWidget(b);
    }
    if (auto* box = qobject_cast<QBoxLayout*>(cstNavi->layout())) box->insertWidget(0, row);
    // The glyph texts set above are what a button shows when NavButtonImage has no picture for it;
    // btnNavPaint puts icons on the others.
    btnNavPaint();
  }

  // The scroll buttons under the stock tree.
  if (Tree_ && Tree_->VTree)
    if (auto* box = qobject_cast<QBoxLayout*>(Tree_->VTree->parentWidget()->layout())) {
      QWidget* row = ScrollButtonRow(Tree_->VTree->parentWidget(), {"VTreeT", "VTreeP", "VTreeN", "VTreeL"},
                                     [this](int tag) { VTreeNavClick(tag); });
      // ScrollButtonRow gives its row a QHBoxLayout, on which this cast relies. The stretch keeps
      // the four buttons together on the left.
      static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
      box->insertWidget(box->indexOf(Tree_->VTree) + 1, row);
    }
}

void TMainF::CreateColumnNavButtons() {
  // The column settings grid's scroll buttons follow the column pages' tabs.
  if (!ColumnPanel_ || !ColumnPanel_->tbcColumnId) return;
  QTabBar* tabs = ColumnPanel_->tbcColumnId;
  auto* box = qobject_cast<QBoxLayout*>(tabs->parentWidget()->layout());
  if (!box) return;
  // The tabs' place is noted before they are taken out. The new row goes into that place with the
  // tabs in front of the buttons, so the rest of the layout keeps its order.
  const int at = box->indexOf(tabs);
  QWidget* row = ScrollButtonRow(tabs->parentWidget(), {"btnColT", "btnColP", "btnColN", "btnColL"},
                                 [this](int tag) { ColNavClick(tag); });
  row->setObjectName(QStringLiteral("cstColumnNav"));
  auto* h = static_cast<QHBoxLayout*>(row->layout());
  box->removeWidget(tabs);
  h->insertWidget(0, tabs);
  h->addStretch(1);
  box->insertWidget(at, row);
}

// ---------------------------------------------------------------- navigation

void TMainF::Navigate(int action) {
  // Buttons, menus and keys can still call while the program ends or before the navigator exists,
  // so the three entry points here test for both.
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

// Works out whether the chart shown is locked. Only page 1 can answer yes; on another page, or
// with no stock in the chart, the flag falls back to false. FChartLocked is set before the button
// is compared, because btnNavPaint reads the flag and not the local value.
void TMainF::UpdateLockButton() {
  bool locked = false;
  if (PageNo() == 1)
    if (const TKBChartF* w = ChartWindow(); w && !w->Code.isEmpty()) locked = IsLockDB(w->Code, w->ActiveStyle());
  FChartLocked = locked;
  auto* btnRef = findChild<QToolButton*>(QStringLiteral("btnRef"));
  // The button's Tag keeps its image; nothing is redone when unchanged.
  if (btnRef && btnRef->property("Tag").toInt() != NavButtonImage(NavAction::Ref, false, 0, locked)) btnNavPaint();
}

// Brings the buttons in line with the automatic page turn, the last action and the chart lock. It
// may be called at any time, as buttons that are missing or already right are skipped.
void TMainF::btnNavPaint() {
  const bool autoNavi = Nav_ && Nav_->AutoNavi();
  const int navAction = Nav_ ? Nav_->LastAction() : 0;
  for (int action = NavAction::First; action <= NavAction::Last; ++action) {
    auto* b = findChild<QToolButton*>(QLatin1String(NavDefs[action - 1].Button));
    if (!b) continue;
    const int image = NavButtonImage(action, autoNavi, navAction, FChartLocked);
    // A Tag never set reads as 0 through toInt, so isNull tells a button not painted yet from one
    // that shows image 0.
    if (b->property("Tag").toInt() == image && !b->property("Tag").isNull()) continue;
    b->setProperty("Tag", image);
    // A negative number means no picture: the icon is removed and the glyph text shows instead.
    if (image >= 0) {
      b->setIcon(QIcon(MainImage(image)));
      b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
      b->setIcon(QIcon());
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    if (action == NavAction::Ref) b->setToolTip(NavRefreshHint(FChartLocked));
  }
}

void TMainF::VTreeNavClick(int tag) {
  if (AppTerminating || !Tree_ || !Tree_->VTree) return;
  // One repaint for the whole move.
  QTreeView* tree = Tree_->VTree;
  tree->setUpdatesEnabled(false);
  ScrollByNavTag(tree, tag);
  tree->setUpdatesEnabled(true);
}

void TMainF::ColNavClick(int tag) {
  if (AppTerminating || !ColumnPanel_) return;
  ScrollByNavTag(ColumnPanel_->kvgColumns, tag);
}

void TMainF::actSrcTxtExecute() {
  if (AppTerminating) return;
  // The memo search belongs to the chart window, so on the thumbnail page the action does nothing.
  if (TKBChartF* w = ChartWindow(); w && (PageNo() == 1 || PageNo() == 2)) w->ToggleSrcTxt();
}

// ---------------------------------------------------------------- web pages

void TMainF::ShowWebPage(const QString& url, const QString& code, bool useTemplate) {
  if (AppTerminating) return;
  // "Close" is a command only when no template is used; with a template the address is not
  // compared at all.
  if (!useTemplate && url == u"Close") {
    CloseBrowser();
    return;
  }
  // BrowseKn 0 closes the browser first: not ours to close here.
  const int link = std::clamp(iBrowseURL, 0, BrowseURLCount - 1);
  // The link number has been clamped, so an iBrowseURL outside the list opens the first or the
  // last link and does not read past the array.
  Web_.ShowWebPage(url, code, useTemplate, link, BrowseURLs[size_t(link)].URL);
}

void TMainF::popBrowserPopup() {
  QMenu* pop = TabMenus[2];
  if (!pop) return;
  // Clearing also deletes the actions the menu owns, and their connections go with them.
  pop->clear();
  QStringList captions;
  for (const TBrowseURL& link : BrowseURLs) captions << link.Caption;
  std::map<int, QActionGroup*> groups;
  for (const TBrowserMenuItem& item : BrowserMenuItems(captions, iBrowseURL, BrowseKn, BrowseTab)) {
    if (item.Caption.isEmpty()) {
      // An item without a caption stands for a separator.
      pop->addSeparator();
      continue;
    }
    // Looking up a new group number puts a null pointer in the map, and the reference lets the
    // next line fill it in. Actions in one group untick each other.
    QActionGroup*& group = groups[item.Group];
    if (!group) group = new QActionGroup(pop);
    QAction* a = pop->addAction(item.Caption);
    a->setCheckable(true);
    a->setChecked(item.Checked);
    a->setActionGroup(group);
    // Copied because item ends with its turn of the loop, while the handler runs at a later click.
    const int tag = item.Tag;
    connect(a, &QAction::triggered, this, [this, tag] { popBrowserClick(tag); });
  }
}

// The hundreds of a tag say which setting it changes: small tags are link numbers, 101 stores 1 in
// BrowseKn and 200 stores 0 in BrowseTab. Only a link opens a page at once; the other two are just
// stored here.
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
  // raise and activateWindow do not restore a minimised window, so that comes first.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------- code link

void TMainF::SendCodeToOthers(const QString& code) {
  // Needs both a link that listens and the user's setting; otherwise the other copies hear
  // nothing.
  if (CodeLink_ && PCCodeLink == 1) CodeLink_->SendCodeToOthers(code);
}

void TMainF::ReceiveLinkedCode(const QString& code) {
  // A code from another copy is followed only while the chart page is showing. One that arrives on
  // another page is dropped, not kept for later.
  if (AppTerminating || PCCodeLink != 1 || PageNo() != 1 || !Tree_) return;
  // Not sent on again.
  Tree_->SelectCd(code, true);
}

void TMainF::SearchCd(const QString& code) {
  if (AppTerminating || code.isEmpty() || !Tree_) return;
  // The wizard opens only when the tree cannot select the code, just below the search field.
  if (Tree_->TreeSelectCd(code)) return;
  Services_->ShowCdWizard(code, cmbSearch->mapToGlobal(QPoint(0, cmbSearch->height())));
}

void TMainF::CdExDropDown() {
  if (cmbCdEx) FillCdExCombo(*cmbCdEx);
}

// Serves the main window's combo and the pickers reached through RegisterCdExList. They all share
// CdExSections_, so a section closed in one is closed in the others at their next drop-down.
void TMainF::FillCdExCombo(QComboBox& combo) {
  if (!Tree_) return;
  const TStockTree& tree = Tree_->Tree();
  CdExSections_.SetEntries(0, tree.IdxCds);
  CdExSections_.SetEntries(1, tree.ExIdxCds);
  CdExSections_.SetEntries(2, tree.GrpIdxCds);
  CdExSections_.SetEntries(3, tree.FxCds);
  // Read before the combo is cleared, since the reselection below needs it.
  const QString remembered = combo.count() > 0 ? combo.itemText(0) : QString();
  // Clearing and refilling changes the current index. With the signals blocked, that does not look
  // like a choice by the user.
  const QSignalBlocker block(&combo);
  combo.clear();
  const auto items = CdExSections_.DropDownItems();
  for (const TCdExSections::TItem& item : items) {
    if (item.Image >= 0)
      combo.addItem(QIcon(MainImage(item.Image)), item.Caption);
    else
      combo.addItem(item.Caption);
  }
  // On the first fill there is nothing remembered, so the index is -1 and no item is selected.
  combo.setCurrentIndex(TCdExSections::ReselectIndex(items, remembered));
}

namespace {

// The main window's sections as the charts' comparison-code pickers reach them.
class TMainCdExList : public TCdExListLink {
 public:
  explicit TMainCdExList(TMainF& AMain) : Main(AMain) {}
  void CdExDropDown(QComboBox& ACombo) override { Main.FillCdExCombo(ACombo); }
  // Choosing a header through a picker toggles the section in the main window's own state and
  // answers an empty code.
  QString CdExGetCd(const QString& ACaption) override { return Main.CdExSections().GetCd(ACaption); }
  TMainF& Main;
};

// There is one link for the whole program, so a window that registers takes the place of the one
// before.
std::unique_ptr<TMainCdExList> MainCdExList;

}  // namespace

void TMainF::RegisterCdExList(bool on) {
  if (on) {
    MainCdExList = std::make_unique<TMainCdExList>(*this);
    SetCdExListLink(MainCdExList.get());
    SetPortCdExList({[this](QComboBox& c) { FillCdExCombo(c); },
                     [this](const QString& caption) { return CdExSections().GetCd(caption); }});
  } else if (MainCdExList && &MainCdExList->Main == this) {
    // Only the window that is registered may withdraw, so one that closes later does not cut off
    // its successor. The link is cleared before the object it points to is destroyed.
    SetCdExListLink(nullptr);
    SetPortCdExList({});
    MainCdExList.reset();
  }
}

void TMainF::CdExSelect(const QString& caption) {
  if (AppTerminating) return;
  // An empty code means that a header was toggled or that the caption holds no code. The page
  // keeps its stock, and the next drop-down shows the section's new state.
  const QString code = CdExSections_.GetCd(caption);
  if (!code.isEmpty()) SelectCd(code);
}

// ---------------------------------------------------------------- keyboard

bool TMainF::CodeTypingTarget() const {
  // Decides whether a key typed now may be diverted to the code combo. The combo must be visible,
  // the page one of 0 to 2, and the focus outside the widgets that use typed keys themselves.
  if (!cmbCd || !cmbCd->isVisible()) return false;
  const int page = PageNo();
  if (page < 0 || page > 2) return false;
  // The chart takes the keypad input of its own-simulation entries.
  if (page != 0)
    if (const TKBChartF* w = ChartWindow(); w && w->ActiveChart() && w->ActiveChart()->IsMySimShown(false))
      return false;
  const QWidget* focus = QApplication::focusWidget();
  if (!focus) return true;
  // Keys typed in the combo arrive there anyway; diverting them would enter them by hand as well.
  if (focus == cmbCd || focus == cmbCd->lineEdit()) return false;
  // Tree views are not in this list, so typing over the stock tree does go to the code combo. A
  // new widget that takes typed text has to be added here, or it loses its characters.
  return !(qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QTableView*>(focus) ||
           focus->inherits("TKvGrid") || focus->inherits("QLineEdit"));
}

bool TMainF::FormKeyDown(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    JobStatus_->CancelJob();
    // Escape is not used up: the focused widget still gets it after the job has been told to stop.
    return false;
  }
  // The input method's own keys where no text is typed: the code combo takes
  // the focus and the pointer. Qt offers no switch of the system's input
  // method into Hiragana; the combo accepts composed text, and the input
  // method keeps the mode the user chose.
  if (IsInputMethodKey(event->key()) && CodeTypingTarget()) {
    QCursor::setPos(cmbCd->mapToGlobal(QPoint(cmbCd->width() - 8, cmbCd->height() / 2)));
    cmbCd->lineEdit()->setInputMethodHints(Qt::ImhNone);
    cmbCd->setFocus();
    return true;
  }
  // On the browser page the Ctrl keys choose links from other widgets too. With the focus in the
  // combo, the key preview has already sent them to cmbCdKeyDown.
  if (PageNo() == 2 && !cmbCd->hasFocus() && !cmbCd->lineEdit()->hasFocus() &&
      (event->modifiers() & Qt::ControlModifier))
    return cmbCdKeyDown(event);
  return false;
}

bool TMainF::cmbCdKeyDown(QKeyEvent* event) {
  // While the drop-down list is open, the arrow keys have to move within it and not through the
  // stocks.
  if (cmbCd->view() && cmbCd->view()->isVisible()) return false;
  const int page = PageNo();
  const int key = event->key();
  if (key == Qt::Key_Up) {
    // The thumbnail page turns a whole page; the other pages move by one stock.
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

// Carries a character typed elsewhere into the code combo, so that a code can be typed without
// clicking there first. A false answer leaves the key to the focused widget. The tests all come
// before the first change, so a key that is not taken alters nothing.
bool TMainF::FormKeyPress(QKeyEvent* event) {
  if (!CodeTypingTarget()) return false;
  const QString text = event->text();
  // Arrow and function keys carry no text and end here.
  if (text.size() != 1) return false;
  const QChar c = text.at(0);
  const bool enter = c == u'\r' || c == u'\n';
  const bool back = c == u'\b';
  // Tab and Escape, among others, are control characters and keep their usual work; Enter and
  // backspace are the two let through.
  if (c.category() == QChar::Other_Control && !enter && !back) return false;
  // Combinations with Ctrl, Alt or Meta are left to shortcuts and menus.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QLineEdit* edit = cmbCd->lineEdit();
  // The combo still shows the page's own stock: the typing replaces it.
  const QString pageCd = PageNo() == 0 ? (TreeHost ? TreeHost->ThumbTopCd : QString())
                                       : (ChartWindow() ? ChartWindow()->Code : FChartWindowCd);
  // The combo shows the code, a full-width colon and the name; "1234：ABC" gives "1234".
  const QString shownCd = cmbCd->currentText().section(QChar(0xFF1A), 0, 0).trimmed();
  const bool showsPageCd = !pageCd.isEmpty() && shownCd.compare(pageCd, Qt::CaseInsensitive) == 0;
  // Enter with nothing typed belongs to the focused control (the stock
  // list picks its row with it); taking it here would empty the code box
  // and load nothing.
  if (enter && (showsPageCd || shownCd.isEmpty())) return false;
  if (showsPageCd) edit->clear();
  cmbCd->setFocus();
  if (enter) {
    // The Return is sent to the edit itself, so the combo handles it as if it had been pressed
    // there.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &press);
  } else if (back) {
    // chopped must not be asked for more characters than there are, and the text may just have
    // been cleared.
    edit->setText(edit->text().chopped(std::min<qsizetype>(1, edit->text().size())));
  } else {
    // Moving the focus does not redirect the event already under way, so its character is added by
    // hand.
    edit->setText(edit->text() + c.toUpper());
  }
  // Puts the cursor behind the text with nothing selected, so the next character is added and does
  // not replace the first.
  edit->end(false);
  return true;
}
