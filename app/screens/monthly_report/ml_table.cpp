/*
 * Shows the lines of a monthly report as one self-painted list, as a table when wide and as
 * stacked blocks otherwise. The model flattens groups, lines and opened card groups into a single
 * run of items; the delegate measures and draws an item, and the view turns presses into links or
 * toggles. Drawing can run without a painter to collect the tappable parts, so hit areas and
 * accessibility use the painted geometry. Heights are worked out apart from the drawing, so a
 * change of spacing in one must be made in the other. After a change the view's `relayout` fixes
 * its height and signals the outer scroll area, which then fits itself.
 */
#include "screens/monthly_report/ml_table.h"
#include "core/json_read.h"

#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/tabular.h"
#include "ui/theme/icons.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ml_table {

using Item = KMlLineModel::Item;
using Kind = KMlLineModel::Kind;
using Line = KMlLineModel::Line;
using Cell = ml::Column::Cell;

// Inner spacing of a cell, at each side.
constexpr int kPad = 8;
// A card group's lines stand this much further in than their parent.
constexpr int kIndent = 12;
// The width of the group-coloured strip at the left edge of a group's head and lines.
constexpr int kStripe = 3;
// The vertical gap between the stacked pieces of one line, such as the name and the details
// toggle. `height` and `draw` both count with it.
constexpr int kGap = 4;

/// The fonts of the table, by what they show.
struct Fonts {
    QFont cell = KKitStyle::font(monthly_report_type::kMlTableCellPx, QFont::Normal);
    QFont name = KKitStyle::font(monthly_report_type::kMlTableNamePx, QFont::Bold);
    QFont heading = KKitStyle::font(monthly_report_type::kMlTableHeadingPx, QFont::Bold);
    QFont headLabel = KKitStyle::font(monthly_report_type::kMlTableHeadLabelPx, QFont::ExtraBold);
    QFont headMeta = KKitStyle::font(monthly_report_type::kMlTableHeadMetaPx, QFont::DemiBold);
    QFont pill = KKitStyle::font(monthly_report_type::kMlTablePillPx, QFont::Bold);
    QFont amount = KKitStyle::font(monthly_report_type::kMlTableAmountPx, QFont::ExtraBold);
    QFont small = KKitStyle::font(monthly_report_type::kMlTablePx, QFont::Bold);
    QFont caption = KKitStyle::font(monthly_report_type::kMlTableCaptionPx, QFont::Normal);
    QFont toggle = KKitStyle::font(monthly_report_type::kMlTableTogglePx, QFont::DemiBold);
    QFont total = KKitStyle::font(monthly_report_type::kMlTableTotalPx, QFont::Bold);
};

// The set is shared and built on first use. The reference holds until a call finds a new scale or
// family and replaces the set, so fetch it anew for each job and do not store it.
const Fonts &fonts()
{
    // The kit's fonts follow the text scale and the application's font: read them anew when
    // either changed.
    static qreal scale = -1;
    static QString family;
    static std::unique_ptr<Fonts> made;
    const qreal now = KKitStyle::textScale();
    const QString nowFamily = QApplication::font().family();
    if (!made || scale != now || family != nowFamily) {
        made = std::make_unique<Fonts>();
        scale = now;
        family = nowFamily;
    }
    return *made;
}

int lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

int pillHeight()
{
    return lineHeight(fonts().pill) + 6;
}

// The toggle holds a 16-pixel icon, so smaller text does not make it lower: text 14 high gives
// max(14, 16) + 6 = 22.
int toggleHeight()
{
    return std::max(lineHeight(fonts().toggle), 16) + 6;
}

/// Draws `value` on one line in `box`, cut with an ellipsis when it does not fit.
void drawLine(QPainter &p, const QRect &box, const QString &value, const QFont &font,
              const QColor &color, Qt::Alignment align = Qt::AlignLeft)
{
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics metrics(font);
    p.drawText(box, int(align | Qt::AlignVCenter),
               metrics.elidedText(value, Qt::ElideRight, std::max(0, box.width())));
}

/// The width of a status pill of `label`.
int pillWidth(const QString &label)
{
    // The label is centred in the pill, so the 18 extra pixels leave 9 at each side.
    return QFontMetrics(fonts().pill).horizontalAdvance(label) + 18;
}

// A corner radius of half the height gives fully round ends. The painter keeps the changed pen,
// brush and antialiasing; `paint` restores them after the whole row.
void drawPill(QPainter &p, const QRect &box, const QString &label, const QString &tone)
{
    const KToneColors colours = mr::kPillTones.of(tone);
    const QColor ground = colours.bg, ink = colours.fg;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(box), box.height() / 2.0, box.height() / 2.0);
    drawLine(p, box, label, fonts().pill, ink, Qt::AlignHCenter);
}

// The heading and the total keep group -1 and no line, so code that looks up a group or a line
// must check the kind first.
Item make(Kind kind, int group = -1, int depth = 0, std::shared_ptr<const Line> line = {})
{
    Item item;
    item.kind = kind;
    item.group = group;
    item.depth = depth;
    item.line = std::move(line);
    return item;
}

