/*
 * Fetches the progress of requests from one roadmap endpoint and turns the answers into tags, a
 * detail or display texts. The three coroutines share the address and the choice of language and
 * differ in the `parte` they ask for. They also treat failure differently: tags() keeps whatever
 * arrived, copy() turns an error into an empty result, and detail() lets it reach the caller. Only
 * copy() stores its result, per language.
 */
#include "screens/reports/model/request_roadmap.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"

#include <QSet>

#include <algorithm>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The most ids sent in one request: 900 distinct ids go out as 400, 400 and 100.
constexpr qsizetype kTagChunk = 400;

// A whole number from a number (its whole part) or a text holding one; none otherwise,
// non-finite and out-of-range values included.
std::optional<qint64> roadmapWholeNumber(const kjson::Value *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        if (value->get_uint64() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value->get_uint64());
    }
    if (value->is_double()) {
        // The fraction is cut toward zero, so 12.9 reads 12 and -0.5 reads 0. The bound lies just
        // below 2^63 (about 9.22e18), because converting a double outside the integer's range is
        // undefined.
        const double d = std::trunc(value->get_double());
        if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    if (value->is_string()) {
        bool ok = false;
        // Spaces around the number are accepted, but it must be whole: " 12 " reads 12, while
        // "12.5" and an empty text read as none.
        const qint64 n = kjson::str(value).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<QDateTime> roadmapMoment(const kjson::Value *value)
{
    const std::optional<qint64> seconds = roadmapWholeNumber(value);
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds);
}

} // namespace

std::optional<KRequestTag> KRequestTag::fromJson(const kjson::Value &item)
{
    if (!item.is_object())
        return std::nullopt;
    const std::optional<qint64> id = roadmapWholeNumber(kjson::at(item, "id"));
    const QString kind = kjson::str(item, "kind").toUpper();
    // Without a positive id and a kind the whole item is dropped; everything read below is
    // optional.
    if (!id || *id < 1 || kind.isEmpty())
        return std::nullopt;
    KRequestTag tag;
    tag.id = *id;
    tag.kind = kind;
    tag.kindLabel = kjson::str(item, "kind_label");
    if (tag.kindLabel.isEmpty())
        tag.kindLabel = kind;
    tag.stage = kjson::str(item, "stage");
    tag.label = kjson::str(item, "label");
    if (tag.label.isEmpty())
        tag.label = kjson::str(item, "stage_label");
    // The clamp only keeps the cast to int in range and does not limit the value to 0 to 100: 130
    // stays 130.
    if (const std::optional<qint64> pct = roadmapWholeNumber(kjson::at(item, "pct")))
        tag.pct = int(std::clamp<qint64>(*pct, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max()));
    if (const kjson::Value *requester = kjson::at(item, "requester");
        requester && requester->is_object())
        tag.requesterName = kjson::str(*requester, "name");
    tag.product = kjson::str(item, "product_label");
    if (tag.product.isEmpty())
        tag.product = kjson::str(item, "product");
    return tag;
}

std::optional<KRequestDetail> KRequestDetail::fromJson(const kjson::Value &item)
{
    std::optional<KRequestTag> tag = KRequestTag::fromJson(item);
    if (!tag)
        return std::nullopt;
    KRequestDetail detail;
    detail.tag = std::move(*tag);
    detail.title = kjson::str(item, "title");
    detail.progressText = kjson::str(item, "progress_text");
    detail.requestedAt = roadmapMoment(kjson::at(item, "requested_at"));
    // An absent or null timeline is an empty one, but another kind throws. The tag check comes
    // first, so an item without a usable tag gives none before this can throw.
    const kjson::Value *timeline = kjson::at(item, "timeline");
    if (timeline && !timeline->is_null() && !timeline->is_array())
        throw std::invalid_argument("timeline is not a list");
    if (const kjson::Array *steps = kjson::arr(timeline)) {
        for (const kjson::Value &step : *steps) {
            if (!step.is_object())
                continue;
            // Steps keep the server's order, and one whose `at` does not read stays in the list
            // without a time.
            detail.timeline.append({kjson::str(step, "step"), kjson::str(step, "label"),
                                    kjson::str(step, "state"),
                                    roadmapMoment(kjson::at(step, "at"))});
        }
    }
    return detail;
}

