/*
 * Shows a device card and a card per category with a push and an e-mail switch, and saves each
 * flip as it is made. `m_document` is the one source of what is drawn: `load` fetches it, `adopt`
 * decides whether an answer may replace it, and `rebuild` draws all cards anew from it. `toggle`
 * changes it before the server has answered and takes the change back if saving fails. Loads and
 * saves draw their tickets from the same "document" side, so their numbers can be compared. The
 * push permission is read beside the load and redraws the page by itself.
 */
#include "kits/notify/notification_settings_screen.h"

#include "core/detach.h"
#include "core/error_hook.h"
#include "core/json.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcNotify, "brisel.notify")

namespace {

namespace json = boost::json;

constexpr int kCardGap = 10;
constexpr int kLockSize = 18;

QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("velmar_push_card"));
    // The selector names the object so that the border stays on the card: QLabel is a QFrame too,
    // and a bare "QFrame" rule would frame every label inside. Whoever renames the object loses
    // the style.
    frame->setStyleSheet(QStringLiteral("QFrame#velmar_push_card { background: %1; border: %2px "
                                        "solid %3; border-radius: %4px; }")
                             .arg(KTheme::kSurface.name())
                             .arg(KTheme::kLineWidth)
                             .arg(KTheme::kLine.name())
                             .arg(KTheme::kRadiusCard));
    return frame;
}

const json::array *categoriesOf(const json::object &document)
{
    return kjson::arr(kjson::at(document, "categories"));
}

/// Sets one channel of every category whose key reads `key`.
void setChannel(json::object &document, const QString &key, const QString &channel, bool value)
{
    json::value *categories = document.if_contains("categories");
    if (!categories || !categories->is_array())
        return;
    const std::string name = channel.toStdString();
    // The loop runs on after a match, so categories that share a key stay equal. A channel the
    // category lacks is added.
    for (json::value &category : categories->as_array()) {
        if (category.is_object() && kjson::str(category, "key") == key)
            category.as_object()[name] = value;
    }
}

/// The value a channel had for a key, or none when the document has no such category.
std::optional<bool> channelOf(const json::object &document, const QString &key,
                              const QString &channel)
{
    if (const json::array *categories = categoriesOf(document)) {
        for (const json::value &category : *categories) {
            if (category.is_object() && kjson::str(category, "key") == key)
                return kjson::isTrue(kjson::at(category, channel.toStdString()));
        }
    }
    // None is kept apart from false: `toggle` must tell a category missing from an answer from a
    // switch that is off there.
    return std::nullopt;
}

// Without a composition root there is no push facade: no status, nothing to ask.
QCoro::Task<std::optional<VelmarPushAuthorization>> facadeStatus()
{
    if (!VelmarPush::hasInstance())
        co_return std::nullopt;
    QCoro::Task<std::optional<VelmarPushAuthorization>> status =
        VelmarPush::instance().permissionStatus();
    co_return co_await std::move(status);
}

QCoro::Task<void> facadeRequest()
{
    if (!VelmarPush::hasInstance())
        co_return;
    QCoro::Task<void> request = VelmarPush::instance().requestPermission();
    co_await std::move(request);
}

} // namespace

// An empty `status` or `request` is replaced by the facade's function, so both members can be
// called without a test. The texts are fixed here by `lang`; a page in another language needs a
// new screen.
VelmarNotificationSettingsScreen::VelmarNotificationSettingsScreen(
    std::shared_ptr<VelmarPushBackend> backend, const QString &lang, StatusFn status,
    RequestFn request, QWidget *parent)
    : KScreen(parent), m_backend(std::move(backend)), m_texts(VelmarPushTexts::of(lang)),
      m_status(status ? std::move(status) : StatusFn(facadeStatus)),
      m_request(request ? std::move(request) : RequestFn(facadeRequest))
{
    setObjectName(QStringLiteral("velmar_push_settings"));
    setFocusPolicy(Qt::StrongFocus);
    // A page of its own: the bar with the back arrow to where it was opened from, and the title;
    // a failed load shows under it.
    KScreenFrameOptions options;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("velmar_push"), options);
    frame.bar->setTitle(m_texts.title());
    m_title = frame.bar->titleLabel();
    m_title->setObjectName(QStringLiteral("velmar_push_title"));
    m_stack = frame.body;
    frame.loading->setObjectName(QStringLiteral("velmar_push_loading"));

    m_content = new QWidget(frame.scroll);
    m_content->setObjectName(QStringLiteral("velmar_push_list"));
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceXl);
    m_list->setSpacing(0);
    // The cards live in `m_content` inside the scroll area; `rebuild` swaps them there and leaves
    // the frame and the title bar in place.
    frame.scroll->setWidget(m_content);

    // Every load shows the spinner in place of the cards, and a failed reload the pane.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
}

