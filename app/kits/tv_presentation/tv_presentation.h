#pragma once

// The face of the television presentation kit: the data source and host of a board, the kit's
// icon font, its GLB reader and model error, the sales design board and the kit's check pages,
// and the drawing toolkit other kits build on (style, frame, the V2 items and the software
// renderer). Nothing else of this folder is seen outside it.

#include "core/json.h"
#include "core/unset_list.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QFuture>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

/// Why a model file could not be read: one code word ("not_glb", "truncated", "meshopt_short",
/// …); the text form is "Vadu3dError: <code>". Thrown by the model reader and the decoders of
/// compressed buffer views; no partial model is ever returned with it.
class Vadu3dError final : public std::runtime_error {
public:
    explicit Vadu3dError(const QString &code)
        : std::runtime_error(("Vadu3dError: " + code).toStdString()), m_code(code)
    {
    }

    [[nodiscard]] QString code() const { return m_code; }

private:
    QString m_code;
};

// The kit's reader of glTF 2.0 models in their one-file GLB form: one flat triangle mesh in
// world space, for the kit's software renderer and the 3D model viewer. Widget-free; a pure
// function of the bytes, run in a one-shot worker.

/// One list of a model: its numbers are left unset by `resize(n)`, for a reader that writes
/// every one of them next.
template <typename T>
using Vadu3dList = KUnsetList<T>;

/// A model read from a GLB file: every mesh instance of the scene, transformed into world
/// space and merged. Vertices are never shared between primitives.
struct Vadu3dModel {
    Vadu3dList<float> positions;       ///< x, y, z per vertex (may hold non-finite values)
    Vadu3dList<float> normals;         ///< unit normal per vertex, zero where none was formed
    Vadu3dList<float> colors;          ///< linear r, g, b in 0..1 per vertex
    Vadu3dList<std::uint32_t> indices; ///< three per triangle, counter-clockwise from the front
    std::array<double, 3> min{};       ///< over the finite positions
    std::array<double, 3> max{};
    Vadu3dList<std::uint8_t> doubleSided; ///< one per triangle

    [[nodiscard]] std::array<double, 3> center() const
    {
        return {(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2};
    }
    [[nodiscard]] std::size_t vertexCount() const { return positions.size() / 3; }
    [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
};

/// Limits of one parse: triangles counted from the accessors, vertices counted the same way
/// (positions and normals read together at most twice that), node visits of the scene walk,
/// the bytes of one decoded compressed view and of all of them. Beyond any of them the parse
/// fails with "too_big" before allocating.
inline constexpr std::uint64_t kVadu3dMaxTriangles = 1'500'000;
inline constexpr std::uint64_t kVadu3dMaxVertices = 4'500'000;
inline constexpr std::uint64_t kVadu3dMaxNodeVisits = 100'000;
/// Primitives met over every mesh instance (an instance of a mesh of n primitives counts n,
/// empty ones included).
inline constexpr std::uint64_t kVadu3dMaxPrimitiveVisits = 1'000'000;
inline constexpr std::uint64_t kVadu3dMaxViewBytes = 256ull << 20;
inline constexpr std::uint64_t kVadu3dMaxDecodedBytes = 1ull << 30;
/// Long edges are split until each is at most this share of the box diagonal (12 levels deep,
/// and no more once the index list holds kVadu3dRefineMaxIndices).
inline constexpr double kVadu3dRefineShare = 0.04;
inline constexpr std::size_t kVadu3dRefineMaxIndices = 4'500'000;

/// Whether long edges are split for per-vertex lighting (the kit's renderer) or kept as stored
/// (for a viewer that lights per pixel, and for counting what a file holds).
enum class Vadu3dEdges { split, keep };

/// Reads a GLB file. Throws `Vadu3dError`: "not_glb", "truncated", "no_json", "too_big",
/// "empty", "index_range", "accessor_range", "external_buffer", the "meshopt_" codes of
/// compressed views, "bad_json" for a JSON chunk that is not UTF-8 JSON holding an object,
/// "unsupported" for Draco-compressed geometry, "cancelled" once `cancel` is set (checked as
/// the parse goes), and "bad_value" for a JSON value of the wrong kind or a number out of its
/// range (a component type outside glTF 2.0's among them).
[[nodiscard]] Vadu3dModel vadu3dParseGlb(const QByteArray &bytes,
                                         Vadu3dEdges edges = Vadu3dEdges::split,
                                         const std::atomic<bool> *cancel = nullptr);

/// The JSON chunk that `vadu3dParseGlb` reads (the last one of type JSON), or nothing when the
/// bytes are no GLB, a chunk runs past the end or none is JSON. A view into `bytes`.
[[nodiscard]] std::optional<QByteArrayView> vadu3dGlbJson(const QByteArray &bytes);

/// The root nodes that `vadu3dParseGlb` walks, in order: the chosen scene's nodes (a negative
/// number as the largest unsigned one, which names no node), else every node without a parent.
/// Throws `Vadu3dError` "bad_value" for a scene or node that is no object.
[[nodiscard]] std::vector<std::uint32_t> vadu3dSceneRoots(const boost::json::object &document);

/// A model read in a worker: the model, or the code it failed with ("too_big" also when memory
/// ran out, "bad_value" for any other failure).
struct Vadu3dOutcome {
    std::shared_ptr<const Vadu3dModel> model;
    QString error;
};

/// Reads `bytes` in a one-shot worker of the global thread pool; any thread. Setting `cancel`
/// ends the read early with "cancelled" and frees the worker.
[[nodiscard]] QFuture<Vadu3dOutcome>
vadu3dParseGlbAsync(QByteArray bytes, std::shared_ptr<const std::atomic<bool>> cancel = {});

class QPainter;

/// One icon of the television kit's solid icon font ("FontAwesomeSolid", the Font Awesome 6.0.0
/// solid font shipped with the kit): a code point of that font. Value type.
struct VaduIcon {
    char32_t codepoint = 0xF111;

    bool operator==(const VaduIcon &) const = default;

    /// The family name under which the kit addresses its icon font.
    static constexpr char kFamily[] = "FontAwesomeSolid";

    /// Paints the glyph fitted into the square of `side` logical pixels centred in `box`, filled
    /// in `color`. Nothing is painted for a code point the font lacks.
    void paint(QPainter &painter, const QRectF &box, qreal side, const QColor &color) const;
};

/// The icon-name table of the kit's solid font: every solid icon name of the release with its
/// alias names ("shield-alt", "jpy" …), without the "fa-" prefix, in ascending text order.
/// A compile-time constant; lookups are binary searches and allocate only the class-text split.
class Fa final {
public:
    Fa() = delete;

    struct Row {
        const char *name;
        char32_t codepoint;
    };

    /// The icon of a class text ("fa-solid fa-truck"): the first token starting with "fa-",
    /// other than "fa-solid", "fa-regular" and "fa-fw", whose rest is a name of the table
    /// (exact, case-sensitive); none when no token is. The solid font serves every style.
    [[nodiscard]] static std::optional<VaduIcon> byName(QStringView classes);
    /// The icon of one table name ("cubes", "truck-fast"), or none.
    [[nodiscard]] static std::optional<VaduIcon> icon(QStringView name);
    /// The whole table, in name order.
    [[nodiscard]] static const Row *begin();
    [[nodiscard]] static const Row *end();
};

class QGraphicsScene;
class QKeyEvent;

/// The contracts between a television kit view, its host screen and its data source. The kit has
/// no network code and no navigation of its own: host screens hand every view a `VaduHost`, a
/// source and a language code. Sources are implemented by the application; their operations are
/// coroutines for the UI thread whose failures are exceptions of any kind (the kit only catches).

/// What the host application hands every kit view.
struct VaduHost {
    /// The workspace base URL; views store it as the kit base URL (`vaduSetBaseUrl`).
    QString baseUrl;
    /// Opens a chat with a person (only the AI office screen's host).
    std::function<void(qint64 personId)> openChat;
    /// Closes the host screen; with it the header shows a back button.
    std::function<void()> close;
    /// Opens a web link of a record (the detail modal's web button).
    std::function<void(const QString &url)> openUrl;
    /// Opens a 3D drawing's viewer link.
    std::function<void(const QString &url)> openViewer;
    /// Switches the view's language ("jp", "pt", "en", "tl"); with it the header shows the four
    /// language buttons.
    std::function<void(const QString &lang)> onLang;
    bool hostFlag = false;
    /// The largest file a view may download.
    qint64 maxBytes = 41'943'040;
};

/// The remote-control keys.
enum class VaduKey { up, down, left, right, ok, back };

/// "VaduKey.up" …
[[nodiscard]] QString vaduKeyName(VaduKey key);

/// An operation that a source does not offer; its message names the operation.
class VaduUnsupportedError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The source of the sales-and-design board and of the detail modal's file access.
class VaduSource {
public:
    virtual ~VaduSource() = default;
    /// The page object: `payload` (with `ok` true) beside `copy`, `logo` and timing settings.
    virtual QCoro::Task<kjson::Object> page(QString lang) = 0;
    /// The page's change signature; "" when none is known.
    virtual QCoro::Task<QString> sig() = 0;
    /// An order, ticket or client record; none when it does not exist.
    virtual QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) = 0;
    /// A calendar event record; none when it does not exist.
    virtual QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString lang) = 0;
    /// The description of one file of a record (`size` in bytes among its fields).
    virtual QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) = 0;
    /// The encoded image of one page of a drawing shown as pictures.
    virtual QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) = 0;
    /// The file's content as text (DXF drawings).
    virtual QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) = 0;
    /// The file's 3D model in the GLB format.
    virtual QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) = 0;
};

