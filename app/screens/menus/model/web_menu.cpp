/*
 * Loads the web menu, strips and upgrades its items, and answers lookups, searches, favourites and
 * recents from it. `refresh()` starts or joins a load; `runLoad()` hands an answer to
 * `takeAnswer()`, which replaces the section, personal and tool lists and drops the caches that
 * `index()` and `records()` rebuild on demand. The data is tied to a sign-in context: when the
 * digest in `m_contextKey` no longer fits the session, `updateContext()` ends the running load and
 * empties the data. Favourites and recents are lists of links kept per workspace and user; they
 * turn into items by a lookup in the current menu.
 */
#include "screens/menus/model/web_menu.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/load_join.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/snapshot.h"
#include "core/workspace.h"
#include "nav/hub.h"
#include "nav/route_open.h"
#include "nav/web_native_route.h"
#include "screens/menus/model/endpoints.h"
#include "screens/menus/model/menu_load.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcWebMenu, "brisel.web_menu")

namespace {

// Age in milliseconds under which an unforced `refresh()` does nothing; counted from the last live
// answer, so a stored copy or a failed load does not start it.
constexpr qint64 kFreshMs = 60 * 1000;

/// An answer of the wrong shape ends the load like a failed request.
/// The object entries of an array member (absent: none; present but no array: wrong shape),
/// pointing into `object`.
QList<const kjson::Object *> menuObjects(const kjson::Object &object, std::string_view key)
{
    // The pointers stay good only while `object` lives unchanged, so callers must use them up
    // before the answer goes. Entries that are no objects are skipped without an error, unlike a
    // member that is no array.
    QList<const kjson::Object *> list;
    const kjson::Value *value = kjson::at(object, key);
    if (!value || value->is_null())
        return list;
    if (!value->is_array())
        throw KMenuShapeError(std::string(key) + " is not an array");
    for (const kjson::Value &entry : value->as_array()) {
        if (entry.is_object())
            list.append(&entry.as_object());
    }
    return list;
}

/// A copy of `source` with `key` set to `value` (the former member is not copied first).
kjson::Object withMember(const kjson::Object &source, std::string_view key, kjson::Value value)
{
    kjson::Object copy;
    copy.reserve(source.size());
    for (const auto &entry : source) {
        if (entry.key() != key)
            copy.emplace(entry.key(), entry.value());
    }
    copy[key] = std::move(value);
    return copy;
}

QList<kjson::Object> toList(const kjson::Array &array)
{
    QList<kjson::Object> list;
    list.reserve(qsizetype(array.size()));
    for (const kjson::Value &v : array)
        list.append(v.as_object());
    return list;
}

/// The item's link, trimmed and read in strict mode; none when empty or invalid.
std::optional<QUrl> parsedLink(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

/// `text` in lower case as `QString::toLower` gives it. Within Latin-1 only A–Z and À–Þ (but ×)
/// change, each by 0x20, so a text of those characters alone is mapped in place.
QString lowered(QString text)
{
    char16_t *chars = reinterpret_cast<char16_t *>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (chars[i] > 0xff)
            return text.toLower();
    }
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i];
        // 0xd7 is the sign × amid the capitals and has no lower case; É (0xc9) becomes é (0xe9).
        if ((c >= u'A' && c <= u'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7))
            chars[i] = c + 0x20;
    }
    return text;
}

/// An item of the answer as the strip steps need it: upgraded once, its key computed once.
struct PreparedItem {
    kjson::Object item;
    QString key;
    bool dropped = false;
};

/// `items` prepared: each link read once for both its key and its native route. `hasChat`
/// turns true when one of them is a chat entry (which is dropped).
QList<PreparedItem> prepareItems(const QList<const kjson::Object *> &items,
                                 QHash<QString, QString> &keys, bool &hasChat)
{
    QList<PreparedItem> out;
    out.reserve(items.size());
    for (const kjson::Object *itemPtr : items) {
        const kjson::Object &item = *itemPtr;
        PreparedItem prepared;
        const bool chat = KVelchat::isChatItem(item);
        hasChat = hasChat || chat;
        prepared.dropped = chat || kIsRetiredMonthlyPl(item);
        if (!prepared.dropped) {
            const QString url = kjson::str(item, "url");
            const std::optional<QUrl> link = parsedLink(url);
            // `keys` is shared by the whole answer: a link met in several groups has its key
            // worked out once, and an unreadable link is remembered with an empty key.
            auto known = keys.constFind(url);
            if (known == keys.constEnd())
                known = keys.insert(url, link ? KWebMenu::dedupeKey(*link) : QString());
            prepared.key = *known;
            prepared.item = KWebMenu::nativeUpgrade(item, link);
        }
        out.append(std::move(prepared));
    }
    return out;
}

/// Whether an item stays: not a dropped entry, nor a link `seen` holds already (then `seen`
/// holds it).
bool keepsItem(const PreparedItem &prepared, QSet<QString> &seen)
{
    if (prepared.dropped)
        return false;
    // Nothing to compare, so an item without a readable link stays every time and leaves `seen`
    // alone.
    if (prepared.key.isEmpty())
        return true;
    const qsizetype before = seen.size();
    seen.insert(prepared.key);
    return seen.size() != before;
}

/// Chat entries, the retired report and repeated links out (`seen` spans the caller's
/// scope); the survivors upgraded to native routes.
kjson::Array stripItems(const QList<PreparedItem> &items, QSet<QString> &seen)
{
    kjson::Array out;
    for (const PreparedItem &prepared : items) {
        if (keepsItem(prepared, seen))
            out.emplace_back(prepared.item);
    }
    return out;
}

/// `stripItems` with a fresh `seen`, for items not needed afterwards: the survivors are moved.
kjson::Array stripFresh(QList<PreparedItem> &&items)
{
    QSet<QString> seen;
    kjson::Array out;
    for (PreparedItem &prepared : items) {
        if (keepsItem(prepared, seen))
            out.emplace_back(std::move(prepared.item));
    }
    return out;
}

QString favKey(const QString &owner)
{
    return QStringLiteral("web_menu_fav2_") + owner;
}

QString recentKey(const QString &owner)
{
    return QStringLiteral("web_menu_recent2_") + owner;
}

/// The user id of the session's user record as text ("" when absent).
QString sessionUid()
{
    const kjson::Value *id = kjson::at(KSession::instance().user(), "id");
    return id ? kjson::str(id) : QString();
}

/// Removes every link equal to `link` or sharing its non-empty dedupe key.
QStringList withoutLink(const QStringList &links, const QString &link)
{
    const QString key = KWebMenu::dedupeKey(link);
    QStringList out;
    // Comparing keys as well as texts means that removing "/orders" also takes out a stored
    // "/system/orders.php".
    for (const QString &stored : links) {
        if (stored == link || (!key.isEmpty() && KWebMenu::dedupeKey(stored) == key))
            continue;
        out.append(stored);
    }
    return out;
}

// Whether a value says "no record": absent, null, "", "0" or a zero number. A boolean, a list or a
// map counts as content, even false or an empty one.
bool blankValue(const kjson::Value *v)
{
    if (!v || v->is_null())
        return true;
    if (v->is_string())
        return v->as_string().empty() || v->as_string() == "0";
    if (v->is_int64())
        return v->as_int64() == 0;
    if (v->is_uint64())
        return v->as_uint64() == 0;
    if (v->is_double())
        return v->as_double() == 0.0;
    return false;
}

/// A link an older release stored that names a whole page of the current workspace (never
/// one record), so that it may carry over into the new favourites and recents.
bool genericLink(const QString &link, const QHash<QString, kjson::Object> &index)
{
    const auto found = index.constFind(link);
    if (found == index.constEnd())
        return false;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return false;
    if (!url.scheme().isEmpty() || !url.host().isEmpty()) {
        // A link with a scheme or host must name this workspace over https on port 443;
        // "//host/page" has no scheme and is refused.
        if (url.host().isEmpty() || url.scheme() != u"https" ||
            url.host() != KWorkspaceStore::instance().current().host() || url.port(443) != 443)
            return false;
    }
    // Path segments of letters, "_" and "-" only: "/sales/report.php" passes, while "/orders/42"
    // fails because a digit may name one record.
    static const QRegularExpression pagePath(
        QStringLiteral("^/(?:[A-Za-z_-]+/)*[A-Za-z_-]+(?:\\.php)?/?$"));
    if (!pagePath.match(url.path()).hasMatch())
        return false;
    const kjson::Object &item = *found;
    // The page must not be opened on a record either: an `id` of 0 passes, one of 7 does not, and
    // each entry of `args` is held to the same test.
    if (!blankValue(kjson::at(item, "id")))
        return false;
    const kjson::Value *args = kjson::at(item, "args");
    if (args && !args->is_null()) {
        if (!args->is_object())
            return false;
        for (const auto &entry : args->as_object()) {
            if (!blankValue(&entry.value()))
                return false;
        }
    }
    return true;
}

QStringList importable(const QStringList &links, const QHash<QString, kjson::Object> &index,
                       int cap)
{
    QStringList out;
    for (const QString &link : links) {
        if (out.size() >= cap)
            break;
        if (!out.contains(link) && genericLink(link, index))
            out.append(link);
    }
    return out;
}

} // namespace

