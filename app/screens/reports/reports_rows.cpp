/*
 * Lays out, paints and handles input for the list of reports, as cards or as table rows. The model
 * holds the reports, their tags, the selection and the per-report language choice, and turns a row
 * into a layout of named, row-relative parts that it caches by width. The delegate paints those
 * parts, and the view hit-tests the same parts by name, so a part renamed in the layout code must
 * be renamed in both. Any change that affects a layout has to drop the cached one before the row
 * is announced as changed.
 */
#include "screens/reports/reports_rows.h"
#include "screens/reports/reports_palette.h"

#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/translation/reader_translation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRtCardGap = 10;
constexpr int kRtCardPad = 14;
constexpr int kRtCellPad = 8;
constexpr int kRtRowPad = 10;
constexpr int kRtCheck = 18;

// The name is more than a label: the delegate picks its special painters by "check" and "alert",
// and the view finds click targets by "check", "toggle" and "tag".
RcPart rtPart(RcPart::Kind kind, const QString &name, QRect rect)
{
    RcPart part;
    part.kind = kind;
    part.name = name;
    part.rect = rect;
    return part;
}

// The label offers the state the user is not in: while the original is shown it reads "show
// translation". The width is the text plus 22 pixels of padding, capped at `maxWidth`, and the
// height never falls below 18.
RcPart rtToggle(bool showOriginal, QPoint at, int maxWidth)
{
    RcPart toggle = rtPart(RcPart::Toggle, QStringLiteral("toggle"), {});
    toggle.text = S::t(showOriginal ? QStringLiteral("reader_show_translation")
                                    : QStringLiteral("reader_show_original"));
    toggle.font = KKitStyle::font(reports_type::kRtTogglePx, QFont::DemiBold);
    toggle.ink = KTheme::kPrimary;
    const QFontMetrics metrics(toggle.font);
    toggle.rect = QRect(at, QSize(std::min(maxWidth, metrics.horizontalAdvance(toggle.text) + 22),
                                  std::max(18, metrics.height() + 4)));
    return toggle;
}

// Carries both the name and the photo, since the photo may be empty; the delegate then paints the
// part without the picture store.
RcPart rtAvatar(const ReportsItem &row, QPoint at, int side)
{
    RcPart avatar = rtPart(RcPart::Avatar, QStringLiteral("avatar"), QRect(at, QSize(side, side)));
    avatar.text = row.finalName;
    avatar.photo = row.finalPhoto;
    return avatar;
}

