#pragma once

#include "core/json.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/tappable.h"
#include "viewers/viewer_item.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

/// The tone of a file: its colour and the name of its icon.
struct GyoumuFileTone {
    QColor color;
    QString icon;
};
/// Drawings (dxf, dwg) blue, PDF red, 3D models violet, images green, anything else slate.
[[nodiscard]] GyoumuFileTone gyoumuFileTone(const GyoumuCaseFile &file);
/// `gyoumuFileTone` of a file entry as it came.
[[nodiscard]] GyoumuFileTone gyoumuFileTone(const kjson::Object &file);

/// The viewer item of a case file: `pieceDrawingItem` when it opens from its own `open_url`,
/// else `projectFileItem` of its id, name, ticket, size and date label.
[[nodiscard]] KViewerItem gyoumuFileItem(const GyoumuCaseFile &file);

/// Pushes the viewer for the openable files (`id` and `ticket_id` at least 1), starting at
/// the tapped one (the first when it was dropped); completes when the viewer is closed, at
/// once when nothing can be shown.
QCoro::Task<void> openGyoumuFiles(QWidget *context, QList<kjson::Object> files, int index,
                                  QString lang, QString label);

/// One file as a chip in its tone: icon, name and the extension badge. The chip asks for the
/// whole name and may be narrowed to its row's width; the name is cut only when it does not fit
/// the width the chip was given. Owned by its parent; UI thread.
class GyoumuFileChip final : public KTappable {
    Q_OBJECT
public:
    GyoumuFileChip(kjson::Object file, std::function<void()> onTap, bool large,
                   QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] const kjson::Object &file() const { return m_file; }
    /// The name as drawn at the chip's present width (cut with "…" only when it does not fit).
    [[nodiscard]] QString shownName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] const QString &name() const { return m_case.name; }
    /// Everything but the name: padding, icon and gap, and the badge with its gap.
    [[nodiscard]] int frameWidth() const;
    kjson::Object m_file;
    /// The file read once: its name, its badge (the upper-cased extension) and its tone.
    GyoumuCaseFile m_case;
    QString m_badge;
    GyoumuFileTone m_tone;
    bool m_large;
};

/// One product of the section: product line, materials and processes, side by side when the
/// width inside its padding is at least 760. Owned by the section; UI thread.
class GyoumuProductBox final : public QWidget {
    Q_OBJECT
public:
    GyoumuProductBox(const QString &line, QWidget *materials, QWidget *processes,
                     QWidget *parent = nullptr);
    [[nodiscard]] bool sideBySide() const { return m_side; }
    static constexpr int kPadding = 14;
    static constexpr int kSideBySide = 760;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(bool side);
    class QBoxLayout *m_columns;
    QWidget *m_materials;
    QWidget *m_processes;
    bool m_side = false;
};
