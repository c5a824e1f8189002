/*
 * Builds the two screens for a free account: FreeAccountScreen, which shows the loaded account as
 * cards, and AddFreeMailboxScreen, a two-step form pushed on top of it. The form first asks the
 * service to find the servers for an address, then sends the password and servers, and pops with
 * true on success. That result makes the account screen refresh the shared AppState, reload its
 * list and show a toast. Both screens redraw by rebuilding their widgets from member state, so
 * state must be set before rebuild() runs. Network steps are coroutines that check the screen
 * still exists after a wait before touching its members.
 */
#include "kits/mail/free_account_screen.h"

#include "core/detach.h"
#include "kits/mail/account_screens.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "kits/profile/profile.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace free_account_detail {

using velmail::sized;

QLabel *text(const QString &value, qreal pixels, const QColor &color, QWidget *parent,
             QFont::Weight weight = QFont::Normal)
{
    return velmail::kitLabel(value, pixels, color, parent, weight, true);
}

/// A field's caption: 12 px, medium, muted, 6 px above the field.
QLabel *caption(const QString &value, QWidget *parent)
{
    QLabel *out = text(value, 12, velmail::currentTokens().muted, parent, QFont::Medium);
    out->setContentsMargins(0, 0, 0, 2);
    return out;
}

// The key becomes the object name. The input hints are only a starting set: setInputMethodHints
// replaces the whole value, so a caller that wants other hints must repeat the ones it means to
// keep.
QLineEdit *field(const QString &key, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(key);
    edit->setMinimumHeight(40);
    edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return edit;
}

/// The screen's card: the card colour, a line border and corners of 14.
velmail::TokenCard *card(QWidget *parent)
{
    return new velmail::TokenCard(&velmail::Tokens::card, &velmail::Tokens::line, 14, parent);
}

/// A tappable row of a card: the icon, the title over the subtitle and a chevron; red for a
/// dangerous one.
class TapRow final : public QWidget {
public:
    // Icon and text colours are read once here, so a row keeps them until its page is built again.
    // Only the hover fill looks up the current tokens on each paint.
    TapRow(const QString &iconName, const QString &title, const QString &sub,
           std::function<void()> onTap, bool danger, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        const QColor ink = danger ? velmail::palette::kDanger : tokens.ink;
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        // Makes Qt send HoverEnter and HoverLeave to this widget. event() relies on them to
        // repaint, and without that the fill drawn in paintEvent would not follow the pointer.
        setAttribute(Qt::WA_Hover);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 8, 10);
        row->setSpacing(12);
        auto *glyph = new QLabel(this);
        glyph->setPixmap(velmail::icon(iconName, danger ? velmail::palette::kDanger : tokens.muted)
                             .pixmap(22, 22));
        row->addWidget(glyph);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text(title, 14.5, ink, this, QFont::DemiBold));
        texts->addWidget(text(sub, 12.5, tokens.muted, this));
        row->addLayout(texts, 1);
        auto *chevron = new QLabel(this);
        chevron->setPixmap(velmail::icon(QStringLiteral("chevRight"), tokens.muted).pixmap(18, 18));
        row->addWidget(chevron);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row does nothing, so the user can cancel a press by sliding off
        // before letting go. An empty callback is skipped, since calling an empty std::function
        // throws.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    // Draws only the hover ground. The icon, texts and chevron are child widgets that paint
    // themselves on top of it, so a row without the pointer needs no painting here.
    void paintEvent(QPaintEvent *) override
    {
        if (!underMouse())
            return;
        QPainter p(this);
        kFillBox(p, rect(), velmail::currentTokens().soft, 10);
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        // The base class still gets the hover events, along with everything else. Returning early
        // here would cut off painting, mouse input and layout, which all pass through event().
        return QWidget::event(e);
    }

private:
    std::function<void()> m_onTap;
};

QString securityName(const QString &security)
{
    return security == u"ssl" ? QStringLiteral("SSL/TLS") : QStringLiteral("STARTTLS");
}

// One line of a mailbox's server summary. Kind "IMAP", host "h", port 993 and security "ssl" give
// "IMAP h:993 (SSL/TLS)". The kind is read as Latin-1, so it has to be a plain literal.
QString serverLine(const char *kind, const velmail::FreeServer &server)
{
    return QString::fromLatin1(kind) + QLatin1Char(' ') + server.host + QLatin1Char(':') +
           QString::number(server.port) + QStringLiteral(" (") + securityName(server.security) +
           QLatin1Char(')');
}

} // namespace free_account_detail

