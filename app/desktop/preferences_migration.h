#pragma once

#include "core/prefs.h"
#include "core/support_paths.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

/// A former installation's preference values laid over the preferences store, and the
/// records of the former keys the program removed since: an empty regular file
/// "<sha256 of the full key>.removed" in `removedDirectory` hides that key's former value in
/// this run and every later one. Full keys carry the former store's prefix ("BRISEL::"); the
/// present store's keys do not. Installed into `KPrefs` by the takeover; UI thread.
class MacLegacyPreferences final : public KPrefsOverlay {
public:
    using Entries = QList<QPair<QString, QVariant>>;

    /// `legacy`: accepted entries (see `filter`), full keys.
    MacLegacyPreferences(Entries legacy, QString removedDirectory);

    /// The accepted former entries, in the order given: a key of 9 to 1,024 UTF-16 units that
    /// starts with the prefix and holds no control character; a text, a bool, a whole number,
    /// a finite double or a list of texts (an empty one too). Everything else is left out.
    [[nodiscard]] static Entries filter(const QVariantMap &entries);

    [[nodiscard]] const Entries &legacy() const { return m_legacy; }
    [[nodiscard]] const QString &removedDirectory() const { return m_removedDirectory; }
    /// The removal record of a full key (its directory made safe first; throws when it is not).
    [[nodiscard]] QString tombstone(const QString &fullKey) const;

    QList<Entry> visible() const override;
    bool holds(const QString &key) const override;
    /// Writes the removal record of a former key; an existing regular file counts as written,
    /// anything else under its name fails ("Unsafe preferences journal").
    void suppress(const QString &key) override;

private:
    [[nodiscard]] QString recordPath(const QString &fullKey) const;

    Entries m_legacy;
    QString m_removedDirectory;
};

/// The support directory chosen by the takeover, with the installed provider's cache and
/// temporary directories.
class MacSupportPathProvider final : public KSupportPathProvider {
public:
    MacSupportPathProvider(std::shared_ptr<const KSupportPathProvider> base, QString supportPath);
    QString appSupport() const override { return m_supportPath; }
    QString cache() const override { return m_base->cache(); }
    QString temp() const override { return m_base->temp(); }

private:
    std::shared_ptr<const KSupportPathProvider> m_base;
    QString m_supportPath;
};

/// Takes over what a former sandboxed (Flatpak) installation left, once per process, before
/// the session is read: asks the runner on the legacy-data channel; when it answers eligible,
/// chooses the support root for good (`ksupport::selectMacSupportRoot`), installs it as the
/// support directory (`KSupportPaths`) and lays the former preferences over `KPrefs`.
/// Failures propagate with nothing (or only the support directory) installed and leave
/// `completed` unset. UI thread.
class KMacPreferencesMigration final {
public:
    KMacPreferencesMigration() = delete;

    /// Returns at once when `enabled` is off, in QA mode or after a completed run.
    static QCoro::Task<void> initialize(bool enabled, bool qaMode);
    /// The support root chosen in this process, or nothing.
    [[nodiscard]] static std::optional<QString> supportRoot();
    /// Whether a run finished in this process (eligible or not).
    [[nodiscard]] static bool completed();
    /// Forgets the run of this process, as for a new one (tests).
    static void reset();
};
