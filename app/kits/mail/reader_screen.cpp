/*
 * Shows one mail message, with the rest of its conversation as cards that open and close. load()
 * fetches the chosen row's message first and draws it, then asks for the conversation and draws
 * again; openCard() and fetchCard() do the same for a single further card. The state lives in
 * members keyed by folder and uid (messages, body views, failures, open details). Handlers change
 * that state and then call rebuild(), which makes the bar and the cards anew and carries over the
 * body views still in use. Work that waits on the network checks that the screen still exists and
 * that its load ticket still holds before it touches a member.
 */
#include "kits/mail/reader_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/timers.h"
#include "kits/mail/app_state.h"
#include "kits/mail/attachments.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/mail_batch.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace velmail {

namespace reader_detail {

QLabel *label(const QString &text, int pixels, QFont::Weight weight, const QColor &color,
              QWidget *parent, bool selectable = false)
{
    QLabel *out = velmail::kitLabel(text, pixels, color, parent, weight);
    if (selectable)
        out->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return out;
}

QToolButton *iconButton(const QString &name, const QString &tip, const QString &key,
                        QWidget *parent)
{
    return kitIconButton(name, currentTokens().ink, tip, key, parent);
}

/// A tappable ground (a card's head, the details line); a hold (half a second, or a press of
/// the right button) runs `onHold` instead of the tap.
class Tap final : public QWidget {
public:
    // Without `onHold` no timer is made, so m_timer stays null and a press goes to the base class.
    // Without `onTap` the cursor stays an arrow and a release does nothing.
    Tap(std::function<void()> onTap, QColor ground, QWidget *parent,
        std::function<void()> onHold = {})
        : QWidget(parent), m_onTap(std::move(onTap)), m_onHold(std::move(onHold)),
          m_ground(std::move(ground))
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
        if (m_onHold) {
            m_timer = KTimers::make(this);
            // Single shot, so one long press runs the hold once. A release before the 500 ms are
            // over stops the timer and counts as a tap.
            m_timer->setSingleShot(true);
            m_timer->setInterval(std::chrono::milliseconds(500));
            connect(m_timer, &KTimer::timeout, this, [this] { hold(); });
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // An invalid colour, such as the default `{}` the cards pass, leaves the ground to
        // whatever lies behind.
        if (m_ground.isValid())
            QPainter(this).fillRect(rect(), m_ground);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Clears a hold whose release never arrived, which would otherwise swallow the next tap.
        m_held = false;
        if (!m_onHold)
            return QWidget::mousePressEvent(event);
        if (event->button() == Qt::RightButton) {
            hold();
            return;
        }
        if (event->button() == Qt::LeftButton)
            m_timer->start();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_timer)
            m_timer->stop();
        // The release that ends a hold must not count as a tap too: a card held to start the
        // selection would be toggled straight back off.
        if (m_held) {
            m_held = false;
            return;
        }
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap) {
            // Runs a copy, because the tap may rebuild the screen or close it; the callable has to
            // outlive this widget and its member.
            const std::function<void()> tap = m_onTap;
            tap();
        }
    }

private:
    void hold()
    {
        // Set before the call, since nothing of this object may be touched once the callback has
        // run.
        m_held = true;
        const std::function<void()> held = m_onHold;
        held();
    }

    std::function<void()> m_onTap;
    std::function<void()> m_onHold;
    QColor m_ground;
    KTimer *m_timer = nullptr;
    bool m_held = false;
};

/// A row that scrolls sideways, also with an upright mouse wheel.
class SideScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        // Pixel deltas are used as they come; a plain wheel gives angle steps, which are divided
        // by 4. One notch down is -120, so -30, and the bar moves 30 pixels to the right.
        const QPoint delta =
            event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
        QScrollBar *bar = horizontalScrollBar();
        // A sideways movement wins over an upright one when an event carries both. The scroll bar
        // clamps the value at its ends.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()));
        event->accept();
    }
};

} // namespace reader_detail

using reader_detail::label;