namespace velmail {

// A group of host, port and security for one server. The two edits are borrowed from the screen
// but reparented to this widget, so deleting the group would delete them too. The screen must take
// them back first, which AddFreeMailboxScreen::rebuild() does at its start. Only the security box
// is created and owned here.
FreeServerFields::FreeServerFields(const QString &title, const QString &key, QLineEdit *host,
                                   QLineEdit *port, const QString &security,
                                   std::function<void(QString)> onSecurity, QWidget *parent)
    : QWidget(parent)
{
    using namespace free_account_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    setObjectName(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(4);
    column->addWidget(text(title, 12.5, tokens.ink, this, QFont::Bold));
    column->addWidget(caption(l.t(QStringLiteral("free_su_host")), this));
    host->setParent(this);
    column->addWidget(host);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *portColumn = new QVBoxLayout;
    portColumn->setSpacing(4);
    portColumn->addWidget(caption(l.t(QStringLiteral("free_su_port")), this));
    port->setParent(this);
    port->setFixedWidth(92);
    port->setInputMethodHints(Qt::ImhDigitsOnly);
    portColumn->addWidget(port);
    row->addLayout(portColumn);
    auto *securityColumn = new QVBoxLayout;
    securityColumn->setSpacing(4);
    securityColumn->addWidget(caption(l.t(QStringLiteral("free_su_sec")), this));
    m_security = new QComboBox(this);
    m_security->setObjectName(key + QStringLiteral("-security"));
    m_security->setMinimumHeight(40);
    // The visible text and the stored value differ: the item data holds "ssl" or "starttls", which
    // is what the callback passes on and the screen keeps. The index chosen below depends on the
    // order of these two items.
    m_security->addItem(QStringLiteral("SSL/TLS"), QStringLiteral("ssl"));
    m_security->addItem(QStringLiteral("STARTTLS"), QStringLiteral("starttls"));
    m_security->setCurrentIndex(security == u"starttls" ? 1 : 0);
    // activated fires only when the user picks an item, not when setCurrentIndex runs above.
    // Building the group therefore never calls onSecurity, which would otherwise queue another
    // rebuild each time the group was made.
    connect(m_security, &QComboBox::activated, this, [this, onSecurity = std::move(onSecurity)] {
        const QString value = m_security->currentData().toString();
        if (onSecurity)
            onSecurity(value.isEmpty() ? QStringLiteral("ssl") : value);
    });
    securityColumn->addWidget(m_security);
    row->addLayout(securityColumn, 1);
    column->addLayout(row);
}

// The six edits are made once, as members, and reused by every rebuild(). That is how typed text
// survives when the rest of the form is thrown away and built again.
AddFreeMailboxScreen::AddFreeMailboxScreen(QWidget *parent)
    : QWidget(parent),
      m_email(free_account_detail::field(QStringLiteral("velmail-free-email"), this)),
      m_password(free_account_detail::field(QStringLiteral("velmail-free-password"), this)),
      m_imapHost(free_account_detail::field(QStringLiteral("velmail-free-imap-host"), this)),
      m_imapPort(free_account_detail::field(QStringLiteral("velmail-free-imap-port"), this)),
      m_smtpHost(free_account_detail::field(QStringLiteral("velmail-free-smtp-host"), this)),
      m_smtpPort(free_account_detail::field(QStringLiteral("velmail-free-smtp-port"), this))
{
    setObjectName(QStringLiteral("velmail-free-add"));
    // This replaces the hints that field() set, so the ones against capitals and prediction are
    // named again beside the e-mail hint. The password's hints below work the same way.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    KitPageFrame frame =
        kitPageFrame(this, QStringLiteral("velmail-free-add"),
                     L::app().t(QStringLiteral("free_mb_add")), 640, QMargins(16, 16, 16, 24), 8);
    // rebuild() parents its widgets to m_body and adds them to m_column, so both must be set
    // before the first call at the end of this constructor.
    m_body = frame.page;
    m_column = frame.column;
    frame.finish();
    rebuild();
}

// The edits are still alive in this body, because Qt deletes child widgets later, in the base
// class destructor. They may sit in m_body or in a FreeServerFields at this point, but both belong
// to this screen.
AddFreeMailboxScreen::~AddFreeMailboxScreen()
{
    // Nothing typed outlives the screen.
    for (QLineEdit *edit : {m_password, m_email, m_imapHost, m_imapPort, m_smtpHost, m_smtpPort})
        edit->clear();
}

// Reads a port, ignoring spaces around it. " 993 " gives 993, while an empty text or one such as
// "99a" is no whole number and gives the fallback.
int AddFreeMailboxScreen::portOf(const QString &text, int fallback)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : fallback;
}

// Lays out the form for the current state. Without a discovery it shows the address and a next
// button; with one it adds the banner, the password, the advanced toggle and, when open, both
// server groups. It reads m_busy, m_error, m_discovery, m_advancedOpen and the two security
// values, so change those first and then call it.
void AddFreeMailboxScreen::rebuild()
{
    using namespace free_account_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    // The fields live on; everything else is made again.
    for (QLineEdit *edit : {m_email, m_password, m_imapHost, m_imapPort, m_smtpHost, m_smtpPort}) {
        // Moving an edit back to the screen takes it out of m_column and out of any
        // FreeServerFields that holds it. This has to come before the loop below, which deletes
        // every widget left in the column and would destroy the edits with them.
        edit->setParent(this);
        edit->hide();
    }
    // Takes items from the front until none is left. A spacer or stretch has no widget, so the
    // first delete gets a null pointer and does nothing, and the second frees the item itself.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto place = [this](QWidget *widget) {
        widget->setParent(m_body);
        // setParent hides a widget, so each edit that is put back needs an explicit show. The
        // server edits get theirs further down, after their groups are made.
        widget->show();
        m_column->addWidget(widget);
    };
    m_column->addWidget(caption(l.t(QStringLiteral("free_su_email")), m_body));
    // Once servers were found the address is locked, because go() sends the address stored in the
    // discovery and not the text of this field. An edit made here would have no effect.
    m_email->setReadOnly(m_discovery.has_value() || m_busy);
    place(m_email);
    if (m_discovery) {
        const bool manual = m_discovery->manual();
        const KToneColors &tone = manual ? palette::kDiscoveryManual : palette::kDiscoveryFound;
        QString name = m_discovery->provider;
        // The banner names the provider, or the found IMAP host when the discovery carries no
        // provider name.
        if (name.isEmpty())
            name = m_discovery->imap.host;
        auto *banner =
            text(manual ? l.t(QStringLiteral("free_su_manual"))
                        : l.t(QStringLiteral("free_su_detected"), {{QStringLiteral("name"), name}}),
                 13, tone.fg, m_body, QFont::DemiBold);
        banner->setObjectName(QStringLiteral("velmail-free-banner"));
        const QColor fill = tone.bg;
        QPalette ground = banner->palette();
        ground.setColor(QPalette::Window, fill);
        banner->setPalette(ground);
        banner->setStyleSheet(
            QStringLiteral("QLabel{background:%1;color:%2;border-radius:10px;padding:10px 12px;}")
                .arg(fill.name(), ground.color(QPalette::WindowText).name()));
        m_column->addSpacing(4);
        m_column->addWidget(banner);
        if (m_discovery->appPassword) {
            QLabel *appPassword =
                text(l.t(QStringLiteral("free_su_apppw")), 12.5, tokens.muted, m_body);
            appPassword->setObjectName(QStringLiteral("velmail-free-apppw"));
            m_column->addWidget(appPassword);
        }
        m_column->addSpacing(4);
        m_column->addWidget(caption(l.t(QStringLiteral("free_su_password")), m_body));
        m_password->setReadOnly(m_busy);
        place(m_password);
        auto *toggle = new QPushButton(l.t(QStringLiteral("free_su_adv")), m_body);
        toggle->setObjectName(QStringLiteral("velmail-free-advanced"));
        toggle->setFlat(true);
        toggle->setCursor(Qt::PointingHandCursor);
        toggle->setFont(sized(toggle->font(), mail_type::kToggleLinkPx, QFont::DemiBold));
        // Right-to-left direction puts the icon after the caption instead of before it, so the
        // chevron follows the words.
        toggle->setLayoutDirection(Qt::RightToLeft);
        toggle->setIcon(
            icon(m_advancedOpen ? QStringLiteral("chevronDown") : QStringLiteral("chevRight"),
                 tokens.muted));
        toggle->setStyleSheet(QStringLiteral("QPushButton{text-align:left;background:transparent;"
                                             "border:none;color:%1;padding:8px 0;}")
                                  .arg(tokens.muted.name()));
        QPointer<AddFreeMailboxScreen> self(this);
        // Queued: the rebuild replaces the button that was clicked.
        connect(
            toggle, &QPushButton::clicked, this,
            [self] {
                if (!self)
                    return;
                self->m_advancedOpen = !self->m_advancedOpen;
                self->rebuild();
            },
            Qt::QueuedConnection);
        m_column->addWidget(toggle);
        if (m_advancedOpen) {
            // Queued: the rebuild replaces the fields whose security was picked.
            const auto onSecurity = [self](QString AddFreeMailboxScreen::*security) {
                return [self, security](const QString &value) {
                    if (!self)
                        return;
                    self.data()->*security = value;
                    QMetaObject::invokeMethod(
                        self.data(),
                        [self] {
                            if (self)
                                self->rebuild();
                        },
                        Qt::QueuedConnection);
                };
            };
            m_column->addWidget(new FreeServerFields(
                l.t(QStringLiteral("free_su_in")), QStringLiteral("velmail-free-imap"), m_imapHost,
                m_imapPort, m_imapSecurity, onSecurity(&AddFreeMailboxScreen::m_imapSecurity),
                m_body));
            m_column->addWidget(new FreeServerFields(
                l.t(QStringLiteral("free_su_out")), QStringLiteral("velmail-free-smtp"), m_smtpHost,
                m_smtpPort, m_smtpSecurity, onSecurity(&AddFreeMailboxScreen::m_smtpSecurity),
                m_body));
            for (QLineEdit *edit : {m_imapHost, m_imapPort, m_smtpHost, m_smtpPort}) {
                edit->show();
                edit->setReadOnly(m_busy);
            }
        }
    }
    if (!m_error.isEmpty()) {
        QLabel *failure = text(m_error, 13, palette::kDanger, m_body);
        failure->setObjectName(QStringLiteral("velmail-free-error"));
        m_column->addWidget(failure);
    }
    m_column->addSpacing(8);
    auto *button = new QPushButton(m_body);
    // The caption shows which step go() will run next: without a discovery it is the lookup, with
    // one it is adding the mailbox.
    setButtonBusy(
        button, m_busy,
        l.t(m_discovery ? QStringLiteral("free_mb_add") : QStringLiteral("free_su_next")));
    button->setObjectName(QStringLiteral("velmail-free-go"));
    button->setFixedHeight(48);
    button->setEnabled(!m_busy);
    // Queued: the step's rebuild replaces the button that was clicked.
    connect(
        button, &QPushButton::clicked, this,
        [this] { kDetach(go(), QStringLiteral("adding a free mailbox")); }, Qt::QueuedConnection);
    m_column->addWidget(button);
    m_column->addStretch(1);
}

