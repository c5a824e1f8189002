#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/staff_map.h"
#include "kits/tv_people/model/staff_sheets.h"
#include "ui/theme/chip_style.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class StaffMapState;

/// What the staff board needs of the view that shows it: the staff block, the team map's
/// department and whether its department and search filters apply, the view's texts, rotation
/// hold, rebuilds, block registry, modal and host, and the block the remote cursor goes to above
/// the board's list. The operations view and the team map view each serve it.
class StaffBoardHost {
public:
    virtual ~StaffBoardHost() = default;

    /// The staff block (a map with "payload", "map" and "copy"); empty before any data.
    [[nodiscard]] virtual const kjson::Object &staffData() const = 0;
    /// True where the department and search filters apply (the team map).
    [[nodiscard]] virtual bool staffFilters() const { return false; }
    /// The selected department key ("" for all); only read where the filters apply.
    [[nodiscard]] virtual QString staffDept() const { return {}; }
    /// The block above the board's list for the remote cursor.
    [[nodiscard]] virtual QString staffUp() const = 0;

    [[nodiscard]] virtual QString staffHostText(const QString &key) const = 0;
    virtual int staffHold(int ms) = 0;
    virtual void staffRebuild() = 0;
    virtual V2Block &staffBlock(const QString &id) = 0;
    [[nodiscard]] virtual const V2Block *staffFindBlock(const QString &id) const = 0;
    virtual void staffOpenModal(VaduModalRequest::Ptr request) = 0;
    [[nodiscard]] virtual const VaduHost &staffVaduHost() const = 0;
    /// The host's block card for the board's list (none where the host has no cards).
    virtual V2Item *staffCard(const VaduMetrics &m, const QString &count, const QString &empty,
                              VaduIcon icon, std::function<QList<V2Line>(qreal width)> lines,
                              const QString &title, QColor accent)
    {
        Q_UNUSED(m)
        Q_UNUSED(count)
        Q_UNUSED(empty)
        Q_UNUSED(icon)
        Q_UNUSED(lines)
        Q_UNUSED(title)
        Q_UNUSED(accent)
        return nullptr;
    }
};

/// `StaffBoardHost` over a V2 view: the view's own texts, hold, rebuild, blocks, modal and host,
/// with the staff block and the filters from the view's callbacks. Lives as long as the view.
class StaffBoardViewHost final : public StaffBoardHost {
public:
    struct Options {
        std::function<const kjson::Object &()> data;
        bool filters = false;
        std::function<QString()> dept;
        QString up;
    };
    StaffBoardViewHost(V2View &view, Options options);

    [[nodiscard]] const kjson::Object &staffData() const override { return m_options.data(); }
    [[nodiscard]] bool staffFilters() const override { return m_options.filters; }
    [[nodiscard]] QString staffDept() const override;
    [[nodiscard]] QString staffUp() const override { return m_options.up; }
    [[nodiscard]] QString staffHostText(const QString &key) const override;
    int staffHold(int ms) override;
    void staffRebuild() override;
    V2Block &staffBlock(const QString &id) override;
    [[nodiscard]] const V2Block *staffFindBlock(const QString &id) const override;
    void staffOpenModal(VaduModalRequest::Ptr request) override;
    [[nodiscard]] const VaduHost &staffVaduHost() const override;
    V2Item *staffCard(const VaduMetrics &m, const QString &count, const QString &empty,
                      VaduIcon icon, std::function<QList<V2Line>(qreal width)> lines,
                      const QString &title, QColor accent) override;

private:
    V2View &m_view;
    Options m_options;
};

/// The staff board of a host view: its own state (location filter, search text, server clock
/// offset, the group heads the user opened or closed), the entries, filters, groups and counts
/// derived from the host's staff block at each build, the zone words, labels and pills, and the
/// location filter switch. Owned by the host view, which must outlive it; UI thread.
class StaffBoard final {
public:
    /// The id of the board's list block.
    static inline const QString kListBlock = QStringLiteral("staff_map");

    explicit StaffBoard(StaffBoardHost &host);
    ~StaffBoard();
    StaffBoard(const StaffBoard &) = delete;
    StaffBoard &operator=(const StaffBoard &) = delete;

    [[nodiscard]] StaffBoardHost &host() const { return m_host; }

    // ---- board state
    [[nodiscard]] const QString &staffLoc() const { return m_loc; }
    [[nodiscard]] const QString &staffQuery() const { return m_query; }
    /// The team map's search field (trimmed); a rebuild follows.
    void setStaffQuery(const QString &query);
    [[nodiscard]] qint64 staffOffsetMs() const { return m_offsetMs; }
    [[nodiscard]] const QHash<QString, bool> &staffOpen() const { return m_open; }
    /// Records the open state the user gave a group head; holds rotation and rebuilds.
    void setStaffOpen(const QString &group, bool open);

    /// After new data: the server clock offset from the payload's "now" (0 when it does not
    /// parse).
    void staffOnData();
    /// The board's present: device time, running with the timers' clock, plus the offset.
    [[nodiscard]] qint64 staffNow() const;
    /// The device time in milliseconds since the epoch, running with the timers' clock.
    [[nodiscard]] qint64 deviceNowMs() const;

