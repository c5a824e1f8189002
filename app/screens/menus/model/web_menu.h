#pragma once

#include "core/single_instance.h"

#include "core/json.h"
#include "screens/menus/model/menu_records.h"
#include "ui/runtime/ticket_source.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KLoadJoin;

/// The workspace's full web menu as its web portal shows it: sections of labelled groups of
/// items, the user's own items (`me`) and a tools list. Loaded from "web_menu.php", cleaned
/// (chat entries out, the retired monthly profit-and-loss entry out, duplicates out, web links
/// upgraded to native routes) and kept as the page snapshot "web_menu:<context>:<language>".
/// It also keeps the user's favourite and recent links (per workspace, host and user, in the
/// preferences) and is the one way the menu views open a menu item.
///
/// Owned by the composition root (`KServices`); UI thread. Observers follow `changed()` (with a
/// context object). It follows the session and the workspace: a change of user, token,
/// workspace or host empties it at once; a language change keeps the items until the reload
/// under the new language answers. `refresh` never throws; concurrent calls share one load.
class KWebMenu final : public QObject, public KSingleInstance<KWebMenu> {
    Q_OBJECT
public:
    /// One entry of `allItems`: the item (a copy), its group's and its section's label.
    struct Record {
        QString group;
        kjson::Object item;
        QString section;
        QString url;      ///< the item's link as text
        QString haystack; ///< "label section group", lower-cased, for the menu search
    };

    KWebMenu();
    ~KWebMenu() override;

    [[nodiscard]] bool loaded() const { return m_loaded; }
    /// The stored copy is being read: whether the menu starts from one is not known yet.
    [[nodiscard]] bool readingStored() const { return m_readingStored; }
    [[nodiscard]] bool treeMode() const { return m_treeMode; }
    [[nodiscard]] bool hasChat() const { return m_hasChat; }
    /// The menu tree: a link occurs once in the whole tree.
    [[nodiscard]] const QList<kjson::Object> &sections() const { return m_sections; }
    /// The same sections, de-duplicated only within each group (the rail shows these).
    [[nodiscard]] const QList<kjson::Object> &fullSections() const { return m_fullSections; }
    [[nodiscard]] const QList<kjson::Object> &me() const { return m_me; }
    [[nodiscard]] const QList<kjson::Object> &tools() const { return m_tools; }
    /// `sections()`, `fullSections()`, `me()` and `tools()` as records, read once on first use
    /// after a change of the data.
    [[nodiscard]] const QList<KMenuSection> &sectionRecords() const;
    [[nodiscard]] const QList<KMenuSection> &fullSectionRecords() const;
    [[nodiscard]] const QList<KMenuItem> &meRecords() const;
    [[nodiscard]] const QList<KMenuItem> &toolRecords() const;
    [[nodiscard]] const QString &toolsLabel() const { return m_toolsLabel; }
    [[nodiscard]] const QString &roleLabel() const { return m_roleLabel; }
    [[nodiscard]] const QStringList &favoriteUrls() const { return m_favoriteUrls; }
    [[nodiscard]] const QStringList &recentUrls() const { return m_recentUrls; }
    /// The number of the sign-in context the menu shows (a new one at every change of it and
    /// at every `clear`).
    [[nodiscard]] int generation() const { return m_contexts.seq(); }
    [[nodiscard]] const QString &contextKey() const { return m_contextKey; }
    /// True when the server sent a tree with at least one section: the views show it then.
    [[nodiscard]] bool tree() const { return m_treeMode && !m_sections.isEmpty(); }

    /// Brings the context up to date, then, unless `force`, does nothing within 60 s of the
    /// last live load; joins a load in flight; else loads. Never throws.
    QCoro::Task<void> refresh(bool force = false);
    /// Empties the model (sign-out); a load in flight drops its result.
    void clear();
    /// Takes a server answer as a load does (benchmarks); throws on an answer of the wrong
    /// shape, leaving the model as it was.
    void takeAnswer(const kjson::Object &answer);

    /// Every item: `me` (no group, no section), `tools` (group `toolsLabel`), then the items of
    /// every section's groups, without the retired monthly profit-and-loss entry.
    [[nodiscard]] const QList<Record> &allItems() const;
    /// The records whose "label section group" text holds `query` (already trimmed and
    /// lower-cased), in `allItems` order.
    [[nodiscard]] QList<const Record *> search(const QString &query) const;
    /// The item whose link is `url`, else the first whose link has the same non-empty dedupe
    /// key; none otherwise.
    [[nodiscard]] std::optional<kjson::Object> byUrl(const QString &url) const;

    // Favourites and recents of the signed-in owner.
    [[nodiscard]] bool isFavorite(const QString &link) const;
    /// Adds the link (it must name a current menu item) to the favourites, or removes it and
    /// every stored link with its dedupe key; notifies and stores.
    QCoro::Task<void> toggleFavorite(QString link);
    /// The favourite links resolved to current items, in stored order.
    [[nodiscard]] QList<kjson::Object> favorites() const;
    /// The recent links resolved to current items, most recent first.
    [[nodiscard]] QList<kjson::Object> recents() const;
    /// Records the item's link as the most recent and opens the menu's own entry for it.
    QCoro::Task<void> open(kjson::Object item);

