#pragma once

#include "core/json.h"

#include <QString>
#include <QUrl>

#include <optional>

#include <QCoro/QCoroTask>

/// Opens `target` in the system browser already signed in: asks the workspace for a one-time
/// entry address (`browser_ticket.php`, field "to" = the target's path and query) and opens it.
/// True only when the browser was opened; false when `target` is not https on `base`'s
/// origin (then nothing is sent), when the exchange fails, when the answer is not an https
/// address on `base`'s origin without user information whose path ends in
/// "/api/mobile/v1/browser_enter" (".php" optional) with a non-empty "t", or when the browser
/// refuses. Never throws. The entry address carries a secret: it is never logged. UI thread.
QCoro::Task<bool> kOpenBrowserSignedIn(QUrl target, QUrl base);

/// The entry address of a `browser_ticket.php` answer, when it may be opened: its "url" is an
/// https address on `base`'s origin (scheme, host, port) without user information, whose path
/// ends in "/api/mobile/v1/browser_enter" (".php" optional) and whose "t" is not empty.
/// Nothing otherwise. Pure.
[[nodiscard]] std::optional<QUrl> kBrowserEntry(const kjson::Object &answer, const QUrl &base);

/// Whether `url` is a valid https address on `base`'s scheme, host and port.
[[nodiscard]] bool kIsHttpsOn(const QUrl &url, const QUrl &base);
