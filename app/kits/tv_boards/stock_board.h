#pragma once

#include "kits/tv_boards/production_logic.h"
#include "kits/tv_boards/production_parts.h"

#include <QPointer>

#include <array>
#include <memory>

class KTimer;

/// What the stock board keeps while it is shown: per panel (movements, alerts, purchases,
/// orders) the page shown, the page count and count text of its last layout, that layout with
/// the rows and box it was made for, and the rows taken from the current map; the latest
/// movement's identity. A same map and page turns measure nothing.
struct _StockBoardState {
    struct Layout {
        QSizeF box;
        tvb::production::PageLayout pages;
        std::shared_ptr<const QList<tvb::StockRow>> rows;
    };
    std::array<int, 4> pageOf{0, 0, 0, 0};
    std::array<int, 4> pageCount{1, 1, 1, 1};
    std::array<QString, 4> countText{};
    std::array<std::optional<Layout>, 4> layoutCache{};
    std::array<std::shared_ptr<const QList<tvb::StockRow>>, 4> rowCache{};
    std::shared_ptr<const kjson::Object> rowSource{};
    /// The spotlight row's height for the map and width it was measured at.
    std::optional<std::pair<qreal, qreal>> spotCache{};
    QString latest{};
};

/// The stock board (`kind` "stock"): a warehouse's day. The header with the logo, the titles,
/// the Japan clock and date; five key figures; the movements with the latest in a spotlight,
/// the stock alerts, the purchase pipeline and the orders that need stock (two columns), each
/// list cut into pages that fit its panel, all four turning together; the footer with the
/// polling note and the data time. Every label comes from the map's `data.copy`. It draws from
/// the map decoded once per map object (`tvb::StockPage`, where the reading rules are).
///
/// Made once per run of its kind; its state lives on across the frame's builds. The frame's
/// page tick with the same map and host builds nothing (the picture would be the same); a new
/// latest movement brings the movements back to their first page. Its timer runs while it is
/// shown.
/// Owned by the frame; UI thread.
class StockBoard final : public tvb::production::BoardBase {
    Q_OBJECT
public:
    using Panel = tvb::production::Panel;

    explicit StockBoard(const TvBoardContext &context, QWidget *parent = nullptr);
    ~StockBoard() override;

    [[nodiscard]] qint64 pageMs() const { return m_pageMs; }
    [[nodiscard]] const _StockBoardState &state() const { return m_state; }
    [[nodiscard]] int pageOf(Panel panel) const { return m_state.pageOf[int(panel)]; }
    [[nodiscard]] int pageCount(Panel panel) const { return m_state.pageCount[int(panel)]; }
    [[nodiscard]] const QString &countText(Panel panel) const
    {
        return m_state.countText[int(panel)];
    }
    /// The heights of a panel's lines in its last layout.
    [[nodiscard]] QList<qreal> lineHeights(Panel panel) const;
    /// The spotlight box's height in the last build.
    [[nodiscard]] qreal spotBox() const { return m_spotBox; }
    /// The board area of the last build.
    [[nodiscard]] QSizeF boardArea() const { return m_area; }

protected:
    void build(QGraphicsWidget *root, const VaduMetrics &metrics) override;
    void contextChanged(bool newMap) override;
    /// The board draws the map, the host and its own page turns only.
    [[nodiscard]] bool buildsOnSameMap() const override { return false; }
    void runningChanged(bool running) override;

private:
    void turn();
    [[nodiscard]] QString t(const QString &key) const { return m_page.text(key); }
    [[nodiscard]] const QString &lang() const { return m_page.lang; }
    [[nodiscard]] QString latestId() const;
    [[nodiscard]] QString num(double value) const;
    [[nodiscard]] std::shared_ptr<const QList<tvb::StockRow>> rows(Panel panel);

    V2Item *header(qreal width);
    V2Item *kpis(qreal width);
    V2Item *footer(qreal width);
    V2Item *board(QSizeF size);
    V2Item *panelHead(const QString &title, Panel panel, qreal width, bool dot = false);
    V2Item *list(Panel panel, QSizeF box, int cols = 1);
    V2Item *row(Panel panel, const tvb::StockRow &row, QSizeF size, qreal photo = 52,
                bool spot = false);
    V2Item *photo(const QString &path, qreal size);
    /// Takes the lists and the spotlight row of the last build out of the root before the
    /// frame clears it, so that a build of the same map and pages places them again.
    void keepBuilt();
    V2Item *badge(const QString &kind, const std::optional<QString> &label = std::nullopt);

    /// A built list of a panel's page, with what it was built from.
    struct Built {
        QPointer<V2Item> item;
        std::shared_ptr<const QList<tvb::StockRow>> rows;
        QSizeF box;
        int page = -1;
        /// The workspace its pictures come from.
        QString baseUrl;
    };

    tvb::StockPage m_page;
    KTimer *m_timer;
    std::array<Built, 4> m_lists{};
    /// The spotlight row, built from `rows` (the movements) at `box`.
    Built m_spot{};
    QPointer<V2Item> m_keeper;
    qint64 m_pageMs;
    _StockBoardState m_state;
    qreal m_spotBox = 0;
    QSizeF m_area;
};
