/*
 * Turns the wiki server's JSON objects into value records, and answers the simple questions asked
 * of them afterwards. Members that map straight across sit in field tables that `kfield::read`
 * applies; those needing a default, a check or a second member are set after that read. A topic
 * page hands its own object to the card reader, so page heads and list entries follow the same
 * rules. The remaining methods filter, count and address finished records without changing them.
 */
#include "kits/wiki/model/wiki_records.h"
#include "core/json_fields.h"

#include <algorithm>
#include <cstdint>

namespace wiki_records {

// An empty JSON string gives a present but empty result, so a caller that wants it treated as
// absent has to test for that itself, as the poster of a block does.
std::optional<QString> stringOrNone(const kjson::Value *value)
{
    if (value && value->is_string())
        return kjson::qstr(value->get_string());
    return std::nullopt;
}

// Every element's text form, a null one included as "null".
QStringList texts(const kjson::Value *value)
{
    QStringList out;
    const kjson::Array *array = kjson::arr(value);
    // An empty list is what `matches` reads as "no restriction", so a card whose "roles" is
    // missing or is no array passes every role filter.
    if (!array)
        return out;
    for (const kjson::Value &element : *array)
        out.append(element.is_null() ? QStringLiteral("null") : kjson::textOrJson(&element));
    return out;
}

// Takes whole numbers only: a value held as a floating-point number or as text gives nothing, and
// the caller picks the default or tries another reading.
std::optional<qint64> jsonInteger(const kjson::Value *value)
{
    if (value && value->is_int64())
        return value->get_int64();
    // The bound keeps the cast from wrapping to a negative number: 9223372036854775807 still fits,
    // one more gives nothing.
    if (value && value->is_uint64() && value->get_uint64() <= quint64(INT64_MAX))
        return qint64(value->get_uint64());
    return std::nullopt;
}

} // namespace wiki_records

WikiFacet WikiFacet::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&WikiFacet::id, "id"),
                   kfield::rule(&WikiFacet::label, "label", wiki_records::stringOrNone)};
    return kfield::read<WikiFacet>(object, kFields);
}

WikiNewsItem WikiNewsItem::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&WikiNewsItem::type, "type"), kfield::anyText(&WikiNewsItem::text, "text"),
        kfield::rule(&WikiNewsItem::image, "image", wiki_records::stringOrNone)};
    return kfield::read<WikiNewsItem>(object, kFields);
}

WikiNewsRelease WikiNewsRelease::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&WikiNewsRelease::version, "version"),
                   kfield::anyText(&WikiNewsRelease::date, "date"),
                   kfield::records(&WikiNewsRelease::items, "items")};
    return kfield::read<WikiNewsRelease>(object, kFields);
}

WikiTopicCard WikiTopicCard::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&WikiTopicCard::slug, "slug"),
                   kfield::anyText(&WikiTopicCard::title, "title"),
                   kfield::anyText(&WikiTopicCard::summary, "summary"),
                   kfield::anyText(&WikiTopicCard::screen, "screen"),
                   kfield::anyText(&WikiTopicCard::topic, "topic"),
                   kfield::rule(&WikiTopicCard::roles, "roles", wiki_records::texts),
                   kfield::rule(&WikiTopicCard::platforms, "platforms", wiki_records::texts),
                   kfield::rule(&WikiTopicCard::snippet, "snippet", wiki_records::stringOrNone),
                   kfield::anyText(&WikiTopicCard::updatedAt, "updated_at")};
    WikiTopicCard card = kfield::read<WikiTopicCard>(object, kFields);
    // The server's own word is kept apart from `card.tab`, which is never left empty: without a
    // tab the card lands under "screens".
    const QString rawTab = kjson::textOrJson(kjson::at(object, "tab"));
    card.tab = rawTab.isEmpty() ? QStringLiteral("screens") : rawTab;
    const std::optional<QString> thumb = wiki_records::stringOrNone(kjson::at(object, "thumb"));
    if (thumb && thumb->startsWith(QLatin1String("https://")))
        card.thumb = thumb;
    const kjson::Value *id = kjson::at(object, "id");
    card.id = wiki_records::jsonInteger(id);
    // Second try for an id that did not arrive as an integer: the text "42" gives 42, while "4x"
    // fails the conversion and leaves the card without an id.
    if (!card.id && id) {
        bool ok = false;
        const qint64 parsed = kjson::textOrJson(id).toLongLong(&ok);
        if (ok)
            card.id = parsed;
    }
    // Either condition is enough. An archived card of the "faq" tab is therefore historic too,
    // although `history` leaves it out because that goes by the tab.
    card.historic = kjson::isTrue(kjson::at(object, "archived")) || rawTab == u"news";
    return card;
}

