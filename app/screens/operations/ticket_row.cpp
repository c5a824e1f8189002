/*
 * Shows one ticket as a clickable card in a list. The constructor stacks code and status, title,
 * client and a wrapping line of chips, whose texts and colours chips() works out from the ticket
 * alone. Only the ticket's id is kept for later: a click on the card runs open(), which pushes the
 * detail screen for that id.
 */
#include "screens/operations/operations.h"

#include "l10n/s.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "screens/operations/ops_widgets.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

} // namespace

// Gives the marks in display order: stage, due date, responsible person. Fields that are empty add
// nothing, so the list can be empty.
QList<TicketRow::Mark> TicketRow::chips(const area::operations::TicketCard &ticket)
{
    QList<Mark> out;
    const QString &stage = ticket.stageLabel;
    if (!stage.isEmpty())
        out.append({stage, QString::fromLatin1(ops::kStageCss)});
    const QString &due = ticket.dueDate;
    if (!due.isEmpty()) {
        const QString &state = ticket.dueState;
        // The state picks wording and colour: "overdue" shows its label and the date, "today"
        // shows the label alone, and any other value, an empty one included, shows the plain due
        // date.
        if (state == u"overdue")
            out.append({S::t(QStringLiteral("tk_overdue")) + QStringLiteral(" · ") + due,
                        QString::fromLatin1(ops::kLateCss)});
        else if (state == u"today")
            out.append({S::t(QStringLiteral("tk_today")), QString::fromLatin1(ops::kTodayCss)});
        else
            out.append({S::t(QStringLiteral("f_due_date")) + QLatin1Char(' ') + due,
                        QString::fromLatin1(ops::kDueCss)});
    }
    const QString &person = ticket.responsible;
    // The empty colour is a signal to the constructor: this mark is drawn as muted text, not as a
    // chip.
    if (!person.isEmpty())
        out.append({QStringLiteral("· ") + person, QString()});
    return out;
}

// Parses the object and hands over to the other constructor, so both ways build the same row.
TicketRow::TicketRow(const kjson::Object &ticket, QWidget *parent)
    : TicketRow(area::operations::TicketCard::fromJson(ticket), parent)
{
}

TicketRow::TicketRow(const area::operations::TicketCard &ticket, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ticket-row"));
    m_id = ticket.id;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    auto *code =
        new KKitLabel(ticket.code, operations_type::kTicketRowCodeBoldPx, QFont::Bold, ops::kCode);
    code->setObjectName(QStringLiteral("ticket-row-code"));
    // The stretch lets the code take the free width and keeps the status chip at the right edge.
    top->addWidget(code, 1);
    auto *status = kToneChip(ticket.statusLabel, ticket.statusFg, ticket.statusBg);
    status->setObjectName(QStringLiteral("ticket-row-status"));
    top->addWidget(status, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(top);

    // The title is limited to two lines and the client below to one, so long texts cannot stretch
    // a row without bound.
    auto *title = new OpsClampLabel(ticket.title, operations_type::kTicketRowTitleDemiBoldPx,
                                    QFont::DemiBold, KRole::kText, 2);
    title->setObjectName(QStringLiteral("ticket-row-title"));
    column->addWidget(title);

    const QString &client = ticket.client;
    if (!client.isEmpty()) {
        auto *line = new OpsClampLabel(client, operations_type::kTicketRowLineNormalPx,
                                       QFont::Normal, ops::kRowMuted, 1);
        line->setObjectName(QStringLiteral("ticket-row-client"));
        column->addWidget(line);
    }

    auto *chipHost = new QWidget;
    chipHost->setObjectName(QStringLiteral("ticket-row-chips"));
    auto *flow = new KFlowLayout(chipHost, 6, 4);
    for (const Mark &chip : chips(ticket)) {
        if (chip.css.isEmpty()) {
            auto *person = new KKitLabel(chip.text, operations_type::kTicketRowPersonNormalPx,
                                         QFont::Normal, ops::kRowMuted);
            flow->addWidget(person);
        } else {
            flow->addWidget(kStatusChip(chip.text, chip.css));
        }
    }
    column->addWidget(chipHost);

    m_card = new KCard(content, QMargins(14, 12, 14, 12), true, this);
    m_card->setObjectName(QStringLiteral("ticket-row-card"));
    auto *outer = new QVBoxLayout(this);
    // The bottom margin is the space between this row and the next; it lies outside the card and
    // so does not react to clicks.
    outer->setContentsMargins(0, 0, 0, KTheme::kSpaceS);
    outer->addWidget(m_card);
    connect(m_card, &KCard::clicked, this, &TicketRow::open);
}

void TicketRow::open()
{
    // The navigator is looked up at click time from the row's place in the widget tree; without
    // one the click does nothing.
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    // The empty stage and the material id 0 open the ticket without any focus.
    navigator->push(kMakeScreen(TicketDetailArgs{m_id, {}, 0}));
}
