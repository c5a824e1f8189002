#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map_style.h"
#include "kits/tv_maps/model/live_map_lists.h"
#include "kits/tv_maps/model/live_map_page.h"
#include "kits/tv_maps/model/live_map_ui.h"
#include "kits/tv_maps/tv_maps.h"

#include <QHash>
#include <QMargins>

class LmMapState;
class QGraphicsProxyWidget;
class QLineEdit;

/// The live map on the television: the company's drivers with their routes and stops, the
/// people sharing their position from the app and the client companies, over a dock of lists
/// that group, search and page themselves. A V2 view: the kit loads and polls its page through
/// the `LiveMapSource`, ticks, holds and walks the remote cursor; this view adds the company
/// choice (picker, remote left and right), the UI state kept in the host's store (collapse
/// flags, group choices, bare mode, tab, company), the hardware keys "p" (bare mode) and "/"
/// (search), the bar, clock and footer, and the lists' layout and remote lines.
///
/// The source belongs to the host and outlives the view. UI thread.
class LiveMapView final : public V2View {
    Q_OBJECT
public:
    LiveMapView(LiveMapSource *source, QString lang, VaduHost host, LiveMapViewOptions options,
                QWidget *parent = nullptr);
    ~LiveMapView() override;

    /// The four list keys, in their order.
    static const QStringList &listKeys();
    /// The tab list keys.
    static const QStringList &tabKeys();
    /// The view's built-in texts (pt, jp, en, tl).
    [[nodiscard]] static const QHash<QString, QStringList> &mapCopy();

    /// A new language (reloads the page) and palette; the rest of the state stays.
    void applyUpdate(const QString &lang, bool dark);

    [[nodiscard]] LiveMapSource *src() const { return m_src; }
    [[nodiscard]] const LiveMapViewOptions &options() const { return m_options; }
    [[nodiscard]] bool embedded() const { return m_options.embedded; }
    [[nodiscard]] bool dark() const { return m_options.dark; }
    [[nodiscard]] const LmPalette &c() const { return LmPalette::of(m_options.dark); }

    // ---- the view's state
    [[nodiscard]] const QString &company() const { return m_company; }
    [[nodiscard]] bool bare() const { return m_bare; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] bool uiLoaded() const { return m_uiLoaded; }
    [[nodiscard]] int dataVersion() const { return m_dataVersion; }
    [[nodiscard]] const QHash<QString, bool> &collapsed() const { return m_collapsed; }
    [[nodiscard]] const QHash<QString, bool> &groupOpen() const { return m_groupOpen; }
    [[nodiscard]] const QHash<QString, bool> &searchOpen() const { return m_searchOpen; }
    [[nodiscard]] const LmRecords &records() const { return m_records; }
    [[nodiscard]] const QHash<QString, LmSpec> &specs() const { return m_records.specs; }
    [[nodiscard]] const QList<LmEntry> &lines(const QString &key) const;
    /// The list's pager, made on first use.
    LmPager &st(const QString &key);
    [[nodiscard]] const QHash<QString, LmPager> &pagers() const { return m_pagers; }

    /// The stored UI state as written: keys "c", "g", "bare", "tab", "co".
    [[nodiscard]] QString uiText() const;
    /// The company selector: the empty key (all companies) first, then the page's entries.
    [[nodiscard]] QList<std::pair<QString, QString>> selector() const;
    /// Selects a company: nothing when it is the selected one; else the pagers and the cursor
    /// start afresh, the lists are rebuilt, the choice is saved (unless `save` is false) and the
    /// page reloads.
    void setCompany(const QString &key, bool save = true);
    void toggleBare();
    /// Opens or closes a list's search field (opening a tab list selects its tab).
    void showSearch(const QString &key, bool open);
    void setTab(const QString &key);
    void toggleCollapse(const QString &key);
    /// The user's fold of a group: the opposite of its last layout, and its first window.
    void toggleGroup(const QString &list, const QString &group);
    /// The typed query of a list.
    void setQuery(const QString &key, const QString &text);
    /// A remote key: up and down past a list's last line turn its group window or page.
    bool remoteKey(VaduKey key) override;
    /// A hardware key (the application's key filter while not embedded); true when used.
    bool onHwKey(const QKeyEvent &event);

