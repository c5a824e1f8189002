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

/// A word character as `\b` sees it (ASCII letters, digits and the underscore).
bool isWordChar(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isBase64Char(char16_t c)
{
    return (isWordChar(c) && c != u'_') || c == u'+' || c == u'/';
}

bool isPhoneStart(char16_t c)
{
    return isDigit(c) || c == u'+';
}

/// The first position from `p` on whose character is not `in`, or `n`. The class is a template
/// argument and the helper is always inlined so that every scanner keeps a tight loop of its own,
/// even in unoptimised builds.
template <bool (*in)(char16_t)>
Q_ALWAYS_INLINE qsizetype skipWhile(const char16_t *d, qsizetype n, qsizetype p)
{
    while (p < n && in(d[p]))
        ++p;
    return p;
}

/// The first position from `p` on whose character is `in`, or `n`.
template <bool (*in)(char16_t)>
Q_ALWAYS_INLINE qsizetype skipUntil(const char16_t *d, qsizetype n, qsizetype p)
{
    while (p < n && !in(d[p]))
        ++p;
    return p;
}

/// Builds a text from the parts of `text` between replaced spans. Nothing is copied while no
/// span was replaced.
class Rewriter {
public:
    explicit Rewriter(const QString &text)
        : m_text(text), m_data(reinterpret_cast<const char16_t *>(text.utf16()))
    {
    }

    [[nodiscard]] const char16_t *data() const { return m_data; }
    [[nodiscard]] qsizetype size() const { return m_text.size(); }

    void replace(qsizetype from, qsizetype to, QLatin1String with)
    {
        m_out.append(QStringView(m_data + m_copied, from - m_copied));
        m_out.append(with);
        m_copied = to;
        m_changed = true;
    }

    [[nodiscard]] QString result()
    {
        if (!m_changed)
            return m_text;
        m_out.append(QStringView(m_data + m_copied, size() - m_copied));
        return std::move(m_out);
    }

private:
    const QString &m_text;
    const char16_t *m_data;
    QString m_out;
    qsizetype m_copied = 0;
    bool m_changed = false;
};

/// Removes the control characters other than tab, line feed and carriage return.
QString removeControls(const QString &text)
{
    Rewriter out(text);
    const char16_t *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = d[i];
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F)
            out.replace(i, i + 1, QLatin1String());
    }
    return out.result();
}

