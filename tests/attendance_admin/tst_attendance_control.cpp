/*
 * Drives the attendance control screen and its record sheet against a local scripted HTTP server,
 * and checks the requests sent as closely as what is shown. A test scripts the answers of the two
 * routes first, then opens a screen or a sheet, acts on its widgets, waits for the traffic to
 * settle and compares queries, bodies and state. The page route serves the record list; the manage
 * route serves the rights on GET and takes changes on POST. The environment in m_env is rebuilt
 * for each test run, so scripts and recorded requests do not carry over. Coroutines that wait for
 * a user are detached, and the test then plays that user.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "manual_clock.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/att_records.h"
#include "screens/attendance_admin/attendance_control_screen.h"
#include "screens/attendance_admin/record_sheet.h"
#include "screens/attendance_admin/request_page.h"
#include "ui/kit/search_field.h"
#include "url_recorder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/attendance_control_page.php");
// GET and POST share this path, so the helpers below also look at the method to tell a request for
// the rights from a change.
const QString kManage = QStringLiteral("/api/mobile/brisel/v1/attendance_manage_page.php");

// Goes from Qt's JSON types to the ones the readers take by way of text. The parse result is used
// unchecked, which holds because a serialized QJsonObject has an object at its root.
kjson::Object obj(const QJsonObject &o)
{
    return kjson::parse(QJsonDocument(o).toJson(QJsonDocument::Compact))->as_object();
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A finished day: 125 worked minutes, which the sheet splits into 2 hours and 5 minutes. Tests
// that need an open record overwrite single members.
QJsonObject row(int id, const char *name)
{
    return {{"id", id},
            {"name", name},
            {"date", "2026-03-02"},
            {"in", "09:02"},
            {"out", "18:00"},
            {"open", false},
            {"closed", true},
            {"worked", 125},
            {"break", 60},
            {"status", QJsonObject{{"label", "Normal"}, {"color", "#16A34A"}}}};
}

// Ids derive from the page number: page 1 holds 10, 11 and 12, page 2 holds 20, 21 and 22. That
// keeps rows of different pages distinct and is why a change to the first row posts record_id 10.
QJsonObject page(int number, int pages, bool privileged = true, bool period = true)
{
    QJsonArray rows;
    for (int i = 0; i < 3; ++i)
        rows.append(row(number * 10 + i, "Ana Lima"));
    QJsonObject p{{"title", "Controle"},
                  {"privileged", privileged},
                  {"rows", rows},
                  {"page", number},
                  {"pages", pages},
                  {"count", 9},
                  {"statuses", QJsonArray{QJsonObject{{"key", "all"}, {"label", "Todos"}},
                                          QJsonObject{{"key", "late"}, {"label", "Atrasos"}}}}};
    // Without a period the screen has no dates to send back, which queries() uses to see where
    // from and to come from.
    if (period) {
        p.insert("from", "2026-03-01");
        p.insert("to", "2026-03-31");
    }
    return p;
}

// The right to manage arrives as the text "1" by default. Only "absence" and "zangyo" are managed
// kinds; the two web addresses belong to other kinds and lie on different hosts, which
// registerMenu() relies on.
QJsonObject meta(const QJsonValue &canManage = "1")
{
    return {{"can_manage", canManage},
            {"can_delete_record", true},
            {"zangyo_day", 1},
            {"managed_request_types", QJsonArray{"absence"}},
            {"managed_request_extended_types", QJsonArray{"zangyo"}},
            {"web", QJsonObject{{"business_trip", "https://acme.brisel.test/modules/trip"},
                                {"holiday_work", "https://evil.example/holiday"}}}};
}

/// Opens a record's sheet and keeps its result.
QCoro::Task<void> openSheet(QWidget *context, std::shared_ptr<const KAttManage> manage,
                            kjson::Object record, std::optional<bool> *result)
{
    // The record, the rights and the context pointer are taken by value and so live in the
    // coroutine frame while the sheet is open. Only result points outside it, so the caller's
    // optional has to outlive the sheet.
    QCoro::Task<bool> showing =
        showAttendanceRecordSheet(context, std::move(manage), AttendanceRecord::fromJson(record));
    // Nothing is written until the sheet closes, so an empty optional means it is still open, and
    // true or false tells how it ended.
    const bool closed = co_await std::move(showing);
    *result = closed;
}

} // namespace

class TstAttendanceControl : public QObject {
    Q_OBJECT
private:
    // Created by init() and destroyed by cleanup(); the helpers below use it unchecked and work
    // only between the two.
    std::unique_ptr<KScreenTestEnv> m_env;

    // The queries in the form the tests compare, without what is added to requests in general: the
    // first one reads "page=1" here although the request also carries ui_lang=en.
    QStringList pageQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPage))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Only the bodies of changes. Requests for the rights go to the same path and would otherwise
    // appear as entries of their own.
    QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kManage))
            if (request.method == "POST")
                out << kBodyOf(request);
        return out;
    }
    int metaRequests() const
    {
        int n = 0;
        // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kManage))
            n += request.method == "GET" && request.queryValue("op") == u"meta";
        return n;
    }
    // Waits until the screen has either a page or a failure to show, then until traffic settles,
    // so that a follow-up request for the rights is finished too. The wait results are not checked
    // here: QVERIFY expands to a plain return, which a function returning a pointer can't contain.
    // A screen that never loaded shows up in the caller's own checks.
    AttendanceControlScreen *open(const QString &status = {}, const QString &q = {})
    {
        auto *screen = new AttendanceControlScreen({}, {}, status, q);
        m_env->navigator->push(screen);
        [[maybe_unused]] const bool shown =
            kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // Null while no sheet exists, so the tests wait on this both for the opening and for the
    // closing of the sheet.
    AttRecordSheet *sheet() const
    {
        return m_env->window->findChild<AttRecordSheet *>(
            QStringLiteral("attendance-record-sheet"));
    }
    QPushButton *button(const QString &name) const
    {
        return m_env->window->findChild<QPushButton *>(name);
    }
    // Members of extra replace those of meta() at the top level only: passing "web" swaps the
    // whole map and does not merge into it.
    std::shared_ptr<const KAttManage> manage(const QJsonObject &extra = {}) const
    {
        QJsonObject m = meta();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            m.insert(it.key(), it.value());
        return std::make_shared<const KAttManage>(obj(m));
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function, and around each row of a
    // data-driven one.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    // ---- readers

    void readers()
    {
        // Fixes the rules the readers share. A flag is set by true, 1 or the text "1", but not by
        // the text "true", and an absent member counts as unset. An integer may come as text, a
        // fraction is cut (12.9 gives 12) and unreadable text gives 0.
        const kjson::Object values = obj({{"t", true},
                                          {"one", 1},
                                          {"text1", "1"},
                                          {"textTrue", "true"},
                                          {"zero", 0},
                                          {"twelve", "12"},
                                          {"fraction", 12.9},
                                          {"x", "x"}});
        QVERIFY(kjson::flag(kjson::at(values, "t")));
        QVERIFY(kjson::flag(kjson::at(values, "one")));
        QVERIFY(kjson::flag(kjson::at(values, "text1")));
        QVERIFY(!kjson::flag(kjson::at(values, "textTrue")));
        QVERIFY(!kjson::flag(kjson::at(values, "zero")));
        QVERIFY(!kjson::flag(kjson::at(values, "absent")));
        QCOMPARE(kjson::integer(kjson::at(values, "twelve")), 12);
        QCOMPARE(kjson::integer(kjson::at(values, "fraction")), 12);
        QCOMPARE(kjson::integer(kjson::at(values, "x")), 0);

        // The parser accepts blanks around the time, a one-digit hour and trailing seconds, which
        // it drops. It looks at the form and not the range: 27:75 is returned as read, while 7:5
        // fails for want of a second minute digit. The extra parentheses keep the comma inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(attmanage::parseTime(QStringLiteral(" 7:05 ")), (attmanage::ClockTime{7, 5}));
        QCOMPARE(attmanage::parseTime(QStringLiteral("09:30:00")), (attmanage::ClockTime{9, 30}));
        QCOMPARE(attmanage::parseTime(QStringLiteral("27:75")), (attmanage::ClockTime{27, 75}));
        QVERIFY(!attmanage::parseTime(QStringLiteral("7:5")));
        QVERIFY(!attmanage::parseTime(QString()));
        QCOMPARE(attmanage::hhmm(7, 5), QStringLiteral("07:05"));

        // A text that was not sent falls back to its own key, so a label is never blank for that
        // reason, while an unknown web page gives an empty string.
        const KAttManage bare(obj({{"can_manage", true}}));
        QCOMPARE(bare.t(QStringLiteral("ponto_manual_add")), QStringLiteral("ponto_manual_add"));
        QCOMPARE(bare.web(QStringLiteral("absence")), QString());
        const KAttManage full(obj(meta()));
        // "zangyo" is only in the extended list and "absence" only in the plain one, so both lists
        // have to be searched. "business_trip" has a web address but is in neither list, and an
        // address alone does not make a kind managed.
        QVERIFY(full.hasManagedRequest(QStringLiteral("zangyo")));
        QVERIFY(full.hasManagedRequest(QStringLiteral("absence")));
        QVERIFY(!full.hasManagedRequest(QStringLiteral("business_trip")));
        QVERIFY(full.canDeleteRecord() && full.zangyoDay());
        // Blocks of the wrong kind behave like missing ones, with the same fallbacks.
        const KAttManage wrongKinds(obj({{"t", "x"}, {"web", QJsonArray{"a"}}}));
        QCOMPARE(wrongKinds.t(QStringLiteral("save")), QStringLiteral("save"));
        QCOMPARE(wrongKinds.web(QStringLiteral("a")), QString());
    }

    void cards()
    {
        // A full date is shortened to month and day; text of another form comes back unchanged.
        QCOMPARE(AttRecordCard::shortDate(QStringLiteral("2024-05-01")), QStringLiteral("05/01"));
        QCOMPARE(AttRecordCard::shortDate(QStringLiteral("5/1")), QStringLiteral("5/1"));
        // The same missing clock-out reads differently by the open flag: a running day shows
        // "working", one that is not open shows "--:--".
        QJsonObject r{{"in", "09:02"}, {"out", ""}, {"open", true}};
        QCOMPARE(AttRecordCard::punchLine(AttendanceRecord::fromJson(obj(r))),
                 QStringLiteral("09:02 – working"));
        r.insert("open", false);
        QCOMPARE(AttRecordCard::punchLine(AttendanceRecord::fromJson(obj(r))),
                 QStringLiteral("09:02 – --:--"));

        // The two kinds of extra time are added before formatting: 30 + 45 = 75 minutes gives a
        // single chip with 1:15. The status is plain text, not an object, so there is neither
        // label nor colour and the accent falls back to the grey checked below.
        const AttRecordCard extra = AttRecordCard::from(AttendanceRecord::fromJson(
            obj({{"overtime", 30}, {"zangyo", 45}, {"status", "late"}})));
        QCOMPARE(extra.chips.size(), 1);
        QCOMPARE(extra.chips.first().label, QStringLiteral("Overtime 1:15"));
        QCOMPARE(extra.accent, QColor(0x64, 0x74, 0x8B));
        QVERIFY(extra.statusLabel.isEmpty());
        // Type and reason are joined, and a note equal to the reason is not repeated, so "Gripe"
        // appears once.
        const AttRecordCard same = AttRecordCard::from(AttendanceRecord::fromJson(
            obj({{"absence_type", "Falta"}, {"absence_reason", "Gripe"}, {"notes", "Gripe"}})));
        QCOMPARE(same.notes, QStringLiteral("Falta · Gripe"));
        // A reason with neither a type nor a note puts nothing on the card.
        const AttRecordCard onlyReason =
            AttRecordCard::from(AttendanceRecord::fromJson(obj({{"absence_reason", "Gripe"}})));
        QVERIFY(onlyReason.notes.isEmpty());
    }

    // ---- the control screen

    void queries()
    {
        // The period is sent only once a status is in the query. The requests then show the order
        // of learning: the first two carry no dates, and the third carries those the second answer
        // brought.
        m_env->server->on("GET", kPage, [](const KLocalHttpRequest &request) {
            // The first answer carries no period.
            const bool first = request.queryValue("status").isEmpty();
            return KScript::json(200, compact(page(1, 1, false, !first)));
        });
        AttendanceControlScreen *screen = open();
        QCOMPARE(pageQueries(), QStringList{QStringLiteral("page=1")});
        // Read from the raw request, since the helper's form of the query leaves the language out.
        QVERIFY(m_env->server->requestsTo(kPage).first().queryValue("ui_lang") == u"en");
        QVERIFY(screen->from().isEmpty() && screen->to().isEmpty());
        // The button's fill is the visible sign of a filter: white without one, tinted as soon as
        // a status is chosen.
        QCOMPARE(screen->statusButton()->property("fill").value<QColor>(), QColor(Qt::white));

        screen->chooseStatus(QStringLiteral("late"));
        QVERIFY(kSettle());
        QCOMPARE(pageQueries().last(), QStringLiteral("status=late&page=1"));
        QCOMPARE(screen->statusButton()->property("fill").value<QColor>(),
                 QColor(0xEF, 0xF4, 0xFD));

        // The search text is trimmed before it is sent, so " ana " goes out as q=ana, and a text
        // of blanks alone drops the parameter instead of sending it empty.
        screen->search()->setText(QStringLiteral(" ana "));
        screen->submitSearch();
        QVERIFY(kSettle());
        QCOMPARE(pageQueries().last(),
                 QStringLiteral("from=2026-03-01&to=2026-03-31&status=late&q=ana&page=1"));
        screen->search()->setText(QStringLiteral("   "));
        screen->submitSearch();
        QVERIFY(kSettle());
        QVERIFY(!pageQueries().last().contains(QStringLiteral("q=")));
        // The pages here are not privileged, so the rights must not have been asked for even after
        // several loads.
        QCOMPARE(metaRequests(), 0);
    }

    void paging()
    {
        // One responder (scripts of a route are used in turn): the page `slow` answers late.
        int slow = 2;
        // The variable slow is captured by reference so that the test can move the delay from page
        // 2 to page 3 halfway without scripting the route again.
        m_env->server->on("GET", kPage, [&slow](const KLocalHttpRequest &request) {
            const int number = request.queryValue("page").toInt();
            KScript script = KScript::json(200, compact(page(number, 3, false)));
            if (number == slow)
                script.withDelay(number == 2 ? 300 : 600);
            return script;
        });
        AttendanceControlScreen *screen = open();
        QVERIFY(screen->offersMore());
        QVERIFY(m_env->window->findChild<QPushButton *>(QStringLiteral("attendance-control-more")));
        // The second call comes while page 2 is still delayed by 300 ms and must do nothing: the
        // query list below has page=2 once, and there are 3 + 3 = 6 rows, not 9.
        screen->loadMore();
        screen->loadMore();
        QVERIFY(kSettle());
        QCOMPARE(pageQueries(),
                 (QStringList{QStringLiteral("page=1"),
                              QStringLiteral("from=2026-03-01&to=2026-03-31&page=2")}));
        // Checks the screen's own rows and the list model separately, as the two must stay in
        // step.
        QCOMPARE(screen->rows().size(), 6);
        QCOMPARE(screen->records()->recordModel()->rowCount(), 6);
        QCOMPARE(screen->currentPage(), 2);

        // A reload while page 3 is on its way: only page 1 stays.
        m_env->server->clearRequests();
        // Page 3 now takes 600 ms, and the wait below makes sure its request has reached the
        // server before the reload starts. With the requests cleared just before, a count of 1 can
        // only be that page. Its late answer must not be appended to the reloaded list.
        slow = 3;
        screen->loadMore();
        QVERIFY(kWaitFor([this] { return m_env->server->requestsTo(kPage).size() == 1; }));
        screen->reload();
        QVERIFY(kSettle());
        QCOMPARE(screen->rows().size(), 3);
        QCOMPARE(screen->records()->recordModel()->rowCount(), 3);
        QCOMPARE(screen->currentPage(), 1);
        // The overtaken load must also release its busy state, or no further page could be loaded.
        QVERIFY(!screen->isLoadingMore());
    }

    void permissions_data()
    {
        QTest::addColumn<bool>("privileged");
        QTest::addColumn<QJsonValue>("canManage");
        QTest::addColumn<int>("metaAsked");
        QTest::addColumn<bool>("manages");
        // The rows separate the two gates. Without the privilege the rights are never requested,
        // even though they would be granted. With it they are requested, and the answer decides:
        // the text "true" is refused, "1" is accepted.
        QTest::newRow("not privileged") << false << QJsonValue("1") << 0 << false;
        QTest::newRow("text true") << true << QJsonValue("true") << 1 << false;
        QTest::newRow("text 1") << true << QJsonValue("1") << 1 << true;
    }
    void permissions()
    {
        QFETCH(bool, privileged);
        QFETCH(QJsonValue, canManage);
        QFETCH(int, metaAsked);
        QFETCH(bool, manages);
        m_env->recordScreens();
        m_env->server->on("GET", kPage, KScript::json(200, compact(page(1, 1, privileged))));
        m_env->server->on("GET", kManage, KScript::json(200, compact(meta(canManage))));
        AttendanceControlScreen *screen = open();
        // The reload comes before the counting, so the expected 1 also shows that the rights are
        // asked for once and not again with each load of the page.
        screen->reload();
        QVERIFY(kSettle());
        QCOMPARE(metaRequests(), metaAsked);
        QCOMPARE(screen->meta() != nullptr, manages);
        QCOMPARE(screen->registerButton()->isVisibleTo(screen), manages);
        QCOMPARE(screen->records()->tappable(), manages);
        // Pressing a row without the right must have no effect, so the absence of a sheet is
        // checked after traffic has settled.
        screen->records()->press(0);
        QVERIFY(kSettle());
        QCOMPARE(sheet() != nullptr, manages);
    }

    void registerMenu()
    {
        m_env->recordScreens();
        KUrlRecorder urls;
        m_env->server->on("GET", kPage, KScript::json(200, compact(page(1, 1))));
        m_env->server->on("GET", kManage, KScript::json(200, compact(meta())));
        AttendanceControlScreen *screen = open();
        QVERIFY(screen->meta());
        QStringList external;
        // Neither of the kinds expected here is in the managed lists of meta(); the comparison
        // also fixes the order in which they are offered.
        for (const auto &entry : screen->registerEntries())
            if (entry.external)
                external << entry.value;
        QCOMPARE(external,
                 (QStringList{QStringLiteral("holiday_work"), QStringLiteral("business_trip")}));

        // The request page closing with true reloads the records.
        kDetach(screen->chooseRegister(QStringLiteral("absence")), QStringLiteral("test"));
        // chooseRegister() goes on only after the request page closes, so it was detached;
        // awaiting it here would block the test from closing that page.
        QVERIFY(kWaitFor([this] {
            return qobject_cast<AttendanceManagedRequestPage *>(m_env->navigator->top());
        }));
        QCOMPARE(qobject_cast<AttendanceManagedRequestPage *>(m_env->navigator->top())->kind(),
                 QStringLiteral("absence"));
        // Counted just before the page is popped, so the check sees exactly the one reload that
        // follows the result true.
        const qsizetype loads = m_env->server->requestsTo(kPage).size();
        m_env->navigator->pop(QVariant(true));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPage).size(), loads + 1);

        kDetach(screen->chooseRegister(QStringLiteral("business_trip")), QStringLiteral("test"));
        kDetach(screen->chooseRegister(QStringLiteral("holiday_work")), QStringLiteral("test"));
        // Both choices have finished by now, yet one address was opened: the holiday page lies on
        // a different host from the trip page and must not be launched.
        QVERIFY(kSettle());
        QCOMPARE(urls.urls,
                 QList<QUrl>{QUrl(QStringLiteral("https://acme.brisel.test/modules/trip"))});
        QVERIFY(m_env->made.isEmpty());
    }

    // ---- the record sheet

    void sheetKind_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("kind");
        // The two widths sit on either side of the switch: from 900 the record opens as a dialog,
        // one pixel less gives a sheet.
        QTest::newRow("900") << 900 << int(KOverlayKind::Dialog);
        QTest::newRow("899") << 899 << int(KOverlayKind::Sheet);
    }
    void sheetKind()
    {
        QFETCH(int, width);
        QFETCH(int, kind);
        m_env->window->resize(width, 860);
        std::optional<bool> result;
        kDetach(openSheet(m_env->window.get(), manage(), obj(row(7, "Ana Lima")), &result),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        QCOMPARE(int(m_env->overlays()->kindAt(0)), kind);
        // 125 minutes split into 2 and 5. The fields hold plain numbers, while the figure below
        // pads the minutes to 2:05.
        QCOMPARE(sheet()->hoursField()->text(), QStringLiteral("2"));
        QCOMPARE(sheet()->minutesField()->text(), QStringLiteral("5"));
        QCOMPARE(
            m_env->window->findChild<QLabel *>(QStringLiteral("attendance-figure-worked-value"))
                ->text(),
            QStringLiteral("2:05"));
        // Closing by the button reports false, the result for a sheet that changed nothing.
        m_env->window->findChild<QToolButton *>(QStringLiteral("attendance-record-close"))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        QCOMPARE(*result, false);
    }

    void preview()
    {
        // Stands in for real time, so the pause between typing and the preview request can be
        // stepped to the millisecond.
        KManualClock clock;
        // The minutes in the request choose the answer: 99 is refused, 1 answers 400 ms late with
        // 10:00, and other values answer at once with 18:00.
        m_env->server->on("POST", kManage, [](const KLocalHttpRequest &request) {
            const auto body = kjson::parse(request.body)->as_object();
            const qint64 minutes = kjson::integer(body, "total_minutes");
            if (minutes == 99)
                return KScript::json(200, R"({"ok":false})");
            // The older preview answers last.
            return KScript::json(200, compact({{"ok", true},
                                               {"out_time", minutes == 1 ? "10:00" : "18:00"},
                                               {"actual_minutes", 480},
                                               {"worked_minutes", 480}}))
                .withDelay(minutes == 1 ? 400 : 0);
        });
        std::optional<bool> result;
        // Only the preview text is supplied, with "%1$s" as the place for the clock-out time. The
        // text for an invalid total is left out, so further down its key appears instead.
        kDetach(openSheet(m_env->window.get(),
                          manage({{"t", QJsonObject{{"ponto_total_edit_preview", "out %1$s"}}}}),
                          obj(row(7, "Ana Lima")), &result),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        AttRecordSheet *s = sheet();
        s->hoursField()->setText(QStringLiteral("8"));
        // QLineEdit sends textEdited only for typing by a user, not for setText(), so the test
        // emits it to set off the preview.
        emit s->hoursField()->textEdited(s->hoursField()->text());
        clock.advance(std::chrono::milliseconds(200));
        s->minutesField()->setText(QStringLiteral("30"));
        emit s->minutesField()->textEdited(s->minutesField()->text());
        // The second edit comes 200 ms after the first and restarts the wait. At this point 549 ms
        // have passed since the first edit but only 349 since the second, so nothing may have been
        // sent; one more millisecond completes the 350 and sends a single request with both
        // values.
        clock.advance(std::chrono::milliseconds(349));
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kSettle());
        QCOMPARE(
            posts(),
            QList<QByteArray>{QByteArray(
                R"({"action":"preview_worked_total","record_id":7,"total_hours":8,"total_minutes":30})")});
        QCOMPARE(s->preview(), QStringLiteral("out 18:00"));

        // Two previews answered in reverse: the newer one's line stays.
        s->minutesField()->setText(QStringLiteral("1"));
        emit s->minutesField()->textEdited(s->minutesField()->text());
        clock.advance(std::chrono::milliseconds(350));
        s->minutesField()->setText(QStringLiteral("2"));
        emit s->minutesField()->textEdited(s->minutesField()->text());
        clock.advance(std::chrono::milliseconds(350));
        QVERIFY(kSettle());
        // Only the delayed answer for 1 carries 10:00, so "out 10:00" here would mean that the
        // older answer had overwritten the newer one.
        QCOMPARE(s->preview(), QStringLiteral("out 18:00"));

        // A refusal comes with HTTP 200 and ok set to false, so the sheet has to look at the body
        // and not just the status code.
        s->minutesField()->setText(QStringLiteral("99"));
        emit s->minutesField()->textEdited(s->minutesField()->text());
        clock.advance(std::chrono::milliseconds(350));
        QVERIFY(kSettle());
        QCOMPARE(s->preview(), QStringLiteral("ponto_total_edit_invalid"));
        // Closed here, so its result is not written after this frame is gone.
        m_env->window->findChild<QToolButton *>(QStringLiteral("attendance-record-close"))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
    }

    void clockOutAndSave()
    {
        // Counts the changes to give three different answers: a 422 refusal, a plain success, and
        // a success that also sets board_required.
        int round = 0;
        m_env->server->on("POST", kManage, [&round](const KLocalHttpRequest &) {
            ++round;
            if (round == 1)
                return KScript::json(422, R"({"message":"Fechado"})");
            if (round == 2)
                return KScript::json(200, R"({"message":"Salvo"})");
            return KScript::json(200, R"({"message":"Quadro","board_required":true})");
        });
        m_env->server->on("GET", kPage, KScript::json(200, compact(page(1, 1))));
        m_env->server->on("GET", kManage, KScript::json(200, compact(meta())));
        AttendanceControlScreen *screen = open();
        QVERIFY(screen->meta());
        kDetach(screen->openRecord(0), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        AttRecordSheet *s = sheet();
        // No textEdited is emitted here, so no preview is started, and the save has to read the
        // totals from the fields themselves.
        s->hoursField()->setText(QStringLiteral("8"));
        s->minutesField()->setText(QStringLiteral("30"));
        // Drops the requests made while opening, so that what is counted from here on belongs to
        // the save.
        m_env->server->clearRequests();
        button(QStringLiteral("attendance-record-save-total"))->click();
        QVERIFY(kSettle());
        // Bodies are compared as text, so the order of the members and the number type count too.
        // Record 10 is the first row of page 1.
        QCOMPARE(
            posts(),
            QList<QByteArray>{QByteArray(
                R"({"action":"update_worked_total","record_id":10,"total_hours":8,"total_minutes":30})")});
        QCOMPARE(m_env->snack(), QStringLiteral("Fechado"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // After a refusal the sheet stays open with the typed hours and an enabled button, which
        // is what lets the next click send the same change again.
        QVERIFY(sheet());
        QCOMPARE(s->hoursField()->text(), QStringLiteral("8"));
        QVERIFY(button(QStringLiteral("attendance-record-save-total"))->isEnabled());

        button(QStringLiteral("attendance-record-save-total"))->click();
        QVERIFY(kWaitFor([this] { return sheet() == nullptr; }));
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QStringLiteral("Salvo"));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // A successful save reloads from page 1 with the period the screen already had, not from a
        // blank state.
        QCOMPARE(pageQueries().last(), QStringLiteral("from=2026-03-01&to=2026-03-31&page=1"));

        // The third answer succeeds as well, so the sheet closes, but board_required turns the
        // message to the red used for a refusal.
        kDetach(screen->openRecord(1), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        button(QStringLiteral("attendance-record-save-total"))->click();
        QVERIFY(kWaitFor([this] { return sheet() == nullptr; }));
        QCOMPARE(m_env->snack(), QStringLiteral("Quadro"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
    }

    void clockOutNeedsTime()
    {
        m_env->server->on("POST", kManage, KScript::json(200, R"({"message":"ok"})"));
        // A record still running: the sheet then offers no total to edit, only a clock-out time,
        // and its button stays disabled until a time is set.
        QJsonObject open = row(7, "Ana Lima");
        open.insert("open", true);
        open.insert("closed", false);
        open.insert("out", "");
        std::optional<bool> result;
        kDetach(openSheet(m_env->window.get(), manage(), obj(open), &result),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        AttRecordSheet *s = sheet();
        QVERIFY(!s->hoursField());
        QVERIFY(!s->clockOutButton()->isEnabled());
        kDetach(s->outField()->pick(), QStringLiteral("test"));
        // The lambda below assigns and tests in one go: the wait ends once the picker's field
        // exists, and the pointer is then ready for use.
        QTimeEdit *time = nullptr;
        QVERIFY(kWaitFor(
            [&] { return time = m_env->window->findChild<QTimeEdit *>("time-picker-edit"); }));
        time->setTime(QTime(18, 5));
        m_env->window->findChild<QPushButton *>("time-picker-ok")->click();
        // The chosen time arrives in the field only after the picker has closed and pick() has
        // resumed, so the value is waited for.
        QVERIFY(kWaitFor([s] { return !s->outField()->value().isEmpty(); }));
        QCOMPARE(s->outField()->value(), QStringLiteral("18:05"));
        QVERIFY(s->clockOutButton()->isEnabled());
        // Clearing has to disable the button again, so the check follows the current value and not
        // merely the fact that a time was once picked.
        s->outField()->clear();
        QVERIFY(!s->clockOutButton()->isEnabled());
        s->outField()->setValue(QStringLiteral("18:05"));
        emit s->outField()->changed(QStringLiteral("18:05"));
        s->clockOutButton()->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        // A change that went through closes the sheet with true, the result that tells the opener
        // that its data is out of date.
        QCOMPARE(*result, true);
        QCOMPARE(posts(),
                 QList<QByteArray>{QByteArray(
                     R"({"action":"modal_clock_out","record_id":7,"modal_out_time":"18:05"})")});
    }

    void deleteAndZangyo()
    {
        m_env->server->on("POST", kManage, KScript::json(200, R"({"message":"ok"})"));
        // The mark arrives as the text "1" and must light the button, which also decides what the
        // toggle sends at the end of this test.
        QJsonObject record = row(7, "Ana Lima");
        record.insert("manual_zangyo_day", "1");
        std::optional<bool> result;
        kDetach(openSheet(m_env->window.get(), manage(), obj(record), &result),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        QVERIFY(button(QStringLiteral("attendance-record-zangyo"))->property("marked").toBool());

        button(QStringLiteral("attendance-record-delete"))->click();
        QPlainTextEdit *reason = nullptr;
        QVERIFY(kWaitFor([&] {
            return reason = m_env->window->findChild<QPlainTextEdit *>("attendance-delete-reason");
        }));
        // A reason made of blanks does not enable the confirmation. The accepted one is sent
        // trimmed: "  erro  " goes out as "erro".
        reason->setPlainText(QStringLiteral("   "));
        QVERIFY(!button(QStringLiteral("attendance-delete-confirm"))->isEnabled());
        reason->setPlainText(QStringLiteral("  erro  "));
        QVERIFY(button(QStringLiteral("attendance-delete-confirm"))->isEnabled());
        button(QStringLiteral("attendance-delete-confirm"))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        QCOMPARE(posts(),
                 QList<QByteArray>{QByteArray(
                     R"({"action":"delete_record","record_id":7,"delete_reason":"erro"})")});

        // Both resets are needed before the second round: with the old result still set, the final
        // wait would end at once, and the earlier deletion would still be among the posts.
        result.reset();
        m_env->server->clearRequests();
        kDetach(openSheet(m_env->window.get(), manage(), obj(record), &result),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        button(QStringLiteral("attendance-record-zangyo"))->click();
        // The toggle asks for confirmation first, and the request goes out only after the dialog's
        // button is pressed.
        QVERIFY(kWaitFor([this] { return button(QStringLiteral("attendance-confirm-ok")); }));
        button(QStringLiteral("attendance-confirm-ok"))->click();
        QVERIFY(kWaitFor([&result] { return result.has_value(); }));
        // The request carries the new state and not a bare "toggle": the record was marked with 1,
        // so 0 is sent.
        QCOMPARE(posts(),
                 QList<QByteArray>{QByteArray(
                     R"({"action":"toggle_daily_zangyo","record_id":7,"manual_zangyo_day":0})")});
    }
};

// As the class is declared in this source file, its moc output is included after it, which the
// Q_OBJECT macro needs in order to link.
QTEST_MAIN(TstAttendanceControl)
#include "tst_attendance_control.moc"
