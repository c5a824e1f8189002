#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

/// The program's optional modules: the parts built on Qt's multimedia, HTTP server and PDF
/// libraries are plug-in libraries of their own ("libbrisel-media.so", "libbrisel-http.so",
/// "libbrisel-pdf.so"),
/// found beside the program and loaded the first time a feature needs them, so a start loads
/// neither those libraries nor the system libraries they pull in. A module answers one
/// interface (media_port.h, http_port.h, pdf_port.h), made of Qt types only. Any thread.
namespace kmodules {

/// The module `name` ("media", "http", "pdf"): loaded on first call and kept until the process
/// ends; null when it is not installed or does not load (logged once; the caller shows its error).
[[nodiscard]] QObject *load(const QString &name);

/// The interface `T` of module `name`, or null.
template <class T>
[[nodiscard]] T *get(const QString &name)
{
    return qobject_cast<T *>(load(name));
}

/// Whether module `name` has been loaded by now (a start loads none).
[[nodiscard]] bool isLoaded(const QString &name);

/// Tests: look only in `folders` from now on (nullopt: the usual folders), forgetting what was
/// looked up (a module loaded stays in the process).
void setFolders(std::optional<QStringList> folders);

} // namespace kmodules
