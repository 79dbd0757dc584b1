#pragma once

namespace platform {
class Bitmap;
class Event;
}  // namespace platform

// The "removedFromStage" listener that frees a picture the first time it leaves the display:
// it stops the event, detaches itself, frees the bitmap's pixels and drops its reference to
// them. A picture is therefore shown once; hiding it frees nothing.
void bitmapDispose(platform::Event& event);

// Attaches bitmapDispose to the bitmap's "removedFromStage" (once, however often it is called).
void disposeOnRemoval(platform::Bitmap& bitmap);
