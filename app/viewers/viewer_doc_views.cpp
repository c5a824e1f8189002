/*
 * Shows spreadsheets as a scrolling grid and office documents as plain text cards. Both views
 * start with a loading ring, read their bytes in a coroutine (on a worker thread above a size
 * limit), then swap in either the finished content or a failure widget and emit shown(). Small
 * files are read without suspending, so all of this can finish inside the constructor, before
 * anyone can connect to the signal; the ready flag is therefore set before each emit. The sheet
 * view keeps the tabs it read and rebuilds its content for another selection, while each grid
 * works on its own copy of one tab.
 */
#include "viewers/viewer_doc_views.h"
#include "viewers/viewer_palette.h"

#include "ui/kit/format.h"
#include "viewers/viewer_controls.h"
#include "viewers/viewer_files.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_layout.h"

#include "core/detach.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "viewers/viewers_type.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>

namespace {

// Used for measuring and drawing cells and for both headers, so all of them share one size.
QFont sheetFont(bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(viewers_type::kSheetFontPt);
    font.setBold(bold);
    return font;
}

// Read-only view of one tab, which it borrows and does not copy. It emits no change signals, so
// the tab must stay in place and unchanged while the grid shows it.
class KSheetModel final : public QAbstractTableModel {
public:
    explicit KSheetModel(const SheetTab *tab, QObject *parent)
        : QAbstractTableModel(parent), m_tab(tab)
    {
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // A table's cells have no children, so a valid parent has to report zero rows; the same
        // goes for columns.
        return parent.isValid() ? 0 : int(m_tab->rows.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : m_tab->cols;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // at() hands back a pointer to an optional, so there are two ways to have no cell: a null
        // pointer and an empty optional. Both come out as a blank cell.
        const std::optional<SheetCell> *cell = m_tab->at(index.row(), index.column());
        if (!cell || !*cell)
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return (*cell)->text;
        // Passed as an int because the cell delegate reads it back with toInt() for drawText().
        // Numbers go to the right, other text to the left.
        if (role == Qt::TextAlignmentRole)
            return int(((*cell)->numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Sections count from 0 while row labels count from 1, so section 0 is labelled "1".
        // tapCell() builds its dialog title by the same rule.
        if (role == Qt::DisplayRole)
            return orientation == Qt::Horizontal ? sheetColumnName(section)
                                                 : QString::number(section + 1);
        if (role == Qt::TextAlignmentRole)
            return int((orientation == Qt::Horizontal ? Qt::AlignHCenter : Qt::AlignRight) |
                       Qt::AlignVCenter);
        return {};
    }

private:
    const SheetTab *m_tab;
};

// Data cells: one line of text inset 5 px, cut with "…", and the grid lines on the right and
// at the bottom.
class KSheetCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        // The view hands the same painter to one cell after another, so pen and font changes must
        // be undone; there is no early return between save and restore.
        p->save();
        p->setPen(viewpal::kSheetLine);
        // Each cell draws its right and bottom edge inside its own rectangle. Together these make
        // up the grid, without doubled lines between neighbours.
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QFont font = sheetFont(false);
            p->setFont(font);
            p->setPen(KRole::kText);
            // Five pixels of inset on both sides plus one for the grid line at the right and
            // bottom: a 96 px column leaves 85 px for text.
            const QRect inner = r.adjusted(5, 0, -6, -1);
            // drawText() would break the line at a newline, so line breaks become spaces before
            // the text is measured and cut. The dialog opened by a tap still gets the unchanged
            // text.
            QString line = text;
            line.replace(u'\n', u' ');
            const QString shown =
                QFontMetrics(font).elidedText(line, Qt::ElideRight, inner.width());
            p->drawText(inner, index.data(Qt::TextAlignmentRole).toInt(), shown);
        }
        p->restore();
    }
};

QPushButton *sheetButton(const QString &text, const QString &key, bool filled)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    button->setStyleSheet(
        filled ? QStringLiteral("QPushButton { background: " KCSS_ACCENT
                                "; color: white; border: none; border-radius: " KCSS_RADIUS_SMALL
                                "; padding: 0 "
                                "16px; font-weight: 600; }")
               : QStringLiteral("QPushButton { background: transparent; color: " KCSS_ACCENT
                                "; border: none; padding: 0 12px; font-weight: 600; }"));
    return button;
}

