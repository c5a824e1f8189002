#pragma once

#include "core/attempt.h"
#include "core/json.h"
#include "kits/mail/settings_screen.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class KImagePicker;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class KChipButton;

namespace velmail {

class KAvatar;
class SettingsSwitchRow;

/// "Account": the signed-in mailbox's display details (name, phone, initials, job title,
/// company), its time zone out of ten, the photo (change and remove) and the two Google pages
/// of the core host in the browser. Save posts only what differs from the record, in a fixed
/// order, and reads `me` again. A new photo is read from the library, kept as a JPEG of at
/// most 512 × 512 and posted as "avatar.jpg"; a file that is no picture says "invalid image"
/// and sends nothing. The fields keep what the page read when it opened; the photo row
/// follows the record. Pushed on a navigator, which owns it; UI thread; a page closed while a
/// request runs shows nothing of it.
class ContaPage final : public SettingsSubPage {
    Q_OBJECT
public:
    /// The zones offered, in order.
    static const QStringList &zones();

    explicit ContaPage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);
    ~ContaPage() override;

    /// The changes Save would post now.
    [[nodiscard]] kjson::Object changes() const;
    [[nodiscard]] const QString &zone() const { return m_zone; }
    [[nodiscard]] bool avatarBusy() const { return m_avatarBusy; }
    [[nodiscard]] int revision() const { return m_revision; }
    QCoro::Task<void> save() override;
    QCoro::Task<void> pickAvatar();
    QCoro::Task<void> removeAvatar();
    /// "Link Google account" and "Manage / unlink" on the core host.
    [[nodiscard]] static QUrl googleLinkUrl();
    [[nodiscard]] static QUrl googleManageUrl();

private:
    void build();
    void rebuildPhoto();
    void setAvatarBusy(bool busy);
    /// After a change of the picture: the signed-in user again, then the hub while `page`
    /// lives; the first failure, if any. Static: the page may have closed during the change.
    static QCoro::Task<KOutcome<void>> rereadAfterAvatar(QPointer<ContaPage> page);
    /// Says the failure, or `doneKey`'s text and shows the new picture; the action ends.
    void endAvatarChange(const std::exception_ptr &failure, const char *doneKey);

    KImagePicker *m_picker;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_initials = nullptr;
    QLineEdit *m_job = nullptr;
    QLineEdit *m_company = nullptr;
    QWidget *m_photoRow = nullptr;
    QString m_zone;
    int m_revision = 0;
    bool m_avatarBusy = false;
};

/// "AI": automatic translation, and where the AI features come from: the built-in assistant
/// (named after the signed-in user's assistant, "Ilo" without one), the user's own key of
/// Anthropic or OpenAI, or none. The key is never read back: a saved one shows "key saved" and
/// a blank field keeps it. Save posts `{"ai":{…}}` and reads `me` again; the key field keeps
/// its text until the page closes, when it is emptied. Pushed on a navigator, which owns it;
/// UI thread.
class IaPage final : public SettingsSubPage {
    Q_OBJECT
public:
    explicit IaPage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);
    ~IaPage() override;

    [[nodiscard]] const QString &provider() const { return m_provider; }
    void setProvider(const QString &provider);
    void setApiProvider(const QString &provider);
    void setAutoTranslate(bool on);
    /// The changes Save would post now.
    [[nodiscard]] kjson::Object changes() const;
    QCoro::Task<void> save() override;

private:
    void build();
    void follow();

    QString m_provider;
    QString m_apiProvider;
    bool m_auto = false;
    QList<std::pair<QString, SettingsRadioRow *>> m_rows;
    SettingsSwitchRow *m_switch = nullptr;
    SettingsPickerField *m_apiPicker = nullptr;
    QWidget *m_keyRows = nullptr;
    QLineEdit *m_key = nullptr;
};

/// "Change password": the current password, the new one (at least 8 characters, counted as
/// characters the user sees) and its confirmation, all hidden; "Confirm change" posts
/// `password/change` and then shows the service's message (or "Request registered.") in a
/// green box in place of the form. Checks that fail say so in red and send nothing; a refusal
/// says why and keeps the form. The fields are emptied when the page closes and the passwords
/// are never logged. Pushed on a navigator, which owns it; UI thread.
class PasswordPage final : public QWidget {
    Q_OBJECT
public:
    explicit PasswordPage(QWidget *parent = nullptr);
    ~PasswordPage() override;

    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }
    /// "Email: " and the active mailbox (else the signed-in one) of the kit's user.
    [[nodiscard]] static QString hostNote();
    QCoro::Task<void> go();

