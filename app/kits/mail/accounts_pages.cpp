#include "kits/mail/accounts_pages.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/free_api.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts_pages_detail {

using velmail::sized;

QLabel *label(const QString &text, qreal pixels, const QColor &color, QWidget *parent,
              QFont::Weight weight = QFont::Normal, bool wrap = false)
{
    return velmail::kitLabel(text, pixels, color, parent, weight, wrap);
}

QToolButton *iconButton(const QString &name, const QColor &color, const QString &tip,
                        const QString &key, QWidget *parent)
{
    return velmail::kitIconButton(name, color, tip, key, parent);
}

/// A card of the kit: rounded, the card colour (or the accent's weak tint) and a border.
class Card final : public QWidget {
public:
    Card(bool active, QWidget *parent) : QWidget(parent), m_active(active) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        kPaintBox(p, rect(), m_active ? tokens.accentWeak : tokens.card,
                  m_active ? tokens.accent : tokens.line, 12);
    }

private:
    bool m_active;
};

/// A step-by-step guide: a bordered box whose title opens and closes the numbered steps
/// (plain text of each), closed at first.
class Guide final : public QWidget {
public:
    Guide(const QString &title, const QStringList &steps, QWidget *parent) : QWidget(parent)
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(4, 2, 4, 2);
        column->setSpacing(0);
        m_head = new QPushButton(title, this);
        m_head->setObjectName(QStringLiteral("velmail-imap-guide-head"));
        m_head->setFlat(true);
        m_head->setCursor(Qt::PointingHandCursor);
        m_head->setFont(sized(m_head->font(), mail_type::kListHeadingPx, QFont::DemiBold));
        m_head->setLayoutDirection(Qt::RightToLeft);
        m_head->setIcon(velmail::icon(QStringLiteral("chevronDown"), tokens.muted));
        m_head->setStyleSheet(
            QStringLiteral("QPushButton{text-align:left;padding:12px 10px;background:transparent;"
                           "border:none;color:%1;}")
                .arg(tokens.ink.name()));
        column->addWidget(m_head);
        m_steps = new QWidget(this);
        m_steps->setObjectName(QStringLiteral("velmail-imap-guide-steps"));
        auto *list = new QVBoxLayout(m_steps);
        list->setContentsMargins(12, 0, 12, 12);
        list->setSpacing(8);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            auto *line = new QHBoxLayout;
            line->setSpacing(8);
            QLabel *number = label(QString::number(i + 1) + QLatin1Char('.'), 13, tokens.accent,
                                   m_steps, QFont::Bold);
            number->setAlignment(Qt::AlignTop | Qt::AlignRight);
            number->setMinimumWidth(20);
            line->addWidget(number, 0, Qt::AlignTop);
            QLabel *text = label(velmail::htmlToText(steps.at(i)), 13, tokens.ink, m_steps,
                                 QFont::Normal, true);
            text->setObjectName(QStringLiteral("velmail-imap-step"));
            line->addWidget(text, 1);
            list->addLayout(line);
        }
        m_steps->hide();
        column->addWidget(m_steps);
        QObject::connect(m_head, &QPushButton::clicked, this,
                         [this] { m_steps->setVisible(!m_steps->isVisible()); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), Qt::NoBrush, velmail::currentTokens().line, 12);
    }

private:
    QPushButton *m_head;
    QWidget *m_steps;
};

QLineEdit *field(const QString &placeholder, const QString &key, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(key);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(44);
    return edit;
}

/// What a change to the accounts ended with: its failure, or else that of reading the user
/// again after it (null when both went through).
struct ChangeEnd {
    std::exception_ptr failure;
};

/// Awaits a change to the accounts, then reads the user again after one that went through;
/// the kit hears of the change when that works.
QCoro::Task<ChangeEnd> changeThenReread(QCoro::Task<kjson::Object> change)
{
    const KOutcome<kjson::Object> changed = co_await kAttempt(std::move(change));
    if (!changed)
        co_return ChangeEnd{changed.failure()};
    velmail::AppState &state = velmail::AppState::instance();
    QCoro::Task<std::optional<velmail::Me>> refreshing = state.refreshMe();
    const KOutcome<std::optional<velmail::Me>> refreshed = co_await kAttempt(std::move(refreshing));
    if (!refreshed.failure())
        state.bump();
    co_return ChangeEnd{refreshed.failure()};
}

} // namespace accounts_pages_detail

