/*
 * Shows the ledger's rows as a table or, when narrow, as cards, painting each row by hand and
 * telling which part of it was pressed. Rows are flattened to display values, held by the model
 * and drawn by the delegate, which takes mode, columns, selection and busy state from the view.
 * One geometry function places a row's parts for painting and hit testing alike, so both must get
 * the same columns. Widths are computed anew when rows, texts, text scale or view width change.
 * The view is fixed to the height of its content and has no scroll bars.
 */
#include "screens/receivables/rv_ledger_view.h"
#include "core/json_read.h"

#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/receivables.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <array>

namespace rvledgerview {

using Columns = RvLedgerView::Columns;

// The least content widths of the table's columns: checkbox, title, client, ticket, source,
// due, status, money, actions; a column is wider when what it shows needs it.
constexpr Columns kLeast{28, 100, 90, 60, 70, 90, 100, 100, 0};
// The widest the title and the client are laid out when there is room.
constexpr int kTitleMost = 240;
constexpr int kClientMost = 200;
// Lies on both sides of a column's content, so the 28 wide checkbox column takes up 40.
constexpr int kCellPad = 6;
// Space above and below the content of a table row.
constexpr int kRowPad = 12;
// The line and pill heights are fixed numbers, not font metrics; rowHeight(), geometry() and the
// paint functions all add up the same ones and must change together.
constexpr int kLine = 20;
constexpr int kSubLine = 18;
constexpr int kPill = 24;
constexpr int kIcon = 28;
constexpr int kIconGap = 4;
constexpr int kCheck = 18;
constexpr int kCardGap = 8;
constexpr int kCardPad = 14;
// Kept free above and below each card, which leaves 8 between two neighbours. A click there counts
// as a miss.
constexpr int kCardMargin = 4;

// Measuring, painting and hit testing each make their own set from here, so a text is painted in
// the font it was measured with.
struct Fonts {
    QFont bold = KKitStyle::font(receivables_type::kRvLedgerViewPx, QFont::Bold);
    QFont body = KKitStyle::font(receivables_type::kRvLedgerViewBodyPx);
    QFont small = KKitStyle::font(receivables_type::kRvLedgerViewPx2);
    QFont pill = KKitStyle::font(receivables_type::kRvLedgerViewPillPx, QFont::DemiBold);
    QFont head = KKitStyle::font(receivables_type::kRvLedgerViewHeadPx, QFont::Bold);
};

// Where a row's parts lie.
struct Geometry {
    // The left edge of each column's content with the cell pad already added; the widths below
    // leave the pad out. Both arrays stay zero for cards.
    std::array<int, 9> x{};
    std::array<int, 9> w{};
    QRect check;
    // Stays null for a row without a ticket, which the hit test relies on.
    QRect ticket;
    QList<QPair<RvRowAction, QRect>> actions;
    // Cards: the tops of the lines under the title.
    int client = 0;
    // The top of the line that holds ticket, source pill and due date side by side.
    int wrap = 0;
    int status = 0;
    int money = 0;
    int actionsTop = 0;
    // The visible card without its outer margin; null in the table.
    QRect card;
};

// Gives 20 or, with a date line, 38; paintTitle() puts the second line at the same offset.
int titleHeight(const RvRowView &r)
{
    return kLine + (r.dateLine.isEmpty() ? 0 : kSubLine);
}

// Gives 24 or, with a workflow pill, 52. The gap of 4 has to match the one in paintStatus().
int statusHeight(const RvRowView &r)
{
    return kPill + (r.workflowLabel.isEmpty() ? 0 : 4 + kPill);
}

int moneyHeight(const RvRowView &r)
{
    return kLine + (r.balanceLabel.isEmpty() ? 0 : kSubLine);
}

// The delegate's size hint and the view's fixed height both come from here. If this fell short of
// what geometry() lays out, the last parts of a row would be cut off.
int rowHeight(const RvRowView &r, bool wide)
{
    // Table parts stand side by side, so the tallest decides. With a date line and nothing else
    // extra that is 24 + 38 = 62.
    if (wide) {
        const int dueH = kLine + (r.dueHint.isEmpty() ? 0 : kSubLine);
        return 2 * kRowPad +
               std::max({titleHeight(r), dueH, statusHeight(r), moneyHeight(r), kIcon});
    }
    // Card parts are stacked, so all of them are summed in the order in which geometry() walks
    // down. The lowest card, with no optional lines, comes to 210.
    return 2 * kCardMargin + 2 * kCardPad + std::max(kCheck, titleHeight(r)) + kCardGap + kSubLine +
           kCardGap + kPill + kCardGap + statusHeight(r) + kCardGap + moneyHeight(r) + kCardGap +
           kIcon;
}

// The width of `text`, with a pixel to spare against rounding (which would elide it).
int textWidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text) + 2;
}