// The one test for what can be pressed, used by the mouse and by accessibility. Other parts, such
// as the lock or the summary, only report what is drawn and where.
bool tappable(const KMlLineDelegate::Part &part)
{
    return part.name == u"ml-link" || part.name == u"monthly-card-details";
}

// Scales the alpha the colour already has: one at 0.5 with a share of 0.5 ends at 0.25.
QColor faded(QColor color, qreal share)
{
    color.setAlphaF(color.alphaF() * share);
    return color;
}

} // namespace ml_table

// ---- columns

QList<ml::Column> ml::columns(const area::monthly_report::MonthlyReportListPage &page)
{
    const auto t = [&page](const char *key) { return page.t(QString::fromLatin1(key)); };
    const bool income = page.side == u"in";
    QList<Column> out;
    out.append({Column::Cell::Date, t(income ? "col_in_date" : "col_out_date"), 96});
    // The width 0 is a placeholder: the partner column takes what the fixed columns leave, and
    // `minimumWidth` counts `kPartnerMinWidth` for it.
    out.append({Column::Cell::Partner, t(income ? "col_client" : "col_partner"), 0});
    if (page.invoiceColumn)
        out.append({Column::Cell::Invoice, t("col_invoice_no"), 150});
    out.append({Column::Cell::Dept, t("col_dept"), 96});
    if (page.kindColumn)
        out.append({Column::Cell::Kind, t("col_expense_kind"), 150});
    if (page.bankRouteColumn) {
        out.append({Column::Cell::Bank, t("col_bank"), 170});
        out.append({Column::Cell::Route, t("col_route"), 96});
    }
    // The last value sets the heading to the right, above the right-aligned figures.
    out.append({Column::Cell::Amount, t("col_amount"), 104, true});
    out.append({Column::Cell::Status, t("col_status"), 92});
    return out;
}

QList<ml::Column> ml::blockColumns(const QList<Column> &columns,
                                   const area::monthly_report::MonthlyReportListPage &page)
{
    // These two labels are looked up with the same keys as in `columns`, because the comparison
    // below relies on equal texts.
    const QString amount = page.t(QStringLiteral("col_amount"));
    const QString partner =
        page.t(page.side == u"in" ? QStringLiteral("col_client") : QStringLiteral("col_partner"));
    QList<Column> out;
    for (const Column &column : columns) {
        // The partner and the amount already stand on the block's first line. A column of another
        // cell that carries the same label as one of them is left out as well.
        if (column.cell == Column::Cell::Partner || column.cell == Column::Cell::Amount ||
            column.label == amount || column.label == partner)
            continue;
        out.append(column);
    }
    return out;
}

// The fixed widths plus the partner column's least width. With no optional column that is 96 + 96
// + 104 + 92 = 388, plus `kPartnerMinWidth`.
int ml::minimumWidth(const QList<Column> &columns)
{
    int sum = 0;
    for (const Column &column : columns)
        sum += column.cell == Column::Cell::Partner ? kPartnerMinWidth : column.width;
    return sum;
}

// ---- model

KMlLineModel::KMlLineModel(QObject *parent) : QAbstractListModel(parent) {}

// Rebuilds the flat list: the heading, then each group's head with its lines, then the total.
// `open` holds the keys of card groups to show opened; keys that match nothing are ignored. A page
// without groups gives an empty list, with neither heading nor total.
void KMlLineModel::setPage(const area::monthly_report::MonthlyReportListPage &page,
                           const QSet<QString> &open)
{
    beginResetModel();
    m_groups.clear();
    m_items.clear();
    if (!page.groups.empty()) {
        m_items.push_back(ml_table::make(Kind::Header));
        int index = 0;
        for (const area::monthly_report::MonthlyReportListGroup &group : page.groups) {
            const int g = int(m_groups.size());
            m_groups.push_back({group.label, group.meta, mr::hexColor(group.color),
                                KIcons::of(group.icon, mr::kWhite)});
            m_items.push_back(ml_table::make(Kind::Head, g));
            int r = 0;
            for (const Line &row : group.rows) {
                // The row is copied into a shared object, so the items do not depend on `page`
                // staying alive, and copying an item does not copy its line.
                Item item = ml_table::make(Kind::Line, g, 0, std::make_shared<const Line>(row));
                if (item.line->cardGroup) {
                    // The key is made of positions: the third row of the first group is "0/2", and
                    // its second child is "0/2/1". It therefore means the same line only while the
                    // page keeps its order.
                    item.key = QStringLiteral("%1/%2").arg(index).arg(r);
                    item.open = open.contains(item.key);
                }
                m_items.push_back(item);
                // Passes the local `item` and not the one just stored, because appending may move
                // the vector's elements.
                if (item.open)
                    appendChildren(m_items, item, open);
                ++r;
            }
            ++index;
        }
        if (!m_groups.empty())
            m_items.push_back(ml_table::make(Kind::Total));
        else
            m_items.clear();
    }
    // Needs the finished list, as each item looks at the one after it.
    markCloses(m_items);
    endResetModel();
}

