/*
 * Runs the sign-in page, from its widgets to the started session. The card and the brand panel are
 * built once and moved between a wide and a narrow layout, while `refresh()` copies all page state
 * into the widgets; code that changes a state field must call it afterwards. Password sign-in goes
 * through `submit()` and may follow the server to another workspace once. Browser sign-in waits on
 * a local receiver and then exchanges a code for a token. Both paths finish in `KSession::signIn`.
 * The coroutines hold a guard on the page, since it may be deleted while they wait.
 */
#include "screens/login/login_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/secure_box.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/workspace.h"
#include "desktop/desktop_sso_loopback.h"
#include "kits/login/login.h"
#include "l10n/s.h"
#include "screens/login/login_rules.h"
#include "screens/login/login_widgets.h"
#include "screens/login/workspace_sheets.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include "brisel_build_config.h"
#include "screens/login/model/endpoints.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcLogin, "brisel.login")

const QStringList kLanguageCodes = {
    QStringLiteral("jp"), QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("tl"),
    QStringLiteral("zh"), QStringLiteral("vi"), QStringLiteral("es")};

// Each language is named in itself, so a user can find it whatever the page currently speaks. A
// hash has no fixed order; the order offered comes from `kLanguageCodes`, and a code added there
// needs a name here.
const QHash<QString, QString> kLanguageNames = {
    {QStringLiteral("jp"), QStringLiteral("日本語")},
    {QStringLiteral("pt"), QStringLiteral("Português")},
    {QStringLiteral("en"), QStringLiteral("English")},
    {QStringLiteral("tl"), QStringLiteral("Tagalog")},
    {QStringLiteral("zh"), QStringLiteral("简体中文")},
    {QStringLiteral("vi"), QStringLiteral("Tiếng Việt")},
    {QStringLiteral("es"), QStringLiteral("Español")}};

constexpr int kWideBreakpoint = KTheme::kBreakpointWide;
constexpr int kSmallBreakpoint = 420;
constexpr int kWideCardWidth = 440;
constexpr int kNarrowCardWidth = 460;

/// An empty plain label with the page's fixed font of `role`.
QLabel *plain(KTheme::Type role, QWidget *parent)
{
    QLabel *label = kPlainLabel(QString(), parent);
    label->setFont(KTheme::font(role));
    return label;
}

// Changes the one palette role that a QLabel draws its text with and leaves the rest of the
// widget's palette as it was.
void setColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

const VelmarLoginTexts &kitTexts()
{
    // The language is read at the moment of the call, so a caller that keeps the result keeps the
    // texts of that language.
    return VelmarLoginTexts::forLanguage(KSession::instance().lang());
}

QScrollArea *scrollArea(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // The holder inside follows the viewport's size, which lets its stretches centre the card.
    // With the horizontal bar off, content wider than the viewport would be cut, not scrolled.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

/// A row that centres the card horizontally.
QHBoxLayout *centredRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Two stretches and nothing between them yet: `applyLayout` inserts the card at index 1, which
    // is the gap.
    row->addStretch(1);
    row->addStretch(1);
    return row;
}

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KTheme::kPage);
    setPalette(palette);

    // The panel and the card exist once and are shared by both pages, so text already typed
    // survives a change of layout.
    m_brand = new KLoginBrandPanel(this);
    buildCard();

    // Wide: brand panel beside a scrolling card area. Narrow: one scroll, brand on top.
    m_pages = new QStackedLayout(this);
    m_widePage = new QWidget(this);
    m_wideRow = new QHBoxLayout(m_widePage);
    m_wideRow->setContentsMargins(0, 0, 0, 0);
    m_wideRow->setSpacing(0);
    QScrollArea *wideScroll = scrollArea(m_widePage);
    auto *wideHolder = new QWidget(wideScroll);
    auto *wideColumn = new QVBoxLayout(wideHolder);
    wideColumn->setContentsMargins(KTheme::kSpaceXxl, KTheme::kSpaceXxl, KTheme::kSpaceXxl,
                                   KTheme::kSpaceXxl);
    wideColumn->addStretch(1);
    m_wideCardRow = centredRow();
    wideColumn->addLayout(m_wideCardRow);
    wideColumn->addStretch(1);
    wideScroll->setWidget(wideHolder);
    m_wideRow->addWidget(wideScroll, 9);
    m_pages->addWidget(m_widePage);

    m_narrowScroll = scrollArea(this);
    auto *narrowHolder = new QWidget(m_narrowScroll);
    m_narrowColumn = new QVBoxLayout(narrowHolder);
    m_narrowColumn->setContentsMargins(0, 0, 0, 0);
    m_narrowColumn->setSpacing(KTheme::kSpaceL);
    m_narrowCardRow = centredRow();
    m_narrowColumn->addLayout(m_narrowCardRow);
    m_narrowColumn->addStretch(1);
    m_narrowScroll->setWidget(narrowHolder);
    m_pages->addWidget(m_narrowScroll);

    // The first call places the panel and the card somewhere before any resize arrives;
    // `resizeEvent` then picks the layout for the real width.
    applyLayout(true);
    m_version = QString::fromUtf8(brisel::build::kVersion);

    // With `this` as context, both connections end with the page. Texts are not stored anywhere
    // else, so a language change needs no more than another `refresh()`.
    connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this, [this] { refresh(); });
    connect(&KSession::instance(), &KSession::langChanged, this, [this] { refresh(); });
    refresh();
    // The sign-in providers load on the page's cycle: an answer that arrives after the
    // language or workspace changed is asked for again. A failure keeps the defaults.
    m_providersCycle = new KLoadCycle(this, [this](KLoadTicket t) { return loadProviders(t); });
    m_providersCycle->setHostShowsFailure(true);
    m_providersCycle->reload();
}

