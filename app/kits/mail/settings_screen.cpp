#include "kits/mail/settings_screen.h"

#include "core/detach.h"
#include "kits/login/login.h"
#include "kits/mail/account_screens.h"
#include "kits/mail/accounts_pages.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/settings_pages.h"
#include "kits/mail/settings_tabs.h"
#include "kits/mail/signature_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/sync_pages.h"
#include "kits/mail/util.h"
#include "kits/settings/settings.h"
#include "kits/whats_new/whats_new.h"
#include "nav/screen_registry.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/text_scale.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace settings_screen_detail {

using velmail::sized;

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

/// One row of a picker's sheet: the label and, on the current value, an accent check. A tap
/// closes the sheet with the row's value.
class PickRow final : public QWidget {
public:
    PickRow(QString value, QString label, bool current, QWidget *parent)
        : QWidget(parent), m_value(std::move(value)), m_label(std::move(label)), m_current(current)
    {
        setObjectName(QStringLiteral("velmail-pick-") + m_value);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(m_label);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(48);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus())
            p.fillRect(rect(), tokens.soft);
        const QFont font = sized(this->font(), 15);
        p.setFont(font);
        p.setPen(tokens.ink);
        const QRect text(12, 0, width() - 12 - 40, height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(font).elidedText(m_label, Qt::ElideRight, text.width()));
        if (m_current)
            velmail::icon(QStringLiteral("check"), tokens.accent)
                .paint(&p, QRect(width() - 32, height() / 2 - 9, 18, 18));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            KOverlayHost::close(this, m_value);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (velmail::isTapKey(event)) {
            KOverlayHost::close(this, m_value);
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString m_value;
    QString m_label;
    bool m_current;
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
    const QFont titleFont =
        settings_screen_detail::sized(font(), mail_type::kSettingTitlePx, QFont::Medium);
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
    if (isTapKey(event) && m_onTap) {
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

QWidget *settingsPill(const QString &text, QWidget *parent, std::optional<KToneColors> tone)
{
    if (!tone) {
        const Tokens tokens = currentTokens();
        tone = kToneOn(tokens.accentInk, tokens.accentWeak);
    }
    const QColor ground = tone->bg;
    const QColor edge = tone->line;
    const QColor ink = tone->fg;
    auto *pill = new QLabel(text, parent);
    pill->setTextFormat(Qt::PlainText);
    pill->setFont(
        settings_screen_detail::sized(pill->font(), mail_type::kSettingPillPx, QFont::Bold));
    pill->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border:1px solid %3;"
                                       "border-radius:10px;padding:1px 8px;}")
                            .arg(ground.name(), ink.name(), edge.name()));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget *settingsLabel(const QString &text, int top, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, top, 0, 6);
    column->setSpacing(0);
    column->addWidget(kitLabel(text, 12.5, currentTokens().muted, holder, QFont::DemiBold, true));
    return holder;
}

QValidator::State SettingsUpper::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}

QLineEdit *addSettingsText(QVBoxLayout *column, const QString &label, const QString &key,
                           const SettingsTextOptions &options)
{
    QWidget *page = column->parentWidget();
    column->addWidget(settingsLabel(label, options.top, page));
    auto *field = new QLineEdit(page);
    field->setObjectName(key);
    field->setAccessibleName(label);
    field->setPlaceholderText(options.hint);
    field->setMinimumHeight(40);
    Qt::InputMethodHints hints = options.keyboard;
    if (options.obscure) {
        field->setEchoMode(QLineEdit::Password);
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                 Qt::ImhNoAutoUppercase;
    }
    field->setInputMethodHints(hints);
    if (options.maxLength > 0)
        field->setMaxLength(options.maxLength);
    if (options.formatter) {
        options.formatter->setParent(field);
        field->setValidator(options.formatter);
    }
    column->addWidget(field);
    return field;
}

