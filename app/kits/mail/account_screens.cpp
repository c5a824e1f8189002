/*
 * Builds two account pages: one deletes the mail account after a typed word and a confirmation,
 * the other lists the signed-in devices and disconnects them. Both start coroutines from clicks,
 * and the user may leave the page while one waits, so the code checks a QPointer or a load ticket
 * after a wait before it touches the widget. Deleting the account or disconnecting the current
 * device also signs the kit out and returns to the navigator's first page. The remaining functions
 * build small widgets for these pages.
 */
#include "kits/mail/account_screens.h"

#include "core/config.h"
#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace account_screens_detail {

using velmail::sized;

QLabel *text(const QString &value, qreal pixels, const QColor &color, QWidget *parent,
             QFont::Weight weight = QFont::Normal, bool wrap = true)
{
    return velmail::kitLabel(value, pixels, color, parent, weight, wrap);
}

/// A round badge: the accent's weak tint and ink.
QLabel *badge(const QString &value, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *out = new QLabel(value, parent);
    // Keeps a value that looks like markup from being read as rich text.
    out->setTextFormat(Qt::PlainText);
    out->setFont(sized(out->font(), mail_type::kAccountBadgePx, QFont::Bold));
    // The colours are baked into the style sheet here, so a later change of tokens needs a new
    // badge.
    out->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:9px;"
                                      "padding:1px 8px;}")
                           .arg(tokens.accentWeak.name(), tokens.accentInk.name()));
    out->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return out;
}

/// The warning box: the alert icon and the text on a pale orange.
class Warning final : public QWidget {
public:
    Warning(const QString &message, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("velmail-delete-warning"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        auto *glyph = new QLabel(this);
        glyph->setPixmap(
            velmail::icon(QStringLiteral("alert"), velmail::palette::kNotice.fg).pixmap(20, 20));
        row->addWidget(glyph, 0, Qt::AlignTop);
        QLabel *body = text(message, 13, velmail::palette::kNotice.fg, this);
        body->setObjectName(QStringLiteral("velmail-delete-warning-text"));
        row->addWidget(body, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), velmail::palette::kNotice.bg, velmail::palette::kNotice.line, 12);
    }
};

/// A 38-pixel circle with a device's icon.
class DeviceMark final : public QWidget {
public:
    DeviceMark(QString iconName, bool current, QWidget *parent)
        : QWidget(parent), m_icon(std::move(iconName)), m_current(current)
    {
        setFixedSize(38, 38);
    }
    [[nodiscard]] const QString &iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Tokens are read on each paint, so a repaint is enough to pick up new colours.
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_current ? tokens.accentWeak : tokens.soft);
        p.drawEllipse(rect());
        // Centres the icon: (38 - 20) / 2 = 9.
        velmail::icon(m_icon, m_current ? tokens.accent : tokens.muted)
            .paint(&p, QRect(9, 9, 20, 20));
    }

private:
    QString m_icon;
    bool m_current;
};

/// A thin line between two devices.
QWidget *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // The line is nothing but its background: the palette's Window colour set below, filled over a
    // height of one pixel.
    line->setAutoFillBackground(true);
    QPalette ground = line->palette();
    ground.setColor(QPalette::Window, velmail::currentTokens().line);
    line->setPalette(ground);
    return line;
}

} // namespace account_screens_detail

