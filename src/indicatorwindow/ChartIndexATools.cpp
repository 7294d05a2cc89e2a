// The panel's small tools: the indicator search and the tree's navigation
// buttons (the search row under the tool row), the comparison codes 2 to 5
// of the comparison page, and the memo strip's way to the memo search.

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ExCdPicker.h"
#include "chartwindow/ExCdPickerF.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IdxTree.h"
#include "indicatorwindow/TreeSearch.h"
#include "indicatorwindow/diary/DiaryStrip.h"

namespace {

// Runs the small tools around the tree: the search row with its navigation buttons, the comparison
// codes 2 to 5, and the click on the memo strip. CreatePanelTools builds the search row and lets
// btnDspSrcClick decide whether it shows, from an option kept for each bar kind. Searches start
// from the selected node and move the selection, so repeating one walks on through the tree. A
// comparison code, typed or picked from a list, ends in cmbExCdFind, which hands it to the chart.
// This function guards the index into StyleInis, because a panel without a style holds a value
// outside that table.
bool ValidToolStyle(TChartStyle s) { return s >= chtFun && s <= chtMon; }

}  // namespace

// Needs pnlTool with its layout, the tab control and the memo strip to exist already.
void TChartIndexAF::CreatePanelTools() {
  // Row 2 of the tool row: the tree's navigation and the indicator search.
  pnlSearch = new QWidget(pnlTool);
  pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
  pnlSearch->setFixedHeight(21);
  auto* row = new QHBoxLayout(pnlSearch);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(1);
  // Holds the addresses of the panel's button members, so that the loop below can fill them in.
  // The position in the array is the tag NavClick receives.
  const struct {
    QToolButton** Button;
    const char* Name;
    const char* Text;
    const char* Hint;
  } navs[] = {{&NavT, "NavT", "⇈", "指標：トップへ移動"},
              {&NavP, "NavP", "▲", "指標：前頁へ移動"},
              {&NavN, "NavN", "▼", "指標：次頁へ移動"},
              {&NavL, "NavL", "⇊", "指標：ラストへ移動"}};
  for (int tag = 0; tag < 4; ++tag) {
    auto* b = new QToolButton(pnlSearch);
    b->setObjectName(QLatin1String(navs[tag].Name));
    b->setText(QString::fromUtf8(navs[tag].Text));
    b->setToolTip(QString::fromUtf8(navs[tag].Hint));
    b->setAutoRaise(true);
    b->setProperty("Tag", tag);
    connect(b, &QToolButton::clicked, this, [this, tag] { NavClick(tag); });
    *navs[tag].Button = b;
    row->addWidget(b);
  }
  row->addWidget(new QLabel(QStringLiteral("指標検索"), pnlSearch));
  SearchE = new QLineEdit(pnlSearch);
  SearchE->setObjectName(QStringLiteral("SearchE"));
  SearchE->setToolTip(
      QStringLiteral("部分文字列検索：[バンド]と入力すると[ＡＴＲバンド][高安値バンド][ＨＬバンド],,,等"));
  // Sends the edit's key presses through eventFilter, where Enter starts a search.
  SearchE->installEventFilter(this);
  row->addWidget(SearchE, 1);
  // The button parameter is a reference to the panel's member, which is how btnNext and btnPrior
  // get their values.
  const auto makeSearch = [this, row](QToolButton*& b, const char* name, const char* text, const char* hint,
                                      bool forward) {
    b = new QToolButton(pnlSearch);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    connect(b, &QToolButton::clicked, this, [this, forward] { btnNextClick(forward); });
    row->addWidget(b);
  };
  makeSearch(btnNext, "btnNext", "次", "次を検索する", true);
  makeSearch(btnPrior, "btnPrior", "前", "前を検索する", false);
  pnlTool->layout()->addWidget(pnlSearch);
  // Without a sender this only applies the stored option and does not flip it. It has to follow
  // the creation of pnlSearch, or it would return at once.
  btnDspSrcClick(nullptr);

  // A click on the memo strip opens the chart's memo search over the strip.
  FTxtBase->OnStripClick = [this] {
    // With no active strip there may be no chart either, so this test protects the use of FChart
    // below.
    if (!TxtBaseActive()) return;
    // A view of another type has no memo search and the click does nothing. The search opens 4
    // pixels less than a tab bar's height below the strip's top: a strip at y 60 with tabs 24 high
    // gives 80.
    if (auto* w = dynamic_cast<TChartAWidget*>(FChart->View()))
      w->ShowTxtSrc(mapToGlobal(QPoint(FTxtBase->x(), FTxtBase->y() + TabControl->height() - 4)));
  };
}