// Places the icons from left to right in the order of actions(), 32 apart: 28 for the icon and 4
// for the gap.
void placeActions(Geometry &g, const RvRowView &r, int x, int y)
{
    for (const RvRowAction action : r.actions()) {
        g.actions.append({action, QRect(x, y, kIcon, kIcon)});
        x += kIcon + kIconGap;
    }
}

// The width of a pill of `text`.
int pillWidth(const Fonts &fonts, const QString &text)
{
    // The 18 is the room paintPill() keeps around its text, and the 1 is spare against rounding. A
    // text 100 wide asks for 119.
    return text.isEmpty() ? 0 : QFontMetrics(fonts.pill).horizontalAdvance(text) + 18 + 1;
}

// What each column of `rows` needs to show whole, under `headers` (the title's first); the
// title and the client as laid out at most.
Columns needed(const QList<RvRowView> &rows, const QStringList &headers, const QString &stage,
               const Fonts &fonts)
{
    // Starting from the least widths and only ever raising them means that no column ends up below
    // kLeast, even without rows.
    Columns need = kLeast;
    // The checkbox column has no header, so header i belongs to column i + 1. The second condition
    // ignores headers beyond the last column.
    for (qsizetype i = 0; i < headers.size() && i + 1 < qsizetype(need.size()); ++i)
        need[size_t(i + 1)] = std::max(need[size_t(i + 1)], textWidth(fonts.head, headers.at(i)));
    const auto atLeast = [&need](size_t column, int width) {
        need[column] = std::max(need[column], width);
    };
    for (const RvRowView &r : rows) {
        // The limit applies to the content only. A header wider than it has already raised the
        // column, and atLeast() does not lower it again.
        atLeast(1, std::min(kTitleMost, std::max(textWidth(fonts.bold, r.title),
                                                 textWidth(fonts.small, r.dateLine))));
        atLeast(2, std::min(kClientMost, pillWidth(fonts, r.client)));
        // The 4 extra pixels are the same that geometry() adds to the ticket's rectangle; without
        // them here the link could be elided in a column sized for it.
        atLeast(3, r.hasTicket ? textWidth(fonts.bold, r.ticketLabel) + 4
                               : textWidth(fonts.body, QStringLiteral("—")));
        atLeast(4, pillWidth(fonts, r.sourceLabel));
        atLeast(5, std::max(textWidth(fonts.body, r.due), textWidth(fonts.small, r.dueHint)));
        atLeast(6, pillWidth(fonts, r.statusLabel));
        if (!r.workflowLabel.isEmpty())
            atLeast(6, textWidth(fonts.small, stage + QStringLiteral(": ")) +
                           pillWidth(fonts, r.workflowLabel));
        atLeast(7,
                std::max(textWidth(fonts.bold, r.total), textWidth(fonts.small, r.balanceLabel)));
        const int icons = int(r.actions().size());
        // The last icon needs no gap after it: two icons take 60, five take 156. actions() gives
        // at least two, so this does not go negative.
        atLeast(8, icons * (kIcon + kIconGap) - kIconGap);
    }
    return need;
}

// The least width of the title column: the widest document title whole (its date line may be
// cut).
int leastTitle(const QList<RvRowView> &rows, const Fonts &fonts)
{
    int widest = kLeast[1];
    for (const RvRowView &r : rows)
        widest = std::max(widest, std::min(kTitleMost, textWidth(fonts.bold, r.title)));
    return widest;
}

// Adds the pad on both sides of all nine columns, 108 in total, so the result compares directly
// with a view width.
int tableWidthOf(const Columns &columns)
{
    int sum = 0;
    for (const int w : columns)
        sum += w + 2 * kCellPad;
    return sum;
}

// The columns laid out in `room`: every column as `need` asks; when that is more than the room,
// the title and the client give up to their least width (the table scrolls sideways beyond
// that); the room beyond goes to the ticket and due columns.
Columns laidOut(Columns need, int room, int titleLeast)
{
    const int lacking = tableWidthOf(need) - room;
    // Spare room is used up to the last pixel: with 101 left over the ticket column gets 50 and
    // the due column 51.
    if (lacking <= 0) {
        const int extra = -lacking;
        need[3] += extra / 2;
        need[5] += extra - extra / 2;
        return need;
    }
    // What title and client can give up. The std::min keeps the first from going negative; the
    // second cannot, because needed() starts from kLeast.
    const int give1 = need[1] - std::min(need[1], titleLeast);
    const int give2 = need[2] - kLeast[2];
    const int give = give1 + give2;
    if (give <= 0)
        return need;
    // The loss is shared in proportion to what each can give. Lacking 60, with 80 to give in the
    // title and 110 in the client, the title loses 60 * 80 / 190 = 25 and the client the remaining
    // 35. Subtracting for the second share keeps the rounding from losing a pixel.
    const int taken = std::min(lacking, give);
    const int from1 = int(qint64(taken) * give1 / give);
    need[1] -= from1;
    need[2] -= taken - from1;
    return need;
}