namespace velmail {

AccountsPage::AccountsPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : KitScreen(parent), m_ctl(std::move(ctl))
{
    setObjectName(QStringLiteral("velmail-accounts"));
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-accounts")));
    m_frame->bar->setTitle(L::app().t(QStringLiteral("set_tab_contas")));
}

AccountsPage::~AccountsPage()
{
    delete m_frame;
}

QCoro::Task<void> AccountsPage::load(KLoadTicket ticket)
{
    MailApi api;
    QCoro::Task<QList<MailAccount>> reading = api.accounts();
    QList<MailAccount> accounts = co_await std::move(reading);
    if (!ticket.alive())
        co_return;
    m_accounts = std::move(accounts);
    rebuild();
    loadCycle().setHasContent(true);
}

QCoro::Task<void> AccountsPage::reloadList()
{
    QCoro::Task<void> loading = reloadAndWait();
    co_await std::move(loading);
}

void AccountsPage::rebuild()
{
    using namespace accounts_pages_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *page = new QWidget;
    page->setMaximumWidth(760);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->addWidget(
        label(l.t(QStringLiteral("set_acc_label")), 15, tokens.ink, page, QFont::DemiBold));
    head->addStretch(1);
    head->addWidget(settingsPill(l.t(QStringLiteral("set_acc_upto5")), page));
    column->addLayout(head);
    column->addWidget(settingsHint(l.t(QStringLiteral("set_acc_hint")), page));

    const QList<MailAccount> accounts = m_accounts.value_or(QList<MailAccount>());
    QPointer<AccountsPage> self(this);
    for (const MailAccount &account : accounts) {
        auto *card = new Card(account.active, page);
        card->setObjectName(QStringLiteral("velmail-account-") + account.email);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 6, 10);
        row->setSpacing(12);
        row->addWidget(
            new KAvatar(account.displayName.isEmpty() ? account.email : account.displayName,
                        account.email, 40, account.hasAvatar, {}, {}, card),
            0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        QLabel *title = label(account.displayName.isEmpty() ? account.email : account.displayName,
                              14.5, tokens.ink, card, QFont::DemiBold);
        title->setObjectName(QStringLiteral("velmail-account-title"));
        titleRow->addWidget(title);
        if (account.primary) {
            QWidget *pill = settingsPill(l.t(QStringLiteral("acc_profile")), card);
            pill->setObjectName(QStringLiteral("velmail-account-profile"));
            titleRow->addWidget(pill);
        }
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        texts->addWidget(label(account.email, 12.5, tokens.muted, card));
        QString extra;
        if (account.lastLogin > 0) {
            extra = l.t(QStringLiteral("acc_last_access")) +
                    longDate(QDateTime::fromMSecsSinceEpoch(account.lastLogin));
            if (!account.lastIp.isEmpty())
                extra += QStringLiteral(" · IP ") + account.lastIp;
        } else if (!account.imapHost.isEmpty()) {
            extra = l.t(QStringLiteral("acc_server")) + account.imapHost;
        }
        if (!extra.isEmpty()) {
            QLabel *line = label(extra, 11.5, tokens.muted, card, QFont::Normal, true);
            line->setObjectName(QStringLiteral("velmail-account-extra"));
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
        if (account.email == m_busy && !m_busy.isEmpty()) {
            auto *ring = new KLoading(20, tokens.accent, card);
            ring->setObjectName(QStringLiteral("velmail-account-busy"));
            row->addWidget(ring);
        } else {
            if (!account.active) {
                QToolButton *use = iconButton(QStringLiteral("check"), tokens.accent,
                                              l.t(QStringLiteral("acc_use_this")),
                                              QStringLiteral("velmail-account-use"), card);
                connect(use, &QToolButton::clicked, this, [self, account] {
                    if (self)
                        kDetach(self->switchTo(account), QStringLiteral("switching mailbox"));
                });
                row->addWidget(use);
            }
            if (account.removable) {
                QToolButton *drop = iconButton(QStringLiteral("trash"), palette::kDanger,
                                               l.t(QStringLiteral("acc_remove_here")),
                                               QStringLiteral("velmail-account-remove"), card);
                connect(drop, &QToolButton::clicked, this, [self, account] {
                    if (self)
                        kDetach(self->remove(account), QStringLiteral("unlinking a mailbox"));
                });
                row->addWidget(drop);
            }
        }
        column->addWidget(card);
    }

    const bool full = accounts.size() >= kLimit;
    auto *add = new QPushButton(icon(QStringLiteral("plus"), tokens.card),
                                l.t(QStringLiteral("acc_add")) +
                                    (full ? l.t(QStringLiteral("acc_limit5")) : QString()),
                                page);
    add->setObjectName(QStringLiteral("velmail-accounts-add"));
    add->setFixedHeight(48);
    add->setEnabled(!full);
    connect(add, &QPushButton::clicked, this, [self] {
        if (self)
            kDetach(self->add(), QStringLiteral("adding a mailbox"));
    });
    column->addSpacing(6);
    column->addWidget(add);
    column->addStretch(1);

    m_frame->showContent(velmail::kitRowHolder(page));
}

QCoro::Task<void> AccountsPage::switchTo(MailAccount account)
{
    QPointer<AccountsPage> guard(this);
    m_busy = account.email;
    rebuild();
    MailApi api;
    QCoro::Task<accounts_pages_detail::ChangeEnd> switching =
        accounts_pages_detail::changeThenReread(api.switchAccount(account.email));
    const accounts_pages_detail::ChangeEnd switched = co_await std::move(switching);
    std::exception_ptr failure = switched.failure;
    if (!guard)
        co_return;
    // The hub shows the new mailbox's settings when the user goes back.
    if (QPointer<SettingsCtl> ctl = m_ctl; ctl && !failure) {
        QCoro::Task<void> settings = ctl->refresh();
        const KOutcome<void> refreshed = co_await kAttempt(std::move(settings));
        failure = refreshed.failure();
        if (!guard)
            co_return;
    }
    QCoro::Task<void> ending =
        endChange(failure, L::app().t(QStringLiteral("acc_switched")) + account.email);
    co_await std::move(ending);
}

QCoro::Task<void> AccountsPage::remove(MailAccount account)
{
    QPointer<AccountsPage> guard(this);
    const L l = L::app();
    QCoro::Task<bool> asking =
        confirm(this,
                l.t(QStringLiteral("acc_rm_m0")) + account.email + QLatin1Char(' ') +
                    htmlToText(l.t(QStringLiteral("acc_rm_m1"))),
                l.t(QStringLiteral("acc_remove_here")), l.t(QStringLiteral("acc_rm_t")), true);
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed)
        co_return;
    m_busy = account.email;
    rebuild();
    FreeApi free;
    QCoro::Task<accounts_pages_detail::ChangeEnd> removing =
        accounts_pages_detail::changeThenReread(free.removeMailbox(account.email));
    const accounts_pages_detail::ChangeEnd removed = co_await std::move(removing);
    std::exception_ptr failure = removed.failure;
    if (!guard)
        co_return;
    QCoro::Task<void> ending = endChange(failure, l.t(QStringLiteral("acc_unlinked")));
    co_await std::move(ending);
}

QCoro::Task<void> AccountsPage::endChange(std::exception_ptr failure, QString done)
{
    QPointer<AccountsPage> guard(this);
    if (!failure) {
        QCoro::Task<void> listing = reloadList();
        const KOutcome<void> listed = co_await kAttempt(std::move(listing));
        failure = listed.failure();
        if (!guard)
            co_return;
    }
    if (failure)
        toast(this, errText(failure), true);
    else
        toast(this, done);
    m_busy.clear();
    rebuild();
    Q_EMIT actionEnded();
}

QCoro::Task<void> AccountsPage::add()
{
    QPointer<AccountsPage> guard(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    QCoro::Task<QVariant> shown = navigator->push(new AddAccountPage);
    const QVariant added = co_await std::move(shown);
    if (!guard || !added.isValid())
        co_return;
    const QString email = added.toString();
    QCoro::Task<void> listing = reloadList();
    co_await std::move(listing);
    if (!guard || !m_accounts)
        co_return;
    // Only an exact match is switched to: the service may list the mailbox otherwise.
    for (const MailAccount &account : *m_accounts) {
        if (account.email == email) {
            QCoro::Task<void> switching = switchTo(account);
            co_await std::move(switching);
            co_return;
        }
    }
    Q_EMIT actionEnded();
}

AddAccountPage::AddAccountPage(QWidget *parent) : QWidget(parent)
{
    using namespace accounts_pages_detail;
    setObjectName(QStringLiteral("velmail-add-account"));
    const L l = L::app();
    const Tokens tokens = currentTokens();
    KitPageFrame frame =
        kitPageFrame(this, QStringLiteral("velmail-add-account"), l.t(QStringLiteral("acc_add")),
                     760, QMargins(16, 16, 16, 16), 6);
    QWidget *page = frame.page;
    QVBoxLayout *column = frame.column;
    const auto caption = [&](const char *key, int top) {
        column->addSpacing(top);
        column->addWidget(
            label(l.t(QString::fromLatin1(key)), 12.5, tokens.muted, page, QFont::DemiBold));
    };
    caption("email", 0);
    m_email = field(l.t(QStringLiteral("acc_email_ph")), QStringLiteral("velmail-add-email"), page);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_email);
    caption("password", 8);
    m_password =
        field(l.t(QStringLiteral("acc_pass_ph")), QStringLiteral("velmail-add-password"), page);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText);
    column->addWidget(m_password);
    column->addSpacing(8);
    column->addWidget(settingsHint(l.t(QStringLiteral("acc_hint")), page));
    auto *toggle = new QPushButton(l.t(QStringLiteral("acc_advanced")), page);
    toggle->setObjectName(QStringLiteral("velmail-add-advanced"));
    toggle->setFlat(true);
    toggle->setProperty("kind", QStringLiteral("text"));
    column->addWidget(toggle, 0, Qt::AlignLeft);
    m_advanced = new QWidget(page);
    auto *advanced = new QVBoxLayout(m_advanced);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setSpacing(6);
    advanced->addWidget(
        label(QStringLiteral("IMAP host"), 12.5, tokens.muted, m_advanced, QFont::DemiBold));
    m_imap = field(l.t(QStringLiteral("acc_default_velmar")), QStringLiteral("velmail-add-imap"),
                   m_advanced);
    advanced->addWidget(m_imap);
    advanced->addWidget(
        label(QStringLiteral("SMTP host"), 12.5, tokens.muted, m_advanced, QFont::DemiBold));
    m_smtp = field(l.t(QStringLiteral("acc_default_velmar")), QStringLiteral("velmail-add-smtp"),
                   m_advanced);
    advanced->addWidget(m_smtp);
    m_advanced->hide();
    column->addWidget(m_advanced);
    column->addStretch(1);
    connect(toggle, &QPushButton::clicked, this,
            [this] { m_advanced->setVisible(!m_advanced->isVisible()); });
    frame.finish();

