/*
 * Builds the cards, switches and rows behind several settings tabs: new-mail notifications,
 * customer area alerts, mailbox storage, and account and privacy. Control flows one way: a row
 * reports a tap through a callback, its owner does the work, and the result comes back through a
 * setter or a rebuild, so a widget shows the confirmed state and not the wish. Slow work runs in
 * detached coroutines that hold a QPointer to their widget, because the user can leave the page
 * during a wait. Rows that open something build the page when tapped and push it on the navigator
 * found from the tab.
 */
#include "kits/mail/settings_tabs.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/folder_drawer.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/notifications.h"
#include "kits/mail/saas_api.h"
#include "kits/mail/settings_pages.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "kits/notify/notify.h"
#include "nav/screen_registry.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings_tabs_detail {

using velmail::sized;

QLabel *label(const QString &text, qreal pixels, const QColor &color, QWidget *parent,
              QFont::Weight weight = QFont::Normal)
{
    return velmail::kitLabel(text, pixels, color, parent, weight, true);
}

// Takes over `page`: it goes to the navigator found from `from`, or is deleted when there is none,
// so a caller must not use the pointer afterwards.
void push(QWidget *from, QWidget *page, const char *what)
{
    if (KNavigator *navigator = KNavigator::of(from))
        kDetach(navigator->push(page), QString::fromLatin1(what));
    else
        delete page;
}

// The page is looked up by its full class name, namespace included, so each name used below must
// match a name known to the screen registry. A misspelt one shows up only when the row is tapped,
// not at build time.
void pushNamed(QWidget *from, const char *className)
{
    push(from, KScreenRegistry::make(QString::fromLatin1(className)), "opening a settings page");
}

/// The storage bar: the used share on the line colour, rounded.
class QuotaBar final : public QWidget {
public:
    explicit QuotaBar(QWidget *parent) : QWidget(parent) { setFixedHeight(7); }
    // Colour and share are set together so that one repaint shows a matching pair; barColor()
    // picks the colour from the same ratio.
    void setShare(double ratio, QColor color)
    {
        m_ratio = ratio;
        m_color = std::move(color);
        update();
    }
    [[nodiscard]] const QColor &color() const { return m_color; }

protected:
    // The track is painted first and the share over it: at 200 px wide, a ratio of 0.5 fills the
    // left 100 px. A ratio of zero or less leaves the bare track, and one above 1 is cut off at
    // the widget's edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kFillBox(p, rect(), velmail::currentTokens().line, 4);
        if (m_ratio <= 0)
            return;
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(0, 0, width() * m_ratio, height()), 4, 4);
    }

private:
    double m_ratio = 0;
    QColor m_color;
};

} // namespace settings_tabs_detail

namespace velmail {

// Being checkable is what makes isChecked() hold the on/off state and clicked() carry the new one.
// The fixed size policy keeps layouts from stretching it beyond sizeHint().
SettingsSwitch::SettingsSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Everything is derived from the widget's size. At 44 x 26 the track is 40 x 18 starting at (2, 4)
// with a radius of 9, and the knob is 22 px across, at x = 2 when off and x = 44 - 22 - 2 = 20
// when on. The knob is 4 px taller than the track, so it stands out above and below it.
void SettingsSwitch::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(2, 4, width() - 4, height() - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? tokens.accent : tokens.line);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = height() - 4;
    const qreal x = isChecked() ? width() - knob - 2 : 2;
    p.setBrush(isChecked() ? palette::kOnAccent : tokens.card);
    p.setPen(QPen(tokens.line, 1));
    p.drawEllipse(QRectF(x, 2, knob, knob));
}

