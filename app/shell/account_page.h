#pragma once

#include "ui/runtime/screen.h"

#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;

/// The profile page until the account area brings its own: who is signed in and where, the
/// text size, the notification settings, the release notes, and signing out. objectName
/// "ProfileScreen"; a `KScreen` on the root navigator whose load reads the signed-in user and
/// workspace (F5 reads them again); UI thread.
class KAccountPage final : public KScreen {
    Q_OBJECT
public:
    explicit KAccountPage(QWidget *parent = nullptr);

    /// Signs out the way the profile's own command does: the server's sign-out (any failure
    /// ignored), the module hub emptied, then the local session. Never throws.
    static QCoro::Task<void> signOut();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void showAccount();
    QCoro::Task<void> onSignOut();
    QLabel *m_name = nullptr;
    QLabel *m_workspace = nullptr;
    QPushButton *m_signOut = nullptr;
};

/// Registers `KAccountPage` as "ProfileScreen" unless a real profile screen is registered.
void kRegisterAccountPage();
