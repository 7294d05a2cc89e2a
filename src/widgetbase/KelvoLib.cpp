/*
 * Sets up the program-wide look and helps windows with placing, modal opening and title-bar
 * trimming. Creating the data module fixes formats and fonts, gives the chart axes their number
 * formatter and draws the shared arrows and check marks in code; destroying it empties them.
 * ExecModal first lets StandAboveAsker settle the dialog's parent and stacking, then runs its
 * loop. System menu modes are worked out on a plain list, from which the title-bar flags are
 * derived.
 */
#include "widgetbase/KelvoLib.h"
#include "components/Windows.h"
#include "platform/chart/ChartAxis.h"
#include "components/numbers/NumberFormat.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "components/ErrorReport.h"
#include "platform/Exception.h"
#include "platform/Fonts.h"
#include "platform/FormatSettings.h"
#include "widgetbase/Windows.h"

TKelvoLibF* KelvoLibF = nullptr;

namespace {

const QColor kInk(0, 0, 0);
const QColor kGreyInk(160, 160, 160);

QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before anything is drawn.
  img.fill(Qt::transparent);
  return img;
}

// A solid triangle through three pixel centres, without anti-aliasing so
// that the small arrows stay crisp.
void Triangle(QImage& img, QPoint a, QPoint b, QPoint c, const QColor& color) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(color);
  p.setBrush(color);
  p.drawPolygon(QPolygon({a, b, c}));
}

QImage CheckBox(bool checked) {
  QImage img = Blank(13, 13);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(96, 96, 96));
  p.setBrush(Qt::white);
  // The one-pixel outline adds a pixel to each dimension, so a 12 x 12 rectangle fills the 13 x 13
  // picture exactly.
  p.drawRect(0, 0, 12, 12);
  if (checked) {
    QPen pen(QColor(0, 128, 0));
    pen.setWidth(2);
    p.setPen(pen);
    p.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
  }
  return img;
}

// Expects the name in upper case. A final 0 selects black ink and a 1 grey for the step arrows; an
// unknown name leaves the image null, which LoadTransparentBitmap turns into an exception.
QImage DrawShared(const QString& name) {
  QImage img;
  if (name == u"KV_NEXT0" || name == u"KV_NEXT1") {
    img = Blank(10, 10);
    Triangle(img, {3, 1}, {7, 5}, {3, 9}, name.endsWith(u'0') ? kInk : kGreyInk);
  } else if (name == u"KV_PRIOR0" || name == u"KV_PRIOR1") {
    img = Blank(16, 16);
    Triangle(img, {10, 3}, {5, 8}, {10, 13}, name.endsWith(u'0') ? kInk : kGreyInk);
  } else if (name == u"KV_UP0") {
    img = Blank(7, 7);
    Triangle(img, {3, 1}, {6, 4}, {0, 4}, kInk);
  } else if (name == u"KV_DOWN0") {
    img = Blank(7, 7);
    Triangle(img, {0, 2}, {6, 2}, {3, 5}, kInk);
  } else if (name == u"KV_ARRDN") {
    img = Blank(7, 4);
    Triangle(img, {0, 0}, {6, 0}, {3, 3}, kInk);
  } else if (name == u"KV_CHECK0") {
    img = CheckBox(false);
  } else if (name == u"KV_CHECK1") {
    img = CheckBox(true);
  }
  return img;
}

QRect ScreenRect() {
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry();
  return {0, 0, 1024, 768};
}

}  // namespace

// ---- data module -------------------------------------------------------------

TKelvoLibF::TKelvoLibF(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("KelvoLibF"));
  KelvoLibF = this;
  DataModuleCreate(this);
}

TKelvoLibF::~TKelvoLibF() {
  DataModuleDestroy(this);
  // A module created later may have taken over the global, which then has to stay.
  if (KelvoLibF == this) KelvoLibF = nullptr;
}

void TKelvoLibF::DataModuleCreate(QObject*) {
  // Fixed date, time and number formats whatever the desktop's locale.
  FixProgramFormats();
  InstallFontSubstitutions();
  // Chart axis labels use the one number formatter of the library.
  SetAxisValueFormatter([](const QString& pattern, double value) { return FormatFloat(pattern, value); });
  const QFont menuFont = MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
  QApplication::setFont(menuFont, "QMenu");
  QApplication::setFont(menuFont, "QMenuBar");
  QToolTip::setFont(menuFont);

  // Pixmaps need a running QApplication, so the module must be created after it.
  KvNext0 = LoadTransparentBitmap(QStringLiteral("KV_NEXT0"));
  KvNext1 = LoadTransparentBitmap(QStringLiteral("KV_NEXT1"));
  KvPrior0 = LoadTransparentBitmap(QStringLiteral("KV_PRIOR0"));
  KvPrior1 = LoadTransparentBitmap(QStringLiteral("KV_PRIOR1"));
  KvUp0 = LoadTransparentBitmap(QStringLiteral("KV_UP0"));
  KvDown0 = LoadTransparentBitmap(QStringLiteral("KV_DOWN0"));
  KvArrDn = LoadTransparentBitmap(QStringLiteral("KV_ARRDN"));
  KvCheck0 = LoadTransparentBitmap(QStringLiteral("KV_CHECK0"));
  KvCheck1 = LoadTransparentBitmap(QStringLiteral("KV_CHECK1"));

  AppTerminating = false;
  ResetWndUpdateLock();
}

void TKelvoLibF::DataModuleDestroy(QObject*) {
  for (QPixmap* p : {&KvNext0, &KvNext1, &KvPrior0, &KvPrior1, &KvUp0, &KvDown0, &KvArrDn, &KvCheck0, &KvCheck1})
    *p = QPixmap();
}

