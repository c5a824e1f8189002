#include "app_plugins.h"

#include "core/platform_channels.h"

namespace {

// The platform services App uses, in registration order. On this platform Qt itself serves
// each of them to App (QDesktopServices, QScreen, QSystemTrayIcon, Qt Multimedia, qtkeychain,
// KPrefs …), so none adds a channel of its own; a channel that nobody registered answers
// "not implemented" and the caller decides what that means.
constexpr const char *kPlugins[] = {
    "app_links",        "audio_player", "file_drop",       "web_view_windows",    "file_picker",
    "file_dialogs",     "push_core",    "push_messaging",  "local_notifications", "secure_store",
    "web_auth_session", "location",     "barcode_scanner", "package_info",        "printing",
    "audio_recorder",   "screens",      "share",           "preferences",         "tray",
    "url_launcher",     "video_player", "window_manager",  "window_to_front",
};

} // namespace

void registerAppPlugins(KPlatformChannels &registry)
{
    for (const char *name : kPlugins)
        registry.registerPlugin(QString::fromLatin1(name));
}
