// The punch card, the punch badge and the corner note.
#include "core/json_read.h"
#include "kits/tv_overlays/overlay_cards.h"
#include "kits/tv_overlays/overlay_palette.h"
#include "ui/kit/tabular.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vud_punch {

// Heights up to and including 620 take the compact sizes, for the punch card and the badge alike;
// the corner note has no compact form.
constexpr qreal kCompactHeight = 620;
// The card takes 84% of the screen width up to this cap: 672 on a width of 800, while 1280 would
// give 1075.2 and is held at 860. The cap rules from a width of about 1024.
constexpr qreal kCardMaxWidth = 860;
constexpr qreal kCardWidthShare = 0.84;
constexpr qreal kCardRadius = 22;
// Durations in milliseconds. `paint` and `motionRects` both read them, so the area reported as
// moving lasts exactly as long as the motion; the badge and the corner note share one entry time.
constexpr int kCardEnterMs = 450;
constexpr int kBadgeEnterMs = 350;
constexpr int kLeaveMs = 250;
constexpr qreal kBadgeMaxWidth = 360;
constexpr qreal kCornerMaxWidth = 390;
constexpr qreal kBarHeight = 3;

// Only the exact word "out" is periwinkle; every other action, an unknown or empty one included,
// is mint.
QColor actionColor(const QString &action)
{
    return action == u"out" ? vud_palette::kPeriwinkle : vud_palette::kMint;
}

/// A small pill of `label` in `ground` with dark text, `px` high text.
void paintPill(QPainter &painter, const QRectF &box, const VudText &label, const QColor &ground,
               const QColor &ink)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    label.draw(painter, QPointF(box.left(), box.center().y() - label.height() / 2), ink,
               box.width(), Qt::AlignHCenter);
}

} // namespace vud_punch

// Returns null for an empty address, so callers must hold a card without a photo. Otherwise the
// card is the photo's parent and deletes it with itself, and the photo's arrival is passed on as
// the card's own `changed`.
VudPhoto *VudCard::photo(const QString &url, KMediaHeaders headers, int decodeWidth)
{
    if (url.isEmpty())
        return nullptr;
    auto *made = new VudPhoto(url, std::move(headers), decodeWidth, this);
    connect(made, &VudPhoto::arrived, this, &VudCard::changed);
    return made;
}

// ---- Punch card

VudPunchCard::VudPunchCard(std::shared_ptr<const VudPunchState> state, QObject *parent)
    : VudCard(parent), m_state(std::move(state))
{
}

// The order of the list is the order on screen. Going out gives thanks, overtime (only for the
// phrase "out_overtime") and report; any other action gives the one text the copy holds for it.
QStringList VudPunchCard::chipsOf(const TvOverlayPunch &event, const TvOverlayPunchCopy &copy)
{
    using namespace vud_punch;
    const QString &action = event.action;
    QStringList chips;
    if (action == u"out") {
        chips << copy.thanks;
        if (event.phrase == u"out_overtime")
            chips << copy.overtime;
        chips << copy.report;
    } else {
        chips << copy.actions.value(action);
    }
    // A text the copy lacks is an empty string here, and would otherwise be drawn as an empty box.
    chips.removeAll(QString());
    return chips;
}

