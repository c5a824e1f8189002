#pragma once

#include "kits/tv_boards/model/factory_page.h"
#include "kits/tv_boards/production_parts.h"

class KTimer;

/// The factory board (`kind` "factory"): the shop floor's work orders. The hero bar with the
/// logo, the title and the Japan clock; the notices; five counters; the legend of stage states;
/// a grid of work-order cards a page at a time (code, state, due date, planned, worked and
/// remaining hours, units done, the stage chips and a focus box on one stage with who works on
/// it), with its bottom line; the footer. On every card the focus walks the open stages, one
/// every 4 s. Every text comes from the map's `copy` and data; `lang` "pt" writes numbers and
/// dates the Portuguese way.
///
/// It draws from the map decoded once per map object (`tvb::FactoryPage`, where the reading rules
/// are). Made once per run of its kind: new maps take effect on the next build, both counters go on
/// and the page period stays the one the first map gave. Its timers run while it is shown.
/// Owned by the frame; UI thread.
class FactoryBoard final : public tvb::production::BoardBase {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFocusPeriod{4000};

    explicit FactoryBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~FactoryBoard() override;

    [[nodiscard]] qint64 rotateMs() const { return m_rotateMs; }
    [[nodiscard]] qint64 pageCounter() const { return m_counter; }
    [[nodiscard]] qint64 focusTick() const { return m_focus; }
    /// The grid of the last build: columns, rows, the page shown and the pages.
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int rows() const { return m_rowsShown; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int pages() const { return m_pages; }
    /// How many times the board was built.
    [[nodiscard]] int builds() const { return m_builds; }
    /// The map as the board reads it.
    [[nodiscard]] const tvb::FactoryPage &factoryPage() const { return m_data; }

    /// One work-order card of a given size at a focus tick (tests, pictures).
    V2Item *card(const tvb::FactoryCard &card, QSizeF size, qint64 focusTick);

protected:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics) override;
    void contextChanged(bool newMap) override;
    void runningChanged(bool running) override;

private:
    [[nodiscard]] QString copy(const QString &key) const { return m_data.text(key); }
    [[nodiscard]] bool pt() const { return m_data.pt; }

    V2Item *hero(qreal width);
    V2Item *notice(const tvb::FactoryNotice &notice, qreal width);
    V2Item *kpis(qreal width);
    V2Item *legend(qreal width);
    V2Item *grid(QSizeF size);
    V2Item *stages(const QList<tvb::FactoryStage> &stages, int focus, QSizeF size);
    V2Item *focusBox(const QList<tvb::FactoryStage> &stages, int focus, qreal width);
    V2Item *footer(qreal width);

    tvb::FactoryPage m_data;
    KTimer *m_rotate;
    KTimer *m_focusTimer;
    qint64 m_rotateMs;
    qint64 m_counter = 0;
    qint64 m_focus = 0;
    int m_columns = 1;
    int m_rowsShown = 1;
    int m_page = 0;
    int m_pages = 1;
    int m_builds = 0;
};
