#pragma once

#include "screens/tv_hosts/model/workload_page.h"
#include "screens/tv_hosts/wall_display.h"

#include <QPointer>

#include <optional>

class QGraphicsObject;
class QGraphicsScene;
class QGraphicsView;
class V2Text;

namespace wall_items {
class Meter;
}

/// The service and production workload displays on the wall: for one group of work at a time
/// (the whole company, a department) the open hours, six period cards, the fortnight chart of
/// worked and remaining hours, the ranking of the departments for the chosen period, in
/// production mode the work-order list that turns its pages every 5 s, and the quality of the
/// backlog. The display rotates through the groups by itself and holds for 30 s after any
/// press.
///
/// Blue with a dark header (service) or green with a light one (production). Drawn on one
/// scene at the window's own size (from 900 wide the sidebar layout, below it one scrolling
/// column with a grid of tabs). Painted controls carry object names ("swl_dept_<i>",
/// "swl_period_<key>", "swl_order_<id>", "swl_orders_prev", "swl_orders_next",
/// "swl_compare_<key>", "swl_compare_prev", "swl_compare_next", "swl_pause", "swl_back",
/// "swl_lang_<code>"). Every display text comes with the answer (`copy`). Opened by the routes
/// "service_workload" and "production_workload" inside the overlay host. UI thread.
class ServiceWorkloadScreen final : public KWallScene {
    Q_OBJECT
public:
    explicit ServiceWorkloadScreen(bool production, QWidget *parent = nullptr);
    ~ServiceWorkloadScreen() override;

    static constexpr qint64 kHoldMs = 30000;
    static constexpr qint64 kOrderStepMs = 5000;

    [[nodiscard]] bool production() const { return m_production; }
    /// The display text of `key`: `copy[key]` when `copy` holds it (its text form), else the key.
    [[nodiscard]] QString t(const QString &key) const;

    [[nodiscard]] const QString &groupKey() const { return m_groupKey; }
    [[nodiscard]] const QString &period() const { return m_period; }
    [[nodiscard]] bool paused() const { return m_paused; }
    [[nodiscard]] qint64 ordersPage() const { return m_ordersPage; }
    [[nodiscard]] int ordersRows() const { return m_ordersRows; }
    [[nodiscard]] qint64 comparePage() const { return m_comparePage; }
    [[nodiscard]] int compareRows() const { return m_compareRows; }
    /// Whether the footer shows the data as live (not stale, not older than 2.5 periods).
    [[nodiscard]] bool live() const;
    /// The rotation period of the group shown now.
    [[nodiscard]] qint64 rotationMs() const;
    [[nodiscard]] bool wide() const;
    [[nodiscard]] bool compact() const;

protected:
    void checkAnswer(const WallAnswer &answer) const override;
    [[nodiscard]] qint64 refreshPeriodOf(const WallAnswer &answer) const override;
    void applyAnswer() override;
    void onTick() override;
    void onPress() override;

private:
    struct Build;

    void build() override;
    void updateLive();
    void interact();
    [[nodiscard]] qint64 now() const;

    void selectGroup(const QString &key, bool resetOrders);
    void selectPeriod(const QString &key);
    void turnOrders(int by, int pages);
    void turnCompare(int by, int pages);
    void togglePause();
    void openOrder(qint64 id, const QString &code);

    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] double barShare() const;

    /// Everything a build draws from: a rebuild with all of it as the last build had it keeps
    /// the scene as it is (the live texts and the bar still take the time now).
    struct Drawn {
        WorkloadPage page;
        QString lang;
        QSizeF size;
        QString group;
        QString period;
        bool paused = false;
        qint64 comparePage = 0;
        int compareRows = 0;
        qint64 ordersPage = 0;
        int ordersRows = 0;
        bool live = false;
        bool stale = false;
        qint64 rotateMs = 0;
        QString logoUrl;
        qint64 logo = 0;
        bool operator==(const Drawn &) const = default;
    };

    bool m_production;
    /// The page of the last answer (empty before the first).
    WorkloadPage m_page;
    QPointer<V2Text> m_clock;
    QPointer<V2Text> m_date;
    QPointer<V2Text> m_status;
    QPointer<wall_items::Meter> m_bar;

    qint64 m_rotateMs = 15000;
    QString m_groupKey = QStringLiteral("all");
    QString m_period = QStringLiteral("week");
    bool m_paused = false;
    qint64 m_comparePage = 0;
    int m_compareRows = 4;
    qint64 m_ordersPage = 0;
    int m_ordersRows = 8;
    qint64 m_ordersStepAt;
    qint64 m_rotatedAt;
    qint64 m_touchedAt;
    qint64 m_loadedAt;
    bool m_shownLive = true;
    std::optional<Drawn> m_drawn;
};
