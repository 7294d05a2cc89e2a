/*
 * Shows a tree of chart indicators with a stack of settings pages below it, and keeps both in step
 * with the global sets picked by ThumbStyle and ThumbIniMode. A user's change goes to
 * ApplyControls: StoreParams reads the built controls back into the set and redraws the grid, then
 * ShowAll refills the widgets from that set. The Updating flag stops that refill from being taken
 * for another edit. Pages are built when first needed, so FControls holds built widgets while
 * FNamePage knows which page each name belongs to. Until SetChart supplies a chart, edits are not
 * stored.
 */
#include "thumbnailsui/ChartIndexB.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "chartwindow/ExCdPicker.h"
#include "chartwindow/ExCdPickerF.h"
#include "chartwindow/linestyles/LineStyleDialog.h"
#include "components/FormColors.h"
#include "components/input/DatTypes.h"
#include "components/text/CommaText.h"
#include "controls/buttons/CheckRadio.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ChartSettingsCombos.h"
#include "platform/chart/ChartTypes.h"
#include "thumbnails/ThumbGrid.h"
#include "thumbnails/ThumbIndexPages.h"
#include "thumbnails/ThumbPageCaptions.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbIndexTree.h"

using namespace ThumbIndex;

namespace {

// The stock master may still be opening: a few tries, 300 ms apart.
template <class F>
void WithMasterRetries(F step) {
  // A step that throws is run again from its beginning, so it must bear being repeated after a
  // partial run. When the tenth try fails too, the function returns normally and the caller is not
  // told.
  for (int i = 0; i < 10; ++i) {
    try {
      step();
      return;
    } catch (...) {
      // The wait runs a local event loop, so the window keeps painting and other handlers can run
      // between two tries.
      QEventLoop wait;
      QTimer::singleShot(300, &wait, &QEventLoop::quit);
      wait.exec();
    }
  }
}

// Most entries of the comparison code's recent list.
constexpr int CdHistoryCount = 30;
constexpr int PanelWidth = 186;
constexpr int ScrollAllowance = 17;

// Guards each use of ThumbStyle as an array index in this panel; it counts on every bar kind lying
// between chtFun and chtMon.
bool StyleValid(int style) { return style >= chtFun && style <= chtMon; }

// Gives the zero-based slot, or -1 when ThumbIniMode lies outside the thumbnail slots. Param and
// Slot turn that -1 into a null pointer.
int SlotIndex() { return ThumbIniMode >= 0 && ThumbIniMode < ThumbSlotCount ? ThumbIniMode : -1; }

// The expand button's three steps and the value line's four modes, drawn.
QPixmap ExpandGlyph(int state) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // Number of bars drawn open, counted from the top: one for state 1, all four for state 2, none
  // otherwise. In state 1 the first bar starts at x 2 and is 12 wide, while the other three start
  // at x 6 and are 8 wide, so all end at x 14.
  const int open = state == 1 ? 1 : state == 2 ? 4 : 0;
  for (int i = 0; i < 4; ++i) {
    p.fillRect(QRectF(i < open ? 2 : 6, 2 + i * 4, i < open ? 12 : 8, 2.5),
               i < open ? QColor(40, 40, 120) : QColor(120, 120, 120));
  }
  return pm;
}

// Modes 0 and 1 share the wide bar, 1 and 2 share the horizontal line, and 2 has a thin upright in
// place of the bar. From 3 up only an empty grey frame is drawn, matching the menu's last entry.
QPixmap ValHLineGlyph(int mode) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  const QColor c(40, 40, 120);
  if (mode == 0 || mode == 1) p.fillRect(QRect(6, 1, 4, 14), QColor(150, 170, 220));
  if (mode == 2) p.fillRect(QRect(7, 1, 1, 14), c);
  if (mode == 1 || mode == 2) p.fillRect(QRect(1, 7, 14, 1), c);
  if (mode >= 3) {
    p.setPen(QColor(150, 150, 150));
    p.drawRect(QRect(2, 2, 11, 11));
  }
  return pm;
}

// A typed number as money: the edit stores Currency values as they are.
Currency CurrencyOf(const QVariant& v) {
  // Taking the Currency out directly avoids a trip through double and its rounding; other variants
  // do go through double, and one that is not a number gives 0.
  if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
  return Currency(v.toDouble());
}

// An unknown bar kind gives an empty string, so the unit labels go blank instead of showing a
// wrong unit.
QString PeriodUnit(int style) {
  switch (style) {
    case chtFun:
      return QStringLiteral("本");
    case chtDay:
      return QStringLiteral("日");
    case chtWeek:
      return QStringLiteral("週");
    case chtMon:
      return QStringLiteral("月");
    default:
      return {};
  }
}

// The thumbnail grid as the line dialog sees it: its bar kind, and the page
// redrawn after an edit.
class TThumbLineChart : public TThumbStyleChart {
 public:
  // Keeps only a reference to the grid. The LineDialog handler makes this adapter as a local
  // variable, so it is valid just for the length of that dialog call.
  explicit TThumbLineChart(TThumbChart& grid) : Grid(grid) {}
  TChartStyle ThumbStyle() const override { return TChartStyle(Grid.Style()); }
  void Navigate(int code) override { Grid.Navigate(code); }

 private:
  TThumbChart& Grid;
};

}  // namespace