/// The source of every V2 view: as `VaduSource` without `event`; `detail` answers the whole
/// detail answer of the view's endpoint.
class TvV2Source {
public:
    virtual ~TvV2Source() = default;
    virtual QCoro::Task<kjson::Object> page(QString lang) = 0;
    virtual QCoro::Task<QString> sig() = 0;
    virtual QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) = 0;
    virtual QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) = 0;
    virtual QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) = 0;
    virtual QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) = 0;
    virtual QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) = 0;
};

/// Implemented beside `TvV2Source` by a source that also delivers the operations view's staff
/// block.
class TvV2StaffSource {
public:
    virtual ~TvV2StaffSource() = default;
    /// The staff and location block; none when it cannot be had.
    virtual QCoro::Task<std::optional<kjson::Object>> staffBlock(QString lang) = 0;
    virtual QCoro::Task<QString> staffSig() = 0;
};

/// Implemented by a source that receives realtime nudges: `poked` carries each event name
/// ("team_map" …). A view finds it with `dynamic_cast` and connects with itself as context.
class V2Pokes : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void poked(const QString &name);
};

/// A V2 source that also serves people's photos (loaded with the user's credentials).
class LiveMapSource : public TvV2Source {
public:
    /// The selected company's key ("" = all); the view writes it, and the page, signature and
    /// photo requests carry it when it is not empty.
    QString company;
    /// The photo of that key; none for an empty key.
    virtual QCoro::Task<std::optional<QImage>> photo(QString key) = 0;
};

/// The team-map view's source: page, signature and nudges.
class TeamMapSource : public V2Pokes {
    Q_OBJECT
public:
    using V2Pokes::V2Pokes;
    virtual QCoro::Task<kjson::Object> page(QString lang) = 0;
    virtual QCoro::Task<QString> sig() = 0;
};

/// The detail modal's `VaduSource` over a V2 view's source: file operations pass through
/// unchanged; `detail` and `event` fail at once (`VaduUnsupportedError` "detail" / "event"), so
/// V2 views open only modals that bring their own content; `page` and `sig` fail alike.
/// Holds the wrapped source without owning it: the view that owns both outlives the bridge.
class VaduFileBridge final : public VaduSource {
public:
    explicit VaduFileBridge(TvV2Source *source) : m_source(source) {}

    QCoro::Task<kjson::Object> page(QString lang) override;
    QCoro::Task<QString> sig() override;
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override;
    QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString lang) override;
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override;
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override;
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override;
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override;

private:
    TvV2Source *m_source;
};

class TvV2Controller;

