/*
 * Puts a list of widgets under one new host widget, as a column or a row. The layout makes the
 * host their parent, so they are deleted with it.
 */
#include "screens/tasks/task_boxes.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// `layout` must already be set on `host`, or the added widgets get no parent.
QWidget *filled(QWidget *host, QBoxLayout *layout, const QList<QWidget *> &widgets, int spacing)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : widgets)
        if (w)
            layout->addWidget(w);
    return host;
}

} // namespace

QWidget *tasksColumn(const QList<QWidget *> &widgets, int spacing)
{
    auto *host = new QWidget;
    return filled(host, new QVBoxLayout(host), widgets, spacing);
}

QWidget *tasksRow(const QList<QWidget *> &widgets, int spacing)
{
    auto *host = new QWidget;
    auto *layout = new QHBoxLayout(host);
    filled(host, layout, widgets, spacing);
    layout->addStretch(1);
    return host;
}
