/*
 * Builds the small labels, badges and wrapped text blocks that the project library's screens place
 * in their layouts. The free functions configure one widget and return it. LinesLabel wraps its
 * text on demand: measuring and painting both go through lines(), so the height given to a layout
 * matches the number of lines drawn at that width.
 */
#include "screens/project_library/project_library_views.h"

#include "l10n/s.h"
#include "screens/project_library/project_library_model.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

QLabel *plib::barTitle(KAppBar *bar, const QString &prefix)
{
    QLabel *label = bar->titleLabel();
    label->setObjectName(prefix + QStringLiteral("-title"));
    // A long project name is cut rather than widening the page.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QLabel *plib::iconLabel(const QString &icon, const QColor &color, int side)
{
    auto *label = new QLabel;
    label->setPixmap(KIcons::named(icon, color).pixmap(side, side));
    label->setFixedSize(side, side);
    return label;
}

QWidget *plib::badge(const QString &label, bool on)
{
    KMetaChipData data;
    data.label = label;
    if (on)
        data.color = kAccent;
    auto *chip = kMetaChip(data);
    chip->setObjectName(on ? QStringLiteral("pl-badge-on") : QStringLiteral("pl-badge-off"));
    chip->setAccessibleName(label);
    return chip;
}

// ---- LinesLabel

plib::LinesLabel::LinesLabel(QString text, int maxLines, QColor color, int px, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_maxLines(std::max(1, maxLines)),
      m_color(std::move(color))
{
    // The size must sit on the widget's own font, because wrapping, line height and painting all
    // read font().
    QFont f = font();
    f.setPixelSize(px);
    setFont(f);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(m_text);
}

QStringList plib::LinesLabel::lines(int width) const
{
    // A width of 0, possible before layout, is raised to 1 so the wrapping gets a positive width.
    return KRecordRowPaint::elidedLines(m_text, font(), std::max(1, width), m_maxLines);
}

int plib::LinesLabel::heightForWidth(int width) const
{
    return int(lines(width).size()) * fontMetrics().lineSpacing();
}

QSize plib::LinesLabel::sizeHint() const
{
    // The hint wraps at the current width but never below 120: at 80 pixels it measures for 120,
    // at 300 for 300.
    const int w = std::max(120, width());
    return {w, heightForWidth(w)};
}

void plib::LinesLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_color);
    p.setFont(font());
    const int step = fontMetrics().lineSpacing();
    int y = 0;
    // Nothing is cached, so a resize wraps the text anew.
    for (const QString &line : lines(width())) {
        p.drawText(QRect(0, y, width(), step), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += step;
    }
}
