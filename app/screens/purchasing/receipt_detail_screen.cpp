/*
 * Shows one purchase receipt as numbered steps (order, delivery-slip evidence, confirmation of
 * arrival) plus an optional panel of cut labels, and carries out the actions started from them.
 * load() fetches the page with the scope given at construction and render() builds the whole
 * content anew from m_page; nothing is patched in place, so an action that changes the receipt
 * ends in reload(). The actions are coroutines that may outlive the screen, so those that use it
 * after a wait hold a QPointer and test it first. m_busy and the veil keep a second action from
 * starting during a request, and m_pendingReview carries a slip review that could not be saved
 * over to the next render.
 */
#include "screens/purchasing/receipt_detail_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/json_read.h"
#include "core/multipart_form.h"
#include "dadi/dadi.h"
#include "l10n/s.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/field_pages/model/receive_model.h"
#include "screens/purchasing/model/receipt_detail_model.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "screens/purchasing/receipt_evidence_dialog.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcReceiptDetail, "brisel.purchasing.receipt")

namespace receipt_detail {

/// The widest the field pages' receive dialog is shown.
constexpr int kReceiveDialogWidth = 720;

// Plain text is forced because most of what is shown comes from the server: a name such as
// "<b>A</b>" appears with its brackets and is not read as markup. Word wrap is on for each label
// made here, so a caller that needs a single line must turn it off again, as the cut quantities
// do. The label has no parent until the caller adds it to a layout.
QLabel *text(const QString &shown, qreal px, QFont::Weight weight, const QColor &color,
             bool selectable = false)
{
    auto *label = new KKitLabel(shown, px, weight, color);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// An empty `kind` leaves the property unset, and the icon then takes the colour meant for a filled
// button; "outlined" gets the primary colour instead, since its icon does not sit on a primary
// fill. The minimum height of 40 is a default the caller may raise. The button has no parent until
// it is put in a layout.
QPushButton *button(const QString &shown, const QString &name, const QString &kind = {},
                    const QString &icon = {})
{
    auto *b = new QPushButton(kPlainButtonText(shown));
    b->setObjectName(name);
    b->setMinimumHeight(40);
    b->setCursor(Qt::PointingHandCursor);
    if (!kind.isEmpty())
        b->setProperty("kind", kind);
    if (!icon.isEmpty())
        b->setIcon(
            KIcons::named(icon, kind == u"outlined" ? KTheme::kPrimary : KTheme::kOnPrimary));
    return b;
}

// Hands back two things: the host widget to place, and through `layout` the column inside it to
// fill. Whatever pointer the caller had in `layout` is overwritten. The host has no parent, so the
// caller must add it to a layout that will own it.
QWidget *column(QVBoxLayout *&layout, int spacing)
{
    auto *host = new QWidget;
    layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return host;
}

// A frame without a frame style, 1 px high, painted by its background alone. The auto-fill is what
// makes the Window colour of the palette show; without it the line would be invisible.
QWidget *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, KTheme::kLine);
    line->setPalette(palette);
    return line;
}

// Leaves out empty parts before joining, so no separator is left hanging: {"Cuts", "", "A7"} with
// " · " gives "Cuts · A7", and {"Cuts", ""} gives just "Cuts". If all parts are empty the result
// is an empty string.
QString joined(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

/// The facts of the order: each label above its value, in 3 columns from 1000 px, 2 from 650,
/// else 1, 12 apart.
class FactGrid final : public QWidget {
public:
    explicit FactGrid(const QList<ReceiptFact> &facts)
    {
        setObjectName(QStringLiteral("receipt-facts"));
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(12);
        for (const ReceiptFact &fact : facts) {
            QVBoxLayout *cellColumn = nullptr;
            QWidget *cell = column(cellColumn, 2);
            cell->setObjectName(QStringLiteral("receipt-fact"));
            cellColumn->addWidget(text(fact.label, purchasing_type::kFactGridNormalPx,
                                       QFont::Normal, KTheme::kMuted));
            cellColumn->addWidget(text(fact.value, purchasing_type::kFactGridBoldPx, QFont::Bold,
                                       KTheme::kText, true));
            // The stretch takes up the spare height when a neighbour in the same row wraps to more
            // lines, so label and value stay together at the top of the cell.
            cellColumn->addStretch(1);
            m_cells.append(cell);
        }
        // m_columns starts at 0, so this first call does not count as unchanged and really places
        // the cells. One column is the start; the first resize event picks the number that fits.
        arrange(1);
    }
    [[nodiscard]] int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = width();
        // Both limits belong to the wider layout: 1000 px gives 3 columns, 999 gives 2, 650 gives
        // 2 and 649 gives 1.
        arrange(w >= 1000 ? 3 : w >= 650 ? 2 : 1);
    }

private:
    // Places the cells again for another number of columns. Most resize events keep the number,
    // and the early return then spares the layout the work of taking out and adding each cell.
    void arrange(int columns)
    {
        if (columns == m_columns)
            return;
        // removeWidget() only takes the cell out of the layout; it remains a child of the grid
        // widget and is placed again below.
        for (QWidget *cell : std::as_const(m_cells))
            m_grid->removeWidget(cell);
        // Goes through all 3 possible columns, not just those in use: going from 3 columns to 1
        // must set the stretch of columns 1 and 2 back to 0, or they would keep a share of the
        // width while empty.
        for (int c = 0; c < 3; ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        // Fills row by row. With 2 columns, the cell at index 3 lands in row 3 / 2 = 1, column 3 %
        // 2 = 1; with 3 columns it starts row 1 at column 0.
        for (int i = 0; i < m_cells.size(); ++i)
            m_grid->addWidget(m_cells.at(i), i / columns, i % columns);
        m_columns = columns;
    }

    QGridLayout *m_grid;
    QList<QWidget *> m_cells;
    int m_columns = 0;
};

/// A step of the receipt: a bordered card with its bold title above its children.
QWidget *panel(const QString &title, const QString &name, QVBoxLayout *&body)
{
    auto *card = new KPaintedBox(KTheme::kSurface, KTheme::kLine, 1, KTheme::kRadiusCard);
    card->setObjectName(name);
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(16, 14, 16, 16);
    outer->setSpacing(10);
    QLabel *heading = text(title, purchasing_type::kPanelHeadingBoldPx, QFont::Bold, KTheme::kText);
    // The heading's object name derives from the card's: "receipt-step-order" gives
    // "receipt-step-order-title". Renaming a card renames its heading too.
    heading->setObjectName(name + QStringLiteral("-title"));
    outer->addWidget(heading);
    // `body` is the card's own layout with the heading already in it, so whatever the caller adds
    // follows below the title with the same spacing of 10.
    body = outer;
    return card;
}

/// The fields of a multipart request: `fields` as text parts, then the file (if any).
KMultipartForm form(const QList<std::pair<QString, QString>> &fields, const QString &path = {},
                    const QString &fileName = {})
{
    KMultipartForm out;
    for (const auto &[name, value] : fields)
        out.addField(name, value);
    // An empty path means a request of text fields alone, as compare() sends. With a path, the
    // file goes in a part named "file", whatever its own name is.
    if (!path.isEmpty())
        out.addFilePath(QStringLiteral("file"), path, fileName);
    return out;
}

/// The server's comparison of the slip values with the order.
QCoro::Task<kjson::Object> compare(kjson::Object scope, kjson::Object values)
{
    // Takes both objects by value, so the coroutine owns what it needs while it waits and does not
    // depend on the screen or the dialog that asked. A failed request is not caught here: the
    // exception reaches whoever awaits the comparison.
    QList<std::pair<QString, QString>> extra;
    for (const char *key : purchasing::kEvidenceKeys)
        extra.append({QString::fromLatin1(key), kjson::str(values, key)});
    // The action is sent twice, as a form field here and in the query of the address below. The
    // two must stay the same when either is changed.
    extra.append({QStringLiteral("action"), QStringLiteral("review_preview")});
    KMultipartForm fields = form(purchasing::receiptFields(scope, extra));
    QCoro::Task<kjson::Object> request = KApi::instance().postMultipart(
        KConfig::receiptDetailPage() + QStringLiteral("?action=review_preview"), std::move(fields));
    const kjson::Object answer = co_await std::move(request);
    co_return kjson::object(answer, "review");
}

} // namespace receipt_detail

