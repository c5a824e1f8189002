/*
 * Shows a list of printers, keeps one of them selected and hands each new selection to its owner
 * through `onChange`. On the first show, `start()` reads the last used printer and the registry,
 * lists the registry rows if nothing is listed yet, and passes them to `refresh()`, which scans,
 * merges and reads the label printers' state. `m_printers` is the one list behind it all: `pool()`
 * and `others()` filter it anew on each call, and `redraw()` brings the tiles in line with it, so
 * a change of state has to be followed by a redraw. The coroutines run between UI events, so after
 * an await they look at a QPointer to the picker before touching its members. Tiles hold a key
 * instead of a record, and clicks come back as keys to be looked up again.
 */
#include "dadi/dadi_printer_picker.h"
#include "dadi/dadi_theme.h"

#include "core/detach.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_type.h"
#include "dadi/model/dadi_api.h"
#include "dadi/model/dadi_texts.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QColor kPickerInk = KRole::kFloorBarText;
const QColor kPickerGrey = KRole::kTextMuted;
const QColor kPickerRadioOff = KRole::kTextFaint;
// The accent of the selected look: the tile's border blends from `kPickerBorder` to this colour,
// and its fill from white to `kPickerBlueFill`, both by the same fraction.
const QColor kPickerBlue = KRole::kAccent;
const QColor kPickerBlueFill = KRole::kAccentSoft;
const QColor kPickerBorder = KRole::kBorder;
const QColor kPickerRed = KRole::kDangerStrong;
const QColor kPickerAmber = KRole::kWarningStrong;

