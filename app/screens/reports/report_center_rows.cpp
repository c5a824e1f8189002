/*
 * Lays out, measures and paints the rows of the report center as cards or as table rows, without a
 * widget per row. A record becomes a `ReportCenterItem`, `rcLayoutRow` turns it into a list of
 * named parts with rectangles relative to the row, and the delegate paints those parts. The model
 * keeps layouts per row and drops them before it announces a change, because the view measures
 * again inside the signal. The same parts serve hit tests and accessibility, so what is drawn and
 * what can be pressed agree. `rcpaint` offers the pieces to other lists.
 */
#include "screens/reports/report_center_rows.h"
#include "screens/reports/reports_palette.h"

#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "screens/reports/request_tags.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/translation/reader_translation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace report_center_rows {

// The gap is part of a card row's height. `cardLayout` adds it, the delegate leaves it unpainted
// and the mouse handler ignores clicks in it, so all three must use this value.
constexpr int kCardGap = 10;
constexpr int kCardPad = 14;
// Shared by the table's cells and its head; with different values the headings would no longer
// stand over their columns.
constexpr int kCellPad = 8;
constexpr int kRowPad = 12;
constexpr int kChipGap = 6;

QString caption(const RcRowContext &context, const char *key)
{
    // A missing label set and an unknown key both give an empty text, so a row can be laid out
    // before the labels arrive.
    return context.labels ? context.labels->value(QString::fromLatin1(key)) : QString();
}

// The height of `text` wrapped into `width` in at most `maxLines` lines.
int textHeight(const QString &text, const QFont &font, int width, int maxLines)
{
    // Must wrap the way `drawLines` does, with the same font, width and line limit, or the text is
    // painted over the part below it or leaves a hole.
    const QFontMetrics metrics(font);
    // An empty text still takes the height of one line, so a row without a subject keeps its
    // shape.
    if (text.isEmpty() || width <= 0)
        return metrics.height();
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    int lines = 0;
    // Wrapping stops at the limit, so a long text costs no more than the lines it may show. A text
    // that needs five lines with a limit of three gives three times the line spacing.
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines) * metrics.lineSpacing();
}

// Draws `text` wrapped into `rect` in at most `maxLines` lines, the last one cut with "…".
void drawLines(QPainter &p, const QRect &rect, const QString &text, const QFont &font, int maxLines)
{
    const QFontMetrics metrics(font);
    p.setFont(font);
    // A single line needs no wrapping: it is cut straight at the width.
    if (maxLines <= 1) {
        p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   metrics.elidedText(text, Qt::ElideRight, rect.width()));
        return;
    }
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    // Unlike the measuring above, this collects the lines beyond the limit too, because their
    // presence tells whether the last visible line must end in "…".
    QList<std::pair<int, int>> spans;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    int y = rect.top();
    for (qsizetype i = 0; i < spans.size() && i < maxLines; ++i) {
        QString part = text.mid(spans[i].first, spans[i].second);
        // The last visible line gets the whole rest of the text, not just its own span, so that
        // eliding has something to cut. With five lines and a limit of three, the line at index 2
        // runs from its start to the end of the text and is shortened to the width.
        if (i == maxLines - 1 && spans.size() > maxLines)
            part = metrics.elidedText(text.mid(spans[i].first), Qt::ElideRight, rect.width());
        p.drawText(QRect(rect.left(), y, rect.width(), metrics.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   metrics.elidedText(part.trimmed(), Qt::ElideRight, rect.width()));
        y += metrics.lineSpacing();
    }
}

QFont pillFont()
{
    return KKitStyle::font(reports_type::kPillFontPx, QFont::Bold);
}
QFont targetFont()
{
    return KKitStyle::font(reports_type::kTargetFontPx, QFont::Bold);
}

QSize pillSize(const QString &label, int maxWidth)
{
    const QFontMetrics metrics(pillFont());
    // The 19 pixels cover the padding `paintPart` takes off again. A label 60 wide gives a pill of
    // 79, where painting elides at 79 - 15 = 64, so it is shown in full; it is cut when `maxWidth`
    // made the pill narrower.
    return {std::min(maxWidth, metrics.horizontalAdvance(label) + 19), metrics.height() + 4};
}

QSize targetSize(const QString &label, int maxWidth)
{
    const QFontMetrics metrics(targetFont());
    // Goes with the 13 pixels taken off when painting: a label 60 wide gives a chip of 76 and is
    // elided at 63, so it fits unless `maxWidth` cut the chip.
    return {std::min(maxWidth, metrics.horizontalAdvance(label) + 16), metrics.height() + 6};
}

// What a tag chip's look depends on.
QString tagKey(const KRequestTag &tag)
{
    // A new field that changes the chip's look has to be added here, or the caches keyed by this
    // text go on giving the old size and picture. A tag without progress counts as -1, which keeps
    // it apart from one at 0.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(tag.id)
        .arg(tag.kind, tag.kindLabel, tag.stage, tag.label, tag.requesterName)
        .arg(tag.pct.value_or(-1));
}

// The size of a request's tag chip as the chip widget lays itself out, kept per look.
QSize tagSize(const KRequestTag &tag)
{
    // Measuring builds a real widget, too costly for each layout of each row. This cache is for
    // chips built with `true` as the last argument; `rcpaint::tagSize` builds them with `false`
    // and keeps its own, since the key does not tell the two apart.
    static QHash<QString, QSize> sizes;
    const QString key = tagKey(tag);
    auto found = sizes.constFind(key);
    if (found != sizes.constEnd())
        return *found;
    // A widget, even one that is never shown, may be made on the UI thread only, which binds the
    // layout code to that thread as well.
    KRequestTagButton chip(tag, {}, true);
    const QSize size = chip.sizeHint();
    sizes.insert(key, size);
    return size;
}

RcPart textPart(const QString &name, const QString &text, const QFont &font, QColor ink, QRect rect,
                int maxLines = 1)
{
    RcPart part;
    part.kind = RcPart::Text;
    part.name = name;
    part.text = text;
    part.font = font;
    part.ink = ink;
    part.rect = rect;
    part.maxLines = maxLines;
    return part;
}

