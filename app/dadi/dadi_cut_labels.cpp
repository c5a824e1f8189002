/*
 * Runs the dialog that previews the labels of a cutting step, starts the step and prints the
 * labels. Handlers change state such as m_phase, m_started, m_pages or m_printer and call
 * redraw(), which derives the widgets from it. The preview goes from loadPreview() through
 * download() to cutLabelPages() on a worker thread and ends in showPages(). print() first has
 * runStart() start a pending step, then fetches the PDF, sends it and reports the print. Since the
 * dialog can vanish during an await, a QPointer or load ticket is tested before members are used
 * again.
 */
#include "dadi/dadi_cut_labels.h"

#include "core/detach.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_print.h"
#include "dadi/dadi_print_dialog.h"
#include "dadi/dadi_printer_picker.h"
#include "dadi/dadi_theme.h"
#include "dadi/dadi_type.h"
#include "dadi/model/dadi_texts.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/modules/pdf_document.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

const QColor kCutBand = KRole::kAccentDeep;
const QColor kCutInk = KRole::kFloorBarText;
const QColor kCutGrey = KRole::kTextMuted;
const QColor kCutAmber = KRole::kWarningStrong;
const QColor kCutGreen = KRole::kSuccessDeep;
const QColor kCutBlue = KRole::kAccent;
// Compared with the width of the window, not of the dialog: at 820 pixels the picker sits beside
// the preview, at 819 below it.
constexpr int kCutWideFrom = 820;
constexpr int kCutCardWidth = 210;
constexpr int kCutCardPad = 8;
constexpr double kCutDpi = 110.0;

DadiCutLabelsDialog::Clock &cutLabelsClock()
{
    static DadiCutLabelsDialog::Clock clock;
    return clock;
}

QLabel *cutLabel(const QString &text, int pixelSize, QFont::Weight weight, const QString &name)
{
    auto *label = new KKitLabel(text, pixelSize, weight, kCutInk);
    label->setObjectName(name);
    return label;
}

void cutPaint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

/// Every page of the label PDF at 110 dpi, drawn by a document of the worker's own; nothing
/// when the PDF cannot be read.
std::optional<QList<QImage>> cutLabelPages(QByteArray pdf)
{
    // The buffer reads straight from this function's own copy of the bytes and is declared before
    // the document, so both outlive the document that reads from them.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    KPdfDocument document;
    document.load(&buffer);
    if (document.status() != KPdfStatus::Ready || document.pageCount() < 1)
        return std::nullopt;
    QList<QImage> pages;
    for (int i = 0; i < document.pageCount(); ++i) {
        // Page sizes are in points, 72 to the inch: a page of 144 by 72 points becomes 220 by 110
        // pixels. The lower bound of one pixel keeps a tiny page from asking for an empty image.
        const QSize size =
            (document.pagePointSize(i) * (kCutDpi / 72.0)).toSize().expandedTo(QSize(1, 1));
        QImage page = document.render(i, size);
        // One page that fails to draw discards the whole list, so the number of pages shown, which
        // count() also reports, never falls short of the PDF.
        if (page.isNull())
            return std::nullopt;
        pages.append(page);
    }
    return pages;
}

/// The key of the status text for a printer's failure code.
QString cutReasonKey(const QString &code)
{
    // Exact codes are compared first and the prefix rule comes last. The comparisons are
    // case-sensitive: a code with the prefix that contains "Timeout" maps to e_offline, while the
    // same word without the prefix falls through to e_generic, as do PDF and PRINT_FAILED, which
    // print() throws itself.
    if (code == QLatin1String("BROTHER_MEDIA_MISMATCH"))
        return QStringLiteral("e_media");
    if (code == QLatin1String("BROTHER_STOPPED") || code == QLatin1String("BROTHER_JOB_ABORTED"))
        return QStringLiteral("e_stopped");
    if (code == QLatin1String("BROTHER_UNREACHABLE") || code == QLatin1String("IPP_HTTP"))
        return QStringLiteral("e_offline");
    if (code == QLatin1String("USB_PERMISSION"))
        return QStringLiteral("e_usb_perm");
    if (code == QLatin1String("USB_NOT_FOUND"))
        return QStringLiteral("e_usb_gone");
    if (code == QLatin1String("CUPS_QUEUED"))
        return QStringLiteral("e_queued");
    if (code.startsWith(QLatin1String("BROTHER_")) &&
        (code.contains(QLatin1String("Open")) || code.contains(QLatin1String("CHANNEL")) ||
         code.contains(QLatin1String("Timeout"))))
        return QStringLiteral("e_offline");
    return QStringLiteral("e_generic");
}

/// The label languages, each named in its own language.
const std::pair<const char *, const char *> kCutLabelLangs[] = {
    {"jp", "日本語"},   {"pt", "Português"},  {"en", "English"}, {"tl", "Tagalog"},
    {"zh", "简体中文"}, {"vi", "Tiếng Việt"}, {"es", "Español"},
};

QString cutButtonSheet(const QString &background, const QString &colour, const QString &border,
                       int radius)
{
    // The disabled state needs its own background: a transparent button stays transparent, a
    // filled one takes KCSS_BORDER. All five values go into one arg() call, which fills the places
    // in a single pass, so an inserted value is not searched for placeholders.
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: %3; border-radius: %4px;"
               " padding: 0 22px; } QPushButton:disabled { background: %5; color: " KCSS_TEXT_FAINT
               ";"
               " border-color: " KCSS_BORDER_STRONG "; }")
        .arg(background, colour, border, QString::number(radius),
             background == QLatin1String("transparent") ? QStringLiteral("transparent")
                                                        : QStringLiteral(KCSS_BORDER));
}

} // namespace

