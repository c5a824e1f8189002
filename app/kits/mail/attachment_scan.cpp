/*
 * Fetches the scan verdict of a mail attachment, shows it as a chip and asks for confirmation in a
 * dialog. Verdicts sit in a cache of shared records, so callers that overlap on one attachment
 * wait for a single request, and a failed request yields a fallback verdict instead of an
 * exception. The chip keeps its verdict as a property on the widget, and every restyle reads it
 * back from there, whether a new verdict or an app state change set it off. The dialog reuses the
 * chip and the reason texts and comes back with a plain yes or no.
 */
#include "kits/mail/attachment_scan.h"

#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/strings.h"
#include "ui/runtime/completion.h"
#include "ui/runtime/overlay_host.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace velmail {

namespace scan_detail {

/// A verdict asked for: its result once known, and who waits for it meanwhile.
struct Pending {
    // Empty while the request runs. Once set, callers copy it and no longer join the waiters.
    std::optional<AttachmentScan> result;
    QList<KCompletion<AttachmentScan>> waiters;
};

// Built on first use and kept for the life of the process. An entry leaves only when its request
// throws or the whole cache is cleared. Nothing here locks it, so all callers must be on one
// thread.
QHash<QString, std::shared_ptr<Pending>> &cache()
{
    static QHash<QString, std::shared_ptr<Pending>> one;
    return one;
}

// Must be reached on every path of a request, or the callers in the waiters list would never
// resume. The pending record is shared, so this works even after its cache entry has gone.
void finish(const std::shared_ptr<Pending> &pending, const AttachmentScan &scan)
{
    // Set before the waiters are told: a caller arriving during the loop then finds a result and
    // does not append to the list being walked.
    pending->result = scan;
    for (const KCompletion<AttachmentScan> &waiter : std::as_const(pending->waiters))
        waiter.complete(scan);
    pending->waiters.clear();
}

// Upper limit of archive entries listed in the dialog; the rest are only counted.
constexpr int kMaxEntries = 30;

} // namespace scan_detail

// Reads leniently: a missing or wrongly typed list or count leaves that field at its default, and
// list items that are not objects are skipped rather than failing the whole verdict.
AttachmentScan AttachmentScan::fromJson(const kjson::Object &json)
{
    AttachmentScan scan;
    // A null status counts as missing, so the default status stays instead of being overwritten.
    if (const kjson::Value *status = kjson::at(json, "status"); status && !status->is_null())
        scan.status = kjson::textOrJson(status);
    scan.engine = kjson::textOrJson(json, "engine");
    if (const kjson::Array *reasons = kjson::arr(kjson::at(json, "reasons"))) {
        for (const kjson::Value &value : *reasons) {
            if (const kjson::Object *reason = kjson::obj(&value))
                scan.reasons.append({kjson::textOrJson(*reason, "code"),
                                     kjson::textOrJson(*reason, "detail"),
                                     kjson::textOrJson(*reason, "where")});
        }
    }
    if (const kjson::Array *entries = kjson::arr(kjson::at(json, "entries"))) {
        for (const kjson::Value &value : *entries) {
            const kjson::Object *entry = kjson::obj(&value);
            if (!entry)
                continue;
            const kjson::Value *size = kjson::at(*entry, "size");
            // A size that is missing or not a number becomes 0. A fractional one is cut toward
            // zero, so 1536.7 gives 1536.
            qint64 bytes = 0;
            if (size && size->is_double())
                bytes = qint64(size->get_double());
            else if (size && size->is_number())
                bytes = intOf(size);
            scan.entries.append(
                {kjson::isTrue(*entry, "encrypted"), kjson::textOrJson(*entry, "name"), bytes});
        }
    }
    if (const kjson::Value *count = kjson::at(json, "entryCount"); count && count->is_number())
        scan.entryCount = count->is_double() ? qint64(count->get_double()) : intOf(count);
    return scan;
}

// The verdict used when no real one could be had: the default status with the single reason
// "scan_error", which has neither detail nor place.
AttachmentScan AttachmentScan::fallback()
{
    AttachmentScan scan;
    scan.reasons.append({QStringLiteral("scan_error"), QString(), QString()});
    return scan;
}

// Requests still running are not stopped: each holds its own reference to its record and still
// answers its waiters, but its result does not return to the cache.
void clearScanCache()
{
    scan_detail::cache().clear();
}

