// The composer's manual form: the cards of the report types and the chosen type's details.
#include "screens/reports/report_compose_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "screens/reports/report_files.h"
#include "screens/reports/reports_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Upper limit in pixels for the column that composeStepScroll centres. Narrower windows give the
// column less.
constexpr int kFormColumnWidth = 760;

/// One report type on the type step: its icon on a pale orange square, title and line, a
/// chevron; a blue 2-px border while chosen.
class ComposeTypeCard final : public KTappable {
public:
    // The look is fixed when the card is built. Nothing here changes the choice later, so showing
    // another card as chosen means building the cards again.
    ComposeTypeCard(const ReportComposeType &type, bool chosen, QWidget *parent)
        : KTappable(parent), m_chosen(chosen)
    {
        setObjectName(QStringLiteral("report-type-%1").arg(type.key));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(14, 12, 14, 12);
        row->setSpacing(KTheme::kSpaceM);
        auto *tile = new QWidget(this);
        tile->setFixedSize(42, 42);
        tile->setObjectName(QStringLiteral("report-type-tile"));
        QColor tileGround = KTheme::kEyebrow;
        tileGround.setAlphaF(0.12f);
        // The rule names the tile by its object name, so the background and radius apply to the
        // square alone and do not cascade to the icon inside it.
        tile->setStyleSheet(QStringLiteral("#report-type-tile{background:%1;border-radius:10px;}")
                                .arg(kCssRgba(tileGround)));
        auto *tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(new RFa(type.icon, 17, KTheme::kEyebrow, tile), 0, Qt::AlignCenter);
        row->addWidget(tile);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = kPlainLabel(type.title, this, KTheme::Type::TitleSmall);
        title->setObjectName(QStringLiteral("report-type-title"));
        texts->addWidget(title);
        const QString &desc = type.desc;
        // A type without a description gets no second label, so the title stands alone in the
        // middle of the card with no empty line below it.
        if (!desc.isEmpty()) {
            QLabel *line = kPlainLabel(desc, this, KTheme::Type::Caption);
            line->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kMuted.name()));
            texts->addWidget(line);
        }
        // The stretch gives the texts all spare width, which pushes the chevron to the right edge.
        row->addLayout(texts, 1);
        auto *chevron = new QLabel(this);
        chevron->setPixmap(
            KIcons::named(QStringLiteral("chevron_right"), KTheme::kOutline).pixmap(20, 20));
        row->addWidget(chevron);
        // Labels and icons would otherwise take the mouse events themselves, and the card would
        // miss hover and clicks over them. The loop covers only children that exist by now, so
        // anything added to the card must be created above it.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // This and the three methods below take their sizes from the layout rather than from the
    // button. When a label wraps in a narrow window the card grows taller instead of cutting the
    // text.
    [[nodiscard]] bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return layout()->totalHeightForWidth(width);
    }
    [[nodiscard]] QSize sizeHint() const override { return layout()->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal line = m_chosen ? 2 : 1;
        // A pen is centred on its path, so the box is inset by half the line width to keep the
        // whole stroke inside the widget. With the 2-px border the inset is 1 px, and the stroke
        // covers the outer pixels 0 to 2; drawn on the bare rectangle, half of it would be
        // clipped.
        const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        QPainterPath path;
        path.addRoundedRect(box, KTheme::kRadiusCard, KTheme::kRadiusCard);
        p.fillPath(path, KTheme::kSurface);
        p.setPen(QPen(m_chosen ? KTheme::kChosen : KTheme::kCardBorder, line));
        p.drawPath(path);
        // Feedback comes last, because the opaque steps above would paint over it.
        paintFeedback(p);
    }
    // Uses the full rectangle, not the inset box of paintEvent, so the shape reaches the outer
    // edge of the border whichever line width is drawn.
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), KTheme::kRadiusCard, KTheme::kRadiusCard);
        return path;
    }

private:
    bool m_chosen;
};

