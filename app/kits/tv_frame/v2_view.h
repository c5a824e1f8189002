#pragma once

#include "core/json.h"
#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/model/v2_page_head.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/v2_block.h"
#include "kits/tv_frame/v2_items.h"

#include <QHash>
#include <QMarginsF>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>

class KTimer;
class VaduClock;
class VaduFrame;
class VaduPageLoop;

/// Where the remote cursor stands: a block id, a cell of the line and the line's index.
struct V2Cursor {
    QString block;
    int cell = 0;
    int line = 0;
    bool operator==(const V2Cursor &) const = default;
};

/// A block card's own surface, rules and text colours (the staff boards' themes); without it
/// the card keeps the kit's light look.
struct V2BlockLook {
    QColor surface;
    QColor line;
    QColor headBg;
    QColor heading;
    QColor icon;
    QColor muted;
};

/// The optional parts of a block card.
struct V2BlockOptions {
    /// Elements between the header and the lines, at the card's width.
    QList<V2Item *> above;
    QColor countColor = QColor(tv_frame_style::kCountColorDarkSlateBlue);
    VaduIcon emptyIcon{0xF058};
    /// The view's change counter of the block: a new value above 0 makes the card blink.
    int flash = 0;
    /// Elements after the title (which then takes at most 14 % of the frame width).
    QList<V2Item *> head;
    bool pageNo = true;
    /// Elements that replace the count pill and the page number.
    std::optional<QList<V2Item *>> tail;
    qreal topWidth = 4;
    /// The look of the staff boards: the theme's colours, the page number right behind the
    /// title (both taking the free width), `headExtra` 8 px before the count pill, and the
    /// header's padding of 12 by 7 px on tall frames (10 by 5 otherwise).
    std::optional<V2BlockLook> look;
    /// With `look`: elements between the title and the count pill.
    QList<V2Item *> headExtra;
    /// Makes the view shown in place of the lines when there are none (for the lines area's
    /// size); the kit's empty note when unset.
    std::function<V2Item *(QSizeF size)> emptyView;
    /// Makes the element that replaces the standard header (icon, title, count, page number) at
    /// the card's inner width; made before the lines are laid out, so a page number in it shows
    /// the count of the last layout (a changed count rebuilds the view).
    std::function<V2Item *(qreal width)> header;
    /// The card's frame colour; with it the header and the lines sit 1.5 px inside the frame
    /// on the left, right and bottom.
    std::optional<QColor> frame;
    /// The colour behind the lines (white when unset).
    std::optional<QColor> bodyFill;
};

/// What a block card is made of besides its id, title, icon, accent and empty note: the count
/// in its header, its lines and its options (see `V2View::v2Block`).
struct V2BlockParts {
    QString count;
    std::function<QList<V2Line>(qreal width)> lines;
    V2BlockOptions options;
};

/// A picture fitted inside its box, loaded without credentials (logo links are public);
/// nothing while it loads or when it fails.
class V2Picture final : public V2Item {
public:
    V2Picture(const QString &url, QSizeF size);
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QCoro::Task<void> load();

    QString m_url;
    QImage m_image;
};

/// The base of every V2 television view (factory, operations, people, live map, team map,
/// production monitor): a widget that loads its page from its `TvV2Source`, checks for
/// changes and reloads on the page's periods (`VaduPageLoop`), shows the failure pane with a
/// retry while nothing is shown and an offline mark otherwise, rotates the pages of its paged
/// blocks every `page_ms` unless the viewer is busy, walks its blocks with the remote cursor,
/// and shows the detail modal. The view's screen is laid out on a `VaduFrame` at least 1280
/// wide (narrower windows get it scaled down).
///
/// A concrete view overrides `screen` and the hooks it needs. It starts when first shown; the
/// ticker, the change check and the reload pause while it is hidden, and a change check runs
/// when it shows again. The source belongs to the host and must outlive the view; answers that
/// arrive after the view closed are dropped. UI thread.
class V2View : public QWidget, public V2State {
    Q_OBJECT
public:
    /// `sigDefaultMs`: the change check's period when the page names none.
    V2View(TvV2Source *source, QString lang, VaduHost host, TvV2Controller *controller = nullptr,
           QWidget *parent = nullptr, qint64 sigDefaultMs = 10000);
    ~V2View() override;