KWebMenu::KWebMenu()
{
    m_contextLang = KSession::instance().lang();
    m_contextKey = authContext();
    connect(&KSession::instance(), &KSession::changed, this, &KWebMenu::onSession);
    connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this, &KWebMenu::onSession);
    if (KHub::hasInstance())
        connect(&KHub::instance(), &KHub::cleared, this, &KWebMenu::clear);
}

KWebMenu::~KWebMenu() = default;

// SHA-256 over the serialised array, as 64 hex digits, so order and type of the entries count.
// Snapshot names and preference keys are built on it: a changed entry or order makes the stored
// ones unreachable.
QString KWebMenu::digest(const kjson::Array &array)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(kjson::serialize(array), QCryptographicHash::Sha256).toHex());
}

QString KWebMenu::authContext(bool withLang)
{
    const KWorkspace &ws = KWorkspaceStore::instance().current();
    const KSession &session = KSession::instance();
    kjson::Array array;
    array.emplace_back(kjson::jstr(ws.key()));
    array.emplace_back(kjson::jstr(ws.host()));
    const kjson::Value *id = kjson::at(session.user(), "id");
    array.emplace_back(id ? *id : kjson::Value(nullptr));
    if (session.token())
        array.emplace_back(kjson::jstr(*session.token()));
    else
        array.emplace_back(nullptr);
    if (withLang)
        array.emplace_back(kjson::jstr(session.lang()));
    return digest(array);
}