// Walks down the card with `y`, measuring each block and keeping its top for `paint`, which
// measures nothing itself. It must therefore run before `paint`, and again when the screen
// changes. `m_state->event` has to be set, as it is read without a check. All positions are
// relative to the card's top left corner.
void VudPunchCard::layout(const QSizeF &screen)
{
    using namespace vud_punch;
    m_screen = screen;
    const TvOverlayPunch &event = *m_state->event;
    const TvOverlayPunchCopy &copy = m_state->copy;
    const qreal w = screen.width();
    m_compact = screen.height() <= kCompactHeight;
    const QString &action = event.action;
    m_color = vud_punch::actionColor(action);
    const QString actionText = copy.actions.value(action);
    // An action without a text in the copy shows its raw word, so the header is blank only when
    // the action itself is empty.
    m_header = actionText.isEmpty() ? action : actionText;
    m_time = event.time;
    m_location = event.location;
    m_name = event.name;
    m_chips = chipsOf(event, copy);
    m_footer = copy.footer;
    m_demoMark = event.demo ? copy.demo : QString();
    m_avatar = m_compact ? 72 : vudVw(w, 88, 10, 145);
    m_nameSize = vudVw(w, 25, 3.5, 52);
    m_phraseMax = m_compact ? 4 : 6;
    m_pad = m_compact ? 18 : 30;
    m_gap = m_compact ? 10 : 18;
    // Made once and kept over later layouts, so a new screen size does not load the picture again.
    // The decode width is twice the avatar of that first layout: 144 for the compact 72.
    if (!m_photo)
        m_photo = photo(m_state->photoUrl, {}, int(m_avatar * 2));

    const qreal width = std::min(w * kCardWidthShare, kCardMaxWidth);
    const qreal inner = width - 2 * m_pad;
    const qreal headerPx = vudVw(w, 13, 1.3, 20);
    // The time is measured first because it shares its line with the header, which gets only what
    // the time leaves, less a gap of 12.
    m_timeText = VudText::make(m_time, vudFont(headerPx, 600), inner, 1);
    m_headerText =
        VudText::make(m_header, vudFont(headerPx, 600), inner - m_timeText.width - 12, 1);
    qreal y = m_pad;
    y += std::max(m_headerText.lineHeight, m_timeText.lineHeight) + m_gap;
    m_personTop = y;
    const qreal side = inner - m_avatar - m_gap;
    m_locationText = VudText::make(m_location, vudFont(vudVw(w, 13, 1.2, 18)), side, 1);
    QFont nameFont = vudFont(m_nameSize, 700);
    // Set before the text is made, so that the name is measured with the same tightened spacing it
    // is drawn with: -1.4 at a size of 40.
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.035 * m_nameSize);
    m_nameText = VudText::make(m_name, nameFont, side, 2, 1.15);
    // The row is as tall as the avatar or the two texts beside it, whichever is taller, so a name
    // on two lines pushes the phrase down instead of running into it.
    y += std::max(m_avatar, m_locationText.height() + m_nameText.height()) + m_gap;
    m_phraseTop = y;
    const QString phrase = copy.phrases.value(event.phrase);
    m_phrase = VudText::make(phrase, vudFont(m_compact ? 18 : vudVw(w, 19, 2, 30)), inner,
                             m_phraseMax, 1.5);
    y += m_phrase.height();
    // `layout` can run more than once; without this the chips of the former pass would stay and be
    // drawn too.
    m_chipBoxes.clear();
    if (!m_chips.isEmpty()) {
        y += m_gap;
        // 1.1% of the screen width, held between 12 and 16: a width of 1280 gives 14.08, one of
        // 1920 gives 16.
        const QFont chipFont = vudFont(std::clamp(w * 0.011, 12.0, 16.0), 600);
        // `paint` repeats the two paddings as the plain numbers 12 and 6 when it places the
        // labels, so they must change together.
        const qreal chipPadX = 12, chipPadY = 6, chipGap = 8;
        qreal x = 0;
        qreal rowTop = y;
        qreal rowHeight = 0;
        for (const QString &chip : std::as_const(m_chips)) {
            const VudText label = VudText::make(chip, chipFont, inner - 2 * chipPadX, 1);
            const QSizeF box(label.width + 2 * chipPadX, label.height() + 2 * chipPadY);
            // Wraps a chip that would pass the right edge. With an inner width of 800 and boxes of
            // 300, the second starts at 308 and the third would end at 916, so it opens a new row.
            // The test on `x` keeps a row's first chip where it is, so no row is left empty.
            if (x > 0 && x + box.width() > inner) {
                x = 0;
                rowTop += rowHeight + chipGap;
                rowHeight = 0;
            }
            m_chipBoxes.append({QRectF(QPointF(m_pad + x, rowTop), box), label});
            x += box.width() + chipGap;
            rowHeight = std::max(rowHeight, box.height());
        }
        y = rowTop + rowHeight;
    }
    y += m_gap;
    m_footerTop = y;
    const QFont small = vudFont(m_compact ? 12 : 14);
    // The footer gets 60% of the width and the demo mark 30%, which leaves room for the gap of 10
    // and the icon of 22: at 800 the two end by 730 and the icon starts at 778.
    m_footerText = VudText::make(m_footer, small, inner * 0.6, 1);
    m_demoText = VudText::make(m_demoMark, vudFont(m_compact ? 12 : 14, 700), inner * 0.3, 1);
    // One pixel of rule, a gap, then a row at least as high as the icon of 22.
    y += 1 + m_gap + std::max<qreal>(m_footerText.lineHeight, 22);
    // The bar has its own strip below the padding, so it never covers the footer.
    y += m_pad + kBarHeight;
    m_size = QSizeF(width, std::ceil(y));
}