    auto *footer = new QWidget(this);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 8, 16, 12);
    m_add = new QPushButton(l.t(QStringLiteral("add")), footer);
    m_add->setObjectName(QStringLiteral("velmail-add-submit"));
    m_add->setFixedHeight(48);
    m_add->setMaximumWidth(728);
    connect(m_add, &QPushButton::clicked, this,
            [this] { kDetach(submit(), QStringLiteral("adding a mailbox")); });
    connect(m_password, &QLineEdit::returnPressed, this,
            [this] { kDetach(submit(), QStringLiteral("adding a mailbox")); });
    footerRow->addWidget(m_add);
    frame.outer->addWidget(footer);
}

AddAccountPage::~AddAccountPage()
{
    // The typed password leaves no copy in the fields.
    m_password->clear();
    m_email->clear();
    m_imap->clear();
    m_smtp->clear();
}

void AddAccountPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

void AddAccountPage::setBusy(bool busy)
{
    m_busy = busy;
    const L l = L::app();
    m_add->setEnabled(!busy);
    m_add->setText(l.t(busy ? QStringLiteral("app_acc_checking") : QStringLiteral("add")));
    for (QLineEdit *edit : {m_email, m_password, m_imap, m_smtp})
        edit->setReadOnly(busy);
}

QCoro::Task<void> AddAccountPage::submit()
{
    QPointer<AddAccountPage> guard(this);
    if (m_busy)
        co_return;
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    if (email.isEmpty() || password.isEmpty()) {
        toast(this, L::app().t(QStringLiteral("app_acc_need_both")), true);
        Q_EMIT submitEnded();
        co_return;
    }
    // Hosts typed and hidden again still go out.
    std::optional<QString> imap;
    if (const QString host = m_imap->text().trimmed(); !host.isEmpty())
        imap = host;
    std::optional<QString> smtp;
    if (const QString host = m_smtp->text().trimmed(); !host.isEmpty())
        smtp = host;
    setBusy(true);
    MailApi api;
    QCoro::Task<kjson::Object> adding = api.addAccount(email, password, imap, smtp);
    const KOutcome<kjson::Object> added = co_await kAttempt(std::move(adding));
    if (!guard)
        co_return;
    if (!added) {
        setBusy(false);
        toast(this, errText(added.failure()), true);
        Q_EMIT submitEnded();
        co_return;
    }
    toast(this, L::app().t(QStringLiteral("acc_added")));
    Q_EMIT submitEnded();
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(email));
}

