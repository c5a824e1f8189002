#pragma once

#include "core/http_transport.h"
#include "core/json.h"

#include <QAbstractButton>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// One store release offered to the user: which store ("ios" for the App Store, "play" for
/// Google Play), the version shown, the store's web page of the app, a link that opens the
/// store app directly (may be empty) and whether the update cannot be postponed. Immutable.
struct VelmarStoreOffer {
    QString platform;
    QString version;
    QString storeUrl;
    QString nativeUrl;
    bool required = false;

    /// The native store link of a store web page, or an empty text: "market://details?id=…"
    /// for a Google Play page with an "id", "itms-apps://<store web host>/app/id<digits>" for
    /// a page whose path ends in "/id<digits>" on any other platform.
    [[nodiscard]] static QString nativeFrom(const QString &storeUrl, const QString &platform);
    /// "App Store" for "ios", "Google Play" otherwise.
    [[nodiscard]] QString storeName() const;
};

/// What the last check found. This platform never asks a store, so it stays `None`.
enum class VelmarStoreCheckResult { None };

/// Asks for JSON: the object of a 200, the object of a 4xx with "ok" set to false, else none.
using VelmarStoreFetch = std::function<QCoro::Task<std::optional<kjson::Object>>(QUrl)>;
/// Opens a link in an outside program; true when something was opened.
using VelmarStoreLaunch = std::function<QCoro::Task<bool>(QUrl)>;

/// A JSON GET through the program's transport: 10 s to connect, 15 s for the answer's head,
/// 15 s for its body, which must be strict UTF-8, `Accept: application/json`, no redirects.
/// Completes with the object of a 200, the object of a 400–499 answer with "ok" set to false,
/// and none for anything else (other statuses, arrays, malformed bodies, failures). Never
/// throws.
QCoro::Task<std::optional<kjson::Object>> velmarStoreFetchJson(QUrl uri);
/// The request `velmarStoreFetchJson` sends for `uri` (its headers and time limits).
[[nodiscard]] KHttpRequest velmarStoreFetchRequest(const QUrl &uri);

/// The desktop opener: a web link goes to the browser; a link of another scheme ("market",
/// "itms-apps") counts as opened only when the desktop names a handler for its scheme and the
/// launch succeeded, since the desktop's launcher reports success as soon as it has started,
/// whether or not anything can open the link.
QCoro::Task<bool> velmarStoreDefaultLaunch(QUrl uri);

/// What the controller is given: the store's application key, the phone builds' package and
/// bundle id, the App Store id, the host asked for releases, how often to ask, how long a
/// dismissal lasts, and the fetch and open functions (the real ones by default).
struct VelmarStoreUpdateConfig {
    QString appKey;
    QString packageId;
    QString appStoreId;
    QString host;
    int checkIntervalSeconds = 21'600;
    int snoozeSeconds = 86'400;
    VelmarStoreFetch fetchJson = velmarStoreFetchJson;
    VelmarStoreLaunch launch = velmarStoreDefaultLaunch;
};

/// Offers a newer store release of the phone builds in a bar above the mobile shell. Store
/// releases never reach this desktop platform: `check` sends no request and the offer stays
/// empty, so the bar takes no space (the desktop build updates itself instead). Owned by
/// whoever creates it (the program keeps one for its whole run); UI thread.
class VelmarStoreUpdate final : public QObject {
    Q_OBJECT
public:
    explicit VelmarStoreUpdate(VelmarStoreUpdateConfig config, QObject *parent = nullptr);

    [[nodiscard]] const VelmarStoreUpdateConfig &config() const { return m_config; }
    [[nodiscard]] const std::optional<VelmarStoreOffer> &offer() const { return m_offer; }
    [[nodiscard]] bool hasOffer() const { return m_offer.has_value(); }
    [[nodiscard]] VelmarStoreCheckResult lastResult() const { return m_lastResult; }

    /// Completes with the current offer. This platform asks no store, whatever `force` says.
    QCoro::Task<std::optional<VelmarStoreOffer>> check(bool force = false);
    /// "resumed" runs `check()`; other states do nothing.
    void didChangeAppLifecycleState(const QString &state);
    /// Hides an offer that is not required for the snooze time: the offer goes at once (the
    /// bar disappears, a second tap finds nothing), then the preference
    /// "velmar_store_update_snooze_<appKey>_<version>" gets now + snooze in epoch ms.
    void dismiss();
    /// Opens the store app through the native link (the offer's, else one derived from its
    /// page), falling back to the store's web page; true when something opened. Only an https
    /// store page is opened. Never throws.
    QCoro::Task<bool> openStore(VelmarStoreOffer offer);

    /// The preference key of a dismissed version.
    [[nodiscard]] QString snoozeKey(const QString &version) const;

    /// Gives the controller an offer. Only tests call it: nothing in the program creates an
    /// offer on this platform.
    void setOfferForTest(std::optional<VelmarStoreOffer> offer);

Q_SIGNALS:
    void changed();

private:
    VelmarStoreUpdateConfig m_config;
    std::optional<VelmarStoreOffer> m_offer;
    VelmarStoreCheckResult m_lastResult = VelmarStoreCheckResult::None;
};

/// The bar's texts in one language, from the kit's own table (pt, ja, en, tl, zh, vi, es).
class VelmarStoreUpdateStrings final {
public:
    /// The texts of a language code, after `normalize`.
    [[nodiscard]] static VelmarStoreUpdateStrings of(const QString &code);
    /// Lower case, "_" → "-", then by prefix: jp/ja → ja, pt, tl/fil → tl, zh, vi, es; any
    /// other code → en.
    [[nodiscard]] static QString normalize(const QString &code);

    [[nodiscard]] QString text(const QString &key) const;
    [[nodiscard]] QString banner(const QString &version) const;
    [[nodiscard]] QString open(const QString &store) const;
    [[nodiscard]] QString action() const { return text(QStringLiteral("action")); }
    [[nodiscard]] QString close() const { return text(QStringLiteral("close")); }
    [[nodiscard]] const QString &lang() const { return m_lang; }

private:
    explicit VelmarStoreUpdateStrings(QString lang) : m_lang(std::move(lang)) {}
    QString m_lang;
};

/// The store-update bar: one painted line 36 high on the background colour (store mark,
/// "New version … available", the underlined action, a close button unless the offer is
/// required), opening the store on a tap; no space at all while its controller has no offer.
/// Rebuilt by its owner for another language. UI thread.
class VelmarStoreUpdateBar final : public QAbstractButton {
    Q_OBJECT
public:
    VelmarStoreUpdateBar(VelmarStoreUpdate *controller, QString lang, QColor background,
                         QColor accent, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// The bar's height while it shows an offer, in logical pixels.
    static constexpr int kHeight = 36;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void openOffer();
    void placeChildren();
    QPointer<VelmarStoreUpdate> m_controller;
    VelmarStoreUpdateStrings m_texts;
    QColor m_background;
    QColor m_accent;
    QWidget *m_action = nullptr;
    QAbstractButton *m_close = nullptr;
};
