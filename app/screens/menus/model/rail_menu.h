#pragma once

#include "core/single_instance.h"

#include "core/json.h"
#include "screens/menus/model/menu_records.h"
#include "screens/menus/model/rail_parts.h"
#include "ui/runtime/ticket_source.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class KLoadJoin;

/// The side rail the server may switch on: whether it is on for this user, the module
/// catalogue of its modules panel, the sections the user hid and their order, a badge per
/// section, the links of the customisation page and of the marketplace, and two parts loaded
/// on demand (the profile card and the marketplace summary). The sections themselves are the
/// web menu's (`KWebMenu::fullSections`), filtered and ordered here. Loaded from
/// "rail_menu.php", kept as the page snapshot "rail_menu:<context>".
///
/// Owned by the composition root (`KServices`); UI thread. Observers follow `changed()`, which
/// also passes on every change of the web menu. A change of workspace, host, user, token or
/// language resets it and, signed in, reloads it. Never throws.
class KRailMenu final : public QObject, public KSingleInstance<KRailMenu> {
    Q_OBJECT
public:
    KRailMenu();
    ~KRailMenu() override;

    /// The rail is on: the server switched it on and the web menu has a tree.
    [[nodiscard]] bool enabled() const;
    [[nodiscard]] bool serverEnabled() const { return m_serverEnabled; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    /// The module catalogue: its sections with their groups and items (hidden ones flagged).
    [[nodiscard]] const QList<KMenuSection> &modules() const { return m_modules; }
    [[nodiscard]] const QStringList &hiddenSections() const { return m_hiddenSections; }
    [[nodiscard]] const QStringList &sectionOrder() const { return m_sectionOrder; }
    [[nodiscard]] const QString &customizeUrl() const { return m_customizeUrl; }
    [[nodiscard]] const QString &marketplaceUrl() const { return m_marketplaceUrl; }
    /// The profile part, the failure part after a failed first load, none before.
    [[nodiscard]] const std::optional<KRailProfile> &profile() const { return m_profile; }
    /// The marketplace part, the failure part after a failed load, none before.
    [[nodiscard]] const std::optional<KRailMarket> &market() const { return m_market; }
    /// The number of the sign-in context the rail shows (a new one at every change of it).
    [[nodiscard]] int generation() const { return m_contexts.seq(); }

    /// Unless `force`, nothing within 60 s of the last live load; joins a load in flight.
    QCoro::Task<void> refresh(bool force = false);
    /// Loads the profile part (a profile held from before survives a failure).
    QCoro::Task<void> loadProfile();
    /// Loads the marketplace part unless a good answer is less than 300 s old (or `force`).
    QCoro::Task<void> loadMarket(bool force = false);

    /// The web menu's "prototype-settings" section, if any.
    [[nodiscard]] std::optional<KMenuSection> settingsSection() const;
    /// The web menu's other sections, without the hidden ones, in the user's order.
    [[nodiscard]] QList<KMenuSection> railSections() const;
    [[nodiscard]] qint64 sectionBadge(const KMenuSection &section) const;

    /// Sections named in `order` first, in that order (an id listed twice by its last place),
    /// then the others in their given order; hidden ids left out.
    [[nodiscard]] static QList<KMenuSection> orderSections(const QList<KMenuSection> &sections,
                                                           const QStringList &order,
                                                           const QStringList &hidden);
    /// The label without "Divisão de", "División", "Division", "事業部" and the like.
    [[nodiscard]] static QString shortLabel(const QString &label);
    /// A workspace path made absolute; "http…" and "data:" texts stay as they are.
    [[nodiscard]] static QString absolute(const QString &path);
    /// Whether a part is the failure part.
    [[nodiscard]] static bool isFailed(const std::optional<KRailProfile> &part);
    [[nodiscard]] static bool isFailed(const std::optional<KRailMarket> &part);

    /// Switches the rail on without a server (QA pictures and tests of the shell layouts).
    void setEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> runLoad(std::shared_ptr<KLoadJoin> load);
    void onContext();
    void take(const kjson::Object &answer);

    bool m_serverEnabled = false;
    bool m_forced = false;
    bool m_loaded = false;
    bool m_following = false; ///< asked for once: reloads when the session changes
    QList<KMenuSection> m_modules;
    QStringList m_hiddenSections;
    QStringList m_sectionOrder;
    QHash<QString, qint64> m_sectionBadges;
    QString m_customizeUrl;
    QString m_marketplaceUrl;
    std::optional<KRailProfile> m_profile;
    std::optional<KRailMarket> m_market;
    QElapsedTimer m_loadedAt;
    QElapsedTimer m_marketAt;
    std::shared_ptr<KLoadJoin> m_pending;
    /// The sign-in contexts (workspace, user, token, language): a change of `m_contextKey` ends
    /// the loads of the one before and reloads. Only `newest()` is read, since the rail keeps
    /// that key itself.
    KTicketSource m_contexts;
    QString m_contextKey;
};
