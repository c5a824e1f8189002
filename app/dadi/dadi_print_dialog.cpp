/*
 * Builds and runs the print dialog for server-made PDFs: option rows, a preview, and the print
 * button with its progress and error states. DadiPrint's openers turn a link, a set of fields or a
 * stock item into query pairs and pack them into a Setup with a loader and a sender, and
 * DadiPrintDialog::open() shows the dialog and waits for its result. Inside the dialog the state
 * lives in members such as m_pdf, m_error, m_loading and m_printing; methods change these and then
 * call redraw(), which brings the widgets in line. Much of the work is in coroutines that can
 * outlive the widgets that started them, so they test a QPointer or a load ticket after a wait
 * before touching the dialog again. The route at the end parses short arguments and leads to the
 * same openers, or to the PDF preview page for delivery notes.
 */
#include "dadi/dadi_print_dialog.h"
#include "dadi/dadi.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "dadi/dadi_type.h"
#include "dadi/model/dadi_texts.h"
#include "l10n/text_tables.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/modules/pdf_document.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

const QColor kPrintBlue = KRole::kAccent;
const QColor kPrintRed = KRole::kDanger;
const QColor kPrintNoteFill = KRole::kAccentSoft;
const QColor kPrintThumbBorder = KRole::kBorderStrong;

QFrame *printDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: " KCSS_BORDER ";"));
    return line;
}

// Plain text format matters because titles and server texts come in here: a "<" in them is shown
// as a character and not read as markup. The label has no parent yet; the layout it is added to
// gives it one.
QLabel *printLabel(const QString &text, int pixelSize, QFont::Weight weight, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

/// A labelled drop-down row (label above, box below).
QWidget *printOptionRow(const QString &label, QComboBox *box, const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(printLabel(label, dadi_type::kPrintDialogLabelPx, QFont::DemiBold,
                                 name + QStringLiteral("-label")));
    // Adding the box to the row's column also makes it a child of the row, so hiding the row hides
    // label and box together, which redraw() relies on for the layout row.
    box->setMinimumHeight(40);
    column->addWidget(box);
    return row;
}

/// The key of the dialog's table for a printer's failure code.
QString printKeyForCode(const QString &code)
{
    // Several codes may share one text, and an unknown code falls through to "error". No detail is
    // lost by that, because codeText() prints the raw code below the text.
    if (code == QLatin1String("BROTHER_MEDIA_MISMATCH"))
        return QStringLiteral("media_mismatch");
    if (code == QLatin1String("BROTHER_STOPPED") || code == QLatin1String("BROTHER_JOB_ABORTED"))
        return QStringLiteral("printer_error");
    if (code == QLatin1String("CUPS_QUEUED"))
        return QStringLiteral("queued");
    if (code == QLatin1String("USB_PERMISSION"))
        return QStringLiteral("usb_permission");
    if (code == QLatin1String("USB_NOT_FOUND"))
        return QStringLiteral("usb_gone");
    return QStringLiteral("error");
}

/// Every page of `pdf` at 72 dpi (one pixel per point), drawn by a document of the worker's own.
QList<QImage> printThumbImages(QByteArray pdf)
{
    // The document reads from the buffer and the buffer from `pdf`, so the order of declaration
    // counts: locals are destroyed in reverse, the document first, then the buffer, then the
    // bytes.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    KPdfDocument document;
    document.load(&buffer);
    QList<QImage> pages;
    // A PDF that cannot be loaded gives an empty list, for which draw() adds no cards.
    if (document.status() != KPdfStatus::Ready)
        return pages;
    for (int i = 0; i < document.pageCount(); ++i) {
        // The size in points is rounded to whole pixels, so an A4 page of 595.28 x 841.89 points
        // is drawn at 595 x 842. The lower bound of 1 x 1 keeps a page with a tiny or empty size
        // from asking for an image without pixels.
        const QSize size = document.pagePointSize(i).toSize().expandedTo(QSize(1, 1));
        pages.append(document.render(i, size));
    }
    return pages;
}

} // namespace

// --- fitting scroll area ----------------------------------------------------------------------

QSize DadiFitScroll::sizeHint() const
{
    // The hint follows the content, so the area takes just the height it needs and starts to
    // scroll only when it is given less. Without a content widget the ordinary scroll area hint is
    // used.
    const QWidget *content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const QMargins frame = contentsMargins();
    QSize hint = content->sizeHint();
    // Wrapping content needs a width before its height can be known. The viewport's real width is
    // used once there is one; before the first layout it can be 0, and then the content's own
    // preferred width stands in.
    const int across = viewport()->width() > 0 ? viewport()->width() : hint.width();
    if (content->hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), content->heightForWidth(across)));
    // The maximum size caps the result: the thumbnail area is limited to 460 pixels, so content
    // 900 pixels high gives a hint of 460 and the rest is scrolled.
    return hint.grownBy(frame).boundedTo(maximumSize());
}

// --- texts ----------------------------------------------------------------------------------

DadiPrintTexts::DadiPrintTexts(QString lang, kjson::Object server)
    : m_lang(std::move(lang)), m_server(std::move(server))
{
}

