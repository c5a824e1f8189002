#include "kits/mail/mail_list.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/mail/auth_image.h"
#include "kits/mail/common_views.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmail {

MailListModel::MailListModel(QObject *parent) : QAbstractListModel(parent) {}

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

void MailListModel::setActiveUid(qint64 uid)
{
    m_activeUid = uid;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int MailListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant MailListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_visible.size())
        return {};
    const MailRow &head = m_visible.at(index.row()).head();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        const MailRowTexts texts = MailRowTexts::of(head, m_folder);
        return texts.firstLine() + QStringLiteral(", ") + texts.secondLine();
    }
    return {};
}

MailPhotoCache::MailPhotoCache(int size, QObject *parent) : QObject(parent), m_size(size) {}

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
    m_asked.insert(key);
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
            if (!self || image.isNull())
                co_return;
            self->m_photos.insert(key, QPixmap::fromImage(image));
            Q_EMIT self->changed();
        }(QPointer<MailPhotoCache>(this), key, request->first, request->second, m_size * 2),
        QStringLiteral("loading a sender's photo"));
    return {};
}

MailRowDelegate::MailRowDelegate(const MailListModel *model, MailPhotoCache *photos,
                                 QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_photos(photos)
{
}

void MailRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return;
    const MailThread &thread = m_model->threadAt(index.row());
    const MailRow &head = thread.head();
    const MailRowTexts texts = MailRowTexts::of(head, m_model->folder());
    MailRowState state;
    state.count = thread.count();
    state.selected = m_model->selected().contains(head.uid);
    state.selecting = !m_model->selected().isEmpty();
    state.active = m_model->activeUid() == head.uid;
    QPixmap photo;
    if (!state.selected && !state.selecting)
        photo = m_photos->photo(texts.avatarName, texts.avatarEmail);
    MailRowTile::paint(*painter, option.rect, head, texts, state, currentTokens(), photo);
}

QSize MailRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), MailRowTile::kHeight};
}

MailListView::MailListView(MailListModel *model, QWidget *parent)
    : QListView(parent), m_model(model), m_photos(new MailPhotoCache(36, this))
{
    setObjectName(QStringLiteral("velmail-list"));
    setModel(m_model);
    setItemDelegate(new MailRowDelegate(m_model, m_photos, this));
    setUniformItemSizes(true);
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
}

void MailListView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    m_pressRow = at.isValid() ? at.row() : -1;
    m_held = false;
    if (m_pressRow >= 0 && event->button() == Qt::RightButton) {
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
    QListView::mouseReleaseEvent(event);
    if (m_held || event->button() != Qt::LeftButton || !index.isValid() || index.row() != pressed)
        return;
    if (MailRowTile::avatarRect(visualRect(index)).contains(at)) {
        const qint64 head = m_model->threadAt(index.row()).head().uid;
        Q_EMIT rowToggled(index.row(), !m_model->selected().contains(head));
        return;
    }
    Q_EMIT rowTapped(index.row());
}

} // namespace velmail
