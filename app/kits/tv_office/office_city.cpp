// The conversation panel of the office's agents and tasks.
#include "kits/tv_office/office_city.h"

#include "core/json_read.h"
#include "core/timers.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_office/office_windows.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office/tv_office_type.h"
#include "ui/runtime/overlay_host.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <sodium.h>

namespace ai_office {

namespace {

using tv_office_style::city::kAmber;
using tv_office_style::city::kCard;
using tv_office_style::city::kEmpty;
using tv_office_style::city::kFiles;
using tv_office_style::city::kOrange;
using tv_office_style::city::kOwnCard;
using tv_office_style::city::kPanel;
using tv_office_style::city::kSmall;
/// The list follows new messages while it is this close to its end (px).
constexpr int kFollowSlack = 80;

// Builds every text line of the panel. The format is fixed to plain text before the text is set,
// so message text, file names or titles that look like markup appear literally rather than being
// rendered as rich text. The colour goes through fromRgba, so the alpha byte of `colour` counts:
// 0xFFFFFFFF is opaque white.
QLabel *plainLabel(const QString &text, QWidget *parent, QRgb colour, int px = 14,
                   bool selectable = false)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(vaduFont(px, 400));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(palette);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Makes an empty message box with a vertical layout for the caller to fill. The object name is
// what cards() searches for, and talkMessage() casts the layout to QVBoxLayout, so both must stay
// as they are here.
QWidget *card(QRgb colour, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("office-chat-card"));
    // A plain QWidget leaves its palette background unpainted unless this is on, so the card
    // colour set below would not show.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(colour));
    box->setPalette(palette);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    return box;
}

} // namespace

kjson::Object cityMap(const kjson::Value *value)
{
    return kjson::object(value);
}

QList<kjson::Object> cityList(const kjson::Value *value)
{
    return kjson::objects(value);
}

// Returns 8 random bytes as 16 lowercase hex digits, the identifier that send() puts on a message.
QString cityNonce()
{
    // The function-local static runs sodium_init() once, on the first call and before the first
    // randombytes_buf().
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
    unsigned char bytes[8];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), 8).toHex());
}