// Looks up the app's own text under "dadi.print." plus the key. A language outside the four listed
// is read as English, so "de" gets the "en" text, and a key without a text comes back as the key
// itself, so a label is never blank for want of an entry.
QString DadiPrintTexts::t(const QString &key) const
{
    static const QStringList own{QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en"),
                                 QStringLiteral("tl")};
    const QString lang = own.contains(m_lang) ? m_lang : QStringLiteral("en");
    return KTextTables::shared().handText(lang, QStringLiteral("dadi.print.") + key).value_or(key);
}

// Prefers the server's wording for a key. Missing, null and empty values all give `fallback`; a
// value that is not a string is written out as JSON, so the number 58 becomes "58". Callers often
// pass t() of a key as the fallback, which makes the local table the second choice.
QString DadiPrintTexts::web(const QString &key, const QString &fallback) const
{
    const kjson::Value *value = kjson::at(m_server, key.toStdString());
    if (!value || value->is_null())
        return fallback;
    QString text;
    if (value->is_string())
        text = kjson::qstr(value->get_string());
    else
        text = QString::fromUtf8(kjson::serialize(*value));
    return text.isEmpty() ? fallback : text;
}

// --- thumbnails -----------------------------------------------------------------------------

DadiLabelThumbs::DadiLabelThumbs(QByteArray pdf, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi-print-thumbs"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_loading = new KLoading(this);
    column->addWidget(m_loading);
    m_scroll = new DadiFitScroll;
    m_scroll->setParent(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setMaximumHeight(460);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget;
    m_flow = new KFlowLayout(m_grid, 10, 10);
    m_scroll->setWidget(m_grid);
    m_scroll->hide();
    column->addWidget(m_scroll);
    // Drawing runs detached, since a constructor cannot wait. Until it is done the loading
    // indicator stands in for the hidden grid.
    kDetach(draw(std::move(pdf)), QStringLiteral("drawing label thumbnails"));
}

QStringList DadiLabelThumbs::captions() const
{
    return m_captions;
}

QCoro::Task<void> DadiLabelThumbs::draw(QByteArray pdf)
{
    QPointer<DadiLabelThumbs> self(this);
    // Rendering happens on a worker thread with QImage, as QPixmap belongs to the UI thread; the
    // conversion follows below, after the wait. redraw() may have dropped this widget in the
    // meantime, so `self` is tested before any member is used.
    const QList<QImage> pages = co_await QtConcurrent::run(printThumbImages, pdf);
    if (!self || pages.isEmpty())
        co_return;
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        QFrame *card =
            kFramedBox(QStringLiteral("dadi-print-thumb"), KRole::kSurface, kPrintThumbBorder, 6);
        // The 132 pixels are the 120 of the picture box plus the 6 pixel margin on both sides, so
        // these three numbers must change together.
        card->setFixedWidth(132);
        auto *shadow = new QGraphicsDropShadowEffect(card);
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 2);
        shadow->setColor(kCssColor(KCSS_TEXT, 30));
        card->setGraphicsEffect(shadow);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(6, 6, 6, 6);
        inner->setSpacing(KTheme::kSpaceXs);
        auto *picture = new QLabel;
        // The page is fitted into 120 x 160 with its proportions kept: an A4 page of 595 x 842 is
        // limited by the height and becomes 113 x 160.
        const QImage fitted =
            pages[i].scaled(QSize(120, 160), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture->setPixmap(QPixmap::fromImage(fitted));
        picture->setAlignment(Qt::AlignCenter);
        inner->addWidget(picture);
        const QString caption = QStringLiteral("%1 / %2").arg(i + 1).arg(total);
        QLabel *text = printLabel(caption, dadi_type::kPrintDialogThumbCaptionPx, QFont::DemiBold,
                                  QStringLiteral("dadi-print-thumb-caption"));
        text->setAlignment(Qt::AlignCenter);
        inner->addWidget(text);
        m_flow->addWidget(card);
        m_captions.append(caption);
    }
    m_loading->hide();
    m_scroll->show();
    // The grid was empty when its hint was last taken, so both hints are marked stale before
    // drawn() is emitted. The dialog answers that signal with refit(), which must see the new
    // height.
    m_grid->updateGeometry();
    m_scroll->updateGeometry();
    Q_EMIT drawn();
}

// --- the dialog -----------------------------------------------------------------------------

DadiPrintDialog::DadiPrintDialog(Setup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_texts(m_setup.lang, m_setup.texts)
{
    setObjectName(QStringLiteral("dadi-print-dialog-content"));
    // The preview's load shows its own error line, so the cycle shows none.
    m_cycle = new KLoadCycle(this, {});
    m_cycle->setHostShowsFailure(true);
    // Only "landscape" is taken over from the opener; any other value, or none, leaves the
    // member's initial layout in place.
    if (m_setup.layout == QLatin1String("landscape"))
        m_layout = QStringLiteral("landscape");
    // The label roll is a stored preference. Only the two known values are accepted, so something
    // else in the store does not reach the print choice, and without a preference store the member
    // keeps its initial value.
    const QString stored =
        KPrefs::hasInstance()
            ? KPrefs::instance().getString(QStringLiteral("dadi_brother_roll")).value_or(QString())
            : QString();
    if (stored == QLatin1String("black") || stored == QLatin1String("black_red"))
        m_roll = stored;
    // The order is fixed: build() creates the widgets from the layout and texts set above, and
    // redraw() then uses many of them without a null check.
    build();
    redraw();
    // Receipt labels load their preview without a click. The zero timer starts it from the event
    // loop, after the constructor has returned, and is tied to this widget, so it does not fire
    // once the dialog is gone.
    if (m_setup.kind == QLatin1String("receipt_labels")) {
        QPointer<DadiPrintDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                kDetach(self->loadPreview(), QStringLiteral("loading the label preview"));
        });
    }
}

