#pragma once

#include "ui/kit/chip_button.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/tappable.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

class KFlowLayout;

/// One stat chip: the value (a count as a rule) before the label, an optional colour (none:
/// solid dark), icon and tap callback, and whether it is selected.
struct KStat {
    QString label{};
    QString value{};
    std::optional<QColor> color{};
    QIcon icon{};
    std::function<void()> onTap{};
    bool selected = false;
};

Q_DECLARE_METATYPE(KStat)

/// A stat chip: 28 high, 10 pixels at the sides, a 12-pixel icon 5 before the value (centred to
/// the half pixel, in the text's colour), the value in 12-pixel extra-bold 4 before the label in
/// demi-bold, both whole. In a colour: the text in it on it at 10 %, a line at 25 %; without one,
/// white on solid dark. Chosen: a 1.6-pixel line in the colour. The ground sits half the line's
/// width inside.
inline constexpr int kStatChipHeight = 28;
inline constexpr int kStatChipPad = 10;
inline constexpr int kStatChipIcon = 12;
inline constexpr int kStatChipIconGap = 5;
inline constexpr int kStatChipValueGap = 4;
inline constexpr qreal kStatChipChosenLine = 1.6;
inline constexpr KChipStyle kStatChipLook =
    kChip.withFont(kit_type::kStatChipLookPx, QFont::DemiBold)
        .withHeight(kStatChipHeight)
        .withPadding({kStatChipPad, 0, kStatChipPad, 0})
        .withSlack(0)
        .withIcon(kStatChipIcon, kStatChipIconGap)
        .withExactIcon()
        .withLead(QFont::ExtraBold, kStatChipValueGap)
        .withBorder()
        .withInsetByLine()
        .withTextAtStart()
        .withTextOverPadding();
/// The look of a stat chip in `color` (none: solid dark), chosen or not, with or without its
/// icon.
[[nodiscard]] KChipStyle kStatChipStyle(const std::optional<QColor> &color, bool selected,
                                        bool withIcon);
/// One stat chip (a pill): a `KChipButton` whose lead is the value and whose text the label,
/// tappable only with a callback (read out as "value label"). Fixed at its text's size. Owned
/// by its parent; UI thread.
[[nodiscard]] KChipButton *kStatChip(KStat stat, QWidget *parent = nullptr);
/// The stat a stat chip shows (an empty one for any other widget).
[[nodiscard]] KStat kStatOf(const QWidget *chip);
/// Marks a stat chip chosen or not (a row of choices that stays in place).
void kSetStatSelected(KChipButton *chip, bool selected);
/// The stat chips under `root`, in the order they were made.
[[nodiscard]] QList<KChipButton *> kStatChipsIn(const QObject *root);

/// Stat chips in a wrapping row with 6-pixel gaps. Owned by its screen; UI thread.
class KStatChips final : public QWidget {
    Q_OBJECT
public:
    explicit KStatChips(QList<KStat> stats = {}, QWidget *parent = nullptr);
    void setStats(QList<KStat> stats);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    KFlowLayout *m_flow;
};

/// A small chip: label (at most 2 lines), optional 11-pixel icon, optional colour (on the
/// colour at alpha 0.1; without it slate on light slate); radius 6.
struct KMetaChipData {
    QString label;
    QIcon icon;
    std::optional<QColor> color;
};

Q_DECLARE_METATYPE(KMetaChipData)

/// The meta chip: 11-pixel demi-bold text at the left, 7 pixels at the sides and 3 above and
/// below, corners of 6, an 11-pixel icon 4 before the text (centred to the half pixel beside
/// the first line, in the text's colour), measured to the text's advance exactly; a label too
/// wide takes a second line, cut.
inline constexpr int kMetaChipPadX = 7;
inline constexpr int kMetaChipPadY = 3;
inline constexpr int kMetaChipIcon = 11;
inline constexpr int kMetaChipIconGap = 4;
inline constexpr qreal kMetaChipRadius = 6;
inline constexpr int kMetaChipLines = 2;
inline constexpr KChipStyle kMetaChipLook =
    kChip.withFont(kit_type::kMetaChipLookPx, QFont::DemiBold)
        .withPadding({kMetaChipPadX, kMetaChipPadY, kMetaChipPadX, kMetaChipPadY})
        .withRadius(kMetaChipRadius)
        .withSlack(0)
        .withTextAtStart()
        .withWrap(kMetaChipLines);
