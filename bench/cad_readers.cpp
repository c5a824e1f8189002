// The 3D model viewer's file readers against other readers of the same formats, on generated
// meshes, in one run:
// - a binary STL of 1,000,000 triangles read at least twice as fast as assimp reads it from
//   memory (no post-processing);
// - an ASCII STL of 500,000 triangles at least as fast as assimp;
// - an OBJ of 1,000,000 triangles at least as fast as tinyobjloader;
// - a .gltf carrying 60 MB of data URIs packed into a GLB at least as fast as tinygltf loads it;
// - the whole load of the binary STL (conversion, reading, analysis) beside assimp's import
//   with joined vertices and normals (reported, no goal);
// - a frame timer on the UI thread while a 100 MiB STL loads on its worker: its longest gap
//   within 1.2× of the longest gap of an idle run as long;
// - the whole load of a 1,500,000-triangle binary STL file (reading, first model, analysis) in
//   a process of its own (this program run again doing only that) within the time that
//   `f3d --no-render` takes to read the same file, both timed from their spawn to their end,
//   and its peak memory within 1.5× of f3d's (the largest resident size of each process, as
//   GNU time reports it for the process it starts: a process this program started with
//   posix_spawn runs in this program's memory until it loads its own, so its rusage peak is
//   never below this program's, which holds the generated meshes).
// Run with `make bench BENCH=cad_readers`.
#include "bench_support.h"
#include "kit_samples.h"

#include "viewers/cad3d/mesh_to_glb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <QCoro/QCoroTask>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

extern char **environ;

#if __has_include(<assimp/Importer.hpp>)
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#define CAD_BENCH_ASSIMP 1
#endif
#if __has_include(<tiny_obj_loader.h>)
#include <tiny_obj_loader.h>
#define CAD_BENCH_TINYOBJ 1
#endif
#if __has_include(<tiny_gltf.h>)
#include <tiny_gltf.h>
#define CAD_BENCH_TINYGLTF 1
#endif

