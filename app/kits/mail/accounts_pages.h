#pragma once

#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
struct KScreenFrame;

namespace velmail {

class SettingsCtl;

/// "Mail accounts": the mailboxes linked to the signed-in account (up to five) as cards, each
/// to switch to ("Use this account") or unlink ("Remove from here", after a question), and
/// "Add account". Reads GET `accounts` on opening and after every change; a switch reads the
/// profile and the settings again and says "Account: <address>". Pushed on the mail page's
/// navigator, which owns it; UI thread; answers after it closed are dropped.
class AccountsPage final : public KitScreen {
    Q_OBJECT
public:
    static constexpr int kLimit = 5;

    explicit AccountsPage(QPointer<SettingsCtl> ctl, QWidget *parent = nullptr);
    ~AccountsPage() override;

    [[nodiscard]] const std::optional<QList<MailAccount>> &accounts() const { return m_accounts; }
    [[nodiscard]] const QString &busy() const { return m_busy; }

    QCoro::Task<void> switchTo(MailAccount account);
    QCoro::Task<void> remove(MailAccount account);
    /// Pushes the add form; a mailbox it added is switched to when listed under that address.
    QCoro::Task<void> add();

Q_SIGNALS:
    /// A switch, removal or addition ended.
    void actionEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    QCoro::Task<void> reloadList();
    /// The end of a switch or removal: after one that went through, the list is read again;
    /// then a snack bar says `done` (or the failure), the busy mark goes and `actionEnded`.
    QCoro::Task<void> endChange(std::exception_ptr failure, QString done);

    QPointer<SettingsCtl> m_ctl;
    KScreenFrame *m_frame = nullptr;
    std::optional<QList<MailAccount>> m_accounts;
    QString m_busy;
};

/// "Add account": the address, the password (hidden) and, behind "Advanced server", the IMAP
/// and SMTP hosts (kept and sent when hidden again); "Add" posts `accounts/add` and closes
/// with the address. The fields are emptied when the page closes; the password is never
/// logged. Pushed on a navigator, which owns it; UI thread.
class AddAccountPage final : public QWidget {
    Q_OBJECT
public:
    explicit AddAccountPage(QWidget *parent = nullptr);
    ~AddAccountPage() override;

    QCoro::Task<void> submit();
    [[nodiscard]] bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void submitEnded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setBusy(bool busy);

    QLineEdit *m_email;
    QLineEdit *m_password;
    QLineEdit *m_imap;
    QLineEdit *m_smtp;
    QWidget *m_advanced;
    QPushButton *m_add;
    bool m_busy = false;
};

/// "IMAP / POP3": how to reach the mailbox `email` from other programs: the IMAP, POP3 and
/// SMTP servers ("mail." and the address's domain in lower case) with copyable values, and
/// three step-by-step guides. Pushed on a navigator, which owns it; UI thread.
class ImapPage final : public QWidget {
    Q_OBJECT
public:
    explicit ImapPage(QString email, QWidget *parent = nullptr);
    /// "mail." and the part after the last "@", lower-cased; "mail." alone without "@".
    [[nodiscard]] static QString hostOf(const QString &email);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velmail
