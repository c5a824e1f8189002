#pragma once

#include "screens/field_pages/common.h"
#include "screens/field_pages/model/location_page.h"

#include <QPointer>
#include <QString>

#include <optional>

class HidScanTarget;
class KSearchField;
class QVBoxLayout;

namespace area::field_pages {

class LocationPlanView;

/// A location code as read (camera or 2D reader, already cleaned): the zone of an address's
/// `id` or of a bare number, and the place of an address's `place_id`; 0 for none (also for a
/// number that does not fit).
struct LocationCode {
    qint64 id = 0;
    qint64 placeId = 0;

    [[nodiscard]] static LocationCode read(const QString &code);
    /// A zone or a place is named.
    [[nodiscard]] bool valid() const { return id > 0 || placeId > 0; }
};

/// The locations page (location_page.php): the zones by place with a search and place chips
/// (no id), one zone (`id`: facts, photos, the place's plan with the zone outlined, stock,
/// documents, assets) or one place with its zones (`placeId`). The server's `mode` decides the
/// view. Every zone, place, asset link and scanned location code opens a further page on top.
/// Owned by its navigator page; UI thread.
class LocationScreen final : public FieldPage {
    Q_OBJECT
public:
    static constexpr int kGalleryColumns = 3;

    explicit LocationScreen(qint64 id = 0, qint64 placeId = 0, QWidget *parent = nullptr);

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] qint64 placeId() const { return m_placeId; }
    [[nodiscard]] const std::optional<LocationPage> &page() const { return m_page; }
    /// The address of a file of the page: "place_id=" for a place page, else "id=".
    [[nodiscard]] QString fileUrl(qint64 fileId, bool thumb = false) const;
    /// Opens what a read code names, or says it names nothing.
    void readCode(const QString &code);
    /// The catalogue's filters.
    void setSearch(const QString &text);
    void setPlaceFilter(qint64 placeId);
    /// The catalogue's zones that pass the filters, in the answer's order.
    [[nodiscard]] QList<LocationZone> shownZones() const;
    [[nodiscard]] HidScanTarget *scanTarget() const { return m_target; }

protected:
    void readPage(const kjson::Object &answer) override;
    [[nodiscard]] QWidget *buildPage() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QString l(const QString &key, const QString &fallback = {}) const;
    QWidget *catalog();
    QWidget *zone();
    QWidget *place();
    void fillCatalog();
    QWidget *zoneTile(const LocationZone &zone, bool showFloor);
    QWidget *gallery(const QList<LocationFile> &photos, const QString &title);
    void openPage(qint64 id, qint64 placeId);
    QCoro::Task<void> scan();
    /// Gives the plan the height of its width across the page.
    void fitPlan();

    qint64 m_id;
    qint64 m_placeId;
    std::optional<LocationPage> m_page;
    QString m_search;
    qint64 m_placeFilter = 0;
    HidScanTarget *m_target = nullptr;
    QWidget *m_chips = nullptr;
    QVBoxLayout *m_zones = nullptr;
    QWidget *m_details = nullptr;
    QPointer<LocationPlanView> m_plan;
};

} // namespace area::field_pages
