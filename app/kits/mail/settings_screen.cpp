#include "kits/mail/settings_screen.h"

#include "core/detach.h"
#include "kits/login/login.h"
#include "kits/mail/accounts_pages.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/settings_tabs.h"
#include "kits/mail/signature_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "kits/settings/settings.h"
#include "kits/whats_new/whats_new.h"
#include "nav/screen_registry.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/text_scale.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace settings_screen_detail {

QFont sized(QFont font, qreal pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

/// Pushes the screen registered under `className` (a page still to come shows its stand-in).
void openByName(QWidget *from, const QString &className)
{
    if (KNavigator *navigator = KNavigator::of(from))
        kDetach(navigator->push(KScreenRegistry::make(className)),
                QStringLiteral("opening a settings page"));
}

/// Rows made again whenever the settings controller has a new record (another mailbox, which
/// may be a free account, shows its own rows).
class LiveRows final : public QWidget {
public:
    LiveRows(velmail::SettingsCtl *ctl, std::function<QList<QWidget *>()> make)
        : m_make(std::move(make))
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        fill();
        connect(ctl, &velmail::SettingsCtl::changed, this, [this] {
            while (QLayoutItem *item = layout()->takeAt(0)) {
                if (QWidget *row = item->widget()) {
                    row->hide();
                    row->deleteLater();
                }
                delete item;
            }
            fill();
        });
    }

private:
    void fill()
    {
        for (QWidget *row : m_make()) {
            row->setParent(this);
            layout()->addWidget(row);
            row->show();
        }
    }

    std::function<QList<QWidget *>()> m_make;
};

} // namespace settings_screen_detail

namespace velmail {

void SettingsCtl::setSettings(Settings settings)
{
    m_settings = std::move(settings);
    Q_EMIT changed();
}

QCoro::Task<void> SettingsCtl::refresh()
{
    QPointer<SettingsCtl> guard(this);
    try {
        MailApi api;
        QCoro::Task<Settings> reading = api.settings();
        Settings settings = co_await std::move(reading);
        if (guard)
            setSettings(std::move(settings));
    } catch (...) {
        // The old settings stay.
    }
}

QCoro::Task<SettingsCtl::Saved> SettingsCtl::save(kjson::Object changes, bool reloadMe)
{
    QPointer<SettingsCtl> guard(this);
    if (changes.empty())
        co_return Saved{};
    try {
        MailApi api;
        QCoro::Task<Settings> saving = api.saveSettings(std::move(changes));
        Settings saved = co_await std::move(saving);
        AppState &state = AppState::instance();
        if (reloadMe) {
            QCoro::Task<std::optional<Me>> refreshing = state.refreshMe();
            co_await std::move(refreshing);
        }
        state.bump();
        if (guard)
            setSettings(std::move(saved));
        co_return Saved{};
    } catch (...) {
        co_return Saved{std::current_exception()};
    }
}

QCoro::Task<bool> submitSettings(QPointer<QWidget> context, SettingsCtl *ctl, kjson::Object changes,
                                 bool reloadMe)
{
    QPointer<SettingsCtl> owner(ctl);
    if (!owner)
        co_return false;
    QCoro::Task<SettingsCtl::Saved> saving = owner->save(std::move(changes), reloadMe);
    const SettingsCtl::Saved saved = co_await std::move(saving);
    const std::exception_ptr failure = saved.failure;
    if (!context)
        co_return false;
    if (!failure) {
        toast(context, L::app().t(QStringLiteral("set_saved")));
        co_return true;
    }
    toast(context, errText(failure), true);
    co_return false;
}

SettingsNavRow::SettingsNavRow(const QString &icon, const QString &title, const QString &sub,
                               std::function<void()> onTap, bool danger, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_title(title), m_sub(sub), m_onTap(std::move(onTap)),
      m_danger(danger)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize SettingsNavRow::sizeHint() const
{
    const int title = QFontMetrics(settings_screen_detail::sized(font(), 15)).height();
    const int sub = m_sub.isEmpty()
                        ? 0
                        : 2 * QFontMetrics(settings_screen_detail::sized(font(), 12.5)).height();
    return {320, std::max(52, title + sub + 24)};
}

void SettingsNavRow::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hover || hasFocus())
        p.fillRect(rect(), tokens.soft);
    const QColor ink = m_danger ? palette::kDanger : tokens.ink;
    const QColor iconInk = m_danger ? palette::kDanger : tokens.muted;
    const int left = 12;
    icon(m_icon, iconInk).paint(&p, QRect(left + 4, height() / 2 - 10, 20, 20));
    const int textLeft = left + 28 + 12;
    const int textWidth = width() - textLeft - 36;
    const QFont titleFont = settings_screen_detail::sized(font(), 15, QFont::Medium);
    const QFont subFont = settings_screen_detail::sized(font(), 12.5);
    const QFontMetrics tm(titleFont);
    const QFontMetrics sm(subFont);
    QStringList subLines;
    if (!m_sub.isEmpty()) {
        // Two lines at most, the second cut with an ellipsis.
        QString rest = m_sub.simplified();
        for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
            if (line == 1 || sm.horizontalAdvance(rest) <= textWidth) {
                subLines.append(sm.elidedText(rest, Qt::ElideRight, textWidth));
                break;
            }
            int cut = int(rest.size());
            while (cut > 0 && sm.horizontalAdvance(rest.left(cut)) > textWidth)
                cut = int(rest.lastIndexOf(QLatin1Char(' '), cut - 1));
            if (cut <= 0)
                cut = int(rest.size());
            subLines.append(rest.left(cut));
            rest = rest.mid(cut).trimmed();
        }
    }
    const int block = tm.height() + int(subLines.size()) * sm.height();
    int y = (height() - block) / 2;
    p.setFont(titleFont);
    p.setPen(ink);
    p.drawText(QRect(textLeft, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, textWidth));
    y += tm.height();
    p.setFont(subFont);
    p.setPen(tokens.muted);
    for (const QString &line : subLines) {
        p.drawText(QRect(textLeft, y, textWidth, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += sm.height();
    }
    icon(QStringLiteral("chevRight"), tokens.muted)
        .paint(&p, QRect(width() - 30, height() / 2 - 9, 18, 18));
}

void SettingsNavRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void SettingsNavRow::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsNavRow::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void SettingsNavRow::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

QWidget *settingsPill(const QString &text, QWidget *parent)
{
    const Tokens tokens = currentTokens();
    auto *pill = new QLabel(text, parent);
    pill->setTextFormat(Qt::PlainText);
    pill->setFont(settings_screen_detail::sized(pill->font(), 11, QFont::Bold));
    pill->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border:1px solid %1;"
                                       "border-radius:10px;padding:1px 8px;}")
                            .arg(tokens.accentWeak.name(), tokens.accentInk.name()));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QLabel *settingsHint(const QString &html, QWidget *parent)
{
    auto *hint = new QLabel(htmlToText(html), parent);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(settings_screen_detail::sized(hint->font(), 12.5));
    QPalette muted = hint->palette();
    muted.setColor(QPalette::WindowText, currentTokens().muted);
    hint->setPalette(muted);
    return hint;
}

