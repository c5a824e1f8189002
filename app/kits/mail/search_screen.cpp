/*
 * Runs mail searches from a text field and shows one body below it at a time, either the
 * suggestion panel or the results. Typing passes through onChanged() and a debounce timer to a
 * contact look-up, while run() records the query, clears the old answer and starts search(). Both
 * calls are detached coroutines that return to the UI through a ticket, and a dropped ticket keeps
 * a late answer out of the members. The panel and the results are built from the members at that
 * moment and do not follow later changes, so a method changes its state first and then calls
 * rebuild(). Result rows pass through the local filters into a model made for that one list, and a
 * click hands the same filtered list to the reader.
 */
#include "kits/mail/search_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/prefs.h"
#include "core/timers.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/mail_row_tile.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/reader_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace search_screen_detail {

/// A row of the suggestion panel that acts on a tap (or Enter and Space when focused).
class TapRow final : public QWidget {
public:
    // The callback may replace the panel that holds this row. That works because rebuild() defers
    // deletion, so the row outlives its own event handler.
    TapRow(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(48);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row does nothing, so a press can be abandoned by dragging away
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            tap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (velmail::isTapKey(event)) {
            tap();
            return;
        }
        // Keys that are not tap keys go to the base class, which leaves them unaccepted so that a
        // parent can handle them.
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!underMouse() && !hasFocus())
            return;
        QPainter(this).fillRect(rect(), velmail::currentTokens().soft);
    }
    // QWidget repaints itself on focus changes but not on hover, so entering and leaving must ask
    // for the repaint that shows or removes the highlight.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    std::function<void()> m_onTap;
};

/// The search results as one model row each.
class ResultsModel final : public QAbstractListModel {
public:
    // Takes a fixed snapshot of the rows. There is no reset or insert here, because each rebuild
    // of the results makes a new list with a new model.
    explicit ResultsModel(QList<velmail::MailRow> rows, QObject *parent)
        : QAbstractListModel(parent), m_rows(std::move(rows))
    {
    }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: a valid parent is itself a row and has no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const velmail::MailRow &row = m_rows.at(index.row());
        // The delegate paints from the MailRow and not from this text, which serves accessibility
        // and the view's own keyboard search. A mail without a subject is named by its snippet.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return row.subject.isEmpty() ? row.snippet : row.subject;
        return {};
    }
    // No range check: the row must be from 0 to rowCount() - 1, which holds for indexes the view
    // gets from this model.
    [[nodiscard]] const velmail::MailRow &at(int row) const { return m_rows.at(row); }

private:
    QList<velmail::MailRow> m_rows;
};

/// Paints a result as a mail row of one message, a one-pixel divider under it.
class ResultsDelegate final : public QStyledItemDelegate {
public:
    // The model and the photo cache are borrowed. results() makes both, and this delegate,
    // children of the same list view, so they live together.
    ResultsDelegate(const ResultsModel *model, QString folder, velmail::MailPhotoCache *photos,
                    QObject *parent)
        : QStyledItemDelegate(parent), m_model(model), m_folder(std::move(folder)), m_photos(photos)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        const velmail::MailRow &row = m_model->at(index.row());
        const velmail::MailRowTexts texts = velmail::MailRowTexts::of(row, m_folder);
        painter->save();
        QRect box = option.rect;
        // The cell is one pixel taller than the tile. Limiting the box to the tile's height leaves
        // the bottom pixel row free for the divider.
        box.setHeight(velmail::MailRowTile::kHeight);
        painter->fillRect(option.rect, tokens.card);
        velmail::MailRowTile::paint(*painter, box, row, texts, velmail::MailRowState{}, tokens,
                                    m_photos->photo(texts.avatarName, texts.avatarEmail));
        // The last result gets no divider: with 3 rows, rows 0 and 1 draw one and row 2 does not.
        // QRect::bottom() is top + height - 1, so the line lands on the spare pixel inside the
        // cell.
        if (index.row() + 1 < m_model->rowCount())
            painter->fillRect(
                QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                tokens.line);
        painter->restore();
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &) const override
    {
        // The same height for every row, which the list relies on when it is told that its item
        // sizes are uniform.
        return {option.rect.width(), velmail::MailRowTile::kHeight + 1};
    }

