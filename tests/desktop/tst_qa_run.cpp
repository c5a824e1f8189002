/*
 * Runs the QA picture runner from the check of its session file to the pictures and marker files
 * it leaves behind. Every test starts with new directories, new services and a loopback server
 * that answers for the two test hosts. The session tests script the identity answer and await
 * prepare(). The run tests go through startRun, which installs a session directly, builds a window
 * and records the exit code, so the test process goes on and can read the output directory. Pages
 * of one colour let a single pixel tell which page a picture shows.
 */
#include "loopback_server.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "core/session.h"
#include "core/workspace.h"
#include "desktop/qa_shot.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen.h"
#include "ui/theme/motion.h"

#include <QImage>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

namespace {

const QString kIdentity = QStringLiteral("/api/mobile/brisel/v1/qa_identity.php");
// The user id has to equal qa_uid in kCoreAnswer, or the session is refused. No workspace is named
// here, which makes it a core session.
const QByteArray kCoreSession = R"({"token":"sample-qa-token","user":{"id":900001},"lang":"en"})";
// The host named here is one of the two that init maps to the loopback server.
const QByteArray kReviewSession =
    R"({"token":"r","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":true,)"
    R"("portal_ref":"brisel-store-review"},"workspace":{"key":"demo","name":"Demo",)"
    R"("host":"demo.brisel.test"}})";
const QByteArray kCoreAnswer = R"({"dedicated":true,"qa_uid":900001,"scope":"core_qa"})";
// The whole log expected after a refused session, with its line end, so an extra line would fail
// the comparison.
const QString kRefused = QStringLiteral("QA session refused; saved credentials were not loaded.\n");

// A missing file and an empty one both compare equal to QString(), so a test that must tell them
// apart asks for the file's existence as well.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns void because QVERIFY leaves the function with a plain return. The file is closed on the
// way out, so its bytes are on disk before the runner opens it.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An exception_ptr can be read only by throwing it again. No exception gives an empty string,
// which matches the empty error column of the rows that must succeed.
QString errorOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A screen whose page comes when `gate`, started before the load, times out.
class QaGatedScreen final : public KScreen {
public:
    explicit QaGatedScreen(QTimer *gate) : m_gate(gate) {}

protected:
    // Suspends until the timer fires, and the screen counts as loading for that time.
    QCoro::Task<void> load(KLoadTicket) override { co_await qCoro(m_gate).waitForTimeout(); }

private:
    // Not owned: the test holds the timer, which has to outlive the load waiting on it.
    QTimer *m_gate;
};

// A page of one colour, so that a picture tells which page it shows. `button` names a button
// on it that pushes a yellow page on the page's own navigator.
QWidget *colourPage(Qt::GlobalColor colour, const QString &button = {})
{
    auto *page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, colour);
    page->setPalette(palette);
    // Without this a plain child widget does not paint its palette's window colour, and the
    // picture would show what lies behind it.
    page->setAutoFillBackground(true);
    if (!button.isEmpty()) {
        auto *push = new QPushButton(QStringLiteral("more"), page);
        // The object name is what an entry such as invoke:colour-tv-more:click looks for.
        push->setObjectName(button);
        QObject::connect(push, &QPushButton::clicked, page, [page] {
            // The navigator is looked up at the click, because the page is not on one yet while it
            // is being built. QCoro tasks start at once, so the push happens without being
            // awaited.
            QCoro::Task<QVariant> pushed = KNavigator::of(page)->push(colourPage(Qt::yellow));
        });
    }
    return page;
}

// Routes as the program's kinds open them: a television page over the whole shell (on the root
// navigator), a page in the active tab, a route that opens nothing, a dialog.
void registerColourArea(KAreaRegistry &registry)
{
    // The handler is a coroutine and takes its request by value; a reference parameter could
    // dangle after the first suspension.
    registry.addRoute("colour_tv", [](KRouteRequest) -> QCoro::Task<QVariant> {
        co_return co_await KNav::instance().pushOnRoot(
            colourPage(Qt::red, QStringLiteral("colour-tv-more")));
    });
    registry.addScreenRoute("colour_page", [](const KRouteRequest &) {
        return KRouteScreen::push(colourPage(Qt::blue));
    });
    registry.addScreenRoute("colour_none",
                            [](const KRouteRequest &) { return KRouteScreen::done(); });
    // Registered as a QA entry and not as a route, so that the run covers this second way of
    // opening something.
    registry.addQaEntry("colour_dialog", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::run([] {
            // Looked up when the entry runs, as the active navigator depends on what is open at
            // that moment.
            KNavigator *navigator = KNav::instance().activeNavigator();
            KOverlayHost *host = KOverlayHost::of(navigator);
            QWidget *dialog = colourPage(Qt::magenta);
            // Large enough to cover the middle of the 1000 x 700 picture, which is the point
            // centreOf reads.
            dialog->setMinimumSize(900, 600);
            QCoro::Task<std::optional<QVariant>> shown = host->showDialog(dialog);
        });
    });
}

