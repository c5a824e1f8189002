/*
 * Turns a mail row into its display texts and paints them as a two-line tile. The texts are worked
 * out first, from the row and the side of the folder, and painting only places them. The first
 * line is laid out from both ends: date and marks take their room from the right, then the names
 * fill what is left between the avatar and those marks. Each run of text starts where the one
 * before ended, so the drawing order is also the reading order.
 */
#include "kits/mail/mail_row_tile.h"

#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace velmail {

namespace row_tile_detail {

// Converts at 96 dpi, where a point is 4/3 px: 13.5 pt gives 18 px and 10 pt gives 13. Size and
// weight of the base are overwritten, so it does not matter which run last set the painter's font.
QFont sizedInPoints(const QFont &base, double pt, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(pt * 4.0 / 3.0))));
    font.setWeight(weight);
    return font;
}

// From the left edge: 14 px of padding, a 10 px slot for the unread dot, then the 36 px avatar,
// which so begins at 24.
constexpr int kPadX = 14;
constexpr int kPadY = 8;
constexpr int kDotSlot = 10;
constexpr int kAvatar = 36;

/// Draws `text` from `x` on the baseline `y` within `right`, elided; returns where it ended.
int drawRun(QPainter &painter, const QFont &font, const QColor &color, const QString &text, int x,
            int top, int height, int right)
{
    // Returns x unchanged, so a chain of runs goes on past an empty text, and runs without room
    // left are dropped.
    if (text.isEmpty() || x >= right)
        return x;
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, right - x);
    painter.setFont(font);
    painter.setPen(color);
    const int width = metrics.horizontalAdvance(shown);
    // The spare pixel keeps the last glyph from being cut; it is not part of the returned end, so
    // the next run joins without a gap.
    painter.drawText(QRect(x, top, width + 1, height), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return x + width;
}

} // namespace row_tile_detail

// Drafts count as sent, as their rows too are listed by recipient.
bool isSentSide(const QString &folder)
{
    return folder == u"INBOX.Sent" || folder == u"INBOX.Drafts";
}

MailRowTexts MailRowTexts::of(const MailRow &row, const QString &folder, const QDateTime &now)
{
    const L l = L::app();
    MailRowTexts out;
    out.sentSide = isSentSide(folder);
    QString who = row.who(out.sentSide);
    if (who.isEmpty())
        who = row.fromAddr;
    const auto [name, via] = splitVia(who);
    out.name = name;
    if (via)
        out.via = l.t(QStringLiteral("kit_via"), {{QStringLiteral("who"), *via}});
    if (out.sentSide) {
        out.prefix = l.t(QStringLiteral("list_to_prefix"));
        // The name stands for one recipient, so three of them give " +2".
        if (row.toCount > 1)
            out.plus = QStringLiteral(" +") + QString::number(row.toCount - 1);
        out.avatarName = row.toName.isEmpty() ? row.toAddr : row.toName;
        out.avatarEmail = row.toAddr;
    } else {
        // The "via" part is split off here as well, so it does not count towards the avatar's
        // name.
        out.avatarName = splitVia(row.initialsSource()).first;
        out.avatarEmail = row.fromAddr;
    }
    out.subject = row.subject.isEmpty() ? QStringLiteral("—") : row.subject;
    out.snippet = row.snippet;
    out.date = shortDate(row.date, now);
    return out;
}

// Joins the parts in the order in which paint() draws them one by one in different fonts. A change
// to the order or the separators has to be made in both places.
QString MailRowTexts::firstLine() const
{
    QString line;
    if (!prefix.isEmpty())
        line = prefix + QLatin1Char(' ');
    line += name;
    if (via)
        line += QStringLiteral(" · ") + *via;
    return line + plus;
}

QString MailRowTexts::secondLine() const
{
    return snippet.isEmpty() ? subject : subject + QStringLiteral(" — ") + snippet;
}

// Used for painting and by the list view to tell a tap on the avatar from one on the row, so both
// follow a change here. In a row 60 px high the avatar stands 12 px from the top.
QRect MailRowTile::avatarRect(const QRect &rect)
{
    using namespace row_tile_detail;
    return {rect.left() + kPadX + kDotSlot, rect.top() + (rect.height() - kAvatar) / 2, kAvatar,
            kAvatar};
}

