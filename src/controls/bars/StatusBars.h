#pragma once
// The status bars: TStatusBarA, the plain bar of most windows (own colour,
// an optional frame round a single panel, a paint event), and TStatusBarPF,
// the main window's clickable function-key guide. Its 13 panels (a free
// panel 0, then Esc, F2 .. F12) show three rows: the plain key, [Shift] and
// [Alt]; a click on a row sends that key with the row's modifier to the
// focused widget. The window that owns the bar gives the keys their meaning.

#include <QStatusBar>
#include <QStringList>
#include <functional>
#include <vector>

struct TStatusPanel {
  QString Text;
  int Width = 50;
};

class TStatusBarA : public QStatusBar {
  Q_OBJECT

 public:
  explicit TStatusBarA(QWidget* parent = nullptr);

  // One text over the whole bar (SimplePanel) or the panels side by side.
  bool SimplePanel() const { return SimplePanel_; }
  void SetSimplePanel(bool on);
  QString SimpleText() const { return SimpleText_; }
  void SetSimpleText(const QString& text);
  std::vector<TStatusPanel>& Panels() { return Panels_; }
  void SetPanelText(int index, const QString& text);

  QColor Color() const;
  void SetColor(const QColor& c);

  // After each paint of the bar.
  std::function<void(TStatusBarA& sender)> OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool SimplePanel_ = false;
  QString SimpleText_;
  std::vector<TStatusPanel> Panels_;
};

// Where a point of the function-key bar falls: panel -1 and row -1 for none.
struct TFKeyHit {
  int Panel = -1;
  int Row = -1;
};
// The panel whose running width sum (from -2) first reaches X, and the row
// by thirds of Height (each third reaching 2 pixels further down).
TFKeyHit FKeyBarHit(const std::vector<int>& panelWidths, int height, int x, int y);
// The key name sent for a panel ("VK_ESCAPE", the one-character F2 .. F12
// names), empty for panel 0 and no panel.
QString FKeyBarKeyName(int panel);

class TStatusBarPF : public QStatusBar {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 13;

  explicit TStatusBarPF(QWidget* parent = nullptr);

  // Per panel index, the text beside the key in the plain, [Shift] and [Alt]
  // rows.
  QStringList TextPF() const { return TextPF_; }
  void SetTextPF(const QStringList& lines);
  QStringList TextSF() const { return TextSF_; }
  void SetTextSF(const QStringList& lines);
  QStringList TextAF() const { return TextAF_; }
  void SetTextAF(const QStringList& lines);

  int PanelWidth(int index) const { return Widths_[index]; }
  // Panel 0's width; the key panels share the rest.
  void SetPanel0Width(int w);
  // The rectangle of a panel (top 2, down to the bottom edge).
  QRect PanelRect(int index) const;
  // The panel and row under the last mouse point.
  TFKeyHit Hit() const { return FKeyBarHit(Widths_, height(), MouseX_, MouseY_); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void DrawPanel(QPainter& p, int index);
  void SharePanels();

  QStringList TextPF_, TextSF_, TextAF_;
  std::vector<int> Widths_ = std::vector<int>(kPanelCount, 50);
  bool Hover_ = false;
  int MouseX_ = -1;
  int MouseY_ = -1;
};
