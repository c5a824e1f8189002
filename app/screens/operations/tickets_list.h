#pragma once

#include "core/json.h"
#include "screens/operations/model/tickets_page.h"
#include "screens/work_orders/model/drawing_page.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KRecordPictures;

/// One ticket of the tickets list, read once from its map (texts "" when absent).
struct TicketListItem {
    qint64 id = 0;
    QString caseNo;
    QString title;
    QString stateLabel;
    QColor stateColor;
    QString stateIcon;
    QString sectionLabel;
    QColor sectionColor;
    /// The drawing block as it came, for the peek.
    std::optional<kjson::Object> drawing;
    /// The tile the row paints: the block's main file, its count (with a main file only) and
    /// its picture; empty without a block.
    WorkOrderDrawing tile;
    QString productNo;
    /// "C-7 Acme", or "Acme" without a client number.
    QString client;
    QString endUser;
    QString qty;
    QString due;
    bool overdue = false;
    QString responsible;
    QString responsiblePhoto;

    /// The ticket as the list draws it: the record's CSS colours as colours (the server
    /// fallback for what does not read as one), the picture as an address of the workspace.
    [[nodiscard]] static TicketListItem of(const area::operations::TicketsItem &item);
};

/// The tickets of the tickets list, painted (no widget per ticket): narrower than 900 one card
/// per ticket, 8 apart; from 900 one table card with a header row and a row per ticket
/// (a late ticket's row light red). Heights are measured once per width and kept; appending a
/// page measures only the new tickets, and a paint touches only the tickets in view. Drawing
/// tiles and the person pictures load through the view's `KRecordPictures`. A click on a
/// ticket emits activated(index); a click on its drawing tile opens the drawing peek. The page
/// around it scrolls. Owned by its screen; UI thread.
class TicketsListView final : public QWidget {
    Q_OBJECT
public:
    explicit TicketsListView(QWidget *parent = nullptr);

    /// The list's texts ("product" and "qty" prefix the card's lines, the headings).
    void setLabels(QHash<QString, QString> labels);
    void setDrawingTexts(kjson::Object texts);
    void setItems(QList<TicketListItem> items);
    void appendItems(QList<TicketListItem> items);
    void setWide(bool wide);
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] int count() const { return int(m_items.size()); }
    [[nodiscard]] const TicketListItem &item(int index) const { return m_items.at(index); }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }

    /// The ticket's card (narrow) or row (wide) in this view's coordinates.
    [[nodiscard]] QRect itemRect(int index) const;
    /// The ticket under `pos`, or -1.
    [[nodiscard]] int indexAt(const QPoint &pos) const;
    /// Where the ticket's drawing tile stands, in this view's coordinates.
    [[nodiscard]] QRect tileRect(int index) const;
    /// Column widths of the table at the view's width (state, no., title, client, product, due,
    /// responsible).
    [[nodiscard]] QList<int> columnWidths() const;
    /// The heading of a table column: its label, or the fallback when empty.
    [[nodiscard]] QString heading(int column) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {200, 0}; }

signals:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void measureFrom(int first);
    void remeasure();
    [[nodiscard]] int measure(const TicketListItem &item, int width) const;
    [[nodiscard]] int headerHeight() const;
    void paintCard(QPainter &p, const QRect &r, const TicketListItem &item, bool hovered);
    void paintRow(QPainter &p, const QRect &r, const TicketListItem &item, bool hovered, bool last);
    void paintHeader(QPainter &p, const QRect &r);
    void paintTileAt(QPainter &p, const QRectF &area, const TicketListItem &item, qreal size);
    void paintPerson(QPainter &p, const QPoint &topLeft, int side, const TicketListItem &item);
    void openPeek(int index);
    [[nodiscard]] QImage preview(const QString &address, int side);

    QList<TicketListItem> m_items;
    QHash<QString, QString> m_labels;
    kjson::Object m_drawingTexts;
    std::vector<int> m_heights;
    std::vector<int> m_tops;
    int m_total = 0;
    int m_measuredWidth = -1;
    bool m_wide = false;
    int m_hover = -1;
    int m_pressed = -1;
    KRecordPictures *m_pictures;
    QHash<QString, QImage> m_previews;
};
