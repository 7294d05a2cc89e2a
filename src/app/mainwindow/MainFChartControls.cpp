// The chart and thumbnail view controls of the tool bars: the layout bar
// rdoChartLayout and the indicator-mode combo cmbIniMode on the chart's tool
// bar, the bar-style bar rdoThumbStyle, the thumbnails' indicator-mode combo
// and the candle kinds on the thumbnails' one, the minute-length menu
// popFunCount behind the minute items' side buttons, and the view items of
// the thumbnail and chart pages' menus. The thumbnails themselves are
// reached through their page link.

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QCursor>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include "app/mainwindow/MainActions.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/ViewControls.h"
#include "app/mainwindow/ViewGlyphs.h"
#include "chart/ChartA.h"
#include "chartwindow/KBChart.h"
#include "chartwindow/LayoutF.h"
#include "controls/ControlEnvironment.h"
#include "controls/buttons/RadioKv.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

namespace {
// Both rows sit behind the ChtSetCount mode names that FillIniModeCombos adds, so below this value
// a row number of cmbIniMode is the mode itself, while these two are commands that
// cmbIniModeSelect must catch before SetIniMode.
constexpr int IniModeSeparator = ChtSetCount;  // "------------------"
constexpr int IniModeCopy = ChtSetCount + 1;   // "指標モード・コピー"
}  // namespace

