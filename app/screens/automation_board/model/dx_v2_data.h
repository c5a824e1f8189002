#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The operations dashboard's own reading rules beside the core readers (its texts are
// `kjson::fullText`, its numbers `kjson::strictNum`, its whole numbers `kjson::integerOrHex`, its
// flags `kjson::flag`), texts and formats: pure functions and small
// values, without widgets. Every reader accepts any JSON value and never fails, so that one odd
// field of a snapshot never hides the rest of the dashboard.

/// A list read element by element as numbers (`kjson::strictNum`, 0 for what does not parse);
/// else empty.
[[nodiscard]] QList<double> dxNums(const kjson::Value *v);
/// Cuts `s` once its width passes `width` (CJK and full-width forms count 2, every other code
/// point 1) and appends "…".
[[nodiscard]] QString dxClip(const QString &s, int width);
namespace dx_v2_data {
/// A number rounded, halves away from zero; 0 for what is not finite or does not fit 64 bits.
[[nodiscard]] qint64 roundHalfAway(double d);
} // namespace dx_v2_data

/// The dashboard's language for a session code: "jp", "pt", "en" or "tl".
[[nodiscard]] QString dxLang(const QString &code);

/// Values filled into a text's "{name}" placeholders, in order.
using DxArgs = std::vector<std::pair<QString, kjson::Value>>;

namespace automation_board {

/// The dashboard's texts: the server's table when it holds the key, else one of the built-in
/// frame texts of the language, else the key itself. Value; any thread. In the area's
/// namespace: the presentations' slide widget of the same name lives in the same library.
/// Copies share one table, which never changes.
class DxText final {
public:
    DxText(QString lang, kjson::Object texts)
        : m_lang(std::move(lang)), m_texts(std::make_shared<const kjson::Object>(std::move(texts)))
    {
    }
    /// The texts of `lang` from a table kept elsewhere (none for a null one), without a copy.
    [[nodiscard]] static DxText sharing(QString lang, std::shared_ptr<const kjson::Object> texts)
    {
        static const auto none = std::make_shared<const kjson::Object>();
        return DxText(Shared{}, std::move(lang), texts ? std::move(texts) : none);
    }

    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] const kjson::Object &texts() const { return *m_texts; }
    /// The text of `key` with its placeholders filled from `values`.
    [[nodiscard]] QString operator()(std::string_view key, const DxArgs &values = {}) const;
    /// The server's text of `key`, else `fallback` unchanged.
    [[nodiscard]] QString opt(std::string_view key, const QString &fallback) const;
    /// The built-in text of `key` in `lang` (English for another code), or none.
    [[nodiscard]] static std::optional<QString> builtIn(std::string_view key, const QString &lang);

private:
    struct Shared {};
    DxText(Shared, QString lang, std::shared_ptr<const kjson::Object> texts)
        : m_lang(std::move(lang)), m_texts(std::move(texts))
    {
    }

    QString m_lang;
    std::shared_ptr<const kjson::Object> m_texts;
};

} // namespace automation_board

using automation_board::DxText;

/// The dashboard's labels of accounts, roles, reasons, pools, states and causes. Value; any
/// thread.
class DxRules final {
public:
    explicit DxRules(DxText t) : m_t(std::move(t)) {}

    [[nodiscard]] QString accLabel(const QString &name) const;
    [[nodiscard]] QString roleLabel(const QString &role) const;
    [[nodiscard]] QString reasonLabel(const QString &reason) const;
    [[nodiscard]] QString poolLabel(const QString &pool) const;
    [[nodiscard]] QString stateLabel(const QString &state) const;
    [[nodiscard]] QString whyLabel(const QString &why) const;

private:
    DxText m_t;
};

/// Times, durations and numbers of the dashboard. Clock times are Japan time (UTC+9) whatever
/// the device's zone; timestamps are whole epoch seconds. Value; UI thread (the clock).
class DxFmt final {
public:
    using Clock = std::function<qint64()>;

    DxFmt(QString lang, DxText t);

    /// The current epoch second.
    [[nodiscard]] static qint64 nowS();
    /// Replaces the clock `nowS` reads (tests); an empty one restores the system clock.
    static void setClock(Clock clock);
    /// The instant `s` with its calendar fields reading Japan time.
    [[nodiscard]] static QDateTime jst(qint64 s);
    /// The locale name of a dashboard language: "ja", "pt_BR", "en_US" or "en_PH".
    [[nodiscard]] static QString localeName(const QString &lang);

    [[nodiscard]] const DxText &texts() const { return m_t; }
    [[nodiscard]] QString clock(qint64 s) const;
    [[nodiscard]] QString hm(qint64 s) const;
    [[nodiscard]] QString date(qint64 s) const;
    [[nodiscard]] QString when(qint64 s) const;
    [[nodiscard]] QString dur(qint64 secs) const;
    [[nodiscard]] QString ago(qint64 s) const;
    [[nodiscard]] QString inT(qint64 s) const;
    /// A number read with `kjson::strictNum` in the locale's digits, up to three decimals ("—"
    /// for none).
    [[nodiscard]] QString n(std::optional<double> v) const;
    /// A share read with `kjson::strictNum`, rounded half away from zero, with "%" ("—" for
    /// none).
    [[nodiscard]] QString pct(std::optional<double> v) const;
    /// The compact form of a plain number (a value read with `kjson::strictNum`, none as 0).
    [[nodiscard]] QString compactOf(double v) const;

private:
    QString m_lang;
    DxText m_t;
    QString m_locale;
};
