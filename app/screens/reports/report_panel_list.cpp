/*
 * Builds the list side of the report panel: a tab row, a search field and a scrolling list of
 * reports, with a spinner, error or empty box in the list's place when there are no rows to show.
 * ReportPanelHome keeps the rows and hands them with a context to the model, which tells the view
 * the smallest change it can prove and derives each row's look on first use. The delegate measures
 * and paints from that look, and its geometry also serves the view's hit tests. The view turns
 * clicks, keys and wheel turns into signals, which the home answers with its loading, confirming
 * and opening calls. listView() has to build the widgets before syncListFace() can fill them.
 */
#include "screens/reports/report_panel_list.h"
#include "screens/reports/reports_palette.h"

#include "screens/reports/report_panel.h"

#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "screens/reports/report_card_actions.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_reply_card.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QAction>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr int kRplistPad = 12;
// The leading square is 34 wide after a pad of 12, so it ends at 46. The text start below, 54,
// leaves a gap of 8 after it and has to move along when either number changes.
constexpr int kRplistLead = 34;
// Where the text of a row and the separators start.
constexpr int kRplistTextX = 54;
// Room after the list's end.
constexpr int kRplistEndRoom = 20;
// Fits the button that moreButton() places: 10 above, 40 for the button and 10 below.
constexpr int kRplistMoreHeight = 60;

// Each entry holds the tab's key, its icon name, the text key of its label and the text key of its
// tooltip. The key is what m_tab and m_counts are compared with or looked up by, and "pending" is
// also tested by name in the row look and in the tile's badge.
const char *const kRplistTabs[4][4] = {
    {"open", "inbox", "rpanel_tab_open", "rpanel_tab_open"},
    {"pending", "user-check", "rpanel_tab_pending", "rpanel_tab_pending_long"},
    {"done", "circle-check", "rpanel_tab_done", "rpanel_tab_done"},
    {"all", "list", "rpanel_tab_all", "rpanel_tab_all"},
};

// Returns the trimmed address when its scheme is http or https in any letter case, and an empty
// string for everything else, such as a file path or an address without a scheme. An empty result
// makes paintRow() fall back from picture to photo, and from photo to initials.
QString rplistHttp(const QString &address)
{
    const QString trimmed = address.trimmed();
    const QString scheme = QUrl(trimmed).scheme().toLower();
    return scheme == u"http" || scheme == u"https" ? trimmed : QString();
}

QColor rplistGrey(bool dark)
{
    return dark ? KRole::kTextFaint : KRole::kTextMuted;
}

// Turns line breaks, tabs and runs of spaces into single spaces, so that a subject or message of
// several lines fits the one line a row has for it.
QString rplistOneLine(const QString &text)
{
    return text.simplified();
}

} // namespace

// ---- reading rows

QString reportPanelDateText(const QString &label)
{
    const QList<uint> points = label.toUcs4();
    if (points.size() <= 11)
        return label;
    return QString::fromUcs4(
        reinterpret_cast<const char32_t *>(points.constData() + points.size() - 11), 11);
}

// Matches the whole status and is case sensitive: "done" counts as finished, "Done" or "not done"
// does not. openRow() uses it to choose whether the reply field gets the focus.
bool reportPanelFinished(const QString &status)
{
    static const QRegularExpression finished(
        QStringLiteral("^(completed|corrected|resolved|done|closed)$"));
    return finished.match(status).hasMatch();
}

QColor reportPanelPillBase(const QString &status, const QString &colour, bool dark)
{
    // A report awaiting confirmation has a fixed warning colour and ignores the colour that came
    // with its status. For other states the grey is handed over as the fallback colour.
    if (status == u"awaiting_confirmation")
        return dark ? KTone::kAmber400 : KRole::kWarningStrong;
    return rcard::hexColor(colour, rplistGrey(dark));
}

// Derives everything a row shows from the row and the context alone. The model caches the result,
// so a new input has to be part of ReportPanelRow or ReportPanelRowContext; otherwise setState()
// can't see that it changed and stale looks stay on screen.
ReportPanelRowLook reportPanelRowLook(const ReportPanelRow &row,
                                      const ReportPanelRowContext &context)
{
    ReportPanelRowLook look;
    look.id = row.id;
    // A report without a last message is treated like one whose last message is mine: the author
    // reads as "you" and the avatar uses my own name. If that leaves the avatar without a name,
    // the subject supplies the initials.
    const bool mineOrNone = !row.hasLast || row.lastMine;
    const QString author = mineOrNone ? context.you : row.lastWho;
    QString date = row.lastAt;
    if (date.isEmpty())
        date = row.createdLabel;
    look.date = reportPanelDateText(date);
    look.avatarName = mineOrNone ? (context.meName.isEmpty() ? author : context.meName) : author;
    const QString &subject = row.subject;
    if (look.avatarName.isEmpty())
        look.avatarName = subject;
    look.avatarPhoto = rplistHttp(row.lastPhoto);
    look.thumb = rplistHttp(row.thumb);
    look.working = row.working;
    look.idText = QStringLiteral("#") + QString::number(look.id);
    look.title = subject.isEmpty() ? look.idText : rplistOneLine(subject);
    // The awaiting flag replaces the status text in the pill, while the pill's colour follows the
    // status string. The two are separate inputs and can differ.
    const bool awaiting = row.awaiting;
    look.pill = awaiting ? context.needsYou : row.statusLabel;
    look.pillBase = reportPanelPillBase(row.status, row.statusColor, context.dark);
    const QString text = rplistOneLine(row.lastText);
    if (!text.isEmpty())
        look.message = author + QStringLiteral(": ") + text;
    // This condition is repeated in confirmShown(), which answers without building a look. Change
    // both together, or rows are measured without room for the button that is painted, or with a
    // blank strip where no button appears.
    look.confirm = context.tab == u"pending" && awaiting && !row.confirmRefused;
    return look;
}

// ---- the model

ReportPanelRowsModel::ReportPanelRowsModel(QObject *parent) : QAbstractListModel(parent) {}

// Rows and separators alternate, and the load-more item follows the last row directly. Three rows
// with more to load give 2 * 3 - 1 + 1 = 6 items: row, separator, row, separator, row, more. An
// empty list has no items at all, even when more is set.
int ReportPanelRowsModel::itemCount(qsizetype rows, bool more) const
{
    if (rows == 0)
        return 0;
    return int(2 * rows - 1) + (more ? 1 : 0);
}

int ReportPanelRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : itemCount(m_rows.size(), m_hasMore);
}

// Relies on the alternating layout of itemCount(): with three rows, items 0, 2 and 4 are rows, 1
// and 3 are separators and 5 is the load-more item. The answer has a meaning only for items below
// rowCount(), since with no rows every item would count as More.
ReportPanelRowsModel::Kind ReportPanelRowsModel::kindOf(int item) const
{
    if (item >= 2 * m_rows.size() - 1)
        return More;
    return item % 2 == 0 ? Row : Separator;
}

// The inverse of item / 2 for rows: row 2 is item 4. An index outside the rows gives -1, for which
// index() yields an invalid model index.
int ReportPanelRowsModel::itemOfRow(int index) const
{
    return index >= 0 && index < m_rows.size() ? 2 * index : -1;
}

