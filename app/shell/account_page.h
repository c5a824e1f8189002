#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class QPushButton;

/// The profile page until the account area brings its own: who is signed in and where, the
/// text size, the notification settings, the release notes, and signing out. objectName
/// "ProfileScreen"; a page of the root navigator; UI thread.
class KAccountPage final : public QWidget {
    Q_OBJECT
public:
    explicit KAccountPage(QWidget *parent = nullptr);

    /// Signs out the way the profile's own command does: the server's sign-out (any failure
    /// ignored), the module hub emptied, then the local session. Never throws.
    static QCoro::Task<void> signOut();

private:
    QCoro::Task<void> onSignOut();
    QPushButton *m_signOut = nullptr;
};

/// Registers `KAccountPage` as "ProfileScreen" unless a real profile screen is registered.
void kRegisterAccountPage();