QString ImapPage::hostOf(const QString &email)
{
    const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
    return QStringLiteral("mail.") + (at < 0 ? QString() : email.mid(at + 1).toLower());
}

ImapPage::ImapPage(QString email, QWidget *parent) : QWidget(parent)
{
    using namespace accounts_pages_detail;
    setObjectName(QStringLiteral("velmail-imap"));
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const QString host = hostOf(email);
    KitPageFrame frame =
        kitPageFrame(this, QStringLiteral("velmail-imap"), l.t(QStringLiteral("set_tab_imap")), 760,
                     QMargins(16, 16, 16, 24), 10);
    QWidget *page = frame.page;
    QVBoxLayout *column = frame.column;
    column->addWidget(
        label(l.t(QStringLiteral("imap_head")), 15, tokens.ink, page, QFont::DemiBold));
    column->addWidget(settingsHint(l.t(QStringLiteral("imap_hint_a")) + email.toHtmlEscaped() +
                                       l.t(QStringLiteral("imap_hint_b")),
                                   page));

    QPointer<ImapPage> self(this);
    struct CardRow {
        QString label;
        QString value;
    };
    const auto card = [&](const char *iconName, const QString &title, const QString &pill,
                          const QString &sub, const QList<CardRow> &rows, const QString &note) {
        auto *box = new Card(false, page);
        box->setObjectName(QStringLiteral("velmail-imap-card-") + title.toLower());
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(14, 12, 8, 12);
        inner->setSpacing(6);
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        auto *glyph = new QLabel(box);
        glyph->setPixmap(icon(QString::fromLatin1(iconName), tokens.muted).pixmap(18, 18));
        head->addWidget(glyph);
        head->addWidget(label(title, 14.5, tokens.ink, box, QFont::Bold));
        if (!pill.isEmpty())
            head->addWidget(settingsPill(pill, box));
        head->addStretch(1);
        inner->addLayout(head);
        inner->addWidget(label(htmlToText(sub), 12.5, tokens.muted, box, QFont::Normal, true));
        for (const CardRow &row : rows) {
            auto *line = new QHBoxLayout;
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(label(row.label, 11.5, tokens.muted, box));
            QLabel *value = label(row.value, 14, tokens.ink, box, QFont::Medium);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            texts->addWidget(value);
            line->addLayout(texts, 1);
            QToolButton *copy =
                iconButton(QStringLiteral("copy"), tokens.muted, l.t(QStringLiteral("copy")),
                           QStringLiteral("velmail-imap-copy"), box);
            const QString text = row.value;
            connect(copy, &QToolButton::clicked, this, [self, text] {
                QGuiApplication::clipboard()->setText(text);
                if (self)
                    toast(self,
                          L::app().t(QStringLiteral("imap_copied")) + QLatin1Char(' ') + text);
            });
            line->addWidget(copy);
            inner->addLayout(line);
        }
        if (!note.isEmpty())
            inner->addWidget(label(htmlToText(note), 12, tokens.muted, box, QFont::Normal, true));
        column->addWidget(box);
    };
    const QString serverIn = l.t(QStringLiteral("imap_server_in"));
    const QString port = l.t(QStringLiteral("imap_port"));
    const QString security = l.t(QStringLiteral("imap_security"));
    const QString user = l.t(QStringLiteral("imap_user"));
    card("download", QStringLiteral("IMAP"), l.t(QStringLiteral("imap_recommended")),
         l.t(QStringLiteral("imap_in_sub")),
         {{serverIn, host},
          {port, QStringLiteral("993")},
          {security, QStringLiteral("SSL/TLS")},
          {user, email}},
         l.t(QStringLiteral("imap_pw_note")));
    card("mail", QStringLiteral("POP3"), QString(), l.t(QStringLiteral("imap_pop_sub")),
         {{serverIn, host},
          {port, QStringLiteral("995")},
          {security, QStringLiteral("SSL/TLS")},
          {user, email}},
         QString());
    card("send", QStringLiteral("SMTP"), QString(), l.t(QStringLiteral("imap_out_sub")),
         {{l.t(QStringLiteral("imap_server_out")), host},
          {l.t(QStringLiteral("imap_port_ssl")), QStringLiteral("465")},
          {l.t(QStringLiteral("imap_port_tls")), QStringLiteral("587")},
          {user, email}},
         QString());
    column->addWidget(settingsHint(l.t(QStringLiteral("imap_hint2_a")) + host.toHtmlEscaped() +
                                       l.t(QStringLiteral("imap_hint2_b")),
                                   page));
    column->addSpacing(18);
    column->addWidget(
        label(l.t(QStringLiteral("app_imap_steps")), 14, tokens.ink, page, QFont::DemiBold));
    // The pieces around the address and the host are the texts' own (simple HTML).
    const QString e = email.toHtmlEscaped();
    const QString h = host.toHtmlEscaped();
    const auto t = [&l](const char *key) { return l.t(QString::fromLatin1(key)); };
    const QList<std::pair<QString, QStringList>> guides{
        {QStringLiteral("📱 ") + t("imap_and"),
         {t("imap_and_1"), t("imap_and_2a") + e + t("imap_and_2b"),
          t("imap_and_3a") + h + t("imap_and_3b"), t("imap_and_4a") + h + t("imap_and_4b"),
          t("imap_and_5")}},
        {QStringLiteral("💻 ") + t("imap_out_app"),
         {t("imap_ol_1a") + e + t("imap_ol_1b"), t("app_imap_ol_2"),
          l.t(QStringLiteral("app_imap_ol_3"), {{QStringLiteral("host"), h}}),
          t("imap_ol_3a") + h + t("imap_ol_3b"), t("app_imap_ol_5")}},
        {QStringLiteral("⚙️ ") + t("imap_generic"),
         {t("app_imap_gen_1"), l.t(QStringLiteral("app_imap_gen_2"), {{QStringLiteral("host"), h}}),
          t("imap_gen_2a") + h + t("imap_gen_2b"), t("imap_gen_3a") + e + t("imap_gen_3b")}},
    };
    for (qsizetype i = 0; i < guides.size(); ++i) {
        auto *guide = new Guide(guides.at(i).first, guides.at(i).second, page);
        guide->setObjectName(QStringLiteral("velmail-imap-guide-") + QString::number(i));
        column->addWidget(guide);
    }
    column->addStretch(1);
    frame.finish();
}

void ImapPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

} // namespace velmail
