/*
 * Feeds JSON answers to PresentationsPage::fromJson and compares what comes out with expected
 * values. In both tests answerOf turns a row's bytes into the object that fromJson reads. One test
 * flattens the whole page through describe, so a single string comparison covers every deck; the
 * other looks only at the list of previews, which also holds those of decks left out of the page.
 */
#include "json_fixture.h"

#include "screens/presentations/model/presentations_page.h"

#include <QTest>

namespace {

/// A colour as "#rrggbb", or "-" for none.
QString colour(const std::optional<QColor> &value)
{
    // QColor::name() writes lowercase hex, so "#AABBCC" in a fixture is expected back as
    // "#aabbcc".
    return value ? value->name() : QStringLiteral("-");
}

/// A list page in one line: "offline" or "online", then each deck as slug, its three colours,
/// its title and subtitle in pt, jp and en, and its preview address.
QString describe(const PresentationsPage &page)
{
    QStringList parts{page.offline ? QStringLiteral("offline") : QStringLiteral("online")};
    for (const DxDeckSummary &deck : page.decks) {
        QStringList texts;
        for (const QString &lang :
             {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")})
            texts << deck.title(lang) + u'/' + deck.subtitle(lang);
        // One arg() call with all six texts fills the places in a single pass, so a "%1" inside a
        // title would stay as it is.
        parts << QStringLiteral("%1 %2,%3,%4 [%5] %6")
                     .arg(deck.slug, colour(deck.accent), colour(deck.accent2), colour(deck.deep),
                          texts.join(u' '), deck.previewImage);
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs each private slot as a test, once for every row of the slot with the same name plus
// "_data".
class TstPresentationsPage final : public QObject {
    Q_OBJECT
private slots:
    void readsTheList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a deck")
            << QByteArray(R"({"decks":[{"slug":"dx","title":{"pt":"Olá","en":"Hi"},
                "subtitle":"Sub","preview_image":"/assets/p.png",
                "palette":{"accent":"\u0023AABBCC","accent2":"\u0023112233","deep":"\u0023000001"}}]})")
            << QStringLiteral("online | dx #aabbcc,#112233,#000001 [Olá/Sub Hi/Sub Hi/Sub] "
                              "/assets/p.png");
        // A null text counts as missing, so jp fills in for pt and en. The expected line ends in a
        // space because the preview address after it is empty.
        QTest::newRow("stored copy, slug made safe, text fallbacks")
            << QByteArray(R"({"_offline":true,"decks":[{"slug":"Sales_Deck",
                "title":{"jp":"題","en":null},"subtitle":{"pt":"P"}}]})")
            << QStringLiteral("offline | salesdeck -,-,- [題/P 題/P 題/P] ");
        QTest::newRow("offline only when literally true")
            << QByteArray(R"({"_offline":"true","decks":[]})") << QStringLiteral("online");
        // "__" has nothing left once its underscores are dropped, so it is skipped like a missing
        // slug.
        QTest::newRow("unsafe slugs and non-map entries are skipped")
            << QByteArray(R"({"decks":[1,"dx",null,{"slug":"__"},{"title":"x"},{"slug":"a-1"}]})")
            << QStringLiteral("online | a-1 -,-,- [/ / /] ");
        // Only the six-digit form gives a colour here: "red" and "#ABC" read as none, though
        // QColor knows both. The number 42 becomes text, but a list as preview address becomes
        // empty.
        QTest::newRow("malformed colours and texts")
            << QByteArray(R"({"decks":[{"slug":"x","palette":{"accent":"red",
                "accent2":"\u0023ABC","deep":7},"title":42,"subtitle":{"fr":"Salut"},
                "preview_image":["/assets/a"]}]})")
            << QStringLiteral("online | x -,-,- [42/ 42/ 42/] ");
        QTest::newRow("palette of another kind")
            << QByteArray(R"({"decks":[{"slug":"x","palette":"\u0023FFFFFF"}]})")
            << QStringLiteral("online | x -,-,- [/ / /] ");
        QTest::newRow("decks no list")
            << QByteArray(R"({"decks":{"slug":"dx"}})") << QStringLiteral("online");
        QTest::newRow("broken answer") << QByteArray("{\"decks\":[") << QStringLiteral("online");
    }
    void readsTheList()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(PresentationsPage::fromJson(answerOf(json))), expected);
    }

    void keepsEveryPreview_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("previews");
        // The 7 adds no entry, while the deck "x" without a preview adds an empty one, so four
        // list items give three previews.
        QTest::newRow("skipped decks keep theirs")
            << QByteArray(R"({"decks":[{"slug":"__","preview_image":"/assets/a.png"},7,)"
                          R"({"slug":"dx","preview_image":"/assets/b.png"},{"slug":"x"}]})")
            << QStringList{"/assets/a.png", "/assets/b.png", ""};
        QTest::newRow("texts of another kind")
            << QByteArray(R"({"decks":[{"preview_image":5},{"preview_image":["/assets/c"]}]})")
            << QStringList{"5", ""};
        QTest::newRow("decks no list") << QByteArray(R"({"decks":"x"})") << QStringList();
    }
    void keepsEveryPreview()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, previews);
        QCOMPARE(PresentationsPage::fromJson(answerOf(json)).previews, previews);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included here for
// the test to link.
QTEST_MAIN(TstPresentationsPage)
#include "tst_presentations_page.moc"
