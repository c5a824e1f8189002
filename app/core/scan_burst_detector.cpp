/*
 * Gathers typed characters and decides by their count and average gap whether a reader sent them.
 * Too long a gap or too many characters drop the burst; a suffix key or silence leads to the test,
 * and `finish()` hands the text on.
 */
#include "core/scan_burst_detector.h"

#include <cmath>

ScanBurstDetector::ScanBurstDetector(const ScanTable &table) : m_table(table)
{
    // Room for the longest burst, so a scan never reallocates on the key path.
    m_buffer.reserve(2 * qsizetype(std::max(table.maxLen(), 0)) + 2);
}

void ScanBurstDetector::addChar(const QString &character, double time)
{
    const double resetGap = m_lenient ? kLenientResetGapMs : m_table.resetGapMs();
    if (m_count > 0 && time - m_lastAt > resetGap)
        reset();
    if (m_count == 0)
        m_firstAt = time;
    m_buffer.append(character);
    ++m_count;
    m_lastAt = time;
    m_swallowUntil = 0;
    // One character over the limit drops the whole burst, not just the excess.
    if (m_count > m_table.maxLen()) {
        reset();
        return;
    }
    if (m_silenceTimer)
        m_silenceTimer(m_lenient ? kLenientSilenceMs : m_table.silenceEndMs());
}

bool ScanBurstDetector::suffix(const QString &name, bool passToField, double time)
{
    if (m_count > 0 && isBurst(true)) {
        if (passToField) {
            reset();
            return false;
        }
        finish(name);
        return true;
    }
    if (m_count == 0 && m_swallowUntil > 0 && time <= m_swallowUntil) {
        m_swallowUntil = 0;
        return true;
    }
    reset();
    return false;
}

double ScanBurstDetector::averageGap() const
{
    // Five characters from 100 to 180 ms have four gaps, so the average is 20.
    return m_count < 2 ? 999.0 : (m_lastAt - m_firstAt) / (m_count - 1);
}

bool ScanBurstDetector::isBurst(bool withSuffix) const
{
    if (m_lenient)
        return m_count >= m_table.minCharsSuffix();
    const int least = withSuffix ? m_table.minCharsSuffix() : m_table.minChars();
    return m_count >= least && averageGap() < m_table.maxAvgGapMs();
}

void ScanBurstDetector::reset()
{
    m_buffer.truncate(0);
    m_count = 0;
    m_firstAt = 0;
    m_lastAt = 0;
    if (m_silenceTimer)
        m_silenceTimer(-1);
}

void ScanBurstDetector::silenceEnded()
{
    if (m_count == 0)
        return;
    if (isBurst(false))
        finish(QStringLiteral("none"));
    else
        reset();
}

void ScanBurstDetector::finish(const QString &suffix)
{
    const QString raw(m_buffer.constData(), m_buffer.size()); // the buffer keeps its room
    const int count = m_count;
    const double ms = std::round(averageGap() * 10) / 10;
    const double lastAt = m_lastAt;
    // After the values are copied and before the handler runs, so the handler finds an empty
    // detector it can feed again. The late-suffix window is set afterwards, from the saved time.
    reset();
    if (suffix == QLatin1String("none"))
        m_swallowUntil = lastAt + m_table.silenceEndMs() + kLateSuffixMs;
    if (m_onBurst)
        m_onBurst(raw, suffix, count, ms);
}
