/*
 * Paints a list of shipments on a single widget, as a table under a header band or as stacked
 * cards; the mode is fixed at construction. Row heights are constant in each mode, so the layout
 * height, the painting and the mouse handling share rowRect without measuring text. The rows have
 * no child widgets, so the mouse handlers find a print link through printRect, which works out its
 * place from the same weights and paddings as the painters. A change to the layout of a row
 * therefore has to be made in both.
 */
#include "screens/logistics/dh_shipments.h"
#include "core/json_read.h"

#include "screens/logistics/logistics_palette.h"
#include "ui/kit/links.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace dh_shipments {

// Shares of the table width, 15 in all: at 900 px a share is 60 px, so the second column is 180 px
// wide and the last one starts at 780. The header, the cells and printRect all divide by this sum,
// and their code counts on exactly eight entries.
constexpr int kWeights[8] = {2, 3, 2, 2, 2, 1, 1, 2};
constexpr int kCardGap = 10;
constexpr int kPad = 12;
constexpr int kLine = 18;

// Works on its own copy, so the widget's font keeps its size and weight. Bold is set either way,
// which also clears a bold inherited from the widget.
QFont sized(QFont font, int px, bool bold)
{
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

} // namespace dh_shipments

DhShipmentsView::DhShipmentsView(QList<area::logistics::DeliveryShipment> rows, Lookup t, bool wide,
                                 QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows)), m_t(std::move(t)), m_wide(wide)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Move events must arrive with no button held, or the cursor would not change over a print
    // link.
    setMouseTracking(true);
}

QStringList DhShipmentsView::rowKeys() const
{
    QStringList keys;
    for (const area::logistics::DeliveryShipment &row : m_rows)
        keys << QStringLiteral("dh_row_") + row.shipmentId;
    return keys;
}

// A card is 2 * 12 + 7 * 18 + 30 = 180 px high. Its proof starts 124 px down, which leaves 44 px
// above the bottom padding for the chip and the link.
int DhShipmentsView::rowHeight() const
{
    return m_wide ? 64 : 2 * dh_shipments::kPad + 7 * dh_shipments::kLine + 30;
}

int DhShipmentsView::headerHeight() const
{
    return m_wide ? 36 : 0;
}

// The width plays no part because no text wraps. Five table rows take 36 + 5 * 64 = 356 px; three
// cards take 3 * 190 - 10 = 560, as the gap after the last card is dropped. With no rows the table
// still keeps its header, while the cards take 0 rather than -10.
int DhShipmentsView::heightForWidth(int) const
{
    if (m_wide)
        return headerHeight() + int(m_rows.size()) * rowHeight();
    return int(m_rows.size()) * (rowHeight() + dh_shipments::kCardGap) -
           (m_rows.isEmpty() ? 0 : dh_shipments::kCardGap);
}

QSize DhShipmentsView::sizeHint() const
{
    return {600, heightForWidth(600)};
}

QRect DhShipmentsView::rowRect(int index) const
{
    if (m_wide)
        return QRect(0, headerHeight() + index * rowHeight(), width(), rowHeight());
    return QRect(0, index * (rowHeight() + dh_shipments::kCardGap), width(), rowHeight());
}

bool DhShipmentsView::hasPhoto(int index) const
{
    return m_rows[index].hasPhoto;
}

// Decides both whether paintProof draws the link and whether printRect gives it an area to click,
// so a row refused here has neither. The index has to be valid; printRect checks it first.
bool DhShipmentsView::printable(int index) const
{
    return kIsTrustedWebUrl(m_rows[index].printUrl);
}

QRect DhShipmentsView::paintChip(QPainter &p, QPoint at, const QString &label,
                                 const QColor &tone) const
{
    // Nothing is drawn, but the empty rectangle keeps its position, from which paintProof can
    // still place the link.
    if (label.isEmpty())
        return QRect(at, QSize(0, 0));
    const QFont font = this->font();
    const KChipStyle style =
        logipal::kShipmentChip.tinted(tone, 0.12)
            .withFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    const QRect r(at, style.sizeFor(label));
    kPaintChip(p, r, style, label);
    return r;
}

QRect DhShipmentsView::paintProof(QPainter &p, QPoint at, int index) const
{
    const bool photo = hasPhoto(index);
    const QRect chip =
        paintChip(p, at,
                  m_t(photo ? QStringLiteral("report_delivery_evidence_with_photo")
                            : QStringLiteral("report_delivery_evidence_without_photo")),
                  logipal::kHistoryTones.of(photo ? KToneKind::Success : KToneKind::Warning).fg);
    if (!printable(index))
        return {};
    const QFont font = dh_shipments::sized(this->font(), 12, false);
    const QFontMetrics m(font);
    const QString link = m_t(QStringLiteral("logistics_print_receipt"));
    const QRect r(QPoint(chip.left(), chip.bottom() + 4),
                  QSize(m.horizontalAdvance(link), m.height()));
    QFont underlined = font;
    underlined.setUnderline(true);
    p.setFont(underlined);
    p.setPen(logipal::kLink);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, link);
    return r;
}

