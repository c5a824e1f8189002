#include "screens/tasks/tasks_kpi.h"

#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/tasks_palette.h"
#include "screens/tasks/tasks_type.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPainter>

QString tasksKpiIcon(const QString &key, bool filled)
{
    if (key == u"overdue")
        return filled ? QStringLiteral("error") : QStringLiteral("error_outline");
    if (key == u"today")
        return filled ? QStringLiteral("watch_later") : QStringLiteral("schedule");
    if (key == u"next7")
        return filled ? QStringLiteral("event") : QStringLiteral("calendar_today");
    return filled ? QStringLiteral("check_circle") : QStringLiteral("check_circle_outline");
}

TasksKpiCell::TasksKpiCell(const tasks::TasksFigure &figure, bool selected, QWidget *parent)
    : KTappable(parent), m_key(figure.key), m_label(figure.label), m_value(figure.value),
      m_tone(taskspal::toneColour(figure.tone)), m_selected(selected)
{
    setObjectName(QStringLiteral("tasks_kpi_") + m_key);
    setAccessibleName(m_label + QStringLiteral(": ") + m_value);
    setTappable(m_key != u"done");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QColor TasksKpiCell::fill() const
{
    return m_selected ? taskspal::withAlpha(m_tone, 0.06) : taskspal::kCard;
}

QSize TasksKpiCell::sizeHint() const
{
    return {160, 76};
}

QSize TasksKpiCell::minimumSizeHint() const
{
    return {90, 76};
}

void TasksKpiCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), fill());
    const QRect box(14, (height() - 38) / 2, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(taskspal::withAlpha(m_tone, 0.12));
    p.drawRoundedRect(box, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    KIcons::named(tasksKpiIcon(m_key, true), m_tone).paint(&p, box.adjusted(9, 9, -9, -9));
    const int x = box.right() + 12;
    const int w = std::max(0, width() - x - 10);
    const QFont labelFont = KKitStyle::font(tasks_type::kTasksKpiCellLabelPx, QFont::DemiBold);
    p.setFont(labelFont);
    p.setPen(taskspal::kMuted);
    p.drawText(QRect(x, box.top() - 2, w, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(labelFont).elidedText(m_label, Qt::ElideRight, w));
    const QFont valueFont = KKitStyle::font(tasks_type::kTasksKpiCellPx, QFont::Bold);
    p.setFont(valueFont);
    p.setPen(taskspal::kDark);
    p.drawText(QRect(x, box.top() + 14, w, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(valueFont).elidedText(m_value, Qt::ElideRight, w));
    paintFeedback(p);
}

TasksKpiStrip::TasksKpiStrip(const QList<tasks::TasksFigure> &figures, const QString &selected,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tasks_kpi_strip"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    for (const tasks::TasksFigure &figure : figures) {
        const QString &key = figure.key;
        auto *cell = new TasksKpiCell(figure, !selected.isEmpty() && key == selected, this);
        if (key != u"done")
            connect(cell, &TasksKpiCell::clicked, this, [this, key] { Q_EMIT toggled(key); });
        row->addWidget(cell, 1);
        m_cells.append(cell);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TasksKpiStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(taskspal::kBorder, 1));
    p.setBrush(taskspal::kCard);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusCard,
                      KTheme::kRadiusCard);
    // The lines between the cells.
    for (int i = 1; i < m_cells.size(); ++i) {
        const int x = m_cells[i]->geometry().left() - 1;
        p.drawLine(QPointF(x + 0.5, 10), QPointF(x + 0.5, height() - 10));
    }
}
