#include "shell/page_wrapper.h"

#include "desktop/qa_shot.h"
#include "desktop/work_habits.h"
#include "kits/report/report.h"

#include <QApplication>
#include <QInputEvent>

KActivityBoundary::KActivityBoundary(QWidget *area) : QObject(area), m_area(area)
{
    qApp->installEventFilter(this);
}

KActivityBoundary::~KActivityBoundary()
{
    qApp->removeEventFilter(this);
}

bool KActivityBoundary::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::Wheel) && watched->isWidgetType() &&
        m_area && m_area->isAncestorOf(static_cast<QWidget *>(watched))) {
        // A press that no widget takes travels up to each parent in turn, as a new event with
        // the same time stamp, and passes this filter every time: count it once.
        const auto *input = static_cast<QInputEvent *>(event);
        if (type != m_lastType || input->timestamp() != m_lastTimestamp) {
            m_lastType = type;
            m_lastTimestamp = input->timestamp();
            BriselWorkHabits::instance().collector().touch();
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget *kWrapPage(QWidget *content)
{
    // Every level here is one more ancestor the style sheet reads for every widget of every
    // page: the report shortcut's view, which holds `content` alone and so covers what it
    // covers, is the activity boundary and the QA capture boundary too, and the text scale
    // (which reaches every widget through the application style) and the window insets (none
    // on a desktop) take no widget of their own.
    QWidget *outer = briselWrapForReports(content);
    QWidget *area = content->parentWidget();
    area->setObjectName(QString::fromLatin1(KQaShot::kCaptureKey));
    new KActivityBoundary(area);
    return outer;
}
