/*
 * Draws the chat with the mail assistant and carries each question to the mail service and back.
 * The conversation lives in the screen's message list; rebuild() turns that list, the busy flag
 * and the account's settings into a fresh page of bubbles whenever one of them changes here.
 * send() adds the question, marks the screen busy, awaits the answer, has chatReply() check it and
 * then either appends the reply or takes the question back. Widgets on the page hold no lasting
 * state, so a change goes into the message first and rebuild() follows. Found mails and proposed
 * drafts leave the chat through the navigator, to the reader or the compose screen.
 */
#include "kits/mail/assistant_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/model.h"
#include "kits/mail/reader_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace assistant_screen_detail {

// Looks up a text in the app's language object; keys are read as Latin-1, so they must stay plain
// literals, and params fills named places such as the "name" in the thinking line.
QString t(const char *key, const QList<std::pair<QString, QString>> &params = {})
{
    return velmail::L::app().t(QString::fromLatin1(key), params);
}

/// The failure as the chat tells it: a job that took too long has its own sentence.
QString chatFailureText(std::exception_ptr failure)
{
    try {
        // This is the one way to look inside an exception_ptr; the catch-all below keeps foreign
        // types from escaping into the coroutine that is reporting the failure.
        std::rethrow_exception(failure);
    } catch (const velmail::ApiError &error) {
        if (error.code() == u"ai_timeout")
            return t("ai_timeout");
    } catch (...) {
    }
    return velmail::errText(failure);
}

/// The danger red of a confirming button.
using velmail::palette::kDanger;

/// A pill button: the icon and the label; filled red (`danger`) or with the accent
/// (`primary`), else on the page ground with a border.
QToolButton *pill(const QString &key, const QString &iconName, const QString &label, bool danger,
                  bool primary, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    const bool filled = danger || primary;
    // Danger is tested first, so it wins if both flags are set. With neither flag the page ground
    // is used, and the ink and border then come from the theme as well.
    const QColor ground = danger ? QColor(kDanger) : primary ? tokens.accent : tokens.bg;
    const QColor ink = filled ? QColor(Qt::white) : tokens.ink;
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setText(label);
    button->setIcon(velmail::icon(iconName, ink));
    button->setIconSize(QSize(14, 14));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;color:%2;border:1px solid %3;border-radius:14px;"
                       "padding:4px 12px;font-weight:600;}")
            .arg(ground.name(), ink.name(), filled ? ground.name() : tokens.border.name()));
    return button;
}

/// A speech bubble: accent with white text for the user, the card with a border for the
/// assistant; the corner towards its speaker is sharp.
class Bubble final : public QWidget {
public:
    Bubble(bool mine, QWidget *parent) : QWidget(parent), m_mine(mine) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel border on pixel middles, which keeps it sharp
        // and inside the widget instead of cut off at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 14, 14);
        // The sharp corner: a square over the rounded one.
        const QRectF corner = m_mine ? QRectF(box.right() - 14, box.bottom() - 14, 14, 14)
                                     : QRectF(box.left(), box.bottom() - 14, 14, 14);
        QPainterPath square;
        square.addRect(corner);
        // Uniting gives one outline. Adding the square to the same path would leave its overlap
        // unfilled under the default odd-even rule and draw border lines across the bubble.
        path = path.united(square);
        p.setPen(m_mine ? Qt::NoPen : QPen(tokens.border, 1));
        p.setBrush(m_mine ? tokens.accent : tokens.card);
        p.drawPath(path);
    }

private:
    // Set once: true puts the sharp corner at the bottom right in the accent colour, false at the
    // bottom left with a border.
    bool m_mine;
};