// Only builds the frame, the refresh button and the hidden veil; the panels come with the first
// successful load. The scope passed in is kept for the life of the screen, since each load asks
// with it.
ReceiptDetailScreen::ReceiptDetailScreen(kjson::Object scope, QWidget *parent)
    : KScreen(parent), m_creationScope(std::move(scope))
{
    setObjectName(QStringLiteral("ReceiptDetailScreen"));
    setAutoFillBackground(true);
    // A failed reload replaces the content with the failure pane and does not leave the old
    // receipt in view. load() matches this by dropping m_page when it fails.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("receipt-detail"));
    m_frame.bar->setTitle(S::t(QStringLiteral("common_loading")));
    m_refresh = new QToolButton(m_frame.bar);
    m_refresh->setObjectName(QStringLiteral("receipt-detail-refresh"));
    m_refresh->setIcon(KIcons::named(QStringLiteral("sync"), KTheme::kText));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setToolTip(S::t(QStringLiteral("common_retry")).toHtmlEscaped());
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_frame.bar->addTrailing(m_refresh);

    // Over the page while busy: a thin bar, and no input reaches the page.
    m_veil = new QWidget(m_frame.scroll);
    m_veil->setObjectName(QStringLiteral("receipt-detail-busy"));
    // Needed so that setBusy() can move the keyboard focus onto the veil; covering the page alone
    // would stop the mouse but not the keys.
    m_veil->setFocusPolicy(Qt::StrongFocus);
    auto *veilColumn = new QVBoxLayout(m_veil);
    veilColumn->setContentsMargins(0, 0, 0, 0);
    auto *progress = new QProgressBar;
    // An equal minimum and maximum of 0 makes Qt show a running bar without a percentage, as the
    // length of a request is not known.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(3);
    veilColumn->addWidget(progress);
    veilColumn->addStretch(1);
    m_veil->hide();
    // The veil must follow the size of the scroll area, so the screen listens to that widget's
    // resize events in eventFilter().
    m_frame.scroll->installEventFilter(this);
}

// Before the first answer, and after a failed load, this is the scope the screen was created with;
// once a page is there, it is the scope the server sent back. The requests that act on the receipt
// use this one, whereas load() keeps to the creation scope. It returns a copy, so callers can add
// their own keys freely.
kjson::Object ReceiptDetailScreen::scope() const
{
    return m_page ? m_page->scope : m_creationScope;
}

bool ReceiptDetailScreen::canEdit() const
{
    return m_page && m_page->canEdit;
}

// The labels arrive with the page, so without one each label is an empty string. Texts needed
// before a load or after a failed one have to come from S::t() instead.
QString ReceiptDetailScreen::l(const char *key) const
{
    return m_page ? m_page->label(key) : QString();
}

// The retry caption is taken from S::t() because a failed load leaves no page, and l() would give
// an empty caption.
KErrorPane::Options ReceiptDetailScreen::failurePaneOptions() const
{
    KErrorPane::Options options;
    options.failureText = true;
    options.retryText = S::t(QStringLiteral("common_retry"));
    return options;
}

// Only watches: the event is passed on to the base class and not swallowed, so the scroll area
// still handles its own resize.
bool ReceiptDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame.scroll && event->type() == QEvent::Resize)
        placeVeil();
    return KScreen::eventFilter(watched, event);
}

