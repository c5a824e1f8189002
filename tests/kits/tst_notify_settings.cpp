/*
 * Drives the notification settings page end to end against a local HTTP server and checks both the
 * requests it sends and the switches it shows. Page tests script the answers for one path, open
 * the page, and wait until a switch can be found by its object name, because the cards are built
 * after the document arrives. Some tests hold an exchange back and answer it later, which fixes
 * the order in which saves finish or lets the page close first. Services, session and server are
 * set up afresh around every test, so the scripts of one do not reach the next.
 */
#include "handlers/auth.h"
#include "loopback_server.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "core/session.h"
#include "kits/notify/account_notify_backend.h"
#include "kits/notify/notification_settings_screen.h"
#include "kits/notify/notify.h"
#include "nav/screen_registry.h"
#include "shell/services.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Loading and saving share this path and differ in the method: GET reads the document, POST sends
// changes and is answered with the whole document again.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/notify_prefs.php");

// Builds the server's answer with three categories in a fixed order: approvals, attendance,
// security. Tests read them by position, so 1 is attendance and 2 is security. The two arguments
// set the switches the tests flip; security is locked with both channels on.
QByteArray document(bool approvalsPush = true, bool attendanceEmail = false)
{
    return QByteArray(
               R"({"title":"Notificações","intro":"Escolha como quer ser avisado.",)"
               R"("labels":{"push":"Push","email":"E-mail"},"categories":[)"
               R"({"key":"approvals","label":"Aprovações","description":"Pedidos.","push":)") +
           (approvalsPush ? "true" : "false") +
           R"(,"email":true},{"key":"attendance","label":"Ponto","push":true,"email":)" +
           (attendanceEmail ? "true" : "false") +
           R"(},{"key":"security","label":"Segurança","locked":true,)"
           R"("locked_reason":"Obrigatório.","push":true,"email":true}]})";
}

// Builds the exact bytes of a save request. The test compares the body as bytes, so key order and
// the absence of spaces matter. For approvals, push, false and en it gives
// {"changes":{"approvals":{"push":false}},"lang":"en"}.
QByteArray changeOf(const QByteArray &key, const QByteArray &channel, bool value,
                    const QByteArray &lang)
{
    return R"({"changes":{")" + key + R"(":{")" + channel + R"(":)" + (value ? "true" : "false") +
           R"(}},"lang":")" + lang + R"("})";
}

/// The account backend, counting the documents it handed out.
class CountingBackend final : public VelmarPushBackend {
public:
    // Goes up after the inner call has delivered a document; a load that throws leaves it as it
    // was.
    int answers = 0;
    QCoro::Task<boost::json::object> prefs() override
    {
        boost::json::object document = co_await m_inner.prefs();
        ++answers;
        co_return document;
    }
    // Passes the inner task straight through, so saves are not counted.
    QCoro::Task<boost::json::object> savePrefs(boost::json::object changes, QString lang) override
    {
        return m_inner.savePrefs(std::move(changes), std::move(lang));
    }

private:
    BriselAccountNotifyBackend m_inner;
};

} // namespace

