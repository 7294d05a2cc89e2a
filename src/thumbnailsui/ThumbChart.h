#pragma once
// TThumbChart, the grid of the thumbnail page: as many thumbnail charts as
// the count choice gives, laid out row by row over a list of codes, with a
// vertical scroll bar to page through the list. It keeps only the charts of
// one page and loads the codes of each page shown into them; the paging
// rules are TThumbPager's (thumbnails/ThumbGrid). While its list is empty
// the grid only counts its charts: they are made when a code is first to
// be shown or a chart is asked for (the page stands empty until the stock
// tree fills it, and most sessions open on another page).
//
// It passes the charts' clicks and group-bar events to its owner and holds
// the thumbnail settings that belong to the grid: bar style, count choice,
// user grid size, indicator mode, minute interval and main bar kind.

#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "controls/panels/CustomControls.h"
#include "datastore/masters/CodeLists.h"
#include "thumbnails/ThumbGrid.h"

class QMouseEvent;
class QScrollBar;
class TChartB;
class TChartBWidget;
class TThumbPainter;

class TThumbChart : public TCustomControlA {
 public:
  explicit TThumbChart(QWidget* parent = nullptr);
  ~TThumbChart() override;

  // ---- events (a missing handler does nothing)
  std::function<void()> OnAfterShowChart;
  // A chart's group bar opened: the owner gives the code's groups.
  std::function<void(const QString& code, QString& group)> OnButtonExpand;
  // A chart's group bar closed with other groups checked.
  std::function<void(const QString& code, const QString& group)> OnButtonCollapse;
  // The hint of group button Index of any chart's group bar.
  std::function<void(int index, QString& hint)> OnButtonChangeHint;
  std::function<void(TChartB& chart, const QString& code)> OnChartClick;
  std::function<void(TChartB& chart, const QString& code)> OnChartDblClick;
  std::function<void(TChartB& chart, QMouseEvent& event)> OnChartMouseDown;

  // ---- list and paging
  void ClearList();
  void AddCd(const QString& code, const QString& name);
  void ClearAndShow();
  const TCdNams& CdNams() const { return FCdNams; }
  const TCdNams& ShownCdNams() const { return FShownCdNams; }
  // Shows a page (TThumbNav codes; any other shows the page at the top as
  // it stands).
  void Navigate(int code);
  // The first chart showing Code reloads it (after new prices).
  void ReShowCd(const QString& code);
  // Whether Code is in the list; moves the page when it is not on it, or
  // always with Force.
  bool GotoCd(const QString& code, bool force);
  // A chart counted but not yet made is made first.
  TChartB* GetChart(int index);
  TChartBWidget* GetChartWidget(int index);
  int ChartCount() const { return FCharts.empty() ? FPendingCount : int(FCharts.size()); }
  const TThumbPager& Pager() const { return Pager_; }
  int TopIndex() const { return Pager_.TopIndex; }
  bool Navigating() const { return FNavigating; }

  // ---- settings
  void SetStyle(int style) { FStyle = style; }
  int Style() const { return FStyle; }
  bool FShowCd = true;
  int CntMode() const { return FCntMode; }
  void SetThumbCnt(int choice);
  int FNx = 0, FNy = 0;  // the user's grid (count choice 10)
  // Automatic recounting on resize (the main window holds it while it
  // rearranges its panels).
  bool FRelayout = true;
  static int GetIniMode();
  static void SetIniMode(int mode);
  int GetChartKind() const;
  void SetCandleKind(int kind);
  int GetFunCount() const;
  void SetFunCount(int id);
  int GetFunCountUser() const;
  void SetFunCountUser(int minutes);

  // Counts the charts for the choice and the width, and lays them out.
  void ReCount();
  // The screen point is over the scroll bar's arrows or thumb.
  bool MouseAtScrollEnd(const QPoint& global) const;
  QScrollBar* ScrollBar() const { return FScrollBar; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  struct TCell;
  void MakeChart(TCell& cell);
  // Makes the charts counted while the list was empty.
  void MakePendingCharts();
  void Layout();
  void UpdateScrollBar();
  void ScrollAction(int action);
  std::vector<std::unique_ptr<TCell>> FCharts;
  // The charts counted but not made (only while FCharts is empty).
  int FPendingCount = 0;
  // Their places from the last layout.
  std::vector<QRect> FPendingCells;
  TCdNams FCdNams, FShownCdNams;
  int FStyle = 0;
  int FCntMode = 0;
  int FLastNx = 0, FLastNy = 0;
  TThumbPager Pager_;
  QScrollBar* FScrollBar = nullptr;
  int FLanMode = 0;
  bool FNavigating = false;
  bool FUpdatingBar = false;
};
