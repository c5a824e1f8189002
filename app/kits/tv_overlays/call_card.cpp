// The help-call card.
#include "kits/tv_overlays/overlay_cards.h"
#include "kits/tv_overlays/overlay_palette.h"
#include "ui/kit/tabular.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vud_call {

// One small side is enough for the compact layout, and the limits themselves count as small: 1920
// by 860 is compact, 1920 by 861 is not.
constexpr qreal kCompactWidth = 1366;
constexpr qreal kCompactHeight = 860;
constexpr qreal kSideMargin = 28;
constexpr qreal kMaxWidth = 900;
// Floor for the height limit in maxHeight(), not for the card, whose content may be shorter.
constexpr qreal kMinHeight = 200;
constexpr qreal kRadius = 22;
constexpr qreal kPhotoMax = 340;
constexpr qreal kColumnGap = 24;
constexpr qreal kRequesterAvatar = 32;
constexpr qreal kProgressHeight = 7;
constexpr int kEnterMs = 300;
constexpr int kLeaveMs = 220;
constexpr qint64 kBellCycle = 1800;
constexpr qint64 kFlashCycle = 1100;
// Bell and flash times are rounded down to this step in milliseconds, so their picture changes at
// most ten times a second however often the card is painted.
constexpr qint64 kTick = 100;

QFont labelFont()
{
    QFont font = vudFont(vud_type::kCallLabelPx, 800);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

VudText label(const QString &text, qreal width)
{
    // Upper-cased before measuring, because capitals are wider and the width has to be that of the
    // drawn text.
    return VudText::make(text.toUpper(), labelFont(), width, 1);
}

// Share of an animation done after ms, shaped by the curve. A duration of zero or less counts as
// finished, which also avoids dividing by zero, and times outside the duration are clamped. With a
// duration of 300, ms 150 is half way, and OutCubic turns that into 0.875.
double eased(qint64 ms, int baseMs, QEasingCurve::Type type)
{
    const int duration = vudMs(baseMs);
    if (duration <= 0)
        return 1;
    return QEasingCurve(type).valueForProgress(std::clamp(double(ms) / duration, 0.0, 1.0));
}

} // namespace vud_call

VudCallCard::VudCallCard(std::shared_ptr<const VudCallState> state, QObject *parent)
    : VudCard(parent), m_state(std::move(state))
{
    // A card built from a leaving state starts its exit at time 0 of its own clock, so entry and
    // exit run together in paint().
    if (m_state->leaving)
        m_leftAt = 0;
}

// Swaps the state without measuring anything: texts and sizes stay as the last layout() made them,
// while the progress bar and the avatar names are read from the new state at the next paint.
void VudCallCard::setState(std::shared_ptr<const VudCallState> state, qint64 ms)
{
    // Only the first leaving state sets the exit time. Later ones would otherwise restart the
    // exit, and a state that is no longer leaving does not clear it here.
    if (state->leaving && !m_leftAt)
        m_leftAt = ms;
    m_state = std::move(state);
}

QString VudCallCard::t(const char *key) const
{
    return kjson::str(kjson::at(m_state->copy, key));
}

QString VudCallCard::e(const char *key) const
{
    // The event pointer is dereferenced unchecked, so a state must carry an event before layout()
    // or paint() runs.
    return kjson::str(kjson::at(*m_state->event, key));
}

QString VudCallCard::timeOf(const QString &createdAt)
{
    // Sixteen characters are the least that hold a ten-character date, a space and HH:MM; the time
    // then starts at index 11. "YYYY-MM-DD 14:30:05" gives "14:30". Text without a space keeps its
    // last five characters, and shorter text is shown as it is.
    if (createdAt.contains(u' ') && createdAt.size() >= 16)
        return createdAt.mid(11, 5);
    if (createdAt.size() >= 5)
        return createdAt.right(5);
    return createdAt;
}

