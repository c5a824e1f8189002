#pragma once

// The face of the floor kit: what the floor's areas (station, ticket, factory, stock by QR) and
// other folders use of it (the operator of a shared device and its station, the scan page, the
// floor look and route table, printing, the helpers the floor screens share). Its API client and
// texts are its model part (dadi/model/). The kit's public parts are the headers named at the
// end of this file; nothing else of this folder is seen outside it.

#include "core/json.h"
#include "core/single_instance.h"
#include "dadi/model/dadi_texts.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/ticket_source.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class HidScanTarget;
class KImage;
class KTimer;
class QLabel;
class KLoading;
class QToolButton;
class QVariantAnimation;
class StockOperatorStation;

/// Who operates this shared floor device right now: the badge scanned last and the person the
/// server named for it, forgotten after the idle time (120 s unless the server or the station's
/// menu says otherwise), at every session change and when the program is paused. Also holds
/// whether the server requires an operator here (unknown until a meta load or an answer says)
/// and at most one waiting badge request, which a station completes.
///
/// Every read runs the check first: a new session token forgets everything and makes the
/// requirement unknown again; an operator idle for the idle time is forgotten at the next
/// access even when the timer is late. Badge codes are never logged. Owned by the composition
/// root; UI thread.
class StockOperator final : public QObject, public KSingleInstance<StockOperator> {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::milliseconds()>;
    using Waiter = KCompletion<std::optional<QString>>;

    static constexpr std::chrono::seconds kDefaultIdle{120};
    static constexpr std::chrono::seconds kLeastIdle{15};
    static constexpr std::chrono::seconds kMostIdle{1800};

    explicit StockOperator(QObject *parent = nullptr);
    ~StockOperator() override;

    /// Replaces the clock of the idle rule (monotonic milliseconds); empty: the steady clock.
    static void setClock(Clock clock);

    /// Takes a stock page's meta: a true/false `operator_required`, a numeric
    /// `operator_idle_seconds` (whole seconds, kept within 15..1800); other values change
    /// nothing.
    void remember(const kjson::Object &meta);
    [[nodiscard]] std::optional<QString> code();
    [[nodiscard]] std::optional<kjson::Object> person();
    /// Makes `code` the operator (with the server's person record, or an empty one) and hands
    /// it to the waiting badge request.
    void identify(const QString &code, const kjson::Object &person);
    /// Marks activity: restarts the idle time while someone is identified.
    void touch();
    /// Forgets the operator and ends a waiting badge request with nothing. The requirement and
    /// the idle time stay. Stations hear of it once the current event is handled.
    void clear();
    /// Forgets the operator after a refused badge but keeps the idle time running and the
    /// waiting request waiting.
    void forgetRefused();
    /// A badge request for a station to complete: none when no station stands on the current
    /// route; one that is done at once (with nothing) while another request waits.
    [[nodiscard]] std::optional<Waiter> request();
    /// Hands a scanned text to the newest station on the current route, if any.
    QCoro::Task<void> scan(QString text);
    /// The click of the 2D reader, for a recognised and a refused badge alike.
    void feedback(bool ok = true);

    [[nodiscard]] std::optional<bool> required();
    void setRequired(bool required);
    [[nodiscard]] std::chrono::seconds idle();
    /// The idle time chosen in a station's menu (as given, then `touch`).
    void chooseIdle(std::chrono::seconds idle);
    [[nodiscard]] bool waiting() const { return m_waiter.has_value(); }
    [[nodiscard]] int changes() const { return m_changes; }

    /// Runs the session and idle rules.
    void check();

    // Stations register themselves.
    void addStation(StockOperatorStation *station);
    void removeStation(StockOperatorStation *station);
    /// The newest live station standing on the current route, or null.
    [[nodiscard]] StockOperatorStation *currentStation() const;

Q_SIGNALS:
    /// Something the stations show changed; `changes` counts them.
    void changed(int changes);

private:
    void notify();
    [[nodiscard]] std::chrono::milliseconds now() const;
    [[nodiscard]] std::optional<Waiter> takeWaiter();

    std::optional<QString> m_code;
    std::optional<kjson::Object> m_person;
    std::optional<std::chrono::milliseconds> m_lastActivity;
    KTimer *m_idleTimer = nullptr;
    std::optional<Waiter> m_waiter;
    std::optional<bool> m_required;
    std::chrono::seconds m_idle = kDefaultIdle;
    std::optional<QString> m_tokenSeen;
    bool m_checked = false;
    int m_changes = 0;
    QList<QPointer<StockOperatorStation>> m_stations;
};

/// An action that may need an operator: given the badge code (or nothing), it sends the request
/// and completes with the server's answer.
using StockOperatorAction = std::function<QCoro::Task<kjson::Object>(std::optional<QString>)>;

/// Runs `action`, and when the server requires an operator obtains a badge (from the station
/// on the current route, else from the scan page) and runs it again under it. Completes with
/// the answer that required no operator, or nothing when the user gave up or `context` went
/// away. A success with a name shows "Recorded as <name>" in teal. Failures of `action` reach
/// the caller.
QCoro::Task<std::optional<kjson::Object>> withStockOperator(QPointer<QWidget> context, DadiS texts,
                                                            StockOperatorAction action);

