#pragma once

#include <QString>

class KSampleServer;

// The workspace's realtime event stream ("/rt/events?t=<token>"), shared by the features that
// announce changes through it.

/// Sends the event `name` to every open stream.
void kSampleRealtimeEmit(KSampleServer &server, const QString &name);
/// A new stream token that opens streams for `lifetimeMs` milliseconds from now.
QString kSampleRealtimeIssueToken(KSampleServer &server, qint64 lifetimeMs);
/// While on, every stream is refused with 404 (a workspace without live events).
void kSampleRealtimeRefuse(KSampleServer &server, bool refuse);
