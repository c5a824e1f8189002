/*
 * Tests a finance chart widget against a local HTTP server, and its number formatting, line
 * painter and ring on their own. In the window tests, `Doc` holds the figures, `answer` turns them
 * into JSON, the server in `Rig` sends it, and the checks read the widgets back by object name.
 * Requests go out as soon as the view is placed, so a test sets the clock, the `Doc` and any
 * special answer before `open()` or the click that triggers a load. The dash tests compare the
 * fast dash builder with a slow, plain one kept here.
 */
#include "screen_test_env.h"
#include "test_support.h"

#include "core/detach.h"
#include "screens/charts/chart_period.h"
#include "screens/charts/charts.h"
#include "screens/charts/finance_chart.h"
#include "ui/charts/finance_painter.h"
#include "ui/charts/finance_ring.h"
#include "ui/kit/error_pane.h"
#include "ui/theme/roles.h"
#include "viewers/pdf_preview_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>

namespace {

// Chart data and the PDF are both asked for on this path. They differ by `op=pdf` in the query, so
// `lastQuery()` and `asked()` see both kinds.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/finance_chart_page.php");

using kjson::jstr;

// Takes JSON values rather than doubles, so that a figure can also be sent as text, as `answer`
// does with "900".
kjson::Object figures(kjson::Value amount, kjson::Value count, kjson::Value settled)
{
    kjson::Object o;
    o["amount"] = amount;
    o["count"] = count;
    o["settled"] = settled;
    return o;
}

/// One side of an answer: totals now and before, and the current bucket amounts.
struct Side {
    // The key under `series`. Tiles and status panels appear for the sides that are present, which
    // `oneSideHasNoNetFlow` relies on.
    std::string key;
    double amountNow = 0;
    double amountBefore = 0;
    kjson::Array bucketsNow;
    kjson::Array bucketsBefore;
};

struct Doc {
    // Ends up in the period labels and in the receivables title, so "C-cur / C-prev" on screen
    // proves which answer was applied.
    QString tag = QStringLiteral("A"); ///< the period labels, to tell answers apart
    QStringList captions{"1", "2", "3"};
    // The defaults cover uneven input: one bucket is the text "20", and the previous buckets are
    // shorter than the three captions or empty. The totals give a net flow of -300 now and 200
    // before.
    QList<Side> sides{{"receivable", 500, 300, {10, "20", 30}, {5, 5}},
                      {"payable", 800, 100, {1, 2, 3}, {}}};
    kjson::Value receivableStatus = kjson::Array{};
};

QByteArray answer(const Doc &d)
{
    kjson::Object series;
    for (const Side &s : d.sides) {
        kjson::Object totals;
        // The settled figures are a fraction and a text: 1200.4 must show as ¥1,200 and "900" as
        // ¥900.
        totals["current"] = figures(s.amountNow, 4, 1200.4);
        totals["previous"] = figures(s.amountBefore, 2, "900");
        // Three different changes, so a tile reading the wrong one is noticed: amount gives
        // -12.3%, count +0.0% and settled +33.4%.
        totals["delta_pct"] = figures(-12.34, 0, 33.35);
        kjson::Object now;
        now["amount"] = s.bucketsNow;
        now["count"] = kjson::Array{1, 2, 3};
        kjson::Object before;
        before["amount"] = s.bucketsBefore;
        before["count"] = kjson::Array{};
        kjson::Object buckets;
        buckets["current"] = now;
        buckets["previous"] = before;
        kjson::Object side;
        side["totals"] = totals;
        side["buckets"] = buckets;
        series[s.key] = side;
    }
    kjson::Array labels;
    for (const QString &c : d.captions)
        labels.push_back(jstr(c));
    kjson::Object cur;
    cur["label"] = jstr(d.tag + "-cur");
    kjson::Object prev;
    prev["label"] = jstr(d.tag + "-prev");
    kjson::Object periods;
    periods["current"] = cur;
    periods["previous"] = prev;
    kjson::Object breakdown;
    breakdown["receivable_status"] = d.receivableStatus;
    kjson::Object chart;
    chart["series"] = series;
    chart["labels"] = labels;
    chart["periods"] = periods;
    chart["breakdown"] = breakdown;
    kjson::Object texts;
    // Each text is its own key at first, so a tile that shows
    // "financial_receivable_received_total" reveals which label it looked up. The two titles are
    // replaced below.
    for (const char *key : {"value", "quantity", "current", "previous", "year", "cancel", "apply",
                            "print", "status", "financial_receivables_title",
                            "financial_payables_title", "financial_receivable_received_total",
                            "financial_payable_paid_total", "financial_dashboard_kpi_net_flow"})
        texts[key] = jstr(QString::fromLatin1(key));
    // The markup is there to be shown as typed. A label that treated it as rich text would lose
    // the "<b>".
    texts["financial_receivables_title"] = jstr(d.tag + " In <b>");
    texts["financial_payables_title"] = "Out";
    kjson::Object root;
    root["labels"] = texts;
    root["chart"] = chart;
    return kjson::serialize(root);
}

/// A finance chart in a test window, its server answering `doc` (or holding the answers).
struct Rig : KScreenTestEnv {
    // The clock set in the constructor reads this on each call, so changing it would also move
    // "today" for a view that is already open.
    QDateTime now;
    Doc doc;
    // Checked before `other`, so while it is set nothing is answered, whatever else the test has
    // prepared.
    bool hold = false;
    // Unanswered requests, oldest first. The shared pointer keeps an exchange alive until the test
    // responds and drops it.
    std::deque<std::shared_ptr<KLocalHttpExchange>> held;
    /// Another answer for the next requests (status, body); empty: `doc`.
    std::function<std::pair<int, QByteArray>(const KLocalHttpRequest &)> other;
    // Becomes null by itself if the widget is destroyed, for instance along with its window.
    QPointer<FinanceChart> view;