// Shows a cell's whole text in a dialog and waits for its answer. The parameters are taken by
// value because the coroutine goes on after its caller has returned; `context` is a QPointer
// because the grid may be replaced in the meantime.
QCoro::Task<void> showSheetCell(QPointer<QWidget> context, QString title, QString text,
                                ViewerStrings texts)
{
    // Checked before any widget is made, so the early return leaves nothing to clean up.
    KOverlayHost *host = context ? KOverlayHost::of(context.data()) : nullptr;
    if (!host)
        co_return;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("sheet-cell-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 18, 20, 12);
    column->setSpacing(10);
    QLabel *heading = kvw::viewLabel(title, KRole::kText, viewers_type::kViewerDocViewsHeadingPx,
                                     QFont::ExtraBold);
    heading->setObjectName(QStringLiteral("sheet-cell-title"));
    column->addWidget(heading);
    auto *body = new QPlainTextEdit;
    body->setObjectName(QStringLiteral("sheet-cell-text"));
    body->setReadOnly(true);
    body->setPlainText(text);
    body->setFrameShape(QFrame::NoFrame);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The text area grows between 60 and 280 px; longer text scrolls inside it.
    body->setMinimumHeight(60);
    body->setMaximumHeight(280);
    column->addWidget(body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *copy =
        sheetButton(texts.t(QStringLiteral("copy")), QStringLiteral("sheet-cell-copy"), false);
    QPushButton *close =
        sheetButton(texts.t(QStringLiteral("close")), QStringLiteral("sheet-cell-close"), true);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    column->addLayout(buttons);
    // The text is on the clipboard before the dialog closes. The `true` it closes with is what
    // tells the waiting coroutine that something was copied; the close button answers `false`.
    QObject::connect(copy, &QPushButton::clicked, box, [box, text] {
        QGuiApplication::clipboard()->setText(text);
        KOverlayHost::close(box, true);
    });
    QObject::connect(close, &QPushButton::clicked, box, [box] { KOverlayHost::close(box, false); });
    KOverlayOptions options;
    options.objectName = QStringLiteral("sheet-cell-dialog");
    options.maxWidth = 480;
    options.surface = Qt::white;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(box, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // A missing answer counts as not copied. `context` is tested again because it may have been
    // destroyed while the dialog was open.
    if (answer && answer->toBool() && context)
        KSnackBar::show(context.data(), texts.t(QStringLiteral("copied")));
}

// A sheet tab's chip: the name on a rounded pill, the chosen one filled.
QPushButton *sheetChip(const QString &name, int index, bool chosen)
{
    auto *chip = new QPushButton(kPlainButtonText(name));
    chip->setObjectName(QStringLiteral("sheet-tab-%1").arg(index));
    chip->setCheckable(true);
    chip->setChecked(chosen);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: " KCSS_TEXT_BODY
        "; border: 1px solid " KCSS_BORDER_STRONG "; border-radius: 14px;"
        " padding: 4px 12px; min-height: 20px; }"
        "QPushButton:checked { background: " KCSS_ACCENT_TINT "; color: " KCSS_ACCENT_STRONG
        "; border-color: " KCSS_ACCENT "; font-weight: 700; }"));
    return chip;
}

} // namespace

// Turns a reader's error code into a message for the user. Two codes are also text keys with their
// own wording; every other code gives the general loading failure, so a new code needs adding here
// before it can show its own text.
QString viewerReadMessage(const ViewerStrings &texts, const QString &code)
{
    if (code == u"too_big" || code == u"encrypted")
        return texts.t(code);
    return texts.t(QStringLiteral("load_failed"));
}

