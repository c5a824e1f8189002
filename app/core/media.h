#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

#include "core/media_cache.h"

/// Turns the image addresses that page payloads give into loadable URLs with the right request
/// headers: upload paths of the workspace go through the media endpoint with the bearer and a
/// decode width, everything else is made absolute and goes without credentials. Stateless;
/// reads `KConfig` and `KSession` when called. UI thread.
class KMedia final {
public:
    KMedia() = delete;

    /// A URL and the headers to send with it.
    struct Source {
        QString url;
        KMediaHeaders headers;
    };

    /// The absolute URL of an address: "data:", "http://" and "https://" as given, "//" gets
    /// "https:", a path is put under the workspace's base URL (without a leading "/system")
    /// with the tenant parameter. Empty for an empty address.
    [[nodiscard]] static QString absolute(QStringView address);
    /// The upload path of an address ("/uploads/<folder>/…<image extension>") on the workspace,
    /// or nothing.
    [[nodiscard]] static std::optional<QString> uploadPath(QStringView address);
    /// The URL and headers for an address; `width` ≥ 1 asks the media endpoint for that width.
    [[nodiscard]] static Source of(QStringView address, int width = 0);
    /// The pixel width to ask for: 0 for `logical` ≤ 0, else ⌈logical × ratio⌉ within 16..2048.
    [[nodiscard]] static int pixelWidth(double logical, double ratio);
    /// The cached-image provider for an address (extra headers win over those of `of`), decoded
    /// no wider than the pixel width; nothing for an empty address.
    [[nodiscard]] static std::optional<KCachedImage>
    provider(QStringView address, const KMediaHeaders &extraHeaders, double ratio, double logical);
    /// `provider` at the device pixel ratio of the program's first window (2 without one);
    /// never nothing: an address without a picture gives the transparent 1 × 1 image.
    [[nodiscard]] static KCachedImage image(QStringView address, const KMediaHeaders &headers = {},
                                            double logical = 96);
    /// Up to two initials of a person's name ("joana  lima" → "JL"; a second initial only when
    /// the first is an ASCII letter); empty for a blank name.
    [[nodiscard]] static QString initials(QStringView name);
    /// The 68-byte transparent PNG given to image slots without a usable address.
    [[nodiscard]] static const QByteArray &transparentPng();
};

/// Whether an address may be shown: relative paths (but not "javascript:" or "data:"), and
/// http(s) URLs on the workspace's API host or on the maker's web domains and their subdomains.
[[nodiscard]] bool kMediaUrlOk(QStringView address);
