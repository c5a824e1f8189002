/*
 * Answers calls by channel name from a hash of handlers. `setHandler` fills it, `invoke` looks the
 * channel up and runs its handler in the caller's own stack.
 */
#include "core/platform_channels.h"

KChannelReply KChannelReply::success(QVariant value)
{
    return {Kind::Success, std::move(value), {}, {}};
}

KChannelReply KChannelReply::error(QString code, QString message)
{
    return {Kind::Error, {}, std::move(code), std::move(message)};
}

KChannelReply KChannelReply::notImplemented()
{
    // A default reply already has the kind `NotImplemented`.
    return {};
}

void KPlatformChannels::registerPlugin(const QString &pluginName)
{
    m_plugins.append(pluginName);
}

void KPlatformChannels::setHandler(const QString &channel, KChannelHandler handler)
{
    // An empty `std::function` is never stored, so `invoke` can call what it finds unchecked.
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

KChannelReply KPlatformChannels::invoke(const QString &channel, const QString &method,
                                        const QVariant &arguments) const
{
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd())
        return KChannelReply::notImplemented();
    return (*it)(method, arguments);
}

void KPlatformChannels::clear()
{
    m_plugins.clear();
    m_handlers.clear();
}