/// Makes `label` a plain-text line in one colour, pixel size and weight, with a view key.
template <typename Label>
Label *pickerStyled(Label *label, int pixelSize, QFont::Weight weight, const QColor &colour,
                    const QString &name)
{
    label->setObjectName(name);
    // Printer names, places and status texts are shown through these labels. Under QLabel's
    // default auto-detection, a text that looks like HTML would be rendered as markup instead of
    // being shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setFont(KKitStyle::font(pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The label is made without a parent. The layout it is added to gives it one, so a label that is
// never added would have no owner.
QLabel *pickerLabel(const QString &text, int pixelSize, QFont::Weight weight, const QColor &colour,
                    const QString &name)
{
    return pickerStyled(new QLabel(text), pixelSize, weight, colour, name);
}

// `key` serves twice, as the text key of the chip and as its "chipKey" property. `ink` is the
// chip's text colour and `fill` its background.
struct PickerState {
    QString key;
    QColor ink;
    QColor fill;
};

/// The state chip of a printer; no key when a spinner stands for a state still being read.
std::optional<PickerState> pickerStateOf(const DadiPrinter &printer)
{
    // A recognised state wins whether or not the printer was found: "offline" gives the offline
    // chip even when `found` is false. Only a state outside this list, the empty one included,
    // goes on to the `found` test below.
    const QString &state = printer.state;
    if (state == QLatin1String("idle"))
        return PickerState{state, KRole::kSuccessDeep, KRole::kSuccessTint};
    if (state == QLatin1String("printing"))
        return PickerState{state, KRole::kAccentStrong, KRole::kAccentTint};
    if (state == QLatin1String("stopped"))
        return PickerState{state, KRole::kDangerStrong, KRole::kDangerTint};
    if (state == QLatin1String("offline"))
        return PickerState{state, KRole::kWarningDeep, KRole::kWarningTint};
    if (state == QLatin1String("permission"))
        return PickerState{state, DadiTokens::kPrinterBusy, KRole::kAttentionTint};
    // Found but without a recognised state gives no chip, and the tile shows its spinner. The same
    // state on a printer that was not found gives "not_seen", so a printer that is merely
    // registered does not spin.
    if (printer.found)
        return std::nullopt;
    return PickerState{QStringLiteral("not_seen"), KRole::kTextSecondary, KRole::kSurfaceMuted};
}

QString pickerConnectionIcon(const DadiPrinter &printer)
{
    // The connection decides first. For a connection other than "usb" and "cups" the printer's
    // type decides: a label printer gets the wifi icon, another one the plain printer icon.
    if (printer.connection == QLatin1String("usb"))
        return QStringLiteral("usb");
    if (printer.connection == QLatin1String("cups"))
        return QStringLiteral("desktop_windows");
    return printer.isLabel() ? QStringLiteral("wifi") : QStringLiteral("print");
}

QColor pickerMix(const QColor &from, const QColor &to, double t)
{
    // Blends each channel linearly: red 1.0 towards 0.8 at `t` 0.5 gives 0.9. `t` has to stay
    // within 0 to 1, as `fromRgbF` takes channels in that range. Alpha is not carried over, so the
    // result is opaque.
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

/// One line of a tile: elided at the right instead of widening the tile.
class PickerLineLabel final : public QLabel {
public:
    using QLabel::QLabel;
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // QLabel would report the width of the whole unwrapped text as its minimum, and the layout
        // would not go below it. Zero lets the line shrink, while the height still comes from the
        // font.
        return {0, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // The text is elided at paint time against the present width, so a resize needs no further
        // work and `text()` keeps the full string.
        painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

QLabel *pickerLine(int pixelSize, QFont::Weight weight, const QColor &colour, const QString &name)
{
    QLabel *label = pickerStyled(new PickerLineLabel, pixelSize, weight, colour, name);
    // With `Ignored` the width of the text plays no part in the layout. The line takes what its
    // column is given, and a long title cannot push the chip or the edit button out of the tile.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

/// The naming dialog's content: name, place, for a label printer the roll width, and the
/// buttons. Closes with a map {"name", "place", "roll"} on save and false on cancel.
QWidget *pickerNameForm(const DadiPrinter &printer)
{
    // Created without a parent, since `rename()` passes it to the overlay host. The value given to
    // `KOverlayHost::close` is what `rename()` gets back from its await.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("dadi-printer-name-form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(10);
    column->addWidget(pickerLabel(dadiPrinterText(QStringLiteral("rename")),
                                  dadi_type::kPrinterPickerNameTitlePx, QFont::ExtraBold,
                                  kPickerInk, QStringLiteral("dadi-printer-name-title")));
    // The model and the link are collected first and joined afterwards, so an empty part leaves no
    // stray separator: a USB printer without a model reads just "USB".
    QStringList line;
    if (!printer.model.isEmpty())
        line << printer.model;
    const QString link =
        printer.connection == QLatin1String("usb") ? QStringLiteral("USB") : printer.ip;
    if (!link.isEmpty())
        line << link;
    QLabel *model =
        pickerLabel(line.join(QStringLiteral(" · ")), dadi_type::kPrinterPickerModelPx,
                    QFont::Normal, kPickerGrey, QStringLiteral("dadi-printer-name-model"));
    column->addWidget(model);

    column->addWidget(pickerLabel(dadiPrinterText(QStringLiteral("name")),
                                  dadi_type::kPrinterPickerNameCaptionPx, QFont::DemiBold,
                                  kPickerInk, QStringLiteral("dadi-printer-name-caption")));
    auto *name = new QLineEdit(printer.name);
    name->setObjectName(QStringLiteral("dadi-printer-name-field"));
    name->setPlaceholderText(dadiPrinterText(QStringLiteral("name_hint")));
    name->setMinimumHeight(40);
    column->addWidget(name);
    column->addWidget(pickerLabel(dadiPrinterText(QStringLiteral("place")),
                                  dadi_type::kPrinterPickerPlaceCaptionPx, QFont::DemiBold,
                                  kPickerInk, QStringLiteral("dadi-printer-place-caption")));
    auto *place = new QLineEdit(printer.place);
    place->setObjectName(QStringLiteral("dadi-printer-place-field"));
    place->setMinimumHeight(40);
    column->addWidget(place);

    // Stays null for a printer that is not a label printer. The save handler tests it before
    // asking for a width.
    QButtonGroup *rolls = nullptr;
    if (printer.isLabel()) {
        column->addWidget(pickerLabel(dadiPrinterText(QStringLiteral("roll")),
                                      dadi_type::kPrinterPickerRollCaptionPx, QFont::DemiBold,
                                      kPickerInk, QStringLiteral("dadi-printer-roll-caption")));
        auto *row = new QHBoxLayout;
        row->setSpacing(14);
        rolls = new QButtonGroup(form);
        // The number is the width in millimetres and also the button's id in the group, with 0
        // standing for automatic. The save handler reads the id back as the width, so a new choice
        // needs its real width here.
        const std::pair<int, QString> choices[] = {
            {0, dadiPrinterText(QStringLiteral("roll_auto"))},
            {62, QStringLiteral("62 mm")},
            {58, QStringLiteral("58 mm")},
        };
        for (const auto &[width, text] : choices) {
            auto *choice = new QRadioButton(text);
            choice->setObjectName(QStringLiteral("dadi-printer-roll-%1").arg(width));
            // A printer without a stored width counts as 0 and so starts on the automatic choice.
            choice->setChecked(printer.rollMm.value_or(0) == width);
            rolls->addButton(choice, width);
            row->addWidget(choice);
        }
        // A stored width that is not offered, say 50, matches none of the three buttons. Automatic
        // is then checked, so that the group does not open without a choice.
        if (!rolls->checkedButton())
            rolls->button(0)->setChecked(true);
        row->addStretch(1);
        column->addLayout(row);
    }
    QLabel *note =
        pickerLabel(dadiPrinterText(QStringLiteral("saved_all")), dadi_type::kPrinterPickerNotePx,
                    QFont::Normal, kPickerGrey, QStringLiteral("dadi-printer-name-note"));
    note->setWordWrap(true);
    column->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(dadiPrinterText(QStringLiteral("cancel")));
    cancel->setObjectName(QStringLiteral("dadi-printer-name-cancel"));
    cancel->setMinimumHeight(40);
    cancel->setStyleSheet(QStringLiteral(
        "QPushButton { background: white; color: " KCSS_TEXT_BODY "; border: 1px solid"
        " " KCSS_BORDER_STRONG "; border-radius: 10px; padding: 0 18px; font-weight: 600; }"));
    auto *save = new QPushButton(dadiPrinterText(QStringLiteral("save")));
    save->setObjectName(QStringLiteral("dadi-printer-name-save"));
    save->setMinimumHeight(40);
    save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                       " border-radius: 10px; padding: 0 18px; font-weight: 700; }")
                            .arg(kPickerBlue.name()));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);

    // `false` is not a map, and that is how `rename()` tells a cancel from a save.
    QObject::connect(cancel, &QPushButton::clicked, form,
                     [form] { KOverlayHost::close(form, QVariant(false)); });
    QObject::connect(save, &QPushButton::clicked, form, [form, name, place, rolls] {
        QVariantMap values{{QStringLiteral("name"), name->text().trimmed()},
                           {QStringLiteral("place"), place->text().trimmed()}};
        // "roll" is put in the map only for a real width: 62 adds it, while automatic (id 0)
        // leaves it out, as does a printer without roll buttons. `rename()` turns the missing
        // entry into an empty optional.
        if (rolls && rolls->checkedId() > 0)
            values.insert(QStringLiteral("roll"), rolls->checkedId());
        KOverlayHost::close(form, QVariant(values));
    });
    // The form is not in a window yet at this point, so the focus is asked for on the next turn of
    // the event loop. With `name` as the timer's context, the call is dropped if the field is gone
    // by then.
    QTimer::singleShot(0, name, [name] { name->setFocus(Qt::OtherFocusReason); });
    return form;
}

} // namespace

// Looks the key up under the "dadi.printer." prefix in the current language, so "rename" is read
// as "dadi.printer.rename". When there is no text the bare key is returned, which keeps a label
// from being blank.
QString dadiPrinterText(const QString &key)
{
    const QString text =
        dadiDeviceText(DadiS(DadiApi::lang()), QStringLiteral("dadi.printer.") + key);
    return text.isEmpty() ? key : text;
}

/// One printer of the list: a rounded card whose selected look fades in over 200 ms, the radio
/// mark, the connection icon, title, place line, the red status text of a stopped printer, the
/// state chip and the edit button. Owned by the picker; UI thread.
class DadiPrinterTile final : public QWidget {
    Q_OBJECT
public:
    // Builds the widgets once and leaves what they show to `present()`. Only the key is kept from
    // the printer, because `redraw()` compares keys to decide whether a tile can stay.
    DadiPrinterTile(QString key, QWidget *parent = nullptr) : QWidget(parent), m_key(std::move(key))
    {
        setObjectName(QStringLiteral("dadi-printer-tile"));
        setProperty("printerKey", m_key);
        auto *row = new QHBoxLayout(this);
        row->setSpacing(KTheme::kSpaceM);
        m_radio = new QLabel;
        m_radio->setObjectName(QStringLiteral("dadi-printer-radio"));
        row->addWidget(m_radio, 0, Qt::AlignVCenter);
        m_icon = new QLabel;
        row->addWidget(m_icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = pickerLine(dadi_type::kPrinterPickerTitlePx, QFont::ExtraBold, kPickerInk,
                             QStringLiteral("dadi-printer-title"));
        m_where = pickerLine(dadi_type::kPrinterPickerWherePx, QFont::Normal, kPickerGrey,
                             QStringLiteral("dadi-printer-where"));
        m_status = pickerLabel(QString(), dadi_type::kPrinterPickerStatusPx, QFont::DemiBold,
                               kPickerRed, QStringLiteral("dadi-printer-status"));
        m_status->setWordWrap(true);
        m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Caps the wrapped status at two lines: with a line spacing of 16 px the limit is 34 px. A
        // long message is cut there instead of stretching the tile.
        m_status->setMaximumHeight(m_status->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(m_title);
        texts->addWidget(m_where);
        texts->addWidget(m_status);
        row->addLayout(texts, 1);
        m_chip = pickerLabel(QString(), dadi_type::kPrinterPickerChipPx, QFont::ExtraBold,
                             kPickerInk, QStringLiteral("dadi-printer-chip"));
        row->addWidget(m_chip, 0, Qt::AlignVCenter);
        m_spinner = new KLoading(14, kPickerBlue);
        row->addWidget(m_spinner, 0, Qt::AlignVCenter);
        m_edit = new QToolButton;
        m_edit->setObjectName(QStringLiteral("dadi-printer-rename"));
        m_edit->setIcon(KIcons::named(QStringLiteral("edit"), kPickerGrey));
        m_edit->setIconSize(QSize(20, 20));
        m_edit->setAutoRaise(true);
        // Tooltips render text that looks like rich text, so the translation is escaped to appear
        // literally.
        m_edit->setToolTip(dadiPrinterText(QStringLiteral("rename")).toHtmlEscaped());
        connect(m_edit, &QToolButton::clicked, this, &DadiPrinterTile::renameAsked);
        row->addWidget(m_edit, 0, Qt::AlignVCenter);
        m_fade.setStartValue(0.0);
        m_fade.setEndValue(1.0);
        // The animation paints nothing itself. It moves `m_mix`, which `paintEvent()` reads for
        // the border width and both colours.
        connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_mix = value.toDouble();
            update();
        });
    }

    [[nodiscard]] const QString &key() const { return m_key; }

    // Brings the whole tile in line with one record. `redraw()` calls it on tiles that stay as
    // well as on new ones, so it has to set each part again, including the ones that go back to
    // hidden.
    void present(const DadiPrinter &printer, bool selected, bool last, bool compact, bool enabled,
                 bool choosable)
    {
        // Both have to hold for a click to count. Printers listed apart are passed with
        // `choosable` false and stay unclickable even while the picker is enabled.
        m_choosable = choosable && enabled;
        layout()->setContentsMargins(compact ? 10 : 14, compact ? 8 : 12, compact ? 6 : 10,
                                     compact ? 8 : 12);
        const qreal ratio = devicePixelRatioF();
        m_radio->setPixmap(KIcons::pixmap(selected ? QStringLiteral("radio_button_checked")
                                                   : QStringLiteral("radio_button_unchecked"),
                                          22, selected ? kPickerBlue : kPickerRadioOff, ratio));
        m_icon->setPixmap(KIcons::pixmap(pickerConnectionIcon(printer), 22, kPickerInk, ratio));
        m_title->setText(printer.title());
        // Place and "last used" share one line. With neither of them the label is hidden, so it
        // does not keep an empty row under the title.
        QStringList where;
        if (!printer.where().isEmpty())
            where << printer.where();
        if (last)
            where << dadiPrinterText(QStringLiteral("last"));
        m_where->setText(where.join(QStringLiteral(" · ")));
        m_where->setVisible(!where.isEmpty());
        // The status text is shown only for "stopped" and only when there is one. In other states
        // the label is emptied and hidden, so an old message does not linger after the printer
        // recovers.
        const bool stopped =
            printer.state == QLatin1String("stopped") && !printer.statusText.isEmpty();
        m_status->setText(stopped ? printer.statusText : QString());
        m_status->setVisible(stopped);
        const std::optional<PickerState> chip = pickerStateOf(printer);
        m_chip->setVisible(chip.has_value());
        // Chip and spinner exclude each other: the spinner shows exactly when `pickerStateOf()`
        // gave no chip.
        m_spinner->setVisible(!chip);
        if (chip) {
            m_chip->setText(dadiPrinterText(chip->key));
            m_chip->setProperty("chipKey", chip->key);
            m_chip->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2;"
                                                 " border-radius: 11px; padding: 3px 10px; }")
                                      .arg(chip->ink.name(), chip->fill.name()));
        }
        // Printers connected through "cups" get no edit button, so the naming dialog cannot be
        // opened from their tile.
        m_edit->setVisible(printer.connection != QLatin1String("cups"));
        m_edit->setEnabled(enabled);
        setCursor(m_choosable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const double target = selected ? 1.0 : 0.0;
        // The first call jumps straight to the selected or plain look. A newly built tile would
        // otherwise fade in its selection each time the list is rebuilt.
        if (!m_shown) {
            m_shown = true;
            m_mix = target;
            update();
        } else if (target != m_target) {
            m_fade.stop();
            // The fade starts from the look on screen. If a selection is taken back when `m_mix`
            // has reached 0.4, the tile goes from 0.4 down to 0 without jumping to 1 first.
            m_fade.setStartValue(m_mix);
            m_fade.setEndValue(target);
            m_fade.setDuration(KMotion::ms(200));
            // With no time to animate, the final look is set directly and painted once.
            if (m_fade.duration() <= 0) {
                m_mix = target;
                update();
            } else {
                m_fade.start();
            }
        }
        // Remembered so that later redraws with the same selection do not restart a fade that is
        // already running.
        m_target = target;
        setProperty("selected", selected);
    }

Q_SIGNALS:
    void chosen();
    void renameAsked();

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double width = 1.0 + m_mix;
        // The pen is centred on the path, so the box is inset by half its width to keep the stroke
        // inside the widget. Unselected that is a 1 px line inset by 0.5, selected a 2 px line
        // inset by 1.
        const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        QPainterPath path;
        path.addRoundedRect(box, 14, 14);
        painter.fillPath(path, pickerMix(Qt::white, kPickerBlueFill, m_mix));
        painter.setPen(QPen(pickerMix(kPickerBorder, kPickerBlue, m_mix), width));
        painter.drawPath(path);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Taken, so the release comes back here even when a label is under the pointer.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A click counts on release and only inside the tile, so pressing and then dragging off it
        // cancels the choice.
        if (event->button() == Qt::LeftButton && m_choosable &&
            rect().contains(event->position().toPoint()))
            Q_EMIT chosen();
    }