/// The base of every V2 view's state: takes remote keys and binds itself to its view's
/// controller. Binding is done when the state starts and whenever the view is rebuilt with new
/// settings; the destructor unbinds, but only while the controller is still bound to this state.
class V2State {
public:
    V2State() = default;
    V2State(const V2State &) = delete;
    V2State &operator=(const V2State &) = delete;
    virtual ~V2State();

    /// One remote key; true when it was used.
    virtual bool remoteKey(VaduKey key) = 0;

    /// Binds this state to `controller` (none: only forgets the former one).
    void bindController(TvV2Controller *controller);

private:
    QPointer<TvV2Controller> m_controller;
};

/// Lets a host or an enclosing view pass remote keys to a V2 view's state: `remote` forwards to
/// the bound state's `remoteKey` and answers false while none is bound. Owned by whoever makes
/// it (the production monitor for the live map it embeds). UI thread.
class TvV2Controller final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] V2State *state() const { return m_state; }
    bool remote(VaduKey key);

private:
    friend class V2State;
    V2State *m_state = nullptr;
};

/// The remote key of a key event: arrows; Return, Enter, Select and Space give `ok`; Escape and
/// Back give `back`; none for any other key.
[[nodiscard]] std::optional<VaduKey> vaduKeyOf(const QKeyEvent &event);

/// True when the keyboard focus is on a writable text field (`QLineEdit`, `QTextEdit`,
/// `QPlainTextEdit`), also one inside a proxy item of `scene`.
[[nodiscard]] bool vaduEditingText(const QGraphicsScene *scene);

/// Runs a key-press event (repeats included) through the remote mapping: ignored (false) while
/// text is being edited or for keys outside the mapping; a repeated `ok` or `back` is consumed
/// without action (true); otherwise the answer of `remoteKey`.
bool vaduRemoteKeyPress(const QKeyEvent &event, const QGraphicsScene *scene,
                        const std::function<bool(VaduKey)> &remoteKey);

/// What the host application hands every board of the TV boards kit: the workspace base URL
/// and a flag (hosts pass false; the boards do not read it).
struct BoardHost {
    QString baseUrl;
    bool hostFlag = false;

    /// A board map's path as an absolute URL: "" and texts that begin with "http" unchanged,
    /// otherwise `baseUrl` + the path, with a "/" between them when the path lacks one.
    [[nodiscard]] QString abs(const QString &path) const;
};

/// The data of the TV boards kit's frame: one board map per screen key.
class BoardSource {
public:
    virtual ~BoardSource() = default;
    /// The board map of `key` in `lang`; `sig` is the signature of the map shown ("" while
    /// none is), so that the server may answer `{"same": true}`.
    virtual QCoro::Task<kjson::Object> board(QString key, QString lang, QString sig) = 0;
};

/// The data of the AI views: one endpoint, addressed by screen and call names.
class AiScreenSource {
public:
    virtual ~AiScreenSource() = default;
    /// The answer of `call` of `screen` in `lang`; the members of `extra` go with it and
    /// replace a member of the same name.
    virtual QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                           std::optional<kjson::Object> extra = std::nullopt) = 0;
};

/// What a source of the AI views may offer beyond `get`: posts to the server and a small store
/// of the view's local settings. The AI office view uses them only when its source implements
/// this interface as well (found with `dynamic_cast`). UI thread; failures are exceptions.
class AiScreenExtras {
public:
    virtual ~AiScreenExtras() = default;
    /// Posts `body` as the call `call` in `lang`; the server's answer.
    virtual QCoro::Task<kjson::Object> post(QString call, QString lang, kjson::Object body) = 0;
    /// The setting stored under `key`; none when nothing is stored.
    virtual QCoro::Task<std::optional<QString>> prefGet(QString key) = 0;
    /// Stores `value` under `key`; completes once the store holds it.
    virtual QCoro::Task<void> prefSet(QString key, QString value) = 0;
};

/// What the AI office view is made from: its source (which may also be `AiScreenExtras`), the
/// language ("pt", "jp", "en", "tl"), the host, the V3 mode, the view's two further flags and
/// the view's key.
struct AiOfficeViewInput {
    AiScreenSource *source = nullptr;
    QString lang;
    VaduHost host;
    bool v3 = false;
    bool flagA = false;
    bool flagB = false;
    QString key;
};

class QWidget;

/// The hook through which the AI office view is made (filled by the kit part that draws it);
/// hosts show a placeholder page while it is empty. The caller owns the widget.
struct AiOfficeViewFactory {
    using Fn = std::function<QWidget *(const AiOfficeViewInput &input, QWidget *parent)>;
};

/// The AI office view over `input` (an `AiOfficeV2View`): the filler of `AiOfficeViewFactory`.
/// The caller owns the widget.
[[nodiscard]] QWidget *vaduAiOfficeView(const AiOfficeViewInput &input, QWidget *parent);

/// The knowledge graph view (a `VuridudGraphView`) over `source` in `lang` on `host`. The caller
/// owns the widget.
[[nodiscard]] QWidget *vaduGraphView(AiScreenSource *source, const QString &lang,
                                     const VaduHost &host, QWidget *parent);
/// The knowledge galaxy (a `VuridudGalaxyView`) over `source` in `lang`; Esc calls the host's
/// close action. The caller owns the widget.
[[nodiscard]] QWidget *vaduGalaxyView(AiScreenSource *source, const QString &lang,
                                      const VaduHost &host, QWidget *parent);
/// Shows a card in a galaxy or graph view once its data are in, for a picture: the galaxy's
/// "star" (a click on a showcase star of its largest galaxy) or "galaxy" (the tour's shot of
/// it), the graph's "node" (a click on its most linked note, the camera flying to it) or "vault"
/// (the tour's shot of its largest brain). False for another view or look.
bool vaduAiLook(QWidget *view, const QString &look);

class QWidget;

/// The sales design board for `source` in `lang` on `host`.
[[nodiscard]] QWidget *vaduSalesDesignView(VaduSource *source, const QString &lang,
                                           const VaduHost &host, QWidget *parent = nullptr);
/// The AI operations map (the AI screens' "opsmap") for `source` in `lang` on `host`: a new view
/// for each language. The caller owns the widget.
[[nodiscard]] QWidget *vaduAiOpsMapView(AiScreenSource *source, const QString &lang,
                                        const VaduHost &host, QWidget *parent = nullptr);