QCoro::Task<AttachmentScan> scanAttachment(qint64 uid, QString folder, MailAttachment attachment)
{
    using scan_detail::Pending;
    AppState &state = AppState::instance();
    // Folder and uid are both needed, as a uid is unique only within its folder; the part tells
    // attachments of one mail apart. Part "2" of mail 42 in INBOX ends in "|INBOX|42|2". The
    // filename is sent with the request but does not count here.
    const QString key = state.cacheScope() + QLatin1Char('|') + folder + QLatin1Char('|') +
                        QString::number(uid) + QLatin1Char('|') + attachment.part;
    if (const std::shared_ptr<Pending> known = scan_detail::cache().value(key)) {
        if (known->result) {
            // A copy: co_return moves from what it is handed, and the verdict stays cached.
            AttachmentScan verdict = *known->result;
            co_return verdict;
        }
        // The list gets one handle and this caller awaits the other, so completing the listed one
        // resumes it here.
        KCompletion<AttachmentScan> waiting;
        known->waiters.append(waiting);
        AttachmentScan shared = co_await waiting;
        co_return shared;
    }
    auto pending = std::make_shared<Pending>();
    // In the map before anything else can run: callers from now on share this request.
    scan_detail::cache().insert(key, pending);
    // Stays in place if the request throws or the answer has no "scan" object. In the latter case
    // nothing was thrown, so the fallback remains cached like a real verdict.
    AttachmentScan scan = AttachmentScan::fallback();
    try {
        QCoro::Task<kjson::Object> asking = state.api().get(
            QStringLiteral("attachment/") + QString::number(uid) + QStringLiteral("/scan"), true,
            kjson::Object{{"folder", kjson::jstr(folder)},
                          {"part", kjson::jstr(attachment.part)},
                          {"filename", kjson::jstr(attachment.filename)}});
        const kjson::Object answer = co_await std::move(asking);
        if (const kjson::Object *verdict = kjson::obj(kjson::at(answer, "scan")))
            scan = AttachmentScan::fromJson(*verdict);
    } catch (...) {
        // Asked again by the next tile.
        if (scan_detail::cache().value(key) == pending)
            scan_detail::cache().remove(key);
    }
    // Comes after the failed entry is removed, so a waiter that asks again as soon as it resumes
    // starts a new request.
    scan_detail::finish(pending, scan);
    co_return scan;
}

// The reason's code selects the translated text, its detail fills "{d}", and a place, if given, is
// added after a dash.
QString scanReasonText(const L &l, const ScanReason &reason)
{
    QString text = l.t(QStringLiteral("scanr_") + reason.code);
    text.replace(QStringLiteral("{d}"), reason.detail);
    // Removes brackets left empty by a missing detail, ASCII or full-width, with the space before
    // them: "Macro ({d})" becomes "Macro ()" and then "Macro". It has to run after the
    // replacement.
    static const QRegularExpression empty(QStringLiteral("\\s*[（(]\\s*[）)]"));
    text.remove(empty);
    if (!reason.where.isEmpty())
        text += QStringLiteral(" — ") + l.t(QStringLiteral("scan_in")) + QStringLiteral(": ") +
                reason.where;
    return text;
}

namespace scan_detail {

QString iconOf(const std::optional<AttachmentScan> &scan)
{
    if (!scan)
        return QStringLiteral("hourglass");
    if (scan->isSafe())
        return QStringLiteral("shieldCheck");
    if (scan->isDanger())
        return QStringLiteral("shieldAlert");
    return QStringLiteral("help");
}

// While the check runs the tip repeats the label. A safe verdict names the kind of check by its
// engine, and other verdicts join their reasons with " / ", which gives no tip if there are none.
QString tipOf(const L &l, const std::optional<AttachmentScan> &scan, const QString &label)
{
    if (!scan)
        return label;
    if (scan->isSafe())
        return l.t(scan->engine == u"clamav+rules" ? QStringLiteral("scan_tip_av")
                                                   : QStringLiteral("scan_tip_rules"));
    QStringList texts;
    for (const ScanReason &reason : scan->reasons)
        texts << scanReasonText(l, reason);
    return texts.join(QStringLiteral(" / "));
}

// An unset theme counts as light.
bool darkTheme()
{
    const std::optional<QString> &theme = AppState::instance().theme();
    return theme && *theme == u"dark";
}

// Names of the dynamic properties that hold the verdict and whether the chip was given a tap
// handler.
constexpr char kChipScan[] = "velmailScan";
constexpr char kChipTaps[] = "velmailScanTaps";

// The chip's verdict, kept on it.
std::optional<AttachmentScan> verdictOf(const KChipButton *chip)
{
    // An invalid variant means the verdict is still awaited.
    const QVariant kept = chip->property(kChipScan);
    if (!kept.isValid())
        return std::nullopt;
    return kept.value<AttachmentScan>();
}

// Text, look, icon, tip and whether a click is the chip's, from the verdict and the theme.
void styleChip(KChipButton *chip)
{
    const std::optional<AttachmentScan> scan = verdictOf(chip);
    const QString label = scanChipLabel(L::app(), scan);
    const KChipStyle style = scanChipStyle(scan);
    chip->setChipText(label);
    chip->setChipStyle(style);
    chip->setChipIcon(icon(iconOf(scan), style.tone.fg));
    chip->setToolTip(tipOf(L::app(), scan, label));
    // Clickable only with a handler and a verdict that needs confirming, so a chip still checking
    // ignores clicks.
    chip->setTappable(chip->property(kChipTaps).toBool() && scan && scan->needsConfirm());
}

} // namespace scan_detail

