#include "brisel_build_config.h"
#include "nav/nav.h"
#include "nav/web_native_route.h"
#include "ui/runtime/completion.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string_view>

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

/// Whether the `n` ASCII characters at `chars` hold `word` (lower-case ASCII letters) in any
/// case.
template <typename Char>
bool holdsAsciiWord(const Char *chars, std::size_t n, std::string_view word)
{
    const std::size_t m = word.size();
    for (std::size_t i = 0; i + m <= n; ++i) {
        std::size_t j = 0;
        while (j < m && char16_t(chars[i + j] | 0x20) == char16_t(word[j]))
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

/// Whether `text` holds `word` (lower-case ASCII letters) in any case, as a case-insensitive
/// `contains` answers. Folding can make a character beyond ASCII match an ASCII letter ("ſ"
/// folds to "s"), so only a text of ASCII alone takes the quick comparison.
bool holdsWord(const QString &text, std::string_view word)
{
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (chars[i] >= 0x80)
            return text.contains(QLatin1StringView(word.data(), qsizetype(word.size())),
                                 Qt::CaseInsensitive);
    }
    return holdsAsciiWord(chars, std::size_t(text.size()), word);
}

} // namespace

bool KVelchat::isChatItem(const kjson::Object &item)
{
    // Only string keys can name a chat (numbers and flags read as digits or words).
    for (const std::string_view name : {std::string_view("route"), std::string_view("key")}) {
        const kjson::Value *value = kjson::at(item, name);
        if (!value || !value->is_string())
            continue;
        if (const std::optional<std::string_view> key = kAsciiString(value)) {
            if (*key == "chat" || *key == "velchat" || *key == "messenger")
                return true;
        } else if (isChatKey(kjson::str(value))) {
            return true;
        }
    }
    const kjson::Value *link = kjson::at(item, "url");
    // Most links name no chat at all: without an escape in them, the path can only match when
    // the link itself holds one of the words. A link of ASCII alone is checked before its text
    // is made.
    const std::optional<std::string_view> bytes = kAsciiString(link);
    if (bytes && bytes->find('%') == std::string_view::npos &&
        !holdsAsciiWord(bytes->data(), bytes->size(), "chat") &&
        !holdsAsciiWord(bytes->data(), bytes->size(), "messenger"))
        return false;
    const QString url = kjson::str(link);
    if (url.isEmpty())
        return false;
    if (!bytes && !url.contains(u'%') && !holdsWord(url, "chat") && !holdsWord(url, "messenger"))
        return false;
    static const QRegularExpression chatPath(
        QStringLiteral("^/(system/)?((messenger|velchat|chat)(/|\\.php|$)|modules/(chat|messenger|"
                       "velchat)/)"),
        QRegularExpression::CaseInsensitiveOption);
    const QUrl parsed(url, QUrl::StrictMode);
    return chatPath.match(parsed.isValid() ? parsed.path() : url).hasMatch();
}

QCoro::Task<bool> KVelchat::canOpenScheme(QString scheme)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral("xdg-mime"));
    process->setArguments({QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("x-scheme-handler/") + scheme});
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
