// The reader's actions: the bar's conversation and message actions, selection mode and its
// batch chips, the popup menus, the composer, the share link, the printable copy, the web
// client and the AI panel with automatic translation.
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
#include "kits/mail/reader_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmail {

namespace reader_actions_view {

// The argument order here differs from the one `kitLabel` takes: weight comes before colour in
// this helper and last in the kit's call. Keep the two apart when adding a parameter.
QLabel *text(const QString &value, double pixels, QFont::Weight weight, const QColor &color,
             QWidget *parent)
{
    return velmail::kitLabel(value, pixels, color, parent, weight);
}

/// The selection circle of a card: filled with the accent and a check when selected, an empty
/// ring otherwise (fainter for a message that cannot be selected).
class SelectBox final : public QAbstractButton {
public:
    // `selectable` changes how the empty ring is drawn and leaves the button enabled; the rule
    // that a row without a positive uid cannot be picked is kept by `toggleSelection`.
    SelectBox(bool selected, bool selectable, QWidget *parent)
        : QAbstractButton(parent), m_selectable(selectable)
    {
        setCheckable(true);
        setChecked(selected);
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(L::app().t(QStringLiteral("conv_select")));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The tokens are read at paint time and not kept, so a repaint after a change of colours
        // picks up the new ones.
        const Tokens tokens = currentTokens();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 36 px button leaves 7 px on each side, so the circle is 36 - 14 = 22 px wide while
        // the whole square still takes the tap.
        const QRectF box = QRectF(rect()).adjusted(7, 7, -7, -7);
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tokens.accent);
            painter.drawEllipse(box);
            // The check is 18 px and starts at (36 - 18) / 2 = 9, which centres it in the circle.
            velmail::icon(QStringLiteral("check"), palette::kOnAccent)
                .paint(&painter, QRect(9, 9, 18, 18));
        } else {
            QColor ring = tokens.muted;
            if (!m_selectable)
                ring.setAlphaF(0.35);
            // A 2 px pen paints 1 px to either side of its path. Drawing the ring 1 px further in
            // gives a 20 px path whose outer edge is again 22 px, so the circle does not change
            // size when it is toggled.
            painter.setPen(QPen(ring, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box.adjusted(1, 1, -1, -1));
        }
    }

private:
    bool m_selectable;
};

/// The share dialog's state while it is open.
struct ShareState {
    // 168 hours is seven days and must match the entry the share dialog preselects: the dialog
    // sets its index before it connects the change handler, so that first choice does not write
    // this field.
    int ttlHours = 168;
    // Empty until a link has been created; the dialog decides from this whether the link, the copy
    // and share buttons and the "regenerate" label are shown.
    QString url;
    QString info;
    // Set while a creation is under way. It disables the create button and makes a further click
    // return early, so one dialog has one request running at a time.
    bool busy = false;
};

/// A rounded box in `fill` with a 1 px `edge`; a tap on it runs `onTap`.
class RoundBox final : public QWidget {
public:
    // Without `onTap` the box is mere decoration: it keeps the normal cursor and ignores releases.
    // An invalid `fill` or `edge` leaves out that part of the drawing, as the reply pill does with
    // its fill.
    RoundBox(QColor fill, QColor edge, double radius, QWidget *parent,
             std::function<void()> onTap = {})
        : QWidget(parent), m_fill(std::move(fill)), m_edge(std::move(edge)), m_radius(radius),
          m_onTap(std::move(onTap))
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_edge.isValid() ? QPen(m_edge, 1) : Qt::NoPen);
        painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : Qt::NoBrush);
        // The half-pixel inset puts the 1 px edge on pixel centres and keeps it inside the widget;
        // drawn on the bare rectangle, half of the line would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must come from the left button and lie within the box, so pressing and then
        // dragging off cancels the tap.
        if (m_onTap && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint())) {
            // The tap may rebuild the screen and take this box with it. Calling a local copy keeps
            // the function and what it captured alive until it returns, even if the member is
            // destroyed meanwhile.
            const std::function<void()> tap = m_onTap;
            tap();
        }
    }

private:
    QColor m_fill;
    QColor m_edge;
    double m_radius;
    std::function<void()> m_onTap;
};

QPushButton *flatButton(const QString &label, const QString &key, QWidget *parent)
{
    // `key` becomes the object name, by which the button can be found; it is not shown to the
    // user.
    auto *out = new QPushButton(label, parent);
    out->setObjectName(key);
    out->setFlat(true);
    out->setCursor(Qt::PointingHandCursor);
    return out;
}

/// The failure of an AI request as the panel shows it.
QString aiFailureText(std::exception_ptr failure)
{
    // An exception pointer can only be examined by throwing it again. Anything but an `ApiError`,
    // and an `ApiError` that matches neither case below, falls through to the general `errText`.
    // `failure` must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        const L l = L::app();
        // The timeout code is tested before the status, so a timeout gets its own sentence
        // whatever status came with it.
        if (error.code() == u"ai_timeout")
            return l.t(QStringLiteral("ai_timeout"));
        // The service answered, but refused: its own words, else the generic sentence.
        if (error.status() >= 200 && error.status() <= 299) {
            const QString said = kjson::str(error.data(), "error");
            return said.isEmpty() ? l.t(QStringLiteral("app_err_generic")) : said;
        }
    } catch (...) {
    }
    return errText(failure);
}

/// Creates a share link for the dialog `content` and shows it there.
QCoro::Task<void> createShareLink(QPointer<QWidget> content, std::shared_ptr<ShareState> state,
                                  QString folder, qint64 uid, QString password,
                                  std::function<void()> refresh)
{
    // The flag is set before the first refresh so the dialog shows the "generating" label and a
    // disabled button before the request starts. The arguments are taken by value because the
    // coroutine goes on after the click handler that started it has returned.
    state->busy = true;
    refresh();
    MailApi api;
    QCoro::Task<kjson::Object> creating = api.share(folder, password, state->ttlHours, uid);
    // `kAttempt` hands a failure back as a value, so `busy` is cleared in one place for both
    // outcomes; left set, it would keep the create button disabled.
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(creating));
    state->busy = false;
    if (!outcome) {
        // The dialog may have been closed during the request. The toast needs the widget, so
        // nothing is shown then. `url` and `info` are not touched on failure, and a link created
        // earlier in the same dialog stays visible.
        if (!content)
            co_return;
        refresh();
        toast(content, L::app().t(QStringLiteral("fail_prefix")) + errText(outcome.failure()),
              true);
        co_return;
    }
    const kjson::Object &answer = *outcome;
    const L l = L::app();
    state->url = kjson::str(answer, "url");
    QString info;
    // The line is built from up to three parts: the password note if the service reports one, the
    // "expires" words, and the date in local time. A date that does not parse is left out and the
    // link is still shown.
    if (kjson::isTrue(kjson::at(answer, "hasPassword")))
        info = l.t(QStringLiteral("sh_with_pw"));
    info += l.t(QStringLiteral("sh_expires_at"));
    const QDateTime expires =
        QDateTime::fromString(kjson::str(answer, "expiresAt"), Qt::ISODateWithMs);
    if (expires.isValid())
        info += longDate(expires.toLocalTime());
    state->info = info;
    if (content)
        refresh();
}

} // namespace reader_actions_view

using reader_actions_view::flatButton;

bool ReaderScreen::readOnly() const
{
    // Before the user is known this answers false, so the views treat the account as writable
    // until `me` has arrived.
    const std::optional<Me> &me = AppState::instance().me();
    return me && me->isReadOnly();
}

bool ReaderScreen::isStarred() const
{
    // The order matters: the star the user has just set comes first, then the loaded message, then
    // the list row. The loaded message still carries the flag it was fetched with, so asking it
    // first would undo the change on screen.
    if (m_starred)
        return *m_starred;
    if (m_msg)
        return m_msg->flagged;
    return m_row.flagged;
}

QString ReaderScreen::messageFolder() const
{
    // The message's own folder wins because a conversation can hold mail from several folders: a
    // sent answer opened in an INBOX reader must be addressed in its own folder. The uid is used
    // together with this folder.
    return m_msg && !m_msg->folder.isEmpty() ? m_msg->folder : m_input.folder;
}

QStringList ReaderScreen::selectableKeys() const
{
    QStringList out;
    // Rows without a positive uid are passed over, the same test `toggleSelection` and
    // `enterSelection` apply. The size of this list is what the selection bar compares with to
    // decide that everything is selected.
    for (const MailRow &row : m_conv) {
        if (row.uid > 0)
            out.append(rowKey(row));
    }
    return out;
}

