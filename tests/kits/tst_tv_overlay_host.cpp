// The overlay wrapper over a TV screen as its route opens it: the feed request of the session,
// the voice URL, the paths of the answer, pausing while the window is minimised, restarting on a
// language change, the published screen path, and the preview keys.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "core/session.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QKeyEvent>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

// The same path serves the feed and the voice files; an audio parameter in the query tells them
// apart.
constexpr const char *kFeed = "/api/mobile/brisel/v1/tv_overlays.php";

/// A TV view that records the keys it gets.
class KeyTvView final : public QWidget {
public:
    // Strong focus lets the view take the keyboard focus, as the page that is being shown would.
    explicit KeyTvView(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    // The keys that reached the view, in order. A preview key that the wrapper handles itself does
    // not appear here.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The modifier keys' own presses are not recorded.
        const int key = event->key();
        if (key != Qt::Key_Control && key != Qt::Key_Shift)
            keys.append(key);
        // An accepted key stops at this widget; an ignored one would go on to its parent.
        event->accept();
    }
};

// There are texts but no events, so nothing appears by itself and a card in these tests can come
// only from a preview. There is no clock block either.
const char *const kTexts =
    "{'rules':{'punch':true,'material':true,'process':true},"
    "'punch':{'copy':{'phrases':{'ontime':'Good morning','early':'Early'},"
    "'actions':{'in':'Clock-in'},'welcome':'Welcome'},'events':[]},"
    "'material':{'copy':{'arrived':'Material arrived','unit':'pcs'},'events':[]}}";

// Gives the first value under that name, and a marker when it is missing, so a failed comparison
// tells an absent parameter from an empty one.
QString query(const KLocalHttpRequest &request, const char *name)
{
    for (const auto &[key, value] : request.queryItems())
        if (key == QLatin1String(name))
            return value;
    return QStringLiteral("<none>");
}

} // namespace

// These tests run the wrapper with its real source against the local server, so they check the
// requests as sent and not calls on a fake. Each test calls makeEnv() itself, because the session
// language and the feed's answer differ, and then opens either the real route or a wrapper around
// a view that records keys. After that, kWaitFor waits for the network and the manual clock moves
// the timers.
class TstTvOverlayHost : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    void makeEnv(const char *lang, const char *answer = "{}")
    {
        // Assigning the new environment directly would build it while the old one still exists;
        // the reset makes sure there is one at a time.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720), QStringList(), lang);
        m_env->server->on("GET", kFeed, KScript::json(200, QByteArray(answer).replace('\'', '"')));
        // The sales design screen asks for its own data when it opens; an empty object answers it.
        m_env->server->on("GET", "/api/mobile/brisel/v1/sales_design_page.php",
                          KScript::json(200, "{}"));
    }
    // Gives null when the top page is not an overlay wrapper, so callers check the result first.
    // The task is not awaited; the drain is what brings the page up.
    DadiTvOverlays *openRoute(const QString &route)
    {
        KOpenParams params;
        QCoro::Task<QVariant> opened = KNav::instance().open(route, params);
        kDrainEvents();
        return qobject_cast<DadiTvOverlays *>(m_env->top());
    }
    /// A wrapper around a key-recording view, pushed on the root stack.
    DadiTvOverlays *openFake(KeyTvView *&view)
    {
        view = new KeyTvView;
        auto *host = new DadiTvOverlays(QStringLiteral("sales_design_tv"), view);
        QCoro::Task<QVariant> pushed = m_env->navigator->push(host);
        kDrainEvents();
        view->setFocus();
        return host;
    }
    // Counts first requests and polls alike; tests look at the rt parameter to tell which it was.
    [[nodiscard]] qsizetype feeds() const { return m_env->server->requestsTo(kFeed).size(); }
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }

