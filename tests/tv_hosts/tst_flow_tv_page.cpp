// The flow page as the flow display reads it: complete, partial, wrongly typed and broken
// answers, each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tv_hosts/model/flow_tv_page.h"

#include <QTest>

namespace {

/// A record as its non-empty texts ("code:T1"), then its two numbers.
QString describe(const FlowTvRecord &r)
{
    // Empty texts are left out, so an expected line names just the fields that were read and a
    // field filled by mistake shows up as an extra word.
    QStringList parts;
    // The pairs point into r instead of copying its texts. They must share one type for the braced
    // list to compile, so the two numbers can't join it and are added after the loop.
    for (const auto &[name, text] :
         {std::pair{"code", &r.code}, std::pair{"title", &r.title}, std::pair{"meta", &r.meta},
          std::pair{"status", &r.status}, std::pair{"value", &r.value}, std::pair{"unit", &r.unit},
          std::pair{"tone", &r.tone}, std::pair{"icon", &r.icon}, std::pair{"label", &r.label},
          std::pair{"note", &r.note}, std::pair{"display", &r.display}})
        if (!text->isEmpty())
            parts << QLatin1String(name) + u':' + *text;
    // Added even when both are zero: a record without texts reads "(p0 a0)". The default number
    // format is short, so -1e308 prints as "-1e+308" and 1200 as "1200".
    parts << QStringLiteral("p%1 a%2").arg(r.progress).arg(r.amount);
    return u'(' + parts.join(u' ') + u')';
}

// Records keep the order of the list and are joined by a bare comma, as in "(p0 a1),(p0 a2)".
QString describe(const QList<FlowTvRecord> &records)
{
    QStringList out;
    for (const FlowTvRecord &r : records)
        out << describe(r);
    return out.join(u',');
}

/// The page in one line: the labels "t" and "x" as the display asks them, heading, dates,
/// coverage, then each list (lanes sorted by key).
QString describe(const FlowTvPage &page)
{
    // These five parts are present whatever the page holds; the blocks after them vary. Empty
    // fields keep their slashes, so four empty meta texts give "///" and three empty dates "//".
    QStringList parts{
        page.t(QStringLiteral("t")) + u'/' + page.t(QStringLiteral("x")),
        QStringList{page.meta.icon, page.meta.code, page.meta.title, page.meta.subtitle}.join(u'/'),
        page.date + u'/' + page.md + u'/' + page.updated, QString::number(page.coverage),
        page.period + u'/' + page.sideTitle + u'/' + page.tableTitle};
    // Sorting frees the expected text from the order in which the container returns its keys.
    QStringList lanes = page.lanes.keys();
    lanes.sort();
    for (const QString &key : lanes)
        parts << key + u'=' + describe(page.lanes.value(key));
    // An empty list is skipped here, while a lane with no records above still prints its key, as
    // in "queue=".
    for (const auto &[name, list] :
         {std::pair{"legend", &page.legend}, std::pair{"kpis", &page.kpis},
          std::pair{"pipeline", &page.pipeline}, std::pair{"rows", &page.tableRows},
          std::pair{"side", &page.sideRows}})
        if (!list->isEmpty())
            parts << QLatin1String(name) + u'=' + describe(*list);
    return parts.join(u" | ");
}

} // namespace

