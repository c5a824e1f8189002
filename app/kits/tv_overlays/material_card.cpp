// The material card.
#include "core/json_read.h"
#include "kits/tv_overlays/overlay_cards.h"
#include "kits/tv_overlays/overlay_palette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vud_material {

// Only the height decides here, so a wide but low screen is compact too.
constexpr qreal kCompactHeight = 620;
constexpr qreal kMaxWidth = 520;
constexpr qreal kWidthShare = 0.44;
constexpr qreal kStrip = 5;
constexpr qreal kBarHeight = 3;
constexpr qreal kRadius = 18;
constexpr int kEnterMs = 400;

} // namespace vud_material

VudMaterialCard::VudMaterialCard(std::shared_ptr<const VudMaterialState> state, QObject *parent)
    : VudCard(parent), m_state(std::move(state))
{
}

// Lists what the last layout() kept, without the current event and cut to the limit, rather than
// all entries of the state.
QStringList VudMaterialCard::recentIds() const
{
    QStringList ids;
    for (const TvOverlayMaterial &entry : m_recent)
        ids << entry.id;
    return ids;
}

// Builds the texts and section positions for paint() from the state, so it has to run first and
// again after the event or the screen changes. The lists are cleared on the way, which makes
// repeated calls harmless to their contents.
void VudMaterialCard::layout(const QSizeF &screen)
{
    using namespace vud_material;
    m_screen = screen;
    const TvOverlayMaterial &event = *m_state->event;
    const TvOverlayMaterialCopy &copy = m_state->copy;
    const qreal w = screen.width();
    m_compact = screen.height() <= kCompactHeight;
    // Every kind other than "arrived" is treated as a purchase, in colour, icon and fallback
    // title.
    const bool arrived = event.kind == u"arrived";
    m_color = arrived ? vud_palette::kMint : vud_palette::kAmber;
    m_icon = VaduIcon{arrived ? char32_t(0xF0D1) : char32_t(0xF07A)};
    m_title = event.title;
    if (m_title.isEmpty())
        m_title = arrived ? copy.arrived : copy.purchased;
    const QString &preview = copy.preview;
    // Only demo events get the pill; an empty text hides it and frees its width for the title.
    m_pill = event.demo ? (preview.isEmpty() ? QStringLiteral("PREVIEW") : preview) : QString();
    m_time = event.time;
    m_requester = event.requester;
    m_requesterLabel = copy.requester;
    m_recentTitle = copy.recent;
    m_avatar = m_compact ? 32 : 40;
    m_pad = m_compact ? 12 : 18;
    m_gap = m_compact ? 8 : 12;
    // Kept after the first successful request, so a new layout does not load the picture again.
    if (!m_photo)
        m_photo = photo(event.requesterPhoto, {}, int(m_avatar * 2));

    m_rows.clear();
    const QString &os = event.os;
    // Rows exist only for filled fields, so the table closes up without gaps. A number "123" with
    // the title "Gate" reads "123 Gate".
    if (!os.isEmpty()) {
        const QString &label = copy.os;
        const QString &title = event.osTitle;
        m_rows.append({label.isEmpty() ? QStringLiteral("O.S.") : label,
                       title.isEmpty() ? os : os + u' ' + title});
    }
    if (!event.po.isEmpty())
        m_rows.append({copy.po, event.po});
    if (!event.supplier.isEmpty())
        m_rows.append({copy.supplier, event.supplier});

    const QString &id = event.id;
    m_recent.clear();
    const int keep = m_compact ? 2 : 3;
    for (const TvOverlayMaterial &entry : m_state->recent) {
        // The event on the card is skipped before the limit is checked, so it does not use up a
        // place. With A, B, C, D and B on show, the list is A, C, D, or A, C when compact.
        if (entry.id == id)
            continue;
        if (m_recent.size() == keep)
            break;
        m_recent.append(entry);
    }

    // A screen 1000 wide gives 440, one of 1920 the maximum of 520. With strip and padding off,
    // 520 leaves 520 - 5 - 36 = 479 inside.
    const qreal width = std::min(w * kWidthShare, kMaxWidth);
    const qreal inner = width - kStrip - 2 * m_pad;
    m_iconSize = vudVw(w, 16, 1.4, 22);
    const QFont titleFont = vudFont(vudVw(w, 14, 1.25, 19), 800);
    m_timeText = VudText::make(m_time, vudFont(vud_type::kMaterialTimePx), inner / 3, 1);
    m_pillText = VudText::make(m_pill, vudFont(vud_type::kMaterialPillPx, 700), inner / 3, 1);
    const qreal pillWidth = m_pill.isEmpty() ? 0 : m_pillText.width + 16;
    // Time and pill are measured first, each held to a third, and the title gets the rest,
    // shortened to one line.
    m_titleText = VudText::make(m_title, titleFont,
                                inner - m_iconSize - 10 - pillWidth - m_timeText.width - 10, 1);
    // Holds six tops in a fixed order, which paint() reads by index. Each section must add its
    // entry even when it is empty, or the later ones would be drawn at the wrong height.
    m_tops.clear();
    qreal y = m_pad;
    m_tops << y; // header
    y += std::max({m_iconSize, m_titleText.lineHeight, m_timeText.lineHeight}) + m_gap;
    const QString &item = event.item;
    const QString &qty = event.qty;
    m_item = VudText::make(qty.isEmpty() ? item : item + QStringLiteral("  × ") + qty,
                           vudFont(vudVw(w, 18, 1.8, 28), 800), inner, 2, 1.2);
    m_tops << y; // item
    y += m_item.height();
    QStringList details;
    for (const QString *part : {&event.spec, &event.more})
        if (!part->isEmpty())
            details << *part;
    m_details =
        VudText::make(details.join(QStringLiteral(" · ")), vudFont(vudVw(w, 12, 1, 15)), inner, 1);
    // Stored without the distance of 4, which paint() adds itself.
    m_tops << y; // details
    if (!m_details.isEmpty())
        y += 4 + m_details.height();
    m_table.clear();
    m_labelWidth = 0;
    const QFont tableFont = vudFont(vudVw(w, 12, 1.05, 16));
    // The widest label sets the column for all values, so they line up; a single label may take at
    // most half of the inner width.
    for (const auto &[label, value] : std::as_const(m_rows))
        m_labelWidth = std::max(m_labelWidth, VudText::make(label, tableFont, inner / 2, 1).width);
    // The entry includes the gap, but y moves on only if there are rows. An empty table thus takes
    // no space. The requester and recent sections work the same way.
    m_tops << y + m_gap; // table
    if (!m_rows.isEmpty()) {
        y += m_gap;
        for (const auto &[label, value] : std::as_const(m_rows)) {
            m_table.append({VudText::make(label, tableFont, m_labelWidth + 1, 1),
                            VudText::make(value, tableFont, inner - m_labelWidth - 12, 1)});
            y += m_table.constLast().second.lineHeight + 2;
        }
    }
    m_tops << y + m_gap; // requester
    if (!m_requester.isEmpty()) {
        // Gap, rule of 1, gap: 25 in the regular layout. The stored top already includes the first
        // gap, so paint() adds only the other two parts.
        y += m_gap + 1 + m_gap;
        const qreal side = inner - m_avatar - 10;
        m_requesterLabelText =
            VudText::make(m_requesterLabel, vudFont(vud_type::kMaterialRequesterLabelPx), side, 1);
        m_requesterText =
            VudText::make(m_requester, vudFont(vud_type::kMaterialRequesterPx, 700), side, 1);
        y += std::max(m_avatar, m_requesterLabelText.height() + m_requesterText.height());
    }
    m_recentLines.clear();
    m_tops << y + m_gap; // recent
    if (!m_recent.isEmpty()) {
        y += m_gap + 1 + m_gap;
        m_recentTitleText =
            VudText::make(m_recentTitle, vudFont(vud_type::kMaterialRecentTitlePx, 700), inner, 1);
        y += m_recentTitleText.height() + 4;
        const QFont lineFont = vudFont(vud_type::kMaterialRecentLinePx);
        for (const TvOverlayMaterial &entry : std::as_const(m_recent)) {
            const QString prefix = entry.time + QStringLiteral("  ");
            QString rest = entry.item;
            if (!entry.qty.isEmpty())
                rest += QStringLiteral(" × ") + entry.qty;
            if (!entry.os.isEmpty())
                rest += QStringLiteral(" · ") + entry.os;
            // The time is measured first because it is drawn in its own colour, and the rest of
            // the line follows in what remains, at least 1 wide.
            const qreal prefixWidth = VudText::make(prefix, lineFont, inner, 1).width;
            m_recentLines.append(
                {VudText::make(rest, lineFont, std::max<qreal>(1, inner - prefixWidth), 1),
                 prefix});
            y += m_recentLines.constLast().first.lineHeight;
        }
    }
    // Reserves room for the timed bar below the padding, so it does not cover the last line.
    y += m_pad + kBarHeight;
    m_size = QSizeF(width, std::ceil(y));
}

