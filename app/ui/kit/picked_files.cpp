/*
 * Lets the user pick files for a report and shows the picked ones as a strip of tiles.
 * pickReportFiles opens a sheet with two entries; the key of the tapped entry closes it and goes
 * to pickWith, which runs the file picker and turns its answers into local files. RPickedStrip
 * makes one RPickedTile per file, and a tile with a picture's name has rPictureThumb decode it on
 * a worker thread, painting a file icon until the image arrives. The decoding threads share one
 * byte counter that limits the file data they hold.
 */
#include "ui/kit/picked_files.h"

#include "core/file_picker.h"
#include "core/session.h"
#include "l10n/s.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/record_row.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cmath>

namespace {

/// A picker answer as a local path: plain paths as they are, "file:" addresses as their local
/// file; nothing for any other address (a portal or network location we cannot read).
std::optional<QString> localPathOf(const QString &entry)
{
    const QUrl url(entry);
    // A one-letter scheme is a drive ("C:/…"), not an address.
    if (url.scheme().size() <= 1)
        return entry;
    if (url.isLocalFile())
        return url.toLocalFile();
    return std::nullopt;
}

/// One entry of the picking sheet: an icon, the title and an optional hint under it.
QWidget *pickEntry(QWidget *sheet, const QString &key, const QString &icon, const QString &title,
                   const QString &hint)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceM + 2);
    auto *iconBox = new KIconView(KIcons::named(icon, KTheme::kChosen), 24, KTheme::kChosen);
    row->addWidget(iconBox, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel =
        new KKitLabel(title, kit_type::kPickedFilesTitleLabelPx, QFont::DemiBold, KTheme::kText);
    titleLabel->setTextFormat(Qt::PlainText);
    texts->addWidget(titleLabel);
    if (!hint.isEmpty()) {
        auto *hintLabel =
            new KKitLabel(hint, kit_type::kPickedFilesHintLabelPx, QFont::Normal, KTheme::kHint);
        hintLabel->setTextFormat(Qt::PlainText);
        hintLabel->setWordWrap(true);
        texts->addWidget(hintLabel);
    }
    row->addLayout(texts, 1);
    auto *entry = new KTapArea(
        content, QMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceM));
    entry->setObjectName(QStringLiteral("report-pick-") + key);
    entry->setAccessibleName(title);
    // The key is captured by value, since the reference parameter is gone by the time of a click.
    // It becomes the sheet's result, which pickReportFiles checks against the same two keys.
    QObject::connect(entry, &KTapArea::clicked, sheet,
                     [sheet, key] { KOverlayHost::close(sheet, QVariant(key)); });
    return entry;
}