// Runs once the tool bars tlbKBChart and tlbThumb and the combo cmbThumbCnt exist. popFunCount is
// made first because rdoThumbStyle takes its pointer here and FillLayoutRadio hands it out later.
// The items of the layout bar, the indicator combos and cmbCandle are filled by separate methods.
void TMainF::CreateChartControls() {
  popFunCount = new QMenu(this);
  popFunCount->setObjectName(QStringLiteral("popFunCount"));
  connect(popFunCount, &QMenu::aboutToShow, this, &TMainF::popFunCountPopup);

  rdoChartLayout = new TRadioKv(tlbKBChart);
  rdoChartLayout->setObjectName(QStringLiteral("rdoChartLayout"));
  // The item index serves directly as the layout number, because FillLayoutRadio adds one item per
  // entry of Layouts, in table order.
  rdoChartLayout->OnClick = [this](QObject*) { SetChartLayout(rdoChartLayout->ItemIndex()); };
  // A minute item's side button names the active pane's minute length.
  for (auto& caption : rdoChartLayout->OnGetBtnCap)
    caption = [this](QObject*, QString& cap) {
      const TKBChartF* w = ChartWindow();
      const TChartA* chart = w ? w->ActiveChart() : nullptr;
      // With no chart in the active pane, or one of another style, cap keeps the text it came in
      // with.
      if (!chart || chart->Style != chtFun) return;
      QStringList names;
      for (const TComboItem& item : KikanMenuItems) names << QString::fromUtf8(item.Text);
      cap = MinuteSideCaption(chart->GetFunId(), chart->GetFunVal(), names);
    };
  tlbKBChart->addWidget(rdoChartLayout);
  auto* btnLayout = new QToolButton(tlbKBChart);
  btnLayout->setObjectName(QStringLiteral("btnLayout"));
  btnLayout->setText(QStringLiteral("設定"));
  btnLayout->setToolTip(QStringLiteral("レイアウト設定"));
  tlbKBChart->addWidget(btnLayout);
  connect(btnLayout, &QToolButton::clicked, this, &TMainF::btnLayoutClick);
  cmbIniMode = new QComboBox(tlbKBChart);
  cmbIniMode->setObjectName(QStringLiteral("cmbIniMode"));
  connect(cmbIniMode, &QComboBox::activated, this, &TMainF::cmbIniModeSelect);
  tlbKBChart->addWidget(cmbIniMode);

  rdoThumbStyle = new TRadioKv(tlbThumb);
  rdoThumbStyle->setObjectName(QStringLiteral("rdoThumbStyle"));
  rdoThumbStyle->SetItems({QStringLiteral("分"), QStringLiteral("日"), QStringLiteral("週"), QStringLiteral("月")});
  rdoThumbStyle->SetSideBtn(0, true);
  // The same menu object also serves the minute items of the layout bar. It doesn't know which bar
  // opened it: popFunCountPopup and popFunCountClick decide by the current page.
  rdoThumbStyle->PopUpBtn[0] = popFunCount;
  // Items count from 0 and styles from 1: a click on 日, item 1, sets style 2.
  rdoThumbStyle->OnClick = [this](QObject*) { SetThumbStyle(rdoThumbStyle->ItemIndex() + 1); };
  // The minute item's side button names the thumbnails' minute length.
  rdoThumbStyle->OnGetBtnCap[0] = [](QObject*, QString& cap) {
    QStringList names;
    for (const TComboItem& item : KikanMenuItems) names << QString::fromUtf8(item.Text);
    cap = MinuteSideCaption(ThumbnailLink().FunId(), ThumbnailLink().FunVal(), names);
  };
  tlbThumb->addWidget(rdoThumbStyle);
  cmbIniModeTh = new QComboBox(tlbThumb);
  cmbIniModeTh->setObjectName(QStringLiteral("cmbIniModeTh"));
  connect(cmbIniModeTh, &QComboBox::activated, this, &TMainF::cmbIniModeThSelect);
  tlbThumb->addWidget(cmbIniModeTh);
  // The pane linkage menu on the chart's tool bar.
  PopCandleAria = new QMenu(this);
  PopCandleAria->setObjectName(QStringLiteral("PopCandleAria"));
  const char* const arias[3] = {"連動しない(&0)", "マウス移動で、表示のみ連動する(&1)",
                                "マウス移動で、表示と動作を連動する(&2)"};
  for (int tag = 0; tag < 3; ++tag) {
    QAction* a = PopCandleAria->addAction(QString::fromUtf8(arias[tag]));
    // PopCandleAriaPopup finds the item to check by this name, so the prefix and the number must
    // stay in step with it.
    a->setObjectName(QStringLiteral("CandleAria%1").arg(tag));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, tag] { CandleAriaClick(tag); });
  }
  PopCandleAria->addSeparator();
  const char* const moves[3] = {"日足の最終位置を、週足・月足へ反映する(&D)",
                                "週足の最終位置を、日足・月足へ反映する(&W)",
                                "月足の最終位置を、日足・週足へ反映する(&M)"};
  for (int i = 0; i < 3; ++i) {
    QAction* a = PopCandleAria->addAction(QString::fromUtf8(moves[i]));
    // Numbers 20 to 22 go to CandleMoveClick. The names lack the CandleAria prefix, so the check
    // update on opening passes these items by.
    a->setObjectName(QStringLiteral("miCandleMove%1").arg(20 + i));
    connect(a, &QAction::triggered, this, [this, i] { CandleMoveClick(20 + i); });
  }
  connect(PopCandleAria, &QMenu::aboutToShow, this, &TMainF::PopCandleAriaPopup);
  auto* btnCandleAria = new QToolButton(tlbKBChart);
  btnCandleAria->setObjectName(QStringLiteral("btnCandleAria"));
  btnCandleAria->setText(QStringLiteral("連動"));
  btnCandleAria->setMenu(PopCandleAria);
  btnCandleAria->setPopupMode(QToolButton::InstantPopup);
  tlbKBChart->addWidget(btnCandleAria);

  // The thumbnail-count panel.
  pnlThumbN = new QWidget(this);
  pnlThumbN->setObjectName(QStringLiteral("pnlThumbN"));
  pnlThumbN->setAutoFillBackground(true);
  auto* countLayout = new QHBoxLayout(pnlThumbN);
  countLayout->setContentsMargins(4, 4, 4, 4);
  CountNxE = new QLineEdit(pnlThumbN);
  CountNxE->setObjectName(QStringLiteral("CountNxE"));
  CountNyE = new QLineEdit(pnlThumbN);
  CountNyE->setObjectName(QStringLiteral("CountNyE"));
  auto* btnThumbNClose = new QPushButton(QStringLiteral("閉じる"), pnlThumbN);
  btnThumbNClose->setObjectName(QStringLiteral("btnThumbNClose"));
  countLayout->addWidget(new QLabel(QStringLiteral("横"), pnlThumbN));
  countLayout->addWidget(CountNxE);
  countLayout->addWidget(new QLabel(QStringLiteral("縦"), pnlThumbN));
  countLayout->addWidget(CountNyE);
  countLayout->addWidget(btnThumbNClose);
  for (QLineEdit* e : {CountNxE, CountNyE}) {
    // The validator only limits typing to 0 to 999. What is applied still passes through
    // ThumbCountValue in ThumbNClick.
    e->setValidator(new QIntValidator(0, 999, e));
    e->setMaximumWidth(40);
    // Leaving an edit applies what was typed there.
    connect(e, &QLineEdit::editingFinished, this, [this] {
      // Only typing sets the modified mark; setText clears it. Focus that merely passes through an
      // edit therefore applies nothing, and ThumbNCancel can clear the marks to keep a discarded
      // entry from being applied.
      if (CountNxE->isModified() || CountNyE->isModified()) ThumbNClick();
    });
    // The widget context limits Escape to the edit that has the focus, so the key keeps its other
    // uses elsewhere in the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), e, nullptr, nullptr, Qt::WidgetShortcut);
    connect(esc, &QShortcut::activated, this, &TMainF::ThumbNCancel);
  }
  connect(btnThumbNClose, &QPushButton::clicked, this, [this] {
    // Applies the counts even when nothing was typed, which turns the provisional choice made by
    // ShowThumbCountInput into the settled one.
    ThumbNClick();
    pnlThumbN->hide();
  });
  pnlThumbN->hide();
  // Activated comes only from the user's choice, not from setCurrentIndex, so mnuThumbClick can
  // move the combo without a second selection. Row 11 is a command that opens the count panel;
  // rows 0 to 10 are count choices.
  connect(cmbThumbCnt, &QComboBox::activated, this, [this](int index) {
    if (index == 11) {
      ShowThumbCountInput(true);
    } else {
      ThumbCnt = index;
      ThumbnailLink().SelectCount(index);
    }
  });

  cmbCandle = new QComboBox(tlbThumb);
  cmbCandle->setObjectName(QStringLiteral("cmbCandle"));
  // The row number arrives as the candle kind, so the names given to FillCandleKinds must be in
  // the order of the kinds.
  connect(cmbCandle, &QComboBox::activated, this, &TMainF::mnuCandleClick);
  tlbThumb->addWidget(cmbCandle);
  // Comes after the controls because the menu code uses cmbThumbCnt for its captions and its
  // handlers update the combos and bars made above.
  CreateViewMenus();
}