private Q_SLOTS:
    void init() { m_clock = std::make_unique<KManualClock>(); }
    // The environment with its pages goes before the clock on which their timers run.
    void cleanup()
    {
        m_env.reset();
        m_clock.reset();
    }

    // Vietnamese has no TV texts of its own, so tv_lang falls back to "en", while clock_lang and
    // ui_lang keep the session's "vi".
    void vietnameseSessionAsksInEnglishWithItsClockLanguage()
    {
        makeEnv("vi");
        DadiTvOverlays *host = openRoute(QStringLiteral("sales_design_tv"));
        QVERIFY(host);
        QCOMPARE(host->screenKey(), QString("sales_design_tv"));
        QVERIFY(qobject_cast<SalesDesignTvScreen *>(host->child()));
        QVERIFY(host->child()->isVisible());
        QVERIFY(kWaitFor([this] { return feeds() >= 1; }));
        const KLocalHttpRequest request = m_env->server->requestsTo(kFeed).constFirst();
        QCOMPARE(query(request, "screen"), QString("sales_design_tv"));
        QCOMPARE(query(request, "tv_lang"), QString("en"));
        QCOMPARE(query(request, "clock_lang"), QString("vi"));
        QCOMPARE(query(request, "rt"), QString("1"));
        QCOMPARE(query(request, "ui_lang"), QString("vi"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
        // The layer lies over the screen, the same size, above it.
        QCOMPARE(host->layer()->geometry(), host->child()->geometry());
        // Qt draws sibling widgets in the order of children(), so the last child lies on top.
        QCOMPARE(host->children().constLast(), host->layer());

        // A source made on its own takes host, tenant and language from the session. The voice URL
        // carries the TV language "en" and no token; the token travels in the headers, next to the
        // session language "vi".
        area::tv_overlays::BriselOverlaySource source;
        QCOMPARE(source.punchAudio("sales_design_tv", "en", "ontime"),
                 QString("https://acme.brisel.test/api/mobile/brisel/v1/tv_overlays.php"
                         "?screen=sales_design_tv&audio=ontime&tv_lang=en&tenant=acme"));
        const KMediaHeaders headers = source.headers();
        QVERIFY(headers.contains({QStringLiteral("Authorization"), QStringLiteral("Bearer T")}));
        QVERIFY(headers.contains({QStringLiteral("X-Brisel-Lang"), QStringLiteral("vi")}));
    }

    // Portuguese, Japanese and Tagalog pass through as they are; other session languages, here zh
    // and es, become "en".
    void tvLanguages_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("tv");
        QTest::newRow("pt") << "pt"
                            << "pt";
        QTest::newRow("jp") << "jp"
                            << "jp";
        QTest::newRow("tl") << "tl"
                            << "tl";
        QTest::newRow("zh") << "zh"
                            << "en";
        QTest::newRow("es") << "es"
                            << "en";
    }
    void tvLanguages()
    {
        QFETCH(QString, session);
        QFETCH(QString, tv);
        // tvLang() is static and reads the session, so an environment with the right language has
        // to exist first.
        makeEnv(session.toLatin1().constData());
        QCOMPARE(DadiTvOverlays::tvLang(), tv);
    }

    // A path has its "/system" prefix and its leading slashes removed and is put on the
    // workspace's origin, so four spellings give one URL. Full URLs stay as they are, with their
    // own host and scheme.
    void absolutePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        const QString media = QStringLiteral("https://acme.brisel.test/media/a.jpg");
        QTest::newRow("system") << "/system/media/a.jpg" << media;
        QTest::newRow("bare") << "media/a.jpg" << media;
        QTest::newRow("one slash") << "/media/a.jpg" << media;
        // By the rules for URLs "//media" would name a host; here it is read as a path with one
        // slash too many.
        QTest::newRow("two slashes") << "//media/a.jpg" << media;
        QTest::newRow("url") << "http://cdn.example/a.jpg"
                             << "http://cdn.example/a.jpg";
        QTest::newRow("https url") << "https://cdn.example/a.jpg"
                                   << "https://cdn.example/a.jpg";
    }
    void absolutePaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, url);
        makeEnv("en");
        QCOMPARE(area::tv_overlays::BriselOverlaySource().absolute(path), url);
    }

    void minimisingPausesAndRestoringAsksAtOnce()
    {
        makeEnv("en", kTexts);
        DadiTvOverlays *host = openRoute(QStringLiteral("sales_design_tv"));
        QVERIFY(host);
        QVERIFY(kWaitFor([this] { return feeds() == 1; }));
        // feeds() counts a request as soon as the server has it. The preview below needs the texts
        // from the answer, so the answer has to be taken in first.
        QVERIFY(kSettle());
        // Puts something on the layer, so the checks after minimising show that it was cleared and
        // not that it was empty all along.
        QVERIFY(host->controller()->previewMaterial());
        kDrainEvents();
        QVERIFY(host->layer()->drawsAnything());

        m_env->window->showMinimized();
        QVERIFY(kWaitFor([host] { return !host->controller()->screen(); }));
        QVERIFY(!host->layer()->drawsAnything());
        QVERIFY(!host->controller()->material().value());
        const qsizetype before = feeds();
        // At the 6 s period used without a stream, two minutes would bring twenty polls.
        advance(120s);
        QVERIFY(kSettle());
        QCOMPARE(feeds(), before);

        m_env->window->showNormal();
        // Exactly one request follows, with no clock step: restoring does not wait for a timer. It
        // carries rt=1, so it is a first request and not a poll that goes on from old cursors.
        QVERIFY(kWaitFor([this, before] { return feeds() == before + 1; }));
        QCOMPARE(query(m_env->server->requestsTo(kFeed).constLast(), "rt"), QString("1"));
    }

    void languageChangeRestartsTheFeed()
    {
        makeEnv("en", kTexts);
        DadiTvOverlays *host = openRoute(QStringLiteral("sales_design_tv"));
        QVERIFY(host);
        QVERIFY(kWaitFor([this] { return feeds() == 1; }));
        // The wrapper is not told directly; it follows the session. Both tv_lang and clock_lang
        // become "pt", and rt=1 shows that the feed started over.
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        QVERIFY(kWaitFor([this] { return feeds() >= 2; }));
        const KLocalHttpRequest request = m_env->server->requestsTo(kFeed).constLast();
        QCOMPARE(query(request, "tv_lang"), QString("pt"));
        QCOMPARE(query(request, "clock_lang"), QString("pt"));
        QCOMPARE(query(request, "rt"), QString("1"));
        QCOMPARE(host->controller()->lang(), QString("pt"));
    }

    void screenPathWhileShown()
    {
        makeEnv("en");
        QVERIFY(!DadiTvScreenPath::instance().value());
        // QPointer turns null when the wrapper is deleted, which lets the test wait for its end
        // after pop() and check that the published path went with it.
        QPointer<DadiTvOverlays> host = openRoute(QStringLiteral("sales_design_tv"));
        QVERIFY(host);
        QCOMPARE(DadiTvScreenPath::instance().value(), QString("/sales_design_tv.php"));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&host] { return !host; }));
        QVERIFY(!DadiTvScreenPath::instance().value());
    }

    // The feed turns punch on but sends no texts. A preview key that has nothing to show is passed
    // on to the view instead of being swallowed.
    void previewKeys()
    {
        makeEnv("en", "{'rules':{'punch':true}}");
        KeyTvView *view = nullptr;
        DadiTvOverlays *host = openFake(view);
        QVERIFY(kWaitFor([this] { return feeds() == 1; }));
        QVERIFY(kSettle());
        // Without punch texts there is nothing to preview: the view gets the key.
        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(view->keys, QList<int>{Qt::Key_P});
        QVERIFY(!host->controller()->punch().value());
        // Without a clock block Ctrl+Shift+D goes through too; plain keys always do.
        QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        // M without Shift is not a preview key, so it goes to the view whatever the feed sent.
        QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(view->keys, (QList<int>{Qt::Key_P, Qt::Key_D, Qt::Key_M}));
    }

    // The counterpart of previewKeys(): with texts present the wrapper takes the key, the view
    // records nothing and one card is placed.
    void previewKeyShowsAPunchCard()
    {
        makeEnv("en", kTexts);
        KeyTvView *view = nullptr;
        DadiTvOverlays *host = openFake(view);
        QVERIFY(kWaitFor([this] { return feeds() == 1; }));
        QVERIFY(kSettle());
        QTest::keyClick(view, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(view->keys.isEmpty());
        QVERIFY(host->controller()->punch().value());
        QCOMPARE(host->layer()->placed(TvOverlayLayer::Slot::Punch).size(), 1);
        QTest::keyClick(view, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(view->keys.isEmpty());
        // The material card may be on show or still queued behind the punch card, so the two are
        // added up: either way it is exactly one.
        QCOMPARE(host->controller()->materialQueued() +
                     (host->controller()->material().value() ? 1 : 0),
                 1);
        const QImage picture = host->grab().toImage();
        // Saves the picture for a look by eye when the variable names a folder; the test's result
        // does not depend on it.
        const QString out = qEnvironmentVariable("BRISEL_TEST_PICTURES");
        if (!out.isEmpty())
            picture.save(out + QStringLiteral("/tv_overlay_preview_punch.png"));
        // The wrapper's picture contains the layer and the view's own does not, so they differ
        // once the card is really drawn.
        QVERIFY(picture != view->grab().toImage());
    }

    void keysActOnlyWhileThePageIsShown()
    {
        makeEnv("en", kTexts);
        KeyTvView *view = nullptr;
        DadiTvOverlays *host = openFake(view);
        QVERIFY(kWaitFor([this] { return feeds() == 1; }));
        QVERIFY(kSettle());
        // The wrapper stays on the stack beneath this page, with its texts loaded. The key would
        // therefore preview a card if being covered did not matter.
        auto *other = new KeyTvView;
        QCoro::Task<QVariant> pushed = m_env->navigator->push(other);
        kDrainEvents();
        other->setFocus();
        QTest::keyClick(other, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(other->keys, QList<int>{Qt::Key_P});
        QVERIFY(!host->controller()->punch().value());
    }
};

// Includes the moc code below for the same reason as in the feed test: the Q_OBJECT class is
// defined in a .cpp.
QTEST_MAIN(TstTvOverlayHost)
#include "tst_tv_overlay_host.moc"
