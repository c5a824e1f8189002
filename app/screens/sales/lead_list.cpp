/*
 * Shows the leads of one tab as painted rows, either table rows or narrow cards, and filters them
 * without rebuilding them. setContent turns each lead into a LeadRow, whose constructor fills
 * cells of pieces through the helper functions and creates the action buttons. setFilter then
 * settles which rows show, the count, the chip and whether the card or the empty state is visible,
 * so it has to follow setContent. Inside a row, place() works out the rectangles for one width and
 * caches them; sizing, painting, tool tips and button geometry read that cache. Clicks leave
 * through the hooks given to the list.
 */
#include "screens/sales/lead_list.h"
#include "core/json_read.h"

#include "screens/sales/lead_kit.h"
#include "screens/sales/sales_palette.h"
#include "screens/sales/sales_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace leadlist {

// Shared by the header's last label and the button area of a wide row, as kCellGap is shared by
// the header's layout and the row's columns: the titles line up with the cells only while both
// sides use the same values.
constexpr int kActionsWidth = 236;
constexpr int kCellGap = 10;
constexpr QColor kViewTone = KTone::kChosen;
constexpr QColor kConvertTone = KTone::kFloorCharcoal;
constexpr QColor kDeleteTone = KTone::kRed600;
constexpr QColor kHeaderText = KTone::kSlate600;

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

using Piece = LeadRow::Piece;
using Cell = LeadRow::Cell;

Piece plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    Piece piece;
    piece.kind = Piece::Kind::Plain;
    piece.text = text;
    piece.px = px;
    piece.weight = weight;
    piece.color = color;
    return piece;
}

Piece badge(const QString &text, const QColor &color, const QString &icon)
{
    Piece piece;
    piece.kind = Piece::Kind::Badge;
    piece.text = text;
    piece.color = color;
    piece.icon = KIcons::named(icon, color);
    return piece;
}

// maxLines limits the wrapping that placeCell asks for when the text is wider than its cell; a
// value below 1 counts as 1. The piece keeps the full text, which the row's tool tip shows.
Piece muted(const char *icon, const QString &text, int maxLines = 2)
{
    Piece piece;
    piece.kind = Piece::Kind::Muted;
    piece.text = text;
    piece.icon = KIcons::named(QString::fromLatin1(icon), leadkit::kArchivedTone);
    piece.maxLines = std::max(1, maxLines);
    return piece;
}

Piece statusBadge(const LeadsLead &lead)
{
    const QString status = lead.status;
    // The fallback icon: a status other than "new" or "approved" gets it, while the label still
    // comes from the lead itself.
    QString icon = QStringLiteral("archive");
    if (status == u"new")
        icon = QStringLiteral("schedule");
    else if (status == u"approved")
        icon = QStringLiteral("check_circle");
    return badge(lead.statusLabel, leadkit::statusTone(status), icon);
}

Piece sourceBadge(const LeadsLead &lead, const LeadsPage &page)
{
    if (lead.source == u"site")
        return badge(page.texts.label(QStringLiteral("preview_pre_registration_source_site")),
                     leadkit::kSiteTone, QStringLiteral("public"));
    // Every source other than "site" ends here, an empty one included.
    return badge(page.texts.label(QStringLiteral("preview_pre_registration_source_manual")),
                 leadkit::kManualTone, QStringLiteral("edit"));
}

// The name piece is added even when the name is empty, as "-", so this cell always has a first
// line. Email and phone take a line only when they are present.
Cell person(const LeadsLead &lead, const LeadsPage &page, const QString &tab)
{
    Cell cell{plain(orDash(lead.name), sales_type::kPersonCellExtraBoldPx, QFont::ExtraBold,
                    KRole::kText)};
    if (tab == u"leads")
        cell.append(sourceBadge(lead, page));
    if (const QString email = lead.email; !email.isEmpty())
        cell.append(muted("mail_outline", email, 1));
    if (const QString phone = lead.phone; !phone.isEmpty())
        cell.append(muted("phone", phone, 1));
    return cell;
}

