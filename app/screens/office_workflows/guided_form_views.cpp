// The guided form's faces beside the section page: the review analysis of a discovery form,
// the invoice view of a "public_invoice" form and the completed view of a created discovery
// form; and the section tools the screen keeps for them.
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/guided_form_labels.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/guided_form_tools.h"
#include "screens/office_workflows/model/guided_form_model.h"
#include "screens/office_workflows/model/guided_form_tools_model.h"
#include "screens/office_workflows/office_workflows_style.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/panel.h"
#include "ui/theme/icons.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace guided_views {

using guided_frame::text;

// Builds a box without a parent and hands its layout back through `layout`, which must not be
// null. The caller fills the layout and then puts the box into a panel, a layout or a part of a
// `FaceBlock`.
QWidget *column(QVBoxLayout **layout, int spacing = 10)
{
    auto *box = new QWidget;
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(spacing);
    *layout = lines;
    return box;
}

KPanel *panel(const QString &title, QWidget *child, std::optional<QColor> accent = std::nullopt)
{
    KPanelParams params;
    params.title = title;
    params.child = child;
    params.accent = accent;
    return new KPanel(params);
}

/// A thin running bar.
QProgressBar *thinBar(const QString &name)
{
    auto *bar = new QProgressBar;
    bar->setObjectName(name);
    // A range of 0 to 0 makes Qt draw a moving busy bar instead of a share of work done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    return bar;
}

