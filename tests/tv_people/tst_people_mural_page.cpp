/*
 * Checks how a mural payload turns into a page by flattening the page to a single line of text and
 * comparing it with the line expected. Qt Test calls the data slot first and then runs the test
 * slot once per row: the row's JSON goes through answerOf and MuralPage::fromJson, and describe
 * renders the result. Since one string covers the cards, the week and the content language, a slip
 * in one member shows up as a plain text difference.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/mural_page.h"

#include <QTest>

using namespace people_v2;

namespace {

/// A mural page in one line: the cards (with their language versions), the week and the
/// content language.
QString describe(const MuralPage &page)
{
    QStringList cards;
    for (const MuralCard &c : page.cards) {
        QStringList blocks;
        for (const MuralBlock &b : c.blocks)
            blocks << b.lang + u'/' + b.title + u'/' + b.body;
        // A missing member still leaves its separators behind, so the position in the line tells
        // which one is wrong: a card with nothing but the title 12 reads ",,12,,@,,~,-,[]". The
        // dash for no role keeps it apart from a role with two empty texts, which would read ":".
        cards << QStringList{c.id,
                             c.icon,
                             c.title,
                             c.body,
                             c.author + u'@' + c.photo,
                             c.image,
                             c.startsOn + u'~' + c.endsOn,
                             c.hasRole ? c.roleTone + u':' + c.roleLabel : QStringLiteral("-"),
                             u'[' + blocks.join(u';') + u']'}
                     .join(u',');
    }
    return QStringList{cards.join(u" ; "), page.weekFrom + u'~' + page.weekTo, page.contentLang}
        .join(u" | ");
}

} // namespace

/// The mural board's page reads its payload: a full page, an empty one, members of another
/// kind (a broken page reads as empty, it never fails the load), odd values and hostile texts,
/// without a widget.
class TstPeopleMuralPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"cards\":[{\"id\":4,\"icon\":\"fa-bolt\",\"title\":\"Safety\",\"body\":"
                   "\"Wear gloves\",\"author\":\"Ana\",\"photo\":\"/a.png\",\"image\":\"/i.png\","
                   "\"starts_on\":\"2026-03-09\",\"ends_on\":\"2026-03-15\",\"role\":{\"tone\":"
                   "\"blue\",\"label\":\"Lead\"},\"blocks\":[{\"lang\":\"en\",\"title\":\"Safety\","
                   "\"body\":\"Gloves\"},{\"lang\":\"ja\",\"title\":\"安全\"}]}],"
                   "\"week\":{\"from\":\"03/09\",\"to\":\"03/15\"},\"content_lang\":\"pt\"}")
            << QStringLiteral(
                   "4,fa-bolt,Safety,Wear gloves,Ana@/a.png,/i.png,2026-03-09~2026-03-15,"
                   "blue:Lead,[en/Safety/Gloves;ja/安全/] | 03/09~03/15 | pt");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" | ~ | ");
        QTest::newRow("members of another kind")
            << QByteArray("{\"cards\":{\"id\":1},\"week\":\"03/09\",\"content_lang\":[\"pt\"]}")
            << QStringLiteral(" | ~ | ");
        // Two of the four entries survive: "x" and null are not objects and leave no card. An
        // empty role object counts as no role, just as the text "Lead" does, the number 12 becomes
        // the text "12", and of the blocks [1,{"lang":"en"}] the object stays, as "en//".
        QTest::newRow("odd members of a card")
            << QByteArray("{\"cards\":[{\"role\":{},\"blocks\":\"en\",\"title\":12},\"x\",null,"
                          "{\"role\":\"Lead\",\"blocks\":[1,{\"lang\":\"en\"}]}]}")
            << QStringLiteral(",,12,,@,,~,-,[] ; ,,,,@,,~,-,[en//] | ~ | ");
        QTest::newRow("hostile texts")
            << QByteArray("{\"cards\":[{\"title\":\"<b>Safety</b>\",\"body\":\"<script>\"}]}")
            << QStringLiteral(",,<b>Safety</b>,<script>,@,,~,-,[] | ~ | ");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MuralPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstPeopleMuralPage)
#include "tst_people_mural_page.moc"
