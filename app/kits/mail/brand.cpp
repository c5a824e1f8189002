/*
 * Builds brand records from fixed colours or from JSON, lays them over a light or dark scheme as
 * tokens, and turns icon names into tinted icons. A JSON brand has its main accent read first,
 * because the other three accents fall back on colours blended from it; writing a brand prints
 * colours in a form that the reader takes back. Icons go through one lookup, from name to SVG
 * text, which both the existence check and the icon builder use, and an engine then renders that
 * text at whatever size is asked for.
 */
#include "kits/mail/brand.h"

#include "kits/mail/brand_palette.h"
#include "kits/mail/model.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>
#include <limits>

namespace velmail {

namespace brand_detail {

// An absent or null key gives the fallback, a text is returned as it is even when empty, and any
// other type throws. `present`, when given, is true only for a text, so it tells an empty text
// from an absent one.
QString textAt(const kjson::Object &json, std::string_view key, const QString &fallback,
               bool *present = nullptr)
{
    const kjson::Value *value = kjson::at(json, key);
    if (present)
        *present = value && value->is_string();
    if (!value || value->is_null())
        return fallback;
    if (!value->is_string())
        throw BadRecord(std::string(key) + " is not a text");
    return kjson::qstr(value->as_string());
}

// Blends two channels given as 0 to 1 and scales the result to 0 to 255. The clamp keeps the
// result a valid channel when `t` lies outside 0 to 1.
int channel(double a, double b, double t)
{
    const double v = 255.0 * (a + (b - a) * t);
    // std::round rounds half away from zero.
    return std::clamp(int(std::round(v)), 0, 255);
}

/// Drawings the bundled Lucide set lacks, drawn for the kit in the same style.
const QHash<QString, QString> &ownDrawings()
{
    // Built on the first call and shared from then on. Each value holds only the inner shapes;
    // svgOf adds the surrounding element with the view box and the stroke settings.
    static const QHash<QString, QString> table = {
        {"edit", R"(<path d="M12 20h9"/><path d="M16.5 3.5a2.1 2.1 0 0 1 3 3L7 19l-4 1 1-4Z"/>)"},
        {"file", R"(<path d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8Z"/>)"
                 R"(<path d="M14 2v6h6"/>)"},
        {"trash", R"(<path d="M3 6h18"/><path d="M19 6v14a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V6"/>)"
                  R"(<path d="M8 6V4a2 2 0 0 1 2-2h4a2 2 0 0 1 2 2v2"/>)"},
        {"downloadCloud", R"(<path d="M12 13v8"/><path d="m8 17 4 4 4-4"/>)"
                          R"(<path d="M20 16.6A5 5 0 0 0 18 7h-1.3A8 8 0 1 0 4 15.3"/>)"},
        {"more", R"(<circle cx="12" cy="5" r="1"/><circle cx="12" cy="12" r="1"/>)"
                 R"(<circle cx="12" cy="19" r="1"/>)"},
        {"reply", R"(<path d="m9 17-5-5 5-5"/><path d="M20 18v-2a4 4 0 0 0-4-4H4"/>)"},
        {"replyAll", R"(<path d="m7 17-5-5 5-5"/><path d="m12 17-5-5 5-5"/>)"
                     R"(<path d="M22 18v-2a4 4 0 0 0-4-4H7"/>)"},
        {"forward", R"(<path d="m15 17 5-5-5-5"/><path d="M4 18v-2a4 4 0 0 1 4-4h12"/>)"},
        {"chevLeft", R"(<path d="m15 18-6-6 6-6"/>)"},
        {"shieldCheck", R"(<path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10Z"/>)"
                        R"(<path d="m9 12 2 2 4-4"/>)"},
        {"shieldAlert", R"(<path d="M12 22s8-4 8-10V5l-8-3-8 3v7c0 6 8 10 8 10Z"/>)"
                        R"(<path d="M12 8v4"/><path d="M12 16h.01"/>)"},
        {"help", R"(<circle cx="12" cy="12" r="10"/><path d="M9.1 9a3 3 0 0 1 5.8 1c0 2-3 3-3 3"/>)"
                 R"(<path d="M12 17h.01"/>)"},
        {"hourglass",
         R"(<path d="M5 22h14"/><path d="M5 2h14"/>)"
         R"(<path d="M17 22v-4.2a2 2 0 0 0-.6-1.4L12 12l-4.4 4.4a2 2 0 0 0-.6 1.4V22"/>)"
         R"(<path d="M7 2v4.2a2 2 0 0 0 .6 1.4L12 12l4.4-4.4a2 2 0 0 0 .6-1.4V2"/>)"},
        {"info", R"(<circle cx="12" cy="12" r="10"/><path d="M12 16v-4"/><path d="M12 8h.01"/>)"},
        {"clock", R"(<circle cx="12" cy="12" r="10"/><path d="M12 6v6l4 2"/>)"},
        {"tag",
         R"(<path d="M12.6 2.6A2 2 0 0 0 11.2 2H4a2 2 0 0 0-2 2v7.2a2 2 0 0 0 .6 1.4l8.7 8.7)"
         R"(a2.4 2.4 0 0 0 3.4 0l6.6-6.6a2.4 2.4 0 0 0 0-3.4Z"/>)"
         R"(<circle cx="7.5" cy="7.5" r="1"/>)"},
        {"funnel", R"(<path d="M22 3H2l8 9.5V19l4 2v-8.5Z"/>)"},
        {"speech", R"(<path d="M21 15a2 2 0 0 1-2 2H7l-4 4V5a2 2 0 0 1 2-2h14a2 2 0 0 1 2 2Z"/>)"},
    };
    return table;
}

