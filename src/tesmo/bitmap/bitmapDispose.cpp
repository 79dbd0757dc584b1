#include "tesmo/bitmap/bitmapDispose.h"

#include "platform/core/Bitmap.h"
#include "platform/core/Event.h"

namespace {
const char keyOwner = 0;
platform::ListenerKey disposeKey() { return {&keyOwner, platform::nameTag("bitmapDispose")}; }
}  // namespace

void bitmapDispose(platform::Event& event) {
    event.stopPropagation();
    auto* bitmap = event.currentTargetAs<platform::Bitmap>();
    if (!bitmap) return;
    bitmap->removeEventListener(platform::events::REMOVED_FROM_STAGE, disposeKey());
    if (auto data = bitmap->bitmapData()) data->dispose();
    bitmap->setBitmapData(nullptr);
}

void disposeOnRemoval(platform::Bitmap& bitmap) {
    bitmap.addEventListener(platform::events::REMOVED_FROM_STAGE, disposeKey(), bitmapDispose);
}
