#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QWidget>

class KCard;

/// The compact card of one work order in another record's list (a client's recent tickets):
/// its code and status chip, title, client, then a wrap of the stage, due-date and person
/// chips, and 8 pixels of space under the card. A click pushes the work order's
/// `TicketDetailScreen` (no stage or material focus) on the navigator that holds the row; a
/// ticket without a numeric `id` opens ticket 0, as the tickets list does. Keeps no state;
/// owned by its list; UI thread.
class TicketRow final : public QWidget {
    Q_OBJECT
public:
    explicit TicketRow(const kjson::Object &ticket, QWidget *parent = nullptr);

    /// One chip of the chip line: its text and CSS colour (an empty colour: the muted person).
    struct Chip {
        QString text;
        QString css;
        bool operator==(const Chip &) const = default;
    };
    /// The chip line of `ticket`, in order: stage, due date, "· person".
    [[nodiscard]] static QList<Chip> chips(const kjson::Object &ticket);

    [[nodiscard]] qint64 ticketId() const { return m_id; }
    [[nodiscard]] KCard *card() const { return m_card; }

private:
    void open();

    qint64 m_id = 0;
    KCard *m_card = nullptr;
};