// Leaves out the token and the language, unlike `authContext()`, so a user who signs in again or
// changes language finds the same favourites and recents.
QString KWebMenu::prefsOwner()
{
    const KWorkspace &ws = KWorkspaceStore::instance().current();
    kjson::Array array;
    array.emplace_back(kjson::jstr(ws.key()));
    array.emplace_back(kjson::jstr(ws.host()));
    array.emplace_back(kjson::jstr(sessionUid()));
    return digest(array);
}

// Brings the model in line with the session and tells whether there was something to reload: data
// held or a load pending. With an unchanged context it returns false and touches nothing, which
// lets `refresh()` call it every time.
bool KWebMenu::updateContext()
{
    const QString lang = KSession::instance().lang();
    const QString key = authContext();
    if (lang == m_contextLang && key == m_contextKey)
        return false;
    const bool wasLive = m_loaded || m_pending;
    const bool userChanged = key != m_contextKey;
    m_contextLang = lang;
    m_contextKey = key;
    // Outdates the ticket held by a running load: its `current` step turns false from here on,
    // which marks a late answer as no longer wanted.
    m_contexts.drop();
    m_loadedAt.invalidate();
    m_pending.reset();
    // The load that read the stored copy is no longer current.
    m_readingStored = false;
    // When the language alone differs and the key does not, the old texts stay on show until a
    // reload brings new ones; another user's menu must go at once.
    if (userChanged) {
        emptyData();
        Q_EMIT changed();
    }
    return wasLive;
}

// `updateContext()` stands first in the condition so that it runs on every signal, even signed out
// or not yet followed: old data has to go in those cases too.
void KWebMenu::onSession()
{
    // Only a menu that has been asked for (the shell's first refresh) follows the session.
    if (updateContext() && m_following && KSession::instance().signedIn())
        kDetach(refresh(true), QStringLiteral("reloading the web menu"));
}

// Empties the copies in memory only; the stored favourites and recents stay. `m_prefsOwnerLoaded`
// goes as well, or `loadPrefs()` would take the emptied lists for loaded ones. Emits nothing, that
// is the caller's part.
void KWebMenu::emptyData()
{
    m_loaded = false;
    m_treeMode = false;
    m_hasChat = false;
    m_sections.clear();
    m_fullSections.clear();
    m_me.clear();
    m_tools.clear();
    m_favoriteUrls.clear();
    m_recentUrls.clear();
    m_toolsLabel.clear();
    m_roleLabel.clear();
    m_prefsOwnerLoaded.clear();
    m_lastJson.clear();
    m_keyOf.clear();
    invalidateIndex();
}

void KWebMenu::clear()
{
    m_contexts.drop();
    m_contextLang = KSession::instance().lang();
    m_contextKey = authContext();
    m_pending.reset();
    m_readingStored = false;
    m_loadedAt.invalidate();
    emptyData();
    Q_EMIT changed();
}

QCoro::Task<void> KWebMenu::refresh(bool force)
{
    m_following = true;
    updateContext();
    if (!force && m_loadedAt.isValid() && m_loadedAt.elapsed() < kFreshMs)
        co_return;
    std::shared_ptr<KLoadJoin> load = KLoadJoin::joinOrStart(
        m_pending, [this](std::shared_ptr<KLoadJoin> fresh) { runLoad(fresh); });
    co_await KLoadJoin::wait(load);
}

