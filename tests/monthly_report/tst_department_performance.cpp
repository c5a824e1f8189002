/*
 * Drives a department performance screen against a scripted local HTTP server and checks the
 * queries it sends, the page it shows and the sizes its parts take. JSON answers are built by
 * page(), pageWith() and purchaseRows(), and one environment per test function holds the server,
 * window and navigator. Screen tests script the server first, then open() the screen, act on
 * widgets found by object name, and wait with settle() or kWaitFor() before they compare. Tests of
 * the block views skip the server: they turn JSON into a DprBlock and build its view directly.
 */
#include "screen_test_env.h"

#include "screens/monthly_report/department_performance_screen.h"
#include "screens/monthly_report/dpr_blocks.h"
#include "screens/monthly_report/dpr_model.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using area::monthly_report::DprBlock;
using area::monthly_report::DprLink;
using area::monthly_report::DprPurchase;

namespace {

// The one path the scripts answer and queries() reads back, so the two can't drift apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/department_performance_page.php");

// Text that doesn't parse leaves the optional empty, and kjson::object then gets a null pointer
// instead of a value.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

// Goes through compact JSON text, so an object built with Qt's types is read by the same parser as
// the literal texts.
kjson::Object toKjson(const QJsonObject &object)
{
    return parsed(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// A page of department `department` in `mode`; `period` and `nav` replace the defaults.
QByteArray page(int department, const QString &mode = QStringLiteral("month"),
                QJsonObject period = {}, std::optional<QJsonObject> nav = std::nullopt)
{
    // The defaults replace an empty period as a whole and are never merged into one the caller
    // passes: a period with just "from" and "last" goes out without date, month or year.
    if (period.isEmpty())
        period = {{"mode", mode},         {"value", "Abril de 2025"}, {"date", "2025-04-15"},
                  {"month", "2025-04"},   {"year", "2025"},           {"from", "2025-04-01"},
                  {"last", "2025-04-30"}, {"is_today", false}};
    // Set after the defaults, so a period passed by the caller also carries the mode.
    period.insert("mode", mode);
    // Only an absent nav takes the defaults. A nav passed with "next" alone is sent as it is,
    // which is how a test serves a page without a "prev" target.
    if (!nav)
        nav = QJsonObject{{"prev", QJsonObject{{"period", mode}, {"month", "2025-03"}}},
                          {"next", QJsonObject{{"period", mode}, {"month", "2025-05"}}},
                          {"today", QJsonObject{{"period", mode}, {"date", "2026-01-10"}}}};
    QJsonArray departments;
    // These ids become the tab names the tests look for, such as dpr_tab_3 and dpr_tab_5.
    for (int id : {1, 3, 5})
        departments.append(QJsonObject{{"id", id},
                                       {"label", QStringLiteral("D%1").arg(id)},
                                       {"icon", "industry"},
                                       {"tone", "green"}});
    // The snapshot carries the department, "snap-1" for department 1, so a later query shows which
    // page its snapshot was taken from.
    const QJsonObject out{
        {"title", "Performance"},
        {"department", department},
        {"departments", departments},
        {"period", period},
        {"nav", *nav},
        {"modes", QJsonArray{QJsonObject{{"id", "day"}, {"label", "Day"}},
                             QJsonObject{{"id", "month"}, {"label", "Month"}},
                             QJsonObject{{"id", "year"}, {"label", "Year"}},
                             QJsonObject{{"id", "custom"}, {"label", "Range"}}}},
        {"labels", QJsonObject{{"today", "Today"}, {"print", "Print"}, {"view_all", "All"}}},
        {"blocks",
         QJsonArray{QJsonObject{{"type", "header"}, {"name", "Production"}},
                    QJsonObject{{"type", "card"}, {"key", "group_x"}, {"title", "Group X"}}}},
        {"snapshot", QStringLiteral("snap-%1").arg(department)},
    };
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Gives null when no widget of that type has the name, so tests also use it to check that
// something is absent. The default type has click() and isEnabled(), which most lookups here need.
template <typename T = QAbstractButton>
T *find(QWidget *screen, const QString &name)
{
    return screen->findChild<T *>(name);
}

/// A page whose only block is `block`.
QByteArray pageWith(const QJsonObject &block, const QJsonObject &labels = {})
{
    QJsonObject out = QJsonDocument::fromJson(page(1)).object();
    out.insert("blocks", QJsonArray{block});
    // Labels given here replace the whole set, so today, print and view_all are gone from such a
    // page; an empty object keeps them.
    if (!labels.isEmpty())
        out.insert("labels", labels);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

/// The widths of `names`' widgets under `root`, in order.
QList<int> widthsOf(QWidget *root, const QString &name)
{
    // Returns one entry per widget, so comparing with a list of one width also checks that the
    // name occurs once.
    QList<int> out;
    for (QWidget *w : root->findChildren<QWidget *>(name))
        out << w->width();
    return out;
}

/// Two purchases: one with a full head, a supplier link, a source and two groups of totals;
/// one with four head entries, nothing unpriced missing and no source.
QJsonObject purchaseRows()
{
    // The supplier's id 7 and the source's id 41 differ so that the dialog test can tell which
    // link opened a record.
    const QJsonObject supplier{{"route", "supplier"}, {"id", 7}};
    // Its second item, Bar, names a supplier without a link, so one purchase covers both the
    // clickable and the plain form.
    const QJsonObject first{
        {"title", "PC-1 · Steel"},
        {"meta", "Issued 2 April"},
        {"head", QJsonArray{"Material", "Qty", "In", "Unit", "Sum", "Vendor", "Use"}},
        {"items", QJsonArray{QJsonObject{{"material", "Plate"},
                                         {"quantity", "4"},
                                         {"amount", "100"},
                                         {"supplier", "Steel Co"},
                                         {"supplier_link", supplier},
                                         {"usage", "Frames"}},
                             QJsonObject{{"material", "Bar"}, {"supplier", "Plain Co"}}}},
        {"basis", "Net of tax."},
        {"totals",
         QJsonArray{QJsonObject{
                        {"rows",
                         QJsonArray{QJsonObject{{"label", "A"}, {"text", "1"}},
                                    QJsonObject{{"label", "B"}, {"text", "2"}, {"strong", true}}}}},
                    QJsonObject{{"rows", QJsonArray{QJsonObject{{"label", "C"}, {"text", "3"}},
                                                    QJsonObject{{"label", "D"},
                                                                {"text", "4"},
                                                                {"strong", true}}}}}}},
        {"unpriced", ""},
        {"source", QJsonObject{{"route", "client"}, {"id", 41}}},
        {"source_label", "Open order"}};
    // With four head entries for six captioned fields, this one makes the dialog fall back to the
    // field keys for the remaining captions.
    const QJsonObject second{
        {"title", "PC-2 · Paint"},
        {"head", QJsonArray{"Material", "Qty", "In", "Unit"}},
        {"items", QJsonArray{QJsonObject{{"material", "Epoxy"}, {"supplier", "Paint Co"}}}},
        {"unpriced", "One line has no price."}};
    return QJsonObject{
        {"type", "card"},
        {"key", "purchases"},
        {"children",
         QJsonArray{QJsonObject{
             {"type", "rows"},
             {"link_label", "Details"},
             {"items", QJsonArray{QJsonObject{{"title", "P1"}, {"purchase", first}},
                                  QJsonObject{{"title", "P2"}, {"purchase", second}}}}}}}};
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so no script, request count or screen carries over to the next.
class TstDepartmentPerformance : public QObject {
    Q_OBJECT
private:
    // Owns the server, window and navigator the tests use; it exists only between init() and
    // cleanup().
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes a new screen and returns once its first load has ended. The result of the wait is not
    // passed on, so a test must check the state it relies on.
    DepartmentPerformanceScreen *open(const QByteArray &args = "{}")
    {
        auto *screen = new DepartmentPerformanceScreen(parsed(args));
        m_env->navigator->push(screen);
        // Failure has to end the wait too, because a first load that fails leaves no page and the
        // first condition alone would run into the timeout.
        kWaitFor(
            [screen] { return (screen->page() && !screen->loading()) || screen->showsFailure(); });
        return screen;
    }
    // The queries of the requests to kPath so far, oldest first; tests index them by position and
    // use last() for the newest.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // True once exactly `count` requests have arrived in total, counted from the start of the
    // test, and no load is running. A surplus request makes the wait fail instead of passing
    // unseen.
    bool settle(DepartmentPerformanceScreen *screen, int count)
    {
        return kWaitFor([&] { return queries().size() == count && !screen->loading(); });
    }

private Q_SLOTS:
    // The height of 860 is kept by contentAt(), which changes the width alone.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }

    /// Resizes the window until the screen lays its page out `width` wide.
    bool contentAt(DepartmentPerformanceScreen *screen, int width)
    {
        // Each pass adds the missing width to the window: if a 1000 wide window laid its content
        // out 960 wide, asking for 600 would resize it to 640. The margin may itself change with
        // the width, so the result is measured again, up to four times.
        for (int attempt = 0; attempt < 4 && screen->contentWidth() != width; ++attempt) {
            const QSize size(m_env->window->width() + width - screen->contentWidth(), 860);
            m_env->window->resize(size);
            m_env->navigator->resize(size);
            // The layout must have run before contentWidth() is read again, or the next correction
            // would start from the old width.
            kDrainEvents();
        }
        kDrainEvents();
        return screen->contentWidth() == width;
    }
    // Qt Test runs only slots that take no arguments, so the helpers with parameters in this
    // section are not run as tests.
    void resizeWindow(QSize size)
    {
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        kDrainEvents();
    }
    /// `view` shown `width` wide in the window, laid out.
    QWidget *shown(QWidget *view, int width)
    {
        // Gives the view a parent that owns it and sits in a visible window. Setting a parent
        // hides a widget, so show() has to come after it.
        view->setParent(m_env->navigator->pageAt(0));
        // The height is far more than the window's, so that the view's rows are not squeezed while
        // widths are measured.
        view->setGeometry(0, 0, width, 3000);
        view->show();
        kDrainEvents();
        return view;
    }
    // Destroys the environment before the next init() makes a new one.
    void cleanup() { m_env.reset(); }

    // Follows one screen through four requests, each of which depends on the answer before it, so
    // the order of the steps matters.
    void theQueryFollowsTheAnswerAndTheControls()
    {
        // Numbers the answers: the handler picks the page by how many requests have come in,
        // starting at 1.
        int served = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            ++served;
            if (served == 1)
                return KScript::json(200, page(3));
            if (served == 2)
                return KScript::json(200, page(3, QStringLiteral("year")));
            if (served == 3)
                return KScript::json(
                    200, page(3, QStringLiteral("custom"),
                              QJsonObject{{"from", "2025-02-03"}, {"last", "2025-02-20"}},
                              QJsonObject{{"next", QJsonObject{{"period", "custom"}}}}));
            return KScript::json(200, page(3));
        });
        DepartmentPerformanceScreen *screen =
            open("{\"department\":\"3\",\"period\":\"\",\"month\":\"2025-04\"}");
        // The empty period given to open() is left out of the query, while department and month
        // are sent as they came.
        QCOMPARE(queries(), QStringList{QStringLiteral("department=3&month=2025-04")});
        // The answer's mode enters the kept query.
        QCOMPARE(kjson::str(kjson::at(screen->query(), "period")), QStringLiteral("month"));

        // The chip of the shown mode sends nothing; another highlights at once.
        find(screen, QStringLiteral("dpr_mode_month"))->click();
        // Lets a request sent by mistake reach the server before the count is read; without it the
        // check could pass too early.
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        find(screen, QStringLiteral("dpr_mode_year"))->click();
        // Read before the server has answered, so it shows the choice made by the click and not
        // the mode of the loaded page.
        QCOMPARE(screen->currentMode(), QStringLiteral("year"));
        QVERIFY(settle(screen, 2));
        // The date, month and year come from the period of the first answer, 2025-04-15, 2025-04
        // and 2025; the screen was opened with a month only.
        QCOMPARE(
            queries().last(),
            QStringLiteral("department=3&period=year&date=2025-04-15&month=2025-04&year=2025"));

        // Custom: its first and last day join the query; a missing target keeps the department.
        screen->setMode(QStringLiteral("custom"));
        QVERIFY(settle(screen, 3));
        // Built from the second answer, whose period still has the default days: "from" goes out
        // unchanged and "last" goes out as "to". Date, month and year are not sent in this mode.
        QCOMPARE(queries().last(),
                 QStringLiteral("department=3&period=custom&from=2025-04-01&to=2025-04-30"));
        // The third answer then replaces the kept days with its own, 2025-02-03 and 2025-02-20,
        // again storing "last" under "to".
        QCOMPARE(kjson::str(kjson::at(screen->query(), "from")), QStringLiteral("2025-02-03"));
        QCOMPARE(kjson::str(kjson::at(screen->query(), "to")), QStringLiteral("2025-02-20"));
        // The third answer's nav has "next" only, so this arrow has no target and the query
        // shrinks to the department.
        find(screen, QStringLiteral("dpr_nav_prev"))->click();
        QVERIFY(settle(screen, 4));
        QCOMPARE(queries().last(), QStringLiteral("department=3"));
    }

    void aDepartmentSwitchSendsTheSnapshotAndRetriesOnceWithout()
    {
        int served = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            ++served;
            // Refuses the second request, the one with the snapshot; the third is answered with
            // department 5.
            if (served == 2)
                return KScript::json(409, "{\"message\":\"snapshot expired\"}");
            return KScript::json(200, page(served == 1 ? 1 : 5));
        });
        DepartmentPerformanceScreen *screen = open("{\"department\":\"1\"}");
        find(screen, QStringLiteral("dpr_tab_5"))->click();
        // Three requests in all: the first load, the refused switch and its repeat.
        QVERIFY(settle(screen, 3));
        const QStringList sent = queries();
        // Checks both ends of the query: the new department comes first, and the snapshot, taken
        // from the page of department 1, comes last. What lies between is left open.
        QVERIFY2(sent[1].startsWith(u"department=5&") && sent[1].endsWith(u"&snapshot=snap-1"),
                 qPrintable(sent[1]));
        QVERIFY(!sent[2].contains(u"snapshot"));
        QVERIFY(sent[2].startsWith(u"department=5"));
        // Gives a further repeat time to arrive, so the count of three shows that the retry ended
        // there.
        kDrainEvents();
        QCOMPARE(queries().size(), 3);
        QCOMPARE(screen->page()->department.toLongLong(), 5);
        // The refusal was handled by the repeat, so its message must not stay on the screen.
        QVERIFY(!find<QWidget>(screen, QStringLiteral("dpr_error")));
    }

    void tabsAndArrowsAreInertWhileLoadingButModeChipsAreNot()
    {
        // Exchanges kept here stay unanswered, which holds the screen in its loading state until
        // the test replies.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            // The request being handled is already counted, so a size of 1 means the first load.
            // That one is answered at once to give open() a page; later ones are held.
            if (held.isEmpty() && queries().size() == 1)
                exchange->respondJson(200, page(1));
            else
                held.append(exchange);
        });
        DepartmentPerformanceScreen *screen = open("{}");
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // This click lands while the reload is held. The count of held exchanges, read after the
        // events are drained, must still be 1.
        find(screen, QStringLiteral("dpr_tab_3"))->click();
        QVERIFY(!find(screen, QStringLiteral("dpr_nav_next"))->isEnabled());
        QVERIFY(!find(screen, QStringLiteral("dpr_range"))->isEnabled());
        kDrainEvents();
        QCOMPARE(held.size(), 1);
        // A mode chip may interrupt a load: its request goes out although the reload has had no
        // answer yet.
        find(screen, QStringLiteral("dpr_mode_day"))->click();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QVERIFY(queries().last().contains(u"period=day"));
        // The superseded answer changes nothing; the newest shows.
        held[0]->respondJson(200, page(3));
        held[1]->respondJson(200, page(1, QStringLiteral("day")));
        QVERIFY(kWaitFor([&] { return !screen->loading(); }));
        kDrainEvents();
        // The older answer was in month mode and the newer in day mode, so the mode tells which of
        // them the screen took.
        QCOMPARE(screen->page()->period.mode, QStringLiteral("day"));
    }