/// Gives a sales design board a new language; it keeps its state and reloads its page. False
/// when `view` is no sales design board.
bool vaduSalesDesignRelang(QWidget *view, const QString &lang);

/// The staff multi-board of `kind` ("tv_staff_v2" …) for `source` in `lang` on `host`, light or
/// `dark`; its header's theme control calls `onToggleTheme`.
[[nodiscard]] QWidget *vaduPeopleV2View(TvV2Source *source, const QString &lang,
                                        const VaduHost &host, const QString &kind, bool dark,
                                        std::function<void()> onToggleTheme,
                                        QWidget *parent = nullptr);
/// Gives a staff multi-board the other palette (one rebuild, no reload). False when `view` is
/// no staff multi-board.
bool vaduPeopleV2SetDark(QWidget *view, bool dark);
/// The factory V2 view for `source` in `lang` on `host` (see `FactoryV2View`).
[[nodiscard]] QWidget *vaduFactoryV2View(TvV2Source *source, const QString &lang,
                                         const VaduHost &host, QWidget *parent = nullptr);
/// Where the factory V3 view keeps its chosen process columns (one text for the installation):
/// `load` completes with the saved text or none, `save` once the text is stored; either may
/// throw, and either may be empty (nothing stored).
struct FactoryV3Store {
    std::function<QCoro::Task<std::optional<QString>>()> load;
    std::function<QCoro::Task<void>(QString text)> save;
};
/// The factory V3 view for `source` in `lang` on `host` (see `FactoryV3View`): `procs` is the
/// host's source text, `store` keeps the columns, `onColumns` hears the columns shown (none when
/// the view closes).
[[nodiscard]] QWidget *
vaduFactoryV3View(TvV2Source *source, const QString &lang, const VaduHost &host,
                  const QString &procs, FactoryV3Store store,
                  std::function<void(const std::optional<QStringList> &columns)> onColumns,
                  QWidget *parent = nullptr);
/// The operations view for `source` in `lang` on `host` (see `OpsV2View`).
[[nodiscard]] QWidget *vaduOpsV2View(TvV2Source *source, const QString &lang, const VaduHost &host,
                                     QWidget *parent = nullptr);
/// Gives a V2 view a new language in place: it keeps its state (filters, search, pause) and
/// reloads its page. False when `view` is no V2 view.
bool vaduV2Relang(QWidget *view, const QString &lang);
/// Where the live map keeps its UI state text (the host's preference): `read` completes with
/// the stored text or none, `write` once the text is stored. Either may be empty (nothing
/// stored).
struct LiveMapStore {
    std::function<QCoro::Task<std::optional<QString>>()> read;
    std::function<QCoro::Task<void>(QString text)> write;
};

/// How a host builds the live map: `embedded` inside another board (no bar, footer or
/// hardware keys, no keyboard focus), the dark palette, the host's theme toggle (the bar shows
/// a theme button only with it), the company it opens with ("" = all), the UI state store and
/// the controller that passes remote keys.
struct LiveMapViewOptions {
    bool embedded = false;
    bool dark = false;
    std::function<void()> onTheme;
    QString startCompany;
    LiveMapStore store;
    TvV2Controller *controller = nullptr;
};

/// The live map view over `source` (which must outlive it) in `lang` on `host`.
[[nodiscard]] QWidget *vaduLiveMapView(LiveMapSource *source, const QString &lang,
                                       const VaduHost &host, LiveMapViewOptions options,
                                       QWidget *parent = nullptr);
/// Gives a live map a new language and palette; it keeps its state (a new language reloads its
/// page). False when `view` is no live map.
bool vaduLiveMapUpdate(QWidget *view, const QString &lang, bool dark);
/// Opens the detail panel of a live map's record: `kind` "driver", "stop", "online" or
/// "company"; before the first page has come, once it has. The kind "look" with "bare",
/// "tab=<key>", "search" or "search=<text>" hides the panels, selects a tab or opens the
/// drivers' search (for pictures).
/// False when `view` is no live map.
bool vaduLiveMapOpen(QWidget *view, const QString &kind, const QString &key);

/// Where the production monitor keeps its UI state text, a JSON object {"board", "playing"}
/// (the host's preference): `load` completes with the stored text or none, `save` is handed
/// each new text and never awaited. Either may be empty (nothing stored).
struct ZvrFenloStore {
    std::function<QCoro::Task<std::optional<QString>>()> load;
    std::function<QCoro::Task<void>(QString text)> save;
};

/// The production monitor over `source` in `lang` on `host`; its map board embeds the live
/// map over `liveMapSource` with `liveMapStore`. Sources and stores must outlive the view.
[[nodiscard]] QWidget *vaduZvrFenloView(TvV2Source *source, LiveMapSource *liveMapSource,
                                        const QString &lang, const VaduHost &host,
                                        ZvrFenloStore store, LiveMapStore liveMapStore,
                                        QWidget *parent = nullptr);

/// The team map view over `source` (which must outlive it) in `lang` on `host`, showing the
/// department `dept` ("" for all).
[[nodiscard]] QWidget *vaduTeamMapView(TeamMapSource *source, const QString &lang,
                                       const VaduHost &host, const QString &dept,
                                       QWidget *parent = nullptr);

/// One of the kit's check pages: "drawing" or "model" the preview of `file` (a drawing or model
/// of the sample uploads when empty), "modal" the detail modal of kind `file`, anything else the
/// kit's check page.
[[nodiscard]] QWidget *vaduKitCheckPage(const QString &view, const QString &file);

/// The television kit's colours, photo links, font and icons. Free functions for the UI thread;
/// only the kit base URL is state.

/// A value of the wrong kind where the kit needs a list; ends the load or build that met it.
class VaduTypeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A colour from six hexadecimal digits after the first "#" (wherever it stands) is removed;
/// `fallback` for anything else.
[[nodiscard]] QColor vaduHex(const QString &text, const QColor &fallback);
/// (background, foreground) of a tone name: "red", "amber", "violet", "green", "cyan", exact;
/// any other name gives slate.
[[nodiscard]] std::pair<QColor, QColor> vaduTone(const QString &name);

