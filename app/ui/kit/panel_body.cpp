/*
 * Removes the old body before inserting the new one, so a caller's index counts the column's items
 * without the old body.
 */
#include "ui/kit/panel_body.h"

#include <QBoxLayout>
#include <QWidget>

QWidget *kSwapBody(QBoxLayout *column, QWidget *old, int index)
{
    if (old) {
        column->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    column->insertWidget(index, body);
    return body;
}