namespace {

/// The first `triangles` triangles of a bored plate large enough for them.
ksamples::Mesh plate(std::size_t triangles)
{
    ksamples::Mesh mesh = ksamples::boredPlate(89, 89);
    mesh.indices.resize(triangles * 3);
    return mesh;
}

const QByteArray &binaryStl()
{
    static const QByteArray bytes = ksamples::stlBinary(plate(1000000));
    return bytes;
}

const QByteArray &asciiStl()
{
    static const QByteArray bytes = ksamples::stlAscii(plate(500000));
    return bytes;
}

const QByteArray &objFile()
{
    static const QByteArray bytes = ksamples::objText(plate(1000000));
    return bytes;
}

/// 937,500 separate triangles (positions and indices: 45 MB), whose Base64 is 60 MB.
const QByteArray &gltfFile()
{
    static const QByteArray bytes = [] {
        const ksamples::Mesh soup = plate(937500).unwelded();
        return ksamples::gltfText(ksamples::meshNodes({soup}));
    }();
    return bytes;
}

/// An ASCII STL of about 100 MiB (some 600,000 triangles).
const QByteArray &probeStl()
{
    static const QByteArray bytes = [] {
        const qsizetype perTriangle = ksamples::stlAscii(plate(1000)).size() / 1000;
        return ksamples::stlAscii(plate(std::size_t((100 << 20) / perTriangle + 1)));
    }();
    return bytes;
}

void BM_StlBinary(benchmark::State &state)
{
    const QByteArray &bytes = binaryStl();
    for (auto _ : state) {
        const KUnsetList<float> positions = parseStl(bytes);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["triangles"] = 1000000;
}
BENCHMARK(BM_StlBinary)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StlAscii(benchmark::State &state)
{
    const QByteArray &bytes = asciiStl();
    for (auto _ : state) {
        const KUnsetList<float> positions = parseStl(bytes);
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["mb"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_StlAscii)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The process's peak resident size in MiB since the last `resetPeak`.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// 1,500,000 triangles at one point and one with an area (75 MB): loaded for the viewer.
void BM_StlFlatTriangles(benchmark::State &state)
{
    static const QByteArray bytes = [] {
        QByteArray out(84 + 50 * qsizetype(kMeshMaxTriangles), '\0');
        qToLittleEndian<quint32>(quint32(kMeshMaxTriangles), out.data() + 80);
        for (qsizetype t = 0; t < qsizetype(kMeshMaxTriangles); ++t) {
            for (int k = 0; k < 9; ++k)
                qToLittleEndian<float>(2.5f, out.data() + 84 + 50 * t + 12 + 4 * k);
        }
        const float real[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        for (int k = 0; k < 9; ++k)
            qToLittleEndian<float>(real[k], out.data() + 84 + 12 + 4 * k);
        return out;
    }();
    resetPeak();
    const double before = peakMiB();
    int triangles = 0;
    for (auto _ : state) {
        const CadModel model = loadCadModelNow(QStringLiteral("flat.stl"), bytes);
        triangles = model.triangleCount();
        benchmark::DoNotOptimize(model.positions.data());
    }
    state.counters["triangles_kept"] = triangles;
    state.counters["peak_growth_mib"] = peakMiB() - before;
}
BENCHMARK(BM_StlFlatTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Obj(benchmark::State &state)
{
    const QByteArray &bytes = objFile();
    for (auto _ : state) {
        const ObjMesh mesh = parseObj(bytes);
        benchmark::DoNotOptimize(mesh.indices.data());
    }
    state.counters["mb"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_Obj)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Gltf(benchmark::State &state)
{
    const QByteArray &bytes = gltfFile();
    for (auto _ : state) {
        const QByteArray glb = gltfBuildGlb(bytes);
        benchmark::DoNotOptimize(glb.constData());
    }
    state.counters["mb"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_Gltf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadBinaryStl(benchmark::State &state)
{
    const QByteArray &bytes = binaryStl();
    for (auto _ : state) {
        const std::shared_ptr<const CadModel> model =
            QCoro::waitFor(loadCadModel(QStringLiteral("part.stl"), bytes));
        benchmark::DoNotOptimize(model.get());
    }
}
BENCHMARK(BM_LoadBinaryStl)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef CAD_BENCH_ASSIMP
void assimpRead(benchmark::State &state, const QByteArray &bytes, unsigned flags)
{
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene *scene =
            importer.ReadFileFromMemory(bytes.constData(), std::size_t(bytes.size()), flags, "stl");
        if (!scene)
            state.SkipWithError(importer.GetErrorString());
        benchmark::DoNotOptimize(scene);
    }
}

void BM_AssimpStlBinary(benchmark::State &state)
{
    assimpRead(state, binaryStl(), 0);
}
BENCHMARK(BM_AssimpStlBinary)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AssimpStlAscii(benchmark::State &state)
{
    assimpRead(state, asciiStl(), 0);
}
BENCHMARK(BM_AssimpStlAscii)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AssimpImportBinaryStl(benchmark::State &state)
{
    assimpRead(state, binaryStl(), aiProcess_JoinIdenticalVertices | aiProcess_GenSmoothNormals);
}
BENCHMARK(BM_AssimpImportBinaryStl)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

#ifdef CAD_BENCH_TINYOBJ
void BM_TinyObj(benchmark::State &state)
{
    const std::string text = objFile().toStdString();
    for (auto _ : state) {
        tinyobj::ObjReader reader;
        if (!reader.ParseFromString(text, std::string()))
            state.SkipWithError("tinyobjloader failed");
        benchmark::DoNotOptimize(reader.GetAttrib().vertices.data());
    }
}
BENCHMARK(BM_TinyObj)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

#ifdef CAD_BENCH_TINYGLTF
void BM_TinyGltf(benchmark::State &state)
{
    const QByteArray &bytes = gltfFile();
    for (auto _ : state) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error;
        std::string warning;
        if (!loader.LoadASCIIFromString(&model, &error, &warning, bytes.constData(),
                                        unsigned(bytes.size()), std::string()))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(model.buffers.data());
    }
}
BENCHMARK(BM_TinyGltf)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

/// A frame timer on this (the UI) thread: the longest time between two of its ticks, from its
/// start until `stop` returns true after a tick.
class FrameProbe {
public:
    FrameProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(16);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }

    /// The longest gap so far, counting the time since the last tick.
    [[nodiscard]] double longestMs() const
    {
        return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6;
    }
    [[nodiscard]] double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

/// How long the last probed load took, so that the idle run lasts as long.
double g_loadMs = 1000;

void BM_ProbeLoading(benchmark::State &state)
{
    const QByteArray &bytes = probeStl();
    double longest = 0;
    for (auto _ : state) {
        FrameProbe probe;
        const std::shared_ptr<const CadModel> model =
            QCoro::waitFor(loadCadModel(QStringLiteral("probe.stl"), bytes));
        benchmark::DoNotOptimize(model.get());
        // Read before the model is let go: releasing it is no part of the load (a screen keeps
        // it while it shows it).
        g_loadMs = probe.elapsedMs();
        longest = std::max(longest, probe.longestMs());
    }
    state.counters["gap_ms"] = longest;
    state.counters["load_ms"] = g_loadMs;
    state.counters["mib"] = double(bytes.size()) / double(1 << 20);
}
BENCHMARK(BM_ProbeLoading)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ProbeIdle(benchmark::State &state)
{
    double longest = 0;
    for (auto _ : state) {
        FrameProbe probe;
        QEventLoop loop;
        QTimer::singleShot(int(g_loadMs), &loop, &QEventLoop::quit);
        loop.exec();
        longest = std::max(longest, probe.longestMs());
    }
    state.counters["gap_ms"] = longest;
}
BENCHMARK(BM_ProbeIdle)->Unit(benchmark::kMillisecond)->Iterations(2);

/// The flag that runs this program as the loading process: the file to load follows it.
constexpr char kLoadFlag[] = "--load-model-file";

/// The whole load of a model file in this process: 0 when it gave a model.
int loadModelFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QByteArray bytes = file.readAll();
    file.close();
    const std::shared_ptr<const CadModel> model =
        QCoro::waitFor(loadCadModel(QStringLiteral("part.stl"), std::move(bytes)));
    return model && model->triangleCount() > 0 ? 0 : 1;
}

/// A binary STL of 1,500,000 triangles (75 MB) in a file of its own, written once.
const QString &bigStlPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString at = dir.filePath(QStringLiteral("plate-1500k.stl"));
        QFile file(at);
        if (file.open(QIODevice::WriteOnly))
            file.write(ksamples::stlBinary(plate(1500000)));
        return at;
    }();
    return path;
}

/// One process run from its spawn to its end: its wall time and largest resident size.
struct ProcessRun {
    double wallMs = 0;
    double peakMb = 0;
    std::string fault;
};

ProcessRun runProcess(const std::string &program, std::vector<std::string> args)
{
    ProcessRun run;
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"));
    if (time.isEmpty()) {
        run.fault = "GNU time is not installed (make bench installs it from "
                    "scripts/bench-packages.txt): no peak memory of the process";
        return run;
    }
    QTemporaryDir folder;
    const std::string peakPath = folder.filePath(QStringLiteral("peak")).toStdString();
    std::vector<std::string> words{time.toStdString(), "-f", "%M", "-o", peakPath, program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Neither side writes to the bench's own output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    QElapsedTimer clock;
    clock.start();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.fault = "cannot start " + program;
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.wallMs = double(clock.nsecsElapsed()) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.fault = program + " failed on the file (status " + std::to_string(status) + ")";
        return run;
    }
    QFile peak(QString::fromStdString(peakPath));
    bool read = false;
    if (peak.open(QIODevice::ReadOnly))
        run.peakMb = peak.readAll().trimmed().toDouble(&read) / 1024.0;
    if (!read)
        run.fault = "no peak memory reported for " + program;
    return run;
}

void timeProcess(benchmark::State &state, const std::string &program,
                 const std::vector<std::string> &args)
{
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun run = runProcess(program, args);
        if (!run.fault.empty()) {
            state.SkipWithError(run.fault.c_str());
            return;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        peak = std::max(peak, run.peakMb);
    }
    state.counters["peak_rss_mb"] = peak;
}

void BM_LoadStlProcess(benchmark::State &state)
{
    timeProcess(state, QCoreApplication::applicationFilePath().toStdString(),
                {kLoadFlag, bigStlPath().toStdString()});
}
BENCHMARK(BM_LoadStlProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_F3dReadProcess(benchmark::State &state)
{
    const QString f3d = QStandardPaths::findExecutable(QStringLiteral("f3d"));
    if (f3d.isEmpty()) {
        state.SkipWithError("f3d is not installed (make bench installs it from "
                            "scripts/bench-packages.txt): no comparison, no figure");
        return;
    }
    timeProcess(state, f3d.toStdString(), {"--no-render", bigStlPath().toStdString()});
}
BENCHMARK(BM_F3dReadProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == kLoadFlag)
        return loadModelFile(QString::fromLocal8Bit(argv[2]));
    return kRunBenchmarks(argc, argv);
}
