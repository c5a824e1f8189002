/*
 * Builds a stepped request form from a page the server describes, collects the answers and posts
 * them. load() fetches the page, fillAnswers() seeds m_values with its defaults, and render()
 * rebuilds the widgets from the members. m_values is the one store of answers: controls write to
 * it as the user acts, and the review, the checks in next() and send() read it. Text inputs live
 * in m_inputs and outlast a rebuild, so parkInputs() takes them off the old page first. Two small
 * subclasses fix the kind, which picks the endpoint and the tint.
 */
#include "screens/office_workflows/office_request_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/image/image.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace office_request {

// Pads with a zero to two places, so 9 becomes "09" and 14 stays "14"; pickFor() joins two of
// these into a time such as "09:05".
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Defined by exclusion: a field type this code does not know counts as text, gets a line input in
// buildField() and is checked in next().
bool isTextKind(const QString &kind)
{
    return kind != u"checkbox" && kind != u"choice" && kind != u"select";
}

QLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
              Qt::Alignment align = Qt::AlignLeft)
{
    auto *label = new QLabel(text);
    // The texts come from the server or the user, so they are shown literally; with Qt's automatic
    // detection, markup in an answer would be rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(align);
    QFont font = label->font();
    font.setPixelSize(int(px));
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

/// The page's ground: the kind's tint running diagonally into slate and orange.
class Background final : public QWidget {
public:
    explicit Background(QColor first) : m_first(first) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_first);
        gradient.setColorAt(0.5, office_style::kTintMiddle);
        gradient.setColorAt(1, office_style::kTintEnd);
        painter.fillRect(rect(), gradient);
    }

private:
    QColor m_first;
};

/// The white card that holds the form or the confirmation.
class Card final : public QWidget {
public:
    // paintEvent() draws the whole card, so the style sheet background is kept off.
    Card() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        kPaintBox(painter, rect(), KRole::kSurface, KRole::kBorder, 18);
    }
};

/// The step tabs: painted, not clickable; they flow onto more lines when narrow.
class StepTabs final : public QWidget {
public:
    // The height depends on how many lines the tabs need, so the policy announces
    // height-for-width; the vertical Fixed keeps the layout from stretching the strip beyond that
    // height.
    StepTabs(QStringList titles, int current, QColor accent)
        : m_titles(std::move(titles)), m_current(current), m_accent(accent)
    {
        setObjectName(QStringLiteral("office-request-tabs"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        const QList<QRect> boxes = boxesAt(width);
        // QRect::bottom() is the last row inside the box, hence the 1. With tabs 34 high on two
        // lines, the second starts at 42, its bottom is 75 and the height is 76.
        return boxes.isEmpty() ? 0 : boxes.last().bottom() + 1;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Before the first layout the width says nothing useful yet, so the hint is worked out for
        // at least 320 pixels.
        return {320, heightForWidth(std::max(width(), 320))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {80, heightForWidth(80)}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QRect> boxes = boxesAt(width());
        QFont font = tabFont();
        painter.setFont(font);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const QRect box = boxes.at(i);
            const bool current = i == m_current;
            QPainterPath path;
            path.addRoundedRect(QRectF(box), 10, 10);
            painter.fillPath(path, current ? KRole::kSurface : KRole::kSurfaceMuted);
            if (current) {
                painter.setPen(QPen(KRole::kBorder, 1));
                painter.drawPath(path);
                // The accent bar is three pixels high and covers the box's last three rows (bottom
                // - 2 to bottom), set in by 6 on both sides to stay clear of the rounded corners.
                painter.fillRect(QRect(box.left() + 6, box.bottom() - 2, box.width() - 12, 3),
                                 m_accent);
            }
            painter.setPen(current ? m_accent : KRole::kTextSecondary);
            // The text keeps 12 pixels free on both sides, and the title is cut to that same width
            // (box width less 24).
            painter.drawText(
                box.adjusted(12, 0, -12, -2), Qt::AlignCenter,
                QFontMetrics(font).elidedText(label(i), Qt::ElideRight, box.width() - 24));
        }
    }

private:
    [[nodiscard]] QFont tabFont() const
    {
        QFont font = this->font();
        font.setPixelSize(office_workflows_type::kTabFontPx);
        font.setWeight(QFont::DemiBold);
        return font;
    }
    [[nodiscard]] QString label(qsizetype i) const
    {
        return QString::number(i + 1) + QStringLiteral(" · ") + m_titles.at(i);
    }
    // The one source of the tab places: heightForWidth() and paintEvent() both use it, so the
    // reserved height and the painting agree. It measures with tabFont(), which must also be the
    // font that paints.
    [[nodiscard]] QList<QRect> boxesAt(int width) const
    {
        const QFontMetrics metrics(tabFont());
        const int height = metrics.height() + 18;
        QList<QRect> out;
        int x = 0;
        int y = 0;
        for (qsizetype i = 0; i < m_titles.size(); ++i) {
            // The 26 is the 24 pixels of side space in paintEvent() plus 2 to spare, so a title
            // that fits is not elided. A title wider than the strip gets the full width and is
            // elided there.
            const int w = std::min(width, metrics.horizontalAdvance(label(i)) + 26);
            // A tab wraps when it would cross the right edge, but not when it is the first on its
            // line, or an empty line would result. At width 200 with tabs of 90, the second ends
            // at 188 and stays; the third would end at 286 and moves down.
            if (x > 0 && x + w > width) {
                x = 0;
                y += height + 8;
            }
            out << QRect(x, y, w, height);
            x += w + 8;
        }
        return out;
    }

    QStringList m_titles;
    int m_current;
    QColor m_accent;
};

// Takes the place of the theme's button look for the main actions. The disabled ground is a
// lighter accent, which is what shows behind the spinner while sending.
QString filledStyle(const QColor &accent)
{
    return QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:10px;"
                          "padding:10px 22px;font-weight:700;}"
                          "QPushButton:disabled{background:%3;}")
        .arg(accent.name(), KRole::kOnAccent.name(), accent.lighter(130).name());
}

// Look of a checkable chip: plain surface when off, a 12% wash of the accent with accent text and
// border when on.
QString chipStyle(const QColor &accent)
{
    QColor tint = accent;
    tint.setAlphaF(0.12);
    // The tint has to be written as #AARRGGBB; the plain name() drops the alpha and would give the
    // full accent, on which the accent-coloured text could not be read.
    return QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                          "border-radius:16px;padding:6px 14px;min-height:20px;}"
                          "QPushButton:checked{background:%4;color:%5;border-color:%5;}")
        .arg(KRole::kSurface.name(), KRole::kTextBody.name(), KRole::kBorder.name(),
             tint.name(QColor::HexArgb), accent.name());
}

} // namespace office_request

