#include "core/session_expiry_bus.h"

namespace {
KSessionExpiryBus *s_expiryBus = nullptr;
} // namespace

KSessionExpiryBus::KSessionExpiryBus(QObject *parent) : QObject(parent)
{
    if (!s_expiryBus)
        s_expiryBus = this;
}

KSessionExpiryBus::~KSessionExpiryBus()
{
    if (s_expiryBus == this)
        s_expiryBus = nullptr;
}

KSessionExpiryBus &KSessionExpiryBus::instance()
{
    Q_ASSERT_X(s_expiryBus, "KSessionExpiryBus::instance", "no composition root");
    return *s_expiryBus;
}

bool KSessionExpiryBus::hasInstance()
{
    return s_expiryBus != nullptr;
}

void KSessionExpiryBus::signalExpired(bool notice)
{
    if (m_expired)
        return;
    m_expired = true;
    m_notice = notice;
    Q_EMIT expiredSignalled();
}
