// The production boards against the sample workspace server: the capacity, factory and stock
// maps in each display language (every text in the language, no map of languages left, the
// cases the boards draw), the stock board's times and the workload boards' dates placed from
// now, and each board shown from the "tv_board" route.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "kits/tv_boards/capacity_board.h"
#include "kits/tv_boards/factory_board.h"
#include "kits/tv_boards/stock_board.h"
#include "nav/nav.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace {

/// Whether a value holds a member "<name>_by_lang" anywhere.
bool languagesLeft(const kjson::Value &value)
{
    // Goes through a list item by item and stops at the first hit. The search is depth first, so a
    // member buried in an object inside a list inside another object is found too.
    if (const kjson::Array *list = value.if_array()) {
        for (const kjson::Value &item : *list)
            if (languagesLeft(item))
                return true;
        return false;
    }
    // What is neither a list nor an object is a plain value or null, which has no members, and
    // this is where the recursion ends.
    const kjson::Object *object = value.if_object();
    if (!object)
        return false;
    for (const auto &entry : *object) {
        // The member's own name is tested before its value is searched, so a map of languages
        // counts whatever it holds, even when it is empty.
        if (std::string_view(entry.key()).ends_with("_by_lang") || languagesLeft(entry.value()))
            return true;
    }
    return false;
}

} // namespace

// Each test function gets its own screen environment and sample server from init(). The map tests
// ask DadiBoardSource for a board directly, and the route test opens the same key through KNav and
// looks at the widgets.
class TstProductionSample : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // The board key is the same for all the boards; the fixture name written into the server's
    // state picks the answer. An empty name writes nothing, so a fixture set earlier in the same
    // test would still hold. kAwait() hands back the finished map, which is why the source can be
    // a local.
    kjson::Object board(const QString &fixture, const char *lang)
    {
        if (!fixture.isEmpty())
            m_sample->state().insert(QStringLiteral("tv_boards/fixture"), fixture);
        DadiBoardSource source;
        return kAwait(source.board(QStringLiteral("factory_capacity_tv"), QString::fromLatin1(lang),
                                   QString()));
    }

