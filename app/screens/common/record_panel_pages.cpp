/*
 * Shows one ticket on a scrolling page: its title, a feasibility card and, when present, its
 * stages. The constructor reads the ticket's id and the stage to focus and prepares an empty
 * column; load() fetches the ticket and swaps in a newly built body, so it can run repeatedly.
 */
#include "screens/common/record_panel_pages.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/common/feasibility_card.h"
#include "screens/common/ticket_stages.h"
#include "screens/reports/model/request_roadmap.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel_body.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace {

// A scrolling page: returns the column its content goes in.
QVBoxLayout *panelScrollingPage(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    // Keeps a short body at the top; bodies go in at index 0, above it.
    column->addStretch(1);
    scroll->setWidget(content);
    return column;
}

// Replaces the page's body (kept above the closing stretch).
QWidget *panelNewBody(QVBoxLayout *column, QWidget *old)
{
    QWidget *body = kSwapBody(column, old, 0);
    body->layout()->setSpacing(KTheme::kSpaceM);
    return body;
}

} // namespace

KTicketDetailPage::KTicketDetailPage(const kjson::Object &values, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("KTicketDetailPage"));
    m_id = kjson::integer(values, "ticket");
    m_focus = kjson::trimmed(values, "focusStage");
    m_column = panelScrollingPage(this);
}

QCoro::Task<void> KTicketDetailPage::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = m_id;
    const QString url = KConfig::tickets();
    const kjson::Object answer = co_await KApi::instance().get(url, query);
    // Checked straight after the wait, before members are used.
    if (!ticket)
        co_return;
    const kjson::Object *data = kjson::obj(kjson::at(answer, "ticket"));
    // An answer without a ticket object becomes an error. The old body is still in place at this
    // point, as it is replaced only once the data is known to be there.
    if (!data)
        throw KApiError(QStringLiteral("resposta_sem_ticket"), 200, QStringLiteral("bad_payload"));
    m_body = panelNewBody(m_column, m_body);
    // The cast relies on kSwapBody() giving the body a vertical box layout.
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    auto *title = new KKitLabel(kjson::trimmed(*data, "code") + QStringLiteral(" · ") +
                                    kjson::trimmed(*data, "title"),
                                20, QFont::Bold, KTheme::kText, m_body);
    title->setWordWrap(true);
    column->addWidget(title);
    const QString lang = KSession::instance().lang();
    // A new card per load, so it asks for the analysis again.
    column->addWidget(new FactoryFeasibilityCard(m_id, lang, m_body));
    // Without a stages object the section is left out and the page ends with the card.
    if (const kjson::Object *stages = kjson::obj(kjson::at(*data, "stages")))
        column->addWidget(new TicketStagesSection(*stages, m_focus, m_body));
}
