#include "brisel_build_config.h"
#include "nav/nav.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <QCoro/QCoroProcess>

#include <memory>

Q_LOGGING_CATEGORY(lcVelchat, "brisel.velchat")

namespace {

constexpr int kQueryTimeoutMs = 3000;

bool isChatKey(const QString &text)
{
    return text == u"chat" || text == u"velchat" || text == u"messenger";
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
    if (!co_await qCoro(process.get()).waitForStarted(kQueryTimeoutMs))
        co_return false;
    if (!co_await qCoro(process.get()).waitForFinished(kQueryTimeoutMs)) {
        // Killed and reaped before the process object goes, which would otherwise block here.
        process->kill();
        co_await qCoro(process.get()).waitForFinished(kQueryTimeoutMs);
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
