/*
 * Supplies the working parts of the stock dialogs: number parsing and printing, checked input
 * fields, a dimension grid, a type tile, the photo chooser and the frame around a dialog. A dialog
 * passes its body to the frame, which puts it in a scroll area between a title bar and a footer. A
 * busy flag in the frame gates its buttons, its back handling and closeWith, so a dialog clears it
 * before it closes. The photo path is a coroutine that opens a sheet, awaits the choice and then
 * asks either a replaceable process-wide source or the given picker for the file.
 */
#include "screens/dadi_stock/dadi_stock_flow.h"

#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_edit.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr QColor kStockFlowGrey = KRole::kFloorMuted;
constexpr QColor kStockFlowRed = KRole::kDangerStrong;
constexpr QColor kStockFlowInk = KRole::kText;
constexpr QColor kStockFlowLabel = KRole::kTextBody;
// Used for both the fixed width and the size hint of a type tile, so the two stay equal.
constexpr int kStockFlowChipWidth = 108;

// The one replaceable photo source of the process. It starts default-constructed, and while it
// tests false dadiStockPickPhoto goes to the picker it was given.
DadiStockPhotoSource &stockFlowPhotoSource()
{
    static DadiStockPhotoSource source;
    return source;
}

/// The chooser sheet: camera or gallery, each a row that closes the sheet with its source.
class StockFlowPhotoSheet final : public QWidget {
public:
    explicit StockFlowPhotoSheet(const QString &lang)
    {
        setObjectName(QStringLiteral("dadi-stock-photo-sheet"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 12);
        column->setSpacing(0);
        // Captures by reference, which holds because it is only called inside this constructor.
        // The click handler outlives it and therefore copies `source`.
        const auto entry = [&](const QString &key, const QString &icon, const QString &label,
                               int source) {
            auto *row = new QPushButton(dadiStockIcon(icon, kStockFlowLabel, 20), label, this);
            row->setObjectName(key);
            row->setMinimumHeight(56);
            row->setIconSize(QSize(22, 22));
            row->setCursor(Qt::PointingHandCursor);
            row->setStyleSheet(
                QStringLiteral(
                    "QPushButton{text-align:left;padding:0 20px;border:none;background:transparent;"
                    "font-size:%1px;color:" KCSS_TEXT
                    ";}QPushButton:hover{background:" KCSS_SURFACE_MUTED ";}")
                    .arg(dadi_stock_type::kFlowRowCssPx));
            // The sheet's result is the KImageSource value as an int; dadiStockPickPhoto reads it
            // back with toInt().
            connect(row, &QPushButton::clicked, this,
                    [this, source] { KOverlayHost::close(this, QVariant(source)); });
            column->addWidget(row);
        };
        entry(QStringLiteral("dadi-stock-photo-camera"), QStringLiteral("fa-camera"),
              dadiStockCamLabel(lang), int(KImageSource::Camera));
        entry(QStringLiteral("dadi-stock-photo-gallery"), QStringLiteral("fa-images"),
              dadiStockGalLabel(lang), int(KImageSource::Library));
    }
};

} // namespace

// ---- Numbers.

