#pragma once

#include "kits/whats_new/whats_new.h"
#include "ui/theme/chip_style.h"

#include <QColor>
#include <QWidget>

class QPainter;

/// The colour of a note's kind: green for new, the primary colour for improved, amber for
/// fixed; `dark` picks the forms for a dark surface.
[[nodiscard]] QColor whatsNewTypeColor(WhatsNewType type, bool dark = false);
/// Paints the kind's icon (sparkles, a rising trend, a wrench in a circle) into `box`.
void whatsNewPaintTypeIcon(QPainter &painter, const QRectF &box, WhatsNewType type,
                           const QColor &color);

/// The pill that names a note's kind: the kind's sign (15 pixels, drawn to the half pixel)
/// 5 before its 12.5-pixel bold name, 10 pixels at the sides and 4 above and below, the kind's
/// colour on itself at 12 %, measured to the text exactly.
inline constexpr int kWhatsNewChipPadX = 10;
inline constexpr int kWhatsNewChipPadY = 4;
inline constexpr int kWhatsNewChipIcon = 15;
inline constexpr int kWhatsNewChipIconGap = 5;
inline constexpr qreal kWhatsNewChipText = 12.5;
inline constexpr qreal kWhatsNewChipGround = 0.12;
inline constexpr KChipStyle kWhatsNewChip =
    kChip.withFont(kWhatsNewChipText, QFont::Bold)
        .withPadding({kWhatsNewChipPadX, kWhatsNewChipPadY, kWhatsNewChipPadX, kWhatsNewChipPadY})
        .withIcon(kWhatsNewChipIcon, kWhatsNewChipIconGap)
        .withExactIcon()
        .withSlack(0)
        .withTextOverPadding();
/// The chip style of a kind (its colour).
[[nodiscard]] KChipStyle whatsNewTypeChipStyle(WhatsNewType type);
/// The chip that names a note's kind (a chip label whose sign is drawn by
/// `whatsNewPaintTypeIcon`). Fixed at its size; owned by `parent`. UI thread.
[[nodiscard]] KChipLabel *whatsNewTypeChip(WhatsNewType type, const WhatsNewStrings &strings,
                                           QWidget *parent = nullptr);
