/*
 * Turns a live Qt widget or action into a small shape object that reports where its parts are on
 * screen. QaShapeOf picks the shape by the widget's runtime type, and each shape computes its
 * answers from the widget at the time of the call, so scrolling, resizing or closing a popup
 * changes the next result. Local rectangles go through QaGlobalRect to become global ones, and a
 * default QRect means the part does not exist or is not showing. Two free functions at the end do
 * the same for areas of a chart, mapping through the view that currently shows it.
 */
#include "app/qa/QaShapes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartview/ChartAWidget.h"
#include "controls/buttons/GrpButton.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/buttons/RadioKv.h"
#include "controls/combos/DBLookupCombo.h"
#include "controls/combos/KvComboBoxEx.h"
#include "controls/datagrids/KvDBGrid.h"
#include "controls/edits/UpDown.h"
#include "controls/grid/KvGrid.h"

namespace {

QRect QaGlobalRect(const QWidget* w, const QRect& local) {
  // A null input must stay a default QRect; mapping it would give "nothing there" a real screen
  // position.
  if (local.isNull()) return {};
  return QRect(w->mapToGlobal(local.topLeft()), local.size());
}

// Serves as base for the other shapes and, used directly, for widgets that only need an outer
// rectangle. The widget pointer is borrowed, so a shape must not be used after its widget is
// destroyed.
class TWidgetShape : public TQaShape {
 public:
  TWidgetShape(QWidget* w, TQaKind kind) : W(w), K(kind) {}
  TQaKind Kind() const override { return K; }
  QRect Rect() const override { return QaGlobalRect(W, W->rect()); }

 protected:
  QWidget* W;
  TQaKind K;
};

class TMenuBarShape : public TWidgetShape {
 public:
  TMenuBarShape(QWidget* w, const TQaHost& host) : TWidgetShape(w, TQaKind::MenuBar), Host(host) {}
  QRect ItemRect(int index) const override { return Host.MenuItemRect ? Host.MenuItemRect(index) : QRect(); }

 private:
  // Held by reference, so the host passed to QaShapeOf must outlive the shape.
  const TQaHost& Host;
};

class TComboShape : public TWidgetShape {
 public:
  TComboShape(QComboBox* c, TQaKind kind) : TWidgetShape(c, kind), C(c) {}
  QRect ItemRect(int index) const override {
    QAbstractItemView* view = C->view();
    // Rows have a place on screen only while the drop-down list is open.
    if (!view || !view->isVisible() || index < 0 || index >= C->count()) return {};
    const QRect r = view->visualRect(C->model()->index(index, C->modelColumn(), C->rootModelIndex()));
    // visualRect answers in viewport coordinates, so the mapping starts from the viewport and not
    // from the view, whose frame would shift the result.
    return QaGlobalRect(view->viewport(), r);
  }
  int ItemHeight() const override {
    QAbstractItemView* view = C->view();
    const int h = view && C->count() > 0 ? view->sizeHintForRow(0) : -1;
    // An empty list gives no size hint, so the height falls back to the font: a 16 pixel font
    // gives 18.
    return h > 0 ? h : C->fontMetrics().height() + 2;
  }

 private:
  QComboBox* C;
};

class TGroupShape : public TWidgetShape {
 public:
  explicit TGroupShape(TGrpButton* g) : TWidgetShape(g, TQaKind::GroupBar), G(g) {}
  QRect ItemRect(int index) const override {
    // Buttons count from 1 to GrpBtnMax inclusive, unlike the zero-based indexes of the combo, tab
    // and popup shapes.
    if (index < 1 || index > GrpBtnMax || !G->isVisible()) return {};
    return QaGlobalRect(G, G->Btn(index).Rect);
  }

