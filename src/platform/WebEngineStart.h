#pragma once
// What the browser engine needs before the application object exists.

namespace tvx::platform {

// Shared GL contexts for the page views; as root, Chromium refuses to start with its
// sandbox and has no GPU process worth trying, so both are switched off then (only then).
void PrepareWebEngineStart();

}  // namespace tvx::platform
