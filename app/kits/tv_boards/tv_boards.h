#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/board_answer.h"
#include "kits/tv_frame/tv_frame.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class KTimer;
class QPainter;

namespace tvb {
/// The boards' wall clock in epoch milliseconds (the program's, `KWallClock`, by default): the
/// Japan clocks, countdowns and the frame's `updated` read it.
using Clock = std::function<qint64()>;
/// Sets the kit clock (tests, pictures of a given moment); an empty function restores the
/// system clock.
void setClock(Clock clock);
[[nodiscard]] qint64 nowMs();
/// The legend dot: a filled circle 5 across in `color`, its left edge at `at.x()` and centred
/// on `at.y()`; returns its advance with the 3-pixel gap after it (8).
qreal paintDot(QPainter &painter, QPointF at, const QColor &color);
} // namespace tvb

/// What a board of the TV boards kit is built with: the board map (the same object for as
/// long as the frame keeps it: a board tells new data from a new map object), the host, the
/// time of the last answer, the page tick and when the next load is due. The map stays the
/// server's free-form object here, since its shape is the one its `kind` decides; a board reads
/// it into its own page type once per map object (kits/tv_boards/model/).
struct TvBoardContext {
    std::shared_ptr<const kjson::Object> data{};
    BoardHost host{};
    QDateTime updated{};
    int tick = 0;
    QDateTime nextAt{};
};

/// A board of the kit that keeps its own state (current page, timers) while the frame goes on
/// showing the same kind: the frame hands it every new context (a new map, the page tick)
/// instead of making it anew. Owned by the frame; UI thread.
class TvBoard : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setContext(const TvBoardContext &context) = 0;
};

/// The boards a board map's `kind` picks, one per board class of the kit: "operations",
/// "department", "factory", "workload", "groups", "capacity" and "stock" name theirs, and any
/// other `kind` (none, another case, another word) is drawn by the flow board.
enum class TvBoardKind { Operations, Department, Factory, Workload, Groups, Capacity, Stock, Flow };

/// The television board frame: loads a key's board map from a `BoardSource` in a language
/// through the TV views' page loop (`VaduPageLoop` in its board rules, `loopRules`): it sends
/// back the signature of the map it shows (an unchanged answer, `same` true, keeps the map
/// object), reloads after the map's `refresh_ms` (60 s when absent, 15 s to 10 min), retries 20 s
/// after a failure, advances its page tick every 8 s while it holds a map. The frame shows the
/// loading and offline screens and the offline badge, and hands the map to the board its `kind`
/// names (`kindOf`). A board that keeps state (`TvBoard`) is made once per run of its kind and
/// given each new context. Timers run through `KTimers` and pause while the frame is hidden;
/// showing it again loads at once. Owned by its host screen; the source belongs to the host and
/// outlives the frame. UI thread.
class TvBoardView final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRetry{20'000};
    static constexpr std::chrono::milliseconds kTick{8'000};
    static constexpr qint64 kDefaultRefreshMs = tvb::BoardAnswer::kDefaultRefreshMs;

    TvBoardView(QString boardKey, BoardSource *source, QString lang, BoardHost host,
                QHash<QString, QString> texts, QWidget *parent = nullptr);
    ~TvBoardView() override;

    /// The page loop's rules for board maps: no change check (the signature goes with each
    /// load), the next load after each answer on its `refresh_ms` (an unchanged answer's from
    /// the map kept; a `refresh_ms` that is not a number fails the load), a retry 20 s after
    /// every failure, with or without a map shown, and the 8-second page tick.
    [[nodiscard]] static VaduLoopRules loopRules();
    /// The board that draws `kind` (exact text).
    [[nodiscard]] static TvBoardKind kindOf(const QString &kind);
    /// The class name of the board that draws `kind` ("DepartmentBoard" …; "FlowBoard" for any
    /// other).
    [[nodiscard]] static QString boardClass(const QString &kind);

    /// New values: another key or language drops the map and loads at once (after a load in
    /// flight, whose answer is dropped).
    void setBoard(QString boardKey, QString lang);

    [[nodiscard]] const QString &boardKey() const { return m_key; }
    [[nodiscard]] const QString &lang() const { return m_lang; }
    /// The map shown: one object for as long as the frame keeps it.
    [[nodiscard]] std::shared_ptr<const kjson::Object> data() const;
    /// The last failure's text; empty after any answer (offline when not empty).
    [[nodiscard]] const QString &error() const;
    [[nodiscard]] const QString &sig() const;
    [[nodiscard]] int tick() const;
    [[nodiscard]] bool busy() const;
    [[nodiscard]] const QDateTime &updated() const { return m_updated; }
    [[nodiscard]] const QDateTime &nextAt() const { return m_nextAt; }
    /// How many times the board has been built (a same answer does not rebuild).
    [[nodiscard]] int builds() const { return m_builds; }
    /// The board shown now, or none while loading or offline without a map.
    [[nodiscard]] QWidget *board() const { return m_board; }
    /// The offline badge is shown over the board.
    [[nodiscard]] bool badgeShown() const;
    /// The text under the loading or offline mark (or in the badge).
    [[nodiscard]] QString statusText() const;

Q_SIGNALS:
    /// `updated` changed (the groups board listens).
    void updatedChanged(const QDateTime &updated);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void setRunning(bool running);
    void placeBadge();

    QString m_key;
    BoardSource *m_source;
    QString m_lang;
    BoardHost m_host;
    QHash<QString, QString> m_texts;

    VaduPageLoop *m_loop;
    QDateTime m_updated;
    QDateTime m_nextAt;
    bool m_started = false;
    bool m_running = false;
    int m_builds = 0;
    QPointer<QWidget> m_board;
    TvBoardKind m_boardKind = TvBoardKind::Flow;
    QWidget *m_badge;
};
