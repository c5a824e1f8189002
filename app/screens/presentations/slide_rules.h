#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

// What a deck slide shows, decided from its JSON alone (no widgets): the slide views of
// slide_views.h and the fuzz target read these.

/// A language text as plain text: a map gives its entry for `lang`, else "en", else "pt"
/// (never "jp" unless asked for), as text; null gives the empty text; anything else its text.
[[nodiscard]] QString dxText(const kjson::Value *value, const QString &lang);

namespace dxslide {

/// A language value resolved for `lang`: a value that is no map, or a map without any of the
/// keys `lang`, "en" and "pt" (a plain media map), comes back as it is; otherwise the first
/// entry of `lang`, "en", "pt", "jp" that is not null, else null (nullptr).
[[nodiscard]] const kjson::Value *pick(const kjson::Value *value, const QString &lang);

/// The slide's `media` with every value resolved for `lang`; a `model_native` also stands
/// under `model` (the native model wins over the web one). Null entries are left out.
[[nodiscard]] kjson::Object media(const kjson::Object &slide, const QString &lang);

/// The text form of a media entry; empty when absent.
[[nodiscard]] QString mediaText(const kjson::Object &media, std::string_view key);

/// What a slide's body is.
enum class Body {
    Architecture,
    Products,
    Metrics,
    Product,
    Flow,
    Gallery,
    Coupon,
    Qr,
    Cover,
    Contact,
    Model,
    Video,
    Gif,
    Image,
    Items,
    Statement,
};

/// The body of a slide of `type` with the resolved `media`: the named kinds, else the media
/// rule (a model; a picture with a video, a gif or itself in the bezel; else the items).
[[nodiscard]] Body body(const QString &type, const kjson::Object &media);
/// The media rule alone.
[[nodiscard]] Body mediaRule(const kjson::Object &media);

/// The slide's type as text ("null" when it has none).
[[nodiscard]] QString type(const kjson::Object &slide);

/// The slide number of index `index`: two digits with a leading zero, three from 100 on.
[[nodiscard]] QString number(int index);

/// Whether the heading stands beside the body (a wide slide, except metrics, numbers and flow
/// slides at least 420 high).
[[nodiscard]] bool split(bool wide, const QString &type, double height);

/// One QR code of a slide: the https address it encodes and its caption.
struct Qr {
    QString url;
    QString label;
    friend bool operator==(const Qr &, const Qr &) = default;
};

/// The QR codes of `slide`: its `qr` list (map entries) or single map; without any, the deck
/// contact's `qr_url` captioned `scanText`; only addresses beginning "https://".
[[nodiscard]] QList<Qr> qrList(const kjson::Object &slide, const kjson::Object &deck,
                               const QString &lang, const QString &scanText);

/// How `count` codes stand in a space `width` × `height` (height ≤ 0: unbounded): in a column
/// or in a row, each `size` square.
struct QrLayout {
    bool column = false;
    double size = 0;
};
[[nodiscard]] QrLayout qrLayout(int count, double width, double height, double max = 240);

/// The deck's coupon when its `code` is not empty.
[[nodiscard]] std::optional<kjson::Object> coupon(const kjson::Object &deck);
/// The coupon slide's QR target: the slide's `qr_url` unless null (an empty one stays empty),
/// else the coupon's `url`.
[[nodiscard]] QString couponTarget(const kjson::Object &slide, const kjson::Object &deck);
/// The coupon slide's call to scan: `scan_all`, else `scan`.
[[nodiscard]] QString couponScan(const kjson::Object &coupon, const QString &lang);

/// The text scale a deck card follows: `factor` held within 1 and 2.5.
[[nodiscard]] double cardScale(double factor);
/// A card's height: 150 for a metric, 116 for an item, times `cardScale(factor)`.
[[nodiscard]] double cardHeight(bool metric, double factor);
/// The metrics a metrics or numbers slide shows: its own, else the deck's.
[[nodiscard]] QList<kjson::Object> metricsOf(const kjson::Object &slide, const kjson::Object &deck);

} // namespace dxslide