// The one place that decides where a row's parts lie. Painting, the rect getters and the hit test
// all call it, so a part moved here moves for the mouse too.
Geometry geometry(const RvRowView &r, const QRect &rect, bool wide, const Fonts &fonts,
                  const Columns &columns)
{
    Geometry g;
    if (wide) {
        int x = rect.left();
        for (size_t i = 0; i < columns.size(); ++i) {
            const int w = columns[i];
            g.x[i] = x + kCellPad;
            g.w[i] = w;
            x += w + 2 * kCellPad;
        }
        // The parts are centred on the first text line, which is 20 high: the 18 high checkbox
        // goes 1 down, and the 28 high icons start 4 above it.
        const int top = rect.top() + kRowPad;
        g.check = QRect(g.x[0] + (g.w[0] - kCheck) / 2, top + 1, kCheck, kCheck);
        // The rectangle covers only the text and not the whole cell, so a click beside the link
        // counts as a click on the row.
        if (r.hasTicket) {
            const int w = std::min(g.w[3], textWidth(fonts.bold, r.ticketLabel) + 4);
            g.ticket = QRect(g.x[3], top, w, kLine);
        }
        placeActions(g, r, g.x[8], top - 4);
        return g;
    }
    g.card = rect.adjusted(0, kCardMargin, 0, -kCardMargin);
    const QRect inner = g.card.adjusted(kCardPad, kCardPad, -kCardPad, -kCardPad);
    g.check = QRect(inner.left(), inner.top() + 1, kCheck, kCheck);
    // From here y walks down the card. Each step adds the height of a part and one gap, the same
    // terms that rowHeight() sums.
    int y = inner.top() + std::max(kCheck, titleHeight(r)) + kCardGap;
    g.client = y;
    y += kSubLine + kCardGap;
    g.wrap = y;
    if (r.hasTicket) {
        const int w = std::min(inner.width() / 2, textWidth(fonts.bold, r.ticketLabel) + 4);
        // Moves the 20 high text 2 down, to the middle of the 24 high pill beside it.
        g.ticket = QRect(inner.left(), y + (kPill - kLine) / 2, w, kLine);
    }
    y += kPill + kCardGap;
    g.status = y;
    y += statusHeight(r) + kCardGap;
    g.money = y;
    y += moneyHeight(r) + kCardGap;
    g.actionsTop = y;
    placeActions(g, r, inner.left(), y);
    return g;
}

// A pill of `text` in `color` from `x` at `y`, at most `maxWidth` wide; its width.
int paintPill(QPainter &p, const Fonts &fonts, int x, int y, int maxWidth, const QString &text,
              const QColor &color)
{
    // Below 20 there would be less than 2 pixels for the text, so nothing is drawn. The 0 returned
    // tells the caller to leave out the gap after the pill as well.
    if (text.isEmpty() || maxWidth < 20)
        return 0;
    const QFontMetrics metrics(fonts.pill);
    // The text is cut first and the pill then shrinks around it. With 100 allowed, the text gets
    // at most 82; a short text gives a pill narrower than 100.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth - 18);
    const int w = std::min(maxWidth, metrics.horizontalAdvance(shown) + 18);
    // The half pixels put the 1 wide border on pixel centres, which keeps its straight edges
    // sharp.
    KKitStyle::paintPill(p, QRectF(x + 0.5, y + 1.5, w - 1, kPill - 3),
                         KKitStyle::withAlpha(color, 0.1), KKitStyle::withAlpha(color, 0.45), 1,
                         shown, fonts.pill, color);
    return w;
}

void paintText(QPainter &p, const QFont &font, const QColor &color, const QRect &r,
               const QString &text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // Widths reach zero or less when a narrow row has used up its room; callers pass them on and
    // depend on this test.
    if (text.isEmpty() || r.width() <= 0)
        return;
    p.setFont(font);
    p.setPen(color);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
    p.drawText(r, int(align) | Qt::TextSingleLine, shown);
}

