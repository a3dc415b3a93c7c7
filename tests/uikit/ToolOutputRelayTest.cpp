// The tool output relay on its own: lines go to the page that claimed last, in order, and
// nowhere while no page has claimed or once the page that did is destroyed.
#include <QObject>
#include <QTest>
#include <memory>
#include <string>

#include "uikit/ToolOutputRelay.h"

namespace kw {

class ToolOutputRelayTest : public QObject {
  Q_OBJECT

 private slots:
  void lines_go_to_the_last_claim_only() {
    ToolOutputRelay relay;
    relay.Append("before any claim\r\n");  // dropped: nobody to show it
    QVERIFY(!relay.Owner());

    QObject first, second;
    std::string firstText, secondText;
    relay.Claim(first, [&firstText](std::string_view text) { firstText += text; });
    relay.Append("one\r\n");
    relay.Append("two\r\n");
    QCOMPARE(relay.Owner(), &first);
    relay.Claim(second, [&secondText](std::string_view text) { secondText += text; });
    relay.Append("three\r\n");
    QCOMPARE(firstText, std::string("one\r\ntwo\r\n"));
    QCOMPARE(secondText, std::string("three\r\n"));
    QCOMPARE(relay.Owner(), &second);

    // Claiming again replaces the receiver, it does not add one.
    std::string again;
    relay.Claim(second, [&again](std::string_view text) { again += text; });
    relay.Append("four\r\n");
    QCOMPARE(secondText, std::string("three\r\n"));
    QCOMPARE(again, std::string("four\r\n"));
  }

  void a_destroyed_owner_ends_its_claim() {
    ToolOutputRelay relay;
    auto owner = std::make_unique<QObject>();
    int calls = 0;
    relay.Claim(*owner, [&calls](std::string_view) { ++calls; });
    relay.Append("shown\r\n");
    owner.reset();
    QVERIFY(!relay.Owner());
    relay.Append("dropped\r\n");
    relay.Append("dropped\r\n");
    QCOMPARE(calls, 1);

    // A page made later in the freed place does not inherit the claim.
    auto next = std::make_unique<QObject>();
    relay.Append("still dropped\r\n");
    QCOMPARE(calls, 1);
    QVERIFY(!relay.Owner());
  }
};

}  // namespace kw

QTEST_APPLESS_MAIN(kw::ToolOutputRelayTest)
#include "ToolOutputRelayTest.moc"