/// The kit base URL, set by every kit view from its host; the last one started wins.
void vaduSetBaseUrl(const QString &baseUrl);
[[nodiscard]] QString vaduBaseUrl();
/// A photo or logo link: a server path ("/…") is put after the kit base URL; a plain-http URL on
/// the maker's domain or any of its subdomains becomes https on the default port; every other
/// text comes back unchanged.
[[nodiscard]] QString vaduPhoto(const QString &text);
/// The maker's web domain that `vaduPhoto` upgrades (a build setting).
[[nodiscard]] QString vaduMakerDomain();

/// The kit's text families, in order: Inter, then the Japanese fallbacks and "sans-serif".
[[nodiscard]] const QStringList &vaduFontFamilies();
/// The kit font at a pixel size and weight.
[[nodiscard]] QFont vaduFont(qreal pixelSize, int weight = 400);

/// The icon of a class text: `Fa::byName`, then a few class names the table lacks
/// ("fa-file-circle-check" …), else the circle.
[[nodiscard]] VaduIcon vaduIcon(QStringView classes);

/// The frame size model of a television view: its width and height in logical pixels and every
/// size derived from them, each a share of one side held between two bounds. Value type; the
/// sizes are computed on each read.
class VaduMetrics final {
public:
    constexpr VaduMetrics(double w, double h) : w(w), h(h) {}

    double w;
    double h;

    /// `w` × p / 100.
    [[nodiscard]] double vw(double p) const { return w * p / 100; }
    /// min(hi, max(lo, v)): `hi` when the bounds cross.
    [[nodiscard]] static double clamp(double lo, double v, double hi);

    /// The layout size of a frame given `available` logical pixels: as it is from 1280 wide (or
    /// when a side is not positive), else 1280 wide with the height scaled alike.
    [[nodiscard]] static QSizeF layoutSize(const QSizeF &available);

    [[nodiscard]] bool tall() const { return h > 800; }
    [[nodiscard]] double fs() const { return clamp(13, vw(0.95), 19); }
    [[nodiscard]] double fsS() const { return clamp(11, vw(0.74), 15); }
    [[nodiscard]] double fsXs() const { return clamp(10, vw(0.64), 13); }
    [[nodiscard]] double h1() const { return clamp(16.8, vw(1.55), 27.2); }
    [[nodiscard]] double h2() const { return clamp(16, vw(1.25), 23.2); }
    [[nodiscard]] double h3() const { return clamp(13.1, vw(0.98), 17.9); }
    [[nodiscard]] double kpiLabel() const { return clamp(9, vw(0.56), 11); }
    [[nodiscard]] double kpiValue() const { return clamp(17.6, vw(1.6), 30.4); }
    [[nodiscard]] double kpiWide() const { return clamp(15.2, vw(1.25), 24); }
    [[nodiscard]] double kpiMin() const { return clamp(62, vw(4.6), 92); }
    [[nodiscard]] double clock() const { return clamp(18.4, vw(1.7), 28.8); }
    [[nodiscard]] double count() const { return clamp(12.8, vw(0.95), 16.8); }
    [[nodiscard]] double exec() const { return clamp(24, vw(1.7), 34); }
    [[nodiscard]] double halfIcon() const { return clamp(30, vw(2.2), 40); }
    [[nodiscard]] double rowMin() const { return clamp(40, h * 5.1 / 100, 58); }
    [[nodiscard]] double av() const { return clamp(28, h * 2.9 / 100, 40); }
    [[nodiscard]] double gap() const { return tall() ? 8 : 6; }
    [[nodiscard]] double padX() const { return tall() ? 12 : 10; }
    [[nodiscard]] double row() const;
    [[nodiscard]] double rowMat2() const;
};

/// The painted surface of a television view: one scene whose root widget is laid out at the
/// frame's metrics (1280 × h·1280/w when the space is narrower than 1280) and scaled by the
/// view's transform to fill the space, so hover, tooltips, cursors and taps work at any scale.
/// Kit elements are graphics items painted with QPainter; elements that tick (dot, clock)
/// update only themselves. No scroll bars, antialiased.
///
/// The owner gives a builder that fills the root for given metrics; `rebuild` replaces the
/// root's content, coalesced to one build per event-loop turn (also after a resize). Remote keys
/// (see `vaduRemoteKeyPress`) go to `setRemoteKey`'s handler; other keys and keys met while a
/// text field is edited go on to the scene. Owned by its parent widget; UI thread.
class VaduFrame final : public QGraphicsView {
    Q_OBJECT
public:
    using Builder = std::function<void(QGraphicsWidget *root, const VaduMetrics &metrics)>;

    explicit VaduFrame(QWidget *parent = nullptr);
    ~VaduFrame() override;

    /// Sets the builder and asks for a build.
    void setBuilder(Builder builder);
    void setRemoteKey(std::function<bool(VaduKey)> remoteKey);
    /// Runs at the start of every build, before the root's content goes: the owner may take
    /// items it wants to place again out of it (moving them to an item of its own in the
    /// scene).
    void setBeforeClear(std::function<void()> beforeClear);
    /// The colour behind the root.
    void setBackground(const QColor &color);
    /// Fixed-width mode: with a width above 0 the root is laid out that wide at any size of
    /// the frame (the height scaled alike) instead of only below 1280; a space without a
    /// positive, finite size shows nothing. 0 returns to the usual metrics.
    void setLayoutWidth(qreal width);

    /// Asks for one rebuild on the next turn of the event loop (several asks make one).
    void rebuild();
    /// Builds now when one is pending (tests, picture runs).
    void flush();

    [[nodiscard]] QGraphicsWidget *root() const { return m_root; }
    [[nodiscard]] VaduMetrics metrics() const;
    /// Scene units per frame pixel shown: 1 from 1280 wide, below 1 when narrower.
    [[nodiscard]] qreal scale() const;
    [[nodiscard]] int buildCount() const { return m_builds; }

Q_SIGNALS:
    void built();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitRoot();

    QGraphicsScene *m_scene;
    QGraphicsWidget *m_root;
    Builder m_builder;
    std::function<bool(VaduKey)> m_remoteKey;
    std::function<void()> m_beforeClear;
    bool m_pending = false;
    int m_builds = 0;
    qreal m_layoutWidth = 0;
};

