#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

/// A failed load of a work-order view: the message in bold and an outlined retry button
/// (view key `retryKey`) that runs `onRetry`. UI thread.
[[nodiscard]] QWidget *kRetryBox(const QString &message, const QString &retryLabel,
                                 const QString &retryKey, std::function<void()> onRetry);

/// The close button in the head of a sheet or dialog: closes the overlay holding `content`
/// with no result. `tip` is its tooltip and accessible name. UI thread.
[[nodiscard]] QToolButton *kOverlayCloseButton(QWidget *content, const QString &key,
                                               const QColor &color, const QString &tip);
