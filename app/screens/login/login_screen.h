#pragma once

#include "core/json.h"
#include "kits/login/login.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class KDesktopSsoLoopback;
class KLoginBrandPanel;
class KLoginReasonBox;
class KLoadCycle;
class KLoadTicket;
class KLoading;
class KWorkspaceRow;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class VelmarForgotPasswordLink;
class VelmarLangPicker;
class VelmarSocialRow;

/// The sign-in page: the interface language, the current workspace with the company-code sheet,
/// e-mail and password, the forgotten-password link and, in the core workspace, sign-in through
/// the system browser with the maker's account or Google. A failed sign-in shows its reason in
/// the card; a successful one calls `KSession::signIn` and the root view, which listens to the
/// session, replaces the page. The page never navigates by itself.
///
/// Made by the root view through `KScreenRegistry::make("LoginScreen")` (registered by the
/// login area's `registerArea`). Owned by whoever shows it; UI thread. Its coroutines hold a guard
/// and drop their results once the page is gone; removing the page cancels a pending browser
/// sign-in.
class LoginScreen final : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    /// Whether the page says "Your session expired…" until a failure replaces it. The root view
    /// sets it before it shows the page after an expired session; it is the expiry bus's
    /// notice flag (`KSessionExpiryBus::setNotice`), which a successful sign-in clears.
    static void setExpiredNotice(bool on);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildCard();
    void applyLayout(bool wide);
    /// Brings every view in line with the state (the language may have changed too).
    void refresh();
    void setBusy(bool busy);
    void showError(const QString &text);

    QCoro::Task<void> loadProviders(KLoadTicket ticket);
    QCoro::Task<void> changeLanguage(QString code);
    QCoro::Task<void> pickWorkspace();
    QCoro::Task<void> submit();
    QCoro::Task<kjson::Object> postLogin(QString email, QString password);
    QCoro::Task<kjson::Object> loginFollowingHint(QString email, QString password);
    QCoro::Task<void> socialLogin(VelmarLoginProvider provider);
    void cancelBrowserWait();
    void openPasswordRecovery();
    void bringWindowToFront();

    // State
    bool m_busy = false;
    bool m_passwordHidden = true;
    std::optional<QString> m_error;
    std::optional<QString> m_switchNote;
    VelmarLoginProviders m_providers = VelmarLoginProviders::defaults();
    KLoadCycle *m_providersCycle = nullptr;
    std::shared_ptr<KDesktopSsoLoopback> m_pending;
    quint64 m_attempt = 0; ///< the current browser attempt, 0 for none
    quint64 m_attempts = 0;
    QString m_version;
    bool m_wide = false;
    bool m_laidOut = false;

    // Views
    KLoginBrandPanel *m_brand = nullptr;
    QWidget *m_card = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_widePage = nullptr;
    QHBoxLayout *m_wideRow = nullptr;
    QHBoxLayout *m_wideCardRow = nullptr;
    QScrollArea *m_narrowScroll = nullptr;
    QVBoxLayout *m_narrowColumn = nullptr;
    QHBoxLayout *m_narrowCardRow = nullptr;
    QLabel *m_title = nullptr;
    VelmarLangPicker *m_lang = nullptr;
    QLabel *m_subtitle = nullptr;
    KLoginReasonBox *m_reason = nullptr;
    KWorkspaceRow *m_workspaceRow = nullptr;
    QLabel *m_switchNoteLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QAction *m_eye = nullptr;
    QPushButton *m_submit = nullptr;
    KLoading *m_submitSpinner = nullptr;
    VelmarForgotPasswordLink *m_forgot = nullptr;
    VelmarSocialRow *m_social = nullptr;
    QWidget *m_browserWait = nullptr;
    QLabel *m_browserWaitText = nullptr;
    QPushButton *m_browserCancel = nullptr;
    QLabel *m_privacy = nullptr;
};
