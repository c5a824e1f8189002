/*
 * Shows the address book as a searchable list with letter headers, filter chips and a jump rail,
 * and starts writing, viewing, creating, importing and exporting from it. A load stores the
 * contacts and the server's counts, and a rebuild derives chips, visible list, rail and empty
 * state from them together with the query and the filter. The list model keeps the visible
 * contacts and their sections in step, and painting, clicks and the rail all rely on that pair.
 * Pushed pages and transfers run as detached coroutines that test a guarded pointer to the screen
 * after each wait, because the screen may be gone by then.
 */
#include "kits/mail/contacts_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/attachments.h"
#include "kits/mail/auth_image.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/contact_pages.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/strings.h"
#include "kits/mail/sync_pages.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen_frame.h"

#include <QAbstractListModel>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "core/media_cache.h"

namespace contacts_screen_detail {

/// Sizes of a row: the photo, the margins and the write button.
constexpr int kPhotoSide = 40;
constexpr int kRowMargin = 16;
constexpr int kWriteSide = 40;
constexpr int kLockSide = 16;
constexpr qreal kNamePixels = 15;
constexpr qreal kSecondPixels = 13;
constexpr qreal kHeaderPixels = 12;
constexpr qreal kRailPixels = 10;
/// The busy bar under the title bar while an import or export runs.
constexpr int kBusyBarHeight = 2;

using velmail::sized;

QWidget *divider(QWidget *parent)
{
    return velmail::kitRule(parent, velmail::currentTokens().line);
}

} // namespace contacts_screen_detail

namespace velmail {

using namespace contacts_screen_detail;

/// The entries of one search and filter.
class ContactListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setContacts(QList<Contact> visible)
    {
        // The sections refer to contacts by position, so both members change inside one reset. A
        // view reading between the two assignments could index past the end of the new contacts.
        beginResetModel();
        m_contacts = std::move(visible);
        m_sections = contactSections(m_contacts);
        endResetModel();
    }
    [[nodiscard]] int rowCount(const QModelIndex &parent) const override
    {
        // The list is flat: only the invalid root index has rows.
        return parent.isValid() ? 0 : int(m_sections.entries.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_sections.entries.size())
            return {};
        const ContactSections::Entry &entry = m_sections.entries.at(index.row());
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            if (entry.header)
                return entry.initial;
            const Contact &contact = m_contacts.at(entry.contact);
            return contact.name.isEmpty() ? contact.email : contact.name;
        }
        return {};
    }
    // Takes a row of the view, headers included, and does not check it as data() does. Callers
    // pass the row of a valid index.
    [[nodiscard]] const ContactSections::Entry &entry(int row) const
    {
        return m_sections.entries.at(row);
    }
    [[nodiscard]] const QList<Contact> &contacts() const { return m_contacts; }
    [[nodiscard]] const ContactSections &sections() const { return m_sections; }

private:
    // The sections are derived from these contacts and hold positions in them, so neither member
    // may be replaced alone.
    QList<Contact> m_contacts;
    ContactSections m_sections;
};

