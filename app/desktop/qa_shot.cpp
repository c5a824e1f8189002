/*
 * Reads the QA launch switches into fields and decides whether a decoded session file may be used
 * for a QA run. Parsing resets everything first, so its result depends on the last argument list
 * alone. The session checks are static and work on JSON only: one accepts a store-review session
 * by its fixture marks, the other accepts that kind or a dedicated account from the build
 * settings. Log lines go to a file in the output folder, whose being set is also what turns a run
 * on.
 */
#include "desktop/qa_shot.h"

#include "brisel_build_config.h"
#include "core/json.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Parts that are not whole numbers are dropped without an error: "12, x,34" gives 12 and 34. A
// setting without a single number gives an empty list, which matches no account.
QList<qint64> idList(const char *setting)
{
    QList<qint64> ids;
    const QStringList parts =
        QString::fromLatin1(setting).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// Takes the JSON value true or the integer 1. The text "1", the fraction 1.0 and the integer 2 all
// count as false.
bool trueOrOne(const boost::json::value *value)
{
    if (!value)
        return false;
    if (value->is_bool())
        return value->get_bool();
    if (value->is_int64())
        return value->get_int64() == 1;
    if (value->is_uint64())
        return value->get_uint64() == 1;
    return false;
}

bool isNullOrAbsent(const boost::json::value *value)
{
    return !value || value->is_null();
}

// A review session must carry this text twice: as the session's "qa_fixture" and as the user's
// "portal_ref".
constexpr char kReviewFixture[] = "brisel-store-review";

} // namespace

