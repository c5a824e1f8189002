#pragma once

#include "core/json.h"
#include "kits/tv_factory/model/ops_v2_company.h"
#include "kits/tv_factory/model/ops_v2_staff_block.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/tv_people.h"

#include <QPointer>

#include <memory>
#include <optional>

class KTimer;

namespace ops_v2 {

/// The two values that change every second without a rebuild: the shown board's share of its
/// dwell (the active tab's strip listens) and the rotation status (the footer listens). Owned
/// by the view. UI thread.
class Live final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] const QString &status() const { return m_status; }
    void setProgress(double progress);
    void setStatus(const QString &status);

Q_SIGNALS:
    void progressChanged(double progress);
    void statusChanged(const QString &status);

private:
    double m_progress = 0;
    QString m_status;
};

/// A summary item's tone by its key ("" for slate).
using ToneMap = QHash<QString, QString>;

} // namespace ops_v2

/// The operations television view: boards of the company's live operations that take turns
/// by themselves (operations, company and, while the page carries a staff block, staff), a
/// strip of key figures whose tap shows a figure's board and blinks its panel, the new service
/// orders, and a footer with the rotation countdown.
///
/// Each board is one row of panels, each a block under a fixed id. A board stays for its dwell:
/// its longest panel's pages at `page_ms` each, kept between `board_min_ms` and
/// `board_max_ms`; the board time runs only while rotation runs and nothing holds it (a key,
/// a tap on a tab or a figure holds it 30 s; the modal holds it while open). The staff block
/// is the view's own copy: taken from each page, replaced when its signature moves (checked
/// every `sig_ms` of the block, 15 s by default, at most every 5 s) or on a "team_map" nudge
/// (300 ms after the last of a burst). Ticks, and so the staff clock, stop while the view is
/// hidden; a nudge met while hidden refreshes once on showing again.
///
/// The source belongs to the host and outlives the view. UI thread.
class OpsV2View final : public V2View {
    Q_OBJECT
public:
    /// The strips' block ids.
    static const QString kKpis;
    static const QString kOsNew;
    /// The staff board's block id.
    static const QString kStaffMap;
    static constexpr int kUserHoldMs = 30000;

    OpsV2View(TvV2Source *source, QString lang, VaduHost host, TvV2Controller *controller = nullptr,
              QWidget *parent = nullptr);
    ~OpsV2View() override;

    // ---- boards and rotation
    /// The block ids of each board, in board order (the staff board only while a staff block
    /// is present).
    [[nodiscard]] QList<QStringList> boards() const;
    [[nodiscard]] int boardCount() const { return hasStaff() ? 3 : 2; }
    [[nodiscard]] int board() const { return m_board; }
    /// Shows a board from its first pages with its board time at 0; `user` holds rotation
    /// 30 s. No rebuild.
    void showBoard(int index, bool user = false);
    /// The shown board's dwell from its blocks' page counts (see the class comment).
    qint64 computeDwell();
    [[nodiscard]] qint64 dwell() const { return m_dwell; }
    [[nodiscard]] qint64 boardMs() const { return m_boardMs; }
    [[nodiscard]] bool autoRotate() const { return m_auto; }
    /// The header's pause and start: flips rotation, the board time from 0, one rebuild.
    void toggleAuto();
    [[nodiscard]] ops_v2::Live *live() const { return m_live; }

    // ---- the staff block
    /// The view's copy of the staff block (empty when there is none).
    [[nodiscard]] const kjson::Object &staff() const { return m_staff; }
    [[nodiscard]] bool hasStaff() const { return !m_staff.empty(); }
    [[nodiscard]] const QString &staffSig() const { return m_staffSig; }
    /// Whether a staff check or its team page fetch is under way.
    [[nodiscard]] bool staffRefreshing() const { return m_staffBusy; }
    [[nodiscard]] qint64 staffMs() const { return m_staffMs; }
    /// The staff block's text of a key when it has one, else the page's.
    [[nodiscard]] QString ts(const QString &key) const;
    /// Whether the view listens to the source's nudges.
    [[nodiscard]] bool listensToPokes() const { return m_listening; }
    /// Runs one staff refresh now (or once more after the running one).
    void refreshStaffNow();
    /// The staff board of board 2 (its own location filter, open heads and clock offset).
    [[nodiscard]] StaffBoard &staffBoardState() { return *m_staffBoard; }

