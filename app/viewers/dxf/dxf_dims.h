#pragma once

// Automatic dimensions of a DXF drawing: the sizes a shop drawing needs that the file itself does
// not state (overall size or outer diameter, hole groups, slots, radii, chamfers, chains of
// spans, centre and slot marks). Pure functions of a parsed drawing; no widgets; any thread.

#include "viewers/dxf/dxf_drawing.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <atomic>

/// What an automatic dimension measures.
enum class DxfDimKind {
    width,
    height,
    outerDia,
    outlineX,
    outlineY,
    hole,
    chainX,
    chainY,
    slotLen,
    slotWid,
    radius,
    chamfer,
    center,
    slot,
};

/// "DxfDimKind.<name>" (test output and logs).
[[nodiscard]] QString dxfDimKindText(DxfDimKind kind);

/// One automatic dimension, in drawing coordinates. Immutable value.
struct DxfDim {
    DxfDimKind kind = DxfDimKind::width;
    QString text;          ///< the label as shown; empty for centre and slot marks
    QPointF p1;            ///< first anchor, or the feature point of a point-like kind
    QPointF p2;            ///< second anchor of a linear kind; (0, 0) otherwise
    double r = 0;          ///< feature radius of outerDia, hole, center and slot
    QList<QPointF> points; ///< every feature point a grouped label refers to
    QList<QPointF> dirs;   ///< one unit direction per point (radius and chamfer labels)
    QRectF box;            ///< the slot's box (slotLen, slotWid, slot)

    /// "DxfDim(DxfDimKind.<name>, <text>)".
    [[nodiscard]] QString toString() const;
};

/// The automatic dimensions and how much searching they took.
struct DxfDimsResult {
    QList<DxfDim> dims;
    /// Neighbour pair tests made; past `kDxfDimsBudget` the list is empty.
    qint64 pairTests = 0;
    bool overBudget = false;
};

/// Pair tests one computation may make before it gives up on automatic dimensions altogether
/// (never a partial list); a real plate of thousands of features uses a small part of it.
inline constexpr qint64 kDxfDimsBudget = 400'000'000;

/// The automatic dimensions of `drawing`, in the order: size, outline chains, holes, position
/// chains, slots, radii, chamfers, centre marks, slot marks.
/// `cancel`, when given and set, ends the search early with no dimensions (the worker's
/// owner went away).
[[nodiscard]] QList<DxfDim> computeDxfDims(const DxfDrawing &drawing,
                                           const std::atomic<bool> *cancel = nullptr);
/// The same with the search count (benchmarks and tests).
[[nodiscard]] DxfDimsResult computeDxfDimsCounted(const DxfDrawing &drawing,
                                                  qint64 budget = kDxfDimsBudget,
                                                  const std::atomic<bool> *cancel = nullptr);

/// The box of every finite point of the drawing's paths (its bounds when there is none).
[[nodiscard]] QRectF dxfOutlineBounds(const DxfDrawing &drawing);
