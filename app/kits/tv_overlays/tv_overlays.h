#pragma once

#include "core/single_instance.h"

#include <QObject>
#include <QStringList>

#include <optional>

/// The process columns the factory V3 board shows, as the board reported them last (none
/// until a board reports). The TV host shell writes it; the overlay reads it as its process
/// filter. Provided by the overlay kit's area, it lives with the composition root. UI thread.
class VudProcessColumns final : public QObject, public KSingleInstance<VudProcessColumns> {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<QStringList> &value() const { return m_value; }
    /// Sets the value; `changed` only when it differs.
    void set(std::optional<QStringList> value);

Q_SIGNALS:
    void changed();

private:
    std::optional<QStringList> m_value;
};
