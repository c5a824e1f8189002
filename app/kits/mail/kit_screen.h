#pragma once

#include "ui/runtime/screen.h"

#include <QString>

#include <exception>

namespace velmail {

/// A screen of the mail kit: its failed-load pane and its failure texts speak the kit's words
/// for the failure (`errText`). UI thread.
class KitScreen : public KScreen {
    Q_OBJECT
public:
    explicit KitScreen(QWidget *parent = nullptr);

protected:
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
};

} // namespace velmail
