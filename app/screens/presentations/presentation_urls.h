#pragma once

#include <QString>

#include <optional>

/// Recognition of the workspace's presentation links: the deck list page and the deck player
/// pages. Addresses must be relative or on the origin of the current workspace. Read the
/// workspace at call time; UI thread.

/// True for an address of the workspace's presentation list page.
[[nodiscard]] bool isPresentationListUrl(const QString &url);
/// The deck identifier that an address of the workspace plays, or none.
[[nodiscard]] std::optional<QString> presentationDeckFromUrl(const QString &url);
/// True exactly when `presentationDeckFromUrl` gives a deck.
[[nodiscard]] bool isDxPresentationUrl(const QString &url);
/// The safe form of a deck slug: lower case, only "a"–"z", "0"–"9" and "-" kept.
[[nodiscard]] QString kPresentationSafeSlug(const QString &slug);
