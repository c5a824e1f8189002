/*
 * Runs the desktop notification poller against a scripted HTTP server and a stub notification
 * service on a real session bus, then checks what was shown, what was marked read and which last
 * id was stored. A test assigns `items`, polls, and reads the outcome from the stub, the
 * preferences and the server's request log. The first poll only stores the newest id as a mark;
 * later polls show items above that mark, so old items must be served before new ones. Clicks go
 * the other way, as a D-Bus signal sent by the stub's connection. The stub claims the well-known
 * service name, so main() first moves the program onto a private bus.
 */
#include "handlers/auth.h"
#include "sample_server.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "core/http_transport.h"

#include "core/prefs.h"
#include "core/session.h"
#include "core/workspace.h"
#include "desktop/desktop_notify.h"
#include "desktop/window_state.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTest>

#include <unistd.h>

namespace {

constexpr char kNotificationsPath[] = "/api/mobile/brisel/v1/notifications.php";
const QString kStubService = QStringLiteral("org.freedesktop.Notifications");
const QString kStubPath = QStringLiteral("/org/freedesktop/Notifications");

// One recorded Notify call. `id` is the number handed back to the caller, and click() must quote
// it to refer to this notification.
struct Shown {
    uint id;
    QString summary;
    QString body;
    QStringList actions;
};

} // namespace

/// A stand-in notification service on the test's own session bus: records what it is asked to
/// show and numbers the notifications from 1.
class NotifyStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The default leaves out "body-markup"; the markup test appends it before the poller starts.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    QList<Shown> shown;

public Q_SLOTS:
    QStringList GetCapabilities() { return capabilities; }
    // With ExportAllSlots the slot's name and parameter types become the D-Bus method signature,
    // so the unused parameters must stay even though they have no names. The second one, the id of
    // a notification to replace, is ignored: a call adds a new entry whatever it holds.
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &, int)
    {
        // Nothing is removed from `shown`, so ids follow list positions: the notification with id
        // 3 is shown.at(2).
        const uint id = uint(shown.size() + 1);
        shown.append({id, summary, body, actions});
        return id;
    }
};

namespace {

/// A signed-in core workspace (user 42) whose notifications endpoint lists `items`; the stub
/// service runs on a connection of its own when `withService`.
struct NotifyEnv : KScreenTestEnv {
    // A `workspace` other than "velmar" selects the acme workspace, whose stored marks carry the
    // workspace key in their name.
    explicit NotifyEnv(bool withService = true, const char *lang = "en",
                       const char *workspace = "velmar")
        : KScreenTestEnv(QSize(420, 860), {QStringLiteral("core.brisel.test")}, lang)
    {
        recordScreens();
        const QByteArray ws =
            workspace == QByteArrayView("velmar")
                ? QByteArray(R"({"key":"velmar","name":"Velmar","host":"core.brisel.test"})")
                : QByteArray(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})");
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(*kjson::parse(ws)));
        kAwait(KSession::instance().signIn("T42", kjson::parse(R"({"id":42})")->as_object()));
        // `items` is read when a request arrives, so assigning it decides what the next poll sees.
        // The hook runs after the request has arrived but before the answer is built, which lets a
        // test change the state while a poll is in flight.
        server->on("GET", kNotificationsPath, [this](const KLocalHttpRequest &) {
            ++answered;
            if (beforeAnswer)
                beforeAnswer();
            return KScript::json(200, kjson::serialize(kjson::Object{{"items", items}}));
        });
        server->on("POST", kNotificationsPath, KScript::json(200, "{\"ok\":true}"));
        server->on("GET", "/api/mobile/brisel/v1/modules.php",
                   KScript::json(200, "{\"modules\":[]}"));
        if (withService) {
            // A named connection is separate from QDBusConnection::sessionBus(), so the stub has a
            // bus identity of its own.
            bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
                QDBusConnection::SessionBus, QStringLiteral("brisel-stub")));
            // The object is registered before the name, so a client that sees the name appear can
            // already call it.
            bus->registerObject(kStubPath, &stub, QDBusConnection::ExportAllSlots);
            bus->registerService(kStubService);
        }
    }
    ~NotifyEnv() override
    {
        // The name has to be free again for the next test's stub. A connection closes only once no
        // QDBusConnection object refers to it, hence the reset before disconnectFromBus().
        if (bus) {
            bus->unregisterService(kStubService);
            bus->unregisterObject(kStubPath);
            bus.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("brisel-stub"));
        }
    }

    // Keeps the order given. The tests pass ids newest first, as in {101, 100, 99}, and expect
    // them shown oldest first. No item gets a target.
    static kjson::Array list(std::initializer_list<int> ids)
    {
        kjson::Array out;
        for (int id : ids)
            out.push_back(kjson::Object{{"id", id},
                                        {"title", kjson::jstr(QStringLiteral("Aviso %1").arg(id))},
                                        {"body", "corpo"}});
        return out;
    }
    /// Starts the poller and waits for its first poll to finish.
    void start(const QString &key = QStringLiteral("desktop_notify_last_id:42"))
    {
        kAwait(KDesktopNotify::start());
        // The stored mark is the sign that the first poll is over, so `key` must fit the workspace
        // and user in force. With another key the wait runs out and the check fails.
        QVERIFY(kWaitFor([&] { return KPrefs::instance().getInt(key).has_value(); }));
    }
    void poll() { kAwait(KDesktopNotify::instance().poll()); }
    void click(uint id) const
    {
        // The interface has the same text as the service name, so one constant serves for both.
        // The arguments must be a uint and a string to match the signal's signature. `bus` is null
        // without the service, so clicks need `withService`.
        QDBusMessage signal =
            QDBusMessage::createSignal(kStubPath, kStubService, QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        bus->send(signal);
    }
    [[nodiscard]] QList<QByteArray> markReads() const
    {
        QList<QByteArray> out;
        // Polls are GETs on this same path; the method alone tells a mark-read request from a
        // poll.
        for (const KLocalHttpRequest &r :
             server->requestsTo(QString::fromLatin1(kNotificationsPath)))
            if (r.method == "POST")
                out << r.body;
        return out;
    }

    kjson::Array items;
    int answered = 0;
    std::function<void()> beforeAnswer;
    NotifyStub stub;
    // Null when the test runs without the service. Declared after `stub`, so it is destroyed first
    // and cannot outlive the object it exported.
    std::unique_ptr<QDBusConnection> bus;
};

} // namespace