// Sizes the veil to the whole scroll area and lifts it above its siblings. The lift matters after
// render(), as newly shown content could otherwise lie over the veil.
void ReceiptDetailScreen::placeVeil()
{
    m_veil->setGeometry(m_frame.scroll->rect());
    m_veil->raise();
}

// Must be paired: each path of an action that sets busy and still has a live screen has to clear
// it, or the page stays covered and further actions return at once. The refresh button is disabled
// separately because it sits in the bar, outside the area the veil covers.
void ReceiptDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_refresh->setEnabled(!busy);
    placeVeil();
    m_veil->setVisible(busy);
    // Takes the focus away from the button that was just pressed; otherwise Space would press it
    // again under the veil. This comes after setVisible(), since a hidden widget cannot hold the
    // focus.
    if (busy)
        m_veil->setFocus();
}

void ReceiptDetailScreen::message(std::exception_ptr error)
{
    KSnackBar::show(this, KLoadCycle::defaultFailureText(error), KSnackTone::Failure);
}

// Fetches the page and renders it if the ticket is still valid after the wait. A failure is not
// shown here but thrown on to the load cycle, which has been set to show the failure pane.
QCoro::Task<void> ReceiptDetailScreen::load(KLoadTicket ticket)
{
    // A copy, so the extra key goes into this request only and m_creationScope stays as it was
    // given.
    kjson::Object query = m_creationScope;
    query["cuts_ui"] = "1";
    try {
        QCoro::Task<kjson::Object> request =
            KApi::instance().get(KConfig::receiptDetailPage(), std::move(query));
        const kjson::Object answer = co_await std::move(request);
        // Tested right after the wait and before any member is touched: an answer that has been
        // overtaken must not replace the page of a newer load.
        if (!ticket)
            co_return;
        m_page = ReceiptDetailPage::fromJson(answer);
    } catch (...) {
        if (ticket) {
            // The failure pane says what went wrong; the bar no longer claims to be loading.
            m_page.reset();
            m_frame.bar->setTitle(S::t(QStringLiteral("receipt_detail_title")));
        }
        throw;
    }
    render();
}

// Needs m_page to be set; load() calls it only after storing a fresh answer. Everything below the
// bar is rebuilt, so widget pointers from an earlier render must not be kept. State that has to
// survive a reload belongs in members, as m_pendingReview does.
void ReceiptDetailScreen::render()
{
    m_frame.bar->setTitle(m_page->title);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("receipt-detail-content"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceXl);
    list->setSpacing(KTheme::kSpaceM);
    list->addWidget(orderPanel());
    list->addWidget(evidencePanel());
    list->addWidget(confirmPanel());
    // The cuts panel is the only one that may be missing; it returns null when there is nothing to
    // cut. The stretch that follows keeps the cards at the top of a tall window.
    if (QWidget *cuts = cutsPanel())
        list->addWidget(cuts);
    list->addStretch(1);
    m_frame.showContent(content);
    placeVeil();
}

// Like the other panels, it reads *m_page by reference. That holds because the panel is built in
// one go without waiting; anything a button needs later must be copied into its lambda.
QWidget *ReceiptDetailScreen::orderPanel()
{
    const ReceiptDetailPage &page = *m_page;
    QVBoxLayout *body = nullptr;
    QWidget *card = receipt_detail::panel(QStringLiteral("1 · ") + l("detail_step_order"),
                                          QStringLiteral("receipt-step-order"), body);
    QLabel *code = receipt_detail::text(page.code, purchasing_type::kOrderPanelCodeBoldPx,
                                        QFont::Bold, KTheme::kText, true);
    code->setObjectName(QStringLiteral("receipt-code"));
    body->addWidget(code);
    const QString suppliers = page.suppliers.join(QStringLiteral(" / "));
    QLabel *ticket = receipt_detail::text(
        page.ticketCode + QStringLiteral(" · ") + page.ticketTitle,
        purchasing_type::kOrderPanelTicketDemiBoldPx, QFont::DemiBold, KTheme::kText);
    ticket->setObjectName(QStringLiteral("receipt-ticket"));
    body->addWidget(ticket);
    QLabel *client = receipt_detail::text(page.client + QStringLiteral(" · ") + suppliers,
                                          purchasing_type::kOrderPanelClientNormalPx, QFont::Normal,
                                          KTheme::kMuted);
    client->setObjectName(QStringLiteral("receipt-client"));
    body->addWidget(client);
    body->addSpacing(6);
    // Status and quantities share one line: a status "Partial" with 4 received of 10 ordered reads
    // "Partial · 4 / 10".
    QLabel *status = receipt_detail::text(page.status + QStringLiteral(" · ") + page.totalReceived +
                                              QStringLiteral(" / ") + page.totalOrdered,
                                          purchasing_type::kOrderPanelStatusDemiBoldPx,
                                          QFont::DemiBold, KTheme::kText);
    status->setObjectName(QStringLiteral("receipt-status"));
    body->addWidget(status);
    const QString &priority = page.priority;
    if (!priority.isEmpty()) {
        QLabel *shown = receipt_detail::text(priority, purchasing_type::kOrderPanelShownDemiBoldPx,
                                             QFont::DemiBold, pupal::kPriority);
        shown->setObjectName(QStringLiteral("receipt-priority"));
        body->addWidget(shown);
    }
    if (!page.facts.isEmpty()) {
        body->addSpacing(4);
        body->addWidget(new receipt_detail::FactGrid(page.facts));
    }
    return card;
}