Cell company(const LeadsLead &lead, const QString &tab)
{
    Cell cell{
        plain(orDash(lead.companyName), sales_type::kCompanyCellBoldPx, QFont::Bold, KRole::kText),
        muted("business", lead.companyTypeLabel, 1)};
    if (tab == u"site")
        cell.append(muted("fingerprint", lead.id, 1));
    if (tab == u"leads") {
        if (const QString by = lead.createdByName; !by.isEmpty())
            cell.append(muted("person", by, 1));
    }
    return cell;
}

Cell leadColumn(const LeadsLead &lead, const LeadsPage &page)
{
    return {sourceBadge(lead, page), muted("calendar_today", lead.date, 1)};
}

// The needs line is kept as "-" when empty, so the column is never blank; the other lines appear
// only with content. A lead with needs, no idea, no pain and 3 photos gives two lines: the needs
// and the photo count.
Cell needColumn(const LeadsLead &lead, const LeadsPage &page)
{
    Cell cell{muted("track_changes", orDash(lead.needs))};
    if (const QString idea = lead.idea; !idea.isEmpty())
        cell.append(muted("lightbulb", idea));
    if (const QString pain = lead.pain; !pain.isEmpty())
        cell.append(muted("warning_amber", pain));
    if (const qint64 photos = lead.projectPhotos; photos > 0)
        cell.append(muted("photo_library",
                          leadkit::fmt(page.texts.label(QStringLiteral(
                                           "preview_pre_registration_attachment_count_label")),
                                       QString::number(photos))));
    return cell;
}

Cell visitColumn(const LeadsLead &lead, const LeadsPage &page)
{
    // Starts empty because each line depends on the lead: a visit mode other than the two tested
    // adds no line, and neither does an empty address, an empty delivery or a photo count of 0.
    Cell cell;
    const QString mode = lead.visitMode;
    if (mode == u"with_address")
        cell.append(muted("location_on", page.texts.label(QStringLiteral(
                                             "preview_pre_registration_visit_with_address"))));
    else if (mode == u"without_address")
        cell.append(muted("my_location", page.texts.label(QStringLiteral(
                                             "preview_pre_registration_visit_without_address"))));
    if (const QString address = lead.visitAddress; !address.isEmpty())
        cell.append(muted("push_pin", address));
    if (const QString delivery = lead.expectedDelivery; !delivery.isEmpty())
        cell.append(muted("hourglass_bottom", delivery));
    if (const qint64 photos = lead.visitPhotos; photos > 0)
        cell.append(muted("photo_camera",
                          leadkit::fmt(page.texts.label(QStringLiteral(
                                           "preview_pre_registration_attachment_count_label")),
                                       QString::number(photos))));
    // The wide "leads" table has no status column of its own, so the badge closes this cell. It
    // also guarantees at least one piece when the lead has no visit data.
    cell.append(statusBadge(lead));
    return cell;
}

Cell accessColumn(const LeadsLead &lead, const LeadsPage &page)
{
    return {muted("visibility", QString::number(lead.accessCount), 1),
            muted("event_available", orDash(lead.lastAccessAt), 1),
            muted("folder_open",
                  leadkit::fmt(page.texts.label(
                                   QStringLiteral("preview_pre_registration_preview_count_label")),
                               QString::number(lead.previewCount)),
                  1)};
}