    explicit Rig(QDateTime at = QDateTime(QDate(2026, 3, 4), QTime(10, 0)),
                 QSize size = {1000, 1400})
        : KScreenTestEnv(size), now(std::move(at))
    {
        // Installed before any view exists, because the first load already derives its periods
        // from the clock. The lambda holds `this`, which is why the destructor has to take it out
        // again.
        chart_period::setClock([this] { return now; });
        server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (hold) {
                held.push_back(std::move(exchange));
                return;
            }
            if (other) {
                const auto [status, body] = other(exchange->request());
                // The body decides the content type: what starts with "%PDF" is sent as a PDF and
                // the rest as JSON. The archive and calendar bodies in `printsThePdf` therefore
                // arrive labelled as JSON.
                if (body.startsWith("%PDF"))
                    exchange->respond(status, {{"Content-Type", "application/pdf"}}, body);
                else
                    exchange->respondJson(status, body);
                return;
            }
            exchange->respondJson(200, answer(doc));
        });
    }
    // Removes the clock that points into this object. Left in place, it would be called after the
    // `Rig` is gone.
    ~Rig() override { chart_period::setClock({}); }

    void open()
    {
        // The "<i>" in the title lets `printsThePdf` check that the title reaches the preview
        // unchanged.
        view = new FinanceChart(QStringLiteral("Finance <i>"));
        place(view);
        QVERIFY(kSettle());
    }
    // Needs at least one request on the path, as the result of `lastTo` is dereferenced. The
    // language parameter does not appear in this text, so `periodsAsked` looks for it in the raw
    // query.
    [[nodiscard]] QString lastQuery() const { return ownQuery(*server->lastTo(kPath)); }
    // Tests compare this before and after an action to prove that it caused exactly one request,
    // or none.
    [[nodiscard]] int asked() const { return int(server->requestsTo(kPath).size()); }
    template <typename T = QWidget>
    [[nodiscard]] T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }
    // `heldBack` is how many requests the test is deliberately leaving unanswered. Waiting for
    // full quiet would not succeed while the server holds one.
    void click(const QString &objectName, int heldBack = 0)
    {
        auto *button = find<QAbstractButton>(objectName);
        QVERIFY2(button, qPrintable(objectName));
        // `click()` on a disabled button does nothing, so without this check a test would go on as
        // if the action had taken place.
        QVERIFY2(button->isEnabled(), qPrintable(objectName));
        button->click();
        QVERIFY(kSettleHolding(heldBack));
    }
    /// The texts of a tile: title, value, change line.
    [[nodiscard]] QStringList tile(int index) const
    {
        QWidget *card = find(QStringLiteral("finance-tile-") + QString::number(index));
        // An absent tile gives an empty list, so comparing the whole list fails cleanly, while
        // indexing into it needs the tile to exist.
        if (!card)
            return {};
        QStringList out;
        // The part names repeat in the tiles, so they are searched for inside the one card and not
        // in the window.
        for (const char *part : {"finance-tile-title", "finance-tile-value", "finance-tile-change"})
            out.append(card->findChild<QLabel *>(QString::fromLatin1(part))->text());
        return out;
    }
    [[nodiscard]] QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        // The marker keeps an absent label apart from one whose text is empty.
        return label ? label->text() : QStringLiteral("<none>");
    }
    void respondHeld(const Doc &d)
    {
        // Answers the oldest held request and needs one to be there. To answer a later one first,
        // the test takes the front out itself, as `newestAnswerWins` does.
        held.front()->respondJson(200, answer(d));
        held.pop_front();
    }
};

/// Dashes of 5 px every 9 px found the plain way: every dash searches the whole polyline.
QPainterPath plainDashes(const QList<QPointF> &points)
{
    QPainterPath out;
    if (points.size() < 2)
        return out;
    // `at[i]` is the distance along the line from its start to corner `i`. For (0,0), (9,0),
    // (14,0) it is 0, 9, 14.
    QList<double> at{0};
    for (qsizetype i = 1; i < points.size(); ++i)
        at.append(at.back() + QLineF(points[i - 1], points[i]).length());
    const auto pointAt = [&](double d) {
        // Finds the first corner beyond `d`, so a distance exactly on a corner counts to the piece
        // that starts there. With 0, 9, 14 a `d` of 9 gives piece 2 and fraction 0. The clamp
        // covers `d` at the full length, where nothing lies beyond: 14 gives index 3, cut to 2,
        // with fraction 1.
        const auto it = std::upper_bound(at.cbegin(), at.cend(), d);
        const qsizetype i = std::clamp<qsizetype>(it - at.cbegin(), 1, points.size() - 1);
        const double piece = at[i] - at[i - 1];
        // Two equal points make a piece of no length, and dividing by it would give NaN
        // coordinates.
        const double f = piece > 0 ? (d - at[i - 1]) / piece : 0;
        return points[i - 1] + (points[i] - points[i - 1]) * f;
    };
    // Strictly less, so no dash of zero length is begun at the very end: a line of 27 px has
    // starts at 0, 9 and 18, not at 27.
    for (double start = 0; start < at.back(); start += 9) {
        // The last dash is cut at the line's end. On a line of 3 px the one dash runs from 0 to 3.
        const double end = std::min(start + 5, at.back());
        out.moveTo(pointAt(start));
        for (qsizetype i = 1; i < points.size(); ++i) {
            // Strict on both sides, because the dash's ends are added separately. For a dash from
            // 9 to 14, corners at 9 and 14 are not inner points.
            if (at[i] > start && at[i] < end)
                out.lineTo(points[i]);
        }
        out.lineTo(pointAt(end));
    }
    return out;
}

/// A path's elements, exactly: one "m x y" or "l x y" each.
QStringList elementsOf(const QPainterPath &path)
{
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Seventeen significant digits are enough to tell any two different doubles apart, so
        // equal texts mean equal coordinates and no tolerance is involved.
        out.append(QStringLiteral("%1 %2 %3")
                       .arg(e.isMoveTo() ? u'm' : u'l')
                       .arg(e.x, 0, 'g', 17)
                       .arg(e.y, 0, 'g', 17));
    }
    return out;
}

