#pragma once

#include "core/json.h"
#include "screens/organisation/model/fleet_enroll_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class KAppBar;
class KOverlayHost;
class KScreenTimer;
struct KOverlayOptions;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace fleet {
/// The chip colour of a decided request's status.
[[nodiscard]] QColor statusColor(const QString &status);
} // namespace fleet

/// The approvals of device enrolment: the PCs that ask to join the company's fleet, each as a
/// large card with its check code, the device's facts and warnings; users whom the server lets
/// decide approve a request through the approval dialog or reject it with a reason. The
/// recently decided requests follow. Every text is the page's own `labels`.
///
/// Opened by route "fleet_enroll"; `focusId` (the route's id, 0 for none) is sent to the server,
/// marks its card, scrolls it near the top and, when that request is missing or decided, says so
/// once per opening. The page reloads quietly every 8 s while it is shown, except while a
/// rejection is posted or a dialog is open. Loads are numbered by `KScreen`; a decision
/// supersedes the load in flight, so a quiet load started before it never overwrites the rows
/// it returned. A failed reload over a shown page changes nothing. Owned by its navigator page;
/// UI thread.
class FleetEnrollScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 8000;
    static constexpr int kReasonMax = 200;
    /// The widest the list gets on wide windows.
    static constexpr int kMaxWidth = 760;

    explicit FleetEnrollScreen(qint64 focusId = 0, QWidget *parent = nullptr);

    [[nodiscard]] qint64 focusId() const { return m_focusId; }
    [[nodiscard]] const std::optional<FleetEnrollPage> &page() const { return m_page; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool dialogOpen() const { return m_dialogOpen; }
    [[nodiscard]] bool canDecide() const;
    [[nodiscard]] QString t(const QString &key) const;
    /// The requests of the page (its `rows` that are objects).
    [[nodiscard]] QList<FleetRequest> requests() const;
    /// The card of the focused request, when one is shown.
    [[nodiscard]] QWidget *focusCard() const { return m_focusCard; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_frame.scroll; }

    /// The card buttons' actions.
    QCoro::Task<void> reject(FleetRequest request);
    QCoro::Task<void> approve(FleetRequest request);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void afterLoad();
    void render();
    void setBusy(bool busy);
    void snack(const QString &text, const QColor &background);
    void scrollToFocus();
    void openWebPage();
    QCoro::Task<bool> decide(kjson::Object fields, QString success);
    /// Shows a dialog while the open flag holds (the caller sets it) and gives its result; the
    /// flag goes off once the dialog closes or fails to show.
    QCoro::Task<std::optional<QVariant>> showWhileOpen(KOverlayHost *host, QWidget *content,
                                                       KOverlayOptions options);
    QWidget *pendingCard(const FleetRequest &request);
    QWidget *doneCard(const FleetRequest &request);

    qint64 m_focusId;
    std::optional<FleetEnrollPage> m_page;
    bool m_busy = false;
    bool m_dialogOpen = false;
    bool m_goneShown = false;
    bool m_scrollQueued = false;

    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_webAction = nullptr;
    KScreenTimer *m_timer = nullptr;
    QPointer<QWidget> m_focusCard;
    QList<QPointer<QAbstractButton>> m_decisionButtons;
};

/// The dialog that approves one enrolment request: the device, its warnings and check code, an
/// explicit confirmation, then host name, mode, note and printer address. `go` sends the
/// approval through `submit`; a failure shows inside the dialog, which stays open with its
/// entries. Owned by the overlay that shows it; UI thread.
class FleetApproveDialog final : public QWidget {
    Q_OBJECT
public:
    using Submit = std::function<QCoro::Task<void>(kjson::Object fields)>;

    FleetApproveDialog(FleetRequest request, FleetEnrollPage page, QStringList warnings,
                       Submit submit, QWidget *parent = nullptr);

    [[nodiscard]] QString mode() const { return m_mode; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] QString error() const { return m_error; }
    /// The fields `go` sends, in their order.
    [[nodiscard]] kjson::Object fields() const;
    QCoro::Task<void> go();

private:
    [[nodiscard]] QString t(const QString &key) const;
    void setError(const QString &error);
    void setSending(bool sending);

    FleetRequest m_request;
    FleetEnrollPage m_page;
    Submit m_submit;
    QString m_mode = QStringLiteral("comercial");
    QString m_error;
    bool m_sending = false;

    QCheckBox *m_confirm = nullptr;
    QLineEdit *m_host = nullptr;
    QComboBox *m_modes = nullptr;
    QLineEdit *m_note = nullptr;
    QLineEdit *m_printer = nullptr;
    QLabel *m_errorLine = nullptr;
    QAbstractButton *m_cancel = nullptr;
    QAbstractButton *m_approve = nullptr;
};
