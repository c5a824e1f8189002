/*
 * Checks the reply card's reading rules without any window. describe() reads a message's card and
 * its leftover attachments and joins them into one line in a fixed order, which the first table
 * compares with the expected line. Two further tables cover the caption picked for a version and
 * the colour made from a text. Nothing is kept between the rows.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/reports/model/report_card.h"

#include <QTest>

#include <algorithm>

namespace {

// QHash hands out its entries in no fixed order, so they are sorted before joining. Without that
// the same map could give a different line from one run to the next.
QString mapText(const QHash<QString, QString> &map)
{
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries << it.key() + u'=' + it.value();
    std::sort(entries.begin(), entries.end());
    return entries.join(u',');
}

/// A message's reply card in one line: "none" without a card; else the card's texts, each
/// version (code, label, title, state label, summary, undo, the lists, headings, auto
/// flag), each picture (address, name, caption, captions, number, video) and the numbers of the
/// attachments the gallery leaves to the message.
QString describe(const QByteArray &json)
{
    const kjson::Object message = answerOf(json);
    QStringList others;
    // Collected before the card is looked at, because the line for a message without a card lists
    // them too.
    for (const kjson::Object &attachment : reportCardOtherAttachments(message))
        others << kjson::str(attachment, "id");
    const std::optional<ReportCard> card = reportCardOf(message);
    if (!card)
        return QStringLiteral("none | ") + others.join(u',');
    // Empty members keep their slashes, so a card with none of these five texts starts with
    // "////".
    QStringList parts{card->defaultLang + u'/' + card->state + u'/' + card->stateLabel + u'/' +
                      card->stateColor + u'/' + card->technical};
    for (const ReportCardTab &tab : card->tabs) {
        // Eleven fields give ten slashes, whatever is empty, so a value that lands in the wrong
        // field shows as a shifted slash.
        parts << QStringList{tab.lang,
                             tab.label,
                             tab.title,
                             tab.stateLabel,
                             tab.summary,
                             tab.undo,
                             tab.changes.join(u';'),
                             tab.howto.join(u';'),
                             tab.pending.join(u';'),
                             mapText(tab.labels),
                             tab.autoTranslated ? QStringLiteral("auto") : QString()}
                     .join(u'/');
    }
    for (const ReportCardMedia &item : card->media) {
        // A dash marks a captions map or attachment number that is absent. An empty map would show
        // as {} and the number 0 as 0, so absent and empty stay apart.
        parts << QStringList{item.url,
                             item.name,
                             item.caption,
                             item.captions ? u'{' + mapText(*item.captions) + u'}'
                                           : QStringLiteral("-"),
                             item.attachmentId ? QString::number(*item.attachmentId)
                                               : QStringLiteral("-"),
                             item.video ? QStringLiteral("video") : QString()}
                     .join(u'/');
    }
    QStringList ids;
    for (qint64 id : card->mediaIds())
        ids << QString::number(id);
    // mediaIds() is a set without a fixed order. The sort compares texts, so 12 comes before 9 in
    // the expected lines.
    std::sort(ids.begin(), ids.end());
    parts << u'[' + ids.join(u',') + u']' << others.join(u',');
    return parts.join(u" | ");
}

} // namespace

/// The reply card's reading rules over messages: a full card, cards that are none (no map, no
/// tab map), members of another kind (read as empty), hostile texts kept as they came, and a
/// broken answer; without a widget.
class TstReportCardModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheCard_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The text "skip" and the 7 are no maps and vanish from their lists. The changes drop the
        // blank and the null, and the single text howto becomes a list of one. The blank label x
        // is dropped, yet the empty ja caption is kept. A picture whose number is "abc" stays, but
        // without a number. The gallery takes attachment 9, so 10 is left, and "x" is no
        // attachment.
        QTest::newRow("a full card")
            << QByteArray(R"({"attachments":[{"id":9},{"id":10},"x"],"card":{
                "default_lang":" pt ","state":"done","state_label":"Feito","state_color":"1E5DC8",
                "technical":"log","tabs":[{"lang":" pt ","label":"Português","title":"T",
                "state_label":"S","summary":" Resumo ","undo":"U","changes":["a"," ",null,3],
                "howto":"one","pending":[],"labels":{"summary":" Sum ","x":" ","n":4},
                "auto_translated":true},"skip",{"lang":"ja","auto_translated":"true"}],
                "media":[{"url":" /a.png ","name":"shot","caption":"Before","attachment_id":9},
                {"url":"/v.mp4","kind":"video","captions":{"pt":" Depois ","ja":""},
                "attachment_id":"12"},{"attachment_id":"abc"},7]}})")
            << QStringLiteral(
                   "pt/done/Feito/1E5DC8/log | "
                   "pt/Português/T/S/Resumo/U/a;3/one//n=4,summary=Sum/auto | "
                   "ja////////// | "
                   "/a.png/shot/Before/-/9/ | /v.mp4///{ja=,pt=Depois}/12/video | ///-/-/ | "
                   "[12,9] | 10");
        QTest::newRow("no card") << QByteArray(R"({"attachments":[{"id":9}]})")
                                 << QStringLiteral("none | 9");
        QTest::newRow("card no map")
            << QByteArray(R"({"card":"x","attachments":[{"id":9}]})") << QStringLiteral("none | 9");
        // Not one tab is a map, so there is no card. Its media then claim nothing, and attachment
        // 9 stays with the message instead of disappearing.
        QTest::newRow("no tab map")
            << QByteArray(R"({"card":{"tabs":["pt",1],"media":[{"attachment_id":9}]},
                "attachments":[{"id":9}]})")
            << QStringLiteral("none | 9");
        QTest::newRow("tabs no list")
            << QByteArray(R"({"card":{"tabs":"x","media":[{"attachment_id":9}]},
                "attachments":[{"id":9}]})")
            << QStringLiteral("none | 9");
        // A number where a text belongs is still read, so the code becomes "5". Lists and maps in
        // place of texts are empty, and attachments given as a map yield none.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"card":{"default_lang":["pt"],"state":{},"media":"x",
                "tabs":[{"lang":5,"labels":["x"],"changes":{"a":1},"summary":null}]},
                "attachments":{"id":9}})")
            << QStringLiteral("//// | 5////////// | [] | ");
        // One empty map is enough of a tab for a card. The pictures keep 0 and -1, but mediaIds()
        // leaves them out, so the attachments with those ids stay with the message. 3.7 is cut to
        // 3 and claims attachment 3.
        QTest::newRow("numbers below one and whole parts")
            << QByteArray(R"({"card":{"tabs":[{}],"media":[{"attachment_id":0},
                {"attachment_id":-1},{"attachment_id":3.7}]},
                "attachments":[{"id":0},{"id":-1},{"id":3}]})")
            << QStringLiteral("//// | ////////// | ///-/0/ | ///-/-1/ | ///-/3/ | [3] | 0,-1");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"card":{"state_label":"<b>x</b>","tabs":[{"lang":"en",
                "summary":"<script>alert(1)</script>"}]}})")
            << QStringLiteral("//<b>x</b>// | en////<script>alert(1)</script>////// | [] | ");
        QTest::newRow("broken answer")
            << QByteArray(R"({"card":{"tabs":[{"lang")") << QStringLiteral("none | ");
    }

    void readsTheCard()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(json), expected);
    }

    void captionsByVersion_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain caption, default version")
            << QByteArray(R"({"caption":" Before "})") << QStringLiteral("pt")
            << QStringLiteral("Before");
        QTest::newRow("plain caption, other version")
            << QByteArray(R"({"caption":"Before"})") << QStringLiteral("ja") << QString();
        // Once a captions map exists the plain caption is out of play, even for the default
        // version, so pt without an entry gives an empty text.
        QTest::newRow("captions map wins")
            << QByteArray(R"({"caption":"Before","captions":{"ja":"前"}})") << QStringLiteral("pt")
            << QString();
        QTest::newRow("captions map, its version")
            << QByteArray(R"({"caption":"Before","captions":{"ja":" 前 "}})")
            << QStringLiteral("ja") << QStringLiteral("前");
        // Captions that are no map count as absent, and the plain caption applies again.
        QTest::newRow("captions no map") << QByteArray(R"({"caption":"Before","captions":"x"})")
                                         << QStringLiteral("pt") << QStringLiteral("Before");
    }

    void captionsByVersion()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // The second argument names the card's default version, which is pt in every row; only
        // lang changes.
        QCOMPARE(ReportCardMedia::fromJson(answerOf(json)).captionIn(lang, QStringLiteral("pt")),
                 expected);
    }

    void colours_data()
    {
        // The test passes black as the fallback and no row spells black, so #ff000000 in the
        // expected column means that the text was refused.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("six digits") << QStringLiteral("1E5DC8") << QStringLiteral("#ff1e5dc8");
        QTest::newRow("hash and blanks")
            << QStringLiteral(" #1e5dc8 ") << QStringLiteral("#ff1e5dc8");
        QTest::newRow("alpha first") << QStringLiteral("801E5DC8") << QStringLiteral("#801e5dc8");
        QTest::newRow("three digits") << QStringLiteral("#0a0") << QStringLiteral("#ff000000");
        QTest::newRow("ten digits") << QStringLiteral("1E5DC8FF00") << QStringLiteral("#ff000000");
        QTest::newRow("not hex") << QStringLiteral("zzzzzz") << QStringLiteral("#ff000000");
        // These characters are digits in Unicode but not ASCII hex digits. A check that only asks
        // whether a character is a digit would let them through.
        QTest::newRow("full-width digits")
            << QStringLiteral("１２３４５６") << QStringLiteral("#ff000000");
        QTest::newRow("empty") << QString() << QStringLiteral("#ff000000");
    }

    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // HexArgb writes the alpha in front. The default form of name() leaves it out, and the
        // "alpha first" row would then prove nothing about it.
        QCOMPARE(rcard::hexColor(text, Qt::black).name(QColor::HexArgb), expected);
    }
};

QTEST_MAIN(TstReportCardModel)
#include "tst_report_card_model.moc"
