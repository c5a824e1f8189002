/*
 * Shows the files linked to the materials and processes of one case, and lets a user with the
 * right change those links. GyoumuCaseFilesSection loads a page from the server, keeps it as its
 * model and rebuilds its widgets from it after each change of state. A button in a row opens the
 * checkbox sheet or unlinks at once; both end in post, whose answer replaces the model just as a
 * load does. A tapped chip opens the viewer on the files of its row. Network calls and the sheet
 * are coroutines, so the section may be gone when they resume.
 */
#include "screens/work_orders/gyoumu_case_files.h"
#include "screens/work_orders/wo_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "core/lang.h"
#include "l10n/s.h"
#include "screens/work_orders/wo_widgets.h"
#include "screens/work_orders/work_orders_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/gyoumu_case_files.php");

// The text is forced to plain because file names and product texts come from the server: with Qt's
// automatic format a name holding tags would be rendered as markup instead of being shown as
// written.
KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *l = new KKitLabel(text, px, weight, color);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

// The picker of linked files: one checkbox row per file of the case; Save closes with the
// checked ids in the order of the files (a QVariantList of qint64).
QWidget *pickerContent(const GyoumuFilesStrings &strings, const QString &title,
                       const QList<GyoumuCaseFile> &files, const QList<qint64> &linked,
                       int windowHeight)
{
    // The returned widget has no parent yet; the caller hands it to the overlay host. A row exists
    // for each entry of files only, so an id in linked that has no entry there gets no checkbox
    // and cannot be part of the saved list.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("gcf-picker"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(label(strings.t(QStringLiteral("pick_title")),
                            work_orders_type::kGyoumuCaseFilesPickTitlePx, QFont::Bold,
                            wopal::kInk));
    column->addWidget(
        label(title, work_orders_type::kGyoumuCaseFilesTitlePx, QFont::Normal, wopal::kMuted));

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    // Shared, because the Save handler runs long after this function has returned. The raw
    // checkbox pointers in it stay valid for that handler: the boxes are children of content, and
    // content is also the context of the connection.
    auto boxes = std::make_shared<QList<QPair<qint64, QCheckBox *>>>();
    for (const GyoumuCaseFile &file : files) {
        const qint64 id = file.id;
        auto *rowWidget = new QWidget;
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(10);
        auto *check = new QCheckBox;
        check->setObjectName(QStringLiteral("gcf-pick-%1").arg(id));
        check->setChecked(linked.contains(id));
        check->setAccessibleName(file.name);
        row->addWidget(check);
        const GyoumuFileTone tone = gyoumuFileTone(file);
        row->addWidget(new KIconView(KIcons::named(tone.icon), 20, tone.color));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *name = label(file.name, work_orders_type::kGyoumuCaseFilesFileNamePx, QFont::DemiBold,
                           wopal::kInk, false);
        // The label does not wrap, so its own width hint would push the row wider than the sheet.
        // Ignored drops that hint, and the label takes the width the stretch of the text column
        // gives it.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        const QString ext = file.ext.toUpper();
        if (!ext.isEmpty())
            texts->addWidget(label(ext, work_orders_type::kGyoumuCaseFilesExtPx, QFont::Medium,
                                   wopal::kMuted, false));
        row->addLayout(texts, 1);
        rows->addWidget(rowWidget);
        boxes->append({id, check});
    }
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    // The list asks for its full height up to a limit, then scrolls. With a window of 800 the
    // limit is 640 - 170 = 470, so a list of 300 asks for 304 and one of 900 for 470. With a
    // window of 300 the result would be 70, and the floor of 120 applies. The 8/10 matches
    // maxHeightFactor in pickAndPost; change them together.
    scroll->setMinimumHeight(
        qMin(list->sizeHint().height() + 4, qMax(120, windowHeight * 8 / 10 - 170)));
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(strings.t(QStringLiteral("cancel")));
    cancel->setObjectName(QStringLiteral("gcf-cancel"));
    auto *save = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                 strings.t(QStringLiteral("save")));
    save->setObjectName(QStringLiteral("gcf-save"));
    save->setStyleSheet(
        QStringLiteral("QPushButton#gcf-save{background:" KCSS_WO_SAVE ";color:white;"
                       "border:none;border-radius:" KCSS_RADIUS_CONTROL ";padding:8px 18px;"
                       "font-weight:600;}"));
    // Cancel closes with no value, which pickAndPost tells apart from a Save with nothing checked:
    // that one gives an empty list.
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    QObject::connect(save, &QPushButton::clicked, content, [content, boxes] {
        QVariantList ids;
        for (const auto &[id, box] : *boxes) {
            if (box->isChecked())
                ids.append(id);
        }
        KOverlayHost::close(content, QVariant(ids));
    });
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    return content;
}