TChartIndexBF::TChartIndexBF(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ChartIndexBF"));
  setWindowTitle(QStringLiteral(" 指標設定"));
  setFixedWidth(FixedWidth());
  // The page's background colour is the bar kind's; the panel keeps the
  // window colours. Every role is marked as the panel's own, or the page's
  // colour would still reach it through the roles left unset.
  QPalette windowColours = QGuiApplication::palette();
  windowColours.setResolveMask(~QPalette::ResolveMask(0));
  setPalette(windowColours);
  setAutoFillBackground(true);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  // The tool row is built after the layout exists because it adds itself through layout(), and
  // before the rest because the tree's context menu, the expand glyph and the captions use popDef,
  // btnTreeExp and cmbKikan.
  BuildTools();
  IdxTree = new TThumbIndexTree(this);
  IdxTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(IdxTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { popDef->popup(IdxTree->viewport()->mapToGlobal(pos)); });
  IdxTree->OnChecked = [this](int row, bool on) { IdxTreeChecked(row, on); };
  IdxTree->OnRowSelected = [this](int row) { IdxTreeChange(row); };
  IdxTree->OnExpandChanged = [this] { RefreshExpandGlyph(); };
  // The stretch factors share the height 3 to 2 between the tree and the pages.
  v->addWidget(IdxTree, 3);
  pgcIndex = new QStackedWidget(this);
  pgcIndex->setObjectName(QStringLiteral("pgcIndex"));
  v->addWidget(pgcIndex, 2);
  BuildPages();
  // Whoever turns to a page finds it built.
  connect(pgcIndex, &QStackedWidget::currentChanged, this, [this](int page) { EnsurePage(page); });
  pgcIndex->setCurrentIndex(0);
  // cmbCd and NamL already exist here because BuildPages builds the comparison page at once.
  if (cmbCd) cmbCd->setEditText(QString());
  NamL->clear();
  // Held as a replaceable function that LineButtonClick calls; without a chart it reports false
  // and opens nothing.
  LineDialog = [this](QWidget* button, const QString& item, bool isLine) {
    if (!FThumbChart) return false;
    TThumbLineChart chart(*FThumbChart);
    return ShowChartLineDlg(TLineDlgChart(&chart), item, isLine, button);
  };
  // Comes last because it ends in ShowParams, which needs the tree, the pages and the tool row in
  // place.
  BuildIdxTree();
}

TChartIndexBF::~TChartIndexBF() = default;

// 186 for the panel plus 17 for a scroll bar makes 203.
int TChartIndexBF::FixedWidth() { return PanelWidth + ScrollAllowance; }

// The bar kind and slot are globals that can change while the panel is hidden, so each showing
// reloads everything. The null item makes ValHLineThClick refresh the marks and the glyph without
// changing the mode.
void TChartIndexBF::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ShowAll();
  ValHLineThClick(nullptr);
}

void TChartIndexBF::BuildTools() {
  auto* bar = new QWidget(this);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(1, 1, 1, 1);
  h->setSpacing(2);
  // Each call appends to the row, so the order of the calls is the order of the buttons from left
  // to right.
  auto tool = [&](const char* name, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(24, 22);
    h->addWidget(b);
    return b;
  };
  btnTreeExp = tool("btnTreeExp", QStringLiteral("ツリーの展開・折りたたみ"));
  connect(btnTreeExp, &QToolButton::clicked, this, [this] { btnTreeExpClick(); });

  popDef = new QMenu(this);
  popDef->setObjectName(QStringLiteral("popDef"));
  // PopMnuClick tells the entries apart by these object names, so a name changed here must be
  // changed there as well.
  auto item = [&](const char* name, const QString& caption) {
    QAction* a = popDef->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  // The brackets stay empty until ShowCaptions puts the current slot's name between them.
  item("mnuAllInit", QStringLiteral("＜%1＞全初期化(&A)").arg(QString()));
  item("mnuZenInit", QStringLiteral("全指標モードの全初期化(&Z)"));
  popDef->addSeparator();
  item("mnuIniParams", QStringLiteral("指標指定を初期化(&I)"));
  item("mnuChartParams", QStringLiteral("日数・期間などを初期化(&N)"));
  connect(popDef, &QMenu::triggered, this, [this](QAction* a) { PopMnuClick(a); });
  btnDef = tool("btnDef", QStringLiteral("初期値に戻す"));
  btnDef->setText(QStringLiteral("初"));
  btnDef->setMenu(popDef);
  btnDef->setPopupMode(QToolButton::MenuButtonPopup);
  btnDef->setFixedSize(34, 22);
  // Pressing the button itself does the same as the menu's first entry, a full reset of the
  // current slot.
  connect(btnDef, &QToolButton::clicked, this,
          [this] { PopMnuClick(popDef->findChild<QAction*>(QStringLiteral("mnuAllInit"))); });

  popValHLineTh = new QMenu(this);
  popValHLineTh->setObjectName(QStringLiteral("popValHLineTh"));
  // The position in this list is the mode number: it becomes the action's tag, and ValHLineThClick
  // writes that tag into the style's settings.
  const char* modes[] = {"縦バー(&1)", "縦バー＋横線(&2)", "縦線＋横線(&3)", "表示なし(&4)"};
  for (int i = 0; i < 4; ++i) {
    QAction* a = popValHLineTh->addAction(QString::fromUtf8(modes[i]));
    a->setObjectName(QStringLiteral("ValHLineTh%1").arg(i));
    a->setCheckable(true);
    SetTag(a, i);
  }
  // The marks are brought up to date on opening, since the mode is kept per bar kind and the kind
  // may have changed since the last time.
  connect(popValHLineTh, &QMenu::aboutToShow, this, [this] { ValHLineThClick(nullptr); });
  connect(popValHLineTh, &QMenu::triggered, this, [this](QAction* a) { ValHLineThClick(a); });
  btnValHLine = tool("btnValHLine", QStringLiteral("カーソル・値の横線"));
  btnValHLine->setMenu(popValHLineTh);
  btnValHLine->setPopupMode(QToolButton::MenuButtonPopup);
  btnValHLine->setFixedSize(34, 22);
  connect(btnValHLine, &QToolButton::clicked, this, [this] { btnValHLineClick(); });

  cmbKikan = new QComboBox(bar);
  cmbKikan->setObjectName(QStringLiteral("cmbKikan"));
  cmbKikan->setEditable(true);
  // A typed period is not added to the list; cmbKikanChange keeps it as a number in the set
  // instead.
  cmbKikan->setInsertPolicy(QComboBox::NoInsert);
  cmbKikan->setToolTip(QStringLiteral("表示期間"));
  // activated comes from the user's choice only, so ShowAll can set the index without causing
  // another store.
  connect(cmbKikan, &QComboBox::activated, this, [this](int i) { cmbKikanSelect(i); });
  // Leaving the field after picking an item also ends editing. Without the test below, the item's
  // text would go on to cmbKikanChange, which can replace the stored list index with -1.
  connect(cmbKikan->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (cmbKikan->currentIndex() >= 0 && cmbKikan->currentText() == cmbKikan->itemText(cmbKikan->currentIndex()))
      return;  // a chosen item, not a typed period
    cmbKikanChange(cmbKikan->currentText());
  });
  h->addWidget(cmbKikan, 1);
  layout()->addWidget(bar);
}

