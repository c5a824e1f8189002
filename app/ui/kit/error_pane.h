#pragma once

#include <QWidget>

#include <exception>
#include <functional>

class KKitLabel;
class KIconView;
class KOutlineButton;

/// The standard pane of a failed load. It reads the caught failure: a KApiError with status 403
/// is "forbidden" (lock, the missing permissions, never a retry), status 0 "offline", anything
/// else (other statuses, other exception types) generic; offline and generic offer "Try again"
/// when a retry callback is given. Texts come from the current language. Owned by its screen;
/// UI thread.
class KErrorPane final : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Forbidden, Offline, Generic };

    explicit KErrorPane(std::exception_ptr error, std::function<void()> onRetry = {},
                        QWidget *parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// What the pane classifies `error` as.
    [[nodiscard]] static Kind kindOf(std::exception_ptr error);

signals:
    /// The retry button was pressed (emitted just before the callback runs).
    void retryRequested();

private:
    Kind m_kind;
    std::function<void()> m_onRetry;
};