// Builds the whole widget tree, then draws and starts the first load. The office texts arrive only
// with that load, so the labels made here use the `copy` texts, or the bare key where `copy` has
// none.
AiOfficeAgentChat::AiOfficeAgentChat(AiScreenSource *source, QString lang, kjson::Object subject,
                                     kjson::Object copy, QWidget *parent)
    : QWidget(parent), m_source(source), m_lang(std::move(lang)),
      m_subject(office_world::OTalkSubject::fromJson(subject)), m_copy([&copy] {
          const kjson::Value texts(std::move(copy));
          return kjson::textMap(&texts);
      }()),
      m_timer(KTimers::make(this))
{
    setObjectName(QStringLiteral("office-chat"));
    setStyleSheet(
        officeWindowStyle() +
        QStringLiteral("QPlainTextEdit { background: %1; color: white; border: none;"
                       " border-radius: 8px; padding: 4px; font-size: %2px; }"
                       "QScrollArea, #qt_scrollarea_viewport, #office-chat-items"
                       " { background: transparent; border: none; }")
            .arg(QColor(tv_office_style::kAiOfficeAgentChatBackgroundDarkSlateGray).name())
            .arg(tv_office_type::kCityChatLogCssPx));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kPanel));
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 8, 8);
    const QString &title = m_subject.title;
    m_title = plainLabel(title.isEmpty() ? text(QStringLiteral("conversation")) : title, this,
                         0xFFFFFFFF, 16);
    m_title->setFont(vaduFont(tv_office_type::kCityChatTitlePx, 800));
    m_title->setObjectName(QStringLiteral("office-chat-title"));
    header->addWidget(m_title, 1);
    const QString closeName = m_copy.value(QStringLiteral("close"));
    QToolButton *close =
        officeCloseButton(closeName.isEmpty() ? QStringLiteral("Close") : closeName, this);
    close->setObjectName(QStringLiteral("office-chat-close"));
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("office-chat-list"));
    // The content widget takes the viewport's width, so long messages wrap; the horizontal bar can
    // therefore stay off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *items = new QWidget;
    items->setObjectName(QStringLiteral("office-chat-items"));
    auto *itemColumn = new QVBoxLayout(items);
    itemColumn->setContentsMargins(16, 16, 16, 16);
    itemColumn->setSpacing(8);
    // The stretch is a layout item without a widget. render() removes it with the rest and adds a
    // new one at the end, which keeps a short list at the top.
    itemColumn->addStretch(1);
    m_scroll->setWidget(items);
    m_items = items;
    column->addWidget(m_scroll, 1);
    // While the list was at its end when a load began, it follows what the load added.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        // "follow" holds what load() decided before the content changed. Testing the position here
        // would come too late: a bar at 500 of 500 whose range grows to 700 is already 200 px
        // short of the end.
        if (property("follow").toBool())
            m_scroll->verticalScrollBar()->setValue(max);
    });

    m_footer = new QWidget(this);
    auto *footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    m_input = new QPlainTextEdit(m_footer);
    m_input->setObjectName(QStringLiteral("office-chat-input"));
    m_input->setPlaceholderText(text(QStringLiteral("write")));
    // Tab moves the focus on to the send button instead of typing a tab character, so the panel
    // stays usable from the keyboard.
    m_input->setTabChangesFocus(true);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    footer->addWidget(m_input, 1);
    m_send = new QPushButton(QStringLiteral("➤"), m_footer);
    m_send->setObjectName(QStringLiteral("office-chat-send"));
    m_send->setCursor(Qt::PointingHandCursor);
    footer->addWidget(m_send, 0, Qt::AlignBottom);
    m_footerLine = plainLabel(QString(), m_footer, kFiles, 13);
    m_footerLine->setObjectName(QStringLiteral("office-chat-footer-line"));
    footer->addWidget(m_footerLine, 1);
    column->addWidget(m_footer);
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    connect(m_input, &QPlainTextEdit::textChanged, this, [this] {
        // A changed message is a new message.
        if (!m_settingInput)
            m_nonce.clear();
        // The limit depends on the mode and is counted in QString's UTF-16 units, so a character
        // outside the basic plane takes two.
        const int limit = m_talkV2 ? 4000 : 6000;
        const QString now = m_input->toPlainText();
        if (now.size() > limit) {
            const bool setting = m_settingInput;
            // setPlainText() emits textChanged again and re-enters this handler. The flag marks
            // that inner pass as programmatic, and since the text is then exactly `limit` long, it
            // isn't cut again. The previous flag value is put back afterwards, not just false,
            // because the change may itself have come from code that had set it.
            m_settingInput = true;
            m_input->setPlainText(now.left(limit));
            // setPlainText() puts the cursor at the start, so without this a user typing past the
            // limit would go on at the front of the text.
            m_input->moveCursor(QTextCursor::End);
            m_settingInput = setting;
        }
        fitInput();
    });
    fitInput();

    // Single shot, because each load() starts the next wait itself through schedule(); a slow
    // answer therefore can't pile up further requests.
    m_timer->setSingleShot(true);
    connect(m_timer, &KTimer::timeout, this, [this] { load(); });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &AiOfficeAgentChat::setApplicationState);
    }
    // Drawn first so that the panel has content while the first load is waiting for its answer.
    render();
    load();
}

AiOfficeAgentChat::~AiOfficeAgentChat()
{
    m_timer->stop();
}

// Looks a text up in three steps: the office's "ov3_chat_" entry, then the copy passed to the
// constructor, then the key itself. An empty entry counts as absent. For "write" that means
// "ov3_chat_write", then "write" in the copy, then the word "write".
QString AiOfficeAgentChat::text(const QString &key) const
{
    const QString own = m_texts.value(QStringLiteral("ov3_chat_") + key);
    if (!own.isEmpty())
        return own;
    const QString fallback = m_copy.value(key);
    return fallback.isEmpty() ? key : fallback;
}

bool AiOfficeAgentChat::turnActive() const
{
    return m_doc.turn.active();
}

// The wait set on the timer for the next load, or none while the timer is stopped, as it is when
// the panel is paused or detached.
std::optional<std::chrono::milliseconds> AiOfficeAgentChat::nextLoad() const
{
    if (!m_timer->isActive())
        return std::nullopt;
    return m_timer->interval();
}

