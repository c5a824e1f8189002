#pragma once

// The face of the work-order views: what other folders use of them (the drawing tile and peek,
// the case files section and chips, the parts list and sheet). Their texts and readers without
// widgets are the model part (screens/work_orders/model/). Nothing else of this folder is seen
// outside it.

#include "core/json.h"
#include "screens/work_orders/model/case_files_page.h"
#include "screens/work_orders/model/drawing_page.h"
#include "screens/work_orders/model/piece_model.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/load_cycle.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class GyoumuFileChip;
class KThumbSource;
class PieceCard;
class QPainter;
class QScrollArea;
class QVBoxLayout;

// ---- drawings

/// The texts of the drawing tile and peek: the server's text for a key when it has one, else
/// the built-in Portuguese ("pt…"), Japanese ("jp", "ja…") or English text. Value type.
class DrawingTexts final {
public:
    /// `texts`: the server's texts (may be empty); `lang`: none for the session language.
    explicit DrawingTexts(kjson::Object texts = {}, std::optional<QString> lang = std::nullopt);
    [[nodiscard]] QString t(const QString &key) const;
    /// The built-in language used: "pt", "jp" or "en".
    [[nodiscard]] const QString &baseLang() const { return m_base; }

private:
    kjson::Object m_texts;
    QString m_base;
};

/// Drawing objects of work-order rows (`hero`, `thumb`, `count`, `items`; read into
/// `WorkOrderDrawing`, model/drawing_page.h) and their badges. Pure; any thread unless said
/// otherwise.
namespace drawings {
/// Paints the file's badge (`DrawingFile::badge`: "3D" on blue, else the extension on dark
/// slate) with its lower left corner at `bottomLeft`; nothing without a text. UI thread (fonts).
void paintBadge(QPainter &p, const QPointF &bottomLeft, const DrawingFile &file, bool large);
/// The badge's size (empty without a text).
[[nodiscard]] QSizeF badgeSize(const DrawingFile &file, bool large);
/// Paints a whole tile of `size` inside `area` (`size` + 6 square): frame, placeholder, the
/// preview when given, badge and count bubble. UI thread.
void paintTile(QPainter &p, const QRectF &area, const WorkOrderDrawing *drawing,
               const QImage &preview, qreal size);
} // namespace drawings

/// Pushes the viewer for the openable entries of `files`, starting at the tapped entry
/// `index` (the first openable one when it cannot be opened); completes when the viewer is
/// closed, at once when nothing can be opened.
QCoro::Task<void> openDrawingViewer(QWidget *context, QList<kjson::Object> files, int index,
                                    std::optional<QString> lang, QString label);

/// Opens the drawing peek (preview, file chips, "Open in viewer") and completes when it and
/// the viewer it opened are closed.
QCoro::Task<void> showDrawingPeek(QWidget *context, kjson::Object drawing,
                                  std::optional<QString> lang, kjson::Object texts, QString label);