// Shows the slips already attached to anyone who can open the receipt; the buttons that add a slip
// or save a review appear only when the page may be edited.
QWidget *ReceiptDetailScreen::evidencePanel()
{
    const ReceiptDetailPage &page = *m_page;
    QVBoxLayout *body = nullptr;
    QWidget *card = receipt_detail::panel(QStringLiteral("2 · ") + l("detail_step_evidence"),
                                          QStringLiteral("receipt-step-evidence"), body);
    body->addWidget(receipt_detail::text(l("detail_dossier_hint"),
                                         purchasing_type::kEvidencePanelNormalPx, QFont::Normal,
                                         KTheme::kMuted));
    const bool editable = canEdit();
    // Appears when an earlier slip was attached but saving its review failed. The review is held
    // in memory only, so the button is gone once the screen is closed and opened again.
    if (m_pendingReview && editable) {
        QPushButton *retry = receipt_detail::button(l("confirm") + QStringLiteral(" · ") +
                                                        l("purchase_nohinsho_check_action"),
                                                    QStringLiteral("receipt-review-retry"));
        connect(retry, &QPushButton::clicked, this, [this] {
            kDetach(retryReview(), QStringLiteral("saving a delivery-slip review"));
        });
        body->addWidget(retry);
    }
    if (editable) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QPushButton *ocr =
            receipt_detail::button(l("detail_method_ocr"), QStringLiteral("receipt-evidence-ocr"),
                                   QStringLiteral("outlined"), QStringLiteral("receipt_long"));
        QPushButton *file = receipt_detail::button(
            l("detail_method_file"), QStringLiteral("receipt-evidence-file-button"),
            QStringLiteral("outlined"), QStringLiteral("note_add"));
        // Both buttons lead to pick(); true has the slip read first and its checked values saved,
        // false goes to the check dialog without a reading.
        for (QPushButton *b : {ocr, file}) {
            b->setMinimumHeight(48);
            row->addWidget(b);
        }
        row->addStretch(1);
        connect(ocr, &QPushButton::clicked, this,
                [this] { kDetach(pick(true), QStringLiteral("reading a delivery slip")); });
        connect(file, &QPushButton::clicked, this,
                [this] { kDetach(pick(false), QStringLiteral("attaching a delivery slip")); });
        body->addLayout(row);
    }
    const QList<ReceiptDocument> &documents = page.attachments;
    for (const ReceiptDocument &document : documents) {
        const QString &id = document.id;
        auto *rowBody = new QWidget;
        auto *row = new QHBoxLayout(rowBody);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        auto *icon = new QLabel;
        icon->setPixmap(
            KIcons::named(QStringLiteral("description"), KTheme::kMuted).pixmap(22, 22));
        row->addWidget(icon);
        QVBoxLayout *texts = nullptr;
        QWidget *textHost = receipt_detail::column(texts, 2);
        // Text and icon let mouse events through to the card, so a click anywhere on them opens
        // the document. The download button is left as it is and takes its own clicks; it must not
        // get this attribute.
        textHost->setAttribute(Qt::WA_TransparentForMouseEvents);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(receipt_detail::text(document.name,
                                              purchasing_type::kEvidencePanelDemiBoldPx,
                                              QFont::DemiBold, KTheme::kText));
        texts->addWidget(receipt_detail::text(document.createdAt,
                                              purchasing_type::kEvidencePanelNormalPx2,
                                              QFont::Normal, KTheme::kMuted));
        row->addWidget(textHost, 1);
        auto *save = new QToolButton;
        save->setObjectName(QStringLiteral("receipt-attachment-download-") + id);
        save->setIcon(KIcons::named(QStringLiteral("download"), KTheme::kPrimary));
        save->setAutoRaise(true);
        save->setCursor(Qt::PointingHandCursor);
        save->setToolTip(l("financial_attachment_download_action").toHtmlEscaped());
        row->addWidget(save);
        auto *rowHost = new KCard(rowBody, QMargins(10, 8, 6, 8), true);
        rowHost->setObjectName(QStringLiteral("receipt-attachment-") + id);
        rowHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        rowHost->setAccessibleName(document.name);
        // The document is captured by value: `document` is a reference into m_page, which a reload
        // replaces.
        connect(rowHost, &QAbstractButton::clicked, this, [this, document] {
            kDetach(attachment(document, false), QStringLiteral("viewing a receipt document"));
        });
        connect(save, &QToolButton::clicked, this, [this, document] {
            kDetach(attachment(document, true), QStringLiteral("saving a receipt document"));
        });
        body->addWidget(rowHost);
    }
    if (documents.isEmpty()) {
        QLabel *empty = receipt_detail::text(l("purchase_nohinsho_empty"),
                                             purchasing_type::kEvidencePanelEmptyNormalPx,
                                             QFont::Normal, KTheme::kMuted);
        empty->setObjectName(QStringLiteral("receipt-attachments-empty"));
        body->addWidget(empty);
    }
    if (page.hasReview) {
        body->addWidget(receipt_detail::divider());
        body->addWidget(receipt_detail::text(l("purchase_nohinsho_check_action"),
                                             purchasing_type::kEvidencePanelBoldPx, QFont::Bold,
                                             KTheme::kText));
        for (const QString &line : page.reviewLines) {
            QLabel *shown = receipt_detail::text(line, purchasing_type::kEvidencePanelShownNormalPx,
                                                 QFont::Normal, KTheme::kText);
            shown->setObjectName(QStringLiteral("receipt-review-line"));
            body->addWidget(shown);
        }
    }
    return card;
}

