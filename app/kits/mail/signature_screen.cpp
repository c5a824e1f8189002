/*
 * Runs the page where a user edits a mail signature. The source editor holds the text that is
 * previewed and saved; the visual editor is a second view, filled from that text after cleaning
 * and writing its own edits back as HTML, with flags that stop the two from answering each other.
 * load() reads the settings if none were given, then build() creates the page. From then on text
 * changes start a timer that repaints the preview, templates replace the source, and toolbar
 * actions edit the editor on show. save() sends the text, refreshes the session and pops the
 * screen with the signature.
 */
#include "kits/mail/signature_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/timers.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_body_view.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/panes.h"
#include "ui/kit/spinner_base.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/mono_font.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace signature_detail {

using velmail::sized;

/// One template's card: its title and up to three lines of its plain text, 168 wide; the
/// card of the template last applied has the accent's edge.
class TemplateCard final : public QWidget {
public:
    // The preview is plain text with line breaks; paintEvent() splits it again on each paint. The
    // tap handler may be empty, and both input handlers test it before calling.
    TemplateCard(QString title, QString preview, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_title(std::move(title)), m_preview(std::move(preview)),
          m_onTap(std::move(onTap))
    {
        setFixedSize(168, 92);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(m_title);
    }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    [[nodiscard]] bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The box is drawn one pixel inside the widget, 166 by 90 of 168 by 92, so the outer half
        // of the 2 px selected edge is not clipped.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(m_selected ? tokens.accent : tokens.border, m_selected ? 2 : 1));
        p.setBrush(m_selected ? tokens.accentWeak : tokens.card);
        p.drawRoundedRect(box, 12, 12);
        const QRect inner = rect().adjusted(12, 10, -12, -10);
        p.setPen(tokens.ink);
        const QFont title = sized(font(), mail_type::kSignatureTitlePx, QFont::DemiBold);
        p.setFont(title);
        const QFontMetrics titleMetrics(title);
        // The title is elided to the inner width of 168 - 24 = 144 pixels, so a long name ends in
        // an ellipsis and does not run over the card's edge.
        p.drawText(QRect(inner.left(), inner.top(), inner.width(), titleMetrics.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   titleMetrics.elidedText(m_title, Qt::ElideRight, inner.width()));
        const QFont body = sized(font(), 11);
        p.setFont(body);
        p.setPen(tokens.muted);
        const QFontMetrics bodyMetrics(body);
        int y = inner.top() + titleMetrics.height() + 4;
        // Empty lines are dropped before counting, so blank rows in the text do not use up the
        // three places.
        const QStringList lines = m_preview.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size() && i < 3; ++i) {
            p.drawText(
                QRect(inner.left(), y, inner.width(), bodyMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                bodyMetrics.elidedText(lines.at(i).trimmed(), Qt::ElideRight, inner.width()));
            y += bodyMetrics.height();
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the card and released outside it does nothing, as with an
        // ordinary button.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A handled key returns without reaching the base class, so it stays here. Other keys go
        // to QWidget, which lets them travel on to the parent, for example to scroll the page.
        if (velmail::isTapKey(event) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QString m_title;
    QString m_preview;
    std::function<void()> m_onTap;
    bool m_selected = false;
};

/// The small white ring of the save button while it saves.
class SaveSpinner final : public KSpinnerBase {
public:
    explicit SaveSpinner(QWidget *parent) : KSpinnerBase(16, 12, parent)
    {
        setFixedSize(20, 20);
        // The spinner lies on top of the save button, so it lets mouse events fall through to it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(velmail::currentTokens().card, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // drawArc() counts in sixteenths of a degree and runs counter-clockwise for positive
        // values, hence the factor 16 and the minus sign for a clockwise turn. The span of 270
        // degrees leaves a quarter of the ring open, which makes the turning visible.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -angle() * 16, 270 * 16);
    }
};

/// The white, bordered preview box: the signature as the mail shows it, scrolling inside 190.
class PreviewBox final : public QScrollArea {
public:
    // Takes a content widget that may have no parent yet: the holder's layout adopts it, and the
    // scroll area adopts the holder, so both are destroyed with this box.
    explicit PreviewBox(QWidget *content, QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("velmail-sig-preview"));
        setFixedHeight(190);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        auto *holder = new QWidget;
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(14, 12, 14, 12);
        column->addWidget(content);
        // The stretch keeps a short signature at the top of the box; taller content scrolls.
        column->addStretch(1);
        setWidget(holder);
        viewport()->setAutoFillBackground(false);
        // This must come after setWidget(), which switches automatic background filling on for the
        // widget it takes. With the fill left on, the holder would cover the card painted in
        // paintEvent().
        holder->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        // The mail's own ground: white, as a message shows in the reader.
        velmail::paintViewportCard(this, tokens.dark ? tokens.card : velmail::palette::kMailGround);
        // The card goes first and the base class paints after it, so the ground stays beneath
        // whatever the scroll area draws.
        QScrollArea::paintEvent(event);
    }
};

// Gives the colour as a lower-case "#rrggbb" for use in inline styles. The alpha part is dropped,
// so a translucent colour comes out opaque.
QString colorText(const QColor &color)
{
    return color.name(QColor::HexRgb).toLower();
}

} // namespace signature_detail

namespace velmail {

// Builds the five templates as finished HTML with the user's data filled in. Their order matters:
// refreshTemplates() and useTemplate() know a template by its index, and the card's object name
// carries that index too. The name of a template is plain text, since the card draws it directly,
// while its html part is markup.
QList<SignatureTemplate> signatureTemplates(const Settings &settings, const QString &userEmail,
                                            const Brand &brand, const L &texts)
{
    const QString rawAddress = settings.email.isEmpty() ? userEmail : settings.email;
    QString rawName = settings.displayName;
    if (rawName.isEmpty()) {
        const qsizetype at = rawAddress.indexOf(QLatin1Char('@'));
        rawName = at < 0 ? rawAddress : rawAddress.left(at);
    }
    // Values are escaped here once, after the name was cut from the raw address, and every
    // template below uses the escaped copies. A new field has to be escaped in the same way, or a
    // character such as an ampersand in it would be read as markup.
    const QString address = escapeHtml(rawAddress);
    const QString name = escapeHtml(rawName);
    const QString job = escapeHtml(settings.jobTitle);
    const QString company = escapeHtml(settings.company);
    const QString phone = escapeHtml(settings.phone);
    const QString accent = signature_detail::colorText(brand.accent);
    const QString accentInk = signature_detail::colorText(brand.accentInk);
    const QString regards = escapeHtml(texts.t(QStringLiteral("app_sig_regards")));

    // Each optional piece carries its own separator or line break, so an empty field leaves no
    // stray dot, dash or blank line. A job "Editor" with company "Press" gives "Editor · Press"
    // and a break; a job alone gives "Editor" and a break; without a job this line is empty.
    QString jobLine;
    if (!job.isEmpty())
        jobLine = job + (company.isEmpty() ? QString() : QStringLiteral(" · ") + company) +
                  QStringLiteral("<br>");
    const QString phoneLine = phone.isEmpty() ? QString() : QStringLiteral("<br>") + phone;
    const QString jobDash = job.isEmpty() ? QString() : QStringLiteral(" — ") + job;
    const QString companyLine = company.isEmpty() ? QString() : company + QStringLiteral("<br>");
    const QString phoneDot = phone.isEmpty() ? QString() : QStringLiteral(" · ") + phone;
    const QString jobBreak = job.isEmpty() ? QString() : job + QStringLiteral("<br>");
    const QString companyBreak = company.isEmpty() ? QString() : QStringLiteral("<br>") + company;

    const QString font13 = QStringLiteral("font-family:Arial,sans-serif;font-size:13px");
    // This piece starts with the semicolon that font13 lacks, so the two join into one style. The
    // badge template uses font13 alone, because it sets its colours on the inner elements.
    const QString ink = QStringLiteral(";color:") + signature_detail::colorText(palette::kMailInk);
    const QString onAccent = signature_detail::colorText(palette::kSignatureOnAccent);
    const QString subtle = signature_detail::colorText(palette::kSignatureSubtle);
    QList<SignatureTemplate> out;
    out.append({texts.t(QStringLiteral("app_sig_tpl_min")),
                QStringLiteral("<div style=\"") + font13 + ink + QStringLiteral("\"><b>") + name +
                    QStringLiteral("</b><br>") + address + QStringLiteral("</div>")});
    out.append({texts.t(QStringLiteral("app_sig_tpl_corp")),
                QStringLiteral("<table style=\"") + font13 + ink +
                    QStringLiteral("\"><tr><td style=\"border-left:3px solid ") + accent +
                    QStringLiteral(";padding-left:12px\"><b style=\"font-size:15px\">") + name +
                    QStringLiteral("</b><br>") + jobLine + QStringLiteral("<a href=\"mailto:") +
                    address + QStringLiteral("\" style=\"color:") + accentInk +
                    QStringLiteral(";text-decoration:none\">") + address + QStringLiteral("</a>") +
                    phoneLine + QStringLiteral("</td></tr></table>")});
    out.append({texts.t(QStringLiteral("app_sig_tpl_job")),
                QStringLiteral("<div style=\"") + font13 + ink + QStringLiteral("\"><b>") + name +
                    QStringLiteral("</b>") + jobDash + QStringLiteral("<br>") + companyLine +
                    address + phoneDot + QStringLiteral("</div>")});
    out.append({texts.t(QStringLiteral("app_sig_tpl_badge")),
                QStringLiteral("<div style=\"") + font13 +
                    QStringLiteral("\"><span style=\"display:inline-block;background:") + accent +
                    QStringLiteral(";color:") + onAccent +
                    QStringLiteral(";padding:2px 10px;border-radius:12px;font-weight:"
                                   "600\">") +
                    name + QStringLiteral("</span><div style=\"margin-top:6px;color:") + subtle +
                    QStringLiteral("\">") + jobBreak + address + phoneDot +
                    QStringLiteral("</div></div>")});
    out.append({texts.t(QStringLiteral("app_sig_tpl_kind")),
                QStringLiteral("<div style=\"font-family:Georgia,serif;font-size:13px") + ink +
                    QStringLiteral("\">") + regards + QStringLiteral("<br><b>") + name +
                    QStringLiteral("</b>") + companyBreak + QStringLiteral("<br>") + address +
                    QStringLiteral("</div>")});
    return out;
}

// Sets up the frame, the preview timer and the footer; the editors do not exist until build().
// Settings passed in here spare load() the request.
SignatureScreen::SignatureScreen(std::optional<Settings> settings, QWidget *parent)
    : KitScreen(parent), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("velmail-signature"));
    const L l = L::app();
    // The frame is a plain heap object outside Qt's parent tree, so the destructor has to delete
    // it.
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-signature")));
    m_frame->bar->setTitle(l.t(QStringLiteral("set_tab_assinatura")));
    m_previewTimer = KTimers::make(this);
    // Single shot: one start gives one repaint, and the next text or cursor change starts it
    // again.
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(std::chrono::milliseconds(kPreviewDelayMs));
    connect(m_previewTimer, &KTimer::timeout, this, &SignatureScreen::paintPreview);

    // The save button stays under the scrolling page.
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("velmail-sig-footer"));
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 8, 16, 12);
    m_saveButton = new QPushButton(l.t(QStringLiteral("save")), footer);
    m_saveButton->setObjectName(QStringLiteral("velmail-sig-save"));
    m_saveButton->setFixedHeight(48);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    // The button stays off until build() has made the editor, as there is no text to save before
    // that.
    m_saveButton->setEnabled(false);
    const Tokens tokens = currentTokens();
    QPalette accent = m_saveButton->palette();
    accent.setColor(QPalette::Button, tokens.accent);
    accent.setColor(QPalette::ButtonText, tokens.card);
    m_saveButton->setPalette(accent);
    m_saveButton->setFont(
        signature_detail::sized(m_saveButton->font(), mail_type::kSaveButtonPx, QFont::DemiBold));
    // The spinner gets a layout inside the button, which keeps it centred at whatever width the
    // button takes.
    auto *spinnerRow = new QHBoxLayout(m_saveButton);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    m_spinner = new signature_detail::SaveSpinner(m_saveButton);
    m_spinner->hide();
    spinnerRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    // save() is a coroutine and a clicked handler cannot wait for it, so it is started detached,
    // with a text that says what was running.
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving the signature")); });
    // The 32 matches the page's side margins of 16 + 16, so on a wide window the button is no
    // wider than the column of fields above it.
    m_saveButton->setMaximumWidth(kMaxWidth - 32);
    footerRow->addWidget(m_saveButton);
    layout()->addWidget(footer);
}

