#pragma once

#include "ui/kit/kpi.h"
#include "ui/kit/tappable.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class KChipButton;
class KChipLabel;

class KImage;
class QVariantAnimation;

// The small views of the goods receiving page and its receive dialog: the key-figure tile, the
// filter chip, the information pill, the square icon button and the person line. Painted;
// texts are plain. Area-internal; UI thread.

namespace area::field_pages {

/// Whether `widget`'s window is narrower than 640 logical pixels (the narrow layout).
[[nodiscard]] bool receiveNarrow(const QWidget *widget);

/// A key figure: `KKpiTile`'s stacked variant on a white card (rounded, 1 px light grey line,
/// 1.5 px blue while selected) with a square icon badge and a column of the value (heavy, line
/// height 1), the label and the optional sub-label (one line each, "…" when cut). Narrow below
/// a 640-px window, asked each time the tile paints or answers its size. The whole card answers
/// a tap, read out as "value label"; a change of `selected` fades the line over 200 ms. This
/// object is the tile's state, a child of the tile; UI thread.
class ReceiveKpi final : public QObject {
    Q_OBJECT
public:
    struct Data {
        QString icon;
        qint64 value = 0;
        QString label;
        QString subLabel;
        bool primary = false;
        bool selected = false;
        std::optional<QColor> valueColor;
        std::optional<QColor> boxColor;
        std::optional<QColor> iconColor;
    };
    static constexpr int kAnimationMs = 200;

    /// A new tile showing `data`; `onTap` runs on each tap.
    [[nodiscard]] static KKpiTile *tile(Data data, std::function<void()> onTap,
                                        QWidget *parent = nullptr);
    /// The state of a tile `tile` made (none for another widget).
    [[nodiscard]] static ReceiveKpi *of(const QWidget *tile);

    [[nodiscard]] const Data &data() const { return m_data; }
    void setSelected(bool selected);
    /// The value's colour: its own, else blue for a primary tile, else near-black.
    [[nodiscard]] QColor valueInk() const;
    /// The icon's colour: its own, else the value's own, else blue.
    [[nodiscard]] QColor iconInk() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] qreal borderWidth() const;
    /// The tile's stack where `tile` stands now (its window's width, the line's fade).
    [[nodiscard]] KKpiStack stackFor(const QWidget &tile) const;

private:
    ReceiveKpi(Data data, KKpiTile *tile);

    Data m_data;
    KKpiTile *m_tile = nullptr;
    /// 0 = not selected, 1 = selected; animated between.
    qreal m_shown = 0;
    QVariantAnimation *m_animation = nullptr;
};

/// A stadium-shaped filter chip (`field_style::kReceiveChip`, compact `kReceiveChipCompact`),
/// an optional icon (Material name; none when empty) before the bold label, in
/// `field_style::receiveChipTone(selected, alarm)`. Without an action it is drawn at 45 % and
/// does not react. Fixed at its text's size. Owned by its parent; UI thread.
[[nodiscard]] KChipButton *receiveChip(const QString &label, bool selected, bool alarm,
                                       bool compact, const QString &icon = {},
                                       std::function<void()> onTap = {}, QWidget *parent = nullptr);

/// A fully rounded information pill, not tappable: a `field_style::kReceivePill` chip in
/// `field_style::receivePillTone(alarm, muted, shaded)`, the icon (Material name; none when
/// empty) at 60 % of the text's colour. Fixed at its text's size. Owned by its parent; UI thread.
[[nodiscard]] KChipLabel *receivePill(const QString &icon, const QString &text, bool alarm,
                                      bool muted, bool shaded, QWidget *parent = nullptr);

/// A white square button, 40 px high and at least 40 wide, radius 12 inside a light grey line:
/// the 19-px slate icon and, for a count above 0, the count in bold after it. Named by its
/// tooltip.
class ReceiveIconButton final : public KTappable {
    Q_OBJECT
public:
    static constexpr int kSide = 40;
    static constexpr int kRadius = 12;
    static constexpr int kIcon = 19;

    ReceiveIconButton(const QString &icon, const QString &tooltip, std::function<void()> onTap,
                      int count = 0, QWidget *parent = nullptr);
    /// The count as shown ("" for none).
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    [[nodiscard]] QFont countFont() const;

    QString m_icon;
    std::function<void()> m_onTap;
    int m_count;
};

/// A person: a grey "—" for an empty name; else the avatar circle of `avatar` px (the photo
/// through `KImage`, or the name's first character on light blue-grey, also when the photo
/// fails) and the name (two lines at most, "…" when cut): 13 px bold near-black, or 12.5 px
/// grey when compact. The tooltip covers the whole line.
class ReceivePerson final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kInitialPx = 11;

    ReceivePerson(bool compact, const QString &name, const QString &photo, const QString &tooltip,
                  int avatar, QWidget *parent = nullptr);
    /// The avatar's letter: the name's first grapheme ("" for an empty name).
    [[nodiscard]] static QString initialOf(const QString &name);
    /// The text shown: the name, or "—".
    [[nodiscard]] QString shownName() const;
    [[nodiscard]] KImage *photo() const { return m_photo; }

private:
    QString m_name;
    KImage *m_photo = nullptr;
};

} // namespace area::field_pages
