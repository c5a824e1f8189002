#include "kits/wiki/model/wiki_records.h"
#include "core/json_fields.h"

#include <algorithm>
#include <cstdint>

namespace wiki_records {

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
    if (!array)
        return out;
    for (const kjson::Value &element : *array)
        out.append(element.is_null() ? QStringLiteral("null") : kjson::textOrJson(&element));
    return out;
}

std::optional<qint64> jsonInteger(const kjson::Value *value)
{
    if (value && value->is_int64())
        return value->get_int64();
    if (value && value->is_uint64() && value->get_uint64() <= quint64(INT64_MAX))
        return qint64(value->get_uint64());
    return std::nullopt;
}

} // namespace wiki_records

WikiFacet WikiFacet::fromJson(const kjson::Object &object)
{
    return {kjson::textOrJson(kjson::at(object, "id")),
            wiki_records::stringOrNone(kjson::at(object, "label"))};
}

WikiNewsItem WikiNewsItem::fromJson(const kjson::Object &object)
{
    return {kjson::textOrJson(kjson::at(object, "type")),
            kjson::textOrJson(kjson::at(object, "text")),
            wiki_records::stringOrNone(kjson::at(object, "image"))};
}

WikiNewsRelease WikiNewsRelease::fromJson(const kjson::Object &object)
{
    WikiNewsRelease release;
    release.version = kjson::textOrJson(kjson::at(object, "version"));
    release.date = kjson::textOrJson(kjson::at(object, "date"));
    release.items.append(kfield::listOf<WikiNewsItem>(kjson::at(object, "items")));
    return release;
}

WikiTopicCard WikiTopicCard::fromJson(const kjson::Object &object)
{
    WikiTopicCard card;
    card.slug = kjson::textOrJson(kjson::at(object, "slug"));
    card.title = kjson::textOrJson(kjson::at(object, "title"));
    card.summary = kjson::textOrJson(kjson::at(object, "summary"));
    const QString rawTab = kjson::textOrJson(kjson::at(object, "tab"));
    card.tab = rawTab.isEmpty() ? QStringLiteral("screens") : rawTab;
    card.screen = kjson::textOrJson(kjson::at(object, "screen"));
    card.topic = kjson::textOrJson(kjson::at(object, "topic"));
    card.roles = wiki_records::texts(kjson::at(object, "roles"));
    card.platforms = wiki_records::texts(kjson::at(object, "platforms"));
    const std::optional<QString> thumb = wiki_records::stringOrNone(kjson::at(object, "thumb"));
    if (thumb && thumb->startsWith(QLatin1String("https://")))
        card.thumb = thumb;
    card.snippet = wiki_records::stringOrNone(kjson::at(object, "snippet"));
    card.updatedAt = kjson::textOrJson(kjson::at(object, "updated_at"));
    const kjson::Value *id = kjson::at(object, "id");
    card.id = wiki_records::jsonInteger(id);
    if (!card.id && id) {
        bool ok = false;
        const qint64 parsed = kjson::textOrJson(id).toLongLong(&ok);
        if (ok)
            card.id = parsed;
    }
    card.historic = kjson::isTrue(kjson::at(object, "archived")) || rawTab == u"news";
    return card;
}

QString WikiTopicCard::ref() const
{
    if (historic && id)
        return QString::number(*id);
    return slug;
}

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
    WikiBlock block;
    block.kind = kjson::textOrJson(kjson::at(object, "t"));
    block.text = kjson::textOrJson(kjson::at(object, "text"));
    block.level = int(wiki_records::jsonInteger(kjson::at(object, "l")).value_or(2));
    block.number = wiki_records::jsonInteger(kjson::at(object, "n"));
    block.src = wiki_records::stringOrNone(kjson::at(object, "src"));
    const std::optional<QString> poster = wiki_records::stringOrNone(kjson::at(object, "poster"));
    if (poster && !poster->isEmpty())
        block.poster = poster;
    block.title = kjson::textOrJson(kjson::at(object, "title"));
    block.duration = wiki_records::jsonInteger(kjson::at(object, "duration")).value_or(0);
    if (const kjson::Object *tracks = kjson::obj(kjson::at(object, "tracks"))) {
        for (const auto &entry : *tracks) {
            if (entry.value().is_string())
                block.tracks.append(
                    {kjson::qstr(entry.key()), kjson::qstr(entry.value().get_string())});
        }
    }
    return block;
}

QString WikiBlock::durationLabel() const
{
    if (duration < 1)
        return {};
    return QString::number(duration / 60) + u':' +
           QStringLiteral("%1").arg(duration % 60, 2, 10, QLatin1Char('0'));
}

WikiTopic WikiTopic::fromJson(const kjson::Object &object)
{
    WikiTopic topic;
    topic.card = WikiTopicCard::fromJson(object);
    topic.blocks.append(kfield::listOf<WikiBlock>(kjson::at(object, "blocks")));
    topic.webUrl = wiki_records::stringOrNone(kjson::at(object, "web_url"));
    return topic;
}

WikiIndex WikiIndex::fromJson(const kjson::Object &object)
{
    WikiIndex index;
    index.langFallback = kjson::isTrue(kjson::at(object, "lang_fallback"));
    index.topics.append(kfield::listOf<WikiTopicCard>(kjson::at(object, "topics")));
    index.news.append(kfield::listOf<WikiNewsRelease>(kjson::at(object, "news")));
    if (const kjson::Object *facets = kjson::obj(kjson::at(object, "facets"))) {
        index.screens.append(kfield::listOf<WikiFacet>(kjson::at(*facets, "screens")));
        index.roles = wiki_records::texts(kjson::at(*facets, "roles"));
        index.platforms = wiki_records::texts(kjson::at(*facets, "platforms"));
    }
    return index;
}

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
    if (tab == u"news")
        return int(news.size() + history().size());
    return int(std::count_if(topics.cbegin(), topics.cend(),
                             [&tab](const WikiTopicCard &card) { return card.tab == tab; }));
}