// Appends the children depth first, so that the descendants of a line directly follow it, which
// `toggle` relies on. `parent` must have a line and must not be an element of `out`, since growing
// `out` would leave the reference dangling.
void KMlLineModel::appendChildren(std::vector<Item> &out, const Item &parent,
                                  const QSet<QString> &open) const
{
    int c = 0;
    for (const Line &row : parent.line->children) {
        Item child = ml_table::make(Kind::Line, parent.group, parent.depth + 1,
                                    std::make_shared<const Line>(row));
        if (child.line->cardGroup) {
            child.key = parent.key + QLatin1Char('/') + QString::number(c);
            child.open = open.contains(child.key);
        }
        out.push_back(child);
        if (child.open)
            appendChildren(out, child, open);
        // Counts plain children too, so a key gives the child's position among all its siblings.
        ++c;
    }
}

// Decides which lines draw the rule below them, and clears the measured heights. For a line with
// two children only the second child closes: the line and the first child are each followed by a
// child, so the family reads as one row.
void KMlLineModel::markCloses(std::vector<Item> &items) const
{
    for (size_t i = 0; i < items.size(); ++i) {
        Item &item = items[i];
        item.height[0] = item.height[1] = -1;
        if (item.kind != Kind::Line)
            continue;
        const bool nextIsChild =
            i + 1 < items.size() && items[i + 1].kind == Kind::Line && items[i + 1].depth > 0;
        item.closes = !nextIsChild;
    }
}

// Covers only the items in the list now. Closing a card group removes its descendants, so the keys
// of opened ones inside it are gone too.
QSet<QString> KMlLineModel::openKeys() const
{
    QSet<QString> out;
    for (const Item &item : m_items)
        if (item.open)
            out.insert(item.key);
    return out;
}

// Opens or closes a card group in place. A row out of range, a row without a line and a line that
// is no card group are ignored.
void KMlLineModel::toggle(int row)
{
    if (row < 0 || row >= rowCount() || !item(row).line || !item(row).line->cardGroup)
        return;
    Item &at = m_items[size_t(row)];
    if (at.open) {
        int end = row + 1;
        // The descendants are the run of deeper lines behind the row. For row 4 at depth 0,
        // followed by depths 1, 2, 1, 0, the search ends at row 8, and rows 5 to 7 are removed.
        while (end < rowCount() && item(end).kind == Kind::Line && item(end).depth > at.depth)
            ++end;
        at.open = false;
        // A card group without children has nothing to remove, and an empty range must not be
        // announced to the views.
        if (end > row + 1) {
            beginRemoveRows({}, row + 1, end - 1);
            m_items.erase(m_items.begin() + row + 1, m_items.begin() + end);
            endRemoveRows();
        }
    } else {
        at.open = true;
        // Collected apart for two reasons: the number of rows must be known before the insertion
        // is announced, and `at` refers into `m_items`, which must not grow while it is read.
        std::vector<Item> children;
        // The empty set leaves nested card groups closed, whatever their state was before.
        appendChildren(children, at, {});
        if (!children.empty()) {
            beginInsertRows({}, row + 1, row + int(children.size()));
            m_items.insert(m_items.begin() + row + 1, children.begin(), children.end());
            endInsertRows();
        }
    }
    markCloses(m_items);
    // The toggled row looks different too: its arrow turns, and it may gain or lose its rule.
    // Without children this is the only signal that gets it painted again.
    Q_EMIT dataChanged(index(row), index(row));
    Q_EMIT openChanged();
}

// Clears the heights of both layouts. The items are measured again on the next request, so a
// `relayout` has to follow.
void KMlLineModel::invalidateHeights()
{
    for (Item &item : m_items)
        item.height[0] = item.height[1] = -1;
}

int KMlLineModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so an item has no rows of its own.
    return parent.isValid() ? 0 : int(m_items.size());
}

// Gives heads and lines as text for reading aloud; the delegate paints from the item itself. The
// heading and the total give nothing.
QVariant KMlLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Item &at = item(index.row());
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (at.kind) {
    case Kind::Head:
        return QStringList{group(at.group).label, group(at.group).meta}.join(QLatin1Char(' '));
    case Kind::Line:
        return QStringList{at.line->partner, at.line->date, at.line->amount, at.line->statusLabel}
            .join(QStringLiteral(", "));
    default:
        return {};
    }
}

// ---- painting

KMlLineDelegate::KMlLineDelegate(KMlLineView *view) : QStyledItemDelegate(view), m_view(view) {}

