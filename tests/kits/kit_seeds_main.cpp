// Writes the seed corpora of the television kit's reader fuzz targets (fuzz/corpus/tv_dxf and
// fuzz/corpus/tv_glb, the 3D model analysis' fuzz/corpus/cad_analysis) and the sample workspace's
// drawing upload from the kit samples: brisel-kit-seeds <source folder>. Run again after changing
// the samples.
#include "kit_samples.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <limits>

namespace {

// Makes the folder with its missing parents, then writes the bytes over whatever an earlier run
// left there; truncation keeps the tail of a longer old file out of a shorter new one. A folder
// that cannot be made shows up as a failed open. The result is true only if write() took as many
// bytes as were given.
bool writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace

// Takes the source folder as its single argument. The exit code is 2 for a wrong argument count, 1
// if some seed could not be written and 0 otherwise, so a script can tell wrong use from a write
// error.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brisel-kit-seeds <source folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString dxf = root + QStringLiteral("/fuzz/corpus/tv_dxf");
    const QString glb = root + QStringLiteral("/fuzz/corpus/tv_glb");
    // Gathers the results with &=, which does not short-circuit as && does: after one failure the
    // remaining seeds are still written, and the failure still reaches the exit code.
    bool ok = true;
    QByteArray crlf = ksamples::bracketDxf();
    // The same drawing with Windows line ends. Each LF becomes CR LF, which suits a sample that
    // has bare LF ends; one with CR LF already in it would get a second CR.
    crlf.replace("\n", "\r\n");
    ok &= writeSeed(dxf, QStringLiteral("bracket.dxf"), ksamples::bracketDxf());
    // The workspace's upload gets the same bytes as the bracket seed, so a change to bracketDxf()
    // reaches both on the next run.
    ok &= writeSeed(root + QStringLiteral("/tools/sample_server/data/media/uploads/drawings"),
                    QStringLiteral("suporte-42b.dxf"), ksamples::bracketDxf());
    ok &= writeSeed(dxf, QStringLiteral("bracket_crlf.dxf"), crlf);
    // DXF text is pairs of a group code line and a value line, so dropping one line shifts the
    // meaning of all that follow. Block S has its base point at 10,10 and inserts S again before
    // its ENDBLK, so a reader has to bound the nesting. The bulge of 0.5 on the closed polyline is
    // the tangent of a quarter of the arc's angle, about 106 degrees. The entity section inserts S
    // with scales 2 and -1, a mirror image, turned by 90 degrees.
    ok &= writeSeed(
        dxf, QStringLiteral("blocks.dxf"),
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nS\n10\n10\n20\n10\n"
        "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n0.5\n0\nVERTEX\n10\n3\n20\n0\n"
        "0\nVERTEX\n10\n3\n20\n3\n0\nSEQEND\n0\nTEXT\n10\n1\n20\n1\n1\n%%c4\n"
        "0\nINSERT\n2\nS\n10\n1\n20\n1\n41\n0.5\n50\n15\n0\nENDBLK\n0\nENDSEC\n" +
            ksamples::dxfEntities("0\nINSERT\n2\nS\n10\n0\n20\n0\n41\n2\n42\n-1\n50\n90\n"));
    // Curves whose end lies before their start: the arc runs from 350 to 10 degrees, a sweep of 20
    // through zero, and the ellipse from parameter 1 to 0.5, nearly a full turn. The spline has
    // three control points but no degree or knots. A bulge of -1 makes a clockwise half circle.
    // The MTEXT comes in pieces, group 3 for the early ones and group 1 for the last, which join
    // to "ABC" with "D" on a new line.
    ok &= writeSeed(
        dxf, QStringLiteral("curves.dxf"),
        ksamples::dxfEntities("0\nARC\n10\n0\n20\n0\n40\n5\n50\n350\n51\n10\n"
                              "0\nELLIPSE\n10\n0\n20\n0\n11\n4\n21\n1\n40\n0.3\n41\n1\n42\n0.5\n"
                              "0\nSPLINE\n10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n1\n"
                              "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n42\n-1\n10\n2\n20\n0\n"
                              "0\nMTEXT\n10\n0\n20\n0\n3\nA\n3\nB\n1\n{\\fArial;C}\\PD\n"));

