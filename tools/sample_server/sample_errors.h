#pragma once

#include "sample_lang.h"

#include <QByteArray>

/// The body of a refusal (a 4xx or 5xx JSON answer) with the texts people read, its "message"
/// and "error" members at any depth, in `lang`: a text the company's refusals use, written in
/// Portuguese or English, is put in the asked language. Code words ("not_found") and texts the
/// table does not hold stay as written; a body that is no JSON goes out as it came.
[[nodiscard]] QByteArray kSampleRefusalInLanguage(const QByteArray &json, KSampleLang lang);