// --- Sheet grid -----------------------------------------------------------------------------

SheetGrid::SheetGrid(SheetTab tab, ViewerStrings texts, QWidget *parent)
    : QTableView(parent), m_tab(std::move(tab)), m_texts(std::move(texts))
{
    // The model points at this grid's own copy of the tab, which the initialiser list has already
    // filled.
    setModel(new KSheetModel(&m_tab, this));
    setItemDelegate(new KSheetCellDelegate(this));
    // The delegate draws the lines, so the built-in grid would add a second set.
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    // Cells cannot be selected or edited; clicked() is still emitted and opens the dialog, which
    // is where text can be selected and copied.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setCursor(Qt::PointingHandCursor);
    const QString headStyle =
        QStringLiteral("QHeaderView { background: " KCSS_SURFACE_MUTED "; }"
                       "QHeaderView::section { background: " KCSS_SURFACE_MUTED
                       "; color: " KCSS_TEXT_SECONDARY "; font-weight: bold; border: none;"
                       " border-right: 1px solid " KCSS_BORDER
                       "; border-bottom: 1px solid " KCSS_BORDER "; padding: 0 5px; }");
    QHeaderView *rows = verticalHeader();
    // Fixed sections keep every row at kRowHeight, whatever its text, and stop users from dragging
    // the edges.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setFixedWidth(kHeadWidth);
    rows->setStyleSheet(headStyle);
    rows->setFont(sheetFont(true));
    QHeaderView *cols = horizontalHeader();
    cols->setSectionResizeMode(QHeaderView::Fixed);
    cols->setMinimumSectionSize(1);
    cols->setFixedHeight(kRowHeight);
    cols->setHighlightSections(false);
    cols->setStyleSheet(headStyle);
    cols->setFont(sheetFont(true));
    rows->setHighlightSections(false);
    // Must come after setModel(): a header ignores sizes for sections it does not have yet.
    for (int c = 0; c < m_tab.cols; ++c)
        cols->resizeSection(c, columnWidth(m_tab, c));
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex &index) { tapCell(index.row(), index.column()); });
}

// Column width in pixels from the width stored in the tab, at 7.5 px per unit and held between 40
// and 360. A stored 12 gives 90 px, 3 gives 22.5 and is raised to 40, and 100 gives 750 and is cut
// to 360. A column without a stored width gets 96 px.
int SheetGrid::columnWidth(const SheetTab &tab, int col)
{
    const auto found = tab.colWidths.constFind(col);
    if (found == tab.colWidths.cend())
        return 96;
    return int(std::lround(std::clamp(found.value() * 7.5, 40.0, 360.0)));
}

// Blank cells and cells with empty text do not open a dialog.
void SheetGrid::tapCell(int row, int col)
{
    const std::optional<SheetCell> *cell = m_tab.at(row, col);
    if (!cell || !*cell || (*cell)->text.isEmpty())
        return;
    // The column's header name followed by the row number, so row index 4 ends in "5", matching
    // the row header.
    const QString title = sheetColumnName(col) + QString::number(row + 1);
    // The dialog runs on after this click handler returns. It receives copies of the text and the
    // strings, and a guarded pointer to the grid.
    kDetach(showSheetCell(QPointer<QWidget>(this), title, (*cell)->text, m_texts),
            QStringLiteral("sheet cell"));
}

// --- Sheet view -----------------------------------------------------------------------------

SheetView::SheetView(QString name, QByteArray bytes, ViewerStrings texts,
                     std::function<QWidget *(QString)> failure, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("viewer-sheet-view"));
    kvw::fillBackground(this, Qt::white);
    QVBoxLayout *column = kvw::bareColumn(this);
    column->addWidget(new KLoading);
    // A file of exactly kMaxFileBytes is still read; one byte more is refused.
    if (bytes.size() > ksheet::kMaxFileBytes) {
        // Refused before any decoding.
        m_error = QStringLiteral("too_big");
        // Set before present(), which emits shown() while the constructor is still running. A
        // caller cannot have connected by then and has to look at the ready state instead.
        m_ready = true;
        present();
        return;
    }
    load(std::move(name), std::move(bytes));
}

