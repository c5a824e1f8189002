#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/model/team_map_data.h"
#include "kits/tv_people/tv_people.h"

#include <QPointer>

#include <memory>

class KTimer;
class QGraphicsProxyWidget;
class QLineEdit;

/// The team map view: the staff location page (the team location page of the host's
/// `TeamMapSource`) as a full-screen V2 view whose page is the staff block. A header; six key
/// figure tiles that count the entries of the chosen department and search by location and set
/// the board's location filter; the department chips (all departments first) with their
/// counts and the search field; the staff board (map beside the grouped list); a footer with
/// the privacy note and the legend. The source's "team_map" nudges start a change check 300 ms
/// after the last of a burst; the search applies 200 ms after the last keystroke; without new
/// data the view is built again every 30 s so that presence and ages follow the clock. Left and
/// right without a cursor cycle the departments; while a search is set the view does not
/// rotate. The source belongs to the host and outlives the view. UI thread.
class TeamMapView final : public V2View {
    Q_OBJECT
public:
    static inline const QString kKpis = QStringLiteral("tm_kpis");
    static inline const QString kDepts = QStringLiteral("tm_depts");

    TeamMapView(TeamMapSource *source, QString lang, VaduHost host, QString dept,
                QWidget *parent = nullptr);
    ~TeamMapView() override;

    [[nodiscard]] StaffBoard &board() { return *m_board; }
    [[nodiscard]] const StaffBoard &board() const { return *m_board; }
    /// The selected department ("" for all).
    [[nodiscard]] const QString &dept() const { return m_dept; }
    /// The departments of the page (see `team_map::TeamMapData`), read when it arrived.
    [[nodiscard]] const QList<team_map::Dept> &depts() const { return m_data.depts; }
    /// A chip's tap: all departments when `key` is the selected one, else `key`; holds the
    /// view and puts the list on its first page.
    void setDept(const QString &key);
    /// The count of a department chip: every entry of the department, unfiltered.
    [[nodiscard]] int deptCount(const QString &key) const;
    [[nodiscard]] QLineEdit *searchBox() const { return m_search; }
    /// Empties the search field and the search at once (the field's clear icon).
    void clearSearch();
    [[nodiscard]] qint64 tickMs() const { return m_tickMs; }
    /// How far the chip row is scrolled, in pixels.
    [[nodiscard]] qreal chipScroll() const { return m_chipScroll; }
    void setChipScroll(qreal offset);

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    [[nodiscard]] bool extraHold() const override;
    [[nodiscard]] QStringList firstOrder() const override;
    bool sideKey(VaduKey key) override;
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;
    void beforeClear() override;

private:
    class Bridge;
    class ChipScroll;

    [[nodiscard]] V2Item *kpis(const VaduMetrics &m, const staff_map::Board &board, qreal width);
    [[nodiscard]] V2Item *chips(const VaduMetrics &m, qreal width, V2Item **searchSlot);
    [[nodiscard]] V2Item *chip(const VaduMetrics &m, int index, const QString &label, QColor color,
                               const QString &count, bool selected, std::optional<int> cursor);
    [[nodiscard]] V2Item *footer(const VaduMetrics &m, qreal width);
    void placeSearch(QGraphicsItem *parent, const V2Item *slot, const VaduMetrics &m);
    void firstPage();

    std::unique_ptr<Bridge> m_bridge;
    QString m_dept;
    // The shown page's departments, read once when it arrived.
    team_map::TeamMapData m_data;
    qint64 m_tickMs = 0;
    KTimer *m_pokeTimer = nullptr;
    KTimer *m_searchTimer = nullptr;
    QPointer<QLineEdit> m_search;
    QPointer<QGraphicsProxyWidget> m_searchProxy;
    qreal m_chipScroll = 0;
    QPointer<ChipScroll> m_scroller;
    std::unique_ptr<StaffBoardViewHost> m_host;
    std::unique_ptr<StaffBoard> m_board;
};
