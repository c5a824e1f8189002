/*
 * Checks how four JSON readers of the tickets list behave: the page with its figures and filters,
 * its items, the start filters and the ticket card. Each test turns the parsed value into one line
 * and compares it with the expected text, so defaults and dropped entries show as gaps, zeros or
 * dashes. The readers differ in how they treat numbers sent as text, absent members and null, and
 * the rows pin down those differences.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/operations/model/ticket_card.h"
#include "screens/operations/model/tickets_page.h"

#include <QTest>

using namespace area::operations;

namespace {

/// A tickets page in one line: title/subtitle, the position (total page/pages), the all chip
/// (label=flow total), the key figures, the flow chips, the sections, and two labels.
QString describe(const TicketsPage &page)
{
    // `total` is joined as the text it is, while the page numbers and `flowTotal` are numbers.
    // That is why a null total can print as nothing but a page always prints a digit.
    QStringList parts{page.title + u'/' + page.subtitle,
                      page.total + u' ' + QString::number(page.page) + u'/' +
                          QString::number(page.totalPages),
                      page.allLabel + u'=' + QString::number(page.flowTotal)};
    QStringList list;
    for (const TicketsKpi &k : page.kpis)
        list << k.key + u':' + k.tone + u':' + k.value + u':' + k.label;
    parts << list.join(u',');
    list.clear();
    for (const TicketsFlow &f : page.flow)
        list << f.key + u':' + f.label + u':' + QString::number(f.count) + u':' + f.color + u':' +
                    f.icon;
    parts << list.join(u',');
    list.clear();
    for (const TicketsSection &s : page.sections)
        list << s.value + u'=' + s.label;
    // The two lookups stand for the label map as a whole; a key that was not sent gives an empty
    // text.
    parts << list.join(u',') << page.label("search") + u'/' + page.label("empty");
    return parts.join(u" | ");
}

/// The page's items, one line each: id, numbers and texts, the colours as sent, the flags
/// ("!" overdue, "d" with a drawing) and the person with the picture.
QString describeItems(const TicketsPage &page)
{
    QStringList out;
    // The first arg() call fills %1 to %9 in one pass and the second fills %10 to %17. A value
    // from the first call that itself contains a marker such as %10 would be replaced by the
    // second, so keep markers out of the test texts.
    for (const TicketsItem &i : page.items)
        out << QStringLiteral(
                   "%1 %2 '%3' %4/%5/%6 %7/%8 p%9 c'%10' u%11 q%12 due%13 %14%15 %16@%17")
                   .arg(QString::number(i.id), i.caseNo, i.title, i.stateLabel, i.stateColor,
                        i.stateIcon, i.sectionLabel, i.sectionColor, i.productNo)
                   .arg(i.client, i.endUser, i.qty, i.due,
                        i.overdue ? QStringLiteral("!") : QString(),
                        i.drawing ? QStringLiteral("d") : QStringLiteral("-"), i.responsible,
                        i.responsiblePhoto);
    return out.join(QStringLiteral("; "));
}

} // namespace

/// The tickets page type reads its answers: a full page, an empty one, members of another kind
/// (a broken answer reads as empty or the defaults, it never fails the load) and texts as they
/// come, without a widget.
class TstTicketsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The flow total 124.9 is cut to 124, not rounded. The count "5" is text and reads as 0,
        // while the plain 3 is kept. A key figure with nothing but a key gets the value "0", and
        // the section 1 is dropped because it is no map.
        QTest::newRow("a page of tickets")
            << QByteArray(R"({"title":"Pedidos","subtitle":"Todos","total":124,"page":2,
                "total_pages":7,"all_label":"Tudo","flow_total":124.9,
                "kpis":[{"key":"total","tone":"indigo","value":124,"label":"Total"},{"key":"x"}],
                "flow":[{"key":"open","label":"Aberto","count":"5","color":"red","icon":"i"},
                {"key":"done","count":3}],"sections":[{"value":"all","label":"Todos"},1],
                "labels":{"search":"Buscar","empty":"Nada"}})")
            << QStringLiteral("Pedidos/Todos | 124 2/7 | Tudo=124 | total:indigo:124:Total,"
                              "x::0: | open:Aberto:0:red:i,done::3:: | all=Todos | Buscar/Nada");
        // Defaults of an empty answer: total "0" and page 1 of 1, so the page count does not start
        // at zero.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("/ | 0 1/1 | =0 |  |  |  | /");
        // A null total reads as an empty text, unlike the absent one above, which gives "0". Page
        // numbers sent as text are not converted: "3" and "9" both fall back to 1.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"total":null,"page":"3","total_pages":"9",
                "kpis":{"key":"a"},"flow":"x","sections":null,"labels":["Buscar"]})")
            << QStringLiteral("/ |  1/1 | =0 |  |  |  | /");
        // Markup passes through unchanged, so whoever displays these texts has to treat them as
        // plain text.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Pedidos</b>","labels":{"empty":"<script>"}})")
            << QStringLiteral("<b>Pedidos</b>/ | 0 1/1 | =0 |  |  |  | /<script>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TicketsPage::fromJson(answerOf(json))), expected);
    }

    // Rows range from no usable list to a full item. Client number and name are joined with a
    // space, and the last row shows that an empty number leaves no space in front of "Acme".
    void readsTheItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no list") << QByteArray(R"({"items":{"id":1}})") << QString();
        // Of the four entries only the empty map survives, as an item with id 0 and empty texts.
        // The number, the text and the null are skipped without ending the list.
        QTest::newRow("entries of another kind") << QByteArray(R"({"items":[1,"x",null,{}]})")
                                                 << QStringLiteral("0  '' // / p c'' u q due - @");
        // The colour "bogus" is kept as sent, since the reader does not judge colours. The product
        // number 7 becomes text, the picture's path is trimmed, and a drawing map sets the flag.
        QTest::newRow("a full item")
            << QByteArray(R"({"items":[{"id":42,"case_no":"OS-42","title":"Frame",)"
                          R"("state_label":"Open","state_color":"bogus","state_icon":"play",)"
                          R"("section_label":"Cut","section_color":"navy","product_no":7,)"
                          R"("client_no":"C-7","client":"Acme","end_user":"Ana","qty":"3",)"
                          R"("due":"2025-01-02","overdue":true,"drawing":{"count":2},)"
                          R"("responsible":"Rui","responsible_photo":"  /p/rui.jpg "}]})")
            << QStringLiteral("42 OS-42 'Frame' Open/bogus/play Cut/navy p7 c'C-7 Acme' "
                              "uAna q3 due2025-01-02 !d Rui@/p/rui.jpg");
        // An id sent as text opens ticket 0; "1" is no flag; a drawing that is no map is none.
        QTest::newRow("hostile values")
            << QByteArray(R"({"items":[{"id":"9","overdue":"1","drawing":"x","client":"Acme",)"
                          R"("client_no":""}]})")
            << QStringLiteral("0  '' // / p c'Acme' u q due - @");
    }
    void readsTheItems()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeItems(TicketsPage::fromJson(answerOf(json))), expected);
    }

    // Four of the filters are optional, so "not sent" and "sent empty" stay apart: the first
    // prints "-", the second nothing.
    void readsTheStart_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QByteArray("{}") << QStringLiteral("- - - - '' ---");
        // The search text keeps its outer spaces here, unlike the picture's path among the items.
        // The three flags are set by "1", "product" and "1".
        QTest::newRow("all sent")
            << QByteArray(R"({"fstate":"late","section":"cut","case":"12","status":"open",)"
                          R"("q":" frame ","show_internal":"1","scope":"product","qa_rows":"1"})")
            << QStringLiteral("late cut 12 open ' frame ' ipq");
        // Other kinds read as their text; the number 1 shows internal orders but asks no QA rows;
        // a null is sent (and reads as "").
        QTest::newRow("other kinds")
            << QByteArray(R"({"fstate":null,"section":3,"show_internal":1,"qa_rows":1,)"
                          R"("scope":"Product","q":["x"]})")
            << QStringLiteral(" 3 - - '' i--");
    }
    void readsTheStart()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const TicketsStart s = TicketsStart::fromJson(answerOf(json));
        // Gives an absent filter a visible mark, since printing it as an empty text would make it
        // look like a null that was sent.
        const auto opt = [](const std::optional<QString> &v) {
            return v ? *v : QStringLiteral("-");
        };
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 '%5' %6%7%8")
                     .arg(opt(s.fstate), opt(s.section), opt(s.caseId), opt(s.status), s.search,
                          s.showInternal ? QStringLiteral("i") : QStringLiteral("-"),
                          s.productScope ? QStringLiteral("p") : QStringLiteral("-"),
                          s.qaRows ? QStringLiteral("q") : QStringLiteral("-")),
                 expected);
    }

    void readsATicketCard_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Reads as id 0, three empty texts between slashes, two empty quoted texts, an empty pair
        // in brackets and three more empty texts.
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("0 // '' '' [/] //");
        // The tone is split in the output: its "fg" stands alone in quotes, its "bg" shares the
        // brackets with the stage, giving 'navy' [white/Cut].
        QTest::newRow("full")
            << QByteArray(R"({"id":42,"code":"T-42","title":"Frame","client":"Acme",)"
                          R"("status_label":"Open","status_tone":{"fg":"navy","bg":"white"},)"
                          R"("stage_label":"Cut","due_date":"2024-05-31","due_state":"today",)"
                          R"("responsible":"Ana"})")
            << QStringLiteral("42 T-42/Frame/Acme 'Open' 'navy' [white/Cut] 2024-05-31/today/Ana");
        // An id sent as text opens ticket 0; a tone that is no map has no colours; numbers as
        // their digits.
        QTest::newRow("other kinds")
            << QByteArray(R"({"id":"42","code":7,"status_tone":["navy"],"due_date":null})")
            << QStringLiteral("0 7// '' '' [/] //");
    }
    void readsATicketCard()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const TicketCard c = TicketCard::fromJson(answerOf(json));
        // Nine values go into the first call and the last two into the second, so a new member has
        // to be added at the end or all later markers shift.
        QCOMPARE(QStringLiteral("%1 %2/%3/%4 '%5' '%6' [%7/%8] %9/%10/%11")
                     .arg(QString::number(c.id), c.code, c.title, c.client, c.statusLabel,
                          c.statusFg, c.statusBg, c.stageLabel, c.dueDate)
                     .arg(c.dueState, c.responsible),
                 expected);
    }
};

// Supplies main() and runs the class above. The moc include that follows is needed because a class
// with Q_OBJECT is defined in a source file here.
QTEST_MAIN(TstTicketsPage)
#include "tst_tickets_page.moc"