// Tells whether a row has its confirm button without building the look, because sizeHint() asks
// this for rows that may never be painted. A cached look answers first; otherwise the same three
// conditions are read from the context and the row.
bool ReportPanelRowsModel::confirmShown(int index) const
{
    if (const std::optional<ReportPanelRowLook> &slot = m_looks.at(size_t(index)))
        return slot->confirm;
    if (m_context.tab != u"pending")
        return false;
    const ReportPanelRow &row = m_rows.at(index);
    return row.awaiting && !row.confirmRefused;
}

// Builds the look on the first request and keeps it, so long lists cost work only for rows that
// are painted, hit or read aloud. m_read counts the looks built. The reference points into m_looks
// and must not be held across a setState().
const ReportPanelRowLook &ReportPanelRowsModel::look(int index) const
{
    std::optional<ReportPanelRowLook> &slot = m_looks.at(size_t(index));
    if (!slot) {
        slot = reportPanelRowLook(m_rows.at(index), m_context);
        ++m_read;
    }
    return *slot;
}

Qt::ItemFlags ReportPanelRowsModel::flags(const QModelIndex &index) const
{
    // Separators are never current; the keyboard moves from row to row.
    if (!index.isValid() || kindOf(index.row()) == Separator)
        return Qt::NoItemFlags;
    // The load-more item is enabled as well, so the arrow keys can reach it and Space can trigger
    // it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant ReportPanelRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Kind kind = kindOf(index.row());
    if (role == KindRole)
        return int(kind);
    if (kind != Row)
        return {};
    // Items 0, 2, 4 are rows 0, 1, 2, so halving gives the row. RowIndexRole is answered before
    // look() is called and therefore doesn't build one.
    const int row = index.row() / 2;
    if (role == RowIndexRole)
        return row;
    const ReportPanelRowLook &shown = look(row);
    if (role == KeyRole)
        return QStringLiteral("report-panel-item-") + QString::number(shown.id);
    // A screen reader gets the row as one phrase of title, pill, message and date, joined by
    // commas. An empty message or date is left out so that no bare comma is spoken.
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole) {
        QStringList parts{shown.title, shown.pill};
        if (!shown.message.isEmpty())
            parts.append(shown.message);
        if (!shown.date.isEmpty())
            parts.append(shown.date);
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

// Brings the model to the new rows with the narrowest signals it can: changed rows, one removed
// row, or rows added at the end. Anything else is a reset, which costs the view its current item
// and scroll position. m_looks must keep one slot per row through every branch.
void ReportPanelRowsModel::setState(const QList<ReportPanelRow> &rows,
                                    const ReportPanelRowContext &context, bool hasMore,
                                    bool loadingMore)
{
    ReportPanelRowContext looks = context;
    // busy is levelled on both sides before comparing, because it only affects how the confirm
    // button is painted and not what a look holds. Any other difference in the context, such as
    // the tab, the dark flag or a label, makes all cached looks stale and leads to a reset.
    looks.busy = false;
    ReportPanelRowContext held = m_context;
    held.busy = false;
    const bool busyChanged = context.busy != m_context.busy;
    // Going from or to an empty list is also a reset. The branches below can thus count on at
    // least one row on both sides, and expressions like 2 * before - 1 never become negative.
    if (!(looks == held) || m_rows.isEmpty() || rows.isEmpty()) {
        beginResetModel();
        m_rows = rows;
        m_context = context;
        m_hasMore = hasMore;
        m_loadingMore = loadingMore;
        m_looks.assign(size_t(rows.size()), std::nullopt);
        endResetModel();
        return;
    }
    m_context = context;
    const qsizetype before = m_rows.size();
    const qsizetype after = rows.size();
    bool handled = false;
    // Lists that still share their storage are known to be equal, so the comparison row by row is
    // skipped. This is the usual case when only busy or the loading state changed.
    if (!m_rows.isSharedWith(rows)) {
        if (after == before) {
            handled = true;
            bool relayout = false;
            for (qsizetype i = 0; i < after; ++i) {
                if (m_rows.at(i) == rows.at(i))
                    continue;
                // The old answer has to be taken before the row is overwritten, and the cached
                // look dropped before asking again, because confirmShown() prefers the cached look
                // over the row.
                const bool confirmBefore = confirmShown(int(i));
                m_rows[i] = rows.at(i);
                m_looks[size_t(i)].reset();
                if (confirmBefore != confirmShown(int(i)))
                    relayout = true;
                const QModelIndex at = index(int(2 * i));
                Q_EMIT dataChanged(at, at);
            }
            // A confirm button that appears or goes changes the height of its row by 44. The
            // layout signals make the view measure again; one pair after the loop covers all
            // changed rows.
            if (relayout) {
                Q_EMIT layoutAboutToBeChanged();
                Q_EMIT layoutChanged();
            }
        } else if (after == before - 1) {
            // Walks to the first row that differs, then checks that everything behind it has moved
            // up by exactly one. From A, B, C to A, C the walk stops at 1. If only the last row
            // went, it stops at after, which is before - 1.
            qsizetype gone = 0;
            while (gone < after && m_rows.at(gone) == rows.at(gone))
                ++gone;
            bool rest = true;
            for (qsizetype i = gone; i < after && rest; ++i)
                rest = m_rows.at(i + 1) == rows.at(i);
            if (rest) {
                handled = true;
                // A row goes with the separator after it; the last row with the one before it.
                const int first = gone < before - 1 ? int(2 * gone) : int(2 * gone - 1);
                // Always two items go. Removing B from A, B, C takes items 2 and 3, the row and
                // its separator; removing C takes items 3 and 4, the separator and the row. The
                // alternation of rows and separators stays intact, and m_looks loses the same slot
                // as m_rows.
                beginRemoveRows({}, first, first + 1);
                m_rows.removeAt(gone);
                m_looks.erase(m_looks.begin() + gone);
                endRemoveRows();
            }
        } else if (after > before) {
            // Growth is handled in place only when the old rows are unchanged at the front, as
            // after loading a further page. A new row at the top fails this test and ends in the
            // reset.
            bool prefix = true;
            for (qsizetype i = 0; i < before && prefix; ++i)
                prefix = m_rows.at(i) == rows.at(i);
            if (prefix) {
                handled = true;
                // Going from two rows to four inserts items 3 to 6: separator, row, separator,
                // row. A load-more item that stood at 3 is pushed to 7. The looks of the old rows
                // are kept, and the resize adds empty slots for the new ones.
                beginInsertRows({}, int(2 * before - 1), int(2 * after - 2));
                m_rows = rows;
                m_looks.resize(size_t(after));
                endInsertRows();
            }
        } else {
            handled = false;
        }
        // Reached when several rows went at once or the lists differ in a way the branches above
        // don't cover. Here more and loading are set inside the reset, so the steps below are
        // skipped.
        if (!handled) {
            beginResetModel();
            m_rows = rows;
            m_hasMore = hasMore;
            m_loadingMore = loadingMore;
            m_looks.assign(size_t(rows.size()), std::nullopt);
            endResetModel();
            return;
        }
    }
    // Computed from the new row count, so it is right only after the row changes above have been
    // announced. With three rows it is item 5.
    const int moreItem = int(2 * m_rows.size() - 1);
    if (hasMore != m_hasMore) {
        if (hasMore) {
            // m_hasMore has to change between begin and end, because rowCount() reads it and must
            // give the old count before and the new count after the signal.
            beginInsertRows({}, moreItem, moreItem);
            m_hasMore = true;
            m_loadingMore = loadingMore;
            endInsertRows();
        } else {
            beginRemoveRows({}, moreItem, moreItem);
            m_hasMore = false;
            m_loadingMore = loadingMore;
            endRemoveRows();
        }
    } else if (loadingMore != m_loadingMore) {
        m_loadingMore = loadingMore;
        // This signal repaints the button and also reaches the view's followLoading, which starts
        // or stops the spinner.
        if (m_hasMore)
            Q_EMIT dataChanged(index(moreItem), index(moreItem));
    }
    m_loadingMore = loadingMore;
    // Repaints from the first item to the last row, 2 * n - 2, so that the confirm buttons fade or
    // come back. The looks stay cached, as busy isn't part of them.
    if (busyChanged && !m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(2 * m_rows.size() - 2)));
}

