/*
 * Supplies the colours, photo headers and text clean-up that the floor pages apply to server data.
 * Card colours come from a table of named roles; a role without a row gets colours derived from
 * its tone, with a light tint mixed over white for the icon box. The text readers keep no state
 * beyond their compiled patterns, while the photo headers depend on the current session and the
 * configured base address.
 */
#include "dadi/dadi_look.h"

#include "core/config.h"
#include "core/session.h"
#include "dadi/dadi_theme.h"
#include "ui/theme/font_asset.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstring>

QColor dadiMix(const QColor &color, double opacity)
{
    // Out-of-range opacities are clamped, so each channel stays between 255 and the colour's own
    // value. A channel of 55 at 0.25 gives 191.25 + 13.75 = 205. The alpha of `color` itself is
    // ignored.
    const double a = std::clamp(opacity, 0.0, 1.0);
    const auto channel = [a](int c) { return int(std::lround(255 * (1 - a) + c * a)); };
    return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

// ---- Readers

QColor dadiHex(const QString &css)
{
    return KTheme::fromCss(css, KRole::kAccent);
}

QColor dadiToneColor(qint64 tone)
{
    switch (tone) {
    case 2:
        return DadiTokens::kRoutine.fg;
    case 3:
        return DadiTokens::kReport.fg;
    case 4:
        return DadiTokens::kRegister.fg;
    default:
        return KRole::kAccent;
    }
}

DadiRoleColors DadiRoleColors::of(const QString &role, qint64 tone)
{
    struct Row {
        const char *role;
        QRgb fill, border, accent, iconBox, icon, badge;
        const char *badgeIcon;
    };
    static constexpr Row kRows[] = {
        {"qr", 0xFFFFFBEB, 0xFFFDE68A, 0xFFD97706, 0xFFFEF3C7, 0xFFB45309, 0xFFB45309,
         "fas fa-qrcode"},
        {"lookup", 0xFFF0F9FF, 0xFFBAE6FD, 0xFF0284C7, 0xFFE0F2FE, 0xFF0369A1, 0xFF0369A1,
         "fas fa-magnifying-glass"},
        {"routine", 0xFFF0FDF4, 0xFFBBF7D0, 0xFF15803D, 0xFFDCFCE7, 0xFF166534, 0xFF166534,
         "fas fa-arrows-rotate"},
        {"report", 0xFFEFF6FF, 0xFFBFDBFE, 0xFF2563EB, 0xFFDBEAFE, 0xFF1D4ED8, 0xFF2563EB,
         "fas fa-chart-bar"},
        {"register", 0xFFF0FDFA, 0xFF99F6E4, 0xFF0F766E, 0xFFCCFBF1, 0xFF0F766E, 0xFF0F766E,
         "fas fa-pen-to-square"},
        {"view", 0xFFF7F5FF, 0xFFDDD6FE, 0xFF7C3AED, 0xFFEDE9FE, 0xFF6D28D9, 0xFF7C3AED,
         "fas fa-eye"},
    };
    // The match is exact and case-sensitive; "QR" finds no row and takes the fallback below.
    for (const Row &row : kRows) {
        if (role == QLatin1String(row.role))
            return {QColor(row.fill),
                    QColor(row.border),
                    QColor(row.accent),
                    QColor(row.iconBox),
                    QColor(row.icon),
                    QColor(row.badge),
                    4,
                    QString::fromLatin1(row.badgeIcon)};
    }
    const QColor c = dadiToneColor(tone);
    // Only tones 3 and 4 have a tinted fill. Tone 2 gets its teal accent on white, like the blue
    // default.
    const QColor fill = tone == 3   ? DadiTokens::kReport.bg
                        : tone == 4 ? DadiTokens::kRegister.bg
                                    : Qt::white;
    return {fill, DadiTokens::kTileLine, c, dadiMix(c, 0.1), c, c, 3, QString()};
}

KMediaHeaders dadiAuthFor(const QString &url)
{
    // The bearer token goes only to the workspace's own https origin: a photo address is
    // server data and may name any host.
    const std::optional<QString> &token = KSession::instance().token();
    if (!url.contains(QLatin1String("/api/mobile/")) || !token || token->isEmpty())
        return {};
    const QUrl photo(url);
    const QUrl base(KConfig::baseUrl());
    // Passing 443 as the default port makes an address without a port equal to one that spells out
    // ":443".
    if (photo.scheme() != QLatin1String("https") || base.scheme() != QLatin1String("https") ||
        photo.host().compare(base.host(), Qt::CaseInsensitive) != 0 ||
        photo.port(443) != base.port(443) || !photo.userInfo().isEmpty())
        return {};
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token}};
}

bool dadiDesktop(const QWidget *widget)
{
    // Measures the top-level window, not the widget, so a narrow pane in a wide window still
    // counts as desktop. Null gives false.
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->width() >= kDadiDesktopFrom;
}

QString dadiCollapse(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Trimming last removes the single blank that a leading or trailing run leaves.
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

QString dadiStripImageMarkers(const QString &text)
{
    // At least one digit is required, so "[[img:]]" stays in the text.
    static const QRegularExpression marker(QStringLiteral("\\[\\[img:\\d+\\]\\]"));
    return QString(text).remove(marker).trimmed();
}
