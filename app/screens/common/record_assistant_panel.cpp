/*
 * Shows a chat about one record: a gradient header, a scrolling list of bubbles and an input row.
 * The constructor builds the widgets, and loadConfig() then fetches or reuses the presentation and
 * adds the greeting. send() puts the question and a pending bubble into m_msgs, posts the
 * conversation and swaps the pending bubble for a reply or an error. m_msgs holds the chat and
 * rebuildMessages() recreates the bubbles from it; rebuildHeader() does the same from m_cfg and
 * m_owuiUrl. Both requests check a QPointer before touching members again, because the panel can
 * be destroyed while they wait.
 */
#include "screens/common/record_assistant_panel.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "core/workspace.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/common/model/endpoints.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/views/rich_reply.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <chrono>

namespace {

// Also the ground of the enabled send button, so a change here recolours both.
constexpr QColor kUserBubble = KTone::kChosen;
constexpr QColor kErrorText = KRole::kDangerStrong;
constexpr QColor kErrorGround = KRole::kDangerSoft;
constexpr QColor kErrorBorder = KTone::kRed300;
constexpr QColor kListGround = KRole::kSurfaceMuted;
constexpr QColor kHeaderFrom = KTone::kMidnight;
constexpr QColor kHeaderTo = KRole::kAccentDeep;
// Upper limit in pixels; a short message gets a narrower bubble, since rebuildMessages() inserts
// it with an alignment instead of letting it fill the row.
constexpr int kBubbleWidth = 360;
constexpr auto kSendTimeout = std::chrono::seconds(300);

/// Presentations by workspace, user, language and entity type, for the run or until sign-out.
QHash<QString, RecordAssistantPage> &configCache()
{
    static QHash<QString, RecordAssistantPage> cache;
    // Each composition root has its own session: watch the live one, whichever it is.
    static QPointer<KSession> watched;
    // A session other than the watched one empties the cache and gets its own sign-out connection.
    // The QPointer turns null when a session is destroyed, so a later session counts as new even
    // if it is allocated at the same address.
    if (KSession::hasInstance() && watched != &KSession::instance()) {
        cache.clear();
        watched = &KSession::instance();
        // The signal is filtered through signedIn(), so entries survive a change that leaves the
        // user signed in. The lambda looks the session up again instead of capturing it.
        QObject::connect(watched.data(), &KSession::changed, qApp, [] {
            if (KSession::hasInstance() && !KSession::instance().signedIn())
                configCache().clear();
        });
    }
    return cache;
}

// Joins the four parts with colons and reads the live workspace and session at each call. After a
// language change the key differs, so the lookup misses and the presentation is requested again,
// while the entry for the earlier language stays usable.
QString cacheKey(const QString &entityType)
{
    return KWorkspaceStore::instance().current().key() + QLatin1Char(':') +
           KSession::instance().userId() + QLatin1Char(':') + KSession::instance().lang() +
           QLatin1Char(':') + entityType;
}

/// The dark blue header behind the agent's name.
class KAssistantHeader final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient runs from the top left to the bottom right corner and is built from the
        // current size at each paint, so it follows a resize.
        QLinearGradient ground(0, 0, width(), height());
        ground.setColorAt(0, kHeaderFrom);
        ground.setColorAt(1, kHeaderTo);
        painter.fillRect(rect(), ground);
    }
};

} // namespace