/// The three dots of a reply being written: each lifts and darkens in turn over 1.2 s.
class TypingDots final : public QWidget {
public:
    explicit TypingDots(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("velmail-chat-dots"));
        setFixedSize(30, 14);
        // Without motion no animation is made and the value stays 0. The dots' phases are then 0,
        // 0.8 and 0.6, which all give k = 0, so three pale dots stand still.
        if (KMotion::enabled()) {
            auto *motion = new QVariantAnimation(this);
            motion->setStartValue(0.0);
            motion->setEndValue(1.0);
            motion->setDuration(KMotion::ms(1200));
            // Loops without end; the animation is a child of this widget and stops when rebuild()
            // throws the typing row away.
            motion->setLoopCount(-1);
            connect(motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_value = value.toDouble();
                update();
            });
            motion->start();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor muted = velmail::currentTokens().muted;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            // Each dot runs a fifth of a cycle behind the one to its left. Subtracting the floor
            // wraps negative phases: at value 0.1 the second dot has -0.1, which becomes 0.9.
            double phase = m_value - 0.2 * i;
            phase -= std::floor(phase);
            // A dot moves during the first 30 percent of its own cycle and rests for the
            // remainder. At phase 0.15, k is 0.5: the alpha is 0.575 and the centre sits 1.5
            // pixels above its resting height of 9.
            const double k = phase < 0.3 ? phase / 0.3 : 0.0;
            QColor fill = muted;
            fill.setAlphaF(0.25 + 0.65 * k);
            p.setBrush(fill);
            p.drawEllipse(QPointF(5 + i * 10, 9 - 3 * k), 3, 3);
        }
    }

private:
    // Position in the cycle from 0 to 1, written by the animation and read by the painting.
    double m_value = 0;
};

/// The assistant's circle: a diagonal gradient from the accent to the brand's fourth colour,
/// with the assistant's emoji or short text, else the white robot.
class BotAvatar final : public QWidget {
public:
    BotAvatar(int size, QString icon, const QString &pictureUrl, QWidget *parent)
        : QWidget(parent), m_size(size), m_icon(std::move(icon))
    {
        setObjectName(QStringLiteral("velmail-chat-bot-avatar"));
        setFixedSize(size, size);
        // A picture from the assistant's own address: no credentials go with it; the circle
        // stands while it loads and when it fails.
        if (pictureUrl.startsWith(u"https://") || pictureUrl.startsWith(u"http://")) {
            // The coroutine lambda takes its values as parameters, because those are copied into
            // the coroutine's frame. Captures would live in the temporary lambda object, which is
            // gone by the time the download finishes.
            kDetach(
                [](QPointer<BotAvatar> self, KCachedImage picture) -> QCoro::Task<void> {
                    QImage image;
                    try {
                        QCoro::Task<QImage> loading = picture.load();
                        image = co_await std::move(loading);
                    } catch (...) {
                        // A failed load ends as a null image, so it takes the same way out as an
                        // unreadable picture and the circle keeps its emoji or robot.
                        image = QImage();
                    }
                    // rebuild() may have deleted this avatar while the picture was loading, so the
                    // guarded pointer has to be tested after the wait and before any member is
                    // touched.
                    if (self && !image.isNull()) {
                        self->m_picture = QPixmap::fromImage(std::move(image));
                        self->update();
                    }
                }(QPointer<BotAvatar>(this), KCachedImage(pictureUrl, KMediaHeaders(),
                                                          int(size * devicePixelRatioF()))),
                QStringLiteral("loading the assistant's picture"));
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, m_size, m_size);
        gradient.setColorAt(0, tokens.accent);
        gradient.setColorAt(1, tokens.accent2);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(QRectF(0, 0, m_size, m_size));
        // A loaded picture outranks the emoji. It is painted over the gradient, so transparent
        // parts of it show the gradient through.
        if (!m_picture.isNull()) {
            QPainterPath circle;
            circle.addEllipse(QRectF(0, 0, m_size, m_size));
            p.setClipPath(circle);
            // Scales to cover the circle and centres the excess. A 200 by 100 picture in a circle
            // of 30 becomes 60 by 30 and is drawn from x = -15; the clip path cuts off both sides.
            const QSize cover = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
            p.drawPixmap(
                QRect(QPoint((m_size - cover.width()) / 2, (m_size - cover.height()) / 2), cover),
                m_picture);
            return;
        }
        if (m_icon.isEmpty()) {
            // The robot takes 55 percent of the circle, rounded down: for a size of 30 that is 16
            // pixels, drawn 7 pixels in from the left and top.
            const int side = int(m_size * 0.55);
            const QPixmap robot =
                velmail::icon(QStringLiteral("robot"), Qt::white).pixmap(side, side);
            p.drawPixmap((m_size - side) / 2, (m_size - side) / 2, robot);
            return;
        }
        QFont font = p.font();
        // Qt refuses a pixel size of zero or less, hence the lower limit of 1 for tiny circles.
        font.setPixelSize(qMax(1, int(m_size * 0.5)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, m_icon);
    }

private:
    // Diameter in logical pixels; the widget is fixed to the same width and height.
    int m_size;
    QString m_icon;
    // Null until the download succeeds, and for good if there is no web address or the load fails.
    QPixmap m_picture;
};

} // namespace assistant_screen_detail