bool TChartIndexAF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SearchE && event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      btnNextClick(true);
      // Returning true ends the key press here, so the edit itself never sees Enter.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------ search row

void TChartIndexAF::btnDspSrcClick(QObject* sender) {
  if (!btnDspSrc || !pnlSearch) return;
  bool dummy = false;
  // A reference, so the flip below changes the stored option of the bar kind itself. For an
  // invalid style it refers to the local dummy, which reads as closed and whose change is lost.
  bool& option = ValidToolStyle(FStyle) ? StyleInis[FStyle].DspSrc : dummy;
  if (sender) option = !option;
  const int tab = TabControl->currentIndex();
  // The option alone is not enough: the row opens only on tab 1 of a chart panel. On other tabs it
  // stays closed while the option keeps its value.
  const bool open = option && tab == 1 && !FScrMode;
  btnDspSrc->setVisible(tab == 1);
  // Two rows of 21 pixels when open, one when closed; pnlSearch has the fixed height of 21 to
  // match.
  pnlTool->setFixedHeight(open ? 42 : 21);
  pnlSearch->setVisible(open);
  btnDspSrc->setText(open ? QStringLiteral("X") : QStringLiteral("v"));
  btnDspSrc->setToolTip(open ? QStringLiteral("指標検索を閉じる") : QStringLiteral("指標検索を開く"));
  QPalette pal = btnDspSrc->palette();
  pal.setColor(QPalette::ButtonText, open ? Qt::red : Qt::blue);
  btnDspSrc->setPalette(pal);
}

bool TChartIndexAF::btnNextClick(bool forward) {
  const QString text = TreeSearchText(SearchE->text());
  // The text actually searched for is written back, so the edit shows what the result refers to.
  SearchE->setText(text);
  if (text.isEmpty() || !IdxTree->Built()) return false;
  // Collected in node order, so a position in this list is also the node number for NodeAt.
  QStringList captions;
  captions.reserve(IdxTree->NodeCount());
  for (int i = 0; i < IdxTree->NodeCount(); ++i) captions << IdxTree->NodeAt(i).data(Qt::DisplayRole).toString();
  const QModelIndexList selected = IdxTree->selectionModel()->selectedRows();
  // -1 stands for no selection, which is no valid node number.
  const int from = selected.isEmpty() ? -1 : IdxTree->AbsoluteIndex(selected.first());
  const int hit = FindTreeCaption(captions, from, forward, text);
  if (hit < 0) {
    // The walk found nothing and ended on the first (or last) node.
    const QModelIndex end = IdxTree->NodeAt(forward ? 0 : IdxTree->NodeCount() - 1);
    // A forward miss thus moves the selection to node 0 and a backward one to the last node, and
    // the next search starts from there. An empty tree gives no valid node and stays as it is.
    if (end.isValid()) IdxTree->setCurrentIndex(end);
    return false;
  }
  const QModelIndex node = IdxTree->NodeAt(hit);
  IdxTree->setCurrentIndex(node);
  IdxTree->scrollTo(node, QAbstractItemView::PositionAtCenter);
  // The edit takes the focus back with its text selected, so Enter goes on to the next hit and
  // typing replaces the text.
  SearchE->setFocus();
  SearchE->selectAll();
  return true;
}

