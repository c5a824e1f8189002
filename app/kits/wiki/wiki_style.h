#pragma once

#include "kits/wiki/wiki_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QSize>

// The help wiki's colours and sizes.
namespace wiki_style {

inline constexpr int kTileThumb = 56;
inline constexpr int kTileRadius = 10;
inline constexpr int kNewsPictureWidth = 84;
inline constexpr int kNewsPictureHeight = 120;
inline constexpr int kArticleImageMax = 520;
inline constexpr int kPendingHeight = 160;
inline constexpr int kFallbackHeight = 72;
inline constexpr int kEmptyHeight = 260;
inline constexpr double kZoomScrim = 0.87;
inline constexpr double kZoomMax = 5.0;
/// The least size of every button on a wiki page.
inline constexpr QSize kButtonMin{48, 40};

inline constexpr QColor kNeutral = KRole::kSurfaceMuted;
inline constexpr QColor kMuted = KRole::kTextMuted;
inline constexpr QColor kText = KRole::kText;
inline constexpr QColor kPrimary = KTheme::kPrimary;
inline constexpr QColor kLine = KRole::kBorder;
/// An icon in the primary colour on its tint: a note's box, a tab's tile, a card without a
/// picture.
inline constexpr KToneColors kPrimaryMark = kToneOn(kPrimary, KRole::kAccentTint);
/// White on black: a video's poster ground, its play disc and duration badge, the zoom view's
/// close button.
inline constexpr KToneColors kVideo = kToneOn(KTone::kWhite, KTone::kBlack);

/// A news item's kind: 12-pixel demibold on a tint of its tone (`newsTone`), 10 by 4 of padding,
/// measured to the text's advance.
inline constexpr KChipStyle kNewsPill = kChip.withFont(wiki_type::kStyleNewsPillPx, QFont::DemiBold)
                                            .withPadding(QMargins(10, 4, 10, 4))
                                            .withSlack(0)
                                            .withTextOverPadding();

/// The pill colour of a news item's kind: "new" green, "fixed" orange, else the primary
/// colour (the release notes' tones).
inline constexpr KPaletteRow<QColor> kNewsTones[] = {
    {u"new", KTone::kFloorGreenHover},
    {u"fixed", KTone::kRust},
};
inline QColor newsTone(const QString &type)
{
    return kPaletteOf(kNewsTones, type, KTheme::kPrimary);
}

/// The outlined icon of a tab (also on its tiles).
inline QString tabIcon(const QString &tab)
{
    if (tab == u"start")
        return QStringLiteral("flag");
    if (tab == u"screens")
        return QStringLiteral("dashboard");
    if (tab == u"faq")
        return QStringLiteral("quiz");
    if (tab == u"problems")
        return QStringLiteral("build_circle");
    return QStringLiteral("campaign");
}

} // namespace wiki_style
