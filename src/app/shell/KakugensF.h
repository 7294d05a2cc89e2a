#pragma once
// The maxim of the day: one market maxim in an oval window; "次格言" shows
// another, a click or any key closes.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class TKvLabelA;

// The point size a maxim is shown at: from 40 down in steps of 2 while the
// text (with two full-width blanks) is at least as wide as the label, never
// below 14. TextWidthAt measures the text at a point size.
int FitMaximFontSize(const std::function<int(int pointSize)>& textWidthAt, int labelWidth);

class TKakugensF : public QDialog {
  Q_OBJECT

 public:
  explicit TKakugensF(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  TKvLabelA* KakugensL = nullptr;
  TKvLabelA* NextL = nullptr;
  TKvLabelA* CloseL = nullptr;
  QLineEdit* TempE = nullptr;

  // A maxim drawn at random, at the size that fits.
  void ShowKakugen();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
