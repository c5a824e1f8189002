#pragma once

// The contracts between the television views, their host screens and their data sources (see
// tv_frame.h).

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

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
