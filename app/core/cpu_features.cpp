/*
 * Answers feature questions from one probe of the processor, made on the first call and kept in a
 * function-local static, whose initialisation C++ makes thread-safe. A later change to the
 * environment variable therefore has no effect.
 */
#include "core/cpu_features.h"

#include <QByteArray>
#include <QtGlobal>

namespace cpu_features_detail {

struct Answers {
    bool avx2 = false;
    bool avx512 = false;
};

Answers ask()
{
    // Both answers start false and stay so on other processors or compilers, where the probe below
    // is not compiled.
    Answers answers;
    const QByteArray narrow = qgetenv("BRISEL_CPU_NARROW");
    if (narrow == "1")
        return answers;
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__clang__) || defined(__GNUC__))
    __builtin_cpu_init();
    answers.avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    answers.avx512 = narrow != "avx2" && __builtin_cpu_supports("avx512f") &&
                     __builtin_cpu_supports("avx512vpopcntdq");
#endif
    return answers;
}

} // namespace cpu_features_detail

bool kCpuHas(KCpuFeature feature)
{
    static const cpu_features_detail::Answers answers = cpu_features_detail::ask();
    switch (feature) {
    case KCpuFeature::Avx2:
        return answers.avx2;
    case KCpuFeature::Avx512:
        return answers.avx512;
    }
    return false;
}