// The view and the document are both descendants of this dialog and are deleted only after this
// body has run. Parting them here, while both still exist, means the order in which they are then
// deleted does not matter.
DadiPrintDialog::~DadiPrintDialog()
{
    if (m_pdfView)
        KPdfDocument::setViewDocument(m_pdfView, nullptr);
}

// Tells whether the document goes on label stock. For stock cards this depends on the chosen
// paper, so the answer can change while the dialog is open; redraw() asks it again each time to
// pick the large or the normal print button.
bool DadiPrintDialog::thermal() const
{
    const QString &kind = m_setup.kind;
    if (kind == QLatin1String("logistics_58") || kind == QLatin1String("cut_labels") ||
        kind == QLatin1String("receipt_labels"))
        return true;
    if (kind == QLatin1String("stock_cards"))
        return m_paper == QLatin1String("thermal_58mm");
    return false;
}

// The values added to the opener's query when the PDF is fetched. Stock cards on the 58 mm roll
// are always asked for in portrait, whatever m_layout holds: with "landscape" chosen for A4 and
// the paper then switched to the roll, "portrait" is sent, and going back to A4 brings the
// landscape choice back. Kinds without options add nothing.
DadiPairs DadiPrintDialog::options() const
{
    if (m_setup.kind == QLatin1String("stock_cards")) {
        return {
            {QStringLiteral("paper"), m_paper},
            {QStringLiteral("include_dimensions"),
             m_dimensions ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("layout"),
             m_paper == QLatin1String("standard") ? m_layout : QStringLiteral("portrait")},
        };
    }
    if (m_setup.kind == QLatin1String("receipt_labels"))
        return {{QStringLiteral("layout"), m_layout},
                {QStringLiteral("paper"), QStringLiteral("58")}};
    return {};
}

