#include "kits/report/scrub.h"

#include <QRegularExpression>

namespace {

using RE = QRegularExpression;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

/// Characters that may sit inside a phone-like run: digits, blanks, parentheses and dashes.
bool isPhoneChar(char16_t c)
{
    return isDigit(c) || isBlank(c) || c == u'(' || c == u')' || c == u'-';
}

/// Replaces every phone-like run by "[tel]": an optional plus and a digit, then at least eight
/// digits, blanks, parentheses or dashes, ending on a digit, with no digit or dot directly
/// before or after. Written by hand rather than as a back-tracking expression so that long
/// runs of digits and blanks that end in a dot cost linear time instead of quadratic.
QString replacePhoneNumbers(const QString &text)
{
    const auto *d = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    QString out;
    qsizetype copied = 0;
    qsizetype s = 0;
    while (s < n) {
        if (!isDigit(d[s]) && d[s] != u'+') {
            ++s;
            continue;
        }
        const bool before = s > 0 && (isDigit(d[s - 1]) || d[s - 1] == u'.');
        const qsizetype p = d[s] == u'+' ? s + 1 : s;
        if (before || p >= n || !isDigit(d[p])) {
            ++s;
            continue;
        }
        // The run of phone characters after the first digit ends at q.
        qsizetype q = p + 1;
        while (q < n && isPhoneChar(d[q]))
            ++q;
        // The longest match ends on the last digit f (at least 8 characters after p) that has
        // neither a digit nor a dot right after it.
        qsizetype f = q - 1;
        for (; f >= p + 9; --f) {
            if (!isDigit(d[f]))
                continue;
            if (f + 1 == q ? (q >= n || d[q] != u'.') : !isDigit(d[f + 1]))
                break;
        }
        if (f < p + 9) {
            // Every later start inside this run ends in the same place with fewer characters,
            // so none of them can match either.
            s = q;
            continue;
        }
        out.append(QStringView(d + copied, s - copied));
        out.append(QLatin1String("[tel]"));
        copied = f + 1;
        s = f + 1;
    }
    if (copied == 0)
        return text;
    out.append(QStringView(d + copied, n - copied));
    return out;
}

struct Rule {
    RE pattern;
    QString replacement;
};

const std::vector<Rule> &rulesBeforePhones()
{
    static const std::vector<Rule> rules = {
        {RE(QStringLiteral("[\\x{00}-\\x{08}\\x{0B}\\x{0C}\\x{0E}-\\x{1F}\\x{7F}]")), QString()},
        {RE(QStringLiteral("\\bBearer\\s+[A-Za-z0-9._~+/=-]{8,}"), RE::CaseInsensitiveOption),
         QStringLiteral("Bearer [token]")},
        // Query keys whose value is a credential. Besides the usual names this covers the
        // short "t" of stream and browser-entry links, tickets, PKCE verifiers, session ids and
        // compound names such as social_code or refresh_token.
        {RE(QStringLiteral("([?&](?:access_token|token|key|secret|password|pass|auth|sig|"
                           "signature|ott|code|t|ticket|verifier|sid|session|"
                           "[A-Za-z0-9_]*_(?:code|token|secret|key))=)[^&\\s\"]+"),
            RE::CaseInsensitiveOption),
         QStringLiteral("\\1[…]")},
        // An assignment whose name holds a secret word, also when the name is a quoted JSON key.
        {RE(QStringLiteral("\\b[A-Z0-9_]*(?:TOKEN|SECRET|PASSWORD|API_KEY|APIKEY)[A-Z0-9_]*\"?"
                           "\\s*[=:]\\s*\\S+"),
            RE::CaseInsensitiveOption),
         QStringLiteral("[segredo]")},
        {RE(QStringLiteral("[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}"), RE::CaseInsensitiveOption),
         QStringLiteral("[e-mail]")},
    };
    return rules;
}

const std::vector<Rule> &rulesAfterPhones()
{
    static const std::vector<Rule> rules = {
        {RE(QStringLiteral("\\b(?:eyJ[A-Za-z0-9_-]{10,}\\.){1,2}[A-Za-z0-9_-]{10,}\\b")),
         QStringLiteral("[jwt]")},
        {RE(QStringLiteral("\\b[0-9a-fA-F]{32,}\\b")), QStringLiteral("[hex]")},
        {RE(QStringLiteral("\\b[A-Za-z0-9+/]{40,}={0,2}")), QStringLiteral("[base64]")},
    };
    return rules;
}

void apply(QString &text, const std::vector<Rule> &rules)
{
    for (const Rule &rule : rules)
        text.replace(rule.pattern, rule.replacement);
}

} // namespace

QString velmarScrub(const QString &text, int max)
{
    QString result = text;
    apply(result, rulesBeforePhones());
    result = replacePhoneNumbers(result);
    apply(result, rulesAfterPhones());
    result = result.trimmed();
    if (max >= 0 && result.size() > max) {
        result.truncate(max);
        result.append(QChar(0x2026));
    }
    return result;
}