VelmarNotificationSettingsScreen::~VelmarNotificationSettingsScreen() = default;

KErrorPane::Options VelmarNotificationSettingsScreen::failurePaneOptions() const
{
    KErrorPane::Options options;
    options.message = m_texts.loadError();
    options.retryText = m_texts.retry();
    return options;
}

QCoro::Task<void> VelmarNotificationSettingsScreen::load(KLoadTicket ticket)
{
    // Taken before the request goes out, so the number tells when the document was asked for, not
    // when it arrived.
    const KLoadTicket document = loadCycle().side(QStringLiteral("document"));
    m_stack->setCurrentIndex(0);
    // Detached, so a slow or failing permission check does not hold up the preferences.
    kDetach(checkPermission(), QStringLiteral("reading the push permission"));
    QCoro::Task<json::object> request = m_backend->prefs();
    json::object answer = co_await std::move(request);
    // The ticket is tested before any member is touched, as the screen may have moved on during
    // the wait. A failed request throws past this point and leaves `m_document` as it was.
    if (!ticket)
        co_return;
    // The result may be ignored: if a save asked for later has already answered, its newer
    // document stays and `rebuild` draws that one.
    adopt(std::move(answer), document);
    m_hasDocument = true;
    rebuild();
    m_stack->setCurrentIndex(1);
}

bool VelmarNotificationSettingsScreen::adopt(json::object document, const KLoadTicket &request)
{
    // Say a load holds number 4 and a flip made meanwhile number 5. If the save answers first, 5
    // is shown and the load's older document is turned away here; an equal number passes.
    if (request.seq() < m_shownDocument.seq())
        return false;
    m_shownDocument = request;
    m_document = std::move(document);
    // Flips still being saved are laid over the new document in the order they were made. Without
    // this their switches would jump back until their own answers came.
    for (const Flip &flip : m_pending)
        setChannel(m_document, flip.key, flip.channel, flip.value);
    return true;
}

QCoro::Task<void> VelmarNotificationSettingsScreen::checkPermission()
{
    QPointer guard(this);
    try {
        const std::optional<VelmarPushAuthorization> status = co_await m_status();
        if (!guard)
            co_return;
        // The permission can be known and still be none: that means asked but not available, which
        // `deviceCard` shows differently from not asked yet.
        m_permission = status;
        m_permissionKnown = true;
        // Before the first document there is nothing to draw; `load` then picks up the stored
        // permission in its own `rebuild`.
        if (m_hasDocument)
            rebuild();
    } catch (...) {
        KErrorHook::report(QStringLiteral("reading the push permission"), std::current_exception());
    }
}

QCoro::Task<void> VelmarNotificationSettingsScreen::enablePush()
{
    QPointer guard(this);
    try {
        co_await m_request();
        // The status is read again after asking, as the request itself returns no answer. The
        // guard comes first because the screen may be gone by then.
        if (guard)
            co_await checkPermission();
    } catch (...) {
        KErrorHook::report(QStringLiteral("asking for push permission"), std::current_exception());
    }
}

