/*
 * Creates the kit's sales board and check pages, handing them out as plain QWidget pointers so
 * that callers need not know the classes.
 */
#include "kits/tv_presentation/tv_presentation.h"

#include "kits/tv_presentation/check_page.h"
#include "kits/tv_presentation/drawing_check_page.h"
#include "kits/tv_presentation/modal_check_page.h"
#include "kits/tv_presentation/model_check_page.h"
#include "kits/tv_presentation/sales_design_view.h"

QWidget *vaduSalesDesignView(VaduSource *source, const QString &lang, const VaduHost &host,
                             QWidget *parent)
{
    return new SalesDesignTvView(source, lang, host, parent);
}

bool vaduSalesDesignRelang(QWidget *view, const QString &lang)
{
    // The cast also yields null for a null or foreign widget, which is reported as false.
    auto *board = qobject_cast<SalesDesignTvView *>(view);
    if (board == nullptr)
        return false;
    // Passes the board its own host again, so only the language changes.
    board->configure(lang, board->host());
    return true;
}

QWidget *vaduKitCheckPage(const QString &view, const QString &file)
{
    // An empty `file` selects a sample, giving "/uploads/models/flange-dn80.glb" here.
    if (view == QLatin1String("model"))
        return new VaduModelCheckPage(QStringLiteral("/uploads/models/") +
                                      (file.isEmpty() ? QStringLiteral("flange-dn80.glb") : file));
    if (view == QLatin1String("drawing"))
        return new VaduDrawingCheckPage(
            QStringLiteral("/uploads/drawings/") +
            (file.isEmpty() ? QStringLiteral("suporte-42b.dxf") : file));
    if (view == QLatin1String("modal"))
        return new VaduModalCheckPage(file);
    return new VaduCheckPage;
}