LoginScreen::~LoginScreen()
{
    // Ends a browser wait that is still open. The coroutine behind it finds its guard empty
    // afterwards and leaves the page's members alone.
    if (m_pending)
        m_pending->cancel();
}

void LoginScreen::setExpiredNotice(bool on)
{
    // The flag lives in the bus, not in the page: `refresh()` reads it, and both sign-in paths
    // clear it before they start the session.
    KSessionExpiryBus::instance().setNotice(on);
}

void LoginScreen::buildCard()
{
    // Builds the card from top to bottom, in the order the user sees. Labels and buttons get no
    // text here; the first `refresh()` fills them, so every text has one source for both start and
    // language change.
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("login-card"));
    // The selector names the card's object name, which keeps the border and background from being
    // inherited by the widgets inside. A renamed object would lose its style.
    m_card->setStyleSheet(QStringLiteral("#login-card{background:%1;border:1px solid %2;"
                                         "border-radius:%3px;}")
                              .arg(KTheme::kSurface.name(), KTheme::kLine.name())
                              .arg(KTheme::kRadiusCard));
    auto *layout = new QVBoxLayout(m_card);
    layout->setSpacing(KTheme::kSpaceM);

    auto *header = new QHBoxLayout;
    m_title = plain(KTheme::Type::Headline, m_card);
    header->addWidget(m_title, 1);
    VelmarLangPickerSettings picker;
    // Set here once; `refresh()` starts from the picker's present settings, so this choice is
    // kept.
    picker.compact = true;
    m_lang = new VelmarLangPicker(picker, m_card);
    m_lang->setObjectName(QStringLiteral("login-lang"));
    header->addWidget(m_lang, 0, Qt::AlignTop);
    layout->addLayout(header);

    m_subtitle = plain(KTheme::Type::Body, m_card);
    setColour(m_subtitle, KTheme::kMuted);
    layout->addWidget(m_subtitle);

    m_reason = new KLoginReasonBox(m_card);
    layout->addWidget(m_reason);

    m_workspaceRow = new KWorkspaceRow(m_card);
    connect(m_workspaceRow, &QAbstractButton::clicked, this, [this] { pickWorkspace(); });
    layout->addWidget(m_workspaceRow);

    m_switchNoteLabel = plain(KTheme::Type::Caption, m_card);
    m_switchNoteLabel->setObjectName(QStringLiteral("ws_switch_note"));
    setColour(m_switchNoteLabel, KTheme::kMuted);
    layout->addWidget(m_switchNoteLabel);

    m_emailLabel = plain(KTheme::Type::Label, m_card);
    layout->addWidget(m_emailLabel);
    m_email = new QLineEdit(m_card);
    m_email->setObjectName(QStringLiteral("login-email"));
    m_email->addAction(KIcons::named(QStringLiteral("person"), KTheme::kMuted),
                       QLineEdit::LeadingPosition);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    // The password field is created further down. That is fine because the member is read when
    // Return is pressed, not when the connection is made.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    layout->addWidget(m_email);

    m_passwordLabel = plain(KTheme::Type::Label, m_card);
    layout->addWidget(m_passwordLabel);
    m_password = new QLineEdit(m_card);
    m_password->setObjectName(QStringLiteral("login-password"));
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    m_password->addAction(KIcons::named(QStringLiteral("lock"), KTheme::kMuted),
                          QLineEdit::LeadingPosition);
    // The icon and tooltip depend on whether the password is hidden, so `refresh()` sets them.
    m_eye = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("login-password-eye"));
    connect(m_eye, &QAction::triggered, this, [this] {
        m_passwordHidden = !m_passwordHidden;
        refresh();
    });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { submit(); });
    layout->addWidget(m_password);
    m_emailLabel->setBuddy(m_email);
    m_passwordLabel->setBuddy(m_password);

    m_submit = new QPushButton(m_card);
    m_submit->setObjectName(QStringLiteral("login-submit"));
    m_submit->setProperty("kind", QStringLiteral("primary"));
    m_submit->setFixedHeight(KTheme::kButtonMinHeight);
    m_submitSpinner = new KLoading(20, KTheme::kOnPrimary, m_submit);
    // The layout sits on the button itself and centres the spinner over it; `refresh()` empties
    // the button's text while the spinner shows.
    auto *spinnerLayout = new QStackedLayout(m_submit);
    spinnerLayout->setStackingMode(QStackedLayout::StackAll);
    spinnerLayout->addWidget(m_submitSpinner);
    spinnerLayout->setAlignment(m_submitSpinner, Qt::AlignCenter);
    m_submitSpinner->hide();
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    layout->addWidget(m_submit);

    m_forgot =
        new VelmarForgotPasswordLink([this] { openPasswordRecovery(); }, Qt::AlignLeft, m_card);
    m_forgot->setObjectName(QStringLiteral("login-forgot"));
    layout->addWidget(m_forgot);

    // Starts without providers or handlers. `refresh()` supplies both, again each time the
    // workspace changes.
    m_social = new VelmarSocialRow({}, m_card);
    m_social->setObjectName(QStringLiteral("login-social"));
    layout->addWidget(m_social);

    m_browserWait = new QFrame(m_card);
    m_browserWait->setObjectName(QStringLiteral("login-browser-wait"));
    m_browserWait->setStyleSheet(QStringLiteral("#login-browser-wait{background:%1;"
                                                "border-radius:%2px;}")
                                     .arg(KTheme::kChip.name())
                                     .arg(KTheme::kRadiusSmall));
    auto *wait = new QHBoxLayout(m_browserWait);
    wait->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    wait->setSpacing(KTheme::kSpaceM);
    wait->addWidget(new KLoading(16, KTheme::kPrimary, m_browserWait));
    m_browserWaitText = plain(KTheme::Type::Label, m_browserWait);
    wait->addWidget(m_browserWaitText, 1);
    m_browserCancel = new QPushButton(m_browserWait);
    m_browserCancel->setObjectName(QStringLiteral("login-browser-cancel"));
    m_browserCancel->setFlat(true);
    connect(m_browserCancel, &QPushButton::clicked, this, [this] { cancelBrowserWait(); });
    wait->addWidget(m_browserCancel);
    layout->addWidget(m_browserWait);

    auto *divider = new QFrame(m_card);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kLine.name()));
    layout->addWidget(divider);
    auto *privacy = new QHBoxLayout;
    privacy->setSpacing(KTheme::kSpaceS);
    auto *shield = new QLabel(m_card);
    shield->setPixmap(KIcons::pixmap(QStringLiteral("admin_panel_settings"), 16, KTheme::kMuted,
                                     devicePixelRatioF()));
    privacy->addWidget(shield, 0, Qt::AlignTop);
    m_privacy = plain(KTheme::Type::Caption, m_card);
    setColour(m_privacy, KTheme::kMuted);
    privacy->addWidget(m_privacy, 1);
    layout->addLayout(privacy);
}