// `value` is only the starting state. After that the card changes through setValue(), which the
// owner calls once it has accepted a reported change.
SettingsSwitchRow::SettingsSwitchRow(bool value, const QString &title, const QString &sub,
                                     std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent), m_switch(new SettingsSwitch(this)), m_onChanged(std::move(onChanged))
{
    using namespace settings_tabs_detail;
    const Tokens tokens = currentTokens();
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(settings_tabs_detail::label(title, 14.5, tokens.ink, this, QFont::DemiBold));
    m_sub = settings_tabs_detail::label(htmlToText(sub), 12.5, tokens.muted, this);
    m_sub->setObjectName(QStringLiteral("velmail-switch-sub"));
    // An empty text hides the label, so the layout leaves no gap under the title; setSub() keeps
    // the same rule.
    m_sub->setVisible(!m_sub->text().isEmpty());
    texts->addWidget(m_sub);
    row->addLayout(texts, 1);
    m_switch->setObjectName(QStringLiteral("velmail-switch"));
    m_switch->setAccessibleName(title);
    m_switch->setChecked(value);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    // The button has already flipped itself when clicked() arrives, so `checked` is the wanted
    // value. With the switch off, a click gives true, the switch goes back to off, and the owner
    // hears true. Undoing comes before the callback, otherwise it would overwrite a setValue() the
    // owner makes inside it.
    connect(m_switch, &QAbstractButton::clicked, this, [this](bool checked) {
        // The switch shows what the owner decides, not the click.
        m_switch->setChecked(!checked);
        if (m_onChanged)
            m_onChanged(checked);
    });
}

bool SettingsSwitchRow::value() const
{
    return m_switch->isChecked();
}

QString SettingsSwitchRow::sub() const
{
    return m_sub->text();
}

// setChecked() does not emit clicked(), so setting the value from code never runs the owner's
// callback and cannot loop.
void SettingsSwitchRow::setValue(bool value)
{
    m_switch->setChecked(value);
}

void SettingsSwitchRow::setSub(const QString &sub)
{
    m_sub->setText(htmlToText(sub));
    m_sub->setVisible(!m_sub->text().isEmpty());
}

void SettingsSwitchRow::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    kPaintBox(p, rect(), tokens.card, tokens.line, 12);
}

// Only reports the opposite value and changes nothing itself, like a click on the switch. A left
// click on the switch is consumed by the button, so it is not reported a second time here.
// Releasing outside the card cancels the tap.
void SettingsSwitchRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && m_onChanged)
        m_onChanged(!value());
}