QColor VudCallCard::hex(const QString &text)
{
    QString digits = text;
    digits.remove(u'#');
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // Anything but exactly six hex digits, such as an empty text, a colour name or the three-digit
    // short form, falls back to red.
    if (!six.match(digits).hasMatch())
        return vud_palette::kRed;
    // The digits are read as one number with red in the highest byte, so "#FF8000" becomes red
    // 255, green 128, blue 0.
    return QColor::fromRgb(digits.toUInt(nullptr, 16) | 0xFF000000u);
}

double VudCallCard::bellAngleAt(qint64 elapsedMs)
{
    // Pairs of cycle share and angle in degrees, in rising order of share. The bell rests for the
    // first 70 percent, 1260 of 1800 ms, and swings ever less in the remaining 540 ms.
    static constexpr std::pair<double, double> kFrames[] = {{0.70, 0},  {0.76, -12}, {0.82, 12},
                                                            {0.88, -7}, {0.94, 7},   {1.00, 0}};
    const double f = double(elapsedMs % vud_call::kBellCycle) / vud_call::kBellCycle;
    if (f <= 0.70)
        return 0;
    for (size_t i = 1; i < std::size(kFrames); ++i) {
        const auto [f1, a1] = kFrames[i];
        // The first keyframe at or after f ends the segment, and the one before it starts it. At
        // 1314 ms f is 0.73, half way between 0.70 and 0.76, so the angle is half of -12, that is
        // -6 degrees.
        if (f <= f1) {
            const auto [f0, a0] = kFrames[i - 1];
            return a0 + (a1 - a0) * (f - f0) / (f1 - f0);
        }
    }
    return 0;
}

double VudCallCard::bellAngle(qint64 ms) const
{
    if (!vudMotion())
        return 0;
    // Integer division drops the part below a tick: 1349 ms is drawn as 1300 ms.
    return bellAngleAt(ms / vud_call::kTick * vud_call::kTick);
}

double VudCallCard::flashOpacity(qint64 ms) const
{
    // m_urgent comes from layout(), so a new message key affects the flash only after the next
    // layout.
    if (!m_urgent || !vudMotion())
        return 0;
    const qint64 e = ms / vud_call::kTick * vud_call::kTick;
    // Half a sine wave per cycle, so the value starts at 0, stays non-negative and peaks near 0.18
    // at 550 ms. Being this faint, it tints the band without hiding its text.
    return 0.18 * std::sin(M_PI * double(e % vud_call::kFlashCycle) / vud_call::kFlashCycle);
}

qreal VudCallCard::maxHeight() const
{
    const qreal h = m_screen.height();
    // Leaves 6 percent of the screen height and 14 more free. A height of 1080 gives 1015.2 - 14 =
    // 1001.2; very low screens still get 200.
    return std::max(vud_call::kMinHeight, h - 0.06 * h - 14);
}

QRectF VudCallCard::bandRect() const
{
    // The band is laid out unscaled, but callers work with the card as shown, hence the factor
    // m_scale.
    return QRectF(0, 0, m_width * m_scale, m_band * m_scale);
}

