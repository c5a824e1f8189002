/*
 * Fetches the hosted-service page, keeps the parsed result and builds a fresh overview panel from
 * it. `load()` suspends while the request runs; when the answer arrives under a ticket that still
 * holds, it stores the page and calls `render()`. `render()` works from the stored page alone, so
 * a change of text scale redraws without another request.
 */
#include "screens/sales/saas_area_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/saas_overview_panel.h"
#include "ui/kit/panes.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QVBoxLayout>

SaasAreaScreen::SaasAreaScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("SaasAreaScreen"));
    // A failed reload replaces the page with the pane and its retry.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("saas_area"));
    connect(&KTextScale::instance(), &KTextScale::valueChanged, this, [this] {
        if (m_page)
            render();
    });
    render();
}

SaasAreaScreen::~SaasAreaScreen()
{
    // Taking a new ticket retires the one a waiting load holds, so that load returns at its ticket
    // check instead of writing to a screen that is gone.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

QString SaasAreaScreen::titleText() const
{
    if (!m_page || !m_page->title)
        return S::t(QStringLiteral("saas_area_title"));
    return *m_page->title;
}

QCoro::Task<void> SaasAreaScreen::load(KLoadTicket ticket)
{
    const QString url = area::sales::endpoints::kSaasAreaPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url);
    const kjson::Object answer = co_await std::move(request);
    if (!ticket)
        co_return;
    m_page = SaasAreaPage::fromJson(answer);
    render();
}

void SaasAreaScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->addWidget(new SaasOverviewPanel(m_page->overview, KSession::instance().lang()));
    m_frame.showContent(content);
}
