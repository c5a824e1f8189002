/*
 * Checks the office screen and its OfficeV3Source against a loopback server: the input the kit's
 * view receives, what a language change does to the view, the callbacks back into the app, and the
 * requests and settings of the source. OfficeEnv builds the services, session and window, and its
 * open() pushes a screen and records the view's input in s_made. Tests then call the recorded host
 * callbacks directly, as the view would. A view made later, by a language change or on another
 * navigator, is recorded only when the test calls noteView again.
 */
#include "test_support.h"

#include "core/api_error.h"
#include "core/config.h"
#include "core/json.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/workspace.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "loopback_server.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/hosts/office_screen.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/motion.h"
#include "url_recorder.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kOfficePath = "/api/mobile/brisel/v1/office_v3.php";

/// Every office view the screens made, as each got its input.
QList<AiOfficeViewInput> s_made;

/// Notes the input of the view a screen shows now (the kit's office view).
void noteView(OfficeScreen *screen)
{
    // On failure QVERIFY leaves this helper only: the test is marked failed, but the caller runs
    // on with nothing appended to s_made.
    auto *view = qobject_cast<AiOfficeV2View *>(screen->view());
    QVERIFY(view);
    s_made.append(view->input());
}

/// A test root signed in as user 7 in "acme"
/// in `lang`, with a window whose root navigator holds one first page.
class OfficeEnv {
public:
    explicit OfficeEnv(const char *lang = "jp")
    {
        // The list outlives each environment, so without this s_made.first() would be a view from
        // an earlier test.
        s_made.clear();
        server.mapHosts({"acme.brisel.test", "core.brisel.test"});
        KServices::Options options;
        options.dataDir = m_dir.path();
        options.secureBackend = std::make_unique<KMemorySecureBackend>();
        // Comes before the workspace, session and navigation singletons are used below. The memory
        // backend and the temporary directory keep the test's secrets and data apart from the
        // user's own.
        m_root = std::make_unique<KServices>(std::move(options));
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value()));
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang(QString::fromLatin1(lang)));
        KMotion::setFactor(0);
        window.resize(420, 860);
        navigator = new KNavigator(&window);
        navigator->resize(420, 860);
        // Gives the navigator a depth of 1, so an opened office screen sits at depth 2 and its
        // close callback has a page to return to.
        navigator->push(new QWidget);
        window.show();
        KNav::instance().setRootNavigator(navigator);
    }
    // Runs before the members are destroyed, so KNav drops its pointer while the navigator, a
    // child of window, still exists.
    ~OfficeEnv() { KNav::instance().setRootNavigator(nullptr); }

    /// Opens the module's screen on the root navigator.
    OfficeScreen *open()
    {
        auto *screen = new OfficeScreen;
        navigator->push(screen);
        noteView(screen);
        return screen;
    }

    KLoopbackServer server;
    QWidget window;
    KNavigator *navigator = nullptr;

private:
    // Declared before m_root and therefore destroyed after it, so the data directory outlasts the
    // services that use it.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};

// The query exactly as it was sent, undecoded and in order, which lets the tests check the
// position of parameters with startsWith.
QString queryOf(const KLocalHttpRequest &request)
{
    return QString::fromUtf8(request.rawQuery);
}

} // namespace

class TestOfficeScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both ja and jp become jp, the codes pt, en and tl stay as they are, and the other rows fall
    // back to en.
    void officeLanguageOfTheSession_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("office");
        for (const char *code : {"ja", "jp"})
            QTest::newRow(code) << code << "jp";
        for (const char *code : {"pt", "en", "tl"})
            QTest::newRow(code) << code << code;
        // The empty code falls back like an unsupported one; its row is called "empty" because a
        // blank row name would say nothing in the test output.
        for (const char *code : {"es", "zh", "vi", ""})
            QTest::newRow(code[0] ? code : "empty") << code << "en";
    }
    void officeLanguageOfTheSession()
    {
        QFETCH(QString, session);
        QFETCH(QString, office);
        QCOMPARE(OfficeScreen::officeLang(session), office);
    }

    void viewGetsTheSourceTheHostAndTheFlags()
    {
        OfficeEnv env("jp");
        OfficeScreen *screen = env.open();
        QCOMPARE(s_made.size(), 1);
        const AiOfficeViewInput &input = s_made.first();
        QCOMPARE(input.source, static_cast<AiScreenSource *>(screen->source()));
        // The same object must also implement AiScreenExtras, which the static type of the input
        // does not tell.
        QVERIFY(dynamic_cast<AiScreenExtras *>(input.source));
        QCOMPARE(input.lang, QString("jp"));
        QCOMPARE(input.key, QString("office-jp"));
        QCOMPARE(screen->viewKey(), QString("office-jp"));
        QVERIFY(input.v3);
        QVERIFY(!input.flagA);
        QVERIFY(input.flagB);
        QCOMPARE(input.host.baseUrl, QString("https://acme.brisel.test"));
        // 40 * 1024 * 1024 bytes.
        QCOMPARE(input.host.maxBytes, qint64(41'943'040));
        QVERIFY(!input.host.hostFlag);
        // These two callbacks are left unset on purpose of the contract checked here, while close,
        // onLang and openChat must be callable.
        QVERIFY(!input.host.openUrl);
        QVERIFY(!input.host.openViewer);
        QVERIFY(input.host.close && input.host.onLang && input.host.openChat);
        // The dark page around the view (its head-up display runs along the top).
        env.window.resize(420, 860);
        // Samples the third row from the bottom, near the left edge.
        const QImage page = screen->grab().toImage();
        QCOMPARE(page.pixelColor(2, page.height() - 3), QColor(0x14, 0x11, 0x1F));
    }

    void languageChangeMakesANewViewOverTheSameSource()
    {
        // The session's es is not an office language, so the first view starts in en.
        OfficeEnv env("es");
        OfficeScreen *screen = env.open();
        QCOMPARE(s_made.first().lang, QString("en"));
        QPointer<QWidget> first = screen->view();
        // Calls the handler the first view was given. The screen replaces its view within the
        // call, so the new one can be noted straight after.
        s_made.first().host.onLang("tl");
        noteView(screen);
        QCOMPARE(s_made.size(), 2);
        QCOMPARE(s_made.last().lang, QString("tl"));
        QCOMPARE(s_made.last().key, QString("office-tl"));
        QCOMPARE(s_made.last().source, s_made.first().source);
        QCOMPARE(screen->lang(), QString("tl"));
        QVERIFY(screen->view() != first);
        // The old view need not be gone when the handler returns, so its deletion is waited for;
        // the QPointer turns null once it happens.
        QVERIFY(kWaitFor([&] { return first.isNull(); }));
    }

    void sameLanguageKeepsTheViewAnotherLeavesTheOldAnswersBehind()
    {
        OfficeEnv env("en");
        // The English layout answers late; the Portuguese one at once.
        env.server.on("GET", kOfficePath, [](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            const QString lang = request.queryValue(QStringLiteral("screen_lang"));
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            if (call == u"layout" && lang == u"en")
                return KScript::json(200, R"({"copy":{"hello":"Hello"},"layout":{}})")
                    .withDelay(400);
            if (call == u"layout")
                return KScript::json(200, R"({"copy":{"hello":"Olá"},"layout":{}})");
            return KScript::json(200, "{}");
        });
        OfficeScreen *screen = env.open();
        QPointer<QWidget> first = screen->view();
        // The language may change only after the English layout has been asked for; otherwise
        // there would be no late answer on its way to the old view.
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &request : env.server.requestsTo(kOfficePath)) {
                if (request.queryValue(QStringLiteral("call")) == u"layout")
                    return true;
            }
            return false;
        }));
        // Taken before setLang, so that any further request for the unchanged language shows up as
        // a higher count.
        const qsizetype asked = env.server.requestsTo(kOfficePath).size();
        // Its own language: the same view, nothing asked again.
        screen->setLang("en");
        kDrainEvents();
        QCOMPARE(screen->view(), first.data());
        QCOMPARE(s_made.size(), 1);
        QCOMPARE(env.server.requestsTo(kOfficePath).size(), asked);
        // Another: a new view over the same source; the English answer still on its way
        // reaches nothing.
        screen->setLang("pt");
        noteView(screen);
        QCOMPARE(s_made.last().source, s_made.first().source);
        auto *view = qobject_cast<AiOfficeV2View *>(screen->view());
        QVERIFY(view && view != first);
        QVERIFY(kWaitFor([&] { return view->layout().has_value(); }, 20000));
        QVERIFY(kWaitFor([&] { return first.isNull(); }));
        QVERIFY(kSettle());
        // Read after the old view is gone and things have settled, because only then can it show
        // that a late "Hello" did not replace "Olá".
        QCOMPARE(view->text("hello"), QString("Olá"));
    }

    void closePopsTheScreenAndChatOpensVelchat()
    {
        OfficeEnv env;
        // Guarded because close() below pops this screen, which may delete it.
        QPointer<OfficeScreen> screen = env.open();
        KUrlRecorder urls({QStringLiteral("velchat")});
        // The peer id ends up in the link's query: 42 gives peer=42.
        s_made.first().host.openChat(42);
        QCOMPARE(urls.urls, QList<QUrl>{QUrl("velchat://office?peer=42")});
        s_made.first().host.close();
        QCOMPARE(env.navigator->depth(), 1);
        // Alone on its navigator there is nothing to pop.
        KNavigator alone;
        auto *only = new OfficeScreen;
        alone.push(only);
        noteView(only);
        // last() is the input of the lone screen noted just above; first() still belongs to the
        // screen already popped.
        s_made.last().host.close();
        QCOMPARE(alone.depth(), 1);
        QCOMPARE(alone.top(), only);
    }

    void getSendsCallLanguageAndExtras()
    {
        OfficeEnv env;
        env.server.on("GET", kOfficePath, KScript::json(200, R"({"ok":true,"n":1})"));
        OfficeV3Source source;
        kjson::Object extra;
        extra["x"] = "1";
        const kjson::Object answer = kAwait(source.get("office", "world", "pt", extra));
        QCOMPARE(kjson::integer(answer, "n"), 1);
        const KLocalHttpRequest request = *env.server.lastTo(kOfficePath);
        QVERIFY2(queryOf(request).startsWith("call=world&screen_lang=pt&x=1"),
                 qPrintable(queryOf(request)));
        // The first argument of get() is not sent: "office" appears nowhere in the query.
        QVERIFY(!queryOf(request).contains("office"));

        // An extra named like a standard parameter replaces its value in place: call=world becomes
        // call=live and still comes first.
        kjson::Object replacing;
        replacing["call"] = "live";
        kAwait(source.get("office", "world", "pt", replacing));
        QVERIFY(queryOf(*env.server.lastTo(kOfficePath)).startsWith("call=live&screen_lang=pt"));
    }

    // A 403 turns into a plain exception with a fixed text, in which a missing error code is
    // written as null. An empty text marks the row where the client's KApiError must come through
    // with its status.
    void getTurnsARefusalIntoAFixedText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("403 with code")
            << 403 << QByteArray(R"({"error":"no_access"})") << "403 forbidden (no_access)";
        QTest::newRow("403 without code") << 403 << QByteArray("{}") << "403 forbidden (null)";
        QTest::newRow("500 unchanged") << 500 << QByteArray(R"({"error":"boom"})") << "";
    }
    void getTurnsARefusalIntoAFixedText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        OfficeEnv env;
        env.server.on("GET", kOfficePath, KScript::json(status, body));
        OfficeV3Source source;
        const std::exception_ptr error = kAwaitError(source.get("office", "live", "pt"));
        QVERIFY(error);
        try {
            std::rethrow_exception(error);
        } catch (const KApiError &apiError) {
            // Fails for the 403 rows, whose error must no longer be a KApiError when it gets here.
            QVERIFY(text.isEmpty());
            QCOMPARE(apiError.status(), status);
        } catch (const std::exception &plain) {
            QCOMPARE(QString::fromUtf8(plain.what()), text);
        }
    }

    void postSendsTheBodyAndLeavesFailuresAlone()
    {
        OfficeEnv env;
        // The two scripts for this path are used in order: the first post gets the 200, the second
        // the 403.
        env.server.on("POST", kOfficePath, KScript::json(200, R"({"ok":true})"));
        env.server.on("POST", kOfficePath, KScript::json(403, R"({"error":"no_access"})"));
        OfficeV3Source source;
        kjson::Object body;
        body["text"] = "oi";
        kAwait(source.post("talk", "jp", body));
        const KLocalHttpRequest request = *env.server.lastTo(kOfficePath);
        const QString query = queryOf(request);
        QVERIFY2(query.startsWith("call=talk&screen_lang=jp"), qPrintable(query));
        QVERIFY(query.contains("ui_lang="));
        QVERIFY(query.contains("tenant=acme"));
        QCOMPARE(request.body, QByteArray(R"({"text":"oi"})"));

        // Unlike get(), post() does not rewrite a 403, so the caller can still read the status
        // from the KApiError.
        const std::exception_ptr error = kAwaitError(source.post("talk", "jp", body));
        try {
            std::rethrow_exception(error);
        } catch (const KApiError &apiError) {
            QCOMPARE(apiError.status(), 403);
        } catch (...) {
            QFAIL("a refused post reaches the view as the client's error");
        }
    }

    void postFollowsTheWorkspace()
    {
        OfficeEnv env;
        env.server.on("POST", kOfficePath, KScript::json(200, R"({"ok":true})"));
        OfficeV3Source source;
        kAwait(source.post("talk", "jp", {}));
        // The source made before the switch is used again, so the host must be looked up for each
        // post, not kept from construction.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        kAwait(source.post("talk", "jp", {}));
        const auto posts = env.server.requestsTo(kOfficePath);
        QCOMPARE(posts.size(), 2);
        QCOMPARE(QString::fromLatin1(posts[0].header("Host")).section(':', 0, 0),
                 QString("acme.brisel.test"));
        QCOMPARE(QString::fromLatin1(posts[1].header("Host")).section(':', 0, 0),
                 QString("core.brisel.test"));
        // The tenant parameter goes with the acme workspace and is left out for core.
        QVERIFY(!queryOf(posts[1]).contains("tenant="));
    }

    void settingsLiveUnderTheBriselPrefix()
    {
        OfficeEnv env;
        OfficeV3Source source;
        QCOMPARE(kAwait(source.prefGet("office.cam")), std::nullopt);
        kAwait(source.prefSet("office.cam", "2"));
        QCOMPARE(kAwait(source.prefGet("office.cam")), std::optional<QString>("2"));
        // Reads past the source to see the stored key: office.cam is kept as brisel.office.cam.
        QCOMPARE(KPrefs::instance().getString("brisel.office.cam"), std::optional<QString>("2"));
    }
};

QTEST_MAIN(TestOfficeScreen)
#include "tst_office_screen.moc"
