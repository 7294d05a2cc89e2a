#pragma once
// What the painting of a shown chart needs of the widget that shows it, and
// what it hands back. The painting never touches a widget, the pointer or
// the cursor itself: the widget half (src/chartview) implements this host;
// a snapshot or a test paints with a recording host or none. Every method
// has a plain answer, so a host overrides only what it has.

#include <QPoint>
#include <QSize>
#include <array>
#include <QString>
#include <optional>

// What one paint asks of the widgets; the host applies it when the chart's
// paint handlers are done.
struct TAfterPaint {
  bool LayoutBottomBar = false;          // the bottom control strip under the chart rectangle
  bool PaintTxtBar = false;              // the strip above the diary rows
  bool InvalidateTxtBase = false;        // the diary rows panel repaints
  std::optional<bool> AnimeStopEnabled;  // "アニメーション一時停止"
  std::optional<bool> AnimeRunEnabled;   // "アニメーション動作"
  bool RefreshIndexResults = false;      // the indicator window's result labels
  int CursorShape = -1;                  // a cursor to show; -1 leaves it
  // The child chart's scroll strip is placed over the chart rectangle's
  // top (while it is shown); the indicator-mode button shows this caption.
  bool PlaceChildStrip = false;
  std::optional<QString> ModeCaption;
  // The drawings were changed by the paint (a damaged line): the .lin file
  // is written once the paint is over.
  bool SaveLin = false;
  // The toggle buttons of the shift projection bands: for each, the point
  // its right edge (less 4 pixels) and vertical centre go to; unset, the
  // paint leaves the button alone; Visible false hides it.
  struct TShiftButton {
    QPoint RightMid;
    bool Visible = false;
  };
  std::array<std::optional<TShiftButton>, 3> ShiftButtons;
  // The cursor bar moved: the views that follow it are brought up to date
  // (once per move).
  bool CursorMoved = false;
};

class TChartPaintHost {
 public:
  virtual ~TChartPaintHost() = default;

  // The pointer in the chart's client coordinates; false when unknown.
  virtual bool PointerPos(QPoint& p) { return false; }
  // A client point in screen coordinates.
  virtual QPoint ClientToScreen(const QPoint& p) { return p; }
  // The chart has the input focus.
  virtual bool HasFocus() { return false; }
  // The size of a pointer cursor.
  virtual QSize CursorSize() { return {32, 32}; }
  // The pointer lies over the indicator window while it shows its first
  // tab, or over the diary rows panel.
  virtual bool PointerOverIndexWindow() { return false; }
  virtual bool PointerOverTxtBase() { return false; }
  // The width of the tool panel at the chart's top left (the title keeps
  // clear of it).
  virtual int ToolPanelWidth() { return 0; }

  // The two timers of the painting: the re-layout 20 ms after a rebuilt
  // chart's first paint (single shot), and the blink of an item (200 ms,
  // repeating until stopped). Each calls back FResizeTimer / FBlinkTimer.
  virtual void StartResizeTimer() {}
  virtual void StartBlinkTimer() {}
  virtual void StopBlinkTimer() {}

  // ---- the pointer's state the series overlays read
  // The chart's mouse mode: 5, 6 and 7 while a pane or panel splitter is
  // dragged.
  virtual int MouseMode() { return 0; }
  // The pointer shows a splitter cursor (horizontal or vertical split).
  virtual bool SplitterCursorShown() { return false; }

  // ---- the pointer's state the drawings read
  // The cursor shown belongs to a running gesture (a trade-entry, sizing or
  // splitter cursor) and must stay.
  virtual bool KeepsCursor() { return SplitterCursorShown(); }
  // The click tool chosen on the chart's tool strip (0 none).
  virtual int ClickTool() { return 0; }
  // Applied after the paint.
  virtual void AfterPaint(const TAfterPaint& a) {}
};
