#pragma once

#include "kits/report/report.h"
#include "kits/report/report_sender.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QShortcut;

/// How `VelmarReportProblem::open` takes the screenshot and sends the report.
struct VelmarReportOpenOptions {
    using CaptureFn = std::function<QCoro::Task<std::optional<QByteArray>>()>;

    /// Takes the screenshot; the capture wrapper's picture at 1280 when empty.
    CaptureFn capture;
    /// A capture slower than this leaves the report without a screenshot.
    std::chrono::milliseconds captureLimit{3000};
    /// How the report is sent; the shared HTTP transport when empty.
    VelmarReportTransport transport;
};

/// Ways into the problem report. `open` captures the window content as it is, then shows the
/// report form over the current page: a dialog at most 560 wide when the window is at least
/// 720 wide, else a bottom sheet. It completes with the result of a successful send, or none
/// (cancelled, left for the browser form, the calling widget gone). UI thread.
class VelmarReportProblem final {
public:
    using Options = VelmarReportOpenOptions;

    static constexpr int kDialogBreakpoint = 720;
    static constexpr int kDialogMaxWidth = 560;

    static QCoro::Task<std::optional<VelmarReportResult>>
    open(QWidget *context, VelmarReportConfig config, Options options = {});
    /// A settings row (bug icon, title, subtitle) that opens the report from where it sits.
    [[nodiscard]] static QWidget *settingsTile(VelmarReportConfig config,
                                               QWidget *parent = nullptr);
};

/// Wraps the window content and binds Ctrl+Shift+R (the Command key maps to Ctrl) to
/// `VelmarReportProblem::open` with a configuration built at that moment. While a report form
/// is open the shortcut does nothing. Owned by its parent; UI thread.
class VelmarReportShortcut final : public QWidget {
    Q_OBJECT
public:
    using ConfigFn = std::function<VelmarReportConfig()>;

    VelmarReportShortcut(ConfigFn config, QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] bool formOpen() const { return m_open; }
    /// What `open` is called with (tests replace the capture or the transport).
    void setOptions(VelmarReportProblem::Options options) { m_options = std::move(options); }

private:
    QCoro::Task<void> trigger();

    ConfigFn m_config;
    VelmarReportProblem::Options m_options;
    QShortcut *m_shortcut = nullptr;
    bool m_open = false;
};
