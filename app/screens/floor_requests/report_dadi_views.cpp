// The floor problem report's modal: header, the assistant's chat, the manual form and the
// notices. It draws the controller and forwards the user's actions to it.
#include "screens/floor_requests/floor_requests_style.h"
#include "screens/floor_requests/report_dadi.h"

#include "core/api_error.h"
#include "core/detach.h"
#include "core/timers.h"
#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/floor_requests/floor_requests_type.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/panes.h"
#include "ui/kit/picked_files.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/fa_icons.h"

#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace area::floor_requests {

namespace report_views {

/// Text with its bold runs laid out by `QTextLayout`, wrapped to the width; plain text only.
class DadiMdLabel final : public QWidget {
public:
    // Keeps its own font so that measuring and painting use the same one. The height-for-width
    // policy makes layouts ask heightForWidth(), without which wrapped text would get the height
    // of the size hint's width. The accessible name is the text without its asterisks.
    DadiMdLabel(const QString &text, QColor color, int pixelSize)
        : m_md(mdLite(text)), m_color(color)
    {
        m_font = font();
        m_font.setPixelSize(pixelSize);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setObjectName(QStringLiteral("dadi-report-text"));
        setAccessibleName(m_md.text);
    }
    [[nodiscard]] const DadiMdText &md() const { return m_md; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Runs the same layOut() as paintEvent() on a throwaway layout, so the height reserved matches
    // the lines drawn.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return layOut(layout, width);
    }
    // Short text asks for its own width plus 4 pixels, for example 104 for an advance of 100.
    // Longer text asks for 360 and wraps.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(m_font);
        const int width = qMin(360, metrics.horizontalAdvance(m_md.text) + 4);
        return QSize(width, heightForWidth(width));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        QTextLayout layout;
        layOut(layout, width());
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    // Places the lines from the top and returns the height used. A gap of 0.42 of the font height
    // follows each line, and the last gap is taken off again: three lines of 20 with a font height
    // of 20 give 60 + 3 * 8.4 - 8.4 = 76.8, rounded up to 77.
    int layOut(QTextLayout &layout, int width) const
    {
        layout.setText(m_md.text);
        layout.setFont(m_font);
        layout.setFormats(QList<QTextLayout::FormatRange>(m_md.bold.begin(), m_md.bold.end()));
        QTextOption option;
        // Breaks inside a word when it does not fit on a line, so a long address cannot run out of
        // the bubble.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const qreal leading = QFontMetricsF(m_font).height() * 0.42;
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A widget not yet laid out can have width 0; one pixel is the least a line is given.
            line.setLineWidth(qMax(1, width));
            line.setPosition(QPointF(0, y));
            y += line.height() + leading;
        }
        layout.endLayout();
        return qCeil(qMax<qreal>(0, y - leading));
    }

    DadiMdText m_md;
    QColor m_color;
    QFont m_font;
};

/// Three dots fading in turn while the assistant writes.
class DadiDots final : public QWidget {
public:
    // The fixed size is three dots of 6 with two gaps of 4, so 26 wide. The phase moves on by
    // 50/1100 every 50 ms, which makes one cycle of 22 ticks or 1.1 s; fmod keeps it below 1 as
    // dadiDotOpacity() expects.
    DadiDots()
    {
        setFixedSize(3 * 6 + 2 * 4, 10);
        setObjectName(QStringLiteral("dadi-report-dots"));
        m_timer = KTimers::make(this);
        m_timer->setInterval(std::chrono::milliseconds(50));
        QObject::connect(m_timer, &KTimer::timeout, this, [this] {
            m_t = std::fmod(m_t + 50.0 / 1100.0, 1.0);
            update();
        });
        m_timer->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            painter.setOpacity(dadiDotOpacity(m_t, i));
            painter.setBrush(ReportStyle::kMuted);
            // A step of 10 is one dot and one gap; the offset of 2 centres a dot of 6 in the
            // height of 10.
            painter.drawEllipse(QRectF(i * 10, 2, 6, 6));
        }
    }
    // Stops the ticks while the dots cannot be seen; retire() hides the old body, so replaced dots
    // stop before they are deleted.
    void hideEvent(QHideEvent *) override { m_timer->stop(); }
    void showEvent(QShowEvent *) override { m_timer->start(); }

private:
    KTimer *m_timer = nullptr;
    double m_t = 0;
};

// Sets the format to plain text because QLabel would otherwise guess, and text from the server or
// a file name that looks like markup would be drawn as rich text.
QLabel *plain(const QString &text, int size, int weight, const QColor &color, bool wrap = true)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    QFont font = label->font();
    font.setPixelSize(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// An empty `onTap` makes a disabled button with nothing connected; callers use this to lock an
// action while a request runs. The primary look is accent on light ink, the other one is the quiet
// style.
QPushButton *button(const QString &label, bool primary, std::function<void()> onTap)
{
    auto *pushed = new QPushButton(label);
    pushed->setMinimumHeight(40);
    pushed->setEnabled(static_cast<bool>(onTap));
    pushed->setCursor(Qt::PointingHandCursor);
    const QColor ground = primary ? ReportStyle::kAccent : ReportStyle::kFaint;
    const QColor ink = primary ? ReportStyle::kOnAccent : ReportStyle::kSlate;
    pushed->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                         " border-radius: 10px; padding: 0 14px; font-weight: 700;"
                                         " } QPushButton:disabled { background: %3; color: %4; }")
                              .arg(ground.name(), ink.name(), ReportStyle::kDisabled.name(),
                                   ReportStyle::kOnAccent.name()));
    // The handler may rebuild the modal and so retire this very button. That works because
    // retire() deletes it later, after the click has been delivered.
    if (onTap)
        QObject::connect(pushed, &QPushButton::clicked, pushed, [onTap] { onTap(); });
    return pushed;
}

