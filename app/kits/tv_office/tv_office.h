#pragma once

// The face of the office kit: how a host makes the AI office view (its pixel art and world are
// the kit's model part, model/office_art/ and model/office_world/).

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"

#include <QString>

#include <functional>

/// What the AI office view is made from: its source (which may also be `AiScreenExtras`), the
/// language ("pt", "jp", "en", "tl"), the host, the V3 mode, the view's two further flags and
/// the view's key.
struct AiOfficeViewInput {
    AiScreenSource *source = nullptr;
    QString lang;
    VaduHost host;
    bool v3 = false;
    bool flagA = false;
    bool flagB = false;
    QString key;
};

class QWidget;

/// The hook through which the AI office view is made (filled by the kit part that draws it);
/// hosts show a placeholder page while it is empty. The caller owns the widget.
struct AiOfficeViewFactory {
    using Fn = std::function<QWidget *(const AiOfficeViewInput &input, QWidget *parent)>;
};

/// The AI office view over `input` (an `AiOfficeV2View`): the filler of `AiOfficeViewFactory`.
/// The caller owns the widget.
[[nodiscard]] QWidget *vaduAiOfficeView(const AiOfficeViewInput &input, QWidget *parent);