QString scanChipLabel(const L &l, const std::optional<AttachmentScan> &scan)
{
    if (!scan)
        return l.t(QStringLiteral("scan_checking"));
    if (scan->isSafe())
        return l.t(QStringLiteral("scan_safe"));
    if (scan->isDanger())
        return l.t(QStringLiteral("scan_danger"));
    return l.t(QStringLiteral("scan_warn"));
}

// The checking look depends on brand and theme, which is why chips are restyled when the app state
// changes; the three verdict looks use fixed tones.
KChipStyle scanChipStyle(const std::optional<AttachmentScan> &scan)
{
    if (!scan) {
        const bool dark = scan_detail::darkTheme();
        return palette::kScanChip.withTone(
            {Tokens::of(AppState::instance().brand(), dark).muted,
             dark ? palette::kScanCheckingDark : palette::kScanCheckingLight, Qt::transparent});
    }
    if (scan->isSafe())
        return palette::kScanChip.withBorder().withInset().withTone(palette::kScanSafe);
    if (scan->isDanger())
        return palette::kScanChip.withBorder().withInset().withTone(palette::kScanDanger);
    return palette::kScanChip.withBorder().withInset().withTone(palette::kScanWarn);
}

KChipButton *scanChip(std::optional<AttachmentScan> scan, std::function<void()> onTap,
                      QWidget *parent)
{
    auto *chip = new KChipButton(QString(), palette::kScanChip, parent);
    chip->setObjectName(QStringLiteral("velmail-scan-chip"));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read before the handler is moved into the connection below.
    chip->setProperty(scan_detail::kChipTaps, bool(onTap));
    // An empty function is not connected, since calling one throws.
    if (onTap)
        QObject::connect(chip, &QAbstractButton::clicked, chip, std::move(onTap));
    // With the chip as context the connection ends when the chip is destroyed, so the lambda never
    // sees a dangling pointer.
    QObject::connect(&AppState::instance(), &AppState::changed, chip,
                     [chip] { scan_detail::styleChip(chip); });
    setScanChipVerdict(chip, std::move(scan));
    return chip;
}

void setScanChipVerdict(KChipButton *chip, std::optional<AttachmentScan> scan)
{
    // Storing an invalid variant removes the property, which puts the chip back to checking.
    chip->setProperty(scan_detail::kChipScan, scan ? QVariant::fromValue(*scan) : QVariant());
    scan_detail::styleChip(chip);
}

