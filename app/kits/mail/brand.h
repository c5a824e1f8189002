#pragma once

// The mail kit's look: its brand record, its light and dark colour tokens and its line icons.

#include "core/json.h"
#include "kits/mail/brand_palette.h"

#include <QColor>
#include <QIcon>
#include <QString>

namespace velmail {

/// The kit's branding: names, logo and four accent colours (opaque). Value type; any thread.
struct Brand {
    QString appName = QStringLiteral("VelMail");
    QString name = QStringLiteral("Vel");
    QString nameAccent = QStringLiteral("Mail");
    QString company = QStringLiteral("VELMAR");
    QString tagline;
    QString logo = QStringLiteral("/brisel-mail-mark.png");
    QColor accent;
    QColor accentWeak;
    QColor accentInk;
    QColor accent2;

    /// The built-in brand the session starts from (fixed colours, the Portuguese tagline).
    [[nodiscard]] static Brand builtIn();
    /// Texts with their defaults; colours parsed, the three derived ones from the accent when
    /// absent, empty or unreadable. Throws `BadRecord` when a key holds neither text nor null.
    [[nodiscard]] static Brand fromJson(const kjson::Object &json);
    /// The ten keys in order, colours as "#rrggbb".
    [[nodiscard]] kjson::Object toJson() const;
    /// A copy in `color`: accent and accent2 the colour, the weak tint and the ink derived.
    [[nodiscard]] Brand withAccent(const QColor &color) const;
    /// Channel by channel a + (b − a) × t, rounded half away from zero; opaque.
    [[nodiscard]] static QColor mix(const QColor &a, const QColor &b, double t);
    /// "#", blanks removed; three digits doubled; six hexadecimal digits, else `fallback`.
    [[nodiscard]] static QColor hex(const QString &text, const QColor &fallback);
    /// "#rrggbb" in lower case.
    [[nodiscard]] static QString print(const QColor &color);
};

/// The kit's colour tokens, light or dark, on a brand: the brand's accents over the scheme's
/// inks, lines and grounds.
struct Tokens : brand_palette::Scheme {
    QColor accent;
    QColor accentWeak;
    QColor accentInk;
    QColor accent2;
    bool dark = false;

    [[nodiscard]] static Tokens of(const Brand &brand, bool dark);
    /// Each colour interpolated at `t`; `dark` is the other's from 0.5 on (or when `t` is not a
    /// number).
    [[nodiscard]] Tokens lerp(const Tokens &other, double t) const;
};

/// The kit's line icon `name` (24-unit drawings, stroke 2, round caps), tinted in `color`; an
/// unknown name gives the program's help-outline icon. UI thread.
[[nodiscard]] QIcon icon(const QString &name, const QColor &color);
/// Whether the kit's table has a drawing of that name.
[[nodiscard]] bool hasIcon(const QString &name);

} // namespace velmail