std::optional<double> dadiStockDecimal(const QString &typed)
{
    const QString text = dadiStockDecimalText(typed);
    // Empty and unreadable input both give nullopt, so a caller that must tell them apart has to
    // look at the text itself.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale keeps the point as decimal sign whatever the system's language is: "2,5"
    // arrives here as "2.5" and gives 2.5.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString dadiStockDecimalText(const QString &typed)
{
    QString text = typed.trimmed();
    // Every comma becomes a point, so there is no thousands separator: "1,234" reads as 1.234, and
    // "1,234.5" turns into "1.234.5", which dadiStockDecimal refuses.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

QString dadiStockFmtNum(std::optional<double> value)
{
    // A missing value prints like zero, as "0".
    const double v = value.value_or(0.0);
    // Infinity and NaN must leave here, since neither can be cast to an integer below.
    if (!std::isfinite(v))
        return QString::number(v);
    // Whole numbers print without a decimal part: 12.0 gives "12", and negative zero gives "0"
    // because the cast drops the sign. The limit of 1e18 lies inside the qint64 range (about
    // 9.2e18), which keeps the cast defined; larger whole numbers take the path below.
    if (v == std::round(v) && std::abs(v) < 1e18)
        return QString::number(static_cast<qint64>(v));
    // Roomy enough for the fixed form of a double: the largest has 309 digits before the point,
    // and the smallest need a little over 320 characters.
    char buffer[400];
    // The fixed form without a precision is the shortest text that reads back as the value.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    // Seventeen significant digits are enough to read back the same double, though this form may
    // use an exponent.
    if (written.ec != std::errc())
        return QString::number(v, 'g', 17);
    // std::to_chars writes no terminating null, so the length has to be passed along.
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

int dadiStockDimColumns(double width)
{
    // The limit itself counts as wide: 560 gives four columns, 559 gives two.
    return width >= 560.0 ? 4 : 2;
}

QString dadiStockCamLabel(const QString &lang)
{
    // Japanese goes by "jp" here; "ja", like any other code not tested for, ends at the English
    // text. The two labels below follow the same rule.
    if (lang == QLatin1String("jp"))
        return QStringLiteral("カメラ");
    if (lang == QLatin1String("pt"))
        return QStringLiteral("Câmera");
    return QStringLiteral("Camera");
}

QString dadiStockGalLabel(const QString &lang)
{
    if (lang == QLatin1String("jp"))
        return QStringLiteral("ギャラリー");
    if (lang == QLatin1String("pt"))
        return QStringLiteral("Galeria");
    return QStringLiteral("Gallery");
}

QString dadiStockRemovePhotoLabel(const QString &lang)
{
    if (lang == QLatin1String("jp"))
        return QStringLiteral("写真を削除");
    if (lang == QLatin1String("pt"))
        return QStringLiteral("Remover foto");
    return QStringLiteral("Remove photo");
}

// ---- Parts of the stock dialogs.

QString dadiStockButtonStyle(const QColor &fill)
{
    // QColor::name() gives "#rrggbb", so an alpha in `fill` is lost. The disabled colours are
    // fixed and look the same for every fill.
    return QStringLiteral("QPushButton{background:%1;color:white;border:none;border-radius:4px;"
                          "padding:0 18px;font-weight:bold;}"
                          "QPushButton:disabled{background:" KCSS_BORDER_STRONG
                          ";color:" KCSS_SURFACE_SUBTLE ";}")
        .arg(fill.name());
}

// QScrollArea caps its own hint at a multiple of the font height, which would make a long body
// scroll even with room to spare. This one asks for the whole content plus the frame on both
// sides. The layout may still give less, and then the area scrolls.
QSize DadiStockFitScroll::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize content = widget()->sizeHint();
    return {content.width() + 2 * frameWidth(), content.height() + 2 * frameWidth()};
}

// Stacks caption, editor and message in that order. The message label is built at once but hidden,
// so it takes no room until a check fails; the returned row lets the caller show it later.
DadiStockFieldRow dadiStockFieldRow(QWidget *host, QVBoxLayout *into, const QString &caption,
                                    QWidget *editor, const QString &message)
{
    DadiStockFieldRow row;
    row.caption = dadiDeviceLabel(caption, dadi_stock_type::kDadiStockFieldRowCaptionBoldPx,
                                  QFont::Bold, kStockFlowLabel, host);
    into->addWidget(row.caption);
    into->addWidget(editor);
    row.message = dadiDeviceLabel(message, dadi_stock_type::kDadiStockFieldRowMessageNormalPx,
                                  QFont::Normal, kStockFlowRed, host);
    // The explicit hide keeps the label hidden when its host is shown, and
    // DadiStockField::shownMessage relies on that state.
    row.message->hide();
    into->addWidget(row.message);
    return row;
}

// ---- Fields.

DadiStockField::DadiStockField(const QString &label, Check check, QWidget *parent)
    : QWidget(parent), m_check(std::move(check))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    m_edit = new QLineEdit(this);
    m_edit->setMinimumHeight(44);
    m_edit->setStyleSheet(QStringLiteral(
        "QLineEdit{background:white;border:1px solid " KCSS_TEXT_FAINT
        ";border-radius:4px;padding:6px 10px;}"
        "QLineEdit:focus{border:2px solid " KCSS_ACCENT ";}"
        "QLineEdit:disabled{background:" KCSS_SURFACE_MUTED ";color:" KCSS_TEXT_FAINT ";}"));
    const DadiStockFieldRow row = dadiStockFieldRow(this, column, label, m_edit);
    m_caption = row.caption;
    m_caption->setObjectName(QStringLiteral("dadi-stock-field-label"));
    m_message = row.message;
    m_message->setObjectName(QStringLiteral("dadi-stock-field-message"));
    // textEdited fires for the user's typing only, not for setText(), which is why
    // DadiStockField::setText hides the message itself.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_message->hide(); });
}

QString DadiStockField::text() const
{
    return m_edit->text();
}

void DadiStockField::setText(const QString &text)
{
    m_edit->setText(text);
    m_message->hide();
}

void DadiStockField::setLabel(const QString &label)
{
    m_caption->setText(label);
}

// Runs the check and brings the message in line with its result, so a second call after a
// correction also clears the old message. A field without a check passes.
bool DadiStockField::validate()
{
    const std::optional<QString> problem = m_check ? m_check(m_edit->text()) : std::nullopt;
    m_message->setText(problem.value_or(QString()));
    m_message->setVisible(problem.has_value());
    return !problem;
}

QString DadiStockField::shownMessage() const
{
    // isHidden() tells whether the label itself was hidden, not whether it is on screen. A message
    // therefore counts even while the dialog around it is not shown; isVisible() would miss it.
    return m_message->isHidden() ? QString() : m_message->text();
}

DadiStockField *dadiStockDecimalField(const QString &label, const QString &invalidMessage,
                                      QWidget *parent)
{
    auto *field = new DadiStockField(
        label,
        [invalidMessage](const QString &text) -> std::optional<QString> {
            // Empty text passes, as do "12,5" and "0"; "-1" or letters give the message. The
            // message is copied into the check, which lives as long as the field.
            if (dadiStockDimensionOk(text))
                return std::nullopt;
            return invalidMessage;
        },
        parent);
    // Only a hint for on-screen keyboards. It filters nothing, so the check above is still what
    // decides.
    field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

DadiStockDimGrid::DadiStockDimGrid(QList<QWidget *> fields, QWidget *parent)
    : QWidget(parent), m_fields(std::move(fields))
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(16);
    for (QWidget *field : std::as_const(m_fields))
        field->setParent(this);
    // Gives the fields a place before the first resize event brings the real width.
    place(2);
}

void DadiStockDimGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(dadiStockDimColumns(width()));
}

