/*
 * Runs the reception doorbell against a loopback server with a hand-driven clock, and checks the
 * card, its sounds, its photo, answering and polling. Per test, init() builds clock, services,
 * server, session and window, and cleanup() takes them down in an order that keeps callbacks from
 * reaching dead objects. A test usually changes the scripted replies, calls ring() to bring up the
 * card, then moves the clock with pass() or acts on the buttons. Results are read from the
 * widgets, from the server's request log and from the recorders for played clips and opened URLs.
 */
#include "test_support.h"

#include "core/http_transport.h"
#include "core/json.h"
#include "core/session.h"
#include "desktop/doorbell.h"
#include "desktop/doorbell_modal.h"
#include "handlers/auth.h"
#include "loopback_server.h"
#include "manual_clock.h"
#include "multipart.h"
#include "nav/nav.h"
#include "sample_server.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
// Smallest step of the manual clock. Tests stop one tick before a deadline to show that nothing
// happens early, then step across it.
constexpr milliseconds kTick{1};
constexpr char kPath[] = "/api/mobile/brisel/v1/doorbell.php";
constexpr char kTicketPath[] = "/api/mobile/v1/browser_ticket.php";
constexpr char kBellPath[] = "/assets/sounds/reception-bell.wav";

// Counts from the real time of day, not from the manual clock. The format holds whole seconds, so
// the moment can fall up to a second earlier than asked.
QByteArray expiresIn(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODate).toUtf8();
}

// One visit of a list; `extra` adds members (",\"title\":\"x\"").
QByteArray visit(int id, const QByteArray &extra = {}, int expiresInSeconds = 600)
{
    // The alert id differs from the visit id on purpose: visit(5) has alert 105, so code that
    // mixed the two up would be noticed. `extra` comes last because a later member of the same
    // name wins, which lets a test override the defaults.
    return "{\"alert_id\":" + QByteArray::number(id + 100) +
           ",\"visit_id\":" + QByteArray::number(id) + ",\"expires_at\":\"" +
           expiresIn(expiresInSeconds) +
           "\",\"reason\":\"Delivery\",\"target_name\":\"Ana\",\"answer_mode\":\"screen\","
           "\"can_answer\":true" +
           extra + "}";
}

// `head` goes in as raw JSON members and is followed by a comma, so it must not be empty.
// list({visit(5)}) gives {"poll_seconds":4,"items":[...]} with one visit.
QByteArray list(const QList<QByteArray> &visits, const QByteArray &head = "\"poll_seconds\":4")
{
    QByteArray items;
    for (const QByteArray &v : visits)
        items += (items.isEmpty() ? "" : ",") + v;
    return "{" + head + ",\"items\":[" + items + "]}";
}

QByteArray jpegUri()
{
    // The 4:3 shape matters: the card test expects a height of 300 at a width of 400, which is 400
    // × 30 / 40.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return "data:image/jpeg;base64," + jpeg.toBase64();
}

} // namespace

/// Takes the URLs that QDesktopServices hands to the system.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler by name, so "handle" must remain an invokable slot that
    // takes a QUrl. The registration is global to the process, and the destructor takes it back.
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
    }
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls;
public Q_SLOTS:
    void handle(const QUrl &url) { urls << url.toString(); }
};

