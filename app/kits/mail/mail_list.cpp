/*
 * Holds a folder's mail rows as filtered conversations and shows them in a list whose rows can be
 * tapped, held, toggled and swiped. Changes to the loaded rows or the filter go through one
 * regrouping step that resets the model, while selection, active row and footer are announced
 * without a reset. The view keeps the swipe under way in a struct that the delegate reads through
 * a pointer, so a repaint is enough to move the row. Sender photos are requested during painting
 * and cause another repaint when they arrive. Gestures end in signals that carry a model row; the
 * view itself never alters the selection.
 */
#include "kits/mail/mail_list.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/mail/auth_image.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_type.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace velmail {

MailListModel::MailListModel(QObject *parent) : QAbstractListModel(parent) {}

// Grouping does not depend on the folder, so the rows stay as they are. The reset is needed
// because the row texts do: a sent folder names the recipient instead of the sender.
void MailListModel::setFolder(const QString &folder)
{
    beginResetModel();
    m_folder = folder;
    endResetModel();
}

void MailListModel::setRows(QList<MailRow> rows)
{
    m_rows = std::move(rows);
    regroup();
}

void MailListModel::appendRows(const QList<MailRow> &rows)
{
    m_rows.append(rows);
    regroup();
}

void MailListModel::prependRows(const QList<MailRow> &rows)
{
    m_rows = rows + m_rows;
    regroup();
}

void MailListModel::setFilter(const QString &filter)
{
    m_filter = filter;
    regroup();
}

// One fitting message is enough for the whole conversation: of three messages with one unread, all
// three pass "unread" together. An unknown filter name ends in true and so hides nothing.
bool MailListModel::matches(const MailThread &thread, const QString &filter)
{
    const auto any = [&](auto test) {
        return std::any_of(thread.rows.begin(), thread.rows.end(), test);
    };
    if (filter == u"unread")
        return any([](const MailRow &r) { return r.unread; });
    if (filter == u"attach")
        return any([](const MailRow &r) { return r.hasAttachments; });
    if (filter == u"star")
        return any([](const MailRow &r) { return r.flagged; });
    return true;
}

// Groups from scratch and resets, rather than inserting rows, because new rows can belong to
// conversations already listed. Selection and active row are kept as head uids, not row numbers,
// so they do not slip to a neighbour when rows move.
void MailListModel::regroup()
{
    beginResetModel();
    m_threads = MailThread::group(m_rows);
    if (m_filter == u"all") {
        m_visible = m_threads;
    } else {
        m_visible.clear();
        for (const MailThread &thread : m_threads) {
            if (matches(thread, m_filter))
                m_visible.append(thread);
        }
    }
    endResetModel();
}

void MailListModel::setSelected(qint64 headUid, bool on)
{
    if (on == m_selected.contains(headUid))
        return;
    if (on)
        m_selected.insert(headUid);
    else
        m_selected.remove(headUid);
    // The whole list is repainted, not just one row: the first selected uid turns every avatar
    // into a selection circle, and removing the last one turns them back. An empty model has no
    // index(0), hence the check.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    Q_EMIT selectionChanged();
}

void MailListModel::clearSelection()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    Q_EMIT selectionChanged();
}

// Both the row that loses the mark and the one that gains it change, so all rows are repainted. A
// uid that heads no visible conversation marks nothing.
void MailListModel::setActiveUid(qint64 uid)
{
    m_activeUid = uid;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

void MailListModel::setFooter(Footer footer, const QString &text)
{
    if (footer == m_footer && text == m_footerText)
        return;
    const bool had = m_footer != Footer::None;
    const bool has = footer != Footer::None;
    // The footer is a real model row right after the conversations. With 20 of them it is row 20,
    // and showing it takes rowCount() from 20 to 21.
    const int at = int(m_visible.size());
    if (had && !has)
        beginRemoveRows({}, at, at);
    else if (!had && has)
        beginInsertRows({}, at, at);
    // Set between the begin and end calls, because rowCount() is worked out from m_footer: views
    // must see the old count before the change and the new one after it.
    m_footer = footer;
    m_footerText = text;
    if (had && !has)
        endRemoveRows();
    else if (!had && has)
        endInsertRows();
    else
        Q_EMIT dataChanged(index(at), index(at));
}

int MailListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_visible.size()) + (m_footer == Footer::None ? 0 : 1);
}

