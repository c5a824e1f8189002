/*
 * Drives the events list and the event detail in a real window against a loopback server, and
 * checks the widgets, the screens opened and the requests sent. init() builds a fresh environment
 * for each test, and the helpers reach its window, navigator and server through m_env. A test
 * usually installs an answer, starts a navigation through KNav, waits for the page and then finds
 * widgets by object name, so those names are a contract with the screens. Variants of the detail
 * come from editing the fixture's JSON in detailJson(), and queries() shows which requests were
 * made and in what order.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/workspace.h"
#include "nav/modules.h"
#include "nav/web_native_route.h"
#include "screens/management/events_screen.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace area::management;

namespace {

// The list and the detail share this endpoint, and the query tells them apart: status=active asks
// for the list, id=7 for one event.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/events_page.php");

// Two events chosen for contrast. Event 7 has a city, a colour without the hash and the flag true;
// event 8 has an empty city, a colour with the hash and "true" as text, which must not count as
// live.
const QByteArray kList =
    R"({"title":"Eventos","subtitle":"Da empresa","totals":{"today":1,"upcoming":2,"past":3,)"
    R"("done":4},"total_labels":{"today":"Hoje","upcoming":"Próximos","past":"Passados",)"
    R"("done":"Feitos"},"items":[{"id":7,"title":"Feira","city":"Nagoya","owner":"Ana",)"
    R"("status":{"label":"Em andamento","color":"DC2626"},"live":true,"dates":"12–14/03"},)"
    R"({"id":8,"title":"Visita","city":"","owner":"Kenji","status":{"label":"Confirmado",)"
    R"("color":"#1E5DC8"},"live":"true","dates":"22/03"}],)"
    R"("web_url":"https://acme.brisel.test/modules/events/"})";

/// The fixture's detail with `change` applied.
QByteArray detailJson(const std::function<void(kjson::Object &)> &change = {})
{
    auto page = kFixtureJson("management/event_detail.json");
    // The default argument is an empty std::function, and calling one throws, hence the test.
    if (change)
        change(page.as_object());
    return kjson::serialize(page);
}

/// Answers the list with `kList` and the detail with `detail`, by the query.
KLoopbackServer::Responder answers(QByteArray detail)
{
    // The detail is captured by value because the responder runs after this function has returned.
    // The choice is a plain substring test on the raw query, so a list query must not contain
    // "id=" anywhere.
    return [detail](const KLocalHttpRequest &request) {
        return KScript::json(200, request.rawQuery.contains("id=") ? detail : kList);
    };
}

} // namespace

/// The events and one event against a loopback server: the routes, the focus opened once, the
/// status choice, the checklist's filters, rows and sheet, the files, the meeting and the tasks.
class TstEventsScreen : public QObject {
    Q_OBJECT
private:
    // Holds the window, the navigator and the server of the running test. Pointers obtained
    // through the helpers are not to be kept beyond cleanup().
    std::unique_ptr<KScreenTestEnv> m_env;

    // Searches the whole window by type and object name and gives null when nothing matches. Many
    // tests rely on that null to show that a part is absent.
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }
    // Lists the requests to kPath in order of arrival. Comparing the whole list also catches a
    // request too many, which a search for one query would miss.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Page 0 is the root, so page 1 is the first screen opened on it. The cast gives null when
    // that screen is not the list, as when the production tab opens the detail directly.
    EventsScreen *list() const
    {
        return qobject_cast<EventsScreen *>(KScreen::within(m_env->navigator->pageAt(1)));
    }
    // Looks at the top page and gives null when it is not an event detail, so it can serve as a
    // wait condition while a navigation is under way.
    EventDetailScreen *detail() const
    {
        return qobject_cast<EventDetailScreen *>(KScreen::within(m_env->top()));
    }
    // Enters through the "event" route, which decides between list and detail from the arguments.
    // The answer is installed first because the opened screen sends its request by itself. The
    // navigation is started and not awaited here, so callers wait for the screen they expect.
    void open(const char *args, const QByteArray &detailAnswer = detailJson())
    {
        m_env->server->on("GET", kPath, answers(detailAnswer));
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        kDetach(KNav::instance().open(QStringLiteral("event"), params), QStringLiteral("test"));
    }
    /// The detail of event 7 opened on `tab`, with `detailAnswer`.
    EventDetailScreen *openDetail(const QByteArray &detailAnswer, const QString &tab = {})
    {
        m_env->server->on("GET", kPath, answers(detailAnswer));
        // Pushes the screen itself and bypasses the route, which would put the list in between
        // unless the tab is "production".
        kDetach(KNav::instance().push(new EventDetailScreen(7, tab)), QStringLiteral("test"));
        // page() is empty until the answer has been read. The events drained afterwards let
        // pending work on the widgets finish before a test looks them up.
        kWaitFor([&] { return detail() && detail()->page().has_value(); });
        kDrainEvents();
        // Null when no detail is on top, which is why callers wrap the call in QVERIFY.
        return detail();
    }
    // Looked up anew on each call, because the list disappears when no row passes the filters.
    KRecordList *checklist() const { return child<KRecordList>("event_production_rows"); }
    // The keys of the rows shown, in order; a missing list gives an empty result. A key is
    // "event_row_" followed by the row's id, so row r1 has the key event_row_r1.
    [[nodiscard]] QStringList checklistKeys() const
    {
        QStringList keys;
        if (KRecordList *rows = checklist()) {
            for (int i = 0; i < rows->rowCount(); ++i)
                keys << rows->rowData(i)->key;
        }
        return keys;
    }
    // Finds the title by the start of its text among the section's labels. The result is empty
    // both without the section and without such a label, so comparing with a full title covers
    // both cases.
    [[nodiscard]] QString productionTitle() const
    {
        auto *section = child<QWidget>("event_production_section");
        if (!section)
            return {};
        for (const QLabel *label : section->findChildren<QLabel *>()) {
            if (label->text().startsWith(u"Produção"))
                return label->text();
        }
        return {};
    }
    // Gives the position in the content's own column, or -1 when the name is not there. Nested
    // widgets are not searched. Spacers have no widget and are passed over, but they still take up
    // an index. The test of column in the loop condition covers a content without a vertical
    // layout.
    static int indexIn(const QWidget *content, const QString &name)
    {
        auto *column = qobject_cast<QVBoxLayout *>(content->layout());
        for (int i = 0; column && i < column->count(); ++i) {
            const QWidget *widget = column->itemAt(i)->widget();
            if (widget && widget->objectName() == name)
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    // QTest calls this before each test and also before each row of a table, so every row starts
    // with a new navigator and no requests on record.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    // Going straight to the detail takes both the production tab and an id other than 0. The other
    // combinations open the list and pass the id on as its focus. The focus is null when no id was
    // given and 0 when the id was 0.
    void moduleAndRoutes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QByteArray>("values");
        QTest::newRow("events") << "events" << QByteArray("{}") << "EventsScreen"
                                << QByteArray(R"({"focus":null})");
        QTest::newRow("event") << "event" << QByteArray(R"({"id":7})") << "EventsScreen"
                               << QByteArray(R"({"focus":7})");
        QTest::newRow("production")
            << "event" << QByteArray(R"({"id":7,"tab":"production"})") << "EventDetailScreen"
            << QByteArray(R"({"id":7,"initialTab":"production"})");
        QTest::newRow("production without id")
            << "event" << QByteArray(R"({"id":0,"tab":"production"})") << "EventsScreen"
            << QByteArray(R"({"focus":0})");
        QTest::newRow("other tab") << "event" << QByteArray(R"({"id":7,"tab":"files"})")
                                   << "EventsScreen" << QByteArray(R"({"focus":7})");
    }
    void moduleAndRoutes()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, args);
        QFETCH(QString, screen);
        QFETCH(QByteArray, values);
        // Switched on before the navigation, so that the screen is on record when it is made. The
        // test reads the class name and the arguments from that record and needs no loaded page.
        m_env->recordScreens();
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, screen);
        // The serialized form tells a null focus from 0 and also fixes the order of the keys.
        QCOMPARE(kjson::serialize(m_env->made.last().values), values);
        // Asks for the module's own screen as well. In the production row the last screen on
        // record was the detail, so finding the list there shows that screenFor() made a new one.
        // The unique_ptr deletes the widget, which has no other owner here.
        std::unique_ptr<QWidget> module(KModules::screenFor(QStringLiteral("events")));
        QCOMPARE(m_env->made.last().className, QStringLiteral("EventsScreen"));
    }

    // The path works with and without .php. The fragment #production leads to the detail on that
    // tab, no fragment leads to the list with a focus, and another fragment has no native route,
    // which the empty screen name marks.
    void webLinkInTheCoreWorkspace_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QByteArray>("values");
        QTest::newRow("production")
            << "/modules/events/view?id=7#production"
            << "EventDetailScreen" << QByteArray(R"({"id":7,"initialTab":"production"})");
        QTest::newRow("event") << "/modules/events/view.php?id=7"
                               << "EventsScreen" << QByteArray(R"({"focus":7})");
        QTest::newRow("other fragment") << "/modules/events/view?id=7#files"
                                        << "" << QByteArray();
    }
    void webLinkInTheCoreWorkspace()
    {
        QFETCH(QString, link);
        QFETCH(QString, screen);
        QFETCH(QByteArray, values);
        // Applied before the link is translated, since the expected routes are those of the core
        // workspace.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        const std::optional<WebNativeRoute> route = kWebNativeRoute(link);
        // Without a route there is nothing to open, so the test ends after this check.
        QCOMPARE(route.has_value(), !screen.isEmpty());
        if (!route)
            return;
        m_env->recordScreens();
        KOpenParams params;
        params.id = route->id;
        params.args = route->args;
        kDetach(KNav::instance().open(route->route, params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, screen);
        QCOMPARE(kjson::serialize(m_env->made.last().values), values);
    }

    // The focus is used up by the first load. Without that, going back and reloading the list
    // would push the detail again and the user could not stay on the list.
    void focusOpensOnce()
    {
        open(R"({"id":7})");
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }));
        QVERIFY(kSettle());
        // The order matters: the list is asked for first, and the detail's request follows from
        // the focus.
        QCOMPARE(queries(), (QStringList{"status=active", "id=7"}));
        QCOMPARE(detail()->id(), 7);
        QVERIFY(detail()->initialTab().isEmpty());
        // Root, list and detail.
        QCOMPARE(m_env->navigator->depth(), 3);
        // Back shows the list; a reload pushes nothing.
        QVERIFY(m_env->navigator->back());
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 2; }));
        QVERIFY(list());
        list()->reload();
        QVERIFY(kSettle());
        QCOMPARE(m_env->navigator->depth(), 2);
        // The third request is the reload of the list. A second "id=7" after it would mean that
        // the focus had been acted on again.
        QCOMPARE(queries(), (QStringList{"status=active", "id=7", "status=active"}));
    }

    // An id of 0 counts as no event: the list opens, nothing is pushed on it and no detail is
    // requested. The rest checks how the rows show the two events of kList.
    void noFocusWithoutAnId()
    {
        open(R"({"id":0})");
        QVERIFY(kWaitFor([&] { return list() && list()->page().has_value(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->navigator->depth(), 2);
        QCOMPARE(queries(), QStringList{"status=active"});
        auto *rows = child<KRecordListView>("events-list");
        QVERIFY(rows);
        QCOMPARE(rows->recordModel()->rowCount(), 2);
        const KRecordRowData &first = rows->recordModel()->row(0);
        QCOMPARE(first.key, QStringLiteral("event-7"));
        QCOMPARE(first.subtitle, QStringLiteral("Nagoya · Ana"));
        QCOMPARE(first.trailing, QStringLiteral("12–14/03"));
        QCOMPARE(*first.stripe, QColor(0xDC, 0x26, 0x26));
        // The status and the live mark. Event 8 below has the status alone, since its flag is a
        // text.
        QCOMPARE(first.chips.size(), 2);
        QCOMPARE(first.chips[1].label, QStringLiteral("Hoje"));
        // Only the flag true is live.
        QCOMPARE(rows->recordModel()->row(1).chips.size(), 1);
        QCOMPARE(rows->recordModel()->row(1).subtitle, QStringLiteral("Kenji"));
        QVERIFY(child<KOpenWebButton>("events-web")->isOffered());
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());
    }

    // The detail opens with no list beneath it, hence the depth of 2 and the single request. The
    // tab also moves the production section up, directly below the summary and ahead of the tasks.
    void productionTabOpensTheDetail()
    {
        open(R"({"id":7,"tab":"production"})");
        QVERIFY(kWaitFor([&] { return detail() && detail()->page().has_value(); }));
        QVERIFY(kSettle());
        QCOMPARE(queries(), QStringList{"id=7"});
        QCOMPARE(m_env->navigator->depth(), 2);
        auto *content = child<QWidget>("event-content");
        QVERIFY(content);
        QCOMPARE(indexIn(content, "event_production_section"),
                 indexIn(content, "event-summary") + 1);
        QVERIFY(indexIn(content, "event-tasks") > indexIn(content, "event_production_section"));
    }

    // Without the tab the section keeps its ordinary place, after the tasks and the meeting and
    // before the files. The exact offsets also show that nothing else, not even a spacer, sits
    // between these three.
    void productionInPageOrder()
    {
        QVERIFY(openDetail(detailJson()));
        auto *content = child<QWidget>("event-content");
        const int meeting = indexIn(content, "event-meeting");
        QVERIFY(meeting > indexIn(content, "event-tasks"));
        QCOMPARE(indexIn(content, "event_production_section"), meeting + 1);
        QCOMPARE(indexIn(content, "event-files"), meeting + 2);
        QVERIFY(!child<QWidget>("event_production_web"));
    }

    void statusAllKeepsTheRows()
    {
        // Keeps the exchanges open so that the test decides when each answer goes out. That makes
        // the state between request and answer observable, which an immediate answer would hide.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        kDetach(KNav::instance().open(QStringLiteral("events")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.at(0)->respond(200, {{"Content-Type", "application/json"}}, kList);
        QVERIFY(kWaitFor([&] { return list() && list()->page().has_value(); }));
        kDrainEvents();
        auto *status = child<KSegmented>("events-status");
        QVERIFY(status);
        QCOMPARE(status->selected(), QStringLiteral("active"));
        // Emits the control's signal in place of a tap, which is enough to run the screen's
        // reaction to the choice.
        emit status->changed(QStringLiteral("all"));
        // The second request is left unanswered on purpose, so this wait has to allow for one open
        // exchange.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(held.size(), 2);
        QCOMPARE(queries(), (QStringList{"status=active", "status=all"}));
        // The old rows stay while the answer is held.
        QVERIFY(list()->frame().body->currentWidget() != list()->frame().loading);
        QCOMPARE(child<KRecordListView>("events-list")->recordModel()->rowCount(), 2);
        QCOMPARE(list()->status(), QStringLiteral("all"));
        // An answer without items replaces the rows with the empty notice, while the chosen status
        // stays selected.
        held.at(1)->respond(200, {{"Content-Type", "application/json"}},
                            R"({"items":[],"total_labels":{}})");
        QVERIFY(kWaitFor([&] { return child<QWidget>("events-empty") != nullptr; }));
        QCOMPARE(child<KSegmented>("events-status")->selected(), QStringLiteral("all"));
    }

    // An empty second column means that no button is to be offered. The second link differs from
    // the first only in its host, and the third row has no link at all.
    void productionOnTheWeb_data()
    {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("opened");
        QTest::newRow("trusted") << "https://acme.brisel.test/modules/events/view?id=7"
                                 << "https://acme.brisel.test/modules/events/view?id=7#production";
        QTest::newRow("untrusted") << "https://evil.test/modules/events/view?id=7"
                                   << "";
        QTest::newRow("none") << ""
                              << "";
    }
    void productionOnTheWeb()
    {
        QFETCH(QString, web);
        QFETCH(QString, opened);
        // The button stands in for a missing checklist, so the production is taken out of the
        // answer and only the link varies.
        const QByteArray json = detailJson([&](kjson::Object &page) {
            page.erase("production");
            page["web_url"] = kjson::jstr(web);
        });
        QVERIFY(openDetail(json, QStringLiteral("production")));
        QVERIFY(!child<QWidget>("event_production_section"));
        auto *button = child<KOpenWebButton>("event_production_web");
        QCOMPARE(button != nullptr, !opened.isEmpty());
        if (!button)
            return;
        // Created before the click so that it receives the URL. The comparison with a one-element
        // list also rules out a second opening.
        KUrlRecorder recorder;
        button->button()->click();
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl(opened)});
        // Without the tab, no such button.
        m_env->navigator->popToFirst();
        // The same answer opened without the tab: a missing production alone does not bring up the
        // button.
        QVERIFY(openDetail(json));
        QVERIFY(!child<QWidget>("event_production_web"));
    }

    // A choice between fewer than two kinds would change nothing, so the control appears from two
    // kinds on. It starts with "Todas", followed by each label with its count; the count "5" sent
    // as text reads like a number.
    void kinds_data()
    {
        QTest::addColumn<QByteArray>("kinds");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("none") << QByteArray("[]") << QStringList{};
        QTest::newRow("one") << QByteArray(R"([{"key":"assembly","label":"Montagem","count":4}])")
                             << QStringList{};
        QTest::newRow("two") << QByteArray(
                                    R"([{"key":"assembly","label":"Montagem","count":4},)"
                                    R"({"key":"logistics","label":"Logística","count":"5"}])")
                             << QStringList{"Todas", "Montagem 4", "Logística 5"};
    }
    void kinds()
    {
        QFETCH(QByteArray, kinds);
        QFETCH(QStringList, options);
        QVERIFY(openDetail(detailJson([&](kjson::Object &page) {
            page["production"].as_object()["kinds"] = kjson::parse(kinds).value();
        })));
        auto *filter = child<KSegmented>("event_production_kind");
        QCOMPARE(filter != nullptr, !options.isEmpty());
        if (!filter)
            return;
        QStringList shown;
        // The segments are read by accessible name, so the test fixes what a screen reader
        // announces as well as the order.
        for (const QAbstractButton *segment : filter->findChildren<QAbstractButton *>())
            shown << segment->accessibleName();
        QCOMPARE(shown, options);
        // No kind is selected at first, which is the entry "Todas".
        QCOMPARE(filter->selected(), QString());
    }

    // Filtering works on the rows already loaded. The test walks through states and kinds,
    // compares the keys shown and checks at the end that the server was asked nothing in the
    // meantime.
    void filtersChangeOnlyTheScreen()
    {
        QVERIFY(openDetail(detailJson()));
        QVERIFY(kSettle());
        // Counted after things have settled, so that requests belonging to the first load are not
        // charged to the filters.
        const int asked = int(queries().size());
        QCOMPARE(productionTitle(), QStringLiteral("Produção (9)"));
        QCOMPARE(checklistKeys().size(), 9);
        QCOMPARE(checklistKeys().at(7), QStringLiteral("event_row_8"));
        QVERIFY(child<QWidget>("event_row_r1"));

        // The keys are read right after the setter, with no wait, so the list has to be up to date
        // when the call returns.
        detail()->setStateFilter(QStringLiteral("overdue"));
        QCOMPARE(checklistKeys(), (QStringList{"event_row_r1", "event_row_r4"}));
        // The number in the title is the whole checklist, not the two rows that are left.
        QCOMPARE(productionTitle(), QStringLiteral("Produção (9)"));
        detail()->setStateFilter(QStringLiteral("urgent"));
        QCOMPARE(checklistKeys(), (QStringList{"event_row_r2", "event_row_r3"}));
        detail()->setStateFilter(QStringLiteral("done"));
        // Row r1 was also among the overdue ones: a done row keeps its flag.
        QCOMPARE(checklistKeys(), (QStringList{"event_row_r1", "event_row_r5"}));
        // Through the control: the kind filter on top of the state.
        emit child<KSegmented>("event_production_kind")->changed(QStringLiteral("logistics"));
        kDrainEvents();
        QCOMPARE(detail()->kindFilter(), QStringLiteral("logistics"));
        // The state done leaves r1 and r5, and of these only r5 is of the kind logistics.
        QCOMPARE(checklistKeys(), QStringList{"event_row_r5"});
        QCOMPARE(child<KSegmented>("event_production_state")->selected(), QStringLiteral("done"));
        emit child<KSegmented>("event_production_state")->changed(QStringLiteral("pending"));
        kDrainEvents();
        // The state changed while the kind stayed, so these are the pending rows of logistics
        // only.
        QCOMPARE(checklistKeys(), (QStringList{"event_row_r3", "event_row_r7", "event_row_r9"}));

        // No match: the page's text in slate.
        detail()->setKindFilter(QStringLiteral("nothing"));
        // A kind that no row has removes the list itself, and a label takes its place.
        QVERIFY(!checklist());
        auto *empty = child<KKitLabel>("event_production_empty");
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("Nada neste filtro"));
        QCOMPARE(empty->palette().color(QPalette::WindowText), QColor(0x64, 0x74, 0x8B));
        QCOMPARE(productionTitle(), QStringLiteral("Produção (9)"));

        // The filters survive a reload and ask nothing of their own.
        QVERIFY(kSettle());
        // Settling first gives a late request the chance to arrive before the count is compared.
        QCOMPARE(int(queries().size()), asked);
        detail()->reload();
        QVERIFY(kSettle());
        // The reload costs exactly one request, and both filters outlast the new page.
        QCOMPARE(int(queries().size()), asked + 1);
        QCOMPARE(detail()->kindFilter(), QStringLiteral("nothing"));
        QCOMPARE(child<KSegmented>("event_production_state")->selected(),
                 QStringLiteral("pending"));
    }

    // Goes through the rows by position, in the order of the fixture: 0 is r1 and 8 is r9. Between
    // them they cover the stripe colours, the optional chips and subtitles with missing parts.
    void rows()
    {
        QVERIFY(openDetail(detailJson()));
        const KRecordRowData r1 = *checklist()->rowData(0);
        QCOMPARE(r1.subtitle, QStringLiteral("Montagem · 12 peças · 2025-03-05 · Kenji Sato"));
        QCOMPARE(*r1.stripe, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(r1.chips.size(), 2); // status, overdue
        QCOMPARE(r1.chips[1].label, QStringLiteral("Atrasado"));
        QCOMPARE(*r1.chips[1].color, QColor(0xDC, 0x26, 0x26));
        const KRecordRowData r2 = *checklist()->rowData(1);
        // There is no quantity, so the kind is followed directly by the dash for the missing date.
        QCOMPARE(r2.subtitle, QStringLiteral("Montagem · — · Rafael Souza"));
        QCOMPARE(*r2.stripe, QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(r2.chips.size(), 3); // status, urgent, task
        QCOMPARE(r2.chips[1].label, QStringLiteral("Urgente"));
        QCOMPARE(r2.chips[2].label, QStringLiteral("#12 Em curso"));
        // The colour of a chip is optional, and the task chip sets none.
        QVERIFY(!r2.chips[2].color);
        const KRecordRowData r3 = *checklist()->rowData(2);
        QCOMPARE(*r3.stripe, QColor(0x0D, 0x94, 0x88));
        // The task of r3 has no status caption, so its chip is the number alone.
        QCOMPARE(r3.chips.last().label, QStringLiteral("#13"));
        // Done or cancelled rows carry no urgent chip.
        QCOMPARE(checklist()->rowData(4)->chips.size(), 1);
        QCOMPARE(*checklist()->rowData(5)->stripe, QColor(0x64, 0x74, 0x8B));
        QCOMPARE(*checklist()->rowData(8)->stripe, QColor(0xD9, 0x77, 0x06));
        // Neither quantity nor owner is given: the kind and the dash for the date are what
        // remains.
        QCOMPARE(checklist()->rowData(8)->subtitle, QStringLiteral("Logística · —"));
    }

    // Row r2 has a task but no quantity, date or details. The sheet shows a dash for the date,
    // leaves out the quantity's caption and the details, and offers the button to the task.
    void sheetOpensTheTask()
    {
        QVERIFY(openDetail(detailJson()));
        // Started once the detail is up, so the first screen on record below is the one the
        // sheet's button opens.
        m_env->recordScreens();
        // Takes the row's id alone, without the "event_row_" prefix of the list's keys.
        detail()->openRow(QStringLiteral("r2"));
        QVERIFY(kWaitFor(
            [&] { return child<EventRowSheet>(QStringLiteral("event_row_sheet_content")); }));
        auto *sheet = child<EventRowSheet>(QStringLiteral("event_row_sheet_content"));
        QStringList texts;
        for (const QLabel *label : sheet->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("—")), qPrintable(texts.join(u'|')));
        QVERIFY(!texts.contains(QStringLiteral("Quantidade")));
        QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("event_row_details")));
        const std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(sheet);
        QVERIFY(options);
        QVERIFY(options->dragHandle);
        QCOMPARE(options->maxHeightFactor, 0.85);
        auto *open = sheet->findChild<QPushButton *>(QStringLiteral("event_row_open_task"));
        QVERIFY(open);
        QCOMPARE(open->text(), QStringLiteral("Tarefas #12"));
        open->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        // The sheet has to be gone by the time the task screen exists, or it would lie over it.
        QCOMPARE(m_env->overlays()->count(), 0);
        QCOMPARE(m_env->made.last().className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 12);
    }

    // The counterpart of sheetOpensTheTask(): r1 has a date, a quantity and details but no task,
    // so the fields appear and the button does not.
    void sheetFields()
    {
        QVERIFY(openDetail(detailJson()));
        detail()->openRow(QStringLiteral("r1"));
        QVERIFY(kWaitFor(
            [&] { return child<EventRowSheet>(QStringLiteral("event_row_sheet_content")); }));
        auto *sheet = child<EventRowSheet>(QStringLiteral("event_row_sheet_content"));
        QStringList texts;
        for (const QLabel *label : sheet->findChildren<QLabel *>())
            texts << label->text();
        for (const char *text : {"Painéis", "2025-03-05", "Quantidade", "12 peças"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        auto *details = sheet->findChild<QLabel *>(QStringLiteral("event_row_details"));
        QVERIFY(details);
        // The details are text from the server. With QLabel's default, AutoText, anything in it
        // that looks like markup would be rendered and not shown as written.
        QCOMPARE(details->textFormat(), Qt::PlainText);
        QVERIFY(details->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("event_row_open_task")));
    }

    // When the page sends no caption for the quantity, the field is headed by the row's kind
    // label, which is "Montagem" for r1.
    void sheetQuantityCaptionFallsBackOnTheKind()
    {
        QVERIFY(openDetail(detailJson([](kjson::Object &page) {
            page["production"].as_object()["labels"].as_object().erase("quantity");
        })));
        detail()->openRow(QStringLiteral("r1"));
        QVERIFY(kWaitFor(
            [&] { return child<EventRowSheet>(QStringLiteral("event_row_sheet_content")); }));
        QStringList texts;
        for (const QLabel *label : child<EventRowSheet>(QStringLiteral("event_row_sheet_content"))
                                       ->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("Montagem")), qPrintable(texts.join(u'|')));
        QVERIFY(!texts.contains(QStringLiteral("Quantidade")));
    }

    // Sends 35 files to reach the limit of the list: 20 rows are shown, while the title still
    // gives the total of 35. The meeting and the tasks come from the unchanged fixture and are
    // followed to the screens they open.
    void filesMeetingAndTasks()
    {
        QVERIFY(openDetail(detailJson([](kjson::Object &page) {
            kjson::Array files;
            for (int i = 0; i < 35; ++i)
                files.push_back(
                    kjson::Object{{"name", "f.pdf"}, {"author", ""}, {"created_at", ""}});
            page["files"] = files;
            page["files_total"] = 35;
        })));
        auto *files = child<KRecordList>("event-files-list");
        QVERIFY(files);
        QCOMPARE(files->rowCount(), 20);
        // A file's row is for reading only and does not react to a tap.
        QVERIFY(!files->rowData(0)->tappable);
        bool titled = false;
        for (const QLabel *label : child<QWidget>("event-files")->findChildren<QLabel *>())
            titled = titled || label->text() == u"Arquivos (35)";
        QVERIFY(titled);

        m_env->recordScreens();
        auto *meeting = child<QAbstractButton>("event-meeting");
        QVERIFY(meeting);
        meeting->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("MeetingsScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 43);

        auto *tasks = child<KRecordList>("event-tasks-list");
        QCOMPARE(tasks->rowData(0)->chips.at(0).label, QStringLiteral("Em curso"));
        // The second task has no status caption, so its chip shows the key.
        QCOMPARE(tasks->rowData(1)->chips.at(0).label, QStringLiteral("todo"));
        // Activation is reported by key, so the key of the second row has to lead to task 13.
        emit tasks->activated(tasks->rowData(1)->key);
        // The meeting's screen is the first on record, so the task's screen makes two.
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 13);
    }

    // Sections without content are left out entirely. The text "0" reads as no meeting, an empty
    // array as no tasks and null as no files. A team that is a plain text gives no names, so the
    // summary drops its caption as well.
    void noMeetingNoTasksNoFiles()
    {
        QVERIFY(openDetail(detailJson([](kjson::Object &page) {
            page["event"].as_object()["meeting_id"] = "0";
            page["event"].as_object()["team"] = "Ana";
            page["tasks"] = kjson::Array{};
            page["files"] = nullptr;
        })));
        QVERIFY(!child<QWidget>("event-meeting"));
        QVERIFY(!child<QWidget>("event-tasks"));
        QVERIFY(!child<QWidget>("event-files"));
        QStringList texts;
        for (const QLabel *label : child<QWidget>("event-summary")->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(!texts.contains(QStringLiteral("Equipe")));
        // Shows that the summary was filled, so that the missing caption above is not due to an
        // empty summary.
        QVERIFY(texts.contains(QStringLiteral("Nagoya")));
    }
};

// The screens are widgets, so this needs the full QApplication that QTEST_MAIN sets up when Qt
// Widgets is in use. The .moc include must follow the class, since the generated code refers to
// its definition.
QTEST_MAIN(TstEventsScreen)
#include "tst_events_screen.moc"
