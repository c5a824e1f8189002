#pragma once

#include "core/single_instance.h"

#include <QObject>

/// Tells the root view that the session or the workspace became unusable. The first signal
/// sets `expired` and notifies; further signals are ignored until `reset`, so a burst of
/// failing requests ends the session once. Created by the composition root; UI thread.
class KSessionExpiryBus final : public QObject, public KSingleInstance<KSessionExpiryBus> {
    Q_OBJECT
public:
    explicit KSessionExpiryBus(QObject *parent = nullptr) : QObject(parent) {}
    ~KSessionExpiryBus() override = default;

    [[nodiscard]] bool expired() const { return m_expired; }
    /// Whether the login screen should say that the session expired.
    [[nodiscard]] bool notice() const { return m_notice; }
    void setNotice(bool notice) { m_notice = notice; }

    /// When not yet expired: sets `expired`, takes `notice` and notifies; else nothing.
    void signalExpired(bool notice = true);
    /// Clears `expired`; `notice` stays and nobody is notified.
    void reset() { m_expired = false; }

Q_SIGNALS:
    void expiredSignalled();

private:
    bool m_expired = false;
    bool m_notice = false;
};
