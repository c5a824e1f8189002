#pragma once

// The face of the notification kit: the settings page (for the signed-in user, or over a host's
// own preference store), the store's interface and the page's texts.

#include "kits/notify/push_backend.h"

#include <QString>

#include <memory>
#include <utility>

class QWidget;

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

/// The notification settings page of the signed-in user in `lang` (the interface language;
/// "tl" shows Tagalog): the page the company plan card's bell pushes. The caller pushes it on
/// its navigator.
[[nodiscard]] QWidget *briselNotificationSettingsPage(const QString &lang);

/// The notification settings page over a host's own preference store `backend`, in `lang`
/// (the page's codes: "ja", "pt", "fil", "en"), with this platform's push permission. The
/// caller pushes it on its navigator; the page owns the backend.
[[nodiscard]] QWidget *velmarNotificationSettingsPage(std::shared_ptr<VelmarPushBackend> backend,
                                                      const QString &lang);