QString KRequestRoadmap::rrLang(const QString &code)
{
    static const QSet<QString> spoken = {QStringLiteral("jp"), QStringLiteral("pt"),
                                         QStringLiteral("en"), QStringLiteral("tl")};
    return spoken.contains(code) ? code : QStringLiteral("en");
}

QString KRequestRoadmap::url()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/v1/request_roadmap.php");
}

QCoro::Task<std::optional<QMap<qint64, KRequestTag>>> KRequestRoadmap::tags(QList<qint64> ids)
{
    QList<qint64> wanted;
    QSet<qint64> seen;
    // Drops repeats and ids below 1 and keeps the order of first sight: 5, 0, 5, 3 asks for 5 and
    // 3.
    for (const qint64 id : std::as_const(ids)) {
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            wanted.append(id);
        }
    }
    QMap<qint64, KRequestTag> result;
    int chunks = 0;
    int failed = 0;
    // Read once before the loop, so that every chunk asks for the same language even if the
    // session's changes during an await.
    const QString lang = rrLang(KSession::instance().lang());
    for (qsizetype from = 0; from < wanted.size(); from += kTagChunk) {
        ++chunks;
        QStringList part;
        for (const qint64 id : wanted.mid(from, kTagChunk))
            part.append(QString::number(id));
        kjson::Object query;
        query["parte"] = "tags";
        query["ids"] = kjson::jstr(part.join(QLatin1Char(',')));
        query["rr_lang"] = kjson::jstr(lang);
        try {
            const QString address = url();
            const kjson::Object answer = co_await KApi::instance().get(address, query);
            const kjson::Object *byId = kjson::obj(kjson::at(answer, "by_id"));
            if (!byId) {
                ++failed;
                continue;
            }
            for (const auto &entry : *byId) {
                // The result is keyed by the id inside the tag, not by the key in `by_id`. An
                // entry that gives no tag is left out without counting as a failure.
                if (std::optional<KRequestTag> tag = KRequestTag::fromJson(entry.value()))
                    result.insert(tag->id, *tag);
            }
        } catch (...) {
            ++failed;
        }
    }
    // None means that every request failed. One failed chunk of three still returns the tags of
    // the others, and with no usable ids nothing is sent and the map is empty.
    if (chunks > 0 && failed == chunks)
        co_return std::nullopt;
    co_return result;
}

QCoro::Task<std::optional<KRequestDetail>> KRequestRoadmap::detail(qint64 id)
{
    kjson::Object query;
    query["parte"] = "detail";
    query["id"] = id;
    query["rr_lang"] = kjson::jstr(rrLang(KSession::instance().lang()));
    const QString address = url();
    const kjson::Object answer = co_await KApi::instance().get(address, query);
    const kjson::Value *item = kjson::at(answer, "item");
    if (!item)
        co_return std::nullopt;
    co_return KRequestDetail::fromJson(*item);
}

QCoro::Task<QHash<QString, QString>> KRequestRoadmap::copy()
{
    // The cache key is the session's own code, read before the await, so the texts are stored
    // under the language they were asked for even if the session's changes meanwhile.
    const QString code = KSession::instance().lang();
    if (m_copy.contains(code))
        co_return m_copy.value(code);
    kjson::Object query;
    query["parte"] = "copy";
    query["rr_lang"] = kjson::jstr(rrLang(code));
    QHash<QString, QString> texts;
    try {
        const QString address = url();
        const kjson::Object answer = co_await KApi::instance().get(address, query);
        if (const kjson::Object *t = kjson::obj(kjson::at(answer, "t"))) {
            for (const auto &entry : *t)
                texts.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
        }
    } catch (...) {
        // An error gives the same empty result as an answer without texts. Neither is cached, so
        // the next call asks again.
        co_return {};
    }
    // The root (and this object with it) may have gone while the answer came.
    if (!texts.isEmpty() && KRequestRoadmap::hasInstance())
        KRequestRoadmap::instance().m_copy.insert(code, texts);
    co_return texts;
}