 private:
  TGrpButton* G;
};

class TTreeShape : public TWidgetShape {
 public:
  explicit TTreeShape(QAbstractItemView* v) : TWidgetShape(v, TQaKind::Tree), V(v) {}
  // The client area: the rows and the vertical scroll bar beside them.
  QRect Rect() const override {
    QRect r = QaGlobalRect(V->viewport(), V->viewport()->rect());
    const QRect bar = ScrollBarRect();
    // Only the right edge moves: a viewport spanning x 100 to 299 with a bar ending at 316 becomes
    // 100 to 316. With the bar hidden, the viewport stands alone.
    if (!bar.isNull()) r.setRight(bar.right());
    return r;
  }
  int ItemHeight() const override {
    const int h = V->model() && V->model()->rowCount(V->rootIndex()) > 0 ? V->sizeHintForRow(0) : -1;
    return h > 0 ? h : V->fontMetrics().height() + 2;
  }
  QRect ColumnRect(int column) const override {
    auto* tree = qobject_cast<QTreeView*>(V);
    if (!tree || column < 0 || column >= tree->header()->count()) return {};
    // The position is relative to the viewport and follows horizontal scrolling, so it can be
    // negative for a column scrolled off to the left.
    const int x = tree->header()->sectionViewportPosition(column);
    // One pixel high at the top of the viewport: only the left edge and width describe the column.
    return QaGlobalRect(V->viewport(), QRect(x, 0, tree->header()->sectionSize(column), 1));
  }
  QRect ScrollBarRect() const override {
    QScrollBar* bar = V->verticalScrollBar();
    return bar && bar->isVisible() ? QaGlobalRect(bar, bar->rect()) : QRect();
  }

 private:
  QAbstractItemView* V;
};

class TKvGridShape : public TWidgetShape {
 public:
  TKvGridShape(TKvGrid* g, TQaKind kind) : TWidgetShape(g, kind), G(g) {}
  QRect CellRect(int col, int row) const override {
    if (col < 0 || row < 0 || col >= G->ColCount() || row >= G->RowCount()) return {};
    const QRect r = G->CellRect(col, row);
    return r.isEmpty() ? QRect() : QaGlobalRect(G->viewport(), r);
  }

 private:
  TKvGrid* G;
};

class TDBGridShape : public TWidgetShape {
 public:
  explicit TDBGridShape(TDBGrid* g) : TWidgetShape(g, TQaKind::DBGrid), G(g) {}
  // Both arguments are ignored; whatever cell is asked for, the answer is the one row rectangle
  // that GetDBGridRowRect fills in. It is mapped from the grid itself, not from a viewport.
  QRect CellRect(int, int) const override {
    QRect r;
    GetDBGridRowRect(G, r);
    return r.isEmpty() ? QRect() : QaGlobalRect(G, r);
  }

 private:
  TDBGrid* G;
};

class TTabShape : public TWidgetShape {
 public:
  // For a page control the widget is the whole QTabWidget while the bar is its inner tab bar, so
  // Rect covers the pages too and ItemRect only a tab.
  TTabShape(QWidget* w, QTabBar* bar, TQaKind kind) : TWidgetShape(w, kind), Bar(bar) {}
  QRect ItemRect(int index) const override {
    if (!Bar || index < 0 || index >= Bar->count()) return {};
    return QaGlobalRect(Bar, Bar->tabRect(index));
  }

 private:
  QTabBar* Bar;
};

class TPopupShape : public TWidgetShape {
 public:
  explicit TPopupShape(QMenu* m) : TWidgetShape(m, TQaKind::PopupMenu), M(m) {}
  QRect ItemRect(int index) const override {
    // Separators and hidden actions are in this list as well, so they count towards the index.
    const QList<QAction*> items = M->actions();
    if (!M->isVisible() || index < 0 || index >= items.size()) return {};
    return QaGlobalRect(M, M->actionGeometry(items[index]));
  }

 private:
  QMenu* M;
};

class TRadioBarShape : public TWidgetShape {
 public:
  explicit TRadioBarShape(TRadioKv* r) : TWidgetShape(r, TQaKind::RadioBar), R(r) {}
  QRect ItemRect(int index) const override { return QaGlobalRect(R, R->ItemRect(index)); }

 private:
  TRadioKv* R;
};

class TChartShape : public TWidgetShape {
 public:
  TChartShape(QWidget* w, TChartA& chart) : TWidgetShape(w, TQaKind::Chart), Chart(chart) {}
  std::optional<QPoint> ChartPoint(int index) const override {
    QPoint p;
    // The point starts at (0, 0), which doubles as the "no point" answer. A found point is passed
    // on as the chart gives it, with no mapping here.
    Chart.GetQaPoint(index, p);
    if (p.isNull()) return std::nullopt;  // the chart has no such point now
    return p;
  }