namespace {
// One row of a menu table. Name becomes the object name and is read as Latin-1, Caption is UTF-8
// text, and Tag is the number the handlers and CheckByTag work with.
struct TMenuItemDef {
  const char* Name;
  const char* Caption;
  int Tag;
};

// The thumbnail page's menu: bar styles (Tag + 1 is the style) and candle
// kinds (Tag is the kind; the bar chart has no handler).
constexpr TMenuItemDef ThumbStyleItems[] = {{"mnuThFun", "分足(&F)", 0},
                                            {"mnuThDay", "日足(&D)", 1},
                                            {"mnuThWeek", "週足(&S)", 2},
                                            {"mnuThMon", "月足(&M)", 3}};
constexpr TMenuItemDef CandleItems[] = {
    {"mnuCandleNr", "標準ローソク足(&N)", 0}, {"mnuCandleBa", "バーチャート(&B)", 1},
    {"mnuCandleLi", "ラインチャート(&L)", 2}, {"mnuCandleAr", "アームズ足(&B)", 3},
    {"mnuCandleAv", "平均足(&H)", 4},         {"mnuCandleSi", "新値足(&S)", 5},
    {"mnuCandleRk", "練行足(&R)", 6},         {"mnuCandleKg", "カギ足(&K)", 7},
    {"mnuCandlePF", "Ｐ＆Ｆ(&P)", 8},         {"mnuCandleAn", "逆ウオッチ(&G)", 9}};
// The chart page's menu: layouts (Tag 20 the layout editor) and indicator
// modes (Tag is the mode; the profile item, Tag -1, has no handler).
constexpr TMenuItemDef LayoutItems[] = {{"mnuLayout0", "分足(&1)", 0},
                                        {"mnuLayout1", "分足＋日足(&2)", 1},
                                        {"mnuLayout2", "日足(&3)", 2},
                                        {"mnuLayout3", "日足＋週足(&4)", 3},
                                        {"mnuLayout4", "週足(&5)", 4},
                                        {"mnuLayout5", "週足＋月足(&6)", 5},
                                        {"mnuLayout6", "月足(&7)", 6},
                                        {"mnuLayout7", "日足＋週足＋月足(&8)", 7},
                                        {"mnuLayout8", "Ａレイアウト(&A)", 8},
                                        {"mnuLayout9", "Ｂレイアウト(&B)", 9},
                                        {"mnuLayout10", "Ｃレイアウト(&C)", 10},
                                        {"mnuLayout11", "Ｄレイアウト(&D)", 11},
                                        {"mnuLayout12", "Ｅレイアウト(&E)", 12},
                                        {"mnuLayout13", "Ｆレイアウト(&F)", 13},
                                        {"mnuLayoutSet", "レイアウト設定(&S)", 20}};
// The number in a name isn't the mode: mnuIniMode4 has mode 3 and mnuIniMode17 has mode 28.
// Handlers and checks must use Tag. Modes without a row, such as 7, leave the whole group
// unchecked.
constexpr TMenuItemDef IniModeItems[] = {
    {"mnuIniMode0", "最適指標(&A)", 0},       {"mnuIniMode1", "多数決指標(&T)", 1},
    {"mnuIniMode2", "パターン予想(&P)", 2},   {"mnuIniMode3", "プロファイル(&F)", -1},
    {"mnuIniMode4", "トレンド分析(&T)", 3},   {"mnuIniMode5", "３点チャージ(&C)", 4},
    {"mnuIniMode6", "ＭＭ法(&M)", 5},         {"mnuIniMode7", "エルダー３段階(&E)", 6},
    {"mnuIniMode8", "ユーザ設定１(&1)", 8},   {"mnuIniMode9", "ユーザ設定２(&2)", 9},
    {"mnuIniMode10", "ユーザ設定３(&3)", 10}, {"mnuIniMode11", "ユーザ設定４(&4)", 11},
    {"mnuIniMode12", "ユーザ設定５(&5)", 12}, {"mnuIniMode13", "ユーザ設定６(&6)", 13},
    {"mnuIniMode14", "ユーザ設定７(&7)", 14}, {"mnuIniMode15", "ユーザ設定８(&8)", 15},
    {"mnuIniMode16", "ユーザ設定９(&9)", 16}, {"mnuIniMode17", "比較チャート(&H)", 28},
    {"mnuIniMode18", "銘柄専用１(&X)", 29},   {"mnuIniMode19", "銘柄専用２(&Y)", 30},
    {"mnuIniMode20", "銘柄専用３(&Z)", 31}};

// Only builds the item; the caller connects it. The ViewGroup property lets several independent
// sets of checks share one menu, since CheckByTag touches only the items of the group it's given.
QAction* AddItem(QMenu* menu, const TMenuItemDef& d, bool checkable, const char* group) {
  QAction* a = menu->addAction(QString::fromUtf8(d.Caption));
  a->setObjectName(QLatin1String(d.Name));
  a->setProperty("Tag", d.Tag);
  a->setProperty("ViewGroup", QLatin1String(group));
  a->setCheckable(checkable);
  return a;
}

// Checks the item of Menu's Group whose Tag is Tag; the group's others
// are unchecked.
void CheckByTag(QMenu* menu, const char* group, int tag) {
  // Setting a check in code doesn't emit triggered, so no item handler runs from here. A tag that
  // no item carries, such as -2, clears the whole group.
  if (!menu) return;
  for (QAction* a : menu->actions())
    if (a->isCheckable() && a->property("ViewGroup").toString() == QLatin1String(group))
      a->setChecked(a->property("Tag").toInt() == tag);
}
}  // namespace

