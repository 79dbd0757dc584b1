/*
 * Keeps one process-wide stack of views, the last shown on top, above the stage's other children.
 * show() adds a view to the stage and the stack, starts a ticker that restores the order each
 * frame, and routes the Back key through the stack. hide() takes the view off both. Posted
 * callbacks, counted frame by frame, give services their delayed answers.
 */
#include "platform/services/NativeOverlay.h"

#include <algorithm>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"
#include "platform/text/TextField.h"

namespace platform::services {

namespace {

struct View {
    // Weak, so the stack does not keep a view alive; one released elsewhere drops out at the next
    // prune.
    std::weak_ptr<DisplayObject> view;
    std::function<void()> onBack;
};

struct Layer {
    std::vector<View> views;
    Runtime::TickerId ticker = 0;

    void prune() {
        views.erase(std::remove_if(views.begin(), views.end(), [](const View& v) { return v.view.expired(); }),
                    views.end());
    }
    // Before each frame is drawn: whatever the app added since stays under the views.
    void keepOnTop() {
        prune();
        // Goes from bottom to top. With A below B, A is moved above B and then B above A, so the
        // stack's order holds after each pass.
        for (auto& v : views) {
            auto view = v.view.lock();
            auto* parent = view ? view->parent() : nullptr;
            if (!parent) continue;
            if (parent->getChildIndex(view.get()) != parent->numChildren() - 1) parent->addChild(view);
        }
    }
    bool takeBack() {
        prune();
        // Searches from the top down and passes over views without a handler; false means that no
        // view took the key.
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            if (!it->onBack) continue;
            auto back = it->onBack;  // the handler may hide its view
            back();
            return true;
        }
        return false;
    }
};

Layer& layer() {
    static Layer l;
    return l;
}

bool isBack(int keyCode) { return keyCode == keys::BACK || keyCode == keys::BACK_ALT; }

}  // namespace

void NativeOverlay::show(const std::shared_ptr<DisplayObject>& view, std::function<void()> onBack) {
    auto& l = layer();
    // Showing a view again moves it to the top with its new handler instead of listing it twice.
    hide(view.get());
    if (Stage* stage = Stage::current()) stage->addChild(view);
    l.views.push_back({view, std::move(onBack)});
    // One ticker serves all views: it is added by the first show() and kept for later ones.
    if (!l.ticker) l.ticker = runtime().addTicker(Runtime::Phase::Completions, [](double) { layer().keepOnTop(); });
    NativeApplication::instance().nativeKeyHandler = [](int keyCode) { return isBack(keyCode) && layer().takeBack(); };
}

void NativeOverlay::hide(const DisplayObject* view) {
    auto& l = layer();
    for (auto it = l.views.begin(); it != l.views.end(); ++it) {
        // This strong reference keeps the view alive through the erase and its removal from the
        // parent.
        auto shown = it->view.lock();
        if (shown.get() != view) continue;
        l.views.erase(it);
        if (auto* parent = shown->parent()) parent->removeChild(shown.get());
        return;
    }
}

bool NativeOverlay::showing(const DisplayObject* view) {
    auto& l = layer();
    l.prune();
    return std::any_of(l.views.begin(), l.views.end(), [view](const View& v) { return v.view.lock().get() == view; });
}

void NativeOverlay::reset() {
    // Walks a copy, because hide() erases from the list itself.
    auto views = layer().views;
    for (auto& v : views)
        if (auto shown = v.view.lock()) hide(shown.get());
    layer().views.clear();
}

void afterFrames(int frames, std::function<void()> fn) {
    // Zero and negative counts act as one frame. A count of 3 posts a step with 2 left, then one
    // with 1 left, and fn runs on the third turn.
    if (frames <= 1) {
        runtime().post(std::move(fn));
        return;
    }
    runtime().post([frames, fn = std::move(fn)]() mutable { afterFrames(frames - 1, std::move(fn)); });
}

std::shared_ptr<TextField> overlayLabel(std::string_view text, double size, unsigned color, double width) {
    auto field = make<TextField>();
    TextFormat format;
    format.size = size;
    format.color = color;
    format.align = TextFormat::Center;
    field->setDefaultTextFormat(format);
    field->setTextFormat(format);
    field->setWidth(width);
    field->setAutoSize(TextFieldAutoSize::Center);
    field->setText(text);
    field->setMouseEnabled(false);
    return field;
}

}  // namespace platform::services
