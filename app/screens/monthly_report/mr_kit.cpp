#include "screens/monthly_report/mr_kit.h"

#include "screens/monthly_report/mr_list_state.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/monthly_report/mr_state.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <tuple>

namespace mr_kit {

/// A caption above a control: 11, bold, slate grey.
KKitLabel *caption(const QString &text)
{
    auto *label = new KKitLabel(text, 11, QFont::Bold, mr::kHint);
    label->setWordWrap(true);
    return label;
}

} // namespace mr_kit

// ---- button

KMrButton::KMrButton(const QString &label, QIcon icon, bool primary, bool mini, QWidget *parent)
    : KTappable(parent), m_label(label), m_icon(std::move(icon)), m_primary(primary), m_mini(mini)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KMrButton::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(m_mini ? 12 : 13, QFont::Bold));
    int width = metrics.horizontalAdvance(m_label) + 1 + (m_mini ? 24 : 32);
    if (!m_icon.isNull())
        width += 16 + 6;
    return {width, std::max(m_mini ? 32 : 40, metrics.height() + 12)};
}

QRect KMrButton::iconRect() const
{
    const QFontMetrics metrics(KKitStyle::font(m_mini ? 12 : 13, QFont::Bold));
    const int iconSpace = 16 + 6;
    const int textWidth =
        std::min(metrics.horizontalAdvance(m_label) + 1, width() - iconSpace - (m_mini ? 16 : 24));
    return {(width() - iconSpace - textWidth) / 2, (height() - 16) / 2, 16, 16};
}

void KMrButton::setBusy(bool busy)
{
    if (busy == (m_spinner != nullptr))
        return;
    if (!busy) {
        delete m_spinner;
        m_spinner = nullptr;
        update();
        return;
    }
    m_spinner = new KLoading(16, m_primary ? mr::kOnPrimary : mr::kOutlineText, this);
    m_spinner->setObjectName(QStringLiteral("mr_button_busy"));
    m_spinner->setGeometry(iconRect());
    m_spinner->show();
    update();
}

void KMrButton::resizeEvent(QResizeEvent *event)
{
    KTappable::resizeEvent(event);
    if (m_spinner)
        m_spinner->setGeometry(iconRect());
}

void KMrButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    const QColor ink = m_primary ? mr::kOnPrimary : mr::kOutlineText;
    if (m_primary) {
        p.fillPath(shape, mr::kPrimary);
    } else {
        p.fillPath(shape, KTheme::kSurface);
        p.strokePath(shape, QPen(mr::kOutline, 1));
    }
    const QFont font = KKitStyle::font(m_mini ? 12 : 13, QFont::Bold);
    const QFontMetrics metrics(font);
    const int iconSpace = m_icon.isNull() ? 0 : 16 + 6;
    const int textWidth =
        std::min(metrics.horizontalAdvance(m_label) + 1, width() - iconSpace - (m_mini ? 16 : 24));
    int x = (width() - iconSpace - textWidth) / 2;
    if (!m_icon.isNull()) {
        if (!m_spinner)
            KKitStyle::paintIcon(p, QRectF(x, (height() - 16) / 2.0, 16, 16), m_icon, ink);
        x += iconSpace;
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(x, 0, std::max(0, textWidth), height()), Qt::AlignVCenter | Qt::AlignLeft,
               metrics.elidedText(m_label, Qt::ElideRight, std::max(0, textWidth)));
    p.setOpacity(1);
    paintFeedback(p);
}

// ---- pill

KMrPill::KMrPill(const QString &text, const QString &tone, QWidget *parent)
    : QWidget(parent), m_text(text)
{
    std::tie(m_ground, m_ink) = toneColours(tone);
    setObjectName(QStringLiteral("mr-pill"));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::pair<QColor, QColor> KMrPill::toneColours(const QString &tone)
{
    if (tone == u"success")
        return {mr::kSuccessGround, mr::kSuccessText};
    if (tone == u"danger")
        return {mr::kDangerGround, mr::kDangerText};
    if (tone == u"info")
        return {mr::kInfoGround, mr::kInfoText};
    return {mr::kWarningGround, mr::kWarningText};
}

QSize KMrPill::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(10.5, QFont::Bold));
    return {metrics.horizontalAdvance(m_text) + 1 + 20, metrics.height() + 8};
}

void KMrPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_ground);
    p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    p.setFont(KKitStyle::font(10.5, QFont::Bold));
    p.setPen(m_ink);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// ---- report builders

QWidget *mr::flowRow(int gap)
{
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    return host;
}

KKitLabel *mr::text(const QString &value, qreal px, QFont::Weight weight, const QColor &color)
{
    auto *label = new KKitLabel(value, px, weight, color);
    label->setWordWrap(true);
    return label;
}

