#include "ui/kit/record_row.h"

#include "ui/kit/kit_style.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kPadH = 12;
constexpr int kPadV = 10;
constexpr int kStripe = 3;
constexpr int kLeading = 36;
constexpr int kLeadingGap = 10;
constexpr int kTrailingGap = 8;
constexpr int kChevron = 16;
constexpr int kSubtitleGap = 2;
constexpr int kChipsGap = 6;
constexpr int kChipSpacing = 6;

QFont titleFont() { return KKitStyle::font(14, QFont::DemiBold); }
QFont subtitleFont() { return KKitStyle::font(12.5); }
QFont trailingFont() { return KKitStyle::font(12, QFont::DemiBold); }

QString oneParagraph(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return out;
}

struct Columns
{
    int textLeft;
    int textWidth;
    int trailingWidth;
};

Columns columnsOf(const KRecordRowData &row, int width)
{
    int left = kPadH + (row.stripe ? kStripe : 0);
    if (!row.leadingIcon.isNull())
        left += kLeading + kLeadingGap;
    int right = kPadH;
    if (row.tappable)
        right += kChevron + kTrailingGap;
    int trailing = 0;
    if (!row.trailing.isEmpty()) {
        trailing = qMin(QFontMetrics(trailingFont()).horizontalAdvance(row.trailing), width / 3);
        right += trailing + kTrailingGap;
    }
    return {left, qMax(1, width - left - right), trailing};
}

// Chip rectangles relative to the chips' top-left corner; returns the total height.
int layoutChips(const QList<KMetaChipData> &chips, int width, QList<QRect> *out)
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const KMetaChipData &chip : chips) {
        const QSize s = KMetaChipPaint::size(chip, width);
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowHeight + kChipSpacing;
            rowHeight = 0;
        }
        if (out)
            out->append(QRect(QPoint(x, y), s));
        x += s.width() + kChipSpacing;
        rowHeight = qMax(rowHeight, s.height());
    }
    return chips.isEmpty() ? 0 : y + rowHeight;
}

} // namespace

namespace KRecordRowPaint {

QStringList elidedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    const QString flat = oneParagraph(text);
    const QFontMetrics fm(font);
    if (flat.isEmpty())
        return {};
    if (fm.horizontalAdvance(flat) <= width)
        return {flat};
    QStringList lines;
    QTextLayout layout(flat, font);
    layout.beginLayout();
    int consumed = 0;
    while (lines.size() < maxLines - 1) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < flat.size())
        lines.append(fm.elidedText(flat.mid(consumed).trimmed(), Qt::ElideRight, width));
    return lines;
}

int height(const KRecordRowData &row, int width)
{
    const Columns c = columnsOf(row, width);
    int h = int(elidedLines(row.title, titleFont(), c.textWidth, 2).size())
            * QFontMetrics(titleFont()).height();
    if (!row.subtitle.trimmed().isEmpty()) {
        h += kSubtitleGap + int(elidedLines(row.subtitle, subtitleFont(), c.textWidth, 2).size())
                                * QFontMetrics(subtitleFont()).height();
    }
    if (!row.chips.isEmpty())
        h += kChipsGap + layoutChips(row.chips, c.textWidth, nullptr);
    if (!row.leadingIcon.isNull())
        h = qMax(h, kLeading);
    return h + 2 * kPadV;
}

void paint(QPainter &p, const QRect &r, const KRecordRowData &row, const KRecordRowState &state)
{
    p.save();
    p.fillRect(r, KTheme::kSurface);
    if (row.tappable && (state.hovered || state.pressed))
        p.fillRect(r, KKitStyle::withAlpha(KTheme::kInk, state.pressed ? 0.06 : 0.03));
    if (row.stripe)
        p.fillRect(QRect(r.left(), r.top(), kStripe, r.height()), *row.stripe);
    const Columns c = columnsOf(row, r.width());
    const int top = r.top() + kPadV;
    p.setRenderHint(QPainter::Antialiasing);
    if (!row.leadingIcon.isNull()) {
        const QRectF box(r.left() + kPadH + (row.stripe ? kStripe : 0), top, kLeading, kLeading);
        p.setPen(Qt::NoPen);
        p.setBrush(KKitStyle::withAlpha(row.leadingColor, 0.12));
        p.drawRoundedRect(box, 8, 8);
        KKitStyle::paintIcon(p, box.adjusted(8, 8, -8, -8), row.leadingIcon, row.leadingColor);
    }
    const int x = r.left() + c.textLeft;
    int y = top;
    const QFontMetrics tfm(titleFont());
    p.setFont(titleFont());
    p.setPen(KTheme::kInk);
    for (const QString &line : elidedLines(row.title, titleFont(), c.textWidth, 2)) {
        p.drawText(QRect(x, y, c.textWidth, tfm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += tfm.height();
    }
    if (!row.subtitle.trimmed().isEmpty()) {
        y += kSubtitleGap;
        const QFontMetrics sfm(subtitleFont());
        p.setFont(subtitleFont());
        p.setPen(KTheme::kHint);
        for (const QString &line : elidedLines(row.subtitle, subtitleFont(), c.textWidth, 2)) {
            p.drawText(QRect(x, y, c.textWidth, sfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       line);
            y += sfm.height();
        }
    }
    if (!row.chips.isEmpty()) {
        y += kChipsGap;
        QList<QRect> rects;
        layoutChips(row.chips, c.textWidth, &rects);
        for (qsizetype i = 0; i < rects.size(); ++i)
            KMetaChipPaint::paint(p, rects.at(i).translated(x, y), row.chips.at(i));
    }
    int right = r.right() + 1 - kPadH;
    if (row.tappable) {
        KKitStyle::paintChevron(p, QRectF(right - kChevron, top + 2, kChevron, kChevron),
                                Qt::RightArrow, KTheme::kOutline);
        right -= kChevron + kTrailingGap;
    }
    if (!row.trailing.isEmpty()) {
        const QFontMetrics fm(trailingFont());
        p.setFont(trailingFont());
        p.setPen(row.trailingColor.value_or(KTheme::kHint));
        p.drawText(QRect(right - c.trailingWidth, top, c.trailingWidth, tfm.height()),
                   Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(row.trailing, Qt::ElideRight, c.trailingWidth));
    }
    if (row.tappable && state.focused) {
        p.setPen(QPen(KKitStyle::withAlpha(KTheme::kPrimary, 0.8), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    p.restore();
}

} // namespace KRecordRowPaint