QCoro::Task<void> KWebMenu::runLoad(std::shared_ptr<KLoadJoin> load)
{
    // The model goes with its composition root; a load it started may still be waiting then.
    QPointer<KWebMenu> guard(this);
    const KLoadTicket context = m_contexts.current();
    loadPrefs();
    KMenuLoadSteps steps;
    // Context and language are both in the name, so a stored copy is offered only to the same user
    // in the same language.
    steps.snapshot = QStringLiteral("web_menu:") + m_contextKey + u':' + m_contextLang;
    steps.endpoint = area::menus::endpoints::kWebMenu.url();
    steps.current = [guard, context] { return guard && context.newest(); };
    steps.loaded = [this] { return m_loaded; };
    steps.take = [this](const kjson::Object &answer) { takeAnswer(answer); };
    steps.tookStored = [this] {
        m_readingStored = false;
        Q_EMIT changed();
    };
    // The views that waited for the stored copy go on without one.
    steps.noStored = [this] {
        if (std::exchange(m_readingStored, false))
            Q_EMIT changed();
    };
    steps.tookLive = [this, guard, context](const kjson::Object &answer) {
        migrateLegacyPrefs();
        if (!guard || !context.newest())
            return false;
        m_loadedAt.start();
        Q_EMIT changed();
        QByteArray json = kjson::serialize(answer);
        // An answer equal byte for byte to the last live one gives false; once `emptyData()` has
        // cleared `m_lastJson`, the next one gives true. The observers have been told by then in
        // either case.
        if (json == m_lastJson)
            return false;
        m_lastJson = std::move(json);
        return true;
    };
    steps.log = lcWebMenu;
    steps.tag = QStringLiteral("[web_menu]");
    steps.failText = QStringLiteral("falha ao carregar o menu:");
    steps.errorWhat = QStringLiteral("loading the web menu");
    m_readingStored = !m_loaded;
    const bool failed = co_await kLoadMenu(std::move(steps));
    if (guard) {
        // `newest()` comes first: an outdated load must not clear the flag, which may belong to a
        // newer load by now. After a failure the signal below does instead, so observers are told
        // once.
        if (context.newest() && std::exchange(m_readingStored, false) && !failed)
            Q_EMIT changed();
        if (failed) {
            // A failure counts as loaded too, so that views stop waiting and show what there is,
            // perhaps nothing. `m_loadedAt` is not started, so the next `refresh()` is not held
            // back by it.
            m_loaded = true;
            Q_EMIT changed();
        }
    }
    KLoadJoin::release(guard ? &m_pending : nullptr, load);
}

// The shape checks run before the first member is written, so an answer that throws there leaves
// the menu as it was. An answer without the JSON true in `tree` is taken as a menu with no items.
void KWebMenu::takeAnswer(const kjson::Object &answer)
{
    const bool treeMode = kjson::isTrue(kjson::at(answer, "tree"));
    QList<const kjson::Object *> rawSections, rawMe, rawTools;
    if (treeMode) {
        rawSections = menuObjects(answer, "sections");
        rawMe = menuObjects(answer, "me");
        rawTools = menuObjects(answer, "tools");
    }
    bool hasChat = false;
    QList<kjson::Object> sections, fullSections;
    // `seen` spans the whole tree, so a link in two groups stays only in the first in
    // `m_sections`; `m_fullSections` drops repeats just within a group and shows it in both.
    QSet<QString> seen;
    QHash<QString, QString> keys;
    for (const kjson::Object *section : rawSections) {
        kjson::Array treeGroups, fullGroups;
        for (const kjson::Object *group : menuObjects(*section, "groups")) {
            const QList<const kjson::Object *> raw = menuObjects(*group, "items");
            QList<PreparedItem> items = prepareItems(raw, keys, hasChat);
            kjson::Array treeItems = stripItems(items, seen);
            if (!treeItems.empty())
                treeGroups.emplace_back(withMember(*group, "items", std::move(treeItems)));
            // Last use of `items`, whose survivors are moved out; it has to come after
            // `stripItems`, which copies them.
            kjson::Array fullItems = stripFresh(std::move(items));
            if (!fullItems.empty())
                fullGroups.emplace_back(withMember(*group, "items", std::move(fullItems)));
        }
        if (!treeGroups.empty())
            sections.append(withMember(*section, "groups", std::move(treeGroups)));
        if (!fullGroups.empty())
            fullSections.append(withMember(*section, "groups", std::move(fullGroups)));
    }
    m_treeMode = treeMode;
    m_sections = std::move(sections);
    m_fullSections = std::move(fullSections);
    // These two calls fill `keys` and `hasChat` further, so both are stored only after them. Each
    // list has its own `seen`: a link may stand here and in the sections.
    m_me = toList(stripFresh(prepareItems(rawMe, keys, hasChat)));
    m_tools = toList(stripFresh(prepareItems(rawTools, keys, hasChat)));
    m_hasChat = hasChat;
    m_keyOf = std::move(keys);
    const kjson::Value *toolsLabel = kjson::at(answer, "tools_label");
    m_toolsLabel = toolsLabel ? kjson::str(toolsLabel) : QString();
    const kjson::Value *roleLabel = kjson::at(answer, "role_label");
    m_roleLabel = roleLabel ? kjson::str(roleLabel) : QString();
    m_loaded = true;
    invalidateIndex();
}

