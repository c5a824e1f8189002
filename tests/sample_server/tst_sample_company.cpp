// The sample company tells one story: at any hour of the company's day, every page that shows
// the demo user's clock (the home, the profile, the time clock, the records control, the daily
// report, the staff, operations and factory boards) shows the same clock-in, clock-out and
// state, and they follow the company's clock in Japan time. Two pages that show one figure (a
// month's sales, what is overdue, the AI use) show the same, and a page that says today or this
// month says the company's.
#include "test_support.h"

#include "brisel_build_config.h"
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace sample_company_test {

// The tests find the demo user's records by comparing this text with a record's `name` or `title`
// as a whole, so a page that wrote her name in another form or script would seem to show nothing
// of hers.
const QString kName = QStringLiteral("Ana Lima");

/// What one page says of her day; a member left out is one the page does not show.
struct Clock {
    // An unset member and a blank one mean different things. Unset says the page does not show
    // that part, and the comparison at the end of the test skips it; a blank text is something the
    // page did write, and it is compared with the expected value like any other.
    std::optional<QString> in;
    std::optional<QString> out;
    std::optional<QString> state; // "before", "working", "break", "done"
};

/// Her clock-in and clock-out as every record of hers on the page writes them: each record that
/// names her and writes one of the clock keys adds what it writes.
void recordsOf(const QJsonValue &value, QStringList &ins, QStringList &outs,
               QStringList *since = nullptr)
{
    // The walk goes through the whole answer whatever its shape, because each page nests its
    // people differently. Arrays and objects are entered; a plain value holds no record and ends
    // the branch.
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            recordsOf(item, ins, outs, since);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    // Members are searched before the object itself is judged, so a record of hers inside another
    // record of hers adds its times first. The callers reduce the lists to distinct values, so
    // this order does not matter to them.
    for (const QJsonValue &member : object)
        recordsOf(member, ins, outs, since);
    // The start of her work on a stage is gathered only for a caller that passes `since`, and only
    // from records that carry her name under `name`. A record that is hers by its `title` alone
    // adds clock times below but nothing here.
    if (since && object.value("name").toString() == kName && object.value("since_hm").isString())
        *since << object.value("since_hm").toString();
    // From here on the record is hers. The test stands after the descent above, because an object
    // that is not hers may still contain one that is.
    if (object.value("name").toString() != kName && object.value("title").toString() != kName)
        return;
    // The pages use different keys for one fact, so all four spellings are read. A key that is
    // missing or holds null or a number adds nothing, while a blank text is added: a page with
    // 07:58 in one record and a blank in another ends up with two distinct values and fails the
    // check for one.
    for (const char *key : {"in", "in_time", "entry", "first_in"}) {
        if (object.value(key).isString())
            ins << object.value(key).toString();
    }
    for (const char *key : {"out", "out_time", "exit", "last_out"}) {
        if (object.value(key).isString())
            outs << object.value(key).toString();
    }
}

/// The whole yen of a shown amount ("¥1,234,000", "-¥2,500", "¥1.234.000").
qint64 yenOf(const QJsonValue &value)
{
    // A page may send the amount as a JSON number instead of shown text. It is rounded to whole
    // yen here, since stripping characters below works on text only.
    if (value.isDouble())
        return qRound64(value.toDouble());
    QString digits = value.toString();
    // The sign has to be read before the next step removes it with the currency mark and the
    // separators. "-¥2,500" is noted as negative, becomes "2500" and returns -2500.
    const bool negative = digits.contains(u'-');
    // Commas and full stops both go, so the English "¥1,234,000" and the Portuguese "¥1.234.000"
    // give the same 1234000. This holds for whole yen only: a decimal part would be joined to the
    // digits before it.
    digits.remove(QRegularExpression("[^0-9]"));
    // Text without a digit, which includes a missing member, converts to 0. Two missing figures
    // would therefore agree, which is why the comparing test also requires some of its figures to
    // be above zero.
    return negative ? -digits.toLongLong() : digits.toLongLong();
}

/// The member `key` of the first object in `list` whose `by` is `is`.
QJsonValue memberWhere(const QJsonArray &list, const char *by, const QString &is, const char *key)
{
    // An item that is not an object reads as an empty one and is passed over, so mixed lists do no
    // harm. The first match wins; a later item with the same `by` is never looked at.
    for (const QJsonValue &item : list) {
        if (item.toObject().value(by).toString() == is)
            return item.toObject().value(key);
    }
    // Undefined turns into a blank text or a 0 in the callers' conversions. A renamed key thus
    // shows up as a difference against the other page's figure and not as a crash.
    return QJsonValue::Undefined;
}

/// The moments the figures are asked at: the first evening of the year, a working day at
/// noon, and the first morning of a month while it is still the month before in UTC (a page
/// that used the machine's date would tell February).
void atThreeMoments()
{
    // The column's name must be the one the tests pass to QFETCH. Several `_data` functions call
    // this helper, so a new moment added here is asked of each of those tests.
    QTest::addColumn<QString>("at");
    QTest::newRow("1 January, 18:35") << "2027-01-01T18:35:00+09:00";
    QTest::newRow("20 January, 12:00") << "2027-01-20T12:00:00+09:00";
    // 08:30 at +09:00 is 23:30 UTC on 28 February, so the two calendars disagree about both the
    // day and the month at this moment.
    QTest::newRow("1 March, 08:30") << "2027-03-01T08:30:00+09:00";
}

} // namespace sample_company_test

// The tests ask a real server over HTTP and judge the JSON it answers. The usual course is to
// stand the company's clock with `setFixedNow`, ask pages through `get` or `ask`, collect what
// they say, and compare the pages with each other or with the stood day. Values put into
// `m_server->state()` steer a page for one test; `init` replaces the server before the next one.
class TestSampleCompany : public QObject {
    Q_OBJECT
private:
    // Owned here and replaced by `init`. Its port can differ from one test to the next, so
    // addresses are built from `origin()` at each request and never kept.
    std::unique_ptr<KSampleServer> m_server;
    // One manager serves the requests of the whole class. It holds no address of a server, so it
    // can outlive the server that `init` replaces.
    QNetworkAccessManager m_http;

    // The path must already contain a question mark, because the languages are appended with "&";
    // that is why callers write "dashboard.php?" even without parameters. The HTTP status is not
    // looked at: an answer that is no JSON object comes back as an empty object, and its members
    // then read as blank, 0 or false.
    QJsonObject get(const QString &pathAndQuery)
    {
        QNetworkRequest request(QUrl(m_server->origin() + "/api/mobile/brisel/v1/" + pathAndQuery +
                                     "&ui_lang=en&screen_lang=en"));
        // The pages are asked as the demo user, so what they show is her view of the company.
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        return QJsonDocument::fromJson(kReplyBody(m_http.get(request))).object();
    }

    /// The answer of `pathAndQuery` (a whole path under the origin) in `lang`; `status` is
    /// the HTTP status.
    QJsonObject ask(const QString &pathAndQuery, int *status = nullptr,
                    const QString &lang = QStringLiteral("en"))
    {
        // Unlike `get`, this accepts a path with or without a query: "tickets.php?id=42" is
        // continued with "&ui_lang=en", "approvals.php" with "?ui_lang=en". It sends no
        // `screen_lang`; a caller that needs one writes it into the path.
        const QChar join = pathAndQuery.contains(u'?') ? u'&' : u'?';
        QNetworkRequest request(QUrl(m_server->origin() + pathAndQuery + join + "ui_lang=" + lang));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        return QJsonDocument::fromJson(kReplyBody(m_http.get(request), status)).object();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of its data, so a row
    // starts on a server object of its own. Tests that depend on the hour stand the clock
    // themselves after this.
    void init()
    {
        // The new server is built before the assignment destroys the former one. Both can exist
        // for that moment because neither asks for a fixed port.
        m_server = std::make_unique<KSampleServer>(kSampleDataDir());
        // Port 0 lets the system choose a free one, so test programs running side by side do not
        // collide. `origin()` is of use only after this call.
        QVERIFY(m_server->listen(0));
    }

    // The rows walk through one planned day: clock-in at 07:58, break from 12:00 to 13:00,
    // clock-out at 17:02. Each hour is chosen inside one part of that day, so no row sits on a
    // boundary between two states.
    void everyPageShowsHerOneDay_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("state");
        QTest::newRow("before her shift") << "06:40"
                                          << ""
                                          << ""
                                          << "before";
        QTest::newRow("morning") << "10:15"
                                 << "07:58"
                                 << ""
                                 << "working";
        // The break is a state of its own, but it is not the end of the day: her clock-in stays
        // shown through it.
        QTest::newRow("lunch") << "12:30"
                               << "07:58"
                               << ""
                               << "break";
        QTest::newRow("afternoon") << "15:00"
                                   << "07:58"
                                   << ""
                                   << "working";
        // 18:35 is after the 17:02 clock-out, so this row carries both times. Later tests use the
        // same hour when they need a day that is over.
        QTest::newRow("evening") << "18:35"
                                 << "07:58"
                                 << "17:02"
                                 << "done";
    }

    // The test first gathers what the pages say into `said` and compares at the end, so each page
    // is held to the row's values and not to whichever page was asked first. A few facts that fit
    // no part of `Clock`, such as who is at a stage, are checked on the way.
    void everyPageShowsHerOneDay()
    {
        using namespace sample_company_test;
        QFETCH(QString, at);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, state);
        // The text carries its own offset, so the moment is the same on a machine in any time
        // zone.
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T" + at + ":00+09:00", Qt::ISODate));
        QMap<QString, Clock> said;

        // The home gives a state and a label but no clock times of its own, so only the state goes
        // into `said`; the times are looked for inside the label.
        const QJsonObject hero = get("dashboard.php?").value("hero").toObject();
        said["home"] = {std::nullopt, std::nullopt, hero.value("clock_state").toString()};
        const QString label = hero.value("clock_state_label").toString();
        // The time named in the label depends on the state: the start of the break at 12:30, the
        // clock-out at 18:35, and the clock-in otherwise. At 15:00 the label must therefore hold
        // 07:58 again, not the end of the break.
        QVERIFY2(label.contains(state == "break"  ? "12:00"
                                : state == "done" ? out
                                                  : in),
                 qPrintable(label));
        // Compared as two truth values, so the banner is required before her shift and forbidden
        // from the clock-in on.
        QCOMPARE(get("dashboard.php?").contains("clock_banner"), state == "before");

        const QJsonObject card = get("profile_page.php?").value("clock").toObject();
        said["profile"] = {std::nullopt, std::nullopt, card.value("state").toString()};

        const QJsonObject panel = get("clock.php?").value("panel").toObject();
        // The panel says its status in words, and the keys are the English ones because `get` asks
        // for English. Rewording a status on the page means changing it here too.
        static const QMap<QString, QString> kStatus{{"Off duty", "before"},
                                                    {"Working", "working"},
                                                    {"On break", "break"},
                                                    {"Day ended", "done"}};
        // The time clock's panel gives all three parts. A status that is not in the table becomes
        // "?", which matches no expected state and so fails the comparison below instead of
        // passing unnoticed.
        said["time clock"] = {panel.value("in_time").toString(), panel.value("out_time").toString(),
                              kStatus.value(panel.value("status").toString(), "?")};

        // The boards and lists: every record of hers.
        const std::pair<const char *, QString> pages[] = {
            {"daily report", "daily_report_page.php?"},
            {"records control", "attendance_control_page.php?q=Ana&from=2027-01-01&to=2027-01-01"},
            {"staff board", "tv_people_v2_page.php?key=tv_staff_v2"},
            {"operations board", "operations_v2_page.php?"},
            {"factory board", "factory_v2_page.php?"},
        };
        // Turns the times found on a page into a part of `Clock`. No record of hers means the page
        // does not show that part, which must stay different from a page that shows a blank.
        const auto shown = [](const QStringList &written) -> std::optional<QString> {
            if (written.isEmpty())
                return std::nullopt;
            // Taking the first is enough because the callers have made sure there is at most one
            // distinct value.
            return written.first();
        };
        // The query of the records control names 1 January 2027 itself, so it has to stay in step
        // with the day the clock is stood on above.
        for (const auto &[page, query] : pages) {
            QStringList ins;
            QStringList outs;
            QStringList since;
            recordsOf(get(query), ins, outs, &since);
            // A page may list her several times with one and the same time. After this, two values
            // left mean that two records on one page contradict each other.
            ins.removeDuplicates();
            outs.removeDuplicates();
            QVERIFY2(ins.size() <= 1 && outs.size() <= 1,
                     qPrintable(QString("%1: %2 / %3").arg(page, ins.join(','), outs.join(','))));
            // The state stays unset because `recordsOf` reads times only. For the staff board it
            // is filled in further down.
            said[page] = {shown(ins), shown(outs), std::nullopt};
            // Working on a stage since her clock-in or her return from the break, only while
            // she works.
            since.removeDuplicates();
            // Hours written as "HH:mm" have a fixed width, so comparing text compares time. At
            // 15:00 she has been back since 13:00; at 10:15 the expected start is still her
            // clock-in.
            const QString back = at >= "13:00" ? QStringLiteral("13:00") : in;
            // Showing no start at all is accepted in any state. A shown one needs two things: that
            // she is working, and that the single distinct value is the expected one. During the
            // break and after the clock-out any start is a contradiction.
            QVERIFY2(since.isEmpty() || (state == "working" && since == QStringList{back}),
                     qPrintable(QString("%1: since %2").arg(page, since.join(','))));
        }
        // This state value is set for the one board request that follows and taken out right after
        // it, so the pages asked later in this row are answered without it.
        m_server->state().insert("tv_boards/fixture", "operations");
        {
            QStringList ins;
            QStringList outs;
            recordsOf(get("tv_board_page.php?key=operations"), ins, outs);
            ins.removeDuplicates();
            outs.removeDuplicates();
            QVERIFY2(ins.size() <= 1 && outs.size() <= 1, qPrintable(ins.join(',')));
            said["operations TV"] = {shown(ins), shown(outs), std::nullopt};
        }
        m_server->state().remove("tv_boards/fixture");

        // The staff board lists her as working, on the break or gone.
        const QJsonObject staff =
            get("tv_people_v2_page.php?key=tv_staff_v2").value("payload").toObject();
        // This stands if none of the three lists holds her name, so absence from the board is read
        // as not having come yet.
        QString listed = "before";
        const std::pair<const char *, const char *> lists[] = {
            {"working", "working"}, {"interval", "break"}, {"left", "done"}};
        // The lists are read in the order working, break, gone, and a later hit replaces an
        // earlier one.
        for (const auto &[list, meaning] : lists) {
            for (const QJsonValue &person : staff.value(list).toArray()) {
                if (person.toObject().value("name").toString() == kName)
                    listed = meaning;
            }
        }
        // Writes into the entry the loop over the pages made, so the board's times and its state
        // are compared together under one name.
        said["staff board"].state = listed;