// ---- the delegate

ReportPanelRowsDelegate::ReportPanelRowsDelegate(ReportPanelRowsModel *model,
                                                 KRecordPictures *pictures, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures)
{
}

const ReportPanelRowFonts &ReportPanelRowsDelegate::fonts() const
{
    // Made once per text scale: rows are measured and painted many times a frame.
    const qreal scale = KKitStyle::textScale();
    if (!m_fonts || m_fontsScale != scale) {
        ReportPanelRowFonts made;
        made.title = KKitStyle::font(reports_type::kFontsTitlePx, QFont::DemiBold);
        made.date = KKitStyle::font(reports_type::kFontsDatePx);
        made.id = KKitStyle::font(reports_type::kFontsIdPx, QFont::DemiBold);
        made.message = KKitStyle::font(reports_type::kFontsMessagePx);
        made.button = KKitStyle::font(reports_type::kFontsButtonPx, QFont::DemiBold);
        made.initials = KKitStyle::font(reports_type::kFontsInitialsPx, QFont::Bold);
        const int line1 =
            std::max(QFontMetrics(made.title).height(), QFontMetrics(made.date).height());
        const int line2 = QFontMetrics(made.id).height() + 6;
        // The same sums as in geometry(): 10 above, the first line, a gap of 6, the second line,
        // 10 below. With lines of 20 and 22 that is 68. The lower bound of 34 + 2 * 12 = 58 keeps
        // the leading square inside the row at small text sizes.
        made.rowHeight = std::max(10 + line1 + 6 + line2 + 10, kRplistLead + 2 * kRplistPad);
        m_fonts = made;
        m_fontsScale = scale;
    }
    return *m_fonts;
}

// The confirm button adds its height of 36 and the gap of 8 that geometry() leaves above it, 44 in
// all.
int ReportPanelRowsDelegate::rowHeight(bool confirm) const
{
    return fonts().rowHeight + (confirm ? 36 + 8 : 0);
}

// The last item, whether a row or the load-more button, also carries the blank room at the end of
// the list. Code that works with the bounds of a last row has to take these 20 off again, as
// paint(), keyRect() and keysAt() do.
QSize ReportPanelRowsDelegate::sizeHint(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const auto kind =
        ReportPanelRowsModel::Kind(index.data(ReportPanelRowsModel::KindRole).toInt());
    const bool last = index.row() == m_model->rowCount() - 1;
    int height = 1;
    if (kind == ReportPanelRowsModel::Row)
        height = rowHeight(m_model->confirmShown(index.row() / 2));
    else if (kind == ReportPanelRowsModel::More)
        height = kRplistMoreHeight;
    return {option.rect.width(), height + (last ? kRplistEndRoom : 0)};
}

// Lays out the parts of one row inside r. Painting and hit testing both call it, so what is
// clickable is where it was drawn. r must come without the end room. Parts that aren't shown stay
// empty rectangles, which callers test with isEmpty().
ReportPanelRowGeometry ReportPanelRowsDelegate::geometry(const ReportPanelRowLook &look,
                                                         const QRect &r) const
{
    const ReportPanelRowFonts &fonts = this->fonts();
    const QFontMetrics titleM(fonts.title);
    const QFontMetrics dateM(fonts.date);
    const QFontMetrics idM(fonts.id);
    ReportPanelRowGeometry g;
    const int top = r.top() + 10;
    g.leading = QRect(r.left() + kRplistPad, r.top() + kRplistPad, kRplistLead, kRplistLead);
    // The dot sits on the lower right corner of the square and reaches 3 beyond it on both sides.
    g.working = QRect(g.leading.right() - 10, g.leading.bottom() - 10, 14, 14);
    const int left = r.left() + kRplistTextX;
    const int right = r.right() - kRplistPad;
    const int line1 = std::max(titleM.height(), dateM.height());
    const int dateWidth = look.date.isEmpty() ? 0 : dateM.horizontalAdvance(look.date) + 1;
    // QRect::right() is left + width - 1, hence the + 1 here and below. In a row 360 wide from 0,
    // right is 347; a date 70 wide then starts at 278 and ends at 347, and the title gets 278 - 8
    // - 54 = 216.
    g.date = QRect(right - dateWidth + 1, top, dateWidth, line1);
    g.title = QRect(left, top, std::max(0, g.date.left() - 8 - left), line1);
    const int line2Top = top + line1 + 6;
    const int line2 = idM.height() + 6;
    const int idWidth = idM.horizontalAdvance(look.idText) + 1;
    g.idText = QRect(left, line2Top, idWidth, line2);
    // The 18 is the inner padding of 9 on each side that paintRow() takes off again. A long status
    // is cut to the room left after the number, but the pill doesn't shrink below 24. An empty
    // status gives width 0, which paintRow() skips.
    const int pillWidth =
        std::min(idM.horizontalAdvance(look.pill) + 18, std::max(24, right - g.idText.right() - 8));
    g.pill = QRect(g.idText.right() + 8, line2Top, look.pill.isEmpty() ? 0 : pillWidth, line2);
    const int messageLeft = g.pill.right() + 8;
    // With 16 or less left after the pill the message is dropped, since hardly more than an
    // ellipsis would fit.
    if (!look.message.isEmpty() && right - messageLeft > 16)
        g.message = QRect(messageLeft, line2Top, right - messageLeft + 1, line2);
    if (look.confirm) {
        const QFontMetrics buttonM(fonts.button);
        // Label, icon of 18, gap of 6 and 14 of padding on each side. paintRow() places icon and
        // label with the same numbers, so change them in both places.
        const int width = buttonM.horizontalAdvance(m_model->context().confirmLabel) + 18 + 6 + 28;
        g.confirm = QRect(right - width + 1, line2Top + line2 + 8, width, 36);
    }
    return g;
}