// Builds the column from top to bottom: header, messages, web link, input row. The calls at the
// end depend on the widgets made before them: rebuildHeader() uses m_header and m_owui, and
// setBusy() uses m_input, m_send and m_sendSpinner.
KRecordAssistantPanel::KRecordAssistantPanel(qint64 id, QString entityType, QString entityLabel,
                                             QWidget *parent)
    : QWidget(parent), m_id(id), m_entityType(std::move(entityType)),
      m_entityLabel(std::move(entityLabel))
{
    setObjectName(QStringLiteral("ai-rec-panel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new KAssistantHeader(this);
    column->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ai-rec-messages"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listHolder = new QWidget;
    // A plain QWidget does not paint its palette's window colour over its parent unless this is
    // set, so the ground colour below depends on it.
    listHolder->setAutoFillBackground(true);
    QPalette ground = listHolder->palette();
    ground.setColor(QPalette::Window, kListGround);
    listHolder->setPalette(ground);
    m_list = new QVBoxLayout(listHolder);
    m_list->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    m_list->setSpacing(KTheme::kSpaceS);
    // This stretch must stay the last item of the list. It pushes a short chat to the top, and
    // rebuildMessages() inserts in front of it and clears down to it.
    m_list->addStretch(1);
    m_scroll->setWidget(listHolder);
    column->addWidget(m_scroll, 1);

    m_owui = new QPushButton(this);
    m_owui->setObjectName(QStringLiteral("ai-rec-owui"));
    m_owui->setFlat(true);
    m_owui->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kPrimary));
    m_owui->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;padding:6px 12px;"
                                         "text-align:left;}")
                              .arg(KTheme::kPrimary.name()));
    m_owui->hide();
    // The address is read at the click, so the button opens the latest one, whether it came from
    // the presentation or from a reply.
    connect(m_owui, &QPushButton::clicked, this, [this] { kOpenWeb(m_owuiUrl); });
    column->addWidget(m_owui);

    auto *inputRow = new QWidget(this);
    inputRow->setStyleSheet(QStringLiteral("background:%1;").arg(KTheme::kSurface.name()));
    auto *row = new QHBoxLayout(inputRow);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceM);
    row->setSpacing(KTheme::kSpaceS);
    m_input = new QPlainTextEdit(inputRow);
    m_input->setObjectName(QStringLiteral("ai-rec-input"));
    // Tab leaves the field for the next control instead of typing a tab character.
    m_input->setTabChangesFocus(true);
    // Routes the field's key presses through eventFilter(), which is how Enter sends.
    m_input->installEventFilter(this);
    const int line = m_input->fontMetrics().lineSpacing();
    m_input->setMinimumHeight(line + 18);
    m_input->setMaximumHeight(line * 4 + 18);
    m_input->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The field grows with its text from one line to four and scrolls beyond that. With a line
    // spacing of 20, one line gives 38 pixels, three give 78, and four or more give 98.
    connect(m_input->document(), &QTextDocument::contentsChanged, this, [this, line] {
        const int lines = std::clamp(int(m_input->document()->lineCount()), 1, 4);
        m_input->setFixedHeight(line * lines + 18);
    });
    // An untouched document has not emitted contentsChanged yet, so the height for one line is set
    // here.
    m_input->setFixedHeight(line + 18);
    row->addWidget(m_input, 1);
    m_send = new QPushButton(inputRow);
    m_send->setObjectName(QStringLiteral("ai-rec-send"));
    m_send->setMinimumSize(48, 46);
    m_send->setIcon(KIcons::named(QStringLiteral("send"), KTheme::kOnPrimary));
    m_send->setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;"
                                         "border-radius:12px;}"
                                         "QPushButton:disabled{background:%2;}")
                              .arg(kUserBubble.name(), KTheme::kIconMuted.name()));
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    // A child of the button but in no layout, so setBusy() has to centre it by hand.
    m_sendSpinner = new KLoading(m_send);
    m_sendSpinner->setFixedSize(22, 22);
    m_sendSpinner->hide();
    row->addWidget(m_send, 0, Qt::AlignBottom);
    column->addWidget(inputRow);

    rebuildHeader();
    setBusy(false);
    QPointer<KRecordAssistantPanel> self(this);
    // Waits for the event loop because a cached presentation lets loadConfig() run to its end
    // without suspending. Called directly, it would emit messagesChanged inside the constructor,
    // before anyone could connect to it.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->loadConfig();
    });
}

void KRecordAssistantPanel::clearConfigCache()
{
    configCache().clear();
}

QString KRecordAssistantPanel::greetingLabel(const QString &entityLabel, qint64 id)
{
    if (entityLabel.isEmpty())
        return QStringLiteral("#") + QString::number(id);
    return entityLabel + QStringLiteral(" (#") + QString::number(id) + QLatin1Char(')');
}