QVariant MailListModel::data(const QModelIndex &index, int role) const
{
    // Rows past the conversations have no entry in m_visible, so the footer has to be dealt with
    // before at() is reached. Only a text footer has something to show; a progress footer gives an
    // empty value.
    if (!index.isValid() || index.row() >= m_visible.size())
        return index.isValid() && role == Qt::DisplayRole && m_footer == Footer::Text
                   ? QVariant(m_footerText)
                   : QVariant();
    const MailRow &head = m_visible.at(index.row()).head();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const MailRowTexts texts = MailRowTexts::of(head, m_folder);
        return texts.firstLine() + QStringLiteral(", ") + texts.secondLine();
    }
    return {};
}

MailPhotoCache::MailPhotoCache(int size, QObject *parent) : QObject(parent), m_size(size) {}

// Runs inside painting, so it never waits: it returns the stored photo or a null pixmap, and
// starts at most one fetch per key.
QPixmap MailPhotoCache::photo(const QString &name, const QString &email)
{
    const AvatarLook look = AvatarLook::of(name, email);
    const std::optional<std::pair<QString, QString>> request = look.photoRequest();
    if (!request)
        return {};
    const QString key = request->first + QLatin1Char('|') + request->second;
    if (const auto it = m_photos.constFind(key); it != m_photos.constEnd())
        return *it;
    if (m_asked.contains(key))
        return {};
    // Entered before the fetch starts and never taken out. Repaints during the fetch therefore do
    // not ask again, and a failed fetch is not repeated while this cache lives.
    m_asked.insert(key);
    // The lambda captures nothing and gets everything as parameters, since those are kept in the
    // coroutine's frame; captures would die with the lambda object at the first suspension. The
    // width asked for is twice the shown size, 72 for 36.
    kDetach(
        [](QPointer<MailPhotoCache> self, QString key, QString path, QString email,
           int width) -> QCoro::Task<void> {
            std::optional<kjson::Object> query;
            if (!email.isEmpty())
                query = kjson::Object{{"email", kjson::jstr(email)}};
            QImage image;
            try {
                QCoro::Task<QImage> fetching = AuthImage::fetch(path, query, width);
                image = co_await std::move(fetching);
            } catch (...) {
                // The initials stay.
            }
            // The cache can be destroyed while the fetch is suspended; the QPointer is null then
            // and nothing may be touched.
            if (!self || image.isNull())
                co_return;
            self->m_photos.insert(key, QPixmap::fromImage(image));
            Q_EMIT self->changed();
        }(QPointer<MailPhotoCache>(this), key, request->first, request->second, m_size * 2),
        QStringLiteral("loading a sender's photo"));
    return {};
}

