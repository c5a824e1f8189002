/*
 * Holds the shared pieces of the payment screens: small text helpers, framed blocks, badges, the
 * invoice viewer and the button MpBtn. The invoice path starts at invoiceViewBtn, whose click runs
 * openInvoice; that awaits fetchPdf and then shows either the preview page or a toast. fetchPdf
 * turns a failed download into a text inside its result, so its caller tests fields instead of
 * catching exceptions. MpBtn paints itself, and its size hint and its painting use the same font,
 * paddings and icon sizes, which have to be changed together.
 */
#include "screens/mfg_payments/mp_kit.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/mfg_payments/mfg_payments_palette.h"
#include "screens/mfg_payments/mfg_payments_type.h"
#include "screens/mfg_payments/model/endpoints.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/confirm.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "viewers/pdf_preview_page.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace mp_kit {

constexpr int kBtnRadius = 6;

} // namespace mp_kit

namespace mpkit {

// A value that does not read as a finite number becomes 0, so the amounts formatted from it never
// show "nan" or "inf".
double number(const kjson::Value *value)
{
    const std::optional<double> n = kjson::finiteNum(value);
    return n ? *n : 0.0;
}

QString yen(double amount)
{
    return kYen(amount);
}

QString yen(const kjson::Value *value)
{
    return yen(number(value));
}

QString fileName(const QString &worker, const QString &month)
{
    // The pattern takes a whole run of blanks and characters that file systems reject, and the run
    // becomes a single underscore: worker "A / B" with month "2024-05" gives "A_B_2024-05.pdf".
    // Being static, it is compiled once.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    QString name = worker + u'_' + month + QStringLiteral(".pdf");
    name.replace(unsafe, QStringLiteral("_"));
    return name;
}

bool isMonth(const QString &text)
{
    // Only the shape is tested: 2024-05 and 2024-13 both match, 2024-5 does not.
    static const QRegularExpression month(QStringLiteral("^\\d{4}-\\d{2}$"));
    return month.match(text).hasMatch();
}

Card card(const QString &objectName, int padding)
{
    Card out;
    out.frame = kFramedBox(objectName, mppal::kFace, mppal::kCardLine, 12);
    // A plain frame needs this attribute to paint the background that a style sheet gives it.
    out.frame->setAttribute(Qt::WA_StyledBackground, true);
    out.column = new QVBoxLayout(out.frame);
    out.column->setContentsMargins(padding, padding, padding, padding);
    out.column->setSpacing(KTheme::kSpaceS);
    return out;
}

PageColumn pageColumn(const QString &objectName, bool wide)
{
    PageColumn page;
    // The content widget is created without a parent, so the caller has to place it somewhere that
    // takes ownership.
    page.content = new QWidget;
    page.content->setObjectName(objectName);
    page.column = new QVBoxLayout(page.content);
    const int margin = wide ? 18 : 10;
    page.column->setContentsMargins(margin, margin, margin, 40);
    page.column->setSpacing(14);
    return page;
}

QWidget *alertInfo(const QString &text, const QString &objectName)
{
    QFrame *box = kFramedBox(objectName, mppal::kNote.bg, mppal::kNote.line, 10);
    box->setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *icon = new QLabel;
    icon->setPixmap(
        KIcons::pixmap(QStringLiteral("info"), 18, mppal::kNote.fg, box->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label =
        new KKitLabel(text, mfg_payments_type::kMpKitLabelPx, QFont::Normal, mppal::kNote.fg);
    label->setObjectName(objectName + QStringLiteral("-text"));
    // Plain text keeps server or translated text with "<" or "&" from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

QWidget *monthTotal(const QString &label, double amount)
{
    // Two frames are nested: the white card outside and the tinted total box inside its column.
    // The outer one is returned and owns the rest through its layout.
    Card outer = card(QStringLiteral("mp-month-total"), 10);
    QFrame *box =
        kFramedBox(QStringLiteral("mp-month-total-box"), mppal::kTotal.bg, mppal::kTotal.line, 10);
    box->setAttribute(Qt::WA_StyledBackground, true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    auto *caption =
        new KKitLabel(label, mfg_payments_type::kMpKitLabelBoldPx, QFont::Bold, mppal::kInk);
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    row->addWidget(caption, 1);
    auto *value = new KKitLabel(yen(amount), mfg_payments_type::kMpKitYenAmountPx, QFont::ExtraBold,
                                mppal::kTotal.fg);
    value->setObjectName(QStringLiteral("mp-month-total-amount"));
    value->setTextFormat(Qt::PlainText);
    row->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
    outer.column->addWidget(box);
    return outer.frame;
}

KChipButton *badge(KToneKind tone, const QString &icon, const QString &label, const QString &tip,
                   std::function<void()> action)
{
    const KChipStyle style = mppal::kBadge.withTone(mppal::kBadgeTones.of(tone));
    auto *chip = new KChipButton(label, style);
    chip->setChipIcon(
        QIcon(KIcons::pixmap(icon, mppal::kBadgeIcon, style.tone.fg, chip->devicePixelRatioF())));
    chip->setMaximumWidth(mppal::kBadgeMaxWidth);
    // A chip without an action stays tappable as long as it has a tip, because a tap is the way to
    // read the tip where there is no mouse to hover with. This must read `action` before it is
    // moved into the handler below.
    chip->setTappable(bool(action) || !tip.isEmpty());
    if (!tip.isEmpty())
        chip->setToolTip(tip.toHtmlEscaped());
    QObject::connect(chip, &QAbstractButton::clicked, chip,
                     [chip, tip, action = std::move(action)] {
                         // The action wins over the tip. Without an action the tip opens at the
                         // chip's lower left corner.
                         if (action)
                             action();
                         else if (!tip.isEmpty())
                             QToolTip::showText(chip->mapToGlobal(QPoint(0, chip->height())),
                                                tip.toHtmlEscaped(), chip);
                     });
    return chip;
}

KChipButton *badge(QStringView tone, const QString &icon, const QString &label, const QString &tip,
                   std::function<void()> action)
{
    return badge(kToneKindOf(tone), icon, label, tip, std::move(action));
}

KChipButton *invoiceBadge(const MfgInvoice &invoice)
{
    // An invoice without a label gets no badge at all, so callers must be ready for a null
    // pointer.
    const QString &label = invoice.label;
    if (label.isEmpty())
        return nullptr;
    const QString &state = invoice.state;
    const QString icon = state == u"done" || state == u"received" ? QStringLiteral("receipt_long")
                         : state == u"fix"                        ? QStringLiteral("history")
                                           : QStringLiteral("hourglass_empty");
    KChipButton *chip = badge(invoice.tone, icon, label, invoice.tip);
    chip->setObjectName(QStringLiteral("mp-invoice-badge"));
    return chip;
}

MpBtn *invoiceViewBtn(QWidget *context, const kjson::Labels &texts, const MfgInvoice &invoice,
                      qint64 id, const QString &title)
{
    Q_UNUSED(texts);
    // The button may outlive the widget it was made for, so the click tests the guard before it
    // opens anything. The id and title are copied for the same reason.
    QPointer<QWidget> guard(context);
    auto *button = new MpBtn(
        invoice.viewLabel, QStringLiteral("picture_as_pdf"),
        [guard, id, title] {
            if (guard)
                kDetach(openInvoice(guard.data(), id, title),
                        QStringLiteral("opening a worker's invoice"));
        },
        true, mppal::kBlue);
    button->setObjectName(QStringLiteral("mp-invoice-view"));
    return button;
}

QCoro::Task<Pdf> fetchPdf(kjson::Object query)
{
    QCoro::Task<QByteArray> loading = KApi::instance().getBytes(
        area::mfg_payments::endpoints::kMfgPaymentPage.url(), std::move(query));
    // kAttempt catches what the request throws and gives it back as an outcome. An API error keeps
    // its own message; any other failure gets the general PDF text.
    KOutcome<QByteArray> answer = co_await kAttempt(std::move(loading));
    Pdf pdf;
    if (answer) {
        pdf.bytes = answer.take();
    } else if (const KApiError *error = answer.failureAs<KApiError>()) {
        pdf.failure = error->message();
    } else {
        pdf.failure = S::t(QStringLiteral("md_pdf_failed"));
    }
    co_return pdf;
}

QCoro::Task<void> openInvoice(QWidget *context, qint64 id, QString title)
{
    // The download can outlast the widget, so the raw pointer is not touched again after the wait;
    // if the guard is empty, the result is dropped without a message.
    QPointer<QWidget> guard(context);
    kjson::Object query;
    query["op"] = "invoice_pdf";
    query["id"] = kjson::jstr(QString::number(id));
    QCoro::Task<Pdf> fetching = fetchPdf(std::move(query));
    Pdf pdf = co_await std::move(fetching);
    if (!guard)
        co_return;
    // Both fields are tested because an answer can succeed and still carry no bytes. In that case
    // there is no failure text, and the general one is shown instead.
    if (!pdf.failure.isEmpty() || pdf.bytes.isEmpty()) {
        mdToast(guard.data(),
                pdf.failure.isEmpty() ? S::t(QStringLiteral("md_pdf_failed")) : pdf.failure, true);
        co_return;
    }
    const QString name = QStringLiteral("invoice_%1.pdf").arg(id);
    QCoro::Task<void> showing =
        KPdfPreviewPage::open(guard.data(), std::move(pdf.bytes), name, title);
    // Waiting here keeps this coroutine, and with it the guard and the title, alive until the
    // preview's task completes.
    co_await std::move(showing);
}

} // namespace mpkit

// ---- MpBtn

MpBtn::MpBtn(const QString &label, const QString &icon, Action action, bool outline, QColor color,
             bool compact, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_action(std::move(action)), m_outline(outline),
      m_color(color.isValid() ? color : (outline ? mppal::kGrey : mppal::kBlue)), m_compact(compact)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The test stands before the call because calling an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isPressable())
            m_action();
    });
    // A button made without an action starts disabled. A caller that wants another state must set
    // it after construction.
    setEnabled(bool(m_action));
}

void MpBtn::setAction(Action action)
{
    // The enabled state follows the new action, which also overrides an earlier setEnabled(false)
    // by the caller when the action is not empty.
    m_action = std::move(action);
    setEnabled(bool(m_action));
    update();
}

QFont MpBtn::labelFont() const
{
    QFont f = font();
    f.setPixelSize(
        qRound(m_compact ? mfg_payments_type::kMpBtnCompactPx : mfg_payments_type::kMpBtnPx));
    f.setWeight(QFont::Bold);
    return f;
}

QSize MpBtn::sizeHint() const
{
    // A style sheet font is applied on polishing. Measuring earlier could use the wrong font and
    // give a width that does not fit the painted text.
    ensurePolished();
    const int iconSize = m_compact ? 14 : 16;
    const int height = m_compact ? 32 : 38;
    const QFontMetrics fm(labelFont());
    int width = 2 * (m_compact ? 8 : 12);
    if (!m_icon.isEmpty())
        width += iconSize;
    // The text counts with 2 spare pixels and at most 260. A normal button with an icon and a text
    // 100 wide asks for 24 + 16 + 5 + 102 = 147; longer labels stop at 305 and are broken or
    // shortened when painted.
    if (!text().isEmpty())
        width += (m_icon.isEmpty() ? 0 : 5) + std::min(fm.horizontalAdvance(text()) + 2, 260);
    return QSize(std::max(width, m_compact ? 32 : 0), height);
}

QSize MpBtn::minimumSizeHint() const
{
    // Much smaller than the size hint on purpose of layout: with the Maximum policy a narrow row
    // may squeeze the button down to a square, and the text is shortened.
    return QSize(m_compact ? 32 : 38, m_compact ? 32 : 38);
}

void MpBtn::changeEvent(QEvent *event)
{
    // The base class handles the event first, so the enabled state is already the new one when the
    // cursor is chosen.
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setCursor(isPressable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MpBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isPressable())
        p.setOpacity(0.6);
    // Half a pixel inwards puts the 1 pixel outline on whole pixels, so it stays sharp and inside
    // the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor ink = m_outline ? m_color : mppal::kOnSolid;
    QColor fill = m_outline ? mppal::kFace : m_color;
    // Pressed comes before hovered, since both are true during a click. An outlined button changes
    // only while pressed.
    if (isDown() && isPressable())
        fill = m_outline ? m_color.lighter(190) : m_color.darker(115);
    else if (underMouse() && isPressable() && !m_outline)
        fill = m_color.darker(108);
    p.setPen(m_outline ? QPen(m_color, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, mp_kit::kBtnRadius, mp_kit::kBtnRadius);
    if (hasFocus()) {
        p.setPen(QPen(m_color, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    }

    const int iconSize = m_compact ? 14 : 16;
    const int pad = m_compact ? 8 : 12;
    const QFont f = labelFont();
    const QFontMetrics fm(f);
    // The counterpart of the size hint: at a width of 147 with an icon, 147 - 24 - 21 leaves 102
    // for the text, which is its 100 plus the 2 spare pixels.
    const int textRoom = std::max(0, width() - 2 * pad - (m_icon.isEmpty() ? 0 : iconSize + 5));
    QString line = text();
    QString second;
    // A second line is tried only when the text is too wide and the height holds two lines plus 6;
    // at the hinted height of 38 that means a line height of 16 or less.
    if (fm.horizontalAdvance(line) > textRoom && height() >= 2 * fm.height() + 6) {
        // Two lines: break at the last blank that fits, the rest cut.
        const int cut = int(line.lastIndexOf(u' ', line.size() / 2 + 1));
        // The search runs backwards from just past the middle of the text, so the halves come out
        // similar in length: "Send to portal" has 14 characters, the search starts at 8, finds the
        // blank at 7 and gives "Send to" and "portal". Without a blank there the text stays on one
        // line and is shortened below.
        if (cut > 0) {
            second = fm.elidedText(line.mid(cut + 1), Qt::ElideRight, textRoom);
            line = line.left(cut);
        }
    }
    line = fm.elidedText(line, Qt::ElideRight, textRoom);
    const int textWidth =
        text().isEmpty() ? 0 : std::max(fm.horizontalAdvance(line), fm.horizontalAdvance(second));
    const int content = (m_icon.isEmpty() ? 0 : iconSize) +
                        (m_icon.isEmpty() || text().isEmpty() ? 0 : 5) + textWidth;
    // Icon and text are centred as one block but never start left of the padding. At a width of
    // 147 with a block of 16 + 5 + 100 = 121, it starts at 13.
    int x = std::max(pad, (width() - content) / 2);
    if (!m_icon.isEmpty()) {
        const QPixmap pm = KIcons::pixmap(m_icon, iconSize, ink, devicePixelRatioF());
        p.drawPixmap(QRect(x, (height() - iconSize) / 2, iconSize, iconSize), pm);
        x += iconSize + 5;
    }
    if (!text().isEmpty()) {
        p.setFont(f);
        p.setPen(ink);
        if (second.isEmpty()) {
            p.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft,
                       line);
        } else {
            // The two lines are centred as a pair, and both start at the same x beside the icon.
            const int top = (height() - 2 * fm.height()) / 2;
            p.drawText(QRect(x, top, textWidth + 1, fm.height()), Qt::AlignLeft, line);
            p.drawText(QRect(x, top + fm.height(), textWidth + 1, fm.height()), Qt::AlignLeft,
                       second);
        }
    }
}