// Stacks the sections from top to bottom with `y` as the first free pixel row, so each optional
// section moves everything below it. All rectangles are relative to the row's top left corner, and
// the delegate adds the row's position when painting.
RcRowLayout rtCard(const ReportsItem &row, int width, const ReportsRowContext &context)
{
    RcRowLayout out;
    const bool awaiting = row.canConfirm;
    // The colour also works as a flag: the delegate compares it with `kWaiting` to choose the
    // thicker outline.
    out.border = awaiting ? reportspal::kWaiting : reportspal::kBorder;
    const int left = kRtCardPad;
    // Usable width between the paddings: a 360 pixel row gives 360 - 28 = 332. The floor of 60
    // keeps the text widths below positive in a very narrow view.
    const int inner = std::max(60, width - 2 * kRtCardPad);
    int y = kRtCardPad;
    const QFont idFont = KKitStyle::font(reports_type::kRtCardIdPx, QFont::Bold);
    const QFont small = KKitStyle::font(reports_type::kRtCardPx);
    const QFontMetrics idMetrics(idFont);
    const QFontMetrics smallMetrics(small);

    // 1. Check box, "#id", the date and the status pill.
    int x = left;
    if (row.bulkConfirmable) {
        out.parts.append(
            rtPart(RcPart::Icon, QStringLiteral("check"), QRect(x, y, kRtCheck, kRtCheck)));
        out.parts.last().spoken = QStringLiteral("#") + row.number;
        x += kRtCheck + 8;
    }
    // Built before anything is placed on this line, because its height takes part in the line
    // height and its left edge limits the date. It may take up to half of the inner width.
    RcPart pill = rcpaint::statusPill(row.statusLabel, row.statusColor, inner / 2);
    const int lineHeight = std::max({idMetrics.height(), pill.rect.height(), kRtCheck});
    const QString id = QStringLiteral("#") + row.number;
    const int idWidth = idMetrics.horizontalAdvance(id) + 1;
    out.parts.append(rcpaint::text(QStringLiteral("id"), id, idFont, reportspal::kLink,
                                   QRect(x, y + 1, idWidth, lineHeight)));
    if (!pill.text.isEmpty()) {
        // `QRect::right()` is inclusive, hence the -1: with a left edge of 14 and an inner width
        // of 332 the pill's last pixel column is 345.
        pill.rect.moveTopRight(QPoint(left + inner - 1, y));
        out.parts.append(pill);
    }
    const int dateLeft = x + idWidth + 8;
    // The date gets what remains between the number and the pill, less 8 pixels on either side;
    // without a pill it runs to the inner edge. When nothing remains, the width is clamped to zero
    // instead of going negative.
    const int dateRight = pill.text.isEmpty() ? left + inner : pill.rect.left() - 8;
    out.parts.append(
        rcpaint::text(QStringLiteral("date"), row.date, small, reportspal::kMuted,
                      QRect(dateLeft, y + 2, std::max(0, dateRight - dateLeft), lineHeight)));
    y += lineHeight + 8;

    // 2. The subject on at most three lines.
    const QFont subjectFont = KKitStyle::font(reports_type::kRtCardSubjectPx, QFont::ExtraBold);
    const QString &subject = row.subjectAs(context.showOriginal);
    // The limit of three lines is given both here and to the part itself. The two must agree, or
    // the reserved height will not match the painted text.
    const int subjectHeight = rcpaint::textHeight(subject, subjectFont, inner, 3);
    out.parts.append(rcpaint::text(QStringLiteral("subject"), subject, subjectFont, KTheme::kInk,
                                   QRect(left, y, inner, subjectHeight), 3));
    y += subjectHeight;

    // 3. Type and origin chips, then the request tag.
    QList<RcPart> chips;
    if (const QString &type = row.typeLabel; !type.isEmpty())
        chips.append(rcpaint::metaChip(QStringLiteral("type"), type, std::nullopt, inner));
    if (const QString &origin = row.origin; !origin.isEmpty())
        chips.append(
            rcpaint::metaChip(QStringLiteral("origin"), origin, reportspal::kOrigin, inner));
    if (context.tag) {
        RcPart tag = rtPart(RcPart::Tag, QStringLiteral("tag"),
                            QRect(QPoint(), rcpaint::tagSize(*context.tag)));
        tag.text = QString::number(context.tag->id);
        tag.spoken = rcpaint::tagSpoken(*context.tag);
        // A tag has a size of its own, so it is cut to the card's inner width before it is flowed
        // along with the other chips.
        tag.rect.setWidth(std::min(tag.rect.width(), inner));
        chips.append(tag);
    }
    if (!chips.isEmpty()) {
        y += 8;
        // The chips are placed here, before they are copied into `out.parts`; the returned height
        // moves `y` past however many lines they needed.
        y += rcpaint::flowChips(chips, QPoint(left, y), inner);
        out.parts.append(chips);
    }

    // 4. The excerpt on at most two lines, and the translation switch.
    const QString &excerpt = row.excerptAs(context.showOriginal);
    if (!excerpt.isEmpty()) {
        const QFont font = KKitStyle::font(reports_type::kRtCardPx2);
        const int h = rcpaint::textHeight(excerpt, font, inner, 2);
        out.parts.append(rcpaint::text(QStringLiteral("excerpt"), excerpt, font, KTheme::kSlate,
                                       QRect(left, y + 6, inner, h), 2));
        y += 6 + h;
    }
    if (row.hasOriginal) {
        out.parts.append(rtToggle(context.showOriginal, QPoint(left, y + 4), inner));
        // `QRect::bottom()` is the last row inside the rectangle, so +1 gives the first free one.
        // The same step appears wherever `y` continues below a part.
        y = out.parts.last().rect.bottom() + 1;
    }

    // 5. The last change and who made it.
    y += 10;
    int textLeft = left;
    const QString &updated = row.updatedAt;
    // The time takes at most half of the line, for instance 166 of 332 pixels, so that a long text
    // leaves room for the name.
    const int updatedWidth = std::min(inner / 2, smallMetrics.horizontalAdvance(updated) + 1);
    out.parts.append(rcpaint::text(QStringLiteral("updated"), updated, small, reportspal::kMuted,
                                   QRect(textLeft, y + 2, updatedWidth, smallMetrics.height())));
    textLeft += updatedWidth + 10;
    if (const QString &name = row.finalName; !name.isEmpty()) {
        out.parts.append(rtAvatar(row, QPoint(textLeft, y), 20));
        // The name starts 26 pixels in, past the 20 pixel avatar and a gap of 6, and its width
        // ends at the card's inner edge, or is zero if that edge is already passed.
        out.parts.append(
            rcpaint::text(QStringLiteral("name"), name, small, reportspal::kMuted,
                          QRect(textLeft + 26, y + 2, std::max(0, left + inner - textLeft - 26),
                                smallMetrics.height())));
    }
    // The line is as tall as the avatar or the text with its 2 pixel offset, whichever is larger.
    // The avatar's 20 pixels are reserved even when there is no name.
    y += std::max(20, smallMetrics.height() + 2);

    // 6. The assistant's usage.
    QList<RcPart> usage;
    if (const QString &tokens = row.aiTokens; !tokens.isEmpty())
        usage.append(rcpaint::metaChip(QStringLiteral("tokens"), tokens, reportspal::kDone, inner,
                                       QStringLiteral("memory")));
    if (const QString &cost = row.aiCost; !cost.isEmpty())
        usage.append(rcpaint::metaChip(QStringLiteral("cost"), cost, reportspal::kWaiting, inner,
                                       QStringLiteral("payments")));
    if (!usage.isEmpty()) {
        y += 8;
        y += rcpaint::flowChips(usage, QPoint(left, y), inner);
        out.parts.append(usage);
    }

    // 7. Waiting for the user's confirmation.
    if (awaiting) {
        const QFont font = KKitStyle::font(reports_type::kRtCardDemiBoldPx, QFont::DemiBold);
        // The 44 pixels are the insets `rtPaintAlert` uses, 34 on the left for the icon and 10 on
        // the right; the 16 added to the height are its 8 above and 8 below. Change them in both
        // places, or the text will wrap differently from how it was measured.
        const int h = rcpaint::textHeight(context.awaiting, font, inner - 44, 3);
        RcPart alert = rcpaint::text(QStringLiteral("alert"), context.awaiting, font,
                                     reportspal::kAlert.fg, QRect(left, y + 10, inner, h + 16), 3);
        out.parts.append(alert);
        y = alert.rect.bottom() + 1;
    }
    // The gap between cards is part of the row's own height. The delegate leaves those last 10
    // pixels unpainted and the view ignores clicks in them.
    out.height = y + kRtCardPad + kRtCardGap;
    return out;
}

