/*
 * Drives the field request screen against a scripted loopback server and checks what it shows,
 * what it sends and what it keeps. The server answers from m_json or from handlers set inside a
 * test; the screen's requests are then read back through pageGets() and posts(). Apart from the
 * roster test, the tests open the screen with open(), which must come first because it scripts the
 * GET route before the page asks for it. Most steps are asynchronous, so a check follows a
 * kWaitFor() on the state it depends on, or a drain of pending events where the point is that
 * nothing more happens.
 */
#include "screen_test_env.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "dadi/dadi_badge_reader.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_request_screen.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace area::field_pages;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/field_request_page.php");

// Two people are present. The second has an empty name, which exercises the fallback avatar text,
// and the empty title lets the test see the heading change once the answer is in. There is no
// not_found flag, so the notice must stay away.
const QByteArray kRoster =
    R"({"title":"","mode":"roster","labels":{"not_found":"Nobody by that badge",)"
    R"("present_today":"Present"},"present":[{"name":"Ana","photo":"","sel":"s-5"},)"
    R"({"name":"","photo":"","sel":"o-31"}]})";

// Builds a person answer around two fragments. The first closes the person object after the name,
// so it must hold at least one field and no trailing comma; the second sits before labels, so it
// must end with a comma or be empty. The defaults block two of the three kinds: no overtime
// minutes, and a reliable balance of half a day.
QByteArray person(const char *personFields = R"("overtime_minutes":0,)"
                                             R"("balance":{"reliable":true,"remaining":0.5})",
                  const char *today = R"("today":"2025-03-12",)")
{
    // Both fragments go in through one arg() call, which replaces the two markers in a single
    // pass. Chained calls would scan the first fragment again and could replace a percent marker
    // inside it.
    return QStringLiteral(
               R"({"title":"Requests","mode":"person","sel":"s-7",%2)"
               R"("labels":{"req_absence":"Absence","req_zangyo":"Overtime","req_yukyu":"Leave",)"
               R"("send":"Send it","req_title":"Sure?","ok_saved":"Saved","ot_need_out":"Punch out",)"
               R"("no_balance":"No leave","already_sent":"Sent already","balance":"Left",)"
               R"("days":"days","st_approved":"OK","st_rejected":"No","st_waiting":"Wait"},)"
               R"("person":{"name":"Bruno",%1},)"
               R"("reason_tags":{"absence":[{"label":"Sick","reason":"Felt unwell"}]},)"
               R"("history":[{"kind":"absence","status":"approved"},{"kind":"zangyo",)"
               R"("status":"rejected"},{"kind":"yukyu","status":"waiting"}]})")
        .arg(QString::fromUtf8(personFields), QString::fromUtf8(today))
        .toUtf8();
}

} // namespace

/// The field requests page against a loopback server: the roster and its badge reader, the
/// request form's guards, body and dialog, and the link search.
class TstFieldRequestScreen : public QObject {
    Q_OBJECT
private:
    // Holds the window, the navigator and the server. init() builds it anew before a test function
    // and cleanup() destroys it after, so pointers to screens are good for one test only.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of the next page answer. The handlers read it when a request arrives, not when they are
    // registered, so a test changes what a reload brings by assigning it first.
    QByteArray m_json;

    // Scripts the page, pushes a screen for sel and returns once the first answer has been taken
    // in. An empty sel opens the page without a selection. The handler stays registered
    // afterwards, so later reloads are answered from m_json as well.
    FieldRequestScreen *open(const QByteArray &json, const QString &sel = {})
    {
        m_json = json;
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &r) {
            // Link searches use the same path as the page and differ by the ajax parameter. They
            // get an empty list here, so a search can't be handed a page body.
            if (r.queryValue(QStringLiteral("ajax")) == u"link_search")
                return KScript::json(200, R"({"items":[]})");
            return KScript::json(200, m_json);
        });
        auto *screen = new FieldRequestScreen(sel);
        // The push is detached rather than awaited: the test has to go on while the page is still
        // open.
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    // Counts page loads. A lookup by badge code has no ajax parameter either, so it counts too;
    // link searches and POSTs don't.
    [[nodiscard]] int pageGets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage))
            n += r.method == "GET" && r.queryValue(QStringLiteral("ajax")).isEmpty() ? 1 : 0;
        return n;
    }
    // Bodies of the POSTs in the order the server lists them, so posts()[1] is the second request
    // sent. The bytes are kept as received, which lets a test compare key order as well as values.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage))
            if (r.method == "POST")
                out.append(r.body);
        return out;
    }
    // Clicks a button that may not exist yet, such as one in a dialog still opening. It waits
    // until the button is both found and visible, looks it up again and clicks it, then lets the
    // window settle. The result is false when the button never appears, so callers wrap it in
    // QVERIFY.
    bool press(const char *name)
    {
        const QString key = QString::fromLatin1(name);
        if (!kWaitFor([&] {
                auto *b = m_env->window->findChild<QPushButton *>(key);
                return b && b->isVisible();
            }))
            return false;
        m_env->window->findChild<QPushButton *>(key)->click();
        return kSettle();
    }
    static QPushButton *sendButton(FieldRequestScreen *screen)
    {
        return screen->findChild<QPushButton *>(QStringLiteral("field-request-send"));
    }