QCoro::Task<std::optional<QString>> settingsPickOne(QWidget *context, QString title,
                                                    QList<SettingsOption> options, QString current)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    const Tokens tokens = currentTokens();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("velmail-pick-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(8, 16, 8, 12);
    column->setSpacing(0);
    QLabel *heading = kitLabel(title, 15, tokens.ink, sheet, QFont::DemiBold, true);
    heading->setContentsMargins(12, 0, 12, 8);
    column->addWidget(heading);
    for (const auto &[value, label] : options)
        column->addWidget(
            new settings_screen_detail::PickRow(value, label, value == current, sheet));
    KOverlayOptions look;
    look.objectName = QStringLiteral("velmail-pick-surface");
    look.maxHeightFactor = 1.0;
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(sheet, look);
    const std::optional<QVariant> picked = co_await std::move(shown);
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return picked->toString();
}

SettingsPickerField::SettingsPickerField(QString title, QList<SettingsOption> options,
                                         QString value,
                                         std::function<void(const QString &)> onChanged,
                                         QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_options(std::move(options)),
      m_value(std::move(value)), m_onChanged(std::move(onChanged))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_title);
    setAccessibleDescription(shown());
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString SettingsPickerField::shown() const
{
    for (const auto &[value, label] : m_options)
        if (value == m_value)
            return label;
    return {};
}

void SettingsPickerField::setValue(const QString &value)
{
    m_value = value;
    setAccessibleDescription(shown());
    update();
}

QCoro::Task<void> SettingsPickerField::pick()
{
    QPointer<SettingsPickerField> guard(this);
    QCoro::Task<std::optional<QString>> asking = settingsPickOne(this, m_title, m_options, m_value);
    const std::optional<QString> picked = co_await std::move(asking);
    if (!guard)
        co_return;
    if (picked) {
        setValue(*picked);
        if (m_onChanged)
            m_onChanged(*picked);
    }
    Q_EMIT pickEnded();
}

void SettingsPickerField::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    kPaintBox(p, rect(), tokens.card, hasFocus() ? tokens.accent : tokens.line, 10);
    const QFont font = settings_screen_detail::sized(this->font(), 15);
    p.setFont(font);
    p.setPen(tokens.ink);
    const QRect text(14, 0, width() - 14 - 40, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(shown(), Qt::ElideRight, text.width()));
    icon(QStringLiteral("chevronDown"), tokens.muted)
        .paint(&p, QRect(width() - 32, height() / 2 - 9, 18, 18));
}

void SettingsPickerField::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        kDetach(pick(), QStringLiteral("picking a setting"));
}

void SettingsPickerField::keyPressEvent(QKeyEvent *event)
{
    if (isTapKey(event)) {
        kDetach(pick(), QStringLiteral("picking a setting"));
        return;
    }
    QWidget::keyPressEvent(event);
}

SettingsRadioRow::SettingsRadioRow(bool selected, const QString &title, const QString &sub,
                                   std::function<void()> onTap, QWidget *pill, QWidget *parent)
    : QWidget(parent), m_selected(selected), m_onTap(std::move(onTap))
{
    const Tokens tokens = currentTokens();
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14 + 20 + 12, 12, 14, 12);
    row->setSpacing(0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(kitLabel(title, 14.5, tokens.ink, this, QFont::DemiBold, true));
    if (pill) {
        pill->setParent(this);
        head->addWidget(pill, 0, Qt::AlignVCenter);
    }
    head->addStretch(1);
    texts->addLayout(head);
    if (!sub.isEmpty())
        texts->addWidget(kitLabel(sub, 12.5, tokens.muted, this, QFont::Normal, true));
    row->addLayout(texts, 1);
}

void SettingsRadioRow::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SettingsRadioRow::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    kPaintBox(p, rect(), m_selected ? tokens.accentWeak : tokens.card,
              m_selected ? tokens.accent : tokens.line, 12);
    const QRectF circle(14, height() / 2.0 - 10, 20, 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_selected ? tokens.accent : tokens.line, 2));
    p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(tokens.accent);
        p.drawEllipse(circle.center(), 4.5, 4.5);
    }
}

void SettingsRadioRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void SettingsRadioRow::keyPressEvent(QKeyEvent *event)
{
    if (isTapKey(event) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

SettingsSubPage::SettingsSubPage(const QString &name, const QString &title,
                                 QPointer<SettingsCtl> ctl, QWidget *parent)
    : QWidget(parent), m_ctl(ctl)
{
    setObjectName(name);
    KitPageFrame frame = kitPageFrame(this, name, title, 760, QMargins(16, 16, 16, 24), 0);
    m_page = frame.page;
    m_column = frame.column;
    frame.finish();
    auto *bar = new QWidget(this);
    bar->setObjectName(name + QStringLiteral("-save-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 10, 16, 12);
    m_save = new QPushButton(L::app().t(QStringLiteral("save")), bar);
    m_save->setObjectName(name + QStringLiteral("-save"));
    m_save->setFixedHeight(48);
    m_save->setMaximumWidth(760 - 32);
    m_save->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_save);
    frame.outer->addWidget(bar);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!m_saving)
            kDetach(save(), QStringLiteral("saving the settings"));
    });
    if (!m_ctl) {
        // Opened by its class name: a controller of its own over GET `settings`.
        m_ctl = new SettingsCtl(this);
        kDetach(m_ctl->refresh(), QStringLiteral("reading the settings"));
    }
}

void SettingsSubPage::whenLoaded(std::function<void()> build)
{
    if (!m_ctl)
        return;
    if (m_ctl->settings()) {
        build();
        Q_EMIT built();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(m_ctl, &SettingsCtl::changed, this, [this, build, once] {
        disconnect(*once);
        build();
        Q_EMIT built();
    });
}

void SettingsSubPage::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    setButtonBusy(m_save, saving, L::app().t(QStringLiteral("save")));
}

QCoro::Task<bool> SettingsSubPage::submit(kjson::Object changes, bool reloadMe)
{
    QPointer<SettingsSubPage> guard(this);
    setSaving(true);
    QCoro::Task<bool> saving = submitSettings(this, m_ctl, std::move(changes), reloadMe);
    const bool saved = co_await std::move(saving);
    if (!guard)
        co_return false;
    setSaving(false);
    Q_EMIT actionEnded();
    co_return saved;
}

void SettingsSubPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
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
    // The hub scrolls its own tabs: the body holds the loading view and then the hub.
    KScreenFrameOptions options;
    options.scroll = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("velmail-settings"), options);
    frame.bar->setTitle(L::app().t(QStringLiteral("set_title")));
    m_body = frame.bodyHost;
    m_body->setObjectName(QStringLiteral("velmail-settings-body"));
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
    title->setFont(
        settings_screen_detail::sized(title->font(), mail_type::kSheetTitlePx, QFont::DemiBold));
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
    // The pages of this screen's record get its controller, so a save shows in the hub.
    const auto page = [self](std::function<QWidget *(SettingsCtl *)> make) {
        return [self, make] {
            if (!self)
                return;
            if (KNavigator *navigator = KNavigator::of(self))
                kDetach(navigator->push(make(&self->ctl())),
                        QStringLiteral("opening a settings page"));
        };
    };
    rowOf("user", "set_tab_conta", "set_profile_hint", "account",
          page([](SettingsCtl *ctl) { return new ContaPage(ctl); }));
    rowOf("edit", "set_tab_assinatura", "set_sig_hint", "signature", [self] {
        if (self)
            kDetach(self->openSignature(), QStringLiteral("opening the signature"));
    });
    if (!free)
        rowOf("sparkles", "set_tab_ia", "set_ai_hint", "ai",
              page([](SettingsCtl *ctl) { return new IaPage(ctl); }));
    rowOf("refresh", "set_tab_sync", "set_gc_hint", "sync",
          page([](SettingsCtl *ctl) { return new SyncPage(ctl); }));
    rowOf("download", "set_tab_backup", "set_backup_hint", "backup",
          page([](SettingsCtl *ctl) { return new BackupPage(ctl); }));
    rowOf("calendar", "set_tab_calendario", "set_cal_hint", "calendar",
          page([](SettingsCtl *ctl) { return new AgendaPage(ctl); }));
    // Inside a host the program's own look rules.
    if (!AppState::instance().host())
        rowOf("eye", "set_tab_aparencia", "set_accent_hint", "appearance",
              page([](SettingsCtl *ctl) { return new AppearancePage(ctl); }));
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
