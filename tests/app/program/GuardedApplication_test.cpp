#include "app/program/GuardedApplication.h"

#include <gtest/gtest.h>

#include <QObject>
#include <new>

#include "platform/Exception.h"
#include "platform/SystemErrors.h"

// What escapes an event's delivery reaches the handler with its message, the
// event counts as handled, and the program goes on.
TEST(GuardedApplication, EscapedExceptionsReachTheHandler) {
  QObject receiver;
  struct {
    const char* Name;
    std::function<bool()> Deliver;
    QString Message;  // empty: nothing escapes
    bool Result;
  } cases[] = {
      {"delivered", [] { return true; }, {}, true},
      {"not handled", [] { return false; }, {}, false},
      {"our exception", []() -> bool { throw Exception("壊れた"); }, "壊れた", false},
      {"dataset error", []() -> bool { throw EDatabaseError("閉じています"); }, "閉じています", false},
      {"out of memory", []() -> bool { throw std::bad_alloc(); }, OutOfMemoryMessage(), false},
      {"not a std::exception", []() -> bool { throw 42; }, "不明な例外が発生しました", false},
  };
  for (const auto& c : cases) {
    QString seen;
    QObject* seenReceiver = nullptr;
    bool database = false;
    SetAppExceptionHandler([&](QObject* r, const std::exception& e) {
      seenReceiver = r;
      seen = ExceptionMessage(e);
      database = dynamic_cast<const EDatabaseError*>(&e) != nullptr;
    });
    EXPECT_EQ(DeliverGuarded(&receiver, c.Deliver), c.Result) << c.Name;
    EXPECT_EQ(seen, c.Message) << c.Name;
    if (!c.Message.isEmpty()) EXPECT_EQ(seenReceiver, &receiver) << c.Name;
    EXPECT_EQ(database, std::string(c.Name) == "dataset error") << c.Name;
  }
  // A handler that fails itself does not take the program down.
  SetAppExceptionHandler([](QObject*, const std::exception&) { throw Exception("again"); });
  EXPECT_FALSE(DeliverGuarded(&receiver, []() -> bool { throw Exception("first"); }));
  SetAppExceptionHandler({});
}