 private:
  TChartA& Chart;
};

// Finds the widget that stands for an action: the first visible one it was added to, skipping
// menus. A QMenuBar is not a QMenu, so it can be chosen.
QWidget* QaWidgetOfAction(QAction* a) {
  for (QObject* o : a->associatedObjects())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !qobject_cast<QMenu*>(w)) return w;
  return nullptr;
}

}  // namespace

std::unique_ptr<TQaShape> QaShapeOf(QObject* comp, const TQaHost& host) {
  // An action with no visible widget turns comp into null, which the casts below pass through, so
  // the caller gets nullptr just as for a null or non-widget object.
  if (auto* a = qobject_cast<QAction*>(comp)) comp = QaWidgetOfAction(a);
  auto* w = qobject_cast<QWidget*>(comp);
  if (!w) return nullptr;
  if (qobject_cast<QMenuBar*>(w)) return std::make_unique<TMenuBarShape>(w, host);
  // The order of tests matters: both special combos are also QComboBox, so testing the plain type
  // first would report them as Combo.
  if (auto* c = qobject_cast<TDBLookupComboBox*>(w)) return std::make_unique<TComboShape>(c, TQaKind::LookupCombo);
  if (auto* c = qobject_cast<TKvComboBoxEx*>(w)) return std::make_unique<TComboShape>(c, TQaKind::KvCombo);
  if (auto* c = qobject_cast<QComboBox*>(w)) return std::make_unique<TComboShape>(c, TQaKind::Combo);
  if (auto* g = qobject_cast<TGrpButton*>(w)) return std::make_unique<TGroupShape>(g);
  if (auto* g = qobject_cast<TKvGrid*>(w))
    return std::make_unique<TKvGridShape>(
        g, g->objectName() == QLatin1String("kvgColumns") ? TQaKind::ColumnGrid : TQaKind::KvGrid);
  if (auto* g = qobject_cast<TDBGrid*>(w)) return std::make_unique<TDBGridShape>(g);
  if (auto* v = qobject_cast<QAbstractItemView*>(w)) return std::make_unique<TTreeShape>(v);
  if (auto* t = qobject_cast<QTabBar*>(w)) return std::make_unique<TTabShape>(w, t, TQaKind::TabBar);
  if (auto* t = qobject_cast<QTabWidget*>(w)) return std::make_unique<TTabShape>(w, t->tabBar(), TQaKind::PageControl);
  if (auto* m = qobject_cast<QMenu*>(w)) return std::make_unique<TPopupShape>(m);
  if (auto* r = qobject_cast<TRadioKv*>(w)) return std::make_unique<TRadioBarShape>(r);
  if (qobject_cast<QScrollBar*>(w)) return std::make_unique<TWidgetShape>(w, TQaKind::ScrollBar);
  if (qobject_cast<TUpDown*>(w)) return std::make_unique<TWidgetShape>(w, TQaKind::UpDown);
  if (qobject_cast<TRadioGroupA*>(w)) return std::make_unique<TWidgetShape>(w, TQaKind::RadioGroup);
  if (auto* c = dynamic_cast<TChartAWidget*>(w)) return std::make_unique<TChartShape>(w, c->ChartA());
  return std::make_unique<TWidgetShape>(w, TQaKind::Other);
}

QRect QaChartPriceRect(TChartA* chart) {
  // Without a shown view there is nothing to convert chart coordinates to the screen.
  if (!chart || !chart->ShownView()) return {};
  QRect r;
  chart->GetMainRect(r);
  if (r.isEmpty()) return {};
  return QRect(chart->ShownView()->ClientToScreen(r.topLeft()), r.size());
}

QRect QaChartGripRect(TChartA* chart) {
  // The pane count is checked before the grip is asked for, so a chart without panes yields an
  // empty rectangle.
  if (!chart || !chart->ShownView() || chart->GetPaneCount() <= 0) return {};
  const QRect r = chart->GetGripRect();
  return QRect(chart->ShownView()->ClientToScreen(r.topLeft()), r.size());
}