// Keeps the order of the list and leaves out what exists only for display. For a greeting, the
// user's "Hi" and a pending bubble, the result is [{"role":"user","content":"Hi"}]; with nothing
// to keep, it is an empty array.
QByteArray KRecordAssistantPanel::conversationJson(const QList<Msg> &messages)
{
    kjson::Array list;
    for (const Msg &msg : messages) {
        if (msg.pending || msg.error || msg.greeting)
            continue;
        kjson::Object item;
        item["role"] = kjson::jstr(msg.role);
        item["content"] = kjson::jstr(msg.text);
        list.push_back(std::move(item));
    }
    return kjson::serialize(list);
}

// Looks up a text by two names: `name` among the words of the presentation, `key` among the
// built-in translations. An empty server word counts as absent, so the built-in text is used.
QString KRecordAssistantPanel::t(const char *name, const char *key) const
{
    const QString server = m_cfg.word(QString::fromLatin1(name));
    return server.isEmpty() ? S::t(QString::fromLatin1(key)) : server;
}

// Fills m_cfg from the cache or the server, then adds the greeting. A failed request is not
// cached, so the next panel for the same key asks again, and the greeting still appears with the
// built-in text.
QCoro::Task<void> KRecordAssistantPanel::loadConfig()
{
    QPointer<KRecordAssistantPanel> guard(this);
    // Taken before the wait, so the answer is stored under the workspace, user and language that
    // were current when it was requested.
    const QString key = cacheKey(m_entityType);
    std::optional<RecordAssistantPage> config;
    if (configCache().contains(key)) {
        config = configCache().value(key);
    } else {
        try {
            kjson::Object query;
            query["entity_type"] = kjson::jstr(m_entityType);
            QCoro::Task<kjson::Object> loading = KApi::instance().get(
                area::common_views::endpoints::kRecordAssistantPage.url(), query);
            const kjson::Object answer = co_await std::move(loading);
            RecordAssistantPage page = RecordAssistantPage::fromJson(answer);
            // Stored before the guard check below, so the answer serves the next panel even if
            // this one was closed meanwhile.
            configCache().insert(key, page);
            config = std::move(page);
        } catch (...) {
            // The built-in texts and the default agent serve instead.
        }
    }
    // From here on members are used, so a panel destroyed during the wait must end the coroutine
    // first.
    if (!guard)
        co_return;
    if (config) {
        m_cfg = std::move(*config);
        m_owuiUrl = m_cfg.owuiUrl;
    }
    // For the label "Pump" and id 7, "%s" becomes "Pump (#7)". A greeting without "%s" is left as
    // it is.
    const QString greeting = t("greeting", "ai_rec_greeting")
                                 .replace(QStringLiteral("%s"), greetingLabel(m_entityLabel, m_id));
    // The last flag marks the message as the greeting, which keeps it out of the posted
    // conversation.
    m_msgs.append({QStringLiteral("assistant"), greeting, false, false, true});
    rebuildHeader();
    rebuildMessages();
}