SignatureScreen::~SignatureScreen()
{
    delete m_frame;
}

// The single source of the signature for preview, saving and templates. In visual mode it is
// current as well, because each edit there is written into m_editor at once. Before build() it is
// empty.
QString SignatureScreen::text() const
{
    return m_editor ? m_editor->toPlainText() : QString();
}

// Fills the screen, fetching the settings first if the constructor got none. If the request
// throws, build() is not reached and m_settings stays empty, so a later load asks again.
QCoro::Task<void> SignatureScreen::load(KLoadTicket ticket)
{
    // A reload keeps what was typed.
    if (m_editor)
        co_return;
    if (!m_settings) {
        m_frame->showLoading();
        MailApi api;
        QCoro::Task<Settings> reading = api.settings();
        Settings settings = co_await std::move(reading);
        // The screen may be gone or the load replaced by the time the answer comes, so the ticket
        // is checked before any member is touched.
        if (!ticket.alive())
            co_return;
        m_settings = std::move(settings);
    }
    build();
    loadCycle().setHasContent(true);
}

// Creates the whole page and connects it. The order at the end matters: refreshTemplates() needs
// the card row, and refreshMode() touches the segments, toolbar, hint and both editors, so all of
// them must exist before it runs.
void SignatureScreen::build()
{
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-sig-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 20);
    column->setSpacing(12);

    column->addWidget(velmail::kitLabel(htmlToText(l.t(QStringLiteral("set_sig_hint"))), 13,
                                        tokens.muted, page, QFont::Normal, true));

    column->addWidget(velmail::kitLabel(l.t(QStringLiteral("app_sig_templates")), 13, tokens.ink,
                                        page, QFont::DemiBold, true));
    auto *cardScroll = new QScrollArea(page);
    cardScroll->setObjectName(QStringLiteral("velmail-sig-templates"));
    cardScroll->setFrameShape(QFrame::NoFrame);
    cardScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Resizable, so the row fills the width of the area when the cards fit and scrolls sideways
    // when they do not.
    cardScroll->setWidgetResizable(true);
    cardScroll->setFixedHeight(104);
    cardScroll->viewport()->setAutoFillBackground(false);
    m_cards = new QWidget;
    m_cards->setAutoFillBackground(false);
    new QHBoxLayout(m_cards);
    m_cards->layout()->setContentsMargins(0, 0, 0, 8);
    m_cards->layout()->setSpacing(10);
    cardScroll->setWidget(m_cards);
    column->addWidget(cardScroll);

    // The mode switch: two equal segments.
    auto *seg = new QWidget(page);
    seg->setObjectName(QStringLiteral("velmail-sig-mode"));
    auto *segRow = new QHBoxLayout(seg);
    segRow->setContentsMargins(0, 0, 0, 0);
    segRow->setSpacing(0);
    const QStringList labels{l.t(QStringLiteral("app_sig_mode_rich")),
                             l.t(QStringLiteral("app_sig_mode_html"))};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(labels.at(i), seg);
        button->setObjectName(QStringLiteral("velmail-sig-mode-%1").arg(i));
        button->setCheckable(true);
        button->setFixedHeight(38);
        button->setCursor(Qt::PointingHandCursor);
        // Index 0 is the visual half and 1 the source half; refreshMode() relies on the same
        // numbering.
        connect(button, &QPushButton::clicked, this, [this, i] { setSourceMode(i == 1); });
        segRow->addWidget(button, 1);
        m_segments.append(button);
    }
    column->addWidget(seg);

    // The formatting toolbar.
    m_toolbar = new QWidget(page);
    m_toolbar->setObjectName(QStringLiteral("velmail-sig-toolbar"));
    auto *tools = new QHBoxLayout(m_toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    // Makes one toolbar button and returns it, so that the caller can give it a letter or an icon.
    // Both helpers capture by reference and must not outlive build(); the actions passed in
    // capture only the screen.
    auto addTool = [&](const QString &key, const QString &tip, std::function<void()> act) {
        auto *button = new QToolButton(m_toolbar);
        button->setObjectName(QStringLiteral("velmail-sig-") + key);
        button->setFixedSize(44, 44);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        // A tooltip is shown as rich text if it looks like markup, so the tip is escaped there.
        // The accessible name is plain text and takes it as it is.
        button->setToolTip(tip.toHtmlEscaped());
        button->setAccessibleName(tip);
        connect(button, &QToolButton::clicked, this, std::move(act));
        tools->addWidget(button);
        return button;
    };
    auto letter = [&](QToolButton *button, const QString &text, QFont font) {
        button->setText(text);
        button->setFont(font);
    };
    QFont base = signature_detail::sized(font(), mail_type::kToolLetterPx, QFont::Bold);
    letter(addTool(QStringLiteral("bold"), l.t(QStringLiteral("app_sig_bold")),
                   [this] { wrap(QStringLiteral("<b>"), QStringLiteral("</b>")); }),
           QStringLiteral("B"), base);
    QFont italic = signature_detail::sized(font(), 16);
    italic.setItalic(true);
    letter(addTool(QStringLiteral("italic"), l.t(QStringLiteral("cp_italic")),
                   [this] { wrap(QStringLiteral("<i>"), QStringLiteral("</i>")); }),
           QStringLiteral("I"), italic);
    QFont underline = signature_detail::sized(font(), 16);
    underline.setUnderline(true);
    letter(addTool(QStringLiteral("underline"), l.t(QStringLiteral("app_sig_underline")),
                   [this] { wrap(QStringLiteral("<u>"), QStringLiteral("</u>")); }),
           QStringLiteral("U"), underline);
    addTool(QStringLiteral("link"), l.t(QStringLiteral("app_sig_link")), [this] {
        kDetach(link(), QStringLiteral("adding a link"));
    })->setIcon(icon(QStringLiteral("external"), tokens.ink));
    addTool(QStringLiteral("image"), l.t(QStringLiteral("app_sig_img_url")), [this] {
        kDetach(image(), QStringLiteral("adding an image"));
    })->setIcon(icon(QStringLiteral("paperclip"), tokens.ink));
    tools->addStretch(1);
    addTool(QStringLiteral("clear"), l.t(QStringLiteral("cp_clearfmt")), [this] {
        clearFormat();
    })->setIcon(icon(QStringLiteral("x"), tokens.ink));
    column->addWidget(m_toolbar);

    m_editor = new QPlainTextEdit(page);
    m_editor->setObjectName(QStringLiteral("velmail-sig-field"));
    m_editor->setPlaceholderText(l.t(QStringLiteral("set_sig_empty")));
    m_editor->setTabChangesFocus(true);
    // The text is set before any signal is connected, so this first fill does not mark the visual
    // editor as stale. What loads the visual editor the first time is m_visualStale already being
    // true when refreshMode() runs.
    m_editor->setPlainText(m_settings ? m_settings->signature : QString());
    // With the cursor at the end, a first insert in the source goes after the existing signature
    // and not before it.
    m_editor->moveCursor(QTextCursor::End);
    column->addWidget(m_editor);

    // The visual editor: the same text drawn as the mail shows it, through the kit's cleaning,
    // in a document that loads nothing from outside.
    m_visual = new QTextEdit(page);
    m_visual->setObjectName(QStringLiteral("velmail-sig-visual"));
    // The document is a child of the editor, so it is destroyed with it; setDocument() alone would
    // not pass on the ownership.
    auto *visualDocument = new MailBodyDocument(m_visual);
    visualDocument->setUndoRedoEnabled(true);
    m_visual->setDocument(visualDocument);
    m_visual->setPlaceholderText(l.t(QStringLiteral("set_sig_empty")));
    m_visual->setTabChangesFocus(true);
    m_visual->setAcceptRichText(true);
    m_visual->setAccessibleName(l.t(QStringLiteral("app_sig_mode_rich")));
    column->addWidget(m_visual);

    m_modeHint = velmail::kitLabel(l.t(QStringLiteral("app_sig_mode_hint")), 12, tokens.muted, page,
                                   QFont::Normal, true);
    m_modeHint->setObjectName(QStringLiteral("velmail-sig-mode-hint"));
    column->addWidget(m_modeHint);

    column->addWidget(velmail::kitLabel(l.t(QStringLiteral("set_sig_preview")) +
                                            QStringLiteral(" · ") +
                                            l.t(QStringLiteral("app_sig_preview_sub")),
                                        13, tokens.ink, page, QFont::DemiBold, true));
    // The body view is made again for every text (it keeps one body); this holder keeps its place.
    m_preview = new QWidget;
    m_preview->setObjectName(QStringLiteral("velmail-sig-preview-body"));
    auto *previewColumn = new QVBoxLayout(m_preview);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new signature_detail::PreviewBox(m_preview, page));
    column->addStretch(1);

    connect(m_editor, &QPlainTextEdit::textChanged, this, &SignatureScreen::schedulePreview);
    // Runs for text typed in the source or put there by a template. The visual editor is refilled
    // at once if it is on show; in source mode it is only marked stale, and the next switch of
    // mode reloads it.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // The change came from the visual editor, which already shows it. Reloading would replace
        // the document under the user's hands and throw the cursor to the end at each keystroke.
        if (m_writingSource)
            return;
        m_visualStale = true;
        if (!m_source)
            loadVisual();
    });
    connect(m_visual, &QTextEdit::textChanged, this, [this] {
        // A programmatic load or font change must not be written back. Otherwise merely opening
        // the page would replace hand-written HTML with the cleaned form that the document
        // produces.
        if (m_loadingVisual)
            return;
        // An edit in the visual editor writes the text; only such an edit does.
        m_writingSource = true;
        // The flag is up only around this call, as setPlainText() emits textChanged synchronously.
        // schedulePreview() still runs for it, so the preview follows visual edits too. The call
        // also resets the source editor's cursor and undo history.
        m_editor->setPlainText(visualHtml());
        m_writingSource = false;
        fitFields();
    });
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this,
            &SignatureScreen::schedulePreview);

    refreshTemplates();
    refreshMode();
    // On a wide window the column keeps a reading width, centred.
    page->setMaximumWidth(kMaxWidth);
    m_frame->showContent(velmail::kitRowHolder(page));
    m_saveButton->setEnabled(true);
    // The first picture of the text, at once.
    m_previewTimer->stop();
    paintPreview();
}

