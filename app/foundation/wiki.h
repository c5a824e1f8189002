#pragma once

#include "core/config.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

/// How the help wiki reaches its server: application key, endpoint, the headers and language
/// asked for at each request, time-out, and the labels of the program's screens by route key
/// and language ("pt", "ja", "en"). The wiki client reads it; the values are the program's.
struct KWikiConfig {
    QString appKey;
    QString endpoint;
    /// The credentials for a request URL: the bearer only for the workspace's own origins.
    KHeaderProvider headers;
    /// Nothing while the session follows the device language, else the session language.
    std::function<std::optional<QString>()> language;
    std::chrono::milliseconds timeout{8000};
    QHash<QString, QHash<QString, QString>> screenLabels;
};

/// The program's help-wiki configuration, created on first use. UI thread.
[[nodiscard]] const KWikiConfig &wiki();

/// Builds one page; the caller owns what it returns.
using WikiPageBuilder = std::function<QWidget *()>;

/// The page of help topic `id` (the wiki's topic page in the wiki's look), or an empty builder
/// when `id` is below 1.
[[nodiscard]] WikiPageBuilder wikiTopicDestination(qint64 id);

/// Gives a page the wiki's look. The wiki has no look of its own yet: the page is unchanged.
[[nodiscard]] QWidget *wikiThemed(QWidget *page);