namespace velmail {

// Swaps the button's text for a loading ring and back. The ring is made at the first busy call,
// found again by its object name and afterwards just shown or hidden. The button does not remember
// its caption, so the caller passes it on every call. Enabling and disabling is left to the
// caller.
void setButtonBusy(QPushButton *button, bool busy, const QString &text)
{
    auto *ring = button->findChild<KLoading *>(QStringLiteral("velmail-button-ring"));
    if (busy && !ring) {
        // A widget can have one layout, so an existing one is reused.
        auto *centre = button->layout() ? button->layout() : new QHBoxLayout(button);
        centre->setContentsMargins(0, 0, 0, 0);
        ring = new KLoading(18, palette::kOnAccent, button);
        ring->setObjectName(QStringLiteral("velmail-button-ring"));
        centre->addWidget(ring);
        centre->setAlignment(ring, Qt::AlignCenter);
    }
    if (ring)
        ring->setVisible(busy);
    button->setText(busy ? QString() : text);
}

void openWeb(QWidget *context, const QUrl &url)
{
    QPointer<QWidget> guard(context);
    // The toast needs a living context: if it was null or has been destroyed meanwhile, the
    // failure goes unreported.
    if (!QDesktopServices::openUrl(url) && guard)
        toast(guard, L::app().t(QStringLiteral("app_err_generic")), true);
}

DeleteAccountScreen::DeleteAccountScreen(QWidget *parent) : QWidget(parent)
{
    using namespace account_screens_detail;
    setObjectName(QStringLiteral("velmail-delete"));
    const L l = L::app();
    const Tokens tokens = currentTokens();
    // Without a loaded account the page still works: it leaves out the address and uses the texts
    // for accounts that are not free.
    const std::optional<Me> &me = AppState::instance().me();
    const bool free = me && me->free;
    KitPageFrame frame =
        kitPageFrame(this, QStringLiteral("velmail-delete"),
                     l.t(QStringLiteral("app_delete_account")), 640, QMargins(16, 16, 16, 24), 8);
    QWidget *page = frame.page;
    QVBoxLayout *column = frame.column;
    column->addWidget(new Warning(
        l.t(free ? QStringLiteral("free_del_warn") : QStringLiteral("app_delete_account_warn")),
        page));
    column->addSpacing(8);
    if (me) {
        QLabel *caption = text(l.t(QStringLiteral("email")), 12, tokens.muted, page);
        caption->setObjectName(QStringLiteral("velmail-delete-email-label"));
        column->addWidget(caption);
        QLabel *address = text(me->email, 15, tokens.ink, page, QFont::DemiBold);
        address->setObjectName(QStringLiteral("velmail-delete-email"));
        column->addWidget(address);
        column->addSpacing(6);
    }
    QLabel *sub =
        text(l.t(free ? QStringLiteral("free_del_sub") : QStringLiteral("app_delete_account_sub")),
             13, tokens.muted, page);
    sub->setObjectName(QStringLiteral("velmail-delete-sub"));
    column->addWidget(sub);
    column->addSpacing(10);
    column->addWidget(text(l.t(QStringLiteral("app_delete_account_reason")), 12.5, tokens.muted,
                           page, QFont::DemiBold));
    m_reason = new QPlainTextEdit(page);
    m_reason->setObjectName(QStringLiteral("velmail-delete-reason"));
    const int line = QFontMetrics(m_reason->font()).lineSpacing();
    // The field grows from three to five lines, with 16 px for its frame and margins: a line
    // spacing of 17 gives 67 to 101.
    m_reason->setMinimumHeight(3 * line + 16);
    m_reason->setMaximumHeight(5 * line + 16);
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = m_reason->toPlainText();
        // Runs after the change, so it catches pasted text as well as typing. The size counts
        // UTF-16 units, so most emoji take two.
        if (typed.size() > kReasonLimit) {
            // setPlainText() emits textChanged too, which would call this handler again from
            // within itself.
            const QSignalBlocker quiet(m_reason);
            // Never half of a surrogate pair at the cut.
            const int keep =
                typed.at(kReasonLimit - 1).isHighSurrogate() ? kReasonLimit - 1 : kReasonLimit;
            m_reason->setPlainText(typed.left(keep));
            // setPlainText() puts the cursor at the start; without this, further typing would land
            // in front of the text.
            m_reason->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(m_reason);
    column->addSpacing(10);
    const QString confirmWord = word();
    column->addWidget(text(
        l.t(QStringLiteral("app_delete_account_type"), {{QStringLiteral("word"), confirmWord}}),
        12.5, tokens.muted, page, QFont::DemiBold));
    m_confirm = new QLineEdit(page);
    m_confirm->setObjectName(QStringLiteral("velmail-delete-word"));
    m_confirm->setPlaceholderText(confirmWord);
    m_confirm->setMinimumHeight(40);
    m_confirm->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    // follow() uses m_delete, which is created further down, so the field's text must not be set
    // before then.
    connect(m_confirm, &QLineEdit::textChanged, this, &DeleteAccountScreen::follow);
    column->addWidget(m_confirm);
    column->addSpacing(12);
    m_delete = new QPushButton(l.t(QStringLiteral("app_delete_account")), page);
    m_delete->setObjectName(QStringLiteral("velmail-delete-submit"));
    m_delete->setFixedHeight(48);
    m_delete->setCursor(Qt::PointingHandCursor);
    m_delete->setFont(sized(m_delete->font(), mail_type::kDangerButtonPx, QFont::DemiBold));
    m_delete->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                                           "border-radius:10px;}"
                                           "QPushButton:disabled{background:%3;color:%4;}")
                                .arg(palette::kDanger.name(), palette::kOnAccent.name(),
                                     tokens.line.name(), tokens.muted.name()));
    // A click handler cannot wait for a coroutine, so the task is handed to kDetach, with a
    // description of the work.
    connect(m_delete, &QPushButton::clicked, this,
            [this] { kDetach(submit(), QStringLiteral("deleting the mail account")); });
    column->addWidget(m_delete);
    column->addSpacing(18);
    column->addWidget(divider(page));
    column->addSpacing(10);
    column->addWidget(text(l.t(QStringLiteral("app_delete_account_public")), 13, tokens.ink, page));
    auto *browser = new QPushButton(icon(QStringLiteral("external"), tokens.ink),
                                    l.t(QStringLiteral("app_open_in_browser")), page);
    browser->setObjectName(QStringLiteral("velmail-delete-browser"));
    browser->setMinimumHeight(40);
    browser->setCursor(Qt::PointingHandCursor);
    browser->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;"
                                          "border:1px solid %2;border-radius:10px;"
                                          "padding:0 14px;}")
                               .arg(tokens.ink.name(), tokens.line.name()));
    QPointer<DeleteAccountScreen> self(this);
    connect(browser, &QPushButton::clicked, this, [self] {
        if (self)
            openWeb(self, publicPage());
    });
    column->addWidget(browser, 0, Qt::AlignLeft);
    QLabel *address = text(publicPage().toString(), 11.5, tokens.muted, page);
    address->setObjectName(QStringLiteral("velmail-delete-address"));
    // Lets the user copy the address by hand, for instance when no browser opens.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(address);
    column->addStretch(1);
    frame.finish();
    // Sets the button's first state; it has to come after both m_confirm and m_delete exist.
    follow();
}