void LoginScreen::applyLayout(bool wide)
{
    // Moves the widgets on a real change of layout only, so ordinary resizing within one layout
    // costs nothing. `m_laidOut` lets the very first call through even if `wide` equals the
    // initial value.
    if (m_laidOut && wide == m_wide)
        return;
    m_laidOut = true;
    m_wide = wide;
    m_brand->setCompact(!wide);
    if (wide) {
        // Inserting a widget that already sits in another layout takes it out of there and gives
        // it the new parent. The panel goes in front of the scroll area, with 11 parts of the
        // width against 9: of 1000 pixels, 550 to 450 if the minimum sizes allow it.
        m_wideRow->insertWidget(0, m_brand, 11);
        m_wideCardRow->insertWidget(1, m_card);
        m_card->setMaximumWidth(kWideCardWidth);
        m_pages->setCurrentWidget(m_widePage);
    } else {
        m_narrowColumn->insertWidget(0, m_brand);
        m_narrowCardRow->insertWidget(1, m_card);
        m_card->setMaximumWidth(kNarrowCardWidth);
        m_pages->setCurrentWidget(m_narrowScroll);
    }
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Must come first: the margins below depend on `m_wide`, which this call settles.
    applyLayout(width() >= kWideBreakpoint);
    // A page 419 pixels wide gets the tight margins, one of 420 the normal ones. This is
    // independent of the wide breakpoint, which chooses between the two layouts.
    const bool small = width() < kSmallBreakpoint;
    const int side = small ? 18 : 30;
    m_card->layout()->setContentsMargins(side, 26, side, 22);
    if (!m_wide) {
        const int edge = small ? KTheme::kSpaceM : 20;
        m_narrowCardRow->setContentsMargins(edge, 0, edge, 0);
        m_narrowColumn->setContentsMargins(0, 0, 0, KTheme::kSpaceXl);
    }
}