// Extends the page menus that TabMenus already holds, 0 for the thumbnails and 1 for the chart; a
// null entry is skipped. Checks are mostly set later, when a menu is about to show, so the items
// needn't match the current state here.
void TMainF::CreateViewMenus() {
  if (QMenu* pop = TabMenus[0]) {
    pop->addSeparator();
    for (const TMenuItemDef& d : ThumbStyleItems) {
      QAction* a = AddItem(pop, d, true, "style");
      connect(a, &QAction::triggered, this, [this, tag = d.Tag] { SetThumbStyle(tag + 1); });
    }
    pop->addSeparator();
    for (const TMenuItemDef& d : CandleItems) {
      QAction* a = AddItem(pop, d, true, "candle");
      a->setIcon(QIcon(CandleGlyph(d.Tag)));
      // Qt flips a checkable item before it emits triggered, so the click has already moved the
      // check by the time the handler runs. ShowCandleKind sets the group back to FCandleKind.
      if (d.Tag == 1)  // no handler: the check stays where it was
        connect(a, &QAction::triggered, this, [this] { ShowCandleKind(FCandleKind); });
      else
        connect(a, &QAction::triggered, this, [this, tag = d.Tag] { mnuCandleClick(tag); });
    }
    pop->addSeparator();
    // Tags 0 to 11 match the rows of cmbThumbCnt, and tag 11 opens the count panel. That one is a
    // command and so not checkable.
    for (int tag = 0; tag <= 11; ++tag) {
      const QString name = tag < 10 ? QStringLiteral("mnuThumb%1").arg(tag)
                                    : QString(QLatin1String(tag == 10 ? "mnuThumbN" : "mnuThumbNS"));
      // The caption comes from the combo, so the combo has to be filled before this runs. A row it
      // lacks shows the object name instead.
      QAction* a = pop->addAction(cmbThumbCnt && tag < cmbThumbCnt->count() ? cmbThumbCnt->itemText(tag) : name);
      a->setObjectName(name);
      a->setProperty("Tag", tag);
      a->setProperty("ViewGroup", QStringLiteral("count"));
      a->setCheckable(tag != 11);
      connect(a, &QAction::triggered, this, [this, tag] { mnuThumbClick(tag); });
    }
    connect(pop, &QMenu::aboutToShow, this, &TMainF::popThumbPopup);
  }
  if (QMenu* pop = TabMenus[1]) {
    pop->addSeparator();
    for (const TMenuItemDef& d : LayoutItems) {
      if (d.Tag == 20) pop->addSeparator();
      QAction* a = AddItem(pop, d, d.Tag != 20, "layout");
      // The test keeps tags without a table entry from indexing Layouts. These pictures are only
      // the first ones; popChartPopup draws them again each time the menu opens.
      if (d.Tag < LayoutCount) a->setIcon(QIcon(LayoutGlyph(Layouts[size_t(d.Tag)])));
      connect(a, &QAction::triggered, this, [this, tag = d.Tag] { mnuKBLayoutClick(tag); });
    }
    pop->addSeparator();
    for (const TMenuItemDef& d : IniModeItems) {
      QAction* a = AddItem(pop, d, d.Tag >= 0, "mode");
      // The row with Tag -1 is neither connected nor checkable, so CheckByTag leaves it out as
      // well.
      if (d.Tag >= 0) connect(a, &QAction::triggered, this, [this, tag = d.Tag] { mnuIniModeClick(tag); });
    }
    connect(pop, &QMenu::aboutToShow, this, &TMainF::popChartPopup);
  }
  // The function keys, below the function bar's item.
  if (QMenu* view = menuBar()->findChild<QMenu*>(QStringLiteral("mnuView"))) {
    auto* a = new QAction(QIcon(FunctionKeyGlyph()), QStringLiteral("ファンクション・キー使用(&P)"), view);
    a->setObjectName(QStringLiteral("mnuUsePFKey"));
    a->setCheckable(true);
    a->setChecked(UsePFKey);
    QAction* before = nullptr;
    const QList<QAction*> items = view->actions();
    // The loop stops one short of the end because it takes the item after actVF. If actVF is last
    // or absent, before stays null and insertAction appends the new item.
    for (qsizetype i = 0; i + 1 < items.size(); ++i)
      if (items[i]->objectName() == QLatin1String("actVF")) before = items[i + 1];
    view->insertAction(before, a);
    connect(a, &QAction::triggered, this, [this] { mnuUsePFKeyClick(true); });
  }
}