    // ---- key figures and flashes
    /// A key figure's tap: its board (0 or 1) as a viewer's switch, its panel blinks.
    void kpiTap(const ops_v2::KeyFigure &figure);
    /// The blink value of a block: the tap count while it is the last tap's target, else 0.
    [[nodiscard]] int flashOf(const QString &id) const;
    [[nodiscard]] const QString &flashKey() const { return m_flashKey; }
    /// The panel a key figure's key blinks ("" for none).
    [[nodiscard]] static QString flashTarget(const QString &key);

    // ---- the panel cells
    /// The panel card: the kit's block with this view's flash.
    [[nodiscard]] V2Item *blk(const VaduMetrics &m, const QString &id, VaduIcon icon,
                              const QString &title, QColor accent,
                              std::function<QList<V2Line>(qreal width)> lines, const QString &count,
                              QList<V2Item *> above = {},
                              const QString &empty = QStringLiteral("—"),
                              VaduIcon emptyIcon = VaduIcon{0xF058}, QList<V2Item *> head = {});
    /// The summary strip: rows of 4 cells (2 on frames up to 1400 wide), a short last row
    /// keeping empty places; none without items.
    [[nodiscard]] static V2Item *summary(const VaduMetrics &m,
                                         const QList<ops_v2::SummaryItem> &items,
                                         const ops_v2::ToneMap &tones, qreal width,
                                         bool money = false);
    /// A selectable line of `height` whose row holds `cells`.
    [[nodiscard]] static V2Line line(const VaduMetrics &m, std::function<void()> onTap,
                                     std::function<V2Item *()> cells, qreal height,
                                     QColor edge = Qt::transparent,
                                     std::optional<V2Box::Gradient> grad = {});
    /// A person's avatar; the placeholder when both name and photo are empty.
    [[nodiscard]] static V2Item *avatar(const VaduMetrics &m, const QString &name,
                                        const QString &photo, const QString &initial = {},
                                        bool out = false);
    /// The number badge: red when `late`, else navy.
    [[nodiscard]] static V2Item *exec(const VaduMetrics &m, qint64 number, bool late = false);
    /// The when column: a top text over a small slate one.
    [[nodiscard]] static V2Item *when(const VaduMetrics &m, const QString &top,
                                      const QString &bottom, std::optional<QColor> color = {});
    /// Opens the info modal.
    void simple(std::function<QList<VaduPart>(VaduModalKit &kit)> body, const QString &kicker,
                const QStringList &lines, const QString &name,
                std::optional<VaduIcon> icon = std::nullopt,
                std::optional<kjson::Object> person = std::nullopt);
    // ---- the operations board (ops_v2_board0.cpp)
    /// The factory orders: number, person, order and client, step and status, due date.
    [[nodiscard]] V2Item *factory(const VaduMetrics &m);
    /// Opens an order of the factory panel or the new service orders: what the board knows at
    /// once, the server's detail once it answers.
    void openOrder(qint64 id);
    /// The day's cleaning tasks, done of total.
    [[nodiscard]] V2Item *cleaning(const VaduMetrics &m);
    /// A cleaning row's department tag (its origin when it has one).
    [[nodiscard]] static V2Item *dept(const VaduMetrics &m, const ops_v2::CleaningRow &row);
    /// Opens the cleaning row at `index` of the rows as they are now; nothing when gone.
    void openCleaning(int index);
    /// The person chips of a list of people.
    [[nodiscard]] static VaduPart peopleChips(VaduModalKit &kit,
                                              const QList<ops_v2::Face> &participants);
    /// The people present, departed and absent as rows of tiles under their group headers.
    [[nodiscard]] V2Item *people(const VaduMetrics &m);
    /// One person's tile of kind "in", "out" or "absent".
    [[nodiscard]] V2Item *tile(const VaduMetrics &m, const ops_v2::Presence &person,
                               const QString &kind, bool selected);
    /// The people with pending time-task days.
    [[nodiscard]] V2Item *timeTask(const VaduMetrics &m);
    /// Opens everything the board knows of a person, as found now.
    void openPerson(const QString &name);
    /// The month's overtime against the monthly limit.
    [[nodiscard]] V2Item *zangyo(const VaduMetrics &m);
    /// The limit bar of a share in percent, labelled with the share as sent.
    [[nodiscard]] static V2Item *zangyoBar(const VaduMetrics &m, const ops_v2::Percent &pct,
                                           QColor colour);
    /// The task load per person (`byPeople`) or per department.
    [[nodiscard]] V2Item *tasks(const VaduMetrics &m, bool byPeople);
    /// The operations board's row at `size`: three columns of two entries.
    [[nodiscard]] V2Item *board0(const VaduMetrics &m, QSizeF size, qreal gap);

