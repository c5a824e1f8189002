/*
 * Lets a worker send a help call. `load` fetches the choices and preselects a message and a place,
 * and `build` turns them into three groups of radio buttons and a send button. The radio handlers
 * just store the pick in m_messageTag, m_sourceKey or m_target; once all three are set, `send`
 * starts `sendFlow`, which posts them with the csrf value and source path that came with the
 * choices. m_sending bars a second call while one runs. Success leaves the screen, failure keeps
 * it open with the picks unchanged.
 */
#include "screens/floor_requests/call_screen.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "l10n/failure_text.h"
#include "nav/area_registry.h"
#include "screens/floor_requests/floor_requests_style.h"
#include "screens/floor_requests/floor_requests_type.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/theme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace area::floor_requests {

DadiCallScreen::DadiCallScreen(DadiApi &api, DadiS texts, QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts))
{
    setObjectName(QString::fromLatin1(kScreen));
    KScreenFrameOptions options;
    options.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("dadi-call"), options);
    m_frame.bar->setTitle(m_texts.call());
}

DadiCallScreen::~DadiCallScreen() = default;

QString DadiCallScreen::failureText(std::exception_ptr error) const
{
    return KErrorHook::describe(std::move(error));
}

KErrorPane::Options DadiCallScreen::failurePaneOptions() const
{
    KErrorPane::Options options;
    options.failureText = true;
    options.retryText = m_texts.retry();
    return options;
}

QCoro::Task<void> DadiCallScreen::load(KLoadTicket ticket)
{
    kjson::Object answer;
    try {
        answer = co_await m_api.callOptions();
    } catch (const KApiError &error) {
        if (!ticket)
            co_return;
        // A refused answer is no lost connection: the pane shows its words.
        if (error.status() == 0 && error.code() != QLatin1String("network"))
            throw std::runtime_error(kFailureText(error).toStdString());
        // Errors with a status, and "network" ones, keep their type: status 500 is passed on as it
        // is, while status 0 with another code has become a plain error carrying its own text.
        throw;
    }
    if (!ticket)
        co_return;
    m_choices = DadiCallChoicesPage::fromJson(answer);
    const QList<DadiCallPair> &messages = m_choices->messages;
    const QList<DadiCallPair> &sources = m_choices->sources;
    // An empty list leaves the choice unset, and `send` then does nothing. The target gets no
    // default here, so the worker has to say who is called.
    m_messageTag = messages.isEmpty() ? std::nullopt : std::optional<QString>(messages[0].key);
    m_sourceKey = sources.isEmpty() ? std::nullopt : std::optional<QString>(sources[0].key);
    build();
}

void DadiCallScreen::build()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dadi-call-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    const auto group = [&](const QString &title, const QString &name) {
        auto *heading = new QLabel(title.toUpper());
        heading->setTextFormat(Qt::PlainText);
        QFont font = heading->font();
        font.setPixelSize(floor_requests_type::kDadiCallScreenPx);
        font.setBold(true);
        heading->setFont(font);
        QPalette palette = heading->palette();
        palette.setColor(QPalette::WindowText, CallStyle::kMuted);
        heading->setPalette(palette);
        column->addWidget(heading);
        auto *card = new QFrame;
        card->setObjectName(name);
        // The name selector ties the border to this card; a plain QFrame rule would also style
        // frames inside it.
        card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3;"
                                           " border-radius: 12px; }")
                                .arg(name, CallStyle::kSurface.name(), CallStyle::kLine.name()));
        auto *rows = new QVBoxLayout(card);
        rows->setContentsMargins(12, 8, 12, 8);
        column->addWidget(card);
        column->addSpacing(8);
        return rows;
    };
    const auto radio = [this](QVBoxLayout *rows, QButtonGroup *buttons, const QString &label,
                              bool checked, std::function<void()> choose) {
        auto *row = new QRadioButton(label);
        // Checked before the signal is connected, so building the page does not run `choose`.
        row->setChecked(checked);
        row->setMinimumHeight(40);
        buttons->addButton(row);
        // `toggled` also fires for the row that loses the mark; without the test that row would
        // store its own value too.
        connect(row, &QRadioButton::toggled, this, [choose](bool on) {
            if (on)
                choose();
        });
        rows->addWidget(row);
        return row;
    };
    QVBoxLayout *messageRows = group(m_texts.call(), QStringLiteral("dadi-call-messages"));
    // A button group is no widget and sits in no layout, so `content` is given as the parent that
    // deletes it.
    auto *messageButtons = new QButtonGroup(content);
    for (const DadiCallPair &pair : std::as_const(m_choices->messages)) {
        // Copied for the handler, which runs long after this loop and so does not point into
        // m_choices.
        const QString key = pair.key;
        radio(messageRows, messageButtons, pair.label, m_messageTag == key, [this, key] {
            chooseMessage(key);
        })->setObjectName(QStringLiteral("dadi-call-message-") + key);
    }
    QVBoxLayout *sourceRows = group(QStringLiteral("Local"), QStringLiteral("dadi-call-sources"));
    auto *sourceButtons = new QButtonGroup(content);
    for (const DadiCallPair &pair : std::as_const(m_choices->sources)) {
        const QString key = pair.key;
        radio(sourceRows, sourceButtons, pair.label, m_sourceKey == key, [this, key] {
            chooseSource(key);
        })->setObjectName(QStringLiteral("dadi-call-source-") + key);
    }
    QVBoxLayout *targetRows = group(QStringLiteral("Quem"), QStringLiteral("dadi-call-targets"));
    auto *targetButtons = new QButtonGroup(content);
    int index = 0;
    for (const DadiCallTarget &target : std::as_const(m_choices->targets)) {
        // A target without a label, name or id reads as an empty row.
        const bool same = m_target && m_target->same(target);
        radio(targetRows, targetButtons, target.label, same, [this, target] {
            chooseTarget(target);
        })->setObjectName(QStringLiteral("dadi-call-target-%1").arg(index++));
    }
    auto *send = new QPushButton(m_texts.send());
    send->setObjectName(QStringLiteral("dadi-call-send"));
    send->setMinimumHeight(50);
    // If the page is built while a call is running, the new button starts disabled, and `sendFlow`
    // enables it through m_send when the call ends.
    send->setEnabled(!m_sending);
    send->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                       " border-radius: 10px; font-weight: 700; }"
                       "QPushButton:disabled { background: %3; }")
            .arg(KTheme::kPrimary.name(), CallStyle::kOnAccent.name(), CallStyle::kLine.name()));
    // `this->` is needed: the local button `send` hides the method of that name.
    connect(send, &QPushButton::clicked, this, [this] { this->send(); });
    column->addWidget(send);
    column->addStretch(1);
    m_send = send;
    m_frame.showContent(content);
}