// Measures everything paintContent() draws and must run before the first paint. It works from top
// to bottom with y as the running edge, in unscaled units; only at the end is the whole card
// shrunk to fit. Spacing numbers used here reappear in paintContent(), so change both together.
void VudCallCard::layout(const QSizeF &screen)
{
    using namespace vud_call;
    m_screen = screen;
    const qreal w = screen.width();
    m_compact = w <= kCompactWidth || screen.height() <= kCompactHeight;
    m_test = e("target_type") == u"broadcast_test";
    const bool department = e("target_type") == u"department";
    m_urgent = VudTone::urgent(e("message_key"));
    m_tone = &VudTone::of(e("message_key"));
    // The event's own icon wins; a name that VudTone::fa() cannot resolve leaves the icon of the
    // tone.
    m_messageIcon = VudTone::fa(e("message_icon")).value_or(m_tone->icon);
    m_place = hex(e("source_color"));
    // An event without a colour gets a dark code tag, although m_place itself has then fallen back
    // to red.
    m_codeTag = e("source_color").isEmpty() ? vud_palette::kInk : m_place;
    const QString testTitle = t("test_title");
    m_title = m_test && !testTitle.isEmpty() ? testTitle : t("alert_title");
    // The test badge takes precedence over the queue count, so a test call hides how many others
    // wait. With two queued calls the badge is "+2 " followed by the copy text; with none it is
    // cleared, since layout() may run again on the same card.
    if (m_test) {
        m_badge = t("test_badge").isEmpty() ? QStringLiteral("TEST") : t("test_badge");
    } else if (m_state->queued >= 1) {
        m_badge = u'+' + QString::number(m_state->queued) + u' ' + t("queued");
    } else {
        m_badge.clear();
    }
    m_time = timeOf(e("created_at"));
    // Reset first, so that an icon from an earlier layout does not survive a changed event. A
    // photo address leaves it empty, and the avatar is drawn instead.
    m_targetIcon.reset();
    if (e("target_photo_url").isEmpty()) {
        if (m_test)
            m_targetIcon = VaduIcon{0xF26C};
        else if (department)
            m_targetIcon = VaduIcon{0xF0C0};
    }
    m_department = e("target_department");
    if (m_department.isEmpty() && department)
        m_department = t("departments");

    m_band = m_compact ? 56 : 64;
    m_targetAvatar = m_compact ? 52 : 64;
    m_pad = m_compact ? 16 : 22;
    // Photos are requested once and kept, so repeated layouts do not ask again; a request that
    // gave nothing is tried at the next layout. The size asked for is twice the avatar, 128 for an
    // avatar of 64.
    if (!m_targetPhoto)
        m_targetPhoto = photo(e("target_photo_url"), m_state->headers, int(m_targetAvatar * 2));
    if (!m_placePhoto)
        m_placePhoto = photo(e("source_photo_url"), m_state->headers, 480);
    if (!m_requesterPhoto)
        m_requesterPhoto = photo(e("requester_photo_url"), m_state->headers, 96);

    // The margin is the total for both sides. A screen 1920 wide gives the full 900, and with a
    // padding of 22 the inner width is 856; a screen 800 wide gives 772.
    m_width = std::min(w - kSideMargin, kMaxWidth);
    const qreal inner = m_width - 2 * m_pad;
    // Band.
    QFont titleFont = vudFont(m_compact ? 20 : 24, 800);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    // Time and badge are measured before the title, each held to a quarter of the inner width,
    // because the title gets only what they leave over.
    m_timeTextBlock = VudText::make(m_time, vudFont(m_compact ? 18 : 20, 700), inner / 4, 1);
    m_badgeText = VudText::make(m_badge, vudFont(vud_type::kCallBadgePx, 800), inner / 4, 1);
    const qreal bell = m_compact ? 26 : 30;
    // Next to its text the badge reserves 30 and the time 40, which includes the clock icon that
    // starts 28 left of the digits. Without either, the regular title gets 856 - 30 - 14 = 812.
    m_titleText =
        VudText::make(m_title, titleFont,
                      inner - bell - 14 - (m_badge.isEmpty() ? 0 : m_badgeText.width + 30) -
                          (m_time.isEmpty() ? 0 : m_timeTextBlock.width + 40),
                      1);
    // Target row.
    qreal y = m_band;
    m_targetTop = y;
    const qreal rowPad = m_compact ? 12 : 18;
    const qreal side = inner - m_targetAvatar - 16;
    const QString to = t("to").isEmpty() ? t("called_to") : t("to");
    m_toLabel = label(to, side);
    m_targetName =
        VudText::make(e("target_name"), vudFont(vudVw(w, 22, 2.4, 30), 800), side, 2, 1.15);
    m_departmentText =
        VudText::make(m_department, vudFont(vud_type::kCallDepartmentPx, 600), side, 1);
    const qreal targetText = m_toLabel.height() + m_targetName.height() + m_departmentText.height();
    // The taller of avatar and text decides. Three lines adding up to 50 beside an avatar of 64
    // give 64 + 36 = 100.
    m_targetHeight = std::max(m_targetAvatar, targetText) + 2 * rowPad;
    // The extra unit holds the rule that paintContent() draws directly under this row.
    y += m_targetHeight + 1;
    // Body.
    m_bodyTop = y + rowPad;
    // Just under half of the inner width, capped: 856 / 2 - 12 = 416 becomes 340, and the 4:3 box
    // is then 255 high.
    const qreal photoWidth = std::min(inner / 2 - 12, kPhotoMax);
    m_photoBox = QRectF(m_pad, m_bodyTop, photoWidth, photoWidth * 3 / 4);
    m_columnLeft = m_pad + photoWidth + kColumnGap;
    // At least 1, so that a very narrow screen does not pass a zero or negative width to the text
    // layout. At full size it is 856 - 340 - 24 = 492.
    m_columnWidth = std::max<qreal>(1, inner - photoWidth - kColumnGap);
    m_locationLabel = label(t("location"), m_columnWidth - 22);
    const QString placeName = e("source_name").isEmpty() ? e("source_label") : e("source_name");
    m_placeName =
        VudText::make(placeName, vudFont(vud_type::kCallPlaceNamePx, 900), m_columnWidth, 3, 1.15);
    m_placeLine =
        VudText::make(e("source_place"), vudFont(vud_type::kCallPlaceLinePx), m_columnWidth, 2);
    const QString reason = t("reason_label").isEmpty() ? t("note") : t("reason_label");
    m_reasonLabel = label(e("message").isEmpty() ? QString() : reason, m_columnWidth);
    // Takes off 14 of padding on both sides, the icon of 20 and its gap of 10, so a column of 492
    // leaves 434 for the words.
    m_message = VudText::make(e("message"), vudFont(vud_type::kCallMessagePx, 700),
                              m_columnWidth - 2 * 14 - 20 - 10, 3);
    // The icon is 20 high, so even a smaller line of text gets a box of 20 + 24 = 44. No message
    // means no box and no height.
    m_messageBoxHeight = m_message.isEmpty() ? 0 : std::max<qreal>(20, m_message.height()) + 2 * 12;
    // Adds up the same steps by which paintContent() moves cy. If the two drift apart, a long
    // column runs into the requester row or leaves a hole above it.
    qreal column = m_locationLabel.lineHeight + 6 + m_placeName.height();
    if (!m_placeLine.isEmpty())
        column += 4 + m_placeLine.height();
    if (!m_message.isEmpty())
        column += 12 + m_reasonLabel.height() + 6 + m_messageBoxHeight;
    m_codeText =
        VudText::make(e("source_code"), vudFont(vud_type::kCallCodePx, 800), photoWidth - 24, 1);
    // Photo and column stand side by side, so the taller one sets the height.
    m_bodyHeight = std::max(m_photoBox.height(), column);
    y = m_bodyTop + m_bodyHeight + rowPad;
    // Requester row.
    m_requesterTop = y;
    m_requestedBy = label(t("requested_by"), inner);
    m_requesterName =
        VudText::make(e("requester_name"), vudFont(vud_type::kCallRequesterNamePx, 700),
                      inner - kRequesterAvatar - 12, 1);
    m_requesterDept =
        VudText::make(e("requester_department"), vudFont(vud_type::kCallRequesterDepartmentPx),
                      inner - kRequesterAvatar - 12, 1);
    m_requesterHeight =
        rowPad + m_requestedBy.height() + 6 +
        std::max(kRequesterAvatar, m_requesterName.height() + m_requesterDept.height()) + rowPad;
    y += m_requesterHeight;
    // Foot.
    m_footTop = y;
    m_caption = VudText::make(m_state->caption, vudFont(vud_type::kCallCaptionPx, 700), inner, 1);
    y += m_caption.height() + 6 + kProgressHeight + m_pad;
    m_contentHeight = std::ceil(y);
    const qreal limit = maxHeight();
    // Shrinks only, never enlarges. Content 1100 high under a limit of 1001.2 is drawn at about
    // 0.91, and the width shrinks with it to keep the proportions.
    m_scale = m_contentHeight > limit ? limit / m_contentHeight : 1.0;
    m_size = QSizeF(m_width * m_scale, m_contentHeight * m_scale);
}

