/*
 * Plays the broker's tool, its windows and Excel in memory, on a clock that moves only when Wait
 * is called. StartTool and Login schedule the windows that appear later, and Wait runs those
 * events once they are due. Sheets are plain cell maps: writing or clearing cells drops the
 * add-in's answer, and the key "Y1" brings it back, so CellText shows a state only after a connect
 * request. Actions are noted in Log, and public switches such as ToolStarts or FrontRefusals make
 * steps fail.
 */
#include "download/broker/SimulatedBroker.h"

#include <QFile>
#include <algorithm>

TBrokerWnd TSimulatedBroker::AddWindow(const QString& title, bool visible) {
  const TBrokerWnd wnd = NextWnd_++;
  Windows[wnd] = TWindow{title, visible, bwsNormal, QRect()};
  return wnd;
}

TSimulatedBroker::TWindow* TSimulatedBroker::Window(const QString& title) {
  for (auto& [wnd, w] : Windows)
    if (w.Title == title) return &w;
  return nullptr;
}

void TSimulatedBroker::Wait(int ms) {
  ClockMs += ms;
  // Events due by now run in time order; they may schedule more.
  for (;;) {
    auto due = std::min_element(Events_.begin(), Events_.end(), [](const TEvent& a, const TEvent& b) { return a.At < b.At; });
    if (due == Events_.end() || due->At > ClockMs) break;
    // The event is moved out and erased before it runs, because it may add events and so
    // invalidate the iterator. ClockMs already stands at the end of the wait by then.
    auto run = std::move(due->Run);
    Events_.erase(due);
    run();
  }
}

// Hidden windows are passed over here but found by FindWindowExact, so a hidden tool looks as if
// it were not running.
TBrokerWnd TSimulatedBroker::FindWindowByTitle(const QString& part) {
  for (const auto& [wnd, w] : Windows)
    if (w.Visible && w.Title.contains(part)) return wnd;
  return 0;
}

TBrokerWnd TSimulatedBroker::FindWindowExact(const QString& title) {
  for (const auto& [wnd, w] : Windows)
    if (w.Title == title) return wnd;
  return 0;
}

bool TSimulatedBroker::BringToFront(TBrokerWnd wnd) {
  // Each refusal uses up one count. With one set, ConnectRssSheet fails to send at cycle 0 and
  // succeeds at cycle 1.
  if (FrontRefusals > 0) {
    --FrontRefusals;
    Log << QStringLiteral("front refused");
    return false;
  }
  if (!IsWindow(wnd)) return false;
  // The login window keeps the foreground once it is up.
  const TBrokerWnd login = FindWindowExact(QStringLiteral("MARKETSPEED II ログイン"));
  Foreground = login && Windows[login].Visible ? login : wnd;
  return true;
}

QString TSimulatedBroker::WindowTitle(TBrokerWnd wnd) {
  auto it = Windows.find(wnd);
  return it == Windows.end() ? QString() : it->second.Title;
}

void TSimulatedBroker::ShowWindow(TBrokerWnd wnd, TBrokerWndState state) {
  auto it = Windows.find(wnd);
  if (it == Windows.end()) return;
  it->second.State = state;
  it->second.Visible = state != bwsHide;
  Log << QStringLiteral("show %1 %2").arg(it->second.Title).arg(int(state));
}

void TSimulatedBroker::MoveWindow(TBrokerWnd wnd, const QRect& rect) {
  auto it = Windows.find(wnd);
  if (it == Windows.end()) return;
  it->second.Rect = rect;
  Log << QStringLiteral("move %1").arg(it->second.Title);
}

void TSimulatedBroker::CloseWindow(TBrokerWnd wnd) {
  auto it = Windows.find(wnd);
  if (it == Windows.end()) return;
  Log << QStringLiteral("close %1").arg(it->second.Title);
  Windows.erase(it);
  if (Foreground == wnd) Foreground = 0;
}

void TSimulatedBroker::SendKeys(const QString& keys) {
  Log << QStringLiteral("keys %1").arg(keys);
  if (keys == u"Y1") {
    ++ConnectRequests;
    RequestTimes.push_back(ClockMs);
    Answered_ = true;
  }
}

TBrokerWnd TSimulatedBroker::StartTool(const QString& exePath) {
  Log << QStringLiteral("start %1").arg(exePath);
  if (!ToolStarts) return 0;
  // The splash window is hidden and its title differs from the main window's, so a title search
  // does not take it for the running tool.
  const TBrokerWnd splash = AddWindow(QStringLiteral("MarketSpeed II"), false);
  At(LoginAfterMs, [this] {
    const TBrokerWnd login = AddWindow(QStringLiteral("MARKETSPEED II ログイン"));
    Foreground = login;
  });
  return splash;
}

