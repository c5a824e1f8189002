#pragma once

#include "core/json.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/tappable.h"

#include <QList>
#include <QWidget>

#include <QCoro/QCoroTask>

class KFileViewerScreen;
class KThumbSource;
class QBoxLayout;

/// The drawing tile of a piece: 132 × 110, the drawing's preview (decoded 400 wide) or its
/// kind, a zoom mark; a click opens the viewer on all drawings of the piece at this one.
/// Owned by its card; UI thread.
class PieceDrawingThumb final : public KTappable {
    Q_OBJECT
public:
    PieceDrawingThumb(kjson::Object drawing, QList<kjson::Object> drawings, QString lang,
                      QString title, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {132, 110}; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] KThumbSource *source() const { return m_source; }
    /// Opens the drawing page (also what a click does).
    void open();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// The drawing read once: its name, preview and kind.
    PieceDrawing m_drawing;
    QList<kjson::Object> m_drawings;
    QString m_lang;
    QString m_title;
    KThumbSource *m_source;
    bool m_started = false;
};

/// The viewer page of a piece's drawings, starting at `drawing` (or the first).
[[nodiscard]] KFileViewerScreen *pieceDrawingScreen(const kjson::Object &drawing, QString lang,
                                                    QString title,
                                                    const QList<kjson::Object> &drawings);

/// One piece: number, mark and name, quantity, facts, cutting and processing instructions,
/// next steps, offcuts and drawings; from 640 wide the drawings stand at the right. Plain or
/// highlighted (the scanned piece, with its badge). Owned by its list; UI thread.
class PieceCard final : public QWidget {
    Q_OBJECT
public:
    PieceCard(kjson::Object piece, QString lang, bool highlighted, QString badge,
              QWidget *parent = nullptr);
    [[nodiscard]] bool highlighted() const { return m_highlighted; }
    [[nodiscard]] const kjson::Object &piece() const { return m_piece; }
    /// True while the drawings stand beside the facts.
    [[nodiscard]] bool wide() const { return m_wide; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeColumns(bool wide);

    kjson::Object m_piece;
    /// The card's head read once.
    PieceRow m_row;
    bool m_highlighted;
    bool m_wide = false;
    QBoxLayout *m_lower = nullptr;
    QWidget *m_drawings = nullptr;
};