void TChartIndexAF::NavClick(int tag) {
  QScrollBar* bar = IdxTree->verticalScrollBar();
  // Painting is held back during the scroll and released at the end. Each path has to reach the
  // line that turns it on again, or the tree would stay frozen.
  IdxTree->setUpdatesEnabled(false);
  switch (tag) {
    case 0:
      bar->triggerAction(QAbstractSlider::SliderToMinimum);
      break;
    case 1:
      bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      break;
    case 2:
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      break;
    case 3:
      bar->triggerAction(QAbstractSlider::SliderToMaximum);
      break;
    default:
      bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      break;
  }
  IdxTree->setUpdatesEnabled(true);
}

// ------------------------------------------------------------ comparison codes

// The comparison codes 2..5: the code combos and the main window's lists,
// once their page is built.
void TChartIndexAF::SetUpComparisonCombos() {
  for (int i = 2; i <= 5; ++i) {
    // The page may not be built yet, and then the combo is passed over; this has to be called
    // again once the page exists.
    if (auto* c = FControls.BuiltAs<TKvComboBoxCd>(QStringLiteral("cmbExCd%1").arg(i))) {
      c->setProperty("Tag", i);
      c->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]"));
      c->setMaxVisibleItems(30);
      c->DropSaveCount = 30;
      c->OnAddDropList = [](QObject*, const QString& search, QStringList& items) {
        // With the table not open, the list is left as it was handed in.
        if (LibDmF && LibDmF->cdsCd_->Active()) items = ExCdNameSearch(*LibDmF->cdsCd_, search);
      };
      c->OnGetCdNam = [this, i](QObject*, const QString& cd, QString& nam) {
        nam = GetCdNam(cd, 10);
        // The lookup for the combo also fills the name label beside it, so the two show the same
        // name.
        if (auto* l = FControls.As<QLabel>(QStringLiteral("ExNam%1L").arg(i))) l->setText(nam);
      };
      // Reads and writes go to the one CdList, so the four combos share their list of codes.
      c->OnReadLists = [](QObject*, QString& list) { list = CdList; };
      c->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
      c->OnFind = [this, i](QObject*, const QString& code, const QString&) { cmbExCdFind(i, code); };
    }
    if (auto* ex = FControls.BuiltAs<TCdExListCombo>(QStringLiteral("cmbEx%1").arg(i))) {
      ex->setProperty("Tag", i);
      ex->setToolTip(QStringLiteral("指標／グループ指数／為替の一覧"));
      ex->SetDropDownWidth(300);
      // Leaves little more than the drop-down arrow visible; the list itself opens 300 wide.
      ex->setFixedWidth(17);
      ex->setMaxVisibleItems(100);
      ex->OnSelect_ = [this, i](QObject*) { cmbExSelect_(i); };
    }
  }
}

bool TChartIndexAF::cmbExCdFind(int number, const QString& code) {
  if (!IsChartBound() || number < 2 || number > 5) return false;
  QString current;
  FChart->GetExCd(number, current);
  // Choosing the code the chart already holds ends here, which spares a redraw and a save.
  if (current == code) return false;
  FChart->SetExCd(number, code);
  // Asks only for a label that is already built, so a change of code does not build the page just
  // for its caption.
  if (auto* l = FControls.BuiltAs<QLabel>(QStringLiteral("ExNam%1L").arg(number))) l->setText(GetCdNam(code, 10));
  FChart->RefreshChart(false, false);
  FChart->SaveChanges(false);
  return true;
}

void TChartIndexAF::cmbExSelect_(int number) {
  auto* ex = FControls.As<TCdExListCombo>(QStringLiteral("cmbEx%1").arg(number));
  if (!ex) return;
  const QString code = CdExListLink().CdExGetCd(ex->currentText());
  // A row that yields no code changes nothing.
  if (code.isEmpty()) return;
  if (auto* c = FControls.As<TKvComboBoxCd>(QStringLiteral("cmbExCd%1").arg(number))) c->SetCd(code);
  // If SetCd has already brought the code to the chart through OnFind, the comparison in
  // cmbExCdFind ends this second call at once.
  cmbExCdFind(number, code);
}
