#pragma once

#include "core/json.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/tappable.h"
#include "viewers/viewer_item.h"

#include <QString>

class KThumbSource;

/// The name shortened for a tile: up to 34 characters unchanged, else without a final
/// extension of 2 to 5 letters or digits, else the first 11, "…" and the last 22. Counts code
/// points.
[[nodiscard]] QString drawingShortName(const QString &name);

/// The viewer item of a file (`projectFileItem` of its id, viewer name, ticket and size).
[[nodiscard]] KViewerItem drawingViewerItem(const DrawingFile &file);

/// One file of the peek: its preview (102 px), its short name and badge; a click runs the
/// given action. Owned by the peek; UI thread.
class DrawingFileTile final : public KTappable {
    Q_OBJECT
public:
    DrawingFileTile(DrawingFile file, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const DrawingFile &file() const { return m_file; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    DrawingFile m_file;
    QString m_short;
    KThumbSource *m_source;
    bool m_started = false;
};
