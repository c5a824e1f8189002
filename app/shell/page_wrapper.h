#pragma once

#include <QWidget>

/// Marks user activity: every mouse press and wheel turn inside it calls the work-habit
/// collector's `touch`. Watches the application's events without consuming any. Owns the
/// child; UI thread.
class KActivityBoundary final : public QWidget {
    Q_OBJECT
public:
    explicit KActivityBoundary(QWidget *child, QWidget *parent = nullptr);
    ~KActivityBoundary() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
};

/// The chain of outer views around the root navigator, from the outside in: the problem-report
/// capture and its Ctrl+Shift+R shortcut (with a fresh report configuration), then the activity
/// boundary, which is the QA capture boundary too (objectName "qa-shot"). Returns the outermost
/// view; `content` ends up innermost.
[[nodiscard]] QWidget *kWrapPage(QWidget *content);