// Makes the one widget that a page entry describes and ties its user events to ApplyControls, held
// back while Updating is set. Placing the widget and entering it in FControls is left to
// BuildPage.
QWidget* TChartIndexBF::MakeControl(const TPageCtl& ctl, QWidget* parent) {
  switch (ctl.Kind) {
    case TCtlKind::Edit:
    case TCtlKind::DayEdit: {
      auto* e = new TKvMaskEdit(parent);
      e->setObjectName(ctl.ControlName());
      e->SetDataType(ctl.Type);
      e->SetMaxLength(ctl.MaxLength());
      SetTag(e, ctl.Tag);
      if (ctl.Type != dtString) e->SetAlignment(Qt::AlignRight);
      if (ctl.Type == dtCurrency) {
        // As many decimals as the step has.
        int decimals = 0;
        // Multiplies the step by ten until no fraction is left, at most four times. A step of 0.25
        // goes to 2.5 and then 25, giving two decimals and the mask 0.00; a whole step gives none
        // and uses 0.## instead.
        for (double s = ctl.Step; decimals < 4 && s - double(qint64(s)) > 1e-9; s *= 10) ++decimals;
        const QString mask = decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0.##");
        e->SetDispMask(mask);
        e->SetEditMask_(mask);
      }
      // Day counts and texts get no up-down buttons. InRange therefore takes its limits from the
      // up-down where there is one and works them out itself otherwise.
      const bool upDown = ctl.Kind == TCtlKind::Edit && ctl.Type != dtString;
      e->SetButtonStyle(upDown ? ebsUpDown : ebsNone);
      e->Loaded();
      if (TKvUpDown* ud = e->UpDown()) {
        ud->Min_ = Currency(ctl.Min);
        ud->Max_ = Currency(ctl.Max);
        ud->Increment_ = Currency(ctl.Step);
        // An arrow click changes the value without waiting for the edit to be validated, so it is
        // applied from here.
        ud->OnClick = [this](TUDBtnType) {
          if (!Updating) ApplyControls();
        };
      }
      // Typed values are applied through this hook, which can refuse them by clearing canNext.
      e->OnValidate = [this](TKvMaskEdit& s, bool& canNext, QString&) { EditValidate(s, canNext); };
      return e;
    }
    case TCtlKind::Combo:
    case TCtlKind::MaCombo: {
      auto* c = new TComboBoxAA(parent);
      c->setObjectName(ctl.ControlName());
      c->addItems(ctl.ItemTexts());
      connect(c, &QComboBox::activated, this, [this](int) {
        if (Updating) return;
        ApplyControls();
        ShowParams();
      });
      return c;
    }
    case TCtlKind::Check: {
      auto* c = new TKvCheckBox(QString::fromUtf8(ctl.Items), parent);
      c->setObjectName(ctl.ControlName());
      connect(c, &QCheckBox::clicked, this, [this] {
        if (!Updating) ApplyControls();
      });
      return c;
    }
    case TCtlKind::Radio: {
      auto* r = new TKvRadioButton(QString::fromUtf8(ctl.Items), parent);
      r->setObjectName(ctl.ControlName());
      connect(r, &QRadioButton::clicked, this, [this] {
        if (!Updating) ApplyControls();
      });
      return r;
    }
  }
  return nullptr;
}

namespace {

// The pen and band buttons' names, in the order of PageButtons: each named
// for what it opens, the lines and bands counted over all pages.
const std::vector<QString>& PageButtonNames() {
  // Made once and then read by index beside PageButtons(), so both must keep the same order. The
  // counters advance before the two special names replace the numbered ones, so btnKumoCol and
  // btnStoC each use up a number: if the first band were btnKumoCol, the next would be
  // btnBandColor1.
  static const std::vector<QString> names = [] {
    std::vector<QString> v;
    int pens = 0, bands = 0;
    for (const TPageButton& b : PageButtons()) {
      QString name = b.IsLine ? QStringLiteral("btnLinePen%1").arg(pens++) : QStringLiteral("btnBandColor%1").arg(bands++);
      if (!b.IsLine && b.Page == 1) name = QStringLiteral("btnKumoCol");
      if (b.IsLine && b.Page == 40 && b.Tag == 73) name = QStringLiteral("btnStoC");
      v.push_back(name);
    }
    return v;
  }();
  return names;
}

// The labels that show the period unit of the averages, and their pages.
constexpr std::pair<const char*, int> AvLabels[] = {{"Av1L", 2}, {"Av2L", 3}, {"Av3L", 4},
                                                    {"AvAL", 6}, {"AvBL", 7}, {"AvCL", 8}};

// The comparison code's page, built with the panel.
constexpr int CodePage = 57;

}  // namespace

void TChartIndexBF::BuildPages() {
  // A page is a bare holder until it is first shown or reached: most are
  // never opened in a run. The names of what each will hold lead to it.
  FPageBuilt.assign(size_t(PageCount), false);
  // Holders are added in ascending order, so a page's number is also its index in pgcIndex.
  // BuildPage, Page and LineButtonClick depend on this.
  for (int page = 0; page < PageCount; ++page) {
    auto* holder = new QWidget(pgcIndex);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    pgcIndex->addWidget(holder);
    // Control looks names up here to learn which page must be built before the widget can exist.
    FNamePage.insert(QStringLiteral("tabIndex%1").arg(page), page);
    if (page != 58) FNamePage.insert(QStringLiteral("lblIndex%1").arg(page), page);
  }
  const auto buttons = PageButtons();
  for (size_t i = 0; i < buttons.size(); ++i) FNamePage.insert(PageButtonNames()[i], buttons[i].Page);
  for (const TPageCtl& c : PageCtls()) FNamePage.insert(c.ControlName(), c.Page);
  for (const auto& [name, page] : AvLabels) FNamePage.insert(QLatin1String(name), page);
  // The comparison code is the panel's own member: its page stands at once.
  BuildPage(CodePage);
}

