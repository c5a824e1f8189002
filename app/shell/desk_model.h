#pragma once

#include "core/json.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The rules of the desktop shell that need no window: tab titles, the saved tab list, the
/// sidebar's module groups, badge texts, the web menu's section colours, the signed-in
/// person's identity and the command palette's ranking. Pure functions; any thread.
namespace kdesk {

/// At most this many tabs are open at once.
inline constexpr int kMaxTabs = 12;
/// A Ctrl-click in the page area makes the next push open a new tab within this time.
inline constexpr qint64 kModClickMs = 1500;

/// "" for 0 or less, the number up to 99, "99+" from 100.
[[nodiscard]] QString badgeText(qint64 count);

/// The tab title of a route key: the fixed pages' titles, a web menu item's label for
/// "wm:<url>" (empty when no item has that link), else the module's label.
[[nodiscard]] QString tabTitle(const QString &route);

/// The preferences key of the saved tabs: "desk_tabs:<user id>" ("desk_tabs:" without one).
[[nodiscard]] QString tabsKey(const kjson::Object &user);
/// The saved form: the active index, then each route key with "wm:" keys and "search" as
/// "home".
[[nodiscard]] QStringList savedTabs(const QStringList &routes, int active);
/// Whether a saved route key can come back at the next start.
using HasModule = std::function<bool(const QString &key)>;
[[nodiscard]] bool restorable(const QString &route, const HasModule &hasModule);
/// What a saved list restores: the kept route keys (at most 12) and the active index, or none
/// when fewer than two tabs would come back.
struct Restore {
    QStringList routes;
    int active = 0;
};
[[nodiscard]] std::optional<Restore> restoreTabs(const QStringList &saved,
                                                 const HasModule &hasModule);

/// One entry of the sidebar's module list.
struct ModuleEntry {
    QString key;
    QString icon; ///< Material icon name
    QString label;
};
/// One titled group of the module list.
struct ModuleGroup {
    QString section; ///< "main" for the fixed pages
    QString title;
    QColor color;
    QList<ModuleEntry> entries;
};
/// The module list: "main" (home, tasks, reports, and the time clock when the hub has it),
/// then one group per section of the hub's modules in the order of their first module
/// ("daily" for a module without section; "attendance" and "notifications" left out).
[[nodiscard]] QList<ModuleGroup> moduleGroups(const QList<kjson::Object> &modules,
                                              bool hasAttendance);
/// The colour of a module group's section.
[[nodiscard]] QColor sectionGroupColor(const QString &section);
/// The Material icon of a module key ("radio_button_unchecked" for an unknown key).
[[nodiscard]] QString moduleIcon(const QString &key);

/// A web menu section's colour: six hexadecimal digits, with or without "#", else #2563EB.
[[nodiscard]] QColor sectionColor(const kjson::Object &section);
/// `c` mixed 60 % toward white, and 31 % toward black.
[[nodiscard]] QColor sectionBorder(const QColor &c);
[[nodiscard]] QColor sectionText(const QColor &c);

/// Who is signed in, as the sidebar shows it.
struct Identity {
    QString displayName;
    QString avatarUrl;
    /// From the profile page's "desktop_profile" and "card".
    [[nodiscard]] static Identity fromProfilePage(const kjson::Object &answer);
    /// From the session's user record.
    [[nodiscard]] static Identity fromUser(const kjson::Object &user);
    /// The first value that is a text with something besides blanks, trimmed.
    [[nodiscard]] static QString first(std::initializer_list<const kjson::Value *> values);
};

/// `text` as the palette compares it: compatibility-decomposed, without its Latin accents,
/// case-folded ("Relatório" and "RELATORIO" both give "relatorio").
[[nodiscard]] QString searchFold(const QString &text);

/// One row of the command palette.
struct PaletteEntry {
    QString label;
    QString subtitle;
    QString shortcut;
    QString keywords;
    QIcon icon;
    bool canOpenInNewTab = false;
    std::function<void(bool newTab)> run;
    /// Whether the label, subtitle or keywords hold `query`, which is trimmed and folded
    /// (`searchFold`); the entry's texts are folded the same way.
    [[nodiscard]] bool matches(const QString &query) const;
};
/// The rows for a query: with a blank query all commands then the first 12 pages; else the
/// matching pages (labels starting with the query first, at most 40), then the matching
/// commands, case and accents ignored (`searchFold`). Indexes into the two lists: pages are
/// 0.., commands follow as pages.size()+i.
[[nodiscard]] QList<int> paletteHits(const QList<PaletteEntry> &pages,
                                     const QList<PaletteEntry> &commands, const QString &query);

} // namespace kdesk
