#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLayoutItem>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

/// Small layout helpers shared by the viewer's views.
namespace kvw {

inline void fillBackground(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

inline QLabel *viewLabel(const QString &text, const QColor &color, qreal points, int weight)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Puts `child` as the only content of `host`, deleting what was there.
inline void replaceContent(QWidget *host, QWidget *child)
{
    QLayout *layout = host->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    layout->addWidget(child);
    // Shown now rather than when the layout gets to it, so the view is there at once.
    if (host->isVisible())
        child->show();
}

inline QVBoxLayout *bareColumn(QWidget *host)
{
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace kvw
