#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// Readers of route arguments and the value specs of the route tables. Pure; any thread.

/// A decimal integer with an optional sign and nothing else around it; 0 when the text is not
/// one or does not fit in 64 bits.
[[nodiscard]] qint64 kDecimal(const QString &text);
/// The same parse, with none for a text that is not a decimal integer or does not fit.
[[nodiscard]] std::optional<qint64> kDecimalValue(const QString &text);

/// What a table row builds its screen from: the parameters of `KNav::open` and the route
/// argument.
struct KRouteInput {
    qint64 id = 0;
    QString label;
    QString webUrl;
    kjson::Object args;
    QString routeArg;

    /// The value of `args` under `key` in text form; "" when absent or null.
    [[nodiscard]] QString text(std::string_view key) const;
    /// `text(key)` as a decimal integer (0 when it is not one: 12.0 and words give 0).
    [[nodiscard]] qint64 number(std::string_view key) const;
    /// `number(key)` when it is at least 1, otherwise `id`.
    [[nodiscard]] qint64 recordId(std::string_view key) const;
};

/// The values of a screen from a row's spec: "role=source" pairs separated by ";". Sources:
/// "t:key" text argument ("t:key|fallback" when it is empty), "n:key" number argument, "r:key"
/// record id, "id", "label", "url", "args", "ra" route argument, "c:text" a fixed text,
/// "i:n" a fixed integer, "b:0"/"b:1" a fixed flag, "o:" an empty map.
[[nodiscard]] kjson::Object kRouteValues(const char *spec, const KRouteInput &input);
/// Why a value spec is malformed, or "" when every pair parses strictly: each pair is
/// "role=source" with a role named once, a known source kind, a key after "t:", "n:" and "r:",
/// a decimal after "i:", "0" or "1" after "b:", nothing after "o:", "id", "label", "url",
/// "args" and "ra", and a fallback ("|") only after "t:". `kRouteValues` itself reads leniently;
/// the area registry refuses rows that fail here.
[[nodiscard]] QString kRouteSpecError(const char *spec);
