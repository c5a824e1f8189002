#include "screens/presentations/slide_rules.h"

#include <algorithm>

QString dxText(const kjson::Value *value, const QString &lang)
{
    if (!value || value->is_null())
        return {};
    if (const kjson::Object *map = kjson::obj(value)) {
        const kjson::Value *found = kjson::at(*map, lang.toStdString());
        for (const char *code : {"en", "pt"}) {
            if (!found)
                found = kjson::at(*map, code);
        }
        return found ? kjson::textOrJson(found) : QString();
    }
    return kjson::textOrJson(value);
}

namespace dxslide {

const kjson::Value *pick(const kjson::Value *value, const QString &lang)
{
    const kjson::Object *map = kjson::obj(value);
    if (!map)
        return value;
    const std::string own = lang.toStdString();
    if (!map->contains(own) && !map->contains("en") && !map->contains("pt"))
        return value;
    for (const std::string_view code : {std::string_view(own), std::string_view("en"),
                                        std::string_view("pt"), std::string_view("jp")}) {
        if (const kjson::Value *entry = kjson::at(*map, code); entry && !entry->is_null())
            return entry;
    }
    return nullptr;
}

kjson::Object media(const kjson::Object &slide, const QString &lang)
{
    kjson::Object out;
    if (const kjson::Object *map = kjson::obj(kjson::at(slide, "media"))) {
        for (const auto &entry : *map) {
            if (const kjson::Value *value = pick(&entry.value(), lang); value && !value->is_null())
                out[entry.key()] = *value;
        }
    }
    if (const kjson::Value *native = kjson::at(out, "model_native"))
        out["model"] = kjson::Value(*native);
    return out;
}

QString mediaText(const kjson::Object &media, std::string_view key)
{
    return kjson::textOrJson(kjson::at(media, key));
}

Body mediaRule(const kjson::Object &media)
{
    if (!mediaText(media, "model").isEmpty())
        return Body::Model;
    if (!mediaText(media, "image").isEmpty()) {
        if (kjson::at(media, "video"))
            return Body::Video;
        return kjson::at(media, "gif") ? Body::Gif : Body::Image;
    }
    return Body::Items;
}

Body body(const QString &type, const kjson::Object &media)
{
    static const QList<std::pair<QString, Body>> kNamed = {
        {QStringLiteral("statement"), Body::Statement},
        {QStringLiteral("architecture"), Body::Architecture},
        {QStringLiteral("products"), Body::Products},
        {QStringLiteral("metrics"), Body::Metrics},
        {QStringLiteral("numbers"), Body::Metrics},
        {QStringLiteral("product"), Body::Product},
        {QStringLiteral("flow"), Body::Flow},
        {QStringLiteral("gallery"), Body::Gallery},
        {QStringLiteral("coupon"), Body::Coupon},
        {QStringLiteral("qr"), Body::Qr},
        {QStringLiteral("contact"), Body::Contact},
    };
    for (const auto &[name, kind] : kNamed) {
        if (type == name)
            return kind;
    }
    if (type == u"cover" && media.empty())
        return Body::Cover;
    return mediaRule(media);
}

QString type(const kjson::Object &slide)
{
    const kjson::Value *value = kjson::at(slide, "type");
    return value ? (value->is_null() ? QStringLiteral("null") : kjson::textOrJson(value))
                 : QStringLiteral("null");
}

QString number(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

bool split(bool wide, const QString &type, double height)
{
    if (!wide)
        return false;
    const bool stacked = type == u"metrics" || type == u"numbers" || type == u"flow";
    return !stacked || height < 420;
}

QList<Qr> qrList(const kjson::Object &slide, const kjson::Object &deck, const QString &lang,
                 const QString &scanText)
{
    QList<kjson::Object> entries;
    const kjson::Value *qr = kjson::at(slide, "qr");
    if (qr && qr->is_array())
        entries = kjson::objects(qr);
    else if (const kjson::Object *one = kjson::obj(qr))
        entries = {*one};
    QList<Qr> out;
    for (const kjson::Object &entry : entries)
        out.append(
            {kjson::textOrJson(kjson::at(entry, "url")), dxText(kjson::at(entry, "label"), lang)});
    if (out.isEmpty()) {
        const kjson::Object contact = kjson::object(kjson::at(deck, "contact"));
        if (const QString url = kjson::textOrJson(kjson::at(contact, "qr_url")); !url.isEmpty())
            out.append({url, scanText});
    }
    out.removeIf([](const Qr &entry) { return !entry.url.startsWith(QLatin1String("https://")); });
    return out;
}

QrLayout qrLayout(int count, double width, double height, double max)
{
    if (count <= 0)
        return {};
    const double across = (width - (count - 1) * 22.0) / count - 20;
    if (across < 96 && height > 0)
        return {true, std::max(80.0, std::min(max, (height - 64.0 * count) / count - 20))};
    double size = std::min(max, across);
    if (height > 0)
        size = std::min(size, height - 64);
    return {false, std::max(80.0, size)};
}

std::optional<kjson::Object> coupon(const kjson::Object &deck)
{
    const kjson::Object *map = kjson::obj(kjson::at(deck, "coupon"));
    if (!map || kjson::textOrJson(kjson::at(*map, "code")).isEmpty())
        return std::nullopt;
    return *map;
}

QString couponTarget(const kjson::Object &slide, const kjson::Object &deck)
{
    if (const kjson::Value *own = kjson::at(slide, "qr_url"); own && !own->is_null())
        return kjson::textOrJson(own);
    const kjson::Object *map = kjson::obj(kjson::at(deck, "coupon"));
    return map ? kjson::textOrJson(kjson::at(*map, "url")) : QString();
}

QString couponScan(const kjson::Object &coupon, const QString &lang)
{
    const kjson::Value *all = kjson::at(coupon, "scan_all");
    return dxText(all && !all->is_null() ? all : kjson::at(coupon, "scan"), lang);
}

double cardScale(double factor)
{
    return std::clamp(factor, 1.0, 2.5);
}

double cardHeight(bool metric, double factor)
{
    return (metric ? 150.0 : 116.0) * cardScale(factor);
}

QList<kjson::Object> metricsOf(const kjson::Object &slide, const kjson::Object &deck)
{
    QList<kjson::Object> own = kjson::objects(kjson::at(slide, "metrics"));
    return own.isEmpty() ? kjson::objects(kjson::at(deck, "metrics")) : own;
}

} // namespace dxslide