namespace ore = office_request;

// ---- OfficeFieldGrid

OfficeFieldGrid::OfficeFieldGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("office-request-fields"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// m_boxes and m_full run in parallel and are read by the same index, so they must grow together.
// setParent() hides a widget, hence the show(); no QLayout is at work here to do it.
void OfficeFieldGrid::addBox(QWidget *box, bool full)
{
    box->setParent(this);
    box->show();
    m_boxes << box;
    m_full << full;
    updateGeometry();
}

// Lays the boxes out in reading order, one or two to a row, and gives one rectangle per box at the
// same index. The callers that move the boxes rely on that match, so a box that is gone still gets
// an entry, with height 0.
QList<QRect> OfficeFieldGrid::placesAt(int width, int *height) const
{
    QList<QRect> out;
    const bool two = width >= kTwoFrom;
    // Rounding down keeps a pair within the width. With a gap of 12 and a width of 613, half is
    // 300 and the pair ends at 612.
    const int half = (width - kGap) / 2;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (qsizetype i = 0; i < m_boxes.size(); ++i) {
        QWidget *box = m_boxes.at(i);
        const int w = two && !m_full.at(i) ? half : width;
        // A full-width box after a single half one fails this test too, so it starts a new row and
        // leaves the right half of the previous row empty. The row's height is the tallest box
        // seen in it, which is why it is added only when the row ends.
        if (x > 0 && x + w > width) {
            y += rowHeight + kRowGap;
            x = 0;
            rowHeight = 0;
        }
        // Wrapped labels make a box taller as it gets narrower, so the height for the actual width
        // is preferred; the size hint serves boxes whose height does not depend on it.
        const int h = !box                       ? 0
                      : box->hasHeightForWidth() ? box->heightForWidth(w)
                                                 : box->sizeHint().height();
        out << QRect(x, y, w, h);
        rowHeight = std::max(rowHeight, h);
        x += w + kGap;
    }
    // Rows add their height only when the next one starts, so the last row is added here.
    if (height)
        *height = m_boxes.isEmpty() ? 0 : y + rowHeight;
    return out;
}

int OfficeFieldGrid::heightForWidth(int width) const
{
    int height = 0;
    [[maybe_unused]] const QList<QRect> places = placesAt(width, &height);
    return height;
}

QSize OfficeFieldGrid::sizeHint() const
{
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QSize OfficeFieldGrid::minimumSizeHint() const
{
    return {160, 0};
}

void OfficeFieldGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QList<QRect> places = placesAt(width());
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        if (m_boxes.at(i))
            m_boxes.at(i)->setGeometry(places.at(i));
}

// The grid has no QLayout, so it must answer a child's changed size itself. When next() shows a
// message under an input, that box grows: updateGeometry() tells the parent the new height, and
// the boxes below are moved even if the grid's own size stays the same.
bool OfficeFieldGrid::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        const QList<QRect> places = placesAt(width());
        for (qsizetype i = 0; i < m_boxes.size(); ++i)
            if (m_boxes.at(i))
                m_boxes.at(i)->setGeometry(places.at(i));
    }
    return QWidget::event(event);
}

// ---- OfficeRequestScreen

OfficeRequestScreen::OfficeRequestScreen(QString kind, QWidget *parent)
    : KScreen(parent), m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("OfficeRequestScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    KScreenFrameOptions options;
    options.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("office-request"), options);
    // Stands in the bar until render() puts the page's own title there.
    m_frame.bar->setTitle(QStringLiteral("BRISEL"));
    m_frame.showLoading();
}

// The inputs hang either under the current page or under the screen. They are deleted here, while
// m_values and the other members they write to still exist; the base destructor would reach them
// only after those are gone. The QPointers turn null, so none is deleted twice.
OfficeRequestScreen::~OfficeRequestScreen()
{
    for (const QPointer<QWidget> &input : std::as_const(m_inputs))
        delete input.data();
}

