#pragma once

#include <QString>

#include <sys/resource.h>

/// What one read of a hostile file cost this process: CPU seconds (user and system) since the
/// meter was made and how far the process's peak resident size rose above what it was then.
/// The bounds the tests check are those a reader must keep on a loaded two-core machine in a
/// debug or sanitizer build: the CPU bound is several times what a release build needs.
class KHostileMeter final {
public:
    /// CPU seconds one read may take, and the peak it may add.
    static constexpr double kCpuSeconds = 2.0;
    static constexpr double kSlowBuildFactor = 4.0;
    static constexpr long kPeakMiB = 512;

    KHostileMeter() : m_cpu(cpuNow()), m_peak(peakKiB()) {}

    [[nodiscard]] double cpuSeconds() const { return cpuNow() - m_cpu; }
    [[nodiscard]] long peakGrowthMiB() const { return (peakKiB() - m_peak) / 1024; }
    /// A test's own peak bound for this build: AddressSanitizer keeps freed blocks in its
    /// quarantine and adds red zones, so the same read peaks several times higher there.
    [[nodiscard]] static constexpr long peakBoundMiB(long releaseMiB)
    {
        return kSanitized ? releaseMiB * kSlowBuildFactorInt : releaseMiB;
    }
    /// Whether both bounds held; `why` gets the measures.
    [[nodiscard]] bool withinBounds(QString *why = nullptr) const
    {
        const double cpu = cpuSeconds();
        const long peak = peakGrowthMiB();
        if (why)
            *why = QStringLiteral("%1 s of CPU, peak +%2 MiB").arg(cpu, 0, 'f', 2).arg(peak);
        return cpu <= kCpuSeconds * factor() && peak < kPeakMiB;
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kSanitized = true;
#else
    static constexpr bool kSanitized = false;
#endif
#else
    static constexpr bool kSanitized = false;
#endif
    static constexpr long kSlowBuildFactorInt = 4;

    static double factor()
    {
#if defined(NDEBUG)
        return kSanitized ? kSlowBuildFactor : 1.0;
#else
        return kSlowBuildFactor;
#endif
    }
    static double cpuNow()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    static long peakKiB()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
    double m_cpu;
    long m_peak;
};