/// The operator station: a bar at the top of a stock screen or dialog that reads badges and
/// item QR codes (2D reader, scan target priority 20, or the camera), shows who is identified,
/// and lets the user sign the operator out, cancel a waiting action or choose the idle time;
/// under it the hosted content. Item codes go to the material handler when one is given.
/// Owned by its parent; UI thread.
class StockOperatorStation final : public QWidget {
    Q_OBJECT
public:
    using MaterialHandler = std::function<QCoro::Task<void>(QString code)>;

    StockOperatorStation(DadiS texts, QWidget *content, bool compact = false,
                         MaterialHandler onMaterial = {}, QWidget *parent = nullptr);
    ~StockOperatorStation() override;

    /// Handles a scanned text: a badge identifies, a refused badge shows the server's error, an
    /// item code goes to the material handler. Ignored while busy.
    QCoro::Task<void> scanText(QString text);

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    /// How many scans were begun or cut off (a pause, a sign-out) so far.
    [[nodiscard]] int generation() const { return m_scans.seq(); }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] HidScanTarget *target() const { return m_target; }
    [[nodiscard]] QWidget *bar() const { return m_bar; }
    /// The bar's colour now (it moves over 200 ms).
    [[nodiscard]] QColor barColor() const { return m_barColor; }
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QColor statusColor() const;
    [[nodiscard]] QString secondText() const;
    [[nodiscard]] QToolButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QToolButton *exitButton() const { return m_exit; }
    [[nodiscard]] QToolButton *idleButton() const { return m_idleButton; }
    [[nodiscard]] QToolButton *cameraButton() const { return m_camera; }
    /// The idle menu's entries as shown ("120 s ✓" for the current one).
    [[nodiscard]] QStringList idleEntries() const;
    /// Chooses an idle menu entry (seconds).
    void chooseIdle(int seconds);
    /// Signs the operator out ("exit").
    void signOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadMeta();
    QCoro::Task<void> scanWithCamera();
    void paused();
    void refresh();
    void setBusy(bool busy);

    DadiS m_texts;
    QPointer<QWidget> m_content;
    MaterialHandler m_onMaterial;
    bool m_busy = false;
    std::optional<QString> m_error;
    KTicketSource m_scans; ///< the badge and item scans sent
    HidScanTarget *m_target = nullptr;
    QWidget *m_bar = nullptr;
    QWidget *m_avatar = nullptr;
    KImage *m_photo = nullptr;
    QString m_photoUrl;
    QLabel *m_status = nullptr;
    QLabel *m_second = nullptr;
    KLoading *m_spinner = nullptr;
    QToolButton *m_cancel = nullptr;
    QToolButton *m_exit = nullptr;
    QToolButton *m_idleButton = nullptr;
    QToolButton *m_camera = nullptr;
    QColor m_barColor;
    QVariantAnimation *m_barMotion = nullptr;
    QPointer<QWindow> m_watchedWindow;
};

// ---- Scan page, floor dialogs, printing

/// How `scanQr` opens its page.
struct DadiScanOptions {
    /// Shown under the waiting text, or over the bottom of the camera picture.
    QString hint;
    /// Shown in a red banner over the mode bar when not empty.
    QString error;
    /// Camera mode whatever `readerMode` says.
    bool cameraFirst = false;
    /// The mode to open in (true: 2D reader); none: the remembered one.
    std::optional<bool> readerMode;
};

/// Asks for one scanned code: opens the full-window scan page over everything in the window of
/// `context` (dialogs included), in the floor look. Completes with the code cleaned by
/// `scanNormalize`, or nothing when the page was closed (back) or `context` has no window.
QCoro::Task<std::optional<QString>> scanQr(QPointer<QWidget> context, DadiS texts, QString title,
                                           DadiScanOptions options = {});

/// The floor's problem report (the hub dock's report button) and its help-call wizard (the dock's
/// call button and the "dadi_call" route), each over `context`'s window: filled by the area that
/// builds them (`KAreaRegistry::fill`). Complete when the dialog is closed.
struct DadiReportModalHook {
    using Fn = std::function<QCoro::Task<void>(QPointer<QWidget> context)>;
};
struct DadiCallWizardHook {
    using Fn = std::function<QCoro::Task<void>(QPointer<QWidget> context)>;
};

/// Opens the floor's problem report through `DadiReportModalHook` (nothing while no area fills
/// it). Completes when it is closed.
QCoro::Task<void> showDadiReportModal(QPointer<QWidget> context);
/// Opens the floor's help-call wizard through `DadiCallWizardHook` (nothing while no area fills
/// it). Completes when it is closed.
QCoro::Task<void> showDadiCallWizard(QPointer<QWidget> context);

/// Prints the stock cards of one stock item through the floor's print dialog (`DadiPrint`);
/// titled "stock-<id>" when `title` is empty. True when something was printed.
QCoro::Task<bool> dadiPrintStockCards(QWidget *context, qint64 itemId, QString stockType,
                                      QString title);

// ---- The kit's public parts (named here, after the declarations above they build on)

#include "dadi/dadi_badge_reader.h"
#include "dadi/dadi_cut_labels.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_look.h"
#include "dadi/dadi_print.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/dadi_theme.h"
#include "dadi/station_helpers.h"
#include "dadi/ticket_deadline_button.h"