/// A scrolling step: a centred column at most the composer's width, returned with its layout.
QScrollArea *composeStepScroll(const QString &key, QVBoxLayout **column)
{
    // Returns the scroll area and hands the empty column back through the pointer. The column is
    // already installed on the inner widget, so widgets added to it are reparented there, and
    // callers can get that widget with parentWidget().
    QScrollArea *scroll = kPageScroll(key);
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    auto *inner = new QWidget(holder);
    inner->setMaximumWidth(kFormColumnWidth);
    *column = new QVBoxLayout(inner);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(KTheme::kSpaceS);
    // The stretches 1, 100 and 1 let the column take nearly all the width until it meets its
    // maximum; the rest is then split evenly between the sides. A row of 1000 px gives a 760-px
    // column with 120 px on either side, while a row of 510 px gives about 500 px with 5 on either
    // side.
    row->addStretch(1);
    row->addWidget(inner, 100);
    row->addStretch(1);
    // The scroll area takes ownership of the holder, which was created without a parent, so
    // deleting the scroll area deletes the whole step.
    scroll->setWidget(holder);
    return scroll;
}

QLabel *composeFieldLabel(const QString &text, QWidget *parent)
{
    QLabel *label = kPlainLabel(text, parent, KTheme::Type::BodyStrong);
    label->setObjectName(QStringLiteral("report-field-label"));
    return label;
}

QLabel *composeNote(const QString &text, QWidget *parent)
{
    QLabel *note = kPlainLabel(text, parent, KTheme::Type::Caption);
    note->setStyleSheet(QStringLiteral("color:%1;").arg(KTheme::kHint.name()));
    return note;
}

QPushButton *composeChip(const QString &text, bool selected, const char *key, QWidget *parent)
{
    auto *chip = new QPushButton(kPlainButtonText(text), parent);
    chip->setObjectName(QString::fromLatin1(key));
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setCursor(Qt::PointingHandCursor);
    // The first call fills %1 to %5 with colours in one pass. The size then goes to the lowest
    // marker left, %6, although it stands earlier in the text. A new colour must keep this
    // numbering, or the size lands in the wrong place.
    chip->setStyleSheet(
        QStringLiteral("QPushButton{border:1px solid %1;border-radius:14px;"
                       "min-height:0;padding:6px 14px;font-size:%6px;background:%2;color:%3;}"
                       "QPushButton:checked{border-color:%4;background:%5;color:%4;"
                       "font-weight:600;}")
            .arg(KTheme::kOutline.name(), KTheme::kSurface.name(), KTheme::kText.name(),
                 KTheme::kChosen.name(), KTheme::kChosenFill.name())
            .arg(reports_type::kComposeChipCssPx));
    return chip;
}

QPushButton *composeOutlined(const QIcon &icon, const QString &text, const char *key,
                             QWidget *parent)
{
    auto *button = new QPushButton(icon, kPlainButtonText(text), parent);
    button->setObjectName(QString::fromLatin1(key));
    button->setCursor(Qt::PointingHandCursor);
    // Strings and numbers alternate, so the values are passed in several calls, and each call
    // fills the lowest markers still open: outline 1, radius 2, ground and text 3 and 4, font size
    // 5. Reordering the calls would swap the values.
    button->setStyleSheet(QStringLiteral("QPushButton{border:1px solid %1;border-radius:%2px;"
                                         "min-height:44px;padding:0 14px;background:%3;color:%4;"
                                         "text-align:left;font-size:%5px;font-weight:500;}")
                              .arg(KTheme::kOutline.name())
                              .arg(KTheme::kRadiusControl)
                              .arg(KTheme::kSurface.name(), KTheme::kNavyText.name())
                              .arg(reports_type::kComposeFieldButtonCssPx));
    return button;
}

} // namespace

// Heading and cards are created without a parent; adding them to the column gives them one. The
// card whose key equals m_type is drawn as chosen, and none is when no key matches.
QWidget *ReportComposeScreen::buildTypeStep()
{
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = composeStepScroll(QStringLiteral("report-type-step"), &column);
    QLabel *heading = kPlainLabel(label("type_step"), nullptr, KTheme::Type::TitleSmall);
    heading->setObjectName(QStringLiteral("report-type-heading"));
    column->addWidget(heading);
    for (const ReportComposeType &type : m_form->types) {
        auto *card = new ComposeTypeCard(type, type.key == m_type, nullptr);
        // The handler keeps its own copy of the key, because the loop variable refers into m_form
        // and would dangle if that list were replaced while the card lives.
        const QString key = type.key;
        connect(card, &QAbstractButton::clicked, this, [this, key] { chooseType(key); });
        column->addWidget(card);
    }
    column->addStretch(1);
    return scroll;
}

