#pragma once

#include <QString>

#include <utility>

/// The notification settings' texts in one of four languages ("ja", "pt", "fil", "en").
/// Value type.
class VelmarPushTexts final {
public:
    /// Lower-cased: "ja…" or "jp" → Japanese; "pt…" → Portuguese; "fil…" or "tl" → Tagalog;
    /// anything else → English.
    [[nodiscard]] static VelmarPushTexts of(const QString &code);

    [[nodiscard]] const QString &code() const { return m_code; }
    /// The language sent with a saved change: the held code, with Tagalog sent as "en".
    [[nodiscard]] QString saveLang() const;

    [[nodiscard]] QString title() const { return text("title"); }
    [[nodiscard]] QString loadError() const { return text("loadError"); }
    [[nodiscard]] QString retry() const { return text("retry"); }
    [[nodiscard]] QString saveError() const { return text("saveError"); }
    [[nodiscard]] QString deviceTitle() const { return text("deviceTitle"); }
    [[nodiscard]] QString enable() const { return text("enable"); }
    [[nodiscard]] QString deviceOff() const { return text("deviceOff"); }
    [[nodiscard]] QString deviceOn() const { return text("deviceOn"); }
    [[nodiscard]] QString deviceUnavailable() const { return text("deviceUnavailable"); }

private:
    explicit VelmarPushTexts(QString code) : m_code(std::move(code)) {}
    [[nodiscard]] QString text(const char *key) const;

    QString m_code;
};