QString DadiCutLabelsDialog::text(const QString &key,
                                  const QList<std::pair<QString, QString>> &values)
{
    // A key without a text is shown as itself, so a gap in the texts stays visible. Each pair then
    // replaces its name in braces: n with the value 5 turns every {n} into 5, and a name the text
    // does not contain changes nothing.
    QString text = dadiDeviceText(DadiS(DadiApi::lang()), QStringLiteral("dadi.cutLabels.") + key);
    if (text.isEmpty())
        text = key;
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

QString DadiCutLabelsDialog::reason(const QString &code, const QString &message)
{
    // The explanation stands on the first line and the code in brackets on the second, for example
    // "(PDF · message)". A message that is empty or repeats the code is left out, which gives
    // "(PDF)".
    QString text = DadiCutLabelsDialog::text(cutReasonKey(code)) + QStringLiteral("\n(") + code;
    if (!message.isEmpty() && message != code)
        text += QStringLiteral(" · ") + message;
    return text + QLatin1Char(')');
}

void DadiCutLabelsDialog::setClock(Clock clock)
{
    cutLabelsClock() = std::move(clock);
}

// m_printId reads m_setup and not the parameter, which has been moved from by then; this relies on
// m_setup being declared before m_printId in the class. The preview load waits for the event loop,
// so construction finishes before any request goes out.
DadiCutLabelsDialog::DadiCutLabelsDialog(DadiCutLabelsSetup setup, QWidget *parent)
    : QWidget(parent), m_setup(std::move(setup)), m_printId(m_setup.printId)
{
    setObjectName(QStringLiteral("dadi-cut-labels"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The preview's load shows its own error line, so the cycle shows none.
    m_cycle = new KLoadCycle(this, {});
    m_cycle->setHostShowsFailure(true);
    build();
    redraw();
    QPointer<DadiCutLabelsDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            kDetach(self->loadPreview(), QStringLiteral("loading the cut label preview"));
    });
}

DadiCutLabelsDialog::~DadiCutLabelsDialog()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

// True while the step still has to be started: the setup brought a start action and runStart() has
// not succeeded yet. A setup without a start action, such as a reprint, is never in this state.
// Buttons, outcomes and print() all branch on it.
bool DadiCutLabelsDialog::beforeStart() const
{
    return m_setup.start && !m_started;
}

int DadiCutLabelsDialog::count() const
{
    // The number from the setup only serves until a preview has loaded: with 5 in the setup and 6
    // pages in the PDF, the pill changes from 5 to 6, and the print is reported with 6.
    if (!m_pages.isEmpty())
        return int(m_pages.size());
    if (m_pdf)
        return DadiPrint::pdfPageCount(*m_pdf);
    return m_setup.labels;
}

bool DadiCutLabelsDialog::wide() const
{
    const QWidget *frame = m_window ? m_window.data() : window();
    return frame && frame->width() >= kCutWideFrom;
}

void DadiCutLabelsDialog::build()
{
    setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildBand());
    buildBody();
    outer->addWidget(m_body, 1);
    outer->addWidget(buildButtons());
}

// The title band: the mark, the title over the order's heading and the label count, the close
// button.
QWidget *DadiCutLabelsDialog::buildBand()
{
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("dadi-cut-labels-band"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(
        QStringLiteral("#dadi-cut-labels-band { background: %1; border-top-left-radius: 20px;"
                       " border-top-right-radius: 20px; }")
            .arg(kCutBand.name()));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(22, 18, 14, 18);
    bandRow->setSpacing(14);
    auto *mark = new QLabel;
    mark->setFixedSize(52, 52);
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(QStringLiteral("background: " KCSS_WHITE_RGBA_38 "; border-radius: 14px;"));
    mark->setPixmap(
        KIcons::pixmap(QStringLiteral("content_cut"), 28, Qt::white, devicePixelRatioF()));
    bandRow->addWidget(mark, 0, Qt::AlignTop);
    auto *bandText = new QVBoxLayout;
    bandText->setSpacing(2);
    QLabel *title = cutLabel(text(QStringLiteral("title")), dadi_type::kCutLabelsTitlePx,
                             QFont::Black, QStringLiteral("dadi-cut-labels-title"));
    cutPaint(title, Qt::white);
    title->setWordWrap(true);
    bandText->addWidget(title);
    QStringList sub;
    for (const QString &part : {m_setup.heading, m_setup.stepLabel})
        if (!part.isEmpty())
            sub << part;
    QLabel *subtitle = cutLabel(sub.join(QStringLiteral(" · ")), dadi_type::kCutLabelsSubtitlePx,
                                QFont::Medium, QStringLiteral("dadi-cut-labels-heading"));
    subtitle->setWordWrap(true);
    subtitle->setMaximumHeight(subtitle->fontMetrics().lineSpacing() * 2 + 2);
    cutPaint(subtitle, KRole::kAccentTint);
    subtitle->setVisible(!sub.isEmpty());
    bandText->addWidget(subtitle);
    bandRow->addLayout(bandText, 1);
    auto *pill = new QWidget;
    pill->setObjectName(QStringLiteral("dadi-cut-labels-pill"));
    pill->setAttribute(Qt::WA_StyledBackground);
    pill->setStyleSheet(QStringLiteral("#dadi-cut-labels-pill { background: " KCSS_AMBER_400
                                       "; border-radius: 16px; }"));
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 5, 14, 5);
    pillRow->setSpacing(6);
    auto *pillIcon = new QLabel;
    pillIcon->setPixmap(
        KIcons::pixmap(QStringLiteral("label"), 18, DadiTokens::kLabelInk, devicePixelRatioF()));
    pillRow->addWidget(pillIcon);
    m_pill = cutLabel(QString(), dadi_type::kCutLabelsPillPx, QFont::Black,
                      QStringLiteral("dadi-cut-labels-count"));
    cutPaint(m_pill, DadiTokens::kLabelInk);
    pillRow->addWidget(m_pill);
    bandText->addSpacing(6);
    bandText->addWidget(pill, 0, Qt::AlignLeft);
    m_close = new QToolButton;
    m_close->setObjectName(QStringLiteral("dadi-cut-labels-close"));
    m_close->setIcon(KIcons::named(QStringLiteral("close"), Qt::white));
    m_close->setIconSize(QSize(26, 26));
    m_close->setAutoRaise(true);
    m_close->setToolTip(text(QStringLiteral("close")).toHtmlEscaped());
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (busy())
            return;
        // Closing before the step began counts as cancelled, after a finished print as printed,
        // and otherwise as closed. A started step whose print failed therefore gives closed, and
        // the caller can tell it from a step that never started.
        closeWith(beforeStart()            ? CutLabelsOutcome::cancelled
                  : m_phase == Phase::done ? CutLabelsOutcome::printed
                                           : CutLabelsOutcome::closed);
    });
    bandRow->addWidget(m_close, 0, Qt::AlignTop);
    return band;
}