// Measures an item once per layout: slot 0 is the table, slot 1 the blocks, and a negative value
// means not measured yet. The sums must mirror the steps in `draw`, or the content is cut or
// leaves a gap.
int KMlLineDelegate::height(const KMlLineModel::Item &item, bool wide) const
{
    using namespace ml_table;
    int &cached = item.height[wide ? 0 : 1];
    if (cached >= 0)
        return cached;
    const Fonts &f = fonts();
    int h = 0;
    switch (item.kind) {
    case Kind::Header:
        h = wide ? 2 * 9 + lineHeight(f.heading) + 1 : 0;
        break;
    case Kind::Head:
        h = 2 * 8 + std::max(14, lineHeight(f.headLabel));
        break;
    case Kind::Total:
        h = 2 * 10 + lineHeight(f.total);
        break;
    case Kind::Line: {
        const Line &line = *item.line;
        const int name = std::max(lineHeight(f.name), lineHeight(f.small));
        if (item.depth > 0) {
            // A child line is the same in both layouts. With a name 16, a caption 14 and a pill 20
            // high this is 12 + 16 + 4 + 14 + 4 + 20 = 70, and the rule makes it 71.
            h = 2 * 6 + name + kGap + lineHeight(f.caption) + kGap + pillHeight();
            if (line.cardGroup)
                h += kGap + toggleHeight();
            if (line.manual)
                h += kGap + lineHeight(f.small);
        } else if (wide) {
            h = 2 * 9 + std::max({name, pillHeight(), lineHeight(f.cell)});
            if (line.cardGroup)
                h += kGap + toggleHeight();
        } else {
            h = 2 * 10 + std::max(name, lineHeight(f.amount));
            if (line.cardGroup)
                h += kGap + toggleHeight();
            // The block's height depends on the view's columns, so these must be in place before
            // an item is measured.
            const int others = int(m_view->blockColumns().size());
            h += others * (6 + std::max(lineHeight(f.cell), pillHeight()));
        }
        // Counted for every line, even one that draws no rule, so opening a card group does not
        // change the height of its own row.
        h += 1; // the rule
        break;
    }
    }
    cached = h;
    return h;
}

QSize KMlLineDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const KMlLineModel::Item &item = m_view->lineModel()->item(index.row());
    return {m_view->minimumTableWidth(), height(item, m_view->wide())};
}

void KMlLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    painter->save();
    draw(painter, m_view->lineModel()->item(index.row()), option.rect, nullptr);
    painter->restore();
}

// Runs the drawing without a painter, so each part lies exactly where it is painted. The
// rectangles are in the coordinates of `rect`.
QList<KMlLineDelegate::Part> KMlLineDelegate::parts(const KMlLineModel::Item &item,
                                                    const QRect &rect) const
{
    QList<Part> out;
    draw(nullptr, item, rect, &out);
    return out;
}

