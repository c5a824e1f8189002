/*
 * Computes what the desk shows, without widgets: tab titles, the stored tab list, module groups,
 * colours, the user's name and picture, and the command palette's hits. The functions take their
 * data as arguments and keep no state between calls beyond constant tables; titles also draw on
 * the translations and the web menu. Two pairs must stay in step: savedTabs() writes the list that
 * restoreTabs() reads, and paletteHits() folds the query in the way PaletteEntry::matches() folds
 * the entry's texts.
 */
#include "shell/desk_model.h"
#include "shell/shell_look.h"

#include "l10n/s.h"
#include "screens/menus/menus.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace kdesk {

QString badgeText(qint64 count)
{
    // Zero and negative counts give an empty text. 99 is still written out, 100 becomes "99+".
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// Looks in three places in turn: the fixed routes, then web-menu pages, whose route is "wm:" plus
// their URL, then the module translations, where "stock" asks for "mod_stock". A web page that is
// not in the menu gives an empty title.
QString tabTitle(const QString &route)
{
    static const QHash<QString, QString> fixed = {
        {QStringLiteral("home"), QStringLiteral("nav_home")},
        {QStringLiteral("tasks"), QStringLiteral("tasks_title")},
        {QStringLiteral("reports"), QStringLiteral("rep_title")},
        {QStringLiteral("attendance"), QStringLiteral("att_title")},
        {QStringLiteral("search"), QStringLiteral("common_search")},
        {QStringLiteral("notifications_center"), QStringLiteral("notif_title")},
        {QStringLiteral("profile"), QStringLiteral("profile_title")},
    };
    if (const auto it = fixed.constFind(route); it != fixed.constEnd())
        return S::t(*it);
    if (route.startsWith(QLatin1String("wm:"))) {
        const QString url = route.mid(3);
        for (const KWebMenu::Record &record : KWebMenu::instance().allItems()) {
            if (record.url == url)
                return kjson::str(kjson::at(record.item, "label"));
        }
        return {};
    }
    return S::t(QStringLiteral("mod_") + route);
}

QString tabsKey(const kjson::Object &user)
{
    // The id may be a string or a number. With none of these the key is the bare prefix
    // "desk_tabs:", shared by all users without an id.
    const kjson::Value *id = kjson::at(user, "id");
    QString text;
    if (id && id->is_string())
        text = kjson::str(id);
    else if (id && (id->is_int64() || id->is_uint64()))
        text = QString::number(kjson::integer(id));
    else if (id && id->is_double())
        text = QString::number(id->as_double(), 'g', 17);
    return QStringLiteral("desk_tabs:") + text;
}

QStringList savedTabs(const QStringList &routes, int active)
{
    // The active index goes first, then one entry per tab. Web pages and the search tab are stored
    // as "home" instead of being left out, so the index keeps pointing at the right place: home,
    // wm:x, stock with 2 active gives "2", "home", "home", "stock".
    QStringList out{QString::number(active)};
    for (const QString &route : routes)
        out << ((route.startsWith(QLatin1String("wm:")) || route == u"search")
                    ? QStringLiteral("home")
                    : route);
    return out;
}

bool restorable(const QString &route, const HasModule &hasModule)
{
    static const QStringList fixed = {
        QStringLiteral("home"), QStringLiteral("tasks"), QStringLiteral("reports"),
        QStringLiteral("notifications_center"), QStringLiteral("profile")};
    // The fixed routes are accepted without asking; others need the module. An empty hasModule
    // rejects them rather than being called.
    return fixed.contains(route) || (hasModule && hasModule(route));
}

std::optional<Restore> restoreTabs(const QStringList &saved, const HasModule &hasModule)
{
    // The smallest useful list is the index and two routes.
    if (saved.size() < 3)
        return std::nullopt;
    bool ok = false;
    const int active = saved.first().trimmed().toInt(&ok);
    Restore restore;
    // An index that is not a number selects the first tab.
    restore.active = ok ? active : 0;
    // The limit applies to the stored routes before the filter, so a dropped route is not made up
    // for by one beyond the limit.
    for (const QString &route : saved.mid(1, kMaxTabs)) {
        if (restorable(route, hasModule))
            restore.routes << route;
    }
    // Checked again after the filter, since routes may have been dropped. This also guarantees
    // that the upper bound of the clamp below is at least 1.
    if (restore.routes.size() < 2)
        return std::nullopt;
    // A stored index of 5 with three routes left becomes 2.
    restore.active = std::clamp(restore.active, 0, int(restore.routes.size()) - 1);
    return restore;
}

QString moduleIcon(const QString &key)
{
    return kModuleIcon(key, QStringLiteral("radio_button_unchecked"));
}

QColor sectionGroupColor(const QString &section)
{
    // A section of the desk is a category, not a state: a palette by name.
    static constexpr KPaletteRow<QColor> kSections[] = {
        {u"main", shellpal::kSectionMain},
        {u"daily", KRole::kSuccess},
        {u"work", KRole::kWarning},
        {u"registry", shellpal::kSectionRegistry},
        {u"reports", shellpal::kSectionReports},
    };
    return kPaletteOf(kSections, section, shellpal::kSectionMain);
}

QList<ModuleGroup> moduleGroups(const QList<kjson::Object> &modules, bool hasAttendance)
{
    QList<ModuleGroup> groups;
    ModuleGroup main{QStringLiteral("main"),
                     S::t(QStringLiteral("desk_sec_main")),
                     sectionGroupColor(QStringLiteral("main")),
                     {}};
    main.entries << ModuleEntry{QStringLiteral("home"), QStringLiteral("home"),
                                S::t(QStringLiteral("nav_home"))}
                 << ModuleEntry{QStringLiteral("tasks"), QStringLiteral("checklist_rtl"),
                                S::t(QStringLiteral("nav_tasks"))}
                 << ModuleEntry{QStringLiteral("reports"), QStringLiteral("flag"),
                                S::t(QStringLiteral("nav_reports"))};
    // Attendance depends on the flag alone, which is why the loop below skips the module of that
    // key.
    if (hasAttendance)
        main.entries << ModuleEntry{QStringLiteral("attendance"), QStringLiteral("fingerprint"),
                                    S::t(QStringLiteral("att_title"))};
    // Appended as a copy, so its entries have to be complete by now.
    groups << main;
    // Maps a section to its index in groups. An index stays valid while the list grows, which a
    // pointer to a group would not.
    QHash<QString, qsizetype> bySection;
    for (const kjson::Object &module : modules) {
        const QString key = kjson::str(kjson::at(module, "key"));
        if (key == u"attendance" || key == u"notifications")
            continue;
        const kjson::Value *sectionValue = kjson::at(module, "section");
        // Only a module without the section key falls back to "daily".
        const QString section = sectionValue ? kjson::str(sectionValue) : QStringLiteral("daily");
        auto it = bySection.constFind(section);
        if (it == bySection.constEnd()) {
            // The size before the append is the index of the group about to be added: the first
            // new section gets 1, because the main group holds 0. Groups thus appear in the order
            // in which their sections first occur.
            it = bySection.insert(section, groups.size());
            groups << ModuleGroup{
                section, S::t(QStringLiteral("sec_") + section), sectionGroupColor(section), {}};
        }
        groups[*it].entries << ModuleEntry{key, moduleIcon(key),
                                           S::t(QStringLiteral("mod_") + key)};
    }
    return groups;
}

QColor sectionColor(const kjson::Object &section)
{
    QString text = kjson::str(kjson::at(section, "color"));
    // The hash sign is optional, but exactly six hex digits must follow: "12AB9F" and "#12AB9F"
    // give the same colour, while "#fff" or a missing value gives the accent.
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return KRole::kAccent;
    return QColor(QStringLiteral("#") + text);
}

namespace {
QColor mixToward(const QColor &c, const QColor &target, double t)
{
    // Moves each channel the fraction t of the way to the target, so 0 keeps the colour and 1
    // gives the target. The result is opaque, as the alpha of c is not carried over.
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(c.red(), target.red()), mix(c.green(), target.green()),
                  mix(c.blue(), target.blue()));
}
} // namespace

