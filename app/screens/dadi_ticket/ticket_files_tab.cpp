/*
 * Turns ticket file records into widgets and decides what a press on one of them shows. Records
 * flow through `dadiFileGrid` into `DadiFileCard`, and the card's button hands its own record back
 * through the `DadiOpenFile` callback. `dadiOpenFile` then branches on the id: below 1 it shows an
 * information dialog in the overlay host, otherwise it pushes the viewer over the list that
 * `dadiViewerPlan` builds. Key, group, plan and info-line functions only compute data, so the
 * widget builders can rely on their empty results to leave parts out. The limit "id at least 1" is
 * tested in `viewable`, `dadiViewerPlan` and `dadiOpenFile`, and the three have to agree.
 */
#include "screens/dadi_ticket/ticket_files_tab.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/work_orders/work_orders.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_sources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

const QColor kFileGrey = KRole::kTextMuted;
const QColor kFileInk = KRole::kText;
const QColor kFileBlue = KRole::kFloorAccent;
const QColor kButtonGrey = KRole::kFloorMuted;
const QColor kFileViolet = DadiTokens::kFileMark;

constexpr int kGridGap = 10;

// Forces plain text because the strings come from file data: a name such as "<b>x</b>" has to
// appear with its brackets, not as bold markup. Pass `wrap` false for text that must stay on one
// line.
KKitLabel *filePlain(const QString &text, qreal px, QFont::Weight weight, const QColor &colour,
                     QWidget *parent, bool wrap = true)
{
    auto *label = new KKitLabel(text, px, weight, colour, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

/// A bold title of at most `lines` lines, the last cut with an ellipsis.
class LinesLabel final : public QWidget {
public:
    LinesLabel(QString text, int lines, QWidget *parent)
        : QWidget(parent), m_text(std::move(text)), m_lines(lines)
    {
        setObjectName(QStringLiteral("dadi-file-title"));
        // Painting may cut the title with an ellipsis, so the accessible name keeps the full text.
        setAccessibleName(m_text);
        // Ignored horizontally means a long title cannot ask for more width; the layout hands out
        // the width and the height follows from the wrapped lines.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Runs the same line breaking as painting and multiplies the line count by the line spacing:
    // two lines at a spacing of 20 give 40. An empty text or a width of zero gives no lines and so
    // a height of 0.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return int(shown(width).size()) * QFontMetrics(font()).lineSpacing();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // At width zero `shown` returns no lines, which would make the hint 0 high, so 200 stands
        // in until there is a real width.
        const int width = this->width() > 0 ? this->width() : 200;
        return {width, heightForWidth(width)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(kFileInk);
        const int spacing = QFontMetrics(font()).lineSpacing();
        int y = 0;
        // Uses the line list that `heightForWidth` counted for this width, so the painted rows
        // match the reserved height. The breaking is repeated on each paint because no lines are
        // cached.
        for (const QString &line : shown(width())) {
            painter.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += spacing;
        }
    }

private:
    // Breaks the text at `width` and returns at most `m_lines` strings. With `m_lines` 3, the
    // first two lines are taken as broken; when the third begins, everything from its start onward
    // becomes one string that is elided to the width. Text that ends earlier gives fewer lines and
    // no ellipsis.
    [[nodiscard]] QStringList shown(int width) const
    {
        QStringList lines;
        if (m_text.isEmpty() || width <= 0)
            return lines;
        const QFont f = KKitStyle::font(dadi_ticket_type::kShownPx, QFont::Bold);
        QTextLayout layout(m_text, f);
        kBeginWrappedLayout(layout);
        // Both ways out of this loop are breaks, so `endLayout` below is reached in either case.
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The width has to be set before the line is read, since `QTextLine` only decides then
            // how many characters it holds.
            line.setLineWidth(width);
            // With a limit of 1 this is true on the first pass (0 == 0), so the whole text is
            // elided into one line. `simplified` turns line breaks and runs of blanks in the
            // remainder into single spaces, as it is drawn as one row.
            if (lines.size() == m_lines - 1) {
                const QString rest = m_text.mid(line.textStart()).simplified();
                lines << QFontMetrics(f).elidedText(rest, Qt::ElideRight, width);
                break;
            }
            // A broken line includes the blank it was broken at, which `trimmed` removes.
            lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    QString m_text;
    int m_lines;
};

struct KindLook {
    QString icon;
    QColor colour;
};

// A file's preview kind and its icon and colour; another kind is a plain document.
struct PreviewKindRow {
    std::u16string_view icon;
    QColor colour;
};
const KPaletteRow<PreviewKindRow> kPreviewKinds[] = {
    {u"pdf", {u"picture_as_pdf", KRole::kFloorDanger}},
    {u"cad", {u"architecture", kFileBlue}},
    {u"image", {u"image", KRole::kFloorSuccess}},
    {u"3d", {u"view_in_ar", kFileViolet}},
};

// Maps a preview word to what the card draws: "cad" gives the "architecture" icon in blue, while
// an unknown or empty word gets the grey "description" icon. A new kind needs only a row in the
// table above.
KindLook lookOf(const QString &preview)
{
    const PreviewKindRow row = kPaletteOf(kPreviewKinds, preview, {u"description", kFileGrey});
    // Passes the length explicitly because a string view does not promise a terminating zero.
    return {QString::fromUtf16(row.icon.data(), qsizetype(row.icon.size())), row.colour};
}

/// A header panel: icon, title, an optional grey line under it and a pill at the right.
QWidget *headerPanel(const QString &icon, const QColor &colour, const QString &title,
                     const QString &hint, const QString &pill, const QString &tone,
                     const char *name, QWidget *parent)
{
    // Built without a parent: `dadiWhiteBox` below takes the finished content together with the
    // caller's `parent`, and the box is what the caller places.
    auto *inner = new QWidget;
    auto *row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new KIconView(KIcons::named(icon, colour), 22, colour, inner), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    KKitLabel *heading = filePlain(title, dadi_ticket_type::kHeaderPanelHeadingBlackPx,
                                   QFont::Black, kFileInk, inner);
    heading->setObjectName(QStringLiteral("dadi-files-title"));
    texts->addWidget(heading);
    // An empty hint adds no label, so the title is not followed by an empty line and its spacing.
    if (!hint.isEmpty()) {
        KKitLabel *line = filePlain(hint, dadi_ticket_type::kHeaderPanelLineNormalPx, QFont::Normal,
                                    kFileGrey, inner);
        line->setObjectName(QStringLiteral("dadi-files-hint"));
        texts->addWidget(line);
    }
    // The stretch of 1 gives the texts the spare width, which pushes the pill to the right edge
    // and leaves the icon at its own size.
    row->addLayout(texts, 1);
    QWidget *count = dadiPill(pill, tone, inner);
    count->setObjectName(QStringLiteral("dadi-files-count"));
    row->addWidget(count, 0, Qt::AlignTop);
    QWidget *box = dadiWhiteBox(inner, 14, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

/// The information dialog of a file that has no preview here.
QWidget *fileInfo(const DadiTicketFile &file, const DadiS &texts, std::function<void()> onClose)
{
    // Has no parent here; `dadiOpenFile` passes it to the overlay host. The widget cannot close
    // itself, so the button only calls `onClose`.
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("dadi-file-info"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(KTheme::kSpaceS);
    KKitLabel *title = filePlain(file.title(), dadi_ticket_type::kFileInfoTitleBlackPx,
                                 QFont::Black, kFileInk, dialog);
    title->setObjectName(QStringLiteral("dadi-file-info-title"));
    column->addWidget(title);
    // `dadiFileInfoLines` has already dropped the empty values, so each entry becomes a visible
    // line without a further test.
    for (const QString &line : dadiFileInfoLines(file)) {
        KKitLabel *label = filePlain(line, dadi_ticket_type::kFileInfoLabelNormalPx, QFont::Normal,
                                     KRole::kTextBody, dialog);
        label->setObjectName(QStringLiteral("dadi-file-info-line"));
        column->addWidget(label);
    }
    KKitLabel *note = filePlain(texts.fileNoPreview(), dadi_ticket_type::kFileInfoNoteNormalPx,
                                QFont::Normal, kFileGrey, dialog);
    note->setObjectName(QStringLiteral("dadi-file-info-note"));
    column->addSpacing(KTheme::kSpaceXs);
    column->addWidget(note);
    column->addSpacing(KTheme::kSpaceS);
    auto *close = new QPushButton(texts.close(), dialog);
    close->setObjectName(QStringLiteral("dadi-file-info-close"));
    close->setCursor(Qt::PointingHandCursor);
    // The colour macros are joined to their neighbours as adjacent string literals, so they have
    // to expand to literals and cannot be run-time values.
    close->setStyleSheet(QStringLiteral("QPushButton { background: " KCSS_FLOOR_ACCENT
                                        "; color: white; border: none; border-radius: 6px; "
                                        "min-height: 40px; padding: 0 18px; font-weight: bold; }\n"
                                        "QPushButton:hover { background: " KCSS_FLOOR_ACCENT_HOVER
                                        "; }"));
    // Keeps its own copy of the callback, since the press comes long after this function has
    // returned. Calling an empty `std::function` would throw, hence the test.
    QObject::connect(close, &QPushButton::clicked, dialog, [onClose] {
        if (onClose)
            onClose();
    });
    column->addWidget(close, 0, Qt::AlignRight);
    return dialog;
}

} // namespace

// Lets a drawing pass through `DadiTicketFile::fromJson` and the ordinary file card. With
// `linkedTo` "Used for" and the materials "A" and "B", the description becomes "Used for: A · B".
// The key is assigned in either case, so a description already present in the drawing does not
// reach the card.
kjson::Object dadiDrawingCopy(const kjson::Object &drawing, const QString &linkedTo)
{
    kjson::Object copy = drawing;
    copy["type_label"] = kjson::str(kjson::at(drawing, "origin_label")).toStdString();
    QStringList names;
    // A missing `materials` key or a value that is not an array leaves `names` empty, which leads
    // to the empty description below.
    if (const kjson::Value *materials = kjson::at(drawing, "materials");
        materials && materials->is_array()) {
        for (const kjson::Value &material : materials->as_array())
            names << kjson::str(&material);
    }
    copy["description"] =
        names.isEmpty()
            ? std::string()
            : (linkedTo + QStringLiteral(": ") + names.join(QStringLiteral(" · "))).toStdString();
    return copy;
}

// Walks the list once and notes the opened file's position among the kept entries, not in `files`.
// For ids 0, 5, 7 with 7 opened, the 0 is skipped, 5 takes index 0 and 7 index 1, so `initial` is
// 1. The opened file's own id is not tested here; `dadiOpenFile` has done that before the call.
DadiViewerPlan dadiViewerPlan(const DadiTicketFile &opened, const QList<DadiTicketFile> &files)
{
    auto entryOf = [](const DadiTicketFile &file) {
        DadiViewerEntry entry;
        entry.id = file.id;
        entry.name = file.name.isEmpty() ? file.label : file.name;
        entry.size = file.size;
        entry.createdLabel = file.createdLabel;
        // Prefers the download address and takes the plain one only when that is empty; both may
        // be empty, and then the fallback is too.
        entry.fallbackUrl = file.downloadUrl.isEmpty() ? file.url : file.downloadUrl;
        return entry;
    };
    const QString &openedId = opened.idText;
    DadiViewerPlan plan;
    bool present = false;
    for (const DadiTicketFile &file : files) {
        // Has to come before the index is taken: a skipped file adds no entry and must not shift
        // `initial`.
        if (file.id < 1)
            continue;
        // Only the first match sets the index, so a repeated id text later in the list changes
        // nothing. Reading the size before the append gives the index the file is about to get.
        if (!present && file.idText == openedId) {
            present = true;
            plan.initial = int(plan.entries.size());
        }
        plan.entries.append(entryOf(file));
    }
    // Covers an opened file that is not part of `files`. Since no match was found, `initial` was
    // still unset, and prepending puts the file at 0.
    if (!present) {
        plan.entries.prepend(entryOf(opened));
        plan.initial = 0;
    }
    return plan;
}

// For a `step` of "cut, weld,,cut" and a focus step with the key "paint" the result is cut, weld,
// paint: the blank is trimmed, the empty part and the repeated key are dropped. An empty result is
// meaningful, as it switches `dadiStationGroups` to grouping by process.
QStringList dadiStationKeys(const QString &step, const QList<DadiTicketStep> &steps)
{
    QStringList keys;
    auto add = [&keys](const QString &key) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    };
    for (const QString &part : step.split(QLatin1Char(',')))
        add(part.trimmed());
    for (const DadiTicketStep &candidate : steps) {
        if (candidate.stationFocus)
            add(candidate.key);
    }
    return keys;
}

// The groups follow the order of `rows`, not that of `keys`. Keys that match no row with files
// give an empty list; there is no return to the process files in that case, and the panel is then
// left out.
QList<QPair<QString, QList<kjson::Object>>> dadiStationGroups(const DadiGyoumuTime &gyoumu,
                                                              const QStringList &keys)
{
    if (keys.isEmpty())
        return gyoumuGroupByProcess(gyoumu.processFiles);
    QList<QPair<QString, QList<kjson::Object>>> groups;
    for (const DadiGyoumuProcess &row : gyoumu.rows) {
        if (keys.contains(row.key) && !row.files.isEmpty())
            groups.append({row.label, row.files});
    }
    return groups;
}

// An `ext` of "pdf" with a size label of "2 MB" gives the line "PDF · 2 MB"; with only one of them
// set the separator disappears. When both are missing the join is empty and `add` drops it.
QStringList dadiFileInfoLines(const DadiTicketFile &file)
{
    QStringList lines;
    auto add = [&lines](const QString &line) {
        if (!line.isEmpty())
            lines << line;
    };
    add(file.name);
    add(file.typeLabel);
    QStringList extAndSize;
    if (const QString ext = file.ext.toUpper(); !ext.isEmpty())
        extAndSize << ext;
    if (const QString &size = file.sizeLabel; !size.isEmpty())
        extAndSize << size;
    add(extAndSize.join(QStringLiteral(" · ")));
    add(file.createdLabel);
    add(file.description);
    return lines;
}

// `file` is moved into `m_file`, so the body reads the member and never the parameter. `texts` is
// needed only while the card is built, whereas `onOpen` is copied into the button's slot.
DadiFileCard::DadiFileCard(DadiTicketFile file, const DadiS &texts, DadiOpenFile onOpen,
                           QWidget *parent)
    : QWidget(parent), m_file(std::move(file))
{
    setObjectName(QStringLiteral("dadi-file-card"));
    setAttribute(Qt::WA_StyledBackground, false);
    // Ignoring the width hint lets the grid's column stretches alone set the card width, so a long
    // title cannot make one column wider than the others.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QString title = m_file.title();
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(KTheme::kSpaceS);

    auto *top = new QHBoxLayout;
    top->setSpacing(KTheme::kSpaceM);
    const KindLook look = lookOf(m_file.preview);
    auto *iconBox = new QWidget(this);
    iconBox->setObjectName(QStringLiteral("dadi-file-icon"));
    // Keeps the icon's name readable on the widget, since the drawn icon itself does not tell
    // which one it is.
    iconBox->setProperty("icon", look.icon);
    iconBox->setFixedSize(44, 44);
    QColor ground = look.colour;
    ground.setAlphaF(0.12);
    // The alpha form of the name is needed here: the default "#rrggbb" would drop the 12 % opacity
    // and paint the ground in the full colour.
    iconBox->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 8px;").arg(ground.name(QColor::HexArgb)));
    auto *iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(
        new KIconView(KIcons::named(look.icon, look.colour), 24, look.colour, iconBox), 0,
        Qt::AlignCenter);
    top->addWidget(iconBox, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *titleLabel = new LinesLabel(title, 3, this);
    titleLabel->setFont(KKitStyle::font(dadi_ticket_type::kDadiFileCardTitleLabelPx, QFont::Bold));
    names->addWidget(titleLabel);
    const QString &name = m_file.name;
    // A file without a label uses its name as title, so this test keeps the same text from
    // appearing twice.
    if (!name.isEmpty() && name != title) {
        KKitLabel *second = filePlain(name, dadi_ticket_type::kDadiFileCardSecondNormalPx,
                                      QFont::Normal, kFileGrey, this, false);
        second->setObjectName(QStringLiteral("dadi-file-name"));
        // Together with switched-off wrapping this stops a long file name from widening the card.
        second->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        names->addWidget(second);
    }
    top->addLayout(names, 1);
    column->addLayout(top);

    const QList<QPair<QString, QString>> chipTexts{
        {QStringLiteral("tag"), m_file.typeLabel},
        {QStringLiteral("balance"), m_file.sizeLabel},
        {QStringLiteral("schedule"), m_file.createdLabel}};
    auto *chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("dadi-file-chips"));
    auto *flow = new KFlowLayout(chips, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[icon, text] : chipTexts) {
        if (!text.isEmpty())
            flow->addWidget(dadiChip(icon, text, chips));
    }
    // `chips` is already a child of the card, so when it is not put into the layout it has to be
    // hidden; otherwise it would appear unplaced in the card's corner.
    if (flow->count() > 0)
        column->addWidget(chips);
    else
        chips->hide();

    QString description = m_file.description;
    if (description.isEmpty())
        description = m_file.group;
    if (!description.isEmpty()) {
        KKitLabel *line = filePlain(description, dadi_ticket_type::kDadiFileCardLineNormalPx,
                                    QFont::Normal, kFileGrey, this);
        line->setObjectName(QStringLiteral("dadi-file-description"));
        column->addWidget(line);
    }
    // Takes up the extra height when a neighbour in the same grid row is taller, which keeps the
    // buttons of a row on one line at the bottom.
    column->addStretch(1);

    const bool canView = viewable();
    m_button = new QPushButton(canView ? texts.open() : texts.details(), this);
    m_button->setObjectName(QStringLiteral("dadi-file-open"));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setIcon(
        KIcons::named(canView ? QStringLiteral("visibility") : QStringLiteral("info"), Qt::white));
    m_button->setIconSize(QSize(18, 18));
    const QColor colour = canView ? kFileBlue : kButtonGrey;
    // The hover colour is derived from the base one: a factor of 112 divides the brightness by
    // 1.12, so 200 becomes about 178.
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                       "border-radius: 6px; min-height: 38px; font-weight: bold; }\n"
                       "QPushButton:hover { background: %2; }")
            .arg(colour.name(), colour.darker(112).name()));
    // Hands out the card's own record by reference, valid as long as the card lives. With `this`
    // as context the connection ends when the card is destroyed.
    connect(m_button, &QPushButton::clicked, this, [this, onOpen] {
        if (onOpen)
            onOpen(m_file);
    });
    column->addWidget(m_button);
}

// An id of 1 or more means Open, 0 or a negative one Details. Changing the limit here alone would
// let a button labelled Open end in the information dialog.
bool DadiFileCard::viewable() const
{
    return m_file.id >= 1;
}

void DadiFileCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kPaintBox(painter, rect(), Qt::white, KRole::kBorder, 10);
}

QWidget *dadiFileGrid(const QList<DadiTicketFile> &files, bool wide, const DadiS &texts,
                      const DadiOpenFile &onOpen, QWidget *parent)
{
    auto *grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("dadi-file-grid"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kGridGap);
    layout->setVerticalSpacing(kGridGap);
    const int columns = wide ? 3 : 1;
    // Stretches are set for columns that may stay empty too, so a single card on the wide layout
    // still takes a third of the width instead of all of it.
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    // Fills row by row: with three columns, index 4 lands in row 1, column 1 (4 / 3 and 4 % 3). On
    // the narrow layout the row is the index itself.
    for (qsizetype i = 0; i < files.size(); ++i)
        layout->addWidget(new DadiFileCard(files.at(i), texts, onOpen, grid), int(i / columns),
                          int(i % columns));
    return grid;
}

QWidget *dadiFilesTab(const QList<DadiTicketFile> &files, bool wide, const DadiTicketLabels &labels,
                      const DadiS &texts, const DadiOpenFile &onOpen, QWidget *parent)
{
    auto *host = new QWidget(parent);
    host->setObjectName(QStringLiteral("dadi-files-tab"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // The second argument of `l` is the text to use instead; the hint is asked for without one,
    // and `headerPanel` leaves its line out when it is empty.
    column->addWidget(headerPanel(QStringLiteral("folder_open"), kFileBlue,
                                  labels.l("files", texts.files()), labels.l("files_hint"),
                                  labels.l("files_count", QString::number(files.size())),
                                  QStringLiteral("primary"), "dadi-files-header", host));
    // Returns with the header and a centred text, so no empty grid is created.
    if (files.isEmpty()) {
        KKitLabel *empty = filePlain(texts.empty(), dadi_ticket_type::kDadiFilesTabEmptyNormalPx,
                                     QFont::Normal, kFileGrey, host);
        empty->setObjectName(QStringLiteral("dadi-files-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(16, 16, 16, 16);
        column->addWidget(empty);
        return host;
    }
    column->addWidget(dadiFileGrid(files, wide, texts, onOpen, host));
    return host;
}

QWidget *dadiGyoumuDrawings(const DadiGyoumuCase &gyoumuCase, bool wide, const DadiS &texts,
                            const DadiOpenFile &onOpen, QWidget *parent)
{
    auto text = [&gyoumuCase](const char *key) {
        return gyoumuCase.label(QString::fromLatin1(key));
    };
    // The drawings become ordinary file records, so cards, opening and the id limit work as for
    // the order's own files.
    QList<DadiTicketFile> drawings;
    for (const kjson::Object &drawing : gyoumuCase.drawings)
        drawings.append(DadiTicketFile::fromJson(dadiDrawingCopy(drawing, text("linked_to"))));

    auto *host = new QWidget(parent);
    host->setObjectName(QStringLiteral("dadi-case-drawings-section"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(10);
    // Having no drawings is told by the hint line in the header, with a pill of "0"; nothing
    // follows below it.
    column->addWidget(headerPanel(QStringLiteral("architecture"), kFileViolet, text("drawings"),
                                  drawings.isEmpty() ? text("no_drawings") : text("drawings_hint"),
                                  QString::number(drawings.size()), QStringLiteral("secondary"),
                                  "dadi-case-drawings", host));
    if (!drawings.isEmpty())
        column->addWidget(dadiFileGrid(drawings, wide, texts, onOpen, host));
    return host;
}

// The caller has to expect null and add nothing then. The keys decide twice: which groups are
// listed and which of the two titles stands above them.
QWidget *dadiStationProcessFiles(const DadiGyoumuTime *gyoumu, const QString &step,
                                 const QList<DadiTicketStep> &steps, const QString &lang,
                                 QWidget *parent)
{
    if (!gyoumu)
        return nullptr;
    const QStringList keys = dadiStationKeys(step, steps);
    const auto groups = dadiStationGroups(*gyoumu, keys);
    if (groups.isEmpty())
        return nullptr;
    const GyoumuFilesStrings strings(lang);

    class Panel final : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath shape;
            // The half-pixel inset puts the 1 px outline on pixel centres, so it is drawn sharp
            // and stays inside the widget.
            shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            painter.fillPath(shape, Qt::white);
            // The 4 px bar is a plain rectangle; clipping to the shape lets it follow the rounded
            // corners at the left.
            painter.setClipPath(shape);
            painter.fillRect(QRect(0, 0, 4, height()), kFileViolet);
            // The clip has to go before the outline is stroked, as the pen runs half outside the
            // path and that half would be cut away.
            painter.setClipping(false);
            painter.setPen(QPen(KRole::kBorder, 1));
            painter.drawPath(shape);
        }
    };
    auto *panel = new Panel(parent);
    panel->setObjectName(QStringLiteral("dadi-station-process-files"));
    auto *column = new QVBoxLayout(panel);
    // The left margin is 4 larger than the right one to make room for the bar, leaving 14 free on
    // either side.
    column->setContentsMargins(18, 14, 14, 14);
    column->setSpacing(KTheme::kSpaceS);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(KTheme::kSpaceS);
    heading->addWidget(new KIconView(KIcons::named(QStringLiteral("folder_copy"), kFileViolet), 20,
                                     kFileViolet, panel));
    KKitLabel *title = filePlain(strings.t(keys.isEmpty() ? QStringLiteral("process_files")
                                                          : QStringLiteral("station_title")),
                                 dadi_ticket_type::kDadiStationProcessFilesTitleBlackPx,
                                 QFont::Black, kFileInk, panel);
    title->setObjectName(QStringLiteral("dadi-station-files-title"));
    heading->addWidget(title, 1);
    column->addLayout(heading);
    KKitLabel *hint = filePlain(strings.t(QStringLiteral("station_hint")),
                                dadi_ticket_type::kDadiStationProcessFilesHintNormalPx,
                                QFont::Normal, kFileGrey, panel);
    hint->setObjectName(QStringLiteral("dadi-station-files-hint"));
    column->addWidget(hint);
    for (const auto &[label, files] : groups) {
        // A group without a name gets no heading, but its chips are still shown.
        if (!label.isEmpty()) {
            KKitLabel *name = filePlain(label, dadi_ticket_type::kDadiStationProcessFilesNameBoldPx,
                                        QFont::Bold, kFileInk, panel);
            name->setObjectName(QStringLiteral("dadi-station-files-group"));
            column->addWidget(name);
        }
        auto *chips = new GyoumuFileChips(files, lang, label, true, {}, panel);
        chips->setObjectName(QStringLiteral("dadi-station-files-chips"));
        column->addWidget(chips);
    }
    return panel;
}

void dadiOpenFile(QWidget *context, const DadiTicketFile &file, const QList<DadiTicketFile> &files,
                  qint64 ticketId, const DadiS &texts)
{
    if (file.id < 1) {
        // Without a context widget or an overlay host around it there is nowhere to show the
        // dialog, and the press has no effect.
        KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
        if (!host)
            return;
        // The close callback needs the dialog, which exists only after `fileInfo` has returned.
        // Both sides therefore share this holder, which is filled right after the call. The
        // `QPointer` turns null when the dialog is destroyed, so a later call of the callback does
        // nothing.
        auto closer = std::make_shared<QPointer<QWidget>>();
        QWidget *content = fileInfo(file, texts, [closer] {
            if (*closer)
                KOverlayHost::close(*closer, std::nullopt);
        });
        *closer = content;
        KOverlayOptions options;
        options.maxWidth = 480;
        options.objectName = QStringLiteral("dadi-file-info-dialog");
        // The dialog's result is not used, so the call is detached and this function returns while
        // the dialog is still open.
        kDetach(host->showDialog(content, options), QStringLiteral("showing a file's details"));
        return;
    }
    const DadiViewerPlan plan = dadiViewerPlan(file, files);
    QList<KViewerItem> items;
    // Adds one item for each entry in the same order, which is what keeps `plan.initial` a correct
    // index into `items`.
    for (const DadiViewerEntry &entry : plan.entries) {
        KProjectFileOptions options;
        options.size = entry.size;
        options.createdLabel = entry.createdLabel;
        options.fallbackUrl = entry.fallbackUrl;
        items.append(projectFileItem(entry.id, entry.name, ticketId, options));
    }
    kPushViewer(new KFileViewerScreen(std::move(items), plan.initial, texts.lang(), QString()));
}