// Builds on button(), so an empty handler disables it here too. The glyph is drawn at 36 by 36
// pixels with a ratio of 2, which shows as 18 by 18 and stays sharp on dense screens.
QPushButton *iconButton(const QString &icon, bool primary, std::function<void()> onTap)
{
    QPushButton *pushed = button(QString(), primary, std::move(onTap));
    pushed->setFixedSize(40, 40);
    QPixmap glyph(QSize(18, 18) * 2);
    glyph.setDevicePixelRatio(2);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    KFaIcons::paintSolid(painter, icon, QRectF(0, 0, 18, 18), 14,
                         primary ? ReportStyle::kOnAccent : ReportStyle::kSlate);
    // Painting has to end before the pixmap is copied into the icon, since a pixmap must not be
    // shared while a painter is active on it.
    painter.end();
    pushed->setIcon(QIcon(glyph));
    // Added after the first rule so that it wins. With a side padding of 14 the width of 40 would
    // leave 12 pixels, too few for the 18 pixel glyph.
    pushed->setStyleSheet(pushed->styleSheet() + QStringLiteral(" QPushButton { padding: 0; }"));
    return pushed;
}

// Stacks the label, the input and, if there is any, the help text. The box becomes the parent of
// `child`.
QWidget *field(const QString &label, QWidget *child, const QString &help = {})
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        plain(label, floor_requests_type::kFieldBoldPx, QFont::Bold, ReportStyle::kText));
    column->addWidget(child);
    if (!help.isEmpty())
        column->addWidget(
            plain(help, floor_requests_type::kFieldNormalPx, QFont::Normal, ReportStyle::kMuted));
    return box;
}

// Gives bare declarations without a selector; callers wrap them in one for their widget class,
// which also lets them add a focus rule.
QString inputStyle()
{
    return QStringLiteral("border: 1px solid %1; border-radius: 8px; padding: 6px;"
                          " background: %2;")
        .arg(ReportStyle::kLine.name(), ReportStyle::kSurface.name());
}

// Writes each edit straight to `value` without a notify(), since a rebuild on every key would
// replace the field being typed in. `value` must stay valid as long as the field can change; the
// callers point into the controller's values. A `maxLength` of 0 leaves Qt's own limit.
QLineEdit *lineInput(const QString &hint, QString *value, int maxLength = 0)
{
    auto *input = new QLineEdit(*value);
    input->setPlaceholderText(hint);
    input->setStyleSheet(QStringLiteral("QLineEdit { %1 } QLineEdit:focus { border-color: %2; }")
                             .arg(inputStyle(), ReportStyle::kAccent.name()));
    if (maxLength > 0)
        input->setMaxLength(maxLength);
    QObject::connect(input, &QLineEdit::textChanged, input,
                     [value](const QString &text) { *value = text; });
    return input;
}

// Like lineInput(), it writes edits to `value` without telling the controller. The height grows
// between `minLines` and `maxLines` plus 16 for the frame and padding: with a line spacing of 17,
// limits of 5 and 9 give 101 and 169.
QPlainTextEdit *areaInput(const QString &hint, QString *value, int minLines, int maxLines,
                          int maxLength = 0)
{
    auto *input = new QPlainTextEdit(*value);
    input->setPlaceholderText(hint);
    input->setStyleSheet(
        QStringLiteral("QPlainTextEdit { %1 } QPlainTextEdit:focus { border-color: %2; }")
            .arg(inputStyle(), ReportStyle::kAccent.name()));
    const int line = input->fontMetrics().lineSpacing();
    input->setMinimumHeight(minLines * line + 16);
    input->setMaximumHeight(maxLines * line + 16);
    QObject::connect(input, &QPlainTextEdit::textChanged, input, [input, value, maxLength] {
        QString text = input->toPlainText();
        // QPlainTextEdit has no length limit of its own. Setting the cut text fires textChanged
        // again: with a limit of 12000 and 12001 units, the inner call finds 12000, stores them
        // and returns, and the outer call stores the same text.
        if (maxLength > 0 && text.size() > maxLength) {
            text.truncate(maxLength);
            input->setPlainText(text);
        }
        *value = text;
    });
    return input;
}

// Takes a widget out of the window at once but deletes it later, because a rebuild often starts in
// a click handler of a button inside it. Clearing the caller's pointer keeps the next rebuild from
// using it.
void retire(QWidget *&widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
    widget = nullptr;
}

} // namespace report_views

