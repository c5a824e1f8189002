/*
 * Wraps plain text into lines of a chosen height and paints it. One routine both measures and
 * draws, so the height reported for a width is the height the painting takes at that width. A
 * separate helper makes ordinary labels for text that needs no special line height.
 */
#include "kits/whats_new/body_text.h"

#include "ui/kit/kit_label.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>

WhatsNewBodyText::WhatsNewBodyText(QString text, double lineHeight, QFont font, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_lineHeight(lineHeight), m_color(KTheme::kText)
{
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text);
}

void WhatsNewBodyText::setColor(const QColor &color)
{
    m_color = color;
    update();
}

int WhatsNewBodyText::layout(int width, QPainter *painter) const
{
    const QFontMetricsF fm(font());
    const double line = fm.height() * m_lineHeight;
    double y = 0;
    // Each paragraph of the plain text is laid out on its own.
    for (const QString &paragraph : m_text.split(QLatin1Char('\n'))) {
        QTextLayout text(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        text.setTextOption(option);
        text.beginLayout();
        while (true) {
            // An empty paragraph still yields one valid line, so blank lines in the text keep
            // their height.
            QTextLine l = text.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(std::max(1, width));
            // Centres the font's line in the taller one: a height of 20 at 1.45 gives 29, so the
            // lines start at 4.5, 33.5 and so on.
            l.setPosition(QPointF(0, y + (line - fm.height()) / 2));
            y += line;
        }
        text.endLayout();
        if (painter)
            text.draw(painter, QPointF(0, 0));
    }
    // Rounded up, so that a fraction of a pixel doesn't cut the last line.
    return int(std::ceil(y));
}

int WhatsNewBodyText::heightForWidth(int width) const
{
    return layout(width, nullptr);
}

QSize WhatsNewBodyText::sizeHint() const
{
    // Before the first layout the width says little, so the hint assumes at least 200.
    const int w = std::max(200, width());
    return {w, heightForWidth(w)};
}

QSize WhatsNewBodyText::minimumSizeHint() const
{
    return {40, heightForWidth(std::max(40, width()))};
}

void WhatsNewBodyText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    layout(width(), &p);
}

QLabel *whatsNewLabel(const QString &text, KTheme::Type role, QWidget *parent, const QColor &color)
{
    QLabel *label = kPlainLabel(text, parent, role);
    if (color != KTheme::kText)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}
