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
    Answers answers;
    if (qgetenv("BRISEL_CPU_NARROW") == "1")
        return answers;
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__clang__) || defined(__GNUC__))
    __builtin_cpu_init();
    answers.avx2 = __builtin_cpu_supports("avx2");
    answers.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                     __builtin_cpu_supports("avx512vl");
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
