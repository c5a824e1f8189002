#pragma once

// The frame kit's base (see tv_frame.h): the icon font, style, photo links, metrics and
// painted frame, beside the contracts (sources.h) and the GLB reader (glb_reader.h) it includes.

#include "core/json.h"
#include "core/unset_list.h"
#include "kits/tv_frame/glb_reader.h"
#include "kits/tv_frame/sources.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QFuture>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QGraphicsWidget>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/json/fwd.hpp>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "kits/tv_frame/glb_reader.h"
#include "kits/tv_frame/sources.h"

class QPainter;

/// One icon of the television kit's solid icon font ("FontAwesomeSolid", the Font Awesome 6.0.0
/// solid font shipped with the kit): a code point of that font. Value type.
struct VaduIcon {
    char32_t codepoint = 0xF111;

    bool operator==(const VaduIcon &) const = default;

    /// The family name under which the kit addresses its icon font.
    static constexpr char kFamily[] = "FontAwesomeSolid";

    /// Paints the glyph fitted into the square of `side` logical pixels centred in `box`, filled
    /// in `color`. Nothing is painted for a code point the font lacks.
    void paint(QPainter &painter, const QRectF &box, qreal side, const QColor &color) const;
};

/// The icon-name table of the kit's solid font: every solid icon name of the release with its
/// alias names ("shield-alt", "jpy" …), without the "fa-" prefix, in ascending text order.
/// A compile-time constant; lookups are binary searches and allocate only the class-text split.
class Fa final {
public:
    Fa() = delete;

    struct Row {
        const char *name;
        char32_t codepoint;
    };

    /// The icon of a class text ("fa-solid fa-truck"): the first token starting with "fa-",
    /// other than "fa-solid", "fa-regular" and "fa-fw", whose rest is a name of the table
    /// (exact, case-sensitive); none when no token is. The solid font serves every style.
    [[nodiscard]] static std::optional<VaduIcon> byName(QStringView classes);
    /// The icon of one table name ("cubes", "truck-fast"), or none.
    [[nodiscard]] static std::optional<VaduIcon> icon(QStringView name);
    /// The whole table, in name order.
    [[nodiscard]] static const Row *begin();
    [[nodiscard]] static const Row *end();
};

/// Gives a V2 view a new language in place: it keeps its state (filters, search, pause) and
/// reloads its page. False when `view` is no V2 view.
bool vaduV2Relang(QWidget *view, const QString &lang);

/// One of the kit's check pages: "drawing" or "model" the preview of `file` (a drawing or model
/// of the sample uploads when empty), "modal" the detail modal of kind `file`, anything else the
/// kit's check page.
[[nodiscard]] QWidget *vaduKitCheckPage(const QString &view, const QString &file);

/// `base` with the rows of the "texts" map of the kit texts file at `path` over it: one list
/// per key, its columns pt, jp, en, tl. `base` alone when the file is missing or unreadable.
[[nodiscard]] QHash<QString, QStringList> vaduReadCopy(const QString &path,
                                                       QHash<QString, QStringList> base = {});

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

/// Asks `scene` to paint itself whole, for a build that replaces most of its items: one full
/// update spares the scene from tracking the area of every item that goes and of every item
/// that comes. Until a view paints, the scene then drops what the build's items ask to repaint
/// but keeps the marks their moves and new sizes leave, and the first item update after the
/// paint would repaint every item the build placed or moved; so the scene's own pass over its
/// items runs once before the paint, which with the whole repaint pending only clears them.
void vaduWholeRepaint(QGraphicsScene &scene);

/// The painted surface of a television view: one scene whose root widget is laid out at the
/// frame's metrics (1280 × h·1280/w when the space is narrower than 1280) and scaled by the
/// view's transform to fill the space, so hover, tooltips, cursors and taps work at any scale.
/// Kit elements are graphics items painted with QPainter; elements that tick (dot, clock)
/// update only themselves. No scroll bars, antialiased.
///
/// The owner gives a builder that fills the root for given metrics; `rebuild` replaces the
/// root's content, coalesced to one build per event-loop turn (also after a resize). Remote keys
/// (see `vaduRemoteKeyPress`) go to `setRemoteKey`'s handler; other keys and keys met while a
/// text field is edited go on to the scene. Owned by its parent widget; UI thread.
class VaduFrame final : public QGraphicsView {
    Q_OBJECT
public:
    using Builder = std::function<void(QGraphicsWidget *root, const VaduMetrics &metrics)>;

    explicit VaduFrame(QWidget *parent = nullptr);
    ~VaduFrame() override;

    /// Sets the builder and asks for a build.
    void setBuilder(Builder builder);
    void setRemoteKey(std::function<bool(VaduKey)> remoteKey);
    /// Runs at the start of every build, before the root's content goes: the owner may take
    /// items it wants to place again out of it (moving them to an item of its own in the
    /// scene).
    void setBeforeClear(std::function<void()> beforeClear);
    /// The colour behind the root.
    void setBackground(const QColor &color);
    /// Fixed-width mode: with a width above 0 the root is laid out that wide at any size of
    /// the frame (the height scaled alike) instead of only below 1280; a space without a
    /// positive, finite size shows nothing. 0 returns to the usual metrics.
    void setLayoutWidth(qreal width);

    /// Asks for one rebuild on the next turn of the event loop (several asks make one).
    void rebuild();
    /// Builds now when one is pending (tests, picture runs).
    void flush();
    /// Whether a rebuild is asked for and not done yet.
    [[nodiscard]] bool pending() const { return m_pending; }

    [[nodiscard]] QGraphicsWidget *root() const { return m_root; }
    [[nodiscard]] VaduMetrics metrics() const;
    /// Scene units per frame pixel shown: 1 from 1280 wide, below 1 when narrower.
    [[nodiscard]] qreal scale() const;
    [[nodiscard]] int buildCount() const { return m_builds; }

Q_SIGNALS:
    void built();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void fitRoot();

    QGraphicsScene *m_scene;
    QGraphicsWidget *m_root;
    Builder m_builder;
    std::function<bool(VaduKey)> m_remoteKey;
    std::function<void()> m_beforeClear;
    bool m_pending = false;
    int m_builds = 0;
    qreal m_layoutWidth = 0;
};
