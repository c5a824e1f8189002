#pragma once

#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

/// The look of the stock screens. An item's thumbnail, shared by the thumbnail view, the stock
/// table and the record rows, is a 48 × 48 box with corners of radius 8 on a light grey ground,
/// the picture covering it, or the "inventory_2" mark when there is none. UI thread.
namespace KStockLook {
inline constexpr int kSide = 48;
inline constexpr int kRadius = 8;
inline constexpr QColor kGround = KTheme::kNeutralSurface;
inline constexpr QColor kMark = KTone::kOutline;
inline constexpr char kMarkIcon[] = "inventory_2";
/// The tones of the stock screens beyond the theme's: counters, incoming goods, the accent.
inline constexpr QColor kBlue = KRole::kAccent;
inline constexpr QColor kViolet = KTone::kViolet600;
inline constexpr QColor kTeal = KTone::kTeal600;
/// Paints the placeholder (ground and mark) into `box`.
void paintPlaceholder(QPainter &p, const QRectF &box);
} // namespace KStockLook

/// The placeholder box on its own. Owned by its parent; UI thread.
class KStockThumbPlaceholder final : public QWidget {
    Q_OBJECT
public:
    explicit KStockThumbPlaceholder(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The 48 × 48 thumbnail of a stock item's `photo` (an upload path or a URL): the placeholder
/// for an empty reference; otherwise a `KImage` decoded at the shown size, covering the box,
/// clipped to radius 8 over the light grey ground, with the placeholder while it loads and
/// when it cannot be loaded. The caller owns the widget; UI thread.
[[nodiscard]] QWidget *kStockThumb(const QString &photo, QWidget *parent = nullptr);