    // ---- the lists' layout
    /// Lays the current tab's list in `listH` and the alerts in 30 % of `zoneH`, keeps their
    /// entries and registers the remote lines; the body heights by list key.
    QHash<QString, double> relayout(const LmMetrics &lmm, double listH, double zoneH);
    void registerLines(const LmMetrics &lmm);
    [[nodiscard]] QList<std::function<void()>> opensOf(const QString &key, const LmItem &item);
    /// One remote paging step of a list from a cursor line: true when something turned.
    bool pageBy(const QString &key, int line, int dir);
    [[nodiscard]] int minRows() const;
    /// The map's free area inside a map of w × h: (left, top, right, bottom).
    [[nodiscard]] QMargins fitPadding(const LmMetrics &lmm, double w, double h) const;
    [[nodiscard]] bool hasPoints() const { return m_records.hasPoints(); }
    /// The selected company's label (all companies when none matches).
    [[nodiscard]] QString companyLabel() const;

    /// The map's lasting state (camera, tiles, markers); the tools and panels reach the map
    /// through it.
    [[nodiscard]] LmMapState *mapState() const { return m_map; }
    /// The map settings of the page shown (the defaults before the first page).
    [[nodiscard]] const live_map::Settings &mapSettings() const;

    /// The `_jsonDecode` of the stored state: the object, an empty one for other JSON; none for
    /// text that is not JSON.
    [[nodiscard]] static std::optional<kjson::Object> decodeUi(const QString &text);

    // ---- the detail panels (live_map_panels.cpp) and the people pieces (live_map_people.cpp)
    /// A driver's panel; the map moves to the driver. Nothing for an unknown key.
    void openDriver(const QString &key);
    /// A stop's panel; the map stays. Nothing for an unknown key.
    void openStop(const QString &key);
    /// The panel of a "driver", "stop", "online" or "company" key; before the first page has
    /// come, once it has.
    void openWhenShown(const QString &kind, const QString &key);
    /// A person's panel, or the driver's when the person is on the map as a known driver.
    void openOnline(const QString &key);
    /// A company's panel; nothing for an unknown key or a company without counts.
    void openCompany(const QString &key);
    /// A tap that opens the driver's panel, or the company's when there is no driver; nothing
    /// once the view is gone.
    [[nodiscard]] std::function<void()> driverOrCompanyTap(const QString &driver,
                                                           const QString &company);

    /// A driver's status word (the duty's text decides while it has no position).
    [[nodiscard]] QString statusText(const live_map::Driver &driver) const;
    /// A route status's word ("m_route_st_<status>"), the status itself when it has none.
    [[nodiscard]] QString routeStatus(const QString &status) const;
    /// The company of a key; an unknown key gives the name `key` and the colour "#94a3b8".
    [[nodiscard]] live_map::CompanyFigures companyOf(const QString &key) const;
    [[nodiscard]] QColor coColor(const QString &key) const;
    /// The text of a key with its placeholders filled (`live_map::fill`).
    [[nodiscard]] QString f(const QString &key, const live_map::FillValue &value) const;
    [[nodiscard]] QString seenText(const live_map::Person &person) const;
    [[nodiscard]] QString roleText(const live_map::Person &person) const;
    [[nodiscard]] static QString appText(const live_map::Person &person);
    /// The photo key of a driver: its own when it has a photo, else a linked person's.
    [[nodiscard]] QString photoKey(const live_map::Driver &driver) const;
    /// The round avatar of a person or driver by their initial and name (size + 4 wide with its
    /// ring).
    [[nodiscard]] V2Item *avatar(const QString &initial, const QString &name, const QString &status,
                                 QColor colour, const QString &photoKey, qreal size) const;
    /// One row of the companies tab (people, work or action row); `cursor` is the remote
    /// cursor's cell on it, if any.
    [[nodiscard]] V2Item *companyItemRow(const LmMetrics &lmm, const QString &kind,
                                         const live_map::CompanyFigures &co,
                                         std::optional<int> cursor);

