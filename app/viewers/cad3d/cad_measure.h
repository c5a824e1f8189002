#pragma once

// What the model viewer shows for one or two picked faces, and the hole diameters of a model.
// Pure functions of the read-only model; the UI thread.

#include "viewers/cad3d/cad_mesh.h"

#include <QList>
#include <QString>

/// One line of a measurement: the text key of its label and the formatted value.
struct CadMeasureLine {
    QString key;
    QString value;

    friend bool operator==(const CadMeasureLine &, const CadMeasureLine &) = default;
};

/// A measurement: its kind ("plane", "cylinder", "hole", "curved", "distance", "angle"), which
/// picks the card's icon, and its lines in display order.
struct CadMeasure {
    QString kind;
    QList<CadMeasureLine> lines;
};

/// One face: its area and normal, or its diameter, radius and length.
[[nodiscard]] CadMeasure cadMeasureOne(const CadFace &face, const QString &language);
/// Two faces: the distance or the angle between them.
[[nodiscard]] CadMeasure cadMeasureTwo(const CadModel &model, const CadFace &a, const CadFace &b,
                                       const QString &language);

/// The face's distinct corner vertices in order of first use, at most 1500 of them (spread evenly).
[[nodiscard]] std::vector<uint32_t> cadFaceVertices(const CadModel &model, int faceId);

/// Hole diameters (to a tenth of a millimetre) and how many holes have each, most frequent first
/// and, at equal counts, smallest first.
struct CadHoleGroup {
    double diameter = 0;
    int count = 0;

    friend bool operator==(const CadHoleGroup &, const CadHoleGroup &) = default;
};
[[nodiscard]] QList<CadHoleGroup> cadHoleGroups(const CadModel &model);
