#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/calendar_page.h"
#include "kits/tv_people/model/head_page.h"
#include "kits/tv_people/model/mural_page.h"
#include "kits/tv_people/model/rudazo_page.h"
#include "kits/tv_people/model/services_page.h"
#include "kits/tv_people/model/staff_page.h"
#include "kits/tv_people/model/stock_flow.h"
#include "kits/tv_people/model/task_flow.h"
#include "kits/tv_people/model/time_tasking.h"
#include "kits/tv_people/people_blocks.h"
#include "kits/tv_people/people_header.h"
#include "kits/tv_people/people_palette.h"

#include <functional>
#include <optional>

/// The staff multi-board on the TV: one board of the staff and operations page, chosen once by
/// its kind ("tv_staff_v2", "calendar_v2_tv", "mural_v2_tv", "rudazo_v2_tv",
/// "time_tasking_v2_tv", "tasks_flow_v2_tv", "stock_flow_v2_tv"; any other kind shows the
/// services in and out board). The V2 frame loads, checks and reloads the page, rotates the
/// pages of the kind's blocks, walks them with the remote cursor and shows the detail sheet;
/// this view adds the server clock (`server_ts`), the 30-second pulse that elapsed times listen
/// to, the featured mural card, the stock board's new-move mark, the header with its theme and
/// pause controls, the kind's body and the footer (live or offline, data time, auto or paused,
/// legend, click hint), in the light or the dark palette.
///
/// Pausing holds page rotation and the featured card as well as marking the footer. Building
/// never throws: a list key holding something else reads as empty, ids are used as text and a
/// non-finite number reads 0. The source belongs to the host and outlives the view. UI thread.
class PeopleV2View : public V2View {
    Q_OBJECT
public:
    /// One entry of the footer's colour legend.
    struct LegendEntry {
        QColor color;
        QString text;
        bool square = false;
    };

    PeopleV2View(TvV2Source *source, QString lang, VaduHost host, QString kind, bool dark,
                 std::function<void()> onToggleTheme, QWidget *parent = nullptr);
    ~PeopleV2View() override;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    /// The board kind (as `kind`).
    [[nodiscard]] const QString &k() const { return m_kind; }
    [[nodiscard]] bool dark() const { return m_dark; }
    /// The other palette: one rebuild, no reload.
    void setDark(bool dark);
    /// The board palette of the current theme.
    [[nodiscard]] const PeoplePalette &c() const { return PeoplePalette::of(m_dark); }

    /// Local Unix seconds corrected by the server's clock (`server_ts`); after a load, the time
    /// of that load moved on by the timers' clock.
    [[nodiscard]] qint64 nowSec() const;
    /// The same clock in epoch milliseconds.
    [[nodiscard]] qint64 nowMs() const;
    /// Server seconds minus local seconds (0 without a server time).
    [[nodiscard]] qint64 serverOffset() const { return m_srvOff; }
    /// The clock pulse: raised after every load and every 30 ticks (`pulsed`).
    [[nodiscard]] int pulse() const { return m_pulse; }
    [[nodiscard]] int ticks() const { return m_ticks; }
    /// The featured mural card.
    [[nodiscard]] int card() const { return m_card; }
    [[nodiscard]] int cardMs() const { return m_cardMs; }
    [[nodiscard]] bool paused() const { return m_paused; }
    /// The header's pause control: flips the flag and rebuilds.
    void togglePause();
    /// The stock board's newest move id, and what is left of its new-move mark (ms).
    [[nodiscard]] const std::optional<QString> &lastMoveId() const { return m_lastMoveId; }
    [[nodiscard]] int flashMs() const { return m_flashMs; }
    /// What every board reads from its page (clock, data time, notices, key figures), read when
    /// the page arrives.
    [[nodiscard]] const people_v2::HeadPage &head() const { return m_head; }
    /// The staff board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::StaffPage &staffPage() const { return m_staff; }
    /// The stock flow board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::StockFlowPage &stockFlow() const { return m_stockFlow; }
    /// The time tasking board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::TimeTaskingPage &timeTasking() const { return m_timeTasking; }
    /// The task flow board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::TaskFlowPage &taskFlow() const { return m_taskFlow; }
    /// The services board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::ServicesPage &services() const { return m_services; }
    /// The calendar board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::CalendarPage &calendarPage() const { return m_calendar; }
    /// The mural board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::MuralPage &mural() const { return m_mural; }
    /// The site-install board's page, read when the page arrives (empty for the other kinds).
    [[nodiscard]] const people_v2::RudazoPage &rudazo() const { return m_rudazo; }
    /// The page's `labels`, every member as its text, read when the page arrives ("" for a
    /// missing one).
    [[nodiscard]] QString label(const QString &key) const { return m_labels.value(key); }