QStringList ReaderScreen::convFolderKeys() const
{
    QStringList out;
    for (const MailRow &row : m_conv) {
        // Mail of the conversation that lies in other folders is left out here; `batchKeys` asks
        // the service to widen the list when `expand` is set.
        if (row.uid > 0 && folderOf(row) == m_input.folder)
            out.append(rowKey(row));
    }
    // Before the conversation has arrived, or when no row of it lies in this folder, the shown
    // message stands in. For uid 57 in INBOX the key is "INBOX::57". With no message either, the
    // list is empty and `batchKeys` returns at once.
    if (out.isEmpty() && m_msg)
        out.append(messageFolder() + QStringLiteral("::") + QString::number(m_msg->uid));
    return out;
}

// Selection mode.

void ReaderScreen::enterSelection(const std::optional<MailRow> &row)
{
    // The time is taken on entry so that `selectionAction` can tell a deliberate chip tap from the
    // end of the press that turned the mode on.
    m_selSince = KTimers::now();
    m_selecting = true;
    // The row is added once at most; a row that cannot be selected still opens the mode, with
    // nothing picked. Keys already selected are kept.
    if (row && row->uid > 0 && !m_sel.contains(rowKey(*row)))
        m_sel.append(rowKey(*row));
    rebuild();
}

void ReaderScreen::toggleSelection(const MailRow &row)
{
    if (row.uid <= 0)
        return;
    const QString key = rowKey(row);
    // `removeOne` reports whether it found the key, so one call both tests and removes; when it
    // did not, the key is added. Keys stay in the order they were picked.
    if (!m_sel.removeOne(key))
        m_sel.append(key);
    rebuild();
}

void ReaderScreen::selectAll(bool all)
{
    if (all) {
        // Missing keys are appended and present ones left alone, so the list holds no duplicates
        // and the count compared in `selectionBar` stays right.
        for (const QString &key : selectableKeys()) {
            if (!m_sel.contains(key))
                m_sel.append(key);
        }
    } else {
        m_sel.clear();
    }
    rebuild();
}

void ReaderScreen::exitSelection()
{
    // Leaving the mode also drops the picks; otherwise the next `enterSelection` would start with
    // the old ones, as it does not clear the list.
    m_selecting = false;
    m_sel.clear();
    rebuild();
}

void ReaderScreen::selectionAction(const QString &op, const std::optional<QString> &dest)
{
    // A chip under the finger that has just held a card does nothing.
    if (m_sel.isEmpty() || KTimers::now() - m_selSince < kSelectionGuardMs)
        return;
    kDetach(selectionTask(op, dest), QStringLiteral("acting on selected mail"));
}

QCoro::Task<void> ReaderScreen::selectionTask(QString op, std::optional<QString> dest)
{
    QPointer<ReaderScreen> self(this);
    // The selection is copied before any wait, so changes to it while the spam question is open do
    // not alter what is acted on.
    QStringList keys = m_sel;
    // These three operations make sense for received mail, so picks from the Sent and Drafts
    // folders are set aside. With "INBOX::12" and "INBOX.Sent::13" picked, archiving acts on 12
    // alone.
    if (op == u"move" || op == u"archive" || op == u"spam") {
        QStringList received;
        for (const QString &key : std::as_const(keys)) {
            if (!key.startsWith(u"INBOX.Sent::") && !key.startsWith(u"INBOX.Drafts::"))
                received.append(key);
        }
        // If every pick is a sent message or a draft, nothing would remain, and the full selection
        // is used instead, so the chip still does what was asked.
        if (!received.isEmpty())
            keys = received;
    }
    // The question comes after the filter above, so the number in it is the number of messages
    // that will be acted on. A single message is marked without asking.
    if (op == u"spam" && keys.size() > 1) {
        QCoro::Task<bool> asking = MailBatch::confirmSpam(this, keys.size());
        const bool yes = co_await std::move(asking);
        if (!yes || !self)
            co_return;
    }
    // `expand` is false here: the user picked individual messages, and widening them to their
    // conversations would act on mail that was not chosen.
    QCoro::Task<void> acting = batchKeys(op, keys, dest, false);
    co_await std::move(acting);
}

void ReaderScreen::conversationAction(const QString &op, const std::optional<QString> &dest)
{
    // `expand` is true, in contrast to selection mode: the bar acts on the conversation as a
    // whole, including members the reader has not listed. The keys are gathered now, before
    // anything can change the conversation.
    kDetach(batchKeys(op, convFolderKeys(), dest, true), QStringLiteral("acting on mail"));
}

QCoro::Task<void> ReaderScreen::batchKeys(QString op, QStringList keys, std::optional<QString> dest,
                                          bool expand)
{
    QPointer<ReaderScreen> self(this);
    MailApi api;
    // The keys become batch items with a folder each; the steps below sort and filter by that
    // folder.
    QList<BatchItem> items = BatchItem::fromKeys(keys);
    if (items.isEmpty())
        co_return;
    // The "preview" call returns the items widened to their conversations. An empty or failed
    // answer keeps the original items, so the action still reaches at least the rows the reader
    // knows.
    if (expand) {
        try {
            QCoro::Task<BatchResult> widening =
                api.batch(items, QStringLiteral("preview"), std::nullopt, true, true);
            const BatchResult preview = co_await std::move(widening);
            if (!preview.items.isEmpty())
                items = preview.items;
        } catch (...) {
            // Without the widening the items stay as they are.
        }
        if (!self)
            co_return;
    }
    QList<BatchItem> trashItems;
    // Trashing splits the items by where they lie now. With INBOX::5 and INBOX.Trash::9, message 5
    // is moved to the trash, while 9 is already there and can only be deleted for good, which
    // needs a confirmation first.
    if (op == u"trash") {
        QList<BatchItem> others;
        for (const BatchItem &item : std::as_const(items))
            (MailBatch::isTrash(item.folder) ? trashItems : others).append(item);
        items = others;
    }
    // Items already in the target folder are dropped. If that leaves nothing, the method returns
    // below without a request or a notice.
    if (op == u"move" && dest) {
        QList<BatchItem> moving;
        for (const BatchItem &item : std::as_const(items)) {
            if (item.folder != *dest)
                moving.append(item);
        }
        items = moving;
    }
    if (items.isEmpty() && trashItems.isEmpty())
        co_return;
    // `gone` gathers what the service reports as having left, across both requests. It is declared
    // outside the try block because the handler needs it when the second request fails after the
    // first has succeeded.
    QSet<QString> gone;
    QString doneOp = op;
    try {
        // The permanent part goes first, so the question is asked before anything is changed.
        // Declining it skips the deletion but still trashes the other items; with no others the
        // method ends with nothing done.
        if (!trashItems.isEmpty()) {
            QCoro::Task<bool> asking =
                MailBatch::confirmDeleteForever(this, BatchItem::total(trashItems));
            const bool yes = co_await std::move(asking);
            // The reader can be closed during any wait. `self` is tested after each one, before
            // `this` is used again.
            if (!self)
                co_return;
            if (yes) {
                QCoro::Task<BatchResult> deleting = api.batch(trashItems, QStringLiteral("delete"));
                const BatchResult result = co_await std::move(deleting);
                for (const QString &key : result.goneKeys(QStringLiteral("delete")))
                    gone.insert(key);
                if (!self)
                    co_return;
                MailBatch::showDone(this, api, QStringLiteral("delete"), result);
                // When the whole batch was a deletion, `afterBatch` is told "delete" and not
                // "trash". In a mixed batch the operation stays "trash"; the gone keys of both
                // requests are handled together.
                if (items.isEmpty())
                    doneOp = QStringLiteral("delete");
            } else if (items.isEmpty()) {
                co_return;
            }
        }
        if (!items.isEmpty()) {
            QCoro::Task<BatchResult> acting = api.batch(items, op, dest);
            const BatchResult result = co_await std::move(acting);
            // The keys come from the answer and not from the request, so messages the service did
            // not act on stay in the conversation.
            for (const QString &key : result.goneKeys(op))
                gone.insert(key);
            if (!self)
                co_return;
            // The callback lets the notice bring the conversation up to date later. It holds a
            // guarded pointer because it may run when the reader is already closed. The permanent
            // deletion above passes no such callback.
            MailBatch::showDone(this, api, op, result, [self] {
                if (self)
                    kDetach(self->reloadConversation(), QStringLiteral("reloading a conversation"));
            });
        }
        afterBatch(doneOp, gone);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        toast(this, L::app().t(QStringLiteral("fail_prefix")) + errText(failure), true);
        // What was deleted for good has left the conversation all the same.
        if (!gone.isEmpty())
            afterBatch(trashItems.isEmpty() ? op : QStringLiteral("delete"), gone);
    }
}

