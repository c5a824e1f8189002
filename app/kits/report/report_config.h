#pragma once

#include "core/config.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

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