// The body that scrolls: the preview column beside the printer picker, the printed note and
// the status line.
void DadiCutLabelsDialog::buildBody()
{
    m_body = new DadiFitScroll;
    m_body->setObjectName(QStringLiteral("dadi-cut-labels-body"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    body->setObjectName(QStringLiteral("dadi-cut-labels-content"));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(22, 18, 22, 12);
    bodyColumn->setSpacing(KTheme::kSpaceL);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    bodyColumn->addLayout(m_columns);

    // relayout() sets the stretch of the two columns by index, 0 for the preview and 1 for the
    // picker, so the order of these two addWidget() calls has to match.
    m_columns->addWidget(buildPreviewColumn(), 6);

    DadiPrinterPicker::Options pickerOptions;
    pickerOptions.onChange = [this](std::optional<DadiPrinter> printer) {
        printerChanged(std::move(printer));
    };
    pickerOptions.labelsOnly = true;
    pickerOptions.kind = QStringLiteral("office");
    m_picker = new DadiPrinterPicker(std::move(pickerOptions));
    m_columns->addWidget(m_picker, 5, Qt::AlignTop);

    m_printedNote = cutLabel(m_setup.printedText, dadi_type::kCutLabelsPrintedNotePx, QFont::Bold,
                             QStringLiteral("dadi-cut-labels-printed"));
    m_printedNote->setWordWrap(true);
    cutPaint(m_printedNote, kCutGreen);
    bodyColumn->addWidget(m_printedNote);
    m_statusBox = new QWidget;
    m_statusBox->setObjectName(QStringLiteral("dadi-cut-labels-status"));
    m_statusBox->setAttribute(Qt::WA_StyledBackground);
    auto *statusRow = new QHBoxLayout(m_statusBox);
    statusRow->setContentsMargins(16, 12, 16, 12);
    statusRow->setSpacing(KTheme::kSpaceM);
    m_statusIcon = new QLabel;
    statusRow->addWidget(m_statusIcon, 0, Qt::AlignTop);
    m_statusRing = new KLoading(22, kCutBand);
    statusRow->addWidget(m_statusRing, 0, Qt::AlignTop);
    m_statusText = cutLabel(QString(), dadi_type::kCutLabelsStatusTextPx, QFont::DemiBold,
                            QStringLiteral("dadi-cut-labels-status-text"));
    m_statusText->setWordWrap(true);
    m_statusText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusRow->addWidget(m_statusText, 1);
    bodyColumn->addWidget(m_statusBox);
    bodyColumn->addStretch(1);
    m_body->setWidget(body);
}

// The preview: its title, the labels' language and the area that shows the loading view, an
// error or the strip of labels.
QWidget *DadiCutLabelsDialog::buildPreviewColumn()
{
    m_previewColumn = new QWidget;
    auto *previewColumn = new QVBoxLayout(m_previewColumn);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(10);
    auto *previewHead = new QHBoxLayout;
    QLabel *previewTitle =
        cutLabel(text(QStringLiteral("preview")), dadi_type::kCutLabelsPreviewTitlePx,
                 QFont::ExtraBold, QStringLiteral("dadi-cut-labels-preview-title"));
    previewTitle->setWordWrap(true);
    cutPaint(previewTitle, kCutInk);
    previewHead->addWidget(previewTitle, 1);
    QLabel *perPiece =
        cutLabel(text(QStringLiteral("one_per_piece")), dadi_type::kCutLabelsPerPiecePx,
                 QFont::Normal, QStringLiteral("dadi-cut-labels-per-piece"));
    perPiece->setWordWrap(true);
    perPiece->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cutPaint(perPiece, kCutGrey);
    previewHead->addWidget(perPiece, 0, Qt::AlignRight | Qt::AlignVCenter);
    previewColumn->addLayout(previewHead);
    auto *langRow = new QHBoxLayout;
    langRow->setSpacing(KTheme::kSpaceS);
    auto *langIcon = new QLabel;
    langIcon->setPixmap(
        KIcons::pixmap(QStringLiteral("translate"), 20, kCutGrey, devicePixelRatioF()));
    langRow->addWidget(langIcon);
    QLabel *langCaption =
        cutLabel(text(QStringLiteral("label_lang")), dadi_type::kCutLabelsLangCaptionPx,
                 QFont::DemiBold, QStringLiteral("dadi-cut-labels-lang-caption"));
    cutPaint(langCaption, kCutInk);
    langRow->addWidget(langCaption);
    m_langBox = new QComboBox;
    m_langBox->setObjectName(QStringLiteral("dadi-cut-labels-lang"));
    m_langBox->setMinimumHeight(38);
    for (const auto &[code, name] : kCutLabelLangs)
        m_langBox->addItem(QString::fromUtf8(name), QString::fromLatin1(code));
    // The activated signal fires only for a choice made by the user. With currentIndexChanged, the
    // setCurrentIndex() in redraw() would come back here and call setLabelLang(), which can call
    // redraw() again.
    connect(m_langBox, &QComboBox::activated, this,
            [this](int index) { setLabelLang(m_langBox->itemData(index).toString()); });
    langRow->addWidget(m_langBox);
    langRow->addStretch(1);
    previewColumn->addLayout(langRow);

    m_previewArea = new QWidget;
    m_previewArea->setObjectName(QStringLiteral("dadi-cut-labels-preview"));
    m_previewArea->setAttribute(Qt::WA_StyledBackground);
    m_previewArea->setStyleSheet(QStringLiteral(
        "#dadi-cut-labels-preview { background: " KCSS_BORDER "; border-radius: 14px; }"));
    auto *areaColumn = new QVBoxLayout(m_previewArea);
    areaColumn->setContentsMargins(10, 10, 10, 10);
    areaColumn->setSpacing(0);
    m_loadingBox = new QWidget;
    m_loadingBox->setFixedHeight(260);
    auto *loadingColumn = new QVBoxLayout(m_loadingBox);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new KLoading(28, kCutBlue), 0, Qt::AlignHCenter);
    QLabel *loadingText =
        cutLabel(text(QStringLiteral("loading")), dadi_type::kCutLabelsLoadingTextPx, QFont::Normal,
                 QStringLiteral("dadi-cut-labels-loading"));
    cutPaint(loadingText, kCutGrey);
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    areaColumn->addWidget(m_loadingBox);
    m_previewErrorLabel =
        cutLabel(QString(), dadi_type::kCutLabelsPreviewErrorLabelPx, QFont::DemiBold,
                 QStringLiteral("dadi-cut-labels-preview-error"));
    m_previewErrorLabel->setWordWrap(true);
    m_previewErrorLabel->setAlignment(Qt::AlignCenter);
    m_previewErrorLabel->setFixedHeight(120);
    cutPaint(m_previewErrorLabel, kCutAmber);
    areaColumn->addWidget(m_previewErrorLabel);
    m_strip = new QScrollArea;
    m_strip->setObjectName(QStringLiteral("dadi-cut-labels-strip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    // The bar is permanent because relayout() adds its height to that of the cards when it fixes
    // the height of the strip; a bar that came and went would leave a gap while hidden.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setWidgetResizable(false);
    m_strip->setStyleSheet(
        QStringLiteral("QScrollArea#dadi-cut-labels-strip, QScrollArea#dadi-cut-labels-strip"
                       " > QWidget > QWidget { background: transparent; }"));
    areaColumn->addWidget(m_strip);
    previewColumn->addWidget(m_previewArea);
    previewColumn->addStretch(1);
    return m_previewColumn;
}

// The buttons along the bottom, in a flow that wraps on a narrow window.
QWidget *DadiCutLabelsDialog::buildButtons()
{
    auto *buttons = new QWidget;
    m_buttonFlow = new KFlowLayout(buttons, 12, 10);
    m_buttonFlow->setContentsMargins(22, 10, 22, 20);
    m_buttonFlow->setRightAligned(true);
    QFont buttonFont = font();
    buttonFont.setPixelSize(dadi_type::kDadiCutLabelsDialogButtonPx);
    buttonFont.setWeight(QFont::Bold);

    m_textButton = new QPushButton;
    m_textButton->setObjectName(QStringLiteral("dadi-cut-labels-dismiss"));
    m_textButton->setFont(buttonFont);
    m_textButton->setMinimumHeight(64);
    m_textButton->setStyleSheet(
        cutButtonSheet(QStringLiteral("transparent"), kCutBand.name(), QStringLiteral("none"), 12));
    connect(m_textButton, &QPushButton::clicked, this, [this] {
        if (busy())
            return;
        // Without a start action there is nothing to cancel, so the outcome is closed; with one,
        // it is cancelled until the step has started and closed after that. redraw() hides this
        // button once the print is done, so printed cannot arise here.
        closeWith(!m_setup.start  ? CutLabelsOutcome::closed
                  : beforeStart() ? CutLabelsOutcome::cancelled
                                  : CutLabelsOutcome::closed);
    });
    m_buttonFlow->addWidget(m_textButton);

    m_startOnly = new QPushButton;
    m_startOnly->setObjectName(QStringLiteral("dadi-cut-labels-start-only"));
    m_startOnly->setMinimumSize(200, 64);
    m_startOnly->setStyleSheet(cutButtonSheet(QStringLiteral("white"), kCutBand.name(),
                                              QStringLiteral("2px solid " KCSS_ACCENT_LINE_STRONG),
                                              14));
    auto *startOnlyColumn = new QVBoxLayout(m_startOnly);
    startOnlyColumn->setContentsMargins(18, 8, 18, 8);
    startOnlyColumn->setSpacing(0);
    QLabel *startOnlyText =
        cutLabel(text(QStringLiteral("start_only")), dadi_type::kCutLabelsStartOnlyTextPx,
                 QFont::Bold, QStringLiteral("dadi-cut-labels-start-only-text"));
    cutPaint(startOnlyText, kCutBand);
    startOnlyText->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel *startOnlyHint =
        cutLabel(text(QStringLiteral("start_only_hint")), dadi_type::kCutLabelsStartOnlyHintPx,
                 QFont::DemiBold, QStringLiteral("dadi-cut-labels-start-only-hint"));
    cutPaint(startOnlyHint, KRole::kWarningDeep);
    startOnlyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    startOnlyColumn->addWidget(startOnlyText, 0, Qt::AlignHCenter);
    startOnlyColumn->addWidget(startOnlyHint, 0, Qt::AlignHCenter);
    // A QPushButton sizes itself by its own text, which is empty here, so the width comes from the
    // two labels: a wider hint of 230 gives 270, which covers the 36 pixels of side margins, and
    // short texts stay at 200.
    m_startOnly->setMinimumWidth(std::max(
        {200, startOnlyText->sizeHint().width() + 40, startOnlyHint->sizeHint().width() + 40}));
    connect(m_startOnly, &QPushButton::clicked, this,
            [this] { kDetach(startOnly(), QStringLiteral("starting a cutting step")); });
    m_buttonFlow->addWidget(m_startOnly);

    m_reprint = new QPushButton(KIcons::named(QStringLiteral("print"), kCutBand),
                                text(QStringLiteral("reprint")));
    m_reprint->setObjectName(QStringLiteral("dadi-cut-labels-reprint"));
    m_reprint->setFont(buttonFont);
    m_reprint->setMinimumSize(160, 64);
    m_reprint->setStyleSheet(cutButtonSheet(QStringLiteral("white"), kCutBand.name(),
                                            QStringLiteral("2px solid " KCSS_ACCENT_LINE_STRONG),
                                            14));
    connect(m_reprint, &QPushButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("printing cut labels")); });
    m_buttonFlow->addWidget(m_reprint);

    QFont bigFont = font();
    bigFont.setPixelSize(dadi_type::kDadiCutLabelsDialogPx);
    bigFont.setWeight(QFont::Black);
    m_main = new QPushButton;
    m_main->setObjectName(QStringLiteral("dadi-cut-labels-main"));
    m_main->setFont(bigFont);
    m_main->setMinimumSize(220, 64);
    m_main->setIconSize(QSize(26, 26));
    m_main->setStyleSheet(
        cutButtonSheet(kCutBlue.name(), QStringLiteral("white"), QStringLiteral("none"), 14));
    auto *ringRow = new QHBoxLayout(m_main);
    ringRow->setContentsMargins(18, 0, 0, 0);
    m_mainRing = new KLoading(24, Qt::white, m_main);
    ringRow->addWidget(m_mainRing, 0, Qt::AlignVCenter | Qt::AlignLeft);
    ringRow->addStretch(1);
    connect(m_main, &QPushButton::clicked, this,
            [this] { kDetach(print(), QStringLiteral("printing cut labels")); });
    m_buttonFlow->addWidget(m_main);

    m_doneClose = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                  text(QStringLiteral("close")));
    m_doneClose->setObjectName(QStringLiteral("dadi-cut-labels-done-close"));
    m_doneClose->setFont(bigFont);
    m_doneClose->setIconSize(QSize(26, 26));
    m_doneClose->setMinimumSize(220, 64);
    m_doneClose->setStyleSheet(cutButtonSheet(QStringLiteral(KCSS_SUCCESS), QStringLiteral("white"),
                                              QStringLiteral("none"), 14));
    // No busy() test is needed, because redraw() shows this button in the done phase alone.
    connect(m_doneClose, &QPushButton::clicked, this,
            [this] { closeWith(CutLabelsOutcome::printed); });
    m_buttonFlow->addWidget(m_doneClose);
    return buttons;
}

