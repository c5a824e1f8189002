#pragma once

#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"
#include "ui/theme/tone_map.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class VelmarSettingsTabs;
struct KScreenFrame;

namespace velmail {

/// The settings of one open settings screen: the mailbox's record once loaded, read again
/// after a page changed it, and saved through it (only the changed keys). Owned by its
/// `SettingsScreen`, handed to every page opened from it; UI thread. `changed` tells of every
/// new record.
class SettingsCtl final : public QObject {
    Q_OBJECT
public:
    explicit SettingsCtl(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] const std::optional<Settings> &settings() const { return m_settings; }
    void setSettings(Settings settings);
    /// GET `settings` again; a failure changes nothing and says nothing.
    QCoro::Task<void> refresh();
    /// The end of a save: its failure, or null.
    struct Saved {
        std::exception_ptr failure;
    };
    /// POST `settings` with `changes` (nothing when empty), then with `reloadMe` the profile;
    /// the session's lists reload. Never throws.
    QCoro::Task<Saved> save(kjson::Object changes, bool reloadMe = false);

Q_SIGNALS:
    void changed();

private:
    std::optional<Settings> m_settings;
};

/// Saves `changes` through `ctl`: "Settings saved ✓" on success, the failure's text in red
/// otherwise, nothing when `context` closed meanwhile. True when saved.
QCoro::Task<bool> submitSettings(QPointer<QWidget> context, SettingsCtl *ctl, kjson::Object changes,
                                 bool reloadMe = false);

/// A settings row that opens something: a 20-px line icon, the title, up to two lines of
/// subtitle and a chevron; the icon and title in red for a dangerous row. UI thread.
class SettingsNavRow final : public QWidget {
    Q_OBJECT
public:
    SettingsNavRow(const QString &icon, const QString &title, const QString &sub,
                   std::function<void()> onTap, bool danger = false, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const QString &sub() const { return m_sub; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_icon;
    QString m_title;
    QString m_sub;
    std::function<void()> m_onTap;
    bool m_danger;
    bool m_hover = false;
};

/// A small rounded label in `tone` (text, ground and border), else the accent's ink on its weak
/// tint.
[[nodiscard]] QWidget *settingsPill(const QString &text, QWidget *parent = nullptr,
                                    std::optional<KToneColors> tone = std::nullopt);
/// Muted help text: the plain text of `html`.
[[nodiscard]] QLabel *settingsHint(const QString &html, QWidget *parent = nullptr);
/// A caption above a control: 12.5 px, semibold, muted, `top` px above it and 6 below.
[[nodiscard]] QWidget *settingsLabel(const QString &text, int top = 0, QWidget *parent = nullptr);

/// Upper-cases what is typed; the caret stays where the user left it.
class SettingsUpper final : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override { input = input.toUpper(); }
};

/// How `addSettingsText` makes its field.
struct SettingsTextOptions {
    QString hint;
    /// The keyboard and capitalisation the field asks for.
    Qt::InputMethodHints keyboard = Qt::ImhNone;
    /// The most characters the field takes (0: no limit); no counter shows.
    int maxLength = 0;
    /// Applied while typing (owned by the field).
    QValidator *formatter = nullptr;
    /// Hidden behind "•", without suggestions or automatic corrections.
    bool obscure = false;
    int top = 0;
};
/// A caption (`label`, `options.top` above) over a one-line field named `key`, both added to
/// `column`; the field.
QLineEdit *addSettingsText(QVBoxLayout *column, const QString &label, const QString &key,
                           const SettingsTextOptions &options = {});

/// One choice of a picker: its value and the label shown for it.
using SettingsOption = std::pair<QString, QString>;
/// A bottom sheet titled `title` listing `options` in order, the one whose value is `current`
/// checked; the value tapped, or none when dismissed. UI thread.
QCoro::Task<std::optional<QString>> settingsPickOne(QWidget *context, QString title,
                                                    QList<SettingsOption> options, QString current);

/// A field box (48 px, rounded) showing the label of the option whose value is `value` (nothing
/// when none matches); a tap opens `settingsPickOne` titled with the caption, and a value picked
/// there becomes the field's and goes to `onChanged`. UI thread.
class SettingsPickerField final : public QWidget {
    Q_OBJECT
public:
    SettingsPickerField(QString title, QList<SettingsOption> options, QString value,
                        std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    [[nodiscard]] const QString &value() const { return m_value; }
    /// The label shown (empty when the value matches no option).
    [[nodiscard]] QString shown() const;
    void setValue(const QString &value);
    [[nodiscard]] QSize sizeHint() const override { return {280, 48}; }
    QCoro::Task<void> pick();

Q_SIGNALS:
    void pickEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_title;
    QList<SettingsOption> m_options;
    QString m_value;
    std::function<void(const QString &)> m_onChanged;
};

/// A choice card: the radio circle, the title with an optional pill beside it and the sub text
/// below; selected on the accent's tint with an accent ring, otherwise on the card colour. A tap
/// anywhere calls `onTap`. UI thread.
class SettingsRadioRow final : public QWidget {
    Q_OBJECT
public:
    SettingsRadioRow(bool selected, const QString &title, const QString &sub,
                     std::function<void()> onTap, QWidget *pill = nullptr,
                     QWidget *parent = nullptr);
    [[nodiscard]] bool selected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_selected;
    std::function<void()> m_onTap;
};

/// A settings page that saves: the page bar with `title`, its rows in a scrolling column (at most
/// 760 px wide) and, below, a bar with one full-width "Save" button (48 px) that calls `save()`;
/// while `setSaving(true)` the button is disabled and shows a small white ring. Made with the
/// settings screen's controller, or, without one, with its own that reads GET `settings` first
/// (the rows are made once a record is there). Pushed on a navigator, which owns it; UI thread.
class SettingsSubPage : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] SettingsCtl *ctl() const { return m_ctl; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] bool saving() const { return m_saving; }
    virtual QCoro::Task<void> save() = 0;

Q_SIGNALS:
    /// The rows are made.
    void built();
    /// A save (or a photo change) ended.
    void actionEnded();

protected:
    SettingsSubPage(const QString &name, const QString &title, QPointer<SettingsCtl> ctl,
                    QWidget *parent);
    /// Calls `build` once the controller holds a record (at once when it does).
    void whenLoaded(std::function<void()> build);
    void setSaving(bool saving);
    /// Submits `changes` with the Save button busy meanwhile.
    QCoro::Task<bool> submit(kjson::Object changes, bool reloadMe);
    void paintEvent(QPaintEvent *event) override;

