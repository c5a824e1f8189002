#pragma once

#include "core/json.h"
#include "kits/tv_frame/dxf_drawing.h"
#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/model/modal_records.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/v2_items.h"

#include <QColor>
#include <QGraphicsObject>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KTimer;
class VaduModal;
class VaduModalKit;
class VaduScroller;
class Vadu3dView;

/// A block of modal content. It lays its items out under `parent` from (0, 0) at `box.width()`
/// and answers the height it used. `box.height()` above 0 is the height to fill; below 0 the
/// block may grow up to its magnitude; 0 leaves the height free.
using VaduPart = std::function<qreal(QGraphicsItem *parent, QSizeF box)>;

/// One cell of a fact grid: a label over a value; a wide cell takes the whole line.
struct VaduFact {
    QString label;
    VaduPart value;
    bool wide = false;
};

/// A pill of the kit (`VaduChip`): label in the tone's colours, an optional icon before it and,
/// when `n` is above 0, the number after it. Text size `size`.
struct VaduChipLook {
    VaduChipLook() = default;
    VaduChipLook(QString label, QString tone, qint64 n = 0, std::optional<VaduIcon> icon = {})
        : label(std::move(label)), tone(std::move(tone)), n(n), icon(icon)
    {
    }

    QString label;
    QString tone;
    qint64 n = 0;
    std::optional<VaduIcon> icon;
    qreal size = 12.5;
    /// Colours that replace the tone's (status pills of a quote).
    std::optional<std::pair<QColor, QColor>> colours;
};

/// The header of a card or order a view builds itself.
struct VaduV2Head {
    std::optional<VaduPerson> person;
    std::optional<VaduIcon> icon;
    std::optional<QColor> accent;
    QString kicker;
    QString title;
    /// With the host's open-URL callback, the header offers the "open on the web" button.
    QString webUrl;
    /// The non-empty ones are joined into the header's sub-line.
    QStringList lines;
};

/// A free-form information card: its header and the parts of its scrolling body.
struct VaduV2Info {
    VaduV2Head head;
    std::function<QList<VaduPart>(VaduModalKit &kit)> body;
};

/// One tab of a view-defined order: label, optional count badge and its body.
struct VaduV2Tab {
    QString label;
    std::optional<qint64> count;
    std::function<VaduPart(VaduModalKit &kit)> build;
};

/// A view-defined order: the view loads the value (as a rule a map carrying the record under
/// "detail"; null when it cannot be had) and builds the header and tabs from it. `restricted`
/// stands with a lock in place of the drawings when the value carries no detail.
struct VaduV2Ticket {
    std::function<QCoro::Task<kjson::Value>()> load;
    std::function<std::optional<VaduV2Head>(const kjson::Object *detail, const kjson::Value &value)>
        head;
    std::function<QList<VaduV2Tab>(const kjson::Object *detail, const kjson::Value &value)> tabs;
    QString restricted;
};

/// What the modal shows. Made only through the five named constructors; two requests are the
/// same only when they are the same object (a new object restarts the loading).
class VaduModalRequest final {
public:
    using Ptr = std::shared_ptr<const VaduModalRequest>;

    /// An order loaded through the source's `detail`.
    [[nodiscard]] static Ptr ticket(qint64 id);
    /// A calendar event loaded through the source's `event`.
    [[nodiscard]] static Ptr event(qint64 id);
    /// A client shown at once; its id is the card's `id`.
    [[nodiscard]] static Ptr client(vadu_modal::Client card);
    /// The same of a client map as it came (`vadu_modal::Client::fromJson`).
    [[nodiscard]] static Ptr client(const kjson::Object &map);
    /// A card shown at once.
    [[nodiscard]] static Ptr info(VaduV2Info info);
    /// A view-defined order loaded through `ticket.load`.
    [[nodiscard]] static Ptr v2ticket(qint64 id, VaduV2Ticket ticket);

    QString kind;
    qint64 id = 0;
    /// The client as the host handed it over.
    std::shared_ptr<const vadu_modal::Client> clientCard;
    std::shared_ptr<const VaduV2Info> infoCard;
    std::shared_ptr<const VaduV2Ticket> v2Ticket;

private:
    VaduModalRequest() = default;
};

