/*
 * Follows a bulk mail action from the selected rows to the toast that reports it. Rows are known
 * by text keys of the form "folder::uid"; `fromKeys` groups them by folder into the items that
 * `MailApi::batch` sends, and `BatchResult` turns the answer back into keys so that a list can
 * drop the rows that left. `MailBatch` adds the wording, the confirmations and the toast, whose
 * undo button sends the answer's `undo` items back. A finished undo raises a change counter on the
 * single shared instance, and its signal tells whoever listens.
 */
#include "kits/mail/mail_batch.h"

#include "kits/mail/brand.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/model.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/runtime/snack_bar.h"

#include <QPainter>
#include <QPointer>
#include <QRegularExpression>

#include "core/detach.h"

namespace velmail {

namespace batch_detail {

// Lenient, unlike `recordsOf` in the API: a value that is not an array gives an empty list, and
// elements that are not objects are skipped.
QList<BatchItem> itemsOf(const kjson::Value *value)
{
    QList<BatchItem> out;
    const kjson::Array *list = kjson::arr(value);
    if (!list)
        return out;
    for (const kjson::Value &element : *list) {
        if (const kjson::Object *object = kjson::obj(&element))
            out.append(BatchItem::fromJson(*object));
    }
    return out;
}

// The uid needs its folder because the same number can occur in several. `BatchItem::fromKeys`
// takes this format apart, so the two must change together.
QString keyOf(const QString &folder, qint64 uid)
{
    return folder + QStringLiteral("::") + QString::number(uid);
}

} // namespace batch_detail

BatchItem BatchItem::fromJson(const kjson::Object &json)
{
    BatchItem item;
    if (const kjson::Value *folder = kjson::at(json, "folder"); folder && !folder->is_null())
        item.folder = kjson::textOrJson(folder);
    if (const kjson::Array *uids = kjson::arr(kjson::at(json, "uids"))) {
        for (const kjson::Value &uid : *uids) {
            const qint64 n = intOf(&uid);
            // Uids start at 1, so 5, 0, -2, 7 is read as 5, 7.
            if (n >= 1)
                item.uids.append(n);
        }
    }
    // `dest` stays unset for a missing or null value, which `goneKeys` and `toJson` tell apart
    // from a folder name.
    if (const kjson::Value *dest = kjson::at(json, "dest"); dest && !dest->is_null())
        item.dest = kjson::textOrJson(dest);
    return item;
}

kjson::Object BatchItem::toJson() const
{
    kjson::Array list;
    for (qint64 uid : uids)
        list.push_back(uid);
    kjson::Object out{{"folder", kjson::jstr(folder)}, {"uids", std::move(list)}};
    if (dest)
        out["dest"] = kjson::jstr(*dest);
    return out;
}

// One item per folder, in order of first appearance: "INBOX::4", "Work::7", "INBOX::9" give INBOX
// with 4 and 9, then Work with 7. Keys without a separator or with a uid that is not a positive
// number are skipped. A key given twice puts its uid in twice.
QList<BatchItem> BatchItem::fromKeys(const QStringList &keys)
{
    QList<BatchItem> out;
    for (const QString &key : keys) {
        // The last separator counts, so a folder whose own name contains "::" stays whole:
        // "a::b::12" is folder "a::b", uid 12.
        const qsizetype cut = key.lastIndexOf(QStringLiteral("::"));
        if (cut < 0)
            continue;
        bool ok = false;
        const qint64 uid = key.mid(cut + 2).toLongLong(&ok);
        if (!ok || uid < 1)
            continue;
        const QString folder = key.left(cut);
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const BatchItem &item) { return item.folder == folder; });
        if (it == out.end()) {
            BatchItem item;
            item.folder = folder;
            out.append(item);
            // Appending may move the list's storage, which makes the old iterator invalid, so it
            // is taken afresh.
            it = std::prev(out.end());
        }
        it->uids.append(uid);
    }
    return out;
}

// Counts messages, not conversations or folders.
qint64 BatchItem::total(const QList<BatchItem> &items)
{
    qint64 sum = 0;
    for (const BatchItem &item : items)
        sum += item.uids.size();
    return sum;
}

BatchResult BatchResult::fromJson(const kjson::Object &json)
{
    BatchResult result;
    result.op = kjson::textOrJson(json, "op");
    result.items = batch_detail::itemsOf(kjson::at(json, "items"));
    result.undo = batch_detail::itemsOf(kjson::at(json, "undo"));
    if (const kjson::Value *count = kjson::at(json, "count")) {
        // A count written as 3.0 is accepted as 3; a fraction would be cut off.
        if (count->is_double())
            result.count = qint64(count->get_double());
        else
            result.count = intOf(count);
    }
    // Stays unset when the number is missing or is not a number, so "not told" differs from zero
    // conversations.
    if (const kjson::Value *conversations = kjson::at(json, "conversations");
        conversations && conversations->is_number())
        result.conversations =
            conversations->is_double() ? qint64(conversations->get_double()) : intOf(conversations);
    result.undoable = kjson::isTrue(json, "undoable");
    return result;
}