MailRowDelegate::MailRowDelegate(const MailListModel *model, MailPhotoCache *photos,
                                 const MailSwipe *swipe, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_photos(photos), m_swipe(swipe)
{
}

namespace mail_list_paint {

/// The footer: a small open circle while a page is to come, else the loaded rows' text.
void footer(QPainter &painter, const QRect &rect, const MailListModel &model, const Tokens &tokens)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (model.footer() == MailListModel::Footer::Progress) {
        const QRectF ring(rect.center().x() - 9.0, rect.center().y() - 9.0, 18.0, 18.0);
        painter.setPen(QPen(tokens.accent, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise when positive. This one starts
        // at twelve o'clock and runs 270 degrees clockwise, leaving the upper left quarter open.
        painter.drawArc(ring, 90 * 16, -270 * 16);
    } else {
        QFont font = painter.font();
        font.setPixelSize(mail_type::kFooterPx);
        painter.setFont(font);
        painter.setPen(tokens.muted);
        painter.drawText(rect, Qt::AlignCenter, model.footerText());
    }
    painter.restore();
}

/// Under a swiped row: its colour at 12 % with the action's icon, 22 px, 24 px from the side
/// it came from.
void swipeGround(QPainter &painter, const QRect &rect, bool toEnd)
{
    const QColor full = toEnd ? palette::kSwipeArchive : palette::kDanger;
    QColor soft = full;
    soft.setAlphaF(0.12f);
    painter.fillRect(rect, soft);
    const QIcon mark = icon(toEnd ? QStringLiteral("archive") : QStringLiteral("trash"), full);
    const int top = rect.center().y() - 11;
    const QRect box =
        toEnd ? QRect(rect.left() + 24, top, 22, 22) : QRect(rect.right() - 24 - 22, top, 22, 22);
    mark.paint(&painter, box);
}

} // namespace mail_list_paint

void MailRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    // Must come before threadAt(), which has no conversation for the footer row.
    if (m_model->isFooter(index.row())) {
        mail_list_paint::footer(*painter, option.rect, *m_model, currentTokens());
        return;
    }
    QRect rect = option.rect;
    // The ground fills the row's resting place and the row is then painted shifted over it: with
    // dx 60, a strip of 60 px shows at the left.
    if (m_swipe && m_swipe->row == index.row() && m_swipe->dx != 0) {
        mail_list_paint::swipeGround(*painter, option.rect, m_swipe->dx > 0);
        rect.translate(m_swipe->dx, 0);
    }
    const MailThread &thread = m_model->threadAt(index.row());
    const MailRow &head = thread.head();
    const MailRowTexts texts = MailRowTexts::of(head, m_model->folder());
    MailRowState state;
    state.count = thread.count();
    state.selected = m_model->selected().contains(head.uid);
    state.selecting = !m_model->selected().isEmpty();
    state.active = m_model->activeUid() == head.uid;
    QPixmap photo;
    // While anything is selected the tiles draw circles instead of avatars, so no photo is looked
    // up or fetched.
    if (!state.selected && !state.selecting)
        photo = m_photos->photo(texts.avatarName, texts.avatarEmail);
    MailRowTile::paint(*painter, rect, head, texts, state, currentTokens(), photo);
}

QSize MailRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.isValid() && m_model->isFooter(index.row()))
        return {option.rect.width(), kFooterHeight};
    return {option.rect.width(), MailRowTile::kHeight};
}

MailListView::MailListView(MailListModel *model, QWidget *parent)
    : QListView(parent), m_model(model), m_photos(new MailPhotoCache(36, this))
{
    setObjectName(QStringLiteral("velmail-list"));
    setModel(m_model);
    setItemDelegate(new MailRowDelegate(m_model, m_photos, &m_swipe, this));
    // Qt's own selection is switched off, as the selected conversations live in the model.
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(false);
    connect(m_photos, &MailPhotoCache::changed, viewport(), qOverload<>(&QWidget::update));
    m_hold.setSingleShot(true);
    m_hold.setInterval(500);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (m_pressRow < 0)
            return;
        m_held = true;
        Q_EMIT rowLongPressed(m_pressRow);
    });
    // A touchpad's sideways scroll ends when no event came for a moment.
    m_wheelEnd.setSingleShot(true);
    m_wheelEnd.setInterval(250);
    connect(&m_wheelEnd, &QTimer::timeout, this, &MailListView::endSwipe);
    // Regrouping resets the model; the list stays where the user had scrolled it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keptScroll = verticalScrollBar()->value(); });
    // Connected after setModel(), so the base view has already handled the reset. The layout is
    // forced here because the scroll bar would otherwise cut the kept value to an outdated range.
    // The swipe is dropped, since its row number may now mean another conversation.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_swipe = {};
        m_swiping = false;
        executeDelayedItemsLayout();
        doItemsLayout();
        verticalScrollBar()->setValue(m_keptScroll);
    });
}