void DadiCallScreen::chooseMessage(const QString &key)
{
    m_messageTag = key;
}

void DadiCallScreen::chooseSource(const QString &key)
{
    m_sourceKey = key;
}

// Keeps the whole target, since `sendFlow` sends its type, kind and id and `build` compares it
// through `same`.
void DadiCallScreen::chooseTarget(const DadiCallTarget &target)
{
    m_target = target;
}

void DadiCallScreen::send()
{
    // `sendFlow` reads these optionals without testing them, so it must be started from here.
    if (!m_choices || m_sending || !m_messageTag || !m_sourceKey || !m_target)
        return;
    kDetach(sendFlow(), QStringLiteral("floor help call"));
}

QCoro::Task<void> DadiCallScreen::sendFlow()
{
    QPointer<DadiCallScreen> guard(this);
    // Set before the first wait, so a second click is turned away while this call runs.
    m_sending = true;
    if (m_send)
        m_send->setEnabled(false);
    const DadiCallTarget target = *m_target;
    // Filled before the wait, so a radio button changed meanwhile does not alter this call.
    DadiPairs body{
        {QStringLiteral("action"), QStringLiteral("create")},
        {QStringLiteral("csrf"), m_choices->csrf},
        {QStringLiteral("message_tag"), *m_messageTag},
        {QStringLiteral("source_key"), *m_sourceKey},
        {QStringLiteral("source_path"), m_choices->sourcePath},
        {QStringLiteral("target_type"), target.sentType},
        {QStringLiteral("target_kind"), target.kind},
        {QStringLiteral("target_id"), target.id},
    };
    std::optional<DadiCallResult> result;
    try {
        result = co_await m_api.createCall(std::move(body));
    } catch (...) {
        // An exception is treated like a missing answer, so the button is enabled again below and
        // the worker can retry.
        result.reset();
    }
    if (!guard)
        co_return;
    m_sending = false;
    if (m_send)
        m_send->setEnabled(true);
    if (result && result->ok) {
        // Shown before `pop`, while this screen is still in place to be passed along; nothing of
        // the screen is used after `pop`.
        KSnackBar::show(this, m_texts.sent(), KSnackTone::Success);
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop();
        co_return;
    }
    // A refusal shows the server's words; no answer at all shows the floor's "unable to load".
    const QString error = result ? result->error.value_or(QString()) : QString();
    // A refusal without words also falls back to the load error, so the bar does not come up
    // empty.
    KSnackBar::show(this, error.isEmpty() ? m_texts.loadError() : error, KSnackTone::Failure);
}

void registerDadiCallScreen(KAreaRegistry &registry)
{
    // The opening values are ignored: the screen fetches what it needs in `load`.
    addDadiScreen(registry, QString::fromLatin1(DadiCallScreen::kScreen),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &) {
                      return new DadiCallScreen(api, texts);
                  });
}

} // namespace area::floor_requests
