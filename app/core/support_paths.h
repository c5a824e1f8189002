#pragma once

#include "core/single_instance.h"

#include <QString>

#include <memory>

/// Where the program keeps its support files (image caches, update records, stores), its
/// caches and its temporary files. The composition root installs the platform's directories;
/// a takeover of a former installation may later install another support directory.
class KSupportPathProvider {
public:
    virtual ~KSupportPathProvider() = default;
    [[nodiscard]] virtual QString appSupport() const = 0;
    [[nodiscard]] virtual QString cache() const = 0;
    [[nodiscard]] virtual QString temp() const = 0;
};

/// The provider in use. Owned by the composition root (`KServices`), created before the
/// preferences store; every user of a support directory asks it rather than `QStandardPaths`.
/// Without a root, the static getters give the platform's own directories. UI thread.
class KSupportPaths final : public KSingleInstance<KSupportPaths> {
public:
    /// `dataDir`: the application data directory (where the preferences store lives).
    explicit KSupportPaths(QString dataDir);

    /// The support directory of the installed provider.
    [[nodiscard]] static QString appSupport();
    [[nodiscard]] static QString cache();
    [[nodiscard]] static QString temp();

    /// The provider installed now (never null).
    [[nodiscard]] std::shared_ptr<const KSupportPathProvider> provider() const
    {
        return m_provider;
    }
    /// Replaces the provider for every later request.
    void install(std::shared_ptr<const KSupportPathProvider> provider);

    /// The platform's directories, with `dataDir` as the support directory (the platform's
    /// application data directory when empty).
    [[nodiscard]] static std::shared_ptr<const KSupportPathProvider>
    platform(const QString &dataDir = {});

private:
    std::shared_ptr<const KSupportPathProvider> m_provider;
};