/// The kit's names of the bundled Lucide drawings.
const QHash<QString, QString> &lucideNames()
{
    // Maps the kit's name to the one KLucide is asked for, so "robot" draws "bot". A bundled
    // drawing can be reached only through a row here.
    static const QHash<QString, QString> table = {
        {"menu", "menu"},
        {"inbox", "inbox"},
        {"send", "send"},
        {"copy", "copy"},
        {"globe", "globe"},
        {"lock", "lock"},
        {"plus", "plus"},
        {"printer", "printer"},
        {"download", "download"},
        {"external", "external-link"},
        {"search", "search"},
        {"robot", "bot"},
        {"chevRight", "chevron-right"},
        {"chevronDown", "chevron-down"},
        {"back", "arrow-left"},
        {"alert", "triangle-alert"},
        {"eye", "eye"},
        {"calendar", "calendar"},
        {"refresh", "refresh-cw"},
        {"check", "check"},
        {"paperclip", "paperclip"},
        {"mail", "mail"},
        {"users", "users"},
        {"user", "user"},
        {"userPlus", "user-plus"},
        {"userCheck", "user-check"},
        {"settings", "settings"},
        {"logout", "log-out"},
        {"x", "x"},
        {"archive", "archive"},
        {"sparkles", "sparkles"},
        {"bug", "bug"},
        {"building", "building"},
    };
    return table;
}

// Looks in the kit's own drawings first, so a name in both tables would take the kit's. An empty
// result means that there is no drawing, and both hasIcon and icon rely on that.
QString svgOf(const QString &name)
{
    if (const auto own = ownDrawings().constFind(name); own != ownDrawings().constEnd()) {
        // The stroke is a mask: the icon engine keeps its shape and paints it in the tint.
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" "
                              "fill=\"none\" stroke=\"black\" stroke-width=\"2\" "
                              "stroke-linecap=\"round\" stroke-linejoin=\"round\">") +
               *own + QStringLiteral("</svg>");
    }
    const auto lucide = lucideNames().constFind(name);
    if (lucide == lucideNames().constEnd())
        return {};
    QString svg = KLucide::svgOf(*lucide);
    // Brings the bundled drawings to the stroke width of the kit's own. This is a plain text
    // match, so a drawing that writes its width in another way keeps it.
    svg.replace(QStringLiteral("stroke-width=\"1.9\""), QStringLiteral("stroke-width=\"2\""));
    return svg;
}