void KQaShot::parse(const QStringList &arguments)
{
    m_outputDir.clear();
    m_sessionPath.clear();
    m_interactive = false;
    m_workHabits = false;
    m_routes.clear();
    m_windowSize.reset();
    m_ssoUrlFile.clear();
    m_qaMode = false;
    QString sizeText;

    for (const QString &arg : arguments) {
        // Even an unknown switch with this prefix marks a QA launch, so a mistyped one still sets
        // the mode.
        if (arg.startsWith(QLatin1String("--qa-")))
            m_qaMode = true;
        if (arg == QLatin1String("--qa-interactive")) {
            m_interactive = true;
        } else if (arg == QLatin1String("--qa-work-habits")) {
            m_workHabits = true;
        } else if (arg.startsWith(QLatin1String("--qa-size="))) {
            sizeText = arg.mid(10);
        } else if (arg.startsWith(QLatin1String("--qa-shot="))) {
            m_outputDir = arg.mid(10);
        } else if (arg.startsWith(QLatin1String("--qa-sso-url-file="))) {
            m_ssoUrlFile = arg.mid(18);
        } else if (arg.startsWith(QLatin1String("--qa-session="))) {
            m_sessionPath = arg.mid(13);
        } else if (arg.startsWith(QLatin1String("--qa-routes="))) {
            // A repeated switch replaces the earlier routes instead of adding to them. Blank
            // entries are dropped, the others are kept as written: "home,,tasks" gives two routes.
            m_routes.clear();
            const QStringList entries = arg.mid(12).split(QLatin1Char(','));
            for (const QString &entry : entries) {
                if (!entry.trimmed().isEmpty())
                    m_routes.append(entry);
            }
        }
    }
    // The size matters only to a run with pictures; without an output folder even a malformed size
    // is ignored.
    if (m_outputDir.isEmpty() || sizeText.isEmpty())
        return;

    static const QRegularExpression sizeRe(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$"));
    const QRegularExpressionMatch m = sizeRe.match(sizeText);
    // A text that does not match leaves 0 here and so fails the range check below, which gives
    // both mistakes the same error. "1280x800" passes; "400x800" matches the pattern but is too
    // narrow.
    const int width = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int height = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (width < 420 || width > 3840 || height < 600 || height > 2160)
        throw KQaError("QA_SIZE_INVALID");
    m_windowSize = QSize(width, height);
}

std::optional<qint64> KQaShot::idOf(const boost::json::value *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    // The bound is checked before the cast, since a larger unsigned value would not fit the signed
    // type.
    if (value->is_uint64() && value->get_uint64() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value->get_uint64());
    // Text must be a number as a whole once trimmed: " 42 " gives 42, "42a" gives nothing.
    if (value->is_string()) {
        bool ok = false;
        const qint64 id = kjson::qstr(value->get_string()).trimmed().toLongLong(&ok);
        if (ok)
            return id;
    }
    return std::nullopt;
}

bool KQaShot::workHabitsQa(const boost::json::object &user) const
{
    if (!enabled() || !m_interactive || !m_workHabits)
        return false;
    const boost::json::value *id = user.if_contains("id");
    // Only a JSON number counts here: an id written as text never unlocks work habits.
    if (!id || !(id->is_int64() || id->is_uint64()))
        return false;
    const std::optional<qint64> value = idOf(id);
    return value && workHabitsIds().contains(*value);
}

QList<qint64> KQaShot::dedicatedIds()
{
    return idList(brisel::build::kQaUserIds);
}

QList<qint64> KQaShot::workHabitsIds()
{
    return idList(brisel::build::kQaWorkHabitsIds);
}

bool KQaShot::managedReviewSession(const boost::json::object &session)
{
    const boost::json::object *user = kjson::obj(session.if_contains("user"));
    const boost::json::object *workspace = kjson::obj(session.if_contains("workspace"));
    if (!user || !workspace)
        return false;
    // A missing or unreadable id becomes 0 and is refused together with the ids up to 1.
    if (idOf(user->if_contains("id")).value_or(0) <= 1)
        return false;
    if (kjson::str(session.if_contains("qa_fixture")) != QLatin1String(kReviewFixture) ||
        !session.if_contains("qa_fixture")->is_string())
        return false;
    if (!trueOrOne(user->if_contains("is_bot")))
        return false;
    const boost::json::value *ref = user->if_contains("portal_ref");
    if (!ref || !ref->is_string() || kjson::str(ref) != QLatin1String(kReviewFixture))
        return false;
    const boost::json::value *key = workspace->if_contains("key");
    if (!key || !key->is_string() || kjson::str(key) != QLatin1String("demo"))
        return false;
    if (kjson::isTrue(workspace->if_contains("custom")))
        return false;
    const QString host = kjson::str(workspace->if_contains("host"));
    return host == QLatin1String(brisel::build::kCoreHost) ||
           host == QLatin1String(brisel::build::kDemoWorkspaceHost);
}

bool KQaShot::validSession(const boost::json::object &session)
{
    const boost::json::object *user = kjson::obj(session.if_contains("user"));
    if (!user)
        return false;
    const std::optional<qint64> id = idOf(user->if_contains("id"));
    const boost::json::value *userIdField = user->if_contains("user_id");
    // The second id field is optional, but when present it must name the same account. Both go
    // through idOf, so 7 and "7" agree while 7 and 8 refuse the session.
    if (!isNullOrAbsent(userIdField)) {
        const std::optional<qint64> other = idOf(userIdField);
        if (!id || !other || *id != *other)
            return false;
    }
    if (kjson::trimmed(session.if_contains("token")).isEmpty())
        return false;
    // Tested before the dedicated ids because a review account need not be among them. The token
    // check above holds for both kinds.
    if (managedReviewSession(session))
        return true;
    if (!id || !dedicatedIds().contains(*id))
        return false;
    const boost::json::value *workspace = session.if_contains("workspace");
    // A dedicated account may leave the workspace out; one that is given must be an object with
    // the expected key.
    if (isNullOrAbsent(workspace))
        return true;
    const boost::json::object *ws = kjson::obj(workspace);
    return ws && kjson::str(ws->if_contains("key")) == QLatin1String("velmar");
}

void KQaShot::log(const QString &line) const
{
    appendLog(m_outputDir, line);
}

// Static, with the folder passed in, so that a caller without the object can log too. A folder or
// file that cannot be made loses the line silently.
void KQaShot::appendLog(const QString &outputDir, const QString &line)
{
    if (outputDir.isEmpty())
        return;
    QDir().mkpath(outputDir);
    QFile file(outputDir + QStringLiteral("/log.txt"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}
