#include "kits/whats_new/whats_new.h"

#include <algorithm>

namespace {

constexpr char kFormat[] = "velmar-whats-new/1";

/// Text form of a JSON value, with null and containers as "".
QString textOf(const kjson::Value *value)
{
    return kjson::str(value);
}

QList<std::pair<QString, QString>> languageMap(const kjson::Value *value)
{
    QList<std::pair<QString, QString>> entries;
    const kjson::Object *object = kjson::obj(value);
    if (!object)
        return entries;
    for (const auto &member : *object) {
        const QString text = kjson::trimmed(&member.value());
        if (text.isEmpty())
            continue;
        const QString lang = normalizeLang(kjson::qstr(member.key()));
        auto existing = std::find_if(entries.begin(), entries.end(),
                                     [&](const auto &e) { return e.first == lang; });
        if (existing != entries.end())
            existing->second = text;
        else
            entries.append({lang, text});
    }
    return entries;
}

boost::json::object languageMapJson(const QList<std::pair<QString, QString>> &entries)
{
    boost::json::object out;
    for (const auto &[lang, text] : entries)
        out[kjson::jstr(lang)] = kjson::jstr(text);
    return out;
}

bool isImportant(const kjson::Value *value)
{
    if (!value)
        return false;
    switch (value->kind()) {
    case boost::json::kind::bool_:
        return value->get_bool();
    case boost::json::kind::int64:
        return value->get_int64() == 1;
    case boost::json::kind::uint64:
        return value->get_uint64() == 1;
    case boost::json::kind::double_:
        return value->get_double() == 1.0;
    case boost::json::kind::string:
        return kjson::qstr(value->get_string())
                   .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

qint64 versionPiece(QStringView piece)
{
    QString digits;
    for (const QChar c : piece) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? n : 0;
}

void sortNewestFirst(QList<WhatsNewRelease> &releases)
{
    std::stable_sort(releases.begin(), releases.end(),
                     [](const WhatsNewRelease &a, const WhatsNewRelease &b) {
                         return compareVersions(a.version, b.version) > 0;
                     });
}

} // namespace

WhatsNewType whatsNewTypeFromText(const QString &text)
{
    const QString t = text.toLower().trimmed();
    if (t == u"new" || t == u"added" || t == u"novo")
        return WhatsNewType::Added;
    if (t == u"fixed" || t == u"fix" || t == u"corrigido")
        return WhatsNewType::Fixed;
    return WhatsNewType::Improved;
}

QString whatsNewTypeJson(WhatsNewType type)
{
    switch (type) {
    case WhatsNewType::Added:
        return QStringLiteral("new");
    case WhatsNewType::Fixed:
        return QStringLiteral("fixed");
    case WhatsNewType::Improved:
        break;
    }
    return QStringLiteral("improved");
}

QString whatsNewTypeName(WhatsNewType type)
{
    switch (type) {
    case WhatsNewType::Added:
        return QStringLiteral("WhatsNewType.added");
    case WhatsNewType::Fixed:
        return QStringLiteral("WhatsNewType.fixed");
    case WhatsNewType::Improved:
        break;
    }
    return QStringLiteral("WhatsNewType.improved");
}

QString versionCore(const QString &version)
{
    return version.section(QLatin1Char('+'), 0, 0);
}

int compareVersions(const QString &a, const QString &b)
{
    const QStringList piecesA = versionCore(a).split(QLatin1Char('.'));
    const QStringList piecesB = versionCore(b).split(QLatin1Char('.'));
    const qsizetype n = std::max(piecesA.size(), piecesB.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < piecesA.size() ? versionPiece(piecesA[i]) : 0;
        const qint64 y = i < piecesB.size() ? versionPiece(piecesB[i]) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// ---- WhatsNewText

WhatsNewText WhatsNewText::fromJson(const kjson::Value *value)
{
    if (value && value->is_string())
        return WhatsNewText({{QStringLiteral("ja"), kjson::qstr(value->get_string())}});
    return WhatsNewText(languageMap(value));
}

boost::json::value WhatsNewText::toJson() const
{
    // A lone Japanese text goes back as the plain string it reads from: a plain string is kept
    // untrimmed (even empty), which a language map would not keep.
    if (m_entries.size() == 1 && m_entries.first().first == u"ja")
        return kjson::jstr(m_entries.first().second);
    return languageMapJson(m_entries);
}

QStringList WhatsNewText::languages() const
{
    QStringList out;
    for (const auto &entry : m_entries)
        out.append(entry.first);
    return out;
}

std::optional<QString> WhatsNewText::get(const QString &lang) const
{
    for (const auto &[code, text] : m_entries) {
        if (code == lang)
            return text;
    }
    return std::nullopt;
}

QString WhatsNewText::resolve(const QString &lang) const
{
    if (auto text = get(normalizeLang(lang)))
        return *text;
    if (auto text = get(QStringLiteral("ja")))
        return *text;
    return m_entries.isEmpty() ? QString() : m_entries.first().second;
}

// ---- WhatsNewItem

std::optional<WhatsNewItem> WhatsNewItem::fromJson(const kjson::Object &object)
{
    WhatsNewItem item;
    item.type = whatsNewTypeFromText(textOf(kjson::at(object, "type")));
    item.text = WhatsNewText::fromJson(kjson::at(object, "text"));
    if (item.text.isEmpty())
        return std::nullopt;
    const kjson::Value *title = kjson::at(object, "title");
    if (title && !title->is_null())
        item.title = WhatsNewText::fromJson(title);
    item.images = languageMap(kjson::at(object, "images"));
    const QString image = kjson::trimmed(kjson::at(object, "image"));
    if (!image.isEmpty()) {
        item.image = image;
    } else if (!item.images.isEmpty()) {
        item.image = item.images.first().second;
        for (const auto &[lang, ref] : item.images) {
            if (lang == u"ja")
                item.image = ref;
        }
    }
    return item;
}

boost::json::value WhatsNewItem::toJson() const
{
    boost::json::object out;
    out["type"] = kjson::jstr(whatsNewTypeJson(type));
    if (title)
        out["title"] = title->toJson();
    out["text"] = text.toJson();
    if (image)
        out["image"] = kjson::jstr(*image);
    if (!images.isEmpty())
        out["images"] = languageMapJson(images);
    return out;
}

std::optional<QString> WhatsNewItem::imageFor(const QString &lang) const
{
    const QString code = normalizeLang(lang);
    for (const auto &[l, ref] : images) {
        if (l == code)
            return ref;
    }
    return image;
}

// ---- WhatsNewRelease

std::optional<WhatsNewRelease> WhatsNewRelease::fromJson(const kjson::Object &object)
{
    WhatsNewRelease release;
    release.version = kjson::trimmed(kjson::at(object, "version"));
    if (release.version.isEmpty())
        return std::nullopt;
    const QString date = kjson::trimmed(kjson::at(object, "date"));
    if (!date.isEmpty())
        release.date = date;
    release.important = isImportant(kjson::at(object, "important"));
    if (const kjson::Array *items = kjson::arr(kjson::at(object, "items"))) {
        for (const auto &element : *items) {
            if (const kjson::Object *o = kjson::obj(&element)) {
                if (auto item = WhatsNewItem::fromJson(*o))
                    release.items.append(std::move(*item));
            }
        }
    }
    std::stable_sort(
        release.items.begin(), release.items.end(),
        [](const WhatsNewItem &a, const WhatsNewItem &b) { return int(a.type) < int(b.type); });
    return release;
}

boost::json::value WhatsNewRelease::toJson() const
{
    boost::json::object out;
    out["version"] = kjson::jstr(version);
    if (date)
        out["date"] = kjson::jstr(*date);
    if (important)
        out["important"] = true;
    boost::json::array list;
    for (const WhatsNewItem &item : items)
        list.push_back(item.toJson());
    out["items"] = std::move(list);
    return out;
}

// ---- WhatsNewData

WhatsNewData WhatsNewData::parse(const QByteArray &text)
{
    const std::optional<kjson::Value> value = kjson::parse(text);
    return value ? fromJson(*value) : WhatsNewData();
}

WhatsNewData WhatsNewData::fromJson(const kjson::Value &value)
{
    WhatsNewData data;
    if (!value.is_object())
        return data;
    data.app = textOf(kjson::at(value, "app"));
    if (const kjson::Array *releases = kjson::arr(kjson::at(value, "releases"))) {
        for (const auto &element : *releases) {
            if (const kjson::Object *o = kjson::obj(&element)) {
                if (auto release = WhatsNewRelease::fromJson(*o))
                    data.releases.append(std::move(*release));
            }
        }
    }
    sortNewestFirst(data.releases);
    return data;
}

boost::json::value WhatsNewData::toJson() const
{
    boost::json::object out;
    out["format"] = kFormat;
    out["app"] = kjson::jstr(app);
    boost::json::array list;
    for (const WhatsNewRelease &release : releases)
        list.push_back(release.toJson());
    out["releases"] = std::move(list);
    return out;
}

WhatsNewData WhatsNewData::mergedWith(const WhatsNewData &other) const
{
    if (other.releases.isEmpty())
        return *this;
    QList<WhatsNewRelease> merged = releases;
    for (const WhatsNewRelease &incoming : other.releases) {
        if (incoming.items.isEmpty())
            continue;
        auto existing = std::find_if(merged.begin(), merged.end(),
                                     [&](const auto &r) { return r.version == incoming.version; });
        WhatsNewRelease taken = incoming;
        if (existing != merged.end()) {
            taken.important = taken.important || existing->important;
            *existing = std::move(taken);
        } else {
            merged.append(std::move(taken));
        }
    }
    sortNewestFirst(merged);
    WhatsNewData out;
    out.app = app.isEmpty() ? other.app : app;
    out.releases = std::move(merged);
    return out;
}
