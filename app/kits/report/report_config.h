#pragma once

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// What the host hands to the problem-report kit: who the app is, where the browser report
/// form lives, how to get the signed-in user's bearer token and how to open a URL outside the
/// program. An immutable value, built afresh by the host wherever it offers a report.
struct VelmarReportConfig {
    using TokenProvider = std::function<QCoro::Task<std::optional<QString>>()>;
    using UrlOpener = std::function<QCoro::Task<void>(QUrl)>;

    QString appId;               ///< "brisel"
    QString version;             ///< "" when unknown
    QString build;               ///< "" when unknown
    QString baseUrl;             ///< scheme and host of the report web site, "https://<core host>"
    TokenProvider tokenProvider; ///< the bearer token, or none when signed out
    UrlOpener urlOpener;         ///< opens a URL in the system browser
    QString language;            ///< interface language code ("jp", "pt", "en", …)

    /// The browser report form with "app", "platform", "version" and "build" (the last two
    /// only when known), values percent-encoded in full.
    [[nodiscard]] QUrl webFormUrl(const QString &platform) const;
};