namespace velmail {

using namespace assistant_screen_detail;

// Turns the service's answer into a message for the list. A field of the wrong kind throws
// ApiError although the request itself succeeded, and send() runs this inside kAttemptNow() so
// that such an answer is handled like a failed request.
ChatMessage chatReply(const kjson::Object &answer)
{
    ChatMessage message;
    message.role = QStringLiteral("assistant");
    message.text = kjson::trimmed(answer, "reply");
    // A missing or null list leaves the results unset, and the bubble shows nothing for them. An
    // empty array is kept as an empty list, which bubble() shows as "nothing found", so the two
    // must not be merged.
    if (const kjson::Value *results = kjson::at(answer, "results");
        results && !results->is_null()) {
        if (!results->is_array())
            throw ApiError(200, QStringLiteral("bad_results"));
        message.results = kjson::objects(results);
    }
    if (const kjson::Value *draft = kjson::at(answer, "draft"); draft && !draft->is_null()) {
        if (!draft->is_object())
            throw ApiError(200, QStringLiteral("bad_draft"));
        const QString body = kjson::trimmed(draft->as_object(), "body");
        // A draft whose body is blank counts as no draft, so the bubble gets no draft buttons for
        // it.
        if (!body.isEmpty())
            message.draft = body;
    }
    if (const QString action = kjson::trimmed(answer, "action"); !action.isEmpty())
        message.action = action;
    return message;
}

// Makes the HTML body that the compose screen starts from: "Hi\nBye" becomes one div holding Hi, a
// br tag and Bye.
QString chatDraftHtml(const QString &draft)
{
    // Escaping has to come before the line breaks are replaced; the other way round the inserted
    // br tags would themselves be escaped and appear as text.
    QString body = escapeHtml(draft);
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<div>") + body + QStringLiteral("</div>");
}

// Builds the parts that outlive a rebuild: the bar with its title, and the input row. rebuild()
// replaces only the scrolled page between them, so the name and picture in the bar are those read
// here.
AssistantScreen::AssistantScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-chat"));
    const Tokens tokens = currentTokens();
    const KPageFrame frame = kPageFrame(this, QStringLiteral("velmail-chat"));
    m_scroll = frame.scroll;

    // The bar's title: the assistant's circle beside its name over what it is.
    auto *title = new QWidget(frame.bar);
    auto *titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(10);
    titleRow->addWidget(botAvatar(32, title));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel *name = kitLabel(assistantName(), 15, tokens.ink, title, QFont::Bold);
    name->setObjectName(QStringLiteral("velmail-chat-name"));
    QLabel *sub = kitLabel(t("chat_sub"), 12, tokens.muted, title);
    sub->setObjectName(QStringLiteral("velmail-chat-sub"));
    names->addStretch(1);
    names->addWidget(name);
    names->addWidget(sub);
    names->addStretch(1);
    titleRow->addLayout(names, 1);
    frame.bar->addLeading(title);