// Gives true only when the confirm button was clicked; cancelling, a dialog closed without a
// result, or no overlay host all give false. The arguments are taken by value because the
// coroutine outlives the call that started it. `open` changes only the confirm button's wording.
QCoro::Task<bool> showScanDialog(QWidget *context, MailAttachment attachment, AttachmentScan scan,
                                 bool open)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return false;
    const L l = L::app();
    const bool danger = scan.isDanger();
    const auto plain = [](const QString &text, QWidget *parent, bool bold = false) {
        auto *label = new QLabel(text, parent);
        // File names and reasons come from outside. By default a label guesses the format, and a
        // name such as "<b>a</b>.zip" would be drawn as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        if (bold) {
            QFont font = label->font();
            font.setWeight(QFont::Bold);
            label->setFont(font);
        }
        return label;
    };
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-scan-dialog"));
    content->setMinimumWidth(320);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(10);
    column->addWidget(scanChip(scan, {}, content), 0, Qt::AlignLeft);
    QLabel *title =
        plain(l.t(danger ? QStringLiteral("scan_title_danger") : QStringLiteral("scan_title_warn")),
              content, true);
    title->setObjectName(QStringLiteral("scan-title"));
    column->addWidget(title);

    // Name, reasons, entries and the tick box scroll together, while the title and the buttons
    // stay in view however long the list is.
    auto *scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    auto *lines = new QVBoxLayout(body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    lines->addWidget(plain(attachment.filename, body, true));
    lines->addWidget(
        plain(l.t(danger ? QStringLiteral("scan_intro_danger") : QStringLiteral("scan_intro_warn")),
              body));
    if (!scan.reasons.isEmpty()) {
        lines->addWidget(plain(l.t(QStringLiteral("scan_reasons")), body, true));
        for (const ScanReason &reason : std::as_const(scan.reasons)) {
            QLabel *line = plain(QStringLiteral("• ") + scanReasonText(l, reason), body);
            line->setObjectName(QStringLiteral("scan-reason"));
            lines->addWidget(line);
        }
    }
    if (!scan.entries.isEmpty()) {
        lines->addWidget(plain(l.t(QStringLiteral("scan_contents")), body, true));
        auto *box = new QFrame(body);
        box->setObjectName(QStringLiteral("scan-entries"));
        // Without this a plain child widget does not paint its palette's window colour, and the
        // shading would not show.
        box->setAutoFillBackground(true);
        QPalette shaded = box->palette();
        shaded.setColor(QPalette::Window,
                        Tokens::of(AppState::instance().brand(), scan_detail::darkTheme()).soft);
        box->setPalette(shaded);
        auto *list = new QVBoxLayout(box);
        list->setContentsMargins(10, 8, 10, 8);
        list->setSpacing(2);
        const qsizetype shown = std::min<qsizetype>(scan.entries.size(), scan_detail::kMaxEntries);
        for (qsizetype i = 0; i < shown; ++i) {
            const ScanEntry &entry = scan.entries.at(i);
            QString text = entry.name;
            if (entry.encrypted)
                text += QStringLiteral(" 🔒 ") + l.t(QStringLiteral("scan_pw"));
            auto *line = new QLabel(box);
            line->setTextFormat(Qt::PlainText);
            line->setObjectName(QStringLiteral("scan-entry"));
            // Cut by pixel width in the label's own font, so one long name cannot widen the
            // dialog.
            line->setText(line->fontMetrics().elidedText(text, Qt::ElideRight, 300));
            line->setToolTip(text);
            list->addWidget(line);
        }
        // Counts from the reported total, not from the list received: with 50 entries listed and a
        // total of 120, 30 are shown and the line says 90.
        if (scan.entryCount > shown) {
            QLabel *more = plain(l.t(QStringLiteral("scan_more_files"),
                                     {{"n", QString::number(scan.entryCount - shown)}}),
                                 box);
            more->setObjectName(QStringLiteral("scan-more"));
            list->addWidget(more);
        }
        lines->addWidget(box);
    }
    QPushButton *confirm = nullptr;
    QCheckBox *tick = nullptr;
    // The tick box exists only for a dangerous verdict; otherwise the pointer stays null, and the
    // later use of it is under the same condition.
    if (danger) {
        tick = new QCheckBox(l.t(QStringLiteral("scan_ack")), body);
        tick->setObjectName(QStringLiteral("scan-ack"));
        lines->addWidget(tick);
    }
    lines->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(l.t(QStringLiteral("cancel")), content);
    cancel->setObjectName(QStringLiteral("scan-cancel"));
    cancel->setFlat(true);
    confirm = new QPushButton(
        l.t(open ? QStringLiteral("scan_open_anyway") : QStringLiteral("scan_download_anyway")),
        content);
    confirm->setObjectName(QStringLiteral("scan-confirm"));
    confirm->setFlat(true);
    if (danger) {
        QPalette red = confirm->palette();
        red.setColor(QPalette::ButtonText, palette::kDanger);
        confirm->setPalette(red);
        // Confirm starts disabled and follows the tick box both ways, so unticking disables it
        // again.
        confirm->setEnabled(false);
        QObject::connect(tick, &QCheckBox::toggled, confirm, &QPushButton::setEnabled);
    }
    row->addWidget(cancel);
    row->addWidget(confirm);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(false)); });
    QObject::connect(confirm, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content);
    // Suspends until the dialog closes; an empty result counts as a refusal.
    const std::optional<QVariant> result = co_await std::move(shown);
    co_return result && result->toBool();
}

} // namespace velmail
