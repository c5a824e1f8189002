/*
 * Runs the report panel in a real test window against a scripted loopback server and checks both
 * what is shown and which requests the server recorded. Before each test the fixture refills its
 * members with default answers, and the server's handlers read those members when a request comes
 * in, so a test changes the next answer by assigning a member first. Tests act by clicks, keys or
 * detached calls, then wait on a condition, because answers arrive through the event loop. Checks
 * placed straight after an action, with no wait, assert that the change is made at once. The row
 * look and finished status tests call plain functions and use neither window nor server.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "desktop/platform_brightness.h"
#include "manual_clock.h"
#include "screens/reports/report_panel.h"
#include "screens/reports/report_panel_list.h"
#include "screens/reports/reports_palette.h"
#include "ui/theme/roles.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

// This path serves the GET that loads one report and the POST that carries confirm, undo_confirm
// and reopen; the panel path below serves the list pages and the group request.
const QString kViewPath = QStringLiteral("/api/mobile/brisel/v1/report_view_page.php");
const QString kPanelPath = QStringLiteral("/api/mobile/brisel/v1/report_panel.php");

// The parse result is dereferenced unchecked, so the text must be valid JSON with an object at its
// top.
kjson::Object rplObject(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// Same precondition as above, with an array at the top.
kjson::Array rplArray(const char *json)
{
    return kjson::parse(QByteArray(json))->as_array();
}

QByteArray rplSerialized(const kjson::Object &object)
{
    return kjson::serialize(kjson::Value(object));
}

// Report 12 of user 7, awaiting my confirmation: a message of mine, then Bo's.
kjson::Object rplReport12()
{
    // The timeline is out of id and time order on purpose for the quote test: Bo's 6 at 10:05,
    // then mine, 5 at 09:00 and 8 at 11:00. Bo's text carries a tag, so that the cleaning of the
    // quote shows.
    return rplObject(
        R"({"ok":true,"report":{"id":12,"subject":"Press stops","status":"awaiting_confirmation",
        "status_label":"Awaiting","is_awaiting":true,"reporter":{"id":7}},
        "timeline":[{"kind":"comment","id":6,"user_id":21,"user_name":"Bo","is_mine":false,"at":"10:05","text":"Fixed <b>it</b>"},
                    {"kind":"comment","id":5,"user_id":7,"is_mine":true,"user_name":"Ana","at":"09:00","text":"It stops"},
                    {"kind":"comment","id":8,"user_id":7,"is_mine":true,"user_name":"Ana","at":"11:00","text":"Let me look"}]})");
}

} // namespace

/// The report panel's list face, its confirmation with the timed undo and the reopening of a
/// report, against a loopback workspace server.
class TstReportPanelList : public QObject {
    Q_OBJECT
private:
    // Built in init and dropped in cleanup, so no window, server or recorded request passes from
    // one test to the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Rows by tab key, sent as they stand. A tab without an entry is answered with an empty array.
    QHash<QString, kjson::Array> m_tabs;
    // Sent as it stands and not derived from m_tabs: by default "all" says 5 while its tab has two
    // rows. A key left out is shown as 0.
    kjson::Object m_counts;
    bool m_hasMore = false;
    // The answer for page=2. Empty: page two gets the same answer as page one. Beginning with '{':
    // sent with status 200. Anything else, such as "500": status 500 with an empty object.
    QByteArray m_pageTwo;
    // Milliseconds by which the common list answer is held back. The group answer, a scripted page
    // two and the report itself are not delayed.
    int m_listDelay = 0;
    // Sent for every report id, so opening 14 also brings the content of report 12.
    kjson::Object m_report;
    // Answers to POSTs, used up in order, one for each action. When none is left, the handler
    // accepts the action with a 12 second undo.
    QList<KScript> m_actions;

    // Looked up again at each call, so no pointer to the panel is kept; null while the window has
    // none.
    KReportPanel *panel() const { return m_env->window->findChild<KReportPanel *>(); }
    ReportPanelHome *home() const { return panel() ? panel()->home() : nullptr; }
    // Returns the first visible widget of that name. Hidden ones are passed over, so a null result
    // means "not shown", not "does not exist".
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *widget : m_env->window->findChildren<T *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    // Only GETs with a tab count as list requests; this keeps the group request, which goes to the
    // same path, out of the numbers that the tests compare.
    QStringList listQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPanelPath)) {
            if (request.method == "GET" && !request.queryValue(QStringLiteral("tab")).isEmpty())
                out.append(KScreenTestEnv::ownQuery(request));
        }
        return out;
    }
    // The raw bodies in the order recorded. Tests compare them byte for byte, so the order of the
    // JSON keys matters too.
    QList<QByteArray> actionBodies() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kViewPath)) {
            if (request.method == "POST")
                out.append(request.body);
        }
        return out;
    }
    int viewGets() const
    {
        int count = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kViewPath))
            count += request.method == "GET" ? 1 : 0;
        return count;
    }
    ReportPanelTabTile *tile(const QString &key) const
    {
        return m_env->window->findChild<ReportPanelTabTile *>(QStringLiteral("report-panel-tab-") +
                                                              key);
    }
    ReportPanelRowsView *rows() const { return home() ? home()->rowsView() : nullptr; }
    // Reads the home's own rows, not the painted view. The panel must be open, since home() is not
    // checked for null here.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const ReportPanelRow &row : home()->items())
            ids.append(QString::number(row.id));
        return ids;
    }

    // Waits for at least one row, so the "open" tab must not be empty when this is called; a test
    // that wants it empty changes m_tabs afterwards.
    bool openList()
    {
        kDetach(KNav::instance().openReportPanel(nullptr, true), QStringLiteral("test"));
        return kWaitFor(
            [&] { return home() && !home()->items().isEmpty() && rows() && rows()->isVisible(); });
    }
    // Waits until the conversation is visible, which means the report has been answered and laid
    // out and not just that its id was set.
    bool openReport(qint64 id = 12)
    {
        kDetach(KNav::instance().open(QStringLiteral("report"), KOpenParams{id, {}, {}, {}}),
                QStringLiteral("test"));
        return kWaitFor(
            [&] { return home() && find(QStringLiteral("report-panel-conversation")); });
    }
    /// Clicks a painted part of the list by its view key.
    bool clickKey(const QString &key)
    {
        // The parts of a row are painted and are not widgets, so there is nothing to find by name.
        // The rectangle is asked for until it is not empty, and its centre is clicked in the
        // viewport's coordinates.
        QRect r;
        if (!kWaitFor([&] {
                r = rows() ? rows()->keyRect(key) : QRect();
                return !r.isEmpty();
            }))
            return false;
        QTest::mouseClick(rows()->viewport(), Qt::LeftButton, {}, r.center());
        return true;
    }
    // Searches for QAbstractButton and so takes push buttons and tool buttons alike. A failed
    // QVERIFY2 leaves only this helper: the test is marked as failed, but its next lines still
    // run.
    void click(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        QVERIFY2(button->isEnabled(), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Fit only for a tab other than the current one and with rows in it: the current tab sends no
    // request and an empty tab never meets the second condition, so either would run into the
    // timeout.
    void selectTab(const QString &key)
    {
        // Counted before the click, so that the wait is for a new request and not for an earlier
        // one.
        const int before = int(listQueries().size());
        QTest::mouseClick(tile(key), Qt::LeftButton);
        QVERIFY(
            kWaitFor([&] { return listQueries().size() > before && !home()->items().isEmpty(); }));
    }

private Q_SLOTS:
    // QtTest runs this before every test function and again before every data row, so a changed
    // member lasts for one run only.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 860));
        // Fixes the brightness so that the colours compared do not depend on the desktop the test
        // runs on.
        KPlatformBrightness::setOverride(KBrightness::light);
        m_tabs.clear();
        // 12 waits for me and has a last message by Bo; 14 is being worked on and has no last
        // message, which gives the tests one row with the working dot and one without.
        m_tabs.insert(QStringLiteral("open"), rplArray(R"([
            {"id":12,"subject":"Press stops","status":"awaiting_confirmation","status_label":"Awaiting","awaiting":true,
             "last":{"mine":false,"who":"Bo","at_label":"2024-05-02 11:30","text":"Done"}},
            {"id":14,"subject":"Light flickers","status":"in_progress","status_label":"In progress","working":true,
             "created_label":"2024-05-01 10:00"}])"));
        // Three cases of the confirm button: 12 awaits confirmation, 15 is in review but still
        // awaiting and may be confirmed, 16 is awaiting but has can_confirm false.
        m_tabs.insert(QStringLiteral("pending"), rplArray(R"([
            {"id":12,"subject":"Press stops","status":"awaiting_confirmation","status_label":"Awaiting","awaiting":true},
            {"id":15,"subject":"Wrapper","status":"in_review","awaiting":true},
            {"id":16,"subject":"Intercom","status":"awaiting_confirmation","awaiting":true,"can_confirm":false}])"));
        m_tabs.insert(QStringLiteral("done"), {});
        m_tabs.insert(QStringLiteral("all"), rplArray(R"([
            {"id":12,"subject":"Press stops","status":"awaiting_confirmation","status_label":"Awaiting","awaiting":true},
            {"id":14,"subject":"Light flickers","status":"in_progress","status_label":"In progress"}])"));
        // "done" is left out on purpose: its tile must still show 0.
        m_counts = rplObject(R"({"open":2,"pending":3,"all":5})");
        m_hasMore = false;
        m_pageTwo.clear();
        m_listDelay = 0;
        m_report = rplReport12();
        m_actions.clear();
        // Captures this and reads the members at each request, so changes made by a test after
        // init take effect with the next request.
        m_env->server->on("GET", kPanelPath, [this](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("group")) == u"1")
                return KScript::json(200, "{\"me\":7}");
            if (request.queryValue(QStringLiteral("page")) == u"2" && !m_pageTwo.isEmpty())
                return KScript::json(m_pageTwo.startsWith('{') ? 200 : 500,
                                     m_pageTwo.startsWith('{') ? m_pageTwo : "{}");
            // "me" goes out as a number; a later test sends it as a string to get an answer that
            // cannot be read.
            kjson::Object answer{
                {"me", 7},
                {"counts", m_counts},
                {"has_more", m_hasMore},
                {"items", m_tabs.value(request.queryValue(QStringLiteral("tab")))}};
            return KScript::json(200, rplSerialized(answer)).withDelay(m_listDelay);
        });
        m_env->server->on("GET", kViewPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, rplSerialized(m_report));
        });
        m_env->server->on("POST", kViewPath, [this](const KLocalHttpRequest &) {
            // The default for tests that do not care about the action's answer: accepted, undo for
            // 12 seconds, status resolved.
            if (m_actions.isEmpty())
                return KScript::json(200, "{\"ok\":true,\"undo_seconds\":12,\"report\":{\"status\":"
                                          "\"resolved\",\"status_label\":\"Completed\"}}");
            return m_actions.takeFirst();
        });
    }

    // QtTest calls this after a failed test as well, so the brightness override, which outlives
    // the window, does not leak into the next test.
    void cleanup()
    {
        KPlatformBrightness::setOverride(std::nullopt);
        m_env.reset();
    }

    // Each row is one list entry as the server sends it, the tab it is shown in, and one part of
    // the resulting look. The part must be a key of the hash in rowLooks.
    void rowLooks_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no subject") << QByteArray(R"({"id":12})") << "open"
                                    << "title"
                                    << "#12";
        // Only the last 11 characters of a date label are shown: "2024-05-01 10:00" has 16, so the
        // first five, "2024-", go.
        QTest::newRow("date and time")
            << QByteArray(R"({"id":1,"created_label":"2024-05-01 10:00"})") << "open"
            << "date"
            << "05-01 10:00";
        // Ten characters are within the 11 and stay whole, so the year remains here.
        QTest::newRow("short date whole")
            << QByteArray(R"({"id":1,"created_label":"2024-05-01"})") << "open"
            << "date"
            << "2024-05-01";
        // The last message's label wins over the date of creation when both are there.
        QTest::newRow("last's date first")
            << QByteArray(R"({"id":1,"created_label":"x","last":{"at_label":"yesterday"}})")
            << "open"
            << "date"
            << "yesterday";
        // The 11 are counted in whole characters, not in UTF-16 units. The label has 12 characters
        // in 14 units, so only "a" goes; cutting to 11 units would drop three and begin with half
        // of the first emoji. The literals are split after \x80 because the hex escape would
        // otherwise take in the "c", "d", "e" and "f" that follow.
        QTest::newRow("wide characters kept whole")
            << QByteArray("{\"id\":1,\"created_label\":\"ab\xF0\x9F\x98\x80"
                          "cdefghij\xF0\x9F\x98\x80\"}")
            << "open"
            << "date"
            << QString::fromUtf8("b\xF0\x9F\x98\x80"
                                 "cdefghij\xF0\x9F\x98\x80");
        QTest::newRow("by someone")
            << QByteArray(R"({"id":1,"last":{"who":"Bo","text":"Done"}})") << "open"
            << "message"
            << "Bo: Done";
        // My own message is headed by the context's word for me, and the name "Ana" in the answer
        // is not used.
        QTest::newRow("mine") << QByteArray(
                                     R"({"id":1,"last":{"mine":true,"who":"Ana","text":"ok"}})")
                              << "open"
                              << "message"
                              << "You: ok";
        QTest::newRow("no last: no message") << QByteArray(R"({"id":1})") << "open"
                                             << "message"
                                             << "";
        // With no last message the row is mine, so the avatar takes the name from the context.
        QTest::newRow("no last: my avatar") << QByteArray(R"({"id":1})") << "open"
                                            << "avatar"
                                            << "Ana Lima";
        QTest::newRow("someone's avatar") << QByteArray(R"({"id":1,"last":{"who":"Bo"}})") << "open"
                                          << "avatar"
                                          << "Bo";
        // While the report waits for me, the request to confirm takes the place of the server's
        // status label "X".
        QTest::newRow("awaiting pill")
            << QByteArray(R"({"id":1,"awaiting":true,"status_label":"X"})") << "open"
            << "pill"
            << "Needs your confirmation";
        // Amber needs both awaiting and this exact status, and then wins over the status_color
        // that was sent.
        QTest::newRow("amber only when awaiting_confirmation")
            << QByteArray("{\"id\":1,\"awaiting\":true,\"status\":\"awaiting_confirmation\","
                          "\"status_color\":\"#0D6EFD\"}")
            << "open"
            << "colour"
            << "#b45309";
        // The capital A makes it another status, so the comparison is case sensitive and the
        // server's colour is used. QColor::name() writes lower case, hence "#0d6efd".
        QTest::newRow("own colour otherwise")
            << QByteArray("{\"id\":1,\"awaiting\":true,\"status\":\"Awaiting_confirmation\","
                          "\"status_color\":\"#0D6EFD\"}")
            << "open"
            << "colour"
            << "#0d6efd";
        // No can_confirm was sent, which counts as allowed. The button is offered in the pending
        // tab; the next row has the same data in "all" and gets none.
        QTest::newRow("confirm in pending")
            << QByteArray(R"({"id":1,"awaiting":true})") << "pending"
            << "confirm"
            << "1";
        QTest::newRow("no confirm elsewhere") << QByteArray(R"({"id":1,"awaiting":true})") << "all"
                                              << "confirm"
                                              << "0";
        QTest::newRow("can_confirm false")
            << QByteArray(R"({"id":1,"awaiting":true,"can_confirm":false})") << "pending"
            << "confirm"
            << "0";
        // Null counts like a missing value; only an explicit false takes the button away.
        QTest::newRow("can_confirm null")
            << QByteArray(R"({"id":1,"awaiting":true,"can_confirm":null})") << "pending"
            << "confirm"
            << "1";
        // "/x.jpg" is passed over for having no http address, and the next candidate is used with
        // its surrounding blanks removed.
        QTest::newRow("thumb: first http")
            << QByteArray("{\"id\":1,\"thumb_url\":\"/x.jpg\",\"photo_url\":\" https://h/p.jpg \"}")
            << "open"
            << "thumb"
            << "https://h/p.jpg";
        // The text begins with "http" but its scheme is another one, so a check of those four
        // letters alone would not do.
        QTest::newRow("thumb: no other scheme")
            << QByteArray(R"({"id":1,"thumb_url":"httpx:/p.jpg"})") << "open"
            << "thumb"
            << "";
    }
    void rowLooks()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, tab);
        QFETCH(QString, part);
        QFETCH(QString, expected);
        // The words for "me" and for the pill come from this context and not from the row, which
        // is why the expected texts can be fixed in the table.
        ReportPanelRowContext context;
        context.tab = tab;
        context.meName = QStringLiteral("Ana Lima");
        context.you = QStringLiteral("You");
        context.needsYou = QStringLiteral("Needs your confirmation");
        const ReportPanelRowLook look =
            reportPanelRowLook(ReportPanelRow::fromJson(kjson::parse(row)->as_object()), context);
        // Every part is turned into text so that one column can hold all expectations; confirm
        // becomes "0" or "1". An unknown part name gives an empty string, which would match a row
        // that expects "", so spell the names as they are here.
        const QHash<QString, QString> parts{{"title", look.title},
                                            {"date", look.date},
                                            {"message", look.message},
                                            {"avatar", look.avatarName},
                                            {"pill", look.pill},
                                            {"colour", look.pillBase.name()},
                                            {"confirm", QString::number(int(look.confirm))},
                                            {"thumb", look.thumb}};
        QCOMPARE(parts.value(part), expected);
    }

    // The status must match exactly: a capital letter, a trailing blank or a longer word such as
    // "closed_by_staff" is not finished, and neither is an empty status.
    void finishedStatuses()
    {
        for (const char *status : {"completed", "corrected", "resolved", "done", "closed"})
            QVERIFY(reportPanelFinished(QString::fromLatin1(status)));
        for (const char *status : {"Resolved", "resolved ", "closed_by_staff", "", "open"})
            QVERIFY(!reportPanelFinished(QString::fromLatin1(status)));
    }

    void tabsShowCountsAndSwitch()
    {
        QVERIFY(openList());
        // Opening the list sends one list request and no more; the later counts in this test build
        // on that.
        QCOMPARE(listQueries(), QStringList{"tab=open&page=1"});
        // Every tile shows its count, 0 included; one accessible button each.
        QCOMPARE(tile(QStringLiteral("open"))->accessibleName(), QStringLiteral("Open, 2"));
        QCOMPARE(tile(QStringLiteral("pending"))->accessibleName(),
                 QStringLiteral("Waiting for my confirmation, 3"));
        QCOMPARE(tile(QStringLiteral("done"))->accessibleName(), QStringLiteral("Completed, 0"));
        QVERIFY(tile(QStringLiteral("open"))->isChecked());
        // Three colours by state: pending with 3 waiting is amber, "done" with 0 is grey, and
        // "open" has the accent because it is the chosen tab.
        QCOMPARE(tile(QStringLiteral("pending"))->badgeColour(), QColor(0xB4, 0x53, 0x09));
        QCOMPARE(tile(QStringLiteral("done"))->badgeColour(), KRole::kBorder);
        QCOMPARE(tile(QStringLiteral("open"))->badgeColour(), reportspal::kPanelAccent);
        // The row of someone's last message, the working dot.
        QVERIFY(!rows()->keyRect(QStringLiteral("report-panel-working-14")).isEmpty());
        QVERIFY(rows()->keyRect(QStringLiteral("report-panel-working-12")).isEmpty());
        // The current tab sends nothing.
        QTest::mouseClick(tile(QStringLiteral("open")), Qt::LeftButton);
        // Lets pending events run first, so that a request wrongly sent by the click would have
        // been recorded before the count is compared.
        QVERIFY(kSettle());
        QCOMPARE(listQueries().size(), 1);
        // Another tab: spinner at once, then its first page with the search text.
        home()->searchField()->setText(QStringLiteral("press"));
        Q_EMIT home()->searchField()->returnPressed();
        QVERIFY(kWaitFor([&] { return listQueries().size() == 2; }));
        // Holds the answer back long enough for the emptied list and the spinner to be seen before
        // the rows arrive.
        m_listDelay = 300;
        QTest::mouseClick(tile(QStringLiteral("pending")), Qt::LeftButton);
        // No wait here: the old tab's rows must be gone as soon as the click returns, so they are
        // never shown under the new tab.
        QVERIFY(home()->items().isEmpty());
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-loading")); }));
        QVERIFY(kWaitFor([&] { return shownIds() == QStringList{"12", "15", "16"}; }));
        QCOMPARE(listQueries().last(), QStringLiteral("tab=pending&q=press&page=1"));
        QVERIFY(tile(QStringLiteral("pending"))->isChecked());
        // Pending with 0 is grey, or the accent while chosen.
        m_counts = rplObject(R"({"pending":0})");
        m_listDelay = 0;
        kDetach(home()->loadList(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return tile(QStringLiteral("pending"))->count() == 0; }));
        // Being chosen wins over having nothing to confirm; once "all" is chosen below, the same 0
        // turns the badge grey.
        QCOMPARE(tile(QStringLiteral("pending"))->badgeColour(), reportspal::kPanelAccent);
        selectTab(QStringLiteral("all"));
        QCOMPARE(tile(QStringLiteral("pending"))->badgeColour(), KRole::kBorder);
        QCOMPARE(tile(QStringLiteral("open"))->accessibleName(), QStringLiteral("Open, 0"));
    }

    void searchWaitsForTheLastKey()
    {
        // Made before the list opens. The search delay then moves only with advance(), so the
        // limits can be tested to the millisecond without real waiting.
        KManualClock clock;
        QVERIFY(openList());
        QLineEdit *field = home()->searchField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A);
        // 300 ms are too few for the search, and the next keys start the wait afresh. After the
        // 349 ms below, 649 ms have gone by since "a" and still nothing may be sent.
        clock.advance(std::chrono::milliseconds(300));
        QTest::keyClicks(field, QStringLiteral("bc"));
        // Nothing yet: the search waits 350 ms after the last key.
        clock.advance(std::chrono::milliseconds(349));
        QVERIFY(kSettle());
        QCOMPARE(listQueries().size(), 1);
        QVERIFY(field->hasFocus());
        // Makes it 350 ms since the last key, the moment the search is due.
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return listQueries().size() == 2; }));
        // One search for the three keys, and no other later.
        clock.advance(std::chrono::seconds(5));
        QVERIFY(kSettle());
        QCOMPARE(listQueries(), (QStringList{"tab=open&page=1", "tab=open&q=abc&page=1"}));
        // Enter sends at once.
        QTest::keyClick(field, Qt::Key_Return);
        // The server has had no chance to record anything yet, so the count is still 2. The third
        // request then comes without any advance of the clock, which shows that Enter does not go
        // through the delay, even for an unchanged text.
        QCOMPARE(listQueries().size(), 2);
        QVERIFY(kWaitFor([&] { return listQueries().size() == 3; }));

        // Blanks send no q; an empty tab says so, the clear button stays.
        m_tabs.insert(QStringLiteral("open"), {});
        // Selected first, so that the three blanks replace "abc" instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-empty")); }));
        QCOMPARE(listQueries().last(), QStringLiteral("tab=open&page=1"));
        // The box's text sits in a label inside it, so the labels are searched for the exact
        // words.
        bool emptyText = false;
        for (QLabel *label : find(QStringLiteral("report-panel-empty"))->findChildren<QLabel *>())
            emptyText = emptyText || label->text() == u"No reports in this tab.";
        QVERIFY(emptyText);
        // The button goes by the raw text of the field, so blanks are enough to keep it although
        // they are not sent as a search.
        QVERIFY(find<QToolButton>(QStringLiteral("report-panel-search-clear")));
        // A real search that finds nothing says that instead; clearing loads at once.
        QTest::keyClicks(field, QStringLiteral("zz"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(kWaitFor([&] {
            QWidget *empty = find(QStringLiteral("report-panel-empty"));
            if (!empty)
                return false;
            for (QLabel *label : empty->findChildren<QLabel *>()) {
                if (label->text() == u"Nothing found for this search.")
                    return true;
            }
            return false;
        }));
        // Also the index of the first request after the click, which is read with at(before)
        // below.
        const int before = int(listQueries().size());
        QTest::mouseClick(find<QToolButton>(QStringLiteral("report-panel-search-clear")),
                          Qt::LeftButton);
        QVERIFY(field->text().isEmpty());
        QVERIFY(kWaitFor([&] { return listQueries().size() > before; }));
        QCOMPARE(listQueries().at(before), QStringLiteral("tab=open&page=1"));
        QVERIFY(!find<QToolButton>(QStringLiteral("report-panel-search-clear")));
        // A change of the desktop's brightness builds the face again with the search text.
        QTest::keyClicks(field, QStringLiteral("press"));
        KPlatformBrightness::setOverride(KBrightness::dark);
        // The rebuilt face has a new field. From here on the old pointer is good only for
        // comparing addresses and must not be used to reach the widget.
        QVERIFY(kWaitFor([&] { return home()->searchField() && home()->searchField() != field; }));
        QCOMPARE(home()->searchField()->text(), QStringLiteral("press"));
        QVERIFY(kWaitFor(
            [&] { return find<QToolButton>(QStringLiteral("report-panel-search-clear")); }));
    }

    void confirmingAPendingRow_data()
    {
        // undo_seconds is kept between 8 and 30: 12 stays, 3 is raised to 8, 45 is cut to 30, and
        // a missing value gives 8.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("seconds");
        QTest::newRow("12 s") << QByteArray(R"({"ok":true,"undo_seconds":12})") << 12;
        QTest::newRow("3 s → 8 s") << QByteArray(R"({"ok":true,"undo_seconds":3})") << 8;
        QTest::newRow("45 s → 30 s") << QByteArray(R"({"ok":true,"undo_seconds":45})") << 30;
        QTest::newRow("none → 8 s") << QByteArray(R"({"ok":true})") << 8;
    }
    void confirmingAPendingRow()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, seconds);
        m_actions.append(KScript::json(200, answer));
        QVERIFY(openList());
        selectTab(QStringLiteral("pending"));
        // The next list answer is held back: the change shows before it.
        m_listDelay = 1500;
        const int lists = int(listQueries().size());
        QVERIFY(clickKey(QStringLiteral("report-panel-row-confirm-12")));
        QVERIFY(kWaitFor([&] { return !home()->toastText().isEmpty(); }));
        // The id and the action are all that is sent.
        QCOMPARE(actionBodies(), QList<QByteArray>{"{\"id\":12,\"action\":\"confirm\"}"});
        // In the pending tab a confirmed report leaves the list, and the count drops from 3 to 2.
        // Both come from the panel itself: the server's answer is still held back, and it still
        // lists 12 and says 3.
        QCOMPARE(shownIds(), (QStringList{"15", "16"}));
        QCOMPARE(tile(QStringLiteral("pending"))->count(), 2);
        // Counts reports only; the view's own index also counts the separators between them, as
        // the keyboard part shows.
        QCOMPARE(rows()->rowsModel()->rowsCount(), 2);
        QCOMPARE(home()->toastText(), QStringLiteral("Thank you! Report completed."));
        QCOMPARE(home()->toastActionLabel(), QStringLiteral("Undo"));
        QCOMPARE(home()->toastDuration(), std::chrono::milliseconds(seconds * 1000));
        // One confirmation leads to one new list request, which is sent while the local change is
        // already on screen.
        QVERIFY(kWaitFor([&] { return listQueries().size() == lists + 1; }));
        // Only "in_review" 15 and 16 remain; 16 may not be confirmed here.
        QVERIFY(!rows()->keyRect(QStringLiteral("report-panel-row-confirm-15")).isEmpty());
        QVERIFY(rows()->keyRect(QStringLiteral("report-panel-row-confirm-16")).isEmpty());
        // The keyboard: Down moves from row to row over the separators; Space confirms.
        QVERIFY(kWaitFor([&] { return !home()->busy() && shownIds() == QStringList{"15", "16"}; }));
        rows()->setFocus();
        rows()->setCurrentIndex(rows()->model()->index(0, 0));
        QTest::keyClick(rows(), Qt::Key_Down);
        // Index 0 is report 15, 1 the separator and 2 report 16, so a single Down goes from 0 to
        // 2.
        QCOMPARE(rows()->currentIndex().row(), 2);
        QTest::keyClick(rows(), Qt::Key_Up);
        // Up has gone back to 15, the row that may be confirmed. No answer is queued for this
        // second action, so the handler's default accepts it.
        QTest::keyClick(rows(), Qt::Key_Space);
        QVERIFY(kWaitFor([&] { return actionBodies().size() == 2; }));
        QCOMPARE(actionBodies().last(), QByteArray("{\"id\":15,\"action\":\"confirm\"}"));
    }

    // In "all" a confirmed report keeps its row and takes over the new status from the answer.
    void confirmingElsewhereAndLocalCounts()
    {
        QVERIFY(openList());
        selectTab(QStringLiteral("all"));
        m_actions.append(KScript::json(
            200, R"({"ok":true,"report":{"status":"resolved","status_label":"Completed"}})"));
        m_listDelay = 1500;
        // Called directly, because rows outside the pending tab have no confirm button to click.
        kDetach(home()->confirm(12), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !home()->toastText().isEmpty(); }));
        QCOMPARE(shownIds(), (QStringList{"12", "14"}));
        const ReportPanelRow row = home()->items().first();
        QVERIFY(!row.awaiting);
        QCOMPARE(row.statusLabel, QStringLiteral("Completed"));
        // 3 from the server less the one just confirmed; the list answer that would say 3 again is
        // still held back.
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 2);

        // The local update alone: counts never go below 0; a report not among the rows
        // changes no count; undoing a row that waits adds nothing.
        ReportActionResult ok;
        ok.ok = true;
        // 14 is among the rows but was not waiting, so confirming it takes nothing off the count.
        // The last argument is true for a confirmation and false for its undoing.
        home()->applyConfirmLocally(14, ok, true);
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 2);
        home()->applyConfirmLocally(99, ok, true);
        home()->applyConfirmLocally(99, ok, false);
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 2);
        // Takes back a confirmation that had counted, so 2 becomes 3. The second call finds the
        // row already waiting and leaves it at 3.
        home()->applyConfirmLocally(12, ok, false);
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 3);
        home()->applyConfirmLocally(12, ok, false);
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 3);
        m_counts = rplObject(R"({"pending":0})");
        m_listDelay = 0;
        kDetach(home()->loadList(), QStringLiteral("test"));
        // "open" is missing only from the new counts, so this waits for the new answer and cannot
        // be met by the earlier one, whose counts still had it.
        QVERIFY(kWaitFor([&] { return !home()->counts().contains(QStringLiteral("open")); }));
        // The reloaded row 12 is waiting again while the count says 0, the one case in which the
        // subtraction would go below zero.
        home()->applyConfirmLocally(12, ok, true);
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 0);
    }

    void undoTakesTheConfirmationBackOnce()
    {
        // Five answers for five actions, in this order: confirm, undo, confirm, undo refused,
        // confirm. An extra action anywhere would shift all that follow.
        m_actions.append(KScript::json(200, R"({"ok":true,"undo_seconds":12})"));
        m_actions.append(
            KScript::json(200, R"({"ok":true,"report":{"status":"awaiting_confirmation"}})"));
        m_actions.append(KScript::json(200, R"({"ok":true})"));
        m_actions.append(KScript::json(400, R"({"ok":false,"reason":"bad_request"})"));
        m_actions.append(KScript::json(200, R"({"ok":true})"));
        QVERIFY(openList());
        selectTab(QStringLiteral("all"));
        kDetach(home()->confirm(12), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return home()->toastActionLabel() == u"Undo"; }));
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 2);
        click(QStringLiteral("report-panel-toast-action"));
        // Hidden at once, before the answer.
        QVERIFY(home()->toastText().isEmpty());
        QVERIFY(kWaitFor([&] {
            return home()->toastText().startsWith(QStringLiteral("Confirmation undone."));
        }));
        QCOMPARE(actionBodies().last(), QByteArray("{\"id\":12,\"action\":\"undo_confirm\"}"));
        // The undo puts back both halves of the local change: the row is waiting again and the
        // count is back from 2 to 3.
        QVERIFY(home()->items().first().awaiting);
        QCOMPARE(home()->counts().value(QStringLiteral("pending")), 3);

        // The server refuses the second undo: a red toast, and no undo offered any more.
        QVERIFY(kWaitFor([&] { return !home()->busy(); }));
        kDetach(home()->confirm(12), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return home()->toastActionLabel() == u"Undo"; }));
        click(QStringLiteral("report-panel-toast-action"));
        QVERIFY(kWaitFor([&] { return home()->toastBad(); }));
        QCOMPARE(home()->toastText(), QStringLiteral("This confirmation can no longer be undone."));
        // This stays set after the refusal: the next confirmation is accepted with its usual
        // toast, but without the Undo button.
        QVERIFY(home()->undoUnavailable());
        // A refused undo is told by the toast alone; the refusal box is for a confirmation or a
        // reopening that failed.
        QVERIFY(!find(QStringLiteral("rcard-refusal")));
        QVERIFY(kWaitFor([&] { return !home()->busy(); }));
        kDetach(home()->confirm(12), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return home()->toastText() == u"Thank you! Report completed."; }));
        QVERIFY(home()->toastActionLabel().isEmpty());
        QCOMPARE(actionBodies().size(), 5);
    }

    // Confirms 12, then clicks its Undo while the confirmation of 14 is still under way.
    void undoWhileBusyOnlyHidesTheToast()
    {
        QVERIFY(openList());
        kDetach(home()->confirm(12), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return home()->toastActionLabel() == u"Undo"; }));
        // The first confirmation must be finished, so that the busy state seen below belongs to 14
        // alone.
        QVERIFY(kWaitFor([&] { return !home()->busy(); }));
        m_actions.append(KScript::json(200, R"({"ok":true})").withDelay(400));
        kDetach(home()->confirm(14), QStringLiteral("test"));
        // Checked with no wait: the panel is busy from the moment confirm() is called, and the 400
        // ms delay keeps it so while Undo is clicked.
        QVERIFY(home()->busy());
        click(QStringLiteral("report-panel-toast-action"));
        QVERIFY(home()->toastText().isEmpty());
        QVERIFY(kWaitFor([&] { return !home()->busy(); }));
        // Gives a late undo_confirm the chance to be recorded; the exact list of two bodies then
        // shows that none was sent.
        QVERIFY(kSettle());
        QCOMPARE(actionBodies(), (QList<QByteArray>{"{\"id\":12,\"action\":\"confirm\"}",
                                                    "{\"id\":14,\"action\":\"confirm\"}"}));
    }

    void reopenPaneAsksWhatIsMissing()
    {
        QVERIFY(openReport());
        QVERIFY(find(QStringLiteral("report-panel-confirm-box")));
        // Answering "no" sends nothing; it opens the pane that asks for a reason.
        click(QStringLiteral("report-panel-confirm-no"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-pellix-reopen")); }));
        auto *field = find<QPlainTextEdit>(QStringLiteral("report-panel-reopen-reason"));
        QVERIFY(kWaitFor([&] { return field->hasFocus(); }));
        // The last message not mine, cleaned, above Pellix's question.
        QWidget *quote = find(QStringLiteral("report-panel-pellix-last"));
        // The quote is Bo's message of 10:05, although mine of 11:00 stands after it, and its <b>
        // tags are gone.
        QCOMPARE(quote->accessibleName(), QStringLiteral("Bo · 10:05: Fixed it"));
        bool asks = false;
        for (QLabel *label :
             find(QStringLiteral("report-panel-pellix-ask"))->findChildren<QLabel *>())
            asks = asks || label->text().startsWith(QStringLiteral("Got it, it is not right yet"));
        QVERIFY(asks);
        // A blank reason: the message, nothing sent; typing clears it.
        field->setPlainText(QStringLiteral("   "));
        click(QStringLiteral("report-panel-reopen-send"));
        QVERIFY(
            kWaitFor([&] { return find<QLabel>(QStringLiteral("report-panel-reopen-error")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("report-panel-reopen-error"))->text(),
                 QStringLiteral("Write what is missing to reopen."));
        QVERIFY(actionBodies().isEmpty());
        // The error must go with the first key, so it is looked for without waiting.
        QTest::keyClicks(field, QStringLiteral("x"));
        QVERIFY(!find<QLabel>(QStringLiteral("report-panel-reopen-error")));
        // A refusal keeps the pane and the text.
        m_actions.append(KScript::json(
            409, R"({"ok":false,"reason":"conflict","message":"Already reopened."})"));
        // The blanks around the text are kept in the field, even after the refusal, and are
        // removed only in the body that is sent.
        field->setPlainText(QStringLiteral("  still broken "));
        click(QStringLiteral("report-panel-reopen-send"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("rcard-refusal-ok")); }));
        click(QStringLiteral("rcard-refusal-ok"));
        QVERIFY(
            kWaitFor([&] { return !find(QStringLiteral("rcard-refusal-ok")) && !home()->busy(); }));
        QVERIFY(home()->reopening());
        QCOMPARE(find<QPlainTextEdit>(QStringLiteral("report-panel-reopen-reason"))->toPlainText(),
                 QStringLiteral("  still broken "));
        // Accepted: back in the report with the field empty.
        click(QStringLiteral("report-panel-reopen-send"));
        QVERIFY(kWaitFor(
            [&] { return home()->toastText() == u"Report reopened. The team will continue."; }));
        QCOMPARE(
            actionBodies().last(),
            QByteArray("{\"id\":12,\"action\":\"reopen\",\"reopen_reason\":\"still broken\"}"));
        QVERIFY(!home()->reopening());
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-conversation")); }));
        // The server still sends the report as awaiting, so the confirmation box is there again
        // and the pane can be opened anew to see that the old reason is gone.
        click(QStringLiteral("report-panel-confirm-no"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-reopen-reason")); }));
        QVERIFY(find<QPlainTextEdit>(QStringLiteral("report-panel-reopen-reason"))
                    ->toPlainText()
                    .isEmpty());
        // Back leaves the pane for the report.
        QVERIFY(panel()->navigator()->back());
        QVERIFY(!home()->reopening());
        QCOMPARE(home()->detailId(), 12);
    }

    void reopenPaneQuote_data()
    {
        QTest::addColumn<QByteArray>("timeline");
        QTest::addColumn<QString>("quote");
        // With no message by someone else, the latest of my own is quoted, headed "You": 09:30 and
        // not 09:00.
        QTest::newRow("all mine")
            << QByteArray(R"([{"kind":"comment","id":2,"is_mine":true,"at":"09:00","text":"a"},
            {"kind":"comment","id":3,"is_mine":true,"at":"09:30","text":"b"}])")
            << "You · 09:30: b";
        // A status entry is not a message, so there is nothing to quote.
        QTest::newRow("none") << QByteArray(R"([{"kind":"status","id":2}])") << "";
    }
    void reopenPaneQuote()
    {
        QFETCH(QByteArray, timeline);
        QFETCH(QString, quote);
        // Must be set before the report opens, since the handler sends m_report as it is at that
        // moment.
        m_report["timeline"] = kjson::parse(timeline)->as_array();
        QVERIFY(openReport());
        click(QStringLiteral("report-panel-confirm-no"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-pellix-reopen")); }));
        QWidget *shown = find(QStringLiteral("report-panel-pellix-last"));
        // A quote that is not shown counts as an empty text. Pellix's question, checked next,
        // appears either way.
        QCOMPARE(shown ? shown->accessibleName() : QString(), quote);
        QVERIFY(find(QStringLiteral("report-panel-pellix-ask")));
    }

    void quickReopenUnderTheLatestCard()
    {
        // A copy: the card is added to it, and it has to be stored back into m_report to be sent.
        kjson::Array timeline = m_report["timeline"].as_array();
        timeline.push_back(
            rplObject(R"({"kind":"comment","id":9,"user_id":21,"user_name":"Bo","text":"",
            "card":{"state":"done","tabs":[{"lang":"en","label":"English","title":"Fixed","summary":"Tightened."}]}})"));
        m_report["timeline"] = timeline;
        QVERIFY(openReport());
        auto *note = find<QPlainTextEdit>(QStringLiteral("rcard-reopen-field"));
        // Bo's card is the last entry of a report that waits for me, so it has the reopening field
        // right under it, without the pane.
        QVERIFY(note);
        QVERIFY(!find(QStringLiteral("rcard-confirm")));
        note->setPlainText(QStringLiteral(" still broken "));
        click(QStringLiteral("rcard-reopen-send"));
        QVERIFY(kWaitFor(
            [&] { return home()->toastText() == u"Report reopened. The team will continue."; }));
        // The same body as from the pane, trimmed in the same way.
        QCOMPARE(actionBodies(),
                 QList<QByteArray>{
                     "{\"id\":12,\"action\":\"reopen\",\"reopen_reason\":\"still broken\"}"});
        QCOMPARE(home()->detailId(), 12);
        QVERIFY(!home()->reopening());
        // Looks the field up in every pass instead of using note, because the report is loaded
        // again after the reopening.
        QVERIFY(kWaitFor([&] {
            auto *field = find<QPlainTextEdit>(QStringLiteral("rcard-reopen-field"));
            return field && field->toPlainText().isEmpty();
        }));

        // Not awaiting: no confirmation box, no quick reopen.
        kjson::Object reportMap = m_report["report"].as_object();
        // Only the flag changes; the status text still says awaiting_confirmation. The box and the
        // field therefore go by is_awaiting.
        reportMap["is_awaiting"] = false;
        m_report["report"] = reportMap;
        kDetach(home()->loadDetail(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !find(QStringLiteral("report-panel-confirm-box")); }));
        QVERIFY(!find(QStringLiteral("rcard-reopen-field")));
    }

    void confirmInTheReportWithoutAServer()
    {
        QVERIFY(openReport());
        // Stopped only after the report is on screen, so that the confirmation is the first
        // request to fail.
        m_env->server->stop();
        click(QStringLiteral("report-panel-confirm-yes"));
        // Ten seconds, as a connection that fails can take longer to be reported than an answer to
        // arrive.
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("rcard-refusal")); }, 10000));
        QCOMPARE(find<QLabel>(QStringLiteral("rcard-refusal-reason"))->text(),
                 QStringLiteral("No connection to the server. Check the internet and try again."));
        click(QStringLiteral("rcard-refusal-ok"));
        // After OK the report loads again (and fails, the server being gone).
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-retry")); }, 10000));
    }

    void loadMoreAndListFailures()
    {
        // Both are set before the list opens, because the load more button depends on has_more in
        // the first answer.
        m_hasMore = true;
        m_pageTwo = "500";
        QVERIFY(openList());
        // A failed next page: the button comes back, the rows stay.
        QVERIFY(clickKey(QStringLiteral("report-panel-load-more")));
        QVERIFY(kWaitFor([&] { return listQueries().size() == 2; }));
        QCOMPARE(listQueries().last(), QStringLiteral("tab=open&page=2"));
        // Waits for the failed page to be over, since the button and the rows are compared in
        // their state after it. The error box is not shown for a failed further page.
        QVERIFY(kWaitFor([&] { return !rows()->rowsModel()->loadingMore(); }));
        QCOMPARE(shownIds(), (QStringList{"12", "14"}));
        QVERIFY(!rows()->keyRect(QStringLiteral("report-panel-load-more")).isEmpty());
        QVERIFY(!find(QStringLiteral("report-panel-retry")));
        // The next page is appended.
        m_pageTwo = R"({"me":7,"has_more":false,"items":[{"id":30,"subject":"Later"}]})";
        QVERIFY(clickKey(QStringLiteral("report-panel-load-more")));
        QVERIFY(kWaitFor([&] { return shownIds() == QStringList{"12", "14", "30"}; }));
        QVERIFY(rows()->keyRect(QStringLiteral("report-panel-load-more")).isEmpty());
        // A row tap opens its report.
        QVERIFY(clickKey(QStringLiteral("report-panel-item-14")));
        // The id comes from the tapped row; the content sent is that of report 12 as always.
        QVERIFY(kWaitFor([&] { return home()->detailId() == 14; }));
        QVERIFY(panel()->navigator()->back());
        QVERIFY(kWaitFor([&] { return rows() && rows()->isVisible(); }));

        // An answer that cannot be read puts the list into its error box, rows or not.
        m_env->server->on("GET", kPanelPath, KScript::json(200, R"({"me":"7","items":[]})"));
        kDetach(home()->loadList(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("report-panel-retry")); }));
        // Here "me" is right, but the items are an object where an array is expected.
        m_env->server->on("GET", kPanelPath, KScript::json(200, R"({"me":7,"items":{"id":1}})"));
        kDetach(home()->loadList(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            return home()->items().isEmpty() || find(QStringLiteral("report-panel-retry"));
        }));
        QVERIFY(find(QStringLiteral("report-panel-retry")));
    }
};

// Creates the QApplication that widgets need. The class with Q_OBJECT is defined in this .cpp, so
// its moc code is included after it; without that line the test would not link.
QTEST_MAIN(TstReportPanelList)
#include "tst_report_panel_list.moc"