// Runs one step of the form per call. The first successful call stores a discovery and opens the
// second half; later calls try to add the mailbox. A failure keeps the discovery and the typed
// text, so pressing the button again repeats the same step with whatever the user changed.
QCoro::Task<void> AddFreeMailboxScreen::go()
{
    QPointer<AddFreeMailboxScreen> guard(this);
    // Clicks are queued, so a second one can arrive after the first step has begun. It ends here
    // without emitting goEnded, and two requests never run side by side.
    if (m_busy)
        co_return;
    const QString lang = FreeApi::langOf(L::app().code());
    m_busy = true;
    m_error.clear();
    // Rebuilding before the request locks the fields, shows the button as busy and removes the
    // previous error while the wait lasts.
    rebuild();
    bool connected = false;
    try {
        FreeApi api;
        if (!m_discovery) {
            QCoro::Task<FreeDiscovery> finding = api.discover(m_email->text(), lang);
            FreeDiscovery found = co_await std::move(finding);
            // The screen may have been closed during the wait. Nothing below may touch a member
            // then, so the coroutine ends without a signal.
            if (!guard)
                co_return;
            // The found servers are copied into the edits, where the user can correct them. The
            // next step reads the edits and not the discovery, so those corrections are what gets
            // sent.
            m_imapHost->setText(found.imap.host);
            m_imapPort->setText(QString::number(found.imap.port));
            m_imapSecurity = found.imap.security;
            m_smtpHost->setText(found.smtp.host);
            m_smtpPort->setText(QString::number(found.smtp.port));
            m_smtpSecurity = found.smtp.security;
            // The server groups open by themselves when the discovery is manual or a guess, as the
            // user then has to fill in or check them. This must read found before the next line
            // moves it away.
            m_advancedOpen = found.manual() || found.guess();
            m_discovery = std::move(found);
        } else {
            // Hosts and ports come from the edits even if the advanced part was never opened. A
            // port that can't be read becomes 993 for IMAP and 465 for SMTP.
            const FreeServer imap{m_imapHost->text(), portOf(m_imapPort->text(), 993),
                                  m_imapSecurity};
            const FreeServer smtp{m_smtpHost->text(), portOf(m_smtpPort->text(), 465),
                                  m_smtpSecurity};
            QCoro::Task<kjson::Object> adding = api.addMailbox(
                m_discovery->email, m_password->text(), imap, smtp, m_discovery->username, lang);
            co_await std::move(adding);
            if (!guard)
                co_return;
            connected = true;
        }
    } catch (...) {
        // Every failure shows under the form, whatever its kind.
        if (!guard)
            co_return;
        m_error = errText(std::current_exception());
    }
    m_busy = false;
    // On success the screen closes without another rebuild. The true passed to pop is the result
    // that FreeAccountScreen::add() waits for; any other way of closing must not yield true.
    if (connected) {
        Q_EMIT goEnded();
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop(QVariant(true));
        co_return;
    }
    // Reached after a finished lookup and after a failure. With m_busy already false, this unlocks
    // the form and shows either the second step or the error.
    rebuild();
    Q_EMIT goEnded();
}

void AddFreeMailboxScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

FreeAccountScreen::FreeAccountScreen(QWidget *parent) : KitScreen(parent)
{
    setObjectName(QStringLiteral("velmail-free"));
    // A failed reload keeps the shown account.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // The frame is created with new and has no Qt parent to delete it, so the destructor does
    // that. load() and rebuild() use it for the whole life of the screen.
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-free")));
    m_frame->bar->setTitle(L::app().t(QStringLiteral("free_tab")));
    auto *again = kitIconButton(QStringLiteral("refresh"), currentTokens().ink,
                                L::app().t(QStringLiteral("app_retry")),
                                QStringLiteral("velmail-free-reload"), m_frame->bar);
    connect(again, &QToolButton::clicked, this, [this] { reload(); });
    m_frame->bar->addTrailing(again);
}

FreeAccountScreen::~FreeAccountScreen()
{
    delete m_frame;
}

QString FreeAccountScreen::profileLang(const QString &kitCode)
{
    return FreeApi::langOf(kitCode);
}

// Fetches the account and shows it. Nothing is caught here, so a failed request leaves through the
// task to its caller, before m_account or the shown page has changed.
QCoro::Task<void> FreeAccountScreen::load(KLoadTicket ticket)
{
    FreeApi api;
    QCoro::Task<FreeAccount> reading = api.me();
    FreeAccount account = co_await std::move(reading);
    // A ticket that is no longer alive means this load's result must not be used, so the account
    // is dropped before any member is touched.
    if (!ticket.alive())
        co_return;
    // rebuild() draws from m_account, so it is stored first. The load cycle hears of content only
    // once the page is really there.
    m_account = std::move(account);
    rebuild();
    loadCycle().setHasContent(true);
}

