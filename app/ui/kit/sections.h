#pragma once

#include "ui/theme/theme.h"

#include <QColor>
#include <QMargins>
#include <QString>

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

/// The colours of a tinted box: soft fill, border and text of one status family.
struct KBoxColors {
    QColor fill;
    QColor line;
    QColor text;
};

/// The families of `kBox`.
enum class KBoxTone {
    Neutral, ///< muted surface, strong border, secondary text
    Accent,  ///< accent soft fill, accent line, deep accent text
    Success,
    Warning,
    Danger,
    Info,
    Attention, ///< late, overdue (orange)
};

/// The colours of a family, from the roles.
[[nodiscard]] KBoxColors kBoxColors(KBoxTone tone);

/// A section: a frame and the column its content goes into. Owned by the frame's parent.
struct KSection {
    QFrame *frame = nullptr;
    QVBoxLayout *column = nullptr;
};

/// A framed box: `fill` inside a `lineWidth`-pixel border of `line`, corners of radius
/// `radius`. Its style sheet is keyed to `objectName`, so children keep their own look; the
/// caller gives it its layout. UI thread.
[[nodiscard]] QFrame *kFramedBox(const QString &objectName, const QColor &fill, const QColor &line,
                                 int radius = KTheme::kRadiusSmall, QWidget *parent = nullptr,
                                 int lineWidth = KTheme::kLineWidth);

/// A card: the surface role, a one-pixel border role, radius `radius`, `padding` inside and
/// `spacing` between the column's children. Its style sheet is keyed to `objectName`, so
/// children keep their own look. UI thread.
[[nodiscard]] KSection kCardSection(const QString &objectName, QWidget *parent = nullptr,
                                    QMargins padding = QMargins(14, 14, 14, 14),
                                    int radius = KTheme::kRadiusCard,
                                    int spacing = KTheme::kSpaceS);

/// A tinted box of a family (soft fill, its line, radius `radius`), `padding` inside. UI thread.
[[nodiscard]] KSection kBoxSection(const QString &objectName, KBoxTone tone,
                                   QWidget *parent = nullptr,
                                   QMargins padding = QMargins(12, 10, 12, 10),
                                   int radius = KTheme::kRadiusSmall,
                                   int spacing = KTheme::kSpaceXs);

/// A plain-text label in a box family's text colour, for the inside of `kBoxSection`.
[[nodiscard]] QLabel *kBoxText(const QString &text, KBoxTone tone, QWidget *parent = nullptr);

/// A field row: the label (13, muted text role) over or beside the value (14, body text role),
/// both plain text, the label `labelWidth` pixels wide when beside (0: above the value). A
/// blank value shows an em dash. UI thread.
[[nodiscard]] QWidget *kFieldRow(const QString &label, const QString &value, int labelWidth = 0,
                                 QWidget *parent = nullptr);
