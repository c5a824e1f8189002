#pragma once

#include "kits/tv_boards/items.h"
#include "kits/tv_boards/model/operations_page.h"
#include "kits/tv_boards/tv_boards.h"

#include <QGraphicsWidget>

class KTimer;
class VaduFrame;
class VaduMetrics;

/// The operations board (`kind` "operations"): the company's live domains one per slide after
/// an overview of them all, with a header (logo, titles, the slide strip), a footer (progress,
/// position, data time, countdown), the Japan side clock, the rail of domains, the title
/// block, the route bar, the news dock (announcements and calendar) and the detail panel with
/// the slide's summary tiles and feed cards; a new service order flashes a panel for 18 s.
/// Laid out on the kit's 1280-wide canvas.
///
/// Made by the frame for the first "operations" map and kept over the frame's rebuilds: the
/// slide, its timer and the last service order seen stay while new maps arrive. It draws from
/// the map decoded once per map object (`tvb::OperationsPage`, where the reading rules are
/// written). The slide and
/// flash timers and the one-second redraws run while the board is shown; shown again, the
/// current slide starts a full period. Owned by the frame; UI thread.
class OperationsBoard final : public TvBoard {
    Q_OBJECT
public:
    OperationsBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~OperationsBoard() override;

    void setContext(const TvBoardContext &context) override;

    /// −1 on the overview, else the position of the slide domain shown.
    [[nodiscard]] int index() const { return m_index; }
    /// The number of slide domains of the map shown.
    [[nodiscard]] int slides() const;
    /// When the current slide ends (kit clock, epoch milliseconds).
    [[nodiscard]] qint64 slideEnds() const { return m_slideEnds; }
    [[nodiscard]] bool flashOn() const { return m_flashOn; }
    [[nodiscard]] const QString &lastOs() const { return m_lastOs; }
    /// The footer's position text as drawn.
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    /// Builds now when a build is pending (tests, pictures).
    void flush();

private:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics);
    void step(int index);
    void checkOs();
    void setRunning(bool running);

    V2Item *header(qreal width);
    V2Item *footer(qreal width);
    V2Item *sideClock();
    void stage(QGraphicsItem *parent, const QRectF &box,
               const QList<tvb::OperationsDomain> &domains);
    V2Item *titleBlock(const tvb::OperationsDomain *current, int slides, QColor accent);
    V2Item *rail(const QList<tvb::OperationsDomain> &domains, QSizeF size);
    V2Item *route(const QList<tvb::OperationsDomain> &domains);
    V2Item *flash(qreal maxHeight);
    V2Item *detail(const tvb::OperationsDomain *current,
                   const QList<tvb::OperationsDomain> &domains, QColor accent, QSizeF size);
    V2Item *list(const QString &id, const QList<tvb::OperationsItem> &items,
                 const tvb::OperationsDomain &domain, QColor accent, QSizeF size);
    V2Item *feed(const QString &id, const tvb::OperationsItem &item, QSizeF size);
    /// The month's cash flow of the finance domain, 108 high, above its department cards.
    V2Item *financeChart(const tvb::OperationsChart &chart, qreal width);
    /// The tasks domain's groups side by side, each listing its entries' task counts.
    V2Item *taskBoard(const tvb::OperationsDomain &domain, QColor accent, QSizeF size);
    V2Item *absence(const QList<tvb::OperationsPerson> &people, qreal width);
    V2Item *newsDock(QSizeF size);
    V2Item *pill(const QString &text, qreal size);

    [[nodiscard]] QString copy(const char *key) const { return m_page.text(key); }
    [[nodiscard]] QString label(const char *key) const { return m_page.label(key); }
    /// Reads the map in `m_context` into `m_page` when it is another map object.
    void readPage();

    TvBoardContext m_context;
    std::shared_ptr<const kjson::Object> m_pageSource;
    tvb::OperationsPage m_page;
    VaduFrame *m_frame;
    tvb::Seconds *m_seconds;
    KTimer *m_slideTimer;
    KTimer *m_flashTimer;
    int m_index = -1;
    qint64 m_slideEnds;
    qint64 m_period;
    QString m_lastOs;
    bool m_flashOn = false;
    bool m_started = false;
    bool m_running = false;
};
