#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// The route arguments of a QA entry "native_page:<page>[:logs|:<id>]" (the page a relative
/// path with its query), or nothing when the entry is not one.
[[nodiscard]] std::optional<kjson::Object> kQaNativePageArgs(const QString &entry);
/// The same for "native_form:…", with "form" in place of "page".
[[nodiscard]] std::optional<kjson::Object> kQaNativeFormArgs(const QString &entry);
