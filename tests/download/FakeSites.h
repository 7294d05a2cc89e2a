#pragma once
// Quote sites on the loopback server that answer from tables of bars, so a
// whole price read (daily bars from the chart interface or the Japanese
// history table, the margin table, the quote page) runs against them: each
// request gets the bars of its own date window. Codes without bars get an
// empty answer (no rows), codes marked unknown the sites' "Not Found" page.
// The tables are guarded: the server answers on its own threads.

#include <QDate>
#include <QUrlQuery>
#include <functional>
#include <set>

#include "MinuteFixture.h"

struct TFakeBar {
  int Day = 0;
  double St = 0, Hi = 0, Lo = 0, Ed = 0, Dk = 0, Ch = 0;
  bool NullOpen = false;  // the interface sends no open
};

struct TFakeMargin {
  int Day = 0;
  double Uz = 0, Kz = 0, Uzz = 0, Kzz = 0, Sb = 0;
};

// Weekday bars from First to Last (a holiday list left out), each close
// Base + its index, with its adjusted close.
inline std::vector<TFakeBar> Weekdays(int first, int last, double base = 100, std::set<int> holidays = {}) {
  std::vector<TFakeBar> out;
  for (int d = first; d <= last; ++d) {
    const int dow = DayOfWeek(d);
    if (dow == 1 || dow == 7 || holidays.count(d)) continue;
    const double c = base + static_cast<double>(out.size());
    out.push_back({d, c, c + 1, c - 1, c, 1000, c});
  }
  return out;
}