// The bottom strip that `layout` reserved; once the entry is over it is the only part of the card
// that still moves.
QRectF VudPunchCard::barRect() const
{
    return QRectF(0, m_size.height() - vud_punch::kBarHeight, m_size.width(),
                  vud_punch::kBarHeight);
}

void VudPunchCard::paint(QPainter &painter, qint64 ms) const
{
    using namespace vud_punch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The entry works on the painter itself, so it comes before the first drawing and is undone by
    // the `restore` at the end.
    VudEnter{kCardEnterMs}.apply(painter, m_size, ms);
    const QRectF card(QPointF(0, 0), m_size);
    QPainterPath shape;
    shape.addRoundedRect(card, kCardRadius, kCardRadius);
    painter.fillPath(shape, vud_palette::kDeepCard);
    // From here on everything is cut to the rounded shape; without it the square ends of the timed
    // bar would stick out at the bottom corners.
    painter.setClipPath(shape);
    const qreal inner = m_size.width() - 2 * m_pad;
    m_headerText.draw(painter, QPointF(m_pad, m_pad), m_color);
    // Same origin as the header, but set to the right over the whole inner width; the header was
    // limited in `layout` so that the two do not meet.
    m_timeText.draw(painter, QPointF(m_pad, m_pad), m_color, inner, Qt::AlignRight);
    VudAvatar{m_name, m_photo, m_avatar, m_avatar * 0.22, 2, m_color}.paint(
        painter, QPointF(m_pad, m_personTop));
    const qreal side = m_pad + m_avatar + m_gap;
    const qreal block = m_locationText.height() + m_nameText.height();
    // Centres the texts on a taller avatar: 72 against a block of 50 starts them 11 lower. A block
    // taller than the avatar starts at the row's top, never above it.
    const qreal top = m_personTop + std::max<qreal>(0, (m_avatar - block) / 2);
    m_locationText.draw(painter, QPointF(side, top), vud_palette::kMuted);
    m_nameText.draw(painter, QPointF(side, top + m_locationText.height()), vud_palette::kWhite);
    m_phrase.draw(painter, QPointF(m_pad, m_phraseTop), vud_palette::kNearWhite);
    for (const auto &[box, label] : m_chipBoxes) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(vud_palette::kFaintBox);
        painter.drawRoundedRect(box, 10, 10);
        label.draw(painter, QPointF(box.left() + 12, box.top() + 6), m_color);
    }
    painter.fillRect(QRectF(m_pad, m_footerTop, inner, 1), vud_palette::kRule);
    const qreal footY = m_footerTop + 1 + m_gap;
    m_footerText.draw(painter, QPointF(m_pad, footY), vud_palette::kMuted);
    m_demoText.draw(painter, QPointF(m_pad + m_footerText.width + 10, footY), vud_palette::kAmber);
    VaduIcon{0xF058}.paint(painter, QRectF(m_pad + inner - 22, footY, 22, 22), 22, m_color);
    VudTimedBar{m_state->duration.count(), m_color, kBarHeight}.paint(painter, card, ms);
    painter.restore();
}

// The entry is asked first, as its area holds the bar too: the whole card with a small margin,
// wider below. Afterwards only the bar's strip is named, and nothing once its time has run out.
QList<QRectF> VudPunchCard::motionRects(qint64 ms) const
{
    if (VudEnter{vud_punch::kCardEnterMs}.running(ms))
        return {QRectF(QPointF(0, 0), m_size).adjusted(-2, -2, 2, 18)};
    if (VudTimedBar{m_state->duration.count(), m_color, vud_punch::kBarHeight}.running(ms))
        return {barRect()};
    return {};
}

// ---- Punch badge

VudPunchBadge::VudPunchBadge(std::shared_ptr<const VudPunchBadgeState> state, QObject *parent)
    : VudCard(parent), m_state(std::move(state))
{
    // A badge built from a state that is already leaving counts its leave from 0, since `setState`
    // may never be called for it.
    if (m_state->leaving)
        m_leftAt = 0;
}