/// The modal's building blocks that views use for their own cards and tabs, so that every modal
/// of every view looks the same.
class VaduModalKit {
public:
    virtual ~VaduModalKit() = default;

    /// The host's text of a key.
    [[nodiscard]] virtual QString t(const QString &key) const = 0;
    [[nodiscard]] virtual const VaduMetrics &m() const = 0;

    /// Cells flowing left to right, 8 px apart; two narrow cells share a line.
    [[nodiscard]] virtual VaduPart facts(QList<VaduFact> cells) = 0;
    /// A section heading in upper case.
    [[nodiscard]] virtual VaduPart sec(QString text) = 0;
    /// A text cell: one line, or up to 4 lines with `wrap`; ellipsis beyond.
    [[nodiscard]] virtual VaduPart txt(QString text, bool wrap = false) = 0;
    /// Chips left to right, wrapping, 4 px apart.
    [[nodiscard]] virtual VaduPart chips(QList<VaduChipLook> chips) = 0;
    /// The parts in a column inside the modal's shared vertical scroller.
    [[nodiscard]] virtual VaduPart scroll(QList<VaduPart> children) = 0;
    /// One stage row per map.
    [[nodiscard]] virtual VaduPart stages(QList<kjson::Object> list) = 0;
    /// History entries, or the empty message.
    [[nodiscard]] virtual VaduPart history(QList<kjson::Object> list) = 0;
    /// The bill of materials, or the empty message.
    [[nodiscard]] virtual VaduPart bom(QList<kjson::Object> list) = 0;
    /// A centred message with an optional icon.
    [[nodiscard]] virtual VaduPart empty(QString text, std::optional<VaduIcon> icon = {}) = 0;
};

/// What the host hands the modal.
struct VaduModalConfig {
    VaduModalRequest::Ptr request;
    VaduMetrics metrics{1920, 1080};
    /// The host view's text lookup and its formatter ("{n}" replaced by the number).
    std::function<QString(const QString &key)> t;
    std::function<QString(const QString &key, qint64 n)> fmt;
    QString lang = QStringLiteral("pt");
    /// Records and files; owned by the host, which outlives the modal.
    VaduSource *source = nullptr;
    VaduHost host;
    /// The host board's order rows (the overview looks up the shown order's row).
    QList<vadu_modal::OrderRow> orders;
    /// Idle time before the modal closes itself (at least 1000).
    qint64 idleMs = 90000;
    std::function<void()> onClose;
    std::function<void(VaduModalRequest::Ptr request)> onOpen;
};

/// Chip texts of the bill of materials (shared with the views).
/// The arrival date: "—" when empty; white on red when late.
[[nodiscard]] VaduPart vaduEta(QString text, bool late, qreal size);
/// The state chip of a material row.
[[nodiscard]] VaduChipLook vaduMaterialState(const vadu_modal::Material &row,
                                             const std::function<QString(const QString &)> &t,
                                             qreal size);

/// The one overlay of every television view: an order with its drawings beside its overview,
/// materials and history; a calendar event; a client with its quotes and orders; an information
/// card; a view-defined order with its own tabs. Covers the whole frame (dim layer, centred card);
/// the host forwards remote keys to `remote` and deletes the modal when `onClose` is called.
/// Closes itself (asks the host) after the idle time without activity. UI thread.
class VaduModal final : public QGraphicsObject, public VaduModalKit {
    Q_OBJECT
public:
    VaduModal(VaduModalConfig config, QGraphicsItem *parent = nullptr);
    ~VaduModal() override;

    /// New inputs from the host: another request object starts again (tab, drawing, page and
    /// cursor return to their first values; the file caches stay).
    void setConfig(VaduModalConfig config);
    [[nodiscard]] const VaduModalConfig &config() const { return m_config; }

    /// One remote key; always handled. BACK is the host's (it closes the modal).
    bool remote(VaduKey key);
    /// Restarts the idle countdown; answers the seconds left.
    int bump();

