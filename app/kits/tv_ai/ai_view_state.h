#pragma once

// What the states of the AI views (knowledge galaxy, knowledge graph, operations map) share:
// the frame clock made on first use, its time, the view's language and text table, the label
// cache, and the closing of these parts in one order.

#include "core/json.h"
#include "kits/tv_ai/ai_kit.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class KTimer;

/// The text form of a quality: "AiQuality.low", "AiQuality.mid" or "AiQuality.high".
[[nodiscard]] QString aiQualityText(AiQuality quality);

/// How many frame clocks receive the program's frame timings now (a started clock until it is
/// disposed). For tests.
[[nodiscard]] int aiFrameTimingsReceivers();

/// The base of an AI view's state: the parts that every view keeps and closes alike.
///
/// `clock()` makes the frame clock on first use (a child of the state, with the quality
/// callback `onQuality` when the view has one) and connects its ticks to `_frame`; `_t()` is its
/// time (0 before it exists). `_lang()` is the view's language with "ja" read as "jp", `_tr` the
/// view's text table through `aiTr`. `closeShared` stops listening to the clock, disposes it and
/// disposes the label cache, in this order; each view's closing first cancels its own timers
/// (and the graph its layout worker), then calls it. Closing twice does nothing more; work that
/// ends after closing checks `closed()`. Made by its view as a child of the view's surface; UI
/// thread.
class AiViewState : public QObject {
    Q_OBJECT
public:
    ~AiViewState() override;

    [[nodiscard]] AiFrameClock &clock();
    /// The frame clock's time in seconds; 0 before the clock exists.
    [[nodiscard]] double _t() const;
    /// The view's language, "ja" read as "jp".
    [[nodiscard]] QString _lang() const;
    /// The view's text of `key` in `_lang()` (then "en", "jp", the key).
    [[nodiscard]] QString _tr(const QString &key, const AiTrValues &values = {}) const;
    [[nodiscard]] AiLabelCache &labelCache() { return _labelCache; }
    [[nodiscard]] bool closed() const { return m_closed; }
    /// Whether the clock exists (it is made on first use).
    [[nodiscard]] bool hasClock() const { return m_clock != nullptr; }

    /// Laid-out label texts of the painter and the overlays.
    AiLabelCache _labelCache;
    /// Where the debug lines go (the view's logging category unless replaced).
    std::function<void(const QString &line)> log;

protected:
    /// `texts` (may be none: `_tr` gives the key) outlives the state; `logCategory` is where
    /// `writeLog` writes when `log` is not set.
    AiViewState(QString lang, const AiTexts *texts, AiViewSurface *surface,
                const QLoggingCategory &logCategory, AiFrameClock::QualityFn onQuality = {});

    /// One tick of the frame clock.
    virtual void _frame() = 0;
    /// Cancels and forgets a timer of the state, when there is one.
    static void cancelTimer(KTimer *&timer);
    /// Replaces `timer` with a new one of the state's that calls `action` every `interval` (once
    /// when `once`), and starts it.
    void rearmTimer(KTimer *&timer, std::chrono::milliseconds interval, bool once,
                    std::function<void()> action);
    /// Marks the state closed, stops listening to the clock, disposes the clock and disposes the
    /// label cache.
    void closeShared();
    /// One debug line: to `log` when set, else to the view's logging category.
    void writeLog(const QString &line);

    QString m_lang;
    const AiTexts *m_texts;
    QPointer<AiViewSurface> m_surface;
    AiFrameClock *m_clock = nullptr;
    bool m_closed = false;

private:
    const QLoggingCategory &m_logCategory;
    AiFrameClock::QualityFn m_onQuality;
};

/// Every item of a list as an object, for answers read strictly: none or null gives an empty
/// list; another value, or an item that is not an object, gives nothing.
[[nodiscard]] std::optional<QList<kjson::Object>> aiStrictObjects(const kjson::Value *value);