// All arguments are taken by value, since the coroutine is suspended while the sheet is open and
// references to the caller's data would dangle by then. The button that started it may also have
// been replaced by a rebuild in the meantime.
QCoro::Task<void> pickAndPost(QPointer<GyoumuCaseFilesSection> section, QString lang, QString title,
                              QList<GyoumuCaseFile> files, QList<qint64> linked,
                              std::function<kjson::Object(QList<qint64>)> makeFields)
{
    if (!section)
        co_return;
    const GyoumuFilesStrings strings(lang);
    QWidget *content = pickerContent(strings, title, files, linked, section->window()->height());
    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 0.8;
    options.objectName = QStringLiteral("gcf-picker-surface");
    KOverlayHost *host = KOverlayHost::of(section);
    // The section can be destroyed while the sheet is open, so the pointer is checked again after
    // the wait and before post. A result without a value means the sheet was closed without
    // saving, and nothing is sent.
    const std::optional<QVariant> result = co_await host->showSheet(content, options);
    if (!section || !result)
        co_return;
    QList<qint64> ids;
    for (const QVariant &id : result->toList())
        ids.append(id.toLongLong());
    // An empty list is posted too: unchecking each box is a valid choice and sends an empty
    // attachment_ids.
    section->post(makeFields(ids));
}

} // namespace

// ---- texts, tones, items

GyoumuFilesStrings::GyoumuFilesStrings(QString lang)
{
    // The code is trimmed and lowercased before the lookup, so " JA " and "ja" are treated alike.
    // A code that KLang does not know falls back to English.
    const QString code = lang.trimmed().toLower();
    const QString own = KLang::ownCode(code);
    m_lang = KLang::isKnown(own) ? own : QStringLiteral("en");
}

QString GyoumuFilesStrings::t(const QString &key) const
{
    const QString full = QStringLiteral("gcf_") + key;
    const QString text = S::tIn(m_lang, full);
    // Getting the full key back counts as having no text. The caller then sees the short key, such
    // as "retry", without the "gcf_" prefix.
    return text == full ? key : text;
}

QString GyoumuFilesStrings::f(const QString &key,
                              const QList<QPair<QString, QString>> &values) const
{
    // Placeholders are replaced one after another in the order given: with n = 45 a text "{n} min"
    // becomes "45 min". A value that itself holds a later placeholder would be replaced as well,
    // and a name missing from values stays in the text with its braces.
    QString text = t(key);
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

GyoumuFileTone gyoumuFileTone(const kjson::Object &file)
{
    return gyoumuFileTone(GyoumuCaseFile::fromJson(file));
}

GyoumuFileTone gyoumuFileTone(const GyoumuCaseFile &file)
{
    // Kind and extension are compared in lower case and the first match wins, so a file of kind
    // "pdf" with the extension "dwg" gets the drawing tone. Images are recognised by kind alone: a
    // "png" without a kind falls through to the neutral file icon.
    const QString kind = file.kind.toLower();
    const QString ext = file.ext.toLower();
    static const QStringList models = {QStringLiteral("glb"),  QStringLiteral("gltf"),
                                       QStringLiteral("step"), QStringLiteral("stp"),
                                       QStringLiteral("iges"), QStringLiteral("igs"),
                                       QStringLiteral("stl"),  QStringLiteral("obj")};
    if (kind == u"dxf" || ext == u"dxf" || ext == u"dwg")
        return {KRole::kAccentStrong, QStringLiteral("architecture")};
    if (kind == u"pdf" || ext == u"pdf")
        return {KRole::kDanger, QStringLiteral("picture_as_pdf")};
    if (kind == u"glb" || kind == u"cad3d" || models.contains(ext))
        return {wopal::kModel, QStringLiteral("view_in_ar")};
    if (kind == u"image")
        return {KRole::kSuccessStrong, QStringLiteral("image")};
    return {KRole::kTextSecondary, QStringLiteral("insert_drive_file")};
}

KViewerItem gyoumuFileItem(const GyoumuCaseFile &file)
{
    // The viewer gets the stored file name if there is one, else the display name. An entry with
    // its own open URL goes through pieceDrawingItem, which reads the JSON entry, so the chosen
    // name is written into a copy and the entry of the model stays as it was. Other files are
    // addressed by id and ticket.
    const QString name = file.file.isEmpty() ? file.name : file.file;
    if (!file.openUrl.isEmpty()) {
        kjson::Object copy = file.entry;
        copy["name"] = kjson::jstr(name);
        return pieceDrawingItem(copy);
    }
    return projectFileItem(file.id, name, file.ticketId,
                           {.size = file.size, .createdLabel = file.createdLabel});
}

QCoro::Task<void> openGyoumuFiles(QWidget *context, QList<kjson::Object> files, int index,
                                  QString lang, QString label)
{
    Q_UNUSED(context);
    QList<KViewerItem> items;
    int start = 0;
    for (int i = 0; i < files.size(); ++i) {
        const GyoumuCaseFile file = GyoumuCaseFile::fromJson(files.at(i));
        // Entries without a positive id and ticket are left out, which shifts the positions after
        // them. The start is therefore counted in the items kept: for index 3 with file 1 left
        // out, two items are in the list when i reaches 3, so start is 2. If the tapped file
        // itself is left out, the viewer starts at the first item.
        if (file.id < 1 || file.ticketId < 1)
            continue;
        if (i == index)
            start = int(items.size());
        items.append(gyoumuFileItem(file));
    }
    if (items.isEmpty())
        co_return;
    co_await kOpenViewer(std::move(items), start, std::move(lang), std::move(label));
}

QList<QPair<QString, QList<kjson::Object>>> gyoumuGroupByProcess(const QList<kjson::Object> &files)
{
    // Groups come in the order in which their labels first appear, and files keep their order
    // inside a group: labels A, B, A give A with files 0 and 2, then B with file 1. Files with an
    // empty label share one group under the empty key. A list of pairs keeps this order, where a
    // map would sort by label.
    QList<QPair<QString, QList<kjson::Object>>> groups;
    for (const kjson::Object &file : files) {
        const QString key = GyoumuCaseFile::fromJson(file).processLabel;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&key](const auto &group) { return group.first == key; });
        if (it == groups.end())
            groups.append({key, {file}});
        else
            it->second.append(file);
    }
    return groups;
}