// Looks a widget up by name and builds its page first if need be, so even this const call can
// create widgets. An unknown name, or one that its built page lacks, gives null. The show and
// store methods read FControls directly instead, so that a refresh does not build pages nobody has
// opened.
QWidget* TChartIndexBF::Control(const QString& name) const {
  if (QWidget* w = FControls.value(name)) return w;
  const int page = FNamePage.value(name, -1);
  if (page < 0 || PageBuilt(page)) return nullptr;
  const_cast<TChartIndexBF*>(this)->EnsurePage(page);
  return FControls.value(name);
}

// Page numbers out of range count as built, which makes EnsurePage and BuildPage leave them alone
// and keeps them from indexing FPageBuilt.
bool TChartIndexBF::PageBuilt(int page) const {
  return page < 0 || size_t(page) >= FPageBuilt.size() || FPageBuilt[size_t(page)];
}

// For a number out of range nothing is built and the stacked widget returns null.
QWidget* TChartIndexBF::Page(int page) {
  EnsurePage(page);
  return pgcIndex->widget(page);
}

void TChartIndexBF::EnsurePage(int page) {
  if (PageBuilt(page)) return;
  BuildPage(page);
  // The new page shows the current set, as the others do.
  const bool was = Updating;
  // The old value is put back afterwards instead of clearing the flag, because a page can be asked
  // for while a caller is already updating.
  Updating = true;
  if (const TChartParam* p = Param())
    for (const TPageCtl& c : PageCtls())
      if (c.Page == page) ShowControl(c, *p);
  Updating = was;
  // Earlier refreshes skipped this page's widgets because they did not exist, so their enabled
  // states and texts have to be caught up now.
  RefreshStates();
  ShowCaptions();
}

void TChartIndexBF::BuildPage(int page) {
  if (PageBuilt(page)) return;
  // Marked before the work begins, so a lookup made while the page is being filled finds it built
  // and does not start a second build.
  FPageBuilt[size_t(page)] = true;
  QWidget* holder = pgcIndex->widget(page);
  auto* scroll = new QScrollArea(holder);
  // It is this scroll area, not the bare holder, that Control returns for the tabIndex name.
  scroll->setObjectName(QStringLiteral("tabIndex%1").arg(page));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* grid = new QGridLayout(content);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(2);
  scroll->setWidget(content);
  holder->layout()->addWidget(scroll);
  FControls.insert(scroll->objectName(), scroll);
  // A page built while it shows shows its contents at once.
  if (holder->isVisible()) scroll->show();
  if (page != 58) {  // its explanation is its pen button
    auto* text = new QLabel(PageText(page), content);
    text->setObjectName(QStringLiteral("lblIndex%1").arg(page));
    text->setWordWrap(true);
    grid->addWidget(text, 0, 0, 1, 2);
    FControls.insert(text->objectName(), text);
  }
  // The pen and band buttons, each named for what it opens.
  const auto buttons = PageButtons();
  // Runs over the full button list, not just this page's, because i must also pick the matching
  // entry of PageButtonNames.
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TPageButton& b = buttons[i];
    if (b.Page != page) continue;
    QString caption = QString::fromUtf8(b.Caption);
    if (caption.isEmpty()) caption = PageText(b.Page);
    auto* button = new QPushButton(caption, content);
    const QString name = PageButtonNames()[i];
    button->setObjectName(name);
    button->setToolTip(b.IsLine ? QStringLiteral("線の色・種類") : QStringLiteral("バンドの色"));
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px;"));
    SetTag(button, b.Tag);
    // Copied out because the click handler lives on after the loop's reference b has gone.
    const bool isLine = b.IsLine;
    connect(button, &QPushButton::clicked, this, [this, button, isLine] { LineButtonClick(button, isLine); });
    // rowCount is one past the last row of the grid, so each addition lands below what is already
    // there.
    grid->addWidget(button, grid->rowCount(), 0, 1, 2);
    FControls.insert(name, button);
  }
  // The editors, a caption beside each.
  for (const TPageCtl& c : PageCtls()) {
    if (c.Page != page) continue;
    QWidget* w = MakeControl(c, content);
    FControls.insert(c.ControlName(), w);
    // The hint explains the value where the page has words for it; else it
    // names the field.
    const QString hint = CtlHint(c.ControlName());
    w->setToolTip(hint.isEmpty() ? c.KeyName() : hint);
    const int row = grid->rowCount();
    // Check boxes and radio buttons carry their own text and span both columns; other editors get
    // a caption in the first one.
    if (c.Kind == TCtlKind::Check || c.Kind == TCtlKind::Radio) {
      grid->addWidget(w, row, 0, 1, 2);
    } else {
      auto* l = new QLabel(CtlCaption(c.ControlName()), content);
      l->setObjectName(c.ControlName() + QStringLiteral("Cap"));
      grid->addWidget(l, row, 0);
      grid->addWidget(w, row, 1);
    }
  }
  // The labels that show the period unit of the averages.
  for (const auto& [name, labelPage] : AvLabels) {
    if (labelPage != page) continue;
    auto* l = new QLabel(content);
    l->setObjectName(QLatin1String(name));
    // Stays empty here; ShowCaptions supplies the unit for the current bar kind.
    grid->addWidget(l, grid->rowCount(), 1);
    FControls.insert(l->objectName(), l);
  }
  // The comparison code and its name.
  if (page == CodePage) {
    cmbCd = new TKvComboBoxCd(content);
    cmbCd->setObjectName(QStringLiteral("cmbCd"));
    // The list is cut to the same length in the ReloadCd that works without widgets, so both ways
    // of recording a code must use this one constant.
    cmbCd->DropSaveCount = CdHistoryCount;
    // The combo reads and writes the shared CdList through these two hooks, so the recent codes
    // are kept outside the widget.
    cmbCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
    cmbCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
    cmbCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
    cmbCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 10, true); };
    cmbCd->OnFind = [this](QObject* sender, const QString& code, const QString& nam) { cmbCdFind(sender, code, nam); };
    cmbEx = new TCdExListCombo(content);
    cmbEx->setObjectName(QStringLiteral("cmbEx"));
    cmbEx->setToolTip(QStringLiteral("指標／グループ指数／為替の一覧"));
    cmbEx->setMaxVisibleItems(43);
    cmbEx->OnSelect_ = [this](QObject*) { cmbExSelect(); };
    NamL = new QLabel(content);
    NamL->setObjectName(QStringLiteral("NamL"));
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("比較銘柄"), content), row, 0);
    auto* codes = new QHBoxLayout;
    codes->addWidget(cmbCd, 1);
    codes->addWidget(cmbEx);
    grid->addLayout(codes, row, 1);
    grid->addWidget(NamL, row + 1, 0, 1, 2);
    FControls.insert(QStringLiteral("cmbCd"), cmbCd);
    FControls.insert(QStringLiteral("cmbEx"), cmbEx);
    FControls.insert(QStringLiteral("NamL"), NamL);
  }
  // An empty last row takes up the spare height, which keeps the rows above it packed at the top.
  grid->setRowStretch(grid->rowCount(), 1);
  // Up-downs raised by their Tag.
  for (const TPageCtl& c : PageCtls())
    if (c.Page == page)
      if (auto* e = qobject_cast<TKvMaskEdit*>(FControls.value(c.ControlName())))
        if (TKvUpDown* ud = e->UpDown()) ud->Max_ = Currency(TagMax(TagOf(e), ud->Max_.ToDouble()));
}

