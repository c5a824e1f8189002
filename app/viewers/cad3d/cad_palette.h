#pragma once

// The 3D model viewer's colours: the picked faces, the focused part, the dimension lines, the
// selection tags and the grey of hidden parts. One name per meaning (ARGB).

#include "ui/theme/chip_style.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QRgb>

#include <array>

namespace cadpal {

/// An ARGB value as a colour, at compile time.
[[nodiscard]] constexpr QColor argb(QRgb value)
{
    return QColor(qRed(value), qGreen(value), qBlue(value), qAlpha(value));
}

inline constexpr QRgb kSceneGround = 0xFFF4F6F9;
/// The first and the second picked face, in turn: their tint, measure card and tag.
inline constexpr std::array<QRgb, 2> kPickedFaces = {0xFF7DD3FC, 0xFFFCD34D};
inline constexpr QRgb kPairCard = 0xFFE2E8F0;
inline constexpr QRgb kFocusPart = 0xFFBFDBFE;
inline constexpr QRgb kDimLine = 0xFF1D4ED8;
inline constexpr QRgb kDimBox = 0x661D4ED8;
/// Text: part names, tags, the section chips and the parts list's title.
inline constexpr QRgb kInk = 0xFF0F172A;
/// A measure tag: its text, ground and outline (a picked face's tag takes the face's colour as
/// its ground).
inline constexpr KToneColors kTag{argb(kInk), argb(0xFFFFFFFF), argb(0xFF334155)};
/// A measure tag's chip: its text 6 by 3 pixels inside a 4-pixel rounded box outlined 0.8
/// pixels wide on its edge (over the model, at fractions of a pixel), the text at its start.
inline constexpr KChipStyle kTagChip = ::kChip.withBorder(4)
                                           .withPadding({6, 3, 6, 3})
                                           .withLineWidth(0.8)
                                           .withTextAtStart()
                                           .withLineOnEdge();
inline constexpr QRgb kHint = 0xFF64748B;
inline constexpr QRgb kHiddenPart = 0xFF94A3B8;
inline constexpr QRgb kCard = 0xF2FFFFFF;
inline constexpr QRgb kPanel = 0xFFFFFFFF;
inline constexpr QRgb kPanelLine = 0xFFE2E8F0;
inline constexpr QRgb kPanelHead = 0xFFF1F5F9;
/// The section bar's chips, off and on: text, ground and line.
inline constexpr KToneColors kChip{argb(kInk), argb(0xFFF1F5F9), argb(kPanelLine)};
inline constexpr KToneColors kChipOn{argb(0xFF1D4ED8), argb(0xFFDBEAFE), argb(0xFF93C5FD)};

} // namespace cadpal

/// The model views' drawing palette: data of their pictures, like the renderer's.
namespace cadpal::views {

inline constexpr QRgb kSceneBackground = 0xFFF4F6F9;
inline constexpr QRgb kAxisX = 0xFFDC2626;
inline constexpr QRgb kAxisY = 0xFF16A34A;
inline constexpr QRgb kAxisZ = 0xFF2563EB;
inline constexpr QRgb kCubeOutline = 0xFF475569;
inline constexpr QRgb kCubeLabel = 0xFF1E293B;
inline constexpr QRgb kDimension = 0xFF15803D;
inline constexpr QRgb kPaper = 0xFFFFFFFF;

} // namespace cadpal::views
