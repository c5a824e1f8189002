#pragma once

#include "screen_test_env.h"

#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_item.h"

/// What the work-order view tests share: the common screen set-up with two foreign hosts
/// (one a look-alike of the workspace's) and the viewer's own fetch.
class WorkOrderTestEnv : public KScreenTestEnv {
public:
    explicit WorkOrderTestEnv(QSize window = QSize(420, 860))
        : KScreenTestEnv(window,
                         {"acme.brisel.test.evil.test", "elsewhere.example", "cdn.brisel.test"})
    {
        setViewerFetch({});
    }

    /// The viewer page on top of the root stack, or null.
    [[nodiscard]] KFileViewerScreen *viewer() const
    {
        return qobject_cast<KFileViewerScreen *>(navigator->top());
    }
};
