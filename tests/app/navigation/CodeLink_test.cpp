// The code link between running copies: two links in one process over a
// temporary socket folder; hostile and malformed messages change nothing.

#include "app/navigation/CodeLink.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test gets its own temporary folder, so links of different tests cannot meet, and the folder
// is removed with the fixture.
struct CodeLink : ::testing::Test {
  QTemporaryDir dir;
  // The temporary folder exists but its link subfolder does not, so creating it with the right
  // permissions is left to the link under test.
  QString Folder() const { return dir.path() + "/link"; }
  // A copy whose stock master holds 7203 and 6758.
  std::unique_ptr<TCodeLink> Copy(QStringList* received, QStringList* refused) {
    auto link = std::make_unique<TCodeLink>(Folder());
    link->CodeExists = [](const QString& c) { return c == u"7203" || c == u"6758"; };
    // The callbacks keep the bare pointers, so the lists must outlive the link. The tests declare
    // them first, which makes them go last.
    link->OnCode = [received](const QString& c) { *received << c; };
    link->OnRefused = [refused](const QString& why) { *refused << why; };
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // the link.
    EXPECT_TRUE(link->Listen());
    return link;
  }
};

TEST_F(CodeLink, ACodeReachesTheOtherCopyOnly) {
  QStringList gotA, gotB, refusedA, refusedB;
  auto a = Copy(&gotA, &refusedA);
  auto b = Copy(&gotB, &refusedB);
  EXPECT_EQ(QFileInfo(Folder()).permissions() &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
            QFileDevice::Permissions())
      << "only the user may enter the folder";
  // The result counts the copies reached: 1 with a and b running, as the sender leaves itself out,
  // and 0 once b has gone.
  EXPECT_EQ(a->SendCodeToOthers("7203"), 1);
  // Both links live in this thread, so the message is only handled while the wait runs the event
  // loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !gotB.isEmpty(); }, 3000));
  EXPECT_EQ(gotB, QStringList{"7203"});
  // There is no event to wait for when nothing should come, so a wrong echo is given a short time
  // to show up.
  QTest::qWait(20);
  EXPECT_TRUE(gotA.isEmpty()) << "never to itself";

  // A copy that ended: its socket goes with it.
  const QString bName = b->ServerName();
  // The name is read beforehand because b is gone after this. No event loop runs before the next
  // check, so the socket file must disappear in the destructor itself.
  b.reset();
  EXPECT_FALSE(QFileInfo::exists(bName));
  EXPECT_EQ(a->SendCodeToOthers("6758"), 0);
}

TEST_F(CodeLink, RefusedMessages) {
  QStringList got, refused;
  auto b = Copy(&got, &refused);
  struct {
    const char* Name;
    // In ControlCharacter the literal is split after \x01; joined, the 3 behind it would be read
    // as another digit of the escape. UnknownCode is well formed and fails only because the copy's
    // master lacks 9999.
    QByteArray Bytes;
  } cases[] = {
      {"Oversized", "RUVELO-CD1 " + QByteArray(2000, '7') + "\n"},
      {"OversizedWithoutEnd", QByteArray(3000, 'x')},
      {"UnknownCode", "RUVELO-CD1 9999\n"},
      {"ControlCharacter", QByteArray("RUVELO-CD1 72\x01"
                                      "3\n")},
      {"PathCharacters", "RUVELO-CD1 ../7203\n"},
      {"TooLongForACode", "RUVELO-CD1 72037203720\n"},
      {"Empty", "RUVELO-CD1 \n"},
      {"Foreign", "hello 7203\n"},
      {"ZeroTerminatedBuffer", QByteArray("7203") + QByteArray(1020, '\0')},
  };
  for (const auto& c : cases) {
    // One link serves all rows and its list keeps growing, so a refusal is recognised by the count
    // going up, not by the list being filled.
    const qsizetype before = refused.size();
    QLocalSocket s;
    s.connectToServer(b->ServerName());
    ASSERT_TRUE(s.waitForConnected(1000)) << c.Name;
    s.write(c.Bytes);
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused.size() > before; }, 3000)) << c.Name;
    EXPECT_TRUE(got.isEmpty()) << c.Name;
  }
  // A well-formed message still arrives afterwards.
  QLocalSocket s;
  s.connectToServer(b->ServerName());
  ASSERT_TRUE(s.waitForConnected(1000));
  s.write(EncodeLinkMessage("6758"));
  s.waitForBytesWritten(1000);
  // This socket is still open, so the code has to arrive without the sender closing the connection
  // first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !got.isEmpty(); }, 3000));
  EXPECT_EQ(got, QStringList{"6758"});
}

TEST(CodeLinkMessage, Decode) {
  struct {
    const char* Name;
    QByteArray Bytes;
    // An empty code means the message was refused. Decoding looks at the form alone and asks no
    // stock master, so ^N225 passes here although the copies above do not know it.
    const char* Code;
  } cases[] = {
      {"Stock", "RUVELO-CD1 7203\n", "7203"},
      {"Index", "RUVELO-CD1 ^N225\n", "^N225"},
      {"Currency", "RUVELO-CD1 USDJPY=X\n", "USDJPY=X"},
      {"HongKong", "RUVELO-CD1 0700.HK\n", "0700.HK"},
      {"Blank", "RUVELO-CD1 72 3\n", ""},
      {"Unterminated", "RUVELO-CD1 7203", ""},
      {"NonAscii", "RUVELO-CD1 \xe3\x83\x88\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeLinkMessage(c.Bytes), QString::fromLatin1(c.Code)) << c.Name;
}

}  // namespace