/// Whether the word holds, in any case, one of the names that mark a secret.
bool namesASecret(QStringView word)
{
    static const QLatin1String names[] = {QLatin1String("token"), QLatin1String("secret"),
                                          QLatin1String("password"), QLatin1String("api_key"),
                                          QLatin1String("apikey")};
    for (const QLatin1String name : names) {
        if (word.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

/// Replaces every assignment whose name holds a secret word ("DB_PASSWORD = x",
/// "\"token\":\"x\"") by "[segredo]": a whole word holding "token", "secret", "password",
/// "api_key" or "apikey" in any case, then an optional closing quote, blanks, "=" or ":",
/// blanks and the value up to the next blank.
QString replaceSecretAssignments(const QString &text)
{
    Rewriter out(text);
    const char16_t *d = out.data();
    const qsizetype n = out.size();
    qsizetype i = 0;
    while ((i = skipUntil<isWordChar>(d, n, i)) < n) {
        const qsizetype end = skipWhile<isWordChar>(d, n, i);
        // Cheap test of what follows the word before looking for the names in it.
        qsizetype p = end;
        if (p < n && d[p] == u'"')
            ++p;
        p = skipWhile<isBlank>(d, n, p);
        if (p < n && (d[p] == u'=' || d[p] == u':')) {
            p = skipWhile<isBlank>(d, n, p + 1);
            if (p < n && namesASecret(QStringView(d + i, end - i))) {
                p = skipUntil<isBlank>(d, n, p);
                out.replace(i, p, QLatin1String("[segredo]"));
                i = p;
                continue;
            }
        }
        i = end;
    }
    return out.result();
}

/// Replaces every whole word of at least 32 hexadecimal digits by "[hex]".
QString replaceHexRuns(const QString &text)
{
    Rewriter out(text);
    const char16_t *d = out.data();
    const qsizetype n = out.size();
    qsizetype i = 0;
    while ((i = skipUntil<isWordChar>(d, n, i)) < n) {
        const qsizetype end = skipWhile<isWordChar>(d, n, i);
        if (end - i >= 32 && skipWhile<isHexDigit>(d, end, i) == end)
            out.replace(i, end, QLatin1String("[hex]"));
        i = end;
    }
    return out.result();
}

/// Replaces every base64-like run by "[base64]": at least 40 letters, digits, "+" or "/"
/// starting at a word boundary, with up to two "=" after it.
QString replaceBase64Runs(const QString &text)
{
    Rewriter out(text);
    const char16_t *d = out.data();
    const qsizetype n = out.size();
    qsizetype i = 0;
    while ((i = skipUntil<isBase64Char>(d, n, i)) < n) {
        const qsizetype end = skipWhile<isBase64Char>(d, n, i);
        // The match starts at the run's first word boundary; a later one leaves a shorter run.
        qsizetype start = i;
        while (start < end && (start > 0 && isWordChar(d[start - 1])) == isWordChar(d[start]))
            ++start;
        if (end - start >= 40) {
            qsizetype stop = end;
            while (stop < n && stop - end < 2 && d[stop] == u'=')
                ++stop;
            out.replace(start, stop, QLatin1String("[base64]"));
            i = stop;
            continue;
        }
        i = end;
    }
    return out.result();
}

/// Replaces every phone-like run by "[tel]": an optional plus and a digit, then at least eight
/// digits, blanks, parentheses or dashes, ending on a digit, with no digit or dot directly
/// before or after. Written by hand rather than as a back-tracking expression so that long
/// runs of digits and blanks that end in a dot cost linear time instead of quadratic.
QString replacePhoneNumbers(const QString &text)
{
    Rewriter out(text);
    const char16_t *d = out.data();
    const qsizetype n = out.size();
    qsizetype s = 0;
    while ((s = skipUntil<isPhoneStart>(d, n, s)) < n) {
        const bool before = s > 0 && (isDigit(d[s - 1]) || d[s - 1] == u'.');
        const qsizetype p = d[s] == u'+' ? s + 1 : s;
        if (before || p >= n || !isDigit(d[p])) {
            ++s;
            continue;
        }
        // The run of phone characters after the first digit ends at q.
        const qsizetype q = skipWhile<isPhoneChar>(d, n, p + 1);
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
        out.replace(s, f + 1, QLatin1String("[tel]"));
        s = f + 1;
    }
    return out.result();
}

struct Rule {
    RE pattern;
    QString replacement;
};

const std::vector<Rule> &rulesBeforePhones()
{
    static const std::vector<Rule> rules = {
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
    };
    return rules;
}

const RE &emailPattern()
{
    static const RE pattern(QStringLiteral("[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}"),
                            RE::CaseInsensitiveOption);
    return pattern;
}

const RE &jwtPattern()
{
    static const RE pattern(
        QStringLiteral("\\b(?:eyJ[A-Za-z0-9_-]{10,}\\.){1,2}[A-Za-z0-9_-]{10,}\\b"));
    return pattern;
}

void apply(QString &text, const std::vector<Rule> &rules)
{
    for (const Rule &rule : rules)
        text.replace(rule.pattern, rule.replacement);
}

} // namespace

QString velmarScrub(const QString &text, int max)
{
    // The simple rules are hand-written scanners: the whole chain runs on the UI thread over
    // error texts of any length and must stay linear and fast.
    QString result = removeControls(text);
    apply(result, rulesBeforePhones());
    result = replaceSecretAssignments(result);
    result.replace(emailPattern(), QStringLiteral("[e-mail]"));
    result = replacePhoneNumbers(result);
    result.replace(jwtPattern(), QStringLiteral("[jwt]"));
    result = replaceHexRuns(result);
    result = replaceBase64Runs(result);
    result = result.trimmed();
    if (max >= 0 && result.size() > max) {
        result.truncate(max);
        result.append(QChar(0x2026));
    }
    return result;
}
