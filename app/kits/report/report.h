#pragma once

// The face of the problem-report kit: its configuration, the program's report entry points and
// the error log. Nothing else of this folder is seen outside it.

#include "core/config.h"
#include "core/single_instance.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

/// What the host hands to the problem-report kit: who the app is, where the browser report
/// form lives, the credentials for a request URL (applying the workspace's credential-origin
/// rule) and how to open a URL outside the program. An immutable value, built afresh by the host
/// wherever it offers a report.
struct VelmarReportConfig {
    using UrlOpener = std::function<QCoro::Task<void>(QUrl)>;

    QString appId;           ///< "brisel"
    QString version;         ///< "" when unknown
    QString build;           ///< "" when unknown
    QString baseUrl;         ///< scheme and host of the report web site, "https://<core host>"
    KHeaderProvider headers; ///< credentials per URL; none when signed out
    UrlOpener urlOpener;     ///< opens a URL in the system browser
    QString language;        ///< interface language code ("jp", "pt", "en", …)

    /// The browser report form with "app", "platform", "version" and "build" (the last two
    /// only when known), values percent-encoded in full.
    [[nodiscard]] QUrl webFormUrl(const QString &platform) const;
};

/// The application's problem-report configuration, built from the session at the moment:
/// app "brisel", this build's version and number, the core host's report site, the session's
/// token and language, and the system browser as URL opener. UI thread.
[[nodiscard]] VelmarReportConfig briselReportConfig();

/// Wraps the window content in the screen capture and the Ctrl+Shift+R shortcut; returns the
/// wrapper that takes the content's place.
[[nodiscard]] QWidget *briselWrapForReports(QWidget *content);

/// The problem-report kit's short history of what went wrong: a ring of the last 40 redacted,
/// time-stamped lines and the most recent error in full (redacted). The live one (`instance()`)
/// is a service of the shell area and goes with the composition root; nothing is persisted.
///
/// `install` hooks the live log in front of the program's error hook (`KErrorHook`), into
/// `std::set_terminate` and into the Qt message handler (critical and fatal messages are
/// recorded as errors, warnings become ring lines), always passing everything on to the
/// handlers that were there before. The hooks are set once per process and reach whichever log
/// is live and installed (none while no root stands). Meant for the UI thread; the Qt message
/// handler may call it from any thread, so the state is guarded by a mutex.
class VelmarErrorLog final : public KSingleInstance<VelmarErrorLog> {
public:
    static constexpr int kMaxLines = 40;
    static constexpr int kTailLines = 25;

    VelmarErrorLog();
    ~VelmarErrorLog();
    VelmarErrorLog(const VelmarErrorLog &) = delete;
    VelmarErrorLog &operator=(const VelmarErrorLog &) = delete;

    /// Hooks the log into the program's error paths. Later calls do nothing.
    void install();
    [[nodiscard]] bool installed() const;

    /// Records one error: it becomes the last error and an "ERRO <type>: <text>" line.
    void record(const QString &typeName, const QString &errorText, const QString &stack = {});
    /// Records an exception (its dynamic type's readable name and its text; no stack).
    void record(std::exception_ptr error);
    /// Appends one time-stamped, redacted line to the ring.
    void log(const QString &text);

    /// The last 25 lines of the ring joined with line feeds ("" when empty).
    [[nodiscard]] QString tail() const;
    /// The whole ring, oldest first.
    [[nodiscard]] QStringList lines() const;
    /// The most recent error with up to 6 stack lines, redacted ("" until the first error).
    [[nodiscard]] QString lastError() const;

    /// Empties the ring and the last error (tests start each case from a clean log).
    void clear();

    /// The readable name of the exception's dynamic type ("KApiError", "std::runtime_error").
    [[nodiscard]] static QString typeNameOf(std::exception_ptr error);

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
    QString m_lastError;
    bool m_installed = false;
};

// The entry points (the settings row, the shortcut) are part of the face.
#include "kits/report/report_entry.h"
