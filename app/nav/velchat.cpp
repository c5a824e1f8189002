#include "brisel_build_config.h"
#include "nav/nav.h"
#include "ui/runtime/completion.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>

Q_LOGGING_CATEGORY(lcVelchat, "brisel.velchat")

namespace {

constexpr int kQueryTimeoutMs = 3000;

/// Waits until `process` reaches `signal` (true), fails to start or `ms` pass (false). Its
/// connections live on a timer of this frame, so a signal that comes after the wait ended
/// reaches nothing (QCoro's own process waits leave a queued call that can outlive them).
template <typename Signal>
QCoro::Task<bool> waitProcess(QProcess *process, Signal signal, int ms)
{
    KCompletion<bool> done;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(process, signal, &timer, [done] { done.complete(true); });
    QObject::connect(process, &QProcess::errorOccurred, &timer,
                     [done](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart)
                             done.complete(false);
                     });
    QObject::connect(&timer, &QTimer::timeout, &timer, [done] { done.complete(false); });
    timer.start(ms);
    const bool reached = co_await done;
    co_return reached;
}

bool isChatKey(const QString &text)
{
    return text == u"chat" || text == u"velchat" || text == u"messenger";
}

/// Whether `text` holds `word` (lower-case ASCII letters) in any case, as a case-insensitive
/// `contains` answers. Folding can make a character beyond ASCII match an ASCII letter ("ſ"
/// folds to "s"), so only a text of ASCII alone takes the quick comparison.
bool holdsWord(const QString &text, QLatin1StringView word)
{
    const qsizetype n = text.size();
    const qsizetype m = word.size();
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (chars[i] >= 0x80)
            return text.contains(word, Qt::CaseInsensitive);
    }
    for (qsizetype i = 0; i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && (chars[i + j] | 0x20) == char16_t(word[j].unicode()))
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

} // namespace

bool KVelchat::isChatItem(const kjson::Object &item)
{
    if (isChatKey(kjson::str(kjson::at(item, "route"))) ||
        isChatKey(kjson::str(kjson::at(item, "key"))))
        return true;
    const QString url = kjson::str(kjson::at(item, "url"));
    if (url.isEmpty())
        return false;
    // Most links name no chat at all: without an escape in them, the path can only match when
    // the link itself holds one of the words.
    if (!url.contains(u'%') && !holdsWord(url, QLatin1StringView("chat")) &&
        !holdsWord(url, QLatin1StringView("messenger")))
        return false;
    static const QRegularExpression chatPath(
        QStringLiteral("^/(system/)?((messenger|velchat|chat)(/|\\.php|$)|modules/(chat|messenger|"
                       "velchat)/)"),
        QRegularExpression::CaseInsensitiveOption);
    const QUrl parsed(url, QUrl::StrictMode);
    return chatPath.match(parsed.isValid() ? parsed.path() : url).hasMatch();
}

QCoro::Task<bool> KVelchat::canOpenScheme()
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("xdg-mime"));
    process->setArguments({QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("x-scheme-handler/velchat")});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (process->state() == QProcess::Starting &&
        !co_await waitProcess(process.get(), &QProcess::started, kQueryTimeoutMs))
        co_return false;
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart)
        co_return false;
    if (process->state() != QProcess::NotRunning &&
        !co_await waitProcess(process.get(), &QProcess::finished, kQueryTimeoutMs)) {
        // Killed and reaped before the process object goes, which would otherwise block here.
        process->kill();
        if (process->state() != QProcess::NotRunning)
            co_await waitProcess(process.get(), &QProcess::finished, kQueryTimeoutMs);
        co_return false;
    }
    co_return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0 &&
        !process->readAllStandardOutput().trimmed().isEmpty();
}

QCoro::Task<bool> KVelchat::open()
{
    try {
        if (co_await canOpenScheme() &&
            QDesktopServices::openUrl(QUrl(QStringLiteral("velchat://"))))
            co_return true;
    } catch (...) {
        qCWarning(lcVelchat) << "[velchat] falha ao abrir o esquema velchat://";
    }
    try {
        co_return QDesktopServices::openUrl(QUrl(QString::fromLatin1(brisel::build::kChatPage)));
    } catch (...) {
        co_return false;
    }
}