/// The contacts' own pictures (a data URL's, or a web address's through the picture cache
/// without credentials), each decoded once while the list lives, off the UI thread.
class ContactOwnPhotos final : public QObject {
    Q_OBJECT
public:
    ContactOwnPhotos(int side, QObject *parent) : QObject(parent), m_side(side) {}
    // Called while painting, so it never waits: it answers with the finished picture or an empty
    // one, and starts the work on the first request. When a picture arrives, changed() makes the
    // list paint again and the next call finds it.
    [[nodiscard]] QPixmap photo(const QString &source)
    {
        const QString key = source.trimmed();
        if (key.isEmpty())
            return {};
        if (const auto it = m_photos.constFind(key); it != m_photos.constEnd())
            return *it;
        if (m_asked.contains(key))
            return {};
        // Noted before any work begins and never taken back. A source that is still loading, is
        // malformed or has failed is therefore not started again by every repaint.
        m_asked.insert(key);
        // Twice the drawn side, so a 40 pixel photo is kept 80 wide and stays sharp on a
        // double-density screen.
        const int width = m_side * 2;
        if (key.startsWith(u"data:")) {
            // The data URL is unpacked here, within the paint call; only the decoding of the
            // picture moves to another thread.
            const std::optional<QByteArray> bytes = KContactPhoto::decodeDataUrl(key);
            if (!bytes || bytes->isEmpty())
                return {};
            kDetach(decodeInto(QPointer<ContactOwnPhotos>(this), key, *bytes, width),
                    QStringLiteral("decoding a contact photo"));
        } else if (key.startsWith(u"http")) {
            kDetach(fetchInto(QPointer<ContactOwnPhotos>(this), key, width),
                    QStringLiteral("loading a contact photo"));
        }
        return {};
    }

Q_SIGNALS:
    void changed();

private:
    // Static, with every argument taken by value, because the coroutine outlives the call that
    // started it and possibly the object too. After the wait only the guarded pointer may be used
    // to reach the object.
    static QCoro::Task<void> decodeInto(QPointer<ContactOwnPhotos> self, QString key,
                                        QByteArray bytes, int width)
    {
        // The worker produces a QImage and not a QPixmap, since pixmaps belong to the UI thread;
        // take() converts it after the wait.
        QFuture<QImage> decoding = QtConcurrent::run([bytes, width] {
            QImage image = QImage::fromData(bytes);
            // Pictures are only ever shrunk: one 60 wide stays at 60.
            if (!image.isNull() && image.width() > width)
                image = image.scaledToWidth(width, Qt::SmoothTransformation);
            return image;
        });
        const QImage image = co_await decoding;
        if (self)
            self->take(key, image);
    }
    static QCoro::Task<void> fetchInto(QPointer<ContactOwnPhotos> self, QString key, int width)
    {
        // A host named by the contact's data: no credentials go with it.
        KCachedImage picture(key, KMediaHeaders(), width);
        QImage image;
        try {
            // A failed load leaves the image null, which take() ignores, so the exception goes no
            // further than this coroutine.
            QCoro::Task<QImage> loading = picture.load();
            image = co_await std::move(loading);
        } catch (...) {
            // The avatar stands.
        }
        if (self)
            self->take(key, image);
    }
    void take(const QString &key, const QImage &image)
    {
        // With nothing stored and the key still marked as asked, the row keeps its fallback avatar
        // for as long as the list lives.
        if (image.isNull())
            return;
        m_photos.insert(key, QPixmap::fromImage(image));
        Q_EMIT changed();
    }

    int m_side;
    // Keyed by the trimmed source text, so contacts that share a picture share one entry. Neither
    // container is trimmed while the list lives.
    QHash<QString, QPixmap> m_photos;
    QSet<QString> m_asked;
};