void MailListView::endSwipe()
{
    // Copied and cleared before the signal goes out, so a receiver that changes the model finds no
    // swipe under way.
    const MailSwipe done = m_swipe;
    m_swipe = {};
    m_swiping = false;
    viewport()->update();
    // A viewport 400 px wide needs a travel of 160. If a model reset came before the wheel timer
    // fired, the row is -1 and nothing is emitted. A width of 0 is ruled out, as any distance
    // would then be enough.
    if (done.row >= 0 && !m_model->isFooter(done.row) &&
        std::abs(done.dx) >= viewport()->width() * kSwipeShare && viewport()->width() > 0)
        Q_EMIT rowSwiped(done.row, done.dx > 0);
}

void MailListView::wheelEvent(QWheelEvent *event)
{
    // Devices without pixel deltas report angles; a wheel notch of 120 counts as 30 px.
    const QPoint delta =
        event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
    // Mostly sideways movement starts a swipe. Once one runs, events without a vertical part still
    // belong to it; other events scroll the list.
    if (std::abs(delta.x()) > std::abs(delta.y()) || (m_swiping && delta.y() == 0)) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (!m_swiping) {
            if (!at.isValid() || m_model->isFooter(at.row()))
                return QListView::wheelEvent(event);
            m_swiping = true;
            // The row under the pointer at the start stays the swiped one, wherever later events
            // land.
            m_swipe = {at.row(), 0};
        }
        // Content follows the fingers: scrolling right moves the row towards the end.
        m_swipe.dx -= delta.x();
        viewport()->update();
        // A wheel gesture has no release event, so each step restarts the timer whose expiry ends
        // the swipe.
        m_wheelEnd.start();
        event->accept();
        return;
    }
    QListView::wheelEvent(event);
}

void MailListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // On the footer or empty space this is -1, which rules out hold, drag and tap for this press.
    m_pressRow = at.isValid() && !m_model->isFooter(at.row()) ? at.row() : -1;
    m_pressAt = event->position().toPoint();
    m_held = false;
    m_swiping = false;
    if (m_pressRow >= 0 && event->button() == Qt::RightButton) {
        // Marks the press as used up, so its release is not taken for a tap as well.
        m_held = true;
        Q_EMIT rowLongPressed(m_pressRow);
        return;
    }
    if (m_pressRow >= 0 && event->button() == Qt::LeftButton)
        m_hold.start();
    QListView::mousePressEvent(event);
}

void MailListView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint moved = event->position().toPoint() - m_pressAt;
    // A drag must pass 12 px and be more sideways than vertical: (13, 5) starts a swipe, (13, 20)
    // does not. Once started, vertical drift no longer matters. After a long press no swipe
    // begins.
    if (m_pressRow >= 0 && (event->buttons() & Qt::LeftButton) && !m_held &&
        (m_swiping || (std::abs(moved.x()) > 12 && std::abs(moved.x()) > std::abs(moved.y())))) {
        m_hold.stop();
        m_swiping = true;
        m_swipe = {m_pressRow, moved.x()};
        viewport()->update();
        return;
    }
    if (m_pressRow >= 0 && indexAt(event->position().toPoint()).row() != m_pressRow)
        m_hold.stop();
    QListView::mouseMoveEvent(event);
}

void MailListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_hold.stop();
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const int pressed = m_pressRow;
    m_pressRow = -1;
    if (m_swiping) {
        endSwipe();
        return;
    }
    QListView::mouseReleaseEvent(event);
    // A tap needs the left button, a release on the pressed row and no long press before it. A
    // press that began nowhere left -1, which no valid row equals.
    if (m_held || event->button() != Qt::LeftButton || !index.isValid() || index.row() != pressed ||
        m_model->isFooter(index.row()))
        return;
    // Tests against the same rectangle the tile paints the avatar in. The signal carries the state
    // wanted, the opposite of the present one, for the receiver to apply.
    if (MailRowTile::avatarRect(visualRect(index)).contains(at)) {
        const qint64 head = m_model->threadAt(index.row()).head().uid;
        Q_EMIT rowToggled(index.row(), !m_model->selected().contains(head));
        return;
    }
    Q_EMIT rowTapped(index.row());
}

} // namespace velmail