// Gives the one address that load() reads with GET and send() writes with POST. Any kind other
// than "meeting" ends up at the pre-registration page.
QString OfficeRequestScreen::endpointOf(const QString &kind)
{
    const QString name = kind == u"meeting" ? QStringLiteral("meeting_request")
                                            : QStringLiteral("pre_registration_request");
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/") + name +
           QStringLiteral("_page.php");
}

QColor OfficeRequestScreen::accent() const
{
    return v18color(m_page ? m_page->accent : QString(), office_style::kAccent);
}

// Empty until a page has arrived, so callers need no check of m_page but must handle an empty
// list.
QList<OfficeRequestSection> OfficeRequestScreen::sections() const
{
    return m_page ? m_page->sections : QList<OfficeRequestSection>();
}

int OfficeRequestScreen::maxWidth() const
{
    return m_page && m_page->maxWidth ? *m_page->maxWidth : kDefaultMaxWidth;
}

QString OfficeRequestScreen::copyText(const QString &key) const
{
    return m_page ? m_page->copyText(key) : QString();
}

// Adds the page's defaults without touching answers already there, so a reload does not undo what
// the user entered. An answer the user cleared is a present key with an empty text and stays
// empty. again() relies on the reverse: it empties m_values so that the defaults come back.
void OfficeRequestScreen::fillAnswers(const OfficeRequestPage &page)
{
    if (page.sections.isEmpty())
        return;
    for (const OfficeRequestSection &section : page.sections) {
        for (const OfficeRequestField &field : section.fields) {
            const std::string key = field.name.toStdString();
            if (!m_values.contains(key))
                m_values[key] = field.value;
        }
    }
    // The kept inputs show the answers.
    for (auto it = m_inputs.begin(); it != m_inputs.end(); ++it) {
        const QString text = kjson::str(kjson::at(m_values, it.key().toStdString()));
        // Showing an answer is no typing: a default keeps the type the page gave it.
        const QSignalBlocker quiet(it.value());
        if (auto *line = qobject_cast<QLineEdit *>(it.value()))
            line->setText(text);
        else if (auto *area = qobject_cast<QPlainTextEdit *>(it.value()))
            area->setPlainText(text);
    }
}

QCoro::Task<void> OfficeRequestScreen::load(KLoadTicket ticket)
{
    // The loading view is for a screen with nothing to show; a reload leaves the present form up
    // while it waits.
    if (!loadCycle().hasContent()) {
        loadCycle().hideFailurePane();
        m_frame.showLoading();
    }
    const QString url = endpointOf(m_kind);
    QCoro::Task<kjson::Object> request = KApi::instance().get(url);
    kjson::Object answer = co_await std::move(request);
    // The ticket is tested right after the wait and before any member is touched: a load that no
    // longer counts must not write its page or answers.
    if (!ticket)
        co_return;
    // A page whose sections are no list shows its header and an empty card.
    OfficeRequestPage page = OfficeRequestPage::fromJson(answer);
    // This has to come before render(), which reads the answers from m_values, and before the page
    // is moved away on the next line.
    fillAnswers(page);
    m_page = std::move(page);
    render();
}

// Catches the release on the line inputs that textInputOf() marked with "office-kind". The event
// is consumed there, so the line edit does not handle the same tap as well.
bool OfficeRequestScreen::eventFilter(QObject *watched, QEvent *event)
{
    // A tap on a date or time input opens its picker.
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (line && event->type() == QEvent::MouseButtonRelease && line->isEnabled()) {
        const QString kind = line->property("office-kind").toString();
        if (kind == u"date" || kind == u"time") {
            // The field's name is what follows the 13 characters of "office-input-":
            // "office-input-visit_date" gives "visit_date". The prefix must match the object name
            // set in textInputOf().
            const QString name = line->objectName().mid(int(qstrlen("office-input-")));
            kDetach(pickFor(name, kind), QStringLiteral("picking a date or time"));
            return true;
        }
    }
    return KScreen::eventFilter(watched, event);
}

// Moves the text inputs from the old page to the screen, so replacing the page does not take them
// along with their cursor and undo history. Hidden first, they do not flash up over the screen.
// The message labels do belong to the old page, so their entries are dropped; buildField() enters
// new ones.
void OfficeRequestScreen::parkInputs()
{
    for (const QPointer<QWidget> &input : std::as_const(m_inputs)) {
        if (input && input->parentWidget() != this) {
            input->hide();
            input->setParent(this);
        }
    }
    m_messages.clear();
}

