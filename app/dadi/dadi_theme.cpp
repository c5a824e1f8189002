/*
 * Gives floor screens their look and draws their pills and panel cards. The palette and the style
 * sheet are both built from DadiTokens, and DadiThemed sets them on a wrapper so that they reach
 * the whole subtree below it. Pills combine a shared chip style with the colours of a tone. A
 * panel paints its own card, keeps an optional stripe laid over it, and turns mouse and key input
 * into one tap action; painting, stripe and hit tests share one card rectangle.
 */
#include "dadi/dadi_theme.h"

#include <cmath>

#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// An opaque colour is written as #rrggbb. A translucent one gets its alpha in front, the order Qt
// style sheets read: white at alpha 128 becomes #80ffffff.
QString dadiCss(const QColor &color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace

QPalette DadiTokens::palette()
{
    // Starts from the application's palette, so roles not set below keep its colours.
    QPalette p = KTheme::palette();
    p.setColor(QPalette::Window, kPage);
    p.setColor(QPalette::WindowText, kOnSurface);
    p.setColor(QPalette::Base, kSurface);
    p.setColor(QPalette::AlternateBase, kPage);
    p.setColor(QPalette::Text, kOnSurface);
    p.setColor(QPalette::Button, kSurface);
    p.setColor(QPalette::ButtonText, kOnSurface);
    p.setColor(QPalette::Highlight, kPrimary);
    p.setColor(QPalette::HighlightedText, kOnPrimary);
    p.setColor(QPalette::Link, kPrimary);
    p.setColor(QPalette::LinkVisited, kPrimary);
    p.setColor(QPalette::PlaceholderText, kOnSurfaceVariant);
    // Has to come after the calls above: setting a role without a group writes it for all groups,
    // the disabled one included, and would undo these.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, kOutline);
    return p;
}

QString DadiTokens::styleSheet()
{
    // A subtree's own sheet wins over the application's whatever the selectors, so every
    // button kind and the chips restate their colours here.
    QString css;
    css += QStringLiteral("*[kRole=\"appBar\"] { background: %1; color: %2; }\n")
               .arg(dadiCss(kBar), dadiCss(kBarText));
    css += QStringLiteral("*[kRole=\"appBarTitle\"] { color: %1; }\n").arg(dadiCss(kBarText));
    // Matches the scroll area and its grandchild: the first QWidget step is the viewport, the
    // second the page content inside it.
    css += QStringLiteral("QScrollArea[kRole=\"pageScroll\"], "
                          "QScrollArea[kRole=\"pageScroll\"] > QWidget > QWidget "
                          "{ background: %1; }\n")
               .arg(dadiCss(kPage));
    // State and attribute selectors weigh the same, so of two matching rules the later one wins. A
    // button held down under the mouse matches both hover and pressed, and shows the pressed
    // colour only because that rule comes second.
    css += QStringLiteral("QPushButton { background: %1; color: %2; }\n")
               .arg(dadiCss(kPrimary), dadiCss(kOnPrimary));
    css += QStringLiteral("QPushButton:hover { background: %1; }\n").arg(dadiCss(kPrimaryHover));
    css +=
        QStringLiteral("QPushButton:pressed { background: %1; }\n").arg(dadiCss(kPrimaryPressed));
    css += QStringLiteral("QPushButton:disabled { background: %1; color: %2; }\n")
               .arg(dadiCss(KTheme::kLine), dadiCss(KTheme::kMuted));
    css += QStringLiteral("QPushButton[kind=\"outlined\"] { background: %1; color: %2; "
                          "border-color: %3; }\n")
               .arg(dadiCss(kSurface), dadiCss(kPrimary), dadiCss(kOutlineVariant));
    css += QStringLiteral("QPushButton[kind=\"outlined\"]:hover { background: %1; }\n")
               .arg(dadiCss(kTint));
    css += QStringLiteral("QPushButton[kind=\"text\"] { background: transparent; color: %1; }\n")
               .arg(dadiCss(kPrimary));
    css += QStringLiteral("QPushButton[kind=\"text\"]:hover { background: %1; }\n")
               .arg(dadiCss(kTint));
    // Sets the background alone; the text colour comes from the plain button rule. As it follows
    // the plain hover and pressed rules with equal weight, the error colour also stays in those
    // states.
    css +=
        QStringLiteral("QPushButton[kind=\"danger\"] { background: %1; }\n").arg(dadiCss(kError));
    css += QStringLiteral("*[kRole=\"chip\"] { background: %1; color: %2; }\n")
               .arg(dadiCss(KTheme::kChip), dadiCss(KTheme::kText));
    css +=
        QStringLiteral("*[kRole=\"chip\"]:hover { background: %1; }\n").arg(dadiCss(KTheme::kLine));
    css += QStringLiteral("*[kRole=\"chip\"]:pressed { background: %1; }\n").arg(dadiCss(kTint));
    // Placed after hover and pressed, so a chosen chip keeps its fill under the mouse. The second
    // colour is used twice, for the text and for the border.
    css += QStringLiteral("*[kRole=\"chip\"]:checked { background: %1; color: %2; "
                          "border-color: %2; }\n")
               .arg(dadiCss(kTint), dadiCss(kPrimary));
    css += QStringLiteral("QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, "
                          "QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { "
                          "border-color: %1; }\n")
               .arg(dadiCss(kPrimary));
    return css;
}

// The content must not be null, as its name is read at once; a later rename is not followed.
// Adding it to the layout makes this wrapper its parent, so the two are destroyed together. Should
// the content be deleted earlier, the QPointer behind content() turns null.
DadiThemed::DadiThemed(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    setObjectName(content->objectName());
    setPalette(DadiTokens::palette());
    // A plain QWidget does not paint its palette's window colour by itself, so without this the
    // page colour would be missing around the content.
    setAutoFillBackground(true);
    setStyleSheet(DadiTokens::styleSheet());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    // Focus given to the wrapper goes on to the screen inside, so callers can treat the wrapper as
    // the screen.
    setFocusProxy(content);
}

DadiThemed *dadiThemed(QWidget *content)
{
    return new DadiThemed(content);
}

KToneColors toneOf(QStringView tone)
{
    return kDadiPillTones.of(tone);
}

// ---- Status and round pills

namespace {

KChipLabel *fixedPill(QString text, const KChipStyle &style, QWidget *parent)
{
    auto *pill = new KChipLabel(std::move(text), style, {}, parent);
    // A pill shows all of its text: the rows around it wrap rather than squeeze it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

} // namespace

KChipLabel *dadiStatusPill(QString text, KToneKind tone, QWidget *parent)
{
    return fixedPill(std::move(text), kDadiStatusPill.withTone(kDadiPillTones.of(tone)), parent);
}

KChipLabel *dadiStatusPill(QString text, QStringView tone, QWidget *parent)
{
    return dadiStatusPill(std::move(text), kToneKindOf(tone), parent);
}

KChipLabel *dadiRoundPill(QString text, QColor textColor, QColor background, qreal pixelSize,
                          QWidget *parent)
{
    // withFont sets size and weight together, so the weight is given again along with the caller's
    // size.
    return fixedPill(std::move(text),
                     kDadiRoundPill.withFont(pixelSize, QFont::ExtraBold)
                         .withTone(kToneOn(textColor, background)),
                     parent);
}

// ---- DadiPanel

/// The accent stripe, over the panel's content and transparent to the mouse.
class DadiPanel::Stripe final : public QWidget {
public:
    Stripe(QColor color, DadiPanel *panel) : QWidget(panel), m_color(color)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The stripe's geometry is the panel's card rectangle, so this is the same rounded shape
        // the panel draws. Clipping to it keeps the coloured band inside the bottom corners; the
        // rest of the widget stays unpainted and lets the content show through.
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(card, DadiTokens::kPanelRadius, DadiTokens::kPanelRadius);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(shape);
        // On a card 200 pixels high the band starts at 197 and is 3 pixels tall.
        const qreal top = height() * 0.985;
        painter.fillRect(QRectF(0, top, width(), height() - top), m_color);
    }

private:
    QColor m_color;
};

DadiPanel::DadiPanel(QWidget *child, QMargins padding, std::function<void()> onTap,
                     std::optional<QColor> accent, QWidget *parent)
    : QWidget(parent), m_child(child), m_onTap(std::move(onTap)), m_accent(accent)
{
    // Keeps the child clear of the stripe. With a bottom padding of 12 and an accent, the layout's
    // bottom margin is 12 + 3 + 10 = 25, the last 10 being the gap below the card.
    if (m_accent)
        padding.setBottom(padding.bottom() + 3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding.left(), padding.top(), padding.right(),
                               padding.bottom() + DadiTokens::kPanelGap);
    layout->setSpacing(0);
    layout->addWidget(child);
    // Without an action the panel takes no keyboard focus and keeps the ordinary cursor, so it is
    // a plain container.
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    if (m_accent) {
        m_stripe = new Stripe(*m_accent, this);
        m_stripe->raise();
    }
}

QRect DadiPanel::cardRect() const
{
    // A panel of 300 by 110 has a card of 300 by 100; the 10 pixels below belong to the widget but
    // neither show the card nor react to a tap.
    return rect().adjusted(0, 0, 0, -DadiTokens::kPanelGap);
}

void DadiPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stripe is not in the layout, so its geometry has to follow the panel by hand.
    if (m_stripe) {
        m_stripe->setGeometry(cardRect());
        m_stripe->raise();
    }
}

void DadiPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the one-pixel border falls on whole pixels and is not cut off
    // at the widget's edge.
    const QRectF card = QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(DadiTokens::kPanelBorder, 1));
    painter.setBrush(m_pressed ? DadiTokens::kTint : DadiTokens::kSurface);
    painter.drawRoundedRect(card, DadiTokens::kPanelRadius, DadiTokens::kPanelRadius);
    if (hasFocus() && m_onTap) {
        painter.setPen(QPen(DadiTokens::kPrimary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(1, 1, -1, -1), DadiTokens::kPanelRadius - 1,
                                DadiTokens::kPanelRadius - 1);
    }
}

void DadiPanel::mousePressEvent(QMouseEvent *event)
{
    // Other presses go to the base class, which ignores them, so they travel on to the parent. An
    // accepted press is not passed on; the panel then also receives the matching release, even
    // when the mouse has left it.
    if (!m_onTap || event->button() != Qt::LeftButton || !cardRect().contains(event->pos())) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
}

void DadiPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Reset before the action runs, because the panel may no longer exist afterwards. A release
    // outside the card only clears the pressed shade.
    m_pressed = false;
    update();
    if (cardRect().contains(event->pos()) && m_onTap) {
        const std::function<void()> tap = m_onTap; // the action may close the panel's page
        tap();
    }
}

void DadiPanel::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                    event->key() == Qt::Key_Space)) {
        // A copy, as for the mouse: if the action destroys the panel, the function being run must
        // not go with it. Nothing after the call may touch a member, hence the immediate return.
        const std::function<void()> tap = m_onTap;
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}
