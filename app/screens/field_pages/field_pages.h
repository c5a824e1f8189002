#pragma once

#include "screens/field_pages/model/field_values.h"

#include <QColor>
#include <QString>
#include <QWidget>

/// A pill-shaped chip: the label in `color` on a soft fill of it. Shows nothing at all (zero
/// size) when the label is empty. Owned by its parent; UI thread.
class V18Chip final : public QWidget {
    Q_OBJECT
public:
    V18Chip(const QString &label, const QColor &color, QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_color;
};

/// A transient message bar with `text` in `context`'s window (none when there is no window):
/// neutral, or red when `ok` is false. UI thread.
void v18snack(QWidget *context, const QString &text, bool ok = true);