/// The square drawing tile of a work-order row: the preview of its main drawing (decoded at
/// three times the edge), a type badge and a bubble with the number of files; a click opens
/// the peek. Without a `hero` an empty frame with the "no drawing" tooltip that does nothing.
/// Owned by its row; UI thread.
class DrawingThumb final : public KTappable {
    Q_OBJECT
public:
    DrawingThumb(std::optional<kjson::Object> drawing, int size, kjson::Object texts = {},
                 std::optional<QString> lang = std::nullopt, QString label = {},
                 QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasDrawing() const { return m_hasHero; }
    [[nodiscard]] KThumbSource *source() const { return m_source; }
    /// Opens the peek (what a click does when there is a drawing).
    void openPeek();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    kjson::Object m_drawing;
    /// The block read once.
    WorkOrderDrawing m_read;
    bool m_hasHero = false;
    int m_size;
    kjson::Object m_texts;
    std::optional<QString> m_lang;
    QString m_label;
    KThumbSource *m_source;
    bool m_started = false;
};

// ---- case files

/// The texts of the case files views in one language: the seven codes, "ja" as "jp", any
/// other code as "en"; a text missing in the language falls back as the interface texts do
/// (to Portuguese, then to the Japanese the area's text data declares), a key without a text
/// gives itself. Value type.
class GyoumuFilesStrings final {
public:
    explicit GyoumuFilesStrings(QString lang);
    [[nodiscard]] QString t(const QString &key) const;
    /// `t(key)` with every "{name}" replaced by its value's text form.
    [[nodiscard]] QString f(const QString &key, const QList<QPair<QString, QString>> &values) const;
    [[nodiscard]] const QString &lang() const { return m_lang; }

private:
    QString m_lang;
};

/// Files grouped by their trimmed `process_label`, groups and files in the order they come.
[[nodiscard]] QList<QPair<QString, QList<kjson::Object>>>
gyoumuGroupByProcess(const QList<kjson::Object> &files);

/// The chips of some files followed by `trailing` views, wrapping 6 apart; a chip opens the
/// viewer on these files at its own. Owned by its parent; UI thread.
class GyoumuFileChips final : public QWidget {
    Q_OBJECT
public:
    GyoumuFileChips(QList<kjson::Object> files, QString lang, QString label, bool large,
                    QList<QWidget *> trailing = {}, QWidget *parent = nullptr);
    [[nodiscard]] QList<GyoumuFileChip *> chips() const;
};

/// The files of a business case by product, material and process, with linking for users who
/// may edit. Loads when created; an answer without products, a 403 or a 404 hide it whole.
/// Loads run in the section's load cycle: answers arriving after it is gone, after a newer load
/// or change, or after a change of language, account or workspace are dropped. Owned by its
/// host page; UI thread.
class GyoumuCaseFilesSection final : public QWidget {
    Q_OBJECT
public:
    /// `header`: shown above the content (taken over), or null.
    GyoumuCaseFilesSection(qint64 id, QString lang, QWidget *header = nullptr,
                           QWidget *parent = nullptr);
    ~GyoumuCaseFilesSection() override;

    /// Loads again (the retry button, and after a failed change).
    void reload();

    [[nodiscard]] bool hidden() const { return m_hidden; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool hasModel() const { return m_model.has_value(); }
    [[nodiscard]] const GyoumuCaseFilesPage *model() const { return m_model ? &*m_model : nullptr; }

    /// Posts one change ("material_set", "process_set", "process_unlink" with their fields).
    void post(kjson::Object fields);

    /// The endpoint's address.
    [[nodiscard]] static QString url();

Q_SIGNALS:
    /// A load or a change was handled (shown, hidden or failed).
    void settled();

private:
    QCoro::Task<void> fetch(KLoadTicket ticket);
    QCoro::Task<void> runPost(kjson::Object fields);
    void apply(const kjson::Object &answer);
    void rebuild();
    QWidget *productBox(const GyoumuCaseProduct &product);
    QWidget *row(const QString &title, const QString &subtitle, bool greyed,
                 const QList<GyoumuCaseFile> &files, QList<QWidget *> buttons);
    QWidget *addButton(const QString &key, const QString &title, QList<qint64> linked,
                       std::function<kjson::Object(QList<qint64>)> makeFields);
    [[nodiscard]] QList<GyoumuCaseFile> caseFiles() const;
    [[nodiscard]] bool canEdit() const;

    qint64 m_id;
    GyoumuFilesStrings m_strings;
    QPointer<QWidget> m_header;
    std::optional<GyoumuCaseFilesPage> m_model;
    bool m_hidden = false;
    bool m_failed = false;
    bool m_busy = false;
    KLoadCycle *m_cycle = nullptr;
    QVBoxLayout *m_body = nullptr;
};

// ---- parts list

/// How the piece list reads its endpoint: (path, query) → the answer. Screens of the floor
/// module hand in their own client; `pieceApiLoader()` is the application's.
using PieceLoader = std::function<QCoro::Task<kjson::Object>(QString path, kjson::Object query)>;
/// `KApi::get` on the workspace base URL followed by the path.
[[nodiscard]] PieceLoader pieceApiLoader();

/// The path of the parts-list endpoint.
inline constexpr char kPieceDetailPath[] = "/api/mobile/brisel/v1/material_piece_detail.php";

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
    [[nodiscard]] PieceCard *focusCard() const;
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
    /// The pieces read once as the answer arrived, in the same order.
    QList<PieceRow> m_pieceRows;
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
