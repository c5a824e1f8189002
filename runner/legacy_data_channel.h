#pragma once

#include "core/platform_channels.h"

/// The runner's answer on the legacy-data channel: what a former sandboxed installation left
/// for App to take over. This build has no former installation to read, so every
/// "readOwnLegacy" call gets the short answer {"eligible": false}. Stateless; UI thread.
class KLegacyDataChannel final {
public:
    static constexpr const char kChannel[] = "com.velmar.brisel/legacy_data";
    static constexpr const char kMethod[] = "readOwnLegacy";

    KLegacyDataChannel() = delete;

    /// Installs the handler on `registry`.
    static void install(KPlatformChannels &registry);
    /// One call: the short answer to "readOwnLegacy", "not implemented" to anything else.
    [[nodiscard]] static KChannelReply handle(const QString &method);
};