    // The input bar.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-chat-input-bar"));
    bar->setAutoFillBackground(true);
    QPalette ground = bar->palette();
    ground.setColor(QPalette::Window, tokens.card);
    bar->setPalette(ground);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 10);
    row->setSpacing(8);
    m_input = new QPlainTextEdit(bar);
    m_input->setObjectName(QStringLiteral("velmail-chat-input"));
    m_input->setPlaceholderText(t("chat_input_ph"));
    m_input->setTabChangesFocus(true);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_input->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid %3;"
                       "border-radius:12px;padding:4px 8px;}"
                       "QPlainTextEdit:focus{border-color:%4;}")
            .arg(tokens.bg.name(), tokens.ink.name(), tokens.border.name(), tokens.accent.name()));
    // The filter sees key presses before the editor does, which is what lets eventFilter() take
    // Enter for sending instead of a new line.
    m_input->installEventFilter(this);
    connect(m_input, &QPlainTextEdit::textChanged, this, &AssistantScreen::fitInput);
    row->addWidget(m_input, 1, Qt::AlignBottom);
    m_send = new QToolButton(bar);
    m_send->setObjectName(QStringLiteral("velmail-chat-send"));
    m_send->setToolTip(t("send"));
    m_send->setAccessibleName(t("send"));
    m_send->setIcon(icon(QStringLiteral("send"), Qt::white));
    m_send->setIconSize(QSize(18, 18));
    m_send->setFixedSize(40, 40);
    m_send->setCursor(Qt::PointingHandCursor);
    connect(m_send, &QToolButton::clicked, this,
            [this] { kDetach(send(), QStringLiteral("talking to the assistant")); });
    row->addWidget(m_send, 0, Qt::AlignBottom);
    // The cast is unchecked: it relies on kPageFrame() having given this screen a vertical box
    // layout. Adding the bar last puts it below the scrolled page.
    static_cast<QVBoxLayout *>(layout())->addWidget(bar);

    m_input->setEnabled(enabled());
    fitInput();
    // Comes last because it uses the scroll area, the input and the send button, which must all
    // exist by now.
    rebuild();
}

QCoro::Task<void> AssistantScreen::load(KLoadTicket)
{
    // Everything the page shows is in memory.
    co_return;
}

// False as long as no account is loaded, so the page then shows the unavailable notice and send()
// does nothing.
bool AssistantScreen::enabled() const
{
    const std::optional<Me> &me = AppState::instance().me();
    return me && me->chatEnabled;
}

// A name made of blanks is trimmed away and falls back like a missing one.
QString AssistantScreen::assistantName() const
{
    const std::optional<Me> &me = AppState::instance().me();
    const QString name = me ? me->assistantName.trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("Ilo") : name;
}

// Makes a new widget on each call, owned by the given parent; a missing account gives the plain
// robot circle.
QWidget *AssistantScreen::botAvatar(int size, QWidget *parent) const
{
    const std::optional<Me> &me = AppState::instance().me();
    return new BotAvatar(size, me ? me->assistantIcon.trimmed() : QString(),
                         me ? me->assistantAvatarUrl.trimmed() : QString(), parent);
}

// Runs on every text change, including the clear() in send(), which brings the field back to one
// line.
void AssistantScreen::fitInput()
{
    // One to five lines, growing with the text.
    const QFontMetrics metrics(m_input->font());
    int lines = 0;
    for (QTextBlock block = m_input->document()->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 1, 5);
    // With a line spacing of 17, three lines give 3 * 17 + 22 = 73 pixels. From the sixth line on
    // the height stays put and the scroll bar takes over.
    m_input->setFixedHeight(lines * metrics.lineSpacing() + 22);
}

bool AssistantScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter both send; with Shift held the key goes on to the editor
        // and makes a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !key->modifiers().testFlag(Qt::ShiftModifier)) {
            kDetach(send(), QStringLiteral("talking to the assistant"));
            // The key is swallowed even if send() declines, so pressing Enter during a running
            // request adds no line break and leaves the typed text alone.
            return true;
        }
    }
    return KitScreen::eventFilter(watched, event);
}