// Applies a flip at once, then saves it. The strings come by value because they are used after the
// wait, when `rebuild` has already discarded the switch whose connection held them.
QCoro::Task<void> VelmarNotificationSettingsScreen::toggle(QString key, QString channel, bool value)
{
    QPointer guard(this);
    const KLoadTicket request = loadCycle().side(QStringLiteral("document"));
    const int seq = request.seq();
    const QString slot = key + QLatin1Char('/') + channel;
    // Read before the flip is written, as this is the value a failed save goes back to.
    const std::optional<bool> before = channelOf(m_document, key, channel);
    m_pending.push_back({seq, key, channel, value});
    m_lastFlip.insert(slot, seq);
    setChannel(m_document, key, channel, value);
    rebuild();

    // Sends the one change and not the whole document, for example {"news": {"push": true}}, so
    // other switches are not overwritten.
    json::object change;
    change[channel.toStdString()] = value;
    json::object changes;
    changes[key.toStdString()] = std::move(change);
    try {
        json::object answer = co_await m_backend->savePrefs(std::move(changes), m_texts.saveLang());
        if (!guard)
            co_return;
        // The flip leaves the pending list before `adopt` runs, or `adopt` would lay it over the
        // server's answer again.
        std::erase_if(m_pending, [seq](const Flip &flip) { return flip.seq == seq; });
        // Read now because the answer is moved into `adopt` below, even when `adopt` turns it
        // down.
        const std::optional<bool> saved = channelOf(answer, key, channel);
        // A late answer only confirms its own switch, unless the switch was flipped again since.
        if (!adopt(std::move(answer), request) && saved && m_lastFlip.value(slot) == seq)
            setChannel(m_document, key, channel, *saved);
        rebuild();
    } catch (...) {
        if (!guard)
            co_return;
        std::erase_if(m_pending, [seq](const Flip &flip) { return flip.seq == seq; });
        qCWarning(lcNotify).noquote() << "[notify] falha ao salvar preferência:"
                                      << KErrorHook::describe(std::current_exception());
        // Only this switch goes back, and only when no later flip of it is in flight or saved:
        // other toggles may have been confirmed meanwhile.
        if (m_lastFlip.value(slot) == seq)
            setChannel(m_document, key, channel, before.value_or(!value));
        rebuild();
        KSnackBar::show(this, m_texts.saveError(), KSnackTone::Failure);
    }
}