// Rebuilds the template list and its cards from the settings, the signed-in user and the brand.
// Without settings or a user, empty values are used. The old cards are deleted on the spot, so
// this must not be called from a card's tap handler, which would then be running inside a
// destroyed object.
void SignatureScreen::refreshTemplates()
{
    const AppState &state = AppState::instance();
    const QString userEmail = state.me() ? state.me()->email : QString();
    m_templates =
        signatureTemplates(m_settings.value_or(Settings()), userEmail, state.brand(), L::app());
    QLayout *row = m_cards->layout();
    while (QLayoutItem *item = row->takeAt(0)) {
        // The trailing stretch has no widget, so this deletes null for it, which does nothing.
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_templates.size(); ++i) {
        auto *card = new signature_detail::TemplateCard(
            m_templates.at(i).name, htmlToText(m_templates.at(i).html),
            [this, i] { kDetach(useTemplate(i), QStringLiteral("applying a template")); }, m_cards);
        card->setObjectName(QStringLiteral("velmail-sig-tpl-%1").arg(i));
        card->setSelected(i == m_template);
        row->addWidget(card);
    }
    static_cast<QHBoxLayout *>(row)->addStretch(1);
}

// Needs no copying of text: the source is kept current by the visual editor, and refreshMode()
// loads the other direction if the source changed.
void SignatureScreen::setSourceMode(bool source)
{
    m_source = source;
    refreshMode();
}