void paintCheck(QPainter &p, const QRect &r, bool checked, bool enabled)
{
    // Opacity, pen and brush all change below. Without the save and restore, a dimmed checkbox
    // would dim the rest of its row too.
    p.save();
    p.setOpacity(enabled ? 1.0 : 0.4);
    const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(checked ? KRole::kAccent : KRole::kBorderStrong, 1.5));
    p.setBrush(checked ? KRole::kAccent : (enabled ? KRole::kSurface : KRole::kSurfaceMuted));
    p.drawRoundedRect(box, 4, 4);
    if (checked) {
        QPainterPath mark;
        mark.moveTo(box.left() + 4, box.center().y());
        mark.lineTo(box.left() + 7.5, box.bottom() - 4.5);
        mark.lineTo(box.right() - 3.5, box.top() + 4.5);
        p.setPen(QPen(KRole::kOnAccent, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mark);
    }
    p.restore();
}

QString iconName(RvRowAction action)
{
    switch (action) {
    case RvRowAction::Details:
        return QStringLiteral("visibility");
    case RvRowAction::Assistant:
        return QStringLiteral("smart_toy");
    case RvRowAction::Settle:
        return QStringLiteral("check_circle");
    case RvRowAction::Edit:
        return QStringLiteral("edit");
    case RvRowAction::Delete:
        return QStringLiteral("delete_outline");
    }
    return {};
}

QColor iconColor(RvRowAction action)
{
    if (action == RvRowAction::Settle)
        return rvpal::kSettle;
    if (action == RvRowAction::Delete)
        return rvpal::kDanger;
    return rvpal::kBlue;
}

// Only details and edit can carry the external mark, which paintActions() draws as a small icon in
// the button's upper right corner.
bool external(const RvRowView &r, RvRowAction action)
{
    return (action == RvRowAction::Details && r.detailExternal) ||
           (action == RvRowAction::Edit && r.editExternal);
}

void paintActions(QPainter &p, const Geometry &g, const RvRowView &r, bool busy)
{
    p.save();
    // Dimmed while busy, matching mouseReleaseEvent(), which emits no action during that time.
    p.setOpacity(busy ? 0.4 : 1.0);
    for (const auto &[action, rect] : g.actions) {
        const QColor color = iconColor(action);
        p.setPen(QPen(KKitStyle::withAlpha(color, 0.3), 1));
        p.setBrush(KKitStyle::withAlpha(color, 0.06));
        p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        KKitStyle::paintIcon(p, QRectF(rect).adjusted(5, 5, -5, -5),
                             KIcons::named(iconName(action), color), color);
        if (external(r, action))
            KKitStyle::paintIcon(p, QRectF(rect.right() - 10, rect.top() + 1, 9, 9),
                                 KIcons::named(QStringLiteral("open_in_new"), color), color);
    }
    p.restore();
}

QString actionTip(const RvRowTexts &texts, RvRowAction action)
{
    switch (action) {
    case RvRowAction::Details:
        return texts.details;
    case RvRowAction::Assistant:
        return texts.assistant;
    case RvRowAction::Settle:
        return texts.settle;
    case RvRowAction::Edit:
        return texts.edit;
    case RvRowAction::Delete:
        return texts.remove;
    }
    return {};
}

void paintStatus(QPainter &p, const Fonts &fonts, const RvRowView &r, const RvRowTexts &texts,
                 int x, int y, int width)
{
    paintPill(p, fonts, x, y, width, r.statusLabel, r.statusColor);
    if (r.workflowLabel.isEmpty())
        return;
    const int lineY = y + kPill + 4;
    const QString caption = texts.stageTitle + QStringLiteral(": ");
    // The caption gets at most half of the width, so the workflow pill always has the other half,
    // however long the translation is.
    const int captionW = std::min(width / 2, textWidth(fonts.small, caption));
    paintText(p, fonts.small, rvpal::kFaint, QRect(x, lineY, captionW, kPill), caption);
    paintPill(p, fonts, x + captionW, lineY, width - captionW, r.workflowLabel, r.workflowColor);
}

void paintMoney(QPainter &p, const Fonts &fonts, const RvRowView &r, int x, int y, int width)
{
    // Total and balance are aligned right in the same width, so amounts line up at their right
    // edge from row to row.
    paintText(p, fonts.bold, rvpal::kInk, QRect(x, y, width, kLine), r.total,
              Qt::AlignRight | Qt::AlignVCenter);
    if (!r.balanceLabel.isEmpty())
        paintText(p, fonts.small, rvpal::kFaint, QRect(x, y + kLine, width, kSubLine),
                  r.balanceLabel, Qt::AlignRight | Qt::AlignVCenter);
}

void paintTitle(QPainter &p, const Fonts &fonts, const RvRowView &r, int x, int y, int width)
{
    paintText(p, fonts.bold, rvpal::kInk, QRect(x, y, width, kLine), r.title);
    if (!r.dateLine.isEmpty())
        paintText(p, fonts.small, rvpal::kFaint, QRect(x, y + kLine, width, kSubLine), r.dateLine);
}