// Rebuilds the page from the members, whatever changed; load(), send(), move() and again() set
// their state first and then call this. Anything kept only in a widget is lost here, except in the
// text inputs.
void OfficeRequestScreen::render()
{
    if (!m_page)
        return;
    parkInputs();
    m_frame.bar->setTitle(m_page->title);
    const QColor first =
        m_kind == u"meeting" ? office_style::kMeetingTint : office_style::kPreRegistrationTint;
    auto *ground = new ore::Background(first);
    ground->setObjectName(QStringLiteral("office-request-page"));
    auto *outer = new QHBoxLayout(ground);
    outer->setContentsMargins(16, 24, 16, 32);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("office-request-column"));
    column->setMaximumWidth(maxWidth());
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes the width up to its most; the rest goes to the sides alike.
    outer->addStretch(1);
    // The large stretch lets the column grow before the side spaces do. In a page 1,032 wide,
    // 1,000 remain inside the margins; a column limited to 640 takes those, and both sides get
    // 180.
    outer->addWidget(column, 1000, Qt::AlignTop);
    outer->addStretch(1);
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);

    const QString &logo = m_page->logo;
    if (!logo.isEmpty()) {
        // The added slash makes the last part of the base path count as a folder: "img/logo.png"
        // under a base path "/app" becomes "/app/img/logo.png" rather than "/img/logo.png". A logo
        // given as a full address is left as it is.
        const QUrl resolved = QUrl(KConfig::baseUrl() + u'/').resolved(QUrl(logo));
        KImage::Options options;
        options.url = resolved.toString();
        options.height = kLogoHeight;
        options.fit = KImage::Fit::Contain;
        // Blank widgets serve as fallback and placeholder, so the header shows neither an error
        // picture nor a loading sign; the fixed height below keeps the logo's room either way.
        options.fallback = new QWidget;
        options.placeholder = new QWidget;
        auto *image = new KImage(options);
        image->setObjectName(QStringLiteral("office-request-logo"));
        image->setFixedHeight(kLogoHeight);
        rows->addWidget(image);
    }
    const QColor accent = this->accent();
    auto *eyebrow =
        ore::plain(m_page->eyebrow, office_workflows_type::kOfficeRequestScreenEyebrowBlackPx,
                   QFont::Black, accent, Qt::AlignCenter);
    eyebrow->setObjectName(QStringLiteral("office-request-eyebrow"));
    QFont spaced = eyebrow->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    eyebrow->setFont(spaced);
    eyebrow->setVisible(!eyebrow->text().isEmpty());
    rows->addWidget(eyebrow);
    auto *title =
        ore::plain(m_page->title, office_workflows_type::kOfficeRequestScreenTitleExtraBoldPx,
                   QFont::ExtraBold, KRole::kText, Qt::AlignCenter);
    title->setObjectName(QStringLiteral("office-request-title"));
    rows->addWidget(title);
    auto *subtitle =
        ore::plain(m_page->subtitle, office_workflows_type::kOfficeRequestScreenSubtitleNormalPx,
                   QFont::Normal, KRole::kTextSecondary, Qt::AlignCenter);
    subtitle->setObjectName(QStringLiteral("office-request-subtitle"));
    subtitle->setVisible(!subtitle->text().isEmpty());
    rows->addWidget(subtitle);
    rows->addSpacing(12);

    auto *card = new ore::Card;
    card->setObjectName(QStringLiteral("office-request-card"));
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(22, 22, 22, 22);
    inside->setSpacing(16);
    // A stored result means the request went out, and the confirmation takes the form's place
    // until again() resets it.
    inside->addWidget(m_result ? buildConfirmation() : buildForm());
    rows->addWidget(card);
    rows->addStretch(1);
    m_content = ground;
    m_frame.showContent(ground);
}

// Builds the tabs, the error of the last sending, the current step and its buttons. With no
// sections it gives an empty widget without buttons, so neither next() nor send() can be reached
// from it.
QWidget *OfficeRequestScreen::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("office-request-form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const QList<OfficeRequestSection> sections = this->sections();
    if (sections.isEmpty())
        return form;
    // A reload may bring fewer steps than before: at step 3 with two sections left, the step
    // becomes 1. The result is kept in the member because next() uses it as an index. The empty
    // list has to be ruled out first, since clamping to an upper bound of -1 is undefined.
    m_step = std::clamp(m_step, 0, int(sections.size()) - 1);
    QStringList titles;
    for (const OfficeRequestSection &section : sections)
        titles << section.title;
    const QColor accent = this->accent();
    column->addWidget(new ore::StepTabs(titles, m_step, accent));

    if (!m_error.isEmpty()) {
        auto *error = ore::plain(m_error, office_workflows_type::kBuildFormErrorDemiBoldPx,
                                 QFont::DemiBold, KRole::kDanger);
        error->setObjectName(QStringLiteral("office-request-error"));
        column->addWidget(error);
    }
    const OfficeRequestSection &section = sections.at(m_step);
    if (section.review) {
        column->addWidget(buildReview());
    } else {
        auto *grid = new OfficeFieldGrid;
        for (const OfficeRequestField &field : section.fields) {
            const QString &kind = field.type;
            // Long texts and rows of chips take the whole width; the other kinds may share a row.
            grid->addBox(buildField(field), kind == u"textarea" || kind == u"choice");
        }
        column->addWidget(grid);
    }

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:%1;").arg(KRole::kBorder.name()));
    column->addWidget(divider);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    const bool last = m_step == sections.size() - 1;
    // No back button on the first step, so move() is not asked for step -1. Going back checks
    // nothing; the step is checked again on the way forward.
    if (m_step > 0) {
        auto *back = new QPushButton(copyText(QStringLiteral("back")));
        back->setObjectName(QStringLiteral("office-request-back"));
        back->setProperty("kind", QStringLiteral("outlined"));
        back->setEnabled(!m_sending);
        connect(back, &QPushButton::clicked, this, [this] { move(m_step - 1); });
        buttons->addWidget(back);
    }
    buttons->addStretch(1);
    auto *main = new QPushButton;
    main->setObjectName(QStringLiteral("office-request-next"));
    main->setStyleSheet(ore::filledStyle(accent));
    main->setEnabled(!m_sending);
    main->setMinimumHeight(40);
    if (m_sending) {
        // The spinner replaces the caption while sending. A button without text would shrink to
        // its padding, so it gets a minimum width.
        auto *spin = new QHBoxLayout(main);
        spin->setContentsMargins(0, 0, 0, 0);
        auto *spinner = new KLoading(18, KRole::kOnAccent);
        spinner->setObjectName(QStringLiteral("office-request-spinner"));
        spin->addWidget(spinner, 0, Qt::AlignCenter);
        main->setMinimumWidth(110);
    } else {
        main->setText(copyText(last ? QStringLiteral("send") : QStringLiteral("next")));
    }
    // A click handler cannot wait for a coroutine, so next() is handed to kDetach(). It tests
    // m_sending itself and does not depend on the button being disabled.
    connect(main, &QPushButton::clicked, this,
            [this] { kDetach(next(), QStringLiteral("sending a request")); });
    buttons->addWidget(main);
    column->addLayout(buttons);
    const QString privacy = copyText(QStringLiteral("privacy"));
    if (last && !privacy.isEmpty()) {
        auto *note = ore::plain(privacy, office_workflows_type::kBuildFormNoteNormalPx,
                                QFont::Normal, KRole::kTextMuted, Qt::AlignCenter);
        note->setObjectName(QStringLiteral("office-request-privacy"));
        column->addWidget(note);
    }
    return form;
}

