#pragma once

// The face of the television presentation kit: the data source and host of a board, the kit's
// icon font, its GLB reader and model error, the sales design board and the kit's check pages.
// Nothing else of this folder is seen outside it.

#include "core/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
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

/// A model read from a GLB file: every mesh instance of the scene, transformed into world
/// space and merged. Vertices are never shared between primitives.
struct Vadu3dModel {
    std::vector<float> positions;       ///< x, y, z per vertex (may hold non-finite values)
    std::vector<float> normals;         ///< unit normal per vertex, zero where none was formed
    std::vector<float> colors;          ///< linear r, g, b in 0..1 per vertex
    std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise from the front
    std::array<double, 3> min{};        ///< over the finite positions
    std::array<double, 3> max{};
    std::vector<std::uint8_t> doubleSided; ///< one per triangle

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

class QWidget;

/// The sales design board for `source` in `lang` on `host`.
[[nodiscard]] QWidget *vaduSalesDesignView(VaduSource *source, const QString &lang,
                                           const VaduHost &host, QWidget *parent = nullptr);
/// Gives a sales design board a new language; it keeps its state and reloads its page. False
/// when `view` is no sales design board.
bool vaduSalesDesignRelang(QWidget *view, const QString &lang);

/// One of the kit's check pages: "drawing" or "model" the preview of `file` (a drawing or model
/// of the sample uploads when empty), "v2" a V2 board of the sample orders in the language
/// `file`, "modal" the detail modal of kind `file`, anything else the kit's check page.
[[nodiscard]] QWidget *vaduKitCheckPage(const QString &view, const QString &file);