// Fills five independent columns that all start at the same top. Each one reports how far down it
// reaches, and `bottom` keeps the largest value, so the tallest column sets the row height.
RcRowLayout rtTable(const ReportsItem &row, int width, const ReportsRowContext &context)
{
    RcRowLayout out;
    // In table mode this colour is the fill of the whole row, not an outline; the delegate paints
    // it that way.
    out.border = row.canConfirm ? reportspal::kWaitingFill : KTheme::kSurface;
    const QList<QRect> columns = reportsColumns(width);
    const QFont small = KKitStyle::font(reports_type::kRtTablePx);
    const QFont bold = KKitStyle::font(reports_type::kRtTableBoldPx, QFont::Bold);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics boldMetrics(bold);
    const int top = kRtRowPad;
    int bottom = top;
    // Returns the padded column as an anchor with zero height, as the height is known only once
    // the content is measured. In a 1000 pixel row, column 1 spans 130 to 579, so its cell starts
    // at 138 and is 434 wide. Widths are kept at 20 or more.
    auto cell = [&](int column) {
        return QRect(columns[column].left() + kRtCellPad, top,
                     std::max(20, columns[column].width() - 2 * kRtCellPad), 0);
    };

    // Number: the check box, "#id" over the date.
    {
        const QRect c = cell(0);
        // The check box's place is kept in every row so that the numbers line up.
        const int x = c.left() + kRtCheck + 6;
        if (row.bulkConfirmable) {
            out.parts.append(rtPart(RcPart::Icon, QStringLiteral("check"),
                                    QRect(c.left(), top, kRtCheck, kRtCheck)));
            out.parts.last().spoken = QStringLiteral("#") + row.number;
        }
        // In a 1000 pixel row the cell covers 8 to 121 and the text starts at 8 + 18 + 6 = 32,
        // which leaves 89 pixels. The minimum of 10 holds for narrow columns.
        const int w = std::max(10, c.right() - x);
        out.parts.append(rcpaint::text(QStringLiteral("id"), QStringLiteral("#") + row.number, bold,
                                       reportspal::kLink,
                                       QRect(x, top + 1, w, boldMetrics.height())));
        int y = top + 1 + boldMetrics.height();
        if (const QString date = row.date; !date.isEmpty()) {
            out.parts.append(rcpaint::text(QStringLiteral("date"), date, small, reportspal::kMuted,
                                           QRect(x, y + 2, w, smallMetrics.height())));
            y += 2 + smallMetrics.height();
        }
        bottom = std::max(bottom, y);
    }
    // Subject: two lines, the origin chip, one line of excerpt, the switch, the tag.
    {
        const QRect c = cell(1);
        const QFont subjectFont = KKitStyle::font(reports_type::kRtTableSubjectPx, QFont::Bold);
        const QString &subject = row.subjectAs(context.showOriginal);
        const int h = rcpaint::textHeight(subject, subjectFont, c.width(), 2);
        out.parts.append(rcpaint::text(QStringLiteral("subject"), subject, subjectFont,
                                       KTheme::kInk, QRect(c.left(), top, c.width(), h), 2));
        int y = top + h;
        if (const QString &origin = row.origin; !origin.isEmpty()) {
            RcPart chip =
                rcpaint::metaChip(QStringLiteral("origin"), origin, reportspal::kOrigin, c.width());
            // The chip comes with its size but without its place in the cell, so it is moved
            // before it is stored; `append` copies the part.
            chip.rect.moveTopLeft(QPoint(c.left(), y + 4));
            out.parts.append(chip);
            y = chip.rect.bottom() + 1;
        }
        if (const QString &excerpt = row.excerptAs(context.showOriginal); !excerpt.isEmpty()) {
            out.parts.append(
                rcpaint::text(QStringLiteral("excerpt"), excerpt, small, KTheme::kSlate,
                              QRect(c.left(), y + 4, c.width(), smallMetrics.height())));
            y += 4 + smallMetrics.height();
        }
        if (row.hasOriginal) {
            out.parts.append(rtToggle(context.showOriginal, QPoint(c.left(), y + 2), c.width()));
            y = out.parts.last().rect.bottom() + 1;
        }
        if (context.tag) {
            RcPart tag = rtPart(RcPart::Tag, QStringLiteral("tag"),
                                QRect(QPoint(c.left(), y + 4), rcpaint::tagSize(*context.tag)));
            tag.text = QString::number(context.tag->id);
            tag.spoken = rcpaint::tagSpoken(*context.tag);
            out.parts.append(tag);
            y = tag.rect.bottom() + 1;
        }
        bottom = std::max(bottom, y);
    }
    // Type.
    if (const QString &type = row.typeLabel; !type.isEmpty()) {
        const QRect c = cell(2);
        RcPart chip = rcpaint::metaChip(QStringLiteral("type"), type, std::nullopt, c.width());
        chip.rect.moveTopLeft(c.topLeft());
        out.parts.append(chip);
        bottom = std::max(bottom, chip.rect.bottom() + 1);
    }
    // Status.
    if (!row.statusLabel.isEmpty()) {
        const QRect c = cell(3);
        RcPart pill = rcpaint::statusPill(row.statusLabel, row.statusColor, c.width());
        pill.rect.moveTopLeft(c.topLeft());
        out.parts.append(pill);
        bottom = std::max(bottom, pill.rect.bottom() + 1);
    }
    // Last change: the avatar beside the time, the name under it.
    {
        const QRect c = cell(4);
        const QString &name = row.finalName;
        int x = c.left();
        if (!name.isEmpty()) {
            out.parts.append(rtAvatar(row, c.topLeft(), 24));
            // Moves the text past the 24 pixel avatar and a gap of 6. Without a name there is no
            // avatar, and the time starts at the cell's edge.
            x += 30;
        }
        const int w = std::max(10, c.right() - x);
        out.parts.append(rcpaint::text(QStringLiteral("updated"), row.updatedAt, small,
                                       KTheme::kSlate,
                                       QRect(x, top + 3, w, smallMetrics.height())));
        int y = top + 3 + smallMetrics.height();
        if (!name.isEmpty()) {
            out.parts.append(rcpaint::text(QStringLiteral("name"), name, small, reportspal::kMuted,
                                           QRect(x, y + 2, w, smallMetrics.height())));
            y += 2 + smallMetrics.height();
        }
        // With a name, the cell must reach at least below the avatar, which can be taller than the
        // lines of text; without one, the 0 drops out of the maximum.
        bottom = std::max({bottom, y, name.isEmpty() ? 0 : top + 24});
    }
    // The extra pixel is for the separator line the delegate draws on the row's last pixel row, so
    // that it does not cut into the padding.
    out.height = bottom + kRtRowPad + 1;
    return out;
}