// Only the first leaving state sets the start of the leave; further ones keep it, so the fade does
// not begin again. The measured texts and the size stay as they are until the next `layout`.
void VudPunchBadge::setState(std::shared_ptr<const VudPunchBadgeState> state, qint64 ms)
{
    // Has to read `state` before it is moved from below.
    if (state->leaving && !m_leftAt)
        m_leftAt = ms;
    m_state = std::move(state);
}

void VudPunchBadge::layout(const QSizeF &screen)
{
    using namespace vud_punch;
    m_screen = screen;
    const TvOverlayPunch &event = *m_state->event;
    const qreal w = screen.width();
    m_compact = screen.height() <= kCompactHeight;
    m_color = vud_punch::actionColor(event.action);
    m_avatar = m_compact ? 36 : 44;
    m_pad = m_compact ? 8 : 10;
    if (!m_photo)
        m_photo = photo(m_state->photoUrl, {}, int(m_avatar * 2));
    // 40% of the screen width, at most 360, which is reached at 900.
    const qreal maxWidth = std::min(w * 0.4, kBadgeMaxWidth);
    const qreal strip = 4;
    // What is left beside the strip, the paddings, the avatar and its gap of 10: 360 - 4 - 20 - 44
    // - 10 = 282 in the normal size.
    const qreal textMax = maxWidth - strip - 2 * m_pad - m_avatar - 10;
    const qreal small = vudVw(w, 12, 0.95, 15);
    m_name = VudText::make(event.name, vudFont(vudVw(w, 14, 1.15, 18), 700), textMax, 1);
    m_pill = event.demo
                 ? (m_state->copy.demo.isEmpty() ? QStringLiteral("PREVIEW") : m_state->copy.demo)
                 : QString();
    m_pillText = VudText::make(m_pill, vudFont(small * 0.8, 700), textMax / 3, 1);
    const QFontMetricsF smallMetrics(vudFont(small, 600));
    const QString &time = event.time;
    // `paint` draws the time with `kDrawTabular`, so its width comes from `kTabularAdvance` and
    // replaces the one `VudText` measured. The extra 8 is the gap before the pill; an empty time
    // takes no room at all.
    const qreal timeWidth = time.isEmpty() ? 0 : kTabularAdvance(smallMetrics, time) + 8;
    m_time = VudText::make(time, vudFont(small, 600), timeWidth + 1, 1);
    m_time.width = timeWidth;
    const qreal pillWidth = m_pill.isEmpty() ? 0 : m_pillText.width + 14;
    // The action gets what time and pill leave over: 282 - 48 - 60 = 174. The lower bound keeps a
    // negative width from reaching `VudText` on a narrow screen.
    m_action = VudText::make(m_state->copy.actions.value(event.action), vudFont(small, 600),
                             std::max<qreal>(0, textMax - timeWidth - pillWidth), 1);
    const qreal second = m_action.width + timeWidth + pillWidth;
    const qreal content = std::max(m_name.width, second);
    const qreal height = std::max(m_avatar, m_name.height() + m_action.lineHeight) + 2 * m_pad;
    m_size = QSizeF(std::min(maxWidth, strip + 2 * m_pad + m_avatar + 10 + content + 1),
                    std::ceil(height));
}

