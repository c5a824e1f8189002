/*
 * Opens the plain help-call screen in a test window, with a local server behind it, and presses
 * its real buttons. The server's handlers read m_options and m_create at the time of each request,
 * so a test sets these before the request it wants to shape. open() pushes the screen and waits
 * until it is found; the tests then wait for the send button, which tells that the choices have
 * been loaded. The checks look at the posted body, the snack bar and whether the screen is still
 * there.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_api.h"
#include "nav/screen_registry.h"
#include "screens/floor_requests/call_screen.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/snack_bar.h"

#include <QLabel>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace area::floor_requests;

namespace {

const QString kCallScreenPath = QStringLiteral("/api/mobile/v1/call.php");

// Mixes the shapes the screen accepts: a text and a map among the messages, a map and a bare text
// among the sources. Two targets share id 3 and differ in type, and "c" is no map.
const QByteArray kCallScreenOptions = R"({"ok":true,"csrf":"c4","source_path_default":"/dadi/hub",
"messages":{"m1":"Material","m2":{"label":"Machine"}},
"sources":[{"id":"s1","name":"Cut"},"Weld"],
"targets":{"a":{"id":3,"label":"Carla"},"b":{"id":3,"type":"group","kind":"maint","name":"Maint"},
"c":7}})";

} // namespace

/// The plain help-call screen: how it reads the server's choice lists, the call it posts, and
/// what a call that works, is refused or gets no answer shows.
class TestCallScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_options;
    KScript m_create = KScript::json(200, R"({"ok":true,"id":5})");

    DadiCallScreen *open()
    {
        kjson::Object values;
        values["lang"] = "en";
        // The push is detached rather than awaited, so open() can go on to look for the screen
        // itself.
        kDetach(m_env->navigator->push(
                    dadiThemed(KScreenRegistry::make(DadiCallScreen::kScreen, values))),
                "opening");
        DadiCallScreen *screen = nullptr;
        // The top is looked up afresh on each try, since it may still be missing or change. If the
        // wait runs out, the result is null.
        kWaitFor([&] {
            screen = m_env->top() ? m_env->top()->findChild<DadiCallScreen *>() : nullptr;
            return screen != nullptr;
        });
        return screen;
    }

    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> found;
        // Loading the choices and posting a call use the same path, so the method has to tell them
        // apart.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kCallScreenPath)) {
            if (request.method == "POST")
                found.append(request);
        }
        return found;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // Qt Test runs all slots on one object, so values changed by the test before must be put
        // back here.
        m_options = kCallScreenOptions;
        m_create = KScript::json(200, R"({"ok":true,"id":5})");
        m_env->server->on("GET", kCallScreenPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_options);
        });
        m_env->server->on("POST", kCallScreenPath,
                          [this](const KLocalHttpRequest &) { return m_create; });
    }
    void cleanup() { m_env.reset(); }

    void pairs_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("object of texts")
            << QByteArray(R"({"a":"A","b":"B"})") << QStringList({"a=A", "b=B"});
        // The label comes before the key as a fallback: "c" has neither label nor name and is
        // shown as its own key.
        QTest::newRow("object of objects")
            << QByteArray(R"({"a":{"label":"A"},"b":{"name":"B"},"c":{}})")
            << QStringList({"a=A", "b=B", "c=c"});
        QTest::newRow("array of texts") << QByteArray(R"(["x",2])") << QStringList({"x=x", "2=2"});
        // With several candidates present, value is taken as the key, so the id 9 plays no part.
        QTest::newRow("value and label")
            << QByteArray(R"([{"value":"v","label":"V","id":9}])") << QStringList({"v=V"});
        QTest::newRow("id and name") << QByteArray(R"([{"id":4,"name":"Four"},{"key":"k"}])")
                                     << QStringList({"4=Four", "k=k"});
        // A bare text is neither a list nor a map, and gives no pairs instead of an error.
        QTest::newRow("nothing usable") << QByteArray(R"("text")") << QStringList();
    }
    void pairs()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, expected);
        const std::optional<kjson::Value> value = kjson::parse(list);
        QStringList read;
        for (const DadiCallPair &pair : dadiCallPairs(&*value))
            read.append(pair.key + "=" + pair.label);
        QCOMPARE(read, expected);
    }

    void theCallCarriesTheChosenKeysAndClosesTheScreen()
    {
        DadiCallScreen *screen = open();
        QVERIFY(kWaitFor([&] { return screen->sendButton() != nullptr; }));
        kDrainEvents();
        QCOMPARE(screen->messageTag().value_or("<none>"), QStringLiteral("m1"));
        QCOMPARE(screen->sourceKey().value_or("<none>"), QStringLiteral("s1"));
        // One row per message entry and per target object; same id, other type: two rows.
        QCOMPARE(
            screen->findChildren<QRadioButton *>(QRegularExpression("^dadi-call-message-")).size(),
            2);
        // Three targets were sent, but "c":7 gets no row. The two with id 3 both stay, so rows are
        // not joined by id.
        QCOMPARE(
            screen->findChildren<QRadioButton *>(QRegularExpression("^dadi-call-target-")).size(),
            2);
        // Without a target nothing is sent.
        screen->sendButton()->click();
        kDrainEvents();
        // Waiting for things to settle gives a wrongly sent call the time to reach the server
        // before the posts are counted.
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 0);
        screen->findChild<QRadioButton *>("dadi-call-target-0")->click();
        // The screen is destroyed on success; the guarded pointer turns null then, where the plain
        // one would dangle.
        QPointer<DadiCallScreen> guard(screen);
        screen->sendButton()->click();
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // The whole body is compared, order included. Carla came without a type and is sent as
        // "user" with an empty kind, and the slashes of the path are written as %2F.
        QCOMPARE(posts()[0].body,
                 QByteArray("action=create&csrf=c4&message_tag=m1&source_key=s1&"
                            "source_path=%2Fdadi%2Fhub&target_type=user&target_kind=&target_id=3"));
        QVERIFY(kWaitFor([&] { return !guard; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Sent ✅"));
    }

    void aRefusalOrNoAnswerKeepsTheScreen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // The server's own error text is shown as it stands; the two rows below have none and get
        // the general sentence.
        QTest::newRow("refused") << 200 << QByteArray(R"({"ok":false,"error":"busy"})") << "busy";
        QTest::newRow("refused without words")
            << 200 << QByteArray(R"({"ok":false})") << "Unable to load.";
        QTest::newRow("server error") << 500 << QByteArray("{}") << "Unable to load.";
    }
    void aRefusalOrNoAnswerKeepsTheScreen()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        // Set before sending, because the handler picks up m_create when the POST arrives.
        m_create = KScript::json(status, body);
        DadiCallScreen *screen = open();
        QVERIFY(kWaitFor([&] { return screen->sendButton() != nullptr; }));
        kDrainEvents();
        screen->findChild<QRadioButton *>("dadi-call-target-1")->click();
        screen->send();
        // Checked before events run again, so the flag must be raised within send() itself.
        QVERIFY(screen->sending());
        QVERIFY(kWaitFor([&] { return !screen->sending(); }));
        QCOMPARE(m_env->snack(), expected);
        QCOMPARE(KSnackBar::current(m_env->window.get())->tone(), KSnackTone::Failure);
        // After a failure the button must work again, or the user could not retry.
        QVERIFY(screen->sendButton()->isEnabled());
        // value(0) gives an empty request when nothing was posted, so the check fails cleanly
        // instead of reading past the end. Row 1 is the group, whose type and kind are both sent.
        QVERIFY(posts().value(0).body.contains("&target_type=group&target_kind=maint&"));
        QVERIFY(m_env->top());
    }

    void refusedOptionsShowTheFailure()
    {
        // Has to be set before open(), since the choices are asked for on opening.
        m_options = R"({"ok":false})";
        DadiCallScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->findChild<KErrorPane *>() != nullptr; }));
        auto *message = screen->findChild<KKitLabel *>("error_message");
        QVERIFY(message);
        // The status is 200 here, so it is "ok":false that makes the load fail; the message names
        // the last part of the path.
        QCOMPARE(message->text(), QStringLiteral("API request failed: call.php"));
    }
};

QTEST_MAIN(TestCallScreen)
#include "tst_call_screen.moc"