// Returns the live entry of the global table, not a copy, so writing through the pointer changes
// the stored set at once. Null means there is no valid bar kind or slot, and callers must test for
// it.
TChartParam* TChartIndexBF::Param() {
  const int slot = SlotIndex();
  if (!StyleValid(ThumbStyle) || slot < 0) return nullptr;
  return &ThumbChartParams[size_t(ThumbStyle)][size_t(slot)];
}

// The indicator choice belonging to the same bar kind and slot as Param, with the same rule for
// null.
TItemSetRec* TChartIndexBF::Slot() {
  const int slot = SlotIndex();
  if (!StyleValid(ThumbStyle) || slot < 0) return nullptr;
  return &ThumbChtSlots[size_t(ThumbStyle)][size_t(slot)];
}

// FGrid remembers the panel's grid, while FThumbChart is the one that edits and redraws act on.
void TChartIndexBF::SetChart(TThumbChart* chart) {
  FGrid = chart;
  FThumbChart = chart;
}

// Points edits back at the remembered grid.
void TChartIndexBF::SetChart() { FThumbChart = FGrid; }

// ---- the tree

void TChartIndexBF::BuildIdxTree() {
  // The nodes must exist before a row can be looked up or the saved expansion applied.
  IdxTree->Build();
  RsiNodeIndex = IdxTree->AbsoluteIndex(IdxTree->NodeOfRow(Rows.RowOfItem(QStringLiteral("chiRSI2"))));
  IdxTree->RestoreState(std::vector<bool>(ChartBTreeEx.begin(), ChartBTreeEx.end()), ChartBTreeId);
  RefreshExpandGlyph();
  ShowParams();
}

void TChartIndexBF::SaveTreeState() {
  std::vector<bool> expanded;
  int selected = ChartBTreeId;
  IdxTree->SaveState(expanded, selected);
  // The stored array keeps its size: entries the tree did not report are saved as collapsed, and
  // surplus ones are dropped.
  for (size_t i = 0; i < ChartBTreeEx.size(); ++i) ChartBTreeEx[i] = i < expanded.size() && expanded[i];
  ChartBTreeId = selected;
}

void TChartIndexBF::ExpandTree(int kind) {
  IdxTree->ExpandTree(kind);
  RefreshExpandGlyph();
}

// The tree's present state is handed over as the kind of expansion, so repeated clicks act on
// whatever state the last one left.
void TChartIndexBF::btnTreeExpClick() { ExpandTree(IdxTree->TreeState()); }

void TChartIndexBF::RefreshExpandGlyph() { btnTreeExp->setIcon(QIcon(ExpandGlyph(IdxTree->TreeState()))); }

void TChartIndexBF::IdxTreeChange(int row) {
  // No row, or a row whose page number is out of range, shows page 0.
  int page = row >= 0 ? TreeItems()[size_t(row)].PageNo : 0;
  if (page < 0 || page >= PageCount) page = 0;
  // Built before the switch, so the page is already filled when it comes into view.
  EnsurePage(page);
  pgcIndex->setCurrentIndex(page);
  ShowParams();
}

void TChartIndexBF::IdxTreeChecked(int row, bool checked) {
  if (Updating || row < 0) return;
  // Selecting the node can run IdxTreeChange, whose ShowParams reloads Rows from the stored set.
  // It must therefore come before CheckRow, or the new tick would be overwritten.
  IdxTree->setCurrentIndex(IdxTree->NodeOfRow(row));
  // Ticking one row may force another off; CheckRow returns that row, or a negative number when
  // there is none, and its node is unticked to match.
  const int other = Rows.CheckRow(row, checked);
  if (other >= 0) IdxTree->SetNodeChecked(IdxTree->NodeOfRow(other), false);
  ApplyControls();
}

// ---- store and show

void TChartIndexBF::ShowAll() {
  // ShowParams fills the rows again from the slot; with no valid slot they stay cleared and the
  // whole tree shows unticked.
  Rows.ClearAll();
  const TChartParam* p = Param();
  {
    const QSignalBlocker block(cmbKikan);
    // The list depends on the bar kind, so it is refilled before the stored index is applied to
    // it.
    if (StyleValid(ThumbStyle)) FillKikanComboA(TChartStyle(ThumbStyle), *cmbKikan);
    if (p) {
      // A negative index marks a typed period: ComboIndex -1 with ComboVal 45 shows 45 as plain
      // text. An index beyond the refilled list selects nothing.
      if (p->ComboIndex < 0)
        cmbKikan->setEditText(QString::number(p->ComboVal));
      else
        cmbKikan->setCurrentIndex(p->ComboIndex < cmbKikan->count() ? p->ComboIndex : -1);
    }
  }
  ShowParams();
  // Comes last because the captions read the period combo's text and the choice in cmbAve4D1, both
  // set just before.
  ShowCaptions();
}