/// A path's subpaths, each as its elements and its bounds.
QList<std::pair<QStringList, QRectF>> subpathsOf(const QPainterPath &path)
{
    QList<std::pair<QStringList, QRectF>> out;
    QPainterPath one;
    const auto close = [&] {
        // A path holding nothing but a move counts as empty, so a subpath without a line is left
        // out, as is the first call, which comes before anything was collected.
        if (!one.isEmpty())
            out.append({elementsOf(one), one.boundingRect()});
        one = QPainterPath();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            close();
            one.moveTo(e.x, e.y);
        } else {
            one.lineTo(e.x, e.y);
        }
    }
    // A subpath is stored when the next move begins, and the last one has no next move.
    close();
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a slot from the one with the same
// name plus `_data`. The window tests build a `Rig` of their own, so no widget or server state
// passes from one to the next.
class TestFinanceChart : public QObject {
    Q_OBJECT
private slots:
    // The range is half-open: `to` is the day after the last one included. All parameters are sent
    // in all modes, so the rows also fix what the unused ones hold.
    void periodsAsked_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("quick");
        QTest::addColumn<QString>("query");
        const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 0)); };
        QTest::newRow("first load") << at(2026, 3, 4) << QString()
                                    << "scope=receivables&mode=month&current=2026-03&previous="
                                       "2026-02&year=2026&from=2026-03-04&to=2026-03-05";
        // Both borders at once: the month before January lies in the previous year, and the day
        // after the 31st lies in the next month.
        QTest::newRow("first load in January")
            << at(2026, 1, 31) << QString()
            << "scope=receivables&mode=month&current=2026-01&previous=2025-12&year=2026&from="
               "2026-01-31&to=2026-02-01";
        // Weeks start on Monday. From Wednesday 4 March 2026 the previous one runs from 23
        // February up to, but not including, 2 March.
        QTest::newRow("last week on a Wednesday")
            << at(2026, 3, 4) << "last_week"
            << "scope=receivables&mode=range&current=2026-03&previous=2026-02&year=2026&from="
               "2026-02-23&to=2026-03-02";
        // Sunday is the last day of its week and not the first of a new one, so 8 March still
        // gives 2 to 9 March.
        QTest::newRow("this week on a Sunday")
            << at(2026, 3, 8) << "this_week"
            << "scope=receivables&mode=range&current=2026-03&previous=2026-02&year=2026&from="
               "2026-03-02&to=2026-03-09";
        // The range crosses into February while `current` stays at March: a range shortcut leaves
        // the months alone.
        QTest::newRow("yesterday on the 1st")
            << at(2026, 3, 1) << "yesterday"
            << "scope=receivables&mode=range&current=2026-03&previous=2026-02&year=2026&from="
               "2026-02-28&to=2026-03-01";
        // Moves `current` and `previous` back by a month each. `year` stays 2026 although both
        // months now lie in 2025, and the range keeps its first values.
        QTest::newRow("last month in January")
            << at(2026, 1, 20) << "last_month"
            << "scope=receivables&mode=month&current=2025-12&previous=2025-11&year=2026&from="
               "2026-01-20&to=2026-01-21";
        QTest::newRow("this year") << at(2026, 3, 4) << "this_year"
                                   << "scope=receivables&mode=year&current=2026-03&previous="
                                      "2026-02&year=2026&from=2026-03-04&to=2026-03-05";
    }
    void periodsAsked()
    {
        QFETCH(QDateTime, at);
        QFETCH(QString, quick);
        QFETCH(QString, query);
        Rig rig(at);
        rig.open();
        // Rows without a shortcut check the request that opening the chart sends by itself.
        if (!quick.isEmpty())
            rig.click(QStringLiteral("finance-quick-") + quick);
        QCOMPARE(rig.lastQuery(), query);
        QVERIFY(rig.server->lastTo(kPath)->rawQuery.contains("ui_lang=en"));
    }

    // The time zone belongs to the whole process, so it is saved, changed and put back here.
    // Leaving New York set would shift the dates of later tests.
    void todayOnALongDaylightSavingDay()
    {
        // 2026-11-01 has 25 hours in New York: "plus 24 hours" from 00:30 is still that day.
        const QByteArray oldTz = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        // Makes the C library read the changed variable; it may otherwise keep the zone it had
        // worked out before.
        tzset();
        {
            // The inner block destroys the window and server before the old zone returns, so
            // nothing of this `Rig` sees the switch.
            Rig rig(QDateTime(QDate(2026, 11, 1), QTime(0, 30)));
            rig.open();
            rig.click(QStringLiteral("finance-quick-today"));
            QVERIFY(rig.lastQuery().endsWith(QStringLiteral("from=2026-11-01&to=2026-11-02")));
            QCOMPARE(rig.view->to(), QStringLiteral("2026-11-02"));
        }
        // An unset variable reads as an empty array, so empty means removing it again instead of
        // setting it to an empty text.
        if (oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldTz);
        tzset();
    }

    // Two loads are under way and are answered in reverse order. The answer to the newer request
    // must stay, even though the older one arrives last.
    void newestAnswerWins()
    {
        Rig rig;
        rig.open();
        rig.hold = true;
        rig.click(QStringLiteral("finance-quick-yesterday"), 1);
        // A second tap before the chips are drawn disabled.
        rig.view->quick(QStringLiteral("today"));
        // The second request comes from a direct call and not from `click`, so the test waits
        // until it has reached the server before looking at the queue.
        QVERIFY(kWaitFor([&] { return rig.held.size() == 2; }));
        QVERIFY(rig.find(QStringLiteral("finance-progress")));
        QVERIFY(!rig.find<QAbstractButton>(QStringLiteral("finance-quick-today"))->isEnabled());
        QVERIFY(!rig.find<QAbstractButton>(QStringLiteral("finance-print"))->isEnabled());
        Doc later;
        later.tag = QStringLiteral("C");
        Doc earlier;
        earlier.tag = QStringLiteral("B");
        // Taking the older request out leaves the newer one at the front, where `respondHeld`
        // answers it.
        std::shared_ptr<KLocalHttpExchange> first = rig.held.front();
        rig.held.pop_front();
        rig.respondHeld(later);
        // The newer load is finished, but the older request is still open, so one is expected to
        // be outstanding.
        QVERIFY(kSettleHolding(1));
        first->respondJson(200, answer(earlier));
        QVERIFY(kSettle());
        // A view that applied answers as they arrive would show "B-cur / B-prev" here.
        QCOMPARE(rig.text(QStringLiteral("finance-periods")), QStringLiteral("C-cur / C-prev"));
        QVERIFY(!rig.find(QStringLiteral("finance-progress")));
        QVERIFY(rig.find<QAbstractButton>(QStringLiteral("finance-print"))->isEnabled());
    }

    void failedReloadShowsThePaneAboveThePeriods()
    {
        Rig rig;
        rig.open();
        rig.other = [](const KLocalHttpRequest &) {
            return std::pair{500, QByteArray(R"({"message":"down"})")};
        };
        rig.click(QStringLiteral("finance-quick-today"));
        auto *pane = rig.find<KErrorPane>(QStringLiteral("finance-error"));
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Generic);
        // The earlier answer stays on screen below the pane: a failed reload does not throw away
        // figures that were already loaded.
        QVERIFY(rig.find(QStringLiteral("finance-tile-0")));
        QCOMPARE(rig.text(QStringLiteral("finance-periods")), QStringLiteral("A-cur / A-prev"));
        QVERIFY(pane->y() < rig.find(QStringLiteral("finance-periods"))->y());
        QVERIFY(!rig.view->isLoading());
        // Its retry loads again; an answer that works clears the pane.
        rig.other = {};
        auto *retry = pane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        // Counted just before the retry, so that one press is shown to cause one request and not
        // several.
        const int before = rig.asked();
        retry->click();
        QVERIFY(kSettle());
        QCOMPARE(rig.asked(), before + 1);
        QVERIFY(!rig.find(QStringLiteral("finance-error")));
    }

    void forbiddenPayables()
    {
        Rig rig;
        rig.open();
        rig.other = [](const KLocalHttpRequest &request) {
            // Refuses one scope only; other requests still get a good answer. The permission named
            // in the body is what the pane has to show.
            if (request.queryValue(QStringLiteral("scope")) == u"payables")
                return std::pair{403,
                                 QByteArray(R"({"message":"no","required":["finance.payables"]})")};
            return std::pair{200, answer(Doc{})};
        };
        rig.click(QStringLiteral("finance-scope-payables"));
        auto *pane = rig.find<KErrorPane>(QStringLiteral("finance-error"));
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Forbidden);
        auto *required = pane->findChild<QLabel *>(QStringLiteral("error_required"));
        QVERIFY(required && required->text().endsWith(QStringLiteral(": finance.payables")));
        // Asking again would not change a missing permission, so this kind of pane has no retry
        // button, unlike the one after a server error.
        QVERIFY(!pane->findChild<QAbstractButton *>(QStringLiteral("error_retry")));
        // The chosen scope is kept after the refusal and does not fall back to receivables.
        QCOMPARE(rig.view->scope(), QStringLiteral("payables"));
    }

    void firstLoadFailsThenRetries()
    {
        Rig rig;
        // Stopped before the view opens, so the very first request fails to connect and yields the
        // offline pane, not an HTTP error.
        rig.server->stop();
        rig.open();
        auto *pane = rig.find<KErrorPane>(QStringLiteral("finance-error"));
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Offline);
        // With no answer ever received there are no scope chips to show, and nothing to print.
        QVERIFY(!rig.find(QStringLiteral("finance-scope")));
        QVERIFY(!rig.find<QAbstractButton>(QStringLiteral("finance-print"))->isEnabled());
    }

    void metricRedrawsOnly()
    {
        Rig rig;
        rig.open();
        // Amount metric: 500 now, 300 before, and the change of -12.34 sent by the server cut to
        // one decimal.
        QCOMPARE(rig.tile(0), (QStringList{"A In <b> · value", "¥500", "previous: ¥300 · -12.3%"}));
        QCOMPARE(rig.tile(1), (QStringList{"financial_receivable_received_total", "¥1,200",
                                           "previous: ¥900 · +33.4%"}));
        // Net flow: 500 − 800 now, 300 − 100 before.
        QCOMPARE(rig.tile(4), (QStringList{"financial_dashboard_kpi_net_flow", "¥-300",
                                           "previous: ¥200 · -250.0%"}));
        auto *canvas = rig.find(QStringLiteral("finance-comparison-chart"));
        QVERIFY(canvas);
        const int before = rig.asked();
        rig.click(QStringLiteral("finance-metric-count"));
        // Both metrics arrive in the same answer, so switching between them must not ask the
        // server again.
        QCOMPARE(rig.asked(), before);
        QCOMPARE(rig.view->measure(), QStringLiteral("count"));
        QCOMPARE(rig.tile(0), (QStringList{"A In <b> · quantity", "4", "previous: 2 · +0.0%"}));
        // The settled and net flow tiles are sums of money under either metric, so they keep their
        // yen sign and their values.
        QCOMPARE(rig.tile(1)[1], QStringLiteral("¥1,200"));
        QCOMPARE(rig.tile(4)[1], QStringLiteral("¥-300"));
        QCOMPARE(rig.find<QLabel>(QStringLiteral("finance-tile-title"))->textFormat(),
                 Qt::PlainText);
    }

    void oneSideHasNoNetFlow()
    {
        Rig rig;
        // Drops the payables. Tiles 0 and 1 belong to receivables; an absent tile 2 shows that
        // neither payables nor a net flow took the next place, as net flow needs both sides.
        rig.doc.sides.removeLast();
        rig.open();
        QVERIFY(rig.find(QStringLiteral("finance-tile-1")));
        QVERIFY(!rig.find(QStringLiteral("finance-tile-2")));
        QVERIFY(rig.find(QStringLiteral("finance-status-receivable")));
        QVERIFY(!rig.find(QStringLiteral("finance-status-payable")));
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("amount");
        QTest::addColumn<QString>("text");
        // Rounds to zero, and the minus sign must go with it: "¥0" and not "¥-0".
        QTest::newRow("minus 0.4") << -0.4 << true << "¥0";
        // Halves round away from zero in both directions: 999.5 becomes 1,000 and -1234.5 becomes
        // -1,235.
        QTest::newRow("999.5") << 999.5 << true << "¥1,000";
        QTest::newRow("-1234.5") << -1234.5 << true << "¥-1,235";
        QTest::newRow("1234567.5") << 1234567.5 << true << "¥1,234,568";
        QTest::newRow("count") << 999.0 << false << "999";
        QTest::newRow("not finite") << std::nan("") << true << "¥0";
        // Larger than a signed 64-bit integer can hold (about 9.2e18), so formatting through such
        // an integer would overflow.
        QTest::newRow("past 64 bits") << 1e20 << false << "100,000,000,000,000,000,000";
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(bool, amount);
        QFETCH(QString, text);
        QCOMPARE(FinanceChart::fmt(value, amount), text);
    }

    void changesAndNetFlow()
    {
        QCOMPARE(FinanceChart::change(0), QStringLiteral("+0.0%"));
        QCOMPARE(FinanceChart::change(-12.34), QStringLiteral("-12.3%"));
        // The sign is decided after rounding. -0.01 rounds to 0.0 and therefore shows a plus.
        QCOMPARE(FinanceChart::change(-0.01), QStringLiteral("+0.0%"));
        QCOMPARE(FinanceChart::change(std::nan("")), QStringLiteral("+0.0%"));
        // The fall is 500 on a base of 200, which makes -250%.
        QCOMPARE(FinanceChart::netChange(-300, 200), -250.0);
        // With nothing before there is no ratio, so the sign alone decides: -100, 100, or 0 when
        // both are zero.
        QCOMPARE(FinanceChart::netChange(-5, 0), -100.0);
        QCOMPARE(FinanceChart::netChange(5, 0), 100.0);
        QCOMPARE(FinanceChart::netChange(0, 0), 0.0);
    }

    void readers()
    {
        const kjson::Value list =
            *kjson::parse(R"([12, "3.5", "x", null, true, "NaN", "Infinity"])");
        const kjson::Array &a = list.as_array();
        QCOMPARE(kFinanceNumber(&a[0]), 12.0);
        QCOMPARE(kFinanceNumber(&a[1]), 3.5);
        // Text that is no number, null, a boolean, and the words for NaN and infinity all read as
        // 0, so nothing non-finite gets into sums or the axis.
        for (std::size_t i = 2; i < a.size(); ++i)
            QCOMPARE(kFinanceNumber(&a[i]), 0.0);
        QCOMPARE(kFinanceNumber(nullptr), 0.0);
        // Six digits give an opaque colour: the alpha byte FF goes in front.
        QCOMPARE(kFinanceHex(QStringLiteral("#15803D")).rgba(), 0xFF15803Du);
        QCOMPARE(kFinanceHex(QStringLiteral("red")), QColor(KTone::kSlate500));
        QCOMPARE(kFinanceHex(QString()), QColor(KTone::kSlate500));
        // More than eight digits after the swap: grey, not a wrapped number.
        QCOMPARE(kFinanceHex(QStringLiteral("#15803D00")), QColor(KTone::kSlate500));
    }

    void linePainter()
    {
        const auto yen = [](double v) { return FinanceChart::fmt(v, true); };
        {
            // Without data the axis still runs from 0 to 1. Its steps of a quarter are rounded to
            // whole yen, hence two zeros and three ones.
            const KFinancePainter empty({}, {}, QFont(), yen);
            const KFinancePainter::Scene s = empty.scene({600, 260});
            QStringList axis;
            for (const auto &text : s.axisLabels)
                axis.append(text.text);
            QCOMPARE(axis, (QStringList{"¥0", "¥0", "¥1", "¥1", "¥1"}));
            QVERIFY(s.lines.isEmpty());
            QVERIFY(s.captions.isEmpty());
            QCOMPARE(s.gridY.first(), 228.0);
        }
        {
            // A negative value does not pull the axis below zero; the labels are quarters of the
            // largest value.
            const KFinancePainter big({"a"}, {{"x", {-5, 2000000}, KTone::kGreen700, false}},
                                      QFont(), yen);
            QStringList axis;
            for (const auto &text : big.scene({600, 260}).axisLabels)
                axis.append(text.text);
            QCOMPARE(axis,
                     (QStringList{"¥0", "¥500,000", "¥1,000,000", "¥1,500,000", "¥2,000,000"}));
        }
        const auto captionsOf = [&](int n) {
            QStringList labels;
            for (int i = 0; i < n; ++i)
                labels.append(QString::number(i + 1));
            return KFinancePainter(labels, {}, QFont(), yen).scene({800, 260}).captionSlots;
        };
        // Up to 12 captions all are drawn. Beyond that the step is the count divided by 12,
        // rounded up: 13 gives every second one and 31 every third.
        QCOMPARE(captionsOf(12).size(), 12);
        QCOMPARE(captionsOf(13), (QList<int>{0, 2, 4, 6, 8, 10, 12}));
        QCOMPARE(captionsOf(31), (QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));

        const KFinancePainter lines({"1", "2", "3"},
                                    {{"now", {1, 2, 3}, KTone::kGreen700, false},
                                     {"before", {3, 2, 1}, KTone::kGreen700, true}},
                                    QFont(), yen);
        // A width of 376 leaves 300 px for the slots, 100 px each, after 60 on the left and 16 on
        // the right.
        const KFinancePainter::Scene s = lines.scene({376, 260});
        QCOMPARE(s.lines.size(), 2);
        QCOMPARE(s.lines[0].dots.size(), 3);
        // The solid line has a filled area below it and the dashed one has none.
        QVERIFY(!s.lines[0].area.isEmpty());
        // The dot sits in the middle of its slot, 50 px in. Its value 1 of at most 3 lifts it by a
        // third of the 220 px above the base line at 228.
        QCOMPARE(s.lines[0].dots[0], QPointF(60 + 50, 228 - 220.0 / 3));
        QCOMPARE(s.lines[1].dots.size(), 3);
        QVERIFY(s.lines[1].area.isEmpty());
        QVERIFY(s.lines[1].dashCount() > 2);
        // Dashes never run past the line's end.
        QVERIFY(s.lines[1].dashes.boundingRect().right() <= s.lines[1].dots.last().x() + 1e-9);
        // The painter draws what the scene holds.
        QImage image(376, 260, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        lines.paint(p, image.size());
        // Ends the painting before pixels are read from the image.
        p.end();
        // Both lines have the value 2 in the middle slot and the same colour, so the pixel is
        // green whichever is drawn on top.
        QCOMPARE(QColor(image.pixel(s.lines[0].dots[1].toPoint())).rgb(),
                 QColor(KTone::kGreen700).rgb());

        // Positions outside the plot go to the nearest slot: 10 lies left of it and 370 right of
        // it. In between, 210 is 150 px in, which is slot 1.
        QCOMPARE(KFinancePainter::slotAt(10, 376, 3), 0);
        QCOMPARE(KFinancePainter::slotAt(370, 376, 3), 2);
        QCOMPARE(KFinancePainter::slotAt(60 + 150, 376, 3), 1);
        // A width of 70 leaves less than nothing between the margins, and the next case has no
        // slots. Both must give 0 instead of dividing by zero.
        QCOMPARE(KFinancePainter::slotAt(200, 70, 3), 0);
        QCOMPARE(KFinancePainter::slotAt(200, 376, 0), 0);
    }

    void dashes_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<int>("dashCount");
        QList<QPointF> zigzag; // the chart's shape: 366 slots, values all over the axis
        // Places slots about 3.7 px apart and spreads the heights over 200 px in a fixed pattern,
        // so dashes meet many corners and the row is the same on each run.
        for (int i = 0; i < 366; ++i)
            zigzag.append({60 + (i + 0.5) * 1364 / 366.0, 228 - (i * 104729 % 40000) / 200.0});
        QTest::newRow("none") << QList<QPointF>{} << 0;
        QTest::newRow("one point") << QList<QPointF>{{3, 4}} << 0;
        // Two points but no length, so there is nothing to dash.
        QTest::newRow("one place twice") << QList<QPointF>{{3, 4}, {3, 4}} << 0;
        QTest::newRow("shorter than a dash") << QList<QPointF>{{0, 0}, {3, 0}} << 1;
        QTest::newRow("exact nine") << QList<QPointF>{{0, 0}, {27, 0}} << 3;
        // Corners on a dash's start, on its end and inside it; a piece of no length.
        QTest::newRow("corners on the edges")
            << QList<QPointF>{{0, 0}, {9, 0}, {14, 0}, {14, 2}, {14, 2}, {14, 10}, {40, 10}} << 6;
        // The corners at 1, 2, 3 and 4 px lie inside the first dash and the one at 5 px is its
        // end. The full length of 32 px gives starts at 0, 9, 18 and 27.
        QTest::newRow("many corners in one dash")
            << QList<QPointF>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {30, 2}} << 4;
        // The line runs back over itself, so its length of 60 px counts and not its extent: seven
        // starts, from 0 to 54.
        QTest::newRow("back and forth") << QList<QPointF>{{0, 0}, {20, 0}, {0, 0}, {20, 0}} << 7;
        // -1 stands for no fixed count; the test then asks for more than 366 dashes.
        QTest::newRow("chart") << zigzag << -1;
    }

    void dashes()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(int, dashCount);
        const QPainterPath dashes = finance_painter::dashesAlong(points);
        // Exact equality, not closeness: the fast version has to arrive at the same doubles as the
        // plain one, so a change in the order of its arithmetic can fail here.
        QCOMPARE(elementsOf(dashes), elementsOf(plainDashes(points)));
        int moves = 0;
        // A dash opens with one move, so counting the moves counts the dashes.
        for (int i = 0; i < dashes.elementCount(); ++i)
            moves += dashes.elementAt(i).isMoveTo() ? 1 : 0;
        if (dashCount >= 0)
            QCOMPARE(moves, dashCount);
        else
            QVERIFY(moves > 366);
    }

    void dashesOffTheChart()
    {
        const auto yen = [](double v) { return FinanceChart::fmt(v, true); };
        // Returns a copy of the line, because the scene it comes from is a temporary.
        const auto lineOf = [&](const QList<double> &values) {
            const KFinancePainter painter(
                {"1", "2", "3", "4"}, {{"before", values, KTone::kGreen700, true}}, QFont(), yen);
            return painter.scene({376, 260}).lines.front();
        };
        // A value far below the zero line: every dash that meets the painted area is there as
        // the plain walk makes it, and most of those far outside are not made at all.
        const KFinancePainter::Line deep = lineOf({1, -5000, 1, 0.5});
        const auto plain = subpathsOf(plainDashes(deep.dots));
        const auto kept = subpathsOf(deep.dashes);
        // One unit is 220 px high, so -5000 lies about 1.1 million px down, and the plain walk
        // makes some 244,000 dashes on the way there and back.
        QVERIFY(kept.size() < plain.size() / 10);
        const QRectF area(0, 0, 376, 260);
        qsizetype next = 0; // the kept dashes are some of the plain ones, in order
        for (const auto &[elements, bounds] : plain) {
            // Widened by half a pixel because a level or upright dash has bounds without height or
            // width, and `QRectF` never reports those as intersecting.
            const bool shows = bounds.adjusted(-0.5, -0.5, 0.5, 0.5).intersects(area);
            // Both lists are walked in step. A plain dash that matches the next kept one moves on;
            // one without a match must lie outside the area.
            if (next < kept.size() && kept[next].first == elements)
                ++next;
            else
                QVERIFY2(!shows, qPrintable(elements.join(u' ')));
        }
        // A kept dash that differs from the plain ones, or is out of order, would never be matched
        // and would stop the count short.
        QCOMPARE(next, kept.size());
        // Farther than any chart: the scene still comes back, its dashes starting at the start.
        const KFinancePainter::Line abyss = lineOf({1, -1e300, 1, 0.5});
        const auto few = subpathsOf(abyss.dashes);
        QVERIFY(few.size() > 3);
        // Walking 1e300 units in steps of 9 px would never end, so the number of dashes has to
        // stay bounded whatever the distance.
        QVERIFY(few.size() < 100);
        // A path made from a point holds a single move, which gives the text of the first dot to
        // compare with the start of the first dash.
        QCOMPARE(few.front().first.front(), elementsOf(QPainterPath(abyss.dots.front())).front());
    }

    void ring()
    {
        const KFinanceRing quarters(
            {{1, KTone::kGreen700}, {1, KTone::kRed700}, {2, KTone::kSlate500}});
        const QList<KFinanceRing::Arc> arcs = quarters.arcs();
        QCOMPARE(arcs.size(), 3);
        // Angles are in sixteenths of a degree, as `QPainter` takes them: zero is at three o'clock
        // and negative spans run clockwise. The ring starts at the top.
        QCOMPARE(arcs[0].start, 90 * 16);
        QCOMPARE(arcs[0].span, -90 * 16);
        // An arc begins where the one before ended: 90 - 90 = 0, then 0 - 90 = -90. The shares are
        // 1, 1 and 2 of 4.
        QCOMPARE(arcs[1].start, 0);
        QCOMPARE(arcs[1].span, -90 * 16);
        QCOMPARE(arcs[2].start, -90 * 16);
        QCOMPARE(arcs[2].span, -180 * 16);
        QCOMPARE(arcs[2].color, QColor(KTone::kSlate500));
        // Nothing to share out, as NaN counts for nothing. One full grey circle takes the place of
        // the arcs, and there is no division by a zero sum.
        const KFinanceRing zero({{0, KTone::kGreen700}, {std::nan(""), KTone::kRed700}});
        QCOMPARE(zero.arcs().size(), 1);
        QCOMPARE(zero.arcs()[0].span, -360 * 16);
        QCOMPARE(zero.arcs()[0].color, QColor(KTone::kSlate200));
    }

    void statusBreakdown()
    {
        Rig rig;
        // One entry with the value 0, one that is no object and is skipped, and one without a
        // value whose colour cannot be read.
        rig.doc.receivableStatus =
            *kjson::parse("[{\"label\":\"A\",\"value\":0,\"color\":\"#15803D\"},\"skip\","
                          "{\"label\":\"B\",\"color\":\"red\"}]");
        rig.open();
        QWidget *panel = rig.find(QStringLiteral("finance-status-receivable"));
        QVERIFY(panel);
        auto *ring = panel->findChild<QWidget *>(QStringLiteral("finance-ring"));
        QVERIFY(ring);
        QCOMPARE(ring->accessibleName(), QStringLiteral("0"));
        QStringList items;
        for (QLabel *label : panel->findChildren<QLabel *>(QStringLiteral("finance-status-item")))
            items.append(label->text());
        // With a total of zero the shares are 0% instead of a failed division. An absent value
        // leaves its place blank, while a real 0 is written.
        QCOMPARE(items, (QStringList{"A  0 (0%)", "B   (0%)"}));
    }

    void readOutFollowsThePointer()
    {
        Rig rig;
        rig.open();
        auto *canvas = rig.find(QStringLiteral("finance-comparison-chart"));
        QVERIFY(canvas);
        QVERIFY(!rig.find(QStringLiteral("finance-readout"))->isVisible());
        // Two pixels in lies left of the plot, and the pointer still selects the nearest slot, 0.
        QTest::mouseMove(canvas, QPoint(2, 100));
        QVERIFY(kSettle());
        QCOMPARE(rig.view->hover(), std::optional<int>(0));
        // Payables have no previous buckets, so the last part reads ¥0 and is not left out.
        QCOMPARE(rig.text(QStringLiteral("finance-readout")),
                 QStringLiteral("1 · A In <b> (current): ¥10 · A In <b> (previous): ¥5 · "
                                "Out (current): ¥1 · Out (previous): ¥0"));
        QVERIFY(rig.find(QStringLiteral("finance-readout"))->isVisible());
        QTest::mouseMove(canvas, QPoint(canvas->width() - 2, 100));
        QVERIFY(kSettle());
        QCOMPARE(rig.view->hover(), std::optional<int>(2));
        QVERIFY(rig.text(QStringLiteral("finance-readout")).startsWith(QStringLiteral("3 · ")));
        // A reload with fewer captions keeps the selection, clamped.
        rig.doc.captions = {"9"};
        // Slot 2 was selected and one caption is left, so the read-out falls back to the last slot
        // there is.
        rig.click(QStringLiteral("finance-quick-today"));
        QVERIFY(rig.text(QStringLiteral("finance-readout")).startsWith(QStringLiteral("9 · ")));
        // No captions: no read-out.
        rig.doc.captions = {};
        rig.click(QStringLiteral("finance-quick-today"));
        QVERIFY(!rig.find(QStringLiteral("finance-readout"))->isVisible());
        QCOMPARE(rig.view->readOut(), QString());
        // The pointer leaving the chart clears the selection.
        QEvent leave(QEvent::Leave);
        // Delivered directly, without moving a real pointer. The canvas is looked up afresh, so
        // the test does not depend on it surviving the reloads.
        QApplication::sendEvent(rig.find(QStringLiteral("finance-comparison-chart")), &leave);
        QCOMPARE(rig.view->hover(), std::nullopt);
    }

    void monthChooser()
    {
        Rig rig;
        rig.open();
        QCOMPARE(
            rig.find<QAbstractButton>(QStringLiteral("finance-period-current"))->accessibleName(),
            QStringLiteral("current: 2026-03"));
        rig.click(QStringLiteral("finance-period-current"));
        auto *years = rig.find<QComboBox>(QStringLiteral("finance-chooser-year"));
        auto *months = rig.find<QComboBox>(QStringLiteral("finance-chooser-month"));
        QVERIFY(years && months);
        QCOMPARE(years->count(), 101);
        QCOMPARE(years->currentText(), QStringLiteral("2026"));
        QCOMPARE(months->currentText(), QStringLiteral("3"));
        QCOMPARE(rig.text(QStringLiteral("finance-chooser-title")), QStringLiteral("current"));
        const int before = rig.asked();
        // The list starts with January at index 0, so index 8 is September.
        months->setCurrentIndex(8);
        rig.click(QStringLiteral("finance-chooser-apply"));
        QCOMPARE(rig.view->current(), QStringLiteral("2026-09"));
        QCOMPARE(rig.asked(), before + 1);
        QVERIFY(rig.lastQuery().contains(QStringLiteral("current=2026-09")));
        // Cancel changes nothing.
        rig.click(QStringLiteral("finance-period-previous"));
        rig.click(QStringLiteral("finance-chooser-cancel"));
        // Still the count after the one apply: opening the chooser and cancelling it asks for
        // nothing.
        QCOMPARE(rig.asked(), before + 1);
        QCOMPARE(rig.view->previous(), QStringLiteral("2026-02"));
    }

    void yearChooser()
    {
        Rig rig;
        rig.open();
        rig.click(QStringLiteral("finance-mode-year"));
        QCOMPARE(rig.view->mode(), QStringLiteral("year"));
        rig.click(QStringLiteral("finance-period-year"));
        auto *years = rig.find<QComboBox>(QStringLiteral("finance-chooser-year"));
        QVERIFY(years);
        // The same chooser serves both modes; for a year it has no month list.
        QVERIFY(!rig.find(QStringLiteral("finance-chooser-month")));
        years->setCurrentIndex(years->findText(QStringLiteral("2027")));
        rig.click(QStringLiteral("finance-chooser-apply"));
        QCOMPARE(rig.view->year(), QStringLiteral("2027"));
        QCOMPARE(rig.view->mode(), QStringLiteral("year"));
    }

    void printsThePdf()
    {
        Rig rig;
        rig.open();
        QByteArray pdfQuery;
        // The handler writes to `pdfQuery` by reference, so it is replaced further down while that
        // variable is still alive. Requests without `op=pdf` keep getting chart data.
        rig.other = [&](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("op")) == u"pdf") {
                pdfQuery = KScreenTestEnv::ownQuery(request).toUtf8();
                return std::pair{200, QByteArray("%PDF-1.4\n%%EOF\n")};
            }
            return std::pair{200, answer(Doc{})};
        };
        rig.click(QStringLiteral("finance-print"));
        KPdfPreviewPage *preview = nullptr;
        // The single `=` is meant: the condition stores the page it finds, and waiting ends once
        // that is not null.
        QVERIFY(kWaitFor([&] { return (preview = rig.window->findChild<KPdfPreviewPage *>()); }));
        // The PDF request repeats the chart's own query and adds the operation and the metric, so
        // the print matches what is on screen.
        QCOMPARE(pdfQuery, QByteArray("scope=receivables&mode=month&current=2026-03&previous=2026-"
                                      "02&year=2026&from=2026-03-04&to=2026-03-05&op=pdf&metric="
                                      "amount"));
        QCOMPARE(preview->fileName(), QStringLiteral("financial-chart.pdf"));
        QCOMPARE(preview->title(), QStringLiteral("Finance <i>"));
        // Printing lasts until the preview is closed, not just until the file has arrived. The
        // button stays disabled meanwhile, so a second preview cannot be opened.
        QVERIFY(rig.view->isPrinting());
        QVERIFY(!rig.find<QAbstractButton>(QStringLiteral("finance-print"))->isEnabled());
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([&] { return !rig.view->isPrinting(); }));
        QVERIFY(rig.find<QAbstractButton>(QStringLiteral("finance-print"))->isEnabled());

        rig.other = [](const KLocalHttpRequest &) {
            return std::pair{500, QByteArray(R"({"message":"x"})")};
        };
        rig.click(QStringLiteral("finance-print"));
        QVERIFY(kWaitFor([&] { return !rig.view->isPrinting(); }));
        // A failed print shows the server's message in a snack and leaves the button usable; no
        // preview opens.
        QCOMPARE(rig.snack(), QStringLiteral("x"));
        QVERIFY(!rig.window->findChild<KPdfPreviewPage *>());

        // An answer that is no PDF (an archive, a calendar) is neither shown nor offered.
        for (const QByteArray &body :
             {QByteArray("PK\x03\x04 sheet", 10), QByteArray("BEGIN:VCALENDAR")}) {
            // Sent with status 200, so the refusal has to come from the content and not from an
            // HTTP error.
            rig.other = [body](const KLocalHttpRequest &) { return std::pair{200, body}; };
            rig.click(QStringLiteral("finance-print"));
            QVERIFY(kWaitFor([&] { return !rig.view->isPrinting(); }));
            QVERIFY(kSettle());
            QCOMPARE(rig.snack(), QStringLiteral("Could not open the file."));
            QVERIFY(!rig.window->findChild<KPdfPreviewPage *>());
        }
    }

    void dialogFromNineHundredPixels_data()
    {
        QTest::addColumn<int>("width");
        // The two widths on either side of the limit: 900 still gets the dialog, 899 gets a page.
        QTest::newRow("dialog") << 900;
        QTest::newRow("page") << 899;
    }
    void dialogFromNineHundredPixels()
    {
        QFETCH(int, width);
        Rig rig(QDateTime(QDate(2026, 3, 4), QTime(10, 0)), {width, 800});
        bool closed = false;
        // A coroutine keeps its parameters in its own frame, while captures stay in the lambda
        // object, so everything is passed in. `done` refers to a local of the test and turns true
        // once the chart has been closed.
        auto opened = [](QWidget *context, bool &done) -> QCoro::Task<void> {
            co_await showFinanceChart(context, QStringLiteral("Receivables"));
            done = true;
        };
        // Started without waiting for it, since the chart stays open until the test closes it
        // below.
        kDetach(opened(rig.window.get(), closed), QStringLiteral("test"));
        QVERIFY(kSettle());
        QVERIFY(rig.find(QStringLiteral("finance-chart")));
        QCOMPARE(rig.text(QStringLiteral("finance-title")), QStringLiteral("Receivables"));
        if (width >= 900) {
            QCOMPARE(rig.overlays()->count(), 1);
            QVERIFY(rig.find(QStringLiteral("finance-chart-dialog"))->width() <= 1080);
            auto *scrim = rig.find(QStringLiteral("finance-chart-scrim"));
            QVERIFY(scrim);
            // A click near the scrim's corner misses the dialog, and this alone must close it and
            // finish the waiting coroutine.
            QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY(kSettle());
            QCOMPARE(rig.overlays()->count(), 0);
            QVERIFY(closed);
        } else {
            QCOMPARE(rig.overlays()->count(), 0);
            // The narrow form is a page pushed onto the navigator, not an overlay, so the depth
            // grows and the overlay count stays at 0.
            QCOMPARE(rig.navigator->depth(), 2);
            QCOMPARE(rig.text(QStringLiteral("page-title")), QStringLiteral("Receivables"));
            QVERIFY(!closed);
            rig.click(QStringLiteral("finance-close"));
            QVERIFY(kSettle());
            QCOMPARE(rig.navigator->depth(), 1);
            QVERIFY(closed);
        }
    }

    void closingWhileThePdfIsHeld()
    {
        Rig rig(QDateTime(QDate(2026, 3, 4), QTime(10, 0)), {1000, 800});
        kDetach(showFinanceChart(rig.window.get(), QStringLiteral("R")), QStringLiteral("test"));
        QVERIFY(kSettle());
        QVERIFY(rig.find(QStringLiteral("finance-chart-dialog")));
        rig.hold = true;
        rig.click(QStringLiteral("finance-print"), 1);
        QVERIFY(kWaitFor([&] { return rig.held.size() == 1; }));
        // Closes the chart while its PDF request is still unanswered, hence one request held back
        // here too.
        rig.click(QStringLiteral("finance-close"), 1);
        QCOMPARE(rig.overlays()->count(), 0);
        // Answered by hand because `respondHeld` sends chart data. The late file must neither open
        // a preview nor show a message, as the chart that asked for it is gone.
        rig.held.front()->respond(200, {{"Content-Type", "application/pdf"}}, "%PDF-1.4\n%%EOF\n");
        rig.held.pop_front();
        QVERIFY(kSettle());
        QVERIFY(!rig.window->findChild<KPdfPreviewPage *>());
        QCOMPARE(rig.snack(), QString());
    }
};

// Supplies `main` with the Qt application object. The moc file is included below it because the
// `Q_OBJECT` class is defined in this source file and not in a header.
QTEST_MAIN(TestFinanceChart)
#include "tst_finance_chart.moc"