RcPart metaChip(const QString &name, const QString &label, std::optional<QColor> colour,
                int maxWidth, const QString &icon = {})
{
    // The rectangle starts at the origin and carries the size alone; the caller moves it, either
    // directly or through `kFlowRects`.
    RcPart part;
    part.kind = RcPart::Chip;
    part.name = name;
    part.text = label;
    part.iconName = icon;
    // Without a colour `ink` stays invalid. `paintPart` reads an invalid ink as "no colour" and
    // passes that on, so the chip gets its default look.
    if (colour)
        part.ink = *colour;
    // The icon has to be in the data already here, so that the measured chip is the one painted
    // later.
    KMetaChipData data{label, icon.isEmpty() ? QIcon() : KIcons::named(icon, part.ink), colour};
    part.rect = QRect(QPoint(), KMetaChipPaint::size(data, maxWidth));
    return part;
}

RcPart targetPart(const ReportCenterItem &row, int maxWidth)
{
    RcPart part;
    part.kind = RcPart::TargetChip;
    part.name = QStringLiteral("target");
    part.text = row.targetLabel;
    part.fill = KTheme::fromCss(row.targetBg, reportspal::kLinkFill);
    part.ink = KTheme::fromCss(row.targetFg, reportspal::kTargetInk);
    part.font = targetFont();
    // Measured with the font of `targetFont()`, which the part also carries to the painter.
    part.rect = QRect(QPoint(), targetSize(part.text, maxWidth));
    return part;
}

RcPart pillPart(const QString &label, const QString &colour, int maxWidth)
{
    RcPart part;
    part.kind = RcPart::Pill;
    part.name = QStringLiteral("status");
    part.text = label;
    // The one colour serves twice: painting uses it for the label and, at 12 % opacity, for the
    // background.
    part.ink = KTheme::fromCss(colour, reportspal::kSlate);
    part.font = pillFont();
    part.rect = QRect(QPoint(), pillSize(part.text, maxWidth));
    return part;
}

RcPart avatarPart(const ReportCenterItem &row, int radius, QPoint at)
{
    RcPart part;
    part.kind = RcPart::Avatar;
    part.name = QStringLiteral("avatar");
    // The name is kept beside the photo because painting draws its initial first and covers it
    // once a picture is there.
    part.text = row.reporter;
    part.photo = row.reporterPhoto;
    part.rect = QRect(at, QSize(radius * 2, radius * 2));
    return part;
}

// The subject (and its translation switch) of a row at `top`; answers the bottom.
int subjectParts(RcRowLayout &out, const ReportCenterItem &row, const RcRowContext &context,
                 int left, int top, int width, int maxLines, qreal px)
{
    // Measured and stored with the same `maxLines`, so the part cannot draw more lines than the
    // height reserved for it.
    const QFont font = KKitStyle::font(px, QFont::ExtraBold);
    const QString &subject = row.subjectAs(context.showOriginal);
    const int height = textHeight(subject, font, width, maxLines);
    out.parts.append(textPart(QStringLiteral("subject"), subject, font, KTheme::kInk,
                              QRect(left, top, width, height), maxLines));
    int bottom = top + height;
    // Rows without an original get no toggle part. `partRect` then answers an empty rectangle for
    // it, and a click there counts as a click on the row.
    if (row.hasOriginal) {
        RcPart toggle;
        toggle.kind = RcPart::Toggle;
        toggle.name = QStringLiteral("toggle");
        // The switch names what a press will bring, not what is shown now.
        toggle.text = S::t(context.showOriginal ? QStringLiteral("reader_show_translation")
                                                : QStringLiteral("reader_show_original"));
        toggle.font = KKitStyle::font(reports_type::kSubjectPartsPx, QFont::DemiBold);
        toggle.ink = KTheme::kPrimary;
        const QFontMetrics metrics(toggle.font);
        // The 22 extra pixels hold the 16 pixel icon and the gap before the text, which painting
        // starts at 20.
        toggle.rect =
            QRect(left, bottom + 2, std::min(width, metrics.horizontalAdvance(toggle.text) + 22),
                  std::max(18, metrics.height() + 4));
        out.parts.append(toggle);
        // `QRect::bottom()` is the last row of pixels inside, top + height - 1, so the next free
        // one is one further. The same + 1 follows the other uses of `bottom()` in the layouts.
        bottom = toggle.rect.bottom() + 1;
    }
    return bottom;
}

int tagParts(RcRowLayout &out, const RcRowContext &context, int left, int top, int gap)
{
    // Without a tag the gap is left out too, and the caller's position stays as it was.
    if (!context.tag)
        return top;
    RcPart part;
    part.kind = RcPart::Tag;
    part.name = QStringLiteral("tag");
    // The text is the tag's id, not something to read: `paintPart` turns it back into a number to
    // look up the picture. What a screen reader says is therefore kept apart in `spoken`.
    part.text = QString::number(context.tag->id);
    part.spoken = rcpaint::tagSpoken(*context.tag);
    part.rect = QRect(QPoint(left, top + gap), tagSize(*context.tag));
    out.parts.append(part);
    return part.rect.bottom() + 1;
}

