#include "kits/mail/settings_pages.h"
#include "core/attempt.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/settings_parts.h"

#include "core/config.h"
#include "core/detach.h"
#include "kits/mail/account_screens.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/settings_tabs.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace settings_pages_detail {

QString t(const char *key)
{
    return velmail::L::app().t(QString::fromLatin1(key));
}

/// A gap of `height` pixels in a column.
QWidget *gap(int height, QWidget *parent)
{
    auto *space = new QWidget(parent);
    space->setFixedHeight(height);
    return space;
}

/// An outlined button with a line icon (the ink colour, or `ink`).
QPushButton *outlined(const QString &iconName, const QString &text, const QString &key,
                      QWidget *parent, QColor ink)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    const QColor colour = ink.isValid() ? ink : tokens.ink;
    auto *button = new QPushButton(text, parent);
    if (!iconName.isEmpty())
        button->setIcon(velmail::icon(iconName, colour));
    button->setObjectName(key);
    button->setProperty("kind", "outlined");
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;"
                                         "border:1px solid %2;border-radius:10px;"
                                         "padding:0 14px;}"
                                         "QPushButton:disabled{color:%3;}")
                              .arg(colour.name(), tokens.line.name(), tokens.muted.name()));
    return button;
}

/// A box of a fixed tone with an icon beside its text.
class ToneBox final : public QWidget {
public:
    ToneBox(const QString &iconName, const QString &text, qreal pixels, const KToneColors &tone,
            QWidget *parent)
        : QWidget(parent), m_fill(tone.bg), m_edge(tone.line)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(10);
        auto *glyph = new QLabel(this);
        glyph->setPixmap(velmail::icon(iconName, tone.fg).pixmap(18, 18));
        row->addWidget(glyph, 0, Qt::AlignTop);
        m_text = velmail::kitLabel(text, pixels, tone.fg, this, QFont::Normal, true);
        m_text->setObjectName(QStringLiteral("velmail-tone-text"));
        row->addWidget(m_text, 1);
    }
    [[nodiscard]] QString text() const { return m_text->text(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), m_fill, m_edge, 12);
    }

private:
    QColor m_fill;
    QColor m_edge;
    QLabel *m_text = nullptr;
};

/// A round accent swatch: a 32-px disc in a 44-px target, ringed when selected; the custom
/// one carries a white pen.
class Swatch final : public QWidget {
public:
    Swatch(QColor color, bool selected, bool custom, std::function<void()> onTap,
           const QString &name, QWidget *parent)
        : QWidget(parent), m_color(std::move(color)), m_selected(selected), m_custom(custom),
          m_onTap(std::move(onTap))
    {
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(name);
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    void setColor(QColor color)
    {
        m_color = std::move(color);
        update();
    }
    [[nodiscard]] bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(6, 6, 32, 32);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(disc);
        const qreal ring = m_selected ? 3 : 1;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(m_selected ? tokens.ink : tokens.line, ring));
        p.drawEllipse(
            disc.adjusted(-ring / 2 - (m_selected ? 1 : 0), -ring / 2 - (m_selected ? 1 : 0),
                          ring / 2 + (m_selected ? 1 : 0), ring / 2 + (m_selected ? 1 : 0)));
        if (m_custom)
            velmail::icon(QStringLiteral("edit"), velmail::palette::kOnAccent)
                .paint(&p, QRect(14, 14, 16, 16));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QColor m_color;
    bool m_selected;
    bool m_custom;
    std::function<void()> m_onTap;
};

