#include "app/shell/StartF.h"

#include <QCloseEvent>
#include "app/shell/OvalFrame.h"
#include "widgetbase/Windows.h"

#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QScreen>
#include <QStatusBar>
#include <QGuiApplication>

#include "components/ErrorReport.h"
#include "controls/panels/KvLabel.h"
#include "controls/panels/PanelBvl.h"
#include "datastore/settings/Settings.h"
#include "platform/MemIniFile.h"

TStartF* StartF = nullptr;

TSplashIni ReadSplashIni(const QString& iniFile) {
  const TMemIniFile ini(iniFile);
  TSplashIni s;
  const QString form = QStringLiteral("Form");
  s.Maximize = ini.ReadBool(form, QStringLiteral("Maximize"), true);
  s.Left = ini.ReadInteger(form, QStringLiteral("Left"), 0);
  s.Top = ini.ReadInteger(form, QStringLiteral("Top"), 0);
  s.Right = ini.ReadInteger(form, QStringLiteral("Right"), 0);
  s.Bottom = ini.ReadInteger(form, QStringLiteral("Bottom"), 0);
  s.Splash = ini.ReadBool(QStringLiteral("Option"), QStringLiteral("Splash"), true);
  return s;
}

QPoint SplashTopLeft(const TSplashIni& ini, const QRect& screen, const QSize& form) {
  const QRect area = ini.Maximize || ini.Left == ini.Right
                         ? QRect(0, 0, screen.width(), screen.height())
                         : QRect(QPoint(ini.Left, ini.Top), QPoint(ini.Right - 1, ini.Bottom - 1));
  // Delphi-style div: truncation towards zero, as C++ does.
  return {area.left() + (area.width() - form.width()) / 2,
          area.top() + area.height() * 2 / 5 - form.height() / 2};
}

TStartF::TStartF(bool hasParameters, const QString& iniFile) : TVersionF(nullptr) {
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen);
  setAttribute(Qt::WA_DeleteOnClose);
  StartF = this;
  sttBottom->hide();
  setFixedSize(620, 380);
  PanelBvl->setFixedHeight(380);
  {
    QPalette pal = PanelBvl->palette();
    pal.setColor(QPalette::Window, Qt::black);
    PanelBvl->setPalette(pal);
    PanelBvl->setAutoFillBackground(true);
  }
  Image1->setGeometry(40, 80, 288, 220);
  Image2 = new QLabel(PanelBvl);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(Image1->geometry());
  // Drawn when it first shows: the splash keeps only the picture on show.
  Image2->hide();
  RuveloL->setGeometry(340, 110, 260, 80);
  RuveloL->SetShadowAColor(QColor(0x00, 0xff, 0x00));
  VerL->setGeometry(330, 220, 250, 30);
  VerL->SetShadowAColor(QColor(0x00, 0xff, 0x00));
  for (TKvLabelA* l : {RuveloL, VerL}) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
  }
  new TOvalFrame(PanelBvl, QColor(0x00, 0x80, 0x00), 5);
  if (hasParameters) {
    setVisible(false);
    return;
  }
  const TSplashIni ini = ReadSplashIni(iniFile);
  ::Splash = ini.Splash;
  if (ini.Splash) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) move(SplashTopLeft(ini, screen->geometry(), size()));
    setMask(QRegion(1, 1, width() - 1, height() - 1, QRegion::Ellipse));
  }
  setVisible(ini.Splash);
}

TStartF::~TStartF() {
  if (StartF == this) StartF = nullptr;
  // A message box of the start-up may have taken the splash (then the active
  // window) as its owner and still wait in its own loop: it outlives the
  // splash, owned by the main window.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isWindow()) continue;
    const bool shown = w->isVisible();
    QWidget* main = MainForm();
    w->setParent(main && main != this ? main : nullptr, w->windowFlags());
    if (shown) w->show();
  }
}

void TStartF::closeEvent(QCloseEvent* event) {
  TVersionF::closeEvent(event);
  if (StartF == this) StartF = nullptr;
  deleteLater();  // also when it never showed (no window to close)
}

void TStartF::BlinkAndClose() {
  if (BlinkTimer) return;  // already blinking
  if (!isVisible() || AppTerminating) {
    close();
    return;
  }
  BlinkTimer = new QTimer(this);
  connect(BlinkTimer, &QTimer::timeout, this, &TStartF::Blink);
  Blink();
  BlinkTimer->start(BlinkInterval);
}

void TStartF::Blink() {
  if (Blinks == 6 || AppTerminating) {
    BlinkTimer->stop();
    close();
    return;
  }
  ++Blinks;
  // The two pictures take turns in one pixmap: the label going away gives
  // it up and it is drawn afresh for the other, so the splash never holds
  // both pictures (each is about a quarter of the splash's window), nor frees
  // and takes a block of that size at every blink.
  const bool first = !Image1->isVisible();
  QLabel* shown = first ? Image1 : Image2;
  QLabel* hidden = first ? Image2 : Image1;
  QPixmap picture = hidden->pixmap();
  hidden->hide();
  hidden->setPixmap(QPixmap());
  if (picture.isNull())
    picture = ProductPicture(first ? 0 : 1);
  else
    DrawProductPicture(picture, first ? 0 : 1);  // the only holder now: drawn in place
  shown->setPixmap(picture);
  shown->show();
  repaint();
  if (OnBlink) OnBlink();
}
