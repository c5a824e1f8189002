#pragma once

#include <QtGlobal>

// Font sizes of the work orders area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace work_orders_type {

/// Paint tile.
inline constexpr qreal kPaintTilePx = 9.5;

/// Drawing file tile.
inline constexpr qreal kDrawingFileTilePx = 13;

/// Frame width.
inline constexpr qreal kFrameWidthIsEmptyPx = 10;

/// Gyoumu file chip.
inline constexpr qreal kGyoumuFileChipBadgePx = 10;

/// Piece drawing thumb.
inline constexpr qreal kPieceDrawingThumbPx = 11;

/// Drawing thumb.
inline constexpr int kDrawingThumbTitleLabelPx = 16;
inline constexpr int kDrawingThumbMorePx = 13;

/// Gyoumu case files.
inline constexpr int kGyoumuCaseFilesPickTitlePx = 17;
inline constexpr int kGyoumuCaseFilesTitlePx = 13;
inline constexpr int kGyoumuCaseFilesFileNamePx = 14;
inline constexpr qreal kGyoumuCaseFilesExtPx = 11.5;
inline constexpr int kGyoumuCaseFilesTitleBoldPx = 15;
inline constexpr qreal kGyoumuCaseFilesNoFilesPx = 13.5;
inline constexpr qreal kGyoumuCaseFilesHeadingPx = 12.5;
inline constexpr int kGyoumuCaseFilesTitleLabelPx = 14;
inline constexpr int kGyoumuCaseFilesSubPx = 12;
inline constexpr qreal kGyoumuCaseFilesNonePx = 12.5;

/// Piece detail.
inline constexpr qreal kPieceDetailTextPx = 14.5;
inline constexpr int kPieceDetailFactLabelPx = 11;
inline constexpr int kPieceDetailFactPx = 14;
inline constexpr int kPieceDetailTitlePx = 14;
inline constexpr qreal kPieceDetailNonePx = 13.5;
inline constexpr int kPieceDetailLabelPx = 12;
inline constexpr int kPieceDetailNoPx = 11;
inline constexpr int kPieceDetailDigitsPx = 24;
inline constexpr qreal kPieceDetailBadgePx = 11.5;
inline constexpr int kPieceDetailMarkPx = 16;
inline constexpr int kPieceDetailRowNamePx = 16;
inline constexpr int kPieceDetailQuantityPx = 14;
inline constexpr int kPieceDetailNextPx = 14;
inline constexpr qreal kPieceDetailRestPx = 13.5;
inline constexpr int kPieceDetailSharedBarPx = 12;
inline constexpr int kPieceDetailEmptyPx = 14;
inline constexpr qreal kPieceDetailHintPx = 12.5;
inline constexpr int kPieceDetailTitleBlackPx = 18;

/// Wo palette.
inline constexpr int kWoPaletteFileExtensionPx = 10;

/// Wo widgets.
inline constexpr int kWoWidgetsMessagePx = 15;

} // namespace work_orders_type