// A picture that is missing or unreadable gives an invalid colour, which equals none of the
// expected ones.
QColor centreOf(const QString &path)
{
    const QImage image(path);
    return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
}

} // namespace

class TestQaRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace destroys the directory of the test before and makes another, so its session
        // files and logs cannot be taken for this test's.
        m_data.emplace();
        m_out.emplace();
        m_root = KServices::forTests(m_data->path());
        m_server.emplace();
        // Sends requests for both names to the loopback server, while the request still carries
        // the name it was meant for.
        m_server->mapHosts({"core.brisel.test", "demo.brisel.test"});
    }
    void cleanup()
    {
        // The window goes first, since its navigators and screens work with the services, and the
        // server stays until the services are gone.
        m_window.reset();
        m_root.reset();
        m_server.reset();
    }

    void prepare_data()
    {
        QTest::addColumn<QByteArray>("session"); // empty: no --qa-session=
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("error");
        // Tells where a session was refused: 0 means on the session file alone, before the server
        // was asked, and 1 means on the server's answer.
        QTest::addColumn<int>("identityRequests");
        QTest::newRow("core qa") << kCoreSession << kCoreAnswer << "" << 1;
        // The account number is accepted as text, while the next row shows that "dedicated" must
        // be a real boolean.
        QTest::newRow("qa uid as text")
            << kCoreSession
            << QByteArray(R"({"dedicated":true,"qa_uid":"900001","scope":"core_qa"})") << "" << 1;
        QTest::newRow("dedicated as text")
            << kCoreSession
            << QByteArray(R"({"dedicated":"true","qa_uid":900001,"scope":"core_qa"})")
            << "QA_SESSION_INVALID" << 1;
        // The server vouches for 900002, but the file signs in 900001.
        QTest::newRow("another account")
            << kCoreSession << QByteArray(R"({"dedicated":true,"qa_uid":900002,"scope":"core_qa"})")
            << "QA_SESSION_INVALID" << 1;
        // The two ids contradict each other inside the file, so no request is sent.
        QTest::newRow("user id mismatch")
            << QByteArray(R"({"token":"t","user":{"id":5,"user_id":6}})") << kCoreAnswer
            << "QA_SESSION_INVALID" << 0;
        QTest::newRow("core account in demo")
            << QByteArray(R"({"token":"t","user":{"id":900001},"workspace":{"key":"demo"}})")
            << kCoreAnswer << "QA_SESSION_INVALID" << 0;
        QTest::newRow("not json") << QByteArray("{") << kCoreAnswer << "QA_SESSION_INVALID" << 0;
        // Valid JSON for the right account, with a padding of exactly 1 MiB; the text around it
        // takes the file over the limit, so its size is the sole ground for refusal.
        QTest::newRow("larger than 1 MiB")
            << QByteArray(R"({"token":"sample-qa-token","user":{"id":900001},"pad":")") +
                   QByteArray(1024 * 1024, 'x') + "\"}"
            << kCoreAnswer << "QA_SESSION_INVALID" << 0;
        QTest::newRow("no session file")
            << QByteArray() << kCoreAnswer << "QA_SESSION_REQUIRED" << 0;
        // A review session is accepted when the scope fits it. The next row sends the same file
        // with the core scope, and that is refused after the request.
        QTest::newRow("review demo")
            << kReviewSession
            << QByteArray(R"({"dedicated":true,"qa_uid":42,"scope":"review_demo"})") << "" << 1;
        QTest::newRow("review with core scope")
            << kReviewSession << QByteArray(R"({"dedicated":true,"qa_uid":42,"scope":"core_qa"})")
            << "QA_SESSION_INVALID" << 1;
    }
    void prepare()
    {
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, answer);
        QFETCH(QString, error);
        QFETCH(int, identityRequests);
        m_server->on("GET", kIdentity, KScript::json(200, answer));
        QStringList args{"--qa-shot=" + m_out->path()};
        // An empty session column leaves the argument out, which is a different error from a file
        // that cannot be used.
        if (!session.isEmpty()) {
            writeBytes(m_data->filePath("session.json"), session);
            args.append("--qa-session=" + m_data->filePath("session.json"));
        }
        KQaShot shot;
        shot.parse(args);

        // Turns the outcome of the task into text, so rows that succeed and rows that fail go
        // through one comparison.
        QCOMPARE(errorOf(kAwaitError(shot.prepare())), error);
        const auto requests = m_server->requestsTo(kIdentity);
        QCOMPARE(requests.size(), identityRequests);
        const QString log = readText(m_out->filePath("log.txt"));
        if (error.isEmpty()) {
            // An accepted session must be marked as temporary as well as signed in.
            QVERIFY(KSession::instance().ephemeral());
            QVERIFY(KSession::instance().signedIn());
            QCOMPARE(log, QString());
        } else {
            QVERIFY(!KSession::instance().signedIn());
            // Without a session argument no log line is written; the refusal line belongs to a
            // session that was given and turned down.
            QCOMPARE(log, error == QLatin1String("QA_SESSION_REQUIRED") ? QString() : kRefused);
        }
    }

    void coreSessionAsksTheCoreHost()
    {
        m_server->on("GET", kIdentity, KScript::json(200, kCoreAnswer));
        writeBytes(m_data->filePath("s.json"), kCoreSession);
        KQaShot shot;
        shot.parse({"--qa-shot=" + m_out->path(), "--qa-session=" + m_data->filePath("s.json")});
        kAwait(shot.prepare());
        const KLocalHttpRequest request = *m_server->lastTo(kIdentity);
        // The connection goes to the loopback server, so the host in the request is what shows
        // which one the runner chose.
        QCOMPARE(request.host(), QStringLiteral("core.brisel.test"));
        // "en" comes from the "lang" field of the session file, and the bearer token below from
        // its "token" field.
        QCOMPARE(request.rawQuery, QByteArray("ui_lang=en"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer sample-qa-token"));
        QVERIFY(KWorkspaceStore::instance().current().isCore());
    }

    void withoutLanguageTheSessionRunsInJapanese()
    {
        m_server->on("GET", kIdentity, KScript::json(200, kCoreAnswer));
        // No "lang" field here. The default has to reach both the session and the query of the
        // identity request.
        writeBytes(m_data->filePath("s.json"), R"({"token":"t","user":{"id":900001}})");
        KQaShot shot;
        shot.parse({"--qa-shot=" + m_out->path(), "--qa-session=" + m_data->filePath("s.json")});
        kAwait(shot.prepare());
        QCOMPARE(KSession::instance().lang(), QStringLiteral("jp"));
        QCOMPARE(m_server->lastTo(kIdentity)->rawQuery, QByteArray("ui_lang=jp"));
    }

    // The committed session file passes the sample server's identity check.
    void sampleServerKnowsTheCommittedSession()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system pick a free one; origin() is read afterwards, when the port is
        // known.
        QVERIFY(sample.listen(0));
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + sample.origin());
        KQaShot shot;
        shot.parse({"--qa-shot=" + m_out->path(),
                    "--qa-session=" + kSampleDataDir() + "/../qa/session.json"});
        kAwait(shot.prepare());
        QCOMPARE(KSession::instance().displayName(), QStringLiteral("QA Bot"));
    }

    // The page frame comes after the frames of a screen still loading, once it has its page.
    void contentFrameWaitsForThePages()
    {
        m_server->on("GET", kIdentity, KScript::json(200, kCoreAnswer));
        writeBytes(m_data->filePath("s.json"), kCoreSession);
        KQaShot shot;
        shot.parse({"--qa-shot=" + m_out->path(), "--qa-session=" + m_data->filePath("s.json")});
        kAwait(shot.prepare());
        // Stands in for a slow page. The test decides when the load ends, so the frames before and
        // after that moment can be told apart.
        QTimer gate;
        gate.setSingleShot(true);
        // The timer has to be running when the load begins, because QCoro does not suspend on a
        // timer that is inactive.
        gate.start(std::chrono::hours(1)); // held until started again below
        m_window.emplace();
        auto *boundary = new QWidget;
        // The runner finds the part of the window to watch and to picture by this object name.
        boundary->setObjectName(KQaShot::kCaptureKey);
        auto *layout = new QVBoxLayout(boundary);
        auto *screen = new QaGatedScreen(&gate);
        layout->addWidget(screen);
        m_window->setCentralWidget(boundary);
        m_window->resize(400, 300);
        m_window->show();
        const QString stamp = m_out->filePath("content-frame.json");
        QVERIFY(QTest::qWaitForWindowExposed(&*m_window));
        kDrainEvents();
        m_window->update();
        kDrainEvents();
        // Frames have been painted by now, but the screen is still loading, so the stamp must be
        // absent.
        QVERIFY(screen->loadCycle().isLoading());
        QVERIFY(!QFile::exists(stamp));
        // Starting the timer again replaces the hour with 0 ms, and the load ends on the next turn
        // of the event loop.
        gate.start(0);
        QVERIFY(kWaitFor([&] { return screen->loadCycle().hasContent(); }));
        kDrainEvents();
        QVERIFY(!QFile::exists(stamp)); // not before a frame shows the page
        // Written as that frame is painted, before whatever the event loop holds behind it.
        m_window->update();
        // Qt repaints a window on this event. Sent directly, it is handled before sendEvent
        // returns, so the stamp is looked for without another turn of the event loop.
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&*m_window, &request);
        QVERIFY(QFile::exists(stamp));
        const auto timing = kjson::parse(readText(stamp).toUtf8());
        QVERIFY(timing && timing->is_object());
        QVERIFY(kjson::integer(timing->as_object(), "epochMs") > 0);
    }

    void runVisitsRoutesAndLogsInvalidOnes()
    {
        KQaShot shot;
        // The empty and the blank entry are skipped and take no number: home becomes picture 01
        // and the native page 02.
        startRun(shot, {"--qa-routes=home,, ,native_page:/abs/path", "--qa-size=1440x900"});
        QVERIFY(kWaitFor([&] { return m_exitCode.has_value(); }));
        // The code is 0 although an entry failed; the result of a run is told by done.txt and the
        // log.
        QCOMPARE(*m_exitCode, 0);
        // The tab, then the tab again as the start of the next entry.
        QCOMPARE(m_tabs, (QList<int>{KNav::HomeTab, KNav::HomeTab}));
        const QDir out(m_out->path());
        // startRun opens the window at 1000 x 700, so this size can come only from the --qa-size
        // argument.
        QCOMPARE(QImage(out.filePath("00-start.png")).size(), QSize(1440, 900));
        QVERIFY(out.exists("01-home.png"));
        // Characters that do not suit a file name become an underscore, and the pair ":/" becomes
        // a single one.
        QVERIFY(out.exists("02-native_page_abs_path.png"));
        // The invalid entry opened nothing: its picture is taken, and the run is not done.
        const QStringList log = readText(out.filePath("log.txt")).split('\n');
        // Three lines, each with its line end, split into four parts of which the last is empty.
        QCOMPARE(log.size(), 4);
        QVERIFY2(log[0].startsWith("native_page:/abs/path: ") &&
                     log[0].contains("INVALID_NATIVE_QA_ROUTE"),
                 qPrintable(log[0]));
        QCOMPARE(log[1], QStringLiteral("native_page:/abs/path: QA_SCREEN_NOT_SHOWN"));
        QCOMPARE(log[2], QStringLiteral("falhou: QA_ENTRIES_FAILED (1: native_page:/abs/path)"));
        QVERIFY(!out.exists("done.txt"));
        const auto timing = kjson::parse(readText(out.filePath("first-frame.json")).toUtf8());
        QVERIFY(timing && timing->is_object());
        const auto &object = timing->as_object();
        // The count is checked first, so that the second member read below is known to exist.
        QCOMPARE(object.size(), size_t(2));
        QCOMPARE(object.begin()->key(), "firstFrameMs");
        // 1234 is the number startRun passes to run().
        QCOMPARE(object.begin()->value().as_int64(), 1234);
        QCOMPARE((object.begin() + 1)->key(), "epochMs");
        QVERIFY((object.begin() + 1)->value().is_int64());
    }

    void aRunWhosePicturesShowTheirEntriesIsDone()
    {
        KQaShot shot;
        startRun(shot, {"--qa-routes=home"});
        QVERIFY(kWaitFor([&] { return m_exitCode.has_value(); }));
        const QDir out(m_out->path());
        // Success leaves a single line with the time to the millisecond, and the log file is not
        // created at all.
        QVERIFY(
            QRegularExpression(QStringLiteral(R"(^ok \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\n$)"))
                .match(readText(out.filePath("done.txt")))
                .hasMatch());
        QVERIFY(!out.exists("log.txt"));
    }

    void interactiveRunStopsAfterTheFirstRoute()
    {
        KQaShot shot;
        startRun(shot, {"--qa-interactive", "--qa-routes=home,tasks"});
        const QDir out(m_out->path());
        // Waits for the marker file and not for the exit code, since an interactive run does not
        // ask to exit.
        QVERIFY(kWaitFor([&] { return out.exists("interactive-ready.txt"); }));
        QVERIFY(
            QRegularExpression(QStringLiteral(R"(^ready \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\n$)"))
                .match(readText(out.filePath("interactive-ready.txt")))
                .hasMatch());
        kAwait(std::move(*m_run)); // the run has ended: nothing more can come
        QVERIFY(out.exists("01-home.png"));
        QVERIFY(!m_exitCode);
        // The list also names tasks, but the run stopped after home, so there is neither a second
        // picture nor a done.txt.
        QCOMPARE(out.entryList({"02-*", "done.txt"}), QStringList());
    }

    void sessionEndingBeforeTheFirstPictureFails()
    {
        KQaShot shot;
        // With no session installed the run ends before its first picture, and the reason goes to
        // the log.
        startRun(shot, {"--qa-routes=home"}, /*signedIn=*/false);
        QVERIFY(kWaitFor([&] { return m_exitCode.has_value(); }));
        QCOMPARE(*m_exitCode, 0);
        QCOMPARE(readText(m_out->filePath("log.txt")),
                 QStringLiteral("falhou: QA_SESSION_ENDED\n"));
        QVERIFY(!QFile::exists(m_out->filePath("done.txt")));
        QVERIFY(!QFile::exists(m_out->filePath("00-start.png")));
    }

    // Each entry starts from the signed-in start: a television page on the root navigator
    // goes before the next entry, whose page in the tab then shows. A click acts on what the
    // entry before it left. Entries whose picture shows nothing they opened fail the run.
    void everyEntryStartsFromTheStart()
    {
        // The extra routes have to be in the options when the services are built, so those made by
        // init are replaced. They are dropped first, so that two sets do not exist at once.
        m_root.reset();
        KServices::Options options;
        options.dataDir = m_data->path();
        options.secureBackend = std::make_unique<KMemorySecureBackend>();
        options.extraAreas.push_back(&registerColourArea);
        m_root = std::make_unique<KServices>(std::move(options));
        KMotion::setFactor(0);
        KQaShot shot;
        // The third entry opens the red page again because the fourth clicks the button on it; the
        // click pushes the yellow page, and the fifth entry must find both gone.
        startRun(shot,
                 {"--qa-routes=colour_tv,colour_page,colour_tv,invoke:colour-tv-more:click,"
                  "colour_dialog,colour_page,colour_none,colour_typo,invoke:nowhere:click,home",
                  "--qa-size=1000x700"},
                 true, /*withTab=*/true);
        // Ten entries are visited in this run, hence the longer limit.
        QVERIFY(kWaitFor([&] { return m_exitCode.has_value(); }, 20'000));
        QCOMPARE(*m_exitCode, 0);
        const QDir out(m_out->path());
        // The number is the entry's place in the list, so 08 and 09 are missing here: they are the
        // unknown route and the click on a widget that does not exist. Green is the tab's first
        // page, which shows in 07 because nothing was opened over it and in 10 because home leads
        // back to it.
        const QList<std::pair<QString, QColor>> pictures = {
            {"01-colour_tv", Qt::red},         {"02-colour_page", Qt::blue},
            {"03-colour_tv", Qt::red},         {"04-invoke_colour-tv-more_click", Qt::yellow},
            {"05-colour_dialog", Qt::magenta}, {"06-colour_page", Qt::blue},
            {"07-colour_none", Qt::green},     {"10-home", Qt::green},
        };
        for (const auto &[name, colour] : pictures)
            QVERIFY2(centreOf(out.filePath(name + ".png")) == QColor(colour), qPrintable(name));
        QVERIFY(out.exists("08-colour_typo.png"));
        // Three kinds of failure, in the order of the entries: a route that opened nothing, a name
        // that is no route, and a widget that was not found. The last line repeats their count and
        // names.
        QCOMPARE(readText(out.filePath("log.txt")),
                 QStringLiteral("colour_none: QA_SCREEN_NOT_SHOWN\n"
                                "colour_typo: QA_ROUTE_FELL_BACK\n"
                                "invoke:nowhere:click: QA_WIDGET_NOT_SHOWN\n"
                                "falhou: QA_ENTRIES_FAILED (3: colour_none, colour_typo, "
                                "invoke:nowhere:click)\n"));
        QVERIFY(!out.exists("done.txt"));
    }

    void allRunsEveryRegisteredEntry()
    {
        const QStringList all = KQaShot::allRoutes();
        const KAreaRegistry &areas = m_root->areas();
        for (const QStringList &keys :
             {areas.routeKeys(), areas.qaKeys(), QStringList{"home", "tasks", "reports", "more"}}) {
            for (const QString &key : keys)
                QVERIFY2(all.count(key) == 1, qPrintable(key));
        }
        // Sorting a copy and comparing shows that the list was already in order.
        QStringList sorted = all;
        sorted.sort();
        QCOMPARE(all, sorted);
    }

private:
    // A window with the capture boundary around a root navigator, a shell tab switch that
    // records the tabs, and the QA session installed; then the run, with no waits.
    // `withTab`: the root navigator's first page is a shell with a tab navigator (green first
    // page) that the desktop routes push on, and the tab switch goes home on that tab.
    void startRun(KQaShot &shot, QStringList args, bool signedIn = true, bool withTab = false)
    {
        // The output directory differs for each test, so it is added here before the arguments are
        // parsed.
        args.prepend("--qa-shot=" + m_out->path());
        shot.parse(args);
        shot.setTiming({std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                        std::chrono::milliseconds(0)});
        m_exitCode.reset();
        // Records the code in place of leaving the process; the tests wait for this value to see
        // that a run is over.
        shot.setExit([this](int code) { m_exitCode = code; });
        // The session is installed directly, so these tests need neither a session file nor an
        // identity answer from the server.
        if (signedIn)
            KSession::instance().applyEphemeral("t", {}, "en");

        m_window.emplace();
        auto *boundary = new QWidget;
        boundary->setObjectName(KQaShot::kCaptureKey);
        auto *layout = new QVBoxLayout(boundary);
        // With no margins the page fills the boundary, so the size and the middle of a picture are
        // those of the page itself.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new KNavigator;
        layout->addWidget(navigator);
        m_window->setCentralWidget(boundary);
        m_window->resize(1000, 700);
        m_window->show();
        KNav::instance().setRootNavigator(navigator);
        KNavigator *tab = nullptr;
        if (withTab) {
            auto *shell = new QWidget;
            auto *column = new QVBoxLayout(shell);
            column->setContentsMargins(0, 0, 0, 0);
            tab = new KNavigator;
            column->addWidget(tab);
            // The shell goes on the root navigator before the tab gets its green page, so a page
            // pushed on the root later covers the shell and the tab with it.
            QCoro::Task<QVariant> first = navigator->push(shell);
            QCoro::Task<QVariant> home = tab->push(colourPage(Qt::green));
            KNav::instance().setTabNavigator(tab);
            KNav::instance().setDesktopActive(true);
        }
        m_tabs.clear();
        KNav::instance().setGoToTab(&*m_window, [this](int tab) { m_tabs.append(tab); });
        // Comes last, because a QCoro task begins to run when it is made and needs the window, the
        // navigators and the exit callback in place. The task is kept so that a test can await its
        // end, and shot belongs to the caller and must live as long as the run.
        m_run.emplace(shot.run(1234));
    }

    // Optional, so that init can replace it for each test. Members are destroyed in reverse order,
    // which ends the services before their directory is removed.
    std::optional<QTemporaryDir> m_data;
    std::optional<QTemporaryDir> m_out;
    std::unique_ptr<KServices> m_root;
    std::optional<KLoopbackServer> m_server;
    std::optional<QMainWindow> m_window;
    // Empty until the runner asks to exit, which keeps "still running" apart from code 0.
    std::optional<int> m_exitCode;
    std::optional<QCoro::Task<void>> m_run;
    // The tab numbers asked for during the run, in order, repeats included.
    QList<int> m_tabs;
};

QTEST_MAIN(TestQaRun)
#include "tst_qa_run.moc"