// Runs one exchange from the typed text to the shown reply. Only one can be under way, since the
// busy flag turns further calls away until it is cleared.
QCoro::Task<void> AssistantScreen::send()
{
    const QString text = m_input->toPlainText().trimmed();
    // Leaving here changes nothing and emits no sendEnded; that signal belongs to exchanges that
    // really started.
    if (text.isEmpty() || m_busy || !enabled())
        co_return;
    QPointer<AssistantScreen> self(this);
    m_input->clear();
    ChatMessage mine;
    mine.role = QStringLiteral("user");
    mine.text = text;
    m_messages.append(mine);
    // Must be set before rebuild(), which reads it to dim the send button and to add the typing
    // row.
    m_busy = true;
    rebuild();
    scrollToEnd();

    // The whole conversation goes along each time, with the new question as its last entry. Only
    // role and text are sent; results, drafts and actions stay on this side.
    kjson::Array history;
    for (const ChatMessage &message : std::as_const(m_messages))
        history.push_back(kjson::Object{{"role", kjson::jstr(message.role)},
                                        {"content", kjson::jstr(message.text)}});
    MailApi api(AppState::instance());
    QCoro::Task<kjson::Object> asking = api.chat(std::move(history));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    // An answer without a reply fails as the request would.
    const KOutcome<ChatMessage> reply = answer ? kAttemptNow([&] { return chatReply(*answer); })
                                               : KOutcome<ChatMessage>::failed(answer.failure());
    if (!self)
        co_return;
    m_busy = false;
    if (const std::exception_ptr failure = reply.failure()) {
        // The unanswered question leaves the list, otherwise the next request would carry it in
        // its history a second time.
        if (!m_messages.isEmpty() && m_messages.last().role == u"user")
            m_messages.removeLast();
        rebuild();
        // The question returns to the field for another try, unless something new was typed during
        // the wait, which is then kept.
        if (m_input->toPlainText().trimmed().isEmpty())
            m_input->setPlainText(text);
        m_input->setFocus();
        m_input->moveCursor(QTextCursor::End);
        toast(this, chatFailureText(failure), true);
        Q_EMIT sendEnded();
        co_return;
    }
    m_messages.append(*reply);
    rebuild();
    // The answer can be read here without a test: a reply exists only if the request behind it
    // succeeded.
    if (kjson::isTrue(kjson::at(*answer, "bugFiled")))
        toast(this, t("app_chat_bug_filed"));
    scrollToEnd();
    Q_EMIT sendEnded();
}

void AssistantScreen::scrollToEnd()
{
    QPointer<QScrollArea> scroll(m_scroll);
    // Waits for the event loop so the new page is laid out first; right after rebuild() the scroll
    // bar's maximum may still be that of the old content. The timer is dropped if the screen dies
    // before it fires.
    QTimer::singleShot(0, this, [scroll] {
        if (!scroll)
            return;
        QScrollBar *bar = scroll->verticalScrollBar();
        const int duration = KMotion::ms(240);
        // A duration of zero or less means no animation, so the bar jumps straight to the end.
        if (duration <= 0) {
            bar->setValue(bar->maximum());
            return;
        }
        // No start value is set, so the movement begins wherever the bar stands. The bar owns the
        // animation, which also deletes itself when it ends.
        auto *motion = new QPropertyAnimation(bar, "value", bar);
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.2, 0.7), QPointF(0.3, 1.0), QPointF(1, 1));
        motion->setEasingCurve(curve);
        motion->setDuration(duration);
        motion->setEndValue(bar->maximum());
        motion->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Redraws everything that depends on state: the input's availability, the send button and the full
// page. Pointers to widgets of the earlier page must not be kept across this call.
void AssistantScreen::rebuild()
{
    const Tokens tokens = currentTokens();
    const bool on = enabled();
    m_input->setEnabled(on);
    const bool canSend = on && !m_busy;
    m_send->setEnabled(canSend);
    QColor fill = tokens.accent;
    if (!canSend)
        fill.setAlphaF(0.5);
    m_send->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:0;border-radius:20px;}")
                              .arg(fill.name(QColor::HexArgb)));

    // Read before the page is swapped, because setWidget() sends the scroll bar back to the top.
    const int keep = m_scroll->verticalScrollBar()->value();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-chat-list"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    if (!on) {
        auto *empty = new KEmpty(QStringLiteral("robot"), t("chat_unavailable"), {}, nullptr, page);
        empty->setObjectName(QStringLiteral("velmail-chat-unavailable"));
        column->addWidget(empty, 1);
    } else if (m_messages.isEmpty() && !m_busy) {
        const QString name = assistantName();
        QString title = t("chat_velia_greet_t");
        // The texts carry VELIA as a placeholder, which is replaced by the assistant's configured
        // name in title and welcome alike.
        title.replace(QStringLiteral("VELIA"), name);
        QString welcome = htmlToText(t("chat_welcome"));
        welcome.replace(QStringLiteral("VELIA"), name);
        auto *empty = new KEmpty(QStringLiteral("robot"), title, welcome, nullptr, page);
        empty->setObjectName(QStringLiteral("velmail-chat-greeting"));
        column->addWidget(empty, 1);
    } else {
        for (int i = 0; i < m_messages.size(); ++i)
            column->addWidget(bubble(i, page));
        if (m_busy)
            column->addWidget(typingRow(page));
        column->addStretch(1);
    }
    // The scroll area takes ownership of the new page and deletes the one it held.
    m_scroll->setWidget(page);
    m_scroll->setWidgetResizable(true);
    m_scroll->verticalScrollBar()->setValue(keep);
}

