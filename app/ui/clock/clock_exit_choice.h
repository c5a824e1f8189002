#pragma once

#include <QColor>
#include <QPushButton>

/// One large choice of the exit question (break or definitive exit): an icon on a tile, then
/// the label, on a tinted ground with a border. objectName: its view key. UI thread.
class KClockExitChoice final : public QPushButton {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        QColor border;
        QColor text;
        QColor iconTile;
    };

    KClockExitChoice(const QString &key, const QString &icon, const QString &label, Look look,
                     QWidget *parent = nullptr);
};