void FreeAccountScreen::openProfile()
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    const L l = L::app();
    kDetach(navigator->push(new VelmarProfileScreen(freeProfileClient(), profileLang(l.code()), {},
                                                    l.t(QStringLiteral("free_prof")))),
            QStringLiteral("opening the free profile"));
}

// Builds a whole new page from m_account and hands it to the frame at the end. Without an account
// it falls back to a default-constructed one. The page has no parent until it is handed over, so
// returning early in between would leak it.
void FreeAccountScreen::rebuild()
{
    using namespace free_account_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const FreeAccount account = m_account.value_or(FreeAccount());
    auto *page = new QWidget;
    page->setMaximumWidth(760);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(10);
    QLabel *address = text(account.email, 16, tokens.ink, page, QFont::DemiBold);
    address->setObjectName(QStringLiteral("velmail-free-address"));
    column->addWidget(address);
    column->addWidget(text(l.t(QStringLiteral("free_acc_hint")), 12.5, tokens.muted, page));
    // The callbacks below hold this guard instead of a bare pointer. A TapRow keeps its callback
    // in a std::function, which Qt does not disconnect when the screen is destroyed, so each one
    // has to check for itself.
    QPointer<FreeAccountScreen> self(this);

    auto *profileCard = card(page);
    auto *profileColumn = new QVBoxLayout(profileCard);
    profileColumn->setContentsMargins(4, 4, 4, 4);
    auto *profile = new TapRow(
        QStringLiteral("user"), l.t(QStringLiteral("free_prof")),
        l.t(QStringLiteral("free_prof_sub")),
        [self] {
            if (self)
                self->openProfile();
        },
        false, profileCard);
    profile->setObjectName(QStringLiteral("velmail-free-profile"));
    profileColumn->addWidget(profile);
    column->addWidget(profileCard);

    auto *boxes = card(page);
    boxes->setObjectName(QStringLiteral("velmail-free-mailboxes"));
    auto *boxColumn = new QVBoxLayout(boxes);
    boxColumn->setContentsMargins(14, 12, 14, 12);
    boxColumn->setSpacing(6);
    boxColumn->addWidget(
        text(l.t(QStringLiteral("free_mb_title")), 14, tokens.ink, boxes, QFont::Bold));
    QLabel *limit = text(l.t(QStringLiteral("free_mb_hint"),
                             {{QStringLiteral("n"), QString::number(account.maxMailboxes)}}),
                         12.5, tokens.muted, boxes);
    limit->setObjectName(QStringLiteral("velmail-free-limit"));
    boxColumn->addWidget(limit);
    // Each mailbox gets a thin line above it, then its address and servers. The line also comes
    // before the first one, which parts the list from the hint text.
    for (const FreeMailbox &mailbox : account.mailboxes) {
        auto *line = new QFrame(boxes);
        line->setFixedHeight(1);
        line->setAutoFillBackground(true);
        QPalette ground = line->palette();
        ground.setColor(QPalette::Window, tokens.line);
        line->setPalette(ground);
        boxColumn->addWidget(line);
        auto *entry = new QWidget(boxes);
        entry->setObjectName(QStringLiteral("velmail-free-mailbox-") + mailbox.email);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(text(mailbox.email, 13.5, tokens.ink, entry, QFont::DemiBold));
        if (mailbox.primary) {
            QWidget *main = settingsPill(l.t(QStringLiteral("free_mb_main")), entry);
            main->setObjectName(QStringLiteral("velmail-free-main"));
            head->addWidget(main);
        }
        head->addStretch(1);
        texts->addLayout(head);
        QLabel *servers = text(serverLine("IMAP", mailbox.imap) + QLatin1Char('\n') +
                                   serverLine("SMTP", mailbox.smtp),
                               11.5, tokens.muted, entry);
        servers->setObjectName(QStringLiteral("velmail-free-servers"));
        texts->addWidget(servers);
        row->addLayout(texts, 1);
        // The primary mailbox gets a pill beside its address and no remove button, so remove() is
        // offered only for the others.
        if (!mailbox.primary) {
            auto *drop = new QPushButton(l.t(QStringLiteral("free_mb_remove")), entry);
            drop->setObjectName(QStringLiteral("velmail-free-remove"));
            drop->setFlat(true);
            drop->setCursor(Qt::PointingHandCursor);
            drop->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;"
                                               "border:none;padding:6px 8px;font-weight:600;}")
                                    .arg(palette::kDanger.name()));
            // The mailbox is captured by value. The loop variable refers into a local copy of the
            // account that ends with this method, long before a click can come.
            connect(drop, &QPushButton::clicked, this, [self, mailbox] {
                if (self)
                    kDetach(self->remove(mailbox), QStringLiteral("disconnecting a mailbox"));
            });
            row->addWidget(drop, 0, Qt::AlignVCenter);
        }
        boxColumn->addWidget(entry);
    }
    // The add button is there only while there is room. With a limit of 3 it shows for two
    // mailboxes and is left out for three.
    if (account.mailboxes.size() < account.maxMailboxes) {
        auto *add = new QPushButton(icon(QStringLiteral("plus"), tokens.ink),
                                    l.t(QStringLiteral("free_mb_add")), boxes);
        add->setObjectName(QStringLiteral("velmail-free-add-mailbox"));
        add->setMinimumHeight(40);
        add->setCursor(Qt::PointingHandCursor);
        add->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;"
                                          "border:1px solid %2;border-radius:10px;}")
                               .arg(tokens.ink.name(), tokens.line.name()));
        connect(add, &QPushButton::clicked, this, [self] {
            if (self)
                kDetach(self->add(), QStringLiteral("adding a free mailbox"));
        });
        boxColumn->addSpacing(4);
        boxColumn->addWidget(add);
    }
    column->addWidget(boxes);

    auto *deleteCard = card(page);
    auto *deleteColumn = new QVBoxLayout(deleteCard);
    deleteColumn->setContentsMargins(4, 4, 4, 4);
    auto *remove = new TapRow(
        QStringLiteral("trash"), l.t(QStringLiteral("app_delete_account")),
        l.t(QStringLiteral("free_del_sub")),
        [self] {
            if (!self)
                return;
            if (KNavigator *navigator = KNavigator::of(self))
                kDetach(navigator->push(new DeleteAccountScreen),
                        QStringLiteral("opening the account deletion"));
        },
        true, deleteCard);
    remove->setObjectName(QStringLiteral("velmail-free-delete"));
    deleteColumn->addWidget(remove);
    column->addWidget(deleteCard);
    column->addStretch(1);
    m_frame->showContent(kitRowHolder(page));
}

