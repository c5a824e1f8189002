#include "shell/page_wrapper.h"

#include "desktop/qa_shot.h"
#include "desktop/work_habits.h"
#include "kits/report/report.h"

#include <QApplication>
#include <QInputEvent>
#include <QVBoxLayout>

namespace {

void holdChild(QWidget *holder, QWidget *child)
{
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
}

} // namespace

KActivityBoundary::KActivityBoundary(QWidget *child, QWidget *parent) : QWidget(parent)
{
    holdChild(this, child);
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
        isAncestorOf(static_cast<QWidget *>(watched))) {
        // A press that no widget takes travels up to each parent in turn, as a new event with
        // the same time stamp, and passes this filter every time: count it once.
        const auto *input = static_cast<QInputEvent *>(event);
        if (type != m_lastType || input->timestamp() != m_lastTimestamp) {
            m_lastType = type;
            m_lastTimestamp = input->timestamp();
            BriselWorkHabits::instance().collector().touch();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *kWrapPage(QWidget *content)
{
    // Every level here is one more ancestor the style sheet reads for every widget of every
    // page: the activity boundary is the QA capture boundary too, and the text scale (which
    // reaches every widget through the application style) and the window insets (none on a
    // desktop) take no widget of their own.
    auto *boundary = new KActivityBoundary(content);
    boundary->setObjectName(QString::fromLatin1(KQaShot::kCaptureKey));
    return briselWrapForReports(boundary);
}
