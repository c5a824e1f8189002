#pragma once

// The TV overlays kit: the live floor events over a television screen. Its face names the
// controller (feed, queue, clock: overlay_controller.h), the records and host interfaces
// (overlay_states.h), the shared look (overlay_look.h) and the painted cards (overlay_cards.h).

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

#include "kits/tv_overlays/overlay_cards.h"
#include "kits/tv_overlays/overlay_controller.h"
#include "kits/tv_overlays/overlay_look.h"
#include "kits/tv_overlays/overlay_states.h"
