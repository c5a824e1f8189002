/*
 * Builds and paints the social sign-in row and the forgot-password link. The row keeps its
 * settings and, whenever they or the locale change, throws its buttons away and makes new ones in
 * rebuild(), which also fixes the row's height and places the buttons. The row itself paints just
 * the separator; each button paints its own box, mark, label and badge. Clicks go straight to the
 * callbacks handed in by the host.
 */
#include "kits/login/login.h"
#include "kits/login/login_type.h"

#include "kits/login/velmar_provider_marks.h"
#include "ui/theme/roles.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kButtonMinHeight = 58;
constexpr int kBadgeRise = 7; ///< the "soon" badge reaches this far above the button's box
constexpr int kButtonGap = 8;
constexpr int kSeparatorGap = 12;
// Height reserved for a mark, equal to the tallest one, so that labels line up across buttons
// whose marks differ in height.
constexpr int kMarkSlot = 22;

constexpr QColor kBorder = KRole::kBorderStrong;
constexpr QColor kLabelInk = KRole::kText;
constexpr QColor kSoonInk = KRole::kTextFaint;
constexpr QColor kSoonFill = KRole::kSurfaceMuted;
constexpr QColor kMuted = KRole::kTextMuted;

QFont pixelFont(const QFont &base, double px, int weight)
{
    QFont f = base;
    // Qt rejects a pixel size of zero or less, hence the floor of 1.
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

/// Grey through the luminance weights, alpha kept.
QImage greyed(const QImage &source)
{
    // Not premultiplied, so the weights below act on the real colours of half-transparent edge
    // pixels and qRgba() can write the result back as it is.
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Pure red (255, 0, 0) gives 54, pure green 182.
            const int l =
                qBound(0, qRound(0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)), 255);
            line[x] = qRgba(l, l, l, qAlpha(c));
        }
    }
    return img;
}

/// Coming-soon buttons are no buttons to assistive technology: they do nothing.
QAccessibleInterface *buttonAccessible(const QString &, QObject *object)
{
    auto *button = qobject_cast<VelmarSocialButton *>(object);
    // Null tells Qt that this factory does not handle the object, so that it goes on looking
    // elsewhere.
    if (!button)
        return nullptr;
    return new QAccessibleWidget(button, button->comingSoon() ? QAccessible::StaticText
                                                              : QAccessible::Button);
}