// The height a part needs at `width`. Wrapping content answers through `heightForWidth`; a widget
// without that gets the height of its size hint, whatever the width.
int heightOf(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

/// A multi-line input that grows with its lines (wrapped ones too), from one to five; more
/// scroll.
class GrowingInput final : public QPlainTextEdit {
public:
    explicit GrowingInput(const QString &text) : QPlainTextEdit(text)
    {
        setTabChangesFocus(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The first fit is made by hand because the signal is connected only on the next line,
        // after the base constructor has already set the text.
        fit();
        connect(this, &QPlainTextEdit::textChanged, this, [this] { fit(); });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        // A new width changes where lines wrap and so how many there are, which is why the height
        // is measured again after the base class has handled the resize.
        fit();
    }

private:
    // Turns the line count into a fixed height. With a line spacing of 20 pixels, three lines give
    // 3 * 20 + 18 = 78; seven are held at five, giving 118, and the scroll bar may then appear. An
    // empty input still gets one line.
    void fit()
    {
        // The plain text layout measures its document in lines.
        const int shown = int(document()->documentLayout()->documentSize().height());
        const int lines = std::clamp(shown, 1, 5);
        setVerticalScrollBarPolicy(shown > 5 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        const int height = fontMetrics().lineSpacing() * lines + 18;
        // Setting the height can cause a resize, which calls `fit` again; this test ends that loop
        // once the height is right. The minimum is compared too, since a widget may happen to have
        // the right height without being fixed to it.
        if (height != this->height() || minimumHeight() != height)
            setFixedHeight(height);
    }
};

/// The invoice face and the completed face: a column centred at most `maxWidth` wide with a
/// header, the main part and, for the invoice, the summary: beside the main part, `kSide` wide,
/// from `kSideFrom` pixels of width, else below it. Height for width.
class FaceBlock final : public QWidget {
public:
    static constexpr int kSideFrom = 1000;
    static constexpr int kSide = 330;
    static constexpr int kGap = 16;
    static constexpr int kPad = 16;

    FaceBlock(QString name, int maxWidth) : m_maxWidth(maxWidth)
    {
        setObjectName(std::move(name));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    /// Replaces one of the parts (taken over; null: none); the one it replaces leaves.
    void setPart(int slot, QWidget *widget)
    {
        QPointer<QWidget> &part = m_parts[slot];
        if (part == widget)
            return;
        if (part)
            guidedRetire(part);
        part = widget;
        if (widget) {
            // `setParent` hides a widget, so the `show` after it is needed even for one that was
            // visible before.
            widget->setParent(this);
            widget->show();
        }
        // `updateGeometry` tells the surrounding layout that the wanted height may have changed.
        // `place` is called as well because the block's own size may stay the same, and then no
        // resize event would position the new part.
        updateGeometry();
        place();
    }
    [[nodiscard]] QWidget *part(int slot) const { return m_parts[slot]; }
    /// Whether the summary stands beside the main part at `width`.
    [[nodiscard]] static bool sideBySide(int width) { return width >= kSideFrom; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Asks the same `placesAt` that `place` uses, so the height promised to the parent matches the
    // positions the parts really get.
    [[nodiscard]] int heightForWidth(int width) const override { return placesAt(width).height; }
    [[nodiscard]] QSize sizeHint() const override { return {640, heightForWidth(640)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {200, 0}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    bool event(QEvent *event) override
    {
        // The block has no `QLayout`, so when a child's size hint changes Qt posts this request to
        // the block itself. Without this branch a growing input or a changed label would keep its
        // old rectangle.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }

private:
    struct Places {
        std::array<QRect, 3> rects;
        int height = 0;
    };
    // Computes the rectangles without moving anything. At width 1200 with a limit of 1400, `inner`
    // is 1168 and `x` is 16; beside a summary the main part gets 1168 - 16 - 330 = 822 pixels and
    // the summary starts at 854, leaving the gap of 16. At width 1600 the limit applies: `inner`
    // is 1400 and `x` is 100.
    [[nodiscard]] Places placesAt(int width) const
    {
        Places out;
        // The floor of 100 keeps the width positive when the block is narrower than its padding,
        // as it can be before its first real layout.
        const int inner = std::max(100, std::min(width - 2 * kPad, m_maxWidth));
        const int x = std::max(kPad, (width - inner) / 2);
        int y = kPad;
        if (QWidget *header = m_parts[0]) {
            out.rects[0] = QRect(x, y, inner, heightOf(header, inner));
            // `QRect::bottom` is the last row inside the rectangle, one less than top plus height,
            // hence the + 1 here and below.
            y = out.rects[0].bottom() + 1 + kGap;
        }
        QWidget *main = m_parts[1];
        QWidget *side = m_parts[2];
        int bottom = y;
        // The choice depends on the full width of the block, not on `inner`. Without a summary the
        // main part takes all of `inner` at any width, which is how the completed page uses the
        // block.
        if (side && sideBySide(width)) {
            const int mainWidth = std::max(100, inner - kGap - kSide);
            if (main)
                out.rects[1] = QRect(x, y, mainWidth, heightOf(main, mainWidth));
            out.rects[2] = QRect(x + inner - kSide, y, kSide, heightOf(side, kSide));
            // The taller of the two parts decides the height, so a long summary is not cut off
            // beside a short main part.
            bottom = std::max(main ? out.rects[1].bottom() : y, out.rects[2].bottom()) + 1;
        } else {
            if (main) {
                out.rects[1] = QRect(x, y, inner, heightOf(main, inner));
                y = out.rects[1].bottom() + 1 + kGap;
            }
            if (side) {
                out.rects[2] = QRect(x, y, inner, heightOf(side, inner));
                y = out.rects[2].bottom() + 1 + kGap;
            }
            bottom = y;
        }
        out.height = bottom + kPad;
        return out;
    }
    void place()
    {
        const Places places = placesAt(width());
        for (int i = 0; i < 3; ++i)
            if (m_parts[i])
                m_parts[i]->setGeometry(places.rects[i]);
    }

    // Guarded pointers: a part deleted elsewhere becomes null, and `placesAt` and `place` then
    // skip it.
    std::array<QPointer<QWidget>, 3> m_parts;
    int m_maxWidth;
};

QString common(const char *key)
{
    return S::t(QString::fromLatin1(key));
}

} // namespace guided_views

namespace gvi = guided_views;

// ---- Section tools

GuidedFormTools *GuidedFormScreen::toolsFor(int slot, int step)
{
    const QString form = protocol();
    if (form != u"public_invoice" && form != u"logistics_employee")
        return nullptr;
    // Worked out anew on each call, so a view that already exists is also switched off while the
    // screen is busy or a tool is running.
    const bool enabled = !m_busy && !m_toolsBusy;
    QPointer<GuidedFormTools> &tools = m_tools[size_t(slot)];
    if (!tools) {
        tools = new GuidedFormTools(this, step, m_parking);
        tools->hide();
    }
    tools->setState(step, enabled);
    return tools;
}

// ---- Review analysis

QWidget *GuidedFormScreen::reviewAnalysis()
{
    // The panel is built once and then reused, so the inputs keep their text, cursor and focus
    // when the screen renders again. The inputs read `m_analysis` only while being built; a later
    // change made to it elsewhere does not reach them.
    if (m_analysisPanel)
        return m_analysisPanel;
    QVBoxLayout *lines = nullptr;
    QWidget *body = gvi::column(&lines);
    if (const QString note = label("estimate_note", QString()); !note.isEmpty()) {
        QLabel *text = gvi::text(note, office_workflows_type::kReviewAnalysisTextNormalPx,
                                 QFont::Normal, KRole::kTextSecondary);
        text->setObjectName(QStringLiteral("guided-estimate-note"));
        lines->addWidget(text);
    }
    QLabel *estimate = gvi::text({}, office_workflows_type::kReviewAnalysisDemiBoldPx,
                                 QFont::DemiBold, KRole::kText);
    estimate->setObjectName(QStringLiteral("guided-estimate"));
    estimate->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(estimate);
    m_estimate = estimate;
    // The order here is the order on screen. The two `hours_` keys get single-line inputs; the
    // others get growing ones, of which three are stored as lists.
    for (const char *key :
         {"summary", "approach", "scope", "assumptions", "questions", "hours_min", "hours_max"}) {
        const QString name = QString::fromLatin1(key);
        QLabel *caption = gvi::text(
            label(key, name), office_workflows_type::kReviewAnalysisCaptionMediumPx, QFont::Medium);
        caption->setObjectName(QStringLiteral("guided-analysis-caption"));
        lines->addWidget(caption);
        const QString start = guided_form::analysisInputText(m_analysis, key);
        const std::string field(key);
        if (name.startsWith(u"hours_")) {
            auto *input = new QLineEdit(start);
            input->setObjectName(QStringLiteral("guided-analysis-") + name);
            input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // `textEdited` fires for the user's typing only, not for text set by code. Each edit
            // goes straight into `m_analysis`, so there is no separate step that collects the
            // inputs.
            connect(input, &QLineEdit::textEdited, this, [this, field](const QString &typed) {
                m_analysis[field] = guided_form::analysisHours(typed);
                updateEstimate();
            });
            lines->addWidget(input);
            continue;
        }
        auto *input = new gvi::GrowingInput(start);
        input->setObjectName(QStringLiteral("guided-analysis-") + name);
        const bool list = name == u"scope" || name == u"assumptions" || name == u"questions";
        // Connected after the start text is set, so building the panel does not write back to
        // `m_analysis`. The raw `input` pointer is fine to capture because the lambda runs only on
        // a signal from that same input.
        connect(input, &QPlainTextEdit::textChanged, this, [this, field, input, list] {
            const QString typed = input->toPlainText();
            if (list)
                m_analysis[field] = guided_form::analysisLines(typed);
            else
                m_analysis[field] = kjson::jstr(typed);
            updateEstimate();
        });
        lines->addWidget(input);
    }
    KPanel *panel = gvi::panel(label("review", gvi::common("common_ok")), body);
    panel->setObjectName(QStringLiteral("guided-analysis"));
    m_analysisPanel = panel;
    // The label was created empty; this call fills it from the starting analysis or hides it.
    updateEstimate();
    return panel;
}

// Recomputes the line from `m_analysis` and the form's rate, with 0 as the rate while there is no
// form. An empty line hides the label so that it leaves no gap. Does nothing before the label
// exists.
void GuidedFormScreen::updateEstimate()
{
    if (!m_estimate)
        return;
    const QString line = guided_form::estimateLine(label("estimate", QString()), m_analysis,
                                                   m_form ? m_form->rate : 0);
    m_estimate->setText(line);
    m_estimate->setVisible(!line.isEmpty());
}

// ---- Invoice view

bool GuidedFormScreen::validateAll()
{
    bool passes = true;
    for (int index : visibleIndexes())
        for (const kjson::Object &field : fieldsAt(index)) {
            if (!guided_form::isVisible(field, m_answers))
                continue;
            if (GuidedFieldBox *box = m_boxes.value(kjson::str(kjson::at(field, "name"))))
                passes = box->check() && passes;
        }
    return passes;
}

QCoro::Task<void> GuidedFormScreen::submitInvoice()
{
    // The summary's button is already missing or disabled in the busy states, but the state can
    // change between render and click, so it is tested again. A running tool may still change the
    // answers through `applyValues`, which is why it blocks sending too.
    if (m_busy || m_toolsBusy || !m_form)
        co_return;
    if (!validateAll())
        co_return;
    QCoro::Task<void> sending = send();
    co_await std::move(sending);
}

// Runs on each render but rebuilds the sections only when their structure changed. The page is
// made on first use, the section panels are replaced when the key differs, and the summary is
// replaced each time.
void GuidedFormScreen::renderInvoice()
{
    auto *page = static_cast<gvi::FaceBlock *>(m_invoicePage.data());
    if (!page) {
        parkBoxes();
        forgetParts();
        m_page = nullptr;
        m_body = nullptr;
        m_sidebarShown = false;
        // An empty key cannot equal the one built below, which has at least the model number and a
        // slash, so a new page is sure to get its header and sections.
        m_invoiceKey.clear();
        page = new gvi::FaceBlock(QStringLiteral("guided-invoice"), 1400);
        page->setStyleSheet(guided_frame::inputSheet());
        m_invoicePage = page;
        m_frame.showContent(page);
    }
    const QList<int> visible = visibleIndexes();
    // Describes which fields are shown, not their values. Model 3 with section 0 showing "a" and
    // "b" and section 2 showing "c" gives "3/0:a,b," and "2:c," on separate lines. Typing a value
    // therefore leaves the inputs alone, unless it shows or hides a field or section.
    QString key = QString::number(m_modelNo) + u'/';
    for (int index : visible) {
        key += QString::number(index) + u':';
        for (const kjson::Object &field : fieldsAt(index))
            if (guided_form::isVisible(field, m_answers))
                key += kjson::str(kjson::at(field, "name")) + u',';
        key += u'\n';
    }
    const QColor cyan = KTone::kCyan600;
    if (key != m_invoiceKey) {
        m_invoiceKey = key;
        // Must come before `setPart`, which retires the old column together with whatever is still
        // inside it.
        parkBoxes();
        QLabel *subtitle = gvi::text(m_form->subtitle);
        subtitle->setObjectName(QStringLiteral("guided-subtitle"));
        KPanel *header = gvi::panel(m_form->title, subtitle, cyan);
        header->setObjectName(QStringLiteral("guided-header"));
        page->setPart(0, header);
        QVBoxLayout *panels = nullptr;
        QWidget *sections = gvi::column(&panels, 14);
        sections->setObjectName(QStringLiteral("guided-invoice-sections"));
        for (int i = 0; i < visible.size(); ++i) {
            const int index = visible.at(i);
            QVBoxLayout *inner = nullptr;
            QWidget *body = gvi::column(&inner, 12);
            // `i` is the position among the visible sections, not the section's index. With
            // sections 0, 2 and 3 visible, the tools go above sections 0 and 3. Both views exist
            // at once here, so each needs its own slot, 1 and 2.
            if (i == 0 || i == 2) {
                GuidedFormTools *tools = toolsFor(i == 0 ? 1 : 2, i);
                inner->addWidget(tools);
                // The view was hidden explicitly when it was made, and adding it to a layout does
                // not undo that.
                tools->show();
            }
            inner->addWidget(fieldsGrid(fieldsAt(index)));
            KPanel *section = gvi::panel(headAt(index).title, body, cyan);
            section->setObjectName(QStringLiteral("guided-section"));
            panels->addWidget(section);
        }
        page->setPart(1, sections);
    } else {
        // The structure is unchanged, so the panels stay and only the existing boxes and tools are
        // visited. The slot and step pairs must match those used in the rebuild above.
        for (int index : visible)
            for (const kjson::Object &field : fieldsAt(index))
                if (guided_form::isVisible(field, m_answers))
                    boxFor(field);
        toolsFor(1, 0);
        toolsFor(2, 2);
    }
    // A new summary is built on each render, since it depends on the answers, the error and the
    // busy flags, none of which are part of the key.
    page->setPart(2, invoiceSummary());
}

QWidget *GuidedFormScreen::invoiceSummary()
{
    QVBoxLayout *lines = nullptr;
    QWidget *body = gvi::column(&lines, 8);
    if (const QString subtitle = m_form->subtitle; !subtitle.isEmpty())
        lines->addWidget(gvi::text(subtitle, office_workflows_type::kInvoiceSummarySubtitleNormalPx,
                                   QFont::Normal, KRole::kTextSecondary));
    const QList<int> visible = visibleIndexes();
    // The outer loop runs over the keys, so the lines follow this order and not that of the form.
    // A key the visible sections do not contain adds no line.
    for (const char *key : {"entry_type", "document_title_code", "counterpart_name", "total_amount",
                            "amount", "due_date"}) {
        for (int index : visible)
            for (const kjson::Object &field : fieldsAt(index)) {
                if (kjson::str(kjson::at(field, "name")) != QLatin1String(key))
                    continue;
                QLabel *line =
                    gvi::text(kjson::str(kjson::at(field, "label")) + QStringLiteral(": ") +
                              guided_form::displayText(field, answer(QString::fromLatin1(key))));
                line->setObjectName(QStringLiteral("guided-summary-line"));
                lines->addWidget(line);
            }
    }
    if (m_error) {
        QLabel *line = gvi::text(errorText(), office_workflows_type::kInvoiceSummaryLineMediumPx,
                                 QFont::Medium, KRole::kDanger);
        line->setObjectName(QStringLiteral("guided-error"));
        lines->addWidget(line);
    }
    // While sending, the bar takes the place of the button, so a second submit cannot be clicked.
    // While only a tool is running, the button stays but is disabled.
    if (m_busy) {
        lines->addWidget(gvi::thinBar(QStringLiteral("guided-invoice-progress")));
    } else {
        const QString text = label("done", gvi::common("common_ok"));
        auto *submit = new QPushButton(guidedButtonText(text));
        submit->setObjectName(QStringLiteral("guided-invoice-submit"));
        submit->setEnabled(!m_toolsBusy);
        submit->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                                  .arg(KTone::kCyan600.name(), KRole::kOnAccent.name()));
        connect(submit, &QPushButton::clicked, this,
                [this] { kDetach(submitInvoice(), QStringLiteral("sending an invoice")); });
        lines->addWidget(submit);
    }
    KPanel *panel = gvi::panel(m_form->title, body, KTone::kCyan600);
    panel->setObjectName(QStringLiteral("guided-invoice-summary"));
    return panel;
}

// ---- Completed view

QWidget *GuidedFormScreen::completedView()
{
    QVBoxLayout *column = nullptr;
    QWidget *panels = gvi::column(&column, 14);
    QLabel *number =
        gvi::text(QStringLiteral("#") + kjson::str(kjson::at(m_completed, "quote_id")),
                  office_workflows_type::kCompletedViewNumberBoldPx, QFont::Bold, KRole::kText);
    number->setObjectName(QStringLiteral("guided-completed"));
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KPanel *created = gvi::panel(label("created", gvi::common("common_ok")), number);
    created->setObjectName(QStringLiteral("guided-created"));
    column->addWidget(created);

    QVBoxLayout *lines = nullptr;
    QWidget *body = gvi::column(&lines, 10);
    if (const QString hint = label("share_hint", QString()); !hint.isEmpty())
        lines->addWidget(gvi::text(hint, office_workflows_type::kCompletedViewHintNormalPx,
                                   QFont::Normal, KRole::kTextSecondary));
    QLabel *contact = gvi::text(guided_form::shareContact(m_share.record));
    contact->setObjectName(QStringLiteral("guided-share-contact"));
    lines->addWidget(contact);
    if (m_error) {
        QLabel *line = gvi::text(errorText(), office_workflows_type::kCompletedViewLineMediumPx,
                                 QFont::Medium, KRole::kDanger);
        line->setObjectName(QStringLiteral("guided-error"));
        lines->addWidget(line);
    }
    if (m_busy)
        lines->addWidget(gvi::thinBar(QStringLiteral("guided-share-progress")));
    // Gates publishing and sending. Copying needs only the link, so that button stays enabled, and
    // the retry further down depends on `m_busy` alone.
    const bool canAct = !m_busy && !m_toolsBusy && editable();
    // Without a link only the publish button is offered; once there is one, the link itself
    // appears with copy, email and SMS.
    if (const QString link = m_share.link; !link.isEmpty()) {
        QLabel *shown = gvi::text(link, office_workflows_type::kCompletedViewShownMediumPx,
                                  QFont::Medium, KRole::kAccentStrong);
        shown->setObjectName(QStringLiteral("guided-share-link"));
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(shown);
        auto *row = new QWidget;
        auto *flow = new KFlowLayout(row, 8, 8);
        auto *copy = new QPushButton(KIcons::of(u"fa-regular fa-copy", guided_style::kInk),
                                     guidedButtonText(label("share_copy", QString())));
        copy->setObjectName(QStringLiteral("guided-share-copy"));
        copy->setProperty("kind", QStringLiteral("outlined"));
        QPointer<GuidedFormScreen> guard(this);
        // `link` is captured by value, so the click copies the address shown even if `m_share` has
        // changed since. Setting the clipboard can run other handlers, so the guard is tested
        // before any member is touched.
        connect(copy, &QPushButton::clicked, this, [this, guard, link] {
            QGuiApplication::clipboard()->setText(link);
            if (!guard)
                return;
            m_shareStatus = label("share_copied", QString());
            render();
        });
        flow->addWidget(copy);
        for (const char *channel : {"email", "sms"}) {
            const QString name = QString::fromLatin1(channel);
            // Gives the label key for the channel, such as "share_email". The string must stay
            // alive while `c_str` is in use, so it is a named local.
            const std::string key = "share_" + std::string(channel);
            const char *icon =
                name == u"email" ? "fa-regular fa-envelope" : "fa-solid fa-comment-sms";
            auto *send = new QPushButton(KIcons::of(QString::fromLatin1(icon), guided_style::kInk),
                                         guidedButtonText(label(key.c_str(), QString())));
            send->setObjectName(QStringLiteral("guided-share-") + name);
            send->setProperty("kind", QStringLiteral("outlined"));
            const bool sent = m_share.sentBy(name);
            // A channel that has already sent the link stays disabled, while the other can still
            // be used.
            send->setEnabled(canAct && !sent);
            connect(send, &QPushButton::clicked, this, [this, name] {
                kDetach(shareAction(QStringLiteral("send_link"), name),
                        QStringLiteral("sending the share link"));
            });
            flow->addWidget(send);
        }
        lines->addWidget(row);
    } else {
        auto *publish = new QPushButton(KIcons::of(u"fa-solid fa-link", KRole::kOnAccent),
                                        guidedButtonText(label("share_publish", QString())));
        publish->setObjectName(QStringLiteral("guided-share-publish"));
        publish->setEnabled(canAct);
        connect(publish, &QPushButton::clicked, this, [this] {
            kDetach(shareAction(QStringLiteral("publish")), QStringLiteral("publishing a link"));
        });
        lines->addWidget(publish, 0, Qt::AlignLeft);
    }
    if (!m_shareStatus.isEmpty()) {
        QLabel *status = gvi::text(m_shareStatus);
        status->setObjectName(QStringLiteral("guided-share-status"));
        lines->addWidget(status);
    }
    // Offered while the share information has not been received, whether or not there is a link.
    if (!m_share.received) {
        auto *retry = new QPushButton(gvi::common("common_retry"));
        retry->setObjectName(QStringLiteral("guided-share-retry"));
        retry->setProperty("kind", QStringLiteral("text"));
        retry->setEnabled(!m_busy);
        connect(retry, &QPushButton::clicked, this, [this] {
            kDetach(shareAction(QStringLiteral("share_info")),
                    QStringLiteral("asking for the share information"));
        });
        lines->addWidget(retry, 0, Qt::AlignLeft);
    }
    KPanel *share = gvi::panel(label("share_title", QString()), body);
    share->setObjectName(QStringLiteral("guided-share"));
    column->addWidget(share);

    auto *page = new gvi::FaceBlock(QStringLiteral("guided-completed-page"), kDiscoveryPageWidth);
    // Only the main slot is filled, so the page is a single centred column at most
    // `kDiscoveryPageWidth` wide.
    page->setPart(1, panels);
    return page;
}