// Either paints or collects: without `p` nothing is drawn, and without `parts` nothing is
// recorded. Steps that move a position run in both modes. The heading, the heads and the total
// have no parts and return early when there is no painter.
void KMlLineDelegate::draw(QPainter *p, const KMlLineModel::Item &item, const QRect &rect,
                           QList<Part> *parts) const
{
    using namespace ml_table;
    const Fonts &f = fonts();
    const QList<ml::Column> &columns = m_view->columns();
    const bool wide = m_view->wide();
    const KMlLineModel *model = m_view->lineModel();

    if (item.kind == Kind::Header) {
        if (!p)
            return;
        p->fillRect(rect, mr::kTableGround);
        p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), mr::kRule);
        int x = rect.left();
        // The partner column gets the row's width less the fixed columns: 900 wide with 388 of
        // fixed columns leaves 512. The same sum is used for the lines, which keeps headings and
        // cells aligned.
        const int partner =
            std::max(0, rect.width() - (ml::minimumWidth(columns) - ml::kPartnerMinWidth));
        for (const ml::Column &column : columns) {
            const int w = column.cell == Cell::Partner ? partner : column.width;
            drawLine(*p, QRect(x + kPad, rect.top(), w - 2 * kPad, rect.height() - 1), column.label,
                     f.heading, mr::kSlate, column.right ? Qt::AlignRight : Qt::AlignLeft);
            x += w;
        }
        return;
    }
    if (item.kind == Kind::Total) {
        if (!p)
            return;
        p->fillRect(rect, mr::kTableGround);
        const QString total = m_view->totalLabel();
        // Rounded up and widened by a pixel, so that a fraction of a digit's width does not cut
        // the figure.
        const int valueWidth = int(std::ceil(kTabularAdvance(QFontMetricsF(f.total), total))) + 1;
        const QRect inner = rect.adjusted(kPad + 4, 0, -kPad - 4, 0);
        p->setFont(f.total);
        p->setPen(mr::kInk);
        kDrawTabular(*p,
                     QRectF(inner.right() - valueWidth, inner.top(), valueWidth, inner.height()),
                     Qt::AlignLeft, total);
        // The word stands right-aligned to the left of the figure, with 16 pixels between them.
        drawLine(*p,
                 QRect(inner.left(), inner.top(), inner.width() - valueWidth - 16, inner.height()),
                 m_view->t("total"), f.total, mr::kInk, Qt::AlignRight);
        return;
    }

    // Looked up only here because the heading and the total, handled above, have no group.
    const KMlLineModel::Group &group = model->group(item.group);
    if (item.kind == Kind::Head) {
        if (!p)
            return;
        p->fillRect(rect, mr::kHeadGround);
        // A light wash of the group's colour over the head's ground; the strip on the left then
        // carries the full colour.
        p->fillRect(rect, ml_table::faded(group.color, 0.10));
        p->fillRect(QRect(rect.left(), rect.top(), kStripe, rect.height()), group.color);
        int x = rect.left() + kStripe + 9;
        const int mid = rect.top() + rect.height() / 2;
        KKitStyle::paintIcon(*p, QRectF(x, mid - 7, 14, 14), group.icon, group.color);
        x += 14 + 8;
        const int room = rect.right() - kPad - x;
        // The label is served first and may take all the room; the meta text gets what remains and
        // is dropped when nothing does.
        const int labelWidth =
            std::min(room, QFontMetrics(f.headLabel).horizontalAdvance(group.label) + 1);
        drawLine(*p, QRect(x, rect.top(), labelWidth, rect.height()), group.label, f.headLabel,
                 mr::kInk);
        x += labelWidth + 8;
        if (!group.meta.isEmpty() && x < rect.right() - kPad)
            drawLine(*p, QRect(x, rect.top(), rect.right() - kPad - x, rect.height()), group.meta,
                     f.headMeta, mr::kSlate);
        return;
    }

    // A line of a group, or of a card group.
    const Line &line = *item.line;
    if (p) {
        p->fillRect(rect, mr::kWhite);
        p->fillRect(QRect(rect.left(), rect.top(), kStripe, rect.height()),
                    ml_table::faded(group.color, 0.55));
        // Lines inside an opened card group have no rule between them; it comes below the last
        // one.
        if (item.closes)
            p->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                        wide ? mr::kLineRule : mr::kRule);
    }
    const int nameHeight = std::max(lineHeight(f.name), lineHeight(f.small));

    // The partner cell: the lock of a fixed line, the name (underlined for a link) and a card
    // group's details line.
    const auto partnerCell = [&](const QRect &box) {
        int x = box.left();
        const QRect nameLine(box.left(), box.top(), box.width(), nameHeight);
        // A card group shows no lock, even when it is marked as fixed.
        if (line.fixed && !line.cardGroup) {
            const QString lock = QStringLiteral("🔒 ");
            const int w = QFontMetrics(f.small).horizontalAdvance(lock);
            const QRect lockBox(x, nameLine.top(), std::min(w, box.width()), nameHeight);
            if (p) {
                // Drawn whole: the emoji comes from a fallback font the metrics may not know.
                p->setFont(f.small);
                p->setPen(mr::kInk);
                p->drawText(lockBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, lock);
            }
            if (parts)
                parts->append({QStringLiteral("mr-fixed-lock"), lockBox, {}});
            x += lockBox.width();
        }
        const QFontMetrics metrics(f.name);
        // `QRect::right()` is the last pixel inside, so the edge is one further: a box from 10
        // with width 100 has right 109 and ends at 110.
        const int room = std::max(0, box.right() + 1 - x);
        const int w = std::min(room, metrics.horizontalAdvance(line.partner) + 1);
        const QRect nameBox(x, nameLine.top(), w, nameHeight);
        if (p) {
            drawLine(*p, nameBox, line.partner, f.name, mr::kInk);
            if (!line.link.empty()) {
                // The name is centred in its line, so half the spare height comes before the
                // ascent. With a line of 20, a font height of 16 and an ascent of 12 the underline
                // lies 2 + 12 + 2 = 16 below the top.
                const int base =
                    nameBox.top() + (nameHeight - metrics.height()) / 2 + metrics.ascent() + 2;
                p->fillRect(QRect(nameBox.left(), base, nameBox.width() - 1, 1), mr::kGrey);
            }
        }
        if (parts && !line.link.empty())
            parts->append({QStringLiteral("ml-link"), nameBox, line.partner});
        if (!line.cardGroup)
            return;
        const QString title = m_view->detailsText();
        const int th = toggleHeight();
        // Wide enough for the 16-pixel icon, the 4-pixel gap and the title, with 6 to spare. The
        // same box is painted and pressed, so the title reacts as well as the arrow.
        const QRect toggle(
            box.left(), nameLine.bottom() + 1 + kGap,
            std::min(box.width(), QFontMetrics(f.toggle).horizontalAdvance(title) + 16 + 6 + 4),
            th);
        if (p) {
            KKitStyle::paintIcon(*p, QRectF(toggle.left(), toggle.top() + (th - 16) / 2.0, 16, 16),
                                 KIcons::named(item.open ? QStringLiteral("expand_more")
                                                         : QStringLiteral("chevron_right")),
                                 mr::kLink);
            drawLine(*p, toggle.adjusted(16 + 4, 0, 0, 0), title, f.toggle, mr::kLink);
        }
        if (parts)
            parts->append({QStringLiteral("monthly-card-details"), toggle, title});
    };

    // A department cell: the group's icon in its colour, 5 apart, and its label.
    const auto deptCell = [&](const QRect &box, bool right) {
        if (!p)
            return;
        // 19 is the icon's 14 pixels plus the gap of 5. In a box narrower than that the label's
        // width falls below zero, and it is cut to zero when drawn.
        const int labelWidth =
            std::min(box.width() - 19, QFontMetrics(f.cell).horizontalAdvance(group.label) + 1);
        const int x = right ? box.right() + 1 - labelWidth - 19 : box.left();
        const int mid = box.top() + box.height() / 2;
        KKitStyle::paintIcon(*p, QRectF(x, mid - 7, 14, 14), group.icon, group.color);
        drawLine(*p, QRect(x + 19, box.top(), std::max(0, labelWidth), box.height()), group.label,
                 f.cell, mr::kCellInk);
    };
    // The text and ink of the columns that are plain text. The partner, department, amount and
    // status have drawing of their own and get an empty text here.
    const auto plain = [&](const ml::Column &column) -> std::pair<QString, QColor> {
        switch (column.cell) {
        case Cell::Date:
            return {line.date, mr::kCellInk};
        case Cell::Invoice:
            return {line.invoice, mr::kSlate};
        case Cell::Kind:
            return {line.kind, mr::kCellInk};
        case Cell::Bank:
            return {line.bank, mr::kSlate};
        case Cell::Route:
            return {line.route, mr::kCellInk};
        default:
            return {};
        }
    };
    const auto pill = [&](const QRect &box, bool right) {
        if (!p)
            return;
        const int h = pillHeight();
        // A long label does not push the pill out of its cell: the width stops at the box and the
        // text is elided.
        const int w = std::min(box.width(), pillWidth(line.statusLabel));
        const int x = right ? box.right() + 1 - w : box.left();
        drawPill(*p, QRect(x, box.top() + (box.height() - h) / 2, w, h), line.statusLabel,
                 line.tone);
    };

    if (item.depth > 0) {
        // A card group's line: under the partner column in the table, under the name otherwise.
        int left = rect.left() + kStripe + 10;
        int right = rect.right() - 10;
        if (wide) {
            int x = rect.left();
            const int partner =
                std::max(0, rect.width() - (ml::minimumWidth(columns) - ml::kPartnerMinWidth));
            // Walks the columns up to the partner's to find its left and right edge, because a
            // child's content stays within that column.
            for (const ml::Column &column : columns) {
                const int w = column.cell == Cell::Partner ? partner : column.width;
                if (column.cell == Cell::Partner) {
                    left = x + kPad;
                    right = x + w - kPad - 1;
                    break;
                }
                x += w;
            }
        }
        // Each level moves the content 12 pixels in, so a child of a child starts 24 further
        // right, and its width shrinks by as much.
        left += kIndent * item.depth;
        const int width = std::max(0, right + 1 - left);
        int y = rect.top() + 6;
        // A thin guide beside the children; it stops a pixel short where the closing rule runs.
        if (p)
            p->fillRect(QRect(left - 6, rect.top(), 2, rect.height() - (item.closes ? 1 : 0)),
                        mr::kRule);
        const int partnerHeight = nameHeight + (line.cardGroup ? kGap + toggleHeight() : 0);
        partnerCell(QRect(left, y, width, partnerHeight));
        y += partnerHeight + kGap;
        const int captionHeight = lineHeight(f.caption);
        const QString summary = line.dept + QStringLiteral(" · ") + line.amount;
        if (p)
            drawLine(*p, QRect(left, y, width, captionHeight), summary, f.caption, mr::kSlate);
        if (parts)
            parts->append(
                {QStringLiteral("ml-summary"), QRect(left, y, width, captionHeight), summary});
        y += captionHeight + kGap;
        pill(QRect(left, y, width, pillHeight()), false);
        y += pillHeight() + kGap;
        if (line.manual) {
            const QRect box(left, y, width, lineHeight(f.small));
            if (p)
                drawLine(*p, box, m_view->manualText(), f.small, mr::kSplit);
            if (parts)
                parts->append({QStringLiteral("ml-manual"), box, m_view->manualText()});
        }
        return;
    }

    if (wide) {
        const int top = rect.top() + 9;
        // The same maximum as in `height`, so the cells are centred in the space that was measured
        // for them.
        const int lineBox = std::max({nameHeight, pillHeight(), lineHeight(f.cell)});
        const int partner =
            std::max(0, rect.width() - (ml::minimumWidth(columns) - ml::kPartnerMinWidth));
        int x = rect.left();
        for (const ml::Column &column : columns) {
            const int w = column.cell == Cell::Partner ? partner : column.width;
            const QRect box(x + kPad, top, w - 2 * kPad, lineBox);
            switch (column.cell) {
            case Cell::Partner:
                // The name is centred with the other cells, while the box reaches on downwards
                // because a card group's toggle hangs below it.
                partnerCell(QRect(box.left(), top + (lineBox - nameHeight) / 2, box.width(),
                                  rect.bottom() - top));
                break;
            case Cell::Dept:
                deptCell(box, false);
                break;
            case Cell::Amount:
                if (p) {
                    p->setFont(f.cell);
                    p->setPen(mr::kInk);
                    // Figures that fit are drawn with tabular digits; one that is too wide falls
                    // back to plain text, which can be cut with an ellipsis.
                    const qreal natural = kTabularAdvance(QFontMetricsF(f.cell), line.amount);
                    if (natural <= box.width())
                        kDrawTabular(*p, QRectF(box), Qt::AlignRight, line.amount);
                    else
                        drawLine(*p, box, line.amount, f.cell, mr::kInk, Qt::AlignRight);
                }
                break;
            case Cell::Status:
                pill(box, false);
                break;
            default:
                if (p) {
                    const auto [value, color] = plain(column);
                    drawLine(*p, box, value, f.cell, color);
                }
            }
            x += w;
        }
        return;
    }

    // The block: the partner and the amount on top, then one line per further column.
    const int left = rect.left() + kStripe + 10;
    const int right = rect.right() - 10;
    int y = rect.top() + 10;
    const int firstLine = std::max(nameHeight, lineHeight(f.amount));
    const QFontMetricsF amountMetrics(f.amount);
    const int amountWidth = int(std::ceil(kTabularAdvance(amountMetrics, line.amount))) + 1;
    if (p) {
        p->setFont(f.amount);
        p->setPen(mr::kInk);
        kDrawTabular(*p, QRectF(right + 1 - amountWidth, y, amountWidth, firstLine), Qt::AlignLeft,
                     line.amount);
    }
    const int partnerHeight = firstLine + (line.cardGroup ? kGap + toggleHeight() : 0);
    // The partner gives way to the amount: its width ends 10 pixels before the figure, however
    // long the name is.
    partnerCell(QRect(left, y + (firstLine - nameHeight) / 2,
                      std::max(0, right + 1 - left - amountWidth - 10), partnerHeight));
    y += partnerHeight;
    const int rowHeight = std::max(lineHeight(f.cell), pillHeight());
    // Each further column takes 6 pixels and one row, exactly what `height` adds for it.
    for (const ml::Column &column : m_view->blockColumns()) {
        y += 6;
        const QRect box(left, y, right + 1 - left, rowHeight);
        if (p) {
            // The caption may take up to half the width and the value gets the rest. In a box 300
            // wide, a caption of 80 takes 81, and the value starts 12 further, at 93.
            const int labelWidth = std::min(
                box.width() / 2, QFontMetrics(f.caption).horizontalAdvance(column.label) + 1);
            drawLine(*p, QRect(left, y, labelWidth, rowHeight), column.label, f.caption,
                     mr::kSlate);
            const QRect value = box.adjusted(labelWidth + 12, 0, 0, 0);
            if (column.cell == Cell::Dept)
                deptCell(value, true);
            else if (column.cell == Cell::Status)
                pill(value, true);
            else {
                const auto [text, color] = plain(column);
                drawLine(*p, value, text, f.cell, color, Qt::AlignRight);
            }
        }
        y += rowHeight;
    }
}

