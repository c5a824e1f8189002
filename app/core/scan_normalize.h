#pragma once

#include "core/scan_table.h"

#include <QString>

#include <optional>

/// Turns what a keyboard-wedge reader typed into the text printed in the code: removes
/// control characters, HTML entities, the AIM symbology prefix and surrounding quotes, folds
/// full-width ASCII, repairs a reader set to another keyboard layout than the device's (from
/// the shared `ScanTable`) and undoes percent-encoding of URL punctuation. The answer carries
/// the input as `raw`, the repaired layout, suffix "none", source "hid" and 0 ms per
/// character. Codes typed by hand or read by a camera go through it too. Pure; any thread.
[[nodiscard]] ScanRead scanNormalize(const QString &input);
/// The same with another table (tests, benchmarks).
[[nodiscard]] ScanRead scanNormalize(const QString &input, const ScanTable &table);

/// True for a reader configuration code: after trimming white space, one code point repeated
/// at least 16 times. Such codes set the reader up and are never handed to screens.
[[nodiscard]] bool scanIsReaderConfigCode(const QString &text);

/// Removes spaces, tabs, line feeds, carriage returns, NULs and vertical tabs at both ends
/// (and no other white space).
[[nodiscard]] QString scanTrim(const QString &text);
/// Percent-decoding of every "%XX" (hex digits of either case) into bytes, other characters as
/// their UTF-8, the whole read back as UTF-8 with malformed sequences as U+FFFD; "+" stays.
[[nodiscard]] QString scanRawUrlDecode(const QString &text);
/// The first layout of the table that the text does not rule out and one of whose expressions
/// matches it, or null.
[[nodiscard]] const ScanLayout *scanDetectLayout(const QString &text, const ScanTable &table);
/// Every character of the text through the layout's map, all at once (never chained).
[[nodiscard]] QString scanApplyMap(const QString &text, const ScanLayout &layout);

/// The text of a field after removing the characters of a burst (`raw`) that reached it late:
/// the longest ending of the field that is an ending of `raw` goes, one character only when it
/// is the whole field. Nothing when nothing matches. Works on code points.
[[nodiscard]] std::optional<QString> scanLateTailCut(const QString &field, const QString &raw);

/// A raw text for display: each control character (U+0000–U+001F, U+007F) as "<" + its code in
/// two upper-case hex digits + ">" (a carriage return shows as "<0D>").
[[nodiscard]] QString scanVisible(const QString &raw);
