#pragma once

#include "core/json.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QLabel;

namespace velmail {

class SettingsCtl;

/// The round on/off switch of a settings card (checkable). UI thread.
class SettingsSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// A settings card with a switch: the title, the plain text of `sub` below and the switch at
/// the right. Moving the switch reports its new value; a tap anywhere else on the card
/// reports the opposite of the shown value. UI thread.
class SettingsSwitchRow final : public QWidget {
    Q_OBJECT
public:
    SettingsSwitchRow(bool value, const QString &title, const QString &sub,
                      std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    [[nodiscard]] bool value() const;
    [[nodiscard]] QString sub() const;
    [[nodiscard]] SettingsSwitch *toggle() const { return m_switch; }
    void setValue(bool value);
    void setSub(const QString &sub);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SettingsSwitch *m_switch;
    QLabel *m_sub;
    std::function<void(bool)> m_onChanged;
};

/// "Notify me about new mail": the kit's new-mail notifications on this device. A change asks
/// the platform when switching on and shows what it allowed; a refusal adds the device-settings
/// sentence, and a mail service without background alerts says so. Toggles while a change is
/// running do nothing. UI thread.
class SettingsNotifyRow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsNotifyRow(QWidget *parent = nullptr);

    [[nodiscard]] bool on() const { return m_on; }
    [[nodiscard]] bool denied() const { return m_denied; }
    [[nodiscard]] SettingsSwitchRow *row() const { return m_row; }
    QCoro::Task<void> set(bool value);

Q_SIGNALS:
    void settled();

private:
    void rebuild();

    SettingsSwitchRow *m_row;
    bool m_on;
    bool m_denied = false;
    bool m_busy = false;
};

/// The notifications tab of the kit without a host: the new-mail switch and, once the hosted
/// mailbox's token is known, "Customer area alerts", which opens the push kit's preferences
/// over that service. Reads the token once when made; a failure hides the row. UI thread.
class SettingsNotificationsTab final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsNotificationsTab(QWidget *parent = nullptr);
    [[nodiscard]] bool hasSaas() const { return m_hasSaas; }
    /// The token was read (or found missing).
    [[nodiscard]] bool tokenRead() const { return m_read; }

private:
    QCoro::Task<void> readToken();
    void rebuild();

    bool m_hasSaas = false;
    bool m_read = false;
    QWidget *m_saasRow = nullptr;
};

/// "Mailbox storage": GET `quota` once when made, then a bar (red above 0.9, amber above 0.75,
/// else the accent; running when the mailbox has no limit) and "<used> of <limit> used" or
/// "<used> used · no limit set". A failure shows its text; there is no retry. A tap calls
/// `onTap`. UI thread.
class SettingsQuotaBox final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsQuotaBox(std::function<void()> onTap, QWidget *parent = nullptr);
    ~SettingsQuotaBox() override;

    /// Whether an answer or a failure arrived.
    [[nodiscard]] bool settled() const { return m_settled; }
    [[nodiscard]] bool running() const { return m_unlimited; }
    [[nodiscard]] double ratio() const { return m_ratio; }
    /// The bar's colour once a limited quota arrived (invalid otherwise).
    [[nodiscard]] const QColor &barColour() const { return m_colour; }
    /// The bar's colour for a ratio (the accent at or below 0.75).
    [[nodiscard]] static QColor barColor(double ratio, const QColor &accent);
    [[nodiscard]] QString line() const;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void answered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCoro::Task<void> read();

    std::function<void()> m_onTap;
    QLabel *m_line;
    QWidget *m_bar;
    bool m_settled = false;
    bool m_unlimited = false;
    double m_ratio = 0.0;
    QColor m_colour;
};

/// "Account & privacy" of the kit without a host: for a mailbox of the company the password,
/// recovery and storage rows; then the connected devices, the account's deletion and
/// "Sign out", which asks first, signs the kit out and goes back to the navigator's first page.
/// UI thread.
class SettingsPrivacyTab final : public QWidget {
    Q_OBJECT
public:
    SettingsPrivacyTab(SettingsCtl *ctl, bool free, QWidget *parent = nullptr);
    QCoro::Task<void> signOut();

Q_SIGNALS:
    void signOutEnded();

private:
    QPointer<SettingsCtl> m_ctl;
};

} // namespace velmail