QWidget *ReportComposeScreen::buildDetailsStep()
{
    QVBoxLayout *column = nullptr;
    QScrollArea *scroll = composeStepScroll(QStringLiteral("report-details-step"), &column);
    QWidget *inner = column->parentWidget();
    const ReportComposeType *chosen = m_form->typeFor(m_type);
    // When m_type matches no type of the form, a default-built one takes its place, so the code
    // below can read its texts without null checks. Only the header still asks whether a type was
    // found.
    const ReportComposeType type = chosen ? *chosen : ReportComposeType();
    // Decided by the key alone. An incident gets its own block of fields, and every other type
    // gets the question about the page instead.
    const bool incident = m_type == u"incident";

    auto *header = new QHBoxLayout;
    header->setSpacing(KTheme::kSpaceS);
    if (chosen) {
        header->addWidget(new RFa(type.icon, 15, KTheme::kEyebrow, inner));
        QLabel *title = kPlainLabel(type.title, inner, KTheme::Type::TitleSmall);
        title->setObjectName(QStringLiteral("report-details-title"));
        header->addWidget(title, 1);
    } else {
        // Without a title the stretch takes its place, so the back button stays at the right edge.
        header->addStretch(1);
    }
    auto *back = new QPushButton(label("back"), inner);
    back->setObjectName(QStringLiteral("report-details-back"));
    back->setProperty("kind", QStringLiteral("text"));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, [this] { setStep(QStringLiteral("type")); });
    header->addWidget(back);
    column->addLayout(header);

    const QString &help = type.help;
    if (!help.isEmpty()) {
        auto *alert = new KAlert(help, KTheme::kPrimary,
                                 KIcons::named(QStringLiteral("info"), KTheme::kPrimary), inner);
        alert->setObjectName(QStringLiteral("report-details-help"));
        column->addWidget(alert);
    }

    column->addWidget(composeFieldLabel(label("subject"), inner));
    // The editor is a member of the screen and is moved into this step rather than created, so the
    // typed text survives a rebuild. setParent() hides a widget, hence the show(). From here on
    // the inner widget owns it: before this step is deleted, the editor must be moved elsewhere if
    // it is to be used again. The same holds for the other member editors below.
    m_subject->setParent(inner);
    m_subject->show();
    column->addWidget(m_subject);

    if (!incident) {
        column->addWidget(composeFieldLabel(label("page_relevance"), inner));
        auto *chips = new QHBoxLayout;
        chips->setSpacing(KTheme::kSpaceS);
        // Both chips read the same flag, one of them negated, so exactly one is checked when the
        // step is built.
        QPushButton *yes = composeChip(label("page_yes"), m_pageRelated, "report-page-yes", inner);
        QPushButton *no = composeChip(label("page_no"), !m_pageRelated, "report-page-no", inner);
        connect(yes, &QPushButton::clicked, this, [this] { setPageRelated(true); });
        connect(no, &QPushButton::clicked, this, [this] { setPageRelated(false); });
        chips->addWidget(yes);
        chips->addWidget(no);
        chips->addStretch(1);
        column->addLayout(chips);
        // The link is asked for only when the report is not about the page. Otherwise m_link is
        // not placed in this step at all.
        if (!m_pageRelated) {
            column->addWidget(composeFieldLabel(label("link"), inner));
            m_link->setParent(inner);
            m_link->show();
            column->addWidget(m_link);
            QLabel *note = composeNote(label("link_help"), inner);
            // Caps the note at three text lines plus 2 px of slack: a line spacing of 16 px gives
            // 50 px.
            note->setMaximumHeight(note->fontMetrics().lineSpacing() * 3 + 2);
            column->addWidget(note);
        }
    } else {
        column->addWidget(incidentFields(inner));
    }

    const QString &descriptionLabel = type.descriptionLabel;
    column->addWidget(composeFieldLabel(
        descriptionLabel.isEmpty() ? S::t(QStringLiteral("rep_description")) : descriptionLabel,
        inner));
    // Set on each build, even when empty, because one editor serves all types and would otherwise
    // keep the placeholder of the type shown before.
    m_description->setPlaceholderText(type.descriptionPlaceholder);
    m_description->setParent(inner);
    m_description->show();
    column->addWidget(m_description);

    column->addWidget(filesBlock(inner));

    // Each build creates a new button and points the member at it, so a pointer kept from an
    // earlier step must not be used.
    m_submitButton = new QPushButton(KIcons::named(QStringLiteral("send"), KTheme::kOnPrimary),
                                     label("submit"), inner);
    m_submitButton->setObjectName(QStringLiteral("report-submit"));
    m_submitButton->setMinimumHeight(KTheme::kButtonMinHeight);
    m_submitButton->setCursor(Qt::PointingHandCursor);
    m_submitButton->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:%3px;"
                       "font-weight:600;padding:0 18px;}QPushButton:disabled{background:%4;}")
            .arg(KTheme::kPrimary.name(), KTheme::kOnPrimary.name())
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kIconMuted.name()));
    auto *ring = new KLoading(16, KTheme::kOnPrimary, m_submitButton);
    ring->setObjectName(QStringLiteral("report-submit-progress"));
    // The ring is placed by hand, outside any layout. Its 18 px from the left match the button's
    // padding, so it sits where the icon would be, and the second value centres its 16 px in the
    // minimum button height.
    ring->move(18, (KTheme::kButtonMinHeight - 16) / 2);
    // The sending state is read from the member, so a step rebuilt during a submission again shows
    // the ring, a disabled button and no icon under the ring.
    ring->setVisible(m_submitting);
    m_submitButton->setEnabled(!m_submitting);
    if (m_submitting)
        m_submitButton->setIcon(QIcon());
    // A click handler cannot await a coroutine, so the task is detached and the click returns at
    // once. The text describes the work; the other buttons below do the same.
    connect(m_submitButton, &QPushButton::clicked, this,
            [this] { kDetach(submitForm(), QStringLiteral("sending a report")); });
    column->addSpacing(KTheme::kSpaceS);
    column->addWidget(m_submitButton);
    column->addStretch(1);
    return scroll;
}