// Brings every mode-dependent widget in line with m_source. It may be called before build() and
// then does nothing.
void SignatureScreen::refreshMode()
{
    if (!m_editor)
        return;
    const Tokens tokens = currentTokens();
    for (int i = 0; i < m_segments.size(); ++i) {
        const bool selected = i == (m_source ? 1 : 0);
        // Clicking a checkable button flips its own state, so both halves are set from m_source; a
        // click on the chosen half leaves it chosen. setChecked() does not emit clicked, so this
        // does not call back into setSourceMode().
        m_segments.at(i)->setChecked(selected);
        // The chosen half on the accent, the other on the soft ground; the pair one pill.
        const QString corners = i == 0 ? QStringLiteral("border-top-left-radius:19px;"
                                                        "border-bottom-left-radius:19px;")
                                       : QStringLiteral("border-top-right-radius:19px;"
                                                        "border-bottom-right-radius:19px;");
        // The content height of 36 plus a border of 1 above and below gives the fixed button
        // height of 38, and a radius of 19 is half of that, which rounds the outer ends fully.
        m_segments.at(i)->setStyleSheet(
            QStringLiteral(
                "QPushButton{border:1px solid %1;background:%2;color:%3;%4"
                "font-weight:600;padding:0 12px;margin:0;min-height:36px;max-height:36px;}")
                .arg(selected ? tokens.accent.name() : tokens.border.name(),
                     selected ? tokens.accent.name() : tokens.card.name(),
                     selected ? tokens.card.name() : tokens.muted.name(), corners));
    }
    m_toolbar->setVisible(!m_source);
    m_modeHint->setVisible(!m_source);
    m_editor->setVisible(m_source);
    m_visual->setVisible(!m_source);
    QFont field = m_source ? KMonoFont::ofPointSize(12.5) : font();
    if (!m_source)
        field.setPixelSize(mail_type::kRefreshModeFieldPx);
    m_editor->setFont(field);
    m_editor->setProperty("velmail-source-mode", m_source);
    // A new look of the visual editor is no edit of the text.
    m_loadingVisual = true;
    m_visual->setFont(field);
    m_visual->document()->setDefaultFont(field);
    m_loadingVisual = false;
    // Loading comes before fitFields(), which counts the paragraphs of the document. If the source
    // was not edited, loadVisual() returns at once and the visual editor keeps its document,
    // cursor and undo steps.
    if (!m_source)
        loadVisual();
    fitFields();
}

