// The help wiki of the sample company (data/wiki/wiki.json, texts in pt, ja and en): the
// index (topics of every tab, the news releases, the facets), one topic by slug or id, and a
// search over titles, summaries and blocks with the topic, role and platform filters. Answers
// carry an entity tag and answer 304 to a matching If-None-Match. Any other `ui_lang` gets the
// Japanese texts with "lang_fallback" true. Pictures come from data/wiki/img/ under /wiki-img/.
#include "sample_server.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sample_wiki {

// Reads the file anew on each call, so an edited wiki.json shows at the next request. A missing
// file, or one that does not parse to an object, gives an empty object, which the callers take as
// a wiki without topics.
QJsonObject wikiData(const KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/wiki/wiki.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Exactly these three keys make a text: with a fourth key the object counts as ordinary data, and
// localised() goes into its members instead of picking one.
bool isTexts(const QJsonObject &object)
{
    return object.size() == 3 && object.contains(u"pt") && object.contains(u"ja") &&
           object.contains(u"en");
}

// Every {pt, ja, en} object of the data as the text of one language.
QJsonValue localised(const QJsonValue &value, const QString &lang)
{
    // The test for a text comes before the walk into the members.
    // {"title":{"pt":"Solda","ja":"溶接","en":"Welding"}} with "en" becomes {"title":"Welding"};
    // numbers, booleans and plain strings fall through to the end unchanged.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (isTexts(object))
            return object.value(lang);
        QJsonObject out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), localised(it.value(), lang));
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(localised(element, lang));
        return out;
    }
    return value;
}

// The short form for lists: every member of the topic except its blocks. It works on a copy, so
// the caller can still read the blocks afterwards.
QJsonObject cardOf(const QJsonObject &topic)
{
    QJsonObject card = topic;
    card.remove(QStringLiteral("blocks"));
    return card;
}

// Title, summary and block texts are joined with spaces so that the last word of one part does not
// run into the first of the next. The case folding must match the one applied to the query, or
// capitals would prevent a hit.
QString searchable(const QJsonObject &topic)
{
    QString text = topic.value(u"title").toString() + u' ' + topic.value(u"summary").toString();
    for (const QJsonValue &block : topic.value(u"blocks").toArray())
        text += u' ' + block.toObject().value(u"text").toString();
    return text.toCaseFolded();
}

// An empty filter lets every topic pass, and so does a topic whose list is missing or empty: no
// "roles" means the topic is for all roles. Otherwise the wanted name must be in the list exactly
// as written.
bool listedFor(const QJsonObject &topic, const char *member, const QString &wanted)
{
    const QJsonArray list = topic.value(QLatin1String(member)).toArray();
    return wanted.isEmpty() || list.isEmpty() || list.contains(wanted);
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &body)
{
    // QJsonObject keeps its keys sorted, so equal content gives equal bytes and with them an equal
    // tag. The tag is hashed from the localised body, so a change of text changes it too.
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QByteArray tag =
        '"' + QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex().left(16) + '"';
    // The quotes are part of the tag and of the comparison. The 304 repeats the tag and has no
    // body, since the client already holds that content.
    if (exchange->request().header("If-None-Match") == tag) {
        exchange->respond(304, {{"ETag", tag}}, {});
        return;
    }
    exchange->respond(200, {{"Content-Type", "application/json; charset=utf-8"}, {"ETag", tag}},
                      json);
}