// The due date and its hint; with `inline` the hint follows on the same line. Its width.
int paintDue(QPainter &p, const Fonts &fonts, const RvRowView &r, int x, int y, int width,
             bool sameLine)
{
    // The tone colours the date and its hint together; without a tone both are in the normal ink.
    const QColor color = r.dueToned ? r.dueColor : rvpal::kInk;
    const int dueW = std::min(width, textWidth(fonts.body, r.due));
    paintText(p, fonts.body, color, QRect(x, y, dueW, kLine), r.due);
    if (r.dueHint.isEmpty())
        return dueW;
    if (sameLine) {
        // The hint takes what the date leaves after a gap of 6: with a width of 100 and a date of
        // 80 that is 14. A negative rest is harmless, as paintText() skips it and the returned
        // width counts it as 0.
        const int hintW = std::min(width - dueW - 6, textWidth(fonts.small, r.dueHint));
        paintText(p, fonts.small, color, QRect(x + dueW + 6, y, hintW, kLine), r.dueHint);
        return dueW + 6 + std::max(0, hintW);
    }
    paintText(p, fonts.small, color, QRect(x, y + kLine, width, kSubLine), r.dueHint);
    return dueW;
}

// The link is painted into g.ticket, the very rectangle the hit test uses; x, y and width serve
// only the dash shown when there is no ticket.
void paintTicket(QPainter &p, const Fonts &fonts, const RvRowView &r, const Geometry &g, int x,
                 int y, int width)
{
    if (!r.hasTicket) {
        paintText(p, fonts.body, rvpal::kFaint, QRect(x, y, width, kLine), QStringLiteral("—"));
        return;
    }
    QFont link = fonts.bold;
    link.setUnderline(true);
    paintText(p, link, rvpal::kBlue, g.ticket, r.ticketLabel);
}

void paintRow(QPainter &p, const QRect &rect, const RvRowView &r, const RvRowTexts &texts,
              bool wide, const Columns &columns, bool selected, bool busy)
{
    const Fonts fonts;
    const Geometry g = geometry(r, rect, wide, fonts, columns);
    if (wide) {
        // The selection fill comes first, since it would otherwise cover the separator line.
        if (selected)
            p.fillRect(rect, rvpal::kSelectedFill);
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), rvpal::kLine);
        // Texts start at this line. Pills are passed top - 2 because they are 24 high against a
        // text line of 20.
        const int top = rect.top() + kRowPad;
        paintCheck(p, g.check, selected, r.selectable && !busy);
        paintTitle(p, fonts, r, g.x[1], top, g.w[1]);
        paintPill(p, fonts, g.x[2], top - 2, g.w[2], r.client, rvpal::kGrey);
        paintTicket(p, fonts, r, g, g.x[3], top, g.w[3]);
        paintPill(p, fonts, g.x[4], top - 2, g.w[4], r.sourceLabel,
                  r.manual ? rvpal::kGrey : rvpal::kImported);
        paintDue(p, fonts, r, g.x[5], top, g.w[5], false);
        paintStatus(p, fonts, r, texts, g.x[6], top - 2, g.w[6]);
        paintMoney(p, fonts, r, g.x[7], top, g.w[7]);
        paintActions(p, g, r, busy);
        return;
    }
    // The pen, brush and antialiasing of the card's outline are undone before its content is
    // painted.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(selected ? KRole::kAccentLine : rvpal::kLine, 1));
    p.setBrush(selected ? rvpal::kSelectedFill : KRole::kSurface);
    p.drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.restore();
    const QRect inner = g.card.adjusted(kCardPad, kCardPad, -kCardPad, -kCardPad);
    paintCheck(p, g.check, selected, r.selectable && !busy);
    const int titleX = inner.left() + kCheck + 10;
    paintTitle(p, fonts, r, titleX, inner.top(), inner.right() - titleX);
    paintText(p, fonts.body, rvpal::kMuted, QRect(inner.left(), g.client, inner.width(), kSubLine),
              texts.clientsPrefix + QStringLiteral(": ") + r.client);
    // From here x moves along the shared line: ticket or dash, then source pill, then due date,
    // each followed by a gap of 10. The dash has a fixed 16, hence the step of 26.
    int x = inner.left();
    const int lineY = g.wrap + (kPill - kLine) / 2;
    if (r.hasTicket) {
        paintTicket(p, fonts, r, g, x, lineY, inner.width());
        x = g.ticket.right() + 10;
    } else {
        paintText(p, fonts.body, rvpal::kFaint, QRect(x, lineY, 16, kLine), QStringLiteral("—"));
        x += 26;
    }
    // The pill may take at most half of what is left, so a long source label cannot push the due
    // date out. With 200 left it gets 100.
    const int pillW = paintPill(p, fonts, x, g.wrap, std::max(0, inner.right() - x) / 2,
                                r.sourceLabel, rvpal::kBlue);
    x += pillW + (pillW > 0 ? 10 : 0);
    paintDue(p, fonts, r, x, lineY, std::max(0, inner.right() - x), true);
    paintStatus(p, fonts, r, texts, inner.left(), g.status, inner.width());
    paintMoney(p, fonts, r, inner.left(), g.money, inner.width());
    paintActions(p, g, r, busy);
}

} // namespace rvledgerview