// ---- view

KMlLineView::KMlLineView(QWidget *parent)
    : QListView(parent), m_model(new KMlLineModel(this)), m_delegate(new KMlLineDelegate(this))
{
    setObjectName(QStringLiteral("ml-lines"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view is made as tall as its content, so it does not scroll itself; the surrounding table
    // scrolls sideways.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    // The pointer's shape has to follow moves without a pressed button, which arrive only with
    // tracking on.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Opening or closing a card group changes the rows and with them the view's height. A new page
    // is not covered here, so `setPage` calls `relayout` itself.
    connect(m_model, &KMlLineModel::rowsInserted, this, &KMlLineView::relayout);
    connect(m_model, &KMlLineModel::rowsRemoved, this, &KMlLineView::relayout);
    KKitStyle::followTextScale(this, [this] {
        // The cached heights belong to the old fonts and must go first, or `relayout` would add
        // them up again.
        m_model->invalidateHeights();
        relayout();
    });
}

void KMlLineView::setPage(const area::monthly_report::MonthlyReportListPage &page, bool wide,
                          const QSet<QString> &open)
{
    // The columns come before the model's reset, because measuring the items reads them, and the
    // block columns are derived from the full ones.
    m_columns = ml::columns(page);
    m_blockColumns = ml::blockColumns(m_columns, page);
    m_labels = page.labels;
    m_details = page.editorDetails;
    m_manual = page.editorManual;
    m_totalLabel = page.totalLabel;
    m_income = page.side == u"in";
    m_wide = wide;
    m_model->setPage(page, open);
    relayout();
}

// Both layouts keep their own measured heights, so going back and forth does not measure the lines
// again.
void KMlLineView::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    relayout();
}

QString KMlLineView::t(std::string_view key) const
{
    return m_labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

// Needs no test for hidden rows: the heading is the one that gets hidden, and its height is 0 in
// the block layout.
int KMlLineView::contentHeight() const
{
    int sum = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        sum += m_delegate->height(m_model->item(row), m_wide);
    return sum;
}

void KMlLineView::relayout()
{
    // The heading shows only in the table layout.
    for (int row = 0; row < m_model->rowCount(); ++row)
        setRowHidden(row, m_model->item(row).kind == KMlLineModel::Kind::Header && !m_wide);
    // Sets the size that follows from the current rows and layout, and signals last, so that a
    // listener asking for `contentHeight` sees the new state. Call it after anything that changes
    // rows, columns, fonts or layout.
    setMinimumWidth(minimumTableWidth());
    setFixedHeight(contentHeight());
    scheduleDelayedItemsLayout();
    viewport()->update();
    Q_EMIT contentHeightChanged();
}

// The rectangles are in viewport coordinates, the same as the mouse positions they are compared
// with. A hidden or unknown row has no parts.
QList<KMlLineDelegate::Part> KMlLineView::partsOf(int row) const
{
    if (row < 0 || row >= m_model->rowCount() || isRowHidden(row))
        return {};
    const QRect rect = visualRect(m_model->index(row));
    if (!rect.isValid())
        return {};
    return m_delegate->parts(m_model->item(row), rect);
}

// Gives the row and the part's index among all parts of that row, not just the tappable ones, or
// -1 for both when nothing tappable is there.
std::pair<int, int> KMlLineView::tappableAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return {-1, -1};
    const QList<KMlLineDelegate::Part> parts = partsOf(index.row());
    for (int i = 0; i < parts.size(); ++i) {
        if (ml_table::tappable(parts[i]) && parts[i].rect.contains(pos))
            return {index.row(), i};
    }
    return {-1, -1};
}

void KMlLineView::press(int row, const KMlLineDelegate::Part &part)
{
    if (part.name == u"monthly-card-details") {
        // Toggling changes the rows below, so row numbers and parts found earlier no longer hold
        // afterwards.
        m_model->toggle(row);
        return;
    }
    if (part.name == u"ml-link")
        mr::go(m_model->item(row).line->link);
}

void KMlLineView::mousePressEvent(QMouseEvent *event)
{
    // Remembers only what was pressed; the action waits for the release. Another button clears the
    // memory.
    m_pressed = event->button() == Qt::LeftButton ? tappableAt(event->position().toPoint())
                                                  : std::pair(-1, -1);
    event->accept();
}

void KMlLineView::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken and cleared in one step, so a press is answered at most once. It counts only when the
    // left button is released over the part it went down on; sliding off cancels it.
    const std::pair<int, int> pressed = std::exchange(m_pressed, {-1, -1});
    event->accept();
    if (pressed.first < 0 || event->button() != Qt::LeftButton ||
        tappableAt(event->position().toPoint()) != pressed)
        return;
    const QList<KMlLineDelegate::Part> parts = partsOf(pressed.first);
    if (pressed.second < parts.size())
        press(pressed.first, parts[pressed.second]);
}