// Heights follow the text at once, while the costlier preview waits for the timer.
void SignatureScreen::schedulePreview()
{
    fitFields();
    m_previewTimer->start();
}

// Counts text blocks, not wrapped lines. With a line spacing of 18, 3 blocks give 6 lines and 6 *
// 18 + 16 = 124 pixels, 9 blocks give 178, and 20 blocks stop at 14 lines and 268, beyond which
// the editor scrolls.
void SignatureScreen::fitFields()
{
    // Six to fourteen lines, growing with the text.
    if (m_editor) {
        const QFontMetrics metrics(m_editor->font());
        const int lines = std::clamp(int(m_editor->document()->blockCount()), 6, 14);
        m_editor->setFixedHeight(metrics.lineSpacing() * lines + 16);
    }
    if (m_visual) {
        const QFontMetrics metrics(m_visual->font());
        const int lines = std::clamp(int(m_visual->document()->blockCount()), 6, 14);
        m_visual->setFixedHeight(metrics.lineSpacing() * lines + 16);
    }
}

// Copies the source into the visual editor, but only when the source has changed since the last
// copy. The flag around it keeps the load from being taken for an edit.
void SignatureScreen::loadVisual()
{
    if (!m_visual || !m_visualStale)
        return;
    m_loadingVisual = true;
    m_visual->document()->setHtml(sanitizeMailHtml(text()));
    m_visual->moveCursor(QTextCursor::End);
    m_loadingVisual = false;
    m_visualStale = false;
}