// Each key appears once, in the order of the items.
QStringList BatchResult::keys() const
{
    QStringList out;
    for (const BatchItem &item : items) {
        for (qint64 uid : item.uids) {
            const QString key = batch_detail::keyOf(item.folder, uid);
            if (!out.contains(key))
                out.append(key);
        }
    }
    return out;
}

// The rows that should vanish from a list after `action`. A delete removes them all and a flag
// removes none. For the rest, the undo destinations tell which folders lost mail: with items INBOX
// 4 and Work 7 and an undo that leads back to INBOX alone, "INBOX::4" is gone and "Work::7" stays.
QStringList BatchResult::goneKeys(const QString &action) const
{
    if (action == u"delete")
        return keys();
    if (MailBatch::isFlag(action))
        return {};
    QStringList left;
    for (const BatchItem &item : undo) {
        if (item.dest)
            left.append(*item.dest);
    }
    QStringList out;
    for (const BatchItem &item : items) {
        if (!left.contains(item.folder))
            continue;
        for (qint64 uid : item.uids) {
            const QString key = batch_detail::keyOf(item.folder, uid);
            if (!out.contains(key))
                out.append(key);
        }
    }
    return out;
}

MailBatch &MailBatch::instance()
{
    // Never deleted, so it is still there for code that runs while the program's static objects
    // are being destroyed.
    static MailBatch *one = new MailBatch();
    return *one;
}

void MailBatch::bumpChanged()
{
    // Raised before the signal, so a slot that reads the counter sees the new value.
    ++m_changed;
    Q_EMIT changedCountChanged(m_changed);
}

// Looks at the last part of the path, split at "." or "/", ignoring case: "INBOX.Archive" and
// "Mail/All Mail" both match. The split keeps empty parts, so even an empty path has a last part
// to read.
bool MailBatch::isArchive(const QString &path)
{
    static const QRegularExpression split(QStringLiteral("[./]"));
    const QString last = path.split(split).constLast().trimmed().toLower();
    return last == u"archive" || last == u"archives" || last == u"arquivo" || last == u"all mail";
}

// Compares the whole path with case, unlike `isArchive`; a folder named just "Trash" does not
// match.
bool MailBatch::isTrash(const QString &path)
{
    return path == u"INBOX.Trash";
}

// These actions change a mark and leave the message in its folder, which is why `goneKeys` drops
// no rows for them.
bool MailBatch::isFlag(const QString &action)
{
    return action == u"read" || action == u"unread" || action == u"star" || action == u"unstar";
}

// Only exactly 1 takes the singular; 0 takes the plural, here and in `convs`.
QString MailBatch::msgs(const L &l, qint64 n)
{
    return l.t(n == 1 ? QStringLiteral("msg_word_1") : QStringLiteral("msg_word_n"));
}

QString MailBatch::convs(const L &l, qint64 n)
{
    return l.t(n == 1 ? QStringLiteral("conv_word_1") : QStringLiteral("conv_word_n"));
}

// `messages` is unset while the number is still being worked out; the line then shows the waiting
// text in its place.
QString MailBatch::selectionSummary(const L &l, qint64 conversations,
                                    std::optional<qint64> messages)
{
    const QString c = QString::number(conversations);
    if (messages) {
        return l.t(QStringLiteral("sel_sum"), {{"c", c},
                                               {"convs", convs(l, conversations)},
                                               {"m", QString::number(*messages)},
                                               {"msgs", msgs(l, *messages)}});
    }
    return l.t(QStringLiteral("sel_sum_wait"), {{"c", c},
                                                {"convs", convs(l, conversations)},
                                                {"wait", l.t(QStringLiteral("sel_counting"))}});
}

QString MailBatch::doneText(const L &l, const QString &action, qint64 n)
{
    static const QStringList known{"trash", "archive", "spam", "move", "read", "unread", "delete"};
    // "trash" looks up "b_trash", while "star" is not in the list and gets the generic text. An
    // action added to the list needs its own "b_" string.
    const QString key =
        known.contains(action) ? QStringLiteral("b_") + action : QStringLiteral("b_generic");
    return l.t(key, {{"n", QString::number(n)}, {"msgs", msgs(l, n)}});
}