// ------------------------------------------------------ page menus

void TMainF::popThumbPopup() {
  CheckByTag(TabMenus[0], "count", ThumbCnt);
  // Bit 0x80 is masked off and the rest is held to the four styles before going over to tags. A
  // ThumbStyle of 0x82 gives style 2 and checks tag 1, the daily bars; 0 is shown as style 1.
  CheckByTag(TabMenus[0], "style", std::clamp(ThumbStyle & 0x7F, 1, 4) - 1);
}

// Menu counterpart of the cmbThumbCnt handler. Moving the combo in code doesn't emit activated, so
// the thumbnails have to be told here.
void TMainF::mnuThumbClick(int tag) {
  if (tag == 11) {
    // The menu gives no combo row to line up with, so the panel opens at its fixed position.
    ShowThumbCountInput(false);
    return;
  }
  if (tag < 0 || tag > 10) return;
  ThumbCnt = tag;
  if (cmbThumbCnt) cmbThumbCnt->setCurrentIndex(tag);
  ThumbnailLink().SelectCount(tag);
}

// Only brings the controls in line: FCandleKind and the thumbnails stay as they are. A kind
// outside 0 to 9 is shown as 0, and the combo is left alone while it has no such row.
void TMainF::ShowCandleKind(int kind) {
  const int k = kind >= 0 && kind <= 9 ? kind : 0;
  if (cmbCandle && k < cmbCandle->count()) cmbCandle->setCurrentIndex(k);
  CheckByTag(TabMenus[0], "candle", k);
  if (rdoThumbStyle) rdoThumbStyle->update();
}

// Shared by cmbCandle and the menu. Unlike ShowCandleKind it ignores a kind out of range rather
// than falling back to 0, so a bad value never reaches FCandleKind or the thumbnails.
void TMainF::mnuCandleClick(int kind) {
  if (kind < 0 || kind > 9) return;
  FCandleKind = kind;
  ShowCandleKind(kind);
  ThumbnailLink().SetCandleKind(kind);
}

void TMainF::popChartPopup() {
  CheckByTag(TabMenus[1], "layout", ChartLayout);
  // The layout pictures follow the table as the layout editor left it.
  for (QAction* a : TabMenus[1]->actions())
    if (a->property("ViewGroup").toString() == QLatin1String("layout"))
      if (const int tag = a->property("Tag").toInt(); tag >= 0 && tag < LayoutCount)
        a->setIcon(QIcon(LayoutGlyph(Layouts[size_t(tag)])));
  const TKBChartF* w = ChartWindow();
  // Without an active chart, -2 matches no mode, so no item stays checked from an earlier opening.
  CheckByTag(TabMenus[1], "mode", w && w->ActiveChart() ? w->ActiveIniMode() : -2);
}

// Tags beyond the layout table need no test here, as SetChartLayout ignores them.
void TMainF::mnuKBLayoutClick(int tag) {
  if (tag == 20)
    btnLayoutClick();
  else
    SetChartLayout(tag);
}

void TMainF::mnuIniModeClick(int mode) { SetIniMode(mode); }

void TMainF::btnLayoutClick() {
  if (pnlInputInt) pnlInputInt->hide();
  ShowLayoutF(this);
}