/// The sheet's content: the two entries in the signed-in user's language.
QWidget *pickSheet()
{
    const QString lang = KSession::hasInstance() ? KSession::instance().lang() : S::lang();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("report-pick-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, KTheme::kSpaceXs, 0, KTheme::kSpaceL);
    column->setSpacing(0);
    column->addWidget(pickEntry(sheet, QStringLiteral("gallery"), QStringLiteral("photo_library"),
                                S::tIn(lang, QStringLiteral("rc_pick_gallery")), {}));
    column->addWidget(pickEntry(sheet, QStringLiteral("file"), QStringLiteral("attach_file"),
                                S::tIn(lang, QStringLiteral("rc_pick_files")),
                                S::tIn(lang, QStringLiteral("rc_pick_files_hint"))));
    return sheet;
}

// The choice is taken by value so that it lives in the coroutine's frame; a reference could dangle
// while the picker is open.
QCoro::Task<QList<RPickedFile>> pickWith(QString choice)
{
    KPickOptions options;
    options.kind = choice == u"gallery" ? KPickOptions::Kind::Images : KPickOptions::Kind::Files;
    options.multiple = true;
    options.title = S::t(choice == u"gallery" ? QStringLiteral("rc_pick_gallery")
                                              : QStringLiteral("rc_pick_files"));
    options.filters = KFilePicker::filtersFor(options);
    const QStringList chosen = co_await KFilePicker::instance().choose(options);
    QList<RPickedFile> files;
    for (const QString &entry : chosen) {
        const std::optional<QString> path = localPathOf(entry);
        // Answers without a local path are dropped silently, so the list can be shorter than the
        // selection, or empty; the order is kept.
        if (path && !path->isEmpty())
            files.append(RPickedFile::fromPath(*path));
    }
    co_return files;
}

/// The picture files' bytes the thumbnail decoders hold at once, all threads together: with a
/// decode on every core, a strip of large photos would otherwise hold one file per core.
constexpr qint64 kThumbHeldBytes = 24LL * 1024 * 1024;
// The sum of the sizes claimed by living ThumbHold objects; it never passes kThumbHeldBytes.
std::atomic<qint64> thumbHeld{0};

/// A claim on `size` bytes of the thumbnail decoders' budget; empty when the budget is spent
/// (the file is then read from disk as it decodes).
class ThumbHold final {
public:
    // Claims the whole size or nothing. With 20 MB of the 24 held, a 4 MB file still fits, while a
    // 6 MB file is refused and its m_size becomes 0, so the destructor gives nothing back. When
    // another thread changes the counter in between, the exchange fails and loads the new value
    // into held, and the limit is tested again before the next try.
    explicit ThumbHold(qint64 size) : m_size(size)
    {
        qint64 held = thumbHeld.load();
        do {
            if (size <= 0 || held + size > kThumbHeldBytes) {
                m_size = 0;
                return;
            }
        } while (!thumbHeld.compare_exchange_weak(held, held + size));
    }
    ~ThumbHold() { thumbHeld -= m_size; }
    // A copy would give the same bytes back twice.
    ThumbHold(const ThumbHold &) = delete;
    ThumbHold &operator=(const ThumbHold &) = delete;
    [[nodiscard]] bool held() const { return m_size > 0; }

private:
    qint64 m_size;
};

} // namespace

// ---- Picked files

QCoro::Task<QList<RPickedFile>> pickReportFiles(QWidget *context)
{
    try {
        KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
        if (!host)
            co_return QList<RPickedFile>();
        KOverlayOptions options;
        options.dragHandle = true;
        options.objectName = QStringLiteral("report-pick-surface");
        // The coroutine waits here until the sheet closes, and context is not used afterwards. An
        // absent value means that nothing was chosen.
        const std::optional<QVariant> choice = co_await host->showSheet(pickSheet(), options);
        if (!choice)
            co_return QList<RPickedFile>();
        const QString kind = choice->toString();
        if (kind != u"gallery" && kind != u"file")
            co_return QList<RPickedFile>();
        QList<RPickedFile> files = co_await pickWith(kind);
        co_return files;
    } catch (...) {
        // Whatever went wrong with the picker, the caller sees no choice.
        co_return QList<RPickedFile>();
    }
}

// ---- Icons

QString fileIconName(const QString &name)
{
    // Only the end of the name counts, in any case: "Plan.DWG" is a drawing and "a.pdf.zip" an
    // archive. Pictures have no group here, so they get the general file icon.
    const QString n = name.toLower();
    const auto endsWithAny = [&n](std::initializer_list<const char *> endings) {
        for (const char *ending : endings) {
            if (n.endsWith(QLatin1String(ending)))
                return true;
        }
        return false;
    };
    if (endsWithAny({".pdf"}))
        return QStringLiteral("picture_as_pdf");
    if (endsWithAny({".xls", ".xlsx", ".csv"}))
        return QStringLiteral("table_chart");
    if (endsWithAny({".doc", ".docx", ".txt", ".md"}))
        return QStringLiteral("description");
    if (endsWithAny({".zip", ".rar", ".7z"}))
        return QStringLiteral("archive");
    if (endsWithAny({".dxf", ".dwg", ".step", ".stp", ".igs"}))
        return QStringLiteral("architecture");
    return QStringLiteral("insert_drive_file");
}

