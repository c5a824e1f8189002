#include "screens/monthly_report/monthly_report_screen.h"

#include "core/detach.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/monthly_report/mr_state.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

MonthlyReportScreen::MonthlyReportScreen(kjson::Object args, QWidget *parent)
    : KMrFrameScreen(QStringLiteral("monthly-report"), parent),
      m_state(new KMonthlyReportState(args, this))
{
    setObjectName(QStringLiteral("MonthlyReportScreen"));
    m_state->setReloader([this] { return reloadAndWait(); });
    connect(m_state, &KMonthlyReportState::pageChanged, this, &MonthlyReportScreen::render);
    connect(m_state, &KMonthlyReportState::shapeChanged, this, &MonthlyReportScreen::render);
    connect(m_state, &KMonthlyReportState::busyChanged, this, [this](bool busy) { setBusy(busy); });
    connect(m_state, &KMonthlyReportState::reloadRequested, this, [this] { reload(); });
    connect(m_state, &KMonthlyReportState::snack, this,
            [this](const QString &text) { mr::snack(this, text); });
}

MonthlyReportScreen::~MonthlyReportScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

QCoro::Task<void> MonthlyReportScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = m_state->load(ticket);
    co_await std::move(loading);
}

void MonthlyReportScreen::render()
{
    setTitle(m_state->t("page_title"));
    if (!m_state->data()) {
        showPage(nullptr);
        return;
    }
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("monthly-report-page"));
    auto *column = new QVBoxLayout(page);
    const int pad = windowWidth() >= 600 ? KTheme::kSpaceL : 10;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addSpacing(16);
    if (QWidget *cards = buildCards()) {
        column->addWidget(cards);
        column->addSpacing(10);
    }
    column->addWidget(buildOverride());
    column->addStretch(1);
    showPage(page);
}

QWidget *MonthlyReportScreen::buildHeader()
{
    const KSection section = kCardSection(QStringLiteral("mr-head"));
    auto *titleRow = mr::flowRow();
    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(6);
    headingRow->addWidget(
        new KIconView(KIcons::named(QStringLiteral("request_quote")), 20, KTheme::kText));
    headingRow->addWidget(mr::text(m_state->t("page_title"), 18, QFont::Bold, KTheme::kText));
    titleRow->layout()->addWidget(heading);

    // The month in words when the page lists it, else as sent.
    QString month = m_state->month();
    for (const kjson::Object &option : kjson::objects(kjson::at(*m_state->data(), "months"))) {
        if (kjson::str(option, "value") == m_state->month() &&
            !kjson::str(option, "label").isEmpty())
            month = kjson::str(option, "label");
    }
    auto *monthLabel = mr::text(month, 14, QFont::Bold, KTheme::kText);
    monthLabel->setObjectName(QStringLiteral("mr-month"));
    titleRow->layout()->addWidget(monthLabel);

    kjson::Object pill;
    pill["status_label"] =
        kjson::jstr(m_state->t(m_state->confirmed() ? "status_confirmed" : "status_draft"));
    pill["status_tone"] = m_state->confirmed() ? "info" : "success";
    KMrPill *status = mr::status(pill);
    status->setObjectName(QStringLiteral("mr-status"));
    status->setToolTip(m_state->t("confirm_note"));
    titleRow->layout()->addWidget(status);
    section.column->addWidget(titleRow);

    const kjson::Object stamp = m_state->member("stamp");
    if (!kjson::str(stamp, "updated_at").isEmpty()) {
        auto *line = mr::text(m_state->t("last_update") + QStringLiteral(": ") +
                                  kjson::str(stamp, "updated_at") + QStringLiteral("  |  ") +
                                  m_state->t("updated_by") + QStringLiteral(": ") +
                                  kjson::str(stamp, "updated_by"),
                              11, QFont::Normal, mr::kHint);
        line->setObjectName(QStringLiteral("mr-stamp"));
        section.column->addWidget(line);
    }
    return section.frame;
}

