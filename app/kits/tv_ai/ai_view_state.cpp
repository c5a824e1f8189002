/*
 * Runs the shared life of an AI view: a frame clock made on demand that drives the view's
 * `_frame`, text lookups in its language, timers and closing. Time stays 0 until something asks
 * for the clock. Closing is final: the closed flag is set first, and a clock requested afterwards
 * is disposed at once. The strict list reader at the end stands apart and uses none of this state.
 */
#include "kits/tv_ai/ai_view_state.h"

#include "core/timers.h"

QString aiQualityText(AiQuality quality)
{
    return QStringLiteral("AiQuality.") + aiQualityName(quality);
}

AiViewState::AiViewState(QString lang, const AiTexts *texts, AiViewSurface *surface,
                         const QLoggingCategory &logCategory, AiFrameClock::QualityFn onQuality)
    : QObject(surface), m_lang(std::move(lang)), m_texts(texts), m_surface(surface),
      m_logCategory(logCategory), m_onQuality(std::move(onQuality))
{
}

AiViewState::~AiViewState()
{
    closeShared();
}

AiFrameClock &AiViewState::clock()
{
    if (!m_clock) {
        m_clock = new AiFrameClock(m_onQuality, this);
        connect(m_clock, &AiFrameClock::frame, this, [this] { _frame(); });
        if (m_closed)
            m_clock->dispose();
    }
    return *m_clock;
}

double AiViewState::_t() const
{
    return m_clock ? m_clock->t() : 0;
}

QString AiViewState::_lang() const
{
    return aiLangCode(m_lang);
}

QString AiViewState::_tr(const QString &key, const AiTrValues &values) const
{
    // Stands in for a missing table, so that `aiTr` still gets one and can fall back to the key.
    static const AiTexts none;
    return aiTr(m_texts ? *m_texts : none, _lang(), key, values);
}

void AiViewState::cancelTimer(KTimer *&timer)
{
    if (!timer)
        return;
    timer->stop();
    delete timer;
    timer = nullptr;
}

void AiViewState::rearmTimer(KTimer *&timer, std::chrono::milliseconds interval, bool once,
                             std::function<void()> action)
{
    // Deleting the old timer also drops its connection, so its action cannot run beside the new
    // one.
    delete timer;
    timer = KTimers::make(this);
    timer->setSingleShot(once);
    timer->setInterval(interval);
    connect(timer, &KTimer::timeout, this, std::move(action));
    timer->start();
}

void AiViewState::closeShared()
{
    m_closed = true;
    if (m_clock && !m_clock->disposed()) {
        // Disconnected before the disposal, so no tick can reach `_frame` from here on. This
        // matters in the destructor, where the derived class that implements it is already gone.
        disconnect(m_clock, nullptr, this, nullptr);
        m_clock->dispose();
    }
    _labelCache.dispose();
}

void AiViewState::writeLog(const QString &line)
{
    if (log)
        log(line);
    else
        qCInfo(m_logCategory).noquote() << line;
}

std::optional<QList<kjson::Object>> aiStrictObjects(const kjson::Value *value)
{
    QList<kjson::Object> out;
    if (!value || value->is_null())
        return out;
    const kjson::Array *list = kjson::arr(value);
    if (!list)
        return std::nullopt;
    out.reserve(qsizetype(list->size()));
    for (const kjson::Value &item : *list) {
        const kjson::Object *object = kjson::obj(&item);
        if (!object)
            return std::nullopt;
        out.append(*object);
    }
    return out;
}
