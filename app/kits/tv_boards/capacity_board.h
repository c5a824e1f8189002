#pragma once

#include "kits/tv_boards/model/capacity_page.h"
#include "kits/tv_boards/production_parts.h"

class KTimer;

/// The capacity board (`kind` "capacity"): a factory's order queue against its capacity. The top
/// bar with the logo, titles, date and Japan clock; the situation card and the key figures; the
/// queue of orders a page at a time (risk, due date and forecast, current step with its
/// progress, the people recommended), filled up from the first orders on a short last page; the
/// decision panel with the overtime figure, the scenarios and the crew with its coverage; the
/// footer with the method and the data time. Every text comes ready from the map.
///
/// It draws from the map decoded once per map object (`tvb::CapacityPage`, where the reading rules
/// are). Made once per run of its kind: new maps take effect on the next build, the page counter
/// goes on and the paging period stays the one the first map gave. Its timer runs while it is
/// shown. Owned by the frame; UI thread.
class CapacityBoard final : public tvb::production::BoardBase {
    Q_OBJECT
public:
    explicit CapacityBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~CapacityBoard() override;

    /// The paging period the timer runs with.
    [[nodiscard]] qint64 pageMs() const { return m_pageMs; }
    /// The page counter (the page shown is this modulo the pages).
    [[nodiscard]] qint64 counter() const { return m_counter; }
    /// How many ticks changed the page (and rebuilt the board).
    [[nodiscard]] int turns() const { return m_turns; }
    /// The orders of the last build, by index in the queue, top to bottom.
    [[nodiscard]] const QList<int> &shownRows() const { return m_rows; }
    /// The crew people the last build showed.
    [[nodiscard]] int crewShown() const { return m_crewShown; }
    /// The map as the board reads it.
    [[nodiscard]] const tvb::CapacityPage &page() const { return m_page; }

protected:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics) override;
    void contextChanged(bool newMap) override;
    void runningChanged(bool running) override;

private:
    void turn();

    V2Item *topbar(qreal width);
    V2Item *situation(qreal width);
    V2Item *queue(QSizeF size);
    V2Item *order(const tvb::CapacityOrder &order, QSizeF size);
    V2Item *aside(QSizeF size);
    V2Item *footer(qreal width);

    tvb::CapacityPage m_page;
    KTimer *m_timer;
    qint64 m_pageMs;
    qint64 m_counter = 0;
    int m_turns = 0;
    QList<int> m_rows;
    int m_crewShown = 0;
};
