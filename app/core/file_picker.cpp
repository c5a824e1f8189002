/*
 * Gives screens one call for choosing files: it completes the name filters, awaits the picker in
 * use and sorts the chosen paths by the size cap. The picker is the injected one if set, else one
 * made by the platform factory on first use and kept. With no factory, a fallback that chooses
 * nothing takes its place, so the result is empty, as after a cancel.
 */
#include "core/file_picker.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

KFilePicker *s_injected = nullptr;

struct Platform {
    std::function<std::unique_ptr<KFilePicker>()> factory;
    std::unique_ptr<KFilePicker> picker;
};

Platform &platform()
{
    static Platform p;
    return p;
}

/// Used when no platform layer is loaded: chooses nothing.
class NoPicker final : public KFilePicker {
public:
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(); }
};

} // namespace

KFilePicker &KFilePicker::instance()
{
    if (s_injected)
        return *s_injected;
    Platform &p = platform();
    if (!p.picker)
        p.picker = p.factory ? p.factory() : std::make_unique<NoPicker>();
    return *p.picker;
}

void KFilePicker::setInstance(KFilePicker *picker)
{
    s_injected = picker;
}

void KFilePicker::setPlatformFactory(std::function<std::unique_ptr<KFilePicker>()> factory)
{
    platform().factory = std::move(factory);
    // Dropping the picker already made lets the next instance() call use the new factory.
    // References to the old platform picker end here.
    platform().picker.reset();
}

QStringList KFilePicker::filtersFor(const KPickOptions &options)
{
    if (!options.filters.isEmpty())
        return options.filters;
    if (options.kind == KPickOptions::Kind::Images) {
        QStringList patterns;
        // Formats png and jpg, for example, give "Images (*.png *.jpg)".
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
        return {QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
    }
    return {QStringLiteral("* (*)")};
}

KPickResult KFilePicker::applyCap(const QStringList &paths, const KPickOptions &options)
{
    KPickResult result;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            continue;
        // The cap is inclusive: at 1000, a file of 1000 bytes fits and one of 1001 goes to
        // `tooLarge`. A cap of 0 lets only empty files through.
        const bool fits = options.maxFileBytes < 0 || info.size() <= options.maxFileBytes;
        (fits ? result.files : result.tooLarge).append(path);
    }
    // Cut after the size check, so if the first path is too large, the next one that fits is kept.
    // `tooLarge` is not cut.
    if (!options.multiple && result.files.size() > 1)
        result.files = result.files.mid(0, 1);
    return result;
}

QCoro::Task<KPickResult> KFilePicker::pick(KPickOptions options)
{
    // Filled in before the await, so that every picker receives finished filters; `options` is the
    // coroutine's own copy and is still valid for the cap afterwards.
    options.filters = filtersFor(options);
    const QStringList chosen = co_await instance().choose(options);
    co_return applyCap(chosen, options);
}
