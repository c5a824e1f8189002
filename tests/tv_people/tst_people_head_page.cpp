/*
 * Checks HeadPage::fromJson by flattening the parsed page into eight fields parted by bars and
 * comparing that line with the one expected. Figures given as a list end up in figureList, while
 * figures given as a map fill figureTexts and figureCounts under the same keys. describe prints
 * all three, so a row also shows which of them stayed empty.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/head_page.h"

#include <QTest>

using namespace people_v2;

namespace {

// Serves both the text and the count map. The branch is chosen at compile time because
// QString::number takes no QString.
template <class Value>
QString sortedMap(const QHash<QString, Value> &map)
{
    QStringList out;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if constexpr (std::is_same_v<Value, QString>)
            out << it.key() + u'=' + it.value();
        else
            out << it.key() + u'=' + QString::number(it.value());
    }
    // QHash has no fixed iteration order, so without sorting the same page could give a different
    // line from run to run.
    out.sort();
    return out.join(u'+');
}

/// A head page in one line: clock, data time, notices, figures (list, texts, counts), the value
/// in mark and the card count.
QString describe(const HeadPage &page)
{
    QStringList notices;
    for (const HeadNotice &n : page.notices)
        notices << n.type + u'/' + n.message;
    QStringList figures;
    for (const HeadFigure &f : page.figureList)
        figures << f.label + u'=' + f.value;
    return QStringList{QString::number(page.serverTs),
                       page.updated,
                       notices.join(u'+'),
                       figures.join(u'+'),
                       sortedMap(page.figureTexts),
                       sortedMap(page.figureCounts),
                       page.hasValueIn ? QStringLiteral("in") : QStringLiteral("-"),
                       QString::number(page.cards)}
        .join(u" | ");
}

} // namespace

/// The staff multi-board's shared head reads its payload: a staff page (figures as a list), a
/// page of another board (figures as a map), an empty one, members of another kind (a broken page
/// reads as empty, it never fails the load) and odd values, without a widget.
class TstPeopleHeadPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A figure without a value keeps its label as "Off=", and the bare 3 in the list is
        // dropped.
        QTest::newRow("figures as a list")
            << QByteArray("{\"server_ts\":1700000000,\"updated\":\"19:00\",\"notices\":[{\"type\":"
                          "\"urgent\",\"message\":\"Dock 2\"},{\"message\":\"Paint\"}],\"kpis\":[{"
                          "\"label\":\"Working\",\"value\":6},{\"label\":\"Off\"},3],\"cards\":[{},"
                          "{}]}")
            << QStringLiteral("1700000000 | 19:00 | urgent/Dock 2+/Paint | Working=6+Off= |  |  "
                              "| - | 2");
        // Every figure is read twice, as text and as a whole number: "80%" keeps its text but
        // counts 0, and 1.5 counts 1. A val_in of 0 still sets the mark, since zero is a value.
        QTest::newRow("figures as a map")
            << QByteArray("{\"kpis\":{\"today\":3,\"live\":\"2\",\"coverage\":\"80%\",\"low\":1.5,"
                          "\"val_in\":0}}")
            << QStringLiteral("0 |  |  |  | coverage=80%+live=2+low=1.5+today=3+val_in=0 | "
                              "coverage=0+live=2+low=1+today=3+val_in=0 | in | 0");
        // Null clears the mark, yet the key stays in both maps, with an empty text and the count
        // 0.
        QTest::newRow("a null value in")
            << QByteArray("{\"kpis\":{\"val_in\":null}}")
            << QStringLiteral("0 |  |  |  | val_in= | val_in=0 | - | 0");
        QTest::newRow("empty payload")
            << QByteArray("{}") << QStringLiteral("0 |  |  |  |  |  | - | 0");
        // The JSON breaks off after the key, and the page reads just like the one from an empty
        // payload.
        QTest::newRow("no JSON at all")
            << QByteArray("{\"kpis\":") << QStringLiteral("0 |  |  |  |  |  | - | 0");
        // The card count takes in maps alone, so of 1, "x" and {} one is left.
        QTest::newRow("members of another kind")
            << QByteArray(
                   "{\"server_ts\":\"soon\",\"updated\":[1],\"notices\":{\"type\":\"urgent\"},"
                   "\"kpis\":\"6\",\"cards\":[1,\"x\",{}]}")
            << QStringLiteral("0 |  |  |  |  |  | - | 1");
        // A clock sent as text still reads as a number, and the notice type keeps its capitals.
        // The figure true has the text "true" but counts 0; a list as a figure gives an empty text
        // and 0.
        QTest::newRow("odd values")
            << QByteArray("{\"server_ts\":\"1700000000\",\"updated\":7,\"notices\":[{\"type\":"
                          "\"URGENT\",\"message\":true}],\"kpis\":{\"a\":true,\"b\":[1]}}")
            << QStringLiteral("1700000000 | 7 | URGENT/true |  | a=true+b= | a=0+b=0 | - | 0");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(HeadPage::fromJson(answerOf(json))), expected);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included below it or
// the test won't link.
QTEST_MAIN(TstPeopleHeadPage)
#include "tst_people_head_page.moc"