private:
    QString m_key;
    QLabel *m_radio = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_where = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_chip = nullptr;
    KLoading *m_spinner = nullptr;
    QToolButton *m_edit = nullptr;
    QVariantAnimation m_fade;
    // How far the selected look is drawn at this moment, from 0 (plain) to 1 (selected).
    double m_mix = 0.0;
    // The look the tile is heading for, 0 or 1. The starting -1 matches neither and is replaced by
    // the first `present()`.
    double m_target = -1.0;
    bool m_shown = false;
    bool m_choosable = false;
};

// Builds the fixed parts and draws the empty state. Loading waits for the first show, so a picker
// that is never shown does not scan.
DadiPrinterPicker::DadiPrinterPicker(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("dadi-printer-picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    m_heading =
        pickerLabel(dadiPrinterText(QStringLiteral("printer")), dadi_type::kPrinterPickerHeadingPx,
                    QFont::Black, kPickerInk, QStringLiteral("dadi-printer-heading"));
    head->addWidget(m_heading);
    head->addStretch(1);
    m_spinner = new KLoading(16, kPickerGrey);
    head->addWidget(m_spinner);
    m_searching = pickerLabel(dadiPrinterText(QStringLiteral("searching")),
                              dadi_type::kPrinterPickerSearchingPx, QFont::Normal, kPickerGrey,
                              QStringLiteral("dadi-printer-searching"));
    m_searching->setWordWrap(true);
    head->addWidget(m_searching, 1);
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("dadi-printer-refresh"));
    m_refresh->setIcon(KIcons::named(QStringLiteral("refresh"), kPickerBlue));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(dadiPrinterText(QStringLiteral("refresh")).toHtmlEscaped());
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        // Called without rows, so a refresh by hand reads the registry again as well as scanning.
        if (m_options.enabled)
            kDetach(refresh(), QStringLiteral("refreshing the printer list"));
    });
    head->addWidget(m_refresh);
    column->addLayout(head);

    m_tiles = new QWidget;
    m_tileColumn = new QVBoxLayout(m_tiles);
    m_tileColumn->setContentsMargins(0, 0, 0, 0);
    m_tileColumn->setSpacing(KTheme::kSpaceS);
    column->addWidget(m_tiles);

    m_none = pickerLabel(dadiPrinterText(QStringLiteral("none")), dadi_type::kPrinterPickerNonePx,
                         QFont::Bold, kPickerAmber, QStringLiteral("dadi-printer-none"));
    m_none->setWordWrap(true);
    column->addWidget(m_none);
    m_errorLabel = pickerLabel(QString(), dadi_type::kPrinterPickerErrorLabelPx, QFont::Bold,
                               kPickerRed, QStringLiteral("dadi-printer-error"));
    m_errorLabel->setWordWrap(true);
    column->addWidget(m_errorLabel);

    m_othersButton = new QToolButton;
    m_othersButton->setObjectName(QStringLiteral("dadi-printer-others"));
    m_othersButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_othersButton->setAutoRaise(true);
    connect(m_othersButton, &QToolButton::clicked, this, [this] { setOthersOpen(!m_othersOpen); });
    column->addWidget(m_othersButton, 0, Qt::AlignLeft);
    // Holds the printers that are listed but cannot be chosen. `redraw()` tells the two groups of
    // tiles apart by their parent, so a tile has to be created in the right holder.
    m_otherTiles = new QWidget;
    m_otherColumn = new QVBoxLayout(m_otherTiles);
    m_otherColumn->setContentsMargins(0, 0, 0, 0);
    m_otherColumn->setSpacing(KTheme::kSpaceS);
    column->addWidget(m_otherTiles);
    redraw();
}