// Draws all four looks: a checked box is filled with its accent, an unchecked one only outlined,
// and a disabled one uses a fainter colour for either. The inset of 0.75 is half the 1.5 pen
// width, which keeps the stroke inside `r`.
void rtPaintCheck(QPainter &p, const QRect &r, bool checked, bool enabled)
{
    const QColor accent = enabled ? reportspal::kDone : KRole::kTextFaint;
    p.setPen(QPen(checked ? accent : (enabled ? KRole::kTextFaint : reportspal::kBorder), 1.5));
    p.setBrush(checked ? accent : KTheme::kSurface);
    p.drawRoundedRect(QRectF(r).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    if (checked) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF o = r.topLeft();
        const qreal s = r.width();
        // The points of the tick are fractions of the box's side, so it scales with the box. For
        // 18 pixels they are (4.5, 9.36), (7.74, 12.6) and (13.68, 5.76).
        p.drawPolyline(QList<QPointF>{o + QPointF(s * 0.25, s * 0.52),
                                      o + QPointF(s * 0.43, s * 0.7),
                                      o + QPointF(s * 0.76, s * 0.32)});
    }
}

void rtPaintAlert(QPainter &p, const RcPart &part, const QPoint &origin)
{
    const QRect r = part.rect.translated(origin);
    p.setPen(Qt::NoPen);
    p.setBrush(reportspal::kAlert.bg);
    p.drawRoundedRect(QRectF(r), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    p.drawPixmap(QPoint(r.left() + 10, r.top() + 8),
                 KIcons::pixmap(QStringLiteral("hourglass_empty"), 16, part.ink,
                                p.device()->devicePixelRatioF()));
    RcPart text = part;
    // The rectangle has already been moved to the row's position, so the text is painted with a
    // zero origin; adding the origin again would shift it twice.
    text.rect = r.adjusted(34, 8, -10, -8);
    rcpaint::paintPart(p, text, QPoint(), nullptr, {});
}

} // namespace