// Creates every widget once. The paper, dimensions and layout controls exist only for the kinds
// that have such options, so their members must be tested before use, as redraw() does. Texts and
// visibility that depend on the state are left to redraw().
void DadiPrintDialog::build()
{
    const bool stock = m_setup.kind == QLatin1String("stock_cards");
    const bool receipt = m_setup.kind == QLatin1String("receipt_labels");
    setAutoFillBackground(true);
    setMaximumWidth(680);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Heading band.
    auto *head = new QWidget;
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(20, 16, 12, 14);
    headRow->setSpacing(KTheme::kSpaceM);
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::pixmap(QStringLiteral("print"), 26, kPrintBlue, devicePixelRatioF()));
    headRow->addWidget(icon, 0, Qt::AlignTop);
    auto *headText = new QVBoxLayout;
    headText->setSpacing(2);
    QLabel *heading = printLabel(
        m_texts.web(QStringLiteral("print"), m_texts.t(QStringLiteral("print"))),
        dadi_type::kPrintDialogHeadingPx, QFont::ExtraBold, QStringLiteral("dadi-print-heading"));
    headText->addWidget(heading);
    if (!m_setup.title.isEmpty()) {
        QLabel *title = printLabel(m_setup.title, dadi_type::kPrintDialogTitlePx, QFont::Normal,
                                   QStringLiteral("dadi-print-title"));
        title->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_MUTED ";"));
        // Room for two lines of a long title and 2 spare pixels: a line spacing of 18 gives a
        // limit of 38. Further lines are cut off, so they cannot push the options down.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        headText->addWidget(title);
    }
    headRow->addLayout(headText, 1);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("dadi-print-close"));
    m_close->setIcon(KIcons::named(QStringLiteral("close")));
    m_close->setToolTip(tr("Close"));
    m_close->setAutoRaise(true);
    m_close->setIconSize(QSize(22, 22));
    // Closing with false is the "not printed" result; the Cancel button gives the same, and open()
    // passes it on to the caller.
    connect(m_close, &QToolButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(false)); });
    headRow->addWidget(m_close, 0, Qt::AlignTop);
    outer->addWidget(head);
    outer->addWidget(printDivider());

    // Body.
    auto *scroll = new DadiFitScroll;
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("dadi-print-body"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setStyleSheet(QStringLiteral("background: white;"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    if (stock) {
        m_paperBox = new QComboBox;
        m_paperBox->setObjectName(QStringLiteral("dadi-print-paper"));
        // The item data is what setPaper() stores and options() sends; the shown text may come
        // from the server. The order matters too, because redraw() selects by index: 0 for the
        // roll, 1 for "standard".
        m_paperBox->addItem(
            m_texts.web(QStringLiteral("thermal_58"), QStringLiteral("58 mm / 62 mm")),
            QStringLiteral("thermal_58mm"));
        m_paperBox->addItem(m_texts.web(QStringLiteral("standard"), QStringLiteral("A4")),
                            QStringLiteral("standard"));
        // The activated signal comes only from the user's choice, not from setCurrentIndex().
        // redraw() can therefore set the index without calling setPaper() again.
        connect(m_paperBox, &QComboBox::activated, this,
                [this](int index) { setPaper(m_paperBox->itemData(index).toString()); });
        m_paperRow = printOptionRow(
            m_texts.web(QStringLiteral("paper_label"), m_texts.t(QStringLiteral("paper"))),
            m_paperBox, QStringLiteral("dadi-print-paper-row"));
        column->addWidget(m_paperRow);
        m_dimensionsBox = new QCheckBox(
            m_texts.web(QStringLiteral("dimensions"), m_texts.t(QStringLiteral("dimensions"))));
        m_dimensionsBox->setObjectName(QStringLiteral("dadi-print-dimensions"));
        m_dimensionsBox->setChecked(m_dimensions);
        // The toggled signal also fires for setChecked(), so it is connected after the initial
        // state has been set; otherwise building the dialog could already run changed().
        connect(m_dimensionsBox, &QCheckBox::toggled, this,
                [this](bool on) { setIncludeDimensions(on); });
        column->addWidget(m_dimensionsBox);
    }
    if (stock || receipt) {
        m_layoutBox = new QComboBox;
        m_layoutBox->setObjectName(QStringLiteral("dadi-print-layout"));
        // Each entry serves as text key, as stored value and as the value sent to the server.
        // Portrait must stay at index 0 and landscape at index 1, as the index is worked out from
        // m_layout here and in redraw().
        for (const QString &entry : {QStringLiteral("portrait"), QStringLiteral("landscape")})
            m_layoutBox->addItem(m_texts.web(entry, m_texts.t(entry)), entry);
        m_layoutBox->setCurrentIndex(m_layout == QLatin1String("landscape") ? 1 : 0);
        connect(m_layoutBox, &QComboBox::activated, this,
                [this](int index) { setOrientation(m_layoutBox->itemData(index).toString()); });
        m_layoutRow = printOptionRow(
            m_texts.web(QStringLiteral("layout_label"), m_texts.t(QStringLiteral("layout"))),
            m_layoutBox, QStringLiteral("dadi-print-layout-row"));
        column->addWidget(m_layoutRow);
    }

    const QString printerText = m_texts.t(QStringLiteral("printer"));
    column->addWidget(printLabel(printerText, dadi_type::kPrintDialogPrinterPx, QFont::ExtraBold,
                                 QStringLiteral("dadi-print-printer")));
    QLabel *printerLine = printLabel(printerText, dadi_type::kPrintDialogPrinterLinePx,
                                     QFont::Normal, QStringLiteral("dadi-print-printer-line"));
    printerLine->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_SECONDARY ";"));
    column->addWidget(printerLine);

    m_previewButton = new QPushButton(KIcons::named(QStringLiteral("visibility"), kPrintBlue),
                                      m_texts.t(QStringLiteral("preview")));
    m_previewButton->setObjectName(QStringLiteral("dadi-print-preview"));
    m_previewButton->setMinimumHeight(40);
    m_previewButton->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %1;"
                       " border-radius: 8px; padding: 0 16px; font-weight: 600; }"
                       " QPushButton:disabled { color: " KCSS_TEXT_FAINT
                       "; border-color: " KCSS_BORDER_STRONG "; }")
            .arg(kPrintBlue.name()));
    connect(m_previewButton, &QPushButton::clicked, this,
            [this] { kDetach(loadPreview(), QStringLiteral("loading a print preview")); });
    column->addWidget(m_previewButton, 0, Qt::AlignLeft);

    m_spinner = new KLoading;
    m_spinner->setObjectName(QStringLiteral("dadi-print-loading"));
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_countNote = printLabel(QString(), dadi_type::kPrintDialogCountNotePx, QFont::DemiBold,
                             QStringLiteral("dadi-print-count"));
    m_countNote->setStyleSheet(QStringLiteral("background: %1; color: " KCSS_ACCENT_DEEP
                                              "; border-radius: 8px;"
                                              " padding: 10px 12px;")
                                   .arg(kPrintNoteFill.name()));
    column->addWidget(m_countNote);
    // An empty holder keeps the thumbnails' place in the column, so redraw() can add and remove
    // them without knowing their position among the other widgets.
    m_thumbsHolder = new QWidget;
    auto *thumbsColumn = new QVBoxLayout(m_thumbsHolder);
    thumbsColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_thumbsHolder);

    // One document and one view serve all previews: showPdf() swaps the bytes behind them. The
    // dialog owns the document, while the view sits in the scrolling body.
    m_document = new KPdfDocument(this);
    m_pdfView = m_document->makeView(false);
    m_pdfView->setObjectName(QStringLiteral("dadi-print-pdf"));
    m_pdfView->setFixedHeight(300);
    column->addWidget(m_pdfView);

    m_errorLabel = printLabel(QString(), dadi_type::kPrintDialogErrorLabelPx, QFont::DemiBold,
                              QStringLiteral("dadi-print-error"));
    m_errorLabel->setStyleSheet(QStringLiteral("color: %1;").arg(kPrintRed.name()));
    column->addWidget(m_errorLabel);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    outer->addWidget(printDivider());

    // Buttons.
    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 12, 8);
    flow->setContentsMargins(20, 12, 20, 16);
    m_cancel = new QPushButton(DadiS(m_setup.lang).cancel());
    m_cancel->setObjectName(QStringLiteral("dadi-print-cancel"));
    m_cancel->setMinimumHeight(40);
    m_cancel->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: " KCSS_TEXT_BODY
                       "; border: 1px solid " KCSS_BORDER_STRONG ";"
                       " border-radius: 10px; padding: 0 18px; font-weight: 600; }"
                       " QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }"));
    connect(m_cancel, &QPushButton::clicked, this,
            [this] { KOverlayHost::close(this, QVariant(false)); });
    m_printButton =
        new QPushButton(KIcons::named(QStringLiteral("print"), Qt::white),
                        m_texts.web(QStringLiteral("print"), m_texts.t(QStringLiteral("print"))));
    m_printButton->setObjectName(QStringLiteral("dadi-print-go"));
    m_printButton->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
            " padding: 0 18px; } QPushButton:disabled { background: " KCSS_ACCENT_LINE_STRONG "; }")
            .arg(kPrintBlue.name()));
    // The ring lies inside the button by way of a layout of its own, at the left edge. It takes
    // the place of the icon, which redraw() removes while printing.
    auto *ringRow = new QHBoxLayout(m_printButton);
    ringRow->setContentsMargins(14, 0, 0, 0);
    m_printRing = new KLoading(18, Qt::white, m_printButton);
    ringRow->addWidget(m_printRing, 0, Qt::AlignVCenter | Qt::AlignLeft);
    ringRow->addStretch(1);
    connect(m_printButton, &QPushButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("printing a document")); });
    flow->addWidget(m_cancel);
    flow->addWidget(m_printButton);
    flow->setRightAligned(true);
    outer->addWidget(buttons);
    setStyleSheet(QStringLiteral("DadiPrintDialog { background: white; }"));
}

