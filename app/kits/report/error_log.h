#pragma once

#include "core/single_instance.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <exception>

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
