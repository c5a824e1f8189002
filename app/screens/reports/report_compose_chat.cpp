// The composer's chat with the assistant Pellix: sending messages with the chat's files,
// polling for a reply whose sending broke off, reading the action a reply carries, and the
// views of the chat step.
#include "l10n/failure_text.h"
#include "screens/reports/report_compose_screen.h"
#include "screens/reports/reports_palette.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_files.h"
#include "screens/requests/model/requests_args.h"
#include "ui/kit/action_button.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The frame's maximum width. bubble() sets side margins of 14, so the text inside gets at most 560
// - 28 = 532 pixels.
constexpr int kComposeBubbleWidth = 560;
constexpr int kComposeColumnWidth = 760;

/// A bubble's text: as wide as its longest line up to the bubble's width, so short messages
/// make narrow bubbles and long ones wrap at the full width.
class ComposeBubbleText final : public QLabel {
public:
    using QLabel::QLabel;

    // A widest line of 100 pixels gives a label 102 wide, and one of 900 gives 532 with wrapping.
    // The height is then asked for exactly that width, so wrapped lines are not cut off.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString &line : text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const int width = std::min(widest + 2, kComposeBubbleWidth - 28);
        return {width, heightForWidth(width)};
    }
};

/// `inner` centred, at most the composer's column wide.
QWidget *composeColumn(QWidget *inner, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    inner->setMaximumWidth(kComposeColumnWidth);
    row->addStretch(1);
    // The weight of 100 against 1 on each side gives the inner widget nearly the whole width until
    // it reaches its maximum. In 1000 pixels it stops at 760 and the side stretches share the
    // other 240, so it stays centred.
    row->addWidget(inner, 100);
    row->addStretch(1);
    return holder;
}

} // namespace