// Resizing calls this for each new width, but the fields move only when the column count changes.
// removeWidget() takes a field out of the layout without deleting it or changing its parent.
void DadiStockDimGrid::place(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *field : std::as_const(m_fields))
        m_grid->removeWidget(field);
    // Fills row by row: with two columns the field at index 3 lands in row 1, column 1; with four
    // it lands in row 0, column 3.
    for (int i = 0; i < m_fields.size(); ++i)
        m_grid->addWidget(m_fields.at(i), i / columns, i % columns, Qt::AlignTop);
    // Goes through all four columns even when two are in use, because a grid layout keeps the
    // stretch of emptied columns. Going from four to two would otherwise leave half the width to
    // columns 2 and 3.
    for (int c = 0; c < 4; ++c) {
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        m_grid->setColumnMinimumWidth(c, 0);
    }
}

DadiStockTypeTile::DadiStockTypeTile(QString label, QString icon, QWidget *parent)
    : QAbstractButton(parent), m_icon(std::move(icon))
{
    setText(label);
    // Carries the whole label, since paintEvent may cut it after two lines.
    setToolTip(label.toHtmlEscaped());
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(kStockFlowChipWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DadiStockTypeTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize DadiStockTypeTile::sizeHint() const
{
    QFont font = this->font();
    font.setPixelSize(dadi_stock_type::kDadiStockTypeTilePx);
    font.setWeight(QFont::Bold);
    const QFontMetrics metrics(font);
    // Top margin 10, icon 23, gap 6, two text lines, bottom margin 10: with a line spacing of 14
    // that makes 77. Room for two lines is kept for short labels too, so tiles in a row match in
    // height. paintEvent uses the same numbers and the same font, so a change belongs in both.
    return {kStockFlowChipWidth, 10 + 23 + 6 + 2 * metrics.lineSpacing() + 10};
}

void DadiStockTypeTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    const bool on = m_selected;
    QColor fill = on ? KRole::kAccentSoft : QColor(Qt::white);
    if (!on && underMouse() && isEnabled())
        fill = KRole::kSurfaceSubtle;
    painter.fillPath(path, fill);
    painter.setPen(QPen(on ? KRole::kAccent : kCssColor(KCSS_TEXT, 0x1A), 1));
    painter.drawPath(path);
    const QColor iconColor = on ? KRole::kAccentStrong : KRole::kAccent;
    KFaIcons::paintSolid(painter, m_icon, QRectF(6, 10, width() - 12, 23), 18, iconColor);
    QFont font = this->font();
    font.setPixelSize(dadi_stock_type::kDadiStockTypeTilePx);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(on ? kStockFlowInk : kStockFlowLabel);
    // Two lines at most, the second cut with an ellipsis.
    const QFontMetrics metrics(font);
    const int lineWidth = width() - 12;
    QTextLayout flow(text(), font);
    flow.setTextOption(QTextOption(Qt::AlignHCenter));
    flow.beginLayout();
    QStringList lines;
    // Lets the text layout break the label at most twice. A label that fits on one line gets no
    // valid second line and ends the loop early.
    while (lines.size() < 2) {
        QTextLine line = flow.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        lines.append(text().mid(line.textStart(), line.textLength()).trimmed());
        // If text remains after the second line, that line is rebuilt from everything from its
        // start onward and then elided. Eliding only the part that fitted would show no ellipsis.
        if (lines.size() == 2 && line.textStart() + line.textLength() < text().size())
            lines.last() = metrics.elidedText(text().mid(line.textStart()).trimmed(),
                                              Qt::ElideRight, lineWidth);
    }
    flow.endLayout();
    // Starts just below the icon, at 39. A single line stays at the top and leaves the second
    // line's room empty.
    int y = 10 + 23 + 6;
    for (const QString &line : std::as_const(lines)) {
        painter.drawText(QRect(6, y, lineWidth, metrics.lineSpacing()), Qt::AlignCenter, line);
        y += metrics.lineSpacing();
    }
}

// ---- The photo.

void dadiSetStockPhotoSource(DadiStockPhotoSource source)
{
    // Applies to each later pick in the process; an empty source brings the picker back.
    stockFlowPhotoSource() = std::move(source);
}

// Returns nullopt when the sheet closes without a choice, when `context` is gone, or when neither
// a source nor a picker is there. The parameters are taken by value because the coroutine suspends
// and references could dangle by the time it resumes.
QCoro::Task<std::optional<QString>> dadiStockPickPhoto(QPointer<QWidget> context, QString lang,
                                                       QPointer<KImagePicker> picker)
{
    if (!context)
        co_return std::nullopt;
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("dadi-stock-photo-chooser");
    QCoro::Task<std::optional<QVariant>> asking =
        KOverlayHost::of(context)->showSheet(new StockFlowPhotoSheet(lang), std::move(options));
    const std::optional<QVariant> chosen = co_await std::move(asking);
    // The widget may have been destroyed while the sheet was open, so the pointer is tested again
    // before use.
    if (!chosen || !context)
        co_return std::nullopt;
    // Any result other than the camera's value counts as the gallery.
    const KImageSource source =
        chosen->toInt() == int(KImageSource::Camera) ? KImageSource::Camera : KImageSource::Library;
    // A source that was set goes before the picker, so `picker` may be null in that case.
    if (const DadiStockPhotoSource &test = stockFlowPhotoSource()) {
        QCoro::Task<std::optional<QString>> picking = test(context.data(), source);
        std::optional<QString> picked = co_await std::move(picking);
        co_return picked;
    }
    // Tested only now because the picker, too, can disappear during the wait.
    if (!picker)
        co_return std::nullopt;
    KImagePickOptions pickOptions;
    pickOptions.maxWidth = 0; // stored as taken: the dialog checks the size itself
    pickOptions.quality = 85;
    QCoro::Task<std::optional<QString>> picking = picker->pick(context.data(), source, pickOptions);
    std::optional<QString> picked = co_await std::move(picking);
    co_return picked;
}

// ---- The frame.

DadiStockFlowFrame::DadiStockFlowFrame(const DadiS &texts, const QString &key, const QString &icon,
                                       const QColor &accent, const QString &submitIcon,
                                       const QColor &submitColor, int maxWidth, QWidget *parent)
    : QWidget(parent), m_maxWidth(maxWidth)
{
    // The key prefixes the names of the parts, as in "<key>-title" or "<key>-close". setBody and
    // setLoadingBody build their names from it as well, so it must be set first.
    setObjectName(key);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *column = new QWidget;
    column->setObjectName(key + QStringLiteral("-column"));
    column->setAttribute(Qt::WA_StyledBackground);
    // The selector names the column alone, so the white background does not pass to the widgets
    // inside it. It is built from the object name, which therefore has to be set before.
    column->setStyleSheet(QLatin1Char('#') + column->objectName() +
                          QStringLiteral("{background:white;}"));
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    auto *titleBar = new QWidget(column);
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(20, 14, 10, 14);
    titleRow->setSpacing(10);
    titleRow->addWidget(new KFaIcon(icon, 20, accent, titleBar));
    // Starts empty; setTitle fills it.
    m_title = dadiDeviceLabel(QString(), dadi_stock_type::kDadiStockFlowFrameTitleExtraBoldPx,
                              QFont::ExtraBold, kStockFlowInk, titleBar);
    m_title->setObjectName(key + QStringLiteral("-title"));
    titleRow->addWidget(m_title, 1);
    m_close = new QToolButton(titleBar);
    m_close->setObjectName(key + QStringLiteral("-close"));
    m_close->setAutoRaise(true);
    m_close->setFixedSize(40, 40);
    m_close->setIcon(dadiStockIcon(QStringLiteral("fa-xmark"), kStockFlowGrey, 18));
    m_close->setIconSize(QSize(18, 18));
    // The cross and the cancel button both close with false, so the opener cannot tell them apart.
    connect(m_close, &QToolButton::clicked, this, [this] { closeWith(QVariant(false)); });
    titleRow->addWidget(m_close);
    rows->addWidget(titleBar);
    auto divider = [column] {
        auto *line = new QFrame(column);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background:" KCSS_BORDER ";border:none;"));
        return line;
    };
    rows->addWidget(divider());
    m_progress = KLoading::bar(column, 4);
    m_progress->setObjectName(key + QStringLiteral("-progress"));
    m_progress->hide();
    rows->addWidget(m_progress);

    m_scroll = new DadiStockFitScroll(column);
    m_scroll->setObjectName(key + QStringLiteral("-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Preferred lets the area take its content's height and shrink below it when the window is too
    // low; the body then scrolls while title and footer stay in place.
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea{background:white;}"));
    rows->addWidget(m_scroll);
    rows->addWidget(divider());

    auto *footer = new QWidget(column);
    auto *actions = new QHBoxLayout(footer);
    actions->setContentsMargins(16, 16, 16, 16);
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new QPushButton(texts.cancel(), footer);
    m_cancel->setObjectName(key + QStringLiteral("-cancel"));
    m_cancel->setMinimumHeight(48);
    m_cancel->setStyleSheet(dadiStockButtonStyle(kStockFlowGrey));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(QVariant(false)); });
    actions->addWidget(m_cancel);
    // Has no caption yet; only its icon and colour are set here.
    m_submit = new QPushButton(footer);
    m_submit->setObjectName(key + QStringLiteral("-submit"));
    m_submit->setMinimumHeight(48);
    m_submit->setIcon(dadiStockIcon(submitIcon, Qt::white));
    m_submit->setStyleSheet(dadiStockButtonStyle(submitColor));
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    actions->addWidget(m_submit);
    rows->addWidget(footer);
    // A short body leaves the room below the footer empty.
    rows->addStretch(1);

    m_station = new StockOperatorStation(DadiS(DadiApi::lang()), column, false, {}, this);
    outer->addWidget(m_station);
}

DadiStockFlowFrame::~DadiStockFlowFrame()
{
    m_closed = true;
}

// Takes over the body: the scroll area owns it from here and deletes the one it held before, so
// pointers into an old body must not be kept. The body's layout has to exist before the call, or
// the margins below are not applied. A name the body already has is kept, otherwise it becomes
// "<key>-body".
void DadiStockFlowFrame::setBody(QWidget *body)
{
    body->setObjectName(body->objectName().isEmpty() ? objectName() + QStringLiteral("-body")
                                                     : body->objectName());
    body->setAttribute(Qt::WA_StyledBackground);
    body->setStyleSheet(QLatin1Char('#') + body->objectName() +
                        QStringLiteral("{background:white;}"));
    if (body->layout())
        body->layout()->setContentsMargins(20, 16, 20, 20);
    m_scroll->setWidget(body);
    // Lets eventFilter notice when the body's size needs change.
    body->installEventFilter(this);
}

// Builds a body with three stacked parts: a spinner, a failure text with a retry button, and an
// empty form. None is hidden here, so the caller has to choose which one shows. The form comes
// without a layout.
DadiStockFlowFrame::LoadingBody DadiStockFlowFrame::setLoadingBody(const DadiS &texts,
                                                                   const QColor &red,
                                                                   std::function<void()> retry)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(14);
    LoadingBody parts;

    parts.loading = new QWidget(body);
    auto *loadingColumn = new QVBoxLayout(parts.loading);
    loadingColumn->addWidget(new KLoading(parts.loading), 0, Qt::AlignCenter);
    column->addWidget(parts.loading);

    parts.failed = new QWidget(body);
    parts.failed->setObjectName(objectName() + QStringLiteral("-failed"));
    auto *failedColumn = new QVBoxLayout(parts.failed);
    failedColumn->setContentsMargins(0, 12, 0, 12);
    failedColumn->setSpacing(KTheme::kSpaceM);
    failedColumn->addWidget(dadiDeviceLabel(texts.loadError(),
                                            dadi_stock_type::kSetLoadingBodyDemiBoldPx,
                                            QFont::DemiBold, red, parts.failed),
                            0, Qt::AlignHCenter);
    auto *again = new QPushButton(texts.retry(), parts.failed);
    again->setObjectName(objectName() + QStringLiteral("-retry"));
    again->setMinimumHeight(44);
    // With the frame as context, the connection ends when either the button or the frame goes.
    connect(again, &QPushButton::clicked, this, std::move(retry));
    failedColumn->addWidget(again, 0, Qt::AlignHCenter);
    column->addWidget(parts.failed);

    parts.form = new QWidget(body);
    parts.form->setObjectName(objectName() + QStringLiteral("-form"));
    column->addWidget(parts.form);
    column->addStretch(1);
    // Comes last because setBody replaces the margins of the layout made above.
    setBody(body);
    return parts;
}

