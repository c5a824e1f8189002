#pragma once

#include "viewers/viewer_item.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// The server's conversion service behind a file's own address (query parameter `preview`):
/// a status request ("auto") that answers pending, ready with a format, or anything else, and
/// one download per format. Only the workspace's own host is asked, with the bearer; nothing
/// follows redirects; each answer must have its format's content type and stay within its
/// size limit. The 2 s wait between status requests and the deadlines follow `KTimingScale`.

/// Polls the status (every 2 s, at most 16 times) until the preview is ready; none when the
/// address is foreign, the service says anything else, any request fails or `current` stops
/// answering true. Never fails.
QCoro::Task<std::optional<KHubPreview>> loadViewerHubPreview(QString url,
                                                             KViewerPlan::Current current);

/// One request of the service for a `preview` value ("auto", "dxf", "svg", "pdf", "png",
/// "glb") at an address that already carries it. Fails with `KViewerError`: "Invalid preview
/// origin", "Missing preview response", "Preview unavailable", "Preview exceeds size limit",
/// "Preview cancelled" (its deadline passed).
QCoro::Task<QByteArray> _fetchViewerHub(QString url, QString preview);

namespace kview {
/// `url` with its `preview` query parameter set to `value` (an earlier one replaced, every
/// other parameter kept).
[[nodiscard]] QString previewUrl(const QString &url, const QString &value);
/// The largest body accepted for a `preview` value (0 for an unknown one).
[[nodiscard]] qint64 hubLimit(const QString &preview);
} // namespace kview