void TChartIndexBF::ShowControl(const TPageCtl& ctl, const TChartParam& param) {
  // A page not built yet shows the set when it is.
  QWidget* w = FControls.value(ctl.ControlName());
  // The field comes back as a variant, and each branch takes only the type it can show. A field of
  // another type leaves an edit as it was.
  const TParamValue v = FieldValue(param, ctl);
  switch (ctl.Kind) {
    case TCtlKind::Edit:
    case TCtlKind::DayEdit:
      if (auto* e = qobject_cast<TKvMaskEdit*>(w)) {
        if (const int* i = std::get_if<int>(&v)) e->SetValue(*i);
        if (const Currency* c = std::get_if<Currency>(&v)) e->SetValue(VarFromCurrency(*c));
        if (const QString* s = std::get_if<QString>(&v)) e->SetValue(*s);
      }
      return;
    case TCtlKind::Combo:
    case TCtlKind::MaCombo:
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int* i = std::get_if<int>(&v);
        int index = i ? *i : -1;
        if (ctl.Kind == TCtlKind::MaCombo) {
          index = MaKindToIndex(index);
          if (index < 0) return;  // a kind the combo does not offer
        }
        const QSignalBlocker block(c);
        // A number outside the list clears the selection. StoreControl skips a plain combo that
        // stands at -1, so the stored number survives the next store.
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
      }
      return;
    case TCtlKind::Check:
      if (auto* c = qobject_cast<QAbstractButton*>(w)) {
        const QSignalBlocker block(c);
        const bool* b = std::get_if<bool>(&v);
        c->setChecked(b && *b);
      }
      return;
    case TCtlKind::Radio:
      if (auto* r = qobject_cast<QAbstractButton*>(w)) {
        const int* i = std::get_if<int>(&v);
        const bool second = i && *i != 0;
        const QSignalBlocker block(r);
        // The character at index 8 of the name, as in rdoAnWtD1, tells the two buttons of a pair
        // apart. A stored 0 checks the button ending in 0, and any other number checks the one
        // ending in 1.
        r->setChecked(ctl.Control[8] == '1' ? second : !second);
      }
      return;
  }
}

void TChartIndexBF::ShowParams() {
  // Changes made to the tree and the editors below would otherwise come back as user edits and be
  // stored half way through. The flag is false after this method whatever it was before, so a
  // caller cannot count on it staying set across the call.
  Updating = true;
  // Rows is loaded before the nodes and RefreshStates read it; without a slot it keeps what it
  // held.
  if (const TItemSetRec* set = Slot()) Rows.FromItems(set->ChtIndexs);
  for (int r = 0; r < RowCount; ++r) IdxTree->SetNodeChecked(IdxTree->NodeOfRow(r), Rows.IsOn(r));
  IdxTree->viewport()->update();
  if (const TChartParam* p = Param())
    for (const TPageCtl& c : PageCtls()) ShowControl(c, *p);
  RefreshStates();
  update();
  Updating = false;
}

void TChartIndexBF::RefreshStates() {
  // While chiSto1 is on, btnStoC and Sto3E are greyed out. The answer comes from Rows, so Rows
  // must be up to date before this runs.
  const bool sto1 = Rows.IsOn(Rows.RowOfItem(QStringLiteral("chiSto1")));
  for (const char* name : {"btnStoC", "Sto3E"})
    if (QWidget* w = FControls.value(QLatin1String(name))) w->setEnabled(!sto1);
}

void TChartIndexBF::ShowCaptions() {
  const QString unit = PeriodUnit(ThumbStyle);
  for (const char* name : {"Av1L", "Av2L", "Av3L", "AvAL", "AvBL", "AvCL"})
    if (auto* l = qobject_cast<QLabel*>(FControls.value(QLatin1String(name)))) l->setText(unit);
  auto* d1 = qobject_cast<QComboBox*>(FControls.value(QStringLiteral("cmbAve4D1")));
  // The fourth entry of cmbAve4D1 opens Ave4SgE and closes Ave4SE; any other entry, or none, does
  // the reverse.
  const bool nSignal = d1 && d1->currentIndex() == 3;
  if (QWidget* w = FControls.value(QStringLiteral("Ave4SgE"))) w->setEnabled(nSignal);
  if (QWidget* w = FControls.value(QStringLiteral("Ave4SE"))) w->setEnabled(!nSignal);
  const int slot = SlotIndex();
  // Slots count from 0 in this panel, but the names and the defaults are numbered from
  // ThumbSlotFirst, hence the offset here and in PopMnuClick.
  const QString name = slot >= 0 ? SimNames[0][size_t(slot + ThumbSlotFirst)] : QString();
  if (QAction* a = popDef->findChild<QAction*>(QStringLiteral("mnuAllInit")))
    a->setText(QStringLiteral("＜%1＞全初期化(&A)").arg(name));
  if (auto* r = qobject_cast<QAbstractButton*>(FControls.value(QStringLiteral("rdoAnWtD1"))))
    r->setText(QStringLiteral("チャート表示期間%1で分析").arg(QStringLiteral("(") + cmbKikan->currentText() + QStringLiteral(")")));
}