// Centred and at most 220 wide; in a list 200 wide it shrinks to 200 - 24 = 176. It is placed from
// the top of the item, so the end room below makes no difference and needn't be removed first.
QRect ReportPanelRowsDelegate::moreButton(const QRect &rect)
{
    const int width = std::min(220, rect.width() - 2 * kRplistPad);
    return {rect.center().x() - width / 2, rect.top() + 10, width, 40};
}

void ReportPanelRowsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const auto kind =
        ReportPanelRowsModel::Kind(index.data(ReportPanelRowsModel::KindRole).toInt());
    const bool dark = m_model->context().dark;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (kind == ReportPanelRowsModel::Separator) {
        painter->fillRect(QRect(option.rect.left() + kRplistTextX, option.rect.top(),
                                option.rect.width() - kRplistTextX, 1),
                          dark ? KRole::kTextBody : KRole::kBorder);
    } else if (kind == ReportPanelRowsModel::More) {
        paintMore(*painter, option.rect, option.state & QStyle::State_MouseOver);
    } else {
        const int row = index.row() / 2;
        QRect r = option.rect;
        // Without this the hover fill would run on into the blank room under the last row.
        if (index.row() == m_model->rowCount() - 1)
            r.setHeight(r.height() - kRplistEndRoom);
        paintRow(*painter, r, m_model->look(row), option.state & QStyle::State_MouseOver, false);
    }
    painter->restore();
}

void ReportPanelRowsDelegate::paintRow(QPainter &p, const QRect &r, const ReportPanelRowLook &look,
                                       bool hovered, bool) const
{
    const ReportPanelRowContext &context = m_model->context();
    const bool dark = context.dark;
    const ReportPanelRowFonts &fonts = this->fonts();
    const QColor text = dark ? KRole::kSurfaceMuted : KTone::kGithubInk;
    const QColor muted = rplistGrey(dark);
    const QColor surface = dark ? KRole::kText : QColor(Qt::white);
    const ReportPanelRowGeometry g = geometry(look, r);
    if (hovered)
        p.fillRect(r, dark ? KTone::kSlate800 : KRole::kSurfaceSubtle);
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;

    // The leading square: the report's picture, else the author's avatar.
    QPixmap thumb;
    // A null tile means there is no picture to draw at this moment, so the row falls back to the
    // avatar, and there from photo to initials. The repaint callback set in the view's constructor
    // draws the row again, which asks for the tile anew.
    if (!look.thumb.isEmpty() && m_pictures)
        thumb = m_pictures->tile(look.thumb, false, kRplistLead, ratio);
    if (!thumb.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(g.leading), KTheme::kRadiusSmall, KTheme::kRadiusSmall);
        p.fillPath(clip, dark ? KTone::kSlate800 : KTone::kMistGrey);
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(g.leading, thumb);
        p.restore();
    } else {
        p.setPen(QPen(dark ? KRole::kTextBody : KRole::kBorder, 1));
        p.setBrush(dark ? KTone::kSlate800 : KRole::kSurfaceMuted);
        // Half a pixel inwards, so that the outline of width 1 falls on whole pixels and stays
        // inside the square.
        p.drawEllipse(QRectF(g.leading).adjusted(0.5, 0.5, -0.5, -0.5));
        QPixmap photo;
        if (!look.avatarPhoto.isEmpty() && m_pictures)
            photo = m_pictures->tile(look.avatarPhoto, true, kRplistLead, ratio);
        if (!photo.isNull()) {
            p.drawPixmap(g.leading, photo);
        } else {
            p.setFont(fonts.initials);
            p.setPen(muted);
            p.drawText(g.leading, Qt::AlignCenter, reportPanelInitials(look.avatarName));
        }
    }
    if (look.working) {
        p.setPen(Qt::NoPen);
        // A disc in the surface colour goes first and the dot is drawn 2 smaller on each side,
        // which leaves a ring that separates the dot from the picture under it.
        p.setBrush(surface);
        p.drawEllipse(QRectF(g.working));
        p.setBrush(reportspal::kDone);
        p.drawEllipse(QRectF(g.working).adjusted(2, 2, -2, -2));
    }

    // First line: title and date on one baseline.
    const QFontMetrics titleM(fonts.title);
    const QFontMetrics dateM(fonts.date);
    // The larger ascent of the two fonts sets the baseline, so the bigger title and the smaller
    // date stand on the same line. drawText() with a point takes the baseline and not the top.
    const int baseline = g.title.top() + std::max(titleM.ascent(), dateM.ascent());
    p.setFont(fonts.title);
    p.setPen(text);
    p.drawText(QPoint(g.title.left(), baseline),
               titleM.elidedText(look.title, Qt::ElideRight, g.title.width()));
    if (!look.date.isEmpty()) {
        p.setFont(fonts.date);
        p.setPen(muted);
        p.drawText(QPoint(g.date.left(), baseline), look.date);
    }

    // Second line: number, status pill, last message.
    p.setFont(fonts.id);
    p.setPen(muted);
    p.drawText(g.idText, Qt::AlignVCenter | Qt::AlignLeft, look.idText);
    if (!g.pill.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWithAlpha(look.pillBase, dark ? 0.22 : 0.09));
        p.drawRoundedRect(QRectF(g.pill), g.pill.height() / 2.0, g.pill.height() / 2.0);
        p.setPen(dark ? kMixed(look.pillBase, Qt::white, 0.4) : look.pillBase);
        const QRect inner = g.pill.adjusted(9, 0, -9, 0);
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(fonts.id).elidedText(look.pill, Qt::ElideRight, inner.width()));
    }
    if (!g.message.isEmpty()) {
        p.setFont(fonts.message);
        p.setPen(muted);
        p.drawText(g.message, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(fonts.message)
                       .elidedText(look.message, Qt::ElideRight, g.message.width()));
    }

    // Third line: the confirm button of a report that waits for me.
    if (!g.confirm.isEmpty()) {
        // The button only looks faded here. The refusal to act while busy is in
        // mouseReleaseEvent() and keyPressEvent().
        const bool enabled = !context.busy;
        QColor fill = reportspal::kDone;
        if (!enabled)
            fill.setAlphaF(0.45f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(g.confirm), 10, 10);
        const QPixmap icon = KIcons::pixmap(QStringLiteral("done_all"), 18, Qt::white, ratio);
        p.drawPixmap(QPoint(g.confirm.left() + 14, g.confirm.center().y() - 8), icon);
        p.setFont(fonts.button);
        p.setPen(Qt::white);
        p.drawText(g.confirm.adjusted(14 + 18 + 6, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   context.confirmLabel);
    }
}