void MailRowTile::paint(QPainter &painter, const QRect &rect, const MailRow &row,
                        const MailRowTexts &texts, const MailRowState &state, const Tokens &tokens,
                        const QPixmap &photo)
{
    using namespace row_tile_detail;
    // The list paints its rows with one painter; font, pen and brush set here must not reach the
    // next row.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = tokens.bg;
    // Selection wins over the active ground, but the accent stripe below is drawn for an active
    // row in either case.
    if (state.selected)
        ground = tokens.accentWeak;
    else if (state.active)
        ground = tokens.soft;
    painter.fillRect(rect, ground);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), tokens.line);
    if (state.active)
        painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), tokens.accent);

    // The unread dot.
    if (row.unread) {
        const QPointF centre(rect.left() + kPadX + 3.5, rect.center().y() + 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tokens.accent);
        painter.drawEllipse(centre, 3.5, 3.5);
    }

    // The avatar, or the selection circle.
    const QRect avatar = avatarRect(rect);
    // As soon as one conversation is selected, all rows show circles, filled for the selected ones
    // and empty for the others.
    if (!state.selecting && !state.selected) {
        QColor background;
        QColor foreground;
        if (row.sent) {
            background = palette::kSentAvatar.bg;
            foreground = palette::kSentAvatar.fg;
        }
        AvatarLook::of(texts.avatarName, texts.avatarEmail, background, foreground)
            .paint(painter, QRectF(avatar), photo);
    } else {
        const QRectF ring = QRectF(avatar).adjusted(1, 1, -1, -1);
        if (state.selected) {
            painter.setPen(QPen(tokens.accent, 2));
            painter.setBrush(tokens.accent);
            painter.drawEllipse(ring);
            icon(QStringLiteral("check"), palette::kOnAccent)
                .paint(&painter, QRect(avatar.center().x() - 8, avatar.center().y() - 8, 18, 18));
        } else {
            painter.setPen(QPen(tokens.border, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(ring);
        }
    }

    // The two lines.
    const int left = avatar.right() + 1 + 11;
    const int right = rect.right() - kPadX;
    // Two equal lines with 1 px between them: a height of 60 gives 21 px each, at 8 and 30 from
    // the top.
    const int lineH = (rect.height() - 2 * kPadY - 1) / 2;
    const int top1 = rect.top() + kPadY;
    const int top2 = top1 + lineH + 1;

    // The right end of the first line: marks and the date.
    const QFont dateFont = sizedInPoints(painter.font(), mail_type::kRowDatePt, QFont::Normal);
    const int dateW = QFontMetrics(dateFont).horizontalAdvance(texts.date);
    // From here on, end is the left edge of what has been placed so far. With right at 400 and a
    // date 40 px wide it is 360; two marks of 14 px with gaps of 5 bring it to 322, and the final
    // gap to 316.
    int end = right - dateW;
    painter.setFont(dateFont);
    painter.setPen(tokens.muted);
    painter.drawText(QRect(end, top1, dateW + 1, lineH), Qt::AlignVCenter | Qt::AlignLeft,
                     texts.date);
    if (row.hasAttachments) {
        end -= 5 + 14;
        icon(QStringLiteral("paperclip"), tokens.muted)
            .paint(&painter, QRect(end, top1 + (lineH - 14) / 2, 14, 14));
    }
    if (row.flagged) {
        end -= 5 + 14;
        icon(QStringLiteral("sparkles"), palette::kFlagged)
            .paint(&painter, QRect(end, top1 + (lineH - 14) / 2, 14, 14));
    }
    end -= 6;

    // The count pill's room is kept before the name is cut.
    QString countText;
    int pillW = 0;
    const QFont pillFont = sizedInPoints(painter.font(), mail_type::kRowCountPt, QFont::Bold);
    if (state.count > 1) {
        countText = QString::number(state.count);
        // At least 20 px, so a single digit still gets a rounded shape; a number 16 px wide gives
        // 28.
        pillW = std::max(20, QFontMetrics(pillFont).horizontalAdvance(countText) + 12);
    }
    // Continuing with 316 and a pill of 20, the names must end at 292.
    const int nameRight = end - (pillW ? pillW + 4 : 0);
    QColor prefixInk = tokens.muted;
    prefixInk.setAlphaF(0.8);
    int x = left;
    if (!texts.prefix.isEmpty())
        x = drawRun(painter, sizedInPoints(painter.font(), mail_type::kRowNamePt, QFont::Normal),
                    prefixInk, texts.prefix + QLatin1Char(' '), x, top1, lineH, nameRight);
    x = drawRun(painter,
                sizedInPoints(painter.font(), mail_type::kRowNamePt,
                              row.unread ? QFont::Bold : QFont::Normal),
                row.unread ? tokens.ink : tokens.muted, texts.name, x, top1, lineH, nameRight);
    if (texts.via)
        x = drawRun(painter, sizedInPoints(painter.font(), mail_type::kRowViaPt, QFont::Normal),
                    tokens.muted, QStringLiteral(" · ") + *texts.via, x, top1, lineH, nameRight);
    if (!texts.plus.isEmpty())
        x = drawRun(painter, sizedInPoints(painter.font(), mail_type::kRowMorePt, QFont::Normal),
                    tokens.muted, texts.plus, x, top1, lineH, nameRight);
    if (pillW) {
        // Placed right behind the last run, not at the right end; the room held back above keeps
        // it clear of the marks.
        const QRectF pill(x + 4, top1 + (lineH - 18) / 2.0, pillW, 18);
        QPainterPath shape;
        shape.addRoundedRect(pill, 9, 9);
        painter.fillPath(shape, tokens.border);
        painter.setFont(pillFont);
        painter.setPen(tokens.muted);
        painter.drawText(pill, Qt::AlignCenter, countText);
    }

    // Subject and snippet.
    const QFont subjectFont =
        sizedInPoints(painter.font(), 13.5, row.unread ? QFont::Bold : QFont::Normal);
    // The second line may run to the full right edge, since date and marks stand only on the
    // first.
    x = drawRun(painter, subjectFont, tokens.ink, texts.subject, left, top2, lineH, right);
    if (!texts.snippet.isEmpty())
        drawRun(painter, sizedInPoints(painter.font(), mail_type::kRowSnippetPt, QFont::Normal),
                tokens.muted, QStringLiteral(" — ") + texts.snippet, x, top2, lineH, right);
    painter.restore();
}

} // namespace velmail