DadiPrinterPicker::~DadiPrinterPicker() = default;

void DadiPrinterPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it reappears. The flag limits the automatic load to the
    // first one.
    if (m_started)
        return;
    m_started = true;
    kDetach(start(), QStringLiteral("loading the printer list"));
}

QCoro::Task<void> DadiPrinterPicker::start()
{
    QPointer<DadiPrinterPicker> self(this);
    // Read before a list is shown, because `showList()` picks a default at once and its rules look
    // at `m_lastUsed`.
    const QString last = co_await DadiPrinters::lastUsed();
    if (!self)
        co_return;
    m_lastUsed = last;
    const QList<DadiPrinterRow> rows = co_await DadiPrinters::registry();
    if (!self)
        co_return;
    // The refresh button works during the awaits above, so a refresh may already have filled the
    // list. Its result is then left in place instead of being replaced by registry rows alone.
    if (m_printers.isEmpty()) {
        // Merging with no scanned printers gives a list to show and choose from before the slower
        // scan has finished.
        const QList<DadiPrinter> merged = co_await DadiPrinters::merge({}, rows, false);
        if (!self)
            co_return;
        showList(merged);
    }
    // The rows just read are handed on, which saves a second read of the registry. If another
    // refresh is running, this call returns at once.
    co_await refresh(rows);
}