    void aFailedReloadKeepsThePageWithItsMessage()
    {
        int served = 0;
        m_env->server->on("GET", kPath, [&](const KLocalHttpRequest &) {
            ++served;
            // The first load succeeds, the reload fails and the third request succeeds again, so
            // one screen passes through showing and clearing the message.
            if (served == 2)
                return KScript::json(500, "{\"message\":\"Servidor ocupado\"}");
            return KScript::json(200, page(1));
        });
        DepartmentPerformanceScreen *screen = open();
        screen->reload();
        QVERIFY(settle(screen, 2));
        auto *line = find<KKitLabel>(screen, QStringLiteral("dpr_error"));
        // Looked up again on each poll, because the label may appear or be replaced only after the
        // load has ended.
        QVERIFY(kWaitFor([&] {
            line = find<KKitLabel>(screen, QStringLiteral("dpr_error"));
            return line && line->isVisible();
        }));
        QCOMPARE(line->text(), QStringLiteral("Servidor ocupado"));
        // The full failure pane is for a screen without a page; here the header of the earlier
        // page must still be there beside the message.
        QVERIFY(!screen->showsFailure());
        QVERIFY(find<QWidget>(screen, QStringLiteral("dpr_header")));
        screen->reload();
        QVERIFY(settle(screen, 3));
        // Accepts either way of clearing the message: the label may be gone or merely hidden.
        QVERIFY(kWaitFor([&] {
            auto *stale = find<KKitLabel>(screen, QStringLiteral("dpr_error"));
            return !stale || !stale->isVisible();
        }));
    }