QRect DhShipmentsView::printRect(int index) const
{
    if (index < 0 || index >= m_rows.size() || !printable(index))
        return {};
    // The proof sits at the same place as it is painted.
    const QRect row = rowRect(index);
    const QFontMetrics chip(dh_shipments::sized(font(), 11, true));
    const QFontMetrics link(dh_shipments::sized(font(), 12, false));
    const int chipHeight = chip.height() + 4;
    const QString linkText = m_t(QStringLiteral("logistics_print_receipt"));
    QPoint at;
    if (m_wide) {
        int total = 0;
        for (int w : dh_shipments::kWeights)
            total += w;
        // The left edge of the last column: all shares but its own lie before it. At 900 px that
        // is 900 * 13 / 15 = 780, and the cell's padding brings the link to 788.
        const int x = width() * (total - dh_shipments::kWeights[7]) / total;
        at = QPoint(x + 8, row.top() + 8);
    } else {
        // Has to stay equal to the point that paintCard passes to paintProof, 124 px below the
        // card's top.
        at = QPoint(row.left() + dh_shipments::kPad,
                    row.top() + dh_shipments::kPad + 6 * dh_shipments::kLine + 4);
    }
    return QRect(QPoint(at.x(), at.y() + chipHeight + 4),
                 QSize(link.horizontalAdvance(linkText), link.height()));
}

void DhShipmentsView::paintTableRow(QPainter &p, int index, const QRect &r) const
{
    const area::logistics::DeliveryShipment &row = m_rows[index];
    int total = 0;
    for (int w : dh_shipments::kWeights)
        total += w;
    int x = 0;
    const QFont bold = dh_shipments::sized(font(), 13, true);
    const QFont plain = dh_shipments::sized(font(), 13, false);
    const QFont small = dh_shipments::sized(font(), 11, false);
    for (int c = 0; c < 8; ++c) {
        // Both edges come from the running sum of shares, not from adding rounded widths, so
        // neighbouring columns meet without gaps and rounding does not build up. At 1000 px the
        // first edges are 133, 333 and 466, and the first cell, with 8 px of padding on each side,
        // spans 8 to 125.
        const int next = width() * (x + dh_shipments::kWeights[c]) / total;
        const QRect cell(width() * x / total + 8, r.top() + 8, next - width() * x / total - 16,
                         r.height() - 16);
        x += dh_shipments::kWeights[c];
        const auto line = [&](const QString &value, const QFont &f, const QColor &colour, int top) {
            p.setFont(f);
            p.setPen(colour);
            const QFontMetrics m(f);
            p.drawText(QRect(cell.left(), top, cell.width(), m.height()),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       m.elidedText(value, Qt::ElideRight, cell.width()));
        };
        switch (c) {
        case 0:
            line(row.code, bold, logipal::kInk, cell.top());
            line(row.recipient, small, logipal::kMuted, cell.top() + 22);
            break;
        case 1:
            line(row.title, bold, logipal::kLink, cell.top());
            paintChip(p, QPoint(cell.left(), cell.top() + 22), row.priorityLabel,
                      logipal::kHistoryTones.of(row.priorityTone).fg);
            break;
        case 2:
            line(row.client, plain, logipal::kInk, cell.top());
            break;
        case 3:
            line(row.deliveredAt, plain, logipal::kInk, cell.top());
            line(row.mode, small, logipal::kMuted, cell.top() + 22);
            break;
        case 4:
            line(row.provider, plain, logipal::kInk, cell.top());
            break;
        case 5:
            line(row.route, plain, logipal::kInk, cell.top());
            line(row.distance, small, logipal::kMuted, cell.top() + 22);
            break;
        case 6:
            line(row.lead, plain, logipal::kInk, cell.top());
            break;
        default:
            paintProof(p, cell.topLeft(), index);
        }
    }
}

