/*
 * Answers where support, cache and temporary files go by forwarding each static getter to the
 * installed provider. The constructor starts with the platform's provider, and `install` can swap
 * it later. With no live instance, a getter makes a platform provider for that one call.
 */
#include "core/support_paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

class KPlatformSupportPaths final : public KSupportPathProvider {
public:
    explicit KPlatformSupportPaths(QString dataDir) : m_dataDir(std::move(dataDir)) {}
    QString appSupport() const override
    {
        // Only the support directory follows `m_dataDir`; cache and temp stay the platform's.
        return m_dataDir.isEmpty()
                   ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                   : m_dataDir;
    }
    QString cache() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    }
    QString temp() const override { return QDir::tempPath(); }

private:
    QString m_dataDir;
};

} // namespace

KSupportPaths::KSupportPaths(QString dataDir) : m_provider(platform(dataDir)) {}

std::shared_ptr<const KSupportPathProvider> KSupportPaths::platform(const QString &dataDir)
{
    return std::make_shared<KPlatformSupportPaths>(dataDir);
}

void KSupportPaths::install(std::shared_ptr<const KSupportPathProvider> provider)
{
    // A null provider is ignored, which lets the getters dereference `m_provider` unchecked.
    if (provider)
        m_provider = std::move(provider);
}

QString KSupportPaths::appSupport()
{
    return hasInstance() ? instance().m_provider->appSupport() : platform()->appSupport();
}

QString KSupportPaths::cache()
{
    return hasInstance() ? instance().m_provider->cache() : platform()->cache();
}

QString KSupportPaths::temp()
{
    return hasInstance() ? instance().m_provider->temp() : platform()->temp();
}
