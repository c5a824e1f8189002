#pragma once
// What the factory V2 and V3 pages' handlers share: their data files, ages turned into epoch
// times, and the page languages.
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace sample_factory_pages {

/// data/tv_pages/<name> as an object ({} when missing or not an object).
inline QJsonObject readPage(const KSampleServer &server, const char *name)
{
    QFile file(server.dataDir() + QStringLiteral("/tv_pages/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// Ages ("since_ago_ms": 90000) become epoch times ("since_ms": now − 90000), at any depth.
inline QJsonValue placeAges(const QJsonValue &value, qint64 now)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(placeAges(entry, now));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        QString key = it.key();
        if (key.endsWith(QLatin1String("_ago_ms"))) {
            key.chop(int(qstrlen("_ago_ms")));
            out.insert(key + QStringLiteral("_ms"), now - qint64(it.value().toDouble()));
        } else {
            out.insert(key, placeAges(it.value(), now));
        }
    }
    return out;
}

/// The page's language: one the data holds (pt, jp, en, tl), else en.
inline QString langOf(const QString &lang)
{
    for (const char *known : {"pt", "jp", "en", "tl"}) {
        if (lang == QLatin1String(known))
            return lang;
    }
    return QStringLiteral("en");
}

} // namespace sample_factory_pages
