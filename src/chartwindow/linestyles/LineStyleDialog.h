#pragma once
// The line-and-colour style dialog "線の設定": for one indicator every line
// and band with a live preview, or the user colours of a bar kind. Each edit
// is written at once into the chart settings store's line pens, bands and
// user colours, and the chart is shown again; the store saves them at close.

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>

#include "chartwindow/linestyles/LineStyleList.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class TChartA;
class TLinePreviewPanel;

// A colour square of the colour panel (or the free-colour square with its
// caption on it): a fill inside a two-pixel frame; a click picks it.
class TColorSquare : public QWidget {
 public:
  TColorSquare(QWidget* parent, std::function<void()> onClick);
  void SetLook(TColor fill, TColor frame, const QString& text = QString(), TColor textColor = clBlack);
  TColor Fill = clWhite, Frame = clWhite, TextColor = clBlack;
  QString Text;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  std::function<void()> OnClick_;
};

// The thumbnail chart the dialog serves: the bar kind it shows and its page
// shown again after an edit (Navigate with code 0).
class TThumbStyleChart {
 public:
  virtual ~TThumbStyleChart() = default;
  virtual TChartStyle ThumbStyle() const = 0;
  virtual void Navigate(int ACode) = 0;
};

// The chart of the dialog: a chart of the chart page, a thumbnail chart or
// none (the daily user colours, nothing redrawn).
struct TLineDlgChart {
  TLineDlgChart() = default;
  TLineDlgChart(std::nullptr_t) {}                          // NOLINT(google-explicit-constructor): no chart
  TLineDlgChart(TChartA* chart) : ChartA(chart) {}          // NOLINT(google-explicit-constructor): either kind
  TLineDlgChart(TThumbStyleChart* thumb) : Thumb(thumb) {}  // NOLINT(google-explicit-constructor): either kind
  TChartA* ChartA = nullptr;
  TThumbStyleChart* Thumb = nullptr;
};

// Opens the dialog for Chart. Caption: the indicator's name, "AllStyle" (the
// user colours of every bar kind) or empty. IsLine: opened by a line button
// (else a band button). Sender: that button (its Tag is the pen or band id,
// its siblings' captions name the other entries) or none (the user colours).
// True when an edit was applied.
bool ShowChartLineDlg(TLineDlgChart Chart, const QString& Caption, bool IsLine, QWidget* Sender);

// What the dialog was opened with, read from the sender button.
TLineDlgOpen LineDlgOpenOf(TLineDlgChart Chart, const QString& Caption, bool IsLine, QWidget* Sender);

class TChartLineF : public QDialog {
  Q_OBJECT

 public:
  TChartLineF(TLineDlgChart Chart, const TLineDlgOpen& Open, const QString& Caption, QWidget* parent = nullptr);
  ~TChartLineF() override;

  TLineStyleList List;

  // ---- controls (named as on the form)
  TLinePreviewPanel* pnlPanel = nullptr;
  QCheckBox* chkView3D = nullptr;
  QWidget* cstBottom = nullptr;
  QStackedWidget* pgcBottom = nullptr;
  QWidget* tbsLine = nullptr;
  QWidget* tbsBand = nullptr;
  QButtonGroup* btbWidth = nullptr;
  QButtonGroup* btbLineStyle = nullptr;
  QButtonGroup* btbBandStyle = nullptr;
  QWidget* pnlColor = nullptr;
  std::array<TColorSquare*, 21> shpColors{};
  TColorSquare* shpFreeColor = nullptr;
  std::array<QSlider*, 3> TrackBars{};  // R, G, B
  std::array<QLabel*, 3> Labels{};
  std::array<QLineEdit*, 3> Edits{};
  QWidget* pnlButton = nullptr;
  QLabel* lblHint = nullptr;
  QPushButton* btnDefAll = nullptr;
  QPushButton* btnDef = nullptr;
  QPushButton* btnClose = nullptr;

  // The colour dialog of the free colour; tests put a chooser here.
  std::function<bool(TColor& color)> ChooseColor;

  // ---- events
  void SelectEntry(int N);
  void RefreshControls();
  void pnlPanelMouseDown(QPoint P);
  void pnlPanelMouseMove(QPoint P);
  void btnLineStyleClick(int Tag);
  void btnWidthClick(int Tag);
  void btnBandStyleClick(int Tag);
  void ColorMouseDown(int Tag);
  void shpFreeColorMouseDown();
  void TrackBarChange();
  void EditRValidate();
  void chkView3DClick();
  void btnDefClick(bool All);

  // Writes the entries into the tables and shows the chart again.
  void Apply();
  // The preview as painted last (the panel shows it).
  const QImage& Preview();
  void RenderPreview();

  // Places the window with its button strip under Cursor, inside Work.
  static QPoint PlaceAt(QSize Window, int ButtonStripHeight, QPoint Cursor, const QRect& Work);

 private:
  void BuildControls(int PreviewHeight);
  void ShowSelection();
  void FillView3D();

  TLineDlgChart Chart_;
  QImage Preview_;
  bool Filling_ = false;
  bool Filling3D_ = false;
};