// The reverse of ShowControl: it reads one widget into its field and leaves the field alone when
// the widget gives no usable value.
void TChartIndexBF::StoreControl(const TPageCtl& ctl, TChartParam& param) {
  // A control of a page not built yet leaves its field as the set holds it.
  QWidget* w = FControls.value(ctl.ControlName());
  switch (ctl.Kind) {
    case TCtlKind::Edit:
    case TCtlKind::DayEdit:
      if (auto* e = qobject_cast<TKvMaskEdit*>(w)) {
        const QVariant v = e->Value();
        // A refused value stays in its edit until corrected; it never
        // reaches the set with another control's change.
        if (!InRange(*e, ctl)) return;
        // The value is converted to the type the entry declares, so the field gets the same kind
        // of value that ShowControl later reads.
        switch (ctl.Type) {
          case dtCurrency:
            SetFieldValue(param, ctl, CurrencyOf(v));
            break;
          case dtString:
            SetFieldValue(param, ctl, v.toString());
            break;
          default:
            SetFieldValue(param, ctl, v.toInt());
            break;
        }
      }
      return;
    case TCtlKind::Combo:
      if (auto* c = qobject_cast<QComboBox*>(w))
        if (c->currentIndex() >= 0) SetFieldValue(param, ctl, c->currentIndex());
      return;
    case TCtlKind::MaCombo:
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int kind = MaIndexToKind(c->currentIndex());
        if (kind >= 0) SetFieldValue(param, ctl, kind);
      }
      return;
    case TCtlKind::Check:
      if (auto* c = qobject_cast<QAbstractButton*>(w)) SetFieldValue(param, ctl, c->isChecked());
      return;
    case TCtlKind::Radio:
      // The pair stores through its first button: fixed period or not.
      if (auto* r = qobject_cast<QAbstractButton*>(w); r && ctl.Control[8] == '0')
        SetFieldValue(param, ctl, r->isChecked() ? 0 : 1);
      return;
  }
}

// Stores every built control, not just the one that changed. Nothing is written unless a chart, a
// slot and a parameter set are all present.
void TChartIndexBF::StoreParams() {
  if (!FThumbChart) return;
  TItemSetRec* set = Slot();
  TChartParam* p = Param();
  if (!set || !p) return;
  // A copy from before the change: StoreItems works from it, and the comparison further down needs
  // it after the set has been replaced.
  const TChtItems old = set->ChtIndexs;
  set->ChtIndexs = StoreItems(old, Rows);
  for (const TPageCtl& c : PageCtls()) StoreControl(c, *p);
  // Goes back to 0 with every store, whichever control caused it.
  p->FiboDp = 0;
  // The callback runs only when the main kinds changed, and before the redraw.
  if (MainKindsDiffer(old, set->ChtIndexs) && OnCandleKindChanged) OnCandleKindChanged();
  Redraw();
}

// Without a chart StoreParams writes nothing, and ShowAll then puts the stored values back over
// what the user entered.
void TChartIndexBF::ApplyControls() {
  if (Updating) return;
  StoreParams();
  ShowAll();
}

void TChartIndexBF::Redraw() {
  // Navigating to the same position makes the grid draw again without moving.
  if (FThumbChart) FThumbChart->Navigate(tnSame);
}

bool TChartIndexBF::InRange(const TKvMaskEdit& edit, const TPageCtl& ctl) {
  if (!ctl.IsNumericEdit()) return true;  // texts have no range
  const Currency v = CurrencyOf(edit.Value());
  // Day counts have a fixed range with both ends allowed, whatever limits the entry carries: 1 and
  // 300 pass, 0 and 301 are refused.
  if (ctl.Kind == TCtlKind::DayEdit) return v >= Currency(1) && v <= Currency(300);
  const TKvUpDown* ud = edit.UpDown();
  const Currency lo = ud ? ud->Min_ : Currency(ctl.Min);
  // Without an up-down the upper limit is worked out with TagMax, the same adjustment BuildPage
  // makes to the limit of an up-down.
  const Currency hi = ud ? ud->Max_ : Currency(TagMax(ctl.Tag, ctl.Max));
  return v >= lo && v <= hi;
}

void TChartIndexBF::EditValidate(TKvMaskEdit& edit, bool& canNext) {
  if (Updating) return;
  // The entry is found through the widget's object name, which MakeControl took from the same
  // table. When the value is out of range canNext becomes false and nothing is applied.
  if (const TPageCtl* ctl = FindPageCtl(edit.objectName())) canNext = InRange(edit, *ctl);
  if (canNext) ApplyControls();
}

// ---- the period

void TChartIndexBF::cmbKikanSelect(int index) {
  TChartParam* p = Param();
  if (!FThumbChart || !p || index < 0) return;
  // ComboVal is left as it is; an index of 0 or more is enough to mark a choice from the list.
  p->ComboIndex = index;
  ShowAll();
  Redraw();
}

void TChartIndexBF::cmbKikanChange(const QString& text) {
  TChartParam* p = Param();
  if (!FThumbChart || !p) return;
  const int n = PeriodOfText(text);
  // Text that yields no period is ignored, and the stored choice stays as it was.
  if (n == 0) return;
  p->ComboVal = n;
  // The -1 makes ShowAll show ComboVal as text instead of looking for a list entry.
  p->ComboIndex = -1;
  ShowAll();
  Redraw();
}

// ---- the reset menu

void TChartIndexBF::PopMnuClick(QAction* item) {
  if (!FThumbChart || !item || FMenuBusy || !StyleValid(ThumbStyle) || SlotIndex() < 0) return;
  // Keeps a second menu command from starting while this one is still resetting and redrawing.
  FMenuBusy = true;
  Updating = true;
  const auto style = TChartStyle(ThumbStyle);
  const int slot = SlotIndex();
  const QString name = item->objectName();
  // The two helpers write the defaults straight into the global tables, one for the chosen
  // indicators and one for their parameters, so each menu entry is some combination of them.
  auto items = [&](int s) { GetDefSlotItems(style, s + ThumbSlotFirst, ThumbChtSlots[size_t(style)][size_t(s)]); };
  auto params = [&](int s) { GetDefChartParamEx(style, s + ThumbSlotFirst, ThumbChartParams[size_t(style)][size_t(s)]); };
  // Only the two full resets also put the minute interval back; the partial ones leave it alone.
  bool minuteCheck = false;
  if (name == QLatin1String("mnuAllInit")) {
    items(slot);
    params(slot);
    minuteCheck = true;
  } else if (name == QLatin1String("mnuZenInit")) {
    // Covers every slot, but only for the current bar kind; the other kinds keep their settings.
    for (int s = 0; s < ThumbSlotCount; ++s) {
      items(s);
      params(s);
    }
    minuteCheck = true;
  } else if (name == QLatin1String("mnuIniParams")) {
    items(slot);
  } else if (name == QLatin1String("mnuChartParams")) {
    params(slot);
  }
  // Minute bars come back to the default interval choice.
  if (minuteCheck && style == chtFun) FThumbChart->SetFunCount(4);
  IdxTree->viewport()->update();
  // Cleared before ShowAll, which sets and clears the flag itself while it loads the new defaults
  // into the widgets.
  Updating = false;
  ShowAll();
  Redraw();
  // Called after every reset without comparing the kinds first, unlike in StoreParams.
  if (OnCandleKindChanged) OnCandleKindChanged();
  // The style bar's minute button names the length just reset.
  PagesLink().RepaintStyleBars();
  FMenuBusy = false;
}