// The message boxes now on show, direct children only. Boxes that render() has replaced stay
// children until their deferred deletion runs, so they are left out by their "leaving" mark.
QList<QWidget *> AiOfficeAgentChat::cards() const
{
    QList<QWidget *> out;
    if (!m_items)
        return out;
    for (QWidget *child : m_items->findChildren<QWidget *>(QStringLiteral("office-chat-card"),
                                                           Qt::FindDirectChildrenOnly)) {
        if (!child->property("leaving").toBool())
            out.append(child);
    }
    return out;
}

// Every state but active pauses the polling, including a mere loss of focus. On return it loads at
// once; if an earlier load is still running, that call returns immediately and the running load
// restarts the timer, since m_paused is false again.
void AiOfficeAgentChat::setApplicationState(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive) {
        m_paused = true;
        m_timer->stop();
        return;
    }
    m_paused = false;
    load();
}

// Lets go of the source. From here on load() returns at once, and so do send() and proposal(),
// whose dynamic_cast of a null pointer gives null.
void AiOfficeAgentChat::detach()
{
    m_source = nullptr;
    m_timer->stop();
    renderFooter();
}

// Starts the wait for the next load, with a period of its own while a turn is active. It reads
// m_doc, so it has to run after the new answer is stored.
void AiOfficeAgentChat::schedule()
{
    m_timer->stop();
    m_timer->start(turnActive() ? kTurnPeriod : kPeriod);
}

// One polling round: reads the access answer if its texts aren't there yet, then the conversation,
// redraws and sets the timer. m_loading lets one round run at a time. A failure is shown as an
// error line and polling goes on, with the last good m_doc still on screen.
QCoro::Task<void> AiOfficeAgentChat::load()
{
    if (m_loading || m_paused || !m_source)
        co_return;
    // The panel can be deleted while a request is pending. The guard is tested after each
    // co_await, before any member is touched.
    QPointer<AiOfficeAgentChat> self(this);
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    // Must be read before render() changes the range. With a maximum of 500 and the 80 px slack, a
    // position of 430 follows and 400 stays where the user scrolled to.
    setProperty("follow", bar->value() >= bar->maximum() - kFollowSlack);
    m_loading = true;
    try {
        // Empty texts mean that access hasn't been read yet, so a round that failed here asks
        // again the next time.
        if (m_texts.isEmpty()) {
            QCoro::Task<kjson::Object> asking =
                m_source->get(QStringLiteral("office"), QStringLiteral("access"), m_lang);
            const kjson::Object access = co_await std::move(asking);
            if (!self)
                co_return;
            office_world::OTalkAccess read = office_world::OTalkAccess::fromJson(access);
            m_texts = std::move(read.texts);
            m_talkV2 = read.talkV2;
            const QString &thread = m_subject.thread;
            // A subject without a thread gets one made from its key: key "k7" gives "task:k7".
            m_thread = !thread.isEmpty() ? thread : QStringLiteral("task:") + m_subject.key;
        }
        kjson::Object extra;
        if (m_talkV2) {
            extra["thread"] = kjson::jstr(m_thread);
        } else {
            // In chat mode the last receipt goes along with the request, so that the answer can
            // carry its status.
            extra["key"] = kjson::jstr(m_subject.key);
            if (!m_receipt.isEmpty())
                extra["receipt"] = kjson::jstr(m_receipt);
        }
        QCoro::Task<kjson::Object> reading = m_source->get(
            QStringLiteral("office"), m_talkV2 ? QStringLiteral("talk") : QStringLiteral("chat"),
            m_lang, std::move(extra));
        kjson::Object answer = co_await std::move(reading);
        if (!self)
            co_return;
        m_doc = office_world::OTalkDoc::fromJson(answer);
        m_answered = !answer.empty();
        // The answer may name another thread than the one asked for; later loads and messages then
        // use that one.
        if (m_talkV2 && m_doc.thread)
            m_thread = *m_doc.thread;
        m_error.clear();
        // An answer without a status keeps the previous one, while a present but empty status is
        // shown as "pending".
        if (m_doc.receiptStatus)
            m_receiptStatus =
                m_doc.receiptStatus->isEmpty() ? QStringLiteral("pending") : *m_doc.receiptStatus;
    } catch (...) {
        if (!self)
            co_return;
        m_error = text(QStringLiteral("unavailable"));
    }
    // Runs after success and failure alike, since it draws both the new document and the error
    // line.
    render();
    // The source can be gone by now through detach(). The round then ends without starting the
    // timer again.
    if (!m_source) {
        m_loading = false;
        co_return;
    }
    if (property("follow").toBool()) {
        // After the layout of what was added (the list may keep its height: at most 80).
        QTimer::singleShot(0, this, [this] {
            m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
        });
    }
    // A pause that began during the request must not be undone here; setApplicationState() loads
    // again on return.
    if (!m_paused)
        schedule();
    m_loading = false;
}

