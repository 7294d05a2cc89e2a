/*
 * Builds a borderless oval window with one maxim and closes it on a click or a key. The
 * constructor makes the labels and a hidden edit field, and makes the window their event filter,
 * so presses and keys are handled in eventFilter rather than through signals. ShowKakugen runs at
 * the end of construction and again for each press on NextL, picking the font size through
 * FitMaximFontSize.
 */
#include "app/shell/KakugensF.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegion>

#include "app/shell/OvalFrame.h"
#include "controls/panels/KvLabel.h"
#include "datastore/chartshared/ChartTexts.h"
#include "platform/Fonts.h"
#include "widgetbase/KelvoLib.h"

int FitMaximFontSize(const std::function<int(int pointSize)>& textWidthAt, int labelWidth) {
  // With a label 597 wide and a text 20 wide per point, 30 points measure 600 and are refused, 28
  // measure 560 and are taken. The text is not measured at 14, so a very long maxim may still be
  // wider than the label.
  int size = 40;
  while (size > 14 && textWidthAt(size) >= labelWidth) size -= 2;
  return std::max(size, 14);
}

namespace {

void SetTextColor(QWidget* w, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, c);
  w->setPalette(pal);
}

QFont MaximFont(int points) {
  QFont f = MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), points);
  f.setBold(true);
  return f;
}

}  // namespace

TKakugensF::TKakugensF(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog) {
  setFixedSize(717, 214);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);

  Label1 = new QLabel(QStringLiteral("　今日の格言　"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(MaximFont(11));
  SetTextColor(Label1, QColor(0xff, 0xff, 0x80));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(0, 12, width(), 22);

  KakugensL = new TKvLabelA(this);
  KakugensL->setObjectName(QStringLiteral("KakugensL"));
  KakugensL->SetBorderStyle(sbsNone);
  KakugensL->setGeometry(60, 40, width() - 120, 120);
  KakugensL->setAlignment(Qt::AlignCenter);
  KakugensL->SetShadowAColor(QColor(0xc0, 0x00, 0x00));
  KakugensL->SetShadowAX(2);
  KakugensL->SetShadowAY(2);
  SetTextColor(KakugensL, Qt::white);
  // Made before NextL and CloseL, so these later children lie above it, while KakugensL beneath
  // still gets its clicks through it. The parent owns and deletes it.
  new TOvalFrame(this, QColor(0x00, 0x00, 0xff), 5);

  NextL = new TKvLabelA(this);
  NextL->setObjectName(QStringLiteral("NextL"));
  NextL->setText(QStringLiteral("次格言"));
  CloseL = new TKvLabelA(this);
  CloseL->setObjectName(QStringLiteral("CloseL"));
  CloseL->setText(QStringLiteral("閉じる"));
  // Two labels of 100 with a gap of 20 take 220, so starting 110 left of the middle centres the
  // pair: 248 and 368 in a width of 717.
  int x = width() / 2 - 110;
  for (TKvLabelA* l : {NextL, CloseL}) {
    l->SetBorderStyle(sbsNone);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(MaximFont(10));
    SetTextColor(l, Qt::white);
    l->setStyleSheet(QStringLiteral("border: 1px solid #c0c0c0; border-radius: 6px;"));
    l->setCursor(Qt::PointingHandCursor);
    l->setGeometry(x, 168, 100, 24);
    x += 120;
  }
  // Holds the focus, so that any key closes; out of sight under the frame.
  TempE = new QLineEdit(this);
  TempE->setObjectName(QStringLiteral("TempE"));
  TempE->setGeometry(-100, -100, 20, 20);
  for (QObject* o : std::initializer_list<QObject*>{KakugensL, NextL, CloseL, TempE}) o->installEventFilter(this);

  PlaceForm(this, 0, 0);
  setMask(QRegion(1, 1, width() - 1, height() - 1, QRegion::Ellipse));
  // Comes last because it measures against the width KakugensL was given above.
  ShowKakugen();
}

void TKakugensF::ShowKakugen() {
  const QString text = GetKakugen();
  const int size = FitMaximFontSize(
      [&](int points) {
        // Measured in the same bold font that is set below; a lighter one would come out narrower
        // and let the text overflow.
        return QFontMetrics(MaximFont(points)).horizontalAdvance(text + QStringLiteral("　　"));
      },
      KakugensL->width());
  KakugensL->setFont(MaximFont(size));
  KakugensL->setText(text);
  KakugensL->repaint();
}

void TKakugensF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TempE->setFocus();
}

bool TKakugensF::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == NextL) {
      ShowKakugen();
      return true;
    }
    if (watched == KakugensL || watched == CloseL) {
      accept();
      return true;
    }
  }
  // A modifier such as Shift counts as a key too, and Escape ends here in accept instead of the
  // dialog's own reject.
  if (watched == TempE && event->type() == QEvent::KeyPress) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
