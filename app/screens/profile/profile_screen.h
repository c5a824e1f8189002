#pragma once

#include "core/json.h"
#include "foundation/store_update.h"
#include "screens/profile/model/profile_page.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class VelmarSettingsTabs;
class QVBoxLayout;

/// The signed-in user's own page in five tabs of a settings frame ("profile-settings-tabs"):
/// profile (the card, work habits, attendance profile and report, the server's blocks),
/// language and text size, notifications, account (web account, privacy, sign-out, deletion
/// request) and about (versions, update check, problem report, what's new). It reads
/// account.php and profile_page.php once per opening (failures keep the session's defaults),
/// the push switch and the latest store release; every later step checks that the page still
/// exists. objectName "ProfileScreen". Owned by its host (a pushed page or the desktop tab); UI
/// thread.
class ProfileScreen final : public QWidget {
    Q_OBJECT
public:
    /// `firstTab`: "profile", "language", "notifications", "account" or "about".
    explicit ProfileScreen(const QString &firstTab = QStringLiteral("profile"),
                           QWidget *parent = nullptr);
    ~ProfileScreen() override;

    [[nodiscard]] VelmarSettingsTabs *tabs() const { return m_tabs; }
    [[nodiscard]] bool languageChanged() const { return m_langChanged; }
    [[nodiscard]] bool pushOn() const { return m_push; }

    /// "1.4.2" and "57" → "1.4.2+57"; "" when the version is empty.
    [[nodiscard]] static QString versionText(const QString &version, const QString &number);
    /// Whether an attendance report target names one person ("staff:12", "user:3").
    [[nodiscard]] static bool reportTargetOk(const QString &target);
    /// The avatar's letter: the name's first character (grapheme), or "?".
    [[nodiscard]] static QString avatarLetter(const QString &name);

private:
    QCoro::Task<void> start();
    QCoro::Task<void> loadAccount();
    QCoro::Task<void> loadPage();
    QCoro::Task<void> pickLanguage(QString code);
    QCoro::Task<void> syncAccountLang();
    QCoro::Task<void> togglePush(bool on);
    QCoro::Task<void> requestDeletion();

    void buildTabs(bool first);
    /// Fills the tab's page again from the state (the page itself stays).
    void refresh(const QString &tab);
    void refreshAll();
    QWidget *tabPage(const QString &tab, QWidget *parent);
    void fillProfile(QVBoxLayout *list);
    void fillLanguage(QVBoxLayout *list);
    void fillNotifications(QVBoxLayout *list);
    void fillAccount(QVBoxLayout *list);
    void fillAbout(QVBoxLayout *list);
    void push(const QString &className, const kjson::Object &values = {});

    QString m_version;
    ProfileAccount m_account;
    bool m_push = false;
    bool m_langChanged = false;
    QString m_tab;
    std::optional<KStoreUpdate> m_store;
    std::optional<ProfilePage> m_page;

    VelmarSettingsTabs *m_tabs = nullptr;
    QHash<QString, QPointer<QWidget>> m_holders;
};