// Turns the visual document into the HTML fragment kept as the signature. Dropping the body tag
// also drops the editor's default font, which Qt writes into that tag's style, so the font of this
// screen does not end up in the mail.
QString SignatureScreen::visualHtml() const
{
    const QTextDocument *document = m_visual->document();
    // Qt writes a full page with an empty paragraph even for an empty document. Returning an empty
    // string here lets a cleared signature be stored as empty.
    if (document->isEmpty())
        return {};
    // The body of the document's HTML, without the page around it.
    const QString html = document->toHtml();
    const qsizetype body = html.indexOf(QLatin1String("<body"));
    // The body tag has attributes of varying length, so its end is searched for from where it
    // starts; the content begins one character later.
    const qsizetype open = body < 0 ? -1 : html.indexOf(QLatin1Char('>'), body);
    const qsizetype close = html.lastIndexOf(QLatin1String("</body>"));
    // If the body cannot be found, the whole text is cleaned instead of being cut at wrong places.
    if (open < 0 || close < open)
        return sanitizeMailHtml(html);
    return sanitizeMailHtml(html.mid(open + 1, close - open - 1).trimmed());
}

// Takes the opening tag that wrap() was given; a tag that is neither bold nor italic means
// underline.
void SignatureScreen::toggleVisual(const QString &tag)
{
    const QTextCharFormat now = m_visual->currentCharFormat();
    QTextCharFormat format;
    // Any weight above normal counts as bold, so semi-bold text is first turned back to normal.
    if (tag == u"<b>")
        format.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    else if (tag == u"<i>")
        format.setFontItalic(!now.fontItalic());
    else
        format.setFontUnderline(!now.fontUnderline());
    // The format holds just the one property, so merging leaves colour, size and links as they
    // are. It applies to the selection, or without one to the text typed next.
    m_visual->mergeCurrentCharFormat(format);
    m_visual->setFocus();
}