DeleteAccountScreen::~DeleteAccountScreen() = default;

QString DeleteAccountScreen::word()
{
    return L::app().t(QStringLiteral("app_delete_account_word"));
}

// Spaces around the typed word are ignored, those inside it count: " delete " matches "Delete",
// "del ete" does not.
bool DeleteAccountScreen::typedOk(const QString &typed, const QString &word)
{
    // Locale-free upper case on both sides: "xóa" matches "XÓA".
    return typed.trimmed().toUpper() == word.toUpper();
}

QUrl DeleteAccountScreen::publicPage()
{
    // The path brings its own leading slash, so the base URL is expected to end without one.
    return QUrl(KConfig::coreBaseUrl() + QStringLiteral("/modules/email/excluir-conta.php"));
}

// The one place that decides whether the button can be pressed. It runs on every change of the
// typed word and at the end of setBusy().
void DeleteAccountScreen::follow()
{
    m_delete->setEnabled(!m_busy && typedOk(m_confirm->text(), word()));
}

void DeleteAccountScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_reason->setEnabled(!busy);
    m_confirm->setEnabled(!busy);
    setButtonBusy(m_delete, busy, L::app().t(QStringLiteral("app_delete_account")));
    // Must follow the change of m_busy. When the work ends, the button comes back only if the
    // typed word still matches.
    follow();
}