void ReaderScreen::afterBatch(const QString &op, const QSet<QString> &gone)
{
    AppState::instance().bump();
    // A flag operation moves nothing, so the conversation keeps its rows and leaving selection
    // mode, which also rebuilds, is enough.
    if (MailBatch::isFlag(op)) {
        exitSelection();
        return;
    }
    // This has to be worked out before the state below is changed, as it compares against the key
    // that is open now.
    const bool openGone = m_openKey && gone.contains(*m_openKey);
    QList<MailRow> kept;
    for (const MailRow &row : std::as_const(m_conv)) {
        if (!gone.contains(rowKey(row)))
            kept.append(row);
    }
    m_conv = kept;
    // Kept messages of removed rows are dropped too, so a later opening under the same key does
    // not show a stale copy.
    for (const QString &key : gone)
        m_msgs.remove(key);
    m_selecting = false;
    m_sel.clear();
    // The open key, the message and the star belong together. Leaving the star behind would apply
    // it to the next message, since `isStarred` asks it first.
    if (openGone) {
        m_openKey.reset();
        m_msg.reset();
        m_starred.reset();
    }
    // Rows from other folders, such as sent answers, do not keep the reader open. If INBOX::5 was
    // archived and only INBOX.Sent::6 remains, an INBOX reader closes and reports a change.
    const bool left = std::any_of(m_conv.cbegin(), m_conv.cend(), [this](const MailRow &row) {
        return folderOf(row) == m_input.folder;
    });
    if (!left) {
        exit(true);
        return;
    }
    // `m_conv` cannot be empty here, since at least one row of the reader's folder was just found.
    // Another card is opened only when the open one has gone; otherwise the user's place is kept.
    if (openGone)
        openCard(m_conv.first());
    else
        rebuild();
}

QCoro::Task<void> ReaderScreen::reloadConversation()
{
    QPointer<ReaderScreen> self(this);
    const QString subject = m_row.subject;
    // A blank subject names no conversation to ask for, so the rows stay as they are.
    if (subject.trimmed().isEmpty())
        co_return;
    try {
        MailApi api;
        QCoro::Task<QList<MailRow>> threading = api.thread(m_input.folder, subject);
        const QList<MailRow> answer = co_await std::move(threading);
        // An empty answer is ignored as well: replacing the rows with nothing would leave a reader
        // without cards.
        if (!self || answer.isEmpty())
            co_return;
        // The answer is turned round, since the cards run the other way from the service's order:
        // an answer of C, B, A is shown as A, B, C. `aiRefs` walks the rows backwards to restore
        // that order.
        m_conv = QList<MailRow>(answer.rbegin(), answer.rend());
        rebuild();
    } catch (...) {
        // The conversation stays as it was.
    }
}

// One message.

QCoro::Task<void> ReaderScreen::act(QString op)
{
    QPointer<ReaderScreen> self(this);
    if (!m_msg)
        co_return;
    // Folder and uid are read before the wait, so the request concerns the message shown at the
    // moment of the tap.
    const QString folder = messageFolder();
    const qint64 uid = m_msg->uid;
    MailApi api;
    QCoro::Task<kjson::Object> acting = api.action(folder, op, uid);
    const KOutcome<kjson::Object> acted = co_await kAttempt(std::move(acting));
    // The failure is shown here and then thrown on, so callers can stop without a message of their
    // own; a toast in their handlers would report the same failure twice.
    if (!acted && self)
        toast(this, L::app().t(QStringLiteral("fail_prefix")) + errText(acted.failure()), true);
    acted.rethrow();
}

void ReaderScreen::star()
{
    kDetach(starTask(), QStringLiteral("starring mail"));
}

QCoro::Task<void> ReaderScreen::starTask()
{
    QPointer<ReaderScreen> self(this);
    if (!m_msg)
        co_return;
    // The new state is fixed before the request. What is stored afterwards is then the value that
    // was sent, not a second toggle of whatever is current by then.
    const bool starred = !isStarred();
    try {
        QCoro::Task<void> acting = act(starred ? QStringLiteral("star") : QStringLiteral("unstar"));
        co_await std::move(acting);
    } catch (...) {
        co_return; // shown by the action
    }
    if (!self)
        co_return;
    AppState::instance().bump();
    // The star is set only after the service has accepted it, so a failed request leaves the icon
    // as it was and nothing has to be taken back.
    m_starred = starred;
    rebuild();
}

void ReaderScreen::markUnread()
{
    kDetach(unreadTask(), QStringLiteral("marking mail unread"));
}

QCoro::Task<void> ReaderScreen::unreadTask()
{
    QPointer<ReaderScreen> self(this);
    try {
        QCoro::Task<void> acting = act(QStringLiteral("unread"));
        co_await std::move(acting);
    } catch (...) {
        co_return;
    }
    if (!self)
        co_return;
    AppState::instance().bump();
    toast(this, L::app().t(QStringLiteral("toast_marked_unread")));
}

// Menus.

