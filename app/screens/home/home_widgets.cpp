#include "screens/home/home_widgets.h"

#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

KHomeText::KHomeText(QString text, qreal px, QFont::Weight weight, QColor color, int maxLines,
                     QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_px(px), m_weight(weight), m_color(color),
      m_maxLines(maxLines)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text);
    KKitStyle::followTextScale(this);
}

void KHomeText::setText(const QString &text)
{
    m_text = text;
    m_broken = {};
    m_textWidth = -1;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void KHomeText::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QFont KHomeText::font() const
{
    return KKitStyle::font(m_px, m_weight);
}

void KHomeText::checkFont(const QFont &font) const
{
    if (font == m_measuredFont)
        return;
    m_measuredFont = font;
    m_broken = {};
    m_textWidth = -1;
}

const QStringList &KHomeText::lines(int width) const
{
    const QFont f = font();
    checkFont(f);
    for (const Broken &kept : m_broken) {
        if (kept.width == width)
            return kept.lines;
    }
    Broken &slot = m_broken.at(size_t(m_nextBroken));
    m_nextBroken = (m_nextBroken + 1) % int(m_broken.size());
    slot.width = width;
    slot.lines = breakLines(m_text, f, width, m_maxLines);
    return slot.lines;
}

QStringList KHomeText::breakLines(const QString &source, const QFont &font, int width, int maxLines)
{
    QStringList out;
    if (source.isEmpty() || width <= 0)
        return out;
    const QFontMetricsF metrics(font);
    QString text = source;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (maxLines > 0 && out.size() == maxLines - 1) {
            // The last allowed line takes the rest of the text, cut with an ellipsis.
            const QString rest = text.mid(line.textStart()).simplified();
            out << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

QSize KHomeText::sizeHint() const
{
    const QFont f = font();
    checkFont(f);
    if (m_textWidth < 0)
        m_textWidth = int(std::ceil(QFontMetricsF(f).horizontalAdvance(m_text))) + 1;
    const int width = std::min(m_textWidth, 480);
    return {width, heightForWidth(width)};
}

QSize KHomeText::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(metrics.averageCharWidth() * 3), int(std::ceil(metrics.height()))};
}

int KHomeText::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    // One line at most: as high as one line at any width.
    const qsizetype count = m_maxLines == 1 ? 1 : std::max<qsizetype>(1, lines(width).size());
    return int(std::ceil(metrics.lineSpacing() * qreal(count)));
}

void KHomeText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(m_color);
    const QFontMetricsF metrics(font());
    qreal y = 0;
    for (const QString &line : lines(width())) {
        p.drawText(QRectF(0, y, width(), metrics.lineSpacing()),
                   int(m_alignment | Qt::AlignVCenter), line);
        y += metrics.lineSpacing();
    }
}

KHomeIconBox::KHomeIconBox(QIcon icon, int size, QColor fill, QColor iconColor, qreal radius,
                           int iconPx, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_fill(fill), m_iconColor(iconColor),
      m_radius(radius), m_iconPx(iconPx)
{
    setFixedSize(size, size);
}

void KHomeIconBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fill);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    const QRectF box((width() - m_iconPx) / 2.0, (height() - m_iconPx) / 2.0, m_iconPx, m_iconPx);
    KKitStyle::paintIcon(p, box, m_icon, m_iconColor);
}

namespace {

class Dot final : public QWidget {
public:
    Dot(QColor color, int size) : m_color(color) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

} // namespace

namespace khome {

QHBoxLayout *row(QWidget *host, int spacing)
{
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout *column(QWidget *host, int spacing)
{
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget *rule(int indent, QColor color)
{
    auto *host = new QWidget;
    host->setFixedHeight(1);
    auto *layout = row(host, 0);
    layout->addSpacing(indent);
    layout->addWidget(new KPaintedBox(QColor(color.rgb()), QColor(), 0, 0), 1);
    return host;
}

QWidget *dot(QColor color, int size)
{
    return new Dot(color, size);
}

QWidget *pill(const QString &text, QColor fg, QColor bg)
{
    auto *chip = new KToneChip(text, fg.name(), bg.name(QColor::HexArgb));
    chip->setAccessibleName(text);
    return chip;
}

QWidget *icon(const QString &name, qreal px, QColor color)
{
    return new KIconView(KIcons::of(name, color), px, color);
}

} // namespace khome