class TestDoorbell : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Time moves only when a test advances this clock, so deadlines do not depend on how fast the
    // machine is.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<QWidget> m_window;
    // Owned by the window as a child widget; the QPointer turns null when the window is deleted.
    QPointer<KNavigator> m_navigator;
    UrlRecorder m_opened;
    // The handlers set up in init() read this and the scripts below when a request arrives, so a
    // test can change the server's reply while the bell is running.
    QByteArray m_list;
    KScript m_photo;
    KScript m_answer;
    KScript m_bell;
    QList<QByteArray> m_played;
    bool m_playOk = true;
    int m_alerts = 0;

    KDoorbell &bell() { return KDoorbell::instance(); }

    // Null when no card is up; tests use that to see that it has closed.
    QWidget *card() const { return m_window->findChild<QWidget *>("doorbell-modal"); }
    QString text(const char *key) const
    {
        // A missing label gives an empty string, so a comparison fails with a readable message
        // instead of dereferencing null.
        const auto *label = m_window->findChild<QLabel *>(QString::fromLatin1(key));
        return label ? label->text() : QString();
    }
    QString snack() const
    {
        const KSnackBar *bar = KSnackBar::current(m_navigator);
        // A bar that exists but is hidden counts as no message.
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    int listCalls() const
    {
        int n = 0;
        // Lists and photos share one path, so only the `action` query value tells them apart.
        // Answers carry their action in the POST body and are not counted.
        for (const KLocalHttpRequest &r : m_server->requestsTo(kPath))
            n += r.queryValue("action") == QLatin1String("list") ? 1 : 0;
        return n;
    }
    int photoCalls() const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_server->requestsTo(kPath))
            n += r.queryValue("action") == QLatin1String("photo") ? 1 : 0;
        return n;
    }
    // Moves the clock on by `by` and lets what that started reach the server.
    void pass(milliseconds by)
    {
        m_clock->advance(by);
        QVERIFY(kSettle());
    }
    /// Starts the doorbell, moves the clock to its first check and waits for the card of
    /// `visitId`.
    void ring(qint64 visitId = 5)
    {
        // May also be called on a bell that is already running, as the first test does one tick
        // before the check is due: moving on by the full delay crosses the deadline in either
        // case.
        bell().start();
        m_clock->advance(KDoorbell::kFirstCheck);
        QVERIFY(kWaitFor([&] { return bell().shown() && bell().shown()->visitId == visitId; }));
        QVERIFY(card());
    }

