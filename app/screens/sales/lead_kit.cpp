/*
 * Posts lead actions to the leads endpoint and draws the small text lines, badges and icon buttons
 * of the lead views. The muted line's geometry lives in free functions that measure, wrap and
 * paint. The MutedLine widget adds caching on top of them, so a view painting its own rows gets
 * the same layout as the widget. Measuring and painting must keep using the same constants and
 * font, or the reserved heights stop matching the drawn lines. Badges work alike: one style serves
 * sizing, painting and the chip label.
 */
#include "screens/sales/lead_kit.h"

#include "l10n/failure_text.h"
#include "ui/runtime/navigator.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/sales/model/endpoints.h"
#include "screens/sales/sales_palette.h"
#include "ui/kit/confirm.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcLeads, "brisel.sales.leads")

namespace leadkit {

namespace {
constexpr int kMutedIcon = 12;
constexpr int kMutedGap = 5;
constexpr qreal kMutedPx = 12;
constexpr qreal kMutedLineHeight = 1.35;
constexpr int kMutedTop = 2;

int mutedLineHeight()
{
    // Asked by every line on every layout pass: measured once per text scale.
    static qreal measuredScale = -1;
    // Shared by all muted lines and unlocked, so this belongs on the UI thread; a changed text
    // scale makes the next call measure again.
    static int height = 0;
    if (KKitStyle::textScale() != measuredScale) {
        measuredScale = KKitStyle::textScale();
        height = qRound(QFontMetricsF(KKitStyle::font(kMutedPx)).height() * kMutedLineHeight);
    }
    return height;
}
} // namespace

QString fmt(const QString &tmpl, const QString &value)
{
    // Only the first match is used: "%d of %d" with "3" gives "3 of %d".
    static const QRegularExpression placeholder(QStringLiteral("%[ds]"));
    const QRegularExpressionMatch match = placeholder.match(tmpl);
    if (!match.hasMatch())
        return tmpl + QLatin1Char(' ') + value;
    QString out = tmpl;
    // Replacing by position leaves the inserted value unscanned, so a "%s" inside it stays as
    // text.
    out.replace(match.capturedStart(), match.capturedLength(), value);
    return out;
}

QColor statusTone(const QString &status)
{
    // The comparison is exact and case-sensitive: "Approved" would count as Neutral.
    const KToneKind kind = status == u"new"        ? KToneKind::Accent
                           : status == u"approved" ? KToneKind::Success
                                                   : KToneKind::Neutral;
    return kLeadTones.of(kind).fg;
}

QColor quoteStatusTone(const QString &status)
{
    const KToneKind kind = status == u"new"         ? KToneKind::Accent
                           : status == u"in_review" ? KToneKind::Warning
                           : status == u"converted" ? KToneKind::Success
                                                    : KToneKind::Neutral;
    return kLeadTones.of(kind).fg;
}

// Both parameters are taken by value because the coroutine outlives the call; the QPointer turns
// null if the widget is destroyed while the request runs.
QCoro::Task<std::optional<kjson::Object>> post(QPointer<QWidget> context, kjson::Object body)
{
    try {
        if (context)
            KSnackBar::hide(context);
        const QString url = area::sales::endpoints::kLeadsPage.url();
        QCoro::Task<kjson::Object> posting = KApi::instance().post(url, kjson::Value(body));
        kjson::Object answer = co_await std::move(posting);
        // Checked again because the widget may have gone during the await; the answer is returned
        // either way.
        if (context) {
            const QString message = kjson::str(kjson::at(answer, "message"));
            mpToast(context, message.isEmpty() ? S::t(QStringLiteral("common_confirm")) : message);
        }
        co_return answer;
    } catch (const KApiError &error) {
        // Handlers are tried in order, so the API error, which has its own text, comes before the
        // general ones.
        if (context)
            mpToast(context, kFailureText(error), KToneKind::Danger);
    } catch (const std::exception &error) {
        qCWarning(lcLeads) << "[leads] post failed:" << error.what();
        if (context)
            mpToast(context, S::t(QStringLiteral("common_error")), KToneKind::Danger);
    } catch (...) {
        qCWarning(lcLeads) << "[leads] post failed";
        if (context)
            mpToast(context, S::t(QStringLiteral("common_error")), KToneKind::Danger);
    }
    // Every handler ends up here, so nullopt means failure, while an accepted post with an empty
    // answer still returns an object.
    co_return std::nullopt;
}

// ---- muted line

MutedLine::MutedLine(const QString &icon, const QString &text, int maxLines, QWidget *parent)
    : QWidget(parent), m_icon(KIcons::named(icon, kArchivedTone)), m_text(text),
      m_maxLines(std::max(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
    // Tool tips can interpret markup, so escaping keeps tags in the text from being rendered.
    setToolTip(m_text.toHtmlEscaped());
    // The wrapped lines and the advance were both measured in the old font size, so a new text
    // scale has to drop both.
    KKitStyle::followTextScale(this, [this] {
        m_linesWidth = -1;
        m_advance = -1;
    });
}

int MutedLine::textAdvance() const
{
    if (m_advance < 0)
        m_advance = QFontMetrics(KKitStyle::font(kMutedPx)).horizontalAdvance(m_text);
    return m_advance;
}

QStringList MutedLine::linesFor(int textWidth) const
{
    // Holds one width only; asking for a different one wraps again and replaces it.
    if (textWidth == m_linesWidth)
        return m_lines;
    m_linesWidth = textWidth;
    m_lines = wrap(textWidth);
    return m_lines;
}

QStringList MutedLine::wrap(int textWidth) const
{
    // mutedLines expects the full width and takes the icon and gap off itself, so they are added
    // back: 83 becomes 100, then 83 again.
    return mutedLines(m_text, m_maxLines, textWidth + kMutedIcon + kMutedGap);
}

QSize MutedLine::sizeHint() const
{
    return {kMutedIcon + kMutedGap + textAdvance(), kMutedTop + mutedLineHeight()};
}

QSize MutedLine::minimumSizeHint() const
{
    // Room for the icon, the gap and 24 pixels of text, 41 in all, so a layout can squeeze the
    // line far below its full text.
    return {kMutedIcon + kMutedGap + 24, kMutedTop + mutedLineHeight()};
}

int MutedLine::heightForWidth(int width) const
{
    // Layouts ask many widths while they settle: only the line count matters here, and a
    // one-line label or a text that fits needs no wrapping to know it.
    const int textWidth = width - kMutedIcon - kMutedGap;
    // With a width of 117 the text has 100 pixels: an advance of 80 gives one line at once, while
    // 250 with two lines allowed goes through wrapping.
    const int lines =
        m_maxLines == 1 || textAdvance() <= textWidth ? 1 : int(linesFor(textWidth).size());
    return mutedHeight(lines);
}

void MutedLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Uses the same text width as heightForWidth, so the painted lines are those the height was
    // computed from.
    paintMuted(p, QPoint(0, 0), width(), m_icon, linesFor(width() - kMutedIcon - kMutedGap));
}

QStringList mutedLines(const QString &text, int maxLines, int width)
{
    const int textWidth = width - kMutedIcon - kMutedGap;
    const QFont font = KKitStyle::font(kMutedPx);
    const QFontMetrics metrics(font);
    // A single line needs no wrapping, and with no room for text the width is clamped to zero
    // before eliding.
    if (maxLines <= 1 || textWidth <= 0)
        return {metrics.elidedText(text, Qt::ElideRight, std::max(0, textWidth))};
    // Word wrap by hand, the last allowed line cut with an ellipsis.
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty() && lines.size() < maxLines) {
        // The last allowed line takes all the remaining text and is elided; a remainder that
        // already fits passes through unchanged.
        if (lines.size() == maxLines - 1 || metrics.horizontalAdvance(rest) <= textWidth) {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, textWidth));
            break;
        }
        int cut = 0;
        int lastSpace = -1;
        // Grows the prefix one character at a time, so cut ends as the number of characters that
        // fit and lastSpace as the last break among them.
        while (cut < rest.size() && metrics.horizontalAdvance(rest.left(cut + 1)) <= textWidth) {
            if (rest.at(cut).isSpace())
                lastSpace = cut;
            ++cut;
        }
        // If "alpha be" fits from "alpha beta", cut is 8 and lastSpace 5, giving "alpha" and then
        // "beta". A word too long for the line has no such space and is split at cut.
        if (lastSpace > 0)
            cut = lastSpace;
        // Takes at least one character even when none fits; otherwise empty lines would be added
        // and the rest would never shrink.
        cut = std::max(cut, 1);
        lines.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    // Empty text still yields one line, in step with the one-line height heightForWidth gives it.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