// Closes the loop with DadiStockFitScroll::sizeHint: when a field message appears, the body gets a
// layout request, updateGeometry() makes the column ask for the hint again, and the area grows.
// The event is not consumed, so the body still handles it.
bool DadiStockFlowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The body's new height (a form shown, a message) reaches the column's layout.
    if (event->type() == QEvent::LayoutRequest && watched == m_scroll->widget())
        m_scroll->updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void DadiStockFlowFrame::setTitle(const QString &title)
{
    m_title->setText(title);
}

// Locks the ways out while a request runs: the two buttons here, and through m_busy also
// closeWith, handleBack, the back key and the overlay's back guard. The submit button keeps its
// state, so a dialog handles that one itself.
void DadiStockFlowFrame::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    m_close->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

void DadiStockFlowFrame::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    // Without an overlay this changes nothing yet; the flag is kept and showEvent applies it.
    applyOptions();
}

// Does nothing while busy, so a dialog calls setBusy(false) before it closes after a finished
// request.
void DadiStockFlowFrame::closeWith(const QVariant &result)
{
    if (m_busy || m_closed)
        return;
    // Set before the call so that a second close arriving during it is ignored, and taken back
    // only if the overlay refused. After a successful close no member is touched, since the frame
    // may be on its way out.
    m_closed = true;
    if (!KOverlayHost::close(this, result))
        m_closed = false;
}

