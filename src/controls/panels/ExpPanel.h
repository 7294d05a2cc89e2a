#pragma once
// The expandable panel: collapsed, a cone-shaded strip of fixed height with
// optional silver lines at its top and bottom; expanded, a larger rounded
// box in front of its neighbours, moved left when it would pass its
// parent's right edge. It always starts collapsed.

#include <QWidget>
#include <functional>

#include "widgetbase/FormColors.h"

enum TDspMode { dspNone, dspSetExp, dspExp };

class TExpPanel : public QWidget, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TExpPanel(QWidget* parent = nullptr);

  TDspMode DspMode() const { return DspMode_; }
  // dspNone collapses, dspExp expands; dspSetExp before Loaded() takes the
  // current size as the expanded size and leaves the panel expanded.
  void SetDspMode(TDspMode mode);

  int CollapseH = 38;
  int ExpandW = 375;
  int ExpandH = 38;
  int PosX = 0;
  int PosY = 0;
  int CollapsedWidth() const { return CollapsedW_; }

  int ConeColor() const { return ConeColor_; }
  void SetConeColor(int c);
  bool LineTop() const { return LineTop_; }
  void SetLineTop(bool on);
  bool LineBottom() const { return LineBottom_; }
  void SetLineBottom(bool on);
  QColor Color() const { return ControlColor(this); }
  void SetColor(const QColor& c);

  // After every change of DspMode, with the resulting mode.
  std::function<void(TExpPanel& sender, TDspMode mode)> OnDspChange;

  // Ends the set-up: the panel is collapsed whatever mode was set, and its
  // collapsed width is the width it then has. Runs at the first show unless
  // the window called it.
  void Loaded();
  bool IsLoaded() const { return Loaded_; }

  TThemeKind ThemeKind() const override { return TThemeKind::ConeTabs; }
  void SetConeColorSet(int c) override { SetConeColor(c); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  TDspMode DspMode_ = dspNone;
  int CollapsedW_ = 76;
  int ConeColor_ = 0;
  bool LineTop_ = false;
  bool LineBottom_ = false;
  bool Loaded_ = false;
};