// ---- the value line

void TChartIndexBF::btnValHLineClick() {
  if (!StyleValid(ThumbStyle)) return;
  // A reference into the current bar kind's settings, so the next line stores the new mode
  // directly.
  int& mode = StyleInis[size_t(ThumbStyle)].ValHLineTh;
  mode = NextValHLine(mode);
  // Passing no item only refreshes the marks and the glyph, which leaves the single redraw to the
  // line below.
  ValHLineThClick(nullptr);
  Redraw();
}

void TChartIndexBF::ValHLineThClick(QAction* item) {
  if (!StyleValid(ThumbStyle)) return;
  int& mode = StyleInis[size_t(ThumbStyle)].ValHLineTh;
  // With an item the mode is changed and the grid redrawn; with null the method only shows the
  // stored mode.
  if (item) {
    mode = TagOf(item);
    Redraw();
  }
  // Any mode other than 0, 1 or 2 is shown as the fourth entry.
  const int shown = mode >= 0 && mode <= 2 ? mode : 3;
  // The actions are not in an exclusive group, and clicking a checkable action toggles it, so
  // every mark is set afresh. This also puts back the mark of an entry that was picked a second
  // time.
  for (QAction* a : popValHLineTh->actions()) a->setChecked(TagOf(a) == shown);
  RefreshValHLineGlyph();
}

void TChartIndexBF::RefreshValHLineGlyph() {
  const int mode = StyleValid(ThumbStyle) ? StyleInis[size_t(ThumbStyle)].ValHLineTh : 0;
  btnValHLine->setIcon(QIcon(ValHLineGlyph(mode)));
}

// ---- the comparison code

void TChartIndexBF::cmbCdFind(QObject* sender, const QString& code, const QString& nam) {
  if (!FThumbChart) return;
  QString name = nam;
  // The name is looked up only when the caller has none, as in ReloadCd.
  if (name.isEmpty()) name = GetCdNam(code, 10, true);
  NamL->setText(name);
  ExCdTh = code;
  // A null sender marks a reload of the stored code, which updates the label without a redraw.
  if (sender) Redraw();
}

void TChartIndexBF::cmbExSelect() {
  // A section header only opens or closes its section.
  const QString code = CdExListLink().CdExGetCd(cmbEx->currentText());
  if (code.isEmpty() || !FThumbChart) return;
  cmbCd->SetCd(code);
  // The combo is passed as the sender so that this choice redraws the grid, just as a code entered
  // in the combo itself does.
  cmbCdFind(cmbCd, code, GetCdNam(code, 10, true));
}

// Puts the stored code back into the combo and its label; both steps are repeated together if a
// lookup throws.
void TChartIndexBF::ReloadCd() {
  WithMasterRetries([this] {
    cmbCd->SetCd(ExCdTh);
    cmbCdFind(nullptr, ExCdTh, QString());
  });
}

void TChartIndexBF::ReloadCd(TCdReload& unmade) {
  // ReloadCd's steps on the combo and the name label that are not made yet.
  WithMasterRetries([&unmade] {
    // Set before anything that can throw, so ShowCdReload still shows what was gathered even if
    // every try fails.
    unmade.Done = true;
    // The combo is to show the code in capitals, while ExCdTh itself stays as it was entered.
    unmade.Shown = ExCdTh.toUpper();
    if (TKvComboBoxCd::Recorded(unmade.Shown)) {
      unmade.Recent = SplitCommaText(CdList);
      // The name is looked up only when the code differs from the cached one. CachedCd is set
      // after the lookup succeeds, so a lookup that throws does not leave the new code paired with
      // the old name, and the next try asks again.
      if (unmade.Shown != unmade.CachedCd) {
        unmade.CachedNam = GetCdNam(unmade.Shown, 10, true);
        unmade.CachedCd = unmade.Shown;
      }
      unmade.Recent = TKvComboBoxCd::RecentWith(unmade.Recent, CdHistoryCount, unmade.Shown, unmade.CachedNam);
      // The shared list is updated right away, although the combo gets its own copy only in
      // ShowCdReload.
      CdList = JoinCommaText(unmade.Recent);
    }
    unmade.Name = GetCdNam(ExCdTh, 10, true);
  });
}

void TChartIndexBF::ShowCdReload(const TCdReload& unmade) {
  // Does nothing unless the reload ran, so an unused record cannot blank the combo and the label.
  if (!unmade.Done) return;
  cmbCd->ShowSetCd(unmade.Shown, unmade.Recent, unmade.CachedCd, unmade.CachedNam);
  NamL->setText(unmade.Name);
}

// ---- the line dialog

void TChartIndexBF::LineButtonClick(QWidget* button, bool isLine) {
  if (!FThumbChart || !button || !LineDialog) return;
  int page = -1;
  // Climbs from the button to the ancestor that sits directly in pgcIndex, the page's holder,
  // whose index is the page number. The button itself lies deeper, inside the scroll area's
  // content.
  for (QWidget* w = button; w; w = w->parentWidget())
    if (w->parentWidget() == pgcIndex) {
      page = pgcIndex->indexOf(w);
      break;
    }
  // The page number is turned into the item name the dialog works with, and isLine says whether a
  // line or a band was clicked.
  LineDialog(button, TTreeRows::PageItemName(page), isLine);
}