// Rounds the running sum of the weights rather than each width, so rounding errors do not add up
// and neighbouring columns share an edge. The last edge is set to `width` itself. For 333 pixels
// the right edges are 43, 193, 226, 263 and 333, which gives widths of 43, 150, 33, 37 and 70.
QList<QRect> reportsColumns(int width)
{
    int total = 0;
    for (const int weight : kReportsColumnWeights)
        total += weight;
    QList<QRect> out;
    int left = 0;
    int used = 0;
    for (int i = 0; i < 5; ++i) {
        used += kReportsColumnWeights[i];
        const int right = i == 4 ? width : int(std::lround(double(width) * used / total));
        out.append(QRect(left, 0, right - left, 0));
        left = right;
    }
    return out;
}

RcRowLayout reportsLayoutRow(const ReportsItem &row, ReportsRowMode mode, int width,
                             const ReportsRowContext &context)
{
    return mode == ReportsRowMode::Table ? rtTable(row, width, context)
                                         : rtCard(row, width, context);
}

// ---- ReportsRowsModel

ReportsRowsModel::ReportsRowsModel(QObject *parent) : QAbstractListModel(parent) {}

// Tags, selection and language choices are kept by report id and are left alone here, so they
// apply again to the same reports after a reload. The cache is reset inside the model reset, so
// views that react to its end find no layouts of the former rows.
void ReportsRowsModel::setRows(QList<ReportsItem> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_layouts.reset(int(m_rows.size()));
    endResetModel();
}