QWidget *MonthlyReportScreen::buildCards()
{
    const QList<kjson::Object> cards = kjson::objects(kjson::at(*m_state->data(), "cards"));
    if (cards.isEmpty())
        return nullptr;
    auto *row = mr::flowRow(14);
    row->setObjectName(QStringLiteral("mr-cards"));
    for (const kjson::Object &card : cards) {
        const KSection box =
            kCardSection(QStringLiteral("mr-card-") + kjson::str(card, "key"), nullptr,
                         QMargins(14, 12, 14, 12), KTheme::kRadiusCard, 2);
        box.frame->setMinimumWidth(150);
        box.column->addWidget(mr::text(kjson::str(card, "label"), 12, QFont::Normal, mr::kHint));
        box.column->addWidget(
            mr::text(kjson::str(card, "value_label"), 18, QFont::ExtraBold, KTheme::kText));
        const QString change = kjson::str(kjson::object(card, "delta"), "label");
        if (!change.isEmpty())
            box.column->addWidget(mr::text(m_state->t("vs_prev") + QLatin1Char(' ') + change, 11,
                                           QFont::Bold, mr::kHint));
        row->layout()->addWidget(box.frame);
    }
    return row;
}

QWidget *MonthlyReportScreen::buildOverride()
{
    KMonthlyReportState &state = *m_state;
    const kjson::Object override = state.member("override");
    const bool current = kjson::isTrue(kjson::at(override, "current"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    const bool prev = kjson::isTrue(kjson::at(override, "prev"));
    if (current || prev) {
        auto *pills = mr::flowRow();
        if (current) {
            auto *pill = new KMrPill(state.t("override_active"), QStringLiteral("info"));
            pill->setObjectName(QStringLiteral("mr-override-active"));
            pills->layout()->addWidget(pill);
        }
        if (prev) {
            auto *pill = new KMrPill(state.t("override_prev_active"), QStringLiteral("info"));
            pill->setObjectName(QStringLiteral("mr-override-prev"));
            pills->layout()->addWidget(pill);
        }
        column->addWidget(pills);
    }
    column->addWidget(mr::hint(state.t("override_hint")));
    const QString at = kjson::str(override, "at");
    if (current && !at.isEmpty()) {
        QString line = state.t("last_update") + QStringLiteral(": ") + at + QStringLiteral(" / ") +
                       kjson::str(override, "by");
        const QString source = kjson::str(override, "source");
        if (!source.isEmpty())
            line += QStringLiteral(" / ") + source;
        QWidget *updated = mr::hint(line);
        updated->setObjectName(QStringLiteral("mr-override-updated"));
        column->addWidget(updated);
    }
    if (state.canEdit()) {
        const bool open = !state.confirmed();
        auto *fields = mr::flowRow(10);
        mr::FieldOptions sales;
        sales.label = state.t("card_sales");
        sales.enabled = open;
        QWidget *salesField =
            mr::field(state, QStringLiteral("ov_sales"), kjson::str(override, "sales"), sales);
        fields->layout()->addWidget(salesField);
        mr::FieldOptions out = sales;
        out.label = state.t("card_out");
        fields->layout()->addWidget(
            mr::field(state, QStringLiteral("ov_out"), kjson::str(override, "out"), out));
        mr::FieldOptions source;
        source.label = state.t("override_source");
        source.hint = state.t("override_source_ph");
        source.number = false;
        source.width = 240;
        source.enabled = open;
        fields->layout()->addWidget(
            mr::field(state, QStringLiteral("ov_src"), kjson::str(override, "source"), source));
        std::function<void()> save;
        if (open) {
            QPointer<KMonthlyReportState> guard(&state);
            save = [guard] {
                if (guard)
                    kDetach(guard->saveOverride(), QStringLiteral("saving the report override"));
            };
        }
        mr::ButtonOptions button;
        button.id = QStringLiteral("override");
        button.mini = true;
        button.primary = false;
        auto *saveButton = mr::button(state, state.t("save_plain"), std::move(save), button);
        // The button sits at the foot of the fields.
        auto *foot = new QWidget;
        auto *footColumn = new QVBoxLayout(foot);
        footColumn->setContentsMargins(0, 0, 0, 0);
        footColumn->addStretch(1);
        footColumn->addWidget(saveButton);
        foot->setFixedHeight(salesField->sizeHint().height());
        fields->layout()->addWidget(foot);
        column->addWidget(fields);
    }

    const KSection section = kCardSection(QStringLiteral("mr-override-card"));
    QPointer<KMonthlyReportState> guard(&state);
    section.column->addWidget(mr::details(
        QStringLiteral("override"), state.t("override_title"), state.overrideOpen(),
        [guard](bool open) {
            if (guard)
                guard->setOverrideOpen(open);
        },
        content, QStringLiteral("approval")));
    return section.frame;
}
