/*
 * Converts between pixel heights and the page's percentage share, and keeps a two-part splitter at
 * that share. Dragging the handle stores a new percentage through the reference given to the
 * keeper, and later resize and show events lay the splitter out from it again.
 */
#include "indicatorwindow/PageSplit.h"

#include <QEvent>
#include <QSplitter>
#include <algorithm>

namespace PageSplit {

namespace {
int Held(int percent) { return std::clamp(percent, MinPercent, MaxPercent); }
}  // namespace

std::pair<int, int> Sizes(int total, int pagePercent) {
  const int whole = std::max(0, total);
  // The page's height is rounded down and the tree takes the rest, so no pixel is lost: 401 at 65
  // percent gives 260 for the page and 141 for the tree.
  const int page = whole * Held(pagePercent) / 100;
  return {whole - page, page};
}

int PercentOf(int treeHeight, int pageHeight) {
  const int total = std::max(0, treeHeight) + std::max(0, pageHeight);
  if (total <= 0) return DefaultPercent;
  // Half the total is added to round to the nearest percent: 141 and 260 give (26000 + 200) / 401
  // = 65, where plain division would give 64 and let the share creep down.
  return Held((std::max(0, pageHeight) * 100 + total / 2) / total);
}

}  // namespace PageSplit

// The splitter owns the keeper as its parent, but the percentage is held by reference, so that
// variable must outlive the splitter.
TPageSplitKeeper::TPageSplitKeeper(QSplitter* splitter, int& percent)
    : QObject(splitter), FSplitter(splitter), FPercent(percent) {
  splitter->installEventFilter(this);
  connect(splitter, &QSplitter::splitterMoved, this, [this] {
    const QList<int> sizes = FSplitter->sizes();
    if (sizes.size() >= 2) FPercent = PageSplit::PercentOf(sizes[0], sizes[1]);
  });
}

bool TPageSplitKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FSplitter && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Apply();
  return QObject::eventFilter(watched, event);
}

void TPageSplitKeeper::Apply() {
  if (FSplitter->count() < 2) return;
  const int total = FSplitter->height() - FSplitter->handleWidth();
  const auto [tree, page] = PageSplit::Sizes(total, FPercent);
  FSplitter->setSizes({tree, page});
}
