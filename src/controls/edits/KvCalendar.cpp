/*
 * Builds a frameless month popup on QCalendarWidget and keeps the keyboard focus with the field it
 * belongs to. Qt's selection and click signals are passed on to the two callbacks, while keys come
 * in through FeedKey. Page turns, mouse releases on the grid and closing menus all end in
 * ReturnFocus, which acts only while the popup is visible.
 */
#include "controls/edits/KvCalendar.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include "components/numbers/Dates.h"
#include "platform/Fonts.h"
#include "widgetbase/KeySending.h"

namespace {
constexpr int kCalendarWidth = 162;
constexpr int kCalendarHeight = 143;
constexpr int kFocusReturnMs = 100;
}  // namespace

TKvCalendar::TKvCalendar(QWidget* edit) : QCalendarWidget(edit), Edit_(edit) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  setFirstDayOfWeek(Qt::Sunday);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setFont(MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  // A one-pixel border around the popup.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("TKvCalendar { border: 1px solid palette(dark); }"));
  setContentsMargins(1, 1, 1, 1);
  hide();

  FocusTimer_.setSingleShot(true);
  FocusTimer_.setInterval(kFocusReturnMs);
  connect(&FocusTimer_, &QTimer::timeout, this, &TKvCalendar::ReturnFocus);

  // Qt also emits this for a day set by code, so SetDate can call OnDateChanged.
  connect(this, &QCalendarWidget::selectionChanged, this, [this] {
    if (OnDateChanged) OnDateChanged(selectedDate());
  });
  connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
    if (OnDatePicked) OnDatePicked(date);
  });
  // Turning the month: the focus goes back to the field unless a menu of the
  // calendar is open.
  connect(this, &QCalendarWidget::currentPageChanged, this, [this] {
    if (!ChildWindowOpen()) ReturnFocus();
  });
  if (auto* view = findChild<QAbstractItemView*>()) {
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->installEventFilter(this);
  }
  // The month menu and the year box are the calendar's child windows: while
  // one is open the focus stays there, shortly after it closes it returns.
  for (QMenu* menu : findChildren<QMenu*>()) menu->installEventFilter(this);
}

TDateTime TKvCalendar::Date() const { return QDateToDate(selectedDate()); }

void TKvCalendar::SetDate(TDateTime date) {
  const QDate d = DateToQDate(date);
  // Selecting the day that is already selected does not turn the page back, so the month is set as
  // well.
  setSelectedDate(d);
  setCurrentPage(d.year(), d.month());
}

bool TKvCalendar::ChildWindowOpen() const {
  if (ChildOpen_) return true;
  // Menus created after the constructor carry no event filter, so their visibility is asked
  // directly.
  for (const QMenu* menu : findChildren<QMenu*>())
    if (menu->isVisible()) return true;
  return false;
}

void TKvCalendar::DropDownUnder(const QRect& editScreenRect) {
  resize(kCalendarWidth, kCalendarHeight);
  // Read back because resize keeps to the widget's size limits.
  const QSize size = this->size();
  QScreen* screen = QGuiApplication::screenAt(editScreenRect.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
  QPoint pos = editScreenRect.bottomLeft() + QPoint(0, 1);
  // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide, an edit at x
  // 1800 would end the calendar at 1962, so it moves to 1758.
  if (pos.x() + size.width() > area.right() + 1) pos.setX(area.right() + 1 - size.width());
  if (pos.y() + size.height() > area.bottom() + 1) pos.setY(editScreenRect.top() - size.height());
  move(pos);
  show();
  raise();
}

void TKvCalendar::CloseUp() {
  // A pending return must not fire into a calendar reopened within its delay.
  FocusTimer_.stop();
  hide();
}

void TKvCalendar::FeedKey(QKeyEvent* event) {
  QWidget* target = findChild<QAbstractItemView*>();
  if (!target) target = this;
  // The grid gets a copy, so accepting or ignoring it leaves the edit's own event untouched.
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), event->count());
  QCoreApplication::sendEvent(target, &copy);
}

void TKvCalendar::ReturnFocus() {
  if (!Edit_ || !isVisible()) return;
  // The window is activated first, since setFocus takes effect only in an active window.
  if (Edit_->window()) Edit_->window()->activateWindow();
  Edit_->setFocus(Qt::OtherFocusReason);
}

// The return after a mouse release is queued, so the grid handles the click first. If that closes
// the calendar, ReturnFocus finds it hidden and does nothing.
bool TKvCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (qobject_cast<QMenu*>(watched)) {
    if (event->type() == QEvent::Show) {
      ChildOpen_ = true;
    } else if (event->type() == QEvent::Hide) {
      ChildOpen_ = false;
      FocusTimer_.start();
    }
  } else if (event->type() == QEvent::MouseButtonRelease && isVisible()) {
    // The release after a click on a day or a button: back to the field.
    QTimer::singleShot(0, this, &TKvCalendar::ReturnFocus);
  }
  return QCalendarWidget::eventFilter(watched, event);
}

void TKvCalendar::contextMenuEvent(QContextMenuEvent* event) {
  // A right click closes the calendar without taking its day.
  event->accept();
  // Sends the key instead of calling CloseUp, so the key's handler decides on the closing.
  Keybd(QStringLiteral("VK_ESCAPE"));
}