    // The drawing viewer's samples: the sample workspace's drawings and the reader's seeds.
    const QString drawings = root + QStringLiteral("/tools/sample_server/data/drawings");
    const QString viewer = root + QStringLiteral("/fuzz/corpus/viewer_dxf");
    ok &= writeSeed(drawings, QStringLiteral("base-pilar.dxf"), ksamples::basePilarDxf());
    ok &= writeSeed(drawings, QStringLiteral("guard-bracket.dxf"), ksamples::guardBracketDxf());
    ok &= writeSeed(drawings, QStringLiteral("flange-f6.dxf"), ksamples::flangeDxf());
    ok &= writeSeed(root + QStringLiteral("/tools/sample_server/data/media/uploads/r"),
                    QStringLiteral("guard-bracket.dxf"), ksamples::guardBracketDxf());
    // These repeat the workspace drawings above under names with underscores. The fuzz target gets
    // its own copies, while the sample server keeps the names its data uses.
    ok &= writeSeed(viewer, QStringLiteral("base_pilar.dxf"), ksamples::basePilarDxf());
    ok &= writeSeed(viewer, QStringLiteral("guard_bracket.dxf"), ksamples::guardBracketDxf());
    ok &= writeSeed(viewer, QStringLiteral("flange.dxf"), ksamples::flangeDxf());
    ok &= writeSeed(viewer, QStringLiteral("bracket.dxf"), ksamples::bracketDxf());
    // Text and dimension cases. In a dimension text "<>" stands for the measured value, and a
    // single space suppresses the text. The raw DIMENSION has neither a text nor a block, so its
    // value must come from its points: 0,0 to 30,40 measures 50. Both angular dimensions name
    // "*D1", the name given to the block in the first argument, and the two must stay equal.
    ok &= writeSeed(
        viewer, QStringLiteral("texts_dims.dxf"),
        ksamples::dxfFile(ksamples::dxfAngleBlock("*D1"),
                          ksamples::DxfWriter()
                              .raw("0\nTEXT\n10\n0\n20\n0\n11\n10\n21\n4\n72\n5\n73\n2\n1\n"
                                   "  \\S1^2; %%c5 \\U+2205\n")
                              .mtext(0, 10, 3, 9, "{\\H2;\\LA}\\PB\\~C")
                              .linearDim(0, 0, 50, 10, 0, 20, 30, "<> H7")
                              .linearDim(0, 0, 50, 10, 0, 20, 0, " ")
                              .raw("0\nDIMENSION\n70\n1\n10\n0\n20\n5\n13\n0\n23\n0\n"
                                   "14\n30\n24\n40\n")
                              .radialDim(3, 0, 0, 6, 0)
                              .radialDim(4, 0, 0, 0, 3, "R<>")
                              .angularDim("*D1", 0, 0, 0.5)
                              .angularDim("*D1", 0, 0, -1)
                              .body()));
    // Numbers that parse but upset arithmetic. 1e300 is a valid double, yet its square overflows
    // to infinity and it does not fit a float. The ellipse has no axis ratio (group 40), and its
    // parameters 1e308 and -1e308 lie 2e308 apart, more than a double holds. The closed polyline
    // has a huge bulge on a chord of length zero. Block S inserts itself here too, next to a line
    // that reaches 1e300.
    ok &= writeSeed(
        viewer, QStringLiteral("hostile.dxf"),
        ksamples::dxfFile(
            ksamples::dxfBlock(
                "S", 5, 5,
                ksamples::DxfWriter().line(0, 0, 1e300, 1).insert("S", 1, 0, 2, 2, 45).body()),
            ksamples::DxfWriter()
                .insert("S", 0, 0, -1, 1e300, 1e300)
                .arc(0, 0, 5, 1e300, -1e300)
                .raw("0\nARC\n10\nnan\n20\n0\n40\ninf\n50\nnan\n51\n1\n"
                     "0\nELLIPSE\n10\n0\n20\n0\n11\n1\n21\n0\n41\n1e308\n42\n-1e308\n"
                     "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n42\n1e300\n10\n0\n20\n0\n")
                .body()));

