/*
 * Shows numbered steps as cards and moves the highlight along them as the slide clock runs. A
 * clock change reaches tick(), which works out the active step, hands the cards their new state
 * and has build() recolour the chevrons. A resize across a width limit empties m_cards instead,
 * and the empty list tells build() to create the widgets afresh. A card eases between two stored
 * looks, and its number disc reads the card's colours while painting, so the two stay in step.
 */
#include "screens/presentations/slide_flow.h"

#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/presentations_type.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_rules.h"
#include "screens/presentations/slide_tween.h"
#include "screens/presentations/slide_views.h"
#include "ui/theme/icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>

#include <algorithm>

namespace {

// Multiplies the colour's own alpha instead of replacing it: alpha 0.5 with opacity 0.4 gives 0.2.
QColor stepFaded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// Moves the four channels, alpha included, in a straight line from `a` at t = 0 to `b` at t = 1. A
// `t` within 0 to 1 keeps them between the two ends.
QColor stepMix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QFont stepFont(const QFont &base, const QString &lang, double size, QFont::Weight weight)
{
    QFont f = base;
    // The Japanese family goes first and the base family stays behind it as the fallback.
    if (lang == u"jp")
        f.setFamilies({QStringLiteral("Noto Sans CJK JP"), f.family()});
    // QFont takes no pixel size below 1, so a size such as 0.4, which rounds to 0, is raised to 1.
    f.setPixelSize(std::max(1, int(std::round(size))));
    f.setWeight(weight);
    return f;
}

/// The round number disc, painted by its card's look.
class NumberDisc final : public QWidget {
public:
    NumberDisc(const DxStepCard *card, int number, QWidget *parent)
        : QWidget(parent), m_card(card), m_number(number)
    {
        setFixedSize(38, 38);
    }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    // Not owned. The card is also this widget's parent, so it outlives the disc.
    const DxStepCard *m_card;
    int m_number;
};

} // namespace

DxStepCard::DxStepCard(DxSlideHost *host, int index, bool done, bool current, QWidget *parent)
    : QWidget(parent), m_host(host), m_index(index), m_done(done), m_current(current)
{
    setObjectName(QStringLiteral("dx-step-%1").arg(index));
    // Both ends of the ease start equal and m_progress starts at 1, so a new card paints its look
    // at once.
    m_from = m_to = lookFor(done, current);
    setContentsMargins(16, 16, 16, 16);
}

DxStepCard::Look DxStepCard::lookFor(bool done, bool current) const
{
    Look look;
    if (!m_host)
        return look;
    const QColor accent = m_host->palette.accent;
    const QColor accent2 = m_host->palette.accent2;
    // On the light theme the fill is the same in each state, so border and badge alone tell the
    // steps apart.
    look.fill = m_host->light ? prespal::kLightTheme.card
                              : (current ? prespal::kStepCurrent : prespal::kStepOther);
    look.border = stepFaded(current ? accent2 : accent, done ? 0.85 : 0.2);
    look.stroke = current ? 2 : 1;
    look.badge = done ? accent : QColor(Qt::transparent);
    look.number = done ? prespal::kOnAccent : accent;
    return look;
}

DxStepCard::Look DxStepCard::shown() const
{
    // At the end of the ease the target is returned as it is, free of rounding from the mix.
    if (m_progress >= 1)
        return m_to;
    Look look;
    look.fill = stepMix(m_from.fill, m_to.fill, m_progress);
    look.border = stepMix(m_from.border, m_to.border, m_progress);
    look.badge = stepMix(m_from.badge, m_to.badge, m_progress);
    look.number = stepMix(m_from.number, m_to.number, m_progress);
    look.stroke = m_from.stroke + (m_to.stroke - m_from.stroke) * m_progress;
    return look;
}

QColor DxStepCard::fill() const
{
    return shown().fill;
}
QColor DxStepCard::border() const
{
    return shown().border;
}
QColor DxStepCard::badge() const
{
    return shown().badge;
}
QColor DxStepCard::number() const
{
    return shown().number;
}
bool DxStepCard::easing() const
{
    return m_tween && m_tween->running();
}
// Read from the host's palette on demand and not part of Look, so the ring does not ease.
QColor DxStepCard::ring() const
{
    return m_host ? m_host->palette.accent : QColor();
}

void DxStepCard::setLook(bool done, bool current)
{
    if (done == m_done && current == m_current)
        return;
    // Must come before m_to changes, because shown() mixes from it. Starting from what is painted
    // now lets an interrupted ease turn round without a jump: a stroke at 1.6 on its way to 2 goes
    // back to 1 from 1.6.
    m_from = shown();
    m_done = done;
    m_current = current;
    m_to = lookFor(done, current);
    // Created on the first change of look and started again for later ones; easing() allows for
    // its absence.
    if (!m_tween) {
        m_tween = new DxTween(
            450,
            [this](double t) {
                m_progress = t;
                update();
                if (m_badge)
                    m_badge->update();
            },
            this);
    }
    m_tween->start();
}

void DxStepCard::paintEvent(QPaintEvent *)
{
    const Look look = shown();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the stroke is taken off each side to keep the outline
    // inside the widget: 1 for a stroke of 2.
    const double inset = look.stroke / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(look.border, look.stroke));
    painter.setBrush(look.fill);
    painter.drawRoundedRect(box, 18, 18);
}

void NumberDisc::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled with accent once reached, hollow before; the ring is always accent, 1 wide; both
    // ease with the card.
    painter.setBrush(m_card->badge());
    painter.setPen(QPen(m_card->ring(), 1));
    // The 37 wide circle plus half the pen on either side fills the 38 of the fixed size exactly.
    painter.drawEllipse(QRectF(0.5, 0.5, 37, 37));
    QFont f = font();
    f.setPixelSize(presentations_type::kNumberDiscPx);
    f.setWeight(QFont::Black);
    painter.setFont(f);
    painter.setPen(m_card->number());
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}

