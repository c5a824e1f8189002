// The process badge.
#include "core/json_read.h"
#include "kits/tv_overlays/overlay_cards.h"
#include "kits/tv_overlays/overlay_palette.h"
#include "ui/kit/tabular.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>

namespace vud_process {

// Screens up to and including this height get the smaller avatar (40 instead of 48) and padding (8
// instead of 12).
constexpr qreal kCompactHeight = 620;
// The badge takes this share of the screen width, held between the two limits below: 1280 gives
// 396.8, 1920 would give 595.2 and is held at 400.
constexpr qreal kWidthShare = 0.31;
constexpr qreal kMinWidth = 300;
constexpr qreal kMaxWidth = 400;
constexpr qreal kStrip = 5;
constexpr int kEnterMs = 350;
constexpr int kLeaveMs = 250;
constexpr qreal kPillPadX = 8;
constexpr qreal kPillGap = 6;

/// A pill: icon and label in white on `ground`.
void paintPill(QPainter &painter, const QRectF &box, const QColor &ground,
               std::optional<VaduIcon> icon, qreal iconSize, const VudText &label)
{
    // The label is not cut or clipped here, so a caller whose box may be narrower than its content
    // has to set a clip first. The painter's pen and brush stay changed afterwards.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(box, 6, 6);
    qreal x = box.left() + kPillPadX;
    if (icon) {
        icon->paint(painter, QRectF(x, box.top(), iconSize, box.height()), iconSize,
                    vud_palette::kWhite);
        x += iconSize + 5;
    }
    label.draw(painter, QPointF(x, box.center().y() - label.height() / 2), vud_palette::kWhite);
}

} // namespace vud_process

VudProcessBadge::VudProcessBadge(std::shared_ptr<const VudProcessBadgeState> state, QObject *parent)
    : VudCard(parent), m_state(std::move(state))
{
    // A badge created from a state that is already leaving counts its exit from card time 0, so it
    // fades out without playing the entrance.
    if (m_state->leaving)
        m_leftAt = 0;
}

// Takes over a newer, non-null state. Only the first leaving state stamps `m_leftAt`, so a
// repeated one does not restart the fade. Measured texts and sizes stay as the last `layout` left
// them.
void VudProcessBadge::setState(std::shared_ptr<const VudProcessBadgeState> state, qint64 ms)
{
    if (state->leaving && !m_leftAt)
        m_leftAt = ms;
    m_state = std::move(state);
}

// Accepts six hex digits with or without one leading "#", so "#1E90FF" and "1E90FF" give the same
// opaque colour. Everything else, such as an empty text or the short form "#abc", gives slate.
QColor VudProcessBadge::hex(const QString &text)
{
    QString digits = text;
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!six.match(digits).hasMatch())
        return vud_palette::kSlate;
    return QColor::fromRgb(digits.toUInt(nullptr, 16) | 0xFF000000u);
}