class TestNotifySettings : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    // Declared after the services, so it is destroyed before them even if cleanup() has not run.
    std::unique_ptr<KLoopbackServer> m_server;

    /// The page as the shell opens it: by its class name.
    static VelmarNotificationSettingsScreen *open(const QString &lang)
    {
        // An empty language leaves the key out altogether, and the page then takes the language of
        // the session.
        kjson::Object values;
        if (!lang.isEmpty())
            values["lang"] = kjson::jstr(lang);
        // Gives null when the name is not registered or yields another type. The caller owns the
        // page, which is why the tests put it in a unique_ptr.
        auto *screen = qobject_cast<VelmarNotificationSettingsScreen *>(
            KScreenRegistry::make(QStringLiteral("VelmarNotificationSettingsScreen"), values));
        if (!screen)
            return nullptr;
        screen->resize(480, 900);
        // The page has to be shown, since several tests check isVisible(), which is false for
        // children of a hidden window.
        screen->show();
        return screen;
    }
    // Finds a switch by name, for example velmar_push_approvals_push. It returns null until the
    // cards exist, which the tests use as the sign that loading is done. An answer to a save
    // rebuilds the cards, so look the switch up again each time instead of keeping the pointer.
    static QCheckBox *box(QWidget *screen, const QString &key, const QString &channel)
    {
        return screen->findChild<QCheckBox *>(
            QStringLiteral("velmar_push_%1_%2").arg(key, channel));
    }
    // A missing label and an empty one both give an empty string.
    static QString deviceStatus(QWidget *screen)
    {
        auto *label = screen->findChild<QLabel *>(QStringLiteral("velmar_push_device_status"));
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        // Drops the host mapping that the sample server test leaves behind; without this a later
        // test could be sent to a server that is gone.
        KHttpTransport::instance().setDevHosts({});
        // The token comes back in the tests as "Bearer T".
        KSession::instance().applyEphemeral(QStringLiteral("T"), {}, QStringLiteral("en"));
        m_server = std::make_unique<KLoopbackServer>();
        // The page keeps asking for its usual host name, and the mapping brings those requests to
        // the loopback server.
        m_server->mapHosts({QStringLiteral("core.brisel.test")});
    }

    void cleanup()
    {
        // Undoes init() in reverse order, the server before the services.
        m_server.reset();
        m_root.reset();
    }

    // The rows cover the rules of the lookup: old or alternative codes are mapped (jp to ja, tl to
    // fil), case and region are ignored, and a language without texts of its own, here es, falls
    // back to en.
    void textsOf_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("jp") << "jp"
                            << "ja";
        QTest::newRow("JA-JP") << "JA-JP"
                               << "ja";
        QTest::newRow("tl") << "tl"
                            << "fil";
        QTest::newRow("fil-PH") << "fil-PH"
                                << "fil";
        QTest::newRow("pt-BR") << "pt-BR"
                               << "pt";
        QTest::newRow("es") << "es"
                            << "en";
    }

    void textsOf()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(VelmarPushTexts::of(code).code(), expected);
    }

    void showsTheDocument()
    {
        m_server->on("GET", kPath, KScript::json(200, document()));
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QStringLiteral("en")));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "approvals", "push") != nullptr; }));
        const auto request = m_server->lastTo(kPath);
        QCOMPARE(request->header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(request->host(), QStringLiteral("core.brisel.test"));

        // Where push is not available the page says so and offers no button to enable it, while
        // the switches of the account still work.
        QCOMPARE(deviceStatus(screen.get()),
                 QStringLiteral(
                     "Push is not available on this device right now. Email notices continue."));
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("velmar_push_enable")));
        // The title comes from the document, so it is Portuguese although the page was opened in
        // English.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("velmar_push_title"))->text(),
                 QStringLiteral("Notificações"));
        QVERIFY(box(screen.get(), "approvals", "push")->isChecked());
        QVERIFY(!box(screen.get(), "attendance", "email")->isChecked());
        // Attendance and security both have push on; what disables the second is its lock, not its
        // value.
        QVERIFY(box(screen.get(), "attendance", "push")->isEnabled());
        QVERIFY(!box(screen.get(), "security", "push")->isEnabled());
        QVERIFY(!box(screen.get(), "security", "email")->isEnabled());
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("velmar_push_lock_security")));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("velmar_push_lock_approvals")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("velmar_push_reason_security"))->text(),
                 QStringLiteral("Obrigatório."));
    }

    // Feeds a document with nearly everything left out. The numeric key 7 is read as "7", the bare
    // string "x" does not keep the category after it from being shown, and missing title and
    // channel names come from the page's own Portuguese texts. An empty reason or a missing intro
    // creates no label at all.
    void sparseDocument()
    {
        m_server->on(
            "GET", kPath,
            KScript::json(
                200,
                R"({"categories":[{"key":7,"push":true},"x",{"key":"b","locked":true,"locked_reason":""}]})"));
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QStringLiteral("pt")));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "7", "push") != nullptr; }));
        QCOMPARE(box(screen.get(), "7", "push")->text(), QStringLiteral("Push"));
        QCOMPARE(box(screen.get(), "7", "email")->text(), QStringLiteral("E-mail"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("velmar_push_title"))->text(),
                 QStringLiteral("Notificações"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("velmar_push_lock_b")));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("velmar_push_reason_b")));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("velmar_push_intro")));
        // Hidden labels are left out, so the check below is about what the user can read.
        const QStringList titles = [&] {
            QStringList out;
            for (auto *label : screen->findChildren<QLabel *>())
                if (label->isVisible())
                    out << label->text();
            return out;
        }();
        // A category without a label shows its key instead.
        QVERIFY(titles.contains(QStringLiteral("7")));
    }

    // The language sent is not always the one shown: tl displays the fil texts but is saved as en,
    // and jp is sent in its mapped form ja.
    void savesAFlip_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("sentLang");
        QTest::newRow("en") << "en" << QByteArray("en");
        QTest::newRow("Tagalog saves as en") << "tl" << QByteArray("en");
        QTest::newRow("jp") << "jp" << QByteArray("ja");
    }

    void savesAFlip()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, sentLang);
        m_server->on("GET", kPath, KScript::json(200, document()));
        // The server's answer wins: it also turned on e-mail of attendance.
        m_server->on("POST", kPath, KScript::json(200, document(false, true)));
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(lang));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "approvals", "push") != nullptr; }));
        box(screen.get(), "approvals", "push")->click();
        // Two requests in all: the GET that loaded the page and the POST of the flip.
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kPath).size() == 2; }));
        QCOMPARE(m_server->lastTo(kPath)->method, QByteArray("POST"));
        QCOMPARE(m_server->lastTo(kPath)->body, changeOf("approvals", "push", false, sentLang));
        // Waits on attendance because the click did not touch it, so it can turn on through the
        // answer alone. The approvals switch is already off from the click and would prove nothing
        // about the answer.
        QVERIFY(kWaitFor([&] { return box(screen.get(), "attendance", "email")->isChecked(); }));
        QVERIFY(!box(screen.get(), "approvals", "push")->isChecked());
    }

    void failedSavePutsBackOnlyItsSwitch()
    {
        m_server->on("GET", kPath, KScript::json(200, document()));
        // Keeping the exchange here leaves the first save unanswered until the test decides.
        std::shared_ptr<KLocalHttpExchange> first;
        int posts = 0;
        m_server->onRaw("POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (++posts == 1)
                first = std::move(exchange); // held, fails later
            else
                exchange->respondJson(200, document(false, true));
        });
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QStringLiteral("en")));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "approvals", "push") != nullptr; }));

        box(screen.get(), "attendance", "push")->click(); // fails
        QVERIFY(kWaitFor([&] { return first != nullptr; }));
        // The switch shows the new value at once, before the server has answered.
        QVERIFY(!box(screen.get(), "attendance", "push")->isChecked());
        box(screen.get(), "approvals", "push")->click(); // succeeds
        // Waits for the second save to be fully applied, so that the failure below arrives after a
        // newer success.
        QVERIFY(kWaitFor([&] {
            return !box(screen.get(), "approvals", "push")->isChecked() &&
                   box(screen.get(), "attendance", "email")->isChecked();
        }));
        // The failure concerns the attendance push switch, which goes from off back to on.
        // Approvals push was saved by the other request and has to stay off; restoring a copy of
        // the whole document from before the first click would turn it on again.
        first->respondJson(500, R"({"error":"boom"})");

        QVERIFY(kWaitFor([&] {
            KSnackBar *snack = KSnackBar::current(screen.get());
            return snack && snack->tone() == KSnackTone::Failure &&
                   snack->text() == QStringLiteral("Could not save. Please try again.");
        }));
        QVERIFY(box(screen.get(), "attendance", "push")->isChecked());
        QVERIFY(!box(screen.get(), "approvals", "push")->isChecked());
    }

    void lateAnswerOfAnEarlierFlipKeepsTheLaterOne()
    {
        m_server->on("GET", kPath, KScript::json(200, document()));
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        // Each save is kept open in order of arrival, so held[0] belongs to approvals and held[1]
        // to attendance.
        m_server->onRaw("POST", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QStringLiteral("en")));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "approvals", "push") != nullptr; }));

        box(screen.get(), "approvals", "push")->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        box(screen.get(), "attendance", "email")->click();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));

        // The server saved both; the answer to the second flip comes first, then the first
        // flip's answer, which was written before the second flip was saved.
        QPointer<QWidget> cards = screen->findChild<QWidget *>(QStringLiteral("velmar_push_cards"));
        held[1]->respondJson(200, document(false, true));
        // Applying an answer deletes the old cards, and the QPointer turns null when that happens.
        // This is the sign that the answer was processed, even if no switch changes its value.
        QVERIFY(kWaitFor([&] { return cards.isNull(); }));
        // The pointer has to be set to the new cards, or the next wait would succeed at once.
        cards = screen->findChild<QWidget *>(QStringLiteral("velmar_push_cards"));
        // This older answer still says e-mail of attendance is off. Taking it over whole would
        // undo the second flip.
        held[0]->respondJson(200, document(false, false));
        QVERIFY(kWaitFor([&] { return cards.isNull(); }));

        QVERIFY(!box(screen.get(), "approvals", "push")->isChecked());
        QVERIFY(box(screen.get(), "attendance", "email")->isChecked());
        // The stored document has to agree with the switches; index 1 is attendance.
        const kjson::Array *categories = kjson::arr(kjson::at(screen->document(), "categories"));
        QVERIFY(kjson::isTrue(kjson::at(categories->at(1), "email")));
    }

    void failedLoadOffersRetry()
    {
        m_server->on("GET", kPath, KScript::json(500, R"({"error":"boom"})"));
        // Scripts for the same route are used in turn: the first load gets the 500, the retry gets
        // the document.
        m_server->on("GET", kPath, KScript::json(200, document()));
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QStringLiteral("en")));
        QPointer<QAbstractButton> retry;
        QVERIFY(kWaitFor([&] {
            // Looked up on every round, as the button may not exist yet or may be there but
            // hidden.
            retry = screen->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
            return retry && retry->isVisible();
        }));
        QCOMPARE(retry->text(), QStringLiteral("Try again"));
        bool message = false;
        for (auto *label : screen->findChildren<QLabel *>())
            message |=
                label->isVisible() &&
                label->text() ==
                    QStringLiteral("Could not load your preferences. Check your connection.");
        QVERIFY(message);
        retry->click();
        QVERIFY(kWaitFor([&] {
            return box(screen.get(), "approvals", "push") != nullptr &&
                   box(screen.get(), "approvals", "push")->isVisible();
        }));
    }

    void reloadReadsAgainAndAFailedOneShowsThePane()
    {
        int gets = 0;
        // Answers by count: load 1 has approvals push on, load 2 fails with 503, and load 3 has it
        // off, because gets == 1 is then false. The changed switch tells the third document from
        // the first.
        m_server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            ++gets;
            if (gets == 2)
                exchange->respondJson(503, R"({"error":"busy"})");
            else
                exchange->respondJson(200, document(gets == 1));
        });
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QStringLiteral("en")));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "approvals", "push") != nullptr; }));
        QVERIFY(box(screen.get(), "approvals", "push")->isChecked());

        // F5 reads the page again; its failure hides the cards behind the pane.
        QTest::keyClick(screen.get(), Qt::Key_F5);
        QPointer<QAbstractButton> retry;
        QVERIFY(kWaitFor([&] {
            retry = screen->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
            return retry && retry->isVisible();
        }));
        QCOMPARE(gets, 2);
        auto *message = screen->findChild<QLabel *>(QStringLiteral("error_message"));
        QCOMPARE(message->text(),
                 QStringLiteral("Could not load your preferences. Check your connection."));

        // Ctrl+R from the retry's place: the newer document replaces the shown one.
        QTest::keyClick(screen.get(), Qt::Key_R, Qt::ControlModifier);
        // Being visible is part of the condition, since the cards were hidden by the failure, and
        // being unchecked shows that the values are from the third load.
        QVERIFY(kWaitFor([&] {
            QAbstractButton *push = box(screen.get(), "approvals", "push");
            return push && push->isVisible() && !push->isChecked();
        }));
        QCOMPARE(gets, 3);
        // The retry button may have been deleted or just hidden; the QPointer covers both cases.
        QVERIFY(!retry || !retry->isVisible());
    }

    void sampleServerKeepsTheChangesButNotOfLockedCategories()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system choose a free port, so the origin can be asked for after this
        // call and not before.
        QVERIFY(sample.listen(0));
        // Replaces the mapping made in init(), so that the same host name now leads to the sample
        // server.
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + sample.origin());
        // The sample server gets its own demo token in place of "T". The language pt set here is
        // what the page picks up below, as it is opened without one.
        KSession::instance().applyEphemeral(QString::fromLatin1(kSampleDemoToken), {},
                                            QStringLiteral("pt"));
        std::unique_ptr<VelmarNotificationSettingsScreen> screen(open(QString()));
        QVERIFY(screen);
        QCOMPARE(screen->texts().code(), QStringLiteral("pt"));
        QVERIFY(kWaitFor([&] { return box(screen.get(), "approvals", "push") != nullptr; }));
        QVERIFY(box(screen.get(), "approvals", "push")->isChecked());
        QVERIFY(!box(screen.get(), "security", "push")->isEnabled());

        // The switch of a locked category is refused; the others are kept for later loads.
        BriselAccountNotifyBackend backend;
        for (const char *key : {"security", "approvals"}) {
            boost::json::object changes;
            changes[key] = boost::json::object{{"push", false}};
            kAwait(backend.savePrefs(std::move(changes), QStringLiteral("pt")));
        }
        // A fresh read shows what the server kept, not what the save calls returned.
        const boost::json::object again = kAwait(backend.prefs());
        const kjson::Array &categories = *kjson::arr(kjson::at(again, "categories"));
        // The keys are checked before the values, so a changed order of categories fails here and
        // not as a wrong value.
        QCOMPARE(kjson::str(categories.at(0), "key"), QStringLiteral("approvals"));
        QVERIFY(!kjson::isTrue(kjson::at(categories.at(0), "push")));
        QCOMPARE(kjson::str(categories.at(2), "key"), QStringLiteral("security"));
        QVERIFY(kjson::isTrue(kjson::at(categories.at(2), "push")));
    }

    void closingWhileLoadingDropsTheAnswer()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", kPath,
                        [&](std::shared_ptr<KLocalHttpExchange> e) { held = std::move(e); });
        // Shared between test and page, so the counter can still be read after the page is
        // deleted.
        auto backend = std::make_shared<CountingBackend>();
        auto *screen = new VelmarNotificationSettingsScreen(backend, QStringLiteral("en"));
        screen->show();
        // The request has to be under way before the page goes, otherwise there would be no late
        // answer to drop.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        delete screen;
        held->respondJson(200, document());
        // The answer reached the page's coroutine and the loop drained: nothing was built.
        QVERIFY(kWaitFor([&] { return backend->answers == 1; }));
        // Deferred deletions are sent explicitly, as processEvents() alone does not run them here.
        // Widgets waiting to be deleted are then gone before the search below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Searches all widgets of the application, because the page that would have held the cards
        // no longer exists.
        for (QWidget *widget : QApplication::allWidgets())
            QVERIFY(widget->objectName() != QStringLiteral("velmar_push_cards"));
    }
};

QTEST_MAIN(TestNotifySettings)
#include "tst_notify_settings.moc"
