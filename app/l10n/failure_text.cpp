#include "l10n/failure_text.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "l10n/s.h"

#include <QRegularExpression>

bool kIsFailureCode(const QString &message)
{
    static const QRegularExpression word(QStringLiteral("^[a-z][a-z0-9_]*$"));
    static const QRegularExpression timeout(
        QStringLiteral("^(?:connect|receive) timeout(?: [0-9.]+ ?s)?$"));
    const QString text = message.trimmed();
    return text.isEmpty() || word.match(text).hasMatch() || timeout.match(text).hasMatch();
}

bool kHasOwnWords(const KApiError &error)
{
    const QString message = error.message().trimmed();
    if (message.isEmpty())
        return false;
    // The answer's own "message" is the server's words to people, whatever they look like.
    if (kjson::str(error.body(), "message").trimmed() == message)
        return true;
    return !kIsFailureCode(message) && message != error.code();
}

namespace failure_text {

QString apiText(const KApiError &error, const QString &otherwise)
{
    // No answer came: the transport's own words ("offline", Qt's English error) are for the log.
    if (error.status() == 0 && error.code() == u"network")
        return S::t(QStringLiteral("common_offline"));
    // An answer past its bound was never read: the shared "too big" text says why.
    if (error.code() == QLatin1String(KApi::kTooLarge))
        return S::t(QStringLiteral("common_too_big"));
    if (kHasOwnWords(error))
        return error.message();
    if (error.status() == 403)
        return S::t(QStringLiteral("common_forbidden"));
    return otherwise;
}

} // namespace failure_text

QString kFailureText(const KApiError &error)
{
    return failure_text::apiText(error, S::t(QStringLiteral("common_error")));
}

QString kFailureText(std::exception_ptr error)
{
    return kFailureText(std::move(error), S::t(QStringLiteral("common_error")));
}

QString kFailureText(std::exception_ptr error, const QString &otherwise)
{
    if (const KApiError *api = kFailureAs<KApiError>(error))
        return failure_text::apiText(*api, otherwise);
    return otherwise;
}
