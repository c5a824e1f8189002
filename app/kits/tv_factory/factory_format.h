#pragma once

// The number, duration and stage-glyph formats that the factory television views share.
// Widget-free value functions; any thread.

#include "core/json.h"
#include "kits/tv_frame/tv_frame.h"

#include <QString>

namespace factory_common {

/// A number with at most one decimal (halves away from zero): thousands grouped with "." and a
/// decimal comma in "pt", else "," and a decimal point; no decimal when it rounds to a whole
/// number; "-" before a negative value that does not round to 0. Non-finite values give "0".
/// 1234.56 → "1,234.6" ("1.234,6" in pt), 9.96 → "10", 0.96 → "1".
[[nodiscard]] QString num(double value, const QString &lang);
/// What `num` shows of `value` in one language, as signed tenths: two values of one key read
/// alike (non-finite values read as 0).
[[nodiscard]] qint64 numKey(double value);

/// A duration in whole minutes, at least 0: "7m" below an hour, "1h05m" below a day, else the
/// whole days followed by `dayUnit` ("d" when empty).
[[nodiscard]] QString span(qint64 ms, const QString &dayUnit);

/// A running clock of whole seconds, at least 0: hours (not padded), minutes and seconds
/// ("1:02:05", "12:00:00").
[[nodiscard]] QString clock(qint64 ms);

/// The decimal text of `n` with a leading "0" from 9 down.
[[nodiscard]] QString pad2(qint64 n);

/// A stage's glyph: a solid-font code point, or the outlined Material icon `material` (drawn
/// through `KIcons::pixmap` in the glyph's size and colour) when that is not empty.
struct StageGlyph {
    VaduIcon icon{0xF013};
    QString material;
    bool operator==(const StageGlyph &) const = default;
};

/// The glyph of a stage's icon name ("fa-truck"); the gear for names outside the table.
[[nodiscard]] StageGlyph stageGlyph(const QString &name);

/// A stage glyph as a kit element of `side` pixels in `color`.
[[nodiscard]] V2Item *stageGlyphItem(const StageGlyph &glyph, qreal side, const QColor &color);

} // namespace factory_common
