/*
 * Checks how DeliveryHistoryPage and DeliveryShipment read JSON, using tables of inputs and
 * expected one-line texts. Each _data function fills the rows, and Qt Test runs the test function
 * of the same name once per row. The parsed object is flattened into a single string, by
 * describe() for a page and by a joined list for a shipment, so one comparison covers many members
 * and a failure shows them side by side. A change to either format means changing the expected
 * texts with it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/logistics/model/delivery_history_page.h"

#include <QTest>

using namespace area::logistics;

namespace {

// Writes pairs as value=label, such as 2026-05=Maio; an empty list gives an empty text.
QString joined(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList out;
    for (const auto &[value, label] : pairs)
        out << value + u'=' + label;
    return out.join(u',');
}

/// A delivery report in one line: two words, the period (month/year/label), the applied
/// filters, the choices (months; years; priorities; photos), the key figures, the comparison,
/// the chart point counts and activity, the priority and provider bars, the row count and the
/// web address.
QString describe(const DeliveryHistoryPage &page)
{
    // The first row's "none" text is empty and comes out as the key "none", so an empty text falls
    // back just as a missing one does.
    QStringList parts{page.t(QStringLiteral("title")) + u'/' + page.t(QStringLiteral("none")),
                      page.month + u'/' + page.year + u'/' + page.periodLabel,
                      page.priority + u'/' + page.photo,
                      joined(page.months) + u';' + page.years.join(u',') + u';' +
                          joined(page.priorities) + u';' + joined(page.photos)};
    QStringList list;
    for (const DeliveryHistoryFigure &f : page.kpis)
        list << f.label + u':' + f.value + u':' + f.hint;
    parts << list.join(u',');
    list.clear();
    for (const DeliveryHistoryComparison &c : page.comparison)
        list << c.label + u':' + c.value + u':' + c.previous + u':' + c.previousYear;
    parts << list.join(u',');
    parts << QString::number(page.annualCurrent.size()) + u'/' +
                 QString::number(page.annualPrevious.size()) + u'/' +
                 QString::number(page.throughput.size()) +
                 QChar(page.throughputHasActivity ? u'+' : u'-');
    // Only these two groups are described. value() gives an empty list for a missing one, which
    // leaves an empty part between the bars.
    for (const char *member : {"priority", "provider"}) {
        list.clear();
        // shownCount is the count as sent, while count is the whole number: 4.7 gives 4.7 and 4,
        // "2" gives 2 and 2, "x" gives x and 0, and a missing count gives 0 and 0.
        for (const DeliveryHistoryBar &b : page.distributions.value(QString::fromLatin1(member)))
            list << b.label + u':' + b.shownCount + u':' + QString::number(b.count) + u':' + b.tone;
        parts << list.join(u',');
    }
    parts << QString::number(page.rows.size()) << page.webUrl;
    return parts.join(u" | ");
}

} // namespace

/// The delivery report's page type reads its answers: a full report, an empty one, members of
/// another kind (a broken answer reads as empty or the defaults, it never fails the load) and
/// texts as they come, without a widget.
class TstDeliveryHistoryPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes in entries of the wrong kind: the 3 among the months and the "x" among the rows
        // are dropped, leaving one month and two rows. The numbers 2026 and 12 become texts, and
        // the empty photo filter reads as "all".
        QTest::newRow("a report")
            << QByteArray(R"({"t":{"title":"Entregas","none":""},
                "period":{"month":"2026-05","year":2026,"label":"Maio"},
                "filters":{"priority":"high","photo":""},
                "options":{"months":[{"value":"2026-05","label":"Maio"},3],"years":[2026,"2025"],
                "priority":[{"value":"all","label":"Todas"}],"photo":[]},
                "kpis":[{"label":"Feitas","value":12,"hint":"mes"},{"value":"3"}],
                "compare":[{"label":"Mes","value":"12","previous":"9","previous_year":"7"}],
                "annual":{"current":[{"m":1},{"m":2}],"previous":[{"m":1}]},
                "throughput":[{"d":1}],"throughput_has_activity":true,
                "distributions":{"priority":[{"label":"Alta","count":4.7,"tone":"red"},
                {"label":"Baixa","count":"2"},{"label":"Nada","count":"x"},{"label":"Sem"}],
                "provider":[{"label":"Frota","count":1}]},
                "rows":[{"id":1},{"id":2},"x"],"web_url":"web/report"})")
            << QStringLiteral("Entregas/none | 2026-05/2026/Maio | high/all | 2026-05=Maio;"
                              "2026,2025;all=Todas; | Feitas:12:mes,:3: | Mes:12:9:7 | 2/1/1+ | "
                              "Alta:4.7:4:red,Baixa:2:2:,Nada:x:0:,Sem:0:0: | Frota:1:1: | 2 | "
                              "web/report");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("title/none | // | all/all | ;;; |  |  | 0/0/0- |  |  | 0 | ");
        // Must read exactly like the empty answer above. The text "true" isn't the boolean, so the
        // activity sign stays "-".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"t":["x"],"period":"2026","filters":[1],"options":{"years":{"a":1},
                "months":"x"},"kpis":{"label":"a"},"compare":null,"annual":[1],"throughput":{},
                "throughput_has_activity":"true","distributions":{"priority":{"label":"a"}},
                "rows":"x","web_url":["x"]})")
            << QStringLiteral("title/none | // | all/all | ;;; |  |  | 0/0/0- |  |  | 0 | ");
        // Markup passes through unchanged: the reader neither strips nor escapes it, so a widget
        // showing these texts gets the raw tags.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"t":{"title":"<b>Entregas</b>"},"period":{"label":"<i>Maio</i>"}})")
            << QStringLiteral("<b>Entregas</b>/none | //<i>Maio</i> | all/all | ;;; |  |  | "
                              "0/0/0- |  |  | 0 | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DeliveryHistoryPage::fromJson(answerOf(json))), expected);
    }

    void readsAShipment_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The number 91 becomes text and the print address loses its outer blanks. The date holds
        // a slash of its own, so the expected line has one more than the number of fields
        // suggests.
        QTest::newRow("whole")
            << QByteArray(R"({"shipment_id":91,"code":"ENT-91","recipient":"Ana","title":"Eixos",
                "priority_label":"Alta","priority_tone":"red","client":"Suzuki",
                "delivered_at":"05/03","mode":"Frota","provider":"Própria","route":"R2",
                "distance":"12 km","lead":"2 d","has_photo":true,"print_url":" p.pdf "})")
            << QStringLiteral("91/ENT-91/Ana/Eixos/Alta/red/Suzuki/05/03/Frota/Própria/R2/12 km/"
                              "2 d/P/p.pdf");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("/////////////-/");
        // An array or object in place of a text reads as empty, but the number 7 is kept as "7". A
        // photo needs a real boolean, so "true" gives "-".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"shipment_id":[1],"title":{"a":1},"has_photo":"true",
                "print_url":7})")
            << QStringLiteral("/////////////-/7");
    }
    void readsAShipment()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DeliveryShipment r = DeliveryShipment::fromJson(answerOf(json));
        // The order here must match the expected lines, because the values carry no names: a swap
        // would show only as a text in the wrong place.
        QCOMPARE(QStringList({r.shipmentId, r.code, r.recipient, r.title, r.priorityLabel,
                              r.priorityTone, r.client, r.deliveredAt, r.mode, r.provider, r.route,
                              r.distance, r.lead, QString(r.hasPhoto ? u'P' : u'-'), r.printUrl})
                     .join(u'/'),
                 expected);
    }
};

// Defines main(), so this test builds into an executable of its own.
QTEST_MAIN(TstDeliveryHistoryPage)
#include "tst_delivery_history_page.moc"