// ---- chips

GyoumuFileChip::GyoumuFileChip(kjson::Object file, std::function<void()> onTap, bool large,
                               QWidget *parent)
    : KTappable(parent), m_file(std::move(file)), m_case(GyoumuCaseFile::fromJson(m_file)),
      m_badge(m_case.ext.toUpper()), m_tone(gyoumuFileTone(m_case)), m_large(large)
{
    // The initialisers build on each other: m_case is parsed from m_file, as the parameter has
    // been moved from, and the badge and tone come from m_case. Members are initialised in the
    // order of their declaration, so the class must declare them in that order.
    setObjectName(QStringLiteral("gcf-file-%1").arg(m_case.id));
    setCursor(Qt::PointingHandCursor);
    // Narrower than asked when the row is: the name is cut then.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(name());
    setToolTip(name().toHtmlEscaped());
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
}

int GyoumuFileChip::frameWidth() const
{
    // The width of all but the name: both side paddings, the icon, its gap of 6 and, if there is
    // an extension, the badge with 12 of inner padding and a gap of 6. A small chip without a
    // badge needs 18 + 16 + 6 = 40, a large one 24 + 20 + 6 = 50. paintEvent lays out the same
    // parts on its own, so a change to a padding, gap or badge font belongs in both places.
    const QSize pad = m_large ? QSize(12, 10) : QSize(9, 6);
    const int icon = m_large ? 20 : 16;
    const QString &ext = m_badge;
    const int badge =
        ext.isEmpty()
            ? 0
            : QFontMetrics(KKitStyle::font(work_orders_type::kFrameWidthIsEmptyPx, QFont::Black))
                      .horizontalAdvance(ext) +
                  12 + 6;
    return pad.width() * 2 + icon + 6 + badge;
}

QSize GyoumuFileChip::sizeHint() const
{
    // The whole name: the flow narrows a chip to its row, and only then is the name cut.
    const QFontMetrics metrics(KKitStyle::font(m_large ? 14.5 : 13, QFont::Bold));
    const int padHeight = m_large ? 10 : 6;
    const int icon = m_large ? 20 : 16;
    // The extra pixel is spare room, so that a chip given exactly its hint does not cut its name
    // through rounding in the text measurement.
    return {frameWidth() + metrics.horizontalAdvance(name()) + 1,
            padHeight * 2 + qMax(icon, metrics.height())};
}

QSize GyoumuFileChip::minimumSizeHint() const
{
    // Room for a few letters and the "…", so that a long name never widens the page.
    const QFontMetrics metrics(KKitStyle::font(m_large ? 14.5 : 13, QFont::Bold));
    const QSize hint = sizeHint();
    // A name shorter than the sample keeps its own hint as the minimum; without qMin the minimum
    // would be larger than the preferred width.
    return {qMin(hint.width(), frameWidth() + metrics.horizontalAdvance(QStringLiteral("Wwww…"))),
            hint.height()};
}

