#pragma once

#include <QPointer>
#include <QWidget>

/// Marks user activity: every mouse press and wheel turn inside `area` (the widget itself
/// included) calls the work-habit collector's `touch`. Watches the application's events
/// without consuming any; a child of `area`, so it ends with it. It is no widget of its own: a
/// wrapper level would be one more ancestor the style sheet reads for every widget inside. UI
/// thread.
class KActivityBoundary final : public QObject {
    Q_OBJECT
public:
    explicit KActivityBoundary(QWidget *area);
    ~KActivityBoundary() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_area;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
};

/// The chain of outer views around the root navigator, from the outside in: the problem-report
/// capture, then its Ctrl+Shift+R shortcut (with a fresh report configuration), which is the
/// activity boundary and the QA capture boundary too (objectName "qa-shot"). Returns the
/// outermost view; `content` ends up innermost.
[[nodiscard]] QWidget *kWrapPage(QWidget *content);