void ReportPanelRowsDelegate::paintMore(QPainter &p, const QRect &r, bool hovered) const
{
    const bool dark = m_model->context().dark;
    const QRect button = moreButton(r);
    QColor border = reportspal::kPanelAccent;
    if (m_model->loadingMore())
        border.setAlphaF(0.4f);
    p.setPen(QPen(border, 1));
    p.setBrush(hovered && !m_model->loadingMore()
                   ? kWithAlpha(reportspal::kPanelAccent, dark ? 0.2 : 0.06)
                   : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (m_model->loadingMore()) {
        const QRectF ring(button.center().x() - 8, button.center().y() - 8, 16, 16);
        p.setPen(QPen(reportspal::kPanelAccent, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree and counterclockwise, so the negative start
        // turns the ring clockwise as the angle grows. An angle of 30 gives a start of -480. The
        // ring covers 270 degrees and takes the place of the label, which is why the method
        // returns here.
        p.drawArc(ring, -m_angle * 16, 270 * 16);
        return;
    }
    p.setFont(KKitStyle::font(reports_type::kPaintMorePx, QFont::DemiBold));
    p.setPen(dark ? KRole::kAccentLineStrong : reportspal::kPanelAccent);
    p.drawText(button, Qt::AlignCenter, ReportPanelHome::t(QStringLiteral("rpanel_load_more")));
}

// ---- the view

ReportPanelRowsView::ReportPanelRowsView(QWidget *parent)
    : QListView(parent), m_model(new ReportPanelRowsModel(this)),
      m_pictures(new KRecordPictures(this)),
      m_delegate(new ReportPanelRowsDelegate(m_model, m_pictures, this)),
      m_spinner(new QTimer(this))
{
    setObjectName(QStringLiteral("report-panel-list"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    QPointer<ReportPanelRowsView> self(this);
    // The callback holds a guarded pointer, which becomes null when the view is destroyed, so a
    // picture that arrives late does nothing.
    m_pictures->setRepaint([self](const QString &) {
        if (self)
            self->viewport()->update();
    });
    // One step of 30 degrees every 60 ms makes a full turn in 12 steps, or 720 ms.
    m_spinner->setInterval(60);
    connect(m_spinner, &QTimer::timeout, this, &ReportPanelRowsView::spin);
    // Runs after the model's signals and not on a call of its own, so the timer follows whatever
    // setState() announced. With motion switched off the timer stays stopped and the ring is drawn
    // standing still.
    const auto followLoading = [this] {
        if (m_model->loadingMore() && KMotion::enabled()) {
            if (!m_spinner->isActive())
                m_spinner->start();
        } else {
            m_spinner->stop();
        }
    };
    connect(m_model, &QAbstractItemModel::dataChanged, this, followLoading);
    connect(m_model, &QAbstractItemModel::modelReset, this, followLoading);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, followLoading);
}

void ReportPanelRowsView::spin()
{
    m_angle = (m_angle + 30) % 360;
    m_delegate->setSpinnerAngle(m_angle);
    // Repaints just the load-more item, which is the last one whenever hasMore() holds, instead of
    // the whole list on every tick.
    if (m_model->hasMore())
        viewport()->update(visualRect(m_model->index(m_model->rowCount() - 1)));
}

// Finds the rectangle, in viewport coordinates, of the part a key names. For
// "report-panel-row-confirm-7" it looks for the row with id 7 and returns its button. An unknown
// key, an id not in the list or a part that the row doesn't show gives an empty rectangle.
QRect ReportPanelRowsView::keyRect(const QString &key)
{
    if (key == u"report-panel-load-more") {
        if (!m_model->hasMore() || m_model->rowCount() == 0)
            return {};
        return ReportPanelRowsDelegate::moreButton(
            visualRect(m_model->index(m_model->rowCount() - 1)));
    }
    static const QRegularExpression pattern(
        QStringLiteral("^report-panel-(item|working|row-id|row-confirm|row-thumb)-(-?\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(key);
    if (!match.hasMatch())
        return {};
    const qint64 id = match.captured(2).toLongLong();
    for (int row = 0; row < m_model->rowsCount(); ++row) {
        // Only the row asked for is read.
        if (m_model->rowAt(row).id != id)
            continue;
        const ReportPanelRowLook &look = m_model->look(row);
        QRect r = visualRect(m_model->index(m_model->itemOfRow(row)));
        if (r.isEmpty())
            return {};
        if (m_model->itemOfRow(row) == m_model->rowCount() - 1)
            r.setHeight(r.height() - kRplistEndRoom);
        const ReportPanelRowGeometry g = m_delegate->geometry(look, r);
        const QString part = match.captured(1);
        if (part == u"item")
            return r;
        if (part == u"working")
            return look.working ? g.working : QRect();
        if (part == u"row-id")
            return g.idText;
        if (part == u"row-thumb")
            return look.thumb.isEmpty() ? QRect() : g.leading;
        return g.confirm;
    }
    return {};
}

// Lists the keys under a point from the innermost part outwards, ending with the row itself. On
// the dot over a picture that is the working key, then the thumb, then the item. Callers act on
// the first key, so the order decides what a click or tooltip means. Separators, the end room and
// the area beside the load-more button give none.
QStringList ReportPanelRowsView::keysAt(const QPoint &point)
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    const auto kind = m_model->kindOf(index.row());
    if (kind == ReportPanelRowsModel::More) {
        return ReportPanelRowsDelegate::moreButton(visualRect(index)).contains(point)
                   ? QStringList{QStringLiteral("report-panel-load-more")}
                   : QStringList();
    }
    if (kind != ReportPanelRowsModel::Row)
        return {};
    const ReportPanelRowLook &look = m_model->look(index.row() / 2);
    const QString id = QString::number(look.id);
    QRect r = visualRect(index);
    if (index.row() == m_model->rowCount() - 1)
        r.setHeight(r.height() - kRplistEndRoom);
    if (!r.contains(point))
        return {};
    const ReportPanelRowGeometry g = m_delegate->geometry(look, r);
    QStringList keys;
    if (g.confirm.contains(point))
        keys.append(QStringLiteral("report-panel-row-confirm-") + id);
    if (look.working && g.working.contains(point))
        keys.append(QStringLiteral("report-panel-working-") + id);
    if (!look.thumb.isEmpty() && g.leading.contains(point))
        keys.append(QStringLiteral("report-panel-row-thumb"));
    keys.append(QStringLiteral("report-panel-item-") + id);
    return keys;
}

void ReportPanelRowsView::mousePressEvent(QMouseEvent *event)
{
    // Cleared for every button, so pressing another button in the middle of a left click cancels
    // it.
    m_pressedKey.clear();
    if (event->button() == Qt::LeftButton) {
        const QStringList keys = keysAt(event->position().toPoint());
        if (!keys.isEmpty())
            m_pressedKey = keys.first();
    }
    QListView::mousePressEvent(event);
}

void ReportPanelRowsView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The key is taken and emptied in one step, so one press can lead to one action at most. The
    // action follows only when the first key under the release equals the pressed one; dragging
    // off a confirm button before letting go does nothing.
    const QString pressed = std::exchange(m_pressedKey, QString());
    const QStringList keys = keysAt(event->position().toPoint());
    if (keys.isEmpty() || keys.first() != pressed)
        return;
    if (pressed == u"report-panel-load-more") {
        // The load-more button stays visible while a page is loading, so a further click has to be
        // swallowed here.
        if (!m_model->loadingMore())
            Q_EMIT moreAsked();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.row() / 2;
    if (pressed.startsWith(QLatin1String("report-panel-row-confirm-"))) {
        if (!m_model->context().busy)
            Q_EMIT confirmed(m_model->look(row).id);
        return;
    }
    // The remaining keys, those of the row, the picture and the working dot, all open the report.
    // The signal carries the row's position in the list, while confirmed carries the report's id.
    Q_EMIT opened(row);
}

void ReportPanelRowsView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    const QStringList keys = keysAt(event->position().toPoint());
    // The hand appears wherever a click could act, because it uses the same keys as the press and
    // release handlers.
    const bool pointer = !keys.isEmpty();
    viewport()->setCursor(pointer ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ReportPanelRowsView::leaveEvent(QEvent *event)
{
    QListView::leaveEvent(event);
    viewport()->unsetCursor();
}

void ReportPanelRowsView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && m_model->kindOf(current.row()) == ReportPanelRowsModel::Row) {
            Q_EMIT opened(current.row() / 2);
            return;
        }
    }
    if (event->key() == Qt::Key_Space) {
        // Space confirms the current row when it offers its confirm button.
        const QModelIndex current = currentIndex();
        if (current.isValid() && m_model->kindOf(current.row()) == ReportPanelRowsModel::Row) {
            const ReportPanelRowLook &look = m_model->look(current.row() / 2);
            if (look.confirm && !m_model->context().busy)
                Q_EMIT confirmed(look.id);
            // The key is consumed even when the row has no button or a confirmation is running, so
            // that Space doesn't reach the list view's own handling.
            return;
        }
        if (current.isValid() && m_model->kindOf(current.row()) == ReportPanelRowsModel::More) {
            if (!m_model->loadingMore())
                Q_EMIT moreAsked();
            return;
        }
    }
    if (event->key() == Qt::Key_F5) {
        Q_EMIT reloadAsked();
        return;
    }
    QListView::keyPressEvent(event);
}

void ReportPanelRowsView::wheelEvent(QWheelEvent *event)
{
    // Pulling down past the top reloads, as a pull on a touch screen would.
    if (verticalScrollBar()->value() == 0 && event->angleDelta().y() > 0) {
        // An ordinary wheel notch is 120, so three notches upwards at the top, 120 + 120 + 120 =
        // 360, ask for one reload, and the count starts again from 0. A turn downwards, or one
        // made while the list is scrolled, clears it. A list too short to scroll is always at the
        // top, so this works there too.
        m_pullAtTop += event->angleDelta().y();
        if (m_pullAtTop >= 360) {
            m_pullAtTop = 0;
            Q_EMIT reloadAsked();
        }
    } else {
        m_pullAtTop = 0;
    }
    QListView::wheelEvent(event);
}

bool ReportPanelRowsView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QStringList keys = keysAt(help->pos());
        if (!keys.isEmpty() && keys.first().startsWith(QLatin1String("report-panel-working-"))) {
            QToolTip::showText(help->globalPos(),
                               ReportPanelHome::t(QStringLiteral("rpanel_working")).toHtmlEscaped(),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        // Every tooltip event is consumed here, so the base class never shows a tooltip of its
        // own, and one left from the dot is hidden once the pointer rests elsewhere.
        return true;
    }
    return QListView::viewportEvent(event);
}

// ---- the tab tiles

ReportPanelTabTile::ReportPanelTabTile(QString key, QString icon, QString label, QString tooltip,
                                       QWidget *parent)
    : QAbstractButton(parent), m_key(std::move(key)), m_iconName(std::move(icon)),
      m_label(std::move(label)), m_tooltip(std::move(tooltip))
{
    setObjectName(QStringLiteral("report-panel-tab-") + m_key);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_tooltip.toHtmlEscaped());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // m_tint runs from 0, not chosen, to 1, chosen. paintEvent() uses it both for the strength of
    // the background and for the mix of the icon and label colour, so both fade together.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_tint = value.toDouble();
        update();
    });
    KKitStyle::followTextScale(this);
}

