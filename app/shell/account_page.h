#pragma once

#include "ui/runtime/screen.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;
class VelmarSettingsTabs;

/// The profile page until the account area brings its own: a settings frame with the tabs
/// "profile" (who is signed in and where, the work-habits tile, signing out), "text_size",
/// "notifications" (the notification settings page) and "about" (the release notes). objectName
/// "ProfileScreen"; a `KScreen` on the root navigator whose load reads the signed-in user and
/// workspace (F5 reads them again); UI thread.
class KAccountPage final : public KScreen {
    Q_OBJECT
public:
    /// `initialTab` is the id of the tab shown first (the first tab when no tab has it).
    explicit KAccountPage(const QString &initialTab = {}, QWidget *parent = nullptr);
    [[nodiscard]] VelmarSettingsTabs *tabs() const { return m_tabs; }

    /// Signs out the way the profile's own command does: the server's sign-out (any failure
    /// ignored), the module hub emptied, then the local session. Never throws.
    static QCoro::Task<void> signOut();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void showAccount();
    QWidget *profilePage(QWidget *parent);
    QCoro::Task<void> onSignOut();
    VelmarSettingsTabs *m_tabs = nullptr;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_workspace;
    QPointer<QPushButton> m_signOut;
};