// Table-driven: Qt Test runs reading_data() for the rows, then reading() once per row. A new case
// is one more row, with its expected line in the notation of describe().
class TstFlowTvPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        // Names and types must match the QFETCH calls in reading(), or the fetch fails at run
        // time.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // What a page with nothing read looks like: both labels fall back to their keys, coverage
        // is 0 and no lane or list follows. Three rows share it.
        const QString empty = QStringLiteral("t/x | /// | // | 0 | //");
        // JSON cut off in the middle must read like an empty object, not stop the reader.
        QTest::newRow("no json") << QByteArray("{\"") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        // A wrongly typed block counts as absent: an array for the labels, a text for meta, an
        // object where legend wants a list.
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"t\": [1], \"meta\": \"m\", \"data\": [1], \"lanes\": [[]], "
                          "\"legend\": {\"label\": \"a\"}, \"coverage\": {}}")
            << empty;
        // Also covers lenient reading inside a good page: the empty label "x" falls back to its
        // key, "62.5" and "20" count as numbers, the 7 among the doing records is dropped, and the
        // queue lane given as text stays as an empty lane. A value feeds both the text and the
        // amount, so 5 gives "value:5" and "a5".
        QTest::newRow("complete")
            << QByteArray("{\"t\": {\"t\": \"Título\", \"x\": \"\"}, \"meta\": {\"icon\": "
                          "\"fa-truck\", \"code\": \"ZVR\", \"title\": \"Vendas\", \"subtitle\": "
                          "\"Mês\"}, \"date\": \"2026-03-07\", \"md\": \"03/07\", \"updated\": "
                          "\"12:00\", \"coverage\": \"62.5\", \"legend\": [{\"label\": \"Ok\", "
                          "\"value\": 5, \"tone\": \"green\"}], \"lanes\": {\"doing\": [{\"code\": "
                          "\"T1\", \"status\": \"doing\"}, 7], \"queue\": \"x\"}, \"data\": "
                          "{\"period\": \"Mar\", \"side_title\": \"Lado\", \"table_title\": "
                          "\"Tabela\", \"kpis\": [{\"icon\": \"fa-box\", \"label\": \"Total\", "
                          "\"value\": \"12\", \"note\": \"up\"}], \"pipeline\": [{\"label\": "
                          "\"Lead\", \"display\": \"1.2k\", \"value\": 1200}], \"table_rows\": "
                          "[{\"code\": \"R1\", \"title\": \"Um\", \"meta\": \"m\", \"status\": "
                          "\"ok\", \"value\": 3, \"unit\": \"h\", \"progress\": 45}], "
                          "\"side_rows\": [{\"title\": \"S\", \"progress\": \"20\"}]}}")
            << QStringLiteral(
                   "Título/x | fa-truck/ZVR/Vendas/Mês | 2026-03-07/03/07/12:00 | 62.5 | "
                   "Mar/Lado/Tabela | doing=(code:T1 status:doing p0 a0) | queue= | "
                   "legend=(value:5 tone:green label:Ok p0 a5) | "
                   "kpis=(value:12 icon:fa-box label:Total note:up p0 a12) | "
                   "pipeline=(value:1200 label:Lead display:1.2k p0 a1200) | "
                   "rows=(code:R1 title:Um meta:m status:ok value:3 unit:h p45 a3) | "
                   "side=(title:S p20 a0)");
        // Numbers that are not finite become 0: 1e999 overflows a double, and "inf" and "NaN" are
        // refused, though the text "NaN" is still shown. " 7 " keeps its spaces as text and counts
        // as 7. -1e308 is finite, so it passes through without clamping.
        QTest::newRow("hostile numbers")
            << QByteArray("{\"coverage\": 1e999, \"data\": {\"table_rows\": [{\"progress\": "
                          "\"inf\", \"value\": \"NaN\"}, {\"progress\": true, \"value\": "
                          "\" 7 \"}, {\"progress\": -1e308, \"value\": [1]}]}}")
            << QStringLiteral("t/x | /// | // | 0 | // | "
                              "rows=(value:NaN p0 a0),(value: 7  p0 a7),(p-1e+308 a0)");
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // The whole page is compared as one string, so a failure prints the actual and expected
        // lines together.
        QCOMPARE(describe(FlowTvPage::fromJson(answerOf(json))), expected);
    }
};

// Runs on a core application without a GUI, which is enough because just the model is read. The
// .moc include below is needed as the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TstFlowTvPage)
#include "tst_flow_tv_page.moc"