// Sets the widgets from the current state and can be called any number of times. Each change of a
// state member is followed by a call, directly or through changed(). Options, preview and print
// are locked while loading or printing, but Close and Cancel only while printing, so a slow
// preview can still be abandoned.
void DadiPrintDialog::redraw()
{
    const bool ready = !m_printing && !m_loading;
    const bool stock = m_setup.kind == QLatin1String("stock_cards");
    const bool receipt = m_setup.kind == QLatin1String("receipt_labels");
    if (m_paperBox) {
        m_paperBox->setCurrentIndex(m_paper == QLatin1String("standard") ? 1 : 0);
        m_paperBox->setEnabled(ready);
        m_dimensionsBox->setEnabled(ready);
    }
    if (m_layoutRow) {
        m_layoutRow->setVisible(receipt || (stock && m_paper == QLatin1String("standard")));
        m_layoutBox->setCurrentIndex(m_layout == QLatin1String("landscape") ? 1 : 0);
        m_layoutBox->setEnabled(ready);
    }
    m_previewButton->setEnabled(ready);
    m_spinner->setVisible(m_loading);

    // The number of labels and the thumbnails appear only for receipt labels with more than one
    // page. One page, or a count of 0 because none was found in the bytes, is shown in the
    // embedded view instead: 5 pages give the note with "5" and thumbnails, 1 page gives the plain
    // view.
    const bool labels = m_pdf && receipt && m_pages > 1;
    m_countNote->setVisible(labels);
    if (labels) {
        m_countNote->setText(m_texts.t(QStringLiteral("label_count"))
                                 .replace(QStringLiteral("{n}"), QString::number(m_pages)));
    }
    // redraw() runs often, so the thumbnails are made once and kept. changed() clears m_pdf, which
    // takes the other branch here and drops them; the next preview then gets new ones.
    if (labels && !m_thumbs) {
        m_thumbs = new DadiLabelThumbs(*m_pdf);
        connect(m_thumbs, &DadiLabelThumbs::drawn, this, [this] { refit(); });
        m_thumbsHolder->layout()->addWidget(m_thumbs);
    } else if (!labels && m_thumbs) {
        // The pointer is cleared at once although the deletion waits for the event loop, so a
        // redraw() in between sees no thumbnails and may create new ones.
        m_thumbs->deleteLater();
        m_thumbs = nullptr;
    }
    m_thumbsHolder->setVisible(labels);
    const bool embedded = m_pdf && !labels;
    if (embedded)
        showPdf();
    m_pdfView->setVisible(embedded);
    m_errorLabel->setVisible(m_error.has_value());
    m_errorLabel->setText(m_error.value_or(QString()));

    m_close->setEnabled(!m_printing);
    m_cancel->setEnabled(!m_printing);
    m_printButton->setEnabled(ready);
    m_printRing->setVisible(m_printing);
    m_printButton->setIcon(m_printing ? QIcon()
                                      : KIcons::named(QStringLiteral("print"), Qt::white));
    QFont font = m_printButton->font();
    if (thermal()) {
        m_printButton->setMinimumSize(220, 56);
        font.setPixelSize(dadi_type::kRedrawPx);
        font.setWeight(QFont::ExtraBold);
    } else {
        m_printButton->setMinimumSize(64, 40);
        font.setPixelSize(dadi_type::kRedrawPx2);
        font.setWeight(QFont::DemiBold);
    }
    m_printButton->setFont(font);
    // Comes last, because the rows shown or hidden and the button size set above all change the
    // height the dialog asks for.
    refit();
}

