#pragma once

#include "kits/wiki/wiki.h"

#include <QWidget>

#include <functional>

/// The program's help-wiki configuration, created on first use. UI thread.
[[nodiscard]] const KWikiConfig &wiki();

/// Builds one page; the caller owns what it returns.
using WikiPageBuilder = std::function<QWidget *()>;

/// The page of help topic `id` (the wiki's topic page in the wiki's look), or an empty builder
/// when `id` is below 1.
[[nodiscard]] WikiPageBuilder wikiTopicDestination(qint64 id);