// The lead's buttons, children of its row, which places them (wrapping, packed to the right).
QList<QWidget *> actions(QWidget *row, const LeadsLead &lead, const LeadsPage &page,
                         const QString &tab, const LeadListHooks &hooks)
{
    // View, convert and delete are made for every lead; the others depend on tab and status. A
    // "new" lead in the "site" tab gets view, approve, archive, convert and delete, in that order,
    // which is also their order from left to right.
    QList<QWidget *> buttons;
    const QString id = lead.id;
    // Without the right to manage, the buttons that change the lead through act are still shown
    // but disabled; view and convert stay enabled.
    const QString status = lead.status;
    // The leads block holds every lead of the page: read in place, never copied per row.
    const bool allowed = page.leads.canManage;
    const auto add = [&](const char *name, const char *icon, const QColor &color,
                         const char *labelKey, bool enabled, std::function<void()> press) {
        auto *button = new leadkit::IconButton(
            QString::fromLatin1(icon), color, page.texts.label(QString::fromLatin1(labelKey)), row);
        button->setObjectName(QStringLiteral("lead_%1_%2").arg(QString::fromLatin1(name), id));
        button->setEnabled(enabled);
        // The row is the connection's context, so the handler is dropped with the row as well as
        // with the button.
        QObject::connect(button, &QAbstractButton::clicked, row, std::move(press));
        buttons.append(button);
    };
    // Each handler captures its own copies of the hooks and the lead, because the references
    // passed in may be gone by the time of the click. open, act and convert are called without
    // testing for an empty std::function, so whoever creates the list must set all three.
    add("view", "visibility", kViewTone, "view", true, [hooks, lead] { hooks.open(lead); });
    if (tab == u"site" && status == u"new")
        add("approve", "check", leadkit::kApprovedTone, "preview_pre_registration_action_approve",
            allowed, [hooks, lead] { hooks.act(lead, QStringLiteral("lead_approve")); });
    // Archive needs a status other than "archived" and restore needs exactly that status, so a
    // lead never gets both.
    if (tab != u"archived" && status != u"archived")
        add("archive", "archive", leadkit::kArchivedTone, "archive", allowed,
            [hooks, lead] { hooks.act(lead, QStringLiteral("lead_archive")); });
    if (status == u"archived")
        add("restore", "restore", leadkit::kArchivedTone, "preview_pre_registration_action_restore",
            allowed, [hooks, lead] { hooks.act(lead, QStringLiteral("lead_restore")); });
    add("convert", "shuffle", kConvertTone, "preview_pre_registration_convert_modal_title", true,
        [hooks, lead] { hooks.convert(lead); });
    add("delete", "delete_outline", kDeleteTone, "delete", allowed,
        [hooks, lead] { hooks.act(lead, QStringLiteral("lead_delete")); });
    return buttons;
}

// The keys stand in column order and must match the cells that LeadRow's constructor adds in its
// wide form: five for "site", four for "archived", five for any other tab. A column added on one
// side only would shift the titles away from their cells.
QStringList headerKeys(const QString &tab)
{
    QStringList keys{QStringLiteral("preview_pre_registration_person"),
                     QStringLiteral("client_company_name"),
                     QStringLiteral("preview_pre_registration_lead_column")};
    if (tab == u"site")
        keys << QStringLiteral("preview_pre_registration_access") << QStringLiteral("status");
    else if (tab == u"archived")
        keys << QStringLiteral("preview_pre_registration_archived_time_column");
    else
        keys << QStringLiteral("preview_pre_registration_need_snapshot")
             << QStringLiteral("preview_pre_registration_visit_snapshot");
    return keys;
}

QWidget *tableHeader(const LeadsPage &page, const QString &tab)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("leads_table_header"));
    // A plain child widget does not fill its own background, so without this the Window colour set
    // below would not be painted.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, KRole::kSurfaceSubtle);
    header->setPalette(palette);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(kCellGap);
    // Equal stretch for each title mirrors the equal columns of LeadRow::place; the actions label
    // added after the loop has a fixed width and takes no share.
    for (const QString &key : headerKeys(tab))
        row->addWidget(leadkit::plain(page.texts.label(key), sales_type::kTableHeaderBoldPx,
                                      QFont::Bold, kHeaderText),
                       1);
    QLabel *actionsLabel =
        leadkit::plain(page.texts.label(QStringLiteral("actions")),
                       sales_type::kTableHeaderActionsLabelBoldPx, QFont::Bold, kHeaderText);
    actionsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actionsLabel->setFixedWidth(kActionsWidth);
    row->addWidget(actionsLabel);
    return header;
}

} // namespace leadlist

// ---- one row

namespace leadlist {

constexpr int kPadX = 14;
constexpr int kPadY = 12;
constexpr int kPieceGap = 2;
constexpr int kCardGap = 6;
constexpr int kAsideGap = 8;
constexpr int kButtonGap = 6;

} // namespace leadlist