void DadiPrintDialog::refit()
{
    m_scroll->updateGeometry();
    updateGeometry();
    // The overlay sizes the dialog from its hint when laid out; lay it out again as the
    // content grows or shrinks (a preview arrives, an option row hides).
    if (const std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this))
        KOverlayHost::setOptions(this, *options);
}

// Loads the preview into the embedded view unless these very bytes are already there, so a
// redraw() for another reason does not load the document anew. The document reads from the buffer,
// hence the order: close the document, delete the old buffer, then open and load the new one. On
// the first call the buffer pointer is null, which delete accepts.
void DadiPrintDialog::showPdf()
{
    if (!m_pdf || m_shownBytes == *m_pdf)
        return;
    m_shownBytes = *m_pdf;
    m_document->close();
    delete m_pdfBuffer;
    m_pdfBuffer = new QBuffer(this);
    m_pdfBuffer->setData(m_shownBytes);
    m_pdfBuffer->open(QIODevice::ReadOnly);
    m_document->load(m_pdfBuffer);
}

// Runs after an option has changed, when the fetched PDF no longer matches. Receipt labels are
// fetched again at once; other kinds wait for the preview button, or print() fetches the PDF
// itself as m_pdf is now empty.
void DadiPrintDialog::changed()
{
    m_pdf.reset();
    m_pages = 0;
    m_error.reset();
    // A preview still on its way is for the former options.
    (void)m_cycle->nextTicket();
    redraw();
    if (m_setup.kind == QLatin1String("receipt_labels"))
        kDetach(loadPreview(), QStringLiteral("loading the label preview"));
}

void DadiPrintDialog::setPaper(const QString &paper)
{
    if (!m_printing && !m_loading && paper != m_paper) {
        m_paper = paper;
        changed();
    } else {
        // The box already shows what the user picked. When the choice is refused or is the same as
        // before, redraw() sets it back to the value in m_paper.
        redraw();
    }
}

void DadiPrintDialog::setOrientation(const QString &layout)
{
    if (!m_printing && !m_loading && layout != m_layout) {
        m_layout = layout;
        changed();
    } else {
        // As in setPaper(), the box is put back to the layout that is really in force.
        redraw();
    }
}

void DadiPrintDialog::setIncludeDimensions(bool include)
{
    if (!m_printing && !m_loading && include != m_dimensions) {
        m_dimensions = include;
        changed();
    }
}

// m_loading is set before the first wait, so a second click or a print request in the meantime
// returns at once. fetchPreview() turns a failed load into m_error and does not throw it, so the
// flag is cleared here after success and failure alike.
QCoro::Task<void> DadiPrintDialog::loadPreview()
{
    if (m_loading || m_printing)
        co_return;
    QPointer<DadiPrintDialog> self(this);
    m_loading = true;
    m_error.reset();
    redraw();
    QCoro::Task<void> loading =
        m_cycle->reloadAndWait([this](KLoadTicket ticket) { return fetchPreview(ticket); });
    co_await std::move(loading);
    // The user can close the dialog while the preview loads; then there is no flag to clear and
    // nothing to redraw.
    if (!self)
        co_return;
    m_loading = false;
    redraw();
}

QCoro::Task<void> DadiPrintDialog::fetchPreview(KLoadTicket ticket)
{
    // The loader and the options are copied into locals before the wait. The dialog, and its
    // m_setup with it, may be deleted while the download runs, and the loader carries the kind and
    // query it works with.
    const DadiPdfLoader loader = m_setup.loader;
    const DadiPairs options = this->options();
    std::optional<QByteArray> pdf;
    try {
        QCoro::Task<QByteArray> fetching = loader(options);
        pdf = co_await std::move(fetching);
    } catch (...) {
        pdf.reset();
    }
    // The ticket must be tested before any member is used: it no longer holds when changed() has
    // drawn a newer one, and the result is then dropped, failure included.
    if (!ticket)
        co_return;
    if (pdf) {
        m_pdf = *pdf;
        m_pages = DadiPrint::pdfPageCount(*pdf);
    } else {
        m_error = m_texts.t(QStringLiteral("pdf_error"));
    }
}

// The readable text comes first and the raw code on a second line: "USB_NOT_FOUND" gives the text
// for "usb_gone" and below it "USB_NOT_FOUND".
QString DadiPrintDialog::codeText(const QString &code) const
{
    return m_texts.t(printKeyForCode(code)) + QLatin1Char('\n') + code;
}

