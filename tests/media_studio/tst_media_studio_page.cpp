/*
 * Turns small JSON fixtures into a MediaStudioPage and checks the result as one line of text. A
 * fixture goes through answerOf to become a JSON object, fromJson reads that into a page, and the
 * describe overloads flatten the page so that a single string comparison covers its fields, their
 * order and the gaps. The data rows run from a complete answer to one whose values have the wrong
 * kinds. Model lookup is tested apart, on a page built the same way.
 */
#include "test_support.h"

#include "screens/media_studio/model/media_studio_page.h"

#include <QTest>

namespace {

/// The answer of a fixture written with ' for " (so the fixtures read as they are sent).
kjson::Object answerOf(const QByteArray &json)
{
    // Every apostrophe becomes a double quote, so a fixture's text cannot contain one. A fixture
    // that fails to parse, or is not an object, yields an empty object and so reads just like
    // "{}".
    const std::optional<kjson::Value> value = kjson::parse(QByteArray(json).replace('\'', '"'));
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

// Keeps the list's order and prints a pair even when its value is empty, so 'jp':[] shows up as
// "jp=" instead of vanishing.
QString describe(const QList<std::pair<QString, QString>> &pairs)
{
    QStringList out;
    for (const auto &[key, value] : pairs)
        out << key + u'=' + value;
    return out.join(u',');
}

// "~" marks a model with no variant label, which keeps it apart from an empty label, printed as
// "()". L and C appear only when the language note or company flag is set: "manual:Manual(~)//L{}"
// has no type label, kind, family or title. Of the content, only the title is printed.
QString describe(const QList<MediaStudioModel> &family)
{
    QStringList out;
    for (const MediaStudioModel &m : family)
        out << QStringLiteral("%1:%2(%3)%4/%5/%6%7%8")
                       .arg(m.key, m.name, m.variantLabel.value_or(QStringLiteral("~")),
                            m.typeLabel, m.kind, m.family,
                            m.langNote ? QStringLiteral("L") : QString(),
                            m.company ? QStringLiteral("C") : QString()) +
                   u'{' + m.content.value(QStringLiteral("title")) + u'}';
    return out.join(u',');
}

/// A studio page in one line: its texts, languages and papers, the three families, the tree
/// (group, item, type with caption and models) and two texts (one sent, one missing).
QString describe(const MediaStudioPage &page)
{
    // Built from the inside out. Brackets are written even around nothing, so a group without
    // items still shows as "g//{}".
    QStringList tree;
    for (const MediaStudioTreeGroup &group : page.tree) {
        QStringList items;
        for (const MediaStudioTreeItem &item : group.items) {
            QStringList types;
            for (const MediaStudioTreeType &type : item.types)
                types << type.key + u'(' + type.label + u')' + type.models.join(u'+');
            items << item.key + u'/' + item.name + u'[' + types.join(u';') + u']';
        }
        tree << group.key + u'/' + group.label + u'/' + group.count + u'{' + items.join(u' ') +
                    u'}';
    }
    // Nine parts joined by " | ", the first holding five fields split by slashes. An empty page
    // therefore gives "////" followed by eight empty parts, and a new part here changes the
    // expected text of every row.
    return QStringList{page.title + u'/' + page.count + u'/' + page.webUrl + u'/' + page.docLang +
                           u'/' + page.selected,
                       describe(page.languages),
                       describe(page.papers),
                       describe(page.catalog),
                       describe(page.docs),
                       describe(page.cards),
                       tree.join(u' '),
                       page.text(QStringLiteral("copy"), QStringLiteral("crumb")),
                       page.text(QStringLiteral("card_copy"), QStringLiteral("missing"))}
        .join(u" | ");
}

} // namespace

/// How the print-media studio reads its page, from a whole one to broken ones.
class TstMediaStudioPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Languages stay in the order sent, pt before jp, and take the second name of their list.
        // The tree's poster gets its caption from 'types', while 'x' has no entry there and no
        // list of models, hence "x()".
        QTest::newRow("whole")
            << QByteArray("{'title':'Estúdio','count':12,'web_url':'https://x/m','doclang':'pt',"
                          "'selected':'meeting','languages':{'pt':['Português','PT'],'jp':[]},"
                          "'papers':{'a4_plain':{'label':'A4'}},"
                          "'catalog':{'meeting':{'name':'Reunião','variant_label':'Azul',"
                          "'type_label':'Cartaz','kind':'sign','family':'telephone',"
                          "'content':{'title':'Olá','cta':3}}},"
                          "'docs':{'manual':{'name':'Manual','lang_note':true}},"
                          "'cards':{'ana':{'name':'Ana','company':true}},"
                          "'types':{'poster':{'label':'Pôster'}},"
                          "'tree':{'covers':{'label':'Capas','count':'2','items':{'meetings':"
                          "{'name':'Reuniões','types':{'poster':['meeting','manual'],'x':'y'}}}}},"
                          "'copy':{'crumb':'Início'}}")
            << QStringLiteral("Estúdio/12/https://x/m/pt/meeting | pt=PT,jp= | a4_plain=A4 | "
                              "meeting:Reunião(Azul)Cartaz/sign/telephone{Olá} | "
                              "manual:Manual(~)//L{} | ana:Ana(~)//C{} | "
                              "covers/Capas/2{meetings/Reuniões[poster(Pôster)meeting+manual;"
                              "x()]} | Início | ");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("//// |  |  |  |  |  |  |  | ");
        // A list where an object belongs leaves that part empty, but an entry of the wrong kind
        // inside an object keeps its key with blank fields: 'a':1 gives "a=" and 'g':5 gives
        // "g//{}".
        QTest::newRow("kinds that do not read")
            << QByteArray("{'languages':['pt'],'papers':{'a':1},'catalog':{'m':7},'docs':[1],"
                          "'tree':{'g':5,'h':{'items':{'i':null}}},'copy':['crumb'],"
                          "'types':[1]}")
            << QStringLiteral("//// |  | a= | m:(~)//{} |  |  | g//{} h//{i/[]} |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MediaStudioPage::fromJson(answerOf(json))), expected);
    }

    void findsModels()
    {
        const MediaStudioPage page = MediaStudioPage::fromJson(
            answerOf("{'catalog':{'a':{'name':'A'},'b':{'name':'B','variant_label':''}}}"));
        // An empty variant label still counts as present, so the separator is added after the name
        // with nothing behind it.
        QCOMPARE(MediaStudioPage::find(page.catalog, QStringLiteral("b"))->fullName(),
                 QStringLiteral("B · "));
        // The key "a" exists in the catalog but not in the docs, which shows that the lookup stays
        // within the family it is given.
        QVERIFY(!MediaStudioPage::find(page.docs, QStringLiteral("a")));
        QVERIFY(!MediaStudioPage::find(page.catalog, QStringLiteral("c")));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class.
QTEST_MAIN(TstMediaStudioPage)
#include "tst_media_studio_page.moc"