    /// The header's pieces, built afresh from the current page at every rebuild; none throws.
    /// The title, subtitle (copy keys of the kind) and icon of the board.
    [[nodiscard]] people_v2::BoardTitles titles() const;
    /// The key figures of the board kind, in display order, for a frame of `m`.
    [[nodiscard]] QList<people_v2::KeyFigure> kpis(const VaduMetrics &m) const;
    /// The key figures of the time-tasking, task-flow and stock boards (the stock table for any
    /// other kind).
    [[nodiscard]] QList<people_v2::KeyFigure> opsKpis(const VaduMetrics &m) const;
    /// One key-figure tile; `compact` for frames at most 1400 wide.
    [[nodiscard]] V2Item *kpiTile(const VaduMetrics &m, const people_v2::KeyFigure &figure,
                                  bool compact) const;
    /// The notice bars of `list` in a column, 6 px apart ("urgent" red, any other type amber).
    [[nodiscard]] V2Item *notices(const VaduMetrics &m,
                                  const QList<people_v2::HeadNotice> &list) const;

    /// The footer's legend of the view's kind.
    [[nodiscard]] QList<LegendEntry> legend() const;

    /// The blocks of a kind whose pages rotate, the order in which a first remote cursor tries
    /// them, and the focus map (the neighbour of a block in a direction, "" when none).
    [[nodiscard]] static QStringList pagingOf(const QString &kind);
    [[nodiscard]] static QStringList firstOrderOf(const QString &kind);
    [[nodiscard]] static QString navOf(const QString &kind, const QString &block, VaduKey key);
    /// The kit's texts and the view's own (pt, jp, en, tl).
    [[nodiscard]] static const QHash<QString, QStringList> &peopleCopy();

Q_SIGNALS:
    /// The clock pulse moved: live elapsed and worked times show again.
    void pulsed(int pulse);

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    [[nodiscard]] QStringList pagingBlocks() const override { return pagingOf(m_kind); }
    [[nodiscard]] QStringList firstOrder() const override { return firstOrderOf(m_kind); }
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override
    {
        return navOf(m_kind, block, key);
    }
    [[nodiscard]] const QHash<QString, QStringList> &fallbackCopy() const override
    {
        return peopleCopy();
    }
    [[nodiscard]] QColor frameBg() const override { return c().page; }
    /// Pausing holds the rotation and the featured card.
    [[nodiscard]] bool extraHold() const override { return m_paused; }

    /// The body of the view's kind in `size` (placed by the caller): the staff, calendar, mural,
    /// site-install, stock, task flow, time tasking and services boards (the last for any kind
    /// outside the table).
    virtual V2Item *board(const VaduMetrics &m, QSizeF size);

private:
    void raisePulse();
    V2Item *hero(const VaduMetrics &m);
    V2Item *footer(const VaduMetrics &m, qreal width);

    QString m_kind;
    bool m_dark;
    std::function<void()> m_onToggleTheme;
    bool m_paused = false;
    int m_ticks = 0;
    int m_card = 0;
    int m_cardMs = 0;
    qint64 m_srvOff = 0;
    qint64 m_loadedSec = 0;
    qint64 m_loadedMs = 0;
    qint64 m_loadedAtMs = -1;
    std::optional<QString> m_lastMoveId;
    people_v2::HeadPage m_head;
    people_v2::StaffPage m_staff;
    people_v2::StockFlowPage m_stockFlow;
    people_v2::TimeTaskingPage m_timeTasking;
    people_v2::TaskFlowPage m_taskFlow;
    people_v2::ServicesPage m_services;
    people_v2::CalendarPage m_calendar;
    people_v2::MuralPage m_mural;
    people_v2::RudazoPage m_rudazo;
    QHash<QString, QString> m_labels;
    int m_flashMs = 0;
    int m_pulse = 0;
};