QString DadiCutLabelsDialog::mainText() const
{
    // A failed start leaves beforeStart() true, so the button keeps offering to start and print;
    // retry appears only when what remains is the print itself. In the other cases the note of an
    // earlier print decides between reprint and print_now.
    if (m_phase == Phase::failed && !beforeStart())
        return text(QStringLiteral("retry"));
    if (beforeStart())
        return text(QStringLiteral("start_print"));
    if (!m_setup.printedText.isEmpty())
        return text(QStringLiteral("reprint"));
    return text(QStringLiteral("print_now"));
}

void DadiCutLabelsDialog::redraw()
{
    const bool working = busy();
    const bool done = m_phase == Phase::done;
    m_pill->setText(
        text(QStringLiteral("count"), {{QStringLiteral("n"), QString::number(count())}}));
    m_close->setVisible(!working);

    for (int i = 0; i < m_langBox->count(); ++i)
        if (m_langBox->itemData(i).toString() == m_labelLang)
            m_langBox->setCurrentIndex(i);
    m_langBox->setEnabled(!m_loading && !working);
    m_loadingBox->setVisible(m_loading);
    const bool pages = !m_loading && !m_pages.isEmpty();
    m_previewErrorLabel->setVisible(!m_loading && !pages);
    m_previewErrorLabel->setText(m_previewError.value_or(text(QStringLiteral("pdf_error"))));
    m_strip->setVisible(pages);
    // Cards are rebuilt only when the load cycle's number differs from the one they were made for,
    // so redraws for a new phase or printer do not scale the pictures again or lose the scroll
    // position of the strip.
    if (pages && m_shownSeq != m_cycle->seq())
        showPages();
    m_picker->setChoiceEnabled(!working);

    // The note about an earlier print disappears as soon as a new attempt begins, so it never
    // stands beside the status of that attempt.
    m_printedNote->setVisible(m_phase == Phase::ready && !m_setup.printedText.isEmpty());
    m_statusBox->setVisible(m_phase != Phase::ready);
    QString box;
    QString ink;
    QString icon;
    QStringList lines;
    switch (m_phase) {
    case Phase::ready:
        break;
    case Phase::starting:
        box = QStringLiteral(KCSS_ACCENT_SOFT);
        ink = QStringLiteral(KCSS_ACCENT_DEEP);
        lines << text(QStringLiteral("starting"));
        break;
    case Phase::printing:
        box = QStringLiteral(KCSS_ACCENT_SOFT);
        ink = QStringLiteral(KCSS_ACCENT_DEEP);
        lines << text(QStringLiteral("printing"),
                      {{QStringLiteral("n"), QString::number(count())},
                       {QStringLiteral("p"), m_printer ? m_printer->title() : QString()}});
        break;
    case Phase::done:
        box = QStringLiteral(KCSS_SUCCESS_TINT);
        ink = QStringLiteral(KCSS_SUCCESS_DEEP);
        icon = QStringLiteral("check_circle");
        lines << text(QStringLiteral("done"),
                      {{QStringLiteral("n"), QString::number(count())},
                       {QStringLiteral("p"), m_printedOn},
                       {QStringLiteral("h"),
                        m_printedAt ? m_printedAt->toString(QStringLiteral("HH:mm")) : QString()}});
        break;
    case Phase::failed:
        box = QStringLiteral(KCSS_DANGER_TINT);
        ink = QStringLiteral(KCSS_DANGER_DEEP);
        icon = QStringLiteral("error");
        // m_message can itself hold two lines, as reason() builds them. The extra sentence is
        // added when the step has been started or needed no start, so that only the print is still
        // open; after a failed start it is left out.
        lines << text(QStringLiteral("failed")) << m_message;
        if (m_started || !m_setup.start)
            lines << text(QStringLiteral("failed_started"));
        break;
    }
    lines.removeAll(QString());
    if (m_phase != Phase::ready) {
        m_statusBox->setStyleSheet(
            QStringLiteral("#dadi-cut-labels-status { background: %1; border-radius: 14px; }")
                .arg(box));
        cutPaint(m_statusText, QColor(ink));
        m_statusText->setText(lines.join(QLatin1Char('\n')));
        m_statusRing->setVisible(working);
        m_statusIcon->setVisible(!icon.isEmpty());
        if (!icon.isEmpty())
            m_statusIcon->setPixmap(KIcons::pixmap(icon, 24, QColor(ink), devicePixelRatioF()));
    }

    m_textButton->setVisible(!done);
    m_textButton->setText(beforeStart() ? text(QStringLiteral("cancel"))
                                        : text(QStringLiteral("close")));
    m_textButton->setEnabled(!working);
    // Starting without printing is offered only while a start is pending and needs no printer,
    // unlike the main button, which stays disabled until one is chosen.
    m_startOnly->setVisible(!done && beforeStart());
    m_startOnly->setEnabled(!working);
    m_main->setVisible(!done);
    m_main->setText(mainText());
    m_main->setEnabled(m_printer.has_value() && !working);
    m_main->setIcon(working ? QIcon() : KIcons::named(QStringLiteral("print"), Qt::white));
    m_mainRing->setVisible(working);
    // The ring sits left of the text: keep the text clear of it.
    m_main->setStyleSheet(
        cutButtonSheet(kCutBlue.name(), QStringLiteral("white"), QStringLiteral("none"), 14) +
        (working ? QStringLiteral(" QPushButton { padding-left: 54px; }") : QString()));
    m_reprint->setVisible(done);
    m_doneClose->setVisible(done);
    relayout();
    // Only a change of phase scrolls the body, so redraws within a phase leave the user's scroll
    // position alone. m_revealed follows the ready phase too, so a failure after a return to ready
    // is brought into view again.
    if (m_phase != m_revealed) {
        m_revealed = m_phase;
        if (m_phase != Phase::ready) {
            // On a short window the box sits below the printers: bring it into view.
            QPointer<DadiCutLabelsDialog> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && self->m_statusBox->isVisible())
                    self->m_body->ensureWidgetVisible(self->m_statusBox, 0, 12);
            });
        }
    }
}

