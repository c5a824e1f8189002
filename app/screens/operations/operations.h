#pragma once

#include "core/json.h"
#include "nav/screen_args.h"
#include "screens/operations/model/ticket_card.h"
#include "screens/operations/model/ticket_detail_args.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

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
    explicit TicketRow(const area::operations::TicketCard &ticket, QWidget *parent = nullptr);
    /// The row of a work order as the list sent it (read once into `TicketCard`).
    explicit TicketRow(const kjson::Object &ticket, QWidget *parent = nullptr);

    /// One chip of the chip line: its text and CSS colour (an empty colour: the muted person).
    struct Mark {
        QString text;
        QString css;
        bool operator==(const Mark &) const = default;
    };
    /// The chip line of `ticket`, in order: stage, due date, "· person".
    [[nodiscard]] static QList<Mark> chips(const area::operations::TicketCard &ticket);

    [[nodiscard]] qint64 ticketId() const { return m_id; }
    [[nodiscard]] KCard *card() const { return m_card; }

private:
    void open();

    qint64 m_id = 0;
    KCard *m_card = nullptr;
};

/// What the operations chart page (`OperationsChartPage`) opens with: the title to show until
/// the chart has loaded and the chart's web address. Value type.
struct OperationsChartArgs {
    static constexpr const char *kScreen = "OperationsChartPage";
    QString title;
    QString webUrl;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&OperationsChartArgs::title, "title"),
                          kargs::caller(&OperationsChartArgs::webUrl, "webUrl")};
    }
    [[nodiscard]] static OperationsChartArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<OperationsChartArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

namespace area::operations {

/// Pushes a work order's detail on the program's navigator; completes when it is closed, with
/// its pop result. Areas that do not build on operations push `TicketDetailArgs` with
/// `kPushScreen`.
QCoro::Task<QVariant> openTicketDetail(TicketDetailArgs args);
/// Pushes the work-order list; completes when it is closed.
QCoro::Task<QVariant> openTickets(TicketsArgs args);

} // namespace area::operations