// Lists the ordered lines with what has arrived, and offers to receive one line or the whole
// order. Both ways end in receive(), which tells them apart by whether it is given a line.
QWidget *ReceiptDetailScreen::confirmPanel()
{
    const ReceiptDetailPage &page = *m_page;
    QVBoxLayout *body = nullptr;
    QWidget *card = receipt_detail::panel(QStringLiteral("3 · ") + l("detail_step_confirm"),
                                          QStringLiteral("receipt-step-confirm"), body);
    body->addWidget(receipt_detail::text(l("detail_physical_only"),
                                         purchasing_type::kConfirmPanelNormalPx, QFont::Normal,
                                         KTheme::kMuted));
    const QString labelUrl = page.labelUrl;
    if (!labelUrl.isEmpty()) {
        QPushButton *print = receipt_detail::button(
            l("logistics_print_label"), QStringLiteral("receipt-print-labels"),
            QStringLiteral("outlined"), QStringLiteral("print"));
        auto *row = new QHBoxLayout;
        row->addWidget(print);
        row->addStretch(1);
        body->addLayout(row);
        const QString code = page.code;
        connect(print, &QPushButton::clicked, this, [this, labelUrl, code] {
            kDetach(DadiPrint::receiptLabels(this, labelUrl, code),
                    QStringLiteral("printing receipt labels"));
        });
    }
    // Gathered while the lines are drawn, because the button for the whole order stands below them
    // and is pointless when no line can be received.
    bool anyReceivable = false;
    for (const ReceiptLine &item : page.items) {
        const QString &id = item.id;
        auto *box = new KPaintedBox(KTheme::kPage, KTheme::kLine, 1, KTheme::kRadiusSmall);
        box->setObjectName(QStringLiteral("receipt-item-") + id);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        QVBoxLayout *texts = nullptr;
        QWidget *textHost = receipt_detail::column(texts, 3);
        texts->addWidget(receipt_detail::text(item.name, purchasing_type::kConfirmPanelBoldPx,
                                              QFont::Bold, KTheme::kText));
        const QString &destination = item.destinationLabel;
        if (!destination.isEmpty())
            texts->addWidget(receipt_detail::text(
                item.destinationTitle + QStringLiteral(": ") + destination,
                purchasing_type::kConfirmPanelBoldPx2, QFont::Bold, KTheme::kText));
        // Received before ordered, then unit and expected date: 3 of 10 pieces reads "3 / 10 pcs ·
        // " followed by the date text as the server sent it.
        texts->addWidget(receipt_detail::text(
            item.received + QStringLiteral(" / ") + item.ordered + QLatin1Char(' ') + item.unit +
                QStringLiteral(" · ") + item.etaRaw,
            purchasing_type::kConfirmPanelNormalPx, QFont::Normal, KTheme::kText));
        const QString &statusLabel = item.statusLabel;
        if (!statusLabel.isEmpty())
            texts->addWidget(receipt_detail::text(statusLabel,
                                                  purchasing_type::kConfirmPanelDemiBoldPx,
                                                  QFont::DemiBold, KTheme::kMuted));
        const qint64 stock = item.linkedStockItemId;
        // An id of 0 or less counts as no linked stock item and shows nothing; 42 shows "#42".
        if (stock > 0) {
            QLabel *linked = receipt_detail::text(QStringLiteral("#") + QString::number(stock),
                                                  purchasing_type::kConfirmPanelLinkedDemiBoldPx,
                                                  QFont::DemiBold, KTheme::kMuted);
            linked->setObjectName(QStringLiteral("receipt-item-stock"));
            texts->addWidget(linked);
        }
        row->addWidget(textHost, 1);
        if (item.receivable) {
            anyReceivable = true;
            QPushButton *arrival = receipt_detail::button(l("detail_register_arrival"),
                                                          QStringLiteral("receipt-arrival-") + id);
            // Copies the line's JSON object into the lambda, since receive() hands the line itself
            // to the dialog and not its position in the list.
            connect(arrival, &QPushButton::clicked, this, [this, line = item.line] {
                kDetach(receive(line), QStringLiteral("receiving a purchase line"));
            });
            row->addWidget(arrival, 0, Qt::AlignVCenter);
        }
        body->addWidget(box);
    }
    // Two conditions: the page may be edited and at least one line can still be received. An order
    // that has arrived in full shows its lines without this button.
    if (canEdit() && anyReceivable) {
        QPushButton *order = receipt_detail::button(l("purchase_receipts_receive_order"),
                                                    QStringLiteral("receipt-receive-order"), {},
                                                    QStringLiteral("inventory_2"));
        connect(order, &QPushButton::clicked, this, [this] {
            kDetach(receive(std::nullopt), QStringLiteral("receiving a purchase order"));
        });
        body->addWidget(order);
    }
    return card;
}