    // ---- the company board (ops_v2_board1.cpp); every opener reads the rows as they are now
    // and opens nothing for a row a reload took away.
    /// The calendar's events, today's in green.
    [[nodiscard]] V2Item *calendar(const VaduMetrics &m);
    void openEvent(int index);
    [[nodiscard]] V2Item *announcements(const VaduMetrics &m);
    void openAnn(int index);
    /// The incident reports under their summary; the count is the block's `total`.
    [[nodiscard]] V2Item *reports(const VaduMetrics &m, qreal width);
    void openReport(int index);
    /// The automated agents: running of listed, state tags, since when and for whom.
    [[nodiscard]] V2Item *agents(const VaduMetrics &m, qreal width);
    void openAgent(int index);
    /// The month's money: totals, the inflow and outflow bars and the finance lines.
    [[nodiscard]] V2Item *finance(const VaduMetrics &m, qreal width);
    void openFinance(int index);
    /// The AI usage per person, ranked by the server.
    [[nodiscard]] V2Item *ai(const VaduMetrics &m, qreal width);
    void openAi(int index);
    /// The company board's row at `size`: three columns of two entries.
    [[nodiscard]] V2Item *board1(const VaduMetrics &m, QSizeF size, qreal gap);

    bool remoteKey(VaduKey key) override;

protected:
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override;
    void onData() override;
    bool onTick() override;
    [[nodiscard]] QStringList firstOrder() const override;
    [[nodiscard]] QStringList pagingBlocks() const override { return firstOrder(); }
    bool sideKey(VaduKey key) override;
    bool edgeKey(VaduKey key, const V2Cursor &cursor) override;
    [[nodiscard]] QString nav(const QString &block, VaduKey key) const override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> refreshStaff();
    void listenPokes();
    void poked(const QString &name);
    /// The status text for the state now.
    void updateStatus();

    // The frame's parts (ops_v2_frame.cpp).
    [[nodiscard]] V2Item *hero(const VaduMetrics &m);
    [[nodiscard]] V2Item *boardTab(const VaduMetrics &m, int index, VaduIcon glyph,
                                   const QString &label, bool compact);
    [[nodiscard]] V2Item *kpis(const VaduMetrics &m, qreal width);
    [[nodiscard]] V2Item *kpi(const VaduMetrics &m, const ops_v2::KeyFigure &figure, bool selected,
                              qreal width);
    [[nodiscard]] V2Item *osNew(const VaduMetrics &m, const QList<ops_v2::NewOrder> &entries,
                                qreal width);
    [[nodiscard]] V2Item *footer(const VaduMetrics &m, qreal width);
    /// The shown board's row at `size`.
    [[nodiscard]] V2Item *boardRow(const VaduMetrics &m, QSizeF size, qreal gap);
    /// Board 2: the staff board (map and grouped list) at `size`.
    [[nodiscard]] V2Item *staffBoard(const VaduMetrics &m, QSizeF size, qreal gap);

    int m_board = 0;
    // The operations board's blocks of the page shown, decoded as each page arrives.
    ops_v2::OperationsBoard m_ops;
    ops_v2::CompanyBoard m_company;
    qint64 m_staffMs = 0;
    bool m_auto = true;
    qint64 m_boardMs = 0;
    qint64 m_dwell = 25000;
    ops_v2::Live *m_live;
    QString m_flashKey;
    int m_flashGen = 0;
    bool m_listening = false;
    KTimer *m_pokeTimer = nullptr;
    // The staff block as it came (the staff board's to read), and what the view reads of it.
    kjson::Object m_staff;
    ops_v2::StaffBlockFacts m_staffFacts;
    QString m_staffSig;
    bool m_staffBusy = false;
    bool m_staffAgain = false;
    // A nudge met while hidden: one refresh on showing again.
    bool m_pokedHidden = false;
    std::unique_ptr<StaffBoardViewHost> m_staffHost;
    std::unique_ptr<StaffBoard> m_staffBoard;
};
