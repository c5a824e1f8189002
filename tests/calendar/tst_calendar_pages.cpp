#include "json_fixture.h"
#include "test_support.h"

#include "screens/calendar/model/driver_shift_calendar_page.h"

#include <QTest>

namespace {

/// The driver shift calendar in one line: title ("~" for none), driver, month, the selector's
/// texts and drivers, and the grid block as sent ("~" for none).
QString describe(const DriverShiftCalendarPage &page)
{
    QStringList drivers;
    for (const auto &[id, label] : page.drivers)
        drivers << id + u'=' + label;
    return QStringList{page.title.value_or(QStringLiteral("~")),
                       page.driver,
                       page.month,
                       page.filterLabel,
                       page.allDrivers,
                       drivers.join(u','),
                       page.calendar ? QString::fromUtf8(kjson::serialize(*page.calendar))
                                     : QStringLiteral("~")}
        .join(u" | ");
}

} // namespace

/// How the calendar pages read their answers, broken ones included.
class TstCalendarPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void driverShiftsReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QByteArray(R"({"title":"Escala","driver":12,"month":"2024-05",
            "filter_label":"Motorista","all_drivers":"Todos",
            "drivers":[{"id":12,"label":"Ana"},{"id":"13","label":"Bo"},"x"],
            "calendar":{"view":"month","days":[]}})")
                               << QStringLiteral(
                                      "Escala | 12 | 2024-05 | Motorista | Todos | 12=Ana,13=Bo | "
                                      "{\"view\":\"month\",\"days\":[]}");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("~ | 0 |  |  |  |  | ~");
        QTest::newRow("a null title and driver") << QByteArray(R"({"title":null,"driver":null})")
                                                 << QStringLiteral(" | 0 |  |  |  |  | ~");
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"drivers":{"a":1},"calendar":[1],"title":5})")
            << QStringLiteral("5 | 0 |  |  |  |  | ~");
    }
    void driverShiftsReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DriverShiftCalendarPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstCalendarPages)
#include "tst_calendar_pages.moc"