// Returns null without building anything if there are no groups, and render() then leaves the
// panel out. Otherwise there is one box per group, with its own print button above its cut lines.
QWidget *ReceiptDetailScreen::cutsPanel()
{
    const ReceiptCuts &cuts = m_page->cuts;
    const QList<ReceiptCutGroup> &groups = cuts.groups;
    if (groups.isEmpty())
        return nullptr;
    auto *card = new KPaintedBox(KTheme::kSurface, KTheme::kLine, 1, KTheme::kRadiusCard);
    card->setObjectName(QStringLiteral("receipt-cuts"));
    auto *body = new QVBoxLayout(card);
    body->setContentsMargins(16, 14, 16, 16);
    body->setSpacing(10);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::named(QStringLiteral("content_cut"), KTheme::kText).pixmap(22, 22));
    head->addWidget(icon);
    head->addWidget(receipt_detail::text(cuts.title, purchasing_type::kCutsPanelBoldPx, QFont::Bold,
                                         KTheme::kText));
    const QString &labelsText = cuts.labelsText;
    if (!labelsText.isEmpty()) {
        auto *chip = new KPaintedBox(KTheme::kChip, KTheme::kLine, 1, KTheme::kRadiusPill);
        auto *chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(10, 2, 10, 2);
        chipRow->addWidget(receipt_detail::text(labelsText, purchasing_type::kCutsPanelDemiBoldPx,
                                                QFont::DemiBold, KTheme::kSlate));
        head->addWidget(chip);
    }
    head->addStretch(1);
    body->addLayout(head);
    const QString &hint = cuts.hint;
    if (!hint.isEmpty())
        body->addWidget(receipt_detail::text(hint, purchasing_type::kCutsPanelNormalPx,
                                             QFont::Normal, KTheme::kMuted));
    for (int g = 0; g < groups.size(); ++g) {
        const ReceiptCutGroup &group = groups.at(g);
        auto *box =
            new KPaintedBox(KTheme::kSurface, KTheme::kNeutralLine, 1, KTheme::kRadiusSmall);
        box->setObjectName(QStringLiteral("receipt-cuts-group"));
        auto *groupColumn = new QVBoxLayout(box);
        groupColumn->setContentsMargins(12, 10, 12, 10);
        groupColumn->setSpacing(8);
        const QString &caseCode = group.caseCode;
        // With the caption "Case", code "K12" and labels text "3 labels" the heading reads "Case
        // K12 · 3 labels"; without a code the caption is dropped too and only "3 labels" is left.
        QStringList heading;
        if (!caseCode.isEmpty())
            heading.append(cuts.caseCaption + QLatin1Char(' ') + caseCode);
        heading.append(group.labelsText);
        QLabel *title = receipt_detail::text(receipt_detail::joined(heading, QStringLiteral(" · ")),
                                             purchasing_type::kCutsPanelTitleBoldPx, QFont::Bold,
                                             KTheme::kText);
        title->setObjectName(QStringLiteral("receipt-cuts-heading"));
        groupColumn->addWidget(title);
        QPushButton *print = receipt_detail::button(
            cuts.printLabel, QStringLiteral("receipt-cuts-print-") + group.ticketId, {},
            QStringLiteral("print"));
        // The lambda holds the position of the group and not a reference to it, so it never points
        // into a page that has been replaced. printCuts() checks the position again before using
        // it.
        connect(print, &QPushButton::clicked, this,
                [this, g] { kDetach(printCuts(g), QStringLiteral("printing cut labels")); });
        groupColumn->addWidget(print);
        for (const ReceiptCut &line : group.lines) {
            groupColumn->addWidget(receipt_detail::divider());
            auto *row = new QHBoxLayout;
            row->setSpacing(10);
            QVBoxLayout *left = nullptr;
            QWidget *leftHost = receipt_detail::column(left, 2);
            left->addWidget(receipt_detail::text(line.name, purchasing_type::kCutsPanelBoldPx2,
                                                 QFont::Bold, KTheme::kText));
            const QString &product = line.product;
            if (!product.isEmpty())
                left->addWidget(receipt_detail::text(product, purchasing_type::kCutsPanelNormalPx2,
                                                     QFont::Normal, KTheme::kMuted));
            left->addWidget(receipt_detail::text(cuts.cutCaption + QStringLiteral(": ") + line.cut,
                                                 purchasing_type::kCutsPanelBoldPx3, QFont::Bold,
                                                 KTheme::kText));
            // Size and next step are optional and go through the same test: a caption is shown
            // only if its value is not empty, so no line ends in a bare colon.
            const std::pair<const QString &, const QString &> extras[] = {
                {cuts.sizeCaption, line.size}, {cuts.nextCaption, line.next}};
            for (const auto &[caption, value] : extras) {
                if (!value.isEmpty())
                    left->addWidget(receipt_detail::text(caption + QStringLiteral(": ") + value,
                                                         purchasing_type::kCutsPanelNormalPx,
                                                         QFont::Normal, KTheme::kText));
            }
            if (line.unsure) {
                QLabel *unsure =
                    receipt_detail::text(line.unsureText, purchasing_type::kCutsPanelUnsureBoldPx,
                                         QFont::Bold, pupal::kUnsure);
                unsure->setObjectName(QStringLiteral("receipt-cuts-unsure"));
                left->addWidget(unsure);
            }
            row->addWidget(leftHost, 1);
            QLabel *qty =
                receipt_detail::text(line.qty + line.unit, purchasing_type::kCutsPanelQtyBoldPx,
                                     QFont::Bold, KTheme::kText);
            // text() turns wrapping on; beside the stretched left column the quantity could then
            // be squeezed and break between number and unit.
            qty->setWordWrap(false);
            row->addWidget(qty, 0, Qt::AlignTop);
            groupColumn->addLayout(row);
        }
        body->addWidget(box);
    }
    return card;
}

// Opens the print dialog for one group. The index is checked against the page as it is now, and an
// index outside it ends the call quietly. No member is used after the wait, so no guard is needed
// here.
QCoro::Task<void> ReceiptDetailScreen::printCuts(int index)
{
    if (!m_page)
        co_return;
    const QList<ReceiptCutGroup> &groups = m_page->cuts.groups;
    if (index < 0 || index >= groups.size())
        co_return;
    const ReceiptCutGroup &group = groups.at(index);
    // Own copies of the kind and the parameters, kept in the coroutine for as long as the dialog
    // is open; `group` itself points into m_page and would dangle if a reload replaced the page
    // meanwhile.
    QString kind = group.printKind;
    DadiPairs params = group.printParams;
    const QString title =
        receipt_detail::joined({m_page->cuts.title, group.caseCode}, QStringLiteral(" "));
    QCoro::Task<bool> printing = DadiPrint::dialog(this, kind, params, title);
    co_await std::move(printing);
}