// Must follow every change of the lists or of `m_toolsLabel`, as the caches are built from them.
// It ends references from the record getters and `allItems()` and pointers from `search()`.
void KWebMenu::invalidateIndex()
{
    m_index.reset();
    m_records.reset();
}

const KWebMenu::Records &KWebMenu::records() const
{
    if (!m_records)
        m_records = std::make_unique<Records>(
            Records{KMenuSection::listOf(m_sections), KMenuSection::listOf(m_fullSections),
                    KMenuItem::listOf(m_me), KMenuItem::listOf(m_tools)});
    return *m_records;
}

const QList<KMenuSection> &KWebMenu::sectionRecords() const
{
    return records().sections;
}

const QList<KMenuSection> &KWebMenu::fullSectionRecords() const
{
    return records().fullSections;
}

const QList<KMenuItem> &KWebMenu::meRecords() const
{
    return records().me;
}

const QList<KMenuItem> &KWebMenu::toolRecords() const
{
    return records().tools;
}

// Builds the search records and the two lookup tables on first use: personal items, then tools,
// then the tree in its order. That order decides which of several items for one link wins.
const KWebMenu::Index &KWebMenu::index() const
{
    if (m_index)
        return *m_index;
    auto index = std::make_unique<Index>();
    // Lower-casing goes character by character, so the shared " section group" tail of a
    // group's haystacks is lower-cased once.
    const auto add = [&index](const QString &group, const kjson::Object &item,
                              const QString &section, const QString &tail) {
        if (kIsRetiredMonthlyPl(item))
            return;
        // An item "Pedidos" in group "Lista" of section "Vendas" gets the haystack "pedidos vendas
        // lista", so a query can match any of the three.
        Record record{group, item, section, kjson::str(item, "url"), {}};
        const QString label = lowered(kjson::str(kjson::at(item, "label")));
        record.haystack.reserve(label.size() + tail.size());
        record.haystack += label;
        record.haystack += tail;
        index->records.append(std::move(record));
    };
    const auto tailOf = [](const QString &section, const QString &group) {
        return lowered(u' ' + section + u' ' + group);
    };
    const QString noTail = tailOf(QString(), QString());
    for (const kjson::Object &item : m_me)
        add(QString(), item, QString(), noTail);
    const QString toolsTail = tailOf(QString(), m_toolsLabel);
    for (const kjson::Object &item : m_tools)
        add(m_toolsLabel, item, QString(), toolsTail);
    for (const kjson::Object &section : m_sections) {
        const QString sectionLabel = kjson::str(kjson::at(section, "label"));
        const kjson::Array *groups = kjson::arr(kjson::at(section, "groups"));
        if (!groups)
            continue;
        for (const kjson::Value &group : *groups) {
            if (!group.is_object())
                continue;
            const QString groupLabel = kjson::str(kjson::at(group, "label"));
            const kjson::Array *items = kjson::arr(kjson::at(group, "items"));
            if (!items)
                continue;
            const QString tail = tailOf(sectionLabel, groupLabel);
            for (const kjson::Value &item : *items) {
                if (item.is_object())
                    add(groupLabel, item.as_object(), sectionLabel, tail);
            }
        }
    }
    // From the last record back, so that the first record of a link or key is the one kept.
    index->byUrl.reserve(index->records.size());
    index->byKey.reserve(index->records.size());
    for (qsizetype i = index->records.size() - 1; i >= 0; --i) {
        const Record &record = index->records.at(i);
        index->byUrl.insert(record.url, int(i));
        const auto known = m_keyOf.constFind(record.url);
        const QString key = known != m_keyOf.constEnd() ? *known : dedupeKey(record.url);
        if (!key.isEmpty())
            index->byKey.insert(key, int(i));
    }
    m_index = std::move(index);
    return *m_index;
}

