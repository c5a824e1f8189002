#include "legacy_data_channel.h"

#include <QVariantMap>

void KLegacyDataChannel::install(KPlatformChannels &registry)
{
    registry.setHandler(QLatin1String(kChannel),
                        [](const QString &method, const QVariant &) { return handle(method); });
}

KChannelReply KLegacyDataChannel::handle(const QString &method)
{
    if (method != QLatin1String(kMethod))
        return KChannelReply::notImplemented();
    // Nothing is read: no former sandboxed installation of this build exists to take over
    // (QA runs, "--qa-" arguments, would get the same short answer in any case).
    return KChannelReply::success(QVariantMap{{QStringLiteral("eligible"), false}});
}
