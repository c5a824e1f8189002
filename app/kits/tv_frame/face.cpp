/*
 * Chooses a check page by exact, case-sensitive view name and returns it newly allocated with no
 * parent passed, so the caller must take ownership.
 */
#include "kits/tv_frame/tv_frame.h"

#include "kits/tv_frame/check_page.h"
#include "kits/tv_frame/drawing_check_page.h"
#include "kits/tv_frame/modal_check_page.h"
#include "kits/tv_frame/model_check_page.h"

QWidget *vaduKitCheckPage(const QString &view, const QString &file)
{
    // An empty file gives "/uploads/models/flange-dn80.glb"; any other text is appended unchecked.
    if (view == QLatin1String("model"))
        return new VaduModelCheckPage(QStringLiteral("/uploads/models/") +
                                      (file.isEmpty() ? QStringLiteral("flange-dn80.glb") : file));
    if (view == QLatin1String("drawing"))
        return new VaduDrawingCheckPage(
            QStringLiteral("/uploads/drawings/") +
            (file.isEmpty() ? QStringLiteral("suporte-42b.dxf") : file));
    // Here an empty file gets no default.
    if (view == QLatin1String("modal"))
        return new VaduModalCheckPage(file);
    return new VaduCheckPage;
}