void LoginScreen::refresh()
{
    // Can be called at any time once the constructor has built the widgets, and repeated calls do
    // no harm. It leaves the typed e-mail and password untouched.
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    const bool core = workspace.isCore();

    m_title->setText(S::t(QStringLiteral("login_title")));
    // Takes the current settings and changes some fields, so that those set in `buildCard()` are
    // not lost.
    VelmarLangPickerSettings picker = m_lang->settings();
    picker.value = KSession::instance().lang();
    picker.codes = kLanguageCodes;
    picker.names = kLanguageNames;
    picker.label = QStringLiteral("言語 / Language");
    picker.onChanged = [this](const QString &code) { changeLanguage(code); };
    m_lang->setSettings(picker);
    m_subtitle->setText(S::t(QStringLiteral("login_subtitle")));

    // An error of this page comes before the expiry notice. The notice stays set in the bus and
    // would show again once the error is cleared.
    if (m_error)
        m_reason->setReason(*m_error, false);
    else if (KSessionExpiryBus::instance().notice())
        m_reason->setReason(S::t(QStringLiteral("session_expired")), true);
    m_reason->setVisible(m_error || KSessionExpiryBus::instance().notice());

    m_workspaceRow->setTexts(S::t(QStringLiteral("ws_label")), workspace.name(),
                             S::t(QStringLiteral("ws_change")));
    m_workspaceRow->setEnabled(!m_busy);
    m_switchNoteLabel->setText(m_switchNote.value_or(QString()));
    // An absent note hides the label, so it takes no room on the card.
    m_switchNoteLabel->setVisible(m_switchNote.has_value());

    m_emailLabel->setText(S::t(QStringLiteral("login_email")));
    m_email->setAccessibleName(m_emailLabel->text());
    m_passwordLabel->setText(S::t(QStringLiteral("login_password")));
    m_password->setAccessibleName(m_passwordLabel->text());
    m_password->setEchoMode(m_passwordHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(KIcons::named(m_passwordHidden ? QStringLiteral("visibility")
                                                  : QStringLiteral("visibility_off"),
                                 KTheme::kMuted));
    m_eye->setToolTip(
        S::t(m_passwordHidden ? QStringLiteral("login_show") : QStringLiteral("login_hide")));

    m_submit->setText(m_busy ? QString() : S::t(QStringLiteral("login_submit")));
    m_submit->setEnabled(!m_busy);
    m_submitSpinner->setVisible(m_busy);

    VelmarSocialRowSettings social;
    social.providers = m_providers;
    social.busy = m_busy;
    // Outside the core workspace the row gets no handlers at all, as the browser sign-in starts on
    // the core host.
    if (core) {
        social.onBrisel = [this] { socialLogin(VelmarLoginProvider::brisel); };
        social.onGoogle = [this] { socialLogin(VelmarLoginProvider::google); };
        social.onApple = [this] { socialLogin(VelmarLoginProvider::apple); };
        social.onFacebook = [this] { socialLogin(VelmarLoginProvider::facebook); };
    }
    m_social->setSettings(social);

    // The waiting row follows `m_pending` directly, so whoever sets or clears that member must see
    // to a refresh.
    m_browserWait->setVisible(m_pending != nullptr);
    m_browserWaitText->setText(S::t(QStringLiteral("login_browser_wait")));
    m_browserCancel->setText(S::t(QStringLiteral("login_browser_cancel")));
    m_privacy->setText(S::t(QStringLiteral("login_privacy")));

    m_brand->updateTexts(core ? QString() : workspace.name(), m_version);
}

void LoginScreen::setBusy(bool busy)
{
    // Callers may set `m_error` just before this call; the one refresh then shows both changes
    // together.
    m_busy = busy;
    refresh();
}

void LoginScreen::showError(const QString &text)
{
    m_error = text;
    refresh();
}

QCoro::Task<void> LoginScreen::loadProviders(KLoadTicket ticket)
{
    QCoro::Task<VelmarLoginProviders> loading = VelmarLoginProviders::load();
    const VelmarLoginProviders providers = co_await std::move(loading);
    // The ticket is tested before any member is used. When it no longer holds, the answer belongs
    // to an earlier load and is dropped.
    if (!ticket)
        co_return;
    m_providers = providers;
    refresh();
}

QCoro::Task<void> LoginScreen::changeLanguage(QString code)
{
    // The picker starts this coroutine without awaiting it. That is why the code is taken by
    // value, since the caller's string may be gone after the first suspension, and why every
    // exception is caught here, as nobody else would see it.
    QPointer guard(this);
    try {
        co_await KSession::instance().setLang(code);
        if (guard)
            refresh();
    } catch (...) {
        KErrorHook::report(QStringLiteral("login.language"), std::current_exception());
    }
}

QCoro::Task<void> LoginScreen::pickWorkspace()
{
    QPointer guard(this);
    // The row is disabled while busy as well; this also covers a click that was already on its
    // way.
    if (m_busy)
        co_return;
    try {
        KOverlayOptions options;
        options.dragHandle = true;
        options.surface = KTheme::kSurface;
        options.objectName = QStringLiteral("ws_sheet_surface");
        auto *sheet = new KWorkspaceSheet;
        const std::optional<QVariant> result =
            co_await KOverlayHost::of(this)->showSheet(sheet, options);
        if (!guard)
            co_return;
        const std::optional<KWorkspace> chosen = KWorkspaceSheet::resultOf(result);
        // Closing the sheet without a choice leaves the workspace, the error and the note as they
        // were.
        if (!chosen)
            co_return;
        const KWorkspace workspace = *chosen;
        co_await KWorkspaceStore::instance().set(workspace);
        if (!guard)
            co_return;
        // An error or a switch note from the previous workspace would mislead beside the new name,
        // so both go once the change is kept.
        m_error.reset();
        m_switchNote.reset();
        refresh();
    } catch (const KSecureBoxError &) {
        // The workspace is already current in memory; only keeping it failed.
        if (guard)
            showError(kitTexts().error(QStringLiteral("failed")));
    } catch (...) {
        KErrorHook::report(QStringLiteral("login.workspace"), std::current_exception());
    }
}

QCoro::Task<kjson::Object> LoginScreen::postLogin(QString email, QString password)
{
    // The address is worked out on every call and not kept, so the repeat after a workspace switch
    // does not reuse the first one.
    const QString url = area::login::endpoints::kLogin.url();
    const kjson::Value body = klogin::loginBody(email, password);
    const kjson::Object noQuery;
    qCInfo(lcLogin).noquote() << "[login] entrando em" << klogin::withoutQuery(url);
    co_return co_await KApi::instance().post(url, body, noQuery, false);
}

QCoro::Task<kjson::Object> LoginScreen::loginFollowingHint(QString email, QString password)
{
    // Tries the sign-in, and if the server answers 409 with a usable workspace, switches to it and
    // tries once more. There is no loop: a failure of the second try goes straight to the caller,
    // even if it is another 409.
    QPointer guard(this);
    QCoro::Task<kjson::Object> posting = postLogin(email, password);
    // The failure is taken as a value because C++ does not allow `co_await` inside a catch
    // handler, and the steps below must await a sheet and the workspace change.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (answer) {
        kjson::Object taken = answer.take();
        co_return taken;
    }
    const KApiError *error = answer.failureAs<KApiError>();
    if (!error || error->status() != 409)
        answer.rethrow();
    // Kept so that, if the hint leads nowhere, the caller gets the server's own failure and not
    // one made up here.
    const std::exception_ptr first = answer.failure();
    const QString code = error->code();
    const kjson::Object body = error->body();

    QList<KWorkspace> target; // none or one
    if (code == QLatin1String("workspace_switch")) {
        if (const kjson::Value *hint = kjson::at(body, "workspace")) {
            if (const std::optional<KWorkspace> workspace = KWorkspace::fromLoginHint(*hint))
                target << *workspace;
        }
    } else if (code == QLatin1String("choose_workspace")) {
        QList<KWorkspace> candidates;
        // A missing or wrongly typed list is skipped, and hints that cannot be read are left out
        // one by one. If none remains, no sheet opens and the first failure is thrown again.
        if (const kjson::Array *hints = kjson::arr(kjson::at(body, "workspaces"))) {
            for (const kjson::Value &hint : *hints) {
                if (const std::optional<KWorkspace> workspace = KWorkspace::fromLoginHint(hint))
                    candidates << *workspace;
            }
        }
        if (!candidates.isEmpty() && guard) {
            KOverlayOptions options;
            options.dragHandle = true;
            options.surface = KTheme::kSurface;
            options.objectName = QStringLiteral("ws_choose_surface");
            auto *sheet = new KChooseWorkspaceSheet(candidates);
            const std::optional<QVariant> result =
                co_await KOverlayHost::of(this)->showSheet(sheet, options);
            const std::optional<KWorkspace> chosen = KWorkspaceSheet::resultOf(result);
            // Closing the sheet is not a failed sign-in. This code lets `submit()` recognise it
            // and return to the form without an error text.
            if (!chosen)
                throw KApiError(QStringLiteral("cancelado"), 409,
                                QStringLiteral("choose_cancelled"));
            target << *chosen;
        }
    }

    // A hint that names the current workspace would only repeat the request just refused, so it
    // counts as no hint.
    if (target.isEmpty() || target.first().key() == KWorkspaceStore::instance().current().key())
        std::rethrow_exception(first);
    const KWorkspace next = target.first();
    // The switch must be complete before the second post. It stays in force even if that post is
    // refused.
    co_await KWorkspaceStore::instance().set(next);
    if (guard) {
        // The note tells the user why the workspace row changed by itself. It stays until the next
        // `submit()` or a workspace picked by hand.
        m_switchNote = S::f(QStringLiteral("ws_switching"), {{QStringLiteral("n"), next.name()}});
        refresh();
    }
    co_return co_await postLogin(email, password);
}