void VudCallCard::paint(QPainter &painter, qint64 ms) const
{
    using namespace vud_call;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // i runs from 0 to 1 while the card enters, o from 0 to 1 while it leaves. At rest they are 1
    // and 0, and the block below is skipped.
    const double i = eased(ms, kEnterMs, QEasingCurve::OutCubic);
    const double o = m_leftAt ? eased(ms - *m_leftAt, kLeaveMs, QEasingCurve::InOutCubic) : 0.0;
    if (i < 1 || o > 0) {
        // Multiplies the opacity the painter came with, so a fade set by the caller is kept.
        painter.setOpacity(painter.opacity() * std::clamp((1 - o) * i, 0.0, 1.0));
        // The card drops in from 12 above its place and leaves by rising 14.
        painter.translate(0, -12 * (1 - i) - 14 * o);
        const double s = 0.98 + 0.02 * i - 0.03 * o;
        // Moves the origin to the middle of the top edge, so the card grows and shrinks around
        // that point instead of its left corner.
        painter.translate(m_size.width() / 2, 0);
        painter.scale(s, s);
        painter.translate(-m_size.width() / 2, 0);
    }
    if (painter.opacity() > 0) {
        // Applied after the animation offsets, which therefore keep their distance whatever the
        // fit scale is.
        painter.scale(m_scale, m_scale);
        paintContent(painter, ms);
    }
    painter.restore();
}