        // The operations board's attendance lists her in the company while she works or takes
        // her break and among those who left after her clock-out; its key figure counts it.
        const QJsonObject ops = get("operations_v2_page.php?").value("payload").toObject();
        const QJsonObject people = ops.value("people").toObject();
        // Being on neither list again means she has not come. `departed` is read after `present`
        // and would win if she were on both.
        QString onList = "before";
        const std::pair<const char *, const char *> attendance[] = {{"present", "in"},
                                                                    {"departed", "done"}};
        for (const auto &[list, meaning] : attendance) {
            for (const QJsonValue &person : people.value(list).toArray()) {
                if (person.toObject().value("name").toString() == kName)
                    onList = meaning;
            }
        }
        // The factory board names her at work on a stage only while she works.
        bool atAStage = false;
        for (const QJsonValue &card :
             get("factory_board_page.php?").value("payload").toObject().value("cards").toArray()) {
            for (const QJsonValue &stage : card.toObject().value("stages").toArray()) {
                // Once found, she stays found: the old value is kept by the "or", so later stages
                // without her do not undo it.
                for (const QJsonValue &person : stage.toObject().value("active_people").toArray())
                    atAStage = atAStage || person.toObject().value("name").toString() == kName;
            }
        }
        // The comparison works in both directions. It fails when she is missing from the stages
        // while working, and just as much when she is still named there at 12:30 or 18:35.
        QVERIFY2(atAStage == (state == "working"), "factory board: at a stage");
        // The board's attendance knows only "in the company", so working and break are folded into
        // one value before the comparison: 12:30 and 15:00 both expect "in".
        const QString expected = state == "working" || state == "break" ? "in" : state;
        QVERIFY2(onList == expected, qPrintable("operations board's attendance: " + onList));
        // The key figure is sent as text, so the length of the list is turned into text as well.
        // This counts the whole staff present, not just her.
        QCOMPARE(memberWhere(ops.value("kpis").toArray(), "key", "people", "value").toString(),
                 QString::number(people.value("present").toArray().size()));