class QVariantAnimation;

/// The painted elements of the V2 television views: text, icons, boxes, a strip that lays
/// elements out left to right, a column, and the selectable row. Every element is a graphics
/// item whose box runs from (0, 0) to `size()`; layouts give flexible elements their width
/// through `resize`. Texts are plain (never interpreted). UI thread.

/// The base of the V2 elements: a box of `size()` that layouts may resize.
class V2Item : public QGraphicsObject {
    Q_OBJECT
public:
    explicit V2Item(QGraphicsItem *parent = nullptr);

    [[nodiscard]] QSizeF size() const { return m_size; }
    /// Lays the element out in a box of `size` (an element may keep a height of its own).
    virtual void resize(QSizeF size);
    void setWidth(qreal width) { resize({width, m_size.height()}); }

    /// A share of the free width of a strip; 0 keeps the natural width.
    qreal flex = 0;
    /// With `flex`: takes at most its natural width of its share (the rest stays free).
    bool loose = false;
    /// The width the element would take unconstrained.
    [[nodiscard]] virtual qreal naturalWidth() const { return m_size.width(); }

    [[nodiscard]] QRectF boundingRect() const override { return {QPointF(), m_size}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    /// Whether the element repaints itself as time passes (a ticking text, a blink, a
    /// spinner) without a rebuild. A block card holding one paints directly rather than from
    /// a kept picture of itself, so that such a repaint covers the element's own box only.
    [[nodiscard]] bool repaintsItself() const { return m_repaintsItself; }
    /// Whether `item` or anything inside it repaints itself.
    [[nodiscard]] static bool holdsSelfRepainting(const QGraphicsItem *item);

protected:
    void setSize(QSizeF size);
    void setRepaintsItself() { m_repaintsItself = true; }

    QSizeF m_size{0, 0};

private:
    bool m_repaintsItself = false;
};

/// One piece of styled text; unset parts take the text element's style.
struct V2Span {
    QString text;
    std::optional<QColor> color;
    std::optional<int> weight;
    std::optional<qreal> size;
    bool operator==(const V2Span &) const = default;
};

/// The style of a text element.
struct V2TextStyle {
    QColor color = QColor(0xFF14213A);
    qreal size = 13;
    int weight = 400;
    qreal lineHeight = 1.2;
    qreal letterSpacing = 0;
    /// Fixed-width figures: every digit takes the widest digit's advance, centred in it (the
    /// font's own tabular figures are out of reach in Qt 6.4).
    bool tabular = false;
};

/// A text style of `size`, `weight` and `color` (tabular figures when `tabular`), the rest as
/// `V2TextStyle` has it.
[[nodiscard]] V2TextStyle v2Style(qreal size, int weight, QColor color, bool tabular = false);

/// One line of spans. Its natural width is the text's; narrower, it ends in an ellipsis, or
/// with `shrink` it scales down to fit (never up).
class V2Text final : public V2Item {
    Q_OBJECT
public:
    V2Text(QList<V2Span> spans, V2TextStyle style, QGraphicsItem *parent = nullptr);
    V2Text(const QString &text, V2TextStyle style, QGraphicsItem *parent = nullptr);

    void resize(QSizeF size) override;
    /// Restyles the spans that have no colour, weight or size of their own.
    void setStyle(V2TextStyle style);
    /// Replaces the spans (a live text); the width stays, the natural width follows. Repaints
    /// only where the old or the new text is drawn, and nothing when the spans are the same.
    void setSpans(QList<V2Span> spans);
    void setShrink(bool shrink);
    void setAlignment(Qt::Alignment alignment);

    [[nodiscard]] const V2TextStyle &style() const { return m_style; }
    [[nodiscard]] const QList<V2Span> &spans() const { return m_spans; }
    /// The whole text.
    [[nodiscard]] QString text() const;
    /// The width the whole text takes.
    [[nodiscard]] qreal naturalWidth() const override { return m_natural; }
    /// The scale the text is drawn at (below 1 when shrunk).
    [[nodiscard]] qreal scale() const;
    /// The colour and font of span `i` as drawn.
    [[nodiscard]] QColor colorOf(int i) const;
    [[nodiscard]] QFont fontOf(int i) const;

    /// Where the text is drawn inside the box (with a little room for glyphs' overhang): a
    /// wide box holding a short live text repaints only about the text.
    [[nodiscard]] QRectF boundingRect() const override { return inkRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    /// Takes the natural width again and answers the line's height.
    [[nodiscard]] qreal measure();
    /// The part of the box the text is drawn in (with a little room for glyphs' overhang).
    [[nodiscard]] QRectF inkRect() const;

    QList<V2Span> m_spans;
    V2TextStyle m_style;
    qreal m_natural = 0;
    bool m_shrink = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

/// One line of text that follows a live value (a status line in a footer): `setText` redraws
/// the line and never rebuilds what holds it. Given a width, it keeps the line's height.
class V2LiveText final : public V2Item {
    Q_OBJECT
public:
    V2LiveText(const QString &text, V2TextStyle style, QGraphicsItem *parent = nullptr);

    [[nodiscard]] V2Text *text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] qreal naturalWidth() const override { return m_text->naturalWidth(); }
    void resize(QSizeF size) override;

private:
    V2Text *m_text;
};

/// One icon of the solid font in a square of `side`.
class V2Glyph final : public V2Item {
    Q_OBJECT
public:
    V2Glyph(VaduIcon icon, qreal side, QColor color, QGraphicsItem *parent = nullptr);
    [[nodiscard]] VaduIcon icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// Draws a slash over the icon (a Wi-Fi that is off).
    void setStruck(bool struck) { m_struck = struck; }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    VaduIcon m_icon;
    QColor m_color;
    bool m_struck = false;
};

/// A rounded box around one optional child: fill or a two-colour gradient, a border, a shadow,
/// a ring outside the edge and a tap action (hand cursor). The child sits inside the padding;
/// the box's natural size is the child's plus the padding, at least `minSize`.
class V2Box : public V2Item {
    Q_OBJECT
public:
    explicit V2Box(QGraphicsItem *parent = nullptr);