    ok &= writeSeed(glb, QStringLiteral("cube.glb"), ksamples::cubeGlb());
    ok &= writeSeed(glb, QStringLiteral("two_nodes.glb"), ksamples::twoNodeGlb());
    ok &= writeSeed(glb, QStringLiteral("quantised.glb"), ksamples::quantisedGlb());
    ok &= writeSeed(glb, QStringLiteral("grid.glb"), ksamples::gridGlb(4, 3));
#if KSAMPLES_ENCODER
    // Only a build with the encoder writes this seed and the three streams below. Other builds
    // skip them without an error and leave the files of an earlier run as they are.
    ok &= writeSeed(glb, QStringLiteral("packed_cube.glb"), ksamples::packedCubeGlb());
    // Raw compressed streams (not starting with 'g'): mode, count, stride, filter, stream.
    QByteArray vertices = ksamples::packed(ksamples::cubePositions());
    // The length of 4 is needed because the header contains zero bytes: without it QByteArray
    // would stop at the first one and the header would be empty. A GLB file starts with "glTF", so
    // a first byte of 0, 1 or 2 cannot be mistaken for one.
    ok &= writeSeed(glb, QStringLiteral("stream_vertices.bin"),
                    QByteArray("\x00\x02\x02\x00", 4) + ksamples::encodeVertices(vertices, 8, 12));
    // The two iterators come from separate calls, which is valid only as long as cubeIndices()
    // refers to one and the same container each time.
    const std::vector<unsigned> triangles(ksamples::cubeIndices().begin(),
                                          ksamples::cubeIndices().end());
    ok &= writeSeed(glb, QStringLiteral("stream_triangles.bin"),
                    QByteArray("\x01\x0C\x01\x00", 4) + ksamples::encodeTriangles(triangles, 8));
    // The same cube indices as in the triangle stream, encoded the other way; the mode byte
    // changes from 1 to 2 to match the encoder used, and the two must be changed together.
    ok &= writeSeed(glb, QStringLiteral("stream_sequence.bin"),
                    QByteArray("\x02\x09\x01\x00", 4) + ksamples::encodeSequence(triangles, 8));
#endif
    // The sample library's 3D models: the bench assembly, the gate preview the conversion
    // service answers for portao.step, a binary STL, an OBJ and a .gltf drawn in metres.
    const QString models =
        root + QStringLiteral("/tools/sample_server/data/project_library/models");
    ok &= writeSeed(models, QStringLiteral("bancada.glb"), ksamples::benchGlb());
    ok &= writeSeed(models, QStringLiteral("portao-preview.glb"), ksamples::gateGlb());
    ok &= writeSeed(models, QStringLiteral("suporte-motor.stl"),
                    ksamples::stlBinary(ksamples::motorBracket(), "suporte-motor"));
    ok &= writeSeed(models, QStringLiteral("polia-v.obj"), ksamples::objText(ksamples::pulley()));
    {
        // A bar 0.3 long, 0.02 high and 0.05 deep. The cylinder's offsets follow from it: 0.02 is
        // the height of its top, 0.025 half its depth, and 0.27 lies 0.03 before its end. Resizing
        // the box means adjusting them. Both shapes are joined into one mesh, so the file gets one
        // node with one name.
        ksamples::Mesh arm = ksamples::boxMesh(0, 0, 0, 0.3, 0.02, 0.05);
        arm.append(ksamples::stoodUp(ksamples::cappedCylinder(32, 0.015, 0.06), 0.27, 0.02, 0.025));
        ok &= writeSeed(
            models, QStringLiteral("suporte-luminaria.gltf"),
            ksamples::gltfText(ksamples::meshNodes({arm}, {QStringLiteral("Braço da luminária")})));
    }
    // The 3D model analysis: small meshes of every shape its tests use, with and without ranges.
    const QString cad = root + QStringLiteral("/fuzz/corpus/cad_analysis");
    ok &= writeSeed(cad, QStringLiteral("cube.bin"),
                    ksamples::cadAnalysisInput(ksamples::cubeMesh()));
    ok &= writeSeed(cad, QStringLiteral("cube_inwards.bin"),
                    ksamples::cadAnalysisInput(ksamples::cubeMesh(true)));
    // The same mesh as cube.bin; only the ranges are added, so a different outcome between the two
    // seeds comes from them.
    ok &= writeSeed(cad, QStringLiteral("cube_ranges.bin"),
                    ksamples::cadAnalysisInput(ksamples::cubeMesh(), {4, 4}));
    ok &= writeSeed(cad, QStringLiteral("cylinder_12.bin"),
                    ksamples::cadAnalysisInput(ksamples::cappedCylinder(12, 4, 10)));
    ok &= writeSeed(cad, QStringLiteral("cylinder_32.bin"),
                    ksamples::cadAnalysisInput(ksamples::cappedCylinder(32, 4, 10)));
    ok &= writeSeed(cad, QStringLiteral("bore_270.bin"),
                    ksamples::cadAnalysisInput(ksamples::boreWall(36, 270, 5, 20)));
    ok &= writeSeed(cad, QStringLiteral("sphere_patch.bin"),
                    ksamples::cadAnalysisInput(ksamples::spherePatch(10)));
    ok &= writeSeed(cad, QStringLiteral("chamfer.bin"),
                    ksamples::cadAnalysisInput(ksamples::chamferedPlate(20)));
    ok &= writeSeed(cad, QStringLiteral("tetrahedra.bin"),
                    ksamples::cadAnalysisInput(ksamples::tetrahedra(12), {8, 8, 8}));
    ok &= writeSeed(cad, QStringLiteral("three_on_one_edge.bin"),
                    ksamples::cadAnalysisInput(ksamples::threeOnOneEdge()));
    ok &= writeSeed(cad, QStringLiteral("bored_plate.bin"),
                    ksamples::cadAnalysisInput(ksamples::boredPlate(1, 1, 16)));
    ksamples::Mesh notFinite = ksamples::cubeMesh();
    // Spoils a single number in a separate cube mesh. With three floats to a vertex, index 4 is 1
    // × 3 + 1, the second coordinate of the second vertex; everything else stays finite, so a
    // check of just the first vertex would miss it.
    notFinite.positions[4] = std::numeric_limits<float>::quiet_NaN();
    ok &= writeSeed(cad, QStringLiteral("not_finite.bin"), ksamples::cadAnalysisInput(notFinite));
    // Model files of the 3D viewer: STL, OBJ, .gltf and GLB, one folder per reader, and the
    // whole load (first byte: 0 STL, 1 OBJ, 2 .gltf, 3 GLB, 4 preview).
    const ksamples::Mesh cube = ksamples::cubeMesh();
    const QByteArray stlBinary = ksamples::stlBinary(cube);
    // A text STL begins with the word "solid", and this binary one has the same word in its
    // header. A reader that decides by the first word alone would take it for text.
    const QByteArray stlSolid = ksamples::stlBinary(cube, "solid cube");
    const QByteArray stlAscii = ksamples::stlAscii(cube);
    const QByteArray obj = ksamples::objText(ksamples::cappedCylinder(12, 4, 10));
    // Meshes and names are matched by position. The GLB below is built from the same two lists, so
    // both containers carry the same model.
    const QByteArray gltf = ksamples::gltfText(ksamples::meshNodes(
        {cube, ksamples::tetrahedra(2)}, {QStringLiteral("body"), QStringLiteral("pins")}));
    const QByteArray modelGlb =
        ksamples::meshNodes({cube, ksamples::tetrahedra(2)},
                            {QStringLiteral("body"), QStringLiteral("pins")})
            .glb();
    const QString corpus = root + QStringLiteral("/fuzz/corpus/");
    ok &= writeSeed(corpus + QStringLiteral("cad_stl"), QStringLiteral("binary.stl"), stlBinary);
    ok &=
        writeSeed(corpus + QStringLiteral("cad_stl"), QStringLiteral("solid_header.stl"), stlSolid);
    ok &= writeSeed(corpus + QStringLiteral("cad_stl"), QStringLiteral("ascii.stl"), stlAscii);
    ok &= writeSeed(corpus + QStringLiteral("cad_obj"), QStringLiteral("cylinder.obj"), obj);
    // One small text with many OBJ oddities: CR LF, lone CR and LF line ends, spaces before a
    // keyword, and faces that name texture and normal entries the file does not have. Negative
    // indices count back from the last vertex, so with three vertices -3, -2 and -1 mean 1, 2 and
    // 3. The second face repeats vertex 1; split as a fan it gives 1-2-3 and the empty triangle
    // 1-3-1.
    ok &= writeSeed(corpus + QStringLiteral("cad_obj"), QStringLiteral("relative.obj"),
                    "v 0 0 0\r\nv 1 0 0\rv 1 1 0\n  f -3/1/1 -2//2 -1\nf 1 2 3 1\n");
    ok &= writeSeed(corpus + QStringLiteral("cad_gltf"), QStringLiteral("two_nodes.gltf"), gltf);
    ok &= writeSeed(corpus + QStringLiteral("cad_glb_material"), QStringLiteral("two_nodes.glb"),
                    modelGlb);
    ok &= writeSeed(corpus + QStringLiteral("cad_glb_material"), QStringLiteral("cube.glb"),
                    ksamples::cubeGlb());
    ok &= writeSeed(corpus + QStringLiteral("cad_part_ranges"), QStringLiteral("two_nodes.glb"),
                    modelGlb);
    ok &= writeSeed(corpus + QStringLiteral("cad_part_ranges"), QStringLiteral("two_node_cube.glb"),
                    ksamples::twoNodeGlb());
    // The selector is a char, not a string: '\0' puts one real zero byte in front, while the
    // literal "\0" would count as empty and add nothing.
    ok &=
        writeSeed(corpus + QStringLiteral("cad_load"), QStringLiteral("stl.bin"), '\0' + stlBinary);
    // Text and binary STL share selector 0, so telling them apart is left to the load itself.
    ok &= writeSeed(corpus + QStringLiteral("cad_load"), QStringLiteral("stl_ascii.bin"),
                    '\0' + stlAscii);
    ok &= writeSeed(corpus + QStringLiteral("cad_load"), QStringLiteral("obj.bin"), '\1' + obj);
    ok &= writeSeed(corpus + QStringLiteral("cad_load"), QStringLiteral("gltf.bin"), '\2' + gltf);
    ok &=
        writeSeed(corpus + QStringLiteral("cad_load"), QStringLiteral("glb.bin"), '\3' + modelGlb);
    ok &= writeSeed(corpus + QStringLiteral("cad_load"), QStringLiteral("preview.bin"),
                    '\4' + ksamples::cubeGlb());
    // One message covers any failure and does not name the file. Seeds that could be written stay
    // on disk.
    if (!ok) {
        std::fprintf(stderr, "could not write the seeds\n");
        return 1;
    }
    return 0;
}
