#pragma once
#include <string_view>

#include "platform/core/DisplayObject.h"
#include "platform/tween/Tween.h"

namespace platform {

// Names a display object's tweenable numbers for Tween::to: "x", "y", "scaleX", "scaleY",
// "rotation" (degrees), "alpha", "width", "height". Any other name gives an empty accessor.
inline TweenAccessor tweenAccessor(DisplayObject& target, std::string_view name) {
    DisplayObject* d = &target;
    if (name == "x") return {[d] { return d->x(); }, [d](double v) { d->setX(v); }};
    if (name == "y") return {[d] { return d->y(); }, [d](double v) { d->setY(v); }};
    if (name == "scaleX") return {[d] { return d->scaleX(); }, [d](double v) { d->setScaleX(v); }};
    if (name == "scaleY") return {[d] { return d->scaleY(); }, [d](double v) { d->setScaleY(v); }};
    if (name == "rotation") return {[d] { return d->rotation(); }, [d](double v) { d->setRotation(v); }};
    if (name == "alpha") return {[d] { return d->alpha(); }, [d](double v) { d->setAlpha(v); }};
    if (name == "width") return {[d] { return d->width(); }, [d](double v) { d->setWidth(v); }};
    if (name == "height") return {[d] { return d->height(); }, [d](double v) { d->setHeight(v); }};
    return {};
}

}  // namespace platform