// Builds the parts that outlive a rebuild: the two timers, the chat input, the notice and the
// controller. The order matters at the end, since load() calls notify() before its first wait and
// the rebuild it causes needs the input, the notice and the connection in place.
DadiReportModal::DadiReportModal(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi-report"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ReportStyle::kSurface);
    setPalette(palette);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(16, 16, 16, 16);
    m_root->setSpacing(12);
    m_toastTimer = KTimers::make(this);
    m_toastTimer->setSingleShot(true);
    m_toastTimer->setInterval(std::chrono::milliseconds(kNoticeMs));
    connect(m_toastTimer, &KTimer::timeout, this, [this] {
        m_toast.clear();
        m_notice->hide();
    });
    m_closeTimer = KTimers::make(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(std::chrono::milliseconds(kCloseAfterMs));
    // Closes as cancel() does; changed() starts this timer after a filed report.
    connect(m_closeTimer, &KTimer::timeout, this, [this] { KOverlayHost::close(this, {}); });
    // Made once and moved into each new chat view, so a rebuild does not lose what the user has
    // typed.
    m_chatInput = new QPlainTextEdit(this);
    m_chatInput->setObjectName(QStringLiteral("dadi-report-input"));
    m_chatInput->setStyleSheet(
        QStringLiteral("QPlainTextEdit { %1 }").arg(report_views::inputStyle()));
    m_chatInput->installEventFilter(this);
    m_chatInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chatInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chatInput->hide();
    const int line = m_chatInput->fontMetrics().lineSpacing();
    m_chatInput->setMinimumHeight(line + 16);
    m_chatInput->setMaximumHeight(4 * line + 16);
    m_chatInput->setFixedHeight(line + 16);
    // A plain text document gives its height in lines, not pixels. With a line spacing of 17,
    // three lines make 3 * 17 + 16 = 67; from four lines on the height stays at 84 and the text
    // moves inside.
    connect(m_chatInput, &QPlainTextEdit::textChanged, this, [this, line] {
        const int lines = qBound(1, static_cast<int>(m_chatInput->document()->size().height()), 4);
        m_chatInput->setFixedHeight(lines * line + 16);
    });
    m_notice = report_views::plain(QString(), floor_requests_type::kDadiReportModalNoticeDemiBoldPx,
                                   QFont::DemiBold, ReportStyle::kOnAccent);
    m_notice->setParent(this);
    m_notice->setObjectName(QStringLiteral("dadi-report-notice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->hide();
    m_c = new DadiReportController(this);
    connect(m_c, &DadiReportController::changed, this, [this] { changed(); });
    // Draws the loading state first, as the controller starts with loading() true.
    rebuild();
    kDetach(m_c->load(), QStringLiteral("floor report form"));
}

DadiReportModal::~DadiReportModal() = default;

// Enter on the main keys or the keypad sends the message, and returning true keeps the line break
// out of the input. With Shift held the key goes on to the input and makes a new line.
bool DadiReportModal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chatInput && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            sendChat();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Redraws first, then takes up the outcome of a submit, whether it came from the manual form or
// the chat. The outcome is taken out of the controller, so a later `changed` does not show it
// twice.
void DadiReportModal::changed()
{
    rebuild();
    if (m_c->reportId() != 0 && !m_c->submitting()) {
        const qint64 id = m_c->takeReportId();
        const QString done = m_c->l(QStringLiteral("done_title"));
        // An id of 57 puts "#57 " before the label; trimming leaves "#57" if the label is empty.
        // An id below zero shows the label alone.
        showNotice(
            id > 0 ? (QStringLiteral("#") + QString::number(id) + QLatin1Char(' ') + done).trimmed()
                   : done,
            false);
        // The modal closes before the notice has run its own time of 4 seconds.
        m_closeTimer->start();
    } else if (!m_c->submitError().isEmpty() && !m_c->submitting()) {
        showNotice(m_c->takeSubmitError(), true);
    }
}

// The notice floats over the content instead of taking a place in the layout, so its position is
// worked out here from the present size. At a width of 500 it is min(420, 476) = 420 wide and
// starts at 40; at 300 it is 276 wide and starts at 12.
void DadiReportModal::showNotice(const QString &text, bool isError)
{
    m_toast = text;
    m_toastIsError = isError;
    m_notice->setText(text);
    m_notice->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; padding: 8px;")
                                .arg((isError ? ReportStyle::kError : ReportStyle::kOk).name()));
    const int width = qMin(420, this->width() - 24);
    m_notice->setFixedWidth(qMax(0, width));
    // Comes after the width is fixed, so that the height fits the wrapped text; the move below
    // needs that height to keep 18 pixels to the lower edge.
    m_notice->adjustSize();
    m_notice->move((this->width() - m_notice->width()) / 2,
                   this->height() - m_notice->height() - 18);
    m_notice->show();
    m_notice->raise();
    m_toastTimer->start();
}

void DadiReportModal::cancel()
{
    KOverlayHost::close(this, {});
}

// Step 1 shows the types and step 2 the details. The mode stays "wizard" from here on, as nothing
// in the modal sets it back. The controller has not changed, so the redraw is asked for directly.
void DadiReportModal::openWizard(int step)
{
    m_mode = QStringLiteral("wizard");
    m_step = step;
    rebuild();
}

// While an answer is awaited the typed text is left in place. Otherwise the text is read before
// the input is cleared; pellixSend() itself decides whether there is anything to send, so files
// without text go through here as well.
void DadiReportModal::sendChat()
{
    if (m_c->sending())
        return;
    const QString text = m_chatInput->toPlainText();
    m_chatInput->clear();
    kDetach(m_c->pellixSend(text), QStringLiteral("floor report chat"));
}

// Only the description is required, and spaces alone do not count. A missing one is answered with
// the type's own description label and a mark, or the mark alone if the type has no label, and no
// request is made.
void DadiReportModal::submitManual()
{
    DadiReportValues &values = m_c->values();
    if (values.description.trimmed().isEmpty()) {
        const ReportFormType meta = m_c->typeMeta();
        showNotice(meta.descriptionLabel ? *meta.descriptionLabel + QStringLiteral(" ✱")
                                         : QStringLiteral("✱"),
                   true);
        return;
    }
    kDetach(m_c->submit(values.description, values.photos, values.subject, values.reportType),
            QStringLiteral("floor report"));
}

// Replaces the head and the body from the controller's state. Loading comes before an old error,
// and an error before the chat or the form, so those two are built after a form has loaded. What
// must survive lives elsewhere: values and messages in the controller, the chat input and the
// notice in the modal.
void DadiReportModal::rebuild()
{
    // Has to be read before the old body is retired, since the position is kept nowhere else.
    const int scrollAt = [this] {
        auto *scroll = m_body ? m_body->findChild<QScrollArea *>() : nullptr;
        return scroll ? scroll->verticalScrollBar()->value() : 0;
    }();
    // Moved back to the modal before the old body goes; as a child of that body it would be
    // deleted with it.
    m_chatInput->setParent(this);
    m_chatInput->hide();
    report_views::retire(m_head);
    report_views::retire(m_body);
    m_head = head();
    m_root->insertWidget(0, m_head);
    if (m_c->loading()) {
        m_body = new KLoading;
    } else if (m_c->loadError()) {
        m_body = new QWidget;
        auto *column = new QVBoxLayout(m_body);
        QString text;
        // Rethrown to reach the text by type. An error of another type leaves the text empty, but
        // the retry button still appears.
        try {
            std::rethrow_exception(m_c->loadError());
        } catch (const KApiError &error) {
            text = error.toString();
        } catch (const std::exception &error) {
            text = QString::fromUtf8(error.what());
        } catch (...) {
        }
        QLabel *failure =
            report_views::plain(text, floor_requests_type::kDadiReportModalFailureDemiBoldPx,
                                QFont::DemiBold, ReportStyle::kFailure);
        failure->setObjectName(QStringLiteral("dadi-report-failure"));
        failure->setAlignment(Qt::AlignCenter);
        column->addWidget(failure);
        // A sign instead of a word, because the labels come with the form that failed to load.
        QPushButton *retry = report_views::button(QStringLiteral("↻"), false, [this] {
            kDetach(m_c->load(), QStringLiteral("floor report form"));
        });
        retry->setObjectName(QStringLiteral("dadi-report-retry"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
    } else if (m_mode == QLatin1String("pellix")) {
        m_body = pellix();
    } else {
        m_body = wizard();
    }
    m_root->insertWidget(1, m_body, 1);
    if (m_mode == QLatin1String("pellix")) {
        auto *scroll = m_body->findChild<QScrollArea *>();
        // The typing bubble counts as one entry, so its appearance also brings the list to its
        // end.
        const int messages =
            static_cast<int>(m_c->chatMessages().size()) + (m_c->sending() ? 1 : 0);
        if (scroll) {
            // New messages bring the list to its end; otherwise it stays where it was.
            if (messages != m_shownMessages)
                QTimer::singleShot(0, scroll, [scroll] {
                    // Runs from the event loop, because the scroll range of the new list is not
                    // known before its layout. With `scroll` as the context, the call is dropped
                    // if that widget is deleted first.
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                });
            else
                scroll->verticalScrollBar()->setValue(scrollAt);
        }
        m_shownMessages = messages;
    }
    // The new head and body were added after the notice and would cover it.
    m_notice->raise();
}

// Drawn in every state, also while loading and after a failed load, when the labels are still
// empty. The eyebrow and the close button then use fixed texts, so the user can still find the way
// out.
QWidget *DadiReportModal::head()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dadi-report-head"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *eyebrowRow = new QHBoxLayout;
    eyebrowRow->setSpacing(6);
    auto *icon = new KFaIcon(QStringLiteral("fa-circle-exclamation"), 12, ReportStyle::kAccent);
    eyebrowRow->addWidget(icon);
    const QString open = m_c->l(QStringLiteral("open_button"));
    QLabel *eyebrow = report_views::plain(
        open.isEmpty() ? QStringLiteral("報告する") : open.toUpper(),
        floor_requests_type::kHeadEyebrowBoldPx, QFont::Bold, ReportStyle::kAccent, false);
    eyebrow->setObjectName(QStringLiteral("dadi-report-eyebrow"));
    eyebrowRow->addWidget(eyebrow, 1);
    titles->addLayout(eyebrowRow);
    QLabel *title =
        report_views::plain(m_c->l(QStringLiteral("modal_title")),
                            floor_requests_type::kHeadTitleBoldPx, QFont::Bold, ReportStyle::kText);
    title->setObjectName(QStringLiteral("dadi-report-title"));
    titles->addWidget(title);
    row->addLayout(titles, 1);
    QPushButton *close =
        report_views::button(m_c->l(QStringLiteral("cancel")), false, [this] { cancel(); });
    close->setObjectName(QStringLiteral("dadi-report-cancel"));
    if (close->text().isEmpty())
        close->setText(QStringLiteral("×"));
    row->addWidget(close, 0, Qt::AlignTop);
    return box;
}

// Draws a message in one of three shapes: a card with a button for a proposal, a single button for
// the kind "other", or a text bubble. User messages stand at the right and the assistant's at the
// left, by a stretch on the opposite side.
QWidget *DadiReportModal::bubble(const DadiPellixMsg &message)
{
    const bool user = message.role == QLatin1String("user");
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    const QString kind = message.action ? message.action->kind : QString();
    QWidget *shown = nullptr;
    if (message.asCard && message.action) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("dadi-report-card"));
        card->setStyleSheet(QStringLiteral("#dadi-report-card { background: %1; border: 1px solid "
                                           "%2; border-radius: 14px; }")
                                .arg(ReportStyle::kSurface.name(), ReportStyle::kLine.name()));
        auto *column = new QVBoxLayout(card);
        // handleReply() marks three kinds as cards, so what is neither an incident nor a time
        // correction is an absence request.
        const QString titleKey =
            kind == QLatin1String("incident")          ? QStringLiteral("action_incident")
            : kind == QLatin1String("time_correction") ? QStringLiteral("action_time_correction")
                                                       : QStringLiteral("action_absence_request");
        const QString icon =
            kind == QLatin1String("incident")          ? QStringLiteral("fa-triangle-exclamation")
            : kind == QLatin1String("time_correction") ? QStringLiteral("fa-pen-to-square")
                                                       : QStringLiteral("fa-calendar-xmark");
        auto *top = new QHBoxLayout;
        top->addWidget(new KFaIcon(icon, 14, ReportStyle::kAccent));
        top->addWidget(report_views::plain(m_c->l(titleKey), floor_requests_type::kBubbleBoldPx,
                                           QFont::Bold, ReportStyle::kText),
                       1);
        column->addLayout(top);
        if (!message.text.isEmpty())
            column->addWidget(new report_views::DadiMdLabel(message.text, ReportStyle::kText, 14));
        // Copied for the button's handler, which runs long after `message` was passed in; the
        // controller's list may have grown and moved by then.
        const DadiPellixAction action = *message.action;
        QPushButton *go = report_views::button(m_c->l(titleKey), true, [this, kind, action] {
            if (kind == QLatin1String("incident")) {
                // The type is switched just when the form offers "incident"; the details open in
                // both cases. The value is set without setReportType(), since openWizard() redraws
                // anyway.
                for (const ReportFormType &type : m_c->types()) {
                    if (type.key == QLatin1String("incident")) {
                        m_c->values().reportType = QStringLiteral("incident");
                        break;
                    }
                }
                openWizard(2);
            } else {
                dadiPellixOpenRequest(action);
            }
        });
        go->setObjectName(QStringLiteral("dadi-report-card-action"));
        column->addWidget(go);
        shown = card;
    } else if (message.action && kind == QLatin1String("other")) {
        QPushButton *offer = report_views::button(m_c->l(QStringLiteral("action_other")), true,
                                                  [this] { openWizard(1); });
        offer->setObjectName(QStringLiteral("dadi-report-offer"));
        shown = offer;
    } else {
        auto *plainBubble = new QFrame;
        plainBubble->setObjectName(user ? QStringLiteral("dadi-report-user")
                                        : QStringLiteral("dadi-report-assistant"));
        // The id selector keeps the background on the frame; a rule without one would reach the
        // labels inside.
        plainBubble->setStyleSheet(
            QStringLiteral("#%1 { background: %2; border-radius: 14px; }")
                .arg(plainBubble->objectName(),
                     (user ? ReportStyle::kUserBubble : ReportStyle::kAssistantBubble).name()));
        auto *column = new QVBoxLayout(plainBubble);
        column->setContentsMargins(12, 8, 12, 8);
        const QColor ink = user ? ReportStyle::kOnAccent : ReportStyle::kText;
        // A message sent with files alone has no text, so the bubble then holds just the file
        // names.
        if (!message.text.isEmpty())
            column->addWidget(new report_views::DadiMdLabel(message.text, ink, 14));
        for (const RPickedFile &file : message.files)
            column->addWidget(report_views::plain(QStringLiteral("📎 ") + file.name,
                                                  floor_requests_type::kBubbleNormalPx,
                                                  QFont::Normal, ink));
        shown = plainBubble;
    }
    // At a modal width of 500 this gives 440 - 40 = 400, which leaves room to tell the two sides
    // apart. A bubble may be 120 wide even in a very narrow modal.
    shown->setMaximumWidth(qMax(120, static_cast<int>(width() * 0.88) - 40));
    if (user)
        row->addStretch(1);
    row->addWidget(shown);
    if (!user)
        row->addStretch(1);
    return line;
}

// Builds the message list, the strip of attached files and the input row anew on each rebuild. The
// chat input alone is reused and gets the modal as its parent again at the start of the next
// rebuild.
QWidget *DadiReportModal::pellix()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("dadi-report-pellix"));
    const int screen = window() ? window()->height() : 800;
    // A window 800 high gives 464; one of 500 would give 290 and is raised to 320, and one of 900
    // would give 522 and is held at 480.
    view->setFixedHeight(qBound(320, static_cast<int>(screen * 0.58), 480));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget;
    auto *messages = new QVBoxLayout(list);
    messages->setContentsMargins(0, 0, 0, 0);
    messages->setSpacing(8);
    for (const DadiPellixMsg &message : m_c->chatMessages())
        messages->addWidget(bubble(message));
    if (m_c->sending()) {
        auto *typing = new QFrame;
        typing->setObjectName(QStringLiteral("dadi-report-typing"));
        typing->setStyleSheet(QStringLiteral("#dadi-report-typing { background: %1; border-radius:"
                                             " 14px; }")
                                  .arg(ReportStyle::kAssistantBubble.name()));
        auto *inner = new QHBoxLayout(typing);
        inner->addWidget(new report_views::DadiDots);
        auto *line = new QHBoxLayout;
        line->addWidget(typing);
        line->addStretch(1);
        messages->addLayout(line);
    }
    // Takes up the spare height, so a short conversation stays at the top instead of being spread
    // out.
    messages->addStretch(1);
    scroll->setWidget(list);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
            .arg(ReportStyle::kSurface.name()));
    column->addWidget(scroll, 1);
    // The files stay listed after a send, as the controller sends them again with the next message
    // until the user removes them.
    if (!m_c->pellixFiles().isEmpty()) {
        auto *strip = new RPickedStrip(m_c->pellixFiles(),
                                       [this](int index) { m_c->removePellixFile(index); });
        strip->setObjectName(QStringLiteral("dadi-report-chat-files"));
        column->addWidget(strip);
    }
    auto *inputRow = new QHBoxLayout;
    // While an answer is awaited both buttons get an empty handler, which disables them, and the
    // input is disabled too.
    const bool idle = !m_c->sending();
    QPushButton *attachButton = report_views::iconButton(
        QStringLiteral("fa-paperclip"), false,
        idle ? std::function<void()>([this] { kDetach(attach(false, true), "attach"); })
             : std::function<void()>());
    attachButton->setObjectName(QStringLiteral("dadi-report-attach"));
    inputRow->addWidget(attachButton, 0, Qt::AlignBottom);
    m_chatInput->setParent(view);
    m_chatInput->setPlaceholderText(m_c->l(QStringLiteral("pellix_placeholder")));
    m_chatInput->setEnabled(idle);
    // Needed each time: rebuild() hid the input, and a change of parent hides a widget as well.
    m_chatInput->show();
    inputRow->addWidget(m_chatInput, 1);
    QPushButton *send = report_views::iconButton(
        QStringLiteral("fa-paper-plane"), true,
        idle ? std::function<void()>([this] { sendChat(); }) : std::function<void()>());
    send->setObjectName(QStringLiteral("dadi-report-send"));
    inputRow->addWidget(send, 0, Qt::AlignBottom);
    column->addLayout(inputRow);
    return view;
}