void VudCallCard::paintContent(QPainter &painter, qint64 ms) const
{
    using namespace vud_call;
    const QRectF card(0, 0, m_width, m_contentHeight);
    const qreal inner = m_width - 2 * m_pad;
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(shape, vud_palette::kWhite);
    // Band and row fills are plain rectangles, and this clip gives them the card's round corners.
    // The restore in paint() lifts it again.
    painter.setClipPath(shape);
    // Band.
    const QRectF band(0, 0, m_width, m_band);
    QLinearGradient red(band.topLeft(), band.bottomRight());
    red.setColorAt(0, vud_palette::kBandTop);
    red.setColorAt(1, vud_palette::kBandBottom);
    painter.fillRect(band, red);
    const qreal bell = m_compact ? 26 : 30;
    painter.save();
    const QRectF bellBox(m_pad, (m_band - bell) / 2, bell, bell);
    // Turns the bell around its own centre; the surrounding save and restore keep the title from
    // tilting with it.
    painter.translate(bellBox.center());
    painter.rotate(bellAngle(ms));
    painter.translate(-bellBox.center());
    VaduIcon{0xF0F3}.paint(painter, bellBox, bell, vud_palette::kWhite);
    painter.restore();
    qreal x = m_pad + bell + 14;
    m_titleText.draw(painter, QPointF(x, (m_band - m_titleText.height()) / 2), vud_palette::kWhite);
    x += m_titleText.width + 14;
    if (!m_badge.isEmpty()) {
        const QRectF pill(x, (m_band - 28) / 2, m_badgeText.width + 24, 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(vud_palette::kWhite);
        painter.drawRoundedRect(pill, 14, 14);
        m_badgeText.draw(painter,
                         QPointF(pill.left(), pill.center().y() - m_badgeText.height() / 2),
                         vud_palette::kRed, pill.width(), Qt::AlignHCenter);
    }
    if (!m_time.isEmpty()) {
        // Measured the tabular way, like the drawing below, so that the digits end exactly at the
        // right padding.
        const qreal timeWidth = kTabularAdvance(QFontMetricsF(m_timeTextBlock.font), m_time);
        const qreal right = m_width - m_pad;
        painter.setFont(m_timeTextBlock.font);
        painter.setPen(vud_palette::kWhite);
        kDrawTabular(painter, QRectF(right - timeWidth, 0, timeWidth, m_band), Qt::AlignLeft,
                     m_time);
        VaduIcon{0xF017}.paint(painter, QRectF(right - timeWidth - 28, (m_band - 20) / 2, 20, 20),
                               20, vud_palette::kWhite);
    }
    // Drawn after the band's contents, so the flash lightens the title, badge and time along with
    // the red.
    if (const double flash = flashOpacity(ms); flash > 0) {
        QColor white = vud_palette::kWhite;
        white.setAlphaF(flash);
        painter.fillRect(band, white);
    }
    // Target row.
    const QRectF target(0, m_targetTop, m_width, m_targetHeight);
    QLinearGradient light(target.topLeft(), target.bottomLeft());
    light.setColorAt(0, vud_palette::kTargetTop);
    light.setColorAt(1, vud_palette::kTargetBottom);
    painter.fillRect(target, light);
    painter.fillRect(QRectF(0, target.bottom(), m_width, 1), vud_palette::kPinkRule);
    const QPointF avatarAt(m_pad, target.center().y() - m_targetAvatar / 2);
    const QRectF avatarBox(avatarAt, QSizeF(m_targetAvatar, m_targetAvatar));
    // The icon also gives way to a photo kept from an earlier layout, but only once its image has
    // loaded.
    if (m_targetIcon && !(m_targetPhoto && !m_targetPhoto->image().isNull())) {
        painter.setPen(QPen(vud_palette::kRed, 2));
        painter.setBrush(vud_palette::kCallAvatarFill);
        painter.drawEllipse(avatarBox.adjusted(1, 1, -1, -1));
        m_targetIcon->paint(painter, avatarBox, m_targetAvatar * 0.45, vud_palette::kRed);
    } else {
        VudAvatar{e("target_name"), m_targetPhoto, m_targetAvatar, 0, 2, vud_palette::kRed, true}
            .paint(painter, avatarAt);
    }
    const qreal tx = m_pad + m_targetAvatar + 16;
    const qreal textHeight = m_toLabel.height() + m_targetName.height() + m_departmentText.height();
    qreal ty = target.center().y() - textHeight / 2;
    m_toLabel.draw(painter, QPointF(tx, ty), vud_palette::kGrey);
    ty += m_toLabel.height();
    m_targetName.draw(painter, QPointF(tx, ty), vud_palette::kInk);
    ty += m_targetName.height();
    m_departmentText.draw(painter, QPointF(tx, ty), vud_palette::kSlate);
    // Body: the place photo.
    QPainterPath panel;
    panel.addRoundedRect(m_photoBox, 14, 14);
    painter.fillPath(panel, vud_palette::kTargetTop);
    painter.save();
    // IntersectClip narrows the card's clip; the default operation would replace it.
    painter.setClipPath(panel, Qt::IntersectClip);
    // Without a photo, or as long as its paint() returns false, a pin in the place colour fills
    // the box.
    if (!(m_placePhoto && m_placePhoto->paint(painter, m_photoBox)))
        VaduIcon{0xF3C5}.paint(painter, m_photoBox, 56, m_place);
    painter.restore();
    painter.setPen(QPen(m_place, 4));
    painter.setBrush(Qt::NoBrush);
    // A pen of 4 reaches 2 to either side of its path. The inset of 2 therefore keeps the frame
    // inside the box, and the radius shrinks from 14 to 12 to match.
    painter.drawRoundedRect(m_photoBox.adjusted(2, 2, -2, -2), 12, 12);
    if (!m_codeText.text.isEmpty()) {
        // Short codes get a square of 44; longer ones widen the tag by their text plus 20.
        const QRectF tag(m_photoBox.left() + 10, m_photoBox.top() + 10,
                         std::max<qreal>(44, m_codeText.width + 20), 44);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_codeTag);
        painter.drawRoundedRect(tag, 10, 10);
        m_codeText.draw(painter, QPointF(tag.left(), tag.center().y() - m_codeText.height() / 2),
                        vud_palette::kWhite, tag.width(), Qt::AlignHCenter);
    }
    // Body: the column.
    qreal cy = m_bodyTop;
    VaduIcon{0xF3C5}.paint(painter, QRectF(m_columnLeft, cy, 16, m_locationLabel.lineHeight), 14,
                           m_place);
    m_locationLabel.draw(painter, QPointF(m_columnLeft + 22, cy), vud_palette::kGrey);
    cy += m_locationLabel.lineHeight + 6;
    m_placeName.draw(painter, QPointF(m_columnLeft, cy), vud_palette::kInk);
    cy += m_placeName.height();
    if (!m_placeLine.isEmpty()) {
        cy += 4;
        m_placeLine.draw(painter, QPointF(m_columnLeft, cy), vud_palette::kGrey);
        cy += m_placeLine.height();
    }
    if (!m_message.isEmpty()) {
        cy += 12;
        m_reasonLabel.draw(painter, QPointF(m_columnLeft, cy), vud_palette::kGrey);
        cy += m_reasonLabel.height() + 6;
        const QRectF box(m_columnLeft, cy, m_columnWidth, m_messageBoxHeight);
        QColor edge = m_tone->colors.line;
        edge.setAlphaF(0.35);
        painter.setPen(QPen(edge, 1.5));
        painter.setBrush(m_tone->colors.bg);
        // Half of the pen width of 1.5, which keeps the border inside the measured box.
        painter.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        m_messageIcon.paint(painter, QRectF(box.left() + 14, box.top() + 12, 20, 20), 20,
                            m_tone->colors.line);
        m_message.draw(painter, QPointF(box.left() + 14 + 20 + 10, box.top() + 12),
                       m_tone->colors.fg);
    }
    // Requester row.
    qreal ry = m_requesterTop;
    vudPaintDashedTop(painter, QRectF(m_pad, ry, inner, 1), vud_palette::kDashed);
    const qreal rowPad = m_compact ? 12 : 18;
    ry += rowPad;
    m_requestedBy.draw(painter, QPointF(m_pad, ry), vud_palette::kGrey);
    ry += m_requestedBy.height() + 6;
    VudAvatar{
        e("requester_name"), m_requesterPhoto, kRequesterAvatar, 0, 1.5, vud_palette::kGrey, true}
        .paint(painter, QPointF(m_pad, ry));
    const qreal rx = m_pad + kRequesterAvatar + 12;
    m_requesterName.draw(painter, QPointF(rx, ry), vud_palette::kInk);
    m_requesterDept.draw(painter, QPointF(rx, ry + m_requesterName.height()), vud_palette::kGrey);
    // Foot.
    m_caption.draw(painter, QPointF(m_pad, m_footTop), vud_palette::kGrey);
    const QRectF track(m_pad, m_footTop + m_caption.height() + 6, inner, kProgressHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vud_palette::kProgressTrack);
    painter.drawRoundedRect(track, kProgressHeight / 2, kProgressHeight / 2);
    // Progress comes from the state unchecked, and a value above 1 would draw the fill past the
    // end of the track.
    const double progress = std::clamp(m_state->progress, 0.0, 1.0);
    if (progress > 0) {
        // The gradient spans the whole track rather than the filled part, so the end colour
        // appears only as the bar nears its end.
        QLinearGradient fill(track.topLeft(), track.topRight());
        fill.setColorAt(0, vud_palette::kRed);
        fill.setColorAt(1, vud_palette::kProgressEnd);
        painter.setBrush(fill);
        painter.drawRoundedRect(
            QRectF(track.left(), track.top(), track.width() * progress, kProgressHeight),
            kProgressHeight / 2, kProgressHeight / 2);
    }
}

// Areas that must be repainted at this time, in the coordinates of the scaled card. While entering
// or leaving it is the whole card, widened by 3 percent of its width on both sides and by 14 above
// and below to cover the shift; a card 900 wide adds 27 at each side.
QList<QRectF> VudCallCard::motionRects(qint64 ms) const
{
    using namespace vud_call;
    const bool entering = eased(ms, kEnterMs, QEasingCurve::OutCubic) < 1;
    const bool leaving = m_leftAt && eased(ms - *m_leftAt, kLeaveMs, QEasingCurve::InOutCubic) < 1;
    if (entering || leaving)
        return {QRectF(QPointF(0, 0), m_size)
                    .adjusted(-m_size.width() * 0.03, -14, m_size.width() * 0.03, 14)};
    // The bell (and an urgent flash) keep the band alive; at rest nothing repaints.
    if (vudMotion())
        return {bandRect()};
    // Without motion the bell hangs still and the flash is off, so the settled card asks for no
    // repaint.
    return {};
}