Q_SIGNALS:
    void goEnded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setSending(bool sending);

    QWidget *m_form = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
    QPushButton *m_go = nullptr;
    bool m_sending = false;
    std::optional<QString> m_message;
};

/// "Recovery": up to three addresses, a phone and a WhatsApp number that a forgotten password's
/// link or code may go to. Save checks each address (trimmed, lower case, empty ones dropped)
/// and posts `{"recovery":{"emails","phone","whatsapp"}}`; the first address that is no address
/// says "Error: " and it, and nothing is sent. The fields are emptied when the page closes.
/// Pushed on a navigator, which owns it; UI thread.
class RecoveryPage final : public SettingsSubPage {
    Q_OBJECT
public:
    static constexpr int kMaxEmails = 3;

    explicit RecoveryPage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);
    ~RecoveryPage() override;

    /// Whether `email` has one "@", a first domain label without a dot, a dot and more.
    [[nodiscard]] static bool isAddress(const QString &email);
    [[nodiscard]] QList<QLineEdit *> emailFields() const { return m_emails; }
    /// Another address row, or "maximum of 3 emails" with three.
    void addEmail();
    void removeEmail(int index);
    QCoro::Task<void> save() override;

private:
    void build();
    void rebuildEmails(const QStringList &texts);
    [[nodiscard]] QStringList emailTexts() const;

    QVBoxLayout *m_emailColumn = nullptr;
    QList<QLineEdit *> m_emails;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_whatsapp = nullptr;
};

/// The custom accent: a preview with the colour's "#rrggbb" over three painted sliders of hue,
/// saturation and value; "Confirm" closes with the colour (the one it opened with when no
/// slider moved), "Cancel" with none. Shown in an in-window dialog; UI thread.
class ColorDialog final : public QWidget {
    Q_OBJECT
public:
    explicit ColorDialog(QColor initial, QWidget *parent = nullptr);
    [[nodiscard]] const QColor &color() const { return m_color; }
    /// Hue 0 to 360, saturation and value 0 to 1, as the sliders hold them.
    [[nodiscard]] double hue() const { return m_h; }
    [[nodiscard]] double saturation() const { return m_s; }
    [[nodiscard]] double value() const { return m_v; }
    void setHue(double hue);
    void setSaturation(double saturation);
    void setValue(double value);
    /// "#" and the red, green and blue channels in six lower-case hex digits.
    [[nodiscard]] static QString hex(const QColor &color);
    /// Opens the dialog over `context`; the confirmed colour, or none.
    static QCoro::Task<std::optional<QColor>> ask(QWidget *context, QColor initial);

private:
    void follow();

    QColor m_color;
    double m_h = 0;
    double m_s = 0;
    double m_v = 0;
    double m_alpha = 1;
    QWidget *m_preview = nullptr;
    QList<QWidget *> m_sliders;
};

/// "Appearance" of the kit without a host: the theme (applied and kept on this device at
/// once), the accent (eight presets, the brand's own or a custom one, also at once), the list
/// density and the single inbox; Save posts `{"appearance":{…},"singleInbox":…}` with a copy
/// of the theme and accent and reads `me` again. Pushed on a navigator, which owns it; UI
/// thread.
class AppearancePage final : public SettingsSubPage {
    Q_OBJECT
public:
    /// The eight preset accents, in order.
    static const QList<QColor> &presets();

    explicit AppearancePage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] const QString &theme() const { return m_theme; }
    [[nodiscard]] const std::optional<QColor> &accent() const { return m_accent; }
    QCoro::Task<void> setTheme(QString theme);
    QCoro::Task<void> setAccent(std::optional<QColor> accent);
    QCoro::Task<void> custom();
    void setDensity(const QString &density);
    void setSingleInbox(bool single);
    /// The index of the selected preset, or -1.
    [[nodiscard]] int selectedPreset() const;
    [[nodiscard]] kjson::Object changes() const;
    QCoro::Task<void> save() override;

private:
    void build();
    void follow();

    QString m_theme;
    std::optional<QColor> m_accent;
    QString m_density;
    bool m_single = false;
    QList<std::pair<QString, KChipButton *>> m_themeChips;
    QList<QWidget *> m_swatches;
    QWidget *m_customSwatch = nullptr;
    KChipButton *m_brandChip = nullptr;
    KChipButton *m_customChip = nullptr;
    QLayout *m_accentChips = nullptr;
    SettingsSwitchRow *m_switch = nullptr;
};

} // namespace velmail