QCoro::Task<void> DadiPrinterPicker::refresh(std::optional<QList<DadiPrinterRow>> reg)
{
    // One refresh at a time: the flag is set before the first await, so a second call made in the
    // meantime returns without scanning.
    if (m_busy)
        co_return;
    QPointer<DadiPrinterPicker> self(this);
    m_busy = true;
    m_error.clear();
    redraw();
    try {
        const QList<DadiPrinter> found = co_await DadiPrinters::scan();
        if (!self)
            co_return;
        QList<DadiPrinterRow> rows;
        if (reg) {
            rows = *reg;
        } else {
            rows = co_await DadiPrinters::registry();
            if (!self)
                co_return;
        }
        const QList<DadiPrinter> merged = co_await DadiPrinters::merge(found, rows, true);
        if (!self)
            co_return;
        showList(merged);
        // The label printers are copied out first. `m_printers` can be replaced while a read is
        // awaited, and a loop running over it directly would then walk a list that is gone.
        QList<DadiPrinter> toRead;
        for (const DadiPrinter &printer : m_printers)
            if (printer.found && printer.isLabel())
                toRead.append(printer);
        for (const DadiPrinter &printer : toRead) {
            co_await DadiPrinters::readState(printer);
            if (!self)
                co_return;
            redraw();
        }
    } catch (...) {
        // Clearing the flag here keeps a failed scan from blocking later refreshes and leaving the
        // spinner on. The exception still goes on to the awaiting caller, even when the picker
        // itself is gone.
        if (self) {
            m_busy = false;
            redraw();
        }
        throw;
    }
    m_busy = false;
    // Counts only refreshes that ran to the end. One that failed, or was turned away because
    // another was running, adds nothing.
    ++m_refreshes;
    redraw();
}