QIcon fileIcon(const QString &name, const QColor &color)
{
    return KIcons::named(fileIconName(name), color);
}

// Judges by the name alone, without opening the file. A name that passes may still fail to decode;
// rPictureThumb then returns a null image and the tile keeps its icon.
bool rPickedIsPicture(const QString &name)
{
    const QString n = name.toLower();
    for (const char *ending :
         {".png", ".jpg", ".jpeg", ".gif", ".webp", ".heic", ".heif", ".bmp"}) {
        if (n.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

// Returns the middle of the picture as a square of `side` pixels, or a null image when the side is
// not positive or the file cannot be decoded. It runs on worker threads, so it works with QImage,
// as QPixmap belongs to the GUI thread.
QImage rPictureThumb(const QString &path, int side)
{
    if (side <= 0)
        return {};
    // The reader is handed the file's bytes: read from the file, the JPEG decoder refills a
    // 4 KB buffer and near every refill takes its slow path, which costs a large photo about a
    // tenth more. The bytes name their format, as they do for a reader given the path.
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    // Declared before the bytes, so it is destroyed after them: the budget is given back only once
    // the memory is free. A file that did not open claims nothing.
    const ThumbHold hold(opened ? file.size() : 0);
    QByteArray bytes;
    if (hold.held())
        bytes = file.readAll();
    file.close();
    QBuffer buffer(&bytes);
    // Declared after the buffer, so the reader goes first and its device outlives it. The file
    // name serves when the claim was refused or the read gave no bytes.
    QImageReader reader;
    if (!bytes.isEmpty() && buffer.open(QIODevice::ReadOnly))
        reader.setDevice(&buffer);
    else
        reader.setFileName(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        // Scale while decoding so the short side just covers the square.
        const double scale = std::min(1.0, double(side) / std::min(full.width(), full.height()));
        // A 4096 x 2048 picture with side 64 has scale 1/32 and decodes to 128 x 64. Rounding up
        // keeps the short side from falling below the square, and a picture smaller than the
        // square is decoded at its own size.
        reader.setScaledSize(QSize(std::max(1, int(std::ceil(full.width() * scale))),
                                   std::max(1, int(std::ceil(full.height() * scale)))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Brings the short side to exactly `side`, also for small pictures and those whose size was
    // unknown before decoding. From 128 x 64 the crop then starts at x = (128 - 64) / 2 = 32.
    image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect square((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    return image.copy(square).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// ---- Chips

RPickedTile::RPickedTile(RPickedFile file, int index, std::function<void(int)> onRemove,
                         QWidget *parent)
    : QWidget(parent), m_file(std::move(file))
{
    setObjectName(QStringLiteral("report-picked-chip"));
    setAccessibleName(m_file.name);
    setToolTip(m_file.name.toHtmlEscaped());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("report-chip-remove"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setFixedSize(22, 22);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setAccessibleName(S::t(QStringLiteral("common_delete")) + QLatin1Char(' ') +
                                m_file.name);
    // The index is fixed when the tile is made, so it names a place in the list the strip was
    // built from, even if that list has changed since.
    connect(m_remove, &QToolButton::clicked, this, [index, onRemove = std::move(onRemove)] {
        if (onRemove)
            onRemove(index);
    });
    KKitStyle::followTextScale(this, [this] {
        updateGeometry();
        update();
    });
    loadThumb();
}

// A name that is no picture's settles at once and without thumbSettled, as the constructor calls
// this before anyone can connect. For a picture the flag and the signal come later, from the event
// loop.
void RPickedTile::loadThumb()
{
    if (!rPickedIsPicture(m_file.name)) {
        m_settled = true;
        return;
    }
    const int side = int(std::ceil(kThumb * std::max(1.0, devicePixelRatioF())));
    // As a child of the tile the watcher dies with it, so the handler cannot run on a deleted
    // tile; the decode itself goes on with its own copy of the path. The handler is connected
    // before setFuture so that a quick finish is not missed.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher] {
        m_thumb = watcher->result();
        // The side was rounded up to whole device pixels, so the ratio is taken from the real
        // width; the image then measures exactly kThumb in the tile's coordinates.
        if (!m_thumb.isNull())
            m_thumb.setDevicePixelRatio(double(m_thumb.width()) / kThumb);
        m_settled = true;
        watcher->deleteLater();
        update();
        Q_EMIT thumbSettled();
    });
    watcher->setFuture(QtConcurrent::run(rPictureThumb, m_file.path, side));
}

// Follows the choice paintEvent makes: the icon's name while there is no thumbnail, pending or
// failed, and an empty string once one is shown.
QString RPickedTile::iconName() const
{
    return m_thumb.isNull() ? fileIconName(m_file.name) : QString();
}

QFont RPickedTile::nameFont() const
{
    return KKitStyle::font(kit_type::kNameFontPx, QFont::Medium);
}

QSize RPickedTile::sizeHint() const
{
    const QFontMetrics metrics(nameFont());
    // Everything but the name: with the 22-pixel remove button, kThumb + 42, the same amount
    // nameRect leaves out. A name 100 pixels wide thus asks for kThumb + 143 and fits on one line;
    // a longer one is capped at kMaxWidth and wraps or is elided.
    const int chrome = 6 + kThumb + 8 + 4 + m_remove->width() + 2;
    const int width = std::min(kMaxWidth, chrome + metrics.horizontalAdvance(m_file.name) + 1);
    return {std::max(width, chrome + 24), kThumb + 12};
}

QRect RPickedTile::nameRect() const
{
    const int left = 6 + kThumb + 8;
    const int right = width() - m_remove->width() - 6;
    return QRect(left, 4, std::max(0, right - left), height() - 8);
}

void RPickedTile::resizeEvent(QResizeEvent *)
{
    // No layout places the button, so it is moved at each resize. Its left edge is 25 pixels from
    // the tile's right edge, 3 past the end of nameRect.
    m_remove->move(width() - m_remove->width() - 3, (height() - m_remove->height()) / 2);
}

void RPickedTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kPaintBox(p, rect(), KTheme::kSurface, KTheme::kCardBorder, 10);

    const QRectF thumb(6, (height() - kThumb) / 2.0, kThumb, kThumb);
    QPainterPath clip;
    clip.addRoundedRect(thumb, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    // The saved state is restored after the thumbnail, or its rounded clip would cut off the name.
    p.save();
    p.setClipPath(clip);
    if (!m_thumb.isNull()) {
        p.drawImage(thumb, m_thumb);
    } else {
        p.fillRect(thumb, KTheme::kChosenFill);
        const QPixmap icon =
            KIcons::pixmap(fileIconName(m_file.name), 20, KTheme::kChosen, devicePixelRatioF());
        p.drawPixmap(QPointF(thumb.center().x() - 10, thumb.center().y() - 10), icon);
    }
    p.restore();

    const QFont f = nameFont();
    p.setFont(f);
    p.setPen(KTheme::kText);
    const QRect box = nameRect();
    const QStringList lines = KRecordRowPaint::elidedLines(m_file.name, f, box.width(), 2);
    const int lineHeight = QFontMetrics(f).lineSpacing();
    int y = box.top() + (box.height() - lineHeight * int(lines.size())) / 2;
    for (const QString &line : lines) {
        p.drawText(QRect(box.left(), y, box.width(), lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += lineHeight;
    }
}

RPickedStrip::RPickedStrip(QList<RPickedFile> files, std::function<void(int)> onRemove,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("report-picked-strip"));
    auto *flow = new KFlowLayout(this, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Each tile gets its own copy of the callback and its place in the list. The strip does not
    // keep the list, so its tiles stay as they were built.
    for (int i = 0; i < files.size(); ++i)
        flow->addWidget(new RPickedTile(files.at(i), i, onRemove, this));
}

QList<RPickedTile *> RPickedStrip::chips() const
{
    return findChildren<RPickedTile *>(Qt::FindDirectChildrenOnly);
}

// ---- Server file rows
