#pragma once

#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct KScreenFrame;

namespace velmail {

/// While `busy`, `button` shows a small white ring in place of its text (`text` otherwise).
void setButtonBusy(QPushButton *button, bool busy, const QString &text);

/// Opens `url` in the browser; a refusal says "Couldn't finish. Please try again." in red
/// while `context` is shown. UI thread.
void openWeb(QWidget *context, const QUrl &url);

/// "Delete my account": the warning, the signed-in address, a reason (up to 500 characters)
/// and the confirmation word of the kit's language ("DELETE", "EXCLUIR", "削除" …), compared
/// trimmed and upper-cased. The button asks once more, posts `account/delete` with the reason
/// trimmed, signs the kit out here and goes back to the navigator's first page; a failure keeps
/// the user signed in with the form as typed. A free account reads the free texts. "Open in
/// browser" hands the public page of the core host to the browser. Pushed on the mail page's
/// navigator, which owns it; UI thread.
class DeleteAccountScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReasonLimit = 500;

    explicit DeleteAccountScreen(QWidget *parent = nullptr);
    ~DeleteAccountScreen() override;

    /// The confirmation word of the kit's language.
    [[nodiscard]] static QString word();
    /// Whether `typed`, trimmed and upper-cased, is `word` upper-cased.
    [[nodiscard]] static bool typedOk(const QString &typed, const QString &word);
    /// The public page: the core host's "/modules/email/excluir-conta.php".
    [[nodiscard]] static QUrl publicPage();

    [[nodiscard]] bool isBusy() const { return m_busy; }
    QCoro::Task<void> submit();

Q_SIGNALS:
    void submitEnded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setBusy(bool busy);
    void follow();

    QPlainTextEdit *m_reason;
    QLineEdit *m_confirm;
    QPushButton *m_delete;
    bool m_busy = false;
};

/// "Connected devices": where the mailbox is open in an app (GET `auth/devices`), this device
/// marked; each can be disconnected after a question (POST `auth/devices/<id>/revoke`), this
/// one too, which then signs the kit out here and goes back to the navigator's first page. An
/// empty list shows the globe; a failed reload keeps the list quietly. F5, Ctrl+R, the bar's
/// button and a pull load again. Pushed on the mail page's navigator, which owns it; UI
/// thread.
class DevicesScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit DevicesScreen(QWidget *parent = nullptr);
    ~DevicesScreen() override;

    [[nodiscard]] const std::optional<QList<DeviceSession>> &devices() const { return m_devices; }
    [[nodiscard]] const QString &busy() const { return m_busy; }
    /// "user" for an iOS platform, else "inbox".
    [[nodiscard]] static QString iconOf(const QString &platform);
    QCoro::Task<void> revoke(DeviceSession device);

Q_SIGNALS:
    void revokeEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();

    KScreenFrame *m_frame = nullptr;
    std::optional<QList<DeviceSession>> m_devices;
    QString m_busy;
};

} // namespace velmail
