/*
 * Checks how the directors' finance and people pages are read from JSON, using the page types
 * alone, with no screen or server. Each data row pairs an answer with one line of expected text;
 * the parsed page is flattened into the same form and the two are compared, so one comparison
 * covers every listed member. The describe() overloads build that text for links, panels and the
 * finance page, while the people test assembles its own. Sorting the roster and filling a bar have
 * tests of their own.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/organisation/model/director_page.h"

#include <QTest>

namespace {

// Writes a link as icon/label>route#id@address, with " W" at the end when it opens on the web. A
// "Back" link to attendance_hub with id 4 and no address ends in "Back>attendance_hub#4@". The
// marks stay even when the values are empty, so a bare link reads "/>#0@".
QString describe(const DirectorLinkItem &l)
{
    return QStringLiteral("%1/%2>%3#%4@%5%6")
        .arg(l.icon, l.label, l.to.route, QString::number(l.to.params.id), l.to.params.webUrl,
             l.opensWeb ? QStringLiteral(" W") : QString());
}

// Writes a panel as eyebrow/title [chip] 'note' {bars}, each bar as label=value·count(fraction).
// An empty panel therefore reads "/ [] '' {}".
QString describe(const DirectorPanel &p)
{
    QStringList bars;
    for (const DirectorBar &b : p.bars)
        bars << QStringLiteral("%1=%2·%3(%4)").arg(b.label, b.value, b.count).arg(b.fraction);
    return QStringLiteral("%1/%2 [%3] '%4' {%5}")
        .arg(p.eyebrow, p.title, p.chip, p.note, bars.join(u','));
}

/// A finance dashboard in one line: title, kana, subtitle, the hero's links, the figures, the
/// three panels, the payees' columns and rows, the links, then the empty text and disclaimer.
QString describe(const DirectorFinancePage &page)
{
    // Empty parts are kept when the list is joined, so each member has a fixed place between the
    // bars and a missing one shows as a gap.
    QStringList parts{page.title, page.kana, page.subtitle};
    QStringList list;
    for (const DirectorLinkItem &l : page.heroActions)
        list << describe(l);
    parts << list.join(u',');
    list.clear();
    for (const DirectorFigure &f : page.kpis)
        list << QStringList{f.color, f.icon, f.value, f.label}.join(u'/');
    parts << list.join(u',');
    parts << describe(page.revenue) << describe(page.logistics) << describe(page.payees);
    list.clear();
    for (const DirectorPayee &p : page.payeeRows)
        list << p.name + u'/' + p.count + u'/' + p.value;
    parts << page.payeeColumns.join(u',') + QStringLiteral(" : ") + list.join(u',');
    list.clear();
    for (const DirectorLinkItem &l : page.links)
        list << describe(l);
    parts << list.join(u',') << page.emptyText + u'/' + page.disclaimer;
    return parts.join(u" | ");
}

} // namespace

/// The directors' finance dashboard's page type reads its answers: a full page, an empty one
/// and members of another kind (a broken answer reads as empty, it never fails the load), and
/// the bars' fill, without a widget.
class TstDirectorPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The full row also carries odd values on purpose. The id "4" is read as a number and the
    // value 1200 as text. The 5 among the figures and the "x" among the payees are dropped, being
    // no objects, and the bars sent as "none" give no bars. In the columns 3 becomes "3" and null
    // an empty heading, so all three places are kept.
    void readsTheFinancePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full dashboard")
            << QByteArray(R"({"title":"Finance","kana":"Zaimu","subtitle":"This month",
                "hero_actions":[{"icon":"fas fa-arrow-left","label":"Back",
                  "destination":{"route":"attendance_hub","id":"4"}}],
                "kpis":[{"color":"0A0B0C","icon":"fas fa-yen-sign","value":1200,"label":"Sales"},5],
                "revenue":{"eyebrow":"Revenue","title":"By client","chip":"March","note":"Late",
                  "bars":[{"label":"ACME","value":"100","count":2,"percent":"150"},
                          {"label":"B","percent":-3}]},
                "logistics":{"title":"Freight","bars":"none"},
                "payees":{"title":"Payees","columns":["Name",3,null],
                  "rows":[{"name":"Sato","count":"2","value":"900"},"x"]},
                "links":[{"label":"Statement","destination":{"route":"browser",
                  "url":"https:/s"}},{"label":"None"}],
                "labels":{"empty":"Nothing","disclaimer":"Estimates"}})")
            << QStringLiteral(
                   "Finance | Zaimu | This month | fas fa-arrow-left/Back>attendance_hub#4@ | "
                   "0A0B0C/fas fa-yen-sign/1200/Sales | Revenue/By client [March] 'Late' "
                   "{ACME=100·2(1),B=·(0)} | /Freight [] '' {} | /Payees [] '' {} | Name,3, : "
                   "Sato/2/900 | /Statement>browser#0@https:/s W,/None>#0@ | Nothing/Estimates");
        // The expected text is the same here as for the row below: a member of the wrong kind must
        // read exactly like a missing one.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  | / [] '' {} | / [] '' {} | / [] '' {} |  :  |  | /");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":{"a":1},"hero_actions":{"label":"x"},"kpis":"1",
                "revenue":["x"],"payees":{"columns":"Name","rows":{"name":"a"}},"links":7,
                "labels":"Nothing"})")
            << QStringLiteral(" |  |  |  |  | / [] '' {} | / [] '' {} | / [] '' {} |  :  |  | /");
    }
    void readsTheFinancePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DirectorFinancePage::fromJson(answerOf(json))), expected);
    }

    // The full row sends seven column names and only six are kept. The roster entry with nothing
    // but the name 7 stays, as "7" followed by eight empty fields, whereas the "x" in the
    // headcount is dropped. The bar without a value leaves a gap between "=" and "·".
    void readsThePeoplePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full dashboard")
            << QByteArray(R"({"title":"People","kana":"Jinji","subtitle":"Today",
                "hero_actions":[{"label":"Staff","destination":{"route":"web","url":"https:/w"}}],
                "kpis":[{"value":42,"label":"Active"}],
                "headcount":[{"label":"Plant","count":30,"percent":70},"x"],
                "roster":[{"name":"Ana","department":"Plant","role":"—","employment":"Full",
                  "nationality":"BR","contact":"ana@x","photo":"/p.jpg","initial":"A",
                  "nickname":"Aninha"},{"name":7}],
                "labels":{"columns":["N","D","R","E","Na","C","extra"],"empty":"None",
                  "department_eyebrow":"Dept","headcount":"Headcount","roster":"Roster",
                  "active":"active","disclaimer":"Estimates"}})")
            << QStringLiteral("People | Jinji | Today | /Staff>web#0@https:/w W | //42/Active | "
                              "Plant=·30(0.7) | Ana,Plant,—,Full,BR,ana@x,/p.jpg,A,Aninha;"
                              "7,,,,,,,, |  | N,D,R,E,Na,C | None/Dept/Headcount/Roster/active/"
                              "Estimates");
        // The five commas are six empty headings: their number stays at six even when the answer
        // names none, so a column always has one. The five slashes part the six remaining labels
        // in the same way.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  |  |  | ,,,,, | /////");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":[1],"headcount":{"label":"a"},"roster":"Ana",
                "labels":{"columns":"N"}})")
            << QStringLiteral(" |  |  |  |  |  |  |  | ,,,,, | /////");
    }
    void readsThePeoplePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DirectorPeoplePage page = DirectorPeoplePage::fromJson(answerOf(json));
        QStringList parts{page.title, page.kana, page.subtitle};
        QStringList list;
        for (const DirectorLinkItem &l : page.heroActions)
            list << describe(l);
        parts << list.join(u',');
        list.clear();
        for (const DirectorFigure &f : page.kpis)
            list << QStringList{f.color, f.icon, f.value, f.label}.join(u'/');
        parts << list.join(u',');
        list.clear();
        for (const DirectorBar &b : page.headcount)
            list << QStringLiteral("%1=%2·%3(%4)").arg(b.label, b.value, b.count).arg(b.fraction);
        parts << list.join(u',');
        list.clear();
        // The nine fields of a person are joined by commas, so the people themselves are parted by
        // semicolons.
        for (const DirectorPerson &p : page.roster)
            list << QStringList{p.name,    p.department, p.role,    p.employment, p.nationality,
                                p.contact, p.photo,      p.initial, p.nickname}
                        .join(u',');
        parts << list.join(u';');
        list.clear();
        for (const DirectorLinkItem &l : page.links)
            list << describe(l);
        parts << list.join(u',') << page.headings.join(u',')
              << QStringList{page.emptyText,   page.departmentEyebrow, page.headcountTitle,
                             page.rosterTitle, page.activeText,        page.disclaimer}
                     .join(u'/');
        QCOMPARE(parts.join(u" | "), expected);
    }

    /// The roster sorts by a column's lower-cased text, stably; outside the columns it stays
    /// as sent.
    void sortsTheRoster()
    {
        // In lower case the roles are z, y and z, so b and c tie. If case counted, "Z" would sort
        // before "y" and b would come first.
        const DirectorPeoplePage page = DirectorPeoplePage::fromJson(answerOf(
            R"({"roster":[{"name":"b","role":"Z"},{"name":"a","role":"y"},{"name":"c","role":"z"}]})"));
        const auto names = [](const QList<DirectorPerson> &roster) {
            QStringList out;
            for (const DirectorPerson &p : roster)
                out << p.name;
            return out.join(u',');
        };
        // Column 2 is the role, counted from 0. Descending gives b,c,a and not c,b,a: the tied
        // pair keeps its sent order in both directions, so the result is not simply the ascending
        // list turned round.
        QCOMPARE(names(people::sorted(page.roster, 2, true)), QStringLiteral("a,b,c"));
        QCOMPARE(names(people::sorted(page.roster, 2, false)), QStringLiteral("b,c,a"));
        // An index past the last column and no column at all both leave the order as sent.
        QCOMPARE(names(people::sorted(page.roster, 9, true)), QStringLiteral("b,a,c"));
        QCOMPARE(names(people::sorted(page.roster, std::nullopt, true)), QStringLiteral("b,a,c"));
    }

    // Blanks around a number in text are ignored, so " 25 " gives 0.25. A boolean is not taken as
    // a number: true gives 0, not 0.01. An answer that is an array instead of an object gives 0
    // too.
    void barFill_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("fraction");
        QTest::newRow("over 100") << QByteArray(R"({"percent":250})") << 1.0;
        QTest::newRow("a text") << QByteArray(R"({"percent":" 25 "})") << 0.25;
        QTest::newRow("no number") << QByteArray(R"({"percent":true})") << 0.0;
        QTest::newRow("no bar") << QByteArray("[1]") << 0.0;
    }
    void barFill()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, fraction);
        // QCOMPARE allows doubles a small relative difference, which for an expected 0.0 comes
        // down to exactly zero.
        QCOMPARE(DirectorBar::fromJson(answerOf(json)).fraction, fraction);
    }
};

QTEST_MAIN(TstDirectorPage)
#include "tst_director_page.moc"