    void aFirstFailureShowsTheFailurePane()
    {
        // A fixed response instead of a handler, so a repeated request would get the same failure.
        m_env->server->on("GET", kPath, KScript::json(500, "{\"message\":\"Fora do ar\"}"));
        DepartmentPerformanceScreen *screen = open();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->page());
    }

    // Builds the screen by hand, since open() would wait for an answer that this test holds back.
    void closingDuringALoadDropsTheAnswer()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        // The pointer turns null when the screen is destroyed, so the last check needs no access
        // to the deleted object.
        QPointer<DepartmentPerformanceScreen> screen = new DepartmentPerformanceScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The order is the point of the test: the screen goes first, the answer comes after, and
        // draining the events runs whatever handler is still waiting for it.
        delete screen.data();
        held[0]->respondJson(200, page(1));
        kDrainEvents();
        QVERIFY(!screen);
    }

    void aSignalScrollsToItsGroupCard()
    {
        QJsonObject tall = QJsonDocument::fromJson(page(1)).object();
        QJsonArray blocks;
        // Thirty sections ahead of the card make the page taller than the viewport and put the
        // card below the visible part.
        for (int i = 0; i < 30; ++i)
            blocks.append(
                QJsonObject{{"type", "section"}, {"title", QStringLiteral("S%1").arg(i)}});
        blocks.append(QJsonObject{{"type", "card"}, {"key", "group_x"}, {"title", "X"}});
        // A signal's group is matched to the card key with "group_" in front: "x" finds group_x,
        // while "nope" has no card.
        blocks.append(
            QJsonObject{{"type", "signals"},
                        {"items", QJsonArray{QJsonObject{{"key", "a"}, {"group", "x"}},
                                             QJsonObject{{"key", "b"}, {"group", "nope"}}}}});
        tall.insert("blocks", blocks);
        m_env->server->on("GET", kPath,
                          KScript::json(200, QJsonDocument(tall).toJson(QJsonDocument::Compact)));
        DepartmentPerformanceScreen *screen = open();
        auto *scroll = find<QScrollArea>(screen, QStringLiteral("dpr_list"));
        QVERIFY(scroll);
        // The page must have a scroll range first, otherwise a value of 0 after the next click
        // would prove nothing.
        QVERIFY(kWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
        // The signal without a card goes first, while the list is still at the top, so any
        // movement it caused would show.
        find(screen, QStringLiteral("dpr_signal_b"))->click();
        kDrainEvents();
        QCOMPARE(scroll->verticalScrollBar()->value(), 0);
        find(screen, QStringLiteral("dpr_signal_a"))->click();
        QVERIFY(kWaitFor([&] { return scroll->verticalScrollBar()->value() > 0; }));
        QWidget *card = find<QWidget>(screen, QStringLiteral("dpr_card_group_x"));
        const int top = card->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        // The card should stop one twentieth of the viewport's height below its top edge, give or
        // take 2 pixels: 40 in a viewport 800 high, so 38 to 42 pass. If the page ends too soon
        // for that, being scrolled to the very end is accepted.
        QVERIFY2(std::abs(top - scroll->viewport()->height() / 20) <= 2 ||
                     scroll->verticalScrollBar()->value() == scroll->verticalScrollBar()->maximum(),
                 qPrintable(QString::number(top)));
    }

    void blocksPairByTypeAndWidth_data()
    {
        QTest::addColumn<QByteArray>("blocks");
        QTest::addColumn<int>("width");
        // Expected rows as text: commas join the block indexes of one row and bars part the rows,
        // so "0,1|2" is a pair followed by a block on its own.
        QTest::addColumn<QString>("rows");
        const QByteArray charts = "[{\"type\":\"chart\"},{\"type\":\"chart\"}]";
        // The two chart rows fix the limit from both sides: blocks stay single at 899 and pair
        // from 900 on.
        QTest::newRow("899 alone") << charts << 899 << "0|1";
        QTest::newRow("900 pair") << charts << 900 << "0,1";
        QTest::newRow("wide never")
            << QByteArray("[{\"type\":\"card\",\"key\":\"group_a\",\"wide\":true},"
                          "{\"type\":\"card\",\"key\":\"group_b\"}]")
            << 1200 << "0|1";
        // The biz_ and group_ cards may share a row although their prefixes differ; cards with
        // other keys, such as misc and finance, stay alone even at 1200.
        QTest::newRow("biz then group") << QByteArray("[{\"type\":\"card\",\"key\":\"biz_a\"},{"
                                                      "\"type\":\"card\",\"key\":\"group_b\"}]")
                                        << 1200 << "0,1";
        QTest::newRow("card not with chart")
            << QByteArray("[{\"type\":\"card\",\"key\":\"biz_a\"},{\"type\":\"chart\"}]") << 1200
            << "0|1";
        // With an odd number of blocks that can pair, the last one keeps a row to itself.
        QTest::newRow("three compares")
            << QByteArray("[{\"type\":\"compare\"},{\"type\":\"compare\"},{\"type\":\"compare\"}]")
            << 1200 << "0,1|2";
        QTest::newRow("other card key")
            << QByteArray(
                   "[{\"type\":\"card\",\"key\":\"misc\"},{\"type\":\"card\",\"key\":\"finance\"}]")
            << 1200 << "0|1";
    }
    void blocksPairByTypeAndWidth()
    {
        QFETCH(QByteArray, blocks);
        QFETCH(int, width);
        QFETCH(QString, rows);
        // The blocks are a bare array, and each row's text must be valid JSON because the parsed
        // value is used directly.
        const std::optional<kjson::Value> value = kjson::parse(blocks);
        QStringList out;
        for (const QList<int> &line : dpr::layoutRows(DprBlock::listOf(&*value), width)) {
            QStringList cells;
            for (int index : line)
                cells << QString::number(index);
            out << cells.join(u',');
        }
        QCOMPARE(out.join(u'|'), rows);
    }

    void helpersReadTolerantly()
    {
        // Six hex digits in either case are read with or without the leading #, and the colour
        // comes out opaque.
        QCOMPARE(dpr::hex(QStringLiteral("#1a2B3c")).rgba(), 0xFF1A2B3Cu);
        QCOMPARE(dpr::hex(QStringLiteral("1a2B3c")).rgba(), 0xFF1A2B3Cu);
        // Too short, a digit that isn't hex, too long, empty, and a sign in place of a digit. The
        // last has six characters and would pass as a number, so checking the length and
        // converting is not enough.
        for (const char *bad : {"#abc", "#12345g", "#1234567", "", "-12345"})
            QCOMPARE(dpr::hex(QString::fromLatin1(bad)).rgba(), 0xFF245AC0u);
        // An empty name and a name without a tone of its own give the same foreground.
        QCOMPARE(dpr::tone(QString()).fg.rgba(), 0xFF1D4ED8u);
        QCOMPARE(dpr::tone(QStringLiteral("red")).fg.rgba(), 0xFF1D4ED8u);
        QCOMPARE(dpr::tone(QStringLiteral("violet")).bg.rgba(), 0xFFF1EAFFu);
        // The arguments are the column count and the width. The results agree with width / n - 10
        // * (n - 1) / n, each division rounded down: 640 / 3 = 213 less 20 / 3 = 6 gives 207,
        // where (640 - 20) / 3 would give 206.
        QCOMPARE(dpr::colW(2, 639), 314);
        QCOMPARE(dpr::colW(3, 640), 207);
        QCOMPARE(dpr::colW(6, 1100), 175);
        // The same widths as in the people rows of the tile test, where a block 419 wide leaves
        // 399 for its columns: 199 less 5 is 194.
        QCOMPARE(dpr::colW(2, 419 - 20), 194);
        QCOMPARE(dpr::colW(3, 420 - 20), 127);
        QCOMPARE(dpr::colW(4, 900 - 20), 213);
        // Where the gaps need more than the width offers, the result stops at 0 and does not go
        // negative.
        QCOMPARE(dpr::colW(3, 4), 0);
        // The letter and its combining accent count as one character and are upper-cased together;
        // taking the first code unit alone would lose the accent.
        QCOMPARE(dpr::initial(QStringLiteral("e\u0301mile")), QStringLiteral("E\u0301"));
        QCOMPARE(dpr::initial(QString()), QStringLiteral("?"));
        // A fraction is cut off, so 3.7 becomes 3, while a negative number or a text counts as no
        // limit.
        QCOMPARE(DprBlock::fromJson(parsed("{\"limit\":3.7}")).limit, std::optional<int>(3));
        QCOMPARE(DprBlock::fromJson(parsed("{\"limit\":-2}")).limit, std::nullopt);
        QCOMPARE(DprBlock::fromJson(parsed("{\"limit\":\"x\"}")).limit, std::nullopt);
        QCOMPARE(dpr::iconName(QStringLiteral("truck")), QStringLiteral("local_shipping"));
        // An unknown name gives an empty string, which callers can test for.
        QVERIFY(dpr::iconName(QStringLiteral("rocket")).isEmpty());
    }

    void rowListsAndTablesShowTheirFirstRecords()
    {
        // Takes over the views made below, which come without a parent, and deletes them when the
        // test ends. It is never shown, so the checks here look at which widgets exist and not at
        // their visibility.
        QWidget host;
        dpr::BlockContext context;
        context.labels = {{QStringLiteral("view_all"), QStringLiteral("All")}};
        QList<DprLink> opened;
        QList<DprPurchase> purchases;
        // The callbacks only record what a click asks for, so the test can tell a purchase from a
        // link without opening anything.
        context.open = [&](const DprLink &link, const QString &) { opened.append(link); };
        context.purchase = [&](const DprPurchase &p) { purchases.append(p); };
        auto rowsOf = [](int count) {
            QJsonArray items;
            for (int i = 0; i < count; ++i)
                items.append(QJsonObject{{"title", QStringLiteral("R%1").arg(i)}});
            return QJsonObject{{"type", "rows"}, {"items", items}, {"more_label", "More"}};
        };
        // Five and six rows lie on the two sides of the limit that applies when the block sets
        // none: five are shown whole and without a button, the sixth brings the button in.
        QWidget *five = dpr::element(DprBlock::fromJson(toKjson(rowsOf(5))), context);
        five->setParent(&host);
        QCOMPARE(five->findChildren<QWidget *>(QStringLiteral("dpr_row")).size(), 5);
        QVERIFY(!five->findChild<QToolButton *>(QStringLiteral("dpr_rows_more")));
        QWidget *six = dpr::element(DprBlock::fromJson(toKjson(rowsOf(6))), context);
        six->setParent(&host);
        QCOMPARE(six->findChildren<QWidget *>(QStringLiteral("dpr_row")).size(), 5);
        auto *more = six->findChild<QToolButton *>(QStringLiteral("dpr_rows_more"));
        // The number on the button is the total of rows, not the one still hidden.
        QCOMPARE(more->text(), QStringLiteral("More · 6"));
        more->click();
        kDrainEvents();
        QCOMPARE(six->findChildren<QWidget *>(QStringLiteral("dpr_row")).size(), 6);

        // A purchase wins over a link; a null link and no purchase give no button.
        const QJsonObject actions{
            {"type", "rows"},
            {"items", QJsonArray{QJsonObject{{"title", "P"},
                                             {"purchase", QJsonObject{{"title", "PC"}}},
                                             {"link", QJsonObject{{"route", "purchase"}}}},
                                 QJsonObject{{"title", "N"}, {"link", QJsonValue()}}}}};
        QWidget *withActions = dpr::element(DprBlock::fromJson(toKjson(actions)), context);
        withActions->setParent(&host);
        const auto buttons =
            withActions->findChildren<QAbstractButton *>(QStringLiteral("dpr_row_action"));
        // Two rows but one button, as the second row has only a null link.
        QCOMPARE(buttons.size(), 1);
        buttons[0]->click();
        QCOMPARE(purchases.size(), 1);
        // Together with the recorded purchase, this shows that the row's link was not followed as
        // well.
        QVERIFY(opened.isEmpty());

        // Tables: states colour only their cell; alert reddens plain cells; plain lists are cells.
        const QJsonObject sheet{
            {"type", "table"},
            {"head", QJsonArray{"A", "B", "C"}},
            {"rows", QJsonArray{QJsonObject{{"cells", QJsonArray{"x", "1", "Sent"}},
                                            {"states", QJsonObject{{"2", "sent"}}},
                                            {"alert", true},
                                            {"photo", QJsonValue()}},
                                QJsonObject{{"cells", QJsonArray{"y", "2", "Odd"}},
                                            {"states", QJsonObject{{"2", "weird"}}}},
                                QJsonArray{"z", "3", "4"}}}};
        QWidget *table = dpr::element(DprBlock::fromJson(toKjson(sheet)), context);
        table->setParent(&host);
        // States are keyed by column index written as text, so "2" means the third column. The
        // unknown state "weird" still gets a tag, with a ground of its own.
        const auto tags = table->findChildren<QWidget *>(QStringLiteral("dpr_state"));
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags[0]->property("ground").value<QColor>().rgba(), 0xFFEDE9FEu);
        QCOMPARE(tags[1]->property("ground").value<QColor>().rgba(), 0xFFF1F5F9u);
        const auto cells = table->findChildren<KKitLabel *>(QStringLiteral("dpr_cell"));
        // Nine cells less the three of the first column, which don't carry this name, less the two
        // state tags.
        QCOMPARE(cells.size(), 4); // "1" (alert), "2", and the plain list's "3" and "4"
        QCOMPARE(cells[0]->palette().color(QPalette::WindowText).rgba(), 0xFFB42318u);
        const auto avatars = table->findChildren<QWidget *>(QStringLiteral("dpr_avatar"));
        // The first row has a photo key, even though it is null, and so gets an avatar with the
        // initial of its first cell, "x". The rows without the key get none.
        QCOMPARE(avatars.size(), 1);
        QCOMPARE(avatars[0]->property("initial").toString(), QStringLiteral("X"));
        QVERIFY(!table->findChild<QToolButton *>(QStringLiteral("dpr_table_more")));
    }

    void tabsAndPrintFollowTheWidth()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(1)));
        DepartmentPerformanceScreen *screen = open();
        QWidget *print = find<QWidget>(screen, QStringLiteral("dpr_print"));
        QVERIFY(contentAt(screen, 600));
        // Below 640 two tabs share a line: 600 less 10 between them leaves 295 for each.
        QCOMPARE(widthsOf(screen, QStringLiteral("dpr_tab_3")), QList<int>{295});
        QCOMPARE(widthsOf(screen, QStringLiteral("dpr_tab_1")), QList<int>{295});
        // Below 640 print has its own line under the arrows, as wide as the controls.
        print = find<QWidget>(screen, QStringLiteral("dpr_print"));
        QWidget *modes = find<QWidget>(screen, QStringLiteral("dpr_mode_day"));
        QVERIFY(print->mapTo(screen, QPoint()).y() >
                find<QWidget>(screen, QStringLiteral("dpr_nav_prev"))->mapTo(screen, QPoint()).y());
        QVERIFY(print->width() > 500);
        QVERIFY(contentAt(screen, 640));
        QWidget *tab = find<QWidget>(screen, QStringLiteral("dpr_tab_3"));
        // From 640 on a tab takes its natural width instead of a share of the line.
        QCOMPARE(tab->width(), tab->sizeHint().width());
        // Looked up again after the width change, since the earlier pointers may belong to
        // controls that have been replaced.
        print = find<QWidget>(screen, QStringLiteral("dpr_print"));
        modes = find<QWidget>(screen, QStringLiteral("dpr_mode_day"));
        QCOMPARE(print->mapTo(screen, QPoint()).y(), modes->mapTo(screen, QPoint()).y());
        // Print is inert while loading, like the arrows.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Takes over from the fixed answer, so the coming reload stays open while the print button
        // is checked.
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(exchange);
        });
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(!find<QWidget>(screen, QStringLiteral("dpr_print"))->isEnabled());
        held[0]->respondJson(200, page(1));
        QVERIFY(kWaitFor([&] { return !screen->loading(); }));
        QVERIFY(find<QWidget>(screen, QStringLiteral("dpr_print"))->isEnabled());
    }

    void aWidthChangeLaysTheBlocksOutAgainWithoutBuildingThem()
    {
        QJsonObject twoCharts = QJsonDocument::fromJson(page(1)).object();
        twoCharts.insert("blocks", QJsonArray{QJsonObject{{"type", "chart"}, {"title", "A"}},
                                              QJsonObject{{"type", "chart"}, {"title", "B"}}});
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, QJsonDocument(twoCharts).toJson(QJsonDocument::Compact)));
        DepartmentPerformanceScreen *screen = open();
        QVERIFY(contentAt(screen, 900));
        // Turns null if the container is destroyed, which is how the test notices a rebuild in
        // place of a new layout.
        QPointer<QWidget> blocks = find<QWidget>(screen, QStringLiteral("dpr_blocks"));
        QVERIFY(blocks);
        // Direct children only, so the list holds the two chart views and not the widgets inside
        // them.
        const auto charts = blocks->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(charts.size(), 2);
        // Twice 444 with 12 between them fills the 900.
        QCOMPARE(charts[0]->width(), 444);
        QCOMPARE(charts[1]->geometry().top(), charts[0]->geometry().top());
        QVERIFY(contentAt(screen, 899));
        QVERIFY(blocks); // the same views, laid out again
        // One pixel less and each chart takes the full width, the second below the first. The
        // pointers in `charts` are used again on purpose, as the views must have survived.
        QCOMPARE(charts[0]->width(), 899);
        QVERIFY(charts[1]->geometry().top() > charts[0]->geometry().bottom());
        // Still the first load alone: a new width is a matter of layout and asks nothing of the
        // server.
        QCOMPARE(queries().size(), 1);
    }

    void kpiTilesAndPeopleColumnsFollowTheirWidth_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The `tile` column is the expected width of one tile. KPI tiles divide the full width;
        // people columns divide the width less 20, though their number is chosen by the full
        // width: 420 gives 3 columns of 400 / 3 = 133 less 6, so 127.
        QTest::addColumn<int>("tile");
        QTest::newRow("kpis 639") << "kpis" << 639 << 2 << 314;
        QTest::newRow("kpis 640") << "kpis" << 640 << 3 << 207;
        QTest::newRow("kpis 1100") << "kpis" << 1100 << 6 << 175;
        QTest::newRow("people 419") << "people" << 419 << 2 << 194;
        QTest::newRow("people 420") << "people" << 420 << 3 << 127;
        QTest::newRow("people 900") << "people" << 900 << 4 << 213;
    }
    void kpiTilesAndPeopleColumnsFollowTheirWidth()
    {
        QFETCH(QString, type);
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, tile);
        dpr::BlockContext context;
        QJsonArray items;
        QString name;
        // Each KPI tile has its key in its name, dpr_kpi_k0 to dpr_kpi_k5, and is found by prefix.
        // The metrics of a person share one name, which must match exactly.
        if (type == u"kpis") {
            for (int i = 0; i < 6; ++i)
                items.append(QJsonObject{{"key", QStringLiteral("k%1").arg(i)}, {"text", "12"}});
            name = QStringLiteral("dpr_kpi_k");
        } else {
            QJsonArray metrics;
            for (int i = 0; i < 4; ++i)
                metrics.append(QJsonObject{{"label", "M"}, {"text", "1"}, {"pct", 50}});
            items.append(QJsonObject{{"id", "1"}, {"name", "Ana"}, {"metrics", metrics}});
            name = QStringLiteral("dpr_person_metric");
        }
        QWidget *view = shown(
            dpr::block(DprBlock::fromJson(toKjson(QJsonObject{{"type", type}, {"items", items}})),
                       context),
            width);
        QList<QWidget *> tiles;
        for (QWidget *w : view->findChildren<QWidget *>())
            if (type == u"kpis" ? w->objectName().startsWith(name) : w->objectName() == name)
                tiles << w;
        QVERIFY(!tiles.isEmpty());
        int onFirstRow = 0;
        for (QWidget *w : tiles) {
            QCOMPARE(w->width(), tile);
            // Tiles level with the first one make up the first row, so their number is the number
            // of columns in use.
            onFirstRow += w->y() == tiles[0]->y() ? 1 : 0;
        }
        // A row can't hold more tiles than there are, hence the smaller of the two: six KPIs at
        // 639 put 2 on the first row.
        QCOMPARE(onFirstRow, std::min<int>(columns, tiles.size()));
    }

    void compareBarsShowTheirShare()
    {
        dpr::BlockContext context;
        // Three cases of the share: a real zero, none given, and one above 100.
        const QJsonObject block{
            {"type", "compare"},
            {"rows",
             QJsonArray{QJsonObject{{"key", "zero"}, {"cur_pct", 0}}, QJsonObject{{"key", "none"}},
                        QJsonObject{{"key", "over"}, {"cur_pct", 250}}}}};
        QWidget *view = shown(dpr::block(DprBlock::fromJson(toKjson(block)), context), 600);
        auto barOf = [view](const char *key) {
            return view->findChild<QWidget *>(QStringLiteral("dpr_compare_") + key)
                ->findChild<dpr::Bar *>();
        };
        // A zero still shows a sliver of 2 pixels, which sets it apart from a missing value, whose
        // bar stays empty.
        QCOMPARE(barOf("zero")->filledWidth(), 2);
        QCOMPARE(barOf("none")->filledWidth(), 0);
        // Makes sure the bar has been laid out; with a width of 0 the next comparison would hold
        // without showing anything.
        QVERIFY(barOf("over")->width() > 100);
        QCOMPARE(barOf("over")->filledWidth(), barOf("over")->width());
    }

    void aPurchaseRowOpensItsDialog()
    {
        // From here the screens that links open are listed in `made`, where their class name and
        // values can be read.
        m_env->recordScreens();
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, pageWith(purchaseRows(), QJsonObject{{"cancel", "Cancelar"}})));
        // A window smaller than the dialog's full size, to see it shrink.
        resizeWindow(QSize(700, 600));
        DepartmentPerformanceScreen *screen = open();
        const auto actions =
            screen->findChildren<QAbstractButton *>(QStringLiteral("dpr_row_action"));
        QCOMPARE(actions.size(), 2);
        actions[0]->click();
        kDrainEvents();
        // Searched for under the window, because the dialog is an overlay and not a child of the
        // screen.
        QWidget *dialog =
            m_env->window->findChild<QWidget *>(QStringLiteral("dpr_purchase_dialog"));
        QVERIFY(dialog);
        // The upper bounds are the window less 24 each way, 700 to 676 and 600 to 576; the lower
        // bound rules out a dialog that has collapsed to its content.
        QVERIFY2(dialog->width() <= 676 && dialog->height() <= 576 && dialog->width() >= 600,
                 qPrintable(QStringLiteral("%1x%2").arg(dialog->width()).arg(dialog->height())));
        QCOMPARE(find<QAbstractButton>(dialog, QStringLiteral("dpr_purchase_close"))->text(),
                 QStringLiteral("Cancelar"));
        // Two groups of two totals, the second of each strong.
        QList<bool> strong;
        for (QWidget *line : dialog->findChildren<QWidget *>(QStringLiteral("dpr_purchase_total")))
            strong << line->property("strong").toBool();
        QCOMPARE(strong, (QList<bool>{false, true, false, true}));
        // An empty "unpriced" text makes no line at all, not an empty one.
        QVERIFY(!find<QWidget>(dialog, QStringLiteral("dpr_purchase_unpriced")));
        // The linked supplier opens its record and keeps the dialog; the plain one is text.
        const auto suppliers =
            dialog->findChildren<QAbstractButton *>(QStringLiteral("dpr_purchase_supplier"));
        // One button for two items, since Bar's supplier has no link.
        QCOMPARE(suppliers.size(), 1);
        auto *supplierText = suppliers[0]->findChild<KKitLabel *>();
        QVERIFY(supplierText->font().underline());
        QCOMPARE(supplierText->palette().color(QPalette::WindowText).rgba(), 0xFF245AC0u);
        // Watches the dialog through both link clicks; it has to stay open behind the records they
        // open.
        QPointer<QWidget> kept = dialog;
        suppliers[0]->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("DirectoryDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 7);
        find<QAbstractButton>(dialog, QStringLiteral("dpr_purchase_source"))->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 41);
        kDrainEvents();
        QVERIFY(kept);
        QCOMPARE(m_env->overlays()->surfaceAt(0)->objectName(),
                 QStringLiteral("dpr_purchase_dialog"));
        find<QAbstractButton>(dialog, QStringLiteral("dpr_purchase_close"))->click();
        // Waits instead of checking at once, because the dialog may be deleted only when events
        // are next handled.
        QVERIFY(kWaitFor([&] { return !kept; }));
        // Removes the records opened from the dialog, so that the screen is back in front for its
        // second row.
        while (m_env->navigator->depth() > 2)
            m_env->navigator->pop();
        kDrainEvents();

        // The second: four head entries label the first three fields, the keys the rest.
        resizeWindow(QSize(1600, 1000));
        screen->findChildren<QAbstractButton *>(QStringLiteral("dpr_row_action"))[1]->click();
        kDrainEvents();
        dialog = m_env->window->findChild<QWidget *>(QStringLiteral("dpr_purchase_dialog"));
        QVERIFY(dialog);
        // With enough room the dialog takes its full size and does not grow with the window.
        QCOMPARE(dialog->size(), QSize(720, 760));
        QStringList captions;
        for (KKitLabel *l : dialog->findChildren<KKitLabel *>(QStringLiteral("dpr_purchase_label")))
            captions << l->text();
        // "Material" is the heading of the item itself and gets no caption here. The other three
        // entries label the next three fields, and amount, supplier and usage fall back to their
        // keys.
        QCOMPARE(captions, (QStringList{"Qty", "In", "Unit", "amount", "supplier", "usage"}));
        QVERIFY(!find<QWidget>(dialog, QStringLiteral("dpr_purchase_source")));
        QVERIFY(find<QWidget>(dialog, QStringLiteral("dpr_purchase_unpriced")));
        // Without a link the supplier is not built as a button, so the name does not occur,
        // although the caption is there.
        QVERIFY(dialog->findChildren<QWidget *>(QStringLiteral("dpr_purchase_supplier")).isEmpty());
        kept = dialog;
        // The second way to close: the corner button must destroy the dialog just as the labelled
        // one does.
        find<QAbstractButton>(dialog, QStringLiteral("dpr_purchase_x"))->click();
        QVERIFY(kWaitFor([&] { return !kept; }));
    }

    void peopleListsShowTheirEmptyText()
    {
        QWidget host;
        dpr::BlockContext context;
        // With no items the view is the label itself and not a container around one, which the
        // cast below checks. The "more_label" has no effect on it.
        QWidget *none = dpr::element(
            DprBlock::fromJson(parsed(
                "{\"type\":\"people\",\"items\":[],\"empty\":\"Nobody\",\"more_label\":\"M\"}")),
            context);
        none->setParent(&host);
        auto *text = qobject_cast<KKitLabel *>(none);
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Nobody"));
    }
};

// Supplies main() with a GUI application and runs the class. The moc include has to follow,
// because a class with Q_OBJECT declared in a source file needs its generated code compiled in the
// same unit.
QTEST_MAIN(TstDepartmentPerformance)
#include "tst_department_performance.moc"