void VelmarNotificationSettingsScreen::rebuild()
{
    const QString title =
        kjson::at(m_document, "title") && kjson::at(m_document, "title")->is_string()
            ? kjson::str(kjson::at(m_document, "title"))
            : m_texts.title();
    m_title->setText(title);

    // Replaced, not edited: the switch that triggered this may still be on the stack.
    auto *old = m_content->findChild<QWidget *>(QStringLiteral("velmar_push_cards"),
                                                Qt::FindDirectChildrenOnly);
    // The focused switch is about to be replaced, so its object name is kept and looked up among
    // the new cards. Without this a keyboard user would lose their place with each flip.
    QWidget *focused = focusWidget();
    const QString focusedName = focused ? focused->objectName() : QString();
    // Hidden at once because `deleteLater` waits for the event loop, and until then the old cards
    // would lie on the page with the new ones.
    if (old) {
        m_list->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    auto *cards = new QWidget(m_content);
    cards->setObjectName(QStringLiteral("velmar_push_cards"));
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(deviceCard());
    const QString intro = kjson::str(kjson::at(m_document, "intro"));
    if (!intro.isEmpty()) {
        auto *label = kPlainLabel(intro, cards, KTheme::Type::Body);
        label->setObjectName(QStringLiteral("velmar_push_intro"));
        label->setContentsMargins(0, kCardGap, 0, 0);
        column->addWidget(label);
    }
    const json::object *labels = kjson::obj(kjson::at(m_document, "labels"));
    if (const json::array *categories = categoriesOf(m_document)) {
        for (const json::value &category : *categories) {
            if (!category.is_object())
                continue;
            column->addSpacing(kCardGap);
            column->addWidget(categoryCard(category.as_object(), labels));
        }
    }
    column->addStretch(1);
    m_list->addWidget(cards);
    if (!focusedName.isEmpty()) {
        if (auto *again = cards->findChild<QWidget *>(focusedName))
            again->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *VelmarNotificationSettingsScreen::deviceCard()
{
    // Until the permission is known a small gap stands in, so the card does not show a status that
    // may change a moment later.
    if (!m_permissionKnown) {
        auto *gap = new QWidget;
        gap->setFixedHeight(4);
        return gap;
    }
    QFrame *frame = card(nullptr);
    frame->setObjectName(QStringLiteral("velmar_push_card"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(KTheme::kSpaceM);
    const bool on = m_permission == VelmarPushAuthorization::authorized ||
                    m_permission == VelmarPushAuthorization::provisional;
    auto *icon = new QLabel(frame);
    icon->setPixmap(
        KIcons::pixmap(QStringLiteral("notifications"), 24, KTheme::kPrimary, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(kPlainLabel(m_texts.deviceTitle(), frame, KTheme::Type::BodyStrong));
    QString status;
    if (!m_permission)
        status = m_texts.deviceUnavailable();
    else
        status = on ? m_texts.deviceOn() : m_texts.deviceOff();
    auto *statusLabel = kPlainLabel(status, frame, KTheme::Type::Caption);
    statusLabel->setObjectName(QStringLiteral("velmar_push_device_status"));
    texts->addWidget(statusLabel);
    row->addLayout(texts, 1);
    // The button needs a status that says push is off; with no status there is nothing to enable.
    if (m_permission && !on) {
        row->addSpacing(KTheme::kSpaceS - KTheme::kSpaceM);
        auto *enable = new QPushButton(m_texts.enable(), frame);
        enable->setObjectName(QStringLiteral("velmar_push_enable"));
        enable->setProperty("kind", QStringLiteral("filled"));
        connect(enable, &QPushButton::clicked, this,
                [this] { kDetach(enablePush(), QStringLiteral("asking for push permission")); });
        row->addWidget(enable, 0, Qt::AlignVCenter);
    }
    return frame;
}

QWidget *VelmarNotificationSettingsScreen::categoryCard(const json::object &category,
                                                        const json::object *labels)
{
    const QString key = kjson::str(kjson::at(category, "key"));
    // A category without a label is titled with its key.
    const kjson::Value *label = kjson::at(category, "label");
    const bool locked = kjson::isTrue(kjson::at(category, "locked"));

    QFrame *frame = card(nullptr);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 6);
    column->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(KTheme::kSpaceXs);
    titleRow->addWidget(
        kPlainLabel(label ? kjson::str(label) : key, frame, KTheme::Type::BodyStrong), 1);
    if (locked) {
        auto *lock = new QLabel(frame);
        lock->setObjectName(QStringLiteral("velmar_push_lock_") + key);
        lock->setPixmap(
            KIcons::pixmap(QStringLiteral("lock"), kLockSize, KTheme::kMuted, devicePixelRatioF()));
        titleRow->addWidget(lock);
    }
    column->addLayout(titleRow);
    column->addSpacing(KTheme::kSpaceXs);
    column->addWidget(
        kPlainLabel(kjson::str(kjson::at(category, "description")), frame, KTheme::Type::Caption));

    auto *switches = new QHBoxLayout;
    switches->setSpacing(KTheme::kSpaceM);
    for (const char *channel : {"push", "email"}) {
        const QString name = QString::fromLatin1(channel);
        QString caption = labels ? kjson::str(kjson::at(*labels, channel)) : QString();
        if (caption.isEmpty())
            caption =
                name == QLatin1String("push") ? QStringLiteral("Push") : QStringLiteral("E-mail");
        auto *box = new QCheckBox(kPlainButtonText(caption), frame);
        // Key and channel make the name distinct per switch, and it stays the same from one
        // `rebuild` to the next, which the focus search relies on. The two-argument `arg` fills
        // both places in one pass, so a "%2" inside a key is left alone.
        box->setObjectName(QStringLiteral("velmar_push_%1_%2").arg(key, name));
        // Set before the connection below: afterwards, a checked box would emit `toggled` and each
        // `rebuild` would start a save.
        box->setChecked(kjson::isTrue(kjson::at(category, channel)));
        box->setEnabled(!locked);
        // Key and name are captured by value, since `category` points into `m_document`, which a
        // later answer may replace while the switch still exists.
        connect(box, &QCheckBox::toggled, this, [this, key, name](bool on) {
            kDetach(toggle(key, name, on), QStringLiteral("saving a notification setting"));
        });
        switches->addWidget(box);
    }
    switches->addStretch(1);
    column->addLayout(switches);

    const QString reason = kjson::str(kjson::at(category, "locked_reason"));
    // A reason sent for a category that is not locked is not shown.
    if (locked && !reason.isEmpty()) {
        auto *why = kPlainLabel(reason, frame, KTheme::Type::Caption);
        why->setObjectName(QStringLiteral("velmar_push_reason_") + key);
        QPalette palette = why->palette();
        palette.setColor(QPalette::WindowText, KTheme::kMuted);
        why->setPalette(palette);
        column->addWidget(why);
    }
    return frame;
}
