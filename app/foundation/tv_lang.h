#pragma once

#include <QString>

/// The language the television boards start in. Stateless; UI thread.
class KTvLang final {
public:
    KTvLang() = delete;

    /// The session language when the boards speak it ("pt", "jp", "en", "tl"), else "en".
    [[nodiscard]] static QString initial();
};