// Asks for confirmation, deletes the account on the server, signs out and leaves the page.
// submitEnded tells listeners that the attempt is over, whether it was refused, cancelled, failed
// or done; it is not emitted once the page or the app state is gone.
QCoro::Task<void> DeleteAccountScreen::submit()
{
    QPointer<DeleteAccountScreen> guard(this);
    const L l = L::app();
    // Read before the first wait, because the success text is chosen after the sign-out and still
    // has to fit the account that was deleted.
    const bool free = AppState::instance().me() && AppState::instance().me()->free;
    if (m_busy || !typedOk(m_confirm->text(), word())) {
        Q_EMIT submitEnded();
        co_return;
    }
    QCoro::Task<bool> asking = confirm(
        this,
        l.t(free ? QStringLiteral("free_del_warn") : QStringLiteral("app_delete_account_warn")),
        l.t(QStringLiteral("app_delete_account")),
        l.t(QStringLiteral("app_delete_account_confirm")), true);
    const bool confirmed = co_await std::move(asking);
    // The guard lives in the coroutine's frame, not in the widget, so it can be tested even after
    // the page was destroyed.
    if (!guard)
        co_return;
    if (!confirmed) {
        Q_EMIT submitEnded();
        co_return;
    }
    // Set only after the confirmation, so cancelling the dialog leaves the page as it was.
    setBusy(true);
    try {
        MailApi api;
        QCoro::Task<kjson::Object> deleting = api.deleteAccount(m_reason->toPlainText().trimmed());
        co_await std::move(deleting);
        // The account is gone: the kit signs out whether or not this page still stands.
        QPointer<KNavigator> navigator;
        // Looked up while the page is known to stand, since the lookup starts from it. The
        // QPointer turns null if the navigator goes away during the sign-out.
        if (guard)
            navigator = KNavigator::of(this);
        // During shutdown the app state may already be gone, and then there is nothing to sign out
        // of.
        if (!AppState::hasInstance())
            co_return;
        QCoro::Task<void> signing = AppState::instance().signOut(false);
        co_await std::move(signing);
        if (!guard)
            co_return;
        toast(this,
              l.t(free ? QStringLiteral("free_del_ok") : QStringLiteral("app_delete_account_ok")));
        Q_EMIT submitEnded();
        // Comes last, because popping may take this page away; nothing after it touches the
        // widget.
        if (navigator)
            navigator->popToFirst();
    } catch (...) {
        // Reached when the deletion or the sign-out throws. With the page gone there is nobody to
        // tell.
        if (!guard)
            co_return;
        // The fields were locked, not cleared, so the word still matches and the user can try
        // again at once.
        setBusy(false);
        toast(this, errText(std::current_exception()), true);
        Q_EMIT submitEnded();
    }
}

void DeleteAccountScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

DevicesScreen::DevicesScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-devices"));
    // A failed reload keeps the shown list.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-devices")));
    m_frame->bar->setTitle(L::app().t(QStringLiteral("app_devices")));
    auto *again = kitIconButton(QStringLiteral("refresh"), currentTokens().ink,
                                L::app().t(QStringLiteral("app_retry")),
                                QStringLiteral("velmail-devices-reload"), m_frame->bar);
    connect(again, &QToolButton::clicked, this, [this] { reload(); });
    m_frame->bar->addTrailing(again);
}

DevicesScreen::~DevicesScreen()
{
    // The frame is a separate heap object owned by this screen. It is freed here, before the base
    // class destructor destroys the child widgets.
    delete m_frame;
}