QCoro::Task<void> LoginScreen::submit()
{
    QPointer guard(this);
    // Return in the password field and the button both lead here; the busy flag keeps a second
    // request from starting beside the first.
    if (m_busy)
        co_return;
    const QString email = m_email->text().trimmed();
    const QString password = m_password->text();
    // The e-mail is trimmed before the test and the password is not, so blanks alone count as a
    // missing address but as a given password.
    if (email.isEmpty() || password.isEmpty()) {
        showError(S::t(QStringLiteral("login_missing")));
        co_return;
    }
    m_error.reset();
    m_switchNote.reset();
    setBusy(true);
    try {
        const kjson::Object answer = co_await loginFollowingHint(email, password);
        if (!guard)
            co_return;
        const QString token = kjson::str(kjson::at(answer, "token"));
        // An answer without a token cannot start a session, even though the request itself
        // succeeded, so it is shown as a failed sign-in.
        if (token.isEmpty()) {
            m_error = S::t(QStringLiteral("login_failed"));
            setBusy(false);
            co_return;
        }
        const kjson::Object *userObject = kjson::obj(kjson::at(answer, "user"));
        const kjson::Object user = userObject ? *userObject : kjson::Object();

        const KWorkspace current = KWorkspaceStore::instance().current();
        const kjson::Object *described = kjson::obj(kjson::at(answer, "workspace"));
        const QString newName = described ? kjson::str(kjson::at(*described, "name")) : QString();
        // Takes over a changed display name. Of the stored workspace just the name is replaced and
        // every other field is kept. The core workspace, an empty name and an unchanged name are
        // left alone, which saves a needless write.
        if (described && !current.isCore() && !newName.isEmpty() && newName != current.name()) {
            kjson::Object renamed = current.toJson();
            renamed["name"] = kjson::jstr(newName);
            if (const std::optional<KWorkspace> workspace = KWorkspace::fromJson(renamed)) {
                const KWorkspace next = *workspace;
                co_await KWorkspaceStore::instance().set(next);
            }
        }

        // The notice goes before the session starts, while the bus is reset after `signIn` has
        // returned; if that throws, the reset is skipped.
        KSessionExpiryBus::instance().setNotice(false);
        co_await KSession::instance().signIn(token, user);
        KSessionExpiryBus::instance().reset();
        qCInfo(lcLogin).noquote() << "[login] sessão iniciada";
        if (guard)
            setBusy(false);
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        // A cancelled choice falls through to `setBusy(false)` with no message, and the password
        // stays in its field.
        if (error.code() != QLatin1String("choose_cancelled")) {
            qCInfo(lcLogin).noquote()
                << "[login] falha ao entrar:" << error.status() << error.code();
            m_error = klogin::reasonText(error);
            // Without a connection the password was not judged, so it stays for another try. After
            // a refusal by the server it is cleared and the cursor put there for retyping.
            if (error.status() != 0) {
                m_password->clear();
                m_password->setFocus();
            }
        }
        setBusy(false);
    } catch (const KSecureBoxError &) {
        // The session rolled back; nothing was kept, so the user may simply try again.
        qCWarning(lcLogin).noquote() << "[login] falha ao gravar a sessão";
        if (!guard)
            co_return;
        m_error = kitTexts().error(QStringLiteral("failed"));
        setBusy(false);
    } catch (...) {
        // `m_error` was cleared at the start, so an unexpected failure frees the form without a
        // text on the card; the details go to the error hook.
        if (guard)
            setBusy(false);
        KErrorHook::report(QStringLiteral("login.submit"), std::current_exception());
    }
}

