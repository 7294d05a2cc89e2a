#pragma once
// The pane title menu of the chart window: a click on a pane's title pops
// up the bar kinds (minute, daily, weekly, monthly) and, for minute bars, the
// minute lengths with a free length and its input. The choice goes to the
// active pane, which stores its new bar kind in the current layout and reads
// its file again.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class TChartA;
class TKBChartF;
class TKvMaskEdit;

// ---- the menu's table and rules (no widget)

struct TPaneMenuItem {
  QString Caption;
  int Tag = 0;  // 1..4 bar kinds; 50..67 the minute lengths; -1 free minutes; 99 its input
};
// The bar-kind items (the minute length submenu follows the first).
std::vector<TPaneMenuItem> PaneMenuStyleItems();
inline constexpr const char* PaneMenuSubCaption = "〃 設定(&S)";
// The submenu: the 18 minute lengths, the free length with FunVal, the input.
std::vector<TPaneMenuItem> PaneMenuMinuteItems(int funVal);
QString PaneMenuFreeCaption(int funVal);
// The submenu item checked for FunId: its position (-1 the free length).
int PaneMenuCheckedTag(int funId);
// A choice on Chart: the bar kind and the minute length set. True when the
// pane is to store its bar kind and reload; false for the input (99) and
// unknown tags.
bool ApplyPaneMenuChoice(TChartA& chart, int tag);
// The free-minute input accepted: a length of the table sets FunId, any
// other count FunVal with FunId -1.
void ApplyFreeMinutes(TChartA& chart, int minutes);
inline constexpr int FreeMinutesMin = 1;
inline constexpr int FreeMinutesMax = 100000;

// ---- the menu and the input panel of a chart window

class TPaneMenu : public QObject {
  Q_OBJECT
 public:
  explicit TPaneMenu(TKBChartF& window);
  ~TPaneMenu() override;

  // A pane's title was clicked (Sender the pane's chart, X and Y the screen
  // point below the title): the sender becomes the active pane, the others
  // release their indicator buttons, and the menu pops up.
  void ChartTitlClick(TChartA& sender, int x, int y);
  void popStylePopup();
  void popStyleItemClick(int tag);
  // The free-minute input over the active pane's title.
  void ShowIntInput(int tag);
  // The input's value accepted (Enter or leaving it).
  void KBIntEValidate();

  QMenu* popStyle = nullptr;
  QMenu* SubMenu = nullptr;
  QWidget* pnlKBInputInt = nullptr;
  TKvMaskEdit* KBIntE = nullptr;
  QToolButton* btnInputIntClose = nullptr;
  // Tests answer the pop-up themselves (the menu is prepared, not shown).
  bool ShowMenus = true;

 private:
  TKBChartF& Window;
  int InputTag = 0;
};