    QWidget *m_page = nullptr;
    QVBoxLayout *m_column = nullptr;

private:
    QPointer<SettingsCtl> m_ctl;
    QPushButton *m_save = nullptr;
    bool m_saving = false;
};

/// The language tab of the kit without a host: the kit's languages ("Same as device" first)
/// with the chosen one marked and the hints below. A pick stores the kit's language ("system"
/// removes it) and, when the account may follow, saves the account language ("pt" → "pt-BR",
/// "ja", "fil", anything else "en") when it differs from the account's; a failed save says so
/// in red and the new language stays. UI thread.
class SettingsLanguageTab final : public QWidget {
    Q_OBJECT
public:
    /// The codes in the list's order.
    static const QStringList &codes();
    /// The account language a kit code asks for.
    [[nodiscard]] static QString accountLanguage(const QString &code);

    explicit SettingsLanguageTab(SettingsCtl *ctl, QWidget *parent = nullptr);
    [[nodiscard]] const QString &value() const { return m_value; }
    QCoro::Task<void> pick(QString code);

private:
    void rebuild();

    QPointer<SettingsCtl> m_ctl;
    QString m_value;
    QWidget *m_list = nullptr;
};

/// The mail kit's settings: "Settings" over the hub, a `VelmarSettingsTabs` frame whose tabs
/// are General and Mail accounts while the kit runs inside a host, and also Language,
/// Notifications, Account & privacy and About without one (side list from 720 px wide,
/// 232 px scaled by the text size, pages up to 760 px). Reads GET `settings` once (a spinner
/// first, the failed-load pane with "Try again" after a failure) into its `SettingsCtl`.
/// Pushed on the navigator of the mail page, which owns it; UI thread.
class SettingsScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit SettingsScreen(QString initialTab = QStringLiteral("general"),
                            QWidget *parent = nullptr);
    ~SettingsScreen() override;

    [[nodiscard]] SettingsCtl &ctl() const { return *m_ctl; }
    [[nodiscard]] VelmarSettingsTabs *tabs() const { return m_tabs; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void buildHub();
    QWidget *generalTab(QWidget *parent);
    QWidget *accountsTab(QWidget *parent);
    /// The General rows and the Mail accounts rows as they are for the signed-in user now.
    [[nodiscard]] QList<QWidget *> generalRows();
    [[nodiscard]] QList<QWidget *> accountRows();
    QWidget *languageTab(QWidget *parent);
    QWidget *aboutTab(QWidget *parent);
    QCoro::Task<void> openSignature();

    QString m_initialTab;
    SettingsCtl *m_ctl;
    KScreenFrame *m_frame = nullptr;
    QWidget *m_body = nullptr;
    VelmarSettingsTabs *m_tabs = nullptr;
};

} // namespace velmail