/// The look of `chip`: in its colour (or slate on light slate), with room for its icon when it
/// has one.
[[nodiscard]] KChipStyle kMetaChipStyle(const KMetaChipData &chip);

/// The painting of a meta chip in rows (`kPaintChip` in `kMetaChipStyle`).
namespace KMetaChipPaint {
/// The chip's size when at most `maxWidth` pixels wide.
[[nodiscard]] QSize size(const KMetaChipData &chip, int maxWidth);
void paint(QPainter &p, const QRect &r, const KMetaChipData &chip);
} // namespace KMetaChipPaint

/// A meta chip as a widget: a chip label in `kMetaChipStyle(chip)`, its data kept
/// (`kMetaChipOf`). Owned by its parent; UI thread.
[[nodiscard]] KChipLabel *kMetaChip(KMetaChipData chip, QWidget *parent = nullptr);
/// The data a meta chip shows (an empty one for any other widget).
[[nodiscard]] KMetaChipData kMetaChipOf(const QWidget *chip);
/// The meta chips under `root`, in the order they were made.
[[nodiscard]] QList<KChipLabel *> kMetaChipsIn(const QObject *root);

/// The kit's status and tone pills: 12-pixel demi-bold text, 10 pixels at the sides, 24 high,
/// measured to the text's advance exactly and drawn over the whole pill.
inline constexpr KChipStyle kKitPill = kChip.withFont(kit_type::kKitPillPx, QFont::DemiBold)
                                           .withPadding({10, 0, 10, 0})
                                           .withHeight(24)
                                           .withSlack(0)
                                           .withTextOverPadding();

/// A status pill in one colour: fill at alpha 0.12, a 1-pixel border at alpha 0.35 half a pixel
/// inside, the label in the colour (`kKitPill`).
[[nodiscard]] KChipStyle kStatusPillStyle(const QColor &color);
/// A status pill coloured from a server CSS colour (fallback grey), as a fixed-size chip label.
/// Owned by `parent`; UI thread.
[[nodiscard]] KChipLabel *kStatusChip(const QString &label, const QString &cssColor,
                                      QWidget *parent = nullptr);

/// The fill of a server tone: "#AARRGGBB" read alpha first, else the CSS colour, else `fg` at
/// alpha 0.12.
[[nodiscard]] QColor kToneFill(const QString &bg, const QColor &fg);
/// A borderless tone pill: the label in `fg` on `fill` (`kKitPill`).
[[nodiscard]] KChipStyle kTonePillStyle(const QColor &fg, const QColor &fill);
/// A borderless pill from a server tone (`fg`, `bg` colour texts, fallback grey; the fill read
/// by `kToneFill`), as a fixed-size chip label. Owned by `parent`; UI thread.
[[nodiscard]] KChipLabel *kToneChip(const QString &label, const QString &fg, const QString &bg,
                                    QWidget *parent = nullptr);

/// The kit's count pill: 12-pixel bold text, 7 pixels at the sides, 22 high and at least as
/// wide, measured to the text's advance exactly and drawn over the whole pill.
inline constexpr KChipStyle kCountPill = kChip.withPadding({7, 0, 7, 0})
                                             .withHeight(22)
                                             .withMinWidth(22)
                                             .withSlack(0)
                                             .withTextOverPadding();
/// A count pill in white bold on `color` (`kCountPill`) showing `kCountBadgeText(count)`:
/// nothing below 1 (the chip then takes no room but keeps its place in the row), "99+" from
/// 100. Fixed size; owned by `parent`; UI thread.
[[nodiscard]] KChipLabel *kCountBadge(int count, QColor color = KRole::kDanger,
                                      QWidget *parent = nullptr);