void KMlLineView::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = tappableAt(event->position().toPoint()).first >= 0;
    viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->accept();
}

// Lists the tappable parts only, in drawing order, and `accessiblePress` counts in the same order.
// The details toggle is reported as checkable, and as checked while its card group is open.
QList<KPaintedRowsAccess::Part> KMlLineView::accessibleParts(int row) const
{
    QList<Part> out;
    for (const KMlLineDelegate::Part &part : partsOf(row)) {
        if (!ml_table::tappable(part))
            continue;
        Part each;
        each.name = part.text;
        each.rect = part.rect;
        each.checkable = part.name == u"monthly-card-details";
        each.checked = each.checkable && m_model->item(row).open;
        out.append(each);
    }
    return out;
}

// A row as a whole does nothing when pressed; only its parts do.
bool KMlLineView::accessibleRowPressable(int row) const
{
    Q_UNUSED(row);
    return false;
}

void KMlLineView::accessiblePress(int row, int part)
{
    QList<KMlLineDelegate::Part> parts = partsOf(row);
    // `part` is a position in the list from `accessibleParts`, so the parts left out there must be
    // taken out here before the index is used.
    parts.erase(
        std::remove_if(parts.begin(), parts.end(),
                       [](const KMlLineDelegate::Part &p) { return !ml_table::tappable(p); }),
        parts.end());
    if (part >= 0 && part < parts.size())
        press(row, parts[part]);
}

