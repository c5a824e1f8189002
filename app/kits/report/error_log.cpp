/*
 * Collects errors and warnings from three process-wide hooks (the program's error hook, the
 * terminate handler and the Qt message handler) into a redacted ring and a last-error text. The
 * hooks reach the log through `withTarget`, which does nothing when no log is live. Two locks are
 * in play: one guards the pointer to the live log, the other the log's own state. Where both are
 * held, the pointer's lock is taken first, and new code has to keep that order.
 */
#include "kits/report/report.h"

#include "core/error_hook.h"
#include "kits/report/report_logging.h"
#include "kits/report/scrub.h"

#include <QMutexLocker>
#include <QTime>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcReport, "brisel.report")

namespace {

constexpr int kStackLines = 6;
constexpr int kLastErrorMax = 2000;
constexpr int kErrorTextMax = 200;
constexpr int kLineMax = 300;

QtMessageHandler g_previousMessageHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
// Guarded by g_targetMutex. It belongs to the process, not to a log: a second log that is
// installed becomes the target without the hooks being chained again.
bool g_hooked = false;

// The log the hooks write to: the live one once it is installed. Messages may come from any
// thread, so the pointer is read and changed under its own lock (recursive: recording may log).
QRecursiveMutex g_targetMutex;
VelmarErrorLog *g_target = nullptr;

// The lock is held while `fn` runs, so a log being destroyed on another thread waits in its
// destructor until the recording has finished.
template <class Fn>
void withTarget(Fn fn)
{
    QMutexLocker lock(&g_targetMutex);
    if (g_target)
        fn(*g_target);
}

void forwardMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previousMessageHandler) {
        g_previousMessageHandler(type, context, message);
        return;
    }
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The log's own lines are only passed on: recording them would count an error twice.
    const bool own = context.category && qstrcmp(context.category, lcReport().categoryName()) == 0;
    // Recording comes before forwarding because Qt ends the program after a fatal message. Debug
    // and info messages are only forwarded.
    if (!own) {
        withTarget([&](VelmarErrorLog &log) {
            if (type == QtCriticalMsg)
                log.record(QStringLiteral("qCritical"), message);
            else if (type == QtFatalMsg)
                log.record(QStringLiteral("qFatal"), message);
            else if (type == QtWarningMsg)
                log.log(message);
        });
    }
    forwardMessage(type, context, message);
}

[[noreturn]] void onTerminate()
{
    // If recording itself ends in another terminate, the second entry skips it and goes straight
    // to the previous handler.
    static bool inside = false;
    if (!inside) {
        inside = true;
        if (std::exception_ptr error = std::current_exception())
            withTarget([&](VelmarErrorLog &log) { log.record(error); });
    }
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this covers a missing previous handler and one that
    // comes back.
    std::abort();
}

// Turns a mangled name such as "St13runtime_error" into "std::runtime_error"; a name that can't be
// demangled is returned as it is. The demangler allocates its buffer with malloc, hence std::free
// as the deleter.
QString demangle(const char *name)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

} // namespace

VelmarErrorLog::VelmarErrorLog() = default;

VelmarErrorLog::~VelmarErrorLog()
{
    QMutexLocker lock(&g_targetMutex);
    // Only the current target clears the pointer; a log that was already replaced leaves its
    // successor in place.
    if (g_target == this)
        g_target = nullptr;
}

void VelmarErrorLog::install()
{
    {
        // Released before g_targetMutex is taken. Recording through `withTarget` locks in the
        // opposite order, so holding both here could deadlock.
        QMutexLocker lock(&m_mutex);
        if (m_installed)
            return;
        m_installed = true;
    }
    {
        QMutexLocker lock(&g_targetMutex);
        g_target = this;
        if (g_hooked)
            return;
        g_hooked = true;
    }
    KErrorHook::prependListener([](const QString &context, std::exception_ptr error) {
        withTarget([&](VelmarErrorLog &log) { log.record(error); });
        // With a listener in place the hook no longer writes the error out itself.
        qCWarning(lcReport).noquote()
            << "[report] erro (" + context + "):" << velmarScrub(KErrorHook::describe(error), 500);
    });
    g_previousTerminate = std::set_terminate(onTerminate);
    g_previousMessageHandler = qInstallMessageHandler(onQtMessage);
}

bool VelmarErrorLog::installed() const
{
    QMutexLocker lock(&m_mutex);
    return m_installed;
}

void VelmarErrorLog::record(const QString &typeName, const QString &errorText, const QString &stack)
{
    QStringList stackLines;
    const QStringList rawLines = stack.split(QLatin1Char('\n'));
    // Keeps the first six lines that aren't blank; blank ones are skipped without counting towards
    // the limit.
    for (const QString &line : rawLines) {
        if (stackLines.size() == kStackLines)
            break;
        if (!line.trimmed().isEmpty())
            stackLines.append(line);
    }
    const QString stackText = stackLines.join(QLatin1Char('\n'));
    const QString last = velmarScrub(
        stackText.isEmpty() ? errorText : errorText + QLatin1Char('\n') + stackText, kLastErrorMax);
    {
        // The block ends before `log` is called, since `log` takes the same mutex and that one
        // isn't recursive.
        QMutexLocker lock(&m_mutex);
        m_lastError = last;
    }
    log(QStringLiteral("ERRO ") + typeName + QStringLiteral(": ") +
        velmarScrub(errorText, kErrorTextMax));
}

void VelmarErrorLog::record(std::exception_ptr error)
{
    record(typeNameOf(error), KErrorHook::describe(error));
}

void VelmarErrorLog::log(const QString &text)
{
    // Built before locking, so scrubbing doesn't hold up other threads.
    const QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                         QLatin1Char(' ') + velmarScrub(text, kLineMax);
    QMutexLocker lock(&m_mutex);
    m_lines.append(line);
    while (m_lines.size() > kMaxLines)
        m_lines.removeFirst();
}

QString VelmarErrorLog::tail() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines.mid(std::max<qsizetype>(0, m_lines.size() - kTailLines)).join(QLatin1Char('\n'));
}

QStringList VelmarErrorLog::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

QString VelmarErrorLog::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

void VelmarErrorLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
    m_lastError.clear();
}

QString VelmarErrorLog::typeNameOf(std::exception_ptr error)
{
    // Rethrowing a null exception_ptr is undefined, so it is answered first.
    if (!error)
        return QStringLiteral("unknown");
    try {
        // The type can only be asked for while the exception is being handled, which is why it is
        // thrown again and caught at once.
        std::rethrow_exception(error);
    } catch (...) {
        if (const std::type_info *type = abi::__cxa_current_exception_type())
            return demangle(type->name());
    }
    return QStringLiteral("unknown");
}
