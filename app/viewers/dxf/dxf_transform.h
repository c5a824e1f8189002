#pragma once

#include <QObject>
#include <QTransform>

/// The pan and zoom of a drawing view: a 2D transform from the fitted drawing to the screen,
/// shared by the drawing view and whatever lies over it (measuring). Owned by the caller; UI
/// thread.
class KDxfTransform final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const QTransform &value() const { return m_value; }
    void setValue(const QTransform &value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }
    /// The larger length of the linear part's two columns: the zoom on the more stretched axis.
    [[nodiscard]] double scale() const;

Q_SIGNALS:
    void changed();

private:
    QTransform m_value;
};