// Runs one round of question and answer. The members are changed before the wait and again after
// the guard; in between, results go into locals only. A question that failed stays in m_msgs
// without an error flag, so the next post carries it too: after A fails, asking B sends A and then
// B, without the error bubble between them.
QCoro::Task<void> KRecordAssistantPanel::send()
{
    const QString question = m_input->toPlainText().trimmed();
    // Blank input is dropped silently. The busy check matters because nothing else here stops a
    // second call to this public method while a request runs.
    if (question.isEmpty() || m_busy)
        co_return;
    QPointer<KRecordAssistantPanel> guard(this);
    m_input->clear();
    // Set before the first suspension, so a call arriving during the wait meets the check above.
    setBusy(true);
    m_msgs.append({QStringLiteral("user"), question, false, false, false});
    m_msgs.append(
        {QStringLiteral("assistant"), t("thinking", "ai_rec_thinking"), true, false, false});
    rebuildMessages();

    KMultipartForm form;
    form.addField(QStringLiteral("entity_type"), m_entityType);
    form.addField(QStringLiteral("entity_id"), QString::number(m_id));
    form.addField(QStringLiteral("entity_label"), m_entityLabel);
    // The question is already in m_msgs and so is the last entry posted; the pending bubble after
    // it is skipped by conversationJson().
    form.addField(QStringLiteral("messages"), QString::fromUtf8(conversationJson(m_msgs)));
    QString reply;
    QString reason;
    QString owui;
    try {
        // The timeout is handed over in milliseconds, so the 300 seconds become 300000.
        QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
            area::common_views::endpoints::kRecordAssistantPage.url(), form,
            std::chrono::duration_cast<std::chrono::milliseconds>(kSendTimeout));
        const kjson::Object answer = co_await std::move(posting);
        const RecordAssistantReply read = RecordAssistantReply::fromJson(answer);
        reply = read.content;
        owui = read.owuiChatUrl;
        // An answer that arrives without content is treated as a failure, and its own error text
        // becomes the reason.
        if (reply.isEmpty())
            reason = read.error;
    } catch (const KApiError &error) {
        // Only words meant for people go in the brackets; a code word stays in the log.
        reason = kHasOwnWords(error) ? error.message() : QString();
    } catch (...) {
        reason.clear();
    }
    if (!guard)
        co_return;
    // An answer without a chat address leaves the earlier one in place, so the link does not
    // disappear.
    if (!owui.isEmpty())
        m_owuiUrl = owui;
    // Removes the "thinking" bubble on success and failure alike, before the final message takes
    // its place at the end.
    m_msgs.removeIf([](const Msg &msg) { return msg.pending; });
    if (!reply.isEmpty()) {
        m_msgs.append({QStringLiteral("assistant"), reply, false, false, false});
    } else {
        // With the reason "quota" the bubble reads as the error text followed by " (quota)";
        // without a reason the brackets are left out too.
        QString text = t("error", "ai_rec_error");
        if (!reason.isEmpty())
            text += QStringLiteral(" (") + reason + QLatin1Char(')');
        m_msgs.append({QStringLiteral("assistant"), text, false, true, false});
    }
    setBusy(false);
    rebuildHeader();
    rebuildMessages();
}

// Enter on either part of the keyboard sends, and returning true keeps the editor from also
// inserting a line break. With Shift held the event passes on, so the editor starts a new line.
bool KRecordAssistantPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            // The returned task is dropped on purpose: a QCoro task starts running when it is
            // called and carries on without its handle.
            send();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Switches the field, button and spinner together with m_busy, so the widgets and the check in
// send() agree. It also sets the tool tip and placeholder anew, as their words can come from
// m_cfg.
void KRecordAssistantPanel::setBusy(bool busy)
{
    m_busy = busy;
    m_input->setEnabled(!busy);
    m_send->setEnabled(!busy);
    // The icon is removed while busy so that it does not show behind the spinner.
    m_send->setIcon(busy ? QIcon() : KIcons::named(QStringLiteral("send"), KTheme::kOnPrimary));
    m_send->setToolTip(t("send", "ai_rec_send").toHtmlEscaped());
    m_sendSpinner->setVisible(busy);
    // Centred on the button's current size at each call. At the button's minimum of 48 by 46, the
    // 22 pixel spinner lands at (13, 12).
    m_sendSpinner->move((m_send->width() - m_sendSpinner->width()) / 2,
                        (m_send->height() - m_sendSpinner->height()) / 2);
    m_input->setPlaceholderText(t("placeholder", "ai_rec_placeholder"));
}