// Reads the file and hands the result to present(). Names ending in csv or tsv are decoded as text
// and give a single tab; anything else goes to the xlsx reader. Name and bytes are taken by value
// so that they live in the coroutine's frame across the wait.
QCoro::Task<void> SheetView::load(QString name, QByteArray bytes)
{
    // The view may be closed while a worker reads. After each wait this pointer is tested before
    // any member is touched; the locals belong to the coroutine and stay valid.
    QPointer<SheetView> guard(this);
    const QString ext = viewerExtOf(name);
    const bool large = bytes.size() > ksheet::kReadOffThread;
    SheetRead read;
    bool clean = true;
    if (ext == u"csv" || ext == u"tsv") {
        // Captures copies and not `this`, because it may run on a worker thread while the view is
        // being destroyed. The flag in the pair comes from the decoder and the tab from the CSV
        // reader.
        const auto csv = [bytes, ext, name]() -> std::pair<bool, SheetTab> {
            const std::pair<bool, QString> decoded = decodeViewerText(bytes);
            return {decoded.first, readCsv(decoded.second, ext, name)};
        };
        std::pair<bool, SheetTab> result;
        if (large) {
            QFuture<std::pair<bool, SheetTab>> future = QtConcurrent::run(csv);
            result = co_await future;
            if (!guard)
                co_return;
        } else {
            result = csv();
        }
        // False leads to the "not_utf8" strip above the grid. The workbook branches leave it true,
        // so the strip is limited to csv and tsv.
        clean = result.first;
        read.tabs = {std::move(result.second)};
    } else if (large) {
        QFuture<SheetRead> future = readXlsxInBackground(bytes);
        read = co_await future;
        if (!guard)
            co_return;
    } else {
        read = readXlsx(bytes);
    }
    m_tabs = std::move(read.tabs);
    m_error = read.error;
    m_clean = clean;
    m_ready = true;
    present();
}

// Reached from the chips through the event loop. The current index and indexes outside the tab
// list return without a rebuild.
void SheetView::select(int index)
{
    if (index == m_selected || index < 0 || index >= m_tabs.size())
        return;
    m_selected = index;
    present();
}

