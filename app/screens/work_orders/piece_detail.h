#pragma once

#include "core/json.h"
#include "screens/work_orders/piece_model.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/load_cycle.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KFileViewerScreen;
class KThumbSource;
class QScrollArea;
class QVBoxLayout;
class QBoxLayout;

/// How the piece list reads its endpoint: (path, query) → the answer. Screens of the floor
/// module hand in their own client; `pieceApiLoader()` is the application's.
using PieceLoader = std::function<QCoro::Task<kjson::Object>(QString path, kjson::Object query)>;
/// `KApi::get` on the workspace base URL followed by the path.
[[nodiscard]] PieceLoader pieceApiLoader();

/// The path of the parts-list endpoint.
inline constexpr char kPieceDetailPath[] = "/api/mobile/brisel/v1/material_piece_detail.php";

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
    kjson::Object m_drawing;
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
    bool m_highlighted;
    bool m_wide = false;
    QBoxLayout *m_lower = nullptr;
    QWidget *m_drawings = nullptr;
};

/// The parts list of one work order: loads `material_piece_detail` when first shown and shows
/// one card per piece; a scanned piece comes first, highlighted and scrolled to. See the
/// parameters below; a change of them does not reload. Loads run in the list's load cycle:
/// answers arriving after the list is gone, after a newer load or a change of language,
/// account or workspace are dropped. Owned by its host; UI thread.
class PieceDetailList final : public QWidget {
    Q_OBJECT
public:
    /// `initialLimit`: cards shown before "See all" when no piece is focused (0: all).
    /// `hideWhenEmpty`: nothing at all while loading, after a failure or without pieces.
    /// `header`: the first row (taken over), or null. `load`: null uses `pieceApiLoader()`.
    /// `focusMaterialId`: the scanned piece (0: none). `embedded`: sizes to its content inside
    /// a scrolling page; otherwise it scrolls itself with a padding of 12.
    PieceDetailList(int initialLimit, bool hideWhenEmpty, QWidget *header, qint64 ticketId,
                    PieceLoader load, QString lang, qint64 focusMaterialId = 0,
                    bool embedded = false, QWidget *parent = nullptr);
    ~PieceDetailList() override;

    /// Runs the load again (the retry button).
    void reload();

    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool collapsed() const { return m_collapsed; }
    [[nodiscard]] const QList<kjson::Object> &pieces() const { return m_pieces; }
    /// The cards shown, top to bottom.
    [[nodiscard]] QList<PieceCard *> cards() const;
    /// The first focused card, or null.
    [[nodiscard]] PieceCard *focusCard() const { return m_focusCard; }
    /// True while the list shows nothing at all.
    [[nodiscard]] bool isBlank() const;
    /// The scroll area that scrolls the list (its own, or the page's when embedded).
    [[nodiscard]] QScrollArea *scroller() const;

Q_SIGNALS:
    /// A load finished (pieces shown, empty or failed).
    void loaded();
    /// The scroll to the focused card ended.
    void focusScrolled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket);
    void rebuild();
    void scrollToFocus(int attempt);

    int m_initialLimit;
    bool m_hideWhenEmpty;
    QPointer<QWidget> m_header;
    qint64 m_ticketId;
    PieceLoader m_load;
    PieceStrings m_strings;
    qint64 m_focusMaterialId;
    bool m_embedded;

    QList<kjson::Object> m_pieces;
    KLoadCycle *m_cycle = nullptr;
    bool m_failed = false;
    bool m_collapsed = true;
    bool m_started = false;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QPointer<PieceCard> m_focusCard;
};

/// Opens the parts list of a work order in a bottom sheet 88 % of the window high and
/// completes when the sheet is closed.
QCoro::Task<void> showPieceSheet(QWidget *context, QString lang, PieceLoader load, qint64 ticketId);