QString GyoumuFileChip::shownName() const
{
    const QFontMetrics metrics(KKitStyle::font(m_large ? 14.5 : 13, QFont::Bold));
    // What the frame leaves of the current width goes to the name. The font must be the one used
    // in sizeHint and paintEvent, or the name would be cut too early or run into the badge. In a
    // chip narrower than its frame the room is held at 0 rather than going negative.
    return metrics.elidedText(name(), Qt::ElideRight, qMax(0, width() - frameWidth()));
}

void GyoumuFileChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const GyoumuFileTone &tone = m_tone;
    // Only the tinted frame is painted here, hence the empty text: the name has its own place
    // between icon and badge and is drawn below.
    kPaintChip(
        p, rect(),
        wopal::kFileChip.withTone(KToneColors{tone.color, KKitStyle::withAlpha(tone.color, 0.08),
                                              KKitStyle::withAlpha(tone.color, 0.45)}),
        QString());
    p.setRenderHint(QPainter::Antialiasing);

    const QSize pad = m_large ? QSize(12, 10) : QSize(9, 6);
    const int icon = m_large ? 20 : 16;
    KKitStyle::paintIcon(p, QRectF(pad.width(), (height() - icon) / 2.0, icon, icon),
                         KIcons::named(tone.icon), tone.color);
    const QString &ext = m_badge;
    const QFont badgeFont = KKitStyle::font(work_orders_type::kGyoumuFileChipBadgePx, QFont::Black);
    const int badge = ext.isEmpty() ? 0 : QFontMetrics(badgeFont).horizontalAdvance(ext) + 12;
    const qreal nameLeft = pad.width() + icon + 6;
    // The name ends before the badge and its gap of 6. For a small chip 200 wide with a badge of
    // 32, the name runs from 9 + 16 + 6 = 31 to 200 - 9 - 38 = 153, which is 122 wide and equals
    // the width less frameWidth.
    const qreal nameRight = width() - pad.width() - (badge ? badge + 6 : 0);
    p.setFont(KKitStyle::font(m_large ? 14.5 : 13, QFont::Bold));
    p.setPen(wopal::kInk);
    p.drawText(QRectF(nameLeft, 0, qMax<qreal>(0, nameRight - nameLeft), height()),
               Qt::AlignVCenter | Qt::AlignLeft, shownName());
    if (badge) {
        // Centred to the half pixel: the badge is painted at the origin and moved there.
        p.save();
        p.translate(width() - pad.width() - badge, (height() - 16) / 2.0);
        const QColor white(Qt::white);
        kPaintChip(p, QRect(0, 0, badge, 16),
                   wopal::kFileExtension.withTone(KToneColors{white, tone.color, tone.color}), ext);
        p.restore();
    }
    // Painted last, so that the feedback of the tappable lies over icon, name and badge.
    paintFeedback(p);
}

GyoumuFileChips::GyoumuFileChips(QList<kjson::Object> files, QString lang, QString label,
                                 bool large, QList<QWidget *> trailing, QWidget *parent)
    : QWidget(parent)
{
    auto *flow = new KFlowLayout(this, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < files.size(); ++i) {
        QPointer<QWidget> self(this);
        // Each chip carries the whole list and its own index, so the viewer opened from one chip
        // can move through the other files of the row. The list is copied into the handler because
        // the constructor's argument is gone by the time of a click.
        auto onTap = [self, files, i, lang, label] {
            if (self)
                openGyoumuFiles(self, files, i, lang, label);
        };
        flow->addWidget(new GyoumuFileChip(files.at(i), onTap, large));
    }
    for (QWidget *view : trailing)
        flow->addWidget(view);
}

QList<GyoumuFileChip *> GyoumuFileChips::chips() const
{
    // Direct children are enough, since the flow layout makes the chips children of this widget.
    // Chips nested deeper inside a trailing widget are not returned.
    return findChildren<GyoumuFileChip *>(Qt::FindDirectChildrenOnly);
}

// ---- product box

