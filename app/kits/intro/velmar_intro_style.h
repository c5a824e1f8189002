#pragma once

#include "ui/theme/roles.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

/// A text style of the intro: font (size in logical pixels, weight, letter spacing, the
/// style's font fallbacks) and colour.
struct VelmarTextStyle {
    QFont font;
    QColor color;
};

/// Colours and fonts of the splash and the error view. Constant value.
struct VelmarIntroStyle {
    QColor background = Qt::white;
    QColor ink = KTone::kCharcoal;
    QColor accent = KTone::kBrand;
    QStringList fontFallback{QStringLiteral("Hiragino Kaku Gothic ProN"),
                             QStringLiteral("Hiragino Sans"),
                             QStringLiteral("Yu Gothic UI"),
                             QStringLiteral("Yu Gothic"),
                             QStringLiteral("Meiryo"),
                             QStringLiteral("Noto Sans JP"),
                             QStringLiteral("Noto Sans CJK JP")};
    bool dark = false;

    /// Size in logical pixels; colour defaults to `ink`, weight to 400, spacing to 0.
    [[nodiscard]] VelmarTextStyle text(double size, std::optional<QColor> color = {},
                                       double letterSpacing = 0, int weight = 400) const;
};

/// The four texts of the intro in one language.
struct VelmarIntroStrings {
    QString developedBy;
    QString loading;
    QString failed;
    QString retry;

    friend bool operator==(const VelmarIntroStrings &, const VelmarIntroStrings &) = default;

    /// The texts for a language code, with the intro's overrides first. An empty code follows
    /// the device's preferred locales (`QLocale::system().uiLanguages()`). Japanese when
    /// nothing matches. Never fails.
    [[nodiscard]] static VelmarIntroStrings
    resolve(const QString &language, const QHash<QString, VelmarIntroStrings> &overrides = {});
    /// `resolve` with the device's preferred locales given.
    [[nodiscard]] static VelmarIntroStrings
    resolve(const QString &language, const QHash<QString, VelmarIntroStrings> &overrides,
            const QList<QLocale> &deviceLocales);
};