// Fills m_cells once, and they must stay unchanged afterwards: place() stores pointers to the
// pieces inside them and to m_aside. Code that replaced a piece later would also have to reset
// m_placedWidth to -1, or painting would follow pointers into the old list.
LeadRow::LeadRow(const LeadsLead &lead, const LeadsPage &page, const QString &tab, bool wide,
                 const LeadListHooks &hooks, QWidget *parent)
    : KTappable(parent), m_lead(lead), m_status(lead.status), m_source(lead.source),
      m_search(lead.search), m_wide(wide)
{
    using namespace leadlist;
    setObjectName(QStringLiteral("lead_row_") + lead.id);
    setAccessibleName(orDash(lead.name));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this, hooks] { hooks.open(m_lead); });

    // The wide form puts each group of facts in its own column. The narrow form drops the lead
    // column, moves the status badge into m_aside beside the person and ends with the date on a
    // line of its own.
    if (wide) {
        m_cells = {person(lead, page, tab), company(lead, tab), leadColumn(lead, page)};
        if (tab == u"site") {
            m_cells << accessColumn(lead, page) << Cell{statusBadge(lead)};
        } else if (tab == u"archived") {
            Piece age = plain(lead.archivedAge, sales_type::kLeadRowAgeNormalPx, QFont::Normal,
                              leadkit::kArchivedTone);
            // plain() makes a one-line piece that would be elided; changing the kind lets a long
            // age wrap over as many lines as it needs.
            age.kind = Piece::Kind::Wrapped;
            m_cells << Cell{age};
        } else {
            m_cells << needColumn(lead, page) << visitColumn(lead, page);
        }
    } else {
        m_cells = {person(lead, page, tab), company(lead, tab)};
        m_aside = statusBadge(lead);
        if (tab == u"site") {
            m_cells << accessColumn(lead, page);
        } else if (tab == u"leads") {
            m_cells << needColumn(lead, page) << visitColumn(lead, page);
        } else {
            m_cells << Cell{muted("history", lead.archivedAge)};
        }
        m_cells << Cell{muted("calendar_today", lead.date, 1)};
    }
    m_buttons = leadlist::actions(this, lead, page, tab, hooks);
    // Must come after the cells and m_aside are filled, since texts() reads them.
    setAccessibleDescription(texts().join(QLatin1Char('\n')));
    // New text sizes make the cached measurements wrong, so each one goes back to its "not
    // measured" value (-1 or an empty size) and m_placedWidth to -1, which forces place() to run
    // even though the width is the same. The buttons are moved here too, because without a change
    // of size no resizeEvent would do it.
    KKitStyle::followTextScale(this, [this] {
        for (const Cell &cell : std::as_const(m_cells)) {
            for (const Piece &piece : cell) {
                piece.advance = -1;
                piece.size = QSize();
            }
        }
        m_aside.advance = -1;
        m_aside.size = QSize();
        m_placedWidth = -1;
        place(width());
        for (int i = 0; i < m_buttons.size(); ++i)
            m_buttons.at(i)->setGeometry(m_buttonRects.value(i));
    });
}

// On a card the status badge is read right after the person, where it is painted, and before the
// other cells. The wide form leaves m_aside unused, so it is skipped there.
QStringList LeadRow::texts() const
{
    QStringList out;
    for (int i = 0; i < m_cells.size(); ++i) {
        for (const Piece &piece : m_cells.at(i))
            out.append(piece.text);
        if (i == 0 && !m_wide)
            out.append(m_aside.text);
    }
    return out;
}

// All three tests must hold. The search is a case-sensitive "contains", so the caller passes it
// already trimmed and lowered, as setFilter does.
bool LeadRow::passes(const QString &status, const QString &source, const QString &search) const
{
    return (status == u"all" || m_status == status) && (source.isEmpty() || m_source == source) &&
           (search.isEmpty() || m_search.contains(search));
}