// Returns the kept input for this field or makes one, then adapts it to the field's present kind.
// An input is reused when its widget class still suits: going from "email" to "phone" keeps the
// line edit, going to "textarea" replaces it. The caller puts the result into a layout, which
// takes it over from the screen.
QWidget *OfficeRequestScreen::textInputOf(const QString &name, const QString &kind)
{
    // A reference into m_inputs: the assignments to kept below are what store a new input under
    // its name.
    QPointer<QWidget> &kept = m_inputs[name];
    const bool multi = kind == u"textarea";
    const bool fits = kept && (multi ? qobject_cast<QPlainTextEdit *>(kept) != nullptr
                                     : qobject_cast<QLineEdit *>(kept) != nullptr);
    const QString text = kjson::str(kjson::at(m_values, name.toStdString()));
    if (!fits) {
        delete kept.data();
        if (multi) {
            auto *area = new QPlainTextEdit(this);
            area->setPlainText(text);
            area->setTabChangesFocus(true);
            connect(area, &QPlainTextEdit::textChanged, this, [this, name, area] {
                m_values[name.toStdString()] = kjson::jstr(area->toPlainText());
            });
            kept = area;
        } else {
            auto *line = new QLineEdit(text, this);
            connect(line, &QLineEdit::textChanged, this, [this, name, line] {
                // A read-only line belongs to a date or time, and its answer is written by
                // setValue(), not from the text shown.
                if (!line->isReadOnly())
                    m_values[name.toStdString()] = kjson::jstr(line->text());
            });
            kept = line;
        }
        kept->setObjectName(QStringLiteral("office-input-") + name);
    }
    if (auto *area = qobject_cast<QPlainTextEdit *>(kept)) {
        const int line = area->fontMetrics().lineSpacing();
        // Between three and six lines, plus 18 pixels for the frame and margins: at a line spacing
        // of 16 that is 66 to 114 pixels. Beyond this the area scrolls.
        area->setMinimumHeight(line * 3 + 18);
        area->setMaximumHeight(line * 6 + 18);
    } else if (auto *line = qobject_cast<QLineEdit *>(kept)) {
        line->setReadOnly(kind == u"date" || kind == u"time");
        // A kept line still carries the icon from the previous build; without this, every render
        // would add another. actions() gives a copy, so removing while looping is fine.
        for (QAction *action : line->actions())
            line->removeAction(action);
        if (kind == u"date" || kind == u"time") {
            QAction *open = line->addAction(
                KIcons::of(kind == u"date" ? u"fa-regular fa-calendar" : u"fa-regular fa-clock",
                           KRole::kTextSecondary),
                QLineEdit::TrailingPosition);
            // The icon is a small button of its own inside the line edit, so a tap on it does not
            // reach the event filter and needs this connection.
            connect(open, &QAction::triggered, this, [this, name, kind] {
                kDetach(pickFor(name, kind), QStringLiteral("picking a date or time"));
            });
            // However often the line is rebuilt, the filter stays installed once, so one tap opens
            // one picker.
            line->removeEventFilter(this);
            line->installEventFilter(this);
        }
        if (kind == u"email")
            line->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        else if (kind == u"phone")
            line->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        else
            line->setInputMethodHints(Qt::ImhNone);
        // Written on every build, so eventFilter() goes by the present kind even when the filter
        // was installed for an earlier one.
        line->setProperty("office-kind", kind);
    }
    kept->setEnabled(!m_sending);
    // Takes back the hide() of parkInputs(); otherwise the input would stay hidden in its new box.
    kept->show();
    return kept;
}

