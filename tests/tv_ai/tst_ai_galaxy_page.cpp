/*
 * Feeds small JSON answers to the galaxy page readers and compares what they return with one
 * expected line of text. Each row's single-quoted fixture goes through quoted() and answerOf()
 * into a fromJson or fromAnswer reader, and a describe() overload, picked by the result's type,
 * flattens the outcome. The one-line form makes absent, empty and converted values visible side by
 * side, so the separators and trailing spaces in the expected strings carry meaning. The rows
 * dwell on values of the wrong type, which the readers convert, drop or replace with a default.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_ai/model/galaxy_page.h"

#include <QTest>

using namespace aigalaxy;

namespace {

// JSON written with single quotes (the fixtures hold none of their own).
QByteArray quoted(const char *json)
{
    return QByteArray(json).replace('\'', '"');
}

QString todayText(const GalaxyToday &today)
{
    // Sorting makes the line independent of the container's iteration order. A missing total shows
    // as "-", and the space after it stays even when no vault follows, which is why expected
    // strings hold "-  |" with two spaces.
    QStringList byVault;
    for (auto it = today.byVault.cbegin(); it != today.byVault.cend(); ++it)
        byVault << it.key() + u'=' + QString::number(it.value());
    byVault.sort();
    return (today.total ? QString::number(*today.total) : u"-"_qs) + u' ' + byVault.join(u',');
}

/// The boot answer's vaults, today and link count in one line.
QString describe(const GalaxyBootPage &page)
{
    QStringList vaults;
    for (const GalaxyVault &v : page.vaults) {
        // The texts are sorted within each vault, but the vaults keep the order of the page, so a
        // change in vault order fails the comparison.
        QStringList texts;
        for (auto it = v.texts.cbegin(); it != v.texts.cend(); ++it)
            texts << it.key() + u'=' + it.value();
        texts.sort();
        vaults << v.countKey + u'(' + texts.join(u',') + u')';
    }
    return vaults.join(u' ') + u" | "_qs + todayText(page.today) + u" | "_qs +
           QString::number(page.linkCount);
}

/// A feed page in one line: now, the events (or "none"), today (or "none").
QString describe(const GalaxyFeedPage &page)
{
    // An absent list and an empty one are told apart: "none" means the optional holds nothing,
    // while an empty list gives an empty string.
    QString events = u"none"_qs;
    if (page.events) {
        QStringList list;
        for (const GalaxyEvent &e : *page.events)
            list << e.key() + u'/' + e.vault.text() + u'/' + e.vault.form() + u'/' + e.note.text() +
                        u'/' + e.title.text();
        events = list.join(u';');
    }
    // Here "none" means there is no today at all; a today without a total would print "-" instead.
    return page.now + u" | "_qs + events + u" | "_qs +
           (page.today ? todayText(*page.today) : u"none"_qs);
}

/// A note answer in one line, or "no answer".
QString describe(const std::optional<GalaxyNote> &note)
{
    if (!note)
        return u"no answer"_qs;
    // Empty fields still get their comma, so a value that lands in the wrong field shows up.
    // "from:" with nothing after it means there are sources but the first has no label.
    return QStringList{note->id,
                       note->learnedBy,
                       note->created,
                       note->updated,
                       QString::number(note->links),
                       note->snippet,
                       note->hasSources ? u"from:"_qs + note->firstSource : u"-"_qs}
        .join(u',');
}

} // namespace

/// The knowledge galaxy's answers beside its star map, read once without a widget: the boot
/// answer's vaults and counts, feed pages (events that are no list read as none, entries that
/// are no map left out) and a note's detail (a note that is no map is no answer); nothing here
/// fails a load.
class TstAiGalaxyPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheBoot_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The entry 'odd' is dropped, the null icon is left out, and the numbers 3 and 7 become
        // text. Vault counts are lenient: '4' reads as 4, 2.9 is cut to 2 and a list counts as 0.
        // The total keeps its fraction.
        QTest::newRow("vaults, today and links")
            << quoted("{'vaults':[{'key':'v0','name':'Factory','icon':null,'color':'#999',"
                      "  'what':3},'odd',{'key':7}],"
                      "'today':{'total':12.5,'by_vault':{'v0':'4','v1':2.9,'v2':[1]}},"
                      "'links':[[0,1],[1,2]],'nodes':[]}")
            << QStringLiteral("v0(color=#999,key=v0,name=Factory,what=3) 7(key=7) | "
                              "12.5 v0=4,v1=2,v2=0 | 2");
        QTest::newRow("lists of another kind")
            << quoted("{'vaults':{'a':1},'today':'x','links':{}}") << QStringLiteral(" | -  | 0");
        // Unlike a vault's count, a total written as text is not converted; it reads as absent.
        QTest::newRow("a total in text")
            << quoted("{'today':{'total':'12','by_vault':3}}") << QStringLiteral(" | -  | 0");
    }
    void readsTheBoot()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GalaxyBootPage::fromJson(answerOf(json))), expected);
    }

    void readsAFeedPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The bare 7 is dropped. In the second event the missing note and kind become "null"
        // inside the key, which joins time, note and kind. A null vault has an empty text() but
        // the form() "null", and a title that is a map is shown as its JSON.
        QTest::newRow("events and today")
            << quoted("{'now':'2024-03-01 00:01:00','events':[{'at':'t','note':'v0-1','kind':"
                      "'new','vault':'v0','title':'T'},7,{'at':3,'vault':null,'title':{'a':1}}],"
                      "'today':{'total':2}}")
            << QStringLiteral("2024-03-01 00:01:00 | t|v0-1|new/v0/v0/v0-1/T;"
                              "3|null|null//null//{\"a\":1} | 2 ");
        QTest::newRow("events that are no list")
            << quoted("{'now':5,'events':'x','today':[1]}") << QStringLiteral("5 | none | none");
        // Missing events read as an empty list, so the middle part is blank, whereas events of the
        // wrong type in the row above give "none".
        QTest::newRow("nothing") << QByteArray("{}") << QStringLiteral(" |  | none");
    }
    void readsAFeedPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GalaxyFeedPage::fromJson(answerOf(json))), expected);
    }

    void readsANote_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full note")
            << quoted("{'note':{'id':'v0-7','learned_by':'owner_chat','created':'2024-05-02',"
                      "'updated':null,'links':12,'snippet':'S','sources':[{'label':'Chat'},2]}}")
            << QStringLiteral("v0-7,owner_chat,2024-05-02,,12,S,from:Chat");
        // A numeric id becomes text, but links given as text count as 0. The first source is not a
        // map, so it has no label, yet the note still counts as having sources.
        QTest::newRow("links in text, a first source no map")
            << quoted("{'note':{'id':3,'links':'12','sources':['x']}}")
            << QStringLiteral("3,,,,0,,from:");
        QTest::newRow("no sources")
            << quoted("{'note':{'sources':[]}}") << QStringLiteral(",,,,0,,-");
        // Null and a wrong type part ways here: null yields a note with default fields, while the
        // list in the next row yields no note at all.
        QTest::newRow("a null note is an empty one")
            << quoted("{'note':null}") << QStringLiteral(",,,,0,,-");
        QTest::newRow("a note that is no map") << quoted("{'note':[1]}") << u"no answer"_qs;
    }
    void readsANote()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GalaxyNote::fromAnswer(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstAiGalaxyPage)
#include "tst_ai_galaxy_page.moc"
