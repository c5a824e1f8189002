/*
 * Holds the side rail's state for the current sign-in context and combines it with the web menu's
 * sections. A refresh goes through the shared menu loader, which hands the stored copy and the
 * live answer to `take`; a live answer may then start the profile load, while the marketplace is
 * loaded on its own request. A context change drops the running loads' tickets and clears what
 * must not carry over, so a late answer is discarded. Views learn of new state through `changed()`
 * and then read the sections, ordered and filtered at each call.
 */
#include "screens/menus/model/rail_menu.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/load_join.h"
#include "core/session.h"
#include "core/snapshot.h"
#include "core/workspace.h"
#include "screens/menus/model/endpoints.h"
#include "screens/menus/model/menu_load.h"
#include "screens/menus/model/web_menu.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcRailMenu, "brisel.rail_menu")

namespace {

// Age in milliseconds below which an unforced call reuses what the model has: one minute for the
// rail, five for the marketplace.
constexpr qint64 kRailFreshMs = 60 * 1000;
constexpr qint64 kMarketFreshMs = 300 * 1000;
constexpr char kRailPath[] = "/api/mobile/brisel/v1/rail_menu.php";

/// Ids of an array member in their text form, empty ones dropped; present but no array:
/// wrong shape.
QStringList railIds(const kjson::Object *object, std::string_view key)
{
    QStringList ids;
    const kjson::Value *value = object ? kjson::at(*object, key) : nullptr;
    if (!value || value->is_null())
        return ids;
    if (!value->is_array())
        throw KMenuShapeError(std::string(key) + " is not an array");
    for (const kjson::Value &entry : value->as_array()) {
        // The same text form as a section's id, so these lists can be compared with
        // `KMenuSection::id` directly.
        const QString id = kjson::str(&entry);
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

} // namespace

KRailMenu::KRailMenu()
{
    // The starting point for `onContext`, which ignores session and workspace signals that leave
    // this key the same.
    m_contextKey = KWebMenu::authContext(true);
    connect(&KSession::instance(), &KSession::changed, this, &KRailMenu::onContext);
    connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this, &KRailMenu::onContext);
    // Sections and the enabled state are read from the web menu, so its changes are changes of the
    // rail too. The link is made only here, so the web menu has to exist before this object does.
    if (KWebMenu::hasInstance())
        connect(&KWebMenu::instance(), &KWebMenu::changed, this, &KRailMenu::changed);
}

KRailMenu::~KRailMenu() = default;

bool KRailMenu::enabled() const
{
    if (m_forced)
        return true;
    // The server's switch alone is not enough: without a menu tree the rail would have no sections
    // to show.
    return m_serverEnabled && KWebMenu::hasInstance() && KWebMenu::instance().tree();
}

// Passing false only lifts the override; the server's switch and the menu tree then decide again.
void KRailMenu::setEnabled(bool enabled)
{
    if (m_forced == enabled)
        return;
    m_forced = enabled;
    Q_EMIT changed();
}

bool KRailMenu::isFailed(const std::optional<KRailProfile> &part)
{
    return part && part->failed;
}

bool KRailMenu::isFailed(const std::optional<KRailMarket> &part)
{
    return part && part->failed;
}

void KRailMenu::onContext()
{
    const QString key = KWebMenu::authContext(true);
    if (key == m_contextKey)
        return;
    m_contextKey = key;
    // Tickets taken before this point stop being the newest, so loads still waiting for an answer
    // give up when they resume and cannot fill the new context with old data.
    m_contexts.drop();
    m_serverEnabled = false;
    m_loaded = false;
    m_modules.clear();
    m_hiddenSections.clear();
    m_sectionOrder.clear();
    m_profile.reset();
    m_market.reset();
    m_loadedAt.invalidate();
    m_marketAt.invalidate();
    // Without this the refresh below would join the old context's load, whose result is discarded,
    // and the new context would stay empty.
    m_pending.reset();
    Q_EMIT changed();
    // Only a rail that has been asked for (the shell's first refresh) follows the session.
    if (m_following && KSession::instance().signedIn())
        kDetach(refresh(true), QStringLiteral("reloading the side rail"));
}

QCoro::Task<void> KRailMenu::refresh(bool force)
{
    // Set even when the call returns early, since asking once is what makes the rail follow later
    // sign-ins.
    m_following = true;
    // The clock starts only with a live answer, so after a stored copy or a first failure the next
    // call asks the server again. At 59,999 ms the call returns; at 60,000 ms it loads.
    if (!force && m_loadedAt.isValid() && m_loadedAt.elapsed() < kRailFreshMs)
        co_return;
    // Concurrent callers share one load, and a forced call also joins one that is already running.
    std::shared_ptr<KLoadJoin> load = KLoadJoin::joinOrStart(
        m_pending, [this](std::shared_ptr<KLoadJoin> fresh) { runLoad(fresh); });
    co_await KLoadJoin::wait(load);
}

QCoro::Task<void> KRailMenu::runLoad(std::shared_ptr<KLoadJoin> load)
{
    QPointer<KRailMenu> guard(this);
    const KLoadTicket context = m_contexts.current();
    KMenuLoadSteps steps;
    // The context key is part of the name, so one sign-in's stored copy is not shown to another.
    steps.snapshot = QStringLiteral("rail_menu:") + m_contextKey;
    steps.endpoint = area::menus::endpoints::kRailMenu.url();
    // The guard is tested first. The other hooks hold a bare `this`, which is sound because the
    // loader runs them only after this check has passed with no wait in between.
    steps.current = [guard, context] { return guard && context.newest(); };
    steps.loaded = [this] { return m_loaded; };
    steps.take = [this](const kjson::Object &answer) { take(answer); };
    steps.tookStored = [this] { Q_EMIT changed(); };
    steps.tookLive = [this](const kjson::Object &) {
        m_loadedAt.start();
        Q_EMIT changed();
        // A good profile is kept across refreshes; only an absent or failed one is asked for. It
        // runs detached so that callers waiting for the rail do not wait for it too.
        if (m_serverEnabled && (!m_profile || isFailed(m_profile)))
            kDetach(loadProfile(), QStringLiteral("loading the rail profile"));
        return true;
    };
    steps.log = lcRailMenu;
    steps.tag = QStringLiteral("[rail_menu]");
    steps.failText = QStringLiteral("falha ao carregar o trilho:");
    steps.errorWhat = QStringLiteral("loading the side rail");
    const bool failed = co_await kLoadMenu(std::move(steps));
    if (guard && failed) {
        // Ends the loading state without data. The freshness clock is left alone, so a first
        // failure does not hold back the next refresh.
        m_loaded = true;
        Q_EMIT changed();
    }
    // `m_pending` is a member, so its address is passed only while the model still exists.
    KLoadJoin::release(guard ? &m_pending : nullptr, load);
}

void KRailMenu::take(const kjson::Object &answer)
{
    // Everything is read before anything is kept: a bad answer leaves the model as it was.
    const bool serverEnabled = kjson::isTrue(kjson::at(answer, "enabled"));
    QList<KMenuSection> modules;
    if (const kjson::Value *value = kjson::at(answer, "modules"); value && !value->is_null()) {
        if (!value->is_array())
            throw KMenuShapeError("modules is not an array");
        for (const kjson::Value &entry : value->as_array()) {
            if (entry.is_object())
                modules.append(KMenuSection::fromJson(entry.as_object()));
        }
    }
    const kjson::Object *hidden = kjson::obj(kjson::at(answer, "hidden"));
    const QStringList hiddenSections = railIds(hidden, "sections");
    const kjson::Object *order = hidden ? kjson::obj(kjson::at(*hidden, "order")) : nullptr;
    const QStringList sectionOrder = railIds(order, "sections");
    QHash<QString, qint64> badges;
    if (const kjson::Object *map = kjson::obj(kjson::at(answer, "section_badges"))) {
        for (const auto &entry : *map) {
            const kjson::Value &v = entry.value();
            // A null badge counts as 0, but a text such as "3" rejects the whole answer.
            if (!v.is_number() && !v.is_null())
                throw KMenuShapeError("a section badge is not a number");
            badges.insert(kjson::qstr(entry.key()), v.is_null() ? 0 : kjson::integer(&v));
        }
    }
    // The shape checks are all behind this point, so the members change together. A new check that
    // can throw belongs above it.
    m_serverEnabled = serverEnabled;
    m_modules = modules;
    m_hiddenSections = hiddenSections;
    m_sectionOrder = sectionOrder;
    m_sectionBadges = badges;
    m_customizeUrl = kjson::str(kjson::at(answer, "customize_url"));
    m_marketplaceUrl = kjson::str(kjson::at(answer, "marketplace_url"));
    m_loaded = true;
}

QCoro::Task<void> KRailMenu::loadProfile()
{
    QPointer<KRailMenu> guard(this);
    const KLoadTicket context = m_contexts.current();
    kjson::Object query;
    query["part"] = "profile";
    std::optional<kjson::Object> answer;
    try {
        answer =
            co_await KApi::instance().get(KConfig::baseUrl() + QLatin1String(kRailPath), query);
    } catch (const KApiError &error) {
        qCInfo(lcRailMenu) << "[rail_menu] perfil indisponível:" << error.what();
    } catch (...) {
        KErrorHook::report(QStringLiteral("loading the rail profile"), std::current_exception());
    }
    // The model may be gone or the context replaced after the wait, so no member is touched before
    // this test.
    if (!guard || !context.newest())
        co_return;
    if (answer)
        m_profile = KRailProfile::fromJson(*answer);
    else if (!m_profile || isFailed(m_profile))
        m_profile = KRailProfile::failure();
    Q_EMIT changed();
}

QCoro::Task<void> KRailMenu::loadMarket(bool force)
{
    // A failed marketplace does not count as fresh, so the next call tries again at once.
    if (!force && m_market && !isFailed(m_market) && m_marketAt.isValid() &&
        m_marketAt.elapsed() < kMarketFreshMs)
        co_return;
    QPointer<KRailMenu> guard(this);
    const KLoadTicket context = m_contexts.current();
    kjson::Object query;
    query["part"] = "marketplace";
    std::optional<kjson::Object> answer;
    try {
        answer =
            co_await KApi::instance().get(KConfig::baseUrl() + QLatin1String(kRailPath), query);
    } catch (const KApiError &error) {
        qCInfo(lcRailMenu) << "[rail_menu] marketplace indisponível:" << error.what();
    } catch (...) {
        KErrorHook::report(QStringLiteral("loading the marketplace"), std::current_exception());
    }
    if (!guard || !context.newest())
        co_return;
    // Unlike the profile, a failed request replaces an earlier good marketplace, so the panel
    // shows the failure and not old data.
    m_market = answer ? KRailMarket::fromJson(*answer) : KRailMarket::failure();
    if (!m_market->failed)
        m_marketAt.start();
    Q_EMIT changed();
}

std::optional<KMenuSection> KRailMenu::settingsSection() const
{
    if (!KWebMenu::hasInstance())
        return std::nullopt;
    for (const KMenuSection &section : KWebMenu::instance().fullSectionRecords()) {
        if (section.id == u"prototype-settings")
            return section;
    }
    return std::nullopt;
}

QList<KMenuSection> KRailMenu::railSections() const
{
    if (!KWebMenu::hasInstance())
        return {};
    QList<KMenuSection> sections;
    for (const KMenuSection &section : KWebMenu::instance().fullSectionRecords()) {
        // The settings section is left out here because `settingsSection` gives it separately;
        // both must test the same id.
        if (section.id != u"prototype-settings")
            sections.append(section);
    }
    return orderSections(sections, m_sectionOrder, m_hiddenSections);
}

qint64 KRailMenu::sectionBadge(const KMenuSection &section) const
{
    // The count comes from the server's own map, not from the sum in `section.badge`; a section
    // the map does not name shows 0.
    return m_sectionBadges.value(section.id, 0);
}

QList<KMenuSection> KRailMenu::orderSections(const QList<KMenuSection> &sections,
                                             const QStringList &order, const QStringList &hidden)
{
    QHash<QString, qint64> position;
    // An id listed twice keeps its last position, because a later insert replaces the earlier one.
    for (int i = 0; i < order.size(); ++i)
        position.insert(order.at(i), i);
    struct Entry {
        qint64 sort;
        int index;
    };
    QList<Entry> entries;
    for (int j = 0; j < sections.size(); ++j) {
        const QString &id = sections.at(j).id;
        if (hidden.contains(id))
            continue;
        // Sections the user has not placed follow the placed ones in menu order. For sections A,
        // B, C with order [C] and B hidden, C sorts at 0 and A at 100000, giving C, A.
        entries.append({position.value(id, 100000 + j), j});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.sort != b.sort ? a.sort < b.sort : a.index < b.index;
    });
    QList<KMenuSection> out;
    for (const Entry &entry : entries)
        out.append(sections.at(entry.index));
    return out;
}