// Builds one field with its caption and connects it to m_values under the field's name. The
// initial state is set before the signals are connected, so building a field changes no answer.
// Only the text kinds get a message label, which next() finds through m_messages.
QWidget *OfficeRequestScreen::buildField(const OfficeRequestField &field)
{
    const QString &name = field.name;
    const QString &kind = field.type;
    const QString caption = field.label + (field.required ? QStringLiteral(" *") : QString());
    const QColor accent = this->accent();
    const QString answer = kjson::str(kjson::at(m_values, name.toStdString()));
    const QList<std::pair<QString, QString>> &options = field.options;

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("office-field-") + name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (kind == u"checkbox") {
        auto *chip = new QPushButton(caption);
        chip->setObjectName(QStringLiteral("office-check"));
        chip->setCheckable(true);
        // The answer of a checkbox is the text "1" or "0"; anything else, including no answer,
        // shows as off.
        chip->setChecked(answer == u"1");
        chip->setStyleSheet(ore::chipStyle(accent));
        chip->setEnabled(!m_sending);
        connect(chip, &QPushButton::toggled, this, [this, name](bool on) {
            m_values[name.toStdString()] =
                kjson::jstr(on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        column->addWidget(chip, 0, Qt::AlignLeft);
        return box;
    }
    auto *label = ore::plain(caption, office_workflows_type::kBuildFieldLabelDemiBoldPx,
                             QFont::DemiBold, KRole::kTextBody);
    label->setObjectName(QStringLiteral("office-caption"));
    if (kind == u"choice") {
        column->addWidget(label);
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("office-choices"));
        auto *flow = new KFlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        QList<QPushButton *> all;
        for (const auto &[key, optionCaption] : options) {
            auto *chip = new QPushButton(optionCaption);
            chip->setObjectName(QStringLiteral("office-choice"));
            chip->setProperty("office-key", key);
            chip->setCheckable(true);
            chip->setChecked(answer == key);
            chip->setStyleSheet(ore::chipStyle(accent));
            chip->setEnabled(!m_sending);
            flow->addWidget(chip);
            all << chip;
        }
        // Connected in a second loop because every handler holds its own copy of the list, which
        // must be complete by then. The signal is clicked, which setChecked() does not send, so
        // switching the other chips does not call the handlers again.
        for (QPushButton *chip : all) {
            connect(chip, &QPushButton::clicked, this, [this, name, chip, all] {
                // A chosen chip stays chosen; choosing another moves the choice.
                for (QPushButton *other : all)
                    other->setChecked(other == chip);
                m_values[name.toStdString()] = kjson::jstr(chip->property("office-key").toString());
            });
        }
        column->addWidget(chips);
        return box;
    }
    column->addWidget(label);
    if (kind == u"select") {
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("office-select"));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
        int current = -1;
        for (const auto &[key, optionCaption] : options) {
            if (key == answer)
                current = combo->count();
            combo->addItem(optionCaption, key);
        }
        // Set after filling, because QComboBox selects the first item by itself when it is added
        // to an empty box. If no key equals the answer, -1 takes that selection back and the
        // placeholder shows, rather than an option nobody chose.
        combo->setCurrentIndex(current);
        combo->setPlaceholderText(caption);
        combo->setEnabled(!m_sending);
        // activated comes from the user's choice alone, so setting the index in code writes no
        // answer.
        connect(combo, &QComboBox::activated, this, [this, name, combo](int index) {
            m_values[name.toStdString()] =
                kjson::jstr(index < 0 ? QString() : combo->itemData(index).toString());
        });
        column->addWidget(combo);
        return box;
    }
    column->addWidget(textInputOf(name, kind));
    auto *message = ore::plain(QString(), office_workflows_type::kBuildFieldMessageNormalPx,
                               QFont::Normal, KRole::kDanger);
    message->setObjectName(QStringLiteral("office-field-message"));
    message->hide();
    column->addWidget(message);
    m_messages.insert(name, message);
    return box;
}

// Lists the answers of all sections in page order, leaving out checkboxes and empty answers. An
// option is shown by its caption, so a stored key "am" may read "Morning"; an answer that matches
// no option is shown as it is.
QList<std::pair<QString, QString>> OfficeRequestScreen::reviewRows() const
{
    QList<std::pair<QString, QString>> rows;
    for (const OfficeRequestSection &section : sections()) {
        for (const OfficeRequestField &field : section.fields) {
            if (field.type == u"checkbox")
                continue;
            const QString answer = kjson::str(kjson::at(m_values, field.name.toStdString()));
            if (answer.isEmpty())
                continue;
            rows.append({field.label, field.optionCaption(answer).value_or(answer)});
        }
    }
    return rows;
}

QWidget *OfficeRequestScreen::buildReview()
{
    auto *review = new QWidget;
    review->setObjectName(QStringLiteral("office-request-review"));
    auto *column = new QVBoxLayout(review);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const auto &[label, answer] : reviewRows()) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("office-review-row"));
        // The selector names the row itself, so the border and ground are not passed on to the
        // labels inside, which are frames as well.
        box->setStyleSheet(QStringLiteral("#office-review-row{background:%1;border:1px solid %2;"
                                          "border-radius:12px;}")
                               .arg(KRole::kSurfaceSubtle.name(), KRole::kBorder.name()));
        auto *inside = new QVBoxLayout(box);
        inside->setContentsMargins(14, 10, 14, 10);
        inside->setSpacing(4);
        inside->addWidget(ore::plain(label, office_workflows_type::kBuildReviewNormalPx,
                                     QFont::Normal, KRole::kTextMuted));
        auto *value = ore::plain(answer, office_workflows_type::kBuildReviewBoldPx, QFont::Bold,
                                 KRole::kText);
        value->setObjectName(QStringLiteral("office-review-answer"));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inside->addWidget(value);
        column->addWidget(box);
    }
    return review;
}