// ---- row view

RvRowView RvRowView::of(const RvRow &row)
{
    // Turns a ledger row into what painting needs, with tones resolved to colours, so a paint does
    // no lookups of that kind.
    RvRowView r;
    r.key = row.key;
    r.title = row.title;
    // A category shows only behind an issue date; without the date the line stays empty and the
    // row is one line lower.
    if (!row.issueDate.isEmpty())
        r.dateLine = row.category.isEmpty() ? row.issueDate
                                            : row.issueDate + QStringLiteral(" • ") + row.category;
    r.client = row.client;
    r.hasTicket = row.hasTicket;
    r.ticketLabel = row.ticketLabel;
    r.ticketHint = row.ticketHint;
    r.sourceLabel = row.sourceLabel;
    r.manual = row.source == u"manual";
    r.due = row.dueDate;
    r.dueHint = row.dueHint;
    // Kept beside the colour because the colour alone does not tell whether the row had a tone at
    // all.
    r.dueToned = !row.dueTone.isEmpty();
    r.dueColor = receivablesTone(row.dueTone);
    r.statusLabel = row.status.label;
    r.statusColor = receivablesTone(row.status.tone);
    r.workflowLabel = row.workflow.label;
    r.workflowHint = row.workflow.hint;
    r.workflowColor = receivablesTone(row.workflow.tone);
    r.total = row.total;
    r.balanceLabel = row.balanceLabel;
    r.canSettle = row.canSettle;
    r.canEdit = row.canEdit;
    // Only a row that can be settled or edited can be ticked; for the others the checkbox is
    // dimmed and clicks on it do nothing.
    r.selectable = r.canSettle || r.canEdit;
    r.detailExternal = !row.detail.mark().isEmpty();
    r.editExternal = !row.edit.mark().isEmpty();
    return r;
}

QList<RvRowAction> RvRowView::actions() const
{
    // The order is the order of the icons on screen. Details and assistant are there for every
    // row, while delete comes and goes with the right to edit.
    QList<RvRowAction> out{RvRowAction::Details, RvRowAction::Assistant};
    if (canSettle)
        out.append(RvRowAction::Settle);
    if (canEdit)
        out.append({RvRowAction::Edit, RvRowAction::Delete});
    return out;
}

// ---- model and delegate

RvLedgerModel::RvLedgerModel(QObject *parent) : QAbstractListModel(parent) {}

void RvLedgerModel::setRows(QList<RvRowView> rows)
{
    // The rows have to be replaced between the two reset calls, so that the view drops its old
    // indexes and asks for sizes again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int RvLedgerModel::rowCount(const QModelIndex &parent) const
{
    // A list has children only under the invalid root index, so a row reports none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RvLedgerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // Gives the title to accessibility tools and other readers of the model. Painting does not
    // pass through here; the delegate reads the whole row.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_rows.at(index.row()).title;
    return {};
}

RvLedgerDelegate::RvLedgerDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void RvLedgerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The layout state lives in the view and not in the index, so the delegate works only inside
    // an RvLedgerView and paints nothing elsewhere.
    const auto *view = qobject_cast<const RvLedgerView *>(option.widget);
    if (!view)
        return;
    const RvRowView &row = view->ledgerModel()->row(index.row());
    painter->save();
    rvledgerview::paintRow(*painter, option.rect, row, view->texts(), view->isWide(),
                           view->columns(), view->isSelected(row.key), view->isBusy());
    painter->restore();
}

QSize RvLedgerDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const RvLedgerView *>(option.widget);
    if (!view)
        return {};
    // Only the height matters: an unwrapped vertical list stretches its items to the viewport, so
    // 100 is merely a nominal width.
    return {100, rvledgerview::rowHeight(view->ledgerModel()->row(index.row()), view->isWide())};
}

// ---- view

RvLedgerView::RvLedgerView(QWidget *parent) : QListView(parent), m_model(new RvLedgerModel(this))
{
    setModel(m_model);
    setItemDelegate(new RvLedgerDelegate(this));
    setFrameShape(QFrame::NoFrame);
    // Qt's own selection is switched off; ticked rows are kept by key in m_selected and come from
    // outside through setSelected().
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // Row heights differ with their optional lines, so the list must not take the first row's
    // height for all of them.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, move events would arrive only while a button is held, and the cursor would
    // not change on hovering.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this, [this] {
        layOutColumns();
        scheduleDelayedItemsLayout();
    });
}