RcRowLayout cardLayout(const ReportCenterItem &row, int width, const RcRowContext &context)
{
    RcRowLayout out;
    const bool awaiting = row.awaitingReporter;
    // Marks a report that waits for its author; the delegate replaces this border while the row
    // has the focus.
    out.border = awaiting ? reportspal::kWaiting : reportspal::kBorder;
    const int left = kCardPad;
    // Keeps the widths positive while the view is still very narrow. A width of 360 leaves 360 -
    // 28 = 332.
    const int inner = std::max(40, width - 2 * kCardPad);
    int y = kCardPad;

    // 1. "#id", the age and the status pill.
    const QFont idFont = KKitStyle::font(reports_type::kCardLayoutIdPx, QFont::Bold);
    const QFont small = KKitStyle::font(reports_type::kCardLayoutPx);
    const QFontMetrics idMetrics(idFont);
    const QString id = QStringLiteral("#") + row.number;
    // Held to half the inner width, so a long status cannot push out the number and the age.
    RcPart pill = pillPart(row.statusLabel, row.statusColor, inner / 2);
    const int lineHeight = std::max(idMetrics.height(), pill.rect.height());
    const int idWidth = idMetrics.horizontalAdvance(id) + 1;
    out.parts.append(textPart(QStringLiteral("id"), id, idFont, reportspal::kLink,
                              QRect(left, y, idWidth, lineHeight)));
    // The right edge is inclusive as well: with `left` 14 and `inner` 332 it lies at 345, which
    // leaves pixels 346 to 359, again 14, as padding.
    pill.rect.moveTopRight(QPoint(left + inner - 1, y));
    const int ageLeft = left + idWidth + 8;
    // The age gets what is left between number and pill, 8 pixels clear of both. With a number 50
    // wide and a pill 100 wide it starts at 72 and may take 246 - 8 - 72 = 166; without room the
    // width is 0, not negative.
    out.parts.append(
        textPart(QStringLiteral("age"), row.openAge, small, reportspal::kMuted,
                 QRect(ageLeft, y + 1, std::max(0, pill.rect.left() - 8 - ageLeft), lineHeight)));
    out.parts.append(pill);
    y += lineHeight + 8;

    // 2. The subject on at most three lines.
    y = subjectParts(out, row, context, left, y, inner, 3, 14.5);

    // 3. The trail.
    const QString &path = row.path;
    if (!path.isEmpty()) {
        const int h = QFontMetrics(small).height();
        out.parts.append(textPart(QStringLiteral("path"), path, small, reportspal::kMuted,
                                  QRect(left, y + 4, inner, h)));
        y += 4 + h;
    }

    // 4. The chips: type (default colours), target, review, agent, assistant usage.
    QList<RcPart> chips;
    chips.append(metaChip(QStringLiteral("type"), row.typeLabel, std::nullopt, inner));
    chips.append(targetPart(row, inner));
    if (row.humanReview)
        chips.append(metaChip(QStringLiteral("review"), caption(context, "human_review"),
                              reportspal::kReview, inner));
    const QString &agent = row.agent;
    if (!agent.isEmpty())
        chips.append(metaChip(QStringLiteral("agent"), agent, std::nullopt, inner));
    const QString &tokens = row.aiTokens;
    if (!tokens.isEmpty())
        chips.append(metaChip(QStringLiteral("tokens"), tokens, reportspal::kDone, inner,
                              QStringLiteral("memory")));
    y += 8;
    // Sets the chips' positions and answers the height they take. It must run before the chips are
    // appended, because `out.parts` receives copies.
    y += kFlowRects(chips, QPoint(left, y), inner, kChipGap);
    out.parts.append(chips);

    // 5. The request tag.
    y = tagParts(out, context, left, y, 6);

    // 6. Reporter and last change.
    y += 10;
    out.parts.append(avatarPart(row, 10, QPoint(left, y)));
    const QString &updated = row.updatedAt;
    const QFontMetrics smallMetrics(small);
    // The date is measured first and may take half the line; the reporter's name gets the rest and
    // is elided. With 332 inside and a date 100 wide, the name has 332 - 26 - 100 - 8 = 198.
    const int updatedWidth = std::min(inner / 2, smallMetrics.horizontalAdvance(updated) + 1);
    out.parts.append(textPart(QStringLiteral("updated"), updated, small, reportspal::kMuted,
                              QRect(left + inner - updatedWidth, y + 2, updatedWidth, 18)));
    out.parts.append(
        textPart(QStringLiteral("reporter"), row.reporter, small, reportspal::kMuted,
                 QRect(left + 26, y + 2, std::max(0, inner - 26 - updatedWidth - 8), 18)));
    // The diameter of the avatar made with radius 10, the tallest part of this line.
    y += 20;

    // 7. Who resolved it, while the reporter is asked to answer.
    const QString &resolver = row.resolver;
    // The card names the resolver only while an answer is awaited; the table layout names one
    // whenever there is one.
    if (awaiting && !resolver.isEmpty()) {
        const int h = smallMetrics.height();
        out.parts.append(textPart(QStringLiteral("resolver"),
                                  caption(context, "resolver") + QStringLiteral(": ") + resolver,
                                  small, reportspal::kMuted, QRect(left, y + 6, inner, h)));
        y += 6 + h;
    }
    // The gap below the card belongs to the row, so the list needs no spacing of its own.
    out.height = y + kCardPad + kCardGap;
    return out;
}

