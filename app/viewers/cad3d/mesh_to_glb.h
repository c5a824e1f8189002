#pragma once

// Model files of the 3D viewer's formats turned into one GLB, and the load of a model file into
// the analysed model: binary and ASCII STL, Wavefront OBJ, glTF with embedded buffers, and GLB
// (the server's "preview.glb" previews too). Every reader and writer is a pure function of its
// input, run on a one-shot worker; a hostile file ends in a named error, never a crash, a hang
// or a huge allocation.

#include "core/unset_list.h"
#include "viewers/cad3d/cad_mesh.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <boost/json/fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

/// The failure of a conversion: "too_big", "bad_file", "empty", "degenerate" (no triangle with
/// an area) or "external_buffer".
class MeshModelError final : public std::runtime_error {
public:
    explicit MeshModelError(const QString &code)
        : std::runtime_error(("MeshModelError: " + code).toStdString()), m_code(code)
    {
    }

    [[nodiscard]] QString code() const { return m_code; }

private:
    QString m_code;
};

/// The largest STL, OBJ or .gltf file converted, and the most triangles a file may hold.
constexpr qsizetype kMeshMaxFileBytes = 157286400;
constexpr std::size_t kMeshMaxTriangles = 1500000;
/// OBJ files stop here as well: the GLB reader refuses more vertices anyway.
constexpr std::size_t kMeshMaxVertices = 4500000;

/// Positions of an STL file, nine floats per triangle, turned from Z up to Y up (every number
/// written; `resize(n)` on the list leaves new ones unset).
[[nodiscard]] KUnsetList<float> parseStl(const QByteArray &bytes);

namespace cad_detail {
/// `parseStl` of an ASCII STL with the text read in the given slices, on the calling thread:
/// one from the start, one from each cut (byte offsets, ascending, within the text). A cut may
/// fall anywhere, inside a facet or a number; the floats and errors are those of one slice.
[[nodiscard]] KUnsetList<float> parseStlTextSlices(QByteArrayView text,
                                                   std::span<const std::size_t> cuts);
} // namespace cad_detail

/// Drops the triangles without an area (nine floats each, as `parseStl` gives them) in place and
/// gives the list back the memory they held; the triangles kept stay in their order. How many
/// were kept. A triangle with a corner that is no number is kept (the reader refuses it).
std::size_t keepTrianglesWithArea(KUnsetList<float> &positions);

/// The triangles of an OBJ file (UTF-8): all its vertices and the fans of its faces.
struct ObjMesh {
    std::vector<uint32_t> indices;
    std::vector<float> positions;
};
[[nodiscard]] ObjMesh parseObj(QByteArrayView text);

/// A GLB of one mesh with the default material; without `indices` every three vertices make a
/// triangle.
[[nodiscard]] QByteArray glbFromTriangles(std::span<const float> positions,
                                          const std::vector<uint32_t> *indices = nullptr);

/// The URIs of a .gltf file's buffers that point outside it.
[[nodiscard]] QStringList gltfExternalUris(const QByteArray &bytes);
/// A .gltf file with its embedded (data URI) buffers packed into one GLB.
[[nodiscard]] QByteArray gltfBuildGlb(const QByteArray &bytes);

/// The GLB container of a JSON document and its binary chunk (left out when empty).
[[nodiscard]] QByteArray glbContainer(const boost::json::object &json, QByteArrayView bin);
/// Compact JSON text: keys in their order, integers bare, reals in their shortest form that
/// reads back (whole ones with ".0").
[[nodiscard]] QByteArray compactJson(const boost::json::value &value);

/// Gives every primitive without a material a default one; the input itself when nothing
/// changes or it cannot be read.
[[nodiscard]] QByteArray glbWithDefaultMaterial(const QByteArray &bytes);

/// The file's lower-case extension ("" without a dot), the query after "?" cut off.
[[nodiscard]] QString meshExtension(const QString &name);

/// The GLB of a model file: converted by its extension, any other passed on as it is.
[[nodiscard]] QByteArray modelToGlb(const QString &name, const QByteArray &bytes);

/// The whole load on the calling thread: conversion, default material, reading and analysis.
/// Throws `MeshModelError`, `Vadu3dError` or `CadModelError`.
[[nodiscard]] CadModel loadCadModelNow(const QString &name, const QByteArray &bytes);

/// Called on the awaiting thread with the model as read (shaded, before its analysis: see
/// `CadReadMesh`), and awaited before the analysis starts. The read model is drawn while the
/// analysis runs; its lists pass to the finished model, so whoever keeps it takes the finished
/// one as soon as the load returns, before drawing again.
using CadReadShown = std::function<QCoro::Task<void>(std::shared_ptr<const CadModel>)>;

/// The whole load in one-shot workers; any thread may await it. The file is read (its bytes let
/// go once read) and handed to `shown`, then analysed. Its errors arrive with their own types
/// (`MeshModelError`, `Vadu3dError`, `CadModelError`; memory running out as `MeshModelError`
/// "too_big"): those of the file and of its checks before `shown` is called.
[[nodiscard]] QCoro::Task<std::shared_ptr<const CadModel>>
loadCadModel(QString name, QByteArray bytes, CadReadShown shown = {});