int mutedAdvance(const QString &text)
{
    return kMutedIcon + kMutedGap + QFontMetrics(KKitStyle::font(kMutedPx)).horizontalAdvance(text);
}

int mutedHeight(int lines)
{
    // The top margin counts once, not per line: two lines of 20 pixels give 42.
    return kMutedTop + lines * mutedLineHeight();
}

void paintMuted(QPainter &p, QPoint topLeft, int width, const QIcon &icon, const QStringList &lines)
{
    // The render hint, font and pen change below, so the caller's painter state is saved and
    // restored.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int lineHeight = mutedLineHeight();
    const int textX = topLeft.x() + kMutedIcon + kMutedGap;
    const int textWidth = width - kMutedIcon - kMutedGap;
    KKitStyle::paintIcon(p,
                         QRectF(topLeft.x(), topLeft.y() + kMutedTop + 2, kMutedIcon, kMutedIcon),
                         icon, kArchivedTone);
    p.setFont(KKitStyle::font(kMutedPx));
    p.setPen(kArchivedTone);
    int y = topLeft.y() + kMutedTop;
    for (const QString &line : lines) {
        // The lines arrive already wrapped and cut, so each is drawn in its own row without
        // further wrapping.
        p.drawText(QRect(textX, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
    p.restore();
}

KChipStyle badgeStyle(const QColor &color, bool hasIcon)
{
    const KChipStyle style = salespal::kLeadBadge.tinted(color, salespal::kLeadBadgeGround);
    return hasIcon ? style : style.withIcon(0, 0);
}

QSize badgeSize(const QString &text, bool hasIcon)
{
    // Black is only a filler: the colour is needed to build the style, and just the size is read
    // from it.
    return badgeStyle(QColor(Qt::black), hasIcon).sizeFor(text);
}

void paintBadge(QPainter &p, const QRect &body, const QString &text, const QColor &color,
                const QIcon &icon)
{
    kPaintChip(p, body, badgeStyle(color, !icon.isNull()), text, icon);
}

// ---- badge

KChipLabel *badge(const QString &text, const QColor &color, const QString &icon, QWidget *parent)
{
    const QIcon shown = icon.isEmpty() ? QIcon() : KIcons::named(icon, color);
    // The style follows the icon actually obtained, so a null one reserves no room.
    auto *chip = new KChipLabel(text, badgeStyle(color, !shown.isNull()), shown, parent);
    chip->setMinimumWidth(std::min(chip->sizeHint().width(), salespal::kLeadBadgeLeast));
    return chip;
}

// ---- icon button

IconButton::IconButton(const QString &icon, const QColor &color, const QString &label,
                       QWidget *parent)
    : KTappable(parent), m_iconName(icon), m_icon(KIcons::named(icon, color)), m_color(color)
{
    setToolTip(label.toHtmlEscaped());
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void IconButton::setFilled(bool filled)
{
    m_filled = filled;
    // The icon is created for a given colour, so switching the fill fetches it again by its stored
    // name.
    m_icon = KIcons::named(m_iconName, filled ? KRole::kOnAccent : m_color);
    update();
}

QSize IconButton::sizeHint() const
{
    return {40, 36};
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.38);
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_filled ? m_color : KKitStyle::withAlpha(m_color, 0.55), 1));
    p.setBrush(m_filled ? QBrush(m_color) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(body, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    constexpr int kIcon = 18;
    // Centred in the current size: at 40 × 36 the 18-pixel icon starts at 11, 9.
    KKitStyle::paintIcon(p, QRectF((width() - kIcon) / 2.0, (height() - kIcon) / 2.0, kIcon, kIcon),
                         m_icon, m_filled ? KRole::kOnAccent : m_color);
    // Full opacity returns before the feedback is painted, so the disabled fade does not carry
    // over to it.
    p.setOpacity(1);
    paintFeedback(p);
}

QLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
              QWidget *parent)
{
    auto *label = new KKitLabel(text, px, weight, color, parent);
    // QLabel detects rich text by default; forcing plain text shows any tags in the text as
    // characters.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace leadkit
