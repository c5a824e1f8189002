#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page_blocks.h"
#include "screens/pages/pages_type.h"
#include "ui/theme/chip_style.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

/// What the record and figure blocks hand back to their page: a target to open (a tile or a
/// card with `route` or `web_url`) and an action of a card's menu. Either may be empty.
struct NativePageBlockHooks {
    std::function<void(const area::pages::NativePageAction &)> open;
    std::function<void(const area::pages::NativePageAction &)> act;
};

/// The figure blocks ("kpis", "bars", "legend") and record blocks ("cards", "fields",
/// "identity_qr") of a server-described page: their layout rules as pure functions, and the
/// views the page puts into the block's panel. The views draw the records they are given
/// (app/screens/pages/model/native_page_blocks.h) and show every server text as plain text. UI
/// thread (the rules: any thread).
namespace npv {

/// A page badge: 22 high, 10 on each side, the 12-pixel bold text in the middle, measured to
/// its advance; fully rounded, its ground the text's colour at 12 %.
inline constexpr int kBadgeHeight = 22;
inline constexpr int kBadgePad = 10;
inline constexpr qreal kBadgeGround = 0.12;
inline constexpr KChipStyle kBadge = kChip.withHeight(kBadgeHeight)
                                         .withPadding({kBadgePad, 0, kBadgePad, 0})
                                         .withFont(pages_type::kPageBlockViewsBadgePx, QFont::Bold)
                                         .withSlack(0);
/// The badge's colours: text in `color`, ground `color` at `kBadgeGround`, no line.
[[nodiscard]] KToneColors badgeTone(const QColor &color);

/// A legend chip: 28 high, on white inside a slate line at 35 % half a pixel in; 10 pixels in,
/// the 12-pixel swatch (corners of 3), 6 after it the label in 12-pixel bold and, when there is
/// one, 6 after that the count in plain grey; 12 after the text. A dashed item's swatch is white
/// in a 1.2-pixel slate ring.
inline constexpr int kLegendHeight = 28;
inline constexpr int kLegendSwatch = 12;
inline constexpr qreal kLegendSwatchRadius = 3;
inline constexpr int kLegendGap = 6;
inline constexpr qreal kLegendDashLine = 1.2;
inline constexpr KChipStyle kLegend =
    kChip.withHeight(kLegendHeight)
        .withPadding({10, 0, 12, 0})
        .withFont(pages_type::kPageBlockViewsLegendPx, QFont::Bold)
        .withSlack(0)
        .withBorder()
        .withInset()
        .withTextAtStart()
        .withTextOverPadding();
/// The legend chip's look: the swatch in `swatch` (white in its ring when `dashed`); with a
/// count, the label is the lead (its box a pixel past its advance) and the count the text.
[[nodiscard]] KChipStyle legendStyle(const QColor &swatch, bool dashed, bool counted);
/// One chip of a "legend" block (a `KChipLabel` in `legendStyle`), read out as the label and the
/// count when there is one.
[[nodiscard]] KChipLabel *legendChip(const QString &label, const QColor &swatch, bool dashed,
                                     std::optional<qint64> count);

/// A page badge ("np-badge", a `KChipLabel` in `kBadge`): its text in the colour of its tone in
/// `badgeTone`.
[[nodiscard]] QWidget *badge(const area::pages::NativePageBadge &badge);

/// Key figures: how many tiles share a row at `width` (4 from 1050, 2 from 500, else 1, never
/// more than there are items, 1 without items).
[[nodiscard]] int kpiColumns(int items, double width);
/// The width of every key-figure tile at `width`: (width − 8 × (n − 1)) ÷ n.
[[nodiscard]] double kpiWidth(int items, double width);

/// The filled part of a bar, between 0 and 1: value ÷ the largest value of the block; 0 when
/// the largest is 0 or below.
[[nodiscard]] double barFraction(double value, double largest);

/// The cards' number of columns for a block of `width` in a window `windowWidth` wide. The
/// wanted `columns` (truncated; not a number counts as 1) is capped at 3 from a window of
/// 1200, 2 from 768, else 1; the width fits (width + 12) ÷ 332 of them. An unbounded width
/// (infinite or not a number) gives 1.
[[nodiscard]] int cardColumns(const kjson::Value *columns, double width, int windowWidth);
/// The width of every card when `n` share a row of `width`: (width − 12 × (n − 1)) ÷ n.
[[nodiscard]] double cardWidth(int n, double width);

/// The side of the identity QR code in a block `width` wide: width − 16, kept between 1 and
/// 176.
[[nodiscard]] int qrSide(double width);

/// The tiles of a "kpis" block in rows that wrap. A tile with a link opens it through
/// `hooks.open`; one without is not tappable. Tiles are "np-kpi-<i>".
[[nodiscard]] QWidget *kpis(const QList<area::pages::NativePageKpi> &items,
                            NativePageBlockHooks hooks);
/// The bar rows of a "bars" block ("np-bar-<i>", `NativePageBar`).
[[nodiscard]] QWidget *bars(const QList<area::pages::NativePageBarItem> &items);
/// The chips of a "legend" block in rows that wrap ("np-legend-<i>", `legendChip`; a chip
/// without a swatch colour is slate).
[[nodiscard]] QWidget *legend(const QList<area::pages::NativePageLegendItem> &items);
/// The cards of a "cards" block ("np-card-<i>"), in `cardColumns` columns; without items the
/// empty pane with "np_empty".
[[nodiscard]] QWidget *cards(const QList<area::pages::NativePageCard> &items,
                             const kjson::Value *columns, NativePageBlockHooks hooks);
/// The label and value pairs of a "fields" block: stacked, label above value, or side by side
/// (rows with a blank value left out).
[[nodiscard]] QWidget *fields(const QList<area::pages::NativePageField> &items, bool stacked);
/// The identity QR block: the code of the payload ("np_identity_qr_<index>", `NativePageQr`),
/// or the empty text when there is none or it fits no QR symbol; the manual label and the
/// manual code.
[[nodiscard]] QWidget *identityQr(qint64 index, const area::pages::NativePageIdentity &block);

} // namespace npv

/// One bar of a "bars" block: the label (one line, cut), the bar on a light track filled to
/// `fraction` in the tone colour, the figure in bold on the right. Painted; UI thread.
class NativePageBar final : public QWidget {
    Q_OBJECT
public:
    NativePageBar(QString label, QString display, double fraction, QColor color,
                  QWidget *parent = nullptr);
    [[nodiscard]] double fraction() const { return m_fraction; }
    [[nodiscard]] const QString &display() const { return m_display; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// The width the label wants, uncut.
    [[nodiscard]] int labelWidth() const;
    /// Starts the bar after `width` pixels of label (0: after this row's own label).
    void setLabelColumn(int width);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_display;
    double m_fraction;
    QColor m_color;
    int m_labelColumn = 0;
};

/// The identity QR code: black modules on a white square with a margin of 8, the code
/// `npv::qrSide(width)` wide. Painted; UI thread.
class NativePageQr final : public QWidget {
    Q_OBJECT
public:
    explicit NativePageQr(QImage modules, QWidget *parent = nullptr);
    /// The side of the code at the current width.
    [[nodiscard]] int codeSide() const { return npv::qrSide(width()); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_modules;
};