void ReportsRowsModel::appendRows(const QList<ReportsItem> &rows)
{
    // An empty append must stop here, because `beginInsertRows` needs a last row that is not
    // before the first. With 20 rows and 10 new ones the range is 20 to 29.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    // The cache has to match the new row count before `endInsertRows`, since views may ask for the
    // new heights as soon as it signals.
    m_layouts.resize(int(m_rows.size()));
    endInsertRows();
}

// Never changes the number of rows: with 20 rows held and 25 given, the first 20 are compared and
// the other 5 ignored. Equal rows keep their measured layout and are not repainted.
void ReportsRowsModel::replaceRows(const QList<ReportsItem> &rows)
{
    for (int i = 0; i < rows.size() && i < m_rows.size(); ++i) {
        if (rows.at(i) == m_rows.at(i))
            continue;
        m_rows[i] = rows.at(i);
        forget(i);
        repaint(i);
    }
}

// Returns 0 for an index out of range, so callers need no check of their own before asking.
qint64 ReportsRowsModel::idAt(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).id : 0;
}

int ReportsRowsModel::indexOf(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id)
            return i;
    return -1;
}

// Finds the rows whose tag appeared, vanished or changed in a compared field, and measures only
// those again. The comparison has to finish before `m_tags` is replaced, as it reads the old and
// the new map side by side.
void ReportsRowsModel::setTags(QMap<qint64, KRequestTag> tags)
{
    auto same = [](const KRequestTag *a, const KRequestTag *b) {
        // With at least one side missing, the tags are equal only if both are missing.
        if (!a || !b)
            return a == b;
        return a->kind == b->kind && a->kindLabel == b->kindLabel && a->stage == b->stage &&
               a->label == b->label && a->pct == b->pct && a->product == b->product;
    };
    QList<int> changed;
    for (int i = 0; i < m_rows.size(); ++i) {
        const qint64 id = idAt(i);
        auto before = m_tags.constFind(id);
        auto after = tags.constFind(id);
        if (!same(before == m_tags.constEnd() ? nullptr : &*before,
                  after == tags.constEnd() ? nullptr : &*after))
            changed.append(i);
    }
    m_tags = std::move(tags);
    for (const int i : std::as_const(changed)) {
        // The stale layout goes first: `repaint` emits `dataChanged`, and a listener may ask for
        // the row's height right away.
        forget(i);
        repaint(i);
    }
}

// The pointer leads into `m_tags` and must not be kept beyond the next `setTags`.
const KRequestTag *ReportsRowsModel::tagOf(qint64 id) const
{
    auto found = m_tags.constFind(id);
    return found == m_tags.constEnd() ? nullptr : &*found;
}

void ReportsRowsModel::setSelection(const QSet<qint64> &selected, bool busy)
{
    if (selected == m_selected && busy == m_busy)
        return;
    const bool busyChanged = busy != m_busy;
    const QSet<qint64> before = m_selected;
    m_selected = selected;
    m_busy = busy;
    // Only the check boxes change: the kept layouts stay, the rows paint again.
    if (busyChanged) {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        return;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        const qint64 id = idAt(i);
        // Only rows whose membership flipped are repainted: going from {1, 2} to {2, 3} touches
        // reports 1 and 3 and leaves 2 alone.
        if (before.contains(id) != m_selected.contains(id))
            repaint(i);
    }
}

void ReportsRowsModel::setAwaitingText(const QString &text)
{
    if (text == m_awaiting)
        return;
    m_awaiting = text;
    forgetAll();
}

// The cache tells layouts apart by row and width, not by mode, so switching must discard them all;
// otherwise a card layout could be painted as a table row.
void ReportsRowsModel::setMode(ReportsRowMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    forgetAll();
}

void ReportsRowsModel::toggleOriginal(int index)
{
    const qint64 id = idAt(index);
    // `remove` returns true if the id was in the set, so this one test flips the choice either
    // way. The set must change before the layout is dropped, because `makeLayout` reads it.
    if (!m_original.remove(id))
        m_original.insert(id);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (idAt(i) == id) {
            forget(i);
            repaint(i);
        }
    }
}