// Builds the step bar, the content of the present step and the buttons. The fields write to the
// controller's values, so moving between the steps or redrawing keeps what was entered.
QWidget *DadiReportModal::wizard()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dadi-report-wizard"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 6, 0);
    column->setSpacing(12);
    auto *steps = new QHBoxLayout;
    for (int n = 1; n <= 2; ++n) {
        const QString label =
            QString::number(n) + QStringLiteral(". ") +
            m_c->l(n == 1 ? QStringLiteral("type_step") : QStringLiteral("details_step")).toUpper();
        // Shows where the user is and takes no clicks; the steps change through the buttons below.
        QLabel *box =
            report_views::plain(label, floor_requests_type::kWizardBoxBoldPx, QFont::Bold,
                                n == m_step ? ReportStyle::kAccent : ReportStyle::kMuted, false);
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 8px; padding: 6px;")
                .arg((n == m_step ? ReportStyle::kWarm : ReportStyle::kFaint).name()));
        steps->addWidget(box, 1);
    }
    column->addLayout(steps);
    column->addWidget(m_step == 1 ? typeGrid() : details());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(
        report_views::button(m_c->l(QStringLiteral("cancel")), false, [this] { cancel(); }));
    if (m_step == 2) {
        QPushButton *back = report_views::button(m_c->l(QStringLiteral("back")), false, [this] {
            m_step = 1;
            rebuild();
        });
        back->setObjectName(QStringLiteral("dadi-report-back"));
        buttons->addWidget(back);
        // Disabled during a submit so that a second click sends nothing; the controller refuses a
        // second submit as well.
        QPushButton *submit = report_views::button(
            m_c->l(QStringLiteral("submit")), true,
            m_c->submitting() ? std::function<void()>()
                              : std::function<void()>([this] { submitManual(); }));
        submit->setObjectName(QStringLiteral("dadi-report-submit"));
        buttons->addWidget(submit);
    } else {
        // Goes on without a check, because load() has already chosen the first type, or "bug" if
        // the form lists none.
        QPushButton *next = report_views::button(m_c->l(QStringLiteral("next")), true, [this] {
            m_step = 2;
            rebuild();
        });
        next->setObjectName(QStringLiteral("dadi-report-next"));
        buttons->addWidget(next);
    }
    column->addLayout(buttons);
    column->addStretch(1);
    scroll->setWidget(page);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
            .arg(ReportStyle::kSurface.name()));
    return scroll;
}