void DadiCutLabelsDialog::showPages()
{
    m_shownSeq = m_cycle->seq();
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("dadi-cut-labels-cards"));
    auto *row = new QHBoxLayout(cards);
    row->setContentsMargins(6, 6, 6, 10);
    row->setSpacing(14);
    const int total = int(m_pages.size());
    // Width left for the picture: 210 less 8 on each side is 194 pixels.
    const int inner = kCutCardWidth - 2 * kCutCardPad;
    for (int i = 0; i < total; ++i) {
        QFrame *card = kFramedBox(QStringLiteral("dadi-cut-labels-card"), KRole::kSurface,
                                  KRole::kBorderStrong);
        card->setFixedWidth(kCutCardWidth);
        auto *shadow = new QGraphicsDropShadowEffect(card);
        shadow->setBlurRadius(10);
        shadow->setOffset(0, 2);
        shadow->setColor(kCssColor(KCSS_TEXT, 40));
        card->setGraphicsEffect(shadow);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(kCutCardPad, kCutCardPad, kCutCardPad, kCutCardPad);
        column->setSpacing(6);
        auto *picture = new QLabel;
        picture->setObjectName(QStringLiteral("dadi-cut-labels-page"));
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels and then marked with the ratio, so the picture stays sharp and
        // still measures 194 logical pixels: at a ratio of 1.5 it is 291 pixels wide. The height
        // follows the proportions of the page.
        QImage fitted = m_pages[i].scaledToWidth(qRound(inner * ratio), Qt::SmoothTransformation);
        fitted.setDevicePixelRatio(ratio);
        picture->setPixmap(QPixmap::fromImage(fitted));
        picture->setAlignment(Qt::AlignCenter);
        column->addWidget(picture);
        QLabel *caption = cutLabel(QStringLiteral("%1 / %2").arg(i + 1).arg(total),
                                   dadi_type::kCutLabelsCaptionPx, QFont::DemiBold,
                                   QStringLiteral("dadi-cut-labels-caption"));
        caption->setAlignment(Qt::AlignCenter);
        cutPaint(caption, kCutGrey);
        column->addWidget(caption);
        row->addWidget(card, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    // The strip does not resize its widget, so the cards need their final size before they are
    // handed over.
    cards->adjustSize();
    // takeWidget() gives the old cards back to the caller, who must delete them; on the first call
    // it returns null, and deleting that does nothing.
    delete m_strip->takeWidget();
    m_strip->setWidget(cards);
    m_stripCards = cards;
}

// Fits the dialog to its window; runs at the end of redraw(), on the first show in a window and
// after that window is resized. The columns stand side by side or stacked, and their stretch drops
// to 0 when stacked, so neither claims a share of the spare height.
void DadiCutLabelsDialog::relayout()
{
    const bool isWide = wide();
    m_columns->setDirection(isWide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_columns->setSpacing(isWide ? 22 : 16);
    m_columns->setStretch(0, isWide ? 6 : 0);
    m_columns->setStretch(1, isWide ? 5 : 0);
    m_picker->setCompact(!isWide);
    const QWidget *frame = m_window ? m_window.data() : window();
    const int windowHeight = frame ? frame->height() : 800;
    // In a window 1000 pixels high the wide layout gives the preview up to 520 pixels; the stacked
    // one allows 340 whatever the height. The strip gets at most 20 less, here 500 or 320, to
    // leave room for the area's margins of 10 above and below.
    const int previewMax = isWide ? int(windowHeight * 0.52) : 340;
    if (m_stripCards) {
        const int bar = m_strip->horizontalScrollBar()->sizeHint().height();
        m_strip->setFixedHeight(std::min(previewMax - 20, m_stripCards->sizeHint().height() + bar));
    }
    m_previewArea->setMaximumHeight(previewMax);
    m_body->updateGeometry();
    updateGeometry();
    // edgeGap grows with the window height: 30 at 1000 pixels, and never below 18, the value
    // open() starts with. When the host has no options for this dialog, the step is skipped.
    if (std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this)) {
        options->edgeGap = std::max(18, int(windowHeight * 0.03));
        KOverlayHost::setOptions(this, *options);
    }
}

void DadiCutLabelsDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The final window is known only once the dialog is shown, and it may differ on a later show.
    // The filter moves from the old window to the new one, so just one is watched at a time.
    if (m_window != window()) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
        relayout();
    }
}