// `query` has to be in lower case already, since it is compared as it stands with lower-cased
// haystacks. An empty query matches every record. The pointers hold until the next
// `invalidateIndex()`.
QList<const KWebMenu::Record *> KWebMenu::search(const QString &query) const
{
    QList<const Record *> hits;
    for (const Record &record : index().records) {
        if (record.haystack.contains(query))
            hits.append(&record);
    }
    return hits;
}

const QList<KWebMenu::Record> &KWebMenu::allItems() const
{
    return index().records;
}

// Exact text first, which needs no parsing, then the dedupe key: with "/system/orders.php?b=2&a=1"
// in the menu, "/orders?a=1&b=2" finds it by the shared key "/orders?a=1&b=2#".
std::optional<kjson::Object> KWebMenu::byUrl(const QString &url) const
{
    const Index &ix = index();
    auto found = ix.byUrl.constFind(url);
    if (found != ix.byUrl.constEnd())
        return ix.records.at(*found).item;
    const QString key = dedupeKey(url);
    if (key.isEmpty())
        return std::nullopt;
    found = ix.byKey.constFind(key);
    if (found != ix.byKey.constEnd())
        return ix.records.at(*found).item;
    return std::nullopt;
}

QList<kjson::Object> KWebMenu::sectionItems(const kjson::Object &section)
{
    QList<kjson::Object> items;
    const kjson::Array *groups = kjson::arr(kjson::at(section, "groups"));
    if (!groups)
        return items;
    for (const kjson::Value &group : *groups) {
        const kjson::Array *list = kjson::arr(kjson::at(group, "items"));
        if (!list)
            continue;
        for (const kjson::Value &item : *list) {
            if (item.is_object())
                items.append(item.as_object());
        }
    }
    return items;
}

bool KWebMenu::containsUrl(const QList<kjson::Object> &items, const QString &url)
{
    if (url.isEmpty())
        return false;
    const QString key = dedupeKey(url);
    for (const kjson::Object &item : items) {
        const QString link = kjson::str(item, "url");
        if (link == url || (!key.isEmpty() && dedupeKey(link) == key))
            return true;
    }
    return false;
}

bool KWebMenu::containsUrl(const QList<KMenuItem> &items, const QString &url)
{
    if (url.isEmpty())
        return false;
    const QString key = dedupeKey(url);
    for (const KMenuItem &item : items) {
        if (item.url == url || (!key.isEmpty() && dedupeKey(item.url) == key))
            return true;
    }
    return false;
}

// A "web" item counts as native only when the check set by `setNativeLink()` accepts its link;
// without an instance or a check it does not. Any other route but "browser" and "none" counts.
bool KWebMenu::isNative(const KMenuItem &item)
{
    if (item.route == u"web") {
        return !item.url.isEmpty() && hasInstance() && instance().m_nativeLink &&
               instance().m_nativeLink(item.url);
    }
    return item.route != u"browser" && item.route != u"none";
}

bool KWebMenu::isNative(const kjson::Object &item)
{
    const kjson::Value *route = kjson::at(item, "route");
    const QString key = route ? kjson::str(route) : QStringLiteral("web");
    if (key == u"web") {
        // A link an area opens itself (the quote list, the presentations) is a screen of the
        // program like a routed one: its tab carries the item's title and its row is chosen.
        const QString url = kjson::str(kjson::at(item, "url"));
        return !url.isEmpty() && hasInstance() && instance().m_nativeLink &&
               instance().m_nativeLink(url);
    }
    return key != u"browser" && key != u"none";
}

void KWebMenu::setNativeLink(NativeLink check)
{
    m_nativeLink = std::move(check);
}

// Only long sections fold: 9 items in 2 labelled groups do, 8 items in 3 groups or 20 in a single
// labelled one do not. Entries that are no objects are not counted.
bool KWebMenu::foldsGroups(const QList<kjson::Object> &groups)
{
    int items = 0;
    int labelled = 0;
    for (const kjson::Object &group : groups) {
        if (!kjson::str(group, "label").isEmpty())
            ++labelled;
        if (const kjson::Array *entries = kjson::arr(kjson::at(group, "items"))) {
            for (const kjson::Value &entry : *entries)
                items += entry.is_object() ? 1 : 0;
        }
    }
    return items >= 9 && labelled >= 2;
}

QString KWebMenu::dedupeKey(const QString &link)
{
    const std::optional<QUrl> url = parsedLink(link);
    return url ? dedupeKey(*url) : QString();
}