// Starts from the stored notification state without asking the platform. The row is made with an
// empty sub text because rebuild() fills it in, and the layout makes it a child of this widget.
SettingsNotifyRow::SettingsNotifyRow(QWidget *parent)
    : QWidget(parent), m_on(Notifications::instance().enabled())
{
    setObjectName(QStringLiteral("velmail-settings-notify"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<SettingsNotifyRow> self(this);
    m_row = new SettingsSwitchRow(
        m_on, L::app().t(QStringLiteral("app_push")), QString(), [self](bool value) {
            if (self)
                kDetach(self->set(value), QStringLiteral("switching mail notifications"));
        });
    column->addWidget(m_row);
    rebuild();
}

// Turns the three state fields into what the row shows, so it must run after each change to them.
// The sentences add up: a refused switch on a service without push shows the base text, the
// refusal and the unavailable note in that order.
void SettingsNotifyRow::rebuild()
{
    const L l = L::app();
    QStringList sub{l.t(QStringLiteral("app_push_sub"))};
    if (m_denied)
        sub.append(l.t(QStringLiteral("app_push_denied")));
    if (!AppState::instance().pushEnabled())
        sub.append(l.t(QStringLiteral("app_push_unavailable")));
    m_row->setValue(m_on);
    m_row->setSub(sub.join(QLatin1Char(' ')));
    // Disabling the card also disables the switch inside it, so neither takes a tap while a change
    // is running.
    m_row->setEnabled(!m_busy);
}

// While the change runs, the row is disabled and still shows the old value. The busy flag also
// stops direct callers, so two changes never overlap.
QCoro::Task<void> SettingsNotifyRow::set(bool value)
{
    if (m_busy)
        co_return;
    QPointer<SettingsNotifyRow> guard(this);
    m_busy = true;
    rebuild();
    QCoro::Task<bool> switching = Notifications::instance().setEnabled(value);
    const bool result = co_await std::move(switching);
    if (!guard)
        co_return;
    // What was granted counts, not what was asked for, so the row may end up where it started.
    m_on = result;
    // Only a failed switch-on is a refusal: asking for true and getting false sets it, while
    // asking for false and getting false does not. A later change clears the sentence again.
    m_denied = value && !result;
    m_busy = false;
    rebuild();
    // Comes last, so a listener already sees the final value, the refusal flag and an enabled row.
    Q_EMIT settled();
}

// A token already in memory shows the alerts row at once; readToken() then confirms or corrects
// that first answer.
SettingsNotificationsTab::SettingsNotificationsTab(QWidget *parent)
    : QWidget(parent), m_hasSaas(SaasApi::hasInstance() && SaasApi::instance().token())
{
    setObjectName(QStringLiteral("velmail-settings-notifications"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new SettingsNotifyRow(this));
    rebuild();
    kDetach(readToken(), QStringLiteral("reading the hosted mailbox's token"));
}

// The instance is asked for again after the wait, as it may have changed meanwhile. Without an
// instance nothing here suspends, so the read is already finished when the constructor returns.
QCoro::Task<void> SettingsNotificationsTab::readToken()
{
    QPointer<SettingsNotificationsTab> guard(this);
    if (SaasApi::hasInstance()) {
        QCoro::Task<void> loading = SaasApi::instance().load();
        co_await std::move(loading);
    }
    if (!guard)
        co_return;
    m_hasSaas = SaasApi::hasInstance() && SaasApi::instance().token();
    m_read = true;
    rebuild();
}

// Can be called repeatedly without doubling the row. With a row and a token it keeps the row, with
// a row but no token it deletes it, with neither it does nothing, and only a token without a row
// goes on to build one.
void SettingsNotificationsTab::rebuild()
{
    if (m_saasRow || !m_hasSaas) {
        if (m_saasRow && !m_hasSaas) {
            delete m_saasRow;
            m_saasRow = nullptr;
        }
        return;
    }
    const L l = L::app();
    QPointer<SettingsNotificationsTab> self(this);
    m_saasRow =
        new SettingsNavRow(QStringLiteral("info"), l.t(QStringLiteral("app_push_saas")),
                           l.t(QStringLiteral("app_push_saas_sub")), [self] {
                               if (!self)
                                   return;
                               // The backend and the page are made anew for each tap, and push()
                               // takes over the page.
                               settings_tabs_detail::push(
                                   self,
                                   velmarNotificationSettingsPage(
                                       std::make_shared<VelmailSaasPushBackend>(), SaasApi::lang()),
                                   "opening the customer area alerts");
                           });
    m_saasRow->setObjectName(QStringLiteral("velmail-settings-saas"));
    layout()->addWidget(m_saasRow);
}

// The bar's holder starts empty and hidden, because only the answer tells whether a running or a
// filled bar belongs in it. Until then the line shows the loading text.
SettingsQuotaBox::SettingsQuotaBox(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    using namespace settings_tabs_detail;
    const Tokens tokens = currentTokens();
    const L l = L::app();
    setObjectName(QStringLiteral("velmail-settings-quota"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addWidget(settings_tabs_detail::label(l.t(QStringLiteral("quota_title")), 13,
                                                  tokens.ink, this, QFont::DemiBold));
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("velmail-quota-bar"));
    m_bar->setFixedHeight(7);
    auto *barStack = new QVBoxLayout(m_bar);
    barStack->setContentsMargins(0, 0, 0, 0);
    m_bar->hide();
    column->addWidget(m_bar);
    m_line = settings_tabs_detail::label(l.t(QStringLiteral("loading")), 12.5, tokens.muted, this);
    m_line->setObjectName(QStringLiteral("velmail-quota-line"));
    column->addWidget(m_line);
    // Must stay last: a QCoro task starts running at once, and read() uses both the line and the
    // bar's holder.
    kDetach(read(), QStringLiteral("reading the mailbox storage"));
}

SettingsQuotaBox::~SettingsQuotaBox() = default;

// The higher limit is tested first, otherwise 0.95 would already match the amber test. Both limits
// are exclusive: 0.9 is still amber and 0.75 still the accent.
QColor SettingsQuotaBox::barColor(double ratio, const QColor &accent)
{
    if (ratio > 0.9)
        return palette::kDanger;
    if (ratio > 0.75)
        return palette::kQuotaAmber;
    return accent;
}

QString SettingsQuotaBox::line() const
{
    return m_line->text();
}

// The width is a fixed wish; the height comes from the layout, so it grows when the bar appears or
// the text wraps.
QSize SettingsQuotaBox::sizeHint() const
{
    return {320, QWidget::sizeHint().height()};
}

// Runs once per box. kAttempt() turns a thrown failure into an outcome, so success and failure
// both settle the box and emit answered(). After a failure the bar stays hidden, the ratio stays 0
// and the colour stays invalid.
QCoro::Task<void> SettingsQuotaBox::read()
{
    QPointer<SettingsQuotaBox> guard(this);
    MailApi api;
    QCoro::Task<kjson::Object> reading = api.quota();
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(reading));
    if (!guard)
        co_return;
    m_settled = true;
    if (!outcome) {
        m_line->setText(errText(outcome.failure()));
        Q_EMIT answered();
        co_return;
    }
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const kjson::Object *quota = kjson::obj(kjson::at(*outcome, "quota"));
    // An answer without a `quota` object is read as an empty one instead of being treated as a
    // failure.
    const QuotaLook look = QuotaLook::of(quota ? *quota : kjson::Object());
    m_unlimited = look.unlimited;
    m_ratio = look.ratio;
    auto *holder = m_bar->layout();
    if (m_unlimited) {
        holder->addWidget(KLoading::bar(m_bar, 7, tokens.accent));
        // The number and the translated words are joined without a separator, so any space between
        // them has to be part of the translated text. The same holds for the limited form below.
        m_line->setText(humanBytes(look.used) + l.t(QStringLiteral("quota_used")) +
                        QStringLiteral(" · ") + l.t(QStringLiteral("app_quota_unlimited")));
    } else {
        auto *bar = new settings_tabs_detail::QuotaBar(m_bar);
        bar->setObjectName(QStringLiteral("velmail-quota-share"));
        // Kept as a field as well, because barColour() reports it; the unlimited case never sets
        // it.
        m_colour = barColor(m_ratio, tokens.accent);
        bar->setShare(m_ratio, m_colour);
        holder->addWidget(bar);
        m_line->setText(humanBytes(look.used) + l.t(QStringLiteral("quota_of")) +
                        humanBytes(look.limit) + l.t(QStringLiteral("quota_used")));
    }
    m_bar->show();
    Q_EMIT answered();
}

void SettingsQuotaBox::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    kPaintBox(p, rect(), tokens.soft, tokens.line, 12);
}

void SettingsQuotaBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// `free` leaves out the password, recovery and storage parts; devices, deletion and signing out
// are there for both kinds of account.
SettingsPrivacyTab::SettingsPrivacyTab(SettingsCtl *ctl, bool free, QWidget *parent)
    : QWidget(parent), m_ctl(ctl)
{
    using namespace settings_tabs_detail;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    setObjectName(QStringLiteral("velmail-settings-privacy"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QPointer<SettingsPrivacyTab> self(this);
    // The helper itself is used only inside this constructor, so it may capture locals by
    // reference. The tap callback outlives the constructor and therefore copies what it needs; it
    // keeps `className` as a bare pointer, so pass string literals only.
    const auto row = [&](const char *iconName, const char *titleKey, const QString &sub,
                         const char *key, const char *className, bool danger = false) {
        auto *nav = new SettingsNavRow(
            QString::fromLatin1(iconName), l.t(QString::fromLatin1(titleKey)), htmlToText(sub),
            [self, className] {
                if (self)
                    pushNamed(self, className);
            },
            danger, this);
        nav->setObjectName(QStringLiteral("velmail-settings-") + QString::fromLatin1(key));
        column->addWidget(nav);
    };
    if (!free) {
        // Like `row`, but for pages made by a function, which lets a page receive constructor
        // arguments. `make` runs at the tap, so no page exists before it is wanted.
        const auto pageRow = [&](const char *titleKey, const QString &sub, const char *key,
                                 std::function<QWidget *()> make) {
            auto *nav = new SettingsNavRow(
                QStringLiteral("lock"), l.t(QString::fromLatin1(titleKey)), htmlToText(sub),
                [self, make] {
                    if (self)
                        push(self, make(), "opening a settings page");
                },
                false, this);
            nav->setObjectName(QStringLiteral("velmail-settings-") + QString::fromLatin1(key));
            column->addWidget(nav);
        };
        pageRow("pf_change_pw", l.t(QStringLiteral("pf_pw_hint")), "password",
                [] { return new PasswordPage; });
        // The controller is read at the tap through the tab's QPointer, so the page gets null, not
        // a dangling pointer, if the controller is gone by then.
        pageRow("set_tab_recuperacao", l.t(QStringLiteral("set_rec_hint")), "recovery",
                [self] { return new RecoveryPage(self ? self->m_ctl.data() : nullptr); });
        column->addSpacing(6);
        column->addWidget(new SettingsQuotaBox(
            [self] {
                if (self)
                    pushNamed(self, "velmail::MailboxPlanScreen");
            },
            this));
        column->addSpacing(6);
    }
    row("globe", "app_devices", l.t(QStringLiteral("app_devices_sub")), "devices",
        "velmail::DevicesScreen");
    // The row is the same for both kinds of account except for its explanation, which depends on
    // `free`.
    row("trash", "app_delete_account",
        l.t(free ? QStringLiteral("free_del_sub") : QStringLiteral("app_delete_account_sub")),
        "delete", "velmail::DeleteAccountScreen", true);
    column->addSpacing(18);
    auto *logout = new QPushButton(icon(QStringLiteral("logout"), palette::kDanger),
                                   l.t(QStringLiteral("acc_logout_ok")), this);
    logout->setObjectName(QStringLiteral("velmail-settings-logout"));
    logout->setMinimumHeight(48);
    logout->setCursor(Qt::PointingHandCursor);
    logout->setFont(sized(logout->font(), mail_type::kDangerButtonPx, QFont::DemiBold));
    // These colours are written into the style sheet once, when the tab is made, unlike the
    // painted cards, which read the current tokens at each paint.
    logout->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;background:transparent;"
                       "border:1px solid %2;border-radius:10px;}"
                       "QPushButton:hover{background:%3;}")
            .arg(palette::kDanger.name(), tokens.line.name(), tokens.soft.name()));
    connect(logout, &QPushButton::clicked, this,
            [this] { kDetach(signOut(), QStringLiteral("signing the mail kit out")); });
    column->addWidget(logout);
}

QCoro::Task<void> SettingsPrivacyTab::signOut()
{
    QPointer<SettingsPrivacyTab> guard(this);
    const L l = L::app();
    QCoro::Task<bool> asking =
        confirm(this, l.t(QStringLiteral("acc_logout_m")), l.t(QStringLiteral("acc_logout_ok")),
                l.t(QStringLiteral("acc_logout")), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !guard) {
        Q_EMIT signOutEnded();
        co_return;
    }
    // Looked up before the wait, while the tab is still known to sit in its navigator, and held
    // weakly because the navigator itself may go away during the sign-out.
    QPointer<KNavigator> navigator(KNavigator::of(this));
    QCoro::Task<void> signing = AppState::instance().signOut();
    co_await std::move(signing);
    if (!guard)
        co_return;
    // Emitted before going back, because popping the pages may destroy this tab. From here on only
    // the local navigator pointer is used.
    Q_EMIT signOutEnded();
    if (navigator)
        navigator->popToFirst();
}

} // namespace velmail