private Q_SLOTS:
    // The narrow window makes the roster stack its two parts, which the roster test relies on
    // before it widens the window. The language is fixed to English because several checks compare
    // whole translated sentences.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    void theRosterAndTheBadge()
    {
        // From here on, pages pushed by class name are listed in made with their values, which is
        // how the test sees what a pick or a badge opened.
        m_env->recordScreens();
        m_json = kRoster;
        // One route plays three parts: a known code gets a person, BOOM gets a server error, and
        // anything else, including the unknown EMP-9, gets the roster. A roster in reply to a code
        // is what the screen takes as an unknown badge.
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &r) {
            const QString code = r.queryValue(QStringLiteral("code"));
            if (code == u"EMP-0042")
                return KScript::json(200, person());
            if (code == u"BOOM")
                return KScript::json(500, R"({"message":"Badge service down"})");
            return KScript::json(200, m_json);
        });
        auto *screen = new FieldRequestScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Before the first answer the bar shows the translated default title. The answer then
        // replaces it with its own title even though that one is empty, hence the empty string
        // expected below.
        QCOMPARE(screen->frame().bar->findChild<QLabel *>()->text(),
                 S::t(QStringLiteral("fr_title")));
        QVERIFY(kWaitFor([screen] { return screen->hasPage(); }));
        kDrainEvents();
        QCOMPARE(screen->frame().bar->findChild<QLabel *>()->text(), QString());
        // Without a selection the page is asked for with no parameters of its own.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPage).constLast()), QString());
        QVERIFY(kUnnamedControls(screen).isEmpty());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("field-request-not-found")));
        auto *nameless = screen->findChild<QWidget *>(QStringLiteral("field-request-person-o-31"));
        QCOMPARE(
            nameless->findChild<QWidget *>(QStringLiteral("field-avatar-text"))->accessibleName(),
            QStringLiteral("?"));

        // A pick pushes a form page by class name; the roster reloads once after it closes.
        qobject_cast<QAbstractButton *>(
            screen->findChild<QWidget *>(QStringLiteral("field-request-person-s-5")))
            ->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("FieldRequestScreen"));
        QCOMPARE(kjson::str(m_env->made[0].values, "sel"), QStringLiteral("s-5"));
        QVERIFY(kSettle());
        // Closing the recorded form is what triggers the reload. The count goes from 1, the first
        // load, to 2, and it is compared again after a drain so that a second reload would be
        // noticed.
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return pageGets() == 2; }));
        kDrainEvents();
        QCOMPARE(pageGets(), 2);

        // Badges: blanks send nothing; an unknown one is the red notice; a known one opens the
        // owner's form by code and reloads once after it.
        DadiBadgeReader *reader = screen->badgeReader();
        // The code is trimmed before use, so three blanks are the same as no code and the server
        // still has its two earlier requests.
        kAwait(reader->read(QStringLiteral("   ")));
        QCOMPARE(int(m_env->server->requestsTo(kPage).size()), 2);
        kAwait(reader->read(QStringLiteral("EMP-9")));
        QCOMPARE(m_env->snack(), QStringLiteral("Nobody by that badge"));
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QCOMPARE(m_env->made.size(), 1);
        // This read is detached because it doesn't finish until the opened form is closed;
        // awaiting it here would block the test. The reader stays busy for that whole time, which
        // is checked before and after the pop.
        kDetach(reader->read(QStringLiteral(" EMP-0042 ")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPage).constLast()),
                 QStringLiteral("code=EMP-0042"));
        // The form is opened with the trimmed code itself, not with the sel found in the answer to
        // the lookup.
        QCOMPARE(kjson::str(m_env->made[1].values, "code"), QStringLiteral("EMP-0042"));
        QVERIFY(reader->busy());
        QVERIFY(kSettle());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !reader->busy(); }));
        // The two earlier loads, the lookups of EMP-9 and EMP-0042, and one reload after the form
        // closed: 2 + 2 + 1 = 5.
        QCOMPARE(pageGets(), 5); // with the two lookups by code
        kAwait(reader->read(QStringLiteral("BOOM")));
        QCOMPARE(m_env->snack(), QStringLiteral("Badge service down"));

        // A roster with the notice; the columns follow the width.
        m_json = QByteArray(kRoster).replace(R"("mode":"roster",)",
                                             R"("mode":"roster","not_found":true,)");
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] {
            return screen->findChild<QWidget *>(QStringLiteral("field-request-not-found"));
        }));
        // Both parts are looked up after the notice has appeared, because the reload builds new
        // content and pointers taken earlier could refer to deleted widgets.
        auto *identify = screen->findChild<QWidget *>(QStringLiteral("field-request-identify"));
        auto *present = screen->findChild<QWidget *>(QStringLiteral("field-request-present"));
        QVERIFY(present->geometry().top() > identify->geometry().top());
        // At 420 wide the list of people lies under the badge part; at 900 they stand side by side
        // with equal tops. The navigator is resized along with the window so that the page gets
        // the new width.
        m_env->window->resize(900, 860);
        m_env->navigator->resize(900, 860);
        QVERIFY(kWaitFor([&] { return present->geometry().left() > identify->geometry().left(); }));
        QCOMPARE(present->geometry().top(), identify->geometry().top());
    }

    void theGuards()
    {
        const FieldRequestPage a = FieldRequestPage::fromJson(kjson::parse(person())->as_object());
        // blocks() returns the label keys of the reasons a kind can't be sent, and an empty list
        // means it can. Absence has none; overtime lacks minutes; leave has 0.5 day left on a
        // balance marked reliable, which is not enough.
        QCOMPARE(a.blocks("absence"), QStringList());
        QCOMPARE(a.blocks("zangyo"), QStringList{"ot_need_out"});
        QCOMPARE(a.blocks("yukyu"), QStringList{"no_balance"});
        // Minutes given as the text "30" count as a number, so ot_need_out goes away and the
        // request already sent becomes the sole reason. A balance of 0 that is not reliable blocks
        // nothing.
        const FieldRequestPage b = FieldRequestPage::fromJson(
            kjson::parse(person(R"("overtime_minutes":"30","has_zangyo":true,)"
                                R"("balance":{"reliable":false,"remaining":0})"))
                ->as_object());
        QCOMPARE(b.blocks("zangyo"), QStringList{"already_sent"});
        QCOMPARE(b.blocks("yukyu"), QStringList());
        QCOMPARE(b.blocks("absence"), QStringList());

        FieldRequestScreen *screen = open(person(), QStringLiteral("s-7"));
        QVERIFY(kUnnamedControls(screen).isEmpty());
        // The form starts on absence, which nothing blocks.
        QVERIFY(sendButton(screen)->isEnabled());
        screen->chooseKind(QStringLiteral("zangyo"));
        QVERIFY(!sendButton(screen)->isEnabled());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("field-request-block-ot_need_out")));
        // A blocked overtime request shows its reason and offers no date field.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("field-request-date")));
        screen->chooseKind(QStringLiteral("yukyu"));
        QVERIFY(!sendButton(screen)->isEnabled());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("field-request-balance")));
        // History chips by status.
        QList<KTintChip *> chips =
            screen->findChildren<KTintChip *>(QStringLiteral("field-request-history-status"));
        // The chips follow the order of the history in person(): approved is green, rejected red,
        // waiting amber. Their text comes from the answer's st_ labels.
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips[0]->color(), QColor("#16A34A"));
        QCOMPARE(chips[1]->color(), QColor("#B91C1C"));
        QCOMPARE(chips[2]->color(), QColor("#F59E0B"));
        QCOMPARE(chips[2]->label(), QStringLiteral("Wait"));

        // This second screen is pushed over the first. With an unreliable balance, leave can be
        // sent and the figure of 0 isn't shown at all.
        FieldRequestScreen *other =
            open(person(R"("overtime_minutes":5,"balance":{"reliable":false,"remaining":0})"));
        other->chooseKind(QStringLiteral("yukyu"));
        QVERIFY(sendButton(other)->isEnabled());
        QVERIFY(!other->findChild<QWidget *>(QStringLiteral("field-request-balance")));
    }

    void sending()
    {
        FieldRequestScreen *screen = open(person(R"("overtime_minutes":30)"), "s-7");
        QCOMPARE(screen->requestDate(), QDate(2025, 3, 12));
        // The handler holds a reference to this local, so setting it to 500 later changes the
        // answer to the next POST without scripting the route again. The reference is good only
        // while this function runs.
        int status = 200;
        m_env->server->onRaw("POST", kPage, [&status](std::shared_ptr<KLocalHttpExchange> ex) {
            // The empty message on success makes the screen fall back to the ok_saved label,
            // "Saved"; on failure the server's own text is shown.
            ex->respondJson(status,
                            status == 200 ? R"({"message":""})" : R"({"message":"Server down"})");
        });
        auto *reason = screen->findChild<QPlainTextEdit *>(QStringLiteral("field-request-reason"));
        reason->setPlainText(QStringLiteral("   "));
        // send() waits for the answer to its dialog, so it runs detached while the test looks at
        // the dialog and presses its buttons.
        kDetach(screen->send(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            auto *m = m_env->window->findChild<QLabel *>(QStringLiteral("confirm-message"));
            return m && m->isVisible();
        }));
        QCOMPARE(m_env->window->findChild<QLabel *>(QStringLiteral("confirm-message"))->text(),
                 QStringLiteral("Send the Absence request on behalf of Bruno? Attendance "
                                "approvers will be notified."));
        QCOMPARE(m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-cancel"))->text(),
                 QStringLiteral("Cancel"));
        QVERIFY(press("confirm-ok"));
        // The arrival of the POST isn't enough: the screen still has to read the answer, show its
        // notice and reload. Waiting for sending() to turn false as well covers that.
        QVERIFY(kWaitFor([&] { return posts().size() == 1 && !screen->sending(); }));
        // Compared byte for byte, so key order matters. The reason of three blanks is sent as an
        // empty string, and the link keys are left out when no link is chosen.
        QCOMPARE(posts()[0], QByteArray(R"({"sel":"s-7","kind":"absence","reason":"",)"
                                        R"("req_date":"2025-03-12"})"));
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        // The load in open() plus one reload after the success.
        QCOMPARE(pageGets(), 2);

        // A quick reason, a link, a day picked under absence, then overtime: today is sent.
        screen->findChild<QPushButton *>(QStringLiteral("field-request-tag-0"))->click();
        // The tag's button fills in its reason, "Felt unwell", not its label, "Sick". The field
        // found before the reload is still the live one.
        QCOMPARE(reason->toPlainText(), QStringLiteral("Felt unwell"));
        screen->chooseLink(FieldRequestLink::fromJson(
            kjson::parse(R"({"kind":"os","id":"131","label":"OS 131"})")->as_object()));
        screen->setRequestDate(QDate(2025, 3, 20));
        screen->chooseKind(QStringLiteral("zangyo"));
        status = 500;
        kDetach(screen->send(), QStringLiteral("test"));
        QVERIFY(press("confirm-ok"));
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !screen->sending(); }));
        // Overtime goes out with the page's today, the 12th, although the 20th was picked under
        // absence. The link's id was read from the text "131" and is sent as a number.
        QCOMPARE(posts()[1],
                 QByteArray(R"({"sel":"s-7","kind":"zangyo","reason":"Felt unwell",)"
                            R"("req_date":"2025-03-12","linked_kind":"os","linked_id":131})"));
        QCOMPARE(m_env->snack(), QStringLiteral("Server down"));
        // After a failure the form keeps the reason, the link and the picked day, and the page
        // isn't reloaded, so the user can try again without typing anything twice. requestDate()
        // still gives the 20th even though the 12th was sent.
        QCOMPARE(reason->toPlainText(), QStringLiteral("Felt unwell"));
        QVERIFY(screen->link());
        QCOMPARE(screen->requestDate(), QDate(2025, 3, 20));
        QCOMPARE(pageGets(), 2);

        // Cancelling sends nothing.
        kDetach(screen->send(), QStringLiteral("test"));
        QVERIFY(press("confirm-cancel"));
        kDrainEvents();
        QCOMPARE(posts().size(), 2);
    }

    // The connection closes once the server has read the request, before it answers: the
    // request may have been filed. It is not sent again behind the user's back; the page says
    // the connection failed, keeps the form, and sending again is the user's choice.
    void aLostAnswerFilesTheRequestOnce()
    {
        FieldRequestScreen *screen = open(person(R"("overtime_minutes":30)"), "s-7");
        // Two answers scripted for one route are used in turn: the first POST loses its
        // connection, the second gets a 200. A silent retry would use up the 200, leave two posts
        // and show "Saved", so the checks below would catch it.
        m_env->server->on("POST", kPage, KScript::dropped());
        m_env->server->on("POST", kPage, KScript::json(200, R"({"message":""})"));
        auto *reason = screen->findChild<QPlainTextEdit *>(QStringLiteral("field-request-reason"));
        reason->setPlainText(QStringLiteral("Felt unwell"));
        kDetach(screen->send(), QStringLiteral("test"));
        QVERIFY(press("confirm-ok"));
        QVERIFY(kWaitFor([&] { return !screen->sending(); }));
        QVERIFY(kSettle());
        QCOMPARE(posts().size(), 1);
        // The expected text is made by the same error mapping the pages use, from a network error
        // with status 0, so the check doesn't depend on the wording.
        const QString offline = v18err(std::make_exception_ptr(
            KApiError(QStringLiteral("offline"), 0, QStringLiteral("network"))));
        QCOMPARE(m_env->snack(), offline);
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QCOMPARE(reason->toPlainText(), QStringLiteral("Felt unwell"));
        QVERIFY(sendButton(screen)->isEnabled());
        QCOMPARE(pageGets(), 1);

        kDetach(screen->send(), QStringLiteral("test"));
        QVERIFY(press("confirm-ok"));
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && !screen->sending(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
        // Sending again repeats the same bytes, which shows that the failed attempt changed
        // nothing in the form.
        QCOMPARE(posts()[1], posts()[0]);
    }

    void aMissingTodayIsTheLocalDate()
    {
        // An empty second fragment removes the today key from the answer altogether.
        FieldRequestScreen *screen = open(person(R"("overtime_minutes":30)", ""));
        QCOMPARE(screen->requestDate(), QDate::currentDate());
    }

    void theNewestLinkSearchWins()
    {
        FieldRequestScreen *screen = open(person(), "s-7");
        // Keeps the exchange for "a" open so that the test can answer it after the newer one.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Takes over the GET route from open(). The query "a" is held, "zz" fails, and other text
        // finds one result.
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString q = ex->request().queryValue(QStringLiteral("q"));
            if (q == u"a")
                held.append(ex);
            else if (q == u"zz")
                ex->respondJson(500, "{}");
            else
                ex->respondJson(200,
                                R"({"items":[{"chip":"OS","label":"OS 7","kind":"os","id":7}]})");
        });
        auto *search = screen->findChild<QLineEdit *>(QStringLiteral("field-request-link-search"));
        // The two texts are set with no event processing between them, and both still lead to a
        // request: the wait below needs the held "a" as well as the result for "ab".
        search->setText(QStringLiteral("a"));
        search->setText(QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] { return screen->linkResults().size() == 1 && held.size() == 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPage).constLast()),
                 QStringLiteral("ajax=link_search&sel=s-7&q=ab"));
        // The late answer to "a" is an empty list. If the screen took answers in order of arrival,
        // it would wipe the result of "ab".
        held.first()->respondJson(200, R"({"items":[]})");
        kDrainEvents();
        QCOMPARE(screen->linkResults().size(), 1);

        // Clearing the field empties the results at once and sends nothing, so the request count
        // must not move.
        const int before = int(m_env->server->requestsTo(kPage).size());
        search->setText(QString());
        kDrainEvents();
        QVERIFY(screen->linkResults().isEmpty());
        QCOMPARE(int(m_env->server->requestsTo(kPage).size()), before);
        search->setText(QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] { return screen->linkResults().size() == 1; }));
        // A failed search drops the old results quietly: the list becomes empty and no notice is
        // shown.
        search->setText(QStringLiteral("zz"));
        QVERIFY(kWaitFor([&] { return screen->linkResults().isEmpty(); }));
        QCOMPARE(m_env->snack(), QString());

        // A result chosen: the chip in place of the field; removing it brings the field back.
        search->setText(QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] { return screen->linkResults().size() == 1; }));
        qobject_cast<QAbstractButton *>(
            screen->findChild<QWidget *>(QStringLiteral("field-request-link-result-0")))
            ->click();
        QVERIFY(screen->link());
        // Choosing a result also clears the list and the typed text, so removing the link later
        // brings back an empty search field.
        QVERIFY(screen->linkResults().isEmpty());
        QCOMPARE(search->text(), QString());
        QVERIFY(!search->isVisible());
        screen->findChild<QToolButton *>(QStringLiteral("field-request-link-remove"))->click();
        QVERIFY(!screen->link());
        QVERIFY(search->isVisible());
    }

    // The reason field, the link search and the badge reader live as long as the page, whichever
    // mode each answer has: person, then roster with a link search still in flight, then person
    // and roster again. (Under the sanitizer build this is where freed widgets would be used.)
    void inputsOutliveAnswersThatChangeMode()
    {
        FieldRequestScreen *screen = open(person(), "s-7");
        std::shared_ptr<KLocalHttpExchange> held;
        // A search is held, a lookup by code gets a roster with its own not_found label, and a
        // plain load gets m_json. The test for ajax comes first because a search has no code and
        // would otherwise receive a page.
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString code = ex->request().queryValue(QStringLiteral("code"));
            if (ex->request().queryValue(QStringLiteral("ajax")) == u"link_search")
                held = ex;
            else if (!code.isEmpty())
                ex->respondJson(200, R"({"mode":"roster","labels":{"not_found":"Nobody"}})");
            else
                ex->respondJson(200, m_json);
        });
        // Reloads into the given mode and tells whether it came up. The mode flag alone could turn
        // before the new content is on screen, so a widget belonging to that mode must be visible
        // too.
        const auto showMode = [&](const QByteArray &json, bool personMode) {
            m_json = json;
            screen->reload();
            const bool shown = kWaitFor([&] {
                const char *part = personMode ? "field-request-send" : "field-request-identify";
                auto *w = screen->findChild<QWidget *>(QString::fromLatin1(part));
                return screen->personMode() == personMode && w && w->isVisible();
            });
            // The frame deletes the content it replaced.
            kDrainEvents();
            return shown;
        };
        auto *reason = screen->findChild<QPlainTextEdit *>(QStringLiteral("field-request-reason"));
        reason->setPlainText(QStringLiteral("Doctor at ten"));
        auto *search = screen->findChild<QLineEdit *>(QStringLiteral("field-request-link-search"));
        search->setText(QStringLiteral("os 7"));
        QVERIFY(kWaitFor([&] { return held != nullptr; }));

        QVERIFY(showMode(kRoster, false));
        // A QPointer becomes null when its widget is deleted, so checking it again after two more
        // mode changes proves that the reader survived.
        QPointer<DadiBadgeReader> reader = screen->badgeReader();
        QVERIFY(reader && reader->isVisible());
        // The search is answered while the roster is shown. Its result must be stored although the
        // field is hidden, and it must be on the form when the person mode returns.
        held->respondJson(200, R"({"items":[{"chip":"OS","label":"OS 7","kind":"os","id":7}]})");
        QVERIFY(kWaitFor([&] { return screen->linkResults().size() == 1; }));
        QVERIFY(kSettle());

        QVERIFY(showMode(person(), true));
        // The same object, not a new field with the text copied over.
        QCOMPARE(screen->findChild<QPlainTextEdit *>(QStringLiteral("field-request-reason")),
                 reason);
        QVERIFY(reason->isVisible());
        QCOMPARE(reason->toPlainText(), QStringLiteral("Doctor at ten"));
        QVERIFY(search->isVisible());
        QCOMPARE(search->text(), QStringLiteral("os 7"));
        auto *result = screen->findChild<QWidget *>(QStringLiteral("field-request-link-result-0"));
        QVERIFY(result && result->isVisible());

        QVERIFY(showMode(kRoster, false));
        QVERIFY(reader);
        QCOMPARE(screen->badgeReader(), reader.data());
        QVERIFY(reader->isVisible());
        // The reader must still work after having been hidden, not merely exist: this code runs a
        // lookup and shows the label from that answer.
        kAwait(reader->read(QStringLiteral("EMP-9")));
        QCOMPARE(m_env->snack(), QStringLiteral("Nobody"));

        // Back to the form, the chosen result is the link sent.
        QVERIFY(showMode(person(), true));
        qobject_cast<QAbstractButton *>(
            screen->findChild<QWidget *>(QStringLiteral("field-request-link-result-0")))
            ->click();
        QCOMPARE(screen->link()->id, 7);
    }
};

// The Q_OBJECT class is defined in this source file, so the generated moc code has to be included
// below it, where the class is complete.
QTEST_MAIN(TstFieldRequestScreen)
#include "tst_field_request_screen.moc"