    struct Gradient {
        QColor from;
        QColor to;
        /// Alignments in [-1, 1] of the box (Flutter-style): (-1, -1) top left.
        QPointF begin{-1, 0};
        QPointF end{1, 0};
    };
    struct Shadow {
        QColor color;
        QPointF offset;
        qreal blur = 0;
    };

    QColor fill = Qt::transparent;
    std::optional<Gradient> gradient;
    qreal radius = 0;
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    std::optional<Shadow> shadow;
    /// A 1-pixel line along the bottom edge.
    std::optional<QColor> bottomRule;
    /// A ring `ringSpread` pixels wide outside the edge.
    std::optional<QColor> ring;
    qreal ringSpread = 2;
    QMarginsF padding;
    QSizeF minSize;
    /// Centres the child instead of placing it at the padding's corner.
    bool centre = true;

    /// Puts `child` in the box (reparented) and takes its natural size plus the padding.
    void setChild(V2Item *child);
    [[nodiscard]] V2Item *child() const { return m_child; }
    /// Recomputes the natural size from the child (after the fields were set).
    void fit();
    void resize(QSizeF size) override;

    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool tappable() const { return bool(m_onTap); }
    void tap();

    /// Sets or clears the ring and repaints.
    void setRing(std::optional<QColor> color);
    /// Clips the children to the rounded shape.
    void setClip(bool clip) { setFlag(ItemClipsChildrenToShape, clip); }

    [[nodiscard]] QRectF boundingRect() const override;
    [[nodiscard]] QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    /// Whether painting the box covers its whole shape opaquely (nothing under it shows).
    [[nodiscard]] bool coversItself() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void placeChild();

    V2Item *m_child = nullptr;
    std::function<void()> m_onTap;
};

/// Paints a soft shadow under a rounded box the way `V2Box` does: from a patch cached per radius,
/// blur and colour in device pixels (its corners and edge cross-sections copied at whole device
/// pixels), or as widening layers of the shape when the painter is rotated or the box is too
/// small for the patch. With `covered` the box hides the shadow's middle, which is then left
/// out.
void vaduPaintShadow(QPainter &painter, const QRectF &box, qreal radius,
                     const V2Box::Shadow &shadow, bool covered);
/// Paints a rounded box (fill, and a border of `borderWidth` inside its edge) the way `V2Box`
/// does, from a patch cached per scale, radius, colours and border in device pixels, at whole
/// device pixels: its corners copied, its edges stretched, its middle filled. False (nothing
/// painted) when the painter is rotated or sheared or does not compose over.
bool vaduPaintBox(QPainter &painter, const QRectF &box, qreal radius, const QColor &fill,
                  const QColor &border, qreal borderWidth);

/// Elements left to right, each after its own space, centred vertically. Elements with `flex`
/// share the free width; the others keep their natural width. Its natural size is the sum of
/// the widths and spaces by the tallest element.
class V2Strip final : public V2Item {
    Q_OBJECT
public:
    explicit V2Strip(QGraphicsItem *parent = nullptr);

    /// Adds an element (reparented) `before` pixels after the previous one; none is skipped.
    void add(V2Item *item, qreal before = 0);
    /// Adds the elements with `gap` pixels between neighbours.
    void addAll(const QList<V2Item *> &items, qreal gap);
    /// Space before the next element.
    void space(qreal width) { m_pending += width; }
    [[nodiscard]] const QList<V2Item *> &items() const { return m_items; }
    void resize(QSizeF size) override;

private:
    void layout();

    QList<V2Item *> m_items;
    QList<qreal> m_before;
    qreal m_pending = 0;
};

/// Elements top to bottom, each after its own space, at the column's width (`stretch`) or
/// their natural width (at most the column's) aligned left or centred; the block is centred
/// vertically in the box.
class V2Column final : public V2Item {
    Q_OBJECT
public:
    explicit V2Column(QGraphicsItem *parent = nullptr);

    void add(V2Item *item, qreal before = 0);
    bool stretch = true;
    Qt::Alignment alignment = Qt::AlignLeft;
    [[nodiscard]] const QList<V2Item *> &items() const { return m_items; }
    void resize(QSizeF size) override;

private:
    void layout();

    QList<V2Item *> m_items;
    QList<qreal> m_before;
};

/// A selectable row of a V2 block's line: its content inside `padding`, a 4-pixel bar in
/// `accent` on the left, a bottom divider, an optional right divider, the cursor's fill and
/// 3-pixel frame when `selected`, else an optional 2-pixel `outline`. With `onTap` a tap runs
/// it, the pointer shows a hand and hovering tints the fill.
class V2Row final : public V2Item {
    Q_OBJECT
public:
    struct Config {
        V2Item *child = nullptr;
        bool selected = false;
        bool divider = false;
        std::function<void()> onTap;
        QColor accent = Qt::transparent;
        QColor background = Qt::white;
        /// Drawn over the background while neither selected nor hovered.
        std::optional<V2Box::Gradient> gradient;
        QMarginsF padding;
        std::optional<QColor> outline;
        /// The theme's colours of the cursor's fill, the hover tint and the bottom divider
        /// (the kit's light ones when unset).
        std::optional<QColor> selectedFill;
        std::optional<QColor> hoverFill;
        std::optional<QColor> rule;
        /// Passed alike by every view; they change nothing in the drawing.
        bool dense = false;
        bool animated = true;
    };

    V2Row(Config config, QGraphicsItem *parent = nullptr);