// Reduces different spellings of a link to one text: "/system/reports/index.php?b=2&a=1&a=3#top"
// becomes "/reports?a=3&b=2#top". Scheme and host take no part, so an absolute link and a bare
// path can match. "?" and "#" are written even with nothing behind them, so the key is never
// empty.
QString KWebMenu::dedupeKey(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    // Seven characters go, not eight, so the path keeps its leading slash. The suffixes must come
    // off in this order: "/index.php" ends in "/index" only once ".php" is gone, then turns empty
    // and becomes "/".
    if (path.startsWith(u"/system/"))
        path.remove(0, 7);
    if (path.endsWith(u".php"))
        path.chop(4);
    if (path.endsWith(u"/index"))
        path.chop(6);
    if (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        path = QStringLiteral("/");
    // The named parameters sorted by name, a repeated name keeping its last value.
    QList<std::pair<QString, QString>> params = kQueryItems(url);
    const auto byName = [](const auto &a, const auto &b) { return a.first < b.first; };
    // Both ways of sorting are stable, which the rule of the last value needs: equal names must
    // keep their order from the link. The insertion sort therefore swaps only on a strictly
    // smaller name.
    if (params.size() > 8) {
        std::stable_sort(params.begin(), params.end(), byName);
    } else {
        for (qsizetype i = 1; i < params.size(); ++i) {
            for (qsizetype j = i; j > 0 && byName(params.at(j), params.at(j - 1)); --j)
                params.swapItemsAt(j, j - 1);
        }
    }
    const QString fragment = url.fragment(QUrl::FullyDecoded);
    qsizetype size = path.size() + 2 + fragment.size();
    for (const auto &[name, value] : params)
        size += name.size() + value.size() + 2;
    QString key;
    key.reserve(size);
    key += path;
    key += u'?';
    bool first = true;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const auto &[name, value] = params.at(i);
        // Repeats stand side by side after sorting, so looking one ahead is enough: of a=1 and a=3
        // the first is skipped. Parameters without a name are dropped.
        if (name.isEmpty() || (i + 1 < params.size() && params.at(i + 1).first == name))
            continue;
        if (!first)
            key += u'&';
        first = false;
        key += name;
        key += u'=';
        key += value;
    }
    key += u'#';
    key += fragment;
    return key;
}

kjson::Object KWebMenu::nativeUpgrade(const kjson::Object &item)
{
    return nativeUpgrade(item, parsedLink(kjson::str(item, "url")));
}

// Changes only items with a "web" route or none, and only when the link maps to a native route;
// others come back as they are. `link` has to be the item's own parsed link.
kjson::Object KWebMenu::nativeUpgrade(const kjson::Object &item, const std::optional<QUrl> &link)
{
    const kjson::Value *route = kjson::at(item, "route");
    if ((route ? kjson::str(route) : QStringLiteral("web")) != u"web" || !link)
        return item;
    const std::optional<WebNativeRoute> native = kWebNativeRoute(*link);
    if (!native)
        return item;
    kjson::Object copy = item;
    copy["route"] = kjson::jstr(native->route);
    copy["args"] = native->args;
    if (native->id > 0)
        copy["id"] = native->id;
    return copy;
}

// Favourites and recents ---------------------------------------------------------------------

bool KWebMenu::contextHolds() const
{
    // The session may have moved on before `onSession()` has run. Until then the lists here belong
    // to the former context and must not be changed or saved.
    return authContext() == m_contextKey;
}

void KWebMenu::loadPrefs()
{
    const QString owner = prefsOwner();
    // Once loaded for this owner, the lists in memory are the newer ones; reading again could undo
    // a change not saved yet.
    if (owner == m_prefsOwnerLoaded)
        return;
    const KPrefs &prefs = KPrefs::instance();
    m_favoriteUrls = prefs.getStringList(favKey(owner)).value_or(QStringList());
    m_recentUrls = prefs.getStringList(recentKey(owner)).value_or(QStringList());
    m_prefsOwnerLoaded = owner;
}

void KWebMenu::savePrefs() const
{
    // `prefsOwner()` reads the live session, so without this test the former user's lists could be
    // stored under the next user's keys.
    if (!contextHolds())
        return;
    const QString owner = prefsOwner();
    KPrefs::instance().setStringList(favKey(owner), m_favoriteUrls);
    KPrefs::instance().setStringList(recentKey(owner), m_recentUrls);
}

bool KWebMenu::isFavorite(const QString &link) const
{
    if (m_favoriteUrls.contains(link))
        return true;
    const QString key = dedupeKey(link);
    if (key.isEmpty())
        return false;
    for (const QString &stored : m_favoriteUrls) {
        if (dedupeKey(stored) == key)
            return true;
    }
    return false;
}