// Reads m_page and m_result without testing them: render() calls it only when both are set.
QWidget *OfficeRequestScreen::buildConfirmation()
{
    auto *done = new QWidget;
    done->setObjectName(QStringLiteral("office-request-done"));
    auto *column = new QVBoxLayout(done);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    const QColor accent = this->accent();
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::of(u"fa-solid fa-circle-check", accent).pixmap(56, 56));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addWidget(ore::plain(m_page->successTitle,
                                 office_workflows_type::kBuildConfirmationBoldPx, QFont::Bold,
                                 KRole::kText, Qt::AlignCenter));
    column->addWidget(ore::plain(m_page->successBody,
                                 office_workflows_type::kBuildConfirmationNormalPx, QFont::Normal,
                                 KRole::kTextBody, Qt::AlignCenter));
    auto *reference = ore::plain(m_page->reference + QStringLiteral(": ") + m_result->id,
                                 office_workflows_type::kBuildConfirmationReferenceBlackPx,
                                 QFont::Black, accent, Qt::AlignCenter);
    reference->setObjectName(QStringLiteral("office-request-reference"));
    reference->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(reference);
    auto *again = new QPushButton(m_page->again);
    again->setObjectName(QStringLiteral("office-request-again"));
    again->setStyleSheet(ore::filledStyle(accent));
    // The local button has the same name as the method and hides it, hence this->.
    connect(again, &QPushButton::clicked, this, [this] { this->again(); });
    column->addWidget(again, 0, Qt::AlignCenter);
    return done;
}

