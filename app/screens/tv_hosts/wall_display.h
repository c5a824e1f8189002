#pragma once

#include "core/json.h"
#include "screens/tv_hosts/model/wall_answer.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <string_view>

class KLoadCycle;
class KLoadTicket;
class KScreenTimer;
class QGraphicsObject;
class QGraphicsScene;
class QGraphicsView;
class QKeyEvent;

/// The base of the unattended wall displays (the factory board, the workload displays): one
/// page endpoint loaded through `KApi::get` with `screen_lang`, a refresh timer on the answer's
/// period, a ticker, the server's clock, a press hold and the numbers and short dates of the
/// display language.
///
/// - Loads run through a `KLoadCycle`; a load asked for while one runs is dropped (never two
///   at once, never a superseded one). An answer that fails the display's check counts as a
///   failed load. Before the first answer a failure shows the cycle's error pane (in the
///   session language) with its retry, and the display asks again every minute by itself
///   (nobody stands in front of it); after one, a failure keeps the content and marks it
///   stale until the next good answer.
/// - The refresh timer starts with the first good answer (or any good answer of a `first`
///   load: a language change) with that answer's period; later answers keep the period.
/// - The display language starts from `KTvLang::initial` and is never stored.
/// - Every press on the display reaches `onPress` before the control under it reacts, and
///   the control still gets it.
/// - It takes the keyboard focus when it shows; F5 and Ctrl+R refresh, Escape leaves.
/// Timers are `screenPeriodic`, so they stand still while the display is hidden. Closing the
/// display drops answers on their way and ends its timers. UI thread.
class KWallDisplay : public QWidget {
    Q_OBJECT
public:
    ~KWallDisplay() override;

    /// Periods below this (and absent ones) read as this.
    static constexpr qint64 kMinPeriodMs = kWallMinPeriodMs;
    /// How often a display without an answer tries again by itself.
    static constexpr std::chrono::milliseconds kRetryPeriod{60000};

    /// "pt", "jp", "en" or "tl".
    [[nodiscard]] const QString &screenLang() const { return m_lang; }
    /// Switches the display language and loads at once (a `first` load: the period restarts);
    /// the same language does nothing.
    void setScreenLang(const QString &code);
    /// Loads again now, keeping the period (the refresh button, F5); dropped while a load runs.
    void refresh();

    [[nodiscard]] bool hasAnswer() const { return m_hasAnswer; }
    /// The last answer that passed the check (empty before the first).
    [[nodiscard]] const kjson::Object &answer() const { return m_answer.answer; }
    /// Its `payload` map (empty when there is none).
    [[nodiscard]] const kjson::Object &payload() const { return m_answer.payload; }
    /// The last refresh failed while an answer is shown.
    [[nodiscard]] bool stale() const { return m_stale; }
    /// The server's clock minus the local one at the last answer (0 when the answer had no
    /// usable `now_ms`).
    [[nodiscard]] qint64 clockOffsetMs() const { return m_clockOffsetMs; }
    /// Japan time now by the server's clock (a UTC date-time moved on by nine hours).
    [[nodiscard]] QDateTime japanNow() const;
    [[nodiscard]] KLoadCycle *cycle() const { return m_cycle; }
    /// The running refresh timer's period, 0 while there is none.
    [[nodiscard]] qint64 refreshPeriodMs() const;

    /// The locale of a display language: ja_JP, pt_BR, en_US, fil_PH, any other ja_JP.
    [[nodiscard]] static QLocale localeOf(const QString &lang);
    /// "#,##0.#" in the language's locale: grouped thousands, at most one decimal.
    [[nodiscard]] static QString numIn(double value, const QString &lang);
    [[nodiscard]] QString num(double value) const { return numIn(value, m_lang); }
    /// A "YYYY-MM-DD" text as day/month in Portuguese and month/day otherwise; fewer than
    /// three parts come back unchanged.
    [[nodiscard]] static QString shortDateIn(const QString &ymd, const QString &lang);
    [[nodiscard]] QString shortDate(const QString &ymd) const { return shortDateIn(ymd, m_lang); }

protected:
    /// `endpoint`: the page URL (`KConfig::…Page()`); `className` becomes the object name.
    KWallDisplay(QString endpoint, const QString &className, QWidget *parent = nullptr);

