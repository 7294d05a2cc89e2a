#pragma once
// The progress bar of every long job: the plain bar with a frame and, on
// request, a counter ("1,234 / 5,678") or percentage ("38 %") text in its
// middle. StepItText and SetPositionText repaint at once, so the bar moves
// while a job runs on the main thread.

#include <QProgressBar>
#include <QString>

enum TStepItMode { stpNone, stpCounter, stpPercent };

// The text a bar shows for Position of Max in Mode, AddText appended and the
// whole trimmed; stpNone answers Current unchanged. The percentage rounds
// halves to even; Max 0 gives 0 %.
QString ProgressText(TStepItMode mode, int position, int max, const QString& addText, const QString& current);

class TProgressBarA : public QProgressBar {
  Q_OBJECT

 public:
  explicit TProgressBarA(QWidget* parent = nullptr);

  // Range, step, position and visibility in that order, then a repaint now.
  void Setup(int aMax, int aMin, int aStep, int aPosition, bool aVisible);
  // One step forward (held at Max), the text rebuilt, a repaint now.
  void StepItText();
  void SetPositionText(int value);

  TStepItMode StepItMode() const { return StepItMode_; }
  void SetStepItMode(TStepItMode mode);
  QString AddText() const { return AddText_; }
  void SetAddText(const QString& text);
  int Step() const { return Step_; }
  void SetStep(int step) { Step_ = step; }
  // The text shown (empty until a step or position sets it).
  QString Text() const { return Text_; }  // NOLINT(bugprone-virtual-near-miss): its own text, not QProgressBar::text
  // The colour of the part not yet done (the palette colour the themes set).
  QColor Color() const;
  void SetColor(const QColor& c);

  void setVisible(bool visible) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void RebuildText();

  TStepItMode StepItMode_ = stpNone;
  QString AddText_;
  QString Text_;
  int Step_ = 10;
};