void VudPunchBadge::paint(QPainter &painter, qint64 ms) const
{
    using namespace vud_punch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaving takes the place of the entry as soon as its progress is above 0. Halfway through,
    // the badge has half its opacity and sits 2% of its width to the left.
    const double leave = vudLeaveProgress(m_leftAt, ms, kLeaveMs);
    if (leave > 0) {
        painter.setOpacity(painter.opacity() * (1 - leave));
        painter.translate(-0.04 * m_size.width() * leave, 0);
    } else {
        VudEnter{kBadgeEnterMs}.apply(painter, m_size, ms);
    }
    // Nothing would be visible, so the drawing is skipped; the `restore` is still needed to match
    // the `save` above.
    if (painter.opacity() <= 0) {
        painter.restore();
        return;
    }
    const QRectF card(QPointF(0, 0), m_size);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    painter.fillPath(shape, vud_palette::kBadgeCard);
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, 4, m_size.height()), m_color);
    const qreal x = 4 + m_pad;
    VudAvatar{m_state->event->name, m_photo, m_avatar, 10, 1.5, m_color}.paint(
        painter, QPointF(x, (m_size.height() - m_avatar) / 2));
    const qreal tx = x + m_avatar + 10;
    const qreal top = (m_size.height() - m_name.height() - m_action.lineHeight) / 2;
    m_name.draw(painter, QPointF(tx, top), vud_palette::kWhite);
    const qreal y2 = top + m_name.height();
    m_action.draw(painter, QPointF(tx, y2), m_color);
    qreal after = tx + m_action.width + (m_action.isEmpty() ? 0 : 8);
    // `kDrawTabular` is given neither font nor colour, so both must be set on the painter first.
    painter.setFont(m_time.font);
    painter.setPen(vud_palette::kMuted);
    kDrawTabular(painter, QRectF(after, y2, m_time.width, m_action.lineHeight), Qt::AlignLeft,
                 m_state->event->time);
    after += m_time.width;
    if (!m_pill.isEmpty())
        paintPill(painter,
                  QRectF(after, y2 + 1, m_pillText.width + 14,
                         std::max<qreal>(m_action.lineHeight - 2, m_pillText.height())),
                  m_pillText, vud_palette::kPreviewPill, vud_palette::kInk);
    painter.restore();
}

// The leave shifts the badge left by up to 4% of its width, so the area reaches 5% out on that
// side. A badge that is leaving no longer reports its entry, and one that has left reports
// nothing.
QList<QRectF> VudPunchBadge::motionRects(qint64 ms) const
{
    const QRectF whole = QRectF(QPointF(0, 0), m_size).adjusted(-m_size.width() * 0.05, -2, 2, 18);
    if (m_leftAt && vudLeaveProgress(m_leftAt, ms, vud_punch::kLeaveMs) < 1)
        return {whole};
    if (!m_leftAt && VudEnter{vud_punch::kBadgeEnterMs}.running(ms))
        return {whole};
    return {};
}

// ---- Corner note

VudPunchCorner::VudPunchCorner(QString name, QString message, QObject *parent)
    : VudCard(parent), m_nameSource(std::move(name)), m_messageSource(std::move(message))
{
}

// The 3 is the coloured strip and 14 the padding on each side, so the widest note leaves 390 - 31
// = 359 for its texts. Shorter texts shrink the note to their width.
void VudPunchCorner::layout(const QSizeF &screen)
{
    m_screen = screen;
    const qreal maxWidth = std::min(screen.width() * 0.7, vud_punch::kCornerMaxWidth);
    const qreal inner = maxWidth - 3 - 2 * 14;
    m_name = VudText::make(m_nameSource, vudFont(vud_type::kPunchCornerNamePx), inner, 1);
    m_message =
        VudText::make(m_messageSource, vudFont(vud_type::kPunchCornerMessagePx, 700), inner, 2);
    const qreal content = std::max(m_name.width, m_message.width);
    m_size = QSizeF(std::min(maxWidth, 3 + 2 * 14 + content + 1),
                    std::ceil(m_name.height() + m_message.height() + 2 * 10));
}

void VudPunchCorner::paint(QPainter &painter, qint64 ms) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    VudEnter{vud_punch::kBadgeEnterMs}.apply(painter, m_size, ms);
    const QRectF card(QPointF(0, 0), m_size);
    QPainterPath shape;
    shape.addRoundedRect(card, 10, 10);
    painter.fillPath(shape, vud_palette::kBadgeCard);
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, 3, m_size.height()), vud_palette::kMint);
    // 17 is the strip of 3 plus the padding of 14 used in `layout`; the 10 is its upper padding.
    m_name.draw(painter, QPointF(17, 10), vud_palette::kMuted);
    m_message.draw(painter, QPointF(17, 10 + m_name.height()), vud_palette::kWhite);
    painter.restore();
}

// The note has no timed bar and no leave of its own, so it is still once the entry is over.
QList<QRectF> VudPunchCorner::motionRects(qint64 ms) const
{
    if (VudEnter{vud_punch::kBadgeEnterMs}.running(ms))
        return {QRectF(QPointF(0, 0), m_size).adjusted(-2, -2, 2, 18)};
    return {};
}