/// Paints the headers and rows.
class ContactRowDelegate final : public QStyledItemDelegate {
public:
    ContactRowDelegate(const ContactListModel *model, MailPhotoCache *avatars,
                       ContactOwnPhotos *photos, QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_avatars(avatars), m_photos(photos)
    {
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override
    {
        // These must stay the same constants that contactSections adds up. If a row were drawn at
        // another height, the rail's offsets would no longer meet the headers.
        const bool header = m_model->entry(index.row()).header;
        return {option.rect.width(), header ? kContactHeaderHeight : kContactRowHeight};
    }

    // Shared by painting and hit testing, so the button reacts exactly where it is drawn.
    // QRect::right() is the last pixel inside, hence the + 1: in a row covering x 0 to 399 the
    // button starts at 399 - 8 - 40 + 1 = 352 and ends at 391.
    static QRect writeRect(const QRect &row)
    {
        return {row.right() - kRowMargin / 2 - kWriteSide + 1,
                row.top() + (row.height() - kWriteSide) / 2, kWriteSide, kWriteSide};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const Tokens tokens = currentTokens();
        const ContactSections::Entry &entry = m_model->entry(index.row());
        const QRect r = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (entry.header) {
            painter->fillRect(r, tokens.soft);
            painter->setPen(tokens.muted);
            painter->setFont(sized(option.font, kHeaderPixels, QFont::Bold));
            painter->drawText(r.adjusted(kRowMargin, 0, -kRowMargin, 0),
                              Qt::AlignVCenter | Qt::AlignLeft, entry.initial);
            painter->restore();
            return;
        }
        const Contact &contact = m_model->contacts().at(entry.contact);
        const bool tel = contactIsTel(contact.email);
        painter->fillRect(r, (option.state & QStyle::State_MouseOver) ? tokens.soft : tokens.card);
        const QRectF photoBox(r.left() + kRowMargin, r.top() + (r.height() - kPhotoSide) / 2.0,
                              kPhotoSide, kPhotoSide);
        // A phone-only contact passes no address, so its "tel:" text is not taken for a mail
        // address.
        const AvatarLook look = AvatarLook::of(
            contact.name.isEmpty() ? contact.email : contact.name, tel ? QString() : contact.email);
        // The contact's own photo wins. While it is loading, or when there is none, a contact with
        // a mail address falls back to the picture looked up for that address, and a phone-only
        // one keeps the plain avatar.
        QPixmap picture = m_photos->photo(contact.photo);
        if (picture.isNull() && !tel)
            picture = m_avatars->photo(contact.name, contact.email);
        look.paint(*painter, photoBox, picture);

        // The free right edge moves left with each icon. In a row covering x 0 to 399 it starts at
        // 383, becomes 348 after the write button and 326 after a lock, and the text runs from 68
        // up to there. Without icons the text gets the space.
        int right = r.right() - kRowMargin;
        if (!tel) {
            const QRect write = writeRect(r);
            icon(QStringLiteral("send"), tokens.accent)
                .paint(painter, write.adjusted(10, 10, -10, -10));
            right = write.left() - 4;
        }
        if (contact.readonly) {
            const QRect lock(right - kLockSide, r.top() + (r.height() - kLockSide) / 2, kLockSide,
                             kLockSide);
            icon(QStringLiteral("lock"), tokens.muted).paint(painter, lock);
            right = lock.left() - 6;
        }
        const int left = int(photoBox.right()) + 12;
        const auto [first, second] = contactRowLines(contact);
        const bool two = !second.isEmpty();
        const QFont nameFont = sized(option.font, kNamePixels, QFont::Medium);
        const QFont secondFont = sized(option.font, kSecondPixels);
        const QFontMetrics nameMetrics(nameFont);
        const QFontMetrics secondMetrics(secondFont);
        // In a very narrow pane the icons can pass the text's left edge, so the width is held at
        // zero.
        const int width = std::max(0, right - left);
        // One or two lines are centred as a single block, with 2 pixels between them, so a row
        // without a second line has its name in the middle.
        const int block = nameMetrics.height() + (two ? 2 + secondMetrics.height() : 0);
        int y = r.top() + (r.height() - block) / 2;
        painter->setFont(nameFont);
        painter->setPen(tokens.ink);
        painter->drawText(QRect(left, y, width, nameMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(first, Qt::ElideRight, width));
        if (two) {
            y += nameMetrics.height() + 2;
            painter->setFont(secondFont);
            painter->setPen(tokens.muted);
            painter->drawText(QRect(left, y, width, secondMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              secondMetrics.elidedText(second, Qt::ElideRight, width));
        }
        painter->restore();
    }

private:
    const ContactListModel *m_model;
    MailPhotoCache *m_avatars;
    ContactOwnPhotos *m_photos;
};

ContactListView::ContactListView(QWidget *parent)
    : QListView(parent), m_model(new ContactListModel(this)),
      m_avatars(new MailPhotoCache(kPhotoSide, this)),
      m_photos(new ContactOwnPhotos(kPhotoSide, this))
{
    setObjectName(QStringLiteral("velmail-ct-list"));
    setModel(m_model);
    // The delegate keeps plain pointers to the model and both picture caches, which works because
    // all of them are children of this view.
    setItemDelegate(new ContactRowDelegate(m_model, m_avatars, m_photos, this));
    setFrameShape(QFrame::NoFrame);
    // Without tracking, the hover background would follow the pointer only while a button is held.
    setMouseTracking(true);
    // jumpTo() hands the scroll bar a pixel offset. Scrolling per item would read the same number
    // as a count of rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Headers and rows differ in height, so the view has to ask for the size of each one.
    setUniformItemSizes(false);
    viewport()->setAutoFillBackground(true);
    QPalette ground = viewport()->palette();
    ground.setColor(QPalette::Base, currentTokens().card);
    ground.setColor(QPalette::Window, currentTokens().card);
    viewport()->setPalette(ground);
    // Pictures arrive after the row was first painted, and only a repaint asks the caches again.
    connect(m_avatars, &MailPhotoCache::changed, viewport(), qOverload<>(&QWidget::update));
    connect(m_photos, &ContactOwnPhotos::changed, viewport(), qOverload<>(&QWidget::update));
}

void ContactListView::setContacts(QList<Contact> visible)
{
    m_model->setContacts(std::move(visible));
}

const QList<Contact> &ContactListView::contacts() const
{
    return m_model->contacts();
}

const ContactSections &ContactListView::sections() const
{
    return m_model->sections();
}

QRect ContactListView::writeButtonRect(const QModelIndex &index) const
{
    // visualRect() and the mouse position are both in viewport coordinates, so the result can be
    // compared with a click directly.
    return ContactRowDelegate::writeRect(visualRect(index));
}

void ContactListView::jumpTo(int offset)
{
    QScrollBar *bar = verticalScrollBar();
    // The last sections may not reach the top: with a list 1000 high in a viewport of 600 the bar
    // ends at 400, so a jump to 900 stops there and the header shows further down.
    bar->setValue(std::clamp(offset, bar->minimum(), bar->maximum()));
}

void ContactListView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // Rows and contacts are numbered differently. The first header is row 0 and the contact below
    // it is row 1 but contact 0, and it is the contact's number that the signals carry.
    const ContactSections::Entry &entry = m_model->entry(index.row());
    if (entry.header)
        return;
    const Contact &contact = m_model->contacts().at(entry.contact);
    // A phone-only row has no write button painted, so a click in that area opens the contact like
    // the rest of the row.
    if (!contactIsTel(contact.email) &&
        writeButtonRect(index).contains(event->position().toPoint()))
        Q_EMIT written(entry.contact);
    else
        Q_EMIT opened(entry.contact);
}

// Keeps its own copy of the offsets, which hold for one visible list only. A new list therefore
// gets a new rail.
ContactRail::ContactRail(QList<std::pair<QString, int>> offsets, std::function<void(int)> onJump,
                         QWidget *parent)
    : QWidget(parent), m_offsets(std::move(offsets)), m_onJump(std::move(onJump))
{
    setObjectName(QStringLiteral("velmail-ct-rail"));
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(L::app().t(QStringLiteral("app_ct_jump")));
}

void ContactRail::paintEvent(QPaintEvent *)
{
    if (m_offsets.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(sized(font(), kRailPixels, QFont::Bold));
    painter.setPen(currentTokens().muted);
    // The height is shared out equally, as contactRailIndex does, so the letter under the pointer
    // is the one that gets picked.
    const qreal step = qreal(height()) / m_offsets.size();
    for (int i = 0; i < m_offsets.size(); ++i)
        painter.drawText(QRectF(0, i * step, width(), step), Qt::AlignCenter,
                         m_offsets.at(i).first);
}

void ContactRail::mousePressEvent(QMouseEvent *event)
{
    pick(event->position().y());
}

void ContactRail::mouseMoveEvent(QMouseEvent *event)
{
    // A drag goes on picking while the button is held, also beyond either end of the rail, where
    // the index is clamped to the first or last letter.
    if (event->buttons() & Qt::LeftButton)
        pick(event->position().y());
}

void ContactRail::pick(qreal y)
{
    if (m_offsets.isEmpty() || !m_onJump)
        return;
    m_onJump(m_offsets.at(contactRailIndex(y, height(), int(m_offsets.size()))).second);
}

ContactsScreen::ContactsScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-contacts"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    const L l = L::app();
    const Tokens tokens = currentTokens();
    KScreenFrameOptions options;
    options.header = true;
    options.pull = false;
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-contacts"), options));
    m_frame->bar->setTitle(l.t(QStringLiteral("ct_title")));
    m_new = kitIconButton(QStringLiteral("plus"), tokens.ink, l.t(QStringLiteral("ct_new")),
                          QStringLiteral("velmail-ct-new"), m_frame->bar);
    connect(m_new, &QToolButton::clicked, this,
            [this] { kDetach(newContact(), QStringLiteral("adding a contact")); });
    m_frame->bar->addTrailing(m_new);
    QToolButton *more = kitIconButton(QStringLiteral("more"), tokens.ink,
                                      l.t(QStringLiteral("app_ct_import_export")),
                                      QStringLiteral("velmail-ct-more"), m_frame->bar);
    auto *menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("velmail-ct-menu"));
    QPointer<ContactsScreen> self(this);
    QAction *import = menu->addAction(icon(QStringLiteral("download"), tokens.ink),
                                      l.t(QStringLiteral("app_ct_import")));
    import->setObjectName(QStringLiteral("velmail-ct-import"));
    connect(import, &QAction::triggered, this,
            [this] { kDetach(importContacts(), QStringLiteral("importing contacts")); });
    // Each format name is used for the label's key, the object name and the file's ending, so
    // another format also needs its own app_ct_export_ text.
    for (const char *format : {"vcf", "csv"}) {
        const QString name = QString::fromLatin1(format);
        QAction *action = menu->addAction(icon(QStringLiteral("file"), tokens.ink),
                                          l.t(QStringLiteral("app_ct_export_") + name));
        action->setObjectName(QStringLiteral("velmail-ct-export-") + name);
        // The name is captured by value because the loop's variable is gone by the time the action
        // fires.
        connect(action, &QAction::triggered, this, [this, name] {
            kDetach(exportContacts(name), QStringLiteral("exporting contacts"));
        });
    }
    // popup() returns at once, so the click handler does not wait for the menu to close. The menu
    // opens at the button's lower left corner.
    connect(more, &QToolButton::clicked, this,
            [more, menu] { menu->popup(more->mapToGlobal(QPoint(0, more->height()))); });
    m_frame->bar->addTrailing(more);

    // The header: the busy bar, then the search and the chips once the contacts are there.
    m_busyBar = KLoading::bar(m_frame->header, kBusyBarHeight);
    m_busyBar->setObjectName(QStringLiteral("velmail-ct-busy"));
    m_busyBar->hide();
    m_frame->headerLayout->addWidget(m_busyBar);
    m_toolbar = new QWidget(m_frame->header);
    m_toolbar->setObjectName(QStringLiteral("velmail-ct-toolbar"));
    m_toolbar->setAutoFillBackground(true);
    QPalette ground = m_toolbar->palette();
    ground.setColor(QPalette::Window, tokens.card);
    m_toolbar->setPalette(ground);
    auto *column = new QVBoxLayout(m_toolbar);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(6);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 0, 12, 0);
    m_search = new QLineEdit(m_toolbar);
    m_search->setObjectName(QStringLiteral("velmail-ct-search"));
    m_search->setPlaceholderText(l.t(QStringLiteral("ct_search_ph")));
    m_search->addAction(icon(QStringLiteral("search"), tokens.muted), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    connect(m_search, &QLineEdit::textChanged, this, &ContactsScreen::setSearch);
    searchRow->addWidget(m_search, 1);
    m_clear = kitIconButton(QStringLiteral("x"), tokens.muted, l.t(QStringLiteral("remove")),
                            QStringLiteral("velmail-ct-clear"), m_toolbar, 36);
    m_clear->hide();
    // Clearing the field emits textChanged, so the query, this button and the list all follow
    // through setSearch().
    connect(m_clear, &QToolButton::clicked, this, [this] { m_search->clear(); });
    searchRow->addWidget(m_clear);
    column->addLayout(searchRow);
    auto *chips = new QScrollArea(m_toolbar);
    chips->setObjectName(QStringLiteral("velmail-ct-chips"));
    chips->setFrameShape(QFrame::NoFrame);
    chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chips->setWidgetResizable(true);
    chips->setFixedHeight(52);
    auto *chipRow = new QWidget;
    chipRow->setObjectName(QStringLiteral("velmail-ct-chip-row"));
    chipRow->setAutoFillBackground(true);
    chipRow->setPalette(ground);
    auto *row = new QHBoxLayout(chipRow);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    row->addStretch(1);
    chips->setWidget(chipRow);
    column->addWidget(chips);
    column->addWidget(divider(m_toolbar));
    m_frame->headerLayout->addWidget(m_toolbar);
    // Stays hidden until contacts have loaded, as the chips and their counts are only made by a
    // rebuild.
    m_toolbar->hide();

    // The body: the list with its rail, or the empty state.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("velmail-ct-content"));
    m_stack = new QStackedLayout(m_content);
    m_listHost = new QWidget;
    auto *listRow = new QHBoxLayout(m_listHost);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    m_list = new ContactListView(m_listHost);
    listRow->addWidget(m_list, 1);
    m_stack->addWidget(m_listHost);
    m_frame->body->addWidget(m_content);
    KPullRefresh::onScreen(this, m_list);
    connect(m_list, &ContactListView::opened, this, [this](int at) {
        // The number refers to the list as it was when clicked, so it is checked against the
        // current one. The address is passed as a copy, since a reload may replace the contacts
        // while the detail page is open.
        if (at < m_list->contacts().size())
            kDetach(openDetail(m_list->contacts().at(at).email),
                    QStringLiteral("opening a contact"));
    });
    connect(m_list, &ContactListView::written, this, [this](int at) {
        if (at < m_list->contacts().size())
            compose(m_list->contacts().at(at));
    });
    // After a failed reload m_loaded is still true from the earlier load, so the failure has to be
    // asked for separately to hide the search and chips.
    connect(this, &KScreen::loadingChanged, this,
            [this](bool) { m_toolbar->setVisible(m_loaded && !showsFailure()); });
}

ContactsScreen::~ContactsScreen()
{
    // Created with plain new and without a parent, so it has to be deleted here.
    delete m_frame;
}

QList<Contact> ContactsScreen::visible() const
{
    // Computed anew on each call from the full list. The stored contacts are never narrowed, so
    // widening the search or filter needs no request.
    return contactsVisible(m_contacts, m_query, m_filter);
}

KChipButton *ContactsScreen::chip(const QString &key) const
{
    const auto it = m_chips.find(key);
    return it == m_chips.end() ? nullptr : it->second;
}

void ContactsScreen::setFilter(const QString &key)
{
    // Before the first load the key is only remembered: rebuild() returns early, and the load
    // applies it.
    m_filter = key;
    rebuild();
}

void ContactsScreen::setSearch(const QString &text)
{
    // Keeps the field and the query together when the search is set from code. setText() emits
    // textChanged, which calls this method again with equal text; that inner call does the work,
    // and the outer one then finds the query unchanged. The comparison is also what ends the
    // recursion.
    if (m_search->text() != text)
        m_search->setText(text);
    m_clear->setVisible(!contactQuery(text).isEmpty());
    const QString query = contactQuery(text);
    // Compared in normalised form, so typing a space after "ana" or changing it to "Ana" does not
    // rebuild the list.
    if (query == m_query)
        return;
    m_query = query;
    if (m_loaded)
        rebuild();
}

QCoro::Task<void> ContactsScreen::load(KLoadTicket ticket)
{
    // Only the first load shows the loading state; a later one leaves the present list standing
    // until its answer is in.
    if (!m_loaded)
        m_frame->showLoading();
    MailApi api;
    QCoro::Task<ContactsAll> reading = api.allContacts();
    ContactsAll all = co_await std::move(reading);
    // No member is touched between the wait and this check. If the request throws instead, the
    // coroutine ends before the assignments and the earlier contacts remain.
    if (!ticket.alive())
        co_return;
    m_contacts = std::move(all.contacts);
    m_counts = std::move(all.counts);
    m_loaded = true;
    loadCycle().setHasContent(true);
    rebuild();
}

void ContactsScreen::refreshChips()
{
    // Found by the object name given in the constructor. The two texts must match, as the result
    // is used without a null check, and the cast below relies on the layout type chosen there.
    auto *row = m_toolbar->findChild<QWidget *>(QStringLiteral("velmail-ct-chip-row"));
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    for (auto &[key, chip] : m_chips) {
        // A click on a chip leads here through setFilter(), so the chip being removed may still be
        // running its own handler. Deletion is left to the event loop, and hiding takes the chip
        // out of the row at once.
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    const L l = L::app();
    // Sets the order of the chips. The keys must be ones that keptBy() knows, since it would treat
    // any other as "all".
    const std::pair<const char *, const char *> labels[] = {{"all", "ct_all"},
                                                            {"email", "ct_withemail"},
                                                            {"noemail", "ct_noemail"},
                                                            {"personal", "app_ct_personal"},
                                                            {"brisel", "app_ct_brisel"}};
    int at = 0;
    for (const auto &[value, text] : labels) {
        const QString key = QString::fromLatin1(value);
        // Counts over all loaded contacts and not the visible ones, so the numbers do not change
        // while a search is typed.
        const QString label = l.t(QString::fromLatin1(text)) + QStringLiteral(" (") +
                              QString::number(contactChipCount(m_contacts, m_counts, key)) +
                              QLatin1Char(')');
        QPointer<ContactsScreen> self(this);
        auto *chip = mailChip(
            label, {},
            [self, key] {
                if (self)
                    self->setFilter(key);
            },
            key == m_filter, false, row);
        chip->setObjectName(QStringLiteral("velmail-ct-chip-") + key);
        // The row scrolls sideways; a chip keeps its whole label.
        chip->setMinimumSize(chip->sizeHint());
        // The growing index puts the new chips ahead of the constructor's trailing stretch, which
        // keeps them at the left.
        layout->insertWidget(at++, chip);
        m_chips[key] = chip;
    }
}

// Makes the whole view match the contacts, query and filter, replacing chips, rail and empty state
// instead of updating them. It needs loaded contacts and does nothing before that.
void ContactsScreen::rebuild()
{
    if (!m_loaded)
        return;
    m_toolbar->setVisible(!showsFailure());
    refreshChips();
    const QList<Contact> shown = visible();
    if (m_rail) {
        // Hidden first because deleteLater() only acts once the event loop runs; until then a
        // visible rail would keep its place beside the new one.
        m_rail->hide();
        m_rail->deleteLater();
        m_rail = nullptr;
    }
    if (m_empty) {
        m_stack->removeWidget(m_empty);
        m_empty->deleteLater();
        m_empty = nullptr;
    }
    if (shown.isEmpty()) {
        const L l = L::app();
        // An empty result of a search or filter says that nothing was found. Only a truly empty
        // address book offers the button for a new contact.
        const bool narrowed = !m_query.isEmpty() || m_filter != u"all";
        QPushButton *action = nullptr;
        if (!narrowed) {
            action = new QPushButton(l.t(QStringLiteral("ct_new")));
            action->setObjectName(QStringLiteral("velmail-ct-empty-new"));
            action->setProperty("kind", "outlined");
            action->setCursor(Qt::PointingHandCursor);
            connect(action, &QPushButton::clicked, this,
                    [this] { kDetach(newContact(), QStringLiteral("adding a contact")); });
        }
        auto *empty = new KEmpty(
            QStringLiteral("users"),
            l.t(narrowed ? QStringLiteral("ct_notfound") : QStringLiteral("ct_none")), {}, action);
        empty->setObjectName(QStringLiteral("velmail-ct-empty"));
        m_empty = empty;
        m_stack->addWidget(m_empty);
        m_stack->setCurrentWidget(m_empty);
        // The list is emptied although it is out of sight, so its contacts never disagree with
        // what the screen shows.
        m_list->setContacts({});
    } else {
        m_list->setContacts(shown);
        const ContactSections &sections = m_list->sections();
        // Each initial is listed once in the offsets, however many runs it heads, so their number
        // is that of the distinct initials.
        if (sections.offsets.size() >= kContactRailMinInitials) {
            QPointer<ContactListView> list = m_list;
            m_rail = new ContactRail(
                sections.offsets,
                [list](int offset) {
                    if (list)
                        list->jumpTo(offset);
                },
                m_listHost);
            m_listHost->layout()->addWidget(m_rail);
        }
        m_stack->setCurrentWidget(m_listHost);
    }
    m_frame->body->setCurrentWidget(m_content);
}

void ContactsScreen::setBusy(bool busy)
{
    m_busy = busy;
    // Only this button is disabled. The import and export actions stay enabled and test the flag
    // themselves when they start.
    m_new->setEnabled(!busy);
    m_busyBar->setVisible(busy);
}

void ContactsScreen::compose(const Contact &contact)
{
    KNavigator *navigator = KNavigator::of(this);
    // A phone-only contact has no address to write to. Without a navigator above the screen there
    // is nowhere to show the new mail.
    if (!navigator || contactIsTel(contact.email))
        return;
    ComposeInput input;
    input.to = contactComposeTarget(contact.email, contact.name);
    input.mode = ComposeMode::NewMail;
    // The result of the compose page is not awaited, as writing a mail changes nothing in this
    // list.
    kDetach(navigator->push(new ComposeScreen(std::move(input))),
            QStringLiteral("writing to a contact"));
}

QCoro::Task<void> ContactsScreen::openDetail(QString email)
{
    QPointer<ContactsScreen> self(this);
    QPointer<KNavigator> navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    QCoro::Task<QVariant> pushing = navigator->push(new ContactDetailPage(email));
    const QVariant result = co_await std::move(pushing);
    // The pointer is tested first because the screen may have been destroyed while the page was
    // open. Only a true result reloads, so just looking at a contact costs no request.
    if (self && result.toBool())
        self->reload();
}

QCoro::Task<void> ContactsScreen::newContact()
{
    QPointer<ContactsScreen> self(this);
    QPointer<KNavigator> navigator = KNavigator::of(this);
    if (!navigator || m_busy)
        co_return;
    QCoro::Task<QVariant> pushing = navigator->push(new ContactEditPage(std::nullopt));
    const QVariant result = co_await std::move(pushing);
    // An invalid result means the page was left without saving. A saved contact comes back as its
    // address, and the list is then read again.
    if (self && result.isValid())
        self->reload();
}

QCoro::Task<void> ContactsScreen::exportContacts(QString format)
{
    // Every return taken while the screen still exists emits transferEnded, the refusal of a
    // second transfer included, so whoever waits for the signal gets an answer.
    QPointer<ContactsScreen> self(this);
    if (m_busy) {
        // One transfer at a time: two exports of one day would write one file.
        Q_EMIT transferEnded();
        co_return;
    }
    setBusy(true);
    const QString name =
        contactExportName(m_today.isValid() ? m_today : QDate::currentDate(), format);
    QCoro::Task<KOutcome<QString>> exporting = exportContactsFile(format, name);
    const KOutcome<QString> exported = co_await std::move(exporting);
    if (!self)
        co_return;
    if (!exported) {
        toast(this, L::app().t(QStringLiteral("fail_prefix")) + errText(exported.failure()), true);
        setBusy(false);
        Q_EMIT transferEnded();
        co_return;
    }
    // The file holds the whole address book, so access is narrowed to its owner before it is
    // offered.
    QFile::setPermissions(*exported, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Cleared before the offer because the export itself is done. The busy bar does not stay up
    // while the user decides what to do with the file, and another transfer may start meanwhile.
    setBusy(false);
    QCoro::Task<void> offering = offerKitFile(
        self.data(), *exported, name,
        name.endsWith(u".csv") ? QStringLiteral("text/csv") : QStringLiteral("text/vcard"),
        QStringLiteral("velmail-ct-export"), QStringLiteral("velmail-ct-save"));
    co_await std::move(offering);
    if (self)
        Q_EMIT self->transferEnded();
}

QCoro::Task<void> ContactsScreen::importContacts()
{
    QPointer<ContactsScreen> self(this);
    const L l = L::app();
    if (m_busy) {
        Q_EMIT transferEnded();
        co_return;
    }
    QCoro::Task<std::optional<QString>> picking = pickContactsImport(this);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (!self)
        co_return;
    if (!chosen) {
        Q_EMIT transferEnded();
        co_return;
    }
    // Set only once a file has been chosen, so a cancelled picker leaves no busy state to undo.
    setBusy(true);
    // A file that cannot be read fails the import with the file's own words.
    QCoro::Task<KOutcome<QString>> reading = readContactsImport(*chosen);
    const KOutcome<QString> content = co_await std::move(reading);
    if (!self)
        co_return;
    // Starts as a failure carrying the read error and is replaced by the service's answer when the
    // file could be read. Both kinds of failure thus end in the same toast below, and an unread
    // file is never posted.
    KOutcome<kjson::Object> answer = KOutcome<kjson::Object>::failed(content.failure());
    if (content) {
        QCoro::Task<kjson::Object> posting =
            AppState::instance().api().post(QStringLiteral("contacts/import"), true,
                                            kjson::Object{{"content", kjson::jstr(*content)}});
        answer = co_await kAttempt(std::move(posting));
    }
    // Covers the wait for the service. When the file could not be read there was no further wait,
    // and the check simply passes.
    if (!self)
        co_return;
    setBusy(false);
    if (!answer) {
        toast(this, l.t(QStringLiteral("fail_prefix")) + errText(answer.failure()), true);
    } else {
        // The sentence is put together from three translated pieces around two numbers: with 3
        // added and 2 updated it reads piece a, 3, piece b, 2, piece c.
        toast(this, l.t(QStringLiteral("set_import_ok_a")) +
                        QString::number(intOf(*answer, "added")) +
                        l.t(QStringLiteral("set_import_ok_b")) +
                        QString::number(intOf(*answer, "updated")) +
                        l.t(QStringLiteral("set_import_ok_c")));
        // Only a successful import reads the list again, which also brings fresh group counts for
        // the chips.
        reload();
    }
    Q_EMIT transferEnded();
}

} // namespace velmail

#include "contacts_screen.moc"
