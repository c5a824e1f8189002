#pragma once

#include "screens/logistics/model/delivery_history_page.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

/// The delivered shipments of the delivery history, painted: from 900 px a table of eight
/// columns (2:3:2:2:2:1:1:2) under a dark header band, narrower one card per shipment. Each
/// row shows its priority chip and its proof (with or without a photo) and, when its
/// `print_url` is trusted, a print link that opens in the browser. Owned by its card; UI
/// thread.
class DhShipmentsView final : public QWidget {
public:
    using Lookup = std::function<QString(const QString &)>;
    DhShipmentsView(QList<area::logistics::DeliveryShipment> rows, Lookup t, bool wide,
                    QWidget *parent = nullptr);

    [[nodiscard]] bool isWide() const { return m_wide; }
    /// "dh_row_<shipment_id>" of every row, in order.
    [[nodiscard]] QStringList rowKeys() const;
    /// The area of row `index` at the current width.
    [[nodiscard]] QRect rowRect(int index) const;
    /// Where row `index`'s print link is, or an empty rect when it has none.
    [[nodiscard]] QRect printRect(int index) const;
    /// Whether row `index` counts as having a photo (JSON true only).
    [[nodiscard]] bool hasPhoto(int index) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] int rowHeight() const;
    [[nodiscard]] int headerHeight() const;
    [[nodiscard]] bool printable(int index) const;
    void paintTableRow(QPainter &p, int index, const QRect &r) const;
    void paintCard(QPainter &p, int index, const QRect &r) const;
    QRect paintChip(QPainter &p, QPoint at, const QString &text, const QColor &tone) const;
    QRect paintProof(QPainter &p, QPoint at, int index) const;

    QList<area::logistics::DeliveryShipment> m_rows;
    Lookup m_t;
    bool m_wide;
};