bool TSimulatedBroker::Login(TBrokerWnd loginWnd, const QString& password) {
  // The password is accepted only by the login window while it has the foreground; otherwise
  // nothing is typed or scheduled.
  if (WindowTitle(loginWnd) != u"MARKETSPEED II ログイン" || Foreground != loginWnd) {
    Log << QStringLiteral("login refused");
    return false;
  }
  TypedPassword = password;
  TypedInto = loginWnd;
  Log << QStringLiteral("login");
  At(MainAfterMs, [this, loginWnd] {
    Windows.erase(loginWnd);
    AddWindow(QStringLiteral("MarketSpeed2"));
    Foreground = AddWindow(QStringLiteral("ホーム"));
  });
  return true;
}

bool TSimulatedBroker::CreateExcel(TExcelKind kind) {
  Log << QStringLiteral("create excel %1").arg(kind == TExcelKind::Rss ? "rss" : "auto");
  if (!ExcelStarts) return false;
  TExcel& x = Excel(kind);
  // A new instance starts from a blank state, with every add-in from ExcelAddIns installed.
  x = TExcel{};
  x.Open = true;
  x.Creates = 1;
  x.AddIns = ExcelAddIns;
  x.Installed.assign(size_t(ExcelAddIns.size()), true);
  x.Caption = QStringLiteral("Excel");
  return true;
}

void TSimulatedBroker::SetExcelVisible(TExcelKind kind, bool visible) {
  TExcel& x = Excel(kind);
  x.Visible = visible;
  // The window comes into being at the first showing of an open Excel. The count check below keeps
  // a window that was closed meanwhile from being recreated as an empty entry.
  if (visible && !x.Wnd && x.Open) x.Wnd = AddWindow(x.Caption);
  if (x.Wnd && Windows.count(x.Wnd)) Windows[x.Wnd].Visible = visible;
}

void TSimulatedBroker::QuitExcel(TExcelKind kind) {
  TExcel& x = Excel(kind);
  Log << QStringLiteral("quit excel %1").arg(kind == TExcelKind::Rss ? "rss" : "auto");
  if (x.Wnd) Windows.erase(x.Wnd);
  x.Open = false;
  x.Wnd = 0;
}

void TSimulatedBroker::SetAddInInstalled(TExcelKind kind, int index, bool installed) {
  TExcel& x = Excel(kind);
  if (index >= 0 && size_t(index) < x.Installed.size()) x.Installed[size_t(index)] = installed;
}

// Installed counts as open, so a reinstall succeeds when at least two suitable add-ins are listed.
bool TSimulatedBroker::AddInIsOpen(TExcelKind kind, int index) {
  const TExcel& x = Excel(kind);
  return index >= 0 && size_t(index) < x.Installed.size() && x.Installed[size_t(index)];
}

bool TSimulatedBroker::NewRssBook(int sheets) {
  if (!Excel(TExcelKind::Rss).Open) return false;
  Sheets.assign(size_t(sheets), {});
  RssBook = true;
  return true;
}

void TSimulatedBroker::ClearSheet(int sheet) {
  if (sheet >= 0 && size_t(sheet) < Sheets.size()) Sheets[size_t(sheet)].clear();
  // One flag serves all sheets, so a change to any of them calls for a new "Y1".
  Answered_ = false;
}

void TSimulatedBroker::SetCell(int sheet, const QString& cell, const QString& value) {
  if (sheet >= 0 && size_t(sheet) < Sheets.size()) Sheets[size_t(sheet)][cell] = value;
  Answered_ = false;
}

QString TSimulatedBroker::CellText(int sheet, const QString& cell) {
  if (sheet < 0 || size_t(sheet) >= Sheets.size()) return QString();
  const auto& cells = Sheets[size_t(sheet)];
  auto it = cells.find(cell);
  const QString value = it == cells.end() ? QString() : it->second;
  // Until the request is answered the cell returns its own formula. Afterwards RssAnswer decides
  // when set, then UnknownCodes; any other code is being delivered.
  if (cell != u"A5" || !Answered_ || !value.startsWith(u"=RssChart(")) return value;
  if (RssAnswer) return RssAnswer(cells);
  auto code = cells.find(QStringLiteral("A1"));
  if (code != cells.end() && UnknownCodes.contains(code->second)) return QStringLiteral("存在しない銘柄コード");
  return QStringLiteral("配信中");
}

void TSimulatedBroker::CloseRssBook() {
  Log << QStringLiteral("close rss book");
  RssBook = false;
  Sheets.clear();
}

bool TSimulatedBroker::OpenAutoBook(const QString& path) {
  Log << QStringLiteral("open %1").arg(path);
  if (!QFile::exists(path)) return false;
  TExcel& x = Excel(TExcelKind::Auto);
  // The caption has the form BrokerOpenAutoBook searches for: a path ending in "/MsQuorvel.xlsm"
  // gives "MsQuorvel.xlsm - Excel". A window made here stays hidden until Excel is shown.
  x.Caption = path.section(u'/', -1) + QStringLiteral(" - Excel");
  if (x.Wnd) Windows[x.Wnd].Title = x.Caption;
  else x.Wnd = AddWindow(x.Caption, false);
  AutoBook = true;
  AutoBookPath = path;
  ++AutoOpens;
  return true;
}

void TSimulatedBroker::SaveCloseAutoBook() {
  Log << QStringLiteral("save close auto book");
  AutoBook = false;
}