// Stacks the cell's pieces downwards from y, appends one Placed per piece to m_placed and returns
// the height used, 0 for an empty cell. It only appends, so place() has to clear m_placed first.
// Each Placed points at the piece inside `cell`, which must therefore be part of the row and not a
// temporary.
int LeadRow::placeCell(const Cell &cell, int x, int y, int width) const
{
    // Layouts ask several widths in turn: what does not depend on the width is measured once.
    const int top = y;
    for (const Piece &piece : cell) {
        // The gap goes between pieces, not above the first: two pieces 16 and 14 high give 16 + 2
        // + 14 = 32.
        if (y > top)
            y += leadlist::kPieceGap;
        Placed placed{&piece, {}, {}};
        switch (piece.kind) {
        case Piece::Kind::Plain:
            // Only the height matters here. The width of 1 is a filler that makes isEmpty() false,
            // so the font is not measured again.
            if (piece.size.isEmpty())
                piece.size =
                    QSize(1, QFontMetrics(KKitStyle::font(piece.px, piece.weight)).height());
            placed.rect = QRect(x, y, width, piece.size.height());
            break;
        case Piece::Kind::Wrapped:
            // This height depends on the width, so it is measured at each placement. The very tall
            // box leaves the number of lines unlimited, and the width is kept at 1 or more for a
            // column squeezed to nothing.
            placed.rect = QRect(x, y, width,
                                QFontMetrics(KKitStyle::font(piece.px, piece.weight))
                                    .boundingRect(QRect(0, 0, std::max(1, width), 1 << 20),
                                                  Qt::TextWordWrap, piece.text)
                                    .height());
            break;
        case Piece::Kind::Badge:
            if (piece.size.isEmpty())
                piece.size = leadkit::badgeSize(piece.text, !piece.icon.isNull());
            // A badge keeps its natural width and shrinks only when the cell is narrower, unlike
            // the other kinds, which take the full cell width.
            placed.rect = QRect(x, y, std::min(piece.size.width(), width), piece.size.height());
            break;
        case Piece::Kind::Muted:
            if (piece.advance < 0)
                piece.advance = leadkit::mutedAdvance(piece.text);
            // A text that fits is shown whole, without wrapping or eliding it.
            placed.lines = piece.advance <= width
                               ? QStringList{piece.text}
                               : leadkit::mutedLines(piece.text, piece.maxLines, width);
            placed.rect = QRect(x, y, width, leadkit::mutedHeight(int(placed.lines.size())));
            break;
        }
        y += placed.rect.height();
        m_placed.append(std::move(placed));
    }
    return y - top;
}

// Fills m_buttonRects, in the order of m_buttons, and returns the height of all lines. Sizes are
// appended first and positions follow in flush(), once a line's total width is known. With a width
// of 236 and five buttons 48 wide, four take 4 * 48 + 3 * 6 = 210; the fifth would need 264, so it
// starts a second line.
int LeadRow::placeButtons(int x, int y, int width) const
{
    // As a right-aligned flow: each line of buttons packed against the right edge.
    int lineStart = 0;
    int lineWidth = 0;
    int top = y;
    const auto flush = [&](int end) {
        int left = x + width - lineWidth;
        for (int i = lineStart; i < end; ++i) {
            QRect &r = m_buttonRects[i];
            r.moveTo(left, top);
            left += r.width() + leadlist::kButtonGap;
        }
    };
    int lineHeight = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QSize size = m_buttons.at(i)->sizeHint();
        // A button wider than the whole area is narrowed to it, so no rectangle sticks out on the
        // left.
        size.setWidth(std::min(size.width(), width));
        // The first test lets every line take at least one button, whatever its width. flush(i)
        // must run before top and lineStart move on, because it places the finished line from
        // their current values.
        if (i > lineStart && lineWidth + leadlist::kButtonGap + size.width() > width) {
            flush(i);
            top += lineHeight + leadlist::kButtonGap;
            lineStart = i;
            lineWidth = 0;
            lineHeight = 0;
        }
        lineWidth += (i > lineStart ? leadlist::kButtonGap : 0) + size.width();
        lineHeight = std::max(lineHeight, size.height());
        // Appended after any flush, so the new button belongs to the line now being filled; its
        // position stays unset until that line is flushed.
        m_buttonRects.append(QRect(QPoint(), size));
    }
    flush(int(m_buttons.size()));
    return m_buttons.isEmpty() ? 0 : top + lineHeight - y;
}

