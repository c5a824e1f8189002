/*
 * Runs TicketDetailScreen against a scripted local HTTP server and checks both what it shows and
 * what it requests. A test registers its answers on the server first, then opens the screen, waits
 * for the load to settle and finds widgets by object name. Where timing matters, the server holds
 * an exchange open so that the test decides when and in which order answers arrive. The ticket
 * JSON comes from one builder, so a test spells out just the fields it is about. Screen, navigator
 * and server live in an environment that is rebuilt for every test.
 */
#include "screen_test_env.h"

#include "screens/common/common.h"
#include "screens/operations/ticket_detail_screen.h"
#include "screens/work_orders/piece_detail.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// The same constants register the handlers and look up the recorded requests, so a changed path
// has to change here for both uses to agree.
const QString kTicketPath = QStringLiteral("/api/mobile/brisel/v1/tickets.php");
const QString kCommentPath = QStringLiteral("/api/mobile/ticket_comment.php");
const QString kPiecesPath = QStringLiteral("/api/mobile/brisel/v1/material_piece_detail.php");

// Stages with a "cut" and a "weld" item.
const QByteArray kStages =
    "{\"title\":\"Stages\",\"items\":[{\"key\":\"weld\",\"label\":\"Welding\"},"
    "{\"key\":\"cut\",\"label\":\"Cutting\"}]}";

// A ticket answer: `fields` go into the ticket map, `extra` after it.
QByteArray answer(const QByteArray &fields, const QByteArray &extra = ",\"can_comment\":true")
{
    // The comma before `fields` is added only when there are fields, so an empty argument still
    // gives valid JSON. `extra` lands after the ticket's closing brace and must bring its own
    // leading comma: answer("\"code\":\"T-9\"") ends in
    // "ticket":{"id":42,"code":"T-9"},"can_comment":true}. The id stays 42 whichever ticket the
    // test opens.
    return "{\"ok\":true,\"web_url\":\"https://acme.brisel.test/modules/tickets/v2/"
           "view.php?id=42\",\"ticket\":{\"id\":42" +
           (fields.isEmpty() ? QByteArray() : "," + fields) + "}" + extra + "}";
}

// Members of the ticket map without the surrounding braces, so a test can append more, as the
// stages test does. Some entries are odd on purpose of coverage: "oops" is no section, 7 is no
// comment, "people" holds a blank value, and "mystery" has a key without a title. Several tests
// count on these, so removing one changes expected counts.
const QByteArray kFull =
    "\"code\":\"T-0042\",\"title\":\"Frames\",\"status_label\":\"Open\","
    "\"status_tone\":{\"fg\":\"#0f766e\",\"bg\":\"#ccfbf1\"},\"stage_label\":\"Welding\","
    "\"priority_label\":\"High\",\"due_date\":\"2024-05-31\",\"due_state\":\"overdue\","
    "\"file_count\":3,\"description\":\"  Twelve frames  \","
    "\"sections\":[{\"key\":\"dates\",\"rows\":[{\"key\":\"due_date\",\"value\":\"2024-05-31\"}]},"
    "{\"key\":\"mystery\",\"rows\":[{\"key\":\"zzz\",\"value\":\"x\"}]},"
    "{\"key\":\"people\",\"rows\":[{\"key\":\"responsible\",\"value\":\"  \"}]},\"oops\"],"
    "\"comments\":[{\"author\":\"Kenji\",\"created_at\":\"2024-05-02 10:00:00\","
    "\"body\":\"<b>Cut</b> done\",\"mine\":false},{\"author\":\"Ana\",\"body\":\"Ok\","
    "\"mine\":true},7]";

} // namespace

