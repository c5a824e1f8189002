#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

/// The stages of a ticket from its `stages` block (`title`, `items`, `labels`): one card per
/// stage with its emoji, name, status and overdue chips, person in charge and due date,
/// timeline, planned against actual figures and notes; the stage named by `focusStage` comes
/// first and is highlighted. Every word comes from the block. A stage with a web page opens
/// it when tapped. Draws nothing without stage maps. Stateless; owned by its screen; UI thread.
class TicketStagesSection final : public QWidget {
    Q_OBJECT
public:
    TicketStagesSection(const kjson::Object &stages, const QString &focusStage,
                        QWidget *parent = nullptr);

    /// The colour of a status tone ("done", "active", "hold", "na", "pending"; other grey).
    [[nodiscard]] static QString toneColor(const QString &tone);
    /// The stage cards in the order shown.
    [[nodiscard]] QList<QWidget *> cards() const { return m_cards; }

private:
    QList<QWidget *> m_cards;
};