GyoumuProductBox::GyoumuProductBox(const QString &line, QWidget *materials, QWidget *processes,
                                   QWidget *parent)
    : QWidget(parent), m_materials(materials), m_processes(processes)
{
    setObjectName(QStringLiteral("gcf-product"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);
    auto *title =
        label(line, work_orders_type::kGyoumuCaseFilesTitleBoldPx, QFont::Bold, wopal::kInk);
    title->setObjectName(QStringLiteral("gcf-product-line"));
    column->addWidget(title);
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom);
    m_columns->setSpacing(KTheme::kSpaceM);
    // Either column may be null, for a product without materials or without processes. The box
    // starts stacked, and resizeEvent decides on the final direction once a width is known.
    if (m_materials)
        m_columns->addWidget(m_materials, 1, Qt::AlignTop);
    if (m_processes)
        m_columns->addWidget(m_processes, 1, Qt::AlignTop);
    column->addLayout(m_columns);
}

void GyoumuProductBox::place(bool side)
{
    m_side = side;
    m_columns->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_columns->setSpacing(side ? 20 : 12);
}

void GyoumuProductBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The columns stand side by side only when both exist and the width inside the padding reaches
    // kSideBySide. The layout is touched only when this outcome changes, so dragging a window edge
    // does not set the direction again for each pixel.
    const bool side = m_materials && m_processes && width() - 2 * kPadding >= kSideBySide;
    if (side != m_side)
        place(side);
}

void GyoumuProductBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), Qt::white, wopal::kLine, 10);
}

// ---- section

GyoumuCaseFilesSection::GyoumuCaseFilesSection(qint64 id, QString lang, QWidget *header,
                                               QWidget *parent)
    : QWidget(parent), m_id(id), m_strings(std::move(lang)), m_header(header)
{
    setObjectName(QStringLiteral("gcf-section"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_header)
        column->addWidget(m_header);
    // The order matters from here on: rebuild fills m_body, and reload needs both m_body and
    // m_cycle. The header sits outside m_body, so clearing the body on a rebuild leaves it in
    // place.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(10);
    column->addLayout(m_body);
    // The load sorts its own failures (hidden or failed), so the cycle shows none of them.
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return fetch(ticket); });
    m_cycle->setHostShowsFailure(true);
    rebuild();
    reload();
}

GyoumuCaseFilesSection::~GyoumuCaseFilesSection() = default;

QString GyoumuCaseFilesSection::url()
{
    return KConfig::baseUrl() + kPath;
}

void GyoumuCaseFilesSection::reload()
{
    // The failure is cleared and the body rebuilt before the request starts, so the retry box goes
    // at once. A model from an earlier load stays on screen while the new one is under way;
    // without a model the section is hidden until the answer. m_hidden is not reset here, only by
    // an answer that is shown.
    m_failed = false;
    rebuild();
    m_cycle->reload();
}

QCoro::Task<void> GyoumuCaseFilesSection::fetch(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = m_id;
    std::optional<kjson::Object> answer;
    int status = -1;
    QString code;
    try {
        const QString address = url();
        QCoro::Task<kjson::Object> loading = KApi::instance().get(address, query);
        answer = co_await std::move(loading);
    } catch (const KApiError &e) {
        status = e.status();
        code = e.code();
    } catch (...) {
        status = 0;
    }
    // The ticket no longer holds once this load has been overtaken, for instance by a post that
    // took the next ticket. The check has to come before any member is touched, and an overtaken
    // load emits no settled.
    if (!ticket)
        co_return;
    if (answer) {
        // Three outcomes: an answer goes to apply, a refusal or a missing case hides the section
        // without a message, and anything else, a lost connection included, shows the retry box.
        // The code "not_found" hides it whatever the status is.
        apply(*answer);
    } else if (status == 403 || status == 404 || code == u"not_found") {
        m_hidden = true;
    } else {
        m_failed = true;
    }
    rebuild();
    emit settled();
}

void GyoumuCaseFilesSection::apply(const kjson::Object &answer)
{
    GyoumuCaseFilesPage page = GyoumuCaseFilesPage::fromJson(answer);
    // Used for the answers of both loads and posts, which have the same form. A page that is not
    // to be shown leaves the old model untouched and hides the section; a later page that is shown
    // brings it back. The caller must call rebuild afterwards, as nothing is redrawn here.
    if (page.shown) {
        m_model = std::move(page);
        m_hidden = false;
        m_failed = false;
    } else {
        m_hidden = true;
    }
}

void GyoumuCaseFilesSection::post(kjson::Object fields)
{
    runPost(std::move(fields));
}