    /// All item objects of all group objects of a section, in order.
    [[nodiscard]] static QList<kjson::Object> sectionItems(const kjson::Object &section);
    /// Whether an item's link equals `url` or has its non-empty dedupe key.
    [[nodiscard]] static bool containsUrl(const QList<kjson::Object> &items, const QString &url);
    [[nodiscard]] static bool containsUrl(const QList<KMenuItem> &items, const QString &url);
    /// Whether the item opens a screen of the program: its route ("web" when absent) is none of
    /// "web", "browser", "none", or it is "web" and the live menu's `setNativeLink` check takes
    /// its link.
    [[nodiscard]] static bool isNative(const kjson::Object &item);
    [[nodiscard]] static bool isNative(const KMenuItem &item);
    /// Whether an area opens a web link natively (the menus area hands in the registry's
    /// web-link handlers).
    using NativeLink = std::function<bool(const QString &url)>;
    void setNativeLink(NativeLink check);
    /// Whether a section's groups (the maps of its `groups` list) hold 9 or more items (the maps
    /// of their `items` lists) and at least 2 of them a label: the views fold the groups.
    [[nodiscard]] static bool foldsGroups(const QList<kjson::Object> &groups);
    /// Path without "/system/", ".php", "/index" and a trailing "/", sorted decoded query and
    /// fragment: "/reports/list?a=1&b=2#". Host and scheme take no part; "" for no URI.
    [[nodiscard]] static QString dedupeKey(const QString &link);
    /// The same for a link already parsed: the trimmed link read in strict mode and valid.
    [[nodiscard]] static QString dedupeKey(const QUrl &url);
    /// A "web" item whose link maps to a native screen, with that route, arguments and id.
    [[nodiscard]] static kjson::Object nativeUpgrade(const kjson::Object &item);
    /// The same with the item's link already parsed (as for `dedupeKey`), or none when it is
    /// no valid link.
    [[nodiscard]] static kjson::Object nativeUpgrade(const kjson::Object &item,
                                                     const std::optional<QUrl> &link);

    /// SHA-256 (lower-case hex) of the compact JSON array [workspace key, host, user id as the
    /// session holds it, token], with the language appended when `withLang`.
    [[nodiscard]] static QString authContext(bool withLang = false);
    /// SHA-256 of [workspace key, host, user id as text]: the owner of favourites and recents.
    [[nodiscard]] static QString prefsOwner();
    /// The digest form used for both: SHA-256 of the compact JSON text, lower-case hex.
    [[nodiscard]] static QString digest(const kjson::Array &array);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runLoad(std::shared_ptr<KLoadJoin> load);
    bool updateContext();
    void onSession();
    void emptyData();
    void invalidateIndex();
    void loadPrefs();
    void savePrefs() const;
    void migrateLegacyPrefs();
    [[nodiscard]] bool contextHolds() const;
    /// The items of `links` that the menu holds, in that order.
    [[nodiscard]] QList<kjson::Object> itemsAt(const QStringList &links) const;

    bool m_loaded = false;
    NativeLink m_nativeLink;
    bool m_readingStored = false;
    bool m_following = false; ///< asked for once: reloads when the session changes
    bool m_treeMode = false;
    bool m_hasChat = false;
    QList<kjson::Object> m_sections;
    QList<kjson::Object> m_fullSections;
    QList<kjson::Object> m_me;
    QList<kjson::Object> m_tools;
    QString m_toolsLabel;
    QString m_roleLabel;
    QStringList m_favoriteUrls;
    QStringList m_recentUrls;
    QString m_prefsOwnerLoaded;
    QElapsedTimer m_loadedAt; ///< invalid: no live load
    std::shared_ptr<KLoadJoin> m_pending;
    QString m_contextLang;
    QString m_contextKey;
    /// The sign-in contexts (workspace, user, token, language): a change of them or a `clear`
    /// ends the loads of the one before. Only `newest()` is read, since the menu keeps its
    /// context itself and reloads on its change.
    KTicketSource m_contexts;
    QByteArray m_lastJson;
    QHash<QString, QString> m_keyOf; ///< dedupe key of each link of the answer taken

    // Built on first use after a change of the data.
    struct Index {
        QList<Record> records;
        QHash<QString, int> byUrl; ///< first record of a link
        QHash<QString, int> byKey; ///< first record of a dedupe key
    };
    mutable std::unique_ptr<Index> m_index;
    const Index &index() const;
    struct Records {
        QList<KMenuSection> sections;
        QList<KMenuSection> fullSections;
        QList<KMenuItem> me;
        QList<KMenuItem> tools;
    };
    mutable std::unique_ptr<Records> m_records;
    const Records &records() const;
};