// Measures all that `paint` draws and fixes `m_size`, so it has to run before the first `paint`
// and again when the screen size changes.
void VudProcessBadge::layout(const QSizeF &screen)
{
    using namespace vud_process;
    m_screen = screen;
    const TvOverlayProcess &event = *m_state->event;
    const qreal w = screen.width();
    m_compact = screen.height() <= kCompactHeight;
    const QString &action = event.action;
    if (action == u"pause") {
        m_actionColor = vud_palette::kActionPause;
        m_actionIcon = VaduIcon{0xF04C};
    } else if (action == u"complete") {
        m_actionColor = vud_palette::kActionComplete;
        m_actionIcon = VaduIcon{0xF00C};
    } else {
        // Any action other than "pause" and "complete", an empty or unknown one included, gets the
        // start look.
        m_actionColor = vud_palette::kActionStart;
        m_actionIcon = VaduIcon{0xF04B};
    }
    m_processColor = hex(event.processColor);
    m_processIcon = Fa::byName(event.processIcon).value_or(VaduIcon{0xF013});
    const QString &preview = m_state->copy.preview;
    // Stays empty for a real event; `paint` and the width sums below take the empty text to mean
    // that there is no preview pill.
    m_pill = event.demo ? (preview.isEmpty() ? QStringLiteral("PREVIEW") : preview) : QString();
    m_base = vudVw(w, 11, 0.9, 14);
    m_avatar = m_compact ? 40 : 48;
    m_pad = m_compact ? 8 : 12;
    // The photo is requested once, at the first layout, so a relayout does not load it again. It
    // is decoded at twice the avatar's side, 96 or 80 pixels.
    if (!m_photo)
        m_photo = photo(m_state->photoUrl, {}, int(m_avatar * 2));

    const qreal width = std::clamp(w * kWidthShare, kMinWidth, kMaxWidth);
    // Width left for the text column after the strip, both paddings, the avatar and a 10 px gap:
    // on a 1920 × 1080 screen 400 − 5 − 24 − 48 − 10 = 313.
    const qreal inner = width - kStrip - 2 * m_pad - m_avatar - 10;
    const QFont timeFont = vudFont(vudVw(w, 11, 0.85, 14));
    const QString &time = event.time;
    // The time is drawn with tabular figures, so its width is measured the same way. The 2 px of
    // slack is only for the line breaking; the exact width is put back afterwards because `paint`
    // places by it.
    const qreal timeWidth = time.isEmpty() ? 0 : kTabularAdvance(QFontMetricsF(timeFont), time);
    m_time = VudText::make(time, timeFont, timeWidth + 2, 1);
    m_time.width = timeWidth;
    m_name = VudText::make(event.name, vudFont(vudVw(w, 14, 1.1, 18), 700),
                           std::max<qreal>(1, inner - timeWidth - 8), 1);
    const QFont pillFont = vudFont(m_base, 700);
    const qreal iconSize = m_base * 0.85;
    m_pillHeight = m_base * 1.9;
    // The action pill keeps its natural width; the process pill takes what is left.
    m_actionText = VudText::make(event.actionLabel, pillFont, inner, 1);
    m_actionPillWidth = kPillPadX * 2 + iconSize + 5 + m_actionText.width;
    m_pillText = VudText::make(m_pill, vudFont(m_base * 0.78, 700), inner / 3, 1);
    const qreal previewWidth = m_pill.isEmpty() ? 0 : m_pillText.width + 12 + kPillGap;
    // What the action and preview pills leave over. With 313 inside, a 14 px base and a 60 px
    // action label, the action pill takes 92.9, so 214.1 remains, of which the process label may
    // use 181.2.
    const qreal room = inner - m_actionPillWidth - kPillGap - previewWidth;
    const qreal labelRoom = std::max<qreal>(0, room - kPillPadX * 2 - iconSize - 5);
    m_processText = VudText::make(event.processLabel, pillFont, labelRoom, 1);
    // Never wider than the room left; with no room at all the width becomes 0 and `paint` skips
    // the pill.
    m_processPillWidth =
        std::max<qreal>(0, std::min(room, kPillPadX * 2 + iconSize + 5 + m_processText.width));
    const QFont osFont = vudFont(m_base, 700);
    const QString &os = event.os;
    const qreal osWidth = os.isEmpty() ? 0 : kTabularAdvance(QFontMetricsF(osFont), os);
    m_os = VudText::make(os, osFont, osWidth + 2, 1);
    m_os.width = osWidth;
    m_osTitle =
        VudText::make(event.osTitle, vudFont(m_base), std::max<qreal>(1, inner - osWidth - 6), 1);
    // Height of the three text rows with 4 px between them; the card is as tall as these or the
    // avatar, whichever is more.
    const qreal lines = std::max(m_name.lineHeight, m_time.lineHeight) + 4 + m_pillHeight + 4 +
                        std::max(m_os.lineHeight, m_osTitle.lineHeight);
    m_size = QSizeF(width, std::ceil(std::max(m_avatar, lines) + 2 * m_pad));
}