RcRowLayout tableLayout(const ReportCenterItem &row, int width, const RcRowContext &context)
{
    RcRowLayout out;
    // `RcTableHead` splits its width by the same function, which keeps headings and cells aligned
    // as long as both widgets are equally wide.
    const QList<QRect> columns = rcColumns(width);
    const QFont small = KKitStyle::font(reports_type::kTableLayoutPx);
    const QFont bold = KKitStyle::font(reports_type::kTableLayoutBoldPx, QFont::Bold);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics boldMetrics(bold);
    const int top = kRowPad;
    int bottom = top;
    // Gives a column's left edge, the common top and the usable width; the height is 0 because
    // each cell finds its own. A column from 200 with a width of 100 gives a cell from 208 with a
    // width of 84.
    auto cell = [&](int column) {
        return QRect(columns[column].left() + kCellPad, top,
                     std::max(20, columns[column].width() - 2 * kCellPad), 0);
    };

    // Queue: number, subject, trail, tag.
    {
        const QRect c = cell(0);
        int y = top;
        const QString id = QStringLiteral("#") + row.number;
        out.parts.append(textPart(QStringLiteral("id"), id, bold, reportspal::kLink,
                                  QRect(c.left(), y, c.width(), boldMetrics.height())));
        y += boldMetrics.height() + 2;
        y = subjectParts(out, row, context, c.left(), y, c.width(), 2, 13.5);
        const QString &path = row.path;
        if (!path.isEmpty()) {
            out.parts.append(textPart(QStringLiteral("path"), path, small, reportspal::kMuted,
                                      QRect(c.left(), y + 2, c.width(), smallMetrics.height())));
            y += 2 + smallMetrics.height();
        }
        y = tagParts(out, context, c.left(), y, 4);
        // Each cell counts down with its own `y`; the lowest end of the five sets the height of
        // the row.
        bottom = std::max(bottom, y);
    }
    // Type: target and type chips, wrapping.
    {
        const QRect c = cell(1);
        QList<RcPart> chips;
        chips.append(targetPart(row, c.width()));
        // Here the type has a colour of its own, one for "bug" and one for all others, while the
        // card leaves it at the default look.
        const bool bug = row.type == QLatin1String("bug");
        chips.append(metaChip(QStringLiteral("type"), row.typeLabel,
                              bug ? reportspal::kProblem : reportspal::kWaiting, c.width()));
        const int h = kFlowRects(chips, c.topLeft(), c.width(), kChipGap);
        out.parts.append(chips);
        bottom = std::max(bottom, top + h);
    }
    // Status: pill, waiting line, review chip.
    {
        const QRect c = cell(2);
        RcPart pill = pillPart(row.statusLabel, row.statusColor, c.width());
        // A pill is made at the origin, so it has to be moved before it is copied into the parts.
        pill.rect.moveTopLeft(c.topLeft());
        out.parts.append(pill);
        int y = pill.rect.bottom() + 1;
        if (row.awaitingReporter) {
            const QString text = QStringLiteral("→ ") + caption(context, "awaiting_reporter");
            // The limit of 2 must be the same here and in the part below, or the reserved height
            // and the drawn lines differ.
            const int h = textHeight(text, small, c.width(), 2);
            out.parts.append(textPart(QStringLiteral("awaiting"), text, small, reportspal::kMuted,
                                      QRect(c.left(), y + 4, c.width(), h), 2));
            y += 4 + h;
        }
        if (row.humanReview) {
            RcPart chip = metaChip(QStringLiteral("review"), caption(context, "human_review"),
                                   reportspal::kReview, c.width());
            chip.rect.moveTopLeft(QPoint(c.left(), y + 4));
            out.parts.append(chip);
            y = chip.rect.bottom() + 1;
        }
        bottom = std::max(bottom, y);
    }
    // People: reporter, agent, resolver.
    {
        const QRect c = cell(3);
        // Radius 12 gives a picture of 24 pixels; the name starts at 30, and the lines below begin
        // 24 under the top, clear of the picture.
        out.parts.append(avatarPart(row, 12, c.topLeft()));
        out.parts.append(textPart(
            QStringLiteral("reporter"), row.reporter, bold, KTheme::kInk,
            QRect(c.left() + 30, c.top() + 3, std::max(0, c.width() - 30), boldMetrics.height())));
        int y = c.top() + 24;
        const QString &agent = row.agent;
        if (!agent.isEmpty()) {
            out.parts.append(textPart(QStringLiteral("agent"), agent, small, reportspal::kMuted,
                                      QRect(c.left(), y + 4, c.width(), smallMetrics.height())));
            y += 4 + smallMetrics.height();
        }
        const QString &resolver = row.resolver;
        if (!resolver.isEmpty()) {
            out.parts.append(textPart(
                QStringLiteral("resolver"),
                caption(context, "resolver") + QStringLiteral(": ") + resolver, small,
                reportspal::kMuted, QRect(c.left(), y + 4, c.width(), smallMetrics.height())));
            y += 4 + smallMetrics.height();
        }
        bottom = std::max(bottom, y);
    }
    // Activity: age, last change, assistant usage.
    {
        const QRect c = cell(4);
        RcPart clock;
        clock.kind = RcPart::Icon;
        clock.name = QStringLiteral("clock");
        clock.iconName = QStringLiteral("schedule");
        clock.ink = reportspal::kMuted;
        // A square, since painting asks for an icon as large as the part's width. The age starts
        // at 18, 4 pixels after it.
        clock.rect = QRect(c.left(), c.top() + 1, 14, 14);
        out.parts.append(clock);
        out.parts.append(textPart(
            QStringLiteral("age"), row.openAge, bold, KTheme::kInk,
            QRect(c.left() + 18, c.top(), std::max(0, c.width() - 18), boldMetrics.height())));
        int y = c.top() + boldMetrics.height();
        out.parts.append(textPart(QStringLiteral("updated"), row.updatedAt, small,
                                  reportspal::kMuted,
                                  QRect(c.left(), y + 3, c.width(), smallMetrics.height())));
        y += 3 + smallMetrics.height();
        const QString &tokens = row.aiTokens;
        if (!tokens.isEmpty()) {
            out.parts.append(textPart(QStringLiteral("tokens"), tokens, small, reportspal::kDone,
                                      QRect(c.left(), y + 3, c.width(), smallMetrics.height())));
            y += 3 + smallMetrics.height();
        }
        bottom = std::max(bottom, y);
    }
    // The extra pixel is for the separating line the delegate draws at the row's bottom edge.
    out.height = bottom + kRowPad + 1;
    return out;
}

