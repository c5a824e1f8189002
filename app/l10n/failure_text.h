#pragma once

#include <QString>

#include <exception>

class KApiError;

/// The words a failed call shows to people, shared by every screen's red bar, snack bar and
/// failed-load pane. A call that got no answer (status 0 of the "network" kind: offline, a
/// time-out, a refused host) shows "common_offline". A `KApiError` with words of its own
/// (`kHasOwnWords`) shows them as they stand; one whose message is empty or a code word meant
/// for the log (the client's "erro_502", "sem_permissao", "resposta_nao_json", or the server's
/// bare `error` word such as "not_found") shows the shared catalogue's text for its status in
/// the current language: "common_forbidden" for 403, else "common_error". Any other failure,
/// or none, shows "common_error". UI thread (reads the current language).
[[nodiscard]] QString kFailureText(const KApiError &error);
[[nodiscard]] QString kFailureText(std::exception_ptr error);
/// The same with a screen's own text (a failed PDF, say) where "common_error" would show.
[[nodiscard]] QString kFailureText(std::exception_ptr error, const QString &otherwise);

/// Whether a failure's message is a code word rather than words for people.
[[nodiscard]] bool kIsFailureCode(const QString &message);
/// Whether the error's message is meant for people: the answer's own "message" (whatever it
/// looks like), or a sentence that is no code word and not the error's code. Pure.
[[nodiscard]] bool kHasOwnWords(const KApiError &error);
