#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/mfg_payments/model/mfg_invoice.h"
#include "ui/theme/tone_map.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KChipButton;
class QFrame;
class QVBoxLayout;

/// The statement library: the tolerant readers of the statement pages, the money text, the
/// file name of a statement PDF, and the small views that the list and the statement page
/// share. Stateless; UI thread for the views.
namespace mpkit {

/// A number, or a text that reads as one; anything else 0.
[[nodiscard]] double number(const kjson::Value *value);
/// Whole yen: rounded half away from zero, grouped by three, "-" before the "¥" of a negative
/// amount ("¥1,235", "-¥1,234", "¥0" for -0.4 and for what does not read as a number).
[[nodiscard]] QString yen(double amount);
/// `yen` of a value read by `number`.
[[nodiscard]] QString yen(const kjson::Value *value);
/// "<worker>_<month>.pdf" with every run of \ / : * ? " < > | and white space as one "_".
[[nodiscard]] QString fileName(const QString &worker, const QString &month);
/// True for "YYYY-MM" (four digits, "-", two digits).
[[nodiscard]] bool isMonth(const QString &text);

/// The white card of every block: full width, radius 12, a 1-pixel light border. Its column
/// takes the content.
struct Card {
    QFrame *frame = nullptr;
    QVBoxLayout *column = nullptr;
};
[[nodiscard]] Card card(const QString &objectName, int padding = 14);

/// The content of a statement page: a widget named `objectName` whose column keeps 18 pixels
/// to the sides and top when `wide` (else 10) and 40 below, 14 between its blocks.
struct PageColumn {
    QWidget *content = nullptr;
    QVBoxLayout *column = nullptr;
};
[[nodiscard]] PageColumn pageColumn(const QString &objectName, bool wide);

/// A full-width light-cyan note with an information icon and `text` (13, plain text).
[[nodiscard]] QWidget *alertInfo(const QString &text, const QString &objectName);
/// A card with a tinted box: `label` (13.5, bold) and `amount` as yen (22, extra bold, green).
[[nodiscard]] QWidget *monthTotal(const QString &label, double amount);

} // namespace mpkit

/// The library's button: solid (a white label and icon on `color`, blue by default) or outline
/// (label, icon and a 1-pixel border in `color` on white, grey by default), radius 6, a bold
/// label of at most two lines cut with an ellipsis, the icon 5 before it. Compact: at least
/// 32 × 32, icon 14, label 12.5; regular: 38 high, icon 16, label 13.5. Without an action, or
/// while disabled, it is drawn at 60 % opacity and does not react. Owned by its parent; UI
/// thread.
class MpBtn final : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    MpBtn(const QString &label, const QString &icon, Action action, bool outline,
          QColor color = QColor(), bool compact = true, QWidget *parent = nullptr);

    void setAction(Action action);
    [[nodiscard]] bool hasAction() const { return bool(m_action); }
    [[nodiscard]] bool isOutline() const { return m_outline; }
    [[nodiscard]] bool isCompact() const { return m_compact; }
    /// The colour drawn (the given one, else the default of the kind).
    [[nodiscard]] QColor color() const { return m_color; }
    /// Pressable: an action and enabled.
    [[nodiscard]] bool isPressable() const { return m_action && isEnabled(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    QString m_icon;
    Action m_action;
    bool m_outline;
    QColor m_color;
    bool m_compact;
};

namespace mpkit {

/// A badge of the statements: `icon` (Material name) and `label` in a `mppal::kBadge` chip in
/// the colours of `tone` (`mppal::kBadgeTones`). With a `tip` it shows the tip as its tool tip
/// and on a click; with an `action` a click runs the action instead. With neither it does not
/// react. Owned by its parent; UI thread.
[[nodiscard]] KChipButton *badge(KToneKind tone, const QString &icon, const QString &label,
                                 const QString &tip = {}, std::function<void()> action = {});
/// `badge` in the colours of a tone word (as the server writes it).
[[nodiscard]] KChipButton *badge(QStringView tone, const QString &icon, const QString &label,
                                 const QString &tip = {}, std::function<void()> action = {});
/// The badge of a worker's invoice, or nullptr when its `label` is empty: the invoice's tone,
/// a receipt ("done", "received"), a history arrow ("fix") or an hourglass, its `tip`.
[[nodiscard]] KChipButton *invoiceBadge(const MfgInvoice &invoice);
/// The compact blue outline button with the invoice's `view_label` that opens the invoice PDF
/// of statement `id` (`openInvoice`) titled `title`.
[[nodiscard]] MpBtn *invoiceViewBtn(QWidget *context, const kjson::Labels &texts,
                                    const MfgInvoice &invoice, qint64 id, const QString &title);
/// A PDF of the statement page (`op` "pdf", "invoice_pdf" …), or why it did not come.
struct Pdf {
    QByteArray bytes;
    /// The server's message, or "md_pdf_failed" for any other failure; empty when it came.
    QString failure;
};
/// Fetches the statement page's PDF that `query` names. Nothing escapes.
QCoro::Task<Pdf> fetchPdf(kjson::Object query);
/// Downloads the invoice PDF of statement `id` and shows it over `context`'s window as
/// "invoice_<id>.pdf" titled `title`; a failure shows a red snack bar with the server's message
/// (or "md_pdf_failed"). Nothing escapes.
QCoro::Task<void> openInvoice(QWidget *context, qint64 id, QString title);

} // namespace mpkit
