#pragma once
// The split between the indicator tree and the parameter page of the
// indicator panel: the page's share of the height in percent, kept in the
// settings like the other panel sizes. The page gets at least half unless
// the user drags the split higher; where the user leaves it is remembered.

#include <QObject>
#include <utility>

class QSplitter;

namespace PageSplit {

// The bounds a remembered share is held to, and the share of a new setup.
constexpr int MinPercent = 20, MaxPercent = 90, DefaultPercent = 65;

// The tree's and the page's heights for a split of Total pixels.
std::pair<int, int> Sizes(int total, int pagePercent);
// The page's share of a split the user left with these heights.
int PercentOf(int treeHeight, int pageHeight);

}  // namespace PageSplit

// Keeps Splitter (tree first, page second) at the share in Percent when it
// is resized, and writes the share back when the user moves it.
class TPageSplitKeeper : public QObject {
 public:
  TPageSplitKeeper(QSplitter* splitter, int& percent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();
  QSplitter* FSplitter;
  int& FPercent;
};
