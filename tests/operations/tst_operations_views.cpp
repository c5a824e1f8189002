/*
 * Checks how the operations screen lays out one and the same answer as table, cards, board,
 * calendar or schedule, and which screen a tap leads to. The JSON built here always carries the
 * data of all views, and its view field picks the one shown. open() sets the window's width before
 * the screen is made, since the layout depends on it. Geometry is compared with worked-out pixel
 * values, and navigation with the screens that the environment records. The text scale is global
 * state, so cleanup() puts it back after each test.
 */
#include "screen_test_env.h"

#include "screens/common/record_assistant_panel.h"
#include "screens/operations/operations_model.h"
#include "screens/operations/operations_screen.h"
#include "screens/operations/ops_case_table.h"
#include "screens/operations/ops_schedule.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

// The views of the operations cases: the table, the board, the month calendar and the
// schedule, and what their taps open.

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/operations_page.php");

// The route id is the digit 4 followed by the case id, so case 7 leads to ticket 47 and case 8 to
// 48. A test can thus tell whether the route or the case's own id was used.
QByteArray caseRow(int id)
{
    const QByteArray n = QByteArray::number(id);
    return "{\"id\":" + n + ",\"number\":" + n + ",\"code\":\"OP-" + n + "\",\"title\":\"Case " +
           n +
           "\",\"client_no\":\"CL-1\",\"due\":\"2024-05-20\",\"priority\":\"high\","
           "\"priority_label\":\"High\","
           "\"flow\":{\"label\":\"Design\",\"tone\":\"info\",\"key\":\"k1\"},"
           "\"progress\":{\"percent\":40,\"completed_count\":2,\"total\":5},"
           "\"route\":{\"route\":\"ticket\",\"id\":\"4" +
           n + "\"}}";
}

/// 45 day cells: the first three outside the month, the 11th today, the 6th with two cases.
QByteArray calendar()
{
    QByteArray cells;
    for (int i = 0; i < 45; ++i) {
        // Day numbers start again after 31: index 0 is day 1, index 30 is day 31 and index 44 is
        // day 14. They are not padded, so the first date reads "2024-05-1".
        const QByteArray day = QByteArray::number(i % 31 + 1);
        QByteArray rows;
        // Index 5 is day 6. Its second case has neither status nor route, so the calendar also has
        // to cope with a sparse entry.
        if (i == 5)
            rows = R"({"code":"OP-1","secondary":"Bracket","status":"Design",)"
                   R"("status_theme":{"text":"#0891b2"},"route":{"route":"ticket","id":"41"}},)"
                   R"({"code":"OP-2","secondary":"Shaft"})";
        // The comma goes before each cell but the first, which keeps the array valid.
        cells += QByteArray(i ? "," : "") + "{\"day\":" + day + ",\"date\":\"2024-05-" + day +
                 "\",\"outside\":" + (i < 3 ? "true" : "false") +
                 ",\"today\":" + (i == 10 ? "true" : "false") + ",\"rows\":[" + rows + "]}";
    }
    return "[" + cells + "]";
}

/// The schedule: case 7 from day 3 to 5 with three steps, case 8 backwards, case 9 past day 30.
QByteArray timeline()
{
    // Start and end are day columns counted from 1, both included. Each case gets the same three
    // one-day steps, whatever its own span is.
    const auto item = [](int id, int start, int end) {
        const QByteArray n = QByteArray::number(id);
        return "{\"ticket\":{\"id\":" + n + ",\"code\":\"OP-" + n +
               "\",\"secondary\":\"Case\",\"route\":{\"route\":\"ticket\",\"id\":\"4" + n +
               "\"}},\"start\":" + QByteArray::number(start) +
               ",\"end\":" + QByteArray::number(end) +
               ",\"children\":[{\"label\":\"Cut\",\"start_column\":3,\"end_column\":3},"
               "{\"label\":\"Weld\",\"start_column\":4,\"end_column\":4},"
               "{\"label\":\"Paint\",\"start_column\":5,\"end_column\":5}]}";
    };
    return "[" + item(7, 3, 5) + "," + item(8, 5, 3) + "," + item(9, 28, 40) + "]";
}