    /// The board's text: the block's "copy" when it holds a non-empty text, else the host's.
    [[nodiscard]] QString ts(const QString &key) const;
    [[nodiscard]] staff_map::Texts texts() const;

    /// The staff payload (`payload` of the block as a map).
    [[nodiscard]] kjson::Object payload() const;
    /// Everything one build shows, derived once from the block, the state and the clock.
    [[nodiscard]] staff_map::Board derive() const;
    [[nodiscard]] QList<staff_map::StaffItem> staffItems() const;
    [[nodiscard]] QList<staff_map::StaffItem> staffShown() const;
    [[nodiscard]] QList<staff_map::StaffItem> staffBase() const;

    /// The remote cursor's neighbour of a board block ("" when none).
    [[nodiscard]] QString staffNav(const QString &block, VaduKey key) const;

    // ---- zones
    [[nodiscard]] QString zoneWord(const QString &zone) const;
    [[nodiscard]] QString staffZoneLabel(const staff_map::StaffItem &item) const;
    /// The zone pill of an item at text size `size` (the kit's small size × 0.9 when none).
    [[nodiscard]] V2Item *staffZoneTag(const VaduMetrics &m, const staff_map::StaffItem &item,
                                       std::optional<qreal> size = std::nullopt,
                                       bool words = true) const;
    /// Sets `code` as the location filter, or clears it when it is empty or already set; holds
    /// rotation, rebuilds and sends the list block (when there is one) back to its first page.
    void staffSetLoc(const QString &code);

    [[nodiscard]] QString staffAgo(const QString &iso) const;

    // ---- map and sheets
    /// The map's lasting state (camera, trails), made on first use.
    [[nodiscard]] StaffMapState &mapState();
    /// The staff map of a build: the located shown entries, the empty pill's text, a pin's
    /// person sheet and a dense cluster's location filter.
    [[nodiscard]] V2Item *staffMapView(const staff_map::Board &board, QSizeF size,
                                       const QString &emptyText);
    /// The person sheet of a located person; its values are fixed when it opens.
    void openStaff(const kjson::Object &person);
    /// The entry sheet of an entry without a position, or the person sheet of the same person
    /// when the entry stands on the map.
    void openApp(const kjson::Object &entry);

    // ---- the board and its list (staff_board_list.cpp)
    /// The board at `size`: the map panel (245 parts of the width in the operations view, 250
    /// where the team map's filters apply) and, `gap` pixels after it, the grouped list block
    /// (100 parts). Registers the list block's lines.
    [[nodiscard]] V2Item *staffBoard(const VaduMetrics &m, QSizeF size, qreal gap);
    /// The list's lines for a block of inner width `width`: nothing without groups; the rows
    /// alone for one department; else each group's head and, while it is open, its rows.
    [[nodiscard]] QList<V2Line> staffLines(const VaduMetrics &m, const staff_map::Board &board,
                                           qreal width);
    /// Whether a group shows its rows: always while a team map search is set; else the user's
    /// choice; else open when it is the first group, when there are at most two groups or at
    /// most 12 shown entries.
    [[nodiscard]] bool groupOpen(const staff_map::Board &board, int index) const;
    /// The list block's empty text for the board as it is now.
    [[nodiscard]] QString listEmptyText(const staff_map::Board &board) const;
    /// The map's empty text: none while someone located is shown.
    [[nodiscard]] QString mapEmptyText(const staff_map::Board &board) const;
    /// The presence text of a row (see the list's rows).
    [[nodiscard]] QString presenceText(const staff_map::Board &board,
                                       const staff_map::StaffItem &item) const;
    /// A head's count pill: the colour, at least 20 px wide, faint below 1.
    [[nodiscard]] static V2Item *staffPill(const VaduMetrics &m, QColor color, int count,
                                           std::optional<VaduIcon> icon);

private:
    StaffBoardHost &m_host;
    QString m_loc;
    QString m_query;
    qint64 m_offsetMs = 0;
    QHash<QString, bool> m_open;
    qint64 m_wallBase = 0;
    qint64 m_steadyBase = 0;
    std::unique_ptr<StaffMapState> m_map;
};

/// The staff sheets' action row (staff_sheets.cpp); their values are worked out in the model
/// part (model/staff_sheets.h).
namespace staff_sheets {

/// The sheets' action row: none without the host's open-URL callback; else a gap and, with a
/// destination, the outlined directions button that hands it to the callback.
[[nodiscard]] std::optional<VaduPart> actionRow(const StaffBoard &board,
                                                const QString &destination);

} // namespace staff_sheets

/// The zone pill: a fully rounded box with a 1-px border in the zone colour around the zone
/// icon and, when given, one heavy line of text, painted by the program's chip painter; its
/// natural size is its content's.
class StaffZonePill final : public V2Item {
    Q_OBJECT
public:
    StaffZonePill(staff_map::ZoneLook tag, qreal size, QGraphicsItem *parent = nullptr);

    [[nodiscard]] const staff_map::ZoneLook &tag() const { return m_tag; }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    staff_map::ZoneLook m_tag;
    KChipStyle m_style;
};
