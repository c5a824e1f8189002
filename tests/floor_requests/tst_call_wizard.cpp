/*
 * Drives the four-step help-call wizard in a test window against a local server, through its
 * public methods as well as through clicks and keys. serve() sets up the window and handlers that
 * look at the members on each request, so a test can change answers, statuses and delays while it
 * runs. Options (texts, reasons, token) and catalogs (callers, places, targets) arrive separately,
 * which is why the tests wait both for ready() and for a text. walkToReview() takes the shared
 * path to the last step, from which the sending tests start. Tests of the close timer put a manual
 * clock in place before opening the wizard.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "core/prefs.h"
#include "dadi/dadi.h"
#include "screens/floor_requests/call_caches.h"
#include "screens/floor_requests/call_wizard.h"
#include "ui/runtime/overlay_host.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace area::floor_requests;
using namespace std::chrono_literals;

namespace {

const QString kCallTestPath = QStringLiteral("/api/mobile/v1/call.php");

// The texts differ from the built-in ones on purpose, so a test can tell where a word came from.
// Several are looked up for outcomes too: "sending" for a cooldown, "choose_place" for an invalid
// source and "error" when the server says nothing.
const QByteArray kCallTestOptions = R"({"ok":true,"csrf":"c1","widget":{"strings":{
"title":"Call for help","loading":"Loading…","load_error":"Could not load.","next":"Next",
"back":"Back","confirm":"Call now","sending":"Wait, sending…","error":"Send failed",
"choose_place":"Choose a place","sent_to":"Sent to {name}","cancel":"Close","retry":"Again",
"zones":"zones","pending":"To choose","caller":"Caller","location":"Place",
"called_to":"Calling","reason_label":"Reason"},
"messageTags":[{"key":"urgent","label":"Urgent","icon":"fa-bolt"},
{"key":"equipment","label":"Equipment"}],"sourcePath":"/dadi.php","loggedUserId":42}})";

// extraRequester is pasted in after the third requester and must start with a comma, as in
// ,{"id":91,"name":"From A"}; it then becomes the last of the list, which is how a test recognises
// the catalog. defaultSource is put between quotes, so leaving it out sends an empty key. The zone
// z-90 names a place that is not among the sources, and the catalog's own "csrf" must never be the
// one posted.
QByteArray callTestCatalog(const QByteArray &extraRequester = {},
                           const QByteArray &defaultSource = "")
{
    return R"({"ok":true,"csrf":"secret-in-catalog","requesters":[
{"id":42,"name":"Ana Lima","department_name":"Production","photo_url":"/uploads/people/1.jpg"},
{"id":17,"name":"Kenji Tanaka","name_romaji":"Tanaka Kenji","department_name":"Welding"},
{"id":21,"name":"Rafael Souza","department_name":"Logistics"})" +
           extraRequester + R"(],
"default_requester_id":42,
"sources":[{"key":"p-a","kind":"place","label":"Hall A","color":"#2563eb"},
{"key":"z-12","kind":"zone","label":"Laser","place_key":"p-a","place_label":"Hall A"},
{"key":"z-13","kind":"zone","label":"Bending","place_key":"p-a","place_label":"Hall A"},
{"key":"z-90","kind":"zone","label":"Dock 3","place_key":"p-ship"},
{"key":"custom","kind":"custom","label":"Another place"},
{"key":"screen","label":"This screen"}],
"suggested":[{"key":"z-12","reason":"Last call"}],
"default_source_key":")" +
           defaultSource +
           R"(",
"targets":{"boss":{"id":3,"name":"Carla Mendes"},"departments":[{"id":5,"name":"Maintenance"}],
"people":[{"id":7,"name":"Ana Lima","department_name":"Production"}]}})";
}

} // namespace

/// The help-call wizard against a loopback server: its first requests, the cache of options and
/// catalogs on a second opening, the caller switch that drops a late catalog, validation, the
/// call's form body and its outcomes, the close timer, and the layout classes.
class TestCallWizard : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_options;
    int m_optionsStatus = 200;
    int m_optionsDelay = 0;
    // Keyed by the requester id as it stands in the query. A first opening asks with "0", so a
    // catalog for that moment goes under "0" and not under "42".
    QHash<QString, QByteArray> m_catalogs;
    QHash<QString, int> m_catalogDelays;
    int m_catalogStatus = 200;
    KScript m_create = KScript::json(200, R"({"ok":true,"id":101})");

    void serve(QSize size = QSize(1000, 800))
    {
        // Dropped before the new one is built: assigning alone would create the second environment
        // while the first still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_options = kCallTestOptions;
        m_optionsStatus = 200;
        m_optionsDelay = 0;
        m_catalogs.clear();
        m_catalogDelays.clear();
        m_catalogStatus = 200;
        m_create = KScript::json(200, R"({"ok":true,"id":101})");
        m_env->server->on("GET", kCallTestPath, [this](const KLocalHttpRequest &request) {
            // The options request carries no action, so a missing action is what separates it from
            // a catalog request.
            if (request.queryValue("action").isNull())
                return KScript::json(m_optionsStatus, m_options).withDelay(m_optionsDelay);
            const QString requester = request.queryValue("requester_user_id");
            // A requester without an entry gets the standard catalog, and further down a delay of
            // 0.
            KScript script =
                KScript::json(m_catalogStatus, m_catalogs.value(requester, callTestCatalog()));
            return script.withDelay(m_catalogDelays.value(requester));
        });
        m_env->server->on("POST", kCallTestPath,
                          [this](const KLocalHttpRequest &) { return m_create; });
    }

    EcaWizard *open()
    {
        // Detached, so that the code below can wait for the wizard while it is open.
        kDetach(showDadiCallWizard(m_env->window.get()), "wizard");
        EcaWizard *wizard = nullptr;
        kWaitFor([&] {
            KOverlayHost *host = KOverlayHost::find(m_env->window.get());
            // Takes the topmost surface, because the newest overlay lies at the end. When the wait
            // runs out the result is null.
            wizard = host && host->count() > 0
                         ? host->surfaceAt(host->count() - 1)->findChild<EcaWizard *>()
                         : nullptr;
            return wizard != nullptr;
        });
        return wizard;
    }

    QList<KLocalHttpRequest> calls(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> found;
        // Options, catalogs and the call share one path, so requests are sorted out by method.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kCallTestPath)) {
            if (request.method == method)
                found.append(request);
        }
        return found;
    }

    /// Walks to the review step with the default caller, zone z-12 and the person 7.
    void walkToReview(EcaWizard *wizard)
    {
        // ready() speaks for the catalog alone; the caption shows that the options have arrived
        // too, and with them the token and the reasons.
        QVERIFY(kWaitFor([&] { return wizard->ready() && wizard->t("next") == "Next"; }));
        wizard->next();
        wizard->chooseSource("z-12");
        wizard->next();
        // The first two texts are what the call posts as target_type and target_kind, followed by
        // the id and the name shown.
        wizard->chooseTarget(EcaTarget{"user", "person", 7, "Ana Lima", {}, {}});
        wizard->next();
        QCOMPARE(wizard->step(), 4);
        QVERIFY(wizard->valid(4));
    }

    static QString shown(QWidget *root, const char *name)
    {
        auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(root) ? label->text() : QStringLiteral("<none>");
    }

private slots:
    void init() { serve(); }
    void cleanup() { m_env.reset(); }

    void firstOpeningAsksOptionsThenCatalogAtOnce()
    {
        // Holding back the options makes the order visible: the catalog request must be out while
        // no caption has been read yet.
        m_optionsDelay = 400;
        EcaWizard *wizard = open();
        QVERIFY(wizard);
        QVERIFY(kWaitFor([&] { return calls("GET").size() == 2; }));
        // The catalog went out before the options answered.
        QVERIFY(wizard->t("title").isEmpty());
        const QList<KLocalHttpRequest> gets = calls("GET");
        QVERIFY(KScreenTestEnv::ownQuery(gets[0]).isEmpty());
        QCOMPARE(gets[1].queryValue("action"), QStringLiteral("catalog"));
        QCOMPARE(gets[1].queryValue("source_path"), QStringLiteral("/dadi.php"));
        // With 0 the choice of caller is left to the server, whose default_requester_id then gives
        // 42 below.
        QCOMPARE(gets[1].queryValue("requester_user_id"), QStringLiteral("0"));
        QVERIFY(kWaitFor([&] { return wizard->ready() && !wizard->t("title").isEmpty(); }));
        QCOMPARE(wizard->requesterId(), 42);
        // The first reason sent is chosen without any action by the user.
        QCOMPARE(wizard->messageTag(), QStringLiteral("urgent"));
    }

    void failingOptionsWithoutTextsShowBuiltInWords()
    {
        // Both answers fail and nothing is cached, so there is no caption to draw on and the
        // wizard must use words of its own.
        m_optionsStatus = 500;
        m_catalogStatus = 500;
        EcaWizard *wizard = open();
        QVERIFY(wizard);
        QVERIFY(kWaitFor([&] { return wizard->loadFailed(); }));
        QVERIFY(kSettle());
        QCOMPARE(wizard->statusText(), QStringLiteral("Erro ao carregar."));
        QVERIFY(wizard->statusError());
        auto *retry = wizard->findChild<QPushButton *>("eca-retry");
        QVERIFY(retry && retry->isVisibleTo(wizard));
        // The served caption "Again" never arrived, so the button shows a sign instead.
        QCOMPARE(retry->text(), QStringLiteral("↻"));
        // Retry asks again from the start.
        m_optionsStatus = 200;
        m_catalogStatus = 200;
        retry->click();
        QVERIFY(kWaitFor([&] { return wizard->ready() && !wizard->loadFailed(); }));
        // A successful retry must also clear the old error text.
        QCOMPARE(wizard->statusText(), QString());
    }

    void secondOpeningShowsTheCacheAndRefreshesQuietly()
    {
        EcaWizard *first = open();
        QVERIFY(kWaitFor([&] { return first->ready() && !first->t("title").isEmpty(); }));
        // Lets the remaining work of the first opening finish, so the second one finds both
        // options and catalog in the cache.
        QVERIFY(kSettle());
        first->close();
        QVERIFY(kWaitFor([&] { return KOverlayHost::find(m_env->window.get())->count() == 0; }));
        // A failing refresh changes nothing.
        m_optionsStatus = 500;
        // Set after the first wizard is gone, so the failures hit the quiet refresh of the second.
        m_catalogStatus = 500;
        EcaWizard *second = open();
        QVERIFY(second);
        // No wait stands between open() and this check: the cached catalog must be usable at once,
        // without a loading state.
        QVERIFY(second->ready());
        QVERIFY(!second->loading());
        QCOMPARE(second->statusText(), QString());
        QCOMPARE(second->t("title"), QStringLiteral("Call for help"));
        QCOMPARE(second->requesterId(), 42);
        // By now the refresh has failed, and the checks that follow show that the cached data and
        // the empty status survive it.
        QVERIFY(kSettle());
        QVERIFY(second->ready());
        QVERIFY(!second->loadFailed());
        QCOMPARE(second->statusText(), QString());
        QCOMPARE(second->requesters().size(), 3);
    }

    void aLaterCallerWinsAndTheTargetIsCleared()
    {
        m_catalogs.insert("17", callTestCatalog(R"(,{"id":91,"name":"From A"})"));
        // Caller 17's answer is held back far longer than that of 21, so the answers arrive in the
        // reverse order of the choices.
        m_catalogDelays.insert("17", 1500);
        m_catalogs.insert("21", callTestCatalog(R"(,{"id":92,"name":"From B"})"));
        EcaWizard *wizard = open();
        QVERIFY(kWaitFor([&] { return wizard->ready() && !wizard->t("title").isEmpty(); }));
        QVERIFY(kSettle());
        wizard->chooseTarget(EcaTarget{"user", "person", 7, "Ana Lima", {}, {}});
        QVERIFY(wizard->target());
        wizard->chooseCaller(17);
        // Targets belong to a caller's catalog, so the choice is cleared at once, before the new
        // catalog arrives.
        QVERIFY(!wizard->target());
        QVERIFY(wizard->loading());
        wizard->chooseCaller(21);
        QVERIFY(kWaitFor([&] { return wizard->ready(); }));
        // The added requester is the last one, so its name tells whose catalog is on show.
        QCOMPARE(wizard->requesters().last().name, QString("From B"));
        // A's answer comes late and is dropped.
        KAnswerCounter answers(kCallTestPath);
        // The counter was made after the answer for 21 had been taken in, so the one answer it
        // waits for is the late one. The limit of 4000 leaves room for the 1500 delay.
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }, 4000));
        // Lets the wizard handle the late answer; without it the next check could pass merely
        // because nothing had been processed yet.
        kDrainEvents();
        QCOMPARE(wizard->requesters().last().name, QString("From B"));
        QCOMPARE(wizard->requesterId(), 21);
    }

    void validationFollowsTheCatalog_data()
    {
        QTest::addColumn<QByteArray>("catalog");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<qint64>("requester");
        QTest::addColumn<QString>("source");
        // Caller 99 is not among the requesters, so no caller is chosen: the id is 0 and the first
        // step stays blocked.
        QTest::newRow("default caller unknown")
            << QByteArray(callTestCatalog().replace("\"default_requester_id\":42",
                                                    "\"default_requester_id\":99"))
            << QString() << qint64(0) << QString();
        // The catalog's default z-13 goes before the remembered z-12.
        QTest::newRow("default place wins")
            << callTestCatalog({}, "z-13") << "z-12" << qint64(42) << "z-13";
        QTest::newRow("remembered place") << callTestCatalog() << "z-12" << qint64(42) << "z-12";
        // A remembered key that the catalog no longer has is ignored instead of being carried into
        // the call.
        QTest::newRow("remembered place unknown")
            << callTestCatalog() << "gone" << qint64(42) << QString();
    }
    void validationFollowsTheCatalog()
    {
        QFETCH(QByteArray, catalog);
        QFETCH(QString, remembered);
        QFETCH(qint64, requester);
        QFETCH(QString, source);
        m_catalogs.insert("0", catalog);
        // An empty column means nothing is remembered, so the preference is not written at all.
        if (!remembered.isEmpty())
            KPrefs::instance().setString(EcaWizard::kLastPlaceKey, remembered);
        EcaWizard *wizard = open();
        QVERIFY(kWaitFor([&] { return wizard->ready() && !wizard->t("next").isEmpty(); }));
        QCOMPARE(wizard->requesterId(), requester);
        QCOMPARE(wizard->sourceKey(), source);
        auto *next = wizard->findChild<QPushButton *>("eca-next");
        QVERIFY(next);
        // The button and valid(1) must agree, since both express the same rule: no step forward
        // without a caller.
        QCOMPARE(next->isEnabled(), requester != 0);
        QCOMPARE(wizard->valid(1), requester != 0);
    }

    void theCallGoesOutAsAFormAndClosesLater()
    {
        // Has to exist before the wizard starts its close timer, so that the time can be moved by
        // hand.
        KManualClock clock;
        EcaWizard *wizard = open();
        walkToReview(wizard);
        QPointer<EcaWizard> guard(wizard);
        wizard->findChild<QPushButton *>("eca-confirm")->click();
        QVERIFY(kWaitFor([&] { return wizard->sent(); }));
        const QList<KLocalHttpRequest> posts = calls("POST");
        QCOMPARE(posts.size(), 1);
        // The token is c1 from the options, not the one in the catalog. source_label stays empty
        // for a listed place, and is filled for a typed one.
        QCOMPARE(posts[0].body,
                 QByteArray("action=create&csrf=c1&source_path=%2Fdadi.php&source_key=z-12&"
                            "source_label=&requester_user_id=42&target_type=user&"
                            "target_kind=person&target_id=7&message_tag=urgent"));
        // The place is remembered once the call has gone through, and serves as the choice on a
        // later opening.
        QCOMPARE(KPrefs::instance().getString(EcaWizard::kLastPlaceKey).value_or(QString()),
                 QStringLiteral("z-12"));
        kDrainEvents();
        // "Sent to {name}" filled with the chosen target's name.
        QCOMPARE(shown(wizard, "eca-sent-title"), QStringLiteral("Sent to Ana Lima"));
        QVERIFY(!wizard->findChild<QWidget *>("eca-actions"));
        // The timer is due at 2200 ms: at 2199 the wizard must still be there, and one more
        // millisecond closes it.
        clock.advance(2199ms);
        kDrainEvents();
        QVERIFY(guard);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return !guard; }));
    }

    void closingBeforeTheTimerStopsIt()
    {
        KManualClock clock;
        EcaWizard *wizard = open();
        walkToReview(wizard);
        wizard->send();
        QVERIFY(kWaitFor([&] { return wizard->sent(); }));
        QVERIFY(wizard->closing());
        QPointer<EcaWizard> guard(wizard);
        // Closing by hand while the timer is still running must end it as well.
        wizard->close();
        QVERIFY(kWaitFor([&] { return !guard; }));
        // Counted once the wizard is gone, so no timer is left that could fire for a destroyed
        // widget.
        QCOMPARE(clock.activeTimers(), 0);
    }

    void aTypedPlaceGoesTrimmedAndIsNotRemembered()
    {
        // Gives the preference a known value, so the last check can show that the typed place did
        // not overwrite it.
        KPrefs::instance().setString(EcaWizard::kLastPlaceKey, "z-13");
        EcaWizard *wizard = open();
        QVERIFY(kWaitFor([&] { return wizard->ready() && !wizard->t("next").isEmpty(); }));
        wizard->next();
        wizard->chooseSource("custom");
        // Blanks alone are no place: the text is judged after trimming.
        wizard->customPlace()->setText("   ");
        QVERIFY(!wizard->valid(2));
        wizard->customPlace()->setText("  Doca 3 ");
        QVERIFY(wizard->valid(2));
        wizard->next();
        wizard->chooseTarget(EcaTarget{"department", "department", 5, "Maintenance", {}, {}});
        wizard->next();
        wizard->send();
        QVERIFY(kWaitFor([&] { return wizard->sent(); }));
        const QByteArray body = calls("POST").value(0).body;
        // The blanks around the text are gone and the inner one is written as a plus. On a failure
        // the whole body is printed.
        QVERIFY2(body.contains("&source_key=custom&source_label=Doca+3&"), body.constData());
        QVERIFY(body.contains("&target_type=department&target_kind=department&target_id=5&"));
        // Sending stores listed places; "custom" would mean nothing next time without its text.
        QCOMPARE(KPrefs::instance().getString(EcaWizard::kLastPlaceKey).value_or(QString()),
                 QStringLiteral("z-13"));
    }

    void aRefusedCallKeepsTheChoices_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // An error code the wizard knows is turned into a served caption, here "sending", instead
        // of being shown raw.
        QTest::newRow("cooldown") << 200 << QByteArray("application/json")
                                  << QByteArray(R"({"ok":false,"error":"cooldown"})")
                                  << "Wait, sending…";
        QTest::newRow("invalid source")
            << 200 << QByteArray("application/json")
            << QByteArray(R"({"ok":false,"error":"invalid_source"})") << "Choose a place";
        // Text in "message" reaches the user as it stands, even with a status of 422.
        QTest::newRow("own words")
            << 422 << QByteArray("application/json")
            << QByteArray(R"({"ok":false,"message":"Line stopped"})") << "Line stopped";
        QTest::newRow("nothing said") << 200 << QByteArray("application/json")
                                      << QByteArray(R"({"ok":false})") << "Send failed";
        // An answer that is no JSON gives a word that is not among the served captions, unlike the
        // rows that end in "Send failed".
        QTest::newRow("html") << 200 << QByteArray("text/html") << QByteArray("<html>oops</html>")
                              << "erro";
        QTest::newRow("server error")
            << 500 << QByteArray("application/json") << QByteArray("{}") << "Send failed";
    }
    void aRefusedCallKeepsTheChoices()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        m_create = KScript::raw(status, contentType, body);
        EcaWizard *wizard = open();
        walkToReview(wizard);
        wizard->send();
        // Waits for both, since the status text is empty before the answer and the sending flag
        // drops only with it.
        QVERIFY(kWaitFor([&] { return !wizard->sending() && !wizard->statusText().isEmpty(); }));
        QCOMPARE(wizard->statusText(), expected);
        QVERIFY(wizard->statusError());
        QVERIFY(!wizard->sent());
        QCOMPARE(wizard->step(), 4);
        QCOMPARE(wizard->sourceKey(), QStringLiteral("z-12"));
        // The choices are kept so that the same call can be tried again straight away from the
        // review step.
        QVERIFY(wizard->findChild<QPushButton *>("eca-confirm")->isEnabled());
    }

    void whileSendingNothingElseActs()
    {
        // The delay keeps the wizard in its sending state while the actions below are tried.
        m_create = KScript::json(200, R"({"ok":true})").withDelay(800);
        EcaWizard *wizard = open();
        walkToReview(wizard);
        wizard->send();
        QVERIFY(wizard->sending());
        QPointer<EcaWizard> guard(wizard);
        // From here on each way to leave or to change a choice is tried once: close, back, reason,
        // place, the Escape key and a click beside the surface.
        wizard->close();
        wizard->back();
        wizard->chooseReason("equipment");
        wizard->chooseSource("z-13");
        QTest::keyClick(wizard, Qt::Key_Escape);
        // The scrim takes the click outside the surface.
        QWidget *scrim = KOverlayHost::find(m_env->window.get())->surfaceAt(0)->parentWidget();
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(2, 2));
        kDrainEvents();
        // The events have been processed, so a close that was merely put off would have destroyed
        // the wizard by now.
        QVERIFY(guard);
        QCOMPARE(wizard->step(), 4);
        QCOMPARE(wizard->messageTag(), QStringLiteral("urgent"));
        QCOMPARE(wizard->sourceKey(), QStringLiteral("z-12"));
        QVERIFY(!wizard->findChild<QPushButton *>("eca-close")->isEnabled());
        QVERIFY(kWaitFor([&] { return wizard->sent(); }));
        // The call still goes through, and exactly once.
        QCOMPARE(calls("POST").size(), 1);
    }

    void layoutClassesFollowTheWindow()
    {
        EcaWizard *wide = open();
        QVERIFY(kWaitFor([&] { return wide->ready() && !wide->t("next").isEmpty(); }));
        // At 1000 by 800 the wizard is a dialog with its side rail and counter, in the dense form.
        QVERIFY(!wide->layoutClass().noRail);
        QVERIFY(wide->layoutClass().dense);
        QVERIFY(wide->findChild<QWidget *>("eca-rail"));
        QVERIFY(wide->findChild<QWidget *>("eca-counter"));
        QCOMPARE(KOverlayHost::find(m_env->window.get())->kindAt(0), KOverlayKind::Dialog);
        // Destroys the first window and its wizard; the pointer named wide must not be used after
        // this.
        m_env.reset();

        serve(QSize(600, 900));
        EcaWizard *narrow = open();
        QVERIFY(kWaitFor([&] { return narrow->ready() && !narrow->t("next").isEmpty(); }));
        KOverlayHost *host = KOverlayHost::find(m_env->window.get());
        // At a width of 600 the same wizard comes as a sheet, without rail and counter, and its
        // close button carries no text.
        QCOMPARE(host->kindAt(0), KOverlayKind::Sheet);
        QVERIFY(narrow->layoutClass().compact);
        QVERIFY(!narrow->findChild<QWidget *>("eca-rail"));
        QVERIFY(!narrow->findChild<QWidget *>("eca-counter"));
        QCOMPARE(narrow->findChild<QPushButton *>("eca-close")->text(), QString());
        // 94 percent of 900 is 846; two pixels either way are allowed for rounding.
        QVERIFY(qAbs(host->surfaceAt(0)->height() - qRound(900 * 0.94)) <= 2);
        // Places in three columns: the first three cards of Hall A share a row.
        narrow->next();
        kDrainEvents();
        // (Laser is also a suggested place; the group's card is the one here.)
        QWidget *group = narrow->findChild<QWidget *>("eca-group-p-a");
        QVERIFY(group);
        // Looked up inside the group, because the suggested Laser card elsewhere has the same
        // object name.
        QWidget *place = group->findChild<QWidget *>("eca-place-p-a");
        QWidget *laser = group->findChild<QWidget *>("eca-place-z-12");
        QWidget *bending = group->findChild<QWidget *>("eca-place-z-13");
        QVERIFY(place && laser && bending);
        // Until the layout has run, the cards may all lie at the same spot, so the check waits for
        // them to spread.
        QVERIFY(kWaitFor([&] { return laser->x() > place->x(); }));
        QCOMPARE(laser->y(), place->y());
        QCOMPARE(bending->y(), place->y());
        QVERIFY(laser->x() > place->x() && bending->x() > laser->x());
    }

    void aMatchingZoneShowsUnderItsPlace()
    {
        EcaWizard *wizard = open();
        QVERIFY(kWaitFor([&] { return wizard->ready() && !wizard->t("next").isEmpty(); }));
        wizard->next();
        // Capitals on purpose: the label is "Laser", so the search must ignore case.
        wizard->placeSearch()->setText("LASER");
        kDrainEvents();
        QVERIFY(wizard->findChild<QWidget *>("eca-group-p-a"));
        // The place itself does not match, so its card is gone, yet the group stays as the frame
        // for the matching zone.
        QVERIFY(!wizard->findChild<QWidget *>("eca-place-p-a"));
        QVERIFY(wizard->findChild<QWidget *>("eca-place-z-12"));
        QVERIFY(!wizard->findChild<QWidget *>("eca-place-z-13"));
        // The count covers all zones of the place, Laser and Bending, not just the one that
        // matches; the word comes from the captions.
        QCOMPARE(wizard->findChild<QLabel *>("eca-zone-count")->text(), QStringLiteral("2 zones"));
        // A zone of an unknown place stands among the other sources.
        wizard->placeSearch()->setText("dock");
        kDrainEvents();
        // "Dock 3" names the place p-ship, which is not among the sources, so there is no group to
        // put it in and its card must appear without one.
        QVERIFY(!wizard->findChild<QWidget *>("eca-group-p-a"));
        QVERIFY(wizard->findChild<QWidget *>("eca-place-z-90"));
    }

    void helpers()
    {
        const QColor fallback(1, 2, 3);
        QCOMPARE(ecaHex("#1d4ED8", fallback), QColor(0x1D, 0x4E, 0xD8));
        QCOMPARE(ecaHex("1D4ED8", fallback), QColor(0x1D, 0x4E, 0xD8));
        // Six hex digits are needed, with or without the #. The short form and a stray letter such
        // as G give the fallback.
        QCOMPARE(ecaHex("#FFF", fallback), fallback);
        QCOMPARE(ecaHex("12345G", fallback), fallback);
        // Takes the first and the last word and skips those between; extra blanks do not count.
        QCOMPARE(ecaInitials("  ana  maria souza "), QStringLiteral("AS"));
        QCOMPARE(ecaInitials("élodie"), QStringLiteral("É"));
        // The e and its combining accent are two code points but one visible letter, so they must
        // be kept together.
        QCOMPARE(ecaInitials(QStringLiteral("e\u0301lodie")), QStringLiteral("E\u0301"));
        QCOMPARE(ecaInitials("  "), QStringLiteral("?"));
        // A well-formed placeholder without a value becomes empty, which leaves the blank before
        // it at the end.
        QCOMPARE(ecaFill("{name} ok {x}", {{"name", "Bo"}}), QStringLiteral("Bo ok "));
        // A blank inside the braces, or nothing at all, makes it no placeholder, and the text
        // stays as written.
        QCOMPARE(ecaFill("{ name} {}", {{"name", "Bo"}}), QStringLiteral("{ name} {}"));
        // Two keys lead to the same tone, so "come_here" and "come" look alike.
        QCOMPARE(EcaTone::of("come_here").word, QStringLiteral("come"));
        QCOMPARE(EcaTone::of("come").word, QStringLiteral("come"));
        // An unknown key falls back to "assist", so a reason added on the server still gets a
        // tone.
        QCOMPARE(EcaTone::of("zzz").word, QStringLiteral("assist"));
        QCOMPARE(EcaTone::of("urgent").colors.line, QColor(0xDC, 0x26, 0x26));
    }
};

QTEST_MAIN(TestCallWizard)
#include "tst_call_wizard.moc"
