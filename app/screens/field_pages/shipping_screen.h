#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/field_pages_model.h"

#include <QPointer>

#include <optional>

namespace area::field_pages {

/// The class names of the shipping page's two bodies (`ShippingList`, `ShippingDetail`), made
/// through `KScreenRegistry::make` with the values "payload" (the page answer) and
/// "status_filter".
inline constexpr const char *kShippingListBody = "ShippingList";
inline constexpr const char *kShippingDetailBody = "ShippingDetail";

/// The shipping page: the queue of outgoing deliveries (status filter "open" at first), or one
/// delivery when opened with an id of 1 or more (filter "all", the query then carries
/// `shipment`). Before the first answer the title is "mod_shipping"; then the delivery's code,
/// or the queue's title. The body is the list or the detail view, made once for the first
/// answer and handed every later one, with the filter setter and the page's reload.
/// Opened by the route "shipping" and the module "shipping". Owned by its navigator page; UI
/// thread.
class ShippingScreen final : public FieldPage {
    Q_OBJECT
public:
    explicit ShippingScreen(qint64 shipmentId, QWidget *parent = nullptr);

    [[nodiscard]] qint64 shipmentId() const { return m_shipmentId; }
    [[nodiscard]] const QString &statusFilter() const { return m_statusFilter; }
    [[nodiscard]] const std::optional<ShippingPage> &page() const { return m_page; }
    /// The body made for the first answer (null before it).
    [[nodiscard]] QWidget *body() const { return m_body; }
    /// Sets the status filter (one of `ShippingPage::filters()`) and loads again.
    void setStatusFilter(const QString &filter);

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;

private:
    [[nodiscard]] kjson::Object queryFor() const;

    qint64 m_shipmentId;
    QString m_statusFilter;
    std::optional<ShippingPage> m_page;
    QPointer<QWidget> m_body;
};

} // namespace area::field_pages
