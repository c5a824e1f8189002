#pragma once

#include <QImage>
#include <QString>

#include <optional>

/// The error-correction level of a QR code: about 7, 15, 25 or 30 % of the code may be lost.
enum class KQrLevel { L, M, Q, H };

/// The modules of a QR code of `text` (UTF-8, error correction `level`, no quiet zone) as a
/// one-pixel-per-module grey image, 0 dark and 255 light; null when the text is empty or too
/// long for a QR symbol.
[[nodiscard]] QImage kQrModules(const QString &text, KQrLevel level = KQrLevel::M);

/// A QR code of `text` as a `px` × `px` picture, square dark modules on white, with error
/// correction `level` and a quiet zone of the code's own proportions (four modules), or of at
/// least `marginPx` pixels on every side when given (the code then fills the rest, centred, in
/// whole pixels per module where they fit). A text that fits no QR symbol (or an empty one)
/// gives a white square, never a failure. Any thread.
[[nodiscard]] QImage kQrImage(const QString &text, int px, KQrLevel level = KQrLevel::M,
                              std::optional<int> marginPx = std::nullopt);