const KSampleRoute kWiki(
    "GET", "/api/wiki/v1.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        QString asked = request.queryValue(QStringLiteral("ui_lang"));
        // "jp" is taken as "ja" before the check below, so it does not count as a fallback. A
        // missing `ui_lang` does: it gets "ja" with "lang_fallback" true.
        if (asked == u"jp")
            asked = QStringLiteral("ja");
        const bool known = asked == u"pt" || asked == u"ja" || asked == u"en";
        const QString lang = known ? asked : QStringLiteral("ja");
        // The whole data is localised before the action is looked at, so the code below handles
        // plain strings. It also means that a search sees the words of the chosen language and not
        // those of the other two.
        const QJsonObject data = localised(wikiData(server), lang).toObject();
        const QJsonArray topics = data.value(u"topics").toArray();
        const QString action = request.queryValue(QStringLiteral("action"));
        if (action == u"index") {
            // Starting from a copy of all the data keeps its other members in the answer; the
            // insert below then replaces the full topics with their cards.
            QJsonObject index = data;
            QJsonArray cards;
            for (const QJsonValue &topic : topics)
                cards.append(cardOf(topic.toObject()));
            index.insert(QStringLiteral("topics"), cards);
            index.insert(QStringLiteral("lang"), lang);
            index.insert(QStringLiteral("lang_fallback"), !known);
            answer(exchange, index);
            return;
        }
        if (action == u"topic") {
            const QString ref = request.queryValue(QStringLiteral("slug"));
            for (const QJsonValue &value : topics) {
                QJsonObject topic = value.toObject();
                // The id is compared as decimal text, so slug=12 finds the topic with id 12. The
                // first match in file order wins.
                if (topic.value(u"slug").toString() == ref ||
                    QString::number(topic.value(u"id").toInteger()) == ref) {
                    topic.insert(QStringLiteral("lang"), lang);
                    topic.insert(QStringLiteral("web_url"),
                                 QStringLiteral("https://core.brisel.test/modules/guides/") +
                                     topic.value(u"slug").toString());
                    answer(exchange, QJsonObject{{QStringLiteral("topic"), topic}});
                    return;
                }
            }
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        if (action == u"search") {
            // Empty parts are skipped, so "  Steel  FRAME " becomes "steel" and "frame".
            const QStringList words = request.queryValue(QStringLiteral("q"))
                                          .toCaseFolded()
                                          .split(u' ', Qt::SkipEmptyParts);
            const QString screen = request.queryValue(QStringLiteral("topic"));
            const QString role = request.queryValue(QStringLiteral("role"));
            const QString platform = request.queryValue(QStringLiteral("platform"));
            QJsonArray results;
            for (const QJsonValue &value : topics) {
                const QJsonObject topic = value.toObject();
                // Stricter than listedFor(): with this filter set, a topic that names no "topic"
                // does not pass.
                if (!screen.isEmpty() && topic.value(u"topic").toString() != screen)
                    continue;
                if (!listedFor(topic, "roles", role) || !listedFor(topic, "platforms", platform))
                    continue;
                const QString text = searchable(topic);
                // std::all_of is true for an empty list, so without the first test an empty query
                // would return every topic. Each word may stand anywhere in the text, also inside
                // a longer word: "weld" finds "welding".
                if (words.isEmpty() ||
                    !std::all_of(words.cbegin(), words.cend(),
                                 [&text](const QString &word) { return text.contains(word); }))
                    continue;
                QJsonObject card = cardOf(topic);
                // The snippet is the summary, also when the words were found in a block.
                card.insert(QStringLiteral("snippet"), topic.value(u"summary"));
                results.append(card);
            }
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{QStringLiteral("results"), results}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        kSampleJson(exchange, 400, R"({"error":"unknown_action"})");
    });

// The guide's pictures, public like the rest of the wiki's media.
const KSampleGate kPictures([](KSampleServer &server,
                               const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    static const QString prefix = QStringLiteral("/wiki-img/");
    // False leaves the request to others, with nothing sent; true, further down, means that an
    // answer has gone out.
    if (request.method != "GET" || !request.path.startsWith(prefix))
        return false;
    const QString name = request.path.mid(prefix.size());
    QFile file(server.dataDir() + QStringLiteral("/wiki/img/") + name);
    // The name must be a single .png file directly in the folder: a slash or a leading dot is
    // refused, and ".PNG" does not match. The test below looks at this first, so a refused name is
    // never opened.
    const bool plain = !name.isEmpty() && !name.contains(u'/') && !name.startsWith(u'.') &&
                       name.endsWith(QLatin1String(".png"));
    if (!plain || !file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return true;
    }
    exchange->respond(200, {{"Content-Type", "image/png"}}, file.readAll());
    return true;
});

} // namespace sample_wiki