// Lays the types out in rows of two. Five types make the rows (0, 1), (2, 3) and (4, empty).
QWidget *DadiReportModal::typeGrid()
{
    auto *grid = new QWidget;
    auto *rows = new QVBoxLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    const QList<ReportFormType> types = m_c->types();
    for (qsizetype i = 0; i < types.size(); i += 2) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        for (qsizetype j = i; j < i + 2; ++j) {
            if (j >= types.size()) {
                // An empty widget with the same stretch fills the place, so the last tile of an
                // odd list keeps half the width.
                row->addWidget(new QWidget, 1);
                continue;
            }
            const ReportFormType &type = types[j];
            const QString key = type.key;
            const bool selected = key == m_c->values().reportType;
            auto *tile = new QPushButton;
            tile->setObjectName(QStringLiteral("dadi-report-type-") + key);
            tile->setCheckable(true);
            // The tile is checkable, so clicking the chosen one would uncheck it; the rebuild
            // after setReportType() sets the state from the value again.
            tile->setChecked(selected);
            tile->setStyleSheet(
                QStringLiteral("QPushButton { background: %1; border: %2px solid %3;"
                               " border-radius: 12px; text-align: left; }")
                    .arg((selected ? ReportStyle::kWarm : ReportStyle::kSurface).name(),
                         selected ? QStringLiteral("3") : QStringLiteral("1"),
                         (selected ? ReportStyle::kAccent : ReportStyle::kLine).name()));
            auto *inner = new QVBoxLayout(tile);
            inner->setContentsMargins(12, 10, 12, 10);
            auto *iconBox = new KFaIcon(type.icon, 13, ReportStyle::kAccent);
            inner->addWidget(iconBox);
            QLabel *title =
                report_views::plain(type.title, floor_requests_type::kTypeGridTitleBoldPx,
                                    QFont::Bold, ReportStyle::kText);
            // Lets a click on the label through to the tile under it.
            title->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(title);
            QLabel *desc =
                report_views::plain(type.desc, floor_requests_type::kTypeGridDescNormalPx,
                                    QFont::Normal, ReportStyle::kMuted);
            desc->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(desc);
            // A push button works out its size from its own text and icon and does not count the
            // labels laid out inside it, so without this the tile would cut them off.
            tile->setMinimumHeight(inner->sizeHint().height());
            // `key` is a copy, since the list of types is local to this method and is gone when
            // the click comes.
            connect(tile, &QPushButton::clicked, this, [this, key] { m_c->setReportType(key); });
            row->addWidget(tile, 1);
        }
        rows->addLayout(row);
    }
    return grid;
}

