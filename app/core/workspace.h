#pragma once

#include "core/single_instance.h"

#include "core/json.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// One company's space (tenant) on the server: key, display name, host and whether the host is
/// a custom domain outside the maker's domain. Immutable value; any thread.
class KWorkspace final {
public:
    /// The core workspace: key "velmar", served by the core host.
    [[nodiscard]] static const KWorkspace &core();

    /// Whether a host may serve a workspace: a well-formed name that is the core host or lies
    /// under the maker's domain, or any well-formed name when `customDomain` allows it.
    [[nodiscard]] static bool isAllowedHost(const QString &host, bool customDomain = false);

    /// From the stored form {"key","name","host","custom"}; nothing when unusable.
    [[nodiscard]] static std::optional<KWorkspace> fromJson(const kjson::Value &json);
    /// From the workspace-lookup answer (a custom domain needs no "custom" member).
    [[nodiscard]] static std::optional<KWorkspace> fromLookup(const kjson::Value &json);
    /// From a sign-in hint; never a custom-domain workspace.
    [[nodiscard]] static std::optional<KWorkspace> fromLoginHint(const kjson::Value &json);

    /// {"key","name","host","custom"} in this order.
    [[nodiscard]] kjson::Object toJson() const;

    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &host() const { return m_host; }
    [[nodiscard]] bool custom() const { return m_custom; }
    [[nodiscard]] bool isCore() const;

    bool operator==(const KWorkspace &other) const = default;

private:
    KWorkspace(QString key, QString name, QString host, bool custom);

    QString m_key;
    QString m_name;
    QString m_host;
    bool m_custom = false;
};

/// Holds the current workspace and keeps it in the secure store under "brisel_workspace".
/// Starts as the core workspace. Created by the composition root; UI thread. `KConfig` and
/// `KApi` read it at every call; `changed()` tells the screens that follow it.
class KWorkspaceStore final : public QObject, public KSingleInstance<KWorkspaceStore> {
    Q_OBJECT
public:
    explicit KWorkspaceStore(QObject *parent = nullptr);
    ~KWorkspaceStore() override = default;

    [[nodiscard]] const KWorkspace &current() const { return m_workspace; }

    /// Reads the stored workspace; anything unusable gives the core workspace, an absent or
    /// empty text keeps the current one. Never fails; always notifies.
    QCoro::Task<void> load();
    /// Makes `workspace` current at once, stores it, then notifies. A failing write propagates
    /// after the assignment took effect.
    QCoro::Task<void> set(KWorkspace workspace);
    /// Assigns in memory only, without notifying (QA sessions).
    void applyEphemeral(const KWorkspace &workspace) { m_workspace = workspace; }

Q_SIGNALS:
    void changed();

private:
    KWorkspace m_workspace;
};