bool DadiPrinterPicker::inPool(const DadiPrinter &printer) const
{
    // With `labelsOnly` on, `kind` is not looked at and label printers alone can be chosen.
    // Otherwise the printer's kind has to equal the one asked for.
    return m_options.labelsOnly ? printer.isLabel() : printer.kind == m_options.kind;
}

bool DadiPrinterPicker::isOther(const DadiPrinter &printer) const
{
    // Empty unless `labelsOnly` is on. Without it, a printer of another kind is in neither group
    // and is not shown at all.
    return m_options.labelsOnly && !printer.isLabel();
}

QList<DadiPrinter> DadiPrinterPicker::pool() const
{
    QList<DadiPrinter> list;
    for (const DadiPrinter &printer : m_printers)
        if (inPool(printer))
            list.append(printer);
    return list;
}

QList<DadiPrinter> DadiPrinterPicker::others() const
{
    QList<DadiPrinter> list;
    for (const DadiPrinter &printer : m_printers)
        if (isOther(printer))
            list.append(printer);
    return list;
}

// The pointer leads into `m_printers` and is good only until the list is replaced. Callers look
// the key up again after an await instead of keeping it.
DadiPrinter *DadiPrinterPicker::listed(const QString &key)
{
    for (DadiPrinter &printer : m_printers)
        if (printer.key() == key)
            return &printer;
    return nullptr;
}

void DadiPrinterPicker::showList(QList<DadiPrinter> list)
{
    m_printers = std::move(list);
    // The selection is a copy from the older list. Marking it as not current makes `pickDefault()`
    // select the same printer again, so the copy is renewed and the owner hears of it.
    m_selectionCurrent = false;
    redraw();
    pickDefault();
}

void DadiPrinterPicker::pickDefault()
{
    const QList<DadiPrinter> choosable = pool();
    if (choosable.isEmpty()) {
        // With nothing to choose from, the selection is dropped. The owner is told only if there
        // was one to drop.
        if (m_selection)
            clearSelection();
        return;
    }
    const QString current = m_selection ? m_selection->key() : QString();
    // The first rule with a match wins, and list order decides within a rule. With no selection,
    // last used A not found and a found USB printer B, the third rule hits A before the fourth can
    // reach B. A current selection goes before everything else, so a refresh does not move the
    // user's choice.
    const std::function<bool(const DadiPrinter &)> rules[] = {
        [&](const DadiPrinter &p) { return !current.isEmpty() && p.key() == current; },
        [&](const DadiPrinter &p) {
            return !m_lastUsed.isEmpty() && p.key() == m_lastUsed && p.found;
        },
        [&](const DadiPrinter &p) { return !m_lastUsed.isEmpty() && p.key() == m_lastUsed; },
        [](const DadiPrinter &p) { return p.isUsbDevice() && p.found; },
        [](const DadiPrinter &p) { return p.found; },
    };
    // The fallback when no rule matches, for example a list of registered printers of which none
    // was found. The pointer leads into the local `choosable`, and `select()` takes its copy
    // before that goes away.
    const DadiPrinter *picked = &choosable.first();
    for (const auto &rule : rules) {
        const auto hit = std::find_if(choosable.cbegin(), choosable.cend(), rule);
        if (hit != choosable.cend()) {
            picked = &*hit;
            break;
        }
    }
    // The same printer from the same list is not selected again, so the owner gets no callback for
    // a pick that changes nothing.
    if (m_selection && m_selectionCurrent && m_selection->key() == picked->key())
        return;
    select(*picked);
}

void DadiPrinterPicker::select(const DadiPrinter &printer)
{
    // The selection is a copy of its own, separate from the list entry. A later change to the
    // entry has to be made here too, as `rename()` does.
    m_selection = printer;
    m_selectionCurrent = true;
    // The tiles are redrawn before the owner is told, so they already show the new choice while
    // its callback runs.
    redraw();
    if (m_options.onChange)
        m_options.onChange(m_selection);
}

void DadiPrinterPicker::clearSelection()
{
    m_selection.reset();
    m_selectionCurrent = false;
    redraw();
    if (m_options.onChange)
        m_options.onChange(std::nullopt);
}