// Sends the typed text as a "talk" message to the thread or, in chat mode, as a "note" on the
// subject's key. Blank input, a post still under way or a source without AiScreenExtras makes it
// do nothing.
QCoro::Task<void> AiOfficeAgentChat::send()
{
    auto *extras = dynamic_cast<AiScreenExtras *>(m_source);
    const QString typed = m_input->toPlainText().trimmed();
    if (m_busy || typed.isEmpty() || !extras)
        co_return;
    m_busy = true;
    renderFooter();
    // The nonce is made once per message and kept when the post fails, so sending the unchanged
    // text again carries the same one. An edit or a successful post clears it.
    if (m_nonce.isEmpty())
        m_nonce = cityNonce();
    kjson::Object body;
    if (m_talkV2) {
        body["op"] = "talk";
        body["thread"] = kjson::jstr(m_thread);
    } else {
        body["op"] = "note";
        body["key"] = m_subject.keyValue;
    }
    body["lang"] = kjson::jstr(m_lang);
    body["text"] = kjson::jstr(typed);
    body["nonce"] = kjson::jstr(m_nonce);
    const QString endpoint = m_talkV2 ? QStringLiteral("talk") : QStringLiteral("chat");
    QCoro::Task<void> posting =
        postThenReload(extras, endpoint, std::move(body), [this](const kjson::Object &answer) {
            m_receipt = kjson::str(kjson::at(answer, "receipt"));
            if (m_talkV2) {
                // Takes over the turn from the post's own answer, so that the render() below shows
                // it without waiting for the reload.
                m_doc.turn = office_world::OTalkTurn::fromJson(kjson::at(answer, "turn"));
            }
            m_settingInput = true;
            m_input->clear();
            m_settingInput = false;
            m_nonce.clear();
            render();
        });
    co_await std::move(posting);
}

// Answers a message's proposal: an empty `mode` dismisses it, any other ("note" or "task")
// confirms it in that mode. It shares m_busy with send(), so one post runs at a time.
QCoro::Task<void> AiOfficeAgentChat::proposal(qint64 messageId, QString mode)
{
    auto *extras = dynamic_cast<AiScreenExtras *>(m_source);
    if (m_busy || !extras)
        co_return;
    m_busy = true;
    renderFooter();
    kjson::Object body;
    body["op"] = mode.isEmpty() ? "dismiss" : "confirm";
    body["message_id"] = messageId;
    if (!mode.isEmpty())
        body["mode"] = kjson::jstr(mode);
    body["lang"] = kjson::jstr(m_lang);
    QCoro::Task<void> posting = postThenReload(extras, QStringLiteral("talk"), std::move(body), {});
    co_await std::move(posting);
}

// Common tail of send() and proposal(): posts, hands the answer to `took` if there is one,
// reloads, and ends the busy state. Callers set m_busy beforehand. `took` may use the panel
// freely, because it runs only after the check that the panel still exists.
QCoro::Task<void> AiOfficeAgentChat::postThenReload(AiScreenExtras *extras, QString endpoint,
                                                    kjson::Object body,
                                                    std::function<void(const kjson::Object &)> took)
{
    QPointer<AiOfficeAgentChat> self(this);
    try {
        QCoro::Task<kjson::Object> posting = extras->post(endpoint, m_lang, std::move(body));
        const kjson::Object answer = co_await std::move(posting);
        if (!self)
            co_return;
        if (took)
            took(answer);
        // Awaited while m_busy is still true, so the proposal buttons this reload creates start
        // out disabled and are enabled by the last renderFooter().
        QCoro::Task<void> loading = load();
        co_await std::move(loading);
        if (!self)
            co_return;
    } catch (...) {
        if (!self)
            co_return;
        m_error = text(QStringLiteral("unavailable"));
        render();
    }
    // Reached on success and on failure; otherwise one failed post would leave the buttons
    // disabled for good.
    m_busy = false;
    renderFooter();
}