void paintPart(QPainter &p, const RcPart &part, const QPoint &origin, KRecordPictures *pictures,
               const std::function<QPixmap(qint64)> &tagPixmap)
{
    // Parts are relative to their row, so a kept layout stays usable wherever the row is scrolled
    // to.
    const QRect r = part.rect.translated(origin);
    switch (part.kind) {
    case RcPart::Text:
        p.setPen(part.ink);
        drawLines(p, r, part.text, part.font, part.maxLines);
        break;
    case RcPart::Chip: {
        // Rebuilds the data `metaChip` measured with. An invalid ink becomes "no colour" again;
        // taking it as a colour would lose the default look.
        KMetaChipData data{
            part.text, part.iconName.isEmpty() ? QIcon() : KIcons::named(part.iconName, part.ink),
            part.ink.isValid() ? std::optional<QColor>(part.ink) : std::nullopt};
        KMetaChipPaint::paint(p, r, data);
        break;
    }
    case RcPart::Pill: {
        QColor fill = part.ink;
        fill.setAlphaF(0.12f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // A radius of half the height makes the ends full half circles.
        p.drawRoundedRect(QRectF(r), r.height() / 2.0, r.height() / 2.0);
        p.setPen(part.ink);
        p.setFont(part.font);
        p.drawText(r.marginsRemoved(QMargins(8, 0, 8, 0)), Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(part.font).elidedText(part.text, Qt::ElideRight, r.width() - 15));
        break;
    }
    case RcPart::TargetChip:
        p.setPen(Qt::NoPen);
        p.setBrush(part.fill);
        p.drawRoundedRect(QRectF(r), 6, 6);
        p.setPen(part.ink);
        p.setFont(part.font);
        p.drawText(r.marginsRemoved(QMargins(7, 0, 7, 0)), Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetrics(part.font).elidedText(part.text, Qt::ElideRight, r.width() - 13));
        break;
    case RcPart::Avatar: {
        p.setPen(Qt::NoPen);
        p.setBrush(KRole::kAccentTint);
        p.drawEllipse(r);
        p.setPen(reportspal::kLink);
        // The letter grows with the circle: 9 pixels in the card's avatar of 20, 10.8 in the
        // table's of 24.
        p.setFont(KKitStyle::font(r.height() * 0.45, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, rInitial(part.text));
        // The initial is already painted, so a row without a photo, a caller without `pictures` or
        // a null tile still shows something.
        if (!part.photo.isEmpty() && pictures) {
            const QPixmap photo =
                pictures->tile(part.photo, true, r.width(), p.device()->devicePixelRatioF());
            if (!photo.isNull())
                p.drawPixmap(r, photo);
        }
        break;
    }
    case RcPart::Tag: {
        // The picture comes from the caller, because the lists build their tag chips differently.
        // A null one is skipped, which leaves the reserved place empty.
        const QPixmap pixmap = tagPixmap(part.text.toLongLong());
        if (!pixmap.isNull())
            p.drawPixmap(r.topLeft(), pixmap);
        break;
    }
    case RcPart::Toggle: {
        const QPixmap icon = KIcons::pixmap(QStringLiteral("translate"), 16, part.ink,
                                            p.device()->devicePixelRatioF());
        // Centred in height by hand, as the part may be taller than the 16 pixel icon when the
        // font is large.
        p.drawPixmap(QPoint(r.left(), r.top() + (r.height() - 16) / 2), icon);
        p.setPen(part.ink);
        p.setFont(part.font);
        p.drawText(r.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   part.text);
        break;
    }
    case RcPart::Icon:
        p.drawPixmap(r.topLeft(), KIcons::pixmap(part.iconName, r.width(), part.ink,
                                                 p.device()->devicePixelRatioF()));
        break;
    }
}

} // namespace report_center_rows

// ---- painting pieces shared with other report lists

namespace rcpaint {

int textHeight(const QString &text, const QFont &font, int width, int maxLines)
{
    return report_center_rows::textHeight(text, font, width, maxLines);
}

RcPart text(const QString &name, const QString &text, const QFont &font, QColor ink, QRect rect,
            int maxLines)
{
    return report_center_rows::textPart(name, text, font, ink, rect, maxLines);
}

RcPart metaChip(const QString &name, const QString &label, std::optional<QColor> colour,
                int maxWidth, const QString &icon)
{
    return report_center_rows::metaChip(name, label, colour, maxWidth, icon);
}

RcPart statusPill(const QString &label, const QString &colour, int maxWidth)
{
    return report_center_rows::pillPart(label, colour, maxWidth);
}

int flowChips(QList<RcPart> &chips, QPoint origin, int width)
{
    // Rectangles in `chips` are moved in place, so append them to a layout after this call.
    return kFlowRects(chips, origin, width, report_center_rows::kChipGap);
}

QSize tagSize(const KRequestTag &tag)
{
    // Separate from the cache of the same name in `report_center_rows`, as the chip here is built
    // with `false` and may measure differently.
    static QHash<QString, QSize> sizes;
    const QString key = report_center_rows::tagKey(tag);
    auto found = sizes.constFind(key);
    if (found != sizes.constEnd())
        return *found;
    KRequestTagButton chip(tag, {}, false);
    const QSize size = chip.sizeHint();
    sizes.insert(key, size);
    return size;
}

QString tagSpoken(const KRequestTag &tag)
{
    QStringList spoken{tag.kindLabel, tag.label};
    // Drops empty texts, so a tag with a kind label and no stage text is spoken without a trailing
    // space.
    spoken.removeAll(QString());
    return spoken.join(QLatin1Char(' '));
}

QPixmap tagPixmap(const KRequestTag &tag, qreal ratio)
{
    // Kept for the run and never destroyed: pixmaps must not outlive the application object.
    static auto *kept = new QHash<QString, QPixmap>;
    // The ratio is part of the key: screens of different density need pictures of their own, and
    // both may be kept side by side.
    const QString key =
        report_center_rows::tagKey(tag) + QStringLiteral("@") + QString::number(ratio);
    auto found = kept->constFind(key);
    if (found != kept->constEnd())
        return *found;
    KRequestTagButton chip(tag, {}, false);
    chip.setAttribute(Qt::WA_DontShowOnScreen);
    // The size comes from the cache for the same kind of chip, so the picture fills exactly the
    // rectangle reserved by callers that use `rcpaint::tagSize`.
    chip.resize(tagSize(tag));
    // A widget that was never shown has not been polished yet; this settles its style before it is
    // drawn.
    chip.ensurePolished();
    // The pixmap is made in device pixels and then told its ratio. A chip of 80 x 20 at ratio 2
    // becomes 160 x 40 and is still drawn as 80 x 20.
    QPixmap pixmap(chip.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // With `DrawChildren` alone the window background is left out, so the transparent fill stays
    // visible around the chip's round corners.
    chip.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    if (kept->size() >= 512)
        kept->clear(); // a long day's worth of tags; start again rather than grow
    kept->insert(key, pixmap);
    return pixmap;
}

void paintPart(QPainter &p, const RcPart &part, const QPoint &origin, KRecordPictures *pictures,
               const std::function<QPixmap(qint64)> &tagPixmap)
{
    report_center_rows::paintPart(p, part, origin, pictures, tagPixmap);
}

} // namespace rcpaint

const RcPart *RcRowLayout::find(const QString &name) const
{
    // Answers the first part with that name. The pointer leads into `parts`, so it must not be
    // used once the layout is gone or its list has changed.
    for (const RcPart &part : parts) {
        if (part.name == name)
            return &part;
    }
    return nullptr;
}

QList<QRect> rcColumns(int width, int height)
{
    int total = 0;
    for (const int weight : kRcColumnWeights)
        total += weight;
    QList<QRect> out;
    int left = 0;
    int used = 0;
    for (int i = 0; i < 5; ++i) {
        used += kRcColumnWeights[i];
        // Edges come from the running sum of weights, not from added widths, so rounding errors do
        // not pile up. At width 100 a running share of one third ends at 33 and two thirds at 67,
        // giving 33 and 34. The last edge is the width itself, so no strip is left over.
        const int right = i == 4 ? width : int(std::lround(double(width) * used / total));
        out.append(QRect(left, 0, right - left, height));
        left = right;
    }
    return out;
}

RcRowLayout rcLayoutRow(const ReportCenterItem &row, RcRowMode mode, int width,
                        const RcRowContext &context)
{
    return mode == RcRowMode::Table ? report_center_rows::tableLayout(row, width, context)
                                    : report_center_rows::cardLayout(row, width, context);
}

// ---- RcRowsModel

RcRowsModel::RcRowsModel(QObject *parent) : QAbstractListModel(parent) {}

void RcRowsModel::setRows(kjson::Array rows)
{
    // `m_records` and `m_rows` run in parallel: the same index means the same report in both, and
    // every change has to keep it so. Tags and the choice of original text are stored by report id
    // and survive a new set of rows.
    beginResetModel();
    m_records = std::move(rows);
    m_rows.clear();
    m_rows.reserve(qsizetype(m_records.size()));
    for (const kjson::Value &record : m_records)
        m_rows.append(ReportCenterItem::fromRecord(record));
    // Before `endResetModel`, which makes an attached view measure all rows at once; layouts of
    // the former rows would give wrong heights.
    m_layouts.reset(int(m_records.size()));
    endResetModel();
}

void RcRowsModel::appendRows(const kjson::Array &rows)
{
    // Qt's insert range is inclusive, so an empty list would give an end before its start.
    if (rows.empty())
        return;
    const int first = int(m_records.size());
    // With 20 rows present and 5 arriving, the new range is 20 to 24.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (const kjson::Value &value : rows) {
        m_records.push_back(value);
        m_rows.append(ReportCenterItem::fromRecord(value));
    }
    // The layout cache needs places for the new rows before the signal, since the view asks for
    // their heights inside it.
    m_layouts.resize(int(m_records.size()));
    endInsertRows();
}

const ReportCenterItem &RcRowsModel::item(int index) const
{
    // Stands in for rows out of range, so the method can answer a reference in every case. A
    // reference to a real row holds until the rows change.
    static const ReportCenterItem none;
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : none;
}

void RcRowsModel::updateTranslations(const QList<std::pair<QString, kjson::Object>> &updates)
{
    if (updates.isEmpty())
        return;
    // The raw records are changed first; the items are then made anew from them, so both lists
    // keep telling the same.
    updateReaderTranslationFields(m_records, updates,
                                  {QStringLiteral("subject"), QStringLiteral("excerpt")});
    QSet<QString> changed;
    for (const auto &update : updates)
        changed.insert(update.first);
    for (int i = 0; i < rowCount(); ++i) {
        // Updates name a report by its `number` text, not by the numeric id that tags use.
        if (changed.contains(m_rows.at(i).number)) {
            m_rows[i] = ReportCenterItem::fromRecord(m_records[size_t(i)]);
            // First forget, then tell: the view measures during `dataChanged` and would otherwise
            // get the height of the old text.
            forgetHeight(i);
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
}

void RcRowsModel::setLabels(QHash<QString, QString> labels)
{
    if (labels == m_labels)
        return;
    m_labels = std::move(labels);
    // The labels stand in the layouts themselves, so every row has to be laid out again, not just
    // repainted.
    invalidateHeights();
}

void RcRowsModel::setTags(QMap<qint64, KRequestTag> tags)
{
    // Only the rows whose tag came, went or changed are measured and painted again.
    auto same = [](const KRequestTag *a, const KRequestTag *b) {
        // Two missing tags are equal, one missing tag is a change. The id is not compared, because
        // both tags were looked up under the same one.
        if (!a || !b)
            return a == b;
        return a->kind == b->kind && a->kindLabel == b->kindLabel && a->stage == b->stage &&
               a->label == b->label && a->pct == b->pct && a->requesterName == b->requesterName &&
               a->product == b->product;
    };
    QList<int> changed;
    for (int i = 0; i < rowCount(); ++i) {
        const qint64 id = m_rows.at(i).id;
        auto before = m_tags.constFind(id);
        auto after = tags.constFind(id);
        if (!same(before == m_tags.constEnd() ? nullptr : &*before,
                  after == tags.constEnd() ? nullptr : &*after))
            changed.append(i);
    }
    // The comparison above needs the old tags and the signals below need the new ones, so the
    // exchange has to happen between the two loops.
    m_tags = std::move(tags);
    for (const int i : std::as_const(changed)) {
        forgetHeight(i);
        Q_EMIT dataChanged(index(i), index(i));
    }
}

const KRequestTag *RcRowsModel::tagOf(qint64 id) const
{
    auto found = m_tags.constFind(id);
    // The pointer leads into `m_tags` and holds until the next `setTags`.
    return found == m_tags.constEnd() ? nullptr : &*found;
}

void RcRowsModel::setMode(RcRowMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Card and table rows of the same report differ in height, so no kept layout can be carried
    // over.
    invalidateHeights();
}

bool RcRowsModel::showsOriginal(int index) const
{
    return m_original.contains(item(index).id);
}

void RcRowsModel::toggleOriginal(int index)
{
    const qint64 id = item(index).id;
    if (m_original.contains(id))
        m_original.remove(id);
    else
        m_original.insert(id);
    // Every row with that id shows the same choice.
    for (int i = 0; i < rowCount(); ++i) {
        if (m_rows.at(i).id == id) {
            forgetHeight(i);
            Q_EMIT dataChanged(this->index(i), this->index(i));
        }
    }
}

RcRowLayout RcRowsModel::makeLayout(int index, int width) const
{
    const ReportCenterItem &record = item(index);
    // The context merely points to the model's labels and tag for the length of this call; the
    // parts hold copies of the texts they need.
    RcRowContext context;
    context.labels = &m_labels;
    context.tag = tagOf(record.id);
    // All that a layout depends on besides row and width is gathered here: labels, tag, language
    // choice and mode. Whoever changes one of them must drop the affected layouts, as the setters
    // do.
    context.showOriginal = showsOriginal(index);
    return rcLayoutRow(record, m_mode, width, context);
}

RcRowLayout RcRowsModel::layoutOf(int index, int width) const
{
    // The lambda is what builds the layout when the cache has none to give, so painting, hit tests
    // and measuring share one result per row.
    return m_layouts.value(index, width, [&] { return makeLayout(index, width); });
}

int RcRowsModel::rowHeight(int index, int width) const
{
    if (index < 0 || index >= m_rows.size())
        return 0;
    return m_layouts.at(index, width, [&] { return makeLayout(index, width); }).height;
}

void RcRowsModel::forgetHeight(int index)
{
    m_layouts.forget(index);
}

void RcRowsModel::invalidateHeights()
{
    m_layouts.forgetAll();
    // An empty model has no first index to name. Otherwise a single signal covers all rows, which
    // spares the view a new measurement for each.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int RcRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, and Qt asks for them with a valid parent.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RcRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The delegate paints from the layout and does not ask here; these texts are for other readers
    // of the model, and follow the row's current choice of language.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return item(index.row()).subjectAs(showsOriginal(index.row()));
    if (role == Qt::UserRole)
        return item(index.row()).id;
    return {};
}

// ---- RcRowsDelegate

RcRowsDelegate::RcRowsDelegate(RcRowsModel *model, KRecordPictures *pictures, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures)
{
}

QPixmap RcRowsDelegate::tagPixmap(const KRequestTag &tag, qreal ratio) const
{
    const QString key = report_center_rows::tagKey(tag);
    auto found = m_tagPixmaps.constFind(key);
    // The key has no ratio in it, so the entry's own ratio is checked. On a screen of another
    // density the picture is rendered anew and replaces the old one.
    if (found != m_tagPixmaps.constEnd() && qFuzzyCompare(found->devicePixelRatio(), ratio))
        return *found;
    KRequestTagButton chip(tag, {}, true);
    chip.setAttribute(Qt::WA_DontShowOnScreen);
    // Size and chip must both come from the variant built with `true`; the layout reserved the
    // place with this same function.
    chip.resize(report_center_rows::tagSize(tag));
    chip.ensurePolished();
    QPixmap pixmap(chip.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    chip.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    m_tagPixmaps.insert(key, pixmap);
    return pixmap;
}

void RcRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    const QRect r = option.rect;
    // The width has to be the one used for the height in `sizeHint`, or the text would wrap
    // differently from what was measured.
    const RcRowLayout layout = m_model->layoutOf(index.row(), r.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool hovered = option.state & QStyle::State_MouseOver;
    if (m_model->mode() == RcRowMode::Card) {
        // Takes the gap off the bottom, then moves the edges in by half a pixel, so a one pixel
        // border falls on whole pixels and stays sharp with antialiasing.
        const QRectF card = QRectF(r.adjusted(0, 0, 0, -report_center_rows::kCardGap))
                                .adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setPen(QPen(focused ? KTheme::kPrimary : layout.border, focused ? 2 : 1));
        painter->setBrush(hovered ? KRole::kSurfaceSubtle : KTheme::kSurface);
        painter->drawRoundedRect(card, 12, 12);
    } else {
        painter->fillRect(r, hovered ? KRole::kSurfaceSubtle : KTheme::kSurface);
        // Uses the one pixel that `tableLayout` added to the height.
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), reportspal::kBorder);
        if (focused) {
            painter->setPen(QPen(KTheme::kPrimary, 2));
            painter->setBrush(Qt::NoBrush);
            // Drawn one pixel inside, so the pen of two pixels is not clipped at the edges of the
            // row.
            painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
        }
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QMap<qint64, KRequestTag> &tags = m_model->tags();
    for (const RcPart &part : layout.parts) {
        report_center_rows::paintPart(*painter, part, r.topLeft(), m_pictures, [&](qint64 id) {
            auto found = tags.constFind(id);
            // A tag can be gone by the time a part is painted; the null pixmap then makes
            // `paintPart` draw nothing.
            return found == tags.constEnd() ? QPixmap() : tagPixmap(*found, ratio);
        });
    }
    painter->restore();
}

QSize RcRowsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    // The viewport's width is taken because the option's rectangle need not be set while sizes are
    // being asked for. The cast is unchecked: this delegate may serve a `QListView` only.
    const int width =
        view ? static_cast<const QListView *>(view)->viewport()->width() : option.rect.width();
    return {width, m_model->rowHeight(index.row(), width)};
}

// ---- RcPaintedRowsView

RcPaintedRowsView::RcPaintedRowsView(QWidget *parent)
    : QListView(parent), m_pictures(new KRecordPictures(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off because the view is made as tall as its content and the surrounding
    // page does the scrolling.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Without tracking, the mouse is reported only while a button is held, and rows would not
    // light up under it.
    setMouseTracking(true);
    // Rows differ in height; with uniform sizes Qt would take one row's height for all.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::SinglePass);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Together with the two lines above this lets the page show through in the gaps between cards.
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A photo may belong to several rows, so the whole viewport is painted again when one arrives.
    m_pictures->setRepaint([this](const QString &) { viewport()->update(); });
}

void RcPaintedRowsView::attach(QAbstractItemModel *model, const RcRowSource *source,
                               QAbstractItemDelegate *delegate)
{
    // Model and source describe the same rows and may be one object, as in `RcRowsView`. The
    // source is a bare pointer and has to stay alive as long as the view uses it.
    m_source = source;
    setModel(model);
    setItemDelegate(delegate);
    // Connected after `setModel`, so the list view's own handlers have run before the height is
    // fitted.
    connect(model, &QAbstractItemModel::rowsInserted, this, &RcPaintedRowsView::fitHeight);
    connect(model, &QAbstractItemModel::modelReset, this, &RcPaintedRowsView::fitHeight);
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        // A row's height may have changed (tags arrived, a translation, the other language).
        scheduleDelayedItemsLayout();
        // A new layout places the rows anew, but the widget's fixed height must follow too, or the
        // last rows are cut off.
        fitHeight();
    });
}

int RcPaintedRowsView::contentHeight() const
{
    if (!m_source)
        return 0;
    const int width = viewport()->width();
    int total = 0;
    // Counts rows by the model and measures them by the source, so both must agree on their
    // number. Each row is asked, including those off screen.
    for (int i = 0, n = model()->rowCount(); i < n; ++i)
        total += m_source->rowHeight(i, width);
    return total;
}

void RcPaintedRowsView::fitHeight()
{
    setFixedHeight(std::max(0, contentHeight()));
    // Remembered so that `resizeEvent` can tell a new width from the change of height made here.
    m_fittedWidth = viewport()->width();
}

QRect RcPaintedRowsView::partRect(int row, const QString &name) const
{
    if (!m_source)
        return {};
    const QRect rect = visualRect(model()->index(row, 0));
    if (!rect.isValid())
        return {};
    const RcRowLayout layout = m_source->layoutOf(row, rect.width());
    const RcPart *part = layout.find(name);
    // Moves the part from row to viewport coordinates, the ones mouse events use. An unknown part
    // gives an empty rectangle, which contains no point.
    return part ? part->rect.translated(rect.topLeft()) : QRect();
}

QList<KPaintedRowsAccess::Part> RcPaintedRowsView::accessibleParts(int row) const
{
    QList<Part> parts;
    if (!m_source)
        return parts;
    const QRect rect = visualRect(model()->index(row, 0));
    if (!rect.isValid())
        return parts;
    const RcRowLayout layout = m_source->layoutOf(row, rect.width());
    for (const RcPart &part : layout.parts) {
        const bool check = part.name == u"check";
        // Only what can be pressed on its own is offered. Its place in this filtered list is the
        // number `accessiblePress` receives later, so both filters must stay the same.
        if (!check && part.kind != RcPart::Toggle && part.kind != RcPart::Tag)
            continue;
        Part shown;
        // Needed for the tag, whose text is a bare id; the switch has no spoken text and is read
        // as shown.
        shown.name = part.spoken.isEmpty() ? part.text : part.spoken;
        shown.rect = part.rect.translated(rect.topLeft());
        shown.checkable = check;
        shown.checked = check && checkedAt(row);
        parts.append(shown);
    }
    return parts;
}

void RcPaintedRowsView::accessiblePress(int row, int part)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    // A negative part means the row as a whole, the same as a click beside the switch.
    if (part < 0) {
        pressPart(row, {});
        return;
    }
    // The same walk as `accessibleParts`, to find the part's name.
    const QRect rect = visualRect(model()->index(row, 0));
    if (!m_source || !rect.isValid())
        return;
    int at = 0;
    for (const RcPart &shown : m_source->layoutOf(row, rect.width()).parts) {
        if (shown.name != u"check" && shown.kind != RcPart::Toggle && shown.kind != RcPart::Tag)
            continue;
        // Counts the pressable parts only. In a card with a translation switch and a tag, part 0
        // is the switch and part 1 the tag, however many texts and chips lie before them.
        if (at++ == part) {
            pressPart(row, shown.name);
            return;
        }
    }
}

