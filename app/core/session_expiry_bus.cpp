#include "core/session_expiry_bus.h"

namespace {
KSessionExpiryBus *s_instance = nullptr;
} // namespace

KSessionExpiryBus::KSessionExpiryBus(QObject *parent) : QObject(parent)
{
    if (!s_instance)
        s_instance = this;
}

KSessionExpiryBus::~KSessionExpiryBus()
{
    if (s_instance == this)
        s_instance = nullptr;
}

KSessionExpiryBus &KSessionExpiryBus::instance()
{
    Q_ASSERT_X(s_instance, "KSessionExpiryBus::instance", "no composition root");
    return *s_instance;
}

bool KSessionExpiryBus::hasInstance()
{
    return s_instance != nullptr;
}

void KSessionExpiryBus::signalExpired(bool notice)
{
    if (m_expired)
        return;
    m_expired = true;
    m_notice = notice;
    Q_EMIT expiredSignalled();
}
