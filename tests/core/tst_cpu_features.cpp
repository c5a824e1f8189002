#include "core/cpu_features.h"

#include <QTest>

/// The vector units' answers: the processor's, none with BRISEL_CPU_NARROW=1, no AVX-512 with
/// BRISEL_CPU_NARROW=avx2 (the suite runs this test all three ways).
class TestCpuFeatures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersAsTheProcessorUnlessNarrow()
    {
        const QByteArray asked = qgetenv("BRISEL_CPU_NARROW");
        const bool narrow = asked == "1";
        const bool noAvx512 = narrow || asked == "avx2";
        bool avx2 = false, avx512 = false;
#if defined(__x86_64__) || defined(__i386__)
        avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
        avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
#endif
        QCOMPARE(kCpuHas(KCpuFeature::Avx2), avx2 && !narrow);
        QCOMPARE(kCpuHas(KCpuFeature::Avx512), avx512 && !noAvx512);
        // Read at the first question only: a later change of the variable changes nothing.
        qputenv("BRISEL_CPU_NARROW", narrow ? "0" : "1");
        QCOMPARE(kCpuHas(KCpuFeature::Avx2), avx2 && !narrow);
        QCOMPARE(kCpuHas(KCpuFeature::Avx512), avx512 && !noAvx512);
    }
};

QTEST_GUILESS_MAIN(TestCpuFeatures)
#include "tst_cpu_features.moc"