// Opens the receive dialog for one line, or for the whole order when `item` is empty, and loads
// again once the dialog closes with an answer. The screen does not send the receipt itself; it
// only prepares the input and reacts to the result.
QCoro::Task<void> ReceiptDetailScreen::receive(std::optional<kjson::Object> item)
{
    // The coroutine goes on after the dialog closes, even if the screen was destroyed in the
    // meantime; the QPointer then turns null, and it is tested before any use of `this`.
    QPointer<ReceiptDetailScreen> guard(this);
    KOverlayHost *host = KOverlayHost::of(this);
    if (m_busy || !m_page || !host)
        co_return;
    area::field_pages::ReceiveInput input;
    input.labels = m_page->labels;
    if (item) {
        input.item = *item;
    } else {
        // The whole order is put together from the page: all its lines go in as items, and the ids
        // of those that can be received go in separately, so the dialog can show a finished line
        // without offering it.
        const QList<kjson::Object> lines = m_page->lines();
        kjson::Array all;
        for (const kjson::Object &line : lines)
            all.push_back(line);
        kjson::Object order;
        order["code"] = kjson::jstr(m_page->code);
        order["title"] = kjson::jstr(m_page->ticketTitle);
        order["items"] = std::move(all);
        order["receivable"] = purchasing::receivableIds(lines);
        input.order = std::move(order);
    }
    QWidget *dialog = kMakeScreen(input);
    KOverlayOptions options;
    // A click beside the dialog must not close it, or quantities already typed would be lost.
    options.barrierDismissible = false;
    // The receive dialog's own width (at most 720 px; its body scrolls).
    options.maxWidth = receipt_detail::kReceiveDialogWidth;
    options.objectName = QStringLiteral("receipt-receive-dialog");
    QCoro::Task<std::optional<QVariant>> showing = host->showDialog(dialog, std::move(options));
    const std::optional<QVariant> result = co_await std::move(showing);
    // A dialog that was cancelled gives no object; the coroutine then ends without a message and
    // without a reload, as there is nothing new to show.
    if (!guard || !result || !result->canConvert<kjson::Object>())
        co_return;
    const kjson::Object answer = result->value<kjson::Object>();
    KSnackBar::show(this, kjson::strOr(answer, "message", S::t(QStringLiteral("common_saved"))),
                    KSnackTone::Success);
    reload();
}

// Fetches the bytes of one attachment, then saves or shows them. The screen stays busy until the
// save dialog or the viewer has closed, not just until the bytes have arrived, so no other action
// starts behind it.
QCoro::Task<void> ReceiptDetailScreen::attachment(ReceiptDocument document, bool download)
{
    if (m_busy || !m_page)
        co_return;
    QPointer<ReceiptDetailScreen> guard(this);
    setBusy(true);
    try {
        kjson::Object query = scope();
        query["action"] = "attachment";
        query["attachment_id"] = kjson::jstr(document.id);
        QCoro::Task<QByteArray> fetching =
            KApi::instance().getAttachmentBytes(KConfig::receiptDetailPage(), std::move(query));
        const QByteArray bytes = co_await std::move(fetching);
        if (!guard)
            co_return;
        // The extension is taken from the name that receiptDocumentName() returns and not from the
        // raw one, so the choice below and the name offered for saving agree.
        const QString name = purchasing::receiptDocumentName(document.name);
        const QString extension = purchasing::receiptDocumentExtension(name);
        // Three ways, in this order: save when asked to, or when the kind of file cannot be
        // viewed; the PDF preview for "pdf"; the image window for the remaining viewable kinds.
        // The first test has to come first, as the last branch takes whatever is left to be an
        // image.
        if (download || !purchasing::receiptDocumentViewable(extension)) {
            QCoro::Task<KSaveOutcome> saving =
                kSaveBytesAs(this, QStringLiteral("receipt-document-save"), name, bytes);
            const KSaveOutcome saved = co_await std::move(saving);
            if (!guard)
                co_return;
            // Only a real failure is reported. Other outcomes, such as the user closing the save
            // dialog, pass without a message.
            if (saved == KSaveOutcome::Failed)
                KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
        } else if (extension == u"pdf") {
            QCoro::Task<void> viewing = KPdfPreviewPage::open(this, bytes, name);
            co_await std::move(viewing);
        } else if (KOverlayHost *host = KOverlayHost::of(this)) {
            KOverlayOptions options;
            options.objectName = QStringLiteral("receipt-image-surface");
            QCoro::Task<std::optional<QVariant>> viewing =
                host->showFullWindow(new ReceiptImagePage(name, bytes), std::move(options));
            co_await std::move(viewing);
        }
    } catch (...) {
        if (!guard)
            co_return;
        message(std::current_exception());
    }
    if (guard)
        setBusy(false);
}

// Sends a review for the current scope. It neither sets busy nor catches errors: pick() and
// retryReview() do both, and they rely on the exception to know that the review is still unsaved.
QCoro::Task<void> ReceiptDetailScreen::saveReview(kjson::Object entries)
{
    kjson::Object body = scope();
    // The entries are laid over the scope, so an entry with the same key wins. The action is set
    // last, so neither of the two can change which action is called.
    for (const auto &entry : entries)
        body[entry.key()] = entry.value();
    body["action"] = "ajax_save_nohinsho_review";
    QCoro::Task<kjson::Object> saving =
        KApi::instance().post(KConfig::receiptDetailPage(), kjson::Value(std::move(body)));
    co_await std::move(saving);
}

