#pragma once

#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_flow_panel.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_slots.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"
#include "screens/automation_board/model/dx_v2_task.h"
#include "ui/runtime/screen.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>

#include <chrono>
#include <exception>
#include <optional>

class KAppLifecycle;
class KScreenVisibility;
class KTimer;
class QBoxLayout;

/// The operations dashboard: a read-only control room of the company's automated work queue.
/// It polls one snapshot from the server (every `poll` after a success; 20 s, 40 s, then every
/// 60 s after failures), keeps it whole with the flow graph built from it, and shows the dark
/// top bar (title, read-only mark, live status pill, Japan-time clock, office button), the
/// panels in a wall layout (from 1150 × 560) or a scrolling one, and the footer. A 403 shows
/// the forbidden view and stops polling for good; a 401 stops it until the screen shows again.
///
/// Its poll, 1 s clock and 200 ms animation tick are `KTimers` timers and all stop while the
/// screen is covered or hidden or the application is hidden or minimised; showing again loads
/// at once. One snapshot request is in flight at a time (the load cycle's; a poll, a retry or an
/// activation during a load is ignored), and its answer is dropped once the screen is gone or
/// the language, account or workspace changed. Owned by its navigator page; UI thread.
class DxV2Screen final : public KScreen {
    Q_OBJECT
public:
    explicit DxV2Screen(std::chrono::seconds poll = std::chrono::seconds(10),
                        QWidget *parent = nullptr);
    ~DxV2Screen() override;

    /// The arrangement for an available size.
    struct Layout {
        int side = 22;
        int width = 0; ///< the inner width (available width less both sides)
        bool fixed = false;
        bool compact = false;
        bool tilt = false;
        bool narrowTop = false;
        bool operator==(const Layout &) const = default;
    };
    [[nodiscard]] static Layout layoutFor(QSize size, bool reduced);

    /// The status pill: its colour and information text.
    struct Status {
        QRgb color = 0;
        QString info;
        bool offline = false;
        bool stale = false;
    };
    [[nodiscard]] static Status statusOf(qint64 now, qint64 generatedAt, int fails, const DxFmt &f);

    // What every panel reads.
    [[nodiscard]] const std::optional<DxV2Page> &page() const { return m_page; }
    [[nodiscard]] const std::optional<DxFlow> &flow() const { return m_flow; }
    [[nodiscard]] QString lang() const;
    [[nodiscard]] DxText t() const;
    [[nodiscard]] DxRules r() const { return DxRules(t()); }
    [[nodiscard]] DxFmt f() const { return DxFmt(lang(), t()); }
    /// The font fallback list of the session's language.
    [[nodiscard]] QStringList fb() const;
    /// The text families: the theme's families for the session's language.
    [[nodiscard]] QStringList families() const;
    [[nodiscard]] bool reduced() const;
    [[nodiscard]] bool active() const { return m_tickerOn && m_appOn; }
    [[nodiscard]] qint64 now() const { return m_now; }
    /// The snapshot's answer as received (empty before the first one), read in place.
    [[nodiscard]] const kjson::Object &snapshot() const
    {
        static const kjson::Object none;
        return m_page ? m_page->raw : none;
    }
    [[nodiscard]] int tick() const { return m_tick; }
    [[nodiscard]] int rev() const { return m_rev; }
    [[nodiscard]] int fails() const { return m_fails; }
    [[nodiscard]] bool forbidden() const { return m_forbidden; }
    [[nodiscard]] const QString &forbiddenCode() const { return m_forbiddenCode; }
    [[nodiscard]] qint64 generatedAt() const { return m_generatedAt; }
    /// Milliseconds from taking in the last measured snapshot to the end of its first frame.
    [[nodiscard]] qint64 renderMs() const { return m_renderMs; }
    /// The revision whose first frame `renderMs` measured (0 before any).
    [[nodiscard]] int renderedRev() const { return m_renderedRev; }
    [[nodiscard]] const Layout &currentLayout() const { return m_layout; }
    [[nodiscard]] DxScrolls &scrolls() { return m_scrolls; }
    [[nodiscard]] Status status() const;
    /// The footer's text.
    [[nodiscard]] QString footerText() const;

    /// The flow panel's hover, pan and zoom, kept across rebuilds.
    [[nodiscard]] area::automation_board::DxFlowState &flowState() { return m_flowState; }
    /// The task logs fetched so far (never cleared while the screen lives).
    [[nodiscard]] const area::automation_board::DxTaskLogs &taskLogs() const { return m_taskLogs; }
    /// Opens the detail `id` ("task:<name>", "node:<key>" …) in a drawer over the window: a side
    /// panel from a window width of 740, else a bottom sheet; a task's log is fetched anew.
    /// Nothing happens before the first snapshot. The drawer follows every later revision.
    void openDetail(const QString &id);
    /// Fetches the log of the task `name` (the entry shows as loading until the answer); a
    /// later fetch for the same task supersedes an earlier one. Never fails.
    void fetchTaskLog(const QString &name);