QPixmap LoadTransparentBitmap(const QString& name) {
  // Upper-casing lets callers write the name in either case; the message below shows it as they
  // wrote it.
  const QImage img = DrawShared(name.toUpper());
  if (img.isNull()) throw Exception(QStringLiteral("ビットマップ「%1」がありません").arg(name));
  return QPixmap::fromImage(img);
}

// ---- form placement ----------------------------------------------------------

void PlaceFormOver(QWidget* form, const QWidget* active, int dx, int dy) {
  if (!form) return;
  const QSize size = form->frameGeometry().size();
  int x, y;
  if (active) {
    const QRect a = active->frameGeometry();
    // Centred example: an active window at left 100, 800 wide, and a form 400 wide give x = 100 +
    // 400 / 2 = 300.
    x = dx != 0 ? a.left() + dx : a.left() + (a.width() - size.width()) / 2;
    y = dy != 0 ? a.top() + dy : a.top() + (a.height() - size.height()) / 3;
    // A form taller than the active window would start above it. With top 50 and heights 600 and
    // 900, y is 50 - 100 = -50 and becomes 70.
    if (y < a.top()) y = a.top() + 20;
  } else {
    const QRect s = ScreenRect();
    x = s.left() + (s.width() - size.width()) / 2;
    y = s.top() + (s.height() - size.height()) / 3;
  }
  form->move(x, y);  // also marks the position as set, so Qt does not centre it again
}

void PlaceForm(QWidget* form, int dx, int dy) {
  const QWidget* active = QApplication::activeWindow();
  // A form that is itself the active window cannot be placed relative to itself, so the screen is
  // used.
  if (active == form) active = nullptr;
  PlaceFormOver(form, active, dx, dy);
}

void StandAboveAsker(QDialog* dialog, QWidget* owner) {
  if (!dialog) return;
  QWidget* asker = AskingWindow(owner);
  // A window that may close by itself while the form waits (the read dialog
  // ends its read) would take its child with it: a modeless asker lends the
  // form to the main window, and the stay-on-top flag below keeps it in view.
  if (asker && !owner && asker != MainForm() && !asker->isModal()) asker = MainForm();
  // Checked after the switch to the main window, because the dialog may be the main window itself
  // and cannot become its own parent.
  if (asker == dialog) asker = nullptr;
  if (asker && !dialog->parentWidget()) {
    // A parent keeps the dialog's place and flags: only the desktop's
    // stacking changes.
    const QPoint at = dialog->pos();
    // Calling move marks the position as set, so it is repeated just for a dialog that was already
    // placed; otherwise Qt keeps its freedom to position it on showing.
    const bool moved = dialog->testAttribute(Qt::WA_Moved);
    dialog->setParent(asker, dialog->windowFlags() | Qt::Dialog);
    if (moved) dialog->move(at);
  }
  // Changing a window flag hides a visible window, so this has to happen before the dialog is
  // shown.
  if (StayOnTopShown(dialog) && !(dialog->windowFlags() & Qt::WindowStaysOnTopHint))
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

int ExecModal(QDialog& dialog, QWidget* owner) {
  StandAboveAsker(&dialog, owner);
  return dialog.exec();
}

// ---- system menu ---------------------------------------------------------------

QList<TSysMenuItem> TrimmedSystemMenu(const QString& mode) {
  using enum TSysMenuItem;
  QList<TSysMenuItem> items{Restore, Move, Size, Minimize, Maximize, Separator, Close};
  // Removes at the same position repeatedly, since the later items move up after each removal, and
  // stops at the end of the list.
  auto del = [&items](int pos, int times) {
    for (int i = 0; i < times && pos < items.size(); ++i) items.removeAt(pos);
  };
  if (mode == u"最小化") {
    // Minimize goes first, which moves Separator and Close to positions 4 and 5; removing both
    // leaves Restore, Move, Size and Maximize.
    del(3, 1);
    del(4, 2);
  } else if (mode == u"移動&終了") {
    // Without Restore, Move stands at 0; the four items after it go, leaving Move and Close.
    del(0, 1);
    del(1, 4);
  } else if (mode == u"移動") {
    del(0, 1);
    del(1, 5);
  } else if (mode == u"閉じる") {
    del(0, 6);
  } else if (mode == u"全不可") {
    del(0, 7);
  }
  return items;
}

QList<TSysMenuItem> TrimSystemMenu(QWidget* form, const QString& mode) {
  const QList<TSysMenuItem> items = TrimmedSystemMenu(mode);
  if (!form) return items;
  // Keeps the window type but drops earlier hints, stay-on-top included, so such hints must be set
  // after this call.
  Qt::WindowFlags flags = (form->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint;
  if (mode == u"最小化") flags |= Qt::WindowMaximizeButtonHint;
  if (items.contains(TSysMenuItem::Close)) flags |= Qt::WindowCloseButtonHint;
  // Read before the flags change, because afterwards the window no longer counts as visible.
  const bool visible = form->isVisible();
  form->setWindowFlags(flags);
  if (visible) form->show();  // changing the flags hides a shown window
  QVariantList kept;
  for (TSysMenuItem i : items) kept << static_cast<int>(i);
  form->setProperty("SystemMenuItems", kept);
  return items;
}

// ---- widths ----------------------------------------------------------------------

int ScrollBarExtraW() {
  const int w = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // A 21-pixel scroll bar gives 4 and a 15-pixel one gives 0, so forms are widened but not
  // narrowed.
  return std::max(0, w - 17);
}

// Adds to the current width, so a second call on the same form would widen it again.
void AdjustFormWidth(QWidget* form) {
  if (form) form->resize(form->width() + ScrollBarExtraW(), form->height());
}

// ---- drawing -----------------------------------------------------------------------