QRectF VudMaterialCard::barRect() const
{
    return QRectF(0, m_size.height() - vud_material::kBarHeight, m_size.width(),
                  vud_material::kBarHeight);
}

void VudMaterialCard::paint(QPainter &painter, qint64 ms) const
{
    using namespace vud_material;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Applied before anything is drawn, so background, texts and bar enter as one.
    VudEnter{kEnterMs}.apply(painter, m_size, ms);
    const QRectF card(QPointF(0, 0), m_size);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(shape, vud_palette::kDeepCard);
    painter.setPen(QPen(vud_palette::kCardBorder, 1));
    // The border is drawn before the clip is set, since the clip would cut off the outer half of
    // its line.
    painter.drawPath(shape);
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, kStrip, m_size.height()), m_color);
    const qreal x = kStrip + m_pad;
    const qreal inner = m_size.width() - kStrip - 2 * m_pad;
    // Must equal the header height in layout(), from which the following sections were placed.
    const qreal headerHeight =
        std::max({m_iconSize, m_titleText.lineHeight, m_timeText.lineHeight});
    const qreal top = m_tops.value(0);
    m_icon.paint(painter, QRectF(x, top, m_iconSize, headerHeight), m_iconSize, m_color);
    const qreal titleX = x + m_iconSize + 10;
    const qreal mid = top + headerHeight / 2;
    m_titleText.draw(painter, QPointF(titleX, mid - m_titleText.height() / 2), m_color);
    if (!m_pill.isEmpty()) {
        const QRectF pill(titleX + m_titleText.width + 8, mid - 10, m_pillText.width + 16, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(vud_palette::kPreviewPill);
        painter.drawRoundedRect(pill, 10, 10);
        m_pillText.draw(painter, QPointF(pill.left(), mid - m_pillText.height() / 2),
                        vud_palette::kInk, pill.width(), Qt::AlignHCenter);
    }
    // Right-aligned over the full inner width; the title was measured to leave this space free.
    m_timeText.draw(painter, QPointF(x, mid - m_timeText.height() / 2), vud_palette::kMuted, inner,
                    Qt::AlignRight);
    m_item.draw(painter, QPointF(x, m_tops.value(1)), vud_palette::kWhite);
    if (!m_details.isEmpty())
        m_details.draw(painter, QPointF(x, m_tops.value(2) + 4), vud_palette::kMuted);
    qreal y = m_tops.value(3);
    for (const auto &[label, value] : m_table) {
        label.draw(painter, QPointF(x, y), vud_palette::kMuted);
        value.draw(painter, QPointF(x + m_labelWidth + 12, y), vud_palette::kLight);
        // Advances by the same line height plus 2 as layout(), which fixed the card height with
        // it.
        y += value.lineHeight + 2;
    }
    if (!m_requester.isEmpty()) {
        y = m_tops.value(4);
        painter.fillRect(QRectF(x, y, inner, 1), vud_palette::kRule);
        y += 1 + m_gap;
        VudAvatar{m_requester, m_photo, m_avatar, m_avatar / 2, 1.5, m_color, true}.paint(
            painter, QPointF(x, y));
        const qreal side = x + m_avatar + 10;
        m_requesterLabelText.draw(painter, QPointF(side, y), vud_palette::kMuted);
        m_requesterText.draw(painter, QPointF(side, y + m_requesterLabelText.height()),
                             vud_palette::kWhite);
    }
    if (!m_recentLines.isEmpty()) {
        y = m_tops.value(5);
        painter.fillRect(QRectF(x, y, inner, 1), vud_palette::kRule);
        y += 1 + m_gap;
        m_recentTitleText.draw(painter, QPointF(x, y), vud_palette::kMuted);
        y += m_recentTitleText.height() + 4;
        for (const auto &[line, prefix] : m_recentLines) {
            // Measured again in the line's own font, which gives the same width that layout()
            // subtracted, so the text starts right after the time.
            const VudText time = VudText::make(prefix, line.font, inner, 1);
            time.draw(painter, QPointF(x, y), vud_palette::kMint);
            line.draw(painter, QPointF(x + time.width, y), vud_palette::kMuted);
            y += line.lineHeight;
        }
    }
    // Still under the card's clip, so the ends of the bar follow the round bottom corners.
    VudTimedBar{m_state->duration.count(), m_color, kBarHeight}.paint(painter, card, ms);
    painter.restore();
}

// During the entry the whole card is repainted, with 18 extra below and 2 on the other sides.
// After that only the thin bar changes until the duration has run out, and then nothing is asked
// for.
QList<QRectF> VudMaterialCard::motionRects(qint64 ms) const
{
    if (VudEnter{vud_material::kEnterMs}.running(ms))
        return {QRectF(QPointF(0, 0), m_size).adjusted(-2, -2, 2, 18)};
    if (VudTimedBar{m_state->duration.count(), m_color, vud_material::kBarHeight}.running(ms))
        return {barRect()};
    return {};
}