    /// Starts the first load and the ticker. Call once, from the subclass's constructor.
    void start(std::chrono::milliseconds tick = std::chrono::milliseconds(1000));
    /// Throws when `answer` is no usable page; by default unless `payload.ok` is the boolean
    /// true (`WallAnswer::ok`).
    virtual void checkAnswer(const WallAnswer &answer) const;
    /// The refresh period an answer asks for (by default `refresh_ms`, at least
    /// `kWallMinPeriodMs`).
    [[nodiscard]] virtual qint64 refreshPeriodOf(const WallAnswer &answer) const;
    /// A new answer is in `answer()` (the stale mark already cleared).
    virtual void applyAnswer() = 0;
    /// The stale mark changed without a new answer (a failed refresh).
    virtual void staleChanged() {}
    /// The ticker's step.
    virtual void onTick() = 0;
    /// A load begins (every one: the timers', the retry's, a language's, a refresh).
    virtual void loadStarting() {}
    /// Adds the display's own query parameters to a load (`screen_lang` is added after).
    virtual void addQuery(kjson::Object &query) const { Q_UNUSED(query); }
    /// A display that paces its loads itself (from its ticker): no refresh timer and no
    /// minute retry of its own. Call before `start`.
    void setSelfPaced() { m_selfPaced = true; }
    /// Asks for a load now; false when one runs (the ask is dropped).
    bool requestLoadNow();
    /// A press went down on the display (before the control under it sees it).
    virtual void onPress() {}
    /// Whether a press on `receiver` at `pos` (in its coordinates) counts as a press of the
    /// display; every press does by default.
    [[nodiscard]] virtual bool pressCounts(QWidget *receiver, QPointF pos) const;
    /// Pops the display when it is not the navigator's only page.
    void leave();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void requestLoad(bool first);
    QCoro::Task<void> load(KLoadTicket ticket);
    void loadEnded(bool ok);

    QString m_endpoint;
    QString m_lang;
    KLoadCycle *m_cycle;
    QWidget *m_busy;
    WallAnswer m_answer;
    bool m_hasAnswer = false;
    bool m_stale = false;
    bool m_nextFirst = true;
    bool m_selfPaced = false;
    qint64 m_clockOffsetMs = 0;
    qint64 m_periodMs = 0;
    QPointer<KScreenTimer> m_ticker;
    QPointer<KScreenTimer> m_refresher;
    QPointer<KScreenTimer> m_retrier;
};

/// A wall display drawn on one scene at the window's own size (the factory board, the workload
/// displays): the view that fills it (no frame, no scroll bars, hidden until the first answer),
/// the answer's logo and one build of the scene per turn of the event loop, however often a
/// change asks for it. A press on the scene's pause control does not hold the display: the
/// control acts on the state it showed. The subclass clears the scene in its own destructor,
/// since its items call back into the subclass's state while they go. UI thread.
class KWallScene : public KWallDisplay {
    Q_OBJECT
public:
    /// The items a build kept: each item the build made (outside the scene) that stayed off
    /// it, mapped to the item of the scene that shows it.
    using KeptItems = QHash<const QGraphicsItem *, QGraphicsItem *>;
    [[nodiscard]] QGraphicsView *view() const { return m_view; }
    [[nodiscard]] QGraphicsScene *scene() const { return m_scene; }
    /// The painted control or element of that object name, or null.
    [[nodiscard]] QGraphicsObject *item(const QString &name) const;
    /// The text of a painted text element by object name ("" when none).
    [[nodiscard]] QString textOf(const QString &name) const;
    /// Runs a pending rebuild now.
    void flush();

protected:
    /// `viewName` names the view, `pauseName` the painted pause control; `ground` is the view's
    /// background.
    KWallScene(QString endpoint, const QString &className, const QString &viewName,
               QString pauseName, const QColor &ground, QWidget *parent = nullptr);

    /// Builds the scene from the display's state (once per `rebuild` turn).
    virtual void build() = 0;
    /// Asks for a build on the next turn of the event loop.
    void rebuild();
    [[nodiscard]] bool rebuildPending() const { return m_pending; }
    /// Puts a build's top-level items (`fresh`, made outside the scene, in paint order) on the
    /// scene in place of the last build's. An item of the last build that draws what its fresh
    /// counterpart draws (the same kind and look at the same place, with as many children)
    /// stays and takes the fresh item's name, properties, tool tip and tap; its children are
    /// matched the same way, place by place. Any other goes, and the fresh item with its
    /// children takes its place: a new answer repaints only what changed. Another number of
    /// top-level items clears the scene and repaints the view whole. Fresh items that stayed
    /// off the scene are deleted; answers them in `kept`.
    void takeBuild(const QList<QGraphicsItem *> &fresh, KeptItems &kept);
    /// The answer's logo address: a new one drops the old picture and loads the new one (a
    /// server path is the workspace's; the logo is public, so no credentials go with it), and
    /// the scene is built again when it arrives.
    void takeLogo(const QString &url);
    [[nodiscard]] const QString &logoUrl() const { return m_logoUrl; }
    /// The logo's picture (null until it arrived).
    [[nodiscard]] const QImage &logo() const { return m_logo; }

    void staleChanged() override;
    [[nodiscard]] bool pressCounts(QWidget *receiver, QPointF pos) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QGraphicsView *m_view;
    QGraphicsScene *m_scene;
    QString m_pauseName;
    QString m_logoUrl;
    QImage m_logo;
    bool m_pending = false;
    // The top-level items `takeBuild` put on the scene last, in paint order.
    QList<QPointer<QGraphicsObject>> m_roots;
};