// Works in both directions. With sender true the item's new check is copied into UsePFKey; with
// false the item is set from UsePFKey, for when the flag was changed elsewhere. Nothing happens if
// CreateViewMenus found no view menu to put the item in.
void TMainF::mnuUsePFKeyClick(bool sender) {
  auto* a = menuBar()->findChild<QAction*>(QStringLiteral("mnuUsePFKey"));
  if (!a) return;
  if (sender)
    UsePFKey = a->isChecked();
  else
    a->setChecked(UsePFKey);
}

// ------------------------------------------------------------ layouts

void TMainF::FillLayoutRadio() {
  // Can be called again whenever the layout table has changed; everything on the bar is derived
  // anew from Layouts.
  if (!rdoChartLayout) return;
  QStringList names;
  for (const TLayoutRec& l : Layouts) names << l.Hedder;
  rdoChartLayout->SetItems(names);
  // Side buttons go to the first eleven layouts at most. A layout gets one only if its Place is 0
  // and its Style1 is chtFun. The others are explicitly set to no button and a null menu, so an
  // item that was a minute layout before an edit loses its old one.
  for (int i = 0; i < LayoutCount && i <= 10; ++i) {
    const bool minute = Layouts[size_t(i)].Place == 0 && Layouts[size_t(i)].Style1 == chtFun;
    rdoChartLayout->SetSideBtn(i, minute);
    rdoChartLayout->PopUpBtn[size_t(i)] = minute ? popFunCount : nullptr;
  }
  // A stored layout outside the table selects the nearest end instead of an item that doesn't
  // exist.
  rdoChartLayout->SetItemIndex(std::clamp(ChartLayout, 0, LayoutCount - 1));
}

// Only schedules a repaint; items and selection stay as they are.
void TMainF::RepaintStyleBars() {
  if (rdoChartLayout) rdoChartLayout->update();
  if (rdoThumbStyle) rdoThumbStyle->update();
}

// Common path of the layout bar and the chart menu. An invalid number returns before any state
// changes. ChartLayout is set before the chart page is told, so code run from SetLayout already
// sees the new value. pnlInputInt must exist by the first call.
void TMainF::SetChartLayout(int layout) {
  if (layout < 0 || layout >= LayoutCount) return;
  pnlInputInt->hide();
  ChartLayout = layout;
  if (rdoChartLayout) rdoChartLayout->SetItemIndex(layout);
  ChartPageLink().SetLayout(layout);
  SetStyleColors();
}

// ------------------------------------------------------ indicator modes

void TMainF::FillIniModeCombos() {
  // One test covers both combos, since CreateChartControls makes them together. Clearing and
  // selecting here don't emit activated, so refilling changes no pane's mode.
  if (!cmbIniMode) return;
  cmbIniMode->clear();
  for (int i = 0; i < ChtSetCount; ++i) cmbIniMode->addItem(SimNames[1][size_t(i)]);
  // These two rows must follow the mode names directly and in this order, as IniModeSeparator and
  // IniModeCopy are their row numbers.
  cmbIniMode->addItem(QStringLiteral("------------------"));
  cmbIniMode->addItem(QStringLiteral("指標モード・コピー"));
  const TKBChartF* w = ChartWindow();
  cmbIniMode->setCurrentIndex(w ? w->ActiveIniMode() : 0);
  QStringList all;
  for (const QString& n : SimNames[0]) all << n;
  cmbIniModeTh->clear();
  cmbIniModeTh->addItems(ThumbIniModeItems(all));
  cmbIniModeTh->setCurrentIndex(ThumbIniMode);
}

// Used by both the combo and the chart menu. The mode goes to the active pane only; without a
// chart window just the combo moves. The layout bar is repainted at the end.
void TMainF::SetIniMode(int mode) {
  if (mode < 0 || mode >= ChtSetCount) return;
  pnlInputInt->hide();
  cmbIniMode->setCurrentIndex(mode);
  if (TKBChartF* w = ChartWindow()) w->SetPaneIniMode(w->ActiveChart(), w->ActivePaneNo(), mode);
  if (rdoChartLayout) rdoChartLayout->update();
}

void TMainF::cmbIniModeSelect(int index) {
  if (index == IniModeSeparator) {
    ControlBeep();
    // The combo has already moved to the separator when activated arrives, so the row of the
    // active pane's mode is selected again.
    if (const TKBChartF* w = ChartWindow()) cmbIniMode->setCurrentIndex(w->ActiveIniMode());
    return;
  }
  if (index == IniModeCopy) {
    // The copy row is a command and not a mode: the combo is put back on the current mode first,
    // then the copy state is toggled.
    if (const TKBChartF* w = ChartWindow()) cmbIniMode->setCurrentIndex(w->ActiveIniMode());
    IndicatorPanelA().ToggleIniCopy();
    return;
  }
  SetIniMode(index);
}

