#pragma once
// The version box: the product picture, the product name and the version
// over a status bar with the close button. The help viewer and the splash
// are built on it.

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QStatusBar;
class TKvLabelA;
class TPanelBvl;

// The version number and the release date: "18.00 2026.10.17".
QString ProgramVersionText();

// Our own product picture (288 x 220): candles rising over a chart grid.
// Variant 0 is the version box's, 1 the splash's second picture, the same
// scene in its other colours, so that alternating the two blinks.
QPixmap ProductPicture(int variant);
// Draws the picture over the whole of a 288 x 220 pixmap, whatever it held:
// every pixel is painted.
void DrawProductPicture(QPixmap& pm, int variant);

class TVersionF : public QDialog {
  Q_OBJECT

 public:
  explicit TVersionF(QWidget* parent = nullptr);

  TPanelBvl* PanelBvl = nullptr;
  QLabel* Image1 = nullptr;
  TKvLabelA* RuveloL = nullptr;
  TKvLabelA* VerL = nullptr;
  QStatusBar* sttBottom = nullptr;
  QPushButton* btnClose = nullptr;

  // The error sound three times, 300 ms apart; the window answers nothing
  // meanwhile.
  void Image1Click();
  // The pause after each sound (a plain sleep); tests shorten it.
  void (*SoundPause)(int ms) = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
