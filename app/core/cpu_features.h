#pragma once

/// The wider vector units a painter or renderer may pick a path for at run time.
/// `Avx512` stands for the AVX-512 foundation with its byte/word and vector-length parts.
enum class KCpuFeature { Avx2, Avx512 };

/// Whether code built for `feature` may run here: the processor's answer, asked once. With the
/// environment variable `BRISEL_CPU_NARROW` set to 1 (read at the first question) every
/// answer is false, so only the baseline paths run (the tests run their painters once that
/// way too). Any thread; callers keep the answer in a static of their own.
[[nodiscard]] bool kCpuHas(KCpuFeature feature);
