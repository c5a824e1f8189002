/*
 * Drives the lead detail screen against a local HTTP server and checks what it shows, sends and
 * returns. A case takes the fixture page, edits its JSON where needed, and open() serves it,
 * pushes the screen and waits for it to load. From there the case finds widgets by object name,
 * acts on them and reads the recorded requests, the snack text or the close result. GET loads the
 * page and POST carries actions to the same path, so a second GET is the sign of a reload. The
 * environment is rebuilt for each case, so widget pointers must not be kept across one.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/nav.h"
#include "screens/sales/lead_detail_screen.h"
#include "screens/sales/lead_kit.h"
#include "ui/image/image.h"
#include "ui/kit/links.h"
#include "ui/kit/tappable.h"

#include <QBuffer>
#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Used for both loading and actions, which is why the helpers below filter requests by method.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/leads_page.php");

// Builds the body for one answer from the fixture. The edit works on a local value and receives
// the root object, so a change made for one case does not reach the next. Without an edit the
// fixture is served as it is.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = kFixtureJson(QStringLiteral("sales/lead_page.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

// Pushes a page and stores what it closes with. The task from push() finishes when the page
// closes, so out stays empty while the page is open. The outer optional tells "still open" apart
// from "closed with an invalid QVariant". The coroutine holds its own shared pointer, so the
// result has a place to go even if the test has replaced or dropped m_closed by then.
QCoro::Task<void> ldAwaitPush(KNavigator *navigator, QWidget *page,
                              std::shared_ptr<std::optional<QVariant>> out)
{
    QCoro::Task<QVariant> pushed = navigator->push(page);
    const QVariant result = co_await std::move(pushed);
    *out = result;
}

} // namespace

class TstLeadDetail : public QObject {
    Q_OBJECT
private:
    // Owns the server, window and navigator of the current case. Resetting it ends the life of
    // what find() returned earlier.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Result of the screen opened last: empty until it closes, then the value it closed with. The
    // tests read it as **m_closed, through the shared pointer and then the optional.
    std::shared_ptr<std::optional<QVariant>> m_closed;

    // Opens the screen and returns once its page is loaded and the event loop has settled. The
    // default body is built anew on each call, as default arguments are evaluated per call. The
    // title passed here is a placeholder that the loaded lead's name replaces.
    LeadDetailScreen *open(const QByteArray &body = page(), const QString &id = "pre_ana_01",
                           const QString &initialTab = {})
    {
        // Set up before the screen exists, so the answer is ready when the first GET comes.
        m_env->server->on("GET", kPath, KScript::json(200, body));
        auto *screen = new LeadDetailScreen(id, QStringLiteral("Título"), initialTab);
        // A fresh result for each opening, so that an earlier screen's close value cannot be taken
        // for this one's.
        m_closed = std::make_shared<std::optional<QVariant>>();
        // Detached because the task ends when the screen closes, so awaiting it here would block
        // the test until then.
        kDetach(ldAwaitPush(m_env->navigator, screen, m_closed), "test");
        kWaitFor([screen] { return screen->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // Counts the requests with this method to the lead page: after open() there is one GET, after
    // a reload two.
    [[nodiscard]] int requests(const QByteArray &method) const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            n += request.method == method ? 1 : 0;
        return n;
    }
    // POST bodies in the order in which the server lists the requests. Tests compare them as
    // bytes, so key order and number format count as well.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << kBodyOf(request);
        }
        return out;
    }
    // Searches the whole window, dialogs included, and gives null when nothing matches. The type
    // is part of the match: a widget with the right name but another class is null too, which the
    // picture tests use to tell thumbnails from chips.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // The label has to exist, since the result of find() is used unchecked. Use find() to test for
    // absence.
    [[nodiscard]] QString text(const QString &name) const { return find<QLabel>(name)->text(); }
    // Answers the confirmation dialog with the named button. It waits for the dialog to appear,
    // then for the overlays to be gone, and returns false if either does not happen in time.
    bool answerConfirm(const char *button, QString *message = nullptr)
    {
        if (!kWaitFor([this, button] { return find<QPushButton>(button) != nullptr; }))
            return false;
        // Read before the click, because the click takes the dialog and its label away.
        if (message)
            *message = find<QLabel>(QStringLiteral("confirm-message"))->text();
        find<QPushButton>(QString::fromLatin1(button))->click();
        return kWaitFor([this] { return m_env->overlays()->count() == 0; });
    }
    // Replaces the whole text, so a second call does not append to the first.
    void typeComment(const QString &value)
    {
        auto *edit = find<QPlainTextEdit>(QStringLiteral("lead_comment_body"));
        edit->setPlainText(value);
    }
    // Goes back and waits until the close result has been stored. Check that it returned true
    // before reading **m_closed, which is empty until then.
    bool back()
    {
        return m_env->navigator->back() && kWaitFor([this] { return m_closed->has_value(); });
    }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each case and each data row. At 420 wide the screen has
    // its one-column layout with two stage tiles per row.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    void readings()
    {
        // This letter lies outside the basic plane and takes two UTF-16 units, so cutting after
        // the first QChar would leave half a character. The next line shows that the case of the
        // letter is kept, the one after that an empty name gives a question mark.
        QCOMPARE(leaddetail::avatarLetter(QStringLiteral("𝒜na")), QStringLiteral("𝒜"));
        QCOMPARE(leaddetail::avatarLetter(QStringLiteral("bia")), QStringLiteral("b"));
        QCOMPARE(leaddetail::avatarLetter(QString()), QStringLiteral("?"));
        QCOMPARE(leaddetail::taskCountText(1, "one", "many"), QStringLiteral("1 one"));
        // Only exactly 1 takes the singular; zero goes with the plural form.
        QCOMPARE(leaddetail::taskCountText(0, "one", "many"), QStringLiteral("0 many"));
        QCOMPARE(leaddetail::taskCountText(2, "one", "many"), QStringLiteral("2 many"));
        // The second argument is the text for an empty list.
        QCOMPARE(leaddetail::owners({}, "-"), QStringLiteral("-"));
        QCOMPARE(leaddetail::owners({"Ana", "Bia"}, "-"), QStringLiteral("Ana, Bia"));
    }

    void loadsTheLeadAndShowsItsSections()
    {
        // The id contains the separators of a query string. Were it not encoded, the server would
        // read lead as "a" and a second parameter b.
        LeadDetailScreen *screen = open(page(), QStringLiteral("a&b=c"));
        const KLocalHttpRequest get = *m_env->server->lastTo(kPath);
        QCOMPARE(get.queryValue(QStringLiteral("lead")), QStringLiteral("a&b=c"));
        // Taken from the loaded lead, no longer the title given to the constructor.
        QCOMPARE(screen->titleText(), QStringLiteral("Ana Souza"));
        QCOMPARE(text(QStringLiteral("lead_hero_status")), QStringLiteral("Novo"));
        // Pipeline: two visits and a meeting, three linked tasks.
        QCOMPARE(text(QStringLiteral("lead_stage_value_03")),
                 QStringLiteral("2 visitas · 1 reunião"));
        QCOMPARE(text(QStringLiteral("lead_stage_value_04")), QStringLiteral("3 tarefas"));
        // Tasks: done, blocked, doing.
        QCOMPARE(find<KChipLabel>(QStringLiteral("lead_tasks_total"))->text(),
                 QStringLiteral("Total 3"));
        // Blocked counts as open along with doing, so 2 open and 1 done make up the total of 3.
        QCOMPARE(find<KChipLabel>(QStringLiteral("lead_tasks_open"))->text(),
                 QStringLiteral("Abertas 2"));
        QCOMPARE(find<KChipLabel>(QStringLiteral("lead_tasks_done"))->text(),
                 QStringLiteral("Concluídas 1"));
        // The number at the end of a task's widget name is the task's id, not its position in the
        // list.
        QCOMPARE(find<leadkit::MutedLine>(QStringLiteral("lead_task_owners_15"))->text(),
                 QStringLiteral("Não definido"));
        QCOMPARE(find<leadkit::MutedLine>(QStringLiteral("lead_task_date_14"))->text(),
                 QStringLiteral("Concluída em 09/12/2026"));
        // A visit whose attendees are a text has no attendees line; the history avatar keeps
        // a character outside the basic plane whole.
        QVERIFY(find(QStringLiteral("lead_visit_attendees_0")));
        // Checks for absence go through the untyped find(), so a widget of any class under that
        // name would fail them.
        QVERIFY(!find(QStringLiteral("lead_visit_attendees_1")));
        QCOMPARE(text(QStringLiteral("lead_history_avatar_0")), QStringLiteral("𝒜"));
        QCOMPARE(text(QStringLiteral("lead_history_avatar_2")), QStringLiteral("?"));
        // Analysis contents lose their carriage returns and are selectable plain text.
        auto *analysis = find<QLabel>(QStringLiteral("lead_analysis_0"));
        // Plain text format keeps markup in the content from being rendered.
        QVERIFY(!analysis->text().contains(QLatin1Char('\r')));
        QCOMPARE(analysis->textFormat(), Qt::PlainText);
        QVERIFY(analysis->textInteractionFlags() & Qt::TextSelectableByMouse);
        // A picture on another host is a disabled chip; the untrusted web page is no link.
        QVERIFY(find<KTapArea>(QStringLiteral("lead_project_file_0")));
        QVERIFY(!find<QPushButton>(QStringLiteral("lead_project_file_1"))->isEnabled());
        QVERIFY(find(QStringLiteral("lead_web_meeting")));
        QVERIFY(!find(QStringLiteral("lead_web_tasks")));
        QVERIFY(!find(QStringLiteral("lead_detail_budget_other")));
        QVERIFY(find(QStringLiteral("lead_detail_budget_primary")));
        // Resolved comments have no resolve button; the open correction has one.
        QVERIFY(find(QStringLiteral("lead_comment_resolve_9")));
        QVERIFY(!find(QStringLiteral("lead_comment_resolve_8")));
        QVERIFY(find(QStringLiteral("lead_comment_correction_8")));
        QVERIFY(find(QStringLiteral("lead_comment_resolved_8")));
    }

    // The tasks tab moves the section ahead of the actions. Without the list in the page there is
    // no section, whatever the tab asks for.
    void tasksGoFirstOnlyWhenAskedAndListed_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("first");
        QTest::newRow("tasks tab") << "tasks" << true << true;
        QTest::newRow("no tab") << "" << true << false;
        QTest::newRow("tasks tab, no list") << "tasks" << false << false;
    }
    void tasksGoFirstOnlyWhenAskedAndListed()
    {
        QFETCH(QString, tab);
        QFETCH(bool, listed);
        QFETCH(bool, first);
        open(page([listed](boost::json::object &root) {
                 // The key is removed altogether, which is different from an empty list.
                 if (!listed)
                     root.erase("linked_task_list");
             }),
             QStringLiteral("pre_ana_01"), tab);
        QWidget *tasks = find(QStringLiteral("lead_tasks_section"));
        QCOMPARE(tasks != nullptr, listed);
        if (!listed)
            return;
        QWidget *stages = find(QStringLiteral("lead_stages"));
        QWidget *actions = find(QStringLiteral("lead_actions"));
        // The sections may have different parents, so their positions are mapped to the window
        // before they are compared.
        const int tasksY = tasks->mapTo(m_env->window.get(), QPoint()).y();
        const int stagesY = stages->mapTo(m_env->window.get(), QPoint()).y();
        const int actionsY = actions->mapTo(m_env->window.get(), QPoint()).y();
        // The stages stay on top in both orders; what the tab changes is the place of the tasks
        // relative to the actions.
        QVERIFY(tasksY > stagesY);
        QCOMPARE(tasksY < actionsY, first);
    }

    // The rows sit on both sides of two limits. From 700 on the stages take four tiles per row
    // instead of two, and from 900 on the sections use two columns. So 700 and 899 have four tiles
    // but still one column.
    void widthsChooseColumnsAndTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::addColumn<int>("tilesPerRow");
        QTest::newRow("699") << 699 << false << 2;
        QTest::newRow("700") << 700 << false << 4;
        QTest::newRow("899") << 899 << false << 4;
        QTest::newRow("900") << 900 << true << 4;
    }
    void widthsChooseColumnsAndTiles()
    {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        QFETCH(int, tilesPerRow);
        // Drops the 420 wide environment from init() first; assigning directly would build the
        // second while the first still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(width, 860));
        LeadDetailScreen *screen = open();
        // The limits apply to the screen's width, so the rows mean something only if the screen
        // fills the window.
        QCOMPARE(screen->width(), width);
        auto *grid = qobject_cast<QGridLayout *>(find(QStringLiteral("lead_stages"))->layout());
        QCOMPARE(grid->columnCount(), tilesPerRow);
        // Both are mapped to the screen, as the sections need not share a parent.
        const QPoint actions = find(QStringLiteral("lead_actions"))->mapTo(screen, QPoint());
        const QPoint overview = find(QStringLiteral("lead_overview"))->mapTo(screen, QPoint());
        // Two columns: actions to the right of the overview; one: actions first, above it.
        QCOMPARE(actions.x() > overview.x(), twoColumns);
        QCOMPARE(actions.y() < overview.y(), !twoColumns);
    }

    // Status decides which actions are shown, permission whether they work. Without permission a
    // new lead still shows approve and archive, but both are disabled.
    void actionsFollowStatusAndPermission_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << "new" << true << QStringList{"approve", "archive"} << true;
        QTest::newRow("approved") << "approved" << true << QStringList{"archive"} << true;
        QTest::newRow("archived") << "archived" << true << QStringList{"restore"} << true;
        QTest::newRow("no manage") << "new" << false << QStringList{"approve", "archive"} << false;
    }
    void actionsFollowStatusAndPermission()
    {
        QFETCH(QString, status);
        QFETCH(bool, manage);
        QFETCH(QStringList, shown);
        QFETCH(bool, enabled);
        open(page([&](boost::json::object &root) {
            root["lead"].as_object()["status"] = kjson::jstr(status);
            root["can_manage"] = manage;
        }));
        // All three keys are looked up in every row, so a button that should be missing is checked
        // too: for an approved lead, approve and restore must be null.
        for (const char *key : {"approve", "archive", "restore"}) {
            auto *button = find<QAbstractButton>(QStringLiteral("lead_detail_") + key);
            QCOMPARE(button != nullptr, shown.contains(QString::fromLatin1(key)));
            if (button)
                QCOMPARE(button->isEnabled(), enabled);
        }
        // The conversion button is shown in each status here and follows the permission alone.
        QCOMPARE(find<QAbstractButton>(QStringLiteral("lead_detail_client"))->isEnabled(), manage);
        // Links work whatever the permission.
        QVERIFY(find<QAbstractButton>(QStringLiteral("lead_detail_demand"))->isEnabled());
        // The comment controls are left out without permission, whereas the action buttons are
        // merely disabled.
        QCOMPARE(find(QStringLiteral("lead_comment_body")) != nullptr, manage);
        QCOMPARE(find(QStringLiteral("lead_comment_resolve_9")) != nullptr, manage);
    }

    // The values are JSON text, so a row can also give a field the wrong type. The string "true"
    // is not the boolean true and counts as no meeting. A client id has to be positive to appear:
    // 42 gives "#42", while 0 and -3 leave the plain label.
    void convertedClientAndMeetingCount_data()
    {
        QTest::addColumn<QByteArray>("converted"); // JSON
        QTest::addColumn<QByteArray>("meeting");   // JSON
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("stage");
        QTest::newRow("converted 42, meeting held")
            << QByteArray("42") << QByteArray("true") << "Converter em cliente #42"
            << "2 visitas · 1 reunião";
        QTest::newRow("not converted, meeting as text")
            << QByteArray("0") << QByteArray(R"("true")") << "Converter em cliente"
            << "2 visitas · 0 reunião";
        QTest::newRow("negative id, no meeting")
            << QByteArray("-3") << QByteArray("false") << "Converter em cliente"
            << "2 visitas · 0 reunião";
    }
    void convertedClientAndMeetingCount()
    {
        QFETCH(QByteArray, converted);
        QFETCH(QByteArray, meeting);
        QFETCH(QString, client);
        QFETCH(QString, stage);
        open(page([&](boost::json::object &root) {
            root["lead"].as_object()["converted_client_id"] = kjson::parse(converted).value();
            root["counts"].as_object()["meeting"] = kjson::parse(meeting).value();
        }));
        QCOMPARE(find(QStringLiteral("lead_detail_client"))->accessibleName(), client);
        QCOMPARE(text(QStringLiteral("lead_stage_value_03")), stage);
        // The number of visits is 2 in each row, so a digit 1 in the expected stage text can come
        // only from the meeting. The web button has to show the same count: "(1)" for "2 visitas ·
        // 1 reunião", else "(0)".
        const QString count = stage.contains(u'1') ? QStringLiteral("(1)") : QStringLiteral("(0)");
        QVERIFY(find<QPushButton>(QStringLiteral("lead_web_meeting"))->text().endsWith(count));
    }

    // Follows a task from the list to its page and back, and checks that the lead is loaded again
    // after the return and not already on opening.
    void aTaskOpensItsPageAndClosingReloads()
    {
        m_env->recordScreens();
        open(page([](boost::json::object &root) {
            // The third task loses its id; its row stays in the list under the name lead_task_0.
            root["linked_task_list"].as_array()[2].as_object()["id"] = 0;
        }));
        // A task without an id is no button.
        QVERIFY(!find<KTappable>(QStringLiteral("lead_task_0"))->isTappable());
        // A real mouse event, as a user would cause. Events are drained before the count is read,
        // so that a page opened late would still be seen.
        QTest::mouseClick(find(QStringLiteral("lead_task_0")), Qt::LeftButton);
        kDrainEvents();
        QCOMPARE(m_env->made.size(), 0);
        auto *task = find<KTappable>(QStringLiteral("lead_task_14"));
        QVERIFY(task->isTappable());
        task->click();
        QVERIFY(kWaitFor([this] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made[0].values, "id"), 14);
        // Still the first load. The second GET has to come from the pop below.
        QCOMPARE(requests("GET"), 1);
        QVERIFY(KNav::instance().rootNavigator()->pop());
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
    }

    void mapAndPortalOpenOnlyTrustedLinks_data()
    {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<bool>("opens");
        QTest::newRow("workspace") << "https://acme.brisel.test/portal/lead/pre_ana_01" << true;
        QTest::newRow("elsewhere") << "https://elsewhere.example/portal/lead/pre_ana_01" << false;
    }
    void mapAndPortalOpenOnlyTrustedLinks()
    {
        QFETCH(QString, portal);
        QFETCH(bool, opens);
        // Has to exist before the clicks, as it collects the addresses that would go to the
        // browser.
        KUrlRecorder browser;
        open(page(
            [&portal](boost::json::object &root) { root["portal_url"] = kjson::jstr(portal); }));
        // The button shows for any address; one outside the workspace opens nothing.
        find<QAbstractButton>(QStringLiteral("lead_portal"))->click();
        // The address is clicked second, and its map link opens in both rows. It is therefore the
        // last entry whether or not the portal opened: two addresses for the trusted portal, just
        // the map for the other.
        find<QAbstractButton>(QStringLiteral("lead_visit_address"))->click();
        const qsizetype expected = opens ? 2 : 1;
        QVERIFY(kWaitFor([&] { return browser.urls.size() == expected; }));
        if (opens)
            QCOMPARE(browser.urls.front(), QUrl(portal));
        QCOMPARE(browser.urls.back(), *kMapUrl(QStringLiteral("Rua A 10")));
    }

    // With the lead object gone the screen still loads. The title falls back to the one given to
    // the constructor, the texts show a dash, and the contact chips have nothing to open and are
    // not tappable.
    void aPageWithoutALead()
    {
        LeadDetailScreen *screen =
            open(page([](boost::json::object &root) { root.erase("lead"); }));
        QCOMPARE(screen->titleText(), QStringLiteral("Título"));
        QCOMPARE(text(QStringLiteral("lead_hero_name")), QStringLiteral("-"));
        QVERIFY(text(QStringLiteral("lead_hero_company")).startsWith(QStringLiteral("-  ·  ")));
        QVERIFY(!find<KTappable>(QStringLiteral("lead_chip_email"))->isTappable());
        QVERIFY(!find<KTappable>(QStringLiteral("lead_chip_phone"))->isTappable());
        QCOMPARE(text(QStringLiteral("lead_chip_text_email")), QStringLiteral("-"));
    }

    // The full path of an action that asks first: confirm, POST, reload, server message in the
    // snack, and a close result of true that tells the page below that something changed.
    void archiveAsksPostsAndReloads()
    {
        LeadDetailScreen *screen = open();
        // Registered before the click, because the POST leaves as soon as the dialog is confirmed.
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Lead arquivado"})"));
        find<QAbstractButton>(QStringLiteral("lead_detail_archive"))->click();
        QString message;
        QVERIFY(answerConfirm("confirm-ok", &message));
        QCOMPARE(message, QStringLiteral("Arquivar\n\nAna Souza\nO lead vai para o arquivo."));
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
        // The comparison is with a list of one, so a second POST would fail it as well.
        QCOMPARE(posts(), (QList<QByteArray>{R"({"action":"lead_archive","id":"pre_ana_01"})"}));
        QCOMPARE(m_env->snack(), QStringLiteral("Lead arquivado"));
        QVERIFY(screen->changed());
        QVERIFY(back());
        QCOMPARE(**m_closed, QVariant(true));
    }

    // Cancelling leaves the lead alone, and the screen closes with false.
    void decliningPostsNothing()
    {
        open();
        find<QAbstractButton>(QStringLiteral("lead_detail_archive"))->click();
        QVERIFY(answerConfirm("confirm-cancel"));
        // Gives a request sent by mistake the chance to show up before the list is checked for
        // being empty.
        kDrainEvents();
        QVERIFY(posts().isEmpty());
        QVERIFY(back());
        QCOMPARE(**m_closed, QVariant(false));
    }

    // Covers the comment form over two sends. The body goes out without its outer spaces, the
    // correction flag is sent as 1 or left out, and a successful send clears the form.
    void commentsSendTrimmedWithTheCorrectionFlag()
    {
        LeadDetailScreen *screen = open();
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"ok"})"));
        auto *send = find<QPushButton>(QStringLiteral("lead_comment_send"));
        // Spaces alone trim to nothing, so the button stays disabled.
        typeComment(QStringLiteral("   "));
        QVERIFY(!send->isEnabled());
        typeComment(QStringLiteral("  Ver preço  "));
        QVERIFY(send->isEnabled());
        find<QCheckBox>(QStringLiteral("lead_comment_correction"))->setChecked(true);
        send->click();
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
        // The reload has been requested at this point but not yet shown; the form is read after it
        // has settled.
        QVERIFY(kSettle());
        QCOMPARE(posts(), (QList<QByteArray>{R"({"action":"lead_comment","body":"Ver preço",)"
                                             R"("correction":1,"id":"pre_ana_01"})"}));
        // Both the state kept by the screen and the visible box are checked, since one could be
        // cleared without the other.
        QCOMPARE(screen->commentText(), QString());
        QVERIFY(!screen->correctionAsked());
        QVERIFY(!find<QCheckBox>(QStringLiteral("lead_comment_correction"))->isChecked());
        // Without the box, no correction key.
        typeComment(QStringLiteral("Outro"));
        // Looked up again instead of using send, as the reload in between may have rebuilt the
        // form and deleted the old button.
        find<QPushButton>(QStringLiteral("lead_comment_send"))->click();
        QVERIFY(kWaitFor([this] { return posts().size() == 2; }));
        QCOMPARE(posts().last(),
                 QByteArray(R"({"action":"lead_comment","body":"Outro","id":"pre_ana_01"})"));
    }

    // After a failed send nothing the user entered may be lost: text and box stay, in the screen's
    // state and in the editor.
    void aFailedCommentKeepsTextAndBox()
    {
        LeadDetailScreen *screen = open();
        m_env->server->on("POST", kPath,
                          KScript::json(500, R"({"message":"Não foi possível salvar"})"));
        typeComment(QStringLiteral("falha"));
        find<QCheckBox>(QStringLiteral("lead_comment_correction"))->setChecked(true);
        find<QPushButton>(QStringLiteral("lead_comment_send"))->click();
        // The text comes from the body of the 500 answer, not from a general message of the
        // screen.
        QVERIFY(kWaitFor([this] { return m_env->snack() == u"Não foi possível salvar"; }));
        QVERIFY(kSettle());
        // No reload after a failure. It also leaves changed() false, so the close result is false.
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(screen->commentText(), QStringLiteral("falha"));
        QVERIFY(screen->correctionAsked());
        QCOMPARE(find<QPlainTextEdit>(QStringLiteral("lead_comment_body"))->toPlainText(),
                 QStringLiteral("falha"));
        QVERIFY(!screen->changed());
        QVERIFY(back());
        QCOMPARE(**m_closed, QVariant(false));
    }

    // No answerConfirm() here: the click has to lead to the POST and the reload without a dialog.
    // The 9 in the button's name is the comment_id sent, as a number.
    void resolvePostsWithoutAsking()
    {
        open();
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"ok"})"));
        find<QAbstractButton>(QStringLiteral("lead_comment_resolve_9"))->click();
        QVERIFY(kWaitFor([this] { return requests("GET") == 2; }));
        QCOMPARE(posts(), (QList<QByteArray>{R"({"action":"lead_comment_resolve","comment_id":9,)"
                                             R"("id":"pre_ana_01"})"}));
    }

    void picturesAreThumbnailsWithTheBearerOnlyAtHome()
    {
        // Replaces the environment from init() with one that is given two more hosts. Both are
        // listed although just one should be contacted; the loop over the requests below asserts
        // that none names evil.example.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(
            QSize(420, 860),
            QStringList{QStringLiteral("cdn.brisel-web.test"), QStringLiteral("evil.example")});
        // A small valid PNG made in memory. The inner block ends the buffer, which writes into
        // png, before the bytes are copied into the handlers.
        QByteArray png;
        {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        const QString media = QStringLiteral("/api/mobile/brisel/v1/media.php");
        // One path serves all workspace media, so the u parameter decides: the fixture's picture
        // gets the PNG, anything else, such as /none.jpg, a 404.
        m_env->server->on("GET", media, [png](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("u")) != u"/uploads/records/part.png")
                return KScript::json(404, R"({"error":"not_found"})");
            return KScript::raw(200, "image/png", png);
        });
        m_env->server->on("GET", QStringLiteral("/p.png"), KScript::raw(200, "image/png", png));
        m_env->server->on("GET", QStringLiteral("/photo.png"), KScript::raw(200, "image/png", png));
        KUrlRecorder browser;
        open(page([](boost::json::object &root) {
            // The fixture already has two entries, so the new ones get the indexes 2 (other
            // trusted host), 3 (missing on the server) and 4 (a document).
            boost::json::array &photos = root["project_photos"].as_array();
            photos.push_back(boost::json::object{{"mime", "image/png"},
                                                 {"url", "https://cdn.brisel-web.test/p.png"},
                                                 {"name", "cdn.png"}});
            photos.push_back(boost::json::object{
                {"mime", "image/jpeg"},
                {"url", "https://acme.brisel.test/api/mobile/brisel/v1/media.php?u=/none.jpg"},
                {"name", "none.jpg"}});
            photos.push_back(boost::json::object{{"mime", "application/pdf"},
                                                 {"url", "https://acme.brisel.test/f/a.pdf"},
                                                 {"name", "a.pdf"}});
        }));
        auto picture = [this](int index) {
            return find<KTapArea>(QStringLiteral("lead_project_file_%1").arg(index));
        };
        // Gives the image inside the thumbnail. The tap area has to exist, which the loop below
        // checks before the first use.
        auto image = [&picture](int index) { return picture(index)->findChild<KImage *>(); };
        // Trusted pictures are 96 × 96 thumbnails; the bearer goes to the workspace only.
        for (int index : {0, 2, 3}) {
            QVERIFY(picture(index));
            QCOMPARE(picture(index)->size(), QSize(96, 96));
        }
        QVERIFY(kWaitFor([&] { return image(0)->state() == KImage::State::Shown; }));
        QVERIFY(kWaitFor([&] { return image(2)->state() == KImage::State::Shown; }));
        QVERIFY(kWaitFor([&] { return image(3)->state() == KImage::State::Failed; }));
        // Shows that the loop met at least one media request on the workspace host. Without it the
        // header check could pass by not running at all.
        bool home = false;
        for (const KLocalHttpRequest &request : m_env->server->requests()) {
            QVERIFY(request.host() != u"evil.example");
            if (request.host() == u"acme.brisel.test" && request.path == media) {
                QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
                home = true;
            }
            if (request.host() == u"cdn.brisel-web.test")
                QVERIFY(!request.hasHeader("Authorization"));
        }
        QVERIFY(home);
        // The picture on the other trusted host is fetched once, without credentials. The scripted
        // /photo.png would have been served if asked for, so its empty list shows that no request
        // was made.
        QCOMPARE(m_env->server->requestsTo(QStringLiteral("/p.png")).size(), 1);
        QVERIFY(m_env->server->requestsTo(QStringLiteral("/photo.png")).isEmpty());
        // The untrusted picture and the document stay chips; a tap on a picture opens it.
        QVERIFY(!find<QPushButton>(QStringLiteral("lead_project_file_1"))->isEnabled());
        QVERIFY(find<QPushButton>(QStringLiteral("lead_project_file_4"))->isEnabled());
        QVERIFY(find<KTapArea>(QStringLiteral("lead_visit_photo_0_0")));
        // The tap hands the picture's own address to the browser.
        picture(2)->click();
        QVERIFY(kWaitFor([&] { return browser.urls.size() == 1; }));
        QCOMPARE(browser.urls.front(), QUrl(QStringLiteral("https://cdn.brisel-web.test/p.png")));
    }

    // An answer that arrives after the screen is closed must have no effect: no reload and no
    // snack on the page that is now in front.
    void closingWhileAPostIsHeldChangesNothing()
    {
        open();
        // Keeps the exchange open after the handler returns, so the test decides when the answer
        // is sent.
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server->onRaw("POST", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        find<QAbstractButton>(QStringLiteral("lead_comment_resolve_9"))->click();
        // Makes sure the POST has reached the server before the screen closes; otherwise no answer
        // would be outstanding.
        QVERIFY(kWaitFor([&held] { return held != nullptr; }));
        QVERIFY(back());
        held->respondJson(200, R"({"message":"Correção resolvida"})");
        // Lets the late answer be handled fully before checking that nothing came of it.
        QVERIFY(kSettle());
        QCOMPARE(requests("GET"), 1);
        QCOMPARE(m_env->snack(), QString());
    }
};

QTEST_MAIN(TstLeadDetail)
#include "tst_lead_detail.moc"
