// The clock card: a calendar page and the time, over the whole screen.
#include "kits/tv_overlays/overlay_cards.h"
#include "kits/tv_overlays/overlay_palette.h"
#include "ui/kit/tabular.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vud_clock_card {

constexpr int kFadeMs = 450;
// The page takes the smaller of 36 percent of the screen width and 58 percent of its height. At
// 1920 by 1080 that is 626.4 rather than 691.2.
constexpr qreal kPageShare = 0.36;
constexpr qreal kPageMaxVh = 58;
constexpr qreal kGapShare = 0.05;

// Linear opacity of a fade that began at from. Without a duration the fade is over at once: 1 for
// a fade in, 0 for a fade out. With 450 ms, both give 0.5 after 225 ms.
double fade(qint64 from, qint64 ms, bool in)
{
    const int duration = vudMs(kFadeMs);
    const double p = duration <= 0 ? 1.0 : std::clamp(double(ms - from) / duration, 0.0, 1.0);
    return in ? p : 1.0 - p;
}

} // namespace vud_clock_card

// The leaving flag is read through m_state because the parameter has been moved from by then. This
// needs m_state to be declared before m_leavingAtStart, since members are initialised in order of
// declaration.
VudClockCard::VudClockCard(std::shared_ptr<const VudClockState> state, QObject *parent)
    : VudCard(parent), m_state(std::move(state)), m_leavingAtStart(m_state->leaving)
{
}

void VudClockCard::setState(std::shared_ptr<const VudClockState> state, qint64 ms)
{
    // Only the change from staying to leaving sets the time, and only once, so repeated leaving
    // states do not restart the fade out.
    if (state->leaving && !m_state->leaving && !m_leftAt)
        m_leftAt = ms;
    m_state = std::move(state);
}

// Colours both the day number and the weekday name, which therefore match.
QColor VudClockCard::weekdayColor() const
{
    if (m_state->weekday == 0)
        return vud_palette::kRed;
    if (m_state->weekday == 6)
        return vud_palette::kBlue;
    return vud_palette::kInk;
}

double VudClockCard::opacity(qint64 ms) const
{
    using namespace vud_clock_card;
    // A state that came already leaving never shows.
    if (m_leavingAtStart)
        return 0;
    const double in = fade(0, ms, true);
    if (!m_leftAt)
        return in;
    // The lower of the two fades wins, so a card told to leave while still fading in does not jump
    // to full opacity. Leaving at 200 of 450 ms, it goes on rising to about 0.72 at 325 ms and
    // falls from there.
    return std::min(in, fade(*m_leftAt, ms, false));
}

void VudClockCard::layout(const QSizeF &screen)
{
    using namespace vud_clock_card;
    m_screen = screen;
    m_size = screen;
    // One hundredth of the screen height, the unit for fonts and heights on this card, which makes
    // it look alike at any resolution.
    m_vh = screen.height() / 100;
    m_pageWidth = std::min(screen.width() * kPageShare, kPageMaxVh * m_vh);
    m_dayHeight = 30 * m_vh;
    m_timeHeight = 25 * m_vh;
    const qreal header = 4.6 * m_vh * 1.8;
    // Header 8.28, day 30, weekday 10.24 and a rest of 2 make 50.52 units, about 546 on a screen
    // 1080 high. paint() repeats these factors, so change them in both places.
    const qreal pageHeight = header + m_dayHeight + 6.4 * m_vh * 1.6 + 2 * m_vh;
    const QFontMetricsF timeMetrics(vudFont(m_timeHeight, 900));
    const QFontMetricsF dateMetrics(vudFont(5.4 * m_vh, 700));
    // The column is as wide as the wider of time and date. The time is measured with tabular
    // digits, as it is drawn.
    const qreal timeWidth = std::max(kTabularAdvance(timeMetrics, m_state->time),
                                     dateMetrics.horizontalAdvance(m_state->dateLabel));
    m_content = QSizeF(m_pageWidth + kGapShare * screen.width() + timeWidth,
                       std::max(pageHeight, m_timeHeight + 5.4 * m_vh * 1.3));
    // Only shrinks, and keeps 2 percent free at each edge. The lower bound of 1 prevents a
    // division by zero for an empty screen size.
    m_scale = std::min({1.0, screen.width() * 0.96 / std::max<qreal>(1, m_content.width()),
                        screen.height() * 0.96 / std::max<qreal>(1, m_content.height())});
}

