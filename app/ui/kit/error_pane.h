#pragma once

#include <QWidget>

#include <exception>
#include <functional>

class KKitLabel;
class KIconView;
class KOutlineButton;

/// The standard pane of a failed load. It reads the caught failure: a KApiError with status 403
/// is "forbidden" (lock, the missing permissions, never a retry), one with the code "too_large"
/// (an answer past its bound) "too big" (never a retry: the same answer would come again),
/// status 0 "offline", anything else (other statuses, other exception types) generic; offline and
/// generic offer "Try again" when a retry callback is given. Texts come from the current language.
/// Owned by its screen; UI thread.
///
/// Opt-in (`Options`): the failure's own words in place of the kind's standard sentence, and a
/// muted detail line under it (both plain text):
///
///     KErrorPane::Options o;
///     o.failureText = true;
///     o.detail = tr("stock_hint");
///     new KErrorPane(error, retry, o, this);
class KErrorPane final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Forbidden, TooBig, Offline, Generic };

    /// Additions to the standard pane; the defaults give the standard pane.
    struct Options {
        /// Show `failureTextOf(error)` as the message when it is not empty (forbidden and
        /// generic failures; offline keeps its sentence, its words are the transport's).
        bool failureText = false;
        /// A muted line under the message (view key "error_detail"); none when empty.
        QString detail;
        /// The screen's own sentence in place of the standard one of offline and generic
        /// failures (forbidden keeps its sentence); the standard one when empty.
        QString message;
        /// The retry button's own words; the shared "try again" when empty.
        QString retryText;
    };

    explicit KErrorPane(std::exception_ptr error, std::function<void()> onRetry = {},
                        QWidget *parent = nullptr);
    KErrorPane(std::exception_ptr error, std::function<void()> onRetry, Options options,
               QWidget *parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }
    /// What the pane classifies `error` as.
    [[nodiscard]] static Kind kindOf(std::exception_ptr error);
    /// The failure's own words: a KApiError's message (the shared "too big" sentence for an
    /// answer past its bound), another exception's `what()`; empty for anything else or blank
    /// words.
    [[nodiscard]] static QString failureTextOf(std::exception_ptr error);

signals:
    /// The retry button was pressed (emitted just before the callback runs).
    void retryRequested();

private:
    Kind m_kind;
    std::function<void()> m_onRetry;
};