// Waiting reports come first: a pending tab with a count above 0 keeps its warning colour whether
// it is chosen or not. After that the chosen tab gets the accent, and the others a neutral grey.
QColor ReportPanelTabTile::badgeColour() const
{
    if (m_key == u"pending" && m_count > 0)
        return m_dark ? KTone::kAmber400 : KRole::kWarningStrong;
    if (m_chosen)
        return reportspal::kPanelAccent;
    return m_dark ? KRole::kTextBody : KRole::kBorder;
}

void ReportPanelTabTile::setState(int count, bool chosen, bool dark, bool animate)
{
    const bool chosenChanged = chosen != m_chosen;
    m_count = count;
    m_dark = dark;
    m_chosen = chosen;
    setChecked(chosen);
    setAccessibleName(m_tooltip + QStringLiteral(", ") + QString::number(count));
    if (chosenChanged && animate && KMotion::enabled()) {
        m_animation->stop();
        // Starts from the current tint and not from 0 or 1, so a tab switched back in the middle
        // of its fade turns round without a jump.
        m_animation->setStartValue(m_tint);
        m_animation->setEndValue(chosen ? 1.0 : 0.0);
        m_animation->setDuration(KMotion::ms(150));
        m_animation->start();
    } else if (m_animation->state() != QAbstractAnimation::Running) {
        m_tint = chosen ? 1.0 : 0.0;
    }
    update();
}

// Reserves two label lines measured in bold, the wider weight of a chosen tab, so the tile keeps
// its height when the label wraps or the choice moves. The rest is 8 above, 24 for the icon, a gap
// of 4 and 6 below.
QSize ReportPanelTabTile::sizeHint() const
{
    const QFontMetrics label(
        KKitStyle::font(reports_type::kReportPanelTabTileLabelPx, QFont::Bold));
    return {72, 8 + 24 + 4 + 2 * label.height() + 6};
}

QSize ReportPanelTabTile::minimumSizeHint() const
{
    return {48, sizeHint().height()};
}

void ReportPanelTabTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey = m_dark ? KRole::kTextFaint : KRole::kTextMuted;
    const QColor tint = m_dark ? KTone::kNavySlate : KTone::kSoftBlue;
    if (m_tint > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(kWithAlpha(tint, m_tint));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    if (hasFocus()) {
        p.setPen(QPen(reportspal::kPanelAccent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    }
    const QColor ink = kMixed(grey, reportspal::kPanelAccent, m_tint);
    const qreal ratio = devicePixelRatioF();
    const QRect icon(width() / 2 - 11, 10, 21, 21);
    p.drawPixmap(icon.topLeft(), KLucide::pixmap(m_iconName, 21, ink, ratio));
    // The count badge at the icon's upper right corner.
    const QFont badgeFont = KKitStyle::font(reports_type::kReportPanelTabTileBadgePx, QFont::Bold);
    const QFontMetrics badgeM(badgeFont);
    const QString number = QString::number(std::max(0, m_count));
    const int badgeHeight = badgeM.height() + 2;
    // The badge is never narrower than it is high. With a height of 14, a digit 6 wide gives 14
    // and so a circle, while a number 20 wide gives a pill of 28.
    const int badgeWidth = std::max(badgeHeight, badgeM.horizontalAdvance(number) + 8);
    const QRectF badge(icon.right() - 6, icon.top() - 6, badgeWidth, badgeHeight);
    const QColor fill = badgeColour();
    // Repeats the last case of badgeColour(): only on the neutral fill is the number grey, on the
    // coloured fills it is white. A new case there needs its counterpart here.
    const bool greyBadge = !(m_key == u"pending" && m_count > 0) && !m_chosen;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(badge, badgeHeight / 2.0, badgeHeight / 2.0);
    p.setFont(badgeFont);
    p.setPen(greyBadge ? grey : QColor(Qt::white));
    p.drawText(badge, Qt::AlignCenter, number);
    // The label under the icon.
    QFont labelFont = KKitStyle::font(reports_type::kReportPanelTabTileLabelPx,
                                      m_chosen ? QFont::Bold : QFont::Medium);
    p.setFont(labelFont);
    p.setPen(ink);
    const QRect text(4, icon.bottom() + 5, width() - 8, height() - icon.bottom() - 7);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_label);
}

// ---- the list face of the home

ReportPanelRowsView *ReportPanelHome::rowsView() const
{
    return m_rowsView;
}

// Builds the face without a parent and leaves tab states, counts and rows unset; syncListFace()
// fills them in. The widgets needed later are kept in members, which the sync methods test before
// use because the face may not exist yet.
QWidget *ReportPanelHome::listView()
{
    const ReportPanelPalette pal = palette();
    auto *face = new QWidget;
    face->setObjectName(QStringLiteral("report-panel-list-face"));
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *title = new KKitLabel(t(QStringLiteral("rpanel_my_reports")),
                                reports_type::kListViewTitleBoldPx, QFont::Bold, pal.text());
    title->setObjectName(QStringLiteral("report-panel-title"));
    title->setWordWrap(true);
    // The title may wrap, but its height is held to two lines so that a long translation can't
    // push the tabs and the list down.
    title->setMaximumHeight(2 * title->fontMetrics().height() + 2);
    QList<QWidget *> actions;
    auto *add =
        new QPushButton(KIcons::named(QStringLiteral("edit"),
                                      pal.dark ? KRole::kAccentLine : reportspal::kPanelAccent),
                        t(QStringLiteral("rpanel_new_report")));
    add->setObjectName(QStringLiteral("report-panel-new"));
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;"
                       "padding:6px 12px;font-weight:600;min-height:22px;max-height:22px;}")
            .arg(kWithAlpha(reportspal::kPanelAccent, pal.dark ? 0.25 : 0.1).name(QColor::HexArgb),
                 pal.dark ? QStringLiteral(KCSS_ACCENT_LINE) : reportspal::kPanelAccent.name()));
    connect(add, &QPushButton::clicked, this,
            [this] { kDetach(newReport(), QStringLiteral("opening the report composer")); });
    actions.append(add);
    m_newButton = add;
    column->addWidget(header(title, actions, nullptr));

    // The four tabs.
    auto *tabs = new QWidget;
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(10, 8, 10, 4);
    tabRow->setSpacing(6);
    // The loop is bounded by m_tiles but reads kRplistTabs, so m_tiles must not have more than the
    // table's four entries. The equal stretch given below makes all tiles the same width.
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        const auto &spec = kRplistTabs[i];
        auto *tile = new ReportPanelTabTile(
            QString::fromLatin1(spec[0]), QString::fromLatin1(spec[1]),
            t(QString::fromLatin1(spec[2])), t(QString::fromLatin1(spec[3])));
        const QString key = tile->key();
        connect(tile, &QAbstractButton::clicked, this, [this, key] { selectTab(key); });
        tabRow->addWidget(tile, 1);
        m_tiles[i] = tile;
    }
    column->addWidget(tabs);

    // The search field.
    auto *searchRow = new QWidget;
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 6, 12, 8);
    auto *search = new QLineEdit;
    search->setObjectName(QStringLiteral("report-panel-search"));
    search->setPlaceholderText(t(QStringLiteral("rpanel_search")));
    search->setText(m_search);
    search->setMinimumHeight(40);
    search->addAction(KLucide::icon(QStringLiteral("search"), pal.muted(), 16),
                      QLineEdit::LeadingPosition);
    auto *clear = new QAction(KLucide::icon(QStringLiteral("x"), pal.muted(), 16),
                              t(QStringLiteral("rpanel_close")), search);
    clear->setObjectName(QStringLiteral("report-panel-search-clear"));
    search->addAction(clear, QLineEdit::TrailingPosition);
    // QLineEdit creates a tool button for each action added to it. The button is found through its
    // default action and gets the action's name, so either can be looked up.
    for (QToolButton *button : search->findChildren<QToolButton *>()) {
        if (button->defaultAction() == clear)
            button->setObjectName(QStringLiteral("report-panel-search-clear"));
    }
    search->setStyleSheet(
        QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;border-radius:10px;"
                       "padding:4px 6px;font-size:%5px;}"
                       "QLineEdit:focus{border:1px solid %4;}")
            .arg(pal.dark ? QStringLiteral(KCSS_SLATE_800) : QStringLiteral(KCSS_MIST_GREY),
                 pal.text().name(), pal.line().name(), reportspal::kPanelAccent.name())
            .arg(reports_type::kPanelSearchCssPx));
    // textEdited is sent for typing but not for setText(), so when syncListFace() writes the
    // search text into the field it doesn't start another search.
    connect(search, &QLineEdit::textEdited, this, &ReportPanelHome::searchChanged);
    connect(search, &QLineEdit::returnPressed, this, &ReportPanelHome::submitSearch);
    connect(clear, &QAction::triggered, this, &ReportPanelHome::clearSearch);
    searchLayout->addWidget(search);
    column->addWidget(searchRow);
    m_searchField = search;
    m_searchClear = nullptr;
    for (QToolButton *button : search->findChildren<QToolButton *>()) {
        if (button->defaultAction() == clear)
            m_searchClear = button;
    }

    // The body: the rows, or the spinner, the error or the empty box.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("report-panel-list-body"));
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    auto *rows = new ReportPanelRowsView;
    connect(rows, &ReportPanelRowsView::opened, this, &ReportPanelHome::openRow);
    connect(rows, &ReportPanelRowsView::confirmed, this,
            [this](qint64 id) { kDetach(confirm(id), QStringLiteral("confirming a report")); });
    connect(rows, &ReportPanelRowsView::moreAsked, this, [this] {
        // The view already checks the model's flag, but that is only as fresh as the last sync.
        // This looks at the home's own flag and stops a second page request in between.
        if (!m_loadingMore)
            kDetach(loadList(true), QStringLiteral("loading more reports"));
    });
    connect(rows, &ReportPanelRowsView::reloadAsked, this,
            [this] { kDetach(loadList(), QStringLiteral("loading the report panel list")); });
    bodyLayout->addWidget(rows, 1);
    m_rowsView = rows;
    m_listBodyHost = body;
    m_listState = nullptr;
    // No state has the number -1, so the first syncListBody() after building can't take the new
    // body for one that is already up to date.
    m_listStateKind = -1;
    column->addWidget(body, 1);

    m_listFace = face;
    // The style sheets above have the palette's colours written into them, so the face records
    // which palette it was built with.
    m_listDark = pal.dark;
    // An empty tab tells syncListFace() that this is the first sync, and the chosen tile appears
    // at once instead of fading in.
    m_listTab.clear();
    return face;
}

