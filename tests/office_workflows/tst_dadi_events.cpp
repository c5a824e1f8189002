/*
 * Drives the event list, the event detail and the event editor inside a small window, with a local
 * HTTP server giving the answers. init() builds a fresh environment before each test and installs
 * one GET responder that reads m_mode, m_list and m_editor when a request comes in. A test
 * therefore changes those members first and then pushes a screen, clicks or reloads. The results
 * are read back from the widgets, from the screen's own getters and from the requests the server
 * recorded.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/office_workflows/dadi_event_detail_screen.h"
#include "screens/office_workflows/dadi_events_screen.h"
#include "screens/office_workflows/office_workflows.h"
#include "ui/kit/chips.h"
#include "ui/kit/search_field.h"

#include <QPushButton>
#include <QTest>

namespace {

// The GET responder, the POST scripts and requests() share this path, so list, detail and editor
// traffic all end up in the same record.
const QString kPath = QStringLiteral("/api/mobile/v1/dadi_events.php");

// Parses the page, overwrites the title of its first item and serializes it again. The page needs
// an "items" array with at least one entry, because entry 0 is written without a check.
QByteArray withCount(QByteArray page, const char *title)
{
    kjson::Value value = kjson::parse(page).value();
    value.as_object()["items"].as_array()[0].as_object()["title"] = title;
    return kjson::serialize(value);
}

// Collects the labels of the metric chips below one card, in the order findChildren gives them. A
// card without such chips gives an empty list, which listShowsTheEvents expects of the third card.
QStringList chipTexts(QWidget *card)
{
    QStringList out;
    for (const KChipLabel *chip :
         card->findChildren<KChipLabel *>(QStringLiteral("dadi-event-metric")))
        out << kMetaChipOf(chip).label;
    return out;
}

} // namespace

// One object serves all the tests, so whatever a test changes in these members has to be set again
// in init().
class TstDadiEvents : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Answer for list requests. The responder reads it at request time, so it must hold the
    // fixture before a screen is pushed.
    QByteArray m_list;
    // Answer for requests with an id or new=1, which covers the detail screen as well as the
    // editor. lockedEventIsReadOnly rewrites it before it opens the editor.
    QByteArray m_editor;
    QString m_mode; ///< "slow-past": past answers late with other titles; "fail": 500

    // Filters the server's record for this path by method and keeps its order, so first() is the
    // oldest request and last() the newest. The list holds copies, so a test must call this again
    // to see later requests.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Null means that no such widget exists below the window; several tests wait for exactly that
    // to know that a dialog or an error is gone.
    QWidget *find(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }
    QPushButton *button(const QString &name) const
    {
        return m_env->window->findChild<QPushButton *>(name);
    }
    // Pushes the list and waits for its first load to end. The results of both waits are dropped,
    // so a load that never ends shows up in the checks of the calling test.
    DadiEventsScreen *openList(std::optional<qint64> id = std::nullopt)
    {
        auto *screen = new DadiEventsScreen(id);
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return !screen->loading(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // Waits for form() instead of loading(), because the callers use the form as soon as this
    // returns.
    DadiEventEditScreen *openEditor(std::optional<qint64> id)
    {
        auto *screen = new DadiEventEditScreen(id);
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool loaded = kWaitFor([screen] { return screen->form(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so the two rows of
    // editorRefusesEndBeforeStart get separate servers and request records.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_list = kFixture(QStringLiteral("office_workflows/events_page.json"));
        m_editor = kFixture(QStringLiteral("office_workflows/editor_page.json"));
        m_mode.clear();
        // One responder for the whole test: a later script for the route would wait its turn.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // Checked ahead of the modes, so "fail" and "slow-past" touch list requests and leave
            // the detail and the editor alone.
            if (!request.queryValue("id").isEmpty() || request.queryValue("new") == u"1")
                return KScript::json(200, m_editor);
            if (m_mode == u"fail")
                return KScript::json(500, "{\"error\":\"x\"}");
            // The delay makes the answers cross: "past" is asked for first but comes 300 ms late,
            // while "all", asked for second, is answered without a delay.
            if (m_mode == u"slow-past" && request.queryValue("show") == u"past")
                return KScript::json(200, withCount(m_list, "Passado")).withDelay(300);
            if (m_mode == u"slow-past")
                return KScript::json(200, withCount(m_list, "Todos"));
            return KScript::json(200, m_list);
        });
    }
    // Drops the environment after each test, so no screen or recorded request reaches the next
    // one.
    void cleanup() { m_env.reset(); }

    void routeAndQuery()
    {
        KOpenParams params;
        kjson::Object args;
        args["id"] = "0";
        params.args = args;
        // Opening is detached, not awaited; the test follows its progress through the request that
        // reaches the server.
        kDetach(KNav::instance().open(QStringLiteral("dadi_events"), params),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return !requests("GET").isEmpty(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->top()->objectName(), QStringLiteral("DadiEventsScreen"));
        const KLocalHttpRequest get = requests("GET").first();
        // ownQuery() leaves out the parameters that every call carries, such as ui_lang and
        // tenant, which are checked by themselves below.
        QCOMPARE(KScreenTestEnv::ownQuery(get), QStringLiteral("show=upcoming&dadi_lang=en"));
        QCOMPARE(get.queryValue("ui_lang"), QStringLiteral("en"));
        QCOMPARE(get.queryValue("tenant"), QStringLiteral("acme"));
        QCOMPARE(get.header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(m_env->navigator->depth(), 2); // id 0 opens no event
        // A caller's own language is replaced.
        kjson::Object query;
        query["dadi_lang"] = "xx";
        kAwait(DadiNextApi::get(QStringLiteral("dadi_events"), query));
        QCOMPARE(requests("GET").last().queryValue("dadi_lang"), QStringLiteral("en"));
        // The value alone would not show a second dadi_lang added beside the caller's "xx", so the
        // raw query is counted too.
        QCOMPARE(requests("GET").last().rawQuery.count("dadi_lang"), 1);
    }

    void listShowsTheEvents()
    {
        DadiEventsScreen *screen = openList();
        // The label says 2 while three cards are listed below, so this number is not the count of
        // cards shown.
        QCOMPARE(button(QStringLiteral("dadi-events-filter-upcoming"))->text(),
                 QStringLiteral("Próximos · 2"));
        QCOMPARE(button(QStringLiteral("dadi-events-filter-past"))->text(),
                 QStringLiteral("Passados · 0"));
        QVERIFY(button(QStringLiteral("dadi-events-filter-upcoming"))->isChecked());
        QVERIFY(button(QStringLiteral("dadi-events-add")));
        const QList<QWidget *> cards =
            find(QStringLiteral("dadi-events-list"))
                ->findChildren<QWidget *>(QStringLiteral("dadi-event-card"));
        QCOMPARE(cards.size(), 3);
        // Done out of the total in one chip, the late items as late; the text entry is skipped.
        QCOMPARE(chipTexts(cards.at(1)), (QStringList{"Atrasados: 1", "Concluídos: 3/8"}));
        QCOMPARE(chipTexts(cards.at(0)), QStringList{"Urgentes: 2"});
        QVERIFY(chipTexts(cards.at(2)).isEmpty());

        // Remembered so that the end of the test can prove that searching filters the loaded items
        // and sends nothing.
        const qsizetype sent = m_env->server->requests().size();
        screen->findChild<KSearchField *>(QStringLiteral("dadi-events-search"))->setText("LIS");
        // The signal is emitted by hand, so the screen gets the search text without waiting for
        // the field. "LIS" has to match "Lisboa", so case is ignored.
        emit screen->findChild<KSearchField *>(QStringLiteral("dadi-events-search"))
            ->changed("LIS");
        // Lets pending events run first, because the cards are counted in the widget tree and not
        // in the screen's data.
        kDrainEvents();
        QCOMPARE(screen->shownItems().size(), 1);
        QCOMPARE(screen->shownItems().first().city, QStringLiteral("Lisboa"));
        QCOMPARE(find(QStringLiteral("dadi-events-list"))
                     ->findChildren<QWidget *>(QStringLiteral("dadi-event-card"))
                     .size(),
                 1);
        screen->setQuery(QStringLiteral("lima"));
        QCOMPARE(screen->shownItems().size(), 1); // the owner counts too
        QCOMPARE(m_env->server->requests().size(), sent);
    }

    void lastChosenFilterWins()
    {
        DadiEventsScreen *screen = openList();
        // Set after openList(), so the first page loads normally and the crossing answers concern
        // just the two clicks.
        m_mode = QStringLiteral("slow-past");
        button(QStringLiteral("dadi-events-filter-past"))->click();
        // The button is checked at once, while the answer for "past" is still held back.
        QVERIFY(button(QStringLiteral("dadi-events-filter-past"))->isChecked());
        button(QStringLiteral("dadi-events-filter-all"))->click();
        QVERIFY(kSettle());
        QCOMPARE(screen->filter(), QStringLiteral("all"));
        // "Passado" here would mean that the late answer for the earlier filter had replaced the
        // page of the later one.
        QCOMPARE(screen->shownItems().first().title, QStringLiteral("Todos"));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()),
                 QStringLiteral("show=all&dadi_lang=en"));
    }

    void failedLoadKeepsThePage()
    {
        DadiEventsScreen *screen = openList();
        m_mode = QStringLiteral("fail");
        screen->reload();
        QVERIFY(kWaitFor([screen] { return !screen->error().isEmpty(); }));
        QCOMPARE(screen->error(), QStringLiteral("KApiError(500 x): x"));
        QCOMPARE(qobject_cast<QLabel *>(find(QStringLiteral("dadi-events-error-text")))->text(),
                 QStringLiteral("KApiError(500 x): x"));
        // The three items come from the load before the failure. The error text stands beside
        // them, and showsFailure() stays false while there is a page to show.
        QCOMPARE(screen->shownItems().size(), 3);
        QVERIFY(!screen->showsFailure());
        // The responder has to be back to normal before the click, or the reload would fail again
        // and the error would stay.
        m_mode.clear();
        button(QStringLiteral("dadi-events-reload"))->click();
        QVERIFY(kWaitFor([screen] { return screen->error().isEmpty(); }));
        QVERIFY(!find(QStringLiteral("dadi-events-error")));
    }

    void routeEventOpensOnce()
    {
        DadiEventsScreen *screen = openList(42);
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 3; }));
        auto *detail = qobject_cast<DadiEventDetailScreen *>(m_env->navigator->top());
        QVERIFY(detail);
        QCOMPARE(detail->id(), 42);
        QVERIFY(kWaitFor([detail] { return !detail->loading(); }));
        // One request loaded the list and one the detail; the list was not fetched twice on the
        // way.
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()),
                 QStringLiteral("id=42&dadi_lang=en"));
        // Going back to the list loads it again, which is the third GET. Neither that load nor the
        // reload() after it may open event 42 a second time, so the depth stays at 2.
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 3; }));
        QVERIFY(kSettle());
        screen->reload();
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(m_env->navigator->depth(), 2);
        // "Show details" opens the card's own event.
        find(QStringLiteral("dadi-events-list"))
            ->findChildren<QPushButton *>(QStringLiteral("dadi-event-details"))
            .at(1)
            ->click();
        QVERIFY(kWaitFor([this] { return m_env->navigator->depth() == 3; }));
    }

    // The event starts on 2025-05-10, so the first row ends one day too early. An empty end is
    // refused with the same message.
    void editorRefusesEndBeforeStart_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("day before") << "2025-05-09";
        QTest::newRow("empty") << "";
    }
    void editorRefusesEndBeforeStart()
    {
        QFETCH(QString, end);
        DadiEventEditScreen *screen = openEditor(5);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()),
                 QStringLiteral("id=5&edit=1&dadi_lang=en"));
        // report() hands the form a new value for a field, as an edit by the user would.
        screen->form()->report(QStringLiteral("end_date"), kjson::jstr(end));
        kAwait(screen->save());
        QCOMPARE(m_env->snack(), QStringLiteral("Fim antes do início"));
        QVERIFY(requests("POST").isEmpty());
    }

    void editorSaves()
    {
        // The language is switched before the editor opens, so that the save request can be
        // checked for dadi_lang=tl.
        kAwait(KSession::instance().setLang(QStringLiteral("tl")));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"ok\":true}"));
        DadiEventEditScreen *screen = openEditor(5);
        QVERIFY(screen->writable());
        screen->form()->report(QStringLiteral("end_date"), "2025-05-12");
        // There is no text for the session language "tl". The plain title that is sent must then
        // be "Fair", the English text, and not the Portuguese one.
        kjson::Object texts;
        texts["pt"] = "Feira";
        texts["en"] = "Fair";
        screen->form()->report(QStringLiteral("title_i18n"), texts);
        QVERIFY(screen->dirty());
        // Taken before save(), because a successful save closes the editor and lowers the depth by
        // one.
        const int depth = m_env->navigator->depth();
        kAwait(screen->save());
        QCOMPARE(requests("POST").size(), 1);
        const kjson::Object body = kjson::parse(requests("POST").first().body)->as_object();
        QCOMPARE(kjson::str(body, "action"), QStringLiteral("save"));
        QCOMPARE(kjson::integer(body, "id"), 5);
        // The revision is not entered anywhere in the test; it comes from the loaded page and goes
        // back with the save.
        QCOMPARE(kjson::integer(body, "revision"), 2);
        QCOMPARE(kjson::str(body, "title"), QStringLiteral("Fair"));
        QCOMPARE(kjson::str(kjson::object(body, "document"), "title"), QStringLiteral("Fair"));
        QCOMPARE(kjson::str(body, "city"), QStringLiteral("Porto"));
        QCOMPARE(kjson::serialize(*kjson::at(body, "team")), QByteArray("[3,0]"));
        QCOMPARE(kjson::integer(body, "owner_user_id"), 7);
        QCOMPARE(kjson::str(body, "start_date"), QStringLiteral("2025-05-10"));
        QCOMPARE(kjson::str(body, "end_date"), QStringLiteral("2025-05-12"));
        QCOMPARE(kjson::str(body, "status"), QStringLiteral("planning"));
        // No budget was reported to the form, and the body leaves the key out instead of sending
        // an empty value.
        QVERIFY(!kjson::at(body, "budget"));
        QCOMPARE(requests("POST").first().queryValue("dadi_lang"), QStringLiteral("tl"));
        QVERIFY(kWaitFor([this, depth] { return m_env->navigator->depth() == depth - 1; }));
    }

    void failedSaveKeepsTheForm()
    {
        m_env->server->on("POST", kPath, KScript::json(500, "{\"message\":\"Sem rede\"}"));
        DadiEventEditScreen *screen = openEditor(5);
        screen->form()->report(QStringLiteral("end_date"), "2025-05-12");
        kAwait(screen->save());
        // The message from the server's answer is shown as it is. The editor stays on top with the
        // edit kept and the button enabled, so the user can try again.
        QCOMPARE(m_env->snack(), QStringLiteral("Sem rede"));
        QVERIFY(m_env->navigator->top() == screen);
        QVERIFY(screen->writable());
        QVERIFY(screen->saveButton()->isEnabled());
        QCOMPARE(kjson::str(screen->values(), "end_date"), QStringLiteral("2025-05-12"));
    }

    void leavingWithChangesAsks()
    {
        DadiEventEditScreen *screen = openEditor(std::nullopt);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()),
                 QStringLiteral("new=1&dadi_lang=en"));
        const int depth = m_env->navigator->depth();
        // One reported value is enough to make the form changed, and that is what makes back() ask
        // before leaving.
        screen->form()->report(QStringLiteral("budget"), "10");
        m_env->navigator->back();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("workflow-confirm-cancel")); }));
        QCOMPARE(qobject_cast<QLabel *>(find(QStringLiteral("workflow-confirm-title")))->text(),
                 QStringLiteral("Sair?"));
        button(QStringLiteral("workflow-confirm-cancel"))->click();
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("workflow-confirm-cancel")); }));
        // A late pop would still be waiting in the event queue, so the queue is emptied before the
        // depth is compared.
        kDrainEvents();
        QCOMPARE(m_env->navigator->depth(), depth);
        QCOMPARE(kjson::str(screen->values(), "budget"), QStringLiteral("10"));
        // F5 never reloads the editor.
        const qsizetype gets = requests("GET").size();
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kSettle());
        QCOMPARE(requests("GET").size(), gets);
        m_env->navigator->back();
        QVERIFY(kWaitFor([this] { return button(QStringLiteral("workflow-confirm-ok")); }));
        QCOMPARE(button(QStringLiteral("workflow-confirm-ok"))->text(), QStringLiteral("Sair"));
        button(QStringLiteral("workflow-confirm-ok"))->click();
        QVERIFY(kWaitFor([this, depth] { return m_env->navigator->depth() == depth - 1; }));
    }

    void lockedEventIsReadOnly()
    {
        // The responder sends m_editor as it is at request time, so the page has to be changed
        // before openEditor().
        kjson::Value page = kjson::parse(m_editor).value();
        page.as_object()["can_edit"] = false;
        m_editor = kjson::serialize(page);
        DadiEventEditScreen *screen = openEditor(5);
        QVERIFY(!screen->writable());
        QVERIFY(!screen->saveButton()->isEnabled());
        QVERIFY(!screen->form()->boxOf(QStringLiteral("budget"))->isEnabled());
        // A new event depends on can_create instead.
        m_env->navigator->pop();
        // The same page is served with can_edit still false, so a writable form proves that the
        // flag is not used for new events.
        DadiEventEditScreen *fresh = openEditor(std::nullopt);
        QVERIFY(fresh->writable());
    }
};

// Provides main() and runs the private slots as tests. The moc output is included below because a
// Q_OBJECT class declared in a .cpp file needs it in the same translation unit.
QTEST_MAIN(TstDadiEvents)
#include "tst_dadi_events.moc"