// Creates no widgets: the arrangement depends on the width, so the first build waits for
// resizeEvent(). The active step is read here so that the cards start out right.
DxSteps::DxSteps(DxSlideHost *host, QList<DxCard> steps, int index, QWidget *parent)
    : QWidget(parent), m_host(host), m_steps(std::move(steps)), m_index(index)
{
    setObjectName(QStringLiteral("dx-flow-%1").arg(index));
    if (host && host->clock) {
        m_active = dxslide::stepAt(host->clock->value(), int(m_steps.size()));
        connect(host->clock, &DxSlideClock::valueChanged, this, &DxSteps::tick);
    }
}

void DxSteps::tick()
{
    if (!m_host || !m_host->clock || !m_host->isCurrent(m_index))
        return;
    const int at = dxslide::stepAt(m_host->clock->value(), int(m_steps.size()));
    // The clock can report many values within one step; returning here leaves the cards and their
    // eases alone.
    if (at == m_active)
        return;
    m_active = at;
    // Steps up to the active one count as done. With five steps and m_active 2, cards 0 and 1 are
    // done, 2 is done and current, 3 and 4 are neither.
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setLook(i <= m_active, i == m_active);
    // With cards present this takes the short path of build() and keeps the widgets.
    build();
}

void DxSteps::resizeEvent(QResizeEvent *)
{
    // The limits are strict: 900 wide still gives the list, 901 a row, and six steps a list at any
    // width.
    const bool row = width() > 900 && m_steps.size() <= 5;
    const bool large = width() > 1200;
    if (m_built && row == m_row && large == m_large)
        return;
    m_row = row;
    m_large = large;
    // The empty list makes build() start afresh. The cards themselves belong to m_content, which
    // deletes them.
    m_cards.clear();
    build();
}

void DxSteps::build()
{
    if (!m_host || m_steps.isEmpty())
        return;
    const bool fresh = m_cards.isEmpty();
    if (!fresh) {
        // Only the chevrons follow the step; the cards ease into their new look.
        for (QLabel *chevron : findChildren<QLabel *>(QStringLiteral("dx-flow-chevron"))) {
            // "after" is the index of the card left of the chevron, so a chevron lights up once
            // the step on its right is reached: with m_active 2, those after cards 0 and 1.
            const int after = chevron->property("after").toInt();
            const QColor colour =
                after < m_active ? m_host->palette.accent2 : stepFaded(m_host->palette.accent, 0.4);
            chevron->setPixmap(
                KIcons::pixmap(QStringLiteral("chevron_right"), 30, colour, devicePixelRatioF()));
        }
        return;
    }
    m_built = true;
    // This deletes the cards and chevrons too, so m_cards must already be empty here. The old
    // layout has to go as well, since a widget that still has one refuses another.
    delete m_content;
    delete layout();
    m_chevrons = 0;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget;
    QBoxLayout *lines = nullptr;
    if (m_row) {
        lines = new QHBoxLayout(m_content);
        lines->setSpacing(0);
    } else {
        lines = new QVBoxLayout(m_content);
        lines->setSpacing(10);
    }
    lines->setContentsMargins(0, 0, 0, 0);
    const QColor ink = m_host->ink();
    const QColor muted = m_host->muted();
    for (int i = 0; i < m_steps.size(); ++i) {
        auto *card = new DxStepCard(m_host, i, i <= m_active, i == m_active);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(12);
        auto *badge = new NumberDisc(card, i + 1, card);
        card->setBadge(badge);
        row->addWidget(badge, 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        auto *title =
            new DxText(m_steps[i].title.in(m_host->lang),
                       stepFont(font(), m_host->lang, m_large ? 24 : 19, QFont::ExtraBold), ink);
        title->setMaxLines(2);
        auto *text =
            new DxText(m_steps[i].text.in(m_host->lang),
                       stepFont(font(), m_host->lang, m_large ? 17 : 14, QFont::Normal), muted);
        text->setMaxLines(3);
        text->setLineHeight(1.35);
        column->addWidget(title);
        column->addWidget(text);
        column->addStretch(1);
        row->addLayout(column, 1);
        m_cards.append(card);
        if (m_row) {
            lines->addWidget(card, 1, Qt::AlignVCenter);
            if (i + 1 < m_steps.size()) {
                auto *chevron = new QLabel;
                chevron->setObjectName(QStringLiteral("dx-flow-chevron"));
                // Stored for the short path above, which finds the chevrons by name and recolours
                // them.
                chevron->setProperty("after", i);
                const QColor colour =
                    i < m_active ? m_host->palette.accent2 : stepFaded(m_host->palette.accent, 0.4);
                chevron->setPixmap(KIcons::pixmap(QStringLiteral("chevron_right"), 30, colour,
                                                  devicePixelRatioF()));
                chevron->setFixedWidth(30);
                lines->addWidget(chevron, 0, Qt::AlignVCenter);
                ++m_chevrons;
            }
        } else {
            lines->addWidget(card);
        }
    }
    if (m_row) {
        outer->addWidget(m_content);
        return;
    }
    lines->addStretch(1);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("dx-flow-scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QWidget *part : {static_cast<QWidget *>(area), area->viewport(), m_content}) {
        QPalette clear = part->palette();
        // QScrollArea::setWidget() turns autoFillBackground on again for the content, so it is the
        // transparent palette that lets the slide show through the list.
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        part->setPalette(clear);
        part->setAutoFillBackground(false);
    }
    area->setWidget(m_content);
    outer->addWidget(area);
}