QString DevicesScreen::iconOf(const QString &platform)
{
    // Any platform text containing "ios" in any case gets "user"; everything else, an empty text
    // included, gets "inbox".
    return platform.toLower().contains(u"ios") ? QStringLiteral("user") : QStringLiteral("inbox");
}

QCoro::Task<void> DevicesScreen::load(KLoadTicket ticket)
{
    MailApi api;
    QCoro::Task<QList<DeviceSession>> reading = api.devices();
    // Read into a local first: if the request throws, m_devices and the page shown stay untouched.
    QList<DeviceSession> devices = co_await std::move(reading);
    // A ticket that is no longer alive means this result must not be used, so the check stands
    // before the first access to a member.
    if (!ticket.alive())
        co_return;
    m_devices = std::move(devices);
    rebuild();
    loadCycle().setHasContent(true);
}

// Builds the whole page anew from m_devices and m_busy instead of changing tiles in place. It runs
// after each load and around a revocation, so both members have to be up to date before the call.
void DevicesScreen::rebuild()
{
    using namespace account_screens_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    // Only a list that was loaded and is empty shows the empty view. With no list yet, the code
    // goes on and builds a page with just the introductory line.
    if (m_devices && m_devices->isEmpty()) {
        auto *empty = new KEmpty(QStringLiteral("globe"), l.t(QStringLiteral("app_devices_sub")));
        empty->setObjectName(QStringLiteral("velmail-devices-empty"));
        m_frame->showContent(empty);
        return;
    }
    auto *page = new QWidget;
    page->setMaximumWidth(760);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(0);
    column->addWidget(text(l.t(QStringLiteral("app_devices_sub")), 12.5, tokens.muted, page));
    column->addSpacing(8);
    QPointer<DevicesScreen> self(this);
    bool first = true;
    for (const DeviceSession &device : m_devices.value_or(QList<DeviceSession>())) {
        // Puts a line before every tile but the first: three devices get two lines.
        if (!first)
            column->addWidget(divider(page));
        first = false;
        auto *tile = new QWidget(page);
        tile->setObjectName(QStringLiteral("velmail-device-") + device.id);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(0, 10, 0, 10);
        row->setSpacing(12);
        auto *mark = new DeviceMark(iconOf(device.platform), device.current, tile);
        mark->setObjectName(QStringLiteral("velmail-device-icon"));
        // Offers the icon's name as a dynamic property, readable through QObject without knowing
        // the DeviceMark type.
        mark->setProperty("iconName", mark->iconName());
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        // A device without a name is titled by its platform, on one line without wrapping.
        QLabel *title = text(device.deviceName.isEmpty() ? device.platform : device.deviceName,
                             14.5, tokens.ink, tile, QFont::DemiBold, false);
        title->setObjectName(QStringLiteral("velmail-device-title"));
        head->addWidget(title);
        if (device.current) {
            QLabel *mine = badge(l.t(QStringLiteral("app_device_this")), tile);
            mine->setObjectName(QStringLiteral("velmail-device-this"));
            head->addWidget(mine);
        }
        head->addStretch(1);
        texts->addLayout(head);
        // Collecting the parts first avoids a stray dot: "ios" and "2.1" give "ios · v2.1", a
        // missing version just "ios".
        QStringList meta;
        if (!device.platform.isEmpty())
            meta.append(device.platform);
        if (!device.appVersion.isEmpty())
            meta.append(QStringLiteral("v") + device.appVersion);
        // Adds one muted line below the title. The order of the calls is the order on screen:
        // platform and version, last use, address.
        const auto line = [&](const QString &value, const char *key) {
            QLabel *out = text(value, 12, tokens.muted, tile);
            out->setObjectName(QString::fromLatin1(key));
            texts->addWidget(out);
        };
        if (!meta.isEmpty())
            line(meta.join(QStringLiteral(" · ")), "velmail-device-meta");
        // The time is in milliseconds since the epoch; zero or less counts as unknown and gets no
        // line.
        if (device.lastUsedAt >= 1)
            line(l.t(QStringLiteral("app_device_last_use")) + QStringLiteral(": ") +
                     longDate(QDateTime::fromMSecsSinceEpoch(device.lastUsedAt)),
                 "velmail-device-used");
        if (!device.lastIp.isEmpty())
            line(QStringLiteral("IP ") + device.lastIp, "velmail-device-ip");
        row->addLayout(texts, 1);
        // The device being disconnected shows a ring in place of its button, so it cannot be
        // pressed twice; the others keep theirs. The test for an empty m_busy keeps a device with
        // an empty id from looking busy when nothing runs.
        if (!m_busy.isEmpty() && device.id == m_busy) {
            auto *ring = new KLoading(20, tokens.accent, tile);
            ring->setObjectName(QStringLiteral("velmail-device-busy"));
            row->addWidget(ring, 0, Qt::AlignVCenter);
        } else {
            QToolButton *out = kitIconButton(QStringLiteral("logout"), palette::kDanger,
                                             l.t(QStringLiteral("app_device_revoke")),
                                             QStringLiteral("velmail-device-revoke"), tile);
            // Captures a copy of the device, because the list iterated here is a temporary that
            // ends with the loop.
            connect(out, &QToolButton::clicked, this, [self, device] {
                if (self)
                    kDetach(self->revoke(device), QStringLiteral("disconnecting a device"));
            });
            row->addWidget(out, 0, Qt::AlignVCenter);
        }
        column->addWidget(tile);
    }
    column->addStretch(1);
    m_frame->showContent(velmail::kitRowHolder(page));
}

