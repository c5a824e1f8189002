#pragma once

#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/model/sales_design_page.h"
#include "kits/tv_frame/tv_frame.h"

#include <memory>

/// The sales-and-design board: a company's two pipelines side by side on a wall screen. Sales
/// on the left (key figures; quotes above today's meetings and clients), design on the right
/// (key figures; orders above materials to buy and materials incoming). Rows mark late,
/// blocked, ready and live states; long lists page and rotate; the remote cursor walks the six
/// blocks by a fixed neighbour map and OK or a tap opens the row in the detail modal.
///
/// Runs the V2 frame's loop with an 8-second change check. Each page is read once, when it
/// arrives, into a `sales_design::SalesDesignPage`; a page whose lists are not lists is refused
/// (a failed load: offline mark or the retry pane). Only five texts are built in (the
/// detail modal's hints); every other text comes from the page's `copy`. The source belongs to
/// the host and outlives the view. UI thread.
class SalesDesignTvView final : public V2View {
    Q_OBJECT
public:
    /// The block ids, in the order the cursor looks for its first block.
    static const QStringList &blockIds();

    SalesDesignTvView(VaduSource *source, QString lang, VaduHost host, QWidget *parent = nullptr);
    ~SalesDesignTvView() override;

    /// The rows of a block of the shown page (see `blockIds`); none for another id.
    [[nodiscard]] QList<sales_design::Row> items(const QString &id) const;
    /// The shown page as read when it arrived (empty before the first page).
    [[nodiscard]] const sales_design::SalesDesignPage &page() const { return m_page; }
    /// Opens the detail modal for row `index` of block `id`; nothing outside the block's rows.
    void openRow(const QString &id, int index);

    /// The board's built-in texts (pt, jp, en, tl).
    [[nodiscard]] static const QHash<QString, QStringList> &boardCopy();

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    [[nodiscard]] QStringList pagingBlocks() const override { return blockIds(); }
    [[nodiscard]] bool rotationRunsWhileHeld() const override { return true; }
    [[nodiscard]] QStringList firstOrder() const override { return blockIds(); }
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;
    [[nodiscard]] const QHash<QString, QStringList> &fallbackCopy() const override
    {
        return boardCopy();
    }
    void modalSetup(VaduModalConfig &config) override;

private:
    class Adapter;

    V2Item *half(QGraphicsItem *parent, const VaduMetrics &m, bool salesSide, qreal width,
                 qreal height);
    V2Item *block(const VaduMetrics &m, const QString &id);
    V2Item *rowContent(const VaduMetrics &m, const QString &id, const sales_design::Row &row);
    V2Item *kpi(const VaduMetrics &m, const QString &value, const QString &label,
                QColor color = QColor(factory_style::kSalesDesignViewDarkSlateBlue),
                const QString &tip = {}, bool wide = false);

    VaduSource *m_vadu;
    std::unique_ptr<Adapter> m_adapter;
    // The shown page, read once when it arrived.
    sales_design::SalesDesignPage m_page;
};

/// Widths of the board's table columns for the frame width.
namespace sales_design {
[[nodiscard]] double oStage(const VaduMetrics &m);
[[nodiscard]] double oDue(const VaduMetrics &m);
[[nodiscard]] double qAmount(const VaduMetrics &m);
[[nodiscard]] double qDue(const VaduMetrics &m);
} // namespace sales_design