// Paints the current source immediately. Both the timer and callers that want no delay use it; the
// latter stop the timer first.
void SignatureScreen::paintPreview()
{
    if (!m_preview)
        return;
    m_previewSource = text();
    // The mail's own view and cleaning, without a composer for mail addresses.
    delete m_previewView.data();
    m_previewView = new MailBodyView(m_previewSource, htmlToText(m_previewSource), {}, m_preview);
    m_previewView->setObjectName(QStringLiteral("velmail-sig-preview-view"));
    m_preview->layout()->addWidget(m_previewView);
    Q_EMIT previewPainted();
}

// Replaces the signature with a template, asking first unless the text is blank. Nothing changes,
// the marked card included, until the user has agreed.
QCoro::Task<void> SignatureScreen::useTemplate(int index)
{
    QPointer<SignatureScreen> guard(this);
    if (index < 0 || index >= m_templates.size() || !m_editor)
        co_return;
    // Copied before the question, so the text applied is the one that was tapped even if the list
    // changes while the dialog is open.
    const QString html = m_templates.at(index).html;
    if (!text().trimmed().isEmpty()) {
        const L l = L::app();
        QCoro::Task<bool> asking =
            confirm(this, l.t(QStringLiteral("app_sig_use_tpl_m")),
                    l.t(QStringLiteral("app_sig_use_tpl")), l.t(QStringLiteral("app_sig_use_tpl")));
        const bool confirmed = co_await std::move(asking);
        // The screen can be closed while the dialog waits, so the guard is tested before any
        // member is used.
        if (!guard || !confirmed)
            co_return;
    }
    m_template = index;
    for (int i = 0; i < m_templates.size(); ++i) {
        // TemplateCard declares no Q_OBJECT, so findChild() here matches any QWidget with this
        // name. The cast is right only as long as nothing but the cards under m_cards uses these
        // names.
        if (auto *card = m_cards->findChild<signature_detail::TemplateCard *>(
                QStringLiteral("velmail-sig-tpl-%1").arg(i)))
            card->setSelected(i == m_template);
    }
    // Set without m_writingSource, so the change counts as a source edit and the visual editor
    // picks it up.
    m_editor->setPlainText(html);
    m_editor->moveCursor(QTextCursor::End);
    m_previewTimer->stop();
    paintPreview();
}

