#pragma once

#include <cstdint>

namespace office_world {

/// The office simulation's one random generator: PCG32 (XSH RR, 64-bit state), with its own
/// conversions to [0, 1) and to integers, so one seed gives the same draws with every compiler
/// and standard library. Seeded from the system's generator in the view and by the caller in
/// tests; every random choice of the simulation draws from it.
class ORng {
public:
    explicit ORng(std::uint64_t seed, std::uint64_t stream = 0x14057b7ef767814fULL)
        : m_inc((stream << 1U) | 1U)
    {
        next();
        m_state += seed;
        next();
    }

    /// The next 32 random bits.
    std::uint32_t next()
    {
        const std::uint64_t old = m_state;
        m_state = old * 6364136223846793005ULL + m_inc;
        const auto xorshifted = std::uint32_t(((old >> 18U) ^ old) >> 27U);
        const auto rot = std::uint32_t(old >> 59U);
        return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    }

    /// A uniform number in [0, 1) with 53 random bits.
    double uniform()
    {
        const std::uint64_t hi = next() >> 5U; // 27 bits
        const std::uint64_t lo = next() >> 6U; // 26 bits
        return double((hi << 26U) | lo) * (1.0 / 9007199254740992.0);
    }

    /// A uniform integer in 0 .. n - 1 (0 when n <= 0), without modulo bias.
    int below(int n)
    {
        if (n <= 1)
            return 0;
        const auto bound = std::uint32_t(n);
        const std::uint32_t threshold = (0U - bound) % bound;
        for (;;) {
            const std::uint32_t r = next();
            if (r >= threshold)
                return int(r % bound);
        }
    }

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc;
};

} // namespace office_world
