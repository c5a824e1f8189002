#include "core/cpu_features.h"

#include <QTest>

/// The vector units' answers: the processor's, or none with BRISEL_CPU_NARROW=1 (the suite runs
/// this test both ways).
class TestCpuFeatures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersAsTheProcessorUnlessNarrow()
    {
        const bool narrow = qgetenv("BRISEL_CPU_NARROW") == "1";
        bool avx2 = false, avx512 = false;
#if defined(__x86_64__) || defined(__i386__)
        avx2 = __builtin_cpu_supports("avx2");
        avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                 __builtin_cpu_supports("avx512vl");
#endif
        QCOMPARE(kCpuHas(KCpuFeature::Avx2), avx2 && !narrow);
        QCOMPARE(kCpuHas(KCpuFeature::Avx512), avx512 && !narrow);
        // Read at the first question only: a later change of the variable changes nothing.
        qputenv("BRISEL_CPU_NARROW", narrow ? "0" : "1");
        QCOMPARE(kCpuHas(KCpuFeature::Avx2), avx2 && !narrow);
        QCOMPARE(kCpuHas(KCpuFeature::Avx512), avx512 && !narrow);
    }
};

QTEST_GUILESS_MAIN(TestCpuFeatures)
#include "tst_cpu_features.moc"