// Builds the row for one message. The index is also captured by the discard and cancel buttons; it
// stays right because send() appends at the end and removes nothing but the last message.
QWidget *AssistantScreen::bubble(int index, QWidget *parent)
{
    const Tokens tokens = currentTokens();
    const ChatMessage &message = m_messages.at(index);
    const bool mine = message.role == u"user";
    // Tests whether the fields are set, not whether they hold anything: an empty result list still
    // makes the bubble wide.
    const bool wide = message.results || message.draft || message.action;
    const QColor ink = mine ? QColor(Qt::white) : tokens.ink;

    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("velmail-chat-row-") + QString::number(index));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *box = new Bubble(mine, row);
    box->setObjectName(QStringLiteral("velmail-chat-bubble-") + QString::number(index));
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 9, 12, 10);
    inside->setSpacing(8);
    if (!message.text.isEmpty()) {
        QLabel *text = kitLabel(message.text, 14, ink, box, QFont::Normal, true);
        text->setObjectName(QStringLiteral("velmail-chat-text"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inside->addWidget(text);
    }
    if (message.results) {
        if (message.results->isEmpty()) {
            QLabel *none = kitLabel(t("empty_notfound"), 13, tokens.muted, box);
            none->setObjectName(QStringLiteral("velmail-chat-notfound"));
            inside->addWidget(none);
        } else {
            auto *list = new QWidget(box);
            list->setObjectName(QStringLiteral("velmail-chat-results"));
            list->setStyleSheet(QStringLiteral("#velmail-chat-results{border:1px solid %1;"
                                               "border-radius:10px;background:%2;}")
                                    .arg(tokens.border.name(), tokens.bg.name()));
            auto *entries = new QVBoxLayout(list);
            entries->setContentsMargins(0, 0, 0, 0);
            entries->setSpacing(0);
            // Numbers the entries for their object names and puts a rule before each one but the
            // first: three results give numbers 0 to 2 and two rules.
            int n = 0;
            for (const kjson::Object &result : *message.results) {
                if (n > 0) {
                    auto *rule = new QWidget(list);
                    rule->setFixedHeight(1);
                    rule->setStyleSheet(QStringLiteral("background:%1;").arg(tokens.line.name()));
                    entries->addWidget(rule);
                }
                auto *entry = new QToolButton(list);
                entry->setObjectName(QStringLiteral("velmail-chat-result-") + QString::number(n));
                entry->setCursor(Qt::PointingHandCursor);
                entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                entry->setStyleSheet(QStringLiteral("QToolButton{border:0;background:transparent;}"
                                                    "QToolButton:hover{background:%1;}")
                                         .arg(tokens.soft.name()));
                auto *lines = new QVBoxLayout(entry);
                lines->setContentsMargins(10, 7, 10, 7);
                lines->setSpacing(2);
                auto *top = new QHBoxLayout;
                QLabel *from =
                    kitLabel(kjson::str(result, "fromName"), 13, tokens.ink, entry, QFont::Bold);
                from->setObjectName(QStringLiteral("velmail-chat-result-from"));
                from->setMinimumWidth(0);
                // The ignored width lets a long sender's name be cut off rather than widen the
                // bubble; the date beside it keeps the room it needs. The subject below is treated
                // likewise.
                from->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                top->addWidget(from, 1);
                const QDateTime when =
                    QDateTime::fromString(kjson::str(result, "date"), Qt::ISODate);
                // An unreadable date leaves the label empty; a valid one is converted to local
                // time first.
                QLabel *date = kitLabel(when.isValid() ? shortDate(when.toLocalTime()) : QString(),
                                        12, tokens.muted, entry);
                date->setObjectName(QStringLiteral("velmail-chat-result-date"));
                top->addWidget(date);
                lines->addLayout(top);
                QLabel *subject =
                    kitLabel(kjson::str(result, "subject"), 12.5, tokens.muted, entry);
                subject->setObjectName(QStringLiteral("velmail-chat-result-subject"));
                subject->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                lines->addWidget(subject);
                for (QLabel *label : {from, date, subject})
                    label->setAttribute(Qt::WA_TransparentForMouseEvents);
                // A tool button computes its size from its own text and icon and ignores a layout
                // placed inside it, so the height of the lines is set by hand.
                entry->setMinimumHeight(lines->sizeHint().height());
                // The result is captured as a copy, so the entry does not depend on the message
                // list keeping its items in place.
                connect(entry, &QToolButton::clicked, this, [this, result] { openResult(result); });
                entries->addWidget(entry);
                ++n;
            }
            inside->addWidget(list);
        }
    }
    if (message.draft) {
        if (message.discarded) {
            QLabel *gone = kitLabel(t("app_chat_draft_discarded"), 13, tokens.muted, box);
            gone->setObjectName(QStringLiteral("velmail-chat-draft-discarded"));
            inside->addWidget(gone);
        } else {
            auto *buttons = new QWidget(box);
            auto *flow = new KFlowLayout(buttons, 8, 8);
            QToolButton *sendDraft = pill(QStringLiteral("velmail-chat-draft-send"),
                                          QStringLiteral("send"), t("send"), false, true, buttons);
            connect(sendDraft, &QToolButton::clicked, this,
                    [this] { toast(this, t("chat_open_mail_first"), true); });
            QToolButton *review =
                pill(QStringLiteral("velmail-chat-draft-review"), QStringLiteral("edit"),
                     t("chat_revise"), false, false, buttons);
            // A copy for the button's handler, for the same reason as with the results above.
            const QString draft = *message.draft;
            connect(review, &QToolButton::clicked, this, [this, draft] { reviewDraft(draft); });
            QToolButton *discard =
                pill(QStringLiteral("velmail-chat-draft-discard"), QStringLiteral("x"),
                     t("ir_discard"), false, false, buttons);
            connect(discard, &QToolButton::clicked, this, [this, index] {
                // The mark goes on the message because the buttons vanish with the page; the next
                // page shows the discarded note in their place. The draft's text itself is kept.
                m_messages[index].discarded = true;
                rebuild();
            });
            for (QWidget *button : {sendDraft, review, discard})
                flow->addWidget(button);
            inside->addWidget(buttons);
        }
    }
    if (message.action && !message.handled) {
        auto *buttons = new QWidget(box);
        auto *flow = new KFlowLayout(buttons, 8, 8);
        // Only "spam" is told apart; any other action gets the trash icon and the delete label.
        const bool spam = *message.action == u"spam";
        QToolButton *confirm =
            pill(QStringLiteral("velmail-chat-action-confirm"),
                 spam ? QStringLiteral("alert") : QStringLiteral("trash"),
                 spam ? t("dlg_spam_ok") : t("chat_delete"), true, false, buttons);
        connect(confirm, &QToolButton::clicked, this,
                [this] { toast(this, t("chat_open_mail_first"), true); });
        QToolButton *cancel = pill(QStringLiteral("velmail-chat-action-cancel"),
                                   QStringLiteral("x"), t("cancel"), false, false, buttons);
        connect(cancel, &QToolButton::clicked, this, [this, index] {
            // Cancelling merely marks the message here, which hides both buttons on the next page;
            // nothing is sent to the service.
            m_messages[index].handled = true;
            rebuild();
        });
        flow->addWidget(confirm);
        flow->addWidget(cancel);
        inside->addWidget(buttons);
    }

    if (mine) {
        line->addStretch(1);
        line->addWidget(box, wide ? 6 : 0, Qt::AlignBottom);
        const std::optional<Me> &me = AppState::instance().me();
        QString who;
        QString email;
        if (me) {
            email = me->email;
            // The first non-empty one of initials, display name and address is used; without an
            // account both values stay empty.
            who = !me->initials.isEmpty()      ? me->initials
                  : !me->displayName.isEmpty() ? me->displayName
                                               : me->email;
        }
        auto *avatar = new KAvatar(who, email, 30, true, {}, {}, row);
        avatar->setObjectName(QStringLiteral("velmail-chat-me-avatar"));
        line->addWidget(avatar, 0, Qt::AlignBottom);
    } else {
        line->addWidget(botAvatar(30, row), 0, Qt::AlignBottom);
        // A plain reply has stretch 0, so the spacer after it takes the spare width and the bubble
        // hugs its text. A wide one has 6 against 0 and fills the row.
        line->addWidget(box, wide ? 6 : 0, Qt::AlignBottom);
        line->addStretch(wide ? 0 : 1);
    }
    // Keeps long plain text at a readable width; results and buttons may use the full row.
    if (!wide)
        box->setMaximumWidth(560);
    return row;
}

// Copies the look of an assistant's bubble while the request runs. It belongs to no message, so
// the rebuild() after the answer drops it simply because the busy flag is off.
QWidget *AssistantScreen::typingRow(QWidget *parent)
{
    const Tokens tokens = currentTokens();
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("velmail-chat-typing"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(botAvatar(30, row), 0, Qt::AlignBottom);
    auto *box = new Bubble(false, row);
    auto *inside = new QHBoxLayout(box);
    inside->setContentsMargins(12, 9, 12, 10);
    inside->setSpacing(8);
    inside->addWidget(new TypingDots(box));
    QLabel *thinking = kitLabel(t("app_chat_thinking", {{QStringLiteral("name"), assistantName()}}),
                                13, tokens.muted, box);
    thinking->setObjectName(QStringLiteral("velmail-chat-thinking"));
    inside->addWidget(thinking);
    line->addWidget(box, 0, Qt::AlignBottom);
    line->addStretch(1);
    return row;
}

// Opens the reader on a mail from the result list; without a navigator around this screen nothing
// happens.
void AssistantScreen::openResult(const kjson::Object &result)
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    // A found mail opens in its own folder; only one without a folder is taken for the inbox,
    // since a uid means nothing outside its folder.
    QString folder = kjson::trimmed(result, "folder");
    const kjson::Value *given = kjson::at(result, "folder");
    // "Archive " ends up as "Archive", while a blank name ends up as INBOX.
    if (!given || !given->is_string() || folder.isEmpty())
        folder = QStringLiteral("INBOX");
    kjson::Object copy = result;
    // The cleaned folder is written into a copy, so the row and the reader's own folder field
    // agree and the message's stored result stays as it came.
    copy["folder"] = kjson::jstr(folder);
    ReaderInput input;
    input.row = MailRow::fromJson(copy);
    input.folder = folder;
    input.inPane = false;
    kDetach(navigator->push(new ReaderScreen(std::move(input))),
            QStringLiteral("opening a found mail"));
}

// Opens the draft as a new mail in the compose screen. The chat message is not changed, so its
// buttons are still there on return and the draft can be opened again.
void AssistantScreen::reviewDraft(const QString &draft)
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    ComposeInput input;
    input.mode = ComposeMode::NewMail;
    input.bodyHtml = chatDraftHtml(draft);
    kDetach(navigator->push(new ComposeScreen(std::move(input))),
            QStringLiteral("reviewing a proposed mail"));
}

} // namespace velmail
