#pragma once

#include "kits/tv_boards/items.h"
#include "kits/tv_boards/model/department_page.h"
#include "kits/tv_boards/tv_boards.h"

#include <QGraphicsWidget>

class KTimer;
class VaduFrame;
class VaduMetrics;

/// The department board (`kind` "department"): the company totals and the Japan clock in a
/// band, every department in a column with its task count, and the current department's
/// panel with its KPI chips and its tasks page by page, with live countdowns and a bar that
/// fills during the page period; after the last page it moves on to the next department with
/// tasks. Laid out on the kit's 1280-wide canvas.
///
/// It draws from the map decoded once per map object (`tvb::DepartmentPage`, where the reading
/// rules are). Made by the frame for the first "department" map and kept over the frame's
/// rebuilds: each new context redraws it with the same current department, page and page timer. The
/// page timer and the one-second redraws run while the board is shown. Owned by the frame; UI
/// thread.
class DepartmentBoard final : public TvBoard {
    Q_OBJECT
public:
    DepartmentBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~DepartmentBoard() override;

    void setContext(const TvBoardContext &context) override;

    [[nodiscard]] const QString &currentKey() const { return m_key; }
    [[nodiscard]] int pageIndex() const { return m_page; }
    [[nodiscard]] int pageCount() const { return m_pages; }
    [[nodiscard]] const QString &pageLabel() const { return m_label; }
    /// The page period the timer runs with.
    [[nodiscard]] qint64 pageMs() const { return m_pageMs; }
    /// When the last page step happened (kit clock, epoch milliseconds).
    [[nodiscard]] qint64 pageStart() const { return m_pageStart; }
    /// Task rows per page as last laid out.
    [[nodiscard]] int rowsPerPage() const { return m_rows; }
    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    /// The map as the board reads it.
    [[nodiscard]] const tvb::DepartmentPage &departmentPage() const { return m_map; }
    /// Builds now when a build is pending (tests, pictures).
    void flush();

Q_SIGNALS:
    void pageLabelChanged(const QString &label);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics);
    void next();
    void setRunning(bool running);
    void reportPages(int pages);

    V2Item *hero(qreal width);
    V2Item *tabs(const QList<tvb::Department> &departments, const QString &selected, QSizeF size);
    V2Item *footer(qreal width);
    V2Item *panel(const std::optional<tvb::Department> &department, QSizeF size);
    V2Item *row(const tvb::DepartmentTask &task, qreal width);
    V2Item *kcard(const tvb::DepartmentKpi &kpi);
    V2Item *thumbs(const tvb::DepartmentTask &task);
    V2Item *prioBadge(const QString &priority);
    [[nodiscard]] QString copy(const char *key) const { return m_map.text(QLatin1String(key)); }
    /// The word after a count of items: `items`, or `item` for one when the copy has it; trimmed
    /// in a chip, where a space already stands before it.
    [[nodiscard]] QString countWord(qint64 count, bool joined) const;

    TvBoardContext m_context;
    /// The map `m_map` was read from.
    std::shared_ptr<const kjson::Object> m_mapSource;
    tvb::DepartmentPage m_map;
    VaduFrame *m_frame;
    tvb::Seconds *m_seconds;
    KTimer *m_pageTimer;
    QString m_key;
    int m_page = 0;
    int m_pages = 1;
    int m_rows = 1;
    qint64 m_pageMs;
    qint64 m_pageStart;
    QString m_label;
    bool m_running = false;
};