QCoro::Task<void> GyoumuCaseFilesSection::runPost(kjson::Object fields)
{
    // The wait below can outlast the section, so the guard is checked before any member is used
    // again. The busy flag is set before the rebuild because the new buttons read it: they come
    // out disabled, and a spinner appears below the products.
    QPointer<GyoumuCaseFilesSection> guard(this);
    m_busy = true;
    rebuild();
    QPointer<QWidget> snackHost(window());
    kjson::Object body;
    // The id of the case is added here, so the makers of the fields supply only the action and its
    // own values. A field named "id" among them would replace it.
    body["id"] = m_id;
    for (const auto &field : fields)
        body[field.key()] = field.value();

    std::optional<kjson::Object> answer;
    bool apiError = false;
    int status = 0;
    QString code;
    try {
        const QString address = url();
        const kjson::Value sent(body);
        answer = co_await KApi::instance().post(address, sent);
    } catch (const KApiError &e) {
        apiError = true;
        status = e.status();
        // Anything but a KApiError leaves apiError false and ends in the plain failure message
        // below, without a code.
        code = e.code();
    } catch (...) {
    }
    if (!guard)
        co_return;
    if (answer) {
        // A newer load must not overwrite what this change answered.
        (void)m_cycle->nextTicket();
        apply(*answer);
        if (snackHost)
            KSnackBar::show(snackHost, m_strings.t(QStringLiteral("saved")), KSnackTone::Success);
    } else if (status == 403) {
        (void)m_cycle->nextTicket();
        // A refused post hides the section, as a refused load does. The ticket taken before it
        // keeps a load still running from bringing the old content back.
        m_hidden = true;
    } else if (apiError) {
        // The message names the error code, or the status if there is no code: status 500 without
        // a code ends in "(500)". As the server did answer, the content shown may be out of date
        // and is loaded again. That includes a 404, where the load then decides whether to hide
        // the section.
        if (snackHost)
            KSnackBar::show(snackHost,
                            m_strings.t(QStringLiteral("save_failed")) + QStringLiteral(" (") +
                                (code.isEmpty() ? QString::number(status) : code) +
                                QLatin1Char(')'),
                            KSnackTone::Failure);
        // Cleared before reload, whose rebuild would otherwise draw the buttons disabled and the
        // spinner again. settled is emitted here for the post, and once more by the load if it is
        // not overtaken.
        m_busy = false;
        reload();
        emit settled();
        co_return;
    } else if (snackHost) {
        // Without an answer from the server the model is kept and not loaded again, so the user
        // can retry from the same state.
        KSnackBar::show(snackHost, m_strings.t(QStringLiteral("save_failed")), KSnackTone::Failure);
    }
    m_busy = false;
    rebuild();
    emit settled();
}

QList<GyoumuCaseFile> GyoumuCaseFilesSection::caseFiles() const
{
    // Empty until a first page has been applied, so callers need no check of the model; canEdit is
    // false in that state for the same reason.
    return m_model ? m_model->files : QList<GyoumuCaseFile>();
}

bool GyoumuCaseFilesSection::canEdit() const
{
    return m_model && m_model->canEdit;
}

void GyoumuCaseFilesSection::rebuild()
{
    // The body is made anew from the state each time, so pointers to widgets inside it must not be
    // kept across a call. Hidden wins over failed, and failed wins over an existing model. Past
    // these two exits m_model is set, which the code below relies on when it reads it directly.
    kClearLayout(m_body);
    const bool nothing = m_hidden || (!m_failed && !m_model);
    setVisible(!nothing);
    if (m_header)
        m_header->setVisible(!nothing);
    if (nothing)
        return;
    if (m_failed) {
        m_body->addWidget(kRetryBox(m_strings.t(QStringLiteral("error")),
                                    m_strings.t(QStringLiteral("retry")),
                                    QStringLiteral("gcf-retry"), [this] { reload(); }));
        return;
    }
    const QList<GyoumuCaseFile> files = caseFiles();
    if (files.isEmpty()) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("gcf-no-files"));
        box->setAttribute(Qt::WA_StyledBackground);
        box->setStyleSheet(QStringLiteral("QWidget#gcf-no-files{background:" KCSS_SURFACE_SUBTLE
                                          ";border:1px "
                                          "solid " KCSS_BORDER ";border-radius:10px;}"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(KTheme::kSpaceS);
        column->addWidget(label(m_strings.t(QStringLiteral("no_files")),
                                work_orders_type::kGyoumuCaseFilesNoFilesPx, QFont::Normal,
                                wopal::kMuted));
        const QString web = m_model->webUrl;
        // The button appears only for an address that kIsTrustedWebUrl accepts. The handler holds
        // its own copy of the address, so a later change of the model does not affect it.
        if (kIsTrustedWebUrl(web)) {
            auto *open = new KOutlineButton(KIcons::named(QStringLiteral("open_in_new")),
                                            m_strings.t(QStringLiteral("open_web")), false);
            open->setObjectName(QStringLiteral("gcf-open-web"));
            connect(open, &QAbstractButton::clicked, this, [web] { kOpenWeb(web); });
            column->addWidget(open, 0, Qt::AlignLeft);
        }
        m_body->addWidget(box);
    }
    // Products are listed even when the case has no files; their rows then have no add buttons, as
    // there would be nothing to pick.
    for (const GyoumuCaseProduct &product : std::as_const(m_model->products))
        m_body->addWidget(productBox(product));
    if (m_busy) {
        auto *busy = new KLoading(20, KTheme::kPrimary);
        busy->setObjectName(QStringLiteral("gcf-busy"));
        m_body->addWidget(busy, 0, Qt::AlignHCenter);
    }
}