QString WikiTopicCard::ref() const
{
    // A historic card with id 42 gives "42"; without an id it falls back to the slug like a
    // current card.
    if (historic && id)
        return QString::number(*id);
    return slug;
}

// All given conditions must hold. Tab and screen key compare strictly, so a card without a `topic`
// fails as soon as a screen key is asked for; roles and platforms let a card pass when its own
// list is empty. The screen key is compared with `topic`, not with the `screen` member.
bool WikiTopicCard::matches(const QString &platform, const QString &role, const QString &tabName,
                            const QString &screenKey) const
{
    if (!tabName.isEmpty() && tab != tabName)
        return false;
    if (!screenKey.isEmpty() && topic != screenKey)
        return false;
    if (!role.isEmpty() && !roles.isEmpty() && !roles.contains(role))
        return false;
    if (!platform.isEmpty() && !platforms.isEmpty() && !platforms.contains(platform))
        return false;
    return true;
}

WikiBlock WikiBlock::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&WikiBlock::kind, "t"), kfield::anyText(&WikiBlock::text, "text"),
        kfield::rule(&WikiBlock::number, "n", wiki_records::jsonInteger),
        kfield::rule(&WikiBlock::src, "src", wiki_records::stringOrNone),
        kfield::anyText(&WikiBlock::title, "title")};
    WikiBlock block = kfield::read<WikiBlock>(object, kFields);
    block.level = int(wiki_records::jsonInteger(kjson::at(object, "l")).value_or(2));
    // An empty address counts as no poster here, whereas `src` keeps an empty string as a present
    // value.
    const std::optional<QString> poster = wiki_records::stringOrNone(kjson::at(object, "poster"));
    if (poster && !poster->isEmpty())
        block.poster = poster;
    block.duration = wiki_records::jsonInteger(kjson::at(object, "duration")).value_or(0);
    if (const kjson::Object *tracks = kjson::obj(kjson::at(object, "tracks"))) {
        // Pairs of key and text in the order the object yields them; an entry whose value is no
        // string is skipped without affecting the others.
        for (const auto &entry : *tracks) {
            if (entry.value().is_string())
                block.tracks.append(
                    {kjson::qstr(entry.key()), kjson::qstr(entry.value().get_string())});
        }
    }
    return block;
}

// Minutes are not carried into hours, and seconds are padded to two digits: 65 gives "1:05" and
// 3600 gives "60:00". A missing duration was read as 0 and so shows no label.
QString WikiBlock::durationLabel() const
{
    if (duration < 1)
        return {};
    return QString::number(duration / 60) + u':' +
           QStringLiteral("%1").arg(duration % 60, 2, 10, QLatin1Char('0'));
}

WikiTopic WikiTopic::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::records(&WikiTopic::blocks, "blocks"),
                   kfield::rule(&WikiTopic::webUrl, "web_url", wiki_records::stringOrNone)};
    WikiTopic topic = kfield::read<WikiTopic>(object, kFields);
    // The card's members lie beside "blocks" in the same object, not in one nested below it.
    topic.card = WikiTopicCard::fromJson(object);
    return topic;
}

WikiIndex WikiIndex::fromJson(const kjson::Object &object)
{
    WikiIndex index;
    index.langFallback = kjson::isTrue(kjson::at(object, "lang_fallback"));
    index.topics.append(kfield::listOf<WikiTopicCard>(kjson::at(object, "topics")));
    index.news.append(kfield::listOf<WikiNewsRelease>(kjson::at(object, "news")));
    // Without a facets object the three filter lists stay empty, while topics and news are still
    // filled.
    if (const kjson::Object *facets = kjson::obj(kjson::at(object, "facets"))) {
        index.screens.append(kfield::listOf<WikiFacet>(kjson::at(*facets, "screens")));
        index.roles = wiki_records::texts(kjson::at(*facets, "roles"));
        index.platforms = wiki_records::texts(kjson::at(*facets, "platforms"));
    }
    return index;
}

// Chosen by tab alone, not by `historic`, so that archived articles of other tabs do not turn up
// among the news.
QList<WikiTopicCard> WikiIndex::history() const
{
    QList<WikiTopicCard> out;
    for (const WikiTopicCard &card : topics) {
        if (card.tab == u"news")
            out.append(card);
    }
    return out;
}

int WikiIndex::countFor(const QString &tab) const
{
    // Three releases and two history cards give 5. Other tabs count their cards directly, archived
    // ones included.
    if (tab == u"news")
        return int(news.size() + history().size());
    return int(std::count_if(topics.cbegin(), topics.cend(),
                             [&tab](const WikiTopicCard &card) { return card.tab == tab; }));
}