// Splits a reply into the text to show and the action it carries in a fenced block. "Done.
// ```pellix-action {…}```" gives the text "Done." and the object as the action.
ReportPellixReply ReportComposeScreen::parseReply(const QString &reply)
{
    // The lazy group stops at the first closing fence, and [\s\S] lets the block span several
    // lines. Only the first block is taken; a second one would stay in the text.
    static const QRegularExpression block(QStringLiteral("```pellix-action\\s*([\\s\\S]*?)```"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = block.match(reply);
    if (!match.hasMatch())
        return {reply, std::nullopt};
    ReportPellixReply out;
    // The text before and after the block is joined. A reply that is nothing but a block leaves an
    // empty text, for which handleReply shows "…".
    out.text = (reply.left(match.capturedStart()) + reply.mid(match.capturedEnd())).trimmed();
    const std::optional<kjson::Value> decoded = kjson::parse(match.captured(1).trimmed().toUtf8());
    // A block that is not a JSON object has still been cut from the text, so the user sees the
    // words without broken code and no action follows.
    if (decoded && decoded->is_object())
        out.action = ReportPellixAction::fromJson(decoded->get_object());
    return out;
}

// Gives the report type for the actions that are filed without a further step. An empty result
// means the action is not one of these, and pellixAction then does nothing.
QString ReportComposeScreen::filedTypeOf(const ReportPellixAction &action)
{
    const QString type = action.kind();
    if (type == u"idea")
        return QStringLiteral("criativo");
    if (type == u"bug" || type == u"guide")
        return type;
    return {};
}

void ReportComposeScreen::append(Msg msg)
{
    // The message is stored before any widget is made. While there is no chat pane only the list
    // grows, and buildChatPane later makes the bubbles from it.
    m_msgs.append(std::move(msg));
    if (m_chatList) {
        // Bubbles stand before the progress row and the closing stretch.
        m_chatList->insertWidget(m_chatList->count() - 2,
                                 bubble(m_msgs.last(), int(m_msgs.size()) - 1));
        scrollChatDown();
    }
    Q_EMIT messagesChanged();
}

void ReportComposeScreen::scrollChatDown()
{
    if (!m_chatScroll)
        return;
    // The pane can be torn down before the timer fires. With the scroll area as the timer's
    // context, the call is then dropped.
    QPointer<QScrollArea> scroll = m_chatScroll;
    // After the next frame, when the new bubble has its height.
    QTimer::singleShot(0, scroll, [scroll] {
        QScrollBar *bar = scroll->verticalScrollBar();
        auto *animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(KMotion::ms(KTheme::kDurationMedium));
        animation->setEasingCurve(QEasingCurve::OutCubic);
        // The maximum is read inside the delayed call, since before it the range does not yet
        // include the new bubble. No start value is set, so the movement begins wherever the user
        // has scrolled to.
        animation->setEndValue(bar->maximum());
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Brings the chat's widgets in line with m_sending and m_submitting, so it has to be called after
// either changes. Each widget is tested because the pane may not exist. The button for other
// reports stays usable during sending and is blocked only by a submission.
void ReportComposeScreen::updateChatControls()
{
    if (m_chatSpinner)
        m_chatSpinner->setVisible(m_sending);
    if (m_attach)
        m_attach->setEnabled(!m_sending && !m_submitting);
    if (m_send)
        m_send->setEnabled(!m_sending && !m_submitting);
    if (m_other)
        m_other->setEnabled(!m_submitting);
}

// Runs one exchange: shows the user's message, opens a chat if needed, posts the message with its
// files and hands the answer to handleReply. A blank text, or a call during a running exchange,
// does nothing and leaves the input as it is.
QCoro::Task<void> ReportComposeScreen::pellixSend()
{
    const QString content = m_input->toPlainText().trimmed();
    if (content.isEmpty() || m_sending)
        co_return;
    QPointer<ReportComposeScreen> self(this);
    m_input->clear();
    // Set before the first co_await, so a second click during the wait meets the guard above. Each
    // way out below that still has a screen must reset it, or the chat would stay locked.
    m_sending = true;
    append({QStringLiteral("user"), content, std::nullopt});
    updateChatControls();

    try {
        // The chat is opened with the first message, and its id is kept for the later ones. If
        // opening fails, the id stays below 1 and the next message tries again.
        if (m_chatId < 1) {
            const QString url = KConfig::pellix();
            kjson::Object body{{"action", "new_chat"},
                               {"title", kjson::jstr(label("pellix_title"))}};
            const kjson::Object opened = co_await KApi::instance().post(url, std::move(body));
            // The screen may have gone during the request. The same test follows each wait in this
            // method before a member is used.
            if (!self)
                co_return;
            m_chatId = int(kjson::integer(kjson::at(opened, "chat_id")));
        }
        KMultipartForm form;
        form.addField(QStringLiteral("action"), QStringLiteral("send_message"));
        form.addField(QStringLiteral("chat_id"), QString::number(m_chatId));
        form.addField(QStringLiteral("content"), content);
        form.addField(QStringLiteral("page_title"), QString::fromLatin1(kPageTitle));
        // Written by the JSON library, so names with quotes or backslashes stay valid.
        kjson::Array names;
        // The names are listed in the same order in which the files are added below. This method
        // does not empty m_chatFiles, so files still in the list go along with the next message
        // too.
        for (const RPickedFile &file : std::as_const(m_chatFiles))
            names.push_back(kjson::jstr(file.name));
        form.addField(QStringLiteral("attachments_info"),
                      QString::fromUtf8(kjson::serialize(kjson::Value(std::move(names)))));
        for (const RPickedFile &file : std::as_const(m_chatFiles))
            file.addTo(form, QStringLiteral("pellix_attachments[]"));

        kjson::Object reply;
        bool lost = false;
        try {
            const QString url = KConfig::pellix();
            // 130,000 milliseconds, a little over two minutes, because the reply comes back in the
            // response to this same request.
            const KApi::Timeout timeout = std::chrono::milliseconds(130'000);
            reply = co_await KApi::instance().postMultipart(url, std::move(form), timeout);
        } catch (const KApiError &error) {
            // After a broken connection the message may have reached the server all the same, so
            // this case is remembered and asked about below. Other errors go to the outer handler.
            // The flag is needed because C++ does not allow co_await inside a catch block.
            if (error.code() != u"network")
                throw;
            lost = true;
        }
        if (!self)
            co_return;
        if (lost) {
            reply = co_await peek(content);
            if (!self)
                co_return;
        }
        // The controls are freed before the reply is handled, because handleReply can go straight
        // on to filing a report, which has its own state.
        m_sending = false;
        updateChatControls();
        handleReply(kjson::str(reply, "content"));
    } catch (const KApiError &error) {
        if (!self)
            co_return;
        // The failure becomes a system bubble in the chat. The error's own message is added in
        // brackets when kHasOwnWords accepts it; otherwise the general text stands alone.
        m_sending = false;
        updateChatControls();
        append({QStringLiteral("system"),
                kHasOwnWords(error) ? label("pellix_error") + QStringLiteral(" (") +
                                          error.message() + QLatin1Char(')')
                                    : label("pellix_error"),
                std::nullopt});
        co_return;
    } catch (...) {
        // Errors of other types are passed on to whoever runs the task, but the chat is unlocked
        // first so that the user can send again.
        if (self) {
            m_sending = false;
            updateChatControls();
            scrollChatDown();
        }
        throw;
    }
    scrollChatDown();
}

// Asks the server repeatedly for the reply to a message whose request broke off. The content is
// taken by value, because a coroutine's reference parameter could outlive the caller's string
// during the waits.
QCoro::Task<kjson::Object> ReportComposeScreen::peek(QString content)
{
    QPointer<ReportComposeScreen> self(this);
    for (int poll = 0; poll < kPeekPolls; ++poll) {
        // The pause comes before the request, the first one included, which gives the server time
        // to finish. A pause that reports false ends the polling with an empty object and no
        // error.
        const bool waited = co_await pause(kPeekPause);
        if (!waited || !self)
            co_return kjson::Object();
        const QString url = KConfig::pellix();
        kjson::Object body{
            {"action", "peek_reply"}, {"chat_id", m_chatId}, {"content", kjson::jstr(content)}};
        kjson::Object answer = co_await KApi::instance().post(url, std::move(body));
        if (!self)
            co_return kjson::Object();
        const QString state = kjson::str(answer, "state");
        // A ready answer is returned whole, and pellixSend reads its "content" just as it does for
        // a direct reply. "not_sent" ends the loop at once, since waiting cannot bring a reply;
        // any other state leads to the next poll.
        if (state == u"ready")
            co_return answer;
        if (state == u"not_sent")
            break;
    }
    // Reached after "not_sent" or when the polls are used up. The outer handler in pellixSend
    // turns it into a system bubble.
    throw KApiError(label("pellix_error"), 0, QStringLiteral("timeout"));
}

void ReportComposeScreen::handleReply(const QString &reply)
{
    ReportPellixReply read = parseReply(reply);
    // The reply's bubble is added before the action runs, so the notice that a report is being
    // opened stands below it.
    append({QStringLiteral("assistant"), read.text.isEmpty() ? QStringLiteral("…") : read.text,
            read.action});
    if (read.action)
        pellixAction(*read.action);
}

void ReportComposeScreen::pellixAction(const ReportPellixAction &action)
{
    const QString type = filedTypeOf(action);
    // Once a report is being filed, further actions from replies are ignored. Types without a
    // filed type are left to the button that actionButton puts in the bubble.
    if (m_filing || type.isEmpty())
        return;
    m_filing = true;
    append({QStringLiteral("assistant"), label("pellix_opening"), std::nullopt});
    // The report takes the subject and description from the action and the files attached to the
    // chat, so the user need not add them again.
    kDetach(submit(type, action.subject, action.description, m_chatFiles, true),
            QStringLiteral("filing the assistant's report"));
}

// Runs when the button in a bubble is pressed. An incident goes on to the details step, the two
// attendance types open a request form, and anything else leads to the choice of type.
void ReportComposeScreen::pressAction(const ReportPellixAction &action)
{
    const QString type = action.kind();
    if (type == u"incident") {
        // The type is set before the step changes, so it is already in place when the details are
        // shown.
        m_type = QStringLiteral("incident");
        setStep(QStringLiteral("details"));
        return;
    }
    if (type == u"time_correction" || type == u"absence_request") {
        AttendanceRequestFormArgs args;
        args.date = action.date;
        args.kind =
            type == u"time_correction" ? QStringLiteral("correction") : QStringLiteral("absence");
        // Only an absence carries an attendance type; for a correction the field keeps its
        // default.
        if (type == u"absence_request")
            args.attendanceType = action.attendanceType;
        QWidget *form = kMakeScreen(args);
        // Over the composer, which stays open under it; what the form returns is not used.
        if (KNavigator *navigator = KNavigator::of(this))
            kDetach(navigator->push(form), QStringLiteral("opening an attendance request"));
        else
            kDetach(KNav::instance().push(form), QStringLiteral("opening an attendance request"));
        return;
    }
    setStep(QStringLiteral("type"));
}

QWidget *ReportComposeScreen::actionButton(const ReportPellixAction &action)
{
    const QString type = action.kind();
    // These are the types that filedTypeOf accepts, so they are filed without a press and get no
    // button. The two lists must change together, or an action would be both filed and offered, or
    // neither.
    if (type == u"bug" || type == u"idea" || type == u"guide")
        return nullptr;
    QString text = label("action_other");
    QString icon = QStringLiteral("list");
    if (type == u"incident") {
        text = label("action_incident");
        icon = KIcons::kWarning;
    } else if (type == u"time_correction") {
        text = label("action_time_correction");
        icon = QStringLiteral("edit_calendar");
    } else if (type == u"absence_request") {
        text = label("action_absence_request");
        icon = QStringLiteral("event_busy");
    }
    // The handler holds its own copy of the action and a guarded pointer to the screen, so it
    // depends neither on the message list nor on the screen still being there.
    QPointer<ReportComposeScreen> self(this);
    auto *button = new KActionButton(KHeroAction{text, KIcons::named(icon, KTheme::kOnPrimary),
                                                 [self, action] {
                                                     if (self)
                                                         self->pressAction(action);
                                                 },
                                                 KActionKind::Primary},
                                     true);
    button->setObjectName(QStringLiteral("report-chat-action"));
    return button;
}

QWidget *ReportComposeScreen::bubble(const Msg &msg, int index)
{
    // A role other than "user" and "system" takes the assistant's colours and the left side.
    const bool user = msg.role == u"user";
    const bool system = msg.role == u"system";
    const QColor fill = user     ? KTheme::kNavy
                        : system ? reportspal::kSystemNoteFill
                                 : KTheme::kNeutralSurface;
    const QColor ink = user ? KTheme::kOnPrimary : system ? KTheme::kError : KTheme::kText;

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("report-chat-msg-%1").arg(index));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new RChatBubble(fill, user, row);
    frame->setMaximumWidth(kComposeBubbleWidth);
    frame->setObjectName(QStringLiteral("report-chat-bubble"));
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(14, 10, 14, 10);
    inner->setSpacing(KTheme::kSpaceS);
    QString text = msg.text;
    // The label shows plain text, so bold marks would appear as asterisks: "**Note**" is shown as
    // "Note". The stored message keeps them.
    text.remove(QStringLiteral("**"));
    auto *textLabel = new ComposeBubbleText(text, frame);
    // Set explicitly because a QLabel otherwise guesses the format, and a message containing tags
    // could be drawn as rich text.
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    textLabel->setObjectName(QStringLiteral("report-chat-text"));
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textLabel->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(ink.name()));
    inner->addWidget(textLabel);
    if (msg.role == u"assistant" && msg.action) {
        if (QWidget *button = actionButton(*msg.action))
            inner->addWidget(button, 0, Qt::AlignLeft);
    }
    // The stretch takes the free width. Before the frame it pushes the user's bubble to the right;
    // after it, the others stay on the left.
    if (user)
        rowLayout->addStretch(1);
    rowLayout->addWidget(frame, 0);
    if (!user)
        rowLayout->addStretch(1);
    return row;
}

// Replaces the strip of attached files with one made from the present list, or with nothing when
// the list is empty. Before the chat pane is built there is no holder and nothing happens.
void ReportComposeScreen::rebuildChatStrip()
{
    if (!m_chatStripHolder)
        return;
    if (m_chatStrip) {
        // The old strip leaves the view at once but is deleted only from the event loop. It
        // therefore stays valid if this call comes from its own remove handler.
        m_chatStrip->hide();
        m_chatStrip->setParent(nullptr);
        m_chatStrip->deleteLater();
        m_chatStrip = nullptr;
    }
    if (m_chatFiles.isEmpty())
        return;
    QPointer<ReportComposeScreen> self(this);
    m_chatStrip = new RPickedStrip(m_chatFiles, [self](int index) {
        if (self)
            self->removeChatFile(index);
    });
    m_chatStrip->setObjectName(QStringLiteral("report-chat-files"));
    m_chatStripHolder->addWidget(m_chatStrip);
}

QCoro::Task<void> ReportComposeScreen::pickChatFiles()
{
    QPointer<ReportComposeScreen> self(this);
    const QList<RPickedFile> picked = co_await pickReportFiles(this);
    if (self)
        self->addChatFiles(picked);
}

// Builds the chat step from the stored messages and state, so the pane can be thrown away and made
// again without losing the conversation.
QWidget *ReportComposeScreen::buildChatPane()
{
    auto *pane = new QWidget(m_body);
    pane->setObjectName(QStringLiteral("report-chat"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_chatScroll = kPageScroll(QStringLiteral("report-chat-scroll"));
    auto *list = new QWidget;
    m_chatList = new QVBoxLayout(list);
    m_chatList->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                   KTheme::kSpaceL);
    m_chatList->setSpacing(KTheme::kSpaceS);
    for (int i = 0; i < m_msgs.size(); ++i)
        m_chatList->addWidget(bubble(m_msgs.at(i), i));
    m_chatSpinner = new KLoading(18, KTheme::kPrimary);
    m_chatSpinner->setObjectName(QStringLiteral("report-chat-progress"));
    // The progress row and the stretch must remain the last two items, in this order, because
    // append() counts its insertion place back from the end.
    m_chatList->addWidget(m_chatSpinner, 0, Qt::AlignLeft);
    m_chatList->addStretch(1);
    m_chatScroll->setWidget(composeColumn(list, nullptr));
    layout->addWidget(m_chatScroll, 1);

    auto *bottom = new QWidget(pane);
    bottom->setObjectName(QStringLiteral("report-chat-bottom"));
    bottom->setAutoFillBackground(true);
    QPalette palette = bottom->palette();
    palette.setColor(QPalette::Window, KTheme::kSurface);
    bottom->setPalette(palette);
    auto *column = new QWidget;
    auto *bar = new QVBoxLayout(column);
    bar->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    bar->setSpacing(KTheme::kSpaceS);
    m_chatStripHolder = new QVBoxLayout;
    m_chatStripHolder->setContentsMargins(0, 0, 0, 0);
    bar->addLayout(m_chatStripHolder);
    // Called once the holder exists, so files attached before this pane was built show up again.
    rebuildChatStrip();

    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(KTheme::kSpaceS);
    m_attach = new QToolButton(column);
    m_attach->setObjectName(QStringLiteral("report-chat-attach"));
    m_attach->setIcon(KIcons::named(QStringLiteral("attach_file"), KTheme::kSlate));
    m_attach->setIconSize(QSize(22, 22));
    m_attach->setAutoRaise(true);
    // Qt draws a tool tip as rich text when it looks like markup, so the wording is escaped to be
    // shown literally.
    m_attach->setToolTip(label("pellix_attach").toHtmlEscaped());
    connect(m_attach, &QToolButton::clicked, this,
            [this] { kDetach(pickChatFiles(), QStringLiteral("attaching files to the chat")); });
    inputRow->addWidget(m_attach, 0, Qt::AlignBottom);
    // The input is a member that moves into each new pane, which keeps an unsent draft. setParent
    // hides it, so it is shown again.
    m_input->setParent(column);
    m_input->show();
    inputRow->addWidget(m_input, 1);
    m_send = new QToolButton(column);
    m_send->setObjectName(QStringLiteral("report-chat-send"));
    m_send->setIcon(KIcons::named(QStringLiteral("send"), KTheme::kOnPrimary));
    m_send->setIconSize(QSize(20, 20));
    // A side of 42 with the corner radius of 21 in the style sheet below makes the button a
    // circle.
    m_send->setFixedSize(42, 42);
    m_send->setToolTip(label("pellix_send").toHtmlEscaped());
    m_send->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border:none;border-radius:21px;}"
                       "QToolButton:disabled{background:%2;}")
            .arg(KTheme::kEyebrow.name(), KTheme::kIconMuted.name()));
    connect(m_send, &QToolButton::clicked, this, [this] {
        kDetach(pellixSend(), QStringLiteral("sending a message to the assistant"));
    });
    inputRow->addWidget(m_send, 0, Qt::AlignBottom);
    bar->addLayout(inputRow);

    m_other = new QPushButton(KIcons::named(QStringLiteral("list"), KTheme::kPrimary),
                              label("action_other"), column);
    m_other->setObjectName(QStringLiteral("report-chat-other"));
    m_other->setProperty("kind", QStringLiteral("text"));
    m_other->setCursor(Qt::PointingHandCursor);
    connect(m_other, &QPushButton::clicked, this, [this] { setStep(QStringLiteral("type")); });
    bar->addWidget(m_other, 0, Qt::AlignRight);

    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(composeColumn(column, bottom));
    layout->addWidget(bottom);

    // New widgets know nothing of a running exchange. This hides the progress row when idle, and
    // disables the buttons if the pane is built while a message is being sent.
    updateChatControls();
    scrollChatDown();
    return pane;
}