// Throws the header's contents away and builds them again from m_cfg. It runs once in the
// constructor with the defaults, then after the presentation is loaded and after each completed
// question.
void KRecordAssistantPanel::rebuildHeader()
{
    // A widget holds one layout at a time, so the old one must go before the new one is installed.
    // Deleting a layout does not delete its widgets, which is why they are deleted separately.
    delete m_header->layout();
    // Direct children only: deeper ones are deleted by their parents, and listing them here would
    // delete them twice.
    qDeleteAll(m_header->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM);
    row->setSpacing(KTheme::kSpaceM);

    const QString &avatar = m_cfg.agentAvatar;
    if (!avatar.isEmpty()) {
        KImage::Options options;
        options.url = avatar;
        options.width = 36;
        options.height = 36;
        // Half of the 36 pixel side, which makes the picture a circle.
        options.radius = 18;
        options.background = kCssColor(KCSS_WHITE, 40);
        auto *picture = new KImage(options, m_header);
        picture->setObjectName(QStringLiteral("ai-rec-avatar"));
        picture->setFixedSize(36, 36);
        row->addWidget(picture, 0, Qt::AlignTop);
    } else {
        const QString &emoji = m_cfg.agentEmoji;
        auto *face = kPlainLabel(emoji.isEmpty() ? QStringLiteral("🤖") : emoji, m_header);
        face->setObjectName(QStringLiteral("ai-rec-avatar"));
        face->setFixedSize(36, 36);
        face->setAlignment(Qt::AlignCenter);
        face->setStyleSheet(QStringLiteral("background:" KCSS_WHITE_RGBA_40 ";border-radius:18px;"
                                           "font-size:%1px;")
                                .arg(KTheme::px(20)));
        row->addWidget(face, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    const QString &agentName = m_cfg.agentName;
    auto *name = kPlainLabel(agentName.isEmpty() ? QStringLiteral("Vask") : agentName, m_header);
    name->setObjectName(QStringLiteral("ai-rec-agent"));
    name->setStyleSheet(
        QStringLiteral("color:white;font-weight:700;font-size:%1px;").arg(KTheme::px(16)));
    texts->addWidget(name);
    auto *role = kPlainLabel(t("role", "ai_rec_role"), m_header);
    role->setStyleSheet(
        QStringLiteral("color:" KCSS_WHITE_RGBA_210 ";font-size:%1px;").arg(KTheme::px(12)));
    texts->addWidget(role);
    // With the label "Pump" and id 7 this is "Pump · #7"; without a label, the subtitle text
    // followed by " #7".
    const QString record =
        m_entityLabel.isEmpty()
            ? t("subtitle", "ai_rec_subtitle") + QStringLiteral(" #") + QString::number(m_id)
            : m_entityLabel + QStringLiteral(" · #") + QString::number(m_id);
    auto *recordLine = new QLabel(m_header);
    recordLine->setObjectName(QStringLiteral("ai-rec-record"));
    recordLine->setTextFormat(Qt::PlainText);
    recordLine->setText(recordLine->fontMetrics().elidedText(record, Qt::ElideRight, 300));
    // The tool tip carries the whole text when the line is cut at 300 pixels. Qt renders tool tips
    // that look like rich text, so escaping keeps markup in a record's name from being
    // interpreted.
    recordLine->setToolTip(record.toHtmlEscaped());
    recordLine->setStyleSheet(
        QStringLiteral("color:" KCSS_WHITE_RGBA_230 ";font-size:%1px;").arg(KTheme::px(12)));
    texts->addWidget(recordLine);
    row->addLayout(texts, 1);
    auto *close = new QToolButton(m_header);
    close->setObjectName(QStringLiteral("ai-rec-close"));
    close->setAutoRaise(true);
    close->setIcon(KIcons::named(QStringLiteral("close"), Qt::white));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(t("close", "ai_rec_close").toHtmlEscaped());
    connect(close, &QToolButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    row->addWidget(close, 0, Qt::AlignTop);

    // The link sits outside the header but is refreshed here, because loadConfig() and send() both
    // call this method after they may have changed m_owuiUrl.
    m_owui->setText(t("owui", "ai_rec_owui"));
    m_owui->setVisible(!m_owuiUrl.isEmpty());
}

// Recreates the bubbles from m_msgs instead of patching them, so a change to the list has to be
// followed by a call to this method.
void KRecordAssistantPanel::rebuildMessages()
{
    // Stops at one item, the closing stretch. takeAt() hands the layout item to the caller, so it
    // is deleted here, while its widget is hidden at once and destroyed later by the event loop.
    while (m_list->count() > 1) {
        QLayoutItem *item = m_list->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    int index = 0;
    for (const Msg &msg : std::as_const(m_msgs)) {
        const bool mine = msg.role == QLatin1String("user");
        auto *bubble = new QFrame;
        // Numbered from 0 by position. The style sheets below select by this name: QLabel is
        // itself a QFrame, so a bare QFrame rule would also give the labels inside the bubble a
        // ground and border.
        bubble->setObjectName(QStringLiteral("ai-rec-msg-%1").arg(index++));
        bubble->setMaximumWidth(kBubbleWidth);
        bubble->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        auto *inner = new QHBoxLayout(bubble);
        inner->setContentsMargins(12, 9, 12, 9);
        inner->setSpacing(KTheme::kSpaceS);
        // Tested first because a pending message has the assistant's role too; the last branch is
        // left with replies and the greeting.
        if (msg.pending) {
            auto *spinner = new KLoading(bubble);
            spinner->setFixedSize(16, 16);
            inner->addWidget(spinner);
            auto *label = kPlainLabel(msg.text, bubble);
            label->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kMuted.name()));
            inner->addWidget(label, 1);
            bubble->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border-radius:14px;}")
                                      .arg(bubble->objectName()));
        } else if (mine) {
            auto *label = kPlainLabel(msg.text, bubble);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setStyleSheet(QStringLiteral("color:white;"));
            inner->addWidget(label);
            bubble->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border-radius:14px;}")
                                      .arg(bubble->objectName(), kUserBubble.name()));
        } else if (msg.error) {
            auto *label = kPlainLabel(msg.text, bubble);
            label->setObjectName(QStringLiteral("ai-rec-error"));
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            label->setStyleSheet(QStringLiteral("color:%1;").arg(kErrorText.name()));
            inner->addWidget(label);
            bubble->setStyleSheet(
                QStringLiteral("QFrame#%1{background:%2;border:1px solid %3;"
                               "border-radius:14px;}")
                    .arg(bubble->objectName(), kErrorGround.name(), kErrorBorder.name()));
        } else {
            inner->addWidget(new KRichReply(msg.text, bubble));
            bubble->setStyleSheet(QStringLiteral("QFrame#%1{background:white;border:1px solid %2;"
                                                 "border-radius:14px;}")
                                      .arg(bubble->objectName(), KTheme::kLine.name()));
        }
        // Inserts in front of the stretch, which keeps the order of m_msgs: with the stretch alone
        // the first bubble goes to index 0, the second to index 1.
        m_list->insertWidget(m_list->count() - 1, bubble, 0, mine ? Qt::AlignRight : Qt::AlignLeft);
    }
    Q_EMIT messagesChanged();
    toEnd();
}