QCoro::Task<std::optional<QString>> ReaderScreen::menuAt(QWidget *anchor,
                                                         QList<ReaderMenuItem> items)
{
    QPointer<ReaderScreen> self(this);
    // Without a visible anchor there is nowhere to place the menu, and the answer is the same
    // empty one a dismissal gives. Callers that must tell the two apart, as `printTask` does, look
    // at the anchor themselves. A null anchor is accepted.
    if (!anchor || !anchor->isVisible() || anchor->width() <= 0 || !isVisible())
        co_return std::nullopt;
    // One menu is open at a time. Closing the earlier one also ends the wait of the coroutine that
    // opened it, with no choice.
    if (m_menu)
        m_menu->close();
    const Tokens tokens = currentTokens();
    auto *menu = new QMenu(this);
    // The menu deletes itself once closed, and the guarded `m_menu` becomes null with it.
    menu->setObjectName(QStringLiteral("velmail-reader-menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item{padding:12px 24px 12px 12px;}"));
    for (const ReaderMenuItem &item : std::as_const(items)) {
        if (item.divider) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(icon(item.icon, tokens.muted), item.text);
        // The value travels in the action's data and is what the caller gets back; the text is
        // translated and must not be compared with.
        action->setData(item.value);
        action->setObjectName(QStringLiteral("velmail-menu-") + item.value);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    m_menu = menu;
    // The menu reports its choice through the screen; a dismissal reports nothing one turn
    // later (a choice's trigger arrives right after the menu hid).
    const KCompletion<std::optional<QString>> done;
    // The choice is completed before the menu is closed, so the empty answer that hiding produces
    // comes too late to replace it.
    connect(menu, &QMenu::triggered, menu, [done, menu](QAction *action) {
        done.complete(action->data().toString());
        menu->close();
    });
    // Connected without a context: the menu going (with the screen, say) must still end the
    // wait. A second completion is ignored.
    connect(menu, &QObject::destroyed, [done] { done.complete(std::nullopt); });
    // The timer is bound to the menu: if the menu is deleted before the turn comes, this callback
    // is dropped and the handler for its destruction ends the wait instead.
    connect(menu, &QMenu::aboutToHide, menu,
            [done, menu] { QTimer::singleShot(0, menu, [done] { done.complete(std::nullopt); }); });
    // The menu opens with its top left corner at the anchor's bottom left one, given in global
    // coordinates as `popup` expects.
    menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    std::optional<QString> chosen = co_await done;
    if (!self)
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<QList<MailFolder>> ReaderScreen::moveFolders()
{
    QPointer<ReaderScreen> self(this);
    // A list that was once read is reused for the life of the reader, an empty one included;
    // folders created later do not appear in it.
    if (m_folders) {
        const QList<MailFolder> known = *m_folders;
        co_return known;
    }
    // A second caller does not send a second request: it waits for the first one's signal and
    // takes the shared list, or an empty one if that request failed.
    if (m_foldersAsking) {
        co_await qCoro(this, &ReaderScreen::foldersArrived);
        const QList<MailFolder> joined = self && m_folders ? *m_folders : QList<MailFolder>();
        co_return joined;
    }
    m_foldersAsking = true;
    QList<MailFolder> folders;
    try {
        MailApi api;
        QCoro::Task<FoldersResult> reading = api.folders();
        const FoldersResult answer = co_await std::move(reading);
        folders = answer.folders;
        // The member is set on success only. After a failure it stays unset, this call returns an
        // empty list, and the menu still opens with its fixed entries.
        if (self)
            m_folders = folders;
    } catch (...) {
        // The next opening asks again.
    }
    if (!self)
        co_return QList<MailFolder>();
    // The flag falls before the signal goes out, so whoever is woken by it finds the request
    // finished and can start a new one if the list is still missing.
    m_foldersAsking = false;
    Q_EMIT foldersArrived();
    co_return folders;
}

QCoro::Task<void> ReaderScreen::moveMenu(bool selectionBar)
{
    QPointer<ReaderScreen> self(this);
    QCoro::Task<QList<MailFolder>> reading = moveFolders();
    const QList<MailFolder> folders = co_await std::move(reading);
    if (!self)
        co_return;
    const L l = L::app();
    QList<ReaderMenuItem> items;
    // INBOX is put first for picked messages, which may come from other folders. If some of them
    // already lie there, `batchKeys` drops those from the move.
    if (selectionBar)
        items.append({QStringLiteral("INBOX"), QStringLiteral("inbox"),
                      l.t(QStringLiteral("folder_inbox"))});
    for (const MailFolder &folder : folders) {
        // Archive folders are not listed one by one; the single archive entry at the end stands
        // for them.
        if (MailBatch::isArchive(folder.path))
            continue;
        // The bar's own menu does not filter out the current folder. Choosing it there is harmless
        // to the rows already in it, because `batchKeys` skips items whose folder is the target.
        if (selectionBar && folder.path == m_input.folder)
            continue;
        items.append({folder.path, QStringLiteral("tag"), folder.name});
    }
    items.append({QStringLiteral("__archive"), QStringLiteral("archive"),
                  l.t(QStringLiteral("app_folder_archive"))});
    // The anchor is read after the folders have arrived, because the bar may have been rebuilt
    // during the wait. If the anchor has gone, `menuAt` answers with no choice and nothing is
    // moved.
    QCoro::Task<std::optional<QString>> asking =
        menuAt(selectionBar ? m_selMoveAnchor.data() : m_moveAnchor.data(), items);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    if (selectionBar)
        selectionAction(QStringLiteral("move"), *chosen);
    else
        conversationAction(QStringLiteral("move"), *chosen);
}

QCoro::Task<void> ReaderScreen::moreMenu()
{
    QPointer<ReaderScreen> self(this);
    const L l = L::app();
    QList<ReaderMenuItem> items;
    // Selecting needs an account that may change mail and more than one message to choose from.
    if (!readOnly() && m_conv.size() > 1)
        items.append({QStringLiteral("select"), QStringLiteral("check"),
                      l.t(QStringLiteral("conv_select"))});
    items.append(
        {QStringLiteral("share"), QStringLiteral("external"), l.t(QStringLiteral("act_share"))});
    items.append(
        {QStringLiteral("print"), QStringLiteral("printer"), l.t(QStringLiteral("act_print"))});
    items.append({QStringLiteral("browser"), QStringLiteral("external"),
                  l.t(QStringLiteral("app_open_in_browser"))});
    QCoro::Task<std::optional<QString>> asking = menuAt(m_moreAnchor, items);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    if (*chosen == u"select")
        enterSelection();
    else if (*chosen == u"share")
        shareLink();
    else if (*chosen == u"print")
        printShare();
    else if (*chosen == u"browser")
        openInBrowser();
}

QCoro::Task<void> ReaderScreen::replyMenu()
{
    QPointer<ReaderScreen> self(this);
    const L l = L::app();
    QList<ReaderMenuItem> items;
    // A read-only account is offered forwarding alone, as in the reply box.
    if (!readOnly())
        items.append({QStringLiteral("replyall"), QStringLiteral("replyAll"),
                      l.t(QStringLiteral("act_replyall"))});
    items.append(
        {QStringLiteral("forward"), QStringLiteral("forward"), l.t(QStringLiteral("act_forward"))});
    QCoro::Task<std::optional<QString>> asking = menuAt(m_replyAnchor, items);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    // The menu has two values, so whatever is not "replyall" is a forward. A third entry would
    // need its own test here.
    compose(*chosen == u"replyall" ? ComposeMode::ReplyAll : ComposeMode::Forward);
}

// The composer, the share link, the printable copy and the web client.

void ReaderScreen::compose(ComposeMode mode, const std::optional<QString> &aiDraft)
{
    kDetach(composeTask(mode, aiDraft), QStringLiteral("writing mail"));
}

QCoro::Task<void> ReaderScreen::composeTask(ComposeMode mode, std::optional<QString> aiDraft)
{
    QPointer<ReaderScreen> self(this);
    // Buttons can be tapped while no message is loaded; the check here makes each way into the
    // composer do nothing then.
    if (!m_msg)
        co_return;
    const std::optional<Me> &me = AppState::instance().me();
    // The composer's values as `composeValues` writes them (no body without a drafted one).
    const kjson::Object values = composeValues(*m_msg, mode, me ? me->email : QString(), aiDraft);
    // The navigator is looked up before the page is made, so no page is created that nobody would
    // take.
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    // The composer is reached by its registered screen name and a set of values, which keeps the
    // reader independent of the composer's class.
    QWidget *page = KScreenRegistry::make(QString::fromLatin1(ComposeInput::kScreen), values);
    try {
        QCoro::Task<QVariant> writing = navigator->push(page);
        // This wait lasts as long as the composer is open. Its result is true when mail was handed
        // over, and only then is the app state bumped; plain leaving gives false.
        const QVariant handedOver = co_await std::move(writing);
        if (handedOver.toBool())
            AppState::instance().bump();
    } catch (...) {
        // The composer shows its own failures.
    }
}

void ReaderScreen::shareLink()
{
    kDetach(shareTask(), QStringLiteral("sharing mail"));
}

QCoro::Task<void> ReaderScreen::shareTask()
{
    QPointer<ReaderScreen> self(this);
    // Both the overlay host and the message are needed, and both are checked before any widget is
    // built.
    KOverlayHost *host = KOverlayHost::of(this);
    if (!m_msg || !host)
        co_return;
    const Tokens tokens = currentTokens();
    const L l = L::app();
    // Folder, uid and subject are copied now. The reader may show another message while the dialog
    // is open, and the link must still be for the one it was opened on.
    const QString folder = messageFolder();
    const qint64 uid = m_msg->uid;
    const QString subject = m_msg->subject;
    // The state is shared by the button handlers and the running request. Shared ownership lets a
    // request finish and write its result even after the dialog has been closed.
    auto state = std::make_shared<reader_actions_view::ShareState>();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-share"));
    content->setMinimumWidth(340);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(10);
    column->addWidget(reader_actions_view::text(l.t(QStringLiteral("sh_title")),
                                                mail_type::kPanelTitlePx, QFont::DemiBold,
                                                tokens.ink, content));
    auto *hint = reader_actions_view::text(l.t(QStringLiteral("sh_hint")), mail_type::kShareHintPx,
                                           QFont::Normal, tokens.muted, content);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addWidget(reader_actions_view::text(l.t(QStringLiteral("sh_expires")),
                                                mail_type::kFieldLabelPx, QFont::Medium,
                                                tokens.muted, content));
    auto *ttl = new QComboBox(content);
    ttl->setObjectName(QStringLiteral("velmail-share-ttl"));
    // The hours are stored as item data, so the handler reads the number and does not depend on
    // the order or the text: 24, 7 x 24 = 168, 30 x 24 = 720 and 365 x 24 = 8760.
    for (const auto &[key, hours] : {std::pair{"sh_ttl24", 24}, std::pair{"sh_ttl7", 168},
                                     std::pair{"sh_ttl30", 720}, std::pair{"sh_ttl365", 8760}})
        ttl->addItem(l.t(QString::fromLatin1(key)), hours);
    // Index 1 is the entry of 168 hours, the default of `ShareState`. Changing one without the
    // other would show one lifetime and request another.
    ttl->setCurrentIndex(1);
    column->addWidget(ttl);
    column->addWidget(reader_actions_view::text(l.t(QStringLiteral("sh_pw")),
                                                mail_type::kFieldLabelPx, QFont::Medium,
                                                tokens.muted, content));
    auto *password = new QLineEdit(content);
    password->setObjectName(QStringLiteral("velmail-share-pw"));
    password->setPlaceholderText(l.t(QStringLiteral("sh_pw_ph")));
    column->addWidget(password);
    auto *link = reader_actions_view::text({}, mail_type::kShareLinkPx, QFont::Medium,
                                           tokens.accent, content);
    link->setObjectName(QStringLiteral("velmail-share-url"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    link->setWordWrap(true);
    column->addWidget(link);
    auto *info = reader_actions_view::text({}, mail_type::kShareInfoPx, QFont::Normal, tokens.muted,
                                           content);
    info->setObjectName(QStringLiteral("velmail-share-info"));
    info->setWordWrap(true);
    column->addWidget(info);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close =
        flatButton(l.t(QStringLiteral("close")), QStringLiteral("velmail-share-close"), content);
    auto *copy =
        flatButton(l.t(QStringLiteral("ai_copy")), QStringLiteral("velmail-share-copy"), content);
    auto *share = flatButton(l.t(QStringLiteral("act_share")),
                             QStringLiteral("velmail-share-share"), content);
    auto *create =
        flatButton(l.t(QStringLiteral("sh_gen")), QStringLiteral("velmail-share-create"), content);
    for (QPushButton *each : {close, copy, share, create})
        buttons->addWidget(each);
    column->addLayout(buttons);

    QPointer<QWidget> guard(content);
    // The one place that turns the state into widgets. The labels and buttons are captured as
    // plain pointers, which is sound because they are children of `content` and the guard is
    // tested before they are touched.
    const std::function<void()> refresh = [guard, state, link, info, copy, share, create] {
        if (!guard)
            return;
        const L texts = L::app();
        const bool has = !state->url.isEmpty();
        link->setText(state->url);
        link->setVisible(has);
        info->setText(state->info);
        info->setVisible(has && !state->info.isEmpty());
        copy->setVisible(has);
        share->setVisible(has);
        create->setEnabled(!state->busy);
        // Busy is tested first, so a second creation shows "generating" although a link already
        // exists; after it the label is "regenerate" with a link and "generate" without.
        create->setText(texts.t(state->busy ? QStringLiteral("sh_generating")
                                : has       ? QStringLiteral("sh_regen")
                                            : QStringLiteral("sh_gen")));
    };
    // Run once before the dialog appears, so the link, its details and the two clipboard buttons
    // start hidden.
    refresh();
    connect(ttl, &QComboBox::currentIndexChanged, content, [state, ttl](int index) {
        // A combo box reports index -1 when nothing is selected; the default lifetime is used
        // then, not the 0 that missing data would convert to.
        state->ttlHours = index < 0 ? 168 : ttl->itemData(index).toInt();
    });
    connect(close, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    connect(copy, &QPushButton::clicked, content, [content, state] {
        QGuiApplication::clipboard()->setText(state->url);
        toast(content, L::app().t(QStringLiteral("sh_copied")));
    });
    // The desktop has no share sheet: the subject and the link go to the clipboard.
    connect(share, &QPushButton::clicked, content, [content, state, subject] {
        QGuiApplication::clipboard()->setText(subject + QLatin1Char('\n') + state->url);
        toast(content, L::app().t(QStringLiteral("sh_copied")));
    });
    // The password is read and trimmed at the click, so later typing does not affect a request
    // under way. The field may be captured as a plain pointer because `content`, its ancestor, is
    // the context of the connection.
    connect(create, &QPushButton::clicked, content, [guard, state, folder, uid, password, refresh] {
        if (state->busy)
            return;
        kDetach(reader_actions_view::createShareLink(guard, state, folder, uid,
                                                     password->text().trimmed(), refresh),
                QStringLiteral("creating a share link"));
    });
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content);
    // The reader's own coroutine ends with the dialog and ignores the result: the link was already
    // shown and copied inside it.
    co_await std::move(shown);
}

void ReaderScreen::printShare()
{
    kDetach(printTask(), QStringLiteral("printing mail"));
}

QCoro::Task<void> ReaderScreen::printTask()
{
    QPointer<ReaderScreen> self(this);
    if (!m_msg)
        co_return;
    const MailMessage message = *m_msg;
    const L l = L::app();
    try {
        // The copy follows the consent given for the open card's body. With no card open or no
        // body view, the flag is false.
        const MailBodyView *view = m_openKey ? bodyOf(*m_openKey) : nullptr;
        const QByteArray bytes = printableHtml(message, view && view->allowed()).toUtf8();
        const QString dir = attachmentDirectory();
        if (dir.isEmpty())
            throw std::runtime_error("no private folder for the printable copy");
        const QString name = printFileName(message.subject);
        const QString path = dir + QLatin1Char('/') + name;
        // A new file of its own, never one that something else put there.
        QFile::remove(path);
        // `NewOnly` makes opening fail if a file of that name exists, so a removal that did not
        // work ends in an error and not in writing to the old file.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw std::runtime_error("the printable copy could not be created");
        // The permissions are narrowed to the owner while the file is still empty, before any of
        // the message is written to it.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A short write counts as a failure, and the flush brings out errors that buffering would
        // hide until later; either way the user gets the error toast instead of a truncated copy.
        if (file.write(bytes) != bytes.size() || !file.flush())
            throw std::runtime_error("the printable copy could not be written");
        // Closed before the menu opens, so another program that is handed the path finds a
        // complete file.
        file.close();
        if (!self)
            co_return;
        QCoro::Task<std::optional<QString>> asking =
            menuAt(m_moreAnchor, {{QStringLiteral("save"), QStringLiteral("download"),
                                   l.t(QStringLiteral("kit_save_copy"))},
                                  {QStringLiteral("open"), QStringLiteral("external"),
                                   l.t(QStringLiteral("kit_open_with"))}});
        // Without a place for the menu the copy goes straight to the save dialog.
        const bool menuCanOpen = m_moreAnchor && m_moreAnchor->isVisible();
        const std::optional<QString> chosen = co_await std::move(asking);
        if (!self)
            co_return;
        // An empty choice can mean a dismissed menu or one that could not open. `menuCanOpen`
        // separates them: a dismissal does nothing, while a missing anchor leads to the save
        // dialog.
        if (!menuCanOpen || chosen == u"save") {
            // Saving writes the bytes still in memory under the name the user picks; opening below
            // hands over the file just written.
            QCoro::Task<KSaveOutcome> saving =
                kSaveBytesAs(this, QStringLiteral("velmail-print-save"), name, bytes);
            const KSaveOutcome saved = co_await std::move(saving);
            // Only a failure is reported. Other outcomes, such as leaving the save dialog, pass
            // without a notice.
            if (saved == KSaveOutcome::Failed && self)
                toast(this, l.t(QStringLiteral("kit_save_failed")), true);
        } else if (chosen == u"open") {
            QCoro::Task<void> handing =
                handOverAttachment(self.data(), path, name, QStringLiteral("text/html"));
            co_await std::move(handing);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (self)
            toast(this, l.t(QStringLiteral("fail_prefix")) + errText(failure), true);
    }
}

void ReaderScreen::openInBrowser()
{
    if (!m_msg)
        return;
    const QUrl address = webAddressOf(mailWebUrl(), messageFolder(), m_msg->uid);
    // The tests run left to right, so the desktop is asked to open the address only if it is valid
    // and uses https. A refusal by the desktop gives the same message as a bad address.
    if (!address.isValid() || address.scheme() != u"https" || !QDesktopServices::openUrl(address)) {
        const L l = L::app();
        toast(this, l.t(QStringLiteral("fail_prefix")) + l.t(QStringLiteral("app_err_generic")),
              true);
    }
}

// The AI.

kjson::Array ReaderScreen::aiRefs() const
{
    QList<std::pair<QString, qint64>> refs;
    // Walking the rows backwards gives the service's order again, as the cards are kept reversed.
    // A row without a folder takes the reader's folder.
    for (auto it = m_conv.crbegin(); it != m_conv.crend(); ++it)
        refs.append({it->folder.isEmpty() ? m_input.folder : it->folder, it->uid});
    if (m_msg) {
        const std::pair<QString, qint64> own{m_msg->folder, m_msg->uid};
        // The shown message is added at the end if the conversation does not contain it, for
        // instance when the conversation has not loaded yet. At the end it also survives the cut
        // below.
        if (!refs.contains(own))
            refs.append(own);
    }
    // The cut drops from the front: of 15 references the first 3 go and the last 12 remain.
    if (refs.size() > 12)
        refs = refs.mid(refs.size() - 12);
    kjson::Array out;
    for (const auto &[folder, uid] : refs)
        out.push_back(kjson::Object{{"folder", kjson::jstr(folder)}, {"uid", uid}});
    return out;
}

void ReaderScreen::runAi(const QString &action, bool automatic,
                         const std::optional<QString> &instruction,
                         const std::optional<QString> &target)
{
    kDetach(aiTask(action, automatic, instruction, target), QStringLiteral("asking the AI"));
}

QCoro::Task<void> ReaderScreen::aiTask(QString action, bool automatic,
                                       std::optional<QString> instruction,
                                       std::optional<QString> target)
{
    QPointer<ReaderScreen> self(this);
    if (!m_msg)
        co_return;
    const L l = L::app();
    // Each request takes the next number and compares it when the answer arrives. If a summary is
    // request 4 and a translation then starts as 5, the summary's answer finds 4 != 5 and leaves
    // the panel alone.
    const int request = ++m_aiRequest;
    m_aiOpen = true;
    m_aiBusy = true;
    m_aiAuto = automatic;
    // The results of the previous request are cleared before the rebuild, so the panel does not
    // show an old answer or offer an old draft while it waits.
    m_aiReplyReady = false;
    m_aiText.clear();
    m_aiError.clear();
    m_aiEngine.clear();
    m_aiBusyText = l.t(action == u"summarize"   ? QStringLiteral("ai_busy_summary")
                       : action == u"translate" ? QStringLiteral("ai_busy_translate")
                                                : QStringLiteral("ai_busy_reply"));
    rebuild();
    // The message is copied because the wait can be long and another card may be opened in it. A
    // translation must be kept under the message it was made from.
    const MailMessage message = *m_msg;
    MailApi api;
    QCoro::Task<AiResult> asking =
        api.ai(action, aiThreadText(message), instruction, target, aiRefs());
    const KOutcome<AiResult> outcome = co_await kAttempt(std::move(asking));
    if (!outcome) {
        // An overtaken failure is dropped without a trace: the panel belongs to the newer request,
        // and clearing `m_aiBusy` here would end its busy line too early.
        if (!self || request != m_aiRequest)
            co_return;
        m_aiBusy = false;
        m_aiError = reader_actions_view::aiFailureText(outcome.failure());
        rebuild();
        co_return;
    }
    const AiResult &result = *outcome;
    if (!self)
        co_return;
    // An answer can arrive in good order and still report a failure of its own. The service's
    // words are shown when there are any, else the generic sentence.
    if (!result.ok) {
        if (request != m_aiRequest)
            co_return;
        m_aiBusy = false;
        m_aiError = result.error.isEmpty() ? l.t(QStringLiteral("app_err_generic")) : result.error;
        rebuild();
        co_return;
    }
    // An overtaken translation is still kept for the next time.
    if (action == u"translate" && target)
        keepTranslation(message, *target, result);
    // This test stands after the translation has been kept and before the panel is touched, so an
    // overtaken answer is stored but not displayed.
    if (request != m_aiRequest)
        co_return;
    m_aiBusy = false;
    m_aiText = result.text;
    m_aiEngine = result.engine;
    // The draft button depends on this: it is offered for a reply that has some text, and not for
    // a summary, a translation or a blank answer.
    m_aiReplyReady = action == u"reply" && !result.text.trimmed().isEmpty();
    rebuild();
}

void ReaderScreen::maybeAutoTranslate(const MailMessage &message)
{
    const std::optional<Me> &me = AppState::instance().me();
    // The user has to be known, have the AI enabled and have automatic translation on. Otherwise
    // the panel is left as it is.
    if (!me || !me->aiEnabled || !me->autoTranslate)
        return;
    // Very short mail is not translated. A subject of 2 characters and a text of 20 make 2 + 1 +
    // 20 = 23, which is under 28, so nothing is requested.
    if ((message.subject + QLatin1Char(' ') + message.text).trimmed().size() < 28)
        return;
    const QString target = translationTarget(L::app().code());
    const QString guess = guessLanguage(message);
    // An empty guess means the language was not recognised, and such mail is translated; only a
    // definite match with the target skips it.
    if (!guess.isEmpty() && guess == target)
        return;
    if (const std::optional<AiResult> kept = cachedTranslation(message, target)) {
        // Showing a kept translation takes a request number as well. Otherwise the answer of a
        // request still under way would overwrite it.
        ++m_aiRequest;
        m_aiOpen = true;
        m_aiBusy = false;
        m_aiAuto = true;
        m_aiReplyReady = false;
        m_aiError.clear();
        m_aiText = kept->text;
        m_aiEngine = kept->engine;
        rebuild();
        return;
    }
    runAi(QStringLiteral("translate"), true, std::nullopt, target);
}

QCoro::Task<void> ReaderScreen::aiMenu()
{
    QPointer<ReaderScreen> self(this);
    const L l = L::app();
    const std::optional<Me> &me = AppState::instance().me();
    // The menu is replaced by a hint when the AI is not available for this user, so the button
    // still answers.
    if (!me || !me->aiEnabled) {
        toast(this, l.t(QStringLiteral("ai_setup_hint")));
        co_return;
    }
    // The setting is copied because `me` refers to the shared app state, which can be refreshed
    // while the menu is open.
    const bool automatic = me->autoTranslate;
    const QString target = translationTarget(l.code());
    QList<ReaderMenuItem> items{
        {QStringLiteral("summary"), QStringLiteral("sparkles"),
         l.t(QStringLiteral("act_ai_summary"))},
        {QStringLiteral("translate"), QStringLiteral("globe"),
         l.t(QStringLiteral("act_ai_translate")) + QStringLiteral(" ▸")},
        {QStringLiteral("reply"), QStringLiteral("sparkles"), l.t(QStringLiteral("act_ai_reply"))},
        {{}, {}, {}, false, true},
        {QStringLiteral("auto"), automatic ? QStringLiteral("check") : QStringLiteral("globe"),
         l.t(QStringLiteral("ai_auto_translate")) + QStringLiteral(" · ") + targetLabel(target),
         automatic}};
    QCoro::Task<std::optional<QString>> asking = menuAt(m_aiAnchor, items);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    if (*chosen == u"summary") {
        runAi(QStringLiteral("summarize"));
    } else if (*chosen == u"reply") {
        // A reply needs an instruction first, so it goes through the prompt; the summary starts at
        // once.
        kDetach(aiReplyPrompt(), QStringLiteral("asking the AI"));
    } else if (*chosen == u"auto") {
        toggleAutoTranslate();
    } else if (*chosen == u"translate") {
        // The languages open once the first menu has gone.
        QTimer::singleShot(0, this, [self] {
            if (self)
                kDetach(self->languageMenu(), QStringLiteral("asking the AI"));
        });
    }
}

QCoro::Task<void> ReaderScreen::languageMenu()
{
    QPointer<ReaderScreen> self(this);
    const QString current = translationTarget(L::app().code());
    // The language that matches the app's comes first with a check, and the loop leaves it out so
    // it is not listed twice.
    QList<ReaderMenuItem> items{{current, QStringLiteral("globe"), targetLabel(current), true}};
    for (const auto &[code, name] : translationTargets()) {
        if (code != current)
            items.append({code, QStringLiteral("globe"), name});
    }
    QCoro::Task<std::optional<QString>> asking = menuAt(m_aiAnchor, items);
    const std::optional<QString> chosen = co_await std::move(asking);
    if (!self || !chosen)
        co_return;
    // The target is passed on explicitly because `aiTask` keeps a translation only when it knows
    // its language. It is not marked automatic, so the engine line carries no such prefix.
    runAi(QStringLiteral("translate"), false, std::nullopt, *chosen);
}

QCoro::Task<void> ReaderScreen::aiReplyPrompt()
{
    QPointer<ReaderScreen> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-ai-reply"));
    content->setMinimumWidth(320);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(10);
    column->addWidget(reader_actions_view::text(l.t(QStringLiteral("ai_reply_t")),
                                                mail_type::kPanelTitlePx, QFont::DemiBold,
                                                tokens.ink, content));
    column->addWidget(reader_actions_view::text(l.t(QStringLiteral("ai_reply_l")),
                                                mail_type::kFieldLabelPx, QFont::Medium,
                                                tokens.muted, content));
    auto *field = new QPlainTextEdit(l.t(QStringLiteral("ai_reply_v")), content);
    field->setObjectName(QStringLiteral("velmail-ai-reply-field"));
    field->setTabChangesFocus(true);
    // The field is three text lines high plus 14 px for its frame and margins; with a line spacing
    // of 18 px that is 68 px.
    field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 14);
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = flatButton(l.t(QStringLiteral("cancel")),
                              QStringLiteral("velmail-ai-reply-cancel"), content);
    auto *generate = flatButton(l.t(QStringLiteral("ai_generate")),
                                QStringLiteral("velmail-ai-reply-ok"), content);
    buttons->addWidget(cancel);
    buttons->addWidget(generate);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    connect(generate, &QPushButton::clicked, content, [content, field] {
        // The dialog closes with the trimmed text. An empty field still gives a valid value and so
        // starts a request with an empty instruction, whereas cancelling gives no value.
        KOverlayHost::close(content, QVariant(field->toPlainText().trimmed()));
    });
    // The suggested instruction is selected as a whole, so typing replaces it and confirming
    // straight away uses it.
    field->setFocus();
    field->selectAll();
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!self || !result || !result->isValid())
        co_return;
    runAi(QStringLiteral("reply"), false, result->toString());
}

void ReaderScreen::toggleAutoTranslate()
{
    kDetach(autoTranslateTask(), QStringLiteral("switching automatic translation"));
}

QCoro::Task<void> ReaderScreen::autoTranslateTask()
{
    QPointer<ReaderScreen> self(this);
    const std::optional<Me> &me = AppState::instance().me();
    // The new value is worked out before the waits, and the same one is saved and named in the
    // toast. With no known user the setting counts as off and is turned on.
    const bool on = !(me && me->autoTranslate);
    const L l = L::app();
    MailApi api;
    QCoro::Task<Settings> saving =
        api.saveSettings(kjson::Object{{"ai", kjson::Object{{"autoTranslate", on}}}});
    const KOutcome<Settings> saved = co_await kAttempt(std::move(saving));
    std::exception_ptr failure = saved.failure();
    // The user is read again only after the save succeeded, because the views and
    // `maybeAutoTranslate` take the setting from there. `failure` then holds the outcome of
    // whichever step came last.
    if (saved) {
        QCoro::Task<std::optional<Me>> reading = AppState::instance().refreshMe();
        const KOutcome<std::optional<Me>> read = co_await kAttempt(std::move(reading));
        failure = read.failure();
    }
    if (!self)
        co_return;
    if (failure) {
        toast(this, l.t(QStringLiteral("fail_prefix")) + errText(failure), true);
        co_return;
    }
    rebuild();
    toast(this, l.t(on ? QStringLiteral("ai_auto_on") : QStringLiteral("ai_auto_off")));
    // Switching it on also applies to the message already open, which would otherwise stay
    // untranslated until it is opened again. Switching it off leaves a shown translation in place.
    if (on && m_msg) {
        const MailMessage message = *m_msg;
        maybeAutoTranslate(message);
    }
}

// Views.

QWidget *ReaderScreen::checkBox(const MailRow &row, QWidget *parent)
{
    const QString key = rowKey(row);
    auto *box = new reader_actions_view::SelectBox(m_sel.contains(key), row.uid > 0, parent);
    box->setObjectName(QStringLiteral("velmail-conv-check-") + key);
    // The row is copied for the handler: `row` is a reference that may be gone by the time of the
    // click, and the click itself rebuilds the cards.
    const MailRow tapped = row;
    connect(box, &QAbstractButton::clicked, this, [this, tapped] { toggleSelection(tapped); });
    return box;
}

QWidget *ReaderScreen::selectionBar()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-conv-selbar"));
    bar->setAutoFillBackground(true);
    // A plain widget does not paint its own background; `setAutoFillBackground` with this palette
    // colour gives the bar its ground.
    QPalette ground = bar->palette();
    ground.setColor(QPalette::Window, tokens.soft);
    bar->setPalette(ground);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(8, 4, 12, 10);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    auto *cancel = kitIconButton(QStringLiteral("x"), tokens.ink, l.t(QStringLiteral("cancel")),
                                 QStringLiteral("velmail-conv-sel-cancel"), bar);
    connect(cancel, &QToolButton::clicked, this, [this] { exitSelection(); });
    row->addWidget(cancel);
    const qsizetype n = m_sel.size();
    // Selected keys come from the selectable rows without duplicates, so equal counts mean that
    // everything is picked. The test for n > 0 keeps an empty conversation from counting as fully
    // selected.
    const bool all = n > 0 && n == selectableKeys().size();
    // It starts false for an empty selection and turns false at the first key outside the trash.
    // It only changes the label of the trash chip.
    bool allTrash = n > 0;
    for (const QString &key : m_sel)
        allTrash = allTrash && key.startsWith(u"INBOX.Trash::");
    auto *count = reader_actions_view::text(
        n > 0 ? l.t(QStringLiteral("conv_sel_n"), {{QStringLiteral("n"), QString::number(n)}})
              : l.t(QStringLiteral("conv_sel_hint")),
        mail_type::kSelectionCountPx, QFont::Medium, tokens.ink, bar);
    count->setObjectName(QStringLiteral("velmail-conv-sel-n"));
    row->addWidget(count, 1);
    auto *toggle = new QToolButton(bar);
    toggle->setObjectName(QStringLiteral("velmail-conv-select-all"));
    toggle->setText(
        l.t(all ? QStringLiteral("conv_select_none") : QStringLiteral("conv_select_all")));
    toggle->setAutoRaise(true);
    toggle->setCursor(Qt::PointingHandCursor);
    QPalette accentText = toggle->palette();
    accentText.setColor(QPalette::ButtonText, tokens.accent);
    toggle->setPalette(accentText);
    QFont toggleFont = toggle->font();
    toggleFont.setWeight(QFont::Medium);
    toggle->setFont(toggleFont);
    // `all` is the state at the time the bar was built. That is enough because the methods that
    // change the selection rebuild the screen afterwards, and the bar with it.
    connect(toggle, &QToolButton::clicked, this, [this, all] { selectAll(!all); });
    row->addWidget(toggle);
    column->addLayout(row);

    auto *chips = new QWidget(bar);
    auto *flow = new KFlowLayout(chips, 8, 8);
    flow->setContentsMargins(8, 0, 0, 0);
    const auto chip = [&](const QString &iconName, const QString &labelKey, const QString &key,
                          std::function<void()> run, bool danger = false) {
        // With nothing selected the chip receives an empty function, so it has no action to run;
        // `selectionAction` tests for an empty selection as well.
        KChipButton *out =
            batchChip(iconName, l.t(labelKey), n > 0 ? std::move(run) : std::function<void()>(),
                      danger, tokens, chips);
        out->setObjectName(key);
        flow->addWidget(out);
        return out;
    };
    chip(QStringLiteral("check"), QStringLiteral("act_mark_read"),
         QStringLiteral("velmail-conv-read"), [this] { selectionAction(QStringLiteral("read")); });
    chip(QStringLiteral("mail"), QStringLiteral("act_unread"),
         QStringLiteral("velmail-conv-unread"),
         [this] { selectionAction(QStringLiteral("unread")); });
    // In an archive folder the archive chip gives way to one that restores to INBOX, which is an
    // ordinary move.
    if (MailBatch::isArchive(m_input.folder))
        chip(QStringLiteral("inbox"), QStringLiteral("act_restore"),
             QStringLiteral("velmail-conv-unarchive"),
             [this] { selectionAction(QStringLiteral("move"), QStringLiteral("INBOX")); });
    else
        chip(QStringLiteral("archive"), QStringLiteral("act_archive"),
             QStringLiteral("velmail-conv-archive"),
             [this] { selectionAction(QStringLiteral("archive")); });
    // The chip is remembered as the place where the folder menu opens. The bar is built anew on a
    // rebuild, so the pointer has to be set here each time.
    m_selMoveAnchor = chip(QStringLiteral("tag"), QStringLiteral("folder_move_to"),
                           QStringLiteral("velmail-conv-move"),
                           [this] { kDetach(moveMenu(true), QStringLiteral("moving mail")); });
    // In the spam folder the chip turns round in the same way: "not spam" is a move to INBOX, so
    // it does not pass the question asked before marking several messages as spam.
    if (m_input.folder == u"INBOX.spam")
        chip(QStringLiteral("inbox"), QStringLiteral("act_not_spam"),
             QStringLiteral("velmail-conv-not-spam"),
             [this] { selectionAction(QStringLiteral("move"), QStringLiteral("INBOX")); });
    else
        chip(QStringLiteral("alert"), QStringLiteral("act_spam"),
             QStringLiteral("velmail-conv-spam"),
             [this] { selectionAction(QStringLiteral("spam")); });
    if (m_input.folder == u"INBOX.Trash")
        chip(QStringLiteral("inbox"), QStringLiteral("act_restore"),
             QStringLiteral("velmail-conv-restore"),
             [this] { selectionAction(QStringLiteral("move"), QStringLiteral("INBOX")); });
    // Both labels send the same "trash" operation. `batchKeys` finds out which items already lie
    // in the trash and asks before deleting those for good, so a mixed selection under the milder
    // label is asked about too.
    chip(
        QStringLiteral("trash"),
        allTrash ? QStringLiteral("act_delete_perm") : QStringLiteral("act_trash"),
        QStringLiteral("velmail-conv-trash"), [this] { selectionAction(QStringLiteral("trash")); },
        true);
    column->addWidget(chips);
    return bar;
}

QWidget *ReaderScreen::replySplit(QWidget *parent)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    // A radius of 19 is half the height of 38, which makes the ends full half circles. No tap
    // function is given; the two buttons inside do the work.
    auto *pill = new reader_actions_view::RoundBox({}, tokens.border, 19, parent);
    pill->setObjectName(QStringLiteral("velmail-reader-reply-split"));
    pill->setFixedHeight(38);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(6, 0, 2, 0);
    row->setSpacing(0);
    auto *reply = new QToolButton(pill);
    reply->setObjectName(QStringLiteral("velmail-reader-reply"));
    reply->setAutoRaise(true);
    reply->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    reply->setIcon(icon(QStringLiteral("reply"), tokens.ink));
    reply->setIconSize(QSize(18, 18));
    reply->setText(l.t(QStringLiteral("act_reply")));
    reply->setCursor(Qt::PointingHandCursor);
    // Both halves are disabled until a message is loaded, as there is nothing to answer before.
    reply->setEnabled(m_msg.has_value());
    connect(reply, &QToolButton::clicked, this, [this] { compose(ComposeMode::Reply); });
    row->addWidget(reply);
    auto *line = new QWidget(pill);
    line->setFixedSize(1, 22);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, tokens.border);
    line->setPalette(linePalette);
    row->addWidget(line, 0, Qt::AlignVCenter);
    auto *more = kitIconButton(QStringLiteral("chevronDown"), tokens.ink,
                               l.t(QStringLiteral("act_reply_more")),
                               QStringLiteral("velmail-reader-reply-more"), pill, 30);
    more->setIconSize(QSize(16, 16));
    more->setEnabled(m_msg.has_value());
    connect(more, &QToolButton::clicked, this,
            [this] { kDetach(replyMenu(), QStringLiteral("replying")); });
    row->addWidget(more);
    // The menu hangs under the whole pill and not under the small arrow, so its left edge lines up
    // with the reply button.
    m_replyAnchor = pill;
    return pill;
}