QCoro::Task<void> LoginScreen::socialLogin(VelmarLoginProvider provider)
{
    QPointer guard(this);
    if (m_busy)
        co_return;
    const VelmarLoginTexts &kit = kitTexts();
    const VelmarPkce pkce = VelmarPkce::create();
    // The number marks this run as the latest. When the user starts another, `m_attempt` moves on,
    // and the older coroutine can tell that the page is no longer its to change.
    const quint64 attempt = ++m_attempts;
    m_attempt = attempt;
    // The form stays usable while the browser is open, and is busy from the browser's answer
    // onwards. This flag records that this run set the busy state, so that the end does not clear
    // one set by a password sign-in.
    bool setBusyHere = false;
    std::shared_ptr<KDesktopSsoLoopback> receiver;

    // The member is emptied before the close, and `m_attempt` already holds the new number. If the
    // earlier attempt resumes during the close, it sees itself replaced.
    if (m_pending)
        std::exchange(m_pending, {})->close();
    if (!guard || m_attempt != attempt)
        co_return;
    m_error.reset();
    refresh();

    const auto current = [&guard, this, attempt] { return guard && m_attempt == attempt; };
    // Just stores the text; the refresh at the end of the function shows it. A replaced attempt
    // stores nothing and so cannot put its error over the newer one.
    const auto fail = [&current, this](const QString &text) {
        if (current())
            m_error = text;
    };
    try {
        // The inner try covers the opening of the receiver alone. On failure `receiver` stays
        // null, the whole browser part is skipped and the common ending still runs.
        try {
            receiver = KDesktopSsoLoopback::open(pkce.state());
        } catch (const KSsoSocketError &) {
            fail(kit.error(QStringLiteral("failed")));
        }
        if (receiver && current()) {
            // Read once, so that the start page in the browser and the receiver's closing page use
            // the same language even if the session's changes meanwhile.
            const QString lang = KSession::instance().lang();
            receiver->setLang(klogin::pageLang(lang));
            KDesktopSsoLoopback::Texts texts;
            texts.fail = S::t(QStringLiteral("login_browser_fail"));
            texts.failBody = S::t(QStringLiteral("login_browser_fail_body"));
            texts.ok = S::t(QStringLiteral("login_browser_ok"));
            texts.okBody = S::t(QStringLiteral("login_browser_ok_body"));
            receiver->setTexts(texts);
            // Set before the browser opens, so that the waiting row and its Cancel button are
            // already there when the user comes back to the window.
            m_pending = receiver;
            refresh();

            const QString url =
                klogin::socialStartUrl(velmarProviderName(provider), pkce.challenge(), pkce.state(),
                                       receiver->redirect(), lang);
            KDesktopSsoLoopback::recordQaUrl(url);
            // The query carries the state and the challenge of this attempt, so the log gets the
            // address without it.
            qCInfo(lcLogin).noquote()
                << "[login] abrindo o navegador:" << klogin::withoutQuery(url);
            if (!QDesktopServices::openUrl(QUrl(url))) {
                fail(kit.error(QStringLiteral("failed")));
            } else {
                const std::optional<KDesktopSsoLoopback::Params> params = co_await receiver->wait();
                // No parameters means the wait ended without an answer, which needs no error text.
                // The answer is also dropped if a newer attempt or a password sign-in has taken
                // over in the meantime.
                if (params && current() && !m_busy) {
                    setBusyHere = true;
                    // The wait is over, so its row must go; `setBusy(true)` does the refresh that
                    // hides it and blocks the form during the exchange.
                    m_pending.reset();
                    setBusy(true);
                    bringWindowToFront();
                    const QString socialError = params->value(QStringLiteral("social_error"));
                    const QString state = params->value(QStringLiteral("state"));
                    const QString code = params->value(QStringLiteral("social_code"));
                    if (!socialError.isEmpty()) {
                        fail(kit.error(socialError));
                    } else {
                        // The state must be the one sent out with this attempt; a code that
                        // arrives with any other is not exchanged. The throw carries status 400,
                        // so the handler below shows the general failure text and not the offline
                        // one.
                        if (state != pkce.state())
                            throw KApiError(QStringLiteral("state"), 400,
                                            QStringLiteral("invalid_code"));
                        const QString exchangeUrl = area::login::endpoints::kSocialExchange.url();
                        // The start URL carried the challenge; the verifier that belongs to it
                        // leaves the app here for the first time, in the body of the exchange.
                        const kjson::Value body = klogin::exchangeBody(code, pkce.verifier());
                        const kjson::Object noQuery;
                        const kjson::Object answer =
                            co_await KApi::instance().post(exchangeUrl, body, noQuery, false);
                        const QString token = kjson::str(kjson::at(answer, "token"));
                        if (token.isEmpty()) {
                            fail(S::t(QStringLiteral("login_failed")));
                        } else {
                            const kjson::Object *userObject = kjson::obj(kjson::at(answer, "user"));
                            const kjson::Object user = userObject ? *userObject : kjson::Object();
                            KSessionExpiryBus::instance().setNotice(false);
                            co_await KSession::instance().signIn(token, user);
                            KSessionExpiryBus::instance().reset();
                            qCInfo(lcLogin).noquote() << "[login] sessão iniciada pelo navegador";
                        }
                    }
                }
            }
        }
    } catch (const KApiError &error) {
        // Status 0 means the exchange never reached the server, and the user is told so; other API
        // failures share one text.
        fail(error.status() == 0 ? S::t(QStringLiteral("login_offline"))
                                 : kit.error(QStringLiteral("failed")));
    } catch (const KSecureBoxError &) {
        fail(kit.error(QStringLiteral("failed")));
    } catch (...) {
        fail(kit.error(QStringLiteral("cancelled")));
        KErrorHook::report(QStringLiteral("login.browser"), std::current_exception());
    }

    // Every attempt ends here, whatever happened.
    if (receiver)
        receiver->close();
    // When the page is gone or a newer attempt runs, the state below belongs to someone else and
    // must stay as it is.
    if (current()) {
        m_attempt = 0;
        // Clears the member only while it still points to this attempt's receiver. It may be empty
        // already, since the answer branch resets it.
        if (m_pending == receiver)
            m_pending.reset();
        // Assigned directly, as `setBusy(false)` would refresh once more just before the refresh
        // below.
        if (setBusyHere)
            m_busy = false;
        refresh();
    }
}

void LoginScreen::cancelBrowserWait()
{
    // Asks the receiver to stop and changes nothing else. The waiting `socialLogin` then resumes
    // and does the clearing and the refresh, so there is a single ending for every outcome.
    if (m_pending)
        m_pending->cancel();
}

void LoginScreen::openPasswordRecovery()
{
    // The recovery page opens in the system's browser; this page and what was typed in it stay as
    // they are.
    QDesktopServices::openUrl(QUrl(area::login::endpoints::kPasswordRecovery.url()));
}

void LoginScreen::bringWindowToFront()
{
    QWidget *top = window();
    if (!top)
        return;
    // A minimised window has to be restored first, because raising and activating do not bring it
    // out of the Dock.
    if (top->isMinimized())
        top->showNormal();
    else
        top->show();
    top->raise();
    top->activateWindow();
}