// Builds the fields for the chosen type on top of the values the controller holds; the inputs keep
// pointers into them. Choices that change which fields are needed go through setters that notify
// and so redraw, while typed text does not.
QWidget *DadiReportModal::details()
{
    DadiReportValues &values = m_c->values();
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLineEdit *subject = report_views::lineInput(m_c->l(QStringLiteral("subject_placeholder")),
                                                 &values.subject, 255);
    subject->setObjectName(QStringLiteral("dadi-report-subject"));
    column->addWidget(report_views::field(m_c->l(QStringLiteral("subject")), subject));
    auto *choice = new QWidget;
    auto *choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(8);
    // The two buttons work as a pair: the one that matches the value gets the primary look, and a
    // click redraws both.
    for (const bool yes : {true, false}) {
        const bool selected = values.pageRelated == yes;
        QPushButton *option = report_views::button(
            m_c->l(yes ? QStringLiteral("page_yes") : QStringLiteral("page_no")), selected,
            [this, yes] { m_c->setPageRelated(yes); });
        option->setObjectName(yes ? QStringLiteral("dadi-report-page-yes")
                                  : QStringLiteral("dadi-report-page-no"));
        choiceRow->addWidget(option, 1);
    }
    column->addWidget(report_views::field(m_c->l(QStringLiteral("page_relevance")), choice));
    // Asked for just when the report is about another page. The text is kept if the field
    // disappears, and submit() leaves it out then.
    if (!values.pageRelated) {
        QLineEdit *link = report_views::lineInput(QStringLiteral("https://..."), &values.link);
        link->setObjectName(QStringLiteral("dadi-report-link"));
        column->addWidget(report_views::field(m_c->l(QStringLiteral("link")), link,
                                              m_c->l(QStringLiteral("link_help"))));
    }
    if (values.reportType == QLatin1String("incident")) {
        auto *departments = new QComboBox;
        departments->setObjectName(QStringLiteral("dadi-report-department"));
        // The placeholder holds the id 0, so choosing it sets the department back to none.
        departments->addItem(m_c->l(QStringLiteral("incident_department_placeholder")), 0);
        int current = 0;
        // The form is present here, because rebuild() reaches the wizard after a load that
        // succeeded.
        for (const ReportFormDepartment &department : m_c->formInfo()->departments) {
            const qint64 id = department.id;
            departments->addItem(department.name, id);
            // Picks the first department with the held id. With departments 4 and 7 and a held 7,
            // the list then has three entries with the placeholder, so the index is 2. Without a
            // match the placeholder stays selected.
            if (id != 0 && id == values.departmentId && current == 0)
                current = departments->count() - 1;
        }
        // Done before the signal is connected, so that restoring the choice does not count as the
        // user's.
        departments->setCurrentIndex(current);
        connect(departments, &QComboBox::currentIndexChanged, this, [this, departments](int) {
            m_c->setDepartment(departments->currentData().toLongLong());
        });
        column->addWidget(
            report_views::field(m_c->l(QStringLiteral("incident_department")), departments));
        QLineEdit *sector = report_views::lineInput(
            m_c->l(QStringLiteral("incident_sector_placeholder")), &values.sector);
        sector->setObjectName(QStringLiteral("dadi-report-sector"));
        column->addWidget(report_views::field(m_c->l(QStringLiteral("incident_sector")), sector));
        QPushButton *date = report_views::button(values.incidentDate, false, [this] {
            kDetach(pickDate(), QStringLiteral("incident date"));
        });
        date->setObjectName(QStringLiteral("dadi-report-date"));
        column->addWidget(report_views::field(m_c->l(QStringLiteral("incident_date")), date));
        column->addWidget(report_views::field(m_c->l(QStringLiteral("incident_attachment")),
                                              filesField(true),
                                              m_c->l(QStringLiteral("incident_attachment_help"))));
        // Makes one long text field of 3 to 5 lines without a length limit. It captures by
        // reference, which holds because it is called just within this block; the input itself
        // keeps only the `value` pointer.
        const auto area = [&](const char *label, const char *hint, QString *value,
                              const char *name) {
            QPlainTextEdit *input =
                report_views::areaInput(m_c->l(QString::fromLatin1(hint)), value, 3, 5);
            input->setObjectName(QString::fromLatin1(name));
            column->addWidget(report_views::field(m_c->l(QString::fromLatin1(label)), input));
        };
        area("incident_reason", "incident_reason_placeholder", &values.reason,
             "dadi-report-reason");
        area("incident_objective", "incident_objective_placeholder", &values.objective,
             "dadi-report-objective");
        area("incident_solution", "incident_solution_placeholder", &values.solution,
             "dadi-report-solution");
    }
    // An empty type is possible when the form does not offer the held key. The field then has no
    // placeholder or help text and takes the label "subject" below.
    const ReportFormType meta = m_c->typeMeta();
    const QString descriptionLabel = meta.descriptionLabel.value_or(QString());
    // Up to 12000 characters; unlike a single line, this field cuts longer text itself in
    // areaInput().
    QPlainTextEdit *description =
        report_views::areaInput(meta.descriptionPlaceholder, &values.description, 5, 9, 12000);
    description->setObjectName(QStringLiteral("dadi-report-description"));
    column->addWidget(report_views::field(
        descriptionLabel.isEmpty() ? m_c->l(QStringLiteral("subject")) : descriptionLabel,
        description, meta.help));
    column->addWidget(report_views::field(m_c->l(QStringLiteral("photo")), filesField(false)));
    return box;
}

