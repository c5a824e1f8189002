#pragma once

#include <QWidget>

/// Keeps the content clear of the window's system insets. Desktop windows have none, so it
/// shows its child unchanged. Owns the child; UI thread.
class KIOSWindowInsets final : public QWidget {
    Q_OBJECT
public:
    KIOSWindowInsets(bool enabled, QWidget *child, QWidget *parent = nullptr);
};

/// Applies the application text scale to what it holds. The scale reaches every widget through
/// the application style (`KTheme::apply`), so this only marks where the scaled content starts.
/// Owns the child; UI thread.
class KAppTextScale final : public QWidget {
    Q_OBJECT
public:
    explicit KAppTextScale(QWidget *child, QWidget *parent = nullptr);
};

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

/// The chain of outer views around the root navigator, from the outside in: window insets, the
/// problem-report capture and its Ctrl+Shift+R shortcut (with a fresh report configuration),
/// the QA capture boundary (objectName "qa-shot"), the activity boundary and the text scale.
/// Returns the outermost view; `content` ends up innermost.
[[nodiscard]] QWidget *kWrapPage(QWidget *content);