// Each slot in the private Q_SLOTS part is run by QTest, and a slot ending in _data feeds rows to
// the slot of the same name. The helpers above the slots stay outside that section so that they
// are not run as tests.
class TstTicketDetail : public QObject {
    Q_OBJECT
private:
    // Owns the server and the navigator for one test. Handlers and recorded requests go away with
    // it, which is why the request counts in the tests can be exact.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes a new screen and runs the event loop until it has loaded once or shows a failure. The
    // GET handler must be registered before the call. The result of the wait is not passed on, so
    // a test that depends on a certain outcome asserts it on the returned screen. An empty stage
    // and material 0 mean no focus.
    TicketDetailScreen *open(qint64 id = 42, const QString &stage = {}, qint64 material = 0)
    {
        auto *screen = new TicketDetailScreen(id, stage, material);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->loadCount() > 0 || screen->showsFailure(); });
        return screen;
    }
    // Counts requests that reached the server, whereas loadCount() is the screen's own count.
    // Comparing against this one also reveals a request whose answer was not applied.
    [[nodiscard]] int gets() const { return int(m_env->server->requestsTo(kTicketPath).size()); }
    // The content's top-level views in order, by object name.
    static QStringList order(TicketDetailScreen *screen)
    {
        // Follows QObject child order, which is the order of parenting unless a widget is raised
        // or lowered; it does not ask the layout for positions.
        QStringList out;
        auto *scroll = screen->findChild<QScrollArea *>("tk-scroll");
        for (QObject *child : scroll->widget()->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // The cast drops children that are no widgets, such as the layout. isVisibleTo() asks
            // whether the widget would show if the scroll area did, so the result does not depend
            // on the window being on screen.
            if (widget && !widget->objectName().isEmpty() && widget->isVisibleTo(scroll))
                out << widget->objectName();
        }
        return out;
    }
    static QString chipText(TicketDetailScreen *screen, const char *name)
    {
        // A chip that does not exist gives a null string, so a comparison with a real text fails
        // with a readable message instead of dereferencing null.
        auto *chip = screen->findChild<KChipLabel *>(name);
        return chip ? chip->accessibleName() : QString();
    }