/// Draws one tinted SVG at any size.
class TintedSvg final : public QIconEngine {
public:
    TintedSvg(QByteArray svg, QColor color) : m_svg(std::move(svg)), m_color(std::move(color)) {}
    // Mode and state are ignored: a disabled or selected icon looks the same, and the caller
    // chooses the colour that shows the state.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        // Renders in device pixels and draws into the logical rectangle, which keeps lines sharp:
        // a 16 × 16 icon at ratio 2 is rendered at 32 × 32.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, render(rect.size() * ratio));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override { return render(size); }
    // QIcon owns its engine and clones it when a shared icon has to detach, so this must be an
    // independent engine with the same drawing and colour.
    QIconEngine *clone() const override { return new TintedSvg(m_svg, m_color); }

private:
    QPixmap render(const QSize &size) const
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels. They must be transparent here, since the tint below
        // fills wherever there is alpha.
        image.fill(Qt::transparent);
        QSvgRenderer renderer(m_svg);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        // SourceIn keeps the alpha already drawn and replaces the colour, so black strokes turn
        // into the tint. An edge pixel half covered by a stroke gets an opaque tint at half alpha,
        // which keeps the smooth edges.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), m_color);
        // Ends painting on the image before it is converted.
        p.end();
        return QPixmap::fromImage(image);
    }
    QByteArray m_svg;
    QColor m_color;
};

} // namespace brand_detail

// Sets all four accents, which a plain Brand leaves invalid. The weak accent and the ink are
// palette values of their own, not the blends withAccent would make from the same accent.
Brand Brand::builtIn()
{
    Brand brand;
    brand.tagline = QStringLiteral("Seu e-mail Velmar, simples e seguro.");
    brand.accent = brand_palette::kAccent;
    brand.accentWeak = brand_palette::kAccentWeak;
    brand.accentInk = brand_palette::kAccentInk;
    brand.accent2 = brand_palette::kAccent2;
    return brand;
}

Brand Brand::fromJson(const kjson::Object &json)
{
    Brand brand;
    using brand_detail::textAt;
    // Read before the other colours, because their fallbacks are worked out from it.
    brand.accent = hex(textAt(json, "accent", QString()), brand_palette::kAccent);
    brand.appName = textAt(json, "appName", brand.appName);
    brand.name = textAt(json, "name", brand.name);
    brand.nameAccent = textAt(json, "nameAccent", brand.nameAccent);
    brand.company = textAt(json, "company", brand.company);
    brand.tagline = textAt(json, "tagline", QString());
    brand.logo = textAt(json, "logo", brand.logo);
    // For an accent of #142a44, 88 % of the way to white gives #e3e5e9 (red: 20 + 235 × 0.88 =
    // 226.8, so 227), and 10 % of the way to black gives the ink #12263d.
    const QColor weak = mix(brand.accent, Qt::white, 0.88);
    const QColor ink = mix(brand.accent, Qt::black, 0.1);
    // hex gets the same fallback, so an unreadable text ends up like an absent one. A value of the
    // wrong type still throws from textAt.
    const auto derived = [&json](std::string_view key, const QColor &fallback) {
        const QString text = textAt(json, key, QString());
        return text.isEmpty() ? fallback : hex(text, fallback);
    };
    brand.accentWeak = derived("accentWeak", weak);
    brand.accentInk = derived("accentInk", ink);
    brand.accent2 = derived("accent2", brand.accent);
    return brand;
}

// Every field is written, even one at its default, so fromJson gives back the same texts and
// opaque colours. Alpha is not written, and an accent that was never set prints as "#000000".
kjson::Object Brand::toJson() const
{
    kjson::Object out;
    out["appName"] = kjson::jstr(appName);
    out["name"] = kjson::jstr(name);
    out["nameAccent"] = kjson::jstr(nameAccent);
    out["company"] = kjson::jstr(company);
    out["tagline"] = kjson::jstr(tagline);
    out["logo"] = kjson::jstr(logo);
    out["accent"] = kjson::jstr(print(accent));
    out["accentWeak"] = kjson::jstr(print(accentWeak));
    out["accentInk"] = kjson::jstr(print(accentInk));
    out["accent2"] = kjson::jstr(print(accent2));
    return out;
}

