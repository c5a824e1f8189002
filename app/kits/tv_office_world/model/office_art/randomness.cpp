/*
 * Repeatable randomness for the drawings: a text or number is folded into a 32-bit hash, a seed's
 * low 32 bits start a generator, and each draw advances its state, so equal seeds and equal draw
 * order give equal values.
 */
#include "kits/tv_office_world/model/office_art/office_art.h"

#include <algorithm>

namespace office_art {

std::uint32_t ahash(QStringView text)
{
    std::uint32_t h = 0x811C9DC5u;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

std::uint32_t ahash(qint64 value)
{
    return ahash(QString::number(value));
}

double ARng::operator()()
{
    m_state += 0x6D2B79F5u;
    std::uint32_t t = (m_state ^ (m_state >> 15)) * (m_state | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return double(t ^ (t >> 14)) / 4294967296.0;
}

int ARng::index(int count)
{
    return count > 0 ? std::min(count - 1, pxFloor((*this)() * count)) : 0;
}

ARng arng(qint64 seed)
{
    return ARng(std::uint32_t(quint64(seed) & 0xFFFFFFFFu));
}

} // namespace office_art
