/*
 * Asks for either the delivery queue or a single delivery and shows the answer in a body widget
 * that outlives reloads. The shipment id, fixed at construction, decides the first filter, the
 * query, the title and which body is made. readPage fills m_page from an answer, and buildPage
 * then wraps the body in a new content widget. The body calls back into setStatusFilter or the
 * page's reload.
 */
#include "screens/field_pages/shipping_screen.h"

#include "screens/field_pages/shipping_detail.h"
#include "screens/field_pages/shipping_list.h"

#include "core/config.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/model/endpoints.h"
#include "ui/kit/panes.h"

#include <QVBoxLayout>

namespace area::field_pages {

ShippingScreen::ShippingScreen(qint64 shipmentId, QWidget *parent)
    : FieldPage(QStringLiteral("shipping"), S::t(QStringLiteral("mod_shipping")),
                area::field_pages::endpoints::kShippingPage.url(), {}, parent),
      m_shipmentId(shipmentId),
      m_statusFilter(shipmentId > 0 ? QStringLiteral("all") : QStringLiteral("open"))
{
    setObjectName(QStringLiteral("ShippingScreen"));
    setQuery(queryFor());
}

// Used by the constructor and by setStatusFilter, so a change of filter keeps the shipment id in
// the request.
kjson::Object ShippingScreen::queryFor() const
{
    kjson::Object query;
    query["status_filter"] = kjson::jstr(m_statusFilter);
    if (m_shipmentId > 0)
        query["shipment"] = m_shipmentId;
    return query;
}

void ShippingScreen::setStatusFilter(const QString &filter)
{
    if (!ShippingPage::filters().contains(filter))
        return;
    m_statusFilter = filter;
    // The query has to be replaced before reload, which would otherwise ask for the old filter
    // again.
    setQuery(queryFor());
    reload();
}

void ShippingScreen::readPage(const kjson::Object &answer)
{
    m_page = ShippingPage::fromJson(answer);
    frame().bar->setTitle(m_shipmentId > 0 ? m_page->selectedCode : m_page->title);
}

QWidget *ShippingScreen::buildPage()
{
    // The body lives on through reloads (the detail keeps its busy flag): it moves into the new
    // content and gets the new answer.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("shipping-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // A new body gets the first answer through the registry values, so setPayload is left to later
    // answers.
    if (!m_body) {
        kjson::Object values;
        values["payload"] = m_page->payload;
        values["status_filter"] = kjson::jstr(m_statusFilter);
        const QString body =
            QString::fromLatin1(m_shipmentId > 0 ? kShippingDetailBody : kShippingListBody);
        m_body = KScreenRegistry::make(body, values, {}, content);
        QPointer<ShippingScreen> self(this);
        if (auto *list = qobject_cast<ShippingList *>(m_body)) {
            list->setActions(
                [self](QString filter) {
                    // The QPointer turns null when the screen is destroyed, and a late tap then
                    // does nothing.
                    if (self)
                        self->setStatusFilter(filter);
                },
                [this]() -> QCoro::Task<void> { return reloadAndWait(); });
        } else if (auto *detail = qobject_cast<ShippingDetail *>(m_body)) {
            detail->setReload([this]() -> QCoro::Task<void> { return reloadAndWait(); });
        }
    } else if (auto *list = qobject_cast<ShippingList *>(m_body)) {
        list->setPayload(m_page->payload, m_statusFilter);
    } else if (auto *detail = qobject_cast<ShippingDetail *>(m_body)) {
        detail->setPayload(m_page->payload);
    }
    // Qt deletes children with their parent, so the kept body must leave the previous content
    // before that goes.
    if (m_body->parent() != content)
        m_body->setParent(content);
    column->addWidget(m_body);
    return content;
}

} // namespace area::field_pages