// Serves both the one incident attachment and the list of photos, picked by `single`. The handlers
// reach the values through the controller when they run, instead of keeping the local reference.
QWidget *DadiReportModal::filesField(bool single)
{
    auto *box = new QFrame;
    box->setObjectName(single ? QStringLiteral("dadi-report-incident-file")
                              : QStringLiteral("dadi-report-photos"));
    box->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 10px; }")
                           .arg(box->objectName(), ReportStyle::kLine.name()));
    auto *column = new QVBoxLayout(box);
    QPushButton *pill =
        report_views::button(QStringLiteral("📎 ") + m_c->l(QStringLiteral("pellix_attach")), false,
                             [this, single] { kDetach(attach(single, false), "attach"); });
    column->addWidget(pill, 0, Qt::AlignLeft);
    DadiReportValues &values = m_c->values();
    if (single && values.incidentFile) {
        // The strip gets a list of one, so the index it reports says nothing and the file is
        // simply dropped.
        column->addWidget(new RPickedStrip({*values.incidentFile}, [this](int) {
            m_c->values().incidentFile.reset();
            m_c->notify();
        }));
    } else if (!single && !values.photos.isEmpty()) {
        column->addWidget(new RPickedStrip(values.photos, [this](int index) {
            // The strip reports a position in the list it was built from, so it is checked against
            // the list as it is now.
            if (index >= 0 && index < m_c->values().photos.size())
                m_c->values().photos.removeAt(index);
            m_c->notify();
        }));
    }
    return box;
}