// Only the last width is kept. Layouts may ask for the height at other widths, and each such call
// overwrites m_placed and m_buttonRects, so code that uses those lists must first call
// place(width()), as painting, tool tips and resizing do.
int LeadRow::place(int width) const
{
    using namespace leadlist;
    if (width == m_placedWidth)
        return m_placedHeight;
    m_placedWidth = width;
    m_placed.clear();
    m_buttonRects.clear();
    const int inner = std::max(0, width - 2 * kPadX);
    if (m_wide) {
        // Equal columns, then the actions at their fixed width.
        const int count = int(m_cells.size());
        const int room = std::max(0, inner - kActionsWidth - count * kCellGap);
        int x = kPadX;
        int tallest = 0;
        for (int i = 0; i < count; ++i) {
            // The remainder goes to the first columns, one pixel each, so the columns fill the
            // room exactly. For a width of 1100 and five cells: inner is 1072, room is 1072 - 236
            // - 50 = 786, the first column gets 158 and the others 157. The wide form has at least
            // four cells, so the division never meets a count of 0.
            const int cellWidth = room / count + (i < room % count ? 1 : 0);
            tallest = std::max(tallest, placeCell(m_cells.at(i), x, kPadY, cellWidth));
            x += cellWidth + kCellGap;
        }
        // The buttons start at the same top as the cells, and the tallest of them all sets the
        // row's height. In the example above they start at x = 850, just after the last column and
        // its gap.
        tallest =
            std::max(tallest, placeButtons(kPadX + inner - kActionsWidth, kPadY, kActionsWidth));
        m_placedHeight = 2 * kPadY + tallest;
        return m_placedHeight;
    }
    // A card: the person with the status badge at its right, the other columns under it, the
    // buttons last.
    if (m_aside.size.isEmpty())
        m_aside.size = leadkit::badgeSize(m_aside.text, !m_aside.icon.isNull());
    const QSize aside = m_aside.size;
    // The badge may take at most the inner width; the person gets what is left after the gap, down
    // to 0. With a width of 400 and a badge 90 wide, the person gets 372 - 8 - 90 = 274 and the
    // badge starts at x = 296.
    const int asideWidth = std::min(aside.width(), inner);
    int y = kPadY;
    for (int i = 0; i < m_cells.size(); ++i) {
        if (i == 0) {
            const int personHeight =
                placeCell(m_cells.at(0), kPadX, y, std::max(0, inner - kAsideGap - asideWidth));
            m_placed.append(Placed{
                &m_aside, QRect(kPadX + inner - asideWidth, y, asideWidth, aside.height()), {}});
            // The taller of the two decides where the next cell starts, so a badge higher than a
            // short person cell is not overlapped.
            y += std::max(personHeight, aside.height()) + kCardGap;
            continue;
        }
        y += placeCell(m_cells.at(i), kPadX, y, inner) + kCardGap;
    }
    // The last cell has already added its kCardGap, which separates it from the buttons.
    y += placeButtons(kPadX, y, inner);
    m_placedHeight = y + kPadY;
    return m_placedHeight;
}

bool LeadRow::hasHeightForWidth() const
{
    return true;
}

int LeadRow::heightForWidth(int width) const
{
    return place(width);
}

QSize LeadRow::sizeHint() const
{
    const int width = m_wide ? 1100 : 400;
    // Once a width has been placed, the height is given for that width and comes from the cache;
    // asking for the default width instead would throw the current placement away. The default
    // serves only before the first placement.
    return {width, place(m_placedWidth > 0 ? m_placedWidth : width)};
}

QSize LeadRow::minimumSizeHint() const
{
    using namespace leadlist;
    // Allows 80 pixels and a gap per column: five cells need 28 + 236 + 5 * 90 = 714. A card needs
    // 28 + 160 = 188.
    const int width = m_wide ? 2 * kPadX + kActionsWidth + int(m_cells.size()) * (kCellGap + 80)
                             : 2 * kPadX + 160;
    return {width, place(m_placedWidth > 0 ? m_placedWidth : width)};
}

void LeadRow::resizeEvent(QResizeEvent *event)
{
    KTappable::resizeEvent(event);
    // The layout may have asked for another width last, so the rectangles are brought back to the
    // real width before the buttons take theirs.
    place(width());
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(m_buttonRects.value(i));
}

bool LeadRow::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // A muted line shows its whole text, as its own widget did.
        const auto *help = static_cast<QHelpEvent *>(event);
        place(width());
        for (const Placed &placed : std::as_const(m_placed)) {
            if (placed.piece->kind == Piece::Kind::Muted && placed.rect.contains(help->pos())) {
                // QToolTip renders text that looks like markup, so it is escaped and tags typed
                // into a lead show as text. Passing the line's rectangle makes the tip close when
                // the pointer leaves that line.
                QToolTip::showText(help->globalPos(), placed.piece->text.toHtmlEscaped(), this,
                                   placed.rect);
                return true;
            }
        }
        QToolTip::hideText();
        // Outside the muted lines an old tip is closed and the event is ignored, which lets Qt
        // offer it to the parent widget.
        event->ignore();
        return true;
    }
    return KTappable::event(event);
}

void LeadRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    place(width());
    for (const Placed &placed : std::as_const(m_placed)) {
        const Piece &piece = *placed.piece;
        switch (piece.kind) {
        case Piece::Kind::Plain:
        case Piece::Kind::Wrapped: {
            // Must be the same font that placeCell measured with, or the text would not fit its
            // rectangle.
            const QFont font = KKitStyle::font(piece.px, piece.weight);
            p.setFont(font);
            p.setPen(piece.color);
            if (piece.kind == Piece::Kind::Wrapped)
                p.drawText(placed.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                           piece.text);
            else
                p.drawText(
                    placed.rect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(piece.text, Qt::ElideRight, placed.rect.width()));
            break;
        }
        case Piece::Kind::Badge:
            leadkit::paintBadge(p, placed.rect, piece.text, piece.color, piece.icon);
            break;
        case Piece::Kind::Muted:
            leadkit::paintMuted(p, placed.rect.topLeft(), placed.rect.width(), piece.icon,
                                placed.lines);
            break;
        }
    }
    // A table row draws its line on top, which parts it from the header or the row above; a card
    // draws it at the bottom. The feedback comes last so that it lies over the texts and badges.
    p.setPen(QPen(KRole::kBorder, 1));
    if (m_wide)
        p.drawLine(0, 0, width(), 0);
    else
        p.drawLine(0, height() - 1, width(), height() - 1);
    paintFeedback(p);
}

// ---- the list

LeadList::LeadList(LeadListHooks hooks, QWidget *parent)
    : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("leads_list"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(KTheme::kSpaceM);

    m_resultsLine = new QHBoxLayout;
    m_resultsLine->setSpacing(KTheme::kSpaceS);
    m_count =
        leadkit::plain(QString(), sales_type::kLeadListCountBoldPx, QFont::Bold, KRole::kTextMuted);
    m_count->setObjectName(QStringLiteral("leads_results"));
    m_resultsLine->addWidget(m_count);
    m_resultsLine->addStretch(1);
    outer->addLayout(m_resultsLine);

    m_card = new KCard(nullptr, QMargins(0, 0, 0, 0));
    m_card->setObjectName(QStringLiteral("leads_card"));
    outer->addWidget(m_card);
    // Made in setContent, because its text depends on the tab; until then setFilter skips it.
    m_empty = nullptr;
}