void TMainF::cmbIniModeThSelect(int index) {
  if (index < 0 || index >= ThumbSlotCount) return;
  // ThumbIniMode keeps the combo's row, which lets FillIniModeCombos select it again directly. The
  // thumbnails get the row plus 3, so row 0 is passed to them as 3.
  ThumbIniMode = index;
  ThumbnailLink().SetIniMode(index + 3);
  ThumbnailLink().Refresh();
}

// Display only: the pane's own mode isn't changed, and a number without a row leaves the combo as
// it was.
void TMainF::ShowIniMode(int mode) {
  if (cmbIniMode && mode >= 0 && mode < cmbIniMode->count()) cmbIniMode->setCurrentIndex(mode);
}

void TMainF::ChartsSubStyleItems() {
  // Goes through all four pane slots and skips empty ones, so it works for layouts with fewer
  // panes. Without a chart window it does nothing.
  if (TKBChartF* w = ChartWindow())
    for (int i = 0; i < 4; ++i)
      if (TChartA* chart = w->GetChart(i)) chart->SubReqItems();
}

void TMainF::ChartsAddStyleItems() {
  if (TKBChartF* w = ChartWindow())
    for (int i = 0; i < 4; ++i)
      if (TChartA* chart = w->GetChart(i)) chart->AddReqItems();
}

// Updates both pages whichever one is in front, then the style colors.
void TMainF::ChartOptionChanged() {
  ThumbnailLink().Refresh();
  ChartPageLink().ReDsp(true);
  SetStyleColors();
}

// --------------------------------------------------- bar styles, candles

void TMainF::SetThumbStyle(int style) {
  if (style < 1 || style > 4) return;
  if (pnlInputInt) pnlInputInt->hide();
  // Stores the plain style 1 to 4, while the bar and the menu count from 0: style 3 selects item 2
  // and checks tag 2, the weekly bars. The thumbnails get the style before ReDsp, so the redisplay
  // already uses it.
  ThumbStyle = style;
  if (rdoThumbStyle) rdoThumbStyle->SetItemIndex(style - 1);
  CheckByTag(TabMenus[0], "style", style - 1);
  ThumbnailLink().SetStyle(style);
  ThumbnailLink().ReDsp();
  SetStyleColors();
}

void TMainF::FillCandleKinds(const QStringList& names) {
  if (!cmbCandle) return;
  // Filling an emptied combo makes Qt select row 0, so the current kind has to be shown again
  // afterwards with ShowCandleKind.
  cmbCandle->clear();
  cmbCandle->addItems(names);
}

// ------------------------------------------------------ minute lengths

void TMainF::BuildFunCountMenu(const std::vector<TFunCountItem>& items) {
  // Replaces the whole menu. Clearing deletes the old actions, which the menu owns, so no pointer
  // to one may be kept across a call.
  if (!popFunCount) return;
  popFunCount->clear();
  // Ties the radio items together so that checking one unchecks the others; plain commands stay
  // outside the group.
  auto* group = new QActionGroup(popFunCount);
  for (const TFunCountItem& item : items) {
    QAction* a = popFunCount->addAction(item.Caption);
    a->setProperty("Tag", item.Tag);
    a->setCheckable(item.Radio);
    if (item.Radio) group->addAction(a);
    // The tag is copied because the handler runs long after the items passed in may be gone.
    const int tag = item.Tag;
    connect(a, &QAction::triggered, this, [this, tag] { popFunCountClick(tag); });
  }
}

void TMainF::popFunCountPopup() {
  const TKBChartF* w = ChartWindow();
  const bool thumbs = PageNo() == 0;
  const TChartA* chart = !thumbs && w ? w->ActiveChart() : nullptr;
  // On page 0 the length comes from the thumbnails, otherwise from the active chart. With no chart
  // the values are 0 minutes and index -2, which matches no item and so clears the checks.
  const int minutes = thumbs ? ThumbnailLink().FunVal() : chart ? chart->GetFunVal() : 0;
  const int index = thumbs ? ThumbnailLink().FunId() : chart ? chart->GetFunId() : -2;
  for (QAction* a : popFunCount->actions()) {
    const int tag = a->property("Tag").toInt();
    // The item with tag -1 carries the current minute length in its caption, so its text is
    // renewed at every opening.
    if (tag == -1) a->setText(FunCountUserCaption(minutes));
    if (a->isCheckable()) a->setChecked(tag == index);
  }
}

