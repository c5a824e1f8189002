/*
 * Feeds raw JSON answers to the report centre's page, row and choice readers and checks what they
 * make of them, without opening a widget. Each case is a row of a data table holding the answer
 * and the expected result; the test flattens the object it read to one line of text and compares
 * the two. Commas part list entries, slashes part fields and " | " parts groups, so a field is
 * known by its position alone. Adding or moving a field in describe() or describeItem() therefore
 * means changing the expected lines with it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/reports/model/report_center_page.h"

#include <QTest>

namespace {

// Ids are read as text, so the numbers 1 and 2 give "1,2". An empty list gives an empty string,
// which shows as a blank group in the line.
QString idsOf(const QList<kjson::Object> &list)
{
    QStringList ids;
    for (const kjson::Object &entry : list)
        ids << kjson::str(entry, "id");
    return ids.join(u',');
}

// A period from "p" to "q" labelled "Semana" becomes "p-q=Semana".
QString periodsOf(const QList<ReportCenterPeriod> &list)
{
    QStringList out;
    for (const ReportCenterPeriod &entry : list)
        out << entry.from + u'-' + entry.to + u'=' + entry.label;
    return out.join(u',');
}

// The equals sign is left out when the label is empty: value "t" with label "Tipo" gives "t=Tipo",
// value "r" without a label gives just "r".
QString valuesOf(const QList<ReportCenterOption> &list)
{
    QStringList out;
    for (const ReportCenterOption &entry : list)
        out << (entry.label.isEmpty() ? entry.value : entry.value + u'=' + entry.label);
    return out.join(u',');
}

// Takes just the key of a choice; its label, icon, hint and count are covered by readsAChoice().
QString keysOf(const QList<ReportCenterChoice> &list)
{
    QStringList keys;
    for (const ReportCenterChoice &entry : list)
        keys << entry.key;
    return keys.join(u',');
}

/// A report centre page in one line: the texts, the position (total page/pages), two labels,
/// the ids of the items and of the offered filters and the keys of the queues and origins; or
/// "fails: " and the error's text when the answer fails the load.
QString describe(const QByteArray &json)
{
    // Reading happens inside the try block so that a shape error becomes comparable text. Another
    // kind of exception is not caught here and fails the test.
    try {
        const ReportCenterPage page = ReportCenterPage::fromJson(answerOf(json));
        // The twelve groups are joined even when blank, so a list that was read as empty still
        // keeps its place and cannot be mistaken for its neighbour.
        return QStringList{page.title + u'/' + page.intro + u'/' + page.kana,
                           page.scope + u'/' + page.scopeLabel + u'/' + page.webUrl,
                           page.pendingNotice + u'/' + page.queuesTitle + u'/' + page.queuesHint +
                               u'/' + page.originsHint,
                           QString::number(page.total) + u' ' + QString::number(page.page) + u'/' +
                               QString::number(page.totalPages),
                           page.label(QStringLiteral("search")) + u'/' +
                               page.label(QStringLiteral("empty")),
                           idsOf(page.items),
                           keysOf(page.queues),
                           keysOf(page.origins),
                           periodsOf(page.periods),
                           valuesOf(page.types),
                           valuesOf(page.reporters),
                           valuesOf(page.sorts)}
            .join(u" | ");
    } catch (const KShapeError &error) {
        return QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
}

/// A report centre row in one line: number (whole and as given), subject as translated and as
/// written and whether they differ, trail, type, target (label, ground, ink), status (label,
/// colour), age and last change, reporter and photo, agent, resolver, tokens and the two flags.
QString describeItem(const QByteArray &json)
{
    // There is no catch here, unlike in describe(): the row table expects every odd value to be
    // read as something, so a thrown error is a test failure.
    const ReportCenterItem row = ReportCenterItem::fromJson(answerOf(json));
    return QStringList{
        QString::number(row.id) + u'/' + row.number,
        row.subject + u'/' + row.subjectOriginal + u'/' +
            (row.hasOriginal ? QStringLiteral("orig") : QStringLiteral("-")),
        row.path,
        row.type + u'/' + row.typeLabel,
        row.targetLabel + u'/' + row.targetBg + u'/' + row.targetFg,
        row.statusLabel + u'/' + row.statusColor,
        row.openAge + u'/' + row.updatedAt,
        row.reporter + u'/' + row.reporterPhoto,
        row.agent + u'/' + row.resolver + u'/' + row.aiTokens,
        QString(row.awaitingReporter ? QStringLiteral("awaiting") : QStringLiteral("-")) + u'/' +
            (row.humanReview ? QStringLiteral("review") : QStringLiteral("-"))}
        .join(u" | ");
}

} // namespace

/// The report centre page type reads its answers: a full page, an empty one, texts and numbers
/// of another kind (read as empty or the defaults), and each list member of another kind, which
/// fails the load; without a widget.
class TstReportCenterPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes in tolerated oddities: the total is the text "42" and reads as 42, the page count
        // 3.0 reads as 3, and the stray "x" among the items and 7 among the sorts are dropped
        // without failing the load.
        QTest::newRow("a full page")
            << QByteArray(R"({"title":"Relatos","intro":"Todos","kana":"k","scope":"dashboard",
                "scope_label":"Fila","web_url":"https:\u002F\u002Fx/r","pending_notice":"n",
                "queues_title":"Filas","queues_hint":"qh","origins_hint":"oh","total":"42",
                "page":2,"total_pages":3.0,"labels":{"search":"Buscar","empty":"Nada"},
                "items":[{"id":1},"x",{"id":2}],"queues":[{"key":"q"}],"origins":[{"key":"o"}],
                "filters":{"periods":[{"dfrom":"p","dto":"q","label":"Semana"}],
                "types":[{"value":"t","label":"Tipo"}],"reporters":[{"value":"r"}],
                "sorts":[{"value":"s"},7]}})")
            << QStringLiteral("Relatos/Todos/k | dashboard/Fila/https://x/r | n/Filas/qh/oh | "
                              "42 2/3 | Buscar/Nada | 1,2 | q | o | p-q=Semana | t=Tipo | r | s");
        // With nothing given the total is 0, but page and page count both fall back to 1, hence "0
        // 1/1".
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("// | // | /// | 0 1/1 | / |  |  |  |  |  |  | ");
        // A list in place of the labels and a text in place of the filters count as empty maps,
        // and null lists count as empty lists, so the result equals that of the empty answer.
        QTest::newRow("texts and maps of another kind")
            << QByteArray(R"({"title":["x"],"total":null,"page":"x","labels":["Buscar"],
                "filters":"x","items":null,"queues":null})")
            << QStringLiteral("// | // | /// | 0 1/1 | / |  |  |  |  |  |  | ");
        // The model hands markup on unchanged, neither escaped nor stripped. The search label is
        // missing, so its half before the slash is blank.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>R</b>","labels":{"empty":"<script>"}})")
            << QStringLiteral("<b>R</b>// | // | /// | 0 1/1 | /<script> |  |  |  |  |  |  | ");
        // A single value of the wrong kind is tolerated, but a list member that holds something
        // else fails the whole page, and the error names that member.
        QTest::newRow("items no list")
            << QByteArray(R"({"items":{"id":1}})") << QStringLiteral("fails: items is not a list");
        QTest::newRow("queues no list")
            << QByteArray(R"({"queues":"x"})") << QStringLiteral("fails: queues is not a list");
        QTest::newRow("origins no list")
            << QByteArray(R"({"origins":1})") << QStringLiteral("fails: origins is not a list");
        // The lists inside "filters" are reported under their own key, without the name of the map
        // around them.
        QTest::newRow("periods no list") << QByteArray(R"({"filters":{"periods":{}}})")
                                         << QStringLiteral("fails: periods is not a list");
        QTest::newRow("types no list") << QByteArray(R"({"filters":{"types":"x"}})")
                                       << QStringLiteral("fails: types is not a list");
        QTest::newRow("reporters no list") << QByteArray(R"({"filters":{"reporters":true}})")
                                           << QStringLiteral("fails: reporters is not a list");
        QTest::newRow("sorts no list") << QByteArray(R"({"filters":{"sorts":2}})")
                                       << QStringLiteral("fails: sorts is not a list");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(json), expected);
    }

    void readsARow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full row")
            << QByteArray(R"({"id":12,"subject":"Check records","subject_original":"検査記録",
                "path":"App > Stock","type":"bug","type_label":"Issue","target_label":"App",
                "target_bg":"\u0023eef","target_fg":"red","status_label":"New",
                "status_color":"\u00232563eb","open_age":"2 d","updated_at":"03/05",
                "reporter":"Ana","reporter_photo":"a.png","agent":"Bot","resolver":"Kenji",
                "ai_tokens":"1.2k","awaiting_reporter":true,"qa_human_review":true})")
            << QStringLiteral("12/12 | Check records/検査記録/orig | App > Stock | bug/Issue | "
                              "App/\u0023eef/red | New/\u00232563eb | 2 d/03/05 | Ana/a.png | "
                              "Bot/Kenji/1.2k | awaiting/review");
        // A missing id gives 0 as the whole number but an empty string as the given one, so the
        // line starts with "0/".
        QTest::newRow("empty row")
            << QByteArray("{}") << QStringLiteral("0/ | //- |  | / | // | / | / | / | // | -/-");
        // An original made of blanks counts as missing: subjectOriginal takes the subject "A", and
        // no difference is flagged.
        QTest::newRow("the number as text, a blank original")
            << QByteArray(R"({"id":"7","subject":"A","subject_original":"  "})")
            << QStringLiteral("7/7 | A/A/- |  | / | // | / | / | / | // | -/-");
        // The whole number is cut, not rounded: 7.9 gives 7, while the text form keeps "7.9". The
        // original keeps its blanks, yet the comparison with the subject ignores them, so
        // hasOriginal stays false.
        QTest::newRow("an original that differs only in blanks")
            << QByteArray(R"({"id":7.9,"subject":"A","subject_original":" A "})")
            << QStringLiteral("7/7.9 | A/ A /- |  | / | // | / | / | / | // | -/-");
        // Numbers and flags turn into text for the subject (5), colour ("false") and tokens
        // (1200), but an original that is not a text is ignored and replaced by the subject. The
        // two flags need a real JSON true; neither the text "true" nor the number 1 sets them.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":[1],"subject":5,"subject_original":6,"path":{"a":1},
                "type_label":null,"status_color":false,"ai_tokens":1200,
                "awaiting_reporter":"true","qa_human_review":1})")
            << QStringLiteral("0/ | 5/5/- |  | / | // | /false | / | / | //1200 | -/-");
    }

    void readsARow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeItem(json), expected);
    }

    void readsAChoice_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The count appears twice in the expected line, first as text and then as a number.
        QTest::newRow("a full queue")
            << QByteArray(R"({"key":"mine","label":"Mine","icon":"fa-user","hint":"h",
                "count":12})")
            << QStringLiteral("mine/Mine/fa-user/h/12/12");
        QTest::newRow("count in text")
            << QByteArray(R"({"key":"all","count":"7"})") << QStringLiteral("all////7/7");
        // A null count reads like an absent one: empty text and no number, shown as "-".
        QTest::newRow("count null") << QByteArray(R"({"count":null})") << QStringLiteral("/////-");
        QTest::newRow("no count") << QByteArray("{}") << QStringLiteral("/////-");
        // A count that is no number keeps its text, and its number is 0 rather than none, so "-"
        // is reserved for a count that is missing.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"key":["x"],"label":{},"count":"many"})")
            << QStringLiteral("////many/0");
        QTest::newRow("hostile label")
            << QByteArray(R"({"label":"<b>x</b>"})") << QStringLiteral("/<b>x</b>////-");
    }

    void readsAChoice()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportCenterChoice choice = ReportCenterChoice::fromJson(answerOf(json));
        // The number is optional and is dereferenced only when it is set.
        QCOMPARE(QStringList({choice.key, choice.label, choice.icon, choice.hint, choice.count,
                              choice.countNumber ? QString::number(*choice.countNumber)
                                                 : QStringLiteral("-")})
                     .join(u'/'),
                 expected);
    }
};

// Qt Test runs each private slot as a test, calling its _data slot first where there is one. The
// moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstReportCenterPage)
#include "tst_report_center_page.moc"