// Stacks the lines with a running `y`: 22 px for the code line, then five lines of 18 px. One more
// line would run into the proof, whose place is fixed.
void DhShipmentsView::paintCard(QPainter &p, int index, const QRect &r) const
{
    const area::logistics::DeliveryShipment &row = m_rows[index];
    p.setPen(QPen(logipal::kCard.line, 1));
    p.setBrush(logipal::kSurface);
    // Moved half a pixel inwards, the 1 px outline runs along pixel centres and stays inside the
    // row.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const int left = r.left() + dh_shipments::kPad;
    const int w = r.width() - 2 * dh_shipments::kPad;
    int y = r.top() + dh_shipments::kPad;
    const auto line = [&](const QString &value, int px, bool bold, const QColor &colour) {
        const QFont f = dh_shipments::sized(font(), px, bold);
        const QFontMetrics m(f);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRect(left, y, w, dh_shipments::kLine), Qt::AlignLeft | Qt::AlignVCenter,
                   m.elidedText(value, Qt::ElideRight, w));
        y += dh_shipments::kLine;
    };
    {
        const QFont f = dh_shipments::sized(font(), 12, true);
        p.setFont(f);
        p.setPen(logipal::kMuted);
        const QString code = row.code;
        const int cw = QFontMetrics(f).horizontalAdvance(code);
        p.drawText(QRect(left, y, cw, dh_shipments::kLine), Qt::AlignLeft | Qt::AlignVCenter, code);
        paintChip(p, QPoint(left + cw + 8, y), row.priorityLabel,
                  logipal::kHistoryTones.of(row.priorityTone).fg);
        y += dh_shipments::kLine + 4;
    }
    line(row.title, 15, true, logipal::kInk);
    line(row.client + QStringLiteral(" → ") + row.recipient, 12, false, logipal::kMuted);
    line(m_t(QStringLiteral("logistics_delivery_status_delivered")) + QStringLiteral(": ") +
             row.deliveredAt + QStringLiteral(" · ") + row.mode,
         12, false, logipal::kInk);
    line(m_t(QStringLiteral("report_delivery_column_provider")) + QStringLiteral(": ") +
             row.provider,
         12, false, logipal::kInk);
    line(m_t(QStringLiteral("report_delivery_column_route")) + QStringLiteral(": ") + row.route +
             QStringLiteral(" · ") + row.distance + QStringLiteral("   ") +
             m_t(QStringLiteral("report_delivery_column_lead")) + QStringLiteral(": ") + row.lead,
         12, false, logipal::kInk);
    // The same height that `y` has reached by now: 12 + 22 + 5 * 18 = 124 px below the card's top.
    paintProof(p, QPoint(left, r.top() + dh_shipments::kPad + 6 * dh_shipments::kLine + 4), index);
}

void DhShipmentsView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_wide) {
        // The clip rounds the corners of the whole table; the cards need none because each draws
        // its own rounded frame.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        p.setClipPath(clip);
        p.fillRect(rect(), logipal::kSurface);
        p.fillRect(QRect(0, 0, width(), headerHeight()), logipal::kTableHead);
        static const char *const kHeads[8] = {"code",
                                              "ticket_title",
                                              "ticket_client",
                                              "logistics_delivery_status_delivered",
                                              "report_delivery_column_provider",
                                              "report_delivery_column_route",
                                              "report_delivery_column_lead",
                                              "report_delivery_column_proof"};
        int total = 0;
        for (int w : dh_shipments::kWeights)
            total += w;
        const QFont head = dh_shipments::sized(font(), 11, true);
        const QFontMetrics hm(head);
        p.setFont(head);
        p.setPen(logipal::kOnHead);
        int x = 0;
        for (int c = 0; c < 8; ++c) {
            // Same edges and padding as the cells in paintTableRow, which keeps each heading over
            // its column.
            const int from = width() * x / total + 8;
            x += dh_shipments::kWeights[c];
            const int to = width() * x / total - 8;
            p.drawText(
                QRect(from, 0, to - from, headerHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                hm.elidedText(m_t(QString::fromLatin1(kHeads[c])), Qt::ElideRight, to - from));
        }
        for (int i = 0; i < m_rows.size(); ++i) {
            const QRect r = rowRect(i);
            if (i > 0) {
                p.setPen(QPen(logipal::kRowLine, 1));
                p.drawLine(r.topLeft(), r.topRight());
            }
            paintTableRow(p, i, r);
        }
        return;
    }
    for (int i = 0; i < m_rows.size(); ++i)
        paintCard(p, i, rowRect(i));
}

// Sets the cursor on each move, so it also goes back to the arrow once the link is left. The loop
// ends at the first link hit.
void DhShipmentsView::mouseMoveEvent(QMouseEvent *event)
{
    bool overLink = false;
    for (int i = 0; i < m_rows.size() && !overLink; ++i)
        overLink = printRect(i).contains(event->position().toPoint());
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The first link under the release is opened and ends the handling; elsewhere the event goes on to
// the base class.
void DhShipmentsView::mouseReleaseEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (printRect(i).contains(event->position().toPoint())) {
            kOpenWeb(m_rows[i].printUrl);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}
