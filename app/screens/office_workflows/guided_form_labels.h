#pragma once

#include "ui/theme/roles.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

// Shared by the guided form's files; defined in guided_form_frame.cpp.
namespace guided_frame {

/// The style sheet of the form's inputs.
QString inputSheet();
/// A plain-text label of `px` pixels in `weight` and `colour`, wrapping.
QLabel *text(const QString &value, int px = 14, QFont::Weight weight = QFont::Normal,
             QColor colour = KRole::kTextBody);

} // namespace guided_frame
