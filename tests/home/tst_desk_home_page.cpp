/*
 * Feeds small JSON answers to DeskHomePage::fromJson and compares the outcome as text. describe()
 * flattens a page into one string with the help of count(), targetText() and rowsText(), so a data
 * row needs just an input and one expected line. The separators and their order are therefore part
 * of the expectations: changing a helper means changing the rows. greetsByLanguage() works without
 * describe(), which asks for the English greeting only.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/home/model/desk_home_page.h"

#include <QTest>

using namespace area::home;

namespace {

// Keeps an absent count apart from a real zero: the string "7" is not read as a count and prints
// "-", while a card's n of 0 prints 0.
QString count(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

QString targetText(const DeskTarget &target)
{
    return target.route + u'#' + QString::number(target.id) +
           (target.webUrl.isEmpty() ? QString() : u'@' + target.webUrl);
}

// An alert mark follows the count directly. An empty list gives an empty string, which leaves just
// the " / " between the two columns.
QString rowsText(const QList<DeskWorkRow> &rows)
{
    QStringList list;
    for (const DeskWorkRow &row : rows)
        list << row.title + u'(' + count(row.count) + (row.alert ? u"!"_qs : QString()) + u' ' +
                    targetText(row.target) + u')';
    return list.join(u',');
}

/// A desktop home page in one line: hero | tiles | urgent / normal | today | department |
/// notices.
QString describe(const DeskHomePage &page)
{
    QStringList tiles;
    for (const DeskKpi &tile : page.tiles)
        tiles << tile.key + u'=' + tile.value + (tile.alert ? u"!"_qs : QString());
    QStringList events;
    for (const DeskEvent &event : page.today.events)
        events << event.time + u' ' + event.title;
    // Stays only when page.dept holds nothing. A department that is present but empty prints as
    // two spaces, so the rows can tell both cases apart.
    QString dept = QStringLiteral("no dept");
    if (page.dept) {
        QStringList cards;
        for (const DeskDeptCard &card : page.dept->cards) {
            QStringList stats;
            for (const DeskStat &stat : card.stats)
                stats << stat.label + u'=' + stat.shown;
            QStringList heights;
            for (const double h : card.trend.heights)
                heights << QString::number(h);
            QStringList items;
            for (const DeskCardItem &item : card.items)
                items << item.t + u'/' + item.m + u'/' + item.tag;
            cards << card.key + u'(' + count(card.n) + u' ' + stats.join(u';') +
                         QStringLiteral(" [") + heights.join(u';') + QStringLiteral("]=") +
                         QString::number(card.trend.sum) + u' ' + items.join(u';') + u')';
        }
        QStringList links;
        for (const DeskLink &link : page.dept->companyLinks)
            links << link.key + u'=' + count(link.count);
        dept = page.dept->title + u' ' + page.dept->myReportsLabel + u' ' + cards.join(u',') +
               (page.dept->hasCompany ? QStringLiteral(" company ") + links.join(u',') : QString());
    }
    QStringList notices;
    for (const DeskNotice &notice : page.notices.items)
        notices << notice.title + u' ' + targetText(notice.target);
    // Empty sections keep their place between the bars, so a value read into the wrong section
    // shows up as a difference.
    return QStringList{page.hero.greetingLine(QStringLiteral("en")) + u'/' + page.hero.line +
                           (page.hero.working ? u"/working"_qs : QString()),
                       tiles.join(u','),
                       rowsText(page.attention.urgent) + QStringLiteral(" / ") +
                           rowsText(page.attention.normal),
                       page.today.label + u' ' + events.join(u','),
                       dept,
                       notices.join(u',')}
        .join(u" | ");
}

} // namespace

/// The desktop home's page type reads the dashboard answer: a full page, an empty one, members
/// of another kind (a broken answer reads as empty, it never fails the load), the approvals
/// that leave the urgent box, the personal key figures in place of the others, and texts as
/// they come, without a widget.
class TstDeskHomePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Trend heights are shares of the largest point: with 0, 5, 10 and "z", 5 gives 0.5 and 10
        // gives 1, while 0 and the unreadable "z" get the floor of 0.06; the sum is 15. A null
        // figure shows as 0, a stat's txt replaces its number, and item texts lose their outer
        // spaces. The id "4" is a string and reads as 0. A null route becomes "web" in a work row,
        // but the "web" route of a notice becomes "notification".
        QTest::newRow("a page")
            << QByteArray(R"({"hero":{"greeting":"Hi","name":"Ana","date":"Mon","role":"Lead",
                "clock_state":"working"},"kpis":[{"key":"a","value":3,"alert":true},
                {"key":"b","value":null}],"attention":{"urgent":[{"title":"U","count":2.0,
                "route":null,"id":"4","web_url":"/u"}],"normal":[{"title":"N","route":"tasks",
                "id":9,"count":"7"}]},"today":{"label":"Today","events":[{"time":"9:00",
                "title":"Meet"}]},"dept":{"title":"Dept","my_reports":{"label":"Mine"},
                "cards":[{"key":"c","n":0,"stats":[{"l":"x","v":2},{"l":"y","v":1,"txt":"one"}],
                "trend":{"pts":[0,5,10,"z"]},"items":[{"t":"T","m":" m ","tag":" g "}]}],
                "company":{"links":[{"key":"calendar","count":1},{"key":"w"}]}},
                "notifications":{"items":[{"title":"A","route":"web","id":3},
                {"title":"B","route":"leave"}]}})")
            << QStringLiteral(
                   "Hi, Ana/Mon · Lead/working | a=3!,b=0 | U(2 web#0@/u) / N(- tasks#9) | "
                   "Today 9:00 Meet | Dept Mine c(0 x=2;y=one [0.06;0.5;1;0.06]=15 T/m/g) "
                   "company calendar=1,w=- | A notification#3,B leave#0");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("/ |  |  /  |   | no dept | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"hero":[1],"attention":"x","kpis":{"a":1},"today":7,
                "dept":["x"],"notifications":{"items":[{"title":"n","id":"7"},3]}})")
            << QStringLiteral("/ |  |  /  |   | no dept | n notification#0");
        // Entries that are no objects are dropped, and the ones beside them are still read. The
        // dept member is an object, so a department exists even though its cards and company are
        // unusable.
        QTest::newRow("entries of another kind")
            << QByteArray(R"({"kpis":[1,{"key":"k"}],"attention":{"urgent":[null,{"title":"U"}],
                "normal":{"title":"N"}},"dept":{"cards":{"key":"c"},"company":[]}})")
            << QStringLiteral("/ | k=0 | U(- web#0) /  |   |    | ");
        // One listed approval is enough to drop approval rows from the urgent list; the normal
        // list keeps its own.
        QTest::newRow("approvals leave the urgent box while listed")
            << QByteArray(R"({"approvals":{"items":[{"title":"A"}]},"attention":{"urgent":[
                {"title":"A","kind":"approval"},{"title":"U"}],"normal":[{"title":"N",
                "kind":"approval"}]}})")
            << QStringLiteral("/ |  | U(- web#0) / N(- web#0) |   | no dept | ");
        QTest::newRow("approvals stay without a listed card")
            << QByteArray(R"({"approvals":{"items":[]},"attention":{"urgent":[
                {"title":"A","kind":"approval"}]}})")
            << QStringLiteral("/ |  | A(- web#0) /  |   | no dept | ");
        QTest::newRow("personal key figures")
            << QByteArray(R"({"personal_kpis":[{"key":"p"}],"kpis":[{"key":"a"}]})")
            << QStringLiteral("/ | p=0 |  /  |   | no dept | ");
        // A null list does not count as given, so the general figures are used.
        QTest::newRow("null personal key figures")
            << QByteArray(R"({"personal_kpis":null,"kpis":[{"key":"a"}]})")
            << QStringLiteral("/ | a=0 |  /  |   | no dept | ");
        // With no point above zero there is nothing to scale by, so the heights are empty rather
        // than two floors of 0.06.
        QTest::newRow("a trend of zeros")
            << QByteArray(R"({"dept":{"cards":[{"key":"c","trend":{"pts":[0,0]}}]}})")
            << QStringLiteral("/ |  |  /  |   |   c(-  []=0 ) | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"hero":{"greeting":"<b>Hi</b>","role":"<script>"}})")
            << QStringLiteral("<b>Hi</b>/<script> |  |  /  |   | no dept | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DeskHomePage::fromJson(answerOf(json))), expected);
    }

    // Only "jp" joins greeting and name with the ideographic comma and no space. Without a name
    // the separator goes too.
    void greetsByLanguage()
    {
        const DeskHomePage page =
            DeskHomePage::fromJson(answerOf(R"({"hero":{"greeting":"Ola","name":"Ana"}})"));
        QCOMPARE(page.hero.greetingLine(QStringLiteral("jp")), QStringLiteral("Ola、Ana"));
        QCOMPARE(page.hero.greetingLine(QStringLiteral("pt")), QStringLiteral("Ola, Ana"));
        QCOMPARE(DeskHomePage::fromJson(answerOf(R"({"hero":{"greeting":"Ola"}})"))
                     .hero.greetingLine(QStringLiteral("jp")),
                 QStringLiteral("Ola"));
    }
};

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstDeskHomePage)
#include "tst_desk_home_page.moc"