// The link is taken by value, as a coroutine may outlive the caller's string. A link the menu does
// not hold changes nothing, whether it would be added or removed.
QCoro::Task<void> KWebMenu::toggleFavorite(QString link)
{
    if (!contextHolds())
        co_return;
    loadPrefs();
    if (!byUrl(link))
        co_return;
    if (isFavorite(link))
        m_favoriteUrls = withoutLink(m_favoriteUrls, link);
    else
        m_favoriteUrls.append(link);
    Q_EMIT changed();
    savePrefs();
}

// A link the current menu lacks is passed over but stays in the list, so it shows again once the
// menu offers it.
QList<kjson::Object> KWebMenu::itemsAt(const QStringList &links) const
{
    QList<kjson::Object> out;
    for (const QString &link : links) {
        if (std::optional<kjson::Object> item = byUrl(link))
            out.append(std::move(*item));
    }
    return out;
}

QList<kjson::Object> KWebMenu::favorites() const
{
    return itemsAt(m_favoriteUrls);
}

QList<kjson::Object> KWebMenu::recents() const
{
    return itemsAt(m_recentUrls);
}

QCoro::Task<void> KWebMenu::open(kjson::Object item)
{
    if (!contextHolds())
        co_return;
    const QString link = kjson::str(item, "url");
    if (!link.isEmpty()) {
        loadPrefs();
        if (!byUrl(link))
            co_return;
        // Takes the link out before it goes to the front, so no page is listed twice; opening a
        // ninth page pushes out the oldest.
        QStringList recents = withoutLink(m_recentUrls, link);
        recents.prepend(link);
        m_recentUrls = recents.mid(0, 8);
        Q_EMIT changed();
        savePrefs();
    }
    // Observers of `changed()` ran in between and may have switched the session, so the context is
    // tested again before anything is opened.
    if (!contextHolds())
        co_return;
    std::optional<kjson::Object> target = byUrl(link);
    if (!target)
        co_return;
    const kjson::Value *route = kjson::at(*target, "route");
    const kjson::Value *id = kjson::at(*target, "id");
    KOpenParams params;
    params.id = id && id->is_number() ? kjson::integer(id) : 0;
    params.webUrl = link;
    if (const kjson::Object *args = kjson::obj(kjson::at(*target, "args")))
        params.args = *args;
    params.label = kjson::str(kjson::at(*target, "label"));
    const QString routeKey = route ? kjson::str(route) : QStringLiteral("web");
    co_await kNavOpen(routeKey, params);
}

// Carries over favourites and recents stored under the bare user id, which does not tell the
// workspace; hence only links `genericLink()` accepts are taken. The old lists are left in place
// and the receipt stops a second import.
void KWebMenu::migrateLegacyPrefs()
{
    const QString context = m_contextKey;
    const QString owner = prefsOwner();
    const QString uid = sessionUid();
    KPrefs &prefs = KPrefs::instance();
    const QString receiptKey = QStringLiteral("web_menu_legacy_import_receipt_") + uid;
    const QString oldFav = QStringLiteral("web_menu_fav_") + uid;
    const QString oldRecent = QStringLiteral("web_menu_recent_") + uid;
    if (prefs.contains(receiptKey) || (!prefs.contains(oldFav) && !prefs.contains(oldRecent)))
        return;
    QHash<QString, kjson::Object> index;
    for (const Record &record : allItems())
        index.insert(record.url, record.item);
    const bool noFavorites = !prefs.contains(favKey(owner));
    const bool noRecents = !prefs.contains(recentKey(owner));
    const QStringList favorites =
        importable(prefs.getStringList(oldFav).value_or(QStringList()), index, 1000);
    const QStringList recents =
        importable(prefs.getStringList(oldRecent).value_or(QStringList()), index, 8);

    kjson::Object receipt;
    receipt["imported_into"] = kjson::jstr(owner);
    receipt["uid"] = kjson::jstr(uid);
    receipt["auth_context"] = kjson::jstr(context);
    receipt["source_scope_unknown"] = true;
    receipt["at_utc"] = kjson::jstr(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    receipt["favorites"] = noFavorites ? favorites.size() : 0;
    receipt["recents"] = noRecents ? recents.size() : 0;
    // Written before the lists, so a run that stops halfway is not repeated over lists the user
    // has changed since.
    prefs.setString(receiptKey, QString::fromUtf8(kjson::serialize(receipt)));

    // `owner` and the links belong to the context read at the top; if the session differs by now,
    // the lists in memory are no longer theirs.
    if (authContext() != context)
        return;
    if (noFavorites) {
        m_favoriteUrls = favorites;
        prefs.setStringList(favKey(owner), favorites);
    }
    if (authContext() == context && noRecents) {
        m_recentUrls = recents;
        prefs.setStringList(recentKey(owner), recents);
    }
    m_prefsOwnerLoaded = owner;
}
