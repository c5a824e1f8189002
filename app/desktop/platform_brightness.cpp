/*
 * Decides between dark and light by taking the first answer available: the forced value, then the
 * portal's, then the lightness of the palette's window colour. The first call of `instance()`
 * installs the event filter and starts the portal read, so until the reply arrives `current()`
 * falls through to the palette. Later portal signals and palette events feed the same state, and
 * listeners learn of them through `changed()`.
 */
#include "desktop/platform_brightness.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kPortalSettings[] = "org.freedesktop.portal.Settings";
constexpr char kAppearanceGroup[] = "org.freedesktop.appearance";
constexpr char kColorSchemeKey[] = "color-scheme";

// The portal wraps the value in one or two variants (the older `Read` adds one).
int brightnessPortalNumber(QVariant value)
{
    // The bound stops the unwrapping on deeply nested input. A number inside two variants takes
    // two passes and leaves at the `break` of the third.
    for (int depth = 0; depth < 3; ++depth) {
        if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
            continue;
        }
        if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            QDBusVariant inner;
            value.value<QDBusArgument>() >> inner;
            value = inner.variant();
            continue;
        }
        break;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    // A value that is no number counts as 0, which `fromPortal` turns into no preference.
    return ok ? number : 0;
}

} // namespace

KPlatformBrightness *KPlatformBrightness::instance()
{
    if (!hasInstance())
        return nullptr;
    KPlatformBrightness &self = KSingleInstance::instance();
    self.follow();
    return &self;
}

KPlatformBrightness::KPlatformBrightness()
{
    // A fixed answer for sessions without a portal and for QA pictures.
    const QString forced = qEnvironmentVariable("BRISEL_COLOR_SCHEME").trimmed().toLower();
    if (forced == u"dark")
        m_override = KBrightness::dark;
    else if (forced == u"light")
        m_override = KBrightness::light;
}

void KPlatformBrightness::follow()
{
    if (m_following)
        return;
    // Set before the work because `instance()` comes through here on every call, `current()`
    // included; the filter and the subscription must be set up once.
    m_following = true;
    if (qApp)
        qApp->installEventFilter(this);
    askPortal();
}

std::optional<KBrightness> KPlatformBrightness::fromPortal(int colorScheme)
{
    if (colorScheme == 1)
        return KBrightness::dark;
    if (colorScheme == 2)
        return KBrightness::light;
    return std::nullopt;
}

KBrightness KPlatformBrightness::current()
{
    KPlatformBrightness *self = instance();
    if (self && self->m_override)
        return *self->m_override;
    if (self && self->m_portal)
        return *self->m_portal;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // A lightness of exactly 0.5 counts as light.
    return window.lightnessF() < 0.5 ? KBrightness::dark : KBrightness::light;
}

void KPlatformBrightness::setOverride(std::optional<KBrightness> brightness)
{
    KPlatformBrightness *self = instance();
    // Compared with the stored override, not with the visible result: forcing dark while the
    // portal already says dark still emits `changed()`.
    if (!self || self->m_override == brightness)
        return;
    self->m_override = brightness;
    Q_EMIT self->changed();
}

bool KPlatformBrightness::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, hence the check of
    // `watched`.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT changed();
    return QObject::eventFilter(watched, event);
}

void KPlatformBrightness::setPortal(std::optional<KBrightness> value)
{
    // The read reply and the change signal can deliver the same value; the second one stays
    // silent.
    if (m_portal == value)
        return;
    m_portal = value;
    Q_EMIT changed();
}

void KPlatformBrightness::portalSettingChanged(const QString &group, const QString &key,
                                               const QVariant &value)
{
    // The signal reports other settings as well, so both group and key must match.
    if (group == QLatin1String(kAppearanceGroup) && key == QLatin1String(kColorSchemeKey))
        setPortal(fromPortal(brightnessPortalNumber(value)));
}

void KPlatformBrightness::askPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the read, so that a change between the two is not missed. The slot is
    // looked up by its text at run time: renaming it or changing its parameters must be repeated
    // here.
    bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                QLatin1String(kPortalSettings), QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QVariant)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kPortalSettings), QStringLiteral("Read"));
    call << QLatin1String(kAppearanceGroup) << QLatin1String(kColorSchemeKey);
    // Waits at most 2000 ms for the reply, without blocking. As a child of this object the watcher
    // cannot outlive it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QVariant> reply = *w;
        w->deleteLater();
        // On an error or a timeout `m_portal` keeps its value, and without one the palette goes on
        // answering.
        if (!reply.isError())
            setPortal(fromPortal(brightnessPortalNumber(reply.value())));
    });
}