QWidget *ReaderScreen::replyBox(QWidget *parent)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    const bool locked = readOnly();
    auto *holder = new QWidget(parent);
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(20, 0, 20, 12);
    // A tap on the box outside its buttons replies (forwards for a read-only account).
    const ComposeMode tapMode = locked ? ComposeMode::Forward : ComposeMode::Reply;
    auto *box = new reader_actions_view::RoundBox(tokens.card, tokens.border, 14, holder,
                                                  [this, tapMode] { compose(tapMode); });
    box->setObjectName(QStringLiteral("velmail-reply-box"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(10);
    const std::optional<Me> &me = AppState::instance().me();
    QString name;
    // The avatar takes the first of these that is not empty: the initials, the display name, the
    // address. Without a user the name and the address are both empty.
    if (me)
        name = !me->initials.isEmpty()      ? me->initials
               : !me->displayName.isEmpty() ? me->displayName
                                            : me->email;
    row->addWidget(new KAvatar(name, me ? me->email : QString(), 32, false, {}, {}, box));
    auto *prompt = reader_actions_view::text(
        l.t(locked ? QStringLiteral("act_forward") : QStringLiteral("ir_box_ph")),
        mail_type::kReplyPromptPx, QFont::Normal, tokens.muted, box);
    prompt->setObjectName(QStringLiteral("velmail-reply-prompt"));
    row->addWidget(prompt, 1);
    const auto add = [&](const QString &iconName, const QString &tipKey, const QString &key,
                         ComposeMode mode) {
        auto *button = kitIconButton(iconName, tokens.muted, l.t(tipKey), key, box, 40);
        button->setIconSize(QSize(18, 18));
        connect(button, &QToolButton::clicked, this, [this, mode] { compose(mode); });
        row->addWidget(button);
    };
    // For a read-only account the reply buttons are not built at all; forwarding is the one button
    // left and matches the tap on the box.
    if (!locked) {
        add(QStringLiteral("reply"), QStringLiteral("act_reply"),
            QStringLiteral("velmail-reply-box-reply"), ComposeMode::Reply);
        add(QStringLiteral("replyAll"), QStringLiteral("act_replyall"),
            QStringLiteral("velmail-reply-box-replyall"), ComposeMode::ReplyAll);
    }
    add(QStringLiteral("forward"), QStringLiteral("act_forward"),
        QStringLiteral("velmail-reply-box-forward"), ComposeMode::Forward);
    outer->addWidget(box);
    return holder;
}

QWidget *ReaderScreen::aiPanel(QWidget *parent)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *holder = new QWidget(parent);
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(20, 0, 20, 12);
    auto *box = new reader_actions_view::RoundBox(tokens.aiBg, tokens.aiLine, 14, holder);
    box->setObjectName(QStringLiteral("velmail-ai-panel"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 8, 6, 12);
    column->setSpacing(8);
    auto *title = new QHBoxLayout;
    title->setSpacing(8);
    auto *spark = new QLabel(box);
    spark->setPixmap(icon(QStringLiteral("sparkles"), tokens.ai).pixmap(18, 18));
    title->addWidget(spark);
    title->addWidget(reader_actions_view::text(l.t(QStringLiteral("ai_panel_title")),
                                               mail_type::kAiPanelTitlePx, QFont::DemiBold,
                                               tokens.ai, box),
                     1);
    auto *close = kitIconButton(QStringLiteral("x"), tokens.ai, l.t(QStringLiteral("close")),
                                QStringLiteral("velmail-ai-close"), box, 36);
    close->setIconSize(QSize(16, 16));
    connect(close, &QToolButton::clicked, this, [this] {
        // Closing only clears the open flag. A request under way goes on and its answer still
        // fills the fields, but it does not open the panel again.
        m_aiOpen = false;
        rebuild();
    });
    title->addWidget(close);
    column->addLayout(title);
    // The three states exclude one another in this order: busy, failed, answered. `aiTask` empties
    // the error and the text when it starts, so one state does not leak into the next.
    if (m_aiBusy) {
        auto *busy = new QHBoxLayout;
        busy->setSpacing(8);
        busy->addWidget(new KLoading(16, tokens.ai, box));
        auto *label = reader_actions_view::text(m_aiBusyText, mail_type::kAiBusyPx, QFont::Normal,
                                                tokens.muted, box);
        label->setObjectName(QStringLiteral("velmail-ai-busy"));
        busy->addWidget(label, 1);
        column->addLayout(busy);
    } else if (!m_aiError.isEmpty()) {
        auto *failure = new QHBoxLayout;
        failure->setSpacing(8);
        auto *alert = new QLabel(box);
        alert->setPixmap(icon(QStringLiteral("alert"), palette::kDanger).pixmap(16, 16));
        failure->addWidget(alert, 0, Qt::AlignTop);
        auto *label = reader_actions_view::text(l.t(QStringLiteral("fail_prefix")) + m_aiError,
                                                mail_type::kAiFailurePx, QFont::Normal,
                                                palette::kDanger, box);
        label->setObjectName(QStringLiteral("velmail-ai-error"));
        label->setWordWrap(true);
        failure->addWidget(label, 1);
        column->addLayout(failure);
    } else {
        QString shown = m_aiText;
        // The bold marks are taken out for display only, since the label shows plain text. The
        // copy and draft buttons use `m_aiText` with the marks still in it.
        shown.remove(QStringLiteral("**"));
        auto *label = reader_actions_view::text(shown, mail_type::kAiAnswerPx, QFont::Normal,
                                                tokens.ink, box);
        label->setObjectName(QStringLiteral("velmail-ai-text"));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The text may take 52 % of the reader's height: at 800 px that is 416 px. The height it
        // needs is measured at the reader's width less 80 px, but at least 200 px, so a 600 px
        // reader measures at 520.
        const int cap = int(height() * 0.52);
        const int wanted = label->heightForWidth(std::max(200, width() - 80)) + 4;
        // A cap of 0 means the reader has no height yet; the label is added as it is then, because
        // a scroll area of height 0 would hide the answer.
        if (cap <= 0 || wanted <= cap) {
            column->addWidget(label);
        } else {
            // A long result scrolls inside the panel.
            auto *scroll = new QScrollArea(box);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            QPalette ground = scroll->palette();
            ground.setColor(QPalette::Window, tokens.aiBg);
            scroll->setPalette(ground);
            // The viewport is a widget of its own inside the scroll area, so it gets the panel's
            // colour too; otherwise its default ground could show behind the text.
            scroll->viewport()->setPalette(ground);
            scroll->setWidget(label);
            scroll->setFixedHeight(cap);
            column->addWidget(scroll);
        }
        if (!m_aiEngine.isEmpty()) {
            // The prefix tells the user that this translation appeared by itself and was not asked
            // for.
            QString line = m_aiAuto
                               ? l.t(QStringLiteral("ai_auto_translate")) + QStringLiteral(" · ")
                               : QString();
            line += l.t(QStringLiteral("ai_engine_lbl")) + QLatin1Char(' ') + m_aiEngine;
            auto *engine = reader_actions_view::text(line, mail_type::kAiEnginePx, QFont::Normal,
                                                     tokens.muted, box);
            engine->setObjectName(QStringLiteral("velmail-ai-engine"));
            column->addWidget(engine);
        }
        if (!m_aiText.trimmed().isEmpty()) {
            auto *chips = new QHBoxLayout;
            chips->setSpacing(8);
            QPointer<ReaderScreen> self(this);
            // The text is copied into the handlers, so the buttons act on the answer they were
            // built with even if a newer request has cleared the member.
            const QString copied = m_aiText;
            auto *copy = mailChip(
                l.t(QStringLiteral("ai_copy")), QStringLiteral("copy"),
                [self, copied] {
                    QGuiApplication::clipboard()->setText(copied);
                    if (self)
                        toast(self, L::app().t(QStringLiteral("ai_copied")));
                },
                false, true, box);
            copy->setObjectName(QStringLiteral("velmail-ai-copy"));
            chips->addWidget(copy);
            // A draft can be used only if the last answer was a reply with text and the account
            // may write. The button opens the composer in reply mode with the draft passed along.
            if (m_aiReplyReady && !readOnly()) {
                auto *draft = mailChip(
                    l.t(QStringLiteral("app_ai_use_draft")), QStringLiteral("edit"),
                    [self, copied] {
                        if (self)
                            self->compose(ComposeMode::Reply, copied);
                    },
                    false, true, box);
                draft->setObjectName(QStringLiteral("velmail-ai-use-draft"));
                chips->addWidget(draft);
            }
            chips->addStretch(1);
            column->addLayout(chips);
        }
    }
    outer->addWidget(box);
    return holder;
}

} // namespace velmail