/// One slider of the colour dialog: a caption above an 8-px rounded gradient track and a white
/// thumb; a press or drag sets the value from 0 to `max`.
class GradientSlider final : public QWidget {
public:
    GradientSlider(QString caption, double max, std::function<void(double)> onChange,
                   QWidget *parent)
        : QWidget(parent), m_caption(std::move(caption)), m_max(max),
          m_onChange(std::move(onChange))
    {
        setObjectName(QStringLiteral("velmail-color-") + m_caption.toLower());
        setAccessibleName(m_caption);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumWidth(220);
        setFixedHeight(48);
    }
    void setLook(double value, QList<QColor> stops, QColor overlay)
    {
        m_value = value;
        m_stops = std::move(stops);
        m_overlay = std::move(overlay);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = sized(this->font(), 12);
        p.setFont(font);
        p.setPen(tokens.muted);
        const int captionHeight = QFontMetrics(font).height();
        p.drawText(QRect(0, 0, width(), captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   m_caption);
        const QRectF track(12, captionHeight + 12, width() - 24, 8);
        QLinearGradient gradient(track.topLeft(), track.topRight());
        for (qsizetype i = 0; i < m_stops.size(); ++i)
            gradient.setColorAt(m_stops.size() == 1 ? 0 : double(i) / double(m_stops.size() - 1),
                                m_stops.at(i));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(track, 4, 4);
        const double share = m_max > 0 ? std::clamp(m_value / m_max, 0.0, 1.0) : 0.0;
        const QPointF thumb(track.left() + track.width() * share, track.center().y());
        if (hasFocus()) {
            p.setBrush(m_overlay);
            p.drawEllipse(thumb, 16, 16);
        }
        p.setBrush(velmail::palette::kOnAccent);
        p.setPen(QPen(tokens.line, 1));
        p.drawEllipse(thumb, 9, 9);
    }
    void mousePressEvent(QMouseEvent *event) override { follow(event->position().x()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            follow(event->position().x());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const double step = m_max / 100.0;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            const double next =
                std::clamp(m_value + (event->key() == Qt::Key_Left ? -step : step), 0.0, m_max);
            if (m_onChange)
                m_onChange(next);
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    void follow(double x)
    {
        const double left = 12;
        const double span = std::max(1.0, double(width()) - 24);
        const double next = std::clamp((x - left) / span, 0.0, 1.0) * m_max;
        if (m_onChange)
            m_onChange(next);
    }

    QString m_caption;
    double m_max;
    std::function<void(double)> m_onChange;
    double m_value = 0;
    QList<QColor> m_stops;
    QColor m_overlay;
};

/// The colour dialog's preview bar: the colour, rounded and bordered, its hex in white.
class Preview final : public QWidget {
public:
    explicit Preview(QWidget *parent) : QWidget(parent) { setFixedHeight(52); }
    void setColor(QColor color)
    {
        m_color = std::move(color);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), m_color, velmail::currentTokens().line, 10);
        p.setPen(velmail::palette::kOnAccent);
        p.setFont(sized(font(), mail_type::kColourHexPx, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, velmail::ColorDialog::hex(m_color));
    }

private:
    QColor m_color;
};

} // namespace settings_pages_detail

namespace velmail {

// ---------------------------------------------------------------------------------------------
// Account

const QStringList &ContaPage::zones()
{
    static const QStringList all{
        QStringLiteral("Asia/Tokyo"),        QStringLiteral("Asia/Manila"),
        QStringLiteral("America/Sao_Paulo"), QStringLiteral("America/Manaus"),
        QStringLiteral("America/Recife"),    QStringLiteral("America/Rio_Branco"),
        QStringLiteral("America/New_York"),  QStringLiteral("Europe/Lisbon"),
        QStringLiteral("Europe/London"),     QStringLiteral("UTC")};
    return all;
}

QUrl ContaPage::googleLinkUrl()
{
    return QUrl(KConfig::coreBaseUrl() +
                QStringLiteral("/auth/google/start.php?flow=link_user&return_to=mail"));
}

QUrl ContaPage::googleManageUrl()
{
    return QUrl(KConfig::coreBaseUrl() +
                QStringLiteral("/modules/profile/index.php?tab=credentials"));
}

ContaPage::ContaPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : SettingsSubPage(QStringLiteral("velmail-conta"), settings_pages_detail::t("set_tab_conta"),
                      std::move(ctl), parent),
      m_picker(new KImagePicker(this))
{
    whenLoaded([this] { build(); });
}

ContaPage::~ContaPage() = default;

void ContaPage::build()
{
    using namespace settings_pages_detail;
    const Tokens tokens = currentTokens();
    const Settings settings = ctl()->settings().value_or(Settings());
    QWidget *page = m_page;
    QVBoxLayout *column = m_column;
    column->addWidget(settingsHint(t("set_profile_hint"), page));
    column->addWidget(gap(14, page));

    auto *google = softCard(page);
    google->setObjectName(QStringLiteral("velmail-conta-google"));
    auto *card = new QVBoxLayout(google);
    card->setContentsMargins(14, 12, 14, 14);
    card->setSpacing(6);
    card->addWidget(kitLabel(t("set_google_title"), 14.5, tokens.ink, google, QFont::DemiBold));
    card->addWidget(
        kitLabel(t("set_google_hint"), 12.5, tokens.muted, google, QFont::Normal, true));
    card->addWidget(settingsPill(t("set_google_managed"), google));
    // Side by side while they fit, one under the other in a narrow window.
    auto *buttonBox = new QWidget(google);
    auto *buttons = new KFlowLayout(buttonBox, 8, 8);
    QPointer<ContaPage> self(this);
    QPushButton *link = outlined(QStringLiteral("external"), t("set_google_action"),
                                 QStringLiteral("velmail-conta-google-link"), buttonBox);
    connect(link, &QPushButton::clicked, this, [self] {
        if (self)
            openWeb(self, googleLinkUrl());
    });
    QPushButton *manage = outlined(QStringLiteral("external"), t("set_google_manage"),
                                   QStringLiteral("velmail-conta-google-manage"), buttonBox);
    connect(manage, &QPushButton::clicked, this, [self] {
        if (self)
            openWeb(self, googleManageUrl());
    });
    buttons->addWidget(link);
    buttons->addWidget(manage);
    card->addSpacing(4);
    card->addWidget(buttonBox);
    column->addWidget(google);
    column->addWidget(gap(16, page));

    m_photoRow = new QWidget(page);
    m_photoRow->setObjectName(QStringLiteral("velmail-conta-photo"));
    new QHBoxLayout(m_photoRow);
    column->addWidget(m_photoRow);
    rebuildPhoto();

    const auto text = [&](const char *label, const char *key, SettingsTextOptions options,
                          const QString &value) {
        options.top = 18;
        QLineEdit *field = addSettingsText(
            column, t(label), QStringLiteral("velmail-conta-") + QString::fromLatin1(key), options);
        field->setText(value);
        return field;
    };
    m_name = text("pf_display_name", "name", {t("pf_name_ph")}, settings.displayName);
    SettingsTextOptions phone{t("ct_phone_ph")};
    phone.keyboard = Qt::ImhDialableCharactersOnly;
    m_phone = text("set_phone", "phone", phone, settings.phone);
    SettingsTextOptions initials{t("set_initials_ph")};
    initials.keyboard = Qt::ImhUppercaseOnly;
    initials.maxLength = 4;
    initials.formatter = new SettingsUpper;
    m_initials = text("set_initials", "initials", initials, settings.initials);
    m_job = text("set_jobtitle", "job", {t("set_jobtitle_ph")}, settings.jobTitle);
    m_company = text("set_company", "company", {t("ct_company_ph")}, settings.company);

    m_zone = zones().contains(settings.timezone) ? settings.timezone : zones().first();
    column->addWidget(settingsLabel(t("set_timezone"), 18, page));
    QList<SettingsOption> options;
    for (const QString &zone : zones())
        options.append({zone, QString(zone).replace(QLatin1Char('_'), QLatin1Char(' '))});
    auto *zonePicker = new SettingsPickerField(
        t("set_timezone"), options, m_zone,
        [self](const QString &zone) {
            if (self)
                self->m_zone = zone;
        },
        page);
    zonePicker->setObjectName(QStringLiteral("velmail-conta-zone"));
    column->addWidget(zonePicker);
    column->addWidget(gap(8, page));
    column->addWidget(settingsHint(t("set_lang_hint"), page));
    column->addStretch(1);
}

void ContaPage::rebuildPhoto()
{
    using namespace settings_pages_detail;
    auto *row = static_cast<QHBoxLayout *>(m_photoRow->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    const Settings settings = ctl()->settings().value_or(Settings());
    const QString name = settings.displayName.isEmpty() ? settings.email : settings.displayName;
    if (m_avatarBusy) {
        auto *slot = new QWidget(m_photoRow);
        slot->setFixedSize(64, 64);
        auto *centre = new QVBoxLayout(slot);
        centre->setContentsMargins(0, 0, 0, 0);
        auto *ring = new KLoading(24, currentTokens().accent, slot);
        ring->setObjectName(QStringLiteral("velmail-conta-photo-busy"));
        centre->addWidget(ring, 0, Qt::AlignCenter);
        row->addWidget(slot);
    } else {
        // Made anew after every change, so a new photo is asked for.
        auto *avatar =
            new KAvatar(name, settings.email, 64, settings.hasAvatar, {}, {}, m_photoRow);
        avatar->setObjectName(QStringLiteral("velmail-conta-avatar-") +
                              QString::number(m_revision) +
                              (settings.hasAvatar ? QStringLiteral("-1") : QStringLiteral("-0")));
        row->addWidget(avatar);
    }
    QPointer<ContaPage> self(this);
    QPushButton *change = outlined(QStringLiteral("edit"), t("set_change_photo"),
                                   QStringLiteral("velmail-conta-photo-change"), m_photoRow);
    change->setEnabled(!m_avatarBusy);
    connect(change, &QPushButton::clicked, this, [self] {
        if (self)
            kDetach(self->pickAvatar(), QStringLiteral("changing the mail photo"));
    });
    row->addWidget(change);
    if (settings.hasAvatar) {
        QPushButton *remove =
            outlined(QStringLiteral("trash"), t("remove"),
                     QStringLiteral("velmail-conta-photo-remove"), m_photoRow, palette::kDanger);
        remove->setEnabled(!m_avatarBusy);
        connect(remove, &QPushButton::clicked, this, [self] {
            if (self)
                kDetach(self->removeAvatar(), QStringLiteral("removing the mail photo"));
        });
        row->addWidget(remove);
    }
    row->addStretch(1);
}

void ContaPage::setAvatarBusy(bool busy)
{
    m_avatarBusy = busy;
    rebuildPhoto();
}

kjson::Object ContaPage::changes() const
{
    kjson::Object out;
    if (!m_name || !ctl() || !ctl()->settings())
        return out;
    const Settings &settings = *ctl()->settings();
    const auto differs = [&](const char *key, const QString &now, const QString &stored) {
        if (now != stored)
            out[key] = kjson::jstr(now);
    };
    differs("displayName", m_name->text().trimmed(), settings.displayName);
    differs("initials", m_initials->text().trimmed().toUpper(), settings.initials);
    differs("phone", m_phone->text().trimmed(), settings.phone);
    differs("jobTitle", m_job->text().trimmed(), settings.jobTitle);
    differs("company", m_company->text().trimmed(), settings.company);
    const QString stored = settings.timezone.isEmpty() ? zones().first() : settings.timezone;
    differs("timezone", m_zone, stored);
    return out;
}

QCoro::Task<void> ContaPage::save()
{
    if (saving() || !m_name)
        co_return;
    QCoro::Task<bool> submitting = submit(changes(), true);
    co_await std::move(submitting);
}

QCoro::Task<void> ContaPage::pickAvatar()
{
    QPointer<ContaPage> guard(this);
    if (m_avatarBusy)
        co_return;
    std::optional<QString> picked;
    bool unreadable = false;
    try {
        KImagePickOptions options;
        options.maxWidth = 512;
        options.quality = 85;
        options.maxHeight = 512;
        QCoro::Task<std::optional<QString>> picking =
            m_picker->pick(this, KImageSource::Library, options);
        picked = co_await std::move(picking);
    } catch (...) {
        unreadable = true;
    }
    if (!guard)
        co_return;
    if (unreadable) {
        toast(this, settings_pages_detail::t("pf_invalid_img"), true);
        Q_EMIT actionEnded();
        co_return;
    }
    if (!picked) {
        Q_EMIT actionEnded();
        co_return;
    }
    setAvatarBusy(true);
    const QString path = *picked;
    MailApi api;
    QCoro::Task<kjson::Object> uploading = api.uploadAvatar(path);
    const KOutcome<kjson::Object> uploaded = co_await kAttempt(std::move(uploading));
    std::exception_ptr failure = uploaded.failure();
    if (!failure) {
        QCoro::Task<KOutcome<void>> rereading = rereadAfterAvatar(guard);
        const KOutcome<void> reread = co_await std::move(rereading);
        failure = reread.failure();
    }
    QFile::remove(path);
    if (!guard)
        co_return;
    endAvatarChange(failure, "pf_photo_updated");
}

QCoro::Task<KOutcome<void>> ContaPage::rereadAfterAvatar(QPointer<ContaPage> page)
{
    QCoro::Task<std::optional<Me>> refreshing = AppState::instance().refreshMe();
    const KOutcome<std::optional<Me>> refreshed = co_await kAttempt(std::move(refreshing));
    std::exception_ptr failure = refreshed.failure();
    // The hub shows the new picture when it is still there.
    if (QPointer<SettingsCtl> owner(!failure && page ? page->ctl() : nullptr); owner) {
        QCoro::Task<void> reading = owner->refresh();
        const KOutcome<void> read = co_await kAttempt(std::move(reading));
        failure = read.failure();
    }
    co_return failure ? KOutcome<void>::failed(failure) : KOutcome<void>::done();
}

void ContaPage::endAvatarChange(const std::exception_ptr &failure, const char *doneKey)
{
    if (failure) {
        toast(this, errText(failure), true);
    } else {
        ++m_revision;
        toast(this, settings_pages_detail::t(doneKey));
    }
    setAvatarBusy(false);
    Q_EMIT actionEnded();
}

QCoro::Task<void> ContaPage::removeAvatar()
{
    QPointer<ContaPage> guard(this);
    if (m_avatarBusy)
        co_return;
    setAvatarBusy(true);
    MailApi api;
    QCoro::Task<kjson::Object> removing = api.removeAvatar();
    const KOutcome<kjson::Object> removed = co_await kAttempt(std::move(removing));
    std::exception_ptr failure = removed.failure();
    if (!failure) {
        QCoro::Task<KOutcome<void>> rereading = rereadAfterAvatar(guard);
        const KOutcome<void> reread = co_await std::move(rereading);
        failure = reread.failure();
    }
    if (!guard)
        co_return;
    endAvatarChange(failure, "pf_photo_removed");
}

// ---------------------------------------------------------------------------------------------
// AI

IaPage::IaPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : SettingsSubPage(QStringLiteral("velmail-ia"), settings_pages_detail::t("set_tab_ia"),
                      std::move(ctl), parent)
{
    whenLoaded([this] { build(); });
}

IaPage::~IaPage()
{
    // The typed key leaves no copy in the field.
    if (m_key)
        m_key->clear();
}

void IaPage::build()
{
    using namespace settings_pages_detail;
    const Tokens tokens = currentTokens();
    const Settings settings = ctl()->settings().value_or(Settings());
    m_auto = settings.autoTranslate;
    const QString stored = settings.aiProvider;
    m_provider = stored == u"local" || stored == u"cli" ? QStringLiteral("brisel")
                 : stored.isEmpty()                     ? QStringLiteral("off")
                                                        : stored;
    m_apiProvider =
        settings.aiApiProvider.isEmpty() ? QStringLiteral("anthropic") : settings.aiApiProvider;

    QWidget *page = m_page;
    QVBoxLayout *column = m_column;
    QPointer<IaPage> self(this);
    column->addWidget(settingsHint(t("set_ai_hint"), page));
    column->addWidget(gap(14, page));
    QString language = L::app().code();
    for (const auto &[code, name] : L::names())
        if (code == language)
            language = name;
    m_switch = new SettingsSwitchRow(
        m_auto, t("ai_auto_translate") + QStringLiteral(" · ") + language, t("ai_auto_hint"),
        [self](bool on) {
            if (self)
                self->setAutoTranslate(on);
        },
        page);
    m_switch->setObjectName(QStringLiteral("velmail-ia-auto"));
    column->addWidget(m_switch);
    column->addWidget(gap(16, page));
    column->addWidget(settingsLabel(t("set_ai_provider"), 0, page));

    const std::optional<Me> &me = AppState::instance().me();
    const QString assistant =
        me && !me->assistantName.isEmpty() ? me->assistantName : QStringLiteral("Ilo");
    const auto radio = [&](const QString &value, const QString &title, const char *sub,
                           QWidget *pill) {
        auto *row = new SettingsRadioRow(
            m_provider == value, title, t(sub),
            [self, value] {
                if (self)
                    self->setProvider(value);
            },
            pill, page);
        row->setObjectName(QStringLiteral("velmail-ia-") + value);
        m_rows.append({value, row});
        column->addWidget(row);
        column->addWidget(gap(10, page));
    };
    radio(QStringLiteral("brisel"), assistant + QStringLiteral(" · BRISEL"), "set_ai_velia_d",
          settingsPill(t("set_ai_included"), nullptr, palette::kStatusGreen));
    radio(QStringLiteral("apikey"), t("set_ai_own_t"), "set_ai_own_d", nullptr);
    radio(QStringLiteral("off"), t("set_ai_off_t"), "set_ai_off_d", nullptr);

    m_keyRows = new QWidget(page);
    m_keyRows->setObjectName(QStringLiteral("velmail-ia-key-rows"));
    auto *keys = new QVBoxLayout(m_keyRows);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(0);
    keys->addWidget(settingsLabel(t("set_ai_provider"), 8, m_keyRows));
    m_apiPicker = new SettingsPickerField(
        t("set_ai_provider"),
        {{QStringLiteral("anthropic"), QStringLiteral("Anthropic (Claude)")},
         {QStringLiteral("openai"), QStringLiteral("OpenAI (GPT)")}},
        m_apiProvider,
        [self](const QString &value) {
            if (self)
                self->setApiProvider(value);
        },
        m_keyRows);
    m_apiPicker->setObjectName(QStringLiteral("velmail-ia-api-provider"));
    keys->addWidget(m_apiPicker);
    auto *keyHead = new QWidget(m_keyRows);
    auto *headRow = new QHBoxLayout(keyHead);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    headRow->addWidget(settingsLabel(t("set_ai_key"), 18, keyHead));
    if (settings.aiHasKey) {
        QWidget *saved = settingsPill(t("set_ai_key_saved"), keyHead, palette::kStatusGreen);
        saved->setObjectName(QStringLiteral("velmail-ia-key-saved"));
        headRow->addWidget(saved, 0, Qt::AlignBottom);
        headRow->addSpacing(0);
    }
    headRow->addStretch(1);
    keys->addWidget(keyHead);
    m_key = new QLineEdit(m_keyRows);
    m_key->setObjectName(QStringLiteral("velmail-ia-key"));
    m_key->setAccessibleName(t("set_ai_key"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                               Qt::ImhNoAutoUppercase);
    m_key->setMinimumHeight(40);
    m_key->setPlaceholderText(settings.aiHasKey ? t("set_ai_key_keep")
                                                : QStringLiteral("sk-ant-..."));
    keys->addWidget(m_key);
    keys->addSpacing(8);
    keys->addWidget(kitLabel(t("ai_setup_hint"), 12, tokens.muted, m_keyRows, QFont::Normal, true));
    column->addWidget(m_keyRows);
    column->addStretch(1);
    follow();
}

void IaPage::follow()
{
    for (const auto &[value, row] : std::as_const(m_rows))
        row->setSelected(value == m_provider);
    if (m_keyRows)
        m_keyRows->setVisible(m_provider == u"apikey");
    if (m_key && !(ctl()->settings() && ctl()->settings()->aiHasKey))
        m_key->setPlaceholderText(m_apiProvider == u"openai" ? QStringLiteral("sk-...")
                                                             : QStringLiteral("sk-ant-..."));
}

void IaPage::setProvider(const QString &provider)
{
    m_provider = provider;
    follow();
}

void IaPage::setApiProvider(const QString &provider)
{
    m_apiProvider = provider;
    if (m_apiPicker)
        m_apiPicker->setValue(provider);
    follow();
}

void IaPage::setAutoTranslate(bool on)
{
    m_auto = on;
    if (m_switch)
        m_switch->setValue(on);
}

kjson::Object IaPage::changes() const
{
    kjson::Object ai;
    ai["provider"] = kjson::jstr(m_provider);
    ai["autoTranslate"] = m_auto;
    if (m_provider == u"apikey") {
        ai["apiProvider"] = kjson::jstr(m_apiProvider);
        const QString key = m_key ? m_key->text().trimmed() : QString();
        if (!key.isEmpty())
            ai["apiKey"] = kjson::jstr(key);
    }
    kjson::Object out;
    out["ai"] = std::move(ai);
    return out;
}

QCoro::Task<void> IaPage::save()
{
    if (saving() || !m_key)
        co_return;
    QCoro::Task<bool> submitting = submit(changes(), true);
    co_await std::move(submitting);
}

// ---------------------------------------------------------------------------------------------
// Password

PasswordPage::PasswordPage(QWidget *parent) : QWidget(parent)
{
    using namespace settings_pages_detail;
    setObjectName(QStringLiteral("velmail-password"));
    const Tokens tokens = currentTokens();
    KitPageFrame frame = kitPageFrame(this, QStringLiteral("velmail-password"), t("pf_change_pw"),
                                      640, QMargins(16, 16, 16, 24), 0);
    m_form = frame.page;
    m_column = frame.column;
    SettingsTextOptions hidden;
    hidden.obscure = true;
    hidden.top = 8;
    m_current = addSettingsText(m_column, t("pf_pw_cur"),
                                QStringLiteral("velmail-password-current"), hidden);
    hidden.top = 18;
    m_new =
        addSettingsText(m_column, t("pf_pw_new"), QStringLiteral("velmail-password-new"), hidden);
    m_confirm = addSettingsText(m_column, t("pf_pw_con"),
                                QStringLiteral("velmail-password-confirm"), hidden);
    m_column->addWidget(gap(16, m_form));
    auto *notice =
        new ToneBox(QStringLiteral("info"), t("pf_pw_hint"), 12.5, palette::kNotice, m_form);
    notice->setObjectName(QStringLiteral("velmail-password-notice"));
    m_column->addWidget(notice);
    m_column->addWidget(gap(10, m_form));
    QLabel *note = kitLabel(hostNote(), 12, tokens.muted, m_form, QFont::Normal, true);
    note->setObjectName(QStringLiteral("velmail-password-host"));
    m_column->addWidget(note);
    m_column->addWidget(gap(18, m_form));
    m_go = new QPushButton(t("pf_pw_go"), m_form);
    m_go->setObjectName(QStringLiteral("velmail-password-go"));
    m_go->setFixedHeight(48);
    m_go->setCursor(Qt::PointingHandCursor);
    connect(m_go, &QPushButton::clicked, this,
            [this] { kDetach(go(), QStringLiteral("changing the mail password")); });
    m_column->addWidget(m_go);
    m_column->addStretch(1);
    frame.finish();
}

PasswordPage::~PasswordPage()
{
    // The typed passwords leave no copy in the fields (gone already once the change went).
    for (QLineEdit *field : {m_current, m_new, m_confirm})
        if (field)
            field->clear();
}

QString PasswordPage::hostNote()
{
    const std::optional<Me> &me = AppState::instance().me();
    QString address;
    if (me)
        address = me->activeAccount.isEmpty() ? me->email : me->activeAccount;
    return settings_pages_detail::t("email") + QStringLiteral(": ") + address;
}

void PasswordPage::setSending(bool sending)
{
    m_sending = sending;
    m_current->setEnabled(!sending);
    m_new->setEnabled(!sending);
    m_confirm->setEnabled(!sending);
    m_go->setEnabled(!sending);
    m_go->setText(settings_pages_detail::t(sending ? "app_pw_sending" : "pf_pw_go"));
}

QCoro::Task<void> PasswordPage::go()
{
    using namespace settings_pages_detail;
    QPointer<PasswordPage> guard(this);
    if (m_sending || m_message) {
        Q_EMIT goEnded();
        co_return;
    }
    const QString current = m_current->text();
    const QString fresh = m_new->text();
    // Characters as the user sees them count, not UTF-16 units.
    if (fresh.toUcs4().size() < 8) {
        toast(this, t("app_pw_min8"), true);
        Q_EMIT goEnded();
        co_return;
    }
    if (fresh != m_confirm->text()) {
        toast(this, t("pf_pw_mismatch"), true);
        Q_EMIT goEnded();
        co_return;
    }
    setSending(true);
    MailApi api;
    QCoro::Task<kjson::Object> changing = api.changePassword(current, fresh);
    const KOutcome<kjson::Object> changed = co_await kAttempt(std::move(changing));
    if (!guard)
        co_return;
    setSending(false);
    if (!changed) {
        toast(this, errText(changed.failure()), true);
        Q_EMIT goEnded();
        co_return;
    }
    // A message of any kind reads as its text; none (or an empty one) is the kit's own.
    QString text = kjson::str(kjson::at(*changed, "message"));
    if (text.isEmpty())
        text = t("pf_pw_registered");
    m_message = text;
    m_current->clear();
    m_new->clear();
    m_confirm->clear();
    m_current = m_new = m_confirm = nullptr;
    m_go = nullptr;
    // The form gives way to the green box.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    auto *done = new ToneBox(
        QStringLiteral("check"), text, 13.5,
        KToneColors{palette::kStatusDoneInk, palette::kStatusGreen.bg, palette::kStatusGreen.line},
        m_form);
    done->setObjectName(QStringLiteral("velmail-password-done"));
    m_column->addWidget(done);
    m_column->addStretch(1);
    done->show();
    Q_EMIT goEnded();
}

void PasswordPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

// ---------------------------------------------------------------------------------------------
// Recovery

RecoveryPage::RecoveryPage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : SettingsSubPage(QStringLiteral("velmail-recovery"),
                      settings_pages_detail::t("set_tab_recuperacao"), std::move(ctl), parent)
{
    whenLoaded([this] { build(); });
}

RecoveryPage::~RecoveryPage()
{
    // The recovery details leave no copy in the fields.
    for (QLineEdit *field : std::as_const(m_emails))
        field->clear();
    if (m_phone)
        m_phone->clear();
    if (m_whatsapp)
        m_whatsapp->clear();
}

bool RecoveryPage::isAddress(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s.]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch();
}

void RecoveryPage::build()
{
    using namespace settings_pages_detail;
    const Tokens tokens = currentTokens();
    const Settings settings = ctl()->settings().value_or(Settings());
    QWidget *page = m_page;
    QVBoxLayout *column = m_column;
    QLabel *heading = kitLabel(t("set_rec_label"), 15, tokens.ink, page, QFont::DemiBold, true);
    column->addWidget(heading);
    column->addWidget(gap(6, page));
    column->addWidget(settingsHint(t("set_rec_hint"), page));
    column->addWidget(settingsLabel(t("set_rec_emails"), 18, page));
    auto *emails = new QWidget(page);
    emails->setObjectName(QStringLiteral("velmail-recovery-emails"));
    m_emailColumn = new QVBoxLayout(emails);
    m_emailColumn->setContentsMargins(0, 0, 0, 0);
    m_emailColumn->setSpacing(8);
    column->addWidget(emails);
    rebuildEmails(settings.recoveryEmails.isEmpty() ? QStringList{QString()}
                                                    : settings.recoveryEmails);
    column->addWidget(gap(8, page));
    QPushButton *add = outlined(QStringLiteral("plus"), t("set_rec_add_email"),
                                QStringLiteral("velmail-recovery-add"), page);
    connect(add, &QPushButton::clicked, this, [this] { addEmail(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    SettingsTextOptions phone{QStringLiteral("090-1234-5678")};
    phone.keyboard = Qt::ImhDialableCharactersOnly;
    phone.top = 18;
    m_phone =
        addSettingsText(column, t("set_phone"), QStringLiteral("velmail-recovery-phone"), phone);
    m_phone->setText(settings.recoveryPhone);
    phone.hint = QStringLiteral("+81 90-1234-5678");
    m_whatsapp = addSettingsText(column, QStringLiteral("WhatsApp"),
                                 QStringLiteral("velmail-recovery-whatsapp"), phone);
    m_whatsapp->setText(settings.recoveryWhatsapp);
    column->addWidget(gap(10, page));
    column->addWidget(settingsHint(t("set_rec_sms_hint"), page));
    column->addStretch(1);
}

QStringList RecoveryPage::emailTexts() const
{
    QStringList out;
    for (const QLineEdit *field : m_emails)
        out.append(field->text());
    return out;
}

void RecoveryPage::rebuildEmails(const QStringList &texts)
{
    using namespace settings_pages_detail;
    while (QLayoutItem *item = m_emailColumn->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // The old rows' texts go with them.
            for (QLineEdit *field : old->findChildren<QLineEdit *>())
                field->clear();
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_emails.clear();
    QWidget *holder = m_emailColumn->parentWidget();
    for (int i = 0; i < texts.size(); ++i) {
        auto *row = new QWidget(holder);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto *field = new QLineEdit(texts.at(i), row);
        field->setObjectName(QStringLiteral("velmail-recovery-email-") + QString::number(i));
        field->setAccessibleName(t("set_rec_emails"));
        field->setPlaceholderText(t("set_rec_email_ph"));
        field->setMinimumHeight(40);
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText |
                                   Qt::ImhNoAutoUppercase);
        line->addWidget(field, 1);
        if (texts.size() > 1) {
            QToolButton *remove =
                kitIconButton(QStringLiteral("x"), currentTokens().muted, t("remove"),
                              QStringLiteral("velmail-recovery-remove-") + QString::number(i), row);
            connect(remove, &QToolButton::clicked, this, [this, i] { removeEmail(i); });
            line->addWidget(remove);
        }
        m_emailColumn->addWidget(row);
        row->show();
        m_emails.append(field);
    }
}

void RecoveryPage::addEmail()
{
    if (m_emails.size() >= kMaxEmails) {
        toast(this, settings_pages_detail::t("set_rec_max3"));
        return;
    }
    QStringList texts = emailTexts();
    texts.append(QString());
    rebuildEmails(texts);
    m_emails.last()->setFocus();
}

void RecoveryPage::removeEmail(int index)
{
    QStringList texts = emailTexts();
    if (index < 0 || index >= texts.size())
        return;
    texts.removeAt(index);
    if (texts.isEmpty())
        texts.append(QString());
    rebuildEmails(texts);
}

QCoro::Task<void> RecoveryPage::save()
{
    if (saving() || !m_phone)
        co_return;
    kjson::Array emails;
    for (const QString &typed : emailTexts()) {
        const QString email = typed.trimmed().toLower();
        if (email.isEmpty())
            continue;
        if (!isAddress(email)) {
            toast(this, settings_pages_detail::t("err_prefix") + email, true);
            Q_EMIT actionEnded();
            co_return;
        }
        emails.push_back(kjson::jstr(email));
    }
    kjson::Object recovery;
    recovery["emails"] = std::move(emails);
    recovery["phone"] = kjson::jstr(m_phone->text().trimmed());
    recovery["whatsapp"] = kjson::jstr(m_whatsapp->text().trimmed());
    kjson::Object changes;
    changes["recovery"] = std::move(recovery);
    QCoro::Task<bool> submitting = submit(std::move(changes), false);
    co_await std::move(submitting);
}

// ---------------------------------------------------------------------------------------------
// Colour dialog

ColorDialog::ColorDialog(QColor initial, QWidget *parent)
    : QWidget(parent), m_color(std::move(initial))
{
    using namespace settings_pages_detail;
    setObjectName(QStringLiteral("velmail-color-dialog"));
    const Tokens tokens = currentTokens();
    const QColor hsv = m_color.toHsv();
    m_h = std::max(0.0, double(hsv.hsvHueF())) * 360.0;
    m_s = hsv.hsvSaturationF();
    m_v = hsv.valueF();
    m_alpha = hsv.alphaF();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(10);
    column->addWidget(kitLabel(t("app_accent_custom"), 17, tokens.ink, this, QFont::DemiBold));
    auto *preview = new Preview(this);
    preview->setObjectName(QStringLiteral("velmail-color-preview"));
    m_preview = preview;
    column->addWidget(preview);
    QPointer<ColorDialog> self(this);
    const auto addSlider = [&](const QString &name, double top, void (ColorDialog::*set)(double)) {
        m_sliders.append(new GradientSlider(
            name, top,
            [self, set](double v) {
                if (self)
                    (self.data()->*set)(v);
            },
            this));
    };
    addSlider(QStringLiteral("H"), 360, &ColorDialog::setHue);
    addSlider(QStringLiteral("S"), 1, &ColorDialog::setSaturation);
    addSlider(QStringLiteral("V"), 1, &ColorDialog::setValue);
    for (QWidget *slider : std::as_const(m_sliders))
        column->addWidget(slider);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(t("cancel"), this);
    cancel->setObjectName(QStringLiteral("velmail-color-cancel"));
    cancel->setProperty("kind", "text");
    auto *ok = new QPushButton(t("confirm"), this);
    ok->setObjectName(QStringLiteral("velmail-color-confirm"));
    ok->setProperty("kind", "text");
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    connect(cancel, &QPushButton::clicked, this, [this] { KOverlayHost::close(this, QVariant()); });
    connect(ok, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant::fromValue(m_color)); });
    follow();
}

QString ColorDialog::hex(const QColor &color)
{
    const int packed = (qRound(color.redF() * 255) << 16) | (qRound(color.greenF() * 255) << 8) |
                       qRound(color.blueF() * 255);
    return QStringLiteral("#") + QStringLiteral("%1").arg(packed, 6, 16, QLatin1Char('0'));
}

void ColorDialog::setHue(double hue)
{
    m_h = std::clamp(hue, 0.0, 360.0);
    m_color = QColor::fromHsvF(float(std::fmod(m_h, 360.0) / 360.0), float(m_s), float(m_v),
                               float(m_alpha));
    follow();
}

void ColorDialog::setSaturation(double saturation)
{
    m_s = std::clamp(saturation, 0.0, 1.0);
    m_color = QColor::fromHsvF(float(std::fmod(m_h, 360.0) / 360.0), float(m_s), float(m_v),
                               float(m_alpha));
    follow();
}

void ColorDialog::setValue(double value)
{
    m_v = std::clamp(value, 0.0, 1.0);
    m_color = QColor::fromHsvF(float(std::fmod(m_h, 360.0) / 360.0), float(m_s), float(m_v),
                               float(m_alpha));
    follow();
}

void ColorDialog::follow()
{
    using settings_pages_detail::GradientSlider;
    static_cast<settings_pages_detail::Preview *>(m_preview)->setColor(m_color);
    const float hue = float(std::fmod(m_h, 360.0) / 360.0);
    QList<QColor> hues;
    for (int stop = 0; stop <= 6; ++stop)
        hues.append(QColor::fromHsvF(float(stop % 6) / 6.0f, 1, 1));
    QColor overlay = m_color;
    overlay.setAlphaF(0.18f);
    static_cast<GradientSlider *>(m_sliders.at(0))->setLook(m_h, hues, overlay);
    static_cast<GradientSlider *>(m_sliders.at(1))
        ->setLook(m_s, {QColor::fromHsvF(hue, 0, float(m_v)), QColor::fromHsvF(hue, 1, float(m_v))},
                  overlay);
    static_cast<GradientSlider *>(m_sliders.at(2))
        ->setLook(m_v, {QColor(Qt::black), QColor::fromHsvF(hue, float(m_s), 1)}, overlay);
}

QCoro::Task<std::optional<QColor>> ColorDialog::ask(QWidget *context, QColor initial)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    KOverlayOptions options;
    options.objectName = QStringLiteral("velmail-color-surface");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> shown =
        host->showDialog(new ColorDialog(std::move(initial)), options);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!result || !result->isValid() || !result->canConvert<QColor>())
        co_return std::nullopt;
    co_return result->value<QColor>();
}

// ---------------------------------------------------------------------------------------------
// Appearance

const QList<QColor> &AppearancePage::presets()
{
    static const QList<QColor> all(std::begin(palette::kAccentPresets),
                                   std::end(palette::kAccentPresets));
    return all;
}

AppearancePage::AppearancePage(QPointer<SettingsCtl> ctl, QWidget *parent)
    : SettingsSubPage(QStringLiteral("velmail-appearance"),
                      settings_pages_detail::t("set_tab_aparencia"), std::move(ctl), parent)
{
    whenLoaded([this] { build(); });
}

void AppearancePage::build()
{
    using namespace settings_pages_detail;
    const Tokens tokens = currentTokens();
    const Settings settings = ctl()->settings().value_or(Settings());
    AppState &state = AppState::instance();
    m_theme = state.theme().value_or(QStringLiteral("system"));
    m_accent = state.accent();
    m_density =
        settings.density == u"compact" ? QStringLiteral("compact") : QStringLiteral("comfortable");
    m_single = settings.singleInbox;

    QWidget *page = m_page;
    QVBoxLayout *column = m_column;
    QPointer<AppearancePage> self(this);
    column->addWidget(settingsLabel(t("set_theme"), 6, page));
    auto *themeBox = new QWidget(page);
    auto *themes = new KFlowLayout(themeBox, 8, 8);
    for (const auto &[value, key] :
         {std::pair<const char *, const char *>{"light", "set_theme_light"},
          {"dark", "set_theme_dark"},
          {"system", "app_theme_system"}}) {
        const QString name = QString::fromLatin1(value);
        auto *chip = mailChip(
            t(key), {},
            [self, name] {
                if (self)
                    kDetach(self->setTheme(name), QStringLiteral("choosing the mail theme"));
            },
            m_theme == name, false, page);
        chip->setObjectName(QStringLiteral("velmail-appearance-theme-") + name);
        m_themeChips.append({name, chip});
        themes->addWidget(chip);
    }
    column->addWidget(themeBox);

    column->addWidget(settingsLabel(t("set_accent"), 18, page));
    column->addWidget(settingsHint(t("set_accent_hint"), page));
    column->addWidget(gap(8, page));
    // Nine swatches do not fit a narrow window in one row: they wrap.
    auto *swatchBox = new QWidget(page);
    auto *swatches = new KFlowLayout(swatchBox, 2, 2);
    for (qsizetype i = 0; i < presets().size(); ++i) {
        const QColor colour = presets().at(i);
        auto *swatch = new Swatch(
            colour, false, false,
            [self, colour] {
                if (self)
                    kDetach(self->setAccent(colour), QStringLiteral("choosing the mail accent"));
            },
            Brand::print(colour), page);
        swatch->setObjectName(QStringLiteral("velmail-appearance-swatch-") + QString::number(i));
        m_swatches.append(swatch);
        swatches->addWidget(swatch);
    }
    auto *customSwatch = new Swatch(
        tokens.accent, false, true,
        [self] {
            if (self)
                kDetach(self->custom(), QStringLiteral("choosing a custom accent"));
        },
        t("app_accent_custom"), page);
    customSwatch->setObjectName(QStringLiteral("velmail-appearance-swatch-custom"));
    m_customSwatch = customSwatch;
    swatches->addWidget(customSwatch);
    column->addWidget(swatchBox);
    column->addWidget(gap(8, page));
    auto *accentBox = new QWidget(page);
    m_accentChips = new KFlowLayout(accentBox, 8, 8);
    column->addWidget(accentBox);

    column->addWidget(settingsLabel(t("set_dens_list"), 18, page));
    auto *density = new SettingsPickerField(
        t("set_dens_list"),
        {{QStringLiteral("comfortable"), t("set_dens_comfortable")},
         {QStringLiteral("compact"), t("set_dens_compact")}},
        m_density,
        [self](const QString &value) {
            if (self)
                self->setDensity(value);
        },
        page);
    density->setObjectName(QStringLiteral("velmail-appearance-density"));
    column->addWidget(density);

    column->addWidget(settingsLabel(t("set_inbox_layout"), 18, page));
    m_switch = new SettingsSwitchRow(
        m_single, t("set_single_inbox"), t("set_single_inbox_hint"),
        [self](bool on) {
            if (self)
                self->setSingleInbox(on);
        },
        page);
    m_switch->setObjectName(QStringLiteral("velmail-appearance-single"));
    column->addWidget(m_switch);

    column->addWidget(settingsLabel(t("set_skins"), 18, page));
    auto *skins = new QHBoxLayout;
    skins->setSpacing(8);
    skins->addWidget(settingsPill(t("soon"), page, palette::kStatusAmber), 0, Qt::AlignTop);
    skins->addWidget(kitLabel(QStringList{t("skin_default"), t("skin_compact"), t("skin_contrast"),
                                          t("skin_graphite")}
                                  .join(QStringLiteral(" · ")),
                              12.5, tokens.muted, page, QFont::Normal, true),
                     1);
    column->addLayout(skins);
    column->addStretch(1);
    follow();
}

void AppearancePage::follow()
{
    using settings_pages_detail::Swatch;
    using settings_pages_detail::t;
    for (const auto &[value, chip] : std::as_const(m_themeChips))
        setMailChipSelected(chip, value == m_theme);
    const int chosen = selectedPreset();
    for (qsizetype i = 0; i < m_swatches.size(); ++i)
        static_cast<Swatch *>(m_swatches.at(i))->setSelected(i == chosen);
    const QColor shown = m_accent.value_or(AppState::instance().brand().accent);
    static_cast<Swatch *>(m_customSwatch)->setColor(shown);
    // The chips carry the colour in their label: made again.
    while (QLayoutItem *item = m_accentChips->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    QPointer<AppearancePage> self(this);
    m_brandChip = mailChip(
        t("app_accent_brand"), {},
        [self] {
            if (self)
                kDetach(self->setAccent(std::nullopt), QStringLiteral("choosing the brand accent"));
        },
        !m_accent, false, m_page);
    m_brandChip->setObjectName(QStringLiteral("velmail-appearance-brand"));
    m_customChip = mailChip(
        t("app_accent_custom") + QStringLiteral(" · ") + Brand::print(shown),
        QStringLiteral("edit"),
        [self] {
            if (self)
                kDetach(self->custom(), QStringLiteral("choosing a custom accent"));
        },
        false, false, m_page);
    m_customChip->setObjectName(QStringLiteral("velmail-appearance-custom"));
    m_accentChips->addWidget(m_brandChip);
    m_accentChips->addWidget(m_customChip);
    m_brandChip->show();
    m_customChip->show();
}

int AppearancePage::selectedPreset() const
{
    if (!m_accent)
        return -1;
    for (qsizetype i = 0; i < presets().size(); ++i)
        if (presets().at(i).rgba() == m_accent->rgba())
            return int(i);
    return -1;
}

QCoro::Task<void> AppearancePage::setTheme(QString theme)
{
    m_theme = theme;
    follow();
    QCoro::Task<void> storing = AppState::instance().setTheme(
        theme == u"system" ? std::nullopt : std::optional<QString>(theme));
    co_await std::move(storing);
}

QCoro::Task<void> AppearancePage::setAccent(std::optional<QColor> accent)
{
    QPointer<AppearancePage> guard(this);
    m_accent = accent;
    follow();
    QCoro::Task<void> storing = AppState::instance().setAccent(accent);
    co_await std::move(storing);
    // The brand read again may bring another colour for the custom swatch.
    if (guard && m_accentChips)
        follow();
}

QCoro::Task<void> AppearancePage::custom()
{
    QPointer<AppearancePage> guard(this);
    const QColor start = m_accent.value_or(currentTokens().accent);
    QCoro::Task<std::optional<QColor>> asking = ColorDialog::ask(this, start);
    const std::optional<QColor> picked = co_await std::move(asking);
    if (!guard || !picked)
        co_return;
    QCoro::Task<void> applying = setAccent(*picked);
    co_await std::move(applying);
}

void AppearancePage::setDensity(const QString &density)
{
    m_density = density;
}

void AppearancePage::setSingleInbox(bool single)
{
    m_single = single;
    if (m_switch)
        m_switch->setValue(single);
}

kjson::Object AppearancePage::changes() const
{
    kjson::Object appearance;
    appearance["density"] = kjson::jstr(m_density);
    if (m_theme != u"system")
        appearance["theme"] = kjson::jstr(m_theme);
    appearance["accent"] = kjson::jstr(m_accent ? Brand::print(*m_accent) : QString());
    kjson::Object out;
    out["appearance"] = std::move(appearance);
    out["singleInbox"] = m_single;
    return out;
}

QCoro::Task<void> AppearancePage::save()
{
    if (saving() || !m_switch)
        co_return;
    QCoro::Task<bool> submitting = submit(changes(), true);
    co_await std::move(submitting);
}

} // namespace velmail
