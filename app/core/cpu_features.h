#pragma once

/// The wider vector units a painter or renderer may pick a path for at run time.
/// `Avx2` stands for AVX2 with the population count every such processor has; `Avx512` for the
/// AVX-512 foundation with its vector population count.
enum class KCpuFeature { Avx2, Avx512 };

/// Whether code built for `feature` may run here: the processor's answer, asked once. With the
/// environment variable `BRISEL_CPU_NARROW` set to 1 (read at the first question) every
/// answer is false, so only the baseline paths run; set to "avx2", only `Avx512` is false, so
/// the AVX2 paths run on a processor that has AVX-512 (the tests run their painters those ways
/// too). Any thread; callers keep the answer in a static of their own.
[[nodiscard]] bool kCpuHas(KCpuFeature feature);
