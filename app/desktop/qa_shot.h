#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <boost/json.hpp>

#include <optional>
#include <stdexcept>

/// A failure of a QA run; `what()` is its code ("QA_SIZE_INVALID", "QA_SESSION_INVALID", …).
class KQaError final : public std::runtime_error {
public:
    explicit KQaError(const char *code) : std::runtime_error(code) {}
};

/// What the QA launch switches ask for: the screenshot run's output folder, session file,
/// routes and window size. One process-wide instance; `parse` runs once at start, before
/// anything else reads the arguments. UI thread.
class KQaShot final {
public:
    static KQaShot &instance();

    /// The objectName of the widget that encloses every page; pictures are taken from it.
    static constexpr const char kCaptureKey[] = "qa-shot";

    /// Sets every field anew from the launch arguments. Throws KQaError("QA_SIZE_INVALID").
    void parse(const QStringList &arguments);

    [[nodiscard]] bool enabled() const { return !m_outputDir.isEmpty(); }
    /// True only in an interactive work-habits run whose session user is one of the QA
    /// accounts allowed for it (the id as a JSON number).
    [[nodiscard]] bool workHabitsQa(const boost::json::object &user) const;

    [[nodiscard]] const QString &outputDir() const { return m_outputDir; }
    [[nodiscard]] const QString &sessionPath() const { return m_sessionPath; }
    [[nodiscard]] bool interactive() const { return m_interactive; }
    [[nodiscard]] bool workHabits() const { return m_workHabits; }
    [[nodiscard]] const QStringList &routes() const { return m_routes; }
    [[nodiscard]] std::optional<QSize> windowSize() const { return m_windowSize; }

    /// Whether a decoded session file is an acceptable QA session (either kind).
    [[nodiscard]] static bool validSession(const boost::json::object &session);
    /// Whether a decoded session file is a managed store-review session.
    [[nodiscard]] static bool managedReviewSession(const boost::json::object &session);
    /// The dedicated QA account ids (a build setting).
    [[nodiscard]] static QList<qint64> dedicatedIds();
    /// The QA accounts allowed to run work habits (a build setting).
    [[nodiscard]] static QList<qint64> workHabitsIds();

    /// Appends a line to `<outputDir>/log.txt`, creating the folder when missing.
    void log(const QString &line) const;

private:
    QString m_outputDir;
    QString m_sessionPath;
    bool m_interactive = false;
    bool m_workHabits = false;
    QStringList m_routes;
    std::optional<QSize> m_windowSize;
};