// Puts the picked files in one of three places: the chat, the incident attachment or the photos.
// `chat` is looked at first. An empty pick changes nothing, and the modal may have closed while
// the picker was open.
QCoro::Task<void> DadiReportModal::attach(bool single, bool chat)
{
    QPointer<DadiReportModal> guard(this);
    const QList<RPickedFile> files = co_await pickReportFiles(this);
    if (!guard || files.isEmpty())
        co_return;
    if (chat) {
        m_c->addPellixFiles(files);
    } else if (single) {
        // The incident takes one file: the first of the pick replaces an earlier one, while chat
        // files and photos add up.
        m_c->values().incidentFile = files.first();
        m_c->notify();
    } else {
        m_c->values().photos.append(files);
        m_c->notify();
    }
}

// Offers the days from 1 January two years back up to today. The held date is the starting point,
// pulled into that range if it lies outside; text that is not a date starts the picker at today.
QCoro::Task<void> DadiReportModal::pickDate()
{
    QPointer<DadiReportModal> guard(this);
    const QDate today = QDate::currentDate();
    KDatePickerOptions options;
    options.minimum = QDate(today.year() - 2, 1, 1);
    options.maximum = today;
    const QDate held = QDate::fromString(m_c->values().incidentDate, Qt::ISODate);
    options.initial = held.isValid() ? qBound(options.minimum, held, options.maximum) : today;
    const std::optional<KDatePick> picked = co_await KDatePicker::pick(this, options);
    if (!guard || !picked)
        co_return;
    // Written in the ISO form that the parsing above reads, so the next opening starts from this
    // date.
    m_c->setIncidentDate(picked->date.toString(QStringLiteral("yyyy-MM-dd")));
}

// Builds a new modal, and with it a new controller, for each opening, so no chat or entry carries
// over. A context that is already gone completes at once without showing anything.
QCoro::Task<void> DadiReportModal::open(QPointer<QWidget> context)
{
    if (!context)
        co_return;
    KOverlayHost *host = KOverlayHost::of(context);
    auto *modal = new DadiReportModal;
    QPointer<DadiReportModal> guard(modal);
    const QSize area = host->area().size();
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.scrimAccessibleName = QStringLiteral("dadi-report");
    options.scrimObjectName = QStringLiteral("dadi-report");
    options.objectName = QStringLiteral("dadi-report-surface");
    options.enterMs = 160;
    options.backdropBlur = true;
    options.maxWidth = kMaxWidth;
    options.sideGap = 12;
    options.edgeGap = 14;
    options.radius = area.width() > 640 ? 18 : 16;
    // Gives false while a message or a report is under way and true otherwise. It holds a weak
    // pointer because the options may outlive the modal; with the modal gone it gives true.
    options.backGuard = [guard] {
        return !guard || (!guard->controller()->sending() && !guard->controller()->submitting());
    };
    // Leaves the side gap of 12 on both sides: an area 400 wide gives 376, and one of 900 is held
    // at 500. The height below leaves the edge gap of 14 twice.
    modal->setMinimumWidth(qBound(0, area.width() - 24, kMaxWidth));
    modal->setMaximumHeight(qMax(0, area.height() - 28));
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(modal, std::move(options));
    const std::optional<QVariant> result = co_await std::move(shown);
    // The result carries nothing to act on, as the modal shows its outcomes itself before it
    // closes.
    Q_UNUSED(result);
}

// The stored function captures nothing and takes the context with each call, so it can be used
// again for later openings.
void registerReportModal(KAreaRegistry &registry)
{
    registry.fill<DadiReportModalHook>(
        [](QPointer<QWidget> context) { return DadiReportModal::open(std::move(context)); });
}

} // namespace area::floor_requests
