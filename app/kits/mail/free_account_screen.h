#pragma once

#include "kits/mail/free_api.h"
#include "kits/mail/kit_screen.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct KScreenFrame;

namespace velmail {

/// One server of an outside mailbox: its title, the host, the port (92 px) and the security
/// ("SSL/TLS" or "STARTTLS"); a choice of security is handed to `onSecurity`. The fields
/// belong to the screen that made it. UI thread.
class FreeServerFields final : public QWidget {
    Q_OBJECT
public:
    FreeServerFields(const QString &title, const QString &key, QLineEdit *host, QLineEdit *port,
                     const QString &security, std::function<void(QString)> onSecurity,
                     QWidget *parent = nullptr);

private:
    QComboBox *m_security;
};

/// "Add mailbox" of a free account, in two steps: the address, which "Continue" hands to the
/// service's discovery (without the sign-in token); then, the address fixed, the banner of what
/// was found, the password and the servers (open when nothing or only a guess was found), and
/// "Add mailbox" connects it (90 s) with the discovered address and user name. Any failure
/// shows under the form in red and keeps the step. Closes with true once connected. The
/// password and the fields are emptied when it closes; the password is never logged. Pushed on
/// a navigator, which owns it; UI thread.
class AddFreeMailboxScreen final : public QWidget {
    Q_OBJECT
public:
    AddFreeMailboxScreen(QWidget *parent = nullptr);
    ~AddFreeMailboxScreen() override;

    [[nodiscard]] const std::optional<FreeDiscovery> &discovery() const { return m_discovery; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const QString &error() const { return m_error; }
    /// A whole number from a port field, `fallback` when it is not one.
    [[nodiscard]] static int portOf(const QString &text, int fallback);
    QCoro::Task<void> go();

Q_SIGNALS:
    void goEnded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QLineEdit *m_email;
    QLineEdit *m_password;
    QLineEdit *m_imapHost;
    QLineEdit *m_imapPort;
    QLineEdit *m_smtpHost;
    QLineEdit *m_smtpPort;
    QString m_imapSecurity = QStringLiteral("ssl");
    QString m_smtpSecurity = QStringLiteral("ssl");
    std::optional<FreeDiscovery> m_discovery;
    bool m_busy = false;
    bool m_advancedOpen = false;
    QString m_error;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
};

/// "Free account": the account's address, "Profile" (the profile kit over the mail service's
/// free profile), the connected mailboxes with their servers ("Disconnect" for all but the
/// main one, after a question), "Add mailbox" while under the account's limit, and "Delete my
/// account". Reads GET `free/me` on opening, on F5, Ctrl+R, the bar's button or a pull, and
/// after every change; a failed reload keeps what is shown. Pushed on the mail page's
/// navigator, which owns it; UI thread.
class FreeAccountScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit FreeAccountScreen(QWidget *parent = nullptr);
    ~FreeAccountScreen() override;

    [[nodiscard]] const std::optional<FreeAccount> &account() const { return m_account; }
    /// The profile kit's language of a kit language: "fil" → "tl"; "ja", "pt", "en"; else "en".
    [[nodiscard]] static QString profileLang(const QString &kitCode);
    QCoro::Task<void> add();
    QCoro::Task<void> remove(FreeMailbox mailbox);
    void openProfile();

Q_SIGNALS:
    void actionEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();

    KScreenFrame *m_frame = nullptr;
    std::optional<FreeAccount> m_account;
};

} // namespace velmail