QString KRailMenu::shortLabel(const QString &label)
{
    // Each pattern works on what the previous ones left, so order matters: "Divisão de Limpeza"
    // becomes "Limpeza", but the second pattern run first would leave "de Limpeza". The last one
    // cuts at the end: "Sales Division" gives "Sales".
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^Divis[ãa]o\\s+(de|da|do)\\s+"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^Divis[ãa]o\\s+"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^Divisi[óo]n\\s+(de\\s+)?"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^Dibisyon\\s+ng\\s+"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("\\s+Division$"),
                           QRegularExpression::CaseInsensitiveOption),
    };
    const QString trimmed = label.trimmed();
    QString out = trimmed;
    for (const QRegularExpression &pattern : patterns) {
        const QRegularExpressionMatch match = pattern.match(out);
        if (match.hasMatch())
            out.remove(match.capturedStart(), match.capturedLength());
    }
    const qsizetype jigyoubu = out.indexOf(QStringLiteral("事業部"));
    if (jigyoubu >= 0)
        out.remove(jigyoubu, 3);
    out = out.trimmed();
    // A label made of nothing but the removed word, such as "事業部", would end up blank, so it is
    // returned whole.
    return out.isEmpty() ? trimmed : out;
}

QString KRailMenu::absolute(const QString &path)
{
    if (path.isEmpty() || path.startsWith(u"http") || path.startsWith(u"data:"))
        return path;
    qsizetype start = 0;
    // All leading slashes are dropped and one is put back, so "img/a.png", "/img/a.png" and
    // "//img/a.png" give the same address under the base URL.
    while (start < path.size() && path.at(start) == u'/')
        ++start;
    return KConfig::baseUrl() + u'/' + path.mid(start);
}