// Adds a delivery slip in up to four steps: choose a file, have it read (with `ocr`), check the
// values in a dialog, then attach the file and, with `ocr`, save the checked values as a review.
// Nothing is attached before the dialog is confirmed, so leaving at any earlier step, or a failed
// reading, leaves the receipt unchanged.
QCoro::Task<void> ReceiptDetailScreen::pick(bool ocr)
{
    if (m_busy || !canEdit())
        co_return;
    QPointer<ReceiptDetailScreen> guard(this);
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.filters = {QStringLiteral("PDF, PNG, JPG, WEBP (*.pdf *.png *.jpg *.jpeg *.webp)")};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
    const KPickResult picked = co_await std::move(picking);
    // The page is tested again because the picker can stay open for long and a load that failed
    // meanwhile has dropped it. If several files come back, the first one is used.
    if (!guard || picked.files.isEmpty() || !m_page)
        co_return;
    const QString path = picked.files.first();
    const QString fileName = QFileInfo(path).fileName();
    if (path.isEmpty() || fileName.isEmpty())
        co_return;

    // Stays empty without `ocr`, which tells the dialog that no reading took place, as opposed to
    // a reading that found nothing.
    std::optional<kjson::Object> read;
    if (ocr) {
        setBusy(true);
        try {
            KMultipartForm fields = receipt_detail::form(
                purchasing::receiptFields(scope(),
                                          {{QStringLiteral("action"), QStringLiteral("ocr")}}),
                path, fileName);
            QCoro::Task<kjson::Object> reading =
                KApi::instance().postMultipart(KConfig::receiptDetailPage(), std::move(fields));
            const kjson::Object answer = co_await std::move(reading);
            if (!guard)
                co_return;
            read = kjson::object(answer, "data");
        } catch (...) {
            if (!guard)
                co_return;
            message(std::current_exception());
            setBusy(false);
            co_return;
        }
        // The busy state is lifted for the time of the dialog and set again for the upload. While
        // the dialog is open the user does the work and no request of this coroutine is running.
        setBusy(false);
    }

    KOverlayHost *host = KOverlayHost::of(this);
    if (!host)
        co_return;
    ReceiptEvidenceInput input;
    // The dialog may ask for comparisons as often as it likes, so the callback holds its own copy
    // of the scope and no pointer to the screen. The lambda is not a coroutine itself; it passes
    // copies on to compare(), whose frame keeps them alive while the request runs.
    const kjson::Object requestScope = scope();
    input.review = [requestScope](kjson::Object values) {
        return receipt_detail::compare(requestScope, std::move(values));
    };
    input.fileName = fileName;
    input.expectedAmount = m_page->expectedAmount;
    input.expectedSuppliers = m_page->suppliers.join(QStringLiteral(" / "));
    input.ocr = read;
    input.labels = m_page->labels;
    KOverlayOptions dialogOptions;
    dialogOptions.barrierDismissible = false;
    dialogOptions.maxWidth = 560;
    dialogOptions.objectName = QStringLiteral("receipt-evidence-surface");
    QCoro::Task<std::optional<QVariant>> checking =
        host->showDialog(new ReceiptEvidenceDialog(std::move(input)), std::move(dialogOptions));
    const std::optional<QVariant> result = co_await std::move(checking);
    // Any result other than an object of values means the check was not confirmed, and the file is
    // not uploaded.
    if (!guard || !result || !result->canConvert<kjson::Object>())
        co_return;
    const kjson::Object values = result->value<kjson::Object>();

    setBusy(true);
    // Marks how far the work got, so that the handler below can tell a failed upload from an
    // upload that worked and a review that did not.
    bool attached = false;
    try {
        KMultipartForm fields = receipt_detail::form(
            purchasing::receiptFields(
                scope(), {{QStringLiteral("action"), QStringLiteral("ajax_attach_nohinsho")}}),
            path, fileName);
        QCoro::Task<kjson::Object> attaching =
            KApi::instance().postMultipart(KConfig::receiptDetailPage(), std::move(fields));
        const kjson::Object answer = co_await std::move(attaching);
        if (!guard)
            co_return;
        attached = true;
        if (ocr) {
            kjson::Object pending = values;
            pending["file_name"] = kjson::jstr(fileName);
            pending["captured_at"] =
                kjson::jstr(purchasing::receiptCapturedAt(QDateTime::currentDateTimeUtc()));
            // Stored before the request goes out and cleared only after it succeeds, so a failure
            // in between leaves the review ready for retryReview(). File name and capture time are
            // fixed here; a retry sends the same ones and not the time of the retry. A review
            // still waiting from an earlier slip is replaced.
            m_pendingReview = pending;
            QCoro::Task<void> saving = saveReview(pending);
            co_await std::move(saving);
            if (!guard)
                co_return;
            m_pendingReview.reset();
        }
        KSnackBar::show(this, kjson::strOr(answer, "message", S::t(QStringLiteral("common_saved"))),
                        KSnackTone::Success);
    } catch (...) {
        if (!guard)
            co_return;
        // The slip is already on the server, so the text first says that the upload worked and
        // then why the review failed. A bare error would lead the user to attach the same file
        // again.
        if (attached) {
            KSnackBar::show(this,
                            l("purchase_nohinsho_upload_success") + QStringLiteral(" · ") +
                                KLoadCycle::defaultFailureText(std::current_exception()),
                            KSnackTone::Failure);
        } else {
            message(std::current_exception());
        }
    }
    // Reached after success and failure alike. The reload is needed even after a failure: the slip
    // may have been attached, and the retry button for the waiting review appears only with the
    // next render.
    setBusy(false);
    reload();
}

// Sends the waiting review again, and only the review: the slip was attached before, and uploading
// it once more would add it twice.
QCoro::Task<void> ReceiptDetailScreen::retryReview()
{
    if (m_busy || !m_pendingReview || !canEdit())
        co_return;
    QPointer<ReceiptDetailScreen> guard(this);
    setBusy(true);
    try {
        // A copy taken before the wait, so the values being sent do not hang on the member. The
        // member keeps its value until the request has succeeded.
        const kjson::Object entries = *m_pendingReview;
        QCoro::Task<void> saving = saveReview(entries);
        co_await std::move(saving);
        if (!guard)
            co_return;
        m_pendingReview.reset();
    } catch (...) {
        if (!guard)
            co_return;
        message(std::current_exception());
    }
    // After a success the reload shows the saved review and the retry button is gone; after a
    // failure m_pendingReview is still set, so the button comes back and the user can try again.
    setBusy(false);
    reload();
}