void LeadList::clearRows()
{
    // The old rows go before the new ones are made: a widget that dies looks through every event
    // still queued, and the new rows queue one each. Rows shown in the last event-loop turn still
    // have their first repaint queued, one per row and button: with their updates off, those
    // repaints are handed out in one pass and do nothing, or each of the thousands dying would
    // look through all the others'.
    if (m_rowsColumn) {
        m_rowsColumn->parentWidget()->setUpdatesEnabled(false);
        // The null receiver means the pending UpdateLater events of all widgets in this thread are
        // delivered here, not just those of the old rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    static_cast<KCard *>(m_card)->setChild(nullptr);
    // The row, header and column pointers all refer to objects inside the content just taken off
    // the card, so they are reset together with it.
    m_rows.clear();
    m_header = nullptr;
    m_rowsColumn = nullptr;
}

// Replaces all rows and the empty state, but leaves the count, the chip and the card's visibility
// as they were: call setFilter afterwards to bring them in line.
void LeadList::setContent(const LeadsPage &page, const QString &tab, bool wide)
{
    clearRows();
    m_page = page;
    m_tab = tab;
    m_wide = wide;
    // A tab other than "site" or "archived" reads the "leads" list. A list missing from the page
    // gives an empty one, so no rows are made.
    const QString listKey = tab == u"site"       ? QStringLiteral("site")
                            : tab == u"archived" ? QStringLiteral("archived")
                                                 : QStringLiteral("leads");

    auto *content = new QWidget;
    m_rowsColumn = new QVBoxLayout(content);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    if (wide) {
        m_header = leadlist::tableHeader(page, tab);
        m_rowsColumn->addWidget(m_header);
    }
    const QList<LeadsLead> leads = page.leads.lists.value(listKey);
    m_rows.reserve(leads.size());
    for (const LeadsLead &lead : leads) {
        auto *row = new LeadRow(lead, page, tab, wide, m_hooks, content);
        m_rowsColumn->addWidget(row);
        m_rows.append(row);
    }
    static_cast<KCard *>(m_card)->setChild(content);

    QString emptyKey = QStringLiteral("preview_pre_registration_manual_empty");
    if (tab == u"site")
        emptyKey = QStringLiteral("preview_pre_registration_site_empty");
    else if (tab == u"archived")
        emptyKey = QStringLiteral("preview_pre_registration_archived_empty");
    // Deleting the old widget also takes it out of the layout, so only one empty state is ever
    // there; the new one goes last, below the card.
    delete m_empty;
    m_empty = new KEmpty(page.texts.label(emptyKey),
                         KIcons::named(QStringLiteral("person_search"), KRole::kTextFaint));
    m_empty->setObjectName(QStringLiteral("leads_empty"));
    static_cast<QVBoxLayout *>(layout())->addWidget(m_empty);
}

void LeadList::setFilter(const QString &status, const QString &source, const QString &search)
{
    const QString wanted = search.trimmed().toLower();
    int shown = 0;
    // Only the rows whose visibility changes are touched; the list stays shown, so the rows that
    // stay put keep their children as they are. A row shown inside a shown list lays the list out
    // at once, so the column's layout is switched off while the flags change and laid out once
    // after.
    if (m_rowsColumn)
        m_rowsColumn->setEnabled(false);
    for (LeadRow *row : std::as_const(m_rows)) {
        const bool pass = row->passes(status, source, wanted);
        // isHidden() reads the row's own flag. isVisible() would also be false while the card
        // around the rows is hidden, as it is after a filter that matched nothing.
        if (row->isHidden() == pass)
            row->setVisible(pass);
        shown += pass ? 1 : 0;
    }
    if (m_rowsColumn) {
        m_rowsColumn->setEnabled(true);
        m_rowsColumn->activate();
    }
    m_count->setText(m_page.texts.label(QStringLiteral("preview_pre_registration_results_label")) +
                     QStringLiteral(": ") + QString::number(shown));
    // Hiding the card hides the table header with it, so the empty state stands alone.
    m_card->setVisible(shown > 0);
    if (m_empty)
        m_empty->setVisible(shown == 0);

    // The old chip goes before the early return below, so clearing the filter also removes it. The
    // click on this very chip can lead back here through clearFilter, so it is hidden now and
    // deleted only once control is back in the event loop.
    if (m_chip) {
        m_chip->hide();
        m_chip->deleteLater();
        m_chip = nullptr;
    }
    // The search text alone makes no chip; only status and source do.
    if (status == u"all" && source.isEmpty())
        return;
    QStringList parts;
    if (status != u"all") {
        parts.append(m_page.leads.statusLabel(status));
    }
    if (source == u"site")
        parts.append(m_page.texts.label(QStringLiteral("preview_pre_registration_source_site")));
    else if (source == u"manual")
        parts.append(m_page.texts.label(QStringLiteral("preview_pre_registration_source_manual")));
    auto *chip = new KChipButton(parts.join(QStringLiteral(" · ")), salespal::leadFilterChip());
    chip->setChipIcon(KIcons::named(QStringLiteral("close"), KTone::kChosen));
    chip->setObjectName(QStringLiteral("leads_filter_chip"));
    connect(chip, &QAbstractButton::clicked, this, [this] {
        if (m_hooks.clearFilter)
            m_hooks.clearFilter();
    });
    // Index 1 lies between the count and the stretch, which keeps the chip next to the count on
    // the left.
    m_resultsLine->insertWidget(1, chip);
    m_chip = chip;
}

QStringList LeadList::shownIds() const
{
    QStringList ids;
    for (const LeadRow *row : m_rows) {
        if (!row->isHidden())
            ids.append(row->lead().id);
    }
    return ids;
}

QString LeadList::chipLabel() const
{
    // With no chip the pointer is null, the cast gives null too, and the label is empty.
    const auto *chip = dynamic_cast<const KChipButton *>(m_chip.data());
    return chip ? chip->chipText() : QString();
}
