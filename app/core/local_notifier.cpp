/*
 * Picks the notifier callers reach through one static entry: an injected one first, else a
 * platform one built on first use and kept. The injected pointer is not owned, so it must be
 * cleared before its object is destroyed.
 */
#include "core/local_notifier.h"

namespace local_notifier_detail {

KLocalNotifier *s_injected = nullptr;

struct Platform {
    std::function<std::unique_ptr<KLocalNotifier>()> factory;
    std::unique_ptr<KLocalNotifier> notifier;
};

Platform &platform()
{
    static Platform p;
    return p;
}

/// Used when no platform layer is loaded: shows nothing.
class NoNotifier final : public KLocalNotifier {
public:
    [[nodiscard]] bool available() const override { return false; }
    void show(const QString &, const QString &, const QString &) override {}
};

} // namespace local_notifier_detail

KLocalNotifier &KLocalNotifier::instance()
{
    if (local_notifier_detail::s_injected)
        return *local_notifier_detail::s_injected;
    local_notifier_detail::Platform &p = local_notifier_detail::platform();
    // Without a factory the silent notifier is made and kept until a factory is installed.
    if (!p.notifier)
        p.notifier =
            p.factory ? p.factory() : std::make_unique<local_notifier_detail::NoNotifier>();
    return *p.notifier;
}

void KLocalNotifier::setInstance(KLocalNotifier *notifier)
{
    local_notifier_detail::s_injected = notifier;
}

void KLocalNotifier::setPlatformFactory(std::function<std::unique_ptr<KLocalNotifier>()> factory)
{
    local_notifier_detail::platform().factory = std::move(factory);
    // Makes the next `instance()` use the new factory; references to the old notifier dangle.
    local_notifier_detail::platform().notifier.reset();
}