    /// Whether the scheduled-jobs panel lists all the product's jobs (false when the screen is
    /// created; not stored). Setting it rebuilds the dashboard and keeps the focus on the
    /// panel's toggle.
    [[nodiscard]] bool cronsAll() const { return m_cronsAll; }
    void setCronsAll(bool all);

    /// The card of one panel (`_panel`), laid out for the current arrangement.
    [[nodiscard]] DxPanel *panel(QWidget *child, const QString &key, const DxPanelHead &head);

    /// The three timers (for tests and the benchmark).
    [[nodiscard]] KTimer *pollTimer() const { return m_pollTimer; }
    [[nodiscard]] KTimer *clockTimer() const { return m_clockTimer; }
    [[nodiscard]] KTimer *animTimer() const { return m_animTimer; }
    /// Loads now unless a load runs or the screen is forbidden (poll, retry, F5, tab focus).
    void requestLoad();
    /// One second of the clock: repaints the clock and the status pill only.
    void clockTick();

Q_SIGNALS:
    void nowChanged(qint64 now);
    void tickChanged(int tick);
    void revChanged(int rev);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void reloadOnTabFocus() override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void apply(DxV2Page page, const QString &lang);
    QCoro::Task<void> runTaskLog(KLoadTicket ticket, QString name);
    void bumpRev();
    void failed(std::exception_ptr error);
    void schedule(std::chrono::milliseconds delay);
    void syncAnim();
    void startClock();
    void activeChanged();
    void setTickerOn(bool on);
    void setAppOn(bool on);
    void rebuild();
    void relayout();
    void refreshTopBar();
    [[nodiscard]] bool canPop() const;
    [[nodiscard]] QWidget *buildForbidden();
    [[nodiscard]] QWidget *buildFirstLoad();
    [[nodiscard]] QWidget *buildDashboard();
    void buildWall(QWidget *view);
    [[nodiscard]] QWidget *buildTop(int width, bool narrow);
    void buildGridFixed(QWidget *grid, int w, bool tilt);
    [[nodiscard]] QWidget *buildGrid(int w);
    [[nodiscard]] QWidget *slotOrSpace(DxSlot slot, const DxSlotArgs &args);

    /// One place of the wall: the holder that stays across snapshots, the panel in it and what
    /// the panel was built from.
    struct Place {
        DxSlot slot = DxSlot::Alert;
        DxSlotArgs args;
        /// Whether an empty place keeps its share of the wall (every place but the strips).
        bool keepsShare = true;
        QPointer<QWidget> holder;
        QPointer<QWidget> tilt;
        QPointer<QWidget> panel;
        QByteArray signature;
    };
    /// A place of the wall in `parent`, its panel built.
    QWidget *place(DxSlot slot, const DxSlotArgs &args, bool keepsShare, QWidget *parent);
    /// Builds the panel of `place` anew in its holder, the former one going.
    void fill(Place &place);
    /// The wall after a snapshot whose arrangement is unchanged: only the places whose panel
    /// would read differently are built anew.
    void refreshPlaces();
    /// What the wall's frame (top bar, columns, footer) is made for.
    [[nodiscard]] QByteArray frameKey() const;

    std::chrono::seconds m_poll;
    std::optional<DxV2Page> m_page;
    /// The server's texts for `m_textsLang`, shared by every `DxText` made from them.
    std::shared_ptr<const kjson::Object> m_texts;
    QString m_textsLang;
    qint64 m_generatedAt = 0;
    int m_fails = 0;
    bool m_forbidden = false;
    QString m_forbiddenCode;
    std::exception_ptr m_error;
    std::optional<DxFlow> m_flow;
    qint64 m_renderMs = 0;
    int m_renderedRev = 0;
    QElapsedTimer m_renderWatch;
    bool m_measuring = false;
    Layout m_layout;
    bool m_built = false;
    DxScrolls m_scrolls;
    KTimer *m_pollTimer = nullptr;
    KTimer *m_clockTimer = nullptr;
    KTimer *m_animTimer = nullptr;
    KScreenVisibility *m_visibility = nullptr;
    KAppLifecycle *m_lifecycle = nullptr;
    bool m_tickerOn = false;
    bool m_appOn = true;
    qint64 m_now = 0;
    int m_tick = 0;
    int m_rev = 0;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_pill;
    QPointer<QWidget> m_clock;
    QPointer<QWidget> m_leftColumn;
    QPointer<QWidget> m_rightColumn;
    QList<Place> m_places;
    /// The holder whose panel is being built (panels are made in it).
    QPointer<QWidget> m_filling;
    QByteArray m_frameKey;
    QPointer<DxLine> m_footer;
    /// Not a load: part of the frame's rebuild key, raised when the texts change.
    int m_textsVersion = 0;
    QPixmap m_backdrop;
    int m_pageScroll = 0;
    bool m_cronsAll = false;
    area::automation_board::DxFlowState m_flowState;
    area::automation_board::DxTaskLogs m_taskLogs;
};