QColor sectionBorder(const QColor &c)
{
    // A channel of 100 becomes 100 + 155 * 0.60 = 193.
    return mixToward(c, Qt::white, 0.60);
}

QColor sectionText(const QColor &c)
{
    // A channel of 100 becomes 100 - 100 * 0.31 = 69.
    return mixToward(c, Qt::black, 0.31);
}

// Picks the first usable text in the order given: null pointers, values that are not strings and
// blank strings are passed over, and the result is trimmed.
QString Identity::first(std::initializer_list<const kjson::Value *> values)
{
    for (const kjson::Value *value : values) {
        if (value && value->is_string()) {
            const QString text = kjson::str(value).trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

Identity Identity::fromProfilePage(const kjson::Object &answer)
{
    const kjson::Object *dpp = kjson::obj(kjson::at(answer, "desktop_profile"));
    const kjson::Object *cardp = kjson::obj(kjson::at(answer, "card"));
    // An empty object stands in for a missing one, so the lookups below need no null tests.
    const kjson::Object dp = dpp ? *dpp : kjson::Object();
    const kjson::Object card = cardp ? *cardp : kjson::Object();
    Identity identity;
    identity.displayName = first({kjson::at(dp, "display_name"), kjson::at(card, "name")});
    // The presence of the key decides, not its value: an avatar_url that is null or blank still
    // keeps the card's picture from being used.
    identity.avatarUrl = dp.contains("avatar_url") ? first({kjson::at(dp, "avatar_url")})
                                                   : first({kjson::at(card, "avatar")});
    return identity;
}

Identity Identity::fromUser(const kjson::Object &user)
{
    const kjson::Object *dpp = kjson::obj(kjson::at(user, "desktop_profile"));
    const kjson::Object dp = dpp ? *dpp : kjson::Object();
    Identity identity;
    identity.displayName = first(
        {kjson::at(dp, "display_name"), kjson::at(user, "name"), kjson::at(user, "display_name")});
    // Here a blank or null picture does fall through to the next source, unlike in
    // fromProfilePage().
    identity.avatarUrl = first({kjson::at(dp, "avatar_url"), kjson::at(user, "system_photo_url"),
                                kjson::at(user, "avatar_url"), kjson::at(user, "avatarUrl")});
    return identity;
}

QString searchFold(const QString &text)
{
    // The compatibility decomposition splits "é" into "e" and U+0301, which the loop then drops,
    // and turns full-width Latin letters into ordinary ones.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    // Only the Latin accents go (U+0300 to U+036F): the kana's voicing marks stay, so "ガ"
    // does not find "カ".
    for (const QChar c : decomposed) {
        if (c.unicode() < 0x0300 || c.unicode() > 0x036F)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

bool PaletteEntry::matches(const QString &query) const
{
    // The query must already be folded by searchFold(). An empty query would match every entry.
    return searchFold(label).contains(query) || searchFold(subtitle).contains(query) ||
           searchFold(keywords).contains(query);
}

QList<int> paletteHits(const QList<PaletteEntry> &pages, const QList<PaletteEntry> &commands,
                       const QString &query)
{
    // Folded once here for all entries. The hits are positions in pages followed by commands: with
    // 20 pages, 3 is the fourth page and 21 the second command.
    const QString q = searchFold(query.trimmed());
    QList<int> hits;
    const int n = int(pages.size());
    // Without a query all commands come first, then at most the first 12 pages.
    if (q.isEmpty()) {
        for (int i = 0; i < commands.size(); ++i)
            hits << n + i;
        for (int i = 0; i < std::min(n, 12); ++i)
            hits << i;
        return hits;
    }
    // Pages whose label begins with the query are ranked above those that match elsewhere in the
    // label, subtitle or keywords. Within each list the pages keep their given order.
    QList<int> starts;
    QList<int> contains;
    for (int i = 0; i < n; ++i) {
        if (!pages[i].matches(q))
            continue;
        (searchFold(pages[i].label).startsWith(q) ? starts : contains) << i;
    }
    hits = starts + contains;
    // The limit counts pages only. Matching commands are added after it, so a long list of pages
    // cannot push them out.
    if (hits.size() > 40)
        hits.resize(40);
    for (int i = 0; i < commands.size(); ++i) {
        if (commands[i].matches(q))
            hits << n + i;
    }
    return hits;
}

} // namespace kdesk