private:
    const ResultsModel *m_model;
    QString m_folder;
    velmail::MailPhotoCache *m_photos;
};

} // namespace search_screen_detail

namespace velmail {

// Nothing stored gives an empty list, and empty entries are dropped, since an empty query could
// not be run anyway.
QStringList SearchRecents::fromStored(const std::optional<QStringList> &stored)
{
    QStringList out;
    if (!stored)
        return out;
    for (const QString &entry : *stored) {
        if (!entry.isEmpty())
            out.append(entry);
    }
    return out;
}

// Puts the query in front and removes older entries that differ only in case, so the newest
// spelling wins: " foo " pushed on ["bar", "Foo"] gives ["foo", "bar"]. A blank query leaves the
// list as it was.
QStringList SearchRecents::pushed(const QStringList &recents, const QString &query)
{
    const QString q = query.trimmed();
    if (q.isEmpty())
        return recents;
    const QString lower = q.toLower();
    QStringList out{q};
    for (const QString &entry : recents) {
        if (entry.toLower() != lower)
            out.append(entry);
    }
    // Cutting from the end drops the oldest entries, because new ones go in at the front.
    return out.mid(0, kKept);
}

// Compares exactly, case included, unlike pushed(). The entry comes from the list itself, so its
// spelling already matches.
QStringList SearchRecents::removed(const QStringList &recents, const QString &entry)
{
    QStringList out;
    for (const QString &each : recents) {
        if (each != entry)
            out.append(each);
    }
    return out;
}

// Finds the typed text anywhere in an entry, ignoring case, so "ann" matches "Joanna". Blank input
// matches every entry, which is how the panel gets its plain list of recent searches.
QStringList SearchRecents::matching(const QStringList &recents, const QString &typed)
{
    const QString lower = typed.trimmed().toLower();
    QStringList out;
    for (const QString &entry : recents) {
        // The list runs from newest to oldest, so stopping at the limit keeps the most recent
        // matches.
        if (out.size() >= kShown)
            break;
        if (lower.isEmpty() || entry.toLower().contains(lower))
            out.append(entry);
    }
    return out;
}

// Applies the chip filters to rows already fetched, keeping their order. With both flags on a row
// must pass both; with both off all rows come through.
QList<MailRow> searchVisible(const QList<MailRow> &rows, bool attachOnly, bool lastWeek,
                             const QDateTime &now)
{
    // 604,800 seconds is 7 times 86,400, a rolling seven days and not a calendar week. At noon on
    // a Friday the cutoff is noon UTC-wise seven days earlier; a mail sent exactly then stays, one
    // second older goes.
    const QDateTime cutoff = now.addSecs(-604'800);
    QList<MailRow> out;
    for (const MailRow &row : rows) {
        if (attachOnly && !row.hasAttachments)
            continue;
        // A mail without a date cannot be shown to be recent, so the week filter hides it. It is
        // tested first because the date is dereferenced next.
        if (lastWeek && (!row.date || *row.date < cutoff))
            continue;
        out.append(row);
    }
    return out;
}

SearchScreen::SearchScreen(QString folder, QWidget *parent)
    : QWidget(parent), m_folder(std::move(folder))
{
    setObjectName(QStringLiteral("velmail-search"));
    m_cycle = new KLoadCycle(this);
    const L l = L::app();
    const Tokens tokens = currentTokens();
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-search-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 6, 4, 6);
    row->setSpacing(4);
    QToolButton *back =
        kitIconButton(QStringLiteral("back"), tokens.ink, l.t(QStringLiteral("hdr_search_close")),
                      QStringLiteral("velmail-search-back"), bar);
    connect(back, &QToolButton::clicked, this, [this] {
        // The first screen on the navigator has nothing beneath it, so the button only pops when
        // the depth is above one.
        if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->depth() > 1)
            navigator->pop();
    });
    row->addWidget(back);
    m_field = new QLineEdit(bar);
    m_field->setObjectName(QStringLiteral("velmail-search-field"));
    m_field->setPlaceholderText(l.t(QStringLiteral("search_ph")));
    m_field->setFrame(false);
    m_field->setMinimumHeight(40);
    QFont fieldFont = m_field->font();
    fieldFont.setPixelSize(mail_type::kSearchScreenFieldPx);
    m_field->setFont(fieldFont);
    m_field->installEventFilter(this);
    // textEdited fires only for the user's own edits. The setText() in run() and the clear() in
    // clear() therefore start no contact look-up, and both methods update the clear button
    // themselves.
    connect(m_field, &QLineEdit::textEdited, this, &SearchScreen::onChanged);
    connect(m_field, &QLineEdit::returnPressed, this, [this] { run(); });
    row->addWidget(m_field, 1);
    m_trailing = new QWidget(bar);
    // The holder keeps its 44 by 44 size when the button inside is hidden, so the field does not
    // change width as text comes and goes.
    m_trailing->setFixedSize(44, 44);
    auto *trailingRow = new QHBoxLayout(m_trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    QToolButton *clearButton =
        kitIconButton(QStringLiteral("x"), tokens.muted, l.t(QStringLiteral("search_clear")),
                      QStringLiteral("velmail-search-clear"), m_trailing);
    connect(clearButton, &QToolButton::clicked, this, &SearchScreen::clear);
    trailingRow->addWidget(clearButton);
    row->addWidget(m_trailing);
    m_root->addWidget(bar);
    m_root->addWidget(velmail::kitRule(this, tokens.line));

    m_debounce = KTimers::make(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(kSuggestDelay);
    connect(m_debounce, &KTimer::timeout, this, &SearchScreen::lookUpContacts);

    // Without preferences the screen starts with no recents. saveRecents() has the same guard, so
    // searches are then remembered only as long as this screen lives.
    if (KPrefs::hasInstance())
        m_recents = SearchRecents::fromStored(
            KPrefs::instance().getStringList(QString::fromLatin1(SearchRecents::kKey)));
    rebuildClear();
    rebuild();
    // Focus is requested from the event loop, after the constructor has returned and its caller
    // has had a chance to place the screen. The guarded pointer covers a screen closed before
    // then.
    QMetaObject::invokeMethod(
        this,
        [field = QPointer<QLineEdit>(m_field)] {
            if (field)
                field->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

SearchScreen::~SearchScreen() = default;

// The folder that is searched, passed to the row texts and given to the reader. The sent chip
// overrides the folder the screen was opened with and does not change m_folder, so switching it
// off restores that folder.
QString SearchScreen::scope() const
{
    return m_sent ? QStringLiteral("INBOX.Sent") : m_folder;
}

QList<MailRow> SearchScreen::visibleRows() const
{
    return searchVisible(m_rows, m_attach, m_week, QDateTime::currentDateTime());
}

// Getting focus opens the panel; losing it returns to the results only if a query has been run,
// since before that there are none to show. The event is passed on, so the field still handles it.
bool SearchScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn && !m_panel)
            showPanel(true);
        else if (event->type() == QEvent::FocusOut && m_panel && !m_lastQuery.isEmpty())
            showPanel(false);
    }
    return QWidget::eventFilter(watched, event);
}

void SearchScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

// Each edit stops and restarts the debounce: typing "an" and then "ann" within the delay asks for
// contacts once, with "ann". Contacts already found stay listed until the next answer replaces
// them, but go at once when the text becomes blank.
void SearchScreen::onChanged(const QString &text)
{
    m_debounce->stop();
    // A look-up still on its way no longer matches the text.
    m_cycle->dropSide(QStringLiteral("contacts"));
    if (text.trimmed().isEmpty())
        m_contacts.clear();
    else
        m_debounce->start();
    rebuildClear();
    if (m_panel)
        rebuild();
    else
        showPanel(true);
}

void SearchScreen::lookUpContacts()
{
    const QString q = m_field->text().trimmed();
    if (q.isEmpty())
        return;
    kDetach(fetchContacts(q, m_cycle->side(QStringLiteral("contacts"))),
            QStringLiteral("looking up contacts"));
}

// The query is taken by value because the coroutine outlives the call that started it, and so does
// the text it was read from.
QCoro::Task<void> SearchScreen::fetchContacts(QString q, KLoadTicket ticket)
{
    QPointer<SearchScreen> self(this);
    MailApi api;
    QCoro::Task<QList<Contact>> reading = api.contacts(q);
    KOutcome<QList<Contact>> found = co_await kAttempt(std::move(reading));
    // The screen may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    if (ticket) {
        // A failed look-up counts as no contacts. Suggestions are optional, so no error is shown.
        m_contacts = found ? found.take() : QList<Contact>();
        if (m_panel)
            rebuild();
    }
    // Emitted for dropped answers too, and after the state is updated, so a listener learns that
    // the call ended and not that its answer was used.
    Q_EMIT answered();
}

// Without an argument the field's text is searched; with one, that text is put into the field
// first. The trimmed form is what gets searched, remembered and kept for a retry, and a blank
// query changes nothing, so the current results stay.
void SearchScreen::run(std::optional<QString> query)
{
    const QString q = (query ? *query : m_field->text()).trimmed();
    if (q.isEmpty())
        return;
    if (query) {
        m_field->setText(*query);
        rebuildClear();
    }
    m_debounce->stop();
    // A contact look-up still under way belongs to the typing that this search ends.
    m_cycle->dropSide(QStringLiteral("contacts"));
    m_recents = SearchRecents::pushed(m_recents, q);
    saveRecents();
    m_lastQuery = q;
    m_loading = true;
    m_error = nullptr;
    m_rows.clear();
    // Set before clearFocus(), so that the focus-out event finds the panel already closed and does
    // not trigger a rebuild of its own.
    m_panel = false;
    m_field->clearFocus();
    rebuild();
    kDetach(search(q, scope(), m_cycle->side(QStringLiteral("search"))),
            QStringLiteral("searching mail"));
}

QCoro::Task<void> SearchScreen::search(QString q, QString folder, KLoadTicket ticket)
{
    QPointer<SearchScreen> self(this);
    MailApi api;
    QCoro::Task<QList<MailRow>> reading = api.search(q, folder);
    KOutcome<QList<MailRow>> found = co_await kAttempt(std::move(reading));
    if (!self)
        co_return;
    if (ticket) {
        m_loading = false;
        // The failure is read before take() moves the value out of the outcome. A failed search
        // leaves no rows, so results() shows either an error or a list, not both.
        m_error = found.failure();
        m_rows = found ? found.take() : QList<MailRow>();
        // If the user has gone back to the panel, the answer is stored without disturbing it and
        // appears when the panel closes.
        if (!m_panel)
            rebuild();
    }
    Q_EMIT answered();
}

// Both pending calls are dropped, or a late search answer would refill the rows just cleared. With
// m_lastQuery empty, losing focus no longer leads back to a result list.
void SearchScreen::clear()
{
    m_debounce->stop();
    m_cycle->dropSide(QStringLiteral("contacts"));
    m_cycle->dropSide(QStringLiteral("search"));
    m_field->clear();
    m_lastQuery.clear();
    m_rows.clear();
    m_error = nullptr;
    m_loading = false;
    m_contacts.clear();
    rebuildClear();
    // Set before the field takes focus, so the focus-in event finds the panel open and does not
    // build it a second time.
    m_panel = true;
    rebuild();
    m_field->setFocus(Qt::OtherFocusReason);
}

void SearchScreen::removeRecent(const QString &entry)
{
    m_recents = SearchRecents::removed(m_recents, entry);
    saveRecents();
    rebuild();
}

void SearchScreen::toggleAttach()
{
    m_attach = !m_attach;
    rebuild();
}

void SearchScreen::toggleWeek()
{
    m_week = !m_week;
    rebuild();
}

// Attachments and age are filtered locally, but another folder needs a new search on the server.
// With an earlier query that search starts at once and closes the panel; otherwise only the chip
// is redrawn.
void SearchScreen::toggleSent()
{
    m_sent = !m_sent;
    if (!m_lastQuery.isEmpty())
        run(m_lastQuery);
    else
        rebuild();
}

// The index counts the filtered rows, not m_rows. If rows A, B and C were found and B has no
// attachment, index 1 with the attachment chip on means C. The reader gets the whole filtered list
// with this index into it.
void SearchScreen::open(int index)
{
    const QList<MailRow> shown = visibleRows();
    if (index < 0 || index >= shown.size())
        return;
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    ReaderArgs args;
    args.row = ReaderInput::rowJson(shown.at(index));
    args.folder = scope();
    for (const MailRow &row : shown)
        args.rows.emplace_back(ReaderInput::rowJson(row));
    args.index = index;
    kDetach(navigator->push(kMakeScreen(args)), QStringLiteral("reading a found mail"));
}

void SearchScreen::saveRecents()
{
    if (KPrefs::hasInstance())
        KPrefs::instance().setStringList(QString::fromLatin1(SearchRecents::kKey), m_recents);
}

// Skips the rebuild when nothing changes, so a repeated focus event does not throw away the
// current body.
void SearchScreen::showPanel(bool panel)
{
    if (m_panel == panel)
        return;
    m_panel = panel;
    rebuild();
}

void SearchScreen::rebuildClear()
{
    // The clear button while the field holds text, else the same gap.
    if (auto *button = m_trailing->findChild<QToolButton *>())
        button->setVisible(!m_field->text().isEmpty());
}

void SearchScreen::rebuild()
{
    // The new body is built completely before the old one leaves the layout, so its place is never
    // empty.
    QWidget *next = m_panel ? suggestPanel() : results();
    if (m_body) {
        // The layout hands back the old item, which is ours to delete.
        delete m_root->replaceWidget(m_body, next);
        // This often runs inside a click handler of a widget in the old body, such as a suggestion
        // row or a chip. Deleting it directly would destroy the object whose handler is still
        // running; hiding it takes it off the screen until the event loop deletes it.
        m_body->hide();
        m_body->deleteLater();
    } else {
        // Only the first body is added with a stretch. Later ones take over its position in the
        // layout through replaceWidget().
        m_root->addWidget(next, 1);
    }
    m_body = next;
    next->show();
}

// The on state is read when the chips are made, so each toggle has to rebuild the body for its
// chip to change. Used by the panel and by the results.
QWidget *SearchScreen::chipsRow(QWidget *parent)
{
    const L l = L::app();
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("velmail-search-chips"));
    auto *flow = new KFlowLayout(holder, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto add = [&](const char *key, const char *text, const char *iconName, bool on,
                   void (SearchScreen::*toggle)()) {
        auto *chip = mailChip(
            l.t(QString::fromLatin1(text)), QString::fromLatin1(iconName),
            [this, toggle] { (this->*toggle)(); }, on, false, holder);
        chip->setObjectName(QStringLiteral("velmail-search-chip-") + QString::fromLatin1(key));
        flow->addWidget(chip);
    };
    add("attach", "ss_attach", "paperclip", m_attach, &SearchScreen::toggleAttach);
    add("7d", "ss_7d", "calendar", m_week, &SearchScreen::toggleWeek);
    add("sent", "ss_sent", "send", m_sent, &SearchScreen::toggleSent);
    return holder;
}

QWidget *SearchScreen::suggestPanel()
{
    using namespace search_screen_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const QString typed = m_field->text().trimmed();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("velmail-search-panel"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 12, 0, 16);
    column->setSpacing(0);
    auto *chips = chipsRow(page);
    auto *chipsHolder = new QWidget(page);
    auto *chipsPad = new QVBoxLayout(chipsHolder);
    chipsPad->setContentsMargins(16, 0, 16, 8);
    chipsPad->addWidget(chips);
    column->addWidget(chipsHolder);

    auto section = [&](const QString &text) { column->addWidget(new KSectionTitle(text, page)); };

    // Contacts answer typed text, so they are not listed beside an empty field. The limit applies
    // to what is shown, not to what was received.
    if (!typed.isEmpty() && !m_contacts.isEmpty()) {
        section(l.t(QStringLiteral("ss_contacts")));
        for (qsizetype i = 0; i < m_contacts.size() && i < kContactsShown; ++i) {
            const Contact contact = m_contacts.at(i);
            // Tapping a contact searches for its address, not its name. The address is copied into
            // the callback because the contact is local to the loop.
            auto *item = new TapRow([this, email = contact.email] { run(email); }, page);
            item->setObjectName(QStringLiteral("velmail-search-contact"));
            item->setAccessibleName(contact.name.isEmpty() ? contact.email : contact.name);
            auto *itemRow = new QHBoxLayout(item);
            itemRow->setContentsMargins(16, 6, 16, 6);
            itemRow->setSpacing(12);
            itemRow->addWidget(
                new KAvatar(contact.shown(), contact.email, 36, contact.hasAvatar, {}, {}, item));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(1);
            if (!contact.name.isEmpty())
                texts->addWidget(
                    velmail::kitLabel(contact.name, 14, tokens.ink, item, QFont::DemiBold));
            // Without a name the address becomes the main line and takes the name's size and ink
            // colour.
            texts->addWidget(velmail::kitLabel(contact.email, contact.name.isEmpty() ? 14 : 12.5,
                                               contact.name.isEmpty() ? tokens.ink : tokens.muted,
                                               item));
            itemRow->addLayout(texts, 1);
            column->addWidget(item);
        }
    }

    const QStringList recents = SearchRecents::matching(m_recents, typed);
    if (!recents.isEmpty()) {
        section(
            l.t(typed.isEmpty() ? QStringLiteral("ss_recent") : QStringLiteral("ss_suggested")));
        for (const QString &recent : recents) {
            auto *item = new TapRow([this, recent] { run(recent); }, page);
            item->setObjectName(QStringLiteral("velmail-search-recent"));
            item->setAccessibleName(recent);
            auto *itemRow = new QHBoxLayout(item);
            itemRow->setContentsMargins(16, 2, 6, 2);
            itemRow->setSpacing(12);
            auto *clock = new QLabel(item);
            clock->setPixmap(icon(QStringLiteral("clock"), tokens.muted).pixmap(20, 20));
            itemRow->addWidget(clock);
            QLabel *text = velmail::kitLabel(recent, 14, tokens.ink, item);
            text->setObjectName(QStringLiteral("velmail-search-recent-text"));
            text->setMinimumWidth(0);
            // Ignoring the label's preferred width lets a long query be cut short. Otherwise it
            // would widen the page, and the panel has no horizontal scroll bar.
            text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            itemRow->addWidget(text, 1);
            QToolButton *remove = kitIconButton(
                QStringLiteral("x"), tokens.muted, l.t(QStringLiteral("app_search_recent_remove")),
                QStringLiteral("velmail-search-recent-remove"), item);
            // The callback holds its own copy of the text, since removeRecent() replaces the list
            // it came from.
            connect(remove, &QToolButton::clicked, this, [this, recent] { removeRecent(recent); });
            itemRow->addWidget(remove);
            column->addWidget(item);
        }
    }

    if (!typed.isEmpty()) {
        QWidget *divider = velmail::kitRule(page, tokens.line);
        auto *gap = new QWidget(page);
        auto *gapColumn = new QVBoxLayout(gap);
        gapColumn->setContentsMargins(0, 8, 0, 0);
        gapColumn->addWidget(divider);
        column->addWidget(gap);
        const QString text = l.t(QStringLiteral("ss_all_results_a")) + typed +
                             l.t(QStringLiteral("ss_all_results_b"));
        auto *go = new TapRow([this, typed] { run(typed); }, page);
        go->setObjectName(QStringLiteral("velmail-search-go"));
        go->setAccessibleName(text);
        auto *goRow = new QHBoxLayout(go);
        goRow->setContentsMargins(16, 8, 16, 8);
        goRow->setSpacing(12);
        auto *glass = new QLabel(go);
        glass->setPixmap(icon(QStringLiteral("search"), tokens.accent).pixmap(20, 20));
        goRow->addWidget(glass, 0, Qt::AlignTop);
        QLabel *label = velmail::kitLabel(text, 14, tokens.accent, go, QFont::DemiBold);
        label->setObjectName(QStringLiteral("velmail-search-go-text"));
        label->setWordWrap(true);
        // Room for two wrapped lines and two spare pixels: a line spacing of 18 gives 38. A longer
        // query is cut off there.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        goRow->addWidget(label, 1);
        // The start hint needs an empty field and nothing to suggest. With text in the field, the
        // row that runs the search is there instead.
        column->addWidget(go);
    } else if (recents.isEmpty() && m_contacts.isEmpty()) {
        auto *empty = new KEmpty(QStringLiteral("search"), l.t(QStringLiteral("app_search_start")),
                                 {}, nullptr, page);
        empty->setObjectName(QStringLiteral("velmail-search-start"));
        column->addSpacing(40);
        column->addWidget(empty);
    }
    column->addStretch(1);
    // The page was made without a parent, and the scroll area takes ownership here. Qt wants the
    // page's layout in place before this call.
    scroll->setWidget(page);
    return scroll;
}

// The states are tested in order: loading, then error, then rows. An empty m_rows during a search
// must not read as "nothing found".
QWidget *SearchScreen::results()
{
    using namespace search_screen_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("velmail-search-results"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_loading) {
        column->addStretch(1);
        auto *ring = new KLoading(24, tokens.accent, holder);
        ring->setObjectName(QStringLiteral("velmail-search-loading"));
        column->addWidget(ring, 0, Qt::AlignHCenter);
        column->addSpacing(10);
        QLabel *text =
            velmail::kitLabel(l.t(QStringLiteral("searching_server")), 13, tokens.muted, holder);
        text->setObjectName(QStringLiteral("velmail-search-loading-text"));
        column->addWidget(text, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return holder;
    }
    if (m_error) {
        auto *pane = new KError(
            m_error,
            [self = QPointer<SearchScreen>(this)] {
                // The guard covers a screen that is gone by the time the retry is pressed. The
                // retry goes through run(), so it clears the error and shows the loading state
                // again.
                if (self && !self->m_lastQuery.isEmpty())
                    self->run(self->m_lastQuery);
            },
            holder);
        pane->setObjectName(QStringLiteral("velmail-search-error"));
        column->addStretch(1);
        column->addWidget(pane);
        column->addStretch(2);
        return holder;
    }
    // The chips appear here only while one is on, and are added before the empty check. When the
    // filters hide every row, the user can still see why and switch them off.
    if (m_attach || m_week || m_sent) {
        auto *pad = new QWidget(holder);
        auto *padColumn = new QVBoxLayout(pad);
        padColumn->setContentsMargins(16, 10, 16, 10);
        padColumn->addWidget(chipsRow(pad));
        column->addWidget(pad);
    }
    const QList<MailRow> shown = visibleRows();
    if (shown.isEmpty()) {
        auto *empty = new KEmpty(QStringLiteral("search"), l.t(QStringLiteral("empty_notfound")),
                                 {}, nullptr, holder);
        empty->setObjectName(QStringLiteral("velmail-search-none"));
        column->addSpacing(40);
        column->addWidget(empty);
        column->addStretch(1);
        return holder;
    }
    auto *list = new QListView(holder);
    list->setObjectName(QStringLiteral("velmail-search-list"));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMouseTracking(true);
    auto *model = new ResultsModel(shown, list);
    auto *photos = new MailPhotoCache(40, list);
    list->setModel(model);
    list->setItemDelegate(new ResultsDelegate(model, scope(), photos, list));
    // Photos can arrive after the rows are drawn. Repainting the viewport makes the delegate ask
    // the cache again, and qOverload picks the update() that takes no arguments.
    connect(photos, &MailPhotoCache::changed, list->viewport(), qOverload<>(&QWidget::update));
    connect(list, &QListView::clicked, this,
            [this](const QModelIndex &index) { open(index.row()); });
    column->addWidget(list, 1);
    return holder;
}

} // namespace velmail