// Gathers all the state a layout depends on. Whatever is read here needs a `forget` or `forgetAll`
// in its setter; selection and busy are absent because the delegate reads them while painting.
RcRowLayout ReportsRowsModel::makeLayout(int index, int width) const
{
    const ReportsItem &record = m_rows.at(index);
    const qint64 id = record.id;
    ReportsRowContext context;
    context.tag = tagOf(id);
    context.showOriginal = showsOriginal(id);
    context.awaiting = m_awaiting;
    return reportsLayoutRow(record, m_mode, width, context);
}

// Unlike `rowHeight`, this does not check the index, so callers must pass an existing row.
RcRowLayout ReportsRowsModel::layoutOf(int index, int width) const
{
    return m_layouts.value(index, width, [&] { return makeLayout(index, width); });
}

int ReportsRowsModel::rowHeight(int index, int width) const
{
    if (index < 0 || index >= m_rows.size())
        return 0;
    return m_layouts.at(index, width, [&] { return makeLayout(index, width); }).height;
}

void ReportsRowsModel::forget(int index)
{
    m_layouts.forget(index);
}

// Drops the layouts before announcing the rows. An empty model emits nothing, since there would be
// no valid first or last index.
void ReportsRowsModel::forgetAll()
{
    m_layouts.forgetAll();
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void ReportsRowsModel::repaint(int i)
{
    Q_EMIT dataChanged(index(i), index(i));
}

int ReportsRowsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReportsRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ReportsItem &record = m_rows.at(index.row());
    // The text for display and for screen readers follows the row's language choice, so it matches
    // the subject on screen.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return record.subjectAs(showsOriginal(record.id));
    if (role == Qt::UserRole)
        return record.id;
    return {};
}

// ---- ReportsRowsDelegate

ReportsRowsDelegate::ReportsRowsDelegate(ReportsRowsModel *model, KRecordPictures *pictures,
                                         QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures)
{
}

// Paints the background for the mode first, then the parts over it. Focus takes precedence over
// the amber outline of a card. In a table, hover shows only on rows with the plain surface fill,
// so a waiting row keeps its amber.
void ReportsRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const QRect r = option.rect;
    const RcRowLayout layout = m_model->layoutOf(index.row(), r.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const qint64 id = m_model->idAt(index.row());
    if (m_model->mode() == ReportsRowMode::Card) {
        const bool amber = layout.border == reportspal::kWaiting;
        const QRectF card =
            QRectF(r.adjusted(0, 0, 0, -kRtCardGap)).adjusted(0.75, 0.75, -0.75, -0.75);
        painter->setPen(
            QPen(focused ? KTheme::kPrimary : layout.border, focused || amber ? 1.5 : 1));
        painter->setBrush(hovered ? KRole::kSurfaceSubtle : KTheme::kSurface);
        painter->drawRoundedRect(card, 12, 12);
    } else {
        // A report waiting for the user is pale amber; the border colour carries the fill.
        painter->fillRect(r, hovered && layout.border == KTheme::kSurface ? KRole::kSurfaceSubtle
                                                                          : layout.border);
        // Drawn after the fill, which would otherwise cover it, on the one pixel `rtTable` adds to
        // the height.
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), reportspal::kBorder);
        if (focused) {
            painter->setPen(QPen(KTheme::kPrimary, 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
        }
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QMap<qint64, KRequestTag> &tags = m_model->tags();
    // Looks the tag up at paint time and gives a null pixmap if the map does not hold it. The
    // device ratio is passed on so the pixmap suits the screen's scale.
    const auto tagPixmap = [&](qint64 tagId) {
        auto found = tags.constFind(tagId);
        return found == tags.constEnd() ? QPixmap() : rcpaint::tagPixmap(*found, ratio);
    };
    for (const RcPart &part : layout.parts) {
        // The check box is recognised by name before the general case, because its look depends on
        // the current selection and busy state, which the cached layout does not contain.
        if (part.name == u"check")
            rtPaintCheck(*painter, part.rect.translated(r.topLeft()), m_model->selected(id),
                         !m_model->busy());
        else if (part.name == u"alert")
            rtPaintAlert(*painter, part, r.topLeft());
        else if (part.kind == RcPart::Avatar)
            rcpaint::paintPart(*painter, part, r.topLeft(),
                               part.photo.isEmpty() ? nullptr : m_pictures, tagPixmap);
        else
            rcpaint::paintPart(*painter, part, r.topLeft(), m_pictures, tagPixmap);
    }
    painter->restore();
}

QSize ReportsRowsDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    // When a widget is set it must be a `QListView`, as the cast is unchecked. The viewport's
    // width decides how the texts wrap and therefore how tall the row is.
    const int width =
        view ? static_cast<const QListView *>(view)->viewport()->width() : option.rect.width();
    return {width, m_model->rowHeight(index.row(), width)};
}