// Builds the input from loosely typed values. An absent "folder" keeps the member's default, and
// an absent "index" becomes -1, which later hides the position and the arrows.
ReaderInput ReaderInput::fromValues(const kjson::Object &values,
                                    const QHash<QString, std::function<void()>> &actions)
{
    ReaderInput input;
    input.row = MailRow::fromJson(kjson::object(kjson::at(values, "row")));
    const QString folder = kjson::str(values, "folder");
    if (!folder.isEmpty())
        input.folder = folder;
    for (const kjson::Object &row : kjson::objects(values, "rows"))
        input.rows.append(MailRow::fromJson(row));
    const kjson::Value *index = kjson::at(values, "index");
    input.index = index ? int(kjson::integer(index, -1)) : -1;
    input.inPane = kjson::isTrue(kjson::at(values, "inPane"));
    const std::function<void()> close = actions.value(QStringLiteral("close"));
    const std::function<void()> changed = actions.value(QStringLiteral("changed"));
    if (close || changed) {
        // `changed` takes precedence after a change, and `close` is the fallback, so only one of
        // them runs. With only `changed` given, leaving without a change calls nothing. With
        // neither given, onClose stays empty, which exit() tests for.
        input.onClose = [close, changed](bool didChange) {
            if (didChange && changed)
                changed();
            else if (close)
                close();
        };
    }
    return input;
}

// The way back from a row to the values fromValues() reads. A missing date and an empty folder are
// left out rather than written as empty, and the date keeps its milliseconds.
kjson::Object ReaderInput::rowJson(const MailRow &row)
{
    kjson::Object out;
    out["uid"] = row.uid;
    out["subject"] = kjson::jstr(row.subject);
    out["snippet"] = kjson::jstr(row.snippet);
    out["threadKey"] = kjson::jstr(row.threadKey);
    out["fromName"] = kjson::jstr(row.fromName);
    out["fromAddr"] = kjson::jstr(row.fromAddr);
    out["toName"] = kjson::jstr(row.toName);
    out["toAddr"] = kjson::jstr(row.toAddr);
    out["toCount"] = row.toCount;
    if (row.date)
        out["date"] = kjson::jstr(row.date->toString(Qt::ISODateWithMs));
    out["unread"] = row.unread;
    out["flagged"] = row.flagged;
    out["hasAttachments"] = row.hasAttachments;
    out["__sent"] = row.sent;
    if (!row.folder.isEmpty())
        out["folder"] = kjson::jstr(row.folder);
    return out;
}

