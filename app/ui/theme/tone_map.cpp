/*
 * Turns a server's tone word into a meaning, and the meaning into colours or back into a word.
 * Lookups by word end in one scan of a fixed table; the kind found there picks the colours of a
 * map. Nothing here keeps mutable state.
 */
#include "ui/theme/tone_map.h"

#include <QString>

#include <array>

namespace tone_map {

struct Word {
    QStringView word;
    KToneKind kind;
};

// Every word the server uses for a tone, with the synonyms older pages send.
constexpr std::array kWords{
    Word{u"neutral", KToneKind::Neutral},   Word{u"muted", KToneKind::Neutral},
    Word{u"secondary", KToneKind::Neutral}, Word{u"default", KToneKind::Neutral},
    Word{u"light", KToneKind::Neutral},     Word{u"idle", KToneKind::Neutral},
    Word{u"primary", KToneKind::Accent},    Word{u"accent", KToneKind::Accent},
    Word{u"brand", KToneKind::Accent},      Word{u"info", KToneKind::Info},
    Word{u"notice", KToneKind::Info},       Word{u"success", KToneKind::Success},
    Word{u"ok", KToneKind::Success},        Word{u"good", KToneKind::Success},
    Word{u"done", KToneKind::Success},      Word{u"positive", KToneKind::Success},
    Word{u"warning", KToneKind::Warning},   Word{u"warn", KToneKind::Warning},
    Word{u"caution", KToneKind::Warning},   Word{u"attention", KToneKind::Warning},
    Word{u"pending", KToneKind::Warning},   Word{u"danger", KToneKind::Danger},
    Word{u"error", KToneKind::Danger},      Word{u"critical", KToneKind::Danger},
    Word{u"urgent", KToneKind::Danger},     Word{u"bad", KToneKind::Danger},
    Word{u"alert", KToneKind::Danger},      Word{u"negative", KToneKind::Danger},
    Word{u"failed", KToneKind::Danger},
};

} // namespace tone_map

// Compares whole words exactly, so "OK" or " ok" with a blank finds nothing. An empty view gives
// nullopt as well, which lets a caller tell an unknown word from a real "neutral".
std::optional<KToneKind> kToneKindIfKnown(QStringView word)
{
    // The server writes its words in lower case; "Danger" is another word.
    for (const tone_map::Word &known : tone_map::kWords) {
        if (word == known.word)
            return known.kind;
    }
    return std::nullopt;
}

KToneKind kToneKindOf(QStringView word)
{
    return kToneKindIfKnown(word).value_or(KToneKind::Neutral);
}

KToneColors KToneMap::of(QStringView word) const
{
    return of(kToneKindOf(word));
}

KToneColors kToneOf(QStringView word)
{
    return kToneMap.of(word);
}

QStringView kToneWord(KToneKind kind)
{
    switch (kind) {
    case KToneKind::Accent:
        return u"primary";
    case KToneKind::Info:
        return u"info";
    case KToneKind::Success:
        return u"success";
    case KToneKind::Warning:
        return u"warning";
    case KToneKind::Danger:
    // Severe shares danger's word, so the way back loses it: Severe gives "danger", which
    // kToneKindOf reads as Danger.
    case KToneKind::Severe:
        return u"danger";
    case KToneKind::Neutral:
        // Neutral leaves the switch for the final return, which also covers a value outside the
        // enum.
        break;
    }
    return u"neutral";
}