// Tests edit this body as text. The view stands first with its comma after it, and the days stand
// last in the month with their comma before, so either can be cut and leave valid JSON. The five
// buckets are one more than a board line holds, and only the last brings its own text for being
// empty.
QByteArray answer(const QByteArray &view, const QByteArray &extra = {})
{
    return "{\"view\":\"" + view +
           "\",\"labels\":{\"title\":\"Operations\",\"tasks\":\"Tasks\",\"number\":\"Number\","
           "\"due\":\"Due\",\"demand\":\"Demand\",\"calendar_empty\":\"No cases\"},"
           "\"page\":1,\"total_pages\":3,\"per_page\":20,\"per_page_options\":[20,50,100],"
           "\"rows\":[" +
           caseRow(7) + "," + caseRow(8) +
           "],\"buckets\":[{\"label\":\"A\",\"color\":\"#2563eb\",\"rows\":[" + caseRow(7) +
           "]},{\"label\":\"B\"},{\"label\":\"C\"},{\"label\":\"D\"},"
           "{\"label\":\"E\",\"empty\":\"Nothing here\",\"rows\":[]}],"
           "\"month\":{\"label\":\"2024-05\",\"prev\":\"2024-04\",\"next\":\"2024-06\","
           "\"days\":30},\"weekdays\":[\"Sun\",\"Mon\",\"Tue\",\"Wed\",\"Thu\",\"Fri\","
           "\"Sat\"],\"calendar\":" +
           calendar() + ",\"timeline\":" + timeline() + extra + "}";
}

} // namespace

