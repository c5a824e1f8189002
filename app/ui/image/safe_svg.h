#pragma once

#include <QByteArray>

#include <optional>

/// An SVG picture made safe to hand to QtSvg: at most `kMaxSvgBytes`, well-formed XML, without
/// a document type declaration (no entities) and without `<image>` elements that point
/// anywhere but an inline "data:" address (QtSvg would read local files for them). Nothing
/// when the bytes are too large or no XML. Pure; any thread.
inline constexpr qint64 kMaxSvgBytes = 5LL * 1024 * 1024;
[[nodiscard]] std::optional<QByteArray> kSafeSvg(const QByteArray &bytes);