// Takes the device by value, so that the coroutine's frame owns it: the rebuild() below replaces
// the tile whose button holds the other copy. Disconnecting another device reloads the list,
// disconnecting this one signs out.
QCoro::Task<void> DevicesScreen::revoke(DeviceSession device)
{
    QPointer<DevicesScreen> guard(this);
    const L l = L::app();
    // For the current device the question is the one about logging out; for another it shows that
    // device's name.
    QCoro::Task<bool> asking = confirm(
        this, device.current ? l.t(QStringLiteral("acc_logout_m")) : device.deviceName,
        l.t(QStringLiteral("app_device_revoke")), l.t(QStringLiteral("app_device_revoke")), true);
    const bool confirmed = co_await std::move(asking);
    if (!guard)
        co_return;
    if (!confirmed) {
        Q_EMIT revokeEnded();
        co_return;
    }
    // Set before rebuild(), which reads it to choose the tile that gets the ring.
    m_busy = device.id;
    rebuild();
    try {
        MailApi api;
        QCoro::Task<kjson::Object> posting = api.revokeDevice(device.id);
        co_await std::move(posting);
        if (!guard)
            co_return;
        // This session has just been ended on the server, so the kit signs out here too instead of
        // reloading the list.
        if (device.current) {
            QPointer<KNavigator> navigator(KNavigator::of(this));
            QCoro::Task<void> signing = AppState::instance().signOut(false);
            co_await std::move(signing);
            if (!guard)
                co_return;
            // The member and the signal come before the pop, which may take this page away.
            m_busy.clear();
            Q_EMIT revokeEnded();
            if (navigator)
                navigator->popToFirst();
            co_return;
        }
        toast(this, l.t(QStringLiteral("app_device_revoked")));
        // m_busy stays set during the reload, so the ring is shown until the new list has arrived.
        QCoro::Task<void> listing = reloadAndWait();
        co_await std::move(listing);
        if (!guard)
            co_return;
    } catch (...) {
        if (!guard)
            co_return;
        // After a failure the code runs on into the shared ending below instead of returning.
        toast(this, errText(std::current_exception()), true);
    }
    // Both outcomes meet here. Clearing m_busy first lets rebuild() turn the ring of a device that
    // is still listed back into its button.
    m_busy.clear();
    rebuild();
    Q_EMIT revokeEnded();
}

} // namespace velmail