    // ---- the side dock (live_map_dock.cpp, live_map_card.cpp, live_map_rows.cpp)
    /// The number of a tab's pill and card: the totals' "online" when present and not null,
    /// else the records of the tab's list.
    [[nodiscard]] qint64 tabCount(const QString &key) const;
    /// The notices of the sources that are down ("ok" not true, or "stale"), in list order.
    [[nodiscard]] QStringList sourceNotices() const;
    /// A page arrow of a list ("*") or of a group: the list turns round at both ends; a group
    /// with one window stays.
    void pageClick(const QString &key, const QString &scope, int dir);
    /// A wheel step over a list's card (`dy` below 0 scrolls down): at most one page or group
    /// window per 350 ms, the first multi-window group of the page before the list.
    void wheel(const QString &key, int dy);
    /// The search field of a list, made on first use ("tlm-q-<key>").
    QLineEdit *queryField(const QString &key);

Q_SIGNALS:
    /// A marker on the map was tapped: kind "driver", "online" or "stop" and the record's key.
    void mapOpened(const QString &kind, const QString &key);

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    [[nodiscard]] QStringList pagingBlocks() const override { return {}; }
    [[nodiscard]] bool extraHold() const override;
    [[nodiscard]] const QHash<QString, QStringList> &fallbackCopy() const override
    {
        return mapCopy();
    }
    [[nodiscard]] QStringList firstOrder() const override;
    bool sideKey(VaduKey key) override;
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;
    [[nodiscard]] QColor frameBg() const override { return c().frameFill; }
    [[nodiscard]] bool ownsFocus() const override { return !m_options.embedded; }
    [[nodiscard]] QMarginsF framePadding(const VaduMetrics &) const override { return {}; }
    void beforeClear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Lets screen readers see the rail's tabs (once per program).
    static void installAccessibility();
    QCoro::Task<void> loadUi();
    void saveUi();
    void applyUi(const live_map::UiState &ui);
    void scopeCheck();
    void reload();
    [[nodiscard]] bool mounted() const;

    // The frame (live_map_frame.cpp).
    V2Item *bar(const LmMetrics &lmm);
    V2Item *barBtn(const LmMetrics &lmm, V2Item *icon, const QString &tip,
                   std::function<void()> onTap, bool on = false);
    V2Item *langButton(const QString &code, const QString &label);
    V2Item *footer(const LmMetrics &lmm);
    V2Item *companyPicker(const LmMetrics &lmm);
    void openCompanyMenu(V2Item *anchor);

    // The map and what floats over it (live_map_map.cpp).
    void placeMap(QGraphicsItem *zone, const LmMetrics &lmm, const VaduMetrics &m, QSizeF size);
    V2Item *tools(const LmMetrics &lmm);
    V2Item *legend(const LmMetrics &lmm);
    V2Item *mapEmpty(const VaduMetrics &m);
    void openFromMap(const QString &kind, const QString &key);

    // The side dock.
    struct CardOptions {
        bool empty = false;
        V2Item *extra = nullptr;
        bool inTabs = false;
        bool search = false;
    };
    void dock(QGraphicsItem *zone, const LmMetrics &lmm, QSizeF size,
              const QHash<QString, double> &heights);
    V2Item *rail(const LmMetrics &lmm, const QHash<QString, double> &heights);
    V2Item *tabBar(const LmMetrics &lmm);
    V2Item *kpis(const LmMetrics &lmm, qreal width);
    V2Item *kpi(const LmMetrics &lmm, const QString &key, char32_t glyph, const QString &tone,
                qint64 value);
    V2Item *onlineExtra(const LmMetrics &lmm);
    V2Item *alertsCard(const LmMetrics &lmm, double body);
    V2Item *notices(const LmMetrics &lmm);
    V2Item *card(const LmMetrics &lmm, const QString &key, char32_t icon, const QString &title,
                 const QString &count, double body, QColor pill, qreal width, CardOptions options);
    V2Item *searchRow(const LmMetrics &lmm, const QString &key, qreal width);
    V2Item *collapseBtn(const LmMetrics &lmm, const QString &key);
    V2Item *pager(const LmMetrics &lmm, const QString &key, const QString &scope, int page,
                  int pages);
    V2Item *entry(const LmMetrics &lmm, const QString &key, const LmEntry &entry, int index,
                  bool indent);
    V2Item *groupHead(const LmMetrics &lmm, const QString &key, const LmHead &head, bool cursor);
    V2Item *driverRow(const LmMetrics &lmm, const live_map::Driver &driver,
                      std::optional<int> cursor, bool indent);
    V2Item *onlineRow(const LmMetrics &lmm, const live_map::Person &person,
                      std::optional<int> cursor, bool indent);
    V2Item *alertRow(const LmMetrics &lmm, const live_map::Alert &alert, std::optional<int> cursor);
    V2Item *emptyLine(const LmMetrics &lmm, const QString &key, bool searching);
    V2Item *onlineAvatar(const live_map::Person &person, qreal size) const;
    V2Item *roleChip(const live_map::Person &person, qreal size) const;
    V2Item *badge(const live_map::CompanyFigures *company, qreal size) const;

    LiveMapSource *m_src;
    LiveMapViewOptions m_options;

