#include "screens/stock/stock_move_sheet.h"
#include "l10n/failure_text.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

} // namespace

StockMoveSheet::StockMoveSheet(qint64 itemId, const StockLabels &labels,
                               const QList<StockMoveReason> &reasons, QWidget *owner,
                               QWidget *parent)
    : QWidget(parent), m_itemId(itemId), m_owner(owner)
{
    setObjectName(QStringLiteral("stock-move-sheet"));
    if (!reasons.isEmpty())
        m_reason = reasons.first().value;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(KTheme::kSpaceS);

    auto *title = new KKitLabel(labels("move_title"), stock_type::kStockMoveSheetTitleExtraBoldPx,
                                QFont::ExtraBold, KStockLook::kInk);
    title->setObjectName(QStringLiteral("stock-move-title"));
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);
    column->addSpacing(KTheme::kSpaceXs);

    m_segments = new KSegmented(
        {{QStringLiteral("out"), labels("move_out")}, {QStringLiteral("in"), labels("move_in")}},
        m_type);
    m_segments->setIconNames({QStringLiteral("north_east"), QStringLiteral("south_west")});
    m_segments->setObjectName(QStringLiteral("stock-move-type"));
    connect(m_segments, &KSegmented::changed, this, &StockMoveSheet::setType);
    column->addWidget(m_segments);

    column->addWidget(new KFieldLabel(labels("quantity"), true));
    m_quantity = new QLineEdit(QStringLiteral("1"));
    m_quantity->setObjectName(QStringLiteral("stock-move-qty"));
    // Unsigned decimals with a point whatever the locale (QDoubleValidator would follow it).
    static const QRegularExpression unsignedDecimal(QStringLiteral("^\\s*[0-9]*\\.?[0-9]*\\s*$"));
    m_quantity->setValidator(new QRegularExpressionValidator(unsignedDecimal, m_quantity));
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_quantity);

    // The reason choice keeps its pick while "in" hides it.
    m_reasonBox = new QWidget;
    auto *reasonColumn = new QVBoxLayout(m_reasonBox);
    reasonColumn->setContentsMargins(0, 0, 0, 0);
    reasonColumn->setSpacing(KTheme::kSpaceS);
    reasonColumn->addWidget(new KFieldLabel(labels("reason")));
    m_reasons = new QComboBox;
    m_reasons->setObjectName(QStringLiteral("stock-move-reason"));
    for (const StockMoveReason &reason : reasons)
        m_reasons->addItem(reason.label, reason.value);
    connect(m_reasons, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_reason = index < 0 ? QString() : m_reasons->itemData(index).toString();
    });
    reasonColumn->addWidget(m_reasons);
    m_reasonBox->setVisible(!reasons.isEmpty());
    column->addWidget(m_reasonBox);

    column->addWidget(new KFieldLabel(labels("move_notes")));
    m_notes = new QLineEdit;
    m_notes->setObjectName(QStringLiteral("stock-move-notes"));
    m_notes->setMaxLength(255);
    column->addWidget(m_notes);

    column->addSpacing(KTheme::kSpaceS);
    m_confirm =
        new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white), labels("move_title"));
    m_confirm->setObjectName(QStringLiteral("stock-move-confirm"));
    m_confirm->setProperty("kind", QStringLiteral("filled"));
    m_confirm->setFixedHeight(48);
    m_confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            kDetach(post(), QStringLiteral("recording a stock movement"));
    });
    column->addWidget(m_confirm);
    outer->addWidget(new KContentScroll(body, this));
}

kjson::Object StockMoveSheet::body() const
{
    kjson::Object out;
    out["action"] = "adjust";
    out["id"] = m_itemId;
    out["movement_type"] = kjson::jstr(m_type);
    out["quantity"] = kjson::jstr(m_quantity->text().trimmed());
    if (m_type == u"out")
        out["output_reason"] = kjson::jstr(m_reason);
    out["notes"] = kjson::jstr(m_notes->text().trimmed());
    return out;
}

void StockMoveSheet::setType(const QString &type)
{
    m_type = type == u"in" ? QStringLiteral("in") : QStringLiteral("out");
    m_segments->setSelected(m_type);
    m_reasonBox->setVisible(m_type == u"out" && m_reasons->count() > 0);
}

void StockMoveSheet::setBusy(bool busy)
{
    m_busy = busy;
    m_confirm->setEnabled(!busy);
}

QCoro::Task<void> StockMoveSheet::post()
{
    QPointer<StockMoveSheet> guard(this);
    setBusy(true);
    const kjson::Object posted = body();
    try {
        QCoro::Task<kjson::Object> sending =
            KApi::instance().post(area::stock::endpoints::kStockPage.url(), posted);
        const kjson::Object answer = co_await std::move(sending);
        if (guard)
            KOverlayHost::close(this, QVariant(true));
    } catch (const KApiError &error) {
        if (!guard)
            co_return;
        setBusy(false);
        if (m_owner)
            KSnackBar::show(m_owner, kFailureText(error), KSnackTone::Failure);
    } catch (...) {
        if (guard)
            setBusy(false);
        KErrorHook::report(QStringLiteral("StockMoveSheet"), std::current_exception());
    }
}