void VudClockCard::paint(QPainter &painter, qint64 ms) const
{
    using namespace vud_clock_card;
    const double alpha = opacity(ms);
    if (alpha <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * alpha);
    QLinearGradient ground(0, 0, 0, m_size.height());
    ground.setColorAt(0, vud_palette::kClockGroundTop);
    ground.setColorAt(1, vud_palette::kClockGroundBottom);
    // Filled before the scaling below, so the background covers the whole screen even when the
    // content is shrunk.
    painter.fillRect(QRectF(QPointF(0, 0), m_size), ground);
    // These three steps put the centre of the content on the centre of the screen and scale around
    // it; in another order the content would be off centre.
    painter.translate(m_size.width() / 2, m_size.height() / 2);
    painter.scale(m_scale, m_scale);
    painter.translate(-m_content.width() / 2, -m_content.height() / 2);
    const qreal vh = m_vh;
    const qreal header = 4.6 * vh * 1.8;
    const qreal weekdayHeight = 6.4 * vh * 1.6;
    const qreal pageHeight = header + m_dayHeight + weekdayHeight + 2 * vh;
    const QRectF page(0, (m_content.height() - pageHeight) / 2, m_pageWidth, pageHeight);
    const qreal radius = 2.2 * vh;
    painter.setPen(Qt::NoPen);
    painter.setBrush(vud_palette::kClockShadow);
    painter.drawRoundedRect(page.translated(0, vh * 0.8), radius, radius);
    QPainterPath sheet;
    sheet.addRoundedRect(page, radius, radius);
    painter.fillPath(sheet, vud_palette::kWhite);
    // The clip rounds the top corners of the red header, and the restore drops it before the texts
    // are drawn.
    painter.save();
    painter.setClipPath(sheet);
    const QRectF headerBox(page.left(), page.top(), page.width(), header);
    painter.fillRect(headerBox, vud_palette::kRed);
    painter.restore();
    const VudText month =
        VudText::make(m_state->monthLabel, vudFont(4.6 * vh, 800), page.width() - 2 * vh, 1);
    month.draw(painter, QPointF(page.left() + vh, headerBox.center().y() - month.height() / 2),
               vud_palette::kWhite, page.width() - 2 * vh, Qt::AlignHCenter);
    const QColor dayColor = weekdayColor();
    const QFont dayFont = vudFont(m_dayHeight, 900);
    painter.setFont(dayFont);
    painter.setPen(dayColor);
    kDrawTabular(painter, QRectF(page.left(), headerBox.bottom(), page.width(), m_dayHeight),
                 Qt::AlignHCenter, QString::number(m_state->day));
    const VudText weekday =
        VudText::make(m_state->weekdayName, vudFont(6.4 * vh, 800), page.width() - 2 * vh, 1);
    weekday.draw(painter,
                 QPointF(page.left() + vh,
                         headerBox.bottom() + m_dayHeight + (weekdayHeight - weekday.height()) / 2),
                 dayColor, page.width() - 2 * vh, Qt::AlignHCenter);
    // Same offset as in layout(), so what remains to the right is exactly the measured width of
    // the time or date.
    const qreal columnX = m_pageWidth + kGapShare * m_screen.width();
    const qreal columnHeight = m_timeHeight + 5.4 * vh * 1.3;
    const qreal columnTop = (m_content.height() - columnHeight) / 2;
    painter.setFont(vudFont(m_timeHeight, 900));
    painter.setPen(vud_palette::kInk);
    kDrawTabular(painter, QRectF(columnX, columnTop, m_content.width() - columnX, m_timeHeight),
                 Qt::AlignLeft, m_state->time);
    const VudText date =
        VudText::make(m_state->dateLabel, vudFont(5.4 * vh, 700), m_content.width() - columnX, 1);
    date.draw(painter, QPointF(columnX, columnTop + m_timeHeight), vud_palette::kSlate);
    painter.restore();
}

// Asks for the full screen while either fade runs and for nothing afterwards. The times mirror
// opacity(); a duration of zero makes both tests false.
QList<QRectF> VudClockCard::motionRects(qint64 ms) const
{
    using namespace vud_clock_card;
    if (m_leavingAtStart)
        return {};
    const int duration = vudMs(kFadeMs);
    const bool fadingIn = ms < duration;
    const bool fadingOut = m_leftAt && ms < *m_leftAt + duration;
    if (fadingIn || fadingOut)
        return {QRectF(QPointF(0, 0), m_size)};
    return {};
}
