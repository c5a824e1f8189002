/*
 * Routes both the load cycle's failure pane and `failureText` through `errText`, so the same
 * exception gives the same message in either place.
 */
#include "kits/mail/kit_screen.h"

#include "kits/mail/util.h"
#include "ui/kit/error_pane.h"

namespace velmail {

KitScreen::KitScreen(QWidget *parent) : KScreen(parent)
{
    loadCycle().setFailurePaneOptions([](std::exception_ptr error) {
        KErrorPane::Options options;
        options.message = errText(error);
        return options;
    });
}

QString KitScreen::failureText(std::exception_ptr error) const
{
    return errText(error);
}

} // namespace velmail