private Q_SLOTS:
    // A failed check in init() makes Qt Test skip the test function, so the tests can use m_sample
    // without looking at it again.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    // The environment goes before the server. Left to the destructor the order would be the
    // reverse, since members are destroyed from the last declared to the first.
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    // Asks for the board without a fixture, so this is what the server answers by default. The
    // whole set of checks runs once per language because each language gets its own answer.
    void capacityMap()
    {
        QSet<QString> titles;
        for (const char *lang : {"pt", "jp", "en"}) {
            const kjson::Object map = board({}, lang);
            QCOMPARE(kjson::str(map, "kind"), QString("capacity"));
            QCOMPARE(kjson::str(map, "lang"), QString::fromLatin1(lang));
            QVERIFY(!languagesLeft(map));
            titles.insert(kjson::str(map, "title"));
            // The sample shows a board with something wrong: a signal that is ok would leave the
            // warning case untested.
            QVERIFY(!kjson::isTrue(kjson::at(kjson::object(map, "signal"), "ok")));
            QCOMPARE(kjson::objects(map, "metrics").size(), 4);
            const kjson::Object queue = kjson::object(map, "queue");
            // Seven orders at five a page need a second page, with two orders on it, so the queue
            // has something to turn.
            QCOMPARE(kjson::integer(queue, "page_size"), 5);
            const QList<kjson::Object> orders = kjson::objects(queue, "orders");
            QCOMPARE(orders.size(), 7);
            QSet<QString> risks;
            for (const kjson::Object &order : orders) {
                risks.insert(kjson::str(order, "risk"));
                QVERIFY(!kjson::str(order, "risk_label").isEmpty());
                QVERIFY(!kjson::str(order, "step").isEmpty());
            }
            // Seven orders with five different risks: the set drops repeats, so its size says how
            // many kinds of risk the sample covers.
            QCOMPARE(risks.size(), 5);
            const QList<kjson::Object> people =
                kjson::objects(kjson::object(map, "crew"), "people");
            QCOMPARE(people.size(), 12);
            // Exactly two of the twelve people come without a photo, which keeps both ways of
            // drawing a person in the sample.
            QCOMPARE(std::ranges::count_if(people,
                                           [](const kjson::Object &person) {
                                               return kjson::str(person, "photo").isEmpty();
                                           }),
                     2);
            QCOMPARE(kjson::objects(kjson::object(map, "scenarios"), "items").size(), 3);
            QVERIFY(!kjson::str(kjson::object(queue, "labels"), "due").isEmpty());
        }
        // Three languages must give three different titles. Were the language ignored, the set
        // would hold a single title and the size would be 1.
        QCOMPARE(titles.size(), 3);
    }

    void factoryMap()
    {
        QSet<QString> titles;
        for (const char *lang : {"pt", "jp", "en"}) {
            const kjson::Object map = board(QStringLiteral("factory"), lang);
            QCOMPARE(kjson::str(map, "kind"), QString("factory"));
            QVERIFY(!languagesLeft(map));
            const kjson::Object copy = kjson::object(map, "copy");
            // These are the text keys that must be filled in each language. The key is passed as
            // the failure message, so a missing text is named in the test's output.
            for (const char *key :
                 {"title",    "all",           "in_progress",  "paused",      "overdue", "missing",
                  "done",     "stage_running", "stage_paused", "not_started", "urgent",  "info",
                  "no_due",   "planned",       "worked",       "remaining",   "legend",  "no_plan",
                  "now",      "assigned",      "nobody",       "problem",     "empty",   "auto",
                  "updating", "page",          "updated",      "live",        "method"})
                QVERIFY2(!kjson::str(copy, key).isEmpty(), key);
            // The title is read from the "copy" texts here, while the capacity map has it at its
            // top level.
            titles.insert(kjson::str(copy, "title"));
            QCOMPARE(kjson::objects(map, "notices").size(), 2);
            const QList<kjson::Object> cards =
                kjson::objects(kjson::object(map, "payload"), "cards");
            QCOMPARE(cards.size(), 7);
            // Every card's state has its text.
            for (const kjson::Object &card : cards)
                QVERIFY(!kjson::str(copy, kjson::str(card, "status").toStdString()).isEmpty());
            QVERIFY(!kjson::str(kjson::object(map, "payload"), "updated").isEmpty());
        }
        QCOMPARE(titles.size(), 3);
    }

    void stockMap()
    {
        // Taken once, before the answers are asked for, so the times in them may lie a little
        // after it. The limits below leave room for that.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        for (const char *lang : {"pt", "jp", "en"}) {
            const kjson::Object map = board(QStringLiteral("stock"), lang);
            QCOMPARE(kjson::str(map, "kind"), QString("stock"));
            QVERIFY(!languagesLeft(map));
            const kjson::Object data = kjson::object(map, "data");
            const kjson::Object copy = kjson::object(data, "copy");
            for (const char *key :
                 {"title",     "subtitle", "ins",       "outs",        "zero",     "low",
                  "purchases", "movement", "attention", "pipeline",    "orders",   "spotlight",
                  "empty",     "history",  "analysis",  "buying",      "transit",  "partial",
                  "after",     "minimum",  "negative",  "eta",         "no_eta",   "remaining",
                  "due",       "linked",   "balance",   "units_check", "required", "polling",
                  "updated",   "footer",   "in",        "out",         "late",     "shortage"})
                QVERIFY2(!kjson::str(copy, key).isEmpty(), key);
            const QDateTime at = QDateTime::fromString(kjson::str(data, "at"), Qt::ISODate);
            // The board's own time may differ from the test's start by less than a minute in
            // either direction, which also bounds how long the three requests may take.
            QVERIFY(at.isValid() && std::abs(at.toSecsSinceEpoch() - before) < 60);
            const QList<kjson::Object> movements = kjson::objects(data, "movements");
            QCOMPARE(movements.size(), 9);
            // The latest is new at each five-minute mark; all lie before now.
            const qint64 mark = before / 300 * 300;
            // The newest movement's id carries the number of its five-minute step. With before =
            // 1000 the mark is 1000 / 300 * 300 = 900 and the id is "mv-3"; "mv-4" is accepted
            // too, as a new step may begin between reading the clock and building the answer.
            const QString id = kjson::str(movements.first(), "event_id");
            QVERIFY2(id == QStringLiteral("mv-%1").arg(mark / 300) ||
                         id == QStringLiteral("mv-%1").arg(mark / 300 + 1),
                     qPrintable(id));
            for (const kjson::Object &movement : movements) {
                // A movement must carry its time in "at" alone; an "ago_min" left in it would be
                // an offset that was not turned into a time.
                QVERIFY(!movement.contains("ago_min"));
                const QDateTime when =
                    QDateTime::fromString(kjson::str(movement, "at"), Qt::ISODate);
                // The slack of 300 seconds is the same one step that the id check allows.
                QVERIFY(when.isValid() && when.toSecsSinceEpoch() <= before + 300);
            }
            QCOMPARE(kjson::objects(data, "alerts").size(), 5);
            const QList<kjson::Object> purchases = kjson::objects(data, "purchases");
            QCOMPARE(purchases.size(), 4);
            // One purchase must be overdue and have no arrival date at once; the two conditions
            // are tested on the same row, not counted apart.
            QCOMPARE(std::ranges::count_if(purchases,
                                           [](const kjson::Object &row) {
                                               return kjson::isTrue(kjson::at(row, "overdue")) &&
                                                      kjson::str(row, "eta").isEmpty();
                                           }),
                     1);
            const QList<kjson::Object> orders = kjson::objects(data, "orders");
            QCOMPARE(orders.size(), 13);
            for (const kjson::Object &order : orders) {
                const QString due = kjson::str(order, "due");
                // An order may have no due date, but one that is there must read as an ISO date.
                QVERIFY(due.isEmpty() || QDate::fromString(due, Qt::ISODate).isValid());
            }
        }
    }

    void workloadMaps()
    {
        // The day at UTC+9, whatever zone the machine is in: 20:00 UTC on the 3rd becomes 05:00 on
        // the 4th, so the date is the 4th.
        const QDate today = QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date();
        for (const char *lang : {"pt", "jp", "en"}) {
            const kjson::Object map = board(QStringLiteral("workload"), lang);
            QCOMPARE(kjson::str(map, "kind"), QString("workload"));
            QCOMPARE(kjson::str(map, "variant"), QString("production"));
            QVERIFY(!languagesLeft(map));
            const kjson::Object copy = kjson::object(map, "copy");
            for (const char *key :
                 {"title",     "scope",        "all",         "none",          "auto",
                  "backlog",   "items",        "week",        "next_week",     "month",
                  "total",     "worked",       "remaining",   "pending_items", "missing",
                  "partial",   "coverage",     "orders",      "tasks",         "overdue",
                  "no_due",    "quality_note", "daily",       "comparison",    "order_list",
                  "order_due", "order_st",     "order_empty", "live",          "method",
                  "updated"})
                QVERIFY2(!kjson::str(copy, key).isEmpty(), key);
            const kjson::Object payload = kjson::object(map, "payload");
            const QDate sent = QDate::fromString(kjson::str(payload, "today"), Qt::ISODate);
            // One day of difference is allowed, since midnight may pass between reading the clock
            // and building the answer.
            QVERIFY(std::abs(sent.daysTo(today)) <= 1);
            // The periods keep the order the cards show them in, the week starting on Monday.
            QStringList keys;
            // The key is a view with its own length, so the size is passed along and no closing
            // zero byte is relied on.
            for (const auto &entry : kjson::object(payload, "periods"))
                keys.append(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())));
            QCOMPARE(keys, (QStringList{"week", "next_week", "month"}));
            const kjson::Object periods = kjson::object(payload, "periods");
            const kjson::Value *week = kjson::at(periods, "week");
            // The pointer is tested first, then the kind, then the length. A failed check leaves
            // the function, so the reads of the first entry below cannot reach a missing one.
            QVERIFY(week && week->is_array() && week->as_array().size() == 2);
            const QDate monday = QDate::fromString(
                QString::fromStdString(std::string(week->as_array().at(0).as_string())),
                Qt::ISODate);
            // Qt counts Monday as 1. A date that could not be read gives 0 and fails here as well.
            QCOMPARE(monday.dayOfWeek(), 1);
            const QList<kjson::Object> groups = kjson::objects(payload, "groups");
            // Seven groups with "all" at the front and "none" at the end, which leaves five named
            // ones between them.
            QCOMPARE(groups.size(), 7);
            QCOMPARE(kjson::str(groups.first(), "key"), QString("all"));
            QCOMPARE(kjson::str(groups.last(), "key"), QString("none"));
            QVERIFY(!kjson::str(groups.at(1), "label").isEmpty());
            const QList<kjson::Object> orders = kjson::objects(groups.first(), "orders");
            QCOMPARE(orders.size(), 30);
            QCOMPARE(std::ranges::count_if(orders,
                                           [](const kjson::Object &order) {
                                               return kjson::isTrue(kjson::at(order, "missing"));
                                           }),
                     2);
            int before = 0, on = 0, after = 0, none = 0;
            for (const kjson::Object &order : orders) {
                const QString due = kjson::str(order, "due");
                // The empty date is tested first because an empty string sorts before any date and
                // would be counted as overdue. The rest can be compared as text, since ISO dates
                // sort the same way as the days they name.
                if (due.isEmpty())
                    ++none;
                else if (due < sent.toString(Qt::ISODate))
                    ++before;
                else if (due == sent.toString(Qt::ISODate))
                    ++on;
                else
                    ++after;
            }
            // Late, due today, still to come and without a date: each must occur at least once
            // among the thirty orders.
            QVERIFY(before > 0 && on > 0 && after > 0 && none > 0);
            const kjson::Object days = kjson::object(groups.first(), "days");
            QVERIFY(!days.empty());
            for (const auto &entry : days) {
                const QDate day = QDate::fromString(
                    QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                    Qt::ISODate);
                // The days cover two weeks with the end left out: from Monday the 6th, the last
                // day allowed is Sunday the 19th.
                QVERIFY(day >= monday && day < monday.addDays(14));
            }
            QVERIFY(!kjson::object(groups.first(), "days_worked").empty());

            // This changes the fixture in the server's state, and the next language's pass sets it
            // back to "workload" with its first call.
            const kjson::Object standard = board(QStringLiteral("workload_standard"), lang);
            QVERIFY(!languagesLeft(standard));
            QCOMPARE(kjson::str(standard, "variant"), QString("standard"));
            QVERIFY(!kjson::isTrue(kjson::at(kjson::object(standard, "config"), "productionOnly")));
            QCOMPARE(kjson::objects(kjson::object(standard, "payload"), "groups").size(), 10);
        }
    }

    // An empty fixture stands for the default board. Both workload fixtures expect the same object
    // name, so the name tells the kind of board and not its variant.
    void routeShowsEachBoard_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::newRow("capacity") << ""
                                  << "tv-board-capacity";
        QTest::newRow("factory") << "factory"
                                 << "tv-board-factory";
        QTest::newRow("stock") << "stock"
                               << "tv-board-stock";
        QTest::newRow("workload") << "workload"
                                  << "tv-board-workload";
        QTest::newRow("workload standard") << "workload_standard"
                                           << "tv-board-workload";
    }
    void routeShowsEachBoard()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        if (!fixture.isEmpty())
            m_sample->state().insert(QStringLiteral("tv_boards/fixture"), fixture);
        KOpenParams params;
        params.args["key"] = "factory_capacity_tv";
        // The task is kept and not awaited: the lookup below expects the screen to be on top as
        // soon as open() has returned.
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("tv_board"), params);
        // Only direct children are searched, so the screen must sit right under the top widget.
        // Without a top widget the result is null and the next check fails cleanly.
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<TvBoardTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<TvBoardView *>(screen->view());
        QVERIFY(view);
        // The board exists only once its answer has arrived, so the test waits for it before
        // reading its name.
        QVERIFY(kWaitFor([view] { return view->board() != nullptr; }));
        QVERIFY(view->error().isEmpty());
        QCOMPARE(view->board()->objectName(), name);
    }
};

QTEST_MAIN(TstProductionSample)
#include "tst_production_sample.moc"
