#pragma once

#include "kits/tv_frame/tv_frame.h"

#include <QObject>
#include <QPointer>

#include <functional>

class KTimer;

namespace factory_v2 {

/// A value that its listeners redraw from without rebuilding the view: the factory view's tick
/// value (server time in ms) and its footer status text. Owned by the view. UI thread.
class LiveClock final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] qint64 now() const { return m_now; }
    [[nodiscard]] const QString &status() const { return m_status; }
    /// Sets the tick value; `ticked` whenever it changes.
    void setNow(qint64 now);
    /// Sets the status text; `statusChanged` whenever it changes.
    void setStatus(const QString &status);
    /// A live text whose width its line was laid out by took another width: `relayAsked`.
    void askRelay() { Q_EMIT relayAsked(); }

Q_SIGNALS:
    void ticked(qint64 now);
    void statusChanged(const QString &status);
    /// The view lays its lines out again (a clock that gained a figure).
    void relayAsked();

private:
    qint64 m_now = 0;
    QString m_status;
};

/// A one-line text that redraws itself from its builder whenever the clock ticks (or, with
/// `status`, whenever the status text changes): nothing else of the view is built again, and
/// only its own box repaints. The builder gets the tick value (the server time in ms).
class LiveText final : public V2Item {
    Q_OBJECT
public:
    using Builder = std::function<QList<V2Span>(qint64 now)>;

    LiveText(LiveClock *clock, Builder builder, V2TextStyle style, bool status = false,
             QGraphicsItem *parent = nullptr);

    [[nodiscard]] V2Text *text() const { return m_text; }
    [[nodiscard]] qreal naturalWidth() const override;
    void resize(QSizeF size) override;
    /// Draws from the builder again (the clock's signals call it).
    void refresh();
    /// How many times the builder ran (tests, bench).
    [[nodiscard]] int refreshCount() const { return m_refreshes; }
    /// Its line was laid out by its width (a chip's clock): a text that gains a figure and
    /// outgrows its box asks the clock for the lines to be laid out again, instead of being cut.
    void setRelaysOnWidth(bool relays) { m_relays = relays; }

private:
    QPointer<LiveClock> m_clock;
    Builder m_builder;
    V2Text *m_text;
    int m_refreshes = 0;
    bool m_relays = false;
};

/// Shows its builder's element for an on/off flag that flips every 1.2 s, starting off, so
/// that a caller can make something blink without a timer of its own. A new builder takes
/// effect at the next flip; the timer ends with the holder.
class Blink final : public V2Item {
    Q_OBJECT
public:
    using Builder = std::function<V2Item *(bool on)>;
    static constexpr int kPhaseMs = 1200;

    explicit Blink(Builder builder, QGraphicsItem *parent = nullptr);
    ~Blink() override;

    [[nodiscard]] bool on() const { return m_on; }
    [[nodiscard]] V2Item *child() const { return m_child; }
    void setBuilder(Builder builder) { m_builder = std::move(builder); }
    void resize(QSizeF size) override;

private:
    void flip();
    void place();

    Builder m_builder;
    bool m_on = false;
    V2Item *m_child = nullptr;
    KTimer *m_timer;
};

} // namespace factory_v2