QCoro::Task<void> DadiPrintDialog::print()
{
    if (m_loading || m_printing)
        co_return;
    QPointer<DadiPrintDialog> self(this);
    m_printing = true;
    m_error.reset();
    redraw();
    std::optional<QString> failure;
    bool printed = false;
    try {
        QByteArray pdf;
        // A loaded preview is printed as it is, so the paper shows what the user saw and nothing
        // is fetched twice. Without one, the PDF is fetched with the current options and used for
        // this job alone.
        if (m_pdf) {
            pdf = *m_pdf;
        } else {
            const DadiPdfLoader loader = m_setup.loader;
            const DadiPairs options = this->options();
            pdf = co_await loader(options);
        }
        if (!self)
            co_return;
        // Only the roll and a single copy are filled in. Printer, USB address, ip and queue stay
        // empty, the case that the declaration of DadiPrint::send() gives to the desktop's print
        // dialog.
        DadiPrintChoice choice;
        choice.roll = m_roll;
        choice.copies = 1;
        const DadiPrintSender sender = m_setup.sender;
        printed = co_await sender(pdf, choice);
    } catch (const DadiPrintError &e) {
        // An error can also arrive after the dialog has been closed, so its texts are used only
        // while it exists; the empty string is never shown, as the check below returns first. Only
        // DadiPrintError carries a code. Everything else, whether from the loader or the sender,
        // ends in the general text.
        failure = self ? codeText(e.code()) : QString();
    } catch (...) {
        failure = self ? m_texts.t(QStringLiteral("pdf_error")) : QString();
    }
    if (!self)
        co_return;
    m_printing = false;
    // The dialog closes only after a job was handed over. A sender that answers false without
    // throwing gets the "error" text, and the dialog stays open with its options, so the user can
    // try again.
    if (printed && !failure) {
        KOverlayHost::close(this, QVariant(true));
        co_return;
    }
    m_error = failure ? *failure : m_texts.t(QStringLiteral("error"));
    redraw();
}

QCoro::Task<bool> DadiPrintDialog::open(QWidget *context, Setup setup)
{
    KOverlayHost *host = KOverlayHost::of(context);
    QPointer<DadiPrintDialog> dialog = new DadiPrintDialog(std::move(setup));
    KOverlayOptions options;
    // A click beside the dialog does not close it, and the guard below refuses the back action
    // while a job is being handed over. The guard holds a QPointer by value, so it may be asked
    // even after the dialog is gone, and then allows going back.
    options.barrierDismissible = false;
    options.maxWidth = 680;
    options.sideGap = 16;
    options.edgeGap = 16;
    options.radius = 12;
    options.surface = Qt::white;
    options.objectName = QStringLiteral("dadi-print-dialog");
    options.backGuard = [dialog] { return !dialog || !dialog->printing(); };
    const std::optional<QVariant> result = co_await host->showDialog(dialog.data(), options);
    // A dialog that ends without a result counts as not printed, just like Cancel.
    co_return result && result->toBool();
}

// --- openers --------------------------------------------------------------------------------

QCoro::Task<bool> DadiPrint::dialog(QWidget *context, QString kind, DadiPairs query, QString title,
                                    std::optional<QString> layout)
{
    // Fetching the texts takes time, and the user may leave the page meanwhile. If the opener's
    // widget is gone or hidden by then, no dialog appears over whatever is in front now.
    QPointer<QWidget> from(context);
    const kjson::Object texts = co_await DadiPrint::texts();
    if (!from || !from->isVisible())
        co_return false;
    DadiPrintDialog::Setup setup;
    setup.kind = kind;
    setup.title = title;
    setup.layout = layout;
    setup.texts = texts;
    setup.lang = DadiApi::lang();
    // Kind and query are captured by value, because the loader is called long after this
    // function's setup, and again for each preview. The options go in last, so they win over query
    // values of the same name.
    setup.loader = [kind, query](DadiPairs options) {
        return DadiPrint::loadPdf(kind, query, std::move(options));
    };
    // The page is held as a QPointer, so a print after the page has gone passes a null parent, the
    // same as the default of send().
    setup.sender = [title, from](QByteArray pdf, DadiPrintChoice choice) {
        return DadiPrint::send(std::move(pdf), std::move(choice), title, from.data());
    };
    const bool printed = co_await DadiPrintDialog::open(from.data(), std::move(setup));
    co_return printed;
}

QCoro::Task<void> DadiPrint::receiptLabels(QWidget *context, QString url, QString title)
{
    // Strict parsing: a malformed link is ignored and no guess is made at its meaning.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        co_return;
    const QUrlQuery query(parsed);
    DadiPairs values;
    // Only these four names are passed on, and empty values are left out. For
    // "?part_ids=12%2C15&layout=landscape" the query becomes part_ids "12,15". A link that has
    // just a layout leaves `values` empty and opens nothing.
    for (const char *key : {"ticket_id", "purchase_order_ref", "part_id", "part_ids"}) {
        const QString value = query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
        if (!value.isEmpty())
            values.append({QString::fromLatin1(key), value});
    }
    if (values.isEmpty())
        co_return;
    // The layout is kept apart from the query because it is only the starting choice: the dialog
    // sends its own "layout" option, which the user may have changed.
    const QString layout = query.queryItemValue(QStringLiteral("layout"), QUrl::FullyDecoded);
    const bool printed =
        co_await dialog(context, QStringLiteral("receipt_labels"), values,
                        title.isEmpty() ? QStringLiteral("receipt") : title,
                        layout.isEmpty() ? std::nullopt : std::optional<QString>(layout));
    Q_UNUSED(printed);
}