// Decides whether the footer shows the input or an explaining line. Talk mode asks for canTalk;
// chat mode has the same condition as confirming a proposal.
bool AiOfficeAgentChat::mayWrite() const
{
    if (m_talkV2)
        return m_doc.canTalk;
    return canConfirm();
}

bool AiOfficeAgentChat::canConfirm() const
{
    return m_doc.canDelegate && m_doc.bridge;
}

// Builds the card of one message: sender, selectable text, files and, with a proposal, its
// buttons. The sender of a message that isn't the user's own is the document's subject name, then
// the subject's title, then the general conversation text, whichever is first not empty.
QWidget *AiOfficeAgentChat::talkMessage(const office_world::OTalkMessage &message, bool confirm,
                                        QWidget *parent)
{
    const bool own = message.own;
    QWidget *box = card(own ? kOwnCard : kCard, parent);
    auto *column = static_cast<QVBoxLayout *>(box->layout());
    QString who;
    if (own) {
        who = text(QStringLiteral("write"));
    } else {
        who = m_doc.subjectName;
        if (who.isEmpty())
            who = m_subject.title;
        if (who.isEmpty())
            who = text(QStringLiteral("conversation"));
    }
    column->addWidget(plainLabel(who, box, kSmall, 11));
    QLabel *body = plainLabel(message.text, box, 0xFFFFFFFF, 14, true);
    body->setObjectName(QStringLiteral("office-chat-text"));
    column->addWidget(body);
    for (const office_world::OTalkFile &file : message.files) {
        column->addWidget(plainLabel(
            file.name + QStringLiteral(" · ") + file.size + QStringLiteral(" B"), box, kFiles, 12));
    }
    if (message.proposal) {
        // Copied out because the click handler outlives `message`: the next load replaces the
        // m_doc that holds it.
        const qint64 id = message.id;
        const bool note = message.canNote;
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto add = [&](const QString &key, const QString &mode) {
            auto *button = new QPushButton(text(key), box);
            button->setObjectName(QStringLiteral("office-chat-") + key);
            button->setEnabled(!m_busy);
            connect(button, &QPushButton::clicked, this, [this, id, mode] { proposal(id, mode); });
            // Remembered so that renderFooter() can switch the buttons with m_busy without
            // rebuilding the list.
            m_proposalButtons.append(button);
            row->addWidget(button);
        };
        // With `confirm` and canNote the row is send_note, new_task_alt, dismiss; with `confirm`
        // alone it is open_task, dismiss. Without `confirm` only dismiss is left.
        if (confirm) {
            if (note)
                add(QStringLiteral("send_note"), QStringLiteral("note"));
            else
                add(QStringLiteral("open_task"), QStringLiteral("task"));
            if (note)
                add(QStringLiteral("new_task_alt"), QStringLiteral("task"));
        }
        add(QStringLiteral("dismiss"), QString());
        row->addStretch(1);
        column->addLayout(row);
    }
    return box;
}

