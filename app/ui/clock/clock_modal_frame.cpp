/*
 * Draws the card of the clock dialogs and arranges a header, a scrolling body and a footer inside
 * it. The caller passes finished body and actions widgets, which the layouts take into the frame's
 * widget tree. paintEvent() draws the shadow, card and border; the child widgets then paint on
 * top, the header adding its own tint or gradient. overlayOptions() supplies the overlay settings
 * that go with this self-painted card.
 */
#include "ui/clock/clock_modal_frame.h"

#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRadius = 22;
// Used for both the outer layout margins and cardRect(), so that the children line up with the
// painted card.
constexpr int kShadow = 10; // room around the card for its shadow
constexpr QColor kHeaderTop = KTone::kSkyWash;

/// Paints the header's tint or shade under the title row.
class KClockModalHeader final : public QWidget {
public:
    KClockModalHeader(std::optional<QColor> tint, QWidget *parent) : QWidget(parent), m_tint(tint)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Rounded like the card's top corners, square at the bottom.
        QPainterPath top;
        // The bottom edge is moved 22 px below the widget, so the lower rounded corners fall
        // outside it and are cut off. The 1 px inset and the radius of 21 keep the header clear of
        // the card's border.
        top.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, kRadius), kRadius - 1, kRadius - 1);
        painter.setClipPath(top);
        if (m_tint) {
            painter.fillRect(rect(), *m_tint);
            return;
        }
        // Fades to the card's own surface colour, so no edge shows where the header meets the
        // body.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, kHeaderTop);
        shade.setColorAt(1, KTheme::kSurface);
        painter.fillRect(rect(), shade);
    }

private:
    std::optional<QColor> m_tint;
};

/// A scroll area as high as its content wants to be; it scrolls only when the dialog is
/// given less room than that.
class KClockModalBody final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // This and heightForWidth() ask the content rather than the scroll area's defaults, so wrapped
    // text can claim the height it needs at the dialog's width.
    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint() : QScrollArea::sizeHint();
    }
    // A small minimum lets the layout shrink the body to 48 px when room is short, whatever the
    // height of its content.
    QSize minimumSizeHint() const override { return {0, 48}; }
    bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return widget() ? widget()->heightForWidth(width) : QScrollArea::heightForWidth(width);
    }
};

} // namespace

KClockModalFrame::KClockModalFrame(const QString &title, QWidget *body, QWidget *actions,
                                   std::function<void()> onClose, Tones tones, QWidget *parent)
    : QWidget(parent), m_tones(std::move(tones))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kShadow, kShadow, kShadow, kShadow);
    outer->setSpacing(0);

    auto *header = new KClockModalHeader(m_tones.headerTint, this);
    m_header = header;
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceL, KTheme::kSpaceM,
                                  KTheme::kSpaceM);
    auto *titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("clockModalTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("font-size:%1px;font-weight:700;color:%2;")
                                  .arg(KTheme::px(19))
                                  .arg(KTheme::kText.name()));
    headerRow->addWidget(titleLabel, 1);
    // An empty function means no close button; calling it from a click would throw.
    if (onClose) {
        auto *close = new QToolButton(header);
        close->setObjectName(QStringLiteral("clockModalClose"));
        close->setAutoRaise(true);
        close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
        close->setIconSize(QSize(22, 22));
        close->setToolTip(tr("Close"));
        connect(close, &QToolButton::clicked, this, [onClose] { onClose(); });
        headerRow->addWidget(close, 0, Qt::AlignTop);
    }
    outer->addWidget(header);

    m_scroll = new KClockModalBody(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    auto *bodyHolder = new QWidget;
    bodyHolder->setAutoFillBackground(false);
    auto *bodyLayout = new QVBoxLayout(bodyHolder);
    bodyLayout->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceS, KTheme::kSpaceXl,
                                   KTheme::kSpaceS);
    bodyLayout->addWidget(body);
    m_scroll->setWidget(bodyHolder);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The body alone has a stretch factor, so it takes the spare height while the header and
    // footer stay in view outside the scroll area.
    outer->addWidget(m_scroll, 1);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceM, KTheme::kSpaceXl,
                                     KTheme::kSpaceXl);
    footerLayout->addWidget(actions);
    outer->addWidget(footer);
}

QSize KClockModalFrame::sizeHint() const
{
    // Asks for the full dialog width whatever the content; only the height comes from the layout.
    return {kMaxWidth, QWidget::sizeHint().height()};
}

KOverlayOptions KClockModalFrame::overlayOptions(const QString &objectName, bool dismissible)
{
    KOverlayOptions options;
    options.barrierDismissible = dismissible;
    options.backDismissible = dismissible;
    options.maxWidth = kMaxWidth;
    options.sideGap = kSideGap;
    options.edgeGap = kEdgeGap;
    // The overlay's own surface must stay invisible, or it would show as a box around the rounded
    // card and its shadow.
    options.surface = Qt::transparent;
    options.radius = 0;
    options.objectName = objectName;
    return options;
}

QRectF KClockModalFrame::cardRect() const
{
    return QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
}

void KClockModalFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    // One soft shadow: a few widening rings whose alphas add up to the shadow's.
    painter.setPen(Qt::NoPen);
    constexpr int kRings = 5;
    // Drawn from the widest ring inwards: the first grows the card by 5 × 1.6 = 8 px, the last by
    // 1.6 px, and the 3 px shift makes the shadow fall downwards. More rings overlap near the
    // card, so it is darkest there. A shadow alpha of 0.15 gives 0.03 per ring.
    for (int i = kRings; i >= 1; --i) {
        QColor ring = m_tones.shadow;
        ring.setAlphaF(m_tones.shadow.alphaF() / kRings);
        painter.setBrush(ring);
        const qreal grow = i * 1.6;
        painter.drawRoundedRect(card.adjusted(-grow, -grow + 3, grow, grow + 3), kRadius + grow,
                                kRadius + grow);
    }
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    // Must come after the rings, whose filled middles it covers.
    painter.fillPath(shape, KTheme::kSurface);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_tones.border, 1));
    // A 1 px pen is centred on its path, so the half-pixel inset puts the line on whole pixels
    // just inside the card's edge.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

// `style` can be bare declarations without a selector, as the confirmation passes them; they then
// apply to this label.
QLabel *kClockLabel(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = kPlainLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}