// Opens the form and waits until it closes. If a mailbox was added, the shared state is refreshed
// first, then this list, and the toast comes last, when the new row can be seen.
QCoro::Task<void> FreeAccountScreen::add()
{
    QPointer<FreeAccountScreen> guard(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    QCoro::Task<QVariant> adding = navigator->push(new AddFreeMailboxScreen);
    const QVariant result = co_await std::move(adding);
    // Closing the form without a result gives an invalid QVariant, which converts to false and
    // counts as cancelled. actionEnded is still emitted then, unless the screen itself is gone.
    if (!guard || result.toBool() != true) {
        if (guard)
            Q_EMIT actionEnded();
        co_return;
    }
    QCoro::Task<std::optional<Me>> refreshing = AppState::instance().refreshMe();
    co_await std::move(refreshing);
    if (!guard)
        co_return;
    QCoro::Task<void> listing = reloadAndWait();
    co_await std::move(listing);
    if (!guard)
        co_return;
    toast(this, L::app().t(QStringLiteral("free_mb_added")));
    Q_EMIT actionEnded();
}

// Asks first, then removes the mailbox, refreshes the shared state and reloads the list. The
// mailbox is taken by value, so it stays valid in the coroutine while the page it came from is
// replaced.
QCoro::Task<void> FreeAccountScreen::remove(FreeMailbox mailbox)
{
    QPointer<FreeAccountScreen> guard(this);
    const L l = L::app();
    QCoro::Task<bool> asking = confirm(
        this, l.t(QStringLiteral("free_mb_remove_q"), {{QStringLiteral("email"), mailbox.email}}),
        l.t(QStringLiteral("free_mb_remove")), l.t(QStringLiteral("free_mb_remove")), true);
    const bool confirmed = co_await std::move(asking);
    if (!guard)
        co_return;
    if (!confirmed) {
        Q_EMIT actionEnded();
        co_return;
    }
    try {
        // The client lives in the coroutine's frame, so it stays alive while the request is
        // awaited.
        FreeApi api;
        QCoro::Task<kjson::Object> removing = api.removeMailbox(mailbox.email);
        co_await std::move(removing);
        QCoro::Task<std::optional<Me>> refreshing = AppState::instance().refreshMe();
        co_await std::move(refreshing);
        if (!guard)
            co_return;
        QCoro::Task<void> listing = reloadAndWait();
        co_await std::move(listing);
    } catch (...) {
        // The try block also covers the refresh and the reload, so an exception from either shows
        // as an error toast too, even though the mailbox is already removed by then.
        if (!guard)
            co_return;
        toast(this, errText(std::current_exception()), true);
    }
    // Success and failure meet here, so actionEnded follows both. The guard is needed once more
    // because the reload above was awaited without a check after it.
    if (guard)
        Q_EMIT actionEnded();
}

} // namespace velmail