// Only asks, as does `confirmDeleteForever`; the caller carries out the action after a true.
QCoro::Task<bool> MailBatch::confirmSpam(QWidget *context, qint64 n)
{
    const L l = L::app();
    const QString ok = l.t(QStringLiteral("dlg_spam_ok"));
    QCoro::Task<bool> asking = confirm(context,
                                       QString::number(n) + QLatin1Char(' ') + msgs(l, n) +
                                           QStringLiteral(" — ") + ok + QLatin1Char('?'),
                                       ok, l.t(QStringLiteral("dlg_spam_t")), false);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

QCoro::Task<bool> MailBatch::confirmDeleteForever(QWidget *context, qint64 n)
{
    const L l = L::app();
    const QString label = l.t(QStringLiteral("act_delete_perm"));
    QCoro::Task<bool> asking = confirm(
        context,
        l.t(QStringLiteral("dlg_perm_m"), {{"n", QString::number(n)}, {"msgs", msgs(l, n)}}), label,
        label, true);
    const bool yes = co_await std::move(asking);
    co_return yes;
}

// Meant for after the batch has succeeded. Without an undo the toast stays 3 seconds, with one 10
// seconds. `onUndone` runs after a successful undo and not after a failed one.
void MailBatch::showDone(QWidget *context, MailApi &api, const QString &action,
                         const BatchResult &result, std::function<void()> onUndone)
{
    if (!context || !context->window())
        return;
    // The toast belongs to the window, not to `context`, and the guarded pointer turns null if
    // that window is destroyed before the undo has finished.
    QPointer<QWidget> host = context->window();
    const L l = L::app();
    const QString text = doneText(l, action, result.count);
    KSnackBar::hide(host);
    if (!result.canUndo()) {
        KSnackBar::show(host, text, palette::kToast, 3000);
        return;
    }
    // Both texts are looked up now, so the undo can report later without needing the string table.
    const QString undone = l.t(QStringLiteral("toast_undone"));
    const QString failed = l.t(QStringLiteral("undo_fail"));
    KSnackBar *bar = KSnackBar::show(host, text, palette::kToast, 10'000);
    bar->setObjectName(QStringLiteral("velmail-batch-toast"));
    // A copy, because the caller's `api` may be gone by the time the button is pressed.
    const MailApi client = api;
    bar->setAction(
        l.t(QStringLiteral("kit_undo")),
        [host, client, result, undone, failed, onUndone] {
            // The inner lambda captures nothing and takes all it needs as parameters. Those are
            // copied into the coroutine's frame, whereas captures would live in a temporary lambda
            // that is gone after the first suspension.
            kDetach(
                [](QPointer<QWidget> host, MailApi client, BatchResult result, QString undone,
                   QString failed, std::function<void()> onUndone) -> QCoro::Task<void> {
                    try {
                        QCoro::Task<BatchResult> undoing = client.undoBatch(result);
                        const BatchResult back = co_await std::move(undoing);
                        Q_UNUSED(back);
                    } catch (...) {
                        // The window may have closed during the request, so it is tested again.
                        // The early return that follows skips the change counter and `onUndone`.
                        if (host) {
                            KSnackBar::hide(host);
                            KSnackBar::show(host, failed + errText(std::current_exception()),
                                            palette::kToastError, 5000);
                        }
                        co_return;
                    }
                    if (host) {
                        KSnackBar::hide(host);
                        KSnackBar::show(host, undone, palette::kToast, 3000);
                    }
                    // Outside the window test on purpose of effect: the mail has moved back even
                    // if the window is gone. `onUndone` must therefore not assume that the window
                    // still exists.
                    MailBatch::instance().bumpChanged();
                    if (onUndone)
                        onUndone();
                }(host, client, result, undone, failed, onUndone),
                QStringLiteral("undoing a bulk mail action"));
        },
        QStringLiteral("velmail-batch-undo"), palette::kUndoAction);
}

// Without `onTap` the chip is shown disabled. A danger chip uses one colour three times: full for
// the label, and with two different alphas for the fill and the outline.
KChipButton *batchChip(const QString &icon, const QString &label, std::function<void()> onTap,
                       bool danger, const Tokens &tokens, QWidget *parent)
{
    QColor fill = palette::kDanger;
    fill.setAlphaF(palette::kBatchDangerFill);
    QColor line = palette::kDanger;
    line.setAlphaF(palette::kBatchDangerLine);
    const KChipStyle style =
        danger ? palette::kBatchChip.withTone({palette::kDanger, fill, line})
               : palette::kBatchChip.withTone({tokens.ink, Qt::transparent, tokens.border});
    auto *chip = new KChipButton(label, style, parent);
    // Both kinds share this look, so a disabled danger chip loses its red tone.
    chip->setDisabledStyle(
        palette::kBatchChip.withTone({tokens.border, Qt::transparent, tokens.border}));
    // The icon in the label's colour of the moment, as the kit draws its line icons.
    chip->setIconPainter([icon](QPainter &p, const QRectF &box, const QColor &ink) {
        velmail::icon(icon, ink).paint(&p, box.toRect());
    });
    chip->setPressShade(palette::kBatchChipPressShade);
    chip->setInkFade(palette::kBatchChipFadeMs);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The chip is also the connection's context object, so the handler goes away with it.
    if (onTap)
        QObject::connect(chip, &QAbstractButton::clicked, chip, std::move(onTap));
    else
        chip->setEnabled(false);
    return chip;
}

} // namespace velmail