bool DadiCutLabelsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize) {
        QPointer<DadiCutLabelsDialog> self(this);
        // An event filter sees the event before the window handles it, so relayout() waits for the
        // event loop and works with the settled geometry.
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->relayout();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void DadiCutLabelsDialog::printerChanged(std::optional<DadiPrinter> printer)
{
    m_printer = std::move(printer);
    // Another printer clears a failure while m_started is unset. Once the step has been started
    // the failure stays on screen, and with it the retry text and the line about the started step.
    if (m_phase == Phase::failed && !m_started)
        m_phase = Phase::ready;
    redraw();
}

void DadiCutLabelsDialog::setLabelLang(const QString &lang)
{
    // The combo box already shows the new choice when this runs, so redraw() has to set it back if
    // the choice is refused during a load or a print. Choosing the current language again costs no
    // download.
    if (lang == m_labelLang || m_loading || busy()) {
        redraw();
        return;
    }
    m_labelLang = lang;
    kDetach(loadPreview(), QStringLiteral("loading the cut label preview"));
}

QCoro::Task<QByteArray> DadiCutLabelsDialog::download(bool withPrintId)
{
    DadiPairs query{{QStringLiteral("label_lang"), m_labelLang}};
    if (!m_setup.stepKey.isEmpty())
        query.append({QStringLiteral("step_key"), m_setup.stepKey});
    // Exactly one of the two ids goes into the query. With m_printId 12 and withPrintId set it is
    // print_id=12; with 0, which a start may return, it is the ticket's id even if withPrintId is
    // true.
    if (withPrintId && m_printId >= 1)
        query.append({QStringLiteral("print_id"), QString::number(m_printId)});
    else
        query.append({QStringLiteral("ticket_id"), QString::number(m_setup.ticketId)});
    return DadiPrint::loadPdf(QStringLiteral("cut_labels"), query, {});
}

QCoro::Task<void> DadiCutLabelsDialog::loadPreview()
{
    // Set before the first await, so the redraw() below locks the language box and shows the
    // loading view at once; fetchPreview() clears it when its ticket still holds. No member is
    // touched after the await, since the dialog may be gone by then.
    m_loading = true;
    m_previewError.reset();
    redraw();
    QCoro::Task<void> loading =
        m_cycle->reloadAndWait([this](KLoadTicket ticket) { return fetchPreview(ticket); });
    co_await std::move(loading);
}

QCoro::Task<void> DadiCutLabelsDialog::fetchPreview(KLoadTicket ticket)
{
    std::optional<QByteArray> pdf;
    std::optional<QList<QImage>> pages;
    try {
        QCoro::Task<QByteArray> downloading = download(m_printId >= 1);
        const QByteArray bytes = co_await std::move(downloading);
        // A ticket that tests false belongs to a load that no longer counts. It is tested after
        // the download and again after the drawing, before any member is written, so a late result
        // cannot overwrite the current state.
        if (!ticket)
            co_return;
        // The pages are drawn in the thread pool, because a long PDF would otherwise block the
        // window. The worker gets its own QByteArray and returns QImage objects, which may be used
        // outside the UI thread, unlike QPixmap.
        QFuture<std::optional<QList<QImage>>> rendering = QtConcurrent::run(cutLabelPages, bytes);
        pages = co_await std::move(rendering);
        // The bytes are kept only when they could be drawn, so m_pdf and m_pages describe the same
        // document, and the PDF that print() can fall back on is one that was drawn.
        if (pages)
            pdf = bytes;
    } catch (...) {
        pdf.reset();
    }
    if (!ticket)
        co_return;
    if (pdf) {
        m_pdf = pdf;
        m_pages = *pages;
    } else {
        m_previewError = text(QStringLiteral("pdf_error"));
    }
    m_loading = false;
    redraw();
}

// Runs the caller's start action and tells whether the step is now started. After a success
// m_started stays true, so a retry after a failed print goes straight to the print and does not
// start the step twice. A false result also covers a dialog that vanished, so callers test their
// own pointer before they touch members.
QCoro::Task<bool> DadiCutLabelsDialog::runStart()
{
    QPointer<DadiCutLabelsDialog> self(this);
    m_phase = Phase::starting;
    redraw();
    // A copy in the coroutine's frame: the action must stay alive until its await ends, even if
    // the dialog and m_setup are destroyed meanwhile.
    const DadiCutLabelsSetup::Start start = m_setup.start;
    std::optional<qint64> started;
    try {
        started = co_await start();
    } catch (...) {
        // A start that throws did not start the step either.
        started.reset();
    }
    if (!self)
        co_return false;
    // Only an empty result means failure. An id of 0 counts as started but names no print, so
    // print() later loads by ticket and skips markPrinted.
    if (!started) {
        m_phase = Phase::failed;
        m_message = text(QStringLiteral("start_failed"));
        redraw();
        co_return false;
    }
    m_started = true;
    m_printId = *started;
    co_return true;
}

QCoro::Task<void> DadiCutLabelsDialog::startOnly()
{
    if (busy() || !beforeStart())
        co_return;
    QPointer<DadiCutLabelsDialog> self(this);
    const bool started = co_await runStart();
    if (self && started)
        closeWith(CutLabelsOutcome::startedOnly);
}

// Carries out one attempt: start the step if that is pending, get USB permission, get the PDF,
// send it, report it. A failed start ends the attempt in runStart(); errors after that are
// gathered in failure and become the phase at the end, once the dialog is known to exist.
QCoro::Task<void> DadiCutLabelsDialog::print()
{
    if (busy())
        co_return;
    // The main button is disabled without a printer, but the reprint button after a finished print
    // is not, so the case is handled here, before a step could be started.
    if (!m_printer) {
        m_phase = Phase::failed;
        m_message = text(QStringLiteral("no_printer"));
        redraw();
        co_return;
    }
    QPointer<DadiCutLabelsDialog> self(this);
    // A copy, so a change in the picker or the end of the dialog does not alter the print in
    // progress.
    DadiPrinter printer = *m_printer;
    if (beforeStart()) {
        const bool started = co_await runStart();
        if (!self || !started)
            co_return;
    }
    m_phase = Phase::printing;
    redraw();

    std::optional<QString> failure;
    try {
        // A refusal is thrown as a coded error, so it takes the same way through reason() as a
        // failed print and ends as e_usb_perm.
        if (printer.connection == QLatin1String("usb") && !printer.permission) {
            const bool granted = co_await DadiPrinters::askUsb(&printer);
            if (!self)
                co_return;
            if (!granted)
                throw DadiPrintError(QStringLiteral("USB_PERMISSION"));
        }
        std::optional<QByteArray> pdf;
        // With a print id the PDF is downloaded anew for that id, since the preview may have been
        // loaded by ticket before the step was started. Without one the preview's bytes are
        // reused, and a download happens only if there are none.
        if (m_printId >= 1 || !m_pdf) {
            try {
                pdf = co_await download(m_printId >= 1);
            } catch (...) {
                pdf.reset();
            }
            if (!self)
                co_return;
        }
        // When the download brought nothing, the preview's bytes are sent instead. Only when both
        // are missing does the attempt fail, with the code PDF.
        if (!pdf && m_pdf)
            pdf = m_pdf;
        if (!pdf)
            throw DadiPrintError(QStringLiteral("PDF"), text(QStringLiteral("pdf_error")));

        DadiPrintChoice choice;
        choice.printer = printer;
        choice.ip = printer.connection == QLatin1String("network") ? printer.ip : QString();
        choice.usb = printer.connection == QLatin1String("usb") ? printer.usb : QString();
        choice.copies = 1;
        const QString job = text(QStringLiteral("title")) + QLatin1Char(' ') + m_setup.heading;
        // These values are copied before the send, because the dialog may be gone when it returns
        // and the report that follows must not read members.
        const qint64 printId = m_printId;
        const int labels = count();
        const QString printerTitle = printer.title();
        const DadiCutLabelsSetup::MarkPrinted markPrinted = m_setup.markPrinted;
        const bool sent = co_await DadiPrint::send(*pdf, choice, job, self.data());
        if (!sent)
            throw DadiPrintError(QStringLiteral("PRINT_FAILED"));
        // The labels are out: the registry and the work order learn of it even when the dialog
        // went meanwhile, or the step would wait for labels that were printed.
        co_await DadiPrinters::remember(printer);
        if (printId >= 1 && markPrinted) {
            try {
                co_await markPrinted(printId, labels, printerTitle);
            } catch (...) {
                // The print stands; the ticket shows the labels as missing until it reloads.
            }
        }
    } catch (const DadiPrintError &e) {
        // reason() needs the code, so this type is caught ahead of the general handlers, which
        // have only a text or nothing to show.
        failure = reason(e.code(), e.message());
    } catch (const std::exception &e) {
        failure = text(QStringLiteral("e_generic")) + QStringLiteral("\n(") +
                  QString::fromUtf8(e.what()) + QLatin1Char(')');
    } catch (...) {
        failure = text(QStringLiteral("e_generic"));
    }
    if (!self)
        co_return;
    if (failure) {
        m_phase = Phase::failed;
        m_message = *failure;
    } else {
        m_phase = Phase::done;
        const Clock &clock = cutLabelsClock();
        m_printedAt = clock ? clock() : QDateTime::currentDateTime();
        // Kept apart from m_printer, so the done line goes on naming the printer that was used
        // even when the choice in the picker changes afterwards.
        m_printedOn = printer.title();
    }
    redraw();
}

void DadiCutLabelsDialog::closeWith(CutLabelsOutcome outcome)
{
    // The outcome travels as an int in a QVariant and open() casts it back, so both sides must
    // keep to that form.
    KOverlayHost::close(this, QVariant(int(outcome)));
}

QCoro::Task<std::optional<CutLabelsOutcome>> DadiCutLabelsDialog::open(QWidget *context,
                                                                       DadiCutLabelsSetup setup)
{
    KOverlayHost *host = KOverlayHost::of(context);
    QPointer<DadiCutLabelsDialog> dialog = new DadiCutLabelsDialog(std::move(setup));
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = 1040;
    options.sideGap = 18;
    options.edgeGap = 18;
    options.radius = 20;
    options.surface = KRole::kFloorPage;
    options.objectName = QStringLiteral("dadi-cut-labels-dialog");
    // The guard holds a QPointer because it may be asked after the dialog is gone; it then lets
    // the back step pass, and it refuses while the dialog is busy().
    options.backGuard = [dialog] { return !dialog || !dialog->busy(); };
    const std::optional<QVariant> result = co_await host->showDialog(dialog.data(), options);
    if (!result)
        co_return std::nullopt;
    co_return static_cast<CutLabelsOutcome>(result->toInt());
}

// --- route ----------------------------------------------------------------------------------

namespace {

/// "dadi_cut_labels:<order>[-reprint]": the dialog for the cutting step of an order over the
/// navigator in front, until the work-order ticket opens it itself. The stand-in start names
/// no print job, and nothing is marked printed.
QCoro::Task<void> openCutLabelsRoute(QString arg)
{
    QPointer<QWidget> from(KNav::instance().activeNavigator());
    if (!from)
        co_return;
    // The argument "1042-reprint" gives ticket 1042 and the reprint form; "1042" alone gives the
    // form with a start. value() returns an empty string for a missing part, and a first part that
    // is no number becomes ticket 0.
    const QStringList p = arg.split(QLatin1Char('-'));
    const bool reprint = p.value(1) == QLatin1String("reprint");
    DadiCutLabelsSetup setup;
    setup.ticketId = p.value(0).toLongLong();
    setup.heading = QStringLiteral("OS-1042 · Base frame B1");
    setup.stepLabel = QStringLiteral("Corte");
    setup.labels = 5;
    if (reprint) {
        setup.printedText = QStringLiteral("Impresso 10:02");
    } else {
        setup.stepKey = QStringLiteral("cut");
        // The id 0 sets m_started but leaves m_printId below 1, so the print that follows loads
        // its PDF by ticket or reuses the preview.
        setup.start = []() -> QCoro::Task<std::optional<qint64>> { co_return qint64(0); };
    }
    setup.markPrinted = [](qint64, int, QString) -> QCoro::Task<void> { co_return; };
    const std::optional<CutLabelsOutcome> outcome =
        co_await DadiCutLabelsDialog::open(from.data(), std::move(setup));
    Q_UNUSED(outcome);
}

} // namespace

void registerDadiCutLabels(KAreaRegistry &registry)
{
    registry.addRoute(
        QStringLiteral("dadi_cut_labels"), [](KRouteRequest request) -> QCoro::Task<QVariant> {
            // The dialog runs detached, so the route is answered at once with an empty value and
            // does not wait until the dialog closes.
            kDetach(openCutLabelsRoute(request.routeArg), QStringLiteral("opening the cut labels"));
            co_return QVariant();
        });
}