ReaderScreen::ReaderScreen(ReaderInput input, QWidget *parent)
    : KScreen(parent), m_input(std::move(input))
{
    setObjectName(QStringLiteral("velmail::ReaderScreen"));
    m_row = m_input.row;
    // Without a list there is no position, whatever index was passed: -1 keeps the previous and
    // next buttons off the bar.
    m_idx = m_input.rows.isEmpty() ? -1 : m_input.index;
    // The conversation holds at least the opened row from the start, so there is a card to draw
    // before and without an answer from the thread request.
    m_conv = {m_row};
    // load() keeps a failure in m_error itself, and rebuild() draws it with a retry.
    loadCycle().setHostShowsFailure(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("velmail-reader-scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_root->addWidget(m_scroll, 1);
    rebuild();
}

// A row without a folder of its own belongs to the folder the reader was opened from.
QString ReaderScreen::folderOf(const MailRow &row) const
{
    return row.folder.isEmpty() ? m_input.folder : row.folder;
}

// The key for messages, body views, failures and open details, for example "INBOX::42". The folder
// is part of it because a mail uid is unique only within its folder.
QString ReaderScreen::rowKey(const MailRow &row) const
{
    return folderOf(row) + QStringLiteral("::") + QString::number(row.uid);
}

// The key as the fetched message gives it. Its own folder wins over the row's, so it can differ
// from rowKey() for the same mail; load() moves the entries when the conversation shows such a
// difference.
QString ReaderScreen::keyOfMessage(const MailMessage &message) const
{
    const QString folder = message.folder.isEmpty() ? folderOf(m_row) : message.folder;
    return folder + QStringLiteral("::") + QString::number(message.uid);
}

// A text of exactly kToLength characters stays whole; a longer one is cut there and gains the
// ellipsis, so the result is at most one character longer than the limit.
QString ReaderScreen::toLine(const QString &to)
{
    if (to.size() <= kToLength)
        return to;
    return to.left(kToLength) + QStringLiteral("…");
}

// Runs in two stages: the message, whose failure is shown, and then the conversation, whose
// failure is swallowed because the message can be read without it. The whole state of the message
// shown before is cleared up front, so nothing of it can appear beside the new one.
QCoro::Task<void> ReaderScreen::load(KLoadTicket ticket)
{
    // The screen may be destroyed during a co_await. `self` turns null then, and it has to be
    // tested before a member is used.
    QPointer<ReaderScreen> self(this);
    // Kept for fetchCard(), so that card requests begun under this load end with it.
    m_ticket = ticket;
    m_loading = true;
    m_error = nullptr;
    m_conv = {m_row};
    m_msgs.clear();
    m_cardErrors.clear();
    m_detailsOpen.clear();
    m_loadingKey.reset();
    m_openKey = rowKey(m_row);
    m_msg.reset();
    m_starred.reset();
    m_aiOpen = false;
    m_aiBusy = false;
    m_aiReplyReady = false;
    m_aiText.clear();
    m_aiError.clear();
    ++m_aiRequest;
    for (const QPointer<MailBodyView> &body : std::as_const(m_bodies)) {
        if (body)
            body->deleteLater();
    }
    // card() reuses the view it finds under a key. Emptying the map makes a reload of the same
    // message build a view from the new content instead of showing the old one.
    m_bodies.clear();
    rebuild();
    // After rebuild(), which puts the previous scroll position back; set earlier, this zero would
    // only be read and restored by chance of order.
    m_scroll->verticalScrollBar()->setValue(0);
    // A copy, because go() can set m_row to another row while the request is under way.
    const MailRow row = m_row;
    MailApi api;
    QCoro::Task<MailMessage> reading = api.message(row.uid, folderOf(row));
    KOutcome<MailMessage> opened = co_await kAttempt(std::move(reading));
    if (!self || !ticket)
        co_return;
    // m_msg is still empty here, which is what makes rebuild() draw the error in place of the
    // cards.
    if (!opened) {
        m_error = opened.failure();
        m_loading = false;
        rebuild();
        co_return;
    }
    {
        const MailMessage message = opened.take();
        const QString key = keyOfMessage(message);
        m_msgs.insert(key, message);
        m_msg = message;
        m_loading = false;
        m_openKey = key;
        rebuild();
        maybeAutoTranslate(message);
    }
    // The conversation is looked up by subject, so a blank one gives nothing to search for and the
    // message stays a single card.
    if (row.subject.trimmed().isEmpty())
        co_return;
    try {
        QCoro::Task<QList<MailRow>> threading = api.thread(m_input.folder, row.subject);
        const QList<MailRow> answer = co_await std::move(threading);
        // An empty answer, or one with a single row, leaves the card already on screen as it is
        // and saves a rebuild.
        if (!self || !ticket || answer.size() <= 1)
            co_return;
        // Reverses the answer: rows 30, 20, 10 become cards 10, 20, 30 from top to bottom.
        QList<MailRow> conv(answer.rbegin(), answer.rend());
        for (const MailRow &each : conv) {
            if (each.uid != row.uid)
                continue;
            const QString key = rowKey(each);
            // Cards are looked up by rowKey(), while the message was stored under keyOfMessage().
            // Where the two differ, the message, its view and the open mark move to the row's key;
            // otherwise the card would come up closed and a tap would fetch the message again.
            if (m_openKey && key != *m_openKey) {
                if (m_msgs.contains(*m_openKey))
                    m_msgs.insert(key, m_msgs.take(*m_openKey));
                if (m_bodies.contains(*m_openKey))
                    m_bodies.insert(key, m_bodies.take(*m_openKey));
                m_openKey = key;
            }
            break;
        }
        m_conv = conv;
        rebuild();
    } catch (...) {
        // Without the conversation the message stands alone.
    }
}

// Steps through the list without wrapping: a step past either end is ignored. m_row has to be set
// before reload(), because load() takes the message to fetch from it.
void ReaderScreen::go(int delta)
{
    if (m_input.rows.isEmpty())
        return;
    const int next = m_idx + delta;
    if (next < 0 || next >= m_input.rows.size())
        return;
    m_idx = next;
    m_row = m_input.rows.at(next);
    reload();
}

// A tap on the open card closes it, but only in a conversation; a single message stays open.
// Closing keeps the message in m_msgs, so the card opens again without a request.
void ReaderScreen::openCard(const MailRow &row)
{
    const QString key = rowKey(row);
    if (m_openKey && key == *m_openKey) {
        if (m_conv.size() > 1) {
            m_openKey.reset();
            rebuild();
        }
        return;
    }
    m_openKey = key;
    // card() tests for a failure before it looks for a message, so an old failure left here would
    // hide the message once it arrives.
    m_cardErrors.remove(key);
    if (m_msgs.contains(key)) {
        m_msg = m_msgs.value(key);
        // m_starred is cleared wherever m_msg changes, since it speaks for the message shown
        // before.
        m_starred.reset();
        rebuild();
        return;
    }
    // Set before rebuild(), which draws the spinner in the card whose key is stored here.
    m_loadingKey = key;
    rebuild();
    kDetach(fetchCard(row, key, m_ticket), QStringLiteral("opening a message"));
}

// Takes the row and the key by value: the coroutine outlives the call, and the tapped card that
// supplied them is replaced by the rebuild that comes just before.
QCoro::Task<void> ReaderScreen::fetchCard(MailRow row, QString key, KLoadTicket ticket)
{
    QPointer<ReaderScreen> self(this);
    MailApi api;
    QCoro::Task<MailMessage> reading = api.message(row.uid, folderOf(row));
    KOutcome<MailMessage> opened = co_await kAttempt(std::move(reading));
    if (!self || !ticket)
        co_return;
    if (!opened) {
        m_cardErrors.insert(key, opened.failure());
        if (m_loadingKey == key)
            m_loadingKey.reset();
        rebuild();
        co_return;
    }
    const MailMessage message = opened.take();
    m_msgs.insert(key, message);
    // False when another card was asked for meanwhile. Tap A and then B, both unfetched: A's
    // answer is only stored for later, while m_msg and the spinner are left to B.
    const bool shown = m_loadingKey == key;
    if (shown) {
        m_msg = message;
        m_starred.reset();
        m_loadingKey.reset();
    }
    rebuild();
    if (shown)
        maybeAutoTranslate(message);
}

// The open state is held by key and not in the widgets, because these are replaced at each
// rebuild.
void ReaderScreen::toggleDetails(const QString &key)
{
    if (m_detailsOpen.contains(key))
        m_detailsOpen.remove(key);
    else
        m_detailsOpen.insert(key);
    rebuild();
}

// In a pane the host decides what happens, and without a callback nothing does. As a page of its
// own the screen is popped with `true` after a change and with an empty value otherwise.
void ReaderScreen::exit(bool changed)
{
    if (m_input.inPane) {
        if (m_input.onClose) {
            // A copy again: the host may destroy this screen, and m_input with it, inside the
            // call.
            const std::function<void(bool)> close = m_input.onClose;
            close(changed);
        }
        return;
    }
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(changed ? QVariant(true) : QVariant());
}

// Null for a closed card, as rebuild() drops the view of a card that is no longer open.
MailBodyView *ReaderScreen::bodyOf(const QString &key) const
{
    return m_bodies.value(key);
}

void ReaderScreen::mailto(const QString &address)
{
    ComposeInput input;
    input.to = address;
    QWidget *page = kMakeScreen(input);
    // The page is made without a parent. With no navigator to push it to, it has to be deleted
    // here or it would leak.
    if (KNavigator *navigator = KNavigator::of(this))
        kDetach(navigator->push(page), QStringLiteral("writing mail"));
    else
        delete page;
}

// Made anew at each rebuild, because what it offers depends on the message, the star, the folder,
// the account and the place in the list. The anchors for the menus are set again here, since the
// buttons they pointed to go with the old bar.
QWidget *ReaderScreen::bar()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    // No tap and no hold are given, so this is merely a painted ground for the bar.
    auto *bar = new reader_detail::Tap({}, tokens.bg, this);
    bar->setObjectName(QStringLiteral("velmail-reader-bar"));
    bar->setFixedHeight(57);
    auto *outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);
    auto *back = reader_detail::iconButton(
        m_input.inPane ? QStringLiteral("x") : QStringLiteral("back"),
        l.t(m_input.inPane ? QStringLiteral("close") : QStringLiteral("back")),
        QStringLiteral("velmail-reader-back"), bar);
    connect(back, &QToolButton::clicked, this, [this] { exit(false); });
    row->addWidget(back);

    // The actions scroll sideways when the bar is narrow.
    auto *scroller = new reader_detail::SideScroll(bar);
    scroller->setObjectName(QStringLiteral("velmail-reader-actions"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setFixedHeight(56);
    QPalette ground = scroller->palette();
    ground.setColor(QPalette::Window, tokens.bg);
    scroller->setPalette(ground);
    auto *actions = new QWidget;
    actions->setAutoFillBackground(true);
    actions->setPalette(ground);
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(0);
    const bool has = m_msg.has_value();
    // Buttons are disabled until a message is there, unless `needsMessage` is false. The lambda
    // holds references to this method's locals and must not outlive it; what a click runs is moved
    // into the connection instead.
    const auto button = [&](const QString &name, const QString &tip, const QString &key,
                            std::function<void()> run, bool needsMessage = true,
                            QColor color = {}) {
        auto *out = kitIconButton(name, color.isValid() ? color : tokens.muted, tip, key, actions);
        out->setIconSize(QSize(18, 18));
        out->setEnabled(!needsMessage || has);
        connect(out, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
        actionRow->addWidget(out);
        return out;
    };
    const auto divider = [&] {
        auto *line = new QWidget(actions);
        line->setFixedSize(1, 22);
        line->setAutoFillBackground(true);
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, tokens.line);
        line->setPalette(linePalette);
        actionRow->addSpacing(4);
        actionRow->addWidget(line, 0, Qt::AlignVCenter);
        actionRow->addSpacing(4);
    };
    // Mail that is already archived gets a way back to the inbox in place of the archive button.
    if (MailBatch::isArchive(m_input.folder)) {
        button(QStringLiteral("inbox"), l.t(QStringLiteral("act_restore")),
               QStringLiteral("velmail-reader-unarchive"),
               [this] { conversationAction(QStringLiteral("move"), QStringLiteral("INBOX")); });
    } else {
        button(QStringLiteral("archive"), l.t(QStringLiteral("act_archive")),
               QStringLiteral("velmail-reader-archive"),
               [this] { conversationAction(QStringLiteral("archive")); });
    }
    button(QStringLiteral("alert"), l.t(QStringLiteral("act_spam")),
           QStringLiteral("velmail-reader-spam"),
           [this] { conversationAction(QStringLiteral("spam")); });
    button(QStringLiteral("trash"), l.t(QStringLiteral("act_trash")),
           QStringLiteral("velmail-reader-trash"),
           [this] { conversationAction(QStringLiteral("trash")); });
    divider();
    button(QStringLiteral("mail"), l.t(QStringLiteral("act_unread")),
           QStringLiteral("velmail-reader-unread"), [this] { markUnread(); });
    m_moveAnchor = button(QStringLiteral("tag"), l.t(QStringLiteral("folder_move_to")),
                          QStringLiteral("velmail-reader-move"),
                          [this] { kDetach(moveMenu(false), QStringLiteral("moving mail")); });
    const bool starred = isStarred();
    button(
        QStringLiteral("sparkles"),
        l.t(starred ? QStringLiteral("act_unstar") : QStringLiteral("act_star")),
        QStringLiteral("velmail-reader-star"), [this] { star(); }, true,
        starred ? palette::kFlagged : QColor());
    divider();
    const std::optional<Me> &me = AppState::instance().me();
    // A read-only account keeps forwarding but gets no reply button.
    if (!readOnly()) {
        actionRow->addWidget(replySplit(actions));
        actionRow->addSpacing(4);
    } else {
        button(QStringLiteral("forward"), l.t(QStringLiteral("act_forward")),
               QStringLiteral("velmail-reader-forward"), [this] { compose(ComposeMode::Forward); });
    }
    // Needs a loaded account with the AI switched on. This is the one button made through the
    // helper that works before the message has arrived.
    if (me && me->aiEnabled) {
        m_aiAnchor = button(
            QStringLiteral("sparkles"), l.t(QStringLiteral("ai_label")),
            QStringLiteral("velmail-reader-ai"),
            [this] { kDetach(aiMenu(), QStringLiteral("asking the AI")); }, false, tokens.ai);
    }
    actionRow->addStretch(1);
    scroller->setWidget(actions);
    row->addWidget(scroller, 1);
    // "More" stays in reach however narrow the bar is.
    auto *more = kitIconButton(QStringLiteral("more"), tokens.muted, l.t(QStringLiteral("more")),
                               QStringLiteral("velmail-reader-more"), bar);
    more->setIconSize(QSize(18, 18));
    connect(more, &QToolButton::clicked, this,
            [this] { kDetach(moreMenu(), QStringLiteral("the reader's menu")); });
    row->addWidget(more);
    m_moreAnchor = more;

    // Shown only when the reader knows its place in a list. The text counts from one: m_idx 2 in a
    // list of 20 gives 3 and 20, and "next" is disabled at m_idx 19.
    if (!m_input.rows.isEmpty() && m_idx >= 0) {
        auto *position = label(l.t(QStringLiteral("rd_pos"),
                                   {{QStringLiteral("a"), QString::number(m_idx + 1)},
                                    {QStringLiteral("n"), QString::number(m_input.rows.size())}}),
                               mail_type::kReaderPositionPx, QFont::Normal, tokens.muted, bar);
        position->setObjectName(QStringLiteral("velmail-reader-pos"));
        row->addWidget(position);
        auto *previous =
            reader_detail::iconButton(QStringLiteral("chevLeft"), l.t(QStringLiteral("rd_prev")),
                                      QStringLiteral("velmail-reader-prev"), bar);
        previous->setEnabled(m_idx >= 1);
        connect(previous, &QToolButton::clicked, this, [this] { go(-1); });
        row->addWidget(previous);
        auto *next =
            reader_detail::iconButton(QStringLiteral("chevRight"), l.t(QStringLiteral("rd_next")),
                                      QStringLiteral("velmail-reader-next"), bar);
        next->setEnabled(m_idx < m_input.rows.size() - 1);
        connect(next, &QToolButton::clicked, this, [this] { go(1); });
        row->addWidget(next);
    }
    outer->addWidget(velmail::kitRule(bar, tokens.line));
    return bar;
}

// The short recipients line is always there; the table below it is added while the message's key
// is in m_detailsOpen.
QWidget *ReaderScreen::details(const MailMessage &message, QWidget *parent)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    const QString key = keyOfMessage(message);
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(6);
    QString to = message.to;
    // With no recipient in the message the line names the user's own address. The table does not
    // do this and shows a dash.
    if (to.isEmpty() && AppState::instance().me())
        to = AppState::instance().me()->email;
    auto *line = new reader_detail::Tap([this, key] { toggleDetails(key); }, {}, box);
    line->setObjectName(QStringLiteral("velmail-reader-to"));
    auto *lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->setSpacing(4);
    auto *summary = label(l.t(QStringLiteral("rd_to_pref")) + QLatin1Char(' ') + toLine(to),
                          mail_type::kRecipientsPx, QFont::Normal, tokens.muted, line);
    summary->setObjectName(QStringLiteral("velmail-reader-to-text"));
    lineRow->addWidget(summary);
    auto *chevron = new QLabel(line);
    chevron->setPixmap(icon(m_detailsOpen.contains(key) ? QStringLiteral("chevronUp")
                                                        : QStringLiteral("chevronDown"),
                            tokens.muted)
                           .pixmap(14, 14));
    lineRow->addWidget(chevron);
    lineRow->addStretch(1);
    column->addWidget(line);
    if (m_detailsOpen.contains(key)) {
        auto *frame = new QFrame(box);
        frame->setObjectName(QStringLiteral("velmail-reader-details"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setMaximumWidth(640);
        auto *grid = new QVBoxLayout(frame);
        grid->setContentsMargins(10, 8, 10, 8);
        grid->setSpacing(4);
        const auto field = [&](const QString &name, const QString &value, const QString &id) {
            auto *fieldRow = new QHBoxLayout;
            fieldRow->setSpacing(10);
            auto *caption =
                label(name, mail_type::kFieldCaptionPx, QFont::DemiBold, tokens.muted, frame);
            caption->setFixedWidth(78);
            caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
            fieldRow->addWidget(caption);
            auto *text = label(value.isEmpty() ? QStringLiteral("—") : value,
                               mail_type::kFieldValuePx, QFont::Normal, tokens.ink, frame, true);
            text->setObjectName(QStringLiteral("velmail-detail-") + id);
            text->setWordWrap(true);
            fieldRow->addWidget(text, 1);
            grid->addLayout(fieldRow);
        };
        QString from = message.fromName;
        if (!message.fromAddr.isEmpty())
            from += QStringLiteral(" <") + message.fromAddr + QLatin1Char('>');
        // Without a name the text starts with the blank before "<", which the trim removes.
        field(l.t(QStringLiteral("rd_from")), from.trimmed(), QStringLiteral("from"));
        // A reply address equal to the sender's would say nothing new, so it gets no row.
        if (!message.replyTo.isEmpty() && message.replyTo != message.fromAddr)
            field(l.t(QStringLiteral("rd_replyto")), message.replyTo, QStringLiteral("replyto"));
        field(l.t(QStringLiteral("rd_to")), message.to, QStringLiteral("to"));
        if (!message.cc.isEmpty())
            field(l.t(QStringLiteral("rd_cc")), message.cc, QStringLiteral("cc"));
        field(l.t(QStringLiteral("rd_date")), longDate(message.date), QStringLiteral("date"));
        field(l.t(QStringLiteral("rd_subject")), message.subject, QStringLiteral("subject"));
        column->addWidget(frame);
    }
    return box;
}

// Draws a card from the row alone while it is closed; open, it adds the body, which is a spinner,
// a failure or the fetched message, tested in that order.
QWidget *ReaderScreen::card(const MailRow &row, QWidget *parent)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    const QString key = rowKey(row);
    const bool open = m_openKey && *m_openKey == key;
    // The row's own flag is enough, and rows without it still count as sent when they lie in the
    // sent folder.
    const bool sent = row.sent || folderOf(row) == u"INBOX.Sent";
    const bool single = m_conv.size() == 1;
    auto *card = new QWidget(parent);
    card->setObjectName(key);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    std::function<void()> onTap;
    // The handlers run long after this call, when the reference to the row may no longer be valid,
    // so they capture a copy.
    const MailRow tapped = row;
    if (m_selecting)
        onTap = [this, tapped] { toggleSelection(tapped); };
    else if (!(single && open))
        onTap = [this, tapped] { openCard(tapped); };
    std::function<void()> onHold;
    // Holding a card starts the selection, or toggles the card once selecting; read-only accounts
    // get no hold.
    if (!readOnly()) {
        onHold = [this, tapped] {
            if (m_selecting)
                toggleSelection(tapped);
            else
                enterSelection(tapped);
        };
    }
    auto *head = new reader_detail::Tap(onTap, {}, card, onHold);
    head->setObjectName(QStringLiteral("velmail-card-head"));
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(20, 12, 20, 12);
    headRow->setSpacing(12);
    if (m_selecting)
        headRow->addWidget(checkBox(row, head), 0, Qt::AlignTop);
    const QString name = row.fromName.isEmpty() ? row.fromAddr : row.fromName;
    auto *avatar = sent ? new KAvatar(name, row.fromAddr, 36, true, palette::kSentAvatar.bg,
                                      palette::kSentAvatar.fg, head)
                        : new KAvatar(name, row.fromAddr, 36, true, {}, {}, head);
    headRow->addWidget(avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    auto *who = label(name, mail_type::kSenderPx, QFont::DemiBold, tokens.ink, head, true);
    who->setObjectName(QStringLiteral("velmail-card-name"));
    first->addWidget(who);
    if (sent) {
        auto *badge = label(l.t(QStringLiteral("conv_sent_badge")), mail_type::kSentBadgePx,
                            QFont::DemiBold, palette::kScanSafe.fg, head);
        badge->setObjectName(QStringLiteral("velmail-card-sent"));
        badge->setAutoFillBackground(true);
        QPalette ground = badge->palette();
        ground.setColor(QPalette::Window, palette::kScanSafe.bg);
        badge->setPalette(ground);
        badge->setContentsMargins(6, 1, 6, 1);
        first->addWidget(badge);
    } else if (folderOf(row) != m_input.folder) {
        auto *chip = label(folderChip(folderOf(row), l), mail_type::kFolderChipPx, QFont::Medium,
                           tokens.muted, head);
        chip->setObjectName(QStringLiteral("velmail-conv-folder-") + key);
        first->addWidget(chip);
    }
    first->addStretch(1);
    auto *date =
        label(shortDate(row.date), mail_type::kMessageDatePx, QFont::Normal, tokens.muted, head);
    first->addWidget(date);
    texts->addLayout(first);
    // In a conversation the subjects may differ from card to card; for a single message the title
    // above already shows it.
    if (!single && !row.subject.isEmpty())
        texts->addWidget(label(row.subject, mail_type::kMessageSubjectPx, QFont::Medium, tokens.ink,
                               head, true));
    // The open card shows the sender's address, since the body makes the snippet needless.
    const QString third = open ? row.fromAddr : row.snippet;
    if (!third.isEmpty()) {
        auto *line =
            label(third, mail_type::kMessageLinePx, QFont::Normal, tokens.muted, head, open);
        line->setWordWrap(!open);
        texts->addWidget(line);
    }
    headRow->addLayout(texts, 1);
    column->addWidget(head);

    if (open) {
        auto *body = new QWidget(card);
        auto *bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(20, 0, 20, 12);
        bodyColumn->setSpacing(6);
        if (m_loadingKey && *m_loadingKey == key) {
            bodyColumn->addWidget(new KLoading(20, tokens.accent, body), 0, Qt::AlignHCenter);
        } else if (m_cardErrors.contains(key)) {
            auto *failure =
                label(l.t(QStringLiteral("err_prefix")) + errText(m_cardErrors.value(key)),
                      mail_type::kCardFailurePx, QFont::Normal, palette::kDanger, body);
            failure->setObjectName(QStringLiteral("velmail-card-error"));
            failure->setWordWrap(true);
            bodyColumn->addWidget(failure);
        } else if (m_msgs.contains(key)) {
            const MailMessage message = m_msgs.value(key);
            bodyColumn->addWidget(details(message, body));
            // A view made earlier is used again, so opening the details, for instance, does not
            // load the body anew. The pointer is null on the first showing or when the view has
            // been deleted.
            QPointer<MailBodyView> view = m_bodies.value(key);
            if (!view) {
                QPointer<ReaderScreen> self(this);
                view = new MailBodyView(message.html, message.text, [self](const QString &to) {
                    if (self)
                        self->mailto(to);
                });
                m_bodies.insert(key, view);
            }
            view->setObjectName(QStringLiteral("body:") + key);
            view->setParent(body);
            bodyColumn->addWidget(view);
            // Needed because setParent() hides a widget, and rebuild() hid a reused view before
            // that.
            view->show();
            if (!message.attachments.isEmpty())
                bodyColumn->addWidget(new AttachmentsBox(
                    message.uid, message.folder.isEmpty() ? m_input.folder : message.folder,
                    message.attachments, body));
        }
        column->addWidget(body);
    }
    column->addWidget(velmail::kitRule(card, tokens.line));
    return card;
}

// The order matters: body views leave the old cards, the new cards adopt the ones they need, the
// rest are deleted, and only then does the old content go.
void ReaderScreen::rebuild()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    QWidget *fresh = bar();
    if (m_bar) {
        m_root->removeWidget(m_bar);
        m_bar->hide();
        // Takes the old bar out of the screen at once. Its deletion waits for the event loop, as a
        // click on one of its buttons may be what is running this rebuild.
        m_bar->setParent(nullptr);
        m_bar->deleteLater();
    }
    m_bar = fresh;
    m_root->insertWidget(0, fresh);
    // Made once and then kept; the new bar is inserted at 0, so the banner stays right below it.
    if (readOnly() && !m_banner) {
        m_banner = new ReadOnlyBanner(this);
        m_root->insertWidget(1, m_banner);
    }
    if (m_selBar) {
        m_root->removeWidget(m_selBar);
        m_selBar->hide();
        m_selBar->setParent(nullptr);
        m_selBar->deleteLater();
    }
    if (m_selecting) {
        m_selBar = selectionBar();
        m_root->insertWidget(m_root->indexOf(m_scroll), m_selBar);
    }
    // Body views move to the new cards; out of the old content first.
    for (const QPointer<MailBodyView> &body : std::as_const(m_bodies)) {
        if (body) {
            body->hide();
            // Left inside, the view would be deleted together with the old content. A null parent
            // is also the mark by which the loop further down finds views that no new card took.
            body->setParent(nullptr);
        }
    }
    // Read before the content is swapped and set again at the end, so that opening a card does not
    // throw the reader back to the top.
    const int keptScroll = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-reader-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 40);
    column->setSpacing(0);
    // Both this state and the error give way once a message is there.
    if (m_loading && !m_msg) {
        column->addStretch(1);
        column->addWidget(new KLoading(22, tokens.accent, content), 0, Qt::AlignHCenter);
        column->addSpacing(10);
        auto *text = label(
            l.t(m_conv.size() <= 1 ? QStringLiteral("opening") : QStringLiteral("opening_conv")),
            mail_type::kOpeningPx, QFont::Normal, tokens.muted, content);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        column->addStretch(1);
    } else if (m_error && !m_msg) {
        QPointer<ReaderScreen> self(this);
        auto *error = new KError(
            m_error,
            [self] {
                if (self)
                    self->reload();
            },
            content);
        error->setObjectName(QStringLiteral("velmail-reader-error"));
        column->addWidget(error, 1);
    } else {
        auto *header = new QWidget(content);
        auto *headRow = new QHBoxLayout(header);
        headRow->setContentsMargins(20, 16, 20, 12);
        headRow->setSpacing(10);
        const QString subject = m_row.subject.trimmed().isEmpty()
                                    ? l.t(QStringLiteral("rd_no_subject"))
                                    : m_row.subject;
        auto *title =
            label(subject, mail_type::kSubjectTitlePx, QFont::Medium, tokens.ink, header, true);
        title->setObjectName(QStringLiteral("velmail-reader-subject"));
        title->setWordWrap(true);
        headRow->addWidget(title, 1);
        if (m_conv.size() > 1) {
            auto *count = new KCount(m_conv.size(), false, header);
            count->setObjectName(QStringLiteral("velmail-reader-count"));
            headRow->addWidget(count, 0, Qt::AlignTop);
        }
        column->addWidget(header);
        if (m_aiOpen)
            column->addWidget(aiPanel(content));
        // There is nothing to reply to before a message has been fetched.
        if (m_msg)
            column->addWidget(replyBox(content));
        for (const MailRow &row : std::as_const(m_conv))
            column->addWidget(card(row, content));
        column->addStretch(1);
    }
    // Views of cards that are no longer open go.
    for (auto it = m_bodies.begin(); it != m_bodies.end();) {
        // A view with a parent was adopted by a card just now. Entries whose view is already gone
        // stay in the map, and card() replaces them when needed.
        if (*it && !(*it)->parent()) {
            (*it)->deleteLater();
            it = m_bodies.erase(it);
        } else {
            ++it;
        }
    }
    // The old content may be running the tap that rebuilt it: it goes once the event is done.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    m_scroll->verticalScrollBar()->setValue(keptScroll);
}

} // namespace velmail