// ---- table

KMlLineTable::KMlLineTable(const area::monthly_report::MonthlyReportListPage &page, bool wide,
                           const QSet<QString> &open, QWidget *parent)
    : QScrollArea(parent), m_view(new KMlLineView)
{
    setObjectName(QStringLiteral("ml-table"));
    setFrameShape(QFrame::NoFrame);
    // The view is widened to fill the viewport but not made narrower than its minimum; below that
    // the sideways bar appears.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    // The page is set before the signal is connected, so its first height goes unheard; the `fit`
    // at the end of the constructor makes up for it.
    m_view->setPage(page, wide, open);
    setWidget(m_view);
    connect(m_view, &KMlLineView::contentHeightChanged, this, &KMlLineTable::fit);
    fit();
}

void KMlLineTable::setWide(bool wide)
{
    m_view->setWide(wide);
}

// The width decides whether the sideways bar is needed, so the height has to be worked out again.
void KMlLineTable::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

// Makes the table as high as its lines, so that the surrounding page does the vertical scrolling.
// When the lines are wider than the table the bar's height is added, or it would cover the last
// line: lines of 400 and a bar of 14 give 414.
void KMlLineTable::fit()
{
    const bool sideways = width() < m_view->minimumTableWidth();
    const int bar = sideways ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(m_view->contentHeight() + bar);
}