void RcPaintedRowsView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Heights depend on the width alone. Without this check each change of height made by
    // `fitHeight` would start another full measurement.
    if (viewport()->width() != m_fittedWidth)
        fitHeight();
}

// Qt hands an ignored wheel event on to the parent widget.
void RcPaintedRowsView::wheelEvent(QWheelEvent *event)
{
    // The page scrolls, not the rows.
    event->ignore();
}

// ---- RcRowsView

RcRowsView::RcRowsView(QWidget *parent) : RcPaintedRowsView(parent), m_model(new RcRowsModel(this))
{
    setObjectName(QStringLiteral("report-center-rows"));
    // The model is passed twice, once as Qt's model and once as the source of heights and layouts.
    // The delegate shares the view's pictures, so their arrival repaints this view.
    attach(m_model, m_model, new RcRowsDelegate(m_model, pictures(), this));
}

void RcRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // Tested before the row, because the switch lies inside it and a press there must not open the
    // report as well.
    const QRect toggle = partRect(index.row(), QStringLiteral("toggle"));
    if (toggle.contains(event->position().toPoint())) {
        pressPart(index.row(), QStringLiteral("toggle"));
        return;
    }
    if (m_model->mode() == RcRowMode::Card) {
        // The gap under a card belongs to no card.
        const QRect rect = visualRect(index).adjusted(0, 0, 0, -report_center_rows::kCardGap);
        if (!rect.contains(event->position().toPoint()))
            return;
    }
    pressPart(index.row(), {});
}