class TstOperationsViews : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    OperationsScreen *open(const QByteArray &body, int width = 1000)
    {
        // Window and navigator are both resized before the push, so the screen is built at the
        // asked width and not changed to it later.
        m_env->window->resize(width, 860);
        m_env->navigator->resize(width, 860);
        m_env->server->on("GET", kPath, KScript::json(200, body));
        auto *screen = new OperationsScreen;
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->data().has_value() || screen->showsFailure(); });
        // Data being there does not mean the layout is done; the drain lets pending events run
        // before a test measures anything.
        kDrainEvents();
        return screen;
    }
    // Counts loads of kPath only, so the assistant's requests to its own path do not disturb the
    // numbers.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Leaves out boxes hidden inside the root, so the counts in the tests are of boxes meant to be
    // seen. isVisibleTo() asks this relative to the root and does not need the window itself to be
    // on screen.
    static QList<KPaintedBox *> named(QWidget *root, const char *name)
    {
        QList<KPaintedBox *> out;
        for (KPaintedBox *box : root->findChildren<KPaintedBox *>(QLatin1String(name)))
            if (box->isVisibleTo(root))
                out.append(box);
        return out;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup()
    {
        m_env.reset();
        // The scale set by theListFollowsTheWindow outlives the environment; without this line the
        // tests after it would measure at 1.5.
        KTheme::apply(QStringLiteral("en"), 1.0);
    }

    // The width is the larger of the view and 1150, times the scale: 1000 at 1.5 gives 1150 * 1.5
    // = 1725. The demand column takes what is over 946 before scaling: 1400 - 946 = 454, and at
    // 1.5 that is 681.
    void tableWidthsFollowTheViewAndTheTextScale_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("demand");
        QTest::newRow("1000") << 1000 << 1.0 << 1150 << 204;
        QTest::newRow("1400") << 1400 << 1.0 << 1400 << 454;
        QTest::newRow("1000 at 1.5") << 1000 << 1.5 << 1725 << 306;
        QTest::newRow("1400 at 1.5") << 1400 << 1.5 << 2100 << 681;
    }
    void tableWidthsFollowTheViewAndTheTextScale()
    {
        QFETCH(int, available);
        QFETCH(qreal, scale);
        QFETCH(int, width);
        QFETCH(int, demand);
        QCOMPARE(opsmodel::tableWidth(available, scale), width);
        const std::array<int, 9> widths = opsmodel::tableColumnWidths(available, scale);
        QCOMPARE(widths[opsmodel::kDemandColumn], demand);
        // The first and last columns depend on the scale alone: 110 and 92 become 165 and 138 at
        // 1.5, however wide the view is.
        QCOMPARE(widths[0], qRound(110 * scale));
        QCOMPARE(widths[8], qRound(92 * scale));
    }

    void theListFollowsTheWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("table");
        QTest::newRow("1000") << 1000 << 1.0 << true;
        QTest::newRow("1500") << 1500 << 1.0 << true;
        // The window's width decides between table and cards, with 900 as the first width that
        // gets a table, even where the view inside is narrower.
        QTest::newRow("900, a narrower view") << 900 << 1.0 << true;
        QTest::newRow("1500 at 1.5") << 1500 << 1.5 << true;
        QTest::newRow("899") << 899 << 1.0 << false;
    }
    void theListFollowsTheWindow()
    {
        QFETCH(int, window);
        QFETCH(qreal, scale);
        QFETCH(bool, table);
        // Applied before the screen is built, so that its sizes are worked out with this scale
        // from the start.
        KTheme::apply(QStringLiteral("en"), scale);
        OperationsScreen *screen = open(answer("list"), window);
        QCOMPARE(screen->table() != nullptr, table);
        QCOMPARE(screen->findChild<QWidget *>("operations-list") != nullptr, !table);
        if (!table) {
            // Full cards with their details and assistant buttons.
            QVERIFY(screen->findChild<QAbstractButton *>("details-7"));
            QVERIFY(screen->findChild<QAbstractButton *>("assistant-7"));
            return;
        }
        OpsCaseTable *shown = screen->table();
        // The layout is worked out from the view, which may be narrower than the window, so the
        // expected sizes below start from it too.
        const int view = screen->viewWidth();
        QVERIFY(view <= window);
        auto *card = screen->findChild<QWidget *>("operations-table-card");
        QVERIFY(card);
        QCOMPARE(card->width(), opsmodel::tableWidth(view, scale));
        // For the 1000 window the view is at most 1000, so the minimum of 1150 counts and the
        // column is 1150 - 946 = 204 wide.
        QCOMPARE(shown->geometryNow().widths[opsmodel::kDemandColumn],
                 qRound((std::max(view, 1150) - 946) * scale));
        QCOMPARE(shown->horizontalHeader()->height(), qRound(56 * scale));
        // Row heights may vary with their content, but only between 64 and 126 times the scale,
        // which is 96 to 189 at 1.5.
        for (int row = 0; row < shown->rows(); ++row) {
            QVERIFY(shown->rowHeight(row) >= qRound(64 * scale));
            QVERIFY(shown->rowHeight(row) <= qRound(126 * scale));
        }
        // Wider than the view: it scrolls sideways.
        auto *sideways = screen->findChild<QScrollArea *>("operations-table-scroll");
        QVERIFY(sideways);
        // Compares two conditions: there is something to scroll exactly when the card is wider
        // than the view. At a window of 1000 the card is 1150, so it must scroll.
        QCOMPARE(sideways->horizontalScrollBar()->maximum() > 0, card->width() > view);
    }

    void theTableTakesANewWidthWithoutARebuild()
    {
        OperationsScreen *screen = open(answer("list"), 1300);
        // A guarded pointer, because a rebuild would delete the table and leave a plain pointer
        // dangling.
        QPointer<OpsCaseTable> table = screen->table();
        QVERIFY(table);
        m_env->window->resize(1500, 860);
        m_env->navigator->resize(1500, 860);
        kDrainEvents();
        QCOMPARE(screen->table(), table.data());
        // At scale 1 the card is as wide as the larger of the view and 1150, and the table inside
        // is 2 pixels narrower.
        QCOMPARE(table->width() + 2, std::max(screen->viewWidth(), 1150));
    }

    // The first tap on a heading sorts ascending, a second tap on the same one turns to
    // descending, and another heading starts ascending again. Each of these queries asks for page
    // 1.
    void headingsSortAndReturnToPageOne()
    {
        OperationsScreen *screen = open(answer("list"));
        const auto tap = [&](int column) {
            // Fetched again on each tap, since a reload between two taps may have replaced the
            // table.
            QHeaderView *header = screen->table()->horizontalHeader();
            // Hits 8 pixels inside the column's left edge, clear of the border where a header
            // takes a drag as resizing.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 8, 20));
        };
        tap(2);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(),
                 QStringLiteral("view=list&hide_closed=0&page=1&sort_by=created&sort_dir=asc"));
        // The request count rises before the answer is applied, so each tap waits for the load
        // before it to end.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        tap(2);
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(),
                 QStringLiteral("view=list&hide_closed=0&page=1&sort_by=created&sort_dir=desc"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        tap(5);
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        QCOMPARE(queries().last(),
                 QStringLiteral("view=list&hide_closed=0&page=1&sort_by=due&sort_dir=asc"));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // The demand column does not sort.
        tap(3);
        kDrainEvents();
        QCOMPARE(queries().size(), 4);
    }

    void theLastPagesNextSendsNothing()
    {
        QByteArray body = answer("list");
        // Makes the answer page 3 of 3. Next has nowhere to go and must stay silent, while
        // previous still has to send page 2, which shows that the buttons work.
        body.replace("\"page\":1,", "\"page\":3,");
        OperationsScreen *screen = open(body);
        screen->findChild<QAbstractButton *>("operations-next")->click();
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        screen->findChild<QAbstractButton *>("operations-previous")->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("view=list&hide_closed=0&page=2"));
    }

    void theBoardPutsFourColumnsALine()
    {
        OperationsScreen *screen = open(answer("board"));
        const QList<KPaintedBox *> columns = named(screen, "operations-bucket");
        QCOMPARE(columns.size(), 5);
        const int top = columns[0]->y();
        // The first four columns share one top edge; the fifth has to start a new line.
        for (int i = 1; i < 4; ++i)
            QCOMPARE(columns[i]->y(), top);
        QVERIFY(columns[4]->y() > top);
        // The column's colour at 3.5 % with its border at 20 %.
        QCOMPARE(columns[0]->fill().rgb(), QColor("#2563eb").rgb());
        // The tolerance takes up the rounding of the alpha that QColor stores.
        QVERIFY(qAbs(columns[0]->fill().alphaF() - 0.035) < 0.001);
        QVERIFY(qAbs(columns[0]->line().alphaF() - 0.2) < 0.001);
        const QList<KKitLabel *> texts = columns[4]->findChildren<KKitLabel *>();
        QVERIFY(std::any_of(texts.begin(), texts.end(),
                            [](const KKitLabel *l) { return l->text() == u"Nothing here"; }));
        // A wider view widens the same columns.
        const int before = columns[0]->width();
        // The columns found earlier are measured again after this, so a resize has to change their
        // width and not replace them.
        m_env->window->resize(1400, 860);
        m_env->navigator->resize(1400, 860);
        kDrainEvents();
        QVERIFY(columns[0]->width() > before);
        // 24 pixels go to spacing and the rest is shared by four: a view of 1324 would give
        // columns of 325.
        QCOMPARE(columns[0]->width(), (screen->viewWidth() - 24) / 4);
    }

    // The answer has 45 cells. The wide grid stops at 42, six weeks of seven days, while the
    // narrow list shows them all. The narrow one has no weekday line, so its headings give the
    // full date instead of the day number; the figure behind the dot is the number of cases.
    void theCalendarFollowsTheView_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("firstHeading");
        QTest::newRow("wide") << 1000 << 42 << "1 · 0";
        QTest::newRow("narrow") << 420 << 45 << "2024-05-1 · 0";
    }
    void theCalendarFollowsTheView()
    {
        QFETCH(int, window);
        QFETCH(int, cells);
        QFETCH(QString, firstHeading);
        OperationsScreen *screen = open(answer("calendar"), window);
        const QList<KPaintedBox *> days = named(screen, "calendar-day");
        QCOMPARE(days.size(), cells);
        const auto heading = [](KPaintedBox *day) {
            return day->findChild<KKitLabel *>("calendar-day-heading");
        };
        QCOMPARE(heading(days[0])->text(), firstHeading);
        QCOMPARE(screen->findChild<QWidget *>("calendar-weekdays") != nullptr, window >= 900);
        // Outside the month: light fill and a grey heading; today: the blue border.
        QCOMPARE(days[0]->fill(), QColor("#F1F5F9"));
        // Indexes are one below the day: 0 lies outside the month, 4 is an ordinary day and 10 is
        // today, the 11th.
        QCOMPARE(heading(days[0])->palette().color(QPalette::WindowText), QColor("#64748B"));
        QCOMPARE(days[4]->fill(), QColor(Qt::white));
        QCOMPARE(heading(days[4])->palette().color(QPalette::WindowText), QColor("#0F172A"));
        QCOMPARE(days[10]->line(), QColor("#1E5DC8"));
        QCOMPARE(days[4]->line(), QColor("#E2E8F0"));
        // A day without cases says so; the 6th shows its two cards.
        auto *empty = days[0]->findChild<KKitLabel *>("calendar-empty");
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No cases"));
        // Checks just the end of the heading, because its start differs between the wide and the
        // narrow layout.
        QVERIFY(heading(days[5])->text().endsWith(u" · 2"));
        QVERIFY(!days[5]->findChild<KKitLabel *>("calendar-empty"));
        QVERIFY(days[5]->findChild<QAbstractButton *>("calendar-case-OP-1"));
        QVERIFY(days[5]->findChild<QAbstractButton *>("calendar-case-OP-2"));
    }

    // Two cells must give two boxes and no filler for the rest of the week. The second cell has no
    // rows field at all, which has to work like an empty one.
    void aWideCalendarWithFewerCellsLeavesSharesEmpty()
    {
        QByteArray body = answer("calendar");
        // calendar() gives the same text each time, so it can serve as the search text for its own
        // place in the body.
        body.replace(calendar(), R"([{"day":1,"rows":[]},{"day":2}])");
        OperationsScreen *screen = open(body);
        QCOMPARE(named(screen, "calendar-day").size(), 2);
    }

    void theScheduleDrawsBarsInItsDays()
    {
        OperationsScreen *screen = open(answer("schedule"));
        OpsScheduleView *schedule = screen->schedule();
        QVERIFY(schedule);
        // 300 pixels of label column, then 30 days of 30 pixels each, 1200 in all.
        QCOMPARE(schedule->width(), 300 + 30 * 30);
        const std::vector<OpsScheduleView::Line> &lines = schedule->lines();
        QCOMPARE(lines.size(), std::size_t(3));
        const QRect track = schedule->trackRect(0);
        // Day 3 starts two days into the track, at 300 + 2 * 30 = 360, and days 3 to 5 make 3 * 30
        // = 90 pixels. A missing bar turns into an empty rectangle, so the comparison fails
        // cleanly.
        QCOMPARE(schedule->barRect(0).value_or(QRect()), QRect(300 + 60, track.top() + 4, 90, 26));
        // Case 8 ends before it starts, from 5 to 3, and gets no bar at all, though it keeps its
        // line.
        QVERIFY(!schedule->barRect(1));
        // Past the month's last day the bar is cut at the track's end.
        QCOMPARE(schedule->barRect(2).value_or(QRect()).right(), 300 + 30 * 30 - 1);
    }

    // The width grows with the days, so their number is limited to 31 whatever the answer claims:
    // 300 + 31 * 30 = 1230. Without a number there are no day columns and only the 300 pixels of
    // labels remain.
    void theScheduleCapsItsDays_data()
    {
        QTest::addColumn<QByteArray>("days");
        QTest::addColumn<int>("width");
        QTest::newRow("absent") << QByteArray() << 300;
        QTest::newRow("hostile") << QByteArray(",\"days\":1000000") << 300 + 31 * 30;
    }
    void theScheduleCapsItsDays()
    {
        QFETCH(QByteArray, days);
        QFETCH(int, width);
        QByteArray body = answer("schedule");
        // The comma is part of the replaced text, so an empty replacement still leaves valid JSON.
        body.replace(",\"days\":30", days);
        OperationsScreen *screen = open(body);
        QCOMPARE(screen->schedule()->width(), width);
    }

    // Opening case 7 puts its three steps right below it, so the lines go from 3 to 6: case 7,
    // Cut, Weld, Paint, case 8, case 9.
    void expandingACaseShowsItsSteps()
    {
        OperationsScreen *screen = open(answer("schedule"));
        OpsScheduleView *schedule = screen->schedule();
        auto *expand = schedule->findChild<QAbstractButton *>("expand-7");
        QVERIFY(expand);
        expand->click();
        QCOMPARE(screen->expanded(), QSet<qint64>{7});
        QCOMPARE(schedule->lines().size(), std::size_t(6));
        QVERIFY(schedule->lines()[1].step && schedule->lines()[3].step);
        QCOMPARE(schedule->lines()[4].id, 8);
        QCOMPARE(schedule->barRect(1).value_or(QRect()).left(), 300 + 60);
        // Clicks the same button object again, so it has to survive the change of lines that its
        // first click caused.
        expand->click();
        QVERIFY(screen->expanded().isEmpty());
        QCOMPARE(schedule->lines().size(), std::size_t(3));
    }

    void anAnswerWithoutAViewShowsTheSchedule()
    {
        QByteArray body = answer("x");
        // Cuts the view field out altogether. The schedule is what the screen falls back to, while
        // view() stays empty and does not claim a name.
        body.replace("\"view\":\"x\",", "");
        OperationsScreen *screen = open(body);
        QVERIFY(screen->schedule());
        QCOMPARE(screen->view(), QString());
    }

    void aTableRowOpensItsCase()
    {
        // Has to come before the tap, since the check reads the screens recorded from then on.
        m_env->recordScreens();
        OperationsScreen *screen = open(answer("list"));
        OpsCaseTable *table = screen->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->hitRect(1, OpsCaseTable::Hit::Row).center());
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        // Row 1 is case 8, whose route says "48"; the 48 shows that the ticket comes from the
        // route and not from the case id.
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 48);
    }

    void theScheduleAndTheCalendarOpenTheirCases()
    {
        m_env->recordScreens();
        OperationsScreen *screen = open(answer("schedule"));
        OpsScheduleView *schedule = screen->schedule();
        // The bar of case 7 ends at 449, well left of the track's centre, so this taps an empty
        // part of the line. That must open the case too, here ticket 47.
        QTest::mouseClick(schedule, Qt::LeftButton, {}, schedule->trackRect(0).center());
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 47);
    }

    // The page size is handed on only when it is a number above zero. In the other rows a sent
    // value of 0 means that the key must be missing from the query, not that 0 is passed.
    void theTasksChipOpensTheTasksPage_data()
    {
        QTest::addColumn<QByteArray>("perPage");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("20") << QByteArray("20") << qint64(20);
        QTest::newRow("0") << QByteArray("0") << qint64(0);
        QTest::newRow("not a number") << QByteArray("\"x\"") << qint64(0);
    }
    void theTasksChipOpensTheTasksPage()
    {
        QFETCH(QByteArray, perPage);
        QFETCH(qint64, sent);
        m_env->recordScreens();
        QByteArray body = answer("list");
        body.replace("\"per_page\":20", "\"per_page\":" + perPage);
        OperationsScreen *screen = open(body);
        screen->findChild<QAbstractButton *>("operations-tasks")->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        const KScreenTestEnv::Made &made = m_env->made.last();
        QCOMPARE(made.className, QStringLiteral("NativePageScreen"));
        QCOMPARE(kjson::str(made.values, "page"), QStringLiteral("tickets/operational-tasks"));
        QCOMPARE(kjson::str(made.values, "title"), QStringLiteral("Tasks"));
        const kjson::Object query = kjson::object(made.values, "query");
        // Tests for the key itself, so a per_page that is there with the value 0 would fail.
        QCOMPARE(kjson::at(query, "per_page") != nullptr, sent > 0);
        if (sent)
            QCOMPARE(kjson::integer(query, "per_page"), sent);
    }

    // The assistant can be reached from the table's own hit area or, below 900, from a button on
    // the card. Both ways must end in the same panel for case 7.
    void theAssistantOpensForTheCase_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("table") << 1000;
        QTest::newRow("card") << 420;
    }
    void theAssistantOpensForTheCase()
    {
        QFETCH(int, window);
        OperationsScreen *screen = open(answer("list"), window);
        // table() is null in the card layout, which picks the way to tap.
        if (OpsCaseTable *table = screen->table())
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->hitRect(0, OpsCaseTable::Hit::Assistant).center());
        else
            screen->findChild<QAbstractButton *>("assistant-7")->click();
        // The assistant of the entity type "mfg_ticket", greeting the case by its title and id.
        QVERIFY(kWaitFor([&] {
            // The panel is searched for in the whole application, and the wait goes on until its
            // greeting names the case, not just until the panel exists.
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *panel = qobject_cast<KRecordAssistantPanel *>(widget))
                    for (const KRecordAssistantPanel::Msg &m : panel->messages())
                        if (m.greeting && m.text.contains(u"Case 7 (#7)"))
                            return true;
            return false;
        }));
        // The test scripts no answer for this path; it looks only at the first request, which has
        // to name the entity type.
        const QList<KLocalHttpRequest> asked = m_env->server->requestsTo(
            QStringLiteral("/api/mobile/brisel/v1/record_assistant_page.php"));
        QVERIFY(!asked.isEmpty());
        QVERIFY(KScreenTestEnv::ownQuery(asked.first()).contains(u"entity_type=mfg_ticket"));
    }
};

// Needs the moc include after it for the same reason as any test class declared in a source file:
// its meta-object code has to be compiled here.
QTEST_MAIN(TstOperationsViews)
#include "tst_operations_views.moc"