private Q_SLOTS:
    // QTest calls this before every test function and before every data row, so rows do not share
    // handlers or requests either.
    void init() { m_env = std::make_unique<KScreenTestEnv>(); }
    void cleanup() { m_env.reset(); }

    // Goes through the navigation route rather than open(), so it covers the step from the name
    // "ticket" and its parameters to the right screen type with the right id.
    void theRouteOpensTheTicket()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull)));
        KOpenParams params;
        params.id = 42;
        // The returned task is kept but not awaited. The test watches the navigator's top instead,
        // because it needs the screen while it is open.
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("ticket"), params);
        QVERIFY(kWaitFor([&] { return KScreen::within(m_env->top()) != nullptr; }));
        auto *screen = qobject_cast<TicketDetailScreen *>(KScreen::within(m_env->top()));
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return screen->loadCount() == 1; }));
        // Only the id was set in the parameters, and the query shows neither a stage nor a
        // material.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kTicketPath).first()),
                 QStringLiteral("id=42"));
        QCOMPARE(screen->titleText(), QStringLiteral("T-0042"));
        QCOMPARE(screen->findChild<QLabel *>("tk-title")->text(), QStringLiteral("Frames"));
    }

    void theHeaderShowsItsChips()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull)));
        TicketDetailScreen *screen = open();
        QCOMPARE(chipText(screen, "tk-stage"), QStringLiteral("Welding"));
        QCOMPARE(chipText(screen, "tk-priority"), QStringLiteral("High"));
        QCOMPARE(chipText(screen, "tk-due"), QStringLiteral("Due date 2024-05-31"));
        // The tone follows due_state: kFull says "overdue", which gives the red that the due chip
        // test below also expects.
        QCOMPARE(screen->findChild<KChipLabel *>("tk-due")->chipStyle().tone.fg.name(),
                 QStringLiteral("#b91c1c"));
        QCOMPARE(screen->findChild<QLabel *>("tk-files")->text(),
                 QStringLiteral("📎 3 attachments"));
        // The description is trimmed and selectable; comment bodies are plain text.
        auto *description = screen->findChild<QLabel *>("tk-description-text");
        QCOMPARE(description->text(), QStringLiteral("Twelve frames"));
        QVERIFY(description->textInteractionFlags() & Qt::TextSelectableByMouse);
        const QList<QLabel *> bodies = screen->findChildren<QLabel *>("tk-comment-body");
        // Three entries are sent, but 7 is not a map and gets no body label, which leaves Kenji's
        // and Ana's.
        QCOMPARE(bodies.size(), 2);
        // The tags must come out as typed characters. With automatic text format QLabel would take
        // this body for rich text and render it bold, hence the check of the format as well.
        QCOMPARE(bodies.first()->text(), QStringLiteral("<b>Cut</b> done"));
        QCOMPARE(bodies.first()->textFormat(), Qt::PlainText);
        QVERIFY(screen->findChild<QWidget *>("tk-comment-mine"));
        // The title counts the entries as sent, including the 7, so it says 3 above two bodies.
        QCOMPARE(screen->findChild<KSectionTitle *>("tk-comments-title")->accessibleName(),
                 QStringLiteral("Comments (3)"));
    }

    void sectionsAreTitledByKey()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull)));
        TicketDetailScreen *screen = open();
        QVERIFY(screen->findChild<KInfoSection *>("tk-section-dates"));
        // An unknown key does not hide a section; it just has no title text, as the null result of
        // sectionTitle("mystery") shows below.
        QVERIFY(screen->findChild<KInfoSection *>("tk-section-mystery"));
        // A section whose values are all blank does not show.
        QVERIFY(!screen->findChild<KInfoSection *>("tk-section-people"));
        QCOMPARE(TicketDetailScreen::sectionTitle("dates"), QStringLiteral("Dates"));
        QCOMPARE(TicketDetailScreen::sectionTitle("client"), QStringLiteral("Client"));
        QCOMPARE(TicketDetailScreen::sectionTitle("mystery"), QString());
        // Row labels: "f_" and the key, the key itself without a text.
        const auto texts = [screen](const char *name) {
            // Gathers the label texts of one section, title first. The section is dereferenced
            // directly, so it must exist; the checks at the top of the test establish that for
            // both names used.
            QStringList out;
            for (QLabel *label : screen->findChild<KInfoSection *>(name)->findChildren<QLabel *>())
                out << label->text();
            return out;
        };
        QVERIFY(texts("tk-section-dates").contains("Dates"));
        QVERIFY(texts("tk-section-dates").contains("Due date"));
        // The three texts are the empty title, the row's fallback label and its value. The exact
        // comparison also proves that no further label is created.
        QCOMPARE(texts("tk-section-mystery"), QStringList({"", "f_zzz", "x"}));
    }

    // The title is the ticket's code, or "Work orders" when the code is absent or empty. The
    // attachment line needs a count above zero, so 0, -1 and an absent count all leave it out.
    void titleAndAttachmentLine_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("files");
        QTest::newRow("no code") << QByteArray("\"file_count\":0") << "Work orders" << false;
        QTest::newRow("blank code") << QByteArray("\"code\":\"\"") << "Work orders" << false;
        QTest::newRow("negative") << QByteArray("\"code\":\"T-9\",\"file_count\":-1") << "T-9"
                                  << false;
        QTest::newRow("one") << QByteArray("\"code\":\"T-9\",\"file_count\":1") << "T-9" << true;
    }
    void titleAndAttachmentLine()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QString, title);
        QFETCH(bool, files);
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(fields)));
        TicketDetailScreen *screen = open();
        QCOMPARE(screen->titleText(), title);
        // Compares existence, not visibility: without attachments the label is not created at all.
        QCOMPARE(screen->findChild<QLabel *>("tk-files") != nullptr, files);
    }

    // Only "overdue" turns the chip red. "today" and the unknown "soon" share one colour, so a
    // state the screen does not know still gives a usable chip.
    void theDueChipFollowsItsState_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("colour");
        QTest::newRow("overdue") << QByteArray("overdue") << "#b91c1c";
        QTest::newRow("today") << QByteArray("today") << "#007bff";
        QTest::newRow("other") << QByteArray("soon") << "#007bff";
    }
    void theDueChipFollowsItsState()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, colour);
        m_env->server->on("GET", kTicketPath,
                          KScript::json(200, answer("\"due_date\":\"2024-05-31\",\"due_state\":\"" +
                                                    state + "\"")));
        TicketDetailScreen *screen = open();
        QCOMPARE(screen->findChild<KChipLabel *>("tk-due")->chipStyle().tone.fg.name(), colour);
    }

    // Opens the same ticket with and without a focus stage and compares where the stages section
    // stands.
    void theFocusStageComesFirst()
    {
        m_env->server->on("GET", kTicketPath,
                          KScript::json(200, answer(kFull + ",\"stages\":" + kStages)));
        TicketDetailScreen *focused = open(42, "cut");
        QStringList shown = order(focused);
        // The +1 demands that the section directly follows the header. If the section were absent,
        // indexOf() would give -1 and the comparison would fail too.
        QCOMPARE(shown.indexOf("tk-stages"), shown.indexOf("tk-header") + 1);
        auto *stages = focused->findChild<TicketStagesSection *>("tk-stages");
        QStringList first;
        // kStages lists "weld" before "cut", so finding "Cutting" in the first card proves that
        // the focused stage was moved forward. The texts of all labels are joined because the test
        // does not depend on which label holds the name.
        for (QLabel *label : stages->cards().first()->findChildren<QLabel *>())
            first << label->text();
        QVERIFY2(first.join('|').contains("Cutting"), qPrintable(first.join('|')));

        TicketDetailScreen *plain = open(42);
        shown = order(plain);
        // Without a focus the section keeps its regular place, after the ticket's sections and
        // before the description.
        QVERIFY(shown.indexOf("tk-stages") > shown.indexOf("tk-section-mystery"));
        QVERIFY(shown.indexOf("tk-stages") < shown.indexOf("tk-description"));
    }

    // In the second row the ampersand must become %26. Left as it is, "a&b" would end the stage
    // value at "a" and start another parameter named "b".
    void withoutStagesTheFocusOpensTheWeb_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("url");
        QTest::newRow("cut")
            << "cut"
            << "https://acme.brisel.test/modules/tickets/v2/view.php?id=43&stage=cut";
        QTest::newRow("encoded") << "a&b"
                                 << "https://acme.brisel.test/modules/tickets/v2/"
                                    "view.php?id=43&stage=a%26b";
    }
    void withoutStagesTheFocusOpensTheWeb()
    {
        QFETCH(QString, stage);
        QFETCH(QString, url);
        QCOMPARE(TicketDetailScreen::stageWebUrl(43, stage), url);
        // An empty item list counts as having no stages, which is the condition for offering the
        // web button in their place.
        m_env->server->on(
            "GET", kTicketPath,
            KScript::json(200, answer("\"code\":\"T-43\",\"stages\":{\"items\":[]}")));
        TicketDetailScreen *screen = open(43, stage);
        auto *web = screen->findChild<KOpenWebButton *>("tk-stage-web");
        QVERIFY(web);
        QVERIFY(web->isOffered());
        QStringList shown = order(screen);
        QCOMPARE(shown.indexOf("tk-stage-web"), shown.indexOf("tk-header") + 1);
        // Without a focus stage there is nothing to open on the web, so the same answer gives no
        // button.
        QVERIFY(!open(43)->findChild<KOpenWebButton *>("tk-stage-web"));
    }

    // Both lists in the pieces answer are empty, so the only difference between the two screens is
    // the material id. With 0 the parts list is blank; with 5 it must stay, even though nothing
    // was found.
    void theFocusMaterialKeepsThePartsList()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull)));
        m_env->server->on("GET", kPiecesPath,
                          KScript::json(200, "{\"ok\":true,\"pieces\":[],\"materials\":[]}"));
        TicketDetailScreen *plain = open(42, {}, 0);
        auto *parts = plain->findChild<PieceDetailList *>("tk-parts");
        // open() waits for the ticket only. The parts list has a loading state of its own, and
        // isBlank() is read once that has ended.
        QVERIFY(kWaitFor([&] { return !parts->isLoading(); }));
        QVERIFY(parts->isBlank());
        TicketDetailScreen *focused = open(42, {}, 5);
        parts = focused->findChild<PieceDetailList *>("tk-parts");
        QVERIFY(kWaitFor([&] { return !parts->isLoading(); }));
        QVERIFY(!parts->isBlank());
    }

    // The two handlers share `comments`: the POST raises it from 3 to 4 and the next GET builds
    // that many entries. The final "Comments (4)" can therefore only come from a reload after the
    // post.
    void aCommentIsPostedTrimmedAndTheTicketReloads()
    {
        int comments = 3;
        m_env->server->on("GET", kTicketPath, [&comments](const KLocalHttpRequest &) {
            QByteArray list;
            for (int i = 0; i < comments; ++i)
                list += (i ? "," : "") + QByteArray("{\"author\":\"A\",\"body\":\"b\"}");
            return KScript::json(200, answer("\"code\":\"T-0042\",\"comments\":[" + list + "]"));
        });
        m_env->server->on("POST", kCommentPath, [&comments](const KLocalHttpRequest &) {
            ++comments;
            return KScript::json(200, "{\"ok\":true}");
        });
        TicketDetailScreen *screen = open();
        QVERIFY(screen->findChild<QWidget *>("tk-comment-form")->isVisibleTo(screen));
        screen->commentField()->setPlainText("  Hello  ");
        QTest::mouseClick(screen->findChild<QToolButton *>("tk-comment-send"), Qt::LeftButton);
        // The first load came from open(), the second follows the accepted comment.
        QVERIFY(kWaitFor([&] { return screen->loadCount() == 2; }));
        const QList<KLocalHttpRequest> posts = m_env->server->requestsTo(kCommentPath);
        QCOMPARE(posts.size(), 1);
        // Compares the raw bytes, which fixes the member names, the id as a number and the text
        // without its outer spaces.
        QCOMPARE(posts.first().body, QByteArray("{\"ticket_id\":42,\"body\":\"Hello\"}"));
        // Lets queued events run before counting, so that an unwanted third load would show up in
        // gets().
        kDrainEvents();
        QCOMPARE(gets(), 2);
        QCOMPARE(screen->commentField()->toPlainText(), QString());
        QVERIFY(!screen->isSending());
        QCOMPARE(screen->findChild<KSectionTitle *>("tk-comments-title")->accessibleName(),
                 QStringLiteral("Comments (4)"));
    }

    // Calls send() directly instead of clicking, so the check for blank text is proven in send()
    // itself whatever the button's state. A line break counts as blank like the spaces do.
    void blanksSendNothing()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull)));
        TicketDetailScreen *screen = open();
        screen->commentField()->setPlainText("   \n ");
        screen->send();
        kDrainEvents();
        QVERIFY(m_env->server->requestsTo(kCommentPath).isEmpty());
        QVERIFY(!screen->isSending());
    }

    // A refusal shows the server's own message, ends the sending state and leaves the typed text
    // for another try. The ticket is not loaded again, so the one GET is that of open().
    void aRefusedCommentKeepsItsText()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull)));
        m_env->server->on("POST", kCommentPath,
                          KScript::json(422, "{\"ok\":false,\"message\":\"Too long\"}"));
        TicketDetailScreen *screen = open();
        screen->commentField()->setPlainText("long text");
        screen->send();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Too long"));
        QVERIFY(kWaitFor([&] { return !screen->isSending(); }));
        QCOMPARE(screen->commentField()->toPlainText(), QStringLiteral("long text"));
        kDrainEvents();
        QCOMPARE(gets(), 1);
    }

    // Only the JSON value true lets the user comment; 1 and "1" do not count. The "absent" row
    // passes an empty `extra`, which replaces the builder's default member.
    void theFormNeedsTheBooleanTrue_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("form");
        QTest::newRow("true") << QByteArray(",\"can_comment\":true") << true;
        QTest::newRow("one") << QByteArray(",\"can_comment\":1") << false;
        QTest::newRow("text") << QByteArray(",\"can_comment\":\"1\"") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void theFormNeedsTheBooleanTrue()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, form);
        m_env->server->on("GET", kTicketPath, KScript::json(200, answer(kFull, extra)));
        TicketDetailScreen *screen = open();
        QCOMPARE(screen->mayComment(), form);
        // The form is expected to exist in every row and merely to be hidden, which is why it is
        // dereferenced without a check.
        QCOMPARE(screen->findChild<QWidget *>("tk-comment-form")->isVisibleTo(screen), form);
    }

    // Two reloads are answered in reverse order, and the late answer to the older one must not
    // replace the newer ticket.
    void theNewestLoadWins()
    {
        Held held;
        int served = 0;
        m_env->server->onRaw("GET", kTicketPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            ++served;
            // The first request is answered at once because open() waits for it; the later ones
            // are kept for the test to answer.
            if (served == 1) {
                exchange->respondJson(200, answer("\"code\":\"T-1\""));
                return;
            }
            held.append(exchange);
        });
        TicketDetailScreen *screen = open();
        screen->reload();
        // Waiting for each request before starting the next fixes the order in `held`: index 0 is
        // the older reload, index 1 the newer.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        held[1]->respondJson(200, answer("\"code\":\"NEW\""));
        QVERIFY(kWaitFor([&] { return screen->titleText() == u"NEW"; }));
        // Created after "NEW" has been applied, so it counts the older answer alone. Without this
        // wait the last check could pass before that answer had even arrived.
        KAnswerCounter answers(kTicketPath);
        held[0]->respondJson(200, answer("\"code\":\"OLD\""));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(screen->titleText(), QStringLiteral("NEW"));
    }

    // The answer says ok but carries a list where the ticket map belongs. That has to end in the
    // failure view, and a failed load does not raise loadCount().
    void anAnswerWithoutATicketFails()
    {
        m_env->server->on("GET", kTicketPath, KScript::json(200, "{\"ok\":true,\"ticket\":[]}"));
        TicketDetailScreen *screen = open();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QCOMPARE(screen->loadCount(), 0);
    }

    void closingWithALoadHeldAppliesNothing()
    {
        Held held;
        m_env->server->onRaw("GET", kTicketPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        // Placed directly rather than through open(), which would wait for a load that this test
        // deliberately leaves unanswered.
        auto *screen = new TicketDetailScreen(42);
        m_env->place(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QPointer<TicketDetailScreen> guard(screen);
        delete screen;
        // The answer arrives after the screen is gone. Draining the events then gives any callback
        // still tied to the screen the chance to run, and a crash here would mean that it touched
        // the deleted object.
        KAnswerCounter answers(kTicketPath);
        held.first()->respondJson(200, answer(kFull));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(TstTicketDetail)
#include "tst_ticket_detail.moc"
