/*
 * Shows attendance records as striped cards in a list. Each row is turned once into a card of
 * ready texts, colours and chips; the model keeps rows, cards and measured heights side by side
 * under the same index. The view takes row heights from the model, and the delegate paints the
 * card directly instead of going through the item roles. Measuring and painting share one layout
 * function, so a change to spacing or fonts must be made in both or rows will clip or leave gaps.
 * A click becomes the view's activated signal only while the view is tappable.
 */
#include "screens/attendance_admin/att_records.h"
#include "core/json_read.h"

#include "l10n/s.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>

namespace att_records {

// Pixel measures used by both layOut and the painter. kPadX is counted on both sides, after the
// stripe on the left.
constexpr int kPadX = 14;
constexpr int kPadY = 12;
constexpr int kStripe = 4;
constexpr int kLineGap = 6;
constexpr int kFlowGap = 6;
constexpr int kRadius = 12;

QFont nameFont()
{
    return KKitStyle::font(attendance_admin_type::kNameFontPx, QFont::ExtraBold);
}
QFont dateFont()
{
    return KKitStyle::font(attendance_admin_type::kDateFontPx, QFont::Bold);
}
QFont pillFont()
{
    return KKitStyle::font(attendance_admin_type::kPillFontPx, QFont::ExtraBold);
}
QFont punchFont()
{
    return KKitStyle::font(attendance_admin_type::kPunchFontPx, QFont::Bold);
}
QFont notesFont()
{
    return KKitStyle::font(attendance_admin_type::kNotesFontPx, QFont::Normal);
}

// Adds 8 px on each side and 3 above and below. The painter elides at 12 px less than the pill's
// width, so a label in a full-width pill is never shortened.
QSize pillSize(const QString &label)
{
    const QFontMetrics fm(pillFont());
    return {fm.horizontalAdvance(label) + 16, fm.height() + 6};
}

// Sizes come in the order of card.chips; the painter relies on this to match each place to its
// chip by index.
QList<QSize> chipSizes(const AttRecordCard &card, int width)
{
    QList<QSize> sizes;
    for (const KMetaChipData &chip : card.chips)
        sizes.append(KMetaChipPaint::size(chip, width));
    return sizes;
}

// Gives at most two lines. simplified() folds line breaks and runs of spaces, so the text wraps
// only by width, and notes of nothing but whitespace give no lines. The second line takes all that
// is left and is elided.
QStringList noteLines(const QString &notes, int width)
{
    if (notes.isEmpty())
        return {};
    const QFontMetrics fm(notesFont());
    QStringList lines;
    QString rest = notes.simplified();
    while (!rest.isEmpty() && lines.size() < 2) {
        if (lines.size() == 1 || fm.horizontalAdvance(rest) <= width) {
            lines.append(fm.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        int cut = rest.size();
        // Stops at one character, so even a very narrow card takes something off `rest` in each
        // pass.
        while (cut > 1 && fm.horizontalAdvance(rest.left(cut)) > width)
            --cut;
        // The search starts at `cut` itself, so a space just behind the fitting part counts. In
        // "late train today" with 10 characters fitting, index 10 is a space and "late train"
        // stays whole; with 12 fitting, the cut moves back to 10. Without a space the word itself
        // is split.
        const int space = rest.lastIndexOf(u' ', cut);
        if (space > 0)
            cut = space;
        lines.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

// The result of measuring one card: `inner` is the usable text width and the other numbers are
// block heights. A height of 0 means the block is absent and its gap is left out too.
struct Layout {
    int inner = 0;
    int line1 = 0;
    int line2 = 0;
    int chips = 0;
    QStringList notes;
    int height = 0;
};

// Adds up the blocks that are present, each after the first with a gap of 6. A width of 320 leaves
// 288 inside. With a first line of 20, a second of 22, no chips and one note line of 16, the
// height is 12 + 20 + 6 + 22 + 6 + 16 + 12 = 94.
Layout layOut(const AttRecordCard &card, int width)
{
    Layout out;
    out.inner = std::max(40, width - kStripe - 2 * kPadX);
    out.line1 = std::max(QFontMetrics(nameFont()).height(), QFontMetrics(dateFont()).height());
    if (!card.statusLabel.isEmpty() || !card.punch.isEmpty())
        out.line2 = std::max(card.statusLabel.isEmpty() ? 0 : pillSize(card.statusLabel).height(),
                             QFontMetrics(punchFont()).height());
    // With no list for the places, only the total height is wanted here; the painter repeats the
    // call to get the rectangles.
    out.chips = kFlowSizes(chipSizes(card, out.inner), out.inner, kFlowGap, nullptr);
    out.notes = noteLines(card.notes, out.inner);
    int h = kPadY + out.line1;
    if (out.line2 > 0)
        h += kLineGap + out.line2;
    if (out.chips > 0)
        h += kLineGap + out.chips;
    if (!out.notes.isEmpty())
        h += kLineGap + int(out.notes.size()) * QFontMetrics(notesFont()).lineSpacing();
    out.height = h + kPadY;
    return out;
}

} // namespace att_records

namespace ar = att_records;

// ---- AttRecordCard

QString AttRecordCard::shortDate(const QString &date)
{
    // Text shorter than a full date is passed through unchanged. Otherwise the first five
    // characters go, so "2024-03-09" becomes "03/09".
    if (date.size() < 10)
        return date;
    return date.mid(5).replace(u'-', u'/');
}

// A missing end shows the working text while the record is open and dashes otherwise: a start of
// 09:00 with no end on a closed record gives "09:00 – --:--".
QString AttRecordCard::punchLine(const AttendanceRecord &row)
{
    const QString &in = row.in;
    QString end = row.out;
    if (end.isEmpty())
        end = row.open ? S::t(QStringLiteral("attc_working")) : QStringLiteral("--:--");
    return (in.isEmpty() ? QStringLiteral("--:--") : in) + QStringLiteral(" – ") + end;
}

// Falls back when the colour is empty or cannot be read, because the stripe, the pill tint and the
// pill text all use the result.
QColor AttRecordCard::statusColour(const AttendanceRecord &row)
{
    const QString css = row.statusColor.trimmed();
    const QColor parsed = css.isEmpty() ? QColor() : KTheme::fromCss(css);
    return parsed.isValid() ? parsed : aapal::kStatusFallback;
}

AttRecordCard AttRecordCard::from(const AttendanceRecord &row)
{
    AttRecordCard card;
    card.name = row.name;
    card.date = shortDate(row.date);
    card.accent = statusColour(row);
    card.statusLabel = row.statusLabel;
    if (!row.in.isEmpty() || !row.out.isEmpty())
        card.punch = punchLine(row);
    const qint64 worked = row.worked;
    const qint64 late = row.late;
    // Overtime and zangyo share one chip: 30 and 45 are shown as the formatted sum of 75. Chips
    // are added only for positive amounts, so zeros take no space.
    const qint64 extra = row.overtime + row.zangyo;
    if (worked > 0)
        card.chips.append(
            {kHm(worked), KIcons::named(QStringLiteral("schedule"), aapal::kTeal), aapal::kTeal});
    if (late > 0)
        card.chips.append({S::t(QStringLiteral("attc_late")) + QLatin1Char(' ') +
                               QString::number(late) + S::t(QStringLiteral("attr_min")),
                           QIcon(), aapal::kAmber});
    if (extra > 0)
        card.chips.append({S::t(QStringLiteral("attc_overtime")) + QLatin1Char(' ') + kHm(extra),
                           QIcon(), aapal::kOrange});
    const QString &type = row.absenceType;
    const QString &notes = row.notes;
    if (!type.isEmpty() || !notes.isEmpty()) {
        QStringList parts;
        // A part equal to an earlier one is dropped: type "Leave", reason "Leave" and notes
        // "Doctor" give "Leave · Doctor". The comparison is exact and covers the whole part.
        for (const QString &part : {type, row.absenceReason, notes})
            if (!part.isEmpty() && !parts.contains(part))
                parts.append(part);
        card.notes = parts.join(QStringLiteral(" · "));
    }
    return card;
}

// ---- painting

int AttRecordPaint::height(const AttRecordCard &card, int width)
{
    // The gap below the card belongs to the row height; paint takes the same kGap off the bottom
    // before it draws.
    return ar::layOut(card, width).height + kGap;
}

void AttRecordPaint::paint(QPainter &p, const QRect &whole, const AttRecordCard &card, bool hovered)
{
    using namespace att_records;
    const QRect r = whole.adjusted(0, 0, 0, -kGap);
    const Layout layout = layOut(card, r.width());
    kPaintStripedCard(p, r, kRadius, aapal::kLine,
                      hovered ? KRole::kSurfaceSubtle : aapal::kSurface, card.accent, kStripe);

    const int left = r.left() + kStripe + kPadX;
    const int width = layout.inner;
    int y = r.top() + kPadY;

    // The name takes the free width; the date sits at the end.
    const QFontMetrics dm(dateFont());
    // The date gets at most half the line, and the spare pixel keeps rounding from eliding it.
    // With 288 inside and a date 40 wide, the date takes 41 and the name 288 - 41 - 10 = 237.
    const int dateW = std::min(width / 2, dm.horizontalAdvance(card.date) + 1);
    p.setFont(dateFont());
    p.setPen(aapal::kMuted);
    p.drawText(QRect(left + width - dateW, y, dateW, layout.line1),
               Qt::AlignRight | Qt::AlignVCenter, dm.elidedText(card.date, Qt::ElideLeft, dateW));
    p.setFont(nameFont());
    p.setPen(aapal::kInk);
    const int nameW = std::max(10, width - dateW - 10);
    p.drawText(QRect(left, y, nameW, layout.line1), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(nameFont()).elidedText(card.name, Qt::ElideRight, nameW));
    y += layout.line1;

    if (layout.line2 > 0) {
        y += kLineGap;
        // Stays at the left edge when there is no status, which gives the punch times the whole
        // line.
        int pillRight = left;
        if (!card.statusLabel.isEmpty()) {
            const QSize size = pillSize(card.statusLabel);
            // The pill is capped at half the line, so a long status is elided rather than pushing
            // the times out, and it is centred in the line's height.
            const QRect pill(left, y + (layout.line2 - size.height()) / 2,
                             std::min(size.width(), width / 2), size.height());
            QColor tint = card.accent;
            tint.setAlphaF(0.12f);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(QRectF(pill), pill.height() / 2.0, pill.height() / 2.0);
            p.setFont(pillFont());
            p.setPen(card.accent);
            p.drawText(pill, Qt::AlignCenter,
                       QFontMetrics(pillFont())
                           .elidedText(card.statusLabel, Qt::ElideRight, pill.width() - 12));
            pillRight = pill.right() + 10;
        }
        if (!card.punch.isEmpty()) {
            const int punchW = std::max(10, left + width - pillRight);
            p.setFont(punchFont());
            p.setPen(aapal::kInk);
            p.drawText(QRect(pillRight, y, punchW, layout.line2), Qt::AlignRight | Qt::AlignVCenter,
                       QFontMetrics(punchFont()).elidedText(card.punch, Qt::ElideLeft, punchW));
        }
        y += layout.line2;
    }
    if (layout.chips > 0) {
        y += kLineGap;
        QList<QRect> places;
        // Must use the same width and gap as layOut, or the chips would wrap differently from the
        // height reserved for them. The places count from the origin and are moved to the card's
        // position when drawn.
        kFlowSizes(chipSizes(card, width), width, kFlowGap, &places);
        for (int i = 0; i < card.chips.size(); ++i)
            KMetaChipPaint::paint(p, places.value(i).translated(left, y), card.chips.at(i));
        y += layout.chips;
    }
    if (!layout.notes.isEmpty()) {
        y += kLineGap;
        p.setFont(notesFont());
        p.setPen(aapal::kMuted);
        const int lh = QFontMetrics(notesFont()).lineSpacing();
        // These lines were already wrapped and elided to this width by layOut, so they are drawn
        // as they are, one lineSpacing() apart as in the measured height.
        for (const QString &line : layout.notes) {
            p.drawText(QRect(left, y, width, lh), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lh;
        }
    }
}

// ---- AttRecordModel

AttRecordModel::AttRecordModel(QObject *parent) : QAbstractListModel(parent) {}

// Rows, cards and heights are replaced between the two reset calls, so a view that reads the model
// afterwards finds all three with the same count.
void AttRecordModel::setRows(const QList<AttendanceRecord> &rows)
{
    beginResetModel();
    m_rows = rows;
    m_cards.clear();
    for (const AttendanceRecord &row : rows)
        m_cards.append(AttRecordCard::from(row));
    m_heights.reset(int(m_rows.size()));
    endResetModel();
}

void AttRecordModel::appendRows(const QList<AttendanceRecord> &rows)
{
    // An empty batch must stop here, since beginInsertRows needs a last row not before the first.
    // Adding 10 rows to 20 announces 20 to 29.
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (const AttendanceRecord &row : rows) {
        m_rows.append(row);
        m_cards.append(AttRecordCard::from(row));
    }
    // The heights must cover the new rows before endInsertRows, because views may ask for them as
    // soon as the insertion is announced.
    m_heights.resize(int(m_rows.size()));
    endInsertRows();
}

int AttRecordModel::rowHeight(int index, int width) const
{
    return m_heights.at(index, width,
                        [&] { return AttRecordPaint::height(m_cards.at(index), width); });
}

// Measured heights depend on the fonts as well as on row and width, so they have to be dropped
// when the text size changes. The cards hold no measurements and can stay.
void AttRecordModel::invalidateHeights()
{
    m_heights.forgetAll();
}

int AttRecordModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AttRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AttRecordCard &card = m_cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // One spoken line for the whole card, such as "Name, 03/09, Present, 09:00 – 18:00".
        // Status and times are skipped when empty, so no stray commas appear.
        QStringList parts{card.name, card.date};
        if (!card.statusLabel.isEmpty())
            parts.append(card.statusLabel);
        if (!card.punch.isEmpty())
            parts.append(card.punch);
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

// ---- AttRecordDelegate

void AttRecordDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    // The casts are unchecked: this delegate works only with an AttRecordModel set directly on an
    // AttRecordView. A proxy model in between would make the first cast invalid.
    const auto *model = static_cast<const AttRecordModel *>(index.model());
    const auto *view = static_cast<const AttRecordView *>(listView());
    // Painting a card changes font, pen and brush; save and restore keep those from reaching the
    // next row.
    painter->save();
    AttRecordPaint::paint(*painter, option.rect, model->card(index.row()),
                          view->tappable() && (option.state & QStyle::State_MouseOver));
    painter->restore();
}

// ---- AttRecordView

AttRecordView::AttRecordView(QWidget *parent)
    : KFittedListView(parent), m_model(new AttRecordModel(this))
{
    setObjectName(QStringLiteral("attendance-control-records"));
    setModel(m_model);
    setItemDelegate(new AttRecordDelegate(this));
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { press(index.row()); });
}

// Cursor and hover colour both depend on this flag, so the viewport is repainted at once instead
// of waiting for the next mouse move.
void AttRecordView::setTappable(bool tappable)
{
    m_tappable = tappable;
    viewport()->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update();
}

int AttRecordView::rowHeightAt(int row, int width) const
{
    return m_model->rowHeight(row, width);
}

void AttRecordView::forgetHeights()
{
    m_model->invalidateHeights();
}

// Ignores presses while the list is not tappable and row numbers outside the model, so receivers
// of activated can use the row as an index straight away.
void AttRecordView::press(int row)
{
    if (m_tappable && row >= 0 && row < m_model->rowCount())
        emit activated(row);
}