    /// Builds now when a rebuild is pending (tests, pictures).
    void flush();
    /// Asks for one rebuild on the next turn of the event loop.
    void rebuild();

    // State, read by the host and tests.
    /// The order record as it arrived (the kit's own order, or a view-defined order's `detail`,
    /// whose shape the view decides).
    [[nodiscard]] const std::optional<kjson::Object> &detail() const { return m_detail; }
    /// The kit's own order as the modal reads it.
    [[nodiscard]] const std::optional<vadu_modal::Order> &order() const { return m_order; }
    [[nodiscard]] const std::optional<vadu_modal::Event> &eventRecord() const { return m_event; }
    [[nodiscard]] const kjson::Value &loaded() const { return m_loaded; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] int tab() const { return m_tab; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int clientCursor() const { return m_cursor; }
    [[nodiscard]] int idle() const { return m_idle; }
    [[nodiscard]] int buildCount() const { return m_builds; }
    [[nodiscard]] VaduScroller *contentScroll() const { return m_contentScroll; }
    [[nodiscard]] VaduScroller *stripScroll() const { return m_stripScroll; }
    /// The card's rectangle in the modal's coordinates.
    [[nodiscard]] QRectF cardRect() const;
    /// The 3D view of the selected model, when one is shown.
    [[nodiscard]] Vadu3dView *modelView() const { return m_model; }
    /// The error text of a file ("" when none).
    [[nodiscard]] QString fileError(qint64 fileId) const { return m_errors.value(fileId); }
    /// The order's files (`drawings`), read when the order arrives.
    [[nodiscard]] const QList<vadu_modal::File> &drawings() const { return m_files; }
    /// Page count of the file at `index`.
    [[nodiscard]] int pagesOf(int index) const;
    /// Selects a file and page (tap on a chip: page 1).
    void pick(int index, int page = 1);
    /// Steps by page, then by file.
    void step(int direction);
    /// Selects a tab of the right-hand panel.
    void selectTab(int tab);
    /// The tabs of a view-defined order ([] while not loaded).
    [[nodiscard]] QList<VaduV2Tab> v2Tabs() const;

    // VaduModalKit
    [[nodiscard]] QString t(const QString &key) const override;
    [[nodiscard]] const VaduMetrics &m() const override { return m_config.metrics; }
    [[nodiscard]] VaduPart facts(QList<VaduFact> cells) override;
    [[nodiscard]] VaduPart sec(QString text) override;
    [[nodiscard]] VaduPart txt(QString text, bool wrap = false) override;
    [[nodiscard]] VaduPart chips(QList<VaduChipLook> chips) override;
    [[nodiscard]] VaduPart scroll(QList<VaduPart> children) override;
    [[nodiscard]] VaduPart stages(QList<kjson::Object> list) override;
    [[nodiscard]] VaduPart history(QList<kjson::Object> list) override;
    [[nodiscard]] VaduPart bom(QList<kjson::Object> list) override;
    [[nodiscard]] VaduPart empty(QString text, std::optional<VaduIcon> icon = {}) override;
    /// A centred column of an optional 48-px icon and the text, on an optional background.
    [[nodiscard]] VaduPart center(std::optional<VaduIcon> icon, QString text,
                                  QColor color = QColor(tv_frame_style::kModalSlateGray),
                                  std::optional<QColor> background = {});
    /// Chips left to right, wrapping, 4 px apart (for callers without a modal).
    [[nodiscard]] static VaduPart chipPart(QList<VaduChipLook> chips);

    [[nodiscard]] QRectF boundingRect() const override;
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

Q_SIGNALS:
    /// The content was built again.
    void built();
    /// The idle counter changed.
    void idleChanged(int seconds);
    /// A file's metadata, drawing, page or error arrived.
    void fileSettled(qint64 fileId);

protected:
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override;
    bool sceneEvent(QEvent *event) override;

private:
    void start();
    void tick();
    /// The idle countdown's text for `m_idle` seconds.
    [[nodiscard]] QString idleText() const;
    /// Counts the idle time down to `seconds`: the countdown's text, then `idleChanged`.
    void setIdle(int seconds);
    void build();
    void scrollBy(double rows);
    [[nodiscard]] bool current(const VaduModalRequest::Ptr &request) const;
    QCoro::Task<> loadRecord(VaduModalRequest::Ptr request);
    QCoro::Task<> loadV2(VaduModalRequest::Ptr request);

    // Files
    void ensure();
    QCoro::Task<> loadMeta(VaduModalRequest::Ptr request, qint64 detailId, qint64 fileId);
    QCoro::Task<> loadDxf(qint64 detailId, qint64 fileId);
    QCoro::Task<> loadPage(qint64 detailId, qint64 fileId, int page);
    void failFile(qint64 fileId);
    [[nodiscard]] qint64 detailId() const;

    // Layout
    qreal buildHead(QGraphicsItem *card, qreal width);
    qreal buildFoot(QGraphicsItem *card, qreal width, qreal top);
    void buildBody(QGraphicsItem *card, QRectF box);
    void buildViewer(QGraphicsItem *parent, QRectF box);
    void buildFileView(QGraphicsItem *parent, QRectF box);
    void buildOrderPanel(QGraphicsItem *parent, QRectF box);
    void buildV2Panel(QGraphicsItem *parent, QRectF box);
    qreal buildTabStrip(QGraphicsItem *parent, qreal width,
                        const QList<std::pair<QString, std::optional<qint64>>> &tabs, int selected);
    void takeDetail(std::optional<kjson::Object> detail);
    VaduPart overview(const vadu_modal::Order &order);
    VaduPart clientBody(const vadu_modal::Client &client);
    VaduPart eventBody(const vadu_modal::Event &event);
    VaduPart stageRow(const vadu_modal::Stage &stage);
    VaduPart stageList(const QList<vadu_modal::Stage> &list);
    VaduPart historyList(const QList<vadu_modal::HistoryEntry> &list);
    VaduPart bomList(const QList<vadu_modal::Material> &list);
    [[nodiscard]] std::optional<VaduV2Head> headRecord() const;
    [[nodiscard]] bool compact() const;

    VaduModalConfig m_config;
    std::optional<kjson::Object> m_detail;
    std::optional<vadu_modal::Order> m_order;
    QList<vadu_modal::File> m_files;
    qint64 m_detailId = 0;
    std::optional<vadu_modal::Event> m_event;
    kjson::Value m_loaded;
    bool m_loading = true;
    bool m_failed = false;
    int m_tab = 0;
    int m_index = 0;
    int m_page = 1;
    int m_cursor = 0;
    int m_idle = 90;
    KTimer *m_ticker = nullptr;
    VaduScroller *m_contentScroll;
    VaduScroller *m_stripScroll;

    // File caches: kept for the modal's life, across requests.
    QHash<qint64, vadu_modal::FileMeta> m_meta;
    QHash<QString, QByteArray> m_pageBytes;
    QHash<QString, QImage> m_pageImages;
    QHash<qint64, std::shared_ptr<const VaduDxfDrawing>> m_dxf;
    QHash<qint64, QString> m_errors;
    QSet<QString> m_inflight;
    QSet<QString> m_decoding;
    QImage m_lastImage;

    QGraphicsItem *m_card = nullptr;
    QGraphicsItem *m_dim = nullptr;
    class VaduModalText *m_idleText = nullptr;
    QList<QPointer<QGraphicsObject>> m_chips;
    QPointer<Vadu3dView> m_model;
    QString m_modelKey;
    QPointer<class VaduModalZoomImage> m_zoomItem;
    QString m_zoomKey;
    qreal m_bodyUsed = 0;
    QString m_scrollKey;
    bool m_pending = false;
    int m_builds = 0;
};

/// Shows the modal over `over` (the host view's root), filling it: the one entry point of the
/// television views. The host deletes the modal when it asks to be closed.
VaduModal *vaduShowModal(QGraphicsItem *over, VaduModalConfig config);
/// Shows the modal over a whole frame, above its root: it outlives the frame's rebuilds (the
/// host's builder passes new metrics with `update`).
VaduModal *vaduShowModal(class VaduFrame *frame, VaduModalConfig config);