class FakeSiteTest : public QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();  // today is Wednesday 6 March 2024, 14:00 in Japan
    Dm->Options.AllWebYear = 1;
    Dm->Options.JPFrom = 4;
    Dm->Options.USFrom = 2;
    Dm->Options.HKfromUS = 2;
    Dm->Options.WebSinyo = 2;
    Server.OnPrefix("/chart/v8/finance/chart/", [this](TLoopbackServer::TExchange& ex) { Chart(ex); });
    Server.OnPrefix("/jp/quote/", [this](TLoopbackServer::TExchange& ex) { Japanese(ex); });
    Server.OnPrefix("/us/quote/", [](TLoopbackServer::TExchange& ex) { ex.SendAnswer(200, "<html></html>"); });
    Server.OnPrefix("/hk/quote/", [](TLoopbackServer::TExchange& ex) { ex.SendAnswer(200, "<html></html>"); });
  }
  static void SetToday(int y, int m, int d) {
    SetMarketClock([=] { return QDateTime(QDate(y, m, d), QTime(5, 0), Qt::UTC); });  // 14:00 in Japan
  }

  // The sites' tables, by site symbol ("7203.T" on the chart interface) or
  // code (the Japanese site).
  void ChartBars(const QByteArray& symbol, std::vector<TFakeBar> bars, int splitDay = 0) {
    std::lock_guard lock(SiteMutex);
    ChartTable[symbol] = std::move(bars);
    SplitDay[symbol] = splitDay;
  }
  void TableBars(const QByteArray& code, std::vector<TFakeBar> bars) {
    std::lock_guard lock(SiteMutex);
    JpTable[code] = std::move(bars);
  }
  void MarginRows(const QByteArray& code, std::vector<TFakeMargin> rows) {
    std::lock_guard lock(SiteMutex);
    Margins[code] = std::move(rows);
  }
  void Unknown(const QByteArray& name) {
    std::lock_guard lock(SiteMutex);
    UnknownNames.insert(name);
  }
  // The quote page of a code on the Japanese site.
  void Quote(const QByteArray& code, const QByteArray& utf8) {
    std::lock_guard lock(SiteMutex);
    Quotes[code] = utf8;
  }
  // Answers every request of a symbol or code with Body (a limit page).
  void Answer(const QByteArray& name, const QByteArray& body) {
    std::lock_guard lock(SiteMutex);
    Fixed[name] = body;
  }
  // Ends Answer's fixed answers of a symbol or code.
  void Lift(const QByteArray& name) {
    std::lock_guard lock(SiteMutex);
    Fixed.erase(name);
  }
  // Runs on the server's thread while it answers a request whose target
  // contains Mark (before the answer is sent).
  void OnRequest(const QByteArray& mark, std::function<void()> fn) {
    std::lock_guard lock(SiteMutex);
    Hooks.emplace_back(mark, std::move(fn));
  }

  // The targets that contain Part, in order.
  QList<QByteArray> TargetsWith(const QByteArray& part) const {
    QList<QByteArray> out;
    for (const QByteArray& t : Targets())
      if (t.contains(part)) out.push_back(t);
    return out;
  }

  // Price files written directly: a daily file of Bars and a weekly and
  // monthly file of one bar each (so the next read is an update).
  void Seed(const QString& code, const std::vector<TFakeBar>& bars, bool weekMonth = true) {
    std::vector<TPriceRec> recs;
    for (const TFakeBar& b : bars) {
      TPriceRec r;
      r.Dt = b.Day;
      r.St = Currency(b.St), r.Hi = Currency(b.Hi), r.Lo = Currency(b.Lo), r.Ed = Currency(b.Ed);
      r.Dk = Currency(b.Dk), r.Ch = Currency(b.Ch);
      recs.push_back(r);
    }
    WritePriceFile(PricePath(code, QStringLiteral("d")), recs, false);
    if (!weekMonth || recs.empty()) return;
    WritePriceFile(PricePath(code, QStringLiteral("w")), {recs.front()}, false);
    WritePriceFile(PricePath(code, QStringLiteral("m")), {recs.front()}, false);
  }

 private:
  void RunHooks(const QByteArray& target) {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(SiteMutex);
      for (const auto& [mark, fn] : Hooks)
        if (target.contains(mark)) run.push_back(fn);
    }
    for (auto& fn : run) fn();
  }

  static QByteArray Num(double v) { return QByteArray::number(v, 'f', 2); }

  void Chart(TLoopbackServer::TExchange& ex) {
    const TRecordedRequest& rq = ex.Request();
    RunHooks(rq.Target);
    const QByteArray symbol = QByteArray::fromPercentEncoding(rq.Path.mid(rq.Path.lastIndexOf('/') + 1));
    const QUrlQuery q(QString::fromLatin1(rq.Target.mid(rq.Target.indexOf('?') + 1)));
    const int from = UnixDay(q.queryItemValue(QStringLiteral("period1")).toLongLong());
    const int to = UnixDay(q.queryItemValue(QStringLiteral("period2")).toLongLong());
    std::lock_guard lock(SiteMutex);
    if (Fixed.count(symbol)) {
      ex.SendAnswer(200, Fixed[symbol]);
      return;
    }
    if (UnknownNames.count(symbol)) {
      ex.SendAnswer(404, "404 Not Found");
      return;
    }
    QByteArray ts, st, hi, lo, ed, dk, ch;
    auto add = [](QByteArray& list, const QByteArray& v) { list += (list.isEmpty() ? "" : ",") + v; };
    for (const TFakeBar& b : ChartTable[symbol]) {
      if (b.Day < from || b.Day > to) continue;
      add(ts, QByteArray::number(DayUnix(b.Day)));
      add(st, b.NullOpen ? QByteArray("null") : Num(b.St));
      add(hi, Num(b.Hi));
      add(lo, Num(b.Lo));
      add(ed, Num(b.Ed));
      add(dk, Num(b.Dk));
      add(ch, Num(b.Ch));
    }
    QByteArray events;
    const int split = SplitDay[symbol];
    if (split > 0)
      events = "\"events\":{\"splits\":{\"s\":{\"date\":" + QByteArray::number(DayUnix(split)) +
               ",\"numerator\":2,\"denominator\":1}}},";
    ex.SendAnswer(200, "{\"chart\":{\"result\":[{\"meta\":{\"symbol\":\"" + symbol + "\"}," + events +
                           "\"timestamp\":[" + ts + "],\"indicators\":{\"quote\":[{\"open\":[" + st + "],\"high\":[" +
                           hi + "],\"low\":[" + lo + "],\"close\":[" + ed + "],\"volume\":[" + dk +
                           "]}],\"adjclose\":[{\"adjclose\":[" + ch + "]}]}}]}}");
  }

  static QByteArray JpDate(int day) {
    const QDate d = DateToQDate(day);
    return QString::asprintf("%d年%d月%d日", d.year(), d.month(), d.day()).toUtf8();
  }
  static QByteArray JpTablePage(const QList<QByteArray>& header, const QList<QList<QByteArray>>& rows) {
    QByteArray page = "<html><table><tr><td>広告</td></tr></table><table class=\"history\"><tr>";
    for (const QByteArray& h : header) page += "<th>" + h + "</th>";
    page += "</tr>";
    for (const auto& r : rows) {
      page += "<tr><th>" + r.first() + "</th>";
      for (const QByteArray& c : r.mid(1)) page += "<td>" + c + "</td>";
      page += "</tr>\n";
    }
    return page + "</table></html>";
  }

  void Japanese(TLoopbackServer::TExchange& ex) {
    const TRecordedRequest& rq = ex.Request();
    RunHooks(rq.Target);
    QByteArray code = rq.Path.mid(QByteArray("/jp/quote/").size());
    const bool history = code.endsWith("/history");
    if (history) code.chop(QByteArray("/history").size());
    code = QByteArray::fromPercentEncoding(code);
    const QUrlQuery q(QString::fromLatin1(rq.Target.mid(rq.Target.indexOf('?') + 1)));
    std::lock_guard lock(SiteMutex);
    if (Fixed.count(code)) {
      ex.SendAnswer(200, Fixed[code]);
      return;
    }
    if (UnknownNames.count(code)) {
      ex.SendAnswer(404, "404 Not Found");
      return;
    }
    if (!history) {
      ex.SendAnswer(200, Quotes.count(code) ? Quotes[code] : QByteArray("<html></html>"));
      return;
    }
    QList<QList<QByteArray>> rows;
    if (q.queryItemValue(QStringLiteral("styl")) == QLatin1String("margin")) {
      if (q.queryItemValue(QStringLiteral("page")) == QLatin1String("1")) {
        const auto& list = Margins[code];
        for (auto it = list.rbegin(); it != list.rend(); ++it)
          rows.push_back({JpDate(it->Day), Num(it->Uz), Num(it->Kz), Num(it->Uzz), Num(it->Kzz), Num(it->Sb)});
      }
      ex.SendAnswer(200, JpTablePage({"日付", "売残", "買残", "売残増減", "買残増減", "信用倍率"}, rows));
      return;
    }
    auto day = [&](const char* key) {
      return static_cast<int>(QDateToDate(QDate::fromString(q.queryItemValue(QString::fromLatin1(key)), "yyyyMMdd")));
    };
    const int from = day("from"), to = day("to");
    const auto& list = JpTable[code];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->Day >= from && it->Day <= to)
        rows.push_back({JpDate(it->Day), Num(it->St), Num(it->Hi), Num(it->Lo), Num(it->Ed), Num(it->Dk), Num(it->Ch)});
    ex.SendAnswer(200, JpTablePage({"日付", "始値", "高値", "安値", "終値", "出来高", "調整後終値*"}, rows));
  }

  std::mutex SiteMutex;
  std::map<QByteArray, std::vector<TFakeBar>> ChartTable, JpTable;
  std::map<QByteArray, int> SplitDay;
  std::map<QByteArray, std::vector<TFakeMargin>> Margins;
  std::set<QByteArray> UnknownNames;
  std::map<QByteArray, QByteArray> Fixed, Quotes;
  std::vector<std::pair<QByteArray, std::function<void()>>> Hooks;
};
