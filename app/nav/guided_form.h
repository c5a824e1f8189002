#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

/// What a screen asks of the server-described guided form: the endpoint path (joined to the
/// workspace base URL) and its query, and optionally its own operations: `loadData` gives the
/// form model (its `sections`) in place of a GET of the path, `submitData` takes a copy of the
/// answers (field name to value) in place of the form's own post. Value; UI thread.
struct KGuidedFormRequest {
    using LoadData = std::function<QCoro::Task<kjson::Object>()>;
    using SubmitData = std::function<QCoro::Task<kjson::Object>(kjson::Object answers)>;

    QString path;
    kjson::Object query;
    LoadData loadData;
    SubmitData submitData;
};

/// The guided form's opener, filled by the area that builds the form: it pushes the form and
/// completes with true when the form closed after an accepted submit.
struct KGuidedFormHook {
    using Fn = std::function<QCoro::Task<bool>(KGuidedFormRequest)>;
};

/// Opens the guided form for `request` and completes with true when it closed after an
/// accepted submit. The area that builds the form fills `KGuidedFormHook`; without it (a build
/// without that area) the screen registered as `GuidedFormScreen` is pushed by class name with
/// the values `path` and `query` only, and the call completes with false once it closes.
/// UI thread.
QCoro::Task<bool> kOpenGuidedForm(KGuidedFormRequest request);
