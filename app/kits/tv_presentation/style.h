#pragma once

#include "core/json.h"
#include "kits/tv_presentation/tv_presentation.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

/// The television kit's colours, photo links, font and icons. Free functions for the UI thread;
/// only the kit base URL is state.

/// A value of the wrong kind where the kit needs a list; ends the load or build that met it.
class VaduTypeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A colour from six hexadecimal digits after the first "#" (wherever it stands) is removed;
/// `fallback` for anything else.
[[nodiscard]] QColor vaduHex(const QString &text, const QColor &fallback);
/// (background, foreground) of a tone name: "red", "amber", "violet", "green", "cyan", exact;
/// any other name gives slate.
[[nodiscard]] std::pair<QColor, QColor> vaduTone(const QString &name);

/// The kit base URL, set by every kit view from its host; the last one started wins.
void vaduSetBaseUrl(const QString &baseUrl);
[[nodiscard]] QString vaduBaseUrl();
/// A photo or logo link: a server path ("/…") is put after the kit base URL; a plain-http URL on
/// the maker's domain or any of its subdomains becomes https on the default port; every other
/// text comes back unchanged.
[[nodiscard]] QString vaduPhoto(const QString &text);
/// The maker's web domain that `vaduPhoto` upgrades (a build setting).
[[nodiscard]] QString vaduMakerDomain();

/// The kit's text families, in order: Inter, then the Japanese fallbacks and "sans-serif".
[[nodiscard]] const QStringList &vaduFontFamilies();
/// The kit font at a pixel size and weight.
[[nodiscard]] QFont vaduFont(qreal pixelSize, int weight = 400);

/// The icon of a class text: `Fa::byName`, then a few class names the table lacks
/// ("fa-file-circle-check" …), else the circle.
[[nodiscard]] VaduIcon vaduIcon(QStringView classes);

/// The frame size model of a television view: its width and height in logical pixels and every
/// size derived from them, each a share of one side held between two bounds. Value type; the
/// sizes are computed on each read.
class VaduMetrics final {
public:
    constexpr VaduMetrics(double w, double h) : w(w), h(h) {}

    double w;
    double h;

    /// `w` × p / 100.
    [[nodiscard]] double vw(double p) const { return w * p / 100; }
    /// min(hi, max(lo, v)): `hi` when the bounds cross.
    [[nodiscard]] static double clamp(double lo, double v, double hi);

    /// The layout size of a frame given `available` logical pixels: as it is from 1280 wide (or
    /// when a side is not positive), else 1280 wide with the height scaled alike.
    [[nodiscard]] static QSizeF layoutSize(const QSizeF &available);

    [[nodiscard]] bool tall() const { return h > 800; }
    [[nodiscard]] double fs() const { return clamp(13, vw(0.95), 19); }
    [[nodiscard]] double fsS() const { return clamp(11, vw(0.74), 15); }
    [[nodiscard]] double fsXs() const { return clamp(10, vw(0.64), 13); }
    [[nodiscard]] double h1() const { return clamp(16.8, vw(1.55), 27.2); }
    [[nodiscard]] double h2() const { return clamp(16, vw(1.25), 23.2); }
    [[nodiscard]] double h3() const { return clamp(13.1, vw(0.98), 17.9); }
    [[nodiscard]] double kpiLabel() const { return clamp(9, vw(0.56), 11); }
    [[nodiscard]] double kpiValue() const { return clamp(17.6, vw(1.6), 30.4); }
    [[nodiscard]] double kpiWide() const { return clamp(15.2, vw(1.25), 24); }
    [[nodiscard]] double kpiMin() const { return clamp(62, vw(4.6), 92); }
    [[nodiscard]] double clock() const { return clamp(18.4, vw(1.7), 28.8); }
    [[nodiscard]] double count() const { return clamp(12.8, vw(0.95), 16.8); }
    [[nodiscard]] double exec() const { return clamp(24, vw(1.7), 34); }
    [[nodiscard]] double halfIcon() const { return clamp(30, vw(2.2), 40); }
    [[nodiscard]] double rowMin() const { return clamp(40, h * 5.1 / 100, 58); }
    [[nodiscard]] double av() const { return clamp(28, h * 2.9 / 100, 40); }
    [[nodiscard]] double gap() const { return tall() ? 8 : 6; }
    [[nodiscard]] double padX() const { return tall() ? 12 : 10; }
    [[nodiscard]] double row() const;
    [[nodiscard]] double rowMat2() const;
};
