/*
 * Supplies small widgets whose look follows their data: factory functions configure kit chips and
 * tiles, while the classes here paint or lay out themselves. The key-figure tile splits its work
 * with a state object that holds the data and the fade position; the tile asks that object for a
 * fresh stack through a callback, so sizes and colours follow the current window width and
 * selection. A selection change only moves the fade value and requests a repaint. Tap actions may
 * be empty, so each click handler tests its action before running it.
 */
#include "screens/field_pages/receive_views.h"

#include "screens/field_pages/field_style.h"
#include "ui/image/image.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>

#include <cmath>

namespace area::field_pages {

namespace receive_views {

// The limit itself counts as wide: a window of 639 px is narrow, one of 640 px is not.
constexpr int kNarrowWindow = 640;
constexpr int kKpiPadNarrow = 12;
constexpr int kKpiPadWide = 16;
constexpr int kKpiGap = 12;
constexpr int kKpiBoxRadius = 10;
constexpr int kKpiLineGap = 2;
constexpr qreal kKpiLine = 1;
constexpr qreal kKpiSelectedLine = 1.5;
// The sub-label's size as a share of the label's: 13 px gives 11.05 px in the wide layout, 11.5 px
// gives 9.775 px in the narrow one.
constexpr qreal kSubShare = 0.85;
constexpr int kIconPad = 10;
constexpr int kIconGap = 6;
constexpr qreal kCountPx = 14;
constexpr int kPersonGap = 8;
constexpr qreal kNamePx = 13;
constexpr qreal kCompactNamePx = 12.5;
constexpr int kNameLines = 2;

// Mixes each channel on a straight line and rounds to the nearest whole number: 200 towards 100 at
// a share of 0.25 gives 175. Share 0 returns `from`, 1 returns `to`; a share outside that range
// can push a channel past 0..255. Alpha is not mixed, the result is opaque.
QColor blend(const QColor &from, const QColor &to, qreal share)
{
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

/// The avatar's letter on its light blue-grey circle.
class Initial final : public QWidget {
public:
    Initial(QString letter, int side) : m_letter(std::move(letter))
    {
        setFixedSize(side, side);
        // The mouse falls through to the widget below, so the circle takes no hover or click away
        // from the line it stands in.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(KTone::kSlate200);
        p.drawEllipse(QRectF(rect()));
        p.setFont(KKitStyle::font(ReceivePerson::kInitialPx, QFont::Bold));
        // The circle was filled without a pen; text is drawn with the pen, so one must be set
        // again or the letter would not appear.
        p.setPen(KTone::kSlate600);
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

} // namespace receive_views

namespace rvw = receive_views;

bool receiveNarrow(const QWidget *widget)
{
    // No widget means the wide layout. A widget without a parent is its own window, so until it is
    // placed its own width decides.
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->width() < rvw::kNarrowWindow;
}

// ---- key figure

ReceiveKpi::ReceiveKpi(Data data, KKpiTile *tile)
    : QObject(tile), m_data(std::move(data)), m_tile(tile), m_shown(m_data.selected ? 1 : 0)
{
    // `m_shown` already starts at its end value, so a tile created as selected shows the full line
    // at once, without a fade.
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toReal();
        // A repaint is enough: the line's width and colour are the only things that depend on the
        // fade, and the tile's size uses neither.
        m_tile->update();
    });
}

// Tile and state need each other, so this goes in steps: make the tile with a plain stack, hang
// the state on it, then hand the stack back with a callback that asks the state.
KKpiTile *ReceiveKpi::tile(Data data, std::function<void()> onTap, QWidget *parent)
{
    KKpiStack stack;
    stack.tappable = true;
    stack.policy = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stack.accessibleName = QString::number(data.value) + u' ' + data.label;
    // Copied here because `data` is moved into the state two statements later and must not be read
    // after that.
    const QString tip = data.subLabel;
    auto *tile = new KKpiTile(std::move(stack), parent);
    auto *state = new ReceiveKpi(std::move(data), tile);
    // The state is the tile's child, so it outlives every paint of the tile.
    KKpiStack shown = *tile->stack();
    // From here on the look comes from `stackFor`, which sees the widget's present window width
    // and the present fade.
    shown.now = [state](const KKpiStack &, const QWidget &at) { return state->stackFor(at); };
    tile->setStack(std::move(shown));
    tile->setObjectName(QStringLiteral("receive-kpi"));
    tile->setToolTip(tip);
    QObject::connect(tile, &QAbstractButton::clicked, tile, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return tile;
}

ReceiveKpi *ReceiveKpi::of(const QWidget *tile)
{
    // Only direct children are searched, so a state belonging to a tile nested deeper is not
    // mistaken for this one's.
    return tile ? tile->findChild<ReceiveKpi *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The flag changes at once while the line follows. A repeated value returns early and leaves a
// running fade alone.
void ReceiveKpi::setSelected(bool selected)
{
    if (m_data.selected == selected)
        return;
    m_data.selected = selected;
    m_animation->stop();
    const int ms = KMotion::ms(kAnimationMs);
    // With no motion time the end state is set directly, and the repaint must be asked for here
    // because no animation step will do it.
    if (ms <= 0) {
        m_shown = selected ? 1 : 0;
        m_tile->update();
        return;
    }
    m_animation->setDuration(ms);
    // Starts from where the line stands now, so a change in mid-fade turns round without a jump:
    // stopped at 0.4, it runs from 0.4 to its new end. Both ends must be of the same floating
    // type, or the animation cannot interpolate between them.
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(selected ? 1.0 : 0.0);
    m_animation->start();
}

QColor ReceiveKpi::valueInk() const
{
    if (m_data.valueColor)
        return *m_data.valueColor;
    return m_data.primary ? KTone::kBlue700 : KTone::kSlate900;
}

QColor ReceiveKpi::iconInk() const
{
    if (m_data.iconColor)
        return *m_data.iconColor;
    // A primary flag plays no part here: without own colours the icon is blue even where the value
    // is near-black.
    return m_data.valueColor ? *m_data.valueColor : KTone::kBlue700;
}

QColor ReceiveKpi::borderColor() const
{
    return rvw::blend(KTone::kSlate200, KTone::kBlue600, m_shown);
}

// Grows in step with the colour: half-way through the fade the line is 1 + 0.5 × 0.5 = 1.25 px
// wide.
qreal ReceiveKpi::borderWidth() const
{
    return rvw::kKpiLine + (rvw::kKpiSelectedLine - rvw::kKpiLine) * m_shown;
}

// Works out the look and the size together, from one reading of the window width, so that fonts,
// padding and measured size belong to the same layout.
KKpiStack ReceiveKpi::stackFor(const QWidget &tile) const
{
    const bool narrow = receiveNarrow(&tile);
    const int radius = narrow ? 14 : 18;
    const int box = narrow ? 34 : 44;
    const int icon = narrow ? 18 : 22;
    const qreal valuePx = narrow ? (m_data.primary ? 27.0 : 22.0) : (m_data.primary ? 38.0 : 30.0);
    const qreal labelPx = narrow ? 11.5 : 13.0;
    const int pad = narrow ? rvw::kKpiPadNarrow : rvw::kKpiPadWide;

    // Begins with the tile's stored stack to keep what was set at creation, such as the accessible
    // name and the size policy; the callback is dropped because this result is already its answer.
    KKpiStack stack = *m_tile->stack();
    stack.now = {};
    stack.ground = KTone::kWhite;
    stack.line = borderColor();
    stack.lineWidth = borderWidth();
    stack.radius = radius;
    stack.pad = pad;
    KKpiBadge badge;
    badge.icon = KIcons::named(m_data.icon, iconInk());
    // Centres the icon in its box: (44 - 22) / 2 = 11 px wide, (34 - 18) / 2 = 8 px narrow.
    badge.iconInset = (box - icon) / 2;
    badge.left = pad;
    badge.size = box;
    badge.radius = rvw::kKpiBoxRadius;
    badge.fill = m_data.boxColor.value_or(KTone::kBlue50);
    badge.wholePixels = true;
    badge.gap = rvw::kKpiGap;
    stack.badge = badge;

    const QFont valueFont = KKitStyle::font(valuePx, QFont::Black);
    const QFont labelFont = KKitStyle::font(labelPx, QFont::DemiBold);
    const QFont subFont = KKitStyle::font(labelPx * rvw::kSubShare, QFont::Normal);
    const QString value = QString::number(m_data.value);
    // The value's line is as high as its pixel size, not the font's taller line height; the column
    // sum below uses the same number.
    const int valueHeight = int(std::ceil(valuePx));
    stack.lines = {{value, valueFont, valueInk(), valueHeight, rvw::kKpiLineGap},
                   {m_data.label, labelFont, KTone::kSlate700, 0, rvw::kKpiLineGap}};
    if (!m_data.subLabel.isEmpty())
        stack.lines.append({m_data.subLabel, subFont, KTone::kSlate500});

    const QFontMetrics valueMetrics(valueFont);
    const QFontMetrics labelMetrics(labelFont);
    const QFontMetrics subMetrics(subFont);
    // Must add up the same lines and gaps as `stack.lines`. A wide primary tile with a label 16 px
    // high and a sub-label 14 px high needs 38 + 2 + 16 + 2 + 14 = 72 px.
    int column = valueHeight + rvw::kKpiLineGap + labelMetrics.height();
    if (!m_data.subLabel.isEmpty())
        column += rvw::kKpiLineGap + subMetrics.height();
    // An empty sub-label measures 0 and so needs no test here.
    const int textWidth = std::max({valueMetrics.horizontalAdvance(value),
                                    labelMetrics.horizontalAdvance(m_data.label),
                                    subMetrics.horizontalAdvance(m_data.subLabel)});
    // The taller of badge and text decides: with that 72-px column the tile is 16 × 2 + 72 = 104
    // px high.
    const int height = pad * 2 + std::max(box, column);
    stack.size = {pad * 2 + box + rvw::kKpiGap + textWidth, height};
    // The text may shrink to the width of one badge: 32 + 44 + 12 + 44 = 132 px wide, or 24 + 34 +
    // 12 + 34 = 104 px narrow. The height does not shrink.
    stack.minimum = {pad * 2 + box + rvw::kKpiGap + box, height};
    return stack;
}

// ---- filter chip

KChipButton *receiveChip(const QString &label, bool selected, bool alarm, bool compact,
                         const QString &icon, std::function<void()> onTap, QWidget *parent)
{
    // Read before `onTap` is moved into the click handler, where it would no longer tell.
    const bool inert = !onTap;
    KChipStyle style = compact ? field_style::kReceiveChipCompact : field_style::kReceiveChip;
    style = style.withTone(field_style::receiveChipTone(selected, alarm));
    // Takes the icon's size out of the style, as no icon is set further down.
    if (icon.isEmpty())
        style.iconSize = 0;
    if (inert)
        style = style.withOpacity(field_style::kReceiveChipInertOpacity);
    auto *chip = new KChipButton(label, style, parent);
    chip->setObjectName(QStringLiteral("receive-chip"));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setTappable(!inert);
    if (!icon.isEmpty())
        chip->setChipIcon(KIcons::named(icon, field_style::receiveChipIconInk(selected, alarm)));
    QObject::connect(chip, &QAbstractButton::clicked, chip, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return chip;
}

// ---- information pill

KChipLabel *receivePill(const QString &icon, const QString &text, bool alarm, bool muted,
                        bool shaded, QWidget *parent)
{
    const KChipStyle style =
        field_style::kReceivePill.withTone(field_style::receivePillTone(alarm, muted, shaded));
    // Only the icon gets the fainter copy; the text keeps the tone's full colour.
    QColor faded = style.tone.fg;
    faded.setAlphaF(field_style::kReceivePillIconShare);
    const KChipStyle shown = icon.isEmpty() ? style.withIcon(0, 0) : style;
    auto *pill =
        new KChipLabel(text, shown, icon.isEmpty() ? QIcon() : KIcons::named(icon, faded), parent);
    pill->setObjectName(QStringLiteral("receive-pill"));
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// ---- icon button

ReceiveIconButton::ReceiveIconButton(const QString &icon, const QString &tooltip,
                                     std::function<void()> onTap, int count, QWidget *parent)
    : KTappable(parent), m_icon(icon), m_onTap(std::move(onTap)), m_count(count)
{
    setObjectName(QStringLiteral("receive-icon-button"));
    setToolTip(tooltip);
    // Put together once, as the count is fixed at construction: tooltip "Filter" with count 3 is
    // read out as "Filter 3".
    setAccessibleName(countText().isEmpty() ? tooltip : tooltip + u' ' + countText());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QString ReceiveIconButton::countText() const
{
    // Zero and negative counts both give the empty text, which is what sizing, painting and naming
    // test for.
    return m_count > 0 ? QString::number(m_count) : QString();
}

QFont ReceiveIconButton::countFont() const
{
    return KKitStyle::font(rvw::kCountPx, QFont::Bold);
}

QSize ReceiveIconButton::sizeHint() const
{
    const QString count = countText();
    if (count.isEmpty())
        return {kSide, kSide};
    // A count 16 px wide gives 10 × 2 + 19 + 6 + 16 = 61 px.
    const int width = rvw::kIconPad * 2 + kIcon + rvw::kIconGap +
                      QFontMetrics(countFont()).horizontalAdvance(count);
    return {std::max(kSide, width), kSide};
}

QPainterPath ReceiveIconButton::tapShape() const
{
    QPainterPath path;
    // Follows the painted box with the same rectangle and radius, so the shape for taps matches
    // what is seen.
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    return path;
}

void ReceiveIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), KTone::kWhite, KTone::kSlate200, kRadius);
    const QString count = countText();
    const int content = count.isEmpty() ? kIcon
                                        : kIcon + rvw::kIconGap +
                                              QFontMetrics(countFont()).horizontalAdvance(count);
    // Icon and count are centred as one group: at 61 px wide with 41 px of content the icon starts
    // at 10, which is again the side padding.
    const int x = (width() - content) / 2;
    KIcons::named(m_icon, KTone::kSlate600)
        .paint(&p, QRect(x, (height() - kIcon) / 2, kIcon, kIcon));
    if (!count.isEmpty()) {
        p.setFont(countFont());
        p.setPen(KTone::kSlate600);
        // The rectangle runs past the right edge on purpose of alignment only: the text is
        // left-aligned, so just its start and height matter.
        p.drawText(QRect(x + kIcon + rvw::kIconGap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, count);
    }
    // Drawn last, so that the feedback lies over the box, icon and count.
    paintFeedback(p);
}

// ---- person line

ReceivePerson::ReceivePerson(bool compact, const QString &name, const QString &photo,
                             const QString &tooltip, int avatar, QWidget *parent)
    : QWidget(parent), m_name(name)
{
    setObjectName(QStringLiteral("receive-person"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(rvw::kPersonGap);
    // Without a name there is no avatar and no tooltip, and `photo()` stays null even if a photo
    // address was given.
    if (name.isEmpty()) {
        auto *dash = new KKitLabel(shownName(), rvw::kNamePx, QFont::Normal, KTone::kSlate400);
        dash->setObjectName(QStringLiteral("receive-person-name"));
        dash->setTextFormat(Qt::PlainText);
        row->addWidget(dash);
        row->addStretch(1);
        return;
    }
    setToolTip(tooltip);
    if (photo.isEmpty()) {
        auto *initial = new rvw::Initial(initialOf(name), avatar);
        initial->setObjectName(QStringLiteral("receive-person-initial"));
        initial->setAccessibleName(initialOf(name));
        row->addWidget(initial, 0, Qt::AlignTop);
    } else {
        KImage::Options options;
        options.url = photo;
        options.width = avatar;
        options.height = avatar;
        options.fit = KImage::Fit::Cover;
        // Half the side as radius turns the square picture into a circle.
        options.radius = avatar / 2.0;
        options.background = KTone::kSlate100;
        options.fallback = new rvw::Initial(initialOf(name), avatar);
        options.semanticLabel = name;
        m_photo = new KImage(std::move(options));
        m_photo->setObjectName(QStringLiteral("receive-person-photo"));
        m_photo->setFixedSize(avatar, avatar);
        row->addWidget(m_photo, 0, Qt::AlignTop);
    }
    auto *label = compact
                      ? new KKitLabel(name, rvw::kCompactNamePx, QFont::Normal, KTone::kSlate500)
                      : new KKitLabel(name, rvw::kNamePx, QFont::Bold, KTone::kSlate900);
    label->setObjectName(QStringLiteral("receive-person-name"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Wrapped text may take two lines: at a line spacing of 16 px the label stops at 32 px.
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * rvw::kNameLines);
    row->addWidget(label, 1);
}

QString ReceivePerson::initialOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Cuts at a grapheme boundary, so a letter followed by a combining accent, or a character of
    // two UTF-16 units, stays whole. Leading spaces are trimmed first and never become the
    // initial.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1);
}

QString ReceivePerson::shownName() const
{
    // The constructor calls this for the dash, which works because `m_name` is initialised before
    // its body runs.
    return m_name.isEmpty() ? QStringLiteral("—") : m_name;
}

} // namespace area::field_pages