QCoro::Task<bool> DadiPrint::receiptLabelFields(QWidget *context, QHash<QString, QString> fields,
                                                QString title)
{
    // Takes the same four names as receiptLabels(), so a new field has to be added in both places.
    // No layout is passed, so the dialog starts with its own.
    DadiPairs values;
    for (const char *key : {"ticket_id", "purchase_order_ref", "part_id", "part_ids"}) {
        const QString value = fields.value(QString::fromLatin1(key));
        if (!value.isEmpty())
            values.append({QString::fromLatin1(key), value});
    }
    if (values.isEmpty())
        co_return false;
    co_return co_await dialog(context, QStringLiteral("receipt_labels"), values,
                              title.isEmpty() ? QStringLiteral("receipt") : title);
}

QCoro::Task<bool> DadiPrint::stockCards(QWidget *context, qint64 itemId, QString stockType,
                                        QString title)
{
    // The id is used both in the query and in the stand-by title: item 42 without a title is shown
    // as "stock-42".
    const QString id = QString::number(itemId);
    const DadiPairs query{
        {QStringLiteral("ids"), id},
        {QStringLiteral("stock_type"), stockType},
        {QStringLiteral("cards_scope"), QStringLiteral("selected")},
    };
    co_return co_await dialog(context, QStringLiteral("stock_cards"), query,
                              title.isEmpty() ? QStringLiteral("stock-") + id : title);
}

// --- routes ---------------------------------------------------------------------------------

namespace {

/// "dadi_print:<what>": stock cards ("stock-<item>[-<stock type>]"), receipt labels
/// ("receipt-<part ids joined by dots>[-landscape]"), kanban cards ("kanban-<order>") or a
/// delivery note's preview ("delivery-<note>"), over the navigator in front.
QCoro::Task<void> openPrintRoute(QString arg)
{
    QPointer<QWidget> from(KNav::instance().activeNavigator());
    if (!from)
        co_return;
    // value() gives an empty string, or the given default, for a part that is absent, so short
    // arguments need no length check: "stock-42" splits into two parts and takes "raw_material" as
    // its stock type.
    const QStringList p = arg.split(QLatin1Char('-'));
    const QString what = p.value(0);
    if (what == QLatin1String("stock")) {
        const bool printed =
            co_await DadiPrint::stockCards(from.data(), p.value(1).toLongLong(),
                                           p.value(2, QStringLiteral("raw_material")), QString());
        Q_UNUSED(printed);
    } else if (what == QLatin1String("receipt")) {
        QUrlQuery query;
        // The ids are joined by dots in the argument and by commas in the query:
        // "receipt-12.15-landscape" gives part_ids "12,15" and layout "landscape".
        query.addQueryItem(QStringLiteral("part_ids"),
                           QString(p.value(1)).replace(QLatin1Char('.'), QLatin1Char(',')));
        if (!p.value(2).isEmpty())
            query.addQueryItem(QStringLiteral("layout"), p.value(2));
        // receiptLabels() expects a whole link but reads only its query, so the path serves just
        // to make the link valid.
        QUrl url(DadiApi::absolute(QStringLiteral("/r")));
        url.setQuery(query);
        co_await DadiPrint::receiptLabels(from.data(), url.toString(), QString());
    } else if (what == QLatin1String("kanban")) {
        const bool printed = co_await DadiPrint::dialog(from.data(), QStringLiteral("kanban"),
                                                        {{QStringLiteral("ticket_id"), p.value(1)}},
                                                        QStringLiteral("kanban-") + p.value(1));
        Q_UNUSED(printed);
    } else if (what == QLatin1String("delivery")) {
        const QString id = p.value(1);
        QByteArray pdf;
        // A delivery note goes straight to the preview page without the print dialog. When its PDF
        // cannot be fetched, nothing opens and no message is shown.
        try {
            pdf = co_await DadiPrint::loadPdf(QStringLiteral("logistics_58"),
                                              {{QStringLiteral("ids"), id}}, {});
        } catch (...) {
            co_return;
        }
        // The navigator may have gone during the download, so it is tested again before the page
        // is opened on it.
        if (!from)
            co_return;
        co_await KPdfPreviewPage::open(from.data(), pdf,
                                       QStringLiteral("provisional-delivery-notes-%1.pdf").arg(id));
    }
}

} // namespace

void registerDadiPrint(KAreaRegistry &registry)
{
    registry.addRoute(
        QStringLiteral("dadi_print"), [](KRouteRequest request) -> QCoro::Task<QVariant> {
            // The work is detached and the route answers at once with an empty value, so whoever
            // opened the route does not wait until the dialog is closed.
            kDetach(openPrintRoute(request.routeArg), QStringLiteral("opening a print dialog"));
            co_return QVariant();
        });
}

// A plain function and not a coroutine: it only hands on the task of stockCards(), whose own
// coroutine holds the moved strings.
QCoro::Task<bool> dadiPrintStockCards(QWidget *context, qint64 itemId, QString stockType,
                                      QString title)
{
    return DadiPrint::stockCards(context, itemId, std::move(stockType), std::move(title));
}
