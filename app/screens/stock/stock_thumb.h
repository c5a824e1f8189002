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
/// The stock screens' meanings on the theme's roles and tones.
inline constexpr QColor kInk = KRole::kText;
inline constexpr QColor kBody = KRole::kTextBody;
inline constexpr QColor kSlate = KRole::kTextSecondary;
inline constexpr QColor kNavy = KTone::kNavy;
inline constexpr QColor kQuietGround = KRole::kSurfaceMuted;
inline constexpr QColor kPhotoGround = KRole::kBorder;
inline constexpr QColor kAssetGround = KTone::kCoolGrey;
/// Goods in and out; a receipt that is late; receiving.
inline constexpr QColor kIn = KRole::kSuccess;
inline constexpr QColor kOut = KRole::kAttention;
inline constexpr QColor kLate = KRole::kDanger;
inline constexpr QColor kReceive = KTone::kCyan600;
/// Stock levels (none, critical, good) and the item's type badge.
inline constexpr QColor kLevelZero = KRole::kDangerStrong;
inline constexpr QColor kLevelCritical = KRole::kWarningStrong;
inline constexpr QColor kLevelGood = KRole::kSuccessStrong;
inline constexpr QColor kTypeBadge = KRole::kAccentStrong;
inline constexpr QColor kRequested = KRole::kInfo;
/// Results of an action, a warning, and a failure with its box.
inline constexpr QColor kOk = KRole::kSuccess;
inline constexpr QColor kWarn = KRole::kWarning;
inline constexpr QColor kFail = KRole::kDanger;
inline constexpr QColor kFailText = KRole::kDangerStrong;
inline constexpr QColor kFailGround = KRole::kDangerSoft;
inline constexpr QColor kFailLine = KTone::kRed300;
/// The floor's take-out and put-in buttons, and the floor catalog's errors.
inline constexpr QColor kOutButton = KTone::kFloorRed;
inline constexpr QColor kInButton = KTone::kFloorGreen;
inline constexpr QColor kFloorError = KTone::kFloorRed;
/// The create and edit forms: their teal, and the purchases section.
inline constexpr QColor kForm = KTone::kTeal700;
inline constexpr QColor kPurchases = KTone::kViolet700;
/// The floor's item sheet: the picture's ground and mark, the notes box.
inline constexpr QColor kSheetPhotoGround = KRole::kAttentionTint;
inline constexpr QColor kSheetPhotoIcon = KTone::kOrange700;
inline constexpr QColor kNotesGround = KRole::kWarningSoft;
inline constexpr QColor kNotesLine = KTone::kAmber200;
inline constexpr QColor kNotesText = KRole::kWarningDeep;
/// The stocktake: its accent, a shortfall, the counted value.
inline constexpr QColor kStocktake = KTone::kChosen;
inline constexpr QColor kShortfall = KTone::kBrick;
inline constexpr QColor kCountedValue = KTone::kForest;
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