    QHash<QString, bool> m_collapsed;
    QHash<QString, bool> m_groupOpen;
    bool m_bare = false;
    QString m_company;
    bool m_uiLoaded = false;
    QString m_tab = QStringLiteral("drivers");
    LmRecords m_records;
    /// The frame's and dock's values of the page shown, read when it arrived.
    live_map::LiveMapPage m_page;
    QHash<QString, LmPager> m_pagers;
    int m_dataVersion = 0;
    int m_pageTickMs = 0;
    QHash<QString, bool> m_searchOpen;
    std::optional<std::pair<QString, bool>> m_pendingCursor;
    QHash<QString, QList<LmEntry>> m_lines;
    bool m_filterInstalled = false;
    QPointer<QGraphicsObject> m_menu;
    LmMapState *m_map = nullptr;
    std::optional<std::pair<QString, QString>> m_pendingOpen;
    QHash<QString, QPointer<QGraphicsProxyWidget>> m_queryProxies;
    QString m_focusQuery;
    qint64 m_lastWheelMs = 0;
};

/// The shared row pieces of the live map (live_map_frame.cpp).
namespace live_map {

/// A hover wrapper: the colour laid over its child while the pointer is over it, a click
/// cursor, and `onTap` on a click anywhere in its box.
class Hover final : public V2Item {
    Q_OBJECT
public:
    Hover(QColor color, std::function<void()> onTap, V2Item *child);
    [[nodiscard]] bool hovered() const { return m_hovered; }
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    /// Paints nothing itself (its tint is a child).
    bool paintKey(V2PaintKey &key) const override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QColor m_color;
    std::function<void()> m_onTap;
    V2Item *m_child;
    bool m_hovered = false;
};

/// Lays `color` over a hover wrapper's content while the pointer is over it.
void hoverTint(Hover *hover, QColor color);

/// Lets a row of the dock (`row` and everything inside it) paint from a picture kept under what
/// it paints (`v2PaintKeyOf`), the painter's scale and hints and its place within the device
/// pixel: a rebuild that shows a row as it was lays down one image in place of its texts,
/// icons and avatar. A row whose pieces cannot tell what they paint, or one painted turned,
/// translucent or partly outside the frame, paints as usual. At most 512 pictures of 4 M
/// pixels in all are kept, then they start afresh. UI thread.
void keepPicture(QGraphicsItem *row);
/// Lets every kept row picture (and the bar's and footer's grounds) go: what shows next paints
/// afresh.
void forgetKeptPictures();

struct RowShellOptions {
    std::optional<V2Box::Gradient> gradient;
    qreal opacity = 1;
    qreal padL = 7;
};

/// The frame of every item row: the row's height, a 3-pixel accent bar at the left, a
/// divider, the cursor's amber frame, and the hover wrapper whose click holds the view first.
[[nodiscard]] V2Item *rowShell(LiveMapView &view, const LmMetrics &lmm, V2Item *child, bool cursor,
                               QColor accent, std::function<void()> onTap,
                               RowShellOptions options = {});
/// The two-line cell: the first line's element over one line of spans.
[[nodiscard]] V2Item *two(const LiveMapView &view, const LmMetrics &lmm, V2Item *first,
                          QList<V2Span> second);
/// The decoration of a floating panel (fill, border, radius and the palette's shadow).
void panelBox(const LmPalette &palette, V2Box &box, qreal radius);
/// The palette's panel shadows (one dark, two light).
[[nodiscard]] QList<V2Box::Shadow> shadows(const LmPalette &palette);

/// The grid of facts: `cols` columns on frames taller than 800, else at most 3; a wide fact
/// takes two.
[[nodiscard]] VaduPart factGrid(const VaduModalKit &kit, QList<VaduFact> facts, int cols = 4);
/// The columns `factGrid` uses on a frame `height` high.
[[nodiscard]] int factColumns(double height, int cols);
/// A role chip's fill and ink in a palette.
[[nodiscard]] std::pair<QColor, QColor> roleColors(const QString &role, const LmPalette &palette);
/// A company's colour dot: a rounded square with a faint ring.
[[nodiscard]] V2Item *coDot(QColor colour, qreal size);
/// A company's dot and name on one line.
[[nodiscard]] V2Item *coName(const CompanyFigures &company, qreal size, QColor ink);
/// A count chip (icon and count in `colour`); nothing for 0 on a frame up to 1400 wide or with
/// `hideZero`, else a faint 0.
[[nodiscard]] V2Item *countChip(const LmMetrics &lmm, qint64 count, QColor colour, char32_t icon,
                                const QString &tip, bool hideZero = false);

} // namespace live_map