    /// New settings from the host: base URL and controller again, and a reload in place when
    /// the language changed (the old page stays until the new one arrives).
    void configure(QString lang, VaduHost host, TvV2Controller *controller = nullptr);

    [[nodiscard]] TvV2Source *source() const { return m_source; }
    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] const VaduHost &host() const { return m_host; }
    [[nodiscard]] TvV2Controller *controller() const { return m_controller; }
    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    [[nodiscard]] VaduPageLoop *loop() const { return m_loop; }

    // ---- page state
    /// The shown page object, or none.
    [[nodiscard]] const std::optional<kjson::Object> &response() const;
    /// The shown page's payload (empty when none).
    [[nodiscard]] const kjson::Object &p() const;
    [[nodiscard]] bool offline() const;
    [[nodiscard]] qint64 clockOffsetMs() const;
    /// Replaces the header clock's offset (ms) taken from the page's `now_ms`; for data hooks.
    void setClockOffsetMs(qint64 offsetMs);
    /// The server clock: the shown page's `now_ms` plus what the timers' clock moved since
    /// (the local clock when the page gave no time).
    [[nodiscard]] qint64 serverNowMs() const;
    /// Loads the page now; `first` restarts the periods.
    QCoro::Task<> load(bool first = false);
    /// A millisecond setting of the page's top level (at least 1000).
    [[nodiscard]] qint64 ms(std::string_view key, qint64 fallback) const;

    // ---- rotation
    [[nodiscard]] bool held() const;
    /// Holds rotation for at least `ms` more milliseconds; answers the hold time.
    int hold(int ms = 30000);
    void resetRotate() { m_rotateMs = 0; }
    [[nodiscard]] int holdMs() const { return m_holdMs; }
    [[nodiscard]] int rotateMs() const { return m_rotateMs; }
    [[nodiscard]] int cursorMs() const { return m_cursorMs; }

    // ---- texts
    /// The page's `copy` entry, else the view's table in its language (Japanese for codes
    /// other than "pt", "jp", "en" and "tl"), else "".
    [[nodiscard]] QString t(const QString &key) const;
    /// `t(key)` with every "{n}" replaced by `value`.
    [[nodiscard]] QString fmt(const QString &key, const QString &value) const;
    [[nodiscard]] QString fmt(const QString &key, qint64 value) const;
    /// The frame's built-in texts (pt, jp, en, tl).
    [[nodiscard]] static const QHash<QString, QStringList> &builtInCopy();
    /// The load-failure text of a language ("Could not load." for unknown codes).
    [[nodiscard]] static QString failureText(const QString &lang);

    // ---- modal
    void openModal(VaduModalRequest::Ptr request);
    void closeModal();
    [[nodiscard]] const VaduModalRequest::Ptr &modalRequest() const { return m_modalRequest; }
    [[nodiscard]] VaduModal *modal() const { return m_modal; }

    // ---- blocks and cursor
    /// The block under `id`, made on first use.
    V2Block &block(const QString &id);
    [[nodiscard]] const V2Block *findBlock(const QString &id) const;
    /// Forgets the blocks whose ids `which` names (they are made afresh, on their first page).
    void dropBlocks(const std::function<bool(const QString &id)> &which);
    /// Registers a one-line block of these cells (controls outside the paged blocks that the
    /// cursor reaches through `nav`); answers the cell the cursor stands on, if any.
    std::optional<int> staticLine(const QString &id, QList<std::function<void()>> cells);
    /// Puts the cursor on cell 0 of the block's first (or last) selectable line of its page, or
    /// removes it when the block has none. No rebuild.
    void cursorTo(const QString &id, bool last = false);
    /// Removes the cursor. No rebuild.
    void clearCursor() { m_cursor.reset(); }
    /// Puts the cursor on a cell of a line. No rebuild.
    void setCursor(V2Cursor cursor) { m_cursor = std::move(cursor); }
    /// Keeps the cursor 30 s more.
    void keepCursor() { m_cursorMs = 30000; }
    [[nodiscard]] std::optional<int> cursorCell(const QString &id, int line) const;
    void activateCell(const V2Cursor &cursor);
    [[nodiscard]] const std::optional<V2Cursor> &cursor() const { return m_cursor; }
    bool remoteKey(VaduKey key) override;

    /// The block card: top bar, header (icon, title, count pill, page number), the lines of
    /// the block's current page, sliding when the page turns.
    V2Item *v2Block(const VaduMetrics &m, const QString &count, const QString &empty, VaduIcon icon,
                    const QString &id, std::function<QList<V2Line>(qreal width)> lines,
                    const QString &title, QColor accent, V2BlockOptions options = {});
    /// Lays the block card `id` of the last build out again in place from the parts `make`
    /// answers, the rest of the screen staying as built: for a change that only this card
    /// shows (a search among its lines). Lines on show whose content key comes again keep their
    /// items. The card's page count may change without a rebuild: a part outside the card that
    /// shows it must read it when painted, and a view's own header (`V2BlockOptions::header`)
    /// asks for the rebuild as in a build. Answers false without making anything when no such
    /// card is on show or a build is due (another size, a change of what lines show): a
    /// rebuild is the way then.
    bool relayBlock(const QString &id,
                    const std::function<V2BlockParts(const VaduMetrics &m)> &make);
    [[nodiscard]] static V2Item *v2PageNo(const VaduMetrics &m, const V2Block &block);
    [[nodiscard]] static V2Item *
    v2Count(const VaduMetrics &m, const QString &text,
            QColor color = QColor(tv_frame_style::kV2ViewDarkSlateBlue));
    [[nodiscard]] static V2Item *v2Empty(const VaduMetrics &m, const QString &text, VaduIcon icon);

    // ---- header, footer and tables
    [[nodiscard]] V2Item *heroBox(const VaduMetrics &m, QList<V2Item *> children);
    [[nodiscard]] QList<V2Item *> heroLead();
    [[nodiscard]] V2Item *heroTitle(const VaduMetrics &m, const QString &kicker,
                                    const QString &title);
    [[nodiscard]] QList<V2Item *> heroSide(const VaduMetrics &m, QList<V2Item *> extras = {});
    [[nodiscard]] V2Item *heroBtn(VaduIcon icon, const QString &tooltip,
                                  std::function<void()> onTap, qreal size = 34);
    [[nodiscard]] V2Item *langBtn(const QString &code, const QString &label);
    [[nodiscard]] static V2TextStyle footStyle(const VaduMetrics &m);
    [[nodiscard]] QList<V2Item *> footLead(const VaduMetrics &m);
    [[nodiscard]] QList<V2Item *> footHint(const VaduMetrics &m);
    /// A footer's strip, named `name`, holding `footLead`.
    [[nodiscard]] V2Strip *footRow(const VaduMetrics &m, const QString &name);
    /// Ends a footer's legend: on a tall frame `footHint` 4 px after it; then, when the host
    /// opens addresses, the link `text` (in `style`, named `name`) to `path` + the language.
    void footLegendEnd(V2Strip *legend, const VaduMetrics &m, const QString &text,
                       const V2TextStyle &style, const QString &name, const QString &path);
    /// `item` in a holder of its size, scaled down (never up) to at most `most` wide.
    [[nodiscard]] static V2Item *scaledDown(V2Item *item, qreal most);
    [[nodiscard]] static QList<V2Item *> legendBar(const VaduMetrics &m, QColor color,
                                                   const QString &label,
                                                   std::optional<QColor> ring = {});
    [[nodiscard]] static V2Item *v2Cells(QList<V2Item *> cells);
    [[nodiscard]] static V2Item *v2Cols(const VaduMetrics &m, QList<V2Item *> cols);
    /// The default text style under the frame.
    [[nodiscard]] static V2TextStyle textStyle(const VaduMetrics &m);

    /// Asks the frame for one rebuild. The lines of the blocks are made again only when what
    /// they show may have changed (a new page or state of the page, the language, the frame's
    /// size, a tick that asked for a rebuild, the cursor on the line); otherwise the line built
    /// last is placed again. After a new page, a line with a content key (`V2Line::key`) takes
    /// the item of a line on show with the same key, cell and box, as long as the texts and the
    /// frame's size are the same.
    void rebuild();
    /// Makes every line anew on the next build, keyed or not (for views whose lines show more
    /// than the page, the language and the cursor) and asks for it.
    void refreshLines();
    /// Builds now when a rebuild is pending (tests, pictures).
    void flush();
    /// Gives blocks on show these lines in place of theirs, for the hook `takePageInPlace`:
    /// each block's card must be on show, not sliding, with lines of the same number, heights
    /// and cells. A shown line whose content key is the same keeps its item where it stands;
    /// any other is built anew in its place, so only its box repaints. False, and nothing
    /// changes, when a block does not fit that way.
    bool replaceLines(QList<std::pair<QString, QList<V2Line>>> blocks);
    /// Lets the last picture of every card go, so the next build paints each card as a new
    /// answer that changed all of them would (benchmarks compare other boards with that).
    void forgetCardPictures() { m_cardPictures.clear(); }
    /// The ticker's step (also run by the 1-second timer).
    void tick();

