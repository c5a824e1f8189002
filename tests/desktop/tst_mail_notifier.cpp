/*
 * Follows a new-mail event from the HTTP stream to a desktop notification, and a click on it back
 * to the tapped message. A stub on a private session bus plays the notification service: it
 * records what it is asked to show, and the test sends the click signals in its name. To get that
 * bus, the program first runs itself again under dbus-run-session, which lets the stub own the
 * well-known service name without meeting a real service.
 */
#include "../kits/mail_test_env.h"

#include "core/local_notifier.h"
#include "desktop/desktop_local_notifier.h"
#include "kits/mail/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <unistd.h>

using namespace mail_test;

namespace {

const QString kStubService = QStringLiteral("org.freedesktop.Notifications");
const QString kStubPath = QStringLiteral("/org/freedesktop/Notifications");

struct Shown {
    uint id;
    QString summary;
    QString body;
    // A flat list in which each action's key is followed by its label, so element 0 is the first
    // key.
    QStringList actions;
};

} // namespace

/// A stand-in notification service on the test's own session bus that reads body markup.
class MailNotifyStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QList<Shown> shown;

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        // A service that announces body-markup reads the body as markup, which is why the test
        // expects angle brackets from a subject to arrive escaped.
        return {QStringLiteral("actions"), QStringLiteral("body-markup")};
    }
    // Qt matches an incoming call to a slot by its parameter types, so the unused parameters must
    // stay or Notify calls would find no slot.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        // The first notification gets 100 and the second 101. The list only grows, so ids stay
        // unique, and they cannot be mistaken for list positions.
        const uint id = uint(shown.size() + 100);
        shown.append({id, summary, body, actions});
        return id;
    }
};

class TestMailNotifier : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newMailShowsAndAClickOpensIt()
    {
        MailEnv env;
        MailNotifyStub stub;
        // A separate connection makes the stub a bus client of its own, apart from the shared
        // session connection.
        QDBusConnection bus =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("mail-stub"));
        // The object is registered before the name, so whoever sees the name can already call it.
        QVERIFY(bus.registerObject(kStubPath, &stub, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(kStubService));
        KDesktopLocalNotifier notifier;
        KLocalNotifier::setInstance(&notifier);
        QVERIFY(notifier.available());

        std::shared_ptr<KLocalHttpExchange> open;
        env.server->onRaw("GET", kApi + "stream", [&](std::shared_ptr<KLocalHttpExchange> e) {
            e->startStream(200, {{"Content-Type", "text/event-stream"}});
            // Keeping the exchange lets the test write events to the open response later.
            open = e;
        });
        velmail::Notifications &notifications = velmail::Notifications::instance();
        QVERIFY(kAwait(notifications.setEnabled(true)));
        notifications.startStream();
        // Waits for both ends: the server has the request and the client regards the stream as
        // open.
        QVERIFY(kWaitFor([&] { return open && notifications.streamOpen(); }));
        // The empty sender name forces the fallback to the address as summary. The blank line at
        // the end completes the event.
        open->write("event: new\ndata: {\"messages\":[{\"uid\":42,\"fromName\":\"\","
                    "\"fromAddr\":\"x@y.test\",\"subject\":\"<b>Hi</b>\"}]}\n\n");
        QVERIFY(kWaitFor([&] { return stub.shown.size() == 1; }));
        QCOMPARE(stub.shown.at(0).summary, QStringLiteral("x@y.test"));
        QCOMPARE(stub.shown.at(0).body, QStringLiteral("&lt;b&gt;Hi&lt;/b&gt;"));
        QCOMPARE(stub.shown.at(0).actions.value(0), QStringLiteral("default"));

        // The service's answers are in before a click: a round trip to it, then the loop.
        const auto settle = [&] {
            // Replies from the stub arrive in the order it sent them, so once this one is back,
            // those to earlier calls on the same connection are too. Otherwise a click could carry
            // an id the notifier has not yet learned.
            QDBusMessage ping = QDBusMessage::createMethodCall(
                bus.baseService(), kStubPath, kStubService, QStringLiteral("GetCapabilities"));
            QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(ping);
            QVERIFY(kWaitFor([&] { return pending.isFinished(); }));
            kDrainEvents();
        };
        settle();
        const auto click = [&](uint id, const QString &action) {
            QDBusMessage signal = QDBusMessage::createSignal(kStubPath, kStubService,
                                                             QStringLiteral("ActionInvoked"));
            signal << id << action;
            bus.send(signal);
        };
        // The id is right but the action is not the default one, so nothing may open.
        click(stub.shown.at(0).id, QStringLiteral("other"));
        kDrainEvents();
        QVERIFY(!notifications.tapped());
        click(stub.shown.at(0).id, QStringLiteral("default"));
        QVERIFY(kWaitFor([&] { return notifications.tapped().has_value(); }));
        // The event names no folder, so INBOX is filled in along the way.
        QCOMPARE(*notifications.tapped(), (velmail::TappedMessage{"INBOX", 42}));

        // A payload that names no message changes nothing.
        notifier.show("t", "b", "a|b|c");
        QVERIFY(kWaitFor([&] { return stub.shown.size() == 2; }));
        settle();
        int changes = 0;
        QObject::connect(&notifications, &velmail::Notifications::tappedChanged, &stub,
                         [&] { ++changes; });
        click(stub.shown.at(1).id, QStringLiteral("default"));
        settle();
        // The count shows that no change was signalled, and the uid that the earlier tap is still
        // in place.
        QCOMPARE(changes, 0);
        QCOMPARE(notifications.tapped()->uid, 42);

        notifications.stopStream();
        // The notifier lives on this stack, so it is taken out of the shared slot before it is
        // destroyed.
        KLocalNotifier::setInstance(nullptr);
        bus.unregisterService(kStubService);
        bus.unregisterObject(kStubPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("mail-stub"));
    }
};

/// The test runs on a session bus of its own: it starts itself again under dbus-run-session.
int main(int argc, char **argv)
{
    // The variable survives the exec and marks the second run; without it the program would start
    // itself again endlessly.
    if (qEnvironmentVariable("BRISEL_TEST_OWN_BUS") != u"1") {
        qputenv("BRISEL_TEST_OWN_BUS", "1");
        // The two dashes end the options of dbus-run-session, so the test's own arguments reach
        // the test.
        std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        // execvp needs a null pointer to find the end of the list.
        args.push_back(nullptr);
        // On success this replaces the process, so the lines after it run only when the launch
        // failed.
        execvp("dbus-run-session", args.data());
        qWarning("dbus-run-session is not available");
        return 1;
    }
    QApplication app(argc, argv);
    TestMailNotifier test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mail_notifier.moc"