void RvLedgerView::setRows(QList<RvRowView> rows)
{
    // The model comes first, because both the content height and the column widths are computed
    // from its rows.
    m_model->setRows(std::move(rows));
    setFixedHeight(contentHeight());
    layOutColumns();
}

void RvLedgerView::setTexts(RvRowTexts texts)
{
    m_texts = std::move(texts);
    // Headers and the stage caption count towards the column widths, so new texts can move columns
    // even when the rows stay the same.
    layOutColumns();
    // The header is painted on the view itself and the rows on its viewport, so each needs its own
    // repaint request.
    update();
    viewport()->update();
}

void RvLedgerView::layOutColumns()
{
    const rvledgerview::Fonts fonts;
    const Columns need =
        rvledgerview::needed(m_model->rows(), m_texts.headers, m_texts.stageTitle, fonts);
    // The narrowest acceptable table: only title and client shrink, the other columns keep what
    // they need. Its width becomes minimumTableWidth(), below which content no longer fits.
    Columns least = need;
    least[1] = std::min(need[1], rvledgerview::leastTitle(m_model->rows(), fonts));
    least[2] = std::min(need[2], rvledgerview::kLeast[2]);
    m_minimumWidth = rvledgerview::tableWidthOf(least);
    m_columns = rvledgerview::laidOut(need, width(), least[1]);
    viewport()->update();
}

void RvLedgerView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The room for the columns is the view's width, so the spare or missing pixels have to be
    // shared out again.
    layOutColumns();
}

void RvLedgerView::setWide(bool wide)
{
    if (m_wide == wide)
        return;
    m_wide = wide;
    // The top margin moves the viewport down and leaves a band for the header, which therefore
    // does not belong to any row. Cards have no header and take the margin back.
    setViewportMargins(0, wide ? kHeaderHeight : 0, 0, 0);
    scheduleDelayedItemsLayout();
    // Comes after m_wide is set, since contentHeight() adds the header and picks the row heights
    // by it.
    setFixedHeight(contentHeight());
    update();
}

// Replaces the whole set. Keys, unlike row numbers, still mean the same entries after the rows are
// replaced or reordered.
void RvLedgerView::setSelected(QSet<QString> keys)
{
    m_selected = std::move(keys);
    viewport()->update();
}

void RvLedgerView::setBusy(bool busy)
{
    m_busy = busy;
    viewport()->update();
}

int RvLedgerView::minimumTableWidth() const
{
    return m_minimumWidth;
}

// Sums the same rowHeight() that the delegate reports as size hint; a difference would cut off the
// last row or leave a blank strip, as there is no scroll bar to make up for it.
int RvLedgerView::contentHeight() const
{
    int total = m_wide ? kHeaderHeight : 0;
    for (const RvRowView &row : m_model->rows())
        total += rvledgerview::rowHeight(row, m_wide);
    return total;
}

QStringList RvLedgerView::headerTexts() const
{
    if (!m_wide)
        return {};
    // The empty first text stands for the checkbox column, so a position in this list equals the
    // column number.
    return QStringList{QString()} + m_texts.headers;
}

// In viewport coordinates, so in the table y counts from below the header. A row out of range
// gives a null rectangle, which the getters below pass on.
QRect RvLedgerView::rowRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return visualRect(m_model->index(row));
}

// Gives the box as painted; the area that reacts to clicks is larger by 6 on each side.
QRect RvLedgerView::checkRect(int row) const
{
    const QRect r = rowRect(row);
    if (r.isNull())
        return {};
    return rvledgerview::geometry(m_model->row(row), r, m_wide, rvledgerview::Fonts(), m_columns)
        .check;
}

QRect RvLedgerView::ticketRect(int row) const
{
    const QRect r = rowRect(row);
    if (r.isNull())
        return {};
    return rvledgerview::geometry(m_model->row(row), r, m_wide, rvledgerview::Fonts(), m_columns)
        .ticket;
}

// Null also when the row exists but does not offer this action.
QRect RvLedgerView::actionRect(int row, RvRowAction action) const
{
    const QRect r = rowRect(row);
    if (r.isNull())
        return {};
    const rvledgerview::Geometry g =
        rvledgerview::geometry(m_model->row(row), r, m_wide, rvledgerview::Fonts(), m_columns);
    for (const auto &[a, rect] : g.actions) {
        if (a == action)
            return rect;
    }
    return {};
}

