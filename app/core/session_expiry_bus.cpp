/*
 * Latches expiry before emitting, so a slot that signals again returns early.
 */
#include "core/session_expiry_bus.h"

void KSessionExpiryBus::signalExpired(bool notice)
{
    if (m_expired)
        return;
    m_expired = true;
    m_notice = notice;
    Q_EMIT expiredSignalled();
}
