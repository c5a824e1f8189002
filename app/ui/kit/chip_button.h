#pragma once

#include "ui/kit/tappable.h"
#include "ui/theme/chip_style.h"

#include <QIcon>
#include <QString>

#include <optional>

class KTimer;

/// A chip that is pressed (a filter, a tab, a choice, a file): painted by `kPaintChip` in its
/// style, or in its checked style while checked, with the kit's hover, press and keyboard focus
/// over the chip's shape. A click, Enter, Return or Space presses it; the keyboard reaches it
/// with Tab; its text is its accessible name and is never read for mnemonics. Sized by its text,
/// cut when squeezed; follows the text scale. Owned by its parent; UI thread.
class KChipButton final : public KTappable {
    Q_OBJECT
public:
    KChipButton(QString text, KChipStyle style, QWidget *parent = nullptr);

    void setChipText(QString text);
    [[nodiscard]] const QString &chipText() const { return m_text; }
    /// The lead before the text, for a style with one (a count before its label); the chip is
    /// then read out as the lead, a space and the text.
    void setLeadText(QString lead);
    [[nodiscard]] const QString &leadText() const { return m_lead; }
    void setChipStyle(KChipStyle style);
    [[nodiscard]] const KChipStyle &chipStyle() const { return m_style; }
    /// The look while checked (a chosen filter); makes the chip checkable.
    void setCheckedStyle(KChipStyle style);
    /// The look while disabled (a choice that is locked).
    void setDisabledStyle(KChipStyle style);
    /// The look under the pointer (of the same size), for a chip whose hover is a look of its
    /// own (a free time turning a deeper green): shown instead of the kit's hover shade; press
    /// and keyboard focus stay the kit's.
    void setHoverStyle(KChipStyle style);
    void setChipIcon(QIcon icon);
    /// The icon after the text, for a style with room for one (`withEndIcon`).
    void setEndIcon(QIcon icon);
    /// Hover, press and focus drawn over the ground and under the icons and the text, for a
    /// chip whose marks stay crisp under the shade.
    void setShadeUnderContent(bool under);
    /// An icon the chip draws itself (in the text's colour of the moment), in place of the
    /// icon's picture (none: the icon).
    void setIconPainter(KChipIconPainter painter);
    /// A press of its own, for a chip whose press is its only shade: the ground darkened in the
    /// text's colour at `share` (0–1), under the border, the icons and the text; no hover shade.
    /// Keyboard focus stays the kit's. 0: the kit's hover and press.
    void setPressShade(qreal share);
    /// When the chip is turned on or off while shown, its text (and an icon it tints or draws
    /// itself) glides from the old look's colour to the new one's over `baseMs` (through
    /// `KMotion`); the ground and the border change at once. 0: at once.
    void setInkFade(int baseMs);
    /// The colour the text and the icon are drawn in now (on the way between two looks' while
    /// they glide).
    [[nodiscard]] QColor shownInk() const;
    /// The style drawn now: the disabled one while disabled, the checked one while checked, the
    /// hover one under the pointer, else the plain one.
    [[nodiscard]] const KChipStyle &shownStyle() const;
    /// The text as it fits the current width.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// True for a style that wraps its words (`KChipStyle::wordWrap`).
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    void updateName();
    [[nodiscard]] const KChipStyle &styleWhen(bool enabled) const;
    void paintContent(QPainter &p, const KChipStyle &style) const;
    void startFade();
    void stepFade();

    QString m_text;
    QString m_lead;
    KChipStyle m_style;
    std::optional<KChipStyle> m_checkedStyle;
    std::optional<KChipStyle> m_disabledStyle;
    QIcon m_icon;
    std::optional<KChipStyle> m_hoverStyle;
    QIcon m_endIcon;
    bool m_shadeUnder = false;
    KChipIconPainter m_iconPainter;
    qreal m_pressShade = 0;
    int m_fadeBaseMs = 0;
    /// A glide under way: its timer, start, length and ends, and the colour it shows now.
    KTimer *m_fadeTimer = nullptr;
    qint64 m_fadeStart = 0;
    int m_fadeMs = 0;
    QColor m_fadeFrom;
    QColor m_fadeTo;
    std::optional<QColor> m_fadeInk;
};
