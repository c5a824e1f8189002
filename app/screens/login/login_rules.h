#pragma once

#include "core/json.h"

#include <QString>

class KApiError;

/// The sign-in screen's pure rules: what is sent, how a company code is written and which
/// reason a failed sign-in shows. Stateless; the texts come from `S` in the current language.
namespace klogin {

/// The device label and platform that every sign-in request names.
inline constexpr char kDeviceLabel[] = "BRISEL Desktop (macOS)";
inline constexpr char kPlatform[] = "macos";

/// A company code as typed, trimmed, lower-cased and without any white space.
[[nodiscard]] QString normaliseCode(const QString &typed);

/// The body of a password sign-in: the trimmed e-mail and the password exactly as typed.
[[nodiscard]] kjson::Object loginBody(const QString &email, const QString &password);
/// The body of the browser sign-in's code exchange.
[[nodiscard]] kjson::Object exchangeBody(const QString &code, const QString &verifier);

/// The reason shown for a failed sign-in.
[[nodiscard]] QString reasonText(const KApiError &error);

/// The start page's language for an interface language: "ja", "pt" or "en".
[[nodiscard]] QString browserLang(const QString &sessionLang);
/// The language attribute of the receiver's page: "ja" for "jp", else the code itself.
[[nodiscard]] QString pageLang(const QString &sessionLang);

/// The core host's browser sign-in start URL, every value percent-encoded in full.
[[nodiscard]] QString socialStartUrl(const QString &provider, const QString &challenge,
                                     const QString &state, const QString &redirect,
                                     const QString &sessionLang);

/// A URL without its query and fragment, for the log.
[[nodiscard]] QString withoutQuery(const QString &url);

} // namespace klogin
