#pragma once

#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QLabel;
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

/// A small rounded label (the accent's weak tint and ink unless given other colours).
[[nodiscard]] QWidget *settingsPill(const QString &text, QWidget *parent = nullptr);
/// Muted help text: the plain text of `html`.
[[nodiscard]] QLabel *settingsHint(const QString &html, QWidget *parent = nullptr);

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