void TMainF::popFunCountClick(int tag) {
  const int page = PageNo();
  // Tag 99 isn't a length but opens the interval input. It returns before the style is touched, so
  // opening the input alone changes no bars.
  if (tag == 99) {
    ShowIntervalInput(page == 0 ? 0 : 1, 1);
    return;
  }
  if (page == 0) {
    // Minute bars of that length on the thumbnails.
    ThumbStyle = 1;
    if (rdoThumbStyle) rdoThumbStyle->SetItemIndex(0);
    CheckByTag(TabMenus[0], "style", 0);
    ThumbnailLink().SetStyle(1);
    ThumbnailLink().SetFunMinutes(tag, ThumbnailLink().FunVal());
    ThumbnailLink().ReDsp();
    if (rdoThumbStyle) rdoThumbStyle->update();
  } else if (page == 1 || page == 2) {
    TKBChartF* w = ChartWindow();
    if (TChartA* chart = w ? w->ActiveChart() : nullptr) {
      // The active pane is switched to minute bars whatever style it had, and both settings are
      // made before the single ReDsp.
      chart->SetStyle(chtFun);
      chart->SetFunId(tag);
      ChartPageLink().ReDsp(true);
    }
  }
  if (rdoChartLayout) rdoChartLayout->update();
}

// ------------------------------------------------------ pane linkage

void TMainF::PopCandleAriaPopup() {
  // The linkage mode is kept once, in the chtDay entry of StyleInis, and not per pane. The checks
  // are set from it at each opening, so CandleAriaClick only has to store the new mode.
  const int mode = StyleInis[chtDay].CandleAria;
  for (QAction* a : PopCandleAria->actions())
    if (a->objectName().startsWith(QLatin1String("CandleAria")))
      a->setChecked(a->objectName() == QStringLiteral("CandleAria%1").arg(mode));
}

void TMainF::CandleAriaClick(int tag) {
  if (tag >= 0 && tag <= 2) StyleInis[chtDay].CandleAria = tag;
}

// ------------------------------------------------- thumbnail count

void TMainF::ShowThumbCountInput(bool fromCombo) {
  // The size must be settled first, since the centering below uses the panel's width.
  pnlThumbN->adjustSize();
  QPoint at(625, 500);
  if (fromCombo) {
    const QPoint combo = cmbThumbCnt->mapTo(this, QPoint(0, 0));
    const int itemHeight = cmbThumbCnt->fontMetrics().height() + 2;
    // Centers the panel under the combo, 40 further left, and lowers it by eleven estimated rows,
    // level with row 11 of a list opened downwards. With the combo at (200, 30), 100 wide and 24
    // high, a panel 180 wide and a font height of 16, x is 200 - 40 - 40 = 120 and y is 30 + 24 +
    // 11 * 18 = 252.
    at = QPoint(combo.x() + (cmbThumbCnt->width() - pnlThumbN->width()) / 2 - 40,
                combo.y() + cmbThumbCnt->height() + 11 * itemHeight);
  }
  pnlThumbN->move(std::max(0, at.x()), std::max(0, at.y()));
  // The old choice is saved before ThumbCnt becomes 10, so that ThumbNCancel can return to it. The
  // thumbnails aren't told of the 10 until the counts are applied.
  FThumbCntPrev = ThumbCnt;
  ThumbCnt = 10;
  CountNxE->setText(QString::number(std::clamp(ThumbNx, 1, 10)));
  CountNyE->setText(QString::number(std::clamp(ThumbNy, 1, 10)));
  pnlThumbN->show();
  pnlThumbN->raise();
  QCursor::setPos(pnlThumbN->mapToGlobal(pnlThumbN->rect().center()));
  // Puts typing and the Escape shortcut, which needs the focus in an edit, to work at once.
  CountNxE->setFocus();
}

void TMainF::ThumbNClick() {
  // An empty edit reads as 0. ThumbCountValue gets the count now in force along with the entry,
  // and its result is written back so the edits show what was really applied.
  const int nx = ThumbCountValue(CountNxE->text().toInt(), ThumbNx);
  const int ny = ThumbCountValue(CountNyE->text().toInt(), ThumbNy);
  CountNxE->setText(QString::number(nx));  // also clears the modified marks
  CountNyE->setText(QString::number(ny));
  ThumbNx = nx;
  ThumbNy = ny;
  ThumbCnt = 10;
  // Once applied, the entry can no longer be cancelled: if the panel was opened at choice 4, a
  // later Escape returns to 10 with the new counts.
  FThumbCntPrev = 10;
  // Both counts are handed over before choice 10 is selected, so the selection works with the new
  // numbers.
  ThumbnailLink().SetCountNx(nx);
  ThumbnailLink().SetCountNy(ny);
  ThumbnailLink().SelectCount(10);
}

void TMainF::ThumbNCancel() {
  const int prev = FThumbCntPrev;
  // The marks are cleared before the panel is hidden. Hiding takes the focus from the edit, and
  // with a mark still set editingFinished would run ThumbNClick and apply the entry being
  // discarded.
  CountNxE->setModified(false);
  CountNyE->setModified(false);
  pnlThumbN->hide();
  ThumbCnt = prev;
  ThumbnailLink().SelectCount(ThumbCnt);
}