private slots:
    void init()
    {
        // Without motion a card is at its final place at once. The one test that turns motion on
        // relies on this line to switch it off again for the next.
        KMotion::setFactor(0);
        m_clock = std::make_unique<KManualClock>();
        m_root = KServices::forTests(m_dir.path());
        m_server = std::make_unique<KLoopbackServer>();
        // The foreign host is mapped here too, so that a request sent there by mistake would land
        // in this server's log, where a test can find it.
        m_server->mapHosts({"core.brisel.test", "elsewhere.example"});
        m_list = list({visit(5)});
        m_photo = KScript::json(200, "{\"photo\":\"" + jpegUri() + "\"}");
        m_answer = KScript::json(200, R"({"mode":"screen"})");
        m_server->on("GET", kPath, [this](const KLocalHttpRequest &r) {
            return r.queryValue("action") == QLatin1String("photo") ? m_photo
                                                                    : KScript::json(200, m_list);
        });
        m_server->on("POST", kPath, [this](const KLocalHttpRequest &) { return m_answer; });
        m_bell = KScript::raw(200, "audio/wav", "RIFF-bell");
        m_server->on("GET", kBellPath, [this](const KLocalHttpRequest &) { return m_bell; });
        m_server->on("GET", "/assets/sounds/voice.wav",
                     KScript::raw(200, "audio/wav", "RIFF-voice"));
        // QTest runs all test functions on one object, so records left by the previous test must
        // be cleared by hand.
        m_played.clear();
        m_playOk = true;
        m_alerts = 0;
        m_opened.urls.clear();
        // The lambda is not a coroutine itself: it records the clip and returns the task of
        // answerNow(), which holds its own copy of the result. Nothing in that task refers back to
        // the captures.
        KDoorbell::setClipPlayer([this](QObject *, QByteArray bytes) -> QCoro::Task<bool> {
            m_played << bytes;
            return answerNow(m_playOk);
        });
        KDoorbell::setAlertSound([this] { ++m_alerts; });
        kjson::Object user;
        user["id"] = 7;
        kAwait(KSession::instance().signIn(QStringLiteral("T0K"), user));
        // The tests compare English texts, and the first list request is expected to carry
        // ui_lang=en.
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 800);
        m_navigator = new KNavigator(m_window.get());
        m_navigator->resize(420, 800);
        m_navigator->push(new QWidget);
        m_window->show();
        // The window's activation arrives later from the event loop and makes a started bell
        // check at once; on a loaded machine it could land inside a test's timing.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        kDrainEvents();
        KNav::instance().setRootNavigator(m_navigator);
    }
    void cleanup()
    {
        // Stopped first, so the bell does not poll or play while its hooks, window and server are
        // being removed.
        bell().stop();
        // The player and the alert are static hooks whose lambdas capture this fixture; empty ones
        // replace them before the state they use is torn down.
        KDoorbell::setClipPlayer({});
        KDoorbell::setAlertSound({});
        // The navigator is a child of the window, so the global pointer to it must go before the
        // window does.
        KNav::instance().setRootNavigator(nullptr);
        m_window.reset();
        m_server.reset();
        m_root.reset();
        m_clock.reset();
    }

    void firstCheckShowsTheCard()
    {
        bell().start();
        // One tick short of the first check, so no list request may have gone out yet.
        pass(KDoorbell::kFirstCheck - kTick);
        QCOMPARE(listCalls(), 0);
        ring();
        const KLocalHttpRequest first = m_server->requestsTo(kPath).constFirst();
        QCOMPARE(first.target,
                 QByteArray("/api/mobile/brisel/v1/doorbell.php?action=list&ui_lang=en"));
        QCOMPARE(first.header("Authorization"), QByteArray("Bearer T0K"));
        QCOMPARE(text("doorbell-title"), QStringLiteral("Reception doorbell"));
        QCOMPARE(text("doorbell-headline"), QStringLiteral("There is a visitor at reception"));
        QCOMPARE(text("doorbell-target"), QStringLiteral("Ana"));
        QCOMPARE(text("doorbell-reason"), QStringLiteral("Delivery"));
        auto *answer = m_window->findChild<QPushButton *>("doorbell-answer");
        QVERIFY(answer);
        QCOMPARE(answer->text(), QStringLiteral("Answer (I am going)"));
        QCOMPARE(answer->height(), 56);
        QCOMPARE(m_window->findChild<QPushButton *>("doorbell-close")->text(),
                 QStringLiteral("Close"));
        auto *photo = m_window->findChild<KDoorbellPhoto *>();
        // The photo comes in a request of its own after the card is up, so it has to be waited
        // for.
        QVERIFY(kWaitFor([&] { return photo->hasPicture(); }));
        QCOMPARE(photo->heightForWidth(400), 300);
        QVERIFY(card()->width() <= 520);
        // The photo request names the visit.
        for (const KLocalHttpRequest &r : m_server->requestsTo(kPath)) {
            if (r.queryValue("action") == QLatin1String("photo"))
                QCOMPARE(r.queryValue("visit_id"), QStringLiteral("5"));
        }
        // The default bell, without credentials, through the clip player.
        QVERIFY(kWaitFor([&] { return !m_played.isEmpty(); }));
        QCOMPARE(m_played.constFirst(), QByteArray("RIFF-bell"));
        // The sound file is fetched as a plain asset: the session's bearer token, present on the
        // list request, must not be sent along.
        QVERIFY(!m_server->lastTo(kBellPath)->hasHeader("Authorization"));
        // The alert is the fallback for a bell that cannot be fetched, so it stays silent when the
        // clip was played.
        QCOMPARE(m_alerts, 0);
    }

    // With motion on, the card rises into the middle of a desktop window and stays there: its
    // width and its middle never change on the way, it only moves up, and it ends centred.
    void theCardRisesIntoTheMiddleAndStays()
    {
        KMotion::setFactor(1);
        m_window->resize(1600, 1000);
        m_navigator->resize(1600, 1000);
        kDrainEvents();
        // The card as it stands at every turn of the event loop, from its first showing.
        QList<QRect> boxes;
        bell().start();
        m_clock->advance(KDoorbell::kFirstCheck);
        // The condition does double duty: each time the wait evaluates it, the card's current
        // geometry is recorded. It ends only when the transition is over and the picture is in, so
        // a card that changed size on the picture's arrival would be caught too.
        QVERIFY(kWaitFor([&] {
            if (QWidget *shown = card(); shown && shown->isVisible())
                boxes << shown->geometry();
            return bell().shown() && card() && !KOverlayHost::inTransition(card()) &&
                   m_window->findChild<KDoorbellPhoto *>() &&
                   m_window->findChild<KDoorbellPhoto *>()->hasPicture();
        }));
        QVERIFY(kSettle());
        boxes << card()->geometry();
        const QRect end = card()->geometry();
        const QWidget *layer = card()->parentWidget();
        // One pixel of slack, because QRect::center() rounds to whole pixels when the sizes differ
        // in parity.
        QVERIFY(qAbs(end.center().x() - layer->rect().center().x()) <= 1);
        QVERIFY(qAbs(end.center().y() - layer->rect().center().y()) <= 1);
        QRect before = boxes.constFirst();
        for (const QRect &box : std::as_const(boxes)) {
            QCOMPARE(box.size(), end.size());
            QCOMPARE(box.x(), end.x());
            // y grows downwards, so a rising card may keep or lower its y from one sample to the
            // next.
            QVERIFY2(box.y() <= before.y(),
                     qPrintable(QStringLiteral("down from %1 to %2").arg(before.y()).arg(box.y())));
            before = box;
        }
    }

    void serverTextsShowAsPlainText()
    {
        // The visit's own title and answer label win over the general strings. Of those, " Dismiss
        // " is trimmed, and the blank title counts as absent, so the built-in text remains.
        m_list = list({visit(5, ",\"title\":\"<b>x</b>\",\"answer_label\":\"<i>Go</i>\"")},
                      "\"poll_seconds\":4,\"strings\":{\"close\":\" Dismiss \",\"title\":\"  \"}");
        ring();
        auto *title = m_window->findChild<QLabel *>("doorbell-title");
        QCOMPARE(title->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(m_window->findChild<QPushButton *>("doorbell-answer")->text(),
                 QStringLiteral("<i>Go</i>"));
        QCOMPARE(m_window->findChild<QPushButton *>("doorbell-close")->text(),
                 QStringLiteral("Dismiss"));
        QCOMPARE(bell().strings().t("title"), QStringLiteral("Reception doorbell"));
    }

    void testRingsAreMarked()
    {
        // The text "true" overrides the boolean that visit() writes. It does not count as
        // permission to answer, so the card comes up without the button.
        m_list = list({visit(5, ",\"is_test\":true,\"can_answer\":\"true\"")});
        ring();
        QCOMPARE(text("doorbell-title"), QStringLiteral("[QA] Reception doorbell"));
        QVERIFY(!m_window->findChild<QPushButton *>("doorbell-answer")); // only boolean true
    }

    void unusableVisitsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::newRow("expired") << QByteArray("\"expires_at\":\"2020-01-01T00:00:00Z\"");
        QTest::newRow("visit 0") << QByteArray("\"visit_id\":0");
        // Twenty nines exceed the largest signed 64-bit value, about 9.2 × 10^18, so the id must
        // be rejected rather than wrapped or clamped.
        QTest::newRow("visit too large") << QByteArray("\"visit_id\":\"99999999999999999999\"");
        QTest::newRow("no alert") << QByteArray("\"alert_id\":null");
        QTest::newRow("no expiry") << QByteArray("\"expires_at\":\"soon\"");
    }
    void unusableVisitsAreDropped()
    {
        QFETCH(QByteArray, member);
        // A later member of the same name replaces the earlier one.
        QByteArray bad = visit(5);
        // Cuts the closing brace off to append the bad member. For the row "visit 0" the object
        // then holds visit_id 5 and later 0, and the 0 counts.
        bad.chop(1);
        bad += "," + member + "}";
        // The trailing 7 is no object and must be skipped as well. Only visit 6 is left, so one
        // bad entry does not spoil the rest of the list.
        const auto parsed = kjson::parse("[" + bad + "," + visit(6) + ",7]");
        const QList<KDoorbellItem> items =
            KDoorbellItem::parseList(&*parsed, QUrl("https://core.brisel.test"));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.constFirst().visitId, 6);
    }

    void soundAddresses_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("expected");
        // Accepted addresses have the scheme, host and port of the base URL and a path under
        // /assets/sounds/. An empty expectation stands for a refused address.
        QTest::newRow("relative") << "/assets/sounds/b.wav"
                                  << "https://core.brisel.test/assets/sounds/b.wav";
        QTest::newRow("absolute same origin") << "https://core.brisel.test/assets/sounds/b.wav"
                                              << "https://core.brisel.test/assets/sounds/b.wav";
        QTest::newRow("other host") << "https://elsewhere.example/assets/sounds/b.wav"
                                    << "";
        QTest::newRow("other port") << "https://core.brisel.test:8443/assets/sounds/b.wav"
                                    << "";
        QTest::newRow("http") << "http://core.brisel.test/assets/sounds/b.wav"
                              << "";
        QTest::newRow("outside sounds") << "/assets/b.wav"
                                        << "";
        // Starts with the right folder but resolves to /secret.wav, so a bare prefix test on the
        // given text would let it through.
        QTest::newRow("dot dot") << "/assets/sounds/../../secret.wav"
                                 << "";
        // %2e%2e is ".." in percent encoding, which must be refused like the plain form.
        QTest::newRow("encoded dot dot") << "/assets/sounds/%2e%2e/x.wav"
                                         << "";
        QTest::newRow("user info") << "https://u:p@core.brisel.test/assets/sounds/b.wav"
                                   << "";
        QTest::newRow("fragment") << "/assets/sounds/b.wav#x"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void soundAddresses()
    {
        QFETCH(QString, given);
        QFETCH(QString, expected);
        const std::optional<QUrl> uri =
            KDoorbellItem::audioUri(given, QUrl("https://core.brisel.test"));
        QCOMPARE(uri ? uri->toString() : QString(), expected);
    }

    void foreignBellFallsBackWithoutAskingThere()
    {
        m_list = list({visit(5, ",\"bell_url\":\"https://elsewhere.example/assets/sounds/x.wav\","
                                "\"voice_url\":\"/assets/sounds/voice.wav\"")});
        ring();
        QVERIFY(kWaitFor([&] { return m_played.size() == 2; }));
        // The default bell takes the place of the foreign one, and the visit's voice clip still
        // follows it. The order of the two counts.
        QCOMPARE(m_played, QList<QByteArray>({"RIFF-bell", "RIFF-voice"}));
        for (const KLocalHttpRequest &r : m_server->requests())
            QVERIFY(r.host() != QLatin1String("elsewhere.example"));
    }

    void failingBellSoundsTheAlert()
    {
        // Without bell bytes there is nothing to hand to the clip player, so the alert sounds once
        // in its place.
        m_bell = KScript::json(404, R"({"error":"not_found"})");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("\\[doorbell\\]"));
        ring();
        QVERIFY(kWaitFor([&] { return m_alerts == 1; }));
        QVERIFY(m_played.isEmpty());
    }

    void pollSeconds_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("seconds");
        // Values from 2 to 30 are taken as they are, also when written as text; anything else
        // gives 4. So 30 stays 30, while 31 becomes 4 and is not clamped.
        QTest::newRow("1") << QByteArray("1") << 4;
        QTest::newRow("2") << QByteArray("2") << 2;
        QTest::newRow("30") << QByteArray("30") << 30;
        QTest::newRow("31") << QByteArray("31") << 4;
        QTest::newRow("text") << QByteArray("\"x\"") << 4;
        QTest::newRow("ten as text") << QByteArray("\"10\"") << 10;
        QTest::newRow("absent") << QByteArray() << 4;
    }
    void pollSeconds()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, seconds);
        // The absent case still needs some member in the head, because list() puts a comma after
        // it. With no visits in the list, the check only updates the interval.
        m_list = list({}, value.isEmpty() ? QByteArray("\"a\":1") : "\"poll_seconds\":" + value);
        kAwait(bell().check());
        QCOMPARE(bell().pollSeconds(), seconds);
    }

    void pollsWhileShownAndClosesWhenTheVisitEnds()
    {
        ring();
        QVERIFY(kSettle());
        // Taken after things have settled, so that requests made while the card opened do not
        // count as polls.
        const int before = listCalls();
        // Polls come 4 s apart: nothing at 3.999 s, one request at 4 s and a second at 8 s.
        pass(seconds(4) - kTick);
        QCOMPARE(listCalls(), before);
        pass(kTick);
        QCOMPARE(listCalls(), before + 1);
        pass(seconds(4));
        QCOMPARE(listCalls(), before + 2);
        // Visit 5 is gone from the list, so its card closes. Visit 6 is not shown in the same
        // step; it appears only after the check that follows the application's return.
        m_list = list({visit(6)});
        pass(seconds(4));
        QVERIFY(kWaitFor([&] { return !bell().shown(); }));
        QVERIFY(!card());
        // No card: no polls until the application comes back.
        const int idle = listCalls();
        pass(seconds(4) * 3);
        QCOMPARE(listCalls(), idle);
        bell().setApplicationState(Qt::ApplicationActive);
        QVERIFY(kWaitFor([&] { return bell().shown() && bell().shown()->visitId == 6; }));
    }

    void expiryClosesTheCard()
    {
        m_list = list({visit(5, {}, 3)});
        ring();
        // The visit is still in the list and the next poll is due only at 4 s, so it is the expiry
        // that closes the card here.
        pass(seconds(3));
        QVERIFY(kWaitFor([&] { return !bell().shown(); }));
        QVERIFY(!card());
        QVERIFY(bell().dismissed().isEmpty()); // not a dismissal
    }

    void photoFailures()
    {
        m_photo = KScript::json(404, R"({"error":"not_found"})");
        ring();
        QVERIFY(kSettle());
        // A 404 is final for this card: four seconds bring no second photo request, unlike an
        // unusable photo, which is asked for again.
        pass(seconds(1) * 4);
        QCOMPARE(photoCalls(), 1);
        auto *photo = m_window->findChild<KDoorbellPhoto *>();
        QVERIFY(!photo->hasPicture());
        QCOMPARE(photo->noPhotoText(), QStringLiteral("No photo yet"));
    }

    void photoSizeLimit()
    {
        const QByteArray prefix = "data:image/jpeg;base64,";
        QByteArray atLimit = prefix + jpegUri().mid(prefix.size());
        const auto decode = [](const QByteArray &text) {
            const kjson::Value value = kjson::jstr(QString::fromLatin1(text));
            return KDoorbell::decodePhoto(&value);
        };
        QVERIFY(decode(atLimit));
        QByteArray padded = atLimit;
        // Fills the text with '=' up to exactly kMaxPhotoChars, so that one more character takes
        // it past the limit.
        padded.append(QByteArray(KDoorbell::kMaxPhotoChars - padded.size(), '='));
        QVERIFY(!decode(padded + "=")); // 1,500,001 characters
        // Also refused are another image type, text that is not base64, and a JSON value that is
        // not a string.
        QVERIFY(!decode("data:image/png;base64," + atLimit.mid(prefix.size())));
        QVERIFY(!decode(prefix + "@@@"));
        const kjson::Value number = 3;
        QVERIFY(!KDoorbell::decodePhoto(&number));

        // The same oversized text sent through the server, to show that the card stays without a
        // picture while the request is repeated.
        m_photo = KScript::json(200, "{\"photo\":\"" + padded + "=\"}");
        ring();
        QVERIFY(kWaitFor([&] { return photoCalls() == 1; }));
        QVERIFY(kSettle());
        pass(seconds(1)); // an unusable photo is asked again a second later
        QVERIFY(kWaitFor([&] { return photoCalls() == 2; }));
        QVERIFY(!m_window->findChild<KDoorbellPhoto *>()->hasPicture());
    }

    void dismissedVisitStaysAwayUntilTapped()
    {
        ring();
        QTest::mouseClick(m_window->findChild<QPushButton *>("doorbell-close"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !card(); }));
        QCOMPARE(bell().dismissed(), QList<qint64>{5});
        m_list = list({visit(5), visit(6)});
        // Visit 5 is first in the list but was dismissed, so the check passes over it and shows 6.
        // Naming 5 in check() does not bring it back either.
        kAwait(bell().check());
        QCOMPARE(bell().shown()->visitId, 6);
        kAwait(bell().check(5));
        QCOMPARE(bell().shown()->visitId, 6);

        kjson::Object push;
        // The id arrives as text in a push and must still be understood. Opening from a push
        // overrides the dismissal and replaces the card of visit 6.
        push["visit_id"] = "5";
        kAwait(bell().openFromPush(push));
        QCOMPARE(bell().shown()->visitId, 5);

        // The push now names a visit that is no longer listed, so the user gets a message instead
        // of a card.
        m_list = list({visit(6)});
        kAwait(bell().openFromPush(push));
        QCOMPARE(snack(), QStringLiteral("This call has ended."));
    }

    void escapeDismisses()
    {
        ring();
        // The key goes to the focused widget, as a real key press would. The card is used when
        // nothing has the focus.
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : card(), Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return !bell().shown(); }));
        QCOMPARE(bell().dismissed(), QList<qint64>{5});
    }

    void oldestDismissalIsForgottenAfter64()
    {
        QList<QByteArray> visits;
        for (int id = 1; id <= 65; ++id)
            visits << visit(id);
        m_list = list(visits);
        bell().start();
        for (int id = 1; id <= 65; ++id) {
            // Naming the visit fixes which of the 65 opens in this round; close(true) then records
            // it as dismissed.
            kAwait(bell().check(id, true));
            QCOMPARE(bell().shown()->visitId, id);
            bell().close(true);
        }
        // The 65th dismissal pushes out the first, so 64 remain and begin with visit 2. A plain
        // check then shows visit 1, the only one no longer remembered.
        QCOMPARE(bell().dismissed().size(), KDoorbell::kMaxDismissed);
        QCOMPARE(bell().dismissed().constFirst(), 2);
        kAwait(bell().check());
        QCOMPARE(bell().shown()->visitId, 1);
    }

    void answerOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("stays");
        QTest::newRow("screen") << 200 << QByteArray(R"({"mode":"screen"})")
                                << "Answered. Please go to reception." << false;
        QTest::newRow("handled") << 409 << QByteArray(R"({"error":"already_handled"})")
                                 << "Someone else already answered." << false;
        QTest::newRow("expired") << 409 << QByteArray(R"({"error":"expired"})")
                                 << "This call has ended." << false;
        // Only this row keeps the card: the call may still be open, so the user can try again. The
        // two 409 replies mean that it is over.
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"boom"})")
                                      << "Could not answer. Please try again." << true;
    }
    void answerOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, stays);
        m_answer = KScript::json(status, body);
        ring();
        QTest::mouseClick(m_window->findChild<QPushButton *>("doorbell-answer"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return snack() == message; }));
        // The clock has not moved since ring(), so no timed poll follows, and the last request on
        // this path is the POST.
        const KLocalHttpRequest post = *m_server->lastTo(kPath);
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(kjson::parse(post.body)->as_object(),
                 kjson::parse(R"({"action":"answer","visit_id":5})")->as_object());
        QCOMPARE(bool(card()), stays);
        QVERIFY(!bell().answering());
        // A visit that was answered or has ended joins the dismissed ones, so a later check does
        // not ring for it again.
        QCOMPARE(bell().dismissed().contains(5), !stays);
        if (stays)
            QVERIFY(m_window->findChild<QPushButton *>("doorbell-answer")->isEnabled());
    }

    void callPages_data()
    {
        QTest::addColumn<QByteArray>("callUrl");
        QTest::addColumn<QByteArray>("ticketUrl");
        QTest::addColumn<QString>("sentTo");
        QTest::addColumn<QString>("opened");
        // `sentTo` is the page a browser ticket is asked for, and `opened` is the address that
        // reaches the system browser. Here the ticket's address is used as given.
        QTest::newRow("own page")
            << QByteArray("/reception/call?x=1")
            << QByteArray("https://core.brisel.test/api/mobile/v1/browser_enter.php?t=ok")
            << "/reception/call?x=1"
            << "https://core.brisel.test/api/mobile/v1/browser_enter.php?t=ok";
        // A ticket address on another host is not opened; the call page itself is opened instead.
        QTest::newRow("foreign ticket")
            << QByteArray("/reception/call?x=1")
            << QByteArray("https://elsewhere.example/api/mobile/v1/browser_enter.php?t=ok")
            << "/reception/call?x=1"
            << "https://core.brisel.test/reception/call?x=1";
        // An empty `t` makes the ticket unusable, and again the call page is opened directly.
        QTest::newRow("ticket without t")
            << QByteArray("/reception/call")
            << QByteArray("https://core.brisel.test/api/mobile/v1/browser_enter?t=")
            << "/reception/call"
            << "https://core.brisel.test/reception/call";
        // A call page on another host yields neither a ticket request nor an opened address,
        // though the card still closes.
        QTest::newRow("foreign page")
            << QByteArray("https://elsewhere.example/c") << QByteArray() << ""
            << "";
    }
    void callPages()
    {
        QFETCH(QByteArray, callUrl);
        QFETCH(QByteArray, ticketUrl);
        QFETCH(QString, sentTo);
        QFETCH(QString, opened);
        m_answer = KScript::json(200, R"({"mode":"call"})");
        m_list = list({visit(5, ",\"answer_mode\":\"call\",\"call_url\":\"" + callUrl + "\"")});
        m_server->on("POST", kTicketPath, KScript::json(200, "{\"url\":\"" + ticketUrl + "\"}"));
        ring();
        QCOMPARE(m_window->findChild<QPushButton *>("doorbell-answer")->text(),
                 QStringLiteral("Answer reception"));
        kAwait(bell().answer(*bell().shown()));
        QVERIFY(kWaitFor([&] { return !card(); }));
        if (sentTo.isEmpty()) {
            // Lets pending work finish before checking that nothing was sent or opened.
            QVERIFY(kSettle());
            QVERIFY(m_server->requestsTo(kTicketPath).isEmpty());
            QVERIFY(m_opened.urls.isEmpty());
            return;
        }
        const KLocalHttpRequest ticket = *m_server->lastTo(kTicketPath);
        QVERIFY(ticket.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(kSampleFormField(ticket, "to"), sentTo);
        QCOMPARE(m_opened.urls, QStringList{opened});
    }

    void sampleServerRingsOnceAndAnswersOnce()
    {
        KSampleServer sample(kSampleDataDir());
        QVERIFY(sample.listen(0));
        // Points the host at the sample server, so this test's list, photo, sounds and answer do
        // not come from the fixture's scripts.
        KHttpTransport::instance().setDevHosts(QStringLiteral("core.brisel.test=") +
                                               sample.origin());
        kjson::Object user;
        user["id"] = 1;
        kAwait(KSession::instance().signIn(QString::fromLatin1(kSampleDemoToken), user));
        ring();
        QCOMPARE(text("doorbell-target"), QStringLiteral("Ana"));
        QCOMPARE(text("doorbell-reason"), QStringLiteral("Delivery"));
        QVERIFY(kWaitFor([&] { return m_window->findChild<KDoorbellPhoto *>()->hasPicture(); }));
        QVERIFY(kWaitFor([&] { return m_played.size() == 2; }));
        QVERIFY(m_played.constFirst().startsWith("RIFF"));
        kAwait(bell().answer(*bell().shown()));
        QCOMPARE(snack(), QStringLiteral("Answered. Please go to reception."));
        // The sample server no longer offers the answered visit, so asking for it by id ends in
        // the message and not in a second card.
        kAwait(bell().check(5, true));
        QCOMPARE(snack(), QStringLiteral("This call has ended."));
        // Maps the host to the fixture's server again while `sample` still exists.
        m_server->mapHosts({"core.brisel.test"});
    }

private:
    // Completes without suspending, so the bell gets the player's result at once and no timing
    // enters the sound tests.
    static QCoro::Task<bool> answerNow(bool ok) { co_return ok; }
};

QTEST_MAIN(TestDoorbell)
#include "tst_doorbell.moc"