protected:
    // ---- hooks
    /// The view's screen inside `box` of `parent`, for the frame's metrics.
    virtual void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) = 0;
    /// After every accepted page, before the rebuild; may throw to refuse the page.
    virtual void onData() {}
    /// Every tick while a page is shown, after rotation; true asks for a rebuild.
    virtual bool onTick() { return false; }
    /// After a new page that leaves the frame's own parts as they are on show (the same texts,
    /// logo, data time, offline mark and frame size as the last build, and no build asked
    /// for): the view may bring its screen to the page in place (`replaceLines`) and answer
    /// true, and nothing is built. False builds the screen again.
    virtual bool takePageInPlace() { return false; }
    [[nodiscard]] virtual QStringList pagingBlocks() const { return {}; }
    [[nodiscard]] virtual bool extraHold() const { return false; }
    /// Whether the time since the last page turn keeps counting while rotation is held (the
    /// sales-and-design board); otherwise it stands still and resumes where it stopped.
    [[nodiscard]] virtual bool rotationRunsWhileHeld() const { return false; }
    [[nodiscard]] virtual const QHash<QString, QStringList> &fallbackCopy() const
    {
        return builtInCopy();
    }
    [[nodiscard]] virtual QStringList firstOrder() const { return {}; }
    virtual bool sideKey(VaduKey) { return false; }
    virtual bool edgeKey(VaduKey, const V2Cursor &) { return false; }
    /// The neighbour of a block in the key's direction ("" when none).
    [[nodiscard]] virtual QString nav(const QString &block, VaduKey key) const
    {
        Q_UNUSED(block)
        Q_UNUSED(key)
        return {};
    }
    [[nodiscard]] virtual bool ownsFocus() const { return true; }
    /// Adjusts the detail modal's settings before it is shown or updated.
    virtual void modalSetup(VaduModalConfig &config) { Q_UNUSED(config) }
    [[nodiscard]] virtual QColor frameBg() const
    {
        return QColor(tv_frame_style::kFrameBgAliceBlue);
    }
    /// At the start of every build, after the kit kept its lines and before the root's content
    /// goes: a view takes out the items it keeps or places again (a text field in a proxy).
    virtual void beforeClear() {}
    [[nodiscard]] virtual QMarginsF framePadding(const VaduMetrics &m) const;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class BlockCard;
    class CardShot;
    /// Gives the lines of these cards to the view (beside the card's definition): by their
    /// place, or with `keyed` the lines with a content key by their key.
    void handOverCards(const QList<QPointer<BlockCard>> &cards, bool keyed);
    struct Flash {
        int last = 0;
        int count = 0;
        KTimer *timer = nullptr;
        QPointer<V2Box> card;
    };

    void start();
    void build(QGraphicsWidget *root, const VaduMetrics &m);
    void buildPane(QGraphicsWidget *root, const VaduMetrics &m);
    [[nodiscard]] VaduModalConfig modalConfig(const VaduMetrics &m);
    void installBackGuard();
    [[nodiscard]] std::optional<int> firstLine(const QString &id, bool last = false) const;
    void showLine(const QString &id, int line);
    [[nodiscard]] bool selectable(const QString &id) const;
    bool moveCursor(VaduKey key);
    /// Whether what the last build shows may stay for the page just taken (see
    /// `takePageInPlace`).
    [[nodiscard]] bool pageMayStay() const;
    void flashBlock(const QString &id, int flash, V2Box *card);
    /// Lines kept from the last build for this one (see `rebuild`).
    void keepLines();
    // The item kept lines wait under (made on first use).
    QGraphicsItem *keeper();
    void keepLine(const QString &block, int line, std::optional<int> cell, QSizeF size,
                  QGraphicsItem *item);
    /// Keeps a line on show for the build in progress under its content key.
    void keepKeyedLine(const QString &block, const QByteArray &key, std::optional<int> cell,
                       QSizeF size, QGraphicsItem *item);
    [[nodiscard]] QGraphicsItem *takeLine(const QString &block, int line, std::optional<int> cell,
                                          QSizeF size, const QByteArray &key);
    void dropKeptLines();

    TvV2Source *m_source;
    QString m_lang;
    VaduHost m_host;
    QPointer<TvV2Controller> m_controller;
    VaduFrame *m_frame;
    VaduPageLoop *m_loop;
    /// What the frame reads of the accepted page (copy, logo, data time).
    V2PageHead m_pageHead;
    KTimer *m_ticker;
    bool m_started = false;
    bool m_backGuard = false;
    int m_rotateMs = 0;
    int m_holdMs = 0;
    int m_cursorMs = 0;
    std::map<QString, V2Block> m_blocks;
    std::optional<V2Cursor> m_cursor;
    VaduModalRequest::Ptr m_modalRequest;
    QPointer<VaduModal> m_modal;
    QSizeF m_modalSize;
    std::unique_ptr<VaduFileBridge> m_files;
    QHash<QString, Flash> m_flash;

    struct KeptLine {
        QGraphicsItem *item = nullptr;
        std::optional<int> cell;
        QSizeF size;
    };
    // The block cards of the current build; their lines may be placed again by the next one.
    QList<QPointer<BlockCard>> m_cards;
    // Lines waiting for the build in progress, by block and line, under `m_keeper` (an item of
    // the scene outside the frame's root).
    QHash<QString, QHash<int, KeptLine>> m_kept;
    // After a new page: the keyed lines of the last build, by block and content key (a key may
    // stand for several equal lines), under `m_keeper` too.
    QHash<QString, QMultiHash<QByteArray, KeptLine>> m_keyed;
    QGraphicsItem *m_keeper = nullptr;
    // The last picture of each block card, by block id: a card built again that paints the same
    // (its paint key), on the same device, at the same place and hints, shows it again instead
    // of painting every element once more. Pictures no card showed in the last two builds go.
    struct CardPicture {
        QByteArray key;
        QTransform world;
        QPainter::RenderHints hints;
        QSize device;
        qreal ratio = 1;
        qreal opacity = 1;
        QPixmap shot;
        QPoint offset;
        int build = 0;
    };
    QHash<QString, CardPicture> m_cardPictures;
    bool m_building = false;
    // Counts the changes of what lines show; lines are kept only within one count and size.
    quint64 m_linesAge = 0;
    quint64 m_builtAge = 0;
    QSizeF m_builtSize;
    // Counts the changes that a content key does not hold (the language, the page's texts, a
    // tick's or the view's ask to make every line anew): keyed lines are kept only within one.
    quint64 m_allLinesAge = 0;
    quint64 m_builtAllAge = 0;
    // A page was taken since the last change the loop reported, and whether the frame's own
    // reading of it (texts, logo, data time) differs from the page before.
    bool m_newPage = false;
    bool m_headChanged = false;
    // What the last build showed besides the view's screen: a page or the pane, the offline
    // mark, and the header's clock (its offset follows a page taken in place).
    bool m_builtPage = false;
    bool m_builtOffline = false;
    QPointer<VaduClock> m_heroClock;
};

/// The V2 palette of a view's widgets, derived from the kit's seed colour 0xFF1468E8 over the
/// background 0xFFEEF3F8.
[[nodiscard]] QPalette v2Palette();