void installButtonAccessible()
{
    // The static's initialiser runs once, at the first button, however many buttons follow.
    static const bool installed = [] {
        QAccessible::installFactory(buttonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

VelmarSocialButton::VelmarSocialButton(VelmarLoginProvider provider, const QString &label,
                                       const QString &tooltip, const QString &soonLabel,
                                       QWidget *parent)
    : QAbstractButton(parent), m_provider(provider), m_soonLabel(soonLabel)
{
    installButtonAccessible();
    setText(label);
    setToolTip(tooltip.toHtmlEscaped());
    setAccessibleName(tooltip);
    // comingSoon() looks at m_soonLabel, which the initialiser list has already set, so a
    // non-empty soon label alone decides cursor, focus and enabled state.
    setCursor(comingSoon() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(comingSoon() ? Qt::NoFocus : Qt::StrongFocus);
    if (comingSoon())
        setEnabled(false);
}

QSize VelmarSocialButton::sizeHint() const
{
    // 58 for the box plus the 7 px strip above it into which the badge reaches.
    return {96, kButtonMinHeight + kBadgeRise};
}

QRectF VelmarSocialButton::box() const
{
    // The half-pixel inset puts the 1 px border on whole pixels. A widget of 96 × 65 gets a box at
    // (0.5, 7.5) measuring 95 × 57.
    return QRectF(0.5, kBadgeRise + 0.5, width() - 1.0, height() - kBadgeRise - 1.0);
}

bool VelmarSocialButton::hitButton(const QPoint &pos) const
{
    // Leaves out the badge strip, so a press above the visible box does not count as one on the
    // button.
    return box().contains(pos);
}

void VelmarSocialButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = box();
    const bool soon = comingSoon();
    QColor border = kBorder;
    if (soon)
        border.setAlphaF(0.6f);
    QColor fill = soon ? kSoonFill : QColor(Qt::white);
    if (!soon && isDown())
        fill = kSoonFill;
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(b, 12, 12);
    if (!soon && hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(b.adjusted(1.5, 1.5, -1.5, -1.5), 11, 11);
    }

    const QColor ink = soon ? kSoonInk : kLabelInk;
    const QFont labelFont = pixelFont(font(), login_type::kSocialRowLabelPx, QFont::Bold);
    const QFontMetricsF fm(labelFont);
    // Mark slot, a gap of 4 and one text line are centred as one block; in the slot a mark 20 high
    // then sits 1 px lower than one 22 high.
    const double contentHeight = kMarkSlot + 4 + fm.height();
    const double top = b.top() + (b.height() - contentHeight) / 2;

    const QSizeF mark = velmarProviderMarkSize(m_provider);
    const QPointF markAt(b.center().x() - mark.width() / 2, top + (kMarkSlot - mark.height()) / 2);
    if (soon) {
        const qreal dpr = devicePixelRatioF();
        // Greying works on pixels, so the mark is first painted into an image at device
        // resolution: 32 × 20 at a ratio of 2 needs 64 × 40 pixels. The ratio set on the image
        // lets the painter go on using logical units.
        QImage img((mark * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        {
            // The inner scope ends this painter before greyed() reads the image.
            QPainter mp(&img);
            paintVelmarProviderMark(mp, m_provider, ink);
        }
        p.save();
        p.setOpacity(0.55);
        p.drawImage(markAt, greyed(img));
        p.restore();
    } else {
        p.save();
        // The mark is painted from the origin, so the painter is moved there; restore() brings it
        // back for the label.
        p.translate(markAt);
        paintVelmarProviderMark(p, m_provider, ink);
        p.restore();
    }

    p.setFont(labelFont);
    p.setPen(ink);
    const QRectF labelRect(b.left() + 6, top + kMarkSlot + 4, b.width() - 12, fm.height());
    p.drawText(labelRect, Qt::AlignCenter,
               fm.elidedText(text(), Qt::ElideRight, labelRect.width()));

    if (soon) {
        const QFont badgeFont =
            pixelFont(font(), login_type::kSocialRowSoonBadgePx, QFont::ExtraBold);
        const QFontMetricsF bm(badgeFont);
        const double bw = bm.horizontalAdvance(m_soonLabel) + 12;
        const double bh = bm.height() + 2;
        // Drawn last, so that it covers the box's border. Its top is 7.5 - 7 = 0.5, just inside
        // the widget, which would clip anything higher.
        const QRectF badge(b.right() - 4 - bw, b.top() - kBadgeRise, bw, bh);
        p.setPen(QPen(KRole::kBorderStrong, 1));
        p.setBrush(KRole::kBorder);
        p.drawRoundedRect(badge, bh / 2, bh / 2);
        p.setFont(badgeFont);
        p.setPen(kMuted);
        p.drawText(badge, Qt::AlignCenter, m_soonLabel);
    }
}

VelmarSocialRow::VelmarSocialRow(VelmarSocialRowSettings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("velmar-social-row"));
    rebuild();
}

void VelmarSocialRow::setSettings(VelmarSocialRowSettings settings)
{
    m_settings = std::move(settings);
    rebuild();
}

// A provider gets an active button when the catalogue enables it and its callback is set.
// Otherwise it gets a greyed one if it is announced as coming soon, and failing that none.
void VelmarSocialRow::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const VelmarLoginTexts &texts = VelmarLoginTexts::of(this);
    // Indexed by the provider's enum value below, so the order here has to match the enum's.
    const std::array<const std::function<void()> *, 4> callbacks{
        &m_settings.onBrisel, &m_settings.onGoogle, &m_settings.onApple, &m_settings.onFacebook};
    for (VelmarLoginProvider provider : kVelmarLoginProviders) {
        const VelmarProviderState state = m_settings.providers[provider];
        const std::function<void()> &callback = *callbacks[std::size_t(provider)];
        VelmarSocialButton *button = nullptr;
        // An enabled provider without a callback falls through to the second branch, which leaves
        // out brisel: that one is either active or absent.
        if (state.enabled && callback) {
            button = new VelmarSocialButton(provider, texts.label(provider), texts.title(provider),
                                            QString(), this);
            button->setEnabled(!m_settings.busy);
            // The lambda holds its own copy of the callback, so it does not depend on m_settings,
            // which setSettings() replaces.
            connect(button, &QAbstractButton::clicked, this, [callback] { callback(); });
        } else if (state.soon && provider != VelmarLoginProvider::brisel) {
            button = new VelmarSocialButton(provider, texts.label(provider), texts.soonTitle(),
                                            texts.soon(), this);
        }
        if (button) {
            // A child created after its parent became visible stays hidden until it is shown
            // explicitly.
            button->show();
            m_buttons.append(button);
        }
    }
    if (m_buttons.isEmpty())
        setFixedHeight(0);
    else
        setFixedHeight(separatorHeight() + kSeparatorGap - kBadgeRise + kButtonMinHeight +
                       kBadgeRise);
    layoutButtons();
    updateGeometry();
    update();
}

int VelmarSocialRow::separatorHeight() const
{
    return qCeil(QFontMetricsF(pixelFont(font(), login_type::kSocialRowSeparatorPx, QFont::Normal))
                     .height());
}

QSize VelmarSocialRow::sizeHint() const
{
    if (m_buttons.isEmpty())
        return {0, 0};
    const int n = int(m_buttons.size());
    // Three buttons ask for 3 * 96 + 2 * 8 = 304.
    return {n * 96 + (n - 1) * kButtonGap, height()};
}

QSize VelmarSocialRow::minimumSizeHint() const
{
    // No minimum width, so the row can be squeezed and its buttons share what there is.
    return m_buttons.isEmpty() ? QSize(0, 0) : QSize(0, height());
}

void VelmarSocialRow::layoutButtons()
{
    const int n = int(m_buttons.size());
    if (n == 0)
        return;
    const double cell = (width() - (n - 1) * kButtonGap) / double(n);
    const int top = separatorHeight() + kSeparatorGap - kBadgeRise;
    for (int i = 0; i < n; ++i) {
        // Rounds both edges instead of the width, so errors do not add up and the last button ends
        // at the row's edge. At width 300 with three buttons, a cell is 94.67 and the buttons
        // cover 0–95, 103–197 and 205–300.
        const int left = qRound(i * (cell + kButtonGap));
        const int right = qRound(i * (cell + kButtonGap) + cell);
        m_buttons[i]->setGeometry(left, top, right - left, kButtonMinHeight + kBadgeRise);
    }
}

void VelmarSocialRow::resizeEvent(QResizeEvent *)
{
    layoutButtons();
}

void VelmarSocialRow::changeEvent(QEvent *event)
{
    // The labels were fetched for the old locale when the buttons were made.
    if (event->type() == QEvent::LocaleChange)
        rebuild();
    QWidget::changeEvent(event);
}

void VelmarSocialRow::paintEvent(QPaintEvent *)
{
    if (m_buttons.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = pixelFont(font(), login_type::kSocialRowSeparatorPx, QFont::Normal);
    const QFontMetricsF fm(f);
    const QString text = VelmarLoginTexts::of(this).orLabel();
    const double textWidth = fm.horizontalAdvance(text);
    const double mid = separatorHeight() / 2.0;
    const double textLeft = (width() - textWidth) / 2;
    p.setPen(QPen(kBorder, 1));
    // Each line stops 10 px short of the text: at width 300 with a text 100 wide they cover 0–90
    // and 210–300. The clamps keep a text wider than the row from pushing the ends past its edges.
    p.drawLine(QPointF(0, mid), QPointF(qMax(0.0, textLeft - 10), mid));
    p.drawLine(QPointF(qMin<double>(width(), textLeft + textWidth + 10), mid),
               QPointF(width(), mid));
    p.setFont(f);
    p.setPen(kMuted);
    p.drawText(QRectF(textLeft, 0, textWidth, separatorHeight()), Qt::AlignCenter, text);
}

namespace {

/// The link's text button: the forgot-password text with 4 × 6 padding, at least 32 high.
class ForgotButton final : public QAbstractButton {
public:
    explicit ForgotButton(QWidget *parent) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("velmar-forgot-password"));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Must be the font paintEvent() uses, or the text would be measured at one size and drawn
        // at another.
        const QFontMetrics fm(pixelFont(font(), login_type::kSocialRowButtonPx, QFont::Medium));
        return {fm.horizontalAdvance(text()) + 8, qMax(32, fm.height() + 12)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(pixelFont(font(), login_type::kSocialRowButtonPx, QFont::Medium));
        QColor ink = palette().color(QPalette::Link);
        if (!isEnabled())
            ink = palette().color(QPalette::Disabled, QPalette::WindowText);
        p.setPen(ink);
        p.drawText(rect().adjusted(4, 6, -4, -6), Qt::AlignCenter, text());
        if (hasFocus()) {
            p.setPen(QPen(ink, 1, Qt::DotLine));
            // A 1 px outline reaches one pixel beyond the rectangle's width and height, hence the
            // -1.
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

VelmarForgotPasswordLink::VelmarForgotPasswordLink(std::function<void()> onTap,
                                                   Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_button(new ForgotButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button, 0, alignment);
    m_button->setText(VelmarLoginTexts::of(this).forgot());
    // An empty function turns the link off, and then there is nothing to connect.
    m_button->setEnabled(bool(onTap));
    if (onTap)
        connect(m_button, &QAbstractButton::clicked, this, [onTap] { onTap(); });
}

void VelmarForgotPasswordLink::changeEvent(QEvent *event)
{
    // Only the text depends on the locale; the button and its connection stay.
    if (event->type() == QEvent::LocaleChange)
        m_button->setText(VelmarLoginTexts::of(this).forgot());
    QWidget::changeEvent(event);
}
