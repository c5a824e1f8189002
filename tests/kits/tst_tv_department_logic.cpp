// The department board's rules: page period, rotation, the Japan clock and dates, due states,
// countdowns, row dates and rows per page.
#include "../support/test_support.h"

#include "kits/tv_boards/department_logic.h"

#include <QTest>

namespace tvd = tvb::department;

namespace {

// Keeps the order of the pairs, which the rotation tests rely on. Fields other than key and count
// stay at their defaults.
QList<tvb::Department> departments(const QList<std::pair<const char *, int>> &counts)
{
    QList<tvb::Department> out;
    for (const auto &[key, count] : counts) {
        tvb::Department department;
        department.key = QString::fromLatin1(key);
        department.count = count;
        out.append(department);
    }
    return out;
}

// Reads the fields as UTC and then takes off nine hours, so 10:00 in Japan becomes 01:00 UTC
// whatever zone the machine is in. The fixed offset is enough because Japan has no daylight saving
// time.
qint64 at(int y, int m, int d, int h, int min, int s)
{
    // A Japan wall-clock time as epoch milliseconds.
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC).toMSecsSinceEpoch() -
           9LL * 3600 * 1000;
}

} // namespace

class TstTvDepartmentLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without a usable number the period is 12000 ms. Numbers are held between 4000 and 120000, so
    // 1000 becomes 4000. A fraction is cut off, not rounded (7500.9 gives 7500), and a number
    // written as text counts as missing.
    void pagePeriod_data()
    {
        QTest::addColumn<QByteArray>("board");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("missing") << QByteArray("{}") << 12000LL;
        QTest::newRow("below") << QByteArray("{\"config\":{\"pageMs\":1000}}") << 4000LL;
        QTest::newRow("above") << QByteArray("{\"config\":{\"pageMs\":600000}}") << 120000LL;
        QTest::newRow("fraction") << QByteArray("{\"config\":{\"pageMs\":7500.9}}") << 7500LL;
        QTest::newRow("text") << QByteArray("{\"config\":{\"pageMs\":\"9000\"}}") << 12000LL;
    }
    void pagePeriod()
    {
        QFETCH(QByteArray, board);
        QFETCH(qint64, ms);
        QCOMPARE(tvd::pageMs(kjson::parse(board)->as_object()), ms);
    }

    void rotationSkipsEmptyDepartments()
    {
        const QList<tvb::Department> list = departments({{"A", 0}, {"B", 3}, {"C", 0}, {"D", 2}});
        QString key = tvd::startKey(list);
        QCOMPARE(key, QString("B"));
        QStringList seen;
        // From B, four steps must give D, B, D, B: A and C have a count of 0 and are passed over,
        // and the search wraps at the end of the list.
        for (int i = 0; i < 4; ++i) {
            key = tvd::nextKey(list, key);
            seen << key;
        }
        QCOMPARE(seen, QStringList({"D", "B", "D", "B"}));
        // A key that is gone: the first department shows, the rotation goes on from there.
        QCOMPARE(tvd::current(list, "gone")->key, QString("A"));
        QCOMPARE(tvd::nextKey(list, "gone"), QString("B"));
        // When no department has a count, the start falls back to the first key and the next key
        // is the current one, so the board stays where it is.
        const QList<tvb::Department> idle = departments({{"A", 0}, {"B", 0}});
        QCOMPARE(tvd::startKey(idle), QString("A"));
        QCOMPARE(tvd::nextKey(idle, "A"), QString("A"));
        QVERIFY(!tvd::current({}, "A"));
        QCOMPARE(tvd::startKey({}), QString());
    }

    void clockAndDate()
    {
        // The UTC tag is just a carrier: clockText and dateText print the fields as they stand, so
        // a caller passes a time already moved to Japan.
        const QDateTime evening(QDate(2025, 3, 7), QTime(21, 4, 9), Qt::UTC);
        QCOMPARE(tvd::clockText(evening), QString("21:04:09"));
        QCOMPARE(tvd::clockText(QDateTime(QDate(2025, 3, 7), QTime(9, 4, 9), Qt::UTC)),
                 QString("9:04:09"));
        QCOMPARE(tvd::dateText(evening, "pt"), QString("sex., 07/03/2025"));
        QCOMPARE(tvd::dateText(evening, "jp"), QString("2025/03/07(金)"));
        QCOMPARE(tvd::dateText(evening, "en"), QString("Fri, 03/07/2025"));
    }

    void countdowns_data()
    {
        QTest::addColumn<qint64>("dueIn"); // ms from now; 0: no due time
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("state");
        const qint64 s = 1000;
        // A text shows two neighbouring units picked by size, the second padded to two digits. The
        // states bracket their limits: 3 hours is "day", 53 hours is "soon" and 96 hours is "ok".
        QTest::newRow("2 days 5 hours") << (2 * 86400 + 5 * 3600) * s << "2d 05h left"
                                        << "#a16207"
                                        << "soon";
        QTest::newRow("50 min 4 s") << (50 * 60 + 4) * s << "50m 04s left"
                                    << "#ea580c"
                                    << "day";
        QTest::newRow("4 days") << 4 * 86400 * s << "4d 00h left"
                                << "#15803d"
                                << "ok";
        QTest::newRow("90 s late") << -90 * s << QString::fromUtf8("\u22121m 30s late") << "#dc2626"
                                   << "late";
        QTest::newRow("3 hours") << 3 * 3600 * s << "3h 00m left"
                                 << "#ea580c"
                                 << "day";
        QTest::newRow("no due") << 0LL << "No due"
                                << "#94a3b8"
                                << "none";
    }
    void countdowns()
    {
        QFETCH(qint64, dueIn);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(QString, state);
        const qint64 now = at(2025, 3, 7, 10, 0, 0);
        // A dueIn of 0 becomes a due time of 0, the mark for no due time, so this table cannot
        // express a task due exactly now.
        const qint64 due = dueIn == 0 ? 0 : now + dueIn;
        const QHash<QString, QString> copy{
            {"left", "left"}, {"late", "late"}, {"no_due", "No due"}};
        const tvd::Countdown shown = tvd::countdown(due, now, copy);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.color.name(), colour);
        QCOMPARE(tvd::dueState(due, now), state);
        QCOMPARE(tvd::countdown(0, now, {}).text, QString("—"));
    }

    void rowDates()
    {
        // 00:30 on 7 March in Japan is still 15:30 on 6 March in UTC, so a date taken in UTC would
        // show 03/06 here.
        QCOMPARE(tvd::shortDate(at(2025, 3, 7, 0, 30, 0), "en"), QString("03/07, 12:30 AM"));
        QCOMPARE(tvd::shortDate(at(2025, 3, 7, 12, 0, 0), "en"), QString("03/07, 12:00 PM"));
        QCOMPARE(tvd::shortDate(at(2025, 3, 7, 14, 5, 0), "pt"), QString("07/03, 14:05"));
        QCOMPARE(tvd::shortDate(at(2025, 3, 7, 14, 5, 0), "jp"), QString("03/07 14:05"));
        QCOMPARE(tvd::shortDate(0, "jp"), QString("—"));
    }

    void rowsPerPage()
    {
        // Heights too small for a row, 0 included, still give one row, so a page size is never 0
        // for these inputs.
        QCOMPARE(tvd::rowsPerPage(600), 10);
        QCOMPARE(tvd::rowsPerPage(40), 1);
        QCOMPARE(tvd::rowsPerPage(0), 1);
    }
};

QTEST_MAIN(TstTvDepartmentLogic)
#include "tst_tv_department_logic.moc"