void KRecordAssistantPanel::toEnd()
{
    QPointer<KRecordAssistantPanel> self(this);
    // The new bubbles have not been laid out yet, so the scroll range is read one event-loop turn
    // later.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        QScrollBar *bar = self->m_scroll->verticalScrollBar();
        // The scroll bar clamps values to its range, so overshooting is harmless and leaves room
        // for growth during the animation. With a maximum of 1000 the target is 1200; if the
        // content grows to 1100 meanwhile, the list still ends at 1100.
        const int end = bar->maximum() + 200;
        const int duration = KMotion::ms(KTheme::kDurationMedium);
        if (duration <= 0) {
            bar->setValue(end);
            return;
        }
        auto *animation = new QVariantAnimation(self);
        animation->setStartValue(bar->value());
        animation->setEndValue(end);
        animation->setDuration(duration);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        QPointer<QScrollBar> target(bar);
        connect(animation, &QVariantAnimation::valueChanged, self, [target](const QVariant &v) {
            if (target)
                target->setValue(v.toInt());
        });
        // The animation deletes itself when it ends, so no member keeps track of it.
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Opens the panel over the context's window and finishes when the overlay closes, so a caller can
// await it. Without a context or an overlay host it returns at once, before a panel is created.
QCoro::Task<void> showRecordAi(QWidget *context, qint64 id, QString entityType, QString entityLabel)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    auto *panel = new KRecordAssistantPanel(id, std::move(entityType), std::move(entityLabel));
    KOverlayOptions options;
    options.objectName = QStringLiteral("ai-rec-surface");
    const int windowWidth = context->window()->width();
    // A window at least as wide as the breakpoint gets a side panel 440 pixels wide; a narrower
    // one gets a sheet whose height factor is 0.86.
    const bool side = windowWidth >= KTheme::kBreakpointWide;
    options.scrimOpacity = 0.33;
    options.surface = KTheme::kSurface;
    if (side)
        options.width = 440;
    else
        options.heightFactor = 0.86;
    QCoro::Task<std::optional<QVariant>> shown =
        host->showOverlay(side ? KOverlayKind::SidePanel : KOverlayKind::Sheet, panel, options);
    const std::optional<QVariant> closed = co_await std::move(shown);
    Q_UNUSED(closed);
}