QWidget *GyoumuCaseFilesSection::productBox(const GyoumuCaseProduct &product)
{
    // The add buttons need both the right to edit and at least one file in the case, since the
    // picker would otherwise open empty.
    const bool edit = canEdit() && !caseFiles().isEmpty();
    const qint64 productId = product.productId;
    // A product without a name would leave the two separating spaces at the end, which is why the
    // line is trimmed when the box is made.
    const QString line = m_strings.t(QStringLiteral("product")) + QLatin1Char(' ') +
                         product.productNo + QStringLiteral("  ") + product.name;

    QWidget *materialsColumn = nullptr;
    const QList<GyoumuCaseMaterial> &materials = product.materials;
    const QList<GyoumuCaseProcess> &processes = product.processes;
    const auto columnOf = [](const QString &heading) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        column->addWidget(label(heading, work_orders_type::kGyoumuCaseFilesHeadingPx, QFont::Bold,
                                wopal::kMuted, false));
        return std::pair{box, column};
    };
    if (!materials.isEmpty()) {
        auto [box, column] = columnOf(m_strings.t(QStringLiteral("materials")));
        for (const GyoumuCaseMaterial &material : materials) {
            const QString title = material.title();
            const QList<GyoumuCaseFile> &linked = material.files;
            QList<QWidget *> buttons;
            if (edit) {
                const qint64 materialId = material.id;
                QList<qint64> ids;
                for (const GyoumuCaseFile &file : linked)
                    ids << file.id;
                buttons << addButton(QStringLiteral("gcf-mat-%1").arg(materialId), title, ids,
                                     [materialId](QList<qint64> chosen) {
                                         // Built at Save from the ids chosen then. The list sent
                                         // is the full set for this material, not the difference
                                         // from the links before. A material is addressed by its
                                         // own id, while a process needs the product id and its
                                         // key.
                                         kjson::Object fields;
                                         fields["action"] = "material_set";
                                         fields["material_id"] = materialId;
                                         kjson::Array list;
                                         for (qint64 id : chosen)
                                             list.emplace_back(id);
                                         fields["attachment_ids"] = std::move(list);
                                         return fields;
                                     });
            }
            column->addWidget(row(title, material.drawingNo, false, linked, buttons));
        }
        materialsColumn = box;
    }
    QWidget *processesColumn = nullptr;
    if (!processes.isEmpty()) {
        auto [box, column] = columnOf(m_strings.t(QStringLiteral("processes")));
        for (const GyoumuCaseProcess &process : processes) {
            const bool listed = process.listed;
            const QString key = process.key;
            const QString title = process.label;
            const qint64 minutes = process.minutes;
            QStringList subtitle;
            // Zero minutes are left out rather than shown. A process of 45 minutes that is not
            // listed gets both parts, joined by " · "; a listed one without minutes gets no
            // subtitle at all.
            if (minutes > 0)
                subtitle << m_strings.f(QStringLiteral("minutes"),
                                        {{QStringLiteral("n"), QString::number(minutes)}});
            if (!listed)
                subtitle << m_strings.t(QStringLiteral("out_of_list"));
            const QList<GyoumuCaseFile> &linked = process.files;
            QList<qint64> ids;
            for (const GyoumuCaseFile &file : linked)
                ids << file.id;
            // Product id and key are captured by value, because the handlers made from this run
            // after the loop has moved on and the model may have been replaced.
            const auto fieldsFor = [productId, key](const char *action, QList<qint64> chosen) {
                kjson::Object fields;
                fields["action"] = action;
                fields["product_id"] = productId;
                fields["process_key"] = kjson::jstr(key);
                kjson::Array list;
                for (qint64 id : chosen)
                    list.emplace_back(id);
                fields["attachment_ids"] = std::move(list);
                return fields;
            };
            QList<QWidget *> buttons;
            if (canEdit() && listed && !caseFiles().isEmpty()) {
                buttons << addButton(QStringLiteral("gcf-proc-") + key, title, ids,
                                     [fieldsFor](QList<qint64> chosen) {
                                         return fieldsFor("process_set", std::move(chosen));
                                     });
            }
            // A process that is no longer listed accepts no new links, so it gets no picker, only
            // a button to remove what is still linked. That button sends all linked ids in one
            // request, without asking first, and is missing when nothing is linked. Unlike the add
            // button it does not depend on the files of the case.
            if (canEdit() && !listed && !linked.isEmpty()) {
                auto *unlink =
                    new QPushButton(KIcons::named(QStringLiteral("link_off"), KRole::kDangerStrong),
                                    m_strings.t(QStringLiteral("unlink")));
                unlink->setObjectName(QStringLiteral("gcf-unlink-") + key);
                unlink->setFlat(true);
                unlink->setCursor(Qt::PointingHandCursor);
                unlink->setStyleSheet(QStringLiteral("QPushButton{color:" KCSS_DANGER_STRONG
                                                     ";border:none;"
                                                     "font-weight:600;padding:4px 6px;"
                                                     "min-height:0px;background:transparent;}"));
                unlink->setEnabled(!m_busy);
                QPointer<GyoumuCaseFilesSection> self(this);
                connect(unlink, &QPushButton::clicked, this, [self, fieldsFor, ids] {
                    if (self && !self->busy())
                        self->post(fieldsFor("process_unlink", ids));
                });
                buttons << unlink;
            }
            column->addWidget(
                row(title, subtitle.join(QStringLiteral(" · ")), !listed, linked, buttons));
        }
        processesColumn = box;
    }
    return new GyoumuProductBox(line.trimmed(), materialsColumn, processesColumn);
}

