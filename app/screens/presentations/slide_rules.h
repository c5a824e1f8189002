#pragma once

#include "screens/presentations/model/deck_page.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// What a deck slide shows, decided from its page types alone (no widgets): the slide views of
// slide_views.h and the fuzz target read these.

/// One built-in code sample a slide's code window types out.
struct DxSnippet {
    QString lang;
    QString caption;
    QString code;
};

/// The seeded generator of the typing pauses: each call answers the next number in [0, 1).
class DxMulberry {
public:
    explicit DxMulberry(std::uint32_t seed) : m_state(seed) {}
    double operator()();

private:
    std::uint32_t m_state;
};
[[nodiscard]] inline DxMulberry dxMulberry(std::uint32_t seed)
{
    return DxMulberry(seed);
}

/// One cumulative time in seconds per character of `code` (non-decreasing), the same for the
/// same code on the same slide `index`.
[[nodiscard]] QList<double> dxTypingTimes(const QString &code, int index);
/// How many characters are typed at slide time `t` on a slide of `seconds`: none during the
/// first 1.2 s, all by 1.2 s plus the budget (0.78 × seconds − 1.4, at least 4).
[[nodiscard]] int dxTypedChars(const QList<double> &times, double t, double seconds);
/// The typing budget of a slide of `seconds`.
[[nodiscard]] double dxTypingBudget(double seconds);
/// One colour per character of `code` in the language `lang` ("php", "js", "cpp"; others as
/// "js").
[[nodiscard]] QList<QRgb> dxHighlight(const QString &code, const QString &lang);

namespace dxslide {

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
[[nodiscard]] Body body(const QString &type, const DxMedia &media);
/// The media rule alone.
[[nodiscard]] Body mediaRule(const DxMedia &media);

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

/// The QR codes of `slide`: its `qr` entries; without any, the deck contact's `qr_url`
/// captioned `scanText`; only addresses beginning "https://".
[[nodiscard]] QList<Qr> qrList(const DxSlide &slide, const DxDeckPage &deck, const QString &lang,
                               const QString &scanText);

/// How `count` codes stand in a space `width` × `height` (height ≤ 0: unbounded): in a column
/// or in a row, each `size` square.
struct QrLayout {
    bool column = false;
    double size = 0;
};
[[nodiscard]] QrLayout qrLayout(int count, double width, double height, double max = 240);

/// The coupon slide's QR target: the slide's `qr_url` unless null (an empty one stays empty),
/// else the coupon's `url`.
[[nodiscard]] QString couponTarget(const DxSlide &slide, const DxDeckPage &deck);

/// The text scale a deck card follows: `factor` held within 1 and 2.5.
[[nodiscard]] double cardScale(double factor);
/// A card's height: 150 for a metric, 116 for an item, times `cardScale(factor)`.
[[nodiscard]] double cardHeight(bool metric, double factor);
/// The metrics a metrics or numbers slide shows: its own, else the deck's.
[[nodiscard]] QList<DxCard> metricsOf(const DxSlide &slide, const DxDeckPage &deck);

/// The built-in sample of `slide`: by its `id`, else by its `type`.
[[nodiscard]] std::optional<DxSnippet> snippetFor(const DxSlide &slide);
/// The sample of `key`, if any.
[[nodiscard]] std::optional<DxSnippet> snippet(const QString &key);

/// How a body and a code window share `width` × `height`.
struct CodeSplit {
    bool panel = false;      ///< false: the body alone
    bool horizontal = false; ///< side by side, else one above the other
};
[[nodiscard]] CodeSplit codeSplit(double width, double height);

/// The step reached at clock `value` of `count` steps.
[[nodiscard]] int stepAt(double value, int count);

/// The picture on show at clock `value` of `count` (also the product the clock features).
[[nodiscard]] int shareAt(double value, int count);

/// The showcase's pages at `width` for `count` products with `featured` on show.
struct ShowcasePages {
    int perPage = 0;
    int pages = 0;
    int page = 0;
};
[[nodiscard]] ShowcasePages showcasePages(double width, int count, int featured);
/// Where the clock stands for the first product of `page`.
[[nodiscard]] double pageSeek(int page, int perPage, int count);
/// A seek position held so that it never completes the slide.
[[nodiscard]] double seekPosition(double position);
/// A card's offset from the middle of its page (`position` on a page of `cards`).
[[nodiscard]] double cardOffset(int position, int cards);

/// The preview address of the localised `product`.
[[nodiscard]] QString previewOf(const DxProduct &product, const QString &lang);
/// The address a product's QR card encodes: an https `coupon_url` while the deck has a
/// coupon, else an https `url`, else none (empty).
[[nodiscard]] QString productQr(const DxProduct &product, const DxDeckPage &deck);
/// The products of a products slide: its own list, else (none or null) the deck's.
[[nodiscard]] QList<DxProduct> productsOf(const DxSlide &slide, const DxDeckPage &deck);

} // namespace dxslide