    [[nodiscard]] bool hovered() const { return m_hover; }
    [[nodiscard]] bool selected() const { return m_config.selected; }
    /// What the row was made with.
    [[nodiscard]] const Config &config() const { return m_config; }
    /// The fill as drawn now.
    [[nodiscard]] QColor currentFill() const;
    void tap();
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    Config m_config;
    bool m_hover = false;
};

/// Any graphics item as a V2 element: its box is the item's bounding box moved to (0, 0).
class V2Wrap final : public V2Item {
    Q_OBJECT
public:
    explicit V2Wrap(QGraphicsItem *item, QGraphicsItem *parent = nullptr);
    [[nodiscard]] QGraphicsItem *item() const { return m_item; }
    void resize(QSizeF) override {}

private:
    QGraphicsItem *m_item;
};

/// Blank width between elements of a strip.
[[nodiscard]] V2Item *v2Gap(qreal width);

/// A turning arc (the frame's first load).
class V2Spinner final : public V2Item {
    Q_OBJECT
public:
    V2Spinner(qreal side, QColor color, QGraphicsItem *parent = nullptr);
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QColor m_color;
    int m_step = 0;
};

// The kit's software renderer of 3D models: every frame the CPU projects the vertices through an
// orbit camera, lights them with one light fixed to the camera, culls back faces, orders the
// triangles far to near in 4096 depth buckets and fills them into an image, blending the corner
// colours across each triangle (painter's algorithm, no depth buffer). A blurred oval under the
// model stands for its contact shadow. No graphics card is used; UI thread.

class QPainter;

/// The orbit camera: `theta` turns about the vertical axis (degrees, any value), `phi` is the
/// angle from straight above (0 looks down from the top, 90 from the side), `zoom` a factor.
/// The plain constructor takes the values as they are; `copyWith` limits `phi` to 0..180 and
/// `zoom` to 0.35..12. Value type.
struct Vadu3dCamera {
    static constexpr double kMinZoom = 0.35;
    static constexpr double kMaxZoom = 12;

    double theta = -35;
    double phi = 62;
    double zoom = 1;

    bool operator==(const Vadu3dCamera &) const = default;

    [[nodiscard]] Vadu3dCamera copyWith(std::optional<double> newTheta,
                                        std::optional<double> newPhi = std::nullopt,
                                        std::optional<double> newZoom = std::nullopt) const;
};

/// The camera frame of one picture: distance from the model's centre, eye point, focal length
/// in pixels and the unit vectors forward, right and up (y is up in the world).
struct Vadu3dBasis {
    double distance = 0;
    std::array<double, 3> eye{};
    double focal = 0;
    std::array<double, 3> forward{};
    std::array<double, 3> right{};
    std::array<double, 3> up{};
    double nearDistance = 0;
};

/// The triangles of one frame in drawing order: x, y of three corners per triangle and one
/// ARGB colour per corner. Valid until the next `build`.
struct Vadu3dFrame {
    std::span<const float> positions;
    std::span<const std::uint32_t> colors;

    [[nodiscard]] std::size_t triangleCount() const { return colors.size() / 3; }
};

/// Draws one loaded model. Built once per model on the UI thread: every work list is sized here
/// and reused by every frame, so a frame allocates nothing (the canvas image is kept while the
/// size holds).
class Vadu3dRenderer final {
public:
    explicit Vadu3dRenderer(std::shared_ptr<const Vadu3dModel> model);

    [[nodiscard]] const Vadu3dModel &model() const { return *m_model; }
    [[nodiscard]] std::array<double, 3> center() const { return m_center; }
    /// Half the bounds' diagonal, at least 1e-6.
    [[nodiscard]] double radius() const { return m_radius; }

    /// The camera frame for a picture of `size`; `phi` is kept within 0.05..179.95 degrees.
    [[nodiscard]] Vadu3dBasis basis(QSizeF size, const Vadu3dCamera &camera) const;
    /// Projects, lights, culls and orders the model's triangles for a picture of `size`.
    /// Triangles with a non-finite corner or depth are left out.
    Vadu3dFrame build(QSizeF size, const Vadu3dCamera &camera);
    /// The contact shadow's box in picture coordinates, or none (camera nearly overhead, the
    /// model's floor behind the eye, or a box without area).
    [[nodiscard]] std::optional<QRectF> floor(QSizeF size, const Vadu3dCamera &camera) const;

    /// The depth key (0 nearest … 4095 farthest) of each triangle kept by the last `build`, in
    /// model order, with the triangle numbers beside them.
    [[nodiscard]] std::span<const std::uint16_t> keys() const { return {m_key.data(), m_kept}; }
    [[nodiscard]] std::span<const std::uint32_t> kept() const { return {m_order.data(), m_kept}; }
    /// The triangle numbers of the last `build` in drawing order.
    [[nodiscard]] std::span<const std::uint32_t> drawOrder() const
    {
        return {m_sorted.data(), m_kept};
    }

    /// Paints the shadow and the model into a `size` box at the painter's origin, at the
    /// painter's device resolution.
    void paint(QPainter &painter, QSizeF size, const Vadu3dCamera &camera);

    /// Fills `frame`'s triangles into `image` (ARGB32 premultiplied), corner colours blended
    /// across each triangle, later triangles over earlier ones. Positions are in image pixels.
    /// A triangle whose corners are not all opaque is composed over the image by its
    /// interpolated alpha (source over). Only rows `rowBegin` up to `rowEnd` are touched, so
    /// that bands of one image may be filled on several threads.
    static void fill(QImage &image, const Vadu3dFrame &frame, int rowBegin = 0,
                     int rowEnd = std::numeric_limits<int>::max());

    /// Orders `count` keys far to near: triangle numbers by bucket 4095 − key, model order kept
    /// within a bucket. `hist` holds 4097 counters; `out` receives `order` rearranged.
    static void countingSort(const std::uint16_t *keys, const std::uint32_t *order,
                             std::size_t count, std::uint32_t *hist, std::uint32_t *out);

    /// The 1024-entry sRGB encoding table shared by every renderer.
    [[nodiscard]] static const std::array<std::uint8_t, 1024> &srgbTable();

private:
    std::shared_ptr<const Vadu3dModel> m_model;
    std::array<double, 3> m_center{};
    double m_radius = 1e-6;

    std::vector<float> m_sx, m_sy, m_sz;
    std::vector<std::uint32_t> m_rgb;
    std::vector<std::uint16_t> m_key;
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_sorted;
    std::vector<float> m_outPos;
    std::vector<std::uint32_t> m_outCol;
    std::vector<std::uint32_t> m_hist;
    std::size_t m_kept = 0;

    QImage m_canvas;
    QImage m_shadow;
    std::vector<float> m_shadowPlane;
    std::vector<float> m_shadowLine;
};

// The model view is part of the kit's face (the decks show models with it).
#include "kits/tv_presentation/model_view.h"
// The AI views' toolkit: frame clock, label cache, helpers, canvas and view surface.
#include "kits/tv_presentation/ai/ai_kit.h"