QWidget *GyoumuCaseFilesSection::row(const QString &title, const QString &subtitle, bool greyed,
                                     const QList<GyoumuCaseFile> &files, QList<QWidget *> buttons)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    auto *titleLabel = label(title, work_orders_type::kGyoumuCaseFilesTitleLabelPx, QFont::DemiBold,
                             greyed ? wopal::kFaint : wopal::kInk);
    head->addWidget(titleLabel, 1);
    if (!subtitle.isEmpty()) {
        auto *sub =
            label(subtitle, work_orders_type::kGyoumuCaseFilesSubPx, QFont::Normal, wopal::kMuted);
        sub->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        head->addWidget(sub, 0);
    }
    column->addLayout(head);
    // With neither files nor buttons the row ends in a plain "none" label. If there are buttons
    // but no files, the same text goes into the flow in front of them, so that text and button
    // share a line.
    if (files.isEmpty() && buttons.isEmpty()) {
        column->addWidget(label(m_strings.t(QStringLiteral("none")),
                                work_orders_type::kGyoumuCaseFilesNonePx, QFont::Normal,
                                wopal::kFaint));
        return box;
    }
    QList<QWidget *> trailing;
    if (files.isEmpty())
        trailing << label(m_strings.t(QStringLiteral("none")),
                          work_orders_type::kGyoumuCaseFilesNonePx, QFont::Normal, wopal::kFaint,
                          false);
    trailing << buttons;
    QList<kjson::Object> entries;
    // The chips take the raw JSON entries and parse them again, because the viewer needs the whole
    // entry for files with their own open URL.
    for (const GyoumuCaseFile &file : files)
        entries.append(file.entry);
    column->addWidget(new GyoumuFileChips(entries, m_strings.lang(), title, false, trailing));
    return box;
}

QWidget *GyoumuCaseFilesSection::addButton(const QString &key, const QString &title,
                                           QList<qint64> linked,
                                           std::function<kjson::Object(QList<qint64>)> makeFields)
{
    auto *button = new QPushButton(m_strings.t(QStringLiteral("add")));
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid " KCSS_BORDER_STRONG ";border-radius:" KCSS_RADIUS_SMALL ";"
        "padding:3px 10px;color:" KCSS_ACCENT_DEEP ";background:white;"
        "font-weight:600;min-height:0px;min-width:0px;}"
        "QPushButton:disabled{color:" KCSS_TEXT_FAINT ";}"));
    button->setEnabled(!m_busy);
    QPointer<GyoumuCaseFilesSection> self(this);
    const QString lang = m_strings.lang();
    // The linked ids are those of the time the row was built, while the files are read at the
    // click. They fit together because each applied page is followed by a rebuild, which makes new
    // buttons. The busy check stops a picker from opening while a change is being sent.
    connect(button, &QPushButton::clicked, this, [self, lang, title, linked, makeFields] {
        if (!self || self->busy())
            return;
        pickAndPost(self, lang, title, self->caseFiles(), linked, makeFields);
    });
    return button;
}