void DadiPrinterPicker::pickSoon()
{
    QPointer<DadiPrinterPicker> self(this);
    // Waiting one turn of the event loop keeps `onChange` from running inside the owner's own call
    // to a setter. If `setKind()` and `setLabelsOnly()` are called together, the first pick
    // already sees both changes and the second finds nothing left to do. A picker that is hidden
    // by then is skipped.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible())
            self->pickDefault();
    });
}

QCoro::Task<void> DadiPrinterPicker::choose(QString key)
{
    if (!m_options.enabled)
        co_return;
    // The tile may have been drawn from an earlier state, so the key is checked again against the
    // present list and pool. An unknown or unsuitable key ends here without a message.
    const DadiPrinter *tapped = listed(key);
    if (!tapped || !inPool(*tapped))
        co_return;
    QPointer<DadiPrinterPicker> self(this);
    if (tapped->brotherUsb() && !tapped->permission) {
        // The request works on a copy, which lives in the coroutine. The list entry behind
        // `tapped` could be replaced while the user is answering.
        DadiPrinter record = *tapped;
        const bool granted = co_await DadiPrinters::askUsb(&record);
        if (!self)
            co_return;
        // On a refusal the previous selection stays, and the error line says whether a PIN is
        // needed or access was denied.
        if (!granted) {
            m_error = dadiPrinterText(DadiPrinters::lastUsbError() == QLatin1String("USB_NEEDS_PIN")
                                          ? QStringLiteral("usb_pin")
                                          : QStringLiteral("usb_denied"));
            redraw();
            co_return;
        }
        m_error.clear();
        // The answer is written back to the entry if the key is still listed, so the new
        // permission is seen on the next choice and the user is not asked again.
        if (DadiPrinter *now = listed(key)) {
            now->permission = record.permission;
            now->state = record.state;
        }
        co_await DadiPrinters::readState(record);
        if (!self)
            co_return;
        redraw();
    }
    // Looked up once more, as `tapped` may no longer be valid after the awaits. If the printer has
    // left the list in the meantime, nothing is selected.
    if (const DadiPrinter *now = listed(key))
        select(*now);
}

QCoro::Task<void> DadiPrinterPicker::rename(QString key)
{
    if (!m_options.enabled)
        co_return;
    const DadiPrinter *shown = listed(key);
    if (!shown)
        co_return;
    QPointer<DadiPrinterPicker> self(this);
    // The dialog can stay open for long while a refresh replaces the list, so the form and the
    // save both work on this copy.
    DadiPrinter record = *shown;
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.maxWidth = 460;
    options.objectName = QStringLiteral("dadi-printer-name-dialog");
    KOverlayHost *host = KOverlayHost::of(this);
    const std::optional<QVariant> result =
        co_await host->showDialog(pickerNameForm(record), options);
    // Only Save closes the form with a map. A cancel gives `false`, and a dialog ended without a
    // value gives no result; both leave the printer as it was.
    if (!self || !result || result->typeId() != QMetaType::QVariantMap)
        co_return;
    const QVariantMap values = result->toMap();
    const std::optional<int> roll =
        values.contains(QStringLiteral("roll"))
            ? std::optional<int>(values.value(QStringLiteral("roll")).toInt())
            : std::nullopt;
    std::optional<DadiPrinterRow> saved;
    try {
        saved =
            co_await DadiPrinters::save(&record, values.value(QStringLiteral("name")).toString(),
                                        values.value(QStringLiteral("place")).toString(), roll);
    } catch (...) {
        // A failed save counts as not saved: the list and the selection keep their old names, and
        // the exception does not leave this function.
        saved.reset();
    }
    if (!self)
        co_return;
    if (saved) {
        // Only the naming fields are taken over. State, permission and `found` may have been
        // refreshed while the dialog was open, and the older copy would undo that.
        auto takeOver = [&record](DadiPrinter &held) {
            held.name = record.name;
            held.place = record.place;
            held.rollMm = record.rollMm;
            held.registryId = record.registryId;
        };
        if (DadiPrinter *now = listed(key))
            takeOver(*now);
        // The selection is its own copy, so it takes the new name separately. The owner is told
        // because the record it was given still has the old one.
        if (m_selection && m_selection->key() == key) {
            takeOver(*m_selection);
            if (m_options.onChange)
                m_options.onChange(m_selection);
        }
    }
    redraw();
}

void DadiPrinterPicker::setChoiceEnabled(bool enabled)
{
    if (m_options.enabled == enabled)
        return;
    // This only gates what the user can do: choosing, renaming and refreshing by hand. A refresh
    // already under way runs on.
    m_options.enabled = enabled;
    redraw();
}

void DadiPrinterPicker::setCompact(bool compact)
{
    if (m_options.compact == compact)
        return;
    m_options.compact = compact;
    redraw();
}

void DadiPrinterPicker::setLabelsOnly(bool labelsOnly)
{
    if (m_options.labelsOnly == labelsOnly)
        return;
    m_options.labelsOnly = labelsOnly;
    // The groups are redrawn at once, while the new default is picked on the next turn. In
    // between, a selection that has left the pool is marked on no tile.
    redraw();
    pickSoon();
}

