#pragma once

#include "ui/theme/roles.h"

#include <QColor>
#include <QStringView>

#include <optional>
#include <string_view>

/// The meaning a server's tone word carries ("success", "warning", "danger", …). Every word
/// the server sends for a state, a figure or a chip reads through `kToneKindOf`; what it
/// looks like comes from a `KToneMap` (the program's `kToneMap`, or an area's own variant in
/// its style header).
enum class KToneKind {
    Neutral, ///< "neutral", "muted", "secondary", "default", an unknown or empty word
    Accent,  ///< "primary", "accent", "brand"
    Info,    ///< "info", "notice"
    Success, ///< "success", "ok", "good", "done", "positive"
    Warning, ///< "warning", "warn", "caution", "attention", "pending"
    Danger,  ///< "danger", "error", "critical", "urgent", "bad", "alert", "negative", "failed"
    /// Past a warning, short of danger (stale work, a task due today): no server word names
    /// it; an area reaches it from its own words.
    Severe,
};

/// The three colours of a tone: text and icon, ground, and line (border, bar).
struct KToneColors {
    QColor fg;
    QColor bg;
    QColor line;
    bool operator==(const KToneColors &other) const = default;
};

/// The colours of each tone kind. The program's map is `kToneMap`; an area whose screens give
/// other colours declares its own `constexpr KToneMap` in its style header. Pure constants.
struct KToneMap {
    KToneColors neutral;
    KToneColors accent;
    KToneColors info;
    KToneColors success;
    KToneColors warning;
    KToneColors danger;
    /// Unless given, the danger colours (a map of six kinds reads `Severe` as danger).
    KToneColors severe = danger;

    [[nodiscard]] constexpr const KToneColors &of(KToneKind kind) const
    {
        switch (kind) {
        case KToneKind::Severe:
            return severe;
        case KToneKind::Accent:
            return accent;
        case KToneKind::Info:
            return info;
        case KToneKind::Success:
            return success;
        case KToneKind::Warning:
            return warning;
        case KToneKind::Danger:
            return danger;
        case KToneKind::Neutral:
            break;
        }
        return neutral;
    }
    /// The colours of a server's tone word (unknown words: neutral).
    [[nodiscard]] KToneColors of(QStringView word) const;

    /// This map with `kind` in `colors`, for an area variant that differs in a few kinds.
    [[nodiscard]] constexpr KToneMap with(KToneKind kind, KToneColors colors) const
    {
        KToneMap map = *this;
        switch (kind) {
        case KToneKind::Neutral:
            map.neutral = colors;
            break;
        case KToneKind::Accent:
            map.accent = colors;
            break;
        case KToneKind::Info:
            map.info = colors;
            break;
        case KToneKind::Success:
            map.success = colors;
            break;
        case KToneKind::Warning:
            map.warning = colors;
            break;
        case KToneKind::Danger:
            map.danger = colors;
            break;
        case KToneKind::Severe:
            map.severe = colors;
            break;
        }
        return map;
    }
};

/// An ARGB value (0xAARRGGBB) as a colour, at compile time, for style headers that write
/// their colours so.
[[nodiscard]] constexpr QColor kArgb(QRgb argb)
{
    return QColor(qRed(argb), qGreen(argb), qBlue(argb), qAlpha(argb));
}

/// One colour as a whole tone (text, ground and line alike), for areas that paint a tone in
/// a single colour (a dot, a bar, a figure).
[[nodiscard]] constexpr KToneColors kToneSolid(QColor color)
{
    return {color, color, color};
}
/// Text on a ground, the line in the ground's colour.
[[nodiscard]] constexpr KToneColors kToneOn(QColor fg, QColor bg)
{
    return {fg, bg, bg};
}

/// The program's tones: strong text on a pale ground with a light line.
inline constexpr KToneMap kToneMap{
    {KRole::kTextSecondary, KRole::kSurfaceMuted, KRole::kBorder},
    {KRole::kAccentStrong, KRole::kAccentSoft, KRole::kAccentLine},
    {KRole::kInfo, KRole::kInfoSoft, KTone::kSky500},
    {KRole::kSuccessStrong, KRole::kSuccessSoft, KTone::kGreen200},
    {KRole::kWarningStrong, KRole::kWarningSoft, KTone::kAmber200},
    {KRole::kDangerStrong, KRole::kDangerSoft, KTone::kRed300},
};

/// The kind of a server's tone word, as written (lower case, no blanks); an unknown or empty
/// word is `Neutral`.
[[nodiscard]] KToneKind kToneKindOf(QStringView word);
/// The kind of a tone word the map knows, or none for another word (an area that gives its
/// own words, or its own colour to unknown ones, asks first).
[[nodiscard]] std::optional<KToneKind> kToneKindIfKnown(QStringView word);
/// The program's colours of a server's tone word (`kToneMap.of(word)`).
[[nodiscard]] KToneColors kToneOf(QStringView word);
/// The kind's usual word ("success" for `Success`), for building a word from a state.
[[nodiscard]] QStringView kToneWord(KToneKind kind);
/// The kind's usual word as the name of an answer's member, for answers that name a member
/// after a tone: a tile's "danger" flag, a "warning" text or flag beside a result, a "success"
/// flag (`kjson::isTrue(tile, kToneKey(KToneKind::Danger))`). The same words as `kToneWord`.
[[nodiscard]] constexpr std::string_view kToneKey(KToneKind kind)
{
    switch (kind) {
    case KToneKind::Accent:
        return "primary";
    case KToneKind::Info:
        return "info";
    case KToneKind::Success:
        return "success";
    case KToneKind::Warning:
        return "warning";
    case KToneKind::Danger:
    case KToneKind::Severe:
        return "danger";
    case KToneKind::Neutral:
        break;
    }
    return "neutral";
}