// The source editor's selection as start and end, with start never after end, whichever way it was
// dragged. The positions can index text() directly, since a paragraph break counts as one
// character in both. Without a selection the two are equal.
std::pair<int, int> SignatureScreen::range() const
{
    const QTextCursor cursor = m_editor->textCursor();
    if (cursor.isNull()) {
        const int end = int(text().size());
        return {end, end};
    }
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

// Puts a pair of tags around the selection in the editor on show. In the visual editor bold,
// italic and underline become format toggles; other tags, such as a link, are inserted as HTML.
void SignatureScreen::wrap(const QString &open, const QString &close)
{
    if (!m_editor)
        return;
    if (!m_source && m_visual) {
        if (open == u"<b>" || open == u"<i>" || open == u"<u>") {
            toggleVisual(open);
            return;
        }
        QTextCursor cursor = m_visual->textCursor();
        const QString inner = cursor.hasSelection() ? cursor.selection().toHtml() : QString();
        // Qt marks the selected part of the exported page with two comments. The start marker is
        // 20 characters long, so the part begins at from + 20 and has a length of to - from - 20.
        // Without markers or a selection the part is empty.
        const qsizetype from = inner.indexOf(QLatin1String("<!--StartFragment-->"));
        const qsizetype to = inner.indexOf(QLatin1String("<!--EndFragment-->"));
        const QString selected =
            from >= 0 && to > from ? inner.mid(from + 20, to - from - 20) : QString();
        cursor.insertHtml(sanitizeMailHtml(open + selected + close));
        m_visual->setTextCursor(cursor);
        m_visual->setFocus();
        return;
    }
    const auto [start, end] = range();
    const QString selected = text().mid(start, end - start);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(open + selected + close);
    // Leaves the cursor just before the closing tag: with "Ana" selected at 0 and a 3-character
    // opening tag it lands at 0 + 3 + 3 = 6. With nothing selected it stands between the tags,
    // ready for typing.
    cursor.setPosition(start + int(open.size() + selected.size()));
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

// Puts markup at the cursor, replacing a selection if there is one. The visual editor gets it
// cleaned and rendered; the source editor gets it as literal text, with the cursor after it.
void SignatureScreen::insert(const QString &inserted)
{
    if (!m_editor)
        return;
    if (!m_source && m_visual) {
        QTextCursor cursor = m_visual->textCursor();
        cursor.insertHtml(sanitizeMailHtml(inserted));
        m_visual->setTextCursor(cursor);
        m_visual->setFocus();
        return;
    }
    const auto [start, end] = range();
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    cursor.setPosition(start + int(inserted.size()));
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

// Title and label are taken by value, so they live in the coroutine while the dialog is open. No
// member is touched after the wait, so the guard is left to the callers.
QCoro::Task<std::optional<QString>> SignatureScreen::askUrl(QString title, QString label)
{
    QCoro::Task<std::optional<QString>> asking =
        askWebAddress(this, QStringLiteral("velmail-sig-url"), QStringLiteral("velmail-sig-url"),
                      std::move(title), std::move(label));
    std::optional<QString> url = co_await std::move(asking);
    co_return url;
}

QCoro::Task<void> SignatureScreen::link()
{
    QPointer<SignatureScreen> guard(this);
    const L l = L::app();
    QCoro::Task<std::optional<QString>> asking =
        askUrl(l.t(QStringLiteral("app_sig_link")), l.t(QStringLiteral("app_sig_link_url")));
    const std::optional<QString> url = co_await std::move(asking);
    if (!guard || !url || !m_editor)
        co_return;
    // The address goes into a quoted attribute and possibly into visible text, so it is escaped
    // once for both uses.
    const QString escaped = escapeHtml(*url);
    const auto [start, end] = range();
    // The selection has to come from the editor on show. In visual mode the source editor's cursor
    // tells nothing about it, because each visual edit resets that cursor.
    const bool selected =
        m_source || !m_visual ? end > start : m_visual->textCursor().hasSelection();
    if (selected)
        wrap(QStringLiteral("<a href=\"") + escaped + QStringLiteral("\">"),
             QStringLiteral("</a>"));
    else
        insert(QStringLiteral("<a href=\"") + escaped + QStringLiteral("\">") + escaped +
               QStringLiteral("</a>"));
}

QCoro::Task<void> SignatureScreen::image()
{
    QPointer<SignatureScreen> guard(this);
    const L l = L::app();
    QCoro::Task<std::optional<QString>> asking =
        askUrl(l.t(QStringLiteral("app_sig_img_url")), l.t(QStringLiteral("app_sig_img_url_l")));
    const std::optional<QString> url = co_await std::move(asking);
    if (!guard || !url || !m_editor)
        co_return;
    // The style limits a large picture to 200 pixels and lets the height follow, so its
    // proportions hold.
    insert(QStringLiteral("<img src=\"") + escapeHtml(*url) +
           QStringLiteral("\" style=\"max-width:200px;height:auto\">"));
}

// Removes formatting from the selection, or from the whole signature if nothing is selected.
void SignatureScreen::clearFormat()
{
    if (!m_editor)
        return;
    if (!m_source && m_visual) {
        QTextCursor cursor = m_visual->textCursor();
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::Document);
        const QString plain = cursor.selection().toPlainText();
        // The empty character format is passed on purpose: plain insertText() would take over the
        // format at the cursor and keep the bold or link just removed.
        cursor.insertText(plain, QTextCharFormat());
        m_visual->setTextCursor(cursor);
        m_visual->setFocus();
        return;
    }
    auto [start, end] = range();
    if (end <= start) {
        start = 0;
        end = int(text().size());
    }
    QString plain = htmlToText(text().mid(start, end - start));
    // The result goes back into HTML source, where a bare newline shows as a space. Two lines
    // "Ana" and "Sales" therefore stay two lines, joined by a break tag.
    plain.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(plain);
    cursor.setPosition(start + int(plain.size()));
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

// Switches the button between its label and the spinner. The label is emptied while saving, since
// the spinner is drawn in the same place.
void SignatureScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setEnabled(!saving && m_editor);
    m_saveButton->setText(saving ? QString() : L::app().t(QStringLiteral("save")));
    m_spinner->setVisible(saving);
}

QCoro::Task<void> SignatureScreen::save()
{
    QPointer<SignatureScreen> guard(this);
    // m_saving is set before the first wait, so a second call during a running save ends here.
    if (m_saving || !m_editor)
        co_return;
    // The text is taken once. The editor stays usable during the request, and what was typed
    // meanwhile is neither sent nor returned to the caller.
    const QString signature = text();
    setSaving(true);
    MailApi api;
    QCoro::Task<Settings> saving =
        api.saveSettings(kjson::Object{{"signature", kjson::jstr(signature)}});
    // kAttempt() hands a failure back as a value, so the code below can restore the button and
    // show the error.
    const KOutcome<Settings> saved = co_await kAttempt(std::move(saving));
    std::exception_ptr failure = saved.failure();
    if (!failure) {
        // A failure here is the session's last error; the signature is saved all the same.
        AppState &state = AppState::instance();
        QCoro::Task<std::optional<Me>> refreshing = state.refreshMe();
        const KOutcome<std::optional<Me>> refreshed = co_await kAttempt(std::move(refreshing));
        failure = refreshed.failure();
        // Listeners are told only after the refresh succeeded, when there is new data for them to
        // read.
        if (!failure)
            state.bump();
    }
    // Up to here only the session state is used, so it is refreshed even if the user has left the
    // screen. Everything below touches members and needs the screen alive.
    if (!guard)
        co_return;
    setSaving(false);
    if (failure) {
        toast(this, errText(failure), true);
        Q_EMIT saveEnded();
        co_return;
    }
    toast(this, L::app().t(QStringLiteral("set_saved")));
    Q_EMIT saveEnded();
    // Popping comes last, after the toast and the signal, because it takes this screen away. The
    // signature travels back as the result; without a navigator the screen simply stays.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(signature));
}

} // namespace velmail