void DadiPrinterPicker::setKind(const QString &kind)
{
    if (m_options.kind == kind)
        return;
    m_options.kind = kind;
    redraw();
    pickSoon();
}

void DadiPrinterPicker::setOthersOpen(bool open)
{
    m_othersOpen = open;
    redraw();
}

// Derives the whole view from the members, so it can be called after a change of state without
// knowing what changed. It does not touch the selection or call the owner.
void DadiPrinterPicker::redraw()
{
    const bool enabled = m_options.enabled;
    m_spinner->setVisible(m_busy);
    m_searching->setVisible(m_busy);
    m_refresh->setVisible(!m_busy);
    m_refresh->setEnabled(enabled);

    const QList<DadiPrinter> choosable = pool();
    const QList<DadiPrinter> apart = others();
    // Describes the tiles that should exist: with A and B choosable and C apart the list is A, B,
    // "other:C". The prefix makes a printer that moves between the groups count as changed, so it
    // gets a new tile in the other holder.
    QStringList keys;
    for (const DadiPrinter &printer : choosable)
        keys << printer.key();
    for (const DadiPrinter &printer : apart)
        keys << QStringLiteral("other:") + printer.key();
    QStringList shownKeys;
    for (const QPointer<DadiPrinterTile> &tile : std::as_const(m_tileWidgets))
        if (tile)
            shownKeys << (tile->parentWidget() == m_otherTiles ? QStringLiteral("other:")
                                                               : QString()) +
                             tile->key();
    // Tiles are rebuilt only when the keys or their order differ. Otherwise they are kept and
    // updated in place, which lets a running fade or a pressed mouse button carry on across a
    // redraw.
    if (shownKeys != keys) {
        // A tile may be the sender of the click that led here: it goes after the event.
        for (const QPointer<DadiPrinterTile> &tile : std::as_const(m_tileWidgets)) {
            if (!tile)
                continue;
            // Deletion comes later, so the tile is hidden and taken out of the layout now.
            // Otherwise old and new tiles would stand side by side until then.
            tile->hide();
            tile->parentWidget()->layout()->removeWidget(tile);
            tile->deleteLater();
        }
        m_tileWidgets.clear();
        auto make = [this](const DadiPrinter &printer, QWidget *holder, QVBoxLayout *column) {
            auto *tile = new DadiPrinterTile(printer.key(), holder);
            // Captured by value in the handlers, because `printer` refers to a list that ends with
            // this call.
            const QString key = printer.key();
            connect(tile, &DadiPrinterTile::chosen, this,
                    [this, key] { kDetach(choose(key), QStringLiteral("choosing a printer")); });
            connect(tile, &DadiPrinterTile::renameAsked, this,
                    [this, key] { kDetach(rename(key), QStringLiteral("naming a printer")); });
            column->addWidget(tile);
            m_tileWidgets.append(tile);
            return tile;
        };
        for (const DadiPrinter &printer : choosable)
            make(printer, m_tiles, m_tileColumn);
        for (const DadiPrinter &printer : apart) {
            DadiPrinterTile *tile = make(printer, m_otherTiles, m_otherColumn);
            // Each tile gets an effect of its own, since Qt lets an effect belong to one widget
            // only. The tile owns it and deletes it.
            auto *dim = new QGraphicsOpacityEffect(tile);
            dim->setOpacity(0.6);
            tile->setGraphicsEffect(dim);
        }
    }
    const QString selected = m_selection ? m_selection->key() : QString();
    // The index runs on through both loops, because the tiles were made in the same order: with
    // two choosable printers and one apart, they use 0 and 1, then 2. Changing the order in one
    // place means changing it in the other.
    int at = 0;
    for (const DadiPrinter &printer : choosable) {
        DadiPrinterTile *tile = m_tileWidgets.value(at++);
        if (tile)
            tile->present(printer, printer.key() == selected,
                          !m_lastUsed.isEmpty() && printer.key() == m_lastUsed, m_options.compact,
                          enabled, true);
    }
    for (const DadiPrinter &printer : apart) {
        DadiPrinterTile *tile = m_tileWidgets.value(at++);
        if (tile)
            tile->present(printer, false, !m_lastUsed.isEmpty() && printer.key() == m_lastUsed,
                          m_options.compact, enabled, false);
    }
    m_tiles->setVisible(!choosable.isEmpty());
    // "No printer" waits until no refresh is running, so it does not stand next to the searching
    // note.
    m_none->setVisible(choosable.isEmpty() && !m_busy);
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    m_othersButton->setVisible(!apart.isEmpty());
    m_othersButton->setText(dadiPrinterText(QStringLiteral("others")) + QStringLiteral(" (") +
                            QString::number(apart.size()) + QLatin1Char(')'));
    m_othersButton->setIcon(KIcons::named(
        m_othersOpen ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), kPickerGrey));
    // The open state is kept when the group becomes empty, so the group is still open when such
    // printers turn up again.
    m_otherTiles->setVisible(!apart.isEmpty() && m_othersOpen);
    // Rows may have come or gone, so the layout around the picker is told to ask for its size
    // again.
    updateGeometry();
}

#include "dadi_printer_picker.moc"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