void RcRowsView::pressPart(int row, const QString &name)
{
    // Mouse and accessibility both end here, so a new pressable part needs its action in this one
    // place.
    if (name == u"toggle")
        m_model->toggleOriginal(row);
    else
        Q_EMIT opened(row); // the row and its tag chip open the report
}

void RcRowsView::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key and Enter the one on the number pad. Other keys go to the list view,
    // which moves the current row with the arrows.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        Q_EMIT opened(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- RcTableHead

RcTableHead::RcTableHead(QString eyebrow, QString title, QStringList headings, QWidget *parent)
    : QWidget(parent), m_eyebrow(std::move(eyebrow)), m_title(std::move(title)),
      m_headings(std::move(headings))
{
    setObjectName(QStringLiteral("report-center-table-head"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize RcTableHead::sizeHint() const
{
    const int eyebrow =
        QFontMetrics(KKitStyle::font(reports_type::kRcTableHeadEyebrowPx, QFont::Bold)).height();
    const int title =
        QFontMetrics(KKitStyle::font(reports_type::kRcTableHeadTitlePx, QFont::ExtraBold)).height();
    const int heading =
        QFontMetrics(KKitStyle::font(reports_type::kRcTableHeadHeadingPx, QFont::Bold)).height();
    // Adds up the same steps as `paintEvent`: 14 above, 2 after the eyebrow, 12 after the title,
    // 10 under the headings and 2 for the line. A change in one place has to be made in the other.
    return {600, 14 + eyebrow + 2 + title + 12 + heading + 10 + 2};
}

QSize RcTableHead::minimumSizeHint() const
{
    // The head may become narrower, but not lower, as its height does not depend on the width.
    return {200, sizeHint().height()};
}

void RcTableHead::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Reaches 8 pixels below the widget, where the clip cuts it off: the top corners are round,
    // and the lower border is not drawn, so the rows can join on below.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, 8), 12, 12);
    p.setClipRect(rect());
    p.setPen(QPen(reportspal::kBorder, 1));
    p.setBrush(KTheme::kSurface);
    p.drawPath(card);
    const QFont eyebrowFont = KKitStyle::font(reports_type::kRcTableHeadEyebrowPx, QFont::Bold);
    const QFont titleFont = KKitStyle::font(reports_type::kRcTableHeadTitlePx, QFont::ExtraBold);
    const QFont headingFont = KKitStyle::font(reports_type::kRcTableHeadHeadingPx, QFont::Bold);
    int y = 14;
    p.setPen(reportspal::kMuted);
    p.setFont(eyebrowFont);
    const int eh = QFontMetrics(eyebrowFont).height();
    p.drawText(
        QRect(16, y, width() - 32, eh), Qt::AlignLeft | Qt::TextSingleLine,
        QFontMetrics(eyebrowFont).elidedText(m_eyebrow.toUpper(), Qt::ElideRight, width() - 32));
    y += eh + 2;
    p.setPen(KTheme::kInk);
    p.setFont(titleFont);
    const int th = QFontMetrics(titleFont).height();
    p.drawText(QRect(16, y, width() - 32, th), Qt::AlignLeft | Qt::TextSingleLine, m_title);
    y += th + 12;
    const QList<QRect> columns = rcColumns(width());
    p.setFont(headingFont);
    p.setPen(reportspal::kMuted);
    const int hh = QFontMetrics(headingFont).height();
    // Ends with the shorter of the two lists, so a missing heading leaves its column empty and a
    // surplus one is not drawn.
    for (int i = 0; i < columns.size() && i < m_headings.size(); ++i) {
        const QRect cell(columns[i].left() + report_center_rows::kCellPad, y,
                         columns[i].width() - 2 * report_center_rows::kCellPad, hh);
        p.drawText(
            cell, Qt::AlignLeft | Qt::TextSingleLine,
            QFontMetrics(headingFont).elidedText(m_headings[i], Qt::ElideRight, cell.width()));
    }
    // Fills the last two pixels that `sizeHint` reserves, drawn at the end so it lies over the
    // card's side borders.
    p.fillRect(QRect(0, height() - 2, width(), 2), reportspal::kLink);
}
