#pragma once

#include "core/single_instance.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

/// The answer of a platform channel: a value, an error with its code and message, or "not
/// implemented" when nothing answers the channel or the method. Value type.
struct KChannelReply {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    QVariant value;
    QString code;
    QString message;

    [[nodiscard]] static KChannelReply success(QVariant value);
    [[nodiscard]] static KChannelReply error(QString code, QString message);
    [[nodiscard]] static KChannelReply notImplemented();
    [[nodiscard]] bool implemented() const { return kind != Kind::NotImplemented; }
};

/// Answers the calls of one channel: the method name and its arguments in, one reply out.
using KChannelHandler =
    std::function<KChannelReply(const QString &method, const QVariant &arguments)>;

/// The platform services the runner registers for App: the plug-ins in the order they were
/// registered and the named channels they (or the runner itself) answer. App calls a channel
/// by name; a channel that nothing registered answers "not implemented", and App decides what
/// that means. Owned by the composition root (`KServices`, `instance()`); the runner registers
/// its plug-ins on the root's right after App made it. UI thread, handlers answer
/// synchronously.
class KPlatformChannels final : public KSingleInstance<KPlatformChannels> {
public:
    KPlatformChannels() = default;

    /// Records a plug-in under its own name; it then adds its channels with `setHandler`.
    void registerPlugin(const QString &pluginName);
    [[nodiscard]] const QStringList &plugins() const { return m_plugins; }

    /// Installs (or, with an empty handler, removes) the handler of a channel.
    void setHandler(const QString &channel, KChannelHandler handler);
    [[nodiscard]] bool answers(const QString &channel) const
    {
        return m_handlers.contains(channel);
    }

    [[nodiscard]] KChannelReply invoke(const QString &channel, const QString &method,
                                       const QVariant &arguments = {}) const;

    /// Forgets every plug-in and handler (tests).
    void clear();

private:
    QStringList m_plugins;
    QHash<QString, KChannelHandler> m_handlers;
};