KMrButton *mr::button(KMonthlyReportState &state, const QString &label,
                      std::function<void()> action, const ButtonOptions &options)
{
    QIcon icon;
    if (!options.icon.isEmpty())
        icon = KIcons::named(options.icon);
    auto *b = new KMrButton(label, icon, options.primary, options.mini);
    if (!options.id.isEmpty())
        b->setObjectName(QStringLiteral("mr-") + options.id);
    const bool runnable = bool(action);
    b->setEnabled(runnable && !state.busy());
    QObject::connect(&state, &KMonthlyReportState::busyChanged, b,
                     [b, runnable](bool busy) { b->setEnabled(runnable && !busy); });
    if (runnable)
        QObject::connect(b, &KMrButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

QWidget *mr::field(KMonthlyReportState &state, const QString &name, const QString &initial,
                   const FieldOptions &options)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    if (!options.label.isEmpty())
        column->addWidget(mr_kit::caption(options.label));
    auto *edit = new QLineEdit(host);
    edit->setObjectName(QStringLiteral("mr-f-") + name);
    edit->setText(state.fieldText(name, initial));
    edit->setPlaceholderText(options.hint);
    edit->setFont(KKitStyle::font(13));
    edit->setAlignment(options.number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
    edit->setInputMethodHints(options.number ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    edit->setReadOnly(!options.enabled || state.busy());
    column->addWidget(edit);
    host->setFixedWidth(options.width);
    const bool enabled = options.enabled;
    QObject::connect(&state, &KMonthlyReportState::busyChanged, edit,
                     [edit, enabled](bool busy) { edit->setReadOnly(!enabled || busy); });
    QObject::connect(edit, &QLineEdit::textEdited, &state,
                     [&state, name](const QString &text) { state.setFieldText(name, text); });
    return host;
}

QLineEdit *mr::fieldEdit(QWidget *field)
{
    return field ? field->findChild<QLineEdit *>() : nullptr;
}

KMrPill *mr::status(const kjson::Object &map)
{
    return new KMrPill(kjson::str(map, "status_label"), kjson::str(map, "status_tone"));
}

QWidget *mr::hint(const QString &text)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 8);
    auto *label = new KKitLabel(text, 11, QFont::Normal, mr::kHint, host);
    label->setWordWrap(true);
    column->addWidget(label);
    return host;
}

QWidget *mr::details(const QString &key, const QString &title, bool open,
                     std::function<void(bool)> toggle, QWidget *content, const QString &icon)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mr-sec-") + key);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    row->addWidget(new KIconView(
        KIcons::named(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right")), 18,
        KTheme::kText));
    row->addWidget(new KIconView(KIcons::named(icon), 16, KTheme::kText));
    auto *heading = new KKitLabel(title, 13, QFont::DemiBold, KTheme::kText);
    heading->setWordWrap(true);
    row->addWidget(heading, 1);
    auto *tap = new KTapArea(line);
    tap->setObjectName(QStringLiteral("mr-sec-") + key + QStringLiteral("-head"));
    tap->setAccessibleName(title);
    QObject::connect(tap, &KTapArea::clicked, tap,
                     [toggle = std::move(toggle), open] { toggle(!open); });
    column->addWidget(tap);
    if (open && content)
        column->addWidget(content);
    else
        delete content;
    return host;
}

void mr::snack(QWidget *anyInWindow, const QString &text)
{
    if (text.isEmpty() || !anyInWindow || !anyInWindow->isVisible())
        return;
    KSnackBar::show(anyInWindow, text, KSnackTone::Neutral);
}

// ---- line list builders

QWidget *ml::select(KMonthlyReportListState &state, const QString &key, const QString &label,
                    const QList<kjson::Object> &options, bool all, bool wide)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("ml-sel-") + key);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(mr_kit::caption(label));

    const QString current = state.selection(key);
    auto *box = new QComboBox(host);
    box->setObjectName(QStringLiteral("ml-") + key + QLatin1Char('-') + current);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    const int textRoom = wide ? kSelectWidth - 40 : 360;
    int shown = -1;
    const auto add = [&](const QString &value, const QString &text) {
        box->addItem(box->fontMetrics().elidedText(text, Qt::ElideRight, textRoom), value);
        box->setItemData(box->count() - 1, text, Qt::ToolTipRole);
        if (shown < 0 && value == current)
            shown = box->count() - 1;
    };
    if (all)
        add(QString(), state.t("filter_all"));
    for (const kjson::Object &option : options)
        add(kjson::str(option, "value"), kjson::str(option, "label"));
    box->setCurrentIndex(shown);
    box->setEnabled(!state.busy());
    QObject::connect(&state, &KMonthlyReportListState::busyChanged, box,
                     [box](bool busy) { box->setEnabled(!busy); });
    QObject::connect(box, &QComboBox::activated, &state, [&state, box, key](int index) {
        state.select(key, box->itemData(index).toString());
    });
    column->addWidget(box);
    if (wide)
        host->setFixedWidth(kSelectWidth);
    else
        host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return host;
}

KMrButton *ml::button(KMonthlyReportListState &state, const QString &name, const QString &label,
                      const QString &icon, std::function<void()> action, bool primary)
{
    auto *b = new KMrButton(label, KIcons::named(icon), primary, false);
    b->setObjectName(QStringLiteral("ml-") + name);
    b->setMinimumHeight(38);
    b->setEnabled(!state.busy());
    QObject::connect(&state, &KMonthlyReportListState::busyChanged, b,
                     [b](bool busy) { b->setEnabled(!busy); });
    QObject::connect(b, &KMrButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}
