#pragma once

#include <QString>

#include <optional>

/// The derivation of the extra languages ("tl", "zh", "vi", "es"): their per-key texts and
/// the dictionary that turns English phrases held by code into them (fixed phrases, then
/// templates with slots). Reads the shared text tables; any thread.
class KExtra final {
public:
    KExtra() = delete;

    /// The per-key text of an extra language, or nothing.
    [[nodiscard]] static std::optional<QString> key(const QString &lang, const QString &key);
    /// An English phrase in an extra language; the phrase itself when nothing applies (and for
    /// every other language).
    [[nodiscard]] static QString text(const QString &lang, const QString &english);
};
