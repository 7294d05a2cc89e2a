#pragma once
// Tabs with cone-shaded faces: the page control TPageControlXP and the tab
// strip TTabControlA share one painter, DrawConeTabs. Also the track bar the
// colour themes rebuild, and RecreateControl, which makes a widget take a
// changed style or colour.

#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "widgetbase/FormColors.h"

// (control, tab index, the tab's rectangle, active)
using TDrawConeTabEvent = std::function<void(QWidget& control, int tabIndex, const QRect& rect, bool active)>;

// Paints every tab of Bar on P with the cone shading of colour set
// ConeColor (steep for the active tab), white left and grey right edges (a
// black right edge on the active tab, 2 pixels further right when it is the
// last one), a white or grey bottom line, the icon and the caption (bold on
// the active tab). OnDraw is told each tab before its caption is drawn.
void DrawConeTabs(QPainter& p, const QTabBar& bar, int coneColor, const TDrawConeTabEvent& onDraw, QWidget& control);

// Makes a widget take a changed style or palette: it is polished again and
// repainted.
void RecreateControl(QWidget* control);

class TTabControlA : public QTabBar, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TTabControlA(QWidget* parent = nullptr);

  bool Cone = true;
  TDrawConeTabEvent OnDrawConeTab;

  int ConeColor() const { return ConeColor_; }
  void SetConeColor(int c);
  // A line down the left edge; an invalid colour draws none.
  QColor LeftLine() const { return LeftLine_; }
  void SetLeftLine(const QColor& c);

  TThemeKind ThemeKind() const override { return TThemeKind::ConeTabs; }
  void SetConeColorSet(int c) override { SetConeColor(c); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int ConeColor_ = 0;
  QColor LeftLine_;
};

class TPageControlXP : public QTabWidget, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TPageControlXP(QWidget* parent = nullptr);

  // Off, the style's own tabs show.
  bool Cone = false;
  TDrawConeTabEvent OnDrawConeTab;

  int ConeColor() const { return ConeColor_; }
  void SetConeColor(int c);
  QColor ConeBkColor() const { return ConeBkColor_; }
  void SetConeBkColor(const QColor& c);

  TThemeKind ThemeKind() const override { return TThemeKind::ConeTabPages; }
  void SetConeColorSet(int c) override { SetConeColor(c); }
  void SetConeBackground(const QColor& c) override { SetConeBkColor(c); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class TConeTabBar;
  int ConeColor_ = 0;
  QColor ConeBkColor_;
};

// The track bar; the colour themes rebuild it so that it repaints with its
// parent's colour.
class TTrackBarA : public QSlider, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TTrackBarA(QWidget* parent = nullptr) : QSlider(Qt::Horizontal, parent) {}

  TThemeKind ThemeKind() const override { return TThemeKind::TrackBar; }
  void RebuildWindow() override;
};
