#pragma once

#include "core/json.h"
#include "core/media_cache.h"
#include "ui/theme/fa_icons.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <optional>

/// The floor module's shared look (its icons are the `KFaIcon`s of ui/theme): the colour mix of
/// the web-style tiles, the role and tone colours of the hub's cards, and the tolerant readers
/// every floor page uses on server data. UI thread for the widgets; the functions are pure.

/// `color` with its opacity replaced by `opacity` (0 to 1), laid over opaque white.
[[nodiscard]] QColor dadiMix(const QColor &color, double opacity);

/// A CSS colour from a floor page, blue (#2563EB) when it does not read.
[[nodiscard]] QColor dadiHex(const QString &css);

/// The colour of a section tone: 2 teal, 3 orange, 4 violet, anything else blue.
[[nodiscard]] QColor dadiToneColor(qint64 tone);

/// The colours of an action card by its role.
struct DadiRoleColors {
    QColor fill;
    QColor border;
    QColor accent;
    QColor iconBox;
    QColor icon;
    QColor badge;
    int stripe = 3;
    /// The badge icon of a named role, or "" for the fallback set.
    QString badgeIcon;

    /// The row of a named role ("qr", "lookup", "routine", "report", "register", "view"),
    /// else the fallback built from the tone.
    [[nodiscard]] static DadiRoleColors of(const QString &role, qint64 tone);
};

/// The headers for loading a tile photo: "Authorization" with the session's bearer token, only
/// for an https address on the workspace's own host and port under "/api/mobile/".
[[nodiscard]] KMediaHeaders dadiAuthFor(const QString &url);

/// True when the window of `widget` is at least 1180 logical pixels wide.
[[nodiscard]] bool dadiDesktop(const QWidget *widget);
/// Views at least this wide draw the hub's cards wide.
inline constexpr int kDadiWideFrom = 561;
inline constexpr int kDadiDesktopFrom = 1180;

/// Runs of white space made one blank, trimmed (one-line previews).
[[nodiscard]] QString dadiCollapse(const QString &text);
/// A reading text without its image markers ("[[img:12]]"), trimmed.
[[nodiscard]] QString dadiStripImageMarkers(const QString &text);