// Draws in card coordinates with the origin at the card's top left corner, using the measures from
// `layout`. `ms` is card time, the same clock that `m_leftAt` is stamped with.
void VudProcessBadge::paint(QPainter &painter, qint64 ms) const
{
    using namespace vud_process;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double leave = vudLeaveProgress(m_leftAt, ms, kLeaveMs);
    if (leave > 0) {
        // The exit fades while drifting right by 3 % of the width: halfway through, a 400 px card
        // is at half opacity and 6 px to the side.
        painter.setOpacity(painter.opacity() * (1 - leave));
        painter.translate(0.03 * m_size.width() * leave, 0);
    } else {
        VudEnter{kEnterMs}.apply(painter, m_size, ms);
    }
    if (painter.opacity() <= 0) {
        painter.restore();
        return;
    }
    const TvOverlayProcess &event = *m_state->event;
    const QRectF card(QPointF(0, 0), m_size);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.fillPath(shape, vud_palette::kBadgeCard);
    painter.setPen(QPen(vud_palette::kCardBorder, 1));
    painter.drawPath(shape);
    // Clipping starts only after the border is drawn, since it would otherwise lose its outer
    // half. The strip below needs the clip to follow the rounded left corners.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, kStrip, m_size.height()), m_processColor);
    const qreal x = kStrip + m_pad;
    VudAvatar{event.name, m_photo, m_avatar, 10, 1.5, m_processColor}.paint(painter,
                                                                            QPointF(x, m_pad));
    const qreal tx = x + m_avatar + 10;
    const qreal inner = m_size.width() - tx - m_pad;
    qreal y = m_pad;
    const qreal first = std::max(m_name.lineHeight, m_time.lineHeight);
    // Name and time share their baseline.
    const QFontMetricsF nameMetrics(m_name.font);
    const QFontMetricsF timeMetrics(m_time.font);
    // The name is centred in the row and its baseline taken from there; the time is then hung from
    // that baseline by its own ascent, so the two font sizes line up.
    const qreal baseline = y + (first - nameMetrics.height()) / 2 + nameMetrics.ascent();
    m_name.draw(painter,
                QPointF(tx, baseline - nameMetrics.ascent() -
                                (m_name.lineHeight - nameMetrics.height()) / 2),
                vud_palette::kWhite);
    painter.setFont(m_time.font);
    painter.setPen(vud_palette::kMuted);
    const QString &time = event.time;
    if (!time.isEmpty())
        kDrawTabular(painter,
                     QRectF(tx + m_name.width + 8, baseline - timeMetrics.ascent(), m_time.width,
                            timeMetrics.height()),
                     Qt::AlignLeft, time);
    y += first + 4;
    const qreal iconSize = m_base * 0.85;
    const QRectF actionPill(tx, y, m_actionPillWidth, m_pillHeight);
    paintPill(painter, actionPill, m_actionColor, m_actionIcon, iconSize, m_actionText);
    qreal px = actionPill.right() + kPillGap;
    if (m_processPillWidth > 0) {
        painter.save();
        const QRectF processPill(px, y, m_processPillWidth, m_pillHeight);
        // The process pill may be narrower than its icon and label, so its content is cut at its
        // edge. This clip replaces the card's rounded one until the restore below.
        painter.setClipRect(processPill);
        paintPill(painter, processPill, m_processColor, m_processIcon, iconSize, m_processText);
        painter.restore();
        px = processPill.right() + kPillGap;
    }
    if (!m_pill.isEmpty()) {
        // At 0.7 of the row's height and 0.15 down, the preview pill sits centred beside the
        // taller pills.
        const QRectF pill(px, y + m_pillHeight * 0.15, m_pillText.width + 12, m_pillHeight * 0.7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(vud_palette::kPreviewPill);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        m_pillText.draw(painter, QPointF(pill.left(), pill.center().y() - m_pillText.height() / 2),
                        vud_palette::kInk, pill.width(), Qt::AlignHCenter);
    }
    y += m_pillHeight + 4;
    painter.setFont(m_os.font);
    painter.setPen(vud_palette::kWhite);
    if (!m_os.text.isEmpty())
        kDrawTabular(painter, QRectF(tx, y, m_os.width, m_os.lineHeight), Qt::AlignLeft, m_os.text);
    // The 6 px gap appears only when there is an `os` text; without one the title starts at the
    // column's left edge.
    m_osTitle.draw(painter, QPointF(tx + m_os.width + (m_os.width > 0 ? 6 : 0), y),
                   vud_palette::kLight);
    Q_UNUSED(inner);
    painter.restore();
}

// The area that changes while the badge enters or leaves, empty at rest and once the exit is over.
QList<QRectF> VudProcessBadge::motionRects(qint64 ms) const
{
    // The margins cover the movement: 4 % on the right for the 3 % exit drift, and 18 px below for
    // the entrance, which starts 16 px lower.
    const QRectF whole = QRectF(QPointF(0, 0), m_size).adjusted(-2, -2, m_size.width() * 0.04, 18);
    if (m_leftAt && vudLeaveProgress(m_leftAt, ms, vud_process::kLeaveMs) < 1)
        return {whole};
    if (!m_leftAt && VudEnter{vud_process::kEnterMs}.running(ms))
        return {whole};
    return {};
}