Brand Brand::withAccent(const QColor &color) const
{
    Brand out = *this;
    out.accent = color;
    out.accent2 = color;
    // The same shares as in fromJson. Changed in one place only, a recoloured brand would differ
    // from one read from JSON with the same accent.
    out.accentWeak = mix(color, Qt::white, 0.88);
    out.accentInk = mix(color, Qt::black, 0.1);
    return out;
}

QColor Brand::mix(const QColor &a, const QColor &b, double t)
{
    return QColor(brand_detail::channel(a.redF(), b.redF(), t),
                  brand_detail::channel(a.greenF(), b.greenF(), t),
                  brand_detail::channel(a.blueF(), b.blueF(), t));
}

QColor Brand::hex(const QString &text, const QColor &fallback)
{
    QString digits = text;
    // The mark goes before the trim, so blanks on either side of it are removed as well: " # fff "
    // becomes "fff".
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    if (digits.isEmpty())
        return fallback;
    // "1a2" becomes "11aa22".
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // The length is checked as well as the parse, because "1234" and an eight-digit colour with
    // alpha are also readable numbers; both give the fallback.
    if (!ok || digits.size() != 6)
        return fallback;
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QString Brand::print(const QColor &color)
{
    // Each channel is padded to two digits, so 5 prints as "05". Without that the text could fall
    // short of the six digits hex expects.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toLower();
}

Tokens Tokens::of(const Brand &brand, bool dark)
{
    Tokens t;
    t.accent = brand.accent;
    t.accentWeak = brand.accentWeak;
    t.accentInk = brand.accentInk;
    t.accent2 = brand.accent2;
    t.dark = dark;
    // Assigns only the scheme part of the tokens, so the accents and the flag set above stay.
    static_cast<brand_palette::Scheme &>(t) = dark ? brand_palette::kDark : brand_palette::kLight;
    return t;
}

// Blends alpha along with the other channels and keeps fractions, unlike Brand::mix, which rounds
// to whole steps and gives opaque colours.
Tokens Tokens::lerp(const Tokens &other, double t) const
{
    const auto mix = [t](const QColor &a, const QColor &b) {
        const auto ch = [t](double x, double y) { return x + (y - x) * t; };
        return QColor::fromRgbF(float(ch(a.redF(), b.redF())), float(ch(a.greenF(), b.greenF())),
                                float(ch(a.blueF(), b.blueF())), float(ch(a.alphaF(), b.alphaF())));
    };
    // The fields are copied by hand from a default object. A colour added to the scheme needs its
    // line here, or it comes out invalid in every blend.
    Tokens out;
    out.accent = mix(accent, other.accent);
    out.accentWeak = mix(accentWeak, other.accentWeak);
    out.accentInk = mix(accentInk, other.accentInk);
    out.accent2 = mix(accent2, other.accent2);
    out.ink = mix(ink, other.ink);
    out.muted = mix(muted, other.muted);
    out.line = mix(line, other.line);
    out.border = mix(border, other.border);
    out.bg = mix(bg, other.bg);
    out.card = mix(card, other.card);
    out.soft = mix(soft, other.soft);
    out.tint = mix(tint, other.tint);
    out.tintInk = mix(tintInk, other.tintInk);
    out.ai = mix(ai, other.ai);
    out.aiBg = mix(aiBg, other.aiBg);
    out.aiLine = mix(aiLine, other.aiLine);
    // Any comparison with NaN is false, so NaN needs its own test to land on the other side's
    // flag.
    out.dark = (std::isnan(t) || t >= 0.5) ? other.dark : dark;
    return out;
}

// Uses the lookup that icon uses, so it is true exactly when icon draws from the kit's tables and
// not the help outline.
bool hasIcon(const QString &name)
{
    return !brand_detail::svgOf(name).isEmpty();
}

QIcon icon(const QString &name, const QColor &color)
{
    const QString svg = brand_detail::svgOf(name);
    if (svg.isEmpty())
        return KIcons::named(QStringLiteral("help_outline"), color);
    // The QIcon takes ownership of the engine.
    return QIcon(new brand_detail::TintedSvg(svg.toUtf8(), color));
}

} // namespace velmail