// Scrolls so that the view's top sits at `share` of the visible height: a view at 700 in a
// viewport 400 high with share 0.25 gives 600. The view must lie inside the body, as mapTo() needs
// an ancestor.
void DadiStockFlowFrame::reveal(QWidget *view, double share, int baseMs)
{
    // After the current layout pass, so the view has its place.
    QTimer::singleShot(0, this, [this, share, baseMs, guard = QPointer<QWidget>(view)] {
        // The view, the body or the open state may be gone by the time the timer fires. The frame
        // itself is the timer's context, so its destruction cancels the call.
        if (!guard || m_closed || !m_scroll->widget())
            return;
        const QPoint at = guard->mapTo(m_scroll->widget(), QPoint(0, 0));
        QScrollBar *bar = m_scroll->verticalScrollBar();
        // The clamp keeps a view near either end of the body from asking for a position the bar
        // does not have.
        const int target = std::clamp(at.y() - int(m_scroll->viewport()->height() * share),
                                      bar->minimum(), bar->maximum());
        const int ms = KMotion::ms(baseMs);
        // With no duration the bar jumps straight to the target.
        if (ms <= 0) {
            bar->setValue(target);
            return;
        }
        // Without a start value the animation begins at the bar's current position. The bar owns
        // it, and it deletes itself when it stops.
        auto *motion = new QPropertyAnimation(bar, "value", bar);
        motion->setDuration(ms);
        motion->setEasingCurve(QEasingCurve::OutCubic);
        motion->setEndValue(target);
        motion->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

bool DadiStockFlowFrame::handleBack()
{
    // Busy, the back action stops here; idle, it goes on to the dialog, which closes.
    return m_busy;
}

void DadiStockFlowFrame::keyPressEvent(QKeyEvent *event)
{
    // Accepting the event keeps it from travelling on to the parent widgets, which could close the
    // dialog in the middle of a request.
    if (m_busy && kIsBackKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DadiStockFlowFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyOptions();
}

// Reads the overlay's present options, changes the ones named here and writes them back, so the
// others keep their values. Without options it leaves quietly, which makes it harmless to call
// before the frame is shown.
void DadiStockFlowFrame::applyOptions()
{
    std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this);
    if (!options)
        return;
    // A click beside the dialog must not close it and lose what was typed.
    options->barrierDismissible = false;
    options->maxWidth = m_maxWidth;
    options->sideGap = 20;
    options->edgeGap = 24;
    options->radius = 8;
    options->surface = Qt::white;
    options->fullWindow = m_fullScreen;
    options->transition = KTransition::None;
    // The options may outlive the frame, hence the guarded pointer. The answer runs opposite to
    // handleBack: true lets the back action through, when idle or when the frame is gone.
    options->backGuard = [self = QPointer<DadiStockFlowFrame>(this)] {
        return !self || !self->m_busy;
    };
    KOverlayHost::setOptions(this, *options);
}
