#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

/// A thin line icon of the Lucide set (ISC licence; the drawings are bundled under
/// assets/third_party/lucide), drawn square at `size` logical pixels and tinted in one colour
/// (source-in over the drawing's strokes; slate 0xFF334155 when no colour is given). An unknown
/// name shows `fallback` when one is given (taken over), else an empty box of the same size.
/// The static lookups choose an icon name for the server's menu data: by section key, or by
/// the Font Awesome class text that comes with sections and items.
///
///     auto *icon = new KLucide(KLucide::forItem("fa-solid fa-truck"), 17, QColor(0x64748B));
///
/// Pixmaps are cached per name, size and colour. UI thread.
class KLucide final : public QWidget {
    Q_OBJECT
public:
    KLucide(const QString &name, int size, std::optional<QColor> color = std::nullopt,
            QWidget *fallback = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] int iconSize() const { return m_size; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QWidget *fallback() const { return m_fallback; }
    void setColor(const QColor &color);
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

    /// The colour an icon takes when none is given.
    static constexpr QColor kDefaultColor{0x33, 0x41, 0x55};

    /// The complete SVG document of a named icon (stroke "#000", width 1.9, on a 24-unit
    /// grid), or "" for a name outside the set.
    [[nodiscard]] static QString svgOf(const QString &name);
    [[nodiscard]] static bool has(const QString &name);
    /// The icon of a menu section: by its key, else by the class of its Font Awesome text.
    [[nodiscard]] static QString forSection(const QString &key, const QString &icon);
    /// The icon of a menu item by its Font Awesome text; "" when nothing matches.
    [[nodiscard]] static QString forItem(const QString &icon);
    /// The first "fa-…" class of a class text other than fa-solid, fa-regular and fa-fw.
    [[nodiscard]] static QString fa(const QString &text);
    /// The tinted drawing, `logicalSize` square at the device pixel ratio; null for "".
    [[nodiscard]] static QPixmap pixmap(const QString &name, int logicalSize, const QColor &color,
                                        qreal devicePixelRatio = 1.0);
    /// The same as an icon for buttons and actions.
    [[nodiscard]] static QIcon icon(const QString &name, const QColor &color = kDefaultColor,
                                    int logicalSize = 24);
    /// Lists the icon set's licence (package "lucide") in `KLicences`, once.
    static void registerLicence();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    QColor m_color;
    QPointer<QWidget> m_fallback;
};