// Returns the message to show, or an empty text when the answer passes; next() takes an empty text
// as passed. All three rules share the "required" wording.
QString OfficeRequestScreen::validateField(const OfficeRequestField &field,
                                           const QString &text) const
{
    const QString &kind = field.type;
    const QString trimmed = text.trimmed();
    if (field.required && trimmed.isEmpty())
        return copyText(QStringLiteral("required"));
    static const QRegularExpression email(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    if (kind == u"email" && !text.isEmpty() && !email.match(text).hasMatch())
        return copyText(QStringLiteral("required"));
    // This field is known by its name and needs ten characters after trimming, whether or not it
    // is marked required: "Need help" has nine and is turned down.
    if (field.name == u"needs_summary" && trimmed.size() < 10)
        return copyText(QStringLiteral("required"));
    return {};
}

// Checks the current step, then moves on or, on the last step, sends. The earlier steps were
// checked when the user left them going forward.
QCoro::Task<void> OfficeRequestScreen::next()
{
    if (m_sending || !m_page)
        co_return;
    const QList<OfficeRequestSection> sections = this->sections();
    if (sections.isEmpty())
        co_return;
    bool passes = true;
    for (const OfficeRequestField &field : sections.at(m_step).fields) {
        if (!ore::isTextKind(field.type))
            continue;
        const QString &name = field.name;
        const QString message =
            validateField(field, kjson::str(kjson::at(m_values, name.toStdString())));
        // The loop does not stop at the first failure, so each text field of the step gets its
        // message or loses an old one.
        if (QLabel *label = m_messages.value(name)) {
            label->setText(message);
            label->setVisible(!message.isEmpty());
        }
        passes = passes && message.isEmpty();
    }
    if (!passes)
        co_return;
    if (m_step < sections.size() - 1) {
        move(m_step + 1);
        co_return;
    }
    co_await send();
}

// Shows the sending state, posts the answers, then shows the confirmation or the error. The first
// render() must follow m_sending = true, since the controls take their enabled state when they are
// built.
QCoro::Task<void> OfficeRequestScreen::send()
{
    QPointer<OfficeRequestScreen> guard(this);
    m_sending = true;
    m_error.clear();
    render();
    const QString url = endpointOf(m_kind);
    // A copy is sent and m_values stays whole, so after a failure the form returns with the user's
    // answers.
    kjson::Value body = m_values;
    QCoro::Task<kjson::Object> posting = KApi::instance().post(url, std::move(body));
    // kAttempt() turns an exception into an outcome, so a failed post still reaches the lines that
    // clear m_sending; otherwise the form would stay locked.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    // The user may have closed the screen during the wait; no member may be used before this test.
    if (!guard)
        co_return;
    if (answer)
        m_result = OfficeRequestSent::fromJson(*answer);
    else
        m_error = v18err(answer.failure());
    m_sending = false;
    render();
}

// Changes the step and rebuilds. The index is not checked here: the callers pass a neighbouring
// step that exists, and buildForm() clamps it.
void OfficeRequestScreen::move(int index)
{
    // The focused input is about to be parked and hidden, so the focus is given up first rather
    // than left for Qt to pass to some other widget. Focus outside this screen is left alone.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    m_step = index;
    m_error.clear();
    render();
    // A new step starts at the top. send() does not scroll, as it stays on the same step.
    if (m_frame.scroll && m_frame.scroll->verticalScrollBar()->value() != 0)
        m_frame.scroll->verticalScrollBar()->setValue(0);
}

// Stores an answer and shows it in the kept input, if there is one. The value is written directly
// because the input's signals are blocked and a read-only line would not store it. With no input
// under this name, the blocker and both casts accept null.
void OfficeRequestScreen::setValue(const QString &name, const QString &value)
{
    m_values[name.toStdString()] = kjson::jstr(value);
    QWidget *input = m_inputs.value(name);
    const QSignalBlocker quiet(input);
    if (auto *line = qobject_cast<QLineEdit *>(input))
        line->setText(value);
    else if (auto *area = qobject_cast<QPlainTextEdit *>(input))
        area->setPlainText(value);
}

// Starts a fresh request after a confirmation. m_values has to end up without keys, not with empty
// texts: fillAnswers() fills only missing keys, so empty ones would keep the page's defaults out.
// The blocked signals stop the clearing from writing such texts.
void OfficeRequestScreen::again()
{
    for (const QPointer<QWidget> &input : std::as_const(m_inputs)) {
        const QSignalBlocker quiet(input.data());
        if (auto *line = qobject_cast<QLineEdit *>(input))
            line->clear();
        else if (auto *area = qobject_cast<QPlainTextEdit *>(input))
            area->clear();
    }
    m_values = kjson::Object();
    m_result.reset();
    m_step = 0;
    m_error.clear();
    // Shows the empty form from the page at hand at once; the reload then brings the defaults and
    // the current server date.
    render();
    reload();
}

// Works out the picker's limits and its starting day. With D as the server's day, no answer starts
// at D + 1, an answer of D - 3 is raised to D, and D + 5 is kept.
OfficeRequestScreen::DateRange OfficeRequestScreen::dateRangeOf(const QString &answer,
                                                                const QString &serverDate)
{
    DateRange range;
    // The first ten characters are the yyyy-MM-dd part, so a time after it does no harm. The
    // server's day is used before the device's, whose clock may be off; the device's serves when
    // the text is no date.
    range.first = QDate::fromString(serverDate.left(10), Qt::ISODate);
    if (!range.first.isValid())
        range.first = QDate::currentDate();
    range.last = range.first.addDays(kDatePickerDays);
    range.start = QDate::fromString(answer.left(10), Qt::ISODate);
    if (!range.start.isValid())
        range.start = range.first.addDays(1);
    if (range.start < range.first)
        range.start = range.first;
    return range;
}

// Reads "H:M" leniently, as a bad answer should still open the picker: "9:5" gives 9:05, "14"
// gives 14:00, an empty text gives 10:00 and "25:70" is brought down to 23:59. Parts after the
// minutes are ignored.
QTime OfficeRequestScreen::timeStartOf(const QString &answer)
{
    const QStringList parts = answer.split(u':');
    bool hourOk = false;
    int hour = parts.value(0).trimmed().toInt(&hourOk);
    if (!hourOk)
        hour = 10;
    bool minuteOk = false;
    int minute = parts.size() > 1 ? parts.at(1).trimmed().toInt(&minuteOk) : 0;
    if (!minuteOk)
        minute = 0;
    return QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
}

// Opens the picker that suits the kind and stores what was picked. The texts are taken by value
// because the coroutine outlives the handler that started it.
QCoro::Task<void> OfficeRequestScreen::pickFor(QString name, QString kind)
{
    if (m_sending || !m_page)
        co_return;
    QPointer<OfficeRequestScreen> guard(this);
    const QString answer = kjson::str(kjson::at(m_values, name.toStdString()));
    if (kind == u"date") {
        const DateRange range = dateRangeOf(answer, m_page->serverDate);
        KDatePickerOptions options;
        options.initial = range.start;
        options.minimum = range.first;
        options.maximum = range.last;
        options.objectName = QStringLiteral("office-date-picker");
        QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
        const std::optional<KDatePick> picked = co_await std::move(picking);
        // After the wait the screen may be gone or hidden, or the user may have cancelled; in each
        // case the answer stays as it was. The guard is tested first, since isVisible() needs a
        // living screen.
        if (!guard || !picked || !isVisible())
            co_return;
        // The stored form is the one dateRangeOf() reads back, so the picker reopens on the chosen
        // day.
        setValue(name, picked->date.toString(QStringLiteral("yyyy-MM-dd")));
        co_return;
    }
    QCoro::Task<std::optional<QTime>> timing = kPickTime(this, timeStartOf(answer));
    const std::optional<QTime> time = co_await std::move(timing);
    if (!guard || !time || !isVisible())
        co_return;
    setValue(name, ore::twoDigits(time->hour()) + u':' + ore::twoDigits(time->minute()));
}

// ---- the route wrappers

MeetingRequestScreen::MeetingRequestScreen(QWidget *parent)
    : OfficeRequestScreen(QStringLiteral("meeting"), parent)
{
    // Runs after the base constructor and replaces the general object name set there.
    setObjectName(QStringLiteral("MeetingRequestScreen"));
}

// The kind is not "meeting", so endpointOf() and render() take their other branch: the
// pre-registration page and its tint.
PreRegistrationRequestScreen::PreRegistrationRequestScreen(QWidget *parent)
    : OfficeRequestScreen(QStringLiteral("pre_registration"), parent)
{
    setObjectName(QStringLiteral("PreRegistrationRequestScreen"));
}