class TstDesktopNotify : public QObject {
    Q_OBJECT

private slots:

    void firstPollLearnsThenNewItemsShowOldestFirst()
    {
        NotifyEnv env;
        env.items = NotifyEnv::list({99, 98, 97, 96, 95, 94, 93, 92, 91, 90});
        // Ten items are waiting, yet none is shown: the first poll stores 99, the highest id, and
        // stays silent so that a fresh start does not replay old notices.
        env.start();
        QCOMPARE(KPrefs::instance().getInt(QStringLiteral("desktop_notify_last_id:42")), 99);
        QVERIFY(env.stub.shown.isEmpty());

        // Against the mark 99 only 100 and 101 are new. They appear in ascending order although
        // the server lists them descending, and the mark moves to 101.
        env.items = NotifyEnv::list({101, 100, 99});
        env.poll();
        QCOMPARE(env.stub.shown.size(), 2);
        QCOMPARE(env.stub.shown.at(0).summary, QStringLiteral("Aviso 100"));
        QCOMPARE(env.stub.shown.at(1).summary, QStringLiteral("Aviso 101"));
        // The action list alternates keys and labels, so index 0 is the key that a click sends
        // back.
        QCOMPARE(env.stub.shown.at(0).actions.value(0), QStringLiteral("default"));
        QCOMPARE(KPrefs::instance().getInt(QStringLiteral("desktop_notify_last_id:42")), 101);

        env.poll(); // nothing new
        QCOMPARE(env.stub.shown.size(), 2);
    }

