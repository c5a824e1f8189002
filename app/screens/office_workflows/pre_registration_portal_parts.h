#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;

/// The small views the portal's sections share (pre_registration_portal_screen.cpp). UI thread.
namespace portal_view {

/// A wrapping plain-text label in `px` and `weight`.
[[nodiscard]] QLabel *plain(const QString &text, qreal px, QFont::Weight weight,
                            const QColor &color);
/// The same, selectable with the mouse.
[[nodiscard]] QLabel *selectable(const QString &text, qreal px, QFont::Weight weight,
                                 const QColor &color);
/// A filled navy button with an 18-pixel icon before the label.
[[nodiscard]] QPushButton *filled(const QString &label, const QString &icon);
/// An outlined button with an icon before the label.
[[nodiscard]] QPushButton *outlined(const QString &label, const QString &icon);

} // namespace portal_view
