#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <optional>

class QPainter;

/// The Font Awesome 6 Free table of the program: every icon name of the bundled release
/// (aliases included) with its code point and the styles it comes in ("s" solid, "r" regular,
/// "b" brands), read once from ":/icon-fonts/fa.icons". `KIcons` draws class lists through it,
/// and the pages that paint server icons as solid glyphs (the floor module, report cards) use
/// `solid` and `KFaIcon`. UI thread.
namespace KFaIcons {

/// A name of the table: its code point and styles.
struct Entry {
    char32_t codepoint = 0;
    QByteArray styles; ///< "s", "r", "b" in any combination
};

/// The entry of `name` (without "fa-"), or none.
[[nodiscard]] const Entry *entry(const QString &name);
/// The names of a class text's "fa-" pieces, in order, without the prefix ("fas fa-bell fa-fw"
/// gives "bell", "fw"); views into `classes`.
[[nodiscard]] QList<QStringView> classNames(QStringView classes);
/// The solid glyph for a class text ("fas fa-bell"): the first "fa-" piece whose rest is a
/// name with a solid glyph; none when no piece is.
[[nodiscard]] std::optional<char32_t> solid(QStringView classes);
/// Every name with a solid glyph, in name order.
[[nodiscard]] QStringList solidNames();

/// The solid circle, drawn for names the table lacks.
constexpr char32_t kCircle = 0xF111;
/// The resource of the solid font.
[[nodiscard]] const QString &solidFont();

/// Paints the solid glyph of `classes` (the circle when unknown) `size` pixels high, centred
/// in `box`.
void paintSolid(QPainter &painter, QStringView classes, const QRectF &box, qreal size,
                const QColor &color);

} // namespace KFaIcons

/// A solid Font Awesome icon by class text in a square of 1.25 × `size`, the glyph `size`
/// pixels high and centred; an unknown or empty name shows the solid circle. Transparent for
/// the mouse. Owned by its parent; UI thread.
class KFaIcon final : public QWidget {
    Q_OBJECT
public:
    KFaIcon(QString name, int size, QColor color, QWidget *parent = nullptr);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// The code point drawn (the circle's when the name gives none).
    [[nodiscard]] char32_t codepoint() const { return m_codepoint; }
    void setColor(const QColor &color);
    void setIconSize(int size);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    QColor m_color;
    char32_t m_codepoint;
};