// Brings tiles, search field and body in line with the home's members. It can be called at any
// time and does nothing before the face is built.
void ReportPanelHome::syncListFace()
{
    if (!m_listFace)
        return;
    const bool dark = palette().dark;
    if (m_newButton)
        m_newButton->setVisible(KSession::instance().can(QStringLiteral("bug_reports.create")));
    const bool animate = !m_listTab.isEmpty() && m_listTab != m_tab;
    for (const QPointer<ReportPanelTabTile> &tile : m_tiles) {
        if (!tile)
            continue;
        const int count = int(m_counts.value(tile->key()));
        tile->setState(count, tile->key() == m_tab, dark, animate);
    }
    m_listTab = m_tab;
    // Writing the text moves the cursor to the end, so it is done only when the field really
    // differs. While the user types the two are equal, because searchChanged() has stored the text
    // first.
    if (m_searchField && m_searchField->text() != m_search)
        m_searchField->setText(m_search);
    if (m_searchClear)
        m_searchClear->setVisible(!m_search.isEmpty());
    for (QAction *action : m_searchField ? m_searchField->actions() : QList<QAction *>()) {
        if (action->objectName() == u"report-panel-search-clear")
            action->setVisible(!m_search.isEmpty());
    }
    syncListBody();
}

// Builds the box that stands in for the rows. It tests loading, then error, then empty in the same
// order as syncListBody() picks its kind, and must keep to it, as it isn't told which kind was
// chosen. The caller puts the box into the layout.
QWidget *ReportPanelHome::listBodyState()
{
    if (m_loading) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("report-panel-loading"));
        auto *column = new QVBoxLayout(box);
        column->addStretch(1);
        column->addWidget(new KLoading, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return box;
    }
    if (m_listError) {
        auto *retry = new QPushButton(t(QStringLiteral("rpanel_retry")));
        retry->setObjectName(QStringLiteral("report-panel-retry"));
        retry->setCursor(Qt::PointingHandCursor);
        connect(retry, &QPushButton::clicked, this,
                [this] { kDetach(loadList(), QStringLiteral("loading the report panel list")); });
        return stateBox(QStringLiteral("cloud_off"), t(QStringLiteral("rpanel_load_fail")), retry);
    }
    const bool searching = !m_search.trimmed().isEmpty();
    QWidget *box = stateBox(
        searching ? QStringLiteral("search_off") : QStringLiteral("inbox"),
        t(searching ? QStringLiteral("rpanel_empty_search") : QStringLiteral("rpanel_empty")),
        nullptr);
    box->setObjectName(QStringLiteral("report-panel-empty"));
    return box;
}

void ReportPanelHome::syncListBody()
{
    if (!m_listBodyHost || !m_rowsView)
        return;
    // 0 spinner, 1 error, 2 rows, 3 nothing, 4 nothing found.
    int kind = 2;
    if (m_loading)
        kind = 0;
    else if (m_listError)
        kind = 1;
    else if (m_items.isEmpty())
        kind = m_search.trimmed().isEmpty() ? 3 : 4;
    const ReportPanelPalette pal = palette();
    ReportPanelRowContext context;
    context.tab = m_tab;
    context.busy = m_busy;
    context.dark = pal.dark;
    context.meName = kjson::str(kjson::at(KSession::instance().user(), "name"));
    context.you = t(QStringLiteral("rpanel_you"));
    context.needsYou = t(QStringLiteral("rpanel_needs_you"));
    context.confirmLabel = S::t(QStringLiteral("rcard_confirm"));
    // For every kind but the rows the model gets an empty list, while m_items stays as it is.
    m_rowsView->rowsModel()->setState(kind == 2 ? m_items : QList<ReportPanelRow>(), context,
                                      m_hasMore, m_loadingMore);
    if (kind == 2 && m_listScroll > 0) {
        // Back from a report: the rows come back where they were.
        const int offset = std::exchange(m_listScroll, 0);
        m_rowsView->doItemsLayout();
        QPointer<ReportPanelRowsView> view = m_rowsView;
        QTimer::singleShot(0, m_rowsView, [view, offset] {
            if (view)
                view->verticalScrollBar()->setValue(offset);
        });
    }
    m_rowsView->setVisible(kind == 2);
    // Keeps an existing box of the same kind, so repeated syncs during a load don't restart the
    // spinner. The rows need no box, hence the test for 2.
    if (kind == m_listStateKind && (kind == 2 || m_listState))
        return;
    if (m_listState) {
        // Deletion waits for the event loop, so a box whose retry button is just being clicked
        // outlives its own click handler. Hiding it first keeps the old and the new box from
        // sharing the body until then.
        m_listState->hide();
        m_listState->deleteLater();
        m_listState = nullptr;
    }
    m_listStateKind = kind;
    if (kind == 2)
        return;
    QWidget *state = listBodyState();
    // The cast relies on listView() having given the body a QVBoxLayout.
    static_cast<QVBoxLayout *>(m_listBodyHost->layout())->addWidget(state, 1);
    m_listState = state;
}

// ---- list actions

void ReportPanelHome::selectTab(const QString &key)
{
    if (key == m_tab)
        return;
    m_tab = key;
    // The old tab's rows go before loading begins, so they can't be shown under the new tab.
    // Choosing the current tab again returns above and keeps its rows.
    m_items.clear();
    m_blank = true;
    kDetach(loadList(), QStringLiteral("loading the report panel list"));
}

void ReportPanelHome::searchChanged(const QString &text)
{
    m_search = text;
    // Starting the timer again restarts its 350 ms, so it runs out only after a pause in typing.
    // rebuild() isn't delayed.
    m_searchDebounce->start(350ms);
    rebuild();
}

void ReportPanelHome::submitSearch()
{
    if (m_searchField)
        m_search = m_searchField->text();
    kDetach(loadList(), QStringLiteral("searching the report panel list"));
}

// Empties both the stored text and the field before loading, so the request already sees the
// cleared search. QLineEdit::clear() doesn't send textEdited, so searchChanged() isn't run as
// well.
void ReportPanelHome::clearSearch()
{
    m_search.clear();
    if (m_searchField)
        m_searchField->clear();
    kDetach(loadList(), QStringLiteral("loading the report panel list"));
}

void ReportPanelHome::openRow(int index)
{
    // The position comes from the view's model, which is as old as the last sync, so it is checked
    // against the current rows first.
    if (index < 0 || index >= m_items.size())
        return;
    const ReportPanelRow &row = m_items.at(index);
    // The id is copied because row refers into m_items, and the reference wouldn't survive a
    // change to that list while the report is being opened.
    const qint64 id = row.id;
    m_focusReplyAfterLoad = reportPanelFinished(row.status);
    kDetach(openDetail(id), QStringLiteral("opening a report in the panel"));
}