// Rebuilds the list from m_doc, m_error and the receipt, then updates the footer. Nothing is kept
// from the previous drawing, so any state change can simply call it.
void AiOfficeAgentChat::render()
{
    if (!m_items)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_items->layout());
    // The old content goes after this event: one of its buttons may be what led here.
    while (column->count() > 0) {
        QLayoutItem *item = column->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Until the event loop deletes it, the widget is still a child of m_items; the mark
            // keeps it out of cards(), and hiding it takes it off the screen at once.
            widget->setProperty("leaving", true);
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item to the caller. Deleting it frees the item only; its
        // widget goes by deleteLater().
        delete item;
    }
    // These buttons belong to the cards just dropped. Keeping the pointers would let
    // renderFooter() reach deleted widgets later.
    m_proposalButtons.clear();
    QWidget *items = m_items;
    if (m_talkV2) {
        const QList<office_world::OTalkMessage> &messages = m_doc.messages;
        const bool turn = turnActive();
        if (messages.isEmpty() && !turn)
            column->addWidget(plainLabel(text(QStringLiteral("thread_empty")), items, kEmpty));
        const bool confirm = canConfirm();
        // Shows only the newest kMaxMessages. For a shorter list the difference is negative and is
        // raised to 0, so all of it is shown.
        const qsizetype first = std::max<qsizetype>(0, messages.size() - kMaxMessages);
        for (qsizetype i = first; i < messages.size(); ++i)
            column->addWidget(talkMessage(messages.at(i), confirm, items));
        const QString &live = m_doc.live;
        if (!live.isEmpty())
            column->addWidget(plainLabel(live, items, kAmber, 13));
        if (turn) {
            QString line = m_doc.turn.text;
            // A turn without text of its own is described by its state, through the text key "st_"
            // plus the state.
            if (line.isEmpty())
                line = text(QStringLiteral("st_") + m_doc.turn.state);
            QLabel *label = plainLabel(line, items, 0xFFFFFFFF, 13);
            label->setObjectName(QStringLiteral("office-chat-turn"));
            column->addWidget(label);
        }
    } else {
        QStringList shown;
        // Lines that are present but empty give no cards at all; only when they are absent does
        // the subject's progress, or else its title, stand in.
        if (m_doc.agentLines) {
            shown = *m_doc.agentLines;
        } else {
            QString one = m_subject.progress;
            if (one.isEmpty())
                one = m_subject.title;
            shown.append(one);
        }
        for (const QString &line : shown) {
            QWidget *box = card(kCard, items);
            QLabel *body = plainLabel(line, box, 0xFFFFFFFF, 14, true);
            body->setObjectName(QStringLiteral("office-chat-text"));
            box->layout()->addWidget(body);
            column->addWidget(box);
        }
    }
    if (!m_error.isEmpty()) {
        QLabel *label = plainLabel(m_error, items, kOrange, 13);
        label->setObjectName(QStringLiteral("office-chat-error"));
        column->addWidget(label);
    }
    if (!m_receipt.isEmpty()) {
        QLabel *label = plainLabel(text(m_receiptStatus), items, kAmber, 13);
        label->setObjectName(QStringLiteral("office-chat-receipt"));
        column->addWidget(label);
    }
    column->addStretch(1);
    renderFooter();
}

// Brings the footer in line with the permissions, the busy state and the turn. Unlike render() it
// leaves the message list and the typed text alone, so it can run at the start and end of a post.
void AiOfficeAgentChat::renderFooter()
{
    const bool write = mayWrite();
    m_input->setVisible(write);
    m_send->setVisible(write);
    m_footerLine->setVisible(!write);
    // Sending also waits for an active turn to end, while the proposal buttons below depend on
    // m_busy alone.
    m_send->setEnabled(!m_busy && !turnActive());
    for (QPushButton *button : std::as_const(m_proposalButtons))
        button->setEnabled(!m_busy);
    if (!write) {
        const bool delegate = m_doc.canDelegate;
        // Says why writing is off: "host" when the user may delegate, "permission" when not.
        m_footerLine->setText(
            text(delegate ? QStringLiteral("host") : QStringLiteral("permission")));
    }
    // Set again on each pass, because the office's own texts arrive after the constructor first
    // set it.
    m_input->setPlaceholderText(text(QStringLiteral("write")));
}

// Sets the input's height from its line count; the textChanged handler calls it after each change.
void AiOfficeAgentChat::fitInput()
{
    // One to four lines, growing with the text (the plain text layout counts in lines).
    const QFontMetricsF metrics(m_input->font());
    const double line = metrics.lineSpacing();
    const double counted = m_input->document()->documentLayout()->documentSize().height();
    // Wrapped lines count too, and the block count is the lower bound. Two paragraphs, one of them
    // wrapped once, give 3 lines; an empty input gives 1; ten lines give 4, and the rest scrolls.
    const int lines =
        std::clamp(std::max(int(std::ceil(counted)), m_input->document()->blockCount()), 1, 4);
    // The frame and the document margin lie outside the lines, once above and once below. With a
    // spacing of 17.5, 3 lines need 53 px after rounding up; a frame of 1 and a margin of 4 add
    // 10, which makes 63.
    const int frame = 2 * m_input->frameWidth() + int(m_input->document()->documentMargin() * 2);
    m_input->setFixedHeight(int(std::ceil(lines * line)) + frame);
}

} // namespace ai_office
