/*
 * Drives the operations chart page inside a test window against a local HTTP server, the way a
 * user would: chips and buttons are clicked by object name, and the queries, cards, titles and
 * printed text are then read back. Each test gets a new KScreenTestEnv with the server, the
 * navigator and the snack text. Answers are either canned, through on(), or handled per request
 * through onRaw(), where an exchange can be held to look at the loading state or to let answers
 * overtake each other. A server rule has to be in place before the page is opened, because opening
 * it sends the first request.
 */
#include "screen_test_env.h"

#include "desktop/desk_print.h"
#include "screens/operations/operations_chart_page.h"
#include "screens/operations/operations_screen.h"
#include "screens/operations/ops_chart_painter.h"
#include "ui/charts/page_series_chart.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/tab_strip.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// The operations chart page: its loads, choices, cards and printing.

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/operations_chart_page.php");

// Worker i has 10 + i hours and 1000 × i accounted, so w14 leads with 24 hours, the "24.00 h" that
// the print test looks for.
QByteArray workers(int count)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += QByteArray(i ? "," : "") + "{\"worker\":\"w" + QByteArray::number(i) +
                "\",\"hours\":" + QByteArray::number(10 + i) +
                ",\"accounted\":" + QByteArray::number(1000 * i) + "}";
    return "[" + rows + "]";
}

// The default chart body. It holds cases that other tests rely on: a revenue that needs rounding,
// a funnel entry that is only text, an empty end date, and no rows for the status_reports card.
// The ten-bar test replaces the marker and the by_ticket list by their exact text, so a change in
// their wording or order here has to be made there too.
QByteArray chart(const QByteArray &marker = "base")
{
    return R"({"totals":{"accounted_revenue_yen":1234567.5,"hours":1234.5,"reports_count":7},)"
           R"("funnel":{"quotes":{"count":4,"linked":2,"total_amount":5000},)"
           R"("invoice_lines":{"count":3},"outsourced":"n/a"},)"
           R"("scope":{"tickets_count":12,"start":"2024-05-01","end":""},)"
           R"("freshness":{"max_sales_date":"2024-05-30","max_report_date":"2024-05-29"},)"
           R"("by_worker":)" +
           workers(15) +
           R"(,"by_stage":[{"stage":"Cut","hours":5},{"stage":"Weld","hours":3}],)"
           R"("daily_hours":[{"date":"05-01","hours":2},{"date":"05-02","hours":4}],)"
           R"("monthly_revenue":[{"month":"2024-04","accounted":9},{"month":"2024-05","accounted":3}],)"
           R"("by_ticket":[{"title":"OP-1","hours":1,"revenue":1},{"title":"OP-2","hours":2,"revenue":2},)"
           R"({"title":"OP-3","hours":3,"revenue":3}],"marker":")" +
           marker + "\"}";
}

// The page takes its title from aggregate_title once the answer is in. The no_data text is what a
// card without rows shows.
const QByteArray kLabels =
    R"({"aggregate_title":"Figures","scope_demands":"demands","data_freshness":"Data",)"
    R"("stat_revenue":"Revenue","stat_reports":"Reports","stat_hours":"Hours",)"
    R"("funnel_quotes":"Quotes","funnel_invoice_lines":"Lines","card_worker_hours":"Hours by worker",)"
    R"("card_worker_revenue":"Revenue by worker","card_stage_hours":"Hours by stage",)"
    R"("card_status_reports":"Reports by status","card_daily_hours":"Hours by day",)"
    R"("card_monthly_revenue":"Revenue by month","no_data":"Nothing yet","range_all":"All"})";

