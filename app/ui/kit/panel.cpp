/*
 * Builds a panel from a card that holds a header row above a body. The constructor assembles the
 * widgets once; apply() then derives visibility, tappability and the line under the header from
 * m_params, and setCollapsed() runs it again. A click on the header only emits toggled(): the
 * collapsed state itself changes through setCollapsed().
 */
#include "ui/kit/panel.h"

#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// The header row; paints the expand mark itself.
class PanelHeader final : public KTappable {
public:
    explicit PanelHeader(QWidget *parent) : KTappable(parent) {}
    // Empty when the panel cannot collapse, and then no mark is drawn. KPanel::apply() writes it.
    std::optional<bool> collapsed;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (collapsed) {
            // At text scale 1, a header 200 wide and 42 high gets a 22 pixel square at x 166, y
            // 10, with the chevron in its inner 12 by 12.
            const qreal side = 22 * KKitStyle::textScale();
            const QRectF mark(width() - 12 - side, (height() - side) / 2, side, side);
            KKitStyle::paintChevron(p, mark.adjusted(5, 5, -5, -5),
                                    *collapsed ? Qt::DownArrow : Qt::UpArrow, KTheme::kHint);
        }
        paintFeedback(p);
    }
};

/// The card's content: paints the header fill and the line under it, clipped to the card.
class PanelContent final : public QWidget {
public:
    // The flag is held by pointer and read at each paint, so the panel only has to change it and
    // repaint.
    PanelContent(KAccentCard *card, QWidget *header, const bool *lineShown)
        : m_card(card), m_header(header), m_lineShown(lineShown)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_header->isVisible())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // innerPath() is in the card's coordinates. If this widget sits at (4, 0) in the card, the
        // path moves by (-4, 0) to match the painter.
        p.setClipPath(m_card->innerPath().translated(-mapTo(m_card, QPoint())));
        // QRect::bottom() is the last row inside: a header 40 high at y 0 has bottom 39, so the
        // fill covers rows 0 to 39 and the line takes row 40, the gap left by the column's
        // spacing.
        const QRect h = m_header->geometry();
        // The fill reaches the left edge under the stripe's shift too.
        p.fillRect(QRect(0, 0, width(), h.bottom() + 1), KTheme::kPanelHeader);
        if (*m_lineShown)
            p.fillRect(QRect(0, h.bottom() + 1, width(), 1), KTheme::kCardBorder);
    }

private:
    KAccentCard *m_card;
    QWidget *m_header;
    const bool *m_lineShown;
};

} // namespace

KPanel::KPanel(KPanelParams params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    m_card = new KAccentCard(nullptr, m_params.accent, QMargins(), this);
    m_header = new PanelHeader(nullptr);
    auto *content = new PanelContent(m_card, m_header, &m_lineShown);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1); // the line under the header

    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(0);
    if (!m_params.icon.isNull()) {
        row->addWidget(
            new KIconView(m_params.icon, 18, m_params.accent.value_or(KTheme::kNavy), m_header));
        row->addSpacing(KTheme::kSpaceS);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    if (!m_params.eyebrow.isEmpty()) {
        auto *eyebrow = new KKitLabel(m_params.eyebrow.toUpper(), kit_type::kPanelEyebrowPx,
                                      QFont::Bold, KTheme::kHint, m_header);
        eyebrow->setLetterSpacing(1.1);
        texts->addWidget(eyebrow);
    }
    if (!m_params.title.isEmpty()) {
        auto *title = new KKitLabel(m_params.title, kit_type::kPanelTitlePx, QFont::Bold,
                                    KTheme::kText, m_header);
        title->setWordWrap(true);
        texts->addWidget(title);
    }
    row->addLayout(texts, 1);
    if (m_params.trailing)
        row->addWidget(m_params.trailing, 0, Qt::AlignVCenter);
    // Keeps the texts and the trailing widget clear of the mark: 22 for its side plus 12 for its
    // margin. The test is whether the optional holds a value, so a panel that starts expanded gets
    // the room too.
    row->addSpacing(m_params.collapsed ? 34 : 0);
    column->addWidget(m_header);

    m_body = new QWidget(content);
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(m_params.padding);
    if (m_params.child)
        bodyLayout->addWidget(m_params.child);
    column->addWidget(m_body);
    m_card->setChild(content);

    auto *self = new QVBoxLayout(this);
    self->setContentsMargins(0, 0, 0, 0);
    self->addWidget(m_card);
    connect(m_header, &QAbstractButton::clicked, this, [this] {
        if (m_params.collapsed)
            emit toggled();
    });
    apply();
}

bool KPanel::hasHeader() const
{
    // An icon or a trailing widget alone makes no header; both stay hidden with the row.
    return !m_params.title.isEmpty() || !m_params.eyebrow.isEmpty();
}

QWidget *KPanel::header() const
{
    return m_header;
}

void KPanel::setCollapsed(std::optional<bool> collapsed)
{
    m_params.collapsed = collapsed;
    apply();
}

void KPanel::apply()
{
    const bool header = hasHeader();
    const bool collapsed = m_params.collapsed.value_or(false);
    static_cast<PanelHeader *>(m_header)->collapsed = m_params.collapsed;
    m_header->setTappable(header && m_params.collapsed.has_value());
    m_header->setVisible(header);
    m_body->setVisible(!collapsed);
    // The line under the header shows while the body does.
    static_cast<QVBoxLayout *>(m_body->parentWidget()->layout())
        ->setSpacing(header && !collapsed ? 1 : 0);
    m_lineShown = header && !collapsed;
    // Nothing at all to show: no header and no body.
    m_card->setVisible(header || !collapsed);
    // The size hints depend on the card's visibility set above, so the surrounding layout has to
    // ask again.
    updateGeometry();
    update();
}

QSize KPanel::sizeHint() const
{
    // isVisibleTo() tells whether the card would show once the panel does, so the hint is right
    // before the panel is first shown, when isVisible() would still be false.
    return m_card->isVisibleTo(this) ? QWidget::sizeHint() : QSize(0, 0);
}

QSize KPanel::minimumSizeHint() const
{
    return m_card->isVisibleTo(this) ? QWidget::minimumSizeHint() : QSize(0, 0);
}