RvLedgerView::Hit RvLedgerView::hitAt(const QPoint &pos) const
{
    Hit hit;
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return hit;
    hit.row = index.row();
    const RvRowView &row = m_model->row(hit.row);
    const QRect r = visualRect(index);
    const rvledgerview::Geometry g =
        rvledgerview::geometry(row, r, m_wide, rvledgerview::Fonts(), m_columns);
    // A row's rectangle includes the margin around its card, so a point between two cards finds an
    // index and has to be turned back into a miss.
    if (!m_wide && !g.card.contains(pos)) {
        hit.row = -1;
        return hit;
    }
    // Enlarges the 18 pixel box to a 30 pixel target. It is tested first, so it wins where it
    // reaches over something else.
    if (g.check.adjusted(-6, -6, 6, 6).contains(pos)) {
        hit.part = Part::Check;
        return hit;
    }
    if (!g.ticket.isNull() && g.ticket.contains(pos)) {
        hit.part = Part::Ticket;
        return hit;
    }
    for (const auto &[action, rect] : g.actions) {
        if (rect.contains(pos)) {
            hit.part = Part::Action;
            hit.action = action;
            return hit;
        }
    }
    return hit;
}

void RvLedgerView::mousePressEvent(QMouseEvent *event)
{
    // Remembers where the press began; another button wipes an earlier press, so its release
    // cannot trigger anything.
    m_press = event->button() == Qt::LeftButton ? hitAt(event->position().toPoint()) : Hit{};
    event->accept();
}

void RvLedgerView::mouseReleaseEvent(QMouseEvent *event)
{
    const Hit press = m_press;
    // Cleared before any signal goes out, so one press leads to one release at most, whatever the
    // receivers do.
    m_press = {};
    if (event->button() != Qt::LeftButton || press.row < 0)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    // Press and release must hit the same row, part and action. Dragging from one icon to the
    // next, or off the row, cancels the click.
    if (hit.row != press.row || hit.part != press.part || hit.action != press.action)
        return;
    event->accept();
    // This refers into the model's list, and a receiver may replace the rows; read from it before
    // emitting and not afterwards.
    const RvRowView &row = m_model->row(hit.row);
    switch (hit.part) {
    case Part::Check:
        // A click on a checkbox that cannot be ticked ends here and does not open the row instead.
        if (row.selectable && !m_busy)
            Q_EMIT toggled(hit.row);
        break;
    case Part::Ticket:
        Q_EMIT ticketPressed(hit.row);
        break;
    case Part::Action:
        if (!m_busy)
            Q_EMIT actionPressed(hit.row, hit.action);
        break;
    case Part::Row:
        Q_EMIT rowPressed(hit.row);
        break;
    }
}

void RvLedgerView::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // The whole row reacts to a click, so the hand shows over all of it and not just over the
    // icons.
    viewport()->setCursor(hit.row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    event->accept();
}

// Answers tooltip requests by the part under the mouse: an action's name, the ticket's hint or,
// elsewhere in a table row, the workflow hint. Cards show no workflow hint.
bool RvLedgerView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        QString tip;
        if (hit.row >= 0 && hit.part == Part::Action)
            tip = rvledgerview::actionTip(m_texts, hit.action);
        else if (hit.row >= 0 && hit.part == Part::Ticket)
            tip = m_model->row(hit.row).ticketHint;
        else if (hit.row >= 0 && m_wide)
            tip = m_model->row(hit.row).workflowHint;
        // An empty tip also hides the one still showing from the previous part.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip.toHtmlEscaped(), viewport());
        return true;
    }
    return QListView::viewportEvent(event);
}

// Paint events for the rows go to the viewport; those arriving here concern the view itself, and
// so the header band above it. Returning true skips the base class's frame painting, and the view
// has no frame.
bool RvLedgerView::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && m_wide) {
        QPainter p(this);
        const QRect head(0, 0, width(), kHeaderHeight);
        p.fillRect(head, rvpal::kHeadFill);
        p.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), rvpal::kLine);
        const rvledgerview::Fonts fonts;
        // An empty row is laid out over the header's area just to get the column positions, so
        // headers and cells share the same edges.
        const rvledgerview::Geometry g = rvledgerview::geometry(
            RvRowView(), QRect(0, 0, width(), kHeaderHeight), true, fonts, m_columns);
        // Header 6 stands over column 7, the money, and is aligned right like the amounts that
        // paintMoney() draws below it.
        for (int i = 0; i < m_texts.headers.size() && i + 1 < int(g.x.size()); ++i) {
            const bool numeric = i == 6; // the total
            rvledgerview::paintText(
                p, fonts.head, rvpal::kMuted, QRect(g.x[i + 1], 0, g.w[i + 1], kHeaderHeight),
                m_texts.headers[i], (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return true;
    }
    return QListView::event(event);
}