QByteArray answer(const QByteArray &marker = "base", const QByteArray &labels = kLabels)
{
    // The marker rides in the labels too, which the page keeps whole: it tells the answers apart.
    QByteArray marked = labels;
    // The marker goes in right after the opening brace and ends with a comma, so at least one
    // label must follow it. The size check leaves "{}" as it is, which is how
    // emptyLabelsFailTheLoad gets an answer without labels.
    if (marked.startsWith('{') && marked.size() > 2)
        marked.insert(1, "\"marker\":\"" + marker + "\",");
    return "{\"chart\":" + chart(marker) + ",\"labels\":" + marked + "}";
}

// Runs a command-line tool and returns its standard output. A tool that cannot start, runs longer
// than 30 seconds or exits with an error gives a "<tool failed>" text, which then appears in the
// message of the failed check.
QString poppler(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TstOperationsChartPage : public QObject {
    Q_OBJECT
private:
    // Made in init() and dropped in cleanup(), so the helpers below may use it only while a test
    // runs.
    std::unique_ptr<KScreenTestEnv> m_env;

    OperationsChartPage *open(const QDateTime &now = {})
    {
        auto *page = new OperationsChartPage(QStringLiteral("Chart"), QString());
        // The clock is set before the push, so the page has it from its first load on. An invalid
        // date, the default, leaves the page's own clock. The lambda holds a copy of now because
        // it outlives this call.
        if (now.isValid())
            page->setClock([now] { return now; });
        m_env->navigator->push(page);
        return page;
    }
    OperationsChartPage *openShown(const QDateTime &now = {})
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer()));
        OperationsChartPage *page = open(now);
        // Waits for either outcome, so that a failed load ends the wait at once instead of running
        // into the timeout.
        kWaitFor([page] { return page->chart().has_value() || page->showsError(); });
        return page;
    }
    // One entry for each request to the chart path. The tests use the size to count loads and
    // last() to read the newest query.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    static void tap(QWidget *page, const QString &name)
    {
        auto *button = page->findChild<QAbstractButton *>(name);
        // A missing button is reported by its object name and is not dereferenced.
        QVERIFY2(button, qPrintable(name));
        button->click();
    }
    // Cards are found by the object name "operations-chart-card-" plus the card's label. A card
    // that is not shown gives an empty list, just like a card without such a widget.
    template <typename T>
    static QList<T *> inCard(QWidget *page, const char *label)
    {
        QWidget *card = page->findChild<QWidget *>(QStringLiteral("operations-chart-card-") +
                                                   QLatin1String(label));
        return card ? card->findChildren<T *>() : QList<T *>();
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup()
    {
        // The dialog hook is static and outlasts a test, while the lambdas set in the tests refer
        // to local variables. It is cleared here so that a later test cannot call into them.
        KDeskPrint::setPrintDialog({});
        m_env.reset();
    }

    // Follows the way in from the operations screen. The chart request is held, so the page can be
    // seen between its opening and its answer.
    void theGraphButtonOpensThePage()
    {
        m_env->server->on("GET", QStringLiteral("/api/mobile/brisel/v1/operations_page.php"),
                          KScript::json(200, R"({"view":"list","labels":{"graph":"Graph"},)"
                                             "\"graph_url\":\"https:/"
                                             "/acme.brisel.test/c\"}"));
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        auto *screen = new OperationsScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([screen] { return screen->data().has_value(); }));
        tap(screen, "operations-chart");
        OperationsChartPage *page = nullptr;
        // The cast gives null while the list screen is still on top, so this waits for both the
        // new page and its request.
        QVERIFY(kWaitFor([&] {
            page = qobject_cast<OperationsChartPage *>(m_env->navigator->top());
            return page && held.size() == 1;
        }));
        // Titled with the label "graph", only a spinner, a first query without dates or kind.
        QCOMPARE(page->title(), QStringLiteral("Graph"));
        QCOMPARE(queries(), QStringList{QString()});
        QVERIFY(!page->findChild<QWidget *>("operations-chart-panel"));
        held.first()->respondJson(200, answer());
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        // The title given by the button is replaced by the one in the answer.
        QCOMPARE(page->title(), QStringLiteral("Figures"));
        QVERIFY(page->findChild<QWidget *>("operations-chart-panel"));
    }

    void emptyLabelsFailTheLoad()
    {
        int served = 0;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // Only the second request gets labels. The first load fails, the reload succeeds, and
            // the third request, sent by the change of kind, fails again.
            exchange->respondJson(200, ++served == 2 ? answer() : answer("x", "{}"));
        });
        OperationsChartPage *page = open();
        QVERIFY(kWaitFor([&] { return page->showsError(); }));
        auto *pane = page->findChild<KErrorPane *>("operations-chart-error");
        QVERIFY(pane);
        const QList<QLabel *> texts = pane->findChildren<QLabel *>();
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QLabel *l) {
            return l->text() == u"Invalid Operations chart data";
        }));
        // No labels have arrived yet, so there is no text to build the panel from.
        QVERIFY(!page->findChild<QWidget *>("operations-chart-panel"));
        // Once labels were known the panel stays above the pane with its choices.
        page->reload();
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        page->chooseKind("obra");
        QVERIFY(kWaitFor([&] { return page->showsError(); }));
        QVERIFY(page->findChild<QWidget *>("operations-chart-panel"));
        // The failed load does not take back the choice of kind.
        QCOMPARE(page->kind(), QStringLiteral("obra"));
    }

    void rangesAndKindsMakeTheQuery()
    {
        // 2024-03-01 12:00 in Japan.
        OperationsChartPage *page = openShown(QDateTime(QDate(2024, 3, 1), QTime(3, 0), Qt::UTC));
        // One step: tap a chip, wait for exactly one more request, compare its query, and wait
        // until the chart is there. The last wait keeps the next tap from starting before this
        // answer has been taken in.
        const auto next = [&](const QString &chip, const QString &query) {
            const int before = int(queries().size());
            tap(page, chip);
            QVERIFY(kWaitFor([&] { return queries().size() == before + 1; }));
            QCOMPARE(queries().last(), query);
            QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        };
        // The steps build on each other. The kind is added to the dates already chosen, "all" for
        // the range removes the dates but keeps the kind, and "all" for the kind then leaves an
        // empty query.
        next("operations-chart-range-yesterday", "start=2024-02-29&end=2024-02-29");
        next("operations-chart-kind-obra", "start=2024-02-29&end=2024-02-29&kind=obra");
        next("operations-chart-range-all", "kind=obra");
        next("operations-chart-kind-all", "");
        QVERIFY(page->findChild<KTabButton *>("operations-chart-range-all")->isChosen());
        // A date set by hand leaves no range chip chosen.
        page->setDate(QDate(2024, 2, 1), true);
        // The opening load and the four steps above make five requests, so the hand-set date is
        // the sixth and clearing it is the seventh.
        QVERIFY(kWaitFor([&] { return queries().size() == 6; }));
        QCOMPARE(queries().last(), QStringLiteral("start=2024-02-01"));
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        for (KTabButton *chip :
             page->findChild<QWidget *>("operations-chart-range")->findChildren<KTabButton *>())
            QVERIFY(!chip->isChosen());
        tap(page, "operations-chart-start-clear");
        QVERIFY(kWaitFor([&] { return queries().size() == 7; }));
        QCOMPARE(queries().last(), QString());
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        // View and type chips send nothing.
        tap(page, "operations-chart-view-workers");
        tap(page, "operations-chart-type-pie");
        // Nothing can be waited for when no request is expected, so pending events are run first
        // to give an unwanted one the chance to show up in the count.
        kDrainEvents();
        QCOMPARE(queries().size(), 7);
        QCOMPARE(page->chartView(), QStringLiteral("workers"));
    }

    void theNewestKindShows()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // The opening load is answered at once, and the requests with a kind are held so that
            // the test decides the order of their answers.
            if (held.isEmpty() && !exchange->request().rawQuery.contains("kind")) {
                exchange->respondJson(200, answer());
                return;
            }
            held.append(exchange);
        });
        OperationsChartPage *page = open();
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        page->chooseKind("obra");
        page->chooseKind("service");
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The later choice is answered first. The answer for "obra" then comes in last, although
        // its question is out of date.
        held[1]->respondJson(200, answer("service"));
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        // The counter is made before the late answer is sent, so that this answer is counted.
        KAnswerCounter answers(kPath);
        held[0]->respondJson(200, answer("obra"));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        // Had the late answer been taken in, the marker would read "obra".
        QCOMPARE(page->chart()->label("marker"), QStringLiteral("service"));
    }

    void cardsFollowTheType()
    {
        OperationsChartPage *page = openShown();
        // Bars: twelve of the fifteen workers.
        QList<KOperationsChartPainter *> drawn =
            inCard<KOperationsChartPainter>(page, "worker_hours");
        // Fifteen workers were sent, and the card keeps the twelve highest.
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn[0]->points().size(), 12);
        QCOMPARE(drawn[0]->height(), 230);
        QCOMPARE(drawn[0]->accessibleDescription(), QStringLiteral("Hours by worker"));
        // Without its rows the card says so.
        const QList<KKitLabel *> none = inCard<KKitLabel>(page, "status_reports");
        QVERIFY(std::any_of(none.begin(), none.end(),
                            [](const KKitLabel *l) { return l->text() == u"Nothing yet"; }));
        // The line type moves the worker and stage cards from the painter to a series chart. The
        // daily card is a line chart as well, while the monthly card stays with the painter as
        // bars.
        tap(page, "operations-chart-type-line");
        QCOMPARE(inCard<KPageSeriesChart>(page, "worker_hours").size(), 1);
        QCOMPARE(inCard<KPageSeriesChart>(page, "stage_hours").size(), 1);
        QCOMPARE(inCard<KPageSeriesChart>(page, "daily_hours").size(), 1);
        QCOMPARE(inCard<KOperationsChartPainter>(page, "monthly_revenue")[0]->style(),
                 QStringLiteral("bar"));
        tap(page, "operations-chart-view-tickets");
        // The list is read again because the tickets view shows other cards. The line type is
        // still chosen, yet the ticket card stays with horizontal bars.
        drawn = inCard<KOperationsChartPainter>(page, "top_tickets_hours");
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn[0]->style(), QStringLiteral("hbar"));
        // Three bars give a height of 100. Ten give 240, which is 24 a bar; at that rate three
        // would take only 72.
        QCOMPARE(drawn[0]->height(), 100);
    }

    void tenHorizontalBarsAre240High()
    {
        QByteArray tickets;
        for (int i = 0; i < 10; ++i)
            tickets += QByteArray(i ? "," : "") + "{\"title\":\"T" + QByteArray::number(i) +
                       "\",\"hours\":" + QByteArray::number(i) + "}";
        QByteArray body = answer();
        // This puts the ten tickets in place of the marker. The marker text also stands in the
        // labels, and replace() changes each occurrence, so the labels get the same entry; the
        // height checked below comes from the chart.
        body.replace("\"marker\":\"base\"", "\"by_ticket\":[" + tickets + "]");
        // Removes the first by_ticket list, so that the chart is left with one key of that name.
        // The text has to match the output of chart() exactly, including the comma at the end, or
        // nothing is removed.
        body.replace(
            R"("by_ticket":[{"title":"OP-1","hours":1,"revenue":1},{"title":"OP-2","hours":2,"revenue":2},{"title":"OP-3","hours":3,"revenue":3}],)",
            "");
        m_env->server->on("GET", kPath, KScript::json(200, body));
        OperationsChartPage *page = open();
        QVERIFY(kWaitFor([&] { return page->chart().has_value(); }));
        page->chooseView("tickets");
        QCOMPARE(inCard<KOperationsChartPainter>(page, "top_tickets_hours")[0]->height(), 240);
    }

    void printingGivesTheFiguresAsAPdf()
    {
        OperationsChartPage *page = openShown();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("chart.pdf"));
        QString job;
        bool disabledWhileOpen = false;
        // Takes the place of the print dialog. It notes the job name, looks at the print button
        // while the dialog counts as open, and writes the bytes that layout returns for an A4 page
        // to a file. Returning true reports the job as printed.
        KDeskPrint::setPrintDialog(
            [&](QWidget *, QString name, KDeskPrint::Layout layout) -> QCoro::Task<bool> {
                job = name;
                disabledWhileOpen =
                    !page->findChild<QAbstractButton *>("operations-chart-print")->isEnabled();
                QFile out(file);
                out.open(QIODevice::WriteOnly);
                out.write(layout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)));
                co_return true;
            });
        tap(page, "operations-chart-print");
        // Both conditions are needed: printing() alone could be false before the job has begun,
        // and a job name alone says only that the dialog was reached.
        QVERIFY(kWaitFor([&] { return !page->printing() && !job.isEmpty(); }));
        QCOMPARE(job, QStringLiteral("operations-chart.pdf"));
        QVERIFY(disabledWhileOpen);
        QVERIFY(page->findChild<QAbstractButton *>("operations-chart-print")->isEnabled());
        // The "-" sends the text to standard output. simplified() turns line breaks and runs of
        // blanks into single spaces, so a part is found even where the PDF breaks the line.
        const QString text =
            poppler(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).simplified();
        // The parts are the formatted forms of the values in chart(): 1234567.5 yen is rounded up
        // to ¥1,234,568, 2 of 4 linked is 50%, and the empty end date shows as "…".
        for (const QString &part :
             {QStringLiteral("Figures"), QStringLiteral("12 demands · 2024-05-01 → …"),
              QStringLiteral("Data · Revenue 2024-05-30 · Reports 2024-05-29"),
              QStringLiteral("Revenue"), QStringLiteral("¥1,234,568"), QStringLiteral("Quotes"),
              QStringLiteral("4 · 2/4 (50%) · ¥5,000"), QStringLiteral("Hours by worker"),
              QStringLiteral("24.00 h"), QStringLiteral("Revenue by month")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
        // The page runs on its own clock here, so the time of printing is checked only by its
        // pattern.
        QVERIFY(QRegularExpression(
                    QStringLiteral("BRISEL · Figures · \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"))
                    .match(text)
                    .hasMatch());
        QCOMPARE(m_env->snack(), QString());
    }

    // An exception from the dialog gives the general error text; a dialog that returns false was
    // closed by the user and gives no message.
    void aFailedPrintSaysSoACancelledOneNothing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("snack");
        QTest::newRow("fails") << true << "Something went wrong.";
        QTest::newRow("cancelled") << false << "";
    }
    void aFailedPrintSaysSoACancelledOneNothing()
    {
        QFETCH(bool, fails);
        QFETCH(QString, snack);
        OperationsChartPage *page = openShown();
        bool asked = false;
        KDeskPrint::setPrintDialog(
            [&](QWidget *, QString, KDeskPrint::Layout) -> QCoro::Task<bool> {
                asked = true;
                if (fails)
                    throw std::runtime_error("the document failed");
                co_return false;
            });
        tap(page, "operations-chart-print");
        // asked shows that the dialog was reached, so the wait cannot end before printing has
        // started.
        QVERIFY(kWaitFor([&] { return asked && !page->printing(); }));
        // Lets a message that is still queued appear, which matters most for the cancelled row,
        // where none is expected.
        kDrainEvents();
        QCOMPARE(m_env->snack(), snack);
        // The button works again after either ending, so the user can try once more.
        QVERIFY(page->findChild<QAbstractButton *>("operations-chart-print")->isEnabled());
    }
};

QTEST_MAIN(TstOperationsChartPage)
#include "tst_operations_chart_page.moc"