        // Every page that shows a part of her day shows the same.
        for (auto it = said.begin(); it != said.end(); ++it) {
            // Unset parts are skipped in these three checks. The page's name goes into the
            // message, because the line alone would not tell which page disagrees.
            if (it->state)
                QVERIFY2(*it->state == state, qPrintable(it.key() + ": " + *it->state));
            if (it->in)
                QVERIFY2(*it->in == in, qPrintable(it.key() + ": in " + *it->in));
            if (it->out)
                QVERIFY2(*it->out == out, qPrintable(it.key() + ": out " + *it->out));
        }
        // Each part is shown somewhere.
        const auto anyShows = [&said](auto member) {
            // Takes a pointer to a member of `Clock`, so one function serves the three parts. It
            // asks whether the part was set, not what it says.
            return std::any_of(said.begin(), said.end(),
                               [member](const Clock &clock) { return bool(clock.*member); });
        };
        // Without this the loop above could pass with nothing to compare, for example if the pages
        // renamed their clock keys and no time were found any more.
        QVERIFY(anyShows(&Clock::in) && anyShows(&Clock::out) && anyShows(&Clock::state));
    }

    // The figures depend on how far the month has come, so the pages are compared at the start of
    // a month and in its middle.
    void twoPagesShowingOneFigureShowTheSame_data() { sample_company_test::atThreeMoments(); }

    /// Each row names one figure as two pages show it; the two must be equal. Where a figure
    /// is a total of a list on a page, the list's sum is one of the two.
    void twoPagesShowingOneFigureShowTheSame()
    {
        using namespace sample_company_test;
        QFETCH(QString, at);
        m_server->setFixedNow(QDateTime::fromString(at, Qt::ISODate));
        // A time parsed with an offset keeps it, so `date()` gives the date in Japan. The third
        // moment yields 1 March although it is 28 February in UTC.
        const QDate today = QDateTime::fromString(at, Qt::ISODate).date();
        // Stepping by months crosses the year: 1 January 2027 gives "2026-12" and 1 March 2027
        // gives "2027-02".
        const QString previous = today.addMonths(-1).toString("yyyy-MM");

        // The ledger is asked once and read by several helpers through a reference, so its figures
        // and its rows come from one and the same answer.
        const QJsonObject ledger = get("receivables_page.php?");
        const QJsonArray kpis = ledger.value("kpis").toArray();
        // Reads a key figure by its key, never by its position. A missing key gives 0.
        const auto kpi = [&kpis](const char *key) {
            return yenOf(memberWhere(kpis, "key", key, "value"));
        };
        // The ledger's open balances of one kind and status, as its rows list them.
        const auto listed = [&ledger](const char *kind, const char *group) {
            double sum = 0;
            for (const QJsonValue &row : ledger.value("rows").toArray()) {
                const QJsonObject o = row.toObject();
                // Both the kind and the status must fit: receivables and payables share one list
                // of rows, and only the overdue part is wanted in the pairs below.
                if (o.value("kind").toString() != kind || o.value("status_group") != group)
                    continue;
                const QJsonValue balance = o.value("balance");
                sum += balance.isString() ? balance.toString().toDouble() : balance.toDouble();
            }
            // Rounded once, after adding, so small fractions in several rows do not each move the
            // total.
            return qRound64(sum);
        };
        const QJsonObject overview = get("finance.php?");
        // The overview groups payables in buckets such as `overdue` and `next_7`, each an object
        // with its own `amount`. A bucket that is missing gives 0.
        const auto amount = [&overview](const char *bucket) {
            return qRound64(overview.value(bucket).toObject().value("amount").toDouble());
        };

        const auto salesDashboard = [this] {
            return yenOf(memberWhere(get("sales_dashboard_page.php?").value("kpis").toArray(),
                                     "key", "actual_revenue", "value"));
        };
        // The month goes in as "yyyy-MM", so the same helper reads this month and the one before
        // it.
        const auto monthlyFinance = [this](const QString &month) {
            return get("dadi_dashboards.php?report=finance&month=" + month)
                .value("data")
                .toObject()
                .value("kpis")
                .toObject()
                .value("sales")
                .toInteger();
        };
        // This page takes the year and a month of two digits apart from each other: January 2027
        // is asked as "year=2027&month=01".
        const auto reportsPanel = [this](QDate month) {
            const QJsonObject panel = get(QString("reports_panel_page.php?year=%1&month=%2")
                                              .arg(month.year())
                                              .arg(month.month(), 2, 10, QChar('0')));
            // The card has no key to go by and is found by its title, which is "Revenue" because
            // `get` asks for English.
            return yenOf(memberWhere(panel.value("cards").toArray(), "title", "Revenue", "value"));
        };
        const QJsonObject revenue = get(QString("sales_revenue_page.php?year=%1&month=%2")
                                            .arg(today.year())
                                            .arg(today.month()));
        // The report is asked without a month, so what it covers is the server's own choice. Its
        // last day is then held against the automation board's today.
        const QJsonObject ai = get("dadi_dashboards.php?report=ai");
        const QJsonObject aiTotals = ai.value("totals").toObject();
        const QJsonArray aiDays = ai.value("daily").toArray();
        const QJsonObject dx = get("dx_v2_page.php?parte=snapshot").value("kpis").toObject();
        // Adds one numeric member over a list. Text values would count as 0 here, so it fits only
        // lists that send real numbers, like the AI report's days and people.
        const auto sumOf = [](const QJsonArray &list, const char *key) {
            double sum = 0;
            for (const QJsonValue &item : list)
                sum += item.toObject().value(key).toDouble();
            return qRound64(sum);
        };

        // The figure's name is a plain literal, which lives as long as the program. The later
        // `Counted` holds a `QString` because its names are put together while the test runs.
        struct Pair {
            const char *figure;
            qint64 one;
            qint64 other;
        };
        // Kept in a variable because several pairs and the directors' page are compared with it;
        // the other pages are thus measured against one answer.
        const qint64 salesNow = monthlyFinance(today.toString("yyyy-MM"));
        const QJsonObject financeNow = get("dadi_dashboards.php?report=finance")
                                           .value("data")
                                           .toObject()
                                           .value("kpis")
                                           .toObject();
        // Every open balance of one kind the ledger lists.
        const auto openOf = [&ledger](const char *kind) {
            // Adds up the balances of one kind whatever their status, where `listed` above takes a
            // single status. Overdue balances are open ones too and belong in this sum.
            double sum = 0;
            for (const QJsonValue &row : ledger.value("rows").toArray()) {
                const QJsonObject o = row.toObject();
                const QJsonValue balance = o.value("balance");
                if (o.value("kind").toString() == kind)
                    sum += balance.isString() ? balance.toString().toDouble() : balance.toDouble();
            }
            return qRound64(sum);
        };
        // The pages that the helpers stand for are asked while this table is being built, with the
        // clock already stood. Each row must hold two independent readings; two readings of one
        // member would agree without proving anything.
        const Pair pairs[] = {
            {"receivables overdue: ledger figure / ledger rows", kpi("receivable_overdue"),
             listed("receivable", "overdue")},
            {"payables overdue: ledger figure / finance overview", kpi("payable_overdue"),
             amount("overdue")},
            {"payables overdue: ledger rows / finance overview", listed("payable", "overdue"),
             amount("overdue")},
            {"payables due within 7 days: ledger figure / finance overview",
             kpi("payable_within_7"), amount("next_7")},
            {"month's sales: monthly finance / sales dashboard", salesNow, salesDashboard()},
            {"month's sales: monthly finance / reports panel", salesNow, reportsPanel(today)},
            {"month's sales: monthly finance / sales revenue's actual", salesNow,
             qRound64(revenue.value("actual").toObject().value("sales").toDouble())},
            {"month's sales: monthly finance / sales revenue's figure", salesNow,
             yenOf(memberWhere(revenue.value("kpis").toArray(), "label", "Sales", "value"))},
            {"last month's sales: monthly finance / reports panel", monthlyFinance(previous),
             reportsPanel(today.addMonths(-1))},
            {"receivables open: ledger figure / monthly finance", kpi("receivable_open"),
             financeNow.value("open_receivable").toInteger()},
            {"payables open: ledger rows / monthly finance", openOf("payable"),
             financeNow.value("open_payable").toInteger()},
            {"AI calls today: automation board / AI usage's day",
             dx.value("ai_calls_today").toInteger(),
             qRound64(aiDays.last().toObject().value("calls").toDouble())},
            {"AI tokens today: automation board / AI usage's day",
             dx.value("ai_tokens_today").toInteger(),
             qRound64(aiDays.last().toObject().value("tokens_total").toDouble())},
            {"AI calls this month: AI usage / operations board",
             qRound64(aiTotals.value("calls").toDouble()),
             yenOf(memberWhere(get("operations_v2_page.php?screen_lang=en")
                                   .value("payload")
                                   .toObject()
                                   .value("kpis")
                                   .toArray(),
                               "key", "ai", "value"))},
            {"AI calls this month: AI usage's total / its days",
             qRound64(aiTotals.value("calls").toDouble()), sumOf(aiDays, "calls")},
            {"AI tokens this month: AI usage's total / its people",
             qRound64(aiTotals.value("tokens_total").toDouble()),
             sumOf(ai.value("people").toArray(), "tokens_total")},
            {"AI calls this month: AI usage's total / its people",
             qRound64(aiTotals.value("calls").toDouble()),
             sumOf(ai.value("people").toArray(), "calls")},
        };
        // Differences are collected as text and judged once at the end, so one run tells about all
        // the pages that disagree and not just the first.
        QStringList differ;
        // A count and its parts on one screen: the DX costs' status chips and "All".
        {
            // The costs' status chips split one list of services, so together they must make up
            // its length, which is what the "All" chip stands for. A service with a status that
            // has no chip would leave the sum short.
            const QJsonObject costs = get("dx_finance_page.php?").value("costs").toObject();
            qint64 chips = 0;
            for (const QJsonValue &count : costs.value("status_counts").toObject())
                chips += count.toInteger();
            if (chips != costs.value("services").toArray().size())
                differ << QString("DX costs: status chips %1 against All %2")
                              .arg(chips)
                              .arg(costs.value("services").toArray().size());
        }
        // The sales dashboard's orders are its ranking's and its funnel's closed.
        {
            // Three places tell the number of orders: the key figure, the ranking's people added
            // up, and the funnel's end. The first two come as text and the last as a number, hence
            // the different conversions.
            const QJsonObject dashboard = get("sales_dashboard_page.php?");
            const qint64 orders =
                memberWhere(dashboard.value("kpis").toArray(), "key", "orders", "value")
                    .toString()
                    .toLongLong();
            qint64 ranked = 0;
            for (const QJsonValue &row : dashboard.value("ranking").toArray())
                ranked += row.toObject().value("value").toString().toLongLong();
            const QJsonArray funnel = dashboard.value("funnel").toArray();
            // The closed deals are taken as the funnel's last stage by position, so a stage added
            // behind it would be read in its place.
            const qint64 closed = funnel.last().toObject().value("value").toInteger();
            if (orders != ranked || orders != closed)
                differ << QString("sales dashboard: %1 orders, ranking %2, closed %3")
                              .arg(orders)
                              .arg(ranked)
                              .arg(closed);
        }
        // Counts and their parts on one screen, and figures two pages both show, named one by
        // one (an area, a group, a department).
        struct Counted {
            // The name is built at run time from labels the server sent, so it has to be owned
            // here.
            QString figure;
            qint64 one;
            qint64 other;
        };
        // The blocks below only append pairs; nothing is judged until the loop after them. A count
        // that must not occur at all is entered against 0.
        QList<Counted> counted;
        {
            // The staff board: working is its list and its places; the total is working,
            // break, off and gone.
            const QJsonObject staff =
                get("tv_people_v2_page.php?key=tv_staff_v2").value("payload").toObject();
            // The staff board's figures are read by position: 0 working, 1 to 3 its places, 4
            // break, 5 off, 6 gone, 7 the total. A change of their order on the board has to be
            // followed here.
            const QJsonArray figures = staff.value("kpis").toArray();
            const auto figure = [&figures](int at) {
                return figures.at(at).toObject().value("value").toInteger();
            };
            counted.append({"staff board: working / its list", figure(0),
                            staff.value("working").toArray().size()});
            // Figures 1 to 3 are parts of figure 0. With 12 working, for example, 7 in the office,
            // 3 out and 2 at home add up.
            counted.append({"staff board: working / in the office, out and at home", figure(0),
                            figure(1) + figure(2) + figure(3)});
            counted.append({"staff board: break / its list", figure(4),
                            staff.value("interval").toArray().size()});
            counted.append(
                {"staff board: gone / its list", figure(6), staff.value("left").toArray().size()});
            // The places are left out of this sum because they are already inside the figure for
            // working; adding them would count those people twice.
            counted.append({"staff board: total / working, break, off and gone", figure(7),
                            figure(0) + figure(4) + figure(5) + figure(6)});
        }
        {
            // The floor hub: an area's shortcuts are its sections', a section's its cards.
            for (const QJsonValue &value : get("dadi_page.php?").value("areas").toArray()) {
                // Each area of the hub leads to a page of its own, which is asked for once per
                // area. The hub's number is compared with what that page really holds.
                const QJsonObject area = value.toObject();
                // An area that is marked as a mode or carries no number makes no claim that could
                // be checked.
                if (area.value("mode").toBool() || !area.contains("count"))
                    continue;
                qint64 cards = 0;
                const QJsonObject page =
                    get("dadi_page.php?workspace=" + area.value("id").toString());
                for (const QJsonValue &section : page.value("sections").toArray()) {
                    qint64 inSection = 0;
                    // A card is a record; anything else in a shelf is no card.
                    for (const QJsonValue &shelf : section.toObject().value("shelves").toArray()) {
                        // Only items that are objects are counted, one card each.
                        for (const QJsonValue &item : shelf.toObject().value("items").toArray())
                            inSection += item.isObject() ? 1 : 0;
                    }
                    counted.append({"floor hub: " + section.toObject().value("label").toString() +
                                        "'s shortcuts / its cards",
                                    section.toObject().value("count").toInteger(), inSection});
                    // The section's cards are also added to the area's, so one pass checks both
                    // levels: each section against its shelves and the area against its sections.
                    cards += inSection;
                }
                counted.append({"floor hub: " + area.value("label").toString() +
                                    "'s shortcuts / its sections' cards",
                                area.value("count").toInteger(), cards});
            }
        }
        {
            // The service workload: a day, the week, the month and the year hold each other's
            // pending work, today's open minutes are the chart's day, and the whole company's
            // group is its departments'.
            const QJsonObject payload =
                get("service_workload_page.php?").value("payload").toObject();
            // The payload's own today serves as the key into the chart's days. Taking it from the
            // answer keeps the key in the form the page writes.
            const QString todayKey = payload.value("today").toString();
            // Just the key "today" is used: it adds up the departments' counts for the comparison
            // with the whole company.
            QHash<QString, qint64> departments;
            QJsonObject whole;
            for (const QJsonValue &value : payload.value("groups").toArray()) {
                const QJsonObject group = value.toObject();
                const QJsonObject metrics = group.value("metrics").toObject();
                const QString key = group.value("key").toString();
                // A period or member that is missing reads as 0, so the loop below first checks
                // that both periods are there.
                const auto of = [&metrics](const char *period, const char *what) {
                    return metrics.value(period).toObject().value(what).toInteger();
                };
                // The group "all" is the company itself and is kept aside. Adding it to the
                // departments would double the sum.
                if (key == u"all")
                    whole = metrics;
                else
                    departments["today"] += of("today", "count");
                // The periods are ordered from the inside out, so checking neighbours is enough:
                // if today fits in the week and the week in the month, today fits in the month.
                for (const auto &[inner, outer] :
                     {std::pair{"today", "week"}, std::pair{"week", "month"},
                      std::pair{"month", "year"}, std::pair{"year", "backlog"}}) {
                    if (!metrics.contains(inner) || !metrics.contains(outer))
                        continue;
                    // "At most" is written as an equality, since the list knows nothing else: the
                    // smaller of the two must be the inner one. 3 today within 5 this week gives 3
                    // against 3; 5 within 3 gives 3 against 5 and is reported.
                    counted.append({QString("service workload %1: %2's pending within %3's")
                                        .arg(key, inner, outer),
                                    std::min(of(inner, "count"), of(outer, "count")),
                                    of(inner, "count")});
                }
                // The open minutes of today stand in the metrics and again as one day of the
                // chart, for each group including the whole company.
                counted.append(
                    {"service workload " + key + ": today's open minutes / its chart day",
                     of("today", "minutes"),
                     group.value("days").toObject().value(todayKey).toInteger()});
            }
            // Compared after the loop, when both the company's metrics and the departments' sum
            // are complete, so the order of the groups in the answer does not matter.
            counted.append({"service workload: the company's today / its departments'",
                            whole.value("today").toObject().value("count").toInteger(),
                            departments.value("today")});
        }
        {
            // The projects' board holds every project its total counts.
            for (const char *status : {"open", "all"}) {
                // The total must match the items in one answer, so the board has to hold the whole
                // list and not a first page of it.
                const QJsonObject projects = get(QString("pm_page.php?status=%1").arg(status));
                counted.append({QString("projects (%1): total / on the board").arg(status),
                                projects.value("total").toInteger(),
                                projects.value("items").toArray().size()});
            }
        }
        {
            // The event checklist: only open work is overdue, and the overdue figure counts
            // the rows marked so.
            const QJsonObject production =
                get("events_page.php?id=7").value("production").toObject();
            // Two counts come out of one pass: the rows marked overdue, and those among them that
            // are finished and should not be marked.
            qint64 marked = 0;
            qint64 closedOverdue = 0;
            for (const QJsonValue &value : production.value("rows").toArray()) {
                const QJsonObject row = value.toObject();
                if (!row.value("overdue").toBool())
                    continue;
                ++marked;
                const QString status = row.value("status").toString();
                // Done and cancelled both end the work. Such a row still counts as marked above,
                // because the page's own figure is compared with the marks as they are.
                closedOverdue += status == u"done" || status == u"cancelled" ? 1 : 0;
            }
            counted.append(
                {"event checklist: rows done or cancelled and overdue", closedOverdue, 0});
            counted.append({"event checklist: overdue figure / rows marked overdue",
                            production.value("kpis")
                                .toObject()
                                .value("overdue")
                                .toObject()
                                .value("value")
                                .toString()
                                .toLongLong(),
                            marked});
        }
        {
            // The team map: every entry of a department split into teams is in one (so the
            // groups add up to the department's chip), and nobody is listed twice.
            const QJsonObject team = get("team_location_page.php?").value("payload").toObject();
            // `seen` counts names over both lists, so a person who stands once among the present
            // and once among the stale entries is found as well.
            QHash<QString, int> seen;
            qint64 twice = 0;
            QHash<QString, QSet<QString>> sections;
            QHash<QString, qint64> entries;
            QHash<QString, qint64> unsectioned;
            for (const char *list : {"people", "stale"}) {
                for (const QJsonValue &value : team.value(list).toArray()) {
                    const QJsonObject entry = value.toObject();
                    // The old count is tested before it grows: the first sight finds 0 and adds
                    // nothing, the second finds 1 and adds one. Three entries of one name give 2.
                    twice += seen[entry.value("name").toString()]++ > 0 ? 1 : 0;
                    const QString dept = entry.value("dept").toString();
                    const QString section = entry.value("section").toString();
                    ++entries[dept];
                    // Entries without a team are counted per department and judged only later,
                    // because whether the department has teams at all is known after the last
                    // entry.
                    if (section.isEmpty())
                        ++unsectioned[dept];
                    else
                        sections[dept].insert(section);
                }
            }
            counted.append({"team map: people listed twice", twice, 0});
            // The floor's roster of requests names everyone present.
            qint64 nameless = 0;
            // A name made of blanks counts as no name, hence the trimming.
            for (const QJsonValue &row : get("field_request_page.php?").value("present").toArray())
                nameless += row.toObject().value("name").toString().trimmed().isEmpty() ? 1 : 0;
            counted.append({"floor requests: people present without a name", nameless, 0});
            // Nor is anybody drawn twice: a second device of one person seen online elsewhere
            // is a second pin with their name.
            const qint64 nowMs = team.value("now_ms").toInteger();
            const qint64 onlineS = team.value("online_s").toInteger(600);
            qint64 drawnTwice = 0;
            for (const QJsonValue &value : team.value("people").toArray()) {
                for (const QJsonValue &device : value.toObject().value("devices").toArray()) {
                    const QJsonObject d = device.toObject();
                    const qint64 at = QDateTime::fromString(d.value("at").toString(), Qt::ISODate)
                                          .toMSecsSinceEpoch();
                    // A device adds a second pin when it is not the main one, has a position and
                    // was seen recently enough. The division drops the milliseconds, so with a
                    // limit of 600 a device last seen 600.9 seconds ago still counts as online.
                    drawnTwice += !d.value("main").toBool() && d.contains("lat") &&
                                          (nowMs - at) / 1000 <= onlineS
                                      ? 1
                                      : 0;
                }
            }
            counted.append(
                {"team map: people drawn twice (a second device online)", drawnTwice, 0});
            // Departments without any team do not appear in `sections` and are left alone. Once a
            // department has one team, none of its entries may be without.
            for (auto it = sections.begin(); it != sections.end(); ++it) {
                // The second number is the first less the entries without a team, so they agree
                // only when there are none: 5 entries with one left out give 5 against 4.
                counted.append({"team map: " + it.key() + "'s entries / its teams' members",
                                entries.value(it.key()),
                                entries.value(it.key()) - unsectioned.value(it.key())});
                // A team's name of one character is reported as 1 against 0, so the pair names the
                // team in question.
                for (const QString &section : it.value())
                    counted.append(
                        {"team map: " + it.key() + "'s team named by a letter (" + section + ")",
                         section.size() <= 1 ? 1 : 0, 0});
            }
        }
        {
            // The operations board: its key figures count its overtime and time-task panels.
            const QJsonObject payload =
                get("operations_v2_page.php?screen_lang=en").value("payload").toObject();
            const QJsonArray figures = payload.value("kpis").toArray();
            // The key figure covers people close to the overtime limit and people past it, so both
            // statuses of the panel's rows are counted.
            qint64 nearCap = 0;
            for (const QJsonValue &row :
                 payload.value("zangyo").toObject().value("rows").toArray()) {
                const QString status = row.toObject().value("status").toString();
                nearCap += status == u"near" || status == u"over" ? 1 : 0;
            }
            counted.append({"operations board: near the overtime cap / its overtime panel",
                            memberWhere(figures, "key", "zangyo", "value").toString().toLongLong(),
                            nearCap});
            counted.append(
                {"operations board: people with days to approve / its time-task panel",
                 memberWhere(figures, "key", "time_task", "value").toString().toLongLong(),
                 payload.value("time_task").toObject().value("rows").toArray().size()});
            // Its late tasks are those of its people, and those of its departments.
            const QJsonObject tasks = payload.value("tasks").toObject();
            // The same late tasks are split in two ways, by person and by department. Both splits
            // must add up to one key figure, so a task missing from either is noticed.
            for (const char *panel : {"by_people", "by_department"}) {
                qint64 late = 0;
                for (const QJsonValue &row : tasks.value(panel).toArray())
                    late += row.toObject().value("overdue").toInteger();
                counted.append(
                    {QString("operations board: late tasks / %1's").arg(panel),
                     memberWhere(figures, "key", "tasks", "value").toString().toLongLong(), late});
            }
        }
        {
            // The directors' finance: the month's sales are the sales book's, and its
            // divisions add up to them.
            const QJsonObject director = get("director_finance_page.php?");
            // The month's sales are taken as the first key figure by position. The comparison with
            // the monthly finance below would notice another figure in its place.
            const qint64 directorSales =
                yenOf(director.value("kpis").toArray().at(0).toObject().value("value"));
            counted.append(
                {"month's sales: monthly finance / directors' finance", salesNow, directorSales});
            // The bars carry shown amounts, not numbers, so they go through `yenOf` like the key
            // figure they are compared with.
            qint64 divisions = 0;
            for (const QJsonValue &bar :
                 director.value("revenue").toObject().value("bars").toArray())
                divisions += yenOf(bar.toObject().value("value"));
            counted.append(
                {"directors' finance: month's sales / its divisions", directorSales, divisions});
        }
        {
            // The AI knowledge: the galaxy and the graph show one set of notes and brains, and
            // one count of what was learned today.
            const QJsonObject galaxy = get("ai_screens_page.php?screen=galaxy&call=boot");
            // The graph needs two calls: the one gives its brains and today's count, the other its
            // notes. The galaxy gives all of this in its one answer.
            const QJsonObject graphBoot = get("ai_screens_page.php?screen=graph&call=bootstrap");
            const QJsonObject graph = get("ai_screens_page.php?screen=graph&call=graph");
            counted.append({"AI knowledge: the galaxy's notes / the graph's",
                            galaxy.value("nodes").toArray().size(),
                            graph.value("nodes").toArray().size()});
            counted.append({"AI knowledge: learned today, galaxy / graph",
                            galaxy.value("today").toObject().value("total").toInteger(),
                            graphBoot.value("today").toObject().value("total").toInteger()});
            QStringList galaxyBrains;
            for (const QJsonValue &vault : galaxy.value("vaults").toArray())
                galaxyBrains << vault.toObject().value("key").toString();
            QStringList graphBrains;
            for (const QJsonValue &vault : graphBoot.value("vaults").toArray())
                graphBrains << vault.toObject().value("key").toString();
            // The two lists may stand in a different order, so they are compared as sets: what is
            // left of the galaxy's keys without the graph's must be nothing.
            counted.append({"AI knowledge: brains the galaxy and the graph do not share",
                            QSet<QString>(galaxyBrains.begin(), galaxyBrains.end())
                                .subtract(QSet<QString>(graphBrains.begin(), graphBrains.end()))
                                .size(),
                            0});
        }
        // `std::as_const` keeps the loop from detaching the list, which would copy it for no use.
        for (const Counted &pair : std::as_const(counted)) {
            if (pair.one != pair.other)
                differ
                    << QString("%1: %2 against %3").arg(pair.figure).arg(pair.one).arg(pair.other);
        }
        for (const Pair &pair : pairs) {
            if (pair.one != pair.other)
                differ
                    << QString("%1: %2 against %3").arg(pair.figure).arg(pair.one).arg(pair.other);
        }
        // The one verdict over the pairs and counts gathered above; the message lists the
        // differences one after the other.
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join("; ")));
        // The figures are there to compare: the month has sales, the ledger something overdue.
        QVERIFY(salesNow > 0);
        // Missing members read as 0 on both sides and would agree, so equality alone proves
        // nothing. The sales and the overdue amounts stand for the rest here.
        QVERIFY(kpi("receivable_overdue") > 0 && amount("overdue") > 0);
    }

    // The third moment matters most to this test: only there do Japan and UTC name different
    // months.
    void everyPageSaysTheCompanysToday_data() { sample_company_test::atThreeMoments(); }

    /// Every page that names today or opens on this month names the company's (Japan's) day and
    /// month; none lists a day that has not come.
    void everyPageSaysTheCompanysToday()
    {
        using namespace sample_company_test;
        // Mismatches are again collected in `differ`, each with the text the page gave, and judged
        // together. The few checks after that verdict stop at the first failure.
        QFETCH(QString, at);
        m_server->setFixedNow(QDateTime::fromString(at, Qt::ISODate));
        const QDate today = QDateTime::fromString(at, Qt::ISODate).date();
        // The day and the month are prepared in the two forms the pages write most, "2027-01-20"
        // and "2027-01".
        const QString day = today.toString(Qt::ISODate);
        const QString month = today.toString("yyyy-MM");

        const QJsonObject panel = get("reports_panel_page.php?").value("period").toObject();
        const QJsonObject revenue = get("sales_revenue_page.php?");
        const QJsonObject ai = get("dadi_dashboards.php?report=ai");
        // Two pages give the year and the month apart, and they are joined to the common form. The
        // reports panel sends its month as text of two digits already; the sales revenue sends a
        // number, so January's 1 is padded to "01".
        const std::pair<const char *, QString> said[] = {
            {"ledger's today", get("receivables_page.php?").value("today").toString()},
            {"monthly report's month", get("monthly_report_page.php?").value("month").toString()},
            {"monthly report list's month",
             get("monthly_report_list_page.php?").value("month").toString()},
            {"monthly finance's month", get("dadi_dashboards.php?report=finance")
                                            .value("data")
                                            .toObject()
                                            .value("month")
                                            .toString()},
            {"reports panel's month", QString("%1-%2")
                                          .arg(panel.value("year").toInt())
                                          .arg(panel.value("month").toString())},
            {"sales revenue's month", QString("%1-%2")
                                          .arg(revenue.value("year").toInt())
                                          .arg(revenue.value("month").toInt(), 2, 10, QChar('0'))},
            {"AI usage's month", ai.value("month").toString()},
            {"AI usage's last day", ai.value("range").toObject().value("to").toString()},
        };
        QStringList differ;
        for (const auto &[what, text] : said) {
            // The length tells what a text claims to be: seven characters, as in "2027-01", are a
            // month, and anything else must be the day. A blank text is compared with the day and
            // so is reported.
            if (text != (text.size() == 7 ? month : day))
                differ << QString("%1: %2").arg(what, text);
        }
        // One entry per day up to today: 1 on 1 January, 20 on 20 January and 1 again on 1 March.
        // A day that has not come would make the list too long.
        QCOMPARE(ai.value("daily").toArray().size(), today.day());

        // The boards that name today's date or this month.
        const QString monthTitle = QLocale(QLocale::English).toString(today, "MMMM yyyy");
        // The same state key is given one board, then the other, and is then removed. Each answer
        // must be taken while its own value is set.
        m_server->state().insert("tv_boards/fixture", "flow_cmr");
        const QString flowBoard =
            get("tv_board_page.php?key=flow&screen_lang=en").value("period").toString();
        m_server->state().insert("tv_boards/fixture", "factory_capacity");
        const QString capacity =
            get("tv_board_page.php?key=capacity&screen_lang=en").value("date").toString();
        m_server->state().remove("tv_boards/fixture");
        const std::pair<const char *, QString> boards[] = {
            {"flow board's period", flowBoard},
            {"flow display's period", get("flow_page.php?panel=zvr&screen_lang=en")
                                          .value("data")
                                          .toObject()
                                          .value("period")
                                          .toString()},
            {"capacity board's date", capacity},
            {"hosting report's time",
             get("dadi_dashboards.php?report=host").value("generated_at").toString().left(10)},
        };
        // The long form as a board writes it, "Friday, January 1" for the first moment. The
        // English locale is named explicitly, so the machine's language has no say.
        const QString longDay = QLocale(QLocale::English).toString(today, "dddd, MMMM d");
        for (const auto &[what, text] : boards) {
            // Any of the three forms will do, since the boards differ in whether they name the
            // month or the day. Each form is made from the company's today, so a wrong date
            // matches none of them.
            if (text != monthTitle && text != longDay && text != day)
                differ << QString("%1: %2").arg(what, text);
        }
        // The boards' days lie around today: the sales board's "today" deadline is today, the
        // operations board's days within two months of it.
        QString salesToday;
        // A `std::function` is used because the lambda has to call itself by name. It searches the
        // whole answer, so the board may move the entry without breaking the test.
        const std::function<void(const QJsonValue &)> deadline = [&](const QJsonValue &value) {
            if (value.isArray()) {
                for (const QJsonValue &item : value.toArray())
                    deadline(item);
            } else if (value.isObject()) {
                const QJsonObject o = value.toObject();
                // The deadline wanted is marked by its tone and has its date as text. If several
                // are marked, the last one met is kept.
                if (o.value("tone") == QJsonValue("day") && o.value("date").isString())
                    salesToday = o.value("date").toString();
                for (const QJsonValue &member : o)
                    deadline(member);
            }
        };
        deadline(get("sales_design_page.php?screen_lang=en"));
        // The directors' people panel counts today's staff; the request hub asks for today's
        // overtime.
        const QString people = get("director_people_page.php?").value("subtitle").toString();
        // This page writes its date as day, month and year inside a sentence, so the subtitle is
        // searched for it and not compared as a whole.
        if (!people.contains(today.toString("dd/MM/yyyy")))
            differ << "directors' people panel: " + people;
        for (const QJsonValue &section : get("request_hub_page.php?").value("sections").toArray()) {
            for (const QJsonValue &card : section.toObject().value("cards").toArray()) {
                const QJsonObject o = card.toObject();
                // The card tells the day twice: in its hint for the reader and in the target it
                // opens. Both must be today, or the form would open on another day than the card
                // says.
                if (o.value("key") == QJsonValue("overtime") &&
                    (!o.value("hint").toString().contains(today.toString("yyyy/MM/dd")) ||
                     o.value("go").toObject().value("date").toString() != day))
                    differ << "request hub's overtime: " + o.value("hint").toString();
            }
        }
        // The tasks due today are due on the company's day, those overdue before it.
        for (const QJsonValue &task : get("tasks_page.php?tab=all").value("items").toArray()) {
            const QString bucket = task.toObject().value("bucket").toString();
            // The due text begins with "dd/MM/yyyy"; cutting it to ten characters drops whatever
            // follows, such as an hour.
            const QDate due = QDate::fromString(task.toObject().value("due_at").toString().left(10),
                                                "dd/MM/yyyy");
            // A task due today is not overdue, even late in the evening: overdue starts on the day
            // after. Buckets other than these two are not checked.
            if ((bucket == u"today" && due != today) || (bucket == u"overdue" && due >= today))
                differ << QString("tasks: %1 due %2").arg(bucket, due.toString(Qt::ISODate));
        }
        if (salesToday != day)
            differ << QString("sales board's today: %1").arg(salesToday);
        // The whole answer is searched as text, since its days lie in many places. The compact
        // form has no blanks after the colons, which the pattern below relies on.
        const QString operations =
            QString::fromUtf8(QJsonDocument(get("operations_v2_page.php?screen_lang=en"))
                                  .toJson(QJsonDocument::Compact));
        static const QRegularExpression dayMonth("\"(?:date|created)\":\"(\\d{2})/(\\d{2})");
        for (auto it = dayMonth.globalMatch(operations); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int written = match.captured(2).toInt();
            // The distance in months on a circle of twelve, as the text has no year. December seen
            // from January gives (12 - 1 + 18) % 12 - 6 = -1, so one month and not eleven. Adding
            // 18 keeps the value before the remainder positive.
            const int away = std::abs((written - today.month() + 18) % 12 - 6);
            if (away > 2)
                differ << QString("operations board's day %1/%2")
                              .arg(match.captured(1), match.captured(2));
        }
        // This month's expense receipts were spent by today.
        for (const QJsonValue &value :
             get("financial_receipts_page.php?").value("rows").toArray()) {
            // Receipts of an earlier day are fine; just a day after today is reported, with the
            // text the page gave.
            const QString spent = value.toObject().value("receipt_date").toString();
            if (QDate::fromString(spent, Qt::ISODate) > today)
                differ << QString("expense receipt of %1").arg(spent);
        }
        // The registrations waiting for a decision came in over the last weeks, and the
        // outsourced workers' statements open on last month, the one paid for now.
        for (const QJsonValue &value : get("registrations_page.php?").value("items").toArray()) {
            const QDate came = QDate::fromString(
                value.toObject().value("created_at").toString().left(10), Qt::ISODate);
            // Both ends are checked: nothing from the future, and nothing older than 31 days. A
            // date that cannot be read is reported as well.
            if (!came.isValid() || came > today || came.daysTo(today) > 31)
                differ << QString("registration pending since %1")
                              .arg(value.toObject().value("created_at").toString());
        }
        const QJsonObject statements = get("mfg_payment_page.php?op=list");
        // On 1 January 2027 the statements must open on "2026-12". An empty list is reported too,
        // because a month with no statements would show little of the page.
        if (statements.value("month").toString() != today.addMonths(-1).toString("yyyy-MM") ||
            statements.value("rows").toArray().isEmpty())
            differ << QString("outsourced payments' month: %1 (%2 statements)")
                          .arg(statements.value("month").toString())
                          .arg(statements.value("rows").toArray().size());
        // The directors' finance names this month.
        const QString directorMonth =
            get("director_finance_page.php?").value("subtitle").toString();
        // Only the beginning is compared, because the subtitle goes on after the month.
        if (!directorMonth.startsWith(monthTitle))
            differ << QString("directors' finance's month: %1").arg(directorMonth);
        // The operations board's overtime is this month's up to today, its time-task days
        // past days.
        const QJsonObject opsPayload =
            get("operations_v2_page.php?screen_lang=en").value("payload").toObject();
        const QJsonObject overtime = opsPayload.value("zangyo").toObject();
        if (overtime.value("month_label").toString() != monthTitle)
            differ << QString("operations board's overtime month: %1")
                          .arg(overtime.value("month_label").toString());
        // The board writes days without a year, and around New Year the present year can be the
        // wrong one. On 1 January 2027, "28/12" is four days away in 2026 and 361 days away in
        // 2027, so it is read as 28 December 2026.
        const auto dayOf = [&today](const QString &ddMM) {
            // A "dd/MM" of the year around today: the nearest such day.
            QDate best;
            // The years before and after are enough to find the nearest day. A date that does not
            // exist in one of them, such as 29 February, is skipped there.
            for (int year = today.year() - 1; year <= today.year() + 1; ++year) {
                const QDate day =
                    QDate::fromString(ddMM.left(5) + "/" + QString::number(year), "dd/MM/yyyy");
                if (day.isValid() &&
                    (!best.isValid() || std::abs(day.daysTo(today)) < std::abs(best.daysTo(today))))
                    best = day;
            }
            // Text that is no date returns an invalid date, so callers that need a real day have
            // to check for it or compare something that an invalid date fails.
            return best;
        };
        for (const QJsonValue &value : overtime.value("rows").toArray()) {
            const QJsonObject row = value.toObject();
            for (const QJsonValue &entry : row.value("daily").toArray()) {
                const QDate worked = dayOf(entry.toObject().value("date").toString());
                // Both conditions are needed: a day later in this month is in the right month but
                // has not come, and one of last month has come but belongs to another total. An
                // unreadable day has month 0 and is reported by the second.
                if (worked > today || worked.month() != today.month())
                    differ << QString("operations board's overtime of %1 on %2")
                                  .arg(row.value("name").toString(), worked.toString(Qt::ISODate));
            }
            // Nobody can have worked overtime on more days than the month has had: by 20 January
            // up to 20, on 1 March just one.
            const int days = row.value("days").toInt();
            if (days > today.day())
                differ << QString("operations board: %1 days of overtime by day %2")
                              .arg(days)
                              .arg(today.day());
        }
        for (const QJsonValue &value :
             opsPayload.value("time_task").toObject().value("rows").toArray()) {
            for (const QJsonValue &date : value.toObject().value("dates").toArray()) {
                if (dayOf(date.toString()) > today)
                    differ << QString("operations board's time-task day %1").arg(date.toString());
            }
        }
        // The capacity board's suggested overtime is on a coming day, its data made now.
        m_server->state().insert("tv_boards/fixture", "factory_capacity");
        // The capacity board is asked a second time, now for its decision and its footer. The
        // state value is again removed straight after the request.
        const QJsonObject capacityBoard = get("tv_board_page.php?key=capacity&screen_lang=en");
        m_server->state().remove("tv_boards/fixture");
        // The day is expected at the very end of the text, with the month first.
        static const QRegularExpression monthDay("(\\d{1,2})/(\\d{1,2})$");
        const QRegularExpressionMatch overtimeDay =
            monthDay.match(capacityBoard.value("decision").toObject().value("ot_value").toString());
        // The month and the day change places and are padded to suit `dayOf`: "1/5" is 5 January
        // and becomes "05/01". Without a match the date stays invalid, which the next check
        // reports.
        const QDate suggested =
            overtimeDay.hasMatch()
                ? dayOf(QString("%1/%2")
                            .arg(overtimeDay.captured(2).toInt(), 2, 10, QChar('0'))
                            .arg(overtimeDay.captured(1).toInt(), 2, 10, QChar('0')))
                : QDate();
        // The proposal may be for today at the earliest and seven days ahead at the latest.
        if (!suggested.isValid() || suggested < today || today.daysTo(suggested) > 7)
            differ
                << QString("capacity board's overtime day: %1")
                       .arg(
                           capacityBoard.value("decision").toObject().value("ot_value").toString());
        const QString now = QDateTime::fromString(at, Qt::ISODate).toString("HH:mm");
        const QString updated =
            capacityBoard.value("footer").toObject().value("updated").toString();
        // The footer's text ends with the time, whatever stands before it. The time is taken from
        // the stood moment, so an update stamped by the machine's clock would be noticed.
        if (!updated.endsWith(now))
            differ << QString("capacity board's update: %1").arg(updated);
        // The sales board's clients are next due around today.
        const std::function<void(const QJsonValue &)> nextDue = [&](const QJsonValue &value) {
            if (value.isArray()) {
                for (const QJsonValue &item : value.toArray())
                    nextDue(item);
            } else if (value.isObject()) {
                const QString due = value.toObject().value("next_due").toString();
                if (!due.isEmpty()) {
                    // The text has the month first, "01/15", and is turned round to "15/01" for
                    // `dayOf`. A distance of up to 62 days in either direction is accepted.
                    const QDate day = dayOf(due.mid(3, 2) + "/" + due.left(2));
                    if (!day.isValid() || std::abs(day.daysTo(today)) > 62)
                        differ << QString("sales board's next due %1").arg(due);
                }
                // An incoming material is late before its day and due in as many days as
                // its text says.
                const QJsonObject o = value.toObject();
                const QDate eta = QDate::fromString(o.value("eta").toString(), Qt::ISODate);
                static const QRegularExpression inDays("(\\d+)");
                // The first number in the shown text is taken as the count of days. A text without
                // a number makes no such claim and is not checked.
                const QRegularExpressionMatch days = inDays.match(o.value("eta_text").toString());
                if (eta.isValid() && o.value("eta_tone") == QJsonValue("late") && eta >= today)
                    differ << QString("sales board: material late on %1")
                                  .arg(eta.toString(Qt::ISODate));
                // The words and the date must say the same: a material due on 25 January, asked
                // for on 20 January, has to say 5. The check leaves out late materials, which are
                // held to lie before today above.
                if (eta.isValid() && o.value("eta_tone") != QJsonValue("late") && days.hasMatch() &&
                    today.daysTo(eta) != days.captured(1).toInt())
                    differ << QString("sales board: material due %1 \"%2\"")
                                  .arg(eta.toString(Qt::ISODate), o.value("eta_text").toString());
                for (const QJsonValue &member : o)
                    nextDue(member);
            }
        };
        nextDue(get("sales_design_page.php?screen_lang=en"));
        // The home's overtime to check is the month just closed; the request history, the SaaS
        // area's sign-ups and the statements waiting for her stamp lie before today, the SaaS
        // months end on this one, and the DX finance sums up the month just closed.
        const QString closed = QLocale(QLocale::English).monthName(today.addMonths(-1).month());
        const std::function<void(const QJsonValue &)> overtimeCheck = [&](const QJsonValue &value) {
            if (value.isArray()) {
                for (const QJsonValue &item : value.toArray())
                    overtimeCheck(item);
            } else if (value.isObject()) {
                const QString title = value.toObject().value("title").toString();
                // Only titles of the form "Check ... overtime" are compared, so the home's other
                // tasks may say what they like.
                if (title.contains("overtime") && title.startsWith("Check ") &&
                    title != "Check " + closed + " overtime")
                    differ << "home's task: " + title;
                for (const QJsonValue &member : value.toObject())
                    overtimeCheck(member);
            }
        };
        overtimeCheck(get("dashboard.php?"));
        const QJsonArray history =
            get("attendance_history.php?scope=all&type=overtime").value("items").toArray();
        if (history.isEmpty())
            differ << "no overtime request in the history";
        for (const QJsonValue &value : history) {
            // An overtime request lies at most 92 days back and never ahead. The message gives the
            // request's id and the text as it was sent, since the date itself may be unreadable.
            const QDate filed =
                QDate::fromString(value.toObject().value("date").toString(), Qt::ISODate);
            if (!filed.isValid() || filed > today || filed.daysTo(today) > 92)
                differ << QString("overtime request #%1 of %2")
                              .arg(value.toObject().value("id").toInt())
                              .arg(value.toObject().value("date").toString());
        }
        const QJsonObject overtime3 = get("attendance_request_view.php?kind=overtime&id=3");
        const QString overtime3Text =
            QString::fromUtf8(QJsonDocument(overtime3).toJson(QJsonDocument::Compact));
        // An empty answer is reported along with a page that still names a fixed month, because an
        // empty page would contain no wrong text either.
        if (overtime3.isEmpty() || overtime3Text.contains("2026-03"))
            differ << "overtime request #3's page: " + overtime3Text.left(120);
        const QJsonObject saas = get("saas_area_page.php?").value("overview").toObject();
        const QJsonArray saasMonths = saas.value("series").toObject().value("full").toArray();
        // The series runs from old to new, so its last entry has to be the company's present
        // month.
        if (saasMonths.isEmpty() || saasMonths.last().toString() != month)
            differ << "SaaS area's last month: " + saasMonths.last().toString();
        for (const QJsonValue &value : saas.value("recent").toArray()) {
            const QString when = value.toObject().value("when").toString();
            // Two bounds of different kinds: the upper one compares dates, the lower one compares
            // text, which works because the year comes first.
            if (QDate::fromString(when.left(10), Qt::ISODate) > today || when < "2026")
                differ << "SaaS sign-up of " + when;
        }
        const QString dxPeriod = get("dx_finance_page.php?").value("period").toString();
        if (dxPeriod != QLocale(QLocale::English).toString(today.addMonths(-1), "MMMM yyyy"))
            differ << "DX finance's month: " + dxPeriod;
        // Nor does any of its texts name the month it was written about.
        static const QRegularExpression writtenMonth("\\bNov(?:ember)?\\b");
        const QString dxPage = QString::fromUtf8(
            QJsonDocument(get("dx_finance_page.php?")).toJson(QJsonDocument::Compact));
        // The pattern's word boundaries let it find "Nov" and "November" but no longer word that
        // merely begins so. The message quotes 60 characters, starting up to 40 before the find
        // and never before the text's beginning.
        if (const QRegularExpressionMatch m = writtenMonth.match(dxPage); m.hasMatch())
            differ << "DX finance names " +
                          dxPage.mid(std::max<qsizetype>(0, m.capturedStart() - 40), 60);
        // A statement waiting for her stamp can be dated today or earlier, never ahead.
        for (const QJsonValue &value : get("payments_page.php?").value("inbox").toArray()) {
            const QString dated = value.toObject().value("date").toString();
            if (QDate::fromString(dated, Qt::ISODate) > today)
                differ << "statement to stamp dated " + dated;
        }
        // The stood day leads the message, so a failure tells at once which of the three moments
        // it belongs to.
        QVERIFY2(differ.isEmpty(), qPrintable(day + ": " + differ.join("; ")));

        // The monthly report's choices end at this month and name it.
        const QJsonArray months = get("monthly_report_page.php?").value("months").toArray();
        QVERIFY(!months.isEmpty());
        // The newest month comes first in the choices; reading the first entry therefore checks
        // where the list ends in time.
        QCOMPARE(months.first().toObject().value("value").toString(), month);
        QCOMPARE(months.first().toObject().value("label").toString(),
                 QLocale(QLocale::English).toString(today, "MMMM yyyy"));
        // A month the page showed opens again as itself.
        const QString before = today.addMonths(-1).toString("yyyy-MM");
        // The page is asked for a month other than its default, which shows that the parameter is
        // followed and the present month is not simply repeated.
        QCOMPARE(get("monthly_report_page.php?month=" + before).value("month").toString(), before);
    }

    /// Off the clock she does not drive: the live map's last position of hers is the one of her
    /// clock-out, and it stays there.
    void theLiveMapKeepsHerAtHerClockOut()
    {
        // 18:35 is an hour and a half after her clock-out, long enough for a moving position to
        // have left the place.
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T18:35:00+09:00", Qt::ISODate));
        QJsonObject first;
        // One answer cannot show that a position stands still, so the map is asked twice and the
        // second position is held against the first.
        for (int poll = 0; poll < 2; ++poll) {
            const QJsonArray drivers =
                get("logi_live_map_page.php?action=positions").value("drivers").toArray();
            QJsonObject hers;
            for (const QJsonValue &driver : drivers) {
                if (driver.toObject().value("name").toString() == sample_company_test::kName)
                    hers = driver.toObject();
            }
            // The time is that of the clock-out, 17:02, and not of the request. If she is missing
            // from the map, the empty object gives a blank here and the check fails.
            QCOMPARE(hers.value("recorded_at").toString(), QString("2027-01-01 17:02:00"));
            if (poll == 0)
                first = hers;
            else
                QCOMPARE(hers.value("lat"), first.value("lat"));
        }
        // Nor does the live map TV show her driving for another company after her clock-out.
        const QJsonArray fleet =
            get("live_map_page.php?").value("payload").toObject().value("drivers").toArray();
        // An empty fleet would satisfy the loop below without a single comparison.
        QVERIFY(!fleet.isEmpty());
        for (const QJsonValue &driver : fleet)
            QVERIFY2(driver.toObject().value("name").toString() != sample_company_test::kName,
                     qPrintable(driver.toObject().value("status").toString()));
    }

    /// The TV's punch cards say what fits the company's hour (no "good morning" in the evening),
    /// and never for the demo user, whose day the company's clock keeps.
    void theTvPunchesFitTheHour_data()
    {
        // Each row names the phrases that fit its hour; what counts is that no other phrase
        // appears, not that all of the listed ones do.
        QTest::addColumn<QString>("at");
        QTest::addColumn<QStringList>("phrases");
        QTest::newRow("morning") << "07:40" << QStringList{"ontime", "early"};
        QTest::newRow("noon") << "12:30" << QStringList{"interval_return"};
        QTest::newRow("evening") << "18:54" << QStringList{"out_normal", "out_overtime"};
        QTest::newRow("night") << "22:10" << QStringList{"out_overtime"};
    }

    void theTvPunchesFitTheHour()
    {
        QFETCH(QString, at);
        QFETCH(QStringList, phrases);
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T" + at + ":00+09:00", Qt::ISODate));
        // Shortens the time between two events to 20 ms, so the test does not wait for the
        // screen's usual pace. It is set before the page is asked for.
        m_server->state().insert("tv_overlays/every_ms", 20);
        QVERIFY(!get("tv_overlays.php?screen=sales_design_tv&tv_lang=en").isEmpty());
        // Punch, material and process come in turn: two rounds of punches.
        QVERIFY(kWaitFor(
            [this] { return m_server->state().value("tv_overlays/events").toList().size() >= 4; }));
        // Counted because the list also holds materials and processes. Four events in turn contain
        // the first and the fourth as punches.
        int punches = 0;
        for (const QVariant &entry : m_server->state().value("tv_overlays/events").toList()) {
            const QVariantMap event = entry.toMap();
            if (event.value("_kind").toString() != "punch")
                continue;
            ++punches;
            // The phrase is judged by its key, not by its shown text, so this check does not
            // depend on the language.
            QVERIFY2(phrases.contains(event.value("phrase").toString()),
                     qPrintable(event.value("phrase").toString()));
            QVERIFY(event.value("name").toString() != sample_company_test::kName);
        }
        // Two punches at least, so that the check covers more than the first event.
        QVERIFY(punches >= 2);
    }

    /// A punch's place says its kind in the screen's language; the place's name stays.
    void theTvPunchSaysItsPlaceInTheScreensLanguage()
    {
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T07:40:00+09:00", Qt::ISODate));
        m_server->state().insert("tv_overlays/every_ms", 20);
        QVERIFY(!get("tv_overlays.php?screen=sales_design_tv&tv_lang=en").isEmpty());
        // One event is enough here, because the turn begins with a punch.
        QVERIFY(kWaitFor(
            [this] { return m_server->state().value("tv_overlays/events").toList().size() >= 1; }));
        const std::pair<const char *, const char *> places[] = {
            {"pt", "Fábrica Nagoya"}, {"jp", "名古屋工場"}, {"en", "Nagoya factory"}};
        // The same events are asked for again in each language. `get` keeps the program's language
        // English throughout, so it is the screen's own parameter that changes the place.
        for (const auto &[lang, place] : places) {
            const QJsonArray punches =
                get(QString("tv_overlays.php?screen=sales_design_tv&tv_lang=") + lang +
                    "&punch_after=0")
                    .value("punch")
                    .toObject()
                    .value("events")
                    .toArray();
            // The comparison below runs once per punch, so an answer without any would pass
            // without having compared a place.
            QVERIFY2(!punches.isEmpty(), lang);
            for (const QJsonValue &punch : punches)
                QCOMPARE(punch.toObject().value("location").toString(), QString::fromUtf8(place));
        }
    }

    /// One version: the about page's update check and the downloads offer the program being
    /// built, the one the user runs.
    void everyPageOffersTheInstalledVersion()
    {
        // The version comes from the build itself, so a new release needs no change in this test.
        const QString installed = QString::fromUtf8(brisel::build::kVersion);
        // The update check is public, so the request is made by hand and carries no login, unlike
        // those of `get` and `ask`.
        QNetworkRequest check(QUrl(m_server->origin() + "/api/public/app_update.php?app=brisel"));
        QCOMPARE(QJsonDocument::fromJson(kReplyBody(m_http.get(check))).object().value("version"),
                 QJsonValue(installed));
        const QJsonArray apps = get("downloads_page.php?").value("apps").toArray();
        QVERIFY(!apps.isEmpty());
        for (const QJsonValue &app : apps) {
            // The version stands in the entry's `latest` object. The name decides which entry must
            // offer the program's own version; the others are not compared with it.
            const QJsonObject latest = app.toObject().value("latest").toObject();
            if (app.toObject().value("name").toString() == u"Brisel Desk")
                QCOMPARE(latest.value("version"), QJsonValue(installed));
        }
    }

    /// This month's sales so far are one figure: the sales dashboard's actual revenue and the
    /// monthly finance report's sales, and they grow with the month's working days.
    void thisMonthsSalesAreOneFigure()
    {
        // Starts below any real amount, so the first moment has nothing to exceed but is still
        // checked to be above zero.
        qint64 before = -1;
        // Both moments lie in one month, so the later figure contains the earlier one and must be
        // greater.
        for (const char *at : {"2027-01-01T18:35:00+09:00", "2027-01-20T12:00:00+09:00"}) {
            m_server->setFixedNow(QDateTime::fromString(at, Qt::ISODate));
            const QJsonArray kpis = get("sales_dashboard_page.php?").value("kpis").toArray();
            QString dashboard;
            for (const QJsonValue &kpi : kpis) {
                if (kpi.toObject().value("key").toString() == u"actual_revenue")
                    dashboard = kpi.toObject().value("value").toString();
            }
            // The dashboard shows an amount with its currency mark and separators, while the
            // report sends a number. Leaving just the digits makes them comparable.
            dashboard.remove(QRegularExpression("[^0-9]"));
            const qint64 finance = get("dadi_dashboards.php?report=finance")
                                       .value("data")
                                       .toObject()
                                       .value("kpis")
                                       .toObject()
                                       .value("sales")
                                       .toInteger();
            QVERIFY2(finance > 0, at);
            QCOMPARE(dashboard.toLongLong(), finance);
            // Strictly greater: an equal figure on 20 January would mean that the sales do not
            // follow the working days.
            QVERIFY2(finance > before, at);
            before = finance;
        }
    }

    /// Her punches on the time clock are the company's day from then on: the other pages follow.
    void everyListRowSaysWhatItsDetailSays_data()
    {
        QTest::addColumn<QString>("lang");
        // The labels of a row and of its page are compared as words, so each language is a run of
        // its own; a text translated in one place and forgotten in the other shows up there.
        for (const char *lang : {"en", "jp", "pt"})
            QTest::newRow(lang) << lang;
    }

    // Each list's first rows are opened as the program opens them, and every field the row and
    // the page it opens both show must agree: an id, a code, a step, a person, a date, a count.
    void everyListRowSaysWhatItsDetailSays()
    {
        using namespace sample_company_test;
        QFETCH(QString, lang);
        // The rest of the test relies on this day: the events are compared with a fixed 1 January
        // 2027 further down.
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T18:35:00+09:00", Qt::ISODate));
        QStringList differ;
        // Compares one field of a row with the same field on the page it opens and notes a
        // difference without stopping, so a single run covers the whole list. `where` should name
        // the row and the field, as it is all the message has to place it.
        const auto same = [&differ](const QString &where, const QJsonValue &row,
                                    const QJsonValue &detail) {
            // Numbers and texts are brought to one form first, since a list may send an id as 42
            // and its page as "42". A missing member reads as blank and equals a blank one.
            const auto text = [](const QJsonValue &v) {
                return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
            };
            if (text(row) != text(detail))
                differ << QString("%1: the row says \"%2\", its page \"%3\"")
                              .arg(where, text(row), text(detail));
        };
        // A ticket section's row value by key ("" when the page has none).
        const auto sectionValue = [](const QJsonObject &ticket, const char *key) {
            // The ticket's details lie in sections, each with keyed rows. The key is searched for
            // in all sections, so a field may move from one to another without a change here.
            for (const QJsonValue &section : ticket.value("sections").toArray()) {
                for (const QJsonValue &row : section.toObject().value("rows").toArray()) {
                    if (row.toObject().value("key").toString() == QLatin1String(key))
                        return row.toObject().value("value");
                }
            }
            return QJsonValue(QString());
        };
        // What the work order's page shows below its header: its parts and its case files.
        const auto countOf = [this, &lang](const QString &path, const char *member) {
            // A 404 is the server's way of saying there is nothing, and so it counts as 0; that
            // suits a row which shows no parts or no files. With any other status the length of
            // the named list decides.
            int status = 0;
            const QJsonObject answer = ask(path, &status, lang);
            return status == 404 ? 0 : int(answer.value(member).toArray().size());
        };
        // `ask` wants the whole path under the origin, unlike `get`, which puts this part in by
        // itself.
        const QString api = "/api/mobile/brisel/v1/";

        // The factory list's projects open their work orders.
        const QJsonArray projects =
            ask(api + "factory_list_page.php?status=all", nullptr, lang).value("rows").toArray();
        // The lower limit keeps the loop from passing on an empty or shortened list, since the
        // loop itself would then compare little or nothing.
        QVERIFY(projects.size() >= 10);
        for (const QJsonValue &value : projects) {
            const QJsonObject row = value.toObject();
            const QString id = QString::number(row.value("id").toInteger());
            const QJsonObject ticket =
                ask(api + "tickets.php?id=" + id, nullptr, lang).value("ticket").toObject();
            const QString where = "factory list " + row.value("code").toString();
            same(where + " id", row.value("id"), ticket.value("id"));
            same(where + " code", row.value("code"), ticket.value("code"));
            same(where + " title", row.value("title"), ticket.value("title"));
            // The list nests the label inside a status object, while the page has it as a plain
            // member. What is compared is the word the reader sees, not an internal code.
            same(where + " status", row.value("status").toObject().value("label"),
                 ticket.value("status_label"));
            same(where + " priority", row.value("priority").toObject().value("label"),
                 ticket.value("priority_label"));
            // The list draws a dash where nobody is responsible and the page leaves the value
            // blank. The dash is therefore turned into a blank before the two are compared.
            const QString person = row.value("responsible").toString();
            same(where + " person", person == u"—" ? QString() : person,
                 sectionValue(ticket, "responsible"));
            same(where + " client", row.value("client"), sectionValue(ticket, "client"));
            same(where + " materials", row.value("parts"),
                 countOf(api + "material_piece_detail.php?id=" + id, "pieces"));
            // The number of files is held against two sources, the list of case files here and the
            // page's own count in the line below, so all three must be one number.
            same(where + " files", row.value("media"),
                 countOf(api + "gyoumu_case_files.php?id=" + id, "files"));
            same(where + " file count", row.value("media"), ticket.value("file_count"));
        }

        // The work orders list opens the same pages.
        const QJsonArray cases =
            ask(api + "cases_page.php?scope=all&page=1", nullptr, lang).value("items").toArray();
        // The same minimum as for the factory list, for the same reason: too few rows would prove
        // little.
        QVERIFY(cases.size() >= 10);
        for (const QJsonValue &value : cases) {
            const QJsonObject row = value.toObject();
            const QString id = QString::number(row.value("id").toInteger());
            const QJsonObject answer = ask(api + "tickets.php?id=" + id, nullptr, lang);
            const QJsonObject ticket = answer.value("ticket").toObject();
            const QString where = "work orders " + row.value("case_no").toString();
            same(where + " code", row.value("case_no"), ticket.value("code"));
            same(where + " title", row.value("title"), ticket.value("title"));
            same(where + " status", row.value("state_label"), ticket.value("status_label"));
            same(where + " due", row.value("due"), ticket.value("due_date"));
            // The list has a yes or no and the page has a word, so the row's flag is written as
            // the page's word before the comparison.
            same(where + " late", row.value("overdue").toBool() ? "overdue" : "",
                 ticket.value("due_state"));
            same(where + " person", row.value("responsible"), sectionValue(ticket, "responsible"));
            same(where + " client", row.value("client"), sectionValue(ticket, "client"));
            same(where + " product", row.value("product_no"), sectionValue(ticket, "product_no"));
            // The quantity may be a number or a text on the page; going through a variant gives
            // text in both cases.
            same(where + " quantity", row.value("qty"),
                 sectionValue(ticket, "qty").toVariant().toString());
            // The row tells only whether there is a drawing, not how many files there are, so both
            // sides are reduced to "some" or "none".
            same(where + " files", row.contains("drawing") ? "some" : "none",
                 ticket.value("file_count").toInt() > 0 ? "some" : "none");
            // A feasibility window ends by the work order's own due date.
            const QJsonObject feasibility =
                ask(api + "factory_feasibility.php?ticket_id=" + id, nullptr, lang)
                    .value("data")
                    .toObject();
            const QString asked = feasibility.value("requested_due").toString();
            // Not every work order needs a feasibility answer with a date. Where there is one, it
            // must be the date of the row.
            if (!asked.isEmpty())
                same(where + " feasibility due", row.value("due"), asked);
            const QJsonObject money = feasibility.value("money").toObject();
            for (const char *price : {"suggested_price_partial", "minimum_price_no_loss_partial",
                                      "suggested_price", "minimum_price_no_loss"}) {
                // A price may be left out, but one that is shown has to be above zero; a 0 or a
                // negative value would be no price anybody could ask.
                if (money.contains(price) && money.value(price).toDouble() <= 0)
                    differ << where + " " + price + " is not a price: " +
                                  QString::number(money.value(price).toDouble());
            }
        }

        // The management's events and the office's events are the company's one list.
        const QJsonArray managed =
            ask(api + "events_page.php?status=all", nullptr, lang).value("items").toArray();
        // The office's list lies under another path than the management's, so the common prefix
        // cannot be used for it.
        const QJsonArray office =
            ask("/api/mobile/v1/dadi_events.php?show=all", nullptr, lang).value("items").toArray();
        QStringList managedIds;
        QStringList officeIds;
        for (const QJsonValue &item : managed)
            managedIds << QString::number(item.toObject().value("id").toInt());
        for (const QJsonValue &item : office)
            officeIds << QString::number(item.toObject().value("id").toInt());
        // The two pages may order their events differently. Sorting both as text gives no numeric
        // order, but the same one on both sides, and that is all the comparison needs.
        managedIds.sort();
        officeIds.sort();
        same("the events' ids", managedIds.join(","), officeIds.join(","));
        for (const QJsonValue &value : office) {
            const QJsonObject item = value.toObject();
            const QString id = QString::number(item.value("id").toInt());
            // A function called on the spot finds the management's event with the same id. If
            // there is none, the empty object makes the fields below differ, so a missing event is
            // reported more than once but never overlooked.
            const QJsonObject other = [&] {
                for (const QJsonValue &m : managed) {
                    if (m.toObject().value("id").toInt() == item.value("id").toInt())
                        return m.toObject();
                }
                return QJsonObject();
            }();
            same("event " + id + " title", item.value("title"), other.value("title"));
            // A coming event is confirmed or being planned on both.
            if (!other.value("live").toBool() && item.value("dates").toString() >= "2027-01-02")
                same("event " + id + " status", item.value("status_label"),
                     other.value("status").toObject().value("label"));
            // The owner is compared for each event, while the status is compared just for those
            // still to come, under the condition above.
            same("event " + id + " owner", item.value("owner"), other.value("owner"));
            // The office's page of the event and the management's.
            const QJsonObject record = ask("/api/mobile/v1/dadi_events.php?id=" + id, nullptr, lang)
                                           .value("record")
                                           .toObject();
            // Besides the two lists, the two detail pages are compared with each other on the
            // event's first and last day.
            const QJsonObject event =
                ask(api + "events_page.php?id=" + id, nullptr, lang).value("event").toObject();
            same("event " + id + " start", record.value("start_date"), event.value("start_date"));
            same("event " + id + " end", record.value("end_date"), event.value("end_date"));
            same("event " + id + " page title", other.value("title"), event.value("title"));
        }
        // The month's invoices and the ledger's entries open their own pages.
        for (const QJsonValue &value :
             ask(api + "invoices_page.php", nullptr, lang).value("items").toArray()) {
            const QJsonObject row = value.toObject();
            // The invoice's id is sent as text and goes into the address as it is; in the ledger
            // below the id is a number and has to be converted.
            const QJsonObject page =
                ask(api + "invoices_page.php?id=" + row.value("id").toString(), nullptr, lang);
            const QJsonObject invoice = page.value("invoice").toObject();
            const QString where = "invoice " + row.value("number").toString();
            for (const char *key : {"number", "client", "total", "due_date"}) {
                // A field the row does not show cannot contradict the page, so only the ones
                // present are compared.
                if (row.contains(key))
                    same(where + " " + key, row.value(key), invoice.value(key));
            }
            same(where + " status", row.value("status").toObject().value("label"),
                 invoice.value("status").toObject().value("label"));
        }
        const QJsonArray ledger =
            ask(api + "receivables_page.php", nullptr, lang).value("rows").toArray();
        QVERIFY(!ledger.isEmpty());
        // The first eight entries stand for the list, or fewer if it is shorter. Each one costs a
        // request of its own.
        for (qsizetype i = 0; i < std::min<qsizetype>(ledger.size(), 8); ++i) {
            const QJsonObject row = ledger.at(i).toObject();
            const QString id = QString::number(row.value("id").toInteger());
            // The id is sent together with the entry's kind, since receivables and payables are
            // opened by the same page.
            const QJsonObject page = ask(api + "receivable_detail_page.php?id=" + id +
                                             "&kind=" + row.value("kind").toString(),
                                         nullptr, lang);
            same("ledger entry " + id + " status", row.value("status").toObject().value("label"),
                 page.value("status").toObject().value("label"));
        }

        // "Running" only while it runs, on the company's today.
        const QString today = "2027-01-01";
        for (const QJsonValue &value : managed) {
            const QJsonObject item = value.toObject();
            const QString id = QString::number(item.value("id").toInt());
            const QJsonObject event =
                ask(api + "events_page.php?id=" + id, nullptr, lang).value("event").toObject();
            // The first and the last day both belong to the event: one that ends on 1 January 2027
            // is still running on that day.
            const bool running = event.value("start_date").toString() <= today &&
                                 today <= event.value("end_date").toString();
            same("event " + id + " running", item.value("live").toBool() ? "yes" : "no",
                 running ? "yes" : "no");
        }
        // All differences are put out together, one to a line, since a single cause often shows in
        // several fields.
        if (!differ.isEmpty())
            QFAIL(qPrintable(differ.join("\n")));
    }

    // The new event's form and the mailbox tell the company's time, not the machine's: at a
    // stood moment (the first morning of March in Japan, still February in UTC) the form starts
    // at the company's next hour and the newest mail is from the hour before.
    void theCalendarFormAndTheMailboxTellTheCompanysTime()
    {
        // In UTC this moment is 23:30 on 28 February, so a form or a mailbox on the machine's date
        // would be a day and a month behind.
        const QDateTime at = QDateTime::fromString("2027-03-01T08:30:00+09:00", Qt::ISODate);
        m_server->setFixedNow(at);
        const QJsonObject defaults = get("calendar_page.php?lite=1&view=today")
                                         .value("form")
                                         .toObject()
                                         .value("defaults")
                                         .toObject();
        // The next full hour after 08:30 is 09:00, and the event proposed lasts one hour. Neither
        // text carries an offset, because the form works in the company's local time.
        QCOMPARE(defaults.value("start_at").toString(), QStringLiteral("2027-03-01T09:00"));
        QCOMPARE(defaults.value("end_at").toString(), QStringLiteral("2027-03-01T10:00"));

        // The demo user's mailbox, on the mail service's own host.
        m_server->state().insert("mail/token.clock-check", "ana@velmar.test");
        QNetworkRequest request(
            QUrl(m_server->origin() + "/api/mobile/v1/messages?folder=INBOX&size=5"));
        // The connection goes to the test server, but the header names the mail service's host,
        // and the token is the one entered into the server's state just above. Both are needed to
        // be answered as that mailbox.
        request.setRawHeader("Host", "mail.brisel.test");
        request.setRawHeader("Authorization", "Bearer clock-check");
        int status = 0;
        const QJsonObject box =
            QJsonDocument::fromJson(kReplyBody(m_http.get(request), &status)).object();
        // Checked first, so that a refused login is told apart from an empty mailbox.
        QCOMPARE(status, 200);
        const QJsonArray messages = box.value("messages").toArray();
        QVERIFY(!messages.isEmpty());
        QDateTime newest;
        for (const QJsonValue &message : messages) {
            const QDateTime date =
                QDateTime::fromString(message.toObject().value("date").toString(), Qt::ISODate);
            QVERIFY(date.isValid());
            // An invalid date cannot serve as a start for the maximum, so the first mail's date
            // takes its place. After that the later of the two is kept, whatever the order of the
            // list.
            newest = std::max(newest.isValid() ? newest : date, date);
        }
        // Dates with different offsets are compared as moments. At 08:30 the newest mail may be
        // from 02:30 up to 08:30; one from the future fails just like an old one.
        QVERIFY2(newest <= at && newest >= at.addSecs(-6 * 3600),
                 qPrintable(newest.toString(Qt::ISODate)));
    }

    // The second column is the card's line as a whole: the department, a middle dot and the role,
    // both in the row's language.
    void theRequestViewCardsHerOneRole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("eyebrow");
        QTest::newRow("en") << "en"
                            << "Machining · Production supervisor";
        QTest::newRow("jp") << "jp"
                            << "機械加工 · 製造スーパーバイザー";
        QTest::newRow("pt") << "pt"
                            << "Usinagem · Supervisora de produção";
    }

    // The card of a request of the demo user says her one department and role, as her profile
    // does, and no shift she does not work.
    void theRequestViewCardsHerOneRole()
    {
        QFETCH(QString, lang);
        QFETCH(QString, eyebrow);
        const QString api = "/api/mobile/brisel/v1/";
        // Counts the cards really compared, because the loop passes over the requests of other
        // people.
        int cards = 0;
        for (const QJsonValue &value :
             ask(api + "attendance_history.php", nullptr, lang).value("items").toArray()) {
            const QJsonObject row = value.toObject();
            if (row.value("subject").toString() != sample_company_test::kName)
                continue;
            // A request is opened by its kind and its id together, both taken from the row.
            const QJsonObject card =
                ask(api + "attendance_request_view.php?kind=" + row.value("kind").toString() +
                        "&id=" + QString::number(row.value("id").toInteger()),
                    nullptr, lang)
                    .value("person")
                    .toObject();
            QCOMPARE(card.value("name").toString(), sample_company_test::kName);
            QCOMPARE(card.value("eyebrow").toString(), eyebrow);
            // The chips are where a shift would be shown, so the list has to be empty.
            QCOMPARE(card.value("chips").toArray(), QJsonArray());
            ++cards;
        }
        QVERIFY(cards > 0);
        const QJsonObject profile =
            ask(api + "profile_page.php", nullptr, lang).value("card").toObject();
        // The profile has the department and the role as two fields. Joined with the card's
        // separator they must give the same line, which ties both pages to one source of words.
        QCOMPARE(profile.value("department").toString() + " · " + profile.value("role").toString(),
                 eyebrow);
    }

    // Here the second column belongs to another person than the demo user, which shows that the
    // line follows the request's subject and not the one who is logged in.
    void everyRequestCardsItsPersonsOneRole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("carla");
        QTest::newRow("en") << "en"
                            << "Production · Operator";
        QTest::newRow("jp") << "jp"
                            << "製造 · オペレーター";
        QTest::newRow("pt") << "pt"
                            << "Produção · Operadora";
    }

    // Every person's request card, whoever filed it, says that person's one department and
    // role in the asked language: the same on each of the person's requests, no other person's
    // line or shift, and a person of another department reads another one.
    void everyRequestCardsItsPersonsOneRole()
    {
        QFETCH(QString, lang);
        QFETCH(QString, carla);
        const QString api = "/api/mobile/brisel/v1/";
        // Keeps the line first read for each person, so that later requests of the same person can
        // be held against it.
        QHash<QString, QString> eyebrows;
        QJsonArray rows;
        // `pages` starts at 1 so that the first page is asked at all; each answer then tells the
        // true number. The wide span of dates is meant to take in the whole history.
        for (int page = 1, pages = 1; page <= pages; ++page) {
            const QJsonObject list =
                ask(api + "attendance_history.php?scope=all&from=2000-01-01&to=2100-12-31&page=" +
                        QString::number(page),
                    nullptr, lang);
            pages = list.value("total_pages").toInt();
            for (const QJsonValue &row : list.value("items").toArray())
                rows.append(row);
        }
        for (const QJsonValue &value : rows) {
            const QJsonObject row = value.toObject();
            const QString name = row.value("subject").toString();
            const QJsonObject card =
                ask(api + "attendance_request_view.php?kind=" + row.value("kind").toString() +
                        "&id=" + QString::number(row.value("id").toInteger()),
                    nullptr, lang)
                    .value("person")
                    .toObject();
            // The card must be about the person in the row, before its line is taken as that
            // person's.
            QCOMPARE(card.value("name").toString(), name);
            const QString eyebrow = card.value("eyebrow").toString();
            QVERIFY2(!eyebrow.isEmpty(), qPrintable(name));
            QCOMPARE(card.value("chips").toArray(), QJsonArray());
            // With the line just read as the default, a person's first request is compared with
            // itself and passes. From the second one on, the stored line counts.
            QCOMPARE(eyebrows.value(name, eyebrow), eyebrow);
            eyebrows.insert(name, eyebrow);
        }
        // At least three people are needed for the comparison between people to mean something;
        // the message lists the names found.
        QVERIFY2(eyebrows.size() >= 3, qPrintable(QStringList(eyebrows.keys()).join(", ")));
        QCOMPARE(eyebrows.value("Carla Mendes"), carla);
        QVERIFY(eyebrows.value("Daiki Sato") != carla);
        // A set drops equal lines, so the sizes agree only if no two people share one. With four
        // people and two equal lines it would be 3 against 4.
        QCOMPARE(QSet<QString>(eyebrows.cbegin(), eyebrows.cend()).size(), eyebrows.size());
    }

    // A request's reason and comment are the sample's own texts: told in the asked language on
    // the history's row and on the request's page alike, whoever filed it.
    void everyRequestsReasonIsToldInTheAskedLanguage_data()
    {
        // Portuguese has no row of its own because it is the language the others are compared
        // with.
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("jp") << "jp";
    }
    void everyRequestsReasonIsToldInTheAskedLanguage()
    {
        QFETCH(QString, lang);
        const QString api = "/api/mobile/brisel/v1/";
        // Gathers the history over all its pages in one language. The key joins kind and id, the
        // two values that open a request, so it can be split again into an address below.
        const auto rowsIn = [&](const QString &asked) {
            QHash<QString, QJsonObject> rows;
            for (int page = 1, pages = 1; page <= pages; ++page) {
                const QJsonObject list = ask(api +
                                                 "attendance_history.php?scope=all&from=2000-01-01"
                                                 "&to=2100-12-31&page=" +
                                                 QString::number(page),
                                             nullptr, asked);
                pages = list.value("total_pages").toInt();
                for (const QJsonValue &row : list.value("items").toArray())
                    rows.insert(row.toObject().value("kind").toString() + u':' +
                                    QString::number(row.toObject().value("id").toInteger()),
                                row.toObject());
            }
            return rows;
        };
        // The history is read once in Portuguese and once in the asked language, and the two are
        // then matched by key, so the order of the rows is of no concern.
        const QHash<QString, QJsonObject> written = rowsIn("pt");
        const QHash<QString, QJsonObject> told = rowsIn(lang);
        QCOMPARE(told.size(), written.size());
        QSet<QString> filers;
        for (auto it = told.cbegin(); it != told.cend(); ++it) {
            const QString key = it.key();
            const QString writtenReason = written.value(key).value("reason").toString();
            // This also fails when the key is missing in the Portuguese history, since the lookup
            // then gives an empty object.
            QVERIFY2(!writtenReason.isEmpty(), qPrintable(key));
            // The test cannot judge a translation; it asks that the text is no longer the
            // Portuguese one.
            QVERIFY2(it->value("reason").toString() != writtenReason,
                     qPrintable(key + " " + writtenReason));
            // The part before the colon is the kind and the part after it the id, as `rowsIn`
            // joined them.
            const QString view = api +
                                 "attendance_request_view.php?kind=" + key.section(u':', 0, 0) +
                                 "&id=" + key.section(u':', 1);
            const QJsonObject page = ask(view, nullptr, lang);
            // The row and the page must tell the reason in the same words, not just both in the
            // asked language.
            QCOMPARE(page.value("reason").toString(), it->value("reason").toString());
            const QString writtenComment = ask(view, nullptr, "pt").value("comment").toString();
            // A comment that is missing or just one character long has nothing to translate and
            // may be the same in every language.
            if (writtenComment.size() > 1)
                QVERIFY2(page.value("comment").toString() != writtenComment,
                         qPrintable(key + " " + writtenComment));
            filers.insert(it->value("subject").toString());
        }
        // The names show that requests of several people were covered. The loop alone would also
        // pass with those of one person.
        QVERIFY(filers.contains("Carla Mendes"));
        QVERIFY(filers.contains("Bruno Takahashi"));
    }

    // The requests have to move with the company's clock, so they are asked for at several
    // moments, one of them at a turn of the month in UTC.
    void theApprovalInboxIsDatedAroundTheCompanysToday_data()
    {
        sample_company_test::atThreeMoments();
    }

    // The requests waiting for the demo user's approval, whoever filed them, are dated within
    // a month of the company's today, and work already done (overtime, a clock correction) is
    // never dated after it.
    void theApprovalInboxIsDatedAroundTheCompanysToday()
    {
        QFETCH(QString, at);
        const QDateTime stood = QDateTime::fromString(at, Qt::ISODate);
        m_server->setFixedNow(stood);
        const QDate today = stood.date();
        const QString api = "/api/mobile/brisel/v1/approvals.php";
        int dated = 0;
        // The inbox names its own kinds and each is then asked for by itself, so a new kind is
        // covered without a change here.
        for (const QJsonValue &kindValue : ask(api).value("kinds").toArray()) {
            const QString kind = kindValue.toString();
            for (const QJsonValue &value : ask(api + "?kind=" + kind).value("items").toArray()) {
                const QJsonObject item = value.toObject();
                // The kinds do not share one set of fields. Going through the members by the end
                // of their key catches a single date as well as a first and a last day.
                for (auto it = item.begin(); it != item.end(); ++it) {
                    if (!it.key().endsWith("date"))
                        continue;
                    const QDate day = QDate::fromString(it.value().toString(), Qt::ISODate);
                    const QString where = kind + " " + item.value("person_name").toString() + " " +
                                          it.key() + " " + it.value().toString();
                    // Checked before the distance, because an invalid date gives a distance of 0
                    // and would pass as today.
                    QVERIFY2(day.isValid(), qPrintable(where));
                    QVERIFY2(std::abs(today.daysTo(day)) <= 31, qPrintable(where));
                    // Leave and the like may lie ahead, but overtime and a clock correction are
                    // about work already done; today itself is still allowed.
                    if (kind == u"overtime" || kind == u"correction")
                        QVERIFY2(day <= today, qPrintable(where));
                    ++dated;
                }
            }
        }
        // Shows that dates were really found. Renamed keys would otherwise leave the loops with
        // nothing to check.
        QVERIFY(dated > 0);
    }

    void theDepartmentsListEachPersonOnceAsTheCompanyHasThem_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("role");
        QTest::newRow("en") << "en"
                            << "Machining"
                            << "Production supervisor";
        QTest::newRow("jp") << "jp"
                            << "機械加工"
                            << "製造スーパーバイザー";
        QTest::newRow("pt") << "pt"
                            << "Usinagem"
                            << "Supervisora de produção";
    }

    // The departments page lists each of the company's people once, in that person's one
    // department and with that person's one role in the asked language; the demo user
    // manages no department of another.
    void theDepartmentsListEachPersonOnceAsTheCompanyHasThem()
    {
        QFETCH(QString, lang);
        QFETCH(QString, department);
        QFETCH(QString, role);
        // The page takes the language as a text, the company's functions as a value of their own
        // type; both must stand for the same language.
        const KSampleLang asked = kSampleLangOf(lang);
        QHash<QString, int> listed;
        QString herDepartment;
        QString herRole;
        for (const QJsonValue &rowValue :
             ask("/api/mobile/brisel/v1/departments_page.php", nullptr, lang)
                 .value("rows")
                 .toArray()) {
            const QJsonObject row = rowValue.toObject();
            const QString name = row.value("name").toString();
            for (const QJsonValue &value : row.value("members").toArray()) {
                const QJsonObject member = value.toObject();
                // A name the company's own list does not know has nothing to be compared with and
                // is passed over.
                const KSamplePerson *person = kSamplePersonNamed(member.value("name").toString());
                if (!person)
                    continue;
                // The expected words come from the company's data in this very process and not
                // from a table here, so the page is checked against its source.
                QCOMPARE(name, kSampleDepartmentOf(*person, asked));
                QCOMPARE(member.value("role").toString(), kSampleRoleOf(*person, asked));
                ++listed[member.value("name").toString()];
                // Compared by address, not by name. It works as long as both functions refer to
                // the one stored person and not to a copy.
                if (person == &kSampleDemoPerson()) {
                    herDepartment = name;
                    herRole = member.value("role").toString();
                }
            }
            for (const QJsonValue &value : row.value("managers").toArray()) {
                const KSamplePerson *person =
                    kSamplePersonNamed(value.toObject().value("name").toString());
                // A manager's department is checked like a member's, but the entry does not count
                // towards `listed`: a person may manage a department and be a member of it.
                if (person)
                    QCOMPARE(name, kSampleDepartmentOf(*person, asked));
            }
        }
        // These fixed words complete the check above. If the company's data itself changed, the
        // page would follow it and only this comparison would tell.
        QCOMPARE(herDepartment, department);
        QCOMPARE(herRole, role);
        // Exactly 1, so a person who is missing fails just like one listed twice.
        QCOMPARE(listed.value("Ana Lima"), 1);
        QCOMPARE(listed.value("Carla Mendes"), 1);
    }

    void herAttendanceProfileGivesHerOneRole_data()
    {
        // Uses the other test's rows, so both pages are held to the same words. Columns added
        // there are present here too.
        theDepartmentsListEachPersonOnceAsTheCompanyHasThem_data();
    }

    // Her attendance profile names the role and the department the company gives her.
    void herAttendanceProfileGivesHerOneRole()
    {
        QFETCH(QString, lang);
        QFETCH(QString, department);
        QFETCH(QString, role);
        const QJsonObject profile =
            ask("/api/mobile/brisel/v1/attendance_profile_page.php", nullptr, lang);
        QCOMPARE(profile.value("title").toString(), QString("Ana Lima"));
        // The first chip is read by position and has to be the department.
        QCOMPARE(profile.value("chips").toArray().at(0).toObject().value("label").toString(),
                 department);
        const QJsonArray identity = profile.value("identity").toObject().value("items").toArray();
        // More than two entries must be there before the third is read as the role.
        QVERIFY(identity.size() > 2);
        QCOMPARE(identity.at(2).toObject().value("value").toString(), role);
        const QJsonArray general =
            profile.value("tabs").toObject().value("info").toObject().value("items").toArray();
        // The department is shown a second time, first in the general information, and must be the
        // same word as in the chip.
        QCOMPARE(general.at(0).toObject().value("value").toString(), department);
    }

    // Started at an hour, the server's clock keeps time from there as the client's stood clock
    // does: a page asked later reads the later hour, and the company's day turns at midnight.
    void aClockStartedAtAnHourRunsOn()
    {
        // A steady clock made by hand: the test moves it by changing the number. The function
        // given to the server holds its own share of the number, because the server lives on after
        // this test function has ended.
        const auto steadyMs = std::make_shared<qint64>(7'000);
        const QDateTime start = QDateTime::fromString("2027-01-01T07:00:00+09:00", Qt::ISODate);
        // What counts is the time gone by since the start, not the reading itself: with the clock
        // at 7,000 ms the server still tells 07:00 exactly, as the next check shows.
        m_server->setNowRunningFrom(start, [steadyMs] { return *steadyMs; });
        const QString map = "/api/mobile/brisel/v1/team_location_page.php?screen_lang=en";
        QCOMPARE(ask(map).value("payload").toObject().value("now_ms").toInteger(),
                 start.toMSecsSinceEpoch());
        QCOMPARE(get("dashboard.php?").value("hero").toObject().value("clock_state_label"),
                 QJsonValue("Not clocked in yet"));
        *steadyMs += 90LL * 60 * 1000;
        // 90 minutes further it is 08:30, and the page must tell it to the millisecond, since
        // nothing but the handmade clock moves the time.
        QCOMPARE(ask(map).value("payload").toObject().value("now_ms").toInteger(),
                 start.toMSecsSinceEpoch() + 90LL * 60 * 1000);
        // 08:30 is after the planned clock-in, so the home turns from not clocked in to working
        // without any punch having been sent.
        QCOMPARE(get("dashboard.php?").value("hero").toObject().value("clock_state_label"),
                 QJsonValue("Working since 07:58"));
        // Still the same day at 08:30. The check makes sure the next one sees the day change and
        // not a day that was wrong from the start.
        QCOMPARE(kSampleCompanyToday(*m_server), QDate(2027, 1, 1));
        *steadyMs += 17LL * 3600 * 1000;
        // 17 hours after 08:30 it is 01:30, so the company has passed midnight and is on 2
        // January.
        QCOMPARE(kSampleCompanyToday(*m_server), QDate(2027, 1, 2));
    }

    // The stages are asked for at the turn of the year and two months later, in the evening and in
    // the morning, because the elapsed time depends on both the day and the hour.
    void workOrder42sStagesTellTheirElapsedTime_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("lang");
        QTest::newRow("1 Jan evening, en") << "2027-01-01T18:35:00+09:00"
                                           << "en";
        QTest::newRow("1 Jan evening, jp") << "2027-01-01T18:35:00+09:00"
                                           << "jp";
        QTest::newRow("1 Mar morning, en") << "2027-03-01T08:30:00+09:00"
                                           << "en";
    }

    // Each stage of work order 42 that has begun says the time from its shown start to its
    // shown end, or to the company's now while it runs.
    void workOrder42sStagesTellTheirElapsedTime()
    {
        QFETCH(QString, at);
        QFETCH(QString, lang);
        const QDateTime stood = QDateTime::fromString(at, Qt::ISODate);
        m_server->setFixedNow(stood);
        // The shown texts have no zone, so the company's wall time is labelled UTC and so are
        // they. The differences are then taken between times of one kind, and no daylight saving
        // of the machine can get in.
        const QDateTime now(stood.date(), stood.time(), Qt::UTC);
        // A shown "MM/dd HH:mm" in the year that puts it on or before today.
        const auto shown = [&](const QString &text) {
            QDateTime time = QDateTime::fromString(text, "MM/dd HH:mm");
            if (!time.isValid())
                return QDateTime();
            // The text has no year and the parsed one is of no use, so only its month and day are
            // taken and set into the present year.
            QDate day(now.date().year(), time.date().month(), time.date().day());
            // A stage that has begun cannot lie ahead. On 1 January 2027, "12/28 09:00" would be
            // 28 December 2027 and is moved back to 2026.
            if (day > now.date())
                day = day.addYears(-1);
            return QDateTime(day, time.time(), Qt::UTC);
        };
        // Builds the text the page should show: 5 hours give "5 h", 50 hours give "2 d 2 h". From
        // 24 hours on the days are always told, with the hours left over even if they are 0.
        const auto told = [&](qint64 hours) {
            if (lang == u"jp")
                return hours >= 24 ? QString("%1日%2時間").arg(hours / 24).arg(hours % 24)
                                   : QString("%1時間").arg(hours);
            return hours >= 24 ? QString("%1 d %2 h").arg(hours / 24).arg(hours % 24)
                               : QString("%1 h").arg(hours);
        };
        int timed = 0;
        bool running = false;
        for (const QJsonValue &value : ask("/api/mobile/brisel/v1/tickets.php?id=42", nullptr, lang)
                                           .value("ticket")
                                           .toObject()
                                           .value("stages")
                                           .toObject()
                                           .value("items")
                                           .toArray()) {
            const QJsonObject timeline = value.toObject().value("timeline").toObject();
            const QDateTime start = shown(timeline.value("start").toString());
            if (!start.isValid()) {
                // A stage without a start must not claim a duration either.
                QVERIFY(!timeline.contains("elapsed"));
                continue;
            }
            running = running || timeline.value("running").toBool();
            // A running stage has no end yet and is measured up to the company's now, so its text
            // changes with the clock while that of a finished stage stays.
            const QDateTime end =
                timeline.value("running").toBool() ? now : shown(timeline.value("end").toString());
            // `shown` only brings the day to today or before; a start later in today's hours would
            // still be ahead, and it is caught here.
            QVERIFY(start <= now);
            // Whole hours only: the integer division drops the minutes, so 1 hour 59 minutes is
            // told as 1 hour.
            QCOMPARE(timeline.value("elapsed").toString(), told(start.secsTo(end) / 3600));
            ++timed;
        }
        // At least two stages must have been measured and one must be running, so that both ways
        // of finding the end have been used.
        QVERIFY(timed >= 2);
        QVERIFY(running);
    }

    // The hours are chosen around the sample's events, so that over the rows an event can be
    // ahead, running or past.
    void anEventsStateIsOneOnBothPages_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("lang");
        QTest::newRow("1 Jan evening, en") << "2027-01-01T18:35:00+09:00"
                                           << "en";
        QTest::newRow("1 Jan evening, jp") << "2027-01-01T18:35:00+09:00"
                                           << "jp";
        QTest::newRow("13 Jan, pt") << "2027-01-13T10:00:00+09:00"
                                    << "pt";
        QTest::newRow("1 Mar morning, en") << "2027-03-01T08:30:00+09:00"
                                           << "en";
    }

    // The management's and the office's events pages tell each event's state alike, and the
    // state follows its days: running from its first to its last day, over once its last day
    // is past, never running or over before it begins.
    void anEventsStateIsOneOnBothPages()
    {
        QFETCH(QString, at);
        QFETCH(QString, lang);
        m_server->setFixedNow(QDateTime::fromString(at, Qt::ISODate));
        // Read after the clock has been stood, because the states below are judged against this
        // day.
        const QDate today = kSampleCompanyToday();
        const QHash<QString, QString> running{
            {"en", "Running"}, {"jp", "開催中"}, {"pt", "Em andamento"}};
        // The pages have more than one word for an event that is over, and either is accepted. The
        // words must match the server's labels exactly in each language.
        const QHash<QString, QStringList> over{{"en", {"Ended", "Done"}},
                                               {"jp", {"終了", "完了"}},
                                               {"pt", {"Encerrado", "Concluído"}}};
        // The management's labels by event id; the office's events are then looked up in it.
        QHash<int, QString> management;
        for (const QJsonValue &value :
             ask("/api/mobile/brisel/v1/events_page.php?status=all", nullptr, lang)
                 .value("items")
                 .toArray()) {
            const QJsonObject item = value.toObject();
            management.insert(item.value("id").toInt(),
                              item.value("status").toObject().value("label").toString());
        }
        int told = 0;
        for (const QJsonValue &value : ask("/api/mobile/v1/dadi_events.php?show=all", nullptr, lang)
                                           .value("items")
                                           .toArray()) {
            const QJsonObject item = value.toObject();
            const int id = item.value("id").toInt();
            const QString label = item.value("status_label").toString();
            const QString where = QString::number(id) + " " + label;
            // Checked before the labels, because looking up an unknown id would give a blank and
            // hide that the event is missing altogether.
            QVERIFY2(management.contains(id), qPrintable(where));
            QCOMPARE(label, management.value(id));
            const QJsonObject record =
                ask("/api/mobile/v1/dadi_events.php?id=" + QString::number(id), nullptr, lang)
                    .value("record")
                    .toObject();
            const QDate start =
                QDate::fromString(record.value("start_date").toString(), Qt::ISODate);
            QDate end = QDate::fromString(record.value("end_date").toString(), Qt::ISODate);
            // An event without an end is taken to last one day.
            if (!end.isValid())
                end = start;
            QVERIFY2(start.isValid(), qPrintable(where));
            // Both sides are truth values, so the label is required on the event's days and
            // forbidden on the others. The first and the last day count as running.
            QCOMPARE(label == running.value(lang), start <= today && today <= end);
            // Over begins on the day after the last one. An event that ends today is still
            // running, and the two labels never apply together.
            QCOMPARE(over.value(lang).contains(label), end < today);
            ++told;
        }
        // Each of the office's events was found among the management's, so equal numbers show that
        // neither page has an event the other lacks.
        QCOMPARE(told, int(management.size()));
        QVERIFY(told > 0);
    }

    // A run-sheet task whose time has not come is not ticked done, on the event's page and on
    // its printed run sheet.
    void noRunSheetTaskAheadOfTheClockIsDone_data()
    {
        QTest::addColumn<QString>("at");
        QTest::newRow("1 Jan evening") << "2027-01-01T18:35:00+09:00";
        QTest::newRow("13 Jan, before the demonstration") << "2027-01-13T10:00:00+09:00";
        QTest::newRow("1 Mar morning") << "2027-03-01T08:30:00+09:00";
    }
    void noRunSheetTaskAheadOfTheClockIsDone()
    {
        QFETCH(QString, at);
        const QDateTime stood = QDateTime::fromString(at, Qt::ISODate);
        m_server->setFixedNow(stood);
        // Written in the same form as a row's time, down to the minute, so the two can be compared
        // as text.
        const QString now = stood.toString("yyyy-MM-ddTHH:mm");
        // Two counters, because the rows checked are only the done ones: `rows` shows that there
        // were run sheets at all, `done` that the rule had something to apply to.
        int rows = 0;
        int done = 0;
        for (const QJsonValue &value :
             ask("/api/mobile/v1/dadi_events.php?show=all").value("items").toArray()) {
            const QString id = QString::number(value.toObject().value("id").toInt());
            const QJsonObject record =
                ask("/api/mobile/v1/dadi_events.php?id=" + id).value("record").toObject();
            for (const QJsonValue &rowValue :
                 record.value("document").toObject().value("rows").toArray()) {
                const QJsonObject row = rowValue.toObject();
                const QString when = row.value("when").toString();
                ++rows;
                // Rows in any other status are of no interest here; being late is no
                // contradiction, but being done too early is.
                if (row.value("status").toString() != u"done")
                    continue;
                ++done;
                // A row without a time can be done at any moment. One planned for this very minute
                // may be done as well.
                QVERIFY2(when.isEmpty() || when <= now,
                         qPrintable(id + " " + row.value("id").toString() + " " + when));
            }
        }
        QVERIFY(rows > 0);
        // If no row were ever done, the rule would hold without having been tried.
        QVERIFY(done > 0);
    }

    // The counters change with the day, so they are counted again at each of the moments.
    void everyChecklistIsCountedFromItsRowsOnTheCompanysDay_data()
    {
        sample_company_test::atThreeMoments();
    }

    // An event's checklist says what its rows say on the company's day: a row is done only
    // once its day has come, overdue exactly while it is open after its day, and every figure
    // shown beside the rows (the production's counters, the office list's done/total and late)
    // is counted from them.
    void everyChecklistIsCountedFromItsRowsOnTheCompanysDay()
    {
        QFETCH(QString, at);
        const QDateTime stood = QDateTime::fromString(at, Qt::ISODate);
        m_server->setFixedNow(stood);
        // The checklist is judged by the day and the run sheet by the minute, so both forms of the
        // stood moment are needed.
        const QString today = stood.date().toString(Qt::ISODate);
        const QString now = stood.toString("yyyy-MM-ddTHH:mm");
        int checklists = 0;
        for (const QJsonValue &value :
             ask("/api/mobile/brisel/v1/events_page.php?status=all").value("items").toArray()) {
            const QString id = QString::number(value.toObject().value("id").toInt());
            const QJsonObject production = ask("/api/mobile/brisel/v1/events_page.php?id=" + id)
                                               .value("production")
                                               .toObject();
            const QJsonArray rows = production.value("rows").toArray();
            // Events without a checklist show no counters to check; `checklists` makes sure that
            // not all of them were passed over.
            if (rows.isEmpty())
                continue;
            ++checklists;
            int open = 0;
            int overdue = 0;
            for (const QJsonValue &rowValue : rows) {
                const QJsonObject row = rowValue.toObject();
                const QString where = id + " " + row.value("id").toString();
                const QString day = row.value("when").toString().left(10);
                const QString status = row.value("status").toString();
                // Open is whatever is neither done nor cancelled, so a status added later counts
                // as open here.
                const bool isOpen = status != u"done" && status != u"cancelled";
                if (status == u"done")
                    QVERIFY2(day.isEmpty() || day <= today, qPrintable(where + " done " + day));
                // An equality, so a missing mark is noticed as much as a wrong one. A row due
                // today is not yet overdue, one of yesterday is, and a row without a day never is.
                QCOMPARE(row.value("overdue").toBool(), isOpen && !day.isEmpty() && day < today);
                open += isOpen ? 1 : 0;
                // Counted from the page's own marks, which the line above has just confirmed, and
                // then compared with the counter beside them.
                overdue += row.value("overdue").toBool() ? 1 : 0;
            }
            const QJsonObject kpis = production.value("kpis").toObject();
            const auto kpi = [&kpis](const char *key) {
                return kpis.value(key).toObject().value("value").toString();
            };
            // The counters are sent as text, so the counted numbers are turned into text too.
            QCOMPARE(kpi("overdue"), QString::number(overdue));
            QCOMPARE(kpi("pending_items"), QString::number(open));
        }
        QVERIFY(checklists > 0);

        int runSheets = 0;
        for (const QJsonValue &value :
             ask("/api/mobile/v1/dadi_events.php?show=all").value("items").toArray()) {
            const QJsonObject item = value.toObject();
            const QString id = QString::number(item.value("id").toInt());
            const QJsonArray rows = ask("/api/mobile/v1/dadi_events.php?id=" + id)
                                        .value("record")
                                        .toObject()
                                        .value("document")
                                        .toObject()
                                        .value("rows")
                                        .toArray();
            if (rows.isEmpty())
                continue;
            ++runSheets;
            int done = 0;
            int total = 0;
            int late = 0;
            for (const QJsonValue &rowValue : rows) {
                const QJsonObject row = rowValue.toObject();
                const QString status = row.value("status").toString();
                const QString when = row.value("when").toString();
                // Cancelled rows leave the count altogether: of 10 rows with 1 cancelled and 4
                // done, the list must say 4 of 9.
                if (status == u"cancelled")
                    continue;
                ++total;
                done += status == u"done" ? 1 : 0;
                // A run sheet is about hours, so a row is late as soon as its minute has passed,
                // even on the same day: one for 18:00 is late at 18:35.
                late += status != u"done" && !when.isEmpty() && when < now ? 1 : 0;
            }
            const QJsonObject metrics = item.value("metrics").toObject();
            QCOMPARE(metrics.value("done").toInt(), done);
            QCOMPARE(metrics.value("total").toInt(), total);
            // The list tells the open rows whose time is past in two figures, and only their sum
            // can be compared with what is counted here.
            QCOMPARE(metrics.value("late").toInt() + metrics.value("overdue").toInt(), late);
        }
        QVERIFY(runSheets > 0);
    }

    // The tasks an event's page lists are titled as the tasks' own pages title them, in the
    // asked language.
    void anEventsTasksAreTitledAsTheirPages_data()
    {
        // Portuguese is included here, since the last check of the test needs both cases: the
        // written title and a translated one.
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("jp") << "jp";
        QTest::newRow("pt") << "pt";
    }
    void anEventsTasksAreTitledAsTheirPages()
    {
        QFETCH(QString, lang);
        int tasks = 0;
        for (const QJsonValue &value :
             ask("/api/mobile/brisel/v1/events_page.php?status=all", nullptr, lang)
                 .value("items")
                 .toArray()) {
            const QString id = QString::number(value.toObject().value("id").toInt());
            for (const QJsonValue &task :
                 ask("/api/mobile/brisel/v1/events_page.php?id=" + id, nullptr, lang)
                     .value("tasks")
                     .toArray()) {
                // The event's page gives the task's id, which opens the task's own page; the two
                // titles are then compared in one language.
                const QString taskId = QString::number(task.toObject().value("id").toInt());
                const QJsonObject page =
                    ask("/api/mobile/brisel/v1/task_view.php?id=" + taskId, nullptr, lang)
                        .value("task")
                        .toObject();
                // Asked first, because two blank titles would be equal.
                QVERIFY(!page.value("title").toString().isEmpty());
                QCOMPARE(task.toObject().value("title").toString(), page.value("title").toString());
                // Written in Portuguese, told in the asked language.
                const QString written =
                    ask("/api/mobile/brisel/v1/task_view.php?id=" + taskId, nullptr, "pt")
                        .value("task")
                        .toObject()
                        .value("title")
                        .toString();
                // True on both sides for Portuguese, false on both for the others: a title left
                // untranslated fails, and so does one that is altered in the language it was
                // written in.
                QCOMPARE(page.value("title").toString() == written, lang == u"pt");
                ++tasks;
            }
        }
        QVERIFY(tasks > 0);
    }

    void aPunchMovesEveryPage()
    {
        using namespace sample_company_test;
        // 06:40 lies before the planned clock-in, so the punch that follows can be told apart from
        // the plan by its time.
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T06:40:00+09:00", Qt::ISODate));
        // Built by hand, because `get` and `ask` only read, and this request has to send
        // something.
        QNetworkRequest request(QUrl(m_server->origin() + "/api/mobile/brisel/v1/attendance.php"));
        request.setRawHeader("Authorization", QByteArray("Bearer ") + kSampleDemoToken);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The punch carries no time; it is the company's clock that decides when it was made,
        // which is why the clock is stood first.
        const QJsonObject answer =
            QJsonDocument::fromJson(kReplyBody(m_http.post(request, R"({"action":"in"})")))
                .object();
        QVERIFY(answer.value("ok").toBool());
        // Only the clock moves on; the server stays the same and keeps the punch. 09:00 is past
        // the planned 07:58, so the plan would show by now if it still counted.
        m_server->setFixedNow(QDateTime::fromString("2027-01-01T09:00:00+09:00", Qt::ISODate));
        QCOMPARE(get("dashboard.php?").value("hero").toObject().value("clock_state_label"),
                 QJsonValue("Working since 06:40"));
        QStringList ins;
        QStringList outs;
        recordsOf(get("daily_report_page.php?"), ins, outs);
        // The list is compared as it was gathered, without removing repeats, so the report must
        // show exactly one clock-in of hers.
        QCOMPARE(ins, QStringList{"06:40"});
        // Before that punch the planned day never counted: no clock-in at 07:58.
        const QJsonObject panel = get("clock.php?").value("panel").toObject();
        // The time clock itself must keep the real punch too, not just the pages that follow it.
        QCOMPARE(panel.value("in_time").toString(), QString("06:40"));
    }
};

// Makes the program's `main`, which runs the slots above. The class is declared in this source
// file and not in a header, so its moc output has to be included at the end.
QTEST_MAIN(TestSampleCompany)
#include "tst_sample_company.moc"