// Builds the whole content anew from the stored tabs, error and selection, then replaces what was
// there. It serves the first result, a refused file and each change of tab, and each path ends
// with shown().
void SheetView::present()
{
    // An error takes precedence over an empty tab list, which gets the "empty" message.
    if (!m_error.isEmpty() || m_tabs.isEmpty()) {
        const QString message = m_error.isEmpty() ? m_texts.t(QStringLiteral("empty"))
                                                  : viewerReadMessage(m_texts, m_error);
        // The caller's failure builder supplies the pane when there is one; otherwise the message
        // appears as a plain label.
        kvw::replaceContent(this, m_failure ? m_failure(message)
                                            : kvw::viewLabel(message, Qt::black, 14, 400));
        emit shown();
        return;
    }
    // The list is known to be non-empty here, so the upper bound is at least 0; std::clamp() needs
    // it to be no lower than the lower bound.
    m_selected = std::clamp(m_selected, 0, int(m_tabs.size()) - 1);
    const SheetTab &tab = m_tabs.at(m_selected);
    auto *content = new QWidget;
    QVBoxLayout *column = kvw::bareColumn(content);
    if (!m_clean)
        column->addWidget(vwHintBar(m_texts.t(QStringLiteral("not_utf8"))));
    // One strip covers both cases and names both limits, even when just the rows or just the
    // columns were cut.
    if (tab.truncatedRows || tab.truncatedCols)
        column->addWidget(vwHintBar(
            m_texts.f(QStringLiteral("truncated"), {{QStringLiteral("r"), ksheet::kMaxRows},
                                                    {QStringLiteral("c"), ksheet::kMaxCols}})));
    // A single sheet needs no chooser, so the chips appear from two tabs on.
    if (m_tabs.size() > 1) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("sheet-tabs"));
        auto *flow = new KFlowLayout(chips, 6, 6);
        flow->setContentsMargins(10, 8, 10, 8);
        for (int i = 0; i < m_tabs.size(); ++i) {
            QPushButton *chip = sheetChip(m_tabs.at(i).name, i, i == m_selected);
            connect(chip, &QPushButton::clicked, this, [this, i] {
                // Rebuilt from the event loop: the chip that was clicked goes with the rebuild.
                QMetaObject::invokeMethod(
                    this, [this, i] { select(i); }, Qt::QueuedConnection);
            });
            flow->addWidget(chip);
        }
        auto *scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("sheet-tabs-scroll"));
        scroll->setWidget(chips);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Chips wrap onto further lines; past 112 px the strip scrolls vertically, so a workbook
        // with many sheets leaves room for the grid.
        scroll->setMaximumHeight(112);
        scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        kvw::fillBackground(scroll->viewport(), Qt::white);
        column->addWidget(scroll);
    }
    // The chips above stay in place for an empty tab, so the user can still move to another one.
    // The grid pointer is cleared because this content has no grid.
    if (tab.isEmpty()) {
        QLabel *empty =
            kvw::viewLabel(m_texts.t(QStringLiteral("empty")), KRole::kTextMuted, 14, 400);
        empty->setObjectName(QStringLiteral("sheet-empty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty, 1);
        m_grid = nullptr;
    } else {
        // The grid takes the tab by value, so it does not depend on m_tabs or on the reference
        // used here.
        auto *grid = new SheetGrid(tab, m_texts);
        grid->setObjectName(QStringLiteral("sheet-grid-%1").arg(m_selected));
        column->addWidget(grid, 1);
        m_grid = grid;
    }
    kvw::replaceContent(this, content);
    emit shown();
}

// --- Office text view -----------------------------------------------------------------------

OfficeTextView::OfficeTextView(QString ext, QByteArray bytes, ViewerStrings texts,
                               std::function<QWidget *(QString)> failure, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_failure(std::move(failure))
{
    setObjectName(QStringLiteral("viewer-office-view"));
    kvw::fillBackground(this, KRole::kSurfaceMuted);
    QVBoxLayout *column = kvw::bareColumn(this);
    column->addWidget(new KLoading);
    // Below the size limit this returns with the content already in place, so the ring added above
    // is replaced before the view is first painted.
    load(std::move(ext), std::move(bytes));
}

// Same pattern as the sheet view: files above kReadOffThread are read on a worker, and the guard
// is tested after the wait, before present() touches the view.
QCoro::Task<void> OfficeTextView::load(QString ext, QByteArray bytes)
{
    QPointer<OfficeTextView> guard(this);
    OfficeRead read;
    if (bytes.size() > ksheet::kReadOffThread) {
        QFuture<OfficeRead> future = readOfficeTextInBackground(ext, bytes);
        read = co_await future;
        if (!guard)
            co_return;
    } else {
        read = readOfficeText(ext, bytes);
    }
    present(read);
}

// Builds one QTextDocument with a bordered frame for each page and puts it in a read-only editor,
// or shows the failure widget when the read failed or no page has a block.
void OfficeTextView::present(const OfficeRead &read)
{
    m_ready = true;
    m_pages = read.pages;
    // Pages alone are not enough: a presentation whose slides hold no blocks counts as empty. When
    // at least one page has text, the pages without any still get their card.
    const bool anyText = std::any_of(m_pages.cbegin(), m_pages.cend(),
                                     [](const OfficePage &page) { return !page.blocks.isEmpty(); });
    if (!read.ok() || !anyText) {
        const QString message =
            read.ok() ? m_texts.t(QStringLiteral("empty")) : viewerReadMessage(m_texts, read.error);
        kvw::replaceContent(this, m_failure ? m_failure(message)
                                            : kvw::viewLabel(message, Qt::black, 14, 400));
        emit shown();
        return;
    }
    auto *content = new QWidget;
    QVBoxLayout *column = kvw::bareColumn(content);
    column->addWidget(vwHintBar(m_texts.t(QStringLiteral("text_only"))));
    auto *editor = new QTextEdit;
    editor->setObjectName(QStringLiteral("viewer-office"));
    editor->setReadOnly(true);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor->viewport()->setAutoFillBackground(true);
    QPalette palette = editor->viewport()->palette();
    // A text edit's viewport is filled with the Base role, so this gives the muted ground on which
    // the white cards stand out.
    palette.setColor(QPalette::Base, KRole::kSurfaceMuted);
    editor->viewport()->setPalette(palette);
    // The editor is the parent because setDocument() does not take ownership. The document is
    // filled first and attached at the end, so the editor does not lay it out again after each
    // insertion.
    auto *document = new QTextDocument(editor);
    document->setDocumentMargin(12);
    QTextCursor cursor(document);
    QFont base = QGuiApplication::font();
    for (const OfficePage &page : std::as_const(m_pages)) {
        QTextFrameFormat card;
        card.setBackground(Qt::white);
        card.setBorder(1);
        card.setBorderBrush(KRole::kBorderStrong);
        card.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        card.setPadding(16);
        card.setBottomMargin(12);
        // insertFrame() leaves the cursor inside the new frame. Without this move to the end, the
        // next page's card would be nested in the previous one.
        cursor.movePosition(QTextCursor::End);
        QTextFrame *frame = cursor.insertFrame(card);
        QTextCursor inside = frame->firstCursorPosition();
        // A new frame already contains one empty block. The first paragraph reuses it, as
        // inserting another would leave a blank line at the top of the card.
        bool firstBlock = true;
        // Writes one paragraph at the `inside` cursor. An invalid `band` means no background, and
        // `below` is the gap to the next paragraph.
        const auto block = [&](const QString &text, qreal points, int weight, const QColor &color,
                               const QColor &band, qreal below) {
            QTextBlockFormat format;
            format.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
            format.setBottomMargin(below);
            if (band.isValid()) {
                format.setBackground(band);
                format.setLeftMargin(0);
                format.setTopMargin(0);
            }
            QTextCharFormat chars;
            QFont font = base;
            font.setPointSizeF(points);
            font.setWeight(QFont::Weight(weight));
            chars.setFont(font);
            chars.setForeground(color);
            if (firstBlock) {
                inside.setBlockFormat(format);
                inside.setBlockCharFormat(chars);
                firstBlock = false;
            } else {
                inside.insertBlock(format, chars);
            }
            // A line break inside a paragraph stays inside its block.
            QString line = text;
            line.replace(u'\n', QChar::LineSeparator);
            // The background reaches the edges of the block, so a space at each end keeps the
            // first and last characters of a table row off them.
            if (band.isValid())
                line = u' ' + line + u' ';
            inside.insertText(line, chars);
        };
        // Slide numbers start at 1; zero means the page has no number and gets no caption.
        if (page.slide > 0)
            block(m_texts.f(QStringLiteral("slide"), {{QStringLiteral("n"), page.slide}}),
                  viewers_type::kViewerDocViewsSlidePx, QFont::ExtraBold, KRole::kTextMuted,
                  QColor(), 8);
        for (const OfficeBlock &b : page.blocks) {
            // A block flagged as both heading and table row is drawn as a heading. Table rows get
            // a band and a gap of 2 instead of 6, which keeps the rows of one table close
            // together.
            if (b.heading)
                block(b.text, 17, 800, KRole::kText, QColor(), 6);
            else if (b.tableRow)
                block(b.text, 14, 400, KRole::kText, KRole::kSurfaceMuted, 2);
            else
                block(b.text, 14, 400, KRole::kText, QColor(), 6);
        }
    }
    editor->setDocument(document);
    column->addWidget(editor, 1);
    m_editor = editor;
    kvw::replaceContent(this, content);
    emit shown();
}