// ---- ReportsRowsView

ReportsRowsView::ReportsRowsView(QWidget *parent)
    : RcPaintedRowsView(parent), m_model(new ReportsRowsModel(this))
{
    setObjectName(QStringLiteral("reports-rows"));
    // One object fills two roles, the Qt list model and the source of row layouts. Model and
    // delegate are children of the view and are destroyed with it.
    attach(m_model, m_model, new ReportsRowsDelegate(m_model, pictures(), this));
}

QRect ReportsRowsView::partRectOf(qint64 id, const QString &name) const
{
    const int row = m_model->indexOf(id);
    return row < 0 ? QRect() : partRect(row, name);
}

// Changes nothing itself: it emits the wanted state, and the box is drawn differently only after
// `setSelection` has been called. While busy, or in a row without a check box, it does nothing.
void ReportsRowsView::toggleAt(int row)
{
    if (m_model->busy() || partRect(row, QStringLiteral("check")).isEmpty())
        return;
    const qint64 id = m_model->idAt(row);
    Q_EMIT selectionToggled(id, !m_model->selected(id));
}

void ReportsRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class handles the release first, before any signal from this method can reach a
    // slot that changes the rows.
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (!index.isValid())
        return;
    const int row = index.row();
    // A little room around the check box, for a finger.
    if (partRect(row, QStringLiteral("check")).adjusted(-6, -6, 6, 6).contains(at)) {
        pressPart(row, QStringLiteral("check"));
        return;
    }
    for (const QString &name : {QStringLiteral("toggle"), QStringLiteral("tag")}) {
        if (partRect(row, name).contains(at)) {
            pressPart(row, name);
            return;
        }
    }
    if (m_model->mode() == ReportsRowMode::Card &&
        !visualRect(index).adjusted(0, 0, 0, -kRtCardGap).contains(at))
        return; // the gap under a card belongs to no card
    // No named part was hit, and the empty name makes `pressPart` open the report.
    pressPart(row, {});
}

// The one place where a part's name becomes an action; any name without a branch of its own opens
// the report.
void ReportsRowsView::pressPart(int row, const QString &name)
{
    if (name == u"check")
        toggleAt(row);
    else if (name == u"toggle")
        m_model->toggleOriginal(row);
    else if (name == u"tag")
        Q_EMIT tagOpened(m_model->idAt(row));
    else
        Q_EMIT opened(m_model->idAt(row));
}

bool ReportsRowsView::checkedAt(int row) const
{
    return m_model->selected(m_model->idAt(row));
}

// Enter and Space are consumed only when there is a current row; without one they go to the base
// class like other keys. Space is consumed even when `toggleAt` declines to act.
void ReportsRowsView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid()) {
        Q_EMIT opened(m_model->idAt(current.row()));
        return;
    }
    if (event->key() == Qt::Key_Space && current.isValid()) {
        toggleAt(current.row());
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- ReportsCardFrame

ReportsCardFrame::ReportsCardFrame(QWidget *parent) : QWidget(parent), m_border(reportspal::kBorder)
{
}

void ReportsCardFrame::setBorder(QColor colour)
{
    if (colour == m_border)
        return;
    m_border = colour;
    update();
}

// The outline is 1 pixel for the standard border colour and 1.5 for any other, so an accented card
// stands out by weight too. The 0.75 inset keeps the thicker stroke within the widget, where it
// would otherwise be clipped.
void ReportsCardFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, m_border == reportspal::kBorder ? 1 : 1.5));
    p.setBrush(KTheme::kSurface);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
}