SettingsScreen::SettingsScreen(QString initialTab, QWidget *parent)
    : KitScreen(parent), m_initialTab(std::move(initialTab)), m_ctl(new SettingsCtl(this))
{
    setObjectName(QStringLiteral("velmail-settings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    KAppBar *bar = kPageBar(this, QStringLiteral("velmail-settings"));
    bar->setTitle(L::app().t(QStringLiteral("set_title")));
    outer->addWidget(bar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("velmail-settings-body"));
    auto *stack = new QStackedLayout(m_body);
    stack->addWidget(new KLoading);
    outer->addWidget(m_body, 1);
    setFailurePaneArea(m_body);
}

SettingsScreen::~SettingsScreen() = default;

QCoro::Task<void> SettingsScreen::load(KLoadTicket ticket)
{
    if (m_tabs)
        co_return;
    MailApi api;
    QCoro::Task<Settings> reading = api.settings();
    Settings settings = co_await std::move(reading);
    if (!ticket.alive())
        co_return;
    m_ctl->setSettings(std::move(settings));
    buildHub();
    loadCycle().setHasContent(true);
}

void SettingsScreen::buildHub()
{
    const L l = L::app();
    // Inside a host only the first two tabs serve; the others belong to the kit on its own.
    QList<VelmarSettingsTab> tabs{
        {QStringLiteral("general"), l.t(QStringLiteral("app_tab_general")), QStringLiteral("tune"),
         [this](QWidget *parent) { return generalTab(parent); }},
        {QStringLiteral("accounts"), l.t(QStringLiteral("set_tab_contas")),
         QStringLiteral("alternate_email"),
         [this](QWidget *parent) { return accountsTab(parent); }},
    };
    if (!AppState::instance().host()) {
        tabs.append({QStringLiteral("language"), l.t(QStringLiteral("set_language")),
                     QStringLiteral("translate"),
                     [this](QWidget *parent) { return languageTab(parent); }});
        tabs.append({QStringLiteral("notifications"), l.t(QStringLiteral("app_tab_notifications")),
                     QStringLiteral("notifications"), [](QWidget *parent) {
                         return new VelmarSettingsPage({new SettingsNotificationsTab},
                                                       QMargins(16, 16, 16, 24), parent);
                     }});
        tabs.append({QStringLiteral("account"), l.t(QStringLiteral("app_tab_account")),
                     QStringLiteral("admin_panel_settings"), [this](QWidget *parent) {
                         const bool free =
                             AppState::instance().me() && AppState::instance().me()->free;
                         return new VelmarSettingsPage({new SettingsPrivacyTab(m_ctl, free)},
                                                       QMargins(16, 16, 16, 24), parent);
                     }});
        tabs.append({QStringLiteral("about"), l.t(QStringLiteral("app_tab_about")),
                     QStringLiteral("info_outline"),
                     [this](QWidget *parent) { return aboutTab(parent); }});
    }
    VelmarSettingsTabs::Options options;
    options.tabs = tabs;
    options.initialId = m_initialTab;
    options.breakpoint = 720;
    options.sideWidth =
        qRound(232 * (KTextScale::hasInstance() ? KTextScale::instance().factor() : 1.0));
    options.maxContentWidth = 760;
    m_tabs = new VelmarSettingsTabs(options, m_body);
    m_tabs->setObjectName(QStringLiteral("velmail-settings-hub"));
    auto *stack = static_cast<QStackedLayout *>(m_body->layout());
    stack->addWidget(m_tabs);
    stack->setCurrentWidget(m_tabs);
}

QWidget *SettingsScreen::generalTab(QWidget *parent)
{
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const Settings settings = m_ctl->settings().value_or(Settings());
    const QString name = settings.displayName.isEmpty() ? settings.email : settings.displayName;

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("velmail-settings-header"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 4, 4, 12);
    row->setSpacing(12);
    auto *avatar = new KAvatar(name, settings.email, 52, settings.hasAvatar, {}, {}, header);
    row->addWidget(avatar);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *title = new QLabel(name, header);
    title->setTextFormat(Qt::PlainText);
    title->setFont(settings_screen_detail::sized(title->font(), 16.5, QFont::DemiBold));
    auto *address = new QLabel(settings.email, header);
    address->setTextFormat(Qt::PlainText);
    address->setFont(settings_screen_detail::sized(address->font(), 13));
    QPalette muted = address->palette();
    muted.setColor(QPalette::WindowText, tokens.muted);
    address->setPalette(muted);
    title->setObjectName(QStringLiteral("velmail-settings-header-name"));
    address->setObjectName(QStringLiteral("velmail-settings-header-email"));
    names->addWidget(title);
    names->addWidget(address);
    row->addLayout(names, 1);
    // Another mailbox switched to, or the profile saved: the header shows the new record.
    QPointer<KAvatar> shownAvatar(avatar);
    connect(m_ctl, &SettingsCtl::changed, header,
            [this, header, row, title, address, shownAvatar]() mutable {
                const Settings now = m_ctl->settings().value_or(Settings());
                const QString nowName = now.displayName.isEmpty() ? now.email : now.displayName;
                title->setText(nowName);
                address->setText(now.email);
                auto *fresh = new KAvatar(nowName, now.email, 52, now.hasAvatar, {}, {}, header);
                if (shownAvatar) {
                    delete row->replaceWidget(shownAvatar, fresh);
                    shownAvatar->deleteLater();
                }
                shownAvatar = fresh;
            });

    return new VelmarSettingsPage(
        {header, new settings_screen_detail::LiveRows(m_ctl, [this] { return generalRows(); })},
        QMargins(16, 16, 16, 24), parent);
}

QList<QWidget *> SettingsScreen::generalRows()
{
    const L l = L::app();
    const bool free = AppState::instance().me() && AppState::instance().me()->free;
    QList<QWidget *> children;
    const auto rowOf = [&](const char *iconName, const char *titleKey, const char *subKey,
                           const char *key, std::function<void()> onTap) {
        auto *nav =
            new SettingsNavRow(QString::fromLatin1(iconName), l.t(QString::fromLatin1(titleKey)),
                               htmlToText(l.t(QString::fromLatin1(subKey))), std::move(onTap));
        nav->setObjectName(QStringLiteral("velmail-settings-") + QString::fromLatin1(key));
        children.append(nav);
    };
    QPointer<SettingsScreen> self(this);
    const auto open = [self](const char *className) {
        return [self, className] {
            if (self)
                settings_screen_detail::openByName(self, QString::fromLatin1(className));
        };
    };
    rowOf("user", "set_tab_conta", "set_profile_hint", "account", open("velmail::ContaPage"));
    rowOf("edit", "set_tab_assinatura", "set_sig_hint", "signature", [self] {
        if (self)
            kDetach(self->openSignature(), QStringLiteral("opening the signature"));
    });
    if (!free)
        rowOf("sparkles", "set_tab_ia", "set_ai_hint", "ai", open("velmail::IaPage"));
    rowOf("refresh", "set_tab_sync", "set_gc_hint", "sync", open("velmail::SyncPage"));
    rowOf("download", "set_tab_backup", "set_backup_hint", "backup", open("velmail::BackupPage"));
    rowOf("calendar", "set_tab_calendario", "set_cal_hint", "calendar",
          open("velmail::AgendaPage"));
    return children;
}

QWidget *SettingsScreen::accountsTab(QWidget *parent)
{
    return new VelmarSettingsPage(
        {new settings_screen_detail::LiveRows(m_ctl, [this] { return accountRows(); })},
        QMargins(16, 16, 16, 24), parent);
}

QList<QWidget *> SettingsScreen::accountRows()
{
    const L l = L::app();
    const bool free = AppState::instance().me() && AppState::instance().me()->free;
    QList<QWidget *> children;
    QPointer<SettingsScreen> self(this);
    if (free) {
        auto *row =
            new SettingsNavRow(QStringLiteral("user"), l.t(QStringLiteral("free_tab")),
                               l.t(QStringLiteral("free_tab_sub")), [self] {
                                   if (self)
                                       settings_screen_detail::openByName(
                                           self, QStringLiteral("velmail::FreeAccountScreen"));
                               });
        row->setObjectName(QStringLiteral("velmail-settings-free"));
        children.append(row);
    }
    const QString sub = free ? l.t(QStringLiteral("free_mb_hint"), {{"n", "3"}})
                             : l.t(QStringLiteral("set_acc_upto5"));
    auto *accounts = new SettingsNavRow(
        QStringLiteral("users"), l.t(QStringLiteral("set_tab_contas")), sub, [self] {
            if (!self)
                return;
            if (KNavigator *navigator = KNavigator::of(self))
                kDetach(navigator->push(new AccountsPage(&self->ctl())),
                        QStringLiteral("opening the mail accounts"));
        });
    accounts->setObjectName(QStringLiteral("velmail-settings-accounts"));
    children.append(accounts);
    if (!free) {
        auto *imap = new SettingsNavRow(QStringLiteral("mail"), l.t(QStringLiteral("set_tab_imap")),
                                        l.t(QStringLiteral("imap_head")), [self] {
                                            if (!self)
                                                return;
                                            const QString email =
                                                self->ctl().settings()
                                                    ? self->ctl().settings()->email
                                                    : QString();
                                            if (KNavigator *navigator = KNavigator::of(self))
                                                kDetach(navigator->push(new ImapPage(email)),
                                                        QStringLiteral("opening the IMAP page"));
                                        });
        imap->setObjectName(QStringLiteral("velmail-settings-imap"));
        children.append(imap);
    }
    return children;
}

const QStringList &SettingsLanguageTab::codes()
{
    static const QStringList all{
        QStringLiteral("system"), QStringLiteral("ja"), QStringLiteral("pt"), QStringLiteral("en"),
        QStringLiteral("fil"),    QStringLiteral("zh"), QStringLiteral("vi"), QStringLiteral("es")};
    return all;
}

QString SettingsLanguageTab::accountLanguage(const QString &code)
{
    if (code == u"pt")
        return QStringLiteral("pt-BR");
    if (code == u"ja" || code == u"fil")
        return code;
    return QStringLiteral("en");
}

SettingsLanguageTab::SettingsLanguageTab(SettingsCtl *ctl, QWidget *parent)
    : QWidget(parent), m_ctl(ctl),
      m_value(AppState::instance().language().value_or(QStringLiteral("system")))
{
    setObjectName(QStringLiteral("velmail-settings-language"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
}

void SettingsLanguageTab::rebuild()
{
    const L l = L::app();
    auto *column = static_cast<QVBoxLayout *>(layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    VelmarLangPickerSettings picker;
    picker.value = m_value;
    picker.codes = codes();
    picker.names.insert(QStringLiteral("system"), l.t(QStringLiteral("app_lang_system")));
    for (const auto &[code, name] : L::names())
        picker.names.insert(code, name);
    QPointer<SettingsLanguageTab> self(this);
    picker.onChanged = [self](const QString &code) {
        if (self)
            kDetach(self->pick(code), QStringLiteral("choosing the mail language"));
    };
    auto *list = new VelmarLangList(picker, this);
    list->setObjectName(QStringLiteral("velmail-settings-langs"));
    m_list = list;
    column->addWidget(list);
    column->addSpacing(14);
    auto *automatic = settingsHint(l.t(QStringLiteral("app_lang_auto_hint")), this);
    automatic->setObjectName(QStringLiteral("velmail-settings-lang-auto"));
    column->addWidget(automatic);
    column->addSpacing(8);
    const bool follows =
        m_ctl && m_ctl->settings() && m_ctl->settings()->canSwitchInterfaceLanguage;
    auto *account = settingsHint(l.t(follows ? QStringLiteral("app_lang_account_hint")
                                             : QStringLiteral("app_lang_device_hint")),
                                 this);
    account->setObjectName(QStringLiteral("velmail-settings-lang-account"));
    column->addWidget(account);
}

QCoro::Task<void> SettingsLanguageTab::pick(QString code)
{
    QPointer<SettingsLanguageTab> guard(this);
    if (code == m_value)
        co_return;
    m_value = code;
    rebuild();
    const bool system = code == u"system";
    QCoro::Task<void> setting =
        AppState::instance().setLanguage(system ? std::nullopt : std::optional<QString>(code));
    co_await std::move(setting);
    if (!guard || system || !m_ctl || !m_ctl->settings() ||
        !m_ctl->settings()->canSwitchInterfaceLanguage)
        co_return;
    const QString account = accountLanguage(code);
    if (account == m_ctl->settings()->language)
        co_return;
    kjson::Object changes;
    changes["language"] = kjson::jstr(account);
    QCoro::Task<SettingsCtl::Saved> saving = m_ctl->save(std::move(changes));
    const SettingsCtl::Saved saved = co_await std::move(saving);
    // The kit's language stays the new one whatever the account answered.
    if (guard && saved.failure)
        toast(this, errText(saved.failure), true);
}

QWidget *SettingsScreen::languageTab(QWidget *parent)
{
    return new VelmarSettingsPage({new SettingsLanguageTab(m_ctl)}, QMargins(16, 16, 16, 24),
                                  parent);
}

QWidget *SettingsScreen::aboutTab(QWidget *parent)
{
    AppState &state = AppState::instance();
    VelmarWhatsNew &notes = whatsNew();
    const WhatsNewStrings strings(notes.resolveLanguage());
    QPointer<SettingsScreen> self(this);
    auto *history = new SettingsNavRow(
        QStringLiteral("info"), strings.t(QStringLiteral("screen")),
        strings.t(QStringLiteral("current"), {{QStringLiteral("v"), state.version()}}), [self] {
            if (self)
                if (KNavigator *navigator = KNavigator::of(self))
                    kDetach(navigator->push(new VelmarWhatsNewScreen(&whatsNew())),
                            QStringLiteral("opening the release notes"));
        });
    history->setObjectName(QStringLiteral("velmail-settings-whats-new"));
    auto *spacer = new QWidget;
    spacer->setFixedHeight(18);
    auto *version =
        new QLabel(state.brand().appName + QStringLiteral(" · ") +
                   L::app().t(QStringLiteral("app_version")) + QLatin1Char(' ') + state.version() +
                   QStringLiteral(" (") + state.build() + QLatin1Char(')'));
    version->setObjectName(QStringLiteral("velmail-settings-version"));
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignHCenter);
    version->setFont(settings_screen_detail::sized(version->font(), 12));
    QPalette muted = version->palette();
    muted.setColor(QPalette::WindowText, currentTokens().muted);
    version->setPalette(muted);
    return new VelmarSettingsPage({history, spacer, version}, QMargins(16, 16, 16, 24), parent);
}

QCoro::Task<void> SettingsScreen::openSignature()
{
    QPointer<SettingsScreen> guard(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator || !m_ctl->settings())
        co_return;
    QCoro::Task<QVariant> shown = navigator->push(new SignatureScreen(*m_ctl->settings()));
    co_await std::move(shown);
    if (!guard)
        co_return;
    // Whatever it returned, the hub reads the settings again for the new signature.
    QCoro::Task<void> refreshing = m_ctl->refresh();
    co_await std::move(refreshing);
}

} // namespace velmail