    void manyNewItemsMakeOneSummary_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("bodies");
        QTest::newRow("six in pt") << QByteArray("pt") << 6 << QStringList{"6 avisos novos"};
        QTest::newRow("six in jp")
            << QByteArray("jp") << 6 << QStringList{"新しいお知らせが 6 件あります"};
        QTest::newRow("seven in en") << QByteArray("en") << 7 << QStringList{"7 new notifications"};
        // Five is the largest count here that still gives one notification per item; from six on,
        // a single summary replaces them.
        QTest::newRow("five") << QByteArray("pt") << 5 << QStringList(5, QStringLiteral("corpo"));
    }
    void manyNewItemsMakeOneSummary()
    {
        QFETCH(QByteArray, lang);
        QFETCH(int, count);
        QFETCH(QStringList, bodies);
        NotifyEnv env(true, lang.constData());
        // Sets the mark to 10, below the ids 20 and up that follow, so all `count` items are new.
        env.items = NotifyEnv::list({10});
        env.start();
        kjson::Array fresh;
        for (int i = 0; i < count; ++i)
            fresh.push_back(NotifyEnv::list({20 + i}).front());
        env.items = fresh;
        env.poll();
        QStringList shown;
        for (const Shown &s : env.stub.shown)
            shown << s.body;
        QCOMPARE(shown, bodies);
        if (bodies.size() == 1)
            QCOMPARE(env.stub.shown.at(0).summary, QStringLiteral("BRISEL"));
    }

    void bodiesAreCutAndEscapedForMarkup()
    {
        NotifyEnv env;
        env.stub.capabilities << QStringLiteral("body-markup");
        env.items = NotifyEnv::list({1});
        env.start();
        // Item 2 has no title and so falls back to "BRISEL". Its 250 characters are cut to 197
        // plus an ellipsis, 198 in all.
        env.items = kjson::Array{
            kjson::Object{{"id", 3},
                          {"title", "<i>t</i>"},
                          {"body", "<b>x</b> & <img src=\"http://e/x.png\">"}},
            kjson::Object{{"id", 2}, {"body", kjson::jstr(QString(250, QLatin1Char('b')))}},
        };
        env.poll();
        QCOMPARE(env.stub.shown.size(), 2);
        QCOMPARE(env.stub.shown.at(0).summary, QStringLiteral("BRISEL"));
        QCOMPARE(env.stub.shown.at(0).body, QString(197, QLatin1Char('b')) + QChar(0x2026));
        // Only the body may hold markup, so the summary keeps its angle brackets as they are. In
        // the body <, > and & are escaped while double quotes stay.
        QCOMPARE(env.stub.shown.at(1).summary, QStringLiteral("<i>t</i>"));
        QCOMPARE(env.stub.shown.at(1).body,
                 QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; &lt;img src=\"http://e/x.png\"&gt;"));
    }

    void aClickRaisesMarksReadAndOpensTheTarget()
    {
        NotifyEnv env;
        KWindowState::instance().init(env.window.get());
        env.items = NotifyEnv::list({99});
        env.start();
        // Shown oldest first, so stub id 1 is item 101, id 2 is item 102 and id 3 is item 103.
        env.items = kjson::Array{
            kjson::Object{
                {"id", 103}, {"title", "Manutenção"}, {"target", kjson::Object{{"route", "none"}}}},
            kjson::Object{{"id", 102}, {"title", "Geral"}},
            kjson::Object{{"id", 101},
                          {"title", "Tarefa"},
                          {"target", kjson::Object{{"route", "task"}, {"id", 7}}}},
        };
        env.poll();
        QCOMPARE(env.stub.shown.size(), 3);

        // Minimised first, so that the later check proves the click restored the window.
        env.window->showMinimized();
        env.click(1); // item 101
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty(); }));
        QCOMPARE(env.made.last().className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(env.made.last().values, "id"), 7);
        QVERIFY(!env.window->isMinimized());
        QVERIFY(kWaitFor([&] { return env.markReads().size() == 1; }));
        QCOMPARE(kjson::parse(env.markReads().at(0)),
                 kjson::parse(R"({"action":"read","id":101})"));

        // Route "none" only brings the window forward.
        const qsizetype made = env.made.size();
        env.click(3);
        // Gives a stray screen or request time to turn up before the counts are compared; without
        // this the checks could pass too early.
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(env.made.size(), made);
        QCOMPARE(env.markReads().size(), 1);
    }

    void theSummaryOpensTheNotificationsWithoutMarkingRead()
    {
        NotifyEnv env;
        env.items = NotifyEnv::list({1});
        env.start();
        // Six new items above the mark 1 collapse into one summary, which stands for no single
        // item, so a click has no id to mark as read.
        env.items = NotifyEnv::list({8, 7, 6, 5, 4, 3});
        env.poll();
        QCOMPARE(env.stub.shown.size(), 1);
        env.click(1);
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty() || env.navigator->depth() > 1; }));
        QVERIFY(env.markReads().isEmpty());
    }

    void eachWorkspaceAndUserKeepsItsOwnMark()
    {
        NotifyEnv env(true, "en", "acme");
        env.items = NotifyEnv::list({50});
        env.start(QStringLiteral("desktop_notify_last_id:acme:42"));
        QVERIFY(!KPrefs::instance().getInt(QStringLiteral("desktop_notify_last_id:42")));
    }

    void anAnswerForAnotherSessionIsDropped()
    {
        NotifyEnv env;
        env.items = NotifyEnv::list({5});
        // The workspace changes while the answer is on its way.
        env.beforeAnswer = [] {
            KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
                *kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})")));
        };
        // env.start() would not do here: it waits for a stored mark, and the dropped answer stores
        // none. The wait looks for an answered request and an idle poller instead.
        kAwait(KDesktopNotify::start());
        QVERIFY(
            kWaitFor([&] { return env.answered > 0 && !KDesktopNotify::instance().polling(); }));
        env.beforeAnswer = nullptr;
        env.poll();
        // The second poll runs wholly under acme and stores 5 there, while the mark of the
        // workspace that sent the first request stays unset.
        QCOMPARE(env.answered, 2);
        QVERIFY(!KPrefs::instance().getInt(QStringLiteral("desktop_notify_last_id:42")));
        QCOMPARE(KPrefs::instance().getInt(QStringLiteral("desktop_notify_last_id:acme:42")), 5);
    }

    void withoutTheServicePollsStillRun()
    {
        NotifyEnv env(false);
        env.items = NotifyEnv::list({5});
        // Must be set up before start(), which triggers the warning. QTest also fails the test if
        // the message does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^brisel-desktop notificações: ")));
        env.start();
        QVERIFY(!KDesktopNotify::instance().serviceReady());
        env.items = NotifyEnv::list({6, 5});
        env.poll();
        QCOMPARE(KPrefs::instance().getInt(QStringLiteral("desktop_notify_last_id:42")), 6);
    }

    void theSampleWorkspaceSendsOneNewTaskAMinuteLater()
    {
        NotifyEnv env(true, "pt", "acme");
        KSampleServer sample(kSampleDataDir());
        QVERIFY(sample.listen(0));
        // Sends the acme host to the sample server instead of the scripted one. The new sign-in
        // changes the user to 7, and with it the key of the mark.
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + sample.origin());
        kAwait(KSession::instance().signIn(kSampleDemoToken,
                                           kjson::parse(R"({"id":7})")->as_object()));
        const QString key = QStringLiteral("desktop_notify_last_id:acme:7");
        env.start(key);
        QCOMPARE(KPrefs::instance().getInt(key), 812);
        QVERIFY(env.stub.shown.isEmpty());

        // A minute on, the server has assigned a new task.
        sample.state().insert(QStringLiteral("desktop_notifications.first_poll"),
                              QDateTime::currentMSecsSinceEpoch() - 60 * 1000);
        env.poll();
        QCOMPARE(env.stub.shown.size(), 1);
        QCOMPARE(env.stub.shown.at(0).summary,
                 QStringLiteral("Nova tarefa: revisar desenho da ordem 57"));
        QCOMPARE(KPrefs::instance().getInt(key), 815);

        env.click(env.stub.shown.at(0).id);
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty(); }));
        QCOMPARE(env.made.last().className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(env.made.last().values, "id"), 9);
        QVERIFY(kWaitFor([&] {
            return sample.state()
                .value(QStringLiteral("desktop_notifications.read"))
                .toStringList()
                .contains("815");
        }));
        // Item 815 was read through the click, so the newest unread item is 812 again.
        const kjson::Object unread = kAwait(KApi::instance().get(
            KConfig::notifications(), kjson::Object{{"unread", 1}, {"per_page", 15}}));
        QCOMPARE(kjson::integer(kjson::objects(kjson::at(unread, "items")).value(0), "id"), 812);
    }

    void signedOutPollsDoNothing()
    {
        NotifyEnv env;
        // The poller is not started here; poll() is called directly and must return without
        // sending a request.
        kAwait(KSession::instance().signOut());
        env.poll();
        QVERIFY(env.server->requestsTo(QString::fromLatin1(kNotificationsPath)).isEmpty());
    }
};

/// The test runs on a session bus of its own: it starts itself again under dbus-run-session.
int main(int argc, char **argv)
{
    // The variable is inherited by the restarted process, which then skips this branch; without it
    // the program would restart itself endlessly.
    if (qEnvironmentVariable("BRISEL_TEST_OWN_BUS") != u"1") {
        qputenv("BRISEL_TEST_OWN_BUS", "1");
        std::vector<char *> args{const_cast<char *>("dbus-run-session"), const_cast<char *>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        // execvp() finds the end of the argument list by this null pointer.
        args.push_back(nullptr);
        // Replaces the process and returns only on failure, so the two lines below run only when
        // the launcher could not be started.
        execvp("dbus-run-session", args.data());
        qWarning("dbus-run-session is not available");
        return 1;
    }
    QApplication app(argc, argv);
    TstDesktopNotify test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop_notify.moc"