QWidget *ReportComposeScreen::incidentFields(QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("report-incident"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    column->addWidget(composeFieldLabel(label("incident_department"), box));
    auto *department = new QComboBox(box);
    department->setObjectName(QStringLiteral("report-incident-department"));
    department->setPlaceholderText(label("incident_department_placeholder"));
    int current = -1;
    for (const ReportComposeDepartment &entry : m_form->departments) {
        const int id = entry.id;
        // count() is read before the entry is added, so it equals the index the entry is about to
        // get. If an id occurs twice, the first entry wins: ids 4, 7, 7 with 7 chosen give index
        // 1.
        if (id == m_departmentId && current < 0)
            current = department->count();
        department->addItem(entry.name, id);
    }
    // Runs before the connection below, so restoring the earlier choice does not call
    // chooseDepartment. An index of -1 means no match and leaves the placeholder showing.
    department->setCurrentIndex(current);
    // The width follows a minimum of 12 characters instead of the longest department name, so a
    // long name cannot widen the form.
    department->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    department->setMinimumContentsLength(12);
    connect(department, &QComboBox::currentIndexChanged, this, [this, department](int index) {
        // An emptied selection is passed on as id 0; otherwise the id stored with the item is
        // used, not its position.
        chooseDepartment(index < 0 ? 0 : department->itemData(index).toInt());
    });
    column->addWidget(department);

    column->addWidget(composeFieldLabel(label("incident_sector"), box));
    m_sector->setParent(box);
    m_sector->show();
    column->addWidget(m_sector);

    column->addWidget(composeFieldLabel(label("incident_date"), box));
    QPushButton *date =
        composeOutlined(KIcons::named(QStringLiteral("calendar_today"), KTheme::kSlate),
                        m_incidentDate, "report-incident-date", box);
    connect(date, &QPushButton::clicked, this,
            [this] { kDetach(pickIncidentDate(), QStringLiteral("choosing the incident date")); });
    column->addWidget(date);

    column->addWidget(composeFieldLabel(label("incident_attachment"), box));
    // The button shows the name of the picked file, or the field's own label while there is none.
    QPushButton *attach =
        composeOutlined(KIcons::named(QStringLiteral("attach_file"), KTheme::kNavyText),
                        m_incidentFile ? m_incidentFile->name : label("incident_attachment"),
                        "report-incident-attachment", box);
    connect(attach, &QPushButton::clicked, this, [this] {
        kDetach(pickIncidentFile(), QStringLiteral("choosing the incident attachment"));
    });
    column->addWidget(attach);
    const QString attachHelp = label("incident_attachment_help");
    if (!attachHelp.isEmpty())
        column->addWidget(composeNote(attachHelp, box));

    // Each label key is paired with its editor, and the order here is the order on screen.
    const std::pair<const char *, QPlainTextEdit *> areas[] = {
        {"incident_reason", m_reason},
        {"incident_objective", m_objective},
        {"incident_solution", m_solution},
    };
    for (const auto &[key, edit] : areas) {
        column->addWidget(composeFieldLabel(label(key), box));
        edit->setParent(box);
        edit->show();
        column->addWidget(edit);
    }
    return box;
}

QWidget *ReportComposeScreen::filesBlock(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(composeFieldLabel(label("photo"), box));
    if (!m_files.isEmpty()) {
        // The strip holds a plain callback with no receiver object to disconnect it, so the
        // guarded pointer turns a late call into a no-op once the screen is gone.
        QPointer<ReportComposeScreen> self(this);
        auto *strip = new RPickedStrip(
            m_files,
            [self](int index) {
                if (self)
                    self->removeFormFile(index);
            },
            box);
        strip->setObjectName(QStringLiteral("report-form-files"));
        column->addWidget(strip);
    }
    QPushButton *add =
        composeOutlined(KIcons::named(QStringLiteral("add_a_photo"), KTheme::kNavyText),
                        S::t(QStringLiteral("rc_add_files")), "report-add-files", box);
    connect(add, &QPushButton::clicked, this,
            [this] { kDetach(pickFormFiles(), QStringLiteral("adding files to a report")); });
    // The alignment keeps the button at its own width instead of filling the column.
    column->addWidget(add, 0, Qt::AlignLeft);
    return box;
}

QCoro::Task<void> ReportComposeScreen::pickFormFiles()
{
    // The screen may be deleted while the picker is open and the coroutine is suspended. The
    // guarded pointer lives in the coroutine and turns null then, so after the co_await members
    // are reached only through it.
    QPointer<ReportComposeScreen> self(this);
    const QList<RPickedFile> picked = co_await pickReportFiles(this);
    if (self)
        self->addFormFiles(picked);
}

// Shares the picker with pickFormFiles but keeps a single file: if three are picked, the first
// becomes the attachment and the others are dropped.
QCoro::Task<void> ReportComposeScreen::pickIncidentFile()
{
    QPointer<ReportComposeScreen> self(this);
    const QList<RPickedFile> picked = co_await pickReportFiles(this);
    // A cancelled pick keeps the former choice.
    if (self && !picked.isEmpty())
        self->setIncidentFile(picked.first());
}

QCoro::Task<void> ReportComposeScreen::pickIncidentDate()
{
    QPointer<ReportComposeScreen> self(this);
    KDatePickerOptions options;
    options.minimum = QDate(2020, 1, 1);
    options.maximum = QDate::currentDate();
    const QDate current = QDate::fromString(m_incidentDate, Qt::ISODate);
    // Empty or unreadable text, such as 2024-02-30, gives an invalid date, and the picker then
    // opens on today.
    options.initial = current.isValid() ? current : QDate::currentDate();
    options.title = label("incident_date");
    options.objectName = QStringLiteral("report-incident-date-picker");
    const std::optional<KDatePick> picked = co_await KDatePicker::pick(this, options);
    // Either the screen is gone or no date was picked; in the second case the former date stays.
    if (!self || !picked)
        co_return;
    // Writes the form that Qt::ISODate reads back above when the picker is opened again: 5 March
    // 2024 becomes 2024-03-05. Changing one side means changing the other.
    self->setIncidentDate(picked->date.toString(QStringLiteral("yyyy-MM-dd")));
}
